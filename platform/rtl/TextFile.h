// TextFile: text written to files in a code page, through the system's code-page conversion.
// CP_ACP is the system's default code page (sysrt.h); a character the code page lacks is written
// as "?". A file is replaced whole or not at all. Errors are EInOutError naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/FileSystem.h"
#include "rtl/String.h"

// The text's bytes in the code page; raises EConvertError for a code page the system lacks.
std::string EncodeText(StringView text, uint32_t codePage);
// Writes (replacing, as WriteFileWhole) a file with the text's bytes in the code page, without a
// byte-order mark.
void WriteTextFile(StringView path, StringView text, uint32_t codePage);
