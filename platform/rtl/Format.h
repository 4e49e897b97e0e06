// Format: the one formatting function of the plug-in. Every SQL and message template goes
// through it, so its rules are the rules of those templates.
//
// A specifier is  %[index:][-][width][.precision]type  (type letters in either case), or %% for a
// percent sign.
//   index      sets the argument cursor: "%0:s" takes argument 0 and the next plain specifier takes
//              argument 1, so "%s %0:s %s" uses arguments 0, 0, 1.
//   -          left-aligns within width (default: right-aligned, padded with blanks).
//   width      minimum length; never truncates. "*" takes it from the next (integer) argument.
//   precision  per type below; "*" takes it from the next (integer) argument.
// Types:
//   d  signed decimal integer; precision = minimum number of digits, zero-padded ("%.2d" of 5 = "05").
//   u  unsigned decimal; a negative argument is read as its two's complement of the argument's width.
//   x  hexadecimal with upper-case digits (X is the same); precision zero-pads ("%.12x").
//   f  fixed point, precision = decimals (default 2).
//   e  scientific, precision = significant digits (default 15): "1.23450000000000E+003".
//   g  general: the shorter of fixed and scientific, precision = significant digits (default 15),
//      no trailing zeros: "1234.5", "1E20".
//   n  like f with thousands separators.
//   m  money: like n with the currency's decimals (unless precision is given) and symbol.
//   s  text (also a single char16_t); precision = maximum length.
// Floating types round half away from zero on the value's 18 significant digits. They take integer
// arguments too. Numbers use the decimal and thousands separators of the settings passed, by default
// the process-wide FormatSettings.
//
// Errors raise EConvertError naming the format and the offending specifier: an incomplete or unknown
// specifier, a missing argument (the arguments are never read past their end), or an argument that
// the type does not take (text for %d, a number for %s).
//
// SQL literals must not depend on the user's separators: format numbers for SQL with an explicit
// TFormatSettings (InvariantFormatSettings()) rather than the process-wide one.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

#include "rtl/String.h"

struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';  // u'\0' for none
  // Money (%m): the symbol and where it goes: 0 "¤1", 1 "1¤", 2 "¤ 1", 3 "1 ¤"; a negative amount
  // gets a leading minus.
  String CurrencyString = u"\u00A4";
  int CurrencyFormat = 0;
  int CurrencyDecimals = 2;
  // Dates and times (see DateTime.h): "/" and ":" in a date-time pattern stand for these.
  char16_t DateSeparator = u'-';
  char16_t TimeSeparator = u':';
  String ShortDateFormat = u"yyyy/mm/dd";
  String LongTimeFormat = u"hh:nn:ss";
};

// The process-wide settings that Format, FloatToStr, StrToFloat and the date texts use when none
// are passed. Everything runs on one thread; a unit that changes them temporarily restores them.
// They are ready once static initialisation is over: do not format numbers from another unit's
// static initialisers (prepare tables on first use instead).
extern TFormatSettings FormatSettings;

// Settings that do not depend on the user: "." decimal, "," thousands.
const TFormatSettings& InvariantFormatSettings();

// One argument of Format. It only refers to text arguments, which live until the end of the full
// expression that calls Format: do not keep FormatArg objects.
class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Float, Text, Char };

  template <typename T>
    requires((std::integral<T> || std::is_enum_v<T>) && !std::same_as<T, bool> && !std::same_as<T, char> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
             !std::same_as<T, wchar_t>)
  FormatArg(T value) : wide_(sizeof(T) > 4) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_enum_v<T>) {
      kind_ = Kind::Signed;
      signed_ = static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    }
  }
  template <std::floating_point T>
  FormatArg(T value) : kind_(Kind::Float), float_(static_cast<double>(value)) {}  // NOLINT
  FormatArg(StringView text) : kind_(Kind::Text), text_(text) {}                 // NOLINT
  FormatArg(const String& text) : kind_(Kind::Text), text_(text) {}              // NOLINT
  FormatArg(const char16_t* text) : kind_(Kind::Text), text_(text ? StringView(text) : StringView()) {}  // NOLINT
  FormatArg(char16_t c) : kind_(Kind::Char), char_(c) {}                         // NOLINT
  // Narrow text, booleans and other pointers are refused at compile time: say what is meant.
  FormatArg(bool) = delete;
  FormatArg(const char*) = delete;
  FormatArg(std::nullptr_t) = delete;

  Kind kind() const { return kind_; }
  // For integer kinds: whether the argument was 64 bits wide (matters for %u and %x of negatives).
  bool wide() const { return wide_; }
  int64_t signedValue() const { return signed_; }
  uint64_t unsignedValue() const { return unsigned_; }
  double floatValue() const { return float_; }
  StringView text() const { return kind_ == Kind::Char ? StringView(&char_, 1) : text_; }

 private:
  Kind kind_;
  bool wide_ = false;
  int64_t signed_ = 0;
  uint64_t unsigned_ = 0;
  double float_ = 0;
  StringView text_;
  char16_t char_ = 0;
};

// Format(u"%s: %d", {name, 5}); Format(u"100%%", {}).
String Format(StringView format, std::initializer_list<FormatArg> args);
String Format(const TFormatSettings& settings, StringView format, std::initializer_list<FormatArg> args);
// For argument lists built at run time.
String FormatList(const TFormatSettings& settings, StringView format, std::span<const FormatArg> args);
