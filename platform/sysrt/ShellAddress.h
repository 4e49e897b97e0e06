// ShellAddress: whether a target given to the desktop to open is an address rather than a file
// (internal to sysrt): "scheme:rest" with a scheme of two or more characters, so that a drive
// letter ("C:\...") is not taken for one.
#pragma once

#include <string_view>

namespace sysrt {

inline bool IsShellAddress(std::u16string_view target) {
  const size_t colon = target.find(u':');
  if (colon == std::u16string_view::npos || colon < 2 || colon + 1 == target.size()) return false;
  const auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (!isLetter(target[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    const char16_t c = target[i];
    if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return false;
  }
  return true;
}

}  // namespace sysrt
