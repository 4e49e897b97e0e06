// Api: how sysrt's functions and the COM contract's calls are declared on each platform (linkage,
// calling convention, visibility). Standard headers only, so that units written against the
// system's own headers can include the parts of sysrt that need nothing of the COM types.
#pragma once

#if defined(_WIN32)
// On Windows sysrt is a static library inside each module (the host's program, the plug-in), a
// thin layer over the system, which keeps the shared state (BSTR memory, error information, the
// registry). Functions the system itself provides with exactly this contract are declared as the
// system's own (SYSRT_OSAPI ... SYSRT_OSCALL), so calls go straight to oleaut32 and ole32.
#define SYSRT_API extern "C"
#define SYSRT_OSAPI extern "C" __declspec(dllimport)
#define SYSRT_OSCALL __stdcall
// COM methods and the DLL entry points of a COM server: the platform's stdcall.
#define COMCALL __stdcall
// Delphi's register convention for one argument: the argument and the result in EAX.
#define REGCALL1 __attribute__((regparm(1)))
// What a library exports (its .def file, where it has one, lists the same names).
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
// On Linux sysrt is one shared library per process (libsysrt.so) that owns the shared state.
#if defined(SYSRT_BUILDING)
#define SYSRT_API extern "C" __attribute__((visibility("default")))
#else
#define SYSRT_API extern "C"
#endif
#define SYSRT_OSAPI SYSRT_API
#define SYSRT_OSCALL
#define COMCALL
#define REGCALL1
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif
