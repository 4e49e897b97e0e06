// The plug-in's edit controls: the colouring rule, the calculator edits' exit rounding, the
// combo edit's click key and automatic hint, null clearing, the numeral filter, Ctrl+A and the
// today shortcut, driven by the scripted driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/PomFunk.h"
#include "framework/DBEditOX.h"
#include "host/ScriptedDriver.h"
#include "rtl/Convert.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/MemData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The panel's own colour, so the colouring rule's "read-only or disabled takes the parent's
// colour" can be checked against this value and not against a system colour.
constexpr TColor kPanel = RGB(10, 20, 30);

// A document form: the plug-in's controls on a coloured panel, bound to one record.
class TfrmDoklad : public TForm {
 public:
  // Builds one in-memory record with a float, a string, an integer, a date and a memo column, and
  // binds every data-aware edit to it through a single data source.
  explicit TfrmDoklad(TComponent* owner) : TForm(owner) {
    data = &New<TMemData>(*this);
    mnozstvi = &NewField<TFloatField>(*data, u"Mnozstvi");
    cislo = &NewField<TWideStringField>(*data, u"Cislo");
    druh = &NewField<TIntegerField>(*data, u"Druh");
    datum = &NewField<TDateTimeField>(*data, u"Datum");
    poznamka = &NewField<TWideMemoField>(*data, u"Poznamka");
    source = &New<TDataSource>(*this);
    source->SetDataSet(data);
    panel = &New<TPanel>(*this);
    panel->SetParent(this);
    // The panel is the parent of every edit added below, so kPanel is the colour they take when
    // read-only or disabled.
    panel->SetColor(kPanel);

    Combo = &Add<TComboEditOX>(u"Combo");
    // The button handler only logs, so a test counts how often a key opened the pick by counting
    // the "pick" entries.
    Combo->OnButtonClick = [this](TObject*) { log.push_back(u"pick"); };
    Calc = &Add<TRxCalcEditOx>(u"Calc");
    Calc->SetDisplayFormat(u"#,##0.00");
    EditOx = &Add<TEditOx>(u"EditOx");
    DBCalc = &Bind<TRxDBCalcEditOx>(u"DBCalc", u"Mnozstvi");
    // Three decimals: the data-aware rounding test expects "2.000" from this format.
    DBCalc->SetDisplayFormat(u"0.000");
    DBCislo = &Bind<TDBEditOX>(u"DBCislo", u"Cislo");
    DBCislo->SetCharType(TTypeChar::tcNumerals);
    DBDruh = &Bind<TDBComboBoxOx>(u"DBDruh", u"Druh");
    // The items match the integer values as text, so the record's Druh of 2 shows as "2" in the
    // combo.
    DBDruh->Items().Add(u"1");
    DBDruh->Items().Add(u"2");
    DBDatum = &Bind<TDBDateEditOX>(u"DBDatum", u"Datum");
    DBPoznamka = &Bind<TDBMemoOX>(u"DBPoznamka", u"Poznamka");
    TButton& ok = New<TButton>(*this);
    ok.SetName(u"bOK");
    ok.SetParent(this);
    ok.SetModalResult(mrOk);

    // The record is appended and posted before any test runs, so the data set starts browsing one
    // row. Tests that write a field directly call Edit first.
    data->Open();
    data->Append();
    druh->SetAsInteger(2);
    data->Post();
  }

  TMemData* data;
  TDataSource* source;
  TPanel* panel;
  TFloatField* mnozstvi;
  TWideStringField* cislo;
  TIntegerField* druh;
  TDateTimeField* datum;
  TWideMemoField* poznamka;
  TComboEditOX* Combo;
  TRxCalcEditOx* Calc;
  TEditOx* EditOx;
  TRxDBCalcEditOx* DBCalc;
  TDBEditOX* DBCislo;
  TDBComboBoxOx* DBDruh;
  TDBDateEditOX* DBDatum;
  TDBMemoOX* DBPoznamka;
  std::vector<String> log;

 private:
  // Add makes the form own the control, so it is freed with the form, but parents it to the panel,
  // whose colour the rule reads.
  template <class C>
  C& Add(const String& name) {
    C& c = New<C>(*this);
    c.SetName(name);
    c.SetParent(panel);
    return c;
  }
  template <class C>
  C& Bind(const String& name, const String& field) {
    C& c = Add<C>(name);
    c.SetDataSource(source);
    c.SetDataField(field);
    return c;
  }
};

class DBEditOXTest : public ::testing::Test {
 protected:
  // The script is registered for the form's class before ShowModal, which blocks until the script
  // clicks OK or presses Escape. Every failed focus expectation or check inside the script ends up
  // in Failures.
  void Run(const std::function<void(ScriptedDriver::FormScript&)>& steps) {
    ScriptedDriver driver;
    steps(driver.When(u"TfrmDoklad"));
    form->ShowModal();
    EXPECT_THAT(driver.Failures(), IsEmpty());
  }
  // Each test gets a new form. Tests that need several starting states assign a new one, which
  // frees the previous form with all its controls.
  Owned<TfrmDoklad> form = Make<TfrmDoklad>(nullptr);
};

TEST_F(DBEditOXTest, TheColouringRulePaintsByFocusEnabledAndReadOnlyState) {
  TEditOx& e = *form->EditOx;
  EXPECT_EQ(e.Color(), clWindow);
  // Read-only, reached through the helper, through the property name and then through Enabled,
  // each gives the panel's colour. Editable and enabled gives the window colour.
  NastavPouzeProCteni(&e, true);  // the common helper reaches the control's own handling
  EXPECT_EQ(e.Color(), kPanel);
  EXPECT_TRUE(e.ReadOnly());
  SetEnumProp(e, u"ReadOnly", u"False");  // by property name, as forms do
  EXPECT_EQ(e.Color(), clWindow);
  e.SetEnabled(false);
  EXPECT_EQ(e.Color(), kPanel);
  e.SetEnabled(true);
  // Focus paints the edit with the info colour. Moving focus to another edit returns it to the
  // window colour and paints the newly focused one.
  Run([](auto& s) {
    s.Focus(u"EditOx")
        .Check([](IFormView& f) { EXPECT_EQ(f.Property(u"EditOx", u"Color"), IntToStr(clInfoBk)); })
        .Focus(u"DBCislo")
        .Check([](IFormView& f) {
          EXPECT_EQ(f.Property(u"EditOx", u"Color"), IntToStr(clWindow));
          EXPECT_EQ(f.Property(u"DBCislo", u"Color"), IntToStr(clInfoBk));
        })
        .Click(u"bOK");
  });
  EXPECT_EQ(static_cast<uint32_t>(clInfoBk), 0xFF000018u);
}

TEST_F(DBEditOXTest, TheCheckBoxHasTheButtonFace) {
  TDBCheckBoxOx& box = New<TDBCheckBoxOx>(*form);
  // The check box is created on the form, not on the panel, and starts with the button face
  // colour.
  EXPECT_EQ(box.Color(), clBtnFace);
}

struct DecimalsCase {
  const char16_t* format;
  std::optional<int> decimals;
};

// The expected count is every character after the first point, up to the first ';': "0.0.0" counts
// "0.0" as 2, and a format with a three-character unit after "0.00" counts 5. An empty first
// section, as in ";0.0", gives 0, and an empty format gives no value at all.
TEST(DesetinnaMistaTest, DecimalsAreTheCharactersAfterTheFirstPointOfTheFirstSection) {
  const DecimalsCase cases[] = {
      {u"", std::nullopt}, {u"#,##0.00", 2}, {u"0", 0},           {u"#,##0.000;-#,##0.0", 3},
      {u"0.0.0", 2},       {u"0.00 Kč", 5},  {u";0.0", 0},
  };
  for (const DecimalsCase& c : cases) EXPECT_EQ(DesetinnaMistaFormatu(c.format), c.decimals) << ToUtf8(c.format);
}

struct RoundingCase {
  const char16_t* text;
  const char16_t* format;
  std::optional<String> result;
};

// Rounding uses the first dropped digit, away from zero: "1.005" to 2 places gives "1.01" and
// "-2.345" gives "-2.35". Space group separators are dropped, a carry can lengthen the number
// ("9.999" gives "10"), and trailing zeros are not written. Blanks give "0", while a comma decimal
// or letters give no result.
TEST(ZaokrouhlenyTextTest, TheExitTextIsRoundedByItsFirstDroppedDigit) {
  const RoundingCase cases[] = {
      {u"   ", u"0.00", u"0"},
      {u"1.005", u"0.00", u"1.01"},
      {u"1.004", u"0.00", u"1"},
      {u"-2.345", u"0.00", u"-2.35"},
      {u"1 234.5678", u"#,##0.00", u"1234.57"},
      {u"9.999", u"0.00", u"10"},
      {u"1.23456", u"", u"1.23456"},  // without a format nothing is rounded
      {u"12,5", u"0.00", std::nullopt},
      {u"abc", u"0.00", std::nullopt},
  };
  for (const RoundingCase& c : cases) EXPECT_EQ(ZaokrouhlenyText(c.text, c.format), c.result) << ToUtf8(c.text);
}

TEST_F(DBEditOXTest, ACalculatorEditRoundsItsTextWhenLeftChanged) {
  // With "#,##0.00", leaving the edit by Tab rounds 1234.567 to 1234.57, and the text is shown
  // again with the group separator.
  Run([](auto& s) { s.Type(u"Calc", u"1234.567").Press(VK_TAB).Click(u"bOK"); });
  EXPECT_EQ(form->Calc->Value(), 1234.57);
  EXPECT_EQ(form->Calc->Text(), u"1,234.57");
}

TEST_F(DBEditOXTest, ADataAwareCalculatorEditWritesTheRoundedValue) {
  // Under "0.000" the first dropped digit of 2.00049 is 4, so the column gets exactly 2.0.
  Run([](auto& s) { s.Type(u"DBCalc", u"2.00049").Press(VK_TAB).Click(u"bOK"); });
  EXPECT_EQ(form->mnozstvi->AsFloat(), 2.0);
  EXPECT_EQ(form->DBCalc->Text(), u"2.000");
  // Posting and then editing again makes Clear act on a record in edit state. A null column shows
  // "0.000" until EmptyIfNull is switched on.
  form->data->Post();
  form->data->Edit();
  form->mnozstvi->Clear();
  EXPECT_EQ(form->DBCalc->Text(), u"0.000");
  form->DBCalc->SetEmptyIfNull(true);
  EXPECT_EQ(form->DBCalc->Text(), u"");
}

TEST_F(DBEditOXTest, TheClickKeyOpensThePickOnlyInAnEditableComboWithAButton) {
  struct Case {
    const char* what;
    bool readOnly;
    bool button;
    std::vector<String> expected;
  } cases[] = {
      {"editable", false, true, {u"pick"}},
      {"read-only", true, true, {}},
      {"without a button", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new form for each case starts with an empty log and the default read-only and button
    // settings.
    form = Make<TfrmDoklad>(nullptr);
    form->Combo->NastavPouzeProCteni(c.readOnly);
    form->Combo->SetShowButton(c.button);
    Run([](auto& s) { s.Focus(u"Combo").Press(scCtrl | VK_RETURN).Click(u"bOK"); });
    EXPECT_EQ(form->log, c.expected);
  }
  EXPECT_EQ(form->Combo->ClickKey(), 16397);
}

TEST_F(DBEditOXTest, TheLineFeedAfterTheClickKeyIsSwallowed) {
  // After Ctrl+Enter opens the pick, a following line feed is dropped rather than opening a second
  // pick. Only the letter of "a\n" reaches the text.
  Run([](auto& s) { s.Focus(u"Combo").Press(scCtrl | VK_RETURN).TypeKeys(u"\n").TypeKeys(u"a\n").Click(u"bOK"); });
  EXPECT_THAT(form->log, ElementsAre(u"pick"));
  EXPECT_EQ(form->Combo->Text(), u"a");  // an edit takes no control characters anyway
}

TEST_F(DBEditOXTest, TheAutomaticHintShowsATextTooLongForTheEdit) {
  TComboEditOX& c = *form->Combo;
  // At a width of 80 the long text does not fit, so the hint becomes the text, a carriage return
  // and the original hint in brackets. At 400 it fits and the original hint returns. With AutoHint
  // off, the original hint stays even when the edit is narrow again.
  c.SetBounds(0, 0, 80, 21);
  c.SetHint(u"Organizace");
  c.SetText(u"ab");
  EXPECT_EQ(c.Hint(), u"Organizace");
  c.SetText(u"Nástrojárna a výdejna nářadí Brno");
  EXPECT_EQ(c.Hint(), u"Nástrojárna a výdejna nářadí Brno\r[Organizace]");
  c.SetBounds(0, 0, 400, 21);
  EXPECT_EQ(c.Hint(), u"Organizace");
  c.SetAutoHint(false);
  c.SetBounds(0, 0, 80, 21);
  EXPECT_EQ(c.Hint(), u"Organizace");
}

TEST_F(DBEditOXTest, DeleteClearsTheComboFieldToNullAndTheHintSaysSo) {
  EXPECT_EQ(form->DBDruh->Text(), u"2");
  // A combo bound to a column that may be null mentions its clearing key in the hint. Pressing
  // Delete leaves the column null and the combo empty.
  EXPECT_NE(form->DBDruh->Hint().find(u"Vymazat = Del"), String::npos);
  Run([](auto& s) { s.Focus(u"DBDruh").Press(VK_DELETE).Click(u"bOK"); });
  EXPECT_TRUE(form->druh->IsNull());
  EXPECT_EQ(form->DBDruh->Text(), u"");

  form = Make<TfrmDoklad>(nullptr);
  // Neither EnableNull off nor a read-only data set lets the decimal key change the posted value
  // of 2.
  form->DBDruh->SetEnableNull(false);
  Run([](auto& s) { s.Focus(u"DBDruh").Press(VK_DECIMAL).Click(u"bOK"); });
  EXPECT_EQ(form->druh->AsInteger(), 2);

  form = Make<TfrmDoklad>(nullptr);
  form->data->SetReadOnly(true);
  Run([](auto& s) { s.Focus(u"DBDruh").Press(VK_DECIMAL).Click(u"bOK"); });
  EXPECT_EQ(form->druh->AsInteger(), 2);
}

TEST_F(DBEditOXTest, ANumeralEditRefusesEverythingButDigits) {
  // Letters, the minus sign, the space and the comma are refused as they are typed, so only the
  // digits reach the column as "1234".
  Run([](auto& s) { s.Type(u"DBCislo", u"12a-3 ,4").Press(VK_TAB).Click(u"bOK"); });
  EXPECT_EQ(form->cislo->AsString(), u"1234");
}

TEST_F(DBEditOXTest, CtrlASelectsTheWholeMemo) {
  // Edit is needed before setting the memo. Ctrl+A selects both lines, so the typed "x" replaces
  // the whole text.
  form->data->Edit();
  form->poznamka->SetAsString(u"první\r\ndruhý");
  Run([](auto& s) { s.Focus(u"DBPoznamka").Press(scCtrl | 'A').TypeKeys(u"x").Press(VK_TAB).Click(u"bOK"); });
  EXPECT_EQ(form->poznamka->AsString(), u"x");
}

TEST_F(DBEditOXTest, TheTodayShortcutWritesTodayOnlyIntoAModifiableField) {
  // Ctrl+D writes today's date into an editable date field. On a read-only edit it writes nothing,
  // and the field stays null.
  Run([](auto& s) { s.Focus(u"DBDatum").Press(scCtrl | 'D').Click(u"bOK"); });
  EXPECT_EQ(form->datum->AsDateTime(), Date());

  form = Make<TfrmDoklad>(nullptr);
  form->DBDatum->NastavPouzeProCteni(true);
  Run([](auto& s) { s.Focus(u"DBDatum").Press(scCtrl | 'D').Click(u"bOK"); });
  EXPECT_TRUE(form->datum->IsNull());
  EXPECT_EQ(form->DBDatum->Text(), u"");
  // The calendar style and exit checking are asserted as set on the newly created edit.
  EXPECT_EQ(form->DBDatum->CalendarStyle(), TCalendarStyle::csDialog);
  EXPECT_TRUE(form->DBDatum->CheckOnExit());
}

}  // namespace
