// ScreenChecks: what a person sees wrong in a form's real windows on a screen of any pixels per
// inch and size, found in the native windows themselves: a text its control cannot show whole in
// the font its window draws with, showing controls that overlap a sibling (a label by its text,
// not by its box, which shows nothing) or reach out of their parent (cut off by it), an edit's
// button not as wide as its design scaled to the screen or not where its field ends, a font
// smaller than the form library's default font at the screen's scale, a window reaching outside
// the work area of its monitor, a list's column header narrower than its caption or cutting the
// ink of its caption's last glyph, a list that shows a horizontal scroll bar while its columns fit
// its width. A form is named by its class (the newest shown one); each finding
// is one line naming the control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/win32/Win32Driver.h"

// Every finding below, in that order; "no form" when none is shown.
std::vector<std::string> ScreenProblems(const win32driver::Win32Driver& driver, const std::u16string& form);

std::vector<std::string> CutTexts(const win32driver::Win32Driver& driver, const std::u16string& form);
std::vector<std::string> OverlappingControls(const win32driver::Win32Driver& driver, const std::u16string& form);
std::vector<std::string> OutsideParents(const win32driver::Win32Driver& driver, const std::u16string& form);
std::vector<std::string> EditButtons(const win32driver::Win32Driver& driver, const std::u16string& form);
std::vector<std::string> SmallFonts(const win32driver::Win32Driver& driver, const std::u16string& form);
std::vector<std::string> OutsideWorkArea(const win32driver::Win32Driver& driver, const std::u16string& form);
std::vector<std::string> CutListHeaders(const win32driver::Win32Driver& driver, const std::u16string& form);
std::vector<std::string> NeedlessScrollBars(const win32driver::Win32Driver& driver, const std::u16string& form);
// Whether a list shows a horizontal scroll bar now, and how wide its columns are together.
bool ShowsHorizontalScrollBar(const win32driver::Win32Driver& driver, const std::u16string& form,
                              const std::u16string& list);
int32_t ColumnsWidth(const win32driver::Win32Driver& driver, const std::u16string& form, const std::u16string& list);

// The window of the form on the screen and the work area of its monitor: left, top, right, bottom.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
ScreenRect FormWindowRect(const win32driver::Win32Driver& driver, const std::u16string& form);
// Where the form library placed the form (its bounds, frame included).
ScreenRect FormBounds(const win32driver::Win32Driver& driver, const std::u16string& form);
// The screen's pixels per inch as this process sees them.
int32_t ScreenPpi();
ScreenRect FormWorkArea(const win32driver::Win32Driver& driver, const std::u16string& form);
