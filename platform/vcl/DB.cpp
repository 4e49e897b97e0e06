// DB: field values and texts, data-set states and the notification of data-aware controls.
#include "vcl/DB.h"

#include <algorithm>
#include <cmath>

#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "vcl/DisplayFormat.h"
#include "vcl/TypInfo.h"

namespace {

// Every database error in this file goes through here as EDatabaseError; [[noreturn]] lets callers
// go on without an else branch.
[[noreturn]] void Fail(StringView text) { throw EDatabaseError(String(text)); }

String Quoted(StringView name) { return u"'" + String(name) + u"'"; }

}  // namespace

// --- TField

TField::TField(TComponent* owner) : TComponent(owner) {}

// Unregisters from the data set; if that data set is open, RemoveField closes it.
TField::~TField() {
  if (dataSet_) dataSet_->RemoveField(*this);
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  // The new data set is checked before the old one is touched, so a failed check leaves the field
  // where it was.
  if (dataSet) dataSet->CheckInactive(u"add fields to");
  if (dataSet_) {
    dataSet_->CheckInactive(u"remove fields from");
    dataSet_->RemoveField(*this);
  }
  if (dataSet) dataSet->AddField(*this);
}

int TField::Index() const {
  if (!dataSet_) return -1;
  const auto& list = dataSet_->fields_;
  // The position in fields_ is also the field's slot in the record buffer.
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

bool TField::CanModify() const { return !readOnly_ && dataSet_ && dataSet_->CanModify(); }

Variant TField::Value() const { return dataSet_ ? dataSet_->FieldValue(Index()) : Variant::Null(); }

// Coerce converts the value or throws before WriteField runs, so a bad value never reaches the
// buffer.
void TField::SetValue(const Variant& value) {
  if (!dataSet_) Fail(u"Field " + Quoted(DisplayLabel()) + u" has no dataset");
  dataSet_->WriteField(*this, Coerce(value));
}

String TField::AsString() const {
  const Variant v = Value();
  // A null or empty value reads as an empty string; the As* getters below likewise give 0, false
  // or date 0.
  return v.IsNullOrEmpty() ? String() : v.ToString();
}

int32_t TField::AsInteger() const {
  const Variant v = Value();
  return v.IsNullOrEmpty() ? 0 : v.ToInt();
}

int64_t TField::AsLargeInt() const {
  const Variant v = Value();
  return v.IsNullOrEmpty() ? 0 : v.ToInt64();
}

double TField::AsFloat() const {
  const Variant v = Value();
  return v.IsNullOrEmpty() ? 0.0 : v.ToDouble();
}

bool TField::AsBoolean() const {
  const Variant v = Value();
  return !v.IsNullOrEmpty() && v.ToBool();
}

TDateTime TField::AsDateTime() const {
  const Variant v = Value();
  return v.IsNullOrEmpty() ? 0.0 : v.ToDate();
}

String TField::GetText(const Variant& value, bool) const { return value.ToString(); }

String TField::Text() const {
  String text;
  // OnGetText replaces GetText completely, even for null values; Text passes false and DisplayText
  // passes true.
  if (OnGetText) {
    OnGetText(const_cast<TField*>(this), text, false);
    return text;
  }
  const Variant v = Value();
  return v.IsNullOrEmpty() ? String() : GetText(v, false);
}

String TField::DisplayText() const {
  String text;
  if (OnGetText) {
    OnGetText(const_cast<TField*>(this), text, true);
    return text;
  }
  const Variant v = Value();
  return v.IsNullOrEmpty() ? String() : GetText(v, true);
}

void TField::SetText(const String& text) {
  // OnSetText takes over parsing entirely; without it the type-specific SetAsString is used.
  if (OnSetText) {
    OnSetText(this, text);
  } else {
    SetAsString(text);
  }
}

void TField::SetAsStringImpl(const String& text) { SetValue(Variant(text)); }

void TField::SetParsed(const String& text, const std::function<Variant(const String&)>& parse) {
  const String trimmed = Trim(text);
  // Text that is empty or only whitespace calls Clear instead of the parser; parser exceptions
  // propagate to the caller.
  if (trimmed.empty()) {
    Clear();
  } else {
    SetValue(parse(trimmed));
  }
}

void TField::RangeError(int64_t value, int64_t min, int64_t max) const {
  Fail(Format(u"%d is not a valid value for field '%s'. The allowed range is %d to %d",
              {value, DisplayLabel(), min, max}));
}

const TPropertyTable& TField::Published() const {
  // Built once for all fields and chained to the TComponent properties.
  static const TPropertyTable table(TComponent::StaticProperties(), {
      StringProperty<TField>(u"FieldName", &TField::FieldName, &TField::SetFieldName),
      StringProperty<TField>(u"Origin", &TField::Origin, &TField::SetOrigin),
      StringProperty<TField>(u"DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel),
      BoolProperty<TField>(u"Required", &TField::Required, &TField::SetRequired),
      BoolProperty<TField>(u"ReadOnly", &TField::ReadOnly, &TField::SetReadOnly),
      EnumProperty<TField>(u"Alignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}, &TField::Alignment,
                           &TField::SetAlignment),
      IntProperty<TField>(u"Size", &TField::Size, &TField::SetSize),
  });
  return table;
}

// --- Text fields

TStringField::TStringField(TComponent* owner) : TField(owner) { SetSize(20); }

Variant TStringField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  String text = value.ToString();
  // Cuts text to Size units: with Size 20, a 25-unit text keeps its first 20 units; a Size of 0 or
  // less means no limit.
  if (Size() > 0 && text.size() > static_cast<size_t>(Size())) text.resize(static_cast<size_t>(Size()));
  return Variant(text);
}

void TStringField::SetAsStringImpl(const String& text) { SetValue(Variant(text)); }

std::string TBlobField::AsBytes() const {
  const String units = AsString();
  // Coerce keeps every unit within 0..255, so each unit turns back into exactly one byte, the
  // reverse of SetAsBytes.
  return std::string(units.begin(), units.end());
}

void TBlobField::SetAsBytes(std::string_view bytes) {
  String units;
  units.reserve(bytes.size());
  // Each byte is widened through unsigned char, so bytes 0x80..0xFF become units 128..255 and not
  // negative values.
  for (const char b : bytes) units += static_cast<char16_t>(static_cast<unsigned char>(b));
  SetValue(Variant(units));
}

Variant TBlobField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  const String units = value.ToString();
  if (std::any_of(units.begin(), units.end(), [](char16_t c) { return c > 0xFF; })) {
    Fail(u"A blob holds bytes: field " + Quoted(DisplayLabel()) + u" cannot take text beyond code 255");
  }
  return Variant(units);
}

// A blob never shows its content as text.
String TBlobField::GetText(const Variant&, bool) const { return u"(BLOB)"; }

void TBlobField::SetAsStringImpl(const String& text) { SetValue(Variant(text)); }

Variant TMemoField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  return Variant(value.ToString());
}

String TMemoField::GetText(const Variant& value, bool) const { return value.ToString(); }

// --- Numbers

TNumericField::TNumericField(TComponent* owner) : TField(owner) { SetAlignment(TAlignment::taRightJustify); }

Variant TIntegerField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  // Checks the range in 64 bits before narrowing, so a value too large for int32 raises RangeError
  // instead of wrapping.
  const int64_t v = value.ToInt64();
  if (v < min_ || v > max_) RangeError(v, min_, max_);
  return Variant(static_cast<int32_t>(v));
}

String TIntegerField::GetText(const Variant& value, bool display) const {
  const String& pattern = Pattern(display);
  // Without a pattern the text is the exact integer; a pattern formats through double.
  return pattern.empty() ? IntToStr(value.ToInt64()) : FormatFloat(pattern, value.ToDouble());
}

void TIntegerField::SetAsStringImpl(const String& text) {
  SetParsed(text, [](const String& t) { return Variant(StrToInt64(t)); });
}

Variant TLargeintField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  return Variant(value.ToInt64());
}

String TLargeintField::GetText(const Variant& value, bool display) const {
  const String& pattern = Pattern(display);
  return pattern.empty() ? IntToStr(value.ToInt64()) : FormatFloat(pattern, value.ToDouble());
}

void TLargeintField::SetAsStringImpl(const String& text) {
  SetParsed(text, [](const String& t) { return Variant(StrToInt64(t)); });
}

Variant TFloatField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  const double v = value.ToDouble();
  // Infinity and NaN are refused, matching the finite-only rule of the numeric edit.
  if (!std::isfinite(v)) Fail(u"Field " + Quoted(DisplayLabel()) + u" takes only finite numbers");
  return Variant(v);
}

String TFloatField::GetText(const Variant& value, bool display) const {
  const String& pattern = Pattern(display);
  if (!pattern.empty()) return FormatFloat(pattern, value.ToDouble());
  // Precision is clamped to 1..15 significant digits for %g: precision 4 shows 3.14159 as "3.142".
  return Format(u"%.*g", {std::clamp(precision_, 1, 15), value.ToDouble()});
}

void TFloatField::SetAsStringImpl(const String& text) {
  SetParsed(text, [](const String& t) { return Variant(StrToFloat(t)); });
}

// --- Booleans

String TBooleanField::Part(bool value) const {
  // displayValues_ is split at the first ';', true text left and false text right; "Yes;No" gives
  // "Yes" and "No", and with no ';' false shows as empty.
  const size_t semicolon = displayValues_.find(u';');
  if (semicolon == String::npos) return value ? displayValues_ : String();
  return value ? displayValues_.substr(0, semicolon) : displayValues_.substr(semicolon + 1);
}

Variant TBooleanField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  return Variant(value.ToBool());
}

String TBooleanField::GetText(const Variant& value, bool) const { return Part(value.ToBool()); }

void TBooleanField::SetAsStringImpl(const String& text) {
  SetParsed(text, [this](const String& t) {
    // Tries true first, matching a case-insensitive prefix: with "Yes;No", "y" gives true and "n"
    // gives false; an empty part never matches.
    for (const bool candidate : {true, false}) {
      const String part = Part(candidate);
      if (!part.empty() && t.size() <= part.size() && AnsiSameText(part.substr(0, t.size()), t)) {
        return Variant(candidate);
      }
    }
    Fail(Quoted(t) + u" is not a valid boolean value for field " + Quoted(DisplayLabel()));
  });
}

// --- Dates

Variant TDateTimeField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  return Variant::FromDate(value.ToDate());
}

String TDateTimeField::GetText(const Variant& value, bool display) const {
  if (display && !displayFormat_.empty()) return FormatDateTime(displayFormat_, value.ToDate());
  return DateTimeToStr(value.ToDate());
}

void TDateTimeField::SetAsStringImpl(const String& text) {
  SetParsed(text, [](const String& t) {
    TDateTime value = 0;
    // A bad date throws EConvertError, not EDatabaseError.
    if (!TryStrToDateText(t, value)) throw EConvertError(Quoted(t) + u" is not a valid date and time");
    return Variant::FromDate(value);
  });
}

Variant TTimeField::Coerce(const Variant& value) const {
  if (value.IsNullOrEmpty()) return Variant::Null();
  const TDateTime v = value.ToDate();
  // Keeps only the time fraction, made positive: -1.25 truncates to -1, leaving -0.25, stored as
  // 0.25.
  return Variant::FromDate(std::fabs(v - std::trunc(v)));
}

String TTimeField::GetText(const Variant& value, bool display) const {
  // The display format only applies when displaying; editing text always uses LongTimeFormat.
  const String& pattern = display && !DisplayFormat().empty() ? DisplayFormat() : FormatSettings.LongTimeFormat;
  return FormatDateTime(pattern, value.ToDate());
}

// --- TDataSet

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
  // Clears the back pointers so later field and source destructors do not reach into this freed
  // data set.
  for (TField* field : fields_) field->dataSet_ = nullptr;
  fields_.clear();
  for (TDataSource* source : sources_) source->dataSet_ = Ref<TDataSet>();
}

void TDataSet::BeforeDestruction() {
  // Quietly closed: the controls still shown are told that nothing is there any more.
  if (Active()) {
    // No BeforeClose or other handlers run here, only the change event to the linked controls.
    state_ = TDataSetState::dsInactive;
    buffer_.clear();
    DataEvent(TDataEvent::deDataSetChange);
  }
}

TField* TDataSet::FindField(StringView name) const {
  for (TField* field : fields_) {
    // Case-insensitive; with duplicate names the first field added wins.
    if (SameText(field->FieldName(), name)) return field;
  }
  return nullptr;
}

TField& TDataSet::FieldByName(StringView name) const {
  TField* field = FindField(name);
  if (!field) Fail(u"Field " + Quoted(name) + u" not found");
  return *field;
}

void TDataSet::AddField(TField& field) {
  fields_.push_back(&field);
  field.dataSet_ = this;
  // Appending keeps Index equal to the field's slot in each record.
  FieldsChanged();
}

void TDataSet::RemoveField(TField& field) {
  // Removing shifts the slots of the later fields, so the buffer is dropped; this closes the set
  // without sending any event.
  if (Active()) {
    // A field freed under an open data set: the records no longer fit the fields.
    state_ = TDataSetState::dsInactive;
    buffer_.clear();
  }
  std::erase(fields_, &field);
  field.dataSet_ = nullptr;
  FieldsChanged();
}

void TDataSet::CheckActive() const {
  if (!Active()) Fail(u"Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckCanModify() const {
  if (!CanModify()) Fail(u"Cannot modify a read-only dataset");
}

void TDataSet::CheckInactive(const char16_t* what) const {
  // Builds messages such as "Cannot add fields to an open dataset".
  if (Active()) Fail(String(u"Cannot ") + what + u" an open dataset");
}

Variant TDataSet::FieldValue(int index) const {
  // A bad index or a closed set gives Null rather than an error.
  if (!Active() || index < 0 || static_cast<size_t>(index) >= buffer_.size()) return Variant::Null();
  return buffer_[static_cast<size_t>(index)];
}

void TDataSet::WriteField(TField& field, const Variant& value) {
  // The state and field checks come first, so a refused write leaves the buffer unchanged.
  if (!Editing()) Fail(u"Dataset not in edit or insert mode");
  if (!field.CanModify()) Fail(u"Field " + Quoted(field.DisplayLabel()) + u" cannot be modified");
  buffer_[static_cast<size_t>(field.Index())] = value;
  // Marks the record dirty; CheckBrowseMode then posts it instead of cancelling.
  modified_ = true;
  // OnChange runs before the linked controls hear of the change.
  if (field.OnChange) field.OnChange(&field);
  DataEvent(TDataEvent::deFieldChange, &field);
}

int TDataSet::RecordCount() const { return Active() ? InternalRecordCount() : 0; }

void TDataSet::InternalInitRecord(std::vector<Variant>& values) {
  values.assign(fields_.size(), Variant::Null());
}

void TDataSet::LoadCurrent() {
  // An out-of-range recNo_ becomes -1 with an all-Null buffer; a record read with too few or too
  // many values is resized to the field count.
  if (recNo_ >= 0 && recNo_ < InternalRecordCount()) {
    buffer_ = InternalReadRecord(recNo_);
    buffer_.resize(fields_.size(), Variant::Null());
  } else {
    recNo_ = -1;
    buffer_.assign(fields_.size(), Variant::Null());
  }
}

void TDataSet::SetState(TDataSetState state) {
  // Only a real change is announced.
  if (state_ == state) return;
  state_ = state;
  DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::Open() {
  if (Active()) return;
  state_ = TDataSetState::dsBrowse;
  modified_ = false;
  // An empty set opens with recNo_ -1 and both eof_ and bof_ true.
  recNo_ = InternalRecordCount() > 0 ? 0 : -1;
  bof_ = true;
  eof_ = recNo_ < 0;
  LoadCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  Notify(AfterOpen);
}

void TDataSet::Close() {
  if (!Active()) return;
  // BeforeClose runs while the data is still open and readable.
  Notify(BeforeClose);
  state_ = TDataSetState::dsInactive;
  modified_ = false;
  buffer_.clear();
  recNo_ = -1;
  eof_ = bof_ = true;
  DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::Edit() {
  if (Editing()) return;
  CheckActive();
  // Editing an empty set, or with no current record, becomes an insert.
  if (InternalRecordCount() == 0 || recNo_ < 0) {
    Insert();
    return;
  }
  CheckCanModify();
  Notify(BeforeEdit);
  modified_ = false;
  SetState(TDataSetState::dsEdit);
  Notify(AfterEdit);
}

void TDataSet::BeginInsert(bool append) {
  CheckActive();
  // Any pending edit is posted or cancelled before the new record starts.
  CheckBrowseMode();
  CheckCanModify();
  Notify(BeforeInsert);
  // With 5 records and recNo_ 2, Insert places the record at 2 and Append at 5; with no current
  // record, Insert uses 0.
  insertAt_ = append ? InternalRecordCount() : std::max(recNo_, 0);
  InternalInitRecord(buffer_);
  // state_ is set directly, so no change event fires until the defaults are in.
  state_ = TDataSetState::dsInsert;
  eof_ = bof_ = false;
  try {
    Notify(OnNewRecord);
  } catch (...) {
    // A failing OnNewRecord drops the new record and rethrows.
    Cancel();
    throw;
  }
  // Defaults set by OnNewRecord do not count as changes, so a record left with only defaults is
  // cancelled, not posted.
  modified_ = false;
  DataEvent(TDataEvent::deDataSetChange);
  Notify(AfterInsert);
}

void TDataSet::Append() { BeginInsert(true); }

void TDataSet::Insert() { BeginInsert(false); }

void TDataSet::UpdateRecord() {
  // Asks the links to write pending control text into the buffer; DataEvent lets this event
  // through even while controls are disabled.
  if (Editing()) DataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::Post() {
  UpdateRecord();
  if (!Editing()) return;
  Notify(BeforePost);
  for (TField* field : fields_) {
    // A failing Required check throws after BeforePost with the record still being edited, so the
    // user can correct it.
    if (field->Required() && field->IsNull()) Fail(u"Field " + Quoted(field->DisplayLabel()) + u" must have a value");
  }
  if (state_ == TDataSetState::dsInsert) {
    InternalInsertRecord(insertAt_, buffer_);
    // The inserted record becomes the current one.
    recNo_ = insertAt_;
  } else {
    InternalWriteRecord(recNo_, buffer_);
  }
  modified_ = false;
  LoadCurrent();
  SetState(TDataSetState::dsBrowse);
  Notify(AfterPost);
}

void TDataSet::Cancel() {
  if (!Editing()) return;
  Notify(BeforeCancel);
  // Cancelling an insert on an empty set restores eof_ and bof_; recNo_ was not changed by the
  // insert, so LoadCurrent reloads the old current record.
  if (state_ == TDataSetState::dsInsert) eof_ = bof_ = InternalRecordCount() == 0;
  modified_ = false;
  LoadCurrent();
  SetState(TDataSetState::dsBrowse);
  Notify(AfterCancel);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (!Editing()) return;
  UpdateRecord();
  if (modified_) {
    Post();
  } else {
    Cancel();
  }
}

void TDataSet::Delete() {
  CheckActive();
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  // Deleting with no current record is an error; deleting during an insert only cancels the
  // insert.
  if (InternalRecordCount() == 0 || recNo_ < 0) Fail(u"Cannot perform this operation on an empty dataset");
  CheckCanModify();
  Notify(BeforeDelete);
  InternalDeleteRecord(recNo_);
  state_ = TDataSetState::dsBrowse;
  modified_ = false;
  const int count = InternalRecordCount();
  // The cursor stays in place or falls back to the new last record: deleting record 2 of 3 leaves
  // recNo_ at 1, and deleting the only record gives -1.
  recNo_ = std::min(recNo_, count - 1);
  eof_ = bof_ = count == 0;
  LoadCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  Notify(AfterDelete);
}

void TDataSet::MoveTo(int index) {
  recNo_ = index;
  LoadCurrent();
  // Moves send deDataSetScroll, not deDataSetChange.
  DataEvent(TDataEvent::deDataSetScroll);
}

void TDataSet::First() {
  CheckBrowseMode();
  const int count = InternalRecordCount();
  bof_ = true;
  eof_ = count == 0;
  MoveTo(count > 0 ? 0 : -1);
}

void TDataSet::Last() {
  CheckBrowseMode();
  const int count = InternalRecordCount();
  eof_ = true;
  bof_ = count == 0;
  // On an empty set count-1 is -1, which LoadCurrent turns into no current record.
  MoveTo(count - 1);
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (recNo_ + 1 < InternalRecordCount()) {
    bof_ = false;
    eof_ = false;
    MoveTo(recNo_ + 1);
  } else {
    // At the end only eof_ is set; there is no move and no event.
    eof_ = true;
  }
}

void TDataSet::Prior() {
  CheckBrowseMode();
  if (recNo_ > 0) {
    bof_ = false;
    eof_ = false;
    MoveTo(recNo_ - 1);
  } else {
    bof_ = true;
  }
}

void TDataSet::EnableControls() {
  // Extra calls at zero are ignored; reaching zero sends one change event so the controls redraw.
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0) DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
  if (ControlsDisabled() && event != TDataEvent::deUpdateRecord) return;
  // A copy: a handler may connect or disconnect sources.
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources) {
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->DataEvent(event, field);
  }
}

// --- TDataSource

TDataSource::~TDataSource() {
  DetachFromDataSet();
  // Links keep working with no source after this source is freed.
  for (TDataLink* link : links_) link->dataSource_ = Ref<TDataSource>();
}

void TDataSource::DetachFromDataSet() {
  if (TDataSet* old = dataSet_.get()) std::erase(old->sources_, this);
  dataSet_ = Ref<TDataSet>();
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_.get()) return;
  DetachFromDataSet();
  dataSet_ = dataSet;
  if (dataSet) dataSet->sources_.push_back(this);
  // Linked controls refresh at once for the new data set, or for having none.
  DataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  DataEvent(TDataEvent::deDataSetChange, nullptr);
}

TDataSetState TDataSource::State() const {
  const TDataSet* dataSet = dataSet_.get();
  // A disabled source reports inactive whatever the state of its data set.
  return dataSet && enabled_ ? dataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit() {
  // AutoEdit only starts editing from browse state; a closed or already-editing set is left alone.
  if (autoEdit_ && State() == TDataSetState::dsBrowse) dataSet_->Edit();
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* link : links) {
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->DataEvent(event, field);
  }
  // OnStateChange fires once per change of the reported state, including changes caused by
  // Enabled.
  if (State() != lastState_) {
    lastState_ = State();
    Fire(OnStateChange, this);
  }
  if (event == TDataEvent::deFieldChange || event == TDataEvent::deRecordChange ||
      event == TDataEvent::deDataSetChange || event == TDataEvent::deDataSetScroll) {
    // The field is passed only for deFieldChange; deUpdateRecord never reaches OnDataChange.
    if (OnDataChange) OnDataChange(this, event == TDataEvent::deFieldChange ? field : nullptr);
  }
}

const TPropertyTable& TDataSource::Published() const {
  static const TPropertyTable table(TComponent::StaticProperties(), {
      ObjectProperty<TDataSource, TDataSet>(u"DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet),
      BoolProperty<TDataSource>(u"Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled),
      BoolProperty<TDataSource>(u"AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit),
  });
  return table;
}

// --- TDataLink

TDataLink::~TDataLink() {
  if (TDataSource* source = dataSource_.get()) std::erase(source->links_, this);
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == dataSource_.get()) return;
  if (TDataSource* old = dataSource_.get()) std::erase(old->links_, this);
  dataSource_ = source;
  if (source) source->links_.push_back(this);
  // The link refreshes at once for its new source.
  DataSetChanged();
}

TDataSet* TDataLink::DataSet() const {
  TDataSource* source = dataSource_.get();
  // Through a disabled source, the link sees no data set.
  return source && source->Enabled() ? source->DataSet() : nullptr;
}

bool TDataLink::Active() const {
  const TDataSet* dataSet = DataSet();
  return dataSet && dataSet->Active();
}

bool TDataLink::Editing() const {
  const TDataSet* dataSet = DataSet();
  return dataSet && dataSet->Editing();
}

bool TDataLink::Edit() {
  if (!readOnly_ && !Editing()) {
    if (TDataSource* source = dataSource_.get()) source->Edit();
  }
  // Returns whether editing is under way after the attempt, which also holds if something else had
  // already started the edit.
  return Editing();
}

void TDataLink::DataEvent(TDataEvent event, TField* field) {
  switch (event) {
    case TDataEvent::deFieldChange:
      RecordChanged(field);
      break;
    case TDataEvent::deRecordChange:
      RecordChanged(nullptr);
      break;
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
      DataSetChanged();
      break;
    // deUpdateRecord is where links write pending control values back before a post.
    case TDataEvent::deUpdateRecord:
      UpdateData();
      break;
  }
}

// --- TFieldDataLink

void TFieldDataLink::SetFieldName(const String& name) {
  if (name == fieldName_) return;
  fieldName_ = name;
  DataSetChanged();
}

TField* TFieldDataLink::Field() const {
  const TDataSet* dataSet = DataSet();
  // Looked up by name on every call, so a field added or removed since is found or missed
  // correctly.
  return dataSet && dataSet->Active() && !fieldName_.empty() ? dataSet->FindField(fieldName_) : nullptr;
}

bool TFieldDataLink::CanModify() const {
  const TField* field = Field();
  return !ReadOnly() && field && field->CanModify();
}

// CanModify is checked first, so a read-only field never puts the data set into edit mode.
bool TFieldDataLink::Edit() { return CanModify() && TDataLink::Edit(); }

void TFieldDataLink::Reset() {
  modified_ = false;
  // Clears the pending edit and has the control show the field's current value again.
  if (OnDataChange) OnDataChange();
}

void TFieldDataLink::UpdateRecord() {
  // The control's value is written only when it was changed since the last reset.
  if (!modified_) return;
  if (OnUpdateData) OnUpdateData();
  modified_ = false;
}

void TFieldDataLink::DataSetChanged() {
  Reset();
  // OnEditingChange fires only when the editing flag flips, tracked in wasEditing_.
  if (Editing() != wasEditing_) {
    wasEditing_ = Editing();
    if (OnEditingChange) OnEditingChange();
  }
}

void TFieldDataLink::RecordChanged(TField* field) {
  // Changes to other fields are ignored; a null field, meaning a whole-record change, always
  // resets.
  if (field && field != Field()) return;
  Reset();
}
