// The helpers that ask the host: the plug-in's version record, the current database, the
// journal and the translation between view names and the host's browse numbers.
#include <gtest/gtest.h>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "host/ScriptedSession.h"
#include "ostrel/Ostrel.h"
#include "rtl/Exceptions.h"
#include "support/TsqlAssert.h"

namespace {

// Converts to UTF-8 so that a failed comparison shows readable text rather than UTF-16 code units.
std::string U8(StringView text) { return ToUtf8(text); }

class plgMainHost : public ::testing::Test {
 protected:
  // Runs before every test, so the scripted host is already strict when the test body registers
  // its answers and makes its calls.
  void SetUp() override { host.StrictQueries(); }
  // After every test, the host must have recorded no violations, and every query it opened and
  // every batch it executed must parse as T-SQL. This checks generated SQL even in tests that
  // never compare it.
  void TearDown() override {
    EXPECT_TRUE(host.Violations().empty());
    ExpectAllValidTsql(host.OpenedQueries());
    ExpectAllValidTsql(host.ExecutedBatches());
  }

  // The message of the error `call` raises.
  template <class Call>
  String Chyba(Call call) {
    try {
      call();
    } catch (const Exception& e) {
      return e.Message();
    }
    // Reached only when `call` returned normally. The empty result also makes the caller's
    // comparison with the expected message fail.
    ADD_FAILURE() << "no error";
    return {};
  }

  // Declared before `session`, so it is constructed first and destroyed last, outliving the
  // session that holds its address.
  ScriptedSession host;
  Ostrel session{&host};
};

// The exact batch plgCtiPluginInfo must send, with \r line breaks. The ELSE branch gives a default
// row when TabPluginInfo holds no record for the plug-in.
const StringView kPluginInfo =
    u"IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugKorvex2Brenol')\r"
    u"SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=N'PlugKorvex2Brenol'\r"
    u"ELSE\r"
    u"SELECT N'000000000000', CAST(0 AS INT)";

TEST_F(plgMainHost, ReadsTheVersionRecord) {
  // Three answers, used by the three calls below in order. The second column has an empty name
  // because the CAST column is unnamed.
  host.OnQuery(kPluginInfo)
      .Returns({u"VerzePluginu", u""}, {{Variant(u"020020250301"), Variant(1)}})
      .Returns({u"VerzePluginu", u""}, {{Variant(u"020020240101"), Variant(0)}})
      .Returns({u"VerzePluginu", u""}, {{Variant(u"000000000000"), Variant(0)}});

  TplgPluginInfo info = plgCtiPluginInfo(session);
  EXPECT_TRUE(info.ZmenyOK);
  EXPECT_EQ(info.Verze, u"020020250301");
  EXPECT_EQ(plgPorovnejVerzi(info.Verze), 0);

  info = plgCtiPluginInfo(session);
  EXPECT_FALSE(info.ZmenyOK);
  // "020020240101" is older than the own version "020020250301", so the comparison gives 2.
  EXPECT_EQ(plgPorovnejVerzi(info.Verze), 2);

  info = plgCtiPluginInfo(session);  // never installed: the query's own default row
  EXPECT_FALSE(info.ZmenyOK);
  EXPECT_EQ(info.Verze, u"000000000000");
}

TEST_F(plgMainHost, ReadsTheCurrentDatabase) {
  host.OnQuery(u"SELECT DB_NAME()").Returns({u""}, {{Variant(u"Ostrel001")}});
  EXPECT_EQ(plgAktualniDatabaze(session), u"Ostrel001");
}

TEST_F(plgMainHost, WritesToTheJournalWithTheSystemName) {
  // The text is prefixed with the system name and " - ", and its apostrophes are doubled inside an
  // N'...' literal.
  plgZapisDoZurnalu(session, 1, 42, u"Instalace: hotovo, 'OK'");
  ASSERT_EQ(host.ExecutedBatches().size(), 1u);
  EXPECT_EQ(U8(host.ExecutedBatches()[0]),
            "EXEC dbo.hp_ZapisDoZurnalu 1,42,N'PlugKorvex2Brenol - Instalace: hotovo, ''OK'''");
}

TEST_F(plgMainHost, JournalLinesAreCutTo255Characters) {
  const String prefix = u"PlugKorvex2Brenol - ";
  // With the 20-character prefix, 300 x's make 320 characters. Only 255 are kept, which is the
  // prefix and 235 x's.
  plgZapisDoZurnalu(session, 0, -1, String(300, u'x'));
  // A character beyond the Basic Multilingual Plane that the cut would split is left out whole.
  plgZapisDoZurnalu(session, 0, 7, String(254 - prefix.size(), u'y') + u"\U0001F600z");

  // The 234 y's bring the text to 254 UTF-16 units, so the emoji's surrogate pair would take units
  // 255 and 256. The cut drops the whole pair, and "z" goes with it, leaving 254 units.
  const auto batches = host.ExecutedBatches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0], u"EXEC dbo.hp_ZapisDoZurnalu 0,-1," + plgNStr(prefix + String(255 - prefix.size(), u'x')));
  EXPECT_EQ(batches[1], u"EXEC dbo.hp_ZapisDoZurnalu 0,7," + plgNStr(prefix + String(254 - prefix.size(), u'y')));
}

TEST_F(plgMainHost, BrowseNumbersOfViews) {
  host.OnQuery(u"SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_KTabQDDoklady'")
      .Returns({u"Cislo"}, {{Variant(12)}});
  // The host's browse number 12 becomes 100012, the plug-in's numbers starting at 100000.
  EXPECT_EQ(plgCisloPrehledu(session, u"hvw_KTabQDDoklady", u"Doklady Brenolu"), 100012);
  // Not a view: 0 without asking the host.
  host.ClearLog();
  // Empty, without the hvw prefix, and "hvw" without its underscore are all refused.
  EXPECT_EQ(plgCisloPrehledu(session, u"", u"x"), 0);
  EXPECT_EQ(plgCisloPrehledu(session, u"KTabQDDoklady", u"x"), 0);
  EXPECT_EQ(plgCisloPrehledu(session, u"hvw", u"x"), 0);
  EXPECT_TRUE(host.Calls().empty());
}

TEST_F(plgMainHost, AnUnknownViewAsksForTheInstallation) {
  // An empty result set means the view is not registered. The message names the view and puts the
  // caption in parentheses.
  host.OnQuery(u"SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'HVW_Chybi'").Returns({u"Cislo"}, {});
  EXPECT_EQ(U8(Chyba([&] { plgCisloPrehledu(session, u"HVW_Chybi", u"Doklady"); })),
            "Nebyl nalezen def.přehled \001HVW_Chybi\001 (Doklady)!\r\r\001Je třeba spustit instalaci pluginu!\001");
}

TEST_F(plgMainHost, ViewNamesOfBrowseNumbers) {
  host.OnQuery(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=12").Returns({u"NazevSys"}, {{Variant(u"hvw_A")}});
  // 100000 maps back to Cislo=0, which returns no row, so the second call raises an error.
  host.OnQuery(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=0").Returns({u"NazevSys"}, {});
  EXPECT_EQ(plgNazevPrehledu(session, 100012), u"hvw_A");
  EXPECT_EQ(U8(Chyba([&] { plgNazevPrehledu(session, 100000); })),
            "Nebyl nalezen def.přehled číslo \0010\001!\r\r\001Je třeba spustit instalaci pluginu!\001");
  host.ClearLog();
  // Numbers below 100000 are the host's own browses, so they give "" without a query.
  EXPECT_EQ(plgNazevPrehledu(session, 99999), u"");  // a host browse
  EXPECT_EQ(plgNazevPrehledu(session, 871), u"");
  EXPECT_TRUE(host.Calls().empty());
}

TEST_F(plgMainHost, HostFailuresPropagate) {
  // The host's failure message reaches the caller unchanged.
  host.OnQuery(u"SELECT DB_NAME()").Fails(u"Connection lost");
  EXPECT_EQ(U8(Chyba([&] { plgAktualniDatabaze(session); })), "Connection lost");
}

TEST(plgJeView, PrefixWithoutRegardToCase) {
  // The prefix must be exactly "hvw_" at the start, in any case, so at least four characters are
  // needed.
  EXPECT_TRUE(plgJeView(u"hvw_X"));
  EXPECT_TRUE(plgJeView(u"HVW_"));
  EXPECT_FALSE(plgJeView(u"hvw"));
  EXPECT_FALSE(plgJeView(u"xhvw_X"));
  EXPECT_FALSE(plgJeView(u""));
  EXPECT_TRUE(plgJeCisloPrehleduPluginu(100000));
  EXPECT_FALSE(plgJeCisloPrehleduPluginu(99999));
}

TEST(plgSkupinaTypu, GroupsByOrdinal) {
  // The expected group for each ordinal 0 to 28. Ordinal 29 lies past the table and gives 0.
  const int skupiny[] = {0, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 5, 0, 5, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  for (int typ = 0; typ < 29; ++typ) EXPECT_EQ(plgSkupinaTypu(typ), skupiny[typ]) << "type " << typ;
  EXPECT_EQ(plgSkupinaTypu(29), 0);
  for (int typ = 0; typ < 29; ++typ)
    EXPECT_EQ(plgJeCiselnyTyp(typ), (typ >= 1 && typ <= 6) || (typ >= 19 && typ <= 28)) << "type " << typ;
}

TEST(plgKonverzeHodnoty, ShowsTheListsTextOrTheValue) {
  TStringList seznam;
  // Lines are separated by \r, and each value is looked up by the name before '='.
  seznam.SetText(u"0=Zápůjčka i vratka\r1=Pouze zápůjčka\r2=Pouze vratka");
  EXPECT_EQ(U8(plgKonverzeHodnoty(false, u"1", seznam)), "Pouze zápůjčka");
  // A value with no line in the list is shown as itself.
  EXPECT_EQ(U8(plgKonverzeHodnoty(false, u"7", seznam)), "7");
  // With the first argument true, the value is not consulted. Without a NULL line this gives
  // "(není)".
  EXPECT_EQ(U8(plgKonverzeHodnoty(true, u"1", seznam)), "(není)");
  seznam.Add(u"NULL=Nic");
  EXPECT_EQ(U8(plgKonverzeHodnoty(true, u"", seznam)), "Nic");
  // The lower-case "null" is still found, so the NULL lookup ignores case.
  seznam.SetText(u"null=");
  EXPECT_EQ(U8(plgKonverzeHodnoty(true, u"", seznam)), "");  // present, though empty
}

TEST(plgProhodNazevHodnotu, TurnsNameValueLinesAround) {
  // Each line is split at its first '=', so "B=x=y" becomes "x=y=B". A line without '=' is
  // dropped, while "=prazdny" is kept with an empty name.
  const TStringList seznam = plgProhodNazevHodnotu(u"A=1\r\nB=x=y\r\nbez rovnítka\r\n=prazdny");
  ASSERT_EQ(seznam.Count(), 3);
  EXPECT_EQ(seznam[0], u"1=A");
  EXPECT_EQ(seznam[1], u"x=y=B");
  EXPECT_EQ(seznam[2], u"prazdny=");
}

}  // namespace
