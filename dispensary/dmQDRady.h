// Browse actions of the dispensary's document series: the standard new, edit and delete actions
// of the series browse; the class adds no actions of its own.
#pragma once

#include "framework/plgAkce_Korvex.h"

class TdmQDRady : public TplgAkcePrehledu_Korvex {
 public:
  TdmQDRady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDRady(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};
