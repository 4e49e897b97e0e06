// MessageText: a message of the plug-in as the system's message box shows it. Messages carry
// emphasis marks (U+0001, U+0003) that only the host's message windows render, and separate lines
// with a lone CR, which the system's box does not break on.
#pragma once

#include <string>
#include <string_view>

namespace sysrt {

// The text without emphasis marks, every lone CR made a CR LF.
std::u16string MessageBoxText(std::u16string_view text);

}  // namespace sysrt
