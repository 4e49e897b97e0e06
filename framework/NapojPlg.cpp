// NapojPlg: the registry of a form's code-list bindings and the base of every binding.
#include "framework/NapojPlg.h"

#include "vcl/Controls.h"
#include "vcl/Forms.h"

// --- TObjNapoj

TObjNapoj::TObjNapoj(const Ostrel& aOstrel, TCustomForm* aForm) : FOstrel(aOstrel), form(aForm) {}

TObjNapoj::~TObjNapoj() = default;

void TObjNapoj::update(bool WithProcZmena) {
  if (fieldID) fieldID->updateData(WithProcZmena);
}

bool TObjNapoj::dataOK() { return true; }

void TObjNapoj::VratFokus(TWinControl* control) {
  if (control && control->CanFocus()) {
    control->SetFocus();
  } else if (!IsRO() && fieldID) {
    fieldID->clear(false);
  }
}

int32_t TObjNapoj::RezimVyberu() { return fieldID && !fieldID->isNull() ? 2 : 1; }

Variant TObjNapoj::getData(int32_t /*index*/) { return Variant(0); }

void TObjNapoj::SetWhereSys(const String& whereSys) {
  const String trimmed = Trim(whereSys);
  FwhereSys = trimmed.empty() ? String() : u"(" + trimmed + u")";
}

String TObjNapoj::WhereSys() const { return GetWhereSys ? GetWhereSys() : FwhereSys; }

String TObjNapoj::TitulekPrenos() const { return GetTitulekPrenos ? GetTitulekPrenos() : FtitulekPrenos; }

void TObjNapoj::SetFieldID(TLocalField* field, std::unique_ptr<TLocalField> owned) {
  ownedField_ = std::move(owned);
  fieldID = ownedField_ ? ownedField_.get() : field;
  if (fieldID) fieldID->ObjectNapojTab = this;
}

// --- TNapoj

TNapoj::TNapoj(const Ostrel& aOstrel, TCustomForm* aForm) : FOstrel(aOstrel), form(aForm) {}

TNapoj::~TNapoj() { ClearSeznam(); }

TObjNapoj* TNapoj::Add(std::unique_ptr<TObjNapoj> N) {
  seznam.push_back(std::move(N));
  return seznam.back().get();
}

void TNapoj::ClearSeznam() {
  // Bindings go in reverse order of creation, so a later binding never outlives one it refers to.
  while (!seznam.empty()) seznam.pop_back();
}

TObjNapoj* TNapoj::GetObjNapojeniAtr(const String& atr) const {
  for (const auto& n : seznam) {
    if (n->fieldID && SameText(n->fieldID->fieldName, atr)) return n.get();
  }
  return nullptr;
}

TObjNapoj* TNapoj::GetObjNapojeniField(const TLocalField* LField) const {
  for (const auto& n : seznam) {
    if (n->fieldID == LField) return n.get();
  }
  return nullptr;
}

void TNapoj::Projdi(const std::function<bool(TObjNapoj&)>& concerned, bool UpdatovatFloatField, bool WithProcZmena,
                    bool naplnit, bool naplnSFiltrem) {
  // By index: a change callback run by update may add bindings to the registry.
  for (size_t i = 0; i < seznam.size(); ++i) {
    TObjNapoj& n = *seznam[i];
    if (!concerned(n)) continue;
    if (UpdatovatFloatField || n.napojovatko) n.update(WithProcZmena);
    if (naplnit) n.napln(naplnSFiltrem);
  }
}

void TNapoj::UpdateAll(bool UpdatovatFloatField, bool WithProcZmena) {
  Projdi([](TObjNapoj&) { return true; }, UpdatovatFloatField, WithProcZmena, false, false);
}

void TNapoj::UpdateAtr(const String& atr, bool UpdatovatFloatField, bool WithProcZmena) {
  Projdi([&](TObjNapoj& n) { return n.fieldID && SameText(n.fieldID->fieldName, atr); }, UpdatovatFloatField,
         WithProcZmena, false, false);
}

void TNapoj::UpdateField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena) {
  Projdi([&](TObjNapoj& n) { return n.fieldID == LField; }, UpdatovatFloatField, WithProcZmena, false, false);
}

void TNapoj::UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem) {
  Projdi([](TObjNapoj&) { return true; }, UpdatovatFloatField, WithProcZmena, true, naplnSFiltrem);
}

void TNapoj::UpdateAndNaplnAtr(const String& atr, bool UpdatovatFloatField, bool WithProcZmena,
                               bool naplnSFiltrem) {
  Projdi([&](TObjNapoj& n) { return n.fieldID && SameText(n.fieldID->fieldName, atr); }, UpdatovatFloatField,
         WithProcZmena, true, naplnSFiltrem);
}

void TNapoj::UpdateAndNaplnField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena,
                                 bool naplnSFiltrem) {
  Projdi([&](TObjNapoj& n) { return n.fieldID == LField; }, UpdatovatFloatField, WithProcZmena, true,
         naplnSFiltrem);
}

bool TNapoj::AllDataOK() {
  for (size_t i = 0; i < seznam.size(); ++i) {
    if (!seznam[i]->dataOK()) {
      FOstrel.ShowInfo(u"Údaje nejsou korektně zadány.");
      return false;
    }
  }
  return true;
}
