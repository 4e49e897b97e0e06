// Ostrel and OxQuery: the plug-in's view of the host session and of a query cursor. Each method
// is the host operation of the same name, in C++ terms: text is String, flags are bool, results are
// returned, and a failed call raises EOleException carrying the host's error text (for an SQL
// error, the server's message). Both are cheap values holding one counted reference; a
// default-constructed one holds nothing and must not be called.
#pragma once

#include <cstdint>

#include "ostrel/ComPtr.h"
#include "ostrel/Interfaces.h"
#include "rtl/String.h"
#include "rtl/Variant.h"

class OxQuery {
 public:
  OxQuery() = default;
  // Takes over the reference of an out parameter.
  static OxQuery Adopt(IOxQuery* query) { return OxQuery(ComPtr<IOxQuery>::Adopt(query)); }

  IOxQuery* Raw() const { return query_.Get(); }
  explicit operator bool() const { return static_cast<bool>(query_); }

  Variant GetField(int32_t index) const;
  Variant GetFieldByName(StringView name) const;
  bool Eof() const;
  bool Bof() const;
  void Next() const;
  void Prior() const;
  void First() const;
  int32_t RecordCount() const;
  // Whether the query has a column of that name.
  bool FindField(StringView name) const;

 private:
  explicit OxQuery(ComPtr<IOxQuery> query) : query_(std::move(query)) {}
  ComPtr<IOxQuery> query_;
};

class Ostrel {
 public:
  Ostrel() = default;
  // Shares the caller's reference (the session passed to Run).
  explicit Ostrel(IOstrel* session) : session_(ComPtr<IOstrel>::Share(session)) {}

  IOstrel* Raw() const { return session_.Get(); }
  explicit operator bool() const { return static_cast<bool>(session_); }

  // Browse context
  Variant GetCurrentId() const;  // Null or Empty when the browse has no row
  String GetMarkedIds() const;   // comma list
  int32_t GetBrowseId() const;
  int32_t GetCommand() const;
  OxQuery GetBrowseData() const;
  String GetBrowseSystemName() const;
  void RefreshBrowse(bool all) const;
  bool LocateRecord(StringView field, const Variant& value) const;
  Ostrel GetOwner() const;  // holds nothing when the session has no owner
  int32_t GetSessionId() const;

  // SQL
  void ExecSql(StringView sql) const;
  OxQuery OpenSql(StringView sql) const;  // stands on the first row
  int16_t GetSpid() const;

  // Windows. `value` goes in as the initial choice and comes back as the picked one.
  bool SelectFromBrowse(int32_t browse, StringView field, Variant& value, StringView condition, StringView caption,
                        int32_t option = 0) const;
  bool SelectFromBrowseEx(int32_t browse, StringView field1, StringView field2, Variant& value1, Variant& value2,
                          StringView condition, StringView caption, int32_t a, int32_t b, bool readOnly,
                          int32_t mode) const;
  void OpenBrowse(int32_t browse, StringView condition) const;
  void EditRecord(int32_t browse, StringView condition) const;
  void ShowInfo(StringView text) const;
  void ShowError(StringView text) const;
  bool AskYesNo(StringView text, int32_t option = 0) const;
  int32_t AskYesNoCancel(StringView text, int32_t option = 0) const;  // IDYES, IDNO, anything else: cancel

  // Environment
  String GetCurrentWarehouse() const;
  void SetCurrentWarehouse(StringView warehouse) const;
  int32_t GetPeriodId() const;
  String GetFontName() const;
  int32_t GetFontHeight() const;
  int32_t GetFontCharset() const;
  int64_t GetApplicationHandle() const;
  int64_t GetApplicationIcon() const;
  int64_t GetHostVersion() const;
  int32_t GetSqlServerVersion() const;
  String GetUserConfigDatabase() const;
  String GetHostText(int32_t n) const;

  // Metadata
  String GetAttributeCaption(StringView tableDotColumn) const;
  String GetAttributeConversion(StringView tableDotColumn) const;
  bool ImportFile(int32_t kind, StringView path) const;
  void ConvertTablesToUnicode(StringView commaList) const;

  // Controllers
  void SetController(IUnknown* controller) const;
  String GetControllerName() const;

 private:
  explicit Ostrel(ComPtr<IOstrel> session) : session_(std::move(session)) {}
  ComPtr<IOstrel> session_;
};
