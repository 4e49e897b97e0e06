// The maker's browse-action class, from which every dispensary action class derives: the
// framework's class that also loads the host's global settings (THGlob) with its session, so
// they are present before any binding normalises text.
#pragma once

#include "framework/plgAkce.h"

class TplgAkcePrehledu_Korvex : public TplgAkcePrehledu {
 public:
  TplgAkcePrehledu_Korvex(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TplgAkcePrehledu_Korvex(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};
