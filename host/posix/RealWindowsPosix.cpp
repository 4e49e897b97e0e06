// RealWindows on Linux: there are no real windows of the plug-in's own system here. The program
// refuses --windows with this reason before anything runs, so nothing below is ever reached.
#include "host/RealWindows.h"

std::string RealWindowsUnavailable() {
  return "real windows are the Windows build's (ostrel.exe, under Wine here); on Linux the windows show on the "
         "console, and --pictures keeps them as pictures";
}

struct RealWindows::Platform {};

RealWindows::RealWindows(RealWindowsSetup) : platform_(std::make_unique<Platform>()) {}

RealWindows::~RealWindows() = default;

bool RealWindows::Finish(std::ostream&, std::ostream&) { return true; }
