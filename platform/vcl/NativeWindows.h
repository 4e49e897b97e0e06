// NativeWindows: the system's own windows for the forms of a module whose host installs no window
// driver of ours. On Windows the form library carries the Win32 window driver (vcl/win32) and
// registers it with sysrt as the module's native driver, which presents the forms in any host that
// loads the module; on Linux the host's drivers present them and there is none.
#pragma once

namespace vcl {

// Registers the module's native driver with sysrt; the form library calls it once, when the module
// is loaded.
void RegisterNativeWindows();

}  // namespace vcl
