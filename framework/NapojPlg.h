// NapojPlg: code-list bindings. A binding ties one key value of a record (the ID of an
// organisation, the number of a cost centre, ...) to the controls of a form through which the user
// chooses it from one of the host's code lists: up to three combo edits the user types into, up to
// three read-only edits and three labels that show further columns of the chosen row. Each form
// that uses bindings owns one registry, TNapoj, which refreshes them together and asks them all
// before the form may be confirmed. The constructors of the bindings of the host's code lists
// (napoj_...DB / napoj_...Fr) are in NapojPlgCiselniky.h.
//
// The key is in one of two states: null (no row chosen; whatever the combos hold is only typed
// text) or set (the controls show the row's columns). Typing into any combo makes it null; a
// match, a pick or a change of the key field from outside sets it. Leaving a combo with typed text
// looks the text up (exactly, else by prefix); one row sets the key, none or two open the host's
// pick. Every chosen row passes KontrolaBlokovani: a blocked row is asked about, a forbidden one
// refused, a warning shown. dataOK refuses a binding whose combos hold text but whose key is null.
//
// SQL: typed text reaches SQL only as N'...' literals (plgNStr), and in the prefix search with the
// LIKE wildcards of the text escaped, so that any text finds its rows or none and never changes
// the statement. Integer keys reach SQL as integers; a key that is not one is refused
// (EConvertError) before anything is sent. Conditions (whereSys and the callbacks) are SQL written
// by the form's programmer and go in as they are.
//
// Ownership: a binding is created by a constructor that hands it to its registry, which owns it
// from then on; it lives until the registry is freed or ClearSeznam runs, and always shorter than
// its form and controls. A binding owns its adapters and a key holder it created (DB variant).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "framework/NapojContr.h"
#include "framework/PomFunkPlg.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"

class TButton;
class TCustomForm;
class TMenuItem;
class TPopupMenu;
class TWinControl;
class TNapoj;

// The name of the record editor's zero-width edit before its OK button: a binding never moves the
// focus onto it.
inline constexpr StringView kEditProFocusPredButtonOK = u"EditProFocusPredButtonOK";

// ---- The blocking check -------------------------------------------------------------------------

// What KontrolaBlokovani answers.
enum TVysledekBlokovani : int32_t {
  kBlokovaniNic = 0,       // accepted (possibly after a warning was shown)
  kBlokovaniBlokovano = 1,  // blocked, and the user chose it anyway (or was not asked)
  kBlokovaniZakazano = 2,   // forbidden, or blocked and the user declined
};

// Checks the rows of `tabulka` (one of the sixteen host tables it knows, compared without regard
// to case; any other answers kBlokovaniNic without a query) that satisfy `podminka` (a condition
// on the table aliased X) for the host's blocked, forbidden and warning states in the period
// `obdobi` (used by the tables whose states are kept per period). Blocked rows are asked about
// with "Přesto vybrat ?" when `ask`, forbidden ones shown and refused (the control then takes the
// focus when it can), a warning alone is shown. Each list names at most five rows, then "...", and
// the total count when there are several.
TVysledekBlokovani KontrolaBlokovani(const Ostrel& ostrel, StringView tabulka, StringView podminka, bool ask,
                                     TWinControl* control, int32_t obdobi);

// ---- What the binding constructors take ---------------------------------------------------------

// The arguments every binding constructor shares: the form, the host browse of the pick (plug-in
// browses by their host number), a fixed condition on the code list and a pick caption (each
// replaced by its callback when one is set) and the additional condition that applies also when a
// value is only shown.
struct TplgNapojeni {
  TCustomForm* form = nullptr;
  int32_t browse = 0;
  String whereSys{};
  String titulekPrenos{};
  std::function<String()> GetWhereSys{};
  std::function<String()> GetTitulekPrenos{};
  std::function<String()> DoplnujiciUQWhereSys{};
};
// The key of a DB variant: a column of the data set behind the source, and the callback run after
// every change of the key.
struct TplgKlicDB {
  String field_Name{};
  TDataSource* DataSource = nullptr;
  std::function<void()> procZmena{};
};
// The key of an Fr variant: the form's own value holder, or one the binding takes over.
struct TplgKlicFr {
  TLocalField* fieldID = nullptr;
  std::unique_ptr<TLocalField> vlastni{};
};

// ---- The base of every binding -------------------------------------------------------------------

// One binding. The key lives in `fieldID`, bound to a column of the edited data set or standing
// alone on the form. Descendants give the controls and the code list; the base knows the session,
// the form, the conditions and the key.
class TObjNapoj : public IplgNaplneni {
 public:
  TObjNapoj(const Ostrel& aOstrel, TCustomForm* aForm);
  TObjNapoj(const TObjNapoj&) = delete;
  TObjNapoj& operator=(const TObjNapoj&) = delete;
  virtual ~TObjNapoj();

  // Fills the controls from the key; with sFiltrem the binding's own condition applies too.
  void napln(bool sFiltrem) override = 0;
  // Re-reads the key from its source (a bound column); WithProcZmena runs the change callback
  // when the value moved.
  virtual void update(bool WithProcZmena);
  // Whether the form may be confirmed as far as this binding is concerned.
  virtual bool dataOK();
  // Moves the focus past the binding's controls when one of them has it.
  virtual void nextControl() = 0;
  // Whether the binding accepts no input.
  virtual bool IsRO() = 0;
  // Gives the focus back to a control after a refused choice; a control that cannot take it
  // clears the key (unless the binding is read-only) so that no stale value stays chosen.
  virtual void VratFokus(TWinControl* control);
  // The mode of the host's pick: 1 when no value is chosen, 2 otherwise.
  virtual int32_t RezimVyberu();
  // A further value of the binding by index; 0 in the base.
  virtual Variant getData(int32_t index);

  // The fixed condition as stored: "(" + trimmed text + ")", empty when none.
  void SetWhereSys(const String& whereSys);
  // The binding condition in force: GetWhereSys when set, else FwhereSys.
  String WhereSys() const;
  // The pick caption in force: GetTitulekPrenos when set, else FtitulekPrenos.
  String TitulekPrenos() const;
  // Takes a key holder: `owned` is freed with the binding, `field` only referred to.
  void SetFieldID(TLocalField* field, std::unique_ptr<TLocalField> owned);
  // Takes the browse, the conditions, the caption and their callbacks.
  void NastavNapojeni(const TplgNapojeni& p);

  Ostrel FOstrel;
  TCustomForm* form;
  bool napojovatko = true;
  String FwhereSys;
  String FtitulekPrenos;
  TLocalField* fieldID = nullptr;
  int32_t browse = 0;
  std::function<String()> GetWhereSys;
  std::function<String()> DoplnujiciUQWhereSys;
  std::function<String()> GetTitulekPrenos;
  String HlavniTabulka;

 protected:
  // The condition part appended to a query on the code list (empty or " AND ..."): with `plna`
  // the binding condition (BindingCondition), else only the additional condition.
  String CastPodminky(bool plna) const;
  // The binding condition without " AND ": "(" additional ")" AND "(" condition ")", each part
  // only when not blank; empty when neither is given.
  String PodminkaVazby() const;
  // Wires a combo adapter: the button (and Ctrl+Shift+Enter) runs `vyber`, every typed change
  // `zmena`, leaving the combo `opusteni`; the line feed that Ctrl+Enter types is swallowed.
  std::unique_ptr<TComboContrN> PripojCombo(TControl* control, std::function<void()> vyber,
                                            std::function<void()> zmena, std::function<void()> opusteni);
  // The control the focus is going to: while exit handlers run the target of the move, else the
  // form's active control.
  TWinControl* CilFokusu() const;
  // The user is leaving the form: its modal result is Cancel or Abort, the key field is read-only
  // or the focus is going to a cancel button. A lookup then opens no pick.
  bool UzivatelOdchazi() const;
  // The next focusable tab stop after `od` in the form's tab order that is none of `vlastni`
  // (wrapping round, never the editor's zero-width edit); null when there is none.
  TWinControl* DalsiOvladac(TWinControl* od, const std::vector<TWinControl*>& vlastni) const;
  // Moves the focus past `vlastni` when it is on (or going to) one of them.
  void PosunZa(const std::vector<TWinControl*>& vlastni);
  // After a match in the combo: when the focus is going to the control right after it, the
  // binding moves it past its own controls (a resolved number skips the binding's other combos).
  void PosunPoShode(TWinControl* combo);
  // The key as an SQL literal: an integer for integer keys (EConvertError when it is not one),
  // else an N-quoted text.
  static String KlicSQL(const String& klic, bool celociselny);
  // Each combo becomes read-only when the key field is, or when it is disabled or read-only.
  void ObnovReadOnlyComb(std::span<TComboContrN* const> comba);
  // Not OK while the key is null and one of the combos holds typed text (`nenapsano` tells an
  // empty one): the first such combo gets the focus back.
  bool CombaOK(std::span<TComboContrN* const> comba,
               const std::function<bool(const TComboContrN&)>& nenapsano = {});
  // Every combo there is is read-only.
  static bool CombaRO(std::span<TComboContrN* const> comba);
  // Label caption of a bound control: the label whose focus control it is (a check box with a
  // caption is its own label) names a column of the code list; the host's public caption of that
  // column replaces it when the host has one.
  void NastavPopisek(TControl* control);

 private:
  std::unique_ptr<TLocalField> ownedField_;
};

// ---- The registry --------------------------------------------------------------------------------

// The registry of a form's bindings, in creation order.
class TNapoj {
 public:
  TNapoj(const Ostrel& aOstrel, TCustomForm* aForm);
  TNapoj(const TNapoj&) = delete;
  TNapoj& operator=(const TNapoj&) = delete;
  ~TNapoj();

  // Appends a binding and takes it over; returns it.
  TObjNapoj* Add(std::unique_ptr<TObjNapoj> N);
  // Frees all bindings.
  void ClearSeznam();
  int32_t Count() const { return static_cast<int32_t>(seznam.size()); }
  TObjNapoj* Item(int32_t index) const { return seznam.at(static_cast<size_t>(index)).get(); }

  // The first binding whose key field is named `atr` (case-insensitive), or null.
  TObjNapoj* GetObjNapojeniAtr(const String& atr) const;
  // The binding whose key field is that holder, or null.
  TObjNapoj* GetObjNapojeniField(const TLocalField* LField) const;

  // update of the bindings concerned; number bindings (napojovatko false) are skipped unless
  // UpdatovatFloatField.
  void UpdateAll(bool UpdatovatFloatField, bool WithProcZmena);
  void UpdateAtr(const String& atr, bool UpdatovatFloatField, bool WithProcZmena);
  void UpdateField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena);
  // The same update, then napln(naplnSFiltrem) of every binding concerned (skipped number
  // bindings are filled too).
  void UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem);
  void UpdateAndNaplnAtr(const String& atr, bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem);
  void UpdateAndNaplnField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena,
                           bool naplnSFiltrem);

  // Asks dataOK of every binding in order; at the first refusal shows "Údaje nejsou korektně
  // zadány." through the host and answers false.
  bool AllDataOK();

  Ostrel FOstrel;
  TCustomForm* form;

 private:
  void Projdi(const std::function<bool(TObjNapoj&)>& concerned, bool UpdatovatFloatField, bool WithProcZmena,
              bool napln, bool naplnSFiltrem);

  std::vector<std::unique_ptr<TObjNapoj>> seznam;
};

// ---- The standard binding ------------------------------------------------------------------------

// The member almost every code list uses: up to three combos searched by their columns, up to three
// read-only edits and labels, optionally a series in combo 1 that restricts the main lookup.
class TObjNapojStandard : public TObjNapoj {
 public:
  TObjNapojStandard(const Ostrel& aOstrel, TCustomForm* aForm);
  ~TObjNapojStandard() override;

  // Creates a binding of class T on a code list (table, key column) and hands it to the registry:
  // the key holder is made (DB) or taken (Fr), the conditions and caption stored, the key read,
  // then the class's Inicializace runs. Returns the binding, owned by the registry.
  template <class T = TObjNapojStandard>
  static T* CreateDB(TNapoj& napoj, const TplgNapojeni& p, StringView tabulka, StringView klic, TplgKlicDB k);
  template <class T = TObjNapojStandard>
  static T* CreateFR(TNapoj& napoj, const TplgNapojeni& p, StringView tabulka, StringView klic, TplgKlicFr k);

  // Each Add fills the first free of the three slots (a fourth is ignored, and so is a null
  // control). A combo is wired to the lookup and the pick and gets its label's caption and its
  // read-only state; a read-only edit is switched read-only and taken out of the tab order.
  void AddCombo(TControl* control, StringView sloupec, TZarovnani zarovnani);
  void AddROEdit(TControl* control, StringView sloupec);
  void AddLabel(TControl* control, StringView sloupec);
  // Makes combo 1 a series combo: its text names a row of `tabulka` (column `sloupec`, else combo
  // 1's column) that restricts the main lookup; picked from the host browse `radaBrowse`.
  void SetCombo1AsRada(StringView tabulka, int32_t radaBrowse, StringView whereSys, StringView sloupec,
                       std::function<String()> getWhereSys);

  void napln(bool sFiltrem) override;
  void update(bool WithProcZmena) override;
  bool dataOK() override;
  void nextControl() override;
  bool IsRO() override;
  // Empties the combos (all but `c`; a series combo keeps its text while another combo is typed
  // into), the read-only edits and the labels, and clears the key without refilling.
  virtual void VymazOstatni(TComboContrN* c);

  // The combo of slot i (0-based), null when unused.
  TComboContrN* Combo(int i) const { return ComboX.at(static_cast<size_t>(i)).get(); }
  bool JeRada() const { return Rada_Browse != 0; }

  bool KeyIsInt = false;
  String SysNazevKey;
  std::array<String, 3> SysNazevComboX;
  std::array<TZarovnani, 3> ZarovnaniComboX{zrNic, zrNic, zrNic};
  std::array<std::unique_ptr<TComboContrN>, 3> ComboX;
  std::array<String, 3> SysNazevEditX;
  std::array<std::unique_ptr<TEditContrN>, 3> EditX;
  std::array<String, 3> SysNazevLabelX;
  std::array<std::unique_ptr<TLabelN>, 3> LabelX;
  int32_t Rada_Browse = 0;
  String Rada_WhereSys;
  std::function<String()> Rada_GetWhereSys;
  String Rada_HlavniTabulka;
  String Rada_SysNazev;

 protected:
  // Runs at the end of construction; descendants reset their own fields in it.
  virtual void Inicializace() {}
  // Leaving combo i: the lookup of its typed text (the series lookup for a series combo 1).
  void VyhledejZadanou(int i);
  // The pick for combo i (the series pick for a series combo 1).
  void VyberZPrehledu(int i);
  void VyhledejRadu();
  void VyberRadu();
  // Whether the chosen key (or series value) may be taken; shows and asks as KontrolaBlokovani.
  bool OverBlokovani(const String& hodnota, TWinControl* control, bool rada);
  // The condition on combo 1's series for the main lookup, " AND ..." or empty.
  String PodminkaRady() const;
  String RadaPodminka() const;
  // The combos, edits and labels as controls, for focus handling.
  std::vector<TWinControl*> VlastniOvladace() const;
  // Sets the key (the holder writes its column and the controls are refilled).
  void NastavKlic(const String& klic);
  // The three combos (null where not bound).
  std::array<TComboContrN*, 3> Comba() const;

 private:
  template <class T>
  static T* Dokonci(TNapoj& napoj, std::unique_ptr<T> n, const TplgNapojeni& p, StringView tabulka, StringView klic);
};

// ---- Special members ----------------------------------------------------------------------------

// When the variant item of a goods binding shows: jzvAno while the binding is editable,
// jzvAnoVzdy always, jzvNe never.
enum TJakZobrazitVarianty : uint8_t { jzvAno, jzvNe, jzvAnoVzdy };

// Goods (TabKmenZbozi): a standard binding whose combo 1 is a series of goods groups, with the
// item "Změna varianty" on every combo's popup menu (and, when the form passes one, a button with
// the same caption) that picks another goods item of the same bill of materials.
class TObjNapojKmenZbozi : public TObjNapojStandard {
 public:
  using TObjNapojStandard::TObjNapojStandard;
  ~TObjNapojKmenZbozi() override;

  // Puts the menu on the combos and takes the button; both start disabled.
  void PripojVarianty(TButton* tlacitko, TJakZobrazitVarianty zobrazit);
  void napln(bool sFiltrem) override;
  void VymazOstatni(TComboContrN* c) override;
  // Refreshes the item (and the button): visible and enabled as the key and the variants allow.
  void AktualizujVarianty();
  // The pick of another variant.
  void ZmenaVarianty();

  // The menu and its item belong to the form; the binding only refers to them.
  Ref<TButton> BtnZmenaVari;
  TJakZobrazitVarianty FZobrazVarianty = jzvAno;
  Ref<TPopupMenu> FPopupMenu;
  Ref<TMenuItem> MenuZmenaVarianty;

 protected:
  void Inicializace() override;
};

// Order modifications (TabZakazModif): a standard binding.
class TObjNapojZakazModif : public TObjNapojStandard {
 public:
  using TObjNapojStandard::TObjNapojStandard;
};

// A number field in a calculator edit; no code list. On exit the edit's value is written to the
// field (rounded to its precision); a null field shows an empty edit and stays null until a
// number is typed. Always OK; refreshes without number fields skip it.
class TObjectFloat : public TObjNapoj {
 public:
  TObjectFloat(const Ostrel& aOstrel, TCustomForm* aForm, TControl* calc, TplgKlicDB k);
  void napln(bool sFiltrem) override;
  void nextControl() override {}
  bool IsRO() override;

  std::unique_ptr<TCalcContrN> Cislo;

 private:
  void Opusteni();
  bool prazdne_ = false;  // the field was null when the edit was filled
};

// A binding typed into one combo: typing clears the key, leaving looks the text up (Vyhledej),
// the button picks (Vyber); the combo is read-only with its key field and refuses confirmation
// while it holds text that did not resolve.
class TObjNapojJedenCombo : public TObjNapoj {
 public:
  TObjNapojJedenCombo(const Ostrel& aOstrel, TCustomForm* aForm, TControl* combo);
  void update(bool WithProcZmena) override;
  bool dataOK() override;
  void nextControl() override;
  bool IsRO() override;

 protected:
  virtual void Vyhledej() = 0;
  virtual void Vyber() = 0;
  // The combo holds nothing typed (blanks, or only what its mask shows).
  virtual bool NicNenapsano() const;
  TComboContrN* combo() const { return combo_.get(); }

 private:
  std::unique_ptr<TComboContrN> combo_;
};

// A cost centre (TabStrom, key Cislo) typed into one combo as its number or its name; the combo
// shows "name (number)". The blocking check uses the session's current period.
class TObjectStromAllIn1 : public TObjNapojJedenCombo {
 public:
  TObjectStromAllIn1(const Ostrel& aOstrel, TCustomForm* aForm, TControl* combo);
  void napln(bool sFiltrem) override;
  TComboContrN* ComboXY() const { return combo(); }

 protected:
  void Vyhledej() override;
  void Vyber() override;

 private:
  bool Over(const String& cislo);
};

// A payroll period (TabMzdObd, key IdObdobi) typed as "MM \ YYYY" into one combo.
class TObjectMzdObd : public TObjNapojJedenCombo {
 public:
  TObjectMzdObd(const Ostrel& aOstrel, TCustomForm* aForm, TControl* combo);
  void napln(bool sFiltrem) override;
  TComboContrN* ComboMR() const { return combo(); }

 protected:
  void Vyhledej() override;
  void Vyber() override;
  bool NicNenapsano() const override;

 private:
  // The period of month and year, by lookup; empty when none or several.
  String NajdiObdobi(int32_t mesic, int32_t rok);
};

// An operation of a production order (TabPrPostup, or TabPlanPrPostup for a planned order without
// alternatives): keyed by the document `Doklad` (fieldID) and, for TabPrPostup, the alternative
// `Alt` (fieldAlt); only current operations of TabPrPostup count. The row's order ID is kept in
// FIDPrikaz.
class TObjectPrPostup : public TObjNapoj {
 public:
  // `planovany` selects TabPlanPrPostup (no alternative combo, no second key).
  TObjectPrPostup(const Ostrel& aOstrel, TCustomForm* aForm, bool planovany, TControl* doklad, TControl* operace,
                  TControl* alt, TControl* nazev);
  void napln(bool sFiltrem) override;
  bool dataOK() override;
  void nextControl() override;
  bool IsRO() override;
  void update(bool WithProcZmena) override;
  Variant getData(int32_t index) override;
  // The three combos (null where not bound).
  std::array<TComboContrN*, 3> Comba() const;

  std::unique_ptr<TComboContrN> ComboDoklad;
  std::unique_ptr<TComboContrN> ComboOperace;
  std::unique_ptr<TComboContrN> ComboAlt;
  std::unique_ptr<TEditContrN> EditNazev;
  TLocalField* fieldAlt = nullptr;
  std::unique_ptr<TLocalField> vlastniAlt;
  int32_t FIDPrikaz = 0;

 private:
  void Vymaz(const TComboContrN* c);
  void Vyhledej();
  void Vyber(TComboContrN* c, StringView sloupec);
  // Takes the operation of that row ID (document, alternative, order).
  void PrevezmiRadek(const String& id);
  String Podminka() const;
  std::vector<TWinControl*> VlastniOvladace() const;
  bool planovany_;
};

class TObjectPlanPrPostup : public TObjectPrPostup {
 public:
  TObjectPlanPrPostup(const Ostrel& aOstrel, TCustomForm* aForm, TControl* doklad, TControl* operace, TControl* nazev)
      : TObjectPrPostup(aOstrel, aForm, true, doklad, operace, nullptr, nazev) {}
};

// ---- Implementation of the creation templates ----------------------------------------------------

template <class T>
T* TObjNapojStandard::Dokonci(TNapoj& napoj, std::unique_ptr<T> n, const TplgNapojeni& p, StringView tabulka,
                              StringView klic) {
  n->HlavniTabulka = String(tabulka);
  n->NastavNapojeni(p);
  n->SysNazevKey = String(klic);
  n->KeyIsInt = SameText(klic, u"ID");
  n->update(false);
  static_cast<TObjNapojStandard*>(n.get())->Inicializace();
  T* hotovy = n.get();
  napoj.Add(std::move(n));
  return hotovy;
}

template <class T>
T* TObjNapojStandard::CreateDB(TNapoj& napoj, const TplgNapojeni& p, StringView tabulka, StringView klic,
                               TplgKlicDB k) {
  auto n = std::make_unique<T>(napoj.FOstrel, p.form ? p.form : napoj.form);
  n->SetFieldID(nullptr, std::make_unique<TLocalField>(k.field_Name, k.DataSource, std::move(k.procZmena)));
  return Dokonci(napoj, std::move(n), p, tabulka, klic);
}

template <class T>
T* TObjNapojStandard::CreateFR(TNapoj& napoj, const TplgNapojeni& p, StringView tabulka, StringView klic,
                               TplgKlicFr k) {
  auto n = std::make_unique<T>(napoj.FOstrel, p.form ? p.form : napoj.form);
  TLocalField* field = k.fieldID;
  n->SetFieldID(field, std::move(k.vlastni));
  return Dokonci(napoj, std::move(n), p, tabulka, klic);
}
