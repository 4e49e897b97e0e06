// WindowPictures: the --pictures option of the ostrel program. For the length of a run it puts a
// PictureDriver (PictureDriver.h) in front of the window-system driver in place (the console's; or,
// when none is, one that runs every window as an unattended host does), so every window shown is
// written as a numbered page into the folder; Finish adds the PNGs and says what was written and
// what could not be.
//
// The folder is prepared before the run: made when missing, refused when it (or a file of its own
// name inside it) is a symbolic link, cleared of the pages and PNGs an earlier run left there
// (other files stay), and checked to take a new file.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "host/PictureDriver.h"

// The folder ready for a run's pictures, or nothing with the reason on `err`.
std::optional<PictureFolder> PreparePicturesFolder(const std::filesystem::path& folder, std::ostream& err);

class WindowPictures {
 public:
  explicit WindowPictures(PictureFolder folder);
  ~WindowPictures();
  WindowPictures(const WindowPictures&) = delete;
  WindowPictures& operator=(const WindowPictures&) = delete;

  // Renders the PNGs (when Chromium is installed), prints one line per page on `out` and one per
  // page or PNG that could not be written on `err`; false when there was any such.
  bool Finish(std::ostream& out, std::ostream& err);

 private:
  std::unique_ptr<IWindowDriver> unattended_;
  IWindowDriver* previous_;
  PictureDriver driver_;
};
