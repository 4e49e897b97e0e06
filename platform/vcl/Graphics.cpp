// Graphics: fonts, pictures and the recording canvas.
#include "vcl/Graphics.h"

#include <cmath>

#include "rtl/Convert.h"
#include "vcl/TypInfo.h"

TDefaultFont& DefaultFont() {
  static TDefaultFont font;
  return font;
}

TFont::TFont() : name_(DefaultFont().name), height_(DefaultFont().height), charset_(DefaultFont().charset) {}

void TFont::Changed() {
  if (OnChange) OnChange();
}
void TFont::SetName(const String& name) {
  name_ = name;
  Changed();
}
void TFont::SetHeight(int32_t height) {
  height_ = height;
  Changed();
}
int32_t TFont::Size() const {
  // Points at 96 dpi: -height * 72 / 96, rounded.
  return static_cast<int32_t>(std::lround(-height_ * 72.0 / 96.0));
}
void TFont::SetSize(int32_t points) { SetHeight(-static_cast<int32_t>(std::lround(points * 96.0 / 72.0))); }
void TFont::SetCharset(int32_t charset) {
  charset_ = charset;
  Changed();
}
void TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
}
void TFont::SetStyle(TFontStyles style) {
  style_ = style;
  Changed();
}
void TFont::SetBold(bool bold) {
  TFontStyles style = style_;
  if (bold) {
    style.Include(TFontStyle::fsBold);
  } else {
    style.Exclude(TFontStyle::fsBold);
  }
  SetStyle(style);
}

void TFont::Assign(const TPersistent& source) {
  const auto* font = dynamic_cast<const TFont*>(&source);
  if (!font) return TPersistent::Assign(source);
  name_ = font->name_;
  height_ = font->height_;
  charset_ = font->charset_;
  color_ = font->color_;
  style_ = font->style_;
  Changed();
}

const TPropertyTable& TFont::Published() const {
  static const TPropertyTable table(TObject::StaticProperties(), {
      StringProperty<TFont>(u"Name", &TFont::Name, &TFont::SetName),
      IntProperty<TFont>(u"Height", &TFont::Height, &TFont::SetHeight),
      IntProperty<TFont>(u"Size", &TFont::Size, &TFont::SetSize),
      IntProperty<TFont>(u"Charset", &TFont::Charset, &TFont::SetCharset),
      IntProperty<TFont>(u"Color", &TFont::Color, &TFont::SetColor),
  });
  return table;
}

void TBrush::Assign(const TPersistent& source) {
  const auto* brush = dynamic_cast<const TBrush*>(&source);
  if (!brush) return TPersistent::Assign(source);
  color_ = brush->color_;
}

void TGraphic::SetSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
}

void TGraphic::Assign(const TPersistent& source) {
  const auto* graphic = dynamic_cast<const TGraphic*>(&source);
  if (!graphic) return TPersistent::Assign(source);
  description_ = graphic->description_;
  width_ = graphic->width_;
  height_ = graphic->height_;
}

void TIcon::Assign(const TPersistent& source) {
  TGraphic::Assign(source);
  if (const auto* icon = dynamic_cast<const TIcon*>(&source)) handle_ = icon->handle_;
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  if (!graphic) {
    graphic_.reset();
  } else if (const auto* icon = dynamic_cast<const TIcon*>(graphic)) {
    auto copy = std::make_unique<TIcon>();
    copy->Assign(*icon);
    graphic_ = std::move(copy);
  } else {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*graphic);
    graphic_ = std::move(copy);
  }
  if (OnChange) OnChange();
}

void TPicture::Assign(const TPersistent& source) {
  if (const auto* picture = dynamic_cast<const TPicture*>(&source)) return SetGraphic(picture->Graphic());
  if (const auto* graphic = dynamic_cast<const TGraphic*>(&source)) return SetGraphic(graphic);
  TPersistent::Assign(source);
}

void TCanvas::TextOut(int32_t x, int32_t y, StringView text) {
  Record(u"TextOut " + IntToStr(x) + u"," + IntToStr(y) + u" " + String(text));
}

void TCanvas::FillRect(const TRect& r) {
  Record(u"FillRect " + IntToStr(r.Left) + u"," + IntToStr(r.Top) + u"," + IntToStr(r.Right) + u"," +
         IntToStr(r.Bottom));
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic) {
  Record(u"Draw " + IntToStr(x) + u"," + IntToStr(y) + u" " + graphic.Description());
}

void TCanvas::Record(String operation) { operations_.push_back(std::move(operation)); }
