// DB: the data layer: fields, data sets, data sources and the data links of data-aware controls.
//
// A data set holds records, one value per field, and a cursor on the current record. Its state
// says what is happening to the current record:
//   dsInactive  closed: nothing can be read or written;
//   dsBrowse    open; the fields read the current record as stored (Null when there is none);
//   dsEdit      the current record is being changed (Edit); the changes live in the record
//               buffer until Post stores them or Cancel throws them away;
//   dsInsert    a new record (Append, Insert) that exists only in the buffer until Post.
// Writing a field outside dsEdit/dsInsert raises EDatabaseError, and so does writing a field that
// cannot be modified (the field is read-only, or the data set is: CanModify false). Edit, Append
// and Insert raise on a data set that cannot be modified.
//
// Order of a post: pending control edits are written (deUpdateRecord to every data link), then
// BeforePost (an exception keeps the state and the buffer), then the required check (a Required
// field that is Null raises "Field 'X' must have a value"), then the record is stored, the state
// becomes dsBrowse, Modified is cleared, AfterPost. Cancel: BeforeCancel, the buffer is dropped
// (a new record disappears), dsBrowse, AfterCancel. Append/Insert: pending changes are posted
// first (or cancelled when nothing was modified), BeforeInsert, an empty record, dsInsert,
// OnNewRecord, Modified cleared, AfterInsert. Edit: BeforeEdit, dsEdit, Modified cleared,
// AfterEdit; Edit of an empty data set inserts instead.
//
// Modified is set by every field write in dsEdit/dsInsert and cleared by Edit, Append, Insert,
// Post and Cancel; a descendant may set it (SetModified is protected here).
//
// Fields are components. A field joins a data set with SetDataSet (or NewField), in order; the
// order is Fields(i). Fields are added and removed only while the data set is closed. Each field
// carries what the plug-in hangs on it: its origin, a reference to its column definition (only
// carried, never read here), a change mark that only its users set, the required and read-only
// flags, the change handler (after every write of the value) and the display and input handlers.
//
// Values are held as Variants in the field's own kind: integers (8/16/32 bits) as 32-bit
// integers, 64-bit integers, doubles, Booleans, dates (VT_DATE), texts; a blob's bytes are a text
// whose code units are the bytes 0..255. Reading a Null field: AsString "", AsInteger 0, AsFloat
// 0, AsBoolean false, AsDateTime 0. Text (the edit text) and DisplayText go through OnGetText when
// set; SetText through OnSetText when set, else SetAsString; an empty text clears every field
// except the string kinds, which store the empty string.
//
// Data sources connect a data set to data links (the data-aware controls). The data set tells
// its sources about changes (TDataEvent); while its controls are disabled (DisableControls) no
// change reaches them, except deUpdateRecord, so that a post never loses what a control holds;
// EnableControls tells them once that everything changed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/String.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"

class TDataSet;
class TDataSource;
class TDataLink;
// The plug-in's column definition (definitions/plgType.h); fields only carry a pointer to it.
struct TplgAtributTabulky;

// An error of the data layer: a missing field, a write outside the editing states, a required
// field without a value, an operation a read-only data set does not allow.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

enum class TFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftTime,
  ftDateTime,
  ftBlob,
  ftMemo,
  ftWideString,
  ftLargeint,
  ftWideMemo,
  ftByte,
};

enum class TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

class TField;
using TFieldNotifyEvent = std::function<void(TField* sender)>;
// Gives the text of a field: `displayText` true for showing, false for editing.
using TFieldGetTextEvent = std::function<void(TField* sender, String& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField* sender, const String& text)>;
using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;

class TField : public TComponent {
 public:
  explicit TField(TComponent* owner);
  ~TField() override;

  // --- Identity and definition.
  TDataSet* DataSet() const { return dataSet_; }
  // Leaves the old data set and joins the new one as its last field (both must be closed).
  void SetDataSet(TDataSet* dataSet);
  // Position among the data set's fields, -1 without one.
  int Index() const;
  virtual TFieldType DataType() const = 0;
  const String& FieldName() const { return fieldName_; }
  void SetFieldName(const String& name) { fieldName_ = name; }
  // Where the value comes from ("Table.Column").
  const String& Origin() const { return origin_; }
  void SetOrigin(const String& origin) { origin_ = origin; }
  // The caption for people: DisplayLabel when set, else the field name.
  const String& DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const String& label) { displayLabel_ = label; }
  const TplgAtributTabulky* ColumnDef() const { return columnDef_; }
  void SetColumnDef(const TplgAtributTabulky* def) { columnDef_ = def; }
  // A mark the field's users set and clear (the data layer never touches it).
  bool ChangeMark() const { return changeMark_; }
  void SetChangeMark(bool mark) { changeMark_ = mark; }
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
  // Maximum length of a string field (0: none); other kinds ignore it.
  int32_t Size() const { return size_; }
  void SetSize(int32_t size) { size_ = size; }
  // Not read-only and in a data set that can be modified.
  bool CanModify() const;

  // --- The value of the current record.
  Variant Value() const;
  void SetValue(const Variant& value);
  bool IsNull() const { return Value().IsNullOrEmpty(); }
  void Clear() { SetValue(Variant::Null()); }
  String AsString() const;
  void SetAsString(const String& text) { SetAsStringImpl(text); }
  int32_t AsInteger() const;
  void SetAsInteger(int32_t value) { SetValue(Variant(value)); }
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t value) { SetValue(Variant(value)); }
  double AsFloat() const;
  void SetAsFloat(double value) { SetValue(Variant(value)); }
  bool AsBoolean() const;
  void SetAsBoolean(bool value) { SetValue(Variant(value)); }
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value) { SetValue(Variant::FromDate(value)); }

  // The text to edit and the text to show (OnGetText when set).
  String Text() const;
  String DisplayText() const;
  // Takes a typed text (OnSetText when set, else SetAsString).
  void SetText(const String& text);

  TFieldNotifyEvent OnChange;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

  const TPropertyTable& Published() const override;

 protected:
  friend class TDataSet;
  // The value in this field's own kind; raises EConvertError/EDatabaseError when it does not fit.
  // Null and Empty become Null.
  virtual Variant Coerce(const Variant& value) const = 0;
  // The text of a non-null value, for showing or for editing.
  virtual String GetText(const Variant& value, bool display) const;
  virtual void SetAsStringImpl(const String& text);
  // Clears the field for a blank text, else parses it with `parse`.
  void SetParsed(const String& text, const std::function<Variant(const String&)>& parse);
  [[noreturn]] void RangeError(int64_t value, int64_t min, int64_t max) const;

 private:
  TDataSet* dataSet_ = nullptr;
  String fieldName_;
  String origin_;
  String displayLabel_;
  const TplgAtributTabulky* columnDef_ = nullptr;
  bool changeMark_ = false;
  bool required_ = false;
  bool readOnly_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  int32_t size_ = 0;
};

// --- Text fields.
class TStringField : public TField {
 public:
  // Size 20 as the platform's default; longer values are cut to Size.
  explicit TStringField(TComponent* owner);
  TFieldType DataType() const override { return TFieldType::ftString; }

 protected:
  Variant Coerce(const Variant& value) const override;
  void SetAsStringImpl(const String& text) override;
};
class TWideStringField : public TStringField {
 public:
  explicit TWideStringField(TComponent* owner) : TStringField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftWideString; }
};

// A blob: bytes, held as a text of code units 0..255.
class TBlobField : public TField {
 public:
  explicit TBlobField(TComponent* owner) : TField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftBlob; }
  std::string AsBytes() const;
  void SetAsBytes(std::string_view bytes);

 protected:
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
  void SetAsStringImpl(const String& text) override;
};
// Memos are texts of any length.
class TMemoField : public TBlobField {
 public:
  explicit TMemoField(TComponent* owner) : TBlobField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftMemo; }

 protected:
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
};
class TWideMemoField : public TMemoField {
 public:
  explicit TWideMemoField(TComponent* owner) : TMemoField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftWideMemo; }
};

// --- Numbers. DisplayFormat and EditFormat are FormatFloat patterns (vcl/DisplayFormat.h);
// empty means the plain number. Numbers are right-aligned.
class TNumericField : public TField {
 public:
  explicit TNumericField(TComponent* owner);
  const String& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& format) { displayFormat_ = format; }
  const String& EditFormat() const { return editFormat_; }
  void SetEditFormat(const String& format) { editFormat_ = format; }

 protected:
  // The pattern for showing or editing (editing falls back to none, showing to none).
  const String& Pattern(bool display) const { return display ? displayFormat_ : editFormat_; }

 private:
  String displayFormat_;
  String editFormat_;
};

// 32-bit integers; the smaller kinds narrow the range. A value out of range raises.
class TIntegerField : public TNumericField {
 public:
  explicit TIntegerField(TComponent* owner) : TNumericField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftInteger; }

 protected:
  TIntegerField(TComponent* owner, int32_t min, int32_t max) : TNumericField(owner), min_(min), max_(max) {}
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
  void SetAsStringImpl(const String& text) override;

 private:
  int32_t min_ = INT32_MIN;
  int32_t max_ = INT32_MAX;
};
class TSmallintField : public TIntegerField {
 public:
  explicit TSmallintField(TComponent* owner) : TIntegerField(owner, -32768, 32767) {}
  TFieldType DataType() const override { return TFieldType::ftSmallint; }
};
class TByteField : public TIntegerField {
 public:
  explicit TByteField(TComponent* owner) : TIntegerField(owner, 0, 255) {}
  TFieldType DataType() const override { return TFieldType::ftByte; }
};
class TLargeintField : public TNumericField {
 public:
  explicit TLargeintField(TComponent* owner) : TNumericField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftLargeint; }

 protected:
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
  void SetAsStringImpl(const String& text) override;
};

// Doubles. Precision is the number of significant digits of the plain text (15 by default); the
// value itself is kept as given.
class TFloatField : public TNumericField {
 public:
  explicit TFloatField(TComponent* owner) : TNumericField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftFloat; }
  int32_t Precision() const { return precision_; }
  void SetPrecision(int32_t precision) { precision_ = precision; }

 protected:
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
  void SetAsStringImpl(const String& text) override;

 private:
  int32_t precision_ = 15;
};
class TCurrencyField : public TFloatField {
 public:
  explicit TCurrencyField(TComponent* owner) : TFloatField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftCurrency; }
};

// Booleans shown as the two parts of DisplayValues ("True;False" by default; "A;N" for Ano/Ne).
// A typed text that starts one of the two parts (without regard to case) sets that value.
class TBooleanField : public TField {
 public:
  explicit TBooleanField(TComponent* owner) : TField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftBoolean; }
  const String& DisplayValues() const { return displayValues_; }
  void SetDisplayValues(const String& values) { displayValues_ = values; }

 protected:
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
  void SetAsStringImpl(const String& text) override;

 private:
  String Part(bool value) const;
  String displayValues_ = u"True;False";
};

// Dates with times. DisplayFormat is a FormatDateTime pattern; empty shows the short date and
// the time when there is one. Typed texts follow the short-date pattern of FormatSettings
// (or yyyy-mm-dd), optionally followed by hh:nn[:ss].
class TDateTimeField : public TField {
 public:
  explicit TDateTimeField(TComponent* owner) : TField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftDateTime; }
  const String& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& format) { displayFormat_ = format; }

 protected:
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
  void SetAsStringImpl(const String& text) override;

 private:
  String displayFormat_;
};
// The time of day only: the date part of a value is dropped.
class TTimeField : public TDateTimeField {
 public:
  explicit TTimeField(TComponent* owner) : TDateTimeField(owner) {}
  TFieldType DataType() const override { return TFieldType::ftTime; }

 protected:
  Variant Coerce(const Variant& value) const override;
  String GetText(const Variant& value, bool display) const override;
};

// What a data set tells its data sources and they their links.
enum class TDataEvent : uint8_t {
  deFieldChange,     // one field's value changed (the field is given)
  deRecordChange,    // the current record changed as a whole
  deDataSetChange,   // opened, closed, state changed, records added or removed
  deDataSetScroll,   // the cursor moved
  deUpdateRecord,    // a post is coming: controls write what they hold
};

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;
  void BeforeDestruction() override;

  // --- Fields.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int index) const { return fields_.at(static_cast<size_t>(index)); }
  const std::vector<TField*>& FieldList() const { return fields_; }
  // The field of that name (without regard to case), or null.
  TField* FindField(StringView name) const;
  // The same; raises EDatabaseError "Field 'X' not found" when missing.
  TField& FieldByName(StringView name) const;

  // --- Opening and state.
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  void Open();
  // Throws away pending changes.
  void Close();
  TDataSetState State() const { return state_; }
  bool Editing() const { return state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert; }
  virtual bool CanModify() const { return true; }
  bool Modified() const { return modified_; }

  // --- Editing (see the file comment).
  void Edit();
  void Append();
  void Insert();
  void Post();
  void Cancel();
  void Delete();
  // Posts pending changes (or cancels when nothing was modified).
  void CheckBrowseMode();
  // Lets every data link write what its control holds.
  void UpdateRecord();

  // --- The cursor. Moving posts pending changes first.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // Stored records (a record being inserted is not counted until posted).
  int RecordCount() const;
  // 1-based number of the current record; 0 when there is none.
  int RecNo() const { return recNo_ + 1; }
  bool IsEmpty() const { return RecordCount() == 0 && state_ != TDataSetState::dsInsert; }

  // --- Data-aware controls.
  void DisableControls() { ++disableCount_; }
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  TDataSetNotifyEvent AfterOpen;
  TDataSetNotifyEvent BeforeClose;
  TDataSetNotifyEvent BeforeInsert;
  TDataSetNotifyEvent AfterInsert;
  TDataSetNotifyEvent OnNewRecord;
  TDataSetNotifyEvent BeforeEdit;
  TDataSetNotifyEvent AfterEdit;
  TDataSetNotifyEvent BeforePost;
  TDataSetNotifyEvent AfterPost;
  TDataSetNotifyEvent BeforeCancel;
  TDataSetNotifyEvent AfterCancel;
  TDataSetNotifyEvent BeforeDelete;
  TDataSetNotifyEvent AfterDelete;

 protected:
  void SetModified(bool modified) { modified_ = modified; }

  // --- Record storage, supplied by the concrete data set. Indexes are 0-based.
  virtual int InternalRecordCount() const = 0;
  virtual std::vector<Variant> InternalReadRecord(int index) const = 0;
  virtual void InternalWriteRecord(int index, const std::vector<Variant>& values) = 0;
  virtual void InternalInsertRecord(int index, const std::vector<Variant>& values) = 0;
  virtual void InternalDeleteRecord(int index) = 0;
  // Fills a new record (all Null here); called before OnNewRecord.
  virtual void InternalInitRecord(std::vector<Variant>& values);
  // The field list changed (only while closed).
  virtual void FieldsChanged() {}

 private:
  friend class TField;
  friend class TDataSource;

  void AddField(TField& field);
  void RemoveField(TField& field);
  void CheckActive() const;
  void CheckCanModify() const;
  void CheckInactive(const char16_t* what) const;
  Variant FieldValue(int index) const;
  void WriteField(TField& field, const Variant& value);
  void BeginInsert(bool append);
  void LoadCurrent();
  void MoveTo(int index);
  void SetState(TDataSetState state);
  void DataEvent(TDataEvent event, TField* field = nullptr);
  void Notify(TDataSetNotifyEvent& event) { Fire(event, this); }

  std::vector<TField*> fields_;
  std::vector<TDataSource*> sources_;
  TDataSetState state_ = TDataSetState::dsInactive;
  std::vector<Variant> buffer_;  // the current record (or the new one), one value per field
  int recNo_ = -1;               // current stored record, -1 when none
  int insertAt_ = -1;            // where a record being inserted will be stored
  bool modified_ = false;
  bool eof_ = true;
  bool bof_ = true;
  int disableCount_ = 0;
};

// Creates a field of kind F owned by the data set, named `fieldName`, and adds it as the last field.
template <class F>
F& NewField(TDataSet& dataSet, const String& fieldName) {
  F& field = New<F>(dataSet);
  field.SetFieldName(fieldName);
  field.SetDataSet(&dataSet);
  return field;
}

// Connects a data set to data-aware controls.
class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner) : TComponent(owner) {}
  ~TDataSource() override;

  TDataSet* DataSet() const { return dataSet_.get(); }
  void SetDataSet(TDataSet* dataSet);
  // A disabled source shows its links an inactive data set.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Whether a control's typing may put the data set into dsEdit (on by default).
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
  // The data set's state, dsInactive without one or when disabled.
  TDataSetState State() const;
  // Puts a browsing data set into dsEdit when AutoEdit.
  void Edit();

  std::function<void(TObject* sender, TField* field)> OnDataChange;
  TNotifyEvent OnStateChange;

  const TPropertyTable& Published() const override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent event, TField* field);
  void DetachFromDataSet();

  Ref<TDataSet> dataSet_;
  std::vector<TDataLink*> links_;
  TDataSetState lastState_ = TDataSetState::dsInactive;
  bool enabled_ = true;
  bool autoEdit_ = true;
};

// A control's connection to a data source. Not a component: the control owns it as a member.
class TDataLink {
 public:
  TDataLink() = default;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;
  virtual ~TDataLink();

  TDataSource* DataSource() const { return dataSource_.get(); }
  void SetDataSource(TDataSource* source);
  // The data set behind an enabled source, or null.
  TDataSet* DataSet() const;
  bool Active() const;
  bool Editing() const;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // Brings the data set into an editing state when allowed; true when it is editing afterwards.
  virtual bool Edit();

 protected:
  friend class TDataSource;
  virtual void DataEvent(TDataEvent event, TField* field);
  // Re-reads everything (the data set was opened, closed, moved or changed state).
  virtual void DataSetChanged() {}
  virtual void RecordChanged(TField* /*field*/) {}
  virtual void UpdateData() {}

 private:
  Ref<TDataSource> dataSource_;
  bool readOnly_ = false;
};

// The link of a control that shows and edits one field.
//
// The control reports typing with Modified() (after Edit() allowed it), and UpdateRecord() hands
// its text to OnUpdateData, which writes the field; deUpdateRecord does the same before a post.
// OnDataChange asks the control to show the field again (the field changed, the record moved,
// the state changed); it also drops the pending modification.
class TFieldDataLink : public TDataLink {
 public:
  const String& FieldName() const { return fieldName_; }
  void SetFieldName(const String& name);
  // The field of the open data set by FieldName, or null.
  TField* Field() const;
  // Not read-only, with a field that can be modified.
  bool CanModify() const;
  bool Edit() override;
  // The control's text differs from the field.
  void Modified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  // Shows the field again, dropping the control's edit.
  void Reset();
  // Writes a pending modification (OnUpdateData), then clears it.
  void UpdateRecord();

  std::function<void()> OnDataChange;
  std::function<void()> OnUpdateData;
  std::function<void()> OnEditingChange;

 protected:
  void DataSetChanged() override;
  void RecordChanged(TField* field) override;
  void UpdateData() override { UpdateRecord(); }

 private:
  String fieldName_;
  bool modified_ = false;
  bool wasEditing_ = false;
};
