// PictureDriver: a window-system driver that keeps a picture of every window a person would see.
// It stands in front of another driver (the console's, or one that runs every window unattended),
// which does the work, and writes a numbered HTML page (FormPicture.h) of each window when it is
// shown, modally or not, and again whenever a window that waits for input looks different after
// the user's input. Message boxes and dialogs go to the other driver unchanged.
//
// Pages are created new in their folder (PictureFolder.h), never written through a name that
// exists. A page that cannot be written is kept as a failure, with the file and the reason; its
// number is used all the same, so one name in the way costs that page and no later one.
//
// Afterwards RenderPng renders each page to a PNG of the window's size beside it, through
// headless Chromium when it is installed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/FormPicture.h"
#include "host/PictureFolder.h"
#include "sysrt/WindowDriver.h"

class PictureDriver final : public IWindowDriver {
 public:
  // One page written: its file and the window's outer size.
  struct Page {
    std::filesystem::path file;
    PictureSize size;
  };

  // Pages go into `folder`, which must exist (when it cannot be opened, every page fails).
  PictureDriver(IWindowDriver& inner, const std::filesystem::path& folder);
  PictureDriver(IWindowDriver& inner, PictureFolder folder);

  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override;
  void RunModal(IFormView& form) override;
  bool PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) override;
  bool SaveFile(SaveFileRequest& request, std::u16string& chosen) override;
  void FormShown(IFormView& form) override;
  void FormHidden(IFormView& form) override;
  bool Idle(bool waiting) override;
  bool ShellOpen(const std::u16string& target) override { return inner_.ShellOpen(target); }
  std::vector<int32_t> PopupMenu(const std::vector<MenuItemView>& items, int32_t x, int32_t y) override {
    return inner_.PopupMenu(items, x, y);
  }

  // Writes a page of the window unless it looks as in its last page.
  void Picture(const IFormView& form);
  const std::vector<Page>& Pages() const { return pages_; }
  // The pages that could not be written: "cannot write the page FILE: reason".
  const std::vector<std::string>& Failures() const { return failures_; }
  // The folder of the pages; nothing when it could not be opened.
  const PictureFolder* Folder() const { return folder_ ? &*folder_ : nullptr; }

 private:
  IWindowDriver& inner_;
  std::optional<PictureFolder> folder_;
  std::filesystem::path folderPath_;
  std::string folderError_;  // why the folder could not be opened
  size_t numbered_ = 0;      // pages tried, written or not
  std::vector<Page> pages_;
  std::vector<std::string> failures_;
  std::map<const IFormView*, std::string> last_;
  std::vector<IFormView*> modeless_;
};

// The Chromium program of this machine, or empty when none is installed.
std::filesystem::path FindChromium();
// Renders a page to the bytes of a PNG of the given size with headless Chromium, which works in a
// private temporary folder of its own; false (and why on `error`) when it could not.
bool RenderPngBytes(const std::filesystem::path& chromium, const std::filesystem::path& page, PictureSize size,
                    std::string& png, std::string& error);
// The same, written as the new file `png` (never through a name that exists, PictureFolder.h).
bool RenderPng(const std::filesystem::path& chromium, const std::filesystem::path& page, PictureSize size,
               const std::filesystem::path& png, std::string& error);
