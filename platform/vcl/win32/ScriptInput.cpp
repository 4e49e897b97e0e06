// ScriptInput: console commands as posted mouse and keyboard input to the native controls.
#include "vcl/win32/ScriptInput.h"

#include <algorithm>
#include <cstring>

#include "vcl/win32/KeyStrokes.h"

namespace win32driver {

namespace {

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u" \t\r\n");
  if (first == std::u16string::npos) return std::u16string();
  const size_t last = text.find_last_not_of(u" \t\r\n");
  return text.substr(first, last - first + 1);
}

LPARAM Point(int32_t x, int32_t y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// A left click at a point of a window's client area, as the mouse sends it. The button's release
// is queued with its press: a control that follows the mouse in a loop of its own once pressed (a
// tree or a list watching for a drag) reads it from the queue, as it would a person's.
void PostClick(HWND window, int32_t x, int32_t y, const PumpMessages& pump) {
  PostMessageW(window, WM_MOUSEMOVE, 0, Point(x, y));
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, Point(x, y));
  pump();
}

void PostClickInMiddle(HWND window, const PumpMessages& pump) {
  RECT box{};
  GetClientRect(window, &box);
  PostClick(window, box.right / 2, box.bottom / 2, pump);
}

void PostKey(HWND window, UINT message, WPARAM key, bool alt, bool up) {
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  LPARAM flags = 1 | (static_cast<LPARAM>(scan) << 16);
  if (alt) flags |= 1 << 29;
  if (up) flags |= (1u << 30) | (1u << 31);
  PostMessageW(window, message, key, flags);
}

void PostCharacter(HWND window, const KeyStroke& stroke) {
  const UINT scan = stroke.key ? MapVirtualKeyW(stroke.key, MAPVK_VK_TO_VSC) : 0;
  PostMessageW(window, WM_CHAR, stroke.character, 1 | (static_cast<LPARAM>(scan) << 16));
}

// One stroke to the window that has the focus now, modifiers pressed around it.
void PostStroke(HWND fallback, const KeyStroke& stroke, const PumpMessages& pump) {
  HWND target = GetFocus();
  if (!target) target = fallback;
  if (stroke.key == 0) {
    PostCharacter(target, stroke);
    pump();
    return;
  }
  const UINT down = stroke.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = stroke.alt ? WM_SYSKEYUP : WM_KEYUP;
  if (stroke.ctrl) PostKey(target, down, VK_CONTROL, stroke.alt, false);
  if (stroke.alt) PostKey(target, WM_SYSKEYDOWN, VK_MENU, true, false);
  if (stroke.shift) PostKey(target, down, VK_SHIFT, stroke.alt, false);
  PostKey(target, down, stroke.key, stroke.alt, false);
  // The character goes where the key went, as the system's translation of the key sends it.
  if (stroke.character) PostCharacter(target, stroke);
  pump();
  // The key's own release goes wherever the focus went meanwhile.
  if (HWND now = GetFocus()) target = now;
  PostKey(target, up, stroke.key, stroke.alt, true);
  if (stroke.shift) PostKey(target, up, VK_SHIFT, stroke.alt, true);
  if (stroke.alt) PostKey(target, WM_KEYUP, VK_MENU, false, true);
  if (stroke.ctrl) PostKey(target, up, VK_CONTROL, stroke.alt, true);
  pump();
}

bool Reachable(const NativeControl& c) { return IsWindowVisible(c.window) && IsWindowEnabled(c.window); }

// Moves the focus to a control as a person's click or Tab would.
void FocusControl(const NativeControl& c, const PumpMessages& pump) {
  if (GetFocus() == c.input) return;
  SetFocus(c.input);
  pump();
}

std::u16string Choose(NativeForm& form, const NativeControl& c, const std::u16string& item, const PumpMessages& pump) {
  if (c.kind == u"combo") {
    const auto found = std::find(c.last.items.begin(), c.last.items.end(), item);
    if (found == c.last.items.end()) return form.View()->Choose(c.name, item);
    FocusControl(c, pump);
    SendMessageW(c.window, CB_SETCURSEL, static_cast<WPARAM>(found - c.last.items.begin()), 0);
    PostMessageW(GetParent(c.window), WM_COMMAND, MAKEWPARAM(c.id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(c.window));
    pump();
    return std::u16string();
  }
  if (c.kind == u"list") {
    for (size_t r = 0; r < c.last.rows.size(); ++r) {
      if (c.last.rows[r].cells.empty() || c.last.rows[r].cells[0] != item) continue;
      SendMessageW(c.window, LVM_ENSUREVISIBLE, r, FALSE);
      RECT box{};
      box.left = LVIR_LABEL;
      SendMessageW(c.window, LVM_GETITEMRECT, r, reinterpret_cast<LPARAM>(&box));
      PostClick(c.window, (box.left + box.right) / 2, (box.top + box.bottom) / 2, pump);
      return std::u16string();
    }
  }
  if (c.kind == u"pages") {
    for (size_t i = 0; i < c.last.items.size(); ++i) {
      if (c.last.items[i] != item) continue;
      RECT box{};
      SendMessageW(c.window, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&box));
      PostClick(c.window, (box.left + box.right) / 2, (box.top + box.bottom) / 2, pump);
      return std::u16string();
    }
  }
  // No such item (or a page named by its sheet): the form says so, or chooses it itself.
  return form.View()->Choose(c.name, item);
}

std::u16string ClickNode(NativeForm& form, const NativeControl& c, const std::vector<std::u16string>& path,
                         bool onState, const PumpMessages& pump) {
  for (size_t i = 0; i < c.last.nodes.size() && i < c.treeItems.size(); ++i) {
    if (NodePath(c.last.nodes, i) != path) continue;
    HTREEITEM item = c.treeItems[i];
    SendMessageW(c.window, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT box{};
    // The tree reads the node from the rectangle it is to fill.
    std::memcpy(&box, &item, sizeof item);
    if (!SendMessageW(c.window, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box))) break;
    int32_t x = (box.left + box.right) / 2;
    if (onState) {
      // The check box stands left of the node's picture and text: the nearest point the tree
      // itself says is on it.
      TVHITTESTINFO hit{};
      for (x = box.left - 1; x > 0; --x) {
        hit.pt = {x, (box.top + box.bottom) / 2};
        SendMessageW(c.window, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags & TVHT_ONITEMSTATEICON) break;
      }
    }
    PostClick(c.window, x, (box.top + box.bottom) / 2, pump);
    return std::u16string();
  }
  return form.View()->ClickNode(c.name, path, onState);
}

}  // namespace

ScriptCommand ParseCommand(const std::u16string& line) {
  ScriptCommand command;
  const std::u16string trimmed = Trimmed(line);
  const size_t space = trimmed.find(u' ');
  command.verb = trimmed.substr(0, space);
  command.rest = space == std::u16string::npos ? std::u16string() : Trimmed(trimmed.substr(space + 1));
  const size_t space2 = command.rest.find(u' ');
  command.name = command.rest.substr(0, space2);
  command.argument = space2 == std::u16string::npos ? std::u16string() : Trimmed(command.rest.substr(space2 + 1));
  return command;
}

std::vector<std::u16string> NodePathOf(const std::u16string& argument) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (size_t slash; (slash = argument.find(u'/', start)) != std::u16string::npos; start = slash + 1)
    parts.push_back(argument.substr(start, slash - start));
  parts.push_back(argument.substr(start));
  return parts;
}

std::u16string GiveInput(NativeForm& form, const ScriptCommand& command, const PumpMessages& pump) {
  IFormView* view = form.View();
  if (!view) return u"the window is closed";
  const std::u16string& verb = command.verb;
  if (verb == u"key") {
    const std::optional<KeyStroke> stroke = StrokeForKeyName(command.rest);
    if (!stroke) return u"unknown key " + command.rest;
    if (!view->IsEnabled()) return view->PressKey(0);
    PostStroke(form.Window(), *stroke, pump);
    return std::u16string();
  }
  if (verb == u"close") {
    if (!view->IsEnabled()) return view->Close();
    PostMessageW(form.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
    return std::u16string();
  }
  const std::u16string& target = verb == u"click" || verb == u"tick" || verb == u"untick" || verb == u"focus"
                                     ? command.rest
                                     : command.name;
  // Clicks find a control by caption too; the other commands by name.
  const NativeControl* c = form.Find(target, verb == u"click");
  const bool reachable = c && Reachable(*c) && view->IsEnabled();
  if (verb == u"click") {
    if (!reachable) return view->Click(target);
    PostClickInMiddle(c->button ? c->button : c->window, pump);
  } else if (verb == u"tick" || verb == u"untick") {
    if (!reachable || c->kind != u"check") return view->Tick(target, verb == u"tick");
    if (c->last.checked != (verb == u"tick")) PostClickInMiddle(c->window, pump);
  } else if (verb == u"type") {
    if (!reachable) {
      std::u16string refused = view->Focus(command.name);
      return refused.empty() ? view->TypeText(command.argument) : refused;
    }
    FocusControl(*c, pump);
    for (const KeyStroke& stroke : StrokesForText(command.argument)) PostStroke(c->input, stroke, pump);
  } else if (verb == u"focus") {
    if (!reachable) return view->Focus(target);
    FocusControl(*c, pump);
  } else if (verb == u"choose") {
    if (!reachable) return view->Choose(command.name, command.argument);
    return Choose(form, *c, command.argument, pump);
  } else if (verb == u"node" || verb == u"state") {
    const std::vector<std::u16string> path = NodePathOf(command.argument);
    if (!reachable) return view->ClickNode(command.name, path, verb == u"state");
    return ClickNode(form, *c, path, verb == u"state", pump);
  } else {
    return u"unknown command " + verb;
  }
  return form.TakeRefusal();
}

}  // namespace win32driver
