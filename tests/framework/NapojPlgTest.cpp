// Code-list bindings on a small form: filling the controls from the key, the lookup of typed text
// (exact, then by prefix), the host's pick, series, confirmation, the blocking check, typed text
// that must never change a statement, and the special members.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/NapojPlg.h"
#include "framework/NapojPlgCiselniky.h"
#include "framework/PomFunkPlg.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"
#include "vcl/Forms.h"
#include "vcl/MemData.h"
#include "vcl/Menus.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A form with an organisation's number and name, a further field and OK/Storno.
class TfrmVazby : public TForm {
 public:
  // The label names cbCislo as its focus control, which lets the binding give the label a caption
  // from the host. Every control gets a fixed size and a tab stop, so Tab moves focus in creation
  // order. Enter clicks bOK and Escape clicks bStorno.
  explicit TfrmVazby(TComponent* owner) : TForm(owner) {
    lbCislo = &Add<TLabel>(u"lbCislo");
    lbCislo->SetCaption(u"CisloOrg:");
    cbCislo = &Add<TComboEditOX>(u"cbCislo");
    lbCislo->SetFocusControl(cbCislo);
    cbFirma = &Add<TComboEditOX>(u"cbFirma");
    cbTreti = &Add<TComboEditOX>(u"cbTreti");
    edJmeno = &Add<TEditOx>(u"edJmeno");
    edDalsi = &Add<TEditOx>(u"edDalsi");
    calc = &Add<TRxCalcEditOx>(u"calc");
    bOK = &Add<TButton>(u"bOK");
    bOK->SetModalResult(mrOk);
    bOK->SetDefault(true);
    bStorno = &Add<TButton>(u"bStorno");
    bStorno->SetModalResult(mrCancel);
    bStorno->SetCancel(true);
    for (TWinControl* c :
         std::initializer_list<TWinControl*>{cbCislo, cbFirma, cbTreti, edJmeno, edDalsi, calc, bOK, bStorno})
      c->SetTabStop(true);
  }
  TLabel* lbCislo;
  TComboEditOX* cbCislo;
  TComboEditOX* cbFirma;
  TComboEditOX* cbTreti;
  TEditOx* edJmeno;
  TEditOx* edDalsi;
  TRxCalcEditOx* calc;
  TButton* bOK;
  TButton* bStorno;

 private:
  template <class C>
  C& Add(const String& name) {
    C& c = New<C>(*this);
    c.SetName(name);
    c.SetParent(this);
    c.SetBounds(0, 0, 100, 21);
    return c;
  }
};

// The fill query keeps its trailing space, and Radek formats it with the ID, so an expected query
// matches exactly.
const String kNaplnOrg = u"SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=%d ";

class Vazby : public ::testing::Test {
 protected:
  // The record is posted and put back into edit state with every column null, so a key starts
  // empty until a test sets it.
  Vazby() {
    id = &NewField<TIntegerField>(*data, u"IDOrg");
    text = &NewField<TWideStringField>(*data, u"Stredisko");
    cena = &NewField<TFloatField>(*data, u"Cena");
    cena->SetPrecision(2);
    source->SetDataSet(data.get());
    data->Open();
    data->Append();
    data->Post();
    data->Edit();
  }
  // One test installs an application exception handler, and the destructor removes it so it does
  // not outlive the fixture.
  ~Vazby() override { Application().OnException = nullptr; }

  TObjNapojStandard* Organizace(TControl* cislo, TControl* firma, String whereSys = {}) {
    // Binds number and name to the IDOrg key of the record through browse 11. The optional
    // whereSys applies only when filling with the filter.
    return napoj_CisOrgDB(napoj, {.form = form.get(), .browse = 11, .whereSys = std::move(whereSys)}, cislo, firma,
                          TplgKlicDB{.field_Name = u"IDOrg", .DataSource = source.get()});
  }
  // The organisation `cislo` with its name is row `id` of the code list.
  void Radek(int32_t idOrg, int32_t cislo, const String& firma) {
    // The scripted host answers the exact fill query for that ID with one row holding the number
    // and the name.
    host.OnQuery(Format(kNaplnOrg, {idOrg})).Returns({u"CisloOrg", u"Firma"}, {{cislo, firma}});
  }
  // The lookup of a typed text answers these IDs.
  void Shoda(std::vector<int32_t> ids) {
    // Every lookup statement gets these IDs as rows, and an empty list means no match. One row
    // resolves the key, while two make the binding open the pick.
    std::vector<std::vector<Variant>> rows;
    for (int32_t i : ids) rows.push_back({i});
    host.OnQueryContaining(u"IF EXISTS(SELECT ID FROM TabCisOrg").Returns({u"ID"}, rows);
  }
  void Run(const std::function<void(ScriptedDriver::FormScript&)>& steps) {
    ScriptedDriver driver;
    steps(driver.When(u"TfrmVazby"));
    form->ShowModal();
    EXPECT_THAT(driver.Failures(), IsEmpty());
  }
  std::vector<String> Lookups() const {
    // Only the lookup statements are kept, leaving out fill queries and blocking checks.
    std::vector<String> sql;
    for (const String& q : host.OpenedQueries())
      if (q.starts_with(u"IF EXISTS")) sql.push_back(q);
    return sql;
  }

  // The members are initialised in declaration order, so the host exists before ostrel, and the
  // form exists before napoj is built on it. Destruction runs in reverse order, so napoj goes
  // before the form.
  ScriptedSession host;
  Ostrel ostrel{&host};
  Owned<TMemData> data = Make<TMemData>(nullptr);
  Owned<TDataSource> source = Make<TDataSource>(nullptr);
  TIntegerField* id;
  TWideStringField* text;
  TFloatField* cena;
  Owned<TfrmVazby> form = Make<TfrmVazby>(nullptr);
  TNapoj napoj{ostrel, form.get()};
};

// ---- Filling ------------------------------------------------------------------------------------

TEST_F(Vazby, TheKeyFillsTheControlsAndZeroEmptiesThemWithoutAQuery) {
  Radek(5, 123, u"Kovo a.s.");
  id->SetAsInteger(5);
  Organizace(form->cbCislo, form->cbFirma);
  napoj.UpdateAndNaplnAll(true, false, false);
  EXPECT_EQ(form->cbCislo->Text(), u"123");
  EXPECT_EQ(form->cbFirma->Text(), u"Kovo a.s.");
  // The log is cleared so the check after key 0 sees only what that fill ran. A zero key empties
  // both combos without any query.
  host.ClearLog();
  id->SetAsInteger(0);
  napoj.UpdateAndNaplnAll(true, false, false);
  EXPECT_EQ(form->cbCislo->Text(), u"");
  EXPECT_EQ(form->cbFirma->Text(), u"");
  EXPECT_THAT(host.OpenedQueries(), IsEmpty());
}

TEST_F(Vazby, TheBindingConditionAppliesWhenFilledWithFilterAndTheAdditionalOneAlways) {
  host.OnQueryContaining(u"SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=5")
      .Returns({u"CisloOrg", u"Firma"}, {{123, u"Kovo"}});
  id->SetAsInteger(5);
  // napln(false) adds only the extra condition in parentheses. napln(true) also adds whereSys
  // inside double parentheses, keeping its own spaces.
  TObjNapojStandard* n = Organizace(form->cbCislo, form->cbFirma, u" Stav=0 ");
  n->DoplnujiciUQWhereSys = [] { return String(u"Firma IS NOT NULL"); };
  n->napln(false);
  n->napln(true);
  EXPECT_THAT(host.OpenedQueries(),
              ElementsAre(u"SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=5  AND (Firma IS NOT NULL)",
                          u"SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=5  AND (Firma IS NOT NULL) AND ((Stav=0))"));
  ExpectAllValidTsql(host.OpenedQueries());
}

TEST_F(Vazby, ABindingWithoutItsSecondComboWorksWithTheFirstAlone) {
  host.OnQuery(u"SELECT CisloOrg FROM TabCisOrg WHERE ID=5 ").Returns({u"CisloOrg"}, {{123}});
  id->SetAsInteger(5);
  // Without the second combo, the fill selects only the number, and Combo(1) is null.
  TObjNapojStandard* n = Organizace(form->cbCislo, nullptr);
  n->napln(true);
  EXPECT_EQ(form->cbCislo->Text(), u"123");
  EXPECT_EQ(n->Combo(1), nullptr);
}

TEST_F(Vazby, ALabelNamingAColumnTakesTheHostsCaption) {
  host.environment.attributeCaptions[u"TabCisOrg.CisloOrg"] = u"Číslo organizace";
  // Binding looks up the host's caption for the column and writes it into the label that focuses
  // the combo.
  Organizace(form->cbCislo, form->cbFirma);
  EXPECT_EQ(form->lbCislo->Caption(), u"Číslo organizace");
}

// ---- The lookup ---------------------------------------------------------------------------------

TEST_F(Vazby, ANumberIsNormalisedMatchedExactlyBeforeByPrefixAndSkipsTheOtherCombo) {
  Shoda({5});
  Radek(5, 123, u"Kovo a.s.");
  Organizace(form->cbCislo, form->cbFirma);
  // The number resolves the binding: the focus skips the name and goes on to the next field.
  Run([](auto& s) { s.Type(u"cbCislo", u"0123").Press(VK_TAB).ExpectFocus(u"cbTreti").Click(u"bOK"); });
  // The exact comparison uses "123", with the leading zero dropped, while the prefix search uses
  // the text as typed, "0123". TOP 2 is what lets the binding tell one match from several.
  ASSERT_THAT(Lookups(), ElementsAre(u"IF EXISTS(SELECT ID FROM TabCisOrg WHERE CisloOrg=N'123' ) \r\n"
                                     u"  SELECT TOP 2 ID FROM TabCisOrg WHERE CisloOrg=N'123'  \r\n"
                                     u" ELSE \r\n"
                                     u"  SELECT TOP 2 ID FROM TabCisOrg WHERE  (LTRIM(CisloOrg) LIKE N'0123%' )   "));
  EXPECT_EQ(id->AsInteger(), 5);
  EXPECT_EQ(form->cbCislo->Text(), u"123");
  EXPECT_EQ(form->cbFirma->Text(), u"Kovo a.s.");
  ExpectAllValidTsql(host.OpenedQueries());
}

TEST_F(Vazby, SeveralMatchesOpenThePickAndTheChoiceBecomesTheKey) {
  // Two matches open the host's pick with browse 11, the name column and the ID column. The queued
  // choice of 7 becomes the key, and the number is filled from row 7.
  Shoda({5, 6});
  Radek(7, 130, u"Kovárna Hrubý");
  host.QueuePick(u"Kovárna Hrubý", 7);
  Organizace(form->cbCislo, form->cbFirma);
  Run([](auto& s) { s.Type(u"cbFirma", u"Kov").Press(VK_TAB).ExpectFocus(u"cbTreti").Press(VK_ESCAPE); });
  EXPECT_THAT(
      host.CallsOf(u"SelectFromBrowseEx"),
      ElementsAre(HostCall{u"SelectFromBrowseEx", {u"11", u"Firma", u"ID", u"", u"", u"0", u"0", u"False", u"1"}}));
  EXPECT_EQ(id->AsInteger(), 7);
  EXPECT_EQ(form->cbCislo->Text(), u"130");
}

TEST_F(Vazby, ACancelledPickKeepsTheTypedTextAndTheFocusAndConfirmationIsRefused) {
  // No match and a cancelled pick keep the typed text and the focus in cbFirma. AllDataOK refuses
  // and shows its message once. Escape then cancels the form.
  Shoda({});
  host.QueuePickCancelled();
  Organizace(form->cbCislo, form->cbFirma);
  Run([&](auto& s) {
    s.Type(u"cbFirma", u"Neznámá").Press(VK_TAB).ExpectFocus(u"cbFirma").Check([&](IFormView&) {
      EXPECT_FALSE(napoj.AllDataOK());
    });
    s.ExpectFocus(u"cbFirma").Press(VK_ESCAPE);
  });
  EXPECT_EQ(form->cbFirma->Text(), u"Neznámá");
  EXPECT_TRUE(id->IsNull());
  EXPECT_EQ(host.ShownInfos(), (std::vector<String>{u"Údaje nejsou korektně zadány."}));
}

TEST_F(Vazby, APickTheHostFailsLeavesKeyAndControlsAsTheyWere) {
  Shoda({});
  Radek(5, 123, u"Kovo a.s.");
  id->SetAsInteger(5);
  Organizace(form->cbCislo, form->cbFirma);
  napoj.UpdateAndNaplnAll(true, false, false);
  // Only the first pick call fails. The error reaches the application handler exactly once, and
  // the key and both texts keep their earlier values.
  host.FailNthCallOf(u"SelectFromBrowseEx", 1, static_cast<HRESULT>(0x80004005), u"Přehled nelze otevřít");
  std::vector<String> shown;
  Application().OnException = [&](TObject*, Exception& e) { shown.push_back(e.Message()); };
  // The button of a chosen number: the pick of mode 2 fails.
  Run([](auto& s) { s.Click(u"cbCislo").ExpectFocus(u"cbCislo").Press(VK_ESCAPE); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_THAT(ToUtf8(shown[0]), HasSubstr("Přehled nelze otevřít"));
  EXPECT_EQ(id->AsInteger(), 5);
  EXPECT_EQ(form->cbCislo->Text(), u"123");
  EXPECT_EQ(form->cbFirma->Text(), u"Kovo a.s.");
}

TEST_F(Vazby, LeavingForStornoLooksUpButOpensNoPick) {
  Shoda({});
  Organizace(form->cbCislo, form->cbFirma);
  // Clicking Storno still leaves the combo, so the lookup runs once, but no pick opens.
  Run([](auto& s) { s.Type(u"cbFirma", u"Kov").Click(u"bStorno"); });
  EXPECT_EQ(Lookups().size(), 1u);
  EXPECT_THAT(host.CallsOf(u"SelectFromBrowseEx"), IsEmpty());
}

TEST_F(Vazby, BlanksNeitherMatchNorBlockConfirmation) {
  Organizace(form->cbCislo, form->cbFirma);
  // Blank texts run no query and do not stop AllDataOK.
  form->cbFirma->SetText(u"   ");
  form->cbFirma->DoExit();
  form->cbCislo->SetText(u"  ");
  form->cbCislo->DoExit();
  EXPECT_THAT(host.OpenedQueries(), IsEmpty());
  EXPECT_TRUE(napoj.AllDataOK());
}

TEST_F(Vazby, TypingIntoTheNameAfterAChoiceClearsTheNumberAndTheKey) {
  Radek(5, 123, u"Kovo a.s.");
  id->SetAsInteger(5);
  Organizace(form->cbCislo, form->cbFirma);
  napoj.UpdateAndNaplnAll(true, false, false);
  // Changing the name after a choice clears the number and the key at once, before any exit.
  form->cbFirma->SetText(u"Ko");
  EXPECT_EQ(form->cbCislo->Text(), u"");
  EXPECT_EQ(form->cbFirma->Text(), u"Ko");
  EXPECT_TRUE(id->IsNull());
}

// Whatever the user types reaches SQL as a literal: the exact comparison takes it as typed, the
// prefix search with the LIKE wildcards bracketed, so it finds its rows or none.
TEST_F(Vazby, TypedTextNeverChangesTheLookup) {
  // For each case, setting the text and leaving gives exactly one lookup. Quotes are doubled in
  // both comparisons. The prefix form also brackets %, [ and _, and non-ASCII text passes through
  // unchanged.
  struct Pripad {
    String typed;
    String exact;
    String prefix;
  };
  const Pripad pripady[] = {
      {u"O'Neil", u"N'O''Neil'", u"N'O''Neil%'"},
      {u"50%", u"N'50%'", u"N'50[%]%'"},
      {u"[x]_y", u"N'[x]_y'", u"N'[[]x][_]y%'"},
      {u"Čížek ∑ 😀", u"N'Čížek ∑ 😀'", u"N'Čížek ∑ 😀%'"},
      {u"x' OR 1=1 --", u"N'x'' OR 1=1 --'", u"N'x'' OR 1=1 --%'"},
  };
  Organizace(form->cbCislo, form->cbFirma);
  for (const Pripad& p : pripady) {
    host.ClearLog();
    form->cbFirma->SetText(p.typed);
    form->cbFirma->DoExit();
    const std::vector<String> sql = Lookups();
    ASSERT_EQ(sql.size(), 1u) << ToUtf8(p.typed);
    EXPECT_EQ(sql[0], Format(u"IF EXISTS(SELECT ID FROM TabCisOrg WHERE Firma=%s ) \r\n"
                             u"  SELECT TOP 2 ID FROM TabCisOrg WHERE Firma=%0:s  \r\n ELSE \r\n"
                             u"  SELECT TOP 2 ID FROM TabCisOrg WHERE  (LTRIM(Firma) LIKE %s )   ",
                             {p.exact, p.prefix}));
    EXPECT_TRUE(IsValidTsql(sql[0])) << ToUtf8(p.typed);
  }
}

TEST_F(Vazby, AnIntegerKeyThatIsNotANumberNeverReachesSql) {
  Organizace(form->cbCislo, form->cbFirma);
  // The queued pick returns a key that is not a number. Leaving the combo throws a conversion
  // error before any statement with that text is opened, and the key stays null.
  host.QueuePick(u"x", u"5 OR 1=1");
  form->cbFirma->SetText(u"Kov");
  EXPECT_THROW(form->cbFirma->DoExit(), EConvertError);
  for (const String& sql : host.OpenedQueries()) EXPECT_THAT(ToUtf8(sql), Not(HasSubstr("1=1")));
  EXPECT_TRUE(id->IsNull());
}

// ---- Series -------------------------------------------------------------------------------------

TEST_F(Vazby, TypingIntoTheSecondComboKeepsTheSeriesAndRestrictsTheLookupToIt) {
  // The series combo is trimmed to "R1" after its own lookup. Typing into the code combo keeps the
  // series, and the code lookup is limited to it. The fourth control is made read-only and loses
  // its tab stop.
  napoj_CKoopDB(napoj, {.form = form.get(), .browse = 11150}, form->cbCislo, form->cbFirma, form->cbTreti,
                form->edJmeno, TplgKlicDB{.field_Name = u"IDOrg", .DataSource = source.get()});
  host.OnQueryContaining(u"FROM TabRadyCKoop").Returns({u"Rada"}, {{u"R1"}});
  form->cbCislo->SetText(u" R1 ");
  form->cbCislo->DoExit();
  EXPECT_EQ(form->cbCislo->Text(), u"R1");
  form->cbFirma->SetText(u"K7");
  EXPECT_EQ(form->cbCislo->Text(), u"R1") << "the series stays while another combo is typed into";
  form->cbFirma->DoExit();
  const std::vector<String> sql = Lookups();
  ASSERT_EQ(sql.size(), 2u);
  EXPECT_THAT(ToUtf8(sql[0]), HasSubstr("SELECT TOP 2 Rada FROM TabRadyCKoop WHERE Rada=N'R1'"));
  EXPECT_THAT(ToUtf8(sql[1]), HasSubstr("WHERE Kod=N'K7'  AND TabCKoop.Rada=N'R1')"));
  EXPECT_TRUE(form->edJmeno->ReadOnly());
  EXPECT_FALSE(form->edJmeno->TabStop());
  ExpectAllValidTsql(host.OpenedQueries());
}

// ---- The blocking check -------------------------------------------------------------------------

const std::vector<String> kSloupceBlokovani{u"Popis", u"Blokovano", u"Zakazano", u"Upozorneni"};
// The header that starts every message shown by the blocking check in these tests.
constexpr StringView kHlavicka = u"\001\003Upozornění\003\001\r\r";

TEST_F(Vazby, AForbiddenOrganisationIsShownAndRefused) {
  // A forbidden row is shown with its description trimmed and is refused without a question. The
  // table name matches regardless of case.
  host.OnQueryContaining(u"FROM TabCisOrg X WHERE X.ID=5")
      .Returns(kSloupceBlokovani, {{u"123 Kovo ", 0, 1, Variant::Null()}});
  EXPECT_EQ(KontrolaBlokovani(ostrel, u"tabcisorg", u"X.ID=5", true, nullptr, 0), kBlokovaniZakazano);
  EXPECT_EQ(host.ShownInfos(),
            (std::vector<String>{String(kHlavicka) + u"123 Kovo\r\rVybraná organizace je zakázána."}));
  EXPECT_THAT(host.CallsOf(u"AskYesNo"), IsEmpty());
  ExpectAllValidTsql(host.OpenedQueries());
}

TEST_F(Vazby, ABlockedOrganisationIsAskedAboutAndTheAnswerDecides) {
  // A blocked row is put to the user twice. Yes accepts it as blocked, while no turns it into
  // forbidden.
  host.OnQueryContaining(u"FROM TabCisOrg X").Returns(kSloupceBlokovani, {{u"123 Kovo", 1, 0, Variant::Null()}});
  host.QueueYesNo(true);
  host.QueueYesNo(false);
  EXPECT_EQ(KontrolaBlokovani(ostrel, u"TabCisOrg", u"X.ID=5", true, nullptr, 0), kBlokovaniBlokovano);
  EXPECT_EQ(KontrolaBlokovani(ostrel, u"TabCisOrg", u"X.ID=5", true, nullptr, 0), kBlokovaniZakazano);
  const String otazka = String(kHlavicka) + u"123 Kovo\r\rVybraná organizace je blokovaná.\r\rPřesto vybrat ?";
  EXPECT_THAT(host.CallsOf(u"AskYesNo"),
              ElementsAre(HostCall{u"AskYesNo", {otazka, u"0"}}, HostCall{u"AskYesNo", {otazka, u"0"}}));
}

TEST_F(Vazby, AWarningAloneIsShownAndAccepted) {
  // A row that is neither blocked nor forbidden shows its trimmed warning and is accepted.
  host.OnQueryContaining(u"FROM TabZakazka X").Returns(kSloupceBlokovani, {{u"Z1 Most", 0, 0, u" Platí zálohy "}});
  EXPECT_EQ(KontrolaBlokovani(ostrel, u"TabZakazka", u"X.ID=9", true, nullptr, 0), kBlokovaniNic);
  EXPECT_EQ(host.ShownInfos(), (std::vector<String>{String(kHlavicka) + u"Z1 Most\r\rPlatí zálohy"}));
}

TEST_F(Vazby, EightBlockedRowsListFiveThenDotsThenTheCount) {
  std::vector<std::vector<Variant>> rows;
  // With eight rows, five descriptions are listed, then "..." and the total. The warning text is
  // left out.
  for (int i = 1; i <= 8; ++i) rows.push_back({Format(u"Sklad %d", {i}), true, false, u"dropped with many rows"});
  host.OnQueryContaining(u"FROM TabUmisteni X").Returns(kSloupceBlokovani, rows);
  EXPECT_EQ(KontrolaBlokovani(ostrel, u"TabUmisteni", u"X.Kod LIKE N'S%'", false, nullptr, 0), kBlokovaniBlokovano);
  EXPECT_EQ(host.ShownInfos(),
            (std::vector<String>{String(kHlavicka) +
                                 u"Sklad 1\rSklad 2\rSklad 3\rSklad 4\rSklad 5\r...\r(Celkový počet záznamů: 8)\r\r"
                                 u"Vybrané umístění je blokované."}));
}

TEST_F(Vazby, ACostCentresStateIsReadInThePeriodAndOtherTablesAreNotChecked) {
  // For the cost centre, period 7 joins its per-period definition. TabMJ is accepted with no
  // query, so only one statement is opened.
  KontrolaBlokovani(ostrel, u"TabStrom", u"X.Cislo=N'100'", true, nullptr, 7);
  EXPECT_EQ(KontrolaBlokovani(ostrel, u"TabMJ", u"X.Kod=N'ks'", true, nullptr, 0), kBlokovaniNic);
  ASSERT_EQ(host.OpenedQueries().size(), 1u);
  EXPECT_EQ(host.OpenedQueries()[0],
            u"SELECT X.Cislo+N' '+X.Nazev, convert(int,D.Blokovano), convert(int,D.Zakazano), NULL FROM TabStrom X "
            u"INNER JOIN TabStromDef D ON (D.IdStrom=X.ID AND D.IdObdobi=7) WHERE X.Cislo=N'100'");
  ExpectAllValidTsql(host.OpenedQueries());
}

TEST_F(Vazby, AForbiddenMatchLeavesTheKeyEmptyAndTheFocusInTheCombo) {
  // The lookup finds row 5, but its blocking check forbids it, so the key stays null while the
  // text and the focus stay in the combo.
  Shoda({5});
  host.OnQueryContaining(u"FROM TabCisOrg X WHERE X.ID=5")
      .Returns(kSloupceBlokovani, {{u"123 Kovo", 0, 1, Variant::Null()}});
  Organizace(form->cbCislo, form->cbFirma);
  Run([](auto& s) { s.Type(u"cbCislo", u"123").Press(VK_TAB).ExpectFocus(u"cbCislo").Press(VK_ESCAPE); });
  EXPECT_TRUE(id->IsNull());
  EXPECT_EQ(form->cbCislo->Text(), u"123");
}

// ---- Special members ----------------------------------------------------------------------------

TEST_F(Vazby, ACostCentreInOneComboShowsNameAndNumberAndLooksANameUpAmongNames) {
  host.OnQuery(u"SELECT Cislo,Nazev FROM TabStrom WHERE cislo=N'100' ")
      .Returns({u"Cislo", u"Nazev"}, {{u"100", u"Dílna"}});
  // One combo shows "name (number)" as both text and hint. Typing a name nulls the key at once.
  // Leaving looks the name up among names, and the found number is then checked in the session's
  // period, which is 1.
  napoj_StromAllIn1DB(napoj, {.form = form.get(), .browse = 11006}, form->cbCislo,
                      TplgKlicDB{.field_Name = u"Stredisko", .DataSource = source.get()});
  text->SetAsString(u"100");
  napoj.UpdateAndNaplnAll(true, false, false);
  EXPECT_EQ(form->cbCislo->Text(), u"Dílna (100)");
  EXPECT_EQ(form->cbCislo->Hint(), u"Dílna (100)");
  host.ClearLog();
  host.OnQueryContaining(u"IF EXISTS(SELECT Cislo FROM TabStrom WHERE Nazev=").Returns({u"Cislo"}, {{u"100"}});
  form->cbCislo->SetText(u"Dílna");
  EXPECT_TRUE(text->IsNull());
  form->cbCislo->DoExit();
  EXPECT_EQ(text->AsString(), u"100");
  const std::vector<String> sql = host.OpenedQueries();
  ASSERT_GE(sql.size(), 2u);
  EXPECT_THAT(ToUtf8(sql[0]), HasSubstr("WHERE Nazev=N'Dílna'"));
  EXPECT_THAT(ToUtf8(sql[1]), HasSubstr("D.IdObdobi=1) WHERE X.Cislo=N'100'")) << "the session's period";
  ExpectAllValidTsql(sql);
}

TEST_F(Vazby, APayrollPeriodIsShownAndTypedAsMonthAndYear) {
  host.OnQuery(u"SELECT Mesic,Rok FROM TabMzdObd WHERE IdObdobi=3 ").Returns({u"Mesic", u"Rok"}, {{3, 2025}});
  host.OnQuery(u"SELECT Mesic,Rok FROM TabMzdObd WHERE IdObdobi=4 ").Returns({u"Mesic", u"Rok"}, {{4, 2025}});
  host.OnQuery(u"SELECT TOP 2 IdObdobi FROM TabMzdObd WHERE Mesic=4 AND Rok=2025 ").Returns({u"IdObdobi"}, {{4}});
  napoj_MzdObdDB(napoj, {.form = form.get(), .browse = 300}, form->cbCislo,
                 TplgKlicDB{.field_Name = u"IDOrg", .DataSource = source.get()});
  id->SetAsInteger(3);
  napoj.UpdateAndNaplnAll(true, false, false);
  EXPECT_EQ(form->cbCislo->Text(), u"03 \\ 2025");
  EXPECT_EQ(form->cbCislo->EditMask(), u"99 \\\\ 9999;1; ");
  form->cbCislo->SetText(u"04 \\ 2025");
  form->cbCislo->DoExit();
  EXPECT_EQ(id->AsInteger(), 4);
  ExpectAllValidTsql(host.OpenedQueries());
}

TEST_F(Vazby, ANumberBindingWritesTheRoundedValueOnExitAndLeavesAnEmptyFieldNull) {
  // An empty calculator edit leaves the price null on exit. 12.346 is stored as 12.35 because the
  // column's precision is 2. The returned holder is the first item's key, and that item has no
  // napojovatko.
  TLocalField* cislo =
      napoj_floatDB(napoj, form.get(), form->calc, TplgKlicDB{.field_Name = u"Cena", .DataSource = source.get()});
  napoj.UpdateAndNaplnAll(true, false, false);
  EXPECT_EQ(form->calc->Text(), u"");
  form->calc->DoExit();
  EXPECT_TRUE(cena->IsNull());
  form->calc->SetValue(12.346);
  form->calc->DoExit();
  EXPECT_DOUBLE_EQ(cena->AsFloat(), 12.35);
  EXPECT_EQ(cislo, napoj.Item(0)->fieldID);
  EXPECT_FALSE(napoj.Item(0)->napojovatko);
}

TEST_F(Vazby, TheVariantItemOfGoodsIsEnabledOnlyWhenAnotherVariantExists) {
  host.OnQueryContaining(u"SELECT SkupZbo,RegCis,Nazev1 FROM TabKmenZbozi WHERE ID=")
      .Returns({u"SkupZbo", u"RegCis", u"Nazev1"}, {{u"100", u"000042", u"Vrták 6"}});
  // After the fill, the query that excludes ID 8 answers 1, which enables the menu item and the
  // button.
  host.OnQueryContaining(u"IF EXISTS(SELECT * FROM TabKmenZbozi KZ WHERE").Returns({u""}, {{0}});
  host.OnQueryContaining(u"IF EXISTS(SELECT * FROM TabKmenZbozi KZ WHERE KZ.ID<>8 AND ").Returns({u""}, {{1}});
  // The button is captioned at binding and stays disabled until a fill finds another variant. The
  // pick started from the menu is limited to goods with the same IDKusovnik and montaz as ID 8.
  // Typing into the name clears the choice and disables the button again.
  TButton& tlacitko = New<TButton>(*form);
  TObjNapojKmenZbozi* n =
      napoj_KmenZboziDB(napoj, {.form = form.get(), .browse = 9}, form->cbCislo, form->cbFirma, form->cbTreti, nullptr,
                        TplgKlicDB{.field_Name = u"IDOrg", .DataSource = source.get()}, &tlacitko);
  EXPECT_EQ(tlacitko.Caption(), u"Změna varianty");
  EXPECT_FALSE(tlacitko.Enabled());
  id->SetAsInteger(8);
  napoj.UpdateAndNaplnAll(true, false, false);
  EXPECT_TRUE(n->MenuZmenaVarianty->Visible());
  EXPECT_TRUE(n->MenuZmenaVarianty->Enabled());
  EXPECT_TRUE(tlacitko.Enabled());
  EXPECT_EQ(form->cbCislo->PopupMenu(), n->FPopupMenu.get());
  host.QueuePick(9);
  n->MenuZmenaVarianty->Click();
  EXPECT_EQ(id->AsInteger(), 9);
  const auto picks = host.CallsOf(u"SelectFromBrowseEx");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].arguments[3],
            u"TabKmenZbozi.IDKusovnik=(SELECT KZ.IDKusovnik FROM TabKmenZbozi KZ WHERE KZ.ID=8 AND "
            u"KZ.montaz=TabKmenZbozi.montaz)");
  form->cbFirma->SetText(u"x");
  EXPECT_FALSE(tlacitko.Enabled());
  ExpectAllValidTsql(host.OpenedQueries());
}

}  // namespace
