// The About window from the host's command -2: its 22 rows with their looks, the red rows of the
// version checks, the installed version's text, the pages and their keys, copying, opening the
// plug-in's folder, the icon and the logo it shares with the installation window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgAbout.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/plgObjekt.h"
#include "framework/plgDmGlob.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "installer/plgLogo.h"
#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"
#include "support/TsqlAssert.h"
#include "sysrt/sysrt.h"
#include "vcl/Clipbrd.h"
#include "vcl/Controls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts high in the upper 32 bits and low in the lower ones: Verze(0x300, 0x20240101) is
// 0x0000030020240101.
constexpr int64_t Verze(uint32_t high, uint32_t low) { return static_cast<int64_t>((uint64_t{high} << 32) | low); }
// A row counts as red only when its colour equals this value exactly.
constexpr int32_t kCervena = 0x0000FF;

// A row as the user sees it: caption, value, and how it is drawn.
struct Radek {
  std::u16string popis;
  std::u16string hodnota;
  bool tucne = false;
  bool cervene = false;
  // Defaulted equality lets ElementsAre compare whole rows; Radek{} is a blank separator row.
  bool operator==(const Radek&) const = default;
};
// Lets gtest print a failing row as its caption and value with markers for bold and red.
void PrintTo(const Radek& r, std::ostream* os) {
  *os << ToUtf8(r.popis) << " | " << ToUtf8(r.hodnota) << (r.tucne ? " (bold)" : "") << (r.cervene ? " (red)" : "");
}

std::vector<Radek> Radky(const IFormView& okno) {
  std::vector<Radek> radky;
  const std::optional<ControlView> seznam = okno.Control(u"LV_Info");
  // Only the first two cells of each row are taken; at() throws if a row has fewer.
  for (const ListRowView& row : seznam->rows)
    radky.push_back({row.cells.at(0), row.cells.at(1), row.bold, row.color == kCervena});
  return radky;
}

class OknoAbout : public ::testing::Test {
 protected:
  // Run after every test: no failed driver step, no host violation, valid T-SQL in every opened
  // query, and no exception handler left for the next test.
  void TearDown() override {
    EXPECT_THAT(driver.Failures(), IsEmpty());
    EXPECT_THAT(host.Violations(), IsEmpty());
    ExpectAllValidTsql(host.OpenedQueries());
    Application().OnException = nullptr;
  }

  // The plug-in's record in TabPluginInfo.
  void Instalovano(StringView verze, int zmenyOK) {
    // Every query containing "FROM TabPluginInfo" gets one row: the stored twelve-character
    // version and the zmenyOK flag.
    host.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(verze), Variant(zmenyOK)}});
  }
  // Runs command -2 of the administration browse as the host does.
  void Spust() {
    host.browse.id = plgPrehledSpravyPluginu;
    host.browse.command = plgPrikazOProgramu;
    // Each run creates a new plug-in object; a result other than S_OK fails with the pending error
    // text.
    const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
    ASSERT_EQ(plugin->Run(&host), S_OK) << ToUtf8(TakeErrorText());
  }

  ScriptedSession host;
  ScriptedDriver driver;
};

TEST_F(OknoAbout, ListsTheTwentyTwoRowsWithTheirLooks) {
  host.environment.hostVersion = Verze(0x300, 0x20240101);
  host.environment.sqlServerVersion = 0x0A0009E3;
  Instalovano(u"020020250301", 1);
  std::vector<Radek> radky;
  std::u16string titulek;
  // The check runs while the window is shown, and Enter then closes it, so Spust can return.
  driver.When(u"TfrmAbout")
      .Check([&](IFormView& okno) {
        radky = Radky(okno);
        titulek = okno.Caption();
      })
      .Press(VK_RETURN);
  Spust();
  // The location row depends on where the library was loaded from, so it is compared with
  // plgCestaModulu.
  const std::u16string cesta = plgCestaModulu();
  EXPECT_EQ(titulek, u"O pluginu... [Brenol]");
  // Four groups split by blank rows, each headed by a bold row; in this setup no row is red.
  EXPECT_THAT(radky, ElementsAre(Radek{u"PLUGIN", u"", true},
                                 Radek{u"Název", u"Brenol"},
                                 Radek{u"Verze", u"2.0.2025.0301 - UNICODE (beta)"},
                                 Radek{u"Min. verze Ostrel", u"2.0.2013.0501"},
                                 Radek{u"Min. verze SQL Serveru", u"MS SQL Server 2008 SP1"},
                                 Radek{u"Instalovaná verze", u"2.0.2025.0301 (OK)"},
                                 Radek{},
                                 Radek{u"VÝROBCE", u"", true},
                                 Radek{u"Výrobce", PluginKonfig().PluginCopyrightVyrobce()},
                                 Radek{u"Identifikace výrobce", PluginKonfig().PartnerIdentification()},
                                 Radek{},
                                 Radek{u"PLUGIN (SYS)", u"", true},
                                 Radek{u"ClassID", u"{560B6E8F-4190-469E-8D8A-74394FD70DD8}"},
                                 Radek{u"SysName", u"PlugKorvex2Brenol"},
                                 Radek{u"ClassName", u"PlugKorvex2BrenolRun"},
                                 Radek{u"Identifikátor", u"<nepoužito>"},
                                 Radek{u"Umístění", cesta},
                                 Radek{},
                                 Radek{u"JÁDRO", u"", true},
                                 Radek{u"Verze", u"2.0.2021.0504 - UNICODE / IOxPlugin3 / 36.0"},
                                 Radek{u"Min. verze Ostrel", u"2.0.2015.0300"},
                                 Radek{u"Podpora tiché instalace pluginů", u"Ano"}));
}

// The rows that report a problem: both host rows, the SQL Server row and the installed version.
struct StavVerzi {
  const char* popis;
  int64_t ostrel;
  int32_t sqlServer;
  std::u16string ulozena;  // empty: no row in TabPluginInfo
  int zmenyOK;
  std::u16string instalovana;
  std::vector<bool> cervene;  // rows 4, 5, 6 and 21 (host, SQL Server, installed, framework host)
};

// Runs the OknoAbout fixture once for each StavVerzi below.
class CerveneRadky : public OknoAbout, public ::testing::WithParamInterface<StavVerzi> {};

TEST_P(CerveneRadky, AreTheOnesThatFailTheirCheck) {
  const StavVerzi& stav = GetParam();
  host.environment.hostVersion = stav.ostrel;
  host.environment.sqlServerVersion = stav.sqlServer;
  // Even the empty case answers with a row: twelve zeros and 0, which reads as "<neinstalováno>".
  if (stav.ulozena.empty())
    host.OnQueryContaining(u"FROM TabPluginInfo")
        .Returns({u"VerzePluginu", u""}, {{Variant(u"000000000000"), Variant(0)}});
  else
    Instalovano(stav.ulozena, stav.zmenyOK);
  std::vector<Radek> radky;
  driver.When(u"TfrmAbout").Check([&](IFormView& okno) { radky = Radky(okno); }).Press(VK_RETURN);
  Spust();
  // All 22 rows must be present before the indexes below are used.
  ASSERT_EQ(radky.size(), 22u);
  EXPECT_EQ(radky[5].hodnota, stav.instalovana);
  // Indexes 3, 4, 5 and 20 are the 4th, 5th, 6th and 21st rows.
  EXPECT_EQ((std::vector<bool>{radky[3].cervene, radky[4].cervene, radky[5].cervene, radky[20].cervene}), stav.cervene);
}

// A zmenyOK of 0 turns only the installed-version row red and shows ERROR; the last argument names
// each case by its popis.
INSTANTIATE_TEST_SUITE_P(
    Stavy, CerveneRadky,
    ::testing::Values(
        StavVerzi{"EmptyDatabase", Verze(0x300, 0x20240101), 0x0F000000, u"", 0, u"<neinstalováno>",
                  {false, false, false, false}},
        StavVerzi{"IncompleteInstallation", Verze(0x300, 0x20240101), 0x0F000000, u"020020250301", 0,
                  u"2.0.2025.0301 (ERROR)", {false, false, true, false}},
        StavVerzi{"OldestHostTheFrameworkTakes", Verze(0x200, 0x20150300), 0x0F000000, u"020020250301", 1,
                  u"2.0.2025.0301 (OK)", {false, false, false, false}},
        StavVerzi{"HostOlderThanBothMinima", Verze(0x200, 0x20130500), 0x0F000000, u"020020250301", 1,
                  u"2.0.2025.0301 (OK)", {true, false, false, true}},
        StavVerzi{"HostBetweenTheMinima", Verze(0x200, 0x20140101), 0x0F000000, u"020020250301", 1,
                  u"2.0.2025.0301 (OK)", {false, false, false, true}},
        StavVerzi{"SqlServerJustBelowItsMinimum", Verze(0x300, 0x20240101), 0x0A0009E2, u"020020250301", 1,
                  u"2.0.2025.0301 (OK)", {false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.popis); });

TEST(InstalovanaVerze, ReadsTheTwelveCharactersAsTheAboutWindowShowsThem) {
  // Twelve zeros read as not installed, whatever the flag.
  EXPECT_EQ(plgInstalovanaVerzeText(u"000000000000", false), u"<neinstalováno>");
  // Pairs of characters give the first two parts as numbers ("02" to 2, "00" to 0), then come four
  // characters of year and four more; the flag chooses OK or ERROR.
  EXPECT_EQ(plgInstalovanaVerzeText(u"020020250301", true), u"2.0.2025.0301 (OK)");
  EXPECT_EQ(plgInstalovanaVerzeText(u"100320240101", false), u"10.3.2024.0101 (ERROR)");
  // Characters that are no decimal number read as 1 (major) and 0 (minor).
  EXPECT_EQ(plgInstalovanaVerzeText(u"xx0A20250301", true), u"1.0.2025.0301 (OK)");
}

TEST_F(OknoAbout, ShowsTwoPagesAndTheirKeysOnlyWithoutDescriptionAndHistory) {
  Instalovano(u"020020250301", 1);
  // The page index is read back as text.
  const auto aktivni = [](IFormView& okno) { return okno.Property(u"PageControlMain", u"ActivePageIndex"); };
  driver.When(u"TfrmAbout")
      .Check([&](IFormView& okno) {
        EXPECT_THAT(okno.Control(u"PageControlMain")->items, ElementsAre(u"1 - Základní informace", u"2 - Logo"));
        EXPECT_EQ(aktivni(okno), u"0");
      })
      .Press(scAlt | '2')
      .Check([&](IFormView& okno) { EXPECT_EQ(aktivni(okno), u"1"); })
      .Press(scAlt | '3')
      .Press(scAlt | '4')
      .Check([&](IFormView& okno) { EXPECT_EQ(aktivni(okno), u"1"); })
      .Press(scAlt | '1')
      .Check([&](IFormView& okno) { EXPECT_EQ(aktivni(okno), u"0"); })
      .Press(VK_ESCAPE);
  Spust();
}

TEST_F(OknoAbout, TheLogoIsTheInstallationWindowsCentredOnItsPage) {
  Instalovano(u"020020250301", 1);
  driver.When(u"TfrmAbout")
      .Press(scAlt | '2')
      .Check([&](IFormView& okno) {
        const ControlView logo = *okno.Control(u"ImageLogoAbout");
        ASSERT_EQ(logo.images.size(), 1u);
        EXPECT_EQ(logo.images[0].bytes, plgLogoVyrobce().Graphic()->Bytes());
        EXPECT_EQ(logo.width, 260);
        EXPECT_EQ(logo.height, 64);
        EXPECT_TRUE(logo.visible);
        // Centred on the page of 704 x 445 pixels, halves rounded towards zero.
        EXPECT_EQ(logo.left, (704 - 260) / 2);
        EXPECT_EQ(logo.top, (445 - 64) / 2);
      })
      .Press(VK_RETURN);
  Spust();
}

TEST_F(OknoAbout, CtrlCAndCtrlInsertCopyTheRowsOnTheListsPageOnly) {
  Instalovano(u"020020250301", 1);
  String zkopirovano;
  driver.When(u"TfrmAbout")
      .Press(scCtrl | 'C')
      .Check([&](IFormView&) {
        zkopirovano = Clipboard().AsText();
        Clipboard().SetAsText(u"jiný text");
      })
      .Press(scCtrl | VK_INSERT)
      .Check([&](IFormView&) {
        EXPECT_EQ(Clipboard().AsText(), zkopirovano);
        Clipboard().SetAsText(u"jiný text");
      })
      .Press(scAlt | '2')
      .Press(scCtrl | 'C')
      .Check([&](IFormView&) { EXPECT_EQ(Clipboard().AsText(), u"jiný text"); })
      .Press(scAlt | '1')
      .Click(u"bCopy")
      .Check([&](IFormView&) { EXPECT_EQ(Clipboard().AsText(), zkopirovano); })
      .Press(VK_ESCAPE);
  Spust();
  // Each row is copied as caption, tab, value and CRLF; a heading keeps its tab with an empty
  // value.
  EXPECT_TRUE(zkopirovano.starts_with(u"PLUGIN\t\r\nNázev\tBrenol\r\nVerze\t2.0.2025.0301 - UNICODE (beta)\r\n"))
      << ToUtf8(zkopirovano);
  EXPECT_TRUE(zkopirovano.ends_with(u"\r\nPodpora tiché instalace pluginů\tAno")) << ToUtf8(zkopirovano);
  // 22 rows give 21 line breaks, so the last row has none after it.
  EXPECT_EQ(std::count(zkopirovano.begin(), zkopirovano.end(), u'\n'), 21);
}

TEST_F(OknoAbout, ADoubleClickOnThePathOpensThePluginsFolderAndNothingElse) {
  Instalovano(u"020020250301", 1);
  // "/" is recorded first, so a double click that opens nothing leaves it as the last opened path.
  SysShellOpen(u"/");
  driver.When(u"TfrmAbout")
      .Choose(u"LV_Info", u"SysName")
      .DoubleClick(u"LV_Info")
      .Check([&](IFormView&) { EXPECT_EQ(Bstr::Adopt(SysGetLastShellOpen()).Text(), u"/"); })
      .Choose(u"LV_Info", u"Umístění")
      .DoubleClick(u"LV_Info")
      .Press(VK_RETURN);
  Spust();
  const String cesta = plgCestaModulu();
  // The folder is the path up to and with its last slash or backslash; a path without one gives
  // npos + 1, which is 0, and so an empty text.
  EXPECT_EQ(Bstr::Adopt(SysGetLastShellOpen()).Text(), cesta.substr(0, cesta.find_last_of(u"/\\") + 1));
}

TEST_F(OknoAbout, TheInformationIconIsDrawnAtItsPlace) {
  Instalovano(u"020020250301", 1);
  driver.When(u"TfrmAbout")
      .Check([&](IFormView& okno) {
        // A look at the whole window repaints it, as the screen would.
        const std::vector<ControlView> prvky = okno.Controls();
        const ControlView ikona =
            *std::find_if(prvky.begin(), prvky.end(), [](const ControlView& c) { return c.name == u"PaintBoxInfo"; });
        // Exactly one drawing, at (0, 1), of an image 32 pixels wide.
        ASSERT_EQ(ikona.drawings.size(), 1u);
        EXPECT_EQ(ikona.drawings[0].x, 0);
        EXPECT_EQ(ikona.drawings[0].y, 1);
        ASSERT_GE(ikona.drawings[0].image, 0);
        EXPECT_EQ(ikona.images.at(static_cast<size_t>(ikona.drawings[0].image)).width, 32);
      })
      .Press(VK_RETURN);
  Spust();
  // After the run the icon list holds a valid index for the information icon.
  EXPECT_GE(plgIkony().iiInfo, 0);
}

}  // namespace
