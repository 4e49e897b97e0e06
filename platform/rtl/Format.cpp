// Format: the specifier parser, the integer and floating-point writers and the process-wide settings.
#include "rtl/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "rtl/Exceptions.h"

// Writes printf-style texts from a format and a list of typed arguments, with the number
// separators and currency of a TFormatSettings. Formatter copies the literal text, reads each
// directive (%[index:][-][width][.precision]type) and takes its arguments in order through one
// cursor, so explicit indexes, "*" widths and values all share it. Floating values become a
// Decimal of at most 18 significant digits, rounded half away from zero, and are rendered fixed,
// grouped, scientific, general or as money. Any mismatch between format and arguments raises
// EConvertError quoting the whole format.
TFormatSettings FormatSettings;

// A function-local static built once from the default settings, so changes to FormatSettings never
// reach it.
const TFormatSettings& InvariantFormatSettings() {
  static const TFormatSettings invariant;
  return invariant;
}

namespace {

// Widths and precisions beyond this are a wrong format, not a request for a huge text.
constexpr int kMaxWidth = 100000;
// A double carries at most this many meaningful decimal digits; floating output rounds there.
constexpr int kSignificantDigits = 18;

// A finite, non-negative decimal value 0.d1d2d3... x 10^exponent; no digits means zero.
struct Decimal {
  // ASCII digits with no trailing zeros: 123.45 is kept as "12345" with exponent 3, and 0.012 as
  // "12" with exponent -1.
  std::string digits;
  int exponent = 0;
  bool negative = false;

  // Positions before the first digit or past the last read as '0', so renderers can index freely,
  // including with negative indexes for values below 0.1.
  char Digit(int index) const {
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
  }
  bool IsZero() const { return digits.empty(); }
};

void StripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// to_chars in scientific form with 17 decimals gives 18 significant digits. The point is dropped,
// and the exponent is raised by one to match the 0.d form. Zero, signed or not, returns empty
// digits with only the sign flag set.
Decimal ToDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  value = std::fabs(value);
  if (value == 0) return d;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                    kSignificantDigits - 1);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  for (const char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  int exponent = 0;
  // from_chars takes no leading '+', so it is skipped; a '-' is parsed as part of the number.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  d.exponent = exponent + 1;
  StripTrailingZeros(d.digits);
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundTo(Decimal& d, int keep) {
  // A negative count means the first digit lies beyond the rounding place: 0.0006 kept to two
  // decimals has keep -1 and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  if (keep >= static_cast<int>(d.digits.size())) return;
  // Only the first dropped digit decides. With keep 0 and a first digit of 5 or more, the value
  // becomes a single 1 one place higher: 0.006 to two decimals gives 0.01.
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    if (d.digits.empty()) {
      d.digits = "1";
      ++d.exponent;
    } else {
      ++d.digits.back();
    }
  }
  StripTrailingZeros(d.digits);
}

String Widen(std::string_view ascii) { return String(ascii.begin(), ascii.end()); }

String Grouped(const String& integerDigits, char16_t separator) {
  // A '\0' separator turns grouping off. Otherwise a separator goes before each group of three
  // counted from the right: "1234567" gives "1,234,567".
  if (separator == u'\0') return integerDigits;
  String result;
  const size_t n = integerDigits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) result += separator;
    result += integerDigits[i];
  }
  return result;
}

// Negative zero and values rounded to zero are written without a minus.
String SignOf(const Decimal& d) { return d.negative && !d.IsZero() ? u"-" : u""; }

// Rounds at `decimals` places after the point, then reads the integer part and the fraction by
// position. For 0.0123 with 3 decimals the fraction reads indexes -1 to 1, giving "0.012".
String FixedText(Decimal d, int decimals, const TFormatSettings& settings, bool group) {
  RoundTo(d, d.exponent + decimals);
  String integerPart;
  if (d.exponent <= 0) {
    integerPart = u"0";
  } else {
    for (int i = 0; i < d.exponent; ++i) integerPart += static_cast<char16_t>(d.Digit(i));
  }
  String result = SignOf(d) + (group ? Grouped(integerPart, settings.ThousandSeparator) : integerPart);
  if (decimals > 0) {
    result += settings.DecimalSeparator;
    for (int i = d.exponent; i < d.exponent + decimals; ++i) result += static_cast<char16_t>(d.Digit(i));
  }
  return result;
}

// (5, true, 3) gives "E+005"; (-5, false, 1) gives "E-5".
String ExponentText(int exponent, bool alwaysSign, int minDigits) {
  String digits = Widen(std::to_string(std::abs(exponent)));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), u'0');
  const String sign = exponent < 0 ? u"-" : (alwaysSign ? u"+" : u"");
  return u"E" + sign + digits;
}

// One digit before the separator and digits - 1 after it; the shown exponent is one less than the
// Decimal's. 1234.5 with 3 digits gives "1.23E+003", and zero gives an exponent of 000.
String ScientificText(Decimal d, int digits, const TFormatSettings& settings) {
  RoundTo(d, digits);
  String result = SignOf(d) + static_cast<char16_t>(d.Digit(0));
  if (digits > 1) {
    result += settings.DecimalSeparator;
    for (int i = 1; i < digits; ++i) result += static_cast<char16_t>(d.Digit(i));
  }
  return result + ExponentText(d.IsZero() ? 0 : d.exponent - 1, true, 3);
}

// Scientific when the integer part needs more digits than the precision or the value is below
// 0.0001; otherwise fixed, with just the remaining significant digits as decimals. 0.00012 gives
// "0.00012"; 0.000012 gives "1.2E-5". Zero is always "0".
String GeneralText(Decimal d, int digits, const TFormatSettings& settings) {
  RoundTo(d, digits);
  if (d.IsZero()) return u"0";
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent > digits || d.exponent < -3) {
    String result = SignOf(d) + static_cast<char16_t>(d.Digit(0));
    if (count > 1) result += settings.DecimalSeparator + Widen(std::string_view(d.digits).substr(1));
    return result + ExponentText(d.exponent - 1, false, 1);
  }
  return FixedText(d, std::max(0, count - d.exponent), settings, false);
}

String MoneyText(Decimal d, int decimals, const TFormatSettings& settings) {
  // Rounds before taking the sign, so an amount rounded to zero has no minus. The minus goes
  // before the whole text, currency included.
  RoundTo(d, d.exponent + decimals);
  const bool negative = d.negative && !d.IsZero();
  d.negative = false;
  const String amount = FixedText(d, decimals, settings, true);
  String text;
  // Values 1 to 3 place the currency after, before with a blank, or after with a blank; any other
  // value puts it directly before.
  switch (settings.CurrencyFormat) {
    case 1: text = amount + settings.CurrencyString; break;
    case 2: text = settings.CurrencyString + u" " + amount; break;
    case 3: text = amount + u" " + settings.CurrencyString; break;
    default: text = settings.CurrencyString + amount; break;
  }
  return negative ? u"-" + text : text;
}

String KindName(FormatArg::Kind kind) {
  switch (kind) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned: return u"an integer";
    case FormatArg::Kind::Float: return u"a floating-point number";
    case FormatArg::Kind::Text: return u"text";
    case FormatArg::Kind::Char: return u"a character";
  }
  return u"?";
}

struct Directive {
  size_t start = 0;  // position of the '%'
  size_t end = 0;    // one past the type letter
  bool leftAlign = false;
  // -1 means no width was given, and the same holds for the precision.
  int width = -1;
  int precision = -1;
  // Lowered by Parse, so %D and %d are the same directive.
  char16_t type = 0;  // lower case
};

// The output is written straight into one text reserved up front: texts and integers never pass
// through intermediate strings, so a template with a handful of arguments costs one allocation.
class Formatter {
 public:
  Formatter(const TFormatSettings& settings, StringView format, std::span<const FormatArg> args)
      : settings_(settings), format_(format), args_(args) {}

  String Run() {
    // The estimate counts text arguments by their length and any other argument as 8 characters.
    size_t estimate = format_.size();
    for (const FormatArg& arg : args_) estimate += arg.kind() == FormatArg::Kind::Text ? arg.text().size() : 8;
    out_.reserve(estimate);
    size_t i = 0;
    while (i < format_.size()) {
      const size_t percent = format_.find(u'%', i);
      out_.append(format_.substr(i, percent == StringView::npos ? StringView::npos : percent - i));
      if (percent == StringView::npos) break;
      // "%%" writes a single '%' and takes no argument.
      if (percent + 1 < format_.size() && format_[percent + 1] == u'%') {
        out_ += u'%';
        i = percent + 2;
        continue;
      }
      const Directive directive = Parse(percent);
      WriteValue(directive);
      i = directive.end;
    }
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail(const String& what) const {
    throw EConvertError(u"Format \"" + String(format_) + u"\": " + what);
  }
  String DirectiveText(const Directive& directive) const {
    // Shows at least the '%' itself, so a '%' at the end of the format still appears in the
    // message.
    return String(format_.substr(directive.start, std::max(directive.end, directive.start + 1) - directive.start));
  }
  [[noreturn]] void FailDirective(const Directive& directive) const {
    Fail(u"invalid specifier \"" + DirectiveText(directive) + u"\" at position " + Widen(std::to_string(directive.start)));
  }

  const FormatArg& Next(const Directive& directive) {
    // Indexes in the message count from 0.
    if (cursor_ >= args_.size())
      Fail(u"no argument " + Widen(std::to_string(cursor_)) + u" for \"" + DirectiveText(directive) + u"\" (" +
           Widen(std::to_string(args_.size())) + u" given)");
    return args_[cursor_++];
  }
  [[noreturn]] void FailArgument(const Directive& directive, const FormatArg& arg) const {
    // cursor_ - 1 is the argument that Next has just handed out.
    Fail(u"\"" + DirectiveText(directive) + u"\" does not take argument " + Widen(std::to_string(cursor_ - 1)) + u" (" +
         KindName(arg.kind()) + u")");
  }

  bool IsDigit(size_t i) const { return i < format_.size() && format_[i] >= u'0' && format_[i] <= u'9'; }

  // A run of digits or "*" (the next argument, which must be an integer). -1 when neither is there.
  int Number(Directive& directive, size_t& i) {
    // directive.end is set before taking the argument, so a failure quotes the directive up to the
    // '*'. Any argument other than an integer within ±kMaxWidth fails.
    if (i < format_.size() && format_[i] == u'*') {
      ++i;
      directive.end = i;
      const FormatArg& arg = Next(directive);
      if (arg.kind() == FormatArg::Kind::Signed && arg.signedValue() >= -kMaxWidth && arg.signedValue() <= kMaxWidth)
        return static_cast<int>(arg.signedValue());
      if (arg.kind() == FormatArg::Kind::Unsigned && arg.unsignedValue() <= kMaxWidth)
        return static_cast<int>(arg.unsignedValue());
      FailArgument(directive, arg);
    }
    if (!IsDigit(i)) return -1;
    int value = 0;
    while (IsDigit(i)) {
      value = value * 10 + (format_[i++] - u'0');
      // Fails on the digit that first passes the limit, quoting the directive up to that digit.
      if (value > kMaxWidth) {
        directive.end = i;
        FailDirective(directive);
      }
    }
    return value;
  }

  Directive Parse(size_t percent) {
    static constexpr StringView kTypes = u"duxfegnms";
    Directive directive;
    directive.start = percent;
    size_t i = percent + 1;
    size_t digitsEnd = i;
    while (IsDigit(digitsEnd)) ++digitsEnd;
    // Digits directly followed by ':' are an argument index. It moves the shared cursor, so later
    // directives continue after it: "%1:s %s" with a, b, c gives "b c".
    if (digitsEnd > i && digitsEnd < format_.size() && format_[digitsEnd] == u':') {
      directive.end = digitsEnd;
      const int index = Number(directive, i);
      cursor_ = static_cast<size_t>(index);
      ++i;
    }
    if (i < format_.size() && format_[i] == u'-') {
      directive.leftAlign = true;
      ++i;
    }
    directive.width = Number(directive, i);
    // A "*" argument of -5 aligns left in a width of 5.
    if (directive.width < -1) {  // a negative width from "*" aligns left
      directive.leftAlign = true;
      directive.width = -directive.width;
    }
    if (i < format_.size() && format_[i] == u'.') {
      ++i;
      // A '.' with no digits, or a negative "*" value, gives precision 0.
      directive.precision = std::max(0, Number(directive, i));
    }
    // Set before the checks so the error text includes the type letter; at the end of the format
    // it stays at the format's size.
    directive.end = std::min(i + 1, format_.size());
    if (i >= format_.size()) FailDirective(directive);
    directive.type = AnsiLowerChar(format_[i]);
    if (kTypes.find(directive.type) == StringView::npos) FailDirective(directive);
    return directive;
  }

  void WriteValue(const Directive& directive) {
    // %s takes text or a character, and its precision cuts the text to that many characters. d, u
    // and x take integers only; the float types also take integers, converted to double.
    const FormatArg& arg = Next(directive);
    const auto kind = arg.kind();
    const bool integer = kind == FormatArg::Kind::Signed || kind == FormatArg::Kind::Unsigned;
    switch (directive.type) {
      case u's': {
        if (kind != FormatArg::Kind::Text && kind != FormatArg::Kind::Char) FailArgument(directive, arg);
        const StringView text = arg.text();
        Write(directive, {}, 0,
              directive.precision >= 0 ? text.substr(0, static_cast<size_t>(directive.precision)) : text);
        return;
      }
      case u'd':
      case u'u':
      case u'x':
        if (!integer) FailArgument(directive, arg);
        WriteInteger(directive, arg);
        return;
      default: {
        if (!integer && kind != FormatArg::Kind::Float) FailArgument(directive, arg);
        const String text =
            FloatText(directive, kind == FormatArg::Kind::Float    ? arg.floatValue()
                                 : kind == FormatArg::Kind::Signed ? static_cast<double>(arg.signedValue())
                                                                   : static_cast<double>(arg.unsignedValue()));
        Write(directive, {}, 0, text);
      }
    }
  }

  // Digits in upper case, a sign for a negative %d, zeros up to the precision.
  void WriteInteger(const Directive& directive, const FormatArg& arg) {
    const bool isSigned = arg.kind() == FormatArg::Kind::Signed;
    const int64_t s = arg.signedValue();
    uint64_t value = 0;
    bool negative = false;
    unsigned base = 10;
    if (directive.type == u'd') {
      negative = isSigned && s < 0;
      // Negating through uint64_t keeps the most negative int64 value exact.
      value = !isSigned ? arg.unsignedValue() : (negative ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s));
    } else {
      // %u and %x read a negative argument as the two's complement of its own width.
      value = !isSigned    ? arg.unsignedValue()
              : arg.wide() ? static_cast<uint64_t>(s)
                           : static_cast<uint64_t>(static_cast<uint32_t>(s));
      // wide() decides the width: -1 as a narrow argument is written by %x as FFFFFFFF.
      if (directive.type == u'x') base = 16;
    }
    char narrow[32];
    const auto result = std::to_chars(narrow, narrow + sizeof narrow, value, static_cast<int>(base));
    char16_t digits[32];
    size_t count = 0;
    for (const char* c = narrow; c != result.ptr; ++c)
      digits[count++] = static_cast<char16_t>(*c >= 'a' && *c <= 'z' ? *c - ('a' - 'A') : *c);
    // The zeros go between sign and digits: %.5d of -42 gives "-00042", and any width padding goes
    // before the sign.
    const size_t zeros =
        directive.precision > static_cast<int>(count) ? static_cast<size_t>(directive.precision) - count : 0;
    Write(directive, negative ? StringView(u"-") : StringView(), zeros, StringView(digits, count));
  }

  String FloatText(const Directive& directive, double value) const {
    // NaN and infinities ignore the precision; only the width applies to them.
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
    const Decimal d = ToDecimal(value);
    const auto digits = [&](int byDefault) {
      // Used only by e and g: 15 digits when no precision is given, otherwise a precision clamped
      // to 1 to 18. f and n default to 2 decimals, and m to CurrencyDecimals clamped to 0 to 18.
      return directive.precision < 0 ? byDefault : std::clamp(directive.precision, 1, kSignificantDigits);
    };
    switch (directive.type) {
      case u'f': return FixedText(d, directive.precision < 0 ? 2 : directive.precision, settings_, false);
      case u'n': return FixedText(d, directive.precision < 0 ? 2 : directive.precision, settings_, true);
      case u'e': return ScientificText(d, digits(15), settings_);
      case u'g': return GeneralText(d, digits(15), settings_);
      default:
        return MoneyText(d, directive.precision < 0 ? std::clamp(settings_.CurrencyDecimals, 0, kSignificantDigits)
                                               : directive.precision,
                         settings_);
    }
  }

  // The value (a prefix, then `zeros` zeros, then the text), padded with blanks to the width.
  void Write(const Directive& directive, StringView prefix, size_t zeros, StringView text) {
    const size_t length = prefix.size() + zeros + text.size();
    // Pads only when the width exceeds the whole value, prefix and zeros included.
    const size_t pad = directive.width > static_cast<int>(length) ? static_cast<size_t>(directive.width) - length : 0;
    if (!directive.leftAlign) out_.append(pad, u' ');
    out_.append(prefix);
    out_.append(zeros, u'0');
    out_.append(text);
    if (directive.leftAlign) out_.append(pad, u' ');
  }

  const TFormatSettings& settings_;
  StringView format_;
  std::span<const FormatArg> args_;
  // Index of the next argument, shared by Next, "*" widths and explicit indexes.
  size_t cursor_ = 0;
  String out_;
};

}  // namespace

String FormatList(const TFormatSettings& settings, StringView format, std::span<const FormatArg> args) {
  return Formatter(settings, format, args).Run();
}

String Format(const TFormatSettings& settings, StringView format, std::initializer_list<FormatArg> args) {
  return FormatList(settings, format, std::span<const FormatArg>(args.begin(), args.size()));
}

// Reads the process-wide FormatSettings at each call, so a change to it affects every later call.
String Format(StringView format, std::initializer_list<FormatArg> args) {
  return Format(FormatSettings, format, args);
}
