// Browse actions of the dispensary's documents: loans (TdmQDDokladyVydej) and returns
// (TdmQDDokladyPrijem). Besides the standard new, edit and delete actions of their browses they
// offer realization, the overview of the document lines, the attachments, the generation of the
// consumption issue note and the generated issue note, in the "Brenol" submenu. The two classes
// differ only in the GUIDs of these actions (and, once built, in the values of Varianta).
#pragma once

#include "framework/plgAkce_Korvex.h"

// What tells the loan and return documents apart.
struct TdmQDDokladyVarianta {
  StringView GUIDRealizace;
  StringView GUIDPrehledPolozek;
  StringView GUIDDokumenty;
  StringView GUIDGenerVydDoSpotery;
  StringView GUIDVydejkaOZ;
};

// The common part of the two document classes.
class TdmQDDoklady : public TplgAkcePrehledu_Korvex {
 protected:
  TdmQDDoklady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor, const TdmQDDokladyVarianta& varianta);
};

class TdmQDDokladyVydej : public TdmQDDoklady {
 public:
  TdmQDDokladyVydej(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDDokladyVydej(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

class TdmQDDokladyPrijem : public TdmQDDoklady {
 public:
  TdmQDDokladyPrijem(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDDokladyPrijem(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};
