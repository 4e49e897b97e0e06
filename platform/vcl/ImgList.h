// ImgList: image lists. A list holds pictures of one size (16, 24 or 32 pixels are the sizes the
// icon set uses), addressed by index; lists of different sizes filled in the same order share
// their indexes. Drawing records the list's size and the index on the canvas.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner) : TComponent(owner) {}

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Changing the size empties the list, as the platform does.
  void SetSize(int32_t width, int32_t height);
  void SetWidth(int32_t width) { SetSize(width, height_); }
  void SetHeight(int32_t height) { SetSize(width_, height); }

  int Count() const { return static_cast<int>(images_.size()); }
  // Adds a picture (kept at the list's size) and returns its index.
  int Add(const TGraphic& image);
  int AddIcon(const TIcon& icon) { return Add(icon); }
  void Replace(int index, const TGraphic& image);
  void Delete(int index);
  void Clear() { images_.clear(); }
  const TGraphic& Image(int index) const;
  // Copies the picture of `index` into `icon`.
  void GetIcon(int index, TIcon& icon) const;
  void Draw(TCanvas& canvas, int32_t x, int32_t y, int index) const;

  const TPropertyTable& Published() const override;

 private:
  int32_t width_ = 16;
  int32_t height_ = 16;
  std::vector<std::unique_ptr<TGraphic>> images_;
};
