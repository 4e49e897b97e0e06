// The combo edit's button and click key, the calculator edit's number and the date edit's text,
// driven by the scripted driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/ScriptedDriver.h"
#include "vcl/CurrEdit.h"
#include "vcl/Forms.h"
#include "vcl/ToolEdit.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A combo edit logs each button click, a calculator edit formats its value with thousands
// separators and two decimals, a date edit, and an OK button whose modal result ends ShowModal.
class TfrmEdity : public TForm {
 public:
  explicit TfrmEdity(TComponent* owner) : TForm(owner) {
    Combo = &Add<TComboEdit>(u"Combo");
    Combo->OnButtonClick = [this](TObject*) { log.push_back(u"button"); };
    Calc = &Add<TRxCalcEdit>(u"Calc");
    Calc->SetDisplayFormat(u"#,##0.00");
    Datum = &Add<TDateEdit>(u"Datum");
    TButton& ok = Add<TButton>(u"bOK");
    ok.SetModalResult(mrOk);
  }
  std::vector<String> log;
  TComboEdit* Combo;
  TRxCalcEdit* Calc;
  TDateEdit* Datum;

 private:
  // The control gets the form as owner, its name (the driver's scripts find controls by it) and
  // the form as parent.
  template <class C>
  C& Add(const String& name) {
    C& c = New<C>(*this);
    c.SetName(name);
    c.SetParent(this);
    return c;
  }
};

class ToolEditTest : public ::testing::Test {
 protected:
  // The steps are registered for the class name TfrmEdity before ShowModal starts; the driver
  // lives only inside this call, and its failures are checked once the modal loop returns.
  void Run(const std::function<void(ScriptedDriver::FormScript&)>& steps) {
    ScriptedDriver driver;
    steps(driver.When(u"TfrmEdity"));
    form->ShowModal();
    EXPECT_THAT(driver.Failures(), IsEmpty());
  }
  Owned<TfrmEdity> form = Make<TfrmEdity>(nullptr);
};

TEST_F(ToolEditTest, TheButtonIsClickedByTheUserAndByTheClickKey) {
  form->Combo->SetClickKey(scCtrl | VK_RETURN);
  Run([](auto& s) {
    // The mouse click and Ctrl+Enter, the click key set above, each log "button". Alt+Down logs
    // nothing, since the test expects exactly two entries, and TypeKeys leaves "ab" as the text.
    s.Click(u"Combo").Press(scCtrl | VK_RETURN).Press(scAlt | VK_DOWN).TypeKeys(u"ab").Click(u"bOK");
  });
  EXPECT_THAT(form->log, ElementsAre(u"button", u"button"));
  EXPECT_EQ(form->Combo->Text(), u"ab");
}

// With direct input off, typed keys leave the text empty; with the button hidden, its width is 0
// and UserClick returns an error text instead of clicking.
TEST_F(ToolEditTest, WithoutDirectInputOrAButtonTheUserCannotChangeTheText) {
  form->Combo->SetDirectInput(false);
  Run([](auto& s) { s.Type(u"Combo", u"xyz").Click(u"bOK"); });
  EXPECT_EQ(form->Combo->Text(), u"");
  form->Combo->SetShowButton(false);
  EXPECT_EQ(form->Combo->ButtonWidth(), 0);
  EXPECT_EQ(form->Combo->UserClick(), u"Combo has no button");
}

TEST_F(ToolEditTest, ADriverSeesTheButtonAndItsEllipsisGlyph) {
  // A new ControlView is built on each call, so the traits follow the combo's current glyph and
  // button settings.
  const auto traits = [&] {
    ControlView view;
    form->Combo->Describe(view);
    return view.traits;
  };
  EXPECT_THAT(traits(), ElementsAre(u"editbutton"));
  form->Combo->SetGlyphKind(TGlyphKind::gkEllipsis);
  EXPECT_THAT(traits(), ElementsAre(u"editbutton", u"ellipsis"));
  form->Combo->SetShowButton(false);
  EXPECT_THAT(traits(), IsEmpty());
}

// Unfocused, the display format shows 1234.5 as "1,234.50". Focused, the edit shows the bare
// number. Typing "-12x,5" drops the x and reads the comma as a decimal point, giving -12.5, which
// is formatted again once the edit is left.
TEST_F(ToolEditTest, TheCalculatorEditTakesNumbersAndShowsThemFormatted) {
  form->Calc->SetValue(1234.5);
  EXPECT_EQ(form->Calc->Text(), u"1,234.50");
  Run([](auto& s) {
    s.Focus(u"Calc")
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"Calc")->text, u"1234.5"); })
        .Type(u"Calc", u"-12x,5")
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"Calc")->text, u"-12.5"); })
        .Click(u"bOK");
  });
  EXPECT_EQ(form->Calc->Value(), -12.5);
  EXPECT_EQ(form->Calc->Text(), u"-12.50");
}

// A text that does not parse leaves Value at its last number, 3, and the text survives gaining and
// losing focus unchanged.
TEST_F(ToolEditTest, ATextThatIsNotANumberStaysAsTypedAndTheValueKeepsItsLastNumber) {
  form->Calc->SetValue(3);
  form->Calc->SetText(u"1-2");
  EXPECT_EQ(form->Calc->Value(), 3);
  Run([](auto& s) { s.Focus(u"Calc").Click(u"bOK"); });
  EXPECT_EQ(form->Calc->Text(), u"1-2");
}

// A range keeps typed numbers within its bounds; without one (MinValue = MaxValue) any number
// stands.
TEST_F(ToolEditTest, ARangeKeepsTheTypedNumberWithinItsBounds) {
  struct Pripad {
    double min, max;
    const char16_t* typed;
    double value;
  };
  // The cases trace the clamping. 1234567890 is above the maximum and becomes 999999999, -3 is
  // below the minimum and becomes 0, and 42 stays 42. With min and max both 0 there is no range,
  // so 1234567890 stands.
  for (const Pripad& p : {Pripad{0, 999999999, u"1234567890", 999999999}, Pripad{0, 999999999, u"-3", 0},
                          Pripad{0, 999999999, u"42", 42}, Pripad{0, 0, u"1234567890", 1234567890}}) {
    SCOPED_TRACE(ToUtf8(p.typed));
    form->Calc->SetMinValue(p.min);
    form->Calc->SetMaxValue(p.max);
    // Focus moves to bOK before the click, so the calculator edit has been left before the form
    // closes.
    Run([&](auto& s) { s.Type(u"Calc", p.typed).Focus(u"bOK").Click(u"bOK"); });
    EXPECT_EQ(form->Calc->Value(), p.value);
  }
}

TEST_F(ToolEditTest, TheDateEditChecksItsTextOnExitAndOffersToday) {
  std::vector<String> errors;
  // The lambda captures the local vector by reference. It is reset after Run, so later exceptions
  // in the process never write into a vector that no longer exists.
  Application().OnException = [&](TObject*, Exception& e) { errors.push_back(e.Message()); };
  form->Datum->SetCheckOnExit(true);
  form->Datum->SetDefaultToday(true);
  Run([](auto& s) {
    s.Focus(u"Datum").Check([](IFormView& f) { EXPECT_FALSE(f.Control(u"Datum")->text.empty()); });
    // "x" is refused when the OK click leaves the date edit, and focus returns to it. Typing into
    // Combo tries to leave it again and is refused a second time, which gives the two errors
    // expected below.
    s.Type(u"Datum", u"x").Click(u"bOK").ExpectFocus(u"Datum").Type(u"Combo", u"q");
    s.Check([](IFormView& f) { EXPECT_EQ(f.FocusedControl(), u"Datum"); });
    s.Close();
  });
  Application().OnException = nullptr;
  EXPECT_THAT(errors, ElementsAre(u"'x' is not a valid date", u"'x' is not a valid date"));
  // A set date reads back as year-month-day text, and a date of 0 clears the text.
  form->Datum->SetDate(EncodeDate(2025, 3, 1));
  EXPECT_EQ(form->Datum->Text(), u"2025-03-01");
  EXPECT_EQ(form->Datum->Date(), EncodeDate(2025, 3, 1));
  form->Datum->SetDate(0);
  EXPECT_EQ(form->Datum->Text(), u"");
}

}  // namespace
