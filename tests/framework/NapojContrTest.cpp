// The value holder of a binding's key (null, equality, rounding and update rules) and the control
// adapters the bindings talk to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/NapojContr.h"
#include "host/ScriptedDriver.h"
#include "rtl/Convert.h"
#include "vcl/Forms.h"
#include "vcl/MemData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The binding stand-in: counts its refills.
class TZobrazovac : public IplgNaplneni {
 public:
  // Each refill appends its filter flag, so tests can check both how many refills ran and with
  // which flag.
  void napln(bool sFiltrem) override { naplneni.push_back(sFiltrem); }
  std::vector<bool> naplneni;
};

// A record being edited with an integer key, a price of precision 2 and a name.
class LocalFieldTest : public ::testing::Test {
 protected:
  // The record is appended, posted and put back into edit state with every column null. Cena's
  // precision of 2 is what bound float holders round to.
  LocalFieldTest() {
    id = &NewField<TIntegerField>(*data, u"IDOrg");
    cena = &NewField<TFloatField>(*data, u"Cena");
    cena->SetPrecision(2);
    nazev = &NewField<TWideStringField>(*data, u"Nazev");
    source->SetDataSet(data.get());
    data->Open();
    data->Append();
    data->Post();
    data->Edit();
  }
  // The returned callback counts changes in zmeny, so tests compare counts rather than values.
  std::function<void()> Pocitadlo() {
    return [this] { ++zmeny; };
  }

  Owned<TMemData> data = Make<TMemData>(nullptr);
  Owned<TDataSource> source = Make<TDataSource>(nullptr);
  TIntegerField* id;
  TFloatField* cena;
  TWideStringField* nazev;
  int zmeny = 0;
};

// With FNula_is_null on, only an int32 zero reads as null. A double zero, an int64 zero and an
// empty string do not. A real null is null whichever way the rule is set.
TEST_F(LocalFieldTest, ZeroInAnIntegerKeyIsNullUntilTheRuleIsSwitchedOff) {
  struct Case {
    Variant value;
    bool nulaJeNull;
    bool isNull;
    int32_t asInteger;
  } cases[] = {
      {Variant(int32_t{0}), true, true, 0},
      {Variant(int32_t{0}), false, false, 0},
      {Variant(int32_t{7}), true, false, 7},
      {Variant::Null(), false, true, 0},
      {Variant(0.0), true, false, 0},  // only integer kinds
      {Variant(int64_t{0}), true, false, 0},
      {Variant(u""), true, false, 0},
  };
  for (const Case& c : cases) {
    TLocalField f(c.value, false, nullptr);
    f.FNula_is_null = c.nulaJeNull;
    EXPECT_EQ(f.isNull(), c.isNull) << ToUtf8(c.value.TypeName()) << " " << c.nulaJeNull;
    // The string case checks only nullness and skips the integer reading.
    if (c.value.Type() != VT_BSTR) {
      EXPECT_EQ(f.AsInteger(), c.asInteger);
    }
  }
  // The rule is on by default: a zero holder gives a null variant and an empty string.
  TLocalField nula(Variant(int32_t{0}), false, nullptr);
  EXPECT_TRUE(nula.AsVariant().IsNull());
  EXPECT_EQ(nula.AsString(), u"");
}

TEST_F(LocalFieldTest, ABoundKeySetToZeroReadsAsNull) {
  // A bound key set to 0 writes 0 into its column but reads back as null while the rule is on.
  TLocalField key(u"IDOrg", source.get(), nullptr);
  key.SetAsInteger(0);
  EXPECT_TRUE(key.isNull());
  EXPECT_EQ(id->AsInteger(), 0);
  key.FNula_is_null = false;
  EXPECT_FALSE(key.isNull());
}

// The loop runs once with the price starting at 0.0 and once starting null, and both give the same
// rounding. The counter is reset after construction so only the three sets are counted. The first
// set rounds 1.2345 to 1.23 in the holder and in the column. The second, 1.231, also rounds to
// 1.23, so it is not counted as a change. The third, -2.345, becomes -2.35 and is the second
// change.
TEST_F(LocalFieldTest, AFloatBoundHolderRoundsToTheColumnsPrecisionAndIgnoresEqualRoundings) {
  for (const Variant& start : {Variant(0.0), Variant::Null()}) {
    // Cancel and Edit restore the posted null record before the start value is set.
    data->Cancel();
    data->Edit();
    cena->SetValue(start);
    TLocalField f(u"Cena", source.get(), Pocitadlo());
    zmeny = 0;
    EXPECT_EQ(f.Precision(), 2);
    f.SetAsFloat(1.2345);
    EXPECT_EQ(f.AsFloat(), 1.23);
    EXPECT_EQ(cena->AsFloat(), 1.23);
    f.SetAsFloat(1.231);
    EXPECT_EQ(zmeny, 1) << "1.231 rounds to the held 1.23";
    f.SetAsFloat(-2.345);
    EXPECT_EQ(f.AsFloat(), -2.35);  // halves away from zero
    EXPECT_EQ(zmeny, 2);
  }
}

TEST_F(LocalFieldTest, PrecisionIsSixUnlessBoundToAFloatColumn) {
  // A stand-alone holder has a precision of 6, so 1.23456789 is held as 1.234568. A holder bound
  // to an integer column also reports 6.
  TLocalField samostatny(Variant(1.0), false, nullptr);
  EXPECT_EQ(samostatny.Precision(), 6);
  samostatny.SetAsFloat(1.23456789);
  EXPECT_DOUBLE_EQ(samostatny.AsFloat(), 1.234568);
  TLocalField celociselny(u"IDOrg", source.get(), nullptr);
  EXPECT_EQ(celociselny.Precision(), 6);
}

TEST_F(LocalFieldTest, TheChangeCallbackRunsOncePerRealChangeAndAgainAfterPriNextSETOffOpti) {
  TZobrazovac zobrazovac;
  TLocalField f(u"Nazev", source.get(), Pocitadlo());
  f.ObjectNapojTab = &zobrazovac;
  // Setting an equal string a second time is not a change. PriNextSETOffOpti makes the next set
  // count even if it is equal, and then its flag clears, so a later equal set is ignored again.
  // Each counted change also refilled the display with the filter on.
  f.SetAsString(u"Nářadí");
  f.SetAsString(u"Nářadí");
  EXPECT_EQ(zmeny, 1);
  f.PriNextSETOffOpti();
  f.SetAsString(u"Nářadí");
  EXPECT_EQ(zmeny, 2);
  EXPECT_FALSE(f.FPriNextSETOffOpti);
  f.SetAsString(u"Nářadí");
  EXPECT_EQ(zmeny, 2);
  EXPECT_THAT(zobrazovac.naplneni, ElementsAre(true, true));  // refilled with the filter
}

TEST_F(LocalFieldTest, EqualValuesOfDifferentKindsCountAsUnchanged) {
  // 5 as int32, int64 and double compare equal, so neither later set is a change. Null after 5 is
  // one change, and null after null is none.
  TLocalField f(Variant(int32_t{5}), false, Pocitadlo());
  f.SetAsVariant(Variant(int64_t{5}));
  f.SetAsVariant(Variant(5.0));
  EXPECT_EQ(zmeny, 0);
  f.SetAsVariant(Variant::Null());
  EXPECT_EQ(zmeny, 1);
  f.SetAsVariant(Variant::Null());
  EXPECT_EQ(zmeny, 1);
}

TEST_F(LocalFieldTest, AStandAloneHolderIsNeverReadOnlyAndNeverWritesADataSet) {
  // The data set is read-only, yet the stand-alone holder reports no data binding and no read-only
  // state. It keeps 42 without touching IDOrg and still counts the change.
  data->SetReadOnly(true);
  TLocalField f(Variant::Null(), true, Pocitadlo());
  EXPECT_FALSE(f.isDB());
  EXPECT_FALSE(f.isRO());
  f.SetAsInteger(42);
  EXPECT_EQ(f.AsInteger(), 42);
  EXPECT_TRUE(id->IsNull());
  EXPECT_EQ(zmeny, 1);
}

TEST_F(LocalFieldTest, ABoundHolderIsReadOnlyWithItsDataSetAndThenKeepsTheColumn) {
  // A holder built from a column name and a source is data-bound and marked autoDestroy. It
  // becomes read-only as soon as its data set does.
  TLocalField f(u"IDOrg", source.get(), Pocitadlo());
  EXPECT_TRUE(f.isDB());
  EXPECT_TRUE(f.autoDestroy);
  EXPECT_FALSE(f.isRO());
  data->SetReadOnly(true);
  EXPECT_TRUE(f.isRO());
  // When read-only, the value is held and counted as a change but not written to the column.
  f.SetAsInteger(9);
  EXPECT_TRUE(id->IsNull());
  EXPECT_EQ(f.AsInteger(), 9);  // held, not written
  EXPECT_EQ(zmeny, 1);
}

TEST_F(LocalFieldTest, ABoundHolderReadsItsColumnAtCreationAndOnUpdate) {
  // Construction reads the column without counting a change. updateData(false) re-reads silently.
  // updateData(true) counts a change only when the column really differs from the held value, so
  // the second call with 5 adds nothing.
  id->SetAsInteger(3);
  TLocalField f(u"IDOrg", source.get(), Pocitadlo());
  EXPECT_EQ(f.AsInteger(), 3);
  id->SetAsInteger(4);
  f.updateData(false);
  EXPECT_EQ(f.AsInteger(), 4);
  EXPECT_EQ(zmeny, 0);
  id->SetAsInteger(5);
  f.updateData(true);
  EXPECT_EQ(zmeny, 1);
  f.updateData(true);
  EXPECT_EQ(zmeny, 1);
  EXPECT_EQ(f.AsInteger(), 5);
}

TEST_F(LocalFieldTest, ABoundHolderBringsABrowsingDataSetIntoEditing) {
  // After Post the data set is browsing. Setting the bound holder switches it to edit state before
  // writing the column.
  data->Post();
  TLocalField f(u"Nazev", source.get(), nullptr);
  f.SetAsString(u"Vrtačka");
  EXPECT_EQ(data->State(), TDataSetState::dsEdit);
  EXPECT_EQ(nazev->AsString(), u"Vrtačka");
}

TEST_F(LocalFieldTest, ClearNullsAValueAndCanSkipTheRefill) {
  TZobrazovac zobrazovac;
  TLocalField f(u"IDOrg", source.get(), Pocitadlo());
  f.ObjectNapojTab = &zobrazovac;
  // Setting 12 is the first change and clear(true) the second. Clearing nulls the column and
  // refills with the filter on. Clearing an already null holder neither counts nor refills.
  f.SetAsInteger(12);
  f.clear(true);
  EXPECT_TRUE(id->IsNull());
  EXPECT_THAT(zobrazovac.naplneni, ElementsAre(true));
  EXPECT_EQ(zmeny, 2);
  f.clear(false);  // already null: nothing
  EXPECT_EQ(zmeny, 2);
}

// --- Adapters

class TfrmNapoj : public TForm {
 public:
  // These controls sit directly on the form, so read-only colours come from the form's own colour.
  explicit TfrmNapoj(TComponent* owner) : TForm(owner) {
    Combo = &Add<TComboEditOX>(u"Combo");
    Calc = &Add<TRxCalcEditOx>(u"Calc");
    Edit = &Add<TEditOx>(u"Edit");
    Popisek = &Add<TLabel>(u"Popisek");
    TButton& ok = Add<TButton>(u"bOK");
    ok.SetModalResult(mrOk);
  }
  TComboEditOX* Combo;
  TRxCalcEditOx* Calc;
  TEditOx* Edit;
  TLabel* Popisek;

 private:
  template <class C>
  C& Add(const String& name) {
    C& c = New<C>(*this);
    c.SetName(name);
    c.SetParent(this);
    return c;
  }
};

class AdapterTest : public ::testing::Test {
 protected:
  AdapterTest() {
    // The adapter wraps the form's combo. Its handlers log the combo's text at the moment of the
    // change, so each log entry shows the text as typed so far.
    combo = TComboContrN::Create(nullptr, form->Combo);
    combo->SetOnChange([this](TObject*) { log.push_back(u"change " + combo->Text()); });
    combo->SetOnButtonClick([this](TObject*) { log.push_back(u"pick"); });
    combo->SetOnExit([this](TObject*) { log.push_back(u"exit"); });
  }
  void Run(const std::function<void(ScriptedDriver::FormScript&)>& steps) {
    ScriptedDriver driver;
    steps(driver.When(u"TfrmNapoj"));
    form->ShowModal();
    EXPECT_THAT(driver.Failures(), IsEmpty());
  }
  Owned<TfrmNapoj> form = Make<TfrmNapoj>(nullptr);
  std::unique_ptr<TComboContrN> combo;
  std::vector<String> log;
};

TEST_F(AdapterTest, AnAdapterOfNoControlIsNoAdapter) {
  // Create returns no adapter for a null control, for each adapter class.
  EXPECT_EQ(TComboContrN::Create(nullptr, nullptr), nullptr);
  EXPECT_EQ(TLabelN::Create(nullptr, nullptr), nullptr);
  EXPECT_EQ(TEditContrN::Create(nullptr, nullptr), nullptr);
  EXPECT_EQ(TCalcContrN::Create(nullptr, nullptr), nullptr);
}

TEST_F(AdapterTest, AdaptersIgnoreControlsOfOtherClasses) {
  // An adapter created over a control of another class reads an empty text or zero and ignores
  // writes. A label adapter over a real label sets its caption.
  auto wrongCombo = TComboContrN::Create(nullptr, form->Edit);
  form->Edit->SetText(u"text");
  EXPECT_EQ(wrongCombo->Text(), u"");
  wrongCombo->SetText(u"x");
  wrongCombo->SetReadOnly(true);
  EXPECT_EQ(form->Edit->Text(), u"text");
  EXPECT_FALSE(form->Edit->ReadOnly());
  auto wrongLabel = TLabelN::Create(nullptr, form->Edit);
  EXPECT_EQ(wrongLabel->Text(), u"");
  auto wrongCalc = TCalcContrN::Create(nullptr, form->Combo);
  EXPECT_EQ(wrongCalc->Value(), 0.0);
  auto label = TLabelN::Create(nullptr, form->Popisek);
  label->SetText(u"Firma");
  EXPECT_EQ(form->Popisek->Caption(), u"Firma");
}

TEST_F(AdapterTest, TypingRunsTheChangeHandlerAndTheFirstChangeSetsTheKeysHint) {
  EXPECT_FALSE(combo->HintIsInit());
  // Each typed character raises one change. Clicking OK leaves the combo and raises the exit. The
  // first change sets the key hint once, turns AutoHint off and turns ShowHint on.
  Run([](auto& s) { s.Type(u"Combo", u"12").Click(u"bOK"); });
  EXPECT_THAT(log, ElementsAre(u"change 1", u"change 12", u"exit"));
  EXPECT_TRUE(combo->HintIsInit());
  EXPECT_FALSE(form->Combo->AutoHint());
  EXPECT_EQ(form->Combo->Hint(), u"Návazný číselník = Ctrl+Enter\rVymazat = Ctrl+Del");
  EXPECT_TRUE(form->Combo->ShowHint());
}

TEST_F(AdapterTest, TheBindingFillsTheControlsSilently) {
  // Values set through the adapters raise no change handler. Only text set on the control itself
  // does.
  combo->SetText(u"Vydejna");
  auto calc = TCalcContrN::Create(nullptr, form->Calc);
  calc->SetOnChange([this](TObject*) { log.push_back(u"calc change"); });
  calc->SetValue(2.5);
  EXPECT_EQ(form->Combo->Text(), u"Vydejna");
  EXPECT_EQ(calc->Value(), 2.5);
  EXPECT_THAT(log, IsEmpty());
  form->Combo->SetText(u"typed");  // anything else is a change
  EXPECT_THAT(log, ElementsAre(u"change typed"));
}

TEST_F(AdapterTest, CtrlKeysClearThePickAndOpenThePick) {
  form->Combo->SetText(u"abc");
  log.clear();
  Run([](auto& s) {
    // Ctrl+Enter and Ctrl+Shift+Enter each open the pick. Ctrl+Delete empties the text, which logs
    // a change with an empty text before the exit.
    s.Focus(u"Combo")
        .Press(scCtrl | VK_RETURN)
        .Press(scCtrl | scShift | VK_RETURN)
        .Press(scCtrl | VK_DELETE)
        .Click(u"bOK");
  });
  EXPECT_THAT(log, ElementsAre(u"pick", u"pick", u"change ", u"exit"));
  EXPECT_EQ(form->Combo->Text(), u"");
}

TEST_F(AdapterTest, AReadOnlyComboNeitherClearsNorPicksByCtrlEnter) {
  form->Combo->SetText(u"abc");
  // Once the adapter is read-only, neither Ctrl+Enter nor Ctrl+Delete has any effect, and only the
  // exit is logged.
  combo->SetReadOnly(true);
  EXPECT_TRUE(combo->ReadOnly());
  log.clear();
  Run([](auto& s) { s.Focus(u"Combo").Press(scCtrl | VK_RETURN).Press(scCtrl | VK_DELETE).Click(u"bOK"); });
  EXPECT_THAT(log, ElementsAre(u"exit"));
  EXPECT_EQ(form->Combo->Text(), u"abc");
}

TEST_F(AdapterTest, TheBindingsOwnKeyHandlersStillRun) {
  std::vector<String> keys;
  // The binding's own key-down and key-press handlers see every key. Zeroing the pressed character
  // in the press handler stops "x" from reaching the text.
  combo->SetOnKeyDown([&](TObject*, uint16_t& key, TShiftState) { keys.push_back(u"down " + IntToStr(key)); });
  combo->SetOnKeyPress([&](TObject*, char16_t& key) {
    keys.push_back(String(u"press ") + key);
    if (key == u'x') key = 0;
  });
  Run([](auto& s) { s.Type(u"Combo", u"ax").Click(u"bOK"); });
  EXPECT_THAT(keys, ElementsAre(u"down 65", u"press a", u"down 88", u"press x"));
  EXPECT_EQ(form->Combo->Text(), u"a");
}

TEST_F(AdapterTest, WindowedAdaptersPassTheirStateToTheControl) {
  auto edit = TEditContrN::Create(nullptr, form->Edit);
  // Text, read-only state, tab stop, hint and enabled state set on the adapter reach the control.
  // Read-only gives it the button face colour. A disabled control cannot take focus. The edit
  // adapter also accepts the calculator edit.
  edit->SetText(u"Novák");
  edit->SetReadOnly(true);
  edit->SetTabStop(false);
  edit->SetHint(u"jméno");
  EXPECT_EQ(form->Edit->Text(), u"Novák");
  EXPECT_TRUE(form->Edit->ReadOnly());
  EXPECT_EQ(form->Edit->Color(), clBtnFace);  // read-only: the parent's colour
  EXPECT_FALSE(edit->TabStop());
  EXPECT_EQ(edit->Hint(), u"jméno");
  edit->SetEnabled(false);
  EXPECT_FALSE(edit->Enabled());
  EXPECT_FALSE(edit->CanFocus());
  auto calcAsEdit = TEditContrN::Create(nullptr, form->Calc);
  calcAsEdit->SetReadOnly(true);
  EXPECT_TRUE(form->Calc->ReadOnly());
}

TEST_F(AdapterTest, ControlsFreedBeforeTheirAdaptersAreSimplyGone) {
  auto edit = TEditContrN::Create(nullptr, form->Edit);
  // Freeing the form frees the controls first. The adapter then reports no control and an empty
  // text. The combo adapter is dropped next, after its control is already gone.
  form.reset();
  EXPECT_EQ(edit->Control(), nullptr);
  EXPECT_EQ(edit->Text(), u"");
  combo.reset();
}

}  // namespace
