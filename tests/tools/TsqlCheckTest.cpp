// The T-SQL grammar check: it accepts the batches the plug-in sends, finds where a broken batch
// breaks, lets the known grammar gaps through without hiding real errors, and says how to get
// it running when it cannot run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/TsqlAssert.h"
#include "tools/tsql-check/TsqlCheck.h"

namespace {

// One batch the check must accept. The name labels the test instance and its printed parameter, so
// it must be unique and made only of letters, digits and underscores, as gtest requires of
// parameter names.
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

// Each entry becomes one AcceptsBatch test named after its first field. The batches end their
// lines with CR alone, LF alone and CR LF, so all three line ends the check accepts are covered.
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
    // T-SQL keywords are case-insensitive; the grammar's lexer alone knows only upper case.
    {"LowerCaseKeywords", u"select ID from dbo.KTabQDRady where Nazev like N'Řada%' order by Rada"},
    // A known grammar gap: valid T-SQL that the grammar alone rejects.
    {"KnownGapEnableConstraint",
     u"ALTER TABLE dbo.KTabQDRady WITH CHECK CHECK CONSTRAINT CK__KTabQDRady__rada__minDelka"},
    {"KnownGapDecimalDefault",
     u"ALTER TABLE dbo.KTabQDPohyby ADD CONSTRAINT DF__KTabQDPohyby__Mnozstvi DEFAULT 1.0 FOR Mnozstvi"},
    {"KnownGapSignedDefault",
     u"ALTER TABLE dbo.KTabQDPohyby ADD CONSTRAINT DF__KTabQDPohyby__Mnozstvi DEFAULT (-1.5) FOR Mnozstvi"},
};

class AcceptsBatch : public ::testing::TestWithParam<ValidBatch> {};

// IsValidTsql sends the batch to the checker. A failure means a syntax error was found in text the
// plug-in sends, or one of the known gaps is no longer let through.
TEST_P(AcceptsBatch, ThatThePluginSends) { EXPECT_TRUE(IsValidTsql(GetParam().sql)); }

// Names each instance after ValidBatch::name, for example
// TsqlCheck/AcceptsBatch.ThatThePluginSends/VersionWrite.
INSTANTIATE_TEST_SUITE_P(TsqlCheck, AcceptsBatch, ::testing::ValuesIn(kValidBatches),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch the check must reject, with the line and column of the first error it must report. Both
// count from 1, and columns count UTF-16 code units of the String.
struct BrokenBatch {
  const char* what;
  String sql;
  int line;
  int column;
};

// Positions are worked out by hand. In "stray parenthesis" the tokens through 1 end at column 38,
// so ')' is column 39. In "value list not closed" the second line is 24 units long, so the error
// sits at column 25, one past the end of the text. The three "condition cut short" cases expect
// the same place, so CR LF must count as one line break, not two.
TEST(TsqlCheck, ReportsWhereABrokenBatchBreaks) {
  // A WITH CHECK followed directly by CONSTRAINT is reported at CONSTRAINT, column 39, so only the
  // full WITH CHECK CHECK form passes. The gap cases followed by a broken UPDATE require positions
  // on the next line to refer to the batch as written: column 8 is SET.
  const BrokenBatch cases[] = {
      {"condition cut short, lines ended by CR", u"SELECT ID, Nazev\rFROM dbo.KTabQDRady\rWHERE Rada = N'V' AND\rORDER BY Nazev",
       4, 1},
      {"condition cut short, lines ended by LF", u"SELECT ID, Nazev\nFROM dbo.KTabQDRady\nWHERE Rada = N'V' AND\nORDER BY Nazev",
       4, 1},
      {"condition cut short, lines ended by CR LF",
       u"SELECT ID, Nazev\r\nFROM dbo.KTabQDRady\r\nWHERE Rada = N'V' AND\r\nORDER BY Nazev", 4, 1},
      {"value list not closed", u"INSERT KTabQDRady(Rada, Nazev)\rVALUES(N'Výdej', N'Řada'", 2, 25},
      {"stray parenthesis", u"SELECT * FROM KTabQDRady WHERE ID = 1 )", 1, 39},
      {"UPDATE without its table after a known gap: the gap keeps the positions",
       u"ALTER TABLE dbo.KTabQDRady WITH CHECK CHECK CONSTRAINT CK__KTabQDRady__rada__minDelka\rUPDATE SET Rada=N'X'",
       2, 8},
      {"half of the known gap is still an error", u"ALTER TABLE dbo.KTabQDRady WITH CHECK CONSTRAINT CK__X", 1, 39},
      {"a rewritten decimal default keeps the positions after it",
       u"ALTER TABLE dbo.X ADD CONSTRAINT DF__X__A DEFAULT 12.50 FOR A\rUPDATE SET A=1", 2, 8},
  };
  // SCOPED_TRACE tags any failure with the case's description. ASSERT_FALSE ends the whole test at
  // the first case that unexpectedly parses, so the cases after it are not run.
  for (const auto& broken : cases) {
    SCOPED_TRACE(broken.what);
    const auto errors = TsqlChecker::Instance().Check(broken.sql);
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, so later errors may differ without failing the test.
    EXPECT_EQ(errors.front().line, broken.line);
    EXPECT_EQ(errors.front().column, broken.column);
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
  // The caret line has a blank number field, and the caret stands under the error's column.
  EXPECT_NE(message.find("     | ^ line 3, column 1: "), std::string::npos) << message;
}

TEST(TsqlCheck, SaysHowToInstallWhatIsMissing) {
  const auto emptyFolder = std::filesystem::temp_directory_path() / "tsql-check-without-packages";
  std::filesystem::create_directories(emptyFolder);
  // Two ways the checker cannot start: a runtime path that does not exist, and the real runtime
  // given a script path inside an empty folder. Each must raise TsqlCheckUnavailable whose message
  // points to the setup script. A successful start is a failure, and any other exception ends the
  // test as an error.
  const std::pair<std::string, std::string> setups[] = {
      {"/nonexistent/node", TSQLCHECK_SCRIPT},
      {TSQLCHECK_NODE, (emptyFolder / "tsql-check.js").string()},
  };
  for (const auto& [node, script] : setups) {
    SCOPED_TRACE(node + " " + script);
    try {
      TsqlChecker checker(node, script);
      ADD_FAILURE() << "the checker started";
    } catch (const TsqlCheckUnavailable& error) {
      EXPECT_NE(std::string(error.what()).find("run scripts/setup-deps.sh"), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove_all(emptyFolder);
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

// Runs the checker script as a command line program. Its file arguments are batches numbered from
// 1 in argument order. Output is empty when all of them parse; otherwise it starts with "batch N
// (path): line L, column C: ". Exit status 0 means all batches parse, and 1 means one fails.
TEST(TsqlCheck, CommandLineNamesBatchFileLineAndColumn) {
  const auto folder = std::filesystem::temp_directory_path() / "tsql-check-command-line";
  std::filesystem::create_directories(folder);
  const auto good = (folder / "good.sql").string();
  const auto broken = (folder / "broken.sql").string();
  std::ofstream(good) << "SELECT 1";
  std::ofstream(broken) << "UPDATE KTabQDRady\r\nSET Rada = N'V'\r\nWHERE";
  const std::string check = std::string(TSQLCHECK_NODE) + " " + TSQLCHECK_SCRIPT + " ";

  const auto allGood = RunCommand(check + good);
  EXPECT_EQ(allGood.output, "");
  EXPECT_EQ(allGood.status, 0);

  const auto oneBroken = RunCommand(check + good + " " + broken);
  EXPECT_EQ(oneBroken.status, 1);
  // rfind with position 0 can match only at the start, so this checks that the output begins with
  // the expected text.
  EXPECT_EQ(oneBroken.output.rfind("batch 2 (" + broken + "): line 3, column 6: ", 0), 0u) << oneBroken.output;

  // A whole script, as the installation writes it: batches separated by GO lines, each batch
  // counting its own lines.
  const auto script = (folder / "script.sql").string();
  std::ofstream(script) << "SELECT 1\r\nGO\r\nSELECT 2\r\nUPDATE\r\ngo\r\nSELECT 3\r\n";
  const auto scriptRun = RunCommand(check + "--go " + script);
  EXPECT_EQ(scriptRun.status, 1);
  EXPECT_EQ(scriptRun.output.rfind("batch 2 (" + script + "): line 3, column 1: ", 0), 0u) << scriptRun.output;
  std::filesystem::remove_all(folder);
}

}  // namespace
