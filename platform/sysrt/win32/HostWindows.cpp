// HostWindows on Windows: a handle of a real window of this process goes to the system; any other
// handle (a substitute host's made-up number) is a stand-in, as on Linux.
#include <windows.h>

#include <atomic>

#include "sysrt/HostWindows.h"
#include "sysrt/StandInWindows.h"

namespace {

std::atomic<int64_t> applicationWindow{0};
std::atomic<int64_t> applicationIcon{0};

HWND AsWindow(int64_t window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(window)); }

bool IsOurs(int64_t window) {
  // A handle wider than the system's is no window of a 32-bit process.
  if (window == 0 || window != static_cast<int64_t>(static_cast<intptr_t>(window))) return false;
  const HWND handle = AsWindow(window);
  if (!IsWindow(handle)) return false;
  // Starting at 0 makes a window whose owner cannot be read compare unequal to this process.
  DWORD process = 0;
  GetWindowThreadProcessId(handle, &process);
  return process == GetCurrentProcessId();
}

// Carries the caller's callback and context through the single LPARAM that EnumThreadWindows
// passes on.
struct Enumeration {
  void (*each)(int64_t, void*);
  void* context;
};

BOOL CALLBACK EachThreadWindow(HWND window, LPARAM data) {
  const auto& e = *reinterpret_cast<const Enumeration*>(data);
  // Only visible, enabled windows are reported; returning TRUE keeps the enumeration going over
  // all of the thread's top-level windows.
  if (IsWindowVisible(window) && IsWindowEnabled(window))
    e.each(static_cast<int64_t>(reinterpret_cast<intptr_t>(window)), e.context);
  return TRUE;
}

}  // namespace

SYSRT_API void SysSetApplicationWindow(int64_t window) { applicationWindow.store(window); }
SYSRT_API int64_t SysGetApplicationWindow() { return applicationWindow.load(); }
SYSRT_API void SysSetApplicationIcon(int64_t icon) { applicationIcon.store(icon); }
SYSRT_API int64_t SysGetApplicationIcon() { return applicationIcon.load(); }
SYSRT_API int32_t SysIsSystemWindow(int64_t window) { return IsOurs(window) ? 1 : 0; }

SYSRT_API int32_t SysEnableWindow(int64_t window, int32_t enable) {
  // For a real window the result is the system's EnableWindow answer, which is non-zero when the
  // window was disabled before the call.
  if (IsOurs(window)) return EnableWindow(AsWindow(window), enable != 0) ? 1 : 0;
  return sysrt::standin::Enable(window, enable != 0) ? 1 : 0;
}

SYSRT_API int32_t SysIsWindowEnabled(int64_t window) {
  if (IsOurs(window)) return IsWindowEnabled(AsWindow(window)) ? 1 : 0;
  return sysrt::standin::Enabled(window) ? 1 : 0;
}

SYSRT_API void SysMinimizeWindow(int64_t window, int32_t minimize) {
  if (IsOurs(window)) {
    ShowWindow(AsWindow(window), minimize ? SW_MINIMIZE : SW_RESTORE);
  } else {
    sysrt::standin::Minimize(window, minimize != 0);
  }
}

SYSRT_API int32_t SysIsWindowMinimized(int64_t window) {
  if (IsOurs(window)) return IsIconic(AsWindow(window)) ? 1 : 0;
  return sysrt::standin::Minimized(window) ? 1 : 0;
}

SYSRT_API void SysEnumTaskWindows(void (*each)(int64_t window, void* context), void* context) {
  Enumeration e{each, context};
  EnumThreadWindows(GetCurrentThreadId(), EachThreadWindow, reinterpret_cast<LPARAM>(&e));
  // A real application window is left out here because the thread enumeration above already covers
  // it when it belongs to this thread.
  const int64_t application = applicationWindow.load();
  if (application != 0 && !IsOurs(application) && sysrt::standin::Enabled(application)) each(application, context);
}
