// NapojContr: what the code-list bindings (NapojPlg) stand on: adapters that wrap one control
// each and expose only what a binding needs, and TLocalField, the value holder of a binding's key.
// Bindings never touch a control or a field directly.
//
// Adapters. Each Create answers null when the control is null, so a binding may be given fewer
// controls. An adapter acts only on the control class it is made for and ignores any other:
// texts then read as empty and assignments do nothing. The binding owns its adapters; an adapter
// holds the control by a weak reference, so a control freed first is simply gone.
// - TComboContrN (a TComboEditOX): on creation it installs its own key-down handler and makes
//   Ctrl+Enter the click key. Ctrl+Delete clears the text unless the combo is read-only (the
//   change handler then clears the key); Ctrl+Shift+Enter runs the button handler; then the
//   binding's key-down handler runs. The first change switches the combo's automatic hint off and
//   gives it the two lines "Návazný číselník = <Ctrl+Enter>" and "Vymazat = <Ctrl+Delete>" (the
//   platform's shortcut texts) with hints shown, then every change runs the binding's change
//   handler. SetText changes the text silently: the change handler is detached meanwhile.
// - TCalcContrN (a TRxCalcEditOx): SetValue is silent in the same way.
//
// TLocalField holds a binding's key, either bound to a column of a data set (through a data
// source) or standing alone on a form:
// - isNull: an integer (16/32-bit) or byte value is null when Null, or 0 while FNula_is_null
//   (true after creation); any other value only when Null.
// - Reading a null value: AsInteger 0, AsString "", AsFloat 0, AsVariant Null.
// - Writing (every setter goes through SetAsVariant): unless FPriNextSETOffOpti, nothing happens
//   when the new value equals the held one, nor when the held value is a non-null floating-point
//   or currency value and both round to the same number at Precision decimals. Otherwise
//   FPriNextSETOffOpti is cleared, the value is stored (rounded to Precision decimals when the
//   held value is floating-point or currency, or the holder is bound to a floating-point or
//   currency column) and updateField(false) runs.
// - Rounding: |value| * 10^n + 1/2, truncated, divided by 10^n, with the value's sign.
// - Precision: the column's precision for a holder bound to a floating-point or currency column,
//   otherwise 6.
// - updateField(bezNaplneni): a bound holder writes its value into the column when both the data
//   set and the column can be modified (bringing the data set into editing when it browses);
//   unless bezNaplneni the displaying binding refills its controls (napln with its filter);
//   finally procZmena runs.
// - updateData(WithProcZmena): bound holders only. With WithProcZmena, procZmena runs when the
//   column's value differs from the held one; then the held value becomes the column's.
// - clear(bezNaplneni): a non-null value becomes Null and updateField runs with the same flag.
// - isRO: bound, and the data set cannot be modified; a stand-alone holder never is.
// Ownership: autoDestroy tells the binding that holds the field to free it (true for bound
// holders, which their binding creates); a stand-alone holder belongs to the form that created it
// unless marked so.
#pragma once

#include <functional>
#include <memory>

#include "framework/DBEditOX.h"
#include "rtl/String.h"
#include "rtl/Variant.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

class TObjNapoj;

// The binding that displays a value holder: the holder asks it to refill its controls.
// TObjNapoj implements it with its napln.
class IplgNaplneni {
 public:
  virtual void napln(bool sFiltrem) = 0;

 protected:
  ~IplgNaplneni() = default;
};

// --- Adapters.

class TContrN {
 public:
  TContrN(TObjNapoj* aObjNapoj, TControl* aControl);
  TContrN(const TContrN&) = delete;
  TContrN& operator=(const TContrN&) = delete;
  virtual ~TContrN() = default;
  static std::unique_ptr<TContrN> Create(TObjNapoj* aObjNapoj, TControl* aControl);

  TControl* Control() const { return FControl.get(); }
  TObjNapoj* ObjNapoj() const { return FObjNapoj; }

 protected:
  TObjNapoj* FObjNapoj;
  Ref<TControl> FControl;
};

class TLabelN : public TContrN {
 public:
  using TContrN::TContrN;
  static std::unique_ptr<TLabelN> Create(TObjNapoj* aObjNapoj, TControl* aControl);
  String Text() const;
  void SetText(const String& text);
};

class TWinContrN : public TContrN {
 public:
  using TContrN::TContrN;
  TWinControl* WinControl() const;
  virtual bool Enabled() const;
  virtual void SetEnabled(bool enabled);
  // Each descendant answers for its control class.
  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual String Hint() const;
  virtual void SetHint(const String& hint);
  virtual bool TabStop() const;
  virtual void SetTabStop(bool tabStop);
  bool CanFocus() const;
  void SetFocus();
};

class TComboContrN : public TWinContrN {
 public:
  TComboContrN(TObjNapoj* aObjNapoj, TControl* aControl);
  ~TComboContrN() override;
  static std::unique_ptr<TComboContrN> Create(TObjNapoj* aObjNapoj, TControl* aControl);

  TComboEditOX* Combo() const;
  String Text() const;
  // Silent: the change handler does not run.
  void SetText(const String& text);
  bool ReadOnly() const override;
  void SetReadOnly(bool readOnly) override;
  String EditMask() const;
  void SetEditMask(const String& mask);
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* menu);

  // The binding's handlers; setting one installs the adapter's wrapper on the combo.
  const TNotifyEvent& OnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(TNotifyEvent handler);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent handler);
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent handler);
  void SetOnKeyPress(TKeyPressEvent handler);
  void SetOnKeyDown(TKeyEvent handler);
  bool HintIsInit() const { return FHintIsInit; }

 private:
  void InstallChange();
  void Change(TObject* sender);
  void KeyDown(TObject* sender, uint16_t& key, TShiftState shift);

  TNotifyEvent FOnButtonClick;
  TNotifyEvent FOnExit;
  TNotifyEvent FOnChange;
  TKeyEvent FOnKeyDown;
  bool FHintIsInit = false;
};

// A plain edit, or a TRxCalcEditOx.
class TEditContrN : public TWinContrN {
 public:
  using TWinContrN::TWinContrN;
  static std::unique_ptr<TEditContrN> Create(TObjNapoj* aObjNapoj, TControl* aControl);
  String Text() const;
  void SetText(const String& text);
  bool ReadOnly() const override;
  void SetReadOnly(bool readOnly) override;

 private:
  TCustomEdit* Edit() const;
};

class TCalcContrN : public TWinContrN {
 public:
  using TWinContrN::TWinContrN;
  static std::unique_ptr<TCalcContrN> Create(TObjNapoj* aObjNapoj, TControl* aControl);

  TRxCalcEditOx* Calc() const;
  double Value() const;
  // Silent: the change handler does not run.
  void SetValue(double value);
  String Text() const;
  void SetText(const String& text);
  TColor Color() const;
  void SetColor(TColor color);
  bool ReadOnly() const override;
  void SetReadOnly(bool readOnly) override;
  void SetOnChange(TNotifyEvent handler);
  void SetOnExit(TNotifyEvent handler);

 private:
  TNotifyEvent FOnExit;
  TNotifyEvent FOnChange;
};

// --- The value holder.

class TLocalField {
 public:
  // A stand-alone holder with its first value.
  TLocalField(const Variant& data_, bool autoDestroy_, std::function<void()> procZmena_);
  // A holder bound to a column of the data set behind the source; reads the column at once.
  TLocalField(const String& field_Name, TDataSource* data_Source, std::function<void()> procZmena_);
  TLocalField(const TLocalField&) = delete;
  TLocalField& operator=(const TLocalField&) = delete;

  int32_t AsInteger() const;
  void SetAsInteger(int32_t value) { SetAsVariant(Variant(value)); }
  String AsString() const;
  void SetAsString(const String& value) { SetAsVariant(Variant(value)); }
  double AsFloat() const;
  void SetAsFloat(double value) { SetAsVariant(Variant(value)); }
  Variant AsVariant() const;
  void SetAsVariant(const Variant& value);

  bool isNull() const;
  bool isDB() const { return static_cast<bool>(dataSource); }
  bool isRO() const;
  int Precision() const;
  void clear(bool bezNaplneni);
  void updateData(bool WithProcZmena);
  void updateField(bool bezNaplneni);
  // The next assignment is carried out even when the value is unchanged.
  void PriNextSETOffOpti() { FPriNextSETOffOpti = true; }

  bool autoDestroy;
  bool FNula_is_null = true;
  bool FPriNextSETOffOpti = false;
  Variant data;
  String fieldName;
  std::function<void()> procZmena;
  Ref<TDataSource> dataSource;
  IplgNaplneni* ObjectNapojTab = nullptr;

 private:
  // The bound column, or null (stand-alone, or the data set lacks it).
  TField* Field() const;
  bool BoundToFloat() const;
};
