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
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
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
    // The system's own edit field, into which a person types the same keys as into the plug-in's.
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 16, 44,
                            600, 24, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    UpdateWindow(window_);
  }
  ~HostWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND Handle() const { return window_; }
  HWND Edit() const { return edit_; }

 private:
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

// Delivers the host thread's messages for a while, as its own loop would.
void PumpFor(std::chrono::milliseconds time) {
  for (const auto until = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < until;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// Whether the window is the host thread's active window and has the keyboard focus (itself or
// one of its controls), as a person expects of the window they come back to.
bool ActiveAndFocused(HWND window, std::string& why) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
    why = "no thread information";
    return false;
  }
  if (info.hwndActive != window) {
    why = info.hwndActive ? "another window is active" : "no window is active";
    return false;
  }
  if (info.hwndFocus != window && !IsChild(window, info.hwndFocus)) {
    why = info.hwndFocus ? "the keyboard focus is elsewhere" : "nothing has the keyboard focus";
    return false;
  }
  return true;
}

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
    // An open menu has the keyboard while it is up; any other window is brought to the front.
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    if (lstrcmpW(kind, L"#32768") != 0) SetForegroundWindow(window);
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

// The person clicks the left mouse button in the middle of the window's control of a class (the
// first one unless told).
std::function<std::string(HWND)> ClickIn(std::wstring windowClass, int index = 0) {
  return [windowClass, index](HWND window) {
    const HWND target = ChildOf(window, windowClass, index);
    if (!target) return "no " + std::string(windowClass.begin(), windowClass.end());
    ClickInMiddle(window, target, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    return std::string();
  };
}

// The window's first combo box shows its list, or does not.
std::function<std::string(HWND)> ExpectListOpen(bool open);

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

// What the window's edit field of that number shows ends with the text.
std::function<std::string(HWND)> ExpectFieldEndingWith(int field, std::wstring text) {
  return [field, text](HWND window) {
    const HWND edit = ChildOf(window, L"Edit", field);
    if (!edit) return std::string("no edit field ") + std::to_string(field);
    const std::wstring shown = TextOf(edit);
    if (shown.size() >= text.size() && shown.compare(shown.size() - text.size(), text.size(), text) == 0)
      return std::string();
    return "the field shows \"" + std::string(shown.begin(), shown.end()) + "\", which does not end with \"" +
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

// The mouse moved to a point of the screen (its pointer goes there as a person's hand takes it).
void MoveMouseTo(int32_t x, int32_t y) {
  const int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const int32_t height = GetSystemMetrics(SM_CYSCREEN);
  Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x * 65535 / (width - 1), y * 65535 / (height - 1))});
}

// A point of the window's frame on which the system says the part lies (HTCLOSE, HTBOTTOMRIGHT),
// searched from the top right or the bottom right corner of the window inwards.
bool PointOn(HWND window, LRESULT part, bool top, POINT& point) {
  RECT box{};
  GetWindowRect(window, &box);
  for (int32_t inward = 0; inward < 80; ++inward) {
    for (int32_t along = 0; along <= inward; ++along) {
      for (const POINT p : {POINT{box.right - 1 - inward, top ? box.top + along : box.bottom - 1 - along},
                            POINT{box.right - 1 - along, top ? box.top + inward : box.bottom - 1 - inward}}) {
        if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == part) {
          point = p;
          return true;
        }
      }
    }
  }
  return false;
}

// The person clicks the window's close box.
std::function<std::string(HWND)> ClickCloseBox() {
  return [](HWND window) {
    POINT box{};
    if (!PointOn(window, HTCLOSE, true, box)) return std::string("the window has no close box");
    SetForegroundWindow(window);
    std::this_thread::sleep_for(100ms);
    MoveMouseTo(box.x, box.y);
    std::this_thread::sleep_for(50ms);
    Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
    return std::string();
  };
}

// The person takes the window by a part of its frame (its bottom right corner to size it, its
// caption to move it) and drags it by (dx, dy).
std::function<std::string(HWND)> Drag(LRESULT part, int32_t dx, int32_t dy) {
  return [part, dx, dy](HWND window) {
    POINT corner{};
    const bool caption = part == HTCAPTION;
    if (caption) {
      // The middle of the caption, left of its buttons.
      RECT box{};
      GetWindowRect(window, &box);
      corner = {(box.left + box.right) / 2, box.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
      if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)) != HTCAPTION)
        return std::string("the window has no caption to move it by");
    } else if (!PointOn(window, part, false, corner)) {
      return std::string("the window has no corner to size it by");
    }
    SetForegroundWindow(window);
    std::this_thread::sleep_for(100ms);
    MoveMouseTo(corner.x, corner.y);
    std::this_thread::sleep_for(100ms);
    Send({Mouse(MOUSEEVENTF_LEFTDOWN)});
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
      std::this_thread::sleep_for(40ms);
      MoveMouseTo(corner.x + dx * step / kSteps, corner.y + dy * step / kSteps);
    }
    std::this_thread::sleep_for(150ms);
    Send({Mouse(MOUSEEVENTF_LEFTUP)});
    return std::string();
  };
}

// --- Keys as the keyboard sends them: by scan code, whatever the layout makes of them.

struct ScanKey {
  WORD scan = 0;
  bool extended = false;
  // The keypad's keys (and Num Lock) as the keyboard sends them with Num Lock on: the keyboard, not
  // the layout, decides that they are digits; 0: the layout's key for the scan code.
  WORD keypad = 0;
};

INPUT KeyByScan(ScanKey key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = key.scan;
  input.ki.dwFlags = (key.extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  if (key.keypad) {
    input.ki.wVk = key.keypad;
  } else {
    // The system takes the key by its scan code; its virtual key is the layout's for that code.
    input.ki.wVk = static_cast<WORD>(MapVirtualKeyW(key.scan | (key.extended ? 0xE000u : 0u), MAPVK_VSC_TO_VK_EX));
    input.ki.dwFlags |= KEYEVENTF_SCANCODE;
  }
  return input;
}

// The scan code of a key named by what it shows on a US keyboard ("a", "7", "=", "`"), or by
// name: SPACE, CAPS, NUM (Num Lock), KP0..KP3, KPDOT, KPPLUS, KPSTAR (the numeric keypad), SHIFT, ALTGR
// (the right Alt key), ALT, TAB, ESC.
std::optional<ScanKey> ScanOf(const std::string& key) {
  static const std::string rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
  static const WORD firsts[] = {0x02, 0x10, 0x1E, 0x2C};
  if (key.size() == 1) {
    for (size_t r = 0; r < 4; ++r)
      if (const size_t at = rows[r].find(key[0]); at != std::string::npos) return ScanKey{static_cast<WORD>(firsts[r] + at)};
    if (key == "`") return ScanKey{0x29};
    if (key == "\\") return ScanKey{0x2B};
  }
  static const std::map<std::string, ScanKey> named = {
      {"SPACE", {0x39}},
      {"CAPS", {0x3A}},
      {"SHIFT", {0x2A}},
      {"ALT", {0x38}},
      {"ALTGR", {0x38, true}},
      {"TAB", {0x0F}},
      {"ESC", {0x01}},
      {"NUM", {0x45, false, VK_NUMLOCK}},
      {"KP0", {0x52, false, VK_NUMPAD0}},
      {"KP1", {0x4F, false, VK_NUMPAD1}},
      {"KP2", {0x50, false, VK_NUMPAD2}},
      {"KP3", {0x51, false, VK_NUMPAD3}},
      {"KPDOT", {0x53, false, VK_DECIMAL}},
      {"KPPLUS", {0x4E, false, VK_ADD}},
      {"KPSTAR", {0x37, false, VK_MULTIPLY}},
  };
  if (const auto found = named.find(key); found != named.end()) return found->second;
  return std::nullopt;
}

// A sequence of keys written as words separated by blanks ("h e l l o"), a key held while another
// is pressed joined by "+" ("SHIFT+z", "ALTGR+v"): the chords in order.
std::vector<std::vector<ScanKey>> ChordsOf(const std::string& keys) {
  std::vector<std::vector<ScanKey>> chords;
  std::istringstream words(keys);
  for (std::string word; words >> word;) {
    std::vector<ScanKey>& chord = chords.emplace_back();
    for (size_t start = 0, plus; start <= word.size(); start = plus + 1) {
      plus = word.find('+', start + 1);
      if (plus == std::string::npos) plus = word.size();
      const std::optional<ScanKey> key = ScanOf(word.substr(start, plus - start));
      if (!key) throw std::invalid_argument("no key " + word);
      chord.push_back(*key);
    }
  }
  return chords;
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The keys pressed on the keyboard, as a person's fingers press them, while `wait` serves the
// caller's windows: by scan code (SendInput), which the system makes keys of its keyboard layout.
// Under Wine, `atTheKeyboard` presses them at the X server instead (xdotool, by key code: scan code
// + 8), where the X keyboard layout makes them characters as it does for a person's keyboard: Wine's
// own injection does not apply a layout's AltGr, dead keys or characters beyond Latin-1.
std::string PressKeys(const std::string& keys, const std::function<void()>& wait, bool atTheKeyboard = false) {
  const std::vector<std::vector<ScanKey>> chords = ChordsOf(keys);
  if (!atTheKeyboard || !UnderWine()) {
    for (const std::vector<ScanKey>& chord : chords) {
      for (const ScanKey& key : chord) Send({KeyByScan(key, false)});
      for (auto key = chord.rbegin(); key != chord.rend(); ++key) Send({KeyByScan(*key, true)});
      wait();
    }
    return std::string();
  }
  // The X key code of a scan code (the extended right Alt is its own key).
  const auto code = [](const ScanKey& key) { return std::to_string(key.extended ? 108 : key.scan + 8); };
  std::wstring command = L"/usr/bin/xdotool";
  for (const std::vector<ScanKey>& chord : chords) {
    std::string part;
    for (size_t i = 0; i + 1 < chord.size(); ++i) part += " keydown " + code(chord[i]);
    part += " key " + code(chord.back());
    for (size_t i = chord.size() - 1; i-- > 0;) part += " keyup " + code(chord[i]);
    command += std::wstring(part.begin(), part.end());
  }
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\usr\\bin\\xdotool", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                      &process))
    return "the keys cannot be pressed: xdotool does not start (error " + std::to_string(GetLastError()) + ")";
  while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) wait();
  DWORD exit = 0;
  GetExitCodeProcess(process.hProcess, &exit);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  wait();
  return exit == 0 ? std::string() : "xdotool failed with " + std::to_string(exit);
}

// The person types the keys (see PressKeys), at a typist's pace.
std::function<std::string(HWND)> TypeKeys(std::string keys, bool atTheKeyboard = false) {
  return [keys, atTheKeyboard](HWND window) {
    SetForegroundWindow(window);
    std::this_thread::sleep_for(150ms);
    return PressKeys(keys, [] { std::this_thread::sleep_for(15ms); }, atTheKeyboard);
  };
}

std::function<std::string(HWND)> DragCorner(int32_t dx, int32_t dy) { return Drag(HTBOTTOMRIGHT, dx, dy); }
std::function<std::string(HWND)> DragCaption(int32_t dx, int32_t dy) { return Drag(HTCAPTION, dx, dy); }

// What the person expects of a window after a step: why not, or empty.
std::function<std::string(HWND)> Expect(std::function<std::string(HWND)> check) {
  return [check](HWND window) {
    // The window takes a moment to settle after what the person did.
    std::string why;
    for (const auto until = std::chrono::steady_clock::now() + 3s; std::chrono::steady_clock::now() < until;) {
      why = check(window);
      if (why.empty()) return why;
      std::this_thread::sleep_for(100ms);
    }
    return why;
  };
}

std::function<std::string(HWND)> ExpectListOpen(bool open) {
  return Expect([open](HWND window) {
    const HWND combo = ChildOf(window, L"ComboBox", 0);
    if (!combo) return std::string("no combo box");
    const bool dropped = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    return dropped == open ? std::string() : std::string(open ? "the list is shut" : "the list is open");
  });
}

// The window is active and has the keyboard focus.
std::function<std::string(HWND)> ExpectActive() {
  return Expect([](HWND window) {
    std::string why;
    return ActiveAndFocused(window, why) ? std::string() : "the window is not active and focused: " + why;
  });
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
        problems.push_back("no window \"" + foreign_host::Narrow(step.caption) + "\" of class " +
                           foreign_host::Narrow(step.windowClass) +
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
      l.text += "[" + foreign_host::Narrow(ClassOf(window)) + " \"" + foreign_host::Narrow(TextOf(window)) + "\"" +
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
    for (int i = 0; i < 20; ++i) {
      Search s{host_, L"", L"", nullptr};
      EnumThreadWindows(thread_, CountShown, reinterpret_cast<LPARAM>(&s));
      if (!s.found) return;
      PostMessageW(s.found, WM_CLOSE, 0, 0);
      std::this_thread::sleep_for(250ms);
    }
    // A window that will not close (it asks a question nobody answers): the host closes its main
    // window, which takes the plug-in's windows with it and ends the run.
    if (IsWindow(host_)) PostMessageW(host_, WM_CLOSE, 0, 0);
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
    if (owner_) ExpectHostActiveAgain();
    return result;
  }

  // The host's window is active again, with the keyboard focus, once the plug-in's windows are
  // gone: the person goes on working in it without a click.
  void ExpectHostActiveAgain() {
    std::string why;
    for (const auto until = std::chrono::steady_clock::now() + 3s;
         !ActiveAndFocused(host_.Handle(), why) && std::chrono::steady_clock::now() < until;)
      PumpFor(50ms);
    EXPECT_TRUE(ActiveAndFocused(host_.Handle(), why)) << "after the run the host's window is not active: " << why;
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
      {"About, closed with its close box", Command(about, 871, -2), {{kForm, L"O pluginu", ClickCloseBox()}}},
      {"the installation, cancelled with Storno", Command("", 871, -1), {{kForm, L"", ClickOn(L"Storno")}}},
      {"the installation, cancelled with Escape", Command("", 871, -1), {{kForm, L"", Press(VK_ESCAPE)}}},
      {"the translation window, closed with Escape", Command(about, 871, -6), {{kForm, L"", Press(VK_ESCAPE)}}},
      {"a message box over the translation window: the host cannot show an error",
       Failing(Command(about, 871, -6), "ShowError", 2),
       {{kForm, L"", ClickOn(L"OK")}, {kMessageBox, L"", Press(VK_RETURN)}, {kForm, L"", Press(VK_ESCAPE)}}},
      {"a new series in its editor, cancelled with Escape and not saved",
       AnsweringNo(Command(den + "/01-rada.fix", 100004, 61)),
       {{kForm, L"", Press(VK_ESCAPE)}}},
      // With the keyboard focus in a combo box (its list opened with a click and shut with
      // Escape), Alt+F4 closes the window as from anywhere else: F4 alone would open the list.
      {"a new series in its editor, closed with Alt+F4 from a combo box and not saved",
       AnsweringNo(Command(den + "/01-rada.fix", 100004, 61)),
       {{kForm, L"", Then({ClickIn(L"ComboBox"), ExpectListOpen(true), Press(VK_ESCAPE), ExpectListOpen(false),
                           PressWith(VK_MENU, VK_F4)})}}},
      {"the realization's result window, closed with its OK button",
       Command((kSource / "host/fixtures/realizace.fix").string(), 100002, 41),
       {{kForm, L"Realizace", ClickOn(L"OK")}}},
      {"the realization's result window, closed with Escape",
       Command((kSource / "host/fixtures/realizace.fix").string(), 100002, 41),
       {{kForm, L"Realizace", Press(VK_ESCAPE)}}},
      {"the realization's result window, closed with its close box",
       Command((kSource / "host/fixtures/realizace.fix").string(), 100002, 41),
       {{kForm, L"Realizace", ClickCloseBox()}}},
      {"About's system menu opened with Alt+Space, then the window closed",
       Command(about, 871, -2),
       {{kForm, L"O pluginu", PressWith(VK_MENU, VK_SPACE)}, {kMenu, L"", Press(VK_ESCAPE)},
        {kForm, L"O pluginu", ClickOn(L"OK")}}},
      // Escape closes the system menu; a second one leaves the menu, as in every window of the
      // system; then the keys are the window's again.
      {"the translation window typed in after its system menu was opened with Alt+Space and closed with Escape",
       Command(about, 871, -6),
       {{kForm, L"", Then({TypeInto(1, L""), PressWith(VK_MENU, VK_SPACE)})},
        {kMenu, L"", Press(VK_ESCAPE)},
        {kForm, L"", Then({TypeKeys("ESC z a SHIFT+v"), Expect(ExpectFieldEndingWith(1, L"zaV")), TypeKeys("ESC")})}}},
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

// Each case named by what it does ("About_closed_with_Escape"), so a run can pick cases by name.
std::string CaseName(const ::testing::TestParamInfo<int>& info) {
  std::string name;
  for (const char c : std::string(Cases()[static_cast<size_t>(info.param)].what)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ForeignHostWindows, ::testing::Range(0, static_cast<int>(Cases().size())), CaseName);

// The storekeeper's loan document of the day (host/fixtures/den, step 3), opened for editing.
PluginCommand LoanDocument() {
  PluginCommand c = Command((kSource / "host/fixtures/den/03-naradi.fix").string(), 100002, 72);
  c.settings.push_back("browse.currentId = 1");
  return c;
}

// Windows over windows: the line editor and the bar-code window open over the document editor
// (F12 opens the lines, whose "Nový" the host runs as further runs of the plug-in), and when they
// close the document editor is the active window again, with the keyboard focus, so that the
// person types on without a click.
TEST_F(ForeignHost, TheDocumentEditorIsActiveAgainWhenTheWindowsOverItClose) {
  std::vector<Sighting> seen;
  Run(LoanDocument(),
      {{kForm, L"Doklad Brenolu", Then({ExpectActive(), Press(VK_F12)})},
       {kForm, L"Položka Brenolu", Then({ExpectActive(), ClickOn(L"OK")})},
       {kForm, L"Výběr položky čárovým kódem", Then({ExpectActive(), TypeInto(0, L"8595001234567"), Press(VK_RETURN)})},
       {kForm, L"Položka Brenolu", Then({ExpectActive(), ClickOn(L"OK")})},
       {kForm, L"Doklad Brenolu", Then({ExpectActive(), ClickOn(L"OK")})}},
      seen);
  ExpectOwnedAndModal(seen, host_.Handle(), 5);
}

// Where a window's controls stand on the screen, for what a person sees after sizing it.
struct Placed {
  RECT client{};  // the window's client area on the screen
  RECT ok{};
  RECT storno{};
  RECT note{};  // the document's note (the one field of several lines)
  RECT window{};
};

// The document's note: the one field of several lines.
BOOL CALLBACK FindNoteWindow(HWND child, LPARAM data) {
  if (IsWindowVisible(child) && ClassOf(child) == L"Edit" && (GetWindowLongPtrW(child, GWL_STYLE) & ES_MULTILINE)) {
    *reinterpret_cast<HWND*>(data) = child;
    return FALSE;
  }
  return TRUE;
}

HWND NoteOf(HWND window) {
  HWND note = nullptr;
  EnumChildWindows(window, FindNoteWindow, reinterpret_cast<LPARAM>(&note));
  return note;
}

Placed PlacedIn(HWND window) {
  Placed p;
  GetWindowRect(window, &p.window);
  GetClientRect(window, &p.client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&p.client), 2);
  for (const auto& [caption, box] : {std::pair<std::wstring, RECT*>{L"OK", &p.ok}, {L"Storno", &p.storno}}) {
    FoundButton found{caption};
    EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&found));
    if (found.button) GetWindowRect(found.button, box);
  }
  if (const HWND note = NoteOf(window)) GetWindowRect(note, &p.note);
  return p;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// OK and Storno stand inside the window at its bottom right, as designed (Storno 8 pixels from the
// right edge), and the note keeps its designed distance to the right edge.
std::string LaidOut(HWND window, const Placed& designed) {
  const Placed now = PlacedIn(window);
  const auto right = [](const Placed& p, const RECT& r) { return p.client.right - r.right; };
  const auto bottom = [](const Placed& p, const RECT& r) { return p.client.bottom - r.bottom; };
  if (now.storno.right > now.client.right || now.storno.bottom > now.client.bottom || now.ok.left < now.client.left)
    return "OK and Storno are not inside the window: " + Describe(now.ok) + " " + Describe(now.storno) + " in " +
           Describe(now.client);
  if (right(now, now.storno) != right(designed, designed.storno) || right(now, now.ok) != right(designed, designed.ok) ||
      bottom(now, now.storno) != bottom(designed, designed.storno))
    return "OK and Storno left the bottom right corner: " + Describe(now.ok) + " " + Describe(now.storno) + " in " +
           Describe(now.client);
  if (right(now, now.note) != right(designed, designed.note) || bottom(now, now.note) != bottom(designed, designed.note))
    return "the note does not follow the window's edges: " + Describe(now.note) + " in " + Describe(now.client);
  return std::string();
}

// A person makes the document editor narrower and wider by its corner: OK and Storno stay at the
// bottom right and the note stretches; dragged much smaller it stops at the form's least size,
// 436 x 720; moved by its caption it keeps its size; the bounds it saves when it closes are the
// window's, and the next time the editor opens exactly there.
TEST_F(ForeignHost, ADocumentEditorSizedByItsCornerLaysOutItsControlsAndReopensWhereItWasLeft) {
  Placed designed;
  RECT left{};
  const auto look = [&designed](HWND window) {
    designed = PlacedIn(window);
    return std::string();
  };
  const auto keep = [&left](HWND window) {
    GetWindowRect(window, &left);
    return std::string();
  };
  const auto laidOut = [&designed](HWND window) { return LaidOut(window, designed); };
  // Moved by its caption, the window keeps its size.
  RECT beforeMove{};
  const auto moved = [&beforeMove](HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    if (box.left == beforeMove.left - 40 && box.top == beforeMove.top + 30 &&
        box.right - box.left == beforeMove.right - beforeMove.left && box.bottom - box.top == beforeMove.bottom - beforeMove.top)
      return std::string();
    return "moved to " + Describe(box) + " from " + Describe(beforeMove);
  };
  const auto before = [&beforeMove](HWND window) {
    GetWindowRect(window, &beforeMove);
    return std::string();
  };
  const auto least = [](HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    const HDC screen = GetDC(nullptr);
    const int32_t dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int32_t width = MulDiv(436, dpi, 96);
    const int32_t height = MulDiv(720, dpi, 96);
    if (box.right - box.left == width && box.bottom - box.top == height) return std::string();
    return "the least size is " + std::to_string(box.right - box.left) + " x " + std::to_string(box.bottom - box.top) +
           ", not " + std::to_string(width) + " x " + std::to_string(height);
  };
  std::vector<Sighting> seen;
  const PluginResult first =
      Run(AnsweringNo(LoanDocument()),
          {{kForm, L"Doklad Brenolu",
            Then({look, DragCorner(-150, 0), Expect(laidOut), DragCorner(250, 40), Expect(laidOut),
                  DragCorner(-900, -900), Expect(least), Expect(laidOut), DragCorner(60, 20), before, DragCaption(-40, 30),
                  Expect(moved), keep, Press(VK_ESCAPE)})}},
          seen);
  const std::regex saved(R"(FormLeft=(-?\d+),\rFormTop=(-?\d+),\rFormWidth=(\d+),\rFormHeight=(\d+),)");
  std::smatch bounds;
  ASSERT_TRUE(std::any_of(first.executed.begin(), first.executed.end(),
                          [&](const std::string& sql) { return std::regex_search(sql, bounds, saved); }))
      << "the editor saved no bounds";
  EXPECT_EQ(std::stoi(bounds[1]), left.left);
  EXPECT_EQ(std::stoi(bounds[2]), left.top);
  EXPECT_EQ(std::stoi(bounds[3]), left.right - left.left);
  EXPECT_EQ(std::stoi(bounds[4]), left.bottom - left.top);

  // The next time the host answers with those bounds.
  PluginCommand again = LoanDocument();
  again.moreFixture = "query containing FROM TabVelikostEditOkna\n  columns FormLeft | FormTop | FormWidth | FormHeight | "
                      "Maximized\n  row " +
                      bounds[1].str() + " | " + bounds[2].str() + " | " + bounds[3].str() + " | " + bounds[4].str() +
                      " | 0\nend\n";
  const auto reopened = [&left](HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    return EqualRect(&box, &left) ? std::string() : "it reopens at " + Describe(box) + ", not at " + Describe(left);
  };
  Run(AnsweringNo(again), {{kForm, L"Doklad Brenolu", Then({Expect(reopened), Press(VK_ESCAPE)})}}, seen);
}

// The host destroys its main window while a window of the plug-in is up (the host is closed from
// outside): the plug-in's window goes with it, as an owned window does, and Run returns at once
// instead of waiting for a window that no longer exists.
TEST_F(ForeignHost, RunReturnsWhenTheHostDestroysItsWindowUnderAPluginWindow) {
  PluginCommand c = Command((kFixtures / "installed.fix").string(), 871, -2);
  c.applicationWindow = static_cast<int64_t>(reinterpret_cast<intptr_t>(host_.Handle()));
  const HWND host = host_.Handle();
  Person person(host, GetCurrentThreadId(),
                {{kForm, L"O pluginu", [host](HWND) {
                    PostMessageW(host, WM_CLOSE, 0, 0);
                    return std::string();
                  }}},
                TestName());
  const auto started = std::chrono::steady_clock::now();
  const PluginResult result = foreign_host::RunPluginCommand(c);
  const auto took = std::chrono::steady_clock::now() - started;
  person.RunEnded();
  for (const std::string& problem : person.problems) ADD_FAILURE() << problem;
  EXPECT_FALSE(IsWindow(host));
  EXPECT_LT(took, 20s);
  EXPECT_EQ(LeftOver(GetCurrentThreadId(), nullptr), nullptr) << "a window of the plug-in is left on the screen";
  (void)result;
}

// A hook of the host that refuses the plug-in's windows (as a window that cannot be made, out of
// handles or desktop heap): the run fails with a text the host shows, and nothing waits for a
// window that never came.
thread_local bool refusing = false;
LRESULT CALLBACK RefuseOurWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && refusing && ClassOf(reinterpret_cast<HWND>(wParam)) == kForm) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(ForeignHost, AWindowThatCannotBeMadeFailsTheRunInsteadOfHangingIt) {
  const HHOOK hook = SetWindowsHookExW(WH_CBT, RefuseOurWindows, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  refusing = true;
  PluginCommand c = Command((kFixtures / "installed.fix").string(), 871, -2);
  c.applicationWindow = static_cast<int64_t>(reinterpret_cast<intptr_t>(host_.Handle()));
  const auto started = std::chrono::steady_clock::now();
  const PluginResult result = foreign_host::RunPluginCommand(c);
  const auto took = std::chrono::steady_clock::now() - started;
  refusing = false;
  UnhookWindowsHookEx(hook);
  EXPECT_NE(result.hresult, 0);
  EXPECT_NE(result.error.find("cannot be created"), std::string::npos) << result.error;
  EXPECT_LT(took, 20s);
  EXPECT_TRUE(IsWindowEnabled(host_.Handle())) << "the host's window is left disabled";
  EXPECT_EQ(LeftOver(GetCurrentThreadId(), host_.Handle()), nullptr);
}

// --- Typing on the keyboard layout of the desk.

// The X keyboard layout the suite set on the display (run-desks.sh), "us" when none was.
std::string KeyboardLayout() {
  const char* layout = std::getenv("BRENOL_KEYBOARD");
  return layout && *layout ? layout : "us";
}

// The physical keys a person presses on each layout, and what that layout types of them: letters
// with Shift and Caps Lock (Y and Z swap places on the QWERTZ layouts), the digits' row, the numeric
// keypad with Num Lock (its decimal key types the layout's: a comma on the German and Polish
// keyboards), AltGr's characters and a dead key with the letter after it.
struct Typing {
  const char* layout;
  const char* keys;
  const wchar_t* text;
};

const Typing kTypings[] = {
    {"us", "SHIFT+z a h r a d a SPACE 1 SHIFT+4 SPACE NUM KP1 KPDOT KP2 NUM SPACE KPPLUS KPSTAR SPACE CAPS a b CAPS c SPACE ` e",
     L"Zahrada 1$ 1.2 +* ABc `e"},
    {"cz", "SHIFT+y a h r a d a SPACE 2 3 SPACE NUM KP1 KPDOT KP2 NUM SPACE KPPLUS SPACE CAPS a b CAPS c SPACE ALTGR+v SPACE "
           "ALTGR+e SPACE = e SPACE SHIFT+= c",
     L"Zahrada ěš 1.2 + ABc @ € é č"},
    {"sk", "SHIFT+y a h r a d a SPACE 2 3 SPACE NUM KP1 KPDOT KP2 NUM SPACE CAPS a b CAPS c SPACE ALTGR+v SPACE = e SPACE "
           "SHIFT+= c",
     L"Zahrada ľš 1.2 ABc @ é č"},
    {"de", "SHIFT+y a h r a d a SPACE SHIFT+3 SPACE NUM KP1 KPDOT KP2 NUM SPACE CAPS a b CAPS c SPACE ALTGR+q SPACE ALTGR+e "
           "SPACE ` e SPACE [",
     L"Zahrada § 1,2 ABc @ € ê ü"},
    {"pl", "SHIFT+z a h r a d a SPACE NUM KP1 KPDOT KP2 NUM SPACE CAPS a b CAPS c SPACE ALTGR+a ALTGR+l SPACE SHIFT+ALTGR+z",
     L"Zahrada 1,2 ABc ął Ż"},
};

// A person types on the keyboard of their desk (the display's layout, set by the suite with
// setxkbmap): into the system's own edit field of the host and into the note of the loan document,
// the same keys by scan code. The note shows what the system's field shows, which is what the
// layout types, and that is what the document saves.
TEST_F(ForeignHost, TypingOnTheDesksKeyboardGivesWhatTheLayoutTypes) {
  const std::string layout = KeyboardLayout();
  const auto typing = std::find_if(std::begin(kTypings), std::end(kTypings),
                                   [&](const Typing& t) { return t.layout == layout; });
  ASSERT_NE(typing, std::end(kTypings)) << "no keys for the layout " << layout;
  SCOPED_TRACE("keyboard layout " + layout);

  // The host's own field first, once it has the keyboard focus.
  SetForegroundWindow(host_.Handle());
  for (const auto until = std::chrono::steady_clock::now() + 3s;
       GetForegroundWindow() != host_.Handle() && std::chrono::steady_clock::now() < until;)
    PumpFor(50ms);
  SetFocus(host_.Edit());
  PumpFor(200ms);
  ASSERT_EQ(GetFocus(), host_.Edit()) << "the host's field has no keyboard focus";
  const std::string pressed = PressKeys(typing->keys, [] { PumpFor(15ms); }, true);
  ASSERT_EQ(pressed, "");
  // The X server hands the keys on as it goes: the text is what it shows once it stops changing.
  std::wstring reference = TextOf(host_.Edit());
  for (auto still = std::chrono::steady_clock::now(), until = still + 10s; std::chrono::steady_clock::now() < until &&
                                                                          std::chrono::steady_clock::now() - still < 700ms;) {
    PumpFor(50ms);
    if (const std::wstring now = TextOf(host_.Edit()); now != reference) {
      reference = now;
      still = std::chrono::steady_clock::now();
    }
  }
  EXPECT_EQ(reference, typing->text) << "the system's own field";

  std::wstring noted;
  const auto readNote = [&noted](HWND window) {
    const HWND note = NoteOf(window);
    if (!note) return std::string("no note");
    noted = TextOf(note);
    for (auto still = std::chrono::steady_clock::now(), until = still + 10s; std::chrono::steady_clock::now() < until &&
                                                                            std::chrono::steady_clock::now() - still < 700ms;) {
      std::this_thread::sleep_for(50ms);
      if (const std::wstring now = TextOf(note); now != noted) {
        noted = now;
        still = std::chrono::steady_clock::now();
      }
    }
    return std::string();
  };
  const auto clickNote = [](HWND window) {
    const HWND note = NoteOf(window);
    if (!note) return std::string("no note");
    ClickInMiddle(window, note, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    return std::string();
  };
  std::vector<Sighting> seen;
  const PluginResult result = Run(
      LoanDocument(),
      {{kForm, L"Doklad Brenolu", Then({clickNote, TypeKeys(typing->keys, true), readNote, ClickOn(L"OK")})}}, seen);
  EXPECT_TRUE(noted.size() >= reference.size() &&
              noted.compare(noted.size() - reference.size(), reference.size(), reference) == 0)
      << "the note shows \"" << foreign_host::Narrow(noted) << "\"";
  const std::string saved = "Poznamka=N'Montáž linky 3" + foreign_host::Narrow(reference) + "'";
  EXPECT_TRUE(std::any_of(result.executed.begin(), result.executed.end(),
                          [&](const std::string& sql) { return sql.find(saved) != std::string::npos; }))
      << "no batch saved " << saved << "; executed:\n" << [&] {
           std::string all;
           for (const std::string& sql : result.executed) all += sql + "\n";
           return all;
         }();
}

TEST_F(ForeignHost, WithoutAHostWindowTheWindowsAppearUnowned) {
  owner_ = nullptr;
  std::vector<Sighting> seen;
  Run(Command((kFixtures / "installed.fix").string(), 871, -2), {{kForm, L"O pluginu", Press(VK_ESCAPE)}}, seen);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].owner, nullptr);
}

}  // namespace
