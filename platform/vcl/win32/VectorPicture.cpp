// VectorPicture: SVG pictures drawn with GDI. GDI draws without coverage, so the picture is drawn
// twice, on black and on white: where the two differ the picture lets the background through,
// which gives each pixel's alpha, and the drawing on black is already the premultiplied colour.
#include "vcl/win32/VectorPicture.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "rtl/win32/WideText.h"
#include "vcl/win32/Imaging.h"

namespace win32driver {

namespace {

// The picture's units to pixels.
struct Scale {
  // x and y are pixels per picture unit, taken from the asked size over the viewBox's width and
  // height; originX and originY are the viewBox's corner, subtracted before scaling.
  double x = 1;
  double y = 1;
  double originX = 0;
  double originY = 0;
  // Example: a viewBox "0 0 50 20" drawn at 100 x 40 gives x = y = 2, so a picture x of 12.4
  // becomes lround(24.8) = 25.
  int X(double v) const { return static_cast<int>(std::lround((v - originX) * x)); }
  int Y(double v) const { return static_cast<int>(std::lround((v - originY) * y)); }
  // Stroke widths, corner radii and font sizes use the smaller scale and never drop below one
  // pixel: 0.3 at scale 2 rounds to 1, and 0.1 rounds to 0 and is raised to 1.
  int Length(double v) const { return std::max(1, static_cast<int>(std::lround(v * std::min(x, y)))); }
};

// A missing attribute gives the fallback, and so does a present one that as_double cannot read.
double Number(const pugi::xml_node& node, const char* name, double fallback) {
  const pugi::xml_attribute a = node.attribute(name);
  return a ? a.as_double(fallback) : fallback;
}

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which makes Paint reject
// the whole colour.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A paint: "#rgb", "#rrggbb" or a few names; nothing for "none" and for what is not understood.
std::optional<COLORREF> Paint(std::string_view text) {
  if (text == "black") return RGB(0, 0, 0);
  if (text == "white") return RGB(255, 255, 255);
  // Past the two names only the hex forms are read, so other colour names, rgb() and "none" all
  // give nothing.
  if (text.size() != 4 && text.size() != 7) return std::nullopt;
  if (text.front() != '#') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const size_t width = text.size() == 4 ? 1 : 2;
  for (size_t i = 0; i < 3; ++i) {
    int value = 0;
    for (size_t j = 0; j < width; ++j) {
      const int digit = HexDigit(text[1 + i * width + j]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    // A one-digit part is repeated to fill its byte: "#f80" gives 15*17 = 255, 8*17 = 136 and 0,
    // the same as "#ff8800".
    parts[i] = width == 1 ? value * 17 : value;
  }
  return RGB(parts[0], parts[1], parts[2]);
}

// The paint of an attribute, or the given default where the attribute is missing.
std::optional<COLORREF> PaintOf(const pugi::xml_node& node, const char* name, std::optional<COLORREF> fallback) {
  const pugi::xml_attribute a = node.attribute(name);
  // A present attribute that Paint cannot read gives nothing, not the default, so fill="none"
  // leaves a shape unfilled.
  return a ? Paint(a.as_string()) : fallback;
}

// A GDI object selected into a device context for the length of a scope, then deleted.
class Selected {
 public:
  // The object that was selected before is kept so it can be put back before the new one is
  // deleted.
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(dc_, old_);
    // Stock objects, such as the null pen and brush DrawPath wraps, are unaffected by
    // DeleteObject.
    DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
};

void DrawRect(HDC dc, const pugi::xml_node& rect, const Scale& s) {
  // A rect is filled black unless it names another paint; its stroke is never drawn.
  const std::optional<COLORREF> fill = PaintOf(rect, "fill", RGB(0, 0, 0));
  if (!fill) return;
  const double x = Number(rect, "x", 0);
  const double y = Number(rect, "y", 0);
  // A missing radius takes the other's value: rx="4" alone gives ry 4 as well.
  const double rx = Number(rect, "rx", Number(rect, "ry", 0));
  const double ry = Number(rect, "ry", rx);
  const Selected brush(dc, CreateSolidBrush(*fill));
  // The stock null pen is selected by hand and the previous pen restored below; RoundRect takes
  // the corner ellipse's width and height, hence twice each radius.
  const HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
  // Without a pen GDI leaves out the last column and row: one more of each.
  RoundRect(dc, s.X(x), s.Y(y), s.X(x + Number(rect, "width", 0)) + 1, s.Y(y + Number(rect, "height", 0)) + 1,
            2 * s.Length(rx), 2 * s.Length(ry));
  SelectObject(dc, pen);
}

// The straight segments of a path's data as a GDI path of the device context.
void TracePath(HDC dc, std::string_view d, const Scale& s) {
  // The command carries over between coordinate pairs, so numbers without a letter repeat it; data
  // that starts with numbers is read as a move.
  char command = 'M';
  double x = 0;
  double y = 0;
  double startX = 0;
  double startY = 0;
  size_t i = 0;
  const auto skip = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  // strtod needs a terminated string, so at most 32 characters are copied out of the view; a
  // longer number is cut short.
  const auto number = [&](double& value) {
    skip();
    const std::string text(d.substr(i, 32));
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // A missing number ends the whole trace; segments already traced stay in the path.
    if (end == text.c_str()) return false;
    i += static_cast<size_t>(end - text.c_str());
    return true;
  };
  for (skip(); i < d.size(); skip()) {
    if (std::isalpha(static_cast<unsigned char>(d[i]))) command = d[i++];
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    if (upper == 'Z') {
      // Z closes to the point of the last move, and relative commands after it start from there.
      LineTo(dc, s.X(startX), s.Y(startY));
      x = startX;
      y = startY;
      continue;
    }
    double a = 0;
    double b = 0;
    if (upper == 'M' || upper == 'L') {
      if (!number(a) || !number(b)) return;
      x = relative ? x + a : a;
      y = relative ? y + b : b;
    } else if (upper == 'H') {
      if (!number(a)) return;
      x = relative ? x + a : a;
    } else if (upper == 'V') {
      if (!number(b)) return;
      y = relative ? y + b : b;
    } else {
      // The first unsupported command ends the trace, so straight segments after it are dropped
      // too.
      return;  // curves and arcs are not drawn
    }
    if (upper == 'M') {
      MoveToEx(dc, s.X(x), s.Y(y), nullptr);
      startX = x;
      startY = y;
      // Example: "m 10 10 20 0" moves to (10,10), then reads 20 0 as a relative line to (30,10).
      command = relative ? 'l' : 'L';  // further pairs are lines
    } else {
      LineTo(dc, s.X(x), s.Y(y));
    }
  }
}

void DrawPath(HDC dc, const pugi::xml_node& path, const Scale& s) {
  // Paths have no stroke unless they name one but are filled black by default, so an outline needs
  // fill="none".
  const std::optional<COLORREF> stroke = PaintOf(path, "stroke", std::nullopt);
  const std::optional<COLORREF> fill = PaintOf(path, "fill", RGB(0, 0, 0));
  if (!stroke && !fill) return;
  const std::string_view cap = path.attribute("stroke-linecap").as_string("butt");
  const std::string_view join = path.attribute("stroke-linejoin").as_string("miter");
  // Caps and joins apply to geometric pens, which is why the pen is geometric even at one pixel
  // wide.
  const DWORD style = PS_GEOMETRIC | PS_SOLID |
                      (cap == "round" ? PS_ENDCAP_ROUND : cap == "square" ? PS_ENDCAP_SQUARE : PS_ENDCAP_FLAT) |
                      (join == "round" ? PS_JOIN_ROUND : join == "bevel" ? PS_JOIN_BEVEL : PS_JOIN_MITER);
  const LOGBRUSH paint{BS_SOLID, stroke.value_or(RGB(0, 0, 0)), 0};
  const Selected pen(dc, stroke ? ExtCreatePen(style, static_cast<DWORD>(s.Length(Number(path, "stroke-width", 1))),
                                               &paint, 0, nullptr)
                                : GetStockObject(NULL_PEN));
  const Selected brush(dc, fill ? CreateSolidBrush(*fill) : GetStockObject(NULL_BRUSH));
  // The segments only build the context's path; the stroke or fill call below draws it with the
  // selected pen and brush.
  BeginPath(dc);
  TracePath(dc, path.attribute("d").as_string(), s);
  EndPath(dc);
  if (stroke && fill)
    StrokeAndFillPath(dc);
  else if (stroke)
    StrokePath(dc);
  else
    FillPath(dc);
}

// The first family of a font-family list, without its quotes.
std::wstring FirstFamily(std::string_view families) {
  // Only the part before the first comma counts: "'Segoe UI', Arial" gives Segoe UI.
  std::string_view first = families.substr(0, families.find(','));
  while (!first.empty() && (std::isspace(static_cast<unsigned char>(first.front())) || first.front() == '"' ||
                            first.front() == '\''))
    first.remove_prefix(1);
  while (!first.empty() && (std::isspace(static_cast<unsigned char>(first.back())) || first.back() == '"' ||
                            first.back() == '\''))
    first.remove_suffix(1);
  return first.empty() ? std::wstring(L"Tahoma") : WideText(first);
}

void DrawText(HDC dc, const pugi::xml_node& text, const Scale& s) {
  const std::optional<COLORREF> fill = PaintOf(text, "fill", RGB(0, 0, 0));
  if (!fill) return;
  const std::string_view weight = text.attribute("font-weight").as_string("normal");
  // Numeric weights of 600 and up are bold; atoi gives 0 for names like "normal" or "lighter",
  // which stay normal.
  const bool bold = weight == "bold" || weight == "bolder" || std::atoi(std::string(weight).c_str()) >= 600;
  const std::wstring family = FirstFamily(text.attribute("font-family").as_string());
  // A negative height asks for the character height rather than the cell height, so font-size
  // becomes the em size in pixels; 16 picture units is the default.
  const Selected font(dc, CreateFontW(-s.Length(Number(text, "font-size", 16)), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                                      FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                      ANTIALIASED_QUALITY, DEFAULT_PITCH, family.c_str()));
  // Only the glyphs are painted, so the black and white canvases show through around them as the
  // alpha pass needs.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, *fill);
  // SVG places text by the start of its baseline, so the alignment matches that.
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  // Letter spacing is scaled by the horizontal scale alone.
  SetTextCharacterExtra(dc, static_cast<int>(std::lround(Number(text, "letter-spacing", 0) * s.x)));
  const std::wstring shown = WideText(text.child_value());
  TextOutW(dc, s.X(Number(text, "x", 0)), s.Y(Number(text, "y", 0)), shown.c_str(), static_cast<int>(shown.size()));
  // Reset because the same context draws the later elements; the font itself goes when `font`
  // leaves scope.
  SetTextCharacterExtra(dc, 0);
}

// Children draw in document order, later over earlier; a group is entered with the same scale, its
// own attributes not applied.
void DrawChildren(HDC dc, const pugi::xml_node& parent, const Scale& s) {
  for (const pugi::xml_node& node : parent.children()) {
    const std::string_view name = node.name();
    if (name == "rect")
      DrawRect(dc, node, s);
    else if (name == "path")
      DrawPath(dc, node, s);
    else if (name == "text")
      DrawText(dc, node, s);
    else if (name == "g")
      DrawChildren(dc, node, s);
  }
}

// A 32-bit top-down bitmap selected into a memory device context for the length of a scope.
class Canvas {
 public:
  Canvas(int32_t width, int32_t height) : dc_(CreateCompatibleDC(nullptr)) {
    void* bits = nullptr;
    bitmap_ = CreatePixelBitmap(width, height, &bits);
    bits_ = static_cast<uint32_t*>(bits);
    // Selection happens only when both the context and the bitmap exist; otherwise old_ stays null
    // and Ready reports false.
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Ready() const { return old_ != nullptr && bits_ != nullptr; }
  HDC Dc() const { return dc_; }
  uint32_t* Bits() const { return bits_; }
  // The bitmap, no longer owned by the canvas.
  HBITMAP Release() {
    // The bitmap is selected out so the caller can use it elsewhere; with old_ and bitmap_ null
    // the destructor only deletes the context.
    SelectObject(dc_, old_);
    old_ = nullptr;
    return std::exchange(bitmap_, nullptr);
  }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

// The text search rejects bytes without "<svg" before any XML parse is attempted.
bool IsVectorPicture(const std::string& bytes) {
  pugi::xml_document document;
  return bytes.find("<svg") != std::string::npos &&
         document.load_buffer(bytes.data(), bytes.size()) && std::string_view(document.document_element().name()) == "svg";
}

HBITMAP DrawVectorPicture(const std::string& bytes, int32_t width, int32_t height) {
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) return nullptr;
  const pugi::xml_node svg = document.document_element();
  if (std::string_view(svg.name()) != "svg") return nullptr;
  const double ownWidth = Number(svg, "width", 0);
  const double ownHeight = Number(svg, "height", 0);
  // If either asked dimension is zero or negative, both come from the picture's own size.
  if (width <= 0 || height <= 0) {
    width = static_cast<int32_t>(std::lround(ownWidth));
    height = static_cast<int32_t>(std::lround(ownHeight));
  }
  // Each side is limited to 4096, so a canvas holds at most 16,777,216 pixels.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  Scale scale;
  // Without a viewBox the box is the picture's own size; with neither, the box is empty and
  // rejected below.
  double box[4] = {0, 0, ownWidth, ownHeight};
  if (const std::string viewBox = svg.attribute("viewBox").as_string(); !viewBox.empty()) {
    const char* p = viewBox.c_str();
    for (double& v : box) {
      char* end = nullptr;
      // strtod gives 0 when nothing parses, so a short viewBox leaves its missing numbers at 0 and
      // a zero width or height is rejected.
      v = std::strtod(p, &end);
      p = end;
      while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
    }
  }
  if (box[2] <= 0 || box[3] <= 0) return nullptr;
  scale.originX = box[0];
  scale.originY = box[1];
  // Unequal ratios stretch the picture; no aspect ratio is kept.
  scale.x = width / box[2];
  scale.y = height / box[3];

  Canvas onBlack(width, height);
  Canvas onWhite(width, height);
  if (!onBlack.Ready() || !onWhite.Ready()) return nullptr;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::fill_n(onBlack.Bits(), pixels, 0x00000000u);
  std::fill_n(onWhite.Bits(), pixels, 0x00FFFFFFu);
  DrawChildren(onBlack.Dc(), svg, scale);
  DrawChildren(onWhite.Dc(), svg, scale);
  // GDI may batch drawing, so it is flushed before the bits are read directly.
  GdiFlush();
  uint32_t* const out = onBlack.Bits();
  const uint32_t* const white = onWhite.Bits();
  for (size_t i = 0; i < pixels; ++i) {
    // A pixel's alpha is 255 less the largest per-channel rise from black to white: background is
    // 0 on black and 255 on white, giving 0; a half-covered red edge of (128,0,0) on black and
    // (255,127,127) on white gives 255 - 127 = 128.
    uint32_t alpha = 255;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t b = (out[i] >> shift) & 0xFF;
      const uint32_t w = (white[i] >> shift) & 0xFF;
      alpha = std::min(alpha, 255 - std::min<uint32_t>(255, w > b ? w - b : 0));
    }
    uint32_t colour = 0;
    for (int shift = 0; shift < 24; shift += 8)
      colour |= std::min(alpha, (out[i] >> shift) & 0xFF) << shift;
    out[i] = (alpha << 24) | colour;
  }
  // The black canvas now holds the result and is handed over; the white one is freed with its
  // canvas.
  return onBlack.Release();
}

}  // namespace win32driver
