// FuzzLiterals: every SQL literal helper on values read off the input, each literal read back and
// compared with what it was made of.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/plgMain.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "rtl/Exceptions.h"

namespace {

// True when every character of the text is one of the allowed ones; an empty text is always true.
bool AllOf(StringView text, StringView allowed) { return text.find_first_not_of(allowed) == StringView::npos; }

void CheckText(StringView text) {
  // The literal must be N' then the text with each quote doubled, then a closing quote; for a'b
  // that is N'a''b'.
  const String literal = plgNStr(text);
  if (literal.size() < 3 || !literal.starts_with(u"N'") || !literal.ends_with(u"'"))
    FuzzViolation("plgNStr: not N'...'");
  String back;
  const StringView inner = StringView(literal).substr(2, literal.size() - 3);
  // Undoes the doubling: each quote must have a second quote right after it, which is skipped, so
  // the inner a''b reads back as a'b.
  for (size_t i = 0; i < inner.size(); ++i) {
    back += inner[i];
    if (inner[i] != u'\'') continue;
    if (i + 1 >= inner.size() || inner[i + 1] != u'\'') FuzzViolation("plgNStr: a quote that is not doubled");
    ++i;
  }
  if (back != text) FuzzViolation("plgNStr: the literal does not read back as its text");
  const String orNull = SQLTextNeboNULL(text);
  // A text that trims to nothing must become NULL; any other must give the same literal as
  // plgNStr.
  if (orNull != (Trim(text).empty() ? String(u"NULL") : literal)) FuzzViolation("SQLTextNeboNULL");
}

void CheckNumber(FuzzInput& in) {
  const auto n = in.Integer<int64_t>();
  const String text = SQLCisloNeboNULL(n);
  // Zero and negative numbers must give NULL, positive ones their plain decimal digits.
  if (n <= 0 ? text != u"NULL" : ToUtf8(text) != std::to_string(n)) FuzzViolation("SQLCisloNeboNULL");

  const double value = in.Double();
  const int precision = in.Integer<uint8_t>() % 10;
  // Builds a format such as "%.2n" from a precision of 0 to 9 and one of the types f, n, e and g.
  const char16_t type = u"fneg"[in.Integer<uint8_t>() % 4];
  const String format = u"%." + FromUtf8(std::to_string(precision)) + type;
  String literal;
  try {
    literal = plgSQLCislo(format, value);
  } catch (const EConvertError&) {
    FuzzViolation("plgSQLCislo refused a number");
  }
  // This holds for every type: no thousand separator or decimal comma may survive, whatever the
  // separators.
  if (literal.find_first_of(u" ,") != String::npos) FuzzViolation("plgSQLCislo: a blank or comma is left");
  // Only f and n formats of finite values under 1e15 are read back, since e and g may write
  // exponents.
  if (!std::isfinite(value) || std::fabs(value) >= 1e15 || (type != u'f' && type != u'n')) return;
  if (!AllOf(literal, u"-0123456789.")) FuzzViolation("plgSQLCislo: not a plain decimal");
  const double back = std::strtod(ToUtf8(literal).c_str(), nullptr);
  // Half a unit of the last digit shown, plus a little for large values; for 3.14159 at precision
  // 2 the tolerance is about 0.0051, and 3.14 is 0.0016 away.
  const double tolerance = 0.51 * std::pow(10.0, -precision) + 1e-12 * std::fabs(value);
  if (std::fabs(back - value) > tolerance) FuzzViolation("plgSQLCislo: the literal is not the number");
}

void CheckDates(FuzzInput& in) {
  const double date = in.Double();
  const String day = plgSQLDatum(date);
  // The zero date must give NULL; any other date a quote, eight digits and a quote, as '20240131'.
  if (date == 0 ? day != u"NULL"
                : day.size() != 10 || day.front() != u'\'' || day.back() != u'\'' ||
                      !AllOf(StringView(day).substr(1, 8), u"0123456789"))
    FuzzViolation("plgSQLDatum: not 'yyyymmdd'");
  // Laid out as yyyymmdd hh:nn:ss.zzz: the space at 8, colons at 11 and 14, the point at 17, 21
  // characters in all.
  const String moment = plgSQLDatumCas(false, date);
  if (date == 0) {
    if (moment != u"NULL") FuzzViolation("plgSQLDatumCas of the zero date");
    return;
  }
  // yyyymmdd hh:nn:ss.zzz
  if (moment.size() != 21 || moment[8] != u' ' || moment[11] != u':' || moment[14] != u':' || moment[17] != u'.' ||
      !AllOf(moment, u"0123456789 :."))
    FuzzViolation("plgSQLDatumCas: not yyyymmdd hh:nn:ss.zzz");
  // The hour is the two characters after the space.
  if (std::stoi(ToUtf8(moment.substr(9, 2))) > 23) FuzzViolation("plgSQLDatumCas: an hour past 23");
}

void CheckBytesAndSets(FuzzInput& in) {
  const std::string bytes = in.Bytes();
  const String binary =
      plgBinarniLiteral(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // Two uppercase hexadecimal digits a byte after 0x, so the bytes 0A and FF give 0x0AFF.
  if (binary.size() != 2 + 2 * bytes.size() || !binary.starts_with(u"0x") ||
      !AllOf(StringView(binary).substr(2), u"0123456789ABCDEF"))
    FuzzViolation("plgBinarniLiteral: not 0x and two hexadecimal digits a byte");
  for (size_t i = 0; i < bytes.size(); ++i)
    if (std::stoi(ToUtf8(binary.substr(2 + 2 * i, 2)), nullptr, 16) != static_cast<uint8_t>(bytes[i]))
      FuzzViolation("plgBinarniLiteral: a byte reads back differently");

  const String text = in.Text();
  const String set = in.Text(8);
  const String kept = plgOdstranZnaky(text, set);
  // The kept characters must appear in the text in the same order; the search for each starts
  // after the one before it.
  size_t next = 0;
  for (const char16_t c : kept) {
    // Only set characters up to 0xFF are checked as removed.
    if (c <= 0xFF && set.find(c) != String::npos) FuzzViolation("plgOdstranZnaky: a character of the set is left");
    next = text.find(c, next);
    if (next == String::npos) FuzzViolation("plgOdstranZnaky: the result is not what is left of the text");
    ++next;
  }
  if (plgGUIDBezZnaku(text).find_first_of(u"-{}") != String::npos) FuzzViolation("plgGUIDBezZnaku");
}

void CheckVersions(FuzzInput& in) {
  const auto version = in.Integer<uint64_t>();
  // Kinds 0 to 6 must have a text; -1 and 7 must have none.
  for (int kind = -1; kind <= 7; ++kind) {
    const String text = plgVerzeText(kind, version);
    if ((kind < 0 || kind > 6) != text.empty()) FuzzViolation("plgVerzeText: an unknown kind has a text or a known none");
  }
  const String digits = plgVerzeText(6, version);
  // Kind 6 must read back as hexadecimal, for versions that fit in 48 bits.
  if (version < (uint64_t{1} << 48) && std::stoull(ToUtf8(digits), nullptr, 16) != version)
    FuzzViolation("plgVerzeText(6) does not read back");
  if (!plgVerzeSQLServeruText(in.Integer<int32_t>()).starts_with(u"MS SQL Server "))
    FuzzViolation("plgVerzeSQLServeruText");
}

}  // namespace

// The checks read the input in this order, so each sees the values left after the one before; past
// the end they get zero or empty.
int FuzzLiterals(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  CheckText(in.Text());
  CheckNumber(in);
  CheckDates(in);
  CheckBytesAndSets(in);
  CheckVersions(in);
  return 0;
}
