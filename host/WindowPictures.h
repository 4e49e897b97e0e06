// WindowPictures: the --pictures option of the ostrel program. For the length of a run it puts a
// PictureDriver (PictureDriver.h) in front of the window-system driver in place (the console's; or,
// when none is, one that runs every window as an unattended host does), so every window shown is
// written as a numbered page into the folder; Finish adds the PNGs and says what was written.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "host/PictureDriver.h"

// Makes the folder (with its parents) when it is missing and checks that a file can be written in
// it; false with the reason on `err` otherwise.
bool PreparePicturesFolder(const std::filesystem::path& folder, std::ostream& err);

class WindowPictures {
 public:
  explicit WindowPictures(const std::filesystem::path& folder);
  ~WindowPictures();
  WindowPictures(const WindowPictures&) = delete;
  WindowPictures& operator=(const WindowPictures&) = delete;

  // Renders the PNGs (when Chromium is installed) and prints one line per page.
  void Finish(std::ostream& out, std::ostream& err);

 private:
  std::unique_ptr<IWindowDriver> unattended_;
  IWindowDriver* previous_;
  PictureDriver driver_;
};
