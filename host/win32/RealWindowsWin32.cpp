// RealWindows on Windows: the Win32 window driver for one run of the ostrel program, with its
// pictures kept in the run's folder beside the pages of the same forms.
#include "host/RealWindows.h"

#include <iostream>
#include <vector>

#include "host/ConsoleDriver.h"
#include "host/FormPicture.h"
#include "host/HostText.h"
#include "host/Terminal.h"
#include "vcl/win32/Win32Driver.h"
#include "rtl/FileSystem.h"
#include "sysrt/sysrt.h"

using win32driver::Win32Driver;
using win32driver::Win32DriverOptions;
using win32driver::WindowPicture;

std::string RealWindowsUnavailable() { return {}; }

struct RealWindows::Platform {
  // A picture written, and the page beside it when there is one.
  struct Kept {
    std::string png;
    std::string page;
    int32_t width = 0;
    int32_t height = 0;
  };

  std::optional<PictureFolder> folder;
  std::vector<Kept> kept;
  std::vector<std::string> failures;
  std::unique_ptr<Win32Driver> driver;
  IWindowDriver* previous = nullptr;

  // Callers only reach this once `folder` is set. The picture callback that leads to `Keep` is
  // installed only when there is a folder, and `Finish` prints names only for entries that `Keep`
  // recorded.
  std::string Shown(const std::string& name) const { return Printable(PathText(folder->Path() / name)); }

  // Each picture the driver reports ends up in exactly one of two lists. It goes in `kept` once
  // its PNG is written, whether or not its page is. It goes in `failures` when the PNG is empty or
  // cannot be written.
  void Keep(const WindowPicture& picture) {
    if (picture.png.empty()) {
      failures.push_back("cannot take the picture " + Shown(picture.name) + ": " + picture.error);
      return;
    }
    std::string error;
    if (!folder->WriteNew(picture.name, picture.png, error)) {
      failures.push_back("cannot write the picture " + Shown(picture.name) + ": " + error);
      return;
    }
    Kept k{picture.name, std::string(), picture.width, picture.height};
    if (picture.form) {
      // The page name replaces the last four characters of the picture name: "login.png" becomes
      // "login.html".
      const std::string page = picture.name.substr(0, picture.name.size() - 4) + ".html";
      if (folder->WriteNew(page, RenderFormPicture(*picture.form), error))
        k.page = page;
      else
        failures.push_back("cannot write the page " + Shown(page) + ": " + error);
    }
    // A picture whose page failed is still kept, without a page, and `Finish` then lists it by its
    // PNG name.
    kept.push_back(std::move(k));
  }
};

namespace {

Win32DriverOptions::Policy PolicyOf(RealWindowsSetup::Input input) {
  switch (input) {
    case RealWindowsSetup::Input::Yes:
      return Win32DriverOptions::Policy::Yes;
    case RealWindowsSetup::Input::No:
      return Win32DriverOptions::Policy::No;
    case RealWindowsSetup::Input::Nobody:
      return Win32DriverOptions::Policy::Nobody;
    case RealWindowsSetup::Input::Console:
      break;
  }
  // `Console` breaks out of the switch to reach this line, so console input maps to `Ask`.
  return Win32DriverOptions::Policy::Ask;
}

// A person types at a terminal; anything else on standard input is a script to play (NUL an
// empty one).
bool FromTerminal(const std::istream* in) { return in == &std::cin && StandardInputIsTerminal(); }

}  // namespace

// `Platform` lives on the heap behind `platform_`, so the `&p` captured by the picture callback
// stays valid for the driver's whole life. `driver` is declared after the fields that callback
// uses, so it is destroyed before them.
RealWindows::RealWindows(RealWindowsSetup setup) : platform_(std::make_unique<Platform>()) {
  Platform& p = *platform_;
  p.folder = std::move(setup.pictures);
  Win32DriverOptions options;
  options.policy = PolicyOf(setup.input);
  // A script is played only for console input that is not a person at a terminal: either another
  // stream, or a redirected standard input.
  if (setup.input == RealWindowsSetup::Input::Console && !FromTerminal(setup.in)) options.script = setup.in;
  options.out = setup.out;
  options.describe = [](const IFormView& form) { return DescribeForm(form); };
  options.echo = [](const IFormView& form, const std::string& line) { return EchoedCommand(form, line); };
  if (p.folder) options.picture = [&p](const WindowPicture& picture) { p.Keep(picture); };
  p.driver = std::make_unique<Win32Driver>(std::move(options));
  // The previous driver is saved before this one is installed, so the destructor can put it back.
  // Nested instances must therefore be destroyed in the reverse order of their construction.
  p.previous = SysGetWindowDriver();
  SysSetWindowDriver(p.driver.get());
}

RealWindows::~RealWindows() { SysSetWindowDriver(platform_->previous); }

// Kept pictures are listed on `out` in the order they were taken, for example "picture: <page
// path> (shot.png, 800 x 600)". Failures go to `err`, and the result is true only when there were
// none.
bool RealWindows::Finish(std::ostream& out, std::ostream& err) {
  const Platform& p = *platform_;
  for (const Platform::Kept& k : p.kept) {
    const std::string size = std::to_string(k.width) + " x " + std::to_string(k.height);
    if (!k.page.empty())
      out << "  picture: " << p.Shown(k.page) << " (" << k.png << ", " << size << ")\n";
    else
      out << "  picture: " << p.Shown(k.png) << " (" << size << ")\n";
  }
  for (const std::string& failure : p.failures) err << "ostrel: --pictures: " << Printable(failure) << "\n";
  const size_t failed = p.failures.size();
  // With two failures the summary line reads "2 pages or pictures could not be written".
  if (failed > 0)
    err << "ostrel: --pictures: " << failed << (failed == 1 ? " page or picture" : " pages or pictures")
        << " could not be written\n";
  return failed == 0;
}
