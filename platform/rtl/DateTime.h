// DateTime: date-time values as the platform keeps them: a double counting days since
// 1899-12-30 00:00, the time of day as the fraction. 0 is that zero date (the units use it for
// "no date"); 1.5 is 1899-12-31 12:00. Before the zero date the whole part counts back and the
// fraction still counts forward: -1.25 is 1899-12-29 06:00.
//
// Decoding rounds to whole milliseconds. Encoding an impossible date or time raises EConvertError;
// the Try forms report it instead. Years run from 1 to 9999.
#pragma once

#include <ctime>

#include "rtl/Format.h"
#include "rtl/String.h"

using TDateTime = double;

struct DateTimeParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TDateTime EncodeDateTime(const DateTimeParts& parts);

DateTimeParts DecodeDateTime(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);

// The local date and time now, today at midnight.
TDateTime Now();
// The local calendar time of a moment given in seconds since 1970 (the C library's time_t).
std::tm LocalTime(std::time_t seconds);
TDateTime Date();

// Writes a value by a pattern. Letters, in either case: yyyy (year) or yy (two digits); m/mm
// (month; minutes right after an h or hh); d/dd (day); h/hh; n/nn (minutes); s/ss; zzz (milliseconds,
// three digits) or z; c (the short date, then the long time unless the time is 00:00:00). A longer
// run of m or d is written as mm or dd (no month or day names). "/" and ":" are the settings' date
// and time separators. Text in '...' or "..." is copied; any other character is copied as it is.
String FormatDateTime(StringView pattern, TDateTime value, const TFormatSettings& settings = FormatSettings);
String DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);
String DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);
