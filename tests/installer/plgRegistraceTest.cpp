// Registration in the host's system tables: what each batch writes, in which order the sections
// come, and that every batch is T-SQL the server accepts. The host's tables cannot be queried
// here, so idempotence is shown by the form of the batches (update the existing row, else insert)
// and by two runs producing the same batches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "framework/plgAkce.h"
#include "host/ScriptedSession.h"
#include "installer/ZaznamAlterace.h"
#include "installer/plgRegistrace.h"
#include "ostrel/Ostrel.h"
#include "support/TsqlAssert.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Converts to UTF-8 so gmock's HasSubstr can match batch text and failures print it readably.
std::string U8(StringView text) { return ToUtf8(text); }

// GUIDs given to browse 1 as its new and edit actions; the browse batch is expected to carry
// kGUIDNovy's text, cast to BINARY(16), in its @GUID line.
constexpr const char16_t* kGUIDNovy = u"{8A91D7BF-7B12-4CDC-9922-D73F784691F7}";
constexpr const char16_t* kGUIDOprava = u"{2C4A1E32-5D3B-4E0F-9A7C-1B2D3E4F5A6B}";
// GUIDs of the two actions AkceTestu adds. Both appear verbatim in the host-browse action batch,
// and registering AkceTestu twice in one run repeats them, which the duplicate-GUID tests rely on.
constexpr const char16_t* kGUIDPrvni = u"{6E2B0C1A-3F4D-4A5B-8C9D-0E1F2A3B4C5D}";
constexpr const char16_t* kGUIDDruha = u"{7F3C1D2B-4A5E-4B6C-9D0E-1F2A3B4C5D6E}";
// GUID under which the link is looked up and inserted; the batch casts it through uniqueidentifier
// to BINARY(16).
constexpr const char16_t* kGUIDVazby = u"{80236A7B-77E6-49FC-9A5D-FE874CF5E84C}";
// Message 11 "Nový" is registered in the host under this GUID.
constexpr const char16_t* kGUIDHlasky11 = u"B24F7317-2850-4E23-84C2-23759E2104BD";

// A class with actions of every kind: texts and message numbers, a separator, a help text, a hot
// key, and parameters written on insert only or on every registration.
class AkceTestu : public TplgAkcePrehledu {
 public:
  // Adds one action by texts and one by message numbers, so a single class exercises both paths of
  // the action batch.
  AkceTestu(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
      : TplgAkcePrehledu(ostrel, browse, editor) {
    // Hot key 0x2000 | 0x7A = 8192 + 122 = 8314, which the batch writes as
    // HotKey=ISNULL(8314,HotKey). kzpInsertUpdate makes the parameters appear in both the UPDATE
    // and the INSERT, and the apostrophes in the caption and parameters are doubled there.
    PridejAkci(u"Prvni", u"Pohyby O'Neil", true, u"p='1'", kzpInsertUpdate, 0x2000 | 0x7A, u"Brenol", kGUIDPrvni, {});
    // Texts given as message numbers come out as message GUIDs in the batch, and the caption gets
    // a leading '-' for the separator. With a hot key of 0 the batch writes ISNULL(NULL,HotKey),
    // which leaves any existing key in place. kzpInsert keeps the parameters out of the UPDATE.
    // The batch writes VerejnaAkce=0 here and 1 for the first action.
    PridejAkciTxt(u"Druha", 11, false, 12, true, u"x", kzpInsert, 0, 13, kGUIDDruha, {});
  }
  // Builds the same two actions for an external action definition, with no plug-in browse (bZadny)
  // and the definition's editor class.
  AkceTestu(const Ostrel& ostrel, const TplgExtAkceDef& definice)
      : AkceTestu(ostrel, bZadny, definice.EditorClass) {}
};

// Class of browse 1. Its two standard actions are registered inside the browse batch under
// GUID_ActionNew and GUID_ActionEdit, at PoradiVPodmenu 1 and 2. Both descriptors are
// namespace-scope constants, so the pointers stored in Sada stay valid for the whole test binary.
const TplgTridaAkci kTridaStandardni = plgTridaAkci<TplgAkcePrehledu>(u"TplgAkcePrehledu");
const TplgTridaAkci kTridaTestu = plgTridaAkci<AkceTestu>(u"AkceTestu");

// A small set: one table, four browses (one under a parent, one outside every folder, one of
// another legislation), a folder, a command on a host browse, four host attributes, a link.
struct Sada {
  // Index 0 is an empty placeholder so each table sits at its SelfIdent. The attributes cover the
  // column cases the DefAttrs test checks: Cislo is not public but is sorted by, Realizovano has a
  // multi-line conversion, and Sklad is named by the browse's AttrFor_sqlSklad.
  std::vector<TplgTabulkaDef> tabulky{
      {},
      {.SelfIdent = TplgTabulka{1},
       .JmenoSys = u"KTabA",
       .Atributy = {
           {.JmenoSys = u"ID", .Typ = taIdentity},
           {.JmenoSys = u"Rada", .JmenoVerejne = u"Řada", .Typ = taNVarChar, .Delka = 10, .SirkaSloupce = 10},
           {.JmenoSys = u"Cislo", .JmenoVerejne = u"Nový", .JmenoVerejneTxt = 11, .Typ = taInt, .Verejny = vFalse},
           {.JmenoSys = u"Realizovano",
            .Typ = taBoolean,
            .Vyzadovany = vTrue,
            .Konverze = u"0=Ne\r\n1=O'Neil",
            .MaskaDisplay = u"#",
            .Sumovat = true,
            .Hint = u"Tip",
            .DalsiVlastnosti = {daObrazek, daStav}},
           {.JmenoSys = u"Sklad", .Typ = taNVarChar, .Delka = 30, .Verejny = vTrue, .OstrelAttr = u"TabStrom.Cislo"},
       }},
  };
  // Index 0 is again a placeholder. Browse 2 has browse 1 as its parent, so it takes its parent's
  // folder. Browse 3 is not a database view and has no folder. Browse 4 belongs to legislation 99
  // and gets no batch: it is absent from the section list expected below.
  std::vector<TplgVychoziNastaveniBrowse> prehledy{
      {},
      {.SelfIdent = TplgBrowse{1},
       .Jmeno = u"Přehled O'Neil",
       .HlavniTabulka = TplgTabulka{1},
       .JmenoView = u"hvw_A",
       .DefiniceView = u"SELECT * FROM KTabA WHERE Rada<>''",
       .BlobTableName = u"KTabA",
       .SELECT = u"Rada\r\nRealizovano",
       .ORDERBY = u"Rada ASC\r\ncislo desc",
       .DMAkceClass = &kTridaStandardni,
       .Soudek = TplgSoudek{1},
       .Pomocnicek = u"Nápověda",
       .AttrFor_sqlSklad = u"Sklad",
       .GUID_ActionNew = kGUIDNovy,
       .GUID_ActionEdit = kGUIDOprava},
      {.SelfIdent = TplgBrowse{2},
       .Jmeno = u"Podřízený",
       .HlavniTabulka = TplgTabulka{1},
       .JmenoView = u"hvw_B",
       .DefiniceView = u"SELECT * FROM KTabA",
       .Predek = TplgBrowse{1}},
      {.SelfIdent = TplgBrowse{3},
       .Jmeno = u"Neviditelný",
       .JmenoView = u"hvw_C",
       .DefiniceView = u"SELECT 1 AS ID",
       .Neni_v_DB = true},
      {.SelfIdent = TplgBrowse{4},
       .Jmeno = u"Jiná legislativa",
       .JmenoView = u"hvw_D",
       .DefiniceView = u"SELECT 1 AS ID",
       .Soudek = TplgSoudek{1},
       .Legislativa = {99}},
  };
  // One folder, which browses 1 and 4 name. FoldersKeepTheirBlock adds a second one before the
  // definition is built.
  std::vector<TplgSoudekDef> soudky{{}, {.SelfIdent = TplgSoudek{1}, .Jmeno = u"Složka"}};
  // Entry 1 puts AkceTestu on host browse 86 and gets the batch "Akce pro přehled č.86". Entry 2,
  // of legislation 99, gets no batch.
  std::vector<TplgExtAkceDef> extAkce{{}, {.BrowseID = 86, .DMAkceClass = &kTridaTestu}, {.BrowseID = 1,
                                                                                            .DMAkceClass = &kTridaTestu,
                                                                                            .Legislativa = {99}}};
  // Four attribute kinds. Only _Naradi names a plug-in browse (hvw_A), so only it waits for that
  // browse's number. _Pocet is computed (@Externi = 0). _Poznamka is a memo. _Jinde, of
  // legislation 99, is left out, so the host-attribute step yields a header plus three batches.
  std::vector<TplgExterniAtribut> extAtributy{
      {},
      {.JmenoTabulky = u"TabCisZam",
       .JmenoSys = u"_Naradi",
       .JmenoVerejne = u"Nářadí",
       .Typ = taNumeric_9_2,
       .Verejny = true,
       .TypExtAtr = eaBrowse,
       .ExtEd_BrowseDPSN = u"hvw_A",
       .ExtEd_Poradi = 3},
      {.JmenoTabulky = u"TabCisZam",
       .JmenoSys = u"_Pocet",
       .JmenoVerejne = u"Počet",
       .Typ = taInt,
       .Verejny = true,
       .Editovatelny = vFalse,
       .TypExtAtr = eaUserDef,
       .ExtEd_Atr = u"(SELECT COUNT(*) FROM KTabA WHERE Rada='A')"},
      {.JmenoTabulky = u"TabCisOrg",
       .JmenoSys = u"_Poznamka",
       .JmenoVerejne = u"Poznámka",
       .Typ = taNVarChar,
       .Delka = 50,
       .Editovatelny = vTrue,
       .Tisknout = true,
       .Konverze = u"A=Ano",
       .Poznamka = u"Pozn.",
       .Bublina = u"Bublina O'Neil",
       .TypExtAtr = eaMemo,
       .ExtEd_Podminka = u"Rada='A'"},
      {.JmenoTabulky = u"TabCisOrg", .JmenoSys = u"_Jinde", .Typ = taInt, .TypExtAtr = eaNormal, .Legislativa = {99}},
  };
  // The batch writes TypLP tv1N as 2 and TypPL tv11 as 1, and doubles the apostrophes of the join
  // condition inside its N'' literal.
  std::vector<TplgVztahDef> vazby{{},
                                  {.GUIDVazby = kGUIDVazby,
                                   .TabLStr = u"hvw_A",
                                   .NazevLP = u"Vazba O'Neil",
                                   .NazevLPSys = u"VazbaLP",
                                   .TypLP = tv1N,
                                   .TabPStr = u"TabCisZam",
                                   .NazevPL = u"Zpět",
                                   .NazevPLSys = u"VazbaPL",
                                   .TypPL = tv11,
                                   .Join = u"(TabCisZam.ID=hvw_A.IDZam AND hvw_A.Rada<>'')"}};

  // Builds the definitions on the first call only and returns the same object afterwards. Tests
  // that alter the vectors (extAtributy, soudky, extAkce) do so before this first call.
  TplgDefinice& Definice() {
    if (!definice_) {
      // An empty JmenoSys marks the placeholder, which becomes nullptr so positions still match
      // SelfIdent. ukazatele_ is filled only here, once.
      for (const auto& t : tabulky) ukazatele_.push_back(t.JmenoSys.empty() ? nullptr : &t);
      definice_ = std::make_unique<TplgDefinice>(TplgSadaDefinic{.Tabulky = ukazatele_,
                                                                 .Prehledy = prehledy,
                                                                 .Soudky = soudky,
                                                                 .ExtAkce = extAkce,
                                                                 .ExtAtributy = extAtributy,
                                                                 .Vazby = vazby});
    }
    return *definice_;
  }

 private:
  // Table pointers handed to TplgSadaDefinic; they point into tabulky of the same Sada.
  std::vector<const TplgTabulkaDef*> ukazatele_;
  // Null until Definice() is first called.
  std::unique_ptr<TplgDefinice> definice_;
};

// Fixture running the registration steps against a scripted host session, with the change window
// recorded instead of shown.
class Registrace : public ::testing::Test {
 protected:
  // Every test using the window is checked here as well: the scripted host must report no
  // violations, and each batch passed to the window must parse as T-SQL.
  void TearDown() override {
    EXPECT_TRUE(host.Violations().empty());
    for (const auto& volani : okno.volani) ExpectAllValidTsql(volani.skript);
  }

  // The batch whose description (without its marker) is `popis`.
  static const String& Davka(const TplgRegistrace& r, StringView popisSeZnackou) {
    // Popisy and Davky are parallel vectors, so the position of the description is the position of
    // the batch. The description is compared whole, marker included, e.g. "Přehled O'Neil$VIEW$".
    const auto it = std::find(r.Popisy.begin(), r.Popisy.end(), popisSeZnackou);
    if (it == r.Popisy.end()) {
      // A static empty string lets the function return a reference after reporting the failure.
      // The caller's own expectations then fail on empty text instead of reading past the end.
      static const String zadna;
      ADD_FAILURE() << "no batch described " << U8(popisSeZnackou);
      return zadna;
    }
    return r.Davky[static_cast<size_t>(it - r.Popisy.begin())];
  }

  // Records every batch the session executes and any statement it did not expect. It is declared
  // first because session and okno are built from it in declaration order.
  ScriptedSession host;
  Ostrel session{&host};
  // Records each window call (title, object descriptions, scripts). Setting odmitnout makes the
  // window refuse.
  ZaznamAlterace okno{session};
  Sada sada;
};

// The column definitions a browse batch stores: DefAttrs read back from its literal, as fields.
std::vector<std::vector<String>> SloupceZDavky(const String& davka) {
  // Returns no columns when the batch stores DefAttrs=NULL (a browse without a main table).
  const size_t zacatek = davka.find(u"DefAttrs=N'");
  if (zacatek == String::npos) return {};
  // Offset 11 is the length of "DefAttrs=N'", so the substring is the literal's contents. Doubled
  // apostrophes are then undone, turning "O''Neil" back into "O'Neil".
  const size_t konec = davka.find(u"',\rDatZmeny=", zacatek);
  const String literal = StringReplace(davka.substr(zacatek + 11, konec - zacatek - 11), u"''", u"'",
                                       ReplaceFlags::All);
  // Starts with one column of one empty field, so the first character has a field to go to. '\r'
  // opens a new column and U+0001 a new field. Example: "ID", U+0001, "0", '\r', "Rada" gives
  // {{"ID","0"},{"Rada"}}.
  std::vector<std::vector<String>> sloupce(1, std::vector<String>(1));
  for (const char16_t c : literal) {
    if (c == u'\r') {
      sloupce.emplace_back(1);
    } else if (c == u'\u0001') {
      sloupce.back().emplace_back();
    } else {
      sloupce.back().back() += c;
    }
  }
  return sloupce;
}

// ---- Host attributes -----------------------------------------------------------------------------

TEST_F(Registrace, HostAttributesAreRegisteredAndThoseNamingAPluginBrowseWaitForItsNumber) {
  // Filled by the step with the attributes whose browse number is known only after the browses are
  // registered.
  std::vector<TplgDPSNExtAttr> cekajici;
  ASSERT_TRUE(RegistrujExterniAtributy(session, cekajici, okno, sada.Definice()));

  // All attribute batches go to the window in one call.
  ASSERT_EQ(okno.volani.size(), 1u);
  const auto& volani = okno.volani[0];
  EXPECT_EQ(volani.titulek, u"Vytvoření a změna základních přehledů, akcí a vazeb.");
  // A header entry, then one per attribute of the legislation in use; _Jinde is absent.
  EXPECT_THAT(volani.objekty, ElementsAre(u"*** Externí atributy ***$INFO$", u"Ext.atribut TabCisZam._Naradi$EXATR$",
                                          u"Ext.atribut TabCisZam._Pocet$EXATR$",
                                          u"Ext.atribut TabCisOrg._Poznamka$EXATR$"));
  // Only the eaBrowse attribute waits: its ExtEd_BrowseID is written as NULL now and filled by a
  // later batch.
  ASSERT_EQ(cekajici.size(), 1u);
  EXPECT_EQ(cekajici[0].Tabulka, u"TabCisZam");
  EXPECT_EQ(cekajici[0].Atribut, u"_Naradi");
  EXPECT_EQ(cekajici[0].DPSN, u"hvw_A");

  // Section headers carry only a comment, so the script and description lists keep the same
  // length.
  EXPECT_EQ(volani.skript[0], u"/* Externí atributy */");
  // @Externi = 1, so hp_ExterniTabulka creates the column, with the type written as NUMERIC(19,6).
  // The row is updated when it exists and inserted otherwise, so a rerun does not duplicate it.
  // Any error jumps to ROLLBACK, and RETURN skips that label after COMMIT.
  EXPECT_EQ(volani.skript[1],
            u"/* Ext.atribut TabCisZam._Naradi */\r"
            u"BEGIN TRANSACTION\r"
            u"DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\r"
            u"SET @Externi = 1\r"
            u"SET @DatPorizeni = GETDATE()\r"
            u"SET @Autor = N'PlugKorvex2Brenol'+N' ('+SUSER_SNAME()+N')'\r"
            u"IF @Externi = 1\r"
            u"BEGIN\r"
            u"EXEC dbo.hp_ExterniTabulka N'TabCisZam',N'_Naradi',N'NUMERIC(19,6)'\r"
            u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
            u"END\r"
            u"IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabCisZam' AND NazevAtrSys=N'_Naradi')\r"
            u"UPDATE TabUzivAtr SET\r"
            u"NazevAtrVer=N'Nářadí',\r"
            u"NazevAtrVerZkr=N'',\r"
            u"TypAtr=N'NUMERIC',\r"
            u"MaskaAtr=N'',\r"
            u"VerejnyAtr=N'A',\r"
            u"SirkaSloupceAtr=0,\r"
            u"SumovatAtr=N'N',\r"
            u"PoznamkaAtr=NULL,\r"
            u"DefiniceAtr=NULL,\r"
            u"ExtEd_BrowseID=NULL,\r"
            u"ExtEd_Atr='',\r"
            u"ExtEd_PrimaEditace=0,\r"
            u"ExtEd_Zalozka=N'',\r"
            u"ExtEd_Poradi=3,\r"
            u"Skupina=N'Brenol',\r"
            u"ExtEd_Podminka=NULL,\r"
            u"ProcPruhAtr=0,\r"
            u"BarvaAtr=0,\r"
            u"KonverzeAtr=N'',\r"
            u"TiskAtr=N'N',\r"
            u"BublinaAtr=NULL,\r"
            u"StavAtr=0,\r"
            u"Kopirovat=0\r"
            u"WHERE NazevTabulkySys=N'TabCisZam' AND NazevAtrSys=N'_Naradi'\r"
            u"ELSE\r"
            u"INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,\r"
            u"TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,\r"
            u"DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,\r"
            u"ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,\r"
            u"BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat)\r"
            u"VALUES(@Externi,N'TabCisZam',N'_Naradi',N'Nářadí',N'',N'NUMERIC',N'',N'A',0,N'N',NULL,NULL,NULL,'',0,"
            u"N'',3,N'Brenol',NULL,0,0,N'',N'N',NULL,0,0)\r"
            u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
            u"COMMIT\r"
            u"RETURN\r"
            u"CHYBAROLLBACK:\r"
            u"ROLLBACK");
}

TEST_F(Registrace, HostAttributeKindsDecideTheStoredColumns) {
  std::vector<TplgDPSNExtAttr> cekajici;
  // Builds the same batches as RegistrujExterniAtributy, without the window, so single batches can
  // be read.
  const TplgRegistrace r = SkriptyExternichAtributu(cekajici, sada.Definice());
  // A computed attribute: no column in the external table, its expression as the definition.
  const String& pocitany = Davka(r, u"Ext.atribut TabCisZam._Pocet$EXATR$");
  // @Externi = 0 makes the IF skip hp_ExterniTabulka, so a computed attribute gets no column.
  EXPECT_THAT(U8(pocitany), HasSubstr("SET @Externi = 0\r"));
  // The expression's apostrophes are doubled inside DefiniceAtr.
  EXPECT_THAT(U8(pocitany), HasSubstr("DefiniceAtr=N'(SELECT COUNT(*) FROM KTabA WHERE Rada=''A'')',\r"
                                      "ExtEd_BrowseID=NULL,\rExtEd_Atr='',\rExtEd_PrimaEditace=0,\r"));
  EXPECT_THAT(U8(pocitany), HasSubstr("VerejnyAtr=N'V',\r"));  // visible, not editable
  EXPECT_THAT(U8(pocitany), HasSubstr("ExtEd_Poradi=1,\r"));   // below 1 becomes 1
  // A memo: its editor code, the length in the created type, texts with apostrophes.
  const String& memo = Davka(r, u"Ext.atribut TabCisOrg._Poznamka$EXATR$");
  // The memo's Delka of 50 becomes NVARCHAR(50) in the created column, while TypAtr keeps only the
  // base type name.
  EXPECT_THAT(U8(memo), HasSubstr("EXEC dbo.hp_ExterniTabulka N'TabCisOrg',N'_Poznamka',N'NVARCHAR(50)'\r"));
  EXPECT_THAT(U8(memo), HasSubstr("TypAtr=N'NVARCHAR',\r"));
  EXPECT_THAT(U8(memo), HasSubstr("VerejnyAtr=N'E',\r"));  // editable, not visible
  EXPECT_THAT(U8(memo), HasSubstr("PoznamkaAtr=N'Pozn.',\r"));
  // A memo stores -1 as its editor browse, where the eaBrowse attribute has NULL before its number
  // is resolved.
  EXPECT_THAT(U8(memo), HasSubstr("ExtEd_BrowseID=-1,\r"));
  EXPECT_THAT(U8(memo), HasSubstr("ExtEd_Podminka=N'Rada=''A''',\r"));
  // Tisknout true gives TiskAtr N'A'; the bubble text has its apostrophe doubled.
  EXPECT_THAT(U8(memo), HasSubstr("KonverzeAtr=N'A=Ano',\rTiskAtr=N'A',\rBublinaAtr=N'Bublina O''Neil',\r"));
  // Another legislation's attribute is not registered.
  EXPECT_EQ(r.Davky.size(), 4u);
}

TEST_F(Registrace, NoHostAttributesNoWindow) {
  // Keeps only the placeholder, leaving no attributes. The step then succeeds without calling the
  // window.
  sada.extAtributy.resize(1);
  std::vector<TplgDPSNExtAttr> cekajici;
  EXPECT_TRUE(RegistrujExterniAtributy(session, cekajici, okno, sada.Definice()));
  EXPECT_TRUE(okno.volani.empty());
}

TEST_F(Registrace, ARefusedWindowFailsTheStep) {
  // A refused window makes each step return false.
  okno.odmitnout = true;
  std::vector<TplgDPSNExtAttr> cekajici;
  EXPECT_FALSE(RegistrujExterniAtributy(session, cekajici, okno, sada.Definice()));
  // The browse step fails on refusal as well, even with no pending attributes.
  EXPECT_FALSE(RegistrujPrehledy(session, cekajici, okno, sada.Definice()));
}

// ---- Browses ---------------------------------------------------------------------------------------

TEST_F(Registrace, SectionsComeInTheirOrder) {
  // The attribute step must run first: it fills cekajici, which the browse step turns into its
  // pending-number section.
  std::vector<TplgDPSNExtAttr> cekajici;
  ASSERT_TRUE(RegistrujExterniAtributy(session, cekajici, okno, sada.Definice()));
  ASSERT_TRUE(RegistrujPrehledy(session, cekajici, okno, sada.Definice()));
  ASSERT_EQ(okno.volani.size(), 2u);
  const auto& volani = okno.volani[1];
  EXPECT_EQ(volani.titulek, u"Vytvoření a změna základních přehledů, akcí a vazeb.");
  // Each description matches one script entry, headers included.
  ASSERT_EQ(volani.objekty.size(), volani.skript.size());
  // Sections in order: browses, pending browse numbers, host-browse actions, links, folder order,
  // messages, tool group. Browse 4 and the action of legislation 99 are missing.
  EXPECT_THAT(volani.objekty,
              ElementsAre(u"*** Definované přehledy a jejich akce ***$INFO$", u"Přehled O'Neil$VIEW$",
                          u"Podřízený$VIEW$", u"Neviditelný$VIEW$",
                          u"*** Doplnění přehledů pro uživ. atributy ***$INFO$", u"hvw_A - _Naradi$VIEW$",
                          u"*** Externí akce ***$INFO$", u"Akce pro přehled č.86$AKCE$",
                          u"*** Definované vazby ***$INFO$", u"hvw_A x TabCisZam$VZTAH$",
                          u"*** Uživatelské soudečky ***$INFO$", u"Pořadí soudečků$SOUDEK$",
                          u"*** Externí hlášky ***$INFO$", u"Doplnění externích hlášek$HLASKY$",
                          u"*** Skupina nástrojů přizpůsobení ***$INFO$", u"Doplnění skupiny$HLASKY$"));
  // Every object batch carries its description as a comment, so a server trace names it.
  EXPECT_TRUE(volani.skript[1].starts_with(u"/* Přehled O'Neil */\rDECLARE @NazevSys NVARCHAR(36)"));
  // A header is only a comment.
  EXPECT_EQ(volani.skript[14], u"/* Skupina nástrojů přizpůsobení */");
  // Inserts the group only when it is missing, so reruns add no second row.
  EXPECT_EQ(volani.skript[15],
            u"/* Doplnění skupiny */\r"
            u"IF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = N'Brenol')\r"
            u"INSERT TabSkupinaExt(Skupina)VALUES(N'Brenol')");
}

TEST_F(Registrace, ABrowseBatchKeepsItsNumberRecreatesItsViewAndRegistersItsActions) {
  // An empty pending list leaves out the pending-number section.
  const TplgRegistrace r = SkriptyRegistrace(session, {}, sada.Definice());
  const String& davka = Davka(r, u"Přehled O'Neil$VIEW$");
  // The existing view is dropped through dynamic SQL before the row is touched. A number is taken
  // from hp_NajdiPrvniVolny in 1..9999999 only when no row has this NazevSys; a result outside
  // that range raises an error and rolls back. The browse name's apostrophe is doubled in Nazev,
  // and the view definition's '' becomes '''' inside the N'' literal.
  EXPECT_TRUE(davka.starts_with(
      u"/* Přehled O'Neil */\r"
      u"DECLARE @NazevSys NVARCHAR(36), @Skupina NVARCHAR(30),\r"
      u"@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), @Poradi INT,\r"
      u"@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,\r"
      u"@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)\r"
      u"SET @NazevSys = N'hvw_A'\r"
      u"SET @Skupina = N'Brenol'\r"
      u"SET @BlobTab = N'KTabA'\r"
      u"SET @JeToDBView = 1\r"
      u"BEGIN TRANSACTION\r"
      u"IF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL\r"
      u"BEGIN\r"
      u"DECLARE @Skript NVARCHAR(1000)\r"
      u"SET @Skript = N'DROP VIEW dbo.' + @NazevSys\r"
      u"EXEC(@Skript)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"SET @DatPorizeni = GETDATE()\r"
      u"SET @Autor = N'PlugKorvex2Brenol'+N' ('+SUSER_SNAME()+N')'\r"
      u"SELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys\r"
      u"IF @@ROWCOUNT=0\r"
      u"BEGIN\r"
      u"EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1\r"
      u"IF @Cislo <= 0 OR @Cislo > 9999999\r"
      u"BEGIN\r"
      u"RAISERROR(N'Čísla přehledů byla vyčerpána!', 16, 1)\r"
      u"GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\r"
      u"VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"UPDATE TabObecnyPrehled SET\r"
      u"Pomocnicek=N'Nápověda',\r"
      u"Nazev=N'Přehled O''Neil',\r"
      u"BlobTableName=@BlobTab,\r"
      u"Skupina=@Skupina,\r"
      u"DefView=N'SELECT * FROM KTabA WHERE Rada<>''''',\r"
      u"DefAttrs=N'ID"))
      << U8(davka);
  // The view is recreated from its definition inside EXEC and granted to PUBLIC, and only for a
  // database view. @Cislo is then raised by 100000 for the folder and action parts. Browse 1 is
  // placed in its own folder with @Poradi 1.
  EXPECT_THAT(U8(davka), HasSubstr("',\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rSystemovy=1,\r"
                                   "JeToDBView=@JeToDBView\rWHERE NazevSys=@NazevSys\r"
                                   "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                                   "IF @JeToDBView = 1\rBEGIN\r"
                                   "EXEC(N'CREATE VIEW dbo.hvw_A AS SELECT * FROM KTabA WHERE Rada<>''''')\r"
                                   "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                                   "EXEC(N'GRANT ALL ON dbo.hvw_A TO PUBLIC')\r"
                                   "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                                   "END\r"
                                   "SET @Cislo = @Cislo + 100000\r"
                                   "SET @NazevSysPredek = NULL\r"
                                   "SET @Soudek = N'Složka'\r"
                                   "SET @Poradi = 1\r"));
  // The number of an existing browse is never rewritten: only a new row gets one.
  EXPECT_THAT(U8(davka), Not(HasSubstr("Cislo=@Cislo")));
  // Its two standard actions, in their order, under the host's number of the browse.
  EXPECT_THAT(U8(davka), HasSubstr("IF @@ERROR<>0 GOTO CHYBAROLLBACK\r\r"
                                   "SET @GUID = CAST(CAST(N'{8A91D7BF-7B12-4CDC-9922-D73F784691F7}' AS uniqueidentifier) "
                                   "AS BINARY(16))\r"));
  // The edit action follows the new action as second in the submenu.
  EXPECT_THAT(U8(davka), HasSubstr("PoradiVPodmenu=2,\r"));
  // Every browse batch ends with the shared commit/rollback tail.
  EXPECT_TRUE(davka.ends_with(u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK"));
}

// Reads back the column list stored for browse 1 and checks chosen fields per column.
TEST_F(Registrace, ColumnDefinitionsFollowTheBrowseAndItsTable) {
  const TplgRegistrace r = SkriptyRegistrace(session, {}, sada.Definice());
  const auto sloupce = SloupceZDavky(Davka(r, u"Přehled O'Neil$VIEW$"));
  // One column per attribute of the main table, in table order, each with 24 fields.
  ASSERT_EQ(sloupce.size(), 5u);
  for (const auto& s : sloupce) ASSERT_EQ(s.size(), 24u);
  // Fields: 0 JmenoSys, 1 VerejnyNazev, 3 Sirka, 4 Maska, 5 Verejny, 6 Sumovat, 7 ProTisk,
  // 8 ZobrazeniPoradi, 9 Klic, 10 Vyzadovany, 11 Konverze, 12 OstrelAttr, 13 SysFiltr,
  // 14 TrideniPoradi, 15 TrideniTyp, 16 JeToObrazek, 19 Stav, 21 Bublina.
  struct Ocekavani {
    const char16_t* jmeno;
    std::vector<std::pair<int, const char16_t*>> pole;
  };
  // Expected values: Rada and Realizovano get display orders 1 and 2 from SELECT. ORDERBY gives
  // Rada sort order 1 ascending (type 0) and Cislo 2 descending (type 1). Realizovano's "\r\n" in
  // the conversion becomes U+0002, since '\r' already separates columns. Sklad gets SysFiltr 1
  // because the browse's AttrFor_sqlSklad names it.
  const Ocekavani ocekavani[] = {
      // The key when no key is named, required, hidden: no display or sort order.
      {u"ID", {{5, u"0"}, {8, u"0"}, {9, u"1"}, {10, u"1"}, {14, u"0"}}},
      {u"Rada", {{1, u"Řada"}, {3, u"10"}, {5, u"1"}, {8, u"1"}, {9, u"0"}, {14, u"1"}, {15, u"0"}}},
      // Hidden by definition but sorted by: public; " desc" in lower case counts; the caption is
      // the GUID of its message.
      {u"Cislo", {{1, kGUIDHlasky11}, {5, u"1"}, {8, u"0"}, {14, u"2"}, {15, u"1"}}},
      {u"Realizovano",
       {{4, u"#"}, {6, u"1"}, {7, u"1"}, {8, u"2"}, {10, u"1"}, {11, u"0=Ne\u00021=O'Neil"}, {16, u"1"}, {19, u"1"},
        {21, u"Tip"}}},
      {u"Sklad", {{5, u"1"}, {8, u"0"}, {12, u"TabStrom.Cislo"}, {13, u"1"}}},
  };
  // Only listed fields are compared; the other fields of each column are not checked.
  for (size_t i = 0; i < std::size(ocekavani); ++i) {
    EXPECT_EQ(sloupce[i][0], ocekavani[i].jmeno);
    for (const auto& [pole, hodnota] : ocekavani[i].pole)
      EXPECT_EQ(sloupce[i][static_cast<size_t>(pole)], hodnota) << U8(ocekavani[i].jmeno) << " field " << pole;
  }
}

// Browse 2 takes its parent's view name and folder, and the next @Poradi (2). @IDPredek is looked
// up in TabSoudky only when a parent is set, by folder, parent view and the system flag.
TEST_F(Registrace, ABrowseWithAParentGoesIntoItsParentsFolderUnderItsParent) {
  const TplgRegistrace r = SkriptyRegistrace(session, {}, sada.Definice());
  EXPECT_THAT(U8(Davka(r, u"Podřízený$VIEW$")), HasSubstr("SET @Cislo = @Cislo + 100000\r"
                                                          "SET @NazevSysPredek = N'hvw_A'\r"
                                                          "SET @Soudek = N'Složka'\r"
                                                          "SET @Poradi = 2\r"
                                                          "SET @IDPredek = NULL\r"
                                                          "IF @NazevSysPredek IS NOT NULL\r"
                                                          "BEGIN\r"
                                                          "SELECT @IDPredek = ID FROM TabSoudky\r"
                                                          "WHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND "
                                                          "Systemovy = 1\r"
                                                          "END\r"));
}

// Without a folder, the batch removes the browse's system folder rows in three steps. It first
// clears IDPredek of rows under them, then deletes their rights, then the rows themselves, so no
// remaining row refers to a deleted ID. The empty line before COMMIT is the action part of a
// browse with no action class.
TEST_F(Registrace, ABrowseOutsideEveryFolderIsTakenOutOfTheSystemFolders) {
  const TplgRegistrace r = SkriptyRegistrace(session, {}, sada.Definice());
  const String& davka = Davka(r, u"Neviditelný$VIEW$");
  EXPECT_THAT(U8(davka), HasSubstr("SET @JeToDBView = 0\r"));
  EXPECT_THAT(U8(davka), HasSubstr("DefAttrs=NULL,\r"));  // no main table, no columns
  EXPECT_THAT(U8(davka), HasSubstr("Pomocnicek=NULL,\r"));
  EXPECT_THAT(U8(davka), HasSubstr("SET @Cislo = @Cislo + 100000\r"
                                   "IF EXISTS(SELECT*FROM TabSoudky\r"
                                   "WHERE BrowseID = @NazevSys AND Systemovy = 1)\r"
                                   "BEGIN\r"
                                   "UPDATE x SET\r"
                                   "IDPredek=NULL\r"
                                   "FROM TabSoudky x\r"
                                   "JOIN TabSoudky p ON p.ID = x.IDPredek\r"
                                   "WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\r"
                                   "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                                   "DELETE x FROM TabPravaSoudky x\r"
                                   "JOIN TabSoudky p ON p.ID = x.IDSoudek\r"
                                   "WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\r"
                                   "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                                   "DELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND Systemovy = 1\r"
                                   "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                                   "END\r\r"
                                   "COMMIT\r"));  // no action class: an empty action part
}

// Resolves the waiting attribute: its ExtEd_BrowseID is set to the browse number plus 100000, read
// by view name. If no browse row has that view name, the batch raises an error and returns.
TEST_F(Registrace, PendingBrowseNumbersAreResolvedAfterTheBrowses) {
  const TplgRegistrace r = SkriptyRegistrace(session, {{u"TabCisZam", u"_Naradi", u"hvw_A"}}, sada.Definice());
  EXPECT_EQ(Davka(r, u"hvw_A - _Naradi$VIEW$"),
            u"/* hvw_A - _Naradi */\r"
            u"DECLARE @ExtEd_BrowseID INT\r"
            u"SELECT @ExtEd_BrowseID = Cislo + 100000\r"
            u"FROM TabObecnyPrehled WHERE NazevSys = N'hvw_A'\r"
            u"IF @@ROWCOUNT = 0\r"
            u"BEGIN\r"
            u"RAISERROR(N'Definovaný přehled hvw_A nebyl nalezen!', 16, 1)\r"
            u"RETURN\r"
            u"END\r"
            u"UPDATE TabUzivAtr SET\r"
            u"ExtEd_BrowseID = @ExtEd_BrowseID\r"
            u"WHERE NazevTabulkySys = N'TabCisZam' AND NazevAtrSys = N'_Naradi'");
  // The pending batch comes after the last browse batch, since it reads the numbers those batches
  // assign.
  const auto browse = std::find(r.Popisy.begin(), r.Popisy.end(), u"Neviditelný$VIEW$");
  const auto cekajici = std::find(r.Popisy.begin(), r.Popisy.end(), u"hvw_A - _Naradi$VIEW$");
  EXPECT_LT(browse, cekajici);
  // Without pending numbers the section is left out.
  const TplgRegistrace bez = SkriptyRegistrace(session, {}, sada.Definice());
  // Without pending attributes, even the section header is absent.
  EXPECT_EQ(std::count(bez.Popisy.begin(), bez.Popisy.end(), u"*** Doplnění přehledů pro uživ. atributy ***$INFO$"),
            0);
}

// ---- Actions on host browses, links, folders ---------------------------------------------------------

TEST_F(Registrace, ActionsOfAHostBrowseAreRegisteredWithEveryField) {
  // A host browse's number is set directly (86), with no lookup or offset. Each action is updated
  // by GUID when present and inserted otherwise, inside one transaction.
  const TplgRegistrace r = SkriptyRegistrace(session, {}, sada.Definice());
  EXPECT_EQ(
      Davka(r, u"Akce pro přehled č.86$AKCE$"),
      u"/* Akce pro přehled č.86 */\r"
      u"DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\r"
      u"SET @Cislo = 86\r"
      u"SET @DatPorizeni = GETDATE()\r"
      u"SET @Autor = N'PlugKorvex2Brenol'+N' ('+SUSER_SNAME()+N')'\r"
      u"BEGIN TRANSACTION\r"
      u"\r"
      u"SET @GUID = CAST(CAST(N'{6E2B0C1A-3F4D-4A5B-8C9D-0E1F2A3B4C5D}' AS uniqueidentifier) AS BINARY(16))\r"
      u"IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\r"
      u"UPDATE TabExtKom SET\r"
      u"Typ=3,\r"
      u"IdBrowse=@Cislo,\r"
      u"Popis=N'Pohyby O''Neil',\r"
      u"UP=N'PlugKorvex2Brenol.PlugKorvex2BrenolRun',\r"
      u"ParamOx=0,\r"
      u"HotKey=ISNULL(8314,HotKey),\r"
      u"Skupina=N'Brenol',\r"
      u"NazevPodmenu=N'Brenol',\r"
      u"PoradiVPodmenu=1,\r"
      u"DatZmeny=@DatPorizeni,\r"
      u"Zmenil=@Autor,\r"
      u"Napoveda=N'',\r"
      u"VerejnaAkce=1\r"
      u",Parametry=N'p=''1'''\r"
      u"WHERE GUID = @GUID\r"
      u"ELSE\r"
      u"INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOx,HotKey,\r"
      u"Skupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\r"
      u"VALUES(3,@Cislo,@GUID,N'Pohyby O''Neil',N'PlugKorvex2Brenol.PlugKorvex2BrenolRun',0,ISNULL(8314,0),"
      u"N'Brenol',N'Brenol',1,@DatPorizeni,@Autor,N'',1,N'p=''1''')\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      // By message numbers: caption and submenu as their GUIDs, a separator before the caption,
      // the help text by its number; parameters on insert only, no hot key.
      u"SET @GUID = CAST(CAST(N'{7F3C1D2B-4A5E-4B6C-9D0E-1F2A3B4C5D6E}' AS uniqueidentifier) AS BINARY(16))\r"
      u"IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\r"
      u"UPDATE TabExtKom SET\r"
      u"Typ=3,\r"
      u"IdBrowse=@Cislo,\r"
      u"Popis=N'-B24F7317-2850-4E23-84C2-23759E2104BD',\r"
      u"UP=N'PlugKorvex2Brenol.PlugKorvex2BrenolRun',\r"
      u"ParamOx=0,\r"
      u"HotKey=ISNULL(NULL,HotKey),\r"
      u"Skupina=N'Brenol',\r"
      u"NazevPodmenu=N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C',\r"
      u"PoradiVPodmenu=2,\r"
      u"DatZmeny=@DatPorizeni,\r"
      u"Zmenil=@Autor,\r"
      u"Napoveda=N'E72DC09D-A06D-4712-B44E-40F8D4023DD9',\r"
      u"VerejnaAkce=0\r"
      u"WHERE GUID = @GUID\r"
      u"ELSE\r"
      u"INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOx,HotKey,\r"
      u"Skupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\r"
      u"VALUES(3,@Cislo,@GUID,N'-B24F7317-2850-4E23-84C2-23759E2104BD',N'PlugKorvex2Brenol.PlugKorvex2BrenolRun',"
      u"0,ISNULL(NULL,0),N'Brenol',N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C',2,@DatPorizeni,@Autor,"
      u"N'E72DC09D-A06D-4712-B44E-40F8D4023DD9',0,N'x')\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"COMMIT\r"
      u"RETURN\r"
      u"CHYBAROLLBACK:\r"
      u"ROLLBACK");
}

// The link's description is built from its left and right tables. The row is updated by GUID when
// present and inserted otherwise. TypLP and TypPL are written as 2 and 1.
TEST_F(Registrace, ALinkIsRegisteredUnderItsGUID) {
  const TplgRegistrace r = SkriptyRegistrace(session, {}, sada.Definice());
  EXPECT_EQ(Davka(r, u"hvw_A x TabCisZam$VZTAH$"),
            u"/* hvw_A x TabCisZam */\r"
            u"DECLARE @DatPorizeni DATETIME, @Autor NVARCHAR(128), @GUIDVazby BINARY(16)\r"
            u"SET @GUIDVazby = CAST(CAST(N'{80236A7B-77E6-49FC-9A5D-FE874CF5E84C}' AS uniqueidentifier) AS BINARY(16))\r"
            u"SET @DatPorizeni = GETDATE()\r"
            u"SET @Autor = N'PlugKorvex2Brenol'+N' ('+SUSER_SNAME()+N')'\r"
            u"IF EXISTS(SELECT*FROM TabObecnaVazba WHERE GUIDVazby = @GUIDVazby)\r"
            u"UPDATE TabObecnaVazba SET\r"
            u"Systemovy=1,\r"
            u"Popis = N'hvw_A x TabCisZam',\r"
            u"Skupina = N'Brenol',\r"
            u"TabL = N'hvw_A',\r"
            u"NazevLP = N'Vazba O''Neil',\r"
            u"NazevLPSys = N'VazbaLP',\r"
            u"TypLP = 2,\r"
            u"TabP = N'TabCisZam',\r"
            u"NazevPL = N'Zpět',\r"
            u"NazevPLSys = N'VazbaPL',\r"
            u"TypPL = 1,\r"
            u"Podminka = N'(TabCisZam.ID=hvw_A.IDZam AND hvw_A.Rada<>'''')',\r"
            u"DatZmeny = @DatPorizeni,\r"
            u"Zmenil = @Autor\r"
            u"WHERE GUIDVazby = @GUIDVazby\r"
            u"ELSE\r"
            u"INSERT TabObecnaVazba(GUIDVazby, Systemovy, Popis, Skupina,\r"
            u"TabL, NazevLP, NazevLPSys, TypLP, TabP, NazevPL, NazevPLSys, TypPL,\r"
            u"Podminka, DatPorizeni, Autor)\r"
            u"VALUES(@GUIDVazby,1,N'hvw_A x TabCisZam',N'Brenol',N'hvw_A',N'Vazba O''Neil',N'VazbaLP',2,N'TabCisZam',"
            u"N'Zpět',N'VazbaPL',1,N'(TabCisZam.ID=hvw_A.IDZam AND hvw_A.Rada<>'''')',@DatPorizeni,@Autor)");
}

// The plug-in's folders keep one block in the host's order. The offset is the lowest order among
// them minus 1, or the current maximum when none is numbered yet, or 0 in an empty table. Example:
// Složka at 5 and Druhá at 7 give offset 4, so the folders become 5 and 6. With neither present
// and a maximum of 12, they become 13 and 14. Order rows of folders no longer in TabSoudky are
// then deleted.
TEST_F(Registrace, FoldersKeepTheirBlockInTheHostsFolderOrder) {
  // Added before the first Definice() call, which builds the definitions.
  sada.soudky.push_back({.SelfIdent = TplgSoudek{2}, .Jmeno = u"Druhá"});
  const TplgRegistrace r2 = SkriptyRegistrace(session, {}, sada.Definice());
  EXPECT_EQ(Davka(r2, u"Pořadí soudečků$SOUDEK$"),
            u"/* Pořadí soudečků */\r"
            u"DECLARE @Offset INT, @Poradi INT\r"
            u"IF NOT EXISTS(SELECT*FROM TabSoudkyPoradi)\r"
            u"SET @Offset = 0\r"
            u"ELSE\r"
            u"BEGIN\r"
            u"SELECT @Offset = ISNULL(MIN(Poradi),0) FROM TabSoudkyPoradi WHERE Soudek IN(N'Složka',N'Druhá')\r"
            u"IF @Offset > 0\r"
            u"SET @Offset = @Offset - 1\r"
            u"ELSE\r"
            u"SELECT @Offset = MAX(Poradi) FROM TabSoudkyPoradi\r"
            u"END\r"
            u"\r"
            u"SET @Poradi = 1 + @Offset\r"
            u"IF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = N'Složka')\r"
            u"UPDATE TabSoudkyPoradi SET\r"
            u"Poradi = @Poradi\r"
            u"WHERE Soudek = N'Složka'\r"
            u"ELSE\r"
            u"INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(N'Složka',@Poradi)\r"
            u"SET @Poradi = 2 + @Offset\r"
            u"IF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = N'Druhá')\r"
            u"UPDATE TabSoudkyPoradi SET\r"
            u"Poradi = @Poradi\r"
            u"WHERE Soudek = N'Druhá'\r"
            u"ELSE\r"
            u"INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(N'Druhá',@Poradi)\r"
            u"DELETE TabSoudkyPoradi WHERE Soudek NOT IN(SELECT Soudek FROM TabSoudky)");
  ExpectAllValidTsql(r2.Davky);
}

// Two calls with no run-wide action check alive produce identical batches and raise no
// duplicate-GUID stop.
TEST_F(Registrace, RegisteringTwiceBuildsTheSameIdempotentBatches) {
  const TplgRegistrace prvni = SkriptyRegistrace(session, {{u"TabCisZam", u"_Naradi", u"hvw_A"}}, sada.Definice());
  const TplgRegistrace druha = SkriptyRegistrace(session, {{u"TabCisZam", u"_Naradi", u"hvw_A"}}, sada.Definice());
  EXPECT_EQ(prvni.Davky, druha.Davky);
  EXPECT_EQ(prvni.Popisy, druha.Popisy);
  // What a second run writes over existing rows: the same values, a new change date and author.
  for (const String& davka : prvni.Davky) {
    // Skips batches with no change date: headers, the pending-number batch, the folder order and
    // the group insert.
    if (davka.find(u"DatZmeny") == String::npos) continue;
    EXPECT_THAT(U8(davka), HasSubstr("DatZmeny")) << U8(davka);
    // Each batch writing a change date either updates an existing row (IF EXISTS ... UPDATE ...
    // ELSE INSERT) or looks the row up first (@@ROWCOUNT), so rerunning it adds no rows.
    EXPECT_THAT(U8(davka), ::testing::AnyOf(HasSubstr("IF EXISTS(SELECT*FROM"), HasSubstr("IF @@ROWCOUNT=0")));
  }
  ExpectAllValidTsql(prvni.Davky);
}

// Browse 8 gets the same class, so the GUIDs of Prvni and Druha repeat within one call, and the
// process stops with a message naming the first repeated action.
TEST_F(Registrace, AnActionGUIDUsedTwiceInOneRunStopsTheProcess) {
  sada.extAkce.push_back({.BrowseID = 8, .DMAkceClass = &kTridaTestu});  // the same actions again
  EXPECT_DEATH(SkriptyRegistrace(session, {}, sada.Definice()), "Duplicitni GUID externi akce Prvni");
}

TEST_F(Registrace, TheRunsCheckSpansEveryBrowseOfTheRun) {
  // While beh is alive, GUIDs are checked across every registration call, not just within one.
  TplgKontrolaGUIDAkci kontrola;
  // A second SkriptyRegistrace in the same scope meets the GUIDs the first recorded.
  const TplgKontrolaAkciBehu beh(kontrola);
  SkriptyRegistrace(session, {}, sada.Definice());
  // A later registration in the same run meets the GUIDs of the first.
  EXPECT_DEATH(SkriptyRegistrace(session, {}, sada.Definice()), "Duplicitni GUID externi akce");
}

// ---- Messages -----------------------------------------------------------------------------------------

TEST(SkriptyExternichHlasek, ThirtyRowsToABatch) {
  // 31 rows with languages 0..30 split into 30 and 1. The second batch holds only language 30.
  std::vector<TplgRadekHlasky> radky;
  for (int i = 0; i < 31; ++i) {
    radky.push_back({u"B24F7317-2850-4E23-84C2-23759E2104BD", i, u"O'Neil", u"Brenol"});
  }
  const auto davky = SkriptyExternichHlasek(radky);
  ASSERT_EQ(davky.size(), 2u);
  const auto pocet = [](const String& d) {
    size_t n = 0;
    // Counts rows in a batch by their " AS Jazyk" column alias.
    for (size_t p = d.find(u" AS Jazyk"); p != String::npos; p = d.find(u" AS Jazyk", p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(pocet(davky[0]), 30u);
  EXPECT_EQ(pocet(davky[1]), 1u);
  // One MERGE per batch, matched on GUID and language: an existing message is updated, a new one
  // inserted. The text's apostrophe is doubled.
  EXPECT_EQ(davky[1],
            u"WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( \r"
            u" SELECT \r"
            u"CAST(CAST(N'B24F7317-2850-4E23-84C2-23759E2104BD' AS uniqueidentifier) AS BINARY(16)) AS GUID\r"
            u", 30 AS Jazyk\r"
            u", N'O''Neil' AS Hlaska\r"
            u", N'Brenol' AS Skupina) \r"
            u" MERGE INTO TabExtHlasky AS TRG\r"
            u" USING IMP AS SRC\r"
            u" ON TRG.guid = SRC.GUID and TRG.Jazyk = SRC.Jazyk\r"
            u" WHEN MATCHED \r"
            u"\tTHEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina\r"
            u" WHEN NOT MATCHED \r"
            u"\tTHEN INSERT (GUID, Jazyk, Hlaska, Skupina)\r"
            u"\tVALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, SRC.Skupina );\r");
  // Rows within a batch are joined by UNION SELECT into the IMP source.
  EXPECT_THAT(U8(davky[0]), HasSubstr(", N'Brenol' AS Skupina \rUNION SELECT \rCAST("));
  ExpectAllValidTsql(davky);
  // No rows, no batch; exactly 30 rows fit in one batch.
  EXPECT_TRUE(SkriptyExternichHlasek({}).empty());
  radky.resize(30);
  EXPECT_EQ(SkriptyExternichHlasek(radky).size(), 1u);
}

TEST_F(Registrace, MessagesWithAGUIDAreRegisteredInEveryLoadableLanguage) {
  // Collects message rows from every loadable language; the test expects languages 0, 1 and 4.
  const std::vector<TplgRadekHlasky> radky = RadkyExternichHlasek(session);
  const auto radek = [&](int32_t jazyk, StringView guid) -> const TplgRadekHlasky* {
    for (const auto& r : radky)
      if (r.Jazyk == jazyk && r.GUID == guid) return &r;
    return nullptr;
  };
  for (const int32_t jazyk : {0, 1, 4}) {
    // Message 11 appears in each of these languages under kGUIDHlasky11, with the group "Ostrel
    // Core".
    const TplgRadekHlasky* novy = radek(jazyk, kGUIDHlasky11);
    ASSERT_NE(novy, nullptr) << jazyk;
    EXPECT_EQ(novy->Hlaska, u"Nový");
    EXPECT_EQ(novy->Skupina, u"Ostrel Core");  // a framework message
  }
  // The same GUID carries a different text in language 0 than in language 4.
  EXPECT_EQ(radek(0, u"69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C")->Hlaska, u"Zrušit");
  EXPECT_EQ(radek(4, u"69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C")->Hlaska, u"Zrušiť");
  // Every row is a message with a GUID, and the user's language is back afterwards.
  for (const auto& r : radky) EXPECT_EQ(r.GUID.find(u'{'), String::npos);
  // Reading the other languages leaves message 13 in the user's language afterwards.
  EXPECT_EQ(plgHlaska(13), u"Zrušit");
}

// ---- The plug-in's own definitions --------------------------------------------------------------------

TEST_F(Registrace, EveryBatchOfThePluginsOwnRegistrationIsValidTsql) {
  // Both must run before the steps are called without a definition argument, which then register
  // the plug-in's own definitions.
  PripravDefinice();
  DoplnTexty();
  std::vector<TplgDPSNExtAttr> cekajici;
  ASSERT_TRUE(RegistrujExterniAtributy(session, cekajici, okno));
  ASSERT_TRUE(RegistrujPrehledy(session, cekajici, okno));
  ASSERT_EQ(okno.volani.size(), 2u);
  const auto& objekty = okno.volani[1].objekty;
  // Eleven browses of the dispensary, its host commands, links, the folder, messages and group.
  EXPECT_EQ(std::count_if(objekty.begin(), objekty.end(), [](const String& p) { return p.ends_with(u"$VIEW$"); }),
            11 + static_cast<long>(cekajici.size()));
  // Eight action batches for host browses.
  EXPECT_EQ(std::count_if(objekty.begin(), objekty.end(), [](const String& p) { return p.ends_with(u"$AKCE$"); }), 8);
  // The dispensary's own actions ride in their browses' batches.
  const auto& skript = okno.volani[1].skript;
  const auto zapujcky = std::find(objekty.begin(), objekty.end(), u"Zápůjčky nářadí$VIEW$");
  ASSERT_NE(zapujcky, objekty.end());
  // The browse batch carries its action's GUID: its actions are not registered by a separate
  // batch.
  EXPECT_THAT(U8(skript[static_cast<size_t>(zapujcky - objekty.begin())]),
              HasSubstr("N'{1433F315-8D7B-4D39-8C5B-7A31E6B78134}'"));
  // The session saw only the window's statements.
  EXPECT_EQ(host.ExecutedBatches().size(), okno.volani[0].skript.size() + okno.volani[1].skript.size());
}

}  // namespace
