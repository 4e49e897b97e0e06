// ScriptedSession: serving IOstrel from a test's script, logging every call.
#include "host/ScriptedSession.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"
#include "sysrt/sysrt.h"

namespace {

// Decimal text of any integer width, used for the call log's arguments.
String Number(int64_t value) { return FromUtf8(std::to_string(value)); }

String BoolText(bool value) { return value ? u"True" : u"False"; }

// A VARIANT as the call log shows it.
String Describe(const VARIANT& value) {
  // Each supported type is shown by its value; any other type shows only its numeric vt code.
  switch (value.vt) {
    case VT_EMPTY:
      return u"Empty";
    case VT_NULL:
      return u"Null";
    case VT_I2:
      return Number(value.iVal);
    case VT_I4:
      return Number(value.lVal);
    case VT_I8:
      return Number(value.llVal);
    case VT_UI1:
      return Number(value.bVal);
    case VT_BOOL:
      return BoolText(value.boolVal != VARIANT_FALSE);
    case VT_BSTR:
      return Bstr::Text(value.bstrVal);
    case VT_R4:
      return FromUtf8(std::to_string(value.fltVal));
    case VT_R8:
      return FromUtf8(std::to_string(value.dblVal));
    case VT_DATE:
      return u"Date " + FromUtf8(std::to_string(value.date));
    case VT_CY:
      // The raw scaled integer of the currency value, so 1.5 shows as "Currency 15000".
      return u"Currency " + Number(value.cyVal.int64);
    default:
      return u"Variant of type " + Number(value.vt);
  }
}

// E.g. {3, 7} gives "3,7"; an empty list gives an empty text.
String CommaList(const std::vector<int32_t>& ids) {
  String list;
  for (const int32_t id : ids) {
    if (!list.empty()) list += u',';
    list += Number(id);
  }
  return list;
}

// The slot of an out parameter, refusing a null one as any host would. Callers take the slot
// before making the value, so that nothing allocated is lost when the slot is missing.
template <class T>
T& Out(T* out) {
  if (!out) throw EOleException(u"Null out parameter.", E_POINTER);
  return *out;
}

template <class T>
void Put(T* out, T value) {
  // The value is written only after Out has refused a null slot.
  Out(out) = value;
}

void PutText(BSTR* out, StringView text) {
  BSTR& slot = Out(out);
  slot = Bstr(text).Detach();
}

void PutVariant(VARIANT* out, const Variant& value) {
  VARIANT& slot = Out(out);
  // A plain out VARIANT may hold garbage, so it is initialised rather than cleared before the
  // copy.
  VariantInit(&slot);
  OleCheck(value.CopyTo(&slot));
}

// An in/out VARIANT: the caller's value is cleared before the answer replaces it.
void ReplaceVariant(VARIANT* inOut, const Variant& value) {
  VARIANT& slot = Out(inOut);
  VariantClear(&slot);
  OleCheck(value.CopyTo(&slot));
}

void PutRows(IOxQuery** out, std::shared_ptr<const QueryResult> rows) {
  IOxQuery*& slot = Out(out);
  // Detach hands the cursor's single reference to the caller.
  slot = ScriptedQuery::Create(std::move(rows)).Detach();
}

VARIANT_BOOL Flag(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

const String& Lookup(const std::map<String, String>& table, const String& key) {
  // A static empty string, so the returned reference outlives the call when the key is missing.
  static const String none;
  const auto found = table.find(key);
  return found == table.end() ? none : found->second;
}

}  // namespace

String HostCall::Text() const {
  String text = method + u"(";
  // E.g. method LocateRecord with arguments ID and 5 gives "LocateRecord(ID, 5)".
  for (size_t i = 0; i < arguments.size(); ++i) text += (i ? u", " : u"") + arguments[i];
  return text + u")";
}

// --- Answers

ScriptedSession::Answer& ScriptedSession::Answer::Returns(std::vector<String> columns,
                                                          std::vector<std::vector<Variant>> rows) {
  // Delegates to the overload below, so the shape check applies to both.
  return Returns(QueryResult{std::move(columns), std::move(rows)});
}

ScriptedSession::Answer& ScriptedSession::Answer::Returns(QueryResult result) {
  // A malformed result throws here, when the script is written, and is never stored.
  result.CheckShape();
  steps_.push_back({std::make_shared<const QueryResult>(std::move(result)), {}});
  return *this;
}

ScriptedSession::Answer& ScriptedSession::Answer::Fails(String serverMessage) {
  // A step with a null result marks a failure carrying the server's message.
  steps_.push_back({nullptr, std::move(serverMessage)});
  return *this;
}

ScriptedSession::Answer& ScriptedSession::AddAnswer(std::function<bool(const String&)> matches) {
  // Each answer lives behind its own unique_ptr, so the reference returned here stays valid as
  // more answers are added.
  answers_.push_back(std::make_unique<Answer>());
  answers_.back()->matches_ = std::move(matches);
  return *answers_.back();
}

ScriptedSession::Answer& ScriptedSession::OnQuery(StringView exactText) {
  return AddAnswer([text = String(exactText)](const String& sql) { return sql == text; });
}

ScriptedSession::Answer& ScriptedSession::OnQueryContaining(StringView part) {
  // A case-sensitive substring test on the whole statement text.
  return AddAnswer([part = String(part)](const String& sql) { return sql.find(part) != String::npos; });
}

ScriptedSession::Answer& ScriptedSession::OnQueryMatching(const std::string& regularExpression) {
  std::string error;
  std::optional<QueryPattern> pattern = QueryPattern::Compile(regularExpression, error);
  // A pattern that does not compile fails at declaration, with the compiler's message.
  if (!pattern) throw std::invalid_argument("the pattern " + regularExpression + " does not compile: " + error);
  return OnQueryMatching(std::move(*pattern));
}

ScriptedSession::Answer& ScriptedSession::OnQueryMatching(QueryPattern pattern) {
  return AddAnswer([pattern = std::move(pattern)](const String& sql) { return pattern.Matches(sql); });
}

const ScriptedSession::Answer::Step* ScriptedSession::Answering(const String& sql) {
  static const Answer::Step kEmptyResult{std::make_shared<const QueryResult>(), {}};
  // Answers are searched newest first, so a later declaration overrides an earlier one for the
  // same text.
  for (auto answer = answers_.rbegin(); answer != answers_.rend(); ++answer) {
    Answer& candidate = **answer;
    if (!candidate.matches_(sql)) continue;
    // An answer declared without steps yields an empty result: no columns, no rows.
    if (candidate.steps_.empty()) return &kEmptyResult;
    // Steps are taken in order, and the last one repeats once they run out. After
    // Returns(A).Fails(m), the first match gets A and every later one fails with m.
    const size_t step = std::min(candidate.used_++, candidate.steps_.size() - 1);
    return &candidate.steps_[step];
  }
  return nullptr;
}

// --- Bookkeeping

ScriptedSession::ScriptedSession() = default;
ScriptedSession::~ScriptedSession() = default;

void ScriptedSession::FailNthCall(int n, HRESULT result, String text) {
  // An empty method name makes the fault count every call, whatever its method.
  faults_.push_back({{}, n, result, std::move(text)});
}

void ScriptedSession::FailNthCallOf(StringView method, int n, HRESULT result, String text) {
  faults_.push_back({String(method), n, result, std::move(text)});
}

void ScriptedSession::Refuse(String violation) {
  // Recorded before throwing, so the violation stays visible after the exception is handled.
  violations_.push_back(violation);
  throw Exception(std::move(violation));
}

HRESULT ScriptedSession::Serve(StringView method, std::vector<String> arguments, const std::function<void()>& serve) {
  const size_t index = calls_.size();
  // Logged before anything runs, so failed and faulted calls appear in the log too.
  calls_.push_back({String(method), std::move(arguments)});
  const int total = ++callCount_;
  // Both counters are incremented before the faults are compared, so `n` is compared with this
  // call's own ordinal, overall or within its method.
  const int ofMethod = ++callCountOf_[String(method)];
  HRESULT result = S_OK;
  const auto fault = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) {
    // The first declared matching fault wins. Faults are never removed, but the counts only grow,
    // so each one fires once. A faulted call never runs `serve`, so none of its out parameters is
    // written.
    return f.method.empty() ? f.n == total : f.method == method && f.n == ofMethod;
  });
  if (fault != faults_.end())
    result = SetComError(fault->result, fault->text);
  else
    result = ComCall(serve);
  if (SUCCEEDED(result)) return result;
  // The log keeps the error text; the caller still finds it as error information.
  HostCall& call = calls_[index];  // `serve` may have run nested calls: index, not reference
  call.result = result;
  call.error = TakeErrorText();
  return SetComError(result, call.error);
}

template <class T>
T ScriptedSession::NextAnswer(std::deque<T>& queue, const T& fallback, StringView question) {
  if (queue.empty()) {
    // With answers required, an unanswered question throws through Refuse; otherwise the fallback
    // is returned and the queue stays empty.
    if (requireAnswers_) Refuse(u"Unanswered " + String(question));
    return fallback;
  }
  T answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

std::vector<HostCall> ScriptedSession::CallsOf(StringView method) const {
  std::vector<HostCall> found;
  for (const HostCall& call : calls_)
    if (call.method == method) found.push_back(call);
  return found;
}

std::vector<String> ScriptedSession::FirstArguments(StringView method) const {
  std::vector<String> texts;
  for (const HostCall& call : calls_)
    if (call.method == method && !call.arguments.empty()) texts.push_back(call.arguments.front());
  return texts;
}

// The first argument of these methods is the SQL text or message, so these lists hold only the
// texts, in call order.
std::vector<String> ScriptedSession::ExecutedBatches() const { return FirstArguments(u"ExecSql"); }
std::vector<String> ScriptedSession::OpenedQueries() const { return FirstArguments(u"OpenSql"); }
std::vector<String> ScriptedSession::ShownInfos() const { return FirstArguments(u"ShowInfo"); }
std::vector<String> ScriptedSession::ShownErrors() const { return FirstArguments(u"ShowError"); }

// --- IUnknown

HRESULT ScriptedSession::QueryInterface(const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOstrel) {
    *out = static_cast<IOstrel*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

uint32_t ScriptedSession::AddRef() { return ++references_; }

uint32_t ScriptedSession::Release() {
  // The count never deletes the session. A release at zero is recorded as a violation and leaves
  // the count at zero.
  if (references_ == 0) {
    violations_.push_back(u"Release without a reference");
    return 0;
  }
  return --references_;
}

// --- Browse context

HRESULT ScriptedSession::GetCurrentId(VARIANT* id) {
  return Serve(u"GetCurrentId", {}, [&] { PutVariant(id, browse.currentId); });
}

HRESULT ScriptedSession::GetMarkedIds(BSTR* commaList) {
  return Serve(u"GetMarkedIds", {}, [&] {
    // A non-empty markedIdsText is passed through as it stands; otherwise the id list is joined,
    // e.g. {3, 7} gives "3,7".
    PutText(commaList, browse.markedIdsText.empty() ? CommaList(browse.markedIds) : browse.markedIdsText);
  });
}

HRESULT ScriptedSession::GetBrowseId(int32_t* id) {
  return Serve(u"GetBrowseId", {}, [&] { Put(id, browse.id); });
}

HRESULT ScriptedSession::GetCommand(int32_t* command) {
  return Serve(u"GetCommand", {}, [&] { Put(command, browse.command); });
}

HRESULT ScriptedSession::GetBrowseData(IOxQuery** rows) {
  return Serve(u"GetBrowseData", {}, [&] {
    // A snapshot of the rows: later changes to browse.rows do not reach this cursor.
    auto copy = std::make_shared<const QueryResult>(browse.rows);
    const int id = copy->ColumnIndex(u"ID");
    // Without an ID column the cursor is a plain one on the first row and does not follow moves.
    if (id < 0) return PutRows(rows, std::move(copy));
    size_t current = 0;
    // Ids compare as text, and a null or empty current id compares as an empty text.
    const String currentId = browse.currentId.IsNullOrEmpty() ? String() : browse.currentId.ToString();
    // The last row whose id matches becomes current, and no match leaves row 0. With ids 5, 8, 8
    // and current id 8, the cursor starts on row 2.
    for (size_t r = 0; r < copy->rows.size(); ++r)
      if (copy->rows[r][static_cast<size_t>(id)].ToString() == currentId) current = r;
    // Every move writes the id of the row reached back into browse.currentId, so later
    // GetCurrentId calls see where the cursor went.
    auto follow = [this, copy, id](size_t row) { browse.currentId = copy->rows[row][static_cast<size_t>(id)]; };
    Out(rows) = ScriptedQuery::Create(copy, current, std::move(follow)).Detach();
  });
}

HRESULT ScriptedSession::GetBrowseSystemName(BSTR* name) {
  return Serve(u"GetBrowseSystemName", {}, [&] { PutText(name, browse.systemName); });
}

HRESULT ScriptedSession::RefreshBrowse(VARIANT_BOOL all) {
  // The flag is logged as "True" or "False".
  return Serve(u"RefreshBrowse", {BoolText(all != VARIANT_FALSE)}, [&] {
    if (onRefreshBrowse) onRefreshBrowse(all != VARIANT_FALSE);
  });
}

HRESULT ScriptedSession::LocateRecord(BSTR field, VARIANT value, VARIANT_BOOL* found) {
  const String name = Bstr::Text(field);
  return Serve(u"LocateRecord", {name, Describe(value)},
               [&] { Put(found, Flag(onLocateRecord && onLocateRecord(name, Variant::CopyOf(value)))); });
}

HRESULT ScriptedSession::GetOwner(IOstrel** owner) {
  return Serve(u"GetOwner", {}, [&] {
    // The slot is written before AddRef, so a null slot throws before any reference is taken; the
    // reference handed out belongs to the caller.
    Put(owner, owner_);
    if (owner_) owner_->AddRef();
  });
}

HRESULT ScriptedSession::GetSessionId(int32_t* id) {
  return Serve(u"GetSessionId", {}, [&] { Put(id, browse.sessionId); });
}

// --- SQL

HRESULT ScriptedSession::ExecSql(BSTR sql) {
  const String text = Bstr::Text(sql);
  return Serve(u"ExecSql", {text}, [&] {
    const Answer::Step* step = Answering(text);
    if (!step && strictStatements_) Refuse(u"Unexpected statement: " + text);
    // A matched failing step throws with the server's message and E_FAIL. An unmatched statement
    // outside strict mode succeeds and does nothing.
    if (step && !step->result) throw EOleException(step->error, E_FAIL);
  });
}

HRESULT ScriptedSession::OpenSql(BSTR sql, IOxQuery** query) {
  const String text = Bstr::Text(sql);
  // The slot is cleared before serving, so a failed call leaves the caller with null rather than
  // garbage.
  if (query) *query = nullptr;
  return Serve(u"OpenSql", {text}, [&] {
    const Answer::Step* step = Answering(text);
    if (!step && strictQueries_) Refuse(u"Unexpected query: " + text);
    if (step && !step->result) throw EOleException(step->error, E_FAIL);
    // An unmatched query outside strict mode gets an empty result.
    PutRows(query, step ? step->result : std::make_shared<const QueryResult>());
  });
}

HRESULT ScriptedSession::GetSpid(int16_t* spid) {
  return Serve(u"GetSpid", {}, [&] { Put(spid, environment.spid); });
}

// --- Windows

HRESULT ScriptedSession::SelectFromBrowse(int32_t browseId, BSTR field, VARIANT* value, BSTR condition, BSTR caption,
                                          int32_t option, VARIANT_BOOL* ok) {
  return Serve(u"SelectFromBrowse",
               {Number(browseId), Bstr::Text(field), Bstr::Text(condition), Bstr::Text(caption), Number(option)}, [&] {
                 const Pick pick = NextAnswer(picks_, Pick{}, u"SelectFromBrowse");
                 // ReplaceVariant clears the caller's value first; when the pick is not ok, that
                 // value is left untouched.
                 if (pick.ok) ReplaceVariant(value, pick.value1);
                 Put(ok, Flag(pick.ok));
               });
}

HRESULT ScriptedSession::SelectFromBrowseEx(int32_t browseId, BSTR field1, BSTR field2, VARIANT* value1,
                                            VARIANT* value2, BSTR condition, BSTR caption, int32_t a, int32_t b,
                                            VARIANT_BOOL readOnly, int32_t mode, VARIANT_BOOL* ok) {
  return Serve(u"SelectFromBrowseEx",
               {Number(browseId), Bstr::Text(field1), Bstr::Text(field2), Bstr::Text(condition), Bstr::Text(caption),
                Number(a), Number(b), BoolText(readOnly != VARIANT_FALSE), Number(mode)},
               [&] {
                 const Pick pick = NextAnswer(picks_, Pick{}, u"SelectFromBrowseEx");
                 // Both values are replaced only together, and only for an accepted pick.
                 if (pick.ok) {
                   ReplaceVariant(value1, pick.value1);
                   ReplaceVariant(value2, pick.value2);
                 }
                 Put(ok, Flag(pick.ok));
               });
}

HRESULT ScriptedSession::OpenBrowse(int32_t browseId, BSTR condition) {
  const String where = Bstr::Text(condition);
  return Serve(u"OpenBrowse", {Number(browseId), where}, [&] {
    if (onOpenBrowse) onOpenBrowse(browseId, where);
  });
}

HRESULT ScriptedSession::EditRecord(int32_t browseId, BSTR condition) {
  const String where = Bstr::Text(condition);
  return Serve(u"EditRecord", {Number(browseId), where}, [&] {
    if (onEditRecord) onEditRecord(browseId, where);
  });
}

HRESULT ScriptedSession::ShowInfo(BSTR text) {
  const String message = Bstr::Text(text);
  return Serve(u"ShowInfo", {message}, [&] {
    if (onShowInfo) onShowInfo(message);
  });
}

HRESULT ScriptedSession::ShowError(BSTR text) {
  const String message = Bstr::Text(text);
  return Serve(u"ShowError", {message}, [&] {
    if (onShowError) onShowError(message);
  });
}

HRESULT ScriptedSession::AskYesNo(BSTR text, int32_t option, VARIANT_BOOL* yes) {
  const String question = Bstr::Text(text);
  // Answers come from the queue in order; an empty queue gives defaultYesNo_, or a refusal when
  // answers are required.
  return Serve(u"AskYesNo", {question, Number(option)},
               [&] { Put(yes, Flag(NextAnswer(yesNo_, defaultYesNo_, u"AskYesNo: " + question))); });
}

HRESULT ScriptedSession::AskYesNoCancel(BSTR text, int32_t option, int32_t* answer) {
  const String question = Bstr::Text(text);
  return Serve(u"AskYesNoCancel", {question, Number(option)},
               [&] { Put(answer, NextAnswer(yesNoCancel_, defaultYesNoCancel_, u"AskYesNoCancel: " + question)); });
}

HRESULT ScriptedSession::ImportFile(int32_t kind, BSTR path, VARIANT_BOOL* ok) {
  const String file = Bstr::Text(path);
  return Serve(u"ImportFile", {Number(kind), file},
               [&] { Put(ok, Flag(NextAnswer(imports_, defaultImport_, u"ImportFile: " + file))); });
}

// --- Environment

HRESULT ScriptedSession::GetCurrentWarehouse(BSTR* warehouse) {
  return Serve(u"GetCurrentWarehouse", {}, [&] { PutText(warehouse, environment.warehouse); });
}

HRESULT ScriptedSession::SetCurrentWarehouse(BSTR warehouse) {
  const String value = Bstr::Text(warehouse);
  // The value is stored in the environment, so a later GetCurrentWarehouse returns it.
  return Serve(u"SetCurrentWarehouse", {value}, [&] { environment.warehouse = value; });
}

HRESULT ScriptedSession::GetPeriodId(int32_t* period) {
  return Serve(u"GetPeriodId", {}, [&] { Put(period, environment.periodId); });
}

HRESULT ScriptedSession::GetFontName(BSTR* name) {
  return Serve(u"GetFontName", {}, [&] { PutText(name, environment.fontName); });
}

HRESULT ScriptedSession::GetFontHeight(int32_t* height) {
  return Serve(u"GetFontHeight", {}, [&] { Put(height, environment.fontHeight); });
}

HRESULT ScriptedSession::GetFontCharset(int32_t* charset) {
  return Serve(u"GetFontCharset", {}, [&] { Put(charset, environment.fontCharset); });
}

HRESULT ScriptedSession::GetApplicationHandle(int64_t* handle) {
  return Serve(u"GetApplicationHandle", {}, [&] { Put(handle, environment.applicationHandle); });
}

HRESULT ScriptedSession::GetApplicationIcon(int64_t* icon) {
  return Serve(u"GetApplicationIcon", {}, [&] { Put(icon, environment.applicationIcon); });
}

HRESULT ScriptedSession::GetHostVersion(int64_t* version) {
  return Serve(u"GetHostVersion", {}, [&] { Put(version, environment.hostVersion); });
}

HRESULT ScriptedSession::GetSqlServerVersion(int32_t* version) {
  return Serve(u"GetSqlServerVersion", {}, [&] { Put(version, environment.sqlServerVersion); });
}

HRESULT ScriptedSession::GetUserConfigDatabase(BSTR* name) {
  return Serve(u"GetUserConfigDatabase", {}, [&] { PutText(name, environment.userConfigDatabase); });
}

HRESULT ScriptedSession::GetHostText(int32_t n, BSTR* text) {
  return Serve(u"GetHostText", {Number(n)}, [&] {
    const auto found = environment.hostTexts.find(n);
    // A text number that was not scripted yields an empty text.
    PutText(text, found == environment.hostTexts.end() ? String() : found->second);
  });
}

HRESULT ScriptedSession::GetAttributeCaption(BSTR tableDotColumn, BSTR* caption) {
  const String attribute = Bstr::Text(tableDotColumn);
  return Serve(u"GetAttributeCaption", {attribute},
               [&] { PutText(caption, Lookup(environment.attributeCaptions, attribute)); });
}

HRESULT ScriptedSession::GetAttributeConversion(BSTR tableDotColumn, BSTR* conversion) {
  const String attribute = Bstr::Text(tableDotColumn);
  return Serve(u"GetAttributeConversion", {attribute},
               [&] { PutText(conversion, Lookup(environment.attributeConversions, attribute)); });
}

HRESULT ScriptedSession::ConvertTablesToUnicode(BSTR commaList) {
  // Logged only; the call has no effect.
  return Serve(u"ConvertTablesToUnicode", {Bstr::Text(commaList)}, [] {});
}

HRESULT ScriptedSession::SetController(IUnknown* controller) {
  // The log shows only whether a controller was given, not which one.
  return Serve(u"SetController", {controller ? u"controller" : u"nil"},
               [&] { controller_ = ComPtr<IUnknown>::Share(controller); });
}

HRESULT ScriptedSession::GetControllerName(BSTR* name) {
  return Serve(u"GetControllerName", {}, [&] { PutText(name, environment.controllerName); });
}
