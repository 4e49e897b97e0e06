// ExtCtrls: panels, images and paint boxes.
#include "vcl/ExtCtrls.h"

#include "vcl/ImgList.h"

void TPanel::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"panel";
  // Indexed by TBevelCut's value, so bvNone and bvSpace add no trait; the arrays must follow the
  // enum's order.
  static const char16_t* const kOuter[] = {nullptr, u"bevel-lowered", u"bevel-raised", nullptr};
  static const char16_t* const kInner[] = {nullptr, u"inner-lowered", u"inner-raised", nullptr};
  if (const char16_t* t = kOuter[static_cast<int>(bevelOuter_)]) view.traits.push_back(t);
  if (const char16_t* t = kInner[static_cast<int>(bevelInner_)]) view.traits.push_back(t);
  // itemIndex carries the bevel width.
  view.itemIndex = bevelWidth_;
}

const TPropertyTable& TPanel::Published() const {
  // Names in TBevelCut's member order.
  static const std::vector<String> cuts = {u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace"};
  // Built once, on the first call: the windowed-control properties plus the panel's own.
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      StringProperty<TControl>(u"Caption", &TControl::Caption, &TControl::SetCaption),
      EnumProperty<TPanel>(u"BevelOuter", cuts, &TPanel::BevelOuter, &TPanel::SetBevelOuter),
      EnumProperty<TPanel>(u"BevelInner", cuts, &TPanel::BevelInner, &TPanel::SetBevelInner),
      IntProperty<TPanel>(u"BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth),
      BoolProperty<TPanel>(u"ParentBackground", &TPanel::ParentBackground, &TPanel::SetParentBackground),
  });
  return table;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  // Every change of the picture reaches PictureChanged, so AutoSize follows new pictures.
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  // Switching AutoSize on resizes at once; switching it off keeps the current bounds.
  PictureChanged();
}

void TImage::PictureChanged() {
  // Left and top stay; an empty picture leaves the size alone, and the control repaints either
  // way.
  if (autoSize_ && !picture_.Empty())
    SetBounds(Left(), Top(), ScaleValue(picture_.Width()), ScaleValue(picture_.Height()));
  Invalidate();
}

void TImage::Describe(ControlView& view) const {
  TGraphicControl::Describe(view);
  view.kind = u"image";
  // An image entry needs a graphic that exists and is not empty; with no graphic the text is
  // empty.
  view.text = picture_.Graphic() ? picture_.Graphic()->Description() : String();
  if (const TGraphic* g = picture_.Graphic(); g && !g->Empty())
    view.images.push_back(DescribePicture(*g, ScaleValue(g->Width()), ScaleValue(g->Height())));
  if (center_) view.traits.push_back(u"center");
  if (stretch_) view.traits.push_back(u"stretch");
  if (transparent_) view.traits.push_back(u"transparent");
}

const TPropertyTable& TImage::Published() const {
  static const TPropertyTable table(TControl::StaticProperties(), {
      BoolProperty<TImage>(u"AutoSize", &TImage::AutoSize, &TImage::SetAutoSize),
      BoolProperty<TImage>(u"Transparent", &TImage::Transparent, &TImage::SetTransparent),
      BoolProperty<TImage>(u"Center", &TImage::Center, &TImage::SetCenter),
      BoolProperty<TImage>(u"Stretch", &TImage::Stretch, &TImage::SetStretch),
  });
  return table;
}

void TPaintBox::Paint() {
  // Clearing first keeps only this paint's drawing in the record.
  Canvas().ClearOperations();
  Fire(OnPaint, this);
}

void TPaintBox::Describe(ControlView& view) const {
  TGraphicControl::Describe(view);
  view.kind = u"image";
  // Shows what the last Paint recorded; FormView's Self and Controls run Paint before describing.
  view.items = Canvas().Operations();
  DescribeCanvas(Canvas(), view);
}
