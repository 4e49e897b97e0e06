// The window-system driver: the one place where the process's windows meet a screen, a console
// or a test script. A host process installs its driver; the form library hands every modal form
// and message box to whatever driver is installed, and behaves unattended when none is.
#pragma once

#include <cstdint>

#include "sysrt/Com.h"

// Message-box flags and answers (the platform's usual values).
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_OKCANCEL = 0x1;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// Implemented by a host's driver; the form library extends what a driver is asked to do.
class IWindowDriver {
 public:
  // Shows a system message box and returns the answer (IDOK, IDCANCEL, IDYES, IDNO).
  virtual int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) = 0;
};
#pragma GCC diagnostic pop

// The process-wide driver slot. Null means no driver (an unattended host).
SYSRT_API void SysSetWindowDriver(IWindowDriver* driver);
SYSRT_API IWindowDriver* SysGetWindowDriver();
// Goes to the installed driver; without one, writes caption and text to standard error and
// answers IDOK (or IDCANCEL/IDNO where OK is not among the buttons).
SYSRT_API int32_t SysMessageBox(const char16_t* text, const char16_t* caption, uint32_t flags);
