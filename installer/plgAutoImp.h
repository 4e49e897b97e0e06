// Automatic import of the print forms, filters and descriptions that a plug-in ships in the folder
// SYSTEM beside its library file.
//
// At the end of a successful installation NabidniImport offers, in one window, the files that are
// newer (by whole days) than the date TabPluginInfo records for their group: forms, filters (two
// files) and descriptions (two files). A checked group is imported by the host; an unchecked one
// is declined, which the journal notes. Either way the group's date becomes the file's date, so a
// file is offered once. Cancel records nothing, and a file the host failed to import keeps the old
// date, so both are offered again next time. No stored date yet (NULL or no row) means every
// existing file is newer.
//
// Under legislation 1 or 2 a group's file is the language file (pattern with 4 or 7) when it
// exists, else the Czech one.
#pragma once

#include <array>
#include <cstdint>

#include "ostrel/Ostrel.h"
#include "rtl/DateTime.h"
#include "rtl/String.h"
#include "core/plgForm.h"

class TButton;
class TCheckBox;
class TLabel;
class TPluginKonfigBase;

// The import kinds, in the order of the configuration's file names.
enum TplgDruhImportu : int { diFormulare, diFiltry, diFiltryN, diOpisy, diOpisyN };

// The file of a kind in the folder (ending with a separator), or empty when the kind is not
// configured or the file does not exist.
String plgSouborImportu(const TPluginKonfigBase& konfigurace, TplgDruhImportu druh, StringView slozka, int legislativa);
// A file's modification date, local time, cut to whole days.
TDateTime plgDatumSouboru(StringView soubor);

class TfrmPlgAutoImport : public TfrmPlgPredek {
 public:
  TfrmPlgAutoImport(TComponent* owner, const Ostrel& ostrel);

  Ostrel FOstrel;
  TLabel* lbInfo;
  TCheckBox* chbTiskForm;
  TCheckBox* chbFiltry;
  TCheckBox* chbOpisy;
  TButton* bOK;
  TButton* bStorno;
};

// The whole offer, with the process's configuration and the SYSTEM folder beside the plug-in.
void NabidniImport(TComponent* owner, const Ostrel& session);
// The same with a given configuration and folder (ending with a separator).
void NabidniImport(TComponent* owner, const Ostrel& session, const TPluginKonfigBase& konfigurace, StringView slozka);
