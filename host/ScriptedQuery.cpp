// ScriptedQuery: cursor movement and field access over a shared QueryResult.
#include "host/ScriptedQuery.h"

#include <stdexcept>

#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"
#include "sysrt/sysrt.h"

// E.g. two columns and a row of three values throws "a scripted row has 3 values for 2 columns".
void QueryResult::CheckShape() const {
  for (const auto& row : rows)
    if (row.size() != columns.size())
      throw std::invalid_argument("a scripted row has " + std::to_string(row.size()) + " values for " +
                                  std::to_string(columns.size()) + " columns");
}

int QueryResult::ColumnIndex(StringView name) const {
  // The first column whose name matches wins.
  for (size_t i = 0; i < columns.size(); ++i)
    if (AnsiSameText(columns[i], name)) return static_cast<int>(i);
  return -1;
}

ComPtr<IOxQuery> ScriptedQuery::Create(std::shared_ptr<const QueryResult> result) {
  // Adopt takes the single reference the object starts with (references_ is 1), so no AddRef is
  // needed.
  return ComPtr<IOxQuery>::Adopt(new ScriptedQuery(std::move(result)));
}

ComPtr<IOxQuery> ScriptedQuery::Create(std::shared_ptr<const QueryResult> result, size_t row,
                                       std::function<void(size_t row)> moved) {
  auto* query = new ScriptedQuery(std::move(result));
  // Row 0 or an out-of-range row leaves the cursor on the first row with Bof set. For three rows,
  // row 2 puts it on the last row with neither end mark set.
  if (row > 0 && row < query->result_->rows.size()) {
    query->row_ = row;
    query->bof_ = false;
  }
  // The callback is installed even when the requested row was out of range.
  query->moved_ = std::move(moved);
  return ComPtr<IOxQuery>::Adopt(query);
}

ScriptedQuery::ScriptedQuery(std::shared_ptr<const QueryResult> result)
    : result_(std::move(result)), eof_(result_->rows.empty()) {}

HRESULT ScriptedQuery::Moved() {
  // Empty results never call back, since there is no row to report.
  if (moved_ && !result_->rows.empty()) moved_(row_);
  return S_OK;
}

HRESULT ScriptedQuery::QueryInterface(const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOxQuery) {
    *out = static_cast<IOxQuery*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

uint32_t ScriptedQuery::AddRef() { return ++references_; }

uint32_t ScriptedQuery::Release() {
  const uint32_t left = --references_;
  // The object deletes itself on the last release; nothing may touch it afterwards.
  if (left == 0) delete this;
  return left;
}

HRESULT ScriptedQuery::CopyField(int index, VARIANT* value) const {
  if (!value) return E_POINTER;
  // The out value is initialised before any check, so it is valid even when an error is returned.
  VariantInit(value);
  // The index is checked against the columns even for an empty result, so a bad index fails there
  // too.
  if (index < 0 || static_cast<size_t>(index) >= result_->columns.size())
    return SetComError(E_INVALIDARG, u"Field index out of range: " + FromUtf8(std::to_string(index)) + u".");
  if (result_->rows.empty()) {
    value->vt = VT_NULL;
    return S_OK;
  }
  // row_ is always a valid row index whenever rows exist, because moves never step past either
  // end.
  return result_->rows[row_][static_cast<size_t>(index)].CopyTo(value);
}

HRESULT ScriptedQuery::GetField(int32_t index, VARIANT* value) { return CopyField(index, value); }

HRESULT ScriptedQuery::GetFieldByName(BSTR name, VARIANT* value) {
  const String column = Bstr::Text(name);
  const int index = result_->ColumnIndex(column);
  if (index < 0) {
    if (value) VariantInit(value);
    return SetComError(E_INVALIDARG, u"Field '" + column + u"' not found.");
  }
  return CopyField(index, value);
}

HRESULT ScriptedQuery::Eof(VARIANT_BOOL* eof) {
  if (!eof) return E_POINTER;
  *eof = eof_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ScriptedQuery::Bof(VARIANT_BOOL* bof) {
  if (!bof) return E_POINTER;
  *bof = bof_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// A move clears both end marks and sets the one it runs into; a move towards an end already
// reached does nothing.
HRESULT ScriptedQuery::Next() {
  // At Eof nothing changes and no callback is made. With two rows, Next on row 1 sets Eof, stays
  // on row 1 and still reports row 1 to the callback.
  if (eof_) return S_OK;
  bof_ = false;
  if (row_ + 1 < result_->rows.size())
    ++row_;
  else
    eof_ = true;
  return Moved();
}

HRESULT ScriptedQuery::Prior() {
  if (bof_) return S_OK;
  eof_ = false;
  if (row_ > 0)
    --row_;
  else
    bof_ = true;
  return Moved();
}

HRESULT ScriptedQuery::First() {
  // Bof is set again even when rows exist, and the callback hears about row 0.
  row_ = 0;
  bof_ = true;
  eof_ = result_->rows.empty();
  return Moved();
}

HRESULT ScriptedQuery::RecordCount(int32_t* count) {
  if (!count) return E_POINTER;
  *count = static_cast<int32_t>(result_->rows.size());
  return S_OK;
}

HRESULT ScriptedQuery::FindField(BSTR name, IUnknown** field) {
  if (!field) return E_POINTER;
  *field = nullptr;
  // An unknown name is not an error: S_OK with a null field.
  if (result_->ColumnIndex(Bstr::Text(name)) < 0) return S_OK;
  *field = static_cast<IOxQuery*>(this);
  AddRef();
  return S_OK;
}
