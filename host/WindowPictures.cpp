// WindowPictures: the picture driver for one run of the ostrel program.
#include "host/WindowPictures.h"

#include <cstdlib>
#include <fstream>

#include "sysrt/sysrt.h"

namespace {

// The host without a screen: message boxes as sysrt answers them with no driver, windows closed
// as an unattended host closes them.
class UnattendedDriver final : public IWindowDriver {
 public:
  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override {
    IWindowDriver* const self = SysGetWindowDriver();
    SysSetWindowDriver(nullptr);
    const int32_t answer = SysMessageBox(text, caption, flags);
    SysSetWindowDriver(self);
    return answer;
  }
};

IWindowDriver& Inner(IWindowDriver* previous, std::unique_ptr<IWindowDriver>& unattended) {
  if (previous) return *previous;
  unattended = std::make_unique<UnattendedDriver>();
  return *unattended;
}

}  // namespace

bool PreparePicturesFolder(const std::filesystem::path& folder, std::ostream& err) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    err << "ostrel: --pictures: cannot make the folder " << folder.string()
        << (error ? ": " + error.message() : std::string(": a file of that name is in the way")) << "\n";
    return false;
  }
  const std::filesystem::path probe = folder / ".ostrel-pictures-probe";
  {
    std::ofstream file(probe, std::ios::binary | std::ios::trunc);
    file << "probe";
    file.close();
    if (!file) {
      err << "ostrel: --pictures: cannot write into the folder " << folder.string() << "\n";
      std::filesystem::remove(probe, error);
      return false;
    }
  }
  std::filesystem::remove(probe, error);
  return true;
}

WindowPictures::WindowPictures(const std::filesystem::path& folder)
    : previous_(SysGetWindowDriver()), driver_(Inner(previous_, unattended_), folder) {
  SysSetWindowDriver(&driver_);
}

WindowPictures::~WindowPictures() { SysSetWindowDriver(previous_); }

void WindowPictures::Finish(std::ostream& out, std::ostream& err) {
  // OSTREL_PICTURES=html keeps to the pages (Chromium takes seconds per picture).
  const char* only = std::getenv("OSTREL_PICTURES");
  const bool pages = only && std::string(only) == "html";
  const std::filesystem::path chromium = pages ? std::filesystem::path() : FindChromium();
  if (chromium.empty() && !pages && !driver_.Pages().empty())
    err << "ostrel: --pictures: Chromium is not installed, so the pages have no PNG beside them\n";
  for (const PictureDriver::Page& page : driver_.Pages()) {
    out << "  picture: " << page.file.string();
    if (!chromium.empty()) {
      std::filesystem::path png = page.file;
      png.replace_extension(".png");
      std::string error;
      if (RenderPng(chromium, page.file, page.size, png, error)) {
        out << " (" << png.filename().string() << ", " << page.size.width << " x " << page.size.height << ")";
      } else {
        err << "ostrel: --pictures: " << error << "\n";
      }
    }
    out << "\n";
  }
}
