// MemData: records kept in a vector, numbered by the RecId field.
#include "vcl/MemData.h"

#include "vcl/TypInfo.h"

TMemData::TMemData(TComponent* owner) : TDataSet(owner) {
  // RecId is created before any other field, which makes it Fields(0). It is read-only, so field
  // writes to it are refused.
  recId_ = &NewField<TIntegerField>(*this, u"RecId");
  recId_->SetReadOnly(true);
}

std::vector<Variant> TMemData::InternalReadRecord(int index) const { return records_.at(static_cast<size_t>(index)); }

void TMemData::InternalWriteRecord(int index, const std::vector<Variant>& values) {
  // at() throws std::out_of_range for a bad index instead of writing past the end.
  records_.at(static_cast<size_t>(index)) = values;
}

void TMemData::InternalInsertRecord(int index, const std::vector<Variant>& values) {
  records_.insert(records_.begin() + index, values);
}

void TMemData::InternalDeleteRecord(int index) { records_.erase(records_.begin() + index); }

void TMemData::InternalInitRecord(std::vector<Variant>& values) {
  TDataSet::InternalInitRecord(values);
  // Runs after the base initialisation. lastRecId_ only grows, so a deleted number is never
  // reused: after records 1 to 3, with 2 deleted, the next record still gets 4.
  values.at(static_cast<size_t>(recId_->Index())) = Variant(++lastRecId_);
}

const TPropertyTable& TMemData::Published() const {
  static const TPropertyTable table(TComponent::StaticProperties(), {
      BoolProperty<TMemData>(u"ReadOnly", &TMemData::ReadOnly, &TMemData::SetReadOnly),
      BoolProperty<TDataSet>(u"Active", &TDataSet::Active, &TDataSet::SetActive),
  });
  return table;
}
