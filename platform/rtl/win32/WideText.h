// WideText (Windows only): text between UTF-8, as the rest of the code keeps it, and the UTF-16
// of the system's wide functions (wchar_t is 16 bits there), through the runtime's own conversion.
#pragma once

#include <string>
#include <string_view>

std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);
