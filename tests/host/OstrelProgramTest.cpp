// The ostrel program's commands against the built plug-in: registration in a registry of the
// test's own, a run by ProgID on a session served from a fixture, and what it prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/OstrelProgram.h"
#include "plugin/PluginLibrary.h"

namespace {

struct Vystup {
  int code;
  std::string out;
  std::string err;
};

Vystup Ostrel(const std::vector<std::string>& arguments) {
  // Runs the program as its main would, with an empty input stream and output captured in strings,
  // so each test can read the exit code and both streams together.
  std::istringstream in;  // nobody types: windows close as an unattended host closes them
  std::ostringstream out, err;
  const int code = RunOstrelProgram(arguments, plugin_test::BinFolder(), in, out, err);
  return {code, out.str(), err.str()};
}

class OstrelProgram : public ::testing::Test {
 protected:
  // Every test starts from a registered plug-in. registry_ is constructed before SetUp runs, so
  // the registration goes into the test's own registry; a failure here stops the test before it
  // runs.
  void SetUp() override { ASSERT_EQ(Ostrel({"register"}).code, kOstrelOk); }

  // Writes a fixture file beside the registry.
  std::string Fixture(const std::string& text) {
    // Each call writes the same db.fix beside the registry file, so a test holds one fixture at a
    // time and a later call replaces the earlier text.
    const std::filesystem::path file = registry_.file().parent_path() / "db.fix";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is handed to the program.
    std::ofstream(file) << text;
    return file.string();
  }

  plugin_test::TemporaryRegistry registry_;
};

TEST_F(OstrelProgram, RunsTheUninstallationCommandOfTheAdministrationBrowse) {
  // Names the ProgID explicitly. Command -7 on browse 871 asks the host for the browse and shows
  // an info message; each host call is printed on its own line with two leading blanks.
  const Vystup vystup =
      Ostrel({"run", "--progid", "PlugKorvex2Brenol.PlugKorvex2BrenolRun", "--browse", "871", "--command", "-7"});
  EXPECT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
  EXPECT_NE(vystup.out.find("  GetBrowseId()\n"), std::string::npos) << vystup.out;
  EXPECT_NE(vystup.out.find("  ShowInfo(Tento plugin nepodporuje automatickou odinstalaci.)\n"), std::string::npos)
      << vystup.out;
  EXPECT_NE(vystup.out.find("Run succeeded."), std::string::npos);
}

// The version row here differs from the passing test's row only in its last digit, and that is
// enough for the plug-in to refuse the run.
TEST_F(OstrelProgram, AFailedRunPrintsTheHresultAndItsText) {
  const std::string fixture = Fixture(
      "query containing FROM TabPluginInfo\n"
      "  columns VerzePluginu | ZmenyOK\n"
      "  row '020020250302' | 1\n"
      "end\n");
  // No --progid is given, so the run uses the default ProgID. The failure is printed on out as the
  // HRESULT (0x80004005 is E_FAIL) followed by the message, whose carriage returns appear escaped
  // as \r.
  const Vystup vystup = Ostrel({"run", "--browse", "5", "--command", "5", "--fixture", fixture});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.out.find("Run failed: HRESULT 0x80004005\n"
                            "Brenol (PlugKorvex2Brenol)\\r\\rVerze pluginu je nižší než verze v databázi!"),
            std::string::npos)
      << vystup.out;
}

// "query exact" answers only the identical text, while "query containing" answers any query
// holding the fragment. Both the version and the GUID lookup must be scripted for the host's
// command to be dispatched.
TEST_F(OstrelProgram, AnUpToDateInstallationDispatchesTheHostsCommand) {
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
  // The hyphenated GUID from the fixture comes back without hyphens inside the object name:
  // 0a1b2c3d-4e5f-... becomes epx_PlugKorvex2Brenol_0a1b2c3d4e5f40718293a4b5c6d7e8f9. The expected
  // output also fixes the order: the existence query, then GetBrowseId, then the result line.
  EXPECT_NE(vystup.out.find("  OpenSql(IF OBJECT_ID(N'dbo.epx_PlugKorvex2Brenol_0a1b2c3d4e5f40718293a4b5c6d7e8f9', "
                            "N'P') IS NULL SELECT 0 ELSE SELECT 1)\n  GetBrowseId()\nRun succeeded."),
            std::string::npos)
      << vystup.out;
}

TEST_F(OstrelProgram, SessionOptionsOverrideTheFixture) {
  // The fixture and --set give the same key different values; the failure naming the server shows
  // that the --set value is the one in force.
  const std::string fixture = Fixture("set sqlServerVersion = 0x09000000\n");
  const Vystup vystup = Ostrel({"run", "--browse", "1", "--command", "0", "--fixture", fixture, "--set",
                                "sqlServerVersion=0x08000000"});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.out.find("MS SQL Server"), std::string::npos) << vystup.out;
}

TEST_F(OstrelProgram, AStrictSessionRefusesAndReportsQueriesNobodyScripted) {
  // There is no fixture, so the first query the plug-in sends is unscripted. In strict mode it is
  // refused, the run fails, and the refused query is listed with an "unexpected:" prefix.
  const Vystup vystup = Ostrel({"run", "--browse", "1", "--command", "0", "--strict"});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.out.find("  unexpected: Unexpected query: SELECT Jazyk, Jazyk2 FROM TabUziv"), std::string::npos)
      << vystup.out;
}

TEST_F(OstrelProgram, WithoutRegistrationTheProgIDIsNotFound) {
  // After unregistering, the default ProgID cannot be resolved; the error goes to err, not to out.
  ASSERT_EQ(Ostrel({"unregister"}).code, kOstrelOk);
  const Vystup vystup = Ostrel({"run", "--browse", "871", "--command", "-7"});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.err.find("PlugKorvex2Brenol.PlugKorvex2BrenolRun"), std::string::npos) << vystup.err;
}

TEST_F(OstrelProgram, AWrongCommandLineIsAUsageError) {
  // The cases are a missing --browse, a browse that is not a number, an unknown option, an unknown
  // --set key, a fixture file that does not exist, and register with two libraries. Each one must
  // give kOstrelUsage and a message.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"run", "--command", "-7"},
           {"run", "--browse", "x", "--command", "-7"},
           {"run", "--browse", "871", "--command", "-7", "--colour", "red"},
           {"run", "--browse", "871", "--command", "-7", "--set", "nonsense=1"},
           {"run", "--browse", "871", "--command", "-7", "--fixture", "/nonexistent/db.fix"},
           {"register", "a.so", "b.so"}}) {
    const Vystup vystup = Ostrel(arguments);
    // The last argument identifies which case failed.
    EXPECT_EQ(vystup.code, kOstrelUsage) << arguments.back();
    EXPECT_FALSE(vystup.err.empty());
  }
}

TEST_F(OstrelProgram, RegisteringALibraryThatIsNoneFails) {
  // The command line is well formed, so this is kOstrelFailed rather than a usage error; the text
  // file cannot be loaded as a library.
  const Vystup vystup = Ostrel({"register", Fixture("not a library")});
  EXPECT_EQ(vystup.code, kOstrelFailed);
  EXPECT_NE(vystup.err.find("cannot load"), std::string::npos);
}

}  // namespace
