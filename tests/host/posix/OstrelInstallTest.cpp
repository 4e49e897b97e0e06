// ostrel install against the built plug-in: the unattended installation on the embedded empty
// database writes the whole script, and an installed, up-to-date database gets no schema change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/OstrelProgram.h"
#include "plugin/PluginLibrary.h"

// The embedded empty database (host/OstrelPrazdnaDatabaze.cpp).
extern const char* const kOstrelPrazdnaDatabaze;

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kInstalled =
    std::filesystem::path(BRENOL_SOURCE_DIR) / "host" / "fixtures" / "installed.fix";

struct Instalace {
  int code;
  std::string out;
  std::string err;
  std::string script;
};

class OstrelInstall : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return registry_.file().parent_path(); }

  // Writes a fixture file beside the registry.
  std::string Fixture(const std::string& text, const std::string& name = "db.fix") const {
    std::ofstream(Folder() / name, std::ios::binary) << text;
    return (Folder() / name).string();
  }

  Instalace Install(std::vector<std::string> arguments) {
    const std::filesystem::path script = Folder() / "install.sql";
    arguments.insert(arguments.begin(), {"install", "--out", script.string()});
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunOstrelProgram(arguments, plugin_test::BinFolder(), in, out, err);
    std::ifstream file(script, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return {code, out.str(), err.str(), text.str()};
  }

  plugin_test::TemporaryRegistry registry_;
};

size_t Count(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return static_cast<size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST_F(OstrelInstall, OnTheEmptyDatabaseRegistersRunsEveryStepAndWritesTheWholeScript) {
  const Instalace i = Install({});
  ASSERT_EQ(i.code, kOstrelOk) << i.out << i.err;
  EXPECT_THAT(i.out, HasSubstr("registered "));  // the registry did not know the plug-in
  EXPECT_THAT(i.out, HasSubstr("  step: Změnové skripty\n  step: Kontrola externích atributů\n"));
  EXPECT_THAT(i.out, HasSubstr("  step: Kontrola uživatelských funkcí\n"
                               "  journal: PlugKorvex2Brenol - Instalace OK - 2.0.2025.0301 - UNICODE\n"));

  // UTF-8 behind its byte-order mark, which sqlcmd and Management Studio read as UTF-8 unasked: the
  // Czech texts the script registers (the journal's, the messages') reach the server whole.
  EXPECT_TRUE(i.script.starts_with("\xEF\xBB\xBF-- ostrel install: ")) << i.script.substr(0, 40);
  EXPECT_THAT(i.script, HasSubstr("NazevAtrVer=N'Množství zapůjčené',\n"));
  std::smatch davek;
  ASSERT_TRUE(std::regex_search(i.out, davek, std::regex("Script of (\\d+) batches written to ")));
  EXPECT_EQ(Count(i.script, "\nGO\n"), std::stoul(davek[1]));  // every batch ends with GO
  EXPECT_EQ(Count(i.script, "\n-- ==== Kontrola tabulek ====\n/\\* Kontrola tabulek \\*/\nGO\n"), 1u);
  EXPECT_EQ(Count(i.script, "CREATE TABLE dbo\\.KTab"), 5u);
  EXPECT_EQ(Count(i.script, "FOREIGN KEY"), Count(i.script, "ADD CONSTRAINT FK__"));
  EXPECT_GT(Count(i.script, "CREATE NONCLUSTERED INDEX"), 0u);
  EXPECT_EQ(Count(i.script, "create trigger ht_KTabQDPohyby"), 1u);
  EXPECT_EQ(Count(i.script, "\nCREATE PROCEDURE"), 3u);
  EXPECT_EQ(Count(i.script, "N'CREATE VIEW dbo\\.hvw_"), 11u);
  EXPECT_EQ(Count(i.script, "INSERT TabObecnaVazba\\("), 95u);
  EXPECT_EQ(Count(i.script, "INSERT TabUzivAtr"), 6u);
  // The version record: "installation under way" first, the plug-in's version with ZmenyOK 1 at the end.
  const size_t zacatek = i.script.find("SET @VerzePluginu = N'000000000000'");
  const size_t konec = i.script.find("SET @VerzePluginu = N'020020250301'");
  ASSERT_NE(zacatek, std::string::npos);
  ASSERT_NE(konec, std::string::npos);
  EXPECT_LT(zacatek, konec);
  EXPECT_THAT(i.script.substr(konec), HasSubstr("ZmenyOK=1"));
}

TEST_F(OstrelInstall, AnInstalledDatabaseGetsNoSchemaChange) {
  const Instalace i = Install({"--fixture", kInstalled.string()});
  ASSERT_EQ(i.code, kOstrelOk) << i.out << i.err;
  EXPECT_THAT(i.out, HasSubstr("journal: PlugKorvex2Brenol - Instalace OK - 2.0.2025.0301 - UNICODE"));
  for (const char* zmena : {"CREATE TABLE dbo.KTab", "ALTER TABLE", "CREATE PROCEDURE", "ALTER PROCEDURE",
                            "create trigger", "CREATE NONCLUSTERED INDEX", "sp_rename"})
    EXPECT_THAT(i.script, Not(HasSubstr(zmena)));
  EXPECT_THAT(i.script, HasSubstr("INSERT TabObecnyPrehled("));  // registration runs again
}

TEST_F(OstrelInstall, RefusesUnknownOptionsAndBadFixtures) {
  EXPECT_EQ(Install({"--browse", "5"}).code, kOstrelUsage);
  const std::filesystem::path bad = registry_.file().parent_path() / "bad.fix";
  std::ofstream(bad) << "nonsense\n";
  const Instalace i = Install({"--fixture", bad.string()});
  EXPECT_EQ(i.code, kOstrelUsage);
  EXPECT_THAT(i.err, HasSubstr("bad.fix:1"));
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Wherever a statement of the installation fails, ostrel says so: it shows the statement and the
// server's message as the plug-in's windows would, writes them into the script, and exits with a
// failure, because the database does not end with the version recorded and ZmenyOK = 1.
TEST_F(OstrelInstall, AFailedStatementIsShownAndTheInstallationReportedAsFailed) {
  struct Pripad {
    const char* statement;
    const char* zprava;
  };
  for (const Pripad& p : {Pripad{"CREATE TABLE dbo.KTabQDDoklady", "Cannot create table: disk full"},
                          Pripad{"create trigger ht_KTabQDPohyby", "Trigger nesting too deep"},
                          Pripad{"INSERT TabObecnyPrehled(", "Violation of PRIMARY KEY constraint"},
                          Pripad{"SET @VerzePluginu = N'020020250301'", "Transaction was deadlocked"},
                          Pripad{"EXEC dbo.hp_ZapisDoZurnalu", "The journal is full"}}) {
    SCOPED_TRACE(p.statement);
    const std::string fixture = Fixture(std::string(kOstrelPrazdnaDatabaze) + "\nstatement containing " +
                                        p.statement + "\n  fails " + p.zprava + "\nend\n");
    const Instalace i = Install({"--fixture", fixture});
    EXPECT_EQ(i.code, kOstrelFailed) << i.out << i.err;
    EXPECT_THAT(i.out, HasSubstr(std::string("  failed: ")));
    EXPECT_THAT(i.out, HasSubstr(p.statement));
    EXPECT_THAT(i.out, HasSubstr(std::string("  server: ") + p.zprava + "\n"));
    EXPECT_THAT(i.out, HasSubstr("\nInstallation failed"));
    EXPECT_THAT(i.out, Not(HasSubstr("Installation finished")));
    EXPECT_THAT(i.script, HasSubstr(std::string("-- the server refused this batch: ") + p.zprava + "\n"));
  }
}

TEST_F(OstrelInstall, TheSummarySaysWhatTheDatabaseRecords) {
  const Instalace i = Install({});
  ASSERT_EQ(i.code, kOstrelOk) << i.out << i.err;
  EXPECT_THAT(i.out, HasSubstr("\nInstallation finished: version 020020250301 recorded with ZmenyOK = 1.\n"));

  // A step that fails in the alteration window ends the run without an error of its own: the
  // database still records the version found at the start, with ZmenyOK = 0.
  const Instalace selhani = Install({"--fixture", Fixture(std::string(kOstrelPrazdnaDatabaze) +
                                                          "\nstatement containing CREATE TABLE dbo.KTabQDRady\n"
                                                          "  fails Cannot create table: disk full\nend\n")});
  EXPECT_EQ(selhani.code, kOstrelFailed);
  EXPECT_THAT(selhani.out, HasSubstr("  journal: PlugKorvex2Brenol - Instalace ERROR - 2.0.2025.0301 - UNICODE\n"));
  EXPECT_THAT(selhani.out,
              HasSubstr("\nInstallation failed: the last version recorded is 000000000000 with ZmenyOK = 0.\n"));

  const Instalace bezZaznamu = Install({"--fixture", Fixture(std::string(kOstrelPrazdnaDatabaze) +
                                                             "\nstatement containing UPDATE TabPluginInfo SET\n"
                                                             "  fails Permission denied on TabPluginInfo\nend\n")});
  EXPECT_EQ(bezZaznamu.code, kOstrelFailed);
  EXPECT_THAT(bezZaznamu.out, HasSubstr("\nInstallation failed: no version was recorded.\n"));
}

TEST_F(OstrelInstall, TheScriptFileIsCheckedBeforeTheRun) {
  const std::string fixture = Fixture(kOstrelPrazdnaDatabaze);
  const std::string before = Read(fixture);
  std::filesystem::create_directory(Folder() / "folder.sql");
  for (const auto& [out, reason] : std::vector<std::pair<std::string, std::string>>{
           {fixture, "is the fixture"},
           {(Folder() / "." / "db.fix").string(), "is the fixture"},
           {(Folder() / "missing" / "install.sql").string(), "No such file or directory"},
           {(Folder() / "folder.sql").string(), "is not a regular file"}}) {
    std::istringstream in;
    std::ostringstream vystup, chyby;
    const int code = RunOstrelProgram({"install", "--fixture", fixture, "--out", out}, plugin_test::BinFolder(), in,
                                      vystup, chyby);
    EXPECT_EQ(code, kOstrelUsage) << out;
    EXPECT_THAT(chyby.str(), HasSubstr(out));
    EXPECT_THAT(chyby.str(), HasSubstr(reason));
    EXPECT_THAT(vystup.str(), Not(HasSubstr("Installation of")));  // nothing ran
  }
  EXPECT_EQ(Read(fixture), before);
}

TEST_F(OstrelInstall, AScriptCutShortLeavesThePreviousOneWhole) {
  const Instalace prvni = Install({});
  ASSERT_EQ(prvni.code, kOstrelOk) << prvni.err;
  // In a child whose files may not grow past a few kilobytes, the new script is cut off mid-write.
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
    const Instalace druha = Install({});
    const bool reported = druha.err.find("install.sql") != std::string::npos &&
                          druha.err.find("File too large") != std::string::npos;
    _exit(druha.code == kOstrelFailed && reported ? 0 : 11);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(Folder() / "install.sql"), prvni.script);
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("install.sql."))) << "a temporary file was left";
}

}  // namespace
