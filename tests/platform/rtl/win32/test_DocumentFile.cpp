// A document a person opens with the desktop's tools on Windows: UTF-8 after the byte-order mark,
// so that Notepad and the spreadsheets read "Řada" as "Řada" whatever the ANSI code page is
// (under 1252 the plain text would lose it as "?ada").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "rtl/TextFile.h"

namespace {

std::string Obsah(const std::filesystem::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DocumentFile, IsUtf8AfterTheByteOrderMark) {
  const std::filesystem::path soubor = std::filesystem::temp_directory_path() / "rtl-document.txt";
  std::filesystem::remove(soubor);
  WriteDocumentFile(soubor.u16string(), u"Řada €\r\n");
  EXPECT_EQ(Obsah(soubor), "\xEF\xBB\xBF\xC5\x98" "ada \xE2\x82\xAC\r\n");
  std::filesystem::remove(soubor);
}

}  // namespace
