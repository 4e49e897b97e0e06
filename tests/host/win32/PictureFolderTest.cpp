// The pictures folder on Windows removes the pages and pictures an earlier run left, through a
// handle to each file of the folder itself, and keeps every other file. (A link among those names
// is the shell's to plant: PictureLinks.sh.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/PictureFolder.h"
#include "rtl/FileSystem.h"
#include "support/TestEnvironment.h"

namespace {

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(PathText(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PictureFolderWin32, ClearingRemovesAnEarlierRunsPagesAndPicturesOnly) {
  const test_env::TemporaryFolder temporary{"brenol-obrazky"};
  const std::filesystem::path folder = temporary.path() / ToPath(u"obrázky");
  std::filesystem::create_directory(folder);
  for (const char* name : {"001-TfrmAbout.html", "007-TsqAlterForm.png", "poznamky.txt", ".probe"})
    std::ofstream(folder / name) << "earlier";
  std::string error;
  const std::optional<PictureFolder> pictures = PictureFolder::Open(folder, error);
  ASSERT_TRUE(pictures) << error;
  EXPECT_TRUE(pictures->ClearEarlierPictures(".probe", error)) << error;
  EXPECT_EQ(Names(folder), std::vector<std::string>{"poznamky.txt"});
  EXPECT_TRUE(pictures->RemoveFile("poznamky.txt", error)) << error;
  EXPECT_TRUE(pictures->RemoveFile("chybi.png", error)) << "a missing file is no error";
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
