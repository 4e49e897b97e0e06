// ImgList: image lists. A list holds pictures of one size (16, 24 or 32 pixels are the sizes the
// icon set uses), addressed by index; lists of different sizes filled in the same order share
// their indexes. Drawing records the list's size and the index on the canvas, and the picture
// itself at the list's size. An image keeps the bytes of the picture it was made from (an icon's
// image), shown at the list's size.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "sysrt/WindowDriver.h"

enum class TColorDepth : uint8_t { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };
// How an image is drawn: dsSelected blends it with the selection colour, the others draw it as it is.
enum class TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner) : TComponent(owner) {}

  TColorDepth ColorDepth() const { return colorDepth_; }
  void SetColorDepth(TColorDepth depth) { colorDepth_ = depth; }
  // How many images the list makes room for at a time.
  int32_t AllocBy() const { return allocBy_; }
  void SetAllocBy(int32_t count) { allocBy_ = count; }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Changing the size empties the list, as the platform does.
  void SetSize(int32_t width, int32_t height);
  void SetWidth(int32_t width) { SetSize(width, height_); }
  void SetHeight(int32_t height) { SetSize(width_, height); }

  int Count() const { return static_cast<int>(images_.size()); }
  // Adds a picture (kept at the list's size) and returns its index.
  int Add(const TGraphic& image);
  // Adds an icon's picture; -1 (and nothing added) when the icon has no picture to give.
  virtual int AddIcon(const TIcon& icon);
  void Replace(int index, const TGraphic& image);
  void Delete(int index);
  void Clear() { images_.clear(); }
  const TGraphic& Image(int index) const;
  // Copies the picture of `index` into `icon`.
  void GetIcon(int index, TIcon& icon) const;
  void Draw(TCanvas& canvas, int32_t x, int32_t y, int index, TDrawingStyle style = TDrawingStyle::dsNormal) const;

  const TPropertyTable& Published() const override;

 private:
  TColorDepth colorDepth_ = TColorDepth::cdDeviceDependent;
  int32_t allocBy_ = 4;
  int32_t width_ = 16;
  int32_t height_ = 16;
  std::vector<std::unique_ptr<TGraphic>> images_;
};

// Adds to `into` the picture at `index` of `list` (as list number `listKind`: 0 images, 1 state
// images) unless it is there already or the list has no such image.
void DescribeImage(const TImageList* list, int index, int32_t listKind, std::vector<ImageView>& into);
// A picture of its own as a driver sees it (list -1).
ImageView DescribePicture(const TGraphic& graphic, int32_t width, int32_t height);
// Adds what a canvas recorded to a control's view: its texts and pictures (into view.images).
void DescribeCanvas(const TCanvas& canvas, ControlView& view);
