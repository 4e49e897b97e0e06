// KeyStrokes: what a person's keyboard sends for a script's text and key names, in plain types,
// for the window driver's posted input. Typing a text is one stroke per character on the active
// keyboard layout of the form library (Shift where the layout needs it; a character without a key
// arrives as the character alone); a key name is the form library's ("Enter", "F12", "Ctrl+C",
// "Alt+1"). Each stroke carries the character the key types, as the system's layout would make it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win32driver {

struct KeyStroke {
  uint16_t key = 0;        // virtual-key code; 0 for a character without a key
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  // The printable character the stroke types (0: none), which the system's character message
  // brings after the key goes down; Enter, Escape and Backspace type by their keys alone.
  char16_t character = 0;
};

// The strokes that type `text` on the active keyboard layout.
std::vector<KeyStroke> StrokesForText(const std::u16string& text);
// The stroke of a key name; nullopt for a name the form library does not know.
std::optional<KeyStroke> StrokeForKeyName(const std::u16string& name);

}  // namespace win32driver
