// plgEdit_Korvex: the maker's record editor, from which every dispensary editor derives. It adds to
// the framework's editor the registry of the form's code-list bindings (napojovatko) and switches
// the whole form read-only for a record that may not be changed.
//
// Life: FormCreate loads the host's global settings (THGlob, before any binding normalises text)
// and creates the registry; descendants create their bindings in their own FormCreate after
// calling this one. Every OpenAllQueries switches the form's controls read-only or back
// (isReadOnly), lets an editable record's descendant set its controls (setForm) and refreshes and
// fills every binding; Validace also asks every binding to accept its data. The registry is freed
// with the form.
#pragma once

#include <memory>

#include "framework/NapojPlg.h"
#include "framework/plgEdit.h"

class TfrmPlgEditor_Korvex : public TfrmPlgEditor {
 public:
  TfrmPlgEditor_Korvex(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                       TDataSource* aDataSource);
  ~TfrmPlgEditor_Korvex() override;

  // The record may not be changed: locked by another user, or the dataset is read-only.
  virtual bool isReadOnly();
  // Called for an editable record: the descendant enables or disables its controls by the
  // record's state. Empty here.
  virtual void setForm() {}
  // A new record the user has not changed yet.
  bool NovaVetaAndNeBylaZmena() const;

  std::unique_ptr<TNapoj> napojovatko;

 protected:
  void FormCreate() override;
  void FormDestroy() override;
  void OpenAllQueries() override;
  bool Validace() override;
  // Every control the form owns read-only or back, by isReadOnly; setForm when editable.
  void NastavReadOnly();
};
