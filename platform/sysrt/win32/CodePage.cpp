// CodePage on Windows: the system's WideCharToMultiByte and its ANSI code page.
#include <atomic>

#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

SYSRT_API uint32_t SysGetACP() { return sysrt::win32::AnsiCodePage(); }

SYSRT_API int32_t SysIsValidCodePage(uint32_t codePage) {
  return codePage != CP_ACP && sysrt::win32::KnownCodePage(codePage) ? 1 : 0;
}

SYSRT_API int32_t SysWideCharToMultiByte(uint32_t codePage, const char16_t* text, int32_t length, char* buffer,
                                         int32_t size, int32_t* usedDefaultChar) {
  if (usedDefaultChar) *usedDefaultChar = 0;
  if (codePage == CP_ACP) codePage = SysGetACP();
  if (!SysIsValidCodePage(codePage) || (text == nullptr && length != 0) || length < 0) return -1;
  bool defaulted = false;
  const int32_t count = sysrt::win32::WideToCodePage(codePage, text, length, buffer, size, &defaulted);
  if (usedDefaultChar) *usedDefaultChar = defaulted ? 1 : 0;
  return count;
}

SYSRT_API int32_t SysMultiByteToWideChar(uint32_t codePage, const char* text, int32_t length, char16_t* buffer,
                                         int32_t size) {
  if (codePage == CP_ACP) codePage = SysGetACP();
  if (!SysIsValidCodePage(codePage) || (text == nullptr && length != 0) || length < 0) return -1;
  return sysrt::win32::CodePageToWide(codePage, text, length, buffer, size);
}

namespace {
// The layout asked for last in this module. The system keeps the thread's layout too, but not
// every window system lets a program switch it (Wine's X11 driver keeps the X server's), so
// what was asked for counts; before anything was asked, the system's layout does.
std::atomic<uint32_t> requestedLayout{0};
}  // namespace

SYSRT_API void SysSetKeyboardLayout(uint32_t layout) {
  requestedLayout.store(layout);
  sysrt::win32::UseKeyboardLayout(layout);
}

SYSRT_API uint32_t SysGetKeyboardLayout() {
  const uint32_t requested = requestedLayout.load();
  return requested != 0 ? requested : sysrt::win32::KeyboardLayout();
}
