// The ostrel program's commands against the built plug-in: registration in a registry of the
// test's own, a run by ProgID on a session served from a fixture, and what it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/OstrelProgram.h"
#include "plugin/PluginLibrary.h"
#include "sysrt/sysrt.h"

namespace {

// The exit code and both captured streams of one ostrel invocation, so a test can check the code
// and search either text.
struct Vystup {
  int code;
  std::string out;
  std::string err;
};

// Runs the ostrel program inside this process, loading plug-ins from the build's binary folder,
// and returns what it printed instead of letting it reach the test's own streams.
Vystup Ostrel(const std::vector<std::string>& arguments) {
  std::istringstream in;  // nobody types: windows close as an unattended host closes them
  std::ostringstream out, err;
  const int code = RunOstrelProgram(arguments, plugin_test::BinFolder(), in, out, err);
  return {code, out.str(), err.str()};
}

// registry_ is constructed before SetUp runs, so every test starts with the plug-in registered
// into the registry that belongs to this test.
class OstrelProgram : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp stops the test before its body, so a broken registration is reported
  // once and not again as failed runs.
  void SetUp() override { ASSERT_EQ(Ostrel({"register"}).code, kOstrelOk); }

  // Writes a fixture file beside the registry.
  std::string Fixture(const std::string& text) {
    // Every call writes the same db.fix and replaces the earlier one; the fixture errors checked
    // later name this file, as in "db.fix:33".
    const std::filesystem::path file = registry_.file().parent_path() / "db.fix";
    std::ofstream(file) << text;
    return file.string();
  }

  plugin_test::TemporaryRegistry registry_;
};

// Browse 871 with command -7 needs no fixture: the plug-in asks the host for the browse id, then
// answers with an information window whose text is printed inside ShowInfo(...).
TEST_F(OstrelProgram, RunsTheUninstallationCommandOfTheAdministrationBrowse) {
  const Vystup vystup =
      Ostrel({"run", "--progid", "PlugKorvex2Brenol.PlugKorvex2BrenolRun", "--browse", "871", "--command", "-7"});
  EXPECT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
  EXPECT_NE(vystup.out.find("  GetBrowseId()\n"), std::string::npos) << vystup.out;
  EXPECT_NE(vystup.out.find("  ShowInfo(Tento plugin nepodporuje automatickou odinstalaci.)\n"), std::string::npos)
      << vystup.out;
  EXPECT_NE(vystup.out.find("Run succeeded."), std::string::npos);
}

TEST_F(OstrelProgram, AFailedRunPrintsTheHresultAndItsText) {
  // The scripted row records version 020020250302, one above the plug-in's own 020020250301, so
  // the plug-in refuses the run with HRESULT 0x80004005; the two carriage returns in its message
  // are printed escaped, as \r\r.
  const std::string fixture = Fixture(
      "query containing FROM TabPluginInfo\n"
      "  columns VerzePluginu | ZmenyOK\n"
      "  row '020020250302' | 1\n"
      "end\n");
  const Vystup vystup = Ostrel({"run", "--browse", "5", "--command", "5", "--fixture", fixture});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.out.find("Run failed: HRESULT 0x80004005\n"
                            "Brenol (PlugKorvex2Brenol)\\r\\rVerze pluginu je nižší než verze v databázi!"),
            std::string::npos)
      << vystup.out;
}

TEST_F(OstrelProgram, AnUpToDateInstallationDispatchesTheHostsCommand) {
  // The fixture answers each query the plug-in makes before it dispatches. The recorded version
  // equals the plug-in's. The GUID of record 5 names the procedure looked up, with its dashes
  // removed, so 0a1b2c3d-4e5f-... becomes epx_PlugKorvex2Brenol_0a1b2c3d4e5f40718293a4b5c6d7e8f9.
  // Row 0 says OBJECT_ID found nothing.
  const std::string fixture = Fixture(
      "set hostVersion = 0x0000030020200152\n"
      "set sqlServerVersion = 0x0D001388\n"
      "query containing FROM TabPluginInfo\n"
      "  columns VerzePluginu | ZmenyOK\n"
      "  row '020020250301' | 1\n"
      "end\n"
      "query exact SELECT Legislativa FROM TabHGlob\n"
      "  columns Legislativa\n"
      "  row 1\n"
      "end\n"
      "query exact SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\\rFROM TabExtKom WHERE ID=5\n"
      "  columns ''\n"
      "  row '0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9'\n"
      "end\n"
      "query containing IF OBJECT_ID(N'dbo.epx_PlugKorvex2Brenol_\n"
      "  columns ''\n"
      "  row 0\n"
      "end\n");
  const Vystup vystup = Ostrel({"run", "--browse", "5", "--command", "5", "--fixture", fixture});
  EXPECT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
  // A single search string fixes the order: first the existence check's OpenSql, then GetBrowseId,
  // then the final line, with nothing in between.
  EXPECT_NE(vystup.out.find("  OpenSql(IF OBJECT_ID(N'dbo.epx_PlugKorvex2Brenol_0a1b2c3d4e5f40718293a4b5c6d7e8f9', "
                            "N'P') IS NULL SELECT 0 ELSE SELECT 1)\n  GetBrowseId()\nRun succeeded."),
            std::string::npos)
      << vystup.out;
}

TEST_F(OstrelProgram, SessionOptionsOverrideTheFixture) {
  // The fixture sets one server version and --set gives another. The test expects the option's
  // value to replace the fixture's, and the run then fails with a message naming MS SQL Server.
  const std::string fixture = Fixture("set sqlServerVersion = 0x09000000\n");
  const Vystup vystup = Ostrel({"run", "--browse", "1", "--command", "0", "--fixture", fixture, "--set",
                                "sqlServerVersion=0x08000000"});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.out.find("MS SQL Server"), std::string::npos) << vystup.out;
}

TEST_F(OstrelProgram, AStrictSessionRefusesAndReportsQueriesNobodyScripted) {
  // With --strict and no fixture, no query is scripted. The plug-in's first query, which reads
  // TabUziv, therefore fails the run and is printed as unexpected.
  const Vystup vystup = Ostrel({"run", "--browse", "1", "--command", "0", "--strict"});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.out.find("  unexpected: Unexpected query: SELECT Jazyk, Jazyk2 FROM TabUziv"), std::string::npos)
      << vystup.out;
}

TEST_F(OstrelProgram, WithoutRegistrationTheProgIDIsNotFound) {
  // This undoes SetUp's registration. The run below omits --progid, and the error must still name
  // the ProgID it looked for.
  ASSERT_EQ(Ostrel({"unregister"}).code, kOstrelOk);
  const Vystup vystup = Ostrel({"run", "--browse", "871", "--command", "-7"});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.err.find("PlugKorvex2Brenol.PlugKorvex2BrenolRun"), std::string::npos) << vystup.err;
}

TEST_F(OstrelProgram, AWrongCommandLineIsAUsageError) {
  // Each line is wrong in exactly one way: no --browse, a browse that is not a number, an unknown
  // option, an unknown --set key, a fixture that does not exist, and register given two libraries.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"run", "--command", "-7"},
           {"run", "--browse", "x", "--command", "-7"},
           {"run", "--browse", "871", "--command", "-7", "--colour", "red"},
           {"run", "--browse", "871", "--command", "-7", "--set", "nonsense=1"},
           {"run", "--browse", "871", "--command", "-7", "--fixture", "/nonexistent/db.fix"},
           {"register", "a.so", "b.so"}}) {
    const Vystup vystup = Ostrel(arguments);
    EXPECT_EQ(vystup.code, kOstrelUsage) << arguments.back();
    EXPECT_FALSE(vystup.err.empty());
  }
}

TEST_F(OstrelProgram, RegisteringALibraryThatIsNoneFails) {
  // The file written here is a text fixture, not a shared library. Loading it fails, and that is a
  // failure of the command, not a usage error.
  const Vystup vystup = Ostrel({"register", Fixture("not a library")});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.err.find("cannot load"), std::string::npos);
}

TEST_F(OstrelProgram, NumbersAreDecimalOrHexadecimalAndFitTheirField) {
  // Leading zeros are decimal, never octal; 0x is hexadecimal.
  for (const auto& [browse, shown] : std::vector<std::pair<std::string, std::string>>{
           {"010", "on browse 10,"}, {"08", "on browse 8,"}, {"0x367", "on browse 871,"}, {"-5", "on browse -5,"}}) {
    // Command -2 is enough here, because the check is only the browse number echoed as "on browse
    // N,". For example, 0x367 = 3·256 + 6·16 + 7 = 871, and "08", which octal parsing would
    // reject, is eight.
    const Vystup vystup = Ostrel({"run", "--browse", browse, "--command", "-2"});
    EXPECT_NE(vystup.out.find(shown), std::string::npos) << browse << "\n" << vystup.out << vystup.err;
  }
  // Each value is refused whole, never cut down. 4294967296 is 2^32, one past the 32-bit range.
  // 0x100000367 is 2^32 + 871, which truncation would turn into a valid 871. 2147483648 is 2^31,
  // past the signed maximum for --session-id. A leading blank, a plus sign and 1e3 are not
  // accepted number forms.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"run", "--browse", "4294967296", "--command", "-7"},
           {"run", "--browse", "0x100000367", "--command", "-7"},
           {"run", "--browse", " 871", "--command", "-7"},
           {"run", "--browse", "+871", "--command", "-7"},
           {"run", "--browse", "871", "--command", "-7", "--current-id", "0x100000000"},
           {"run", "--browse", "871", "--command", "-7", "--session-id", "2147483648"},
           {"run", "--browse", "871", "--command", "-7", "--marked-ids", "1,4294967296"},
           {"run", "--browse", "871", "--command", "-7", "--set", "browse.id=0x100000367"},
           {"run", "--browse", "871", "--command", "-7", "--set", "fontHeight=1e3"}}) {
    const Vystup vystup = Ostrel(arguments);
    EXPECT_EQ(vystup.code, kOstrelUsage) << arguments[2] << " " << arguments.back() << "\n" << vystup.out;
    // The message must name the bad value: for lines ending in "-7" that is the browse value at
    // index 2, and for the others it is the last argument.
    EXPECT_NE(vystup.err.find(arguments.back() == "-7" ? arguments[2] : arguments.back()), std::string::npos)
        << vystup.err;
    EXPECT_EQ(vystup.out.find("Run of"), std::string::npos);  // nothing ran
  }
}

TEST_F(OstrelProgram, TheFixtureMustBeARegularFileOfSensibleSize) {
  const std::filesystem::path folder = registry_.file().parent_path();
  const std::filesystem::path velky = folder / "big.fix";
  std::ofstream(velky) << "# comments\n";
  // The file is extended to 17 MiB (17 << 20 bytes), past the size limit, without writing its
  // content. /dev/zero and the folder both exist but are not regular files.
  std::filesystem::resize_file(velky, 17 << 20);
  for (const auto& [fixture, reason] : std::vector<std::pair<std::string, std::string>>{
           {"/dev/zero", "is not a regular file"},
           {folder.string(), "is not a regular file"},
           {(folder / "missing.fix").string(), "No such file or directory"},
           {velky.string(), "is larger than"}}) {
    const Vystup vystup = Ostrel({"run", "--browse", "871", "--command", "-7", "--fixture", fixture});
    EXPECT_EQ(vystup.code, kOstrelUsage) << fixture;
    EXPECT_NE(vystup.err.find(fixture), std::string::npos) << vystup.err;
    EXPECT_NE(vystup.err.find(reason), std::string::npos) << vystup.err;
  }
}

TEST_F(OstrelProgram, AFixtureThatCrashedTheProgramIsAnErrorOfItsLine) {
  // 10,000 nested blocks once overflowed the stack; 2,000 patterns of [^x]{1000} took 660 MB.
  std::string hluboky, vzory;
  for (int i = 0; i < 10000; ++i) hluboky += "when openbrowse 1 run 2\n";
  for (int i = 0; i < 10000; ++i) hluboky += "end\n";
  for (int i = 0; i < 2000; ++i) vzory += "query matching [^x]{1000}N" + std::to_string(i) + "\nend\n";
  for (const auto& [text, chyba] : std::vector<std::pair<std::string, std::string>>{
           {hluboky, "db.fix:33: when blocks nest at most 32 deep"},
           {vzory, "db.fix:129: a fixture holds at most 64 patterns"},
           {"query matching (\nend\n", "db.fix:1: the pattern does not compile"},
           {"query exact X\n  columns A\n  row 1\n  columns A | B\nend\n", "db.fix:4: columns come before"},
           {"statement matching ([\\s\\S])*QQQ\n  fails no\nend\n", ""}}) {
    const Vystup vystup = Ostrel({"run", "--browse", "871", "--command", "-7", "--fixture", Fixture(text)});
    // A case with no expected error must run to success: a statement pattern that repeats a group
    // over any character and then needs QQQ is accepted, and the run finishes.
    if (chyba.empty()) {
      EXPECT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
    } else {
      EXPECT_EQ(vystup.code, kOstrelUsage);
      EXPECT_NE(vystup.err.find(chyba), std::string::npos) << vystup.err;
    }
  }
}

TEST_F(OstrelProgram, RegisteringFromAFolderWhoseNameIsNotUtf8IsRefusedClearly) {
  // The byte 0xFF never occurs in UTF-8, so this folder name is not valid UTF-8. The error shows
  // that byte escaped as \xFF.
  const std::filesystem::path folder = registry_.file().parent_path() / "plug-ins \xFF";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(plugin_test::PluginPath(), folder / "PlugKorvex2Brenol.so");
  // Unregistering first means SetUp's earlier registration cannot hide a refused one.
  ASSERT_EQ(Ostrel({"unregister"}).code, kOstrelOk);
  const Vystup vystup = Ostrel({"register", (folder / "PlugKorvex2Brenol.so").string()});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.err.find("plug-ins \\xFF/PlugKorvex2Brenol.so"), std::string::npos) << vystup.err;
  EXPECT_NE(vystup.err.find("not UTF-8"), std::string::npos) << vystup.err;
  // S_FALSE from RegKeyExists is how the test sees that the refused registration left no key
  // behind.
  EXPECT_EQ(RegKeyExists(u"PlugKorvex2Brenol.PlugKorvex2BrenolRun"), S_FALSE);
}

TEST_F(OstrelProgram, ARelativeRegistryPathWorks) {
  // The working folder is restored before any expectation, so the test leaves the process where it
  // found it whatever the checks report.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(registry_.file().parent_path());
  ::setenv("OSTREL_REGISTRY", "relative-registry", 1);  // the fixture restores the variable
  // Registration and run both resolve the relative registry name against the changed working
  // folder, so they must meet in the same file.
  const Vystup registrace = Ostrel({"register"});
  const Vystup beh = Ostrel({"run", "--browse", "871", "--command", "-7"});
  std::filesystem::current_path(previous);
  EXPECT_EQ(registrace.code, kOstrelOk) << registrace.err;
  EXPECT_EQ(beh.code, kOstrelOk) << beh.out << beh.err;
}

}  // namespace
