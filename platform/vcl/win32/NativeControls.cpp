// NativeControls: creating the system's controls for vcl components and keeping them current.
#include "vcl/win32/NativeControls.h"

#include <algorithm>

#include "vcl/win32/Imaging.h"

namespace win32driver {

namespace {

// Colour values from the form library that carry no colour of their own. ScreenColour answers the
// caller's fallback for either, and ApplyProgress compares against kDefaultColour to choose
// between the themed bar and the form's colour.
constexpr int32_t kDefaultColour = 0x20000000;
constexpr int32_t kNoColour = 0x1FFFFFFF;
// Width at 96 pixels per inch of the button beside an edit with the "editbutton" trait; Place
// scales it to the screen.
constexpr int32_t kEditButtonWidth = 17;
// OnDropDownArrow and DrawOwnerButton scale this the same way, so the part that is hit-tested is
// the part that is drawn.
constexpr int32_t kDropDownArrowWidth = 13;  // the arrow part of a drop-down tool button
constexpr int32_t kComboListRows = 8;        // items a combo's list shows when the form says nothing

bool Is(const ControlView& view, std::u16string_view kind) { return view.kind == kind; }

// Tool and speed buttons, and any button carrying pictures, are painted by DrawOwnerButton. A
// plain button without pictures stays drawn by the system.
bool OwnerDrawnButton(const ControlView& view) {
  return Is(view, u"button") && (view.className == u"TToolButton" || view.className == u"TSpeedButton" ||
                                  !view.images.empty());
}

// The text a memo shows: its lines joined as the system's edit wants them.
std::u16string MemoText(const ControlView& view) {
  std::u16string text;
  // Lines are separated by CR LF with none after the last: {"a", "b"} gives "a\r\nb", and no lines
  // give an empty text.
  for (size_t i = 0; i < view.items.size(); ++i) text += (i ? u"\r\n" : u"") + view.items[i];
  return text;
}

// Texts carry emphasis marks (U+0001, U+0003) that only the host's message windows render.
std::u16string Shown(const std::u16string& text) {
  std::u16string shown;
  // Only these two marks are dropped; every other character, control characters included, is kept.
  for (const char16_t c : text)
    if (c != u'\x01' && c != u'\x03') shown += c;
  return shown;
}

// Every control is a clipping-siblings child created at zero size, and Place sizes it afterwards.
// For a child window the menu-handle argument is its control id, which its notifications carry
// back to the parent.
HWND Make(const wchar_t* cls, const std::u16string& text, DWORD style, DWORD exStyle, HWND parent, int32_t id) {
  return CreateWindowExW(exStyle, cls, Wide(text), style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), OwnModule(), nullptr);
}

// Reads the current text (length plus one for the terminator, then trimmed) and sets it only when
// it differs, so an unchanged view sends no WM_SETTEXT. A null window is ignored, which lets
// callers pass c.inner or c.input unchecked.
void SetTextIf(HWND window, const std::u16string& text) {
  if (!window) return;
  const int length = GetWindowTextLengthW(window);
  std::u16string now(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(window, reinterpret_cast<wchar_t*>(now.data()), length + 1);
  now.resize(static_cast<size_t>(length));
  if (now != text) SetWindowTextW(window, Wide(text));
}

int32_t ComboListHeight(HWND combo, const ControlView& v) {
  // The row count is the item count clamped to between 1 and the form's maximum (8 when it gives
  // none). With 20 items, no maximum and items 15 pixels high: 8 * 15 + 2 = 122. With no items,
  // one row is still reserved.
  const int32_t rows = std::clamp<int32_t>(static_cast<int32_t>(v.items.size()), 1,
                                           v.maximum > 0 ? v.maximum : kComboListRows);
  const LRESULT item = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
  return rows * static_cast<int32_t>(item > 0 ? item : 16) + 2;
}

// A drop-down list's field is as high as its font makes it (anew with every font); it is made as
// high as the form says. The field's frame is not told (and not the same on every system), so the
// field is set, the window measured, and the field set again by what is still missing.
void FitComboField(HWND combo, int32_t height) {
  // wParam -1 addresses the selection field rather than the list items. At most three rounds: each
  // measures the window and corrects the field by the difference. It stops early when the height
  // matches or the field would fall to zero or below. For example, with a form height of 21 and a
  // window of 24 over a field of 18, the field becomes 15 and is measured again.
  LRESULT field = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int attempt = 0; attempt < 3 && field != CB_ERR; ++attempt) {
    RECT box{};
    GetWindowRect(combo, &box);
    const int32_t missing = height - (box.bottom - box.top);
    if (missing == 0 || field + missing <= 0) return;
    field += missing;
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  }
}

// Moves and sizes the control from its view, clamping negative sizes to 0. It then lays out an
// edit button's two children and the group box inside its frame, and has a status bar re-lay its
// parts.
void Place(const NativeControl& c, const ControlView& v) {
  HWND parent = GetParent(c.window);
  int32_t left = v.left;
  int32_t top = v.top;
  int32_t width = v.width;
  int32_t height = v.height;
  // A sheet stands where the system's tabs leave room for it (the form library assumes the
  // standard tabs' height).
  if (Is(v, u"page") && parent) {
    const RECT area = PageArea(parent);
    left = area.left;
    top = area.top;
    width = area.right - area.left;
    height = area.bottom - area.top;
  }
  // A combo box's window includes its drop-down list: the field's height plus the list's, so that
  // the list opens as high as its items (up to the form's count of rows) need.
  if (Is(v, u"combo")) height += ComboListHeight(c.window, v);
  SetWindowPos(c.window, nullptr, left, top, std::max(0, width), std::max(0, height),
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (c.button) {
    // The button's width is given at 96 pixels per inch and grows with the screen's.
    const int32_t buttonWidth = MulDiv(kEditButtonWidth, ScreenPixelsPerInch(), 96);
    const int32_t field = std::max(0, width - buttonWidth);
    SetWindowPos(c.input, nullptr, 0, 0, field, std::max(0, height), SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(c.button, nullptr, field, 0, std::min(width, buttonWidth), std::max(0, height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The group box fills its frame and is put below the frame's other children, so controls placed
  // in the group are drawn over the box.
  if (c.inner) SetWindowPos(c.inner, HWND_BOTTOM, 0, 0, std::max(0, width), std::max(0, height), SWP_NOACTIVATE);
  // The status bar is created with CCS_NORESIZE, so it is prompted to recompute its layout for the
  // size just given.
  if (Is(v, u"status")) SendMessageW(c.window, WM_SIZE, 0, 0);
}

// A transparent square bitmap.
HBITMAP BlankBitmap(int32_t size) {
  // The bitmap's pixels start at zero, i.e. transparent; the pixel pointer is not needed. It is
  // null when the system gives no bitmap.
  void* bits = nullptr;
  return CreatePixelBitmap(size, size, &bits);
}

// The image list slot of a picture of the view, decoded and added on first use.
int32_t Slot(HIMAGELIST& list, std::map<int32_t, int32_t>& slots, const ControlView& view, int32_t listKind,
             int32_t index, bool stateList) {
  // Slots are cached by picture index, so each map belongs to one list kind: imageSlots for kind
  // 0, stateSlots for kind 1. A negative index or a picture not in the view gives -1.
  if (index < 0) return -1;
  if (const auto found = slots.find(index); found != slots.end()) return found->second;
  const auto image = std::find_if(view.images.begin(), view.images.end(),
                                  [&](const ImageView& i) { return i.list == listKind && i.index == index; });
  if (image == view.images.end()) return -1;
  // Width defaults to 16 and height to the width, and the first picture decides the list's size.
  // The list is created on first use and grows 8 images at a time.
  const int32_t size = image->width > 0 ? image->width : 16;
  if (!list) {
    list = ImageList_Create(size, image->height > 0 ? image->height : size, ILC_COLOR32, 8, 8);
    // Slot 0 of a state list means "no state image".
    if (stateList) {
      HBITMAP blank = BlankBitmap(size);
      // The blank image takes slot 0, so the first real state image lands in slot 1.
      ImageList_Add(list, blank, nullptr);
      DeleteObject(blank);
    }
  }
  HBITMAP bitmap = DecodePicture(image->bytes, size, image->height > 0 ? image->height : size);
  // A picture without bytes (only described) keeps its slot empty.
  if (!bitmap) bitmap = BlankBitmap(size);
  const int32_t slot = ImageList_Add(list, bitmap, nullptr);
  // ImageList_Add keeps its own copy of the image, so the decoded bitmap is freed here.
  if (bitmap) DeleteObject(bitmap);
  slots[index] = slot;
  return slot;
}

void DecodePictures(NativeControl& c, const ControlView& v) {
  // Frees the previous bitmaps, then decodes each image in view order, keeping null entries for
  // undecodable ones. c.pictures[i] thus always matches v.images[i], which PaintDrawings,
  // PaintPicture and DrawOwnerButton index by.
  for (HBITMAP b : c.pictures)
    if (b) DeleteObject(b);
  c.pictures.clear();
  for (const ImageView& image : v.images) c.pictures.push_back(DecodePicture(image.bytes, image.width, image.height));
}

// --- Per kind

// The least width of a list's column that shows its header's caption whole in the header's font:
// the caption and the header's margin on either side (three edges each, as the header draws it).
int32_t HeaderWidth(HWND list, const std::u16string& caption) {
  // Gives 0 when there is no header or no caption. The caption is measured with the header's own
  // font selected, and six edge widths are added: a caption 80 pixels wide with 2-pixel edges
  // needs 80 + 12 = 92.
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (!header || caption.empty()) return 0;
  HDC dc = GetDC(header);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(header, WM_GETFONT, 0, 0));
  const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT box{};
  DrawTextW(dc, Wide(caption), static_cast<int>(caption.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  if (old) SelectObject(dc, old);
  ReleaseDC(header, dc);
  return box.right - box.left + 6 * GetSystemMetrics(SM_CXEDGE);
}

void ApplyList(NativeControl& c, const ControlView& v, bool first) {
  // c.last is still the previously applied view here, because ApplyView records the new one only
  // after this returns.
  const ControlView& old = c.last;
  // Anew with the font too, which the headers' widths follow.
  if (first || old.columns != v.columns || old.columnWidths != v.columnWidths || !(old.font == v.font)) {
    // Deleting column 0 returns nonzero while a column was removed, so this empties the list of
    // columns.
    while (SendMessageW(c.window, LVM_DELETECOLUMN, 0, 0)) {
    }
    // A report shows the form's columns. List style, or no columns at all, gets one untitled
    // column as wide as the control.
    const bool report = !v.columns.empty() && !HasTrait(v, u"list");
    for (size_t i = 0; i < (report ? v.columns.size() : 1); ++i) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      // A header draws its caption in a box exactly as wide as it measures the caption, and a font
      // may draw glyphs wider than its metrics say (Wine's Tahoma of 14 pixels, at 120 pixels per
      // inch, by a few pixels): a space after the caption keeps its last glyph whole.
      std::u16string text = report ? v.columns[i] + u" " : std::u16string();
      column.pszText = const_cast<wchar_t*>(Wide(text));
      // A column without a width from the form gets 50.
      column.cx = report ? (i < v.columnWidths.size() ? v.columnWidths[i] : 50) : v.width;
      // A column the form shows is at least as wide as its caption needs in the screen's font,
      // whose hinted glyphs do not grow exactly as the form's lengths do with the pixels per inch
      // (at 120 "Pořadové číslo" needs more than 125 of 100 pixels); a hidden one (width 0) stays
      // hidden.
      if (report && column.cx > 0) column.cx = std::max<int>(column.cx, HeaderWidth(c.window, text));
      SendMessageW(c.window, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
  }
  // Only pictures of list kind 0 feed the rows' small images.
  const bool hasImages = std::any_of(v.images.begin(), v.images.end(), [](const ImageView& i) { return i.list == 0; });
  const size_t count = static_cast<size_t>(SendMessageW(c.window, LVM_GETITEMCOUNT, 0, 0));
  for (size_t r = 0; r < v.rows.size(); ++r) {
    const ListRowView& row = v.rows[r];
    // The row's previous view, used only when the row existed in the old view and in the control.
    // A null `before` makes every cell, the image and the selection be written.
    const ListRowView* before = r < old.rows.size() && r < count && !first ? &old.rows[r] : nullptr;
    const int32_t slot = hasImages ? Slot(c.images, c.imageSlots, v, 0, row.imageIndex, false) : -1;
    // Once the list exists it is handed to the control on every row, including rows created after
    // it.
    if (c.images) SendMessageW(c.window, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(c.images));
    // Rows past the control's count are inserted with their first cell and image. `before` is then
    // cleared so the loop below also writes the remaining cells.
    if (r >= count) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = static_cast<int>(r);
      std::u16string text = row.cells.empty() ? std::u16string() : row.cells[0];
      item.pszText = const_cast<wchar_t*>(Wide(text));
      item.iImage = slot >= 0 ? slot : I_IMAGENONE;
      SendMessageW(c.window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      before = nullptr;
    }
    // Runs to the larger of the new and old cell counts, so cells the new row lacks are emptied.
    // For old {a, b, c} and new {a, x}: cell 0 is skipped, cell 1 becomes x, cell 2 becomes "".
    for (size_t i = 0; i < std::max<size_t>(row.cells.size(), before ? before->cells.size() : 0); ++i) {
      const std::u16string text = i < row.cells.size() ? row.cells[i] : std::u16string();
      if (before && i < before->cells.size() && before->cells[i] == text) continue;
      LVITEMW item{};
      item.iSubItem = static_cast<int>(i);
      item.pszText = const_cast<wchar_t*>(Wide(text));
      SendMessageW(c.window, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
    }
    if (!before || before->imageIndex != row.imageIndex) {
      LVITEMW item{};
      item.mask = LVIF_IMAGE;
      item.iItem = static_cast<int>(r);
      item.iImage = slot >= 0 ? slot : I_IMAGENONE;
      SendMessageW(c.window, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    if (!before || before->selected != row.selected) {
      LVITEMW item{};
      item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      item.state = row.selected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
      SendMessageW(c.window, LVM_SETITEMSTATE, r, reinterpret_cast<LPARAM>(&item));
    }
  }
  // Surplus rows are removed from the end, so the rows kept keep their indices. With 5 in the
  // control and 3 in the view, rows 4 then 3 go.
  for (size_t r = count; r > v.rows.size(); --r) SendMessageW(c.window, LVM_DELETEITEM, r - 1, 0);
  if ((first || old.topIndex != v.topIndex || old.rows.size() != v.rows.size()) && !v.rows.empty()) {
    // The form library scrolls by its top row; the list shows that row and the ones after it.
    const int32_t last = std::min<int32_t>(static_cast<int32_t>(v.rows.size()) - 1,
                                           v.topIndex + static_cast<int32_t>(SendMessageW(c.window, LVM_GETCOUNTPERPAGE, 0, 0)) - 1);
    // Showing the page's last row first and then the top row leaves the top row at the top from
    // either direction. With 30 rows, 8 per page and top row 10, row 17 and then row 10 are made
    // visible, showing rows 10 to 17. Near the end the list simply stops at its last row.
    SendMessageW(c.window, LVM_ENSUREVISIBLE, std::max(0, last), FALSE);
    SendMessageW(c.window, LVM_ENSUREVISIBLE, std::max(0, v.topIndex), FALSE);
  }
}

// Only levels and texts count. Boldness, images, expansion and selection can change without the
// tree being rebuilt.
bool SameTree(const std::vector<TreeNodeView>& a, const std::vector<TreeNodeView>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].level != b[i].level || a[i].text != b[i].text) return false;
  return true;
}

void ApplyTree(NativeControl& c, const ControlView& v, bool first) {
  const bool rebuild = first || !SameTree(c.last.nodes, v.nodes);
  if (rebuild) {
    // Deleting the root removes every item; the stored handles go with them.
    SendMessageW(c.window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    c.treeItems.clear();
    std::vector<HTREEITEM> parents;
    for (const TreeNodeView& node : v.nodes) {
      // `parents` holds the latest item of each level above the node, and resizing to the node's
      // level keeps only its ancestors. For levels 0, 1, 2, 1, the last node is put under the
      // level-0 item.
      parents.resize(static_cast<size_t>(std::max(0, node.level)));
      TVINSERTSTRUCTW insert{};
      insert.hParent = parents.empty() ? TVI_ROOT : parents.back();
      insert.hInsertAfter = TVI_LAST;
      insert.item.mask = TVIF_TEXT;
      std::u16string text = node.text;
      insert.item.pszText = const_cast<wchar_t*>(Wide(text));
      const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(c.window, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
      c.treeItems.push_back(item);
      parents.push_back(item);
    }
  }
  // The image lists first: a tree lays its items out for the state images it has when they are
  // set, so check boxes that appear later (made visible by the form) must find their list there.
  std::vector<std::pair<int32_t, int32_t>> slots;
  // Every node's slots are computed before any list is handed to the tree, because Slot creates
  // the lists on first use.
  for (const TreeNodeView& node : v.nodes)
    slots.emplace_back(Slot(c.images, c.imageSlots, v, 0, node.imageIndex, false),
                       Slot(c.states, c.stateSlots, v, 1, node.stateIndex, true));
  const auto setList = [&](HIMAGELIST list, WPARAM which) {
    // A list is handed over only when it exists and differs from the tree's current one.
    if (list && reinterpret_cast<HIMAGELIST>(SendMessageW(c.window, TVM_GETIMAGELIST, which, 0)) != list)
      SendMessageW(c.window, TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list));
  };
  setList(c.images, TVSIL_NORMAL);
  setList(c.states, TVSIL_STATE);
  // Images, boldness and state images are written for every node on every call; only expansion and
  // selection are compared. Without a rebuild, SameTree has proved the old and new node counts
  // equal, so c.last.nodes[i] is in range. State slot 0 is the blank "no state image".
  for (size_t i = 0; i < v.nodes.size() && i < c.treeItems.size(); ++i) {
    const TreeNodeView& node = v.nodes[i];
    const TreeNodeView* before = rebuild ? nullptr : &c.last.nodes[i];
    TVITEMW item{};
    item.hItem = c.treeItems[i];
    item.mask = TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    const auto [image, state] = slots[i];
    item.iImage = item.iSelectedImage = image >= 0 ? image : I_IMAGENONE;
    item.stateMask = TVIS_BOLD | TVIS_STATEIMAGEMASK;
    item.state = (node.bold ? TVIS_BOLD : 0) | INDEXTOSTATEIMAGEMASK(state >= 0 ? state : 0);
    SendMessageW(c.window, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    if (!before || before->expanded != node.expanded)
      SendMessageW(c.window, TVM_EXPAND, node.expanded ? TVE_EXPAND : TVE_COLLAPSE,
                   reinterpret_cast<LPARAM>(c.treeItems[i]));
    // Only a node that has newly become selected moves the caret. A node that stops being selected
    // does not clear the tree's selection.
    if (node.selected && (!before || !before->selected))
      SendMessageW(c.window, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(c.treeItems[i]));
  }
}

void ApplyPages(NativeControl& c, const ControlView& v, bool first) {
  // The tabs are rebuilt only when their captions change. The selection is compared with the
  // control's own on every call.
  if (first || c.last.items != v.items) {
    SendMessageW(c.window, TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < v.items.size(); ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      std::u16string text = v.items[i];
      item.pszText = const_cast<wchar_t*>(Wide(text));
      SendMessageW(c.window, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
  }
  if (SendMessageW(c.window, TCM_GETCURSEL, 0, 0) != v.itemIndex) SendMessageW(c.window, TCM_SETCURSEL, v.itemIndex, 0);
}

void ApplyProgress(NativeControl& c, const ControlView& v, bool first) {
  const bool marquee = HasTrait(v, u"marquee");
  const LONG_PTR style = GetWindowLongPtrW(c.window, GWL_STYLE);
  // The marquee style bit is switched only when the trait and the window's style disagree.
  if (marquee != ((style & PBS_MARQUEE) != 0)) {
    SetWindowLongPtrW(c.window, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
  }
  if (marquee) {
    // The marquee animates every 30 milliseconds unless the view is paused. Otherwise the bar
    // shows itemIndex within minimum..maximum.
    SendMessageW(c.window, PBM_SETMARQUEE, !HasTrait(v, u"paused"), 30);
  } else {
    SendMessageW(c.window, PBM_SETRANGE32, v.minimum, v.maximum);
    SendMessageW(c.window, PBM_SETPOS, v.itemIndex, 0);
  }
  // Paused wins over error when both traits are present.
  const int state = HasTrait(v, u"paused") ? PBST_PAUSED : HasTrait(v, u"error") ? PBST_ERROR : PBST_NORMAL;
  SendMessageW(c.window, PBM_SETSTATE, state, 0);
  if (first || c.last.foreColor != v.foreColor) {
    // A bar of the form's own colour is drawn without the desktop's visual style, which draws every
    // bar in its own colour and ignores the one given (as Windows' styles and Wine's do).
    const bool own = v.foreColor != kDefaultColour;
    // A theme name that matches no theme turns the visual style off for this window; null names
    // restore it. The bar colour falls back to the default when the form gives none.
    SetWindowTheme(c.window, own ? L" " : nullptr, own ? L" " : nullptr);
    SendMessageW(c.window, PBM_SETBARCOLOR, 0, own ? ScreenColour(v.foreColor, CLR_DEFAULT) : CLR_DEFAULT);
  }
}

void ApplyStatus(NativeControl& c, const ControlView& v) {
  std::vector<int> edges;
  int edge = 0;
  for (size_t i = 0; i < v.items.size(); ++i) {
    // Part edges are cumulative right edges, with missing widths counted as 50, and the last part
    // reaches the bar's right end (-1). Widths {100, 80} with three items give 100, 180, -1. No
    // items give a single part spanning the bar.
    edge += i < v.columnWidths.size() ? v.columnWidths[i] : 50;
    edges.push_back(i + 1 == v.items.size() ? -1 : edge);
  }
  if (edges.empty()) edges.push_back(-1);
  SendMessageW(c.window, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (size_t i = 0; i < v.items.size(); ++i) {
    // Panels the form draws on show what was drawn; the others their text.
    std::u16string text = v.items[i];
    // When the form draws on any panel, every part is owner-drawn, and DrawStatusPanel paints both
    // drawings and texts.
    SendMessageW(c.window, SB_SETTEXTW, (v.drawings.empty() ? 0 : SBT_OWNERDRAW) | i,
                 reinterpret_cast<LPARAM>(Wide(text)));
  }
}

void ApplyCombo(NativeControl& c, const ControlView& v, bool first) {
  // The items are reloaded when they or the row maximum change. Place runs again because the
  // window's height includes a list sized by both.
  if (first || c.last.items != v.items || c.last.maximum != v.maximum) {
    SendMessageW(c.window, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : v.items) SendMessageW(c.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
    SendMessageW(c.window, CB_SETMINVISIBLE, std::max<int32_t>(1, v.maximum > 0 ? v.maximum : kComboListRows), 0);
    Place(c, v);
  }
  // An index of -1 clears the selection. On the first call the selection is set even when it
  // already matches.
  if (SendMessageW(c.window, CB_GETCURSEL, 0, 0) != v.itemIndex || first) SendMessageW(c.window, CB_SETCURSEL, v.itemIndex, 0);
  // An editable combo shows its text whether or not it is an item.
  if (v.itemIndex < 0 && (GetWindowLongPtrW(c.window, GWL_STYLE) & 3) == CBS_DROPDOWN) SetTextIf(c.window, v.text);
}

}  // namespace

// --- GdiCache

GdiCache::~GdiCache() {
  // The cache owns every font and brush it has handed out, so none may be used after it is
  // destroyed.
  for (auto& [key, font] : fonts_) DeleteObject(font);
  for (auto& [key, brush] : brushes_) DeleteObject(brush);
}

HFONT GdiCache::Font(const FontView& f) {
  // The key is the name, the height's low 16 bits as one UTF-16 unit, and a letter per style. The
  // key uses the given name, not the face chosen below, so an empty name and "Tahoma" are cached
  // apart.
  std::u16string key = f.name + u"|" + std::u16string(1, static_cast<char16_t>(f.height & 0xFFFF)) +
                       (f.bold ? u"b" : u"") + (f.italic ? u"i" : u"") + (f.underline ? u"u" : u"") +
                       (f.strikeOut ? u"s" : u"");
  if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const std::u16string face = f.name.empty() ? u"Tahoma" : f.name;
  // An empty name means Tahoma. Height 0 means -11; a negative height asks for a character height
  // in pixels.
  HFONT font = CreateFontW(f.height == 0 ? -11 : f.height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic,
                           f.underline, f.strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, Wide(face));
  fonts_[key] = font;
  return font;
}

HBRUSH GdiCache::Brush(COLORREF colour) {
  // One brush per colour, created on first request and kept until the cache is destroyed.
  if (const auto found = brushes_.find(colour); found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(colour);
  brushes_[colour] = brush;
  return brush;
}

// --- Helpers

bool OnDropDownArrow(const NativeControl& c, int32_t x) {
  // Only an owner-drawn button with the "dropdown" trait has the arrow part; `x` is in client
  // coordinates. At 120 pixels per inch the part is 13 * 120 / 96 ≈ 16 pixels, so on a button 60
  // wide it starts at x = 44.
  if (!c.ownerDrawn || !HasTrait(c.last, u"dropdown")) return false;
  RECT box{};
  GetClientRect(c.window, &box);
  return x >= box.right - MulDiv(kDropDownArrowWidth, ScreenPixelsPerInch(), 96);
}

HINSTANCE OwnModule() {
  // Found once by the address of this function, so it names the module holding this code (a DLL as
  // well as an executable), without changing its reference count.
  static const HINSTANCE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModule), &found);
    return found;
  }();
  return module;
}

COLORREF ScreenColour(int32_t colour, COLORREF fallback) {
  // Either colour without a value of its own gives the fallback. A value with its top byte all
  // ones names a system colour by its low byte: 0xFF000005 gives GetSysColor(5). Anything else is
  // taken as its low 24 bits.
  if (colour == kDefaultColour || colour == kNoColour) return fallback;
  if ((static_cast<uint32_t>(colour) & 0xFF000000u) == 0xFF000000u) return GetSysColor(colour & 0xFF);
  return static_cast<COLORREF>(colour & 0xFFFFFF);
}

bool HasTrait(const ControlView& view, std::u16string_view trait) {
  return std::find(view.traits.begin(), view.traits.end(), trait) != view.traits.end();
}

int32_t ScreenPixelsPerInch() {
  // Read once per process from the screen's vertical pixels per inch; 96 when there is no screen
  // DC or it reports no positive value.
  static const int32_t ppi = [] {
    HDC screen = GetDC(nullptr);
    const int32_t dots = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dots > 0 ? dots : 96;
  }();
  return ppi;
}

// The pointer is valid only while `text` lives and is unchanged. Callers therefore copy
// temporaries into local strings before handing them to a message. This relies on wchar_t being 16
// bits wide, as on Windows.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

NativeControl::~NativeControl() {
  // The control owns its image lists and decoded pictures; its windows are not destroyed here.
  if (images) ImageList_Destroy(images);
  if (states) ImageList_Destroy(states);
  for (HBITMAP b : pictures)
    if (b) DeleteObject(b);
}

bool HasWindow(const ControlView& v) {
  // These kinds have no child window of their own.
  if (v.kind == u"menu" || v.kind == u"menuitem" || v.kind == u"action" || v.kind == u"form") return false;
  if (v.kind == u"other") return false;
  return true;
}

RECT PageArea(HWND tabs) {
  // The tabs' client rectangle shrunk to the display area below the tabs, still in the tab
  // control's client coordinates.
  RECT area{};
  GetClientRect(tabs, &area);
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return area;
}

void CreateNative(NativeControl& c, const ControlView& v, HWND parent, const std::u16string& caption) {
  // Chooses the window class by kind, and creates every top window without WS_VISIBLE; ApplyView
  // shows it. An edit with a button becomes a frame holding the edit and button, and a group
  // becomes a frame holding the group box.
  c.name = v.name;
  c.kind = v.kind;
  const std::u16string& k = v.kind;
  if (k == u"label") {
    const DWORD wrap = HasTrait(v, u"wordwrap") ? SS_LEFT : SS_LEFTNOWORDWRAP;
    // SS_NOTIFY makes the label report clicks to its parent.
    c.window = Make(L"STATIC", Shown(caption), wrap | SS_NOTIFY, 0, parent, c.id);
  } else if (k == u"edit" && HasTrait(v, u"editbutton")) {
    c.window = Make(kFrameClass, u"", WS_CLIPCHILDREN, 0, parent, c.id);
    c.input = Make(L"EDIT", v.text, ES_AUTOHSCROLL | WS_VISIBLE, WS_EX_CLIENTEDGE, c.window, c.id);
    c.button = Make(L"BUTTON", HasTrait(v, u"ellipsis") ? u"\u2026" : u"\u25BC", BS_PUSHBUTTON | WS_VISIBLE, 0,
                    c.window, c.id);
  } else if (k == u"edit") {
    c.window = Make(L"EDIT", v.text, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, c.id);
  } else if (k == u"memo") {
    const DWORD bars = (HasTrait(v, u"scroll-v") ? WS_VSCROLL : 0) | (HasTrait(v, u"scroll-h") ? WS_HSCROLL : 0);
    c.window = Make(L"EDIT", MemoText(v), ES_MULTILINE | ES_AUTOVSCROLL | bars, WS_EX_CLIENTEDGE, parent, c.id);
  } else if (k == u"button") {
    c.ownerDrawn = OwnerDrawnButton(v);
    // Tool and speed buttons take no focus; other buttons do.
    c.focusable = v.className != u"TToolButton" && v.className != u"TSpeedButton";
    const DWORD style = c.ownerDrawn ? BS_OWNERDRAW : HasTrait(v, u"default") ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    c.window = Make(L"BUTTON", caption, style, 0, parent, c.id);
  } else if (k == u"check") {
    c.window = Make(L"BUTTON", caption, BS_3STATE, 0, parent, c.id);
  } else if (k == u"combo") {
    // The list's height comes from Place, and the field's from FitComboField.
    c.window = Make(L"COMBOBOX", u"", CBS_DROPDOWNLIST | WS_VSCROLL, 0, parent, c.id);
  } else if (k == u"group") {
    // Not clipping its children: the frame paints the inside the group box leaves unpainted.
    c.window = Make(kFrameClass, u"", 0, WS_EX_CONTROLPARENT, parent, c.id);
    c.inner = Make(L"BUTTON", caption, BS_GROUPBOX | WS_VISIBLE, 0, c.window, c.id);
  } else if (k == u"pages") {
    c.window = Make(WC_TABCONTROLW, u"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent, c.id);
  } else if (k == u"list") {
    DWORD style = LVS_SHOWSELALWAYS | LVS_SINGLESEL | (HasTrait(v, u"list") ? LVS_LIST : LVS_REPORT);
    c.window = Make(WC_LISTVIEWW, u"", style, WS_EX_CLIENTEDGE, parent, c.id);
    DWORD extended = 0;
    if (HasTrait(v, u"gridlines")) extended |= LVS_EX_GRIDLINES;
    if (HasTrait(v, u"rowselect")) extended |= LVS_EX_FULLROWSELECT;
    SendMessageW(c.window, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  } else if (k == u"tree") {
    DWORD style = TVS_SHOWSELALWAYS | TVS_HASBUTTONS;
    if (!HasTrait(v, u"nolines")) style |= TVS_HASLINES;
    if (HasTrait(v, u"showroot")) style |= TVS_LINESATROOT;
    c.window = Make(WC_TREEVIEWW, u"", style, WS_EX_CLIENTEDGE, parent, c.id);
  } else if (k == u"progress") {
    c.window = Make(PROGRESS_CLASSW, u"", HasTrait(v, u"smooth") ? PBS_SMOOTH : 0, 0, parent, c.id);
  } else if (k == u"status") {
    // These styles keep the status bar where Place puts it, instead of aligning itself to its
    // parent's edge.
    c.window = Make(STATUSCLASSNAMEW, u"", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, parent, c.id);
  } else if (k == u"image") {
    c.window = Make(kPictureClass, u"", 0, 0, parent, c.id);
  } else {
    // Panels, pages, tool bars: frames that hold other controls.
    c.window = Make(kFrameClass, u"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent, c.id);
  }
  // A control without a separate input window uses its own window, so text and read-only messages
  // can always go to c.input.
  if (!c.input) c.input = c.window;
}

void ApplyView(NativeControl& c, const ControlView& v, const std::u16string& caption, GdiCache& gdi, bool first) {
  // Compares the view with the last one applied, with `first` forcing every step. The order is:
  // place, font, combo field, text, kind's own content, check state, default style, pictures,
  // enabled state, visibility.
  const ControlView& old = c.last;
  const std::u16string& k = v.kind;
  if (first || old.left != v.left || old.top != v.top || old.width != v.width || old.height != v.height) Place(c, v);
  // The comparison leaves the colour out, so a colour change alone creates no font; colours are
  // read at paint time.
  if (first || !(old.font.name == v.font.name && old.font.height == v.font.height && old.font.bold == v.font.bold &&
                 old.font.italic == v.font.italic && old.font.underline == v.font.underline &&
                 old.font.strikeOut == v.font.strikeOut)) {
    HFONT font = gdi.Font(v.font);
    // The same font goes to the frame, input and group box, skipping null handles. An edit's
    // button keeps its own font.
    for (HWND w : {c.window, c.input, c.inner}) {
      if (w) SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
  // After the font, which sets the field's height anew.
  if (k == u"combo") FitComboField(c.window, v.height);
  if (k == u"label" || k == u"button" || k == u"check") {
    // Labels drop the emphasis marks; buttons and checks show the caption as given.
    if (first || c.caption != caption) SetTextIf(c.window, k == u"label" ? Shown(caption) : caption);
  } else if (k == u"group") {
    if (first || c.caption != caption) SetTextIf(c.inner, caption);
  } else if (k == u"edit") {
    if (first || old.text != v.text) {
      SetTextIf(c.input, v.text);
      // The form library keeps the caret at the end of what was typed or set.
      SendMessageW(c.input, EM_SETSEL, v.text.size(), v.text.size());
    }
    if (first || old.readOnly != v.readOnly) SendMessageW(c.input, EM_SETREADONLY, v.readOnly, 0);
  } else if (k == u"memo") {
    if (first || old.items != v.items) SetTextIf(c.window, MemoText(v));
    if (first || old.readOnly != v.readOnly) SendMessageW(c.window, EM_SETREADONLY, v.readOnly, 0);
  } else if (k == u"list") {
    ApplyList(c, v, first);
  } else if (k == u"tree") {
    ApplyTree(c, v, first);
  } else if (k == u"pages") {
    ApplyPages(c, v, first);
  } else if (k == u"progress") {
    ApplyProgress(c, v, first);
  } else if (k == u"status") {
    ApplyStatus(c, v);
  } else if (k == u"combo") {
    ApplyCombo(c, v, first);
  }
  if (k == u"check" && (first || old.checked != v.checked || HasTrait(old, u"grayed") != HasTrait(v, u"grayed")))
    SendMessageW(c.window, BM_SETCHECK, HasTrait(v, u"grayed") ? BST_INDETERMINATE : v.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // Owner-drawn buttons are skipped: setting a push style would replace BS_OWNERDRAW.
  if (k == u"button" && !c.ownerDrawn && (first || HasTrait(old, u"default") != HasTrait(v, u"default")))
    SendMessageW(c.window, BM_SETSTYLE, HasTrait(v, u"default") ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  // Pictures are decoded only when the view's images change.
  if (first || old.images != v.images) DecodePictures(c, v);
  if (first || old.enabled != v.enabled) {
    EnableWindow(c.window, v.enabled);
    // The frame and its input or button are enabled together, so an edit button cannot be clicked
    // while the edit is disabled.
    if (c.input != c.window) EnableWindow(c.input, v.enabled);
    if (c.button) EnableWindow(c.button, v.enabled);
  }
  // SW_SHOWNA shows the control without activating it.
  if (first || old.visible != v.visible) ShowWindow(c.window, v.visible ? SW_SHOWNA : SW_HIDE);
  c.caption = caption;
  // Recorded only after everything above, since the per-kind steps read c.last as the previous
  // view.
  c.last = v;
  // Looks drawn by us (colours, pictures, drawings, rows' colours) show the new view.
  InvalidateRect(c.window, nullptr, TRUE);
  if (c.inner) InvalidateRect(c.inner, nullptr, TRUE);
}

// --- Painting

void PaintDrawings(const ControlView& v, const std::vector<HBITMAP>& pictures, HDC dc, GdiCache& gdi) {
  // Picture drawings index c.pictures, which lines up with v.images. Text drawings use their
  // font's colour, defaulting to window text. A drawing whose index is outside the pictures and
  // whose text is empty draws nothing.
  SetBkMode(dc, TRANSPARENT);
  for (const DrawingView& d : v.drawings) {
    if (d.image >= 0 && static_cast<size_t>(d.image) < pictures.size()) {
      const ImageView& image = v.images[static_cast<size_t>(d.image)];
      DrawPicture(dc, pictures[static_cast<size_t>(d.image)], d.x, d.y, image.width, image.height);
      if (d.blended) {
        // An image list's selected style: the picture washed with the selection colour.
        RECT box{d.x, d.y, d.x + image.width, d.y + image.height};
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP wash = CreateCompatibleBitmap(dc, 1, 1);
        const HGDIOBJ old = SelectObject(memory, wash);
        SetPixel(memory, 0, 0, GetSysColor(COLOR_HIGHLIGHT));
        // A constant alpha of 96 out of 255 without per-pixel alpha: the one highlight pixel is
        // stretched over the picture's box at about 38% strength.
        const BLENDFUNCTION half{AC_SRC_OVER, 0, 96, 0};
        AlphaBlend(dc, box.left, box.top, image.width, image.height, memory, 0, 0, 1, 1, half);
        SelectObject(memory, old);
        DeleteObject(wash);
        DeleteDC(memory);
      }
    } else if (!d.text.empty()) {
      const HGDIOBJ old = SelectObject(dc, gdi.Font(d.font));
      SetTextColor(dc, ScreenColour(d.font.color, GetSysColor(COLOR_WINDOWTEXT)));
      TextOutW(dc, d.x, d.y, Wide(d.text), static_cast<int>(d.text.size()));
      SelectObject(dc, old);
    }
  }
}

// Fills the client area with the view's colour or button face. A panel then draws its bevels and
// its centered text inside them.
void PaintFrame(const NativeControl& c, HDC dc, GdiCache& gdi) {
  const ControlView& v = c.last;
  RECT box{};
  GetClientRect(c.window, &box);
  const COLORREF back = ScreenColour(v.color, GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &box, gdi.Brush(v.kind == u"page" && v.color == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : back));
  if (v.kind != u"panel") return;
  // Each bevel is `width` rings of one pixel, with `width` from itemIndex and at least 1. With
  // width 2, "bevel-raised" and "inner-lowered" draw four rings, and the text's box shrinks by 4
  // on each side.
  const int32_t width = std::max(1, v.itemIndex);
  const auto bevel = [&](bool raised) {
    for (int32_t i = 0; i < width; ++i) {
      DrawEdge(dc, &box, raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
      InflateRect(&box, -1, -1);
    }
  };
  if (HasTrait(v, u"bevel-raised")) bevel(true);
  if (HasTrait(v, u"bevel-lowered")) bevel(false);
  if (HasTrait(v, u"inner-raised")) bevel(true);
  if (HasTrait(v, u"inner-lowered")) bevel(false);
  if (!v.text.empty()) {
    const HGDIOBJ old = SelectObject(dc, gdi.Font(v.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ScreenColour(v.font.color, GetSysColor(COLOR_BTNTEXT)));
    std::u16string text = v.text;
    DrawTextW(dc, Wide(text), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
  }
}

// Paints the control on the parent's background. When it has no drawings and its first image is
// its own picture (list -1), that picture is drawn. Its drawings follow.
void PaintPicture(const NativeControl& c, HDC dc, GdiCache& gdi) {
  const ControlView& v = c.last;
  RECT box{};
  GetClientRect(c.window, &box);
  HWND parent = GetParent(c.window);
  // A picture stands on its parent's background.
  const HBRUSH back = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                            reinterpret_cast<LPARAM>(c.window)));
  FillRect(dc, &box, back ? back : gdi.Brush(GetSysColor(COLOR_BTNFACE)));
  if (v.drawings.empty() && !v.images.empty() && v.images.front().list == -1 && !c.pictures.empty()) {
    const ImageView& image = v.images.front();
    // An unsized picture takes the client size. With "stretch" it fills the client area; with
    // "center" a 32 by 32 picture in a 100 by 60 box is drawn at (34, 14). Otherwise it sits at
    // the top left.
    int32_t w = image.width > 0 ? image.width : box.right;
    int32_t h = image.height > 0 ? image.height : box.bottom;
    int32_t x = 0;
    int32_t y = 0;
    if (HasTrait(v, u"stretch")) {
      w = box.right;
      h = box.bottom;
    } else if (HasTrait(v, u"center")) {
      x = (box.right - w) / 2;
      y = (box.bottom - h) / 2;
    }
    DrawPicture(dc, c.pictures.front(), x, y, w, h);
  }
  PaintDrawings(v, c.pictures, dc, gdi);
}

namespace {

// An owner-drawn button's caption on one line in `box`, greyed when the button is disabled;
// `align` places it across the box.
void DrawButtonCaption(const NativeControl& c, HDC dc, GdiCache& gdi, RECT box, UINT align) {
  const ControlView& v = c.last;
  const HGDIOBJ old = SelectObject(dc, gdi.Font(v.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(v.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // An empty caption falls back to the view's text.
  const std::u16string caption = c.caption.empty() ? v.text : c.caption;
  DrawTextW(dc, Wide(caption), -1, &box, align | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
}

}  // namespace

// Paints an owner-drawn button: face, frame or pressed edge, optional drop-down arrow, picture and
// caption, then a focus rectangle.
void DrawOwnerButton(const NativeControl& c, const DRAWITEMSTRUCT& item, GdiCache& gdi) {
  const ControlView& v = c.last;
  RECT box = item.rcItem;
  HDC dc = item.hDC;
  FillRect(dc, &box, gdi.Brush(GetSysColor(COLOR_BTNFACE)));
  // A separator shows only the face.
  if (HasTrait(v, u"separator")) return;
  // Pressed when the system reports it held down, or when the form keeps it down.
  const bool pushed = (item.itemState & ODS_SELECTED) != 0 || HasTrait(v, u"down");
  // Flat buttons and tool buttons get a frame only while pressed; the others always get the
  // system's push frame.
  const bool flat = HasTrait(v, u"flat") || v.className == u"TToolButton";
  if (!flat) {
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  } else if (pushed) {
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  }
  RECT content = box;
  if (HasTrait(v, u"dropdown")) {
    // The arrow part at the right edge.
    content.right -= MulDiv(kDropDownArrowWidth, ScreenPixelsPerInch(), 96);
    // A small triangle 6 pixels wide and 3 high at fixed offsets inside the arrow part, around the
    // box's vertical middle, filled black with the current pen.
    POINT arrow[3] = {{content.right + 3, box.bottom / 2 - 1}, {content.right + 9, box.bottom / 2 - 1},
                      {content.right + 6, box.bottom / 2 + 2}};
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldBrush);
  }
  // Captions are shown unless a tool button has a picture and no "showcaptions" trait.
  const bool captions = HasTrait(v, u"showcaptions") || v.className != u"TToolButton" || c.pictures.empty();
  // A disabled button's picture is faded into the face, as its caption is greyed.
  const uint8_t faded = v.enabled ? 255 : 80;
  int32_t textTop = content.top;
  if (HasTrait(v, u"list") && !c.pictures.empty() && !v.images.empty()) {
    // List style: the picture at the left, the caption beside it.
    const ImageView& image = v.images.front();
    // The picture is at most its width (16 if unset) and two pixels less than the content's
    // height. It is centered vertically with a 4-pixel left margin, and the caption starts 4
    // pixels after it. Pressing shifts it one pixel right and down.
    const int32_t size = std::min({image.width > 0 ? image.width : 16, static_cast<int32_t>(content.bottom - content.top) - 2});
    const int32_t y = content.top + (content.bottom - content.top - size) / 2;
    DrawPicture(dc, c.pictures.front(), content.left + 4 + (pushed ? 1 : 0), y + (pushed ? 1 : 0), size, size, faded);
    if (captions && !v.text.empty()) {
      RECT text = content;
      text.left += 4 + size + 4;
      DrawButtonCaption(c, dc, gdi, text, DT_LEFT);
    }
    return;
  }
  if (!c.pictures.empty() && !v.images.empty()) {
    const ImageView& image = v.images.front();
    // The picture fits the content with 2 pixels to spare on each side and is centered across.
    // With shown captions it sits 2 pixels from the top and the caption starts under it; otherwise
    // it is centered vertically.
    const int32_t size = std::min({image.width > 0 ? image.width : 16, static_cast<int32_t>(content.right - content.left) - 4,
                                   static_cast<int32_t>(content.bottom - content.top) - 4});
    const int32_t x = content.left + (content.right - content.left - size) / 2;
    const int32_t y = captions && !v.text.empty() && HasTrait(v, u"showcaptions") ? content.top + 2
                                                                                  : content.top + (content.bottom - content.top - size) / 2;
    DrawPicture(dc, c.pictures.front(), x + (pushed ? 1 : 0), y + (pushed ? 1 : 0), size, size, faded);
    textTop = y + size;
  }
  if (captions && !v.text.empty() && !(v.className == u"TToolButton" && !HasTrait(v, u"showcaptions") && !c.pictures.empty())) {
    RECT text = content;
    if (textTop > content.top) text.top = textTop;
    DrawButtonCaption(c, dc, gdi, text, DT_CENTER);
  }
  // Flat buttons show no focus rectangle; the others show it 4 pixels inside the face.
  if ((item.itemState & ODS_FOCUS) != 0 && !flat) {
    RECT focus = box;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

void DrawStatusPanel(const NativeControl& c, const DRAWITEMSTRUCT& item, GdiCache& gdi) {
  const ControlView& v = c.last;
  const RECT part = item.rcItem;
  // The part is clipped and the DC state saved, so drawings spilling past the part stay within it,
  // and the DC is restored before returning.
  const int save = SaveDC(item.hDC);
  IntersectClipRect(item.hDC, part.left, part.top, part.right, part.bottom);
  ControlView inPart;
  inPart.images = v.images;
  for (const DrawingView& d : v.drawings)
    if (d.x >= part.left && d.x < part.right) inPart.drawings.push_back(d);
  // The item's id is the part's index; a part without drawings shows its text 3 pixels from its
  // left edge.
  if (inPart.drawings.empty() && item.itemID < v.items.size()) {
    std::u16string text = v.items[item.itemID];
    SetBkMode(item.hDC, TRANSPARENT);
    RECT box = part;
    box.left += 3;
    DrawTextW(item.hDC, Wide(text), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  PaintDrawings(inPart, c.pictures, item.hDC, gdi);
  RestoreDC(item.hDC, save);
}

LRESULT CustomDrawList(const NativeControl& c, NMLVCUSTOMDRAW& draw, GdiCache& gdi) {
  // At prepaint it asks for per-item notifications. Per row, a colour whose top byte is zero and
  // that is not 0 replaces the text colour, so black rows keep the theme's colour. A bold row gets
  // the cached bold variant of the list's font, which the cache keeps owning.
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const size_t row = draw.nmcd.dwItemSpec;
      if (row >= c.last.rows.size()) return CDRF_DODEFAULT;
      const ListRowView& r = c.last.rows[row];
      // System colours (the theme's text colour) are the normal look.
      if ((r.color & 0xFF000000) == 0 && r.color != 0) draw.clrText = static_cast<COLORREF>(r.color);
      if (r.bold) {
        FontView bold = c.last.font;
        bold.bold = true;
        SelectObject(draw.nmcd.hdc, gdi.Font(bold));
        return CDRF_NEWFONT;
      }
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

// Walks back from the node. Each earlier node with a lower level than the last one found is the
// next ancestor, until level 0. For levels [A 0, B 1, C 2, D 1, E 2] and index 4, the path is [A,
// D, E]. An index out of range gives an empty path.
std::vector<std::u16string> NodePath(const std::vector<TreeNodeView>& nodes, size_t index) {
  std::vector<std::u16string> path;
  if (index >= nodes.size()) return path;
  int32_t level = nodes[index].level;
  path.push_back(nodes[index].text);
  for (size_t i = index; i-- > 0 && level > 0;) {
    if (nodes[i].level < level) {
      path.insert(path.begin(), nodes[i].text);
      level = nodes[i].level;
    }
  }
  return path;
}

}  // namespace win32driver
