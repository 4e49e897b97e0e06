// Forms: forms, the modal loop, the application and the screen.
//
// A form is a top-level windowed control with a caption, client size, size constraints, a
// position rule, a border style, a window state, a modal result and the life-cycle events
// OnCreate (after construction), OnShow, OnActivate, OnDeactivate, OnHide, OnCloseQuery, OnClose
// and OnDestroy (before destruction).
//
// Show shows a form without a loop of its own (modeless): the driver is told (FormShown) and may
// act on it whenever the code that showed it serves messages (Application().ProcessMessages) or
// waits for the user (HandleMessage); hiding or freeing it tells the driver again (FormHidden).
// While a modal form is up every other visible form is disabled and takes no input.
//
// ShowModal shows the form, activates it (focusing its active control or the first tab stop) and
// hands it to the window-system driver installed in sysrt, which runs the loop until a modal
// result is set and the form agrees to close (OnCloseQuery, then OnClose with caHide; caNone or a
// refusal resets the modal result and the form stays open). With no driver the loop is
// unattended: posted messages are processed, and when none is left and no result is set the form
// is closed with Cancel; a form that refuses even then, with nothing left to process, is left
// with Cancel anyway, so nothing waits forever. Closing restores the form that was active before.
//
// Keys reach a form through KeyInput, in this order:
//  1. shortcuts: OnShortCut, the popup menus of the focused control and its parents, the
//     form's action lists (its own components);
//  2. dialog keys, unless the focused control wants the key: Tab and Shift+Tab move the focus
//     in tab order, Enter clicks the focused button or else the default button, Escape clicks the
//     cancel button, Alt+letter acts on the control whose caption marks that letter with "&";
//  3. OnKeyDown of the form when KeyPreview, then of the focused control; a key zeroed there stops;
//  4. the key's character (Enter #13, Escape #27, letters and digits) to OnKeyPress likewise;
//  5. OnKeyUp likewise.
// Where the system's keyboard layout makes the characters (real windows), the key goes down and up
// as two inputs (KeyDownInput, KeyUpInput) and the characters the layout made arrive on their own
// (TypeChar); only the characters no layout decides (Enter, Escape, Backspace) come with the key.
// Exceptions escaping handlers during input or message dispatch go to Application's exception
// hook (TApplication::HandleException); the loop goes on.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/Controls.h"

class TButton;
class TMonitor;
class FormView;

enum class TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum class TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
// The buttons of a form's frame: the system menu (with the close box), minimise and maximise.
struct TBorderIcons {
  bool systemMenu = true;
  bool minimize = true;
  bool maximize = true;
  bool operator==(const TBorderIcons&) const = default;
};

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TShortCutEvent = std::function<void(TShortCut shortCut, bool& handled)>;

// Minimum and maximum size of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
 public:
  int32_t MinWidth() const { return minWidth_; }
  int32_t MinHeight() const { return minHeight_; }
  int32_t MaxWidth() const { return maxWidth_; }
  int32_t MaxHeight() const { return maxHeight_; }
  void SetMinWidth(int32_t v) { minWidth_ = v; }
  void SetMinHeight(int32_t v) { minHeight_ = v; }
  void SetMaxWidth(int32_t v) { maxWidth_ = v; }
  void SetMaxHeight(int32_t v) { maxHeight_ = v; }
  // The size clamped to the limits.
  int32_t ClampWidth(int32_t width) const;
  int32_t ClampHeight(int32_t height) const;
  void Assign(const TPersistent& source) override;
  const TPropertyTable& Published() const override;

 private:
  int32_t minWidth_ = 0;
  int32_t minHeight_ = 0;
  int32_t maxWidth_ = 0;
  int32_t maxHeight_ = 0;
};

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Scales the design to the screen's pixels per inch (Screen().PixelsPerInch(); nothing at 96),
  // then fires OnCreate, which so sees the form as it will be shown.
  void AfterConstruction() override;
  void BeforeDestruction() override;

  // --- Size and place. The frame adds 8 pixels per side and 31 for the caption unless the
  // border style is bsNone.
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  void SetClientWidth(int32_t width) override;
  void SetClientHeight(int32_t height) override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  TSizeConstraints& Constraints() { return constraints_; }
  const TSizeConstraints& Constraints() const { return constraints_; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state) { windowState_ = state; }
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style) { formStyle_ = style; }
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
  // Whether the design asks to be scaled to the screen. Every form is scaled to the screen's pixels
  // per inch when it is made, whatever its design says (see AfterConstruction): a design that says
  // no was drawn for a screen of 96, and kept at 96 pixels on a denser screen it would be too
  // small to read and its texts cut by the system's larger frames and fonts.
  bool Scaled() const { return scaled_; }
  void SetScaled(bool scaled) { scaled_ = scaled; }
  // The monitor that holds most of the form (the nearest when none does); null without monitors.
  const TMonitor* Monitor() const;
  // Centres the form on the screen's primary work area (halves rounded towards zero).
  void CenterOnScreen();

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool preview) { keyPreview_ = preview; }

  // --- Showing and closing.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  bool Modal() const { return modal_; }
  // Shows the form modally and returns its modal result (see the file comment).
  TModalResult ShowModal();
  // Shows the form without a loop of its own and makes it the active form.
  void ShowForm();
  void HideForm();
  // Visible (Show, Hide) shows and hides the form as ShowForm and HideForm do.
  void SetVisible(bool visible) override;
  // A modal form is given mrCancel (its loop closes it); another form asks OnCloseQuery and
  // OnClose and hides unless refused.
  void Close();
  // OnCloseQuery's answer (true without a handler).
  virtual bool CloseQuery();
  bool Active() const { return active_; }
  void BringToFront() {}
  // A form without a loop of its own that the driver has been told about.
  bool ShownModeless() const { return view_ != nullptr; }

  // --- Painting: OnPaint draws on the form's canvas; Paint runs it on a fresh record.
  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }
  TNotifyEvent OnPaint;
  void Paint();

  // --- Focus.
  TWinControl* ActiveControl() const { return activeControl_.get(); }
  // Before the form is active this only records the control; afterwards it moves the focus.
  void SetActiveControl(TWinControl* control);
  // Moves the focus, firing OnExit up from the old control and OnEnter down to the new one (for
  // the controls that do not contain both). An exception from OnExit leaves the focus where it was.
  // An exit handler that moves the focus itself (SetFocus, FocusControl) redirects the move under
  // way: the focus ends on the handler's control (entered unless it is the old control, which then
  // keeps the focus), and the first target is never entered.
  void FocusControl(TWinControl* control);
  // The control the focus is moving to while the exit handlers of a move run; null otherwise.
  TWinControl* FocusingControl() const { return focusing_.get(); }
  // Moves the focus to the next tab stop after `current` (or the first).
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
  // Called by a control that is being hidden or disabled: a focused control inside loses the focus.
  void ControlHidden(TControl& control);

  // --- Keys (see the file comment) and shortcuts.
  void KeyInput(uint16_t key, TShiftState shift);
  // Steps 1-3 of a key, and step 4 for Enter, Escape and Backspace; the key left afterwards (0 when
  // a shortcut, a dialog key or a key handler took it).
  uint16_t KeyDownInput(uint16_t key, TShiftState shift);
  // Step 5 of a key.
  void KeyUpInput(uint16_t key, TShiftState shift);
  // Types one character into the focused control (OnKeyPress, preview first).
  void TypeChar(char16_t character);
  virtual bool IsShortCut(TShortCut shortCut);
  // The default and the cancel button among the showing, enabled buttons of the form.
  TButton* DefaultButton() const;
  TButton* CancelButton() const;

  void DefaultHandler(TMessage& message) override;
  bool Showing() const override { return Visible(); }
  // The size constraints and the canvas's font scale with the form; the form keeps its place and
  // scales its client area (the frame is the system's).
  void ChangeScale(int32_t m, int32_t d) override;
  TRect ScaledBounds(int32_t m, int32_t d) const override;
  bool TakesFocus() const override { return false; }
  void Describe(ControlView& view) const override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TShortCutEvent OnShortCut;

  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();

 private:
  friend class FormView;
  // The frame around the client area: its border trait and frame buttons as a driver reads them,
  // and its width and height (the system's where the windows are real).
  std::vector<std::u16string> FrameTraits() const;
  TPoint Frame() const;
  int32_t FrameWidth() const;
  int32_t FrameHeight() const;
  void ApplyPosition();
  bool DialogKey(TWinControl& target, uint16_t key, TShiftState shift);
  bool DialogChar(char16_t letter) override;
  // Where keys go: the focused control, else the form.
  Ref<TWinControl> KeyTarget();
  uint16_t KeyDownOn(const Ref<TWinControl>& target, uint16_t key, TShiftState shift);
  void KeyUpOn(const Ref<TWinControl>& target, uint16_t key, TShiftState shift);
  // The modal loop's end test: a set result and a form that agrees to close.
  bool TryEndModal();
  void RunUnattended();
  // The loop ends with Cancel without asking the form (its window is gone).
  void Abandon();

  TSizeConstraints constraints_;
  TPosition position_ = TPosition::poDesigned;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TWindowState windowState_ = TWindowState::wsNormal;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  TBorderIcons borderIcons_;
  bool scaled_ = true;
  bool keyPreview_ = false;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool modalDone_ = false;
  bool active_ = false;
  bool shownOnce_ = false;
  Ref<TWinControl> activeControl_;
  Ref<TWinControl> focusing_;
  bool exiting_ = false;
  TCanvas canvas_;
  std::unique_ptr<FormView> view_;
};

// The windows that a modal or progress window disables while it is up: every visible, enabled
// form except `keep`, and the task's windows outside the form library (the host's application
// window and the host's other top-level windows, HostWindows.h). EnableTaskWindows enables the
// ones still there again; it does nothing for an empty list.
struct TTaskWindowList {
  std::vector<Ref<TCustomForm>> forms;
  std::vector<int64_t> windows;
};
TTaskWindowList DisableTaskWindows(const TCustomForm* keep);
void EnableTaskWindows(const TTaskWindowList& list);

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// One display: its bounds and its work area (without task bars).
class TMonitor {
 public:
  TMonitor(int32_t number, TRect bounds, TRect workArea, bool primary)
      : number_(number), bounds_(bounds), workArea_(workArea), primary_(primary) {}
  int32_t MonitorNum() const { return number_; }
  TRect BoundsRect() const { return bounds_; }
  TRect WorkareaRect() const { return workArea_; }
  bool Primary() const { return primary_; }
  bool operator==(const TMonitor&) const = default;

 private:
  int32_t number_;
  TRect bounds_;
  TRect workArea_;
  bool primary_;
};

inline constexpr int32_t crDefault = 0;
inline constexpr int32_t crHourGlass = -11;
inline constexpr int32_t crSQLWait = -17;

// The screen: monitors, fonts, the menu font, the forms that exist and the active one, the cursor.
// Monitors and fonts are those of the screen the window driver presents the forms on (a driver of
// real windows tells the system's), else those of the standard desktop: one 1920 x 1080 monitor
// (work area 1920 x 1040) and the fonts of a Windows desktop. A program may set either for good.
class TScreen : public TComponent {
 public:
  TScreen();

  int MonitorCount() const { return static_cast<int>(MonitorList().size()); }
  const TMonitor& Monitors(int index) const { return MonitorList().at(static_cast<size_t>(index)); }
  // Replaces the monitors (the first primary one, else the first, is the primary display).
  void SetMonitors(std::vector<TMonitor> monitors);
  // The monitor that overlaps the rectangle most, else the nearest; null without monitors.
  const TMonitor* MonitorFromRect(const TRect& rect) const;
  const TMonitor* PrimaryMonitor() const;
  // The primary display's size and work area; the union of all displays.
  int32_t Width() const;
  int32_t Height() const;
  TRect WorkAreaRect() const;
  TRect DesktopRect() const;

  // The screen's pixels per inch: the driver's (96 for the standard desktop), or the one set; 0
  // returns to the driver's.
  int32_t PixelsPerInch() const;
  void SetPixelsPerInch(int32_t ppi) { ppi_ = ppi; }

  // Installed font face names.
  const std::vector<String>& Fonts() const;
  void SetFonts(std::vector<String> fonts);
  TFont& MenuFont() { return menuFont_; }

  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
  TCustomForm* ActiveForm() const { return activeForm_.get(); }

  int32_t Cursor() const { return cursor_; }
  void SetCursor(int32_t cursor) { cursor_ = cursor; }

 private:
  friend class TCustomForm;
  // The monitors now: those set, else the driver's, else the standard desktop's.
  const std::vector<TMonitor>& MonitorList() const;
  mutable std::vector<TMonitor> monitors_;
  mutable std::vector<String> fonts_;
  bool monitorsSet_ = false;
  bool fontsSet_ = false;
  int32_t ppi_ = 0;
  TFont menuFont_;
  std::vector<TCustomForm*> forms_;
  Ref<TCustomForm> activeForm_;
  int32_t cursor_ = crDefault;
};

using TExceptionEvent = std::function<void(TObject* sender, Exception& error)>;

// The application: its main window handle and icon (the host's, once adopted), title, the
// exception hook, the posted-message queue, minimising and termination.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // The host's window that owns the application's windows (0: none).
  int64_t Handle() const { return handle_; }
  void SetHandle(int64_t handle);
  TIcon& Icon() { return icon_; }
  // Adopts the host's icon (its system handle; 0: none): the application's windows show it.
  void AdoptIcon(int64_t handle);
  const String& Title() const { return title_; }
  void SetTitle(const String& title) { title_ = title; }

  // The hook for exceptions that escape event handlers; without one they are shown in a message
  // box. EAbort is never shown.
  TExceptionEvent OnException;
  // Handles the exception being caught (call from a catch block).
  void HandleException(TObject* sender);
  // Shows an error in the platform's message box, captioned with the title.
  void ShowException(const Exception& error);

  // --- Messages.
  void PostMessageTo(TWinControl& target, const TMessage& message);
  // Delivers every posted message, including those posted meanwhile, then lets the driver act on
  // the shown modeless forms; true when there was any message.
  bool ProcessMessages();
  bool HasPostedMessages() const;
  // For code that waits for the user (a modeless window that stays until closed): delivers the
  // posted messages, or else lets the driver give the user's next input. False when neither
  // happened: nothing will change any more (no driver, or it has no input), and the waiting code
  // goes on as an unattended host.
  bool HandleMessage();

  // --- The main window (Handle): the host's, as the system or its stand-in keeps it.
  void Minimize();
  void Restore();
  bool Minimized() const;
  bool MainWindowEnabled() const;
  void EnableMainWindow(bool enabled);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

 private:
  struct Posted {
    Ref<TWinControl> target;
    TMessage message;
  };
  int64_t handle_ = 0;
  TIcon icon_;
  String title_;
  std::deque<Posted> queue_;
  bool terminated_ = false;
  bool idling_ = false;
  bool DeliverPosted();
};

TScreen& Screen();
TApplication& Application();
