// WindowChecks: geometry, posted input and texts of real windows for the driver's tests.
#include "win32/driver/WindowChecks.h"

#include "vcl/win32/NativeForm.h"

using win32driver::HasWindow;
using win32driver::NativeControl;
using win32driver::NativeForm;

namespace {

// Each UTF-16 unit below 0x80 is copied as one byte and every other unit becomes '?', so u"Stav"
// gives "Stav" and u"Množství" gives "Mno?stv?"; this text is only used to build the messages
// below.
std::string Utf8(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Returns null when the driver has no native form under that name or the form has no control with
// that name; every lookup by control name below starts here.
const NativeControl* Control(const Win32Driver& driver, const std::u16string& form, const std::u16string& name) {
  const NativeForm* native = driver.Native(form);
  return native ? native->Find(name, false) : nullptr;
}

// Null under the same conditions as Control; callers that take this handle pass it to the system
// without checking it first.
HWND Window(const Win32Driver& driver, const std::u16string& form, const std::u16string& name) {
  const NativeControl* c = Control(driver, form, name);
  return c ? c->window : nullptr;
}

}  // namespace

// Only controls that have a native window and are visible are checked; each finds its window by
// name and compares where that window really is with the bounds the view declares.
std::vector<std::string> MisplacedControls(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  if (!native || !native->View()) return {"no form " + Utf8(form)};
  std::vector<std::string> wrong;
  for (const ControlView& v : native->View()->Controls()) {
    if (!HasWindow(v) || !v.visible) continue;
    const NativeControl* c = native->Find(v.name, false);
    if (!c) {
      wrong.push_back(Utf8(v.name) + ": no window");
      continue;
    }
    RECT box{};
    GetWindowRect(c->window, &box);
    // A RECT is laid out as two POINTs, so mapping two points converts both corners from screen
    // coordinates into the parent's client coordinates, the same frame in which the view's left
    // and top are given.
    MapWindowPoints(nullptr, GetParent(c->window), reinterpret_cast<POINT*>(&box), 2);
    // A sheet fills its page control below the tabs, where the system's tabs leave room.
    RECT want{v.left, v.top, v.left + v.width, v.top + v.height};
    if (v.kind == u"page") want = win32driver::PageArea(GetParent(c->window));
    // A mismatch is reported as actual position and size, then the wanted ones, for example
    // "Edit1: 10,12 80x21, not 10,10 80x21".
    if (!EqualRect(&box, &want)) {
      wrong.push_back(Utf8(v.name) + ": " + std::to_string(box.left) + "," + std::to_string(box.top) + " " +
                      std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top) + ", not " +
                      std::to_string(want.left) + "," + std::to_string(want.top) + " " +
                      std::to_string(want.right - want.left) + "x" + std::to_string(want.bottom - want.top));
    }
  }
  return wrong;
}

std::vector<int32_t> ClientSize(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  RECT box{};
  // The box stays zero when the form is missing, so the result is {0, 0}; GetClientRect always
  // starts at 0,0, so right and bottom are the width and height.
  if (native) GetClientRect(native->Window(), &box);
  return {box.right, box.bottom};
}

void ClickControl(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  HWND window = Window(driver, form, control);
  RECT box{};
  GetClientRect(window, &box);
  // Client coordinates of the centre: a client area of 80x21 gives the point (40, 10).
  const LPARAM point = MAKELPARAM(box.right / 2, box.bottom / 2);
  // The messages are posted, not sent, so they are handled only when the thread's message loop
  // runs; the down message carries MK_LBUTTON and the up message carries 0 because no button is
  // held after release.
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(window, WM_LBUTTONUP, 0, point);
}

void FocusControl(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  // The focus goes to the control's input window, which can differ from its outer window (see
  // LookAtEditWithButton); nothing happens when the control is not found.
  if (const NativeControl* c = Control(driver, form, control)) SetFocus(c->input);
}

void PressKey(uint16_t key, bool shift) {
  const auto input = [](WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return i;
  };
  std::vector<INPUT> keys;
  if (shift) keys.push_back(input(VK_SHIFT, false));
  keys.push_back(input(key, false));
  keys.push_back(input(key, true));
  if (shift) keys.push_back(input(VK_SHIFT, true));
  // All the events go in one SendInput call, in the order Shift down, key down, key up, Shift up,
  // so they are queued together and no other input falls between them.
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

std::u16string ControlText(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  const NativeControl* c = Control(driver, form, control);
  // This marker sets a missing control apart from a control whose text is empty.
  if (!c) return u"(no window)";
  const int length = GetWindowTextLengthW(c->input);
  // One extra unit is needed because GetWindowTextW writes a terminating null within the count it
  // is given; for "abc" the length is 3 and the buffer holds 4.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(c->input, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  // Drops that terminating null, so the result holds exactly length units.
  text.resize(static_cast<size_t>(length));
  return text;
}

int32_t ControlFontWeight(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Window(driver, form, control), WM_GETFONT, 0, 0));
  LOGFONTW look{};
  // WM_GETFONT answers null when the control draws with the system font, and GetObjectW answers 0
  // when it fails; both give weight 0.
  if (!font || GetObjectW(font, sizeof look, &look) == 0) return 0;
  return look.lfWeight;
}

bool ControlChecked(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  // Only BST_CHECKED counts, so an indeterminate check box reads as false.
  return SendMessageW(Window(driver, form, control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool ControlEnabled(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  return IsWindowEnabled(Window(driver, form, control));
}

int32_t ProgressPosition(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  return static_cast<int32_t>(SendMessageW(Window(driver, form, control), PBM_GETPOS, 0, 0));
}

std::u16string ListCell(const Win32Driver& driver, const std::u16string& form, const std::u16string& control, int row,
                        int column) {
  // The list view writes at most 255 characters plus a null into this buffer, so a longer cell
  // comes back cut short; the buffer is zeroed, so a failed message gives an empty string.
  wchar_t text[256] = {};
  LVITEMW item{};
  // Column 0 is the item's own text, and higher columns are its subitems.
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(Window(driver, form, control), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return reinterpret_cast<const char16_t*>(text);
}

// The width sits at offsets 16 to 19 and the height at 20 to 23 (8 signature bytes, then a 4-byte
// length and the 4-byte type), so fewer than 24 bytes give {0, 0}.
PngSize SizeOfPng(const std::string& png) {
  // The IHDR chunk follows the 8-byte signature: length, "IHDR", width and height big-endian.
  if (png.size() < 24) return {};
  // Each byte goes through unsigned char before it is shifted, so bytes of 0x80 and above are not
  // sign-extended; the bytes 00 00 01 2C give 300.
  const auto at = [&](size_t i) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(png[i])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(png[i + 1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(png[i + 2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(png[i + 3])));
  };
  return {at(16), at(20)};
}

PngSize SizeableFrame() {
  RECT frame{0, 0, 0, 0};
  // Adjusting an empty rectangle at the origin pushes left and top below zero and right and bottom
  // above it; the differences are the frame's total extra width and height, with FALSE meaning no
  // menu bar.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

namespace {

Box BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

HWND FormHandle(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  return native ? native->Window() : nullptr;
}

// A rectangle of a window in another window's client area.
Box BoxIn(HWND window, HWND parent) {
  RECT box{};
  GetWindowRect(window, &box);
  // Same two-corner mapping as in MisplacedControls, from screen coordinates into parent's client
  // coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  return BoxOf(box);
}

}  // namespace

// All fields stay false or zero when the control has no window.
ComboLook LookAtCombo(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  ComboLook look;
  HWND combo = Window(driver, form, control);
  if (!combo) return look;
  look.dropped = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  // A wParam of 0 asks for the height of list items rather than the selection field, which would
  // need -1.
  look.itemHeight = static_cast<int32_t>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // cbSize must be set before the call; the list height is read from the drop-down list window
  // even while the list is closed, and it stays 0 when there is no such window.
  if (GetComboBoxInfo(combo, &info) && info.hwndList) {
    RECT list{};
    GetWindowRect(info.hwndList, &list);
    look.listHeight = list.bottom - list.top;
  }
  return look;
}

std::u16string TooltipOf(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  const NativeForm* native = driver.Native(form);
  const NativeControl* c = Control(driver, form, control);
  // Empty when the form or control is missing or the form has no tooltip window.
  if (!native || !c || !native->Tips()) return {};
  wchar_t text[1024] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The tool is identified by the form's window plus the control's input window as its id, so this
  // lookup matches only a tool registered the same way.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = native->Window();
  tool.uId = reinterpret_cast<UINT_PTR>(c->input);
  tool.lpszText = text;
  // TTM_GETTOOLINFOW first checks that such a tool exists; only then is its text fetched into the
  // 1024-unit buffer named in wParam.
  if (!SendMessageW(native->Tips(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return {};
  SendMessageW(native->Tips(), TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
  return reinterpret_cast<const char16_t*>(text);
}

EditWithButton LookAtEditWithButton(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  EditWithButton look;
  const NativeControl* c = Control(driver, form, control);
  // Without a button, all three boxes stay zero.
  if (!c || !c->button) return look;
  RECT client{};
  GetClientRect(c->window, &client);
  look.client = BoxOf(client);
  // The edit and the button are mapped into the frame's client area, so all three boxes share the
  // origin of the client rectangle.
  look.edit = BoxIn(c->input, c->window);
  look.button = BoxIn(c->button, c->window);
  return look;
}

PngSize LeastTrackSize(const Win32Driver& driver, const std::u16string& form) {
  MINMAXINFO limits{};
  // The structure starts zeroed, so the result is whatever the window's procedure writes into
  // ptMinTrackSize and stays 0,0 if it writes nothing.
  SendMessageW(FormHandle(driver, form), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  return {limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
}

PngSize OuterSizeOfClient(const Win32Driver& driver, const std::u16string& form, int32_t width, int32_t height) {
  HWND window = FormHandle(driver, form);
  RECT box{0, 0, width, height};
  // Uses the window's present style and extended style with no menu, so a client area of 300x200
  // in a frame that adds 16 and 39 gives 316x239.
  AdjustWindowRectEx(&box, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  return {box.right - box.left, box.bottom - box.top};
}

void DragWindowTo(const Win32Driver& driver, const std::u16string& form, const Box& outer) {
  // The outer box is in screen coordinates and is turned into a width and height; the flags keep
  // the Z order and leave activation unchanged.
  SetWindowPos(FormHandle(driver, form), nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

Box WindowBox(const Win32Driver& driver, const std::u16string& form) {
  RECT box{};
  GetWindowRect(FormHandle(driver, form), &box);
  return BoxOf(box);
}

Box ControlBox(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  HWND window = Window(driver, form, control);
  // An empty box when the control has no window.
  return window ? BoxIn(window, GetParent(window)) : Box{};
}

bool WindowEnabled(const Win32Driver& driver, const std::u16string& form) {
  return IsWindowEnabled(FormHandle(driver, form)) != FALSE;
}

// Takes a handle kept as int64_t, as from FormWindow or HostMainWindow::Handle, and turns it back
// through intptr_t.
bool WindowEnabled(int64_t window) { return IsWindowEnabled(reinterpret_cast<HWND>(static_cast<intptr_t>(window))) != FALSE; }

bool HasMinimizeBox(const Win32Driver& driver, const std::u16string& form) {
  return (GetWindowLongPtrW(FormHandle(driver, form), GWL_STYLE) & WS_MINIMIZEBOX) != 0;
}

bool HasMaximizeBox(const Win32Driver& driver, const std::u16string& form) {
  return (GetWindowLongPtrW(FormHandle(driver, form), GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
}

bool TreeNodeHasCheckBox(const Win32Driver& driver, const std::u16string& form, const std::u16string& control,
                         int index) {
  const NativeControl* c = Control(driver, form, control);
  // A negative index or one past the tree's stored item handles gives false without asking the
  // tree.
  if (!c || index < 0 || static_cast<size_t>(index) >= c->treeItems.size()) return false;
  const auto state = SendMessageW(c->window, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(c->treeItems[static_cast<size_t>(index)]),
                                  TVIS_STATEIMAGEMASK);
  const bool hasList = SendMessageW(c->window, TVM_GETIMAGELIST, TVSIL_STATE, 0) != 0;
  // A check box shows only when the tree has a state image list and the node's state image index,
  // the bits under TVIS_STATEIMAGEMASK, is not zero.
  return hasList && (state & TVIS_STATEIMAGEMASK) != 0;
}

uint32_t ScreenColourAt(const Win32Driver& driver, const std::u16string& form, const std::u16string& control,
                        int32_t x, int32_t y) {
  HWND window = Window(driver, form, control);
  // RDW_UPDATENOW paints at once, and GdiFlush pushes batched drawing out, so the pixel is read
  // after the control has drawn itself.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  GdiFlush();
  POINT point{x, y};
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  // Reads from the screen, so whatever covers the point is what is read; a point off the screen
  // gives CLR_INVALID.
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

namespace {

struct OthersSearch {
  const std::vector<int64_t>* except;
  // Starts true, so a thread with no counted windows reports every other window as disabled.
  bool allDisabled = true;
};

BOOL CALLBACK CheckOther(HWND window, LPARAM data) {
  auto& s = *reinterpret_cast<OthersSearch*>(data);
  const int64_t handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(window));
  // Returning TRUE in every case keeps the enumeration going over all of the thread's windows.
  if (!IsWindowVisible(window)) return TRUE;
  for (const int64_t e : *s.except)
    if (e == handle) return TRUE;
  wchar_t name[64] = {};
  // Names longer than 63 characters are cut short, and such a name cannot match the short class
  // names below.
  GetClassNameW(window, name, 64);
  // Tooltips and menus are no windows a person works in; a message box is the one that is up.
  if (lstrcmpW(name, L"tooltips_class32") == 0 || lstrcmpW(name, L"#32768") == 0 || lstrcmpW(name, L"#32770") == 0)
    return TRUE;
  if (IsWindowEnabled(window)) s.allDisabled = false;
  return TRUE;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool OthersDisabled(const std::vector<int64_t>& except) {
  OthersSearch s{&except};
  // EnumThreadWindows visits only this thread's windows that are not child windows, so windows of
  // other threads never count.
  EnumThreadWindows(GetCurrentThreadId(), CheckOther, reinterpret_cast<LPARAM>(&s));
  return s.allDisabled;
}

int64_t FormWindow(const Win32Driver& driver, const std::u16string& form) {
  // 0 when the form is not shown.
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(FormHandle(driver, form)));
}

HostMainWindow::HostMainWindow() {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = HostProc;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = L"BrenolTestHostMain";
  // A second HostMainWindow finds the class already registered, so this call fails then;
  // CreateWindowExW still succeeds with the class already there.
  RegisterClassExW(&c);
  HWND window = CreateWindowExW(0, L"BrenolTestHostMain", L"Hostitel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  handle_ = static_cast<int64_t>(reinterpret_cast<intptr_t>(window));
}

// Destroys the window only; the class stays registered for the next object.
HostMainWindow::~HostMainWindow() { DestroyWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(handle_))); }
