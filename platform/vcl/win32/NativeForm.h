// NativeForm: one vcl form as a real window. The form library is the model and the native
// windows are its view:
//  - Sync re-reads the form's snapshot (IFormView) and brings the windows up to date: every
//    showing component as its native control at its bounds (NativeControls.h), the caption, the
//    client size, the enabled state and the focus. It reports whether the form looks different.
//  - What a person does to the windows becomes the form's input, never a change of the native
//    control alone: keys go down and up through IFormView::KeyDown and KeyUp (shortcuts, dialog
//    keys and the controls' key handlers), the characters the system's keyboard layout or input
//    method made of them through TypeCharacters, a click on a button or check box to Click, a focus change to
//    Focus, a chosen combo item, list row or page to Choose, a tree node to ClickNode, the close
//    box and the system menu to Close and SystemCommand. The next Sync shows what the form made
//    of it (a refused focus move puts the focus back, a redirected one elsewhere).
// Native windows never act on their own: the caller pumps their messages and syncs after input.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vcl/win32/NativeControls.h"
#include "sysrt/WindowViews.h"

namespace win32driver {

class NativeForm {
 public:
  // Creates the form's windows, hidden, owned by `owner` (null for none).
  NativeForm(IFormView& view, HWND owner);
  ~NativeForm();
  NativeForm(const NativeForm&) = delete;
  NativeForm& operator=(const NativeForm&) = delete;

  // Registers the window classes of our own (once per process).
  static void RegisterClasses();

  IFormView* View() const { return view_; }
  HWND Window() const { return window_; }
  // The form's tooltip control (one tool for each control with a hint).
  HWND Tips() const { return tips_; }
  // Shows the window, activated, and syncs it.
  void Show();
  // Brings the windows up to date with the form; true when the form looks different from the
  // last Sync (the first one always).
  bool Sync();
  // Whether the user gave the form input since the last call; clears the mark.
  bool TakeInput();
  // Why the first input since the last call was refused (empty when all were taken); clears it.
  std::u16string TakeRefusal();
  // Whether something (input, activation) asks for a Sync.
  bool Dirty() const { return dirty_; }
  // The form is going away: no input reaches it any more, and the windows are hidden.
  void Detach();
  // A message of one of this form's windows is being handled.
  bool Busy() const { return busy_ > 0; }
  // The window was destroyed from outside (with its owner, the host's window): the form can take
  // no input any more, and its loop is to end.
  bool IsGone() const { return gone_; }

  // The native control of a component, found by name (without regard to case) or, failing that
  // and when asked, by its caption without "&" marks; null when none.
  const NativeControl* Find(const std::u16string& nameOrCaption, bool byCaption) const;

  // Window procedures.
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

 private:
  NativeControl* ControlOf(HWND window) const;
  NativeControl& Ensure(const ControlView& view, const std::map<std::u16string, const ControlView*>& all);
  void ApplySelf(const ControlView& self, bool first);
  void ApplyBounds(const ControlView& self, bool first);
  // The control's tooltip shows its hint (none when the hint is empty).
  void UpdateTip(NativeControl& control, const ControlView& view);
  // The window is being destroyed from outside: nothing of it is touched any more.
  void Gone();
  // A person moved or sized the window: the form takes its new bounds.
  void Placed();
  // The least and greatest size a person may give the window, from the form's constraints.
  void SizeLimits(MINMAXINFO& limits) const;
  // The menu a person asks a control for (right click, Shift+F10, the menu key) at a screen point;
  // (-1, -1) from the keyboard: below the control's top left corner.
  void PopUpMenu(const NativeControl* control, HWND window, int32_t x, int32_t y);
  void SyncFocus();
  std::u16string RawCaption(const ControlView& view) const;
  void Adopt(NativeControl& control);
  // Runs one piece of input on the form.
  void Input(const std::function<std::u16string(IFormView&)>& input);

  // Message handling shared by the form and its frames.
  // A key going down or up in one of the form's windows: the form's keys, shortcuts and dialog
  // keys; its characters come with the system's character messages.
  bool Key(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Key strokes and the characters the system's keyboard layout or an input method made of them go
  // to the form; true when the message was one (`result` is its answer).
  bool TakeKeyboard(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void TypeCharacters(const std::u16string& text);
  // Types the text an input method finished (WM_IME_COMPOSITION with a result); returns the
  // message's flags without the result, for the default handling of the rest.
  LPARAM TakeComposition(HWND window, UINT message, LPARAM lParam);
  // The keys a combo box's list takes as the system's does: F4, Alt+Down and Alt+Up open and close
  // it, and while it is open every key goes to it. True when the message was handled here.
  bool ComboKeys(NativeControl& combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool ParentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A screen reader asks a control's window for its accessible object (AccessibleNames.h): true
  // with the answer when the window has a name of ours.
  bool AccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) const;
  void Command(HWND child, UINT code);
  LRESULT Notify(const NMHDR& header);
  HBRUSH Colours(HWND child, HDC dc, bool edit);
  COLORREF Background(HWND window) const;
  void PaintForm(HDC dc);

  IFormView* view_;
  HWND window_ = nullptr;
  HWND tips_ = nullptr;  // the form's tooltips: one tool for each control with a hint
  GdiCache gdi_;
  ControlView self_;
  std::vector<HBITMAP> selfPictures_;
  std::map<std::u16string, std::unique_ptr<NativeControl>> controls_;
  std::map<HWND, NativeControl*> byWindow_;
  int32_t nextId_ = 100;
  bool synced_ = false;
  bool syncing_ = false;
  bool applying_ = false;  // the form's own bounds are being given to the window
  bool input_ = false;
  bool dirty_ = false;
  bool gone_ = false;
  int busy_ = 0;
  // Where the left button last went down on one of the form's controls (its client coordinates).
  HWND pressedIn_ = nullptr;
  POINT pressedAt_{};
  std::u16string refusal_;
};

// The frame and caption the system gives the window of a form whose frame the traits describe.
void SystemFrame(const std::vector<std::u16string>& traits, int32_t& width, int32_t& height);

// The modifier keys held, as the key messages this thread handled say (posted input included)
// and as the system's key state says.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};
Modifiers& HeldModifiers();

}  // namespace win32driver
