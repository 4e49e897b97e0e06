// The definition model: the record types, enumerations and flag sets in which the plug-in
// describes everything it owns in the host's database (tables with their columns and
// constraints, browses, browse folders, actions on host browses, attributes of host tables,
// triggers on host tables, links, change scripts, stored procedures and user functions), the
// type table and the standard columns.
//
// Records are plain aggregates whose fields follow the order of the system's definition
// records, so definition tables are written with designated initialisers. Strings are String;
// an empty string means "not given". A TplgTxt field next to a string field of the same name
// without "Txt" wins over it once texts are resolved (plgDefinice.h). Line lists (SELECT,
// ORDERBY, VyjmuteAttrPredka) are texts whose lines are separated by CR LF, CR or LF (the
// Text of a string list).
//
// Class references (DMAkceClass, EditorClass) are pointers to class descriptors: a descriptor
// names its class and carries its virtual constructors. The definitions only point at
// descriptors; the units that implement the classes supply the constructors, so those classes
// plug in without any change to the definitions.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/plgHlasky.h"
#include "dispensary/qdVyctyDefinic.h"
#include "rtl/String.h"

// The GUID under which the host asks an action object for its registration script; reserved, so
// no action definition may carry it.
inline constexpr StringView RegistracniGUID = u"{224BFCE4-62A1-4990-B723-FCF5BD14F45D}";

struct IOstrel;

// --- Enumerations -------------------------------------------------------------------------

// SQL type of a column; taBlbe = not given.
enum TplgTypAtributu : uint8_t {
  taBlbe,
  taInt,
  taIdentity,
  taInt64,
  taIdentity64,
  taSmallInt,
  taByte,
  taBoolean,
  taVarChar,
  taChar,
  taText,
  taNVarChar,
  taNChar,
  taNText,
  taBinary,
  taVarBinary,
  taImage,
  taDateTime,
  taTime,
  taNumeric_4_2,
  taNumeric_5_2,
  taNumeric_7_2,
  taNumeric_9_2,
  taNumeric_15_0,
  taNumeric_19_2,
  taNumeric_19_6,
  taNumeric_20_6,
  taNumeric_28_0,
  taFloat,
};
inline constexpr TplgTypAtributu taPosledni = taFloat;

enum TplgPodtypAtributu : uint8_t { ptaZadny, ptaIdentity };
enum TplgNULL : uint8_t { nNic, nNOTNULL, nNULL };
enum TplgBool : uint8_t { vDefault, vFalse, vTrue };
enum TplgPK_UQ : uint8_t { puNic, puPrimaryKey, puUnique };
enum TplgConstraint : uint8_t {
  coChyba,
  coPrimaryKey,
  coUnique,
  coCheck,
  coForeignKey,
  coDefault,
  coIndex,
  coIndexClustered,
};
enum TplgUzivatelskyTypAtributu : uint8_t {
  plg_utaZadny,
  plg_utaSystemoveCislo,
  plg_utaSystemoveCislo64,
  plg_utaAutor,
  plg_utaDatPorizeni,
  plg_utaZmenil,
  plg_utaDatZmeny,
  plg_utaBlokovaniEditoru,
  plg_utaGUID,
  plg_utaSazbaDPH,
  plg_utaCena,
  plg_utaMena,
  plg_utaTextChyby,
  plg_utaImpSoubor,
  plg_utaSkupZbo,
  plg_utaRegCis,
};
inline constexpr TplgUzivatelskyTypAtributu plg_utaPosledni = plg_utaRegCis;
// Cardinality of one direction of a link; tvZadny = the direction is not offered.
enum TplgTypVztahu : uint8_t { tvZadny, tv11, tv1N };
// Editor kind of an attribute added to a host table.
enum TplgTypExtAtr : uint8_t {
  eaChyba,
  eaUserDef,
  eaNormal,
  eaMemo,
  eaComboBox,
  eaBrowse,
  eaDateTime,
  eaTime,
  eaFile,
  eaDirectory,
  eaCalcEdit,
};

// Attribute flags (bit positions of TplgAtributTabulky::DalsiVlastnosti).
enum TplgDalsiVlastnostAtributu : uint8_t { daMimoTabulku, daObrazek, daProcPruh, daBarva, daStav };
// Table flags (bit positions of TplgTabulkaDef::DalsiVlastnosti).
enum TplgDalsiVlastnostTabulky : uint8_t {
  dtBezID,
  dtNeinstalovat,
  dtUnicode,
  dtDeditOmezeni,
  dtNovaVetaBezBlokovani,
};

// A one-byte set of flags of enumeration E (bit n = member n).
template <class E>
class TplgMnozinaVlastnosti {
 public:
  constexpr TplgMnozinaVlastnosti() = default;
  constexpr TplgMnozinaVlastnosti(std::initializer_list<E> members) {
    for (const E member : members) bits_ = static_cast<uint8_t>(bits_ | (1u << member));
  }
  constexpr bool Obsahuje(E member) const { return (bits_ >> member) & 1u; }
  constexpr bool Prazdna() const { return bits_ == 0; }
  constexpr uint8_t Bity() const { return bits_; }
  friend constexpr bool operator==(TplgMnozinaVlastnosti, TplgMnozinaVlastnosti) = default;

 private:
  uint8_t bits_ = 0;
};
using TplgDalsiVlastnostiAtributu = TplgMnozinaVlastnosti<TplgDalsiVlastnostAtributu>;
using TplgDalsiVlastnostiTabulky = TplgMnozinaVlastnosti<TplgDalsiVlastnostTabulky>;

// The legislations for which a definition applies (byte values 0..255); empty = all.
class TplgMnozinaLegislativa {
 public:
  TplgMnozinaLegislativa() = default;
  TplgMnozinaLegislativa(std::initializer_list<uint8_t> legislativy) {
    for (const uint8_t l : legislativy) bits_.set(l);
  }
  bool Obsahuje(int legislativa) const { return legislativa >= 0 && legislativa <= 255 && bits_.test(legislativa); }
  bool Prazdna() const { return bits_.none(); }

 private:
  std::bitset<256> bits_;
};

// --- Class references -----------------------------------------------------------------------

class TplgAkcePrehleduBase;  // root of the browse-action classes
class TCustomForm;           // record editors are forms (the record editor's class derives from it)
class TComponent;
struct ComponentDeleter;
class TDataSource;
struct TplgExtAkceDef;
struct TplgTridaEditoru;

// The virtual constructors of a browse-action class: Create serves a plug-in browse, CreateTab a
// command placed on a host browse.
using TplgVytvorAkci = std::unique_ptr<TplgAkcePrehleduBase> (*)(IOstrel* ostrel, TplgBrowse browse,
                                                                  const TplgTridaEditoru* editor);
using TplgVytvorAkciTab = std::unique_ptr<TplgAkcePrehleduBase> (*)(IOstrel* ostrel, const TplgExtAkceDef& def);
// The constructor of a record-editor form: the form as the form library's components are owned
// (vcl/Classes.h, Owned<TCustomForm>), made for the session, the action object that opens it and
// the data source of the record.
using TplgVytvorEditor = std::unique_ptr<TCustomForm, ComponentDeleter> (*)(TComponent* owner, IOstrel* ostrel,
                                                                          TplgAkcePrehleduBase* akce,
                                                                          TDataSource* data);

// Descriptor of a browse-action class. Two references denote the same class exactly when they
// point at the same descriptor; Jmeno is the class name used in messages and uniqueness checks.
struct TplgTridaAkci {
  const char16_t* Jmeno = u"";
  TplgVytvorAkci Create = nullptr;
  TplgVytvorAkciTab CreateTab = nullptr;
};
// Descriptor of a record-editor form class.
struct TplgTridaEditoru {
  const char16_t* Jmeno = u"";
  TplgVytvorEditor Create = nullptr;
};
using TplgAkcePrehleduBaseClass = const TplgTridaAkci*;  // nil = no actions
using TplgEditorClass = const TplgTridaEditoru*;         // nil = no editor

// --- Type table ---------------------------------------------------------------------------

struct TplgDefTypu {
  TplgTypAtributu SelfIdent;
  const char16_t* T;  // SQL type name
  TplgPodtypAtributu X;
  uint8_t P;  // precision
  uint8_t S;  // scale
};
// One row per TplgTypAtributu, indexed by it.
extern const TplgDefTypu GplgDefTypu[taPosledni + 1];
// Text of a subtype: empty for ptaZadny, "IDENTITY" for ptaIdentity.
StringView plgPodtypText(TplgPodtypAtributu podtyp);
// True for the seven types that take a length (Delka): [N]VARCHAR, [N]CHAR, [VAR]BINARY, TIME.
bool plgTypMaDelku(TplgTypAtributu typ);

// --- Records ------------------------------------------------------------------------------

// One column of a plug-in table.
struct TplgAtributTabulky {
  String JmenoSys{};
  String JmenoVerejne{};
  TplgTxt JmenoVerejneTxt = 0;
  String JmenoVerejneZkr{};
  TplgTxt JmenoVerejneZkrTxt = 0;
  TplgTypAtributu Typ = taBlbe;
  TplgUzivatelskyTypAtributu UTyp = plg_utaZadny;  // reset to plg_utaZadny by the preparation
  int16_t Delka = 0;                               // -1 = MAX, 0 = none
  String Pocitany{};                                 // expression of a computed column
  TplgNULL NULL_ = nNic;                           // nullability ("NULL" is a reserved word here)
  TplgPK_UQ PK_UQ = puNic;
  String ForeignKey{};  // Table(Column)
  String ServerDEFAULT{};
  String CHECK{};
  TplgBool Vyzadovany = vDefault;
  TplgBool Verejny = vDefault;
  String Konverze{};  // value=text lines
  TplgTxt KonverzeTxt = 0;
  uint8_t SirkaSloupce = 0;
  String MaskaDisplay{};
  bool Sumovat = false;
  String SkupinaNastav{};
  TplgTxt SkupinaNastavTxt = 0;
  String Hint{};
  TplgTxt HintTxt = 0;
  TplgDalsiVlastnostiAtributu DalsiVlastnosti{};
  String OstrelAttr{};  // host column Table.Column lending caption and conversion
};

// One constraint or index of a plug-in table.
struct TplgConstraintTabulky {
  String JmenoSys{};
  TplgConstraint Typ = coChyba;
  String Atributy{};
  String Vyraz{};
  String VlastniAtributy{};
  String CiziTabulka{};
  String CiziAtributy{};
  String Included{};
  String Where{};
};

// One plug-in table. Atributy and Constraints are the arrays with their counts.
struct TplgTabulkaDef {
  TplgTabulka SelfIdent = tZadna;
  String JmenoSys{};  // "#..." = a temporary table the installer never touches
  String Jmeno{};
  TplgTxt JmenoTxt = 0;
  TplgMnozinaLegislativa Legislativa{};
  String Databaze{};  // empty = the host's current database
  TplgTabulka Predek = tZadna;
  String VyjmuteAttrPredka{};  // line list
  std::vector<TplgAtributTabulky> Atributy{};
  std::vector<TplgConstraintTabulky> Constraints{};
  TplgDalsiVlastnostiTabulky DalsiVlastnosti{};
  String PrimarniKlic{};  // empty = "ID"
  String TriggerBeforeDelete{};
  String AfterCreateTable{};
  String DefiniceTriggeru{};
  bool _BylInitConstraints = false;

  int PocetAtributu() const { return static_cast<int>(Atributy.size()); }
  int PocetConstraints() const { return static_cast<int>(Constraints.size()); }
};

// Standard column of one kind: the defaults it lends to the empty fields of a column.
struct TplgUzivatelskeAtributyDef {
  TplgUzivatelskyTypAtributu SelfIdent;
  TplgAtributTabulky A;  // CHECK, when given, is a format with one %s for the column's JmenoSys
};
// One row per kind, indexed by TplgUzivatelskyTypAtributu.
const TplgUzivatelskeAtributyDef& plgStandardniAtribut(TplgUzivatelskyTypAtributu kind);

struct TplgSoudekDef {
  TplgSoudek SelfIdent = sdNeniVidet;
  String Jmeno{};  // at most 40 characters, unique
};

struct TplgVychoziNastaveniBrowse {
  TplgBrowse SelfIdent = bZadny;
  String Jmeno{};  // "*" = the public name of the main table
  TplgTxt JmenoTxt = 0;
  TplgTabulka HlavniTabulka = tZadna;
  String JmenoView{};
  String DefiniceView{};
  bool Neni_v_DB = false;
  String BlobTableName{};
  String SELECT{};   // line list
  String ORDERBY{};  // line list, each line optionally followed by " ASC" or " DESC"
  TplgAkcePrehleduBaseClass DMAkceClass = nullptr;
  TplgEditorClass EditorClass = nullptr;
  TplgSoudek Soudek = sdNeniVidet;
  TplgBrowse Predek = bZadny;
  TplgMnozinaLegislativa Legislativa{};
  String Pomocnicek{};
  TplgTxt PomocnicekTxt = 0;
  String AttrFor_sqlSklad{};
  String AttrFor_sqlSbornik{};
  String AttrFor_sqlPokladna{};
  String AttrFor_sqlIDObdobi{};
  String AttrFor_sqlIDMzdObd{};
  String AttrFor_sqlKategorieKJ{};
  String AttrFor_sqlRadaUctenek{};
  String GUID_ActionNew{};
  String GUID_ActionEdit{};
  String GUID_ActionDelete{};
};

// Commands of the plug-in placed on a host browse.
struct TplgExtAkceDef {
  int32_t BrowseID = 0;  // host browse number 1..99999
  TplgAkcePrehleduBaseClass DMAkceClass = nullptr;
  TplgEditorClass EditorClass = nullptr;
  String GUID_ActionNew{};
  String GUID_ActionEdit{};
  TplgMnozinaLegislativa Legislativa{};
};

// An attribute added to a host table.
struct TplgExterniAtribut {
  String JmenoTabulky{};
  String JmenoSys{};  // begins with exactly one "_"
  String JmenoVerejne{};
  TplgTxt JmenoVerejneTxt = 0;
  String JmenoVerejneZkr{};
  TplgTxt JmenoVerejneZkrTxt = 0;
  TplgTypAtributu Typ = taBlbe;
  uint16_t Delka = 0;
  bool Verejny = false;
  TplgBool Editovatelny = vDefault;  // vDefault = follow Verejny
  uint8_t SirkaSloupce = 0;
  String MaskaDisplay{};
  bool Sumovat = false;
  bool ProcentniPruh = false;
  bool Barva = false;
  bool Tisknout = false;
  bool StavAtr = false;
  bool Kopirovat = false;
  String Konverze{};
  TplgTxt KonverzeTxt = 0;
  String Poznamka{};
  TplgTxt PoznamkaTxt = 0;
  String Bublina{};
  TplgTxt BublinaTxt = 0;
  TplgTypExtAtr TypExtAtr = eaChyba;
  int32_t ExtEd_BrowseID = 0;
  String ExtEd_BrowseDPSN{};
  String ExtEd_Atr{};
  bool ExtEd_PrimaEditace = false;
  String ExtEd_Podminka{};
  String ExtEd_Zalozka{};
  TplgTxt ExtEd_ZalozkaTxt = 0;
  int32_t ExtEd_Poradi = 0;
  TplgMnozinaLegislativa Legislativa{};
};

// A trigger on a host table; its script begins with "CREATE TRIGGER et_" + JmenoTabulky.
struct TplgExterniTrigger {
  String JmenoTabulky{};
  TplgMnozinaLegislativa Legislativa{};
  String TriggerSkript{};
};

// A link between a plug-in browse and another browse or a host table.
struct TplgVztahDef {
  String GUIDVazby{};
  TplgMnozinaLegislativa Legislativa{};
  String TabLStr{};
  String NazevLP{};
  TplgTxt NazevLPTxt = 0;
  String NazevLPSys{};
  TplgTypVztahu TypLP = tvZadny;
  String TabPStr{};
  String NazevPL{};
  TplgTxt NazevPLTxt = 0;
  String NazevPLSys{};
  TplgTypVztahu TypPL = tvZadny;
  String Join{};  // a link of a browse to itself writes its main table as "<HT>"
};

struct TplgZmenovySkript {
  int64_t PlatiOd = 0;  // plug-in version from which the script applies
  String Skript{};        // SQL batch, or "UNICODE"
};

struct TplgUlozenaProcedura {
  TplgMnozinaLegislativa Legislativa{};
  String Databaze{};
  String Text{};  // the whole CREATE PROCEDURE text
};

struct TplgUzivatelskaFunkce {
  TplgMnozinaLegislativa Legislativa{};
  String Databaze{};
  String Text{};  // the whole CREATE FUNCTION text
};

// --- Applicability ------------------------------------------------------------------------

// The current legislation number of the host (SELECT Legislativa FROM TabHGlob), which the run
// reads once per process. Until it is set it is 0.
void plgNastavLegislativu(int legislativa);
int plgAktualniLegislativa();

// A definition applies when its set is empty or holds the legislation.
bool DefinicePlati(const TplgMnozinaLegislativa& legislativa, int aktualni);
bool DefinicePlati(const TplgMnozinaLegislativa& legislativa);

// The installer's test whether a table takes part (see the definition of each condition in the
// .cpp). Database names are compared ignoring case.
bool TabulkaPlati(const TplgTabulkaDef* def, StringView aktualniDatabaze, StringView cilovaDatabaze,
                  bool unicode);
