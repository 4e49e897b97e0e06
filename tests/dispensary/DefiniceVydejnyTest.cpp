// The dispensary's definitions as the plug-in prepares them: they pass the whole self-check, and
// each table, browse, link, host command and host attribute reads as the data model states it.
// The comparisons are readable dumps, so a typo shows up as a one-line difference.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "core/plgHlasky.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "dispensary/qdDefinice.h"
#include "rtl/Format.h"

namespace {

using ::testing::ExitedWithCode;

// The production definitions, prepared and with Czech texts (no language loaded).
const TplgDefinice& Vydejna() {
  // Runs preparation and text resolution on every call before returning the shared definitions, so
  // each test reads them prepared whatever order the tests run in.
  PripravDefinice();
  DoplnTexty();
  return plgDefinice();
}

// Writes the text as UTF-8 with each CR and LF spelled out as the two characters \r or \n. A
// multi-line value such as a SELECT list therefore stays on one line of the dump.
std::string U8(StringView text) {
  std::string s = ToUtf8(text);
  std::string out;
  for (const char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Builds the SQL type text from the type table entry: the name T, then "(P,S)" when P is not zero,
// then the length for types that have one ("(MAX)" for a negative Delka), and " IDENTITY" when X
// is ptaIdentity. A taNumeric_19_6 column gives "NUMERIC(19,6)"; an NVarChar column with Delka 10
// gives "NVARCHAR(10)".
std::string Typ(const TplgAtributTabulky& a) {
  const TplgDefTypu& t = GplgDefTypu[a.Typ];
  std::string s = ToUtf8(t.T);
  if (t.P != 0) s += "(" + std::to_string(t.P) + "," + std::to_string(t.S) + ")";
  if (plgTypMaDelku(a.Typ)) s += a.Delka < 0 ? "(MAX)" : "(" + std::to_string(a.Delka) + ")";
  if (t.X == ptaIdentity) s += " IDENTITY";
  return s;
}

// Dumps one column in a fixed order: name, type, then either the computed expression or the
// nullability, then key, default, foreign key, check, quoted caption and display flags. The
// expected strings below are written in this order, so changing it means rewriting them all.
std::string Sloupec(const TplgAtributTabulky& a) {
  std::string s = U8(a.JmenoSys) + " " + Typ(a);
  if (!a.Pocitany.empty())
    s += " AS " + U8(a.Pocitany);
  else
    s += a.NULL_ == nNULL ? " NULL" : " NOT NULL";
  if (a.PK_UQ == puPrimaryKey) s += " PK";
  if (a.PK_UQ == puUnique) s += " UQ";
  if (!a.ServerDEFAULT.empty()) s += " DEFAULT " + U8(a.ServerDEFAULT);
  if (!a.ForeignKey.empty()) s += " FK " + U8(a.ForeignKey);
  if (!a.CHECK.empty()) s += " CHECK " + U8(a.CHECK);
  s += " \"" + U8(a.JmenoVerejne) + "\"";
  // Any Verejny value other than vTrue prints as hidden.
  if (a.Verejny != vTrue) s += " hidden";
  if (a.Vyzadovany == vTrue) s += " required";
  if (a.SirkaSloupce != 0) s += " width=" + std::to_string(a.SirkaSloupce);
  if (a.Sumovat) s += " sum";
  if (!a.Konverze.empty()) s += " conv=\"" + U8(a.Konverze) + "\"";
  // The settings group is printed as its message text, not its number.
  if (a.SkupinaNastavTxt != 0) s += " group=\"" + U8(plgHlaska(a.SkupinaNastavTxt)) + "\"";
  if (!a.Hint.empty()) s += " hint=\"" + U8(a.Hint) + "\"";
  if (a.DalsiVlastnosti.Obsahuje(daMimoTabulku)) s += " outside-table";
  if (a.DalsiVlastnosti.Obsahuje(daObrazek)) s += " picture";
  return s;
}

// Unique and index constraints print their column list, and a check prints its name and
// expression. Any other kind prints only its name, so it still shows up as a difference.
std::string Omezeni(const TplgConstraintTabulky& c) {
  switch (c.Typ) {
    case coUnique:
      return "UNIQUE (" + U8(c.Atributy) + ")";
    case coIndex:
      return "INDEX (" + U8(c.Atributy) + ")";
    case coCheck:
      return "CHECK " + U8(c.JmenoSys) + " " + U8(c.Vyraz);
    default:
      return "other " + U8(c.JmenoSys);
  }
}

// Dumps a table: system name and caption, then one line each for every column, every constraint
// and the after-create script if there is one. Every line ends with "\n", which is why the
// expected strings below are built line by line.
std::string Tabulka(const TplgTabulkaDef& t) {
  std::ostringstream out;
  out << U8(t.JmenoSys) << " \"" << U8(t.Jmeno) << "\"\n";
  for (const auto& a : t.Atributy) out << "  " << Sloupec(a) << "\n";
  for (const auto& c : t.Constraints) out << "  constraint " << Omezeni(c) << "\n";
  if (!t.AfterCreateTable.empty()) out << "  after create: " << U8(t.AfterCreateTable) << "\n";
  return out.str();
}

// Part of every table: the standard columns that follow the table's own.
const std::string kAutorDatum =
    "  Autor NVARCHAR(128) NOT NULL DEFAULT SUSER_SNAME() \"Autor\" width=15\n"
    "  DatPorizeni DATETIME NOT NULL DEFAULT GETDATE() \"Datum pořízení\" width=20\n";
// The change-tracking pair, both nullable, which every table dump below includes.
const std::string kZmena =
    "  Zmenil NVARCHAR(128) NULL \"Změnil\" width=20\n"
    "  DatZmeny DATETIME NULL \"Datum změny\" width=20\n";
// The note column with its two computed copies; the second is cut to 255 characters with each CR
// LF turned into a space. Only the document-header and movement tables include it.
const std::string kPoznamka =
    "  Poznamka NTEXT NULL \"Poznámka\"\n"
    "  Poznamka_All NTEXT AS ([Poznamka]) \"Poznámka - Vše\"\n"
    "  Poznamka_255 NVARCHAR(255) AS (SUBSTRING(REPLACE(SUBSTRING([Poznamka],1,255),(NCHAR(13) + NCHAR(10)),NCHAR(32)),1,255)) \"Poznámka - 255\" width=50\n";
// Tail shared by the series table's Vstup* columns: it starts right after the caption with the
// three-option conversion and the input group, and ends the line.
const std::string kVstup = " conv=\"0=Nezobrazovat\\r1=Zobrazovat\\r2=Zobrazovat (povinný údaj)\" group=\"Definice vstupů\"\n";

// Runs the whole start-up sequence in a child process. The test passes only if all three steps
// return and the child exits with code 0; the empty pattern accepts whatever the child writes to
// standard error.
TEST(DefiniceVydejny, ProjdouCelouKontrolouPripravouITexty) {
  EXPECT_EXIT(
      {
        KontrolaDefinic();
        PripravDefinice();
        DoplnTexty();
        std::exit(0);
      },
      ExitedWithCode(0), "");
}

// The standard columns follow the table's own. Only this table inserts the computed DatPorizeni_*
// date parts between the author and change columns and ends with the editor-lock column.
// ObsahujeVydejDoSpotreby is outside-table; its value comes from the browse view, as TextyView
// shows.
TEST(DefiniceVydejny, TabulkaDokladu) {
  EXPECT_EQ(Tabulka(*Vydejna().Tabulka(tQDDoklady)),
            "KTabQDDoklady \"Doklady Brenolu\"\n"
            "  ID INT IDENTITY NOT NULL PK \"Systémové číslo\" required\n"
            "  Rada NVARCHAR(10) NOT NULL FK KTabQDRady(Rada) \"Řada\"\n"
            "  Cislo INT NOT NULL \"Číslo\"\n"
            "  Realizovano BIT NOT NULL DEFAULT 0 \"Realizováno\"\n"
            "  CisloSkladu NVARCHAR(30) NOT NULL \"Číslo skladu\"\n"
            "  IDOrg INT NULL \"ID organizace\" hidden\n"
            "  IDZakazka INT NULL \"IDZakazka\" hidden\n"
            "  CisloStrediska NVARCHAR(30) NULL \"CisloStrediska\" hidden\n"
            "  IDPrac INT NULL \"ID pracoviště\" hidden\n"
            "  Operace_IDPrikaz INT NULL \"\" hidden\n"
            "  Operace_Doklad INT NULL \"\" hidden\n"
            "  Operace_Alt NVARCHAR(1) NULL \"\" hidden\n"
            "  IDZam INT NULL \"ID zaměstnance\" hidden\n"
            "  IDKontOs INT NULL \"IDKontOs\" hidden\n"
            "  Prevzal_IDZam INT NULL \"Prevzal_IDZam\" hidden\n"
            "  DruhPohybu SMALLINT NOT NULL \"Druh pohybu\" conv=\"0=Zapůjčení\\r1=Vrácení\"\n"
            "  IDDZ INT NULL \"ID výdejka do spotřeby\" hidden required\n"
            "  GenerovanaVydejkaDoSpotreby BIT AS (convert(bit, (CASE WHEN [IDDZ] IS NULL THEN 0 ELSE 1 END))) \"Generována výdejka do spotřeby\"\n"
            "  ObsahujeVydejDoSpotreby BIT NOT NULL \"Obsahuje výdej do spotřeby\" outside-table\n" +
                kPoznamka + kAutorDatum +
                "  DatPorizeni_X DATETIME AS (CONVERT(DATETIME,CONVERT(INT,CONVERT(FLOAT,[DatPorizeni])))) \"Datum pořízení (DMR)\"\n"
                "  DatPorizeni_D INT AS (DATEPART(DAY,[DatPorizeni])) \"Datum pořízení (D)\"\n"
                "  DatPorizeni_M INT AS (DATEPART(MONTH,[DatPorizeni])) \"Datum pořízení (M)\"\n"
                "  DatPorizeni_Y INT AS (DATEPART(YEAR,[DatPorizeni])) \"Datum pořízení (R)\"\n"
                "  DatPorizeni_V INT AS (DATEPART(ISO_WEEK,[DatPorizeni])) \"Datum pořízení (T-ISO)\"\n" +
                kZmena +
                "  BlokovaniEditoru SMALLINT NULL \"Blokování editoru\" hidden required\n"
                "  constraint UNIQUE (Rada,Cislo,CisloSkladu,DruhPohybu)\n");
}

// Movement rows carry quantity columns marked for sums, computed quantities derived from Mnozstvi,
// and indexes on IDDoklad, IDStavSkladu and IDVyrCis.
TEST(DefiniceVydejny, TabulkaPohybu) {
  EXPECT_EQ(Tabulka(*Vydejna().Tabulka(tQDPohyby)),
            "KTabQDPohyby \"Položka Brenolu\"\n"
            "  ID INT IDENTITY NOT NULL PK \"Systémové číslo\" required\n"
            "  IDDoklad INT NOT NULL \"ID hlavička dokladu výdejny\" hidden\n"
            "  IDStavSkladu INT NOT NULL \"ID stav skladu\" hidden\n"
            "  IDVyrCis INT NULL \"ID výrobní číslo\" hidden\n"
            "  IDKolegy INT NULL \"ID kolegy\" hidden\n"
            "  Mnozstvi NUMERIC(19,6) NOT NULL DEFAULT 1.0 \"Množství\" sum\n"
            "  MnozstviVracene NUMERIC(19,6) NULL \"Množství vrácené\" sum\n"
            "  MnozstviZapujcene NUMERIC(19,6) AS (convert(numeric(19,6), ([Mnozstvi] - [mnozstviVracene]))) \"Množství zapůjčené\" sum\n"
            "  MnozstviSpotrebovane NUMERIC(19,6) AS (case when [Spotreba]=(1) then [Mnozstvi] end) \"Množství spotřebované\" sum\n"
            "  Spotreba BIT NOT NULL DEFAULT 0 \"Výdej do spotřeby\"\n"
            "  Nevraceno BIT AS convert(bit, (case when [Mnozstvi] > [mnozstviVracene] then 1 else 0 end)) \"Nevrácené nářadí\"\n"
            "  DatumPozadVraceni DATETIME NULL \"Datum požadovaného vrácení\"\n"
            "  DruhPohybu SMALLINT AS (convert(smallint, (case when [IDKolegy] is null then 0 else 1 end))) \"Druh pohybu\" conv=\"0=Zapůjčení\\r1=Vrácení\"\n"
            "  IDPZ INT NULL \"ID položka do spotřeby\" hidden\n" +
                kPoznamka + kAutorDatum + kZmena +
                "  constraint INDEX (IDDoklad)\n"
                "  constraint INDEX (IDStavSkladu)\n"
                "  constraint INDEX (IDVyrCis)\n");
}

// Each Vstup* column repeats kVstup. VstupSpotreba is a BIT with the group but no conversion, so
// its line is written out in full. The check constraint demands a non-empty series code.
TEST(DefiniceVydejny, TabulkaRad) {
  EXPECT_EQ(Tabulka(*Vydejna().Tabulka(tQDRady)),
            "KTabQDRady \"Řady Brenolu\"\n"
            "  ID INT IDENTITY NOT NULL PK \"Systémové číslo\" hidden required\n"
            "  Rada NVARCHAR(10) NOT NULL UQ \"Řada\"\n"
            "  Nazev NVARCHAR(50) NOT NULL DEFAULT '' \"Název\"\n"
            "  Pohyb SMALLINT NOT NULL DEFAULT 0 \"Určeno pro pohyb\" conv=\"0=Zápůjčka i vratka\\r1=Pouze zápůjčka\\r2=Pouze vratka\"\n"
            "  VstupOrg SMALLINT NOT NULL DEFAULT 0 \"Vstup Organizace\"" +
                kVstup + "  VstupZakazka SMALLINT NOT NULL DEFAULT 0 \"Vstup Zakázka\"" + kVstup +
                "  VstupStredisko SMALLINT NOT NULL DEFAULT 0 \"Vstup Středisko\"" + kVstup +
                "  VstupPrac SMALLINT NOT NULL DEFAULT 0 \"Vstup Pracoviště\"" + kVstup +
                "  VstupPrikaz SMALLINT NOT NULL DEFAULT 0 \"Vstup Výrobní příkaz\"" + kVstup +
                "  VstupOperace SMALLINT NOT NULL DEFAULT 0 \"Vstup Operace\"" + kVstup +
                "  VstupZam SMALLINT NOT NULL DEFAULT 0 \"Vstup Zaměstnance/kont. osoby\"" + kVstup +
                "  VstupDatumPozadVraceni SMALLINT NOT NULL DEFAULT 0 \"Evidence datumu požadovaného vrácení\"" + kVstup +
                "  VstupSpotreba BIT NOT NULL DEFAULT 0 \"Evidence spotřeby\" group=\"Definice vstupů\"\n"
                "  AutoGenerVydejkyDoSpotreby BIT NOT NULL DEFAULT 0 \"Automatické generování výdejky do spotřeby\"\n"
                "  RadaOZ NVARCHAR(3) NULL \"Řada výdejky oběhu zboží\"\n"
                "  RealizaceOZ BIT NOT NULL DEFAULT 0 \"Automatická realizace výdejky oběhu zboží\"\n"
                "  RealizaceQD BIT NOT NULL DEFAULT 0 \"Automatická realizace dokladu Brenolu\"\n" +
                kAutorDatum + kZmena + "  constraint CHECK CK__KTabQDRady__rada__minDelka len(rada)>0\n");
}

// The configuration ID is not an identity but defaults to 0, and the after-create script inserts
// that row, so the table starts with exactly one row, with ID 0.
TEST(DefiniceVydejny, TabulkaKonfigurace) {
  EXPECT_EQ(Tabulka(*Vydejna().Tabulka(tQDKonfigurace)),
            "KTabQDKonfigurace \"Konfigurace Brenolu\"\n"
            "  ID INT NOT NULL PK DEFAULT 0 \"Systémové číslo\" hidden required\n"
            "  VyberPolBC BIT NOT NULL DEFAULT 0 \"Výběr položky čárovým kódem\"\n"
            "  AutoZahPorPrvPol BIT NOT NULL DEFAULT 0 \"Automatické zahájení pořízení první položky\" hint=\"Pokud doklad "
            "výdejny neobsahuje položku, při kliknutí na položky se automaticky spustí její přidání\"\n" +
                kAutorDatum + kZmena + "  after create: INSERT INTO KTabQDKonfigurace(ID) VALUES (0)\n");
}

// Each document row is tied to its header by a foreign key and an index on IDDoklad and must have
// a non-empty name. Computed columns report the type and stored size of the picture column's
// content.
TEST(DefiniceVydejny, TabulkaDokumentu) {
  EXPECT_EQ(Tabulka(*Vydejna().Tabulka(tQDDokumenty)),
            "KTabQDDokumenty \"Dokumenty\"\n"
            "  ID INT IDENTITY NOT NULL PK \"Systémové číslo\" required\n"
            "  IDDoklad INT NOT NULL FK KTabQDDoklady(ID) \"ID hlavička dokladu výdejny\" hidden\n"
            "  Nazev NVARCHAR(200) NOT NULL CHECK LEN(Nazev)>0 \"Název\" width=30\n"
            "  Popis NVARCHAR(200) NULL \"Popis\" width=30\n"
            "  Dokument IMAGE NULL \"Dokument\" picture\n"
            "  Dokument_BGJ NVARCHAR(6) AS (case when ([Dokument] is null) then NULL else (case when (substring([Dokument],1,2) = 0x424d) then N'Bitmap' else (case when (substring([Dokument],1,3) = 0x474946) then N'GIF' else (case when (substring([Dokument],1,2) = 0xffd8) then N'JPEG' else (case when (substring([Dokument],1,4) = 0x00000100) then N'Icon' else (case when (substring([Dokument],1,8) = 0x89504E470D0A1A0A) then N'PNG' else (case when (substring([Dokument],1,4) = 0x54494646) then N'TIFF' else '' end) end) end) end) end) end) end) \"Dokument - Typ\"\n"
            "  Dokument_DatLen INT AS (isnull(datalength([Dokument]),0)) \"Dokument - velikost v DB\" sum\n" +
                kAutorDatum + kZmena + "  constraint INDEX (IDDoklad)\n");
}

// The header's before-delete script calls a stored procedure and rolls back when the call fails or
// returns non-zero. The movement table's script raises a numbered error.
TEST(DefiniceVydejny, SkriptyPredSmazanimATriggerPohybu) {
  const TplgDefinice& d = Vydejna();
  EXPECT_EQ(d.Tabulka(tQDDoklady)->TriggerBeforeDelete,
            u"DECLARE @Ret_CEA int \rEXEC @Ret_CEA=KEP_QD_Doklady_TriggerBeforeDelete @ID=@ID \rIF @@error<>0 OR @Ret_CEA<>0 \r"
            u"  BEGIN \r    IF @@trancount>0 ROLLBACK TRAN \r    RETURN \r  END ");
  EXPECT_NE(d.Tabulka(tQDPohyby)->TriggerBeforeDelete.find(u"raiserror('5050062',16,1)"), String::npos);
  EXPECT_TRUE(d.Tabulka(tQDPohyby)->DefiniceTriggeru.starts_with(
      u"create trigger ht_KTabQDPohyby ON KTabQDPohyby for insert,update,delete \ras \r"));
  // Only the movement table has a trigger definition of its own; the other four tables have none.
  for (const TplgTabulka t : {tQDDoklady, tQDRady, tQDKonfigurace, tQDDokumenty})
    EXPECT_TRUE(d.Tabulka(t)->DefiniceTriggeru.empty()) << t;
}

// Dumps a browse on one line: number, view, caption, main table, blob table, select list, and
// action and editor classes ("-" when unset). Folder, parent, warehouse column and the three
// action GUIDs are added only when set. Neni_v_DB or a non-empty ORDERBY adds "unexpected", so any
// browse that uses them fails the comparison.
std::string Prehled(const TplgVychoziNastaveniBrowse& b, const TplgDefinice& d) {
  std::ostringstream out;
  out << static_cast<int>(b.SelfIdent) << " " << U8(b.JmenoView) << " \"" << U8(b.Jmeno) << "\" table="
      << U8(d.Tabulka(b.HlavniTabulka)->JmenoSys) << " blob=" << U8(b.BlobTableName) << " select=" << U8(b.SELECT)
      << " actions=" << (b.DMAkceClass ? U8(b.DMAkceClass->Jmeno) : "-")
      << " editor=" << (b.EditorClass ? U8(b.EditorClass->Jmeno) : "-");
  // Folder and parent are printed by name through the definitions; these look-ups assume that both
  // entries exist.
  if (b.Soudek != sdNeniVidet) out << " folder=" << U8(d.Soudek(b.Soudek)->Jmeno);
  if (b.Predek != bZadny) out << " parent=" << U8(d.Prehled(b.Predek)->JmenoView);
  if (!b.AttrFor_sqlSklad.empty()) out << " warehouse=" << U8(b.AttrFor_sqlSklad);
  if (!b.GUID_ActionNew.empty()) out << " new=" << U8(b.GUID_ActionNew);
  if (!b.GUID_ActionEdit.empty()) out << " edit=" << U8(b.GUID_ActionEdit);
  if (!b.GUID_ActionDelete.empty()) out << " delete=" << U8(b.GUID_ActionDelete);
  if (b.Neni_v_DB || !b.ORDERBY.empty()) out << " unexpected";
  return out.str() + "\n";
}

// Walks browses 1 to PosledniPrehled. U8 spells out the breaks in each multi-line SELECT, so every
// browse stays one line of the expected text.
TEST(DefiniceVydejny, PrehledyASoudek) {
  const TplgDefinice& d = Vydejna();
  std::string vse;
  for (int i = 1; i <= d.PosledniPrehled(); ++i) vse += Prehled(*d.Prehled(i), d);
  EXPECT_EQ(vse,
            "1 hvw_QDDoklady \"Doklady Brenolu\" table=KTabQDDoklady blob=KTabQDDoklady select=Realizovano\\r\\nRada\\r\\nCislo actions=TplgAkcePrehledu editor=-\n"
            "2 hvw_QDDokladyVydej \"Zápůjčky nářadí\" table=KTabQDDoklady blob=KTabQDDoklady select=Realizovano\\r\\nRada\\r\\nCislo actions=TdmQDDokladyVydej editor=TfedQDDoklady folder=Brenol warehouse=CisloSkladu new={8A91D7BF-7B12-4CDC-9922-D73F784691F7} edit={FB3B8C8E-1EDB-4B38-B8D4-84B6EC32776A} delete={ED2B2427-8431-4FBD-9ED6-B0038544A50C}\n"
            "3 hvw_QDDokladyPrijem \"Vratky nářadí\" table=KTabQDDoklady blob=KTabQDDoklady select=Realizovano\\r\\nRada\\r\\nCislo actions=TdmQDDokladyPrijem editor=TfedQDDoklady folder=Brenol warehouse=CisloSkladu new={08D0D0BF-ED21-4174-AE65-21BD21140808} edit={BF4F7AF8-1058-4C19-9710-9BD0347873FA} delete={84F9EF84-BF44-413A-AF26-8CEA34EC9F48}\n"
            "4 hvw_QDRady \"Řady Brenolu\" table=KTabQDRady blob=KTabQDRady select=Rada\\r\\nNazev actions=TdmQDRady editor=TfedQDRady parent=hvw_QDDokladyVydej new={50C30A2E-5364-452F-80DF-68E7E40DA3DF} edit={D1167C0F-1513-4E53-B93E-631EC3E994DA} delete={17272126-E419-44F6-B86A-363C973A9E9F}\n"
            "5 hvw_QDPohybyVydej \"Položky zápůjčky\" table=KTabQDPohyby blob=KTabQDPohyby select=Spotreba\\r\\nMnozstvi actions=TdmQDPohyby editor=TfedQDPohyby new={B0C044EB-6B0A-42EA-8433-3C03C7A535DA} edit={E7D46698-D251-48E5-9D25-9CEBD75776B8} delete={CDC86E20-38D7-4FDC-BA92-6AE8D363D06A}\n"
            "6 hvw_QDPohyby \"Pohyby nářadí\" table=KTabQDPohyby blob=KTabQDPohyby select=Spotreba\\r\\nMnozstvi actions=TplgAkcePrehledu editor=- parent=hvw_QDDokladyVydej\n"
            "7 hvw_QDPohybyPrijem \"Položky vratky\" table=KTabQDPohyby blob=KTabQDPohyby select=Spotreba\\r\\nMnozstvi actions=TdmQDPohyby editor=TfedQDPohyby new={6F3B0BB5-17F8-4B64-BE21-FB7CCCBFCC96} edit={083A0739-4288-42EA-A163-79CEA98B46EF} delete={1B4C3DE1-CC3C-49D2-8FDC-F42690289673}\n"
            "8 hvw_QDPohybyVydejRO \"Položky zápůjčky\" table=KTabQDPohyby blob=KTabQDPohyby select=Spotreba\\r\\nMnozstvi actions=TdmQDPohybyVydejRO editor=- parent=hvw_QDDokladyVydej\n"
            "9 hvw_QDPohybyPrijemRO \"Položky vratky\" table=KTabQDPohyby blob=KTabQDPohyby select=Spotreba\\r\\nMnozstvi actions=TplgAkcePrehledu editor=- parent=hvw_QDDokladyPrijem\n"
            "10 hvw_QDKonfigurace \"Konfigurace Brenolu\" table=KTabQDKonfigurace blob=KTabQDKonfigurace select=* actions=TplgAkcePrehledu editor=TfedQDKonfigurace edit={25AE4A11-1245-4D56-AC59-F0ED13F206B2}\n"
            "11 hvw_QDDokumenty \"Dokumenty\" table=KTabQDDokumenty blob=KTabQDDokumenty select=ID\\r\\nNazev actions=TplgAkcePrehledu editor=- delete={01D368CB-A409-4F4A-8D59-ECEF3B07D7D5}\n");
  // A last folder index of 1 means the set defines exactly one folder, sdBrenol.
  EXPECT_EQ(d.PosledniSoudek(), 1);
  EXPECT_EQ(d.Soudek(sdBrenol)->Jmeno, u"Brenol");
}

// Every editor a browse names can be made: a descriptor without a constructor would leave its
// browse's actions running without an editor, silently.
TEST(DefiniceVydejny, KazdyEditorPrehleduSeDaVytvorit) {
  const TplgDefinice& d = Vydejna();
  std::set<std::string> editory;
  for (int i = 1; i <= d.PosledniPrehled(); ++i) {
    // A null EditorClass skips the browse. Every named editor is checked for a Create function and
    // recorded for the final comparison.
    if (const TplgEditorClass editor = d.Prehled(i)->EditorClass) {
      EXPECT_TRUE(editor->Create != nullptr) << U8(editor->Jmeno);
      editory.insert(U8(editor->Jmeno));
    }
  }
  // Browses that share an editor add its name only once, so four names cover all the editing
  // browses.
  EXPECT_EQ(editory, (std::set<std::string>{"TfedQDDoklady", "TfedQDKonfigurace", "TfedQDPohyby", "TfedQDRady"}));
}

// The issue and return browses reuse the header view text with a DruhPohybu filter: 0 for loans, 1
// for returns. The movement browses split on whether IDKolegy is null, and each read-only movement
// browse shares its editable counterpart's text.
TEST(DefiniceVydejny, TextyView) {
  const TplgDefinice& d = Vydejna();
  const String doklady =
      u"select *, \r       ObsahujeVydejDoSpotreby=(convert(bit, (CASE WHEN EXISTS(SELECT * FROM KTabQDPohyby P WHERE "
      u"P.IDDoklad=KTabQDDoklady.ID AND P.spotreba=1) THEN 1 ELSE 0 END))) \r  from KTabQDDoklady";
  EXPECT_EQ(d.Prehled(bQDDoklady)->DefiniceView, doklady);
  EXPECT_EQ(d.Prehled(bQDDokladyVydej)->DefiniceView, doklady + u"\r  where DruhPohybu=0");
  EXPECT_EQ(d.Prehled(bQDDokladyPrijem)->DefiniceView, doklady + u"\r  where DruhPohybu=1");
  EXPECT_EQ(d.Prehled(bQDRady)->DefiniceView, u"select * \r  from KTabQDRady");
  EXPECT_EQ(d.Prehled(bQDPohyby)->DefiniceView, u"select P.* \r  from KTabQDPohyby P");
  for (const TplgBrowse b : {bQDPohybyVydej, bQDPohybyVydejRO})
    EXPECT_EQ(d.Prehled(b)->DefiniceView, u"select P.* \r  from KTabQDPohyby P\r  where P.IDKolegy is null");
  for (const TplgBrowse b : {bQDPohybyPrijem, bQDPohybyPrijemRO})
    EXPECT_EQ(d.Prehled(b)->DefiniceView, u"select P.* \r  from KTabQDPohyby P\r  where P.IDKolegy is not null");
  EXPECT_EQ(d.Prehled(bQDKonfigurace)->DefiniceView, u"SELECT *  FROM KTabQDKonfigurace");
  EXPECT_EQ(d.Prehled(bQDDokumenty)->DefiniceView, u"SELECT * FROM KTabQDDokumenty");
}

// Dumps a link as left view and system name, caption, kind and right table. kTyp turns a kind of
// 0, 1 or 2 into "-", "1:1" or "1:N". The back part is printed only when TypPL is not tvZadny, and
// the GUID closes the line.
std::string Vazba(const TplgVztahDef& v) {
  static const char* const kTyp[] = {"-", "1:1", "1:N"};
  std::string s = U8(v.TabLStr) + "." + U8(v.NazevLPSys) + " \"" + U8(v.NazevLP) + "\" " + kTyp[v.TypLP] + " -> " +
                  U8(v.TabPStr);
  if (v.TypPL != tvZadny) s += " back " + U8(v.NazevPLSys) + " \"" + U8(v.NazevPL) + "\" " + kTyp[v.TypPL];
  return s + " " + U8(v.GUIDVazby);
}

// Links 1 to 13 start from the loan header view: twelve 1:1 look-ups, then the 1:N document list,
// the only one with a back link.
TEST(DefiniceVydejny, VazbyDokladuZapujcek) {
  const TplgDefinice& d = Vydejna();
  std::string vse;
  for (int i = 1; i <= 13; ++i) vse += Vazba(*d.Vazba(i)) + "\n";
  EXPECT_EQ(vse,
            "hvw_QDDokladyVydej.RadaBrenolu \"Řada Brenolu\" 1:1 -> hvw_QDRady {80236A7B-77E6-49FC-9A5D-FE874CF5E84C}\n"
            "hvw_QDDokladyVydej.Sklad \"Sklad\" 1:1 -> TabStrom {26356895-2310-48E7-885C-4C2EE3BA2387}\n"
            "hvw_QDDokladyVydej.Organizace \"Organizace\" 1:1 -> TabCisOrg {E97BB15D-EB1C-4511-81C4-CEDD89B236EA}\n"
            "hvw_QDDokladyVydej.Zakazka \"Zakázka\" 1:1 -> TabZakazka {A9B5C7D1-A122-4563-92A4-D57D37FB8DF2}\n"
            "hvw_QDDokladyVydej.Stredisko \"Středisko\" 1:1 -> TabStrom {BACB26CF-9D53-4A53-9B32-A5C72B8FE350}\n"
            "hvw_QDDokladyVydej.Pracoviste \"Pracoviště\" 1:1 -> TabCPraco {99057EC7-FEC0-4CCC-9F64-582BBCE83D20}\n"
            "hvw_QDDokladyVydej.VyrPrikaz \"Výrobní příkaz\" 1:1 -> TabPrikaz {FBE651AE-A946-497A-AE5B-BBF7CB602B4C}\n"
            "hvw_QDDokladyVydej.VyrOperace \"Výrobní operace\" 1:1 -> TabPrPostup {04029AA6-8058-42BE-9327-ED5CD4FADBF4}\n"
            "hvw_QDDokladyVydej.Zamestnanec \"Zaměstnanec\" 1:1 -> TabCisZam {09F68379-9B9C-4543-BA6E-37F69DCB540F}\n"
            "hvw_QDDokladyVydej.KontOsoba \"Kontaktní osoba\" 1:1 -> TabCisKOs {C1FC4B49-E349-4D1A-ABC6-F66EDF4CBE9C}\n"
            "hvw_QDDokladyVydej.Prevzal \"Převzal\" 1:1 -> TabCisZam {81EDEDCA-D794-474A-A367-20F81DE45DC7}\n"
            "hvw_QDDokladyVydej.DokladObehuZbozi \"Doklad oběhu zboží\" 1:1 -> TabDokladyZbozi {12FD2F8E-719A-4591-9D7A-7D36B2D1EE2D}\n"
            "hvw_QDDokladyVydej.Dokumenty \"Dokumenty\" 1:N -> hvw_QDDokumenty back ZapujckaNaradi \"Zápůjčka nářadí\" 1:1 {8C5A9588-9DFE-4CB1-B6D7-3997459D8CAA}\n");
  // Link 8 reaches the operation by three header columns and takes only the row whose IDOdchylkyDo
  // is null.
  EXPECT_EQ(d.Vazba(8)->Join,
            u"(TabPrPostup.IDPrikaz=hvw_QDDokladyVydej.Operace_IDPrikaz AND TabPrPostup.Doklad=hvw_QDDokladyVydej.Operace_Doklad "
            u"AND TabPrPostup.Alt=hvw_QDDokladyVydej.Operace_Alt AND TabPrPostup.IDOdchylkyDo IS NULL)");
}

// The return header view owns links 14 to 25, twelve instead of thirteen, because it has no
// Prevzal link. That is why link 24 is the goods document and 25 is the document list with its own
// back name.
TEST(DefiniceVydejny, VazbyDokladuVratekNemajiPrevzalAMajiVlastniZpetnouVazbu) {
  const TplgDefinice& d = Vydejna();
  EXPECT_EQ(Vazba(*d.Vazba(14)), "hvw_QDDokladyPrijem.RadaBrenolu \"Řada Brenolu\" 1:1 -> hvw_QDRady {F7A43468-B0A1-4433-9B34-43BBFD512CDE}");
  EXPECT_EQ(d.Vazba(14)->Join, u"(hvw_QDRady.rada=hvw_QDDokladyPrijem.rada)");
  EXPECT_EQ(Vazba(*d.Vazba(24)),
            "hvw_QDDokladyPrijem.DokladObehuZbozi \"Doklad oběhu zboží\" 1:1 -> TabDokladyZbozi {A253ECD4-8095-45E9-A535-17D3A29299CD}");
  EXPECT_EQ(Vazba(*d.Vazba(25)),
            "hvw_QDDokladyPrijem.Dokumenty \"Dokumenty\" 1:N -> hvw_QDDokumenty back VratkaNaradi \"Vratka nářadí\" 1:1 "
            "{4A82995E-C71D-42CF-95E3-AAE899953DDB}");
  EXPECT_EQ(d.Vazba(25)->Join, u"(hvw_QDDokumenty.IDDoklad=hvw_QDDokladyPrijem.ID)");
}

// The line template: system names in order, and the view each copy starts from and joins.
TEST(DefiniceVydejny, VazbyPolozekSleduji14RadkuSablonyVPoradiPohledu) {
  // The fourteen names form the template of the line links, and each of the five line browses gets
  // one copy, in the order of kopie.
  const TplgDefinice& d = Vydejna();
  const char16_t* const nazvy[] = {u"Doklad",     u"StavSkladu", u"KartaZbozi", u"Sklad",       u"PolozkaObehuZbozi",
                                   u"Organizace", u"Zakazka",    u"Stredisko",  u"Procoviste",  u"VyrPrikaz",
                                   u"VyrOperace", u"Zamestnanec", u"KontOsoba", u"StavVyrobnihoCisla"};
  struct Kopie {
    const char16_t* view;
    const char16_t* doklady;
  };
  const Kopie kopie[] = {{u"hvw_QDPohybyVydej", u"hvw_QDDokladyVydej"},
                         {u"hvw_QDPohybyPrijem", u"hvw_QDDokladyPrijem"},
                         {u"hvw_QDPohybyVydejRO", u"hvw_QDDokladyVydej"},
                         {u"hvw_QDPohybyPrijemRO", u"hvw_QDDokladyPrijem"},
                         {u"hvw_QDPohyby", u"hvw_QDDoklady"}};
  // Line links start at 26 because links 1 to 25 belong to the two document-header views.
  int i = 26;
  for (const Kopie& k : kopie) {
    for (const char16_t* nazev : nazvy) {
      // Every link of a copy must start from that copy's view and mention it in its join.
      const TplgVztahDef& v = *d.Vazba(i++);
      EXPECT_EQ(v.TabLStr, k.view);
      EXPECT_EQ(v.NazevLPSys, nazev);
      EXPECT_NE(v.Join.find(String(k.view) + u"."), String::npos) << U8(v.Join);
    }
    // After the inner loop i is 14 past the copy's start, so i - 14 is its first link, the one to
    // the header. For the first copy that is link 26; it joins on IDDoklad and offers the
    // "Polozky" 1:N back link.
    const TplgVztahDef& doklad = *d.Vazba(i - 14);
    EXPECT_EQ(doklad.TabPStr, k.doklady);
    EXPECT_EQ(doklad.Join, u"(" + String(k.doklady) + u".ID=" + k.view + u".IDDoklad)");
    EXPECT_EQ(doklad.NazevPLSys, u"Polozky");
    EXPECT_EQ(doklad.NazevPL, u"Položky");
    EXPECT_EQ(doklad.TypPL, tv1N);
  }
  // 26 plus 5 copies of 14 links gives 96, so link 95 is the last and index 96 is past the end.
  EXPECT_EQ(i, 96);
  EXPECT_EQ(d.Vazba(96), nullptr);
  // GUIDs are checked at four fixed places: the first line link, both sides of the boundary
  // between the second and third copy (53 and 54), and the last link.
  EXPECT_EQ(d.Vazba(26)->GUIDVazby, u"{CFC8A1B6-CB9D-4FD3-9BC7-216BA0450094}");
  EXPECT_EQ(d.Vazba(53)->GUIDVazby, u"{B2C46300-A4EF-4BCF-B1AE-1715B7611288}");
  EXPECT_EQ(d.Vazba(54)->GUIDVazby, u"{433A8E7A-CA00-447E-8035-110ADC06991D}");
  EXPECT_EQ(d.Vazba(95)->GUIDVazby, u"{68342345-8EB5-4A83-8458-EB2F1A6E1819}");
  EXPECT_EQ(d.Vazba(95)->Join, u"(TabVyrCS.ID=hvw_QDPohyby.IDVyrCis)");
  // Link 92 is the eleventh template line, VyrOperace, of the last copy. The movement row has no
  // operation columns, so the join finds the operation through the header row with a subquery.
  EXPECT_EQ(d.Vazba(92)->Join,
            u"(TabPrPostup.ID=(select PrP.ID from KTabQDDoklady D inner join TabPrPostup PrP ON (PrP.IDPrikaz=D.Operace_IDPrikaz "
            u"AND PrP.Doklad=D.Operace_Doklad AND PrP.Alt=D.Operace_Alt AND PrP.IDOdchylkyDo IS NULL) where "
            u"D.ID=hvw_QDPohyby.IDDoklad))");
  // Every link has an empty legislation set, so each one applies under any legislation.
  for (int j = 1; j <= 95; ++j) EXPECT_TRUE(d.Vazba(j)->Legislativa.Prazdna()) << j;
}

TEST(DefiniceVydejny, AkceNaPrehledechHostitele) {
  const TplgDefinice& d = Vydejna();
  std::string vse;
  // Host actions are read from index 1 up to the first missing one. Each line is the host browse
  // number and action class, plus " editor" or " guids" only when set.
  for (int i = 1; d.ExtAkce(i) != nullptr; ++i) {
    const TplgExtAkceDef& a = *d.ExtAkce(i);
    vse += std::to_string(a.BrowseID) + " " + U8(a.DMAkceClass->Jmeno) + (a.EditorClass ? " editor" : "") +
           (a.GUID_ActionNew.empty() && a.GUID_ActionEdit.empty() ? "" : " guids") + "\n";
  }
  // The expected text has neither suffix, so none of the eight host actions has its own editor or
  // GUIDs; the order is the definition order.
  EXPECT_EQ(vse, "86 TdmCisZam\n1 TdmCisOrg\n11022 TdmCPraco\n11051 TdmVyrOper\n8 TdmStavSkladu\n59 TdmZakazka\n4 TdmStrom\n11011 TdmPrikaz\n");
}

TEST(DefiniceVydejny, AtributyHostitele) {
  const TplgDefinice& d = Vydejna();
  std::string vse;
  // Same walk over host attributes: table.name, type, caption, tab and flags on one line, then the
  // expression indented on the next.
  for (int i = 1; d.ExtAtribut(i) != nullptr; ++i) {
    const TplgExterniAtribut& a = *d.ExtAtribut(i);
    vse += U8(a.JmenoTabulky) + "." + U8(a.JmenoSys) + " " + ToUtf8(GplgDefTypu[a.Typ].T) + " \"" + U8(a.JmenoVerejne) +
           "\" tab=\"" + U8(a.ExtEd_Zalozka) + "\"" + (a.Verejny ? " public" : "") +
           (a.Editovatelny == vFalse ? " read-only" : "") + (a.Tisknout ? " print" : "") +
           (a.TypExtAtr == eaUserDef ? " userdef" : "") + "\n    " + U8(a.ExtEd_Atr) + "\n";
  }
  // The free quantity is the host's quantity minus the open loans and minus consumption lines that
  // still lack IDPZ.
  EXPECT_EQ(vse,
            "TabStavSkladu._MnozstviZapujcene NUMERIC \"Množství zapůjčené\" tab=\"Brenol\" public read-only print userdef\n"
            "    isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDStavSkladu=TabStavSkladu.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)\n"
            "TabStavSkladu._MnozstviVolne NUMERIC \"Množství volné k zapůjčení\" tab=\"Brenol\" public read-only print userdef\n"
            "    (isnull(TabStavSkladu.MnozDispoBezVyd,0.0)-isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDStavSkladu=TabStavSkladu.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)-isnull((select sum (P.mnozstvi) from KTabQDPohyby P where P.IDStavSkladu=TabStavSkladu.ID and P.IDPZ IS NULL and P.spotreba=1),0.0))\n"
            "TabVyrCS._MnozstviZapujcene NUMERIC \"Množství zapůjčené\" tab=\"Brenol\" public read-only print userdef\n"
            "    isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDVyrCis=TabVyrCS.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)\n"
            "TabVyrCS._MnozstviVolne NUMERIC \"Množství volné k zapůjčení\" tab=\"Brenol\" public read-only print userdef\n"
            "    (isnull(TabVyrCS.MnozDispoBezVyd,0.0)-isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDVyrCis=TabVyrCS.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)-isnull((select sum (P.mnozstvi) from KTabQDPohyby P where P.IDVyrCis=TabVyrCS.ID and P.IDPZ IS NULL and P.spotreba=1),0.0))\n"
            "hvw_QDPohybyVydej._OxIQ_RC_PoTerminu INT \"Barva - Po termínu\" tab=\"\" public read-only print userdef\n"
            "    (CASE WHEN hvw_QDPohybyVydej.Nevraceno=1 AND hvw_QDPohybyVydej.DatumPozadVraceni + 1 < GETDATE() THEN 1 END)\n"
            "hvw_QDPohybyVydejRO._OxIQ_RC_PoTerminu INT \"Barva - Po termínu\" tab=\"\" public read-only print userdef\n"
            "    (CASE WHEN hvw_QDPohybyVydejRO.Nevraceno=1 AND hvw_QDPohybyVydejRO.DatumPozadVraceni + 1 < GETDATE() THEN 1 END)\n");
}

// Slot 0 of each list holds a placeholder, so a null at index 1 means the set defines no host
// trigger, function or change script. Procedura(4) being null shows that the procedure list ends
// before index 4.
TEST(DefiniceVydejny, BezTriggeruHostiteleFunkciAZmenovychSkriptu) {
  const TplgDefinice& d = Vydejna();
  EXPECT_NE(d.ExtTrigger(0), nullptr);
  EXPECT_EQ(d.ExtTrigger(1), nullptr);
  EXPECT_NE(d.Funkce(0), nullptr);
  EXPECT_EQ(d.Funkce(1), nullptr);
  EXPECT_NE(d.ZmenovySkript(0), nullptr);
  EXPECT_EQ(d.ZmenovySkript(1), nullptr);
  EXPECT_EQ(d.Procedura(4), nullptr);
}

}  // namespace
