// The scripted session is the host of every plug-in test: it must answer as scripted, log every
// call in order, fail exactly where told, and refuse what nobody scripted when asked to be strict.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/ScriptedSession.h"
#include "ostrel/ComError.h"
#include "ostrel/Ostrel.h"
#include "rtl/Variant.h"
#include "sysrt/WindowDriver.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads a whole result the way plug-in code does: first row to Eof, one column by name.
std::vector<String> ColumnTexts(const OxQuery& query, StringView column) {
  std::vector<String> texts;
  // Walks from the current position until Eof, reading one column by name, so the query must stand
  // on its first row when passed in.
  for (; !query.Eof(); query.Next()) texts.push_back(query.GetFieldByName(column).ToString());
  return texts;
}

// Returns the message of an EOleException thrown by the call, or "(no failure)". Other exception
// types are not caught here.
String FailureText(const std::function<void()>& call) {
  try {
    call();
  } catch (const EOleException& e) {
    return e.Message();
  }
  return u"(no failure)";
}

class ScriptedSessionTest : public ::testing::Test {
 protected:
  ScriptedSession session;
  // Declared after session, so the host is built after it and destroyed before it; the reference
  // count checked in the nested-session test relies on this.
  Ostrel host{&session};
};

TEST_F(ScriptedSessionTest, AnswersAQueryWithItsColumnsAndRows) {
  session.OnQuery(u"SELECT ID, Nazev FROM KTabQDRady ORDER BY ID")
      .Returns({u"ID", u"Nazev"}, {{1, u"Výdej"}, {2, u"Vratka"}, {3, Variant::Null()}});

  const OxQuery rows = host.OpenSql(u"SELECT ID, Nazev FROM KTabQDRady ORDER BY ID");

  EXPECT_EQ(rows.RecordCount(), 3);
  EXPECT_TRUE(rows.FindField(u"NAZEV"));  // column names ignore case, as the server's do
  EXPECT_FALSE(rows.FindField(u"Popis"));
  // A Null cell reads as an empty text.
  EXPECT_THAT(ColumnTexts(rows, u"nazev"), ElementsAre(u"Výdej", u"Vratka", u""));
  rows.First();
  EXPECT_EQ(rows.GetField(0).ToInt(), 1);
  // Reading a missing column by name throws EOleException with the column's name in the message.
  EXPECT_EQ(FailureText([&] { rows.GetFieldByName(u"Popis"); }), u"Field 'Popis' not found.");
}

TEST_F(ScriptedSessionTest, CursorMovesLikeTheHostsDataSets) {
  struct Case {
    int rows;
    bool bofAtStart, eofAtStart;
  };
  // Zero rows start with both Bof and Eof set; a non-empty result starts on row 1 with only Bof
  // set.
  for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{3, true, false}}) {
    QueryResult result{{u"N"}, {}};
    for (int i = 1; i <= c.rows; ++i) result.rows.push_back({i});
    // Scripted again on every pass; the latest matching script wins, so each pass reads its own
    // result.
    session.OnQuery(u"SELECT N").Returns(result);
    const OxQuery query = host.OpenSql(u"SELECT N");
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(query.Bof(), c.bofAtStart);
    EXPECT_EQ(query.Eof(), c.eofAtStart);
    for (int i = 0; i < c.rows; ++i) query.Next();
    EXPECT_TRUE(query.Eof());
    if (c.rows == 0) {
      EXPECT_TRUE(query.GetField(0).IsNull());  // an empty result reads Null
      continue;
    }
    EXPECT_EQ(query.GetField(0).ToInt(), c.rows);  // past the end it stays on the last row
    // With one row, Next sets Eof and stays on row 1; Prior then sets Bof and still stands on row
    // 1.
    for (int i = 0; i < c.rows; ++i) query.Prior();
    EXPECT_TRUE(query.Bof());
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.GetField(0).ToInt(), 1);
  }
}

TEST_F(ScriptedSessionTest, TheBrowsesCursorStandsOnTheCurrentRowAndMovingItMovesTheCurrentRow) {
  // With an ID column, the cursor starts on the row whose ID equals currentId, here the row with 8
  // and "B". Bof is not set there.
  session.browse.rows = {{u"ID", u"Nazev"}, {{Variant(7), u"A"}, {Variant(8), u"B"}, {Variant(9), u"C"}}};
  session.browse.currentId = Variant(8);
  const OxQuery cursor = host.GetBrowseData();
  EXPECT_EQ(cursor.GetField(1).ToString(), u"B");
  EXPECT_FALSE(cursor.Bof());
  cursor.Next();
  EXPECT_EQ(host.GetCurrentId().ToInt(), 9);
  cursor.Next();
  EXPECT_TRUE(cursor.Eof());
  // At Eof the current row stays on the last one, so the ID is still 9. From there two Prior calls
  // reach 8 and then 7.
  EXPECT_EQ(host.GetCurrentId().ToInt(), 9);
  cursor.Prior();
  cursor.Prior();
  EXPECT_EQ(host.GetCurrentId().ToInt(), 7);
  // Rows without an ID column are a plain result that moves nothing.
  session.browse.rows = {{u"Nazev"}, {{u"A"}, {u"B"}}};
  // This cursor starts on the first row and moves without touching the current ID, which stays at
  // 7.
  const OxQuery plain = host.GetBrowseData();
  plain.Next();
  EXPECT_EQ(host.GetCurrentId().ToInt(), 7);
  EXPECT_TRUE(plain.Bof() == false && plain.GetField(0).ToString() == u"B");
}

TEST_F(ScriptedSessionTest, ChoosesTheLatestScriptThatMatchesAndTakesItsAnswersInOrder) {
  // Three scripts match in different ways: by a fragment, by a regular expression, and by the
  // exact text.
  session.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"Verze"}, {{u"A"}});
  session.OnQueryMatching(R"(^SELECT COUNT\(\*\) FROM KTab\w+$)")
      .Returns({u"N"}, {{0}})
      .Fails(u"Deadlock victim.")
      .Returns({u"N"}, {{7}});
  // Added last, so for its exact text it takes precedence over the fragment script added earlier.
  session.OnQuery(u"SELECT Verze FROM TabPluginInfo WHERE Jmeno = N'Brenol'").Returns({u"Verze"}, {{u"B"}});

  EXPECT_EQ(host.OpenSql(u"SELECT Verze FROM TabPluginInfo WHERE Jmeno = N'Brenol'").GetField(0).ToString(), u"B");
  // This text differs from the exact script, so the fragment script answers.
  EXPECT_EQ(host.OpenSql(u"SELECT Verze FROM TabPluginInfo").GetField(0).ToString(), u"A");
  EXPECT_EQ(host.OpenSql(u"SELECT COUNT(*) FROM KTabQDDoklady").GetField(0).ToInt(), 0);
  EXPECT_EQ(FailureText([&] { host.OpenSql(u"SELECT COUNT(*) FROM KTabQDDoklady"); }), u"Deadlock victim.");
  EXPECT_EQ(host.OpenSql(u"SELECT COUNT(*) FROM KTabQDDoklady").GetField(0).ToInt(), 7);
  // Another table still matches the pattern; its answers are used up, so the last one, 7, repeats.
  EXPECT_EQ(host.OpenSql(u"SELECT COUNT(*) FROM KTabQDPohyby").GetField(0).ToInt(), 7);  // the last stays
}

TEST_F(ScriptedSessionTest, StatementsSucceedUnlessScriptedToFail) {
  // Only statements containing "DROP TABLE" fail; any other statement succeeds without a script.
  session.OnQueryContaining(u"DROP TABLE").Fails(u"Cannot drop the table 'KTabX', because it does not exist.");

  host.ExecSql(u"UPDATE KTabQDKonfigurace SET Verze = 2");
  EXPECT_EQ(FailureText([&] { host.ExecSql(u"DROP TABLE KTabX"); }),
            u"Cannot drop the table 'KTabX', because it does not exist.");

  // Failed statements are recorded among the executed batches as well.
  EXPECT_THAT(session.ExecutedBatches(), ElementsAre(u"UPDATE KTabQDKonfigurace SET Verze = 2", u"DROP TABLE KTabX"));
  EXPECT_THAT(session.Violations(), IsEmpty());
  // The log keeps how each call ended, so a host can show the server's message afterwards.
  const std::vector<HostCall> calls = session.CallsOf(u"ExecSql");
  EXPECT_EQ(calls[0].result, S_OK);
  EXPECT_EQ(calls[1].result, E_FAIL);
  EXPECT_EQ(calls[1].error, u"Cannot drop the table 'KTabX', because it does not exist.");
}

TEST_F(ScriptedSessionTest, APatternThatDoesNotCompileIsRefusedWhereItIsGiven) {
  // A pattern that cannot be compiled throws where it is registered, not when a query is later
  // matched against it.
  EXPECT_THROW(session.OnQueryMatching("(unclosed"), std::invalid_argument);
  EXPECT_THROW(session.OnQueryMatching("(?<=lookbehind)x"), std::invalid_argument);
}

TEST_F(ScriptedSessionTest, LenientSessionAnswersAnUnscriptedQueryWithNoRows) {
  // An unscripted query gets an empty result, so Eof is set at once and nothing is recorded as a
  // violation.
  EXPECT_TRUE(host.OpenSql(u"SELECT 1").Eof());
  EXPECT_THAT(session.Violations(), IsEmpty());
}

TEST_F(ScriptedSessionTest, StrictSessionRefusesUnscriptedQueriesAndRecordsThem) {
  // Strict mode covers queries only; statements stay lenient until StrictStatements is called.
  session.StrictQueries();
  session.OnQuery(u"SELECT 1").Returns({u"X"}, {{1}});

  EXPECT_EQ(host.OpenSql(u"SELECT 1").GetField(0).ToInt(), 1);
  // A refused query throws with its text and is also added to Violations, which keeps the refusals
  // in order.
  EXPECT_EQ(FailureText([&] { host.OpenSql(u"SELECT 2"); }), u"Unexpected query: SELECT 2");
  host.ExecSql(u"DELETE FROM KTabX");  // statements stay lenient unless asked
  session.StrictStatements();
  EXPECT_EQ(FailureText([&] { host.ExecSql(u"DELETE FROM KTabY"); }), u"Unexpected statement: DELETE FROM KTabY");

  EXPECT_THAT(session.Violations(),
              ElementsAre(u"Unexpected query: SELECT 2", u"Unexpected statement: DELETE FROM KTabY"));
}

TEST_F(ScriptedSessionTest, LogsEveryCallInOrderWithItsArguments) {
  // The browse values are served as set here; the marked IDs are joined with commas.
  session.browse.id = 100008;
  session.browse.currentId = 42;
  session.browse.markedIds = {42, 43};

  EXPECT_EQ(host.GetBrowseId(), 100008);
  EXPECT_EQ(host.GetCurrentId().ToInt(), 42);
  EXPECT_EQ(host.GetMarkedIds(), u"42,43");
  host.EditRecord(100008, u"ID=0");
  host.OpenSql(u"SELECT 1");
  host.SetCurrentWarehouse(u"002");
  EXPECT_EQ(host.GetCurrentWarehouse(), u"002");

  std::vector<String> log;
  for (const HostCall& call : session.Calls()) log.push_back(call.Text());
  // Each call is logged as its name followed by its arguments in parentheses, separated by ", ".
  // Getters are logged too, in call order.
  EXPECT_THAT(log, ElementsAre(u"GetBrowseId()", u"GetCurrentId()", u"GetMarkedIds()", u"EditRecord(100008, ID=0)",
                               u"OpenSql(SELECT 1)", u"SetCurrentWarehouse(002)", u"GetCurrentWarehouse()"));
  // Arguments are kept as texts, so the number 100008 is compared as u"100008".
  EXPECT_THAT(session.CallsOf(u"EditRecord"), ElementsAre(HostCall{u"EditRecord", {u"100008", u"ID=0"}}));
  EXPECT_THAT(session.OpenedQueries(), ElementsAre(u"SELECT 1"));
}

TEST_F(ScriptedSessionTest, ServesTheEnvironmentItIsGiven) {
  session.environment.hostVersion = 0x0000'0412'2024'1130;
  session.environment.sqlServerVersion = (16 << 24) | 1000;
  session.environment.hostTexts[12] = u"Sklad";
  session.environment.attributeCaptions[u"TabKmenZbozi.Nazev1"] = u"Název";

  EXPECT_EQ(host.GetHostVersion(), 0x0000'0412'2024'1130);
  EXPECT_EQ(host.GetSqlServerVersion(), (16 << 24) | 1000);
  EXPECT_EQ(host.GetHostText(12), u"Sklad");
  // A host text that was never set reads as empty.
  EXPECT_EQ(host.GetHostText(13), u"");
  EXPECT_EQ(host.GetAttributeCaption(u"TabKmenZbozi.Nazev1"), u"Název");
  // The SPID and the font name are answered without any setup.
  EXPECT_EQ(host.GetSpid(), 55);
  EXPECT_EQ(host.GetFontName(), u"Tahoma");
}

TEST_F(ScriptedSessionTest, TakesQueuedAnswersThenTheDefault) {
  // Yes/no answers and yes/no/cancel answers have separate queues. When a queue is empty, AskYesNo
  // answers No and AskYesNoCancel answers Cancel.
  session.QueueYesNo(true);
  session.QueueYesNoCancel(IDNO);
  session.QueuePick(17);
  session.QueuePickCancelled();
  session.QueuePick(u"001", u"Hlavní sklad");

  EXPECT_TRUE(host.AskYesNo(u"Smazat?"));
  EXPECT_FALSE(host.AskYesNo(u"Opravdu?"));  // default: No
  EXPECT_EQ(host.AskYesNoCancel(u"Uložit?"), IDNO);
  EXPECT_EQ(host.AskYesNoCancel(u"Uložit?"), IDCANCEL);  // default: Cancel

  Variant picked = 5;
  // The first pick returns true and writes 17. The cancelled pick returns false and leaves the
  // variant unchanged.
  EXPECT_TRUE(host.SelectFromBrowse(11, u"ID", picked, u"", u"Zboží"));
  EXPECT_EQ(picked.ToInt(), 17);
  EXPECT_FALSE(host.SelectFromBrowse(11, u"ID", picked, u"", u"Zboží"));
  EXPECT_EQ(picked.ToInt(), 17);  // a cancelled pick leaves the value as it was
  // The values the plug-in hands in (texts here) are replaced, not leaked.
  Variant code = u"00", name = u"Hlav";
  EXPECT_TRUE(host.SelectFromBrowseEx(3, u"Cislo", u"Nazev", code, name, u"", u"Sklady", 0, 0, true, 0));
  EXPECT_EQ(code.ToString(), u"001");
  EXPECT_EQ(name.ToString(), u"Hlavní sklad");
  EXPECT_THAT(session.Violations(), IsEmpty());
}

TEST_F(ScriptedSessionTest, RefusesAQuestionNobodyAnsweredWhenAnswersAreRequired) {
  // With answers required, a question with no queued answer throws "Unanswered" plus the question
  // and is recorded as a violation.
  session.RequireQueuedAnswers();
  session.QueueYesNo(true);

  EXPECT_TRUE(host.AskYesNo(u"Pokračovat?"));
  EXPECT_EQ(FailureText([&] { host.AskYesNo(u"Smazat vše?"); }), u"Unanswered AskYesNo: Smazat vše?");
  EXPECT_THAT(session.Violations(), ElementsAre(u"Unanswered AskYesNo: Smazat vše?"));
}

TEST_F(ScriptedSessionTest, FailsTheNthCallAsToldWithItsErrorText) {
  // FailNthCall counts every call, while FailNthCallOf counts only calls of the named method.
  session.FailNthCall(2, E_FAIL, u"Spojení se serverem bylo přerušeno.");
  session.FailNthCallOf(u"ExecSql", 2, E_UNEXPECTED, u"Timeout expired.");

  // The trace is: call 1 is ExecSql; call 2 is GetBrowseId, which fails; call 3 is GetBrowseId and
  // succeeds; call 4 is the second ExecSql, which fails; call 5 is ExecSql. That makes five logged
  // calls.
  host.ExecSql(u"SELECT 1");  // call 1
  try {
    host.GetBrowseId();  // call 2
    FAIL() << "the second call should fail";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), u"Spojení se serverem bylo přerušeno.");
    // The failure carries the HRESULT it was given as well as the text.
    EXPECT_EQ(e.ErrorCode(), E_FAIL);
  }
  EXPECT_EQ(host.GetBrowseId(), 0);                                                 // call 3 is served again
  EXPECT_EQ(FailureText([&] { host.ExecSql(u"SELECT 2"); }), u"Timeout expired.");  // second ExecSql
  host.ExecSql(u"SELECT 3");
  EXPECT_EQ(session.Calls().size(), 5u);  // failed calls are logged too
}

// A window operation can run another plug-in command in a nested session whose owner is this one,
// as the host does when a command opens a record editor of another browse.
TEST_F(ScriptedSessionTest, EditRecordCanRunANestedCommandWithThisSessionAsOwner) {
  session.browse.currentId = 42;
  ScriptedSession nested;
  // The nested session answers GetOwner with this session, so code running in it can read the
  // owner's current row.
  nested.SetOwner(&session);
  nested.browse.id = 100003;
  String seenByNested;
  // The handler runs inside EditRecord with that call's arguments and sets the nested session's
  // browse to the one being edited.
  session.onEditRecord = [&](int32_t browse, const String& condition) {
    nested.browse.id = browse;
    const Ostrel nestedHost(&nested);
    seenByNested = condition + u" of owner's row " + nestedHost.GetOwner().GetCurrentId().ToString();
  };

  host.EditRecord(100003, u"ID=0");

  EXPECT_EQ(seenByNested, u"ID=0 of owner's row 42");
  EXPECT_THAT(nested.CallsOf(u"GetOwner"), ::testing::SizeIs(1));
  // nestedHost dies when the handler returns and the owner reference from GetOwner is released
  // after its statement, so only the fixture's host keeps a reference.
  EXPECT_EQ(session.References(), 1u);  // only `host` still holds the session
  EXPECT_EQ(nested.References(), 0u);
}

TEST_F(ScriptedSessionTest, AWindowHandlerThatThrowsFailsTheHostCallWithItsMessage) {
  // An exception from the handler becomes the failure of the host call, with the same message.
  session.onOpenBrowse = [](int32_t, const String&) { throw Exception(u"Přehled je zamčen."); };
  session.onShowError = [](const String&) {};

  EXPECT_EQ(FailureText([&] { host.OpenBrowse(100008, u":ID"); }), u"Přehled je zamčen.");
  host.ShowError(u"Chyba 1");
  host.ShowInfo(u"Hotovo");
  // Shown messages are recorded whether or not a handler is set; the ShowError handler here does
  // nothing, and ShowInfo has no handler at all.
  EXPECT_THAT(session.ShownErrors(), ElementsAre(u"Chyba 1"));
  EXPECT_THAT(session.ShownInfos(), ElementsAre(u"Hotovo"));
}

}  // namespace
