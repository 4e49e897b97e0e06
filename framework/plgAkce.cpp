// Browse actions: the action list, running an action, the edit session (dataset, lock, editor,
// save and cancel batches), the standard delete, the header ID, the first free number, the
// controller table.
#include "framework/plgAkce.h"

#include <vector>

#include "core/plgMain.h"
#include "core/plgSpravce.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "framework/PomFunkPlg.h"
#include "framework/plgQuery.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/DB.h"
#include "vcl/Forms.h"

namespace {

// Messages of the standard actions and of the delete question.
constexpr TplgTxt kTxtEditace = 10;
constexpr TplgTxt kTxtNovy = 11;
constexpr TplgTxt kTxtOprava = 12;
constexpr TplgTxt kTxtZrusit = 13;
constexpr TplgTxt kTxtSmazatAktualni = 5;
constexpr TplgTxt kTxtSmazatOznacene = 6;

// Virtual-key codes of the standard actions' shortcuts.
constexpr int32_t kVkF2 = 0x71;
constexpr int32_t kVkEnter = 0x0D;
constexpr int32_t kVkDelete = 0x2E;

// Holds the definitions installed by the innermost living TplgDefiniceAkci; null means
// plgDefinice() is in force. An action object copies the pointer in its constructor, so it keeps
// the definitions that were in force when it was created.
const TplgDefinice* g_definiceAkci = nullptr;

constexpr StringView kBlokovaniEditoru = u"BlokovaniEditoru";

bool JeIdentita(const TplgAtributTabulky& atribut) { return atribut.Typ == taIdentity || atribut.Typ == taIdentity64; }

// Fields the SQL generators see: those with a column definition (never the dataset's own
// record-number field), without identity columns.
bool ZapisujeSe(const TField& pole) { return pole.ColumnDef() != nullptr && !JeIdentita(*pole.ColumnDef()); }

// One record ID from the host (or from the last save) as the decimal text of an integer; the
// value is outside input, so anything else is refused before it reaches SQL.
String IDProSQL(const Variant& id) {
  // Non-string values are converted to a 64-bit integer directly. A string goes through
  // IDZeSeznamu and must give exactly one item: "42" passes, while "1,2" and a blank string are
  // refused.
  if (id.Type() != VT_BSTR) return IntToStr(id.ToInt64());
  const String text = id.ToString();
  const std::vector<String> cisla = IDZeSeznamu(text);
  if (cisla.size() != 1) throw EConvertError(u"'" + text + u"' is not a valid integer value");
  return cisla.front();
}

// The default mouse cursor once a save batch is done, whatever its outcome.
class VychoziKurzor {
 public:
  VychoziKurzor() = default;
  VychoziKurzor(const VychoziKurzor&) = delete;
  VychoziKurzor& operator=(const VychoziKurzor&) = delete;
  // Runs on every way out of the scope, including an exception from the save query.
  ~VychoziKurzor() { Screen().SetCursor(crDefault); }
};

// The field that holds a column of the given type (nothing for the types the dataset skips).
TField* NovePole(TDataSet& data, const TplgAtributTabulky& atribut) {
  // Returns null for taBlbe, taBinary and taVarBinary, and the dataset then has no field for them.
  // Identity columns do get a field, so the ID can be read, but ZapisujeSe keeps them out of
  // INSERT and UPDATE.
  const String& jmeno = atribut.JmenoSys;
  switch (atribut.Typ) {
    case taInt:
    case taIdentity: return &NewField<TIntegerField>(data, jmeno);
    case taInt64:
    case taIdentity64: return &NewField<TLargeintField>(data, jmeno);
    case taSmallInt: return &NewField<TSmallintField>(data, jmeno);
    case taByte: return &NewField<TByteField>(data, jmeno);
    case taBoolean: {
      auto& pole = NewField<TBooleanField>(data, jmeno);
      // The display texts for true and false, in that order.
      pole.SetDisplayValues(u"A;N");
      return &pole;
    }
    case taVarChar:
    case taChar: {
      // A length of -1 gets an unsized memo field instead of a sized string field.
      if (atribut.Delka == -1) return &NewField<TMemoField>(data, jmeno);
      auto& pole = NewField<TStringField>(data, jmeno);
      pole.SetSize(atribut.Delka);
      return &pole;
    }
    case taText: return &NewField<TMemoField>(data, jmeno);
    case taNVarChar:
    case taNChar: {
      if (atribut.Delka == -1) return &NewField<TWideMemoField>(data, jmeno);
      auto& pole = NewField<TWideStringField>(data, jmeno);
      pole.SetSize(atribut.Delka);
      return &pole;
    }
    case taNText: return &NewField<TWideMemoField>(data, jmeno);
    case taImage: return &NewField<TBlobField>(data, jmeno);
    case taDateTime: return &NewField<TDateTimeField>(data, jmeno);
    case taTime: return &NewField<TTimeField>(data, jmeno);
    case taFloat: {
      auto& pole = NewField<TFloatField>(data, jmeno);
      pole.SetDisplayFormat(atribut.MaskaDisplay);
      return &pole;
    }
    case taNumeric_4_2:
    case taNumeric_5_2:
    case taNumeric_7_2:
    case taNumeric_9_2:
    case taNumeric_15_0:
    case taNumeric_19_2:
    case taNumeric_19_6:
    case taNumeric_20_6:
    case taNumeric_28_0: {
      // Every numeric type is held as a float field with a precision of 6.
      auto& pole = NewField<TFloatField>(data, jmeno);
      pole.SetDisplayFormat(atribut.MaskaDisplay);
      pole.SetPrecision(6);
      return &pole;
    }
    case taBlbe:
    case taBinary:
    case taVarBinary: break;
  }
  return nullptr;
}

// Memo types are not included, so NastavVychoziHodnoty leaves memo fields NULL.
bool JeTextovePole(const TField& pole) {
  const TFieldType typ = pole.DataType();
  return typ == TFieldType::ftString || typ == TFieldType::ftWideString;
}

bool JeCiselnePole(const TField& pole) { return dynamic_cast<const TNumericField*>(&pole) != nullptr; }

}  // namespace

// ---- Definitions in force ---------------------------------------------------------------------

const TplgDefinice& plgDefiniceAkci() { return g_definiceAkci ? *g_definiceAkci : plgDefinice(); }

// The previous pointer is kept and restored by the destructor, so nested guards work like a stack
// as long as they end in reverse order of creation.
TplgDefiniceAkci::TplgDefiniceAkci(const TplgDefinice& definice) : predchozi_(g_definiceAkci) {
  g_definiceAkci = &definice;
}

TplgDefiniceAkci::~TplgDefiniceAkci() { g_definiceAkci = predchozi_; }

// ---- Construction and the action list ----------------------------------------------------------

TplgAkcePrehledu::TplgAkcePrehledu() : FDefinice(&plgDefiniceAkci()) {}

TplgAkcePrehledu::TplgAkcePrehledu(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : FDefinice(&plgDefiniceAkci()), FBrowse(browse), FOstrel_(ostrel), FPlgEditorClass(editor) {
  // A browse without settings leaves FTabulka at its default, and PridejStandardniAkce then adds
  // nothing.
  if (const TplgVychoziNastaveniBrowse* prehled = FDefinice->Prehled(FBrowse)) FTabulka = prehled->HlavniTabulka;
  FSetrideneAtributy = plgSeznamAtributu(*FDefinice, FTabulka);
  PridejStandardniAkce();
  // Bound last, so that a constructor that fails leaves no dangling entry behind.
  SpravceOstrelu().NastavAkce(FOstrel_, this);
}

TplgAkcePrehledu::TplgAkcePrehledu(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TplgAkcePrehledu(ostrel, bZadny, definice.EditorClass) {}

// Clears the entry made by the constructor, so the manager holds no pointer to a destroyed object.
TplgAkcePrehledu::~TplgAkcePrehledu() { SpravceOstrelu().NastavAkce(FOstrel_, nullptr); }

void TplgAkcePrehledu::PridejStandardniAkce() {
  const TplgVychoziNastaveniBrowse* prehled = FDefinice->Prehled(FBrowse);
  if (!prehled) return;
  struct Standardni {
    StringView nazevSys;
    TplgTxt nazev;
    int32_t hotKey;
    const String& guid;
    void (TplgAkcePrehledu::*akce)();
  };
  const Standardni standardni[] = {
      {u"ActionNew", kTxtNovy, kVkF2, prehled->GUID_ActionNew, &TplgAkcePrehledu::ActionNew},
      {u"ActionEdit", kTxtOprava, kVkEnter, prehled->GUID_ActionEdit, &TplgAkcePrehledu::ActionEdit},
      {u"ActionDelete", kTxtZrusit, kVkDelete, prehled->GUID_ActionDelete, &TplgAkcePrehledu::ActionDelete},
  };
  for (const Standardni& s : standardni) {
    // A standard action is offered only when the browse's settings give it a GUID.
    if (s.guid.empty()) continue;
    // Called through the member pointer, so a descendant's override is what runs.
    PridejAkciTxt(s.nazevSys, s.nazev, true, 0, false, u"", kzpNikdy, s.hotKey, kTxtEditace, s.guid,
                  [this, akce = s.akce] { (this->*akce)(); });
  }
}

void TplgAkcePrehledu::PridejKontejner(std::unique_ptr<TplgAkctionContainer> akce) {
  // The GUID is checked before the action is stored. It is copied first because the order in which
  // call arguments are evaluated is unspecified, so reading it in the same call as the move could
  // see a moved-from pointer.
  plgKontrolaGUIDAkce(akce->GUID);
  String guid = akce->GUID;
  FSeznamAkci.AddObject(std::move(guid), std::move(akce));
}

void TplgAkcePrehledu::PridejAkci(StringView nazevSys, StringView nazev, bool verejna, StringView parametry,
                                  TKdyZapsatParametry kdyZapsatParametry, int32_t hotKey, StringView nazevPodmenu,
                                  StringView guid, TplgJednaAkce akce) {
  PridejKontejner(std::make_unique<TplgAkctionContainer>(TplgAkctionContainer{
      .NazevSys = String(nazevSys),
      .Nazev = String(nazev),
      .Akce = std::move(akce),
      .GUID = String(guid),
      .HotKey = hotKey,
      .Verejna = verejna,
      .NazevPodmenu = String(nazevPodmenu),
      .KdyZapsatParametry = kdyZapsatParametry,
      .Parametry = String(parametry),
  }));
}

void TplgAkcePrehledu::PridejAkciTxt(StringView nazevSys, TplgTxt nazevTxt, bool verejna, TplgTxt napovedaTxt,
                                     bool pridatOddelovacMenu, StringView parametry,
                                     TKdyZapsatParametry kdyZapsatParametry, int32_t hotKey, TplgTxt nazevPodmenuTxt,
                                     StringView guid, TplgJednaAkce akce) {
  // Names come from plgHlaska, and the text numbers are stored alongside them.
  PridejKontejner(std::make_unique<TplgAkctionContainer>(TplgAkctionContainer{
      .NazevSys = String(nazevSys),
      .Nazev = plgHlaska(nazevTxt),
      .NazevTxt = nazevTxt,
      .Akce = std::move(akce),
      .GUID = String(guid),
      .HotKey = hotKey,
      .Verejna = verejna,
      .NazevPodmenu = plgHlaska(nazevPodmenuTxt),
      .NazevPodmenuTxt = nazevPodmenuTxt,
      .KdyZapsatParametry = kdyZapsatParametry,
      .Parametry = String(parametry),
      .PridatOddelovacMenu = pridatOddelovacMenu,
      .NapovedaTxt = napovedaTxt,
  }));
}

// ---- Running an action -------------------------------------------------------------------------

String TplgAkcePrehledu::SpustAkci(StringView guid) {
  // The registration GUID, matched without regard to case, returns the script of all actions.
  // Every other call returns an empty string, also when the GUID is unknown.
  if (SameText(guid, RegistracniGUID)) return SkriptAkciPrehledu(*this);
  const int index = FSeznamAkci.IndexOf(guid);
  if (index < 0) return {};
  // A container without a callable target is skipped.
  if (const auto& akce = FSeznamAkci.Objects(index); akce && akce->Akce) akce->Akce();
  return {};
}

// Only a session whose browse system name starts with "hvw_", in any case, counts.
bool TplgAkcePrehledu::JePrehledPluginu() { return FOstrel_ && StartsText(u"hvw_", FOstrel_.GetBrowseSystemName()); }

bool TplgAkcePrehledu::LzeSpustitAkci(bool sAktualnimZaznamem) {
  if (!JePrehledPluginu()) return false;
  const TplgTabulkaDef* tabulka = FDefinice->Tabulka(FTabulka);
  // A table without a definition, or one marked dtNeinstalovat, has no runnable actions.
  if (!tabulka || tabulka->DalsiVlastnosti.Obsahuje(dtNeinstalovat)) return false;
  // Actions on a record also need a non-blank current ID.
  return !sAktualnimZaznamem || !Trim(FOstrel_.GetCurrentId().ToString()).empty();
}

// ---- Values in SQL -----------------------------------------------------------------------------

String HodnotaProSQL(const TField& pole) {
  // Each type becomes an SQL literal: text quoted, Unicode text through plgNStr, integers as
  // decimal, booleans as 1 or 0, and floats with six decimals. Types not listed fall back to NULL.
  if (pole.IsNull()) return u"NULL";
  switch (pole.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: return QuotedStr(pole.AsString());
    case TFieldType::ftWideString:
    case TFieldType::ftWideMemo: return plgNStr(pole.AsString());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftByte: return IntToStr(pole.AsLargeInt());
    case TFieldType::ftBoolean: return pole.AsBoolean() ? u"1" : u"0";
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: return plgSQLCislo(u"%.6f", pole.AsFloat());
    case TFieldType::ftDateTime: return plgSQLDatumCas(true, pole.AsDateTime());
    case TFieldType::ftTime: {
      // A time of day has no date, and midnight is a value like any other.
      const DateTimeParts cas = DecodeDateTime(pole.AsDateTime());
      // 8:05:03 and 7 ms give '08:05:03.007'.
      return QuotedStr(
          Format(u"%.2d:%.2d:%.2d.%.3d", {cas.hour, cas.minute, cas.second, cas.millisecond}));
    }
    case TFieldType::ftBlob: {
      const auto& blob = static_cast<const TBlobField&>(pole);
      const std::string bajty = blob.AsBytes();
      return plgBinarniLiteral({reinterpret_cast<const uint8_t*>(bajty.data()), bajty.size()});
    }
    case TFieldType::ftUnknown: break;
  }
  return u"NULL";
}

// The mark is set by PripravPole's OnChange handler, and only while BeforePost is attached.
bool TplgAkcePrehledu::FieldWasChanged(const TField& field) { return field.ChangeMark(); }

// ---- The edit session --------------------------------------------------------------------------

const TplgTabulkaDef* TplgAkcePrehledu::DefiniceTabulky() const { return FDefinice->Tabulka(FTabulka); }

String TplgAkcePrehledu::JmenoTabulky() const { return plgJmenoTabulky(*FDefinice, FTabulka); }

// The mode lives in the dataset's tag; without a dataset it is 0.
int64_t TplgAkcePrehledu::Rezim() const { return FMemDataSet ? FMemDataSet->Rezim() : 0; }

// The whole tag is overwritten, so this also clears BlokovanoJinymUzivatelem. The dataset must
// exist.
void TplgAkcePrehledu::NastavRezim(int64_t rezim) { FMemDataSet->SetTag(static_cast<intptr_t>(rezim)); }

// Ends the running New or Edit: whatever still holds the record is let go, the dataset is freed.
class TplgAkcePrehledu::Uklid {
 public:
  explicit Uklid(TplgAkcePrehledu& akce) : akce_(akce) {}
  Uklid(const Uklid&) = delete;
  Uklid& operator=(const Uklid&) = delete;
  // On the normal way out the command has let go already; on an error's way a failing release
  // must not replace the error that is travelling.
  ~Uklid() {
    try {
      akce_.UkonciEditaci();
    } catch (...) {
    }
    // The data source is freed before the dataset it points at.
    akce_.FDataSourceEdit.reset();
    akce_.FMemDataSet.reset();
  }

 private:
  TplgAkcePrehledu& akce_;
};

void TplgAkcePrehledu::VytvorDataSet() {
  // The dataset is created even when the table has no definition; it then has no fields.
  FMemDataSet = Make<TplgQuery>(nullptr);
  const TplgTabulkaDef* tabulka = DefiniceTabulky();
  if (!tabulka) return;
  for (const TplgAtributTabulky& atribut : tabulka->Atributy) {
    // Computed attributes and attributes outside the table get no field.
    if (!atribut.Pocitany.empty() || atribut.DalsiVlastnosti.Obsahuje(daMimoTabulku)) continue;
    if (TField* pole = NovePole(*FMemDataSet, atribut)) PripravPole(*pole, atribut);
  }
}

void TplgAkcePrehledu::PripravPole(TField& pole, const TplgAtributTabulky& atribut) {
  // Origin names the column as Table.Column.
  pole.SetOrigin(JmenoTabulky() + u"." + atribut.JmenoSys);
  pole.SetColumnDef(&atribut);
  // Fields are not required, so the dataset does not refuse a Post with empty fields.
  pole.SetRequired(false);
  // Loading values marks nothing: only while the save handler is attached do writes count.
  pole.OnChange = [this](TField* zmenene) {
    if (FMemDataSet && FMemDataSet->BeforePost) zmenene->SetChangeMark(true);
  };
  if (atribut.Konverze.empty()) return;
  pole.SetAlignment(TAlignment::taLeftJustify);
  // Each call parses the conversion text again, and the field shows the display text for its
  // stored value.
  pole.OnGetText = [konverze = atribut.Konverze](TField* zdroj, String& text, bool) {
    TStringList radky;
    radky.SetText(konverze);
    text = plgKonverzeHodnoty(zdroj->IsNull(), zdroj->AsString(), radky);
  };
  pole.OnSetText = [konverze = atribut.Konverze](TField* cil, const String& text) {
    const TStringList obracene = plgProhodNazevHodnotu(konverze);
    const int radek = obracene.IndexOfName(text);
    // Typed text that is not a display name is stored as typed. A display name that maps to
    // "NULL", in any case, clears the field.
    if (radek < 0) return cil->SetAsString(text);
    const String hodnota = obracene.ValueFromIndex(radek);
    if (SameText(hodnota, u"NULL")) return cil->Clear();
    cil->SetAsString(hodnota);
  };
}

void TplgAkcePrehledu::OdpojUdalosti() {
  FMemDataSet->BeforePost = nullptr;
  FMemDataSet->AfterCancel = nullptr;
  // With BeforePost detached, a Post saves nothing and writes leave no mark. The cleared marks
  // make the next save start from nothing changed.
  for (TField* pole : FMemDataSet->FieldList()) pole->SetChangeMark(false);
}

void TplgAkcePrehledu::OtevriPrazdny() {
  // Leaves exactly one record, newly appended: a pending edit is cancelled and every stored record
  // is deleted.
  if (FMemDataSet->Editing()) FMemDataSet->Cancel();
  if (!FMemDataSet->Active()) FMemDataSet->Open();
  FMemDataSet->First();
  while (!FMemDataSet->IsEmpty()) FMemDataSet->Delete();
  FMemDataSet->Append();
}

bool TplgAkcePrehledu::NactiZaznam(const Variant& id) {
  // The ID is converted first, so a bad ID throws before the dataset is touched.
  const String idSQL = IDProSQL(id);
  OtevriPrazdny();
  std::vector<TField*> sloupce;
  String seznam;
  for (TField* pole : FMemDataSet->FieldList()) {
    // Only column-defined fields are loaded. Their position in this list is their column's
    // position in the SELECT, which the assignment by index below relies on.
    if (!pole->ColumnDef()) continue;
    seznam += (sloupce.empty() ? u"" : u",") + pole->FieldName();
    sloupce.push_back(pole);
  }
  const OxQuery zaznam =
      FOstrel_.OpenSql(Format(u"SELECT %s FROM %s WHERE %s=%s", {seznam, JmenoTabulky(), u"ID", idSQL}));
  // When no row is found, the dataset is left in append mode and the caller cancels it.
  if (zaznam.Eof()) return false;
  for (size_t i = 0; i < sloupce.size(); ++i) sloupce[i]->SetValue(zaznam.GetField(static_cast<int32_t>(i)));
  // Callers detach BeforePost beforehand, so this Post saves nothing. The record is then reopened
  // for editing.
  FMemDataSet->Post();
  FMemDataSet->First();
  FMemDataSet->Edit();
  return true;
}

void TplgAkcePrehledu::NastavVychoziHodnoty() {
  const std::vector<TField*>& pole = FMemDataSet->FieldList();
  for (auto it = pole.rbegin(); it != pole.rend(); ++it) {
    TField& jedno = **it;
    const TplgAtributTabulky* atribut = jedno.ColumnDef();
    // Fills only fields that are still NULL, whose NULL_ is not nNULL, that have no server default
    // and are not identity columns. Text fields get an empty string, numeric fields get 0, and
    // other types stay NULL.
    if (!atribut || !jedno.IsNull() || atribut->NULL_ == nNULL || !atribut->ServerDEFAULT.empty() ||
        JeIdentita(*atribut))
      continue;
    if (JeTextovePole(jedno)) {
      jedno.SetAsString(u"");
    } else if (JeCiselnePole(jedno)) {
      jedno.SetValue(Variant(0));
    }
  }
}

bool TplgAkcePrehledu::PripravNovouVetu() {
  NastavRezim(RezimNovaVeta);
  OdpojUdalosti();
  OtevriPrazdny();
  NastavVychoziHodnoty();
  bool prerusit = false;
  // A handler that sets prerusit ends the action before anything is written.
  OnNovaVeta(*FMemDataSet, prerusit, true);
  if (prerusit) return false;
  // With a lock column, ZablokujZaznam(true) posts the record. BeforePost then runs PredUlozenim,
  // which INSERTs the row with this session's SPID as the lock and stores the new ID in FLastID.
  // Without a lock column the call returns false, and the record stays appended in memory, so the
  // final save is an INSERT.
  if (ZablokujZaznam(true)) {
    // The row exists now, with the lock: the editor works on it, and the final save is an UPDATE.
    OdpojUdalosti();
    if (!NactiZaznam(FLastID)) throw Exception(Format(u"%s: ID=%s", {JmenoTabulky(), FLastID.ToString()}));
    // Redoes the in-memory part of the lock on the reloaded record without writing. It reattaches
    // AfterCancel, so a cancel deletes the inserted row.
    ZablokujZaznam(false);
  }
  return true;
}

bool TplgAkcePrehledu::PripravOpravu() {
  if (!FMemDataSet) return false;  // only inside a running New or Edit
  const Variant id = FOstrel_.GetCurrentId();
  if (Trim(id.ToString()).empty()) return false;
  NastavRezim(RezimOprava);
  OdpojUdalosti();
  if (!NactiZaznam(id)) {
    // Deleted by someone else since the browse was read: nothing to edit, nothing written.
    FMemDataSet->Cancel();
    return false;
  }
  // A row with no lock yet gets this session's SPID written to it. When another session's lock is
  // there, only the BlokovanoJinymUzivatelem flag is set and nothing is written.
  ZablokujZaznam(true);
  return true;
}

bool TplgAkcePrehledu::ZablokujZaznam(bool sZapisem) {
  // Attached first, so that a Post made with sZapisem saves the lock.
  FMemDataSet->BeforePost = [this](TDataSet*) { PredUlozenim(); };
  TField* zamek = FMemDataSet->FindField(kBlokovaniEditoru);
  const TplgTabulkaDef* tabulka = DefiniceTabulky();
  const bool novaVeta = Rezim() == RezimNovaVeta;
  // The lock applies only when the lock column exists: always in edit mode, and for a new record
  // unless the table has dtNovaVetaBezBlokovani.
  const bool plati = zamek && (Rezim() == RezimOprava ||
                               (novaVeta && !(tabulka && tabulka->DalsiVlastnosti.Obsahuje(dtNovaVetaBezBlokovani))));
  if (plati) {
    if (novaVeta || zamek->IsNull()) {
      FMemDataSet->SetTag(FMemDataSet->Tag() & ~BlokovanoJinymUzivatelem);
      // The SPID is written without a change mark, since DavkaUpdate includes the lock column
      // regardless.
      zamek->SetValue(Variant(FOstrel_.GetSpid()));
      zamek->SetChangeMark(false);
      if (sZapisem) {
        FMemDataSet->Post();
        // FDrzenoID is what PoZruseni later releases: the inserted row's new ID, or the edited
        // record's ID.
        FDrzenoID = novaVeta ? FLastID : FMemDataSet->FieldByName(u"ID").Value();
        FMemDataSet->Edit();
      }
      FMemDataSet->AfterCancel = [this](TDataSet*) { PoZruseni(); };
      // The new row's ID goes into memory, so later saves and GetIDHlavicky use it.
      if (novaVeta) FMemDataSet->FieldByName(u"ID").SetValue(FLastID);
      // The row keeps the lock; the memory record holds NULL, so that the final UPDATE writes
      // BlokovaniEditoru=NULL and releases the lock together with the user's changes.
      FMemDataSet->BeforePost = nullptr;
      zamek->Clear();
      FMemDataSet->Post();
      FMemDataSet->Edit();
      FMemDataSet->BeforePost = [this](TDataSet*) { PredUlozenim(); };
    } else {
      FMemDataSet->SetTag(FMemDataSet->Tag() | BlokovanoJinymUzivatelem);
    }
  }
  // The editor starts with an unmodified dataset after these internal posts.
  FMemDataSet->SetModified(false);
  // Also true when another session holds the lock.
  return plati;
}

// ---- Saving ------------------------------------------------------------------------------------

void TplgAkcePrehledu::PredUlozenim() {
  // Insert state gives an INSERT batch, and any other state an UPDATE batch. An empty batch sends
  // nothing and sets FLastID to Null.
  const String davka = FMemDataSet->State() == TDataSetState::dsInsert ? DavkaInsert() : DavkaUpdate();
  if (davka.empty()) {
    FLastID = Variant::Null();
    return;
  }
  const VychoziKurzor kurzor;
  // The batch's single result is the saved row's ID.
  FLastID = FOstrel_.OpenSql(davka).GetField(0);
  // A save that writes BlokovaniEditoru=NULL has released the lock.
  if (const TField* zamek = FMemDataSet->FindField(kBlokovaniEditoru); zamek && zamek->IsNull())
    FDrzenoID = Variant::Null();
}

String TplgAkcePrehledu::DavkaUpdate() {
  // Zmenil and DatZmeny are set on the server, and the after-update script is added, only when the
  // editor implements IplgEditorZaznamu and reports a change.
  const auto* editor = dynamic_cast<const IplgEditorZaznamu*>(FPlgEditor.get());
  const bool zmena = editor && editor->BylaZmena();
  String seznam;
  for (TField* pole : FMemDataSet->FieldList()) {
    if (!ZapisujeSe(*pole)) continue;
    const String& jmeno = pole->FieldName();
    String hodnota;
    if (SameText(jmeno, u"Zmenil") && zmena) {
      hodnota = u"SUSER_SNAME()";
    } else if (SameText(jmeno, u"DatZmeny") && zmena) {
      hodnota = u"GETDATE()";
    } else if (SameText(jmeno, kBlokovaniEditoru) || FieldWasChanged(*pole)) {
      hodnota = HodnotaProSQL(*pole);
    } else {
      continue;
    }
    // Each item is prefixed with a comma, and substr(1) below drops the first one. For example, A
    // changed to 5 with a NULL lock on ID 7 gives UPDATE T SET, then A=5, BlokovaniEditoru=NULL,
    // then WHERE ID=7, each on its own line.
    seznam = Format(u"%s,\r%s=%s", {seznam, jmeno, hodnota});
  }
  if (seznam.empty()) return {};
  const String id = HodnotaProSQL(FMemDataSet->FieldByName(u"ID"));
  const String prikaz = Format(u"UPDATE %s SET %s\rWHERE %s=%s", {JmenoTabulky(), seznam.substr(1), u"ID", id});
  const String skript = zmena ? AfterUpdateSkript() : String();
  if (skript.empty()) return Format(u"%s\rSELECT %s", {prikaz, id});
  // With a script, the UPDATE and the script share one transaction. An error after either one
  // rolls both back and skips SELECT @ID.
  return Format(
      u"BEGIN TRANSACTION\rDECLARE @ID INT\r%s\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET @ID=%s\r%s\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:",
      {prikaz, id, skript});
}

String TplgAkcePrehledu::DavkaInsert() {
  // @ID is declared BIGINT when any column is a 64-bit identity.
  bool identita64 = false;
  if (const TplgTabulkaDef* tabulka = DefiniceTabulky())
    for (const TplgAtributTabulky& atribut : tabulka->Atributy) identita64 = identita64 || atribut.Typ == taIdentity64;
  String sloupce;
  String hodnoty;
  for (TField* pole : FMemDataSet->FieldList()) {
    // NULL fields are left out, so the server's defaults apply to them.
    if (!ZapisujeSe(*pole) || pole->IsNull()) continue;
    sloupce = Format(u"%s,%s", {sloupce, pole->FieldName()});
    hodnoty = Format(u"%s,%s", {hodnoty, HodnotaProSQL(*pole)});
  }
  if (sloupce.empty()) return {};
  const String prikaz = Format(u"INSERT %s(%s)VALUES(%s)", {JmenoTabulky(), sloupce.substr(1), hodnoty.substr(1)});
  const String skript = AfterInsertSkript();
  // SCOPE_IDENTITY() returns the identity value generated by this INSERT.
  if (skript.empty()) return Format(u"%s\rSELECT SCOPE_IDENTITY()", {prikaz});
  return Format(
      u"BEGIN TRANSACTION\rDECLARE @ID %s\r%s\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET @ID=SCOPE_IDENTITY()\r%s\r"
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:",
      {identita64 ? u"BIGINT" : u"INT", prikaz, skript});
}

// ---- Cancel and the end of an edit -------------------------------------------------------------

// The after-cancel handler: the lock is released, or the pre-inserted row deleted.
void TplgAkcePrehledu::PoZruseni() {
  // Nothing is held before any lock, or after a successful save that cleared the lock.
  if (FDrzenoID.IsNullOrEmpty()) return;
  // A release that fails is tried once more: a lock left behind keeps the row read-only for
  // everyone until it is cleared in the database.
  try {
    UvolniZaznam(FDrzenoID);
  } catch (const Exception&) {
    // A second failure propagates, and FDrzenoID stays set.
    UvolniZaznam(FDrzenoID);
  }
  FDrzenoID = Variant::Null();
}

void TplgAkcePrehledu::UvolniZaznam(const Variant& id) {
  const String idSQL = IDProSQL(id);
  // For a new record the pre-inserted row is deleted through the table's delete script; for an
  // edit only the lock is cleared.
  if (Rezim() == RezimNovaVeta) {
    FOstrel_.ExecSql(Format(plgSkriptSmazani(*FDefinice, FTabulka, false), {idSQL}));
  } else {
    FOstrel_.ExecSql(Format(u"UPDATE %s SET BlokovaniEditoru=NULL WHERE %s=%s", {JmenoTabulky(), u"ID", idSQL}));
  }
}

// Lets go of the record: the editor is freed, an edit still open is cancelled (which releases),
// and a lock or pre-insert still held (the handler was detached when it failed) is released too.
void TplgAkcePrehledu::UkonciEditaci() {
  // Cancelling runs PoZruseni when AfterCancel is attached, and the direct call covers the case
  // where it is not. After one success FDrzenoID is Null, so the second call does nothing.
  FPlgEditor.reset();
  if (FMemDataSet && FMemDataSet->Editing()) FMemDataSet->Cancel();
  PoZruseni();
}

// After the editor, in this order also after an error: the editor freed, the record let go, the
// data source freed, the browse refreshed.
void TplgAkcePrehledu::DokonciEditor() {
  UkonciEditaci();
  FDataSourceEdit.reset();
  // Refreshes the browse and, for a new record, moves to FLastID.
  ObnovPrehled(Rezim() == RezimNovaVeta);
}

void TplgAkcePrehledu::ZobrazEditor() {
  // Without an editor class nothing is shown. The caller's UkonciEditaci then cancels the edit and
  // releases the held record.
  if (!FPlgEditorClass || !FPlgEditorClass->Create) return;
  FDataSourceEdit = Make<TDataSource>(nullptr);
  FDataSourceEdit->SetDataSet(FMemDataSet.get());
  try {
    FPlgEditor = FPlgEditorClass->Create(&Application(), FOstrel_.Raw(), this, FDataSourceEdit.get());
    Screen().SetCursor(crDefault);
    FPlgEditor->ShowModal();
  } catch (...) {
    try {
      DokonciEditor();
    } catch (...) {
    }
    throw;
  }
  DokonciEditor();
}

void TplgAkcePrehledu::ObnovPrehled(bool novaVeta) {
  FOstrel_.RefreshBrowse(novaVeta);
  if (novaVeta && !FLastID.IsNullOrEmpty()) FOstrel_.LocateRecord(u"ID", FLastID);
}

// ---- Standard actions --------------------------------------------------------------------------

void TplgAkcePrehledu::ActionNew() {
  if (!LzeSpustitAkci(false)) return;
  // The dataset is created before Uklid, so Uklid frees it on every way out.
  VytvorDataSet();
  const Uklid uklid(*this);
  if (PripravNovouVetu()) ZobrazEditor();
  // On the normal path, errors from the release propagate from this call rather than being
  // swallowed in Uklid.
  UkonciEditaci();
}

void TplgAkcePrehledu::ActionEdit() {
  if (!LzeSpustitAkci(true)) return;
  VytvorDataSet();
  const Uklid uklid(*this);
  if (PripravOpravu()) {
    ZobrazEditor();
  } else {
    // The record is gone: the refreshed browse shows it.
    ObnovPrehled(false);
  }
  UkonciEditaci();
}

// Default hooks: a new record is left unchanged and there are no after-save scripts, so the
// batches run without a transaction.
void TplgAkcePrehledu::OnNovaVeta(TDataSet&, bool&, bool) {}

String TplgAkcePrehledu::AfterInsertSkript() { return {}; }

String TplgAkcePrehledu::AfterUpdateSkript() { return {}; }

void TplgAkcePrehledu::ActionDelete() {
  if (!LzeSpustitAkci(true)) return;
  // Marked IDs win; without them the current ID is used. Both are parsed to integers before the
  // question is asked.
  std::vector<String> id = IDZeSeznamu(FOstrel_.GetMarkedIds());
  if (id.empty()) id = IDZeSeznamu(FOstrel_.GetCurrentId().ToString());
  // Three IDs ask the marked-records text followed by " (3) ?".
  const String otazka = id.size() == 1 ? plgHlaska(kTxtSmazatAktualni)
                                       : Format(u"%s (%d) ?", {plgHlaska(kTxtSmazatOznacene), id.size()});
  try {
    if (FOstrel_.AskYesNo(otazka)) {
      const String sablona = plgSkriptSmazani(*FDefinice, FTabulka, true);
      // Each ID runs its own statement. A failure stops the rest, and the browse is refreshed
      // either way.
      for (const String& jedno : id) FOstrel_.ExecSql(Format(sablona, {jedno}));
    }
  } catch (...) {
    FOstrel_.RefreshBrowse(true);
    throw;
  }
  FOstrel_.RefreshBrowse(true);
}

// ---- The header of a line browse ---------------------------------------------------------------

bool TplgAkcePrehledu::GetIDHlavicky(int32_t& idHlavicky) {
  // Without an owner browse, an error is shown and false is returned.
  const Ostrel vlastnik = SpravceOstrelu().VratVlastnika(FOstrel_);
  if (!vlastnik) {
    FOstrel_.ShowError(plgText(u"NastavIDHlavickyDoRadku: Není přiřazen OstrelVlastnik!"));
    return false;
  }
  // An open editor of the header wins: its record may be new and not yet in the header browse.
  const TplgAkcePrehledu* akce = SpravceOstrelu().VratAkcePrehledu(vlastnik);
  // An owner editor that is open with a dataset supplies the ID from memory. Otherwise the owner's
  // current ID is used, which is 0 when there is none.
  if (akce && akce->PlgEditor() && akce->MemDataSet()) {
    idHlavicky = akce->MemDataSet()->FieldByName(u"ID").AsInteger();
  } else {
    idHlavicky = AktualniID(vlastnik);
  }
  return true;
}

bool TplgAkcePrehledu::NastavIDHlavickyDoRadku(TField& fieldNaRadku) {
  int32_t idHlavicky = 0;
  if (!GetIDHlavicky(idHlavicky)) return false;
  // The field is written only when an ID was found.
  fieldNaRadku.SetAsInteger(idHlavicky);
  return true;
}

// ---- First free number -------------------------------------------------------------------------

int32_t TplgAkcePrehledu::NajdiPrvniVolny(TplgTabulka tabulka, StringView atribut, StringView where, int32_t amin,
                                          int32_t amax, bool plnitMezery) const {
  const String jmeno = plgJmenoTabulky(*FDefinice, tabulka);
  // Returns -1 for an inverted range, a table without a name, a Null result, or a result outside
  // amin..amax. With 1..99 and the procedure returning 100, the result is -1.
  if (amin > amax || jmeno.empty()) return -1;
  const Variant volny = FOstrel_
                            .OpenSql(Format(u"EXEC dbo.hp_NajdiPrvniVolny %s,%s,%d,%d,%s,0,%d",
                                            {plgNStr(jmeno), plgNStr(atribut), amin, amax, plgNStr(where),
                                             plnitMezery ? 1 : 0}))
                            .GetField(0);
  if (volny.IsNullOrEmpty()) return -1;
  const int64_t cislo = volny.ToInt64();
  return cislo >= amin && cislo <= amax ? static_cast<int32_t>(cislo) : -1;
}

// ---- Descriptors and registration --------------------------------------------------------------

namespace {

std::unique_ptr<TplgAkcePrehledu> JakoAkcePrehledu(std::unique_ptr<TplgAkcePrehleduBase> objekt,
                                                   const TplgTridaAkci& trida) {
  // A null object passes through as null. An object of another class throws and is freed by its
  // owning pointer.
  if (!objekt) return nullptr;
  if (!dynamic_cast<TplgAkcePrehledu*>(objekt.get()))
    throw Exception(plgText(u"{Ladit} - ") + String(trida.Jmeno) + plgText(u" není TplgAkcePrehledu"));
  // Ownership moves only after the type check.
  return std::unique_ptr<TplgAkcePrehledu>(static_cast<TplgAkcePrehledu*>(objekt.release()));
}

}  // namespace

std::unique_ptr<TplgAkcePrehledu> plgAkceTridy(TplgAkcePrehleduBaseClass trida, TplgBrowse browse,
                                               TplgEditorClass editor) {
  // A missing class or a missing factory gives null.
  if (!trida || !trida->Create) return nullptr;
  return JakoAkcePrehledu(trida->Create(nullptr, browse, editor), *trida);
}

std::unique_ptr<TplgAkcePrehledu> plgAkceTridy(TplgAkcePrehleduBaseClass trida, const TplgExtAkceDef& definice) {
  if (!trida || !trida->CreateTab) return nullptr;
  return JakoAkcePrehledu(trida->CreateTab(nullptr, definice), *trida);
}

// ---- Editor controllers ------------------------------------------------------------------------

HRESULT TplgEditorControllerBase::QueryInterface(const GUID& iid, void** out) {
  // Only IUnknown is offered, and *out is set to null before any refusal.
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown) return E_NOINTERFACE;
  // The reference handed out is counted.
  AddRef();
  *out = static_cast<IUnknown*>(this);
  return S_OK;
}

uint32_t TplgEditorControllerBase::AddRef() { return ++references_; }

uint32_t TplgEditorControllerBase::Release() {
  // The count is kept in a local, so nothing of the object is read after delete. Objects must
  // therefore be created with new.
  const uint32_t zbyva = --references_;
  if (zbyva == 0) delete this;
  return zbyva;
}

namespace {

// This plug-in offers the host no editor controllers.
const TplgEditorControllerDef GplgEditorControllery[] = {{}};

}  // namespace

// The array holds a single value-initialised entry, and the span covers it.
std::span<const TplgEditorControllerDef> plgEditorControllery() { return GplgEditorControllery; }
