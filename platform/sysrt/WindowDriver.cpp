// WindowDriver: the process-wide driver slot and the message box that goes through it. Without a
// driver the process is unattended: the message goes to standard error and the answer is the one
// that lets the program go on without committing to anything (OK, or else Cancel/No).
#include "sysrt/WindowDriver.h"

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

}  // namespace

SYSRT_API void SysSetWindowDriver(IWindowDriver* driver) { sysrt::DriverSlot() = driver; }

SYSRT_API IWindowDriver* SysGetWindowDriver() { return sysrt::DriverSlot(); }

SYSRT_API int32_t SysMessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
  if (IWindowDriver* const driver = sysrt::DriverSlot()) return driver->MessageBox(text, caption, flags);
  const std::string line = sysrt::ToUtf8(OrEmpty(caption)) + ": " + sysrt::ToUtf8(OrEmpty(text)) + "\n";
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return UnattendedAnswer(flags);
}
