// DisplayFormat: the texts of numbers and dates that fields and edits show and accept.
//
// FormatFloat writes a number by a display-format pattern of up to three sections separated by
// ";" (positive; negative; zero). In a section:
//   0   a digit that is always written;  #   a digit written only when significant;
//   .   the decimal separator (the first one; the digit placeholders after it give the number of
//       decimals: all of them at most, the ones up to the last "0" at least);
//   ,   anywhere among the integer placeholders: thousands separators;
//   "…" or '…'   literal text; any other character is literal too.
// The value is rounded half away from zero to the decimals of the pattern. Literal text before
// the first placeholder and after the last one is kept around the number; a negative value
// without a negative section gets a leading "-" (not when it rounds to zero). An empty pattern
// gives the plain number (FloatToStr).
//
// TryStrToDateText reads a date typed by a user: day, month and year in the order of the
// settings' ShortDateFormat, separated by any non-digits (a missing year is the current one, a
// two-digit year lies in 1950..2049), or yyyy-mm-dd; an optional time hh:nn[:ss] may follow
// after a blank.
#pragma once

#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "rtl/String.h"

String FormatFloat(StringView pattern, double value, const TFormatSettings& settings = FormatSettings);

bool TryStrToDateText(StringView text, TDateTime& value, const TFormatSettings& settings = FormatSettings);
