// WindowDriver: the process-wide driver slot and the message box that goes through it. Without a
// driver the process is unattended: the message goes to standard error and the answer is the one
// that lets the program go on without committing to anything (OK, or else Cancel/No).
#include "sysrt/WindowDriver.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "sysrt/DriverSlot.h"
#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

constexpr uint32_t kButtonsMask = 0xF;

int32_t UnattendedAnswer(uint32_t flags) {
  switch (flags & kButtonsMask) {
    case MB_OK:
    case MB_OKCANCEL:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    default:  // Yes/No/Cancel, Retry/Cancel, Abort/Retry/Ignore: back out.
      return IDCANCEL;
  }
}

std::u16string_view OrEmpty(const char16_t* text) { return text != nullptr ? text : u""; }

// The maker of the module's native driver (SysSetNativeWindowDriver).
std::atomic<IWindowDriver* (*)()> nativeDriver{nullptr};

}  // namespace

SYSRT_API void SysSetWindowDriver(IWindowDriver* driver) { sysrt::DriverSlot() = driver; }

SYSRT_API IWindowDriver* SysGetWindowDriver() {
  IWindowDriver*& slot = sysrt::DriverSlot();
  if (slot == nullptr && !sysrt::HostDrivesWindows()) {
    if (IWindowDriver* (*const make)() = nativeDriver.load()) slot = make();
  }
  return slot;
}

SYSRT_API void SysSetNativeWindowDriver(IWindowDriver* (*make)()) { nativeDriver.store(make); }

SYSRT_API int32_t SysMessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
  if (IWindowDriver* const driver = SysGetWindowDriver()) return driver->MessageBox(text, caption, flags);
  if (int32_t answer = 0; sysrt::SystemMessageBox(OrEmpty(text), OrEmpty(caption), flags, answer)) return answer;
  const std::string line = sysrt::ToUtf8(OrEmpty(caption)) + ": " + sysrt::ToUtf8(OrEmpty(text)) + "\n";
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return UnattendedAnswer(flags);
}
