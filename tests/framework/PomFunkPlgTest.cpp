// Global settings and binding helpers: the host's padding settings read once, typed text
// normalised for every alignment, and the ID sets handed to SQL.
#include "framework/PomFunkPlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/ScriptedSession.h"
#include "ostrel/Ostrel.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"

namespace {

// ---- ZarovnejText --------------------------------------------------------------------------------

THGlob Nastaveni(int32_t delkaPozice, int32_t zarovnaniPozice, int32_t delkaRegCisla, int32_t zarovnaniRegCisla,
                 int32_t zarovnaniOperace) {
  // Scripts a host whose only answer to the settings query is one row holding the five given
  // values, so that NactiHGlob fills every field from that row.
  ScriptedSession host;
  host.OnQuery(u"SELECT * FROM TabHGlob")
      .Returns({u"DelkaPoziceKV", u"ZarovnaniPoziceKV", u"DelkaRegCislaZbozi", u"ZarovnaniRegCislaZbozi",
                u"ZarovnaniOperaceTechPos"},
               {{delkaPozice, zarovnaniPozice, delkaRegCisla, zarovnaniRegCisla, zarovnaniOperace}});
  THGlob nastaveni;
  nastaveni.NactiHGlob(Ostrel(&host));
  return nastaveni;
}

// One ZarovnejText case. When nacteno is false, the test uses a default-constructed THGlob, and
// the five numbers in the case are ignored.
struct Zarovnani {
  const char* popis;
  TZarovnani zarovnani;
  bool nacteno;  // the settings below were read from the host
  int32_t delkaPozice, zarovnaniPozice, delkaRegCisla, zarovnaniRegCisla, zarovnaniOperace;
  const char16_t* text;
  const char16_t* vysledek;
};
// Named by its description: gtest's default printer would dump the struct's padding bytes.
void PrintTo(const Zarovnani& p, std::ostream* os) { *os << p.popis; }

class ZarovnejTextTest : public ::testing::TestWithParam<Zarovnani> {};

TEST_P(ZarovnejTextTest, NormalisesTypedText) {
  const Zarovnani& p = GetParam();
  // Unread settings are what make the "_nenacteno_" cases only trim. Zero-padding an operation
  // needs loaded settings with ZarovnaniOperaceTechPos = 1, because without them the operation is
  // padded with spaces to four characters.
  const THGlob nastaveni = p.nacteno ? Nastaveni(p.delkaPozice, p.zarovnaniPozice, p.delkaRegCisla,
                                                 p.zarovnaniRegCisla, p.zarovnaniOperace)
                                     : THGlob();
  EXPECT_EQ(ZarovnejText(p.zarovnani, p.text, nastaveni), String(p.vysledek));
}

// Worked cases: with DelkaPoziceKV 5 and ZarovnaniPoziceKV 2, "12" becomes "00012".
// ZarovnaniRegCislaZbozi 3 pads zeros on the right, so "42" becomes "420000", while 1 only cuts
// the text to six characters. zrNumber truncates toward zero, clamps to the int32 range, gives "0"
// for "12,5" and leaves blank text empty.
INSTANTIATE_TEST_SUITE_P(
    Pripady, ZarovnejTextTest,
    ::testing::Values(
        Zarovnani{"nic_nechava_mezery", zrNic, false, 0, 0, 0, 0, 0, u"  a b ", u"  a b "},
        Zarovnani{"trim", zrTrimOnly, false, 0, 0, 0, 0, 0, u"  a b ", u"a b"},
        Zarovnani{"trim_prazdny", zrTrimOnly, false, 0, 0, 0, 0, 0, u"   ", u""},
        Zarovnani{"cislo_zahodi_zlomek", zrNumber, false, 0, 0, 0, 0, 0, u" 12.9 ", u"12"},
        Zarovnani{"cislo_carka_neni_cislo", zrNumber, false, 0, 0, 0, 0, 0, u"12,5", u"0"},
        Zarovnani{"cislo_text_je_nula", zrNumber, false, 0, 0, 0, 0, 0, u"abc", u"0"},
        Zarovnani{"cislo_nad_rozsah", zrNumber, false, 0, 0, 0, 0, 0, u"99999999999", u"2147483647"},
        Zarovnani{"cislo_pod_rozsah", zrNumber, false, 0, 0, 0, 0, 0, u"-99999999999", u"-2147483648"},
        Zarovnani{"cislo_zaporne", zrNumber, false, 0, 0, 0, 0, 0, u"-5", u"-5"},
        Zarovnani{"cislo_zaporny_zlomek_k_nule", zrNumber, false, 0, 0, 0, 0, 0, u"-5.7", u"-5"},
        Zarovnani{"cislo_prazdne_zustane", zrNumber, false, 0, 0, 0, 0, 0, u"  ", u""},
        Zarovnani{"bajt_nad", zrByte, false, 0, 0, 0, 0, 0, u"300", u"255"},
        Zarovnani{"bajt_pod", zrByte, false, 0, 0, 0, 0, 0, u"-1", u"0"},
        Zarovnani{"bajt_uvnitr", zrByte, false, 0, 0, 0, 0, 0, u"17.5", u"17"},
        Zarovnani{"operace_nuly", zrOperace, true, 0, 0, 0, 0, 1, u"5", u"0005"},
        Zarovnani{"operace_mezery", zrOperace, true, 0, 0, 0, 0, 0, u"5", u"   5"},
        Zarovnani{"operace_mezery_bez_nastaveni", zrOperace, false, 0, 0, 0, 0, 0, u"5", u"   5"},
        Zarovnani{"operace_oriznuta", zrOperace, true, 0, 0, 0, 0, 1, u"123456", u"1234"},
        Zarovnani{"regcis_nuly_vlevo", zrRegCis, true, 0, 0, 6, 2, 0, u"42", u"000042"},
        Zarovnani{"regcis_nuly_vpravo", zrRegCis, true, 0, 0, 6, 3, 0, u"42", u"420000"},
        Zarovnani{"regcis_jen_oriznuto", zrRegCis, true, 0, 0, 6, 1, 0, u" 1234567 ", u"123456"},
        Zarovnani{"regcis_nenacteno_jen_trim", zrRegCis, false, 0, 0, 0, 0, 0, u" 1234567 ", u"1234567"},
        Zarovnani{"pozice_mezery", zrPoziceKVazby, true, 5, 1, 0, 0, 0, u"12", u"   12"},
        Zarovnani{"pozice_nuly", zrPoziceKVazby, true, 5, 2, 0, 0, 0, u"12", u"00012"},
        Zarovnani{"pozice_bez_doplneni", zrPoziceKVazby, true, 5, 0, 0, 0, 0, u"1234567", u"12345"},
        Zarovnani{"pozice_nenacteno_jen_trim", zrPoziceKVazby, false, 0, 0, 0, 0, 0, u" 1234567 ", u"1234567"},
        Zarovnani{"pozice_prazdna_zustane", zrPoziceKVazby, true, 5, 2, 0, 0, 0, u"  ", u""}),
    [](const auto& info) { return std::string(info.param.popis); });

// ---- THGlob --------------------------------------------------------------------------------------

TEST(NactiHGlob, ReadsTheFourSettingsAndTheOperationPaddingOnlyWhenTheHostHasIt) {
  // This row has no ZarovnaniOperaceTechPos column, so the test expects that field to stay 0 while
  // the other four are read.
  ScriptedSession host;
  host.OnQuery(u"SELECT * FROM TabHGlob")
      .Returns({u"DelkaPoziceKV", u"ZarovnaniPoziceKV", u"DelkaRegCislaZbozi", u"ZarovnaniRegCislaZbozi"},
               {{Variant(3), Variant(2), Variant(8), Variant(3)}});
  THGlob nastaveni;
  nastaveni.NactiHGlob(Ostrel(&host));
  EXPECT_TRUE(nastaveni.JeNacten());
  EXPECT_EQ(nastaveni.DelkaPoziceKV, 3);
  EXPECT_EQ(nastaveni.ZarovnaniPoziceKV, 2);
  EXPECT_EQ(nastaveni.DelkaRegCislaZbozi, 8);
  EXPECT_EQ(nastaveni.ZarovnaniRegCislaZbozi, 3);
  EXPECT_EQ(nastaveni.ZarovnaniOperaceTechPos, 0);
  EXPECT_TRUE(host.Violations().empty());
}

TEST(NactiHGlob, ReadsOnceAndNotWithoutASession) {
  THGlob nastaveni;
  // An Ostrel with no session leaves the settings unread without raising.
  nastaveni.NactiHGlob(Ostrel());
  EXPECT_FALSE(nastaveni.JeNacten());

  ScriptedSession host;
  host.OnQuery(u"SELECT * FROM TabHGlob")
      .Returns({u"DelkaPoziceKV", u"ZarovnaniPoziceKV", u"DelkaRegCislaZbozi", u"ZarovnaniRegCislaZbozi",
                u"ZarovnaniOperaceTechPos"},
               {{Variant(3), Variant(2), Variant(8), Variant(3), Variant(1)}});
  nastaveni.NactiHGlob(Ostrel(&host));
  // The second read must not query again: the count below stays at one opened query.
  nastaveni.NactiHGlob(Ostrel(&host));
  EXPECT_EQ(host.OpenedQueries().size(), 1u);
  EXPECT_EQ(nastaveni.ZarovnaniOperaceTechPos, 1);

  // Zapomen returns the object to the unread state and zeroes the values it had read.
  nastaveni.Zapomen();
  EXPECT_FALSE(nastaveni.JeNacten());
  EXPECT_EQ(nastaveni.DelkaRegCislaZbozi, 0);
}

TEST(NactiHGlob, AnSqlErrorPropagatesAndLeavesTheSettingsUnread) {
  ScriptedSession host;
  // The scripted failure surfaces as an Exception from NactiHGlob. Afterwards JeNacten stays
  // false, so ZarovnejText on zrRegCis falls back to trimming, turning " 42 " into "42".
  host.OnQuery(u"SELECT * FROM TabHGlob").Fails(u"Invalid object name 'TabHGlob'.");
  THGlob nastaveni;
  EXPECT_THROW(nastaveni.NactiHGlob(Ostrel(&host)), Exception);
  EXPECT_FALSE(nastaveni.JeNacten());
  EXPECT_EQ(ZarovnejText(zrRegCis, u" 42 ", nastaveni), u"42");
}

// ---- Sets of record IDs --------------------------------------------------------------------------

struct AktualniZaznam {
  // A browse's current-record ID as the host reports it, with the integer AktualniID is expected
  // to give. Null, empty and empty-text IDs all give 0, and the text "17" converts to 17.
  const char* popis;
  Variant id;
  int32_t vysledek;
};
void PrintTo(const AktualniZaznam& p, std::ostream* os) { *os << p.popis; }

class AktualniIDTest : public ::testing::TestWithParam<AktualniZaznam> {};

TEST_P(AktualniIDTest, IsZeroWithoutARecord) {
  ScriptedSession host;
  host.browse.currentId = GetParam().id;
  EXPECT_EQ(AktualniID(Ostrel(&host)), GetParam().vysledek);
}

INSTANTIATE_TEST_SUITE_P(Pripady, AktualniIDTest,
                         ::testing::Values(AktualniZaznam{"null", Variant::Null(), 0},
                                           AktualniZaznam{"empty", Variant(), 0},
                                           AktualniZaznam{"prazdny_text", Variant(u""), 0},
                                           AktualniZaznam{"cislo", Variant(42), 42},
                                           AktualniZaznam{"text_cisla", Variant(u"17"), 17}),
                         [](const auto& info) { return std::string(info.param.popis); });

// OznaceneID joins the marked IDs with commas. With none marked it falls back to the current ID,
// and it gives "0" when there is no current record either.
TEST(OznaceneID, AreTheMarkedIdsOrElseTheCurrentOne) {
  ScriptedSession host;
  const Ostrel ostrel(&host);
  host.browse.currentId = Variant(9);
  host.browse.markedIds = {3, 5, 7};
  EXPECT_EQ(OznaceneID(ostrel), u"3,5,7");
  host.browse.markedIds.clear();
  EXPECT_EQ(OznaceneID(ostrel), u"9");
  host.browse.currentId = Variant::Null();
  EXPECT_EQ(OznaceneID(ostrel), u"0");
}

TEST(NaplnTabulkuID, SixtyIdsGoInThreeBatchesOf25And25And10AfterTheCreateOrTruncate) {
  ScriptedSession host;
  String seznam;
  // Builds the list "10,20,...,600", which holds 60 IDs.
  for (int i = 1; i <= 60; ++i) seznam += (i > 1 ? u"," : u"") + Format(u"%d", {i * 10});
  NaplnTabulkuID(Ostrel(&host), seznam, u"#TabID");

  // The expected four batches are the create-or-truncate statement followed by ceil(60 / 25) = 3
  // INSERT batches.
  const std::vector<String> davky = host.ExecutedBatches();
  ASSERT_EQ(davky.size(), 4u);
  EXPECT_EQ(davky[0], u"IF OBJECT_ID('tempdb..#TabID')IS NULL CREATE TABLE #TabID(ID INT NOT NULL) ELSE TRUNCATE TABLE #TabID");
  // Each INSERT ends with '\r', so counting carriage returns counts the rows in a batch: 25, 25
  // and 10.
  const auto radku = [](const String& davka) { return std::count(davka.begin(), davka.end(), u'\r'); };
  EXPECT_EQ(radku(davky[1]), 25);
  EXPECT_EQ(radku(davky[2]), 25);
  EXPECT_EQ(radku(davky[3]), 10);
  EXPECT_TRUE(davky[1].starts_with(u"INSERT #TabID(ID) VALUES(10)\rINSERT #TabID(ID) VALUES(20)\r"));
  EXPECT_TRUE(davky[3].ends_with(u"INSERT #TabID(ID) VALUES(600)\r"));
  ExpectAllValidTsql(davky);
}

TEST(NaplnTabulkuID, AnEmptyListOnlyCreatesOrEmptiesTheTable) {
  ScriptedSession host;
  // A blank list still sends the create-or-truncate batch, so the table exists and is empty, but
  // no INSERT follows.
  NaplnTabulkuID(Ostrel(&host), u"  ", u"#TabID");
  EXPECT_EQ(host.ExecutedBatches().size(), 1u);
}

TEST(NaplnTabulkuID, AListThatIsNotOneOfIntegersIsRefusedBeforeAnythingIsSent) {
  // Text that would break out of the VALUES list, a word and a fraction are each refused with
  // EConvertError, and the host must see no batch for any of them.
  for (const char16_t* seznam : {u"1,2);DROP TABLE TabX;--", u"1,abc", u"1,2.5"}) {
    ScriptedSession host;
    EXPECT_THROW(NaplnTabulkuID(Ostrel(&host), seznam, u"#TabID"), EConvertError) << ToUtf8(seznam);
    EXPECT_TRUE(host.ExecutedBatches().empty());
  }
  // IDZeSeznamu trims each item and drops empty ones, so " 1, 2 ,,3 " yields three IDs.
  EXPECT_EQ(IDZeSeznamu(u" 1, 2 ,,3 "), (std::vector<String>{u"1", u"2", u"3"}));
}

TEST(ZrusTabulkuID, DropsTheTemporaryTableWhenItExists) {
  ScriptedSession host;
  ZrusTabulkuID(Ostrel(&host), u"#TabID");
  ASSERT_EQ(host.ExecutedBatches().size(), 1u);
  // The existence check keeps the DROP from failing when the temporary table was never created.
  EXPECT_EQ(host.ExecutedBatches()[0], u"IF OBJECT_ID('tempdb..#TabID') IS NOT NULL DROP TABLE #TabID");
  EXPECT_TRUE(IsValidTsql(host.ExecutedBatches()[0]));
}

TEST(NeexistujeZaznam, AsksWhetherARowSatisfiesTheCondition) {
  ScriptedSession host;
  host.StrictQueries();
  // The condition is appended after WHERE inside IF EXISTS. The host answers 1 here, so
  // NeexistujeZaznam returns false.
  host.OnQuery(u"IF EXISTS(SELECT * FROM TabKmenZbozi KZ WHERE KZ.ID=5) SELECT 1 ELSE SELECT 0")
      .Returns({u""}, {{Variant(1)}});
  // A blank condition leaves out the WHERE clause entirely. The host answers 0, so the table
  // counts as having no row and the result is true.
  host.OnQuery(u"IF EXISTS(SELECT * FROM TabKmenZbozi KZ) SELECT 1 ELSE SELECT 0").Returns({u""}, {{Variant(0)}});
  const Ostrel ostrel(&host);
  EXPECT_FALSE(NeexistujeZaznam(ostrel, u"TabKmenZbozi KZ", u"KZ.ID=5"));
  EXPECT_TRUE(NeexistujeZaznam(ostrel, u"TabKmenZbozi KZ", u"  "));
  EXPECT_TRUE(host.Violations().empty());
  // Every query the session opened must pass the T-SQL check.
  ExpectAllValidTsql(host.OpenedQueries());
}

}  // namespace
