// TAkce: the small borderless progress window of a long action: a picture, a text, up to two
// progress bars with a second text, and an optional "Přerušit" button that sets the caller's stop
// flag after a confirmation.
//
// Three kinds: type 0 shows the text only, type 1 one bar, type 2 two bars and a second text.
// Like the result window (frAkceList.h) it is modeless while its caller works: creating it
// disables every other window, every change processes the pending window messages, and it refuses
// to close until Kill; freeing it (also while an error travels) enables the windows again. With
// the counter switch the first text is followed by " (n/m)" while bar 1 is below its maximum. A
// bar whose range is empty (min = max, nothing to count) runs as a marquee, which the stop
// question and Kill pause.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rtl/String.h"
#include "vcl/Forms.h"

class TButton;
class TImage;
class TLabel;
class TPanel;
class TProgressBar;

class TAkce : public TForm {
 public:
  explicit TAkce(TComponent* owner);
  ~TAkce() override;

  // Type 0: the text only.
  static Owned<TAkce> CShow0(const String& aLabel1, bool* aStop);
  // Type 1: the text and bar 1 over aMin..aMax; aWaitOnEnd pauses 250 ms when the bar reaches its
  // maximum; aZobrazForLabel1_NzN shows the counter after the text.
  static Owned<TAkce> CShow1(const String& aLabel1, int32_t aMin, int32_t aMax, bool* aStop, bool aWaitOnEnd,
                             bool aZobrazForLabel1_NzN);
  // Type 2: both texts and both bars over aMin..aMax; pauses when bar 1 reaches its maximum.
  static Owned<TAkce> CShow2(const String& aLabel1, const String& aLabel2, int32_t aMin, int32_t aMax, bool* aStop,
                             bool aZobrazForLabel1_NzN);
  // Closes and frees the window; an empty variable is left alone.
  static void Kill(Owned<TAkce>& okno);

  // Move a bar (clamped to its range); a given text replaces the bar's text.
  void Progres1(int32_t pozice, const std::optional<String>& txt = std::nullopt);
  void Progres2(int32_t pozice, const std::optional<String>& txt = std::nullopt);
  void ProgresTxt(const String& txt);
  // A new range for a bar (position = min) and optionally its text.
  void SetProgres1(int32_t min, int32_t max, const std::optional<String>& txt = std::nullopt);
  void SetProgres2(int32_t min, int32_t max, const std::optional<String>& txt = std::nullopt);
  int32_t GetProges1() const;
  int32_t GetProges2() const;
  // Resume / pause the marquee of bar 1.
  void ClockGo();
  void ClockStop();

  int32_t Typ() const { return FTyp; }

  TPanel* Panel;
  TImage* Image;
  TLabel* Label1;
  TProgressBar* ProgressBar1;
  TLabel* Label2;
  TProgressBar* ProgressBar2;
  TButton* bPrerusit;

 private:
  static Owned<TAkce> Vytvor(int32_t typ, const String& aLabel1, const String& aLabel2, int32_t aMin, int32_t aMax,
                             bool* aStop, bool aWaitOnEnd, bool aZobrazForLabel1_NzN);
  void Rozmisti();
  void NastavText1(const String& text);
  void NastavText2(const String& text);
  void NastavRozsah(TProgressBar& bar, int32_t min, int32_t max);
  void Posun(TProgressBar& bar, int32_t pozice);
  void bPrerusitClick();

  int32_t FTyp = 0;
  bool* FStop = nullptr;
  bool FWantClose = false;
  Ref<TCustomForm> FForm;
  bool FWaitOnEnd = false;
  bool FZobrazForLabel1_NzN = false;
  TTaskWindowList FWindowList;
  String FTextOfLabel1;
};
