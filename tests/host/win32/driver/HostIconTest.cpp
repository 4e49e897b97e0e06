// The host's icon on the plug-in's windows: the icon the host hands over (GetApplicationIcon), which
// the run adopts, is what every top-level window of the plug-in shows in its caption and task
// switcher, big and small (a modal window, an editor over the host's browse, the result window of a
// long run); a host that hands over no icon, or a number that is no icon, leaves the windows the
// program's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/plgObjekt.h"
#include "host/ScriptedSession.h"
#include "rtl/String.h"
#include "win32/driver/DesktopReadings.h"
#include "win32/driver/FixtureCommand.h"
#include "win32/driver/ShownWindows.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using win32driver::Win32DriverOptions;

const std::filesystem::path kDen = std::filesystem::path(BRENOL_SOURCE_DIR) / "host/fixtures/den";

struct Ikony {
  int64_t big = 0;
  int64_t small = 0;
  bool operator==(const Ikony&) const = default;
};

void PrintTo(const Ikony& i, std::ostream* out) { *out << "big " << i.big << ", small " << i.small; }

// Notes the icons of each window as it is shown, by class.
void ZapisujIkony(ShownWindows& windows, std::map<std::string, Ikony>& ikony) {
  windows.onShown = [&windows, &ikony](const std::u16string& form) {
    ikony[ToUtf8(form)] = {WindowIcon(windows.Driver(), form, true), WindowIcon(windows.Driver(), form, false)};
  };
}

HRESULT OProgramu(int64_t ikona) {
  ScriptedSession host;
  host.environment.applicationIcon = ikona;
  host.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(u"020020250301"), Variant(1)}});
  String chyba;
  const HRESULT result = RunPluginCommand(host, plgPrehledSpravyPluginu, plgPrikazOProgramu, chyba);
  if (FAILED(result)) ADD_FAILURE() << ToUtf8(chyba);
  return result;
}

TEST(IkonaHostitele, AboutShowsTheHostsIcon) {
  const HostIcon ikona;
  ShownWindows windows("click bOK\n");
  std::map<std::string, Ikony> ikony;
  ZapisujIkony(windows, ikony);
  EXPECT_EQ(OProgramu(ikona.Handle()), S_OK);
  EXPECT_THAT(ikony, ElementsAre(Pair("TfrmAbout", Ikony{ikona.Handle(), ikona.Handle()})));
}

// An editor the host's browse opens, and the result window of a long run (a window without a loop
// of its own), on the database states of the storekeeper's day.
TEST(IkonaHostitele, TheDocumentEditorAndTheResultWindowShowTheHostsIcon) {
  const HostIcon ikona;
  const std::string nastaveni = "applicationIcon=" + std::to_string(ikona.Handle());
  std::map<std::string, Ikony> ikony;
  for (const auto& [krok, prikaz] : {std::pair{"02-zapujcka", 71}, std::pair{"04-realizace", 41}}) {
    ShownWindows windows(krok == std::string("02-zapujcka") ? "click ButtonStorno\n" : "",
                         krok == std::string("02-zapujcka") ? Win32DriverOptions::Policy::Ask
                                                            : Win32DriverOptions::Policy::Yes);
    ZapisujIkony(windows, ikony);
    FixtureCommand command(kDen / (std::string(krok) + ".fix"));
    EXPECT_EQ(command.Run(100002, prikaz, {nastaveni, "browse.currentId=1"}), S_OK) << ToUtf8(command.Error());
  }
  const Ikony hostitele{ikona.Handle(), ikona.Handle()};
  EXPECT_THAT(ikony, ElementsAre(Pair("TAkceList", hostitele), Pair("TfedQDDoklady", hostitele)));
}

// No icon (0), or a substitute host's made-up number that is no icon: the window is given none and
// shows its class's, the program's own.
TEST(IkonaHostitele, WithoutAnIconOfTheHostAWindowKeepsTheProgramsOwn) {
  for (const int64_t zadna : {int64_t{0}, int64_t{0x10002}}) {
    ShownWindows windows("click bOK\n");
    std::map<std::string, Ikony> ikony;
    ZapisujIkony(windows, ikony);
    EXPECT_EQ(OProgramu(zadna), S_OK);
    EXPECT_THAT(ikony, ElementsAre(Pair("TfrmAbout", Ikony{})));
  }
}

}  // namespace
