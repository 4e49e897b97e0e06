// FormPicture: the HTML page of a window, drawn in the look of the platform's classic controls.
#include "host/FormPicture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "rtl/Base64.h"
#include "rtl/String.h"

namespace {

// Css returns its fallback for this value, so an unset colour takes the default of the element it
// styles instead of being read as 0x00BBGGRR.
constexpr int32_t kDefaultColour = 0x20000000;

// --- Texts

// The code point at `i` of UTF-16 text, moving `i` onto its last unit; half of a surrogate pair
// without its other half is U+FFFD, so it never swallows the character after it.
char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  const char16_t c = text[i];
  // Units outside 0xD800–0xDFFF are whole characters on their own.
  if (c < 0xD800 || c >= 0xE000) return c;
  // A high surrogate (0xD800–0xDBFF) followed by a low one (0xDC00–0xDFFF) combines. For example,
  // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  if (c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
    // Moving `i` onto the low unit lets the caller's loop increment step past the whole pair.
    ++i;
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i] - 0xDC00);
  }
  // A lone low surrogate, or a high one at the end or before a non-low unit, leaves `i` unchanged.
  // The next unit is then read as a character of its own.
  return 0xFFFD;
}

// HTML text, safe both between tags and inside an attribute quoted with either quote: the
// entities and both quotes escaped, line breaks as <br>, the emphasis marks (U+0001) as bold,
// the title mark (U+0003) and other control characters dropped. Every character is escaped on
// its own, whatever precedes it.
std::string Html(std::u16string_view text, bool lineBreaks = true) {
  std::string out;
  bool bold = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // `first` records where the character starts, so the default case can copy both of its units
    // when it is a surrogate pair.
    const size_t first = i;
    const char32_t c = NextCodePoint(text, i);
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      case U'\'': out += "&#39;"; break;
      // U+0001 toggles bold on each occurrence. For example, "a\x01b\x01c" becomes "a<b>b</b>c".
      case U'\x01':
        out += bold ? "</b>" : "<b>";
        bold = !bold;
        break;
      case U'\r':
      case U'\n':
        // CR LF counts as one break; a lone CR or a lone LF each make one break too.
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        // With `lineBreaks` off, every break becomes a blank. Callers use this for attribute
        // values and single-line captions.
        out += lineBreaks ? "<br>" : " ";
        break;
      default:
        // Characters below 0x20 not handled above, the title mark U+0003 among them, produce
        // nothing.
        if (c >= 0x20) out += ToUtf8(text.substr(first, i + 1 - first));
    }
  }
  // A bold mark without its partner is closed here. For example, "\x01a" gives "<b>a</b>", so the
  // markup stays balanced.
  if (bold) out += "</b>";
  return out;
}

// A CSS string in double quotes: every ASCII character but letters, digits and the blank, and
// every control character, is a hexadecimal escape (ended by one blank), so the text can neither
// end the string nor the attribute the style sits in.
std::string CssString(std::u16string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t first = i;
    const char32_t c = NextCodePoint(text, i);
    // Characters from U+00A0 up pass through as UTF-8. Only ASCII and the C1 range U+0080–U+009F
    // are candidates for escaping.
    const bool plain = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
                       c == U' ' || c >= 0xA0;
    if (plain) {
      out += ToUtf8(text.substr(first, i + 1 - first));  // a lone surrogate becomes U+FFFD
    } else {
      char escape[16];
      // The escape is the code point in hex followed by one blank. The blank ends it, so a
      // following hex-like letter is not absorbed: "'a" becomes "\27 a".
      std::snprintf(escape, sizeof escape, "\\%x ", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out + "\"";
}

std::string Px(int32_t v) { return std::to_string(v) + "px"; }

// A colour of the platform (0x00BBGGRR, or a system colour with the high byte 0xFF) in CSS.
std::string Css(int32_t colour, const char* fallback = "inherit") {
  // The two unset markers yield the caller's fallback, such as "inherit", "#fff" or "transparent",
  // depending on the element.
  if (colour == kDefaultColour || colour == 0x1FFFFFFF) return fallback;
  // With the high byte 0xFF, the low byte picks a system colour. Unlisted indexes fall back in the
  // same way as unset colours.
  if ((static_cast<uint32_t>(colour) & 0xFF000000u) == 0xFF000000u) {
    switch (colour & 0xFF) {
      case 5: return "#ffffff";   // window
      case 8: return "#000000";   // window text
      case 13: return "#0078d7";  // highlight
      case 14: return "#ffffff";  // highlight text
      case 15: return "#f0f0f0";  // button face
      case 16: return "#a0a0a0";  // button shadow
      case 17: return "#6d6d6d";  // grey text
      case 18: return "#000000";  // button text
      default: return fallback;
    }
  }
  char text[8];
  // Bytes are reordered from 0x00BBGGRR to #rrggbb; the high byte is ignored here. For example,
  // 0x00336699 gives "#996633". The eight-byte buffer holds '#', six digits and the terminator.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

std::string FontCss(const FontView& font) {
  // The control's own font name comes first, escaped as a CSS string, followed by generic
  // fallbacks.
  std::string css = "font-family:" + CssString(font.name) + ",\"DejaVu Sans Condensed\",\"DejaVu Sans\",sans-serif;";
  // A negative height is the character height (the platform's way); a positive one the cell's.
  const int32_t size = font.height < 0 ? -font.height : std::max(1, font.height * 3 / 4 + 1);
  css += "font-size:" + Px(size == 0 ? 11 : size) + ";";
  if (font.bold) css += "font-weight:bold;";
  if (font.italic) css += "font-style:italic;";
  // Underline and strike-out share one declaration, for example "text-decoration: underline
  // line-through;".
  if (font.underline || font.strikeOut)
    css += std::string("text-decoration:") + (font.underline ? " underline" : "") + (font.strikeOut ? " line-through" : "") + ";";
  css += "color:" + Css(font.color, "#000") + ";";
  return css;
}

// An <img> of a picture at a size; a dashed box naming it when only its description is known.
std::string Image(const ImageView& image, int32_t width, int32_t height, const std::string& style = "") {
  // Without picture bytes, a dashed placeholder box of the requested size is drawn, with the
  // description as its tooltip.
  if (image.bytes.empty()) {
    return "<span class=ph style='width:" + Px(width) + ";height:" + Px(height) + ";" + style + "' title='" +
           Html(image.description, false) + "'></span>";
  }
  // The picture is embedded as a data URI. The MIME type is escaped because it sits inside the
  // quoted src attribute.
  return "<img src='data:" + Html(image.mimeType, false) + ";base64," + EncodeBase64(image.bytes) + "' width=" +
         std::to_string(width) + " height=" + std::to_string(height) + " style='" + style + "' alt=''>";
}

const ImageView* FindImage(const ControlView& c, int32_t list, int32_t index) {
  // A negative index means "no picture" in lists and trees, so nothing is looked up.
  if (index < 0) return nullptr;
  // A picture is identified by its list and its index together. The first match in `images` wins.
  for (const ImageView& image : c.images)
    if (image.list == list && image.index == index) return &image;
  return nullptr;
}

bool Has(const ControlView& c, std::u16string_view trait) {
  // Traits are matched as whole strings, so "down" does not match "dropdown".
  return std::find(c.traits.begin(), c.traits.end(), trait) != c.traits.end();
}

std::string Box(int32_t left, int32_t top, int32_t width, int32_t height) {
  return "left:" + Px(left) + ";top:" + Px(top) + ";width:" + Px(width) + ";height:" + Px(height) + ";";
}

// --- Controls

class Renderer {
 public:
  // The view is copied into the renderer. `children_` then holds pointers into `controls_`, so
  // that vector must not change after this loop.
  explicit Renderer(const IFormView& form) : self_(form.Self()), controls_(form.Controls()) {
    for (const ControlView& c : controls_) {
      // Skipped controls are never drawn. Their children are still indexed under the skipped
      // control's name, but nothing reaches them.
      if (!c.visible || c.kind == u"menu" || c.kind == u"menuitem" || c.kind == u"action") continue;
      if (c.kind == u"other" && c.width == 0 && c.height == 0) continue;
      // Children are grouped by parent name in the order Controls() lists them, and that order is
      // the drawing order (later ones on top).
      children_[c.parent].push_back(&c);
    }
  }

  std::string Page(PictureSize& size) {
    // Every form is framed unless it has the "border-none" trait. A framed form gets a border, a
    // caption bar and a client area offset inside them.
    const bool framed = !Has(self_, u"border-none");
    // The picture is at least 1×1, even for a form reporting zero or negative size.
    size.width = std::max(1, self_.width);
    size.height = std::max(1, self_.height);
    // The side border is half the width difference. For example, width 416 and client width 400
    // give a left offset of 8.
    const int32_t left = framed ? (self_.width - self_.clientWidth) / 2 : 0;
    // The top offset is what remains above the client area once a bottom border as wide as the
    // side one is subtracted. For example, height 439, client height 400 and left 8 give 31. That
    // strip holds the caption bar.
    const int32_t top = framed ? self_.height - self_.clientHeight - left : 0;
    std::string out =
        "<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>" + Html(self_.text, false) + " (" +
        Html(self_.className, false) + ")</title>\n<style>\n" +
        "html,body{margin:0;padding:0;overflow:hidden;background:#fff}\n"
        ".w{position:absolute;left:0;top:0;box-sizing:border-box;overflow:hidden}\n"
        ".c{position:absolute;box-sizing:border-box;overflow:hidden;white-space:pre;line-height:1.2}\n"
        ".ph{display:inline-block;box-sizing:border-box;border:1px dashed #999;vertical-align:middle}\n"
        "img{vertical-align:middle}\n"
        ".row{position:absolute;left:0;right:0;height:17px;line-height:17px;white-space:pre}\n"
        ".cell{display:inline-block;box-sizing:border-box;overflow:hidden;height:17px;padding:0 4px;vertical-align:top}\n"
        "</style></head>\n<body>\n";
    out += "<div class=w style='width:" + Px(size.width) + ";height:" + Px(size.height) + ";background:" +
           Css(self_.color, "#f0f0f0") + ";" + (framed ? "border:1px solid #707070;" : "") + FontCss(self_.font) +
           "'>\n";
    if (framed) out += CaptionBar(size.width, top);
    out += "<div class=c style='" + Box(left, top, self_.clientWidth, self_.clientHeight) + "'>\n";
    // The form's own drawings come before its children, so controls paint over them.
    out += Drawings(self_);
    // Top-level controls are those whose parent is the form's name.
    Children(self_.name, out);
    out += "</div>\n";
    // A disabled form gets a translucent white veil over the whole window, frame included.
    if (!self_.enabled) out += "<div class=c style='" + Box(0, 0, size.width, size.height) + "background:rgba(255,255,255,.35)'></div>";
    out += "</div>\n</body></html>\n";
    return out;
  }

 private:
  std::string CaptionBar(int32_t width, int32_t height) const {
    // Dialog and tool windows show only a close mark; other windows show minimise, maximise and
    // close.
    const bool dialog = Has(self_, u"border-dialog") || Has(self_, u"border-tool");
    // The bar is drawn 2px shorter than the strip above the client area. Its caption is black when
    // the form has focus and grey otherwise.
    std::string out = "<div class=c style='" + Box(0, 0, width, height - 2) +
                      "background:#fff;font:12px \"DejaVu Sans\",sans-serif;color:" +
                      (self_.focused ? "#000" : "#888") + ";line-height:" + Px(height - 2) + ";padding-left:10px'>" +
                      Html(self_.text, false) + "</div>\n";
    const char* const buttons = dialog ? "&#x2715;" : "&#x2012;&nbsp;&nbsp;&nbsp;&nbsp;&#x2610;&nbsp;&nbsp;&nbsp;&nbsp;&#x2715;";
    out += "<div class=c style='right:0;top:0;height:" + Px(height - 2) + ";line-height:" + Px(height - 2) +
           ";padding:0 14px;font:13px \"DejaVu Sans\",sans-serif;color:#333'>" + buttons + "</div>\n";
    return out;
  }

  void Children(const std::u16string& parent, std::string& out) {
    const auto it = children_.find(parent);
    if (it == children_.end()) return;
    for (const ControlView* c : it->second) {
      // A control naming itself as its parent is skipped, since drawing it would recurse into
      // itself forever.
      if (c->name == parent) continue;
      Control(*c, out);
    }
  }

  // A control at its place, then its children inside it.
  void Control(const ControlView& c, std::string& out) {
    int32_t left = c.left;
    int32_t top = c.top;
    int32_t width = c.width;
    int32_t height = c.height;
    // A tab sheet reported without size is fitted to its parent page control. For example, a
    // parent of 300×200 gives left 2, top 23 and a size of 296×175.
    if (c.kind == u"page" && (width <= 0 || height <= 0)) {
      // A sheet fills its page control below the tabs.
      left = 2;
      top = 23;
      width = parentWidth_ - 4;
      height = parentHeight_ - 25;
    }
    std::string style = Box(left, top, width, height) + FontCss(c.font);
    // Containers are not greyed, so their enabled children keep their own text colour.
    if (!c.enabled && c.kind != u"page" && c.kind != u"panel" && c.kind != u"group") style += "color:#a0a0a0;";
    out += "<div class=c data-name='" + Html(c.name, false) + "' style='" + style + Look(c, width, height) + "'>";
    out += Content(c, width, height);
    // The parent size is saved and restored around the recursion. Each control's children then see
    // this control's box, while its later siblings still see the outer one.
    const int32_t savedWidth = parentWidth_;
    const int32_t savedHeight = parentHeight_;
    parentWidth_ = width;
    parentHeight_ = height;
    // Unnamed controls draw no children. The "" key may hold controls with an empty parent name,
    // which would otherwise be drawn again inside every unnamed control.
    if (!c.name.empty()) Children(c.name, out);
    parentWidth_ = savedWidth;
    parentHeight_ = savedHeight;
    out += "</div>\n";
  }

  // The box's own look: background and border.
  static std::string Look(const ControlView& c, int32_t, int32_t) {
    const std::u16string& k = c.kind;
    // Edit-like boxes turn grey when disabled and take a blue border when focused.
    if (k == u"edit" || k == u"memo" || k == u"combo") {
      const bool grey = !c.enabled;
      return std::string("background:") + (grey ? "#f0f0f0" : Css(c.color, "#fff")) + ";border:1px solid " +
             (c.focused ? "#0078d7" : "#7a7a7a") + ";padding:1px 3px;";
    }
    if (k == u"list" || k == u"tree") {
      return "background:" + Css(c.color, "#fff") + ";border:1px solid " + (c.focused ? "#0078d7" : "#828790") + ";";
    }
    // Tool buttons are left without a frame here. Button() draws their pressed look itself.
    if (k == u"button" && c.className != u"TToolButton") {
      if (Has(c, u"flat") && !Has(c, u"down")) return "text-align:center;";
      // An enabled default or focused button gets the 2px blue border.
      const bool isDefault = Has(c, u"default") || c.focused;
      return std::string("text-align:center;background:") + (c.enabled ? "#e1e1e1" : "#cccccc") + ";border:" +
             (isDefault && c.enabled ? "2px solid #0078d7" : "1px solid #adadad") + ";";
    }
    if (k == u"panel") {
      std::string look = "background:" + Css(c.color, "transparent") + ";";
      // The bevel width comes from `itemIndex`, at least 1. If both bevel traits are set, the
      // later declaration wins in CSS.
      const int32_t w = std::max(1, c.itemIndex);
      if (Has(c, u"bevel-raised"))
        look += "border-style:solid;border-width:" + Px(w) + ";border-color:#fff #a0a0a0 #a0a0a0 #fff;";
      if (Has(c, u"bevel-lowered"))
        look += "border-style:solid;border-width:" + Px(w) + ";border-color:#a0a0a0 #fff #fff #a0a0a0;";
      return look;
    }
    if (k == u"progress") return "background:#e6e6e6;border:1px solid #bcbcbc;";
    if (k == u"status") return "background:#f0f0f0;border-top:1px solid #d7d7d7;";
    if (k == u"pages") return "";
    if (k == u"page") return "background:#fff;";
    if (k == u"toolbar") return "background:" + Css(c.color, "transparent") + ";";
    if (k == u"other") return "border:1px dashed #b0b0b0;";
    return "";
  }

  std::string Content(const ControlView& c, int32_t width, int32_t height) const {
    const std::u16string& k = c.kind;
    if (k == u"label") return Label(c, width);
    if (k == u"edit" || k == u"combo") {
      // A line height 4px below the box centres one line of text, given the 1px border and 1px
      // padding on each side.
      std::string text = "<div style='line-height:" + Px(std::max(1, height - 4)) + "'>" + Html(c.text, false) + "</div>";
      // Combos always show the side button; edits show it only with "editbutton". "ellipsis"
      // chooses "…" over the down arrow.
      if (k == u"combo" || Has(c, u"editbutton")) {
        const bool ellipsis = Has(c, u"ellipsis");
        text += "<div class=c style='right:0;top:0;bottom:0;width:17px;background:#e5e5e5;border-left:1px solid #ccc;"
                "text-align:center;line-height:" + Px(height - 2) + ";font-size:" + (ellipsis ? "11px" : "9px") +
                ";color:#333'>" + (ellipsis ? "&#x2026;" : "&#x25BC;") + "</div>";
      }
      return text;
    }
    if (k == u"memo") {
      std::string text;
      // Each memo line is followed by its own break, so an empty line still takes a row.
      for (const auto& line : c.items) text += Html(line, false) + "<br>";
      return "<div style='white-space:pre-wrap'>" + text + "</div>";
    }
    if (k == u"button") return Button(c, width, height);
    if (k == u"check") return Check(c, height);
    if (k == u"group") return Group(c, width, height);
    if (k == u"list") return List(c, width);
    if (k == u"tree") return Tree(c);
    if (k == u"pages") return Tabs(c, width, height);
    if (k == u"progress") return Progress(c, width, height);
    if (k == u"panel") return Panel(c, height);
    if (k == u"image") return Picture(c, width, height);
    if (k == u"status") return Status(c, height);
    // Controls of an unrecognised kind show their class name in small grey text inside the dashed
    // box from Look().
    if (k == u"other") return "<span style='font-size:9px;color:#999'>" + Html(c.className, false) + "</span>";
    return "";
  }

  static std::string Label(const ControlView& c, int32_t width) {
    const bool wrap = Has(c, u"wordwrap");
    // This is the only caller that keeps line breaks as <br>. A label reported without width gets
    // an absolutely positioned text block sized by its text.
    return std::string("<div style='white-space:") + (wrap ? "pre-wrap" : "pre") + ";" +
           (width <= 0 ? "position:absolute" : "") + "'>" + Html(c.text) + "</div>";
  }

  static std::string Button(const ControlView& c, int32_t width, int32_t height) {
    std::string inner;
    if (!c.images.empty()) {
      const ImageView& image = c.images.front();
      // The icon is square and takes the smallest of its own width (16 when unknown) and the box
      // less 4 on each axis. For example, a 24px image in a 22×22 button gives 18.
      const int32_t size = std::min({image.width > 0 ? image.width : 16, width - 4, height - 4});
      inner += Image(image, size, size, c.enabled ? "" : "opacity:.4");
      if (!c.text.empty() && Has(c, u"showcaptions")) inner += "<br>";
    }
    // Tool buttons with a picture show their text only with "showcaptions"; other buttons always
    // show it.
    if (c.className != u"TToolButton" || Has(c, u"showcaptions") || c.images.empty()) inner += Html(c.text, false);
    // Separators draw nothing beyond the box itself.
    if (Has(c, u"separator")) return "";
    // A pressed tool button is shown with a light blue fill and border.
    const std::string border = c.className == u"TToolButton" && Has(c, u"down") ? "border:1px solid #7da2ce;background:#cce4f7;" : "";
    // A drop-down button's arrow part, at its right edge.
    const std::string sipka = Has(c, u"dropdown") ? "<div class=c style='right:0;top:0;bottom:0;width:13px;"
                                                    "display:flex;align-items:center;justify-content:center;"
                                                    "font-size:8px;color:#333'>&#x25BC;</div>"
                                                  : std::string();
    // With a drop-down part, the centred content stops 13px short of the right edge, leaving room
    // for the arrow strip.
    return "<div style='position:absolute;left:0;top:0;right:" + Px(sipka.empty() ? 0 : 13) +
           ";bottom:0;display:flex;align-items:center;justify-content:center;text-align:center;white-space:pre;" +
           border + "'>" + inner + "</div>" + sipka;
  }

  static std::string Check(const ControlView& c, int32_t height) {
    const bool grayed = Has(c, u"grayed");
    const std::string mark = c.checked ? "&#x2714;" : "";
    // The 13px box is centred vertically and never placed above the top. For example, height 17
    // gives top 2. "grayed" fills it grey for the indeterminate state.
    const std::string box = "<span style='position:absolute;left:0;top:" + Px(std::max(0, (height - 13) / 2)) +
                            ";width:13px;height:13px;box-sizing:border-box;border:1px solid " +
                            (c.enabled ? "#333" : "#bcbcbc") + ";background:" + (grayed ? "#b0b0b0" : "#fff") +
                            ";font-size:11px;line-height:11px;text-align:center;color:#000'>" + mark + "</span>";
    // The caption starts 17px in, past the box, and is centred on the control's full height.
    return box + "<span style='position:absolute;left:17px;top:0;line-height:" + Px(height) + ";" +
           (c.focused ? "outline:1px dotted #000;" : "") + "'>" + Html(c.text, false) + "</span>";
  }

  static std::string Group(const ControlView& c, int32_t width, int32_t height) {
    // The frame starts 7px down, so the caption (14px line) straddles its top edge. The caption's
    // face-coloured background hides the frame line behind the text.
    return "<div style='position:absolute;left:0;top:7px;width:" + Px(width) + ";height:" + Px(height - 7) +
           ";box-sizing:border-box;border:1px solid #dcdcdc'></div><span style='position:absolute;left:8px;top:0;"
           "padding:0 2px;background:#f0f0f0;line-height:14px'>" + Html(c.text, false) + "</span>";
  }

  static std::string List(const ControlView& c, int32_t width) {
    // Columns make a report view unless the "list" trait asks for the plain list look.
    const bool report = !Has(c, u"list") && !c.columns.empty();
    const bool grid = Has(c, u"gridlines");
    std::string out;
    int32_t top = 0;
    if (report) {
      out += "<div class=row style='top:0;height:20px;line-height:20px;border-bottom:1px solid #e5e5e5;background:#fff'>";
      for (size_t i = 0; i < c.columns.size(); ++i) {
        // A column without a width entry is 50px wide, and one of zero or negative width is not
        // shown. The same rule is applied again for the cells of every row.
        const int32_t w = i < c.columnWidths.size() ? c.columnWidths[i] : 50;
        if (w <= 0) continue;
        out += "<span class=cell style='width:" + Px(w) + ";height:20px;border-right:1px solid #e5e5e5'>" +
               Html(c.columns[i], false) + "</span>";
      }
      out += "</div>";
      // Rows start below the 20px header and then step 17px each. Rows past the box are clipped by
      // the container's overflow.
      top = 20;
    }
    // An image column is reserved only when the list holds pictures of list 0. Rows without a
    // picture get a 19px spacer (16 + 3 margin), so their text aligns with the others.
    const bool hasImages = std::any_of(c.images.begin(), c.images.end(), [](const ImageView& i) { return i.list == 0; });
    // Drawing starts at the first visible row; a negative `topIndex` counts as 0. For example,
    // topIndex 3 puts row 3 at the top.
    for (size_t r = static_cast<size_t>(std::max(0, c.topIndex)); r < c.rows.size(); ++r) {
      const ListRowView& row = c.rows[r];
      std::string rowStyle = "top:" + Px(top) + ";";
      if (row.selected) rowStyle += "background:#cce8ff;";
      std::string textStyle = "color:" + Css(row.color, "#000") + ";" + (row.bold ? "font-weight:bold;" : "");
      out += "<div class=row style='" + rowStyle + textStyle + "'>";
      // A list that is not a report has one cell per row, as wide as the control.
      const size_t cells = report ? c.columns.size() : 1;
      for (size_t i = 0; i < cells; ++i) {
        const int32_t w = report ? (i < c.columnWidths.size() ? c.columnWidths[i] : 50) : width;
        if (w <= 0) continue;
        std::string cell;
        if (i == 0 && hasImages) {
          if (const ImageView* image = FindImage(c, 0, row.imageIndex)) {
            cell += Image(*image, 16, 16, "margin-right:3px");
          } else {
            cell += "<span style='display:inline-block;width:19px'></span>";
          }
        }
        // Rows with fewer cells than columns leave the extra cells empty.
        cell += i < row.cells.size() ? Html(row.cells[i], false) : "";
        out += "<span class=cell style='width:" + Px(w) + ";" + (grid ? "border-right:1px solid #f0f0f0;border-bottom:1px solid #f0f0f0;" : "") +
               "'>" + cell + "</span>";
      }
      out += "</div>";
      top += 17;
    }
    return out;
  }

  static std::string Tree(const ControlView& c) {
    // With "showroot", level-0 nodes are indented one step more and also get expand buttons.
    const bool root = Has(c, u"showroot");
    std::string out;
    int32_t top = 1;
    for (size_t i = 0; i < c.nodes.size(); ++i) {
      const TreeNodeView& n = c.nodes[i];
      // Hidden nodes take no row, so the rows below them move up.
      if (!n.shown) continue;
      // A node counts as having children when the next node is deeper, which relies on `nodes`
      // being listed parent before children.
      const bool children = i + 1 < c.nodes.size() && c.nodes[i + 1].level > n.level;
      // The indent is 19px per level, plus one step with "showroot". For example, level 1 with
      // "showroot" gives 40, and its button sits at 25.
      const int32_t indent = 2 + 19 * (n.level + (root ? 1 : 0));
      out += "<div class=row style='top:" + Px(top) + ";height:18px;line-height:18px'>";
      if (children && (root || n.level > 0)) {
        out += "<span style='position:absolute;left:" + Px(indent - 15) + ";top:4px;width:9px;height:9px;"
               "box-sizing:border-box;border:1px solid #919191;font-size:9px;line-height:7px;text-align:center;"
               "color:#333;background:#fff'>" + (n.expanded ? "&#x2212;" : "+") + "</span>";
      }
      std::string item;
      // The state picture (list 1) comes before the normal picture (list 0), matching the
      // platform's tree layout.
      if (const ImageView* state = FindImage(c, 1, n.stateIndex)) item += Image(*state, 16, 16, "margin-right:2px");
      if (const ImageView* image = FindImage(c, 0, n.imageIndex)) item += Image(*image, 16, 16, "margin-right:3px");
      std::string text = "<span style='padding:0 2px;" + std::string(n.bold ? "font-weight:bold;" : "") +
                         (n.selected ? "background:#cce8ff;" : "") + "'>" + Html(n.text, false) + "</span>";
      out += "<span style='position:absolute;left:" + Px(indent) + ";top:0'>" + item + text + "</span></div>";
      top += 18;
    }
    return out;
  }

  static std::string Tabs(const ControlView& c, int32_t width, int32_t height) {
    // The sheet frame starts 21px down, below the tab strip.
    std::string out = "<div style='position:absolute;left:0;top:21px;width:" + Px(width) + ";height:" +
                      Px(height - 21) + ";box-sizing:border-box;border:1px solid #d9d9d9;background:#fff'></div>";
    int32_t left = 2;
    for (size_t i = 0; i < c.items.size(); ++i) {
      const bool active = static_cast<int32_t>(i) == c.itemIndex;
      // Tab widths are estimated from the caption length: 16px plus 6px per UTF-16 unit. For
      // example, "General" gives 58.
      const int32_t w = 16 + 6 * static_cast<int32_t>(c.items[i].size());
      // The active tab (`itemIndex`) is taller, starts at the top and has no bottom border, so it
      // merges into the white sheet frame.
      out += "<span style='position:absolute;left:" + Px(left) + ";top:" + (active ? "0" : "2px") + ";width:" + Px(w) +
             ";height:" + (active ? "22px" : "19px") + ";box-sizing:border-box;border:1px solid #d9d9d9;border-bottom:" +
             (active ? "none" : "1px solid #d9d9d9") + ";background:" + (active ? "#fff" : "#f0f0f0") +
             ";text-align:center;line-height:19px'>" + Html(c.items[i], false) + "</span>";
      left += w;
    }
    return out;
  }

  static std::string Progress(const ControlView& c, int32_t width, int32_t height) {
    // The "paused" and "error" states override the bar colour; otherwise the foreground colour
    // applies, defaulting to green.
    const std::string colour = Has(c, u"paused") ? "#dac300" : Has(c, u"error") ? "#da2626" : Css(c.foreColor, "#06b025");
    const int32_t inner = std::max(0, width - 2);
    if (Has(c, u"marquee")) {
      // A marquee bar is a fixed band a quarter of the width wide, starting 35% in, since the
      // picture is a single still frame.
      return "<div style='position:absolute;left:" + Px(inner * 35 / 100) + ";top:0;width:" + Px(inner / 4) +
             ";height:" + Px(height - 2) + ";background:linear-gradient(90deg,transparent," + colour + ",transparent)'></div>";
    }
    // The range is computed in 64 bits so that maximum − minimum cannot overflow. For example,
    // with min 0, max 200, position 50 and inner width 198, the filled width is 49px.
    const int64_t range = static_cast<int64_t>(c.maximum) - c.minimum;
    const int32_t filled =
        range > 0 ? static_cast<int32_t>(static_cast<int64_t>(inner) * (c.itemIndex - c.minimum) / range) : 0;
    return "<div style='position:absolute;left:0;top:0;width:" + Px(filled) + ";height:" + Px(height - 2) +
           ";background:" + colour + "'></div>";
  }

  static std::string Panel(const ControlView& c, int32_t height) {
    std::string out;
    // The inner bevel is an overlay div, so it can coexist with the outer bevel that Look() sets
    // as the box's own border.
    if (Has(c, u"inner-raised") || Has(c, u"inner-lowered")) {
      const bool raised = Has(c, u"inner-raised");
      const int32_t w = std::max(1, c.itemIndex);
      out += std::string("<div style='position:absolute;left:0;top:0;right:0;bottom:0;border-style:solid;border-width:") +
             Px(w) + ";border-color:" + (raised ? "#fff #a0a0a0 #a0a0a0 #fff" : "#a0a0a0 #fff #fff #a0a0a0") + "'></div>";
    }
    // The caption is centred horizontally, with a line height 2px below the box.
    if (!c.text.empty())
      out += "<div style='position:absolute;left:0;right:0;top:0;line-height:" + Px(height - 2) +
             ";text-align:center'>" + Html(c.text, false) + "</div>";
    return out;
  }

  static std::string Picture(const ControlView& c, int32_t width, int32_t height) {
    std::string out;
    for (const ImageView& image : c.images) {
      // Only the first picture is considered, and only when it has no list (-1). At most one
      // picture is drawn.
      if (image.list != -1 || &image != &c.images.front()) break;
      // When the control was drawn on, the drawings replace the picture.
      if (!c.drawings.empty()) break;
      // A picture without a known size takes the box's size.
      int32_t w = image.width > 0 ? image.width : width;
      int32_t h = image.height > 0 ? image.height : height;
      std::string style;
      if (Has(c, u"stretch")) {
        w = width;
        h = height;
      } else if (Has(c, u"center")) {
        // Centring offsets may be negative for a picture larger than the box; the overflow is
        // clipped.
        style = "position:absolute;left:" + Px((width - w) / 2) + ";top:" + Px((height - h) / 2);
      }
      out += Image(image, w, h, style);
    }
    return out + Drawings(c);
  }

  static std::string Status(const ControlView& c, int32_t height) {
    std::string out;
    int32_t left = 0;
    for (size_t i = 0; i < c.items.size(); ++i) {
      // Panels are laid out left to right, 50px each when no width is given.
      const int32_t w = i < c.columnWidths.size() ? c.columnWidths[i] : 50;
      // A panel its owner drew on shows what was drawn, not its text.
      const bool drawn = std::any_of(c.drawings.begin(), c.drawings.end(),
                                     [&](const DrawingView& d) { return d.x >= left && d.x < left + w; });
      out += "<span style='position:absolute;left:" + Px(left) + ";top:0;width:" + Px(w) + ";height:" + Px(height) +
             ";box-sizing:border-box;border-right:1px solid #d7d7d7;padding-left:3px;line-height:" + Px(height) + "'>" +
             (drawn ? std::string() : Html(c.items[i], false)) + "</span>";
      left += w;
    }
    return out + Drawings(c);
  }

  // What the control's (or the form's) paint handler drew.
  static std::string Drawings(const ControlView& c) {
    std::string out;
    for (const DrawingView& d : c.drawings) {
      // `d.image` is a position in `images`, not a list/index pair as in FindImage. Out of range,
      // the drawing is taken as text if it has any.
      if (d.image >= 0 && static_cast<size_t>(d.image) < c.images.size()) {
        const ImageView& image = c.images[static_cast<size_t>(d.image)];
        // Drawn pictures keep their own size. Blended drawing shows them at 40% opacity.
        out += Image(image, image.width, image.height,
                     "position:absolute;left:" + Px(d.x) + ";top:" + Px(d.y) + (d.blended ? ";opacity:0.4" : ""));
      } else if (!d.text.empty()) {
        // Text drawings carry their own font, independent of the control's.
        out += "<span style='position:absolute;left:" + Px(d.x) + ";top:" + Px(d.y) + ";" + FontCss(d.font) + "'>" +
               Html(d.text, false) + "</span>";
      }
    }
    return out;
  }

  // The form itself: its size, client area, frame traits, caption, drawings and enabled state.
  ControlView self_;
  std::vector<ControlView> controls_;
  // Children are keyed by parent name, and the pointers index `controls_`.
  std::map<std::u16string, std::vector<const ControlView*>> children_;
  // This is the box of the control whose children are being drawn. It is 0 at the form level and
  // is read only to fit unsized tab sheets.
  int32_t parentWidth_ = 0;
  int32_t parentHeight_ = 0;
};

}  // namespace

std::string RenderFormPicture(const IFormView& form, PictureSize* size) {
  PictureSize measured;
  Renderer renderer(form);
  std::string page = renderer.Page(measured);
  // `size` is optional; a null pointer just skips reporting the picture's measured width and
  // height.
  if (size) *size = measured;
  return page;
}
