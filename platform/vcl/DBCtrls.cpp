// DBCtrls: showing fields in controls and writing the user's changes back.
#include "vcl/DBCtrls.h"

#include "vcl/TypInfo.h"

namespace {

// A key that changes an edit's text (typing, backspace).
bool ChangesText(char16_t key) { return key == u'\b' || key >= 0x20; }

// Whether a change of an edit's text may go on: not in an edit that is read-only itself (it
// refuses the key anyway) and only when the field can be edited.
bool MayChange(const TCustomEdit& edit, TDBControlLink& link) {
  // The qualified call reads only the edit's own read-only flag, not the derived ReadOnly that
  // also includes the link's, which BeginChange judges instead. The && short-circuits, so an edit
  // that is read-only itself never asks the link to edit and never puts the data set into an
  // editing state.
  return !edit.TCustomEdit::ReadOnly() && link.BeginChange();
}

// The binding's properties call through the control class itself (not through pointers to
// TDBBinding's members), so every call is made on the complete control.
template <class C>
TPropInfo DataSourceProperty() {
  TPropInfo p = MakePropInfo(u"DataSource", TTypeKind::tkClass);
  p.getObject = [](const TObject& o) -> TObject* { return static_cast<const C&>(o).DataSource(); };
  p.setObject = [](TObject& o, TObject* v) {
    // A null value unbinds the control; a non-null object that is not a TDataSource is refused
    // with an EPropertyError naming its class, before the control is touched.
    auto* source = dynamic_cast<TDataSource*>(v);
    if (v && !source) throw EPropertyError(u"Invalid class " + v->ClassName() + u" for property DataSource");
    static_cast<C&>(o).SetDataSource(source);
  };
  return p;
}
template <class C>
TPropInfo DataFieldProperty() {
  TPropInfo p = MakePropInfo(u"DataField", TTypeKind::tkUString);
  p.getText = [](const TObject& o) { return static_cast<const C&>(o).DataField(); };
  p.setText = [](TObject& o, const String& v) { static_cast<C&>(o).SetDataField(v); };
  return p;
}
template <class C>
TPropInfo ReadOnlyProperty() {
  // Uses C's own ReadOnly pair, so for the edits the published value reads true when either the
  // edit or the link is read-only.
  return BoolProperty<C>(u"ReadOnly", &C::ReadOnly, &C::SetReadOnly);
}

// The first of the ";"-separated values, and whether any of them is `text`.
String FirstValue(const String& values) { return values.substr(0, values.find(u';')); }
// Compares each ";"-separated piece of `values` with `text` by AnsiSameText. For values "Yes;Y"
// and text "y": the piece "Yes" (0..3) fails and start moves to 4. find then returns npos, so
// substr takes "Y" to the end, and it matches. An empty `values`, or a trailing ";", yields an
// empty piece that is compared too.
bool AnyValueIs(const String& values, const String& text) {
  size_t start = 0;
  for (;;) {
    const size_t semicolon = values.find(u';', start);
    if (AnsiSameText(values.substr(start, semicolon - start), text)) return true;
    if (semicolon == String::npos) return false;
    start = semicolon + 1;
  }
}

}  // namespace

void TDBControlLink::Show(const std::function<void()>& show) {
  // Saving the outer flag lets Show nest: an inner Show puts back true rather than clearing the
  // guard while the outer showing still runs.
  const bool outer = showing_;
  showing_ = true;
  try {
    show();
  } catch (...) {
    // The flag is restored before rethrowing, so a failed showing does not leave the guard on and
    // hide later user changes from Changed.
    showing_ = outer;
    throw;
  }
  showing_ = outer;
}

// --- TDBEdit

TDBEdit::TDBEdit(TComponent* owner) : TCustomEdit(owner) {
  // The link calls back here when the field, the record or the state changes, and when the record
  // is written.
  link_.OnDataChange = [this] { DataChange(); };
  link_.OnUpdateData = [this] { UpdateData(); };
}

void TDBEdit::SetReadOnly(bool readOnly) {
  // Both flags are set: the edit's own flag makes MayChange refuse keys before the link is asked,
  // and the link's flag makes BeginChange refuse.
  TCustomEdit::SetReadOnly(readOnly);
  link_.SetReadOnly(readOnly);
}

void TDBEdit::DataChange() {
  const TField* field = Field();
  // No field gives an empty text. While the edit is focused and the field can be modified, the
  // edit text (Text) is shown for editing; otherwise the display text is shown.
  const String text = !field ? String() : hasFocus_ && link_.CanModify() ? field->Text() : field->DisplayText();
  // Inside Show, so the TextChanged that SetText causes is not counted as the user's modification.
  link_.Show([&] { SetText(text); });
}

void TDBEdit::UpdateData() {
  // Runs when the link writes the record; SetText on the field can raise for a text it refuses.
  if (TField* field = Field()) field->SetText(Text());
}

void TDBEdit::TextChanged() {
  TCustomEdit::TextChanged();
  // Called after the base handler; Changed marks the link modified only outside a showing.
  link_.Changed();
}

void TDBEdit::DoKeyDown(uint16_t& key, TShiftState shift) {
  // Delete changes text without a key press, so it is gated here; returning early drops the key.
  if (key == VK_DELETE && !MayChange(*this, link_)) return;
  TCustomEdit::DoKeyDown(key, shift);
}

void TDBEdit::DoKeyPress(char16_t key) {
  // ChangesText covers backspace and every character from space up; other control characters pass
  // without asking the link.
  if (ChangesText(key) && !MayChange(*this, link_)) return;
  TCustomEdit::DoKeyPress(key);
}

void TDBEdit::DoEnter() {
  // hasFocus_ is set first so that DataChange picks the edit text. A modified link keeps the
  // user's pending text instead of refreshing it.
  hasFocus_ = true;
  if (!link_.IsModified()) DataChange();
  TCustomEdit::DoEnter();
}

void TDBEdit::DoExit() {
  // Writes a pending change first. If the field refuses and this raises, hasFocus_ stays true and
  // the base DoExit is not reached.
  link_.UpdateRecord();
  hasFocus_ = false;
  // Switches back to the display text, unless the change is still pending.
  if (!link_.IsModified()) DataChange();
  TCustomEdit::DoExit();
}

const TPropertyTable& TDBEdit::Published() const {
  // Built once on the first call and shared by every TDBEdit; its entries add to TWinControl's
  // static properties.
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      DataSourceProperty<TDBEdit>(),
      DataFieldProperty<TDBEdit>(),
      ReadOnlyProperty<TDBEdit>(),
      IntProperty<TCustomEdit>(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength),
      BoolProperty<TCustomEdit>(u"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect),
  });
  return table;
}

// --- TDBMemo

TDBMemo::TDBMemo(TComponent* owner) : TCustomMemo(owner) {
  // The memo always shows the field's Text, focused or not.
  link_.OnDataChange = [this] {
    const TField* field = Field();
    const String text = field ? field->Text() : String();
    link_.Show([&] { SetText(text); });
  };
  link_.OnUpdateData = [this] {
    if (TField* field = Field()) field->SetText(Text());
  };
}

void TDBMemo::SetReadOnly(bool readOnly) {
  TCustomMemo::SetReadOnly(readOnly);
  link_.SetReadOnly(readOnly);
}

void TDBMemo::TextChanged() {
  TCustomMemo::TextChanged();
  link_.Changed();
}

void TDBMemo::DoKeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_DELETE && !MayChange(*this, link_)) return;
  TCustomMemo::DoKeyDown(key, shift);
}

void TDBMemo::DoKeyPress(char16_t key) {
  // A memo takes the carriage return as a line break, and that character lies below space, so
  // ChangesText alone would let it through.
  if ((ChangesText(key) || key == u'\r') && !MayChange(*this, link_)) return;
  TCustomMemo::DoKeyPress(key);
}

void TDBMemo::DoExit() {
  // Writes a pending change before the base exit runs; a refusal raises out of here.
  link_.UpdateRecord();
  TCustomMemo::DoExit();
}

const TPropertyTable& TDBMemo::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      DataSourceProperty<TDBMemo>(),
      DataFieldProperty<TDBMemo>(),
      ReadOnlyProperty<TDBMemo>(),
      IntProperty<TCustomEdit>(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength),
      EnumProperty<TCustomMemo>(u"ScrollBars", {u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth"},
                                &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars),
      BoolProperty<TCustomMemo>(u"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap),
      BoolProperty<TCustomMemo>(u"WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns),
  });
  return table;
}

// --- TDBCheckBox

TDBCheckBox::TDBCheckBox(TComponent* owner) : TCheckBox(owner) {
  // No OnUpdateData: Click writes the field at once, so there is no pending text to write.
  link_.OnDataChange = [this] { DataChange(); };
}

void TDBCheckBox::SetValueChecked(const String& value) {
  valueChecked_ = value;
  // Reshown at once, so the box matches the new values.
  DataChange();
}

void TDBCheckBox::SetValueUnchecked(const String& value) {
  valueUnchecked_ = value;
  DataChange();
}

void TDBCheckBox::DataChange() {
  const TField* field = Field();
  TCheckBoxState state = TCheckBoxState::cbUnchecked;
  // A Null field is grayed only with AllowGrayed, otherwise unchecked; no field at all leaves the
  // initial cbUnchecked.
  if (field && field->IsNull()) {
    if (AllowGrayed()) state = TCheckBoxState::cbGrayed;
  } else if (field) {
    const bool checked =
        field->DataType() == TFieldType::ftBoolean ? field->AsBoolean() : AnyValueIs(valueChecked_, field->Text());
    state = checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
  }
  // Inside Show, so a Click that setting the state may cause writes nothing back.
  link_.Show([&] { SetState(state); });
}

void TDBCheckBox::Click() {
  // Only a change outside a showing is written to the field.
  if (!link_.Showing()) {
    TField* field = Field();
    // Without a field, or when editing is refused, the box is reset from the field so it shows no
    // value that was not stored. The base Click is skipped.
    if (!field || !link_.BeginChange()) {
      DataChange();  // the field stays as it is, and so does the box
      return;
    }
    // A grayed state clears the field. A non-Boolean field gets the first piece of the matching
    // value, so "Yes;Y" writes "Yes".
    if (State() == TCheckBoxState::cbGrayed) {
      field->Clear();
    } else if (field->DataType() == TFieldType::ftBoolean) {
      field->SetAsBoolean(Checked());
    } else {
      field->SetText(FirstValue(Checked() ? valueChecked_ : valueUnchecked_));
    }
  }
  // Reached after a write and during a showing.
  TCheckBox::Click();
}

String TDBCheckBox::UserClick() {
  // A refusal is reported as a message naming the control, and no click is made.
  if (!link_.BeginChange()) return Name() + u" is read-only";
  return TCheckBox::UserClick();
}

bool TDBCheckBox::DialogChar(char16_t letter) {
  // The accelerator of a box that may not be edited only focuses it and consumes the letter. The
  // short-circuit asks the link only for this box's own accelerator, and only when the box can
  // take focus.
  if (Accelerator() == letter && CanFocus() && !link_.BeginChange()) {
    SetFocus();
    return true;
  }
  return TCheckBox::DialogChar(letter);
}

void TDBCheckBox::DoKeyDown(uint16_t& key, TShiftState shift) {
  // Space toggles a check box, so it is refused here when the field cannot be edited.
  if (key == VK_SPACE && !link_.BeginChange()) return;
  TCheckBox::DoKeyDown(key, shift);
}

void TDBCheckBox::DoExit() {
  link_.UpdateRecord();
  TCheckBox::DoExit();
}

const TPropertyTable& TDBCheckBox::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      StringProperty<TControl>(u"Caption", &TControl::Caption, &TControl::SetCaption),
      DataSourceProperty<TDBCheckBox>(),
      DataFieldProperty<TDBCheckBox>(),
      ReadOnlyProperty<TDBCheckBox>(),
      StringProperty<TDBCheckBox>(u"ValueChecked", &TDBCheckBox::ValueChecked, &TDBCheckBox::SetValueChecked),
      StringProperty<TDBCheckBox>(u"ValueUnchecked", &TDBCheckBox::ValueUnchecked, &TDBCheckBox::SetValueUnchecked),
      BoolProperty<TCheckBox>(u"AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed),
  });
  return table;
}

// --- TDBComboBox

TDBComboBox::TDBComboBox(TComponent* owner) : TComboBox(owner) {
  link_.OnDataChange = [this] { DataChange(); };
  link_.OnUpdateData = [this] {
    if (TField* field = Field()) field->SetText(Text());
  };
}

void TDBComboBox::DataChange() {
  const TField* field = Field();
  const String text = field ? field->Text() : String();
  link_.Show([&] {
    // A found index is used only when that item equals the text exactly. Otherwise no item is
    // selected and the text is shown as it is, for example a field text absent from Items.
    const int index = Items().IndexOf(text);
    if (index >= 0 && Items()[index] == text) {
      SetItemIndex(index);
    } else {
      SetItemIndex(-1);
      SetText(text);
    }
  });
}

void TDBComboBox::TextChanged() {
  TComboBox::TextChanged();
  link_.Changed();
}

void TDBComboBox::DoKeyPress(char16_t key) {
  // Typed characters ask the link directly; the combo has no read-only flag of its own to check
  // first.
  if (ChangesText(key) && !link_.BeginChange()) return;
  TComboBox::DoKeyPress(key);
}

String TDBComboBox::UserChoose(const String& item) {
  // Choosing an item is refused with a message naming the control when the field cannot be edited.
  if (!link_.BeginChange()) return Name() + u" is read-only";
  return TComboBox::UserChoose(item);
}

void TDBComboBox::DoExit() {
  link_.UpdateRecord();
  TComboBox::DoExit();
}

const TPropertyTable& TDBComboBox::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      DataSourceProperty<TDBComboBox>(),
      DataFieldProperty<TDBComboBox>(),
      ReadOnlyProperty<TDBComboBox>(),
      IntProperty<TComboBox>(u"ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex),
      EnumProperty<TComboBox>(u"Style",
                              {u"csDropDown", u"csSimple", u"csDropDownList", u"csOwnerDrawFixed",
                               u"csOwnerDrawVariable"},
                              &TComboBox::Style, &TComboBox::SetStyle),
      BoolProperty<TComboBox>(u"Sorted", &TComboBox::Sorted, &TComboBox::SetSorted),
  });
  return table;
}

// --- TDBDateEdit

TDBDateEdit::TDBDateEdit(TComponent* owner) : TCustomDateEdit(owner) {
  link_.OnDataChange = [this] { DataChange(); };
  link_.OnUpdateData = [this] { UpdateData(); };
}

void TDBDateEdit::SetReadOnly(bool readOnly) {
  TCustomDateEdit::SetReadOnly(readOnly);
  link_.SetReadOnly(readOnly);
}

void TDBDateEdit::DataChange() {
  const TField* field = Field();
  // Null and no field both show an empty text; any other value is formatted by DateEditText.
  const String text = field && !field->IsNull() ? DateEditText(field->AsDateTime()) : String();
  link_.Show([&] { SetText(text); });
}

void TDBDateEdit::UpdateData() {
  TField* field = Field();
  if (!field) return;
  // A text of only blanks clears the field instead of being parsed as a date.
  if (Trim(Text()).empty()) {
    field->Clear();
    return;
  }
  // The text is checked by CheckValidDate before Date() is written into the field.
  CheckValidDate();
  field->SetAsDateTime(Date());
}

void TDBDateEdit::TextChanged() {
  TCustomDateEdit::TextChanged();
  link_.Changed();
}

void TDBDateEdit::DoKeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_DELETE && !MayChange(*this, link_)) return;
  TCustomDateEdit::DoKeyDown(key, shift);
}

void TDBDateEdit::DoKeyPress(char16_t key) {
  if (ChangesText(key) && !MayChange(*this, link_)) return;
  TCustomDateEdit::DoKeyPress(key);
}

void TDBDateEdit::DoExit() {
  link_.UpdateRecord();
  TCustomDateEdit::DoExit();
}

const TPropertyTable& TDBDateEdit::Published() const {
  // Entries add to TCustomComboEdit's static properties, not TWinControl's.
  static const TPropertyTable table(TCustomComboEdit::StaticProperties(), {
      DataSourceProperty<TDBDateEdit>(),
      DataFieldProperty<TDBDateEdit>(),
      ReadOnlyProperty<TDBDateEdit>(),
      BoolProperty<TCustomDateEdit>(u"CheckOnExit", &TCustomDateEdit::CheckOnExit, &TCustomDateEdit::SetCheckOnExit),
      EnumProperty<TCustomDateEdit>(u"CalendarStyle", {u"csPopup", u"csDialog"}, &TCustomDateEdit::CalendarStyle,
                                    &TCustomDateEdit::SetCalendarStyle),
  });
  return table;
}

// --- TRxDBCalcEdit

TRxDBCalcEdit::TRxDBCalcEdit(TComponent* owner) : TRxCalcEdit(owner) {
  link_.OnDataChange = [this] { DataChange(); };
  link_.OnUpdateData = [this] { UpdateData(); };
}

void TRxDBCalcEdit::SetReadOnly(bool readOnly) {
  TRxCalcEdit::SetReadOnly(readOnly);
  link_.SetReadOnly(readOnly);
}

void TRxDBCalcEdit::DataChange() {
  const TField* field = Field();
  link_.Show([&] {
    // No field shows empty. A Null field shows empty while focused, so editing starts from
    // nothing, and NullText otherwise. Any other value goes through SetValue as a number.
    if (!field) {
      SetText(String());
    } else if (field->IsNull()) {
      SetText(HasFocus() ? String() : NullText());
    } else {
      SetValue(field->AsFloat());
    }
  });
}

void TRxDBCalcEdit::UpdateData() {
  TField* field = Field();
  if (!field) return;
  // Blank text clears the field; any other text writes Value() as a float.
  if (Trim(Text()).empty()) {
    field->Clear();
  } else {
    field->SetAsFloat(Value());
  }
}

void TRxDBCalcEdit::TextChanged() {
  TRxCalcEdit::TextChanged();
  link_.Changed();
}

void TRxDBCalcEdit::DoKeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_DELETE && !MayChange(*this, link_)) return;
  TRxCalcEdit::DoKeyDown(key, shift);
}

void TRxDBCalcEdit::DoKeyPress(char16_t key) {
  if (ChangesText(key) && !MayChange(*this, link_)) return;
  TRxCalcEdit::DoKeyPress(key);
}

void TRxDBCalcEdit::DoEnter() {
  // Showing the value to edit is not the user's change; a Null field is edited from empty.
  link_.Show([&] {
    // EnterFocus runs inside Show, so the text it puts in the box is not a user change.
    EnterFocus();
    const TField* field = Field();
    // A Null field not yet modified is emptied, so the user types from nothing rather than over
    // NullText.
    if (field && field->IsNull() && !link_.IsModified()) SetText(String());
  });
  TCustomComboEdit::DoEnter();
}

void TRxDBCalcEdit::DoExit() {
  // Order matters: the pending value is written first, then LeaveFocus runs inside Show, then
  // DataChange reshows NullText or the stored value unless a change is still pending. If writing
  // raises, neither of the later steps runs.
  link_.UpdateRecord();
  link_.Show([&] { LeaveFocus(); });
  if (!link_.IsModified()) DataChange();
  TCustomComboEdit::DoExit();
}

const TPropertyTable& TRxDBCalcEdit::Published() const {
  // Entries add to TCustomNumEdit's static properties.
  static const TPropertyTable table(TCustomNumEdit::StaticProperties(), {
      DataSourceProperty<TRxDBCalcEdit>(),
      DataFieldProperty<TRxDBCalcEdit>(),
      ReadOnlyProperty<TRxDBCalcEdit>(),
  });
  return table;
}
