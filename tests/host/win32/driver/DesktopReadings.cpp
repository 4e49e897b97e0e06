// DesktopReadings: accessible names and window icons of real windows for the driver's tests.
#include "win32/driver/DesktopReadings.h"

#include <oleacc.h>

#include "vcl/win32/NativeForm.h"

using win32driver::HasWindow;
using win32driver::NativeControl;
using win32driver::NativeForm;
using win32driver::Win32Driver;

namespace {

// What a screen reader reads as the name of a window's client area.
ReadName Read(HWND window) {
  // Returned as is when no accessible object is got, so `object` stays false and the reader
  // reports "no object" rather than an empty name.
  ReadName read;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object))) ||
      !object)
    return read;
  // Set before the name is asked for: an object whose name fails or is null reads as present with
  // an empty name.
  read.object = true;
  VARIANT self{};
  self.vt = VT_I4;
  // CHILDID_SELF asks the client area's object for its own name, not that of a child element.
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (object->get_accName(self, &name) == S_OK && name) {
    // A BSTR carries its length, so the name is copied by SysStringLen rather than up to a
    // terminating zero.
    read.name.assign(reinterpret_cast<const char16_t*>(name), SysStringLen(name));
    SysFreeString(name);
  }
  object->Release();
  return read;
}

// Counts as seen only when visible and with a rectangle of some width and height.
bool Seen(HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  return IsWindowVisible(window) && box.right > box.left && box.bottom > box.top;
}

}  // namespace

std::vector<ReadName> AccessibleNames(const Win32Driver& driver, const std::u16string& form) {
  const NativeForm* native = driver.Native(form);
  std::vector<ReadName> names;
  if (!native || !native->View()) return names;
  for (const ControlView& v : native->View()->Controls()) {
    // Controls without a window, or not marked visible, are never looked up.
    const NativeControl* c = HasWindow(v) && v.visible ? native->Find(v.name, false) : nullptr;
    if (!c || !Seen(c->window)) continue;
    // Up to three readings per control: its window, its inner input only when that is a different
    // window, and its button; null entries are skipped below.
    const std::pair<HWND, const char16_t*> parts[] = {
        {c->window, u""}, {c->input != c->window ? c->input : nullptr, u"edit"}, {c->button, u"button"}};
    for (const auto& [window, part] : parts) {
      if (!window || !Seen(window)) continue;
      ReadName read = Read(window);
      read.control = v.name;
      read.kind = v.kind;
      read.part = part;
      read.label = v.label;
      names.push_back(std::move(read));
    }
  }
  return names;
}

// Gives 0 when the form has no native window.
int64_t WindowIcon(const Win32Driver& driver, const std::u16string& form, bool big) {
  const NativeForm* native = driver.Native(form);
  if (!native) return 0;
  return static_cast<int64_t>(SendMessageW(native->Window(), WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

HostIcon::HostIcon() {
  constexpr int kSize = 32;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, kSize, kSize);
  HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(dc, colour);
  const RECT all{0, 0, kSize, kSize};
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x90, 0x40));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // An all-black mask makes the whole icon opaque green.
  SelectObject(dc, mask);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The original bitmap goes back into the DC before the DC is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  handle_ = static_cast<int64_t>(reinterpret_cast<intptr_t>(CreateIconIndirect(&info)));
  // CreateIconIndirect copies the bitmaps, so they are freed here.
  DeleteObject(colour);
  DeleteObject(mask);
}

HostIcon::~HostIcon() {
  if (handle_) DestroyIcon(reinterpret_cast<HICON>(static_cast<intptr_t>(handle_)));
}

// SUCCEEDED also covers an already initialised thread, which still needs its matching
// CoUninitialize.
ComForThread::ComForThread() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComForThread::~ComForThread() {
  if (initialised_) CoUninitialize();
}
