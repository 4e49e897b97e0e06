// PictureFiles: pictures written under BRENOL_PICTURES/<test>/.
#include "win32/driver/PictureFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// A test's picture is kept only when BRENOL_PICTURES names a folder; unset or empty, nothing is
// written.
void KeepPicture(const std::string& name, const std::string& png) {
  const char* folder = std::getenv("BRENOL_PICTURES");
  if (!folder || !*folder) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Inside a running test the subfolder is "<suite>.<test>"; outside any test the pictures go to
  // "pictures".
  const std::filesystem::path into =
      std::filesystem::path(folder) / (test ? std::string(test->test_suite_name()) + "." + test->name() : "pictures");
  std::filesystem::create_directories(into);
  // Binary mode writes the PNG bytes unchanged, and a picture of the same name is replaced.
  std::ofstream(into / name, std::ios::binary) << png;
}
