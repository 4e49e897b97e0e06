// The schema engine: where each change lands in the script and the tree, and what each kind of
// comparison records for the cases that matter.
#include "installer/plgTx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "core/plgHlasky.h"
#include "rtl/Convert.h"
#include "installer/TxSada.h"
#include "support/TsqlAssert.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Two values for session.environment.sqlServerVersion. The expression cases below expect a
// different match for the same catalog text under each one.
constexpr int32_t kSql2000 = 0x08000000;
constexpr int32_t kSql2019 = (15 << 24) | 4188;

// --- Recording -------------------------------------------------------------------------------------

TEST(ZaznamZmen, SkriptBeziOdstraneniPridaniPocitaneATriggery) {
  TxSada s;
  Tx& t = s.T();
  // The four placement flags decide where a statement lands, whatever order the calls come in.
  // pridatUplneNaZacatek entries come first and pridatNaZacatek entries next, each group in
  // reverse recording order. pridatDoprostred and pridatNaKonec entries follow in recording order.
  // The procedure statement comes last.
  t.PridejDoSL_Tab(u"KTabA", u"X", u"pridani 1", u"ADD 1", pridatDoprostred);
  t.PridejDoSL_Tab(u"KTabA", u"Y", u"odstraneni 1", u"DROP 1", pridatNaZacatek);
  t.PridejDoSL_Tab(u"KTabA", u"Z", u"konec 1", u"END 1", pridatNaKonec);
  t.PridejDoSL_Tab(u"KTabA", u"W", u"vynucene 1", u"FORCED 1", pridatUplneNaZacatek);
  t.PridejDoSL_Tab(u"KTabB", u"X", u"odstraneni 2", u"DROP 2", pridatNaZacatek);
  t.PridejDoSL_Tab(u"KTabB", u"X", u"pridani 2", u"ADD 2", pridatDoprostred);
  t.PridejDoSL_Tab(u"KTabB", u"W", u"vynucene 2", u"FORCED 2", pridatUplneNaZacatek);
  t.PridejDoSL_Tab(u"KTabB", u"Z", u"konec 2", u"END 2", pridatNaKonec);
  t.PridejDoSL_UProc(u"dbo.KEP_A", u"procedura", u"PROC 1");
  // Trace of the expected script: FORCED 2 was recorded after FORCED 1 but comes before it, and
  // DROP 2 likewise comes before DROP 1. ADD 1, ADD 2, END 1 and END 2 keep the order of their
  // calls.
  EXPECT_THAT(s.Skript(), ElementsAre("FORCED 2", "FORCED 1", "DROP 2", "DROP 1", "ADD 1", "ADD 2", "END 1", "END 2",
                                      "PROC 1"));
  EXPECT_EQ(t.IndexZacatek(), 2);
  EXPECT_EQ(t.IndexKonec(), 3);
  // Nine calls give nine statements: the procedure counts as one, and a second change to the same
  // table and key counts again.
  EXPECT_EQ(t.PocetPrikazu(), 9);
}

TEST(ZaznamZmen, StromTabulkaKlicPopisPrikazySId) {
  TxSada s;
  Tx& t = s.T();
  t.PridejDoSL_Tab(u"KTabA", u"Nazev", u"popis", u"SELECT 1", pridatDoprostred);
  // The table and key differ only in case and the description is exactly the same, so this lands
  // under the first entry. It adds a second statement Id there, and the table keeps its first
  // spelling "KTabA".
  t.PridejDoSL_Tab(u"ktaba", u"NAZEV", u"popis", u"SELECT 1", pridatDoprostred);  // the same change twice
  // A change with empty SQL still takes the next Id (3) and its own key. The statement stored
  // under that Id has empty text.
  t.PridejDoSL_Tab(u"KTabA", u"$TRIGGER$ht_A", u"bez prikazu", u"", pridatNaKonec);
  ASSERT_EQ(t.SL_Tab().size(), 1u);
  const TplgTabulkaZmen& tab = t.SL_Tab()[0];
  EXPECT_EQ(U8(tab.Tabulka), "KTabA");
  ASSERT_EQ(tab.Klice.size(), 2u);
  ASSERT_EQ(tab.Klice[0].Popisy.size(), 1u);
  const auto& prikazy = tab.Klice[0].Popisy[0].Prikazy;
  ASSERT_EQ(prikazy.size(), 2u);
  // Statement Ids start at 1 and follow the order of the calls.
  EXPECT_EQ(prikazy[0], 1);
  EXPECT_EQ(prikazy[1], 2);
  EXPECT_EQ(U8(t.Prikaz(prikazy[1]).Sql), "SELECT 1");
  EXPECT_EQ(U8(tab.Klice[1].Klic), "$TRIGGER$ht_A");
  EXPECT_EQ(t.Prikaz(tab.Klice[1].Popisy[0].Prikazy[0]).Sql, u"");
  // XSL gives one entry per statement, including the one with empty text, and keeps the Ids in
  // order.
  const auto xsl = t.XSL();
  ASSERT_EQ(xsl.size(), 3u);
  EXPECT_EQ(xsl[0].Id, 1);
  EXPECT_EQ(xsl[1].Id, 2);
  EXPECT_EQ(xsl[2].Id, 3);
}

// Thousands of changes over hundreds of tables, interleaved and in mixed case, against a plain
// model of the tree: each table, key and description once (names without regard to case,
// descriptions exactly), in first-recorded order, with the Ids of its statements. Keys of the same
// name in different tables, and an object named like a table's key, stay apart.
TEST(ZaznamZmen, VelkyPlanOdpovidaJednoduchemuModelu) {
  // A reference tree: the key or object name, then each description in first-seen order with the
  // Ids recorded under it.
  struct Model {
    String Jmeno;
    std::vector<std::pair<String, std::vector<String>>> Deti;  // name -> (description -> Ids as text)
  };
  std::vector<std::pair<String, std::vector<Model>>> tabulky;
  std::vector<Model> objekty;
  // Returns the entry whose name matches, either exactly or regardless of case as chosen by the
  // flag. If none matches, it appends one. So the first spelling and the first-seen order are
  // kept, which is what the real tree is compared against.
  const auto najdi = [](auto& seznam, StringView jmeno, bool velikost) -> auto& {
    for (auto& p : seznam)
      if (velikost ? StringView(p.first) == jmeno : SameText(p.first, jmeno)) return p;
    return seznam.emplace_back(String(jmeno), typename std::remove_reference_t<decltype(seznam)>::value_type::second_type{});
  };
  // Keys and objects match regardless of case, while descriptions match exactly. The Id is stored
  // as text so the whole vector can be compared with one ==.
  const auto zarad = [&](std::vector<Model>& uzly, StringView jmeno, StringView popis, int id) {
    Model* m = nullptr;
    for (Model& u : uzly)
      if (SameText(u.Jmeno, jmeno)) m = &u;
    if (m == nullptr) m = &uzly.emplace_back(Model{String(jmeno), {}});
    najdi(m->Deti, popis, true).second.push_back(IntToStr(id));
  };

  TxSada s;
  Tx& t = s.T();
  uint32_t x = 12345;
  // A fixed seed makes the run the same every time. Dividing by 65536 drops the low bits of the
  // state before the modulo.
  const auto nahodne = [&](uint32_t n) { return (x = x * 1103515245u + 12345u) / 65536u % n; };
  // Each call records exactly one statement, so the loop counter is also the Id that the later
  // check of Prikaz expects for "SQL <id>".
  for (int id = 1; id <= 6000; ++id) {
    const String popis = Format(u"popis %d", {static_cast<int>(nahodne(3))});
    const String sql = Format(u"SQL %d", {id});
    // About one change in ten goes to the procedure list, with the object name written in either
    // case.
    if (nahodne(10) == 0) {
      const String objekt = Format(nahodne(2) ? u"dbo.KEP_%d" : u"DBO.kep_%d", {static_cast<int>(nahodne(50))});
      t.PridejDoSL_UProc(objekt, popis, sql);
      zarad(objekty, objekt, popis, id);
      continue;
    }
    const int cislo = static_cast<int>(nahodne(400));  // the first ten tables get many keys
    const String tabulka = Format(nahodne(2) ? u"KTab%d" : u"ktab%d", {cislo});
    // Tables numbered below 10 draw from 60 key names and the rest from 6. This gives the first
    // tables long key lists and their keys many descriptions.
    const String klic = Format(nahodne(2) ? u"Sloupec%d" : u"SLOUPEC%d", {static_cast<int>(nahodne(cislo < 10 ? 60 : 6))});
    t.PridejDoSL_Tab(tabulka, klic, popis, sql, pridatDoprostred);
    // The table is looked up regardless of case (false), matching how the engine merges "KTab7"
    // and "ktab7".
    zarad(najdi(tabulky, tabulka, false).second, klic, popis, id);
  }

  // Compares the whole ordered list of (description, Ids) pairs. The order of descriptions, their
  // exact text and the order of Ids all have to match.
  const auto stejne = [](const std::vector<TplgPopisZmeny>& popisy, const Model& m) {
    std::vector<std::pair<String, std::vector<String>>> z;
    for (const TplgPopisZmeny& p : popisy) {
      std::vector<String> ids;
      for (const int id : p.Prikazy) ids.push_back(IntToStr(id));
      z.emplace_back(p.Popis, ids);
    }
    return z == m.Deti;
  };
  const std::vector<TplgTabulkaZmen>& strom = t.SL_Tab();
  ASSERT_EQ(strom.size(), tabulky.size());
  for (size_t i = 0; i < strom.size(); ++i) {
    // The table name must equal the spelling seen first, not any later variant in another case.
    ASSERT_EQ(strom[i].Tabulka, tabulky[i].first);
    ASSERT_EQ(strom[i].Klice.size(), tabulky[i].second.size()) << U8(strom[i].Tabulka);
    for (size_t k = 0; k < strom[i].Klice.size(); ++k) {
      EXPECT_EQ(strom[i].Klice[k].Klic, tabulky[i].second[k].Jmeno);
      EXPECT_TRUE(stejne(strom[i].Klice[k].Popisy, tabulky[i].second[k])) << U8(strom[i].Tabulka) << "." << k;
    }
  }
  ASSERT_EQ(t.SL_UProc().size(), objekty.size());
  for (size_t o = 0; o < objekty.size(); ++o) {
    EXPECT_EQ(t.SL_UProc()[o].Objekt, objekty[o].Jmeno);
    EXPECT_TRUE(stejne(t.SL_UProc()[o].Popisy, objekty[o]));
  }
  // Every Id from 1 to PocetPrikazu maps back to the SQL recorded with it.
  for (int id = 1; id <= t.PocetPrikazu(); ++id) ASSERT_EQ(t.Prikaz(id).Sql, Format(u"SQL %d", {id}));
  // Ids are 1-based. Both 0 and one past the count are outside the range and throw.
  EXPECT_THROW(t.Prikaz(0), std::out_of_range);
  EXPECT_THROW(t.Prikaz(t.PocetPrikazu() + 1), std::out_of_range);
}

// A table's name handed in again from the same storage, now holding another name, is another
// table: what the plan finds by the name's address it still compares.
TEST(ZaznamZmen, JmenoTabulkyVeStejnemMisteSJinymTextemJeJinaTabulka) {
  TxSada s;
  Tx& t = s.T();
  String jmeno = u"KTabA";
  t.PridejDoSL_Tab(jmeno, u"X", u"popis", u"SQL 1", pridatDoprostred);
  // The same String object now holds "KTabB". The engine must compare the text rather than rely on
  // the storage it saw before, so this becomes a second table.
  jmeno[4] = u'B';
  t.PridejDoSL_Tab(jmeno, u"X", u"popis", u"SQL 2", pridatDoprostred);
  t.PridejDoSL_Tab(u"KTabC", u"X", u"popis", u"SQL 3", pridatDoprostred);
  // Now the text is "KTaba", which equals "KTabA" regardless of case. Its statement (Id 4) joins
  // the first table after Id 1.
  jmeno[4] = u'a';
  t.PridejDoSL_Tab(jmeno, u"X", u"popis", u"SQL 4", pridatDoprostred);
  // Three tables: KTabA, KTabB and KTabC, with KTabA not repeated.
  ASSERT_EQ(t.SL_Tab().size(), 3u);
  EXPECT_EQ(U8(t.SL_Tab()[0].Tabulka), "KTabA");
  EXPECT_EQ(U8(t.SL_Tab()[1].Tabulka), "KTabB");
  EXPECT_THAT(t.SL_Tab()[0].Klice.at(0).Popisy.at(0).Prikazy, ElementsAre(1, 4));
}

// The trees handed out are rebuilt after a later recording; texts already in the plan stay.
TEST(ZaznamZmen, StromPoDalsimZaznamuObsahujeNovouZmenu) {
  TxSada s;
  Tx& t = s.T();
  t.PridejDoSL_Tab(u"KTabA", u"X", u"popis", u"ADD 1", pridatDoprostred);
  // The tree read here is taken before the next recordings. The later reads must show the
  // additions, not a stale copy.
  ASSERT_EQ(t.SL_Tab().size(), 1u);
  EXPECT_THAT(t.SL_UProc(), IsEmpty());
  t.PridejDoSL_Tab(u"KTabB", u"X", u"popis", u"ADD 2", pridatDoprostred);
  t.PridejDoSL_UProc(u"dbo.KEP_A", u"popis", u"PROC");
  ASSERT_EQ(t.SL_Tab().size(), 2u);
  EXPECT_EQ(U8(t.SL_Tab()[1].Tabulka), "KTabB");
  ASSERT_EQ(t.SL_UProc().size(), 1u);
  // The text recorded before the first read is still in the script, ahead of what came after.
  EXPECT_THAT(s.Skript(), ElementsAre("ADD 1", "ADD 2", "PROC"));
}

TEST(ZaznamZmen, PrepinaniZabaliKazdyPrikazDoUseAExec) {
  TxSada s;
  Tx& t = s.T();
  t.SetAktDB(u"Ostrel");
  // The test database name contains ']', which the USE line writes doubled inside the brackets.
  // Only the test database, not the current one, appears in the script.
  t.SetTestDB(u"Ostrel]Archiv");
  t.SetPrepinat(true);
  t.PridejDoSL_Tab(u"KTabA", u"X", u"popis", u"ALTER TABLE KTabA ADD X NVARCHAR(10) NULL CONSTRAINT DF__KTabA__X DEFAULT 'a'",
                   pridatDoprostred);
  t.PridejDoSL_Tab(u"??????", u"X", u"popis", u"", pridatNaZacatek);
  t.PridejDoSL_UProc(u"dbo.KEP_A", u"popis", u"GRANT ALL ON dbo.KEP_A TO PUBLIC");
  // With switching on, each statement becomes "USE [db]" plus \r plus EXEC(N'...'). Single quotes
  // in the SQL are doubled, so 'a' becomes ''a''.
  EXPECT_THAT(s.Skript(), ElementsAre("USE [Ostrel]]Archiv]",
                                      "USE [Ostrel]]Archiv]\rEXEC(N'ALTER TABLE KTabA ADD X NVARCHAR(10) NULL "
                                      "CONSTRAINT DF__KTabA__X DEFAULT ''a''')",
                                      "USE [Ostrel]]Archiv]\rEXEC(N'GRANT ALL ON dbo.KEP_A TO PUBLIC')"));
  // Each produced text must parse as T-SQL.
  ExpectAllValidTsql(t.XSLTexty());
}

TEST(ZaznamZmen, KonecSPrazdnymSkriptemNeukazujeOkno) {
  TxSada s;
  bool ukazano = true;
  int volani = 0;
  // With nothing recorded, Konec returns true without calling the callback and sets the flag to
  // false.
  EXPECT_TRUE(s.T().Konec([&](const Tx&) { return ++volani, false; }, &ukazano));
  EXPECT_FALSE(ukazano);
  EXPECT_EQ(volani, 0);
  // One change is enough, even with empty SQL.
  s.T().PridejDoSL_Tab(u"KTabA", u"X", u"popis", u"", pridatDoprostred);
  // Now the callback runs once, the flag becomes true, and with the callback returning false Konec
  // returns false.
  EXPECT_FALSE(s.T().Konec([&](const Tx&) { return ++volani, false; }, &ukazano));
  EXPECT_TRUE(ukazano);
  EXPECT_EQ(volani, 1);
}

// --- Columns -------------------------------------------------------------------------------------------

TplgTabulkaDef TabulkaS() {
  // ID is an identity, Nazev is a NOT NULL nvarchar(30), and Vypocet is computed from ID. _Pohled
  // carries daMimoTabulku, and no case below gives it a statement even though no catalog row names
  // it.
  return {.JmenoSys = u"KTabS",
          .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL},
                       {.JmenoSys = u"Nazev", .Typ = taNVarChar, .Delka = 30, .NULL_ = nNOTNULL},
                       {.JmenoSys = u"Vypocet", .Typ = taInt, .Pocitany = u"([ID]+(1))", .NULL_ = nNULL},
                       {.JmenoSys = u"_Pohled", .Typ = taInt, .DalsiVlastnosti = {daMimoTabulku}}}};
}

// One column case: the catalog's stored rows, its computed rows, and the exact script expected
// from them.
struct PripadSloupcu {
  const char* nazev;
  std::vector<TplgKatalogSloupec> ulozene;
  std::vector<TplgKatalogSloupec> pocitane;
  std::vector<std::string> skript;
};
// Gives gtest the case name to print instead of the raw struct.
void PrintTo(const PripadSloupcu& p, std::ostream* os) { *os << p.nazev; }

// Catalog rows that match TabulkaS. The fifth argument is NULL-ability, as the NVARCHAR(MAX) NULL
// description further down confirms.
const TplgKatalogSloupec kID = Sloupec(u"KTabS", u"ID", u"int", 10, false, true);
const TplgKatalogSloupec kNazev = Sloupec(u"KTabS", u"Nazev", u"nvarchar", 30, false);
const TplgKatalogSloupec kVypocet = Pocitany(u"KTabS", u"Vypocet", u"int", 10, true, u"([ID]+(1))");
// Adding a NOT NULL column with no default of its own uses a temporary default constraint with ''
// so that existing rows get a value. The constraint is dropped again in the same statement, after
// \r.
constexpr const char* kPridejNazev =
    "ALTER TABLE KTabS ADD Nazev NVARCHAR(30) NOT NULL CONSTRAINT DF__KTabS____OstrelPom DEFAULT ''\r"
    "ALTER TABLE KTabS DROP CONSTRAINT DF__KTabS____OstrelPom";

class Sloupce : public ::testing::TestWithParam<PripadSloupcu> {};

TEST_P(Sloupce, ZmenyVeSkriptu) {
  TxSada s;
  s.Tabulka(TabulkaS());
  // The stored and computed catalog rows are checked against the definitions registered through
  // Tabulka.
  s.T().KontrolujSloupce(GetParam().ulozene, GetParam().pocitane);
  EXPECT_EQ(s.Skript(), GetParam().skript);
  ExpectAllValidTsql(s.T().XSLTexty());
}

// Identical rows give nothing, and a length change becomes ALTER COLUMN. A column that is computed
// in the catalog but stored in the definition is dropped and then added. A changed expression is
// dropped, added again, and the catalog's text is kept in a comment. Superfluous computed columns
// are dropped before superfluous stored ones, and rows of tables without a definition are skipped.
INSTANTIATE_TEST_SUITE_P(
    Pripady, Sloupce,
    ::testing::Values(
        PripadSloupcu{"shodne", {kID, kNazev}, {kVypocet}, {}},
        PripadSloupcu{"jina_delka_se_meni_na_miste",
                      {kID, Sloupec(u"KTabS", u"Nazev", u"nvarchar", 20, false)},
                      {kVypocet},
                      {"ALTER TABLE KTabS ALTER COLUMN Nazev NVARCHAR(30) NOT NULL"}},
        PripadSloupcu{"ulozeny_misto_pocitaneho_se_smaze_a_prida",
                      {kID},
                      {Pocitany(u"KTabS", u"Nazev", u"nvarchar", 30, false, u"(N'x')"), kVypocet},
                      {"ALTER TABLE KTabS DROP COLUMN Nazev", kPridejNazev}},
        PripadSloupcu{"zmeneny_pocitany",
                      {kID, kNazev},
                      {Pocitany(u"KTabS", u"Vypocet", u"int", 10, true, u"([ID]+(2))")},
                      {"ALTER TABLE KTabS DROP COLUMN Vypocet", "ALTER TABLE KTabS ADD Vypocet AS ([ID]+(1))",
                       "/* ALTER TABLE KTabS ADD Vypocet AS ([ID]+(2)) */"}},
        PripadSloupcu{"chybejici_dostane_docasny_default", {kID}, {kVypocet}, {kPridejNazev}},
        PripadSloupcu{"chybejici_pocitany_na_konci", {kID, kNazev}, {}, {"ALTER TABLE KTabS ADD Vypocet AS ([ID]+(1))"}},
        PripadSloupcu{"prebytecny_ulozeny",
                      {kID, kNazev, Sloupec(u"KTabS", u"Stary", u"int", 10, true)},
                      {kVypocet},
                      {"ALTER TABLE KTabS DROP COLUMN Stary"}},
        PripadSloupcu{"prebytecny_pocitany_jde_prvni",
                      {kID, Sloupec(u"KTabS", u"Stary", u"int", 10, true)},
                      {kVypocet, Pocitany(u"KTabS", u"StaryVypocet", u"int", 10, true, u"(1)")},
                      {"ALTER TABLE KTabS DROP COLUMN StaryVypocet", "ALTER TABLE KTabS DROP COLUMN Stary",
                       kPridejNazev}},
        PripadSloupcu{"cizi_tabulka_se_neporovnava", {Sloupec(u"TabCizi", u"X", u"int", 10, true)}, {}, {}}));

// The server keeps a computed column's expression in its own form, with brackets around names
// and parentheses around the whole and around constants: an up-to-date table compares equal, so
// its computed columns are not dropped and added at every installation. A changed expression is
// still re-created.
TEST(SloupcePocitane, TextyVeTvaruServeruSeShoduji) {
  TxSada s;
  // The catalog texts below are in the form the server gives under this version.
  s.session.environment.sqlServerVersion = kSql2019;
  s.Tabulka(
      {.JmenoSys = u"KTabV",
       .Atributy = {
           {.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL},
           {.JmenoSys = u"Cena", .Typ = taInt, .NULL_ = nNULL},
           {.JmenoSys = u"Celkem", .Typ = taInt, .Pocitany = u"Cena * 2 + ID", .NULL_ = nNULL},
           {.JmenoSys = u"Text",
            .Typ = taNVarChar,
            .Delka = 10,
            .Pocitany = u"CONVERT(nvarchar(10), ID)",
            .NULL_ = nNULL},
           {.JmenoSys = u"Jmeno", .Typ = taNVarChar, .Delka = 5, .Pocitany = u"isnull(N'x', '')", .NULL_ = nNOTNULL},
           {.JmenoSys = u"Dalsi", .Typ = taInt, .Pocitany = u"ID+2", .NULL_ = nNULL}}});
  // Shortens the computed rows of KTabV, which differ only in name, type, length, NULL-ability and
  // expression.
  const auto pocitany = [](StringView jmeno, StringView typ, int delka, bool nullable, StringView vyraz) {
    return Pocitany(u"KTabV", jmeno, typ, delka, nullable, vyraz);
  };
  s.T().KontrolujSloupce(
      {Sloupec(u"KTabV", u"ID", u"int", 10, false, true), Sloupec(u"KTabV", u"Cena", u"int", 10, true)},
      {pocitany(u"Celkem", u"int", 10, true, u"(([Cena]*(2))+[ID])"),
       pocitany(u"Text", u"nvarchar", 10, true, u"(CONVERT([nvarchar](10),[ID],0))"),
       pocitany(u"Jmeno", u"nvarchar", 5, false, u"(isnull(N'x',''))"),
       pocitany(u"Dalsi", u"int", 10, true, u"([ID]+(1))")});
  // Only Dalsi really differs, since ID+2 is not ([ID]+(1)). It is dropped and re-added with the
  // definition's own text, followed by the catalog's text as a comment. The other three loose
  // expressions match their server forms.
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabV DROP COLUMN Dalsi", "ALTER TABLE KTabV ADD Dalsi AS ID+2",
                                      "/* ALTER TABLE KTabV ADD Dalsi AS ([ID]+(1)) */"));
  ExpectAllValidTsql(s.T().XSLTexty());
}

// Rows of two tables interleaved, in either case of letters: each table is compared once, with all
// its stored and then its computed rows, in the order the catalog first names the tables. A table
// visited twice would record its columns as missing at the first visit.
TEST(SloupceVice, RadkyTabulekNaPreskackuSePorovnajiPoTabulkach) {
  TxSada s;
  s.Tabulka(TabulkaS());
  TplgTabulkaDef t = TabulkaS();
  t.JmenoSys = u"KTabT";
  s.Tabulka(std::move(t));
  // Returns a copy of the row with its table renamed to lower-case "ktabt". The comma operator
  // assigns first and then yields the copy.
  const auto t_ = [](TplgKatalogSloupec k) { return k.Tabulka = u"ktabt", k; };
  // The catalog order is KTabT, KTabS, KTabS, KTABT. If KTabT's rows were taken at its first
  // appearance only, its Nazev would count as missing and give an ADD.
  s.T().KontrolujSloupce({t_(kID), kID, Sloupec(u"KTabS", u"Nazev", u"nvarchar", 20, false),
                          Sloupec(u"KTABT", u"Nazev", u"nvarchar", 10, false)},
                         {kVypocet, t_(kVypocet)});
  // Both Nazev rows differ only in length, so each becomes one ALTER COLUMN. KTabT comes first
  // because the catalog names it first.
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabT ALTER COLUMN Nazev NVARCHAR(30) NOT NULL",
                                      "ALTER TABLE KTabS ALTER COLUMN Nazev NVARCHAR(30) NOT NULL"));
}

// Two attributes of one name: a catalog column of that name is the first of them, even where the
// catalog lists the columns in the definition's order; the second is then missing.
TEST(SloupceVice, SloupecJmenaDefinovanehoDvakratJePrvnimZNich) {
  TxSada s;
  // "Kod" and "KOD" are equal regardless of case, so both catalog rows pair with the first
  // attribute. The nvarchar row then differs from INT NULL and is altered to it. Nothing pairs
  // with the second attribute, so it is added.
  s.Tabulka({.JmenoSys = u"KTabD",
             .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL},
                          {.JmenoSys = u"Kod", .Typ = taInt, .NULL_ = nNULL},
                          {.JmenoSys = u"KOD", .Typ = taNVarChar, .Delka = 10, .NULL_ = nNULL}}});
  s.T().KontrolujSloupce(
      {Sloupec(u"KTabD", u"ID", u"int", 10, false, true), Sloupec(u"KTabD", u"Kod", u"int", 10, true),
       Sloupec(u"KTabD", u"KOD", u"nvarchar", 10, true)},
      {});
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabD ALTER COLUMN Kod INT NULL",
                                      "ALTER TABLE KTabD ADD KOD NVARCHAR(10) NULL"));
  ExpectAllValidTsql(s.T().XSLTexty());
}

TEST(SloupceZmenaTypu, PopisJeTypVDatabaziATypVDefinici) {
  TxSada s;
  s.Tabulka(TabulkaS());
  // A length of -1 is shown as MAX in the description, followed by the catalog's NULL-ability.
  s.T().KontrolujSloupce({kID, Sloupec(u"KTabS", u"Nazev", u"nvarchar", -1, true)}, {kVypocet});
  ASSERT_EQ(s.T().SL_Tab().size(), 1u);
  const TplgKlicZmen& klic = s.T().SL_Tab()[0].Klice.at(0);
  EXPECT_EQ(U8(klic.Klic), "Nazev");
  // The description is written as "<catalog type and NULL-ability> -> <definition type and
  // NULL-ability>".
  EXPECT_EQ(U8(klic.Popisy.at(0).Popis), "NVARCHAR(MAX) NULL -> NVARCHAR(30) NOT NULL");
}

// A column that differs in its NULL-ability alone is altered in place to the definition's type,
// in either direction, and the description names both sides.
TEST(SloupceZmenaTypu, JenJinaNullabilitaSeMeniNaMiste) {
  TxSada s;
  s.Tabulka({.JmenoSys = u"KTabN",
             .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL},
                          {.JmenoSys = u"Nazev", .Typ = taNVarChar, .Delka = 30, .NULL_ = nNOTNULL},
                          {.JmenoSys = u"Pocet", .Typ = taInt, .NULL_ = nNULL}}});
  // Nazev is NULL in the catalog but NOT NULL in the definition, and Pocet the other way round.
  // Both get ALTER COLUMN, not a drop and add.
  s.T().KontrolujSloupce({Sloupec(u"KTabN", u"ID", u"int", 10, false, true),
                          Sloupec(u"KTabN", u"Nazev", u"nvarchar", 30, true),
                          Sloupec(u"KTabN", u"Pocet", u"int", 10, false)},
                         {});
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabN ALTER COLUMN Nazev NVARCHAR(30) NOT NULL",
                                      "ALTER TABLE KTabN ALTER COLUMN Pocet INT NULL"));
  ASSERT_EQ(s.T().SL_Tab().size(), 1u);
  // The std::map orders the descriptions by key name, so the match does not depend on the order of
  // keys in the tree.
  std::map<std::string, std::string> popisy;
  for (const TplgKlicZmen& klic : s.T().SL_Tab()[0].Klice) popisy[U8(klic.Klic)] = U8(klic.Popisy.at(0).Popis);
  using Popis = std::pair<const std::string, std::string>;
  EXPECT_THAT(popisy, ElementsAre(Popis("Nazev", "NVARCHAR(30) NULL -> NVARCHAR(30) NOT NULL"),
                                  Popis("Pocet", "INT NOT NULL -> INT NULL")));
  ExpectAllValidTsql(s.T().XSLTexty());
}

TEST(SloupceZmenaTypu, ZnovuVytvorenySloupecMaPopisyZmenySDvakratJmenem) {
  TxSada s;
  s.Tabulka(TabulkaS());
  // The same changed expression as in the "zmeneny_pocitany" case. Its three statements each
  // record their own description under the single key Vypocet.
  s.T().KontrolujSloupce({kID, kNazev}, {Pocitany(u"KTabS", u"Vypocet", u"int", 10, true, u"([ID]+(2))")});
  std::vector<std::string> popisy;
  for (const auto& p : s.T().SL_Tab().at(0).Klice.at(0).Popisy) popisy.push_back(U8(p.Popis));
  // The three descriptions follow the order of the drop, the add and the commented catalog text.
  EXPECT_THAT(popisy, ElementsAre("Změna počítaného atributu Vypocet -> Vypocet (smazání)",
                                  "Změna počítaného atributu Vypocet -> Vypocet (přidání)",
                                  "Změna počítaného atributu Vypocet -> Vypocet (kód v DB)"));
}

// A default added with its column is not added again by the default check.
TEST(SloupceADefaulty, DefaultNovehoSloupceNepridaKontrolaDefaultu) {
  TxSada s;
  s.session.environment.sqlServerVersion = kSql2019;
  TplgTabulkaDef t = TabulkaS();
  // Nazev gets a default of its own, so the added column carries DF__KTabS__Nazev instead of the
  // temporary one.
  t.Atributy[1].ServerDEFAULT = u"N'?'";
  s.Tabulka(std::move(t));
  s.T().KontrolujSloupce({kID}, {kVypocet});
  // The catalog lists no defaults, so without the record of defaults added with columns this would
  // add DF__KTabS__Nazev a second time. That works here because the columns are checked first.
  s.T().KontrolujDefaultyChecky({});
  EXPECT_THAT(s.Skript(),
              ElementsAre("ALTER TABLE KTabS ADD Nazev NVARCHAR(30) NOT NULL CONSTRAINT DF__KTabS__Nazev DEFAULT N'?'"));
  // Exactly the one default added with Nazev is recorded.
  EXPECT_EQ(s.T().PridavaneDefaultySL().Count(), 1);
}

// --- Keys, foreign keys, defaults and checks --------------------------------------------------------------------

TplgTabulkaDef TabulkaK() {
  // TabulkaK has a primary key on ID, a foreign key from IDDoklad, a default and a check on
  // Mnozstvi, and an IN check on Stav. It also has a unique pair and a two-column foreign key to
  // KTabR, plus an index, which no script below mentions.
  return {.JmenoSys = u"KTabK",
          .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey},
                       {.JmenoSys = u"Rada", .Typ = taNVarChar, .Delka = 10, .NULL_ = nNOTNULL},
                       {.JmenoSys = u"Cislo", .Typ = taInt, .NULL_ = nNOTNULL},
                       {.JmenoSys = u"IDDoklad", .Typ = taInt, .NULL_ = nNOTNULL, .ForeignKey = u"KTabD(ID)"},
                       {.JmenoSys = u"Mnozstvi", .Typ = taNumeric_19_6, .NULL_ = nNOTNULL, .ServerDEFAULT = u"0", .CHECK = u">0"},
                       {.JmenoSys = u"Stav", .Typ = taSmallInt, .NULL_ = nNOTNULL, .CHECK = u"IN (1,2,3)"}},
          .Constraints = {{.Typ = coUnique, .Atributy = u"Rada, Cislo"},
                          {.Typ = coForeignKey, .VlastniAtributy = u"Rada,Cislo", .CiziTabulka = u"KTabR", .CiziAtributy = u"Rada,Cislo"},
                          {.Typ = coIndex, .Atributy = u"IDDoklad"}}};
}

// Catalog names that match TabulkaK exactly, so the comparison turns on the contents rather than
// on missing entries.
TplgKatalogKlicu KliceK() { return {{u"PK__KTabK__ID", u"KTabK"}, {u"UQ__KTabK__Rada__Cislo", u"KTabK"}}; }
TplgKatalogCizichKlicu CiziKliceK() {
  // The foreign key's columns are given separated by spaces, while the definition separates them
  // with commas.
  return {{u"FK__KTabK__Rada__Cislo", TPomConstraintFKObject(u"KTabR", u"Rada Cislo", 0, u"KTabK")},
          {u"FK__KTabK__IDDoklad", TPomConstraintFKObject(u"KTabD", u"ID", 0, u"KTabK")}};
}
TplgKatalogOmezeni OmezeniK() {
  // The default and the checks are in server form. The IN list appears as ORs in another order
  // than the definition's 1,2,3.
  return {{u"DF__KTabK__Mnozstvi", TPomConstraintObject(u"((0))", 0, u"KTabK")},
          {u"CK__KTabK__Mnozstvi", TPomConstraintObject(u"([Mnozstvi]>(0))", 0, u"KTabK")},
          {u"CK__KTabK__Stav", TPomConstraintObject(u"([Stav]=(3) OR [Stav]=(1) OR [Stav]=(2))", 0, u"KTabK")}};
}

class Omezeni : public ::testing::Test {
 protected:
  Omezeni() {
    s.session.environment.sqlServerVersion = kSql2019;
    s.Tabulka(TabulkaK());
  }
  // Keys first, then defaults and checks, then foreign keys. Every test in this fixture also
  // checks that its produced texts parse as T-SQL.
  void Porovnej(const TplgKatalogKlicu& k, const TplgKatalogCizichKlicu& fk, const TplgKatalogOmezeni& o) {
    s.T().KontrolujOmezeni_PK_UQ(k);
    s.T().KontrolujDefaultyChecky(o);
    s.T().KontrolujOmezeni_FK(fk);
    ExpectAllValidTsql(s.T().XSLTexty());
  }
  TxSada s;
};

TEST_F(Omezeni, AktualniDatabazeNedaZadnouZmenu) {
  Porovnej(KliceK(), CiziKliceK(), OmezeniK());
  EXPECT_THAT(s.Skript(), IsEmpty());
}

TEST_F(Omezeni, ZmenenyUnikatniKlicSeOdstraniDrivANovyPrida) {
  // The unique key in the catalog covers Rada only, under another name.
  Porovnej({{u"PK__KTabK__ID", u"KTabK"}, {u"UQ__KTabK__Rada", u"KTabK"}}, CiziKliceK(), OmezeniK());
  // The old key is dropped before the new one is added, so the two never coexist on the same
  // columns.
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabK DROP CONSTRAINT UQ__KTabK__Rada",
                                      "ALTER TABLE KTabK ADD CONSTRAINT UQ__KTabK__Rada__Cislo UNIQUE (Rada,Cislo)"));
  const auto& klice = s.T().SL_Tab().at(0).Klice;
  ASSERT_EQ(klice.size(), 2u);
  // The tree lists the added key first and the dropped one second, each with its own message text.
  EXPECT_EQ(U8(klice[0].Klic), "UQ__KTabK__Rada__Cislo");
  EXPECT_EQ(U8(klice[0].Popisy.at(0).Popis), U8(plgHlaska(148)));
  EXPECT_EQ(U8(klice[1].Klic), "UQ__KTabK__Rada");
  EXPECT_EQ(U8(klice[1].Popisy.at(0).Popis), U8(plgHlaska(140)));
}

TEST_F(Omezeni, CiziKlicSOdkazovanymiSloupciVJinemPoradiSeShoduje) {
  auto fk = CiziKliceK();
  // The same columns in another order, with extra spaces around them, still count as equal.
  fk[0].Objekt = TPomConstraintFKObject(u"KTabR", u" Cislo Rada   ", 0, u"KTabK");
  Porovnej(KliceK(), fk, OmezeniK());
  EXPECT_THAT(s.Skript(), IsEmpty());
}

TEST_F(Omezeni, VypnutyCiziKlicSeZapne) {
  auto fk = CiziKliceK();
  // With a third argument of 1, the script holds WITH CHECK CHECK CONSTRAINT. In T-SQL that
  // enables the constraint and checks the existing rows against it.
  fk[1].Objekt = TPomConstraintFKObject(u"KTabD", u"ID", 1, u"KTabK");
  Porovnej(KliceK(), fk, OmezeniK());
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabK WITH CHECK CHECK CONSTRAINT FK__KTabK__IDDoklad"));
}

TEST_F(Omezeni, CiziKlicNaJinouTabulkuSeOdstraniAPrida) {
  auto fk = CiziKliceK();
  // Only the referenced table differs, yet the foreign key is dropped and added again in full.
  fk[1].Objekt = TPomConstraintFKObject(u"KTabJina", u"ID", 0, u"KTabK");
  Porovnej(KliceK(), fk, OmezeniK());
  EXPECT_THAT(s.Skript(),
              ElementsAre("ALTER TABLE KTabK DROP CONSTRAINT FK__KTabK__IDDoklad",
                          "ALTER TABLE KTabK ADD CONSTRAINT FK__KTabK__IDDoklad FOREIGN KEY (IDDoklad) REFERENCES KTabD (ID)"));
}

TEST_F(Omezeni, ChybejiciKliceDefaultyAChecky) {
  Porovnej({}, {}, {});
  // With empty catalogs everything is added: keys first, then checks, the default and foreign
  // keys. A check's text is the column name, a space and the definition's CHECK text.
  EXPECT_THAT(s.Skript(),
              ElementsAre("ALTER TABLE KTabK ADD CONSTRAINT PK__KTabK__ID PRIMARY KEY (ID)",
                          "ALTER TABLE KTabK ADD CONSTRAINT UQ__KTabK__Rada__Cislo UNIQUE (Rada,Cislo)",
                          "ALTER TABLE KTabK ADD CONSTRAINT CK__KTabK__Mnozstvi CHECK (Mnozstvi >0)",
                          "ALTER TABLE KTabK ADD CONSTRAINT CK__KTabK__Stav CHECK (Stav IN (1,2,3))",
                          "ALTER TABLE KTabK ADD CONSTRAINT DF__KTabK__Mnozstvi DEFAULT 0 FOR Mnozstvi",
                          "ALTER TABLE KTabK ADD CONSTRAINT FK__KTabK__IDDoklad FOREIGN KEY (IDDoklad) REFERENCES KTabD (ID)",
                          "ALTER TABLE KTabK ADD CONSTRAINT FK__KTabK__Rada__Cislo FOREIGN KEY (Rada,Cislo) REFERENCES "
                          "KTabR (Rada,Cislo)"));
}

// Keys and checks of several tables, defined out of name order: the missing ones are added in the
// order of their names across kinds and tables; a name defined twice keeps definition order.
TEST(OmezeniViceTabulek, ChybejiciSePridajiPodleJmenNapricDruhy) {
  TxSada s;
  s.session.environment.sqlServerVersion = kSql2019;
  // KTabB is registered before KTabA, so name order differs from definition order.
  for (const char16_t* jmeno : {u"KTabB", u"KTabA"})
    s.Tabulka({.JmenoSys = jmeno,
               .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey},
                            {.JmenoSys = u"Cislo", .Typ = taInt, .NULL_ = nNOTNULL, .PK_UQ = puUnique, .CHECK = u">0"}}});
  // A copy of KTabB's definition makes the same names appear twice.
  s.definice.Tabulky.push_back(s.definice.Tabulky[0]);  // KTabB defined twice
  s.T().KontrolujOmezeni_PK_UQ({});
  s.T().KontrolujDefaultyChecky({});
  // Within each check call the statements follow the constraint names across tables, so PK__KTabA
  // comes before PK__KTabB. The duplicate KTabB definition repeats its statements. The checks come
  // last because their call is made later.
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabA ADD CONSTRAINT PK__KTabA__ID PRIMARY KEY (ID)",
                                      "ALTER TABLE KTabB ADD CONSTRAINT PK__KTabB__ID PRIMARY KEY (ID)",
                                      "ALTER TABLE KTabB ADD CONSTRAINT PK__KTabB__ID PRIMARY KEY (ID)",
                                      "ALTER TABLE KTabA ADD CONSTRAINT UQ__KTabA__Cislo UNIQUE (Cislo)",
                                      "ALTER TABLE KTabB ADD CONSTRAINT UQ__KTabB__Cislo UNIQUE (Cislo)",
                                      "ALTER TABLE KTabB ADD CONSTRAINT UQ__KTabB__Cislo UNIQUE (Cislo)",
                                      "ALTER TABLE KTabA ADD CONSTRAINT CK__KTabA__Cislo CHECK (Cislo >0)",
                                      "ALTER TABLE KTabB ADD CONSTRAINT CK__KTabB__Cislo CHECK (Cislo >0)",
                                      "ALTER TABLE KTabB ADD CONSTRAINT CK__KTabB__Cislo CHECK (Cislo >0)"));
}

// Catalog entries in no order are walked in the order of their names as CompareText orders them
// (stable among names equal but for case), so superfluous ones are dropped in the reverse of it.
// Names that all begin with ASCII characters are placed by their first character first; others
// are sorted whole.
struct PripadRazeni {
  // A case name and catalog names in the order they are listed.
  const char* nazev;
  std::vector<const char16_t*> jmena;
};
void PrintTo(const PripadRazeni& p, std::ostream* os) { *os << p.nazev; }

class RazeniKatalogu : public ::testing::TestWithParam<PripadRazeni> {};

TEST_P(RazeniKatalogu, PrebytecneSeOdstraniVObracenemPoradiJmen) {
  TxSada s;
  TplgKatalogKlicu klice;
  // KTabT has no definition here, so every listed name is superfluous and must be dropped.
  for (const char16_t* j : GetParam().jmena) klice.push_back({j, u"KTabT"});
  s.T().KontrolujOmezeni_PK_UQ(klice);
  std::vector<String> serazena(GetParam().jmena.begin(), GetParam().jmena.end());
  // The expected order is a stable sort by CompareText. Names equal apart from case keep their
  // listed order, and the drops then follow the reverse of it.
  std::stable_sort(serazena.begin(), serazena.end(),
                   [](const String& a, const String& b) { return CompareText(a, b) < 0; });
  std::vector<std::string> ocekavany;
  for (auto j = serazena.rbegin(); j != serazena.rend(); ++j)
    ocekavany.push_back("ALTER TABLE KTabT DROP CONSTRAINT " + U8(plgJmenoSQL(*j)));
  EXPECT_EQ(s.Skript(), ocekavany);
  ExpectAllValidTsql(s.T().XSLTexty());
}

// The first case uses ASCII names only, including names that differ only in case. The second case
// has two names whose first character is outside ASCII, mixed with ASCII ones.
INSTANTIATE_TEST_SUITE_P(Pripady, RazeniKatalogu,
                         ::testing::Values(PripadRazeni{"ascii",
                                                        {u"UQ__T__B", u"pk__T__A", u"PK__T__a", u"UQ__T__A", u"_x",
                                                         u"DF_x", u"a", u"Z", u"pk__T__0", u"PK__T__A", u"UQ__T__a"}},
                                           PripadRazeni{"i_mimo_ascii",
                                                        {u"UQ__T__B", u"\u010CK_x", u"pk__T__A", u"PK__T__a",
                                                         u"\u00C9_y", u"DF_x", u"a", u"PK__T__A"}}));

// The plan refers to the engine's copies of the definitions' names; switching to another database
// gathers the definitions again, and what was recorded for the first one stays readable.
TEST_F(Omezeni, PlanPrezijeZmenuTestovaneDatabaze) {
  s.T().SetAktDB(u"Ostrel");
  s.T().SetTestDB(u"Ostrel");
  // The first gathering of definitions for the test database "Ostrel" records the missing primary
  // key.
  s.T().KontrolujOmezeni_PK_UQ({});
  // Switching databases gathers the definitions again. The entries recorded before must still read
  // correctly afterwards.
  s.T().SetTestDB(u"Archiv");
  s.T().KontrolujOmezeni_PK_UQ({});
  ASSERT_FALSE(s.T().SL_Tab().empty());
  EXPECT_EQ(U8(s.T().SL_Tab()[0].Tabulka), "KTabK");
  EXPECT_EQ(U8(s.T().SL_Tab()[0].Klice.at(0).Klic), "PK__KTabK__ID");
  EXPECT_EQ(s.Skript().at(0), "ALTER TABLE KTabK ADD CONSTRAINT PK__KTabK__ID PRIMARY KEY (ID)");
}

TEST_F(Omezeni, ZakaznikuvVlastniCheckPrebyva) {
  auto o = OmezeniK();
  // A check that no definition holds is superfluous and is dropped, even though its table is
  // known.
  o.push_back({u"CK_Zakaznik_Limit", TPomConstraintObject(u"([Cislo]<(1000))", 0, u"KTabK")});
  Porovnej(KliceK(), CiziKliceK(), o);
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabK DROP CONSTRAINT CK_Zakaznik_Limit"));
}

TEST_F(Omezeni, ZmenenyDefaultAInSeCtvrtouHodnotouSeVytvoriZnovu) {
  auto o = OmezeniK();
  // The default becomes ((1)) instead of 0, and the IN check gains a fourth value.
  o[0].Objekt = TPomConstraintObject(u"((1))", 0, u"KTabK");
  o[2].Objekt = TPomConstraintObject(u"([Stav]=(3) OR [Stav]=(1) OR [Stav]=(2) OR [Stav]=(4))", 0, u"KTabK");
  Porovnej(KliceK(), CiziKliceK(), o);
  // Each changed default or check is a single statement: a drop, \r, then an add with the
  // definition's text. It is followed by a comment with the catalog's form. The check comes first,
  // in name order.
  EXPECT_THAT(s.Skript(),
              ElementsAre("ALTER TABLE KTabK DROP CONSTRAINT CK__KTabK__Stav \r"
                          "ALTER TABLE KTabK ADD CONSTRAINT CK__KTabK__Stav CHECK (Stav IN (1,2,3))",
                          "/* ALTER TABLE KTabK ADD CONSTRAINT CK__KTabK__Stav CHECK (([Stav]=(3) OR [Stav]=(1) OR "
                          "[Stav]=(2) OR [Stav]=(4))) */",
                          "ALTER TABLE KTabK DROP CONSTRAINT DF__KTabK__Mnozstvi \r"
                          "ALTER TABLE KTabK ADD CONSTRAINT DF__KTabK__Mnozstvi DEFAULT 0 FOR Mnozstvi",
                          "/* ALTER TABLE KTabK ADD CONSTRAINT DF__KTabK__Mnozstvi DEFAULT ((1)) FOR Mnozstvi */"));
}

TEST_F(Omezeni, VypnutyCheckSeZapne) {
  auto o = OmezeniK();
  // As with foreign keys, a third argument of 1 on a check gives WITH CHECK CHECK CONSTRAINT
  // instead of a drop and add.
  o[1].Objekt = TPomConstraintObject(u"([Mnozstvi]>(0))", 1, u"KTabK");
  Porovnej(KliceK(), CiziKliceK(), o);
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabK WITH CHECK CHECK CONSTRAINT CK__KTabK__Mnozstvi"));
  EXPECT_EQ(U8(s.T().SL_Tab().at(0).Klice.at(0).Popisy.at(0).Popis), U8(plgHlaska(151)));
}

TEST_F(Omezeni, OmezeniNeznameTabulkyJeBezPrikazuPodOtazniky) {
  auto o = OmezeniK();
  o.push_back({u"CK", TPomConstraintObject(u"(1)", 0, u"")});
  Porovnej(KliceK(), CiziKliceK(), o);
  EXPECT_THAT(s.Skript(), ElementsAre(""));
  EXPECT_EQ(U8(s.T().SL_Tab().at(0).Tabulka), "??????");
  EXPECT_EQ(U8(s.T().SL_Tab().at(0).Klice.at(0).Klic), "CK");
}

// --- Expression comparison ---------------------------------------------------------------------------------

struct Vyrazy {
  const char* nazev;
  int32_t verze;
  const char16_t* katalog;
  const char16_t* definice;
  // For a default the outer parentheses are stripped before comparing. For a check this holds the
  // column names it may refer to.
  const char16_t* sloupec;  // null: a default (compared by ShodneVyrazy without its outer parentheses)
  bool shodne;
};
void PrintTo(const Vyrazy& v, std::ostream* os) { *os << v.nazev; }

class PorovnaniVyrazu : public ::testing::TestWithParam<Vyrazy> {};

TEST_P(PorovnaniVyrazu, ShodaPodleVerzeServeruAFormy) {
  const Vyrazy& v = GetParam();
  if (v.sloupec == nullptr) {
    const String k = v.katalog;
    // Strips the first and last character of the catalog text. Every default case therefore
    // supplies text wrapped in parentheses.
    EXPECT_EQ(plgShodneVyrazy(k.substr(1, k.size() - 2), v.definice, v.verze), v.shodne);
  } else {
    EXPECT_EQ(plgShodnyCheck(v.katalog, v.definice, v.sloupec, v.verze), v.shodne);
  }
}

// Under kSql2000 a default matches "(0)" but not "((0))", while under kSql2019 "((0))" matches. IN
// lists match in any order but need the same set of values. BETWEEN matches the server's >= AND
// <=. A check may name several columns, separated by a comma.
INSTANTIATE_TEST_SUITE_P(
    Pripady, PorovnaniVyrazu,
    ::testing::Values(
        Vyrazy{"default_0_2005", kSql2019, u"((0))", u"0", nullptr, true},
        Vyrazy{"default_0_2000", kSql2000, u"(0)", u"0", nullptr, true},
        Vyrazy{"default_0_2000_dvoji_zavorky", kSql2000, u"((0))", u"0", nullptr, false},
        Vyrazy{"default_funkce", kSql2019, u"(getdate())", u"GETDATE()", nullptr, true},
        Vyrazy{"default_jiny", kSql2019, u"((1))", u"0", nullptr, false},
        Vyrazy{"stejny_text_s_carkou_nula", kSql2019, u"(isnull([Cena],0))", u"ISNULL([Cena],0)", nullptr, true},
        Vyrazy{"in_2005", kSql2019, u"([Stav]=(3) OR [Stav]=(1) OR [Stav]=(2))", u"Stav IN (1,2,3)", u"Stav", true},
        Vyrazy{"in_ctvrta_hodnota", kSql2019, u"([Stav]=(3) OR [Stav]=(1) OR [Stav]=(2))", u"Stav IN (1,2,3,4)",
               u"Stav", false},
        Vyrazy{"in_hodnota_navic", kSql2019, u"([Stav]=(3) OR [Stav]=(1) OR [Stav]=(5))", u"Stav IN (1,3)", u"Stav",
               false},
        Vyrazy{"in_2000", kSql2000, u"([Stav] = 3 or [Stav] = 1 or [Stav] = 2)", u"Stav IN(1, 2, 3)", u"Stav", true},
        Vyrazy{"in_texty", kSql2019, u"([Druh]=N'B' OR [Druh]=N'A')", u"Druh IN (N'A', N'B')", u"Druh", true},
        Vyrazy{"between", kSql2019, u"([Mnozstvi]>=(1) AND [Mnozstvi]<=(9))", u"Mnozstvi BETWEEN 1 AND 9", u"Mnozstvi",
               true},
        Vyrazy{"between_jiny", kSql2019, u"([Mnozstvi]>=(1) AND [Mnozstvi]<=(8))", u"Mnozstvi BETWEEN 1 AND 9",
               u"Mnozstvi", false},
        Vyrazy{"operator", kSql2019, u"([Mnozstvi]>(0))", u"Mnozstvi >0", u"Mnozstvi", true},
        Vyrazy{"operator_2000", kSql2000, u"([Mnozstvi] > 0)", u"Mnozstvi >0", u"Mnozstvi", true},
        Vyrazy{"funkce", kSql2019, u"(len([rada])>(0))", u"len(rada)>0", u"rada,minDelka", true},
        Vyrazy{"jina_podminka", kSql2019, u"(len([rada])>(1))", u"len(rada)>0", u"rada,minDelka", false}));

// --- Triggers ------------------------------------------------------------------------------------------------

constexpr const char16_t* kTrigger = u"create trigger ht_KTabT ON KTabT for insert \ras \rreturn \r";

class Triggery : public ::testing::Test {
 protected:
  Triggery() {
    s.Tabulka({.JmenoSys = u"KTabT",
               .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL}},
               .DefiniceTriggeru = kTrigger});
  }
  TxSada s;
};

TEST_F(Triggery, RozdilJenVPrazdnychRadcichNaKonciNevadi) {
  // The catalog text differs only by a leading \r\n, by \r\n instead of \r, and by trailing blank
  // or space-only lines. These differences give no statement.
  s.T().KontrolujTriggers({{.Id = 7, .Text = u"\r\ncreate trigger ht_KTabT ON KTabT for insert \r\nas \r\nreturn \r\n\r\n  \r\n"}});
  EXPECT_THAT(s.Skript(), IsEmpty());
}

TEST_F(Triggery, VypnutySeZapneZmenenySeZmeni) {
  // Vypnuty is set and the body differs. The trigger is first enabled, then replaced with the
  // definition's text, where "create" becomes ALTER.
  s.T().KontrolujTriggers({{.Id = 7, .Text = u"create trigger ht_KTabT ON KTabT for insert \ras \rselect 1", .Vypnuty = true}});
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE KTabT ENABLE TRIGGER ht_KTabT",
                                      "ALTER trigger ht_KTabT ON KTabT for insert \ras \rreturn \r"));
  const TplgKlicZmen& klic = s.T().SL_Tab().at(0).Klice.at(0);
  // A trigger's key is "$TRIGGER$" followed by its name. The enable and alter descriptions sit
  // under that one key in the order of their statements.
  EXPECT_EQ(U8(klic.Klic), "$TRIGGER$ht_KTabT");
  ASSERT_EQ(klic.Popisy.size(), 2u);
  EXPECT_EQ(U8(klic.Popisy[0].Popis), U8(plgHlaska(161)));
  EXPECT_EQ(U8(klic.Popisy[1].Popis), U8(plgHlaska(160)));
  ExpectAllValidTsql(s.T().XSLTexty());
}

TEST_F(Triggery, ChybejiciSeVytvoriCiziSeOdstrani) {
  // This trigger is not among the definitions, so it is dropped by its name without "dbo.".
  // KTabT's own trigger is missing from the catalog and is created with the definition's exact
  // text.
  s.T().KontrolujTriggers({{.Id = 8, .Text = u"CREATE TRIGGER dbo.ht_Zakaznik ON KTabT FOR DELETE AS RETURN"}});
  EXPECT_THAT(s.Skript(), ElementsAre("DROP TRIGGER ht_Zakaznik", U8(kTrigger)));
}

TEST_F(Triggery, TriggerBezOnJePodOtazniky) {
  s.T().KontrolujTriggers({{.Id = 7, .Text = String(kTrigger)}, {.Id = 9, .Text = u"CREATE TRIGGER ht_Divny FOR DELETE AS RETURN"}});
  EXPECT_THAT(s.Skript(), ElementsAre("DROP TRIGGER ht_Divny"));
  EXPECT_EQ(U8(s.T().SL_Tab().at(0).Tabulka), "??????");
}

TEST_F(Triggery, NeciteltnyNazevJeChybaSId) {
  try {
    // A text whose trigger name cannot be read stops the check with an Exception. Its message
    // includes the catalog Id, here 42.
    s.T().KontrolujTriggers({{.Id = 42, .Text = u"CREATE VIEW x AS SELECT 1"}});
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_THAT(U8(e.Message()), ::testing::HasSubstr("id 42"));
  }
}

// --- Indexes -------------------------------------------------------------------------------------------------

class Indexy : public ::testing::Test {
 protected:
  Indexy() {
    // KTabI defines a plain index on A and a clustered index on A and B.
    s.Tabulka({.JmenoSys = u"KTabI",
               .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL},
                            {.JmenoSys = u"A", .Typ = taInt, .NULL_ = nNOTNULL},
                            {.JmenoSys = u"B", .Typ = taInt, .NULL_ = nNOTNULL}},
               .Constraints = {{.Typ = coIndex, .Atributy = u"A"}, {.Typ = coIndexClustered, .Atributy = u"A, B"}}});
  }
  TxSada s;
};

TEST_F(Indexy, PrejmenovanyDostaneJmenoJinakClusterovanySeZnovuVytvori) {
  // IX_puvodni covers A, so it is renamed rather than re-created. IC__KTabI__A__B has the right
  // columns, compared regardless of case, but is not clustered, so it is dropped and created
  // clustered. Indexes of KTabA and KTabZ are ignored, even one on a column A.
  s.T().KontrolujIndex({{u"KTabI", {.Jmeno = u"IX_puvodni", .Atributy = u"A", .Clustered = false}},
                        {u"KTabI", {.Jmeno = u"IC__KTabI__A__B", .Atributy = u"a,b", .Clustered = false}},
                        {u"KTabA", {.Jmeno = u"IX_cizi", .Atributy = u"X", .Clustered = false}},
                        {u"KTabZ", {.Jmeno = u"IX_cizi", .Atributy = u"A", .Clustered = false}}});
  // The rename comes first, then a single statement with the drop and the create.
  EXPECT_THAT(s.Skript(),
              ElementsAre("EXEC sp_rename N'KTabI.IX_puvodni', N'IX__KTabI__A', 'INDEX' ",
                          "DROP INDEX KTabI.IC__KTabI__A__B CREATE CLUSTERED INDEX IC__KTabI__A__B ON KTabI (A,B)"));
  ExpectAllValidTsql(s.T().XSLTexty());
}

TEST_F(Indexy, ChybejiciSeVytvoriAJedenKatalogovyIndexStaciJednomu) {
  // The plain index exists under its name. Only the clustered one is created, and with nothing to
  // drop, its statement starts with a space.
  s.T().KontrolujIndex({{u"KTabI", {.Jmeno = u"IX__KTabI__A", .Atributy = u"A", .Clustered = false}}});
  EXPECT_THAT(s.Skript(), ElementsAre(" CREATE CLUSTERED INDEX IC__KTabI__A__B ON KTabI (A,B)"));
}

// --- Procedures and functions --------------------------------------------------------------------------------

TEST(Procedury, ChybejiciSPravyZmenenaAlterCiziZustava) {
  TxSada s;
  // This definition has no schema in its name, yet the created procedure is named dbo.KEP_B.
  s.Procedura({.Text = u"CREATE PROCEDURE KEP_B AS RETURN 2"});
  s.Procedura({.Text = u"CREATE PROCEDURE dbo.KEP_A\r\nAS RETURN 1"});
  s.Funkce({.Text = u"CREATE FUNCTION dbo.KEF_A() RETURNS INT AS BEGIN RETURN 1 END"});
  // The catalog's KEP_A has a leading comment line and a different body, so it is altered with the
  // definition's text. KEP_Zakaznik has no definition and gets no statement.
  s.T().KontrolujUlozeneProcedury({{.Id = 1, .Text = u"-- popis\r\nCREATE PROCEDURE dbo.KEP_A\r\nAS RETURN 0\r\n"},
                                   {.Id = 2, .Text = u"CREATE PROCEDURE dbo.KEP_Zakaznik AS RETURN"}});
  // The function differs only by a trailing \r\n and gives nothing.
  s.T().KontrolujUzivatelskeFunkce({{.Id = 3, .Text = u"CREATE FUNCTION dbo.KEF_A() RETURNS INT AS BEGIN RETURN 1 END\r\n"}});
  // A missing procedure gets its CREATE followed by GRANT ALL ON ... TO PUBLIC as a separate
  // statement.
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER PROCEDURE dbo.KEP_A\r\nAS RETURN 1", "CREATE PROCEDURE dbo.KEP_B AS RETURN 2",
                                      "GRANT ALL ON dbo.KEP_B TO PUBLIC"));
  ASSERT_EQ(s.T().SL_UProc().size(), 2u);
  EXPECT_EQ(U8(s.T().SL_UProc()[1].Objekt), "dbo.KEP_B");
  // The grant's description is the "$PRAVA$" prefix followed by a message text, under the same
  // object as its CREATE.
  EXPECT_EQ(U8(s.T().SL_UProc()[1].Popisy.at(1).Popis), "$PRAVA$" + U8(plgHlaska(153)));
  ExpectAllValidTsql(s.T().XSLTexty());
}

}  // namespace
