// Data-aware controls driven by the scripted driver: typing, ticking and choosing write the
// fields of a memory dataset; read-only fields and data sets refuse it; the controls show the
// fields as they change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/ScriptedDriver.h"
#include "rtl/Convert.h"
#include "vcl/DBCtrls.h"
#include "vcl/Forms.h"
#include "vcl/MemData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A record form: one control of each data-aware kind on one record of a memory dataset, and OK.
class TfrmZaznam : public TForm {
 public:
  // The controls are bound after source exists and before the record is added; the record is
  // appended and posted, so it starts in browse state with only Nazev and Mnozstvi set and every
  // other field Null.
  explicit TfrmZaznam(TComponent* owner) : TForm(owner) {
    SetCaption(u"Záznam");
    data = &New<TMemData>(*this);
    nazev = &NewField<TWideStringField>(*data, u"Nazev");
    nazev->SetSize(10);
    mnozstvi = &NewField<TFloatField>(*data, u"Mnozstvi");
    mnozstvi->SetDisplayFormat(u"#,##0.00");
    poznamka = &NewField<TWideMemoField>(*data, u"Poznamka");
    vydano = &NewField<TBooleanField>(*data, u"Vydano");
    // The display texts for true and false: true shows as A.
    vydano->SetDisplayValues(u"A;N");
    druh = &NewField<TStringField>(*data, u"Druh");
    datum = &NewField<TDateTimeField>(*data, u"Datum");
    cena = &NewField<TFloatField>(*data, u"Cena");
    source = &New<TDataSource>(*this);
    source->SetDataSet(data);

    EditNazev = &Bind<TDBEdit>(u"EditNazev", u"Nazev");
    EditMnozstvi = &Bind<TDBEdit>(u"EditMnozstvi", u"Mnozstvi");
    MemoPoznamka = &Bind<TDBMemo>(u"MemoPoznamka", u"Poznamka");
    CheckVydano = &Bind<TDBCheckBox>(u"CheckVydano", u"Vydano");
    ComboDruh = &Bind<TDBComboBox>(u"ComboDruh", u"Druh");
    ComboDruh->Items().Add(u"Vrták");
    ComboDruh->Items().Add(u"Fréza");
    EditDatum = &Bind<TDBDateEdit>(u"EditDatum", u"Datum");
    // Checks the date when focus leaves, so a wrong date keeps the focus in this edit.
    EditDatum->SetCheckOnExit(true);
    EditCena = &Bind<TRxDBCalcEdit>(u"EditCena", u"Cena");
    EditCena->SetDisplayFormat(u"0.00");
    TButton& ok = New<TButton>(*this);
    ok.SetName(u"bOK");
    ok.SetParent(this);
    ok.SetModalResult(mrOk);

    data->Open();
    data->Append();
    nazev->SetAsString(u"Kleště");
    mnozstvi->SetAsFloat(1234.5);
    data->Post();
  }

  TMemData* data;
  TDataSource* source;
  TWideStringField* nazev;
  TFloatField* mnozstvi;
  TWideMemoField* poznamka;
  TBooleanField* vydano;
  TStringField* druh;
  TDateTimeField* datum;
  TFloatField* cena;
  TDBEdit* EditNazev;
  TDBEdit* EditMnozstvi;
  TDBMemo* MemoPoznamka;
  TDBCheckBox* CheckVydano;
  TDBComboBox* ComboDruh;
  TDBDateEdit* EditDatum;
  TRxDBCalcEdit* EditCena;

 private:
  template <class C>
  C& Bind(const String& name, const String& field) {
    C& control = New<C>(*this);
    control.SetName(name);
    control.SetParent(this);
    control.SetDataSource(source);
    control.SetDataField(field);
    return control;
  }
};

// Czech number and date settings for the duration of a test.
class CzechSettings {
 public:
  // Saves the global FormatSettings and sets comma decimals, space thousands and day-first dates
  // with dots; the destructor restores what was saved.
  CzechSettings() : saved_(FormatSettings) {
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u' ';
    FormatSettings.DateSeparator = u'.';
    FormatSettings.ShortDateFormat = u"d/m/yyyy";
  }
  ~CzechSettings() { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};

class DBCtrlsTest : public ::testing::Test {
 protected:
  DBCtrlsTest() {
    // Application is global, so exceptions raised in the modal loop are collected here and the
    // handler is removed again in the destructor.
    Application().OnException = [this](TObject*, Exception& e) { errors.push_back(e.Message()); };
  }
  ~DBCtrlsTest() override { Application().OnException = nullptr; }

  // Runs the form with the steps and answers its modal result.
  TModalResult Run(const std::function<void(ScriptedDriver::FormScript&)>& steps) {
    ScriptedDriver driver;
    // The steps run once a form of class TfrmZaznam is shown; Run expects every step to succeed.
    steps(driver.When(u"TfrmZaznam"));
    const TModalResult result = form->ShowModal();
    EXPECT_THAT(driver.Failures(), IsEmpty());
    return result;
  }

  // Declared before form, so the settings apply while the form is built and are restored only
  // after it is destroyed.
  const CzechSettings czech;
  Owned<TfrmZaznam> form = Make<TfrmZaznam>(nullptr);
  std::vector<String> errors;
};

TEST_F(DBCtrlsTest, ControlsShowTheCurrentRecord) {
  EXPECT_EQ(form->EditNazev->Text(), u"Kleště");
  // Worked: 1234.5 through #,##0.00 with a space for thousands and a comma for decimals.
  EXPECT_EQ(form->EditMnozstvi->Text(), u"1 234,50");
  EXPECT_EQ(form->CheckVydano->Checked(), false);
  EXPECT_EQ(form->EditDatum->Text(), u"");
  EXPECT_EQ(form->EditCena->Text(), u"0,00");  // a Null number shows as zero
  form->data->Edit();
  form->druh->SetAsString(u"Fréza");
  form->vydano->SetAsBoolean(true);
  // Setting fields directly updates the bound controls: Fréza is item 1.
  EXPECT_EQ(form->ComboDruh->ItemIndex(), 1);
  EXPECT_TRUE(form->CheckVydano->Checked());
  EXPECT_EQ(form->data->Modified(), true);
}

TEST_F(DBCtrlsTest, TypingPutsTheRecordIntoEditingAndLeavingWritesTheField) {
  Run([](auto& s) {
    s.Type(u"EditNazev", u"Pilník")
        .Check([](IFormView& f) { EXPECT_EQ(f.Property(u"EditNazev", u"ReadOnly"), u"False"); })
        .Press(VK_TAB)
        .Click(u"bOK");
  });
  // Leaving the edit wrote the field but posted nothing; the record is still being edited after
  // the form closes.
  EXPECT_EQ(form->data->State(), TDataSetState::dsEdit);
  EXPECT_EQ(form->nazev->AsString(), u"Pilník");
  form->data->Post();
  EXPECT_EQ(form->nazev->AsString(), u"Pilník");
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(DBCtrlsTest, AFocusedEditShowsTheEditTextAndTheDisplayTextOtherwise) {
  Run([](auto& s) {
    s.Focus(u"EditMnozstvi")
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"EditMnozstvi")->text, u"1234,5"); })
        .TypeKeys(u"2,25")
        .Press(VK_TAB)
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"EditMnozstvi")->text, u"2,25"); })
        .Click(u"bOK");
  });
  EXPECT_EQ(form->mnozstvi->AsFloat(), 2.25);
}

TEST_F(DBCtrlsTest, APostWritesTheTextOfTheFocusedControl) {
  Run([this](auto& s) {
    // Post while EditNazev still has focus takes its typed text; the later Escape then has nothing
    // to cancel.
    s.Type(u"EditNazev", u"Metr").Check([this](IFormView&) { form->data->Post(); }).Press(VK_ESCAPE).Close();
  });
  EXPECT_EQ(form->nazev->AsString(), u"Metr");
  EXPECT_EQ(form->data->State(), TDataSetState::dsBrowse);
}

TEST_F(DBCtrlsTest, AReadOnlyFieldOrDataSetRefusesTypingAndLeavesTheRecordBrowsing) {
  struct Case {
    const char* what;
    std::function<void(TfrmZaznam&)> lock;
  };
  const Case cases[] = {
      {"read-only field", [](TfrmZaznam& f) { f.nazev->SetReadOnly(true); }},
      {"read-only data set", [](TfrmZaznam& f) { f.data->SetReadOnly(true); }},
      {"read-only control", [](TfrmZaznam& f) { f.EditNazev->SetReadOnly(true); }},
      {"source without automatic editing", [](TfrmZaznam& f) { f.source->SetAutoEdit(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new form, replacing the previous one.
    form = Make<TfrmZaznam>(nullptr);
    c.lock(*form);
    // An edit refuses without a failure: Run expects none, yet state, field and text stay as they
    // were.
    Run([](auto& s) { s.Type(u"EditNazev", u"X").Press(VK_DELETE).Press(VK_TAB).Click(u"bOK"); });
    EXPECT_EQ(form->data->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(form->nazev->AsString(), u"Kleště");
    EXPECT_EQ(form->EditNazev->Text(), u"Kleště");
  }
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(DBCtrlsTest, TickingChoosingAndTypingWriteEachKindOfField) {
  Run([](auto& s) {
    s.Tick(u"CheckVydano", true)
        .Choose(u"ComboDruh", u"Vrták")
        .Type(u"MemoPoznamka", u"ostrý")
        .Press(VK_RETURN)
        .TypeKeys(u"nový")
        .Type(u"EditDatum", u"1.3.2025")
        .Type(u"EditCena", u"12,5")
        .Click(u"bOK");
  });
  EXPECT_TRUE(form->vydano->AsBoolean());
  EXPECT_EQ(form->vydano->DisplayText(), u"A");
  EXPECT_EQ(form->druh->AsString(), u"Vrták");
  // The memo stores the line break as \r\n.
  EXPECT_EQ(form->poznamka->AsString(), u"ostrý\r\nnový");
  EXPECT_EQ(form->datum->AsDateTime(), EncodeDate(2025, 3, 1));
  EXPECT_EQ(form->cena->AsFloat(), 12.5);
  // The control's own 0.00 format, with the decimal comma.
  EXPECT_EQ(form->EditCena->Text(), u"12,50");
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(DBCtrlsTest, AReadOnlyCheckBoxAndComboBoxRefuseTheUser) {
  form->data->SetReadOnly(true);
  ScriptedDriver driver;
  driver.When(u"TfrmZaznam").Tick(u"CheckVydano", true).Choose(u"ComboDruh", u"Vrták").Click(u"bOK");
  form->ShowModal();
  // Unlike the edits, a refused tick or choice is reported as a failure, with the form, the step
  // and the reason.
  EXPECT_THAT(driver.Failures(), ElementsAre(u"TfrmZaznam \"Záznam\", tick CheckVydano: CheckVydano is read-only",
                                             u"TfrmZaznam \"Záznam\", choose ComboDruh \"Vrták\": ComboDruh is read-only"));
  EXPECT_FALSE(form->CheckVydano->Checked());
  EXPECT_TRUE(form->vydano->IsNull());
  EXPECT_EQ(form->ComboDruh->Text(), u"");
}

TEST_F(DBCtrlsTest, AWrongDateKeepsTheFocusInTheDateEdit) {
  Run([this](auto& s) {
    // The day does not exist, so leaving the edit is refused and the field stays Null.
    s.Type(u"EditDatum", u"31.2.2025").Press(VK_TAB).ExpectFocus(u"EditDatum");
    s.Check([this](IFormView&) { EXPECT_TRUE(form->datum->IsNull()); });
    // Nine Backspaces remove the nine characters of the bad text.
    for (int i = 0; i < 9; ++i) s.Press(VK_BACK);
    s.TypeKeys(u"28.2.2025").Press(VK_TAB).ExpectFocus(u"EditCena").Click(u"bOK");
  });
  // The error reaches Application's OnException, which the fixture collects.
  EXPECT_THAT(errors, ElementsAre(u"'31.2.2025' is not a valid date"));
  EXPECT_EQ(form->datum->AsDateTime(), EncodeDate(2025, 2, 28));
}

TEST_F(DBCtrlsTest, AnEmptiedNumberClearsItsField) {
  form->data->Edit();
  form->cena->SetAsFloat(3);
  // Emptying the number stores Null, not zero, and the edit again shows 0,00.
  Run([](auto& s) { s.Type(u"EditCena", u"").Press(VK_BACK).Press(VK_TAB).Click(u"bOK"); });
  EXPECT_TRUE(form->cena->IsNull());
  EXPECT_EQ(form->EditCena->Text(), u"0,00");
}

TEST_F(DBCtrlsTest, PassingThroughANullNumberLeavesItNullAndTheRecordUntouched) {
  Run([](auto& s) {
    // Focusing shows a Null number as empty, and leaving without typing does not start editing.
    s.Focus(u"EditCena")
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"EditCena")->text, u""); })
        .Press(VK_TAB)
        .Click(u"bOK");
  });
  EXPECT_TRUE(form->cena->IsNull());
  EXPECT_EQ(form->data->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(form->EditCena->Text(), u"0,00");
}

TEST_F(DBCtrlsTest, ControlsAreEmptyWithoutAnOpenDataSet) {
  // With the data set closed the controls show nothing; reopening shows the record again, and a
  // field name the data set lacks shows empty.
  form->data->Close();
  EXPECT_EQ(form->EditNazev->Text(), u"");
  EXPECT_EQ(form->EditCena->Text(), u"");
  form->data->Open();
  EXPECT_EQ(form->EditNazev->Text(), u"Kleště");
  form->EditNazev->SetDataField(u"Chybi");
  EXPECT_EQ(form->EditNazev->Text(), u"");
}

TEST_F(DBCtrlsTest, FormsBindControlsByPropertyName) {
  TDBEdit& edit = New<TDBEdit>(*form);
  // Setting the properties by name binds the edit just as the setters do.
  SetObjectProp(edit, u"DataSource", form->source);
  SetStrProp(edit, u"DataField", u"Nazev");
  EXPECT_EQ(edit.Text(), u"Kleště");
  EXPECT_EQ(GetPropText(edit, u"DataSource"), u"");  // the source has no name
  // TDBEdit publishes no Caption, while the check box does.
  EXPECT_FALSE(IsPublishedProp(edit, u"Caption"));
  EXPECT_TRUE(IsPublishedProp(*form->CheckVydano, u"Caption"));
}

}  // namespace
