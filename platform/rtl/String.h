// String: the text type of the whole plug-in. UTF-16 code units, as on the platform the system
// was designed for: lengths, positions and "first N characters" count UTF-16 units. Conversion
// to UTF-8 happens only at the edges (files, terminal, HTTP).
#pragma once

#include <string>
#include <string_view>

using String = std::u16string;
using StringView = std::u16string_view;

// Converts UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(StringView text);
// Converts UTF-8 to UTF-16; an invalid byte sequence becomes U+FFFD.
String FromUtf8(std::string_view text);
