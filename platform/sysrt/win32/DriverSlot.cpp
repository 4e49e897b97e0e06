// DriverSlot on Windows. Each module carries its own sysrt, so a host program that drives the
// windows of the libraries it loads (the substitute host with its console or window driver)
// exports its slot from the executable as "OstrelWindowDriverSlot"; every module of the process
// then uses that one. In a process whose executable offers none (a host that knows nothing of our
// drivers) each module keeps a slot of its own, which its native driver fills when first needed.
#include "sysrt/DriverSlot.h"

#include <windows.h>

#include <string>

#include "sysrt/HostWindows.h"
#include "sysrt/MessageText.h"

namespace sysrt {

namespace {

using SlotFunction = IWindowDriver** (*)();

SlotFunction HostSlot() {
  static const SlotFunction exported = reinterpret_cast<SlotFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), "OstrelWindowDriverSlot")));
  return exported;
}

}  // namespace

IWindowDriver*& DriverSlot() {
  static IWindowDriver** const slot = [] {
    if (const SlotFunction host = HostSlot()) return host();
    static IWindowDriver* own = nullptr;
    return &own;
  }();
  return *slot;
}

bool HostDrivesWindows() { return HostSlot() != nullptr; }

bool SystemMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t flags, int32_t& answer) {
  if (HostDrivesWindows()) return false;
  const int64_t application = SysGetApplicationWindow();
  const HWND owner = SysIsSystemWindow(application) ? reinterpret_cast<HWND>(static_cast<intptr_t>(application)) : nullptr;
  const std::u16string body = MessageBoxText(text);
  const std::u16string title = MessageBoxText(caption);
  answer = MessageBoxW(owner, reinterpret_cast<const wchar_t*>(body.c_str()), reinterpret_cast<const wchar_t*>(title.c_str()),
                       flags | MB_TASKMODAL);
  return true;
}

}  // namespace sysrt
