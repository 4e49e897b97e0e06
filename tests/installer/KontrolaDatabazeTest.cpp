// A full check of the dispensary's database through scripted catalog answers: an empty database
// gets its tables and then exactly the foreign keys, indexes, trigger and procedures that CREATE
// TABLE does not bring; an up-to-date one yields no statement. The catalog is read once per kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "dispensary/qdDefinice.h"
#include "installer/TxSada.h"
#include "installer/plgKatalog.h"
#include "support/TsqlAssert.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr const char16_t* kDB = u"Ostrel";

// The dispensary's definitions, prepared and completed as an installation does.
TplgDefinice& Vydejna() {
  static TplgDefinice* definice = [] {
    auto* d = new TplgDefinice(qdSadaDefinic());
    d->Priprav();
    DoplnOmezeni(*d);
    return d;
  }();
  return *definice;
}

// A text as syscomments keeps it: rows of 4000 characters, each read as two halves ending in "|".
std::vector<std::pair<String, String>> Kusy(StringView text) {
  std::vector<std::pair<String, String>> kusy;
  for (size_t od = 0; od < text.size() || od == 0; od += 4000) {
    const StringView radek = text.substr(od, 4000);
    kusy.push_back({String(radek.substr(0, 2000)) + u"|", String(radek.substr(std::min<size_t>(2000, radek.size()))) + u"|"});
    if (text.empty()) break;
  }
  return kusy;
}

Variant Null() { return Variant::Null(); }

// What SQL Server's catalog answers for the dispensary's tables, built the way the server would
// describe them after running the plug-in's DDL.
class KatalogVydejny {
 public:
  explicit KatalogVydejny(const TplgTabulkyDatabaze& tabulky) : tabulky_(tabulky) {}

  QueryResult UlozeneSloupce() const {
    QueryResult r{.columns = {u"t", u"c", u"typ", u"id", u"null", u"prec", u"xprec", u"scale"}, .rows = {}};
    for (const TplgTabulkaDef* t : tabulky_.Tabulky)
      for (const TplgAtributTabulky& a : t->Atributy)
        if (!a.DalsiVlastnosti.Obsahuje(daMimoTabulku) && a.Pocitany.empty()) r.rows.push_back(Radek(*t, a));
    return r;
  }
  QueryResult PocitaneSloupce() const {
    QueryResult r{.columns = {u"t", u"c", u"typ", u"id", u"null", u"prec", u"xprec", u"scale", u"k1", u"k2"}, .rows = {}};
    for (const TplgTabulkaDef* t : tabulky_.Tabulky)
      for (const TplgAtributTabulky& a : t->Atributy)
        if (!a.DalsiVlastnosti.Obsahuje(daMimoTabulku) && !a.Pocitany.empty()) {
          auto radek = Radek(*t, a);
          const auto kus = Kusy(a.Pocitany).at(0);
          radek.push_back(kus.first);
          radek.push_back(kus.second);
          r.rows.push_back(std::move(radek));
        }
    return r;
  }
  QueryResult Klice() const {
    QueryResult r{.columns = {u"name", u"owner"}, .rows = {}};
    for (const auto& [t, c] : Omezeni({coPrimaryKey, coUnique})) r.rows.push_back({c->JmenoSys, t->JmenoSys});
    return r;
  }
  QueryResult DefaultyAChecky() const {
    // The server's own spelling of the plug-in's expressions.
    static const std::map<String, String> kTexty = {
        {u"0", u"((0))"},           {u"1.0", u"((1.0))"},           {u"''", u"('')"},
        {u"GETDATE()", u"(getdate())"}, {u"SUSER_SNAME()", u"(suser_sname())"},
        {u"len(rada)>0", u"(len([rada])>(0))"}, {u"LEN(Nazev)>0", u"(len([Nazev])>(0))"}};
    QueryResult r{.columns = {u"name", u"text", u"disabled", u"owner"}, .rows = {}};
    for (const auto& [t, c] : Omezeni({coDefault, coCheck})) {
      const auto it = kTexty.find(c->Vyraz);
      if (it == kTexty.end()) ADD_FAILURE() << "no catalog text for " << U8(c->Vyraz);
      r.rows.push_back({c->JmenoSys, it != kTexty.end() ? it->second : c->Vyraz, 0, t->JmenoSys});
    }
    return r;
  }
  QueryResult CiziKlice() const {
    QueryResult r;
    r.columns.assign(20, u"c");
    for (const auto& [t, c] : Omezeni({coForeignKey})) {
      std::vector<Variant> radek = {0, c->JmenoSys, c->CiziTabulka};
      for (const String& s : plgRozdelCarkami(c->CiziAtributy)) radek.push_back(s);
      while (radek.size() < 19) radek.push_back(Null());
      radek.push_back(t->JmenoSys);
      r.rows.push_back(std::move(radek));
    }
    return r;
  }
  QueryResult Triggery() const {
    QueryResult r{.columns = {u"id", u"disabled", u"k1", u"k2"}, .rows = {}};
    int id = 100;
    for (const TplgTabulkaDef* t : tabulky_.Tabulky)
      if (!t->DefiniceTriggeru.empty()) {
        ++id;
        for (const auto& kus : Kusy(t->DefiniceTriggeru)) r.rows.push_back({id, 0, kus.first, kus.second});
      }
    return r;
  }
  QueryResult Indexy() const {
    QueryResult r;
    r.columns.assign(11, u"c");
    for (const auto& [t, c] : Omezeni({coIndex, coIndexClustered})) {
      std::vector<Variant> radek = {c->JmenoSys, t->JmenoSys, c->Typ == coIndexClustered ? 1 : 0};
      for (const String& s : plgRozdelCarkami(c->Atributy)) radek.push_back(s);
      while (radek.size() < 11) radek.push_back(Null());
      r.rows.push_back(std::move(radek));
    }
    return r;
  }
  // The procedures as the server stores what the plug-in sent.
  static QueryResult Procedury(const std::vector<String>& texty) {
    QueryResult r{.columns = {u"id", u"k1", u"k2"}, .rows = {}};
    int id = 200;
    for (const String& text : texty) {
      ++id;
      for (const auto& kus : Kusy(text)) r.rows.push_back({id, kus.first, kus.second});
    }
    return r;
  }

 private:
  static std::vector<Variant> Radek(const TplgTabulkaDef& t, const TplgAtributTabulky& a) {
    const TplgDefTypu& typ = GplgDefTypu[a.Typ];
    const bool delka = plgTypMaDelku(a.Typ) && a.Typ != taTime;
    const int prec = delka ? a.Delka : (typ.P > 0 ? typ.P : 10);
    return {t.JmenoSys, a.JmenoSys, LowerCase(typ.T), typ.X == ptaIdentity ? 1 : 0, a.NULL_ == nNULL ? 1 : 0,
            prec,       int{typ.P}, int{typ.S}};
  }
  std::vector<std::pair<const TplgTabulkaDef*, const TplgConstraintTabulky*>> Omezeni(
      std::initializer_list<TplgConstraint> druhy) const {
    std::vector<std::pair<const TplgTabulkaDef*, const TplgConstraintTabulky*>> v;
    for (const TplgTabulkaDef* t : tabulky_.Tabulky)
      for (const TplgConstraintTabulky& c : t->Constraints)
        if (std::find(druhy.begin(), druhy.end(), c.Typ) != druhy.end()) v.push_back({t, &c});
    return v;
  }
  const TplgTabulkyDatabaze& tabulky_;
};

class KontrolaDatabaze : public ::testing::Test {
 protected:
  KontrolaDatabaze()
      : definice(plgDefiniceSchematu(Vydejna())), tabulky(plgTabulkyDatabaze(definice, kDB, kDB)), katalog(tabulky) {
    session.StrictQueries();
    session.environment.sqlServerVersion = (15 << 24) | 4188;
  }

  // The catalog of the tables as CREATE TABLE leaves them: columns, keys, defaults and checks.
  void VytvoreneTabulky() {
    session.OnQuery(plgDotazSloupcu(tabulky.Where, false)).Returns(katalog.UlozeneSloupce());
    session.OnQuery(plgDotazSloupcu(tabulky.Where, true)).Returns(katalog.PocitaneSloupce());
    session.OnQuery(plgDotazKlicu(tabulky.Where)).Returns(katalog.Klice());
    session.OnQuery(plgDotazDefaultuAChecku(tabulky.Where)).Returns(katalog.DefaultyAChecky());
    session.OnQuery(plgDotazCizichKlicu(tabulky.Where)).Returns({u"c"}, {});
    session.OnQuery(plgDotazTriggeru(tabulky.Where, false)).Returns({u"c"}, {});
    session.OnQuery(plgDotazIndexu(u"KTab")).Returns({u"c"}, {});
  }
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
  std::vector<String> TextyProcedur() const {
    std::vector<String> texty;
    for (const TplgUlozenaProcedura* p : definice.Procedury) texty.push_back(p->Text);
    return texty;
  }
  String DotazProcedur() const {
    String jmena;
    for (const TplgUlozenaProcedura* p : definice.Procedury)
      jmena += (jmena.empty() ? u"" : u",") + plgNStr(Copy(JmenoProcedury(p->Text).Jmeno, 4));
    return plgDotazProcedur(jmena, false);
  }

  ScriptedSession session;
  TplgDefiniceSchematu definice;
  TplgTabulkyDatabaze tabulky;
  KatalogVydejny katalog;
};

TEST_F(KontrolaDatabaze, AktualniDatabazeNedaZadnyPrikazAKatalogCteJednouNaDruh) {
  AktualniDatabaze();
  session.OnQuery(DotazProcedur()).Returns(KatalogVydejny::Procedury(TextyProcedur()));
  Tx prvni(Ostrel(&session), definice);
  PrvniBlok(prvni);
  Tx druhy(Ostrel(&session), definice);
  DruhyBlok(druhy);
  EXPECT_THAT(prvni.XSLTexty(), IsEmpty());
  EXPECT_THAT(druhy.XSLTexty(), IsEmpty());
  EXPECT_TRUE(prvni.Konec([](const Tx&) -> bool { throw std::logic_error("no window for an empty script"); }));
  EXPECT_EQ(session.OpenedQueries().size(), 8u);  // 2 column kinds, keys, defaults, FKs, triggers, indexes, procedures
  EXPECT_LE(session.CallsOf(u"GetSqlServerVersion").size(), 2u);
  EXPECT_THAT(session.Violations(), IsEmpty());
  EXPECT_THAT(session.ExecutedBatches(), IsEmpty());
}

TEST_F(KontrolaDatabaze, PrazdnaDatabazeDostaneTabulkyPakCiziKliceIndexyTriggerAProcedury) {
  session.OnQuery(plgDotazExistujiciTabulky(tabulky.Where)).Returns({u"name"}, {});
  const TplgChybejiciTabulky chybejici = plgChybejiciTabulky(Ostrel(&session), tabulky);
  EXPECT_THAT(U8(chybejici.Tabulky),
              ElementsAre("KTabQDDoklady", "KTabQDPohyby", "KTabQDRady", "KTabQDKonfigurace", "KTabQDDokumenty"));
  ASSERT_EQ(chybejici.Skript.size(), 6u);
  EXPECT_EQ(U8(chybejici.Skript[5]), "INSERT INTO KTabQDKonfigurace(ID) VALUES (0)");
  ExpectAllValidTsql(chybejici.Skript);

  // The tables now exist as CREATE TABLE made them.
  VytvoreneTabulky();
  session.OnQuery(DotazProcedur()).Returns({u"c"}, {});
  Tx prvni(Ostrel(&session), definice);
  PrvniBlok(prvni);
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
  for (size_t i = 0; i < skript.size(); i += 2) {
    const TplgJmenoObjektu jmeno = JmenoProcedury(skript[i]);
    EXPECT_FALSE(jmeno.PoziceVlastnika.has_value());
    EXPECT_EQ(U8(skript[i + 1]), "GRANT ALL ON " + U8(jmeno.JmenoPuvodni) + " TO PUBLIC");
  }
  EXPECT_THAT(U8(TextyProcedur()), ::testing::UnorderedElementsAre(U8(skript[0]), U8(skript[2]), U8(skript[4])));
  ExpectAllValidTsql(skript);
  EXPECT_THAT(session.Violations(), IsEmpty());
}

TEST_F(KontrolaDatabaze, ProceduraDelsiNezRadekKataloguSeSlozi) {
  const std::vector<String> texty = TextyProcedur();
  const auto nejdelsi = std::max_element(texty.begin(), texty.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
  ASSERT_GT(nejdelsi->size(), 4000u);
  session.OnQuery(plgDotazProcedur(u"N'X'", false)).Returns(KatalogVydejny::Procedury({*nejdelsi}));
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
  tx.SetPrepinat(true);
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
