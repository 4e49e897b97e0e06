// ImgList: the list of same-size pictures.
#include "vcl/ImgList.h"

#include "rtl/Convert.h"
#include "vcl/TypInfo.h"

// Returns early when the size is unchanged, so setting Width or Height to its current value keeps
// the images. Any real change drops every image, because each stored copy was resized to the old
// size.
void TImageList::SetSize(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  images_.clear();
}

namespace {

// Makes an owned copy of the picture with Assign and resizes only the copy, so the caller's
// graphic is left as it was.
std::unique_ptr<TGraphic> AtSize(const TGraphic& image, int32_t width, int32_t height) {
  auto copy = std::make_unique<TGraphic>();
  copy->Assign(image);
  copy->SetSize(width, height);
  return copy;
}

}  // namespace

// The new image goes at the end, so its index is the old count: a list of 3 images returns 3.
int TImageList::Add(const TGraphic& image) {
  images_.push_back(AtSize(image, width_, height_));
  return Count() - 1;
}

int TImageList::AddIcon(const TIcon& icon) {
  // Returns -1 without adding when the icon is empty, or when it has no bytes, a zero handle and a
  // positive image count.
  if (icon.Empty() || (!icon.HasBytes() && icon.Handle() == 0 && icon.ImageCount() > 0)) return -1;
  return Add(icon);
}

void TImageList::Replace(int index, const TGraphic& image) {
  // Called only for its range check, which throws before the vector is indexed.
  Image(index);
  images_[static_cast<size_t>(index)] = AtSize(image, width_, height_);
}

void TImageList::Delete(int index) {
  // Range check first, so an invalid index throws instead of erasing out of range.
  Image(index);
  images_.erase(images_.begin() + index);
}

const TGraphic& TImageList::Image(int index) const {
  // Valid indexes run from 0 to Count() - 1. For example, -1, or 3 in a list of 3, throws "Invalid
  // image list index 3".
  if (index < 0 || index >= Count()) throw Exception(u"Invalid image list index " + IntToStr(index));
  return *images_[static_cast<size_t>(index)];
}

// The qualified call runs TGraphic's Assign on the icon.
void TImageList::GetIcon(int index, TIcon& icon) const { icon.TGraphic::Assign(Image(index)); }

void TImageList::Draw(TCanvas& canvas, int32_t x, int32_t y, int index, TDrawingStyle style) const {
  const TGraphic& image = Image(index);
  // Only dsSelected changes the drawing; the other styles draw alike.
  const bool blended = style == TDrawingStyle::dsSelected;
  // The record reads, for example, "Draw 10,20 16x16 #3 selected", with " " and the description
  // inserted before " selected" when the image has one.
  canvas.Record(u"Draw " + IntToStr(x) + u"," + IntToStr(y) + u" " + IntToStr(width_) + u"x" + IntToStr(height_) +
                u" #" + IntToStr(index) + (image.Description().empty() ? String() : u" " + image.Description()) +
                (blended ? u" selected" : u""));
  canvas.DrawPicture(x, y, image, width_, height_, blended);
}

const TPropertyTable& TImageList::Published() const {
  // The table is built once, extends TComponent's properties, and lists the ColorDepth names in
  // enum order.
  static const TPropertyTable table(TComponent::StaticProperties(), {
      IntProperty<TImageList>(u"Width", &TImageList::Width, &TImageList::SetWidth),
      IntProperty<TImageList>(u"Height", &TImageList::Height, &TImageList::SetHeight),
      EnumProperty<TImageList>(u"ColorDepth",
                               {u"cdDeviceDependent", u"cd4Bit", u"cd8Bit", u"cd16Bit", u"cd24Bit", u"cd32Bit"},
                               &TImageList::ColorDepth, &TImageList::SetColorDepth),
      IntProperty<TImageList>(u"AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy),
  });
  return table;
}

ImageView DescribePicture(const TGraphic& graphic, int32_t width, int32_t height) {
  ImageView view;
  // -1 marks a picture that comes from no list; index is left for the caller to set.
  view.list = -1;
  view.width = width;
  view.height = height;
  view.mimeType = graphic.MimeType();
  view.bytes = graphic.Bytes();
  view.description = graphic.Description();
  return view;
}

void DescribeImage(const TImageList* list, int index, int32_t listKind, std::vector<ImageView>& into) {
  // A null list or an out-of-range index adds nothing, where Image would throw.
  if (!list || index < 0 || index >= list->Count()) return;
  // An entry counts as a duplicate only when both list number and index match.
  for (const ImageView& v : into)
    if (v.list == listKind && v.index == index) return;
  ImageView view = DescribePicture(list->Image(index), list->Width(), list->Height());
  view.list = listKind;
  view.index = index;
  into.push_back(std::move(view));
}

void DescribeCanvas(const TCanvas& canvas, ControlView& view) {
  for (const TCanvasDrawing& d : canvas.Drawings()) {
    DrawingView drawing;
    drawing.x = d.x;
    drawing.y = d.y;
    drawing.text = d.text;
    drawing.font.name = d.fontName;
    drawing.font.height = d.fontHeight;
    drawing.font.color = d.fontColor;
    drawing.font.bold = d.fontStyle.Contains(TFontStyle::fsBold);
    drawing.font.italic = d.fontStyle.Contains(TFontStyle::fsItalic);
    drawing.blended = d.blended;
    if (d.picture) {
      // The index is taken before push_back, so it equals the position the picture gets in
      // view.images.
      drawing.image = static_cast<int32_t>(view.images.size());
      view.images.push_back(DescribePicture(*d.picture, d.width, d.height));
    }
    view.drawings.push_back(std::move(drawing));
  }
}
