// The progress window of a long action: layout by type, texts with the counter, bars, stop.
#include "dispensary/frAkce.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/PomFunk.h"
#include "core/plgHlasky.h"
#include "framework/plgDmGlob.h"
#include "rtl/Format.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// The design's client size; the constructor sets it unscaled, and Rozmisti later sets the height
// anew and only ever widens the width.
constexpr int32_t kSirka = 426;
constexpr int32_t kVyska = 141;
constexpr int32_t kVlevo = 64;       // where texts and bars start, right of the picture
constexpr int32_t kOkrajVpravo = 16;
constexpr int32_t kVyskaPruhu = 17;
constexpr int32_t kPrvniText = 16;   // top of the first text above a bar
constexpr int32_t kJenText = 25;     // top of the first text of a window without bars
// Used only by Progres1, when bar 1 first reaches its maximum in a window made with aWaitOnEnd.
constexpr auto kPauzaNaKonci = std::chrono::milliseconds(250);

// The width leaves the picture's column and the right margin: 426 - 64 - 16 = 346. The top is
// provisional, because Rozmisti stacks the texts. The window owns the label, so the label is freed
// with it.
TLabel& NovyText(TAkce& okno, TPanel& panel, StringView jmeno) {
  TLabel& text = New<TLabel>(okno);
  text.SetName(String(jmeno));
  text.SetParent(&panel);
  text.SetBounds(kVlevo, kPrvniText, kSirka - kVlevo - kOkrajVpravo, 13);
  return text;
}

// The top of 0 is a placeholder that Rozmisti replaces; the width matches the texts' width so
// texts and bars line up.
TProgressBar& NovyPruh(TAkce& okno, TPanel& panel, StringView jmeno) {
  TProgressBar& pruh = New<TProgressBar>(okno);
  pruh.SetName(String(jmeno));
  pruh.SetParent(&panel);
  pruh.SetBounds(kVlevo, 0, kSirka - kVlevo - kOkrajVpravo, kVyskaPruhu);
  return pruh;
}

}  // namespace

// Builds every control of all three types; Vytvor decides which ones show and Rozmisti places
// them.
TAkce::TAkce(TComponent* owner) : TForm(owner) {
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetScaled(false);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(kSirka);
  SetClientHeight(kVyska);

  Panel = &New<TPanel>(*this);
  Panel->SetName(u"Panel");
  Panel->SetParent(this);
  Panel->SetAlign(TAlign::alClient);
  Panel->SetBevelOuter(TBevelCut::bvRaised);
  Panel->SetBevelInner(TBevelCut::bvLowered);

  Image = &New<TImage>(*this);
  Image->SetName(u"Image");
  Image->SetParent(Panel);
  Image->SetBounds(16, 0, 32, 32);
  Image->SetCenter(true);
  // Any Exception while reading or loading the icon leaves the picture empty instead of failing
  // the window.
  try {
    if (const auto data = plgCtiIkonuHostitele(plgJmenoIkony(u"X_TIMER", plgAktivniSadaIkonek()))) {
      TIcon ikona;
      ikona.LoadFromStream(*data);
      ikona.SetSize(32, 32);
      ikona.HandleNeeded();
      Image->Picture().SetGraphic(&ikona);
    }
  } catch (const Exception&) {
    // Without the host's picture the window shows none.
  }

  Label1 = &NovyText(*this, *Panel, u"Label1");
  ProgressBar1 = &NovyPruh(*this, *Panel, u"ProgressBar1");
  Label2 = &NovyText(*this, *Panel, u"Label2");
  ProgressBar2 = &NovyPruh(*this, *Panel, u"ProgressBar2");
  bPrerusit = &New<TButton>(*this);
  bPrerusit->SetName(u"bPrerusit");
  bPrerusit->SetParent(Panel);
  bPrerusit->SetCaption(plgHlaska(103));
  // Centred in the design width: (426 - 80) / 2 = 173. Rozmisti sets its top and re-centres it if
  // the window grows.
  bPrerusit->SetBounds((kSirka - 80) / 2, 0, 80, 25);
  bPrerusit->OnClick = [this](TObject*) { bPrerusitClick(); };

  // Every close attempt, including the system menu or Alt+F4, is refused until Kill sets
  // FWantClose.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = FWantClose; };
  OnClose = [this](TObject*, TCloseAction&) {
    // std::exchange leaves FWindowList empty, so the destructor's own EnableTaskWindows has
    // nothing left to enable a second time.
    EnableTaskWindows(std::exchange(FWindowList, {}));
    if (TCustomForm* predtim = FForm.get(); predtim && predtim != this && predtim->Visible()) predtim->ShowForm();
  };
}

// Covers a window freed without Close, for example when an Owned variable is destroyed while an
// error unwinds, so the other windows do not stay disabled.
TAkce::~TAkce() { EnableTaskWindows(FWindowList); }

Owned<TAkce> TAkce::CShow0(const String& aLabel1, bool* aStop) {
  // Type 0 has no range (0..0) and never pauses.
  return Vytvor(0, aLabel1, String(), 0, 0, aStop, false, false);
}

Owned<TAkce> TAkce::CShow1(const String& aLabel1, int32_t aMin, int32_t aMax, bool* aStop, bool aWaitOnEnd,
                           bool aZobrazForLabel1_NzN) {
  return Vytvor(1, aLabel1, String(), aMin, aMax, aStop, aWaitOnEnd, aZobrazForLabel1_NzN);
}

Owned<TAkce> TAkce::CShow2(const String& aLabel1, const String& aLabel2, int32_t aMin, int32_t aMax, bool* aStop,
                           bool aZobrazForLabel1_NzN) {
  // Type 2 always passes aWaitOnEnd as true.
  return Vytvor(2, aLabel1, aLabel2, aMin, aMax, aStop, true, aZobrazForLabel1_NzN);
}

Owned<TAkce> TAkce::Vytvor(int32_t typ, const String& aLabel1, const String& aLabel2, int32_t aMin, int32_t aMax,
                           bool* aStop, bool aWaitOnEnd, bool aZobrazForLabel1_NzN) {
  Owned<TAkce> okno = Make<TAkce>(&Application());
  TAkce& a = *okno;
  a.FTyp = typ;
  a.FStop = aStop;
  // Resets the caller's flag, so a true value left from an earlier run does not stop the new one
  // at once.
  if (aStop) *aStop = false;
  a.FWaitOnEnd = aWaitOnEnd;
  a.FZobrazForLabel1_NzN = aZobrazForLabel1_NzN;
  // Saved before DisableTaskWindows so that OnClose can bring the previously active window back.
  a.FForm = Screen().ActiveForm();
  a.FWindowList = DisableTaskWindows(&a);
  // Borderless, the window shows no caption; the first text names it to those who list windows.
  a.SetCaption(aLabel1);
  a.bPrerusit->SetVisible(aStop != nullptr);
  a.ProgressBar1->SetVisible(typ >= 1);
  a.Label2->SetVisible(typ == 2);
  a.ProgressBar2->SetVisible(typ == 2);
  // Both bars get the range even when hidden. With 0..0, as in type 0, they become marquees.
  a.NastavRozsah(*a.ProgressBar1, aMin, aMax);
  a.NastavRozsah(*a.ProgressBar2, aMin, aMax);
  // Runs after the range is set because the counter reads bar 1. For example, 0..10 at position 0
  // shows "text (1/10)".
  a.NastavText1(aLabel1);
  a.NastavText2(aLabel2);
  // Layout comes after the texts because the window width depends on the width of their captions.
  a.Rozmisti();
  a.ShowForm();
  a.Repaint();
  // Lets the window paint before the caller starts its work on the same thread.
  Application().ProcessMessages();
  return okno;
}

// Stacks the shown controls from the first text down and sizes the window around them (the
// design's distances in the window's pixels).
void TAkce::Rozmisti() {
  const auto px = [this](int32_t delka) { return ScaleValue(delka); };
  int32_t dole = 0;
  // Places a control mezera below the current bottom and moves the bottom down to that control's
  // lower edge.
  const auto pod = [&dole](TControl& c, int32_t mezera) {
    c.SetTop(dole + mezera);
    dole = c.Top() + c.Height();
  };
  Label1->SetTop(px(FTyp == 0 ? kJenText : kPrvniText));
  dole = Label1->Top() + Label1->Height();
  if (FTyp >= 1) pod(*ProgressBar1, px(5));
  if (FTyp == 2) {
    pod(*Label2, px(15));
    pod(*ProgressBar2, px(5));
  }
  if (bPrerusit->Visible()) pod(*bPrerusit, px(15));
  // For example, at 96 dpi with type 1 and the button shown: a 13-high text at 16 ends at 29, the
  // bar ends at 51, the button ends at 91, and the height is max(110, 91 + 15) = 110.
  SetClientHeight(std::max(px(110), dole + px(bPrerusit->Visible() ? 15 : 30)));
  Image->SetTop((ClientHeight() - Image->Height()) / 2);

  Canvas().Font().Assign(Label1->Font());
  // Measured with the label's own font, so the window fits the longer of the two visible texts.
  const int32_t text = std::max(Canvas().TextWidth(Label1->Caption()),
                                FTyp == 2 ? Canvas().TextWidth(Label2->Caption()) : 0);
  // Capped at the screen width. The window only grows (see the next line) and never shrinks below
  // the design width.
  const int32_t sirka = std::min(Screen().Width(), px(kVlevo) + text + px(10));
  if (sirka > ClientWidth()) {
    SetClientWidth(sirka);
    // The hidden controls are widened too, so they line up if a later call shows them.
    for (TControl* c : {static_cast<TControl*>(Label1), static_cast<TControl*>(Label2),
                        static_cast<TControl*>(ProgressBar1), static_cast<TControl*>(ProgressBar2)})
      c->SetWidth(sirka - px(kVlevo) - px(kOkrajVpravo));
    bPrerusit->SetLeft((sirka - bPrerusit->Width()) / 2);
  }
}

void TAkce::Kill(Owned<TAkce>& okno) {
  if (!okno) return;
  // Handles pending messages first, then pauses the marquee. FWantClose lets OnCloseQuery accept
  // the Close, and reset frees the window.
  Application().ProcessMessages();
  okno->ClockStop();
  okno->FWantClose = true;
  okno->Close();
  okno.reset();
}

// ---- Texts and bars ----------------------------------------------------------------------------

void TAkce::NastavText1(const String& text) {
  FTextOfLabel1 = text;
  const TProgressBar& pruh = *ProgressBar1;
  String zobrazeny = text;
  // The counter shows one past the position, capped at the maximum: position 3 of 10 gives "
  // (4/10)". At 10 of 10 no counter is shown.
  if (FZobrazForLabel1_NzN && pruh.Position() < pruh.Max())
    zobrazeny += Format(u" (%d/%d)", {std::min(pruh.Position() + 1, pruh.Max()), pruh.Max()});
  Label1->SetCaption(zobrazeny);
}

void TAkce::NastavText2(const String& text) { Label2->SetCaption(text); }

void TAkce::NastavRozsah(TProgressBar& bar, int32_t min, int32_t max) {
  bar.SetMin(min);
  // A max below min becomes min. For example, 5..3 turns into 5..5 and runs as a marquee.
  bar.SetMax(std::max(min, max));
  bar.SetPosition(min);
  // Nothing to count: the bar runs by itself.
  bar.SetStyle(min >= max ? TProgressBarStyle::pbstMarquee : TProgressBarStyle::pbstNormal);
}

void TAkce::Posun(TProgressBar& bar, int32_t pozice) { NastavPoziciPrubehu(bar, pozice); }

void TAkce::Progres1(int32_t pozice, const std::optional<String>& txt) {
  // Read before the move, so the pause happens only on the step that reaches the maximum and not
  // on later calls already at the maximum.
  const bool predKoncem = ProgressBar1->Position() < ProgressBar1->Max();
  Posun(*ProgressBar1, pozice);
  // Without a new text, the stored one is shown again so the counter follows the new position.
  NastavText1(txt.value_or(FTextOfLabel1));
  Application().ProcessMessages();
  // The last step stays in view a moment before the caller goes on (and usually closes the window).
  if (FWaitOnEnd && predKoncem && ProgressBar1->Position() == ProgressBar1->Max())
    std::this_thread::sleep_for(kPauzaNaKonci);
}

void TAkce::Progres2(int32_t pozice, const std::optional<String>& txt) {
  Posun(*ProgressBar2, pozice);
  // Without a text, Label2 keeps what it shows.
  if (txt) NastavText2(*txt);
  Application().ProcessMessages();
}

void TAkce::ProgresTxt(const String& txt) {
  NastavText1(txt);
  Application().ProcessMessages();
}

void TAkce::SetProgres1(int32_t min, int32_t max, const std::optional<String>& txt) {
  NastavRozsah(*ProgressBar1, min, max);
  // Redraws text 1 so the counter reflects the new range, for example " (1/20)" after 0..20.
  NastavText1(txt.value_or(FTextOfLabel1));
  Application().ProcessMessages();
}

void TAkce::SetProgres2(int32_t min, int32_t max, const std::optional<String>& txt) {
  NastavRozsah(*ProgressBar2, min, max);
  if (txt) NastavText2(*txt);
  Application().ProcessMessages();
}

int32_t TAkce::GetProges1() const { return ProgressBar1->Position(); }

int32_t TAkce::GetProges2() const { return ProgressBar2->Position(); }

void TAkce::ClockGo() { ProgressBar1->SetState(TProgressBarState::pbsNormal); }

void TAkce::ClockStop() { ProgressBar1->SetState(TProgressBarState::pbsPaused); }

// ---- Stop --------------------------------------------------------------------------------------

void TAkce::bPrerusitClick() {
  // Does nothing without a stop flag or once it is set, so a second click asks no second question.
  if (!FStop || *FStop) return;
  ClockStop();
  if (plgZpravaDlg(plgText(u"Přerušit akci ?"), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) *FStop = true;
  // The bar resumes whatever the answer; the caller sees the stop only through its flag.
  ClockGo();
}
