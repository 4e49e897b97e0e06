// NapojContr: the control adapters of the bindings and the value holder of their keys.
#include "framework/NapojContr.h"

#include <cmath>

#include "core/PomFunk.h"
#include "rtl/Format.h"
#include "vcl/Menus.h"

namespace {

template <class A>
std::unique_ptr<A> Vytvor(TObjNapoj* aObjNapoj, TControl* aControl) {
  // A missing control gives no adapter at all rather than one that wraps a null pointer.
  return aControl ? std::make_unique<A>(aObjNapoj, aControl) : nullptr;
}

bool JeCeleCislo(const Variant& v) { return v.Type() == VT_I2 || v.Type() == VT_I4 || v.Type() == VT_UI1; }
bool JeDesetinne(const Variant& v) { return v.Type() == VT_R4 || v.Type() == VT_R8 || v.Type() == VT_CY; }
// VT_I8 counts as a number but not as a whole number for JeCeleCislo, so the zero-as-Null rule of
// isNull does not apply to 64-bit values.
bool JeCislo(const Variant& v) { return JeCeleCislo(v) || JeDesetinne(v) || v.Type() == VT_I8; }

// Equality of two values as the platform's variants compare them: Null only equals Null,
// numbers by value, anything else by text.
bool StejneHodnoty(const Variant& a, const Variant& b) {
  // Null and Empty count as the same: two absent values are equal, and an absent value never
  // equals a present one.
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() == b.IsNullOrEmpty();
  if (JeCislo(a) && JeCislo(b)) {
    // Whole numbers are compared as 64-bit integers, so no precision is lost; 5 as VT_I4 equals 5
    // as VT_I8.
    if (!JeDesetinne(a) && !JeDesetinne(b)) return a.ToInt64() == b.ToInt64();
    // Once either side is decimal both are compared as doubles, so 5 equals 5.0.
    return a.ToDouble() == b.ToDouble();
  }
  // A Boolean against any other non-number is compared as Booleans, and any remaining pair by its
  // text.
  if (a.Type() == VT_BOOL || b.Type() == VT_BOOL) return a.ToBool() == b.ToBool();
  return a.ToString() == b.ToString();
}

// Runs `assign` with the control's change handler detached, so that filling looks like no typing.
template <class C, class F>
void Potichu(C& control, const F& assign) {
  // The handler is moved out and put back on both the normal and the throwing path, so the control
  // never keeps a null handler after a failed assignment.
  TNotifyEvent handler = std::move(control.OnChange);
  control.OnChange = nullptr;
  try {
    assign();
  } catch (...) {
    control.OnChange = std::move(handler);
    throw;
  }
  control.OnChange = std::move(handler);
}

void NastavPouzeProCteniEditu(TCustomEdit& edit, bool readOnly) {
  // The plug-in's own edits go through the interface so that their colour follows; platform edits
  // only switch read-only.
  if (auto* vlastni = dynamic_cast<IplgPouzeProCteni*>(&edit)) {
    vlastni->NastavPouzeProCteni(readOnly);
  } else {
    edit.SetReadOnly(readOnly);
  }
}

}  // namespace

// --- TContrN

TContrN::TContrN(TObjNapoj* aObjNapoj, TControl* aControl) : FObjNapoj(aObjNapoj), FControl(aControl) {}

std::unique_ptr<TContrN> TContrN::Create(TObjNapoj* aObjNapoj, TControl* aControl) {
  return Vytvor<TContrN>(aObjNapoj, aControl);
}

std::unique_ptr<TLabelN> TLabelN::Create(TObjNapoj* aObjNapoj, TControl* aControl) {
  return Vytvor<TLabelN>(aObjNapoj, aControl);
}

String TLabelN::Text() const {
  // A control that is not a label reads as an empty text, and setting text on it does nothing.
  const auto* label = dynamic_cast<const TLabel*>(Control());
  return label ? label->Caption() : String();
}

void TLabelN::SetText(const String& text) {
  if (auto* label = dynamic_cast<TLabel*>(Control())) label->SetCaption(text);
}

// --- TWinContrN

TWinControl* TWinContrN::WinControl() const { return dynamic_cast<TWinControl*>(Control()); }

bool TWinContrN::Enabled() const {
  // With no windowed control these getters fall back to false or an empty text, and the setters do
  // nothing.
  const TWinControl* c = WinControl();
  return c && c->Enabled();
}

void TWinContrN::SetEnabled(bool enabled) {
  if (TWinControl* c = WinControl()) c->SetEnabled(enabled);
}

String TWinContrN::Hint() const {
  const TWinControl* c = WinControl();
  return c ? c->Hint() : String();
}

void TWinContrN::SetHint(const String& hint) {
  if (TWinControl* c = WinControl()) c->SetHint(hint);
}

bool TWinContrN::TabStop() const {
  const TWinControl* c = WinControl();
  return c && c->TabStop();
}

void TWinContrN::SetTabStop(bool tabStop) {
  if (TWinControl* c = WinControl()) c->SetTabStop(tabStop);
}

bool TWinContrN::CanFocus() const {
  const TWinControl* c = WinControl();
  return c && c->CanFocus();
}

void TWinContrN::SetFocus() {
  if (TWinControl* c = WinControl()) c->SetFocus();
}

// --- TComboContrN

TComboContrN::TComboContrN(TObjNapoj* aObjNapoj, TControl* aControl) : TWinContrN(aObjNapoj, aControl) {
  if (TComboEditOX* combo = Combo()) {
    // The combo's key-down event is taken over by KeyDown, which handles the adapter's own
    // shortcuts before passing the key to the program's handler.
    combo->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) { KeyDown(sender, key, shift); };
    combo->SetClickKey(kKlikaciKlavesaOX);
  }
  // Called here and again from SetOnChange, so the combo's change event always goes through
  // Change.
  InstallChange();
}

TComboContrN::~TComboContrN() {
  // The combo may outlive its binding: it must not call back into a freed adapter.
  if (TComboEditOX* combo = Combo()) {
    combo->OnKeyDown = nullptr;
    combo->OnKeyPress = nullptr;
    combo->OnChange = nullptr;
    combo->OnExit = nullptr;
    combo->OnButtonClick = nullptr;
  }
}

std::unique_ptr<TComboContrN> TComboContrN::Create(TObjNapoj* aObjNapoj, TControl* aControl) {
  return Vytvor<TComboContrN>(aObjNapoj, aControl);
}

TComboEditOX* TComboContrN::Combo() const { return dynamic_cast<TComboEditOX*>(Control()); }

String TComboContrN::Text() const {
  const TComboEditOX* combo = Combo();
  return combo ? combo->Text() : String();
}

void TComboContrN::SetText(const String& text) {
  // The text is set with the change handler detached, so filling from the program reaches neither
  // Change nor the program's change handler.
  if (TComboEditOX* combo = Combo()) Potichu(*combo, [&] { combo->SetText(text); });
}

bool TComboContrN::ReadOnly() const {
  const TComboEditOX* combo = Combo();
  return combo && combo->ReadOnly();
}

void TComboContrN::SetReadOnly(bool readOnly) {
  // Goes through NastavPouzeProCteni so that the colouring rule repaints the combo.
  if (TComboEditOX* combo = Combo()) combo->NastavPouzeProCteni(readOnly);
}

String TComboContrN::EditMask() const {
  const TComboEditOX* combo = Combo();
  return combo ? combo->EditMask() : String();
}

void TComboContrN::SetEditMask(const String& mask) {
  if (TComboEditOX* combo = Combo()) combo->SetEditMask(mask);
}

TPopupMenu* TComboContrN::PopupMenu() const {
  const TComboEditOX* combo = Combo();
  return combo ? combo->PopupMenu() : nullptr;
}

void TComboContrN::SetPopupMenu(TPopupMenu* menu) {
  if (TComboEditOX* combo = Combo()) combo->SetPopupMenu(menu);
}

void TComboContrN::SetOnButtonClick(TNotifyEvent handler) {
  FOnButtonClick = std::move(handler);
  // The lambda reads FOnButtonClick only when it fires, so a later call to this setter takes
  // effect without reinstalling it.
  if (TComboEditOX* combo = Combo()) combo->OnButtonClick = [this](TObject* sender) { Fire(FOnButtonClick, sender); };
}

void TComboContrN::SetOnChange(TNotifyEvent handler) {
  FOnChange = std::move(handler);
  InstallChange();
}

void TComboContrN::InstallChange() {
  if (TComboEditOX* combo = Combo()) combo->OnChange = [this](TObject* sender) { Change(sender); };
}

void TComboContrN::SetOnExit(TNotifyEvent handler) {
  FOnExit = std::move(handler);
  if (TComboEditOX* combo = Combo()) combo->OnExit = [this](TObject* sender) { Fire(FOnExit, sender); };
}

void TComboContrN::SetOnKeyPress(TKeyPressEvent handler) {
  // Unlike the other events, the key-press handler is handed straight to the combo and not kept in
  // the adapter.
  if (TComboEditOX* combo = Combo()) combo->OnKeyPress = std::move(handler);
}

void TComboContrN::SetOnKeyDown(TKeyEvent handler) { FOnKeyDown = std::move(handler); }

void TComboContrN::Change(TObject* sender) {
  TComboEditOX* combo = Combo();
  // On the first change that reaches the adapter, the automatic hint is replaced once by a fixed
  // one naming Ctrl+Enter and Ctrl+Delete. Because SetText is silent, only changes made with the
  // handler attached, such as typing, trigger it.
  if (combo && !FHintIsInit) {
    FHintIsInit = true;
    combo->SetAutoHint(false);
    combo->SetHint(Format(u"%s = %s", {u"Návazný číselník", ShortCutToText(scCtrl | VK_RETURN)}) + u"\r" +
                   Format(u"%s = %s", {u"Vymazat", ShortCutToText(scCtrl | VK_DELETE)}));
    combo->SetShowHint(true);
  }
  Fire(FOnChange, sender);
}

void TComboContrN::KeyDown(TObject* sender, uint16_t& key, TShiftState shift) {
  TComboEditOX* combo = Combo();
  if (combo && shift.ctrl && !shift.alt) {
    if (key == VK_DELETE && !shift.shift) {
      // This SetText is the combo's own and is not silent, so clearing fires Change like typing
      // would. The key is consumed even when the combo is read-only.
      if (!combo->ReadOnly()) combo->SetText(String());
      key = 0;
      return;
    }
    if (key == VK_RETURN && shift.shift) {
      // Ctrl+Shift+Enter fires the adapter's button-click handler directly, apart from the combo's
      // own click key.
      key = 0;
      Fire(FOnButtonClick, sender);
      return;
    }
  }
  // Every other key reaches the program's key-down handler.
  if (FOnKeyDown) FOnKeyDown(sender, key, shift);
}

// --- TEditContrN

std::unique_ptr<TEditContrN> TEditContrN::Create(TObjNapoj* aObjNapoj, TControl* aControl) {
  return Vytvor<TEditContrN>(aObjNapoj, aControl);
}

TCustomEdit* TEditContrN::Edit() const {
  TControl* c = Control();
  // A calculator edit is accepted as it is; any other edit only when it is a plain TEdit or
  // TEditOx.
  if (auto* calc = dynamic_cast<TRxCalcEditOx*>(c)) return calc;
  auto* edit = dynamic_cast<TCustomEdit*>(c);
  // Plain edits only: memos and the other edit kinds are not this adapter's.
  return edit && (edit->Is<TEdit>() || edit->Is<TEditOx>()) ? edit : nullptr;
}

String TEditContrN::Text() const {
  const TCustomEdit* edit = Edit();
  return edit ? edit->Text() : String();
}

void TEditContrN::SetText(const String& text) {
  if (TCustomEdit* edit = Edit()) edit->SetText(text);
}

bool TEditContrN::ReadOnly() const {
  const TCustomEdit* edit = Edit();
  return edit && edit->ReadOnly();
}

void TEditContrN::SetReadOnly(bool readOnly) {
  if (TCustomEdit* edit = Edit()) NastavPouzeProCteniEditu(*edit, readOnly);
}

// --- TCalcContrN

std::unique_ptr<TCalcContrN> TCalcContrN::Create(TObjNapoj* aObjNapoj, TControl* aControl) {
  return Vytvor<TCalcContrN>(aObjNapoj, aControl);
}

TRxCalcEditOx* TCalcContrN::Calc() const { return dynamic_cast<TRxCalcEditOx*>(Control()); }

double TCalcContrN::Value() const {
  const TRxCalcEditOx* calc = Calc();
  return calc ? calc->Value() : 0.0;
}

void TCalcContrN::SetValue(double value) {
  // Unlike SetText, the value is set with the change handler detached, so it does not report a
  // change.
  if (TRxCalcEditOx* calc = Calc()) Potichu(*calc, [&] { calc->SetValue(value); });
}

String TCalcContrN::Text() const {
  const TRxCalcEditOx* calc = Calc();
  return calc ? calc->Text() : String();
}

void TCalcContrN::SetText(const String& text) {
  if (TRxCalcEditOx* calc = Calc()) calc->SetText(text);
}

TColor TCalcContrN::Color() const {
  const TRxCalcEditOx* calc = Calc();
  return calc ? calc->Color() : clNone;
}

void TCalcContrN::SetColor(TColor color) {
  if (TRxCalcEditOx* calc = Calc()) calc->SetColor(color);
}

bool TCalcContrN::ReadOnly() const {
  const TRxCalcEditOx* calc = Calc();
  return calc && calc->ReadOnly();
}

void TCalcContrN::SetReadOnly(bool readOnly) {
  if (TRxCalcEditOx* calc = Calc()) calc->NastavPouzeProCteni(readOnly);
}

void TCalcContrN::SetOnChange(TNotifyEvent handler) {
  FOnChange = std::move(handler);
  // The handler is kept in the adapter and the control gets a lambda forwarding to it.
  if (TRxCalcEditOx* calc = Calc()) calc->OnChange = [this](TObject* sender) { Fire(FOnChange, sender); };
}

void TCalcContrN::SetOnExit(TNotifyEvent handler) {
  FOnExit = std::move(handler);
  if (TRxCalcEditOx* calc = Calc()) calc->OnExit = [this](TObject* sender) { Fire(FOnExit, sender); };
}

// --- TLocalField

TLocalField::TLocalField(const Variant& data_, bool autoDestroy_, std::function<void()> procZmena_)
    : autoDestroy(autoDestroy_), data(data_), procZmena(std::move(procZmena_)) {}

TLocalField::TLocalField(const String& field_Name, TDataSource* data_Source, std::function<void()> procZmena_)
    : autoDestroy(true), data(Variant::Null()), fieldName(field_Name), procZmena(std::move(procZmena_)),
      dataSource(data_Source) {
  // Called with false so that reading the initial column value does not call procZmena during
  // construction.
  updateData(false);
}

TField* TLocalField::Field() const {
  const TDataSource* source = dataSource.get();
  const TDataSet* dataSet = source ? source->DataSet() : nullptr;
  // The field is looked up by name on each call; a missing source, dataset or field gives nullptr.
  return dataSet ? dataSet->FindField(fieldName) : nullptr;
}

bool TLocalField::BoundToFloat() const {
  const TField* field = Field();
  return field && (field->DataType() == TFieldType::ftFloat || field->DataType() == TFieldType::ftCurrency);
}

bool TLocalField::isNull() const {
  if (data.IsNullOrEmpty()) return true;
  // With FNula_is_null a whole-number 0 (VT_I2, VT_I4 or VT_UI1) reads as Null, so the accessors
  // below return their empty values for it.
  return JeCeleCislo(data) && FNula_is_null && data.ToInt() == 0;
}

int32_t TLocalField::AsInteger() const { return isNull() ? 0 : data.ToInt(); }
String TLocalField::AsString() const { return isNull() ? String() : data.ToString(); }
double TLocalField::AsFloat() const { return isNull() ? 0.0 : data.ToDouble(); }
Variant TLocalField::AsVariant() const { return isNull() ? Variant::Null() : data; }

int TLocalField::Precision() const {
  // The static_cast relies on BoundToFloat having checked for a float or currency column; any
  // other case uses 6 decimals.
  if (isDB() && BoundToFloat()) return static_cast<const TFloatField*>(Field())->Precision();
  return 6;
}

void TLocalField::SetAsVariant(const Variant& value) {
  const bool desetinne = JeDesetinne(data);
  // FPriNextSETOffOpti turns off the skipping of unchanged values for a single call, and it is
  // cleared below.
  if (!FPriNextSETOffOpti) {
    if (StejneHodnoty(value, data)) return;
    if (desetinne && !value.IsNullOrEmpty() &&
        Zaokrouhli(data.ToDouble(), Precision()) == Zaokrouhli(value.ToDouble(), Precision())) {
      return;
    }
  }
  FPriNextSETOffOpti = false;
  // A value is stored rounded to Precision when the old value was decimal or the column is float
  // or currency; Null is stored as is.
  if ((desetinne || BoundToFloat()) && !value.IsNullOrEmpty()) {
    data = Variant(Zaokrouhli(value.ToDouble(), Precision()));
  } else {
    data = value;
  }
  // Every set that is not skipped writes the column, refills the table binding and calls
  // procZmena.
  updateField(false);
}

bool TLocalField::isRO() const {
  // An unbound field is always writable; a bound one without a dataset counts as read-only.
  if (!isDB()) return false;
  const TDataSet* dataSet = dataSource->DataSet();
  return !dataSet || !dataSet->CanModify();
}

void TLocalField::updateField(bool bezNaplneni) {
  if (isDB()) {
    TField* field = Field();
    TDataSet* dataSet = field ? field->DataSet() : nullptr;
    // The column is written only into an active, modifiable dataset; Edit() first puts the dataset
    // into edit mode when it is not already.
    if (dataSet && dataSet->Active() && dataSet->CanModify() && field->CanModify()) {
      if (!dataSet->Editing()) dataSet->Edit();
      field->SetValue(data);
    }
  }
  // bezNaplneni suppresses only the refill of ObjectNapojTab; procZmena runs in either case.
  if (!bezNaplneni && ObjectNapojTab) ObjectNapojTab->napln(true);
  if (procZmena) procZmena();
}

void TLocalField::updateData(bool WithProcZmena) {
  if (!isDB()) return;
  const TField* field = Field();
  const Variant column = field ? field->Value() : Variant::Null();
  // procZmena runs before data is replaced, so it still sees the old value in data. It runs only
  // when the column differs.
  if (WithProcZmena && procZmena && !StejneHodnoty(column, data)) procZmena();
  data = column;
}

void TLocalField::clear(bool bezNaplneni) {
  // A field that already reads as Null, zero-as-Null included, is left alone: nothing is written
  // and procZmena is not called.
  if (isNull()) return;
  data = Variant::Null();
  updateField(bezNaplneni);
}
