// Dialogs: the platform's standard message dialog and the pick-folder dialog.
//
// CreateMessageDialog builds a form of class TMessageForm: the caption is the kind's word
// ("Warning", "Error", "Information", "Confirmation"; the application title for a custom one), an
// image named "Image" (not for a custom one), the text in a label named "Message", and one button
// per requested button, in the order of TMsgDlgBtn, named "Yes", "No", "OK", "Cancel", "Abort",
// "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help", "Close" and carrying the matching modal
// result. The default button is OK, else Yes; the cancel button is Cancel, else No, else OK.
// Callers may change captions before showing it; MessageDlg shows it modally and frees it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "vcl/Forms.h"

enum class TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn : uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};

// A set of dialog buttons.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) bits_ |= Bit(b);
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (bits_ & Bit(b)) != 0; }

 private:
  static constexpr uint16_t Bit(TMsgDlgBtn b) { return static_cast<uint16_t>(1u << static_cast<unsigned>(b)); }
  uint16_t bits_ = 0;
};
inline constexpr TMsgDlgButtons mbYesNo{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};

class TMessageForm : public TForm {
 public:
  explicit TMessageForm(TComponent* owner) : TForm(owner) {}
};

Owned<TForm> CreateMessageDialog(const String& message, TMsgDlgType type, TMsgDlgButtons buttons);
// Shows the dialog modally and returns the modal result.
TModalResult MessageDlg(const String& message, TMsgDlgType type, TMsgDlgButtons buttons, int32_t helpContext = 0);
void ShowMessage(const String& message);

// The system's save-file dialog through the window-system driver. Execute asks the driver for a
// path; a path without an extension gets DefaultExt; with ofOverwritePrompt an existing file is
// only taken when the user agrees to replace it (else the dialog asks again); with
// ofPathMustExist a path whose folder does not exist is refused with a message and asked again.
// False when cancelled or when no driver can ask.
enum class TOpenOption : uint8_t { ofOverwritePrompt = 1, ofPathMustExist = 2, ofEnableSizing = 4 };
class TSaveDialog : public TComponent {
 public:
  explicit TSaveDialog(TComponent* owner) : TComponent(owner) {}
  String Title;
  String Filter;
  int32_t FilterIndex = 1;
  String DefaultExt;
  String InitialDir;
  String FileName;
  uint8_t Options = 0;
  bool HasOption(TOpenOption option) const { return (Options & static_cast<uint8_t>(option)) != 0; }
  void Include(TOpenOption option) { Options |= static_cast<uint8_t>(option); }
  bool Execute();
};

// The system's pick-folder dialog through the window-system driver: true with the chosen folder
// in `directory`; false (and `directory` unchanged) when cancelled or when no driver can ask.
bool SelectDirectory(const String& title, const String& start, String& directory);

// The same dialog as a component: Execute asks with Title, starting in Directory, and puts the
// chosen folder into Directory; false (Directory unchanged) when cancelled.
class TDirectoryDialogOx : public TComponent {
 public:
  explicit TDirectoryDialogOx(TComponent* owner) : TComponent(owner) {}
  String Title;
  String Directory;
  bool Execute() { return SelectDirectory(Title, Directory, Directory); }
};
