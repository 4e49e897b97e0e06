// ReplacementFile on either system: a file is replaced whole or not at all, through exactly one
// temporary file beside the target (never in another folder), and whatever becomes of the
// replacement, no temporary file is left in either folder. An existing file keeps what the system
// keeps of it besides its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/FileMarks.h"
#include "rtl/FileSystem.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(PathText(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; }

// The target in a folder of its own, inside another folder that holds nothing else: a temporary
// file made anywhere but beside the target shows in one of the two.
class Replacement : public ::testing::Test {
 protected:
  Replacement() { fs::create_directory(folder); }

  std::vector<std::string> Around() const { return Names(root.path()); }

  const test_env::TemporaryFolder root{"rtl-replacement"};
  const fs::path folder = root.path() / "vysledky";
  const fs::path target = folder / ToPath(u"výsledky.txt");
};

struct Case {
  const char* name;
  std::optional<std::string> earlier;  // the target's bytes before, if it exists
  // What happens to the open replacement; false when its Commit is not to succeed.
  std::function<bool(ReplacementFile&, const fs::path& target)> end;
  std::vector<std::string> after;  // the folder's names afterwards
  std::optional<std::string> result;  // the target's bytes afterwards, if it is a file
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

bool Commit(ReplacementFile& file, const fs::path&) {
  std::string error;
  return file.Commit(error);
}

bool Abandon(ReplacementFile&, const fs::path&) { return false; }

// A folder takes the target's place while the replacement is open: the new bytes can go nowhere.
bool CommitOverAFolder(ReplacementFile& file, const fs::path& target) {
  fs::remove(target);
  fs::create_directory(target);
  std::string error;
  const bool committed = file.Commit(error);
  EXPECT_FALSE(error.empty());
  return committed;
}

class Replacements : public Replacement, public ::testing::WithParamInterface<Case> {};

TEST_P(Replacements, GoThroughOneTemporaryFileBesideTheTargetAndLeaveNoneBehind) {
  const Case& c = GetParam();
  if (c.earlier) Put(target, *c.earlier);
  const std::vector<std::string> before = Names(folder);
  {
    std::string error;
    std::optional<ReplacementFile> file = ReplacementFile::Create(target, error);
    ASSERT_TRUE(file) << error;
    file->Write("new bytes");
    const std::vector<std::string> open = Names(folder);
    std::vector<std::string> made;
    std::set_difference(open.begin(), open.end(), before.begin(), before.end(), std::back_inserter(made));
    ASSERT_EQ(made.size(), 1u) << "one temporary file, in the target's folder";
    EXPECT_EQ(open.size(), before.size() + 1);
    EXPECT_EQ(Around(), std::vector<std::string>{"vysledky"}) << "nothing in the folder around it";
    if (c.earlier) {
      EXPECT_EQ(Contents(target), *c.earlier) << "the target stays as it was until the commit";
    }
    EXPECT_EQ(c.end(*file, target), c.result == "new bytes");
  }
  EXPECT_EQ(Names(folder), c.after);
  EXPECT_EQ(Around(), std::vector<std::string>{"vysledky"});
  if (c.result) {
    EXPECT_EQ(Contents(target), *c.result);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replacements,
    ::testing::Values(Case{"ANewFile", std::nullopt, Commit, {"výsledky.txt"}, "new bytes"},
                      Case{"AnExistingFile", "an earlier, longer text", Commit, {"výsledky.txt"}, "new bytes"},
                      Case{"ANewFileNeverCommitted", std::nullopt, Abandon, {}, std::nullopt},
                      Case{"AnExistingFileNeverCommitted", "earlier", Abandon, {"výsledky.txt"}, "earlier"},
                      Case{"AFolderInTheTargetsPlace", "earlier", CommitOverAFolder, {"výsledky.txt"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Replacement, WhatCannotBeReplacedIsRefusedBeforeAnythingIsMade) {
  fs::create_directory(target);
  for (const fs::path& refused : {target, folder / ToPath(u"chybí") / "x.txt"}) {
    std::string error;
    EXPECT_FALSE(ReplacementFile::Create(refused, error)) << PathText(refused);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(Names(folder), std::vector<std::string>{"výsledky.txt"});
  EXPECT_EQ(Around(), std::vector<std::string>{"vysledky"});
}

TEST_F(Replacement, AnExistingFileKeepsItsMarks) {
  Put(target, "earlier");
  GiveUnusualMarks(target);
  ASSERT_TRUE(HasUnusualMarks(target));
  WriteFileWhole(FromPath(target), "new bytes");
  EXPECT_EQ(Contents(target), "new bytes");
  EXPECT_TRUE(HasUnusualMarks(target));
  EXPECT_EQ(Names(folder), std::vector<std::string>{"výsledky.txt"});
}

// Windows' devices, which no file of a folder can be, whatever system judges the name.
TEST(WindowsDeviceNames, AreTheDevicesInAnyCaseWithAnyExtension) {
  for (const char16_t* device : {u"NUL", u"nul.sql", u"CON", u"con.sql", u"AUX.sql", u"prn", u"COM1", u"lpt9.txt",
                                 u"Con ", u"NUL.", u"nul .txt", u"COM\u00B9", u"CONIN$", u"conout$.log", u"nul:"})
    EXPECT_TRUE(IsWindowsDeviceName(device)) << ToUtf8(device);
  for (const char16_t* file : {u"NULL", u"CON1", u"COM0", u"COM10", u"LPT", u"console.txt", u"xNUL", u"nul_x.sql",
                               u".nul", u"", u"výsledky.txt"})
    EXPECT_FALSE(IsWindowsDeviceName(file)) << ToUtf8(file);
}

}  // namespace
