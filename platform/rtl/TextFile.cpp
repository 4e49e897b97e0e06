// TextFile: encoding through sysrt, and files replaced whole through a temporary file beside them.
#include "rtl/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>

#include "rtl/Convert.h"
#include "sysrt/sysrt.h"

namespace {

// A new file beside `real` that nobody else has opened: created exclusively under a fresh name,
// with the user's default mode. Removed again unless Keep() is called.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& real) {
    std::random_device random;
    const std::filesystem::path folder = real.has_parent_path() ? real.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      path_ = (folder / ("." + real.filename().string() + "." + std::to_string(random()) + ".tmp")).string();
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    error_ = fd_ < 0 ? errno : 0;
    created_ = fd_ >= 0;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !kept_) ::unlink(path_.c_str());
  }

  // 0, or the errno of what failed: creating the file, writing, flushing or closing it.
  int error() const { return error_; }
  const std::string& path() const { return path_; }

  void Write(std::string_view bytes) {
    while (error_ == 0 && !bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }
  void SetMode(mode_t mode) {
    if (error_ == 0 && ::fchmod(fd_, mode) != 0) error_ = errno;
  }
  // Flushes the text to the disk and closes the file (a late write error shows here).
  void Finish() {
    if (fd_ < 0) return;
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (::close(std::exchange(fd_, -1)) != 0 && error_ == 0) error_ = errno;
  }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool created_ = false;
  bool kept_ = false;
};

EInOutError CannotWrite(StringView path, int error) {
  return EInOutError(u"Cannot write file \"" + String(path) + u"\": " + FromUtf8(std::strerror(error)));
}

}  // namespace

std::string EncodeText(StringView text, uint32_t codePage) {
  const auto length = static_cast<int32_t>(text.size());
  const int32_t size = SysWideCharToMultiByte(codePage, text.data(), length, nullptr, 0, nullptr);
  if (size < 0) throw EConvertError(u"No mapping for the code page " + IntToStr(codePage));
  std::string bytes(static_cast<size_t>(size), '\0');
  SysWideCharToMultiByte(codePage, text.data(), length, bytes.data(), size, nullptr);
  return bytes;
}

void WriteFileWhole(StringView path, std::string_view bytes) {
  const std::filesystem::path target(ToUtf8(path));
  // A symbolic link stays a link: the file it names is the one replaced.
  std::error_code failure;
  const std::filesystem::path real =
      std::filesystem::exists(target, failure) ? std::filesystem::canonical(target, failure) : target;
  if (failure) throw CannotWrite(path, failure.value());
  struct stat status {};
  const bool exists = ::stat(real.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode))
    throw EInOutError(u"Cannot write file \"" + String(path) + u"\": it is not a regular file");
  if (exists && ::access(real.c_str(), W_OK) != 0) throw CannotWrite(path, errno);

  TemporaryFile temporary(real);
  temporary.Write(bytes);
  if (exists) temporary.SetMode(status.st_mode & 07777);
  temporary.Finish();
  if (temporary.error() != 0) throw CannotWrite(path, temporary.error());
  if (::rename(temporary.path().c_str(), real.c_str()) != 0) throw CannotWrite(path, errno);
  temporary.Keep();
}

void WriteTextFile(StringView path, StringView text, uint32_t codePage) {
  WriteFileWhole(path, EncodeText(text, codePage));
}
