// ostrel portal: the stand-in serves the language libraries of a folder, and a run of the plug-in's
// command -6 on the console downloads them through it into a folder the user types.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "host/OstrelProgram.h"
#include "host/PortalProgram.h"
#include "support/TestEnvironment.h"
#include "host/TranslationPortal.h"
#include "host/ZipArchive.h"
#include "plugin/PluginLibrary.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Obsah(const fs::path& soubor) {
  // Reads the whole file as bytes, so a downloaded archive can be compared exactly.
  std::ifstream in(soubor, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OstrelPortal : public ::testing::Test {
 protected:
  OstrelPortal() {
    // Both folders exist before any test body runs: one holds the libraries to serve, the other is
    // where the run saves downloads.
    fs::create_directory(Knihovny());
    fs::create_directory(Jazyky());
  }
  fs::path Knihovny() const { return slozka_ / "knihovny"; }
  fs::path Jazyky() const { return slozka_ / "jazyky"; }

  plugin_test::TemporaryRegistry registry_;

 private:
  const test_env::TemporaryFolder docasna_{"brenol-portal"};
  // Initialised from docasna_, which is declared just above; members are built in declaration
  // order, so this line must stay after it.
  const fs::path slozka_ = docasna_.path();
};

TEST_F(OstrelPortal, ARunOfTheDownloadCommandFetchesTheFoldersLibrariesThroughIt) {
  // A library file and a file that is not a library lie side by side in the served folder.
  std::ofstream(Knihovny() / "PlugKorvex2BrenolLng7.DLL") << "MZ knihovna";
  std::ofstream(Knihovny() / "readme.txt") << "není knihovna";
  std::istringstream nic;
  std::ostringstream registrace, chyba;
  // The plug-in must be registered before the run inside the portal callback can create it.
  ASSERT_EQ(RunOstrelProgram({"register"}, plugin_test::BinFolder(), nic, registrace, chyba), kOstrelOk) << chyba.str();

  std::ostringstream portalOut, portalErr;
  std::ostringstream runOut, runErr;
  int runCode = -1;
  // The callback gets the running portal and is where the plug-in run happens, while the portal is
  // serving; RunPortalProgram returns only after it.
  const int code = RunPortalProgram(
      {"portal", "--folder", Knihovny().string()}, plugin_test::BinFolder(), portalOut, portalErr,
      [&](TranslationPortal& portal) {
        // The console script types the password and the destination folder into the dialog's
        // fields, clicks OK, then shows and closes the window.
        std::istringstream in("type EditHeslo tajne heslo\ntype ceCesta " + Jazyky().string() +
                              "\nclick bOK\nshow\nclose\n");
        // The portal's address is passed only as a session option of this run, together with a
        // short timeout.
        runCode = RunOstrelProgram({"run", "--browse", "871", "--command", "-6", "--set", "portal=" + portal.Origin(),
                                    "--set", "portalTimeout=10"},
                                   plugin_test::BinFolder(), in, runOut, runErr);
      });
  EXPECT_EQ(code, kOstrelOk) << portalErr.str();
  EXPECT_EQ(runCode, kOstrelOk) << runOut.str() << runErr.str();

  // The download is saved as a zip holding the single library under its name with its exact bytes.
  const std::string archiv = ZipArchive({{"PlugKorvex2BrenolLng7.DLL", "MZ knihovna"}});
  EXPECT_EQ(Obsah(Jazyky() / "PlugKorvex2BrenolLng7.zip"), archiv);
  EXPECT_THAT(runOut.str(), HasSubstr("    | Jazyk 7 (7)\n    | " + (Jazyky() / "PlugKorvex2BrenolLng7.zip").string() +
                                      " (" + std::to_string(archiv.size()) + " bytes)\n"));
  // The password is shown as one asterisk per character: 11 for "tajne heslo".
  EXPECT_THAT(runOut.str(), HasSubstr("Heslo: [***********]"));
  EXPECT_THAT(portalOut.str(), HasSubstr("language 7: PlugKorvex2BrenolLng7.DLL"));
  EXPECT_THAT(portalOut.str(), HasSubstr("  Login PlugKorvex2Brenol\n"));
  EXPECT_THAT(portalOut.str(), HasSubstr("  GetLanguageFile 7 PluginDll: " + std::to_string(archiv.size()) + " bytes\n"));
  EXPECT_THAT(portalOut.str(), HasSubstr("  Logoff\n"));
  // The typed password appears in none of the four streams, neither echoed by the run nor logged
  // by the portal.
  for (const std::string& vystup : {runOut.str(), runErr.str(), portalOut.str(), portalErr.str()})
    EXPECT_THAT(vystup, Not(HasSubstr("tajne")));
  // The portal's address was the run's only.
  EXPECT_EQ(std::getenv("BRENOL_PORTAL"), nullptr);
}

TEST_F(OstrelPortal, APortTakenByAnotherStandInIsRefusedNotShared) {
  // The first portal holds a port, so the second program must fail to listen on it rather than run
  // alongside.
  const TranslationPortal prvni;
  std::ostringstream out, err;
  bool cekal = false;
  EXPECT_EQ(RunPortalProgram({"portal", "--port", std::to_string(prvni.Port()), "--folder", Knihovny().string()},
                             plugin_test::BinFolder(), out, err, [&](TranslationPortal&) { cekal = true; }),
            kOstrelFailed);
  // The callback never runs when the portal cannot start.
  EXPECT_FALSE(cekal);
  EXPECT_THAT(err.str(), HasSubstr("cannot listen on 127.0.0.1:" + std::to_string(prvni.Port())));
}

TEST_F(OstrelPortal, WrongOptionsAreUsageErrors) {
  // The cases are a port that is not a number, a port above 65535, --folder without a value, a
  // folder that does not exist, and an unknown option.
  for (const std::vector<std::string>& prikaz :
       {std::vector<std::string>{"portal", "--port", "x"}, {"portal", "--port", "70000"}, {"portal", "--folder"},
        {"portal", "--folder", (Knihovny() / "neni").string()}, {"portal", "--verbose"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunPortalProgram(prikaz, plugin_test::BinFolder(), out, err, [](TranslationPortal&) {}), kOstrelUsage)
        << prikaz.back();
    EXPECT_THAT(err.str(), HasSubstr("ostrel: "));
  }
}

}  // namespace
