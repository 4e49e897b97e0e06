// Catalog answers are outside input: random rows (NULLs, numbers as text, texts without their
// "|", names without "__" parts, triggers without " ON ", strange names) fed through every
// reader and comparison either compare or raise an Exception; nothing crashes or reads outside
// what it was given (the suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <random>

#include "installer/TxSada.h"
#include "installer/plgKatalog.h"
#include "support/TsqlAssert.h"

namespace {

// Texts a catalog column might hold: empty, names with and without "__" parts, different letter
// case, brackets and SQL punctuation, trigger text with and without " ON ", type names and numbers
// written as text.
const std::vector<String> kTexty = {
    u"",  u"PK__KTabF__ID", u"UQ__KTabF", u"FK__", u"DF__KTabF__Mnozstvi", u"CK__KTabF__Stav", u"CK", u"__", u"X",
    u"KTabF", u"ktabf", u"IX__KTabF__A", u"a]b", u"x; DROP TABLE y", u"((0))", u"(", u")", u"|", u"*/", u"N'x'",
    u"([Stav]=(1) OR [Stav]=(2))", u"CREATE TRIGGER ht_F FOR INSERT AS", u"create trigger ht_KTabF ON KTabF for insert as",
    u"CREATE PROCEDURE dbo.KEP_F AS RETURN", u"CREATE PROCEDURE", u"nvarchar", u"int", u"numeric", u"-1", u"abc"};

Variant Hodnota(std::mt19937& g) {
  // Values 3 to 5 fall to default, so half of the values come from kTexty and one sixth each are
  // NULL, small numbers, and long texts.
  switch (std::uniform_int_distribution<int>(0, 5)(g)) {
    case 0:
      return Variant::Null();
    case 1:
      return std::uniform_int_distribution<int>(-2, 3)(g);
    case 2: {
      // A run of 0 to 4100 'x' characters ending in "|".
      String dlouhy(std::uniform_int_distribution<size_t>(0, 4100)(g), u'x');
      return dlouhy + u"|";
    }
    default:
      return kTexty[std::uniform_int_distribution<size_t>(0, kTexty.size() - 1)(g)];
  }
}

QueryResult Radky(std::mt19937& g, size_t sloupcu) {
  // Every column is named "c", and a result may have no rows at all.
  QueryResult r{.columns = std::vector<String>(sloupcu, u"c"), .rows = {}};
  const int pocet = std::uniform_int_distribution<int>(0, 12)(g);
  for (int i = 0; i < pocet; ++i) {
    std::vector<Variant> radek;
    for (size_t s = 0; s < sloupcu; ++s) radek.push_back(Hodnota(g));
    r.rows.push_back(std::move(radek));
  }
  return r;
}

TEST(KatalogFuzz, NahodneRadkyKataloguNikdyNeshodiPorovnani) {
  // The fixed seed makes every run draw the same rows, so a failure can be repeated; the order of
  // the Radky calls below decides which rows each query gets.
  std::mt19937 g(7);
  int chyb = 0;
  for (int pokus = 0; pokus < 150; ++pokus) {
    // A fresh set with the same table and procedure for each of the 150 tries.
    TxSada s;
    s.Tabulka({.JmenoSys = u"KTabF",
               .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey},
                            {.JmenoSys = u"Mnozstvi", .Typ = taNumeric_19_6, .NULL_ = nNOTNULL, .ServerDEFAULT = u"0", .CHECK = u">0"},
                            {.JmenoSys = u"Stav", .Typ = taInt, .NULL_ = nNOTNULL, .ForeignKey = u"KTabG(ID)", .CHECK = u"IN (1,2)"},
                            {.JmenoSys = u"A", .Typ = taInt, .Pocitany = u"([ID])", .NULL_ = nNULL}},
               .Constraints = {{.Typ = coIndex, .Atributy = u"Stav"}},
               .DefiniceTriggeru = u"create trigger ht_KTabF ON KTabF for insert as return"});
    s.Procedura({.Text = u"CREATE PROCEDURE dbo.KEP_F AS RETURN"});
    const String where = u"N'KTabF'";
    s.session.OnQuery(plgDotazSloupcu(where, false)).Returns(Radky(g, 8));
    s.session.OnQuery(plgDotazSloupcu(where, true)).Returns(Radky(g, 10));
    s.session.OnQuery(plgDotazKlicu(where)).Returns(Radky(g, 2));
    s.session.OnQuery(plgDotazDefaultuAChecku(where)).Returns(Radky(g, 4));
    s.session.OnQuery(plgDotazCizichKlicu(where)).Returns(Radky(g, 20));
    s.session.OnQuery(plgDotazTriggeru(where, false)).Returns(Radky(g, 4));
    s.session.OnQuery(plgDotazIndexu(u"KTab")).Returns(Radky(g, 11));
    s.session.OnQuery(plgDotazProcedur(u"N'KEP_F'", false)).Returns(Radky(g, 3));
    // Odd tries and even tries run with two different server version values.
    s.session.environment.sqlServerVersion = pokus % 2 ? 0x08000000 : 0x0F000000;
    Tx& tx = s.T();
    const std::vector<void (Tx::*)()> kroky = {&Tx::ZkontrolujSloupce,  &Tx::ZkontrolujKlice,   &Tx::ZkontrolujDefaultyAChecky,
                                               &Tx::ZkontrolujCiziKlice, &Tx::ZkontrolujTriggery, &Tx::ZkontrolujIndexy,
                                               &Tx::ZkontrolujProcedury};
    for (const auto krok : kroky) {
      // Each step has its own try, so an exception in one step does not keep the later steps from
      // running on the same Tx.
      try {
        (tx.*krok)();
      } catch (const Exception& e) {
        ++chyb;
        EXPECT_FALSE(e.Message().empty());
      }
    }
    // The plan stays consistent: every statement of the script is in the tree once.
    size_t vStromu = 0;
    for (const auto& t : tx.SL_Tab())
      for (const auto& k : t.Klice)
        for (const auto& p : k.Popisy) vStromu += p.Prikazy.size();
    for (const auto& o : tx.SL_UProc())
      for (const auto& p : o.Popisy) vStromu += p.Prikazy.size();
    EXPECT_EQ(vStromu, tx.XSL().size());
  }
  EXPECT_GT(chyb, 0);  // the inputs do reach the readers' error paths
}

// A key row whose name is NULL must raise an error whose exact message names the table.
TEST(KatalogChyby, NullMistoJmenaJeChybaSeJmenemObjektu) {
  ScriptedSession session;
  session.OnQuery(plgDotazKlicu(u"N'KTabF'")).Returns({u"name", u"owner"}, {{Variant::Null(), u"KTabF"}});
  try {
    plgCtiKlice(Ostrel(&session), u"N'KTabF'");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "Katalog databáze vrátil klíč bez názvu (tabulka KTabF).");
  }
}

TEST(KatalogChyby, CisloKtereNeniCislemJeChybaSeJmenemObjektu) {
  ScriptedSession session;
  // A single index row with "ano" in the third column and NULL after the fourth; the error must
  // name the index.
  session.OnQuery(plgDotazIndexu(u"KTab")).Returns(std::vector<String>(11, u"c"),
                                                   {{u"IX_A", u"KTabF", u"ano", u"A", Variant::Null(), Variant::Null(),
                                                     Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                                                     Variant::Null()}});
  try {
    plgCtiIndexy(Ostrel(&session), u"KTab");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(U8(e.Message()).find("index IX_A"), std::string::npos) << U8(e.Message());
  }
}

TEST(KatalogChyby, DlouhyDefaultVeViceRadcichSeSlozi) {
  ScriptedSession session;
  const String prvni(4000, u'1');
  // Two rows under one name, the first 4000 characters long, must be read as a single constraint
  // whose expression is both texts joined in row order.
  session.OnQuery(plgDotazDefaultuAChecku(u"N'KTabF'"))
      .Returns({u"name", u"text", u"disabled", u"owner"},
               {{u"CK__KTabF__A", prvni, 0, u"KTabF"}, {u"CK__KTabF__A", u"=A)", 0, u"KTabF"}});
  const auto omezeni = plgCtiDefaultyAChecky(Ostrel(&session), u"N'KTabF'");
  ASSERT_EQ(omezeni.size(), 1u);
  EXPECT_EQ(omezeni[0].Objekt.GetVyraz(), prvni + u"=A)");
}

}  // namespace
