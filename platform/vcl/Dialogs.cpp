// Dialogs: building the standard message dialog; the pick-folder dialog through the driver.
#include "vcl/Dialogs.h"

#include <filesystem>

#include "rtl/FileSystem.h"
#include "sysrt/WindowDriver.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// One row per dialog button: its component name, its caption with "&" marking the accelerator, and
// the modal result the button carries.
struct ButtonSpec {
  TMsgDlgBtn button;
  const char16_t* name;
  const char16_t* caption;
  TModalResult result;
};

// Rows follow TMsgDlgBtn order, which is the left-to-right order of the buttons. Help carries
// mrNone.
constexpr ButtonSpec kButtons[] = {
    {TMsgDlgBtn::mbYes, u"Yes", u"&Yes", mrYes},
    {TMsgDlgBtn::mbNo, u"No", u"&No", mrNo},
    {TMsgDlgBtn::mbOK, u"OK", u"OK", mrOk},
    {TMsgDlgBtn::mbCancel, u"Cancel", u"Cancel", mrCancel},
    {TMsgDlgBtn::mbAbort, u"Abort", u"&Abort", mrAbort},
    {TMsgDlgBtn::mbRetry, u"Retry", u"&Retry", mrRetry},
    {TMsgDlgBtn::mbIgnore, u"Ignore", u"&Ignore", mrIgnore},
    {TMsgDlgBtn::mbAll, u"All", u"&All", mrAll},
    {TMsgDlgBtn::mbNoToAll, u"NoToAll", u"N&o to All", mrNoToAll},
    {TMsgDlgBtn::mbYesToAll, u"YesToAll", u"Yes to &All", mrYesToAll},
    {TMsgDlgBtn::mbHelp, u"Help", u"&Help", mrNone},
    {TMsgDlgBtn::mbClose, u"Close", u"&Close", mrClose},
};

String KindCaption(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return u"Warning";
    case TMsgDlgType::mtError:
      return u"Error";
    case TMsgDlgType::mtInformation:
      return u"Information";
    case TMsgDlgType::mtConfirmation:
      return u"Confirmation";
    case TMsgDlgType::mtCustom:
      break;
  }
  // mtCustom, and any value the switch does not name, takes the application's title.
  return Application().Title();
}

}  // namespace

Owned<TForm> CreateMessageDialog(const String& message, TMsgDlgType type, TMsgDlgButtons buttons) {
  Owned<TForm> form = Make<TMessageForm>(nullptr);
  form->SetBorderStyle(TFormBorderStyle::bsDialog);
  form->SetPosition(TPosition::poScreenCenter);
  form->SetCaption(KindCaption(type));
  // The form is scaled to the screen when made; what is put on it here is laid out in its pixels.
  const auto px = [&form](int32_t length) { return form->ScaleValue(length); };
  // Unscaled units. The label starts at 16, or at 64 when a 32-wide image sits at 16 with a 16 gap
  // after it.
  int32_t left = 16;
  if (type != TMsgDlgType::mtCustom) {
    TImage& image = New<TImage>(*form);
    image.SetName(u"Image");
    image.SetParent(form.get());
    image.SetBounds(px(16), px(16), px(32), px(32));
    left = 64;
  }
  TLabel& label = New<TLabel>(*form);
  label.SetName(u"Message");
  label.SetParent(form.get());
  label.SetWordWrap(true);
  label.SetCaption(message);
  label.SetBounds(px(left), px(16), px(320), px(32));

  // Fallbacks: Retry is the default when neither OK nor Yes is present, and OK the cancel button
  // when neither Cancel nor No is. A fallback button not in the set leaves no button with that
  // role. mbYesNoCancel gives default Yes and cancel Cancel.
  const TMsgDlgBtn defaultButton = buttons.Contains(TMsgDlgBtn::mbOK)    ? TMsgDlgBtn::mbOK
                                   : buttons.Contains(TMsgDlgBtn::mbYes) ? TMsgDlgBtn::mbYes
                                                                         : TMsgDlgBtn::mbRetry;
  const TMsgDlgBtn cancelButton = buttons.Contains(TMsgDlgBtn::mbCancel) ? TMsgDlgBtn::mbCancel
                                  : buttons.Contains(TMsgDlgBtn::mbNo)   ? TMsgDlgBtn::mbNo
                                                                         : TMsgDlgBtn::mbOK;
  // x advances 83 per button: 75 wide plus an 8 gap, all unscaled until px.
  int32_t x = 16;
  for (const ButtonSpec& spec : kButtons) {
    if (!buttons.Contains(spec.button)) continue;
    TButton& button = New<TButton>(*form);
    button.SetName(spec.name);
    button.SetParent(form.get());
    button.SetCaption(spec.caption);
    button.SetModalResult(spec.result);
    button.SetDefault(spec.button == defaultButton);
    button.SetCancel(spec.button == cancelButton);
    button.SetBounds(px(x), px(64), px(75), px(25));
    x += 83;
  }
  // The width is the larger of the button row plus an 8 margin and the label's right edge plus 16.
  // With three buttons and an image, x is 16+3*83=265, so 273 is set against 64+336=400, and the
  // width is 400.
  form->SetClientWidth(px(std::max(x + 8, left + 336)));
  form->SetClientHeight(px(105));
  return form;
}

TModalResult MessageDlg(const String& message, TMsgDlgType type, TMsgDlgButtons buttons, int32_t) {
  // The Owned form is freed when this returns.
  Owned<TForm> dialog = CreateMessageDialog(message, type, buttons);
  return dialog->ShowModal();
}

void ShowMessage(const String& message) { MessageDlg(message, TMsgDlgType::mtCustom, {TMsgDlgBtn::mbOK}); }

bool SelectDirectory(const String& title, const String& start, String& directory) {
  IWindowDriver* driver = SysGetWindowDriver();
  // No driver means no dialog; `directory` is written only after the driver reports a choice.
  if (!driver) return false;
  std::u16string chosen;
  if (!driver->PickFolder(title, start, chosen)) return false;
  directory = chosen;
  return true;
}

bool TSaveDialog::Execute() {
  IWindowDriver* driver = SysGetWindowDriver();
  if (!driver) return false;
  // Bounded, so that a driver that keeps proposing a refused path still ends.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The request is rebuilt from the members on each attempt. They change only on success, so a
    // refused path is asked for again from the same start.
    SaveFileRequest request;
    request.title = Title;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.defaultExt = DefaultExt;
    request.initialDir = InitialDir;
    request.fileName = FileName;
    request.overwritePrompt = HasOption(TOpenOption::ofOverwritePrompt);
    request.pathMustExist = HasOption(TOpenOption::ofPathMustExist);
    std::u16string chosen;
    // An empty answer counts as cancelled.
    if (!driver->SaveFile(request, chosen) || chosen.empty()) return false;
    std::filesystem::path path = ToPath(chosen);
    // DefaultExt "txt" turns "report" into "report.txt"; a path that already has an extension is
    // kept.
    if (!DefaultExt.empty() && !path.has_extension()) path += ToPath(u"." + DefaultExt);
    const String text = FromPath(path);
    // The error_code overloads do not throw; a check that fails reports false. A folder that
    // cannot be checked therefore counts as missing, and a file as not existing.
    std::error_code error;
    if (HasOption(TOpenOption::ofPathMustExist) && path.has_parent_path() &&
        !std::filesystem::is_directory(path.parent_path(), error)) {
      SysMessageBox((text + u"\r\nThe path does not exist.").c_str(), Title.c_str(), MB_OK | MB_ICONWARNING);
      continue;
    }
    if (HasOption(TOpenOption::ofOverwritePrompt) && std::filesystem::exists(path, error) &&
        SysMessageBox((text + u" already exists.\r\nDo you want to replace it?").c_str(), Title.c_str(),
                      MB_YESNO | MB_ICONWARNING) != IDYES) {
      continue;
    }
    // The members are updated only on success; FilterIndex takes whatever the request holds after
    // SaveFile.
    FileName = text;
    FilterIndex = request.filterIndex;
    return true;
  }
  return false;
}
