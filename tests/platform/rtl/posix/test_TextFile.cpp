// TextFile: a file is replaced whole or not at all. A write that fails half-way (a full disk,
// played here by a file-size limit) leaves the user's earlier file as it was and no temporary file
// behind; modes and symbolic links survive a replacement; what is no regular file is refused.
#include "rtl/TextFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sysrt/sysrt.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder of its own, removed with everything in it.
class Slozka {
 public:
  Slozka() : cesta_(fs::temp_directory_path() / ("rtl-textfile-" + std::to_string(::getpid()))) {
    fs::remove_all(cesta_);
    fs::create_directory(cesta_);
  }
  ~Slozka() {
    std::error_code ignorovat;
    fs::remove_all(cesta_, ignorovat);
  }
  fs::path operator/(const char* jmeno) const { return cesta_ / jmeno; }
  // The names in the folder, so that a temporary file left behind shows.
  std::vector<std::string> Jmena() const {
    std::vector<std::string> jmena;
    for (const auto& polozka : fs::directory_iterator(cesta_)) jmena.push_back(polozka.path().filename().string());
    std::sort(jmena.begin(), jmena.end());
    return jmena;
  }

 private:
  fs::path cesta_;
};

std::string Obsah(const fs::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Zapis(const fs::path& soubor, const std::string& obsah) { std::ofstream(soubor, std::ios::binary) << obsah; }

TEST(TextFile, ReplacesTheFileWithTheTextInTheCodePage) {
  const Slozka slozka;
  const fs::path soubor = slozka / "vysledky.txt";
  Zapis(soubor, "an earlier, longer text of the user's");
  WriteTextFile(soubor.u16string(), u"Kůň\r\n", 1250);
  EXPECT_EQ(Obsah(soubor), "K\xF9\xF2\r\n");
  WriteTextFile((slozka / "novy.txt").u16string(), u"Kůň", CP_UTF8);
  EXPECT_EQ(Obsah(slozka / "novy.txt"), "K\xC5\xAF\xC5\x88");
  EXPECT_EQ(slozka.Jmena(), (std::vector<std::string>{"novy.txt", "vysledky.txt"})) << "no temporary file is left";
}

// A document a person opens with the desktop's tools: every character kept, in UTF-8, and on Linux
// without a byte-order mark, which its tools would show as a stray character.
TEST(TextFile, ADocumentIsWrittenInUtf8WithoutAMark) {
  const Slozka slozka;
  const fs::path soubor = slozka / "seznam.txt";
  Zapis(soubor, "an earlier, longer text of the user's");
  WriteDocumentFile(soubor.u16string(), u"Řada €\r\n");
  EXPECT_EQ(Obsah(soubor), "\xC5\x98" "ada \xE2\x82\xAC\r\n");
  EXPECT_EQ(DocumentMark(), "");
}

// The disk fills up while the new text is written: the write fails with an error naming the file,
// and the file still holds what it held before.
TEST(TextFile, AFailedWriteLeavesTheEarlierFileAsItWas) {
  const Slozka slozka;
  const fs::path soubor = slozka / "vysledky.txt";
  const std::string drivejsi(3000, 'x');
  Zapis(soubor, drivejsi);
  const std::u16string dlouhy(64 * 1024, u'y');

  // In a child process, whose files may grow to 4 KiB only: a longer write fails there (EFBIG)
  // as it would on a full disk. The child reports by its exit code.
  const pid_t dite = ::fork();
  ASSERT_GE(dite, 0);
  if (dite == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int vysledek = 1;  // no error raised
    try {
      WriteTextFile(soubor.u16string(), dlouhy, CP_UTF8);
    } catch (const EInOutError& e) {
      vysledek = e.Message().find(soubor.u16string()) != std::u16string::npos ? 0 : 2;
    } catch (...) {
      vysledek = 3;
    }
    ::_exit(vysledek);
  }
  int stav = 0;
  ASSERT_EQ(::waitpid(dite, &stav, 0), dite);
  ASSERT_TRUE(WIFEXITED(stav));
  EXPECT_EQ(WEXITSTATUS(stav), 0) << "1: no error, 2: the error does not name the file, 3: another exception";
  const std::string obsah = Obsah(soubor);
  EXPECT_TRUE(obsah == drivejsi) << "the file now holds " << obsah.size() << " bytes: " << obsah.substr(0, 20) << "...";
  EXPECT_EQ(slozka.Jmena(), std::vector<std::string>{"vysledky.txt"}) << "the temporary file is removed";
}

TEST(TextFile, AReplacedFileKeepsItsModeAndALinkStaysALink) {
  const Slozka slozka;
  const fs::path soubor = slozka / "vysledky.txt";
  Zapis(soubor, "old");
  fs::permissions(soubor, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path odkaz = slozka / "odkaz.txt";
  fs::create_symlink(soubor.filename(), odkaz);

  WriteTextFile(odkaz.u16string(), u"new", CP_UTF8);
  EXPECT_TRUE(fs::is_symlink(odkaz));
  EXPECT_EQ(Obsah(soubor), "new");
  EXPECT_EQ(fs::status(soubor).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(slozka.Jmena(), (std::vector<std::string>{"odkaz.txt", "vysledky.txt"}));
}

TEST(TextFile, WhatCannotBeReplacedIsRefusedAndLeftAlone) {
  const Slozka slozka;
  fs::create_directory(slozka / "slozka.txt");
  Zapis(slozka / "slozka.txt" / "uvnitr", "keep");
  EXPECT_THROW(WriteTextFile((slozka / "slozka.txt").u16string(), u"x", CP_UTF8), EInOutError);
  EXPECT_EQ(Obsah(slozka / "slozka.txt" / "uvnitr"), "keep");
  EXPECT_THROW(WriteTextFile((slozka / "chybi" / "x.txt").u16string(), u"x", CP_UTF8), EInOutError);
  EXPECT_EQ(slozka.Jmena(), std::vector<std::string>{"slozka.txt"});
}

}  // namespace
