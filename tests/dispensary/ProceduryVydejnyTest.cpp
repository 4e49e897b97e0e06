// The dispensary's stored procedures and every SQL text its definitions quote: valid T-SQL, the
// procedures' names, owners and parameters as their callers use them, and the parts of their
// contracts that can be read from the text (no server runs here).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "definitions/plgVyhledani.h"
#include "dispensary/qdDefinice.h"
#include "rtl/Format.h"
#include "tests/support/TsqlAssert.h"

namespace {

using ::testing::ElementsAre;

// Calls PripravDefinice before each read, so every test sees prepared definitions whichever test
// runs first.
const TplgDefinice& Vydejna() {
  PripravDefinice();
  return plgDefinice();
}

// The header of a CREATE PROCEDURE text: owner, name and parameters up to AS.
struct HlavickaProcedury {
  // The text before the first dot of the name after CREATE PROCEDURE; with no dot, both this and
  // jmeno hold the whole name, because npos + 1 wraps to 0.
  std::string vlastnik;
  std::string jmeno;
  // One trimmed entry per comma-separated piece between the name's line and the AS line, in
  // declaration order.
  std::vector<std::string> parametry;  // "@Name type[ = default]"
};

// Strips spaces, tabs, CR and LF from both ends, so "  dbo.P \r" gives "dbo.P"; an empty or
// all-blank string gives an empty string.
std::string Orizni(std::string s) {
  const auto zacatek = s.find_first_not_of(" \t\r\n");
  const auto konec = s.find_last_not_of(" \t\r\n");
  return zacatek == std::string::npos ? std::string() : s.substr(zacatek, konec - zacatek + 1);
}

// Reads the header on the layout the procedures keep: the name on the first line, parameters on
// the lines after it, then a line holding only AS. For "CREATE PROCEDURE dbo.P\n@ID int,\n@B bit =
// 0\nAS\n" it gives owner "dbo", name "P" and parameters {"@ID int", "@B bit = 0"}.
HlavickaProcedury CtiHlavicku(const String& text) {
  const std::string t = ToUtf8(text);
  const std::string zacatek = "CREATE PROCEDURE ";
  // EXPECT rather than ASSERT: a wrong opening is reported, but parsing still goes on so the other
  // checks also report.
  EXPECT_EQ(t.substr(0, zacatek.size()), zacatek);
  const auto konecRadku = t.find('\n');
  const std::string plneJmeno = Orizni(t.substr(zacatek.size(), konecRadku - zacatek.size()));
  const auto tecka = plneJmeno.find('.');
  HlavickaProcedury h{plneJmeno.substr(0, tecka), plneJmeno.substr(tecka + 1), {}};
  const auto as = t.find("\nAS\n");  // the line AS; it may follow the name's line directly
  // When "\nAS\n" starts at the name line's own line break, as equals konecRadku and the procedure
  // has no parameters.
  const std::string parametry = as > konecRadku ? t.substr(konecRadku + 1, as - konecRadku - 1) : std::string();
  size_t pozice = 0;
  while (pozice < parametry.size()) {
    const auto carka = parametry.find(',', pozice);
    const std::string p = Orizni(parametry.substr(pozice, carka == std::string::npos ? std::string::npos : carka - pozice));
    // Empty pieces are dropped, so a trailing comma or a blank line adds no entry.
    if (!p.empty()) h.parametry.push_back(p);
    if (carka == std::string::npos) break;
    pozice = carka + 1;
  }
  return h;
}

// Procedures are numbered from 1: the delete guard, the realization and the issue-note generation,
// as the first test checks.
const String& Text(int index) { return Vydejna().Procedura(index)->Text; }

// A literal substring search, so every space and line break in the expected text must match
// exactly.
bool Obsahuje(const String& text, StringView cast) { return text.find(cast) != String::npos; }

TEST(ProceduryVydejny, JmenaVlastnikAParametryOdpovidajiVolajicim) {
  const HlavickaProcedury guard = CtiHlavicku(Text(1));
  EXPECT_EQ(guard.vlastnik, "dbo");
  EXPECT_EQ(guard.jmeno, "KEP_QD_Doklady_TriggerBeforeDelete");
  EXPECT_THAT(guard.parametry, ElementsAre("@ID int", "@VcetneDokladu bit = 0"));

  const HlavickaProcedury realizace = CtiHlavicku(Text(2));
  EXPECT_EQ(realizace.vlastnik, "dbo");
  EXPECT_EQ(realizace.jmeno, "KEP_QD_RealizaceDokladu");
  EXPECT_THAT(realizace.parametry, ElementsAre("@ID int"));

  const HlavickaProcedury generovani = CtiHlavicku(Text(3));
  EXPECT_EQ(generovani.vlastnik, "dbo");
  EXPECT_EQ(generovani.jmeno, "KEP_QD_GenerVydejDoSpotreby");
  EXPECT_TRUE(generovani.parametry.empty());
}

TEST(ProceduryVydejny, JsouPlatneTsqlAJmenaProjdouPravidlemJmenProcedur) {
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(IsValidTsql(Text(i))) << "procedure " << i;
  // The name rule runs in a child process and passes only if the child reaches exit(0); a rule
  // that ends the process any other way fails the test instead of ending the run.
  EXPECT_EXIT(
      {
        for (int i = 1; i <= 3; ++i) {
          const HlavickaProcedury h = CtiHlavicku(Text(i));
          // The rule gets the upper-cased "owner.name", for example "DBO.KEP_QD_REALIZACEDOKLADU",
          // with an empty second argument.
          plgKontrolaJmenaProcedury(UpperCase(FromUtf8(h.vlastnik + "." + h.jmeno)), u"");
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ProceduryVydejny, PrvnimPrikazemPoKomentariJeSetNocountOn) {
  for (int i = 1; i <= 3; ++i) {
    const String& t = Text(i);
    const size_t konecKomentare = t.find(u"*/\n");
    ASSERT_NE(konecKomentare, String::npos) << i;
    EXPECT_EQ(t.substr(konecKomentare + 3, 15), u"SET NOCOUNT ON\n") << i;
    // AS must come before the first comment opener, so the comment sits inside the procedure body
    // and is kept with it.
    EXPECT_LT(t.find(u"\nAS\n"), t.find(u"/*")) << i;
  }
}

// Procedures 1 and 2 remember @@TRANCOUNT. They open and commit only when the caller had no
// transaction, and on error they roll back only the transaction they opened, returning 1 and
// raising @Zprava when it is set.
TEST(ProceduryVydejny, TransakceSeOtviraJenBezTransakceVolajicihoAVraciSeJenTa) {
  for (int i = 1; i <= 2; ++i) {
    const String& t = Text(i);
    EXPECT_TRUE(Obsahuje(t, u"SET @TranCount = @@TRANCOUNT\n")) << i;
    EXPECT_TRUE(Obsahuje(t, u"IF @TranCount = 0 BEGIN TRANSACTION\n")) << i;
    EXPECT_TRUE(Obsahuje(t, u"IF @TranCount = 0 COMMIT TRANSACTION\nRETURN 0\n")) << i;
    EXPECT_TRUE(Obsahuje(t,
                         u"CHYBA:\nIF @TranCount = 0 AND @@TRANCOUNT > 0 ROLLBACK TRANSACTION\n"
                         u"IF @Zprava IS NOT NULL RAISERROR(@Zprava, 16, 1)\nRETURN 1\n"))
        << i;
    // The guarded rollback is the only one: nothing else may end a caller's transaction.
    EXPECT_EQ(t.find(u"ROLLBACK"), t.rfind(u"ROLLBACK")) << i;
  }
  // The generation procedure opens no transaction of its own.
  EXPECT_FALSE(Obsahuje(Text(3), u"BEGIN TRANSACTION"));
}

TEST(ProceduryVydejny, ZpravyOdmitnutiJsouTextyVydejny) {
  EXPECT_TRUE(Obsahuje(Text(1), u"N'Doklad je již realizován.'"));
  EXPECT_TRUE(Obsahuje(Text(1), u"N'Některé položky dokladu již byly vráceny - nelze smazat.'"));
  EXPECT_TRUE(Obsahuje(Text(2), u"N'Doklad Brenolu je již realizován.'"));
  EXPECT_TRUE(Obsahuje(Text(2), u"N'Na dokladu Brenolu neexistuje žádná položka.'"));
  EXPECT_TRUE(Obsahuje(Text(3), u"RAISERROR(N'Není definovaná dokladová řada pro výdej.', 16, 1)"));
}

TEST(ProceduryVydejny, RealizaceVolaZakaznickouProceduruJenKdyzExistuje) {
  const String& t = Text(2);
  // The update's Realizovano = 0 condition means it changes only a document not yet realized.
  const size_t priznak = t.find(u"UPDATE KTabQDDoklady SET Realizovano = 1 WHERE ID = @ID AND Realizovano = 0");
  const size_t hook = t.find(u"IF OBJECT_ID(N'dbo.KBP_QD_RealizaceDokladu', 'P') IS NOT NULL");
  ASSERT_NE(priznak, String::npos);
  ASSERT_NE(hook, String::npos);
  // The flag is set before the optional customer procedure runs; the procedure is called only when
  // OBJECT_ID finds it with type 'P'.
  EXPECT_LT(priznak, hook);  // the hook sees the document realized
  EXPECT_TRUE(Obsahuje(t, u"EXEC @Ret = dbo.KBP_QD_RealizaceDokladu @ID\n"));
}

TEST(ProceduryVydejny, GenerovaniVolaProceduryHostiteleSeZadanymiArgumenty) {
  const String& t = Text(3);
  EXPECT_TRUE(Obsahuje(t,
                       u"IF OBJECT_ID(N'tempdb..#TabTempUziv') IS NULL\n  CREATE TABLE #TabTempUziv(Tabulka NVARCHAR(255) "
                       u"COLLATE database_default NOT NULL, SCOPE_IDENTITY INT NULL, Datum DATETIME NULL)"));
  EXPECT_TRUE(Obsahuje(t, u"EXEC hp_InsertHlavickyOZ_Full @IDDZ OUTPUT, @Sklad, 4, @RadaOZ, @CisloOrg=0\n"));
  EXPECT_TRUE(Obsahuje(t,
                       u"EXEC hp_InsertPolozkyOZ @IDPZ OUTPUT, @IDDZ, 4, 0, @IDStavSkladu, @Mena, @Kurz, @JednotkaMeny, @KurzEuro,\n"
                       u"      @SazbaSD=0, @SazbaDPH=0, @ZakazanoDPH=@OsvobozenaPlneni, @VstupniCena=@VstupniCena,\n"
                       u"      @PovolitDuplicitu=1, @PovolitBlokovane=1, @Mnozstvi=@Mnozstvi, @VstupniCenaProPrepocet=NULL, @MJ=@MJ\n"));
  EXPECT_TRUE(Obsahuje(t, u"EXEC hp_VypCenOZPolozek_IDDokladu @IDDZ, 0\n"));
  EXPECT_TRUE(Obsahuje(t, u"INSERT INTO #TabGenDZVydejeDoSpot(ID, AutoReal) VALUES (@IDDZ, @RealizaceOZ)"));
  // NULL counts as -1, so a number is kept only when every row has the same one: {5,5} gives 5,
  // while {5,NULL} compares -1 with 5 and gives NULL.
  EXPECT_TRUE(Obsahuje(t, u"CisloZam=CASE WHEN MIN(ISNULL(CZ.Cislo,-1))=MAX(ISNULL(CZ.Cislo,-1)) THEN MIN(CZ.Cislo) END"));
  // Groups without a document series sort first, so the check that stops the run meets them before
  // any host document is created.
  EXPECT_TRUE(Obsahuje(t, u"ORDER BY CASE WHEN DDZ.RadaDokladu IS NULL THEN 0 ELSE 1 END"));
  // The group without a host series stops before any host document is made.
  EXPECT_LT(t.find(u"IF @RadaOZ IS NULL"), t.find(u"EXEC hp_InsertHlavickyOZ_Full"));
}

// --- Every SQL text the definitions quote --------------------------------------------------------

TEST(SqlDefinic, PohledyASkriptyTabulekJsouPlatneTsql) {
  const TplgDefinice& d = Vydejna();
  for (int i = 1; i <= d.PosledniPrehled(); ++i)
    EXPECT_TRUE(IsValidTsql(d.Prehled(i)->DefiniceView)) << ToUtf8(d.Prehled(i)->JmenoView);
  for (int i = d.PrvniTabulka(); i <= d.PosledniTabulka(); ++i) {
    const TplgTabulkaDef& t = *d.Tabulka(i);
    const std::string jmeno = ToUtf8(t.JmenoSys);
    // The deletion script is formatted with "42" standing in its placeholder, so the text checked
    // is complete T-SQL.
    EXPECT_TRUE(IsValidTsql(Format(plgSkriptSmazani(static_cast<TplgTabulka>(i), true), {u"42"}))) << jmeno;
    if (!t.DefiniceTriggeru.empty()) {
      EXPECT_TRUE(IsValidTsql(t.DefiniceTriggeru)) << jmeno;
    }
    if (!t.AfterCreateTable.empty()) {
      EXPECT_TRUE(IsValidTsql(t.AfterCreateTable)) << jmeno;
    }
    for (const TplgConstraintTabulky& c : t.Constraints) {
      if (!c.Vyraz.empty()) {
        EXPECT_TRUE(IsValidTsql(u"SELECT 1 FROM " + t.JmenoSys + u" WHERE " + c.Vyraz)) << jmeno;
      }
    }
    for (const TplgAtributTabulky& a : t.Atributy) {
      const std::string sloupec = jmeno + "." + ToUtf8(a.JmenoSys);
      if (!a.Pocitany.empty()) {
        EXPECT_TRUE(IsValidTsql(u"SELECT " + a.Pocitany + u" AS X FROM " + t.JmenoSys)) << sloupec;
      }
      if (!a.ServerDEFAULT.empty()) {
        EXPECT_TRUE(IsValidTsql(u"SELECT " + a.ServerDEFAULT)) << sloupec;
      }
      if (!a.CHECK.empty()) {
        EXPECT_TRUE(IsValidTsql(u"SELECT 1 FROM " + t.JmenoSys + u" WHERE " + a.CHECK)) << sloupec;
      }
    }
  }
}

TEST(SqlDefinic, PodminkyVazebAVyrazyAtributuHostiteleJsouPlatneTsql) {
  const TplgDefinice& d = Vydejna();
  // Relations and external attributes are numbered from 1 and end at the first null entry.
  for (int i = 1; d.Vazba(i) != nullptr; ++i) {
    const TplgVztahDef& v = *d.Vazba(i);
    // Both tables are listed so that the join condition can name columns of either side.
    EXPECT_TRUE(IsValidTsql(u"SELECT 1 FROM " + v.TabLStr + u", " + v.TabPStr + u" WHERE " + v.Join)) << i;
  }
  for (int i = 1; d.ExtAtribut(i) != nullptr; ++i) {
    const TplgExterniAtribut& a = *d.ExtAtribut(i);
    EXPECT_TRUE(IsValidTsql(u"SELECT " + a.ExtEd_Atr + u" AS X FROM " + a.JmenoTabulky)) << i;
  }
}

}  // namespace
