// ShownWindows: a test's real windows and what it keeps of them.
#include "win32/driver/ShownWindows.h"

#include <algorithm>

#include "host/ConsoleDriver.h"
#include "rtl/String.h"
#include "sysrt/WindowDriver.h"
#include "win32/driver/PictureFiles.h"
#include "win32/driver/ScreenChecks.h"
#include "win32/driver/WindowChecks.h"

using win32driver::Win32Driver;
using win32driver::Win32DriverOptions;
using win32driver::WindowPicture;

ShownWindows::ShownWindows(const std::string& script, Win32DriverOptions::Policy policy) : in_(script) {
  Win32DriverOptions options;
  options.policy = policy;
  // The script stream is handed over only under the Ask policy; under Yes or No the driver answers
  // by the policy and the script goes unread.
  options.script = policy == Win32DriverOptions::Policy::Ask ? &in_ : nullptr;
  options.out = &out_;
  options.echo = [](const IFormView& form, const std::string& line) { return EchoedCommand(form, line); };
  // Look runs before the test's own onShown, so problems are noted for the window as first shown,
  // before a hook can move or resize it.
  options.shown = [this](const std::u16string& form) {
    shown.push_back(ToUtf8(form));
    Look(form);
    if (onShown) onShown(form);
  };
  options.played = [this](const std::string& line) {
    if (onPlayed) onPlayed(line);
  };
  options.picture = [this](const WindowPicture& picture) {
    pictures.push_back(picture.name);
    KeepPicture(picture.name, picture.png);
    // Pictures of message boxes carry no form and are not looked at; a pictured form is checked
    // again after each change.
    if (picture.form) Look(picture.form->ClassName());
  };
  driver_ = std::make_unique<Win32Driver>(std::move(options));
  // The driver in place before is kept so the destructor can put it back.
  previous_ = SysGetWindowDriver();
  SysSetWindowDriver(driver_.get());
}

ShownWindows::~ShownWindows() { SysSetWindowDriver(previous_); }

void ShownWindows::Look(const std::u16string& form) {
  const auto note = [](std::vector<std::string>& into, const std::string& line) {
    // A line is added only once, since the same fault is found again at every show and picture.
    if (std::find(into.begin(), into.end(), line) == into.end()) into.push_back(line);
  };
  for (const std::string& wrong : MisplacedControls(*driver_, form)) note(misplaced, ToUtf8(form) + " " + wrong);
  for (const std::string& wrong : ScreenProblems(*driver_, form)) note(problems, wrong);
}
