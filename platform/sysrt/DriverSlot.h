// DriverSlot: where the process keeps its window-system driver (internal to sysrt). Every module
// of the process that shows windows must find the same slot: on Linux it lives in the one shared
// sysrt; on Windows, where each module carries its own sysrt, in the host's executable when that
// offers one (see win32/DriverSlot.cpp), else in the module itself.
#pragma once

#include <cstdint>
#include <string_view>

class IWindowDriver;

namespace sysrt {

IWindowDriver*& DriverSlot();
// Whether a host program of ours decides which driver presents the windows (it offers the slot):
// then an empty slot means an unattended host. Otherwise (any other host, on Windows) the module's
// native driver presents them.
bool HostDrivesWindows();
// Where no host of ours drives the windows and there is no driver (yet), the system's own message
// box shows the text, task-modal, owned by the application window when that is a real one: true
// with the answer. False where that is not the case or the platform has no such box.
bool SystemMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t flags, int32_t& answer);

}  // namespace sysrt
