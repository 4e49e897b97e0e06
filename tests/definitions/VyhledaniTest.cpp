// Look-ups over prepared definitions and the standard delete script of a record.
#include "definitions/plgVyhledani.h"
#include "tests/definitions/MalaSada.h"
#include "tests/support/TsqlAssert.h"

namespace {

// Table 1 gets the editor-lock standard column and a NUMERIC Cena column. Table 2 excludes ID and
// BlokovaniEditoru from inheritance, so only table 1 carries the lock column that the delete
// scripts check for.
class Vyhledani : public ::testing::Test {
 protected:
  Vyhledani() {
    sada_.Tabulka(1).Atributy.push_back({.UTyp = plg_utaBlokovaniEditoru});
    sada_.Tabulka(1).Atributy.push_back({.JmenoSys = u"Cena", .Typ = taNumeric_19_6});
    sada_.Tabulka(2).VyjmuteAttrPredka = u"ID\r\nBlokovaniEditoru";
    definice_ = std::make_unique<TplgDefinice>(sada_.Sada());
    definice_->Priprav();
  }
  const TplgDefinice& D() const { return *definice_; }

  MalaSada sada_;
  std::unique_ptr<TplgDefinice> definice_;
};

// Table names match in any letter case, and a blank or unknown name gives tZadna. An unknown table
// number gives an empty name or nullptr.
TEST_F(Vyhledani, TabulkuNajdeBezOhleduNaVelikostPismen) {
  EXPECT_EQ(plgNajdiTabulku(D(), u"ktabb"), TplgTabulka{2});
  EXPECT_EQ(plgNajdiTabulku(D(), u"KTabA"), TplgTabulka{1});
  EXPECT_EQ(plgNajdiTabulku(D(), u"KTabX"), tZadna);
  EXPECT_EQ(plgNajdiTabulku(D(), u"  "), tZadna);
  EXPECT_EQ(plgJmenoTabulky(D(), TplgTabulka{2}), u"KTabB");
  EXPECT_EQ(plgJmenoTabulky(D(), tZadna), u"");
  EXPECT_EQ(plgDefTabulky(D(), TplgTabulka{9}), nullptr);
}

TEST_F(Vyhledani, PrehledNajdePodleView) {
  EXPECT_EQ(plgPrehledPodleView(D(), u"HVW_b"), TplgBrowse{2});
  EXPECT_EQ(plgPrehledPodleView(D(), u"hvw_C"), bZadny);
  EXPECT_EQ(plgPrehledPodleView(D(), u""), bZadny);
}

// "table.column" resolves in any letter case to the heir's own copy of an inherited column, not
// the ancestor's. A bare table name or an unknown table gives nullptr.
TEST_F(Vyhledani, SloupecNajdePodleJmenaITabulkaTeckaSloupec) {
  const TplgAtributTabulky* nazev = plgAtributPodleJmena(D(), u"ktabb.NAZEV");
  ASSERT_NE(nazev, nullptr);
  EXPECT_EQ(nazev, &D().Tabulka(2)->Atributy.at(1));  // the inherited column of the heir
  EXPECT_EQ(plgAtributPodleJmena(D(), u"KTabA"), nullptr);
  EXPECT_EQ(plgAtributPodleJmena(D(), u"KTabX.Nazev"), nullptr);
  EXPECT_EQ(plgAtributTabulky(D(), TplgTabulka{1}, u"cena")->Typ, taNumeric_19_6);
  EXPECT_EQ(plgAtributTabulky(D(), tZadna, u"ID"), nullptr);
}

// Table 1's four columns come sorted by name, and each entry's object points at its definition:
// entry 1, "Cena", points at column 3. IndexOf ignores letter case.
TEST_F(Vyhledani, SeznamSloupcuJeSetridenySDefinicemi) {
  const TplgSeznamAtributu seznam = plgSeznamAtributu(D(), TplgTabulka{1});
  ASSERT_EQ(seznam.Count(), 4);
  EXPECT_EQ(seznam[0], u"BlokovaniEditoru");
  EXPECT_EQ(seznam[1], u"Cena");
  EXPECT_EQ(seznam[2], u"ID");
  EXPECT_EQ(seznam[3], u"Nazev");
  EXPECT_EQ(seznam.Objects(1), &D().Tabulka(1)->Atributy.at(3));
  EXPECT_EQ(seznam.IndexOf(u"nazev"), 3);
  EXPECT_EQ(plgSeznamAtributu(D(), tZadna).Count(), 0);
}

// Table 2 has neither the lock column nor a before-delete script. Its script is just the header
// that sets @ID from the %s placeholder, followed by a plain DELETE.
TEST_F(Vyhledani, SkriptSmazaniBezBlokovaniABezSkriptuJeHlavickaAProsteSmazani) {
  EXPECT_EQ(plgSkriptSmazani(D(), TplgTabulka{2}, true), u"DECLARE @ID INT\rSET @ID = %s\r\rDELETE KTabB WHERE ID=@ID");
}

// The lock check appears only when the third argument asks for it and the table has
// BlokovaniEditoru. Filling the placeholder with 15 must still give valid T-SQL.
TEST_F(Vyhledani, SkriptSmazaniSKontrolouBlokovaniOdmitneDrzenyZaznam) {
  const String ocekavany =
      u"DECLARE @ID INT\rSET @ID = %s\rIF EXISTS(SELECT*FROM KTabA WHERE ID=@ID AND BlokovaniEditoru IS NOT NULL)\r"
      u"BEGIN\rRAISERROR(N'Záznam je blokován jiným uživatelem - nelze smazat!', 16, 1)\rRETURN\rEND\r\r"
      u"DELETE KTabA WHERE ID=@ID";
  EXPECT_EQ(plgSkriptSmazani(D(), TplgTabulka{1}, true), ocekavany);
  EXPECT_EQ(plgSkriptSmazani(D(), TplgTabulka{1}, false), u"DECLARE @ID INT\rSET @ID = %s\r\rDELETE KTabA WHERE ID=@ID");
  EXPECT_TRUE(IsValidTsql(Format(ocekavany, {u"15"})));
}

// A before-delete script runs inside a transaction ahead of the DELETE and can cancel it by
// setting @Mazat to 0. An error after either step jumps to the rollback label.
TEST(SkriptSmazani, SkriptPredSmazanimBeziVTransakciPredDelete) {
  MalaSada sada;
  sada.Tabulka(2).TriggerBeforeDelete = u"IF @ID < 0 SET @Mazat = 0";
  TplgDefinice d(sada.Sada());
  d.Priprav();
  const String skript = plgSkriptSmazani(d, TplgTabulka{2}, true);
  EXPECT_EQ(skript,
            u"DECLARE @ID INT\rSET @ID = %s\r\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r"
            u"IF @ID < 0 SET @Mazat = 0\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = 1\rBEGIN\rDELETE KTabB WHERE ID=@ID\r"
            u"IF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT <> 0 COMMIT\rRETURN\rCHYBAROLLBACK:\r"
            u"IF @@TRANCOUNT <> 0 ROLLBACK");
  EXPECT_TRUE(IsValidTsql(Format(skript, {u"7"})));
}

}  // namespace
