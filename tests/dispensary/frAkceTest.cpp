// The progress window of long actions: the layout of its three types, the counter after the
// first text, the bars, the pause at the end, the stop button and its marquee, and the windows
// disabled while it is open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "dispensary/frAkce.h"
#include "host/ScriptedDriver.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The counter reads the first text plus "(position+1/maximum)", so it shows only while bar 1 is
// below its maximum of 10.
TEST(Akce, TheCounterFollowsTheFirstTextWhileBar1IsBelowItsMaximum) {
  Owned<TAkce> okno = TAkce::CShow1(u"Generuji", 0, 10, nullptr, false, true);
  struct Pripad {
    int32_t pozice;
    const char16_t* text;
  };
  // Position 9 shows "(10/10)". Position 10 reaches the maximum and drops the counter. Position 25
  // is above the range and shows the plain text as well.
  for (const Pripad p : {Pripad{0, u"Generuji (1/10)"}, Pripad{4, u"Generuji (5/10)"}, Pripad{9, u"Generuji (10/10)"},
                         Pripad{10, u"Generuji"}, Pripad{25, u"Generuji"}}) {
    okno->Progres1(p.pozice);
    EXPECT_EQ(okno->Label1->Caption(), p.text) << p.pozice;
  }
  // After Progres1(25) the stored position is the maximum of 10, not 25.
  EXPECT_EQ(okno->GetProges1(), 10) << "clamped to the range";
  // A new text replaces the first text but keeps the counter: position 3 gives "(4/10)".
  // ProgresTxt below changes only the text, so the counter stays at "(4/10)".
  okno->Progres1(3, String(u"Jiný text"));
  EXPECT_EQ(okno->Label1->Caption(), u"Jiný text (4/10)");
  okno->ProgresTxt(u"Třetí");
  EXPECT_EQ(okno->Label1->Caption(), u"Třetí (4/10)");
  // Kill also empties the owning pointer.
  TAkce::Kill(okno);
  EXPECT_EQ(okno, nullptr);
}

TEST(Akce, ABarMovingForwardPassesOneStepBeyondFirstSoThatItIsPaintedAtOnce) {
  Owned<TAkce> okno = TAkce::CShow2(u"Doklady", u"Položky", 0, 5, nullptr, false);
  okno->Progres2(2);
  okno->Progres2(5);
  okno->Progres2(1);
  // Moving forward sets one step past the target first: 2 is recorded as 3 then 2, and 5 as 6 then
  // 5, even though the maximum stays 5. Moving back to 1 sets 1 alone.
  EXPECT_THAT(okno->ProgressBar2->PositionHistory(), ElementsAre(3, 2, 6, 5, 1));
  EXPECT_EQ(okno->ProgressBar2->Max(), 5);
  // GetProges2 then reports 10, and Label2 takes the new text.
  okno->SetProgres2(10, 20, String(u"Další"));
  EXPECT_EQ(okno->GetProges2(), 10);
  EXPECT_EQ(okno->Label2->Caption(), u"Další");
  TAkce::Kill(okno);
}

// One expected layout per case. The button top is checked only when the case has a stop button.
struct PripadRozlozeni {
  const char* nazev;
  int32_t typ;
  bool stop;
  bool pruh1;
  bool pruh2;
  int32_t text1;        // top of the first text
  int32_t vyska;        // client height
  int32_t tlacitko;     // top of the button, when shown
};

TEST(Akce, ControlsAreStackedByTypeAndTheWindowFitsThem) {
  // The bars lift the first text from 25 to 16. With two bars the stop button adds 25 to the
  // height (131 to 156), while for the text-only window it adds nothing (110 both ways).
  const PripadRozlozeni pripady[] = {
      {"text only", 0, false, false, false, 25, 110, 0},
      {"text and stop", 0, true, false, false, 25, 110, 53},
      {"one bar and stop", 1, true, true, false, 16, 110, 66},
      {"two bars and stop", 2, true, true, true, 16, 156, 116},
      {"two bars", 2, false, true, true, 16, 131, 0},
  };
  for (const PripadRozlozeni& p : pripady) {
    SCOPED_TRACE(p.nazev);
    bool stop = true;
    // A null flag hides the stop button. A given flag starts true so that showing the window is
    // seen to clear it.
    bool* const flag = p.stop ? &stop : nullptr;
    Owned<TAkce> okno = p.typ == 0   ? TAkce::CShow0(u"Text", flag)
                        : p.typ == 1 ? TAkce::CShow1(u"Text", 0, 3, flag, false, false)
                                     : TAkce::CShow2(u"Text", u"Druhý", 0, 3, flag, false);
    EXPECT_EQ(okno->Typ(), p.typ);
    EXPECT_EQ(okno->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_EQ(okno->ProgressBar1->Visible(), p.pruh1);
    EXPECT_EQ(okno->ProgressBar2->Visible(), p.pruh2);
    EXPECT_EQ(okno->Label2->Visible(), p.pruh2);
    EXPECT_EQ(okno->bPrerusit->Visible(), p.stop);
    if (p.stop) {
      EXPECT_FALSE(stop) << "the flag is cleared";
      EXPECT_EQ(okno->bPrerusit->Top(), p.tlacitko);
    }
    EXPECT_EQ(okno->Label1->Top(), p.text1);
    EXPECT_EQ(okno->ClientHeight(), p.vyska);
    // For a client height of 110 the 32-pixel picture sits at (110-32)/2 = 39.
    EXPECT_EQ(okno->Image->Top(), (p.vyska - 32) / 2) << "the picture is centred";
    EXPECT_EQ(okno->ClientWidth(), 426);
    TAkce::Kill(okno);
  }
}

// Bar 1 spans the client width less 80 pixels (64 + 16). A 2000-character text is capped at the
// screen width.
TEST(Akce, ALongTextWidensTheWindowUpToTheScreen) {
  Owned<TAkce> delsi = TAkce::CShow0(String(100, u'x'), nullptr);
  EXPECT_GT(delsi->ClientWidth(), 426);
  EXPECT_EQ(delsi->ProgressBar1->Width(), delsi->ClientWidth() - 64 - 16);
  TAkce::Kill(delsi);
  Owned<TAkce> nejdelsi = TAkce::CShow0(String(2000, u'x'), nullptr);
  EXPECT_EQ(nejdelsi->ClientWidth(), Screen().Width());
  TAkce::Kill(nejdelsi);
}

TEST(Akce, ReachingTheEndPausesAQuarterOfASecondWhenAsked) {
  for (const bool cekat : {false, true}) {
    SCOPED_TRACE(cekat);
    Owned<TAkce> okno = TAkce::CShow1(u"Text", 0, 2, nullptr, cekat, false);
    okno->Progres1(1);
    const auto zacatek = std::chrono::steady_clock::now();
    okno->Progres1(2);
    const auto trvani = std::chrono::steady_clock::now() - zacatek;
    // The pause happens only when the last position is reached with the wait flag set.
    EXPECT_EQ(trvani >= std::chrono::milliseconds(250), cekat);
    const auto znovu = std::chrono::steady_clock::now();
    okno->Progres1(2);
    EXPECT_LT(std::chrono::steady_clock::now() - znovu, std::chrono::milliseconds(250)) << "only when reaching it";
    TAkce::Kill(okno);
  }
}

// The progress window on the screen (also while it is still being created).
TAkce* Zobrazene() {
  // Returns the first open form that is a TAkce, or null when there is none.
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (auto* okno = dynamic_cast<TAkce*>(Screen().Forms(i))) return okno;
  return nullptr;
}

TEST(Akce, StopAsksWithTheMarqueePausedAndYesSetsTheFlag) {
  for (const bool ano : {false, true}) {
    SCOPED_TRACE(ano);
    ScriptedDriver driver;
    // The second click asks again only after a No answer. After Yes the flag is set and the button
    // no longer asks.
    driver.When(u"Text").Click(u"bPrerusit").Click(u"bPrerusit");
    Owned<TAkce> okno;
    TProgressBarState behemOtazky = TProgressBarState::pbsNormal;
    driver.When(u"TMessageForm")
        .Check([&](IFormView& dotaz) {
          EXPECT_EQ(dotaz.Control(u"Message")->text, u"Přerušit akci ?");
          // Records bar 1's state while the question is open, which is expected to be paused.
          behemOtazky = Zobrazene()->ProgressBar1->State();
        })
        .Click(ano ? u"Yes" : u"No");
    // Once stopped, the button asks no more.
    if (!ano) driver.When(u"TMessageForm").Click(u"No");
    bool stop = false;
    // A range of 0 to 0 leaves nothing to count, so bar 1 runs as a marquee.
    okno = TAkce::CShow1(u"Text", 0, 0, &stop, false, false);  // the first click comes as it shows
    EXPECT_EQ(okno->ProgressBar1->Style(), TProgressBarStyle::pbstMarquee) << "nothing to count";
    EXPECT_EQ(stop, ano);
    EXPECT_EQ(behemOtazky, TProgressBarState::pbsPaused);
    EXPECT_EQ(okno->ProgressBar1->State(), TProgressBarState::pbsNormal) << "running again";
    okno->ProgresTxt(u"Text");  // the second click
    TAkce::Kill(okno);
    EXPECT_EQ(okno, nullptr);
    EXPECT_THAT(driver.Failures(), IsEmpty());
  }
}

// Close has no effect while the window is open. Only Kill hides it and enables the other window
// again.
TEST(Akce, OtherWindowsAreDisabledUntilItIsKilledAndItRefusesToCloseBefore) {
  const Owned<TForm> jine = Make<TForm>(nullptr);
  jine->ShowForm();
  Owned<TAkce> okno = TAkce::CShow0(u"Text", nullptr);
  EXPECT_FALSE(jine->Enabled());
  okno->Close();
  EXPECT_TRUE(okno->Visible());
  TAkce::Kill(okno);
  EXPECT_TRUE(jine->Enabled());
  jine->HideForm();
}

}  // namespace
