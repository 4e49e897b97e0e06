// The schema engine's plan by table: a change lands under its table whichever way the table is
// named (by a definition, by the catalog in another case of letters, by a name no definition has),
// also when two definitions share a table name, and the name stands in its statements as the
// catalog spells it, in brackets where it needs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/plgHlasky.h"
#include "installer/TxSada.h"
#include "installer/plgTx.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"

using ::testing::ElementsAre;

namespace {

TplgTabulkaDef TabulkaSKlici(StringView jmeno, bool unikatni = false) {
  TplgTabulkaDef t{.JmenoSys = String(jmeno),
                   .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey}}};
  if (unikatni) t.Atributy.push_back({.JmenoSys = u"Cislo", .Typ = taInt, .NULL_ = nNOTNULL, .PK_UQ = puUnique});
  return t;
}

// Each table of the tree with its keys and, per key, its descriptions' statement Ids.
std::vector<std::string> Strom(const Tx& t) {
  std::vector<std::string> strom;
  for (const TplgTabulkaZmen& tabulka : t.SL_Tab())
    for (const TplgKlicZmen& klic : tabulka.Klice)
      for (const TplgPopisZmeny& popis : klic.Popisy) {
        std::string ids;
        for (const int id : popis.Prikazy) ids += " " + std::to_string(id);
        strom.push_back(U8(tabulka.Tabulka) + "/" + U8(klic.Klic) + ":" + ids);
      }
  return strom;
}

// Two definitions of one table name (in another case of letters), not in name order: their
// changes and the catalog's constraint of that name (in a third case) are one table, spelled as
// its first change spells it; the catalog's spelling stands in the statement.
TEST(TabulkyPlanu, DveDefiniceJednohoJmenaJsouJednaTabulka) {
  TxSada s;
  s.Tabulka(TabulkaSKlici(u"KTabB"));
  s.Tabulka(TabulkaSKlici(u"KTabA"));
  s.Tabulka(TabulkaSKlici(u"KTABA", true));
  s.T().KontrolujOmezeni_PK_UQ({{u"UQ__KTabA__Stare", u"ktaba"}});
  EXPECT_THAT(Strom(s.T()), ElementsAre("KTabA/PK__KTabA__ID: 1 3", "KTabA/UQ__KTabA__Stare: 2",
                                        "KTabA/UQ__KTABA__Cislo: 5", "KTabB/PK__KTabB__ID: 4"));
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE ktaba DROP CONSTRAINT UQ__KTabA__Stare",
                                      "ALTER TABLE KTabA ADD CONSTRAINT PK__KTabA__ID PRIMARY KEY (ID)",
                                      "ALTER TABLE KTABA ADD CONSTRAINT PK__KTABA__ID PRIMARY KEY (ID)",
                                      "ALTER TABLE KTabB ADD CONSTRAINT PK__KTabB__ID PRIMARY KEY (ID)",
                                      "ALTER TABLE KTABA ADD CONSTRAINT UQ__KTABA__Cislo UNIQUE (Cislo)"));
  ExpectAllValidTsql(s.T().XSLTexty());
}

// Definitions in name order and a catalog of many constraints, of tables the definitions know (in
// lower case) and of tables they do not: far more look-ups by name than the engine answers
// without an index of names, so the tables found before the index and after it must agree. Every
// table is one node, the definitions' tables under the definitions' spelling with both their keys.
TEST(TabulkyPlanu, ZnameANeznameTabulkyKataloguPredRejstrikemJmenIPoNem) {
  constexpr int kZnamych = 100;
  constexpr int kNeznamych = 200;
  TxSada s;
  for (int i = 0; i < kZnamych; ++i) s.Tabulka(TabulkaSKlici(Format(u"KTabA%.3d", {i})));
  TplgKatalogKlicu klice;
  for (int i = 0; i < kNeznamych; ++i) klice.push_back({Format(u"PK__KTabB%.3d__ID", {i}), Format(u"ktabb%.3d", {i})});
  for (int i = 0; i < kZnamych; ++i) klice.push_back({Format(u"UQ__KTabA%.3d__Stare", {i}), Format(u"ktaba%.3d", {i})});
  for (int i = 0; i < kNeznamych; i += 2) klice.push_back({Format(u"UQ__KTabB%.3d__X", {i}), Format(u"KTABB%.3d", {i})});
  s.T().KontrolujOmezeni_PK_UQ(klice);

  std::map<std::string, std::vector<std::string>> klicePodleTabulky;
  for (const TplgTabulkaZmen& t : s.T().SL_Tab()) {
    ASSERT_FALSE(klicePodleTabulky.contains(U8(UpperCase(t.Tabulka)))) << U8(t.Tabulka) << " twice";
    auto& seznam = klicePodleTabulky[U8(UpperCase(t.Tabulka))];
    for (const TplgKlicZmen& k : t.Klice) seznam.push_back(U8(k.Klic));
    const bool znama = StartsText(u"KTABA", t.Tabulka);
    EXPECT_TRUE(StartsStr(znama ? u"KTabA" : u"ktabb", t.Tabulka)) << "the definition's spelling, else the first one";
  }
  ASSERT_EQ(klicePodleTabulky.size(), static_cast<size_t>(kZnamych + kNeznamych));
  EXPECT_THAT(klicePodleTabulky["KTABA042"], ElementsAre("PK__KTabA042__ID", "UQ__KTabA042__Stare"));
  EXPECT_THAT(klicePodleTabulky["KTABB042"], ElementsAre("PK__KTabB042__ID", "UQ__KTabB042__X"));
  EXPECT_THAT(klicePodleTabulky["KTABB043"], ElementsAre("PK__KTabB043__ID"));
  const std::vector<std::string> skript = s.Skript();
  EXPECT_EQ(skript.size(), static_cast<size_t>(kZnamych + kNeznamych + kZnamych + kNeznamych / 2));
  EXPECT_NE(std::find(skript.begin(), skript.end(), "ALTER TABLE KTABB042 DROP CONSTRAINT UQ__KTabB042__X"), skript.end());
  EXPECT_NE(std::find(skript.begin(), skript.end(), "ALTER TABLE ktaba042 DROP CONSTRAINT UQ__KTabA042__Stare"),
            skript.end());
}

// A table's name in a statement: the catalog's spelling of every constraint, in brackets when it
// is no regular name, however the table's earlier constraints spelled it.
TEST(TabulkyPlanu, JmenoTabulkyVPrikazuJakJePiseKatalog) {
  TxSada s;
  s.T().KontrolujOmezeni_PK_UQ({{u"PK__A", u"Tab X"},
                                {u"PK__B", u"tab x"},
                                {u"PK__C", u"KTabZ"},
                                {u"PK__D", u"ktabz"},
                                {u"PK__E", u"Tab]Y"}});
  EXPECT_THAT(s.Skript(), ElementsAre("ALTER TABLE [Tab]]Y] DROP CONSTRAINT PK__E",
                                      "ALTER TABLE ktabz DROP CONSTRAINT PK__D",
                                      "ALTER TABLE KTabZ DROP CONSTRAINT PK__C",
                                      "ALTER TABLE [tab x] DROP CONSTRAINT PK__B",
                                      "ALTER TABLE [Tab X] DROP CONSTRAINT PK__A"));
  EXPECT_THAT(Strom(s.T()), ElementsAre("Tab X/PK__A: 1", "Tab X/PK__B: 2", "KTabZ/PK__C: 3", "KTabZ/PK__D: 4",
                                        "Tab]Y/PK__E: 5"));
  ExpectAllValidTsql(s.T().XSLTexty());
}

}  // namespace
