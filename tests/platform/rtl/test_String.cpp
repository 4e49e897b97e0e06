// String: UTF conversions at the edges, trimming, searching, replacing, the two case families.
#include "rtl/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(String, Utf8RoundTripsEveryPlane) {
  // The text needs one-, two-, three- and four-byte UTF-8 forms; the last comes from a surrogate
  // pair outside the basic plane.
  const String text = u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u03A9\u0416 \U0001F600";
  const std::string utf8 = ToUtf8(text);
  EXPECT_EQ(utf8, "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xCE\xA9\xD0\x96 \xF0\x9F\x98\x80");
  // Decoding must give back the exact UTF-16, surrogate pair included.
  EXPECT_EQ(FromUtf8(utf8), text);
}

TEST(String, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    String expected;
  };
  // Most invalid bytes become one U+FFFD each, but a valid lead cut short becomes one U+FFFD for
  // the whole prefix. A byte that cannot continue a sequence is read again as the start of the
  // next character.
  const std::vector<Case> cases = {
      {"a\xFF" "b", u"a\uFFFDb"},            // a byte that never starts a sequence
      {"\xC3", u"\uFFFD"},                   // cut off at the end
      {"\xC3(", u"\uFFFD("},                 // continuation missing; the next byte survives
      {"\xE2\x82" "a", u"\uFFFDa"},          // a valid beginning cut short is one replacement
      {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong form of '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.utf8), c.expected);
  // An unpaired surrogate, high or low, is written as the three UTF-8 bytes of U+FFFD.
  EXPECT_EQ(ToUtf8(String(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");  // unpaired surrogate
  EXPECT_EQ(ToUtf8(String(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(String, TrimmingRemovesBlanksAndControlCharacters) {
  // Trim drops whitespace and control characters at both ends and keeps those inside.
  EXPECT_EQ(Trim(u" \t\r\n x y \r\n"), u"x y");
  EXPECT_EQ(TrimLeft(u"  x  "), u"x  ");
  // \x01 is a control character, so it is trimmed together with the space.
  EXPECT_EQ(TrimRight(u"  x \x01"), u"  x");
  EXPECT_EQ(Trim(u"   "), u"");
  EXPECT_EQ(Trim(u"\u00A0x\u00A0"), u"\u00A0x\u00A0");  // a no-break space is text, not a blank
}

TEST(String, PiecesClampInsteadOfFailing) {
  // Counts above the length clamp to the whole text instead of throwing.
  EXPECT_EQ(LeftStr(u"hvw_Tab", 4), u"hvw_");
  EXPECT_EQ(LeftStr(u"ab", 255), u"ab");
  EXPECT_EQ(RightStr(u"20250301", 4), u"0301");
  EXPECT_EQ(RightStr(u"ab", 5), u"ab");
  // Copy starts at a zero-based index: index 2 of "abcdef" is 'c', and three characters give
  // "cde". A start past the end yields an empty text.
  EXPECT_EQ(Copy(u"abcdef", 2, 3), u"cde");
  EXPECT_EQ(Copy(u"abc", 7, 1), u"");
  EXPECT_EQ(StringOfChar(u'-', 3), u"---");
  // A negative count gives an empty text.
  EXPECT_EQ(StringOfChar(u'-', -2), u"");
}

TEST(String, SearchingIsZeroBased) {
  // Pos takes the needle first and the text second, and returns a zero-based index or
  // String::npos.
  EXPECT_EQ(Pos(u"=", u"name=value"), 4u);
  EXPECT_EQ(Pos(u"=", u"novalue"), String::npos);
  // The third argument is the index to start from, so the 'a' at index 1 is skipped.
  EXPECT_EQ(Pos(u"a", u"banana", 2), 3u);
  // The Text forms ignore case, and PosText also matches a Czech capital with its small letter.
  EXPECT_EQ(PosText(u"HVW_", u"x hvw_Tab"), 2u);
  EXPECT_EQ(PosText(u"\u010C", u"ab\u010Dc"), 2u);
  EXPECT_EQ(PosText(u"abc", u"ab"), String::npos);
  EXPECT_EQ(PosText(u"a", u"abc", 10), String::npos);
  EXPECT_TRUE(StartsText(u"hvw_", u"HVW_QDDoklady"));
  EXPECT_FALSE(StartsText(u"hvw_", u"hvw"));
  EXPECT_TRUE(EndsText(u".HFMX", u"Vzor.hfmx"));
  // The Str forms compare with case.
  EXPECT_FALSE(StartsStr(u"hvw_", u"HVW_x"));
  EXPECT_TRUE(ContainsText(u"P\u0158\u00CDLI\u0160", u"\u0159\u00ED"));
}

TEST(String, Replacing) {
  struct Case {
    const char16_t* text;
    const char16_t* from;
    const char16_t* to;
    ReplaceFlags flags;
    const char16_t* expected;
  };
  // Without All, only the first match is replaced. The scan goes on after each inserted text, so
  // turning "a" into "aa" in "aaa" gives six letters and does not loop. An empty search text
  // replaces nothing, and IgnoreCase also matches non-ASCII letters.
  const std::vector<Case> cases = {
      {u"a.b.c", u".", u"::", ReplaceFlags::None, u"a::b.c"},
      {u"a.b.c", u".", u"::", ReplaceFlags::All, u"a::b::c"},
      {u"Tab.Col tab.col", u"TAB.", u"Heir.", ReplaceFlags::All | ReplaceFlags::IgnoreCase, u"Heir.Col Heir.col"},
      {u"Tab.Col", u"TAB.", u"X", ReplaceFlags::All, u"Tab.Col"},
      {u"aaa", u"a", u"aa", ReplaceFlags::All, u"aaaaaa"},  // replaced text is not scanned again
      {u"x\r\ny\rz", u"\r\n", u" ", ReplaceFlags::All, u"x y\rz"},
      {u"abc", u"", u"X", ReplaceFlags::All, u"abc"},
      {u"\u010Cesk\u00FD \u010Desk\u00FD", u"\u010CESK\u00DD", u"Slovensk\u00FD", ReplaceFlags::All | ReplaceFlags::IgnoreCase,
       u"Slovensk\u00FD Slovensk\u00FD"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringReplace(c.text, c.from, c.to, c.flags), c.expected) << ToUtf8(c.text);
}

TEST(String, AsciiCaseLeavesOtherLettersAlone) {
  // UpperCase and LowerCase change only ASCII letters, and SameText and CompareText fold case the
  // same way.
  EXPECT_EQ(UpperCase(u"abc-\u010D\u00E1"), u"ABC-\u010D\u00E1");
  EXPECT_EQ(LowerCase(u"ABC-\u010C\u00C1"), u"abc-\u010C\u00C1");
  EXPECT_TRUE(SameText(u"KTabQDDoklady", u"ktabqddoklady"));
  EXPECT_FALSE(SameText(u"\u010C", u"\u010D"));
  EXPECT_FALSE(SameText(u"ab", u"abc"));
  // After folding, 'c' is below 'd'.
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareText(u"b", u"A"), 0);
  // A prefix sorts before the longer text.
  EXPECT_LT(CompareText(u"ab", u"ABC"), 0);
}

TEST(String, AnsiCaseCoversTheAlphabetsOfTheUsers) {
  struct Case {
    const char16_t* lower;
    const char16_t* upper;
  };
  const std::vector<Case> cases = {
      {u"p\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy \u0148",
       u"P\u0158\u00CDLI\u0160 \u017DLU\u0164OU\u010CK\u00DD K\u016E\u0147 \u00DAP\u011AL \u010E\u00C1BELSK\u00C9 \u00D3DY \u0147"},  // Czech
      {u"\u013E\u0155\u013A\u00F4\u00E4", u"\u013D\u0154\u0139\u00D4\u00C4"},                         // Slovak
      {u"\u00E0\u00E9\u00EE\u00F5\u00FC\u00F8\u00E6\u00FF", u"\u00C0\u00C9\u00CE\u00D5\u00DC\u00D8\u00C6\u0178"},  // Latin-1
      {u"\u0105\u0107\u0119\u0142\u0144\u015B\u017A\u017C\u0151\u0171", u"\u0104\u0106\u0118\u0141\u0143\u015A\u0179\u017B\u0150\u0170"},
      {u"\u03B1\u03B2\u03B3\u03C9\u03AC\u03CC\u03CE", u"\u0391\u0392\u0393\u03A9\u0386\u038C\u038F"},  // Greek
      {u"\u0430\u0431\u044F\u0451\u0456\u0491", u"\u0410\u0411\u042F\u0401\u0406\u0490"},            // Cyrillic
      {u"abc xyz 123", u"ABC XYZ 123"},
  };
  // Each pair must convert both ways and compare equal, so the mappings undo each other for these
  // letters.
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiUpperCase(c.lower), c.upper) << ToUtf8(c.lower);
    EXPECT_EQ(AnsiLowerCase(c.upper), c.lower) << ToUtf8(c.upper);
    EXPECT_TRUE(AnsiSameText(c.lower, c.upper));
  }
  // One-way letters keep the length and meet their partners.
  EXPECT_EQ(AnsiUpperCase(u"\u03C2\u00B5\u00DF"), u"\u03A3\u039C\u00DF");
  // The upper-casing above maps final sigma to capital sigma and micro to capital mu, one code
  // unit each, and leaves sharp s alone, so the length stays the same; the two small sigmas then
  // compare equal.
  EXPECT_TRUE(AnsiSameText(u"\u03C3", u"\u03C2"));
  // The multiplication and division signs sit among the Latin-1 letters but have no case.
  EXPECT_EQ(AnsiUpperCase(u"\u00D7\u00F7"), u"\u00D7\u00F7");  // signs, not letters
}

TEST(String, AnsiComparisonOrdersByFoldedCodeUnits) {
  EXPECT_EQ(AnsiCompareText(u"\u010Cesko", u"\u010DESKO"), 0);
  EXPECT_LT(AnsiCompareText(u"abc", u"ABD"), 0);
  // '_' is below 'a' (0x5F against 0x61) but above 'A' (0x41), so this order holds only when
  // letters are compared in lower case.
  EXPECT_LT(AnsiCompareText(u"Tab_X", u"TabA"), 0);  // '_' sorts before letters
  EXPECT_LT(AnsiCompareText(u"ab", u"AB\u010C"), 0);
  // 'a' is 0x61 and 'B' is 0x42, so the ordinal comparison puts "a" after "B".
  EXPECT_GT(CompareStr(u"a", u"B"), 0);  // case-sensitive is ordinal
}

TEST(String, Quoting) {
  // Quote characters inside the text are doubled.
  EXPECT_EQ(QuotedStr(u"O'Neil"), u"'O''Neil'");
  EXPECT_EQ(QuotedStr(u""), u"''");
  EXPECT_EQ(QuotedStr(u"say \"hi\"", u'"'), u"\"say \"\"hi\"\"\"");
  // DequotedStr reads up to the closing quote, turns each doubled quote into one, and ignores what
  // follows.
  EXPECT_EQ(DequotedStr(u"'O''Neil' rest"), u"O'Neil");
  // Without a closing quote the rest of the text is taken; a text that does not start with the
  // quote comes back unchanged.
  EXPECT_EQ(DequotedStr(u"'open"), u"open");
  EXPECT_EQ(DequotedStr(u"plain"), u"plain");
}

}  // namespace
