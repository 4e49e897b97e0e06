// HostText: integer syntax and printable text of the substitute host.
#include "host/HostText.h"

#include <charconv>
#include <cstdio>

ParsedInteger ParseHostInteger(std::string_view text, int64_t minimum, int64_t maximum) {
  // Only a leading minus is taken as a sign; a leading plus falls to the check below and makes the
  // text not an integer.
  const bool negative = !text.empty() && text.front() == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  int base = 10;
  // The prefix counts only with at least one digit after it, so "0x" alone stays decimal:
  // from_chars stops at the 'x' and the end check rejects it.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  // from_chars would take a sign of its own; only digits may follow ours.
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return {};
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // Trailing characters are checked before the range, so "99999999999999999999z" is reported as
  // not an integer rather than out of range.
  if (end != digits.data() + digits.size()) return {};
  const auto outOfRange = [] { return ParsedInteger{std::nullopt, IntegerProblem::OutOfRange}; };
  if (error == std::errc::result_out_of_range) return outOfRange();
  if (error != std::errc()) return {};
  // The magnitude of INT64_MIN is one more than INT64_MAX.
  constexpr uint64_t kLargestNegative = static_cast<uint64_t>(INT64_MAX) + 1;
  if (magnitude > (negative ? kLargestNegative : static_cast<uint64_t>(INT64_MAX))) return outOfRange();
  // Negating 2^63 as int64_t would overflow, so "-9223372036854775808" takes INT64_MIN directly;
  // every smaller magnitude is negated after the cast.
  const int64_t value = negative ? (magnitude == kLargestNegative ? INT64_MIN : -static_cast<int64_t>(magnitude))
                                 : static_cast<int64_t>(magnitude);
  if (value < minimum || value > maximum) return outOfRange();
  // With a value present the problem field is not read, so its value here does not matter.
  return {value, IntegerProblem::NotAnInteger};
}

std::string DescribeIntegerProblem(std::string_view text, IntegerProblem problem) {
  if (problem == IntegerProblem::OutOfRange) return Printable(text) + " is out of range";
  return "'" + Printable(text) + "' is not an integer";
}

std::string Printable(StringView text) {
  std::string out;
  out.reserve(text.size());
  size_t plainStart = 0;
  const auto flushPlain = [&](size_t end) { out += ToUtf8(text.substr(plainStart, end - plainStart)); };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Surrogates and other characters from U+00A0 upward stay in the plain run and are converted
    // with it.
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F)) continue;
    flushPlain(i);
    plainStart = i + 1;
    if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\t') {
      out += "\\t";
    } else {
      char escape[8];
      // Only code units up to U+009F get here, so two hex digits and an eight-byte buffer are
      // enough: U+001B becomes "\x1B".
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
      out += escape;
    }
  }
  flushPlain(text.size());
  return out;
}

std::string Printable(std::string_view utf8) { return Printable(StringView(FromUtf8(utf8))); }

std::string HexCode(int32_t code) {
  char text[16];
  // Negative codes print as their two's complement bits, so -1 gives 0xFFFFFFFF.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}
