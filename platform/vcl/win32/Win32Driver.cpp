// Win32Driver: modal and modeless forms as real windows, the message loop, message boxes,
// dialogs, scripted input and pictures.
#include "vcl/win32/Win32Driver.h"

#include "vcl/win32/SystemHeaders.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <vector>

#include "vcl/win32/Imaging.h"
#include "vcl/win32/NativeForm.h"
#include "vcl/win32/ScriptInput.h"
#include "rtl/String.h"
#include "sysrt/HostWindows.h"
#include "sysrt/MessageText.h"

namespace win32driver {

namespace {

std::u16string BoxText(const char16_t* text) { return sysrt::MessageBoxText(text ? text : u""); }

std::vector<std::string> Lines(const std::u16string& text) {
  std::vector<std::string> lines;
  std::u16string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.push_back(ToUtf8(line));
      line.clear();
    } else {
      line += text[i];
    }
  }
  lines.push_back(ToUtf8(line));
  return lines;
}

std::string Stem(const std::u16string& className) {
  std::string stem;
  for (const char16_t c : className)
    stem += (c < 0x80 && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
                ? static_cast<char>(c)
                : '_';
  return stem.empty() ? "window" : stem;
}

// The message box among a thread's windows (the system's dialog class).
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t cls[16] = {};
  GetClassNameW(window, cls, 16);
  if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// The answer a message box gets from a script's line or a policy, as the console gives it; with
// nobody at the windows, the one that commits to nothing, as without any driver.
int32_t ConsoleAnswer(uint32_t flags, Win32DriverOptions::Policy policy, const std::string* line) {
  const uint32_t buttons = flags & 0xF;
  const bool yesNo = buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
  const bool cancel = buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL;
  if (policy == Win32DriverOptions::Policy::Nobody)
    return buttons == MB_OK || buttons == MB_OKCANCEL ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
  int32_t answer = yesNo ? (buttons == MB_YESNO ? IDNO : IDCANCEL) : IDOK;
  if (policy == Win32DriverOptions::Policy::Yes) return yesNo ? IDYES : IDOK;
  if (policy == Win32DriverOptions::Policy::No) return yesNo ? IDNO : (cancel ? IDCANCEL : IDOK);
  if (line && !line->empty()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>((*line)[0])));
    if (yesNo && c == 'y') answer = IDYES;
    if (yesNo && c == 'n') answer = IDNO;
    if (cancel && c == 'c') answer = IDCANCEL;
    if (!yesNo && c == 'o') answer = IDOK;
  }
  return answer;
}

// A native popup menu of the items (hidden ones left out); `chosen` gets, for each command number
// from 1, the path of its item.
HMENU NativeMenu(const std::vector<MenuItemView>& items, std::vector<int32_t>& path,
                 std::vector<std::vector<int32_t>>& chosen) {
  HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemView& item = items[i];
    if (!item.visible) continue;
    if (item.caption == u"-") {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    path.push_back(static_cast<int32_t>(i));
    const std::u16string text = item.shortCut.empty() ? item.caption : item.caption + u"\t" + item.shortCut;
    const UINT flags = MF_STRING | (item.enabled ? 0u : MF_GRAYED) | (item.checked ? MF_CHECKED : 0u);
    const auto* caption = reinterpret_cast<const wchar_t*>(text.c_str());
    if (!item.items.empty()) {
      AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(NativeMenu(item.items, path, chosen)), caption);
    } else {
      chosen.push_back(path);
      AppendMenuW(menu, flags, chosen.size(), caption);
    }
    path.pop_back();
  }
  return menu;
}

// While a system dialog is up every other window of the thread waits, as it does for a modal
// form: the dialog disables its owner itself, and this the rest (the host's other windows, the
// plug-in's other forms), enabling them again when it goes.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND owner) : owner_(owner) {
    EnumThreadWindows(GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
  }
  ~OtherWindowsDisabled() {
    for (HWND window : disabled_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND window, LPARAM self) {
    auto& me = *reinterpret_cast<OtherWindowsDisabled*>(self);
    if (window != me.owner_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      me.disabled_.push_back(window);
    }
    return TRUE;
  }

  HWND owner_;
  std::vector<HWND> disabled_;
};

// The longest path the system's file dialogs may answer (its long-path limit).
constexpr DWORD kLongestPath = 32768;

// Where the folder dialog starts: the folder typed in the form, when the shell knows it as a folder.
struct FolderStart {
  explicit FolderStart(const std::u16string& text) : path(text.begin(), text.end()) {
    if (!path.empty()) SHParseDisplayName(path.c_str(), nullptr, &folder, 0, nullptr);
  }
  ~FolderStart() { CoTaskMemFree(folder); }
  FolderStart(const FolderStart&) = delete;
  FolderStart& operator=(const FolderStart&) = delete;
  std::wstring path;
  PIDLIST_ABSOLUTE folder = nullptr;
};

// Selects the start folder once the dialog is up.
int CALLBACK StartAtFolder(HWND dialog, UINT message, LPARAM, LPARAM data) {
  const auto* start = reinterpret_cast<const FolderStart*>(data);
  if (message == BFFM_INITIALIZED && start && start->folder)
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->path.c_str()));
  return 0;
}

// A message box that the whole task waits for, owned by `owner`.
int32_t TaskModalBox(HWND owner, const std::u16string& body, const std::u16string& title, uint32_t flags) {
  const OtherWindowsDisabled others(owner);
  return MessageBoxW(owner, Wide(body), Wide(title), flags | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

}  // namespace

struct Win32Driver::State {
  struct Shown {
    IFormView* view = nullptr;
    std::unique_ptr<NativeForm> native;
    bool changed = true;  // looks different since its last picture
  };

  Win32DriverOptions options;
  std::vector<std::unique_ptr<Shown>> forms;
  // A form that shows now, as a native window owned by the window below it.
  Shown& Add(IFormView& form) {
    auto shown = std::make_unique<Shown>();
    shown->view = &form;
    shown->native = std::make_unique<NativeForm>(form, Owner());
    return *forms.emplace_back(std::move(shown));
  }
  std::vector<std::unique_ptr<NativeForm>> graveyard;
  int numbered = 0;
  int pictures = 0;
  int dispatching = 0;
  bool idling = false;
  bool closed = false;  // a shown form went away since the wait for input began
  std::vector<std::u16string> fonts;  // the screen's font faces, read once
  // The answer a shown message box is to get, and the driver answering it.
  int32_t pendingAnswer = 0;
  static State* answering;

  std::ostream* Out() const { return options.out; }
  bool Scripted() const { return options.script != nullptr && options.policy == Win32DriverOptions::Policy::Ask; }
  bool Interactive() const { return options.script == nullptr && options.policy == Win32DriverOptions::Policy::Ask; }
  // The path a system dialog without a person gets: none under No or Nobody, the suggestion under
  // Yes, else a line of the script (empty cancels), asked for as a `what`.
  bool AnswerPath(const char* what, const std::u16string& suggested, std::u16string& chosen) {
    if (options.policy == Win32DriverOptions::Policy::No || options.policy == Win32DriverOptions::Policy::Nobody)
      return false;
    if (options.policy == Win32DriverOptions::Policy::Yes) {
      chosen = suggested;
      return !suggested.empty();
    }
    if (Out()) *Out() << what << " (empty to cancel)> " << std::flush;
    std::string line;
    if (!ReadLine(line) || Trim(FromUtf8(line)).empty()) return false;
    chosen = Trim(FromUtf8(line));
    return true;
  }

  Shown* Find(const IFormView& view) {
    for (auto& s : forms)
      if (s->view == &view) return s.get();
    return nullptr;
  }

  // The window a new top-level window belongs to: the active form, else the newest visible one,
  // else the host's application window (when it is a real window of this process), else none.
  HWND Owner() const {
    HWND active = GetActiveWindow();
    for (const auto& s : forms)
      if (s->native->Window() == active) return active;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
      if (IsWindowVisible((*it)->native->Window())) return (*it)->native->Window();
    const int64_t application = SysGetApplicationWindow();
    return SysIsSystemWindow(application) ? reinterpret_cast<HWND>(static_cast<intptr_t>(application)) : nullptr;
  }

  void Dispatch(MSG& message) {
    // A person's keys become characters through the system's keyboard layout (AltGr, dead keys,
    // Caps Lock, the keypad, input methods), as in every loop of the system. The keys a script or
    // a policy posts carry their characters with them: the system's key state knows nothing of
    // them, and would make them characters of the wrong case.
    if (Interactive() || !IsKeyMessage(message.message)) TranslateMessage(&message);
    ++dispatching;
    DispatchMessageW(&message);
    --dispatching;
  }

  void SyncDirty() {
    for (auto& s : forms)
      if (s->native->Dirty()) s->changed = s->native->Sync() || s->changed;
  }

  void SyncAll() {
    for (auto& s : forms) s->changed = s->native->Sync() || s->changed;
  }

  bool TakeInput() {
    bool taken = false;
    for (auto& s : forms) taken = s->native->TakeInput() || taken;
    return taken;
  }

  // Delivers what is queued without waiting; the windows that took input are synced.
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      Dispatch(message);
      SyncDirty();
    }
    Bury();
  }

  // Waits for the next input a person gives any window; false when the loop is to end. A window
  // that the input closed (it is hidden and gone from `forms`) counts as input too: the code that
  // waits for it goes on.
  bool WaitForInput() {
    MSG message;
    closed = false;
    for (;;) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got <= 0) {
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
        return false;
      }
      Dispatch(message);
      SyncDirty();
      if (TakeInput() || closed) return true;
    }
  }

  void Bury() {
    if (dispatching > 0) return;
    for (const auto& s : forms)
      if (s->native->Busy()) return;
    graveyard.clear();
  }

  void Picture(Shown& s) {
    if (!options.picture || !s.changed || !s.native->View() || s.native->IsGone()) return;
    s.changed = false;
    Take(s.native->Window(), s.view->ClassName(), s.view);
  }

  // A picture of a top-level window as the screen shows it now.
  void Take(HWND window, const std::u16string& className, const IFormView* form) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    // The system shows what was painted once it is idle: let it be, without taking any input.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 60, QS_PAINT);
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
    HideCaret(nullptr);
    RECT box{};
    GetWindowRect(window, &box);
    const Pixels pixels = CaptureScreen(box);
    ShowCaret(nullptr);
    WindowPicture picture;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", ++numbered);
    picture.name = std::string(number) + "-" + Stem(className) + ".png";
    picture.width = box.right - box.left;
    picture.height = box.bottom - box.top;
    picture.form = form;
    if (pixels.width <= 0) {
      picture.error = "the screen cannot be read";
    } else if (!EncodePng(pixels, picture.png, picture.error)) {
      picture.png.clear();
    }
    options.picture(picture);
    ++pictures;
  }

  void Describe(const IFormView& view) {
    if (Out() && options.describe) *Out() << options.describe(view);
  }

  // Reads the script's next line; false at its end.
  bool ReadLine(std::string& line) {
    if (!options.script || !std::getline(*options.script, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

  // Plays the script's next command on a form; false when the script has ended.
  bool PlayCommand(Shown& s) {
    if (Out()) *Out() << "> " << std::flush;
    std::string line;
    if (!ReadLine(line)) return false;
    const std::u16string text = FromUtf8(line);
    const ScriptCommand command = ParseCommand(text);
    if (Out()) {
      if (options.echo && s.view) {
        *Out() << options.echo(*s.view, line) << "\n";
      } else {
        *Out() << ToUtf8(command.verb + (command.rest.empty() ? u"" : u" " + std::u16string(command.rest.size(), u'*')))
               << "\n";
      }
    }
    if (command.verb.empty() || command.verb == u"help") {
      if (Out())
        *Out() << "commands: click NAME | type NAME TEXT | key KEY | tick NAME | untick NAME | choose NAME ITEM |"
                  " node NAME A/B | state NAME A/B | focus NAME | close | show\n";
      return true;
    }
    if (command.verb.starts_with(u"#")) return true;
    if (command.verb == u"show") {
      if (s.view) Describe(*s.view);
      return true;
    }
    const std::u16string refused = GiveInput(*s.native, command, [this] { Pump(); });
    TakeInput();
    if (!refused.empty() && Out()) *Out() << "! " << ToUtf8(refused) << "\n";
    if (options.played) {
      SyncAll();
      options.played(line);
    }
    return true;
  }

  static void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    State* self = answering;
    if (!self) return;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    KillTimer(nullptr, timer);
    answering = nullptr;
    if (self->options.picture) self->Take(box, u"MessageBox", nullptr);
    if (HWND button = GetDlgItem(box, self->pendingAnswer)) {
      PostMessageW(button, BM_CLICK, 0, 0);
    } else {
      PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(self->pendingAnswer), 0);
    }
  }
};

Win32Driver::State* Win32Driver::State::answering = nullptr;

Win32Driver::Win32Driver(Win32DriverOptions options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  NativeForm::RegisterClasses();
}

Win32Driver::~Win32Driver() {
  for (auto& s : state_->forms) s->native->Detach();
}

NativeForm* Win32Driver::Native(const std::u16string& className) const {
  for (auto it = state_->forms.rbegin(); it != state_->forms.rend(); ++it)
    if ((*it)->view->ClassName() == className) return (*it)->native.get();
  return nullptr;
}

int Win32Driver::Pictures() const { return state_->pictures; }

int32_t Win32Driver::MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
  State& st = *state_;
  std::ostream* out = st.Out();
  const std::u16string body = BoxText(text);
  const std::u16string title = BoxText(caption);
  if (out) {
    *out << "== " << ToUtf8(title) << " ==\n";
    for (const std::string& line : Lines(body)) *out << "  " << line << "\n";
  }
  int32_t answer = 0;
  if (!st.Interactive()) {
    // The answer is decided as on the console; the real box shows it and takes it.
    std::string line;
    bool read = false;
    if (st.Scripted()) {
      const uint32_t buttons = flags & 0xF;
      const bool yesNo = buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
      const bool cancel = buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL;
      if (out)
        *out << (yesNo ? (cancel ? "[y]es / [n]o / [c]ancel? " : "[y]es / [n]o? ") : (cancel ? "[o]k / [c]ancel? " : "[o]k "))
             << std::flush;
      read = st.ReadLine(line);
    }
    st.pendingAnswer = ConsoleAnswer(flags, st.options.policy, read ? &line : nullptr);
    State::answering = &st;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, State::AnswerBox);
    answer = TaskModalBox(st.Owner(), body, title, flags);
    KillTimer(nullptr, timer);
    State::answering = nullptr;
    if (answer != st.pendingAnswer) answer = st.pendingAnswer;
  } else {
    answer = TaskModalBox(st.Owner(), body, title, flags);
  }
  if (out) *out << "(answer " << answer << ")\n";
  st.SyncAll();
  return answer;
}

void Win32Driver::RunModal(IFormView& form) {
  State& st = *state_;
  State::Shown& s = st.Add(form);
  st.SyncAll();  // the form library disabled the other windows
  s.native->Show();
  if (st.options.shown) st.options.shown(form.ClassName());
  st.Picture(s);
  // The window once it has handled what it posted itself on showing (a window that runs by
  // itself may be done by then).
  while (form.ProcessMessages()) {
  }
  st.SyncAll();
  if (form.ModalResult() == 0) st.Picture(s);
  if (!form.ModalDone() && !st.Interactive()) st.Describe(form);
  const bool policy = st.options.policy == Win32DriverOptions::Policy::Yes || st.options.policy == Win32DriverOptions::Policy::No;
  if (policy && !form.ModalDone()) {
    const bool yes = st.options.policy == Win32DriverOptions::Policy::Yes;
    if (st.Out()) *st.Out() << "> key " << (yes ? "Enter" : "Esc") << "\n";
    ScriptCommand command;
    command.verb = u"key";
    command.rest = yes ? u"Enter" : u"Esc";
    const std::u16string refused = GiveInput(*s.native, command, [&st] { st.Pump(); });
    st.TakeInput();
    if (!refused.empty() && st.Out()) *st.Out() << "! " << ToUtf8(refused) << "\n";
  }
  while (!form.ModalDone()) {
    // Its window went with its owner (the host destroyed its main window): nothing can be shown
    // or given any more, and the code that showed it goes on as after Cancel.
    if (s.native->IsGone()) {
      form.Abandon();
      break;
    }
    if (form.ProcessMessages()) {
      st.SyncAll();
      continue;
    }
    bool more = false;
    if (st.Scripted()) {
      more = st.PlayCommand(s);
    } else if (st.Interactive()) {
      more = st.WaitForInput();
    }
    if (!more) break;
    while (form.ProcessMessages()) {
    }
    st.SyncAll();
    if (form.ModalResult() == 0) st.Picture(s);
  }
  if (!form.ModalDone()) form.RunUnattended();
  if (st.Out()) *st.Out() << "(" << ToUtf8(BoxText(form.Caption().c_str())) << " closed with " << form.ModalResult() << ")\n";
  s.native->Detach();
  std::unique_ptr<NativeForm> native = std::move(s.native);
  std::erase_if(st.forms, [&](const auto& entry) { return entry.get() == &s; });
  native.reset();
  st.SyncAll();
}

bool Win32Driver::PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) {
  State& st = *state_;
  if (st.Interactive()) {
    BROWSEINFOW info{};
    info.hwndOwner = st.Owner();
    const OtherWindowsDisabled others(info.hwndOwner);
    info.lpszTitle = Wide(title);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // The dialog opens at the folder the form names (the one typed in its field).
    const FolderStart from(start);
    info.lpfn = StartAtFolder;
    info.lParam = reinterpret_cast<LPARAM>(&from);
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return false;
    std::wstring path(kLongestPath, L'\0');
    const bool got = SHGetPathFromIDListEx(list, path.data(), kLongestPath, GPFIDL_DEFAULT);
    CoTaskMemFree(list);
    if (got) chosen = reinterpret_cast<const char16_t*>(path.c_str());
    return got;
  }
  std::ostream* out = st.Out();
  if (out) *out << "== " << ToUtf8(BoxText(title.c_str())) << " ==\n  folder: " << ToUtf8(start) << "\n";
  return st.AnswerPath("folder", start, chosen);
}

bool Win32Driver::SaveFile(SaveFileRequest& request, std::u16string& chosen) {
  State& st = *state_;
  if (st.Interactive()) {
    std::u16string filter = request.filter;
    for (char16_t& c : filter)
      if (c == u'|') c = u'\0';
    filter += u'\0';
    // Room for the system's longest path, not MAX_PATH.
    std::wstring path(kLongestPath, L'\0');
    lstrcpynW(path.data(), Wide(request.fileName), kLongestPath);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = st.Owner();
    dialog.lpstrFilter = Wide(filter);
    dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = kLongestPath;
    dialog.lpstrInitialDir = request.initialDir.empty() ? nullptr : Wide(request.initialDir);
    dialog.lpstrTitle = request.title.empty() ? nullptr : Wide(request.title);
    dialog.lpstrDefExt = request.defaultExt.empty() ? nullptr : Wide(request.defaultExt);
    dialog.Flags = OFN_EXPLORER | (request.pathMustExist ? OFN_PATHMUSTEXIST : 0);
    const OtherWindowsDisabled others(dialog.hwndOwner);
    if (!GetSaveFileNameW(&dialog)) return false;
    request.filterIndex = static_cast<int32_t>(dialog.nFilterIndex);
    chosen = reinterpret_cast<const char16_t*>(path.c_str());
    return true;
  }
  std::u16string suggested = request.fileName;
  if (!request.initialDir.empty() && !suggested.empty() && suggested.front() != u'/' && suggested.find(u':') == std::u16string::npos)
    suggested = request.initialDir + u"\\" + suggested;
  std::ostream* out = st.Out();
  if (out)
    *out << "== " << ToUtf8(request.title.empty() ? u"Save as" : BoxText(request.title.c_str())) << " ==\n  file: "
         << ToUtf8(suggested) << "  (" << ToUtf8(request.filter) << ")\n";
  return st.AnswerPath("file", suggested, chosen);
}

void Win32Driver::FormShown(IFormView& form) {
  State& st = *state_;
  State::Shown& s = st.Add(form);
  s.native->Show();
  st.SyncAll();
  if (st.options.shown) st.options.shown(form.ClassName());
  if (!st.Interactive()) st.Describe(form);
  st.Picture(s);
}

void Win32Driver::FormHidden(IFormView& form) {
  State& st = *state_;
  State::Shown* s = st.Find(form);
  if (!s) return;
  if (st.Out()) *st.Out() << "(" << ToUtf8(BoxText(form.Caption().c_str())) << " closed)\n";
  st.closed = true;
  // Its windows may be handling the very input that closed it: they go once nothing runs in them.
  s->native->Detach();
  st.graveyard.push_back(std::move(s->native));
  std::erase_if(st.forms, [&](const auto& entry) { return entry.get() == s; });
  st.Bury();
}

std::vector<int32_t> Win32Driver::PopupMenu(const std::vector<MenuItemView>& items, int32_t x, int32_t y) {
  State& st = *state_;
  // Only a person chooses from a menu; a script clicks its items by name, as on the console.
  if (!st.Interactive()) return {};
  HWND owner = GetActiveWindow();
  if (!owner) return {};
  std::vector<int32_t> path;
  std::vector<std::vector<int32_t>> chosen;
  HMENU menu = NativeMenu(items, path, chosen);
  const int command = static_cast<int>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                        x, y, owner, nullptr));
  DestroyMenu(menu);
  st.SyncAll();
  if (command <= 0 || static_cast<size_t>(command) > chosen.size()) return {};
  return chosen[static_cast<size_t>(command) - 1];
}

namespace {

BOOL CALLBACK EachMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  MonitorView view;
  view.left = info.rcMonitor.left;
  view.top = info.rcMonitor.top;
  view.right = info.rcMonitor.right;
  view.bottom = info.rcMonitor.bottom;
  view.workLeft = info.rcWork.left;
  view.workTop = info.rcWork.top;
  view.workRight = info.rcWork.right;
  view.workBottom = info.rcWork.bottom;
  view.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  reinterpret_cast<std::vector<MonitorView>*>(list)->push_back(view);
  return TRUE;
}

int CALLBACK EachFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  auto& names = *reinterpret_cast<std::vector<std::u16string>*>(list);
  const std::u16string name = reinterpret_cast<const char16_t*>(font->lfFaceName);
  // Vertical variants ("@...") are no faces of their own.
  if (!name.empty() && name.front() != u'@' && std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(name);
  return 1;
}

}  // namespace

std::vector<MonitorView> Win32Driver::Monitors() {
  std::vector<MonitorView> monitors;
  EnumDisplayMonitors(nullptr, nullptr, EachMonitor, reinterpret_cast<LPARAM>(&monitors));
  // The primary display first, as the form library expects it.
  std::stable_partition(monitors.begin(), monitors.end(), [](const MonitorView& m) { return m.primary; });
  return monitors;
}

std::vector<std::u16string> Win32Driver::FontNames() {
  State& st = *state_;
  if (st.fonts.empty()) {
    HDC screen = GetDC(nullptr);
    EnumFontsW(screen, nullptr, EachFont, reinterpret_cast<LPARAM>(&st.fonts));
    ReleaseDC(nullptr, screen);
  }
  return st.fonts;
}

int32_t Win32Driver::PixelsPerInch() { return ScreenPixelsPerInch(); }

bool Win32Driver::FrameSize(const std::vector<std::u16string>& traits, int32_t& width, int32_t& height) {
  SystemFrame(traits, width, height);
  return true;
}

bool Win32Driver::CursorPos(int32_t& x, int32_t& y) {
  POINT point{};
  if (!state_->Interactive() || !GetCursorPos(&point)) return false;
  x = point.x;
  y = point.y;
  return true;
}

void Win32Driver::TaskWindowsChanged() { state_->SyncAll(); }

bool Win32Driver::Idle(bool waiting) {
  State& st = *state_;
  if (st.idling) return false;
  st.idling = true;
  st.Pump();
  st.SyncAll();
  bool acted = st.TakeInput();
  if (waiting && !acted) {
    State::Shown* target = nullptr;
    for (auto it = st.forms.rbegin(); it != st.forms.rend() && !target; ++it)
      if ((*it)->view->IsEnabled() && !(*it)->view->IsModal() && !(*it)->native->IsGone()) target = it->get();
    if (target) {
      if (!st.Interactive()) st.Describe(*target->view);
      if (st.Scripted()) {
        acted = st.PlayCommand(*target);
      } else if (st.Interactive()) {
        acted = st.WaitForInput();
      }
      st.SyncAll();
    }
  }
  if (acted || waiting) {
    for (auto& s : st.forms)
      if (!s->view->IsModal()) st.Picture(*s);
  }
  st.idling = false;
  return acted;
}

}  // namespace win32driver
