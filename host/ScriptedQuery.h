// ScriptedQuery: the substitute host's IOxQuery, a cursor over scripted columns and rows.
// It moves as the host's data sets do: a fresh cursor stands on the first row with Bof set (or,
// made so, on another row with neither end mark set, as a browse's cursor stands on its current
// row, and then tells every move to whoever follows it); Next
// past the last row sets Eof and stays on the last row, Prior before the first sets Bof and stays
// on the first; the fields of an empty result are Null. Column names compare case-insensitively, as the server's
// do. The rows are shared read-only with whoever scripted them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ostrel/ComPtr.h"
#include "ostrel/Interfaces.h"
#include "ostrel/ReservedSlots.h"
#include "rtl/String.h"
#include "rtl/Variant.h"

// Columns and rows of a query result; every row holds one value per column.
struct QueryResult {
  std::vector<String> columns;
  std::vector<std::vector<Variant>> rows;

  // Throws std::invalid_argument when a row does not have one value per column, so that a
  // mistyped script fails where it is written.
  void CheckShape() const;
  // The index of the column named `name` (case-insensitive), or -1.
  int ColumnIndex(StringView name) const;
};

class ScriptedQuery final : public OxQueryReservedSlots {
 public:
  static ComPtr<IOxQuery> Create(std::shared_ptr<const QueryResult> result);
  // A cursor standing on row `row` (the first when out of range) that calls `moved` with the row it
  // stands on after every move.
  static ComPtr<IOxQuery> Create(std::shared_ptr<const QueryResult> result, size_t row,
                                 std::function<void(size_t row)> moved);

  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override;
  uint32_t COMCALL AddRef() override;
  uint32_t COMCALL Release() override;

  HRESULT COMCALL GetField(int32_t index, VARIANT* value) override;
  HRESULT COMCALL GetFieldByName(BSTR name, VARIANT* value) override;
  HRESULT COMCALL Eof(VARIANT_BOOL* eof) override;
  HRESULT COMCALL Next() override;
  HRESULT COMCALL First() override;
  HRESULT COMCALL RecordCount(int32_t* count) override;
  HRESULT COMCALL Prior() override;
  // The field stands for itself only by being there: the cursor hands out itself.
  HRESULT COMCALL FindField(BSTR name, IUnknown** field) override;
  HRESULT COMCALL Bof(VARIANT_BOOL* bof) override;

 private:
  explicit ScriptedQuery(std::shared_ptr<const QueryResult> result);
  ~ScriptedQuery() = default;
  HRESULT CopyField(int index, VARIANT* value) const;
  HRESULT Moved();

  std::shared_ptr<const QueryResult> result_;
  size_t row_ = 0;
  bool eof_;
  bool bof_ = true;
  std::function<void(size_t row)> moved_;
  uint32_t references_ = 1;
};
