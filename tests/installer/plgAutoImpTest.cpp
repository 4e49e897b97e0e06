// Automatic import at the end of an installation: which files are offered, what the window's
// answers record, and which language file a legislation takes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "definitions/plgType.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "installer/plgAutoImp.h"
#include "rtl/Format.h"
#include "support/KonfiguraceZkousky.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;


// Each query reads the stored date of one import group. Tests answer these queries through
// UlozeneDatum.
constexpr StringView kDotazFiltru = u"SELECT DatumDistribFiltru FROM TabPluginInfo WHERE NazevSys=N'PlugZkouska'";
constexpr StringView kDotazFormularu = u"SELECT DatumDistribTiskForm FROM TabPluginInfo WHERE NazevSys=N'PlugZkouska'";

class AutomatickyImport : public ::testing::Test {
 protected:
  AutomatickyImport() {
    // The folder name includes the random seed and the test name. Different tests and repeated
    // runs therefore never share files.
    slozka_ = std::filesystem::temp_directory_path() /
              ("brenol-autoimp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(slozka_);
    // The legislation setting is global. Resetting it here and in the destructor keeps one test's
    // setting out of the next.
    plgNastavLegislativu(0);
    // A NULL forms date means a forms file is offered whenever one exists.
    UlozeneDatum(kDotazFormularu, Variant::Null());
  }
  ~AutomatickyImport() override {
    std::filesystem::remove_all(slozka_);
    plgNastavLegislativu(0);
  }

  // A file whose modification time is noon of the given day (local time).
  void Soubor(const char* nazev, int rok, int mesic, int den) {
    const std::filesystem::path cesta = slozka_ / nazev;
    std::ofstream(cesta) << "export";
    std::tm poledne{};
    poledne.tm_year = rok - 1900;
    poledne.tm_mon = mesic - 1;
    poledne.tm_mday = den;
    poledne.tm_hour = 12;
    // A value of -1 lets mktime decide whether daylight saving applies. The file time then stays
    // at local noon of the given day.
    poledne.tm_isdst = -1;
    const auto cas = std::chrono::system_clock::from_time_t(std::mktime(&poledne));
    std::filesystem::last_write_time(cesta, std::chrono::file_clock::from_sys(cas));
  }
  void UlozeneDatum(StringView dotaz, Variant datum) {
    session.OnQuery(dotaz).Returns({u"Datum"}, {{std::move(datum)}});
  }
  // The trailing slash is needed because file paths are built by appending the file name directly,
  // as the expected ImportFile argument shows.
  String Slozka() const { return FromUtf8(slozka_.string()) + u"/"; }
  void Nabidni() { NabidniImport(nullptr, Ostrel(&session), *konfigurace, Slozka()); }

  std::unique_ptr<KonfiguraceSImportem> konfigurace = TPluginKonfigBase::Create<KonfiguraceSImportem>();
  ScriptedSession session;
  ScriptedDriver driver;

 private:
  std::filesystem::path slozka_;
};

struct PripadData {
  const char* nazev;
  TDateTime ulozene;  // 0: NULL in the database
  int den;            // the file's day in March 2025
  bool nabidnut;
};

class NovejsiSoubor : public AutomatickyImport, public ::testing::WithParamInterface<PripadData> {};

TEST_P(NovejsiSoubor, IsOfferedOnlyWhenLaterByAWholeDay) {
  const PripadData& p = GetParam();
  Soubor("Filtry.HFLX", 2025, 3, p.den);
  UlozeneDatum(kDotazFiltru, p.ulozene == 0 ? Variant::Null() : Variant::FromDate(p.ulozene));
  // Only the offered cases expect the window. It must show filters enabled and checked, and forms
  // disabled because no forms file exists.
  if (p.nabidnut) {
    driver.When(u"TfrmPlgAutoImport")
        .Expect(u"chbFiltry", u"Enabled", u"True")
        .Expect(u"chbFiltry", u"Checked", u"True")
        .Expect(u"chbTiskForm", u"Enabled", u"False")
        .Click(u"bStorno");
  }
  Nabidni();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // Whether the user chose Storno or no window appeared, no date is written.
  EXPECT_THAT(session.ExecutedBatches(), IsEmpty());
}

// The comparison is by calendar day. A stored 10 March 23:45 (+0.99) against a file from 11 March
// noon is only about twelve hours earlier, yet the file is offered. A stored 10 March 18:00
// (+0.75) against a file from 10 March noon is not offered.
INSTANTIATE_TEST_SUITE_P(
    Dny, NovejsiSoubor,
    ::testing::Values(PripadData{"SameDayLaterHour", EncodeDate(2025, 3, 10) + 0.75, 10, false},
                      PripadData{"DayBefore", EncodeDate(2025, 3, 10), 9, false},
                      PripadData{"DayLater", EncodeDate(2025, 3, 10) + 0.99, 11, true},
                      PripadData{"NothingStoredYet", 0, 1, true}),
    [](const auto& info) { return std::string(info.param.nazev); });

TEST_F(AutomatickyImport, WithoutAnyFileNothingIsAskedOrShown) {
  // The folder holds no file, so not even the date queries may run.
  session.StrictQueries();
  Nabidni();
  EXPECT_THAT(session.OpenedQueries(), IsEmpty());
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST_F(AutomatickyImport, ImportsCheckedGroupsAndRecordsDeclinedOnesInTheJournal) {
  Soubor("Formulare.HFMX", 2025, 3, 12);
  Soubor("FiltryN.HFLX", 2025, 3, 11);  // only the second filter file exists
  // Filters were stored on 1 March. The file from 11 March is a later day, so it is offered.
  UlozeneDatum(kDotazFiltru, Variant::FromDate(EncodeDate(2025, 3, 1)));
  driver.When(u"TfrmPlgAutoImport")
      .Expect(u"", u"Caption", u"Import - plugin Zkouška")
      .Expect(u"chbOpisy", u"Enabled", u"False")
      .Tick(u"chbFiltry", false)
      .Click(u"bOK");
  Nabidni();
  EXPECT_THAT(driver.Failures(), IsEmpty());

  // The filters were unticked, so only the forms file goes to the host.
  ASSERT_EQ(session.CallsOf(u"ImportFile").size(), 1u);
  EXPECT_EQ(session.CallsOf(u"ImportFile")[0].arguments, (std::vector<String>{u"1", Slozka() + u"Formulare.HFMX"}));
  // After the import, the forms date is set to the file's day at midnight. The declined filters
  // get a journal entry and their date set to their file's day, so the same file is not offered
  // again.
  EXPECT_THAT(session.ExecutedBatches(),
              ElementsAre(u"UPDATE TabPluginInfo SET DatumDistribTiskForm='20250312 00:00:00.000' WHERE "
                          u"NazevSys=N'PlugZkouska'",
                          u"EXEC dbo.hp_ZapisDoZurnalu 1,55,N'PlugKorvex2Brenol - Definované filtry'",
                          u"UPDATE TabPluginInfo SET DatumDistribFiltru='20250311 00:00:00.000' WHERE "
                          u"NazevSys=N'PlugZkouska'"));
}

// QueueImport(false) makes the host import fail. No UPDATE runs, the old date stays, and the next
// installation offers the file again.
TEST_F(AutomatickyImport, AFailedHostImportKeepsTheOldDateSoTheFileIsOfferedAgain) {
  Soubor("Formulare.HFMX", 2025, 3, 12);
  session.QueueImport(false);
  driver.When(u"TfrmPlgAutoImport").Click(u"bOK");
  Nabidni();
  EXPECT_EQ(session.CallsOf(u"ImportFile").size(), 1u);
  EXPECT_THAT(session.ExecutedBatches(), IsEmpty());
}

TEST_F(AutomatickyImport, CancelRecordsNothing) {
  Soubor("Formulare.HFMX", 2025, 3, 12);
  // Unticking and then Storno must not count as declining, so there is no journal entry and no
  // date.
  driver.When(u"TfrmPlgAutoImport").Tick(u"chbTiskForm", false).Click(u"bStorno");
  Nabidni();
  EXPECT_THAT(session.CallsOf(u"ImportFile"), IsEmpty());
  EXPECT_THAT(session.ExecutedBatches(), IsEmpty());
}

TEST_F(AutomatickyImport, LegislationTwoTakesTheLanguageFileWhenItExists) {
  Soubor("Filtry.HFLX", 2025, 3, 12);
  // When no language file exists, legislation 2 falls back to the base file.
  EXPECT_EQ(plgSouborImportu(*konfigurace, diFiltry, Slozka(), 2), Slozka() + u"Filtry.HFLX");
  Soubor("Filtry07.HFLX", 2025, 3, 12);
  // Once Filtry07 exists, legislation 2 takes it, while legislations 1 and 0 keep the base file.
  EXPECT_EQ(plgSouborImportu(*konfigurace, diFiltry, Slozka(), 2), Slozka() + u"Filtry07.HFLX");
  EXPECT_EQ(plgSouborImportu(*konfigurace, diFiltry, Slozka(), 1), Slozka() + u"Filtry.HFLX");
  EXPECT_EQ(plgSouborImportu(*konfigurace, diFiltry, Slozka(), 0), Slozka() + u"Filtry.HFLX");
  // Descriptions are not configured: no file even when one lies there.
  Soubor("Opisy.HDOX", 2025, 3, 12);
  // A group the configuration does not define yields an empty path regardless of what is in the
  // folder.
  EXPECT_EQ(plgSouborImportu(*konfigurace, diOpisy, Slozka(), 0), u"");
}

}  // namespace
