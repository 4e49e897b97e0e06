// OutputFile: temporary file beside the target, renamed over it when complete.
#include "host/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// The umask can only be read by setting it, so it is set to 0 and put back at once; with a umask
// of 022 the result is 0666 & ~022 = 0644.
mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<OutputFile> OutputFile::Create(const std::filesystem::path& target, std::string& error) {
  std::error_code failure;
  std::filesystem::path real = target;
  // canonical follows symbolic links, so the later rename replaces the file a link points to and
  // leaves the link itself in place; a target that does not exist yet is used as given.
  if (std::filesystem::exists(target, failure)) real = std::filesystem::canonical(target, failure);
  if (failure) {
    error = failure.message();
    return std::nullopt;
  }
  int mode = static_cast<int>(DefaultMode());
  struct stat status {};
  if (::stat(real.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      error = "it is not a regular file";
      return std::nullopt;
    }
    if (::access(real.c_str(), W_OK) != 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    // An existing target's permission bits, including the setuid, setgid and sticky bits (07777),
    // are carried over to the replacement.
    mode = static_cast<int>(status.st_mode & 07777);
  }
  const std::filesystem::path folder = real.has_parent_path() ? real.parent_path() : std::filesystem::path(".");
  // The temporary file lies in the target's own folder, so the rename at commit stays on one file
  // system; mkostemp replaces the XXXXXX with a unique suffix.
  std::string temporary = (folder / ("." + real.filename().string() + ".XXXXXX")).string();
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return OutputFile(std::move(real), std::move(temporary), std::move(file), mode);
}

OutputFile::OutputFile(std::filesystem::path real, std::string temporary, Descriptor file, int mode)
    : real_(std::move(real)), temporary_(std::move(temporary)), file_(std::move(file)), mode_(mode) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : real_(std::move(other.real_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      file_(std::move(other.file_)),
      mode_(other.mode_),
      writeError_(other.writeError_) {}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  file_.Close();
  // exchange empties temporary_ first, so a second Discard, such as the destructor after a failed
  // Commit, unlinks nothing.
  if (!temporary_.empty()) ::unlink(std::exchange(temporary_, std::string()).c_str());
}

void OutputFile::Write(std::string_view data) {
  while (writeError_ == 0 && !data.empty()) {
    const ssize_t written = ::write(file_.get(), data.data(), data.size());
    if (written < 0) {
      // An interrupted write is retried; any other error ends the loop, and later Write calls do
      // nothing until Commit reports it.
      if (errno != EINTR) writeError_ = errno;
      continue;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
}

bool OutputFile::Commit(std::string& error) {
  int problem = writeError_;
  // mkostemp creates the file with mode 0600, so the chosen mode is set before the rename; fsync
  // puts the text on disk before the file takes the target's name.
  if (problem == 0 && (::fchmod(file_.get(), static_cast<mode_t>(mode_)) != 0 || ::fsync(file_.get()) != 0))
    problem = errno;
  if (problem == 0 && !file_.Close()) problem = errno;
  if (problem == 0 && ::rename(temporary_.c_str(), real_.c_str()) != 0) problem = errno;
  if (problem != 0) {
    error = std::strerror(problem);
    Discard();
    return false;
  }
  // The temporary name is now the target's, so it is forgotten to keep the destructor from
  // unlinking the committed file.
  temporary_.clear();
  return true;
}
