// AccessibleNames: the names screen readers read for the native controls of a form.
//
// The system names a button, check box or label by its own text, and a field (an edit, a combo
// box) by the text of the static label standing just before it in z-order. The form library's
// labels are not there: they lie beneath the windowed controls, as the form library paints them,
// an edit with a button stands in a frame of its own, and the buttons that show a picture are
// owner-drawn with a caption of their own or none. So each control says its name itself: it
// answers WM_GETOBJECT for its client area with the system's own accessible object for it
// (CreateStdAccessibleObject: role, state, value, location, children, all as the system gives
// them) under the name the form means:
//  - a field (edit, memo, combo box, list, tree; an edit's frame too) by the caption of the label
//    whose focus control it is, else by its hint, else by the caption of the group box or page it
//    stands in;
//  - the button of an edit with a button by the field's name followed by the glyph it shows
//    ("Zaměstnanec…"), without the label's closing colon;
//  - a tool button, speed button or any button drawn by us by its caption, else by its hint;
//  - a group box's frame by the group's caption.
// Everything else keeps the system's name. Screen readers, which ask for a window's client object
// (AccessibleObjectFromWindow, and the UI Automation proxies of MSAA on Windows), read these
// names; the objects live as long as the reader holds them, never longer than their window is
// asked about (a gone window's object answers as the system's does for a gone window).
#pragma once

#include <string>

#include "vcl/win32/NativeControls.h"

namespace win32driver {

// The name of one of the control's windows (its own, its edit or its button); empty where the
// system's own name is right. `around` is the caption of the nearest group box or page the
// control stands in (empty: none).
std::u16string AccessibleName(const NativeControl& control, HWND window, const std::u16string& around);

// Answers WM_GETOBJECT for `window` when it asks for the client area and `name` is not empty: true
// with the message's result (the object, as LresultFromObject hands it over). False leaves the
// message to the window's own procedure.
bool AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, const std::u16string& name, LRESULT& result);

}  // namespace win32driver
