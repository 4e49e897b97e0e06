// Keyboard: the physical keys of the two layouts, row by row.
#include "vcl/Keyboard.h"

#include "sysrt/sysrt.h"

namespace {

// One physical key: what it gives on the US and on the Czech layout.
struct TPhysicalKey {
  uint16_t usKey;
  char16_t usNormal;
  char16_t usShift;
  uint16_t czKey;
  char16_t czNormal;
  char16_t czShift;
};

// The keys that type characters, other than the letters (which differ only in Y and Z). The
// Czech layout's dead keys (acute, caron, diaeresis) are given by the accents they type alone.
constexpr TPhysicalKey kKeys[] = {
    {'1', u'1', u'!', '1', u'+', u'1'},
    {'2', u'2', u'@', '2', u'ě', u'2'},
    {'3', u'3', u'#', '3', u'š', u'3'},
    {'4', u'4', u'$', '4', u'č', u'4'},
    {'5', u'5', u'%', '5', u'ř', u'5'},
    {'6', u'6', u'^', '6', u'ž', u'6'},
    {'7', u'7', u'&', '7', u'ý', u'7'},
    {'8', u'8', u'*', '8', u'á', u'8'},
    {'9', u'9', u'(', '9', u'í', u'9'},
    {'0', u'0', u')', '0', u'é', u'0'},
    {VK_OEM_MINUS, u'-', u'_', VK_OEM_PLUS, u'=', u'%'},
    {VK_OEM_PLUS, u'=', u'+', VK_OEM_2, u'´', u'ˇ'},
    {VK_OEM_4, u'[', u'{', VK_OEM_4, u'ú', u'/'},
    {VK_OEM_6, u']', u'}', VK_OEM_6, u')', u'('},
    {VK_OEM_1, u';', u':', VK_OEM_1, u'ů', u'"'},
    {VK_OEM_7, u'\'', u'"', VK_OEM_7, u'§', u'!'},
    {VK_OEM_5, u'\\', u'|', VK_OEM_5, u'¨', u'\''},
    {VK_OEM_COMMA, u',', u'<', VK_OEM_COMMA, u',', u'?'},
    {VK_OEM_PERIOD, u'.', u'>', VK_OEM_PERIOD, u'.', u':'},
    {VK_OEM_2, u'/', u'?', VK_OEM_MINUS, u'-', u'_'},
    {VK_OEM_3, u'`', u'~', VK_OEM_3, u';', u'°'},
    {VK_SPACE, u' ', u' ', VK_SPACE, u' ', u' '},
};

bool Czech(uint32_t layout) { return (layout & 0xFFFF) == kLayoutCzech; }

// The letter key's code on a layout: the Czech layout swaps Y and Z.
uint16_t LetterKey(char16_t upper, uint32_t layout) {
  if (Czech(layout) && upper == u'Y') return 'Z';
  if (Czech(layout) && upper == u'Z') return 'Y';
  return upper;
}

}  // namespace

uint32_t ActiveKeyboardLayout() { return SysGetKeyboardLayout(); }

std::optional<TKeyStroke> KeyForChar(char16_t c, uint32_t layout) {
  if (c >= u'a' && c <= u'z') return TKeyStroke{static_cast<uint16_t>(c - u'a' + u'A'), false};
  if (c >= u'A' && c <= u'Z') return TKeyStroke{static_cast<uint16_t>(c), true};
  const bool czech = Czech(layout);
  for (const TPhysicalKey& k : kKeys) {
    const uint16_t key = czech ? k.czKey : k.usKey;
    if (c == (czech ? k.czNormal : k.usNormal)) return TKeyStroke{key, false};
    if (c == (czech ? k.czShift : k.usShift)) return TKeyStroke{key, true};
  }
  return std::nullopt;
}

char16_t LayoutFreeChar(uint16_t key, TShiftState shift) {
  if (shift.ctrl || shift.alt) return 0;
  switch (key) {
    case VK_RETURN:
      return u'\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_BACK:
      return u'\b';
    default:
      return 0;
  }
}

char16_t CharForKey(uint16_t key, TShiftState shift, uint32_t layout) {
  if (shift.ctrl || shift.alt) return 0;
  if (const char16_t c = LayoutFreeChar(key, shift)) return c;
  if (key >= u'A' && key <= u'Z') return shift.shift ? key : static_cast<char16_t>(key - u'A' + u'a');
  const bool czech = Czech(layout);
  for (const TPhysicalKey& k : kKeys) {
    if ((czech ? k.czKey : k.usKey) != key) continue;
    return czech ? (shift.shift ? k.czShift : k.czNormal) : (shift.shift ? k.usShift : k.usNormal);
  }
  return 0;
}

std::optional<TKeyStroke> UsKeyOnLayout(char16_t c, uint32_t layout) {
  if (c >= u'a' && c <= u'z') return TKeyStroke{LetterKey(static_cast<char16_t>(c - u'a' + u'A'), layout), false};
  if (c >= u'A' && c <= u'Z') return TKeyStroke{LetterKey(c, layout), true};
  for (const TPhysicalKey& k : kKeys) {
    const bool shifted = c == k.usShift && c != k.usNormal;
    if (c != k.usNormal && !shifted) continue;
    return TKeyStroke{Czech(layout) ? k.czKey : k.usKey, shifted};
  }
  return std::nullopt;
}
