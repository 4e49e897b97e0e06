// DriverSlot on Linux: the one sysrt of the process holds the slot, and with it the keyboard
// layout the user types with (the drivers set it, the form library reads it).
#include "sysrt/DriverSlot.h"

#include <atomic>

#include "sysrt/sysrt.h"

namespace {
std::atomic<uint32_t> keyboardLayout{0x0409};
}  // namespace

namespace sysrt {

IWindowDriver*& DriverSlot() {
  static IWindowDriver* driver = nullptr;
  return driver;
}

// Every host process here is one of ours, and no module has a native driver of its own.
bool HostDrivesWindows() { return true; }

bool SystemMessageBox(std::u16string_view, std::u16string_view, uint32_t, int32_t&) { return false; }

}  // namespace sysrt

SYSRT_API void SysSetKeyboardLayout(uint32_t layout) { keyboardLayout.store(layout); }
SYSRT_API uint32_t SysGetKeyboardLayout() { return keyboardLayout.load(); }
