// The version record and the change scripts: which scripts run, in which order, with which
// version writes, and what the database is left with when a step does not complete.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "host/ScriptedSession.h"
#include "installer/ZaznamAlterace.h"
#include "installer/plgVerze.h"
#include "ostrel/Ostrel.h"
#include "support/TsqlAssert.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Converts to UTF-8 so that gtest matchers and failure messages can print the UTF-16 batch text.
std::string U8(StringView text) { return ToUtf8(text); }

// The high word 0x200 sits above a date-like low word, so kVerze0301 is 0x0000020020250301. The
// tests write it as the twelve hex digits 020020250301, and numeric order matches text order.
constexpr int64_t kVerze0201 = (int64_t{0x200} << 32) | 0x20250201;
constexpr int64_t kVerze0215 = (int64_t{0x200} << 32) | 0x20250215;
constexpr int64_t kVerze0301 = (int64_t{0x200} << 32) | 0x20250301;

// There are three tables. KTabU is Unicode in the home database, KTabA has no Unicode property and
// is never looked up, and KTabJ is Unicode in the Archiv database. Their SelfIdent values 1 to 3
// match their slots in Definice::tabulky_.
const TplgTabulkaDef kTabulkaUnicode{.SelfIdent = TplgTabulka{1},
                                     .JmenoSys = u"KTabU",
                                     .DalsiVlastnosti = {dtUnicode}};
const TplgTabulkaDef kTabulkaBezUnicode{.SelfIdent = TplgTabulka{2}, .JmenoSys = u"KTabA"};
const TplgTabulkaDef kTabulkaJinde{.SelfIdent = TplgTabulka{3},
                                   .JmenoSys = u"KTabJ",
                                   .Databaze = u"Archiv",
                                   .DalsiVlastnosti = {dtUnicode}};

// Definitions with the given change scripts (slot 0 is added) and three tables.
class Definice {
 public:
  // An empty script is inserted at slot 0, so the given scripts occupy slots 1 and up, like the
  // tables after the null slot 0.
  explicit Definice(std::vector<TplgZmenovySkript> skripty) : skripty_(std::move(skripty)) {
    skripty_.insert(skripty_.begin(), TplgZmenovySkript{});
    definice_ = std::make_unique<TplgDefinice>(TplgSadaDefinic{.Tabulky = tabulky_, .ZmenoveSkripty = skripty_});
  }
  // Gives ProvedZmenoveSkripty the definitions built from this object's own script and table
  // vectors.
  const TplgDefinice& operator*() const { return *definice_; }

 private:
  std::vector<TplgZmenovySkript> skripty_;
  std::vector<const TplgTabulkaDef*> tabulky_{nullptr, &kTabulkaUnicode, &kTabulkaBezUnicode, &kTabulkaJinde};
  std::unique_ptr<TplgDefinice> definice_;
};

// Runs ProvedZmenoveSkripty against a scripted host and inspects both the host's recorded batches
// and what the alteration window was asked to show.
class ZmenoveSkripty : public ::testing::Test {
 protected:
  // Checks every test, including the failing ones, for host protocol violations and for batches
  // that do not parse as T-SQL.
  void TearDown() override {
    EXPECT_TRUE(host.Violations().empty());
    ExpectAllValidTsql(host.ExecutedBatches());
  }

  // The batches that are not journal entries.
  std::vector<String> Davky() const {
    // Keeps execution order, so index 0 is the first non-journal batch and back() is the last one.
    std::vector<String> davky;
    for (const String& d : host.ExecutedBatches())
      if (!d.starts_with(u"EXEC dbo.hp_ZapisDoZurnalu")) davky.push_back(d);
    return davky;
  }
  // Journal writes are separate batches, so they are split out to keep Davky's indices stable.
  std::vector<String> Zurnal() const {
    std::vector<String> zaznamy;
    for (const String& d : host.ExecutedBatches())
      if (d.starts_with(u"EXEC dbo.hp_ZapisDoZurnalu")) zaznamy.push_back(d);
    return zaznamy;
  }

  // Declaration order matters: session needs host to exist and okno needs session. okno records
  // each window call in volani and refuses when odmitnout is set.
  ScriptedSession host;
  Ostrel session{&host};
  ZaznamAlterace okno{session};
};

// Batches separate lines with '\r'. If there is no '\r', find returns npos and the whole text is
// kept.
String PrvniRadek(const String& text) { return text.substr(0, text.find(u'\r')); }

// What identifies a batch in the expectations below.
String Verze(StringView verze) { return u"SET @VerzePluginu = N'" + String(verze) + u"'"; }
// The remembering batch starts by creating TabTriggeryZakazane when it is missing.
bool JeZapamatovani(const String& d) { return d.starts_with(u"IF OBJECT_ID('dbo.TabTriggeryZakazane') IS NULL"); }
// Triggers are disabled through dynamic SQL, so the quoted command text marks that batch.
bool JeZakazani(const String& d) { return d.find(u"N'DISABLE TRIGGER '") != String::npos; }

// SkriptVerze updates the plugin row when it exists and inserts it otherwise, with the flag
// written to ZmenyOK.
TEST(SkriptVerze, WritesTheRowWithTheIdentityAndTheFlag) {
  const String skript = SkriptVerze(u"020020250301", true);
  EXPECT_TRUE(skript.starts_with(
      u"DECLARE @VerzePluginu NVARCHAR(12), @NazevSys NVARCHAR(100)\r"
      u"SET @VerzePluginu = N'020020250301'\r"
      u"SET @NazevSys = N'PlugKorvex2Brenol'\r"
      u"IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=@NazevSys)\r"
      u"UPDATE TabPluginInfo SET\r"
      u"VerzePluginu=@VerzePluginu,\r"
      u"NazevObjektu=N'PlugKorvex2BrenolRun',\r"
      u"NazevVerejny=N'Brenol',\r"
      u"ZmenyOK=1\r"
      u"WHERE NazevSys=@NazevSys\r"
      u"ELSE\r"
      u"INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
      u"VALUES(@VerzePluginu,@NazevSys,N'PlugKorvex2BrenolRun',N'Brenol',1)\r"
      u"IF COLUMNPROPERTY(OBJECT_ID(N'dbo.TabPluginInfo',N'U'),N'DatumInstalace',N'AllowsNull')IS NOT NULL\r"))
      << U8(skript);
  // The installation date goes through dynamic SQL, so the batch compiles without the column.
  EXPECT_TRUE(skript.ends_with(
      u"SET @Skript = N'UPDATE TabPluginInfo SET DatumInstalace = GETDATE() WHERE NazevSys=' + ''''+@NazevSys+'''' \r"
      u"EXEC(@Skript)\rEND"));
  EXPECT_TRUE(IsValidTsql(skript));

  // With false, both the UPDATE branch and the INSERT values carry 0.
  const String nedokonceno = SkriptVerze(u"000000000000", false);
  EXPECT_THAT(U8(nedokonceno), HasSubstr("ZmenyOK=0\r"));
  EXPECT_THAT(U8(nedokonceno), HasSubstr("N'Brenol',0)\r"));
  EXPECT_TRUE(IsValidTsql(nedokonceno));
}

TEST_F(ZmenoveSkripty, UpgradeRunsTheNewerScriptsInIndexOrderEachFollowedByItsVersion) {
  // The stored version 0101 is below both scripts, so both run.
  const Definice definice({{kVerze0201, u"UPDATE KTabA SET X=1"}, {kVerze0301, u"UPDATE KTabA SET X=2"}});

  ASSERT_TRUE(ProvedZmenoveSkripty(session, u"020020250101", okno, *definice));

  // A single window call covers the whole upgrade. Its one line spans from the stored version to
  // the newest script.
  ASSERT_EQ(okno.volani.size(), 1u);
  const auto& volani = okno.volani[0];
  EXPECT_EQ(volani.titulek, u"");
  EXPECT_THAT(volani.tabulky, ElementsAre(u"Update z verze 020020250101 na verzi 020020250301."));
  // Each script is followed by its own version record, so 2 scripts give 4 batches.
  ASSERT_EQ(volani.skript.size(), 4u);
  // Inside the transaction, the row is locked with TABLOCKX. If the stored version has already
  // reached this script's version, the script rolls back and raises, so a concurrent run cannot
  // apply it twice. The comparison is on fixed-width 12-character text.
  EXPECT_EQ(volani.skript[0],
            u"/* skript: 020020250201 */\r"
            u"BEGIN TRANSACTION\r"
            u"IF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) WHERE NazevSys=N'PlugKorvex2Brenol')>="
            u"N'020020250201'\r"
            u"BEGIN\r"
            u"ROLLBACK\r"
            u"RAISERROR(N'Změnový skript už byl proveden někým jiným - informace by měla být v žurnálu !', 16, 1)\r"
            u"RETURN\r"
            u"END\r"
            u"UPDATE KTabA SET X=1\r"
            u"COMMIT");
  // Versions written between scripts carry ZmenyOK 0. In this run the last version record carries
  // 0 as well.
  EXPECT_EQ(volani.skript[1], SkriptVerze(u"020020250201", false));
  EXPECT_TRUE(volani.skript[2].starts_with(u"/* skript: 020020250301 */\r"));
  EXPECT_TRUE(volani.skript[2].ends_with(u"\rUPDATE KTabA SET X=2\rCOMMIT"));
  EXPECT_EQ(volani.skript[3], SkriptVerze(u"020020250301", false));

  // Disabled triggers are remembered before the scripts and disabled again after them.
  const auto davky = Davky();
  // Six batches are the remember batch, the four window batches and the final disable batch.
  ASSERT_EQ(davky.size(), 6u);
  EXPECT_TRUE(JeZapamatovani(davky[0]));
  EXPECT_TRUE(JeZakazani(davky[5]));
  // One journal entry, category 8, records the final version and the number of scripts run.
  EXPECT_THAT(Zurnal(), ElementsAre(u"EXEC dbo.hp_ZapisDoZurnalu 0,8,N'PlugKorvex2Brenol - 020020250301 změnových "
                                    u"skriptů: 2'"));
}

TEST_F(ZmenoveSkripty, NothingRunsOnAFirstInstallationOrWhenUpToDate) {
  const Definice definice({{kVerze0201, u"UPDATE KTabA SET X=1"}, {kVerze0301, u"UPDATE KTabA SET X=2"}});
  // Both the all-zero text and an empty text count as a first installation, and then the host is
  // not touched at all.
  for (const char16_t* ulozena : {u"000000000000", u""}) {
    EXPECT_TRUE(ProvedZmenoveSkripty(session, ulozena, okno, *definice)) << U8(ulozena);
  }
  EXPECT_TRUE(host.Calls().empty());

  // Up to date: the triggers are looked after, but no script and no journal entry.
  EXPECT_TRUE(ProvedZmenoveSkripty(session, u"020020250301", okno, *definice));
  EXPECT_TRUE(okno.volani.empty());
  const auto davky = Davky();
  ASSERT_EQ(davky.size(), 2u);
  EXPECT_TRUE(JeZapamatovani(davky[0]));
  EXPECT_TRUE(JeZakazani(davky[1]));
  EXPECT_TRUE(Zurnal().empty());
}

TEST_F(ZmenoveSkripty, ScriptsAtOrBelowTheStoredVersionAreSkipped) {
  // With 0215 stored, scripts 0201 and 0215 are skipped because they are at or below it.
  const Definice definice({{kVerze0201, u"UPDATE KTabA SET X=1"},
                           {kVerze0215, u"UPDATE KTabA SET X=2"},
                           {kVerze0301, u"UPDATE KTabA SET X=3"}});
  // The stored text may come back in lower case; it still compares like the number.
  ASSERT_TRUE(ProvedZmenoveSkripty(session, u"020020250215", okno, *definice));
  ASSERT_EQ(okno.volani.size(), 1u);
  ASSERT_EQ(okno.volani[0].skript.size(), 2u);
  EXPECT_THAT(U8(okno.volani[0].skript[0]), HasSubstr("X=3"));
  EXPECT_THAT(okno.volani[0].tabulky, ElementsAre(u"Update z verze 020020250215 na verzi 020020250301."));
}

// The script text "unicode" marks a conversion step instead of SQL.
TEST_F(ZmenoveSkripty, UnicodeBetweenTwoScriptsConvertsAfterTheFirstAndBeforeTheRest) {
  const Definice definice(
      {{kVerze0201, u"UPDATE KTabA SET X=1"}, {kVerze0215, u"unicode"}, {kVerze0301, u"UPDATE KTabA SET X=2"}});
  // The home database is Ostrel. KTabU exists, while KTabJ in Archiv gives a null id and is left
  // unconverted.
  host.OnQuery(u"SELECT DB_NAME()").Returns({u""}, {{Variant(u"Ostrel")}});
  host.OnQuery(u"SELECT OBJECT_ID(N'KTabU','U')").Returns({u""}, {{Variant(1234)}});
  host.OnQuery(u"SELECT OBJECT_ID(N'KTabJ','U')").Returns({u""}, {{Variant()}});  // not created yet

  ASSERT_TRUE(ProvedZmenoveSkripty(session, u"020020250101", okno, *definice));

  // The conversion splits the upgrade into two window calls. The second range starts at 0215
  // because the conversion wrote that version.
  ASSERT_EQ(okno.volani.size(), 2u);
  EXPECT_THAT(okno.volani[0].tabulky, ElementsAre(u"Update z verze 020020250101 na verzi 020020250201."));
  EXPECT_EQ(okno.volani[0].skript.size(), 2u);
  EXPECT_THAT(okno.volani[1].tabulky, ElementsAre(u"Update z verze 020020250215 na verzi 020020250301."));
  ASSERT_EQ(okno.volani[1].skript.size(), 2u);
  EXPECT_THAT(U8(okno.volani[1].skript[0]), HasSubstr("X=2"));

  // In the host's order: first batch with its version, the conversion database by database (each
  // existing Unicode table of it), back home, the conversion's version, then the rest.
  std::vector<String> poradi;
  // Each call is reduced to a marker: USE batches as they are, the first line of a script, or the
  // SET line of a version record.
  for (const HostCall& c : host.Calls()) {
    if (c.method == u"ExecSql" && !c.arguments[0].starts_with(u"EXEC dbo.hp_ZapisDoZurnalu")) {
      const String& d = c.arguments[0];
      if (d.starts_with(u"USE ")) poradi.push_back(d);
      else if (d.starts_with(u"/* skript: ")) poradi.push_back(PrvniRadek(d));
      else if (d.starts_with(u"DECLARE @VerzePluginu")) poradi.push_back(PrvniRadek(d.substr(d.find(u'\r') + 1)));
    } else if (c.method == u"ConvertTablesToUnicode") {
      poradi.push_back(u"Unicode: " + c.arguments[0]);
    }
  }
  // The conversion switches to each database in turn and returns to Ostrel after each one, then
  // writes 0215 before the remaining script runs.
  EXPECT_THAT(poradi, ElementsAre(u"/* skript: 020020250201 */", Verze(u"020020250201"), u"USE [Ostrel]",
                                  u"Unicode: dbo.KTabU", u"USE [Ostrel]", u"USE [Archiv]", u"USE [Ostrel]",
                                  Verze(u"020020250215"), u"/* skript: 020020250301 */", Verze(u"020020250301")));
  // The conversion is journalled under category 80, and each script window under 8 with its own
  // count.
  EXPECT_THAT(Zurnal(),
              ElementsAre(u"EXEC dbo.hp_ZapisDoZurnalu 0,8,N'PlugKorvex2Brenol - 020020250201 změnových skriptů: 1'",
                          u"EXEC dbo.hp_ZapisDoZurnalu 0,80,N'PlugKorvex2Brenol - 020020250215 Převod do UNICODE'",
                          u"EXEC dbo.hp_ZapisDoZurnalu 0,8,N'PlugKorvex2Brenol - 020020250301 změnových skriptů: 1'"));
  EXPECT_TRUE(JeZakazani(Davky().back()));
}

TEST_F(ZmenoveSkripty, UnicodeFirstConvertsBeforeAnyScript) {
  // Upper case "UNICODE" also marks a conversion. With no OBJECT_ID answers stubbed, no table is
  // found, but the conversion's version 0201 is still written first.
  const Definice definice({{kVerze0201, u"UNICODE"}, {kVerze0301, u"UPDATE KTabA SET X=2"}});
  ASSERT_TRUE(ProvedZmenoveSkripty(session, u"020020250101", okno, *definice));
  ASSERT_EQ(host.CallsOf(u"ConvertTablesToUnicode").size(), 0u);  // no table exists in an empty database
  ASSERT_EQ(okno.volani.size(), 1u);
  EXPECT_THAT(okno.volani[0].tabulky, ElementsAre(u"Update z verze 020020250201 na verzi 020020250301."));
  EXPECT_THAT(U8(Zurnal()[0]), HasSubstr("020020250201 Převod do UNICODE"));
}

TEST_F(ZmenoveSkripty, ARefusedWindowFailsTheStepAndLeavesTheTriggersRemembered) {
  const Definice definice({{kVerze0201, u"UPDATE KTabA SET X=1"}, {kVerze0301, u"UPDATE KTabA SET X=2"}});
  // A refused window makes the step return false before any script runs. Only the remember batch
  // was executed, with no disable batch and no journal entry.
  okno.odmitnout = true;
  EXPECT_FALSE(ProvedZmenoveSkripty(session, u"020020250101", okno, *definice));
  const auto davky = Davky();
  ASSERT_EQ(davky.size(), 1u);  // the remembered triggers describe the state before this run
  EXPECT_TRUE(JeZapamatovani(davky[0]));
  EXPECT_TRUE(Zurnal().empty());
}

TEST_F(ZmenoveSkripty, AFailingScriptKeepsTheVersionOfTheLastCompletedOne) {
  const Definice definice({{kVerze0201, u"UPDATE KTabA SET X=1"}, {kVerze0301, u"UPDATE KTabA SET X=2"}});
  // Only the second script's batch fails on the host.
  host.OnQueryContaining(u"SET X=2").Fails(u"Invalid column name 'X'.");

  EXPECT_FALSE(ProvedZmenoveSkripty(session, u"020020250101", okno, *definice));
  // Written: the first script and its version (ZmenyOK 0); the failed one rolled back.
  const auto davky = Davky();
  // Index 0 is the remember batch, 1 the first script and 2 its version. The failed batch is last,
  // so no disable batch or journal entry follows it.
  ASSERT_GE(davky.size(), 3u);
  EXPECT_EQ(davky[2], SkriptVerze(u"020020250201", false));
  EXPECT_THAT(U8(davky.back()), HasSubstr("SET X=2"));
  EXPECT_TRUE(Zurnal().empty());
}

TEST_F(ZmenoveSkripty, AnApostropheInAScriptReachesTheServerUnchanged) {
  // The doubled apostrophe and %d must arrive unchanged. The script text is placed into its
  // wrapper without being escaped again or formatted.
  const Definice definice({{kVerze0301, u"UPDATE KTabA SET Nazev=N'O''Neil %d'"}});
  ASSERT_TRUE(ProvedZmenoveSkripty(session, u"020020250101", okno, *definice));
  EXPECT_THAT(U8(okno.volani[0].skript[0]), HasSubstr("\rUPDATE KTabA SET Nazev=N'O''Neil %d'\rCOMMIT"));
}

}  // namespace
