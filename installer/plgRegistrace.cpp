// Registration of the plug-in in the host's system tables.
#include "installer/plgRegistrace.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/sqViewAttr.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "definitions/plgType.h"
#include "framework/plgAkce.h"
#include "installer/plgDDL.h"
#include "installer/plgVerze.h"
#include "ostrel/Ostrel.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

namespace {

// The registration group is the plug-in's public name cut to this many characters
// (plgSkupinaRegistrace); kSirkaSkupiny gives the same width to @Skupina in the browse batch, so
// the cut name fits it.
constexpr size_t kDelkaSkupiny = 30;
// A browse's name is cut to this length both as the description of its batch and as the Nazev
// written when it has no text GUID.
constexpr size_t kDelkaNazvuPrehledu = 50;
// The two direction names of a link are cut to this length before TextNeboGUID chooses between
// them and their GUIDs.
constexpr size_t kDelkaNazvuVazby = 100;
// The help text of an action is cut to this length; the cut applies to a GUID too, when
// TextNeboGUID returns one.
constexpr size_t kDelkaNapovedy = 255;
// Message rows per MERGE batch: 65 rows give three batches of 30, 30 and 5 rows.
constexpr size_t kRadkuHlasekVDavce = 30;
// Widths of @NazevSys and @Skupina in the browse batch.
constexpr int kSirkaNazvuSys = 36;
constexpr int kSirkaSkupiny = 30;
// The group of the framework's own messages in TabExtHlasky.
constexpr StringView kSkupinaFrameworku = u"Ostrel Core";

// Framework texts of this unit.
constexpr TplgTxt kTxtPrehledy = 88;
constexpr TplgTxt kTxtExterniAkce = 89;
constexpr TplgTxt kTxtAkcePrehledu = 90;
constexpr TplgTxt kTxtVazby = 91;
constexpr TplgTxt kTxtExterniAtributy = 92;
constexpr TplgTxt kTxtExterniAtribut = 93;
constexpr TplgTxt kTxtSoudky = 94;
constexpr TplgTxt kTxtPoradiSoudku = 95;
constexpr TplgTxt kTxtExterniHlasky = 117;
constexpr TplgTxt kTxtDoplneniHlasek = 118;
// A format with one argument, the browse's DPSN, raised when a waiting browse is not registered.
constexpr TplgTxt kTxtPrehledNenalezen = 122;
// Raised inside the browse batch when hp_NajdiPrvniVolny returns no number in the range
// 1..9999999.
constexpr TplgTxt kTxtCislaVycerpana = 123;
constexpr TplgTxt kTxtCekajiciPrehledy = 135;
constexpr TplgTxt kTxtSkupinaNastroju = 136;
constexpr TplgTxt kTxtDoplneniSkupiny = 137;
constexpr TplgTxt kTxtVlastniInstalace = 138;
constexpr TplgTxt kTxtTitulekRegistrace = 38;

// The GUID check of a running registration run. TplgKontrolaAkciBehu sets it for its own lifetime
// and puts back the one it replaced, so scopes may nest. While it is null, each SkriptAkciPrehledu
// call checks only its own actions.
TplgKontrolaGUIDAkci* gKontrolaBehu = nullptr;

// An empty text becomes SQL NULL rather than an empty literal.
String LiteralNeboNULL(StringView text) { return text.empty() ? String(u"NULL") : plgNStr(text); }
// The host's 'A'/'N' flags as Unicode literals.
String AneboN(bool hodnota) { return plgNStr(hodnota ? u"A" : u"N"); }
// A flag as 0 or 1 for a %d placeholder.
int32_t Bit(bool hodnota) { return hodnota ? 1 : 0; }

// ---- Actions ------------------------------------------------------------------------------------

// The TabExtKom part of one action at position `poradi` (from 1), appended to `predchozi`.
String SkriptAkce(StringView predchozi, const TplgAkctionContainer& akce, int poradi) {
  // The GUID of the name's text when it has one, otherwise the name itself.
  String popis = TextNeboGUID(akce.NazevTxt, akce.Nazev);
  // A leading "-" asks for a menu separator. It is added only once, so "-X" stays "-X" and "X"
  // becomes "-X".
  if (akce.PridatOddelovacMenu && !popis.starts_with(u'-')) popis.insert(0, 1, u'-');
  // A help text given only by its number still reaches the host, in the current language.
  const String napoveda =
      (akce.Napoveda.empty() && akce.NapovedaTxt != 0) ? plgHlaska(akce.NapovedaTxt) : akce.Napoveda;
  // Only kzpInsertUpdate rewrites Parametry on an existing row. The piece ends with "\r" because
  // it goes right before WHERE. With any other mode the update keeps the stored parameters.
  const String parametryUpdate = akce.KdyZapsatParametry == kzpInsertUpdate
                                     ? u",Parametry=" + plgNStr(akce.Parametry) + u"\r"
                                     : String();
  // With kzpNikdy the INSERT writes the literal of an empty view instead of the action's
  // parameters.
  const String parametryInsert = plgNStr(akce.KdyZapsatParametry == kzpNikdy ? StringView() : akce.Parametry);
  const TPluginKonfig& konfigurace = PluginKonfig();
  // Appends an upsert keyed on @GUID to the earlier actions. The enclosing batch must declare
  // @GUID, @Cislo, @DatPorizeni and @Autor and define the CHYBAROLLBACK label. %2:s and %11:s
  // reuse arguments 2 and 11. HotKey=ISNULL(NULL,HotKey) keeps a stored hot key when the action
  // gives none, while an insert writes 0.
  return Format(
      u"%s\r"
      u"SET @GUID = CAST(CAST(%s AS uniqueidentifier) AS BINARY(16))\r"
      u"IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\r"
      u"UPDATE TabExtKom SET\r"
      u"Typ=3,\r"
      u"IdBrowse=@Cislo,\r"
      u"Popis=%s,\r"
      u"UP=%s,\r"
      u"ParamOx=0,\r"
      u"HotKey=ISNULL(%s,HotKey),\r"
      u"Skupina=%s,\r"
      u"NazevPodmenu=%s,\r"
      u"PoradiVPodmenu=%d,\r"
      u"DatZmeny=@DatPorizeni,\r"
      u"Zmenil=@Autor,\r"
      u"Napoveda=%s,\r"
      u"VerejnaAkce=%d\r"
      u"%sWHERE GUID = @GUID\r"
      u"ELSE\r"
      u"INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOx,HotKey,\r"
      u"Skupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\r"
      u"VALUES(3,@Cislo,@GUID,%2:s,%s,0,ISNULL(%s,0),%s,%s,%d,@DatPorizeni,@Autor,%s,%d,%11:s)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK",
      {predchozi, plgNStr(akce.GUID), plgNStr(popis),
       plgNStr(konfigurace.PluginSystemoveJmeno() + u"." + konfigurace.PluginClassName()),
       akce.HotKey != 0 ? Format(u"%d", {akce.HotKey}) : String(u"NULL"), plgNStr(plgSkupinaRegistrace()),
       plgNStr(TextNeboGUID(akce.NazevPodmenuTxt, akce.NazevPodmenu)), poradi,
       plgNStr(LeftStr(TextNeboGUID(akce.NapovedaTxt, napoveda), kDelkaNapovedy)), Bit(akce.Verejna),
       parametryUpdate, parametryInsert});
}

// The action part of a fresh object of the class, asked for through its action runner.
String AkceObjektu(std::unique_ptr<TplgAkcePrehledu> objekt) {
  // A null object gives an empty action part, so the browse registers no actions. The unique_ptr
  // frees the object when this returns.
  return objekt ? objekt->SpustAkci(RegistracniGUID) : String();
}

// ---- Host attributes ------------------------------------------------------------------------------

bool JeNumeric(TplgTypAtributu typ) { return typ >= taNumeric_4_2 && typ <= taNumeric_28_0; }

// The type as hp_ExterniTabulka creates the column: every NUMERIC as NUMERIC(19,6).
String TextTypuExtAtributu(const TplgExterniAtribut& atribut) {
  // The type's name from the type table. A type with a length gets it in parentheses, and any
  // NUMERIC gets "(19,6)" whatever its own precision.
  const StringView nazev = GplgDefTypu[atribut.Typ].T;
  if (plgTypMaDelku(atribut.Typ)) return Format(u"%s(%d)", {nazev, atribut.Delka});
  if (JeNumeric(atribut.Typ)) return Format(u"%s(19,6)", {nazev});
  return String(nazev);
}

// A default editability follows visibility. Visible and editable gives "A", neither gives "N",
// editable only gives "E", and visible only gives "V".
StringView KodViditelnosti(const TplgExterniAtribut& atribut) {
  const bool verejny = atribut.Verejny;
  const bool editovatelny = atribut.Editovatelny == vDefault ? verejny : atribut.Editovatelny == vTrue;
  if (verejny && editovatelny) return u"A";
  if (!verejny && !editovatelny) return u"N";
  return editovatelny ? u"E" : u"V";
}

// ExtEd_BrowseID as SQL: the editor kind's code, the browse number, or NULL.
String BrowseEditoru(const TplgExterniAtribut& atribut) {
  // Every editor kind that is not a browse gets a fixed code: memo -1, combo 0, the others -2..-6,
  // and any other kind NULL.
  switch (atribut.TypExtAtr) {
    case eaMemo: return u"-1";
    case eaComboBox: return u"0";
    case eaBrowse:
      // A browse named by its DPSN gets NULL here, because its number is known only once the
      // browse is registered; SekceCekajicichPrehledu writes it then.
      return atribut.ExtEd_BrowseDPSN.empty() ? Format(u"%d", {atribut.ExtEd_BrowseID}) : String(u"NULL");
    case eaDateTime: return u"-2";
    case eaTime: return u"-3";
    case eaFile: return u"-4";
    case eaDirectory: return u"-5";
    case eaCalcEdit: return u"-6";
    default: return u"NULL";
  }
}

// A user-defined (computed) attribute is not external. It has no column made by hp_ExterniTabulka,
// its expression goes into DefiniceAtr, and it gets ExtEd_Atr '', no editor browse, no direct
// editing and no editor condition.
String SkriptExterniAtribut(const TplgExterniAtribut& a) {
  const bool pocitany = a.TypExtAtr == eaUserDef;
  const String extEdAtr = (pocitany || a.ExtEd_Atr.empty()) ? String(u"''") : plgNStr(a.ExtEd_Atr);
  // One transaction. For an external attribute hp_ExterniTabulka gets the table, the name and the
  // column type text, and then the TabUzivAtr row is updated or inserted. Any error rolls all of
  // it back. %2:s and %5:s reuse the table literal and the public name. ExtEd_Poradi is at least
  // 1.
  return Format(
      u"BEGIN TRANSACTION\r"
      u"DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\r"
      u"SET @Externi = %d\r"
      u"SET @DatPorizeni = GETDATE()\r"
      u"SET @Autor = %s\r"
      u"IF @Externi = 1\r"
      u"BEGIN\r"
      u"EXEC dbo.hp_ExterniTabulka %s,%s,%s\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s)\r"
      u"UPDATE TabUzivAtr SET\r"
      u"NazevAtrVer=%5:s,\r"
      u"NazevAtrVerZkr=%s,\r"
      u"TypAtr=%s,\r"
      u"MaskaAtr=%s,\r"
      u"VerejnyAtr=%s,\r"
      u"SirkaSloupceAtr=%d,\r"
      u"SumovatAtr=%s,\r"
      u"PoznamkaAtr=%s,\r"
      u"DefiniceAtr=%s,\r"
      u"ExtEd_BrowseID=%s,\r"
      u"ExtEd_Atr=%s,\r"
      u"ExtEd_PrimaEditace=%d,\r"
      u"ExtEd_Zalozka=%s,\r"
      u"ExtEd_Poradi=%d,\r"
      u"Skupina=%s,\r"
      u"ExtEd_Podminka=%s,\r"
      u"ProcPruhAtr=%d,\r"
      u"BarvaAtr=%d,\r"
      u"KonverzeAtr=%s,\r"
      u"TiskAtr=%s,\r"
      u"BublinaAtr=%s,\r"
      u"StavAtr=%d,\r"
      u"Kopirovat=%d\r"
      u"WHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s\r"
      u"ELSE\r"
      u"INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,\r"
      u"TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,\r"
      u"DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,\r"
      u"ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,\r"
      u"BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat)\r"
      u"VALUES(@Externi,%2:s,%s,%5:s,%s,%s,%s,%s,%d,%s,%s,%s,%s,%s,%d,%s,%d,%s,%s,%d,%d,%s,%s,%s,%d,%d)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"COMMIT\r"
      u"RETURN\r"
      u"CHYBAROLLBACK:\r"
      u"ROLLBACK",
      {pocitany ? 0 : 1,
       SkriptAutor(),
       plgNStr(a.JmenoTabulky),
       plgNStr(a.JmenoSys),
       plgNStr(TextTypuExtAtributu(a)),
       plgNStr(TextNeboGUID(a.JmenoVerejneTxt, a.JmenoVerejne)),
       plgNStr(TextNeboGUID(a.JmenoVerejneZkrTxt, a.JmenoVerejneZkr)),
       plgNStr(GplgDefTypu[a.Typ].T),
       plgNStr(a.MaskaDisplay),
       plgNStr(KodViditelnosti(a)),
       int32_t{a.SirkaSloupce},
       AneboN(a.Sumovat),
       LiteralNeboNULL(a.Poznamka),
       pocitany ? plgNStr(a.ExtEd_Atr) : String(u"NULL"),
       pocitany ? String(u"NULL") : BrowseEditoru(a),
       extEdAtr,
       pocitany ? 0 : Bit(a.ExtEd_PrimaEditace),
       plgNStr(TextNeboGUID(a.ExtEd_ZalozkaTxt, a.ExtEd_Zalozka)),
       std::max(a.ExtEd_Poradi, int32_t{1}),
       plgNStr(plgSkupinaRegistrace()),
       pocitany ? String(u"NULL") : LiteralNeboNULL(a.ExtEd_Podminka),
       Bit(a.ProcentniPruh),
       Bit(a.Barva),
       plgNStr(TextNeboGUID(a.KonverzeTxt, a.Konverze)),
       AneboN(a.Tisknout),
       a.Bublina.empty() ? String(u"NULL") : plgNStr(TextNeboGUID(a.BublinaTxt, a.Bublina)),
       Bit(a.StavAtr),
       Bit(a.Kopirovat)});
}

// ---- Browses --------------------------------------------------------------------------------------

// Applies: the browse's legislation and, when its main table is defined, the table's.
bool PrehledPlati(const TplgDefinice& definice, const TplgVychoziNastaveniBrowse& prehled) {
  // A browse whose main table is not defined counts only by its own legislation.
  if (!DefinicePlati(prehled.Legislativa)) return false;
  const TplgTabulkaDef* tabulka = definice.Tabulka(prehled.HlavniTabulka);
  return tabulka == nullptr || DefinicePlati(tabulka->Legislativa);
}

// A browse's folder: its parent's when it has one.
TplgSoudek SoudekPrehledu(const TplgDefinice& definice, const TplgVychoziNastaveniBrowse& prehled) {
  // A child browse goes into its parent's folder. A Predek that names no defined browse falls back
  // to the browse's own folder.
  if (prehled.Predek != bZadny) {
    if (const TplgVychoziNastaveniBrowse* predek = definice.Prehled(prehled.Predek)) return predek->Soudek;
  }
  return prehled.Soudek;
}

String JmenoSoudku(const TplgDefinice& definice, TplgSoudek soudek) {
  const TplgSoudekDef* def = definice.Soudek(soudek);
  // An undefined folder gives an empty name, which SkriptSoudku takes as "remove from the system
  // folders".
  return def != nullptr ? def->Jmeno : String();
}

// Position (from 1) of the line that names the column, ignoring case; 0 when none does.
int PoziceRadku(const std::vector<String>& radky, StringView jmeno) {
  for (size_t i = 0; i < radky.size(); ++i)
    if (SameText(Trim(radky[i]), jmeno)) return static_cast<int>(i + 1);
  return 0;
}

std::vector<String> Radky(StringView text) {
  // TStringList::SetText splits the text into its lines.
  TStringList seznam;
  seznam.SetText(text);
  std::vector<String> radky;
  for (int i = 0; i < seznam.Count(); ++i) radky.push_back(seznam[i]);
  return radky;
}

// The ORDERBY lines cut before their direction, each with 1 when it sorts descending.
struct RadekTrideni {
  String sloupec;
  int typ = 0;
};
// The search runs on an upper-case copy but cuts the original, so the column keeps its case. For
// example, "Datum desc" gives {"Datum", 1}, and "Datum" alone gives {"Datum", 0}.
std::vector<RadekTrideni> RadkyTrideni(StringView orderBy) {
  std::vector<RadekTrideni> radky;
  for (const String& radek : Radky(orderBy)) {
    const String velky = UpperCase(radek);
    if (const size_t asc = Pos(u" ASC", velky); asc != String::npos) {
      radky.push_back({radek.substr(0, asc), 0});
    } else if (const size_t desc = Pos(u" DESC", velky); desc != String::npos) {
      radky.push_back({radek.substr(0, desc), 1});
    } else {
      radky.push_back({radek, 0});
    }
  }
  return radky;
}

bool JeKlic(const TplgTabulkaDef& tabulka, StringView sloupec) {
  // A table with no primary key given takes its ID column as the key.
  if (Trim(tabulka.PrimarniKlic).empty()) return SameText(sloupec, u"ID");
  TStringList klic;
  // The primary key is a comma list of column names, each trimmed before it is compared.
  klic.SetCommaText(tabulka.PrimarniKlic);
  for (int i = 0; i < klic.Count(); ++i)
    if (SameText(Trim(klic[i]), sloupec)) return true;
  return false;
}

// Returns the 1-based position of the first of the seven filter fields that names the column, or
// 0. A column named by AttrFor_sqlIDObdobi gives 4.
int32_t SystemovyFiltr(const TplgVychoziNastaveniBrowse& prehled, StringView sloupec) {
  const StringView filtry[] = {prehled.AttrFor_sqlSklad,       prehled.AttrFor_sqlSbornik,
                               prehled.AttrFor_sqlPokladna,    prehled.AttrFor_sqlIDObdobi,
                               prehled.AttrFor_sqlIDMzdObd,    prehled.AttrFor_sqlKategorieKJ,
                               prehled.AttrFor_sqlRadaUctenek};
  for (int32_t i = 0; i < 7; ++i)
    if (!filtry[i].empty() && SameText(filtry[i], sloupec)) return i + 1;
  return 0;
}

// DefAttrs of the browse as SQL: the serialised columns of its main table, or NULL.
String DefiniceSloupcu(const TplgDefinice& definice, const TplgVychoziNastaveniBrowse& prehled) {
  // A browse without a defined main table, or whose table has no columns, gets DefAttrs NULL.
  const TplgTabulkaDef* tabulka = definice.Tabulka(prehled.HlavniTabulka);
  if (tabulka == nullptr || tabulka->Atributy.empty()) return u"NULL";
  const std::vector<String> select = Radky(prehled.SELECT);
  const std::vector<RadekTrideni> trideni = RadkyTrideni(prehled.ORDERBY);
  std::vector<T_OP_DefiniceAtributu> sloupce;
  for (const TplgAtributTabulky& a : tabulka->Atributy) {
    T_OP_DefiniceAtributu s;
    s.JmenoSys = a.JmenoSys;
    s.VerejnyNazev = TextNeboGUID(a.JmenoVerejneTxt, a.JmenoVerejne);
    s.VerejnyNazevZkr = TextNeboGUID(a.JmenoVerejneZkrTxt, a.JmenoVerejneZkr);
    s.Sirka = a.SirkaSloupce;
    s.Maska = a.MaskaDisplay;
    s.Sumovat = a.Sumovat;
    s.ProTisk = true;
    s.ZobrazeniPoradi = PoziceRadku(select, a.JmenoSys);
    // Only the first ORDERBY line that names the column counts. Its position is the sort order and
    // its direction the sort type.
    for (size_t i = 0; i < trideni.size(); ++i) {
      if (SameText(Trim(trideni[i].sloupec), a.JmenoSys)) {
        s.TrideniPoradi = static_cast<int32_t>(i + 1);
        s.TrideniTyp = trideni[i].typ;
        break;
      }
    }
    // A column is visible when declared so or when the SELECT or ORDERBY lines use it; a key
    // column is always required.
    s.Verejny = a.Verejny == vTrue || s.ZobrazeniPoradi > 0 || s.TrideniPoradi > 0;
    s.Klic = JeKlic(*tabulka, a.JmenoSys);
    s.Vyzadovany = s.Klic || a.Vyzadovany == vTrue;
    s.Konverze = TextNeboGUID(a.KonverzeTxt, a.Konverze);
    s.OstrelAttr = a.OstrelAttr;
    s.SysFiltr = SystemovyFiltr(prehled, a.JmenoSys);
    s.JeToObrazek = a.DalsiVlastnosti.Obsahuje(daObrazek);
    s.ProcPruh = a.DalsiVlastnosti.Obsahuje(daProcPruh);
    s.Barva = a.DalsiVlastnosti.Obsahuje(daBarva);
    s.Stav = a.DalsiVlastnosti.Obsahuje(daStav);
    s.Skupina = TextNeboGUID(a.SkupinaNastavTxt, a.SkupinaNastav);
    s.Bublina = TextNeboGUID(a.HintTxt, a.Hint);
    sloupce.push_back(std::move(s));
  }
  // All the columns of the main table are encoded together into one text, which goes into the
  // batch as a literal.
  return plgNStr(plgZakodujDefinice(sloupce));
}

// The browse's place in the system folders, or its removal from them.
String SkriptSoudku(const TplgDefinice& definice, const TplgVychoziNastaveniBrowse& prehled, StringView soudek,
                    int poradi) {
  // No folder: the browse's system folder rows are removed. The child folders are detached first,
  // then the rights to these folders are deleted, and last the folders themselves, so that nothing
  // still points to a deleted row.
  if (Trim(soudek).empty()) {
    return u"IF EXISTS(SELECT*FROM TabSoudky\r"
           u"WHERE BrowseID = @NazevSys AND Systemovy = 1)\r"
           u"BEGIN\r"
           u"UPDATE x SET\r"
           u"IDPredek=NULL\r"
           u"FROM TabSoudky x\r"
           u"JOIN TabSoudky p ON p.ID = x.IDPredek\r"
           u"WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\r"
           u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
           u"DELETE x FROM TabPravaSoudky x\r"
           u"JOIN TabSoudky p ON p.ID = x.IDSoudek\r"
           u"WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\r"
           u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
           u"DELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND Systemovy = 1\r"
           u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
           u"END";
  }
  // The parent's folder row is looked up by the parent's view name in the same folder. When no row
  // is found, @IDPredek stays NULL and the folder hangs at the top.
  const TplgVychoziNastaveniBrowse* predek = prehled.Predek != bZadny ? definice.Prehled(prehled.Predek) : nullptr;
  return Format(
      u"SET @NazevSysPredek = %s\r"
      u"SET @Soudek = %s\r"
      u"SET @Poradi = %d\r"
      u"SET @IDPredek = NULL\r"
      u"IF @NazevSysPredek IS NOT NULL\r"
      u"BEGIN\r"
      u"SELECT @IDPredek = ID FROM TabSoudky\r"
      u"WHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND Systemovy = 1\r"
      u"END\r"
      u"IF EXISTS(SELECT*FROM TabSoudky\r"
      u"WHERE BrowseID = @NazevSys AND Systemovy = 1)\r"
      u"UPDATE TabSoudky SET\r"
      u"Soudek=@Soudek,\r"
      u"Skupina=@Skupina,\r"
      u"IDPredek=@IDPredek,\r"
      u"Poradi=@Poradi\r"
      u"WHERE BrowseID = @NazevSys AND Systemovy = 1\r"
      u"ELSE\r"
      u"INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)\r"
      u"VALUES(@Skupina,@Soudek,@NazevSys,@Poradi,@DatPorizeni,@Autor,1,@IDPredek)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK",
      {predek != nullptr ? plgNStr(predek->JmenoView) : String(u"NULL"), plgNStr(soudek), poradi});
}

String SkriptPrehledu(const TplgDefinice& definice, const TplgVychoziNastaveniBrowse& prehled, StringView soudek,
                      int poradi) {
  // The action part is built first. It uses @Cislo, @GUID, @DatPorizeni and @Autor, which this
  // batch declares.
  const String akce = AkceObjektu(plgAkceTridy(prehled.DMAkceClass, prehled.SelfIdent, prehled.EditorClass));
  // Drops an existing view so that CREATE VIEW can run again, then finds the browse's number by
  // NazevSys or takes the first free one and inserts the row. For a database browse it creates the
  // view and grants its rights. @Cislo is shifted by plgPosunCislaPrehledu before the folder and
  // action parts, so they see the shifted number. Any failure rolls the whole browse back.
  return Format(
      u"DECLARE @NazevSys NVARCHAR(%d), @Skupina NVARCHAR(%d),\r"
      u"@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), @Poradi INT,\r"
      u"@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,\r"
      u"@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)\r"
      u"SET @NazevSys = %s\r"
      u"SET @Skupina = %s\r"
      u"SET @BlobTab = %s\r"
      u"SET @JeToDBView = %d\r"
      u"BEGIN TRANSACTION\r"
      u"IF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL\r"
      u"BEGIN\r"
      u"DECLARE @Skript NVARCHAR(1000)\r"
      u"SET @Skript = N'DROP VIEW dbo.' + @NazevSys\r"
      u"EXEC(@Skript)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"SET @DatPorizeni = GETDATE()\r"
      u"SET @Autor = %s\r"
      u"SELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys\r"
      u"IF @@ROWCOUNT=0\r"
      u"BEGIN\r"
      u"EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1\r"
      u"IF @Cislo <= 0 OR @Cislo > 9999999\r"
      u"BEGIN\r"
      u"RAISERROR(%s, 16, 1)\r"
      u"GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\r"
      u"VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"UPDATE TabObecnyPrehled SET\r"
      u"Pomocnicek=%s,\r"
      u"Nazev=%s,\r"
      u"BlobTableName=@BlobTab,\r"
      u"Skupina=@Skupina,\r"
      u"DefView=%s,\r"
      u"DefAttrs=%s,\r"
      u"DatZmeny=@DatPorizeni,\r"
      u"Zmenil=@Autor,\r"
      u"Systemovy=1,\r"
      u"JeToDBView=@JeToDBView\r"
      u"WHERE NazevSys=@NazevSys\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"IF @JeToDBView = 1\r"
      u"BEGIN\r"
      u"EXEC(%s)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"EXEC(%s)\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"END\r"
      u"SET @Cislo = @Cislo + %d\r"
      u"%s\r"
      u"%s\r"
      u"COMMIT\r"
      u"RETURN\r"
      u"CHYBAROLLBACK:\r"
      u"ROLLBACK",
      {kSirkaNazvuSys, kSirkaSkupiny, plgNStr(prehled.JmenoView), plgNStr(plgSkupinaRegistrace()),
       plgNStr(prehled.BlobTableName), prehled.Neni_v_DB ? 0 : 1, SkriptAutor(), plgNStr(plgHlaska(kTxtCislaVycerpana)),
       Trim(prehled.Pomocnicek).empty() ? String(u"NULL")
                                        : plgNStr(TextNeboGUID(prehled.PomocnicekTxt, prehled.Pomocnicek)),
       plgNStr(TextNeboGUID(prehled.JmenoTxt, LeftStr(prehled.Jmeno, kDelkaNazvuPrehledu))),
       plgNStr(prehled.DefiniceView), DefiniceSloupcu(definice, prehled),
       plgNStr(Format(u"CREATE VIEW dbo.%s AS %s", {prehled.JmenoView, prehled.DefiniceView})),
       plgNStr(SkriptPrava(plgPravaView, u"dbo." + prehled.JmenoView)), plgPosunCislaPrehledu,
       SkriptSoudku(definice, prehled, soudek, poradi), akce});
}

// Adds one batch per applicable browse, in index order.
void SekcePrehledu(TplgRegistrace& r, const TplgDefinice& definice) {
  r.Sekce(plgHlaska(kTxtPrehledy));
  // Each applicable browse's folder and its order number there: applicable browses of the same
  // folder counted in index order.
  struct Misto {
    String soudek;
    int poradi = 0;
  };
  // Indexed directly by browse number. The size is PosledniPrehled + 1, never negative.
  std::vector<Misto> mista(static_cast<size_t>(std::max(definice.PosledniPrehled() + 1, 0)));
  for (int i = 1; i <= definice.PosledniPrehled(); ++i) {
    const TplgVychoziNastaveniBrowse* prehled = definice.Prehled(i);
    if (prehled == nullptr || !PrehledPlati(definice, *prehled)) continue;
    Misto& misto = mista[static_cast<size_t>(i)];
    misto.soudek = JmenoSoudku(definice, SoudekPrehledu(definice, *prehled));
    // A browse without a folder keeps order 0 and is not counted for other browses.
    if (Trim(misto.soudek).empty()) continue;
    misto.poradi = 1;
    // Counts the earlier browses in the same folder: browses 1, 2 and 3 in folders A, B and A get
    // orders 1, 1 and 2.
    for (int j = 1; j < i; ++j) {
      const Misto& predchozi = mista[static_cast<size_t>(j)];
      if (predchozi.poradi > 0 && predchozi.soudek == misto.soudek) ++misto.poradi;
    }
  }
  for (int i = 1; i <= definice.PosledniPrehled(); ++i) {
    const TplgVychoziNastaveniBrowse* prehled = definice.Prehled(i);
    if (prehled == nullptr || !PrehledPlati(definice, *prehled)) continue;
    const Misto& misto = mista[static_cast<size_t>(i)];
    r.Pridej(LeftStr(prehled->Jmeno, kDelkaNazvuPrehledu), plgZnackaView,
             SkriptPrehledu(definice, *prehled, misto.soudek, misto.poradi));
  }
}

// These are attributes whose editor browse was named by DPSN. The section comes after the browses
// so their numbers exist. If a browse is missing, the batch raises the error naming it and returns
// without updating.
void SekceCekajicichPrehledu(TplgRegistrace& r, const std::vector<TplgDPSNExtAttr>& cekajici) {
  if (cekajici.empty()) return;
  r.Sekce(plgHlaska(kTxtCekajiciPrehledy));
  for (const TplgDPSNExtAttr& c : cekajici) {
    // Uses the same number shift as SkriptPrehledu, so the attribute gets the number the browse's
    // own actions see.
    r.Pridej(c.DPSN + u" - " + c.Atribut, plgZnackaView,
             Format(u"DECLARE @ExtEd_BrowseID INT\r"
                    u"SELECT @ExtEd_BrowseID = Cislo + %d\r"
                    u"FROM TabObecnyPrehled WHERE NazevSys = %s\r"
                    u"IF @@ROWCOUNT = 0\r"
                    u"BEGIN\r"
                    u"RAISERROR(%s, 16, 1)\r"
                    u"RETURN\r"
                    u"END\r"
                    u"UPDATE TabUzivAtr SET\r"
                    u"ExtEd_BrowseID = @ExtEd_BrowseID\r"
                    u"WHERE NazevTabulkySys = %s AND NazevAtrSys = %s",
                    {plgPosunCislaPrehledu, plgNStr(c.DPSN),
                     plgNStr(Format(plgHlaska(kTxtPrehledNenalezen), {c.DPSN})), plgNStr(c.Tabulka),
                     plgNStr(c.Atribut)}));
  }
}

void SekceExterniAkce(TplgRegistrace& r, const TplgDefinice& definice) {
  // The section is opened when any external action is defined, even if none of them applies.
  if (definice.ExtAkce(1) == nullptr) return;
  r.Sekce(plgHlaska(kTxtExterniAkce));
  for (int i = 1; const TplgExtAkceDef* def = definice.ExtAkce(i); ++i) {
    // An action without a browse number is skipped.
    if (def->BrowseID == 0 || !DefinicePlati(def->Legislativa)) continue;
    // Declares what SkriptAkce needs and defines the CHYBAROLLBACK label, so that a failed action
    // rolls back all actions of that browse.
    r.Pridej(Format(plgHlaska(kTxtAkcePrehledu), {def->BrowseID}), plgZnackaAkce,
             Format(u"DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\r"
                    u"SET @Cislo = %d\r"
                    u"SET @DatPorizeni = GETDATE()\r"
                    u"SET @Autor = %s\r"
                    u"BEGIN TRANSACTION\r"
                    u"%s\r"
                    u"COMMIT\r"
                    u"RETURN\r"
                    u"CHYBAROLLBACK:\r"
                    u"ROLLBACK",
                    {def->BrowseID, SkriptAutor(), AkceObjektu(plgAkceTridy(def->DMAkceClass, *def))}));
  }
}

void SekceVazeb(TplgRegistrace& r, const TplgDefinice& definice) {
  if (definice.Vazba(1) == nullptr) return;
  r.Sekce(plgHlaska(kTxtVazby));
  for (int i = 1; const TplgVztahDef* v = definice.Vazba(i); ++i) {
    if (!DefinicePlati(v->Legislativa)) continue;
    const String popis = Format(u"%s x %s", {v->TabLStr, v->TabPStr});
    // An upsert keyed on the link's GUID. %2:s reuses the description. The batch has no
    // transaction and no error check.
    r.Pridej(popis, plgZnackaVztah,
             Format(u"DECLARE @DatPorizeni DATETIME, @Autor NVARCHAR(128), @GUIDVazby BINARY(16)\r"
                    u"SET @GUIDVazby = CAST(CAST(%s AS uniqueidentifier) AS BINARY(16))\r"
                    u"SET @DatPorizeni = GETDATE()\r"
                    u"SET @Autor = %s\r"
                    u"IF EXISTS(SELECT*FROM TabObecnaVazba WHERE GUIDVazby = @GUIDVazby)\r"
                    u"UPDATE TabObecnaVazba SET\r"
                    u"Systemovy=1,\r"
                    u"Popis = %s,\r"
                    u"Skupina = %s,\r"
                    u"TabL = %s,\r"
                    u"NazevLP = %s,\r"
                    u"NazevLPSys = %s,\r"
                    u"TypLP = %d,\r"
                    u"TabP = %s,\r"
                    u"NazevPL = %s,\r"
                    u"NazevPLSys = %s,\r"
                    u"TypPL = %d,\r"
                    u"Podminka = %s,\r"
                    u"DatZmeny = @DatPorizeni,\r"
                    u"Zmenil = @Autor\r"
                    u"WHERE GUIDVazby = @GUIDVazby\r"
                    u"ELSE\r"
                    u"INSERT TabObecnaVazba(GUIDVazby, Systemovy, Popis, Skupina,\r"
                    u"TabL, NazevLP, NazevLPSys, TypLP, TabP, NazevPL, NazevPLSys, TypPL,\r"
                    u"Podminka, DatPorizeni, Autor)\r"
                    u"VALUES(@GUIDVazby,1,%2:s,%s,%s,%s,%s,%d,%s,%s,%s,%d,%s,@DatPorizeni,@Autor)",
                    {plgNStr(v->GUIDVazby), SkriptAutor(), plgNStr(popis), plgNStr(plgSkupinaRegistrace()),
                     plgNStr(v->TabLStr), plgNStr(TextNeboGUID(v->NazevLPTxt, LeftStr(v->NazevLP, kDelkaNazvuVazby))),
                     plgNStr(v->NazevLPSys), v->TypLP, plgNStr(v->TabPStr),
                     plgNStr(TextNeboGUID(v->NazevPLTxt, LeftStr(v->NazevPL, kDelkaNazvuVazby))),
                     plgNStr(v->NazevPLSys), v->TypPL, plgNStr(v->Join)}));
  }
}

// One batch keeps the plug-in's folders together in the host's folder order.
void SekceSoudku(TplgRegistrace& r, const TplgDefinice& definice) {
  // Without folders there is no block to keep in the host's order.
  if (definice.PosledniSoudek() < 1) return;
  r.Sekce(plgHlaska(kTxtSoudky));
  String seznam;
  String casti;
  for (int i = 1; i <= definice.PosledniSoudek(); ++i) {
    const String jmeno = plgNStr(JmenoSoudku(definice, TplgSoudek(i)));
    if (!seznam.empty()) seznam += u',';
    seznam += jmeno;
    // Each folder's part is appended to the earlier ones, and its order number is its index plus
    // @Offset.
    casti = Format(u"%s\r"
                   u"SET @Poradi = %d + @Offset\r"
                   u"IF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = %s)\r"
                   u"UPDATE TabSoudkyPoradi SET\r"
                   u"Poradi = @Poradi\r"
                   u"WHERE Soudek = %2:s\r"
                   u"ELSE\r"
                   u"INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(%2:s,@Poradi)",
                   {casti, i, jmeno});
  }
  // With no order rows, @Offset is 0. Otherwise the block starts where the plug-in's folders were:
  // folders at 7 and 8 give @Offset 6, so three folders get 7, 8 and 9. If none of them is listed,
  // MIN is NULL, then 0, and @Offset becomes MAX(Poradi), which puts the block after all others.
  // Last, order rows of folders that no longer exist are deleted.
  r.Pridej(plgHlaska(kTxtPoradiSoudku), plgZnackaSoudek,
           Format(u"DECLARE @Offset INT, @Poradi INT\r"
                  u"IF NOT EXISTS(SELECT*FROM TabSoudkyPoradi)\r"
                  u"SET @Offset = 0\r"
                  u"ELSE\r"
                  u"BEGIN\r"
                  u"SELECT @Offset = ISNULL(MIN(Poradi),0) FROM TabSoudkyPoradi WHERE Soudek IN(%s)\r"
                  u"IF @Offset > 0\r"
                  u"SET @Offset = @Offset - 1\r"
                  u"ELSE\r"
                  u"SELECT @Offset = MAX(Poradi) FROM TabSoudkyPoradi\r"
                  u"END\r"
                  u"%s\r"
                  u"DELETE TabSoudkyPoradi WHERE Soudek NOT IN(SELECT Soudek FROM TabSoudky)",
                  {seznam, casti}));
}

void SekceHlasek(TplgRegistrace& r, const Ostrel& session) {
  r.Sekce(plgHlaska(kTxtExterniHlasky));
  const String popis = plgHlaska(kTxtDoplneniHlasek);
  // One batch for each group of up to kRadkuHlasekVDavce rows, all with the same description.
  for (const String& davka : SkriptyExternichHlasek(RadkyExternichHlasek(session))) {
    r.Pridej(popis, plgZnackaHlasky, davka);
  }
}

void SekceSkupiny(TplgRegistrace& r) {
  r.Sekce(plgHlaska(kTxtSkupinaNastroju));
  // Inserts the group only when it is missing, so the batch can run again.
  r.Pridej(plgHlaska(kTxtDoplneniSkupiny), plgZnackaHlasky,
           Format(u"IF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = %s)\r"
                  u"INSERT TabSkupinaExt(Skupina)VALUES(%0:s)",
                  {plgNStr(plgSkupinaRegistrace())}));
}

void SekceVlastniInstalace(TplgRegistrace& r) {
  // The configuration's own script runs as it stands, as the last batch.
  const String skript = PluginKonfig().VlastniInstalacniSkript();
  if (skript.empty()) return;
  const String titulek = plgHlaska(kTxtVlastniInstalace);
  r.Sekce(titulek);
  r.Pridej(titulek, plgZnackaVlastni, skript);
}

// Selects the user's languages again when it ends, also after an error.
class NavratJazyka {
 public:
  explicit NavratJazyka(const Ostrel& session) : session_(session) {}
  // Errors are swallowed, so that no exception leaves the destructor while another one is
  // unwinding the stack.
  ~NavratJazyka() {
    try {
      plgNastavJazyk(session_, plgJazykZCache, plgJazykZCache);
    } catch (...) {
      // The registration's own error is the one to report.
    }
  }
  NavratJazyka(const NavratJazyka&) = delete;
  NavratJazyka& operator=(const NavratJazyka&) = delete;

 private:
  const Ostrel& session_;
};

}  // namespace

// ---- TplgRegistrace ---------------------------------------------------------------------------

void TplgRegistrace::Sekce(StringView titulek) {
  // A section title is a batch holding only a comment, so that Davky and Popisy stay aligned one
  // description per batch; plgZnackaInfo marks the line.
  Davky.push_back(Format(u"/* %s */", {titulek}));
  Popisy.push_back(Format(u"*** %s ***", {titulek}) + String(plgZnackaInfo));
}

void TplgRegistrace::Pridej(StringView popis, StringView znacka, StringView davka) {
  // The batch starts with a comment of its description, so that a written script shows what each
  // batch is.
  PridejBezKomentare(popis, znacka, Format(u"/* %s */\r%s", {popis, davka}));
}

void TplgRegistrace::PridejBezKomentare(StringView popis, StringView znacka, StringView davka) {
  // Davky and Popisy grow together. TplgAlterace::Proved gets both lists and pairs them by index.
  Davky.emplace_back(davka);
  Popisy.push_back(String(popis) + String(znacka));
}

// ---- Shared values --------------------------------------------------------------------------------

String SkriptAutor() {
  // An SQL expression the server evaluates: the plug-in's system name, then " (", the login from
  // SUSER_SNAME(), and ")".
  return Format(u"%s+%s+SUSER_SNAME()+%s",
                {plgNStr(PluginKonfig().PluginSystemoveJmeno()), plgNStr(u" ("), plgNStr(u")")});
}

String plgSkupinaRegistrace() { return LeftStr(PluginKonfig().PluginVerejneJmeno(), kDelkaSkupiny); }

String TextNeboGUID(TplgTxt cislo, StringView text) {
  // A text number within GplgHlasky that has a GUID gives that GUID without braces, the same form
  // RadkyExternichHlasek writes to TabExtHlasky. Otherwise the given text is used.
  if (cislo != 0 && cislo < GplgHlasky.size() && !GplgHlasky[cislo].GUID.empty()) {
    return plgOdstranZnaky(GplgHlasky[cislo].GUID, u"{}");
  }
  return String(text);
}

// Keeps the check that was set before, so the destructor can restore it.
TplgKontrolaAkciBehu::TplgKontrolaAkciBehu(TplgKontrolaGUIDAkci& kontrola) : predchozi_(gKontrolaBehu) {
  gKontrolaBehu = &kontrola;
}

TplgKontrolaAkciBehu::~TplgKontrolaAkciBehu() { gKontrolaBehu = predchozi_; }

// Each action container's GUID is checked against the run's check, or against a local one that
// lives only for this call.
String SkriptAkciPrehledu(const TplgAkcePrehledu& akce) {
  TplgKontrolaGUIDAkci vlastni;
  TplgKontrolaGUIDAkci& kontrola = gKontrolaBehu != nullptr ? *gKontrolaBehu : vlastni;
  const String trida = akce.ClassName();
  String skript;
  const TplgSeznamAkci& seznam = akce.SeznamAkci();
  // The position p + 1 becomes PoradiVPodmenu. Null containers are skipped but still use up their
  // position.
  for (int p = 0; p < seznam.Count(); ++p) {
    const auto& kontejner = seznam.Objects(p);
    if (!kontejner) continue;
    kontrola.Over(kontejner->GUID, kontejner->NazevSys, trida);
    skript = SkriptAkce(skript, *kontejner, p + 1);
  }
  return skript;
}

// ---- Messages -------------------------------------------------------------------------------------

std::vector<String> SkriptyExternichHlasek(std::span<const TplgRadekHlasky> radky) {
  std::vector<String> davky;
  String radkyDavky;
  const auto uzavri = [&] {
    // Without the leading "\rUNION" and the trailing blank, the rows are one SELECT ... UNION list.
    const String select = radkyDavky.substr(6, radkyDavky.size() - 7);
    davky.push_back(u"WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( \r" + select + u") \r" +
                    u" MERGE INTO TabExtHlasky AS TRG\r" + u" USING IMP AS SRC\r" +
                    u" ON TRG.guid = SRC.GUID and TRG.Jazyk = SRC.Jazyk\r" + u" WHEN MATCHED \r" +
                    u"\tTHEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina\r" + u" WHEN NOT MATCHED \r" +
                    u"\tTHEN INSERT (GUID, Jazyk, Hlaska, Skupina)\r" +
                    u"\tVALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, SRC.Skupina );\r");
    radkyDavky.clear();
  };
  for (size_t i = 0; i < radky.size(); ++i) {
    const TplgRadekHlasky& r = radky[i];
    // Each row adds a "UNION SELECT" of literals after the earlier rows of the batch.
    radkyDavky = Format(u"%s\rUNION SELECT \rCAST(CAST(%s AS uniqueidentifier) AS BINARY(16)) AS GUID\r"
                        u", %d AS Jazyk\r, %s AS Hlaska\r, %s AS Skupina ",
                        {radkyDavky, plgNStr(r.GUID), r.Jazyk, plgNStr(r.Hlaska), plgNStr(r.Skupina)});
    // A batch is closed after every 30th row, and the rest after the loop. No rows give no
    // batches.
    if ((i + 1) % kRadkuHlasekVDavce == 0) uzavri();
  }
  if (!radkyDavky.empty()) uzavri();
  return davky;
}

std::vector<TplgRadekHlasky> RadkyExternichHlasek(const Ostrel& session) {
  std::vector<TplgRadekHlasky> radky;
  // The user's languages are selected again when this returns or throws.
  const NavratJazyka navrat(session);
  for (const int32_t jazyk : plgJazykyOstrelu) {
    // A language that cannot be selected is skipped; the messages are read in the language just
    // selected.
    if (!plgNastavJazyk(session, jazyk, plgJazykZadny)) continue;
    for (const TplgHlaska& hlaska : GplgHlasky) {
      if (hlaska.GUID.empty()) continue;
      // Messages numbered from plgPrvniCisloHlaskyVydejny go under the plug-in's group, lower ones
      // under the framework's group.
      radky.push_back({plgOdstranZnaky(hlaska.GUID, u"{}"), jazyk, plgHlaska(hlaska.SelfIdent),
                       hlaska.W >= plgPrvniCisloHlaskyVydejny ? plgSkupinaRegistrace() : String(kSkupinaFrameworku)});
    }
  }
  return radky;
}

// ---- The steps -------------------------------------------------------------------------------------

TplgRegistrace SkriptyExternichAtributu(std::vector<TplgDPSNExtAttr>& cekajici, const TplgDefinice& definice) {
  TplgRegistrace r;
  for (int i = 1; const TplgExterniAtribut* a = definice.ExtAtribut(i); ++i) {
    if (!DefinicePlati(a->Legislativa)) continue;
    // The section title is added only before the first applicable attribute, so an empty result
    // means nothing applies.
    if (r.Davky.empty()) r.Sekce(plgHlaska(kTxtExterniAtributy));
    // A browse editor named by DPSN is recorded for SekceCekajicichPrehledu, which runs after the
    // browses are registered.
    if (a->TypExtAtr == eaBrowse && !a->ExtEd_BrowseDPSN.empty())
      cekajici.push_back({a->JmenoTabulky, a->JmenoSys, a->ExtEd_BrowseDPSN});
    r.Pridej(Format(plgHlaska(kTxtExterniAtribut), {a->JmenoTabulky, a->JmenoSys}), plgZnackaExtAtr,
             SkriptExterniAtribut(*a));
  }
  return r;
}

bool RegistrujExterniAtributy(const Ostrel& session, std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace) {
  // Uses the plug-in's global definitions.
  return RegistrujExterniAtributy(session, cekajici, alterace, plgDefinice());
}

bool RegistrujExterniAtributy(const Ostrel&, std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace,
                              const TplgDefinice& definice) {
  TplgRegistrace r = SkriptyExternichAtributu(cekajici, definice);
  // Nothing applies: success without running anything.
  if (r.Davky.empty()) return true;
  return alterace.Proved(plgHlaska(kTxtTitulekRegistrace), {}, r.Popisy, r.Davky);
}

TplgRegistrace SkriptyRegistrace(const Ostrel& session, const std::vector<TplgDPSNExtAttr>& cekajici,
                                 const TplgDefinice& definice) {
  // The action objects read the same definitions as the browses they are registered for.
  const TplgDefiniceAkci definiceAkci(definice);
  // Action GUIDs are unique at least across this registration, across the run when one is running.
  std::optional<TplgKontrolaGUIDAkci> kontrola;
  // Declared after `kontrola`, so it is destroyed first and puts back the null pointer before the
  // check it points to goes.
  std::optional<TplgKontrolaAkciBehu> kontrolaBehu;
  // Only when no run is active: a check local to this registration is created and installed.
  if (gKontrolaBehu == nullptr) kontrolaBehu.emplace(kontrola.emplace());
  TplgRegistrace r;
  // Browses come before the waiting browses, which read the numbers the browses get.
  SekcePrehledu(r, definice);
  SekceCekajicichPrehledu(r, cekajici);
  SekceExterniAkce(r, definice);
  SekceVazeb(r, definice);
  SekceSoudku(r, definice);
  SekceHlasek(r, session);
  SekceSkupiny(r);
  SekceVlastniInstalace(r);
  return r;
}

bool RegistrujPrehledy(const Ostrel& session, const std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace) {
  return RegistrujPrehledy(session, cekajici, alterace, plgDefinice());
}

bool RegistrujPrehledy(const Ostrel& session, const std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace,
                       const TplgDefinice& definice) {
  TplgRegistrace r = SkriptyRegistrace(session, cekajici, definice);
  // Runs even when no browse applies; the message and group sections always add batches.
  return alterace.Proved(plgHlaska(kTxtTitulekRegistrace), {}, r.Popisy, r.Davky);
}
