// DesktopReadings: what the desktop reads of a form's real windows for a person, in plain types
// (the tests include the form library, whose headers cannot stand beside the system's): the name a
// screen reader gets for each window of each control a person sees (the client area's accessible
// object through oleacc, AccessibleObjectFromWindow and get_accName of the object itself), and the
// icon the form's window shows in its caption and task switcher. A form is named by its class (the
// newest shown one), a control by its component name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/win32/Win32Driver.h"

// One window of a control and the name it reads as.
struct ReadName {
  std::u16string control;  // the component's name
  std::u16string kind;     // ControlView::kind
  std::u16string part;     // "" its own window, "edit" the edit of an edit with a button, "button" its button
  std::u16string label;    // the caption of the label whose focus control it is
  bool object = false;     // the window gave an accessible object at all
  std::u16string name;     // what get_accName said (empty: no name)
};
// Every window of every control of the form that a person sees (visible, not of zero size).
std::vector<ReadName> AccessibleNames(const win32driver::Win32Driver& driver, const std::u16string& form);

// The icon the form's window shows (WM_GETICON, big or small); 0 when it was given none and shows
// its class's.
int64_t WindowIcon(const win32driver::Win32Driver& driver, const std::u16string& form, bool big);

// An icon of a host for a test (a 32 x 32 square of one colour), destroyed with the object.
class HostIcon {
 public:
  HostIcon();
  ~HostIcon();
  HostIcon(const HostIcon&) = delete;
  HostIcon& operator=(const HostIcon&) = delete;
  int64_t Handle() const { return handle_; }

 private:
  int64_t handle_ = 0;
};

// The system's COM for the test's thread, as a host has it (the objects screen readers get are
// handed over through it); uninitialised with the object.
class ComForThread {
 public:
  ComForThread();
  ~ComForThread();
  ComForThread(const ComForThread&) = delete;
  ComForThread& operator=(const ComForThread&) = delete;

 private:
  bool initialised_ = false;
};
