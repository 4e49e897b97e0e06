// HostWindows on Linux: no window here is the system's; the host's windows are stand-ins.
#include "sysrt/HostWindows.h"

#include <atomic>

#include "sysrt/StandInWindows.h"

namespace {
// Plain atomics shared by every thread; each setter just overwrites the previous value.
std::atomic<int64_t> applicationWindow{0};
std::atomic<int64_t> applicationIcon{0};
}  // namespace

SYSRT_API void SysSetApplicationWindow(int64_t window) { applicationWindow.store(window); }
SYSRT_API int64_t SysGetApplicationWindow() { return applicationWindow.load(); }
SYSRT_API void SysSetApplicationIcon(int64_t icon) { applicationIcon.store(icon); }
SYSRT_API int64_t SysGetApplicationIcon() { return applicationIcon.load(); }
SYSRT_API int32_t SysIsSystemWindow(int64_t) { return 0; }

SYSRT_API int32_t SysEnableWindow(int64_t window, int32_t enable) {
  return sysrt::standin::Enable(window, enable != 0) ? 1 : 0;
}
SYSRT_API int32_t SysIsWindowEnabled(int64_t window) { return sysrt::standin::Enabled(window) ? 1 : 0; }
SYSRT_API void SysMinimizeWindow(int64_t window, int32_t minimize) { sysrt::standin::Minimize(window, minimize != 0); }
SYSRT_API int32_t SysIsWindowMinimized(int64_t window) { return sysrt::standin::Minimized(window) ? 1 : 0; }

// Calls each at most once, for the application window only when it is set and enabled.
SYSRT_API void SysEnumTaskWindows(void (*each)(int64_t window, void* context), void* context) {
  const int64_t window = applicationWindow.load();
  if (window != 0 && sysrt::standin::Enabled(window)) each(window, context);
}
