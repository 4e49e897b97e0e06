// Buttons: the bit button (a button with a glyph and a kind that presets caption and modal
// result) and the speed button (a windowless, unfocusable button, optionally latched down).
#pragma once

#include "vcl/StdCtrls.h"

enum class TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner) : TButton(owner) {}
  TBitBtnKind Kind() const { return kind_; }
  // Sets the caption and modal result of the kind (OK and Yes become default, Cancel and No cancel).
  void SetKind(TBitBtnKind kind);
  TBitmap& Glyph() { return glyph_; }
  const TBitmap& Glyph() const { return glyph_; }
  const TPropertyTable& Published() const override;

 private:
  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
  TBitmap glyph_;
};

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner) : TGraphicControl(owner) {}
  bool Flat() const { return flat_; }
  void SetFlat(bool flat) { flat_ = flat; }
  // Buttons of one non-zero group index latch: clicking one puts it down and the others up.
  int32_t GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int32_t index) { groupIndex_ = index; }
  bool Down() const { return down_; }
  void SetDown(bool down);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
  TBitmap& Glyph() { return glyph_; }

  void Click() override;
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 private:
  bool flat_ = false;
  int32_t groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  TBitmap glyph_;
};
