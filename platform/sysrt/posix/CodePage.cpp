// CodePage: conversion of UTF-16 text into the single-byte code pages of the host's users (1250
// Central European, 1252 Western) and UTF-8, as the platform converts text for files written in a
// code page. A character the code page lacks becomes "?", the platform's default character.
// Reading text of a code page goes through iconv, which knows every page the platform names.
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

// Characters of the bytes 0x80..0xFF; 0 where the code page defines none.
constexpr char16_t kCp1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// Laid out like kCp1250, entry i being the character of byte 0x80 + i; UpperHalf chooses between
// the two tables, and a page is writable exactly when it has one.
constexpr char16_t kCp1252[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

const char16_t* UpperHalf(uint32_t codePage) {
  switch (codePage) {
    case 1250:
      return kCp1250;
    case 1252:
      return kCp1252;
    default:
      return nullptr;
  }
}

// Units below 0x80 return unchanged, so the tables' 0 entries can never match; any other unit
// becomes byte 0x80 plus its table index, so in 1252 U+20AC at index 0 becomes 0x80. A unit in no
// table gives '?' and sets defaulted, which is never cleared here, so it collects over the whole
// string.
char SingleByte(const char16_t* upper, char16_t c, bool& defaulted) {
  if (c < 0x80) return static_cast<char>(c);
  for (int i = 0; i < 128; ++i) {
    if (upper[i] == c) return static_cast<char>(0x80 + i);
  }
  defaulted = true;
  return '?';
}

}  // namespace

SYSRT_API uint32_t SysGetACP() {
  // The users of the host work on Central European systems; OSTREL_CODEPAGE names another.
  if (const char* text = std::getenv("OSTREL_CODEPAGE")) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Only a whole decimal number of a page SysIsValidCodePage accepts counts: "1252" gives 1252,
    // while "1252x" stops strtoul at 'x' and "437" has no table, so both fall back to 1250.
    if (end != text && *end == '\0' && SysIsValidCodePage(static_cast<uint32_t>(value)))
      return static_cast<uint32_t>(value);
  }
  return 1250;
}

SYSRT_API int32_t SysIsValidCodePage(uint32_t codePage) {
  return codePage == CP_UTF8 || UpperHalf(codePage) != nullptr ? 1 : 0;
}

SYSRT_API int32_t SysWideCharToMultiByte(uint32_t codePage, const char16_t* text, int32_t length, char* buffer,
                                         int32_t size, int32_t* usedDefaultChar) {
  if (usedDefaultChar) *usedDefaultChar = 0;
  if (codePage == CP_ACP) codePage = SysGetACP();
  // A null text is accepted only with length 0; length counts UTF-16 units, and no terminator is
  // looked for.
  if (!SysIsValidCodePage(codePage) || (text == nullptr && length != 0) || length < 0) return -1;
  const std::u16string_view source(text ? text : u"", static_cast<size_t>(length));
  std::string converted;
  bool defaulted = false;
  if (codePage == CP_UTF8) {
    converted = sysrt::ToUtf8(source);
  } else {
    const char16_t* upper = UpperHalf(codePage);
    converted.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
      const char16_t c = source[i];
      // A surrogate pair is one character, which no single-byte code page has.
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < source.size() && source[i + 1] >= 0xDC00 && source[i + 1] < 0xE000) ++i;
      converted += SingleByte(upper, c, defaulted);
    }
  }
  if (usedDefaultChar) *usedDefaultChar = defaulted ? 1 : 0;
  // At most size bytes are copied and no null is added; the return value is the whole conversion's
  // length, so a null buffer asks for the size, and a result above size means the copy was cut
  // short.
  if (buffer != nullptr && size > 0)
    std::memcpy(buffer, converted.data(), std::min(converted.size(), static_cast<size_t>(size)));
  return static_cast<int32_t>(converted.size());
}

namespace {

// iconv's name of a Windows code page; empty when there is none we know of.
std::string IconvName(uint32_t codePage) {
  switch (codePage) {
    case CP_UTF8: return "UTF-8";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    default: break;
  }
  // For 28591..28605 the suffix is the page minus 28590, so 28592 gives "ISO-8859-2"; other pages
  // up to 65535 become "CP" plus the number, and only iconv_open tells whether iconv knows it.
  if (codePage >= 28591 && codePage <= 28605) return "ISO-8859-" + std::to_string(codePage - 28590);
  if (codePage == 0 || codePage > 65535) return {};
  return "CP" + std::to_string(codePage);
}

// One conversion descriptor, closed on every way out.
class Converter {
 public:
  // iconv_open reports failure as (iconv_t)-1, which Valid tests, so the destructor closes only a
  // descriptor that was really opened.
  explicit Converter(const std::string& from) : cd_(iconv_open("UTF-16LE", from.c_str())) {}
  ~Converter() {
    if (Valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

SYSRT_API int32_t SysMultiByteToWideChar(uint32_t codePage, const char* text, int32_t length, char16_t* buffer,
                                         int32_t size) {
  // Reading skips SysIsValidCodePage: any page IconvName names and iconv can open is accepted, so
  // more pages can be read than written.
  if (codePage == CP_ACP) codePage = SysGetACP();
  if (length < 0 || (text == nullptr && length != 0)) return -1;
  const std::string name = IconvName(codePage);
  if (name.empty()) return -1;
  Converter converter(name);
  if (!converter.Valid()) return -1;
  std::string input(text != nullptr ? text : "", static_cast<size_t>(length));
  // Four output bytes per input byte plus four; if iconv still runs out of room, or meets an
  // invalid or incomplete sequence, it returns -1 and so does this function, with nothing partial
  // delivered.
  std::string output(input.size() * 4 + 4, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  if (iconv(converter.Get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return -1;
  if (iconv(converter.Get(), nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return -1;
  // The byte count halved: "Ab" yields four UTF-16LE bytes, so 2 units.
  const size_t units = (output.size() - outLeft) / 2;
  if (buffer != nullptr && size > 0) {
    // Each unit is rebuilt from its low byte then its high byte; units past size are dropped but
    // still counted in the return value.
    for (size_t i = 0; i < std::min(units, static_cast<size_t>(size)); ++i)
      buffer[i] = static_cast<char16_t>(static_cast<unsigned char>(output[2 * i]) |
                                        (static_cast<unsigned char>(output[2 * i + 1]) << 8));
  }
  return static_cast<int32_t>(units);
}
