// Fixture files of the ostrel program: what each directive does to the session, the value syntax,
// and that a broken file names its line and changes nothing.
#include <gtest/gtest.h>

#include "host/Fixture.h"
#include "host/QueryPattern.h"
#include "host/ScriptedSession.h"
#include "ostrel/Ostrel.h"
#include "support/Growth.h"

namespace {

// Applies the text to a fresh session and returns the EFixtureError message. If nothing throws, it
// records a failure and returns an empty String, so the caller's comparison fails as well.
String Chyba(std::string_view text) {
  ScriptedSession session;
  try {
    // The name given here prefixes every message, as in "f.fix:2: ...".
    ApplyFixture(text, "f.fix", session);
  } catch (const EFixtureError& error) {
    return error.Message();
  }
  ADD_FAILURE() << "no error for: " << text;
  return {};
}

TEST(Fixture, AnswersQueriesByTextInTheOrderGiven) {
  ScriptedSession host;
  // "then" starts a second answer to the same query, used on the next call. "\\r" in this C++
  // literal is the fixture's escape for a carriage return. Inside quotes a doubled quote is one
  // quote and "|" does not separate values. An unquoted NULL is a null field, and '' names a
  // column with an empty name.
  ApplyFixture(
      "# the plug-in's version record\n"
      "query containing FROM TabPluginInfo\n"
      "  columns VerzePluginu | ZmenyOK\n"
      "  row '020020250301' | 1\n"
      "then\n"
      "  fails Invalid object name 'TabPluginInfo'.\n"
      "end\n"
      "query exact SELECT A\\rFROM B\n"
      "  columns A | ''\n"
      "  row 'it''s | here' | NULL\n"
      "  row -5 | 2.5\n"
      "end\n",
      "f.fix", host);
  // The session keeps the host's address, so the host must outlive it.
  const Ostrel session(&host);

  OxQuery info = session.OpenSql(u"SELECT * FROM TabPluginInfo");
  EXPECT_EQ(info.GetFieldByName(u"VerzePluginu").ToString(), u"020020250301");
  // Field 1 is ZmenyOK, read by position rather than by name.
  EXPECT_EQ(info.GetField(1).ToInt(), 1);
  try {
    // The same text now gets the answer after "then", which throws an Exception carrying the text
    // after "fails".
    session.OpenSql(u"SELECT * FROM TabPluginInfo");
    ADD_FAILURE() << "the second answer fails";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), u"Invalid object name 'TabPluginInfo'.");
  }

  OxQuery rows = session.OpenSql(u"SELECT A\rFROM B");
  EXPECT_EQ(rows.RecordCount(), 2);
  EXPECT_EQ(rows.GetField(0).ToString(), u"it's | here");
  EXPECT_TRUE(rows.GetField(1).IsNull());
  // Moves to the second scripted row.
  rows.Next();
  EXPECT_EQ(rows.GetField(0).ToInt(), -5);
  EXPECT_EQ(rows.GetField(1).ToDouble(), 2.5);
}

TEST(Fixture, SetsTheEnvironmentTheBrowseAndTheUsersAnswers) {
  ScriptedSession host;
  // The hostText.N and attributeCaption keys carry their own key after the dot. markedIds takes a
  // comma list with optional blanks. "strict queries" makes an unscripted query throw.
  ApplyFixture(
      "set hostVersion = 0x0000030020200152\n"
      "set sqlServerVersion = 0x0A0009E3\n"
      "set fontName = Arial\n"
      "set hostText.5 = Sklad\n"
      "set attributeCaption.TabCisOrg.Nazev = Název\n"
      "set browse.systemName = hvw_QDDoklady\n"
      "set browse.markedIds = 3, 4,5\n"
      "set browse.currentId = 3\n"
      "strict queries\n"
      "answer yesno yes\n"
      "answer yesnocancel cancel\n"
      "answer pick 'A1' | 7\n",
      "f.fix", host);
  EXPECT_EQ(host.environment.hostVersion, 0x0000030020200152);
  EXPECT_EQ(host.environment.sqlServerVersion, 0x0A0009E3);
  EXPECT_EQ(host.environment.fontName, u"Arial");
  EXPECT_EQ(host.environment.hostTexts.at(5), u"Sklad");
  EXPECT_EQ(host.environment.attributeCaptions.at(u"TabCisOrg.Nazev"), u"Název");
  EXPECT_EQ(host.browse.systemName, u"hvw_QDDoklady");
  EXPECT_EQ(host.browse.markedIds, (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(host.browse.currentId.ToInt(), 3);

  const Ostrel session(&host);
  EXPECT_TRUE(session.AskYesNo(u"?"));
  // The answer "cancel" comes back as 2.
  EXPECT_EQ(session.AskYesNoCancel(u"?"), 2);
  Variant value;
  // The picked value is the first value of the "answer pick" line, 'A1'.
  EXPECT_TRUE(session.SelectFromBrowse(1, u"ID", value, u"", u""));
  EXPECT_EQ(value.ToString(), u"A1");
  EXPECT_THROW(session.OpenSql(u"SELECT 1"), Exception);  // strict: nobody scripted it
}

TEST(Fixture, ABrokenLineIsNamedAndNothingIsApplied) {
  const std::vector<std::pair<std::string_view, std::string_view>> pripady = {
      {"set fontName = Arial\nset nonsense = 1\n", "f.fix:2: set nonsense = 1: unknown key 'nonsense'"},
      {"set fontHeight = big\n", "f.fix:1: set fontHeight = big: not an integer"},
      {"query exact SELECT 1\n  columns A\n  row 1 | 2\nend\n", "f.fix:3: the row has 2 values for 1 columns"},
      {"query exact SELECT 1\n  row abc\nend\n", "f.fix:2: not a value: 'abc' (text goes in single quotes)"},
      {"query exact SELECT 1\n  columns A\n", "f.fix:1: the script is not closed with 'end'"},
      {"query sometimes SELECT 1\nend\n", "f.fix:1: expected exact, containing or matching"},
      {"answer maybe\n", "f.fix:1: unknown answer 'maybe'"},
      {"drop table\n", "f.fix:1: unknown directive 'drop'"},
  };
  // ToUtf8 turns the message into bytes so it can be compared with the UTF-8 literals.
  for (const auto& [text, chyba] : pripady) EXPECT_EQ(ToUtf8(Chyba(text)), chyba);

  // The first line is valid but the second is not. fontName still has its default, Tahoma, so the
  // whole file is checked before any of it is applied.
  ScriptedSession host;
  EXPECT_THROW(ApplyFixture("set fontName = Arial\nset fontHeight = x\n", "f.fix", host), EFixtureError);
  EXPECT_EQ(host.environment.fontName, u"Tahoma");
}

// Everything a fixture says is checked when the file is read: the line is named, and the message
// shows control characters as escapes rather than sending them to the terminal.
TEST(Fixture, EveryMistakeIsFoundWhenTheFileIsRead) {
  // An empty expected message marks text that must be accepted. 9223372036854775808 is one past
  // the largest int64_t. spid rejects 70000 yet accepts 32767 further down. 4294967296 is 2^32,
  // one past the largest 32-bit value. An unclosed block is reported at the line that opened it.
  const std::vector<std::pair<std::string_view, std::string_view>> pripady = {
      {"query matching (\nend\n", "f.fix:1: the pattern does not compile: missing ): ("},
      {"query exact SELECT 1\n  columns A\n  row 1\n  columns A | B\nend\n",
       "f.fix:4: columns come before the rows of an answer"},
      {"query exact SELECT 1\n  columns A\n  row 1\n  fails no\nend\n",
       "f.fix:4: an answer either fails or has columns and rows"},
      {"query exact SELECT 1\n  fails no\n  row 1\nend\n", "f.fix:3: an answer either fails or has columns and rows"},
      {"query exact SELECT 1\n  columns A\n  row inf\nend\n", "f.fix:3: not a value: 'inf' (text goes in single quotes)"},
      {"query exact SELECT 1\n  columns A\n  row -nan\nend\n", "f.fix:3: not a value: '-nan' (text goes in single quotes)"},
      {"query exact SELECT 1\n  columns A\n  row 1e400\nend\n", "f.fix:3: the number 1e400 is out of range"},
      {"query exact SELECT 1\n  columns A\n  row 9223372036854775808\nend\n",
       "f.fix:3: the number 9223372036854775808 is out of range"},
      {"set fontHeight = 0x100000000\n", "f.fix:1: set fontHeight = 0x100000000: 0x100000000 is out of range"},
      {"set browse.id = 0x100000367\n", "f.fix:1: set browse.id = 0x100000367: 0x100000367 is out of range"},
      {"set spid = 70000\n", "f.fix:1: set spid = 70000: 70000 is out of range"},
      {"set browse.markedIds = 1, 4294967296\n",
       "f.fix:1: set browse.markedIds = 1, 4294967296: 4294967296 is out of range"},
      {"set hostText.4294967296 = x\n", "f.fix:1: set hostText.4294967296 = x: hostText.N needs a number"},
      {"set periodId = 1.5\n", "f.fix:1: set periodId = 1.5: not an integer"},
      {"set periodId = 0x\n", "f.fix:1: set periodId = 0x: not an integer"},
      {"set periodId = +1\n", "f.fix:1: set periodId = +1: not an integer"},
      {"drop\x1b[2J table\n", "f.fix:1: unknown directive 'drop\\x1B[2J'"},
      {"set fontName\x07 = x\n", "f.fix:1: set fontName\\x07 = x: unknown key 'fontName\\x07'"},
      {"query exact SELECT 1\n  columns A\n  row 'x\x9b'\nend\n", ""},  // C1 control: a valid value
      {"when openbrowse 100105 run 52\n  answer pick 50\n", "f.fix:1: the when block is not closed with 'end'"},
      {"when openform 100105 run 52\nend\n",
       "f.fix:1: when takes openbrowse or editrecord, then BROWSE run COMMAND"},
      {"when editrecord 100105 run\nend\n", "f.fix:1: expected when editrecord BROWSE run COMMAND (integers)"},
      {"when editrecord x run 5\nend\n", "f.fix:1: expected when editrecord BROWSE run COMMAND (integers)"},
      {"set fontName = x\nend\n", "f.fix:2: 'end' closes nothing here"},
      {"when openbrowse 1 run 2\n  bogus\nend\n", "f.fix:2: unknown directive 'bogus'"},
  };
  // Accepted cases go through a session of their own and are not passed to Chyba, which would
  // report a failure for them.
  for (const auto& [text, chyba] : pripady) {
    if (chyba.empty()) {
      ScriptedSession session;
      EXPECT_NO_THROW(ApplyFixture(text, "f.fix", session)) << text;
      continue;
    }
    EXPECT_EQ(ToUtf8(Chyba(text)), chyba);
  }
}

// A "when" block is a command of its own: its session takes the file's description of the database
// and the host, not the file's browse context or answers, and its own directives on top.
TEST(Fixture, AWhenBlockDescribesANestedCommandAndItsOwnSession) {
  // ParseFixture builds the tree of blocks without touching any session. The inner "when
  // editrecord" becomes a child of the first when block, not of the file.
  const FixtureBlock soubor = ParseFixture(
      "set warehouse = 002\n"
      "set browse.systemName = hvw_QDDokladyVydej\n"
      "strict queries\n"
      "answer pick 1\n"
      "query exact SELECT 1\n  columns A\n  row 1\nend\n"
      "when openbrowse 100105 run 52\n"
      "  set browse.systemName = hvw_QDPohybyVydej\n"
      "  answer pick 50\n"
      "  query exact SELECT 1\n    columns A\n    row 2\n  end\n"
      "  when editrecord 100105 run 53\n"
      "  end\n"
      "end\n"
      "when editrecord 100103 run 54\n"
      "end\n",
      "f.fix");
  // The file has two top-level when blocks; the third one belongs to the first.
  ASSERT_EQ(soubor.nested.size(), 2u);
  const NestedCommand& radky = soubor.nested[0];
  EXPECT_EQ(radky.operation, "OpenBrowse");
  EXPECT_EQ(radky.browse, 100105);
  EXPECT_EQ(radky.command, 52);
  ASSERT_EQ(radky.block.nested.size(), 1u);
  EXPECT_EQ(radky.block.nested[0].command, 53);
  EXPECT_EQ(soubor.nested[1].operation, "EditRecord");

  ScriptedSession vnoreny;
  // With true, the file's description of the database and host is applied, but not its browse
  // context or answers. The file's "answer pick 1" is therefore not queued, which the second pick
  // below shows.
  ApplyFixtureBlock(soubor, vnoreny, true);
  // The block is applied second, so its browse.systemName and its script for SELECT 1 take the
  // place of the file's.
  ApplyFixtureBlock(radky.block, vnoreny);
  EXPECT_EQ(vnoreny.environment.warehouse, u"002");
  EXPECT_EQ(vnoreny.browse.systemName, u"hvw_QDPohybyVydej");
  vnoreny.RequireQueuedAnswers();
  const Ostrel session(&vnoreny);
  EXPECT_EQ(session.OpenSql(u"SELECT 1").GetField(0).ToInt(), 2) << "the block's script takes precedence";
  Variant vybrano;
  EXPECT_TRUE(session.SelectFromBrowse(8, u"ID", vybrano, u"", u""));
  EXPECT_EQ(vybrano.ToInt(), 50);
  // Only the block's single pick was queued, so the second pick has no answer and throws.
  EXPECT_THROW(session.SelectFromBrowse(8, u"ID", vybrano, u"", u""), Exception) << "the file's answer stays the file's";
  EXPECT_THROW(session.OpenSql(u"SELECT 2"), Exception) << "strict, as the file says";
}

TEST(Fixture, IntegersAreDecimalOrHexadecimalAndFitTheirField) {
  ScriptedSession host;
  // -0x10 is a negative hexadecimal number, -16. 0x367 is 871. 32767 is the largest spid accepted,
  // since 70000 is refused. A minus sign lets -9223372036854775808 reach INT64_MIN, whereas the
  // positive 9223372036854775808 is out of range.
  ApplyFixture(
      "set fontHeight = -0x10\n"
      "set periodId = 010\n"
      "set spid = 32767\n"
      "set browse.id = 0x367\n"
      "set browse.currentId = 2147483647\n"
      "set hostVersion = 0x7FFFFFFFFFFFFFFF\n"
      "query exact SELECT 1\n  columns A | B\n  row 0x10 | -9223372036854775808\nend\n",
      "f.fix", host);
  EXPECT_EQ(host.environment.fontHeight, -16);
  EXPECT_EQ(host.environment.periodId, 10);  // leading zeros are decimal, never octal
  EXPECT_EQ(host.environment.spid, 32767);
  EXPECT_EQ(host.browse.id, 871);
  EXPECT_EQ(host.browse.currentId.ToInt(), 2147483647);
  EXPECT_EQ(host.environment.hostVersion, INT64_MAX);
  const Ostrel session(&host);
  const OxQuery row = session.OpenSql(u"SELECT 1");
  EXPECT_EQ(row.GetField(0).ToInt(), 16);
  EXPECT_EQ(row.GetField(1).ToInt64(), INT64_MIN);
}

TEST(Fixture, BlanksAtTheEndsOfATextAreWrittenAsBackslashS) {
  ScriptedSession host;
  // "\s" stands for a blank at either end of a text. "\\\\s" in this C++ literal is the fixture
  // text "\\s", an escaped backslash followed by s, which reads as "a\sb".
  ApplyFixture(
      "statement exact \\sBEGIN TRAN\\s\\s\n  fails Blanks: \\s\nend\n"
      "query containing \\sFROM\\s\n  columns A\n  row 1\nend\n"
      "query exact a\\\\sb\n  columns A\n  row 2\nend\n",
      "f.fix", host);
  const Ostrel session(&host);
  try {
    session.ExecSql(u" BEGIN TRAN  ");
    ADD_FAILURE() << "the statement with its blanks fails";
  } catch (const Exception& error) {
    // The message "Blanks: \s" ends in one blank from "\s", after the blank that follows the
    // colon.
    EXPECT_EQ(error.Message(), u"Blanks:  ");
  }
  // Without its surrounding blanks the text matches no exact script, and queries are not strict,
  // so nothing throws.
  EXPECT_NO_THROW(session.ExecSql(u"BEGIN TRAN"));
  // " FROM " with its blanks is found inside "SELECT A FROM B".
  EXPECT_EQ(session.OpenSql(u"SELECT A FROM B").GetField(0).ToInt(), 1);
  // Here FROM follows a carriage return, not a blank, so nothing matches and the result is empty.
  EXPECT_TRUE(session.OpenSql(u"SELECT A\rFROM B").Eof());
  EXPECT_EQ(session.OpenSql(u"a\\sb").GetField(0).ToInt(), 2);  // "\\" is still one backslash
}

TEST(Fixture, AByteOrderMarkAtTheStartIsAccepted) {
  ScriptedSession host;
  // The three bytes at the very start are a UTF-8 byte-order mark and are skipped.
  ApplyFixture("\xEF\xBB\xBFset fontName = Arial\n", "f.fix", host);
  EXPECT_EQ(host.environment.fontName, u"Arial");
  // Past the start, the mark stays part of the first word, and the message explains this.
  EXPECT_EQ(ToUtf8(Chyba("set fontName = Arial\n\xEF\xBB\xBFset fontHeight = 1\n")),
            "f.fix:2: unknown directive '\xEF\xBB\xBFset' (a byte-order mark belongs only at the start of the file)");
}

// Patterns that backtracking matchers take exponential time on: these take time in proportion to
// the text.
TEST(Fixture, PatternsMatchInLinearTime) {
  ScriptedSession host;
  // Both statement patterns fail with "found" when QQQ is present. The query pattern is anchored
  // at both ends by ^ and $.
  ApplyFixture(
      "statement matching ([\\s\\S])*QQQ\n  fails found\nend\n"
      "statement matching ((((([\\s\\S])))))*QQQ\n  fails found\nend\n"
      "query matching ^SELECT COUNT\\(\\*\\) FROM KTab\\w+$\n  columns N\n  row 3\nend\n",
      "f.fix", host);
  const Ostrel session(&host);
  // 1 << 20 is 1,048,576 copies of 'x'.
  const String dlouhy(1 << 20, u'x');
  // There is no QQQ, so no match, and the non-strict session returns normally.
  EXPECT_NO_THROW(session.ExecSql(dlouhy));
  EXPECT_THROW(session.ExecSql(dlouhy + u"QQQ"), Exception);
  EXPECT_EQ(session.OpenSql(u"SELECT COUNT(*) FROM KTabQDDoklady").GetField(0).ToInt(), 3);
  // The extra WHERE clause keeps $ from matching, so the result is empty.
  EXPECT_TRUE(session.OpenSql(u"SELECT COUNT(*) FROM KTabQDDoklady WHERE 1=1").Eof());
  // 64 Ki characters, then 1 Mi: milliseconds; a backtracking matcher would not finish.
  EXPECT_LT(GrowthFactor([&](size_t length) { EXPECT_NO_THROW(session.ExecSql(String(length, u'x'))); }, 64 << 10),
            kLinearBound);
}

// "when" blocks nest at most kFixtureNestingLimit deep: a deeper block is refused at its line,
// however deep the file goes, without recursing any further.
TEST(Fixture, WhenBlocksNestAtMost32Deep) {
  // Builds the given number of nested "when" lines, each run number its depth, followed by as many
  // "end" lines.
  const auto vnorene = [](int hloubka) {
    std::string text;
    for (int i = 0; i < hloubka; ++i) text += "when openbrowse 1 run " + std::to_string(i) + "\n";
    for (int i = 0; i < hloubka; ++i) text += "end\n";
    return text;
  };
  // A file exactly at the limit is accepted.
  const FixtureBlock nejhlubsi = ParseFixture(vnorene(kFixtureNestingLimit), "f.fix");
  const FixtureBlock* block = &nejhlubsi;
  for (int i = 0; i < kFixtureNestingLimit; ++i) {
    ASSERT_EQ(block->nested.size(), 1u) << i;
    EXPECT_EQ(block->nested[0].command, i);
    block = &block->nested[0].block;
  }
  // The innermost block has no children of its own.
  EXPECT_TRUE(block->nested.empty());
  // Both depths fail at the same line: the first "when" beyond the limit, not the end of the file.
  for (const int hloubka : {kFixtureNestingLimit + 1, 10000})
    EXPECT_EQ(ToUtf8(Chyba(vnorene(hloubka))), "f.fix:33: when blocks nest at most 32 deep") << hloubka;
}

// A fixture's patterns take bounded memory: each is at most kPatternTextLimit bytes of text and
// kPatternMemory bytes compiled and matching, and a file holds at most kFixturePatternLimit of them
// (nested blocks' included), so its patterns take at most kFixturePatternMemory bytes together.
TEST(Fixture, PatternsTakeBoundedMemory) {
  // Writes the given number of two-line "statement matching" blocks, each with the same pattern.
  const auto vzory = [](int pocet, const std::string& vzor) {
    std::string text;
    for (int i = 0; i < pocet; ++i) text += "statement matching " + vzor + "\nend\n";
    return text;
  };
  ScriptedSession host;
  // Exactly the limit is accepted, even with a pattern that repeats a class 1000 times.
  EXPECT_NO_THROW(ApplyFixture(vzory(kFixturePatternLimit, "[^x]{1000}N"), "f.fix", host));
  EXPECT_EQ(ToUtf8(Chyba(vzory(kFixturePatternLimit + 1, "x"))), "f.fix:129: a fixture holds at most 64 patterns");
  EXPECT_EQ(ToUtf8(Chyba("when openbrowse 1 run 2\n" + vzory(kFixturePatternLimit, "x") + "end\n"
                         "statement matching y\nend\n")),
            "f.fix:131: a fixture holds at most 64 patterns");
  EXPECT_EQ(ToUtf8(Chyba(vzory(1, std::string(kPatternTextLimit + 1, 'a')))),
            "f.fix:1: the pattern does not compile: it is longer than 4096 bytes");
  // The pattern text is short, but its compiled form is over the memory limit.
  EXPECT_EQ(ToUtf8(Chyba(vzory(1, "\\pL{1000}"))), "f.fix:1: the pattern does not compile: it takes more than 1 MiB compiled");
}

}  // namespace
