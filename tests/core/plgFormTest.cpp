// The base forms: size limits, minimising with the host, accelerator letters, the action menu by
// category, remembered placements and the validation through the bindings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgForm.h"
#include "core/plgForm_Korvex.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "vcl/ActnList.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A window designed with the given maximum size.
class TfrmOmezeny : public TfrmPlgPredek {
 public:
  // The limits are set in the body, after the base constructor has run, so the test sees which
  // designed limits the base form clears afterwards and which it keeps.
  TfrmOmezeny(TComponent* owner, int32_t maxSirka, int32_t maxVyska) : TfrmPlgPredek(owner) {
    Constraints().SetMaxWidth(maxSirka);
    Constraints().SetMaxHeight(maxVyska);
  }
};

// The designed maximum width and height, then the limits expected once the window exists; a
// cleared limit reads 0.
struct Omezeni {
  int32_t sirka;
  int32_t vyska;
  int32_t ocekavanaSirka;
  int32_t ocekavanaVyska;
};

class Velikost : public ::testing::TestWithParam<Omezeni> {};

// A dispensary window with labels, buttons and actions of the test's choosing.
class TfrmVydejna : public TfrmPlgPredek_Korvex {
 public:
  // The caption is set before the design callback runs, and ScriptedDriver finds the window by
  // that caption ("Výdejna"). An empty callback leaves the window without controls or actions.
  TfrmVydejna(TComponent* owner, const Ostrel& session, std::function<void(TfrmVydejna&)> navrh)
      : TfrmPlgPredek_Korvex(owner, session) {
    SetCaption(u"Výdejna");
    if (navrh) navrh(*this);
  }
  // Besides the label, an edit is created and made its focus control; the form owns and parents
  // both. The label's caption is the one that later gets an accelerator letter.
  TLabel& Label(const String& titulek) {
    TLabel& label = New<TLabel>(*this);
    label.SetParent(this);
    label.SetCaption(titulek);
    TEdit& edit = New<TEdit>(*this);
    edit.SetParent(this);
    label.SetFocusControl(&edit);
    return label;
  }
  TButton& Button(const String& titulek) {
    TButton& button = New<TButton>(*this);
    button.SetParent(this);
    button.SetCaption(titulek);
    return button;
  }
  // The action joins ActionListEdit, and its category decides where it lands in the action menu: a
  // top item, a sub-item, or no item at all.
  TAction& Akce(const String& titulek, const String& kategorie) {
    TAction& akce = New<TAction>(*this);
    akce.SetCaption(titulek);
    akce.SetCategory(kategorie);
    akce.SetActionList(ActionListEdit);
    return akce;
  }
};

// A binding that refuses the form's data.
class TOdmitajiciNapoj : public TObjNapoj {
 public:
  using TObjNapoj::TObjNapoj;
  // Every override is a no-op except dataOK, which always reports the data as wrong, so any
  // validation that goes through the bindings fails.
  void napln(bool) override {}
  void nextControl() override {}
  bool IsRO() override { return false; }
  bool dataOK() override { return false; }
};

// The host answers the TabHGlob query with one row of zeros for the four columns. The placement
// history is cleared before and after each test, so a placement remembered in one test never
// reaches another.
class ZakladniFormular : public ::testing::Test {
 protected:
  ZakladniFormular() {
    host.OnQuery(u"SELECT * FROM TabHGlob")
        .Returns({u"DelkaPoziceKV", u"ZarovnaniPoziceKV", u"DelkaRegCislaZbozi", u"ZarovnaniRegCislaZbozi"},
                 {{Variant(0), Variant(0), Variant(0), Variant(0)}});
    plgHistorieFormularu().clear();
  }
  ~ZakladniFormular() override { plgHistorieFormularu().clear(); }
  // Each call makes a new window with no owner, on a session over this fixture's host.
  Owned<TfrmVydejna> Okno(std::function<void(TfrmVydejna&)> navrh = {}) {
    return Make<TfrmVydejna>(nullptr, Ostrel(&host), std::move(navrh));
  }
  ScriptedSession host;
};

}  // namespace

// Traced through the three cases: 1024×768 is kept whole; 800×600 is cleared to 0×0; 800×768 loses
// only the width, so each limit is judged on its own. The client size stays 312×213 in every case.
TEST_P(Velikost, OnlyTheDesignDefaultLimitsAreCleared) {
  const Omezeni& o = GetParam();
  const Owned<TfrmOmezeny> okno = Make<TfrmOmezeny>(nullptr, o.sirka, o.vyska);
  EXPECT_EQ(okno->Constraints().MaxWidth(), o.ocekavanaSirka);
  EXPECT_EQ(okno->Constraints().MaxHeight(), o.ocekavanaVyska);
  EXPECT_EQ(okno->ClientWidth(), 312);
  EXPECT_EQ(okno->ClientHeight(), 213);
}

INSTANTIATE_TEST_SUITE_P(Navrhy, Velikost,
                         ::testing::Values(Omezeni{800, 600, 0, 0}, Omezeni{1024, 768, 1024, 768},
                                           Omezeni{800, 768, 0, 768}));

// The host is restored first so the test starts from a normal host, and again at the end so later
// tests do not inherit a minimised one. The expected Left is the work area's width minus the
// window's width, halved.
TEST(ZakladniOkno, ShowingCentresItAndMinimisingMinimisesTheHost) {
  const Owned<TfrmPlgPredek> okno = Make<TfrmPlgPredek>(nullptr);
  okno->SetCaption(u"Základ");
  Application().Restore();
  ScriptedDriver driver;
  driver.When(u"Základ").SystemCommand(SC_MINIMIZE).Close();
  okno->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_TRUE(Application().Minimized());
  EXPECT_EQ(okno->WindowState(), TWindowState::wsNormal) << "the host goes down, not the window";
  const TRect oblast = Screen().WorkAreaRect();
  EXPECT_EQ(okno->Left(), (oblast.Width() - okno->Width()) / 2);
  Application().Restore();
}

TEST_F(ZakladniFormular, AcceleratorsGoToTheFirstFreeLatinLetterInComponentOrder) {
  TLabel* cislo = nullptr;
  TLabel* cesta = nullptr;
  TButton* ab = nullptr;
  TLabel* dvouradkovy = nullptr;
  const Owned<TfrmVydejna> okno = Okno([&](TfrmVydejna& f) {
    cislo = &f.Label(u"Číslo");
    cesta = &f.Label(u"Cesta");
    f.Button(u"A");
    f.Button(u"B");
    ab = &f.Button(u"Ab");
    // A "&" in a caption's second line reserves its letter before any other caption is handled.
    dvouradkovy = &f.Label(u"Datum\r&Ixx");
  });
  ScriptedDriver driver;
  driver.When(u"Výdejna").Close();
  okno->ShowModal();
  EXPECT_EQ(cislo->Caption(), u"Čí&slo");
  EXPECT_EQ(cesta->Caption(), u"&Cesta");
  EXPECT_EQ(ab->Caption(), u"Ab") << "A and B are taken";
  EXPECT_EQ(dvouradkovy->Caption(), u"Datum\r&Ixx");
  EXPECT_TRUE(okno->Pole.test('I'));
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

// With O forbidden, "Ok" takes k; the lone "\r" becomes "\r\n".
TEST_F(ZakladniFormular, ForbiddenLettersAreSkippedAndLinesAreRewrittenWithCrLf) {
  TButton* tlacitko = nullptr;
  const Owned<TfrmVydejna> okno = Okno([&](TfrmVydejna& f) { tlacitko = &f.Button(u"Ok\rdál"); });
  okno->zakazaneZnaky.set('O');
  ScriptedDriver driver;
  driver.When(u"Výdejna").Close();
  okno->ShowModal();
  EXPECT_EQ(tlacitko->Caption(), u"O&k\r\ndál");
}

// Five actions give three top items in creation order. The first action of a category becomes the
// top item and later ones of that category become its sub-items. An empty category gets its own
// top item, and kKategorieMimoMenu gets none.
TEST_F(ZakladniFormular, TheActionMenuGroupsActionsByCategory) {
  const Owned<TfrmVydejna> okno = Okno([](TfrmVydejna& f) {
    f.Akce(u"Skupina A", u"A");
    f.Akce(u"Druhá A", u"A");
    f.Akce(u"Bez kategorie", u"");
    f.Akce(u"Skryta", String(kKategorieMimoMenu));
    f.Akce(u"Skupina B", u"B");
  });
  const TMenuItem& menu = okno->PopupMenuEdit->Items();
  ASSERT_EQ(menu.Count(), 3);
  EXPECT_EQ(menu.Items(0)->Caption(), u"Skupina A");
  ASSERT_EQ(menu.Items(0)->Count(), 1);
  EXPECT_EQ(menu.Items(0)->Items(0)->Caption(), u"Druhá A");
  EXPECT_EQ(menu.Items(1)->Caption(), u"Bez kategorie");
  EXPECT_EQ(menu.Items(1)->Count(), 0);
  EXPECT_EQ(menu.Items(2)->Caption(), u"Skupina B");
  EXPECT_EQ(menu.Items(2)->Count(), 0);
  EXPECT_TRUE(okno->SpeedButtonAkce->Visible());
  EXPECT_FALSE(Okno()->SpeedButtonAkce->Visible()) << "no actions, no menu button";
}

// One click pops the menu up once, at the button's centre turned into screen coordinates.
TEST_F(ZakladniFormular, TheMenuButtonOpensTheMenuWhereTheUserClicked) {
  const Owned<TfrmVydejna> okno = Okno([](TfrmVydejna& f) { f.Akce(u"Tisk", u""); });
  ScriptedDriver driver;
  driver.When(u"Výdejna").Click(u"SpeedButtonAkce").Close();
  okno->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_EQ(okno->PopupMenuEdit->PopupCount(), 1);
  const TSpeedButton& tlacitko = *okno->SpeedButtonAkce;
  EXPECT_EQ(okno->PopupMenuEdit->LastPopupPoint(),
            tlacitko.ClientToScreen(TPoint{tlacitko.Width() / 2, tlacitko.Height() / 2}));
  EXPECT_EQ(tlacitko.Caption(), u"") << "NastaveniCtiOznamu clears it";
}

// SetBounds(40, 50, 500, 400) gives the rectangle {40, 50, 540, 450}, which is left plus width and
// top plus height. The placement is stored only when the window is destroyed, so a window opened
// while the first still lives does not get it.
TEST_F(ZakladniFormular, AReopenedWindowOfTheSameClassTakesItsLastPlacement) {
  ScriptedDriver driver;
  Owned<TfrmVydejna> prvni = Okno();
  driver.When(u"Výdejna").Check([&](IFormView&) { prvni->SetBounds(40, 50, 500, 400); }).Close();
  prvni->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // Destroying it remembers where it was.
  const Owned<TfrmVydejna> uvodni = Okno();
  EXPECT_NE(uvodni->BoundsRect(), (TRect{40, 50, 540, 450})) << "the first one is still open";
  prvni.reset();
  Owned<TfrmVydejna> druhe = Okno();
  driver.When(u"Výdejna").Close();
  druhe->ShowModal();
  EXPECT_EQ(druhe->BoundsRect(), (TRect{40, 50, 540, 450}));
  // A new process (the list cleared) uses the designed placement again.
  druhe.reset();
  plgHistorieFormularu().clear();
  EXPECT_EQ(Okno()->ClientWidth(), 312);
}

// The window is destroyed at the end of the block; with SaveHistory off, it leaves the list empty.
TEST_F(ZakladniFormular, AWindowThatDoesNotRememberLeavesNoPlacement) {
  {
    const Owned<TfrmVydejna> okno = Okno();
    okno->SaveHistory = false;
  }
  EXPECT_TRUE(plgHistorieFormularu().empty());
}

// The OK button carries mrOk, but its handler calls Validace. With a refusing binding, Validace
// resets the form's ModalResult to 0 (the driver's Expect) and shows the host's message, so the
// window stays open until the driver closes it, which gives mrCancel.
TEST_F(ZakladniFormular, ValidaceKeepsTheWindowOpenWhenABindingRefuses) {
  TButton* ok = nullptr;
  const Owned<TfrmVydejna> okno = Okno([&](TfrmVydejna& f) {
    ok = &f.Button(u"OK");
    ok->SetName(u"bOK");
    ok->SetModalResult(mrOk);
    ok->OnClick = [&f, ok](TObject*) { f.Validace(ok); };
  });
  // The binding is added after construction, on the form's own session and with the form itself.
  okno->napojovatko->Add(std::make_unique<TOdmitajiciNapoj>(okno->FOstrel, okno.get()));
  ScriptedDriver driver;
  driver.When(u"Výdejna").Click(u"bOK").Expect(u"", u"ModalResult", u"0").Close();
  EXPECT_EQ(okno->ShowModal(), mrCancel);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_TRUE(std::any_of(host.Calls().begin(), host.Calls().end(),
                          [](const HostCall& c) { return c.Text().find(u"Údaje nejsou korektně zadány.") != std::u16string::npos; }));
}
