// SystemHeaders: the system's headers as the window driver's units include them. <windows.h>
// names MessageBox (and other functions) as macros for their wide forms; the driver implements
// IWindowDriver::MessageBox and calls the wide functions by their own names, so those macros go.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <imm.h>
#include <uxtheme.h>

#undef MessageBox
#undef GetMessage
#undef DrawText
