// The product's windows through the Win32 window driver: each window the host's administration
// commands open stands as native controls at the form's bounds, takes a script's input through
// the real windows, and leaves its pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "core/plgObjekt.h"
#include "host/ScriptedSession.h"
#include "host/win32/driver/Win32Driver.h"
#include "ostrel/ComError.h"
#include "rtl/String.h"
#include "sysrt/WindowDriver.h"
#include "win32/driver/PictureFiles.h"
#include "win32/driver/WindowChecks.h"

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using win32driver::Win32Driver;
using win32driver::Win32DriverOptions;

// Runs an administration command of the host's plug-in browse with a script (or a policy) on
// the real windows, checking every window's geometry as it is shown.
class OknaProduktu : public ::testing::Test {
 protected:
  void Spust(int32_t command, const std::string& script,
             Win32DriverOptions::Policy policy = Win32DriverOptions::Policy::Ask) {
    std::istringstream in(script);
    Win32DriverOptions options;
    options.policy = policy;
    options.script = policy == Win32DriverOptions::Policy::Ask ? &in : nullptr;
    options.out = &out;
    options.shown = [this](const std::u16string& form) {
      shown.push_back(ToUtf8(form));
      for (const std::string& wrong : MisplacedControls(*driver, form)) misplaced.push_back(ToUtf8(form) + " " + wrong);
    };
    options.picture = [this](const win32driver::WindowPicture& picture) {
      pictures.push_back(picture.name);
      KeepPicture(picture.name, picture.png);
    };
    driver = std::make_unique<Win32Driver>(std::move(options));
    SysSetWindowDriver(driver.get());
    host.browse.id = plgPrehledSpravyPluginu;
    host.browse.command = command;
    const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
    const HRESULT result = plugin->Run(&host);
    SysSetWindowDriver(nullptr);
    EXPECT_EQ(result, S_OK) << ToUtf8(TakeErrorText()) << "\n" << out.str();
  }

  ScriptedSession host;
  std::unique_ptr<Win32Driver> driver;
  std::ostringstream out;
  std::vector<std::string> shown;
  std::vector<std::string> misplaced;
  std::vector<std::string> pictures;
};

TEST_F(OknaProduktu, TheAboutWindowStandsAtItsBoundsAndSwitchesPagesWithAltDigits) {
  host.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(u"020020250301"), Variant(1)}});
  Spust(plgPrikazOProgramu, "key Alt+2\nkey Alt+1\nclick bOK\n");
  EXPECT_THAT(shown, Contains("TfrmAbout"));
  EXPECT_THAT(misplaced, IsEmpty());
  EXPECT_THAT(out.str(), ::testing::HasSubstr("closed with 1)"));
  EXPECT_THAT(pictures, Contains("001-TfrmAbout.png"));
}

TEST_F(OknaProduktu, TheTranslationWindowTakesAPasswordAndRefusesAMissingFolder) {
  Spust(plgPrikazPrekladyDoDLL, "type EditHeslo heslo\nclick bOK\nclick bStorno\n");
  EXPECT_THAT(shown, Contains("TfrmPreklady"));
  EXPECT_THAT(misplaced, IsEmpty());
  // The folder is empty: the host is told so, and the window stays until Storno.
  std::vector<std::string> methods;
  for (const HostCall& call : host.Calls()) methods.push_back(ToUtf8(call.method));
  EXPECT_THAT(methods, Contains("ShowError"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr("> type EditHeslo *****\n"));
}

TEST_F(OknaProduktu, TheInstallationWindowStandsAtItsBoundsAndEscapeCancelsIt) {
  Spust(plgPrikazInstalace, "", Win32DriverOptions::Policy::No);
  EXPECT_THAT(shown, Contains("TfrmInstalace"));
  EXPECT_THAT(misplaced, IsEmpty());
}

}  // namespace
