// Browse actions: the objects that serve the host's commands on the plug-in's browses (new, edit,
// delete and whatever a class adds) and the plug-in's commands on host browses, and the table of
// editor controllers the host may ask for.
//
// Life of an action object. The run creates one object per command through the class descriptor
// that the browse or external-action definition names (definitions/plgType.h), calls SpustAkci
// with the command's GUID and frees the object. From construction to destruction the object is
// bound to its session in the session registry (core/plgSpravce.h), so that a nested command of
// the same host can find it (GetIDHlavicky). An object made without a session serves only to read
// its action list: registration does that for every class (plgAkceTridy).
//
// The action list. The constructor adds the standard actions New, Edit and Delete of the browse
// (each only when its definition gives a GUID); a descendant's constructor adds its own after
// calling the inherited one. Each entry is a TplgAkctionContainer stored under its GUID in the
// order of adding, which is the order registration writes them in. No action may use the GUID
// RegistracniGUID: adding one ends the process as a broken definition does. SpustAkci with
// RegistracniGUID (any case) runs nothing and answers the registration script of the list.
//
// Record editing. New and Edit load one record into a one-record memory dataset (TplgQuery) made
// from the main table's definition, take the advisory editor lock BlokovaniEditoru (the SQL
// session number of the holder; a record another user holds opens read-only), show the browse's
// editor modally on the dataset and write the record with one INSERT or UPDATE batch when the
// editor posts it; the UPDATE also releases the lock. A cancelled editor releases the lock, or
// deletes the row that was inserted before the editor opened. Whatever fails once the lock is
// taken, the lock is released (or the pre-inserted row deleted) before the error goes on; a release
// that fails is tried once more, because a lock left behind keeps the row read-only for everyone.
// A browse without an editor (or whose editor class is not built yet) shows nothing, and a
// lock or pre-insert it took is let go at once. Delete asks once and runs one delete batch per
// marked row. Every value reaches SQL through
// HodnotaProSQL, every ID from the host as an integer.
//
// Definitions. An object reads the definitions in force when it is constructed (plgDefiniceAkci):
// the plug-in's own, or those a TplgDefiniceAkci scope puts in force (the run's dispatch by the
// definitions it was given, tests, registration of a set of its own).
//
// Descendants. A class derives from TplgAkcePrehledu (the dispensary's from
// TplgAkcePrehledu_Korvex) and writes both constructors: the one for a plug-in browse calls the
// inherited one and then adds its actions; the one for a command on a host browse delegates to its
// own browse constructor with bZadny and the definition's editor class. plgTridaAkci<T> gives the
// descriptor's constructors for such a class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/plgHlasky.h"
#include "definitions/plgType.h"
#include "definitions/plgVyhledani.h"
#include "ostrel/ComPtr.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "rtl/StringList.h"
#include "rtl/Variant.h"
#include "sysrt/Com.h"
#include "vcl/Classes.h"

class TCustomForm;
class TDataSet;
class TDataSource;
class TField;
class TplgDefinice;
class TplgAkcePrehledu;
class TplgQuery;

// ---- The action list --------------------------------------------------------------------------

// When the parameters of an action are written to the host's command table.
enum TKdyZapsatParametry : uint8_t {
  kzpNikdy,         // never
  kzpInsert,        // only when the action is registered for the first time
  kzpInsertUpdate,  // also on every re-registration
};

// The handler of one action: a parameterless operation of its action object.
using TplgJednaAkce = std::function<void()>;

// One action of a browse-action object, as the host's command table registers it.
struct TplgAkctionContainer {
  String NazevSys{};           // system name, e.g. "ActionNew"
  String Nazev{};              // caption in the host's menu
  TplgTxt NazevTxt = 0;        // message of the caption (0 = the caption is given as text)
  TplgJednaAkce Akce{};        // what runs
  String GUID{};               // {XXXXXXXX-...} as the host sends it back
  int32_t HotKey = 0;          // virtual-key code of the shortcut, 0 = none
  bool Verejna = false;        // public action
  String NazevPodmenu{};       // caption of the submenu that holds the action
  TplgTxt NazevPodmenuTxt = 0;  // message of the submenu caption
  TKdyZapsatParametry KdyZapsatParametry = kzpNikdy;
  String Parametry{};  // parameter text stored with the registered action
  bool PridatOddelovacMenu = false;  // a menu separator goes before the action
  String Napoveda{};                 // help text
  TplgTxt NapovedaTxt = 0;           // message of the help text
};

// The action list: key = GUID, object = the action; the list owns its actions.
using TplgSeznamAkci = BasicStringList<std::unique_ptr<TplgAkctionContainer>>;

// ---- Definitions in force ---------------------------------------------------------------------

// The definitions that action objects constructed now read: those of the innermost live
// TplgDefiniceAkci scope, else the plug-in's own (plgDefinice()).
const TplgDefinice& plgDefiniceAkci();

// Puts a definition set in force for action objects constructed during its life; scopes nest.
class TplgDefiniceAkci {
 public:
  explicit TplgDefiniceAkci(const TplgDefinice& definice);
  ~TplgDefiniceAkci();
  TplgDefiniceAkci(const TplgDefiniceAkci&) = delete;
  TplgDefiniceAkci& operator=(const TplgDefiniceAkci&) = delete;

 private:
  const TplgDefinice* predchozi_;
};

// ---- Editors and values -----------------------------------------------------------------------

// What an action object asks of the editor it opened: whether the user changed the record, which
// decides whether a save also writes Zmenil, DatZmeny and the class's after-update script. An
// editor form that does not implement it counts as one without changes.
class IplgEditorZaznamu {
 public:
  virtual bool BylaZmena() const = 0;

 protected:
  ~IplgEditorZaznamu() = default;
};

// The SQL literal of a field's value, independent of the user's locale: NULL for a null value;
// texts quoted with inner apostrophes doubled (N'...' for wide texts); integers in decimal; a
// Boolean as 1 or 0; a float as "%.6f" with "." as the separator; a date-time as
// 'yyyymmdd hh:nn:ss.zzz' (the zero date is NULL); a time of day as 'hh:nn:ss.zzz'; a blob as 0x
// followed by two hexadecimal digits per byte; any other kind NULL.
String HodnotaProSQL(const TField& field);

// ---- Action classes ---------------------------------------------------------------------------

// Root of the browse-action classes: what class descriptors construct.
class TplgAkcePrehleduBase : public TObject {};

// The framework's browse-action class.
class TplgAkcePrehledu : public TplgAkcePrehleduBase {
 public:
  // For a plug-in browse (bZadny for a command on a host browse). A null session makes an object
  // that only lists its actions.
  TplgAkcePrehledu(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  // For a command on a host browse: no main table and no standard actions.
  TplgAkcePrehledu(const Ostrel& ostrel, const TplgExtAkceDef& definice);
  ~TplgAkcePrehledu() override;

  // Runs the action with the GUID (compared without regard to case); an unknown GUID does nothing.
  // Answers an empty text, or for RegistracniGUID the registration script of the action list.
  virtual String SpustAkci(StringView guid);

  TplgBrowse Browse() const { return FBrowse; }
  const Ostrel& FOstrel() const { return FOstrel_; }
  TplgTabulka HlavniTabulka() const { return FTabulka; }
  // The column names of the main table, sorted, each with its column definition.
  const TplgSeznamAtributu& SetrideneAtributy() const { return FSetrideneAtributy; }
  // The actions in the order they were added.
  const TplgSeznamAkci& SeznamAkci() const { return FSeznamAkci; }
  // The definitions this object was constructed with.
  const TplgDefinice& Definice() const { return *FDefinice; }

  // The first free number of a column: dbo.hp_NajdiPrvniVolny within amin..amax; -1 when amin >
  // amax, the table has no name, or the host's answer is null or out of the range.
  int32_t NajdiPrvniVolny(TplgTabulka tabulka, StringView atribut, StringView where, int32_t amin, int32_t amax,
                          bool plnitMezery) const;

  // --- The edit session, for the editor.
  // The open editor, null when none.
  TCustomForm* PlgEditor() const { return FPlgEditor.get(); }
  // The record of the running New or Edit, null outside them.
  TplgQuery* MemDataSet() const { return FMemDataSet.get(); }
  // The ID the last save batch returned; Null when nothing was written.
  const Variant& LastID() const { return FLastID; }
  // Whether the user changed the field since it was loaded (its change mark).
  static bool FieldWasChanged(const TField& field);
  // Refreshes the host browse (everything after a new record) and, after a new record that was
  // written, moves the browse's cursor onto it.
  void ObnovPrehled(bool novaVeta);
  // Loads and locks the browse's current record into the dataset of the running command (the
  // editor calls it after moving the browse's cursor). False without a current record, or when
  // the record no longer exists; then nothing is locked.
  bool PripravOpravu();

  // The ID of the header whose editor opened this (line) browse: the record of the owner
  // session's open editor, else the owner browse's current ID. Without an owner session it shows
  // the error and answers false.
  bool GetIDHlavicky(int32_t& idHlavicky);
  // Writes the header ID into the field when GetIDHlavicky finds it; answers whether it did.
  bool NastavIDHlavickyDoRadku(TField& fieldNaRadku);

 protected:
  // An object without session, browse or actions.
  TplgAkcePrehledu();

  // Add one action under its GUID. PridejAkciTxt takes message numbers and stores each number
  // with its current text (the help text as the number only).
  void PridejAkci(StringView nazevSys, StringView nazev, bool verejna, StringView parametry,
                  TKdyZapsatParametry kdyZapsatParametry, int32_t hotKey, StringView nazevPodmenu, StringView guid,
                  TplgJednaAkce akce);
  void PridejAkciTxt(StringView nazevSys, TplgTxt nazevTxt, bool verejna, TplgTxt napovedaTxt,
                     bool pridatOddelovacMenu, StringView parametry, TKdyZapsatParametry kdyZapsatParametry,
                     int32_t hotKey, TplgTxt nazevPodmenuTxt, StringView guid, TplgJednaAkce akce);

  // The standard actions; descendants override them and call the inherited ones.
  virtual void ActionNew();
  virtual void ActionEdit();
  virtual void ActionDelete();
  // Whether the host shows one of the plug-in's own views (its system name begins with "hvw_").
  virtual bool JePrehledPluginu();
  // Whether a standard action may run: a plug-in view, a main table that is installed, and when
  // asked a current record.
  bool LzeSpustitAkci(bool sAktualnimZaznamem);

  // Called once for every new record after the defaults are set: fill values into the record's
  // fields; setting prerusit abandons the command without a record and without an editor.
  virtual void OnNovaVeta(TDataSet& pole, bool& prerusit, bool prvniPruchod);
  // SQL run in the save's transaction right after the INSERT or UPDATE; may use @ID.
  virtual String AfterInsertSkript();
  virtual String AfterUpdateSkript();

 private:
  class Uklid;

  void PridejKontejner(std::unique_ptr<TplgAkctionContainer> akce);
  void PridejStandardniAkce();
  const TplgTabulkaDef* DefiniceTabulky() const;
  String JmenoTabulky() const;
  int64_t Rezim() const;
  void NastavRezim(int64_t rezim);

  // The edit session's steps.
  void VytvorDataSet();
  void PripravPole(TField& pole, const TplgAtributTabulky& atribut);
  void OdpojUdalosti();
  void OtevriPrazdny();
  bool NactiZaznam(const Variant& id);
  bool PripravNovouVetu();
  void NastavVychoziHodnoty();
  bool ZablokujZaznam(bool sZapisem);
  void PredUlozenim();
  String DavkaUpdate();
  String DavkaInsert();
  void PoZruseni();
  void UvolniZaznam(const Variant& id);
  void ZobrazEditor();
  void UkonciEditaci();
  void DokonciEditor();

  const TplgDefinice* FDefinice;
  TplgBrowse FBrowse = bZadny;
  TplgTabulka FTabulka = tZadna;
  TplgSeznamAtributu FSetrideneAtributy;
  TplgSeznamAkci FSeznamAkci;
  Owned<TDataSource> FDataSourceEdit;
  Owned<TplgQuery> FMemDataSet;
  Owned<TCustomForm> FPlgEditor;
  Ostrel FOstrel_;
  Variant FLastID = Variant::Null();
  // The row whose lock (or pre-insert) this session holds in the database; Null when none.
  Variant FDrzenoID = Variant::Null();
  TplgEditorClass FPlgEditorClass = nullptr;
};

// ---- Descriptors and registration --------------------------------------------------------------

// The descriptor constructors of an action class T (see the file comment).
template <class T>
std::unique_ptr<TplgAkcePrehleduBase> plgVytvorAkci(IOstrel* ostrel, TplgBrowse browse, TplgEditorClass editor) {
  return std::make_unique<T>(Ostrel(ostrel), browse, editor);
}
template <class T>
std::unique_ptr<TplgAkcePrehleduBase> plgVytvorAkciTab(IOstrel* ostrel, const TplgExtAkceDef& definice) {
  return std::make_unique<T>(Ostrel(ostrel), definice);
}
template <class T>
constexpr TplgTridaAkci plgTridaAkci(const char16_t* jmeno) {
  return TplgTridaAkci{.Jmeno = jmeno, .Create = &plgVytvorAkci<T>, .CreateTab = &plgVytvorAkciTab<T>};
}

// An object of the class without a session, to read its action list (SeznamAkci) and class
// name: for a plug-in browse, or for a command on a host browse. Null for a null class or one
// whose constructor is not built; an object that is not a TplgAkcePrehledu is an error.
std::unique_ptr<TplgAkcePrehledu> plgAkceTridy(TplgAkcePrehleduBaseClass trida, TplgBrowse browse,
                                               TplgEditorClass editor);
std::unique_ptr<TplgAkcePrehledu> plgAkceTridy(TplgAkcePrehleduBaseClass trida, const TplgExtAkceDef& definice);

// The TabExtKom batch part that registers every action of the object in its order, relying on
// @Cislo, @DatPorizeni, @Autor and the label CHYBAROLLBACK of the enclosing batch. Built by the
// host registration; SpustAkci answers it for RegistracniGUID.
String SkriptAkciPrehledu(const TplgAkcePrehledu& akce);

// ---- Editor controllers -----------------------------------------------------------------------

// Root of the controllers the host may ask for by the name of one of its forms.
class TplgEditorControllerBase : public IUnknown {
 public:
  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override;
  uint32_t COMCALL AddRef() override;
  uint32_t COMCALL Release() override;

 protected:
  TplgEditorControllerBase() = default;
  virtual ~TplgEditorControllerBase() = default;

 private:
  uint32_t references_ = 0;
};

// An editor controller the host asks for by the name of one of its forms (command -8): the
// constructor makes the controller for the session and hands back the interface to give the host.
using TplgVytvorController = ComPtr<IUnknown> (*)(const Ostrel& ostrel);
struct TplgEditorControllerDef {
  String FormIdent;
  TplgVytvorController ControllerClass = nullptr;
};

// The plug-in's controllers; index 0 is the empty record, searched from 1.
std::span<const TplgEditorControllerDef> plgEditorControllery();
