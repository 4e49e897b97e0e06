// Graphics: fonts, pictures and the recording canvas.
#include "vcl/Graphics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "rtl/Convert.h"
#include "vcl/TypInfo.h"

// A function-local static, made on first call; each TFont copies its values when constructed, so
// editing it later affects only fonts made afterwards.
TDefaultFont& DefaultFont() {
  static TDefaultFont font;
  return font;
}

// Name, height and charset come from the default font; colour starts as clWindowText and style as
// empty, from the member initialisers.
TFont::TFont() : name_(DefaultFont().name), height_(DefaultFont().height), charset_(DefaultFont().charset) {}

// Every setter and Assign end here, so OnChange fires once per call, even when the value did not
// change.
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
// Example: height -11 gives 11 * 72 / 96 = 8.25, rounded to 8 points; a positive height gives a
// negative size.
int32_t TFont::Size() const {
  // Points at 96 dpi: -height * 72 / 96, rounded.
  return static_cast<int32_t>(std::lround(-height_ * 72.0 / 96.0));
}
// Inverse of Size: 8 points gives 8 * 96 / 72 = 10.67, rounded to 11, stored as -11.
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
  // Edits a copy and hands it to SetStyle, so OnChange fires once.
  TFontStyles style = style_;
  if (bold) {
    style.Include(TFontStyle::fsBold);
  } else {
    style.Exclude(TFontStyle::fsBold);
  }
  SetStyle(style);
}

// Copies the fields directly rather than through the setters, then fires Changed once; OnChange is
// not copied, so the target keeps its own handler.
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
  // Built once on first call, on top of TObject's properties; Height and Size both write height_,
  // and style has no entry.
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

// TIcon hides this with its own SetSize, so icon code calls TGraphic::SetSize by name to set the
// shown size.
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
  // Copies the pointer, not the buffer: copies of a picture share one const buffer, and SetBytes
  // replaces the pointer rather than writing into it.
  ShareBytes(*graphic);
}

const std::string& TGraphic::Bytes() const {
  // An empty static, so callers always get a valid reference even when no bytes were set.
  static const std::string none;
  return bytes_ ? *bytes_ : none;
}

void TGraphic::SetBytes(String mimeType, std::string bytes) {
  mimeType_ = std::move(mimeType);
  bytes_ = std::make_shared<const std::string>(std::move(bytes));
}

void TIcon::Assign(const TPersistent& source) {
  // The base part runs for any graphic source; the icon fields follow only for a TIcon, sharing
  // its image vector and copying its handle.
  TGraphic::Assign(source);
  if (const auto* icon = dynamic_cast<const TIcon*>(&source)) {
    handle_ = icon->handle_;
    askedWidth_ = icon->askedWidth_;
    askedHeight_ = icon->askedHeight_;
    images_ = icon->images_;
  }
}

namespace {

template <class T>
T Read(std::string_view bytes, size_t at) {
  // Written as a subtraction so `at + sizeof(T)` cannot wrap; memcpy reads unaligned data, and the
  // value is taken in host byte order.
  if (at > bytes.size() || bytes.size() - at < sizeof(T)) throw EInvalidGraphic(u"Invalid icon data");
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof(T));
  return value;
}

template <class T>
void Write(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);

// PNG integers, most significant byte first; no bounds check, so callers make sure four bytes
// exist. Each byte goes through unsigned char so bytes of 0x80 and above do not sign-extend.
uint32_t BigEndian(std::string_view bytes, size_t at) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Whether an image's data is readable as what its directory entry says it is.
bool ImageReadable(const TIconImage& image) {
  const std::string_view data = image.data;
  if (data.substr(0, 8) == kPngSignature) {
    // IHDR must be the first chunk: type at 12, width at 16, height at 20; 33 bytes covers the
    // signature, length, type, 13 data bytes and CRC.
    if (data.size() < 33 || data.substr(12, 4) != "IHDR") return false;
    return static_cast<int32_t>(BigEndian(data, 16)) == image.width &&
           static_cast<int32_t>(BigEndian(data, 20)) == image.height;
  }
  // A device-independent bitmap: its header, then colours, XOR and AND masks.
  if (data.size() < 40 || Read<uint32_t>(data, 0) != 40) return false;
  const auto width = Read<int32_t>(data, 4);
  const auto height = Read<int32_t>(data, 8);
  const auto bits = Read<uint16_t>(data, 14);
  // The header's height counts the XOR and AND masks stacked, hence twice the entry's height;
  // planes must be 1.
  if (width != image.width || height != 2 * image.height || Read<uint16_t>(data, 12) != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // A palette only up to 8 bits: 2^bits entries of 4 bytes, e.g. 64 bytes at 4 bits.
  const size_t colours = bits <= 8 ? (size_t{1} << bits) * 4 : 0;
  // Rows are padded to 32 bits. For 32x32 at 24 bits: XOR row (768 + 31) / 32 * 4 = 96, AND row 4,
  // so 40 + 100 * 32 = 3240 bytes are required.
  const size_t xorRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t andRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
  return data.size() >= 40 + colours + (xorRow + andRow) * static_cast<size_t>(image.height);
}

// Shared by every icon; the first call returns the start plus 2, so a made handle is non-zero,
// which is what HandleAllocated tests.
int64_t NewIconHandle() {
  static int64_t next = 0x7000000;
  return next += 2;
}

}  // namespace

std::string IconFileOf(const TIconImage& image) {
  // A 6-byte header (reserved, type 1, count 1) and one 16-byte entry, so the data starts at
  // offset 22, the last value written.
  std::string file;
  Write<uint16_t>(file, 0);
  Write<uint16_t>(file, 1);
  Write<uint16_t>(file, 1);
  // 256 and more is stored as 0, which LoadFromStream reads back as 256.
  Write<uint8_t>(file, static_cast<uint8_t>(image.width >= 256 ? 0 : image.width));
  Write<uint8_t>(file, static_cast<uint8_t>(image.height >= 256 ? 0 : image.height));
  Write<uint8_t>(file, 0);
  Write<uint8_t>(file, 0);
  Write<uint16_t>(file, 1);
  Write<uint16_t>(file, static_cast<uint16_t>(image.bitCount));
  Write<uint32_t>(file, static_cast<uint32_t>(image.data.size()));
  Write<uint32_t>(file, 22);
  return file + image.data;
}

void TIcon::LoadFromStream(std::string_view stream) {
  // The handle is released before parsing, so a throw leaves no handle; the image vector is
  // swapped in only after every entry is read.
  ReleaseHandle();
  if (Read<uint16_t>(stream, 0) != 0 || Read<uint16_t>(stream, 2) != 1) throw EInvalidGraphic(u"Invalid icon");
  const uint16_t count = Read<uint16_t>(stream, 4);
  if (count == 0) throw EInvalidGraphic(u"Invalid icon: no image");
  auto images = std::make_shared<std::vector<TIconImage>>();
  for (uint16_t i = 0; i < count; ++i) {
    // Entry i sits after the 6-byte header at 6 + 16 * i; a directory running past the end throws
    // from Read.
    const size_t entry = 6 + 16u * i;
    TIconImage image;
    image.width = Read<uint8_t>(stream, entry) == 0 ? 256 : Read<uint8_t>(stream, entry);
    image.height = Read<uint8_t>(stream, entry + 1) == 0 ? 256 : Read<uint8_t>(stream, entry + 1);
    image.bitCount = Read<uint16_t>(stream, entry + 6);
    const auto size = Read<uint32_t>(stream, entry + 8);
    const auto offset = Read<uint32_t>(stream, entry + 12);
    if (offset > stream.size() || stream.size() - offset < size) throw EInvalidGraphic(u"Invalid icon: truncated");
    image.data = std::string(stream.substr(offset, size));
    images->push_back(std::move(image));
  }
  images_ = std::move(images);
  // TIcon::SetSize: clears the asked size, so the next handle uses the first image's width.
  SetSize(0, 0);
}

// Only records the size; an existing handle is kept until ReleaseHandle, since HandleNeeded
// returns early while one exists.
void TIcon::SetSize(int32_t width, int32_t height) {
  askedWidth_ = width;
  askedHeight_ = height;
}

void TIcon::ReleaseHandle() {
  if (!images_) return;  // an icon that only carries a handle (the host's) keeps it
  // The images stay, so HandleNeeded can make a new handle; the shown size and bytes are cleared.
  handle_ = 0;
  TGraphic::SetSize(0, 0);
  SetBytes(String(), std::string());
}

void TIcon::HandleNeeded() {
  if (handle_ != 0) return;
  if (!images_ || images_->empty()) throw EInvalidGraphic(u"Icon has no image");
  // Zero or negative asks for the first image's width.
  const int32_t asked = askedWidth_ > 0 ? askedWidth_ : images_->front().width;
  // The image of the asked size, else the smallest larger one, else the largest; of equal
  // sizes the one with more colours.
  const TIconImage* notSmaller = nullptr;
  const TIconImage* largest = nullptr;
  // Prefers the narrower image when `smaller`, else the wider; at equal width the higher bit
  // count, the earlier one on ties. Images 16, 32, 48: asked 24 picks 32, asked 64 picks 48.
  const auto better = [](const TIconImage* current, const TIconImage& image, bool smaller) {
    if (!current) return true;
    if (image.width != current->width) return smaller ? image.width < current->width : image.width > current->width;
    return image.bitCount > current->bitCount;
  };
  for (const TIconImage& image : *images_) {
    if (image.width >= asked && better(notSmaller, image, true)) notSmaller = &image;
    if (better(largest, image, false)) largest = &image;
  }
  const TIconImage* chosen = notSmaller ? notSmaller : largest;
  // Only the chosen image is checked; damage in the others does not matter.
  if (!ImageReadable(*chosen)) throw EInvalidGraphic(u"Invalid icon image");
  const bool png = std::string_view(chosen->data).substr(0, 8) == kPngSignature;
  SetBytes(u"image/x-icon", IconFileOf(*chosen));
  // Without an asked height, keeps the chosen image's proportions: asked 48 from a 32x16 image
  // gives 48x24.
  TGraphic::SetSize(asked, askedHeight_ > 0 ? askedHeight_ : asked * chosen->height / chosen->width);
  if (Description().empty()) SetDescription(png ? u"icon" : u"icon (bitmap)");
  // Made last, so any throw above leaves no handle.
  handle_ = NewIconHandle();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  if (!graphic) {
    graphic_.reset();
  } else if (const auto* icon = dynamic_cast<const TIcon*>(graphic)) {
    // A TIcon stays a TIcon; any other graphic becomes a TBitmap through TGraphic::Assign, keeping
    // its description, size and bytes. OnChange fires on every call, null included.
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
  // A picture source copies its graphic; an empty one empties this picture.
  if (const auto* picture = dynamic_cast<const TPicture*>(&source)) return SetGraphic(picture->Graphic());
  if (const auto* graphic = dynamic_cast<const TGraphic*>(&source)) return SetGraphic(graphic);
  TPersistent::Assign(source);
}

void TCanvas::TextOut(int32_t x, int32_t y, StringView text) {
  Record(u"TextOut " + IntToStr(x) + u"," + IntToStr(y) + u" " + String(text));
  // The drawing keeps the font values in force now, so later font changes do not alter it.
  TCanvasDrawing d{x, y, String(text), nullptr, 0, 0, font_.Name(), font_.Height(), font_.Color(), font_.Style()};
  drawings_.push_back(std::move(d));
}

void TCanvas::DrawPicture(int32_t x, int32_t y, const TGraphic& graphic, int32_t width, int32_t height,
                          bool blended) {
  // A plain TGraphic copy: description, size and shared bytes, without icon images or handle. No
  // operation line is recorded here.
  auto copy = std::make_shared<TGraphic>();
  copy->Assign(graphic);
  TCanvasDrawing d{x,           y, String(), std::move(copy), width, height, font_.Name(), font_.Height(),
                   font_.Color(), font_.Style(), blended};
  drawings_.push_back(std::move(d));
}

namespace {

// The font's height in pixels: a negative height counts the characters, a positive one the cell.
int32_t PixelHeight(const TFont& font) { return std::abs(font.Height()); }

}  // namespace

int32_t TCanvas::TextWidth(StringView text) const {
  // Example: 5 characters at height -11: (5 * 11 * 55 + 99) / 100 = 31; computed in 64 bits.
  return static_cast<int32_t>((static_cast<int64_t>(text.size()) * PixelHeight(font_) * 55 + 99) / 100);
}

// Example: height -11 gives (132 + 9) / 10 = 14; the text is ignored.
int32_t TCanvas::TextHeight(StringView) const { return (PixelHeight(font_) * 12 + 9) / 10; }

// Only an operation line; no drawing, and the brush colour is not recorded.
void TCanvas::FillRect(const TRect& r) {
  Record(u"FillRect " + IntToStr(r.Left) + u"," + IntToStr(r.Top) + u"," + IntToStr(r.Right) + u"," +
         IntToStr(r.Bottom));
}

// Drawn at the graphic's own size, not blended.
void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic) {
  Record(u"Draw " + IntToStr(x) + u"," + IntToStr(y) + u" " + graphic.Description());
  DrawPicture(x, y, graphic, graphic.Width(), graphic.Height());
}

// Adds to the operation lines only, not to the drawings.
void TCanvas::Record(String operation) { operations_.push_back(std::move(operation)); }
