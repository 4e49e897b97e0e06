// WindowChecks: geometry, posted input and texts of real windows for the driver's tests.
#include "win32/driver/WindowChecks.h"

#include "vcl/win32/NativeForm.h"

using win32driver::HasWindow;
using win32driver::NativeControl;
using win32driver::NativeForm;

namespace {

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

const NativeControl* Control(const Win32Driver& driver, const std::u16string& form, const std::u16string& name) {
  const NativeForm* native = driver.Native(form);
  return native ? native->Find(name, false) : nullptr;
}

HWND Window(const Win32Driver& driver, const std::u16string& form, const std::u16string& name) {
  const NativeControl* c = Control(driver, form, name);
  return c ? c->window : nullptr;
}

}  // namespace

std::vector<std::string> MisplacedControls(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  if (!native || !native->View()) return {"no form " + Utf8(form)};
  std::vector<std::string> wrong;
  for (const ControlView& v : native->View()->Controls()) {
    if (!HasWindow(v) || !v.visible) continue;
    // A sheet without bounds of its own fills its page control below the tabs.
    if (v.kind == u"page" && (v.width <= 0 || v.height <= 0)) continue;
    const NativeControl* c = native->Find(v.name, false);
    if (!c) {
      wrong.push_back(Utf8(v.name) + ": no window");
      continue;
    }
    RECT box{};
    GetWindowRect(c->window, &box);
    MapWindowPoints(nullptr, GetParent(c->window), reinterpret_cast<POINT*>(&box), 2);
    if (box.left != v.left || box.top != v.top || box.right - box.left != v.width || box.bottom - box.top != v.height) {
      wrong.push_back(Utf8(v.name) + ": " + std::to_string(box.left) + "," + std::to_string(box.top) + " " +
                      std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top) + ", not " +
                      std::to_string(v.left) + "," + std::to_string(v.top) + " " + std::to_string(v.width) + "x" +
                      std::to_string(v.height));
    }
  }
  return wrong;
}

std::vector<int32_t> ClientSize(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  RECT box{};
  if (native) GetClientRect(native->Window(), &box);
  return {box.right, box.bottom};
}

void ClickControl(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  HWND window = Window(driver, form, control);
  RECT box{};
  GetClientRect(window, &box);
  const LPARAM point = MAKELPARAM(box.right / 2, box.bottom / 2);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(window, WM_LBUTTONUP, 0, point);
}

void FocusControl(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  if (const NativeControl* c = Control(driver, form, control)) SetFocus(c->input);
}

void PressKey(uint16_t key, bool shift) {
  HWND window = GetFocus();
  if (shift) PostMessageW(window, WM_KEYDOWN, VK_SHIFT, 1);
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, 1 | (3u << 30));
  if (shift) PostMessageW(window, WM_KEYUP, VK_SHIFT, 1 | (3u << 30));
}

std::u16string ControlText(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  const NativeControl* c = Control(driver, form, control);
  if (!c) return u"(no window)";
  const int length = GetWindowTextLengthW(c->input);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(c->input, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

int32_t ControlFontWeight(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Window(driver, form, control), WM_GETFONT, 0, 0));
  LOGFONTW look{};
  if (!font || GetObjectW(font, sizeof look, &look) == 0) return 0;
  return look.lfWeight;
}

bool ControlChecked(const Win32Driver& driver, const std::u16string& form, const std::u16string& control) {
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
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(Window(driver, form, control), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return reinterpret_cast<const char16_t*>(text);
}

PngSize SizeOfPng(const std::string& png) {
  // The IHDR chunk follows the 8-byte signature: length, "IHDR", width and height big-endian.
  if (png.size() < 24) return {};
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
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  return {frame.right - frame.left, frame.bottom - frame.top};
}
