// RealWindows: the --windows option of the ostrel program. For the length of a run the plug-in's
// windows are the system's own windows (the Win32 window driver, host/win32/driver) instead of
// text on the console. Only the Windows build has them; elsewhere RealWindowsUnavailable says why
// and the program refuses the option before anything runs.
//
// Who works the windows:
//  - a console script on standard input (not a terminal): each command becomes the mouse and
//    keyboard input a person would give the windows, echoed as the console echoes it; message
//    boxes take their answers from the script; at its end the windows close as an unattended
//    host closes them;
//  - a person, when standard input is a terminal: the windows wait for the mouse and keyboard;
//  - --yes / --no: Enter or Escape once in every modal window, message boxes Yes/OK or No/Cancel;
//  - nobody (the unattended installation): no input at all, as without a screen.
//
// Pictures: with a folder, each window is kept as a PNG of the screen (as shown, and whenever it
// looks different after input) and, beside it, the HTML page of the same form at the same moment,
// both under the name the console's pictures get ("001-TfrmAbout.png", "001-TfrmAbout.html");
// message boxes as PNGs only. Finish lists them as the console's pictures are listed.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "host/PictureFolder.h"

// Why this build cannot show real windows; empty when it can.
std::string RealWindowsUnavailable();

struct RealWindowsSetup {
  enum class Input { Console, Yes, No, Nobody };
  Input input = Input::Console;
  std::istream* in = nullptr;   // the console's input (Input::Console)
  std::ostream* out = nullptr;  // where the windows' transcript goes; null for nowhere
  std::optional<PictureFolder> pictures;
};

class RealWindows {
 public:
  // Installs the window driver for the run (the previous one comes back with the destructor).
  explicit RealWindows(RealWindowsSetup setup);
  ~RealWindows();
  RealWindows(const RealWindows&) = delete;
  RealWindows& operator=(const RealWindows&) = delete;

  // Prints one line per picture kept on `out` and one per picture or page that could not be
  // written on `err`; false when there was any such.
  bool Finish(std::ostream& out, std::ostream& err);

 private:
  struct Platform;  // the platform's driver (host/win32, host/posix)
  std::unique_ptr<Platform> platform_;
};
