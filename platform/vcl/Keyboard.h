// Keyboard: the keyboard layouts of the system (US 0x0409 and Czech 0x0405), which decide the
// virtual-key code and the character of each physical key. A person types characters (the layout
// says which key and Shift give each one); a keyboard-emulating reader presses the keys of a US
// keyboard whatever layout is active, so on the Czech layout its digits arrive as accented
// letters and its "-" as the key with code 187, which types "=".
#pragma once

#include <cstdint>
#include <optional>

#include "vcl/Controls.h"

inline constexpr uint32_t kLayoutUS = 0x0409;
inline constexpr uint32_t kLayoutCzech = 0x0405;

inline constexpr uint16_t VK_OEM_1 = 0xBA;
inline constexpr uint16_t VK_OEM_PLUS = 0xBB;
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;
inline constexpr uint16_t VK_OEM_MINUS = 0xBD;
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint16_t VK_OEM_2 = 0xBF;
inline constexpr uint16_t VK_OEM_3 = 0xC0;
inline constexpr uint16_t VK_OEM_4 = 0xDB;
inline constexpr uint16_t VK_OEM_5 = 0xDC;
inline constexpr uint16_t VK_OEM_6 = 0xDD;
inline constexpr uint16_t VK_OEM_7 = 0xDE;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;

// A key with its Shift state.
struct TKeyStroke {
  uint16_t key = 0;
  bool shift = false;
};

// The active layout (sysrt's, shared by the whole process).
uint32_t ActiveKeyboardLayout();
// The key and Shift state that type `c` on `layout`; nullopt when no key does.
std::optional<TKeyStroke> KeyForChar(char16_t c, uint32_t layout);
// The character a key types whatever the layout: Enter, Escape and Backspace without Ctrl or Alt.
char16_t LayoutFreeChar(uint16_t key, TShiftState shift);
// The character a key types on `layout` with the modifiers (0: none; Ctrl and Alt type none).
char16_t CharForKey(uint16_t key, TShiftState shift, uint32_t layout);
// The key that the physical key which types `c` on a US keyboard has on `layout`.
std::optional<TKeyStroke> UsKeyOnLayout(char16_t c, uint32_t layout);
