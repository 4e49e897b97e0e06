// NativeWindows on Windows: the Win32 window driver, waiting for a person, as the module's native
// driver. It is made on first use (the first window, message box or look at the screen) and lives
// as long as the module.
#include "vcl/NativeWindows.h"

#include "sysrt/WindowDriver.h"
#include "vcl/win32/Win32Driver.h"

namespace vcl {

namespace {

IWindowDriver* NativeDriver() {
  static win32driver::Win32Driver driver{win32driver::Win32DriverOptions{}};
  return &driver;
}

}  // namespace

void RegisterNativeWindows() { SysSetNativeWindowDriver(&NativeDriver); }

}  // namespace vcl
