// NativeForm: a form's window tree, its sync with the form library, and native events as input.
#include "vcl/win32/NativeForm.h"

#include <windowsx.h>

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/String.h"
#include "rtl/win32/SystemError.h"
#include "sysrt/HostWindows.h"
#include "sysrt/MessageText.h"
#include "vcl/win32/AccessibleNames.h"
#include "vcl/win32/Imaging.h"

namespace win32driver {

namespace {

constexpr uint16_t kShift = 0x2000;
constexpr uint16_t kCtrl = 0x4000;
constexpr uint16_t kAlt = 0x8000;

struct FormStyle {
  DWORD style;
  DWORD exStyle;
};

FormStyle StyleOf(const ControlView& self) {
  FormStyle s{WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0};
  if (HasTrait(self, u"border-none")) s = {WS_POPUP | WS_CLIPCHILDREN, 0};
  if (HasTrait(self, u"border-single")) s = {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN, 0};
  if (HasTrait(self, u"border-dialog")) s = {WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME};
  if (HasTrait(self, u"border-tool")) s = {WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW};
  if (HasTrait(self, u"stayontop")) s.exStyle |= WS_EX_TOPMOST;
  if (HasTrait(self, u"nosysmenu")) s.style &= ~static_cast<DWORD>(WS_SYSMENU);
  if (HasTrait(self, u"nominimize")) s.style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
  if (HasTrait(self, u"nomaximize")) s.style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  s.exStyle |= WS_EX_CONTROLPARENT;
  return s;
}

}  // namespace

void SystemFrame(const std::vector<std::u16string>& traits, int32_t& width, int32_t& height) {
  ControlView form;
  form.traits = traits;
  const FormStyle style = StyleOf(form);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style.style, FALSE, style.exStyle);
  width = frame.right - frame.left;
  height = frame.bottom - frame.top;
}

namespace {

bool IsModifier(WPARAM key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LSHIFT || key == VK_RSHIFT ||
         key == VK_LCONTROL || key == VK_RCONTROL || key == VK_LMENU || key == VK_RMENU;
}

std::u16string WithoutMarks(const std::u16string& caption) {
  std::u16string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] != u'&') continue;
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

bool SameText(const std::u16string& a, const std::u16string& b) {
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, Wide(a), static_cast<int>(a.size()), Wide(b),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

NativeForm* FormOf(HWND window) { return reinterpret_cast<NativeForm*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// The host's icon, adopted by the run, in a top-level window's caption and task switcher (big and
// small). A handle that is no icon (none, or a substitute host's made-up number) leaves the window
// its class's icon, the program's own.
void ShowHostIcon(HWND window) {
  const int64_t handle = SysGetApplicationIcon();
  if (handle == 0 || handle != static_cast<int64_t>(static_cast<intptr_t>(handle))) return;
  const auto icon = reinterpret_cast<HICON>(static_cast<intptr_t>(handle));
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return;
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

Modifiers& HeldModifiers() {
  static Modifiers held;
  return held;
}

namespace {

// Notes a modifier key going down or up; false for any other key.
bool TrackModifier(UINT message, WPARAM key) {
  if (!IsModifier(key)) return false;
  Modifiers& held = HeldModifiers();
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT) held.shift = down;
  if (key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL) held.ctrl = down;
  if (key == VK_MENU || key == VK_LMENU || key == VK_RMENU) held.alt = down;
  return true;
}

// A code point as UTF-16.
std::u16string Utf16Of(uint32_t codePoint) {
  if (codePoint < 0x10000) return std::u16string(1, static_cast<char16_t>(codePoint));
  codePoint -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (codePoint >> 10)), static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF))};
}

// Whether the system has queued a printable character for the key whose message flags these are
// (TranslateMessage queues it before the key is dispatched); `drop` removes it.
bool PendingCharacter(HWND window, LPARAM keyFlags, bool drop) {
  const auto scanOf = [](LPARAM flags) { return (static_cast<uint32_t>(flags) >> 16) & 0x1FF; };
  bool found = false;
  for (const UINT first : {static_cast<UINT>(WM_CHAR), static_cast<UINT>(WM_SYSCHAR)}) {
    MSG pending;
    // WM_CHAR/WM_DEADCHAR and WM_SYSCHAR/WM_SYSDEADCHAR lie in two ranges of two.
    if (!PeekMessageW(&pending, window, first, first + 1, PM_NOREMOVE) || scanOf(pending.lParam) != scanOf(keyFlags))
      continue;
    found = found || (pending.message == WM_CHAR && pending.wParam >= 0x20 && pending.wParam != 0x7F);
    if (drop) PeekMessageW(&pending, window, first, first + 1, PM_REMOVE);
  }
  return found;
}

bool IsKeyOrCharacter(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ||
         message == WM_CHAR || message == WM_SYSCHAR;
}

}  // namespace

bool NativeForm::ComboKeys(NativeControl& c, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!IsKeyOrCharacter(message)) return false;
  const bool dropped = SendMessageW(c.window, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (dropped) {
    // The open list is the system's: it moves, takes and closes as a person expects.
    if (message != WM_CHAR && message != WM_SYSCHAR) TrackModifier(message, wParam);
    result = DefSubclassProc(c.window, message, wParam, lParam);
    return true;
  }
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const bool alt = (lParam & (1 << 29)) != 0;
  if (down && ((wParam == VK_F4 && !alt) || (alt && (wParam == VK_DOWN || wParam == VK_UP)))) {
    if (IsWindowEnabled(c.window)) SendMessageW(c.window, CB_SHOWDROPDOWN, TRUE, 0);
    result = 0;
    return true;
  }
  return false;
}

void NativeForm::RegisterClasses() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES |
                                                       ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // A class left by an earlier load of this module (unloaded and loaded again at another
    // address) would still name the old procedures: it goes first.
    for (const wchar_t* name : {kFormClass, kFrameClass, kPictureClass}) UnregisterClassW(name, OwnModule());
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = OwnModule();
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.lpszClassName = kFormClass;
    form.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    RegisterClassExW(&form);
    WNDCLASSEXW frame = form;
    frame.lpfnWndProc = FrameProc;
    frame.hIcon = nullptr;
    frame.lpszClassName = kFrameClass;
    RegisterClassExW(&frame);
    frame.lpszClassName = kPictureClass;
    RegisterClassExW(&frame);
    return true;
  }();
  (void)registered;
}

NativeForm::NativeForm(IFormView& view, HWND owner) : view_(&view) {
  RegisterClasses();
  self_ = view.Self();
  const FormStyle style = StyleOf(self_);
  window_ = CreateWindowExW(style.exStyle, kFormClass, Wide(self_.text), style.style, CW_USEDEFAULT, CW_USEDEFAULT,
                            100, 100, owner, nullptr, OwnModule(), nullptr);
  // Out of window handles or desktop heap, or a hook of the host's refused it: the form cannot
  // be shown, and the code that shows it hears so (nobody would ever close a window not there).
  if (!window_) {
    const DWORD error = GetLastError();
    throw Exception(u"The window of " + view.ClassName() + u" cannot be created: " +
                    FromUtf8(SystemErrorText(error ? error : ERROR_CANNOT_MAKE)));
  }
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  view.AttachWindow(static_cast<int64_t>(reinterpret_cast<intptr_t>(window_)));
  ShowHostIcon(window_);
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, OwnModule(), nullptr);
  // Hints of several lines break where they say; long lines wrap.
  if (tips_) SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, 480);
  ApplySelf(self_, true);
}

NativeForm::~NativeForm() {
  view_ = nullptr;
  if (tips_ && IsWindow(tips_)) DestroyWindow(tips_);
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  for (HBITMAP b : selfPictures_)
    if (b) DeleteObject(b);
}

void NativeForm::Detach() {
  if (view_) view_->AttachWindow(0);
  view_ = nullptr;
  if (!window_) return;
  // As the system's dialogs close: the owner is enabled before the window goes, so that the
  // system gives it the activation (a disabled owner cannot take it, and the host would fall
  // behind another program). The form library enables it too, once the window is gone.
  if (const HWND owner = GetWindow(window_, GW_OWNER); owner && GetActiveWindow() == window_)
    EnableWindow(owner, TRUE);
  ShowWindow(window_, SW_HIDE);
}

void NativeForm::Show() {
  Sync();
  ShowWindow(window_, HasTrait(self_, u"maximized") ? SW_SHOWMAXIMIZED : SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
  SyncFocus();
}

void NativeForm::Gone() {
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
  tips_ = nullptr;
  controls_.clear();
  byWindow_.clear();
  gone_ = true;
  input_ = true;
  dirty_ = false;
}

bool NativeForm::TakeInput() {
  const bool taken = input_;
  input_ = false;
  return taken;
}

std::u16string NativeForm::TakeRefusal() {
  std::u16string refusal;
  refusal.swap(refusal_);
  return refusal;
}

void NativeForm::Input(const std::function<std::u16string(IFormView&)>& input) {
  if (!view_ || syncing_) return;
  ++busy_;
  std::u16string refusal;
  try {
    refusal = input(*view_);
  } catch (...) {
    // The form library hands a handler's exception to its application hook; nothing else is
    // expected here, and nothing may unwind through the system's message dispatch.
    refusal = u"the input failed";
  }
  if (refusal_.empty()) refusal_ = refusal;
  --busy_;
  input_ = true;
  dirty_ = true;
}

// --- Sync

std::u16string NativeForm::RawCaption(const ControlView& view) const {
  const std::u16string& k = view.kind;
  if (k != u"label" && k != u"button" && k != u"check" && k != u"group") return view.text;
  // The caption as written, with its accelerator mark, for the control to underline.
  const std::optional<std::u16string> caption = view_->Property(view.name, u"Caption");
  return caption && WithoutMarks(*caption) == view.text ? *caption : view.text;
}

void NativeForm::Adopt(NativeControl& c) {
  for (HWND w : {c.window, c.input, c.button, c.inner}) {
    if (!w || byWindow_.count(w)) continue;
    byWindow_[w] = &c;
    wchar_t cls[32] = {};
    GetClassNameW(w, cls, 32);
    if (lstrcmpW(cls, kFrameClass) == 0 || lstrcmpW(cls, kPictureClass) == 0) {
      SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    } else {
      SetWindowSubclass(w, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
  }
}

NativeControl& NativeForm::Ensure(const ControlView& v, const std::map<std::u16string, const ControlView*>& all) {
  if (const auto found = controls_.find(v.name); found != controls_.end()) return *found->second;
  HWND parent = window_;
  if (const auto p = all.find(v.parent); p != all.end() && p->second != &v && HasWindow(*p->second)) {
    parent = Ensure(*p->second, all).window;
  }
  auto control = std::make_unique<NativeControl>();
  control->id = nextId_++;
  ControlView look = v;
  if (v.kind == u"memo") {
    // A memo's scroll bars are a property the view does not describe.
    const std::u16string bars = view_->Property(v.name, u"ScrollBars").value_or(u"ssNone");
    if (bars == u"ssVertical" || bars == u"ssBoth") look.traits.push_back(u"scroll-v");
    if (bars == u"ssHorizontal" || bars == u"ssBoth") look.traits.push_back(u"scroll-h");
  }
  CreateNative(*control, look, parent, RawCaption(v));
  NativeControl& made = *control;
  controls_[v.name] = std::move(control);
  Adopt(made);
  // Windowless components (labels, pictures, speed and tool buttons) lie under the windowed ones,
  // as the form library paints them on their parent before its windowed children.
  const bool windowless = v.kind == u"label" || v.kind == u"image" || v.className == u"TSpeedButton";
  SetWindowPos(made.window, windowless ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A group box's own frame stays beneath everything inside it, which it would paint over.
  if (const auto p = controls_.find(v.parent); windowless && p != controls_.end() && p->second->inner)
    SetWindowPos(p->second->inner, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ApplyView(made, v, RawCaption(v), gdi_, true);
  return made;
}

void NativeForm::ApplySelf(const ControlView& self, bool first) {
  // What this does to the window is the form's own doing, not a person's.
  const bool was = applying_;
  applying_ = true;
  ApplyBounds(self, first);
  applying_ = was;
}

void NativeForm::ApplyBounds(const ControlView& self, bool first) {
  if (first || self.text != self_.text) SetWindowTextW(window_, Wide(self.text));
  const bool maximized = HasTrait(self, u"maximized") && IsZoomed(window_);
  if (!maximized && (first || self.clientWidth != self_.clientWidth || self.clientHeight != self_.clientHeight ||
                     self.left != self_.left || self.top != self_.top)) {
    const FormStyle style = StyleOf(self);
    RECT outer{0, 0, self.clientWidth, self.clientHeight};
    AdjustWindowRectEx(&outer, style.style, FALSE, style.exStyle);
    const int32_t width = outer.right - outer.left;
    const int32_t height = outer.bottom - outer.top;
    // The form's place as the form library computed it, kept on the work area of the monitor it
    // is on (the nearest one when it is on none).
    const RECT wanted{self.left, self.top, self.left + width, self.top + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT area = monitor.rcWork;
    // Only where the window first appears: later, a place a person chose (partly off the screen)
    // stays where they put it.
    const int32_t left =
        first ? std::clamp<int32_t>(self.left, area.left, std::max<int32_t>(area.left, area.right - width)) : self.left;
    const int32_t top =
        first ? std::clamp<int32_t>(self.top, area.top, std::max<int32_t>(area.top, area.bottom - height)) : self.top;
    SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (first || self.enabled != self_.enabled) EnableWindow(window_, self.enabled);
  if (first || self.images != self_.images) {
    for (HBITMAP b : selfPictures_)
      if (b) DeleteObject(b);
    selfPictures_.clear();
    for (const ImageView& image : self.images) selfPictures_.push_back(DecodePicture(image.bytes, image.width, image.height));
  }
  if (!first && HasTrait(self, u"maximized") != HasTrait(self_, u"maximized"))
    ShowWindow(window_, HasTrait(self, u"maximized") ? SW_MAXIMIZE : SW_RESTORE);
  if (first || !(self == self_)) InvalidateRect(window_, nullptr, TRUE);
  self_ = self;
}

bool NativeForm::Sync() {
  if (!view_ || syncing_ || gone_) return false;
  syncing_ = true;
  dirty_ = false;
  bool changed = !synced_;
  const ControlView self = view_->Self();
  const std::vector<ControlView> views = view_->Controls();
  changed = changed || !(self == self_);
  ApplySelf(self, false);
  std::map<std::u16string, const ControlView*> all;
  for (const ControlView& v : views) all[v.name] = &v;
  std::map<std::u16string, bool> seen;
  for (const ControlView& v : views) {
    if (!HasWindow(v) || v.name.empty()) continue;
    seen[v.name] = true;
    const bool fresh = !controls_.count(v.name);
    NativeControl& c = Ensure(v, all);
    if (fresh) {
      changed = true;
    } else if (!(c.last == v)) {
      changed = true;
      ApplyView(c, v, RawCaption(v), gdi_, false);
    }
    UpdateTip(c, v);
  }
  for (auto it = controls_.begin(); it != controls_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    // A component that is gone: its windows go too (children first, with their parent).
    NativeControl& c = *it->second;
    for (auto w = byWindow_.begin(); w != byWindow_.end();) w = w->second == &c ? byWindow_.erase(w) : std::next(w);
    if (IsWindow(c.window)) DestroyWindow(c.window);
    it = controls_.erase(it);
    changed = true;
  }
  SyncFocus();
  syncing_ = false;
  synced_ = true;
  return changed;
}

void NativeForm::SyncFocus() {
  if (!view_ || !window_ || !IsWindowEnabled(window_) || GetActiveWindow() != window_) return;
  const bool was = syncing_;
  syncing_ = true;
  const std::u16string focused = view_->FocusedControl();
  HWND target = window_;
  const NativeControl* control = nullptr;
  if (const auto found = controls_.find(focused); found != controls_.end() && IsWindowVisible(found->second->input)) {
    control = found->second.get();
    target = control->input;
  }
  // Any window of the focused control may keep the focus (the button of an edit being clicked).
  HWND now = GetFocus();
  if (now != target && !(control && ControlOf(now) == control)) SetFocus(target);
  syncing_ = was;
}

void NativeForm::UpdateTip(NativeControl& c, const ControlView& v) {
  if (!tips_ || c.tip == v.hint) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(c.input);
  if (!c.tip.empty()) SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  c.tip = v.hint;
  if (c.tip.empty()) return;
  // The form separates a hint's lines with a CR, as its messages do; the tooltip breaks on CR LF.
  const std::u16string text = sysrt::MessageBoxText(c.tip);
  tool.lpszText = const_cast<wchar_t*>(Wide(text));
  SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void NativeForm::Placed() {
  if (!view_ || syncing_ || applying_ || !IsWindowVisible(window_) || IsIconic(window_)) return;
  RECT outer{};
  RECT client{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  // The form's frame is its own: its outer size is the client size the window has plus that frame.
  const int32_t width = client.right + (self_.width - self_.clientWidth);
  const int32_t height = client.bottom + (self_.height - self_.clientHeight);
  if (outer.left == self_.left && outer.top == self_.top && client.right == self_.clientWidth &&
      client.bottom == self_.clientHeight)
    return;
  Input([&](IFormView& form) { return form.Place(outer.left, outer.top, width, height); });
  Sync();
}

void NativeForm::SizeLimits(MINMAXINFO& limits) const {
  const FormStyle style = StyleOf(self_);
  // A limit on the form's outer size, as a limit on the window's: the same client size.
  const auto outer = [&](int32_t width, int32_t height) {
    RECT box{0, 0, std::max(0, width - (self_.width - self_.clientWidth)),
             std::max(0, height - (self_.height - self_.clientHeight))};
    AdjustWindowRectEx(&box, style.style, FALSE, style.exStyle);
    return POINT{box.right - box.left, box.bottom - box.top};
  };
  if (self_.minWidth > 0 || self_.minHeight > 0) {
    const POINT least = outer(self_.minWidth, self_.minHeight);
    if (self_.minWidth > 0) limits.ptMinTrackSize.x = least.x;
    if (self_.minHeight > 0) limits.ptMinTrackSize.y = least.y;
  }
  if (self_.maxWidth > 0 || self_.maxHeight > 0) {
    const POINT most = outer(self_.maxWidth, self_.maxHeight);
    if (self_.maxWidth > 0) limits.ptMaxTrackSize.x = limits.ptMaxSize.x = most.x;
    if (self_.maxHeight > 0) limits.ptMaxTrackSize.y = limits.ptMaxSize.y = most.y;
  }
}

void NativeForm::PopUpMenu(const NativeControl* c, HWND window, int32_t x, int32_t y) {
  if (x == -1 && y == -1) {
    RECT box{};
    GetWindowRect(window, &box);
    x = box.left + 4;
    y = box.top + 4;
  }
  const std::u16string name = c ? c->name : std::u16string();
  Input([name, x, y](IFormView& form) { return form.PopUp(name, x, y); });
}

const NativeControl* NativeForm::Find(const std::u16string& name, bool byCaption) const {
  for (const auto& [key, control] : controls_)
    if (SameText(key, name)) return control.get();
  if (!byCaption) return nullptr;
  for (const auto& [key, control] : controls_)
    if (SameText(control->last.text, name)) return control.get();
  return nullptr;
}

NativeControl* NativeForm::ControlOf(HWND window) const {
  const auto found = byWindow_.find(window);
  return found == byWindow_.end() ? nullptr : found->second;
}

// --- Messages

bool NativeForm::Key(HWND window, UINT message, WPARAM key, LPARAM flags) {
  Modifiers& held = HeldModifiers();
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (TrackModifier(message, key)) return true;
  // A character typed without a key (VK_PACKET) or a key an input method is composing with brings
  // its characters by itself: the form sees no key.
  if (key == VK_PACKET || key == VK_PROCESSKEY) return true;
  const bool shift = held.shift || GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = held.ctrl || GetKeyState(VK_CONTROL) < 0;
  const bool alt = held.alt || (flags & (1 << 29)) != 0;
  const auto shortcut = static_cast<uint16_t>((key & 0xFF) | (shift ? kShift : 0) | (ctrl ? kCtrl : 0) | (alt ? kAlt : 0));
  if (!down) {
    Input([shortcut](IFormView& form) { return form.KeyUp(shortcut); });
    return true;
  }
  if (alt && !ctrl && key == VK_F4) {
    Input([](IFormView& form) { return form.Close(); });
    return true;
  }
  if (alt && !ctrl && key == VK_SPACE) {
    // The window's system menu, as the system opens it.
    if (GetWindowLongPtrW(window_, GWL_STYLE) & WS_SYSMENU) PostMessageW(window_, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
    return true;
  }
  if ((shift && !ctrl && !alt && key == VK_F10) || key == VK_APPS) {
    const HWND focus = GetFocus();
    PopUpMenu(ControlOf(focus), focus ? focus : window_, -1, -1);
    return true;
  }
  // Ctrl+Alt is also AltGr, with which the layout types characters ("@" on a Czech keyboard): a key
  // the layout made a character of is that character, not a shortcut.
  if (ctrl && alt && PendingCharacter(window, flags, false)) return true;
  bool taken = false;
  Input([shortcut, &taken](IFormView& form) { return form.KeyDown(shortcut, taken); });
  // What a shortcut, a dialog key or a handler took types nothing.
  if (taken) PendingCharacter(window, flags, true);
  return true;
}

void NativeForm::Command(HWND child, UINT code) {
  NativeControl* c = ControlOf(child);
  if (!c || syncing_) return;
  const std::u16string name = c->name;
  if ((c->kind == u"button" || c->kind == u"check" || child == c->button) && code == BN_CLICKED) {
    Input([name](IFormView& form) { return form.Click(name); });
  } else if (c->kind == u"label" && code == STN_CLICKED) {
    Input([name](IFormView& form) { return form.Click(name); });
  } else if (c->kind == u"label" && code == STN_DBLCLK) {
    Input([name](IFormView& form) { return form.DoubleClick(name); });
  } else if (c->kind == u"combo") {
    const bool dropped = SendMessageW(child, CB_GETDROPPEDSTATE, 0, 0) != 0;
    const LRESULT index = SendMessageW(child, CB_GETCURSEL, 0, 0);
    // While its list is open a person only looks through it: the choice is made when the list
    // closes on an item (a click, Enter), and Escape leaves the item the form has.
    const bool chosen = (code == CBN_SELCHANGE && !dropped) || (code == CBN_SELENDOK && index != c->last.itemIndex);
    if (chosen && index >= 0 && static_cast<size_t>(index) < c->last.items.size()) {
      const std::u16string item = c->last.items[static_cast<size_t>(index)];
      Input([name, item](IFormView& form) { return form.Choose(name, item); });
    } else if (code == CBN_SELENDCANCEL) {
      SendMessageW(child, CB_SETCURSEL, c->last.itemIndex, 0);
    }
  }
}

LRESULT NativeForm::Notify(const NMHDR& header) {
  NativeControl* c = ControlOf(header.hwndFrom);
  if (!c) return 0;
  const std::u16string name = c->name;
  if (header.code == NM_RCLICK && !syncing_ && (c->kind == u"list" || c->kind == u"tree")) {
    // Lists and trees tell of a right click instead of asking for a context menu.
    const DWORD position = GetMessagePos();
    PopUpMenu(c, c->window, GET_X_LPARAM(position), GET_Y_LPARAM(position));
    return TRUE;
  }
  if (c->kind == u"list") {
    if (header.code == NM_CUSTOMDRAW)
      return CustomDrawList(*c, *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)), gdi_);
    if (syncing_) return 0;
    if (header.code == LVN_ITEMCHANGED) {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      const bool selected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
      if (selected && change.iItem >= 0 && static_cast<size_t>(change.iItem) < c->last.rows.size() &&
          !c->last.rows[static_cast<size_t>(change.iItem)].cells.empty()) {
        const std::u16string row = c->last.rows[static_cast<size_t>(change.iItem)].cells[0];
        Input([name, row](IFormView& form) { return form.Choose(name, row); });
      }
    } else if (header.code == NM_DBLCLK) {
      Input([name](IFormView& form) { return form.DoubleClick(name); });
    }
  } else if (c->kind == u"tree" && !syncing_) {
    if (header.code == NM_CLICK) {
      // Where the button went down on the tree (a click the tree reports without its point).
      TVHITTESTINFO hit{};
      hit.pt = pressedAt_;
      if (pressedIn_ != c->window) {
        const DWORD position = GetMessagePos();
        hit.pt = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
        ScreenToClient(c->window, &hit.pt);
      }
      SendMessageW(c->window, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      const auto item = std::find(c->treeItems.begin(), c->treeItems.end(), hit.hItem);
      if (hit.hItem && item != c->treeItems.end() && (hit.flags & (TVHT_ONITEM | TVHT_ONITEMSTATEICON))) {
        const bool state = (hit.flags & TVHT_ONITEMSTATEICON) != 0;
        const std::vector<std::u16string> path =
            NodePath(c->last.nodes, static_cast<size_t>(item - c->treeItems.begin()));
        Input([name, path, state](IFormView& form) { return form.ClickNode(name, path, state); });
      }
    } else if (header.code == NM_DBLCLK) {
      Input([name](IFormView& form) { return form.DoubleClick(name); });
    }
  } else if (c->kind == u"pages" && header.code == TCN_SELCHANGE && !syncing_) {
    const LRESULT index = SendMessageW(c->window, TCM_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<size_t>(index) < c->last.items.size()) {
      const std::u16string page = c->last.items[static_cast<size_t>(index)];
      Input([name, page](IFormView& form) { return form.Choose(name, page); });
    }
  }
  return 0;
}

COLORREF NativeForm::Background(HWND window) const {
  if (window == window_) return ScreenColour(self_.color, GetSysColor(COLOR_BTNFACE));
  const NativeControl* c = ControlOf(window);
  if (!c) return GetSysColor(COLOR_BTNFACE);
  if (c->kind == u"pages") return GetSysColor(COLOR_BTNFACE);
  return ScreenColour(c->last.color, Background(GetParent(window)));
}

HBRUSH NativeForm::Colours(HWND child, HDC dc, bool edit) {
  const NativeControl* c = ControlOf(child);
  const HWND parent = GetParent(child);
  COLORREF back = Background(parent);
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  if (c) {
    text = ScreenColour(c->last.font.color, text);
    const bool field = c->kind == u"edit" || c->kind == u"memo" || c->kind == u"combo";
    // A label stands on its parent's background (its colour follows the parent's, as the
    // pictures show it), so only fields have a background of their own.
    if (child == c->inner) {
      back = Background(c->window);
    } else if (field) {
      back = ScreenColour(c->last.color, edit ? GetSysColor(COLOR_WINDOW) : Background(parent));
    }
    if (!c->last.enabled && field) text = GetSysColor(COLOR_GRAYTEXT);
  }
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  return gdi_.Brush(back);
}

bool NativeForm::ParentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (lParam) Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      result = 0;
      return true;
    case WM_NOTIFY:
      result = Notify(*reinterpret_cast<const NMHDR*>(lParam));
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      result = reinterpret_cast<LRESULT>(
          Colours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message != WM_CTLCOLORSTATIC));
      return true;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (NativeControl* c = ControlOf(item.hwndItem)) {
        if (c->kind == u"status") {
          DrawStatusPanel(*c, item, gdi_);
        } else {
          DrawOwnerButton(*c, item, gdi_);
        }
      }
      result = TRUE;
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;
      return true;
    default:
      (void)window;
      return false;
  }
}

void NativeForm::PaintForm(HDC dc) {
  RECT box{};
  GetClientRect(window_, &box);
  FillRect(dc, &box, gdi_.Brush(Background(window_)));
  PaintDrawings(self_, selfPictures_, dc, gdi_);
}

LRESULT CALLBACK NativeForm::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  NativeForm* self = FormOf(window);
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  ++self->busy_;
  LRESULT result = 0;
  lParam = self->TakeComposition(window, message, lParam);
  bool handled = self->ParentMessage(window, message, wParam, lParam, result);
  if (!handled) handled = self->TakeKeyboard(window, message, wParam, lParam, result);
  if (!handled) {
    handled = true;
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        self->PaintForm(dc);
        EndPaint(window, &paint);
        break;
      }
      case WM_CLOSE:
        self->Input([](IFormView& form) { return form.Close(); });
        break;
      case WM_SYSCOMMAND: {
        const auto command = static_cast<uint32_t>(wParam & 0xFFF0);
        if (command == SC_CLOSE || command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE) {
          self->Input([command](IFormView& form) { return form.SystemCommand(command); });
        } else {
          handled = false;
        }
        break;
      }
      case WM_ACTIVATE:
        // Keys released while another window was active never reach this one.
        if (LOWORD(wParam) == WA_INACTIVE) HeldModifiers() = Modifiers{};
        self->dirty_ = true;
        handled = false;
        break;
      case WM_EXITMENULOOP:
        // The menu took the keys while it was open, Alt's release among them.
        HeldModifiers() = Modifiers{};
        handled = false;
        break;
      case WM_GETMINMAXINFO:
        self->SizeLimits(*reinterpret_cast<MINMAXINFO*>(lParam));
        break;
      case WM_WINDOWPOSCHANGED:
        handled = false;
        self->Placed();
        break;
      case WM_CONTEXTMENU:
        self->PopUpMenu(nullptr, window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
      case WM_SETFOCUS:
        // The window got the focus back (activation): the form's focused control takes it.
        if (!self->syncing_) self->dirty_ = true;
        break;
      case WM_NCDESTROY:
        // Destroyed from outside (with its owner): the form hears of it, its windows are gone.
        self->Gone();
        handled = false;
        break;
      default:
        handled = false;
    }
  }
  if (!handled) result = DefWindowProcW(window, message, wParam, lParam);
  --self->busy_;
  return result;
}

LRESULT CALLBACK NativeForm::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  NativeForm* self = FormOf(window);
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  ++self->busy_;
  LRESULT result = 0;
  bool handled = self->ParentMessage(window, message, wParam, lParam, result);
  if (!handled && message == WM_CONTEXTMENU) {
    self->PopUpMenu(self->ControlOf(window), window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    handled = true;
  }
  if (!handled && message == WM_GETOBJECT) handled = self->AccessibleObject(window, wParam, lParam, result);
  if (!handled && message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (const NativeControl* c = self->ControlOf(window)) {
      if (c->kind == u"image") {
        PaintPicture(*c, dc, self->gdi_);
      } else {
        PaintFrame(*c, dc, self->gdi_);
      }
    }
    EndPaint(window, &paint);
    handled = true;
  }
  if (!handled) result = DefWindowProcW(window, message, wParam, lParam);
  --self->busy_;
  return result;
}

bool NativeForm::AccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) const {
  const NativeControl* control = ControlOf(window);
  if (!control) return false;
  // The caption of the nearest group box or page around the control (a chain of parents is never
  // longer than the form's controls).
  std::u16string around;
  auto p = controls_.find(control->last.parent);
  for (size_t steps = 0; p != controls_.end() && around.empty() && steps < controls_.size(); ++steps) {
    const ControlView& parent = p->second->last;
    if (parent.kind == u"group" || parent.kind == u"page") around = parent.text;
    p = controls_.find(parent.parent);
  }
  return AnswerAccessibleObject(window, wParam, lParam, AccessibleName(*control, window, around), result);
}

bool NativeForm::TakeKeyboard(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      Key(window, message, wParam, lParam);
      return true;
    case WM_CHAR:
    case WM_IME_CHAR:
      // Control characters are keys the form has had already (Enter, Escape, Backspace, Ctrl+letter).
      if (wParam >= 0x20 && wParam != 0x7F) TypeCharacters(std::u16string(1, static_cast<char16_t>(wParam)));
      return true;
    case WM_UNICHAR:
      if (wParam == UNICODE_NOCHAR) {
        result = TRUE;
      } else if (wParam >= 0x20 && wParam != 0x7F && wParam <= 0x10FFFF) {
        TypeCharacters(Utf16Of(static_cast<uint32_t>(wParam)));
      }
      return true;
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      // Alt+letter acts when its key goes down; a dead key only waits for the next one.
      return true;
    default:
      return false;
  }
}

void NativeForm::TypeCharacters(const std::u16string& text) {
  if (text.empty()) return;
  Input([text](IFormView& form) { return form.TypeCharacters(text); });
}

LPARAM NativeForm::TakeComposition(HWND window, UINT message, LPARAM lParam) {
  if (message != WM_IME_COMPOSITION || !(lParam & GCS_RESULTSTR)) return lParam;
  std::u16string text;
  if (HIMC context = ImmGetContext(window)) {
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes > 0) {
      text.resize(static_cast<size_t>(bytes) / sizeof(wchar_t));
      ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    }
    ImmReleaseContext(window, context);
  }
  TypeCharacters(text);
  // Without its result, the message no longer makes the system type the text as characters too.
  return lParam & ~static_cast<LPARAM>(GCS_RESULTSTR);
}

LRESULT CALLBACK NativeForm::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
  auto* self = reinterpret_cast<NativeForm*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, SubclassProc, 1);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  ++self->busy_;
  LRESULT result = 0;
  NativeControl* const control = self->ControlOf(window);
  if (control && control->kind == u"combo" && self->ComboKeys(*control, message, wParam, lParam, result)) {
    --self->busy_;
    return result;
  }
  lParam = self->TakeComposition(window, message, lParam);
  if (self->TakeKeyboard(window, message, wParam, lParam, result)) {
    --self->busy_;
    return result;
  }
  switch (message) {
    // The text changes only through the form: no pasting, cutting or undoing in the control.
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
      break;
    case WM_GETOBJECT:
      if (!self->AccessibleObject(window, wParam, lParam, result))
        result = DefSubclassProc(window, message, wParam, lParam);
      break;
    case WM_CONTEXTMENU:
      // The form's menu for the control, not the system's edit menu.
      self->PopUpMenu(control, window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      self->pressedIn_ = window;
      self->pressedAt_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The arrow of a drop-down tool button opens its menu below the button.
      if (control && OnDropDownArrow(*control, GET_X_LPARAM(lParam))) {
        RECT box{};
        GetWindowRect(window, &box);
        self->PopUpMenu(control, window, box.left, box.bottom);
        break;
      }
      result = DefSubclassProc(window, message, wParam, lParam);
      break;
    case WM_SETFOCUS:
      result = DefSubclassProc(window, message, wParam, lParam);
      if (!self->syncing_ && control && control->focusable) {
        const std::u16string name = control->name;
        self->Input([name](IFormView& form) { return form.Focus(name); });
      }
      break;
    case WM_KILLFOCUS: {
      // The focus leaves the form's windows: keys released meanwhile never reach them.
      const auto to = reinterpret_cast<HWND>(wParam);
      if (to != self->window_ && !self->ControlOf(to)) HeldModifiers() = Modifiers{};
      result = DefSubclassProc(window, message, wParam, lParam);
      break;
    }
    default:
      result = DefSubclassProc(window, message, wParam, lParam);
  }
  --self->busy_;
  return result;
}

}  // namespace win32driver
