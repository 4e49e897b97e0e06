// ScriptInput: the console's commands played against real windows. A console script
// (click NAME | type NAME TEXT | key KEY | tick NAME | untick NAME | choose NAME ITEM |
// node NAME A/B | state NAME A/B | focus NAME | close) becomes the input a person's mouse and
// keyboard would give the native controls: mouse clicks posted at a control's middle (a row's,
// a tab's, a tree node's label or check box), key strokes posted to the window that has the
// focus, the focus moved to the control a person clicks or tabs into, the close box's system
// command. The native windows turn that into the form's input (NativeForm.h), so a script runs
// unchanged against real windows. A combo box item is chosen as its drop-down list reports a
// choice (the list's selection and its notification), and a component without a window of its
// own (a menu item, an action) takes the click from the form directly. A control the form does
// not show or has disabled gets the form's own refusal, as on the console.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/win32/NativeForm.h"

namespace win32driver {

struct ScriptCommand {
  std::u16string verb;      // click, type, key, ...
  std::u16string rest;      // everything after the verb
  std::u16string name;      // the first word of `rest`
  std::u16string argument;  // the rest after `name`
};

ScriptCommand ParseCommand(const std::u16string& line);
// The "A/B/C" path of a tree node command.
std::vector<std::u16string> NodePathOf(const std::u16string& argument);

// Delivers the messages the posted input caused and syncs the windows (the driver's pump).
using PumpMessages = std::function<void()>;

// Gives one command's input to the form's windows, pumping after each stroke and click. Returns
// why the input could not be given, empty when it was (or the command gives none).
std::u16string GiveInput(NativeForm& form, const ScriptCommand& command, const PumpMessages& pump);

}  // namespace win32driver
