// FileSystem: see the header. Only the exclusive creation of the temporary file differs between
// the platforms: the C library's "x" mode on Linux, the runtime's _O_EXCL open on Windows (whose
// C library knows no "x").
#include "rtl/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#endif

#include "rtl/Format.h"

namespace {

// A new file opened for writing bytes; null (errno set) when the name exists or cannot be made.
std::FILE* CreateNewFile(const std::filesystem::path& path) {
#if defined(_WIN32)
  int descriptor = -1;
  if (_wsopen_s(&descriptor, path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYNO,
                _S_IREAD | _S_IWRITE) != 0)
    return nullptr;
  std::FILE* const file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);
  return file;
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

}  // namespace

#if defined(_WIN32)
std::filesystem::path ToPath(StringView name) { return std::filesystem::path(std::u16string(name)); }
String FromPath(const std::filesystem::path& path) { return path.u16string(); }
#else
// Linux names are bytes, by convention UTF-8; a text that is no valid UTF-16 still gets a name.
std::filesystem::path ToPath(StringView name) { return std::filesystem::path(ToUtf8(name)); }
String FromPath(const std::filesystem::path& path) { return FromUtf8(path.native()); }
#endif

void WriteWholeFile(StringView name, std::string_view bytes) {
  namespace fs = std::filesystem;
  const fs::path target = ToPath(name);
  const auto failure = [&](const std::string& why) {
    return EInOutError(Format(u"The file %s cannot be written: %s", {String(name), FromUtf8(why)}));
  };
  std::random_device random;
  fs::path temporary;
  std::FILE* file = nullptr;
  for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
    temporary = target.parent_path() /
                (u"." + target.filename().u16string() + u"." + FromUtf8(std::to_string(random())) + u".part");
    file = CreateNewFile(temporary);
  }
  if (file == nullptr) throw failure(std::strerror(errno));
  struct Cleanup {
    const fs::path& path;
    bool done = false;
    ~Cleanup() {
      std::error_code ignored;
      if (!done) fs::remove(path, ignored);
    }
  } cleanup{temporary};
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written) throw failure(std::strerror(written ? errno : writeError));
  std::error_code renamed;
  fs::rename(temporary, target, renamed);
  if (renamed) throw failure(renamed.message());
  cleanup.done = true;
}
