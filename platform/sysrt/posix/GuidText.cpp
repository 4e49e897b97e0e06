// GuidText: a GUID as text, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (declared in sysrt.h). Written
// in upper case; read in either case, and only in exactly that shape.
#include <array>
#include <cstring>

#include "sysrt/sysrt.h"

namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEF";
// Positions of the hyphens inside the braces' text; every other inner position is a hex digit.
constexpr std::array<size_t, 4> kHyphens = {9, 14, 19, 24};

// The 16 bytes in text order: Data1..Data3 most significant byte first, then Data4.
std::array<uint8_t, 16> BytesOf(const GUID& guid) {
  std::array<uint8_t, 16> bytes{};
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(guid.Data1 >> (24 - 8 * i));
  for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<uint8_t>(guid.Data2 >> (8 - 8 * i));
  for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<uint8_t>(guid.Data3 >> (8 - 8 * i));
  std::memcpy(&bytes[8], guid.Data4, 8);
  return bytes;
}

GUID GuidOf(const std::array<uint8_t, 16>& bytes) {
  GUID guid{};
  for (int i = 0; i < 4; ++i) guid.Data1 = (guid.Data1 << 8) | bytes[i];
  guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(guid.Data4, &bytes[8], 8);
  return guid;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool IsHyphenPosition(size_t pos) {
  for (const size_t hyphen : kHyphens)
    if (pos == hyphen) return true;
  return false;
}

}  // namespace

SYSRT_API int32_t StringFromGUID2(const GUID& guid, char16_t* buffer, int32_t size) {
  if (buffer == nullptr || size < kGuidTextSize) return 0;
  const std::array<uint8_t, 16> bytes = BytesOf(guid);
  size_t next = 0;
  buffer[0] = u'{';
  for (size_t pos = 1; pos < kGuidTextSize - 2; ++pos) {
    if (IsHyphenPosition(pos)) {
      buffer[pos] = u'-';
      continue;
    }
    const uint8_t byte = bytes[next / 2];
    buffer[pos] = kDigits[next % 2 == 0 ? byte >> 4 : byte & 0xF];
    ++next;
  }
  buffer[kGuidTextSize - 2] = u'}';
  buffer[kGuidTextSize - 1] = u'\0';
  return kGuidTextSize;
}

SYSRT_API HRESULT CLSIDFromString(const char16_t* text, GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  *guid = GUID{};
  if (text == nullptr) return E_INVALIDARG;
  constexpr size_t kLength = kGuidTextSize - 1;
  for (size_t i = 0; i < kLength; ++i)
    if (text[i] == u'\0') return CO_E_CLASSSTRING;  // too short; stops before reading past the end
  if (text[kLength] != u'\0' || text[0] != u'{' || text[kLength - 1] != u'}') return CO_E_CLASSSTRING;
  std::array<uint8_t, 16> bytes{};
  size_t next = 0;
  for (size_t pos = 1; pos < kLength - 1; ++pos) {
    if (IsHyphenPosition(pos)) {
      if (text[pos] != u'-') return CO_E_CLASSSTRING;
      continue;
    }
    const int value = HexValue(text[pos]);
    if (value < 0) return CO_E_CLASSSTRING;
    bytes[next / 2] = static_cast<uint8_t>((bytes[next / 2] << 4) | value);
    ++next;
  }
  *guid = GuidOf(bytes);
  return S_OK;
}
