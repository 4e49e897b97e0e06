// Helpers on controls and forms: the Czech message dialog, read-only controls, progress, item
// lists, window placement, minimising and fonts.
#include <gtest/gtest.h>

#include "core/PomFunk.h"
#include "core/plgMain.h"
#include "sysrt/WindowDriver.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// Converts to UTF-8 so the expectations can compare against narrow literals such as "Ostrel -
// Potvrzení" and print readable text when they fail.
std::string U8(StringView text) { return ToUtf8(text); }

// A user who reads the dialog and clicks one button.
class Uzivatel : public IWindowDriver {
 public:
  // Registering in the constructor sends every modal form shown while this object lives to
  // RunModal, and the destructor removes it again, so each object covers one dialog; the loop in
  // KindWordsAndAnEmptyTitle makes a fresh one per case.
  explicit Uzivatel(std::u16string tlacitko) : tlacitko_(std::move(tlacitko)) { SysSetWindowDriver(this); }
  ~Uzivatel() { SysSetWindowDriver(nullptr); }
  // Answers 1 without showing anything; the dialogs tested here go through RunModal instead.
  int32_t MessageBox(const char16_t*, const char16_t*, uint32_t) override { return 1; }
  // The caption and the button captions are read before the click, because the click ends the
  // modal run; the loop below then pumps messages until the form reports its result.
  void RunModal(IFormView& form) override {
    titulek = form.Caption();
    // The names are tried in this fixed order, so popisy lists the buttons present as Yes, No,
    // Cancel, OK whatever their order on the form; a missing button gives an empty optional and is
    // skipped.
    for (const char16_t* jmeno : {u"Yes", u"No", u"Cancel", u"OK"})
      if (auto popis = form.Property(jmeno, u"Caption")) popisy.push_back(*popis);
    form.Click(tlacitko_);
    while (!form.ModalDone()) form.ProcessMessages();
  }
  // The caption of the last modal form run; it stays empty if none was shown.
  std::u16string titulek;
  // Captions of the standard buttons found, in the order tried above.
  std::vector<std::u16string> popisy;

 private:
  // The name of the button RunModal clicks, one of the names tried above.
  std::u16string tlacitko_;
};

// The application title is global, so it is saved before each test and put back after it.
class ZpravaDlg : public ::testing::Test {
 protected:
  void SetUp() override { puvodni_ = Application().Title(); }
  void TearDown() override { Application().SetTitle(puvodni_); }
  String puvodni_;
};

TEST_F(ZpravaDlg, CzechCaptionAndButtons) {
  // The blanks around the title are dropped: the expected caption is the trimmed title, " - " and
  // the Czech word for the dialog's kind.
  Application().SetTitle(u"  Ostrel  ");
  Uzivatel uzivatel(u"No");
  // The result must follow the clicked button: mbYesNoCancel with "No" clicked gives mrNo.
  EXPECT_EQ(plgZpravaDlg(u"Přerušit akci ?", TMsgDlgType::mtConfirmation, mbYesNoCancel), mrNo);
  EXPECT_EQ(U8(uzivatel.titulek), "Ostrel - Potvrzení");
  EXPECT_EQ(uzivatel.popisy, (std::vector<std::u16string>{u"&Ano", u"&Ne", u"&Storno"}));
}

TEST_F(ZpravaDlg, KindWordsAndAnEmptyTitle) {
  const struct {
    TMsgDlgType druh;
    const char* titulek;
  } pripady[] = {{TMsgDlgType::mtWarning, "Upozornění"},
                 {TMsgDlgType::mtError, "Chyba"},
                 {TMsgDlgType::mtInformation, "Informace"},
                 {TMsgDlgType::mtCustom, ""}};
  // With a title of one blank no " - " is left, only the kind's word; for mtCustom the caption is
  // empty.
  Application().SetTitle(u" ");
  for (const auto& p : pripady) {
    Uzivatel uzivatel(u"OK");
    EXPECT_EQ(plgZpravaDlg(u"Text", p.druh, {TMsgDlgBtn::mbOK}), mrOk);
    EXPECT_EQ(U8(uzivatel.titulek), p.titulek);
    EXPECT_EQ(U8(uzivatel.popisy.at(0)), "OK") << "other buttons keep the platform's captions";
  }
}

TEST(NastavPouzeProCteni, EachControlShowsItInItsOwnWay) {
  TForm form(nullptr);
  TEdit edit(&form);
  TMemo memo(&form);
  // Read before the call, so the check below proves the memo keeps the colour it had.
  const TColor barvaMema = memo.Color();
  TCheckBox check(&form);
  TBitBtn bit(&form);
  TButton button(&form);

  // The null entry checks that a null control is passed over without failing.
  for (TControl* c : std::initializer_list<TControl*>{&edit, &memo, &check, &bit, &button, nullptr})
    NastavPouzeProCteni(c, true);
  EXPECT_TRUE(edit.ReadOnly());
  // A read-only edit is painted clBtnFace; switching it back below gives clWindow, not the colour
  // it had before.
  EXPECT_EQ(edit.Color(), clBtnFace);
  EXPECT_TRUE(memo.ReadOnly());
  EXPECT_EQ(memo.Color(), barvaMema) << "a plain memo keeps its colour";
  EXPECT_FALSE(check.Enabled());
  EXPECT_FALSE(bit.Enabled());
  EXPECT_TRUE(button.Enabled()) << "a plain button is none of the handled kinds";

  // The plain button is left out, since it was never changed.
  for (TControl* c : std::initializer_list<TControl*>{&edit, &memo, &check, &bit}) NastavPouzeProCteni(c, false);
  EXPECT_FALSE(edit.ReadOnly());
  EXPECT_EQ(edit.Color(), clWindow);
  EXPECT_FALSE(memo.ReadOnly());
  EXPECT_TRUE(check.Enabled());
  EXPECT_TRUE(bit.Enabled());
}

TEST(NastavPoziciPrubehu, JumpsForwardWithoutAnimationAndBackDirectly) {
  TForm form(nullptr);
  TProgressBar bar(&form);
  bar.SetMax(10);
  NastavPoziciPrubehu(bar, 4);
  NastavPoziciPrubehu(bar, 4);   // unchanged: nothing drawn
  NastavPoziciPrubehu(bar, 2);   // backwards: directly
  NastavPoziciPrubehu(bar, 10);  // the maximum: raised for a moment
  NastavPoziciPrubehu(bar, 99);  // clamped
  NastavPoziciPrubehu(bar, -5);
  // PositionHistory records each position set: 4 is reached through 5 and back to 4; the repeated
  // 4 adds nothing; 2 is set directly; for the maximum 10 the bar's Max is raised so 11 can be
  // set, then 10; 99 is clamped to 10, the current position, so nothing is added; -5 is clamped to
  // 0.
  EXPECT_EQ(bar.PositionHistory(), (std::vector<int32_t>{5, 4, 2, 11, 10, 0}));
  // The temporary raise of Max for position 11 is undone.
  EXPECT_EQ(bar.Max(), 10);
  EXPECT_EQ(bar.Position(), 0);
}

TEST(plgNaplnPolozky, ItemsFromKeyValueLines) {
  TForm form(nullptr);
  TComboBox combo(&form);
  combo.Items().Add(u"staré");
  // A blank text returns true and leaves the old item "staré" in place.
  EXPECT_TRUE(plgNaplnPolozky(combo, u"  \r\n", true));
  EXPECT_EQ(combo.Items().Count(), 1) << "a blank text changes nothing";

  // Each line is split at its first '=': the key becomes the item's object and the rest its text,
  // so "x=Jiné=ano" gives the text "Jiné=ano" with -1 for the key that is no number. With true the
  // items come out sorted by text, and "staré" is gone, so a non-blank text replaces the list.
  plgNaplnPolozky(combo, u"2=Pouze vratka\r\n0=Zápůjčka i vratka\r\nx=Jiné=ano", true);
  ASSERT_EQ(combo.Items().Count(), 3);
  EXPECT_EQ(U8(combo.Items()[0]), "Jiné=ano");
  EXPECT_EQ(std::any_cast<int32_t>(combo.Items().Objects(0)), -1);
  EXPECT_EQ(U8(combo.Items()[1]), "Pouze vratka");
  EXPECT_EQ(std::any_cast<int32_t>(combo.Items().Objects(1)), 2);
  EXPECT_EQ(U8(combo.Items()[2]), "Zápůjčka i vratka");
  EXPECT_EQ(std::any_cast<int32_t>(combo.Items().Objects(2)), 0);

  // With false the items keep the order of the lines.
  plgNaplnPolozky(combo, u"b=B\r\na=A", false);
  EXPECT_EQ(combo.Items().Text(), u"B\r\nA\r\n");
}

TEST(plgNaplnDBComboBox, SelectsTheFieldsDisplayText) {
  TForm form(nullptr);
  TComboBox combo(&form);
  // Lines split by a lone \r are read too, and the item whose text equals the third argument is
  // selected.
  plgNaplnDBComboBox(combo, u"0=Nezobrazovat\r1=Zobrazovat", u"Zobrazovat");
  EXPECT_EQ(combo.ItemIndex(), 1);
  TComboBox volny(&form);
  plgNaplnDBComboBox(volny, u"0=Nezobrazovat\r1=Zobrazovat");
  // Without a display text nothing is selected.
  EXPECT_EQ(volny.ItemIndex(), -1);
}

TEST(plgVycentrujFormular, CentresInTheWorkAreaRoundingTowardsZero) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 301, 201);
  plgVycentrujFormular(form);
  const TMonitor* monitor = form.Monitor();
  // A form without a monitor is checked against the whole screen.
  const TRect oblast =
      monitor != nullptr ? monitor->WorkareaRect() : TRect{0, 0, Screen().Width(), Screen().Height()};
  // For a work area of 1920 x 1040 at the origin this is Left 809 and Top 419, the halves 809.5
  // and 419.5 cut towards zero.
  EXPECT_EQ(form.Left(), oblast.Left + (oblast.Width() - 301) / 2);
  EXPECT_EQ(form.Top(), oblast.Top + (oblast.Height() - 201) / 2);
  EXPECT_EQ(form.Width(), 301);
}

// On a low screen (1366 x 768 with a task bar) a form fits the work area as far as its size limits
// let it, and is centred there.
TEST(plgVycentrujFormular, ShrinksAFormToTheWorkAreaDownToItsLimits) {
  // One monitor whose work area is 40 pixels lower than the screen.
  Screen().SetMonitors({TMonitor(0, TRect{0, 0, 1366, 768}, TRect{0, 0, 1366, 728}, true)});
  struct Pripad {
    TRect navrh;
    int32_t minSirka, minVyska;
    TRect ocekavane;
  };
  // Traced: 628 x 700 fits, so it sits at (1366 - 628) / 2 = 369 and (728 - 700) / 2 = 14; 822
  // high shrinks to 728 at the top when its limit is 720, but stops at its 800 limit; 1500 wide
  // shrinks to its 1400 limit at the left, with top (728 - 600) / 2 = 64; without limits 1400 wide
  // becomes 1366, wherever the form started.
  const Pripad pripady[] = {
      {{0, 0, 628, 700}, 0, 0, {369, 14, 997, 714}},         // fits: only centred
      {{0, 0, 628, 822}, 452, 720, {369, 0, 997, 728}},      // as high as the area
      {{0, 0, 628, 822}, 452, 800, {369, 0, 997, 800}},      // its limit is higher: at the top
      {{0, 0, 1500, 600}, 1400, 0, {0, 64, 1400, 664}},      // wider than the area
      {{900, 500, 2300, 1100}, 0, 0, {0, 64, 1366, 664}},    // from anywhere
  };
  for (const Pripad& p : pripady) {
    TForm form(nullptr);
    form.Constraints().SetMinWidth(p.minSirka);
    form.Constraints().SetMinHeight(p.minVyska);
    form.SetBounds(p.navrh.Left, p.navrh.Top, p.navrh.Width(), p.navrh.Height());
    plgVycentrujFormular(form);
    EXPECT_EQ(form.BoundsRect(), p.ocekavane) << p.navrh.Width() << " x " << p.navrh.Height();
  }
  // Puts a 1920 x 1080 monitor back for the tests that follow.
  Screen().SetMonitors({TMonitor(0, TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1040}, true)});
}

TEST(plgMinimalizujAplikaci, OnlyTheMinimiseCommandMinimisesTheHost) {
  TForm form(nullptr);
  Application().Restore();
  // The main window is disabled first, so the check below shows that minimising enables it again.
  Application().EnableMainWindow(false);
  // SC_CLOSE is not handled: the call returns false and the application is not minimised.
  TMessage zavrit{WM_SYSCOMMAND, SC_CLOSE, 0, 7};
  EXPECT_FALSE(plgMinimalizujAplikaci(form, zavrit));
  EXPECT_FALSE(Application().Minimized());
  TMessage minimalizovat{WM_SYSCOMMAND, SC_MINIMIZE | 0x2, 0, 7};  // the low four bits do not count
  EXPECT_TRUE(plgMinimalizujAplikaci(form, minimalizovat));
  // A handled message gets Result 0 in place of the 7 it came with.
  EXPECT_EQ(minimalizovat.Result, 0);
  EXPECT_TRUE(Application().Minimized());
  EXPECT_TRUE(Application().MainWindowEnabled());
  // Restored so no later test starts with a minimised application.
  Application().Restore();
}

TEST(plgNahradniFont, ReplacesTheOldDialogFont) {
  const std::vector<String> puvodni = Screen().Fonts();
  Screen().SetFonts({u"Tahoma", u"Arial"});
  // The font names are compared without regard to case.
  EXPECT_TRUE(plgFontExistuje(u"tahoma"));
  EXPECT_FALSE(plgFontExistuje(u"Verdana"));
  // The old dialog font becomes "Microsoft Sans Serif" when that is installed, else "Tahoma"; with
  // neither, and for any other font, the name is returned as given.
  EXPECT_EQ(plgNahradniFont(u"ms sans serif"), u"Tahoma");
  Screen().SetFonts({u"Microsoft Sans Serif", u"Tahoma"});
  EXPECT_EQ(plgNahradniFont(u"MS Sans Serif"), u"Microsoft Sans Serif");
  Screen().SetFonts({u"Arial"});
  EXPECT_EQ(plgNahradniFont(u"MS Sans Serif"), u"MS Sans Serif");
  EXPECT_EQ(plgNahradniFont(u"Arial"), u"Arial");
  // The screen's font list is shared by all tests, so the original is put back.
  Screen().SetFonts(puvodni);
}

TEST(PrekresliFormulare, RepaintsEveryForm) {
  TForm a(nullptr);
  TForm b(nullptr);
  const int predA = a.PaintCount();
  const int predB = b.PaintCount();
  PrekresliFormulare();
  // Each form's paint count must grow; how much is not checked.
  EXPECT_GT(a.PaintCount(), predA);
  EXPECT_GT(b.PaintCount(), predB);
}

}  // namespace
