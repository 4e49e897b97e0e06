// The window-system driver: the one place where the process's windows meet a screen, a console
// or a test script. A host process installs its driver; the form library hands every modal form,
// message box and folder pick to whatever driver is installed, and behaves unattended when none is.
//
// A driver sees a form only through IFormView: a snapshot of its components (plain values, safe to
// keep) and the input a user can give (focus, type, press a key, click, tick, choose, close). The
// form library runs every event handler that the input triggers; an exception escaping a handler
// goes to the application's exception hook, as in a real message loop, and the input still counts
// as given.
//
// The interfaces below use std::u16string and std::vector: unlike the fixed COM contract they are
// spoken only between parts of this repository, built by one compiler against one C++ library
// (the host with its driver on one side, the form library inside the plug-in on the other), and
// value types keep ownership obvious across the shared-library boundary.
//
// The views and the two interfaces live in WindowViews.h (standard types only, for drivers built
// on the system's own headers); this header adds the message-box constants and the slot.
#pragma once

#include <cstdint>

#include "sysrt/Com.h"
#include "sysrt/WindowViews.h"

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

// The process-wide driver slot. A host of ours installs its driver there, and null means an
// unattended host. Any other host installs nothing (it knows nothing of our drivers): there the
// module's native driver, registered by the form library, presents the windows, created on first
// use and kept for the life of the module.
SYSRT_API void SysSetWindowDriver(IWindowDriver* driver);
SYSRT_API IWindowDriver* SysGetWindowDriver();
// Registers the native driver's maker (null: none). Only consulted where no host of ours drives the
// windows; a module without a native driver (Linux) registers none.
SYSRT_API void SysSetNativeWindowDriver(IWindowDriver* (*make)());
// Goes to the driver; without one, writes caption and text to standard error and answers IDOK
// (or IDCANCEL/IDNO where OK is not among the buttons), except in a host that knows nothing of our
// drivers, where the system's own message box shows it.
SYSRT_API int32_t SysMessageBox(const char16_t* text, const char16_t* caption, uint32_t flags);
