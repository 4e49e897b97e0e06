// Translation exchange: the window that sends the plug-in's own texts to the translation portal
// (mode sphNaWeb) or downloads, for every language the portal offers, a zip archive with the
// plug-in's language library into a folder the user chooses (mode sphDoDLL).
//
// OK first checks the input and sends nothing while it is wrong: a password of blanks shows
// message 168, and in the download mode an empty folder message 169 and a folder that does not
// exist message 170, each through the host with the focus put back into the field at fault. Then
// it logs in to the portal (the plug-in's system name, the password as typed, API version 2) at
// the configured address (TPluginKonfigBase::PluginAdresaPortalu + kPortalPath), does the
// exchange and logs off, also after an error. A successful exchange hides OK and turns Storno
// into "Zavřít"; a failed one leaves OK for another try.
//
// Upload: the rows 173..344 of the message table (the dispensary's own) go to PutTexts, the ids
// CheckTexts answers go to Commit as texts to delete, and the memo gets the seven counters of the
// commit. Download: per language, in the portal's order, a memo line "<name> (<id>)", the archive
// "<folder>/<system name>Lng<id>.zip" and a memo line "<file> (<n> bytes)" with an empty line.
//
// Safety of the download: an archive is written under a temporary name in the chosen folder and
// renamed over the final one only when complete, so a failure leaves no partial file and an
// existing archive is replaced only by a whole new one. The file name is built from the system
// name and the language's number only; an archive that plgVadaArchivu refuses (no zip archive,
// one that extractors would read differently, a file whose name would leave the folder it is
// unpacked into, a symbolic link) is not written. The portal's answers are bounded by the SOAP
// client's answer limit (64 MiB) and each call by the configured timeout.
//
// Every error of the exchange (no connection, timeout, fault, malformed or oversized answer, an
// archive that cannot be written) adds the line "Chyba: <message>" to the memo and then goes, as
// an exception from the OK handler, to the application's exception handler, which shows it
// through the host. The password is never written anywhere: not into the memo, a message, a file
// or a log; the edit shows a "*" for each character unless "Zobrazit heslo" is ticked, and
// wherever the portal's texts repeat it (a language's name, a fault's reason), in any letter
// case, the memo and the messages show "***" instead.
#pragma once

#include <cstdint>
#include <span>

#include "core/plgForm.h"
#include "core/plgHlasky.h"
#include "ostrel/Ostrel.h"
#include "soap/wsTranslationPortal.h"

class TButton;
class TCheckBox;
class TComboEdit;
class TEdit;
class TLabel;
class TMemo;
class TPanel;

enum TplgSmerPrenosuHlasek : uint8_t {
  sphNaWeb,  // upload of the plug-in's texts to the portal
  sphDoDLL,  // download of the language files into a folder
};

// The API version the plug-in logs in with.
inline constexpr int32_t plgVerzeApiPortalu = 2;
// The most languages one download fetches: the host has a few dozen, and a portal that lists more
// is refused before anything is fetched rather than followed without end.
inline constexpr size_t plgNejviceJazykuStazeni = 100;

class TfrmPreklady : public TfrmPlgPredek {
 public:
  explicit TfrmPreklady(TComponent* owner);

  // Keeps the session and the mode, shows the folder panel only for sphDoDLL, shows the window
  // modally and returns its modal result.
  TModalResult ShowModalEx(const Ostrel& ostrel, TplgSmerPrenosuHlasek smer);

  TPanel* PanelHeslo;
  TLabel* lbHeslo;
  TEdit* EditHeslo;
  TCheckBox* chbZobrazitHeslo;
  TPanel* PanelCesta;
  TLabel* lbCesta;
  TComboEdit* ceCesta;
  TPanel* PanelVysledek;
  TLabel* lbVysledek;
  TMemo* MemoVysledek;
  TPanel* PanelButtons;
  TButton* bOK;
  TButton* bStorno;

 private:
  void FormCreate();
  void chbZobrazitHesloClick();
  void ceCestaButtonClick();
  void bOKClick();
  // The exchange itself, between Login and Logoff.
  void Nahraj(wsSoap& portal);
  void Stahni(wsSoap& portal, const String& adresar);
  void Radek(const String& text);

  Ostrel FOstrel;
  TplgSmerPrenosuHlasek FSmerPrenosu = sphNaWeb;
};

// The texts of message rows as the portal takes them: ID the row's number in decimal, CZ the
// UTF-8 bytes of the Czech text, SK, EN, DE and I those of the other columns when they are not
// empty (left unset otherwise), the rest unset.
ArrayOfText plgTextyProPortal(std::span<const TplgHlaska> radky);

// Shows the translation window modally in the given mode.
void plgOtevriPreklady(const Ostrel& ostrel, TplgSmerPrenosuHlasek smer);
