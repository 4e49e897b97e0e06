// FileSystem: what is the same on both platforms (see the header); the platforms' own parts are in
// posix/FileSystemPosix.cpp and win32/FileSystemWin32.cpp.
#include "rtl/FileSystem.h"

#include "rtl/Format.h"

void WriteFileWhole(StringView name, std::string_view bytes) {
  const auto failure = [&](const std::string& why) {
    return EInOutError(Format(u"The file %s cannot be written: %s", {String(name), FromUtf8(why)}));
  };
  std::string error;
  std::optional<ReplacementFile> file = ReplacementFile::Create(ToPath(name), error);
  if (!file) throw failure(error);
  file->Write(bytes);
  if (!file->Commit(error)) throw failure(error);
}
