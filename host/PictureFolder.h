// PictureFolder: the folder window pictures go into, held open so that every file is made
// relative to it and not through a path that could change under the run. Files are only ever
// created: a name that exists already (a page of another run, a symbolic link planted in a shared
// folder, a folder in the way) makes the write fail, so nothing is ever written through a link or
// over a file of someone else. The folder itself may not be a symbolic link.
//
// The pages and pictures of a run are named NNN-Name.html and NNN-Name.png (IsPictureName);
// ClearEarlierPictures removes such files that an earlier run left, and nothing else.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PictureFolder {
 public:
  // The folder, made (with its parents) when it is missing; nothing, with the reason in `error`,
  // when it cannot be made or opened or is a symbolic link.
  static std::optional<PictureFolder> Open(const std::filesystem::path& folder, std::string& error);

  PictureFolder(PictureFolder&& other) noexcept;
  PictureFolder& operator=(PictureFolder&& other) noexcept;
  ~PictureFolder();

  const std::filesystem::path& Path() const { return path_; }

  // Creates the file `name` in the folder with `bytes`; false with the reason in `error` when the
  // name exists (whatever it is) or the file cannot be written whole (what was written of it is
  // removed again).
  bool WriteNew(const std::string& name, std::string_view bytes, std::string& error) const;
  // Removes the file `name` if it is a regular file; false with the reason in `error` when it is
  // anything else or cannot be removed. A missing file is no error.
  bool RemoveFile(const std::string& name, std::string& error) const;
  // Removes the pages and pictures an earlier run left here (regular files with picture names)
  // and the file `extra` (the folder check's own file); false with the reason in `error` when one
  // of those names is anything but a regular file, which is left as it is.
  bool ClearEarlierPictures(const std::string& extra, std::string& error) const;

 private:
  struct Opened;  // the folder held open, as the platform holds it (posix/, win32/)
  PictureFolder(std::unique_ptr<Opened> folder, std::filesystem::path path);
  // The names of the folder's entries (files, folders, links alike).
  bool ListNames(std::vector<std::string>& names, std::string& error) const;

  std::unique_ptr<Opened> folder_;
  std::filesystem::path path_;
};

// True for a name a picture run gives its files: three or more digits, "-", letters, digits and
// "_", then ".html" or ".png".
bool IsPictureName(std::string_view name);
