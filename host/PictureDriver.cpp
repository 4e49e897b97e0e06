// PictureDriver: pages of the windows as they are shown and changed, and their PNGs.
#include "host/PictureDriver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "rtl/FileSystem.h"
#include "rtl/String.h"

namespace {

// Passes every call to the form and takes a picture after each input a user gives, so the pages
// show a waiting window as it changes.
class WatchedForm final : public IFormView {
 public:
  WatchedForm(IFormView& form, PictureDriver& driver) : form_(form), driver_(driver) {}

  std::u16string ClassName() const override { return form_.ClassName(); }
  std::u16string Name() const override { return form_.Name(); }
  std::u16string Caption() const override { return form_.Caption(); }
  std::vector<ControlView> Controls() const override { return form_.Controls(); }
  std::optional<ControlView> Control(const std::u16string& name) const override { return form_.Control(name); }
  std::optional<std::u16string> Property(const std::u16string& component,
                                         const std::u16string& property) const override {
    return form_.Property(component, property);
  }
  std::u16string FocusedControl() const override { return form_.FocusedControl(); }
  ControlView Self() const override { return form_.Self(); }
  bool IsModal() const override { return form_.IsModal(); }
  bool IsEnabled() const override { return form_.IsEnabled(); }

  // Each input forwards to the wrapped form and passes its result through After; the queries above
  // and the message calls below only forward and take no picture.
  std::u16string Focus(const std::u16string& c) override { return After(form_.Focus(c)); }
  std::u16string TypeText(const std::u16string& t) override { return After(form_.TypeText(t)); }
  std::u16string TypeKeystrokes(const std::u16string& t) override { return After(form_.TypeKeystrokes(t)); }
  std::u16string PressKey(uint16_t s) override { return After(form_.PressKey(s)); }
  std::u16string KeyDown(uint16_t s, bool& taken) override { return After(form_.KeyDown(s, taken)); }
  std::u16string KeyUp(uint16_t s) override { return After(form_.KeyUp(s)); }
  std::u16string TypeCharacters(const std::u16string& t) override { return After(form_.TypeCharacters(t)); }
  std::u16string Click(const std::u16string& c) override { return After(form_.Click(c)); }
  std::u16string DoubleClick(const std::u16string& c) override { return After(form_.DoubleClick(c)); }
  std::u16string Tick(const std::u16string& c, bool on) override { return After(form_.Tick(c, on)); }
  std::u16string Choose(const std::u16string& c, const std::u16string& i) override { return After(form_.Choose(c, i)); }
  std::u16string ClickNode(const std::u16string& c, const std::vector<std::u16string>& p, bool s) override {
    return After(form_.ClickNode(c, p, s));
  }
  std::u16string SystemCommand(uint32_t command) override { return After(form_.SystemCommand(command)); }
  std::u16string Close() override { return After(form_.Close()); }
  std::u16string PopUp(const std::u16string& c, int32_t x, int32_t y) override { return After(form_.PopUp(c, x, y)); }
  std::u16string Place(int32_t left, int32_t top, int32_t width, int32_t height) override {
    return After(form_.Place(left, top, width, height));
  }
  void AttachWindow(int64_t window) override { form_.AttachWindow(window); }

  bool ProcessMessages() override { return form_.ProcessMessages(); }
  bool ModalDone() override { return form_.ModalDone(); }
  int32_t ModalResult() const override { return form_.ModalResult(); }
  void RunUnattended() override { form_.RunUnattended(); }
  void Abandon() override { form_.Abandon(); }

 private:
  // The wrapped form's result is returned unchanged, and a picture is taken only while the window
  // is still waiting.
  std::u16string After(std::u16string result) {
    // A window the input closed is not waiting any more.
    if (form_.ModalResult() == 0) driver_.Picture(form_);
    return result;
  }

  IFormView& form_;
  PictureDriver& driver_;
};

// ASCII letters and digits are kept and every other character becomes one '_', so "Dlg-1" gives
// "Dlg_1"; an empty class name gives "window".
std::string FileStem(const std::u16string& className) {
  std::string stem;
  for (const char16_t c : className) stem += (c < 0x80 && std::isalnum(static_cast<int>(c))) ? static_cast<char>(c) : '_';
  return stem.empty() ? "window" : stem;
}

}  // namespace

PictureDriver::PictureDriver(IWindowDriver& inner, const std::filesystem::path& folder)
    : inner_(inner), folderPath_(folder) {
  // A folder that cannot be opened leaves folder_ empty and keeps the reason, so each later
  // Picture records a failure instead of stopping the run.
  folder_ = PictureFolder::Open(folder, folderError_);
}

PictureDriver::PictureDriver(IWindowDriver& inner, PictureFolder folder)
    : inner_(inner), folder_(std::move(folder)), folderPath_(folder_->Path()) {}

void PictureDriver::Picture(const IFormView& form) {
  PictureSize size;
  const std::string page = RenderFormPicture(form, &size);
  // last_ holds the previous page of each form, keyed by its address; a page equal to it is
  // skipped, so an unchanged window adds no file.
  std::string& last = last_[&form];
  if (page == last) return;
  last = page;
  char number[24];
  // The counter is shared by all windows and grows only for pages that changed, so the names sort
  // in the order the pages appeared, e.g. 001-TFormMain.html, then 002-TFormMain.html; above 999
  // the number simply grows wider.
  std::snprintf(number, sizeof number, "%03zu", ++numbered_);
  const std::string name = std::string(number) + "-" + FileStem(form.ClassName()) + ".html";
  // The error starts as the folder's opening failure, so a missing folder still reports why it
  // could not be used.
  std::string error = folderError_;
  if (folder_ && folder_->WriteNew(name, page, error))
    pages_.push_back(Page{folderPath_ / name, size});
  else
    failures_.push_back("cannot write the page " + PathText(folderPath_ / name) + ": " + error);
}

int32_t PictureDriver::MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
  return inner_.MessageBox(text, caption, flags);
}

void PictureDriver::RunModal(IFormView& form) {
  // The window as it appears, and again once it has handled what it posted itself on showing
  // (a window that runs by itself may be done by then).
  Picture(form);
  // Messages are drained until ProcessMessages reports none left.
  while (form.ProcessMessages()) {
  }
  if (form.ModalResult() == 0) Picture(form);
  // The inner driver gets the wrapped form, so every input it gives the window is followed by a
  // picture.
  WatchedForm watched(form, *this);
  inner_.RunModal(watched);
  // The remembered page is dropped once the window is done, so a later window at the same address
  // starts without one.
  last_.erase(&form);
}

bool PictureDriver::PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) {
  return inner_.PickFolder(title, start, chosen);
}

bool PictureDriver::SaveFile(SaveFileRequest& request, std::u16string& chosen) {
  return inner_.SaveFile(request, chosen);
}

void PictureDriver::FormShown(IFormView& form) {
  // The window is listed before its first picture so that Idle takes further pictures of it while
  // it stays shown.
  modeless_.push_back(&form);
  Picture(form);
  inner_.FormShown(form);
}

void PictureDriver::FormHidden(IFormView& form) {
  inner_.FormHidden(form);
  // The window is forgotten after the inner driver has seen it hidden, and no further Idle picture
  // is taken of it.
  std::erase(modeless_, &form);
  last_.erase(&form);
}

bool PictureDriver::Idle(bool waiting) {
  const bool acted = inner_.Idle(waiting);
  if (acted || waiting) {
    // Iterates over a copy of the list; repeated calls add pages only for windows whose picture
    // changed, since Picture skips equal pages.
    for (IFormView* form : std::vector<IFormView*>(modeless_)) Picture(*form);
  }
  return acted;
}

bool RenderPng(const std::filesystem::path& chromium, const std::filesystem::path& page, PictureSize size,
               const std::filesystem::path& png, std::string& error) {
  std::string bytes;
  // The PNG bytes are rendered in full before anything is written, and then stored as a new file
  // in the PNG's folder, or in "." when the path has no folder.
  if (!RenderPngBytes(chromium, page, size, bytes, error)) return false;
  const std::filesystem::path folder = png.has_parent_path() ? png.parent_path() : std::filesystem::path(".");
  std::optional<PictureFolder> target = PictureFolder::Open(folder, error);
  // When the folder cannot be opened, Open has already put the reason in error, and the path is
  // prefixed to it below.
  if (target && target->WriteNew(PathText(png.filename()), bytes, error)) return true;
  error = "cannot write " + PathText(png) + ": " + error;
  return false;
}
