// Format: specifiers, argument indexes, number texts under different settings, and its errors.
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "rtl/Exceptions.h"

namespace {

// Sets the process-wide separators for one test and puts the previous ones back.
class SettingsScope {
 public:
  // Copies all the process-wide settings before changing the two separators, so the destructor
  // restores every field, not only these two.
  explicit SettingsScope(char16_t decimal, char16_t thousands) : saved_(FormatSettings) {
    FormatSettings.DecimalSeparator = decimal;
    FormatSettings.ThousandSeparator = thousands;
  }
  // Restores on scope exit, even when a fatal assertion leaves the test early.
  ~SettingsScope() { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};

struct Case {
  const char16_t* format;
  std::vector<FormatArg> args;
  const char16_t* expected;
};

// Formats with the process-wide FormatSettings, so cases run under whatever a live SettingsScope
// has set; the format text is printed on failure to name the case.
void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(FormatList(FormatSettings, c.format, c.args), c.expected) << ToUtf8(c.format);
}

TEST(Format, TextAndArgumentIndexes) {
  const String name = u"KTabQDDoklady";
  // Indexes are zero-based and move the cursor: in "%2:s %0:s %s %s" the cursor goes to 2, then 0,
  // so the plain specifiers take 1 and 2, giving "c a b c". A width pads on the left unless '-' is
  // given and never cuts a longer text; a precision cuts text.
  ExpectAll({
      {u"plain text", {}, u"plain text"},
      {u"%s", {name}, u"KTabQDDoklady"},
      {u"[%s|%s]", {u"a", u"b"}, u"[a|b]"},
      // An index sets the cursor; the next plain specifier continues after it.
      {u"%s CONSTRAINT %s DEFAULT 0 DROP %1:s", {u"ALTER", u"DF__X", u"T"}, u"ALTER CONSTRAINT DF__X DEFAULT 0 DROP DF__X"},
      {u"WHERE N=%s ... N=%0:s ELSE %s", {u"'a'", u"'b'"}, u"WHERE N='a' ... N='a' ELSE 'b'"},
      {u"%2:s %0:s %s %s", {u"a", u"b", u"c"}, u"c a b c"},
      {u"%2:s and %2:s again", {u"a", u"b", u"c"}, u"c and c again"},
      {u"%5s|%-5s|%.2s", {u"ab", u"cd", u"xyz"}, u"   ab|cd   |xy"},
      {u"%3s", {u"longer"}, u"longer"},
      {u"%s%s", {char16_t(u'\u010D'), u"ok"}, u"\u010Dok"},
      {u"100%% of %s", {u"it"}, u"100% of it"},
      {u"%%s", {}, u"%s"},
      // The placeholder may be an argument: the result keeps it for a second formatting.
      {u"SET @ID = %s\r%s", {u"%s", u""}, u"SET @ID = %s\r"},
      {u"\u017Dlu\u0165ou\u010Dk\u00FD %s", {u"k\u016F\u0148"}, u"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148"},
  });
}

TEST(Format, Integers) {
  // A precision on an integer is a minimum digit count, with the sign outside the zeros, so "%.3d"
  // of -5 gives "-005". %u and %x read a 32-bit argument as unsigned, so -1 gives 4294967295 or
  // FFFFFFFF, while a 64-bit argument uses all 64 bits. Each * takes the next argument, so the
  // pairs are 4 and 1, 3 and 2, then 3 and 5.
  ExpectAll({
      {u"%d", {42}, u"42"},
      {u"%d", {-42}, u"-42"},
      {u"%.2d", {5}, u"05"},
      {u"%.2d", {123}, u"123"},
      {u"%.3d", {-5}, u"-005"},
      {u"%5d|%-5d|", {7, 7}, u"    7|7    |"},
      {u"%6.3d", {9}, u"   009"},
      {u"%d", {std::numeric_limits<int64_t>::min()}, u"-9223372036854775808"},
      {u"%d", {std::numeric_limits<uint64_t>::max()}, u"18446744073709551615"},
      {u"%u", {-1}, u"4294967295"},
      {u"%u", {int64_t{-1}}, u"18446744073709551615"},
      {u"%x", {255}, u"FF"},
      {u"%X", {0xabcdef}, u"ABCDEF"},
      {u"%.2x", {2}, u"02"},
      {u"%.8x", {0x20250301}, u"20250301"},
      {u"%.12x", {int64_t{0x020020250301}}, u"020020250301"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%x", {int64_t{-1}}, u"FFFFFFFFFFFFFFFF"},
      {u"%*d|%-*d|%.*d", {4, 1, 3, 2, 3, 5}, u"   1|2  |005"},
  });
}

TEST(Format, FloatsUnderPointAndComma) {
  // Without a precision, %f and %n give two decimals, %e gives 15 significant digits with a
  // three-digit exponent, and %g gives up to 15 digits, switching to the exponent form at 0.00001
  // and 1e20. A negative value that rounds to zero loses its sign.
  ExpectAll({
      {u"%f", {1234.5}, u"1234.50"},
      {u"%.6f", {3.25}, u"3.250000"},
      {u"%.0f", {2.5}, u"3"},
      {u"%.2f", {0.125}, u"0.13"},  // half away from zero
      {u"%.2f", {-0.125}, u"-0.13"},
      {u"%.2f", {-0.001}, u"0.00"},
      {u"%.1f", {36.0}, u"36.0"},
      {u"%.2f", {999.999}, u"1000.00"},
      {u"%.3f", {7}, u"7.000"},  // an integer argument is taken as a number
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%.0n", {-1234}, u"-1,234"},
      {u"%.1n", {999.96}, u"1,000.0"},
      {u"%e", {1234.5}, u"1.23450000000000E+003"},
      {u"%.3e", {-0.00012345}, u"-1.23E-004"},
      {u"%g", {1234.5}, u"1234.5"},
      {u"%g", {0.1}, u"0.1"},
      {u"%g", {0.0001}, u"0.0001"},
      {u"%g", {0.00001}, u"1E-5"},
      {u"%g", {1e20}, u"1E20"},
      {u"%g", {123456789012345.0}, u"123456789012345"},
      {u"%g", {1.0 / 3}, u"0.333333333333333"},
      {u"%g", {0.0}, u"0"},
      {u"%10.2f|%-8.1f|", {3.14159, 2.0}, u"      3.14|2.0     |"},
      {u"%f %f", {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}, u"NAN -INF"},
  });
  // From here on, decimals use a comma and %n groups thousands with a no-break space until the
  // test ends.
  const SettingsScope czech(u',', u'\u00A0');
  ExpectAll({
      {u"%.6f", {1234.5}, u"1234,500000"},
      {u"%.2f", {-0.5}, u"-0,50"},
      {u"%n", {1234567.5}, u"1\u00A0234\u00A0567,50"},
      {u"%g", {2.25}, u"2,25"},
      {u"%e", {1.5}, u"1,50000000000000E+000"},
      {u"%d", {1234567}, u"1234567"},  // integers are never grouped
  });
}

TEST(Format, ExplicitSettingsIgnoreTheUsersSeparators) {
  const SettingsScope czech(u',', u' ');
  // InvariantFormatSettings gives a point and comma grouping whatever the global settings are;
  // only the overload without settings follows the comma set above.
  EXPECT_EQ(Format(InvariantFormatSettings(), u"%.2f", {1234.5}), u"1234.50");
  EXPECT_EQ(Format(InvariantFormatSettings(), u"%n", {1234.5}), u"1,234.50");
  EXPECT_EQ(Format(u"%.2f", {1234.5}), u"1234,50");
}

TEST(Format, Money) {
  // Only the fields the money format reads are set. CurrencyFormat 3 puts the currency after the
  // number with a space, and 0 puts it before with none.
  TFormatSettings settings;
  settings.CurrencyString = u"K\u010D";
  settings.CurrencyFormat = 3;
  settings.DecimalSeparator = u',';
  settings.ThousandSeparator = u' ';
  EXPECT_EQ(Format(settings, u"%m", {1234.5}), u"1 234,50 K\u010D");
  // With no decimals, -1234.5 rounds half away from zero to -1235.
  EXPECT_EQ(Format(settings, u"%.0m", {-1234.5}), u"-1 235 K\u010D");
  EXPECT_EQ(Format(settings, u"%m", {-0.001}), u"0,00 K\u010D");
  settings.CurrencyFormat = 0;
  settings.CurrencyString = u"$";
  settings.DecimalSeparator = u'.';
  settings.ThousandSeparator = u',';
  EXPECT_EQ(Format(settings, u"%m", {1234}), u"$1,234.00");
}

TEST(Format, ErrorsNameTheFormatAndNeverReadPastTheArguments) {
  struct ErrorCase {
    const char16_t* format;
    std::vector<FormatArg> args;
    const char* messagePart;
  };
  // Each message must name the fault and the format. Argument indexes are zero-based and the count
  // given is reported, so "%s and %s" with one argument fails on index 1. A position is the
  // zero-based offset of the '%', as in "50%" at 2.
  const std::vector<ErrorCase> cases = {
      {u"%s and %s", {u"one"}, "no argument 1 for \"%s\" (1 given)"},
      {u"%3:s", {u"a", u"b"}, "no argument 3"},
      {u"%s", {}, "no argument 0"},
      {u"%*d", {5}, "no argument 1"},
      {u"%d", {u"12"}, "\"%d\" does not take argument 0 (text)"},
      {u"%x", {1.5}, "does not take argument 0 (a floating-point number)"},
      {u"%s", {42}, "\"%s\" does not take argument 0 (an integer)"},
      {u"%.2f", {u"1.5"}, "does not take argument 0 (text)"},
      {u"%*d", {u"w", 1}, "does not take argument 0 (text)"},
      {u"50%", {}, "invalid specifier \"%\" at position 2"},
      {u"%5", {1}, "invalid specifier"},
      {u"%-.2", {1}, "invalid specifier"},
      {u"%y", {1}, "invalid specifier \"%y\" at position 0"},
      {u"%1:", {1, 2}, "invalid specifier"},
      {u"%999999999d", {1}, "invalid specifier"},
  };
  for (const ErrorCase& c : cases) {
    try {
      // An exception other than EConvertError is not caught here and fails the test.
      FormatList(FormatSettings, c.format, c.args);
      ADD_FAILURE() << "no error for " << ToUtf8(c.format);
    } catch (const EConvertError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
      // The whole format text must also appear in the message, as UTF-8.
      EXPECT_NE(message.find(ToUtf8(c.format)), std::string::npos) << message;
    }
  }
}

}  // namespace
