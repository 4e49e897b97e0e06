// ConsoleDriver: forms as text on a terminal, driven by typed commands or a policy.
#include "host/ConsoleDriver.h"


#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "host/Terminal.h"
#include "rtl/Convert.h"
#include "rtl/String.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"

namespace {

// Message texts carry emphasis marks (U+0001, U+0003) that windows render; the console drops them.
std::string Plain(StringView text) {
  // Removing the marks on UTF-16 units before the UTF-8 conversion never splits a character.
  String cleaned;
  for (const char16_t c : text) {
    if (c != u'\x01' && c != u'\x03') cleaned += c;
  }
  return ToUtf8(cleaned);
}

std::vector<std::string> Lines(StringView text) {
  std::vector<std::string> lines;
  String line;
  // Each of \r, \n and the pair \r\n ends one line, so "a\r\nb" gives two lines, not three. The
  // push after the loop keeps the last line even when it is empty: "a\n" gives "a" and "", and an
  // empty text gives one empty line.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.push_back(Plain(line));
      line.clear();
    } else {
      line += text[i];
    }
  }
  lines.push_back(Plain(line));
  return lines;
}

// The control's label (or name) followed by one colon.
std::string Caption(const ControlView& c) {
  // A caption already ending in a colon is kept: "Name:" stays "Name:" and "Name" becomes "Name:".
  // When both label and name are empty, the caption is a lone ":".
  std::string caption = Plain(c.label.empty() ? c.name : c.label);
  if (caption.empty() || caption.back() != ':') caption += ':';
  return caption;
}

void DescribeList(const ControlView& c, std::ostream& out) {
  out << "  " << Caption(c) << "\n";
  // The header line appears only when the list has column titles. Rows are marked "  > " when
  // selected, and their cells are joined by " | ".
  if (!c.columns.empty()) {
    out << "    ";
    for (size_t i = 0; i < c.columns.size(); ++i) out << (i ? " | " : "") << Plain(c.columns[i]);
    out << "\n";
  }
  for (const ListRowView& row : c.rows) {
    out << (row.selected ? "  > " : "    ");
    for (size_t i = 0; i < row.cells.size(); ++i) out << (i ? " | " : "") << Plain(row.cells[i]);
    if (row.bold) out << "  (bold)";
    // System colours (the theme's text colour) are the normal look.
    if ((row.color & 0xFF000000) == 0 && row.color != 0) out << "  (colour " << ToUtf8(IntToHex(row.color, 6)) << ")";
    out << "\n";
  }
}

void DescribeTree(const ControlView& c, std::ostream& out) {
  out << "  " << Caption(c) << "\n";
  for (size_t i = 0; i < c.nodes.size(); ++i) {
    const TreeNodeView& n = c.nodes[i];
    if (!n.shown) continue;
    // The flat list is read in depth-first order, each node's children right after it. A node has
    // children when the next entry is deeper, even if that child is hidden.
    const bool hasChildren = i + 1 < c.nodes.size() && c.nodes[i + 1].level > n.level;
    // The indent is two spaces per level, so level 2 gives four spaces.
    out << (n.selected ? "  > " : "    ") << std::string(static_cast<size_t>(n.level) * 2, ' ')
        << (hasChildren ? (n.expanded ? "- " : "+ ") : "  ");
    // A negative state index means the node has no state. Otherwise the index is shown in braces,
    // as "{1} ".
    if (n.stateIndex >= 0) out << "{" << n.stateIndex << "} ";
    out << (n.bold ? "*" : "") << Plain(n.text) << (n.bold ? "*" : "") << "\n";
  }
}

std::string Joined(const std::vector<std::u16string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? " | " : "") + Plain(items[i]);
  return text;
}

// The commands of the console (an empty line asks for help).
bool IsCommand(StringView verb) {
  // The empty verb is listed so that a blank line counts as known: it prints the help and is
  // echoed as typed.
  static constexpr StringView kCommands[] = {u"",      u"help", u"click", u"type", u"key",   u"tick", u"untick",
                                             u"choose", u"node", u"state", u"focus", u"close", u"show"};
  return std::find(std::begin(kCommands), std::end(kCommands), verb) != std::end(kCommands);
}

// A console line in its parts: "verb rest", where rest is "name argument".
struct CommandLine {
  String verb;
  String rest;
  String name;
  String argument;
};

// The split is at the first space only. "type Name  hello world" gives verb "type", name "Name"
// and argument "hello world", with rest holding both. With no space at all, rest, name and
// argument are empty.
CommandLine SplitCommand(const String& trimmed) {
  CommandLine c;
  const size_t space = trimmed.find(u' ');
  c.verb = trimmed.substr(0, space);
  c.rest = space == String::npos ? String() : Trim(trimmed.substr(space + 1));
  const size_t space2 = c.rest.find(u' ');
  c.name = c.rest.substr(0, space2);
  c.argument = space2 == String::npos ? String() : Trim(c.rest.substr(space2 + 1));
  return c;
}

}  // namespace

std::string EchoedCommand(const IFormView& form, const std::string& line) {
  const String trimmed = Trim(FromUtf8(line));
  const auto [verb, rest, name, argument] = SplitCommand(trimmed);
  const bool known = trimmed.starts_with(u"#") || IsCommand(verb);
  // Only "type" looks its control up, so no other command queries the form here.
  const std::optional<ControlView> target = verb == u"type" ? form.Control(name) : std::nullopt;
  const bool password =
      target && std::find(target->traits.begin(), target->traits.end(), u"password") != target->traits.end();
  // An unknown verb is kept, and all the rest becomes stars, one per UTF-16 unit. For example,
  // "login hunter2" is echoed as "login *******".
  if (!known) return ToUtf8(verb + (rest.empty() ? u"" : u" " + String(rest.size(), u'*')));
  // For type into a missing or password control, the name stays visible and only the argument is
  // starred. Every other known line is echoed exactly as read, untrimmed.
  if (verb == u"type" && (!target || password)) return ToUtf8(u"type " + name + u" " + String(argument.size(), u'*'));
  return line;
}

// The first pass gathers the label of every control, visible or not. Buttons are not printed in
// place: they are collected and printed together on one line after all the other controls.
std::string DescribeForm(const IFormView& form) {
  std::ostringstream out;
  out << "== " << Plain(form.Caption()) << " ==\n";
  const std::vector<ControlView> controls = form.Controls();
  std::set<std::u16string> usedLabels;
  for (const ControlView& c : controls) {
    if (!c.label.empty()) usedLabels.insert(c.label);
  }
  std::string buttons;
  for (const ControlView& c : controls) {
    if (!c.visible) continue;
    const std::string focus = c.focused ? "  <" : "";
    if (c.kind == u"label") {
      // A label is skipped when its text is some control's label, because that text already
      // appears as the control's caption.
      if (usedLabels.count(c.text)) continue;
      for (const std::string& line : Lines(c.text)) out << "  " << line << "\n";
    } else if (c.kind == u"edit") {
      out << "  " << Caption(c) << " [" << Plain(c.text) << "]" << (c.enabled ? "" : " (disabled)") << focus << "\n";
    } else if (c.kind == u"memo") {
      out << "  " << Caption(c) << focus << "\n";
      for (const auto& line : c.items) out << "    | " << Plain(line) << "\n";
    } else if (c.kind == u"check") {
      out << "  [" << (c.checked ? "x" : " ") << "] " << Plain(c.text) << (c.enabled ? "" : " (disabled)") << focus
          << "\n";
    } else if (c.kind == u"combo") {
      out << "  " << Caption(c) << " " << Plain(c.text) << "  (" << Joined(c.items) << ")" << focus << "\n";
    } else if (c.kind == u"list") {
      DescribeList(c, out);
    } else if (c.kind == u"tree") {
      DescribeTree(c, out);
    } else if (c.kind == u"pages") {
      out << "  pages:";
      for (size_t i = 0; i < c.items.size(); ++i) {
        // The active page is shown in brackets: items A and B with itemIndex 1 print "pages: A
        // [B]". An itemIndex outside the list brackets no page.
        const bool active = static_cast<int32_t>(i) == c.itemIndex;
        out << " " << (active ? "[" : "") << Plain(c.items[i]) << (active ? "]" : "");
      }
      out << "\n";
    } else if (c.kind == u"progress") {
      out << "  progress: " << Plain(c.text) << "\n";
    } else if (c.kind == u"status") {
      out << "  status: " << Joined(c.items) << "\n";
    } else if (c.kind == u"button" && c.className != u"TToolButton") {
      // The default button is found by reading the Default property as text, and only the exact
      // text "True" counts.
      const bool isDefault = form.Property(c.name, u"Default") == std::optional<std::u16string>(u"True");
      buttons += " [" + Plain(c.text) + "]" + (isDefault ? "*" : "") + (c.enabled ? "" : "(disabled)");
    }
  }
  if (!buttons.empty()) out << " " << buttons << "\n";
  return out.str();
}

ConsoleDriver::ConsoleDriver(std::istream& in, std::ostream& out, ConsolePolicy policy)
    : in_(in), out_(out), policy_(policy) {}

// The line is read byte by byte, so the stored line never grows past the limit. Bytes beyond it
// are consumed and dropped up to the newline, so the next read starts on the next line. A final
// line without a newline still counts as a Line. End comes only when not a single byte was read,
// so an empty line "\n" is a Line.
ConsoleDriver::LineRead ConsoleDriver::ReadLine(std::string& line) {
  line.clear();
  bool read = false;
  bool tooLong = false;
  for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
    read = true;
    if (c == '\n') break;
    if (line.size() < kConsoleLineLimit)
      line += static_cast<char>(c);
    else
      tooLong = true;
  }
  if (!read) return LineRead::End;
  if (!tooLong) return LineRead::Line;
  out_ << "! the line is longer than " << kConsoleLineLimit << " bytes; it was not run\n";
  line.clear();
  return LineRead::TooLong;
}

bool ConsoleDriver::Command(IFormView& form) {
  out_ << "> " << std::flush;
  std::string line;
  // End returns false so that callers stop asking. A too-long line returns true, because the input
  // has not ended.
  if (const LineRead read = ReadLine(line); read != LineRead::Line) return read == LineRead::TooLong;
  const String text = FromUtf8(line);
  const String trimmed = Trim(text);
  // Named references rather than a structured binding, which the lambdas below could not capture
  // with every compiler (clang before 16).
  const CommandLine command = SplitCommand(trimmed);
  const String& verb = command.verb;
  const String& rest = command.rest;
  const String& name = command.name;
  const String& argument = command.argument;
  // A script's commands are shown as a person's typing would be (a terminal shows them itself).
  if (!FromTerminal()) out_ << EchoedCommand(form, line) << "\n";
  if (trimmed.starts_with(u"#")) return true;  // a comment of the script
  // The argument is split at every "/": "A/B/C" gives A, B and C, an empty argument gives one
  // empty part, and "A//B" keeps an empty middle part.
  const auto path = [&] {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t slash; (slash = argument.find(u'/', start)) != String::npos; start = slash + 1) {
      parts.push_back(argument.substr(start, slash - start));
    }
    parts.push_back(argument.substr(start));
    return parts;
  };
  std::u16string error;
  if (verb == u"click") {
    error = form.Click(rest);
  } else if (verb == u"type") {
    error = form.Focus(name);
    if (error.empty()) error = form.TypeText(argument);
  } else if (verb == u"key") {
    const auto shortcut = TextToShortCut(rest);
    // When the key text yields no shortcut, the error names the unknown key, and no key is
    // pressed.
    error = shortcut ? form.PressKey(*shortcut) : u"unknown key " + rest;
  } else if (verb == u"tick" || verb == u"untick") {
    error = form.Tick(rest, verb == u"tick");
  } else if (verb == u"choose") {
    error = form.Choose(name, argument);
  } else if (verb == u"node" || verb == u"state") {
    // Both verbs walk the same path. The flag is true for state.
    error = form.ClickNode(name, path(), verb == u"state");
  } else if (verb == u"focus") {
    error = form.Focus(rest);
  } else if (verb == u"close") {
    error = form.Close();
  } else if (verb == u"show") {
    out_ << DescribeForm(form);
  } else if (verb.empty() || verb == u"help") {
    out_ << "commands: click NAME | type NAME TEXT | key KEY | tick NAME | untick NAME | choose NAME ITEM |"
            " node NAME A/B | state NAME A/B | focus NAME | close | show\n";
  } else {
    error = u"unknown command " + verb;
  }
  // Each form action reports failure as a non-empty text. An empty text means success, and nothing
  // is printed.
  if (!error.empty()) out_ << "! " << ToUtf8(error) << "\n";
  // This returns true even after an error, because only the end of input stops the callers' loops.
  return true;
}

bool ConsoleDriver::FromTerminal() const { return &in_ == &std::cin && StandardInputIsTerminal(); }

// Pending messages are handled first, so the form is printed as it looks once settled. The
// policy's single key is pressed only when that first pass left the form open.
void ConsoleDriver::RunModal(IFormView& form) {
  while (form.ProcessMessages()) {
  }
  if (!form.ModalDone()) out_ << DescribeForm(form);
  if (policy_ != ConsolePolicy::Ask && !form.ModalDone()) {
    const bool yes = policy_ == ConsolePolicy::Yes;
    out_ << "> key " << (yes ? "Enter" : "Esc") << "\n";
    const std::u16string error = form.PressKey(yes ? VK_RETURN : VK_ESCAPE);
    if (!error.empty()) out_ << "! " << ToUtf8(error) << "\n";
  }
  while (!form.ModalDone()) {
    // Messages are handled before each command, so a command sees the effects of the previous one.
    // Under a policy, the loop ends as soon as no messages are left.
    if (form.ProcessMessages()) continue;
    if (policy_ != ConsolePolicy::Ask || !Command(form)) break;
  }
  // This is reached with the form still open when the input ended, or when the policy's key press
  // did not close it.
  if (!form.ModalDone()) form.RunUnattended();
  out_ << "(" << Plain(form.Caption()) << " closed with " << form.ModalResult() << ")\n";
}

int32_t ConsoleDriver::MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
  out_ << "== " << Plain(caption ? caption : u"") << " ==\n";
  for (const std::string& line : Lines(text ? text : u"")) out_ << "  " << line << "\n";
  // The low four bits of the flags select the button set. Without a reply, the answer is No for
  // yes/no, Cancel for yes/no/cancel, and OK for OK/Cancel or OK alone.
  const uint32_t buttons = flags & 0xF;
  const bool yesNo = buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
  const bool cancel = buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL;
  int32_t answer = yesNo ? (buttons == MB_YESNO ? IDNO : IDCANCEL) : IDOK;
  if (policy_ == ConsolePolicy::Yes) {
    answer = yesNo ? IDYES : IDOK;
  } else if (policy_ == ConsolePolicy::No) {
    // Under No, both yes/no sets answer No, OK/Cancel answers Cancel, and a plain OK stays OK.
    answer = yesNo ? IDNO : (cancel ? IDCANCEL : IDOK);
  } else {
    out_ << (yesNo ? (cancel ? "[y]es / [n]o / [c]ancel? " : "[y]es / [n]o? ") : (cancel ? "[o]k / [c]ancel? " : "[o]k "))
         << std::flush;
    std::string line;
    if (ReadLine(line) == LineRead::Line && !line.empty()) {
      // Only the first letter counts, folded to lower case: "Yes", "y" and "yep" all answer Yes. A
      // letter the buttons do not offer, an empty line or the end of input keeps the default.
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
      if (yesNo && c == 'y') answer = IDYES;
      if (yesNo && c == 'n') answer = IDNO;
      if (cancel && c == 'c') answer = IDCANCEL;
      if (!yesNo && c == 'o') answer = IDOK;
    }
  }
  out_ << "(answer " << answer << ")\n";
  return answer;
}

bool ConsoleDriver::PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) {
  out_ << "== " << Plain(title) << " ==\n  folder: " << ToUtf8(start) << "\n";
  // No cancels. Yes takes the start folder, but an empty start counts as cancelled. Ask reads a
  // path: the end of input, a refused long line or a blank line cancels, and the path taken is
  // trimmed.
  if (policy_ == ConsolePolicy::No) return false;
  if (policy_ == ConsolePolicy::Yes) {
    chosen = start;
    return !start.empty();
  }
  out_ << "folder (empty to cancel)> " << std::flush;
  std::string line;
  if (ReadLine(line) != LineRead::Line || Trim(FromUtf8(line)).empty()) return false;
  chosen = Trim(FromUtf8(line));
  return true;
}

bool ConsoleDriver::SaveFile(SaveFileRequest& request, std::u16string& chosen) {
  std::u16string suggested = request.fileName;
  // A relative name is joined to the initial directory with "/": directory "/tmp" and name "a.txt"
  // suggest "/tmp/a.txt". A name starting with "/", an empty name or an empty directory leaves the
  // name as it is.
  if (!request.initialDir.empty() && !suggested.empty() && suggested.front() != u'/')
    suggested = request.initialDir + u"/" + suggested;
  out_ << "== " << Plain(request.title.empty() ? u"Save as" : request.title) << " ==\n  file: " << ToUtf8(suggested)
       << "  (" << Plain(request.filter) << ")\n";
  if (policy_ == ConsolePolicy::No) return false;
  if (policy_ == ConsolePolicy::Yes) {
    chosen = suggested;
    return !suggested.empty();
  }
  out_ << "file (empty to cancel)> " << std::flush;
  std::string line;
  if (ReadLine(line) != LineRead::Line || Trim(FromUtf8(line)).empty()) return false;
  chosen = Trim(FromUtf8(line));
  return true;
}

void ConsoleDriver::FormShown(IFormView& form) {
  // Idle dereferences these pointers, so each form must be removed through FormHidden before it
  // goes away.
  modeless_.push_back(&form);
  out_ << DescribeForm(form);
}

void ConsoleDriver::FormHidden(IFormView& form) {
  // Every copy of the pointer is erased, so a form shown twice is dropped by a single hide.
  std::erase(modeless_, &form);
  out_ << "(" << Plain(form.Caption()) << " closed)\n";
}

// The search starts from the most recently shown form and skips disabled ones; only the first
// enabled form is printed. The result is true only under Ask when a command was read for it, and
// false once the input has ended or under a policy.
bool ConsoleDriver::Idle(bool waiting) {
  if (!waiting) return false;
  for (auto it = modeless_.rbegin(); it != modeless_.rend(); ++it) {
    if (!(*it)->IsEnabled()) continue;
    // The window as it waits: with a policy nobody types, and the waiting code goes on.
    out_ << DescribeForm(**it);
    return policy_ == ConsolePolicy::Ask && Command(**it);
  }
  return false;
}

int RunConsoleDemo(int argc, const char* const* argv) {
  ConsolePolicy policy = ConsolePolicy::Ask;
  String text;
  // --yes and --no may both appear, and the last one wins. Every other argument joins the message
  // text, separated by single spaces.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--yes") {
      policy = ConsolePolicy::Yes;
    } else if (arg == "--no") {
      policy = ConsolePolicy::No;
    } else {
      text += (text.empty() ? u"" : u" ") + FromUtf8(arg);
    }
  }
  // The default text holds a \r, which MessageBox prints as two lines.
  if (text.empty()) text = u"Ukázka okna zprávy.\rPřejete si pokračovat?";
  ConsoleDriver driver(std::cin, std::cout, policy);
  // The previous driver is restored on the normal path and, before rethrowing, on the exception
  // path, so the global driver is not left pointing at `driver` once it goes out of scope.
  IWindowDriver* const previous = SysGetWindowDriver();
  SysSetWindowDriver(&driver);
  TModalResult result = mrNone;
  try {
    result = MessageDlg(text, TMsgDlgType::mtConfirmation, mbYesNoCancel);
  } catch (...) {
    SysSetWindowDriver(previous);
    throw;
  }
  SysSetWindowDriver(previous);
  std::cout << "result: " << result << "\n";
  return 0;
}
