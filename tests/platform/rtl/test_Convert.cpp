// Convert: integer and floating-point texts, parsing with and without defaults.
#include "rtl/Convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "rtl/Exceptions.h"

namespace {

TEST(Convert, IntegerTexts) {
  EXPECT_EQ(IntToStr(0), u"0");
  EXPECT_EQ(IntToStr(-5050037), u"-5050037");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), u"-9223372036854775808");
  // The width is a minimum, not a limit: -1 still shows all eight digits of a 32-bit value and
  // sixteen of a 64-bit one.
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  EXPECT_EQ(IntToHex(0x20250301, 8), u"20250301");
  EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(int64_t{-1}, 1), u"FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(uint8_t{0xAB}, 0), u"AB");
}

TEST(Convert, IntegerParsing) {
  struct Case {
    const char16_t* text;
    bool valid;
    int32_t value;
  };
  // Leading spaces pass but trailing ones fail; '$' and '0x' both mean hexadecimal, with the sign
  // before '$'; 2147483648 is one past the int32 maximum and is refused rather than wrapped.
  const std::vector<Case> cases = {
      {u"42", true, 42},          {u"-42", true, -42},       {u"+7", true, 7},
      {u"  12", true, 12},        {u"$FF", true, 255},       {u"0x1f", true, 31},
      {u"-$10", true, -16},       {u"2147483647", true, 2147483647},
      {u"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {u"2147483648", false, 0},  {u"12 ", false, 0},        {u"1.5", false, 0},
      {u"", false, 0},            {u"-", false, 0},          {u"$", false, 0},
      {u"abc", false, 0},         {u"1e3", false, 0},        {u"0x", false, 0},
  };
  for (const Case& c : cases) {
    // The value is compared only on success, so what TryStrToInt leaves in it after a failure is
    // not pinned down.
    int32_t value = -99;
    EXPECT_EQ(TryStrToInt(c.text, value), c.valid) << ToUtf8(c.text);
    if (c.valid) {
      EXPECT_EQ(value, c.value) << ToUtf8(c.text);
    }
    // StrToIntDef must fall back to its default in exactly the cases where TryStrToInt reports
    // failure.
    EXPECT_EQ(StrToIntDef(c.text, -1), c.valid ? c.value : -1) << ToUtf8(c.text);
  }
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<int64_t>::min());
  // 9223372036854775808 is one past the int64 maximum, so the default 3 comes back.
  EXPECT_EQ(StrToInt64Def(u"9223372036854775808", 3), 3);
}

TEST(Convert, StrToIntNamesTheText) {
  try {
    StrToInt(u"12a");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'12a' is not a valid integer value");
  }
  EXPECT_THROW(StrToInt64(u""), EConvertError);
}

TEST(Convert, FloatParsingFollowsTheDecimalSeparator) {
  // Spaces around a float are accepted, unlike the trailing space an integer text may not have.
  EXPECT_DOUBLE_EQ(StrToFloat(u" 1234.5 "), 1234.5);
  EXPECT_DOUBLE_EQ(StrToFloat(u"-.5"), -0.5);
  EXPECT_DOUBLE_EQ(StrToFloat(u"2."), 2.0);
  EXPECT_DOUBLE_EQ(StrToFloat(u"1.5E3"), 1500.0);
  EXPECT_DOUBLE_EQ(StrToFloat(u"15e-1"), 1.5);
  TFormatSettings comma;
  comma.DecimalSeparator = u',';
  EXPECT_DOUBLE_EQ(StrToFloat(u"3,25", comma), 3.25);
  // Under the comma settings a period is not taken as a second separator, so the default comes
  // back.
  EXPECT_DOUBLE_EQ(StrToFloatDef(u"3.25", -1, comma), -1);
  // "1,5" fails under the default period separator, and "1e999" fails because it is past the
  // largest double rather than becoming infinity.
  for (const char16_t* bad : {u"", u".", u"1,5", u"1.2.3", u"1e", u"e5", u"inf", u"nan", u"0x10", u"1 000", u"1e999"})
    EXPECT_DOUBLE_EQ(StrToFloatDef(bad, -7), -7) << ToUtf8(bad);
  try {
    StrToFloat(u"x1");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'x1' is not a valid floating point value");
  }
}

TEST(Convert, FloatToStrIsShortestGeneralForm) {
  EXPECT_EQ(FloatToStr(1234.5), u"1234.5");
  // The sum is not exactly the double nearest 0.3, yet it prints as 0.3, so the text carries fewer
  // digits than an exact round trip would need.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), u"0.3");
  EXPECT_EQ(FloatToStr(-2), u"-2");
  // Small magnitudes switch to an upper-case E, with no plus sign and no padded exponent.
  EXPECT_EQ(FloatToStr(1e-7), u"1E-7");
  TFormatSettings comma;
  comma.DecimalSeparator = u',';
  EXPECT_EQ(FloatToStr(36.5, comma), u"36,5");
  EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(36.5, comma), comma), 36.5);
}

}  // namespace
