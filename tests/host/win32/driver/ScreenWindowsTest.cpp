// Every product window on the screen the test runs on, as a person sees it: the suite's own (96
// pixels per inch), and the screens of the screen-sized run (run-screens.sh: 120 and 144 pixels per
// inch, and a low 1366 x 768 screen). Each window, whenever it is shown or changes, stands as native
// controls at the form's bounds, shows every text whole in the font its window draws with, has no
// control overlapping a sibling or reaching out of its parent, no font smaller than the default at
// the screen's scale, and lies inside the work area; the document editor opens as high as the
// work area lets it, down to its own minimum, centred there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/PomFunk.h"
#include "core/plgObjekt.h"
#include "dispensary/frAkce.h"
#include "host/ScriptedSession.h"
#include "rtl/String.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "win32/driver/FixtureCommand.h"
#include "win32/driver/ImportOffer.h"
#include "win32/driver/ScreenChecks.h"
#include "win32/driver/ShownWindows.h"
#include "win32/driver/WindowChecks.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using win32driver::Win32DriverOptions;

const std::filesystem::path kDen = std::filesystem::path(BRENOL_SOURCE_DIR) / "host/fixtures/den";
const std::filesystem::path kFixtures = std::filesystem::path(BRENOL_SOURCE_DIR) / "tests/host/win32/driver/fixtures";

std::string Obsah(const std::filesystem::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A command on the database state of a fixture.
HRESULT NaFixture(const std::filesystem::path& fixture, int32_t browse, int32_t command,
                  const std::vector<std::string>& settings = {}) {
  FixtureCommand prikaz(fixture);
  const HRESULT result = prikaz.Run(browse, command, settings);
  if (FAILED(result)) ADD_FAILURE() << ToUtf8(prikaz.Error());
  return result;
}

// A step of the storekeeper's day.
HRESULT Den(const char* krok, int32_t browse, int32_t command, const std::vector<std::string>& settings = {}) {
  return NaFixture(kDen / (std::string(krok) + ".fix"), browse, command, settings);
}

// A command of the host's plug-in administration browse.
HRESULT Sprava(int32_t command) {
  ScriptedSession host;
  host.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(u"020020250301"), Variant(1)}});
  String chyba;
  const HRESULT result = RunPluginCommand(host, plgPrehledSpravyPluginu, command, chyba);
  if (FAILED(result)) ADD_FAILURE() << ToUtf8(chyba);
  return result;
}

HRESULT NabidkaImportu() {
  ImportOffer nabidka("brenol-win32-screen-autoimp");
  nabidka.Offer();
  return S_OK;
}

HRESULT Zprava() {
  plgZpravaDlg(u"Doklad byl změněn. Uložit změny před zavřením okna?", TMsgDlgType::mtConfirmation,
               {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
  return S_OK;
}

HRESULT Prubeh() {
  bool stop = false;
  Owned<TAkce> prubeh = TAkce::CShow2(u"Generování výdejek do spotřeby", u"Položka 1 z 4", 0, 4, &stop, true);
  prubeh->Progres2(1, u"Položka 2 z 4");
  TAkce::Kill(prubeh);
  return S_OK;
}

struct Okno {
  const char* nazev;
  std::string script;  // a console script, or a policy's answers when empty
  Win32DriverOptions::Policy policy;
  std::function<HRESULT()> spust;
  std::vector<std::string> windows;  // the classes shown, in the order each first showed
  std::vector<std::string> designed = {};  // overlaps the design means (a panel covering a bar until a run)
};

std::vector<std::string> BezOpakovani(const std::vector<std::string>& tridy) {
  std::vector<std::string> jednou;
  for (const std::string& t : tridy)
    if (std::find(jednou.begin(), jednou.end(), t) == jednou.end()) jednou.push_back(t);
  return jednou;
}

void PrintTo(const Okno& o, std::ostream* out) { *out << o.nazev; }

class Obrazovka : public ::testing::TestWithParam<Okno> {};

TEST_P(Obrazovka, EveryWindowShowsWholeOnThisScreen) {
  const Okno& o = GetParam();
  ShownWindows windows(o.script, o.policy);
  EXPECT_EQ(o.spust(), S_OK) << windows.Transcript();
  EXPECT_THAT(BezOpakovani(windows.shown), ElementsAreArray(o.windows)) << windows.Transcript();
  EXPECT_THAT(windows.misplaced, IsEmpty());
  std::vector<std::string> problems = windows.problems;
  for (const std::string& meant : o.designed) std::erase(problems, meant);
  EXPECT_THAT(problems, IsEmpty()) << ScreenPpi() << " pixels per inch";
}

const auto kAsk = Win32DriverOptions::Policy::Ask;
const auto kYes = Win32DriverOptions::Policy::Yes;
const auto kNo = Win32DriverOptions::Policy::No;

INSTANTIATE_TEST_SUITE_P(
    Okna, Obrazovka,
    ::testing::Values(
        Okno{"rada", Obsah(kDen / "01-rada.vstup"), kAsk, [] { return Den("01-rada", 100004, 61); }, {"TfedQDRady"}},
        Okno{"doklad_polozky_carovy_kod",
             Obsah(kDen / "03-naradi.vstup"),
             kAsk,
             [] { return Den("03-naradi", 100002, 72, {"browse.currentId=1"}); },
             {"TfedQDDoklady", "TfedQDPohyby", "TfrmZadejBarCode"}},
        Okno{"doklad_vsechny_vstupy", "click ButtonStorno\n", kAsk,
             [] { return NaFixture(kFixtures / "doklad-vsechny-vstupy.fix", 100002, 71); }, {"TfedQDDoklady"}},
        Okno{"vysledky", "", kYes, [] { return Den("04-realizace", 100002, 41, {"browse.currentId=1"}); },
             {"TAkceList"}},
        Okno{"prubeh", "", kAsk, Prubeh, {"TAkce"}},
        Okno{"o_pluginu", "key Alt+2\nkey Alt+1\nclick bOK\n", kAsk, [] { return Sprava(plgPrikazOProgramu); },
             {"TfrmAbout"}},
        Okno{"preklady", "click bStorno\n", kAsk, [] { return Sprava(plgPrikazPrekladyDoDLL); }, {"TfrmPreklady"}},
        Okno{"instalace_zmeny_schematu",
             "",
             kYes,
             [] { return Sprava(plgPrikazInstalace); },
             {"TfrmInstalace", "TsqAlterForm"},
             {"TsqAlterForm ProgressBar overlaps PanelZaloha"}},
        Okno{"nabidka_importu", "click bStorno\n", kAsk, NabidkaImportu, {"TfrmPlgAutoImport"}},
        Okno{"zprava", "", kNo, Zprava, {"TMessageForm"}},
        Okno{"konfigurace", "click ButtonStorno\n", kAsk,
             [] { return NaFixture(kFixtures / "konfigurace.fix", plgPrehledSpravyPluginu, plgPrikazKonfigurace); }, {"TfedQDKonfigurace"}}),
    [](const auto& info) { return std::string(info.param.nazev); });

// The document editor is the tallest window: on a screen lower than its design it opens as high
// as the work area lets it (never below its own minimum), centred there.
TEST(ObrazovkaDokladu, TheDocumentOpensAsHighAsTheWorkAreaLetsItCentredThere) {
  ShownWindows windows(Obsah(kDen / "02-zapujcka.vstup"));
  ScreenRect okno;
  ScreenRect plocha;
  PngSize ramecek;
  windows.onShown = [&](const std::u16string& form) {
    if (form != u"TfedQDDoklady") return;
    okno = FormBounds(windows.Driver(), form);
    plocha = FormWorkArea(windows.Driver(), form);
    ramecek = OuterSizeOfClient(windows.Driver(), form, ScaledLength(612, ScreenPpi(), 96),
                                ScaledLength(783, ScreenPpi(), 96));
  };
  EXPECT_EQ(Den("02-zapujcka", 100002, 71), S_OK) << windows.Transcript();
  EXPECT_THAT(windows.problems, IsEmpty());
  // The design: client area 612 x 783, minimum 436 x 720 (the window's outer size), both at 96
  // pixels per inch, in the system's frame.
  const int32_t ppi = ScreenPpi();
  const int32_t vyskaPlochy = plocha.bottom - plocha.top;
  const int32_t sirkaPlochy = plocha.right - plocha.left;
  const PngSize navrhOkna = ramecek;
  const int32_t navrh = navrhOkna.height;
  const int32_t vyska = std::max(std::min(navrh, vyskaPlochy), ScaledLength(720, ppi, 96));
  const int32_t sirka = navrhOkna.width;
  EXPECT_EQ(okno.right - okno.left, sirka);
  EXPECT_EQ(okno.bottom - okno.top, vyska);
  EXPECT_EQ(okno.left, plocha.left + (sirkaPlochy - sirka) / 2);
  EXPECT_EQ(okno.top, std::max(plocha.top, plocha.top + (vyskaPlochy - vyska) / 2));
}

// The result window's columns (50, 100 and 500 at 96 pixels per inch) are wider together than its
// list: a horizontal scroll bar reaches the rest. Made as wide as the work area, which they fit,
// the list shows none.
TEST(ObrazovkaVysledku, TheResultListShowsAHorizontalScrollBarOnlyWhileItsColumnsDoNotFit) {
  ShownWindows windows("", kYes);
  bool uzkyPruh = false;
  bool sirokyPruh = true;
  int32_t sloupce = 0;
  int32_t sirka = 0;
  windows.onShown = [&](const std::u16string& form) {
    if (form != u"TAkceList") return;
    uzkyPruh = ShowsHorizontalScrollBar(windows.Driver(), form, u"ListView");
    const ScreenRect plocha = FormWorkArea(windows.Driver(), form);
    const ScreenRect okno = FormWindowRect(windows.Driver(), form);
    DragWindowTo(windows.Driver(), form, {plocha.left, okno.top, plocha.right, okno.bottom});
    sirokyPruh = ShowsHorizontalScrollBar(windows.Driver(), form, u"ListView");
    sloupce = ColumnsWidth(windows.Driver(), form, u"ListView");
    sirka = plocha.right - plocha.left;
  };
  EXPECT_EQ(Den("04-realizace", 100002, 41, {"browse.currentId=1"}), S_OK) << windows.Transcript();
  EXPECT_TRUE(uzkyPruh);
  ASSERT_LT(sloupce, sirka - 40) << "the columns fit a list as wide as the work area";
  EXPECT_FALSE(sirokyPruh);
  EXPECT_THAT(windows.problems, IsEmpty());
}

}  // namespace
