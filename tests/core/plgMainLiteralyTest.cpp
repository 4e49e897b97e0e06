// SQL literals and version texts: what the server and the About window read must not depend on
// the user's locale.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/plgMain.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"

namespace {

// Converts to UTF-8 so that failed comparisons print readably.
std::string U8(StringView text) { return ToUtf8(text); }

// Sets the user's separators for one test and puts the process's back afterwards.
class CizeNastaveni {
 public:
  // Copies the process settings, then sets separators that would break an SQL literal if they
  // leaked into it: a comma for decimals, a no-break space for thousands, '.' for time and '/' for
  // dates.
  CizeNastaveni() : puvodni_(FormatSettings) {
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'\u00A0';
    FormatSettings.TimeSeparator = u'.';
    FormatSettings.DateSeparator = u'/';
  }
  // Puts the copied settings back, so later tests run with the process's own separators.
  ~CizeNastaveni() { FormatSettings = puvodni_; }

 private:
  TFormatSettings puvodni_;
};

TEST(plgNStr, QuotesAndDoublesApostrophes) {
  // Apostrophes are doubled, so "''" becomes four inside the quotes. The empty text still gives a
  // literal, not NULL.
  EXPECT_EQ(plgNStr(u"O'Neil"), u"N'O''Neil'");
  EXPECT_EQ(plgNStr(u""), u"N''");
  EXPECT_EQ(plgNStr(u"''"), u"N''''''");
  EXPECT_EQ(SQLText(u"it's"), u"N'it''s'");
}

TEST(SQLTextNeboNULL, BlankTextIsNull) {
  EXPECT_EQ(SQLTextNeboNULL(u""), u"NULL");
  // Text made only of whitespace is NULL, while other text keeps its surrounding spaces.
  EXPECT_EQ(SQLTextNeboNULL(u" \t\r\n"), u"NULL");
  EXPECT_EQ(SQLTextNeboNULL(u" a "), u"N' a '");
}

TEST(SQLCisloNeboNULL, OnlyPositiveNumbersAreWritten) {
  // Zero and negatives become NULL. 5000000000 exceeds 32 bits and is still written in full.
  EXPECT_EQ(SQLCisloNeboNULL(0), u"NULL");
  EXPECT_EQ(SQLCisloNeboNULL(-7), u"NULL");
  EXPECT_EQ(SQLCisloNeboNULL(1), u"1");
  EXPECT_EQ(SQLCisloNeboNULL(1234567), u"1234567");
  EXPECT_EQ(SQLCisloNeboNULL(INT64_C(5000000000)), u"5000000000");
}

TEST(plgSQLCislo, UsesAFullStopWhateverTheLocale) {
  const CizeNastaveni cize;
  EXPECT_EQ(plgSQLCislo(u"%.2f", 1234.5), u"1234.50");
  EXPECT_EQ(plgSQLCislo(u"%.6f", -0.125), u"-0.125000");
  // %n would insert the no-break space set above, and %10.1f would pad to ten characters. Both are
  // removed, leaving bare digits and a full stop.
  EXPECT_EQ(plgSQLCislo(u"%.2n", 1234567.891), u"1234567.89");  // thousands separators dropped
  EXPECT_EQ(plgSQLCislo(u"%10.1f", 2.25), u"2.3");               // padding dropped
  EXPECT_EQ(FormatSettings.DecimalSeparator, u',') << "the user's settings stay as they were";
}

TEST(plgSQLDatum, WritesTheDayOrNull) {
  const CizeNastaveni cize;
  // Zero is NULL, and only the day is written, whatever the time of day.
  EXPECT_EQ(plgSQLDatum(0), u"NULL");
  EXPECT_EQ(plgSQLDatum(EncodeDate(2025, 3, 1)), u"'20250301'");
  EXPECT_EQ(plgSQLDatum(EncodeDate(2025, 3, 1) + EncodeTime(23, 59, 59, 999)), u"'20250301'");
  // TDateTime counts days from 30 December 1899, so 1.5 falls on the 31st. -1.25 falls on day -1,
  // the 29th, its fraction being the time of day.
  EXPECT_EQ(plgSQLDatum(1.5), u"'18991231'");
  EXPECT_EQ(plgSQLDatum(EncodeDate(1, 1, 1)), u"'00010101'");
  EXPECT_EQ(plgSQLDatum(-1.25), u"'18991229'");
}

TEST(plgSQLDatumCas, WritesMillisecondsWithColonsWhateverTheLocale) {
  const CizeNastaveni cize;
  const TDateTime hodnota = EncodeDateTime({2025, 3, 1, 13, 5, 9, 120});
  // The first argument only decides the enclosing apostrophes. The time is always written with
  // colons and three-digit milliseconds, and 0 gives NULL either way.
  EXPECT_EQ(plgSQLDatumCas(true, hodnota), u"'20250301 13:05:09.120'");
  EXPECT_EQ(plgSQLDatumCas(false, hodnota), u"20250301 13:05:09.120");
  EXPECT_EQ(plgSQLDatumCas(false, 1.5), u"18991231 12:00:00.000");
  EXPECT_EQ(plgSQLDatumCas(true, 0), u"NULL");
  EXPECT_EQ(plgSQLDatumCas(false, 0), u"NULL");
  EXPECT_EQ(plgSQLDatumCas(true, EncodeDateTime({2024, 12, 31, 23, 59, 59, 999})), u"'20241231 23:59:59.999'");
}

TEST(plgSQLLiteraly, DatesAndNumbersAreValidTsql) {
  const CizeNastaveni cize;
  const TDateTime hodnota = EncodeDateTime({2025, 3, 1, 13, 5, 9, 120});
  // Combines every kind of literal into one SELECT under the foreign settings and lets the parser
  // judge it.
  EXPECT_TRUE(IsValidTsql(u"SELECT " + plgSQLDatum(hodnota) + u", " + plgSQLDatumCas(true, hodnota) + u", " +
                          plgSQLCislo(u"%.6f", 1234567.5) + u", " + SQLCisloNeboNULL(0) + u", " +
                          plgBinarniLiteral(std::vector<uint8_t>{0x00, 0xAB, 0xFF})));
}

TEST(plgBinarniLiteral, TwoUpperCaseDigitsPerByte) {
  // An empty buffer gives just "0x". Each byte becomes two upper-case hex digits, so 0x0F gives
  // "0F".
  EXPECT_EQ(plgBinarniLiteral({}), u"0x");
  const std::vector<uint8_t> bajty{0x00, 0x0F, 0xA0, 0xFF};
  EXPECT_EQ(plgBinarniLiteral(bajty), u"0x000FA0FF");
}

TEST(plgOdstranZnaky, RemovesOnlyCharactersOfTheSetUpToFF) {
  // Every character found in the set is removed wherever it occurs.
  EXPECT_EQ(plgOdstranZnaky(u"a-b c,d", u" ,-"), u"abcd");
  EXPECT_EQ(plgOdstranZnaky(u"žluťoučký", u"žťý"), u"žluťoučk");  // above U+00FF: always kept
  // ü is U+00FC, within the range, so it is removed.
  EXPECT_EQ(plgOdstranZnaky(u"Grüße", u"ü"), u"Grße");
  // Braces and dashes are removed, leaving the 32 hex digits.
  EXPECT_EQ(plgGUIDBezZnaku(u"{B24F7317-2850-4E23-84C2-23759E2104BD}"), u"B24F731728504E2384C223759E2104BD");
}

TEST(plgVerzeText, EveryKindOfTheOwnVersion) {
  const struct {
    int kind;
    StringView text;
  } pripady[] = {
      {0, u"2.0"}, {1, u"2"}, {2, u"0"}, {3, u"20250301"}, {4, u"2.0.2025.0301"}, {5, u"2.0.2025.0301 - UNICODE"},
      {6, u"020020250301"}, {7, u""}, {8, u""}, {-1, u""},
  };
  // Kinds 0 to 6 give the own version in seven forms. Kinds 7, 8 and -1 give "".
  for (const auto& p : pripady) EXPECT_EQ(U8(plgVerzePluginuText(p.kind)), U8(p.text)) << "kind " << p.kind;
}

TEST(plgVerzeText, HexadecimalPartsWithoutLeadingZero) {
  // Packs `high` into the upper 32 bits and `low` into the lower 32.
  const auto verze = [](uint32_t high, uint32_t low) { return (uint64_t{high} << 32) | low; };
  // The high part's upper byte and lower byte are printed in hex without leading zeros, so 0x10A
  // gives "1.A" and 0x1012 gives "10.12". The low part gives eight hex digits, split as 2017.0300.
  EXPECT_EQ(plgVerzeText(4, verze(0x300, 0x20170300)), u"3.0.2017.0300");
  EXPECT_EQ(plgVerzeText(4, verze(0x10A, 0x20200152)), u"1.A.2020.0152");
  EXPECT_EQ(plgVerzeText(0, verze(0x1012, 0)), u"10.12");
  EXPECT_EQ(plgVerzeText(3, verze(0x200, 0x00000001)), u"00000001");
  // Kind 6 gives the high part as four zero-padded hex digits followed by the low part's eight,
  // here "0200" and "20130501".
  EXPECT_EQ(plgVerzeText(6, verze(0x200, 0x20130501)), u"020020130501");
  EXPECT_EQ(plgVerzeText(6, 0), u"000000000000");
  EXPECT_EQ(plgVerzeText(0, 0), u"0.0");
}

TEST(plgVerzeSQLServeruText, NamesChangeExactlyAtTheirThresholds) {
  const struct {
    int32_t cislo;
    StringView nazev;
  } pripady[] = {
      {0x0A0009E3, u"2008 SP1"},    {0x0A0009E2, u"2008"},        {0x0C000000, u"2014"},
      {0x0BFFFFFF, u"2012 SP2"},    {0x0F00105C, u"2014"},        {0x0B0013C2, u"2012 SP2"},
      {0x0B0013C1, u"2012 SP1"},    {0x0B000BB8, u"2012 SP1"},    {0x0B000BB7, u"2012"},
      {0x0B000000, u"2012"},        {0x0AFFFFFF, u"2008 R2 SP3"}, {0x0A320000, u"2008 R2"},
      {0x0A31FFFF, u"2008 SP4"},    {0x0A000000, u"2008"},        {0x09FFFFFF, u"2005 SP3"},
      {0x09000000, u"2005"},        {0x08FFFFFF, u"2000 SP4"},    {0x07320000, u"2000"},
      {0x0731FFFF, u"7.00 SP4"},    {0x070002BB, u"7.00 SP1"},    {0x070002BA, u"7.00"},
      {0, u"7.00"},                 {-1, u"7.00"},
  };
  // Each neighbouring pair in the table puts one value on each side of a threshold. Values above
  // the highest threshold keep its name, and values at or below the lowest, including 0 and -1,
  // give "7.00".
  for (const auto& p : pripady)
    EXPECT_EQ(U8(plgVerzeSQLServeruText(p.cislo)), "MS SQL Server " + U8(p.nazev)) << std::hex << p.cislo;
}

TEST(plgPorovnejVerzi, ComparesWithTheOwnVersion) {
  EXPECT_EQ(plgPorovnejVerzi(u"020020250301"), 0);
  EXPECT_EQ(plgPorovnejVerzi(u"020020250302"), 1);  // the database is newer
  // "030020200101" counts as newer despite its earlier date, because the comparison decides on the
  // leading digits first.
  EXPECT_EQ(plgPorovnejVerzi(u"030020200101"), 1);
  EXPECT_EQ(plgPorovnejVerzi(u"020020250228"), 2);  // the database is older
  EXPECT_EQ(plgPorovnejVerzi(u"000000000000"), 2);  // never installed
}

// Reads a literal the way the server does: N, an apostrophe, the text with doubled apostrophes,
// a closing apostrophe. Returns false when the literal is not exactly that.
bool PrectiLiteral(StringView literal, String& text) {
  // A literal needs at least "N''", that is, N, an opening apostrophe and a closing one.
  if (literal.size() < 3 || literal.substr(0, 2) != u"N'" || literal.back() != u'\'') return false;
  text.clear();
  for (size_t i = 2; i + 1 < literal.size(); ++i) {
    if (literal[i] == u'\'') {
      // An apostrophe inside must be followed by a second one that is not the closing one. So
      // "N'O'Neil'" fails at the lone apostrophe, and "N'O''Neil'" reads back as O'Neil.
      if (i + 2 >= literal.size() || literal[i + 1] != u'\'') return false;
      ++i;
    }
    text.push_back(literal[i]);
  }
  return true;
}

// Random texts of the characters that trouble quoting: apostrophes, quotes, line breaks, NUL,
// brackets, comment marks, letters of several scripts and characters beyond the Basic
// Multilingual Plane (as surrogate pairs).
String NahodnyText(std::mt19937& nahoda) {
  static const std::vector<String> kusy = {
      u"'",  u"''", u"\"", u"\r", u"\n", u"\r\n", String(1, u'\0'), u"[", u"]", u"--", u"/*", u"*/", u";",
      u"GO", u"N'", u"a",  u"Z",  u"0",  u" ",    u"\t",            u"ř", u"Ω", u"ж",  u"中", u"\U0001F600",
      u"\U00010348", u"\\", u"%", u"%s", u"\u00A0", u"\u2028", u"\uFEFF"};
  // The text has 0 to 24 pieces, so the empty text is among the cases.
  std::uniform_int_distribution<size_t> delka(0, 24);
  std::uniform_int_distribution<size_t> kus(0, kusy.size() - 1);
  String text;
  for (size_t n = delka(nahoda); n > 0; --n) text += kusy[kus(nahoda)];
  return text;
}

TEST(plgNStr, AnyTextReadsBackAsItselfAndParses) {
  // The check would notice an apostrophe left single.
  ASSERT_FALSE(IsValidTsql(u"SELECT N'O'Neil'"));
  // A fixed seed makes every run produce the same texts, so a failure can be repeated.
  std::mt19937 nahoda(20250301);
  // 40 batches of 25 literals each. Every literal must read back exactly, and every batch must
  // parse as a whole.
  for (int davka = 0; davka < 40; ++davka) {
    String batch = u"SELECT 1 AS Prvni";
    for (int i = 0; i < 25; ++i) {
      const String text = NahodnyText(nahoda);
      const String literal = plgNStr(text);
      String precteny;
      ASSERT_TRUE(PrectiLiteral(literal, precteny)) << U8(literal);
      ASSERT_EQ(precteny, text) << U8(literal);
      batch += u",\r\n  " + literal;
    }
    ASSERT_TRUE(IsValidTsql(batch));
    // The literal also stands in a statement where a stray apostrophe would end it early.
    const String text = NahodnyText(nahoda);
    ASSERT_TRUE(IsValidTsql(u"INSERT INTO dbo.T (A, B) VALUES (" + plgNStr(text) + u", 1)\r\nSELECT " +
                            plgNStr(text) + u" WHERE 1 = 1"));
  }
}

}  // namespace
