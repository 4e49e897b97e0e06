// ostrel install against the built plug-in: the unattended installation on the embedded empty
// database writes the whole script, and an installed, up-to-date database gets no schema change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/OstrelProgram.h"
#include "plugin/PluginLibrary.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Fixture describing a database where the plug-in is already installed and up to date.
const std::filesystem::path kInstalled =
    std::filesystem::path(BRENOL_SOURCE_DIR) / "host" / "fixtures" / "installed.fix";

// Exit code, printed output and errors, and the text of the written script file.
struct Instalace {
  int code;
  std::string out;
  std::string err;
  std::string script;
};

class OstrelInstall : public ::testing::Test {
 protected:
  Instalace Install(std::vector<std::string> arguments) {
    const std::filesystem::path script = registry_.file().parent_path() / "install.sql";
    arguments.insert(arguments.begin(), {"install", "--out", script.string()});
    // The input is empty, so the run reads no answers.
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

// Counts the non-overlapping matches of an ECMAScript pattern, which is why callers escape "." and
// "*".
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

  std::smatch davek;
  ASSERT_TRUE(std::regex_search(i.out, davek, std::regex("Script of (\\d+) batches written to ")));
  // The printed batch count must equal the number of GO lines in the script.
  EXPECT_EQ(Count(i.script, "\nGO\n"), std::stoul(davek[1]));  // every batch ends with GO
  EXPECT_EQ(Count(i.script, "\n-- ==== Kontrola tabulek ====\n/\\* Kontrola tabulek \\*/\nGO\n"), 1u);
  EXPECT_EQ(Count(i.script, "CREATE TABLE dbo\\.KTab"), 5u);
  // Equal counts tie each FOREIGN KEY to an "ADD CONSTRAINT FK__" clause.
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
  // The "under way" version has to be set before the final one.
  EXPECT_LT(zacatek, konec);
  EXPECT_THAT(i.script.substr(konec), HasSubstr("ZmenyOK=1"));
}

TEST_F(OstrelInstall, AnInstalledDatabaseGetsNoSchemaChange) {
  // The fixture makes the database look installed and up to date, so only the non-schema steps
  // should write anything.
  const Instalace i = Install({"--fixture", kInstalled.string()});
  ASSERT_EQ(i.code, kOstrelOk) << i.out << i.err;
  EXPECT_THAT(i.out, HasSubstr("journal: PlugKorvex2Brenol - Instalace OK - 2.0.2025.0301 - UNICODE"));
  for (const char* zmena : {"CREATE TABLE dbo.KTab", "ALTER TABLE", "CREATE PROCEDURE", "ALTER PROCEDURE",
                            "create trigger", "CREATE NONCLUSTERED INDEX", "sp_rename"})
    EXPECT_THAT(i.script, Not(HasSubstr(zmena)));
  // The registration insert is still written on an up-to-date database.
  EXPECT_THAT(i.script, HasSubstr("INSERT TabObecnyPrehled("));  // registration runs again
}

TEST_F(OstrelInstall, RefusesUnknownOptionsAndBadFixtures) {
  // --browse is not an install option, so the run stops with the usage code.
  EXPECT_EQ(Install({"--browse", "5"}).code, kOstrelUsage);
  const std::filesystem::path bad = registry_.file().parent_path() / "bad.fix";
  std::ofstream(bad) << "nonsense\n";
  const Instalace i = Install({"--fixture", bad.string()});
  EXPECT_EQ(i.code, kOstrelUsage);
  // The error names the fixture file and the failing line.
  EXPECT_THAT(i.err, HasSubstr("bad.fix:1"));
}

}  // namespace
