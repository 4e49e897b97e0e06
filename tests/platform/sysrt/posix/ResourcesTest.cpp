// The icon resources of the process's executable (this test program links the host's icons, as the
// host does) and of a file opened for its resources; the code-page conversion.
#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sysrt/sysrt.h"

namespace {

std::optional<std::string> GroupIcon(int64_t module, const std::u16string& name) {
  const int32_t length = SysLoadGroupIcon(module, name.c_str(), nullptr, 0);
  if (length < 0) return std::nullopt;
  std::string data(static_cast<size_t>(length), '\0');
  EXPECT_EQ(SysLoadGroupIcon(module, name.c_str(), reinterpret_cast<uint8_t*>(data.data()), length), length);
  return data;
}

// The widths of the images an ICO stream lists, after checking that every image lies inside it.
std::vector<int> IconWidths(const std::string& ico) {
  std::vector<int> widths;
  uint16_t count = 0;
  std::memcpy(&count, ico.data() + 4, 2);
  for (uint16_t i = 0; i < count; ++i) {
    const char* entry = ico.data() + 6 + 16 * i;
    uint32_t size = 0, offset = 0;
    std::memcpy(&size, entry + 8, 4);
    std::memcpy(&offset, entry + 12, 4);
    EXPECT_LE(offset + size, ico.size());
    widths.push_back(static_cast<uint8_t>(entry[0]));
  }
  return widths;
}

std::string ExecutablePath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Where the resource section's contents start in an ELF image, found through its section headers
// as the loader of resources finds them (the table's magic may occur elsewhere too: in the code
// that names it, in debugging information); npos when the image has no such section.
size_t ResourceSectionOffset(const std::string& image) {
  Elf64_Ehdr header{};
  if (image.size() < sizeof header) return std::string::npos;
  std::memcpy(&header, image.data(), sizeof header);
  const auto sectionHeader = [&](size_t index) {
    Elf64_Shdr section{};
    const size_t at = header.e_shoff + index * sizeof(Elf64_Shdr);
    if (at + sizeof section <= image.size()) std::memcpy(&section, image.data() + at, sizeof section);
    return section;
  };
  const Elf64_Shdr names = sectionHeader(header.e_shstrndx);
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr section = sectionHeader(i);
    const size_t name = names.sh_offset + section.sh_name;
    if (name < image.size() && std::strcmp(image.c_str() + name, ".ostrel_rsrc") == 0) return section.sh_offset;
  }
  return std::string::npos;
}

}  // namespace

TEST(Resources, TheExecutableGivesAGroupIconWithAllItsSizesAsAnIcoStream) {
  const std::optional<std::string> info = GroupIcon(0, u"X_INFO");
  ASSERT_TRUE(info);
  ASSERT_GE(info->size(), 6u);
  EXPECT_EQ(info->substr(0, 4), std::string("\0\0\1\0", 4));
  EXPECT_EQ(IconWidths(*info), (std::vector<int>{16, 24, 32, 48}));
}

TEST(Resources, NamesOfTheSecondStyleExistExceptForTheMainIcon) {
  const int64_t self = SysGetModuleHandle(nullptr);
  EXPECT_NE(self, 0);
  EXPECT_TRUE(GroupIcon(self, u"MAINICON"));
  EXPECT_TRUE(GroupIcon(self, u"xc_x_info")) << "names compare without regard to case";
  EXPECT_FALSE(GroupIcon(self, u"XC_MAINICON"));
  EXPECT_FALSE(GroupIcon(self, u"X_NO_SUCH_ICON"));
  EXPECT_EQ(SysGetModuleHandle(u"Ostrel.exe"), 0) << "no module of that name is loaded here";
}

TEST(Resources, ADamagedTableIsReportedOnceAndHasNoResources) {
  // A copy of this program whose resource table has a count far beyond its end.
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("sysrt-damaged-" + std::to_string(getpid()));
  std::ifstream source(ExecutablePath(), std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  const size_t table = ResourceSectionOffset(image);
  ASSERT_NE(table, std::string::npos);
  ASSERT_EQ(image.compare(table, 8, "OSTRSRC1"), 0) << "the table starts with its magic";
  image.replace(table + 8, 4, "\xFF\xFF\xFF\x7F");
  std::ofstream(copy, std::ios::binary) << image;

  const int64_t module = SysLoadResourceModule(copy.c_str());
  ASSERT_LT(module, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SysLoadGroupIcon(module, u"X_INFO", nullptr, 0), -1);
  EXPECT_EQ(SysLoadGroupIcon(module, u"MAINICON", nullptr, 0), -1);
  const std::string reported = testing::internal::GetCapturedStderr();
  std::filesystem::remove(copy);
  EXPECT_NE(reported.find(copy.string()), std::string::npos) << reported;
  EXPECT_EQ(reported.find("sysrt:"), reported.rfind("sysrt:")) << "reported once: " << reported;
}

TEST(Resources, AFileWithoutResourcesHasNoneAndIsNoError) {
  const int64_t module = SysLoadResourceModule(SYSRT_PEER_PATH);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SysLoadGroupIcon(module, u"X_INFO", nullptr, 0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The stand-in's default code page is 1250 (the shared cases are in CodePageTest.cpp).
TEST(CodePages, TheDefaultIsCodePage1250) {
  char byte = 0;
  EXPECT_EQ(SysWideCharToMultiByte(CP_ACP, u"ř", 1, &byte, 1, nullptr), 1);
  EXPECT_EQ(byte, '\xF8');
}

TEST(CodePages, AnUnknownCodePageIsRefused) {
  EXPECT_EQ(SysWideCharToMultiByte(437, u"a", 1, nullptr, 0, nullptr), -1);
  EXPECT_EQ(SysIsValidCodePage(437), 0);
}
