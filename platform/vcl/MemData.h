// MemData: the memory dataset: a data set whose records live in memory only.
//
// The fields are the ones the code adds (NewField or TField::SetDataSet) while the data set is
// closed. Before them stands the data set's own record-number field "RecId" (Fields(0), the
// RecIdField): an integer that numbers the records 1, 2, ... in the order they were created,
// read-only, never stored anywhere else; it carries no column definition. Records survive Close
// and Open; changing the fields throws them away.
//
// ReadOnly makes the data set refuse Edit, Append, Insert and Delete and every field write
// (CanModify false); it may be switched at any time, also while a record is being edited, which
// then can only be cancelled.
#pragma once

#include <vector>

#include "vcl/DB.h"

class TMemData : public TDataSet {
 public:
  explicit TMemData(TComponent* owner);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool CanModify() const override { return !readOnly_; }
  TIntegerField& RecIdField() const { return *recId_; }

  const TPropertyTable& Published() const override;

 protected:
  int InternalRecordCount() const override { return static_cast<int>(records_.size()); }
  std::vector<Variant> InternalReadRecord(int index) const override;
  void InternalWriteRecord(int index, const std::vector<Variant>& values) override;
  void InternalInsertRecord(int index, const std::vector<Variant>& values) override;
  void InternalDeleteRecord(int index) override;
  void InternalInitRecord(std::vector<Variant>& values) override;
  void FieldsChanged() override { records_.clear(); }

 private:
  std::vector<std::vector<Variant>> records_;
  TIntegerField* recId_;
  int32_t lastRecId_ = 0;
  bool readOnly_ = false;
};
