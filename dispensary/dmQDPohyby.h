// Browse actions of the dispensary's document lines, and the header context through which a line
// knows its document.
//
// TdmQDPohyby serves the loan-line and return-line browses. Lines are opened from the document
// editor ("Položky"), which first writes the document's header values into KontextHlavicky; a new
// line always belongs to that document. The new-line hook decides the line's stock item and, on a
// return line, the loan line it settles:
// - outside a document, or on a realized one, the command is refused with a message;
// - a loan line: the tool is read in the bar-code window when the configuration says so, else
//   picked from the host's stock items (the session's warehouse is put back afterwards, whatever
//   the pick did); "Nový (z příkazu/operace)" offers only the tools the document's production
//   order (and operation) names;
// - a return line: only outstanding loans of realized documents of the current warehouse that
//   match the header are offered. One picked loan opens the line editor; several picked loans are,
//   after a question, returned whole in one statement without an editor.
// A delete the table's guard refuses shows the guard's message and goes no further.
//
// TdmQDPohybyVydejRO serves the read-only browse of loan lines and generates a return document
// from the marked outstanding loans (or the current one): one batch creates the header, with the
// values all the loans' documents share where the series shows the input, and one return line per
// loan for its whole outstanding quantity, all or nothing. The new document then opens in the
// document editor; unless the editor saved it, it is removed again, also when a host call fails
// on the way. IDs from the host reach SQL only as integers, texts only as literals.
#pragma once

#include <cstdint>

#include "dispensary/pfrZadejBarCode.h"
#include "framework/plgAkce_Korvex.h"
#include "rtl/String.h"

// The header values of the document whose lines were opened last: its ID and contact person, and
// the values that restrict the loans its return lines may settle (organisation, order, cost
// centre, work centre, production order, operation and alternative, employee); 0 and empty texts
// when unset. Written by the document editor each time it opens its lines, read by the new-line
// hook. One per process, as the host keeps the plug-in loaded.
struct TKontextHlavicky : TFiltrHlavicky {
  int32_t IDDoklad = 0;
  int32_t IDKontOs = 0;
};
extern TKontextHlavicky KontextHlavicky;

// Set by the document editor when its validation passes (the document is being saved); the return
// generation clears it before it opens its document and removes the document when it stays clear.
extern bool HlavickaUlozena;

class TdmQDPohyby : public TplgAkcePrehledu_Korvex {
 public:
  TdmQDPohyby(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDPohyby(const Ostrel& ostrel, const TplgExtAkceDef& definice);

 protected:
  void OnNovaVeta(TDataSet& pole, bool& prerusit, bool prvniPruchod) override;
  void ActionDelete() override;

  // The new line is created from the document's production order and operation; set only while
  // "ActionNovyPrikazOperace" runs.
  bool FNovyZPrikazOperace = false;

 private:
  // "Nový (z příkazu/operace)": the new action with FNovyZPrikazOperace set.
  void ActionNovyPrikazOperace();
  // The stock item of a new loan line; false when none was chosen.
  bool NovyVydej(TDataSet& pole);
  // The stock item and loan line of a new return line; false when no editor is to open.
  bool NovaVratka(TDataSet& pole);
};

class TdmQDPohybyVydejRO : public TplgAkcePrehledu_Korvex {
 public:
  TdmQDPohybyVydejRO(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmQDPohybyVydejRO(const Ostrel& ostrel, const TplgExtAkceDef& definice);

 private:
  // "Generování vratky".
  void GenerovaniVratky();
};
