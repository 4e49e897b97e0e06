// The bar-code window for a new line: a reader's code arrives as it was meant on any keyboard
// layout and is looked up once, in loan mode for the stock item of the current warehouse, in
// return mode for the outstanding loans matching the document's header; what is not found is
// reported and the storekeeper scans again; the manual pick; codes that reach SQL only as
// literals; the reader object's handler chaining.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgMain.h"
#include "dispensary/VydejnaSada.h"
#include "dispensary/pfrZadejBarCode.h"
#include "dispensary/poBarCode.h"
#include "framework/PomFunkPlg.h"
#include "support/TsqlAssert.h"
#include "vcl/Keyboard.h"

namespace {

using namespace vydejna_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The outcome of one showing: go's answer and its two outputs (both start at -1).
struct Vysledek {
  bool ok = false;
  int32_t stavSkladu = -1;
  int32_t kolega = -1;
  bool operator==(const Vysledek&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Vysledek& v) {
  return out << (v.ok ? "item " : "none ") << v.stavSkladu << "/" << v.kolega;
}

const std::vector<String> kSloupce{u"ID", u"ID"};

class CarovyKod : public PrisnyHostitel {
 protected:
  void SetUp() override {
    PrisnyHostitel::SetUp();
    SysSetKeyboardLayout(kLayoutUS);
  }
  void TearDown() override {
    SysSetKeyboardLayout(kLayoutUS);
    PrisnyHostitel::TearDown();
  }
  // Shows the window through its entry point while the user plays `kroky`.
  Vysledek Okno(bool vydej, const std::function<void(ScriptedDriver::FormScript&)>& kroky,
                const TFiltrHlavicky& f = {}) {
    ScriptedDriver driver;
    kroky(driver.When(u"TfrmZadejBarCode"));
    Vysledek v;
    v.ok = TfrmZadejBarCode::go(ostrel, vydej, v.stavSkladu, v.kolega, f.IDOrg, f.IDZakazka, f.CisloStrediska, f.IDPrac,
                                f.Operace_IDPrikaz, f.Operace_Doklad, f.Operace_Alt, f.IDZam, 9);
    EXPECT_THAT(driver.Failures(), IsEmpty());
    return v;
  }
  // The lookups the window sent.
  std::vector<String> Hledani() const {
    std::vector<String> dotazy;
    for (const String& sql : host.OpenedQueries())
      if (sql.find(u"tabBarCodeZbo") != String::npos) dotazy.push_back(sql);
    return dotazy;
  }
};

const String kHledaniVydeje =
    u"select SS.ID, 0 \r  from tabBarCodeZbo BC \r"
    u"  inner join tabStavSkladu SS on SS.IDKmenZbozi=BC.IDKmenZbo and SS.IDSklad=N'001' \r"
    u"  where BC.BarCode=N'123-45' ";

// A reader presses the US keys of "123-45": on the Czech layout they type "+ěš=čř", yet the field
// holds the code the reader meant. While the code is pending no button is the default, so the
// Enter that ends it is looked up once and only then closes the window.
TEST_F(CarovyKod, AScannedCodeArrivesAsMeantOnEveryLayoutAndEnterLooksItUpOnce) {
  for (const uint32_t rozlozeni : {kLayoutCzech, kLayoutUS}) {
    SCOPED_TRACE(rozlozeni);
    host.ClearLog();
    SysSetKeyboardLayout(rozlozeni);
    host.OnQuery(kHledaniVydeje).Returns(kSloupce, {{Variant(501), Variant(0)}});
    const Vysledek v = Okno(true, [](auto& s) {
      s.ExpectFocus(u"EditBarCode")
          .Expect(u"ButtonOK", u"Default", u"True")
          .Scan(u"123-45")
          .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"EditBarCode")->text, u"123-45"); })
          .Expect(u"ButtonOK", u"Default", u"False")
          .Scan(u"\r");
    });
    EXPECT_EQ(v, (Vysledek{true, 501, 0}));
    EXPECT_THAT(Hledani(), ElementsAre(kHledaniVydeje));
  }
  // A person typing on the Czech layout gets the reader's characters too: the digit keys count.
  SysSetKeyboardLayout(kLayoutCzech);
  host.ClearLog();
  host.OnQuery(kHledaniVydeje).Returns(kSloupce, {{Variant(501), Variant(0)}});
  EXPECT_EQ(Okno(true, [](auto& s) { s.TypeKeys(u"+ěš=čř").Click(u"ButtonOK"); }), (Vysledek{true, 501, 0}));
  EXPECT_THAT(Hledani(), ElementsAre(kHledaniVydeje));
}

// OK by its accelerator leaves the focus in the field: the pending code is looked up on the way and
// the window closes with its item.
TEST_F(CarovyKod, OkWhileACodeIsPendingLooksItUpFirst) {
  host.OnQuery(kHledaniVydeje).Returns(kSloupce, {{Variant(501), Variant(0)}});
  EXPECT_EQ(Okno(true, [](auto& s) { s.Scan(u"123-45").Expect(u"ButtonOK", u"Caption", u"&OK").Press(scAlt | 'O'); }),
            (Vysledek{true, 501, 0}));
  EXPECT_THAT(Hledani(), ElementsAre(kHledaniVydeje));
}

// Loan mode from a production order's operation: only the tools it names, open and current.
TEST_F(CarovyKod, LoanModeFindsTheStockItemOfTheCurrentWarehouseAmongTheOrdersTools) {
  host.environment.warehouse = u"S'2";
  const String hledani =
      u"select SS.ID, 0 \r  from tabBarCodeZbo BC \r"
      u"  inner join tabStavSkladu SS on SS.IDKmenZbozi=BC.IDKmenZbo and SS.IDSklad=N'S''2' \r"
      u"  where BC.BarCode=N'K7'  AND SS.IDKmenZbozi IN (SELECT PrNV.Naradi FROM TabPrNVazby PrNV WHERE "
      u"PrNV.IDPrikaz=300 AND dbo.hf_GetPrPDokladForPrNV(PrNV.ID)=20 AND (ISNULL(PrNV.AltOperace,'')='' OR "
      u"PrNV.AltOperace=N'B') AND PrNV.Uzavreno=0 AND PrNV.IDOdchylkyDo IS NULL)";
  host.OnQuery(hledani).Returns(kSloupce, {{Variant(77), Variant(0)}});
  const Vysledek v = Okno(true, [](auto& s) { s.Scan(u"K7\r"); },
                          {.IDOrg = 5, .Operace_IDPrikaz = 300, .Operace_Doklad = 20, .Operace_Alt = u"B"});
  EXPECT_EQ(v, (Vysledek{true, 77, 0}));
  EXPECT_THAT(Hledani(), ElementsAre(hledani));
}

const String kHledaniVratky =
    u"select SS.ID, P.ID \r  from tabBarCodeZbo BC \r"
    u"  inner join tabStavSkladu SS on SS.IDKmenZbozi=BC.IDKmenZbo and SS.IDSklad=N'001' \r"
    u"  inner join KTabQDPohyby P on P.IDStavSkladu=SS.ID and P.IDKolegy is null and P.Mnozstvi>P.MnozstviVracene "
    u"and P.spotreba=0\r"
    u"  inner join KTabQDDoklady D on D.ID=P.IDDoklad and D.realizovano=1 and D.CisloSkladu=N'001'\r"
    u" and D.IDOrg=5 and D.IDZakazka=6 and D.CisloStrediska=N'100' and D.IDPrac=7 and D.Operace_IDPrikaz=300 and "
    u"D.Operace_Doklad=20 and D.Operace_Alt=N'B' and D.IDZam=8  where BC.BarCode=N'K7'";
const TFiltrHlavicky kHlavicka{.IDOrg = 5,
                               .IDZakazka = 6,
                               .CisloStrediska = u"100",
                               .IDPrac = 7,
                               .Operace_IDPrikaz = 300,
                               .Operace_Doklad = 20,
                               .Operace_Alt = u"B",
                               .IDZam = 8};

// Return mode: one outstanding loan closes with it, several with the stock item alone (the loan is
// chosen afterwards).
TEST_F(CarovyKod, ReturnModeClosesWithTheLoanOrWithTheStockItemAloneWhenThereAreSeveral) {
  struct Pripad {
    const char* nazev;
    std::vector<std::vector<Variant>> radky;
    Vysledek vysledek;
  };
  const Pripad pripady[] = {
      {"one loan", {{Variant(77), Variant(901)}}, {true, 77, 901}},
      {"two loans", {{Variant(77), Variant(901)}, {Variant(77), Variant(902)}}, {true, 77, 0}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    host.ClearLog();
    host.OnQuery(kHledaniVratky).Returns(kSloupce, p.radky);
    EXPECT_EQ(Okno(
                  false, [](auto& s) { s.Scan(u"K7\r"); }, kHlavicka),
              p.vysledek);
    EXPECT_THAT(Hledani(), ElementsAre(kHledaniVratky));
  }
}

// A code nobody holds (its only loan stands on an unrealized document, which the lookup leaves
// out): reported with the code, the field emptied and focused for the next scan; OK without an
// item keeps the window open.
TEST_F(CarovyKod, ACodeNotFoundIsReportedAndTheFieldIsReadyForTheNextScan) {
  host.OnQueryContaining(u"from tabBarCodeZbo BC").Returns(kSloupce);
  const Vysledek v = Okno(false, [](auto& s) {
    s.Scan(u"K7\r")
        .ExpectFocus(u"EditBarCode")
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"EditBarCode")->text, u""); })
        .Expect(u"ButtonOK", u"Default", u"True")
        .Press(VK_RETURN)
        .ExpectFocus(u"EditBarCode")
        .Click(u"ButtonOK")
        .Press(VK_ESCAPE);
  });
  EXPECT_EQ(v, (Vysledek{false, -1, -1}));
  EXPECT_EQ(host.ShownErrors(), std::vector<String>{u"Čárový kód nenalezen (K7)"});
  ASSERT_EQ(Hledani().size(), 1u);
  EXPECT_NE(Hledani()[0].find(u"D.realizovano=1"), String::npos);
}

TEST_F(CarovyKod, EscapeWhileACodeIsPendingClosesWithoutALookup) {
  EXPECT_EQ(Okno(true, [](auto& s) { s.Scan(u"123").Press(VK_ESCAPE); }), (Vysledek{false, -1, -1}));
  EXPECT_THAT(Hledani(), IsEmpty());
  EXPECT_EQ(Okno(true, [](auto& s) { s.Scan(u"123").Click(u"ButtonStorno"); }), (Vysledek{false, -1, -1}));
  EXPECT_THAT(Hledani(), IsEmpty());
}

// The manual pick: the stock items of the current warehouse (and the order's tools) in loan mode,
// the outstanding loans matching the header in return mode; a cancelled pick leaves the window
// open with an empty field.
TEST_F(CarovyKod, TheManualPickOffersWhatTheLookupWouldFind) {
  host.QueuePickCancelled();
  host.QueuePick(Variant(55));
  EXPECT_EQ(Okno(true,
                 [](auto& s) {
                   s.Scan(u"12")
                       .Press(scCtrl | VK_RETURN)
                       .ExpectFocus(u"EditBarCode")
                       .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"EditBarCode")->text, u""); })
                       .Click(u"ButtonVyber");
                 },
                 {.Operace_IDPrikaz = 300}),
            (Vysledek{true, 55, 0}));
  const auto vydeje = host.CallsOf(u"SelectFromBrowse");
  ASSERT_EQ(vydeje.size(), 2u);
  EXPECT_EQ(vydeje[1],
            (HostCall{u"SelectFromBrowse",
                      {u"8", u"ID",
                       u"TabStavSkladu.IDSklad=N'001' AND TabStavSkladu.IDKmenZbozi IN (SELECT PrNV.Naradi FROM "
                       u"TabPrNVazby PrNV WHERE PrNV.IDPrikaz=300  AND PrNV.Uzavreno=0 AND PrNV.IDOdchylkyDo IS NULL)",
                       u"Výběr nářadí k zapůjčení", u"0"}}));

  host.QueuePick(Variant(77), Variant(901));
  EXPECT_EQ(Okno(
                false, [](auto& s) { s.Click(u"ButtonVyber"); }, kHlavicka),
            (Vysledek{true, 77, 901}));
  const auto vratky = host.CallsOf(u"SelectFromBrowseEx");
  ASSERT_EQ(vratky.size(), 1u);
  EXPECT_EQ(vratky[0],
            (HostCall{u"SelectFromBrowseEx",
                      {Format(u"%d", {HostitelskeCislo(bQDPohybyVydejRO)}), u"IDStavSkladu", u"ID",
                       u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
                       u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
                       u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.CisloSkladu=N'001' and "
                       u"D.IDOrg=5 and D.IDZakazka=6 and D.CisloStrediska=N'100' and D.IDPrac=7 and "
                       u"D.Operace_IDPrikaz=300 and D.Operace_Doklad=20 and D.Operace_Alt=N'B' and D.IDZam=8 )",
                       u"Výběr nářadí k vrácení", u"0", u"0", u"False", u"1"}}));
  EXPECT_THAT(Hledani(), IsEmpty());
  for (const HostCall& c : vydeje) EXPECT_TRUE(IsValidTsql(u"SELECT * FROM TabStavSkladu WHERE " + c.arguments[2]));
  EXPECT_TRUE(IsValidTsql(u"SELECT * FROM hvw_QDPohybyVydejRO WHERE " + vratky[0].arguments[3]));
}

// A code reaches SQL only as an N-literal of exactly what the field holds: apostrophes, semicolons,
// comment markers and letters beyond Latin find their item or none, and never change the query.
TEST_F(CarovyKod, AnyCodeFindsItsItemOrNoneAndNeverChangesTheQuery) {
  struct Pripad {
    std::u16string napsano;
    String kod;
    bool nalezen;
  };
  const Pripad pripady[] = {
      {u"AB'12", u"AB'12", true}, {u"X'; DELETE FROM KTABQDPOHYBY; --", u"X'; DELETE FROM KTABQDPOHYBY; --", false},
      {u"7/*", u"7/8", false},  // the reader's digit key wins over the shifted character
      {u"ŘEZ-1", u"ŘEZ-1", true}, {u"ab'; --", u"AB'; --", true},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(ToUtf8(p.kod));
    host.ClearLog();
    host.OnQueryContaining(u"from tabBarCodeZbo BC").Returns(kSloupce);
    const String hledani =
        u"select SS.ID, 0 \r  from tabBarCodeZbo BC \r"
        u"  inner join tabStavSkladu SS on SS.IDKmenZbozi=BC.IDKmenZbo and SS.IDSklad=N'001' \r"
        u"  where BC.BarCode=" +
        plgNStr(p.kod) + u" ";
    if (p.nalezen) host.OnQuery(hledani).Returns(kSloupce, {{Variant(66), Variant(0)}});
    const Vysledek v = Okno(true, [&](auto& s) {
      s.TypeKeys(p.napsano).Press(VK_RETURN);
      if (!p.nalezen) s.Press(VK_ESCAPE);
    });
    EXPECT_EQ(v, (p.nalezen ? Vysledek{true, 66, 0} : Vysledek{false, -1, -1}));
    EXPECT_THAT(Hledani(), ElementsAre(hledani));
  }
}

// The window as a storekeeper sees it: empty, with a scanned code, and ready again after a code
// that was not found (BRENOL_PICTURES=DIR keeps the pages and PNGs):
//   BRENOL_PICTURES=/tmp/carovy-kod build/dev/bin/test_dispensary --gtest_filter='CarovyKod.Pictures*'
TEST_F(CarovyKod, PicturesShowTheWindowEmptyWithACodeAndAfterACodeNotFound) {
  host.OnQueryContaining(u"from tabBarCodeZbo BC").Returns(kSloupce);
  ScriptedDriver driver;
  driver.When(u"TfrmZadejBarCode").Scan(u"123-45").Scan(u"\r").Press(VK_ESCAPE);
  const auto stranky = Vyfot(driver, "carovy-kod", [&] {
    int32_t stavSkladu = 0;
    int32_t kolega = 0;
    EXPECT_FALSE(TfrmZadejBarCode::go(ostrel, true, stavSkladu, kolega, 0, 0, u"", 0, 0, 0, u"", 0, 0));
  });
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_GE(stranky.size(), 2u);
  EXPECT_NE(Obsah(stranky.front().file).find("Čárový kód:"), std::string::npos);
  EXPECT_NE(Obsah(stranky[1].file).find("123-45"), std::string::npos);
}

// The reader object runs the handlers it replaced first and puts them back when it goes; on a
// field that no form owns it attaches to nothing.
TEST(BarCodeEd, ChainsTheHandlersItReplacesAndPutsThemBack) {
  SysSetKeyboardLayout(kLayoutUS);
  const Owned<TForm> form = Make<TForm>(nullptr);
  TEdit& edit = New<TEdit>(*form);
  edit.SetParent(form.get());
  std::vector<std::string> udalosti;
  edit.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { udalosti.push_back("down " + std::to_string(key)); };
  edit.OnKeyPress = [&](TObject*, char16_t& key) { udalosti.push_back("press " + std::to_string(key)); };
  edit.OnChange = [&](TObject*) { udalosti.push_back("change"); };
  edit.OnExit = [&](TObject*) { udalosti.push_back("exit"); };
  form->OnCloseQuery = [&](TObject*, bool&) { udalosti.push_back("close query"); };
  std::vector<String> kody;
  {
    TBarCodeEd ctecka(&edit, [&](const String& kod) { kody.push_back(kod); });
    ASSERT_TRUE(ctecka.Pripojeno());
    uint16_t klavesa = 'A';
    edit.OnKeyDown(&edit, klavesa, {});
    char16_t znak = u'a';
    edit.OnKeyPress(&edit, znak);
    EXPECT_EQ(znak, u'A');
    edit.SetText(u"A");
    edit.OnExit(&edit);
    bool lzeZavrit = true;
    form->OnCloseQuery(form.get(), lzeZavrit);
    EXPECT_THAT(udalosti, ElementsAre("down 65", "press 97", "change", "exit", "close query"));
  }
  EXPECT_THAT(kody, ElementsAre(u"A"));
  udalosti.clear();
  char16_t znak = u'x';
  edit.OnKeyPress(&edit, znak);
  bool lzeZavrit = true;
  form->OnCloseQuery(form.get(), lzeZavrit);
  EXPECT_THAT(udalosti, ElementsAre("press 120", "close query"));

  const Owned<TEdit> samotne = Make<TEdit>(nullptr);
  const TBarCodeEd nic(samotne.get(), [](const String&) {});
  EXPECT_FALSE(nic.Pripojeno());
  EXPECT_FALSE(static_cast<bool>(samotne->OnKeyDown));
}

}  // namespace
