// poBarCode: the reader object of a keyboard-emulating bar-code reader. It attaches to an edit field
// of a form and turns what the reader types there into a complete code handed to a callback.
//
// A reader presses the keys of a US keyboard whatever layout is active, so on a national layout
// its digits arrive as the characters of that layout (on the Czech one "+ěšč…") and its "-" as the
// key 187. The reader object takes the key, not the character: a digit, a letter or "-" (key 187
// counting as "-") replaces the character the layout typed, so the field holds the plain code the
// reader meant ("123-45"), letters in upper case. Other keys type what the layout gives.
//
// While the field holds a changed code not yet handed on, no button of the form is its default
// button (Enter must finish the code, not press OK); the buttons get the flag back when the code
// is committed. A code is committed by Enter in the field and by leaving the field: the focus
// moves on (when it is still in the field), the default buttons come back, and a code that is not
// blank goes to the callback, once. A code left while the user is cancelling (the form's modal
// result is Cancel or Abort, or the focus goes to a cancel button) is emptied and never looked up.
// A form closing with OK while the field has the focus commits a pending code first and stays open
// unless that code itself closed the form; the focus stays in the field when nothing was pending.
//
// Handlers: the object replaces the field's key-down, key-press, change, enter and exit handlers
// and the form's close-query handler, and runs each one it replaced first (the close query: when
// the object does not decide itself). Freeing it puts them all back. It attaches only to a field
// whose owner is a form; otherwise it does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rtl/String.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TBarCodeEd {
 public:
  // What is called with a complete code: the field's text, not blank.
  using TProcBarCodeSet = std::function<void(const String& kod)>;

  // The callback carries its object with it.
  TBarCodeEd(TCustomEdit* edit, TProcBarCodeSet procBarCodeSet);
  ~TBarCodeEd();
  TBarCodeEd(const TBarCodeEd&) = delete;
  TBarCodeEd& operator=(const TBarCodeEd&) = delete;

  // Attached to a field of a form.
  bool Pripojeno() const { return static_cast<bool>(FForm); }
  // Finishes the code in the field (see the file comment).
  void Commit();

  Ref<TCustomEdit> FEdit;
  Ref<TCustomForm> FForm;
  TProcBarCodeSet FProcBarCodeSet;
  // The key code of the character the next key press types instead of the layout's; 0 = none.
  uint16_t BarCodeKey = 0;
  // The field's text changed since the last commit.
  bool FZmenaObsahu = false;
  // The buttons whose default flag the object took away while a code is pending.
  std::vector<Ref<TButton>> Buttons;

 private:
  void EditKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void EditKeyPress(TObject* sender, char16_t& key);
  void EditChange(TObject* sender);
  void EditEnter(TObject* sender);
  void EditExit(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  // The control the focus is on, or going to while exit handlers run.
  TWinControl* CilFokusu() const;

  TKeyEvent FOldKeyDown;
  TKeyPressEvent FOldKeyPress;
  TNotifyEvent FOldChange;
  TNotifyEvent FOldEnter;
  TNotifyEvent FOldExit;
  TCloseQueryEvent FOldCloseQuery;
};
