// The plug-in in a host that knows nothing of our window drivers, as a customer's ERP host is: this
// program creates the plug-in by its ProgID through the system's COM, hands it a main window of its
// own and calls Run, and installs no driver (it does not export the driver slot our programs
// offer). Every window of the plug-in must then be a native window of its own, owned by the host's
// window, which stays disabled while the window is up; closed as a person closes it (keys or the
// mouse, given through the system's input), Run returns and the host's window is usable again.
//
// A person is played by a thread of its own: it waits for each expected window, looks at it (its
// owner, whether the host's window is enabled), keeps a picture when BRENOL_PICTURES names a
// folder, and then presses a key or clicks a button, while the host's thread is inside Run.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PluginRun.h"
#include "vcl/win32/Imaging.h"

namespace {

using foreign_host::PluginCommand;
using foreign_host::PluginResult;
using namespace std::chrono_literals;

const std::filesystem::path kSource = BRENOL_SOURCE_DIR;
const std::filesystem::path kFixtures = kSource / "tests/plugin/win32/foreign/fixtures";

// --- The host's main window.

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class HostWindow {
 public:
  HostWindow() {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = HostProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    c.lpszClassName = L"ForeignHostMain";
    RegisterClassExW(&c);
    window_ = CreateWindowExW(0, L"ForeignHostMain", L"Ostrel (zkušební hostitel)", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              10, 10, 1100, 800, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const HWND label = CreateWindowExW(0, L"STATIC", L"Přehled: Zápůjčky nářadí", WS_CHILD | WS_VISIBLE, 16, 16, 400,
                                       20, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    UpdateWindow(window_);
  }
  ~HostWindow() { DestroyWindow(window_); }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// --- A person at the screen.

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring WithoutMarks(const std::wstring& caption) {
  std::wstring text;
  for (const wchar_t c : caption)
    if (c != L'&') text += c;
  return text;
}

void Send(std::vector<INPUT> inputs) { SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); }

INPUT Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

INPUT Mouse(DWORD flags, int32_t x = 0, int32_t y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.dwFlags = flags;
  return input;
}

// The person presses a key in the window.
std::function<std::string(HWND)> Press(WORD key) {
  return [key](HWND window) {
    SetForegroundWindow(window);
    std::this_thread::sleep_for(100ms);
    Send({Key(key, false), Key(key, true)});
    return std::string();
  };
}

struct FoundButton {
  std::wstring caption;
  HWND button = nullptr;
};

BOOL CALLBACK FindButton(HWND child, LPARAM data) {
  auto& found = *reinterpret_cast<FoundButton*>(data);
  if (IsWindowVisible(child) && IsWindowEnabled(child) && WithoutMarks(TextOf(child)) == found.caption) {
    found.button = child;
    return FALSE;
  }
  return TRUE;
}

// A click of a mouse button in the middle of a window.
void ClickInMiddle(HWND top, HWND target, DWORD down, DWORD up) {
  RECT box{};
  GetWindowRect(target, &box);
  const int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const int32_t height = GetSystemMetrics(SM_CYSCREEN);
  const int32_t x = ((box.left + box.right) / 2) * 65535 / (width - 1);
  const int32_t y = ((box.top + box.bottom) / 2) * 65535 / (height - 1);
  SetForegroundWindow(top);
  std::this_thread::sleep_for(100ms);
  Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y)});
  std::this_thread::sleep_for(50ms);
  Send({Mouse(down), Mouse(up)});
}

// The person clicks the button captioned so with the mouse.
std::function<std::string(HWND)> ClickOn(std::wstring caption) {
  return [caption](HWND window) {
    FoundButton found{caption};
    EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&found));
    if (!found.button) return "no button " + std::string(caption.begin(), caption.end());
    ClickInMiddle(window, found.button, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    return std::string();
  };
}

struct FoundChild {
  std::wstring windowClass;
  int skip = 0;  // how many of that class to pass over
  HWND child = nullptr;
};

BOOL CALLBACK FindChild(HWND child, LPARAM data) {
  auto& found = *reinterpret_cast<FoundChild*>(data);
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (!IsWindowVisible(child) || found.windowClass != name || found.skip-- > 0) return TRUE;
  found.child = child;
  return FALSE;
}

HWND ChildOf(HWND window, const std::wstring& windowClass, int index) {
  FoundChild found{windowClass, index};
  EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&found));
  return found.child;
}

// The person clicks the right mouse button in the middle of the window's first control of a class.
std::function<std::string(HWND)> RightClickIn(std::wstring windowClass) {
  return [windowClass](HWND window) {
    const HWND target = ChildOf(window, windowClass, 0);
    if (!target) return "no " + std::string(windowClass.begin(), windowClass.end());
    ClickInMiddle(window, target, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    return std::string();
  };
}

// The person holds a key and presses another (Alt+Space).
std::function<std::string(HWND)> PressWith(WORD held, WORD key) {
  return [held, key](HWND window) {
    SetForegroundWindow(window);
    std::this_thread::sleep_for(100ms);
    Send({Key(held, false), Key(key, false), Key(key, true), Key(held, true)});
    return std::string();
  };
}

// The person clicks into the window's edit field of that number (from 0, in the order the window
// holds them) and types the text.
std::function<std::string(HWND)> TypeInto(int field, std::wstring text) {
  return [field, text](HWND window) {
    const HWND edit = ChildOf(window, L"Edit", field);
    if (!edit) return std::string("no edit field ") + std::to_string(field);
    ClickInMiddle(window, edit, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    std::this_thread::sleep_for(100ms);
    for (const wchar_t c : text) {
      INPUT down{};
      down.type = INPUT_KEYBOARD;
      down.ki.wScan = c;
      down.ki.dwFlags = KEYEVENTF_UNICODE;
      INPUT up = down;
      up.ki.dwFlags |= KEYEVENTF_KEYUP;
      Send({down, up});
      std::this_thread::sleep_for(20ms);
    }
    return std::string();
  };
}

// What the window's edit field of that number shows must be the text (a person reads it).
std::function<std::string(HWND)> ExpectField(int field, std::wstring text) {
  return [field, text](HWND window) {
    const HWND edit = ChildOf(window, L"Edit", field);
    if (!edit) return std::string("no edit field ") + std::to_string(field);
    const std::wstring shown = TextOf(edit);
    if (shown == text) return std::string();
    return "the field shows \"" + std::string(shown.begin(), shown.end()) + "\", not \"" +
           std::string(text.begin(), text.end()) + "\"";
  };
}

// Several things a person does to one window, in turn.
std::function<std::string(HWND)> Then(std::vector<std::function<std::string(HWND)>> acts) {
  return [acts](HWND window) {
    for (const auto& act : acts) {
      if (std::string why = act(window); !why.empty()) return why;
      std::this_thread::sleep_for(300ms);
    }
    return std::string();
  };
}

// One window the person expects, by its window class and a part of its caption, and what they do
// to it. The plug-in's forms are of the class "BrenolForm", the system's message boxes "#32770".
struct Step {
  std::wstring windowClass;
  std::wstring caption;
  std::function<std::string(HWND)> act;
};

constexpr const wchar_t* kForm = L"BrenolForm";
constexpr const wchar_t* kMessageBox = L"#32770";
constexpr const wchar_t* kDialog = L"#32770";
constexpr const wchar_t* kMenu = L"#32768";

// What the person saw of a window just before acting on it.
struct Sighting {
  std::wstring caption;
  bool menu = false;  // a popup menu
  HWND owner = nullptr;
  bool hostEnabled = true;
  bool ownerEnabled = true;
};

struct Search {
  HWND host;
  std::wstring windowClass;
  std::wstring caption;
  HWND found = nullptr;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

BOOL CALLBACK FindWindowOf(HWND window, LPARAM data) {
  auto& s = *reinterpret_cast<Search*>(data);
  if (window != s.host && IsWindowVisible(window) && IsWindowEnabled(window) && ClassOf(window) == s.windowClass &&
      TextOf(window).find(s.caption) != std::wstring::npos) {
    s.found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CountShown(HWND window, LPARAM data) {
  auto& s = *reinterpret_cast<Search*>(data);
  if (window != s.host && IsWindowVisible(window)) s.found = window;
  return TRUE;
}

// The plug-in's windows that are still on the screen once Run has returned: none, or the first.
HWND LeftOver(DWORD thread, HWND host) {
  Search s{host, L"", L"", nullptr};
  EnumThreadWindows(thread, CountShown, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

void KeepPicture(HWND host, HWND window, const std::string& name) {
  const char* folder = std::getenv("BRENOL_PICTURES");
  if (!folder || !*folder) return;
  RECT a{};
  RECT b{};
  GetWindowRect(host, &a);
  GetWindowRect(window, &b);
  RECT both{};
  UnionRect(&both, &a, &b);
  std::string png;
  std::string error;
  if (!win32driver::EncodePng(win32driver::CaptureScreen(both), png, error)) return;
  std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << png;
}

class Person {
 public:
  // `name` names the pictures: "foreign-<name>-<step>.png".
  Person(HWND host, DWORD hostThread, std::vector<Step> steps, std::string name)
      : host_(host), thread_(hostThread), steps_(std::move(steps)), name_(std::move(name)), worker_([this] { Play(); }) {}
  ~Person() { RunEnded(); }
  // The host's Run has returned: the person finishes what they are at and goes.
  void RunEnded() {
    ended_ = true;
    if (worker_.joinable()) worker_.join();
  }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  std::vector<Sighting> sightings;
  std::vector<std::string> problems;

 private:
  void Play() {
    int pictures = 0;
    for (const Step& step : steps_) {
      Search s{host_, step.windowClass, step.caption, nullptr};
      for (auto until = std::chrono::steady_clock::now() + 30s; !s.found && std::chrono::steady_clock::now() < until;) {
        EnumThreadWindows(thread_, FindWindowOf, reinterpret_cast<LPARAM>(&s));
        if (!s.found) std::this_thread::sleep_for(50ms);
      }
      if (!s.found) {
        problems.push_back("no window \"" + Narrow(step.caption) + "\" of class " + Narrow(step.windowClass) +
                           " appeared; shown: " + Shown());
        std::fprintf(stderr, "%s\n", problems.back().c_str());
        GiveUp();
        return;
      }
      // Let it be painted and take the focus, as a person looks before acting.
      std::this_thread::sleep_for(400ms);
      Sighting seen;
      seen.caption = TextOf(s.found);
      seen.menu = step.windowClass == kMenu;
      seen.owner = GetWindow(s.found, GW_OWNER);
      seen.hostEnabled = IsWindowEnabled(host_) != FALSE;
      seen.ownerEnabled = seen.owner ? IsWindowEnabled(seen.owner) != FALSE : true;
      sightings.push_back(seen);
      KeepPicture(host_, s.found, "foreign-" + name_ + "-" + std::to_string(++pictures) + ".png");
      if (const std::string why = step.act(s.found); !why.empty()) problems.push_back(why);
      std::this_thread::sleep_for(200ms);
    }
    // After the last step the plug-in's windows go and the run ends.
    for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
      if (ended_) return;
      std::this_thread::sleep_for(100ms);
    }
    const HWND left = LeftOver(thread_, host_);
    problems.push_back(left ? "still on the screen after the last step: " + Shown()
                            : "the run does not return though its windows are gone");
    // Said at once: a run that never ends is stopped by the test's time limit.
    std::fprintf(stderr, "%s\n", problems.back().c_str());
    if (left) GiveUp();
  }

  // The windows of the host's thread on the screen, for a failure's text.
  struct ShownList {
    HWND host;
    std::string text;
  };
  static BOOL CALLBACK ListShown(HWND window, LPARAM data) {
    auto& l = *reinterpret_cast<ShownList*>(data);
    if (window != l.host && IsWindowVisible(window))
      l.text += "[" + Narrow(ClassOf(window)) + " \"" + Narrow(TextOf(window)) + "\"" +
                (IsWindowEnabled(window) ? "" : " disabled") + "] ";
    return TRUE;
  }
  std::string Shown() const {
    ShownList list{host_, ""};
    EnumThreadWindows(thread_, ListShown, reinterpret_cast<LPARAM>(&list));
    return list.text;
  }

  // The person gives up: closes what the plug-in shows, so the run ends and the test fails
  // instead of waiting for ever.
  void GiveUp() const {
    for (int i = 0; i < 40; ++i) {
      Search s{host_, L"", L"", nullptr};
      EnumThreadWindows(thread_, CountShown, reinterpret_cast<LPARAM>(&s));
      if (!s.found) return;
      PostMessageW(s.found, WM_CLOSE, 0, 0);
      std::this_thread::sleep_for(250ms);
    }
  }

  static std::string Narrow(const std::wstring& text) {
    std::string out(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
  }

  HWND host_;
  DWORD thread_;
  std::vector<Step> steps_;
  std::string name_;
  std::atomic<bool> ended_{false};  // the host's Run has returned
  std::thread worker_;
};

// The running test's name as a file name's part.
std::string TestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class ForeignHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(foreign_host::RegisterPlugin(error)) << error;
  }
  static void TearDownTestSuite() { foreign_host::UnregisterPlugin(); }

  // Runs the command with the host's window handed over while the person plays the steps.
  PluginResult Run(PluginCommand command, std::vector<Step> steps, std::vector<Sighting>& seen) {
    command.applicationWindow = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner_));
    PluginResult result;
    std::vector<std::string> problems;
    {
      Person person(host_.Handle(), GetCurrentThreadId(), std::move(steps), TestName());
      result = foreign_host::RunPluginCommand(command);
      person.RunEnded();
      problems = person.problems;
      seen = person.sightings;
    }
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    EXPECT_EQ(result.hresult, 0) << result.error;
    EXPECT_TRUE(IsWindowEnabled(host_.Handle())) << "the host's window is left disabled";
    EXPECT_EQ(LeftOver(GetCurrentThreadId(), host_.Handle()), nullptr) << "a window of the plug-in is left on the screen";
    return result;
  }

  HostWindow host_;
  HWND owner_ = host_.Handle();
};

// Each window appears owned by the host's window, which is disabled while it is up; a window over
// another one disables that one too (a menu, which is no window of its own, leaves its owner be).
void ExpectOwnedAndModal(const std::vector<Sighting>& seen, HWND host, size_t count) {
  ASSERT_EQ(seen.size(), count);
  for (const Sighting& s : seen) {
    const std::string caption(s.caption.begin(), s.caption.end());
    EXPECT_FALSE(s.hostEnabled) << caption << ": the host's window is usable while it is up";
    if (!s.menu) {
      EXPECT_FALSE(s.ownerEnabled) << caption << ": its owner is usable while it is up";
    }
  }
  EXPECT_EQ(seen.front().owner, host) << "the first window is not owned by the host's window";
}

struct WindowCase {
  const char* what;
  PluginCommand command;
  std::vector<Step> steps;
};

class ForeignHostWindows : public ForeignHost, public ::testing::WithParamInterface<int> {};

PluginCommand Command(std::string fixture, int32_t browse, int32_t command) {
  PluginCommand c;
  c.fixture = std::move(fixture);
  c.browse = browse;
  c.command = command;
  return c;
}

// The same command where the user answers the host's yes/no/cancel question with No.
PluginCommand AnsweringNo(PluginCommand c) {
  c.yesNoCancel.push_back(7);
  return c;
}

// The same command with the host failing its first `failures` calls of an operation.
PluginCommand Failing(PluginCommand c, std::string operation, int failures) {
  c.failingOperation = std::move(operation);
  c.failures = failures;
  return c;
}

// A folder for the folder dialog to start at (the system's temporary folder, which exists).
std::wstring StartFolder() {
  wchar_t path[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, path);
  std::wstring folder = path;
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}

std::vector<WindowCase> Cases() {
  const std::string about = (kFixtures / "installed.fix").string();
  const std::string den = (kSource / "host/fixtures/den").string();
  return {
      {"About, closed with Escape", Command(about, 871, -2), {{kForm, L"O pluginu", Press(VK_ESCAPE)}}},
      {"About, closed with its OK button", Command(about, 871, -2), {{kForm, L"O pluginu", ClickOn(L"OK")}}},
      {"the installation, cancelled with Storno", Command("", 871, -1), {{kForm, L"", ClickOn(L"Storno")}}},
      {"the translation window, closed with Escape", Command(about, 871, -6), {{kForm, L"", Press(VK_ESCAPE)}}},
      {"a message box over the translation window: the host cannot show an error",
       Failing(Command(about, 871, -6), "ShowError", 2),
       {{kForm, L"", ClickOn(L"OK")}, {kMessageBox, L"", Press(VK_RETURN)}, {kForm, L"", Press(VK_ESCAPE)}}},
      {"a new series in its editor, cancelled with Escape and not saved",
       AnsweringNo(Command(den + "/01-rada.fix", 100004, 61)),
       {{kForm, L"", Press(VK_ESCAPE)}}},
      {"the realization's result window, closed with its OK button",
       Command((kSource / "host/fixtures/realizace.fix").string(), 100002, 41),
       {{kForm, L"Realizace", ClickOn(L"OK")}}},
      {"the realization's result window, closed with Escape",
       Command((kSource / "host/fixtures/realizace.fix").string(), 100002, 41),
       {{kForm, L"Realizace", Press(VK_ESCAPE)}}},
      {"About's system menu opened with Alt+Space, then the window closed",
       Command(about, 871, -2),
       {{kForm, L"O pluginu", PressWith(VK_MENU, VK_SPACE)}, {kMenu, L"", Press(VK_ESCAPE)},
        {kForm, L"O pluginu", ClickOn(L"OK")}}},
      {"the alteration window's popup menu opened with a right click in its tree",
       Command("", 871, -1),
       {{kForm, L"", ClickOn(L"Spustit")},
        {kForm, L"Změna struktury databáze", RightClickIn(L"SysTreeView32")},
        {kMenu, L"", Press(VK_ESCAPE)},
        {kForm, L"Změna struktury databáze", ClickOn(L"Storno")}}},
      {"the folder dialog starting at the folder typed in the translation window",
       Command(about, 871, -6),
       {{kForm, L"", Then({TypeInto(1, StartFolder()), ClickOn(L"\u2026")})},
        {kDialog, L"", ClickOn(L"OK")},
        {kForm, L"", Then({ExpectField(1, StartFolder()), PressWith(VK_MENU, VK_F4)})}}},
  };
}

TEST_P(ForeignHostWindows, AppearOwnedByTheHostWindowWhichIsUsableAgainWhenTheyClose) {
  const WindowCase c = Cases()[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(c.what);
  std::vector<Sighting> seen;
  Run(c.command, c.steps, seen);
  ExpectOwnedAndModal(seen, host_.Handle(), c.steps.size());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ForeignHostWindows, ::testing::Range(0, static_cast<int>(Cases().size())));

TEST_F(ForeignHost, WithoutAHostWindowTheWindowsAppearUnowned) {
  owner_ = nullptr;
  std::vector<Sighting> seen;
  Run(Command((kFixtures / "installed.fix").string(), 871, -2), {{kForm, L"O pluginu", Press(VK_ESCAPE)}}, seen);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].owner, nullptr);
}

}  // namespace
