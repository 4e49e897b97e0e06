// DriverSlot on Windows. Each module carries its own sysrt, so a host program that drives the
// windows of the libraries it loads (the substitute host with its console or window driver)
// exports its slot from the executable as "OstrelWindowDriverSlot"; every module of the process
// then uses that one. In a process whose executable offers none (a host that drives nothing of
// ours) each module keeps a slot of its own.
#include "sysrt/DriverSlot.h"

#include <windows.h>

namespace sysrt {

IWindowDriver*& DriverSlot() {
  using SlotFunction = IWindowDriver** (*)();
  static IWindowDriver** const slot = [] {
    const FARPROC exported = GetProcAddress(GetModuleHandleW(nullptr), "OstrelWindowDriverSlot");
    if (exported != nullptr) return reinterpret_cast<SlotFunction>(reinterpret_cast<void*>(exported))();
    static IWindowDriver* own = nullptr;
    return &own;
  }();
  return *slot;
}

}  // namespace sysrt
