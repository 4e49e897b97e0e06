// Forms: form life cycle, focus, key routing, the modal loop, the screen and the application.
#include "vcl/Forms.h"

#include <algorithm>
#include <climits>
#include <set>

#include "sysrt/HostWindows.h"
#include "sysrt/WindowDriver.h"
#include "vcl/ActnList.h"
#include "vcl/FormView.h"
#include "vcl/ImgList.h"
#include "vcl/Keyboard.h"
#include "vcl/Menus.h"
#include "vcl/NativeWindows.h"
#include "vcl/StdCtrls.h"

namespace {

// Where no host of ours drives the windows, the system's own present the forms from the start.
[[maybe_unused]] const bool nativeWindowsRegistered = (vcl::RegisterNativeWindows(), true);

}  // namespace

// --- TSizeConstraints

int32_t TSizeConstraints::ClampWidth(int32_t width) const {
  // A maxWidth_ of 0 or less sets no upper limit. The minimum is applied last, so it wins when the
  // limits cross: with min 200, max 100 and width 150, min(150, 100) gives 100 and max(100, 200)
  // gives 200.
  if (maxWidth_ > 0) width = std::min(width, maxWidth_);
  return std::max(width, minWidth_);
}

// This follows the same rule as ClampWidth. With max 600 and min 0, a height of 900 becomes 600
// and a height of 400 stays 400.
int32_t TSizeConstraints::ClampHeight(int32_t height) const {
  if (maxHeight_ > 0) height = std::min(height, maxHeight_);
  return std::max(height, minHeight_);
}

// Only another TSizeConstraints supplies all four limits. Any other source is handed to
// TPersistent::Assign.
void TSizeConstraints::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TSizeConstraints*>(&source);
  if (!other) return TPersistent::Assign(source);
  minWidth_ = other->minWidth_;
  minHeight_ = other->minHeight_;
  maxWidth_ = other->maxWidth_;
  maxHeight_ = other->maxHeight_;
}

// The table is built once, on the first call, as a function-local static. It extends TObject's
// properties with the four limits, each read and written through its getter and setter.
const TPropertyTable& TSizeConstraints::Published() const {
  static const TPropertyTable table(TObject::StaticProperties(), {
      IntProperty<TSizeConstraints>(u"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth),
      IntProperty<TSizeConstraints>(u"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight),
      IntProperty<TSizeConstraints>(u"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth),
      IntProperty<TSizeConstraints>(u"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight),
  });
  return table;
}

// --- TCustomForm: life cycle

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  // The qualified call bypasses the form's own SetVisible override, so construction runs neither
  // ShowForm nor HideForm.
  TControl::SetVisible(false);
  // The screen's form list holds raw pointers. The destructor erases this pointer again, so the
  // list never keeps a destroyed form.
  Screen().forms_.push_back(this);
}

// std::erase removes every entry equal to this pointer, so a form registered twice would still
// leave no entry behind.
TCustomForm::~TCustomForm() { std::erase(Screen().forms_, this); }

// The canvas's recorded operations are cleared before OnPaint runs. Each paint therefore records
// only what the handler draws now, instead of adding to the last paint.
void TCustomForm::Paint() {
  canvas_.ClearOperations();
  Fire(OnPaint, this);
}

// The design is scaled from the form's current PPI to the screen's before OnCreate fires. At 144
// against 96 the factor is 144/96. When the two are equal, ChangeScale returns at once.
void TCustomForm::AfterConstruction() {
  ScaleBy(Screen().PixelsPerInch(), CurrentPPI());
  Fire(OnCreate, this);
}

// A visible form is hidden first, so the driver hears FormHidden and OnDeactivate and OnHide fire
// before OnDestroy.
void TCustomForm::BeforeDestruction() {
  if (Visible()) HideForm();
  Fire(OnDestroy, this);
}

// The border trait is looked up by the enum's ordinal, so the array follows TFormBorderStyle's
// order; bsToolWindow and bsSizeToolWin both give "border-tool". One "no..." trait is then added
// for each frame button that is switched off.
std::vector<std::u16string> TCustomForm::FrameTraits() const {
  static const char16_t* const kBorders[] = {u"border-none", u"border-single", u"border-sizeable",
                                             u"border-dialog", u"border-tool", u"border-tool"};
  std::vector<std::u16string> traits{kBorders[static_cast<int>(borderStyle_)]};
  if (!borderIcons_.systemMenu) traits.push_back(u"nosysmenu");
  if (!borderIcons_.minimize) traits.push_back(u"nominimize");
  if (!borderIcons_.maximize) traits.push_back(u"nomaximize");
  return traits;
}

// A bsNone form has no frame at all. Otherwise 16 x 39 is used, meaning 8 pixels per side and 8 +
// 31 vertically, unless an installed driver overwrites X and Y through FrameSize.
TPoint TCustomForm::Frame() const {
  if (borderStyle_ == TFormBorderStyle::bsNone) return TPoint{0, 0};
  // The standard desktop's frame, unless the windows are the system's own.
  TPoint frame{16, 39};
  if (IWindowDriver* driver = SysGetWindowDriver()) driver->FrameSize(FrameTraits(), frame.X, frame.Y);
  return frame;
}

int32_t TCustomForm::FrameWidth() const { return Frame().X; }
int32_t TCustomForm::FrameHeight() const { return Frame().Y; }
// The client size is the outer size minus the frame. A form 816 wide with a 16-pixel frame has a
// client width of 800, and SetClientWidth(800) sets the width back to 816.
int32_t TCustomForm::ClientWidth() const { return Width() - FrameWidth(); }
int32_t TCustomForm::ClientHeight() const { return Height() - FrameHeight(); }
void TCustomForm::SetClientWidth(int32_t width) { SetWidth(width + FrameWidth()); }
void TCustomForm::SetClientHeight(int32_t height) { SetHeight(height + FrameHeight()); }

// Every size that passes through here is clamped by the form's constraints; the position passes
// unchanged.
void TCustomForm::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TWinControl::SetBounds(left, top, constraints_.ClampWidth(width), constraints_.ClampHeight(height));
}

// Only the client area is scaled. The unscaled frame is added back and Left and Top are kept, so
// the form grows from its top-left corner.
TRect TCustomForm::ScaledBounds(int32_t m, int32_t d) const {
  const int32_t width = ScaledLength(ClientWidth(), m, d) + FrameWidth();
  const int32_t height = ScaledLength(ClientHeight(), m, d) + FrameHeight();
  return TRect{Left(), Top(), Left() + width, Top() + height};
}

// Identity and non-positive factors are ignored. The four limits and the canvas font are scaled
// before the base class scales the child controls.
void TCustomForm::ChangeScale(int32_t m, int32_t d) {
  if (m == d || m <= 0 || d <= 0) return;
  constraints_.SetMinWidth(ScaledLength(constraints_.MinWidth(), m, d));
  constraints_.SetMinHeight(ScaledLength(constraints_.MinHeight(), m, d));
  constraints_.SetMaxWidth(ScaledLength(constraints_.MaxWidth(), m, d));
  constraints_.SetMaxHeight(ScaledLength(constraints_.MaxHeight(), m, d));
  ScaleFont(canvas_.Font(), m, d);
  TWinControl::ChangeScale(m, d);
}

// The monitor is chosen from the form's outer bounds, frame included.
const TMonitor* TCustomForm::Monitor() const { return Screen().MonitorFromRect(BoundsRect()); }

// Integer division truncates toward zero. In a 1920 x 1040 work area at the origin, an 800 x 600
// form gets left 560 and top 220; a form 1200 high gets top (1040 - 1200) / 2 = -80.
void TCustomForm::CenterOnScreen() {
  const TRect area = Screen().WorkAreaRect();
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

// Screen and desktop centring both use the primary work area. All other positions, poDesigned
// included, leave the bounds as designed.
void TCustomForm::ApplyPosition() {
  switch (position_) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
      CenterOnScreen();
      break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
      // Both main-form and owner-form centring use the form's Owner(). When that owner is not a
      // form, the form falls back to centring on the screen.
      const auto* owner = dynamic_cast<const TCustomForm*>(Owner());
      if (!owner) return CenterOnScreen();
      SetBounds(owner->Left() + (owner->Width() - Width()) / 2, owner->Top() + (owner->Height() - Height()) / 2,
                Width(), Height());
      break;
    }
    default:
      break;
  }
}

// --- Showing, activation, closing

void TCustomForm::DoShow() { Fire(OnShow, this); }
void TCustomForm::DoHide() { Fire(OnHide, this); }

// The position rule is applied only on the first show, so a form that was moved, hidden and shown
// again keeps its place.
void TCustomForm::ShowForm() {
  if (!shownOnce_) {
    shownOnce_ = true;
    ApplyPosition();
  }
  if (!Visible()) {
    TControl::SetVisible(true);
    DoShow();
  }
  if (!active_) {
    // The previous active form fires OnDeactivate before this form's OnActivate.
    if (TCustomForm* previous = Screen().ActiveForm(); previous && previous != this) previous->Deactivate();
    Activate();
  }
  // A modal form never gets view_, because ShowModal hands the driver a view on its stack. The
  // null check keeps repeated calls from telling the driver FormShown twice.
  if (!modal_ && !view_ && Visible()) {
    view_ = std::make_unique<FormView>(*this);
    if (IWindowDriver* driver = SysGetWindowDriver()) driver->FormShown(*view_);
  }
}

void TCustomForm::SetVisible(bool visible) {
  if (visible) {
    ShowForm();
  } else {
    HideForm();
  }
}

// The view is moved into a local before the driver is told, so view_, and with it ShownModeless,
// is already empty during FormHidden. The view itself is destroyed only after that call. OnHide
// comes last, after the form is invisible and deactivated.
void TCustomForm::HideForm() {
  if (!Visible()) return;
  if (view_) {
    const std::unique_ptr<FormView> view = std::move(view_);
    if (IWindowDriver* driver = SysGetWindowDriver()) driver->FormHidden(*view);
  }
  TControl::SetVisible(false);
  if (active_) Deactivate();
  DoHide();
}

// The form becomes the screen's active form before any focus moves. Clearing activeControl_ makes
// FocusControl see no old control, so it does not return early for the recorded control, fires no
// exits, and enters the target from its outermost container down.
void TCustomForm::Activate() {
  active_ = true;
  Screen().activeForm_ = this;
  // The recorded active control gets the focus now; without one, the first tab stop.
  TWinControl* target = activeControl_.get();
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true);
  activeControl_ = Ref<TWinControl>();
  if (target) FocusControl(target);
  Fire(OnActivate, this);
}

// The screen's active form is cleared only while it is this form, so a form that has already lost
// the role does not wipe another form's entry.
void TCustomForm::Deactivate() {
  active_ = false;
  if (Screen().ActiveForm() == this) Screen().activeForm_ = Ref<TCustomForm>();
  Fire(OnDeactivate, this);
}

// Without a handler the answer is yes; a handler refuses by setting canClose to false.
bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

// A modal form only gets mrCancel here, and its loop's TryEndModal asks the handlers later. A
// modeless form that OnClose sets to caMinimize only records wsMinimized. Any other action except
// caNone, caFree included, hides it.
void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (action == TCloseAction::caMinimize) {
    windowState_ = TWindowState::wsMinimized;
    return;
  }
  HideForm();
}

// modalDone_ latches, so handlers are asked at most once per agreement. An exception from
// OnCloseQuery or OnClose is reported and counts as a refusal. A refusal resets the result to
// mrNone, so the loop waits until a new result is set.
bool TCustomForm::TryEndModal() {
  if (modalDone_) return true;
  if (modalResult_ == mrNone) return false;
  bool agreed = false;
  try {
    if (CloseQuery()) {
      TCloseAction action = TCloseAction::caHide;
      if (OnClose) OnClose(this, action);
      agreed = action != TCloseAction::caNone;
    }
  } catch (...) {
    Application().HandleException(this);
  }
  if (!agreed) {
    modalResult_ = mrNone;
    return false;
  }
  modalDone_ = true;
  return true;
}

// No handler is asked here; the result is forced to mrCancel.
void TCustomForm::Abandon() {
  modalResult_ = mrCancel;
  modalDone_ = true;
}

// When a handler refuses and posts a message each time, one round delivers the message, finds
// mrNone, forces mrCancel and is refused again with a new message posted. Each such round adds one
// refusal, so the loop ends after 1000 of them.
void TCustomForm::RunUnattended() {
  // Bounded so that a form that keeps posting to itself while refusing to close still ends.
  constexpr int kRefusals = 1000;
  int refusals = 0;
  for (;;) {
    if (TryEndModal()) return;
    // When messages were delivered, their handlers may have set a result, so the form is asked
    // again before anything is forced.
    if (Application().ProcessMessages()) continue;
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    if (TryEndModal()) return;
    if (!Application().HasPostedMessages() || ++refusals >= kRefusals) {
      // Nothing will change its mind: leave it with Cancel rather than wait for ever.
      modalResult_ = mrCancel;
      modalDone_ = true;
      return;
    }
  }
}

// A form that is already visible or already modal is refused. The previous active form is captured
// before ShowForm replaces it.
TModalResult TCustomForm::ShowModal() {
  if (Visible() || modal_) throw EInvalidOperation(u"Cannot make a visible window modal");
  const Ref<TCustomForm> previous = Screen().ActiveForm();
  modal_ = true;
  modalDone_ = false;
  modalResult_ = mrNone;
  // Locals are destroyed in reverse order, so on a normal return or an exception the task windows
  // are enabled again before Restore hides the form and reactivates the previous one. `previous`
  // is declared first, so the reference held here stays valid.
  struct Restore {
    TCustomForm& form;
    const Ref<TCustomForm>& previous;
    ~Restore() {
      form.modal_ = false;
      try {
        form.HideForm();
        // The previous form is reactivated only while it is still visible and not already active.
        if (TCustomForm* p = previous.get(); p && p->Visible() && !p->Active()) p->Activate();
      } catch (...) {
        Application().HandleException(&form);
      }
    }
  } restore{*this, previous};
  // Every other window waits while this one is up.
  struct Disabled {
    TTaskWindowList windows;
    ~Disabled() { EnableTaskWindows(windows); }
  } disabled{DisableTaskWindows(this)};
  // modal_ is already set, so ShowForm creates no view_ and sends no FormShown; the driver instead
  // receives the stack view passed to RunModal.
  ShowForm();
  FormView view(*this);
  if (IWindowDriver* driver = SysGetWindowDriver()) {
    driver->RunModal(view);
  } else {
    RunUnattended();
  }
  // A driver that returned early leaves the form cancelled.
  if (!modalDone_) modalResult_ = modalResult_ == mrNone ? mrCancel : modalResult_;
  return modalResult_;
}

// --- Focus

void TCustomForm::SetActiveControl(TWinControl* control) {
  // A null control is accepted and clears the control. A control that is on another form throws
  // before anything changes.
  if (control && control->ParentForm() != this) throw EInvalidOperation(u"Control is not on this form");
  if (!active_ || !control) {
    activeControl_ = control;
    return;
  }
  FocusControl(control);
}

// OnExit handlers fire from the old control up through the containers that do not hold the new
// control, stopping at the form. When a handler moves the focus, it only replaces focusing_. The
// EndOfExits guard clears both flags even if a handler throws; the exception then skips the
// assignment below, and activeControl_ stays unchanged.
void TCustomForm::FocusControl(TWinControl* control) {
  if (exiting_) {
    // An exit handler decides where the move under way ends.
    focusing_ = control;
    return;
  }
  TWinControl* old = activeControl_.get();
  if (control == old) return;
  // Exits from the old control up to (not including) the first parent that contains the new one.
  focusing_ = control;
  exiting_ = true;
  struct EndOfExits {
    TCustomForm& form;
    ~EndOfExits() {
      form.exiting_ = false;
      form.focusing_ = Ref<TWinControl>();
    }
  };
  Ref<TWinControl> target;
  {
    const EndOfExits end{*this};
    for (TWinControl* c = old; c && c != this && !c->ContainsControl(control); c = c->Parent()) {
      c->DoExit();
    }
    target = focusing_;
  }
  // When an exit handler sent the focus back to the old control, nothing is entered and the old
  // control keeps the focus.
  if (target.get() == old && old) return;
  // The control is recorded as active before any OnEnter runs, so enter handlers already see it as
  // ActiveControl.
  activeControl_ = target;
  if (!target) return;
  // Enters from the outermost new container down to the control.
  std::vector<Ref<TWinControl>> path;
  // When Edit1 in Panel1 hands the focus to Edit2 in Panel2 on the same form, the exits go to
  // Edit1 and Panel1, and the enters go to Panel2 and then Edit2. The path stops below the first
  // container that holds the old control.
  for (TWinControl* c = target.get(); c && c != this && !c->ContainsControl(old); c = c->Parent()) {
    path.emplace_back(c);
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    // A Ref that no longer yields a control is skipped rather than entered.
    if (TWinControl* c = it->get()) c->DoEnter();
  }
}

// When no next control exists, the focus stays where it is.
void TCustomForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) FocusControl(next);
}

// The focus is dropped silently, with no OnExit, when the hidden control is the focused one or a
// container that holds it.
void TCustomForm::ControlHidden(TControl& control) {
  const auto* container = dynamic_cast<const TWinControl*>(&control);
  TWinControl* active = activeControl_.get();
  if (active && (active == &control || (container && container->ContainsControl(active)))) {
    activeControl_ = Ref<TWinControl>();
  }
}

// --- Keys

namespace {

// The character a key types on the active keyboard layout, or 0.
char16_t KeyChar(uint16_t key, TShiftState shift) { return CharForKey(key, shift, ActiveKeyboardLayout()); }

// The traversal is depth-first, visiting each control before its children. A true result from f
// ends only the loop of the container being walked; outer containers go on with their next child,
// where FindButton's callback returns true again at once.
template <class F>
void ForEachControl(const TWinControl& container, const F& f) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* c = container.Controls(i);
    if (f(*c)) return;
    if (auto* win = dynamic_cast<TWinControl*>(c)) ForEachControl(*win, f);
  }
}

// The first button in traversal order that has the flag and is showing and enabled wins.
TButton* FindButton(const TCustomForm& form, bool (TButton::*flag)() const) {
  TButton* found = nullptr;
  ForEachControl(form, [&](TControl& c) {
    auto* button = dynamic_cast<TButton*>(&c);
    if (button && (button->*flag)() && button->Showing() && button->EffectivelyEnabled()) found = button;
    return found != nullptr;
  });
  return found;
}

}  // namespace

TButton* TCustomForm::DefaultButton() const { return FindButton(*this, &TButton::Default); }
TButton* TCustomForm::CancelButton() const { return FindButton(*this, &TButton::Cancel); }

// The order is OnShortCut, then the popup menus from the focused control up to and including the
// form, then the form's action lists. When no control has the focus, the walk never starts and the
// form's own popup menu is checked on its own. The lists are copied into Refs first, so each one
// is looked up through its Ref rather than by walking Components while handlers run.
bool TCustomForm::IsShortCut(TShortCut shortCut) {
  bool handled = false;
  if (OnShortCut) OnShortCut(shortCut, handled);
  if (handled) return true;
  // Popup menus of the focused control and its parents.
  for (TControl* c = activeControl_.get(); c; c = c->Parent()) {
    if (TPopupMenu* menu = c->PopupMenu(); menu && menu->IsShortCut(shortCut)) return true;
    if (c == this) break;
  }
  if (!activeControl_) {
    if (TPopupMenu* menu = PopupMenu(); menu && menu->IsShortCut(shortCut)) return true;
  }
  // Action lists the form owns, in creation order.
  std::vector<Ref<TActionList>> lists;
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* list = dynamic_cast<TActionList*>(Components(i))) lists.emplace_back(list);
  }
  for (const Ref<TActionList>& ref : lists) {
    if (TActionList* list = ref.get(); list && list->IsShortCut(shortCut)) return true;
  }
  return false;
}

// Each control, depth-first, is offered the letter in turn.
bool TCustomForm::DialogChar(char16_t letter) {
  bool handled = false;
  ForEachControl(*this, [&](TControl& c) {
    handled = c.DialogChar(letter);
    return handled;
  });
  return handled;
}

// Any Ctrl combination is left to the controls. When Tab is pressed on the form itself, the search
// starts with no current control, and Shift+Tab reverses the direction.
bool TCustomForm::DialogKey(TWinControl& target, uint16_t key, TShiftState shift) {
  if (shift.ctrl) return false;
  if (key == VK_TAB && !shift.alt) {
    SelectNext(&target == this ? nullptr : &target, !shift.shift, true);
    return true;
  }
  if (shift.alt) {
    // Only the key codes 'A' to 'Z' count as Alt+letter.
    if (key >= u'A' && key <= u'Z') return DialogChar(static_cast<char16_t>(key));
    return false;
  }
  if (key == VK_RETURN) {
    // A focused button is clicked on Enter even when it is not the default button. Escape ignores
    // the focus and always looks for the cancel button.
    TButton* button = dynamic_cast<TButton*>(&target);
    if (!button) button = DefaultButton();
    if (!button) return false;
    button->Click();
    return true;
  }
  if (key == VK_ESCAPE) {
    TButton* button = CancelButton();
    if (!button) return false;
    button->Click();
    return true;
  }
  return false;
}

// Steps 1-3 of a key on `target` (the focused control or the form); the key left afterwards.
uint16_t TCustomForm::KeyDownOn(const Ref<TWinControl>& target, uint16_t key, TShiftState shift) {
  // A result of 0 means the key was consumed. A target that wants the key, such as one that uses
  // Tab itself, skips the dialog-key step. A preview handler may zero the key, which stops it, or
  // change it, in which case the focused control receives the changed key. When the target is the
  // form itself, its KeyDown runs only once.
  if (IsShortCut(ShortCut(key, shift))) return 0;
  if (!target) return 0;
  if (!target->WantsKey(key) && DialogKey(*target.get(), key, shift)) return 0;
  uint16_t k = key;
  if (keyPreview_ && target.get() != this) {
    KeyDown(k, shift);
    if (k == 0) return 0;
  }
  if (TWinControl* t = target.get()) t->KeyDown(k, shift);
  return k;
}

// A preview handler that zeroes the key keeps OnKeyUp from reaching the focused control.
void TCustomForm::KeyUpOn(const Ref<TWinControl>& target, uint16_t key, TShiftState shift) {
  uint16_t up = key;
  if (keyPreview_ && target.get() != this) KeyUp(up, shift);
  if (up != 0) {
    if (TWinControl* t = target.get()) t->KeyUp(up, shift);
  }
}

// When no control has the focus, the form itself receives keys.
Ref<TWinControl> TCustomForm::KeyTarget() {
  TWinControl* focused = activeControl_.get();
  return Ref<TWinControl>(focused ? focused : this);
}

// The character and the key-up use the key as key-down left it, so a key changed by a handler
// types and releases as the new key.
void TCustomForm::KeyInput(uint16_t key, TShiftState shift) {
  const Ref<TWinControl> target = KeyTarget();
  const uint16_t k = KeyDownOn(target, key, shift);
  if (k == 0) return;
  if (const char16_t c = KeyChar(k, shift)) TypeChar(c);
  KeyUpOn(target, k, shift);
}

// Only characters that do not depend on the layout are typed here; the layout's own characters
// arrive separately through TypeChar.
uint16_t TCustomForm::KeyDownInput(uint16_t key, TShiftState shift) {
  const uint16_t k = KeyDownOn(KeyTarget(), key, shift);
  if (k == 0) return 0;
  if (const char16_t c = LayoutFreeChar(k, shift)) TypeChar(c);
  return k;
}

void TCustomForm::KeyUpInput(uint16_t key, TShiftState shift) { KeyUpOn(KeyTarget(), key, shift); }

// The form previews the character first. It can zero it, which stops it, or replace it before the
// focused control's KeyPress.
void TCustomForm::TypeChar(char16_t character) {
  const Ref<TWinControl> target = KeyTarget();
  char16_t c = character;
  if (keyPreview_ && target.get() != this) {
    KeyPress(c);
    if (c == 0) return;
  }
  if (TWinControl* t = target.get()) t->KeyPress(c);
}

// --- Messages

void TCustomForm::DefaultHandler(TMessage& message) {
  // The system command's low four bits are masked off because Windows uses them internally.
  // WM_CLOSE and SC_CLOSE both go through Close. The other commands change only the recorded
  // window state, not the bounds.
  if (message.Msg == WM_CLOSE) {
    Close();
  } else if (message.Msg == WM_SYSCOMMAND) {
    switch (message.WParam & 0xFFF0) {
      case SC_MINIMIZE:
        windowState_ = TWindowState::wsMinimized;
        break;
      case SC_MAXIMIZE:
        windowState_ = TWindowState::wsMaximized;
        break;
      case SC_RESTORE:
        windowState_ = TWindowState::wsNormal;
        break;
      case SC_CLOSE:
        Close();
        break;
      default:
        break;
    }
  }
}

// FrameTraits always starts with the border trait. The view's traits are ordered as border, then
// stayontop, modal and maximized, then the switched-off frame buttons.
void TCustomForm::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"form";
  const std::vector<std::u16string> frame = FrameTraits();
  view.traits.push_back(frame.front());
  if (formStyle_ == TFormStyle::fsStayOnTop) view.traits.push_back(u"stayontop");
  if (modal_) view.traits.push_back(u"modal");
  if (windowState_ == TWindowState::wsMaximized) view.traits.push_back(u"maximized");
  view.traits.insert(view.traits.end(), frame.begin() + 1, frame.end());
  view.minWidth = constraints_.MinWidth();
  view.minHeight = constraints_.MinHeight();
  view.maxWidth = constraints_.MaxWidth();
  view.maxHeight = constraints_.MaxHeight();
  DescribeCanvas(canvas_, view);
}

// The forms are copied into a local list first. Windows found by enumeration are disabled unless
// they belong to a form. A form is skipped when it is `keep`, hidden or already disabled, so
// EnableTaskWindows later re-enables only what this call disabled. The driver hears
// TaskWindowsChanged only when some form changed.
TTaskWindowList DisableTaskWindows(const TCustomForm* keep) {
  TTaskWindowList disabled;
  std::vector<TCustomForm*> forms;
  for (int i = 0; i < Screen().FormCount(); ++i) forms.push_back(Screen().Forms(i));
  // The system windows of forms follow their forms' state; the others are the host's.
  struct Task {
    std::set<int64_t> ofForms;
    std::vector<int64_t> found;
  } task;
  for (const TCustomForm* form : forms) task.ofForms.insert(form->Handle());
  // The callback captures nothing and reaches the handle set and the result list through the
  // context pointer.
  SysEnumTaskWindows(
      [](int64_t window, void* context) {
        auto& t = *static_cast<Task*>(context);
        if (!t.ofForms.count(window)) t.found.push_back(window);
      },
      &task);
  for (const int64_t window : task.found) {
    SysEnableWindow(window, 0);
    disabled.windows.push_back(window);
  }
  for (TCustomForm* form : forms) {
    if (form == keep || !form->Visible() || !form->Enabled()) continue;
    form->SetEnabled(false);
    disabled.forms.emplace_back(form);
  }
  if (IWindowDriver* driver = SysGetWindowDriver(); driver && !disabled.forms.empty()) driver->TaskWindowsChanged();
  return disabled;
}

// The forms are enabled before the system windows. A Ref that no longer yields a form is skipped.
void EnableTaskWindows(const TTaskWindowList& list) {
  for (const Ref<TCustomForm>& ref : list.forms)
    if (TCustomForm* form = ref.get()) form->SetEnabled(true);
  for (const int64_t window : list.windows) SysEnableWindow(window, 1);
  if (IWindowDriver* driver = SysGetWindowDriver(); driver && !list.forms.empty()) driver->TaskWindowsChanged();
}

// Built once, as a static. The enum name lists follow the enums' declaration order.
const TPropertyTable& TCustomForm::StaticProperties() {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      StringProperty<TControl>(u"Caption", &TControl::Caption, &TControl::SetCaption),
      IntProperty<TCustomForm>(u"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth),
      IntProperty<TCustomForm>(u"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight),
      PersistentProperty<TCustomForm>(
          u"Constraints", static_cast<const TSizeConstraints& (TCustomForm::*)() const>(&TCustomForm::Constraints)),
      EnumProperty<TCustomForm>(u"Position",
                                {u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly",
                                 u"poScreenCenter", u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter"},
                                &TCustomForm::Position, &TCustomForm::SetPosition),
      EnumProperty<TCustomForm>(
          u"BorderStyle", {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"},
          &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle),
      EnumProperty<TCustomForm>(u"WindowState", {u"wsNormal", u"wsMinimized", u"wsMaximized"},
                                &TCustomForm::WindowState, &TCustomForm::SetWindowState),
      EnumProperty<TCustomForm>(u"FormStyle", {u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop"},
                                &TCustomForm::FormStyle, &TCustomForm::SetFormStyle),
      BoolProperty<TCustomForm>(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview),
      BoolProperty<TCustomForm>(u"Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled),
      IntProperty<TCustomForm>(u"ModalResult", &TCustomForm::ModalResult, &TCustomForm::SetModalResult),
      ObjectProperty<TCustomForm, TWinControl>(u"ActiveControl", &TCustomForm::ActiveControl,
                                               &TCustomForm::SetActiveControl),
  });
  return table;
}

const TPropertyTable& TCustomForm::Published() const { return StaticProperties(); }

// --- TScreen

namespace {

// The fallback is a single primary monitor, number 0, whose work area is 40 pixels shorter than
// its bounds.
std::vector<TMonitor> StandardMonitors() { return {TMonitor(0, TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1040}, true)}; }

std::vector<String> StandardFonts() {
  return {u"Arial", u"Courier New", u"Microsoft Sans Serif", u"MS Sans Serif", u"Segoe UI", u"Tahoma",
          u"Times New Roman", u"Verdana"};
}

}  // namespace

// The standard monitors and fonts are seeded, so the comparisons in MonitorList and Fonts start
// from them.
TScreen::TScreen() : TComponent(nullptr), monitors_(StandardMonitors()), fonts_(StandardFonts()) {}

// From now on MonitorList returns this list and never asks the driver again.
void TScreen::SetMonitors(std::vector<TMonitor> monitors) {
  monitors_ = std::move(monitors);
  monitorsSet_ = true;
}

void TScreen::SetFonts(std::vector<String> fonts) {
  fonts_ = std::move(fonts);
  fontsSet_ = true;
}

// Monitors are numbered by their position in the driver's list. The stored vector is replaced only
// when the new list differs, so pointers returned by PrimaryMonitor and MonitorFromRect stay valid
// while nothing changes.
const std::vector<TMonitor>& TScreen::MonitorList() const {
  if (monitorsSet_) return monitors_;
  IWindowDriver* const driver = SysGetWindowDriver();
  const std::vector<MonitorView> views = driver ? driver->Monitors() : std::vector<MonitorView>();
  std::vector<TMonitor> now;
  for (const MonitorView& v : views)
    now.emplace_back(static_cast<int32_t>(now.size()), TRect{v.left, v.top, v.right, v.bottom},
                     TRect{v.workLeft, v.workTop, v.workRight, v.workBottom}, v.primary);
  if (now.empty()) now = StandardMonitors();
  // Kept while unchanged, so a monitor handed out earlier stays valid.
  if (now != monitors_) monitors_ = std::move(now);
  return monitors_;
}

// A set value above 0 wins. A missing driver, or a driver that answers 0 or less, gives 96.
int32_t TScreen::PixelsPerInch() const {
  if (ppi_ > 0) return ppi_;
  IWindowDriver* const driver = SysGetWindowDriver();
  const int32_t ppi = driver ? driver->PixelsPerInch() : 96;
  return ppi > 0 ? ppi : 96;
}

// This follows the same pattern as MonitorList: set fonts win, otherwise the driver's list is
// used, or the standard list when that is empty, and the stored copy changes only when different.
const std::vector<String>& TScreen::Fonts() const {
  if (fontsSet_) return fonts_;
  IWindowDriver* const driver = SysGetWindowDriver();
  std::vector<String> now = driver ? driver->FontNames() : std::vector<String>();
  if (now.empty()) now = StandardFonts();
  if (now != fonts_) fonts_ = std::move(now);
  return fonts_;
}

// The first monitor flagged as primary wins, else the first. The list is empty only after
// SetMonitors was given an empty list.
const TMonitor* TScreen::PrimaryMonitor() const {
  const std::vector<TMonitor>& monitors = MonitorList();
  for (const TMonitor& m : monitors) {
    if (m.Primary()) return &m;
  }
  return monitors.empty() ? nullptr : &monitors.front();
}

// The overlap is computed in 64 bits, so the product of two screen-sized lengths does not
// overflow. Because the test is strict, the earlier monitor wins a tie. A rectangle from 1800 to
// 2000 across monitors 0 to 1920 and 1920 to 3840 overlaps them by 120 and 80, so the first is
// chosen.
const TMonitor* TScreen::MonitorFromRect(const TRect& rect) const {
  const std::vector<TMonitor>& monitors = MonitorList();
  const TMonitor* best = nullptr;
  int64_t bestArea = 0;
  for (const TMonitor& m : monitors) {
    const TRect b = m.BoundsRect();
    const int64_t w = std::min(b.Right, rect.Right) - std::max(b.Left, rect.Left);
    const int64_t h = std::min(b.Bottom, rect.Bottom) - std::max(b.Top, rect.Top);
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = &m;
    }
  }
  if (best) return best;
  // None overlaps: the nearest by the distance between centres.
  int64_t bestDistance = LLONG_MAX;
  // Without overlap, the squared distance runs from the rectangle's centre to the nearest point of
  // each monitor. A centre at (2500, 500) lies 580 pixels past a monitor spanning 0 to 1920, which
  // gives 336400.
  const int64_t cx = (rect.Left + rect.Right) / 2;
  const int64_t cy = (rect.Top + rect.Bottom) / 2;
  for (const TMonitor& m : monitors) {
    const TRect b = m.BoundsRect();
    const int64_t dx = std::clamp<int64_t>(cx, b.Left, b.Right) - cx;
    const int64_t dy = std::clamp<int64_t>(cy, b.Top, b.Bottom) - cy;
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = &m;
    }
  }
  return best;
}

// The result is 0 when there is no monitor, and likewise for Height.
int32_t TScreen::Width() const {
  const TMonitor* m = PrimaryMonitor();
  return m ? m->BoundsRect().Width() : 0;
}

int32_t TScreen::Height() const {
  const TMonitor* m = PrimaryMonitor();
  return m ? m->BoundsRect().Height() : 0;
}

TRect TScreen::WorkAreaRect() const {
  const TMonitor* m = PrimaryMonitor();
  return m ? m->WorkareaRect() : TRect{};
}

// The union of all bounds: monitors spanning 0 to 1920 and 1920 to 3840 give 0 to 3840. The result
// is empty without monitors.
TRect TScreen::DesktopRect() const {
  const std::vector<TMonitor>& monitors = MonitorList();
  if (monitors.empty()) return TRect{};
  TRect all = monitors.front().BoundsRect();
  for (const TMonitor& m : monitors) {
    const TRect b = m.BoundsRect();
    all = TRect{std::min(all.Left, b.Left), std::min(all.Top, b.Top), std::max(all.Right, b.Right),
                std::max(all.Bottom, b.Bottom)};
  }
  return all;
}

// --- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

// The handle is also passed to the system layer, which takes it as the application window.
void TApplication::SetHandle(int64_t handle) {
  handle_ = handle;
  SysSetApplicationWindow(handle);
}

// The icon and the system layer both receive the same handle.
void TApplication::AdoptIcon(int64_t handle) {
  icon_.SetHandle(handle);
  SysSetApplicationIcon(handle);
}

void TApplication::Minimize() { SysMinimizeWindow(handle_, 1); }
void TApplication::Restore() { SysMinimizeWindow(handle_, 0); }
bool TApplication::Minimized() const { return SysIsWindowMinimized(handle_) != 0; }
bool TApplication::MainWindowEnabled() const { return SysIsWindowEnabled(handle_) != 0; }
void TApplication::EnableMainWindow(bool enabled) { SysEnableWindow(handle_, enabled ? 1 : 0); }

// Owned components, which include the forms, are destroyed before the members, while the queue and
// the title still exist.
TApplication::~TApplication() {
  // The forms it owns go while the queue and the title still exist.
  DestroyComponents();
}

// Only entries whose target still resolves count; entries with a vanished target are dropped,
// unprocessed, by DeliverPosted.
bool TApplication::HasPostedMessages() const {
  return std::any_of(queue_.begin(), queue_.end(), [](const Posted& p) { return static_cast<bool>(p.target); });
}

void TApplication::ShowException(const Exception& error) {
  SysMessageBox(error.Message().c_str(), Trim(title_).c_str(), MB_OK | MB_ICONERROR);
}

// The rethrow needs an active exception, so this must be called from inside a catch block. EAbort
// is swallowed, and an exception that derives neither from Exception nor from std::exception
// leaves this function again.
void TApplication::HandleException(TObject* sender) {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (Exception& error) {
    if (OnException) {
      OnException(sender, error);
    } else {
      ShowException(error);
    }
  } catch (const std::exception& error) {
    // The UTF-8 text of what() is wrapped in an Exception, so the hook and the message box see a
    // single type.
    Exception wrapped(FromUtf8(error.what()));
    if (OnException) {
      OnException(sender, wrapped);
    } else {
      ShowException(wrapped);
    }
  }
}

// Messages are queued in FIFO order. The target is held through a Ref, so a message whose target
// has vanished is skipped on delivery.
void TApplication::PostMessageTo(TWinControl& target, const TMessage& message) {
  queue_.push_back(Posted{Ref<TWinControl>(&target), message});
}

// Posted messages come first, and the driver is asked for input only when there were none. idling_
// makes a HandleMessage call from inside Idle return false rather than enter Idle again. The flag
// is reset before an exception propagates.
bool TApplication::HandleMessage() {
  if (ProcessMessages()) return true;
  IWindowDriver* driver = SysGetWindowDriver();
  if (!driver || idling_) return false;
  idling_ = true;
  bool acted = false;
  try {
    acted = driver->Idle(true);
  } catch (...) {
    idling_ = false;
    throw;
  }
  idling_ = false;
  return acted;
}

// The result reflects only the first delivery pass; messages posted during Idle are delivered
// afterwards but do not change it.
bool TApplication::ProcessMessages() {
  const bool any = DeliverPosted();
  // Between two pieces of the caller's work the user may act on a modeless window.
  if (IWindowDriver* driver = SysGetWindowDriver(); driver && !idling_) {
    idling_ = true;
    try {
      driver->Idle(false);
    } catch (...) {
      idling_ = false;
      throw;
    }
    idling_ = false;
    DeliverPosted();
  }
  return any;
}

// Each entry is popped before dispatch, so messages posted by a handler are appended and delivered
// in the same loop. An exception is reported for its target and the next message still runs.
bool TApplication::DeliverPosted() {
  bool any = false;
  while (!queue_.empty()) {
    Posted posted = std::move(queue_.front());
    queue_.pop_front();
    TWinControl* target = posted.target.get();
    if (!target) continue;
    any = true;
    try {
      target->WndProc(posted.message);
    } catch (...) {
      HandleException(target);
    }
  }
  return any;
}

// The screen is created on the first call.
TScreen& Screen() {
  static TScreen screen;
  return screen;
}

// Statics are destroyed in reverse order of construction. Calling Screen first therefore ensures
// the screen is destroyed after the application.
TApplication& Application() {
  // The screen outlives the application, whose components (forms) unregister from it.
  Screen();
  static TApplication application;
  return application;
}
