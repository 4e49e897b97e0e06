// Controls: the visual component model under every window.
//
// TControl is anything shown on a form: bounds, visibility, enabled state, caption or text,
// colour, font, hint, popup menu, linked action and click events. Its Parent is the windowed
// control it is drawn in; a parent lists its children and forgets them when they are freed (and
// they forget it when it is freed first), while ownership (and so freeing) stays with the Owner.
// TWinControl adds what a window has: children, tab order, focus with enter and exit events,
// keyboard events, a handle, and messages (Perform sends one at once, PostMessage queues it on
// the application for the message loop; handlers are registered per message or by overriding
// WndProc). TGraphicControl is a windowless control with a canvas.
//
// Key routing (shortcuts, dialog keys, key preview) belongs to the form; see Forms.h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "rtl/String.h"
#include "sysrt/WindowDriver.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;

// --- Messages (the platform's numbers).
struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uintptr_t SC_MINIMIZE = 0xF020;
inline constexpr uintptr_t SC_MAXIMIZE = 0xF030;
inline constexpr uintptr_t SC_CLOSE = 0xF060;
inline constexpr uintptr_t SC_RESTORE = 0xF120;

// --- Keys. A shortcut is a virtual-key code plus scShift, scCtrl and scAlt.
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F2 = 0x71;
inline constexpr uint16_t VK_F3 = 0x72;
inline constexpr uint16_t VK_F4 = 0x73;
inline constexpr uint16_t VK_F5 = 0x74;
inline constexpr uint16_t VK_F6 = 0x75;
inline constexpr uint16_t VK_F7 = 0x76;
inline constexpr uint16_t VK_F8 = 0x77;
inline constexpr uint16_t VK_F9 = 0x78;
inline constexpr uint16_t VK_F10 = 0x79;
inline constexpr uint16_t VK_F11 = 0x7A;
inline constexpr uint16_t VK_F12 = 0x7B;

using TShortCut = uint16_t;
inline constexpr TShortCut scShift = kShortcutShift;
inline constexpr TShortCut scCtrl = kShortcutCtrl;
inline constexpr TShortCut scAlt = kShortcutAlt;
inline constexpr TShortCut scNone = 0;

// The modifier keys held with a key.
struct TShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const TShiftState&) const = default;
};
constexpr TShortCut ShortCut(uint16_t key, TShiftState shift) {
  return static_cast<TShortCut>((key & 0x1FFF) | (shift.shift ? scShift : 0) | (shift.ctrl ? scCtrl : 0) |
                                (shift.alt ? scAlt : 0));
}
constexpr uint16_t ShortCutKey(TShortCut shortcut) { return shortcut & 0x1FFF; }
constexpr TShiftState ShortCutShift(TShortCut shortcut) {
  return TShiftState{(shortcut & scShift) != 0, (shortcut & scCtrl) != 0, (shortcut & scAlt) != 0};
}

using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char16_t& key)>;

// --- Modal results (the platform's values).
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The parent's edges a control keeps its distance to when the parent is resized.
using TAnchors = uint8_t;
inline constexpr TAnchors akLeft = 1;
inline constexpr TAnchors akTop = 2;
inline constexpr TAnchors akRight = 4;
inline constexpr TAnchors akBottom = 8;

// Implemented by whatever an action can be linked to: it copies the action's state when told.
class IActionClient {
 public:
  virtual void ActionChanged() = 0;

 protected:
  ~IActionClient() = default;
};

class TControl : public TComponent, public IActionClient {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The form this control stands on (itself for a form), or null.
  TCustomForm* ParentForm() const;

  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetLeft(int32_t v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int32_t v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int32_t v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int32_t v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  TRect BoundsRect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }
  // The inside of the control; a form's excludes its frame and caption.
  virtual int32_t ClientWidth() const { return width_; }
  virtual int32_t ClientHeight() const { return height_; }
  virtual void SetClientWidth(int32_t v) { SetWidth(v); }
  virtual void SetClientHeight(int32_t v) { SetHeight(v); }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible itself and every parent up to a visible form (or the top of the chain).
  virtual bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  // Enabled itself and every parent.
  bool EffectivelyEnabled() const;

  // The caption of buttons and labels and the text of edits are one window text (a memo's is
  // its lines).
  String Caption() const { return Text(); }
  void SetCaption(const String& caption) { SetText(caption); }
  virtual String Text() const { return text_; }
  virtual void SetText(const String& text);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  const String& Hint() const { return hint_; }
  void SetHint(const String& hint) { hint_ = hint; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }
  // An aligned control fills its parent's edge (or the rest) whenever the parent is resized or
  // the alignment is set; the others follow the parent's edges they are anchored to.
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors) { anchors_ = anchors; }
  // A point of the client area on the screen (a form's client area starts inside its frame).
  TPoint ClientToScreen(TPoint point) const;

  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* menu);
  TBasicAction* Action() const;
  void SetAction(TBasicAction* action);
  void ActionChanged() override;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  // A click: the handler when set, else the linked action's Execute.
  virtual void Click();
  virtual void DblClick();

  // Painting is counted, not done: forms and tests can tell that a repaint was asked for.
  void Repaint() { ++paintCount_; }
  void Invalidate() { ++paintCount_; }
  void Update() { ++paintCount_; }
  int PaintCount() const { return paintCount_; }

  // --- Scaling. Bounds, fonts and the other lengths a control keeps are pixels of a screen of
  // CurrentPPI pixels per inch. A control is made at 96, the pixels its design is written in; its
  // form scales the whole design to the screen's pixels per inch once, when it is made
  // (TCustomForm), and a control put on a parent at another scale takes the parent's. Code that
  // lays controls out later gives its design lengths through ScaleValue.
  int32_t CurrentPPI() const { return ppi_; }
  // A length of the design (at 96 pixels per inch) in this control's pixels.
  int32_t ScaleValue(int32_t value) const;
  // Scales the control (and a windowed control's children) by m / d, as a screen of m / d times
  // the pixels per inch needs it.
  void ScaleBy(int32_t m, int32_t d) { ChangeScale(m, d); }

  // Accelerator handling: the upper-case Latin letter after "&" in the caption, or 0.
  char16_t Accelerator() const;
  // Acts on its accelerator (Alt+letter); true when it did.
  virtual bool DialogChar(char16_t letter);

  // What a window-system driver sees of this control.
  virtual void Describe(ControlView& view) const;
  // What a user's input does to this kind of control. The answer is empty when the input was
  // taken, else why not ("no item X").
  virtual String UserClick();
  virtual String UserChoose(const String& item);
  virtual String UserClickNode(const std::vector<String>& path, bool onStateImage);

  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 protected:
  friend class TWinControl;
  // Called after the window text changed.
  virtual void TextChanged() {}
  // The window text as stored (not a memo's lines), without a copy.
  const String& StoredText() const { return text_; }
  // Replaces `length` units of the stored text at `start` with `piece` in place and reports the
  // change as SetText does: typing costs the piece, not the whole text. The range must lie
  // within the text.
  void ReplaceStoredText(size_t start, size_t length, StringView piece);
  // Runs `action` when linked, for descendants whose click does more than OnClick.
  void ClickAction();
  // Scales the bounds, the font and what else the kind keeps in pixels by m / d.
  virtual void ChangeScale(int32_t m, int32_t d);
  // The bounds scaled by m / d: edges scale, so controls that touch keep touching.
  virtual TRect ScaledBounds(int32_t m, int32_t d) const;

 private:
  TWinControl* parent_ = nullptr;
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  String text_;
  TColor color_ = clBtnFace;
  TFont font_;
  String hint_;
  bool showHint_ = false;
  TAlign align_ = TAlign::alNone;
  TAnchors anchors_ = akLeft | akTop;
  Ref<TPopupMenu> popupMenu_;
  Ref<TBasicAction> action_;
  int paintCount_ = 0;
  int32_t ppi_ = 96;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
  // True when `control` is this control or stands in it, at any depth.
  bool ContainsControl(const TControl* control) const;

  // Position among the siblings' tab order (0-based); setting moves the control there.
  int32_t TabOrder() const;
  void SetTabOrder(int32_t order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool stop) { tabStop_ = stop; }
  // The children that are windowed controls, in tab order.
  const std::vector<TWinControl*>& TabList() const { return tabList_; }
  // The next (or previous) windowed control after `current` in tab order within this control,
  // walking into containers, wrapping around; with checkTabStop only tab stops count. Null when
  // there is none.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;

  bool Focused() const;
  // Showing, enabled up the parent chain, and a kind of control that takes the focus.
  virtual bool CanFocus() const;
  // Moves the focus here; raises EInvalidOperation when the control cannot take it.
  void SetFocus();
  // Whether a click or a tab stop can focus this kind of control (input controls).
  virtual bool TakesFocus() const { return false; }

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // Keys this control handles itself rather than the form's dialog handling (Tab, Enter, Escape,
  // arrows): a multi-line memo wants Enter, for example.
  virtual bool WantsKey(uint16_t key) const;
  // The key events: the handler, then the control's own behaviour unless the key was zeroed.
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char16_t& key);
  virtual void DoEnter();
  virtual void DoExit();

  // The system window that presents the control when a driver shows it as one, else a
  // process-unique number standing for the window.
  int64_t Handle() const { return systemHandle_ != 0 ? systemHandle_ : handle_; }
  // The driver shows the control as this system window (0: no longer).
  void AttachSystemWindow(int64_t window) { systemHandle_ = window; }
  // Sends a message now and returns its result.
  intptr_t Perform(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
  // Queues a message for this control; the message loop delivers it.
  void PostMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
  // Registers the handler of one message (replacing an earlier one).
  void SetMessageHandler(uint32_t message, std::function<void(TMessage&)> handler);
  // Delivers a message: its registered handler, else DefaultHandler.
  virtual void WndProc(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  // Lays out the aligned children in the client area and moves the anchored ones by the change
  // of the client size.
  void Realign(int32_t widthChange, int32_t heightChange);
  // The part of the client area the aligned children share (a page control's below its tabs).
  virtual TRect AlignArea() const { return TRect{0, 0, ClientWidth(), ClientHeight()}; }

  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 protected:
  friend class TControl;
  // The control's own reaction to a key the handlers left alone.
  virtual void DoKeyDown(uint16_t& /*key*/, TShiftState /*shift*/) {}
  // The control's own reaction to a character the handlers left alone.
  virtual void DoKeyPress(char16_t /*key*/) {}
  // The children scale with the control, and the aligned ones fill it again.
  void ChangeScale(int32_t m, int32_t d) override;

 private:
  void InsertControl(TControl& control);
  void RemoveControl(TControl& control);

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = false;
  bool aligning_ = false;  // Realign is placing the aligned children
  int64_t handle_;
  int64_t systemHandle_ = 0;
  std::map<uint32_t, std::function<void(TMessage&)>> handlers_;
};

// A windowless control that paints on a canvas of its own.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }

 protected:
  // The canvas's font scales with the control's.
  void ChangeScale(int32_t m, int32_t d) override;

 private:
  TCanvas canvas_;
};

// The mouse: where its cursor is on the screen, as the window driver knows it from the system;
// else where the last click the driver gave landed (the middle of the clicked control), so a menu
// that pops up "at the mouse" opens beside the clicked control.
class TMouse {
 public:
  TPoint CursorPos() const;
  void SetCursorPos(TPoint point) { cursorPos_ = point; }

 private:
  TPoint cursorPos_;
};
TMouse& Mouse();

// A font as a driver sees it.
FontView DescribeFont(const TFont& font);
// value * m / d rounded to the nearest integer (halves away from zero), as lengths scale.
int32_t ScaledLength(int32_t value, int32_t m, int32_t d);
// Scales a font's height by m / d.
void ScaleFont(TFont& font, int32_t m, int32_t d);
// Where a list's keys move its selection among `count` items (more than none) from `current`
// (-1: none): Down and Up to the next and previous item (the first when none is selected), Home and
// End to the first and last, and where `page` is given Page Down and Page Up that many items away;
// nullopt for any other key.
std::optional<int32_t> ListKeyTarget(uint16_t key, int32_t current, int32_t count, int32_t page = 0);

// Removes "&" accelerator marks ("&&" stands for one "&").
String StripHotkey(StringView caption);
