// ScreenChecks: texts, overlaps, fonts and the work area of real windows for the driver's tests.
#include "win32/driver/ScreenChecks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "vcl/win32/NativeForm.h"

using win32driver::HasTrait;
using win32driver::HasWindow;
using win32driver::NativeControl;
using win32driver::NativeForm;
using win32driver::Win32Driver;

namespace {

// The font height the form library gives a control by default, at 96 pixels per inch.
constexpr int32_t kDefaultFontHeight = -11;

// Makes a text printable in a finding: each UTF-16 unit below 0x80 is kept and any other, each
// half of a surrogate pair included, becomes '?', so "Přehled" reads "P?ehled".
std::string Ascii(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The buffer holds one unit more for the terminating null GetWindowTextW writes, and the resize
// drops it again; an empty text gives an empty string.
std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// The size a text takes in the window's font: on one line, or broken into lines `width` wide.
struct Extent {
  // Pixels, as the rectangle DrawTextW calculates gives them.
  int32_t width = 0;
  int32_t height = 0;
};
// DT_CALCRECT makes DrawTextW measure without drawing. With wrapWidth 0 the text is measured on
// one line; with a positive width it is broken at words to that width, so mostly the height grows.
Extent Measure(HWND window, const std::u16string& text, int32_t wrapWidth = 0) {
  HDC dc = GetDC(window);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  // A window that answers WM_GETFONT with null is measured in the device context's default font,
  // and the old font is selected back only when one was replaced.
  const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT box{0, 0, wrapWidth, 0};
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &box,
            DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return {box.right - box.left, box.bottom - box.top};
}

// A client rectangle starts at 0,0, so right and bottom are its width and height, which the checks
// below read as such.
RECT Client(HWND window) {
  RECT box{};
  GetClientRect(window, &box);
  return box;
}

// The room a control gives its text (what its frame, box or button leaves), or none when the kind
// shows no text that could be cut (edits scroll theirs).
struct Room {
  // Which window's font and text are measured: the control's own, or a group box's inner window.
  HWND window = nullptr;  // whose font and text count
  std::u16string text;
  int32_t width = 0;
  int32_t height = 0;
  // Whether the text is measured broken into lines at the room's width rather than on one line.
  bool wraps = false;
};

std::optional<Room> RoomOf(const NativeControl& c, const ControlView& v) {
  // Three pixels at 96 pixels per inch, scaled to the screen: at 192 it is 6, and every margin
  // below is counted in these edges.
  const int32_t edge = MulDiv(3, ScreenPpi(), 96);
  if (v.kind == u"label") {
    const RECT box = Client(c.window);
    // A label may use its whole client area.
    return Room{c.window, WindowText(c.window), box.right, box.bottom, HasTrait(v, u"wordwrap")};
  }
  if (v.kind == u"check") {
    const RECT box = Client(c.window);
    // A check box gives up the check mark's width and one edge.
    const int32_t mark = GetSystemMetrics(SM_CXMENUCHECK) + edge;
    return Room{c.window, WindowText(c.window), box.right - mark, box.bottom, false};
  }
  // A group's caption is read from its inner window, less four edges across; a group without an
  // inner window gets no room.
  if (v.kind == u"group" && c.inner) {
    const RECT box = Client(c.inner);
    return Room{c.inner, WindowText(c.inner), box.right - 4 * edge, box.bottom, false};
  }
  if (v.kind == u"combo") {
    const RECT box = Client(c.window);
    // A combo box gives up its drop-down arrow, taken as a scroll bar's width, plus two edges
    // across and one edge down.
    return Room{c.window, WindowText(c.window), box.right - GetSystemMetrics(SM_CXVSCROLL) - 2 * edge,
                box.bottom - edge, false};
  }
  if (v.kind == u"button" && !c.ownerDrawn) {
    const RECT box = Client(c.window);
    // A native button gives up two edges across and one down.
    return Room{c.window, WindowText(c.window), box.right - 2 * edge, box.bottom - edge, false};
  }
  if (v.kind == u"button" && !v.text.empty()) {
    // An owner-drawn tool button shows its caption under its picture when captions are shown.
    const bool caption = v.className != u"TToolButton" || HasTrait(v, u"showcaptions") || v.images.empty();
    if (!caption) return std::nullopt;
    const RECT box = Client(c.window);
    // The arrow part is 13 pixels at 96 pixels per inch, scaled like the edge; only drop-down
    // buttons have one.
    const int32_t arrow = HasTrait(v, u"dropdown") ? MulDiv(13, ScreenPpi(), 96) : 0;  // the driver's arrow part
    // A caption the native control draws wins over the design text.
    const std::u16string& text = c.caption.empty() ? v.text : c.caption;
    // A bar in list style shows the caption beside the picture, another one under it.
    if (HasTrait(v, u"list")) {
      // Beside the picture the caption loses the picture's width plus 8: a 16-pixel picture in a
      // 75-pixel button leaves 51.
      const int32_t picture = v.images.empty() ? 0 : v.images.front().width + 8;
      return Room{c.window, text, box.right - arrow - picture, box.bottom, false};
    }
    // Under the picture, the picture's width plus 2 is taken off the height instead.
    const int32_t picture = v.images.empty() ? 0 : v.images.front().width + 2;
    return Room{c.window, text, box.right - arrow, box.bottom - picture, false};
  }
  // Every other kind, edits and lists among them, has no room, and CutTexts skips it.
  return std::nullopt;
}

// Where a control shows on the screen: its window, but for a label only the room its text
// takes (a label shows nothing else).
RECT ShownRect(const NativeControl& c, const ControlView& v) {
  RECT box{};
  // Screen coordinates, so the boxes of different controls compare directly.
  GetWindowRect(c.window, &box);
  if (v.kind != u"label") return box;
  const Extent text = Measure(c.window, WindowText(c.window), HasTrait(v, u"wordwrap") ? box.right - box.left : 0);
  // The box shrinks to the text from its left and top but never grows past the window; a label
  // with no text measures 0 wide and its box becomes empty, which the callers skip.
  box.right = std::min<LONG>(box.right, box.left + text.width);
  box.bottom = std::min<LONG>(box.bottom, box.top + text.height);
  return box;
}

const NativeForm* FormNamed(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  // A form counts only when the driver has it and it has a view; otherwise every check reports "no
  // form".
  return native && native->View() ? native : nullptr;
}

// The form's controls a person sees, each with its native control.
struct Showing {
  // A copy of the control's view, so a finding can name it.
  ControlView view;
  const NativeControl* native;
};
// A control is taken only when its view has a window and is visible, the form finds its native
// control, and Windows reports that window visible, which also needs every parent visible.
std::vector<Showing> ShowingControls(const NativeForm& form) {
  std::vector<Showing> showing;
  for (const ControlView& v : form.View()->Controls()) {
    const NativeControl* c = HasWindow(v) && v.visible ? form.Find(v.name, false) : nullptr;
    if (c && IsWindowVisible(c->window)) showing.push_back({v, c});
  }
  return showing;
}

// A finding starts "Form Control", both in ASCII.
std::string Where(const std::u16string& form, const ControlView& v) { return Ascii(form) + " " + Ascii(v.name); }

}  // namespace

std::vector<std::string> CutTexts(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {"no form " + Ascii(form)};
  std::vector<std::string> cut;
  for (const auto& [v, c] : ShowingControls(*native)) {
    const std::optional<Room> room = RoomOf(*c, v);
    // Controls with no room, no text, or no width left after their margins are not measured.
    if (!room || room->text.empty() || room->width <= 0) continue;
    // A wrapped room is measured at its width, so mostly its height can overflow; other rooms are
    // measured on one line.
    const Extent need = Measure(room->window, room->text, room->wraps ? room->width : 0);
    // A line centred in one pixel less than its height loses no part of a glyph.
    if (need.width > room->width || need.height > room->height + 1) {
      // A finding reads like: TfrmAbout bOK: "OK" takes 30x15 of 25x13.
      cut.push_back(Where(form, v) + ": \"" + Ascii(room->text) + "\" takes " + std::to_string(need.width) + "x" +
                    std::to_string(need.height) + " of " + std::to_string(room->width) + "x" +
                    std::to_string(room->height));
    }
  }
  return cut;
}

std::vector<std::string> OverlappingControls(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {"no form " + Ascii(form)};
  // A showing control's name, parent window and box on the screen.
  struct Shown {
    std::u16string name;
    HWND parent;
    RECT box;
  };
  std::vector<Shown> shown;
  for (const auto& [v, c] : ShowingControls(*native)) {
    const RECT box = ShownRect(*c, v);
    // A control whose box is empty shows nothing and so overlaps nothing.
    if (!IsRectEmpty(&box)) shown.push_back({v.name, GetParent(c->window), box});
  }
  std::vector<std::string> overlaps;
  // Each pair is compared once: 10 controls give 45 pairs.
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      RECT common{};
      // Only siblings are compared, since a control always lies over its own parent; boxes that
      // only touch, one's right equal to the other's left, do not intersect.
      if (shown[i].parent != shown[j].parent || !IntersectRect(&common, &shown[i].box, &shown[j].box)) continue;
      overlaps.push_back(Ascii(form) + " " + Ascii(shown[i].name) + " overlaps " + Ascii(shown[j].name));
    }
  }
  return overlaps;
}

std::vector<std::string> OutsideParents(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {"no form " + Ascii(form)};
  std::vector<std::string> outside;
  for (const auto& [v, c] : ShowingControls(*native)) {
    RECT box = ShownRect(*c, v);
    if (IsRectEmpty(&box)) continue;
    const HWND parent = GetParent(c->window);
    // The box's two corners, read as two POINTs, are mapped from the screen into the parent's
    // client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
    const RECT area = Client(parent);
    // In a 200x100 parent, a box ending at 205,90 is reported as reaching out to 205,90.
    if (box.left < area.left || box.top < area.top || box.right > area.right || box.bottom > area.bottom)
      outside.push_back(Where(form, v) + ": reaches out of its parent's " + std::to_string(area.right) + "x" +
                        std::to_string(area.bottom) + " to " + std::to_string(box.right) + "," +
                        std::to_string(box.bottom));
  }
  return outside;
}

std::vector<std::string> EditButtons(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {"no form " + Ascii(form)};
  // The button's design width of 17 pixels, scaled as the form scales its own lengths (to the
  // nearest pixel, halves away from zero).
  const int32_t width = (17 * ScreenPpi() + 48) / 96;
  std::vector<std::string> wrong;
  for (const auto& [v, c] : ShowingControls(*native)) {
    // Only controls with a button window are checked, against their input field.
    if (!c->button) continue;
    RECT field{};
    RECT button{};
    GetWindowRect(c->input, &field);
    GetWindowRect(c->button, &button);
    // Both must hold to the pixel: the button exactly that wide, and its left edge exactly where
    // the field's right edge is, so a gap or an overlap of one pixel is reported.
    if (button.right - button.left != width || field.right != button.left)
      wrong.push_back(Where(form, v) + ": its button is " + std::to_string(button.right - button.left) +
                      " wide from " + std::to_string(button.left - field.left) + ", not " + std::to_string(width) +
                      " where the field ends at " + std::to_string(field.right - field.left));
  }
  return wrong;
}

std::vector<std::string> SmallFonts(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {"no form " + Ascii(form)};
  // The least height as a positive pixel count: 11 at 96 pixels per inch, 22 at 192.
  const int32_t least = -MulDiv(kDefaultFontHeight, ScreenPpi(), 96);
  std::vector<std::string> small;
  for (const auto& [v, c] : ShowingControls(*native)) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(c->input, WM_GETFONT, 0, 0));
    LOGFONTW look{};
    // A window with no font of its own, or whose font cannot be read, is skipped.
    if (!font || GetObjectW(font, sizeof look, &look) == 0) continue;
    // LOGFONT heights may be negative (character height) or positive (cell height), so the size is
    // compared by its magnitude.
    if (std::abs(look.lfHeight) < least)
      small.push_back(Where(form, v) + ": font " + std::to_string(look.lfHeight) + ", at least " + std::to_string(least));
  }
  return small;
}

// The window's rectangle with its frame; unlike the checks this needs no view, and a form the
// driver does not have gives all zeros.
ScreenRect FormWindowRect(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  RECT box{};
  if (native) GetWindowRect(native->Window(), &box);
  return {box.left, box.top, box.right, box.bottom};
}

ScreenRect FormBounds(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {};
  const ControlView self = native->View()->Self();
  // Bounds of left 100 and width 400 give right 500; no form gives all zeros.
  return {self.left, self.top, self.left + self.width, self.top + self.height};
}

int32_t ScreenPpi() {
  HDC screen = GetDC(nullptr);
  // At 100% scaling this is 96, at 150% it is 144.
  const int32_t ppi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return ppi;
}

ScreenRect FormWorkArea(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The work area of the monitor nearest the window, the screen less task bar and docked bars;
  // with no form it stays all zeros.
  if (native) GetMonitorInfoW(MonitorFromWindow(native->Window(), MONITOR_DEFAULTTONEAREST), &monitor);
  return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

std::vector<std::string> OutsideWorkArea(const Win32Driver& driver, const std::u16string& form) {
  if (!FormNamed(driver, form)) return {"no form " + Ascii(form)};
  const ScreenRect box = FormWindowRect(driver, form);
  const ScreenRect area = FormWorkArea(driver, form);
  // A window lying exactly on the work area's edges still counts as inside.
  if (box.left >= area.left && box.top >= area.top && box.right <= area.right && box.bottom <= area.bottom) return {};
  // Written as left,top-right,bottom.
  const auto text = [](const ScreenRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  return {Ascii(form) + ": window " + text(box) + " outside the work area " + text(area)};
}

namespace {

// The report-style lists of the form a person sees, with their column headers.
std::vector<std::pair<Showing, HWND>> ReportLists(const NativeForm& form) {
  std::vector<std::pair<Showing, HWND>> lists;
  for (const Showing& s : ShowingControls(form)) {
    // Lists whose view carries the "list" trait are left out, as are controls of any other kind.
    if (s.view.kind != u"list" || HasTrait(s.view, u"list")) continue;
    const auto header = reinterpret_cast<HWND>(SendMessageW(s.native->window, LVM_GETHEADER, 0, 0));
    // A list without a header window has no columns to check and is not taken.
    if (header) lists.emplace_back(s, header);
  }
  return lists;
}

// How far right of where a text starts its glyphs' ink reaches when drawn in the window's font on
// a bitmap of the screen's kind (a font may draw a glyph wider than its metrics measure it).
int32_t InkRight(HWND window, const std::u16string& text) {
  const Extent extent = Measure(window, text);
  // 64 spare pixels on the right catch ink that reaches past the measured width.
  const int32_t width = extent.width + 64;
  // At least one pixel high, so even a text measured 0 high gets a bitmap.
  const int32_t height = std::max(1, extent.height);
  HDC screen = GetDC(window);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  const RECT all{0, 0, width, height};
  // On white with black transparent text, any pixel not pure white is ink, grey smoothing
  // included.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 0, 0, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()));
  int32_t right = 0;
  // Columns are scanned from the right; the first one holding ink gives its index plus one, so ink
  // in column 41 gives 42, and a text with no ink gives 0.
  for (int32_t x = width - 1; x >= 0 && right == 0; --x)
    for (int32_t y = 0; y < height; ++y)
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
        right = x + 1;
        break;
      }
  // The font and bitmap are selected out before the bitmap and the DC are deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, screen);
  return right;
}

}  // namespace

std::vector<std::string> CutListHeaders(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {"no form " + Ascii(form)};
  std::vector<std::string> cut;
  // The header draws a caption between margins of three edges on either side.
  const int32_t margins = 6 * GetSystemMetrics(SM_CXEDGE);
  for (const auto& [list, header] : ReportLists(*native)) {
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // A caption longer than 255 units comes back cut to this buffer.
      wchar_t text[256] = {};
      HDITEMW item{};
      item.mask = HDI_TEXT | HDI_WIDTH;
      item.pszText = text;
      item.cchTextMax = 256;
      // One call fills both the caption and the column's width in cxy.
      SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      const std::u16string caption(reinterpret_cast<const char16_t*>(text));
      // A column of no width is one the form hides.
      if (item.cxy <= 0 || caption.empty()) continue;
      // Measured in the header's own font on one line.
      const int32_t measured = Measure(header, caption).width;
      // With a 2-pixel edge the margins take 12, so a caption measuring 50 needs 62 and a column
      // 60 wide is reported.
      if (measured + margins > item.cxy)
        cut.push_back(Where(form, list.view) + " column \"" + Ascii(caption) + "\" takes " +
                      std::to_string(measured + margins) + " of " + std::to_string(item.cxy));
      // A header draws its caption in a box as wide as it measures the caption: ink beyond that
      // is cut off, however wide the column.
      if (const int32_t ink = InkRight(header, caption); ink > measured)
        cut.push_back(Where(form, list.view) + " column \"" + Ascii(caption) + "\" draws " + std::to_string(ink) +
                      " pixels wide in the " + std::to_string(measured) + " its header measures");
    }
  }
  return cut;
}

namespace {

// The sum of every column's width; a list with no header counts 0.
int32_t ColumnsOf(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  int32_t columns = 0;
  for (int i = 0; i < count; ++i) columns += static_cast<int32_t>(SendMessageW(list, LVM_GETCOLUMNWIDTH, i, 0));
  return columns;
}

// Read from WS_HSCROLL in the window's style.
bool HorizontalBar(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_HSCROLL) != 0; }

}  // namespace

bool ShowsHorizontalScrollBar(const Win32Driver& driver, const std::u16string& form, const std::u16string& list) {
  const NativeForm* native = FormNamed(driver, form);
  const NativeControl* c = native ? native->Find(list, false) : nullptr;
  // False when the form or the list is not found.
  return c && HorizontalBar(c->window);
}

int32_t ColumnsWidth(const Win32Driver& driver, const std::u16string& form, const std::u16string& list) {
  const NativeForm* native = FormNamed(driver, form);
  const NativeControl* c = native ? native->Find(list, false) : nullptr;
  // 0 when the form or the list is not found.
  return c ? ColumnsOf(c->window) : 0;
}

std::vector<std::string> NeedlessScrollBars(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = FormNamed(driver, form);
  if (!native) return {"no form " + Ascii(form)};
  std::vector<std::string> needless;
  for (const auto& [list, header] : ReportLists(*native)) {
    const HWND window = list.native->window;
    if (!HorizontalBar(window)) continue;
    const int32_t columns = ColumnsOf(window);
    const RECT client = Client(window);
    // Columns taking no more than the client width need no bar: columns of 150 and 250 in a client
    // 400 wide are reported.
    if (columns <= client.right)
      needless.push_back(Where(form, list.view) + ": a horizontal scroll bar, though its columns take " +
                         std::to_string(columns) + " of " + std::to_string(client.right));
  }
  return needless;
}

std::vector<std::string> ScreenProblems(const Win32Driver& driver, const std::u16string& form) {
  std::vector<std::string> all;
  // All eight checks share one signature, so a list of their addresses runs them in this order;
  // with no form shown each adds its own "no form" line, eight in all.
  for (auto* check : {&CutTexts, &OverlappingControls, &OutsideParents, &EditButtons, &SmallFonts, &OutsideWorkArea,
                      &CutListHeaders, &NeedlessScrollBars}) {
    std::vector<std::string> found = check(driver, form);
    // Each check's findings are appended in the order it found them.
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}
