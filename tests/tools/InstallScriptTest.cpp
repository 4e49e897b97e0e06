// The whole script that `ostrel install` writes, on the empty database and on the installed,
// up-to-date one, is T-SQL that SQL Server 2008 parses: every batch between its GO lines,
// including the procedures, the trigger and the views that EXEC creates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/OstrelProgram.h"
#include "host/SqlSkript.h"
#include "plugin/PluginLibrary.h"
#include "support/TsqlAssert.h"

namespace {

struct Database {
  const char* name;
  std::vector<std::string> options;
  int createdProcedures;  // the script's CREATE PROCEDURE batches: the procedures' texts checked
};

void PrintTo(const Database& database, std::ostream* out) { *out << database.name; }

const std::string kInstalled = (std::filesystem::path(BRENOL_SOURCE_DIR) / "host" / "fixtures" / "installed.fix").string();

const Database kDatabases[] = {
    {"Empty", {}, 3},
    {"Installed", {"--fixture", kInstalled}, 0},
};

// The batches of a script as the writer ends them: each with a line "GO", the first behind the
// byte-order mark of the file.
std::vector<String> Batches(const std::string& script) {
  std::vector<String> batches;
  EXPECT_TRUE(script.starts_with(kSqlSkriptBom));
  std::istringstream lines(script.substr(script.starts_with(kSqlSkriptBom) ? kSqlSkriptBom.size() : 0));
  std::string line, batch;
  while (std::getline(lines, line)) {
    if (line == "GO") {
      batches.push_back(FromUtf8(batch));
      batch.clear();
    } else {
      batch += line + '\n';
    }
  }
  EXPECT_EQ(batch, "") << "text after the last GO";
  return batches;
}

class InstallScript : public ::testing::TestWithParam<Database> {};

TEST_P(InstallScript, IsTsqlThatSqlServer2008Parses) {
  const plugin_test::TemporaryRegistry registry;
  const std::filesystem::path file = registry.file().parent_path() / "install.sql";
  std::vector<std::string> arguments = {"install", "--out", file.string()};
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  std::istringstream in;
  std::ostringstream out, err;
  ASSERT_EQ(RunOstrelProgram(arguments, plugin_test::BinFolder(), in, out, err), kOstrelOk) << out.str() << err.str();
  std::ifstream script(file, std::ios::binary);
  std::stringstream text;
  text << script.rdbuf();

  const std::vector<String> batches = Batches(text.str());
  EXPECT_GT(batches.size(), 100u);
  ExpectAllValidTsql(batches);
  EXPECT_EQ(std::count_if(batches.begin(), batches.end(),
                          [](const String& batch) { return batch.starts_with(u"CREATE PROCEDURE "); }),
            GetParam().createdProcedures);
}

INSTANTIATE_TEST_SUITE_P(Ostrel, InstallScript, ::testing::ValuesIn(kDatabases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
