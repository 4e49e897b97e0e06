// The T-SQL check: it accepts the batches the plug-in sends, rejects what SQL Server 2008 does not
// know and what is broken, finds where a broken batch breaks, and says how to get it running when
// it cannot run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/TsqlAssert.h"
#include "tools/tsql-check/TsqlCheck.h"

namespace {

// One batch the check must accept. The name labels the test instance, so it must be unique and
// made only of letters, digits and underscores.
struct ValidBatch {
  const char* name;
  String sql;
};

// Lets gtest print a parameter as its name instead of dumping the struct's bytes.
void PrintTo(const ValidBatch& batch, std::ostream* out) { *out << batch.name; }

// The version write with the plug-in's own values filled in.
const String kVersionWrite =
    u"DECLARE @VerzePluginu NVARCHAR(12), @NazevSys NVARCHAR(100)\rSET @VerzePluginu = N'020020250301'\r"
    u"SET @NazevSys = N'Korvex2Brenol'\rIF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=@NazevSys)\r"
    u"UPDATE TabPluginInfo SET\rVerzePluginu=@VerzePluginu,\r"
    u"NazevObjektu=N'PlugKorvex2Brenol.PlugKorvex2BrenolRun',\rNazevVerejny=N'Výdejna nářadí',\rZmenyOK=1\r"
    u"WHERE NazevSys=@NazevSys\rELSE\r"
    u"INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
    u"VALUES(@VerzePluginu,@NazevSys,N'PlugKorvex2Brenol.PlugKorvex2BrenolRun',N'Výdejna nářadí',1)\r"
    u"IF COLUMNPROPERTY(OBJECT_ID(N'dbo.TabPluginInfo',N'U'),N'DatumInstalace',N'AllowsNull')IS NOT NULL\r"
    u"BEGIN\rDECLARE @Skript NVARCHAR(500)\r"
    u"SET @Skript = N'UPDATE TabPluginInfo SET DatumInstalace = GETDATE() WHERE NazevSys=' + ''''+@NazevSys+'''' \r"
    u"EXEC(@Skript)\rEND";

// The guarded delete of a locked table with a before-delete script, ID filled in.
const String kGuardedDelete =
    u"DECLARE @ID INT\rSET @ID = 42\r"
    u"IF EXISTS(SELECT*FROM KTabQDDoklady WHERE ID=@ID AND BlokovaniEditoru IS NOT NULL)\rBEGIN\r"
    u"RAISERROR(N'Záznam je blokován jiným uživatelem - nelze smazat!', 16, 1)\rRETURN\rEND\r"
    u"\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r"
    u"IF EXISTS(SELECT*FROM KTabQDPohyby WHERE IDDokladu=@ID) SET @Mazat = 0\r"
    u"\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = 1\rBEGIN\rDELETE KTabQDDoklady WHERE ID=@ID\r"
    u"IF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT <> 0 COMMIT\rRETURN\rCHYBAROLLBACK:\r"
    u"IF @@TRANCOUNT <> 0 ROLLBACK";

// Each entry becomes one AcceptsBatch test named after its first field. The entries cover CR, LF
// and CR LF line ends, literals with doubled quotes inside EXEC, and characters beyond the Basic
// Multilingual Plane, which take two UTF-16 units each.
const ValidBatch kValidBatches[] = {
    {"VersionWrite", kVersionWrite},
    {"GuardedDelete", kGuardedDelete},
    {"PlainDelete", u"DECLARE @ID INT\rSET @ID = 7\r\rDELETE KTabQDRady WHERE ID=@ID"},
    {"WritingTransaction",
     u"BEGIN TRANSACTION\r\n"
     u"UPDATE KTabQDDoklady SET Realizovano=1, Zmenil=SUSER_SNAME(), DatZmeny=GETDATE() WHERE ID=7\r\n"
     u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r\n"
     u"INSERT KTabQDPohyby(IDDokladu, IDZbozi, Mnozstvi) VALUES(7, 1203, 2.5)\r\n"
     u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r\n"
     u"COMMIT\r\nRETURN\r\nCHYBAROLLBACK:\r\nROLLBACK"},
    {"CreateProcedure",
     u"CREATE PROCEDURE dbo.KQD_Realizuj @IDDokladu INT, @Chyba NVARCHAR(255) OUTPUT\nAS\nSET NOCOUNT ON\n"
     u"IF NOT EXISTS(SELECT * FROM KTabQDDoklady WHERE ID=@IDDokladu)\nBEGIN\n"
     u"  RAISERROR('5050012', 16, 1)\n  RETURN 1\nEND\n"
     u"UPDATE KTabQDDoklady SET Realizovano=1 WHERE ID=@IDDokladu\nRETURN 0"},
    // T-SQL keywords are case-insensitive.
    {"LowerCaseKeywords", u"select ID from dbo.KTabQDRady where Nazev like N'Řada%' order by Rada"},
    {"EnableConstraintWithCheck",
     u"ALTER TABLE dbo.KTabQDRady WITH CHECK CHECK CONSTRAINT CK__KTabQDRady__rada__minDelka"},
    {"DecimalDefault",
     u"ALTER TABLE dbo.KTabQDPohyby ADD CONSTRAINT DF__KTabQDPohyby__Mnozstvi DEFAULT 1.0 FOR Mnozstvi"},
    {"SignedDefault",
     u"ALTER TABLE dbo.KTabQDPohyby ADD CONSTRAINT DF__KTabQDPohyby__Mnozstvi DEFAULT (-1.5) FOR Mnozstvi"},
    // SQL Server 2008 already initialises a declared variable.
    {"DeclareWithValue", u"DECLARE @Pocet INT = 0\rSELECT @Pocet = COUNT(*) FROM KTabQDRady"},
    // A name in double quotes is a quoted identifier, as every client library connects.
    {"QuotedIdentifier", u"SELECT \"Nazev\" FROM dbo.\"KTabQDRady\""},
    // GO inside a string or comment is text, not a separator.
    {"GoInStringAndComment", u"SELECT N'\rGO\r' AS Text\r/*\rGO\r*/"},
    {"ViewCreatedByExec",
     u"IF OBJECT_ID(N'dbo.hvw_QDRady', N'V') IS NULL\r"
     u"EXEC(N'CREATE VIEW dbo.hvw_QDRady AS SELECT *, CASE WHEN Rada = N''V'' THEN 1 ELSE 0 END AS Vydej '\r"
     u"+ N'FROM dbo.KTabQDRady')"},
    // Dynamic SQL built from a variable is known only when it runs.
    {"ExecOfAVariable", u"DECLARE @Skript NVARCHAR(500)\rSET @Skript = N'SELECT'\rEXEC(@Skript + N' FROM')"},
    {"CharactersOutsideTheBmp", u"SELECT N'N\U0001D11E\U0001F527' AS Nastroj FROM KTabQDRady WHERE ID = 1"},
};

class AcceptsBatch : public ::testing::TestWithParam<ValidBatch> {};

// IsValidTsql sends the batch to the checker. A failure means the checker rejected text the
// plug-in sends.
TEST_P(AcceptsBatch, ThatThePluginSends) { EXPECT_TRUE(IsValidTsql(GetParam().sql)); }

// Names each instance after ValidBatch::name, for example
// TsqlCheck/AcceptsBatch.ThatThePluginSends/SignedDefault.
INSTANTIATE_TEST_SUITE_P(TsqlCheck, AcceptsBatch, ::testing::ValuesIn(kValidBatches),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch the check must reject, with the line and column of the first error it must report. Both
// count from 1, and columns count UTF-16 code units.
struct BrokenBatch {
  const char* what;
  String sql;
  int line;
  int column;
};

TEST(TsqlCheck, ReportsWhereABrokenBatchBreaks) {
  // Features newer than SQL Server 2008 are reported where the parser stops: CREATE at 1, IF after
  // DROP TABLE at 12, OFFSET at 39. The two EXEC literals joined read SELECT 'a' FROM WHERE, and
  // WHERE is reported at column 32 of the outer text, past the doubled quotes. The nested EXEC
  // reports FROM at column 23, through two levels of doubling. GO is rejected inside a batch in
  // any case and with a count.
  const BrokenBatch cases[] = {
      {"condition cut short, lines ended by CR", u"SELECT ID, Nazev\rFROM dbo.KTabQDRady\rWHERE Rada = N'V' AND\rORDER BY Nazev",
       4, 1},
      {"condition cut short, lines ended by LF", u"SELECT ID, Nazev\nFROM dbo.KTabQDRady\nWHERE Rada = N'V' AND\nORDER BY Nazev",
       4, 1},
      {"condition cut short, lines ended by CR LF",
       u"SELECT ID, Nazev\r\nFROM dbo.KTabQDRady\r\nWHERE Rada = N'V' AND\r\nORDER BY Nazev", 4, 1},
      {"value list not closed", u"INSERT KTabQDRady(Rada, Nazev)\rVALUES(N'Výdej', N'Řada'", 2, 25},
      {"stray parenthesis", u"SELECT * FROM KTabQDRady WHERE ID = 1 )", 1, 39},
      {"columns after a character outside the BMP count UTF-16 units",
       u"SELECT N'\U0001F527', Nazev FROM KTabQDRady )", 1, 37},
      {"UPDATE without its table", u"ALTER TABLE dbo.KTabQDRady WITH CHECK CHECK CONSTRAINT CK__X\rUPDATE SET Rada=N'X'", 2,
       1},
      {"WITH CHECK without the second CHECK", u"ALTER TABLE dbo.KTabQDRady WITH CHECK CONSTRAINT CK__X", 1, 39},
      {"BEGIN without its END", u"IF @@ERROR = 0\rBEGIN\r  UPDATE KTabQDRady SET Rada = N'A'\r  COMMIT", 4, 3},
      {"string not closed", u"UPDATE KTabQDRady\rSET Nazev = N'Řada\rWHERE ID = 1", 2, 13},
      {"CREATE OR ALTER, which came with SQL Server 2016", u"CREATE OR ALTER PROCEDURE dbo.KQD_X\rAS\rRETURN 0", 1, 1},
      {"DROP TABLE IF EXISTS, which came with SQL Server 2016", u"DROP TABLE IF EXISTS dbo.KTabQDRady", 1, 12},
      {"OFFSET paging, which came with SQL Server 2012", u"SELECT ID FROM KTabQDRady ORDER BY ID OFFSET 10 ROWS", 1,
       39},
      {"a procedure after another statement", u"SET NOCOUNT ON\rCREATE PROCEDURE dbo.KQD_X AS RETURN 0", 2, 1},
      {"dynamic SQL written out in literals is checked at its place in the batch",
       u"EXEC(N'SELECT ''a'' FROM' + N' WHERE')", 1, 32},
      {"dynamic SQL of sp_executesql", u"SET NOCOUNT ON\rEXEC sp_executesql N'UPDATE SET Rada = @Rada', N'@Rada NVARCHAR(10)'",
       2, 22},
      {"dynamic SQL inside dynamic SQL", u"EXEC(N'EXEC(N''SELECT FROM'')')", 1, 23},
      {"GO inside a batch", u"DELETE KTabQDRady WHERE ID = 1\rGO\rSELECT 1", 2, 1},
      {"GO with a count inside a batch", u"DELETE KTabQDRady WHERE ID = 1\r  go 2\rSELECT 1", 2, 3},
  };
  // ASSERT_FALSE ends the whole test at the first case that unexpectedly parses, so the cases
  // after it are not run. SCOPED_TRACE names the failing case.
  for (const auto& broken : cases) {
    SCOPED_TRACE(broken.what);
    const auto errors = TsqlChecker::Instance().Check(broken.sql);
    ASSERT_FALSE(errors.empty());
    // Only the first error's position is compared, and its message must not be empty.
    EXPECT_EQ(errors.front().line, broken.line);
    EXPECT_EQ(errors.front().column, broken.column);
    EXPECT_FALSE(errors.front().message.empty());
  }
}

TEST(TsqlCheck, FailureShowsTheBatchWithACaretUnderTheError) {
  const auto result = IsValidTsql(u"BEGIN TRANSACTION\rDELETE FROM\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT");

  ASSERT_FALSE(result);
  const std::string message = result.message();
  // The batch's lines end in CR, yet the message must list them on separate lines, numbered
  // right-aligned in four columns before " | ".
  EXPECT_NE(message.find("   1 | BEGIN TRANSACTION\n   2 | DELETE FROM\n   3 | IF @@ERROR<>0"), std::string::npos)
      << message;
  // The caret line has a blank number field and a caret under the column, followed by the parser's
  // own message.
  EXPECT_NE(message.find("     | ^ line 3, column 1: Incorrect syntax near 'IF'."), std::string::npos) << message;
}

TEST(TsqlCheck, SaysWhatIsMissing) {
  // A missing runtime and a missing checker program must each raise TsqlCheckUnavailable. A
  // successful start is a failure, and any other exception ends the test as an error.
  const std::pair<std::string, std::string> setups[] = {
      {"/nonexistent/dotnet", TSQLCHECK_PROGRAM},
      {TSQLCHECK_DOTNET, "/nonexistent/tsql-check.dll"},
  };
  // hints[i] is read for setups[i], so the two arrays must stay the same length and in the same
  // order.
  const char* const hints[] = {"the tests need the .NET SDK", "cmake --build"};
  for (std::size_t i = 0; i < std::size(setups); ++i) {
    SCOPED_TRACE(setups[i].first + " " + setups[i].second);
    try {
      TsqlChecker checker(setups[i].first, setups[i].second);
      ADD_FAILURE() << "the checker started";
    } catch (const TsqlCheckUnavailable& error) {
      EXPECT_NE(std::string(error.what()).find(hints[i]), std::string::npos) << error.what();
    }
  }
}

// status stays -1 when the command cannot be started or does not exit normally.
struct CommandResult {
  std::string output;
  int status = -1;
};

// Runs a shell command and collects its standard output and exit status.
CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  // Only standard output is read; standard error goes to the test's own stderr unless the command
  // redirects it.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[512];
  while (const auto n = std::fread(chunk, 1, sizeof chunk, pipe)) result.output.append(chunk, n);
  const int raw = ::pclose(pipe);
  // pclose returns a wait status. WEXITSTATUS gives the exit code only for a normal exit; a
  // process ended by a signal leaves -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// Runs the checker program as a command line tool. Its file arguments are batches numbered from 1
// in argument order. Output is empty when all of them parse. Exit status 0 means all batches
// parse, 1 means one fails, and 2 means the arguments or a file could not be used.
TEST(TsqlCheck, CommandLineNamesBatchFileLineAndColumn) {
  const auto folder = std::filesystem::temp_directory_path() / "tsql-check-command-line";
  std::filesystem::create_directories(folder);
  const auto good = (folder / "good.sql").string();
  const auto broken = (folder / "broken.sql").string();
  std::ofstream(good) << "SELECT 1";
  std::ofstream(broken) << "UPDATE KTabQDRady\r\nSET Rada = N'V'\r\nWHERE";
  const std::string check = std::string(TSQLCHECK_DOTNET) + " " + TSQLCHECK_PROGRAM + " ";

  const auto allGood = RunCommand(check + good);
  EXPECT_EQ(allGood.output, "");
  EXPECT_EQ(allGood.status, 0);

  const auto oneBroken = RunCommand(check + good + " " + broken);
  EXPECT_EQ(oneBroken.status, 1);
  // rfind with position 0 can match only at the start, so this checks that the output begins with
  // the expected text.
  EXPECT_EQ(oneBroken.output.rfind("batch 2 (" + broken + "): line 3, column 1: Incorrect syntax near 'WHERE'.", 0), 0u) << oneBroken.output;

  // A whole script, as the installation writes it: batches end at GO lines (any case, with a
  // count), lines are the file's.
  const auto script = (folder / "script.sql").string();
  std::ofstream(script) << "SELECT 1\r\nGO\r\nSELECT 2\r\nUPDATE\r\ngo 2\r\nSELECT 3\r\nGO\r\n";
  const auto scriptRun = RunCommand(check + "--go " + script);
  EXPECT_EQ(scriptRun.status, 1);
  EXPECT_EQ(scriptRun.output.rfind("batch 2 (" + script + "): line 4, column 1: ", 0), 0u) << scriptRun.output;
  EXPECT_EQ(scriptRun.output.find("batch 3"), std::string::npos) << scriptRun.output;

  // --go without a file, and a file that does not exist, must both give status 2. Standard error
  // is discarded because only the status is checked.
  EXPECT_EQ(RunCommand(check + "--go 2>/dev/null").status, 2);
  EXPECT_EQ(RunCommand(check + (folder / "missing.sql").string() + " 2>/dev/null").status, 2);
  std::filesystem::remove_all(folder);
}

}  // namespace
