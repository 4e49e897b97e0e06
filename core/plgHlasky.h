// Messages and languages: the message table and the routines that give a row's text in the
// user's language.
#pragma once

#include <cstdint>

// Index 0..344 into the message table; 0 means no text.
using TplgTxt = uint16_t;
