// PictureDriver: a window-system driver that keeps a picture of every window a person would see.
// It stands in front of another driver (the console's, or one that runs every window unattended),
// which does the work, and writes a numbered HTML page (FormPicture.h) of each window when it is
// shown, modally or not, and again whenever a window that waits for input looks different after
// the user's input. Message boxes and dialogs go to the other driver unchanged.
//
// Afterwards WritePngs renders each page to a PNG of the window's size beside it, through
// headless Chromium when it is installed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/FormPicture.h"
#include "sysrt/WindowDriver.h"

class PictureDriver final : public IWindowDriver {
 public:
  // One page written: its file and the window's outer size.
  struct Page {
    std::filesystem::path file;
    PictureSize size;
  };

  // Pages go into `folder`, which must exist.
  PictureDriver(IWindowDriver& inner, std::filesystem::path folder);

  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override;
  void RunModal(IFormView& form) override;
  bool PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) override;
  bool SaveFile(SaveFileRequest& request, std::u16string& chosen) override;
  void FormShown(IFormView& form) override;
  void FormHidden(IFormView& form) override;
  bool Idle(bool waiting) override;

  // Writes a page of the window unless it looks as in its last page.
  void Picture(const IFormView& form);
  const std::vector<Page>& Pages() const { return pages_; }

 private:
  IWindowDriver& inner_;
  std::filesystem::path folder_;
  std::vector<Page> pages_;
  std::map<const IFormView*, std::string> last_;
  std::vector<IFormView*> modeless_;
};

// The Chromium program of this machine, or empty when none is installed.
std::filesystem::path FindChromium();
// Renders a page to a PNG of the given size with headless Chromium; false (and why on `error`)
// when it could not.
bool RenderPng(const std::filesystem::path& chromium, const std::filesystem::path& page, PictureSize size,
               const std::filesystem::path& png, std::string& error);
