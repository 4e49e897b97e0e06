// The dispensary's windows through the Win32 window driver, driven by the storekeeper's day
// (host/fixtures/den) with its console scripts played as real input: every window each step opens
// (series, document, line and bar-code editors, the realization's result window) stands as native
// controls at the form's bounds whenever it is shown or changed, and what the person typed,
// clicked and pressed reaches the database as the step expects. The progress window, which no step
// of the day opens, is shown by itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dispensary/frAkce.h"
#include "rtl/String.h"
#include "support/TsqlAssert.h"
#include "win32/driver/FixtureCommand.h"
#include "win32/driver/ShownWindows.h"
#include "win32/driver/WindowChecks.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using win32driver::Win32DriverOptions;

const std::filesystem::path kDen = std::filesystem::path(BRENOL_SOURCE_DIR) / "host/fixtures/den";

std::string Obsah(const std::filesystem::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Krok {
  const char* nazev;  // the fixture without ".fix"; its script "<nazev>.vstup" when it has one
  int32_t browse;
  int32_t command;
  std::vector<std::string> settings;
  bool yes;                          // --yes instead of a script
  std::vector<std::string> windows;  // the classes shown, in order
  const char* sql;                   // a statement the person's input leads to
};

void PrintTo(const Krok& k, std::ostream* out) { *out << k.nazev; }

class DenOkny : public ::testing::TestWithParam<Krok> {};

TEST_P(DenOkny, EveryWindowStandsAtItsBoundsAndThePersonsInputReachesTheDatabase) {
  const Krok& k = GetParam();
  const std::filesystem::path vstup = kDen / (std::string(k.nazev) + ".vstup");
  ShownWindows windows(k.yes ? std::string() : Obsah(vstup),
                       k.yes ? Win32DriverOptions::Policy::Yes : Win32DriverOptions::Policy::Ask);
  FixtureCommand command(kDen / (std::string(k.nazev) + ".fix"));
  EXPECT_EQ(command.Run(k.browse, k.command, k.settings), S_OK) << ToUtf8(command.Error()) << windows.Transcript();
  EXPECT_THAT(command.Problems(), IsEmpty());
  EXPECT_THAT(windows.shown, ElementsAreArray(k.windows)) << windows.Transcript();
  EXPECT_THAT(windows.misplaced, IsEmpty());
  std::vector<std::string> sql;
  for (const String& s : command.Sql()) sql.push_back(ToUtf8(s));
  EXPECT_THAT(sql, Contains(HasSubstr(k.sql)));
  ExpectAllValidTsql(command.Sql());
}

INSTANTIATE_TEST_SUITE_P(
    Kroky, DenOkny,
    ::testing::Values(
        Krok{"01-rada", 100004, 61, {}, false, {"TfedQDRady"},
             "VALUES(N'D',N'Dílna',0,0,0,0,0,0,0,2,0,0,0,0,0)"},
        Krok{"02-zapujcka", 100002, 71, {}, false, {"TfedQDDoklady"}, "IDZam=12,\rPoznamka=N'Montáž linky 3'"},
        Krok{"03-naradi",
             100002,
             72,
             {"browse.currentId=1"},
             false,
             {"TfedQDDoklady", "TfedQDPohyby", "TfrmZadejBarCode", "TfedQDPohyby"},
             "where BC.BarCode=N'8595001234567'"},
        Krok{"04-realizace", 100002, 41, {"browse.currentId=1"}, true, {"TAkceList"},
             "EXEC KEP_QD_RealizaceDokladu @ID=1"},
        Krok{"05-vratka",
             100008,
             91,
             {"browse.currentId=101", "browse.markedIds=101"},
             false,
             {"TfedQDDoklady"},
             "where ID in (101)"}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.nazev)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The realization's result window waits for the person, who saves the list with the "Uložit" tool
// button (a path answered in the save dialog) and closes the window with OK.
TEST(VysledkyOkno, TheResultListIsSavedWithItsToolButtonAndTheWindowClosesWithOk) {
  const std::filesystem::path soubor = std::filesystem::temp_directory_path() / "brenol-vysledky.txt";
  std::filesystem::remove(soubor);
  ShownWindows windows("click tbUlozit\n" + soubor.string() + "\nclick OK\n");
  FixtureCommand command(std::filesystem::path(BRENOL_SOURCE_DIR) / "host/fixtures/realizace.fix");
  EXPECT_EQ(command.Run(100002, 41), S_OK) << ToUtf8(command.Error());
  EXPECT_THAT(windows.shown, ::testing::ElementsAre("TAkceList"));
  EXPECT_THAT(windows.Transcript(), ::testing::Not(HasSubstr("! ")));
  // A document in UTF-8 after its byte-order mark, as the system's editors and spreadsheets read
  // it whatever the ANSI code page: every letter is kept.
  const std::string ulozeno = Obsah(soubor);
  EXPECT_TRUE(ulozeno.starts_with("\xEF\xBB\xBF")) << ulozeno;
  EXPECT_THAT(ulozeno, HasSubstr(ToUtf8(u"Řada  Pořadové číslo  Stav")));
  EXPECT_THAT(ulozeno, HasSubstr("OK  A     1"));
  EXPECT_THAT(ulozeno, HasSubstr(ToUtf8(u"Wr  A     2               Doklad Brenolu je již realizován.")));
  std::filesystem::remove(soubor);
}

// The progress window of a long run: borderless, its bars and texts stacked as the run set them.
TEST(PrubehOkno, TheProgressWindowStandsAtItsBoundsWithOneAndWithTwoBars) {
  ShownWindows windows("");
  {
    Owned<TAkce> prubeh = TAkce::CShow1(u"Generování výdejek", 0, 10, nullptr, false, true);
    prubeh->Progres1(3);
    windows.Driver().Idle(false);
    EXPECT_EQ(ProgressPosition(windows.Driver(), u"TAkce", u"ProgressBar1"), 3);
    TAkce::Kill(prubeh);
  }
  {
    bool stop = false;
    Owned<TAkce> prubeh = TAkce::CShow2(u"Doklady", u"Položky", 0, 4, &stop, true);
    prubeh->Progres2(1, u"Položka 2");
    windows.Driver().Idle(false);
    TAkce::Kill(prubeh);
  }
  EXPECT_THAT(windows.shown, ::testing::ElementsAre("TAkce", "TAkce"));
  EXPECT_THAT(windows.misplaced, IsEmpty());
}

}  // namespace
