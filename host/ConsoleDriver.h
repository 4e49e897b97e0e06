// ConsoleDriver: the window-system driver of the ostrel program. Each modal form is printed as
// text (caption, labelled values, check boxes, lists as rows, trees indented, buttons) and then
// driven by simple typed commands, or answered by a policy without asking:
//   --yes  presses Enter (the default button) and answers message boxes Yes/OK;
//   --no   presses Escape (the cancel button) and answers message boxes No/Cancel.
// A form the policy does not close, or one still open when the input ends, is closed as an
// unattended host would; nothing waits for ever.
//
// A window shown without a loop of its own (modeless) is printed when it appears and again, as it
// then looks, when the code that showed it waits for the user; the console then reads commands
// for it (without a policy), or gives no input (with one), so the waiting code goes on as with an
// unattended host. The save
// dialog asks for a path (with --yes it takes the suggested one, with --no it is cancelled).
//
// Commands: click NAME | type NAME TEXT | key KEY (Enter, Esc, Tab, F5, Ctrl+C, Alt+1 ...) |
// tick NAME | untick NAME | choose NAME ITEM | node NAME A/B/C | state NAME A/B/C (its check box) |
// focus NAME | close | show | help. NAME is a component name or a caption. A line starting with
// "#" is a comment. Commands read from anything but a terminal (a script on standard input) are
// printed after the prompt, so the transcript shows what was done; text typed into a password
// field, into a control the form does not have (a misspelled name) or given to a command the
// console does not know is printed as stars, since it may be a password.
//
// Every line read (commands, answers, paths) is at most kConsoleLineLimit bytes; a longer line is
// read to its end and refused whole, without being printed. The limit bounds what one command
// types: typing into an edit takes time in proportion to the text, but a control whose handlers
// look at its whole text on every keystroke (a memo, a field that measures its text) takes time
// in the square of it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "sysrt/WindowDriver.h"

// The longest line the console reads, in bytes (without the line break).
inline constexpr size_t kConsoleLineLimit = 16384;

enum class ConsolePolicy { Ask, Yes, No };

class ConsoleDriver final : public IWindowDriver {
 public:
  ConsoleDriver(std::istream& in, std::ostream& out, ConsolePolicy policy);

  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override;
  void RunModal(IFormView& form) override;
  bool PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) override;
  bool SaveFile(SaveFileRequest& request, std::u16string& chosen) override;
  void FormShown(IFormView& form) override;
  void FormHidden(IFormView& form) override;
  bool Idle(bool waiting) override;
  // Noted only: what was asked is what counts.
  bool ShellOpen(const std::u16string& /*target*/) override { return true; }

 private:
  std::vector<IFormView*> modeless_;
  // Runs one typed command; false when the input has ended.
  bool Command(IFormView& form);
  // Reads one line of at most kConsoleLineLimit bytes into `line`. A longer line is read to its
  // end, refused with a message and left empty.
  enum class LineRead { Line, TooLong, End };
  LineRead ReadLine(std::string& line);
  // The commands come from a person at a terminal, who sees them as typed.
  bool FromTerminal() const;

  std::istream& in_;
  std::ostream& out_;
  ConsolePolicy policy_;
};

// A form as the console shows it, in UTF-8 lines.
std::string DescribeForm(const IFormView& form);
// A line of a console script (UTF-8) as it is echoed: text that may be a password shows as stars:
// typed into a password field or into a control the form does not have, or given to a command the
// console does not know.
std::string EchoedCommand(const IFormView& form, const std::string& line);

// The demo of the ostrel program: "ostrel demo [--yes|--no] [text...]" shows a confirmation
// message dialog through the console driver and prints the answer. Returns the exit code.
int RunConsoleDemo(int argc, const char* const* argv);
