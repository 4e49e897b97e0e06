// KeyStrokes: the keyboard layout and key names of the form library, for posted input.
#include "vcl/win32/KeyStrokes.h"

#include "vcl/Keyboard.h"
#include "vcl/Menus.h"

namespace win32driver {

// One stroke per UTF-16 unit, each keyed on the layout read once before the loop. A carriage
// return becomes Enter with no character. A character the layout has no key for keeps key 0 and no
// Shift, so it arrives by its character alone.
std::vector<KeyStroke> StrokesForText(const std::u16string& text) {
  const uint32_t layout = ActiveKeyboardLayout();
  std::vector<KeyStroke> strokes;
  for (const char16_t c : text) {
    KeyStroke stroke;
    if (c == u'\r') {
      stroke.key = VK_RETURN;
    } else {
      if (const std::optional<TKeyStroke> key = KeyForChar(c, layout)) {
        stroke.key = key->key;
        stroke.shift = key->shift;
      }
      stroke.character = c;
    }
    strokes.push_back(stroke);
  }
  return strokes;
}

// Splits the form library's shortcut into its key and modifiers, and asks the active layout what
// that key types with those modifiers. Anything below U+0020 is dropped to 0, so such keys bring
// no character message.
std::optional<KeyStroke> StrokeForKeyName(const std::u16string& name) {
  const std::optional<TShortCut> shortcut = TextToShortCut(name);
  if (!shortcut) return std::nullopt;
  const TShiftState shift = ShortCutShift(*shortcut);
  const uint16_t key = ShortCutKey(*shortcut);
  const char16_t c = CharForKey(key, shift, ActiveKeyboardLayout());
  return KeyStroke{key, shift.shift, shift.ctrl, shift.alt, c >= 0x20 ? c : char16_t{0}};
}

}  // namespace win32driver
