// FileSystem: file names and whole-file writes as the units need them on either platform.
//
// Names are String (UTF-16) inside; ToPath gives the name the platform's file functions take
// (UTF-8 on Linux, UTF-16 on Windows, so no character is lost on either), FromPath the reverse.
// WriteWholeFile replaces a file with new contents whole or not at all: the bytes go to a new
// temporary file beside it (created exclusively, never an existing file or link), which is renamed
// over the target once complete; any failure removes the temporary file, leaves an earlier file
// as it was and raises EInOutError naming the file and the reason.
#pragma once

#include <filesystem>
#include <string_view>

#include "rtl/Exceptions.h"
#include "rtl/String.h"

class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

std::filesystem::path ToPath(StringView name);
String FromPath(const std::filesystem::path& path);

void WriteWholeFile(StringView name, std::string_view bytes);
