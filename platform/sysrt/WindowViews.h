// WindowViews: the window-system driver's contract in standard types only: what a driver sees of
// a form (IFormView and the plain views of its components) and what a driver implements
// (IWindowDriver). See WindowDriver.h for the whole story and the process-wide slot.
//
// This header needs nothing of the COM contract, so a driver written against the system's own
// headers (which spell HRESULT, GUID, BSTR and the message-box constants their own way) can include
// it beside them; everything else includes WindowDriver.h. Views compare member by member, so a
// driver can tell whether a component looks as it did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Modal results a driver may set or read (the platform's values; IDOK..IDNO coincide).
inline constexpr int32_t kModalNone = 0;
inline constexpr int32_t kModalOk = 1;
inline constexpr int32_t kModalCancel = 2;

// Key codes and shortcut bits a driver sends with IFormView::PressKey: a shortcut is a
// virtual-key code plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for Alt.
inline constexpr uint16_t kShortcutShift = 0x2000;
inline constexpr uint16_t kShortcutCtrl = 0x4000;
inline constexpr uint16_t kShortcutAlt = 0x8000;

// One row of a report-style list view as the user sees it: the cells (caption, then sub-items),
// the text colour and weight its custom drawing gives it, and whether it is selected.
struct ListRowView {
  std::vector<std::u16string> cells;
  int32_t imageIndex = -1;  // in the list's small images
  int32_t color = 0;  // 0x00BBGGRR; the list's own font colour unless drawn otherwise
  bool bold = false;
  bool selected = false;
  bool operator==(const ListRowView&) const = default;
};

// One node of a tree view, in display order (parents before children); `level` 0 is a root.
// Nodes under a collapsed parent are listed too, with `shown` false.
struct TreeNodeView {
  int32_t level = 0;
  std::u16string text;
  int32_t imageIndex = -1;
  int32_t stateIndex = -1;
  bool expanded = false;
  bool bold = false;
  bool selected = false;
  bool shown = true;
  bool operator==(const TreeNodeView&) const = default;
};

// A font as a control draws with it; `height` in pixels, negative as the platform stores it.
struct FontView {
  std::u16string name;
  int32_t height = 0;
  int32_t color = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const FontView&) const = default;
};

// A picture a control shows: from its image list (`list` 0) or state image list (`list` 1) at
// `index`, or a picture of its own (`list` -1). The bytes are a file of `mimeType` (an icon as
// "image/x-icon", a PNG, ...); empty when the picture is only described (then `description`).
struct ImageView {
  int32_t list = 0;
  int32_t index = -1;
  int32_t width = 0;
  int32_t height = 0;
  std::u16string mimeType;
  std::string bytes;
  std::u16string description;
  bool operator==(const ImageView&) const = default;
};

// One thing a paint handler drew on a control's canvas: a text, or a picture (an index into the
// control's `images`), at a position of its client area.
struct DrawingView {
  int32_t x = 0;
  int32_t y = 0;
  std::u16string text;
  int32_t image = -1;
  FontView font;
  bool blended = false;  // a picture drawn blended with the selection colour (an image list's selected style)
  bool operator==(const DrawingView&) const = default;
};

// What a driver may know about one component of a form. Only the fields that the component's kind
// uses are filled; `kind` says which group it belongs to.
struct ControlView {
  std::u16string name;
  std::u16string className;
  std::u16string parent;  // name of the parent control; empty for the form and for non-controls
  std::u16string kind;    // "label", "edit", "memo", "button", "check", "combo", "list", "tree",
                          // "pages", "page", "panel", "progress", "toolbar", "status", "image",
                          // "menu", "menuitem", "action", or "other"
  std::u16string text;    // caption or text as shown (an edit with a password character shows masks)
  std::u16string label;   // caption of the label whose focus control this is
  std::u16string hint;    // what a pointer resting on it shows (lines separated by CR); empty: nothing
  bool visible = false;   // showing: visible itself and every parent up to the form
  bool enabled = false;
  bool focused = false;
  bool checked = false;   // check boxes, down tool buttons, checked menu items
  int32_t itemIndex = -1; // combo item, list row, active page, progress position
  int32_t tabOrder = -1;
  std::vector<std::u16string> items;    // memo lines, combo items, page captions, status panels
  std::vector<std::u16string> columns;  // list view column captions
  std::vector<ListRowView> rows;        // list view rows
  std::vector<TreeNodeView> nodes;      // tree view nodes
  // --- How it looks. Bounds are in the parent's client area (a form's are on the screen); a
  // form's client size excludes its frame and caption.
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  int32_t color = 0;  // background, 0x00BBGGRR or a system colour (high byte 0xFF)
  int32_t foreColor = 0x20000000;  // what it draws on the background (a progress bar's bar); default
  FontView font;
  bool readOnly = false;
  int32_t minimum = 0;  // progress bars: the range, the position is itemIndex; combo boxes:
  int32_t maximum = 0;  // `maximum` is how many items its drop-down list shows at once
  int32_t topIndex = 0;               // list view: the first row scrolled into view
  // A form's size constraints: its least and greatest outer size (0: no limit).
  int32_t minWidth = 0;
  int32_t minHeight = 0;
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  std::vector<int32_t> columnWidths;  // list view columns; status bar panels
  std::vector<ImageView> images;      // pictures it shows (of its rows, nodes, buttons, canvas)
  std::vector<DrawingView> drawings;  // what its paint handler drew
  // Kind-specific looks, one word each: "default", "cancel", "grayed", "flat", "marquee",
  // "smooth", "gridlines", "rowselect", "showroot", "nolines", "wordwrap", "center", "right",
  // "password", "editbutton" (an edit with a button at its right), "ellipsis" (its glyph), "bevel-raised", "bevel-lowered", "inner-raised", "inner-lowered", "border-none",
  // "border-dialog", "border-single", "border-tool", "stayontop", "modal", "showcaptions", "list"
  // (also a tool button whose caption stands beside its image), "nosysmenu", "nominimize",
  // "nomaximize" (a form's frame without that button),
  // "captionless", "transparent", "stretch", "check", "dropdown", "separator", "down", "scroll-v",
  // "scroll-h".
  std::vector<std::u16string> traits;
  bool operator==(const ControlView&) const = default;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// A form as a driver sees it. Input methods return an empty text when the input was given, or
// why it could not be (no such control, hidden, disabled, no such item); a refused input changes
// nothing.
class IFormView {
 public:
  // Identity: the form's class name (as its code names it), component name and caption.
  virtual std::u16string ClassName() const = 0;
  virtual std::u16string Name() const = 0;
  virtual std::u16string Caption() const = 0;
  // Every component the form owns, directly or through owned components, in creation order.
  virtual std::vector<ControlView> Controls() const = 0;
  virtual std::optional<ControlView> Control(const std::u16string& name) const = 0;
  // A published property of a component ("" names the form itself) as text: integers in decimal,
  // enumerations and Booleans by name, classes by component name; empty when it has none.
  virtual std::optional<std::u16string> Property(const std::u16string& component,
                                                 const std::u16string& property) const = 0;
  // The name of the focused control, empty when none.
  virtual std::u16string FocusedControl() const = 0;
  // The form itself as a control: its bounds, client size, colour, font, border and state.
  virtual ControlView Self() const = 0;
  // Shown modally (with a loop of its own) or modeless; enabled unless a modal window or a
  // progress window of the application has disabled it (then it takes no input).
  virtual bool IsModal() const = 0;
  virtual bool IsEnabled() const = 0;

  // --- Input.
  virtual std::u16string Focus(const std::u16string& control) = 0;
  // Types characters into the focused control, one key press each, as a person does on the active
  // keyboard layout (a character the layout has no key for arrives without key events).
  virtual std::u16string TypeText(const std::u16string& text) = 0;
  // Presses the physical keys that type `text` on a US keyboard, as a keyboard-emulating bar-code
  // reader does: the active keyboard layout decides each key's code and character.
  virtual std::u16string TypeKeystrokes(const std::u16string& text) = 0;
  // Presses and releases a key given as a shortcut value (virtual key + shift bits).
  virtual std::u16string PressKey(uint16_t shortcut) = 0;
  // A key goes down or up on a system whose keyboard layout makes the characters itself (real
  // windows): shortcuts, dialog keys and key handlers run, and only the characters that no layout
  // decides (Enter, Escape, Backspace) are typed with the key; the layout's characters come with
  // TypeCharacters. `taken` tells whether a shortcut, a dialog key or a handler took the key, so
  // that the character the system made of it is not typed as well.
  virtual std::u16string KeyDown(uint16_t shortcut, bool& taken) = 0;
  virtual std::u16string KeyUp(uint16_t shortcut) = 0;
  // Types characters as the system's keyboard layout or input method made them: no key events,
  // only the characters (a character outside the basic plane as its two UTF-16 units).
  virtual std::u16string TypeCharacters(const std::u16string& text) = 0;
  // Clicks a button, check box, speed or tool button, label, list, tree, or menu item.
  virtual std::u16string Click(const std::u16string& control) = 0;
  virtual std::u16string DoubleClick(const std::u16string& control) = 0;
  // Sets a check box to the given state by clicking it when it differs.
  virtual std::u16string Tick(const std::u16string& control, bool checked) = 0;
  // Chooses an item by its text: a combo item, a list view row (by caption), a page (by caption or
  // name) of a page control.
  virtual std::u16string Choose(const std::u16string& control, const std::u16string& item) = 0;
  // Clicks a tree node given by the texts from its root down; on its state image (the check box)
  // when `onStateImage`, else on its label, which selects it.
  virtual std::u16string ClickNode(const std::u16string& control, const std::vector<std::u16string>& path,
                                   bool onStateImage) = 0;
  // Sends the system command (0xF020 minimise, 0xF060 close, ...) as the window frame would.
  virtual std::u16string SystemCommand(uint32_t command) = 0;
  // Asks the form to close, as the window's close box does (the form may refuse).
  virtual std::u16string Close() = 0;
  // Opens the menu a person asks a control for ("" names the form): the menu of a drop-down tool
  // button whose arrow was clicked, else the popup menu of the control or its nearest parent (a
  // right click, Shift+F10 or the menu key), at a screen position.
  virtual std::u16string PopUp(const std::u16string& control, int32_t x, int32_t y) = 0;
  // The person moved or resized the form's window: its outer bounds on the screen. The form takes
  // them within its size constraints and lays its controls out again.
  virtual std::u16string Place(int32_t left, int32_t top, int32_t width, int32_t height) = 0;

  // --- The system window that presents the form.
  // The driver shows the form as this system window from now on (0: no longer), so the form's
  // code that hands its window to the system (a drawing lock) names the real one.
  virtual void AttachWindow(int64_t window) = 0;

  // --- The modal loop, driven by the driver.
  // Dispatches the messages posted so far (and those they post); true when there were any.
  virtual bool ProcessMessages() = 0;
  // True when a modal result is set and the form agreed to close; a form that refuses gets its
  // modal result reset and stays open.
  virtual bool ModalDone() = 0;
  virtual int32_t ModalResult() const = 0;
  // Runs the rest of the loop as an unattended host does: posted messages, then Cancel.
  virtual void RunUnattended() = 0;
  // The window that presented the form is gone (destroyed from outside, with its owner): the loop
  // ends as with Cancel at once, without asking the form, as nothing can be shown any more.
  virtual void Abandon() = 0;
};

// The system's save-file dialog as a driver is asked for it. `filter` is pairs of a description
// and a pattern joined by "|" ("TXT|*.txt|*|*.*"); `filterIndex` counts the pairs from 1.
struct SaveFileRequest {
  std::u16string title;
  std::u16string filter;
  int32_t filterIndex = 1;
  std::u16string defaultExt;
  std::u16string initialDir;
  std::u16string fileName;
  bool overwritePrompt = false;
  bool pathMustExist = false;
};

// Implemented by a host's driver. A driver that only answers message boxes may leave the other
// two as they are: its forms then run unattended and folder picks are cancelled.
// One item of a popup menu as a driver shows it: its caption with its '&' hotkey ("-" is a
// separator), the text of its shortcut, its state and its own items.
struct MenuItemView {
  std::u16string caption;
  std::u16string shortCut;
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItemView> items;
  bool operator==(const MenuItemView&) const = default;
};

// One monitor of the screen a driver presents the windows on, in screen pixels: its whole area
// and its work area (without the task bar).
struct MonitorView {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t workLeft = 0;
  int32_t workTop = 0;
  int32_t workRight = 0;
  int32_t workBottom = 0;
  bool primary = false;
  bool operator==(const MonitorView&) const = default;
};

class IWindowDriver {
 public:
  // A driver is a C++ object of our own modules, not a COM object (whose interfaces keep their
  // vtables to the listed slots), and an owner may hold one through this interface, as the picture
  // driver holds its unattended inner driver: it is deleted through it.
  virtual ~IWindowDriver() = default;

  // --- The screen the windows are presented on. A driver that stands in for one (a console, a
  // script, pictures) leaves these as they are, and the form library assumes the standard desktop
  // of its stand-in (one 1920 x 1080 monitor and the fonts of a Windows desktop); a driver that
  // shows real windows tells the system's.
  // The monitors; empty for the standard desktop.
  virtual std::vector<MonitorView> Monitors() { return {}; }
  // The face names of the fonts the screen has; empty for the standard list.
  virtual std::vector<std::u16string> FontNames() { return {}; }
  // Where the mouse cursor is on the screen; false when the driver does not know (the form
  // library then keeps the place of the last click it was given).
  virtual bool CursorPos(int32_t& /*x*/, int32_t& /*y*/) { return false; }
  // The screen's pixels per inch (96 is the standard desktop's; 120 and 144 are the usual larger
  // settings). The form library scales the forms, which are designed at 96, to it.
  virtual int32_t PixelsPerInch() { return 96; }
  // The frame and caption a form's window has around its client area, in pixels, for a form whose
  // frame the traits describe (its "border-…" trait and "nosysmenu", "nominimize", "nomaximize",
  // as Self() gives them). False for the standard desktop's, which the form library then assumes;
  // a driver that shows real windows tells the system's, so that a form's outer size (its bounds,
  // its size constraints, the bounds it saves) is its window's.
  virtual bool FrameSize(const std::vector<std::u16string>& /*traits*/, int32_t& /*width*/, int32_t& /*height*/) {
    return false;
  }

  // Shows a system message box and returns the answer (IDOK, IDCANCEL, IDYES, IDNO).
  virtual int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) = 0;
  // Runs the modal loop of a form that has been shown: returns once form.ModalDone() is true.
  // The form library reads the modal result afterwards.
  virtual void RunModal(IFormView& form) { form.RunUnattended(); }
  // The system's pick-folder dialog: true with the chosen folder, false when cancelled.
  virtual bool PickFolder(const std::u16string& /*title*/, const std::u16string& /*start*/,
                          std::u16string& /*chosen*/) {
    return false;
  }
  // The system's save-file dialog: true with the chosen path (and the chosen filter in
  // request.filterIndex), false when cancelled. The form library adds the default extension and
  // asks before overwriting.
  virtual bool SaveFile(SaveFileRequest& /*request*/, std::u16string& /*chosen*/) { return false; }

  // --- Windows without a loop of their own (modeless): a form shown with Show stays open while
  // the code that showed it goes on. FormShown tells that it appeared, FormHidden that it is about
  // to disappear (the view is not valid afterwards).
  virtual void FormShown(IFormView& /*form*/) {}
  virtual void FormHidden(IFormView& /*form*/) {}
  // The form library disabled or enabled the application's windows (a modal window came or went):
  // a driver of real windows shows it at once, as the system would.
  virtual void TaskWindowsChanged() {}
  // The process is between two pieces of its own work and serves window messages (waiting
  // false), or has nothing to do until the user acts on a modeless window (waiting true): the
  // driver may give input to the shown modeless windows now. Returns true when it did; false
  // means no input will come, and code waiting for the user goes on as an unattended host.
  virtual bool Idle(bool /*waiting*/) { return false; }
  // The desktop is asked to open a document, folder or address (checked and noted already):
  // true when the driver takes it, and the system is not asked; false lets the system open it.
  // A driver that stands in for a person (a script, the console) takes it, so that no program of
  // the desktop starts under it.
  virtual bool ShellOpen(const std::u16string& /*target*/) { return false; }
  // A popup menu opens at a screen position (its OnPopup has run). A driver that shows it answers
  // the item chosen as its index at each level (hidden items counted), empty when none was; the
  // menu then clicks that item. Without one nothing is chosen, as no person is there to choose.
  virtual std::vector<int32_t> PopupMenu(const std::vector<MenuItemView>& /*items*/, int32_t /*x*/, int32_t /*y*/) {
    return {};
  }
};
#pragma GCC diagnostic pop
