// The base form of the plug-in's windows that are not record editors or progress windows.
//
// A TfrmPlgPredek is designed with a client area of 312 x 213 in the colour of button faces,
// without scaling. Once its descendant has laid it out, a maximum height of exactly 600 and a
// maximum width of exactly 800 in its size constraints (the design tool's defaults) are cleared,
// so such a window has no size limit; other limits stay. Showing centres it in the work area of
// its monitor (FormShow; descendants that override it call the base). Minimising it minimises
// the host application with it; other system commands take their usual course.
#pragma once

#include "vcl/Forms.h"

class TfrmPlgPredek : public TForm {
 public:
  explicit TfrmPlgPredek(TComponent* owner);

  // Clears the default size limits, then runs OnCreate.
  void AfterConstruction() override;

  // Part of a descendant's design: a component of type T that the form owns, named and placed in
  // `parent` at the given bounds.
  template <class T>
  T& Prvek(TWinControl* parent, StringView name, int32_t left, int32_t top, int32_t width, int32_t height) {
    T& prvek = New<T>(*this);
    prvek.SetName(String(name));
    prvek.SetParent(parent);
    prvek.SetBounds(left, top, width, height);
    return prvek;
  }

 protected:
  // OnShow: centres the window.
  virtual void FormShow();
};
