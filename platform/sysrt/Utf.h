// Utf: conversions between the UTF-16 text of the interfaces and the UTF-8 of files, the terminal
// and the loader. Internal to sysrt. Malformed input never fails: an unpaired surrogate or an
// invalid byte sequence becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sysrt {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// Reports whether `text` is well-formed UTF-8 (files this library writes always are).
bool IsValidUtf8(std::string_view text);
// Reports whether `text` is well-formed UTF-16: every surrogate in a pair, so that its UTF-8 form
// reads back as the same text.
bool IsWellFormedUtf16(std::u16string_view text);
// `bytes` for a message: well-formed UTF-8 as it is, every other byte as "\xNN".
std::string EscapeInvalidUtf8(std::string_view bytes);
// Copies UTF-8 text into a caller's buffer of `size` bytes, zero-terminated and cut to fit (nothing
// when the buffer is null or empty), and returns the text's full length.
int32_t CopyToBuffer(std::string_view text, char* buffer, int32_t size);

}  // namespace sysrt
