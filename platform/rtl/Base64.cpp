// Base64: the standard alphabet, four characters for every three bytes.
#include "rtl/Base64.h"

#include <array>
#include <cstdint>

namespace {

// A character's index is its six-bit value: 0 is 'A', 26 is 'a', 63 is '/'.
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Marks bytes outside the alphabet, '=' and white space among them.
constexpr int8_t kNoDigit = -1;

// Builds the reverse lookup at compile time. Every byte starts as kNoDigit, then each alphabet
// character gets its index, so 'a' maps to 26.
constexpr std::array<int8_t, 256> Values() {
  std::array<int8_t, 256> values{};
  values.fill(kNoDigit);
  for (size_t i = 0; i < kDigits.size(); ++i) values[static_cast<uint8_t>(kDigits[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> kValues = Values();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  // Reserves four characters per started group of three bytes: 4 bytes need 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Casting through uint8_t keeps bytes of 0x80 and above from sign-extending into the upper bits
  // of n.
  const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])); };
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
  }
  // One byte left gives two digits plus "==". For example, "M" (0x4D) gives 'T' from its top six
  // bits, then 'Q' from its last two bits followed by four zero bits: "TQ==".
  if (i + 1 == bytes.size()) {
    const uint32_t n = byte(i) << 16;
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = byte(i) << 16 | byte(i + 1) << 8;
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], '='};
  }
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    if (!IsSpace(c)) digits += c;
  }
  // The length is checked after white space is removed. An empty or all-blank text passes and
  // decodes to an empty string.
  if (digits.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(digits.size() / 4 * 3);
  for (size_t i = 0; i < digits.size(); i += 4) {
    const bool last = i + 4 == digits.size();
    // Padding only at the very end: "xx==" gives one byte, "xxx=" two.
    const int padding = !last ? 0 : digits[i + 3] != '=' ? 0 : digits[i + 2] == '=' ? 2 : 1;
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = digits[i + static_cast<size_t>(k)];
      // Padded positions shift in zero bits, so the real digits sit where they would in a full
      // group. An '=' in any earlier group instead fails the lookup below.
      if (k >= 4 - padding) {
        n <<= 6;
        continue;
      }
      const int8_t value = kValues[static_cast<uint8_t>(c)];
      if (value == kNoDigit) return std::nullopt;
      n = n << 6 | static_cast<uint32_t>(value);
    }
    // Writes three bytes less one per '=': "xxx=" gives two, "xx==" gives one.
    out += static_cast<char>(n >> 16);
    if (padding < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}
