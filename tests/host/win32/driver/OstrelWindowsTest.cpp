// The ostrel program's runs through real windows (--windows) against the same runs through the
// console, in this process as ostrel.exe runs them: the plug-in library registered and created by
// the system's COM, its windows driven by the same console script (or --yes). The storekeeper's
// day (host/fixtures/den), the realization example, the administration's windows (installation
// with its alteration windows, About, configuration) and the translation download from the
// portal's stand-in print exactly what the console prints: the same windows, commands and answers
// in the same order, and the same host calls. With --pictures the real windows leave a PNG of the
// screen and the page of the same moment, at the window's size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/OstrelProgram.h"
#include "host/ProgramStart.h"
#include "host/TranslationPortal.h"
#include "host/ZipArchive.h"
#include "plugin/PluginLibrary.h"
#include "win32/driver/WindowChecks.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::filesystem::path kSource = BRENOL_SOURCE_DIR;

std::string Obsah(const std::filesystem::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text with every `what` replaced by `with`.
std::string Nahrad(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The first line where two outputs differ, with its number and both versions; empty when they
// are the same.
std::string PrvniRozdil(const std::string& a, const std::string& b) {
  std::istringstream ra(a), rb(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ma = static_cast<bool>(std::getline(ra, la));
    const bool mb = static_cast<bool>(std::getline(rb, lb));
    if (!ma && !mb) return {};
    if (ma != mb || la != lb)
      return "line " + std::to_string(n) + ":\n  " + (ma ? la : "(end)") + "\nnot\n  " + (mb ? lb : "(end)");
  }
}

struct Vystup {
  int code = 0;
  std::string out;
  std::string err;
};

Vystup Ostrel(std::vector<std::string> argumenty, const std::string& vstup) {
  std::istringstream in(vstup);
  std::ostringstream out, err;
  const int code = RunOstrelProgram(argumenty, plugin_test::BinFolder(), in, out, err);
  return {code, out.str(), err.str()};
}

class OstrelOkny : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process as ostrel.exe prepares its own: the plug-in library reaches the window driver
    // through the program's exported slot.
    PrepareProgramProcess();
    const Vystup registrace = Ostrel({"register"}, "");
    ASSERT_EQ(registrace.code, kOstrelOk) << registrace.err;
    // The plug-in does some of a run's work once per process (its definitions, the icon set), so
    // a first run does it before the runs compared, each of which then asks the host the same.
    const Vystup prvni = Ostrel({"run", "--browse", "871", "--command", "-2", "--yes"}, "");
    ASSERT_EQ(prvni.code, kOstrelOk) << prvni.out << prvni.err;
  }

  // The run on the console and through real windows: same exit code, same output.
  void Porovnej(const std::vector<std::string>& argumenty, const std::string& vstup) {
    std::vector<std::string> okna = argumenty;
    okna.push_back("--windows");
    // What the plug-in reads once per process for a command (the host's global settings of a
    // run) is read by a first run of the same command, so both compared runs ask the host alike.
    Ostrel(argumenty, vstup);
    const Vystup konzole = Ostrel(argumenty, vstup);
    const Vystup skutecna = Ostrel(okna, vstup);
    EXPECT_EQ(konzole.code, kOstrelOk) << konzole.out << konzole.err;
    EXPECT_EQ(skutecna.code, konzole.code) << skutecna.err;
    EXPECT_EQ(PrvniRozdil(skutecna.out, konzole.out), "");
    EXPECT_EQ(skutecna.err, konzole.err);
  }
};

struct Krok {
  const char* nazev;
  std::vector<std::string> argumenty;
};

class DenOstrelem : public OstrelOkny, public ::testing::WithParamInterface<Krok> {};

TEST_P(DenOstrelem, PrintsThroughRealWindowsWhatItPrintsOnTheConsole) {
  const Krok& k = GetParam();
  const std::filesystem::path den = kSource / "host/fixtures/den";
  std::vector<std::string> argumenty{"run"};
  argumenty.insert(argumenty.end(), k.argumenty.begin(), k.argumenty.end());
  argumenty.insert(argumenty.end(), {"--fixture", (den / (std::string(k.nazev) + ".fix")).string()});
  const std::filesystem::path vstup = den / (std::string(k.nazev) + ".vstup");
  Porovnej(argumenty, std::filesystem::exists(vstup) ? Obsah(vstup) : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Kroky, DenOstrelem,
    ::testing::Values(Krok{"01-rada", {"--browse", "100004", "--command", "61"}},
                      Krok{"02-zapujcka", {"--browse", "100002", "--command", "71"}},
                      Krok{"03-naradi", {"--browse", "100002", "--command", "72", "--current-id", "1"}},
                      Krok{"04-realizace", {"--browse", "100002", "--command", "41", "--current-id", "1", "--yes"}},
                      Krok{"05-vratka",
                           {"--browse", "100008", "--command", "91", "--current-id", "101", "--marked-ids", "101"}},
                      Krok{"06-zapujcene", {"--browse", "86", "--command", "111", "--current-id", "12"}}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.nazev)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(OstrelOkny, TheRealizationsResultWindowPrintsWhatTheConsolePrints) {
  Porovnej({"run", "--browse", "100002", "--command", "41", "--fixture", (kSource / "host/fixtures/realizace.fix").string(),
            "--yes"},
           "");
}

TEST_F(OstrelOkny, TheInstallationWithItsAlterationWindowsPrintsWhatTheConsolePrints) {
  Porovnej({"run", "--browse", "871", "--command", "-1", "--yes"}, "");
}

TEST_F(OstrelOkny, TheAboutWindowPrintsWhatTheConsolePrints) {
  Porovnej({"run", "--browse", "871", "--command", "-2"}, "key Alt+2\nkey Alt+1\nshow\nclick bOK\n");
}

TEST_F(OstrelOkny, TheConfigurationEditorPrintsWhatTheConsolePrints) {
  Porovnej({"run", "--browse", "871", "--command", "-4", "--fixture",
            (kSource / "tests/host/win32/driver/fixtures/konfigurace.fix").string()},
           "tick chVyberPolBC\nclick ButtonOK\n");
}

// A password typed into a misspelled field, or given to a command the console does not know,
// shows as stars through real windows as on the console.
TEST_F(OstrelOkny, APasswordGoingAstrayIsEchoedAsStarsAsOnTheConsole) {
  const std::string vstup = "type EditHesl0 tajneHeslo42\nEditHeslo tajneHeslo42\ntype EditHeslo tajneHeslo42\nclose\n";
  Porovnej({"run", "--browse", "871", "--command", "-6"}, vstup);
  const Vystup okna = Ostrel({"run", "--browse", "871", "--command", "-6", "--windows"}, vstup);
  EXPECT_THAT(okna.out, Not(HasSubstr("tajneHeslo42")));
  EXPECT_THAT(okna.out, HasSubstr("> type EditHesl0 ************\n"));
  EXPECT_THAT(okna.out, HasSubstr("> EditHeslo ************\n"));
}

// The download of command -6 from the portal's stand-in, once per driver into a folder of its own:
// the same transcript (but for the folder's name) and the same archives.
TEST_F(OstrelOkny, TheTranslationDownloadPrintsAndWritesWhatTheConsoleDoes) {
  TranslationPortal portal;
  portal.AddLanguage({2, "L2", "Jazyk 2", ZipArchive({{"PlugKorvex2BrenolLng2.DLL", std::string(300, 'x')}})});
  portal.AddLanguage({5, "L5", "Jazyk 5", ZipArchive({{"PlugKorvex2BrenolLng5.DLL", std::string(500, 'y')}})});
  const std::filesystem::path koren = std::filesystem::temp_directory_path() / "brenol-win32-jazyky";
  std::filesystem::remove_all(koren);
  Vystup vystupy[2];
  for (const bool okna : {false, true}) {
    const std::filesystem::path slozka = koren / (okna ? "okna" : "konzole");
    std::filesystem::create_directories(slozka);
    std::vector<std::string> argumenty{"run", "--browse", "871", "--command", "-6", "--set", "portal=" + portal.Origin()};
    if (okna) argumenty.push_back("--windows");
    vystupy[okna] = Ostrel(argumenty, "type EditHeslo heslo\ntype ceCesta " + slozka.string() +
                                          "\nclick bOK\nshow\nclose\n");
    EXPECT_EQ(vystupy[okna].code, kOstrelOk) << vystupy[okna].out << vystupy[okna].err;
  }
  const std::string konzole = Nahrad(vystupy[0].out, (koren / "konzole").string(), "SLOZKA");
  const std::string okna = Nahrad(vystupy[1].out, (koren / "okna").string(), "SLOZKA");
  EXPECT_EQ(okna, konzole);
  EXPECT_THAT(okna, HasSubstr("PlugKorvex2BrenolLng5.zip ("));
  for (const char* archiv : {"PlugKorvex2BrenolLng2.zip", "PlugKorvex2BrenolLng5.zip"}) {
    EXPECT_EQ(Obsah(koren / "okna" / archiv), Obsah(koren / "konzole" / archiv)) << archiv;
    EXPECT_FALSE(Obsah(koren / "okna" / archiv).empty()) << archiv;
  }
  std::filesystem::remove_all(koren);
}

// The PNG's size: its IHDR chunk, as WindowChecks reads it.
PngSize VelikostPng(const std::filesystem::path& soubor) { return SizeOfPng(Obsah(soubor)); }

// The client size the page of a picture gives its window: the first box that is placed and sized
// and nothing else (the frame and caption bar have looks, the controls names).
std::pair<int, int> KlientStranky(const std::filesystem::path& stranka) {
  const std::string html = Obsah(stranka);
  std::smatch m;
  const std::regex klient("<div class=c style='left:\\d+px;top:\\d+px;width:(\\d+)px;height:(\\d+)px;'>");
  if (!std::regex_search(html, m, klient)) return {0, 0};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// The storekeeper's third step leaves a PNG of every window it shows (the document editor, both
// line editors and the bar-code window) beside the page of the same moment, and each PNG is the
// form's client area in the system's sizeable frame.
TEST_F(OstrelOkny, TheThirdStepLeavesAPictureOfEveryWindowAtTheFormsSize) {
  const std::filesystem::path den = kSource / "host/fixtures/den";
  const std::filesystem::path obrazky = std::filesystem::temp_directory_path() / "brenol-win32-obrazky";
  std::filesystem::remove_all(obrazky);
  const Vystup v = Ostrel({"run", "--windows", "--browse", "100002", "--command", "72", "--current-id", "1", "--fixture",
                           (den / "03-naradi.fix").string(), "--pictures", obrazky.string()},
                          Obsah(den / "03-naradi.vstup"));
  ASSERT_EQ(v.code, kOstrelOk) << v.out << v.err;
  std::vector<std::string> tridy;
  const PngSize ramecek = SizeableFrame();
  for (const auto& soubor : std::filesystem::directory_iterator(obrazky)) {
    if (soubor.path().extension() != ".png") continue;
    const std::string nazev = soubor.path().stem().string();
    tridy.push_back(nazev.substr(4));
    std::filesystem::path stranka = soubor.path();
    stranka.replace_extension(".html");
    ASSERT_TRUE(std::filesystem::exists(stranka)) << stranka;
    EXPECT_THAT(v.out, HasSubstr(stranka.filename().string() + " (" + soubor.path().filename().string() + ", "));
    const auto [sirka, vyska] = KlientStranky(stranka);
    const PngSize png = VelikostPng(soubor.path());
    EXPECT_EQ(png.width, sirka + ramecek.width) << nazev;
    EXPECT_EQ(png.height, vyska + ramecek.height) << nazev;
  }
  std::sort(tridy.begin(), tridy.end());
  tridy.erase(std::unique(tridy.begin(), tridy.end()), tridy.end());
  EXPECT_EQ(tridy, (std::vector<std::string>{"TfedQDDoklady", "TfedQDPohyby", "TfrmZadejBarCode"}));
  std::filesystem::remove_all(obrazky);
}

}  // namespace
