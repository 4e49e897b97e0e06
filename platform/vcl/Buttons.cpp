// Buttons: bit button kinds and latching speed buttons.
#include "vcl/Buttons.h"

#include "vcl/ImgList.h"

namespace {

// The caption and modal result that SetKind applies for one button kind.
struct KindPreset {
  const char16_t* caption;
  TModalResult result;
};

// bkCustom, and any value outside the listed kinds, yields an empty caption and mrNone; SetKind
// returns before asking for bkCustom.
KindPreset Preset(TBitBtnKind kind) {
  switch (kind) {
    case TBitBtnKind::bkOK:
      return {u"OK", mrOk};
    case TBitBtnKind::bkCancel:
      return {u"Cancel", mrCancel};
    case TBitBtnKind::bkHelp:
      return {u"&Help", mrNone};
    case TBitBtnKind::bkYes:
      return {u"&Yes", mrYes};
    case TBitBtnKind::bkNo:
      return {u"&No", mrNo};
    case TBitBtnKind::bkClose:
      return {u"&Close", mrClose};
    case TBitBtnKind::bkAbort:
      return {u"Abort", mrAbort};
    case TBitBtnKind::bkRetry:
      return {u"&Retry", mrRetry};
    case TBitBtnKind::bkIgnore:
      return {u"&Ignore", mrIgnore};
    case TBitBtnKind::bkAll:
      return {u"&All", mrAll};
    case TBitBtnKind::bkCustom:
      break;
  }
  return {u"", mrNone};
}

}  // namespace

// bkCustom keeps whatever caption, modal result, default and cancel flags the button has; every
// other kind overwrites all four. Example: bkNo gives caption "&No", mrNo, Default false and
// Cancel true.
void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  if (kind == TBitBtnKind::bkCustom) return;
  const KindPreset preset = Preset(kind);
  SetCaption(preset.caption);
  SetModalResult(preset.result);
  SetDefault(kind == TBitBtnKind::bkOK || kind == TBitBtnKind::bkYes);
  SetCancel(kind == TBitBtnKind::bkCancel || kind == TBitBtnKind::bkNo);
}

const TPropertyTable& TBitBtn::Published() const {
  // Built once on the first call, on top of TButton's table; the Kind names follow the enum's
  // declaration order.
  static const TPropertyTable table(TButton::StaticProperties(), {
      EnumProperty<TBitBtn>(u"Kind",
                            {u"bkCustom", u"bkOK", u"bkCancel", u"bkHelp", u"bkYes", u"bkNo", u"bkClose", u"bkAbort",
                             u"bkRetry", u"bkIgnore", u"bkAll"},
                            &TBitBtn::Kind, &TBitBtn::SetKind),
  });
  return table;
}

// With group index 0 the request becomes up, so SetDown cannot put an ungrouped button down.
// Putting a button down sets down_ directly on siblings that share its parent and group, which
// avoids recursion through their SetDown; putting one up leaves the others untouched.
void TSpeedButton::SetDown(bool down) {
  if (down_ == down) return;
  if (groupIndex_ == 0) down = false;
  down_ = down;
  if (!down || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (other && other != this && other->groupIndex_ == groupIndex_) other->down_ = false;
  }
}

void TSpeedButton::Click() {
  // With AllowAllUp a click toggles; otherwise it always ends down, so clicking the button that is
  // already down keeps it down. Ungrouped buttons skip this and only run the base click.
  if (groupIndex_ != 0) SetDown(allowAllUp_ ? !down_ : true);
  TGraphicControl::Click();
}

void TSpeedButton::Describe(ControlView& view) const {
  TGraphicControl::Describe(view);
  view.kind = u"button";
  view.text = StripHotkey(Caption());
  // The checked field and the "down" trait both carry the latched state; a glyph is described only
  // when it is not empty.
  view.checked = down_;
  if (flat_) view.traits.push_back(u"flat");
  if (down_) view.traits.push_back(u"down");
  if (!glyph_.Empty()) view.images.push_back(DescribePicture(glyph_, glyph_.Width(), glyph_.Height()));
}

const TPropertyTable& TSpeedButton::Published() const {
  static const TPropertyTable table(TControl::StaticProperties(), {
      StringProperty<TControl>(u"Caption", &TControl::Caption, &TControl::SetCaption),
      BoolProperty<TSpeedButton>(u"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat),
      IntProperty<TSpeedButton>(u"GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex),
      BoolProperty<TSpeedButton>(u"Down", &TSpeedButton::Down, &TSpeedButton::SetDown),
      BoolProperty<TSpeedButton>(u"AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp),
  });
  return table;
}
