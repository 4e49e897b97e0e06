// MessageText: emphasis marks dropped, lone CRs made line breaks.
#include "sysrt/MessageText.h"

namespace sysrt {

std::u16string MessageBoxText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\x01' || c == u'\x03') continue;
    out += c;
    if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) out += u'\n';
  }
  return out;
}

}  // namespace sysrt
