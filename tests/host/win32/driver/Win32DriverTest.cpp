// The Win32 window driver under a real (virtual) display: every kind of control at its bounds,
// input through the native windows reaching the form (typing, clicks, keys, ticks, choices),
// changes made by code reaching the windows, console scripts played as posted input, message
// boxes answered, and pictures taken as the windows are shown and changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "host/ConsoleDriver.h"
#include "rtl/String.h"
#include "sysrt/WindowDriver.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/ToolEdit.h"
#include "vcl/win32/Win32Driver.h"
#include "win32/driver/PictureFiles.h"
#include "win32/driver/WindowChecks.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using win32driver::Win32Driver;
using win32driver::Win32DriverOptions;

// A window with a control of every kind, each logging its events.
class TKontrolniOkno : public TForm {
 public:
  explicit TKontrolniOkno(TComponent* owner) : TForm(owner) {
    SetName(u"KontrolniOkno");
    SetCaption(u"Kontrolní okno");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientWidth(420);
    SetClientHeight(330);
    SetLeft(100);
    SetTop(80);
    TLabel& label = Place(New<TLabel>(*this), u"lbJmeno", this, 8, 10, 60, 13);
    label.SetCaption(u"&Jméno:");
    EditJmeno = &Place(New<TEdit>(*this), u"EditJmeno", this, 80, 8, 150, 21);
    EditJmeno->SetHint(u"Jméno a příjmení\rjak je v dokladu");
    EditJmeno->SetShowHint(true);
    label.SetFocusControl(EditJmeno);
    EditJmeno->OnChange = [this](TObject*) { log.push_back(u"change " + EditJmeno->Text()); };
    EditJmeno->OnExit = [this](TObject*) { log.push_back(u"exit EditJmeno"); };
    Cesta = &Place(New<TComboEdit>(*this), u"ceCesta", this, 80, 36, 150, 21);
    Cesta->SetGlyphKind(TGlyphKind::gkEllipsis);
    Cesta->OnButtonClick = [this](TObject*) { log.push_back(u"button ceCesta"); };
    Poznamka = &Place(New<TMemo>(*this), u"mePoznamka", this, 240, 8, 170, 49);
    Zapnuto = &Place(New<TCheckBox>(*this), u"chbZapnuto", this, 8, 64, 120, 17);
    Zapnuto->SetCaption(u"&Zapnuto");
    Zapnuto->OnClick = [this](TObject*) { log.push_back(Zapnuto->Checked() ? u"ticked" : u"unticked"); };
    Volba = &Place(New<TComboBox>(*this), u"cbVolba", this, 140, 62, 120, 21);
    Volba->SetStyle(TComboBoxStyle::csDropDownList);
    Volba->Items().Add(u"Nelze zadat");
    Volba->Items().Add(u"Lze zadat");
    Volba->Items().Add(u"Nutno zadat");
    Volba->SetItemIndex(0);
    Volba->OnChange = [this](TObject*) { log.push_back(u"chosen " + Volba->Text()); };
    TGroupBox& group = Place(New<TGroupBox>(*this), u"gbSkupina", this, 8, 90, 200, 60);
    group.SetCaption(u"Skupina");
    Place(New<TEdit>(*this), u"EditVeSkupine", &group, 10, 20, 100, 21);
    TPanel& panel = Place(New<TPanel>(*this), u"PanelDole", this, 216, 90, 196, 60);
    panel.SetBevelOuter(TBevelCut::bvRaised);
    Place(New<TButton>(*this), u"bVPanelu", &panel, 10, 18, 75, 25).SetCaption(u"V panelu");
    Stranky = &Place(New<TPageControl>(*this), u"pcStranky", this, 8, 156, 200, 100);
    for (const char16_t* caption : {u"První", u"Druhá"}) {
      TTabSheet& sheet = New<TTabSheet>(*this);
      sheet.SetName(caption[0] == u'P' ? u"tsPrvni" : u"tsDruha");
      sheet.SetCaption(caption);
      sheet.SetPageControl(Stranky);
    }
    Place(New<TEdit>(*this), u"EditNaStrance", Stranky->Pages(0), 8, 8, 100, 21);
    Stranky->OnChange = [this](TObject*) { log.push_back(u"page " + Stranky->ActivePage()->Caption()); };
    Seznam = &Place(New<TListView>(*this), u"lvSeznam", this, 216, 156, 196, 100);
    Seznam->SetViewStyle(TViewStyle::vsReport);
    Seznam->AddColumn().SetCaption(u"Řada");
    Seznam->AddColumn().SetCaption(u"Stav");
    for (const char16_t* row : {u"A", u"B"}) {
      TListItem& item = Seznam->AddItem();
      item.SetCaption(row);
      item.SubItems().Add(u"OK");
    }
    Seznam->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
      if (selected) log.push_back(u"row " + item->Caption());
    };
    Prubeh = &Place(New<TProgressBar>(*this), u"ProcPruh", this, 8, 262, 200, 17);
    Prubeh->SetMax(10);
    Prubeh->SetPosition(3);
    Prubeh->SetBarColor(TColor{0x2B82F5});  // RGB 245, 130, 43
    TStatusBar& status = Place(New<TStatusBar>(*this), u"sbStav", this, 0, 310, 420, 20);
    status.AddPanel().SetText(u"0");
    status.AddPanel().SetText(u"1");
    bOK = &Place(New<TButton>(*this), u"bOK", this, 256, 270, 75, 25);
    bOK->SetCaption(u"OK");
    bOK->SetDefault(true);
    bOK->SetModalResult(mrOk);
    bOK->OnClick = [this](TObject*) { log.push_back(u"click bOK"); };
    bStorno = &Place(New<TButton>(*this), u"bStorno", this, 337, 270, 75, 25);
    bStorno->SetCaption(u"Storno");
    bStorno->SetCancel(true);
    bStorno->SetModalResult(mrCancel);
    TActionList& actions = New<TActionList>(*this);
    TAction& smazat = New<TAction>(*this);
    smazat.SetName(u"aSmazat");
    smazat.SetActionList(&actions);
    smazat.SetShortCut(static_cast<TShortCut>(scCtrl | 'D'));
    smazat.OnExecute = [this](TObject*) { log.push_back(u"ctrl+d"); };
  }

  std::vector<String> log;
  TEdit* EditJmeno;
  TComboEdit* Cesta;
  TMemo* Poznamka;
  TCheckBox* Zapnuto;
  TComboBox* Volba;
  TPageControl* Stranky;
  TListView* Seznam;
  TProgressBar* Prubeh;
  TButton* bOK;
  TButton* bStorno;

 private:
  template <class T>
  T& Place(T& control, const String& name, TWinControl* parent, int32_t left, int32_t top, int32_t width, int32_t height) {
    control.SetName(name);
    control.SetParent(parent);
    control.SetBounds(left, top, width, height);
    return control;
  }
};

// The driver, installed for one test; the pictures it hands over are kept.
class OknaWin32 : public ::testing::Test {
 protected:
  void Install(Win32DriverOptions options) {
    options.out = &out;
    options.echo = [](const IFormView& form, const std::string& line) { return EchoedCommand(form, line); };
    options.picture = [this, look = std::move(options.picture)](const win32driver::WindowPicture& picture) {
      if (look) look(picture);
      pictures.emplace_back(picture.name, picture.png);
      KeepPicture(picture.name, picture.png);
    };
    driver = std::make_unique<Win32Driver>(std::move(options));
    SysSetWindowDriver(driver.get());
  }
  // Plays a console script on a modal window and answers its modal result.
  TModalResult Modal(TForm& form, const std::string& script) {
    std::istringstream in(script);
    Win32DriverOptions options;
    options.script = &in;
    Install(std::move(options));
    return form.ShowModal();
  }
  void TearDown() override {
    SysSetWindowDriver(nullptr);
    driver.reset();
  }

  std::ostringstream out;
  std::vector<std::pair<std::string, std::string>> pictures;
  std::unique_ptr<Win32Driver> driver;
};

TEST_F(OknaWin32, EveryNativeControlStandsAtTheFormsBounds) {
  Install({});
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  okno->ShowForm();
  driver->Idle(false);
  EXPECT_THAT(MisplacedControls(*driver, u"TKontrolniOkno"), IsEmpty());
  EXPECT_THAT(ClientSize(*driver, u"TKontrolniOkno"), ElementsAre(420, 330));
  okno->HideForm();
}

TEST_F(OknaWin32, AScriptTypesClicksTicksChoosesAndPressesKeysThroughTheWindows) {
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  const TModalResult result = Modal(*okno,
                                    "type EditJmeno Dvořák\n"
                                    "tick chbZapnuto\n"
                                    "choose cbVolba Nutno zadat\n"
                                    "choose lvSeznam B\n"
                                    "choose pcStranky Druhá\n"
                                    "key Ctrl+D\n"
                                    "click ceCesta\n"
                                    "click OK\n");
  EXPECT_EQ(result, mrOk) << out.str();
  EXPECT_EQ(okno->EditJmeno->Text(), u"Dvořák");
  EXPECT_TRUE(okno->Zapnuto->Checked());
  EXPECT_EQ(okno->Volba->Text(), u"Nutno zadat");
  EXPECT_EQ(okno->Stranky->ActivePageIndex(), 1);
  EXPECT_THAT(okno->log, ElementsAre(u"change D", u"change Dv", u"change Dvo", u"change Dvoř", u"change Dvořá",
                                     u"change Dvořák", u"exit EditJmeno", u"ticked", u"chosen Nutno zadat", u"row B",
                                     u"page Druhá", u"ctrl+d", u"button ceCesta", u"click bOK"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr("> type EditJmeno Dvořák\n"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr("(Kontrolní okno closed with 1)\n"));
}

TEST_F(OknaWin32, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  for (const auto& [key, expected] : {std::pair{"Enter", mrOk}, std::pair{"Esc", mrCancel}}) {
    const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
    EXPECT_EQ(Modal(*okno, std::string("key ") + key + "\n"), expected) << key;
  }
}

TEST_F(OknaWin32, ARefusedInputIsReportedAsOnTheConsole) {
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  okno->bOK->SetEnabled(false);
  EXPECT_EQ(Modal(*okno, "click bOK\nclick Nikdo\nkey Esc\n"), mrCancel);
  EXPECT_THAT(out.str(), ::testing::HasSubstr("! bOK is disabled\n"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr("! no control Nikdo to click\n"));
  EXPECT_THAT(okno->log, IsEmpty());
}

TEST_F(OknaWin32, PostedMouseAndKeysReachTheFormAndCodesChangesReachTheWindows) {
  Install({});
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  okno->ShowForm();
  const std::u16string form = u"TKontrolniOkno";
  // A person's click on the check box and typing into the focused edit.
  ClickControl(*driver, form, u"chbZapnuto");
  driver->Idle(false);
  EXPECT_TRUE(okno->Zapnuto->Checked());
  FocusControl(*driver, form, u"EditJmeno");
  PressKey('A', false);
  PressKey('B', true);
  driver->Idle(false);
  EXPECT_EQ(okno->EditJmeno->Text(), u"aB");
  // The form's code changes its controls; the windows show it after the next message pump.
  okno->EditJmeno->SetText(u"Nový text");
  okno->Zapnuto->SetChecked(false);
  okno->Prubeh->SetPosition(7);
  okno->Seznam->Item(1).SubItems().SetString(0, u"Chyba");
  okno->Seznam->Invalidate();
  okno->bOK->SetEnabled(false);
  driver->Idle(false);
  EXPECT_EQ(ControlText(*driver, form, u"EditJmeno"), u"Nový text");
  EXPECT_FALSE(ControlChecked(*driver, form, u"chbZapnuto"));
  EXPECT_EQ(ProgressPosition(*driver, form, u"ProcPruh"), 7);
  EXPECT_EQ(ListCell(*driver, form, u"lvSeznam", 1, 1), u"Chyba");
  EXPECT_FALSE(ControlEnabled(*driver, form, u"bOK"));
  okno->HideForm();
}

// A person opens a popup menu and picks with the keyboard from the native menu: the chosen item
// runs, hidden items shift nothing, a submenu's item is reached, and Escape chooses nothing.
TEST_F(OknaWin32, APersonChoosesFromANativePopupMenuAndTheChosenItemRuns) {
  Install({});
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  TPopupMenu& menu = New<TPopupMenu>(*okno);
  std::vector<String> clicked;
  const auto add = [&](TMenuItem& parent, const String& caption, bool visible) -> TMenuItem& {
    TMenuItem& item = New<TMenuItem>(*okno);
    item.SetCaption(caption);
    item.SetVisible(visible);
    item.OnClick = [&clicked, caption](TObject*) { clicked.push_back(caption); };
    parent.Add(item);
    return item;
  };
  add(menu.Items(), u"Skrytá", false);
  add(menu.Items(), u"&Nová", true).SetShortCut(static_cast<TShortCut>(scCtrl | 'N'));
  add(menu.Items(), u"-", true);
  add(add(menu.Items(), u"&Další", true), u"&Smazat", true);
  okno->ShowForm();
  driver->Idle(false);
  FocusControl(*driver, u"TKontrolniOkno", u"EditJmeno");
  // The keys wait in the queue until the menu's own loop reads them.
  PressKey(VK_DOWN, false);
  PressKey(VK_RETURN, false);
  menu.Popup(200, 200);
  PressKey(VK_UP, false);
  PressKey(VK_RIGHT, false);
  PressKey(VK_RETURN, false);
  menu.Popup(200, 200);
  PressKey(VK_ESCAPE, false);
  menu.Popup(200, 200);
  EXPECT_THAT(clicked, ElementsAre(u"&Nová", u"&Smazat"));
  EXPECT_EQ(menu.PopupCount(), 3);
  okno->HideForm();
}

TEST_F(OknaWin32, PicturesShowTheWindowAsShownAndAfterEachChange) {
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  EXPECT_EQ(Modal(*okno, "type EditJmeno X\nfocus mePoznamka\nfocus mePoznamka\nkey Esc\n"), mrCancel);
  std::vector<std::string> names;
  for (const auto& [name, png] : pictures) {
    names.push_back(name);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8)) << name;
  }
  // As shown, after typing, after the focus moved; the second focus changes nothing.
  EXPECT_THAT(names, ElementsAre("001-TKontrolniOkno.png", "002-TKontrolniOkno.png", "003-TKontrolniOkno.png"));
  ASSERT_FALSE(pictures.empty());
  const PngSize size = SizeOfPng(pictures.front().second);
  EXPECT_GT(size.width, 420);
  EXPECT_GT(size.height, 330);
}

TEST_F(OknaWin32, AMessageBoxTakesItsAnswerFromTheScriptAndIsPictured) {
  std::istringstream in("y\n");
  Win32DriverOptions options;
  options.script = &in;
  Install(std::move(options));
  EXPECT_EQ(driver->MessageBox(u"Uložit změny ?", u"Brenol", MB_YESNOCANCEL), IDYES);
  EXPECT_THAT(out.str(), ::testing::HasSubstr("(answer 6)"));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures.front().first, "001-MessageBox.png");
}

// A person opens a combo box's list with F4 or Alt+Down: it opens as high as its three items need,
// the arrows move through it while it is open, Enter takes the item and Escape leaves the one the
// form has; with the list closed Down takes the next item at once, as the system's combo box does.
TEST_F(OknaWin32, AComboBoxsListOpensToItsItemsAndTakesKeysAsTheSystemsDoes) {
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  struct Moment {
    std::string line;
    ComboLook look;
    String item;
  };
  std::vector<Moment> moments;
  std::istringstream in("focus cbVolba\nkey F4\nkey Down\nkey Enter\nkey Alt+Down\nkey Up\nkey Esc\nkey Down\nclick OK\n");
  Win32DriverOptions options;
  options.script = &in;
  options.played = [&](const std::string& line) {
    if (line != "click OK") moments.push_back({line, LookAtCombo(*driver, u"TKontrolniOkno", u"cbVolba"), okno->Volba->Text()});
  };
  Install(std::move(options));
  EXPECT_EQ(okno->ShowModal(), mrOk) << out.str();
  const struct {
    const char* line;
    bool dropped;
    const char16_t* item;
  } expected[] = {
      {"focus cbVolba", false, u"Nelze zadat"}, {"key F4", true, u"Nelze zadat"},   {"key Down", true, u"Nelze zadat"},
      {"key Enter", false, u"Lze zadat"},       {"key Alt+Down", true, u"Lze zadat"}, {"key Up", true, u"Lze zadat"},
      {"key Esc", false, u"Lze zadat"},         {"key Down", false, u"Nutno zadat"},
  };
  ASSERT_EQ(moments.size(), std::size(expected));
  for (size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE(moments[i].line);
    EXPECT_EQ(moments[i].line, expected[i].line);
    EXPECT_EQ(moments[i].look.dropped, expected[i].dropped);
    EXPECT_EQ(moments[i].item, expected[i].item);
    if (moments[i].look.dropped) {
      EXPECT_GE(moments[i].look.listHeight, 3 * moments[i].look.itemHeight);
    }
  }
  EXPECT_THAT(okno->log, ::testing::IsSupersetOf({u"chosen Lze zadat", u"chosen Nutno zadat"}));
}

// A control's hint shows as the system's tooltip when the pointer rests on it, its lines as the
// form wrote them; a control whose hint is not to be shown has no tooltip.
TEST_F(OknaWin32, HintsShowAsTooltips) {
  Install({});
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  okno->Volba->SetHint(u"Nezobrazovaná nápověda");
  okno->ShowForm();
  driver->Idle(false);
  EXPECT_EQ(TooltipOf(*driver, u"TKontrolniOkno", u"EditJmeno"), u"Jméno a příjmení\r\njak je v dokladu");
  EXPECT_EQ(TooltipOf(*driver, u"TKontrolniOkno", u"cbVolba"), u"");
  okno->EditJmeno->SetHint(u"Jiná nápověda");
  driver->Idle(false);
  EXPECT_EQ(TooltipOf(*driver, u"TKontrolniOkno", u"EditJmeno"), u"Jiná nápověda");
  okno->HideForm();
}

// An edit with a button: its edit and its button lie inside the frame's client area, the button at
// the right edge at its width beside the edit, and a click on the button opens its picker.
TEST_F(OknaWin32, AnEditsButtonStandsAtTheRightEdgeOfItsFrameAndOpensItsPicker) {
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  EditWithButton look;
  std::istringstream in("focus ceCesta\nclick ceCesta\nkey Esc\n");
  Win32DriverOptions options;
  options.script = &in;
  options.played = [&](const std::string& line) {
    if (line == "focus ceCesta") look = LookAtEditWithButton(*driver, u"TKontrolniOkno", u"ceCesta");
  };
  Install(std::move(options));
  okno->ShowModal();
  EXPECT_GT(look.client.right, 0);
  EXPECT_EQ(look.button.right, look.client.right);
  EXPECT_EQ(look.button.right - look.button.left, 17);
  EXPECT_EQ(look.button.top, look.client.top);
  EXPECT_EQ(look.button.bottom, look.client.bottom);
  EXPECT_EQ(look.edit.left, look.client.left);
  EXPECT_EQ(look.edit.right, look.button.left);
  EXPECT_EQ(look.edit.top, look.client.top);
  EXPECT_EQ(look.edit.bottom, look.client.bottom);
  EXPECT_THAT(okno->log, ::testing::Contains(u"button ceCesta"));
}

// The progress bar fills with the colour the form gives it.
TEST_F(OknaWin32, AProgressBarFillsWithTheFormsColour) {
  Install({});
  const Owned<TKontrolniOkno> okno = Make<TKontrolniOkno>(nullptr);
  okno->ShowForm();
  driver->Idle(false);
  const uint32_t colour = ScreenColourAt(*driver, u"TKontrolniOkno", u"ProcPruh", 8, 8);
  okno->HideForm();
  const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  EXPECT_GT(red, 200) << std::hex << colour;
  EXPECT_GT(green, 100) << std::hex << colour;
  EXPECT_LT(green, 160) << std::hex << colour;
  EXPECT_LT(blue, 80) << std::hex << colour;
}

// A sizeable window with a least size and a button held to its bottom right corner.
class TRostouciOkno : public TForm {
 public:
  explicit TRostouciOkno(TComponent* owner) : TForm(owner) {
    SetName(u"RostouciOkno");
    SetCaption(u"Rostoucí okno");
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetClientWidth(300);
    SetClientHeight(200);
    SetLeft(150);
    SetTop(120);
    Constraints().SetMinWidth(Width());
    Constraints().SetMinHeight(Height());
    bOK = &New<TButton>(*this);
    bOK->SetName(u"bOK");
    bOK->SetParent(this);
    bOK->SetCaption(u"OK");
    bOK->SetBounds(215, 167, 75, 25);
    bOK->SetAnchors(akRight | akBottom);
  }
  TButton* bOK;
};

// A person cannot make a window smaller than the form allows; what they make of it (moved,
// larger) is the form's new bounds, and its anchored controls follow.
TEST_F(OknaWin32, APersonsMovingAndSizingKeepsToTheLeastSizeAndLaysTheFormOut) {
  Install({});
  const Owned<TRostouciOkno> okno = Make<TRostouciOkno>(nullptr);
  okno->ShowForm();
  driver->Idle(false);
  const std::u16string form = u"TRostouciOkno";
  const PngSize least = LeastTrackSize(*driver, form);
  const PngSize designed = OuterSizeOfClient(*driver, form, 300, 200);
  EXPECT_EQ(least.width, designed.width);
  EXPECT_EQ(least.height, designed.height);
  const Box before = WindowBox(*driver, form);
  DragWindowTo(*driver, form, {before.left + 40, before.top + 30, before.right + 140, before.bottom + 130});
  driver->Idle(false);
  EXPECT_EQ(okno->Left(), before.left + 40);
  EXPECT_EQ(okno->Top(), before.top + 30);
  EXPECT_EQ(okno->ClientWidth(), 400);
  EXPECT_EQ(okno->ClientHeight(), 300);
  EXPECT_EQ(okno->bOK->Left(), 315);
  EXPECT_EQ(okno->bOK->Top(), 267);
  const Box button = ControlBox(*driver, form, u"bOK");
  EXPECT_EQ(button.left, 315);
  EXPECT_EQ(button.top, 267);
  okno->HideForm();
}

// While a modal form or a message box is up, every other window of the run and the host's main
// window take no input; each takes input again when it closes, also when no form was up.
TEST_F(OknaWin32, WhileAModalWindowIsUpEveryOtherWindowAndTheHostWaits) {
  HostMainWindow host;
  const int64_t previous = Application().Handle();
  Application().SetHandle(host.Handle());
  const Owned<TKontrolniOkno> vnejsi = Make<TKontrolniOkno>(nullptr);
  const Owned<TKontrolniOkno> vnitrni = Make<TKontrolniOkno>(nullptr);
  vnitrni->SetName(u"Vnitrni");
  vnitrni->SetCaption(u"Vnitřní okno");
  struct Look {
    bool host = true;
    bool outer = true;
    bool others = false;
  } underInner, afterInner, underBox, underLoneBox;
  int64_t outerWindow = 0;
  vnejsi->bOK->OnClick = [&](TObject*) {
    // The form's handle is its system window while it is shown.
    outerWindow = vnejsi->Handle();
    vnitrni->ShowModal();
    afterInner.host = WindowEnabled(host.Handle());
    afterInner.outer = WindowEnabled(outerWindow);
    SysMessageBox(u"Uloženo.", u"Brenol", MB_OK);
  };
  std::istringstream in("click bOK\nfocus EditJmeno\nkey Esc\no\nkey Esc\n");
  Win32DriverOptions options;
  options.script = &in;
  options.played = [&](const std::string& line) {
    if (line != "focus EditJmeno") return;
    underInner.host = WindowEnabled(host.Handle());
    underInner.outer = WindowEnabled(outerWindow);
    underInner.others = OthersDisabled({vnitrni->Handle()});
  };
  options.picture = [&](const win32driver::WindowPicture& picture) {
    if (picture.form) return;
    underBox.host = WindowEnabled(host.Handle());
    underBox.others = OthersDisabled({});
  };
  Install(std::move(options));
  vnejsi->ShowModal();
  EXPECT_FALSE(underInner.host);
  EXPECT_FALSE(underInner.outer);
  EXPECT_TRUE(underInner.others);
  // The outer form takes input again; the host not yet.
  EXPECT_FALSE(afterInner.host);
  EXPECT_TRUE(afterInner.outer);
  EXPECT_FALSE(underBox.host);
  EXPECT_TRUE(underBox.others);
  EXPECT_TRUE(WindowEnabled(host.Handle()));
  // A message box with no form of the run up.
  std::istringstream odpoved("o\n");
  Win32DriverOptions jen;
  jen.script = &odpoved;
  jen.picture = [&](const win32driver::WindowPicture&) {
    underLoneBox.host = WindowEnabled(host.Handle());
    underLoneBox.others = OthersDisabled({});
  };
  Install(std::move(jen));
  driver->MessageBox(u"Hotovo.", u"Brenol", MB_OK);
  EXPECT_FALSE(underLoneBox.host);
  EXPECT_TRUE(underLoneBox.others);
  EXPECT_TRUE(WindowEnabled(host.Handle()));
  // A message box while two windows without loops of their own are up: the one it belongs to
  // and the other one wait alike.
  Look underBoxOfTwo;
  std::istringstream dalsi("o\n");
  Win32DriverOptions dva;
  dva.script = &dalsi;
  dva.picture = [&](const win32driver::WindowPicture&) {
    underBoxOfTwo.host = WindowEnabled(host.Handle());
    underBoxOfTwo.others = OthersDisabled({});
  };
  Install(std::move(dva));
  vnejsi->ShowForm();
  vnitrni->ShowForm();
  driver->Idle(false);
  driver->MessageBox(u"Hotovo.", u"Brenol", MB_OK);
  EXPECT_FALSE(underBoxOfTwo.host);
  EXPECT_TRUE(underBoxOfTwo.others);
  EXPECT_TRUE(WindowEnabled(vnejsi->Handle()));
  EXPECT_TRUE(WindowEnabled(vnitrni->Handle()));
  vnitrni->HideForm();
  vnejsi->HideForm();
  Application().SetHandle(previous);
}

}  // namespace
