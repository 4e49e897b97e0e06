// WindowPictures: the picture driver for one run of the ostrel program.
#include "host/WindowPictures.h"

#include "rtl/FileSystem.h"

#include <cstdlib>

#include "host/HostText.h"
#include "sysrt/sysrt.h"

namespace {

// The host without a screen: message boxes as sysrt answers them with no driver, windows closed
// as an unattended host closes them.
class UnattendedDriver final : public IWindowDriver {
 public:
  // Clearing the installed driver first makes SysMessageBox answer as it does with no driver; the
  // driver that was installed is put back before the answer is returned.
  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override {
    IWindowDriver* const self = SysGetWindowDriver();
    SysSetWindowDriver(nullptr);
    const int32_t answer = SysMessageBox(text, caption, flags);
    SysSetWindowDriver(self);
    return answer;
  }
};

// The driver that was installed before is wrapped when there is one; otherwise a new
// UnattendedDriver is owned by unattended, which must outlive the returned reference.
IWindowDriver& Inner(IWindowDriver* previous, std::unique_ptr<IWindowDriver>& unattended) {
  if (previous) return *previous;
  unattended = std::make_unique<UnattendedDriver>();
  return *unattended;
}

}  // namespace

// Each step must succeed before the next: open the folder, clear an earlier run's pictures, then
// write and remove a probe file to prove it is writable. The first failure is reported on err and
// gives nullopt.
std::optional<PictureFolder> PreparePicturesFolder(const std::filesystem::path& folder, std::ostream& err) {
  constexpr const char* kProbe = ".ostrel-pictures-probe";
  std::string error;
  std::optional<PictureFolder> pictures = PictureFolder::Open(folder, error);
  if (!pictures) {
    err << "ostrel: --pictures: cannot use the folder " << Printable(PathText(folder)) << ": " << Printable(error)
        << "\n";
    return std::nullopt;
  }
  if (!pictures->ClearEarlierPictures(kProbe, error)) {
    err << "ostrel: --pictures: cannot clear the pictures of an earlier run: " << Printable(error) << "\n";
    return std::nullopt;
  }
  if (!pictures->WriteNew(kProbe, "probe", error) || !pictures->RemoveFile(kProbe, error)) {
    err << "ostrel: --pictures: cannot write into the folder " << Printable(PathText(folder)) << ": "
        << Printable(error) << "\n";
    return std::nullopt;
  }
  return pictures;
}

// The driver that was installed is saved before this one replaces it, so that the destructor can
// restore it.
WindowPictures::WindowPictures(PictureFolder folder)
    : previous_(SysGetWindowDriver()), driver_(Inner(previous_, unattended_), std::move(folder)) {
  SysSetWindowDriver(&driver_);
}

WindowPictures::~WindowPictures() { SysSetWindowDriver(previous_); }

// Lists each page on out and, unless OSTREL_PICTURES is "html" or Chromium is not found, writes a
// PNG beside it. The count starts at the driver's failures and grows with each PNG not written:
// two failures and one failed PNG give 3 and false.
bool WindowPictures::Finish(std::ostream& out, std::ostream& err) {
  // OSTREL_PICTURES=html keeps to the pages (Chromium takes seconds per picture).
  const char* only = std::getenv("OSTREL_PICTURES");
  const bool pages = only && std::string(only) == "html";
  const std::filesystem::path chromium = pages ? std::filesystem::path() : FindChromium();
  // The warning is given only when there are pages that would have had a PNG.
  if (chromium.empty() && !pages && !driver_.Pages().empty())
    err << "ostrel: --pictures: Chromium is not installed, so the pages have no PNG beside them\n";
  size_t failed = driver_.Failures().size();
  for (const std::string& failure : driver_.Failures()) err << "ostrel: --pictures: " << Printable(failure) << "\n";
  for (const PictureDriver::Page& page : driver_.Pages()) {
    out << "  picture: " << Printable(PathText(page.file));
    if (!chromium.empty()) {
      std::filesystem::path png = page.file;
      png.replace_extension(".png");
      std::string bytes;
      std::string error;
      if (RenderPngBytes(chromium, page.file, page.size, bytes, error) &&
          driver_.Folder()->WriteNew(PathText(png.filename()), bytes, error)) {
        out << " (" << Printable(PathText(png.filename())) << ", " << page.size.width << " x " << page.size.height
            << ")";
      } else {
        err << "ostrel: --pictures: cannot write the picture " << Printable(PathText(png)) << ": " << Printable(error)
            << "\n";
        ++failed;
      }
    }
    out << "\n";
  }
  if (failed > 0)
    err << "ostrel: --pictures: " << failed << (failed == 1 ? " page or picture" : " pages or pictures")
        << " could not be written\n";
  return failed == 0;
}
