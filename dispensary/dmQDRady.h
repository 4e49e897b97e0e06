// Browse actions of the dispensary's document series: the standard new, edit and delete actions
// of the series browse; the class adds no actions of its own.
//
// A new series starts with every header input hidden, for loans and returns alike, without
// consumption and without automatic realization of documents or of issue notes: the series
// switches a storekeeper does not touch must not change how documents behave.
#pragma once

#include "framework/plgAkce_Korvex.h"

class TdmQDRady : public TplgAkcePrehledu_Korvex {
 public:
  TdmQDRady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDRady(const Ostrel& ostrel, const TplgExtAkceDef& definice);

 protected:
  void OnNovaVeta(TDataSet& pole, bool& prerusit, bool prvniPruchod) override;
};
