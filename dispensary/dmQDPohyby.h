// Browse actions of the dispensary's document lines: TdmQDPohyby serves the loan-line and
// return-line browses (on loan lines it also offers a new line from the document's production
// order and operation), TdmQDPohybyVydejRO the read-only browse of loan lines, from which a
// return document is generated. Their actions sit in the "Brenol" submenu.
#pragma once

#include "framework/plgAkce_Korvex.h"

class TdmQDPohyby : public TplgAkcePrehledu_Korvex {
 public:
  TdmQDPohyby(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDPohyby(const Ostrel& ostrel, const TplgExtAkceDef& definice);

 protected:
  // The new line is created from the document's production order and operation; set only while
  // "ActionNovyPrikazOperace" runs.
  bool FNovyZPrikazOperace = false;
};

class TdmQDPohybyVydejRO : public TplgAkcePrehledu_Korvex {
 public:
  TdmQDPohybyVydejRO(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDPohybyVydejRO(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};
