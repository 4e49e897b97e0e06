// HostWindows: the host's windows as the plug-in's windows meet them. The host hands over its
// application window, which owns every top-level window of the plug-in, and its icon, which they
// show; while a plug-in window is
// modal the host's windows are disabled, and minimising a plug-in window minimises the host's.
//
// A handle that names a real window of this process is the system's (on Windows). Any other handle
// (every handle on Linux, and the made-up numbers a substitute host hands out) is a stand-in window
// whose state this layer keeps itself: enabled and not minimised until told otherwise. So the same
// code runs, and the same state can be checked, against a real host and a substitute one.
//
// Standard types only (no COM types), so that units written against the system's own headers can
// use it.
#pragma once

#include <cstdint>

#include "sysrt/Api.h"

// The host's application window (0: none). On Windows each module keeps its own: the plug-in's is
// the one its run adopted.
SYSRT_API void SysSetApplicationWindow(int64_t window);
SYSRT_API int64_t SysGetApplicationWindow();
// The host's application icon (0: none), which every top-level window of the plug-in shows in its
// caption and in the task switcher; kept per module as the window is.
SYSRT_API void SysSetApplicationIcon(int64_t icon);
SYSRT_API int64_t SysGetApplicationIcon();
// Whether the handle is a real window of this process (always false on Linux).
SYSRT_API int32_t SysIsSystemWindow(int64_t window);

// As the system's EnableWindow: nonzero when the window was disabled before the call.
SYSRT_API int32_t SysEnableWindow(int64_t window, int32_t enable);
SYSRT_API int32_t SysIsWindowEnabled(int64_t window);
// Minimises a window, or shows it again as it was (restore).
SYSRT_API void SysMinimizeWindow(int64_t window, int32_t minimize);
SYSRT_API int32_t SysIsWindowMinimized(int64_t window);

// The windows a modal window of the plug-in disables: every visible, enabled top-level window of
// the calling thread (Windows), or the application window when it is a stand-in that is enabled
// (any handle but 0). Each is handed to `each` once; `each` may disable it.
SYSRT_API void SysEnumTaskWindows(void (*each)(int64_t window, void* context), void* context);
