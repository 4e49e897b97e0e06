// WindowChecks: what the window driver's tests look at in real windows, in plain types (the
// tests include the form library, whose headers cannot stand beside the system's): where each
// native control stands against the form's bounds, a person's click and key press posted to a
// control, the texts and states the controls show, and the size a PNG file says it has. A form
// is named by its class (the newest shown one), a control by its component name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/win32/Win32Driver.h"

using win32driver::Win32Driver;

// One line per showing control whose native window (GetWindowRect in its parent's client area)
// is not at the form library's bounds, or that has no window; "no form" when none is shown.
std::vector<std::string> MisplacedControls(const Win32Driver& driver, const std::u16string& form);
// The client size of the form's window: width, height.
std::vector<int32_t> ClientSize(const Win32Driver& driver, const std::u16string& form);

// A left click posted at the middle of a control's window, as the mouse sends it.
void ClickControl(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
// Gives a control's window the focus, as a click into it would.
void FocusControl(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
// A person's key stroke on the system's keyboard (SendInput), Shift held around it when asked: it
// reaches the window with the focus, which the system's keyboard layout gives its character.
void PressKey(uint16_t key, bool shift);

std::u16string ControlText(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
bool ControlChecked(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
bool ControlEnabled(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
// The weight of the font the control's window draws with (400 normal, 700 bold); 0 without one.
int32_t ControlFontWeight(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
int32_t ProgressPosition(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
std::u16string ListCell(const Win32Driver& driver, const std::u16string& form, const std::u16string& control, int row,
                        int column);

struct PngSize {
  int32_t width = 0;
  int32_t height = 0;
};

// A rectangle in plain numbers.
struct Box {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// A combo box as a person sees it: whether its list is open, how high the list opens, and the
// height of one of its items.
struct ComboLook {
  bool dropped = false;
  int32_t listHeight = 0;
  int32_t itemHeight = 0;
};
ComboLook LookAtCombo(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
// What the form's tooltip shows for the control (its input window); empty when it has no tool.
std::u16string TooltipOf(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
// An edit with a button: the client area of its frame, and where its edit and its button stand in
// that client area.
struct EditWithButton {
  Box client;
  Box edit;
  Box button;
};
EditWithButton LookAtEditWithButton(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
// The least and greatest outer size a person may drag the form's window to, as the window answers
// the system (WM_GETMINMAXINFO); and the outer size its frame gives a client area of that size.
PngSize LeastTrackSize(const Win32Driver& driver, const std::u16string& form);
PngSize OuterSizeOfClient(const Win32Driver& driver, const std::u16string& form, int32_t width, int32_t height);
// Moves and sizes the form's window as the end of a person's drag does (outer bounds, screen).
void DragWindowTo(const Win32Driver& driver, const std::u16string& form, const Box& outer);
Box WindowBox(const Win32Driver& driver, const std::u16string& form);
// The control's window in its parent's client area.
Box ControlBox(const Win32Driver& driver, const std::u16string& form, const std::u16string& control);
// Whether the form's window takes input now (IsWindowEnabled), and its frame's buttons.
bool WindowEnabled(const Win32Driver& driver, const std::u16string& form);
bool WindowEnabled(int64_t window);
bool HasMinimizeBox(const Win32Driver& driver, const std::u16string& form);
bool HasMaximizeBox(const Win32Driver& driver, const std::u16string& form);
// Whether the tree's node (display index) shows a check box (a state image) now.
bool TreeNodeHasCheckBox(const Win32Driver& driver, const std::u16string& form, const std::u16string& control,
                         int index);
// The colour (0x00BBGGRR) the screen shows at a point of the control's client area.
uint32_t ScreenColourAt(const Win32Driver& driver, const std::u16string& form, const std::u16string& control,
                        int32_t x, int32_t y);
// Every visible top-level window of this thread but the given ones (and message boxes, tooltips
// and menus) is disabled.
bool OthersDisabled(const std::vector<int64_t>& except);
int64_t FormWindow(const Win32Driver& driver, const std::u16string& form);

// A host's main window for a test: a visible top-level window of this thread, gone with the object.
class HostMainWindow {
 public:
  HostMainWindow();
  ~HostMainWindow();
  HostMainWindow(const HostMainWindow&) = delete;
  HostMainWindow& operator=(const HostMainWindow&) = delete;
  int64_t Handle() const { return handle_; }

 private:
  int64_t handle_ = 0;
};
PngSize SizeOfPng(const std::string& png);
// How much wider and higher than its client area a sizeable window with a caption is.
PngSize SizeableFrame();
