// ScriptedSession: the substitute host's session for tests, an IOstrel whose every answer a test
// scripts beforehand and whose every call it can inspect afterwards.
//
// A test sets the browse context and the environment (plain public values), says how queries are
// answered (by exact text, by a part of the text or by a QueryPattern; with columns and rows,
// or with a server error), queues the user's answers to questions and picks, hooks the window
// operations it cares about, and may make the k-th call fail. It then hands the session to the
// plug-in and reads the ordered call log. Like a real host, every failure carries error
// information with its text.
//
// Strictness: a query nobody scripted is refused in strict mode (a failed call naming the query)
// and recorded as a violation; in lenient mode it yields an empty result. Statements (ExecSql)
// succeed unless scripted to fail, or are refused too when statements are strict. A question
// without a queued answer gets the default answer, or, when answers are required, is refused and
// recorded as a violation. A test asserts `Violations()` is empty.
//
// Lifetime: the test owns the session (usually on its stack); the plug-in's AddRef/Release only
// count references (`References()`), so a session must outlive every reference handed out, and a
// test can check that a run released all it took. Queries handed out are independent objects.
// Single-threaded, like the host.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/QueryPattern.h"
#include "host/ScriptedQuery.h"
#include "ostrel/ComPtr.h"
#include "ostrel/Interfaces.h"
#include "ostrel/ReservedSlots.h"
#include "rtl/String.h"
#include "rtl/Variant.h"

// One host call as the log keeps it: the operation's name, its arguments as text and, when it
// failed, its HRESULT and error text (the server's message for a failed SQL call).
struct HostCall {
  HostCall(String method, std::vector<String> arguments, HRESULT result = S_OK, String error = {})
      : method(std::move(method)), arguments(std::move(arguments)), result(result), error(std::move(error)) {}

  String method;
  std::vector<String> arguments;
  HRESULT result;
  String error;
  // "Method(argument, argument)", the form the ostrel program prints.
  String Text() const;
  bool operator==(const HostCall&) const = default;
};

class ScriptedSession final : public OstrelReservedSlots {
 public:
  // How a scripted query or statement is answered: each call takes the next answer in the order
  // they were given, and the last one stays for every later call. A script given no answer expects
  // the text and answers it with an empty result.
  class Answer {
   public:
    // The query yields these columns and rows (a statement just succeeds).
    Answer& Returns(std::vector<String> columns, std::vector<std::vector<Variant>> rows = {});
    Answer& Returns(QueryResult result);
    // The call fails as an SQL error of the connection with the server's message.
    Answer& Fails(String serverMessage);

   private:
    friend class ScriptedSession;
    struct Step {
      std::shared_ptr<const QueryResult> result;  // set when the call succeeds
      String error;                               // the server's message otherwise
    };
    std::function<bool(const String&)> matches_;
    std::vector<Step> steps_;
    size_t used_ = 0;
  };

  // What the user does in a selection window of a host browse.
  struct Pick {
    bool ok = false;
    Variant value1;
    Variant value2;
  };

  // The browse the command was started from.
  struct Browse {
    int32_t id = 0;                  // GetBrowseId: host number (871 administration, >99999 plug-in)
    int32_t command = 0;             // GetCommand
    Variant currentId;               // GetCurrentId: Empty or Null when there is no row
    std::vector<int32_t> markedIds;  // GetMarkedIds, handed out as a comma list
    String markedIdsText;            // when not empty, GetMarkedIds hands out this text as it is
    String systemName;               // GetBrowseSystemName
    // GetBrowseData: the browse's rows. With an ID column the cursor handed out stands on the row
    // of currentId, and moving it moves the browse's current row (currentId follows), as the
    // host's own browse does.
    QueryResult rows;
    int32_t sessionId = 1;           // GetSessionId
  };

  // The host's settings and identity.
  struct Environment {
    int64_t hostVersion = 0x0000'0400'2025'0101;   // 4.0 of 1 January 2025
    int32_t sqlServerVersion = (15 << 24) | 4188;  // SQL Server 2019
    String fontName = u"Tahoma";
    int32_t fontHeight = -11;
    int32_t fontCharset = 238;  // Central European
    String warehouse = u"001";
    int32_t periodId = 1;
    int16_t spid = 55;
    int64_t applicationHandle = 0x10001;
    int64_t applicationIcon = 0x10002;
    String userConfigDatabase = u"OstrelKonfig";
    std::map<int32_t, String> hostTexts;            // GetHostText(n); missing n: empty text
    std::map<String, String> attributeCaptions;     // "Table.Column" -> caption; missing: empty
    std::map<String, String> attributeConversions;  // "Table.Column" -> conversion; missing: empty
    String controllerName;
  };

  ScriptedSession();
  ScriptedSession(const ScriptedSession&) = delete;
  ScriptedSession& operator=(const ScriptedSession&) = delete;
  ~ScriptedSession();

  Browse browse;
  Environment environment;

  // The session whose command started this one (GetOwner), or none. Not owned; must outlive this.
  void SetOwner(IOstrel* owner) { owner_ = owner; }

  // --- Queries and statements. A later script takes precedence over an earlier one that also
  // matches the same text.
  Answer& OnQuery(StringView exactText);
  Answer& OnQueryContaining(StringView part);
  // A regular expression (host/QueryPattern.h) searched in the UTF-8 form of the text; one that
  // does not compile throws std::invalid_argument.
  Answer& OnQueryMatching(const std::string& regularExpression);
  Answer& OnQueryMatching(QueryPattern pattern);
  // Refuse an OpenSql nobody scripted (default: lenient, an empty result).
  void StrictQueries(bool on = true) { strictQueries_ = on; }
  // Refuse an ExecSql nobody scripted (default: every statement succeeds).
  void StrictStatements(bool on = true) { strictStatements_ = on; }

  // --- The user's answers, taken in order; an empty queue gives the default answer.
  void QueueYesNo(bool yes) { yesNo_.push_back(yes); }
  void QueueYesNoCancel(int32_t answer) { yesNoCancel_.push_back(answer); }  // IDYES, IDNO, IDCANCEL
  // SelectFromBrowse takes value1; SelectFromBrowseEx both.
  void QueuePick(Variant value1, Variant value2 = {}) {
    picks_.push_back({true, std::move(value1), std::move(value2)});
  }
  void QueuePickCancelled() { picks_.push_back({}); }
  void QueueImport(bool ok) { imports_.push_back(ok); }
  void SetDefaultYesNo(bool yes) { defaultYesNo_ = yes; }
  void SetDefaultYesNoCancel(int32_t answer) { defaultYesNoCancel_ = answer; }
  void SetDefaultImport(bool ok) { defaultImport_ = ok; }
  // A question or pick without a queued answer is refused and recorded as a violation.
  void RequireQueuedAnswers(bool on = true) { requireAnswers_ = on; }

  // --- Window operations. A handler that throws makes the host call fail with its message; with
  // no handler the call is only logged (LocateRecord then finds nothing).
  std::function<void(int32_t browse, const String& condition)> onEditRecord;
  std::function<void(int32_t browse, const String& condition)> onOpenBrowse;
  std::function<void(bool all)> onRefreshBrowse;
  std::function<bool(const String& field, const Variant& value)> onLocateRecord;
  std::function<void(const String& text)> onShowInfo;
  std::function<void(const String& text)> onShowError;

  // --- Fault injection: the n-th call (counted from 1, over every IOstrel operation, or over the
  // operations of one name) fails with `result` and error text `text` instead of being served.
  void FailNthCall(int n, HRESULT result, String text);
  void FailNthCallOf(StringView method, int n, HRESULT result, String text);

  // --- What happened.
  const std::vector<HostCall>& Calls() const { return calls_; }
  std::vector<HostCall> CallsOf(StringView method) const;
  std::vector<String> ExecutedBatches() const;  // ExecSql texts in order
  std::vector<String> OpenedQueries() const;    // OpenSql texts in order
  std::vector<String> ShownInfos() const;
  std::vector<String> ShownErrors() const;
  const std::vector<String>& Violations() const { return violations_; }
  IUnknown* Controller() const { return controller_.Get(); }
  // References the plug-in holds on this session (AddRef minus Release).
  uint32_t References() const { return references_; }
  void ClearLog() { calls_.clear(); }

  // --- IUnknown
  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override;
  uint32_t COMCALL AddRef() override;
  uint32_t COMCALL Release() override;

  // --- IOstrel
  HRESULT COMCALL GetCurrentId(VARIANT* id) override;
  HRESULT COMCALL GetMarkedIds(BSTR* commaList) override;
  HRESULT COMCALL GetBrowseId(int32_t* id) override;
  HRESULT COMCALL GetCurrentWarehouse(BSTR* warehouse) override;
  HRESULT COMCALL GetPeriodId(int32_t* period) override;
  HRESULT COMCALL GetFontName(BSTR* name) override;
  HRESULT COMCALL GetFontHeight(int32_t* height) override;
  HRESULT COMCALL GetFontCharset(int32_t* charset) override;
  HRESULT COMCALL ExecSql(BSTR sql) override;
  HRESULT COMCALL OpenSql(BSTR sql, IOxQuery** query) override;
  HRESULT COMCALL RefreshBrowse(VARIANT_BOOL all) override;
  HRESULT COMCALL LocateRecord(BSTR field, VARIANT value, VARIANT_BOOL* found) override;
  HRESULT COMCALL SelectFromBrowse(int32_t browse, BSTR field, VARIANT* value, BSTR condition, BSTR caption, int32_t option,
                           VARIANT_BOOL* ok) override;
  HRESULT COMCALL GetApplicationHandle(int64_t* handle) override;
  HRESULT COMCALL GetApplicationIcon(int64_t* icon) override;
  HRESULT COMCALL ShowInfo(BSTR text) override;
  HRESULT COMCALL ShowError(BSTR text) override;
  HRESULT COMCALL AskYesNo(BSTR text, int32_t option, VARIANT_BOOL* yes) override;
  HRESULT COMCALL OpenBrowse(int32_t browse, BSTR condition) override;
  HRESULT COMCALL EditRecord(int32_t browse, BSTR condition) override;
  HRESULT COMCALL GetSpid(int16_t* spid) override;
  HRESULT COMCALL GetAttributeCaption(BSTR tableDotColumn, BSTR* caption) override;
  HRESULT COMCALL GetAttributeConversion(BSTR tableDotColumn, BSTR* conversion) override;
  HRESULT COMCALL GetHostVersion(int64_t* version) override;
  HRESULT COMCALL GetSqlServerVersion(int32_t* version) override;
  HRESULT COMCALL GetCommand(int32_t* command) override;
  HRESULT COMCALL AskYesNoCancel(BSTR text, int32_t option, int32_t* answer) override;
  HRESULT COMCALL GetBrowseData(IOxQuery** rows) override;
  HRESULT COMCALL GetBrowseSystemName(BSTR* name) override;
  HRESULT COMCALL GetOwner(IOstrel** owner) override;
  HRESULT COMCALL GetSessionId(int32_t* id) override;
  HRESULT COMCALL SelectFromBrowseEx(int32_t browse, BSTR field1, BSTR field2, VARIANT* value1, VARIANT* value2, BSTR condition,
                             BSTR caption, int32_t a, int32_t b, VARIANT_BOOL readOnly, int32_t mode,
                             VARIANT_BOOL* ok) override;
  HRESULT COMCALL ImportFile(int32_t kind, BSTR path, VARIANT_BOOL* ok) override;
  HRESULT COMCALL GetUserConfigDatabase(BSTR* name) override;
  HRESULT COMCALL SetCurrentWarehouse(BSTR warehouse) override;
  HRESULT COMCALL ConvertTablesToUnicode(BSTR commaList) override;
  HRESULT COMCALL GetHostText(int32_t n, BSTR* text) override;
  HRESULT COMCALL SetController(IUnknown* controller) override;
  HRESULT COMCALL GetControllerName(BSTR* name) override;

 private:
  struct Fault {
    String method;  // empty: counts every call
    int n;
    HRESULT result;
    String text;
  };

  // Logs the call, applies an injected fault, and otherwise runs `serve`, turning what it throws
  // into a failed HRESULT with error information.
  HRESULT Serve(StringView method, std::vector<String> arguments, const std::function<void()>& serve);
  Answer& AddAnswer(std::function<bool(const String&)> matches);
  // The step that answers `sql`, or null when nothing scripted matches.
  const Answer::Step* Answering(const String& sql);
  // Records the violation and throws it as the reason the call fails.
  [[noreturn]] void Refuse(String violation);
  std::vector<String> FirstArguments(StringView method) const;
  template <class T>
  T NextAnswer(std::deque<T>& queue, const T& fallback, StringView question);

  std::vector<std::unique_ptr<Answer>> answers_;
  bool strictQueries_ = false;
  bool strictStatements_ = false;
  std::deque<bool> yesNo_;
  std::deque<int32_t> yesNoCancel_;
  std::deque<Pick> picks_;
  std::deque<bool> imports_;
  bool defaultYesNo_ = false;
  int32_t defaultYesNoCancel_ = 2;  // IDCANCEL
  bool defaultImport_ = true;
  bool requireAnswers_ = false;
  std::vector<Fault> faults_;
  std::vector<HostCall> calls_;
  int callCount_ = 0;
  std::map<String, int> callCountOf_;
  std::vector<String> violations_;
  IOstrel* owner_ = nullptr;
  ComPtr<IUnknown> controller_;
  uint32_t references_ = 0;
};
