// DBCtrls: data-aware controls: an edit, a memo, a check box, a combo box, a date edit and a
// calculator edit, each showing and editing one field of the data set behind a data source.
//
// What they share:
// - The control shows its field whenever the field, the record or the data set's state changes;
//   without a field (no source, a closed data set, an unknown DataField) it is empty.
// - A user's change (a typed character, Delete, a click, a chosen item) first asks the link to
//   edit: the data set goes into dsEdit when its source allows it (AutoEdit), and the change is
//   refused when the field cannot be modified (a read-only field or data set, the control's own
//   ReadOnly) or the data set cannot be brought into an editing state.
// - A changed text is written into the field when the control is left, and before every post
//   (deUpdateRecord); a text the field refuses raises, and leaving the control then fails, so the
//   focus stays.
// - Edits show the field's edit text (TField::Text) while focused and its display text otherwise.
// DataSource, DataField and ReadOnly are published, so that forms can bind controls by name.
#pragma once

#include <functional>

#include "vcl/CurrEdit.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"
#include "vcl/ToolEdit.h"

// The link of one control: the field link plus the guard that tells the control's own showing of
// the field from a user's change.
class TDBControlLink : public TFieldDataLink {
 public:
  // Runs `show` as a showing of the field: changes it makes are not the user's.
  void Show(const std::function<void()>& show);
  bool Showing() const { return showing_; }
  // A user's change is about to be made: true when the field may be edited (the data set is then
  // editing).
  bool BeginChange() { return Edit(); }
  // The control changed its value: a user's modification unless it was a showing.
  void Changed() {
    if (!showing_) Modified();
  }

 private:
  bool showing_ = false;
};

// The binding every data-aware control here has: its data source, its field and the link.
class TDBBinding {
 public:
  TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  const String& DataField() const { return link_.FieldName(); }
  void SetDataField(const String& name) { link_.SetFieldName(name); }
  TField* Field() const { return link_.Field(); }
  TDBControlLink& DataLink() { return link_; }

 protected:
  TDBBinding() = default;
  ~TDBBinding() = default;
  TDBControlLink link_;
};

class TDBEdit : public TCustomEdit, public TDBBinding {
 public:
  explicit TDBEdit(TComponent* owner);
  // The edit's own read-only state or the link's.
  bool ReadOnly() const { return TCustomEdit::ReadOnly() || link_.ReadOnly(); }
  void SetReadOnly(bool readOnly);

  void DoEnter() override;
  void DoExit() override;
  const TPropertyTable& Published() const override;

 protected:
  void TextChanged() override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void DoKeyPress(char16_t key) override;
  virtual void DataChange();
  virtual void UpdateData();
  bool hasFocus_ = false;
};

class TDBMemo : public TCustomMemo, public TDBBinding {
 public:
  explicit TDBMemo(TComponent* owner);
  // The edit's own read-only state or the link's.
  bool ReadOnly() const { return TCustomEdit::ReadOnly() || link_.ReadOnly(); }
  void SetReadOnly(bool readOnly);

  void DoExit() override;
  const TPropertyTable& Published() const override;

 protected:
  void TextChanged() override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void DoKeyPress(char16_t key) override;
};

// A Boolean field is checked when true; any other field when its text is ValueChecked (without
// regard to case). A Null field is unchecked, or grayed when AllowGrayed. A user's click writes
// the field at once: true/false, or the text ValueChecked/ValueUnchecked; grayed clears it.
class TDBCheckBox : public TCheckBox, public TDBBinding {
 public:
  explicit TDBCheckBox(TComponent* owner);
  bool ReadOnly() const { return link_.ReadOnly(); }
  void SetReadOnly(bool readOnly) { link_.SetReadOnly(readOnly); }
  const String& ValueChecked() const { return valueChecked_; }
  void SetValueChecked(const String& value);
  const String& ValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const String& value);

  void Click() override;
  String UserClick() override;
  bool DialogChar(char16_t letter) override;
  void DoExit() override;
  const TPropertyTable& Published() const override;

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  void DataChange();
  String valueChecked_ = u"True";
  String valueUnchecked_ = u"False";
};

// Shows the field's text and selects the item equal to it; a chosen item or typed text is written
// as the field's text.
class TDBComboBox : public TComboBox, public TDBBinding {
 public:
  explicit TDBComboBox(TComponent* owner);
  bool ReadOnly() const { return link_.ReadOnly(); }
  void SetReadOnly(bool readOnly) { link_.SetReadOnly(readOnly); }

  String UserChoose(const String& item) override;
  void DoExit() override;
  const TPropertyTable& Published() const override;

 protected:
  void TextChanged() override;
  void DoKeyPress(char16_t key) override;
  virtual void DataChange();
};

// A date field; an empty text clears it.
class TDBDateEdit : public TCustomDateEdit, public TDBBinding {
 public:
  explicit TDBDateEdit(TComponent* owner);
  // The edit's own read-only state or the link's.
  bool ReadOnly() const { return TCustomEdit::ReadOnly() || link_.ReadOnly(); }
  void SetReadOnly(bool readOnly);

  void DoExit() override;
  const TPropertyTable& Published() const override;

 protected:
  void TextChanged() override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void DoKeyPress(char16_t key) override;

 private:
  void DataChange();
  void UpdateData();
};

// A number field. A Null field shows NullText (the formatted 0 here) and is edited from an empty
// text; an empty text clears the field, any other writes the value.
class TRxDBCalcEdit : public TRxCalcEdit, public TDBBinding {
 public:
  explicit TRxDBCalcEdit(TComponent* owner);
  // The edit's own read-only state or the link's.
  bool ReadOnly() const { return TCustomEdit::ReadOnly() || link_.ReadOnly(); }
  void SetReadOnly(bool readOnly);

  void DoEnter() override;
  void DoExit() override;
  const TPropertyTable& Published() const override;

 protected:
  void TextChanged() override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void DoKeyPress(char16_t key) override;
  virtual String NullText() const { return FormattedText(0); }
  virtual void DataChange();

 private:
  void UpdateData();
};
