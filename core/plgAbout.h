// The About window: the plug-in's identity, the versions it needs and finds, the installed version
// recorded in TabPluginInfo, the maker's notices and the framework's own version, as a list of
// caption | value rows. Rows that show a problem are red, so the window doubles as a quick
// diagnosis of why commands fail; it reads the versions and never refuses to open.
//
// Each row carries a marker (its item's data, an int): kRadekNadpis a section heading (bold),
// kRadekProblem a problem (red), kRadekCesta a path (a double-click opens its folder through the
// shell), kRadekBezny a plain row. A version row is red when the host or SQL Server found is
// older than the version named; the installed-version row is red when the last installation did
// not complete its changes (ZmenyOK false), and plain "<neinstalováno>" when the plug-in was never
// installed.
//
// Pages: 1 the list (Alt+1), 2 the logo (Alt+2), 3 the technical description and 4 the version
// history (Alt+3, Alt+4), the last two shown only when the configuration has such texts. On the
// list's page Ctrl+C and Ctrl+Insert copy the rows as "caption<TAB>value" lines joined by CR LF,
// as the Kopírovat button does. The logo is the installation window's (the configured logo, else
// the maker's), centred on its page; the list's page shows the iiInfo icon of the 32-pixel list.
#pragma once

#include <cstdint>

#include "core/plgForm.h"
#include "ostrel/Ostrel.h"

class TAction;
class TActionList;
class TButton;
class TImage;
class TListItem;
class TListView;
class TMemo;
class TPageControl;
class TPaintBox;
class TTabSheet;

class TfrmAbout : public TfrmPlgPredek {
 public:
  static constexpr int32_t kRadekNadpis = -1;
  static constexpr int32_t kRadekProblem = -2;
  static constexpr int32_t kRadekCesta = -3;
  static constexpr int32_t kRadekBezny = 0;

  explicit TfrmAbout(TComponent* owner);

  // Fills the window for the session and shows it modally; returns the modal result.
  TModalResult ShowModalEx(const Ostrel& ostrel);

  TPageControl* PageControlMain;
  TTabSheet* tsInfo;
  TPaintBox* PaintBoxInfo;
  TListView* LV_Info;
  TButton* bCopy;
  TTabSheet* tsLogo;
  TImage* ImageLogoAbout;
  TTabSheet* tsTechPopis;
  TMemo* MemoTechPopis;
  TTabSheet* tsHistorieVerzi;
  TMemo* MemoHistorieVerzi;
  TButton* bOK;
  TActionList* ActionList;
  TAction* A_Zalozka1;
  TAction* A_Zalozka2;
  TAction* A_Zalozka3;
  TAction* A_Zalozka4;

 private:
  void FormCreate();
  void PaintBoxInfoPaint();
  void A_Zalozka_X_Execute(TObject* sender);
  void LV_InfoCustomDrawItem(TListItem* item, bool& defaultDraw);
  void LV_InfoDblClick();
  void FormKeyDown(uint16_t& key, TShiftState shift);
  void bCopyClick();
  void PridejRadek(const String& popis, const String& hodnota, int32_t znacka);
  void NaplnSeznam(const Ostrel& ostrel);
};

// The installed version as the About window shows it: "<neinstalováno>" for the stored text
// "000000000000", else major.minor.yyyy.mmdd of the twelve characters followed by " (OK)" or
// " (ERROR)" by ZmenyOK.
String plgInstalovanaVerzeText(StringView ulozena, bool zmenyOK);

// Shows the About window modally for the session.
void plgOtevriOProgramu(const Ostrel& ostrel);
