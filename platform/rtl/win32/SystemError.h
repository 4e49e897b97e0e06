// SystemError (Windows only): the system's own text of a Win32 error code, for messages that name
// why a file could not be made, read or replaced.
#pragma once

#include <cstdint>
#include <string>

// The code's text in UTF-8, without its closing full stop and line break; "Windows error N" when
// the system has none.
std::string SystemErrorText(uint32_t code);
