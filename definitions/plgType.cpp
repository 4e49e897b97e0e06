// The definition model: type table, standard columns, applicability and the small text helpers
// the definition units share.
#include "definitions/plgType.h"

namespace {

// Message-table rows of the standard columns' captions.
constexpr TplgTxt kTxtSystemoveCislo = 73;
// kTxtSysC is the short caption (JmenoVerejneZkrTxt) shared by both ID kinds; the other rows are
// full captions.
constexpr TplgTxt kTxtSysC = 74;
constexpr TplgTxt kTxtAutor = 75;
constexpr TplgTxt kTxtDatPorizeni = 76;
constexpr TplgTxt kTxtZmenil = 77;
constexpr TplgTxt kTxtDatZmeny = 78;
constexpr TplgTxt kTxtBlokovaniEditoru = 79;

// Row n must hold kind n (its SelfIdent), because plgStandardniAtribut uses the kind directly as
// the index. The plg_utaZadny row is all defaults, so it lends nothing. Fields left out keep their
// defaults (empty string, taBlbe, vDefault, nNic), which count as not given. The SazbaDPH and Cena
// rows have no JmenoSys, so those columns take their names from their own definition.
const TplgUzivatelskeAtributyDef kStandardniAtributy[plg_utaPosledni + 1] = {
    {plg_utaZadny, {}},
    {plg_utaSystemoveCislo,
     {.JmenoSys = u"ID",
      .JmenoVerejneTxt = kTxtSystemoveCislo,
      .JmenoVerejneZkrTxt = kTxtSysC,
      .Typ = taIdentity,
      .PK_UQ = puPrimaryKey,
      .Vyzadovany = vTrue,
      .Verejny = vFalse}},
    {plg_utaSystemoveCislo64,
     {.JmenoSys = u"ID",
      .JmenoVerejneTxt = kTxtSystemoveCislo,
      .JmenoVerejneZkrTxt = kTxtSysC,
      .Typ = taIdentity64,
      .PK_UQ = puPrimaryKey,
      .Vyzadovany = vTrue,
      .Verejny = vFalse}},
    {plg_utaAutor,
     {.JmenoSys = u"Autor",
      .JmenoVerejneTxt = kTxtAutor,
      .Typ = taNVarChar,
      .Delka = 128,
      .ServerDEFAULT = u"SUSER_SNAME()",
      .Verejny = vTrue,
      .SirkaSloupce = 15}},
    {plg_utaDatPorizeni,
     {.JmenoSys = u"DatPorizeni",
      .JmenoVerejneTxt = kTxtDatPorizeni,
      .Typ = taDateTime,
      .ServerDEFAULT = u"GETDATE()",
      .Verejny = vTrue,
      .SirkaSloupce = 20}},
    {plg_utaZmenil,
     {.JmenoSys = u"Zmenil",
      .JmenoVerejneTxt = kTxtZmenil,
      .Typ = taNVarChar,
      .Delka = 128,
      .NULL_ = nNULL,
      .Verejny = vTrue,
      .SirkaSloupce = 20}},
    {plg_utaDatZmeny,
     {.JmenoSys = u"DatZmeny",
      .JmenoVerejneTxt = kTxtDatZmeny,
      .Typ = taDateTime,
      .NULL_ = nNULL,
      .Verejny = vTrue,
      .SirkaSloupce = 20}},
    {plg_utaBlokovaniEditoru,
     {.JmenoSys = u"BlokovaniEditoru",
      .JmenoVerejneTxt = kTxtBlokovaniEditoru,
      .Typ = taSmallInt,
      .NULL_ = nNULL,
      .Vyzadovany = vTrue,
      .Verejny = vFalse}},
    {plg_utaGUID, {.JmenoSys = u"GUID", .JmenoVerejne = u"GUID", .Typ = taBinary, .Delka = 16, .Verejny = vFalse}},
    {plg_utaSazbaDPH, {.Typ = taNumeric_5_2, .NULL_ = nNULL, .ForeignKey = u"TabDPH(Sazba)", .Verejny = vTrue}},
    {plg_utaCena,
     {.Typ = taNumeric_19_6,
      .ServerDEFAULT = u"0.0",
      .Verejny = vTrue,
      .MaskaDisplay = u"#,##0.00",
      .Sumovat = true}},
    {plg_utaMena,
     {.JmenoSys = u"Mena",
      .JmenoVerejne = u"Měna",
      .Typ = taNVarChar,
      .Delka = 3,
      .ForeignKey = u"TabKodMen(Kod)",
      .Verejny = vTrue}},
    {plg_utaTextChyby,
     {.JmenoSys = u"TextChyby",
      .JmenoVerejne = u"Text chyby",
      .Typ = taNVarChar,
      .Delka = 255,
      .ServerDEFAULT = u"''",
      .Verejny = vTrue,
      .SirkaSloupce = 30}},
    {plg_utaImpSoubor,
     {.JmenoSys = u"ImpSoubor",
      .JmenoVerejne = u"Importní soubor",
      .Typ = taNVarChar,
      .Delka = 255,
      .ServerDEFAULT = u"''",
      .Verejny = vTrue,
      .SirkaSloupce = 30}},
    {plg_utaSkupZbo,
     {.JmenoSys = u"SkupZbo", .Typ = taNVarChar, .Delka = 3, .Verejny = vTrue, .OstrelAttr = u"TabKmenZbozi.SkupZbo"}},
    {plg_utaRegCis,
     {.JmenoSys = u"RegCis", .Typ = taNVarChar, .Delka = 30, .Verejny = vTrue, .OstrelAttr = u"TabKmenZbozi.RegCis"}},
};

// Read on every call of the one-argument DefinicePlati, and through it by TabulkaPlati; it stays 0
// until plgNastavLegislativu stores a value.
int g_legislativa = 0;

}  // namespace

// Rows must follow TplgTypAtributu in order, because the table is indexed by the type. P and S are
// non-zero only for the NUMERIC kinds: taNumeric_19_6 gives NUMERIC with P 19 and S 6. The
// identity kinds share their base type name and differ only in X = ptaIdentity.
const TplgDefTypu GplgDefTypu[taPosledni + 1] = {
    {taBlbe, u"", ptaZadny, 0, 0},
    {taInt, u"INT", ptaZadny, 0, 0},
    {taIdentity, u"INT", ptaIdentity, 0, 0},
    {taInt64, u"BIGINT", ptaZadny, 0, 0},
    {taIdentity64, u"BIGINT", ptaIdentity, 0, 0},
    {taSmallInt, u"SMALLINT", ptaZadny, 0, 0},
    {taByte, u"TINYINT", ptaZadny, 0, 0},
    {taBoolean, u"BIT", ptaZadny, 0, 0},
    {taVarChar, u"VARCHAR", ptaZadny, 0, 0},
    {taChar, u"CHAR", ptaZadny, 0, 0},
    {taText, u"TEXT", ptaZadny, 0, 0},
    {taNVarChar, u"NVARCHAR", ptaZadny, 0, 0},
    {taNChar, u"NCHAR", ptaZadny, 0, 0},
    {taNText, u"NTEXT", ptaZadny, 0, 0},
    {taBinary, u"BINARY", ptaZadny, 0, 0},
    {taVarBinary, u"VARBINARY", ptaZadny, 0, 0},
    {taImage, u"IMAGE", ptaZadny, 0, 0},
    {taDateTime, u"DATETIME", ptaZadny, 0, 0},
    {taTime, u"TIME", ptaZadny, 0, 0},
    {taNumeric_4_2, u"NUMERIC", ptaZadny, 4, 2},
    {taNumeric_5_2, u"NUMERIC", ptaZadny, 5, 2},
    {taNumeric_7_2, u"NUMERIC", ptaZadny, 7, 2},
    {taNumeric_9_2, u"NUMERIC", ptaZadny, 9, 2},
    {taNumeric_15_0, u"NUMERIC", ptaZadny, 15, 0},
    {taNumeric_19_2, u"NUMERIC", ptaZadny, 19, 2},
    {taNumeric_19_6, u"NUMERIC", ptaZadny, 19, 6},
    {taNumeric_20_6, u"NUMERIC", ptaZadny, 20, 6},
    {taNumeric_28_0, u"NUMERIC", ptaZadny, 28, 0},
    {taFloat, u"FLOAT", ptaZadny, 0, 0},
};

// Every value other than ptaIdentity, including ptaZadny, yields an empty view.
StringView plgPodtypText(TplgPodtypAtributu podtyp) { return podtyp == ptaIdentity ? u"IDENTITY" : u""; }

// TIME is among the types with a length. The NUMERIC kinds are not, because their precision and
// scale come fixed from GplgDefTypu.
bool plgTypMaDelku(TplgTypAtributu typ) {
  switch (typ) {
    case taVarChar:
    case taChar:
    case taNVarChar:
    case taNChar:
    case taBinary:
    case taVarBinary:
    case taTime:
      return true;
    default:
      return false;
  }
}

const TplgUzivatelskeAtributyDef& plgStandardniAtribut(TplgUzivatelskyTypAtributu kind) {
  // A kind past plg_utaRegCis, for example a cast byte, falls back to the empty plg_utaZadny row
  // instead of reading past the array.
  return kStandardniAtributy[kind <= plg_utaPosledni ? kind : plg_utaZadny];
}

// Nothing caches the value, so every later applicability test sees the new number.
void plgNastavLegislativu(int legislativa) { g_legislativa = legislativa; }
int plgAktualniLegislativa() { return g_legislativa; }

bool DefinicePlati(const TplgMnozinaLegislativa& legislativa, int aktualni) {
  // An empty set applies everywhere. Otherwise the number must be in the set, and Obsahuje rejects
  // numbers outside 0..255, so a legislation of 300 matches only empty sets.
  return legislativa.Prazdna() || legislativa.Obsahuje(aktualni);
}

bool DefinicePlati(const TplgMnozinaLegislativa& legislativa) {
  // Before plgNastavLegislativu runs, the stored number is 0, so a set holding 0 applies then.
  return DefinicePlati(legislativa, g_legislativa);
}

// Rejects, in this order: a missing definition, a "#" temporary table, a table flagged
// dtNeinstalovat, one that does not apply to the current legislation, and, in a Unicode run, one
// without dtUnicode.
bool TabulkaPlati(const TplgTabulkaDef* def, StringView aktualniDatabaze, StringView cilovaDatabaze,
                  bool unicode) {
  if (def == nullptr) return false;
  if (def->JmenoSys.starts_with(u'#')) return false;
  if (def->DalsiVlastnosti.Obsahuje(dtNeinstalovat)) return false;
  if (!DefinicePlati(def->Legislativa)) return false;
  if (unicode && !def->DalsiVlastnosti.Obsahuje(dtUnicode)) return false;
  // The database test runs only when both names are given; if either is empty, the table applies
  // whatever its Databaze says.
  if (!aktualniDatabaze.empty() && !cilovaDatabaze.empty()) {
    // An empty Databaze means the current database. Example: current "A", target "a" gives true,
    // since case is ignored; Databaze "B" with target "A" gives false.
    const StringView databaze = def->Databaze.empty() ? aktualniDatabaze : StringView(def->Databaze);
    return SameText(databaze, cilovaDatabaze);
  }
  return true;
}
