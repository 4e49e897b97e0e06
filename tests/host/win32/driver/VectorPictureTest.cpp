// The SVG pictures the window driver draws itself: shapes land where the picture says, scaled to
// the asked size, opaque where drawn and see-through elsewhere; what is no SVG is left to WIC.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vcl/win32/VectorPicture.h"

namespace {

using win32driver::DrawVectorPicture;
using win32driver::IsVectorPicture;

// A premultiplied BGRA pixel of a bitmap of DrawVectorPicture.
uint32_t PixelAt(HBITMAP bitmap, int x, int y) {
  DIBSECTION dib{};
  if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBits == nullptr) return 0xDEADBEEF;
  const auto* row = static_cast<const uint8_t*>(dib.dsBm.bmBits) + static_cast<size_t>(y) * dib.dsBm.bmWidthBytes;
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Deletes the bitmap at the end of the test.
struct Bitmap {
  HBITMAP handle;
  ~Bitmap() {
    if (handle) DeleteObject(handle);
  }
};

const std::string kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#f5822b"/>)"
    R"(<path d="M24 10H38" stroke="#0000ff" stroke-width="4" fill="none"/>)"
    R"(</svg>)";

TEST(VectorPicture, ShapesStandWhereThePictureSaysAndTheRestIsSeeThrough) {
  const Bitmap picture{DrawVectorPicture(kPicture, 0, 0)};
  ASSERT_NE(picture.handle, nullptr);
  BITMAP size{};
  GetObjectW(picture.handle, sizeof size, &size);
  EXPECT_EQ(size.bmWidth, 40);
  EXPECT_EQ(size.bmHeight, 20);
  EXPECT_EQ(PixelAt(picture.handle, 10, 10), 0xFFF5822Bu);  // the tile: opaque orange
  EXPECT_EQ(PixelAt(picture.handle, 30, 10), 0xFF0000FFu);  // the stroke: opaque blue
  EXPECT_EQ(PixelAt(picture.handle, 30, 2), 0x00000000u);   // nothing drawn: transparent
}

TEST(VectorPicture, TheViewBoxIsScaledToTheAskedSize) {
  const Bitmap picture{DrawVectorPicture(kPicture, 80, 40)};
  ASSERT_NE(picture.handle, nullptr);
  EXPECT_EQ(PixelAt(picture.handle, 38, 38), 0xFFF5822Bu);  // the tile now reaches (40, 40)
  EXPECT_EQ(PixelAt(picture.handle, 42, 38), 0x00000000u);
  EXPECT_EQ(PixelAt(picture.handle, 60, 20), 0xFF0000FFu);
}

TEST(VectorPicture, WhatIsNoSvgIsNotDrawn) {
  for (const std::string& bytes : {std::string(), std::string("\x89PNG\r\n\x1a\n", 8), std::string("<svg"),
                                  std::string("<html><svg/></html>"), std::string("<svg width='0' height='0'/>")}) {
    EXPECT_EQ(DrawVectorPicture(bytes, 0, 0), nullptr) << bytes;
  }
  EXPECT_TRUE(IsVectorPicture(kPicture));
  EXPECT_FALSE(IsVectorPicture("<html><svg/></html>"));
}

}  // namespace
