// PictureFolder on Linux: files created relative to an open folder descriptor, exclusively and
// without following links.
#include "host/PictureFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "sysrt/Descriptor.h"

namespace {

// O_CREAT with O_EXCL fails with EEXIST for any name already present, a dangling link included, so
// a write only ever goes into a file this call has just made.
constexpr int kNewFile = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

std::string Reason(int error) { return std::strerror(error); }

// What stands at `name` (not followed), for a message; empty when nothing does.
std::string WhatIsThere(int folder, const std::string& name) {
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
  if (S_ISLNK(status.st_mode)) return "a symbolic link";
  if (S_ISDIR(status.st_mode)) return "a folder";
  if (S_ISREG(status.st_mode)) return "a file";
  return "something that is no regular file";
}

// A write may take fewer bytes than asked, so the loop advances past what was written until
// nothing is left; EINTR is retried, and any other failure leaves its errno in `error`.
bool WriteAll(int file, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

// Names are resolved with openat and fstatat relative to this descriptor, so the files go into the
// folder that was opened even if its path is renamed or replaced afterwards.
struct PictureFolder::Opened {
  Descriptor descriptor;
  int get() const { return descriptor.get(); }
};

PictureFolder::PictureFolder(std::unique_ptr<Opened> folder, std::filesystem::path path)
    : folder_(std::move(folder)), path_(std::move(path)) {}
PictureFolder::PictureFolder(PictureFolder&& other) noexcept = default;
PictureFolder& PictureFolder::operator=(PictureFolder&& other) noexcept = default;
PictureFolder::~PictureFolder() = default;

std::optional<PictureFolder> PictureFolder::Open(const std::filesystem::path& folder, std::string& error) {
  std::error_code made;
  // The error is kept rather than returned: the open below decides, and this message is used only
  // when the open fails for a reason other than a link or a file.
  std::filesystem::create_directories(folder, made);
  // Made or not, the folder is what opens below: not a link, and a folder.
  Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.valid()) {
    const int why = errno;
    struct stat status {};
    // O_NOFOLLOW makes opening a link fail, so lstat tells a link apart from other failures.
    if (::lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
      error = "it is a symbolic link";
    else if (why == ENOTDIR || why == EEXIST)
      error = "a file of that name is in the way";
    else
      error = made ? made.message() : Reason(why);
    return std::nullopt;
  }
  return PictureFolder(std::make_unique<Opened>(Opened{std::move(opened)}), folder);
}

bool PictureFolder::WriteNew(const std::string& name, std::string_view bytes, std::string& error) const {
  Descriptor file(::openat(folder_->get(), name.c_str(), kNewFile, 0666));
  if (!file.valid()) {
    const int why = errno;
    // What stands at the name is described only when the open failed because it exists.
    const std::string there = why == EEXIST ? WhatIsThere(folder_->get(), name) : std::string();
    error = there.empty() ? Reason(why) : "it exists already (" + there + ")";
    return false;
  }
  int why = 0;
  // Close is checked too, since it can be the call that reports a failed write.
  if (WriteAll(file.get(), bytes, why) && file.Close()) return true;
  // A zero `why` means the writes succeeded and the close failed, whose errno is still set.
  error = Reason(why != 0 ? why : errno);
  ::unlinkat(folder_->get(), name.c_str(), 0);
  return false;
}

bool PictureFolder::RemoveFile(const std::string& name, std::string& error) const {
  struct stat status {};
  if (::fstatat(folder_->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    // A name that is already gone counts as removed.
    if (errno == ENOENT) return true;
    error = Reason(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "it is " + WhatIsThere(folder_->get(), name);
    return false;
  }
  // Removing a name never follows it, so a file swapped for a link meanwhile only loses the link.
  if (::unlinkat(folder_->get(), name.c_str(), 0) != 0 && errno != ENOENT) {
    error = Reason(errno);
    return false;
  }
  return true;
}

bool PictureFolder::ListNames(std::vector<std::string>& names, std::string& error) const {
  // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a copy and
  // the folder's own descriptor stays open.
  const int copy = ::fcntl(folder_->get(), F_DUPFD_CLOEXEC, 0);
  DIR* const listing = copy < 0 ? nullptr : ::fdopendir(copy);
  if (!listing) {
    error = Reason(errno);
    if (copy >= 0) ::close(copy);
    return false;
  }
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    // Names are appended; the caller's vector is not cleared first.
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return true;
}
