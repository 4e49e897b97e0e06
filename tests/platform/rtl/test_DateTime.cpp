// DateTime: days since 1899-12-30, encoding and decoding, patterns.
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rtl/Exceptions.h"

namespace {

TEST(DateTime, DatesCountDaysFromTheZeroDate) {
  struct Case {
    int year, month, day;
    double value;
  };
  // 1900-01-01 is 2 because day 0 is 1899-12-30; 1900-03-01 is 61 because 1900 has no February 29;
  // the first and last days of years 1 and 9999 mark the range.
  const std::vector<Case> cases = {
      {1899, 12, 30, 0},     {1899, 12, 31, 1},     {1899, 12, 29, -1},  {1900, 1, 1, 2},
      {1900, 3, 1, 61},      {2000, 2, 29, 36585},  {2025, 3, 1, 45717}, {1, 1, 1, -693593},
      {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(c.year, c.month, c.day), c.value) << c.year << "-" << c.month << "-" << c.day;
    int y = 0, m = 0, d = 0;
    DecodeDate(c.value, y, m, d);
    // Packing year, month and day into one number lets a single comparison report the whole date
    // at once.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.value;
  }
}

// 146097 days are exactly 400 Gregorian years, one full cycle of leap-year rules.
TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
  const double first = EncodeDate(1800, 1, 1);
  // 1800-01-01 follows 1799-12-31, so starting at 31 sends the first day through the month-start
  // branch: d is 1 and DaysInMonth(1799, 12) is 31.
  int previousDay = 31;
  for (double v = first; v < first + 146097; v += 1) {
    int y = 0, m = 0, d = 0;
    DecodeDate(v, y, m, d);
    // Each day either follows the previous one, or is the 1st after the last day of the preceding
    // month; for January that month is December of the previous year.
    ASSERT_TRUE(d == previousDay + 1 || (d == 1 && previousDay == DaysInMonth(y - (m == 1 ? 1 : 0), m == 1 ? 12 : m - 1)))
        << v;
    ASSERT_DOUBLE_EQ(EncodeDate(y, m, d), v);
    previousDay = d;
  }
}

TEST(DateTime, TimesAreTheFraction) {
  // Noon is half a day: 12 / 24 is 0.5.
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(EncodeDate(2025, 3, 1) + EncodeTime(13, 5, 9, 120), h, n, s, ms);
  EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{13, 5, 9, 120}));
  // Just under midnight rounds to the next day as a whole, never to 24:00.
  const DateTimeParts p = DecodeDateTime(EncodeDate(2024, 12, 31) + 0.9999999999);
  EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour}), (std::vector<int>{2025, 1, 1, 0}));
  // Before the zero date the fraction still counts forward.
  const DateTimeParts before = DecodeDateTime(-1.25);
  // The whole part -1 gives 1899-12-29, and the 0.25 left over is 6 hours, even though -1.25 lies
  // below -1.
  EXPECT_EQ((std::vector<int>{before.year, before.month, before.day, before.hour}), (std::vector<int>{1899, 12, 29, 6}));
  EXPECT_DOUBLE_EQ(EncodeDateTime({1899, 12, 29, 6, 0, 0, 0}), -1.25);
}

TEST(DateTime, ImpossibleValuesRaise) {
  struct Case {
    int year, month, day;
  };
  for (const Case& c : std::vector<Case>{{2025, 2, 29}, {2024, 2, 30}, {2025, 13, 1}, {2025, 0, 1}, {2025, 4, 31},
                                         {0, 1, 1}, {10000, 1, 1}, {2025, 1, 0}}) {
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(c.year, c.month, c.day, value));
    EXPECT_THROW(EncodeDate(c.year, c.month, c.day), EConvertError);
  }
  EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
  EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
  // 1900 is divisible by 100 but not by 400, so it is no leap year.
  EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
  try {
    EncodeDate(2025, 2, 30);
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Invalid date: year 2025, month 2, day 30");
  }
}

TEST(DateTime, PatternsWriteNumbersAndLiterals) {
  const TDateTime value = EncodeDate(2025, 3, 1) + EncodeTime(13, 5, 9, 120);
  TFormatSettings settings;
  settings.DateSeparator = u'.';
  settings.TimeSeparator = u':';
  settings.ShortDateFormat = u"d/m/yyyy";
  settings.LongTimeFormat = u"hh:nn:ss";
  struct Case {
    const char16_t* pattern;
    const char16_t* expected;
  };
  // The separators '/' and ':' in a pattern become DateSeparator and TimeSeparator, which is why
  // "yy/m/d" gives dots; quoted text, upper-case letters and brackets are checked too, and 'c' is
  // the short date followed by the long time.
  const std::vector<Case> cases = {
      {u"yyyymmdd hh:nn:ss.zzz", u"20250301 13:05:09.120"},
      {u"yyyy-mm-dd", u"2025-03-01"},
      {u"yy/m/d", u"25.3.1"},
      {u"hh:mm", u"13:05"},  // m right after h is minutes
      {u"h:n:s z", u"13:5:9 120"},
      {u"'Day' dd 'of' mm", u"Day 01 of 03"},
      {u"\"yyyy\" yyyy", u"yyyy 2025"},
      {u"YYYY.MM.DD", u"2025.03.01"},
      {u"c", u"1.3.2025 13:05:09"},
      {u"[yyyy]", u"[2025]"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, value, settings), c.expected) << ToUtf8(c.pattern);
  EXPECT_EQ(DateTimeToStr(EncodeDate(2025, 3, 1), settings), u"1.3.2025");
  // Without settings, 1.5 is noon on day 1, 1899-12-31.
  EXPECT_EQ(FormatDateTime(u"yyyymmdd hh:nn:ss.zzz", 1.5), u"18991231 12:00:00.000");
  // The invariant settings write dates as year-month-day with hyphens.
  EXPECT_EQ(DateToStr(EncodeDate(2025, 3, 1), InvariantFormatSettings()), u"2025-03-01");
}

TEST(DateTime, NowIsTodayAndDayOfWeek) {
  const TDateTime now = Now();
  EXPECT_GT(now, EncodeDate(2024, 1, 1));
  EXPECT_DOUBLE_EQ(Date(), std::floor(Date()));
  EXPECT_LE(Date(), Now());
  // Days are numbered from Sunday as 1 to Saturday as 7, so 2025-03-02, the day after this
  // Saturday, gives 1.
  EXPECT_EQ(DayOfWeek(EncodeDate(2025, 3, 1)), 7);  // a Saturday
  EXPECT_EQ(DayOfWeek(0), 7);                       // 1899-12-30 was a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2025, 3, 2)), 1);
}

}  // namespace
