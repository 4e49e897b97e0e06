// Ostrel and OxQuery: each host operation called with COM arguments and checked, its out
// parameter taken over and converted.
#include "ostrel/Ostrel.h"

#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"
#include "sysrt/sysrt.h"

namespace {

// A VARIANT owned for the length of one call, for in/out parameters.
class VariantSlot {
 public:
  // VariantInit leaves the slot VT_EMPTY, so the destructor's VariantClear is valid even when the
  // host never writes to it.
  VariantSlot() { VariantInit(&value_); }
  // The caller's value is copied in so the host sees it as the initial choice. A failed copy
  // raises from this body after the delegated constructor has finished, so the destructor still
  // runs and clears the slot.
  explicit VariantSlot(const Variant& initial) : VariantSlot() { OleCheck(initial.CopyTo(&value_)); }
  // Copying is deleted because two slots holding the same VARIANT bits would both clear it,
  // freeing its contents twice.
  VariantSlot(const VariantSlot&) = delete;
  VariantSlot& operator=(const VariantSlot&) = delete;
  // Clears whatever the host left in the slot, whether or not the caller took a copy through
  // Value.
  ~VariantSlot() { VariantClear(&value_); }

  VARIANT* Put() { return &value_; }
  // Returns a copy and leaves the slot's own contents in place, to be cleared by the destructor.
  Variant Value() const { return Variant::CopyOf(value_); }

 private:
  VARIANT value_;
};

// Runs one call and raises its failure. Error information left over from an earlier failure
// that nobody read is dropped first, so the text raised is always this call's.
template <class Call>
void Invoke(Call&& call) {
  SetErrorInfo(0, nullptr);
  OleCheck(call());
}

// A call whose result comes through its last out parameter, for plain value types.
template <class T, class Interface, class Method, class... Args>
T Fetch(Interface* target, Method method, Args... args) {
  // Value-initialized, so a host that reports success without writing the out parameter yields
  // zero or false rather than garbage.
  T result{};
  // The out pointer is appended after the forwarded arguments. For example, Fetch<int32_t>(Raw(),
  // &IOstrel::GetBrowseId) calls GetBrowseId(&result).
  Invoke([&] { return (target->*method)(args..., &result); });
  return result;
}

// Like Fetch, but the host writes a BSTR into the Bstr through Put, and Text converts it to String
// before result goes out of scope.
template <class Interface, class Method, class... Args>
String FetchText(Interface* target, Method method, Args... args) {
  Bstr result;
  Invoke([&] { return (target->*method)(args..., result.Put()); });
  return result.Text();
}

// The host fills the returned Variant directly through its Put, with no intermediate copy.
template <class Interface, class Method, class... Args>
Variant FetchVariant(Interface* target, Method method, Args... args) {
  Variant result;
  Invoke([&] { return (target->*method)(args..., result.Put()); });
  return result;
}

// Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE, so a host answering 1 still
// gives true.
template <class Interface, class Method, class... Args>
bool FetchFlag(Interface* target, Method method, Args... args) {
  return Fetch<VARIANT_BOOL>(target, method, args...) != VARIANT_FALSE;
}

// The query pointer starts null. On failure, Invoke throws before Adopt and nothing is taken over.
// A success that leaves it null gives an OxQuery that holds nothing.
template <class Interface, class Method, class... Args>
OxQuery FetchQuery(Interface* target, Method method, Args... args) {
  IOxQuery* query = nullptr;
  Invoke([&] { return (target->*method)(args..., &query); });
  return OxQuery::Adopt(query);
}

// True becomes VARIANT_TRUE (all bits set), the value COM expects, not 1.
VARIANT_BOOL Flag(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

// --- OxQuery

Variant OxQuery::GetField(int32_t index) const { return FetchVariant(query_.Get(), &IOxQuery::GetField, index); }

// The temporary Bstr lives until the end of the full expression, so its pointer stays valid for
// the whole host call.
Variant OxQuery::GetFieldByName(StringView name) const {
  return FetchVariant(query_.Get(), &IOxQuery::GetFieldByName, Bstr(name).Get());
}

bool OxQuery::Eof() const { return FetchFlag(query_.Get(), &IOxQuery::Eof); }
bool OxQuery::Bof() const { return FetchFlag(query_.Get(), &IOxQuery::Bof); }
// Cursor moves have no out parameter, so they go straight through Invoke. A failed move raises,
// just as a failed fetch does.
void OxQuery::Next() const {
  Invoke([&] { return query_->Next(); });
}
void OxQuery::Prior() const {
  Invoke([&] { return query_->Prior(); });
}
void OxQuery::First() const {
  Invoke([&] { return query_->First(); });
}
int32_t OxQuery::RecordCount() const { return Fetch<int32_t>(query_.Get(), &IOxQuery::RecordCount); }

// The answer is whether the host handed back an object, not the HRESULT. A host that succeeds and
// leaves field null gives false. The ComPtr releases any object it got when the method returns.
bool OxQuery::FindField(StringView name) const {
  ComPtr<IUnknown> field;
  const Bstr text(name);
  Invoke([&] { return query_->FindField(text.Get(), field.Put()); });
  return static_cast<bool>(field);
}

// --- Ostrel: browse context

Variant Ostrel::GetCurrentId() const { return FetchVariant(Raw(), &IOstrel::GetCurrentId); }
String Ostrel::GetMarkedIds() const { return FetchText(Raw(), &IOstrel::GetMarkedIds); }
int32_t Ostrel::GetBrowseId() const { return Fetch<int32_t>(Raw(), &IOstrel::GetBrowseId); }
int32_t Ostrel::GetCommand() const { return Fetch<int32_t>(Raw(), &IOstrel::GetCommand); }
OxQuery Ostrel::GetBrowseData() const { return FetchQuery(Raw(), &IOstrel::GetBrowseData); }
String Ostrel::GetBrowseSystemName() const { return FetchText(Raw(), &IOstrel::GetBrowseSystemName); }
// The bool goes to the host through Flag, as VARIANT_TRUE or VARIANT_FALSE.
void Ostrel::RefreshBrowse(bool all) const {
  Invoke([&] { return session_->RefreshBrowse(Flag(all)); });
}

bool Ostrel::LocateRecord(StringView field, const Variant& value) const {
  // A VARIANT passed by value is lent: the callee reads it and leaves it to the caller.
  return FetchFlag(Raw(), &IOstrel::LocateRecord, Bstr(field).Get(), value.Get());
}

// Adopt takes over the reference the host put in owner, whereas the public constructor shares one.
// The private constructor is used so no second reference is added.
Ostrel Ostrel::GetOwner() const {
  IOstrel* owner = nullptr;
  Invoke([&] { return session_->GetOwner(&owner); });
  return Ostrel(ComPtr<IOstrel>::Adopt(owner));
}

int32_t Ostrel::GetSessionId() const { return Fetch<int32_t>(Raw(), &IOstrel::GetSessionId); }

// --- SQL

void Ostrel::ExecSql(StringView sql) const {
  // The Bstr is a named local so its text outlives the lambda's call inside Invoke.
  const Bstr text(sql);
  Invoke([&] { return session_->ExecSql(text.Get()); });
}

OxQuery Ostrel::OpenSql(StringView sql) const { return FetchQuery(Raw(), &IOstrel::OpenSql, Bstr(sql).Get()); }
int16_t Ostrel::GetSpid() const { return Fetch<int16_t>(Raw(), &IOstrel::GetSpid); }

// --- Windows

bool Ostrel::SelectFromBrowse(int32_t browse, StringView field, Variant& value, StringView condition,
                              StringView caption, int32_t option) const {
  // The slot starts as a copy of value. Value is overwritten only when the host answers true, so a
  // false answer leaves the caller's value as it was. If the call raises, value is untouched and
  // the slot is cleared on unwinding.
  VariantSlot slot(value);
  const bool ok = FetchFlag(Raw(), &IOstrel::SelectFromBrowse, browse, Bstr(field).Get(), slot.Put(),
                            Bstr(condition).Get(), Bstr(caption).Get(), option);
  if (ok) value = slot.Value();
  return ok;
}

// Same as SelectFromBrowse with two slots. Both values are written back together, and only when
// the host answers true.
bool Ostrel::SelectFromBrowseEx(int32_t browse, StringView field1, StringView field2, Variant& value1, Variant& value2,
                                StringView condition, StringView caption, int32_t a, int32_t b, bool readOnly,
                                int32_t mode) const {
  VariantSlot slot1(value1);
  VariantSlot slot2(value2);
  const bool ok =
      FetchFlag(Raw(), &IOstrel::SelectFromBrowseEx, browse, Bstr(field1).Get(), Bstr(field2).Get(), slot1.Put(),
                slot2.Put(), Bstr(condition).Get(), Bstr(caption).Get(), a, b, Flag(readOnly), mode);
  if (ok) {
    value1 = slot1.Value();
    value2 = slot2.Value();
  }
  return ok;
}

// Each of these calls converts its text into a named Bstr first and then raises on a failed
// HRESULT.
void Ostrel::OpenBrowse(int32_t browse, StringView condition) const {
  const Bstr text(condition);
  Invoke([&] { return session_->OpenBrowse(browse, text.Get()); });
}

void Ostrel::EditRecord(int32_t browse, StringView condition) const {
  const Bstr text(condition);
  Invoke([&] { return session_->EditRecord(browse, text.Get()); });
}

void Ostrel::ShowInfo(StringView text) const {
  const Bstr message(text);
  Invoke([&] { return session_->ShowInfo(message.Get()); });
}

void Ostrel::ShowError(StringView text) const {
  const Bstr message(text);
  Invoke([&] { return session_->ShowError(message.Get()); });
}

bool Ostrel::AskYesNo(StringView text, int32_t option) const {
  return FetchFlag(Raw(), &IOstrel::AskYesNo, Bstr(text).Get(), option);
}

// Returns the host's integer as is; this code does no mapping onto the three answers.
int32_t Ostrel::AskYesNoCancel(StringView text, int32_t option) const {
  return Fetch<int32_t>(Raw(), &IOstrel::AskYesNoCancel, Bstr(text).Get(), option);
}

// --- Environment

String Ostrel::GetCurrentWarehouse() const { return FetchText(Raw(), &IOstrel::GetCurrentWarehouse); }

void Ostrel::SetCurrentWarehouse(StringView warehouse) const {
  const Bstr text(warehouse);
  Invoke([&] { return session_->SetCurrentWarehouse(text.Get()); });
}

int32_t Ostrel::GetPeriodId() const { return Fetch<int32_t>(Raw(), &IOstrel::GetPeriodId); }
String Ostrel::GetFontName() const { return FetchText(Raw(), &IOstrel::GetFontName); }
int32_t Ostrel::GetFontHeight() const { return Fetch<int32_t>(Raw(), &IOstrel::GetFontHeight); }
int32_t Ostrel::GetFontCharset() const { return Fetch<int32_t>(Raw(), &IOstrel::GetFontCharset); }
// Handles and version numbers come back as 64-bit integers through the same Fetch path as the
// 32-bit ones.
int64_t Ostrel::GetApplicationHandle() const { return Fetch<int64_t>(Raw(), &IOstrel::GetApplicationHandle); }
int64_t Ostrel::GetApplicationIcon() const { return Fetch<int64_t>(Raw(), &IOstrel::GetApplicationIcon); }
int64_t Ostrel::GetHostVersion() const { return Fetch<int64_t>(Raw(), &IOstrel::GetHostVersion); }
int32_t Ostrel::GetSqlServerVersion() const { return Fetch<int32_t>(Raw(), &IOstrel::GetSqlServerVersion); }
String Ostrel::GetUserConfigDatabase() const { return FetchText(Raw(), &IOstrel::GetUserConfigDatabase); }
String Ostrel::GetHostText(int32_t n) const { return FetchText(Raw(), &IOstrel::GetHostText, n); }

// --- Metadata

String Ostrel::GetAttributeCaption(StringView tableDotColumn) const {
  return FetchText(Raw(), &IOstrel::GetAttributeCaption, Bstr(tableDotColumn).Get());
}

String Ostrel::GetAttributeConversion(StringView tableDotColumn) const {
  return FetchText(Raw(), &IOstrel::GetAttributeConversion, Bstr(tableDotColumn).Get());
}

// A failed HRESULT raises; otherwise the host's flag is returned as a bool.
bool Ostrel::ImportFile(int32_t kind, StringView path) const {
  return FetchFlag(Raw(), &IOstrel::ImportFile, kind, Bstr(path).Get());
}

void Ostrel::ConvertTablesToUnicode(StringView commaList) const {
  const Bstr text(commaList);
  Invoke([&] { return session_->ConvertTablesToUnicode(text.Get()); });
}

// --- Controllers

void Ostrel::SetController(IUnknown* controller) const {
  // The pointer is passed to the host unchanged. This wrapper neither adds nor releases a
  // reference to it.
  Invoke([&] { return session_->SetController(controller); });
}

String Ostrel::GetControllerName() const { return FetchText(Raw(), &IOstrel::GetControllerName); }
