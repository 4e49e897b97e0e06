// DateTime: calendar arithmetic on the proleptic Gregorian calendar and the pattern writer.
#include "rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "rtl/Exceptions.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;
// Days from 0001-01-01 to 1899-12-30 (the zero date).
constexpr int64_t kZeroDateOrdinal = 693593;

// Days since 0001-01-01 (day 0) of a valid date.
int64_t DayOrdinal(int year, int month, int day) {
  // Counts the days of all earlier years, leap days included, then the earlier months of this
  // year. For 1900-01-01: y = 1899, 1899*365 + 474 − 18 + 4 = 693595, which is two days after the
  // zero date.
  const int64_t y = year - 1;
  int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

// The inverse of DayOrdinal, by whole 400-, 100-, 4- and 1-year cycles.
void DateOfOrdinal(int64_t ordinal, int& year, int& month, int& day) {
  // Days in 400, 100 and 4 years of the proleptic Gregorian calendar. Tracing ordinal 693595: 4
  // cycles of 400, 2 of 100, 24 of 4, 3 single years, rest 0, giving 1900-01-01.
  constexpr int64_t kDays400 = 146097, kDays100 = 36524, kDays4 = 1461;
  int64_t rest = ordinal;
  const int64_t n400 = rest / kDays400;
  rest %= kDays400;
  int64_t n100 = rest / kDays100;
  if (n100 == 4) n100 = 3;  // the last day of a 400-year cycle
  rest -= n100 * kDays100;
  const int64_t n4 = rest / kDays4;
  rest %= kDays4;
  int64_t n1 = rest / 365;
  if (n1 == 4) n1 = 3;  // the last day of a leap year
  rest -= n1 * 365;
  year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
  month = 1;
  while (rest >= DaysInMonth(year, month)) rest -= DaysInMonth(year, month++);
  day = static_cast<int>(rest) + 1;
}

// Pads with zeros to the width but never truncates: Padded(12345, 4) stays "12345".
String Padded(int value, int digits) {
  String text = FromUtf8(std::to_string(value));
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), u'0');
  return text;
}

[[noreturn]] void InvalidDate(int year, int month, int day) {
  throw EConvertError(u"Invalid date: year " + FromUtf8(std::to_string(year)) + u", month " +
                      FromUtf8(std::to_string(month)) + u", day " + FromUtf8(std::to_string(day)));
}

// Decodes the value once, then walks the pattern, writing runs of letters as fields and anything
// else as literal text.
class PatternWriter {
 public:
  PatternWriter(TDateTime value, const TFormatSettings& settings)
      : parts_(DecodeDateTime(value)), settings_(settings) {}

  void Write(StringView pattern) {
    size_t i = 0;
    while (i < pattern.size()) {
      const char16_t c = pattern[i];
      // Quoted text is copied without its quotes. An unclosed quote runs to the end, and i then
      // passes the size, ending the loop.
      if (c == u'\'' || c == u'"') {
        const size_t close = pattern.find(c, i + 1);
        const size_t end = close == StringView::npos ? pattern.size() : close;
        out_.append(pattern.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      // Letters match regardless of case, and a run continues across mixed case, so "Dd" counts as
      // a run of two.
      const char16_t letter = AnsiLowerChar(c);
      size_t run = 1;
      while (i + run < pattern.size() && AnsiLowerChar(pattern[i + run]) == letter) ++run;
      // A non-token writes just its first character and resets the run, so each following
      // character is examined on its own.
      if (!Token(c, letter, run)) {
        out_ += c;
        run = 1;
      }
      i += run;
    }
  }
  String Result() { return std::move(out_); }

 private:
  // Writes one run of a pattern letter; false for a character that is no token.
  bool Token(char16_t c, char16_t letter, size_t run) {
    // Runs of two or more pad to two digits: "d" gives "5", "dd" and "ddd" give "05".
    const int width = run >= 2 ? 2 : 1;
    switch (letter) {
      // Up to two 'y' give the last two digits of the year, three or more give four: year 5 writes
      // "05" or "0005".
      case u'y': out_ += run <= 2 ? Padded(parts_.year % 100, 2) : Padded(parts_.year, 4); break;
      // An 'm' right after an 'h' run means minutes: in "hh:mm" the ':' returns through the
      // default branch without clearing afterHour_, so the minute is written. In "dd/mm" it is the
      // month.
      case u'm': out_ += Padded(afterHour_ ? parts_.minute : parts_.month, width); afterHour_ = false; return true;
      case u'd': out_ += Padded(parts_.day, width); break;
      case u'h': out_ += Padded(parts_.hour, width); afterHour_ = true; return true;
      case u'n': out_ += Padded(parts_.minute, width); break;
      case u's': out_ += Padded(parts_.second, width); break;
      // "z" and "zz" pad to one digit, three or more to three.
      case u'z': out_ += Padded(parts_.millisecond, run >= 3 ? 3 : 1); break;
      case u'c':
        // expanding_ stops "c" from expanding inside the settings' own patterns, which would
        // otherwise recurse without end.
        if (expanding_) return false;  // a "c" inside the settings' own patterns is plain text
        expanding_ = true;
        Write(settings_.ShortDateFormat);
        // The time is added only when hour, minute or second is nonzero; milliseconds alone do not
        // count.
        if (parts_.hour != 0 || parts_.minute != 0 || parts_.second != 0) {
          out_ += u' ';
          Write(settings_.LongTimeFormat);
        }
        expanding_ = false;
        break;
      default:
        // '/' and ':' are replaced by the settings' separators, once per character of the run.
        if (c == u'/') out_.append(run, settings_.DateSeparator);
        else if (c == u':') out_.append(run, settings_.TimeSeparator);
        else return false;
        return true;
    }
    afterHour_ = false;
    return true;
  }

  const DateTimeParts parts_;
  // A reference: the settings must outlive the writer, which FormatDateTime keeps within one call.
  const TFormatSettings& settings_;
  bool afterHour_ = false;
  bool expanding_ = false;
  String out_;
};

}  // namespace

// 1900 is not a leap year (divisible by 100 but not by 400); 2000 is.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gives 0 for a month outside 1..12, so no day can fit it.
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  // Whole days from the zero date: 1900-01-01 gives 2, and earlier dates are negative.
  value = static_cast<double>(DayOrdinal(year, month, day) - kZeroDateOrdinal);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  const int64_t ms = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
  // A fraction of a day: 12:00 gives 0.5, 06:00 gives 0.25.
  value = static_cast<double>(ms) / kMsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value)) InvalidDate(year, month, day);
  return value;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime value = 0;
  if (!TryEncodeTime(hour, minute, second, millisecond, value))
    throw EConvertError(u"Invalid time: " + Padded(hour, 2) + u":" + Padded(minute, 2) + u":" + Padded(second, 2) +
                        u"." + Padded(millisecond, 3));
  return value;
}

TDateTime EncodeDateTime(const DateTimeParts& parts) {
  const TDateTime date = EncodeDate(parts.year, parts.month, parts.day);
  const TDateTime time = EncodeTime(parts.hour, parts.minute, parts.second, parts.millisecond);
  // Before the zero date the time is subtracted, so it counts forward from the date in both
  // directions. For example, 1899-12-29 06:00 is −1 − 0.25 = −1.25, and DecodeDateTime splits that
  // back into day −1 and 6 hours.
  return date < 0 ? date - time : date + time;
}

DateTimeParts DecodeDateTime(TDateTime value) {
  DateTimeParts parts;
  // Outside the years 1..9999 (or not a number) there is no calendar date; the zero date stands in.
  if (!std::isfinite(value) || value < -kZeroDateOrdinal - 1 || value > 2958466.0) value = 0;
  // Rounds to whole milliseconds first, so a stored value just below a millisecond boundary
  // decodes to the boundary.
  const auto total = static_cast<int64_t>(std::llround(value * kMsPerDay));
  const int64_t days = total / kMsPerDay;  // towards zero: the fraction counts forward either side
  int64_t ms = (total < 0 ? -total : total) % kMsPerDay;
  // The clamp keeps the ordinal non-negative for DateOfOrdinal.
  DateOfOrdinal(std::max<int64_t>(0, days + kZeroDateOrdinal), parts.year, parts.month, parts.day);
  parts.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  parts.second = static_cast<int>(ms % 60);
  ms /= 60;
  parts.minute = static_cast<int>(ms % 60);
  parts.hour = static_cast<int>(ms / 60);
  return parts;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const DateTimeParts parts = DecodeDateTime(value);
  year = parts.year, month = parts.month, day = parts.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  const DateTimeParts parts = DecodeDateTime(value);
  hour = parts.hour, minute = parts.minute, second = parts.second, millisecond = parts.millisecond;
}

// Counts 1 for Sunday to 7 for Saturday: ordinal 0, a Monday, gives (0+1)%7+1 = 2.
int DayOfWeek(TDateTime value) {
  const DateTimeParts parts = DecodeDateTime(value);
  // 0001-01-01 was a Monday.
  return static_cast<int>((DayOrdinal(parts.year, parts.month, parts.day) + 1) % 7) + 1;
}

// The platform's reentrant conversions write into the local struct rather than a shared static
// buffer. Their argument orders differ, hence the two branches.
std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return local;
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // to_time_t drops the sub-second part, so the milliseconds are taken from the same time point
  // modulo 1000.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::tm local = LocalTime(seconds);
  // A leap second (tm_sec 60) is clamped to 59, because EncodeTime would raise on 60.
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         std::min(local.tm_sec, 59), static_cast<int>(ms)});
}

// floor drops the time of day; for negative values it moves to the earlier whole number.
TDateTime Date() { return std::floor(Now()); }

String FormatDateTime(StringView pattern, TDateTime value, const TFormatSettings& settings) {
  PatternWriter writer(value, settings);
  writer.Write(pattern);
  return writer.Result();
}

String DateToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, value, settings);
}

// The "c" pattern gives the short date, followed by the long time unless the time is midnight.
String DateTimeToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime(u"c", value, settings); }
