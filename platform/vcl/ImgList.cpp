// ImgList: the list of same-size pictures.
#include "vcl/ImgList.h"

#include "rtl/Convert.h"
#include "vcl/TypInfo.h"

void TImageList::SetSize(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  images_.clear();
}

int TImageList::Add(const TGraphic& image) {
  images_.push_back(std::make_unique<TGraphic>(image.Description(), width_, height_));
  return Count() - 1;
}

void TImageList::Replace(int index, const TGraphic& image) {
  Image(index);
  images_[static_cast<size_t>(index)] = std::make_unique<TGraphic>(image.Description(), width_, height_);
}

void TImageList::Delete(int index) {
  Image(index);
  images_.erase(images_.begin() + index);
}

const TGraphic& TImageList::Image(int index) const {
  if (index < 0 || index >= Count()) throw Exception(u"Invalid image list index " + IntToStr(index));
  return *images_[static_cast<size_t>(index)];
}

void TImageList::GetIcon(int index, TIcon& icon) const { icon.TGraphic::Assign(Image(index)); }

void TImageList::Draw(TCanvas& canvas, int32_t x, int32_t y, int index) const {
  const TGraphic& image = Image(index);
  canvas.Record(u"Draw " + IntToStr(x) + u"," + IntToStr(y) + u" " + IntToStr(width_) + u"x" + IntToStr(height_) +
                u" #" + IntToStr(index) + (image.Description().empty() ? String() : u" " + image.Description()));
}

const TPropertyTable& TImageList::Published() const {
  static const TPropertyTable table(TComponent::StaticProperties(), {
      IntProperty<TImageList>(u"Width", &TImageList::Width, &TImageList::SetWidth),
      IntProperty<TImageList>(u"Height", &TImageList::Height, &TImageList::SetHeight),
  });
  return table;
}
