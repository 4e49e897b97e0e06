// Installation and upgrade of the plug-in in the host's database: the installation window and
// its run order.
//
// The run, started by OK (or by the window itself in silent mode), marks the version record as
// "installation under way" (ZmenyOK 0), then runs twelve steps: change scripts, host attributes,
// a first schema block (missing tables, columns, keys, defaults and checks, foreign keys,
// triggers, indexes), registration in the host, and a second schema block (procedures, functions).
// Each step of a block runs once per database the plug-in uses; the block's collected changes run
// when it closes, in the alteration window. Then the plug-in's own installation procedure, the
// version record (the plug-in's version, ZmenyOK 1), the journal entry "OK" and the offer of the
// automatic import.
//
// Invariants: ZmenyOK becomes 1 only after every step succeeded. A step that fails (a refused or
// failed alteration window included) writes the journal entry "ERROR" and ends the run, leaving
// the version of the last completed change script with ZmenyOK 0, from which the next run resumes.
// An exception (an SQL error reading the catalog) closes the window and leaves ShowModalEx without
// a journal entry. With several databases every schema statement is switched to its database and
// the session is switched back to the current one whatever happens.
//
// Silent mode (plgAutomatickyRezim) never waits for a user: the window starts the run by itself
// and, on success, asks the host's unattended installer for a restart through #RestartPlease when
// the configuration wants one; an interactive success tells the user that the host ends and ends it.
#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "installer/plgRegistrace.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "vcl/Forms.h"

class TButton;
class TImage;
class TLabel;
class TPanel;
class TPluginKonfigBase;
class TProgressBar;
class TplgDefinice;
class Tx;

// One step of the run: its name and the work, answering success.
struct TplgKrokKontroly {
  String nazev;
  std::function<bool()> akce;
};

class TfrmInstalace : public TForm {
 public:
  static constexpr int kMaxKroku = 12;

  TfrmInstalace(TComponent* owner, TplgDefinice& definice, const TPluginKonfigBase& konfigurace);

  // Keeps the session, builds the step table and shows the window modally. An exception of the
  // run is raised here once the window has closed.
  void ShowModalEx(const Ostrel& ostrel);

  // The step table (built by ShowModalEx). A thirteenth step raises "Chybny pocet kroku !!".
  void PostavKroky();
  void PridejKrok(TplgTxt nazev, std::function<bool()> akce);
  const std::vector<TplgKrokKontroly>& Kroky() const { return FKroky; }
  // The databases of the last run, the current one first.
  const std::vector<String>& Databaze() const { return FDatabaze; }

  TPanel* PanelBily;
  TImage* ImageLogo;
  TLabel* LabelPrihlaseni;
  TLabel* LabelCoTestuji;
  TPanel* PanelProcPruh;
  TProgressBar* ProcPruh;
  TButton* bOK;
  TButton* bStorno;

  int FKrokStartTx1 = 0;
  int FKrokKonecTx1 = 0;
  int FKrokStartTx2 = 0;
  int FKrokKonecTx2 = 0;

 private:
  void NastavOkno();
  void bOKClick();
  void Beh();
  bool SpustKrok(int krok);
  bool SpustBlok(int od, int po);
  void Vysledek(bool ok);
  void Ukaz(const String& text);
  void PrepniNa(const String& databaze);
  void SeberDatabaze();
  bool ChybejiciTabulky();

  TplgDefinice& FDefinice;
  const TPluginKonfigBase& FKonfigurace;
  Ostrel FOstrel;
  std::vector<TplgKrokKontroly> FKroky;
  bool FPracuji = false;
  bool FByloOnActivate = false;
  String FAktVerze;
  String FAktDB;
  String FTestDB;
  bool FPrepinat = false;
  std::vector<String> FDatabaze;
  std::vector<TplgDPSNExtAttr> FDPSN_ExtAttrs;
  Tx* FLokT = nullptr;
  std::exception_ptr FChyba;
};

// Opens the installation window modally for the session and returns when it closes. Whether it
// runs unattended is plgAutomatickyRezim's answer.
void plgOtevriInstalaci(const Ostrel& ostrel);
// The same over given definitions and configuration.
void plgOtevriInstalaci(const Ostrel& ostrel, TplgDefinice& definice, const TPluginKonfigBase& konfigurace);
