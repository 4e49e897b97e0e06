// ShownWindows: the Win32 window driver installed for one test, playing a console script (or
// answering by a policy), with what a test of real windows looks at: the classes of the windows
// shown, every control whose native window is not at its form's bounds and what else a person
// would see wrong on the screen (ScreenChecks.h; both looked at when the window is shown and again
// whenever it is pictured after a change), the pictures taken (kept under BRENOL_PICTURES) and the
// driver's transcript.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vcl/win32/Win32Driver.h"

class ShownWindows {
 public:
  explicit ShownWindows(const std::string& script,
                        win32driver::Win32DriverOptions::Policy policy = win32driver::Win32DriverOptions::Policy::Ask);
  ~ShownWindows();
  ShownWindows(const ShownWindows&) = delete;
  ShownWindows& operator=(const ShownWindows&) = delete;

  win32driver::Win32Driver& Driver() { return *driver_; }
  std::string Transcript() const { return out_.str(); }

  std::vector<std::string> shown;      // class names, in the order shown
  std::vector<std::string> misplaced;  // "Class control: where it is, not where it should be"
  std::vector<std::string> problems;   // texts cut, controls overlapping, small fonts, off the work area
  std::vector<std::string> pictures;   // file names, in the order taken
  // Called with a window's class once it is shown, for a test's own look at it.
  std::function<void(const std::u16string& form)> onShown;
  // Called after each line of the script has been played, for a look between two commands.
  std::function<void(const std::string& line)> onPlayed;

 private:
  void Look(const std::u16string& form);

  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<win32driver::Win32Driver> driver_;
  IWindowDriver* previous_;
};
