// The windows of the host's plug-in administration through the Win32 window driver: each one the
// commands of browse 871 open (installation with its alteration windows, About, translations,
// configuration) and the automatic import offered after an installation stands as native controls
// at the form's bounds, takes a script's input through the real windows, and leaves its pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/plgObjekt.h"
#include "host/ScriptedSession.h"
#include "installer/plgAlter.h"
#include "rtl/String.h"
#include "support/TsqlAssert.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "win32/driver/FixtureCommand.h"
#include "win32/driver/ImportOffer.h"
#include "win32/driver/ShownWindows.h"
#include "win32/driver/WindowChecks.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using win32driver::Win32DriverOptions;

const std::filesystem::path kFixtures = std::filesystem::path(BRENOL_SOURCE_DIR) / "tests/host/win32/driver/fixtures";

// Runs an administration command of the host's plug-in browse on the real windows.
HRESULT Spust(ScriptedSession& host, int32_t command) {
  String chyba;
  const HRESULT result = RunPluginCommand(host, plgPrehledSpravyPluginu, command, chyba);
  if (FAILED(result)) ADD_FAILURE() << ToUtf8(chyba);
  return result;
}

TEST(OknaSpravy, TheAboutWindowStandsAtItsBoundsAndSwitchesPagesWithAltDigits) {
  ShownWindows windows("key Alt+2\nkey Alt+1\nclick bOK\n");
  ScriptedSession host;
  host.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(u"020020250301"), Variant(1)}});
  EXPECT_EQ(Spust(host, plgPrikazOProgramu), S_OK);
  EXPECT_THAT(windows.shown, ElementsAre("TfrmAbout"));
  EXPECT_THAT(windows.misplaced, IsEmpty());
  EXPECT_THAT(windows.Transcript(), HasSubstr("closed with 1)"));
  EXPECT_THAT(windows.pictures, Contains("001-TfrmAbout.png"));
}

TEST(OknaSpravy, TheTranslationWindowTakesAPasswordAndRefusesAMissingFolder) {
  ShownWindows windows("type EditHeslo heslo\nclick bOK\nclick bStorno\n");
  ScriptedSession host;
  EXPECT_EQ(Spust(host, plgPrikazPrekladyDoDLL), S_OK);
  EXPECT_THAT(windows.shown, ElementsAre("TfrmPreklady"));
  EXPECT_THAT(windows.misplaced, IsEmpty());
  // The folder is empty: the host is told so, and the window stays until Storno.
  std::vector<std::string> methods;
  for (const HostCall& call : host.Calls()) methods.push_back(ToUtf8(call.method));
  EXPECT_THAT(methods, Contains("ShowError"));
  EXPECT_THAT(windows.Transcript(), HasSubstr("> type EditHeslo *****\n"));
}

TEST(OknaSpravy, TheInstallationWindowStandsAtItsBoundsAndEscapeCancelsIt) {
  ShownWindows windows("", Win32DriverOptions::Policy::No);
  // The first line is bold, the one below it is not, as the form's fonts say.
  std::vector<int32_t> weights;
  windows.onShown = [&](const std::u16string&) {
    weights = {ControlFontWeight(windows.Driver(), u"TfrmInstalace", u"LabelPrihlaseni"),
               ControlFontWeight(windows.Driver(), u"TfrmInstalace", u"LabelCoTestuji")};
  };
  ScriptedSession host;
  EXPECT_EQ(Spust(host, plgPrikazInstalace), S_OK);
  EXPECT_THAT(weights, ElementsAre(700, 400));
  EXPECT_THAT(windows.shown, ElementsAre("TfrmInstalace"));
  EXPECT_THAT(windows.misplaced, IsEmpty());
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty());
}

// On the empty database the installation shows its alteration window for every schema block, each
// confirmed with Enter, and records the version.
TEST(OknaSpravy, TheInstallationsAlterationWindowsStandAtTheirBoundsAndEnterRunsThem) {
  ShownWindows windows("", Win32DriverOptions::Policy::Yes);
  ScriptedSession host;
  EXPECT_EQ(Spust(host, plgPrikazInstalace), S_OK);
  ASSERT_FALSE(windows.shown.empty());
  EXPECT_EQ(windows.shown.front(), "TfrmInstalace");
  EXPECT_THAT(std::vector<std::string>(windows.shown.begin() + 1, windows.shown.end()),
              testing::Each(std::string("TsqAlterForm")));
  EXPECT_GE(windows.shown.size(), 3u);
  EXPECT_THAT(windows.misplaced, IsEmpty());
  std::vector<std::string> batches;
  for (const String& batch : host.ExecutedBatches()) batches.push_back(ToUtf8(batch));
  EXPECT_THAT(batches, Contains(HasSubstr("ZmenyOK=1")));
  EXPECT_THAT(batches, Contains(HasSubstr("Instalace OK - 2.0.2025.0301")));
  ExpectAllValidTsql(host.ExecutedBatches());
}

// The alteration window of a schema block with changes a person may leave out: its frame has the
// system menu and maximise but no minimise; Alt+C shows the changes' check boxes at once (no click
// on the tree needed), Down moves through the tree, and a click on a check box leaves the change
// out of the script.
TEST(OknaSpravy, TheAlterationWindowsCheckBoxesShowAtAltCAndItsTreeTakesKeys) {
  AutomatickaInstalace = false;
  std::vector<TplgTabulkaAlterace> tabulky = {
      {u"KTabQDDoklady",
       {{u"Cislo", {{u"INT -> BIGINT", {u"ALTER TABLE KTabQDDoklady ALTER COLUMN Cislo BIGINT"}}}}}}};
  std::vector<TplgObjektAlterace> objekty;
  std::vector<String> skript = {u"ALTER TABLE KTabQDDoklady ALTER COLUMN Cislo BIGINT"};
  ShownWindows windows(
      "key Alt+C\n"
      "node TreeView1 PlugKorvex2Brenol\n"
      "key Down\n"
      "key Down\n"
      "state TreeView1 PlugKorvex2Brenol/KTabQDDoklady/Cislo/INT -> BIGINT\n"
      "click ButtonProvest\n");
  bool checkBoxAtOnce = false;
  bool minimize = true;
  bool maximize = false;
  std::u16string selectedAfterDowns;
  int downs = 0;
  windows.onPlayed = [&](const std::string& line) {
    if (line == "key Down" && ++downs == 2) {
      const auto* tree = dynamic_cast<TTreeView*>(Screen().ActiveForm()->FindComponent(u"TreeView1"));
      if (tree && tree->Selected()) selectedAfterDowns = tree->Selected()->Text();
    }
    if (line == "key Alt+C") {
      checkBoxAtOnce = TreeNodeHasCheckBox(windows.Driver(), u"TsqAlterForm", u"TreeView1", 3);
      minimize = HasMinimizeBox(windows.Driver(), u"TsqAlterForm");
      maximize = HasMaximizeBox(windows.Driver(), u"TsqAlterForm");
    }
  };
  ScriptedSession host;
  const Ostrel ostrel(&host);
  EXPECT_TRUE(plgProvedAlteraci(ostrel, &tabulky, &objekty, skript, {}));
  EXPECT_TRUE(checkBoxAtOnce);
  EXPECT_EQ(selectedAfterDowns, u"Cislo");
  EXPECT_FALSE(minimize);
  EXPECT_TRUE(maximize);
  EXPECT_THAT(windows.misplaced, IsEmpty());
  // The change was left out: nothing ran.
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty()) << windows.Transcript();
}

// The configuration command: the host opens the configuration's one row in its editor, where a
// person's click ticks the bar-code switch, which the editor then saves.
TEST(OknaSpravy, TheConfigurationEditorStandsAtItsBoundsAndSavesWhatWasTicked) {
  ShownWindows windows("tick chVyberPolBC\nclick ButtonOK\n");
  FixtureCommand command(kFixtures / "konfigurace.fix");
  EXPECT_EQ(command.Run(plgPrehledSpravyPluginu, plgPrikazKonfigurace), S_OK) << ToUtf8(command.Error());
  EXPECT_THAT(command.Problems(), IsEmpty());
  EXPECT_THAT(windows.shown, ElementsAre("TfedQDKonfigurace"));
  EXPECT_THAT(windows.misplaced, IsEmpty());
  std::vector<std::string> updates;
  for (const String& sql : command.Sql())
    if (sql.starts_with(u"UPDATE KTabQDKonfigurace")) updates.push_back(ToUtf8(sql));
  EXPECT_THAT(updates, ElementsAre(HasSubstr("VyberPolBC=1,")));
  ExpectAllValidTsql(command.Sql());
}

// The offer after an installation: both groups are new, a person unticks the forms and confirms;
// the filters are imported by the host and the declined forms noted.
TEST(OknaSpravy, TheAutomaticImportStandsAtItsBoundsAndImportsWhatStaysTicked) {
  ImportOffer nabidka("brenol-win32-autoimp");
  ScriptedSession& host = nabidka.host;
  {
    ShownWindows windows("untick chbTiskForm\nclick bOK\n");
    nabidka.Offer();
    EXPECT_THAT(windows.shown, ElementsAre("TfrmPlgAutoImport"));
    EXPECT_THAT(windows.misplaced, IsEmpty());
  }
  // The host imports the filters only (its kind 2); the forms' refusal goes to the journal.
  ASSERT_EQ(host.CallsOf(u"ImportFile").size(), 1u);
  EXPECT_EQ(host.CallsOf(u"ImportFile")[0].arguments.front(), u"2");
  std::vector<std::string> batches;
  for (const String& batch : host.ExecutedBatches()) batches.push_back(ToUtf8(batch));
  EXPECT_THAT(batches, Contains(HasSubstr("hp_ZapisDoZurnalu")));
  ExpectAllValidTsql(host.ExecutedBatches());
}

}  // namespace
