// The ostrel program takes the paths it is given as they are written, whatever letters they hold:
// a script, a fixture, a pictures folder, a library to register and the portal's folder with Czech
// letters and spaces in their names are read and written under those very names (the arguments
// arrive as UTF-8 on Windows, as the system's bytes on Linux).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/OstrelProgram.h"
#include "host/PortalProgram.h"
#include "plugin/PluginLibrary.h"
#include "rtl/FileSystem.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Vystup {
  int code;
  std::string out;
  std::string err;
};

std::vector<std::string> Jmena(const fs::path& slozka) {
  std::vector<std::string> jmena;
  for (const auto& polozka : fs::directory_iterator(slozka)) jmena.push_back(PathText(polozka.path().filename()));
  std::sort(jmena.begin(), jmena.end());
  return jmena;
}

class OstrelPaths : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Ostrel({"register"}).code, kOstrelOk); }

  static Vystup Ostrel(const std::vector<std::string>& arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunOstrelProgram(arguments, plugin_test::BinFolder(), in, out, err);
    return {code, out.str(), err.str()};
  }
  // A path in the test's folder, and the argument that names it.
  fs::path Cesta(const char16_t* jmeno) const { return slozka_.path() / ToPath(jmeno); }
  static std::string Argument(const fs::path& cesta) { return PathText(cesta); }

  plugin_test::TemporaryRegistry registry_;
  const test_env::TemporaryFolder slozka_{"brenol-cesty"};
};

TEST_F(OstrelPaths, InstallReadsTheFixtureAndWritesTheScriptUnderTheirNames) {
  const fs::path fixture = Cesta(u"db-ž.fix");
  fs::copy_file(fs::path(BRENOL_SOURCE_DIR) / "host" / "fixtures" / "installed.fix", fixture);
  const fs::path skript = Cesta(u"skript-ž.sql");
  const Vystup vystup = Ostrel({"install", "--fixture", Argument(fixture), "--out", Argument(skript)});
  EXPECT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
  EXPECT_THAT(vystup.out, HasSubstr(" batches written to " + Argument(fs::absolute(skript)) + "\n"));
  EXPECT_EQ(Jmena(slozka_.path()), (std::vector<std::string>{"db-ž.fix", "skript-ž.sql"}));
}

TEST_F(OstrelPaths, ARunKeepsItsPicturesInTheFolderNamed) {
  const test_env::ScopedVariable jenStranky("OSTREL_PICTURES", "html");
  const fs::path obrazky = Cesta(u"obrázky");
  const Vystup vystup = Ostrel({"run", "--browse", "871", "--command", "-2", "--yes", "--pictures", Argument(obrazky)});
  EXPECT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
  EXPECT_EQ(Jmena(slozka_.path()), std::vector<std::string>{"obrázky"});
  EXPECT_THAT(vystup.out, HasSubstr("  picture: " + Argument(obrazky / "001-TfrmAbout.html") + "\n"));
  EXPECT_EQ(Jmena(obrazky), std::vector<std::string>{"001-TfrmAbout.html"});
}

TEST_F(OstrelPaths, RegisterLoadsTheLibraryFromAFolderWithSpacesAndLetters) {
  const fs::path slozka = Cesta(u"Složka s mezerou");
  fs::create_directory(slozka);
  const fs::path knihovna = slozka / plugin_test::PluginPath().filename();
  fs::copy_file(plugin_test::PluginPath(), knihovna);
  const Vystup vystup = Ostrel({"register", Argument(knihovna)});
  EXPECT_EQ(vystup.code, kOstrelOk) << vystup.err;
  EXPECT_THAT(vystup.out, HasSubstr("registered " + Argument(knihovna) + " in "));
  // The class is the built library's again for the tests that follow.
  EXPECT_EQ(Ostrel({"register"}).code, kOstrelOk);
}

TEST_F(OstrelPaths, ThePortalServesTheFolderNamed) {
  const fs::path jazyky = Cesta(u"jazyky-ž");
  fs::create_directory(jazyky);
  std::ofstream(jazyky / "PlugKorvex2BrenolLng7.DLL") << "MZ knihovna";
  std::ostringstream out, err;
  const int code = RunPortalProgram({"portal", "--folder", Argument(jazyky)}, plugin_test::BinFolder(), out, err,
                                    [](TranslationPortal&) {});
  EXPECT_EQ(code, kOstrelOk) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("language 7: PlugKorvex2BrenolLng7.DLL"));
}

}  // namespace
