// Imaging: pictures in and out of the window driver through the system's imaging component
// (WIC): a copy of a window's rectangle on the screen (GDI), its PNG, and the pictures the form
// library hands over as file bytes (icons, PNGs, bitmaps) as bitmaps the controls can show.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/win32/SystemHeaders.h"

namespace win32driver {

// Pixels of a picture: `width` x `height`, 32 bits each (blue, green, red, alpha), top row first.
struct Pixels {
  int32_t width = 0;
  int32_t height = 0;
  std::string bgra;
  bool operator==(const Pixels&) const = default;
};

// A 32-bit top-down bitmap of the size (blue, green, red, alpha; all zero: transparent), its pixels
// at `bits`; null when the system has none to give.
HBITMAP CreatePixelBitmap(int32_t width, int32_t height, void** bits);
// What the screen shows in `rect` (screen coordinates) now; empty when it cannot be read.
Pixels CaptureScreen(const RECT& rect);
// The PNG file of the pixels; false with the reason in `error`.
bool EncodePng(const Pixels& pixels, std::string& png, std::string& error);
// A 32-bit bitmap with premultiplied alpha of a picture file (ICO, PNG, BMP, ..., and the SVG of
// VectorPicture), scaled to the size when both are given (for an icon, its image nearest that
// size); null when it is no picture.
HBITMAP DecodePicture(const std::string& bytes, int32_t width, int32_t height);
// Draws a bitmap of DecodePicture at a position, blending its alpha with what is there.
// `opacity` below 255 lets the background through (a disabled button's picture is drawn faded).
void DrawPicture(HDC dc, HBITMAP bitmap, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint8_t opacity = 255);

}  // namespace win32driver
