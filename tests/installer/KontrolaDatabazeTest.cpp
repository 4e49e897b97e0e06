// A full check of the dispensary's database through scripted catalog answers: an empty database
// gets its tables and then exactly the foreign keys, indexes, trigger and procedures that CREATE
// TABLE does not bring; an up-to-date one yields no statement. The catalog is read once per kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "dispensary/qdDefinice.h"
#include "installer/TxSada.h"
#include "installer/plgInstalaceKatalog.h"
#include "installer/plgKatalog.h"
#include "support/TsqlAssert.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One name serves as both the current and the test database, and as both database arguments of
// plgTabulkyDatabaze.
constexpr const char16_t* kDB = u"Ostrel";

// The dispensary's definitions, prepared and completed as an installation does.
TplgDefinice& Vydejna() {
  // Built once per process by a static lambda, never freed, and shared by every test. DoplnOmezeni
  // runs after Priprav, as in an installation.
  static TplgDefinice* definice = [] {
    auto* d = new TplgDefinice(qdSadaDefinic());
    d->Priprav();
    DoplnOmezeni(*d);
    return d;
  }();
  return *definice;
}

class KontrolaDatabaze : public ::testing::Test {
 protected:
  KontrolaDatabaze()
      : definice(plgDefiniceSchematu(Vydejna())), tabulky(plgTabulkyDatabaze(definice, kDB, kDB)), katalog(Vydejna()) {
    session.StrictQueries();
    // Major version 15 in the top byte and build 4188 in the low bits; the value is the same as
    // kSql2019 in the output test.
    session.environment.sqlServerVersion = (15 << 24) | 4188;
  }

  // The catalog of the tables as CREATE TABLE leaves them: columns, keys, defaults and checks.
  void VytvoreneTabulky() {
    // The false and true queries are the two column kinds that the first test counts among its
    // eight opened queries.
    session.OnQuery(plgDotazSloupcu(tabulky.Where, false)).Returns(katalog.Sloupce(false));
    session.OnQuery(plgDotazSloupcu(tabulky.Where, true)).Returns(katalog.Sloupce(true));
    session.OnQuery(plgDotazKlicu(tabulky.Where)).Returns(katalog.Klice());
    session.OnQuery(plgDotazDefaultuAChecku(tabulky.Where)).Returns(katalog.DefaultyAChecky());
    // Foreign keys, triggers and indexes answer with a single column and no rows, because CREATE
    // TABLE leaves none of them.
    session.OnQuery(plgDotazCizichKlicu(tabulky.Where)).Returns({u"c"}, {});
    session.OnQuery(plgDotazTriggeru(tabulky.Where, false)).Returns({u"c"}, {});
    session.OnQuery(plgDotazIndexu(u"KTab")).Returns({u"c"}, {});
  }
  // These are scripted after the empty answers of VytvoreneTabulky, for the three kinds in which a
  // new database differs from an up-to-date one.
  void AktualniDatabaze() {
    VytvoreneTabulky();
    session.OnQuery(plgDotazCizichKlicu(tabulky.Where)).Returns(katalog.CiziKlice());
    session.OnQuery(plgDotazTriggeru(tabulky.Where, false)).Returns(katalog.Triggery());
    session.OnQuery(plgDotazIndexu(u"KTab")).Returns(katalog.Indexy());
  }
  // The block of the schema steps, as the installation window runs it.
  void PrvniBlok(Tx& tx) {
    tx.SetAktDB(kDB);
    tx.SetTestDB(kDB);
    tx.ZkontrolujSloupce();
    tx.ZkontrolujKlice();
    tx.ZkontrolujDefaultyAChecky();
    tx.ZkontrolujCiziKlice();
    tx.ZkontrolujTriggery();
    tx.ZkontrolujIndexy();
  }
  void DruhyBlok(Tx& tx) {
    tx.SetAktDB(kDB);
    tx.SetTestDB(kDB);
    tx.ZkontrolujProcedury();
    tx.ZkontrolujFunkce();
  }
  // Kept in definition order, so the texts line up with the procedure rows that Katalog::Procedury
  // builds from them.
  std::vector<String> TextyProcedur() const {
    std::vector<String> texty;
    for (const TplgUlozenaProcedura* p : definice.Procedury) texty.push_back(p->Text);
    return texty;
  }
  // Each name is parsed out of the procedure text by JmenoProcedury, passed through Copy from
  // position 4 and quoted by plgNStr. The names are joined by commas, with none before the first.
  String DotazProcedur() const {
    String jmena;
    for (const TplgUlozenaProcedura* p : definice.Procedury)
      jmena += (jmena.empty() ? u"" : u",") + plgNStr(Copy(JmenoProcedury(p->Text).Jmeno, 4));
    return plgDotazProcedur(jmena, false);
  }

  ScriptedSession session;
  TplgDefiniceSchematu definice;
  TplgTabulkyDatabaze tabulky;
  katalog_instalace::Katalog katalog;
};

// Both blocks share one session, so the catalog reads of both count together.
TEST_F(KontrolaDatabaze, AktualniDatabazeNedaZadnyPrikazAKatalogCteJednouNaDruh) {
  AktualniDatabaze();
  session.OnQuery(DotazProcedur()).Returns(katalog_instalace::Katalog::Procedury(TextyProcedur()));
  Tx prvni(Ostrel(&session), definice);
  PrvniBlok(prvni);
  Tx druhy(Ostrel(&session), definice);
  DruhyBlok(druhy);
  EXPECT_THAT(prvni.XSLTexty(), IsEmpty());
  EXPECT_THAT(druhy.XSLTexty(), IsEmpty());
  // The callback throws, so a true result shows that an empty script finishes without opening any
  // window.
  EXPECT_TRUE(prvni.Konec([](const Tx&) -> bool { throw std::logic_error("no window for an empty script"); }));
  EXPECT_EQ(session.OpenedQueries().size(), 8u);  // 2 column kinds, keys, defaults, FKs, triggers, indexes, procedures
  // At most one version read for each of the two Tx objects.
  EXPECT_LE(session.CallsOf(u"GetSqlServerVersion").size(), 2u);
  EXPECT_THAT(session.Violations(), IsEmpty());
  EXPECT_THAT(session.ExecutedBatches(), IsEmpty());
}

// The first stage runs with no existing table, so all five tables are created.
TEST_F(KontrolaDatabaze, PrazdnaDatabazeDostaneTabulkyPakCiziKliceIndexyTriggerAProcedury) {
  session.OnQuery(plgDotazExistujiciTabulky(tabulky.Where)).Returns({u"name"}, {});
  const TplgChybejiciTabulky chybejici = plgChybejiciTabulky(Ostrel(&session), tabulky);
  EXPECT_THAT(U8(chybejici.Tabulky),
              ElementsAre("KTabQDDoklady", "KTabQDPohyby", "KTabQDRady", "KTabQDKonfigurace", "KTabQDDokumenty"));
  // Five CREATE TABLE statements and one INSERT of the configuration row, which comes last.
  ASSERT_EQ(chybejici.Skript.size(), 6u);
  EXPECT_EQ(U8(chybejici.Skript[5]), "INSERT INTO KTabQDKonfigurace(ID) VALUES (0)");
  ExpectAllValidTsql(chybejici.Skript);

  // The tables now exist as CREATE TABLE made them.
  VytvoreneTabulky();
  // Procedures answer with no rows, so every procedure in the definitions is reported missing.
  session.OnQuery(DotazProcedur()).Returns({u"c"}, {});
  Tx prvni(Ostrel(&session), definice);
  PrvniBlok(prvni);
  // The only trigger expected is the one on KTabQDPohyby, and it comes after the foreign keys and
  // indexes.
  const TplgTabulkaDef& pohyby = *Vydejna().Tabulka(tQDPohyby);
  EXPECT_THAT(prvni.XSLTexty(),
              ElementsAre(u"ALTER TABLE KTabQDDoklady ADD CONSTRAINT FK__KTabQDDoklady__Rada FOREIGN KEY (Rada) "
                          u"REFERENCES KTabQDRady (Rada)",
                          u"ALTER TABLE KTabQDDokumenty ADD CONSTRAINT FK__KTabQDDokumenty__IDDoklad FOREIGN KEY "
                          u"(IDDoklad) REFERENCES KTabQDDoklady (ID)",
                          u" CREATE NONCLUSTERED INDEX IX__KTabQDDokumenty__IDDoklad ON KTabQDDokumenty (IDDoklad)",
                          u" CREATE NONCLUSTERED INDEX IX__KTabQDPohyby__IDDoklad ON KTabQDPohyby (IDDoklad)",
                          u" CREATE NONCLUSTERED INDEX IX__KTabQDPohyby__IDStavSkladu ON KTabQDPohyby (IDStavSkladu)",
                          u" CREATE NONCLUSTERED INDEX IX__KTabQDPohyby__IDVyrCis ON KTabQDPohyby (IDVyrCis)",
                          pohyby.DefiniceTriggeru));
  ExpectAllValidTsql(prvni.XSLTexty());

  Tx druhy(Ostrel(&session), definice);
  DruhyBlok(druhy);
  const std::vector<String> skript = druhy.XSLTexty();
  ASSERT_EQ(skript.size(), 6u);
  // The six statements are three pairs: each procedure text followed by its GRANT. Hence the step
  // of two.
  for (size_t i = 0; i < skript.size(); i += 2) {
    const TplgJmenoObjektu jmeno = JmenoProcedury(skript[i]);
    EXPECT_FALSE(jmeno.PoziceVlastnika.has_value());
    EXPECT_EQ(U8(skript[i + 1]), "GRANT ALL ON " + U8(jmeno.JmenoPuvodni) + " TO PUBLIC");
  }
  // Compared unordered, because the order of the procedures in the script is not fixed by the
  // definitions' order.
  EXPECT_THAT(U8(TextyProcedur()), ::testing::UnorderedElementsAre(U8(skript[0]), U8(skript[2]), U8(skript[4])));
  ExpectAllValidTsql(skript);
  EXPECT_THAT(session.Violations(), IsEmpty());
}

TEST_F(KontrolaDatabaze, ProceduraDelsiNezRadekKataloguSeSlozi) {
  const std::vector<String> texty = TextyProcedur();
  const auto nejdelsi = std::max_element(texty.begin(), texty.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
  // The longest text must exceed 4000 characters, so its catalog answer spans more than one row
  // and has to be joined back together.
  ASSERT_GT(nejdelsi->size(), 4000u);
  session.OnQuery(plgDotazProcedur(u"N'X'", false)).Returns(katalog_instalace::Katalog::Procedury({*nejdelsi}));
  const auto precteno = plgCtiProcedury(Ostrel(&session), u"N'X'", false);
  ASSERT_EQ(precteno.size(), 1u);
  EXPECT_EQ(precteno[0].Text, *nejdelsi);
}

// With two databases every statement runs in the database it belongs to.
TEST(PrepinaniDatabazi, KazdyPrikazBeziVeSveDatabazi) {
  TxSada s;
  s.Tabulka({.JmenoSys = u"KTabA", .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey}}});
  s.Tabulka({.JmenoSys = u"KTabB",
             .Databaze = u"Archiv",
             .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey}}});
  Tx& tx = s.T();
  tx.SetAktDB(u"Ostrel");
  // Switching wraps each statement in USE of its table's database, then EXEC of the statement as
  // an N-string, separated by a carriage return.
  tx.SetPrepinat(true);
  // The test database changes between the key checks. Each pass therefore queries and alters only
  // the table that lives in that database, which gives exactly one query per table.
  for (const char16_t* db : {u"Ostrel", u"Archiv"}) {
    tx.SetTestDB(db);
    tx.ZkontrolujKlice();
  }
  EXPECT_THAT(s.Skript(),
              ElementsAre("USE [Ostrel]\rEXEC(N'ALTER TABLE KTabA ADD CONSTRAINT PK__KTabA__ID PRIMARY KEY (ID)')",
                          "USE [Archiv]\rEXEC(N'ALTER TABLE KTabB ADD CONSTRAINT PK__KTabB__ID PRIMARY KEY (ID)')"));
  EXPECT_THAT(U8(s.session.OpenedQueries()),
              ElementsAre(U8(plgDotazKlicu(u"N'KTabA'")), U8(plgDotazKlicu(u"N'KTabB'"))));
  ExpectAllValidTsql(tx.XSLTexty());
}

}  // namespace
