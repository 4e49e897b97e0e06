// SystemError: FormatMessage's text of an error code.
#include "rtl/win32/SystemError.h"

#include <windows.h>

#include "rtl/String.h"

std::string SystemErrorText(uint32_t code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW counts UTF-16 units, and wchar_t is 16 bits here, so the buffer is read as
  // char16_t. A failed call returns 0 and gives an empty message.
  std::u16string message = length != 0 ? std::u16string(reinterpret_cast<const char16_t*>(text), length) : u"";
  if (text != nullptr) LocalFree(text);
  // Trailing line breaks, spaces and full stops are stripped, so a text ending in ".\r\n" ends at
  // its last word.
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' ' ||
                              message.back() == u'.'))
    message.pop_back();
  // When no text is left, the number itself is used.
  return message.empty() ? "Windows error " + std::to_string(code) : ToUtf8(message);
}
