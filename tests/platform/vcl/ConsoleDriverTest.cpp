// The console driver: what a person sees of a form and how typed commands and policies answer it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "host/ConsoleDriver.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Installs a console driver on string streams for one test.
class ConsoleDriverTest : public ::testing::Test {
 protected:
  // Each call builds a new driver over the same two streams, so a test may switch policy midway;
  // in.str replaces what the driver will read, while out keeps everything printed so far unless
  // the test clears it.
  void Use(ConsolePolicy policy, const std::string& input = "") {
    in.str(input);
    driver = std::make_unique<ConsoleDriver>(in, out, policy);
    SysSetWindowDriver(driver.get());
  }
  // Unsetting the global driver before the members go keeps it from pointing at a destroyed
  // driver; MessageDialogTest.WithoutADriverTheDialogIsCancelled asserts that none is left
  // installed.
  ~ConsoleDriverTest() override { SysSetWindowDriver(nullptr); }
  // Declared before driver, so both streams are destroyed after it.
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<ConsoleDriver> driver;
};

TEST_F(ConsoleDriverTest, AMessageDialogIsPrintedWithItsTextAndButtons) {
  Use(ConsolePolicy::No);
  // The expected output has the \x01 marks dropped and the \r starting a second indented line;
  // under the No policy Escape is pressed, and for Yes/No that lands on No, the cancel button.
  EXPECT_EQ(MessageDlg(u"Smazat \x01" u"doklad\x01?\rNelze vrátit.", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
  EXPECT_THAT(out.str(), HasSubstr("== Confirmation ==\n  Smazat doklad?\n  Nelze vrátit.\n  [Yes]* [No]\n"));
  EXPECT_THAT(out.str(), HasSubstr("> key Esc\n"));
  EXPECT_THAT(out.str(), HasSubstr("closed with 7"));
}

TEST_F(ConsoleDriverTest, PoliciesPressTheDefaultOrTheCancelButton) {
  struct Case {
    ConsolePolicy policy;
    TMsgDlgButtons buttons;
    TModalResult result;
  };
  // Yes presses the default button, Yes or OK; No presses Escape, which answers the cancel button:
  // Cancel when there is one, otherwise No for Yes/No, or the only button, OK.
  const Case cases[] = {
      {ConsolePolicy::Yes, mbYesNoCancel, mrYes},
      {ConsolePolicy::No, mbYesNoCancel, mrCancel},
      {ConsolePolicy::Yes, mbOKCancel, mrOk},
      {ConsolePolicy::No, {TMsgDlgBtn::mbOK}, mrOk},
  };
  for (const Case& c : cases) {
    Use(c.policy);
    EXPECT_EQ(MessageDlg(u"?", TMsgDlgType::mtWarning, c.buttons), c.result);
  }
}

TEST_F(ConsoleDriverTest, AModelessWindowIsPrintedAgainAsItLooksWhenItsCallerWaitsForTheUser) {
  // Under both policies the form must be printed twice: once by ShowForm with the first caption,
  // and again with the label's new caption when HandleMessage waits, which returns false because
  // no input comes.
  for (const ConsolePolicy policy : {ConsolePolicy::Yes, ConsolePolicy::Ask}) {
    Use(policy);
    const Owned<TForm> form = Make<TForm>(nullptr);
    form->SetCaption(u"Výsledky");
    TLabel& label = New<TLabel>(*form);
    label.SetParent(form.get());
    label.SetCaption(u"Probíhá");
    form->ShowForm();
    label.SetCaption(u"Hotovo");
    EXPECT_FALSE(Application().HandleMessage()) << "nobody types: the waiting code goes on";
    EXPECT_THAT(out.str(), HasSubstr("== Výsledky ==\n  Probíhá\n"));
    EXPECT_THAT(out.str(), HasSubstr("== Výsledky ==\n  Hotovo\n"));
    form->HideForm();
    // Clearing out lets the second policy's checks see only what it printed itself.
    out.str("");
  }
}

TEST_F(ConsoleDriverTest, TypedCommandsDriveTheFormAndTheEndOfInputCancelsIt) {
  Owned<TForm> form = Make<TForm>(nullptr);
  form->SetCaption(u"Překlady");
  TLabel& label = New<TLabel>(*form);
  label.SetParent(form.get());
  label.SetCaption(u"&Heslo:");
  TEdit& edit = New<TEdit>(*form);
  edit.SetName(u"EditHeslo");
  edit.SetParent(form.get());
  label.SetFocusControl(&edit);
  TCheckBox& check = New<TCheckBox>(*form);
  check.SetName(u"chbZobrazit");
  check.SetParent(form.get());
  check.SetCaption(u"Zobrazit heslo");

  // The input ends after show, so the modal loop then reads end of input and closes with mrCancel;
  // the unknown bNeni is reported and the script goes on with the next line.
  Use(ConsolePolicy::Ask, "# the password first\ntype EditHeslo tajné\ntick chbZobrazit\nclick bNeni\nshow\n");
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(edit.Text(), u"tajné");
  EXPECT_TRUE(check.Checked());
  // The label's & is dropped and it shares a line with the edit it focuses; the trailing < marks
  // the focused control, and later sits on the check box line once it is ticked.
  EXPECT_THAT(out.str(), HasSubstr("  Heslo: []  <\n  [ ] Zobrazit heslo\n"));
  EXPECT_THAT(out.str(), HasSubstr("> # the password first\n> type EditHeslo tajné\n"))
      << "a script's commands are shown, its comments do nothing";
  EXPECT_THAT(out.str(), HasSubstr("> click bNeni\n! no control bNeni to click\n"));
  EXPECT_THAT(out.str(), HasSubstr("  Heslo: [tajné]\n  [x] Zobrazit heslo  <\n"));
}

// A script's commands are shown as typed, but text for a control the console cannot find (a
// misspelled name, perhaps of the password field) or in a command it does not know is shown as
// stars: it may be a password.
TEST_F(ConsoleDriverTest, TextForNoKnownControlIsShownAsStars) {
  Owned<TForm> form = Make<TForm>(nullptr);
  TEdit& edit = New<TEdit>(*form);
  edit.SetName(u"EditHeslo");
  edit.SetParent(form.get());
  edit.SetPasswordChar(u'*');
  TEdit& jmeno = New<TEdit>(*form);
  jmeno.SetName(u"EditJmeno");
  jmeno.SetParent(form.get());
  // Worked counts: tajné heslo is 11 characters but 12 bytes and gets 11 stars, so stars count
  // characters; for the unknown tpye everything after the command word, control name included, is
  // starred (15); EditHeslo has a password character, so its text is starred, while EditJmeno has
  // none and is shown.
  Use(ConsolePolicy::Ask,
      "type EditHesl tajné heslo\ntpye EditHeslo tajné\ntype EditHeslo tajné\ntype EditJmeno novák\n");
  form->ShowModal();
  EXPECT_THAT(out.str(), Not(HasSubstr("tajn")));
  EXPECT_THAT(out.str(), HasSubstr("> type EditHesl ***********\n! no control EditHesl to focus\n"));
  EXPECT_THAT(out.str(), HasSubstr("> tpye ***************\n! unknown command tpye\n"));
  EXPECT_THAT(out.str(), HasSubstr("> type EditHeslo *****\n"));
  EXPECT_THAT(out.str(), HasSubstr("> type EditJmeno novák\n")) << "other text is shown as typed";
  EXPECT_EQ(edit.Text(), u"tajné");
}

// A command line is at most kConsoleLineLimit bytes: a longer one is refused whole, unshown,
// and the console goes on with the next line. The limit bounds what one command types, so no
// control whose handlers look at the whole text on every keystroke holds the console for long.
TEST_F(ConsoleDriverTest, ALineLongerThanTheLimitIsRefusedWhole) {
  Owned<TForm> form = Make<TForm>(nullptr);
  TEdit& edit = New<TEdit>(*form);
  edit.SetName(u"EditNazev");
  edit.SetParent(form.get());
  const std::string prefix = "type EditNazev ";
  // prefix is 15 bytes, so longest is exactly kConsoleLineLimit bytes without its newline, and the
  // first line is 15 bytes over the limit.
  const std::string longest = prefix + std::string(kConsoleLineLimit - prefix.size(), 'a');
  Use(ConsolePolicy::Ask, prefix + std::string(kConsoleLineLimit, 'x') + "\n" + longest + "\nshow\n");
  form->ShowModal();
  EXPECT_THAT(out.str(), HasSubstr("> ! the line is longer than " + std::to_string(kConsoleLineLimit) +
                                   " bytes; it was not run\n"));
  EXPECT_THAT(out.str(), Not(HasSubstr("xxxx")));
  // For a limit L the edit ends holding L − 15 letters a and nothing else, so the refused line
  // typed nothing into it.
  EXPECT_EQ(edit.Text(), String(kConsoleLineLimit - prefix.size(), u'a')) << "a line of the limit is run";
}

TEST_F(ConsoleDriverTest, MessageBoxesFollowThePolicy) {
  Use(ConsolePolicy::Yes);
  EXPECT_EQ(SysMessageBox(u"Pokračovat?", u"Dotaz", MB_YESNO), IDYES);
  Use(ConsolePolicy::No);
  // Unlike MessageDlg, where the No policy answered mrCancel for Yes/No/Cancel, a message box
  // under No answers IDNO.
  EXPECT_EQ(SysMessageBox(u"Pokračovat?", u"Dotaz", MB_YESNOCANCEL), IDNO);
  // Under Ask the typed c answers the Cancel button, and the box is printed with its caption and
  // text.
  Use(ConsolePolicy::Ask, "c\n");
  EXPECT_EQ(SysMessageBox(u"Pokračovat?", u"Dotaz", MB_OKCANCEL), IDCANCEL);
  EXPECT_THAT(out.str(), HasSubstr("== Dotaz ==\n  Pokračovat?\n"));
}

}  // namespace

namespace {

TEST(ConsoleDemoTest, TheDemoShowsAConfirmationAndPrintsTheAnswer) {
  // The words after --no are joined with a space into the message; the buttons shown are Yes, No
  // and Cancel.
  const char* const args[] = {"demo", "--no", "Uložit", "změny?"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunConsoleDemo(4, args), 0);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(printed, ::testing::HasSubstr("== Confirmation ==\n  Uložit změny?\n  [Yes]* [No] [Cancel]\n"));
  EXPECT_THAT(printed, ::testing::HasSubstr("result: 2\n"));
  // The demo leaves no driver installed once it returns.
  EXPECT_EQ(SysGetWindowDriver(), nullptr);
}

}  // namespace
