// Win32Driver: the window-system driver that shows the forms as real windows (NativeForm.h) and
// runs their loops on the system's message loop.
//
// A modal form gets a window of its own, owned by the window that was active, which the form
// library has disabled meanwhile; the loop runs until the form's modal result is set and it
// agrees to close. A form shown without a loop of its own (a progress or result window) stays up
// and responsive while the code that showed it works and serves messages (Idle). After every
// input the windows are synced with the form, so what the form's code changed shows at once.
//
// Where the input comes from:
//  - a person at the windows (no script): the system's message loop waits for the mouse and the
//    keyboard; message boxes and dialogs are the system's own and wait for the person too;
//  - a console script (the console driver's commands, read line by line): each command becomes the
//    input a person's mouse and keyboard would give (ScriptInput.h), echoed after a prompt as the
//    console echoes it; a message box takes its answer from the script's next line as on the
//    console (and is then answered in the real box), folder and save dialogs their path; at the
//    end of the script every window closes as an unattended host closes it;
//  - a policy (--yes, --no): Enter or Escape is pressed once in every modal window, message boxes
//    get Yes/OK or No/Cancel; windows that stay open close as with an unattended host;
//  - nobody (an unattended host that still shows its windows): no input at all; a modal window
//    that waits closes as with an unattended host, and a message box gets the answer that commits
//    to nothing (OK, else No or Cancel), as without any driver.
//
// Pictures: with a sink, a PNG of each window (a copy of its rectangle on the screen) is handed
// over when it is shown and whenever it looks different after input, named as the HTML pictures
// are ("001-TfrmInstalace.png"), with the form it shows, so the sink may keep the form's page of
// the same moment beside it; message boxes are pictured as "NNN-MessageBox.png" before they are
// answered by a script, a policy or nobody.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "sysrt/WindowViews.h"

namespace win32driver {

class NativeForm;

// One picture of a window as the screen showed it.
struct WindowPicture {
  std::string name;                 // "001-TfrmAbout.png", numbered in the order taken
  std::string png;                  // the PNG file's bytes; empty when it could not be taken
  std::string error;                // why it could not be taken
  int32_t width = 0;                // the window's outer size
  int32_t height = 0;
  const IFormView* form = nullptr;  // the form it shows, as it is now; null for a message box
};

struct Win32DriverOptions {
  enum class Policy { Ask, Yes, No, Nobody };
  Policy policy = Policy::Ask;
  // Console commands to play; null when a person works the windows.
  std::istream* script = nullptr;
  // Where the played commands, refusals and closings are written (UTF-8); null for nowhere.
  std::ostream* out = nullptr;
  // How a form reads on the console (the "show" command and modeless windows), or null.
  std::function<std::string(const IFormView&)> describe;
  // How a played line is echoed on `out` (text that may be a password as stars); null echoes
  // the command's first word and stars for the rest.
  std::function<std::string(const IFormView&, const std::string& line)> echo;
  // Told of each window once it is shown and synced (modal or not), with the form's class name.
  std::function<void(const std::u16string& className)> shown;
  // Receives each picture (or why it could not be taken); null for no pictures.
  std::function<void(const WindowPicture& picture)> picture;
  // Told after each line of the script has been played and the windows synced, with the line (a
  // test looks at the windows between two commands).
  std::function<void(const std::string& line)> played;
};

class Win32Driver final : public IWindowDriver {
 public:
  explicit Win32Driver(Win32DriverOptions options);
  ~Win32Driver();
  Win32Driver(const Win32Driver&) = delete;
  Win32Driver& operator=(const Win32Driver&) = delete;

  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override;
  void RunModal(IFormView& form) override;
  bool PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) override;
  bool SaveFile(SaveFileRequest& request, std::u16string& chosen) override;
  void FormShown(IFormView& form) override;
  void FormHidden(IFormView& form) override;
  bool Idle(bool waiting) override;
  void TaskWindowsChanged() override;
  // A person's choice from a native popup menu at the position; none under a script or a policy.
  std::vector<int32_t> PopupMenu(const std::vector<MenuItemView>& items, int32_t x, int32_t y) override;
  // The system's screen: its monitors with their work areas, its fonts (read once), where the
  // mouse is (only when a person works the windows; a script's clicks land where it says), and
  // its pixels per inch as the system gives them to this process.
  std::vector<MonitorView> Monitors() override;
  std::vector<std::u16string> FontNames() override;
  bool CursorPos(int32_t& x, int32_t& y) override;
  int32_t PixelsPerInch() override;
  bool FrameSize(const std::vector<std::u16string>& traits, int32_t& width, int32_t& height) override;

  // The window of the newest shown form of a class (for tests), null when none is.
  NativeForm* Native(const std::u16string& className) const;
  // Pictures handed over so far.
  int Pictures() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace win32driver
