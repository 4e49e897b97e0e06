// ExtCtrls: panels, images and paint boxes.
#pragma once

#include "vcl/Controls.h"

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

// A container with bevels and a colour; its caption is shown in the middle.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner) : TWinControl(owner) {}
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut cut) { bevelOuter_ = cut; }
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut cut) { bevelInner_ = cut; }
  int32_t BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int32_t width) { bevelWidth_ = width; }
  bool ParentBackground() const { return parentBackground_; }
  void SetParentBackground(bool parent) { parentBackground_ = parent; }

  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 private:
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  TBevelCut bevelInner_ = TBevelCut::bvNone;
  int32_t bevelWidth_ = 1;
  bool parentBackground_ = true;
};

// Shows a picture, at the picture's size scaled to the control (a picture drawn for 96 pixels per
// inch grows with the form on a denser screen); with AutoSize the control takes that size.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  bool Center() const { return center_; }
  void SetCenter(bool center) { center_ = center; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }

  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 private:
  void PictureChanged();
  TPicture picture_;
  bool autoSize_ = false;
  bool transparent_ = false;
  bool center_ = false;
  bool stretch_ = false;
};

// A surface its OnPaint handler draws on; Paint() runs the handler on a fresh canvas record.
class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* owner) : TGraphicControl(owner) {}
  TNotifyEvent OnPaint;
  void Paint();
  void Describe(ControlView& view) const override;
};
