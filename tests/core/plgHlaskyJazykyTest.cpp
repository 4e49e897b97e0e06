// Choosing the user's languages and translating through language libraries and the built-in
// Slovak column. The language libraries are built beside this program by the test suite:
//   2  CtiOznamID (code page 1250)    3  TranslateCP (its own code pages)
//   13 CtiOznamIDW (UTF-16)           14 TranslateW (UTF-16)
//   15 a library without the exports  16 a file that is no library
//   17 both TranslateW and TranslateCP
// No library exists for languages 4 and 5.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "host/ScriptedSession.h"
#include "ostrel/Ostrel.h"
#include "rtl/Convert.h"

namespace {

std::string U8(StringView text) { return ToUtf8(text); }

class plgJazyky : public ::testing::Test {
 protected:
  void SetUp() override { plgUvolniJazyky(); }
  void TearDown() override { plgUvolniJazyky(); }

  std::vector<String> Klice() const {
    std::vector<String> klice;
    for (const TplgZdrojPrekladu& zdroj : plgZdrojePrekladu()) klice.push_back(zdroj.Klic);
    return klice;
  }

  ScriptedSession host;
  Ostrel session{&host};
};

TEST_F(plgJazyky, TheLibrariesLieBesideTheProgram) {
  const char* bin = std::getenv("BRENOL_BIN");
  ASSERT_NE(bin, nullptr);
  const std::filesystem::path modul(U8(plgCestaModulu()));
  // The same folder, however each side spells it (a Windows path of the module, a Unix one of the
  // build under Wine).
  EXPECT_TRUE(std::filesystem::equivalent(modul.parent_path(), bin)) << modul << " " << bin;
  EXPECT_TRUE(std::filesystem::exists(modul.parent_path() / "PlugKorvex2BrenolLng2.DLL"));
  EXPECT_FALSE(std::filesystem::exists(modul.parent_path() / "PlugKorvex2BrenolLng4.DLL"));
  EXPECT_FALSE(std::filesystem::exists(modul.parent_path() / "PlugKorvex2BrenolLng5.DLL"));
}

TEST_F(plgJazyky, CzechNeedsNoSource) {
  for (const int32_t jazyk : {0, 1}) {
    EXPECT_TRUE(plgNastavJazyk(session, jazyk, plgJazykZadny));
    EXPECT_TRUE(plgZdrojePrekladu().empty());
    EXPECT_EQ(U8(plgHlaska(3)), "Uložit změny ?");
  }
  EXPECT_TRUE(host.ShownErrors().empty());
}

TEST_F(plgJazyky, SlovakWithoutALibraryUsesTheBuiltInColumn) {
  EXPECT_TRUE(plgNastavJazyk(session, 4, plgJazykZadny));
  EXPECT_EQ(Klice(), std::vector<String>{u"4"});
  EXPECT_EQ(U8(plgHlaska(3)), "Uložiť zmeny ?");
  EXPECT_EQ(U8(plgHlaska(120)), "História verzií");
  EXPECT_EQ(U8(plgHlaska(117)), "Externí hlášky");  // no Slovak text: Czech
  for (TplgTxt index = 173; index <= plgPosledniHlaska; ++index)
    EXPECT_EQ(plgHlaska(index), GplgHlasky[index].H) << "row " << index;
}

TEST_F(plgJazyky, AMissingFirstLanguageLeavesTheSecond) {
  EXPECT_TRUE(plgNastavJazyk(session, 5, 4));
  EXPECT_EQ(Klice(), std::vector<String>{u"4"});
  EXPECT_EQ(U8(plgHlaska(15)), "Zavrieť");
}

TEST_F(plgJazyky, ALanguageWithoutLibraryFallsBackToCzech) {
  ASSERT_TRUE(plgNastavJazyk(session, 4, plgJazykZadny));
  EXPECT_FALSE(plgNastavJazyk(session, 5, plgJazykZadny));
  EXPECT_TRUE(plgZdrojePrekladu().empty());
  EXPECT_EQ(U8(plgHlaska(3)), "Uložit změny ?");
  EXPECT_TRUE(host.ShownErrors().empty());
}

TEST_F(plgJazyky, TheSameLanguageTwiceIsLoadedOnce) {
  EXPECT_TRUE(plgNastavJazyk(session, 4, 4));
  EXPECT_EQ(Klice(), std::vector<String>{u"4"});
}

// Each library kind, asked for rows it translates, rows where it gives no text (empty, null or
// undecodable: the next source answers) and a dispensary row.
TEST_F(plgJazyky, EveryExportKindTranslatesByMessageNumber) {
  struct Pripad {
    int32_t jazyk;
    TplgTxt index;
    const char* text;
  };
  const Pripad pripady[] = {
      {2, 3, "Zapisać zmiany ?"},    // code page 1250
      {2, 7, "(nie je)"},            // a byte that is no character of 1250: Slovak answers
      {2, 15, "Zavrieť"},            // a null pointer: Slovak answers
      {2, 173, "Dokument Brenolu"},  // dispensary rows translate too
      {2, 117, "Externí hlášky"},    // an empty text and no Slovak: Czech
      {3, 3, "Сохранить изменения ?"},  // code page 1251, named by the library
      {3, 15, "Zavrieť"},               // code page 1250, named by the library
      {3, 7, "(nie je)"},               // an unknown code page gives no text
      {13, 3, "Änderungen speichern ?"},
      {13, 15, "Schließen"},
      {13, 7, "(nie je)"},  // an unpaired surrogate gives no text
      {14, 3, "Save changes ?"},
      {14, 15, "Close \U0001F6AA"},
      {14, 120, "História verzií"},
      {17, 3, "podle TranslateCP"},  // TranslateCP is looked up before TranslateW
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE("language " + std::to_string(p.jazyk) + ", row " + std::to_string(p.index));
    ASSERT_TRUE(plgNastavJazyk(session, p.jazyk, 4));
    EXPECT_EQ(Klice(), (std::vector<String>{IntToStr(p.jazyk), u"4"}));
    EXPECT_EQ(U8(plgHlaska(p.index)), p.text);
  }
  EXPECT_TRUE(host.ShownErrors().empty());
}

TEST_F(plgJazyky, SourcesAreAskedInLoadOrder) {
  ASSERT_TRUE(plgNastavJazyk(session, 13, 2));
  EXPECT_EQ(U8(plgHlaska(3)), "Änderungen speichern ?");
  EXPECT_EQ(U8(plgHlaska(173)), "Dokument Brenolu");  // the first has nothing, the second has
  EXPECT_EQ(U8(plgHlaska(7)), "(není)");               // neither can give it: Czech
  ASSERT_TRUE(plgNastavJazyk(session, 2, 13));
  EXPECT_EQ(U8(plgHlaska(3)), "Zapisać zmiany ?");
  EXPECT_EQ(U8(plgHlaska(15)), "Schließen");
}

TEST_F(plgJazyky, ABrokenLibraryIsReportedAndTheOtherLanguageStillServes) {
  for (const int32_t jazyk : {15, 16}) {
    SCOPED_TRACE("language " + std::to_string(jazyk));
    host.ClearLog();
    const String soubor =
        FromUtf8((std::filesystem::path(U8(plgCestaModulu())).parent_path() /
                  ("PlugKorvex2BrenolLng" + std::to_string(jazyk) + ".DLL"))
                     .string());
    EXPECT_TRUE(plgNastavJazyk(session, jazyk, 4));
    EXPECT_EQ(Klice(), std::vector<String>{u"4"});
    EXPECT_EQ(U8(plgHlaska(3)), "Uložiť zmeny ?");

    const std::vector<String> chyby = host.ShownErrors();
    ASSERT_EQ(chyby.size(), 1u);
    const String zacatek = u"\001Chyba při načítání jazykového DLL\001\r" + soubor + u"\r\r";
    EXPECT_EQ(U8(chyby[0].substr(0, zacatek.size())), U8(zacatek));
    EXPECT_GT(chyby[0].size(), zacatek.size()) << "the system's explanation follows";
  }
}

TEST_F(plgJazyky, ABrokenOnlyLanguageLeavesCzech) {
  EXPECT_FALSE(plgNastavJazyk(session, 15, plgJazykZadny));
  EXPECT_TRUE(plgZdrojePrekladu().empty());
  EXPECT_EQ(U8(plgHlaska(3)), "Uložit změny ?");
  EXPECT_EQ(host.ShownErrors().size(), 1u);
}

// The run's language step and the registration of messages in every host language.
TEST_F(plgJazyky, TheRunSelectsTheUsersLanguagesOnlyWhenTheyChange) {
  const StringView dotaz = u"SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()";
  host.OnQuery(dotaz)
      .Returns({u"Jazyk", u"Jazyk2"}, {{Variant(5), Variant(4)}})
      .Returns({u"Jazyk", u"Jazyk2"}, {{Variant(5), Variant(4)}})
      .Returns({u"Jazyk", u"Jazyk2"}, {})
      .Returns({u"Jazyk", u"Jazyk2"}, {{Variant(4), Variant::Null()}});

  EXPECT_EQ(plgJazykCache(), std::make_pair(-1, -1));
  EXPECT_TRUE(plgVyberJazykUzivatele(session));  // the first run always selects
  EXPECT_EQ(plgJazykCache(), std::make_pair(5, 4));
  EXPECT_EQ(U8(plgHlaska(3)), "Uložiť zmeny ?");

  EXPECT_FALSE(plgVyberJazykUzivatele(session));  // same pair: nothing to do

  EXPECT_TRUE(plgVyberJazykUzivatele(session));  // no user row: Czech
  EXPECT_EQ(plgJazykCache(), std::make_pair(1, -1));
  EXPECT_TRUE(plgZdrojePrekladu().empty());
  EXPECT_EQ(U8(plgHlaska(3)), "Uložit změny ?");

  EXPECT_TRUE(plgVyberJazykUzivatele(session));  // no second language
  EXPECT_EQ(plgJazykCache(), std::make_pair(4, -1));
  EXPECT_EQ(U8(plgHlaska(3)), "Uložiť zmeny ?");
}

TEST_F(plgJazyky, RegistrationVisitsEveryHostLanguageAndRestoresTheUsers) {
  host.OnQuery(u"SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()")
      .Returns({u"Jazyk", u"Jazyk2"}, {{Variant(5), Variant(4)}});
  ASSERT_TRUE(plgVyberJazykUzivatele(session));

  std::vector<int32_t> vybrane;
  for (const int32_t jazyk : plgJazykyOstrelu)
    if (plgNastavJazyk(session, jazyk, plgJazykZadny)) vybrane.push_back(jazyk);
  EXPECT_EQ(vybrane, (std::vector<int32_t>{0, 1, 4}));  // no libraries for the others here

  EXPECT_TRUE(plgNastavJazyk(session, plgJazykZCache, plgJazykZCache));
  EXPECT_EQ(Klice(), std::vector<String>{u"4"});
  EXPECT_EQ(U8(plgHlaska(3)), "Uložiť zmeny ?");
}

TEST(plgTextZKodoveStranky, DecodesOrGivesNothing) {
  struct Pripad {
    const char* bajty;
    uint16_t stranka;
    const char* text;
  };
  const Pripad pripady[] = {
      {"P\xF8\x65vzal", 1250, "Převzal"},
      {"\xCF\xF0\xE8\xED\xFF\xEB", 1251, "Принял"},
      {"Gr\xFC\xDF\x65", 1252, "Grüße"},
      {"\xC5\x99\x61\x64\x61", 65001, "řada"},
      {"\x81", 1250, ""},       // undefined in 1250
      {"\xC5", 65001, ""},      // a cut UTF-8 sequence
      {"abc", 0, ""},           // no code page
      {"abc", 0xFFFF, ""},      // an unknown code page
      {"", 1250, ""},
      {nullptr, 1250, ""},
  };
  for (const Pripad& p : pripady)
    EXPECT_EQ(U8(plgTextZKodoveStranky(p.bajty, p.stranka)), p.text) << "code page " << p.stranka;
}

}  // namespace
