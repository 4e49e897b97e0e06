// plgEdit_Korvex: the maker's record editor with its code-list bindings.
#include "framework/plgEdit_Korvex.h"

#include "core/PomFunk.h"
#include "framework/PomFunkPlg.h"
#include "vcl/DB.h"

TfrmPlgEditor_Korvex::TfrmPlgEditor_Korvex(TComponent* aOwner, const Ostrel& aOstrel,
                                           TplgAkcePrehledu* aAkcePrehledu, TDataSource* aDataSource)
    : TfrmPlgEditor(aOwner, aOstrel, aAkcePrehledu, aDataSource) {
  SetCaption(u"frmPlgEditor_Korvex");
}

TfrmPlgEditor_Korvex::~TfrmPlgEditor_Korvex() = default;

void TfrmPlgEditor_Korvex::FormCreate() {
  // The inherited FormCreate runs first, as the base editor requires. The host's global settings
  // are loaded before the registry is created, so every binding that descendants add in their own
  // FormCreate finds them already in place.
  TfrmPlgEditor::FormCreate();
  HGlob().NactiHGlob(FOstrel());
  napojovatko = std::make_unique<TNapoj>(FOstrel(), this);
}

void TfrmPlgEditor_Korvex::FormDestroy() {
  // The base FormDestroy runs while the binding registry still exists; the registry is freed only
  // after it.
  TfrmPlgEditor::FormDestroy();
  napojovatko.reset();
}

bool TfrmPlgEditor_Korvex::isReadOnly() {
  const TDataSet* data = Data();
  // A missing dataset counts as read-only, just like a record locked by another user.
  return Blokovano() || !data || !data->CanModify();
}

bool TfrmPlgEditor_Korvex::NovaVetaAndNeBylaZmena() const { return NovaVeta() && !BylaZmena(); }

void TfrmPlgEditor_Korvex::OpenAllQueries() {
  TfrmPlgEditor::OpenAllQueries();
  const TDataSet* data = Data();
  // Both conditions together leave only a locked record whose dataset can still be modified. Once
  // the dataset is switched, CanModify is false, so a later OpenAllQueries does not switch it
  // again.
  if (isReadOnly() && data && data->CanModify()) NastavDataSetReadOnly();
  NastavReadOnly();
  if (napojovatko) napojovatko->UpdateAndNaplnAll(true, false, false);
}

void TfrmPlgEditor_Korvex::NastavReadOnly() {
  const bool jenCteni = isReadOnly();
  // Components that are not controls reach NastavPouzeProCteni as null.
  for (int i = 0; i < ComponentCount(); ++i) NastavPouzeProCteni(dynamic_cast<TControl*>(Components(i)), jenCteni);
  if (!jenCteni) setForm();
}

bool TfrmPlgEditor_Korvex::Validace() {
  const bool ok = TfrmPlgEditor::Validace();
  // The base Validace always runs, so its inherited check is kept. The bindings are asked only
  // when it passes, and a form without a registry is accepted.
  return ok && (!napojovatko || napojovatko->AllDataOK());
}
