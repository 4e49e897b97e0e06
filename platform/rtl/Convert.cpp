// Convert: hand-written parsers, so that what is accepted does not depend on the C locale.
#include "rtl/Convert.h"

#include <charconv>
#include <limits>
#include <string>

#include "rtl/Exceptions.h"

namespace {

// 99 marks characters that are no digit at all, so the single test against base rejects them along
// with letters beyond the base. For example, 'a' in base 10 gives 10, which is not below 10, so
// -1.
int DigitValue(char16_t c, int base) {
  int value = 99;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  else if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  else if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < base ? value : -1;
}

// Parses into the range [minimum, maximum].
bool ParseInteger(StringView text, int64_t minimum, int64_t maximum, int64_t& value) {
  // Leading characters up to and including blank, control characters among them, are skipped.
  // Trailing ones are not, so "12 " fails.
  size_t i = 0;
  while (i < text.size() && text[i] <= u' ') ++i;
  bool negative = false;
  // The sign comes before the prefix, so "-$10" parses as -16.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i < text.size() && text[i] == u'$') {
    base = 16, ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16, i += 2;
  }
  // A text that ends after the blanks, sign or prefix fails: "", "-" and "0x" all return false.
  if (i >= text.size()) return false;
  // Accumulate the magnitude in unsigned arithmetic; the most negative value has no positive twin.
  const uint64_t limit = negative ? 0 - static_cast<uint64_t>(minimum) : static_cast<uint64_t>(maximum);
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return false;
    // Rejects before overflow, since magnitude*base+digit ≤ limit exactly when magnitude ≤
    // (limit−digit)/base. For int32, "2147483648" fails at its last digit (214748364 > 214748363),
    // while "-2147483648" passes (limit 2147483648).
    if (magnitude > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) return false;
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  // 0 − magnitude wraps in unsigned arithmetic, and the C++20 conversion to int64_t is modular. So
  // magnitude 2147483648 of a negative text becomes −2147483648.
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

[[noreturn]] void InvalidInteger(StringView text) {
  throw EConvertError(u"'" + String(text) + u"' is not a valid integer value");
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Rewrites the number into the ASCII form std::from_chars reads; false when it is not one.
bool NormalizeFloat(StringView text, char16_t decimalSeparator, std::string& ascii) {
  // Characters up to and including blank are trimmed at both ends.
  size_t i = 0;
  size_t end = text.size();
  while (i < end && text[i] <= u' ') ++i;
  while (end > i && text[end - 1] <= u' ') --end;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    // Only a minus is copied, because std::from_chars does not accept a leading '+'.
    if (text[i] == u'-') ascii += '-';
    ++i;
  }
  size_t digits = 0;
  // Integer and fraction digits share one count, so "5." and ".5" pass but "." alone fails.
  for (; i < end && IsDigit(text[i]); ++i, ++digits) ascii += static_cast<char>(text[i]);
  // The settings' separator becomes '.'. With ',' as separator, "1,5" becomes "1.5", while "1.5"
  // stops at '.' and fails the final end check.
  if (i < end && text[i] == decimalSeparator) {
    ascii += '.';
    for (++i; i < end && IsDigit(text[i]); ++i, ++digits) ascii += static_cast<char>(text[i]);
  }
  if (digits == 0) return false;
  // An exponent needs at least one digit: "1e" and "1e+" fail.
  if (i < end && (text[i] == u'e' || text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++]);
    size_t exponentDigits = 0;
    for (; i < end && IsDigit(text[i]); ++i, ++exponentDigits) ascii += static_cast<char>(text[i]);
    if (exponentDigits == 0) return false;
  }
  // Any character left over, such as a thousands separator, rejects the whole text.
  return i == end;
}

}  // namespace

String IntToStr(int64_t value) {
  const std::string text = std::to_string(value);
  return String(text.begin(), text.end());
}

String IntToHexBits(uint64_t bits, int digits) {
  char buffer[24];
  // std::to_chars writes lower-case hex digits, hence UpperCase. The buffer easily holds the 16
  // digits of a uint64_t.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
  String text = UpperCase(FromUtf8(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer))));
  // Pads but never truncates: IntToHexBits(0x1234, 2) gives "1234".
  if (digits > static_cast<int>(text.size())) text.insert(0, static_cast<size_t>(digits) - text.size(), u'0');
  return text;
}

bool TryStrToInt(StringView text, int32_t& value) {
  int64_t wide = 0;
  if (!ParseInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), wide))
    return false;
  // ParseInteger was given int32_t bounds, so the narrowing is exact.
  value = static_cast<int32_t>(wide);
  return true;
}

bool TryStrToInt64(StringView text, int64_t& value) {
  return ParseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
}

int32_t StrToInt(StringView text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) InvalidInteger(text);
  return value;
}

int64_t StrToInt64(StringView text) {
  int64_t value = 0;
  if (!TryStrToInt64(text, value)) InvalidInteger(text);
  return value;
}

int32_t StrToIntDef(StringView text, int32_t fallback) {
  int32_t value = 0;
  // Any rejection, including a value out of range, gives the fallback.
  return TryStrToInt(text, value) ? value : fallback;
}

int64_t StrToInt64Def(StringView text, int64_t fallback) {
  int64_t value = 0;
  return TryStrToInt64(text, value) ? value : fallback;
}

bool TryStrToFloat(StringView text, double& value, const TFormatSettings& settings) {
  std::string ascii;
  if (!NormalizeFloat(text, settings.DecimalSeparator, ascii)) return false;
  double parsed = 0;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
  // An out-of-range text such as "1e999" gives result_out_of_range and is rejected, leaving value
  // untouched.
  if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size()) return false;
  value = parsed;
  return true;
}

double StrToFloat(StringView text, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings))
    throw EConvertError(u"'" + String(text) + u"' is not a valid floating point value");
  return value;
}

double StrToFloatDef(StringView text, double fallback, const TFormatSettings& settings) {
  double value = 0;
  return TryStrToFloat(text, value, settings) ? value : fallback;
}

// Formatting is delegated to Format's %g with the given settings.
String FloatToStr(double value, const TFormatSettings& settings) { return Format(settings, u"%g", {value}); }
