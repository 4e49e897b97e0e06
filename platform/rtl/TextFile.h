// TextFile: text written to files in a code page, through the system's code-page conversion.
// CP_ACP is the system's default code page (sysrt.h); a character the code page lacks is written
// as "?". A file is replaced whole or not at all. Errors are EInOutError naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/Exceptions.h"
#include "rtl/String.h"

class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// The text's bytes in the code page; raises EConvertError for a code page the system lacks.
std::string EncodeText(StringView text, uint32_t codePage);
// Replaces a file by the bytes, whole or not at all: they go to a new temporary file beside it
// (created exclusively, never through a link), which is flushed to the disk and renamed over the
// file. A failure (a full disk, a folder that takes no new file) leaves the earlier file as it was
// and removes the temporary one. An existing file keeps its mode, a new one gets the user's
// default; a symbolic link to an existing file stays, the file it names is replaced. A target that
// exists but is no regular file is refused.
void WriteFileWhole(StringView path, std::string_view bytes);
// Writes (replacing, as WriteFileWhole) a file with the text's bytes in the code page, without a
// byte-order mark.
void WriteTextFile(StringView path, StringView text, uint32_t codePage);
