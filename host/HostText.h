// HostText: the texts the substitute host reads from people and writes for them. Integers on the
// command line and in fixtures have one syntax everywhere, and every text that reaches the
// terminal shows its control characters as escapes, so that no file or plug-in can move the
// cursor or clear the screen of the person reading.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/String.h"

// Why an integer was not taken.
enum class IntegerProblem { NotAnInteger, OutOfRange };

// An integer as people write it: an optional minus, then decimal digits (leading zeros are still
// decimal, never octal) or "0x" and hexadecimal digits; nothing else, not even blanks. The value
// must lie within [minimum, maximum], so nothing is ever cut to fit its field.
struct ParsedInteger {
  std::optional<int64_t> value;
  IntegerProblem problem = IntegerProblem::NotAnInteger;  // when there is no value
};
ParsedInteger ParseHostInteger(std::string_view text, int64_t minimum, int64_t maximum);

// The range of a field of type T.
template <class T>
ParsedInteger ParseHostInteger(std::string_view text) {
  return ParseHostInteger(text, INT64_C(0) + std::numeric_limits<T>::min(), INT64_C(0) + std::numeric_limits<T>::max());
}

// "'<text>' is not an integer" or "<text> is out of range", for a message.
std::string DescribeIntegerProblem(std::string_view text, IntegerProblem problem);

// A result code as the host prints it: "0x" and eight hexadecimal digits.
std::string HexCode(int32_t code);

// One line for the terminal: CR, LF and tab as \r, \n and \t, the other control characters
// (below U+0020, DEL and U+0080..U+009F) as \xNN; everything else as UTF-8.
std::string Printable(StringView text);
// The same for UTF-8 text (bytes that are not UTF-8 show as U+FFFD).
std::string Printable(std::string_view utf8);
