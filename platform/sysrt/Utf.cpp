// Utf: UTF-8 <-> UTF-16 conversion with replacement of malformed sequences.
#include "sysrt/Utf.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace sysrt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks one to four bytes by the code point's size and puts the high bits in the lead byte, six
// bits in each continuation byte. For example, U+20AC is below 0x10000, so it is written as E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A code point above the basic plane is split into a surrogate pair. For example, U+1F600 minus
// 0x10000 is 0xF600, which gives the units D83D and DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

// Decodes one code point at `pos` and advances it; nullopt (with `pos` past the offending byte)
// for a malformed, overlong or surrogate sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
  // The lead byte is taken before anything is checked, so `pos` always moves forward at least one
  // byte and the callers' loops always end.
  const auto lead = static_cast<uint8_t>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < extra; ++i) {
    // If the text ends in the middle of a sequence, the result is nullopt and `pos` stays after
    // the continuation bytes already read.
    if (pos >= text.size()) return std::nullopt;
    const auto next = static_cast<uint8_t>(text[pos]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
    ++pos;
  }
  // `minimum` rejects overlong forms. For example, C0 80 decodes to 0, which is below 0x80, so it
  // is refused.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // UTF-8 needs at least one byte per unit, so the text's size is a lower bound for the output.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A high surrogate followed by a low one is joined into one code point. For example, D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) AppendUtf16(out, DecodeUtf8(text, pos).value_or(kReplacement));
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size())
    if (!DecodeUtf8(text, pos)) return false;
  return true;
}

bool IsWellFormedUtf16(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < 0xD800 || text[i] > 0xDFFF) continue;
    // A low surrogate that comes first, or a high surrogate at the end or before anything other
    // than a low surrogate, makes the text ill-formed.
    if (text[i] > 0xDBFF || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
    ++i;
  }
  return true;
}

std::string EscapeInvalidUtf8(std::string_view bytes) {
  std::string out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t start = pos;
    if (DecodeUtf8(bytes, pos)) {
      out.append(bytes.substr(start, pos - start));
      continue;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Only the first byte of a failed sequence is escaped. For example, C3 followed by 'A' gives
    // "\xC3A".
    const auto byte = static_cast<unsigned char>(bytes[start]);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    pos = start + 1;  // the bytes after a bad lead byte may start a good sequence
  }
  return out;
}

int32_t CopyToBuffer(std::string_view text, char* buffer, int32_t size) {
  if (buffer != nullptr && size > 0) {
    // One byte is kept for the terminator. For example, "hello" in a buffer of size 4 becomes
    // "hel" and the call returns 5, so a result of `size` or more means the text was cut.
    const size_t copied = std::min(text.size(), static_cast<size_t>(size) - 1);
    text.copy(buffer, copied);
    buffer[copied] = '\0';
  }
  return static_cast<int32_t>(text.size());
}

}  // namespace sysrt
