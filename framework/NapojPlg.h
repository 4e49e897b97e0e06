// NapojPlg: code-list bindings. A binding ties one key value of a record (the ID of an
// organisation, the number of a cost centre, ...) to the controls of a form through which the user
// chooses it from one of the host's code lists; each form that uses bindings owns one registry,
// TNapoj, which refreshes them together and asks them all before the form may be confirmed.
//
// This header holds the registry and the base of every binding. A binding is created by its
// registry's owner, handed to Add and owned by the registry from then on; it lives until the
// registry is freed or ClearSeznam runs, and always shorter than its form.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/NapojContr.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "rtl/Variant.h"

class TCustomForm;
class TWinControl;
class TNapoj;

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
  // Moves the focus past the binding's controls.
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
  // Takes a key holder: owned when it is marked autoDestroy, else only referred to.
  void SetFieldID(TLocalField* field, std::unique_ptr<TLocalField> owned);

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

 private:
  std::unique_ptr<TLocalField> ownedField_;
};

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
