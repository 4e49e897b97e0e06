// Fixture files of the ostrel program: what each directive does to the session, the value syntax,
// and that a broken file names its line and changes nothing.
#include <gtest/gtest.h>

#include "host/Fixture.h"
#include "host/ScriptedSession.h"
#include "ostrel/Ostrel.h"

namespace {

String Chyba(std::string_view text) {
  ScriptedSession session;
  try {
    ApplyFixture(text, "f.fix", session);
  } catch (const EFixtureError& error) {
    return error.Message();
  }
  ADD_FAILURE() << "no error for: " << text;
  return {};
}

TEST(Fixture, AnswersQueriesByTextInTheOrderGiven) {
  ScriptedSession host;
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
  const Ostrel session(&host);

  OxQuery info = session.OpenSql(u"SELECT * FROM TabPluginInfo");
  EXPECT_EQ(info.GetFieldByName(u"VerzePluginu").ToString(), u"020020250301");
  EXPECT_EQ(info.GetField(1).ToInt(), 1);
  try {
    session.OpenSql(u"SELECT * FROM TabPluginInfo");
    ADD_FAILURE() << "the second answer fails";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), u"Invalid object name 'TabPluginInfo'.");
  }

  OxQuery rows = session.OpenSql(u"SELECT A\rFROM B");
  EXPECT_EQ(rows.RecordCount(), 2);
  EXPECT_EQ(rows.GetField(0).ToString(), u"it's | here");
  EXPECT_TRUE(rows.GetField(1).IsNull());
  rows.Next();
  EXPECT_EQ(rows.GetField(0).ToInt(), -5);
  EXPECT_EQ(rows.GetField(1).ToDouble(), 2.5);
}

TEST(Fixture, SetsTheEnvironmentTheBrowseAndTheUsersAnswers) {
  ScriptedSession host;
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
  EXPECT_EQ(session.AskYesNoCancel(u"?"), 2);
  Variant value;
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
  for (const auto& [text, chyba] : pripady) EXPECT_EQ(ToUtf8(Chyba(text)), chyba);

  ScriptedSession host;
  EXPECT_THROW(ApplyFixture("set fontName = Arial\nset fontHeight = x\n", "f.fix", host), EFixtureError);
  EXPECT_EQ(host.environment.fontName, u"Tahoma");
}

}  // namespace
