// Forms made for a screen of more pixels per inch than the 96 they are designed at: the design
// scales once, when the form is made, and nothing changes at 96.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/ToolEdit.h"

namespace {

// The screen's pixels per inch for one test.
class Obrazovka {
 public:
  explicit Obrazovka(int32_t ppi) { Screen().SetPixelsPerInch(ppi); }
  ~Obrazovka() { Screen().SetPixelsPerInch(0); }
  Obrazovka(const Obrazovka&) = delete;
  Obrazovka& operator=(const Obrazovka&) = delete;
};

// A small design of the usual shapes: a tool bar along the top, a list filling the rest, a panel
// at the bottom with a button kept at its right edge, an edit with a button, a status bar, a
// picture, size limits, and a design that says it is not to be scaled.
class TNavrh : public TForm {
 public:
  explicit TNavrh(TComponent* owner) : TForm(owner) {
    SetScaled(false);
    SetClientWidth(400);
    SetClientHeight(300);
    Constraints().SetMinWidth(300);
    Constraints().SetMinHeight(200);
    Lista = Pridej<TPanel>(this, 0, 0, 400, 30);
    Lista->SetAlign(TAlign::alTop);
    Dole = Pridej<TPanel>(this, 0, 250, 400, 50);
    Dole->SetAlign(TAlign::alBottom);
    Seznam = Pridej<TListView>(this, 0, 30, 400, 220);
    Seznam->SetAlign(TAlign::alClient);
    Seznam->AddColumn().SetWidth(100);
    Seznam->AddColumn().SetWidth(250);
    Tlacitko = Pridej<TButton>(Dole, 317, 13, 75, 25);
    Tlacitko->SetAnchors(akRight | akBottom);
    Popisek = Pridej<TLabel>(Dole, 8, 17, 97, 13);
    Pole = Pridej<TComboEdit>(Dole, 106, 13, 121, 21);
    Stav = Pridej<TStatusBar>(Lista, 0, 0, 200, 20);
    Stav->AddPanel().SetWidth(50);
    Obrazek = Pridej<TImage>(Lista, 250, 2, 0, 0);
    OnCreate = [this](TObject*) { SirkaPriVytvoreni = ClientWidth(); };
  }

  template <class C>
  C* Pridej(TWinControl* rodic, int32_t x, int32_t y, int32_t sirka, int32_t vyska) {
    C& c = New<C>(*this);
    c.SetParent(rodic);
    c.SetBounds(x, y, sirka, vyska);
    return &c;
  }

  TPanel* Lista;
  TPanel* Dole;
  TListView* Seznam;
  TButton* Tlacitko;
  TLabel* Popisek;
  TComboEdit* Pole;
  TStatusBar* Stav;
  TImage* Obrazek;
  int32_t SirkaPriVytvoreni = 0;
};

struct Rozmery {
  TRect dole, seznam, tlacitko, popisek, pole;
  int32_t sirka, vyska, minSirka, minVyska, pismo, sloupec, panel, tlacitkoPole;
  bool operator==(const Rozmery&) const = default;
};

void PrintTo(const TRect& r, std::ostream* os) { *os << r.Left << "," << r.Top << "-" << r.Right << "," << r.Bottom; }
void PrintTo(const Rozmery& r, std::ostream* os) {
  for (const TRect& b : {r.dole, r.seznam, r.tlacitko, r.popisek, r.pole}) {
    PrintTo(b, os);
    *os << " ";
  }
  for (const int32_t v : {r.sirka, r.vyska, r.minSirka, r.minVyska, r.pismo, r.sloupec, r.panel, r.tlacitkoPole})
    *os << v << " ";
}

Rozmery Zmer(const TNavrh& f) {
  return {f.Dole->BoundsRect(), f.Seznam->BoundsRect(), f.Tlacitko->BoundsRect(), f.Popisek->BoundsRect(),
          f.Pole->BoundsRect(),  f.ClientWidth(),       f.ClientHeight(),         f.Constraints().MinWidth(),
          f.Constraints().MinHeight(), f.Popisek->Font().Height(), f.Seznam->Column(1).Width(),
          f.Stav->Panel(0).Width(), f.Pole->ButtonWidth()};
}

TEST(Scaling, EveryLengthOfTheDesignScalesWithTheScreenAndNothingChangesAt96) {
  struct Pripad {
    int32_t ppi;
    Rozmery ocekavane;
  };
  const Pripad pripady[] = {
      {96,
       {{0, 250, 400, 300}, {0, 30, 400, 250}, {317, 13, 392, 38}, {8, 17, 105, 30}, {106, 13, 227, 34},
        400, 300, 300, 200, -11, 250, 50, 21}},
      // Edges scale, so the button keeps its distance to the panel's right edge (8 * 1.25 = 10).
      {120,
       {{0, 313, 500, 375}, {0, 38, 500, 313}, {396, 16, 490, 48}, {10, 21, 131, 38}, {133, 16, 284, 43},
        500, 375, 375, 250, -14, 313, 63, 26}},
      // The label's line (21 pixels at 144) is higher than its scaled bounds.
      {144,
       {{0, 375, 600, 450}, {0, 45, 600, 375}, {476, 20, 588, 57}, {12, 26, 158, 47}, {159, 20, 341, 51},
        600, 450, 450, 300, -17, 375, 75, 32}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.ppi);
    const Obrazovka obrazovka(p.ppi);
    const Owned<TNavrh> f = Make<TNavrh>(nullptr);
    EXPECT_EQ(Zmer(*f), p.ocekavane);
    EXPECT_EQ(f->CurrentPPI(), p.ppi);
    EXPECT_EQ(f->Tlacitko->CurrentPPI(), p.ppi);
    EXPECT_EQ(f->ScaleValue(8), p.ocekavane.sirka / 50);
    // OnCreate sees the form as it will be shown.
    EXPECT_EQ(f->SirkaPriVytvoreni, p.ocekavane.sirka);
  }
}

TEST(Scaling, AControlPutOnAScaledFormTakesItsScale) {
  const Obrazovka obrazovka(144);
  const Owned<TNavrh> f = Make<TNavrh>(nullptr);
  TButton& pozdni = New<TButton>(*f);
  pozdni.SetBounds(10, 20, 30, 13);
  pozdni.SetParent(f->Dole);
  EXPECT_EQ(pozdni.BoundsRect(), (TRect{15, 30, 60, 50}));
  EXPECT_EQ(pozdni.Font().Height(), -17);
  // A control moved between parents of one scale stays as it is.
  pozdni.SetParent(f->Lista);
  EXPECT_EQ(pozdni.BoundsRect(), (TRect{15, 30, 60, 50}));
}

TEST(Scaling, AResizedScaledFormKeepsItsAnchoredControlsAtTheirScaledDistance) {
  const Obrazovka obrazovka(144);
  const Owned<TNavrh> f = Make<TNavrh>(nullptr);
  f->SetClientWidth(700);
  EXPECT_EQ(f->Tlacitko->BoundsRect(), (TRect{576, 20, 688, 57}));
  EXPECT_EQ(f->Dole->BoundsRect(), (TRect{0, 375, 700, 450}));
}

TEST(Scaling, APictureGrowsWithItsControl) {
  const Obrazovka obrazovka(144);
  const Owned<TNavrh> f = Make<TNavrh>(nullptr);
  TBitmap obrazek;
  obrazek.SetSize(40, 20);
  f->Obrazek->SetAutoSize(true);
  f->Obrazek->Picture().Assign(obrazek);
  EXPECT_EQ(f->Obrazek->Width(), 60);
  EXPECT_EQ(f->Obrazek->Height(), 30);
  ControlView v;
  f->Obrazek->Describe(v);
  ASSERT_EQ(v.images.size(), 1u);
  EXPECT_EQ(v.images[0].width, 60);
  EXPECT_EQ(v.images[0].height, 30);
}

}  // namespace
