// Graphics: colours, fonts, pictures and the canvas.
//
// Nothing is rasterised. A canvas records what is drawn on it as readable lines ("TextOut 4,2
// Hello", "Draw 0,1 32x32 #11"), so a test or a driver can tell what a paint handler painted, and
// keeps the same drawings as records a window picture can show. A picture is a description (a
// name and a size) and, when it came from a file, the file's bytes (an icon, a PNG), which are
// shared, never changed, and shown by whoever draws the picture; pixels are not decoded.
//
// An icon holds every image of an ICO stream. Asking it for a size (SetSize) and then for its
// handle (HandleNeeded) picks the image of that size, or the nearest larger (else the largest),
// shown at the asked size, as the platform stretches icons; an icon whose chosen image is damaged
// gets no handle (EInvalidGraphic).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/String.h"
#include "vcl/Classes.h"

// 0x00BBGGRR; values with the high byte 0xFF are system colours resolved by the theme.
using TColor = int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clGrayText = clSystemColor | 17;
// "rgb(r, g, b)" as the platform packs it.
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

enum class TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// A set of font styles.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) bits_ |= static_cast<uint8_t>(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (bits_ & static_cast<uint8_t>(s)) != 0; }
  constexpr void Include(TFontStyle s) { bits_ |= static_cast<uint8_t>(s); }
  constexpr void Exclude(TFontStyle s) { bits_ &= static_cast<uint8_t>(~static_cast<uint8_t>(s)); }
  constexpr bool operator==(const TFontStyles&) const = default;

 private:
  uint8_t bits_ = 0;
};

inline constexpr int32_t DEFAULT_CHARSET = 1;
inline constexpr int32_t EASTEUROPE_CHARSET = 238;

class TFont : public TPersistent {
 public:
  TFont();
  const String& Name() const { return name_; }
  void SetName(const String& name);
  // Character height in pixels; negative as the platform stores it (cell height excludes leading).
  int32_t Height() const { return height_; }
  void SetHeight(int32_t height);
  // Size in points at 96 dots per inch.
  int32_t Size() const;
  void SetSize(int32_t points);
  int32_t Charset() const { return charset_; }
  void SetCharset(int32_t charset);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  bool Bold() const { return style_.Contains(TFontStyle::fsBold); }
  void SetBold(bool bold);

  void Assign(const TPersistent& source) override;
  // Called after every change (a control repaints).
  std::function<void()> OnChange;

  const TPropertyTable& Published() const override;

 private:
  void Changed();
  String name_;
  int32_t height_;
  int32_t charset_;
  TColor color_ = clWindowText;
  TFontStyles style_;
};

class TBrush : public TPersistent {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  void Assign(const TPersistent& source) override;

 private:
  TColor color_ = clWhite;
};

// Raised for a picture whose data cannot be read.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// A picture kept as a description: what it shows and how big it is.
class TGraphic : public TPersistent {
 public:
  TGraphic() = default;
  TGraphic(String description, int32_t width, int32_t height)
      : description_(std::move(description)), width_(width), height_(height) {}
  const String& Description() const { return description_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  void SetSize(int32_t width, int32_t height);
  void SetDescription(String description) { description_ = std::move(description); }
  void Assign(const TPersistent& source) override;
  // The file the picture shows ("image/x-icon", "image/png"); empty when only described.
  const String& MimeType() const { return mimeType_; }
  const std::string& Bytes() const;
  bool HasBytes() const { return bytes_ && !bytes_->empty(); }
  void SetBytes(String mimeType, std::string bytes);

 protected:
  void ShareBytes(const TGraphic& other) {
    mimeType_ = other.mimeType_;
    bytes_ = other.bytes_;
  }

 private:
  String description_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  String mimeType_;
  std::shared_ptr<const std::string> bytes_;
};

class TBitmap : public TGraphic {
 public:
  using TGraphic::TGraphic;
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }

 private:
  bool transparent_ = false;
};

// One image of an icon: its size, colour depth and data (a PNG or a device-independent bitmap).
struct TIconImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitCount = 0;
  std::string data;
};

// An icon; `Handle` is the system's handle when the icon came from one (the host's icon) or once
// HandleNeeded made one for the asked size.
class TIcon : public TGraphic {
 public:
  using TGraphic::TGraphic;
  int64_t Handle() const { return handle_; }
  void SetHandle(int64_t handle) { handle_ = handle; }
  void Assign(const TPersistent& source) override;

  // Reads every image of an ICO stream; raises EInvalidGraphic when the directory is damaged.
  void LoadFromStream(std::string_view stream);
  int ImageCount() const { return images_ ? static_cast<int>(images_->size()) : 0; }
  const TIconImage& Image(int index) const { return images_->at(static_cast<size_t>(index)); }
  // The size the next handle is made for (0 x 0: the first image's own size).
  void SetSize(int32_t width, int32_t height);
  bool HandleAllocated() const { return handle_ != 0; }
  // Makes the handle of the asked size if there is none; raises EInvalidGraphic when the icon has
  // no image or the chosen one is damaged.
  void HandleNeeded();
  // Lets go of the handle (and of the picture it showed).
  void ReleaseHandle();

 private:
  int64_t handle_ = 0;
  int32_t askedWidth_ = 0;
  int32_t askedHeight_ = 0;
  std::shared_ptr<const std::vector<TIconImage>> images_;
};

// The ICO stream of one image.
std::string IconFileOf(const TIconImage& image);

// Holds one graphic (a copy); empty at first.
class TPicture : public TPersistent {
 public:
  const TGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(const TGraphic* graphic);
  int32_t Width() const { return graphic_ ? graphic_->Width() : 0; }
  int32_t Height() const { return graphic_ ? graphic_->Height() : 0; }
  bool Empty() const { return !graphic_ || graphic_->Empty(); }
  void Assign(const TPersistent& source) override;
  std::function<void()> OnChange;

 private:
  std::unique_ptr<TGraphic> graphic_;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const TRect&) const = default;
};
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

// One drawing of a canvas: a text or a picture at a position, with the font in force.
struct TCanvasDrawing {
  int32_t x = 0;
  int32_t y = 0;
  String text;
  std::shared_ptr<const TGraphic> picture;
  int32_t width = 0;
  int32_t height = 0;
  // The font in force: name, height, colour and style.
  String fontName;
  int32_t fontHeight = 0;
  TColor fontColor = 0;
  TFontStyles fontStyle;
  // A picture drawn blended with the selection colour (an image list's selected style).
  bool blended = false;
};

// A drawing surface that records its operations as lines of text.
class TCanvas : public TPersistent {
 public:
  // Records a picture drawn at a size (an image list draws its images at the list's size),
  // blended with the selection colour when asked.
  void DrawPicture(int32_t x, int32_t y, const TGraphic& graphic, int32_t width, int32_t height,
                   bool blended = false);
  // The size the text takes in the canvas's font. Without a screen to measure glyphs on, a
  // character counts as 0.55 of the font's pixel height (an average over Latin text in the sans
  // fonts that draw the windows), rounded up; the height is 1.2 times the pixel height.
  int32_t TextWidth(StringView text) const;
  int32_t TextHeight(StringView text) const;
  const std::vector<TCanvasDrawing>& Drawings() const { return drawings_; }
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  TBrush& Brush() { return brush_; }
  void TextOut(int32_t x, int32_t y, StringView text);
  void FillRect(const TRect& rect);
  void Draw(int32_t x, int32_t y, const TGraphic& graphic);
  // Records a drawing done by another object (an image list) in its own words.
  void Record(String operation);
  const std::vector<String>& Operations() const { return operations_; }
  void ClearOperations() {
    operations_.clear();
    drawings_.clear();
  }

 private:
  TFont font_;
  TBrush brush_;
  std::vector<String> operations_;
  std::vector<TCanvasDrawing> drawings_;
};

// The font the application gives new controls: name, height and character set.
struct TDefaultFont {
  String name = u"Tahoma";
  int32_t height = -11;
  int32_t charset = DEFAULT_CHARSET;
};
TDefaultFont& DefaultFont();
