// A script named after a Windows device (NUL, CON, COM1, nul.sql, ...) is refused before anything
// runs, as Linux refuses /dev/null: otherwise the whole installation would run to find at its
// end that the script cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/OstrelProgram.h"
#include "plugin/PluginLibrary.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(OstrelDevices, AScriptNamedAfterADeviceIsRefusedBeforeTheInstallationRuns) {
  const test_env::TemporaryFolder folder{"brenol-zarizeni"};
  const std::string devices[] = {"NUL",     "CON",     "COM1",    "LPT1", "con.sql",
                                 "nul.sql", "AUX.sql", PathText(folder.path() / "Nul.sql")};
  for (const std::string& device : devices) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunOstrelProgram({"install", "--out", device}, plugin_test::BinFolder(), in, out, err);
    EXPECT_EQ(code, kOstrelUsage) << device;
    EXPECT_THAT(err.str(), HasSubstr("ostrel: the script " + device + " cannot be written: it is not a regular file"));
    EXPECT_THAT(out.str(), IsEmpty()) << device;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
