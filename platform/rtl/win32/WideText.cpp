// WideText: the runtime's UTF-8 conversion, with the system's 16-bit wchar_t as the code unit.
#include "rtl/win32/WideText.h"

#include "rtl/String.h"

std::wstring WideText(std::string_view utf8) {
  const String text = FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

std::string Utf8Text(std::wstring_view wide) { return ToUtf8(String(wide.begin(), wide.end())); }
