// DisplayFormat: display-format patterns of numbers and typed dates.
#include "vcl/DisplayFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rtl/Convert.h"

namespace {

// One section of a pattern, taken apart.
struct Section {
  String prefix;  // literal text before the first placeholder
  String suffix;  // literal text after the last placeholder
  // Leading zeros pad the integer part to this width; at 0 a lone "0" is dropped, so "#.##" writes
  // 0.25 as ".25" with the settings' decimal separator.
  int minInteger = 0;
  // Decimals up to the last "0" after the point, e.g. 1 for "0.0#"; trailing zeros are trimmed no
  // further than this.
  int minDecimals = 0;
  // All placeholders after the point, "0" or "#"; the value is rounded to this many decimals.
  int maxDecimals = 0;
  bool thousands = false;
  // False means the section has no placeholder, and Write returns its literal text alone.
  bool hasPlaceholder = false;
};

// Splits at ";" outside quotes and keeps the quote characters for Parse to strip; "0;;" gives
// three sections, the last two empty.
std::vector<String> SplitSections(StringView pattern) {
  std::vector<String> sections(1);
  char16_t quote = 0;
  for (const char16_t c : pattern) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// Literal text between two placeholders is cleared at the second one, so only text before the
// first and after the last survives.
Section Parse(StringView text) {
  Section s;
  bool inDecimals = false;
  String literal;  // literal text since the last placeholder
  char16_t quote = 0;
  for (const char16_t c : text) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        literal += c;
      }
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'0' || c == u'#') {
      if (!s.hasPlaceholder) s.prefix = literal;
      s.hasPlaceholder = true;
      literal.clear();
      if (inDecimals) {
        ++s.maxDecimals;
        if (c == u'0') s.minDecimals = s.maxDecimals;
      } else if (c == u'0') {
        ++s.minInteger;
      }
    } else if (c == u'.' && s.hasPlaceholder && !inDecimals) {
      inDecimals = true;
    } else if (c == u',' && s.hasPlaceholder && !inDecimals) {
      s.thousands = true;
    } else if (c == u'.' && !s.hasPlaceholder) {
      // ".00": a decimal point before any digit placeholder.
      s.prefix = literal;
      literal.clear();
      s.hasPlaceholder = true;
      inDecimals = true;
    } else {
      literal += c;
    }
  }
  if (s.hasPlaceholder) {
    s.suffix = literal;
  } else {
    s.prefix = literal;
  }
  return s;
}

// A separator goes before each digit that has a multiple of three digits after it: "1234567" gives
// "1,234,567"; a null separator changes nothing.
String Grouped(const String& digits, char16_t separator) {
  if (!separator) return digits;
  String out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// The digits of |value| with the section's decimals: integer part and fraction part.
void Digits(const Section& s, double value, String& integer, String& fraction) {
  // The invariant settings make "." the point that the find below looks for; the sign is dropped
  // here and left to Write.
  const String fixed = Format(InvariantFormatSettings(), u"%.*f", {s.maxDecimals, std::fabs(value)});
  const size_t point = fixed.find(u'.');
  integer = fixed.substr(0, point);
  fraction = point == String::npos ? String() : fixed.substr(point + 1);
  // "0.0#" turns 2.5 into "2.50" above, and this loop trims it to "2.5".
  while (static_cast<int>(fraction.size()) > s.minDecimals && !fraction.empty() && fraction.back() == u'0') {
    fraction.pop_back();
  }
  if (integer == u"0" && s.minInteger == 0) integer.clear();
  while (static_cast<int>(integer.size()) < s.minInteger) integer.insert(integer.begin(), u'0');
}

bool AllZero(const String& a, const String& b) {
  for (const char16_t c : a + b) {
    if (c != u'0') return false;
  }
  return true;
}

String Write(const Section& s, double value, bool withSign, const TFormatSettings& settings) {
  if (!s.hasPlaceholder) return s.prefix;
  String integer;
  String fraction;
  Digits(s, value, integer, fraction);
  String number = s.thousands ? Grouped(integer, settings.ThousandSeparator) : integer;
  if (!fraction.empty()) number += settings.DecimalSeparator + fraction;
  // A value that rounds to all zeros gets no sign: "0" writes -0.4 as "0".
  const bool negative = withSign && value < 0 && !AllZero(integer, fraction);
  return (negative ? u"-" : u"") + s.prefix + number + s.suffix;
}

// A missing letter gets 99 and so sorts after every letter that is present.
int DateOrder(StringView pattern, char16_t letter) {
  const size_t at = LowerCase(pattern).find(letter);
  return at == String::npos ? 99 : static_cast<int>(at);
}

}  // namespace

String FormatFloat(StringView pattern, double value, const TFormatSettings& settings) {
  if (pattern.empty()) return FloatToStr(value, settings);
  const std::vector<String> sections = SplitSections(pattern);
  // The negative section gets the magnitude and no sign; an empty one, as in "0;;Z", falls through
  // to the tests below.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    return Write(Parse(sections[1]), -value, false, settings);
  }
  const Section positive = Parse(sections[0]);
  // The zero test uses the first section's rounding of the magnitude, so "0.0;;Z" gives "Z" both
  // for 0.04 and for -0.04.
  if (sections.size() >= 3 && !sections[2].empty()) {
    String integer;
    String fraction;
    Digits(positive, value, integer, fraction);
    if (AllZero(integer, fraction)) return Write(Parse(sections[2]), 0.0, false, settings);
  }
  return Write(positive, value, true, settings);
}

// value is written only when every step succeeds.
bool TryStrToDateText(StringView text, TDateTime& value, const TFormatSettings& settings) {
  const String trimmed = Trim(text);
  if (trimmed.empty()) return false;
  // The date part and an optional time after the first blank.
  const size_t blank = trimmed.find(u' ');
  const String datePart = trimmed.substr(0, blank);
  const String timePart = blank == String::npos ? String() : Trim(trimmed.substr(blank + 1));

  std::vector<int32_t> numbers;
  String run;
  // The loop runs one past the end so the last digit run is flushed; a run of more than four
  // digits fails the text.
  for (size_t i = 0; i <= datePart.size(); ++i) {
    const bool digit = i < datePart.size() && datePart[i] >= u'0' && datePart[i] <= u'9';
    if (digit) {
      run += datePart[i];
      continue;
    }
    if (!run.empty()) {
      int32_t n = 0;
      if (run.size() > 4 || !TryStrToInt(run, n)) return false;
      numbers.push_back(n);
      run.clear();
    }
  }
  int year = 0;
  int month = 0;
  int day = 0;
  // ISO needs a "-" at index 4, at least ten characters and exactly three numbers; other dashed
  // text follows the short-date order.
  const bool iso = datePart.size() >= 10 && datePart[4] == u'-' && numbers.size() == 3;
  if (iso) {
    year = numbers[0];
    month = numbers[1];
    day = numbers[2];
  } else if (numbers.size() == 2 || numbers.size() == 3) {
    // Day, month and year in the order the short-date pattern gives them.
    struct Slot {
      int order;
      int* target;
    };
    std::vector<Slot> slots{{DateOrder(settings.ShortDateFormat, u'd'), &day},
                            {DateOrder(settings.ShortDateFormat, u'm'), &month},
                            {DateOrder(settings.ShortDateFormat, u'y'), &year}};
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.order < b.order; });
    // With two numbers the year slot is removed, so day and month take them in pattern order and
    // the year comes from Date().
    if (numbers.size() == 2) std::erase_if(slots, [&](const Slot& s) { return s.target == &year; });
    for (size_t i = 0; i < numbers.size(); ++i) *slots[i].target = numbers[i];
    if (numbers.size() == 2) {
      int m = 0;
      int d = 0;
      DecodeDate(Date(), year, m, d);
    } else if (year < 100) {
      // 49 becomes 2049 and 50 becomes 1950; years of three or more digits stay as typed.
      year += year < 50 ? 2000 : 1900;
    }
  } else {
    return false;
  }
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) return false;
  TDateTime time = 0;
  if (!timePart.empty()) {
    int32_t parts[3] = {0, 0, 0};
    size_t count = 0;
    size_t start = 0;
    // A fourth piece fails at count >= 3; missing seconds stay 0, and fewer than two pieces fail
    // below.
    for (;;) {
      const size_t colon = timePart.find(settings.TimeSeparator, start);
      const String piece = timePart.substr(start, colon == String::npos ? String::npos : colon - start);
      if (count >= 3 || !TryStrToInt(piece, parts[count])) return false;
      ++count;
      if (colon == String::npos) break;
      start = colon + 1;
    }
    if (count < 2 || !TryEncodeTime(parts[0], parts[1], parts[2], 0, time)) return false;
  }
  value = date + time;
  return true;
}
