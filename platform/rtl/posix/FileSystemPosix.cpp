// FileSystem on Linux: names are UTF-8 bytes; files are replaced through mkostemp and rename and
// read through a descriptor opened without blocking.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "rtl/FileSystem.h"
#include "sysrt/Descriptor.h"

namespace {

mode_t DefaultMode() {
  // The mask can only be read by setting it, so it is set to 0 and then put back; with a mask of
  // 022 the mode is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

// Linux names are bytes, by convention UTF-8; a text that is no valid UTF-16 still gets a name.
std::filesystem::path ToPath(StringView name) { return std::filesystem::path(ToUtf8(name)); }
String FromPath(const std::filesystem::path& path) { return FromUtf8(path.native()); }
std::string PathText(const std::filesystem::path& path) { return path.native(); }
std::filesystem::path PathFromText(std::string_view text) { return std::filesystem::path(std::string(text)); }

struct ReplacementFile::Platform {
  std::filesystem::path real;  // the file replaced: the target with its links followed
  std::string temporary;       // empty once renamed or removed
  Descriptor file;
  mode_t mode = 0;
  int writeError = 0;

  // Closes the descriptor and unlinks the temporary file; emptying the name makes a second call,
  // such as the destructor's after a failed Commit, do nothing.
  void Discard() {
    file.Close();
    if (!temporary.empty()) ::unlink(std::exchange(temporary, std::string()).c_str());
  }
};

std::optional<ReplacementFile> ReplacementFile::Create(const std::filesystem::path& target, std::string& error) {
  std::error_code failure;
  std::filesystem::path real = target;
  // An existing target is resolved to its real path, so a symbolic link is kept and the file it
  // points to is replaced; a missing target keeps the given path.
  if (std::filesystem::exists(target, failure)) real = std::filesystem::canonical(target, failure);
  if (failure) {
    error = failure.message();
    return std::nullopt;
  }
  auto platform = std::make_unique<Platform>();
  platform->mode = DefaultMode();
  struct stat status {};
  // When a file already stands there, its kind and writability are checked, and its permission
  // bits, including setuid, setgid and sticky, are carried over to the replacement.
  if (::stat(real.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      error = "it is not a regular file";
      return std::nullopt;
    }
    if (::access(real.c_str(), W_OK) != 0) {
      error = Reason(errno);
      return std::nullopt;
    }
    platform->mode = status.st_mode & 07777;
  }
  const std::filesystem::path folder = real.has_parent_path() ? real.parent_path() : std::filesystem::path(".");
  // The temporary file lies in the same folder, so the final rename stays within one file system;
  // its name starts with a dot, and mkostemp fills in the six X.
  std::string temporary = (folder / ("." + real.filename().string() + ".XXXXXX")).string();
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) {
    error = Reason(errno);
    return std::nullopt;
  }
  platform->real = std::move(real);
  platform->temporary = std::move(temporary);
  platform->file = std::move(file);
  return ReplacementFile(std::move(platform));
}

ReplacementFile::ReplacementFile(std::unique_ptr<Platform> platform) : platform_(std::move(platform)) {}
ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept = default;

ReplacementFile::~ReplacementFile() {
  if (platform_) platform_->Discard();
}

void ReplacementFile::Write(std::string_view data) {
  Platform& p = *platform_;
  // A partial write loops on the rest and EINTR retries; the first other error is kept, later
  // writes are skipped, and Commit reports the error.
  while (p.writeError == 0 && !data.empty()) {
    const ssize_t written = ::write(p.file.get(), data.data(), data.size());
    if (written < 0) {
      if (errno != EINTR) p.writeError = errno;
      continue;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
}

bool ReplacementFile::Commit(std::string& error) {
  Platform& p = *platform_;
  int problem = p.writeError;
  // The mode is set and the data flushed before the rename, so the target name only comes to point
  // at the new file once its permissions and data are in place.
  if (problem == 0 && (::fchmod(p.file.get(), p.mode) != 0 || ::fsync(p.file.get()) != 0)) problem = errno;
  if (problem == 0 && !p.file.Close()) problem = errno;
  if (problem == 0 && ::rename(p.temporary.c_str(), p.real.c_str()) != 0) problem = errno;
  // On any failure the temporary file is removed and the target stays as it was.
  if (problem != 0) {
    error = Reason(problem);
    p.Discard();
    return false;
  }
  // Emptying the name keeps the destructor's Discard from unlinking a name the file no longer has.
  p.temporary.clear();
  return true;
}

FileContents ReadRegularFile(const std::filesystem::path& path, size_t limit) {
  using Outcome = FileContents::Outcome;
  // Non-blocking, so that a FIFO given by mistake is refused below rather than waited on.
  const Descriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (in.get() < 0) return {Outcome::CannotRead, {}, Reason(errno)};
  struct stat status {};
  // The checks use the opened descriptor rather than the path, so they apply to the very file that
  // is read.
  if (::fstat(in.get(), &status) != 0) return {Outcome::CannotRead, {}, Reason(errno)};
  if (!S_ISREG(status.st_mode)) return {Outcome::NotRegular, {}, {}};
  // The size is checked before reading, so an oversized file is refused without reading any of it.
  if (static_cast<uint64_t>(status.st_size) > limit) return {Outcome::TooLarge, {}, {}};
  FileContents contents;
  if (const int error = in.ReadAll(contents.bytes, limit)) return {Outcome::CannotRead, {}, Reason(error)};
  if (contents.bytes.size() > limit) return {Outcome::TooLarge, {}, {}};  // it grew while being read
  return contents;
}
