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
// A key stroke posted to the window that has the focus (Shift held around it when asked).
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
PngSize SizeOfPng(const std::string& png);
// How much wider and higher than its client area a sizeable window with a caption is.
PngSize SizeableFrame();
