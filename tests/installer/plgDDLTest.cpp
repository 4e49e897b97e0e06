// DDL of the plug-in's tables: type texts that make equal columns compare equal, the completed
// and named constraint lists, CREATE TABLE and ADD COLUMN texts, the small builders and the name
// readers of trigger, procedure and function texts.
#include "installer/plgDDL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TsqlAssert.h"

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// UTF-8 copies make gtest print the texts readably when a comparison fails.
std::string U8(StringView s) { return ToUtf8(s); }

// --- Type texts -----------------------------------------------------------------------------------

struct TypSloupce {
  const char* nazev;
  // The column as the plug-in definition writes it.
  TplgAtributTabulky definice;
  // The same column as the catalog describes it.
  const char16_t* typ;
  bool identita;
  int delka, presnost, meritko;
  bool nullable;
  // The text both readers must produce.
  const char16_t* text;
};
// Prints the case name instead of a byte dump in parameterised test output.
void PrintTo(const TypSloupce& t, std::ostream* os) { *os << t.nazev; }

class TextTypu : public ::testing::TestWithParam<TypSloupce> {};

// Both readers must give the same text. A column that matches its definition then compares equal
// and yields no alteration.
TEST_P(TextTypu, DefiniceIKatalogDavajiStejnyText) {
  const TypSloupce& t = GetParam();
  EXPECT_EQ(U8(TextTypuAtributu(t.definice)), U8(t.text));
  EXPECT_EQ(U8(TextTypuSloupce(t.typ, t.identita, t.delka, t.presnost, t.meritko, t.nullable)), U8(t.text));
}

// A catalog length of -1 means MAX in both readers. Identity comes from its own flag, so int and
// bigint identities match their definitions. In these cases precision and scale only reach the
// text for numeric.
INSTANTIATE_TEST_SUITE_P(
    Sloupce, TextTypu,
    ::testing::Values(
        TypSloupce{"nvarchar", {.Typ = taNVarChar, .Delka = 30, .NULL_ = nNOTNULL}, u"nvarchar", false, 30, 0, 0, false,
                   u"NVARCHAR(30) NOT NULL"},
        TypSloupce{"nvarchar_max", {.Typ = taNVarChar, .Delka = -1, .NULL_ = nNULL}, u"nvarchar", false, -1, 0, 0, true,
                   u"NVARCHAR(MAX) NULL"},
        TypSloupce{"varbinary_max", {.Typ = taVarBinary, .Delka = -1, .NULL_ = nNULL}, u"varbinary", false, -1, 0, 0,
                   true, u"VARBINARY(MAX) NULL"},
        TypSloupce{"identity", {.Typ = taIdentity, .NULL_ = nNOTNULL}, u"int", true, 10, 10, 0, false,
                   u"INT IDENTITY(1,1) NOT NULL"},
        TypSloupce{"identity64", {.Typ = taIdentity64, .NULL_ = nNOTNULL}, u"bigint", true, 19, 19, 0, false,
                   u"BIGINT IDENTITY(1,1) NOT NULL"},
        TypSloupce{"numeric", {.Typ = taNumeric_19_6, .NULL_ = nNULL}, u"numeric", false, 19, 19, 6, true,
                   u"NUMERIC(19,6) NULL"},
        TypSloupce{"bit", {.Typ = taBoolean, .NULL_ = nNOTNULL}, u"bit", false, 1, 1, 0, false, u"BIT NOT NULL"},
        TypSloupce{"datetime", {.Typ = taDateTime, .NULL_ = nNULL}, u"datetime", false, 23, 23, 3, true,
                   u"DATETIME NULL"},
        TypSloupce{"ntext", {.Typ = taNText, .NULL_ = nNULL}, u"ntext", false, 1073741823, 0, 0, true,
                   u"NTEXT NULL"},
        TypSloupce{"time", {.Typ = taTime, .Delka = 7, .NULL_ = nNULL}, u"time", false, 16, 16, 7, true,
                   u"TIME NULL"}));

// Only character, binary and numeric types take brackets. TIME stays bare even with Delka 7.
TEST(TextTypuBezDelky, TypyBezCharBinaryNumericNemajiZavorky) {
  EXPECT_EQ(U8(TextTypuAtributu({.Typ = taNText, .NULL_ = nNULL})), "NTEXT NULL");
  EXPECT_EQ(U8(TextTypuAtributu({.Typ = taTime, .Delka = 7, .NULL_ = nNULL})), "TIME NULL");
  EXPECT_EQ(U8(TextTypuAtributu({.Typ = taImage, .NULL_ = nNULL})), "IMAGE NULL");
}

TEST(TextTypuDeathTest, NeznamyPodtypUkonciProces) {
  // An unknown subtype does not produce text. The process exits with code 1 and prints the debug
  // message.
  EXPECT_EXIT(SlozTypSloupce(u"INT", u"SEQUENCE", u"0", false, u"0", u"0"), ExitedWithCode(1),
              HasSubstr("Ladit: Nepokrytý podtyp atributu (unita plgInstalace) !"));
}

// --- Constraint completion ---------------------------------------------------------------------------

std::vector<std::string> Jmena(const TplgTabulkaDef& t) {
  std::vector<std::string> jmena;
  // Collects names in list order, so one expectation checks both the naming and the order.
  for (const auto& c : t.Constraints) jmena.push_back(U8(c.JmenoSys));
  return jmena;
}

TEST(DoplnOmezeni, PojmenujeVseVPoradiVlastniPakPoAtributech) {
  TplgTabulkaDef t{
      .JmenoSys = u"KTabX",
      .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .PK_UQ = puPrimaryKey},
                   {.JmenoSys = u"Rada", .Typ = taNVarChar, .Delka = 10, .PK_UQ = puUnique, .ForeignKey = u"KTabR(Rada)"},
                   {.JmenoSys = u"IDDoklad", .Typ = taInt, .ForeignKey = u"KTabD(ID)"},
                   {.JmenoSys = u"Mnozstvi", .Typ = taNumeric_19_6, .CHECK = u">0"},
                   {.JmenoSys = u"Autor", .Typ = taNVarChar, .Delka = 128, .ServerDEFAULT = u"SUSER_SNAME()"}},
      .Constraints = {{.JmenoSys = u"CK__KTabX__Pravidlo", .Typ = coCheck, .Vyraz = u"Mnozstvi<100"},
                      {.Typ = coIndex, .Atributy = u"IDDoklad"},
                      {.Typ = coIndexClustered, .Atributy = u"Datum, Cislo"}},
  };
  t.Atributy[0].PK_UQ = puNic;  // the clustered index is the table's one clustered structure
  // The table's own constraints come first, in their original order. Attribute constraints follow
  // in attribute order: Rada gives UQ then FK, then IDDoklad FK, Mnozstvi CK and Autor DF.
  DoplnOmezeniTabulky(t);
  // A name is the prefix, the table and the columns joined by double underscores. "Datum, Cislo"
  // becomes Datum__Cislo.
  EXPECT_THAT(Jmena(t), ElementsAre("CK__KTabX__Pravidlo", "IX__KTabX__IDDoklad", "IC__KTabX__Datum__Cislo",
                                    "UQ__KTabX__Rada", "FK__KTabX__Rada", "FK__KTabX__IDDoklad",
                                    "CK__KTabX__Mnozstvi", "DF__KTabX__Autor"));
  const TplgConstraintTabulky& fk = t.Constraints[4];
  EXPECT_EQ(fk.Typ, coForeignKey);
  // "KTabR(Rada)" is split into the foreign table and its column list. The attribute itself
  // becomes the own column.
  EXPECT_EQ(U8(fk.VlastniAtributy), "Rada");
  EXPECT_EQ(U8(fk.CiziTabulka), "KTabR");
  EXPECT_EQ(U8(fk.CiziAtributy), "Rada");
  // The check gets its column and a space put in front. The default keeps its expression
  // unchanged.
  EXPECT_EQ(U8(t.Constraints[6].Vyraz), "Mnozstvi >0");
  EXPECT_EQ(U8(t.Constraints[7].Vyraz), "SUSER_SNAME()");
  // This flag is what makes a second call do nothing.
  EXPECT_TRUE(t._BylInitConstraints);
}

TEST(DoplnOmezeni, PrimarniKlicAtributu) {
  TplgTabulkaDef t{.JmenoSys = u"KTabX", .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .PK_UQ = puPrimaryKey}}};
  DoplnOmezeniTabulky(t);
  ASSERT_EQ(t.Constraints.size(), 1u);
  EXPECT_EQ(t.Constraints[0].Typ, coPrimaryKey);
  EXPECT_EQ(U8(t.Constraints[0].JmenoSys), "PK__KTabX__ID");
  EXPECT_EQ(U8(t.Constraints[0].Atributy), "ID");
}

TEST(DoplnOmezeni, TabulkuDoplniJenJednou) {
  TplgTabulkaDef t{.JmenoSys = u"KTabX", .Atributy = {{.JmenoSys = u"Nazev", .Typ = taNVarChar, .CHECK = u"<>''"}}};
  DoplnOmezeniTabulky(t);
  // The second call adds no duplicate constraint and puts no second column prefix on the CHECK.
  DoplnOmezeniTabulky(t);
  EXPECT_THAT(Jmena(t), ElementsAre("CK__KTabX__Nazev"));
  EXPECT_EQ(U8(t.Atributy[0].CHECK), "Nazev <>''");
}

struct Check {
  const char* nazev;
  const char16_t* zapsany;
  const char16_t* doplneny;
};
void PrintTo(const Check& c, std::ostream* os) { *os << c.nazev; }

class CheckAtributu : public ::testing::TestWithParam<Check> {};

TEST_P(CheckAtributu, ZacatekPodminkyDostaneSloupec) {
  TplgTabulkaDef t{.JmenoSys = u"KTabX", .Atributy = {{.JmenoSys = u"Mnozstvi", .Typ = taInt, .CHECK = GetParam().zapsany}}};
  DoplnOmezeniTabulky(t);
  EXPECT_EQ(U8(t.Atributy[0].CHECK), U8(GetParam().doplneny));
  ASSERT_EQ(t.Constraints.size(), 1u);
  EXPECT_EQ(U8(t.Constraints[0].Vyraz), U8(GetParam().doplneny));
}

// After trimming spaces, a condition that begins with an operator, or with IN, BETWEEN, LIKE or
// NOT in any letter case, gets the column and a space in front. A condition that already names its
// column stays as written. So does a lone operator with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Pripady, CheckAtributu,
    ::testing::Values(Check{"vetsi", u">0", u"Mnozstvi >0"}, Check{"rovno", u"=1", u"Mnozstvi =1"},
                      Check{"mensi_s_mezerami", u"  <=5 ", u"Mnozstvi <=5"},
                      Check{"in", u"in (1,2,3)", u"Mnozstvi in (1,2,3)"},
                      Check{"between", u"BETWEEN 1 AND 9", u"Mnozstvi BETWEEN 1 AND 9"},
                      Check{"like", u"Like '1%'", u"Mnozstvi Like '1%'"},
                      Check{"not", u"NOT NULL", u"Mnozstvi NOT NULL"},
                      Check{"cela_podminka", u"len(rada)>0", u"len(rada)>0"},
                      Check{"jeden_znak", u">", u">"}));

TEST(DoplnOmezeniDeathTest, DefaultVSeznamuTabulkyUkonciProces) {
  TplgTabulkaDef t{.JmenoSys = u"KTabX",
                   .Atributy = {{.JmenoSys = u"A", .Typ = taInt}},
                   .Constraints = {{.JmenoSys = u"DF__KTabX__A", .Typ = coDefault, .Vyraz = u"0"}}};
  // A DEFAULT must sit on its attribute. Listed among the table's constraints, it ends the process
  // with exit code 1.
  EXPECT_EXIT(DoplnOmezeniTabulky(t), ExitedWithCode(1),
              HasSubstr("Tabulka: KTabX\rIntegritní omezení typu DEFAULT musí byt definovano primo u atributu"));
}

TEST(DoplnOmezeniDeathTest, CiziKlicBezZavorkyUkonciProces) {
  // Without "(columns)" the foreign key cannot be split into table and columns, so the process
  // ends.
  TplgTabulkaDef t{.JmenoSys = u"KTabX", .Atributy = {{.JmenoSys = u"A", .Typ = taInt, .ForeignKey = u"KTabY"}}};
  EXPECT_EXIT(DoplnOmezeniTabulky(t), ExitedWithCode(1),
              HasSubstr("neni vyplneno VlastniAtributy nebo CiziTabulka nebo CiziAtributy!\rTabulka: KTabX"));
}

TEST(DoplnOmezeniDeathTest, PrimarniKlicAClusteredIndexUkonciProces) {
  TplgTabulkaDef t{.JmenoSys = u"KTabX",
                   .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .PK_UQ = puPrimaryKey}},
                   .Constraints = {{.Typ = coIndexClustered, .Atributy = u"ID"}}};
  // A primary key on an attribute together with a clustered index gives two clustered structures,
  // so the process ends.
  EXPECT_EXIT(DoplnOmezeniTabulky(t), ExitedWithCode(1), HasSubstr("více než jeden clustered index"));
}

// --- CREATE TABLE and ADD COLUMN -------------------------------------------------------------------------

TplgTabulkaDef TabulkaKTabX() {
  TplgTabulkaDef t{
      .JmenoSys = u"KTabX",
      .Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey},
                   {.JmenoSys = u"Rada", .Typ = taNVarChar, .Delka = 10, .NULL_ = nNOTNULL, .PK_UQ = puUnique},
                   {.JmenoSys = u"Celkem", .Typ = taNumeric_19_6, .Pocitany = u"([Mnozstvi]*(2))", .NULL_ = nNOTNULL},
                   {.JmenoSys = u"Mnozstvi", .Typ = taNumeric_19_6, .NULL_ = nNOTNULL, .ServerDEFAULT = u"1.0", .CHECK = u">0"},
                   {.JmenoSys = u"Poznamka", .Typ = taNVarChar, .Delka = -1, .NULL_ = nNULL},
                   {.JmenoSys = u"_Pohled", .Typ = taInt, .DalsiVlastnosti = {daMimoTabulku}},
                   {.JmenoSys = u"IDDoklad", .Typ = taInt, .NULL_ = nNOTNULL, .ForeignKey = u"KTabD(ID)"}},
      .Constraints = {{.Typ = coIndex, .Atributy = u"IDDoklad"}},
  };
  // Constraints must be completed before the script is built, because the script uses their names.
  DoplnOmezeniTabulky(t);
  return t;
}

TEST(SkriptCreateTable, SloupcePocitaneAOmezeniBezCizichKlicuAIndexu) {
  const TplgTabulkaDef t = TabulkaKTabX();
  // Plain columns come first and computed ones after them, followed by PK, UQ and CHECK. The
  // default sits inline with its column. The foreign key, the index and the _Pohled column marked
  // daMimoTabulku are all left out. IDENTITY carries no (1,1) here, unlike ADD COLUMN.
  const String sql = SkriptCreateTable(&t, 1);
  EXPECT_EQ(U8(sql),
            "CREATE TABLE dbo.KTabX(\r\n"
            "ID INT IDENTITY NOT NULL,\r\n"
            "Rada NVARCHAR(10) NOT NULL,\r\n"
            "Mnozstvi NUMERIC(19,6) NOT NULL CONSTRAINT DF__KTabX__Mnozstvi DEFAULT 1.0,\r\n"
            "Poznamka NVARCHAR(MAX) NULL,\r\n"
            "IDDoklad INT NOT NULL,\r\n"
            "Celkem AS ([Mnozstvi]*(2)),\r\n"
            "CONSTRAINT PK__KTabX__ID PRIMARY KEY(ID),\r\n"
            "CONSTRAINT UQ__KTabX__Rada UNIQUE(Rada),\r\n"
            "CONSTRAINT CK__KTabX__Mnozstvi CHECK(Mnozstvi >0))");
  EXPECT_TRUE(IsValidTsql(sql));
}

TEST(SkriptCreateTable, NedefinovanaTabulkaDaKomentar) {
  // Without a definition, the script becomes a comment naming the given number.
  EXPECT_EQ(U8(SkriptCreateTable(nullptr, 7)), "/* TABULKA č.7 NENI DEFINOVANA */");
}

struct NovySloupec {
  const char* nazev;
  TplgAtributTabulky atribut;
  const char* sql;
};
void PrintTo(const NovySloupec& n, std::ostream* os) { *os << n.nazev; }

class PridejSloupec : public ::testing::TestWithParam<NovySloupec> {};

TEST_P(PridejSloupec, DocasnyDefaultPodleSkupinyTypu) {
  TStringList pridane;
  // pridane collects the names of permanent defaults the script adds.
  const String sql = SkriptPridejSloupec(u"KTabX", GetParam().atribut, &pridane);
  EXPECT_EQ(U8(sql), GetParam().sql);
  // Temporary defaults are dropped in the same script and are never recorded.
  EXPECT_EQ(pridane.Count(), 0);
  EXPECT_TRUE(IsValidTsql(sql));
}

// Existing rows need a value for a NOT NULL column, so some groups get a temporary default: 0 for
// integer, bit and numeric, and '' for text. A second statement, after \r, drops it again. Binary
// gets none. Nullable and identity columns need none.
INSTANTIATE_TEST_SUITE_P(
    Skupiny, PridejSloupec,
    ::testing::Values(
        NovySloupec{"cele_cislo", {.JmenoSys = u"Pocet", .Typ = taInt, .NULL_ = nNOTNULL},
                    "ALTER TABLE KTabX ADD Pocet INT NOT NULL CONSTRAINT DF__KTabX____OstrelPom DEFAULT 0\r"
                    "ALTER TABLE KTabX DROP CONSTRAINT DF__KTabX____OstrelPom"},
        NovySloupec{"bit", {.JmenoSys = u"Stav", .Typ = taBoolean, .NULL_ = nNOTNULL},
                    "ALTER TABLE KTabX ADD Stav BIT NOT NULL CONSTRAINT DF__KTabX____OstrelPom DEFAULT 0\r"
                    "ALTER TABLE KTabX DROP CONSTRAINT DF__KTabX____OstrelPom"},
        NovySloupec{"desetinne", {.JmenoSys = u"Cena", .Typ = taNumeric_19_6, .NULL_ = nNOTNULL},
                    "ALTER TABLE KTabX ADD Cena NUMERIC(19,6) NOT NULL CONSTRAINT DF__KTabX____OstrelPom DEFAULT 0\r"
                    "ALTER TABLE KTabX DROP CONSTRAINT DF__KTabX____OstrelPom"},
        NovySloupec{"text", {.JmenoSys = u"Nazev", .Typ = taNVarChar, .Delka = 50, .NULL_ = nNOTNULL},
                    "ALTER TABLE KTabX ADD Nazev NVARCHAR(50) NOT NULL CONSTRAINT DF__KTabX____OstrelPom DEFAULT ''\r"
                    "ALTER TABLE KTabX DROP CONSTRAINT DF__KTabX____OstrelPom"},
        // Date and time get no temporary default: on a table with rows the statement fails.
        NovySloupec{"datum", {.JmenoSys = u"Datum", .Typ = taDateTime, .NULL_ = nNOTNULL},
                    "ALTER TABLE KTabX ADD Datum DATETIME NOT NULL"},
        NovySloupec{"binarni", {.JmenoSys = u"Data", .Typ = taImage, .NULL_ = nNOTNULL},
                    "ALTER TABLE KTabX ADD Data IMAGE NOT NULL"},
        NovySloupec{"nullable", {.JmenoSys = u"Pocet", .Typ = taInt, .NULL_ = nNULL},
                    "ALTER TABLE KTabX ADD Pocet INT NULL"},
        NovySloupec{"identity", {.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL},
                    "ALTER TABLE KTabX ADD ID INT IDENTITY(1,1) NOT NULL"}));

TEST(PridejSloupecSDefaultem, DefaultSloupceSiPamatujeSeznamPridavanych) {
  TStringList pridane;
  const String sql = SkriptPridejSloupec(
      u"KTabX", {.JmenoSys = u"Autor", .Typ = taNVarChar, .Delka = 128, .NULL_ = nNOTNULL, .ServerDEFAULT = u"SUSER_SNAME()"},
      &pridane);
  // A server default becomes a permanent DF__table__column constraint and is not dropped.
  EXPECT_EQ(U8(sql), "ALTER TABLE KTabX ADD Autor NVARCHAR(128) NOT NULL CONSTRAINT DF__KTabX__Autor DEFAULT SUSER_SNAME()");
  ASSERT_EQ(pridane.Count(), 1);
  // The default's name is recorded so the caller knows it was added with the column.
  EXPECT_EQ(U8(pridane[0]), "DF__KTabX__Autor");
  EXPECT_TRUE(IsValidTsql(sql));
}

// --- Small builders --------------------------------------------------------------------------------

TEST(MaleSkripty, UseZdvojiZavorkuAPrazdneJmenoNedaNic) {
  // The name is bracketed with ] doubled. An empty name gives no statement at all.
  EXPECT_EQ(U8(SkriptUse(u"my]db")), "USE [my]]db]");
  EXPECT_EQ(U8(SkriptUse(u"Ostrel")), "USE [Ostrel]");
  EXPECT_EQ(SkriptUse(u""), u"");
  EXPECT_TRUE(IsValidTsql(SkriptUse(u"my]db")));
}

TEST(MaleSkripty, PravaJenProceduramPohledumAFunkcim) {
  EXPECT_EQ(U8(SkriptPrava(plgPravaProcedura, u"dbo.KEP_A")), "GRANT ALL ON dbo.KEP_A TO PUBLIC");
  EXPECT_EQ(U8(SkriptPrava(plgPravaView, u"hvw_A")), "GRANT ALL ON hvw_A TO PUBLIC");
  EXPECT_EQ(U8(SkriptPrava(plgPravaFunkce, u"dbo.KEF_A")), "GRANT ALL ON dbo.KEF_A TO PUBLIC");
  // Any kind other than procedure, view and function gives empty text.
  EXPECT_EQ(SkriptPrava(3, u"KTabA"), u"");
  EXPECT_TRUE(IsValidTsql(SkriptPrava(plgPravaProcedura, u"dbo.KEP_A")));
}

TEST(MaleSkripty, ZapnutiOmezeni) {
  // WITH CHECK makes the server validate existing rows when the constraint is turned back on.
  EXPECT_EQ(U8(SkriptZapniOmezeni(u"KTabX", u"FK__KTabX__IDDoklad")),
            "ALTER TABLE KTabX WITH CHECK CHECK CONSTRAINT FK__KTabX__IDDoklad");
  EXPECT_TRUE(IsValidTsql(SkriptZapniOmezeni(u"KTabX", u"FK__KTabX__IDDoklad")));
}

TEST(MaleSkripty, JmenoVPrikazuJeVzdyJednoJmeno) {
  // A plain identifier stays as it is. Anything with other characters or a leading digit goes into
  // brackets with ] doubled, so it always remains one name.
  EXPECT_EQ(U8(plgJmenoSQL(u"CK__KTabX__A")), "CK__KTabX__A");
  EXPECT_EQ(U8(plgJmenoSQL(u"x; DROP TABLE y")), "[x; DROP TABLE y]");
  EXPECT_EQ(U8(plgJmenoSQL(u"a]b")), "[a]]b]");
  EXPECT_EQ(U8(plgJmenoSQL(u"1a")), "[1a]");
  EXPECT_EQ(U8(plgTextKomentare(u"(1) */ DROP TABLE x /*")), "(1) * / DROP TABLE x / *");
}

// --- Name readers -------------------------------------------------------------------------------------

struct Trigger {
  const char* nazev;
  const char16_t* skript;
  const char* tabulka;
  const char* jmeno;
};
void PrintTo(const Trigger& t, std::ostream* os) { *os << t.nazev; }

class JmenaTriggeru : public ::testing::TestWithParam<Trigger> {};

TEST_P(JmenaTriggeru, TabulkaZaOnJmenoZaTrigger) {
  // The table is read after ON and the name after TRIGGER. Both are upper-cased, and brackets,
  // owner and extra whitespace are dropped.
  EXPECT_EQ(U8(TabulkaTriggeru(GetParam().skript)), GetParam().tabulka);
  EXPECT_EQ(U8(JmenoTriggeru(GetParam().skript)), GetParam().jmeno);
}

// A missing keyword gives empty text for that part only. A view text with ON still yields a table,
// because only the keyword ON is sought.
INSTANTIATE_TEST_SUITE_P(
    Skripty, JmenaTriggeru,
    ::testing::Values(
        Trigger{"male", u"create trigger ht_KTabQDPohyby ON KTabQDPohyby for insert \ras", "KTABQDPOHYBY", "HT_KTABQDPOHYBY"},
        Trigger{"zavorky_a_vlastnik", u"CREATE TRIGGER [dbo].[ht_X]\r\nON [KTabX]\r\nFOR INSERT", "KTABX", "HT_X"},
        Trigger{"mezery", u"CREATE  TRIGGER   et_TabX   ON   TabX FOR DELETE", "TABX", "ET_TABX"},
        Trigger{"bez_on", u"CREATE TRIGGER ht_X FOR INSERT", "", "HT_X"},
        Trigger{"bez_trigger", u"CREATE VIEW v ON x", "X", ""}, Trigger{"prazdny", u"", "", ""}));

TEST(JmenaTriggeruPuvodni, PuvodniVelikostPismen) {
  // These readers keep the original letter case while still dropping brackets and owner.
  EXPECT_EQ(U8(TabulkaTriggeruPuvodni(u"create trigger dbo.ht_KTabA ON [KTabA] for insert")), "KTabA");
  EXPECT_EQ(U8(JmenoTriggeruPuvodni(u"create trigger dbo.ht_KTabA ON [KTabA] for insert")), "ht_KTabA");
}

struct Objekt {
  const char* nazev;
  const char16_t* text;
  bool funkce;
  const char* jmeno;
  const char* puvodni;
  std::optional<size_t> pozice;
};
void PrintTo(const Objekt& o, std::ostream* os) { *os << o.nazev; }

class JmenaObjektu : public ::testing::TestWithParam<Objekt> {};

TEST_P(JmenaObjektu, JmenoSVlastnikemAMistoProVlastnika) {
  const Objekt& o = GetParam();
  const TplgJmenoObjektu j = o.funkce ? JmenoFunkce(o.text) : JmenoProcedury(o.text);
  EXPECT_EQ(U8(j.Jmeno), o.jmeno);
  EXPECT_EQ(U8(j.JmenoPuvodni), o.puvodni);
  // PoziceVlastnika is set only when the name has no owner. It is the index where the name starts.
  EXPECT_EQ(j.PoziceVlastnika, o.pozice);
}

// "CREATE PROC " is 12 characters long, so the name starts at 12. In the bracketed case it starts
// at 17, on the bracket, and "CREATE FUNCTION " gives 16. Without a keyword, Jmeno is just the
// owner prefix and there is no position.
INSTANTIATE_TEST_SUITE_P(
    Texty, JmenaObjektu,
    ::testing::Values(
        Objekt{"procedura", u"CREATE PROCEDURE dbo.KEP_A\r\nAS RETURN", false, "DBO.KEP_A", "dbo.KEP_A", std::nullopt},
        Objekt{"proc_bez_vlastnika", u"CREATE PROC KEP_A AS", false, "DBO.KEP_A", "dbo.KEP_A", 12},
        Objekt{"procedura_v_zavorkach", u"create procedure [KEP_A]\r@x int", false, "DBO.KEP_A", "dbo.KEP_A", 17},
        Objekt{"funkce", u"CREATE FUNCTION dbo.KEF_A() RETURNS INT", true, "DBO.KEF_A", "dbo.KEF_A", std::nullopt},
        Objekt{"funkce_s_mezerou", u"CREATE FUNCTION KEF_A (@x INT) RETURNS INT", true, "DBO.KEF_A", "dbo.KEF_A", 16},
        Objekt{"bez_klicoveho_slova", u"SELECT 1", false, "DBO.", "dbo.", std::nullopt}));

TEST(VlozeniVlastnika, VlastnikVlozenyNaPoziciDaJmenoSVlastnikem) {
  String text = u"CREATE PROCEDURE KEP_QD_X AS RETURN";
  const TplgJmenoObjektu j = JmenoProcedury(text);
  ASSERT_TRUE(j.PoziceVlastnika.has_value());
  // Inserting the owner at the reported position completes the text.
  text.insert(*j.PoziceVlastnika, u"dbo.");
  EXPECT_EQ(U8(text), "CREATE PROCEDURE dbo.KEP_QD_X AS RETURN");
  // Reading the completed text again gives the same Jmeno. So a text that already names its owner
  // compares equal to one that lacked it.
  EXPECT_EQ(JmenoProcedury(text).Jmeno, j.Jmeno);
}

}  // namespace
