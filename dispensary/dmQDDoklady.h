// Browse actions of the dispensary's documents: loans (TdmQDDokladyVydej) and returns
// (TdmQDDokladyPrijem). Besides the standard new, edit and delete actions of their browses they
// offer realization, the overview of the document lines, the attachments, the generation of the
// consumption issue note and the generated issue note, in the "Brenol" submenu. The two classes
// differ only in the values of their TdmQDDokladyVarianta.
//
// A new document gets its series (taken without a question when exactly one series serves the
// direction, else picked by the user; a cancelled pick abandons the command), its direction, the
// session's current warehouse and the next number within series, direction and warehouse. When
// the editor saved a document whose series realizes new documents at once (DokladKRealizaci),
// the document is realized right after the editor closed. A refused delete shows the guard's
// message and goes no further. Marked and current IDs reach SQL only as integers.
#pragma once

#include "framework/plgAkce_Korvex.h"

// What tells the loan and return documents apart.
struct TdmQDDokladyVarianta {
  int32_t DruhPohybu;                     // of new documents
  int32_t PohybRady;                      // the series offered serve 0 (both) or this direction
  TplgBrowse PrehledPolozek;              // the lines overview
  StringView PodminkaPolozek;             // its condition for the current document
  StringView PodminkaPolozekOznacenych;   // and for the marked ones (%s)
  StringView GUIDRealizace;
  StringView GUIDPrehledPolozek;
  StringView GUIDDokumenty;
  StringView GUIDGenerVydDoSpotery;
  StringView GUIDVydejkaOZ;
};

// The series of a new document of the direction `pohyb` (1 loans, 2 returns): the only series that
// serves it (Pohyb 0 or `pohyb`), taken without a question, else the user's pick from the series
// browse; false when the pick was cancelled.
bool VyberRaduDokladu(const Ostrel& ostrel, const TplgDefinice& definice, int32_t pohyb, String& rada);

// The common part of the two document classes.
class TdmQDDoklady : public TplgAkcePrehledu_Korvex {
 protected:
  TdmQDDoklady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor, const TdmQDDokladyVarianta& varianta);

  void OnNovaVeta(TDataSet& pole, bool& prerusit, bool prvniPruchod) override;
  void ActionNew() override;
  void ActionDelete() override;

 private:
  void Realizace();
  void PrehledPolozek();
  void Dokumenty();
  void GenerVydDoSpotery();
  void VydejkaOZ();

  const TdmQDDokladyVarianta& FVarianta;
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
