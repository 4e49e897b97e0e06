// sysrt: the operating-system services that the host process and the plug-in share. On Linux it
// is one shared library per process, so memory and state handed across the boundary (BSTRs,
// VARIANTs, error information, the class registry, the window-system driver) have one owner. On
// Windows the system owns them (oleaut32, ole32, the registry) and sysrt is a thin layer over it
// inside each module; what is described below as a file or a table of our own is there the
// system's (the class registry is HKEY_CLASSES_ROOT, resources are the modules' own).
#pragma once

#include "sysrt/Com.h"

// --- BSTR: UTF-16 text preceded by its byte length (uint32) and followed by a zero. A null BSTR
// is the empty text. Either side may free what the other allocated.
SYSRT_OSAPI BSTR SYSRT_OSCALL SysAllocString(const char16_t* text);
SYSRT_OSAPI BSTR SYSRT_OSCALL SysAllocStringLen(const char16_t* text, uint32_t length);
SYSRT_OSAPI void SYSRT_OSCALL SysFreeString(BSTR text);
SYSRT_OSAPI uint32_t SYSRT_OSCALL SysStringLen(BSTR text);
// The length in bytes (the prefix); 0 for a null BSTR.
SYSRT_OSAPI uint32_t SYSRT_OSCALL SysStringByteLen(BSTR text);

// --- VARIANT. VariantClear gives back what the value owns (frees a BSTR, releases an unknown) and
// leaves VT_EMPTY; VariantCopy clears the destination and deep-copies the source into it. A type
// code outside the VT_ list of Com.h (including VT_BYREF and array flags) gives DISP_E_BADVARTYPE
// and nothing is touched; null pointers give E_INVALIDARG (clear) or E_POINTER (copy).
SYSRT_OSAPI void SYSRT_OSCALL VariantInit(VARIANT* value);
SYSRT_OSAPI HRESULT SYSRT_OSCALL VariantClear(VARIANT* value);
SYSRT_OSAPI HRESULT SYSRT_OSCALL VariantCopy(VARIANT* destination, const VARIANT* source);

// --- Error information: thread-local, set once and read once. SetErrorInfo takes its own
// reference (null empties the slot) and releases the object it replaces; GetErrorInfo hands the
// slot's reference to the caller and empties the slot (S_FALSE and null when it was empty).
// `reserved` must be 0.
SYSRT_OSAPI HRESULT SYSRT_OSCALL SetErrorInfo(uint32_t reserved, IErrorInfo* info);
SYSRT_OSAPI HRESULT SYSRT_OSCALL GetErrorInfo(uint32_t reserved, IErrorInfo** info);
// Makes an error object with the given texts (either may be null) and interface GUID (may be null).
SYSRT_API HRESULT CreateErrorInfo(const char16_t* source, const char16_t* description, const GUID* guid,
                                  IErrorInfo** info);
// Creates an error object with these texts and puts it in this thread's slot.
SYSRT_API HRESULT SysSetErrorText(const char16_t* source, const char16_t* description);

// --- GUID text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", written in upper case, read in either.
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
// Characters of the text form including the terminating zero.
inline constexpr int32_t kGuidTextSize = 39;
// Writes the text form and its zero into `buffer` and returns kGuidTextSize; returns 0 and writes
// nothing when `buffer` is null or `size` (in char16_t units) is below kGuidTextSize.
SYSRT_OSAPI int32_t SYSRT_OSCALL StringFromGUID2(const GUID& guid, char16_t* buffer, int32_t size);
// Parses exactly the text form (braces, hyphens, 32 hex digits, nothing after). Malformed text
// gives CO_E_CLASSSTRING, null text E_INVALIDARG, a null `guid` E_POINTER; on failure *guid is zero.
SYSRT_OSAPI HRESULT SYSRT_OSCALL CLSIDFromString(const char16_t* text, GUID* guid);

// --- The class registry: a persistent tree of keys in one file, shared by every process of the
// user. The file is $OSTREL_REGISTRY, else $XDG_CONFIG_HOME/ostrel/registry, else
// ~/.config/ostrel/registry. Key paths are backslash paths from the root, such as
// CLSID\{...}\InprocServer32, without empty segments; keys and value names compare without
// regard to ASCII case. Each key has a default value (value name null or empty) and named text
// values. Each call reads the file afresh; a change (one call, or one batch of RegApplyChanges) is
// one read-modify-write under an exclusive lock on the file "<registry>.lock", written whole to a
// fresh temporary file beside the file and renamed over it, so other processes see all of it or
// none. A relative OSTREL_REGISTRY is taken from the working folder of its first use. A registry
// path that is a symbolic link stays one: its target is replaced. The file keeps its mode; a file
// the user may not write, or for root one without any write permission, is refused. A file that
// cannot be read or is damaged gives REGDB_E_READREGDB with error information naming the file,
// and is never overwritten; a failed or refused write gives REGDB_E_WRITEREGDB, likewise
// explained.
inline constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150u);
inline constexpr HRESULT REGDB_E_WRITEREGDB = static_cast<HRESULT>(0x80040151u);
inline constexpr HRESULT REGDB_E_KEYMISSING = static_cast<HRESULT>(0x80040152u);
// Sets a value, creating the key and its missing ancestors.
SYSRT_API HRESULT RegSetValue(const char16_t* keyPath, const char16_t* valueName, const char16_t* value);
// Reads a value into a new BSTR owned by the caller; REGDB_E_KEYMISSING (and null) when the key or
// the value does not exist.
SYSRT_API HRESULT RegGetValue(const char16_t* keyPath, const char16_t* valueName, BSTR* value);
// Removes one value; S_FALSE when there was none.
SYSRT_API HRESULT RegDeleteValue(const char16_t* keyPath, const char16_t* valueName);
// Removes a key with all its values and subkeys; S_FALSE when there was no such key.
SYSRT_API HRESULT RegDeleteTree(const char16_t* keyPath);
// S_OK when the key exists, S_FALSE when it does not.
SYSRT_API HRESULT RegKeyExists(const char16_t* keyPath);
// Copies the registry file's path (UTF-8, zero-terminated, cut to fit) and returns its full length.
SYSRT_API int32_t SysGetRegistryPath(char* buffer, int32_t size);
// One change of a batch: RegSetValue, RegDeleteValue or RegDeleteTree with the same arguments
// (`valueName` and `value` are not read where those calls take none).
inline constexpr int32_t kRegSetValue = 1;
inline constexpr int32_t kRegDeleteValue = 2;
inline constexpr int32_t kRegDeleteTree = 3;
struct RegChange {
  int32_t kind;
  const char16_t* keyPath;
  const char16_t* valueName;
  const char16_t* value;
};
// Applies `count` changes in order as one change of the file: S_OK when they changed anything,
// S_FALSE when not. A malformed change (unknown kind, bad key path, a missing value to set, a text
// with a lone surrogate, which the UTF-8 file could not give back) gives E_INVALIDARG and nothing
// of the batch is applied; a null array gives E_POINTER. RegSetValue, RegDeleteValue and
// RegDeleteTree refuse such texts likewise.
SYSRT_API HRESULT RegApplyChanges(const RegChange* changes, int32_t count);

// --- Classes. CLSIDFromProgID reads the default value of <ProgID>\Clsid (CO_E_CLASSSTRING when
// it is missing or malformed). CoGetClassObject reads the library path from the default value of
// CLSID\{id}\InprocServer32 (REGDB_E_CLASSNOTREG when missing), loads the library (CO_E_DLLNOTFOUND,
// with the loader's text in the error information) and calls its exported DllGetClassObject
// (CO_E_ERRORINDLL when it has none). A library loaded for a class stays loaded for the rest of
// the process. CoCreateInstance asks the class factory for one object.
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
SYSRT_OSAPI HRESULT SYSRT_OSCALL CLSIDFromProgID(const char16_t* progId, GUID* clsid);
// A thread that creates objects initialises COM first (single-threaded apartment) and
// uninitialises it when done; on Linux both do nothing.
SYSRT_OSAPI HRESULT SYSRT_OSCALL CoInitialize(void* reserved);
SYSRT_OSAPI void SYSRT_OSCALL CoUninitialize();
SYSRT_API HRESULT CoGetClassObject(const GUID& clsid, const GUID& iid, void** out);
SYSRT_API HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out);
// Registers an in-process server in one change of the registry: CLSID\{id} (empty default
// value), CLSID\{id}\InprocServer32 (default value: the path of the library that contains
// `addressInLibrary`), CLSID\{id}\ProgID and <ProgID>\Clsid. A library whose path is not UTF-8
// text is refused (E_INVALIDARG, explained), since the registry could not give that path back; so
// are a missing or malformed ProgID and an address in no library. CoUnregisterInprocServer
// removes both trees in one change (S_FALSE when neither was there); when the registry refuses
// that, it removes each tree it can on its own and fails naming every tree left and why.
SYSRT_API HRESULT CoRegisterInprocServer(const GUID& clsid, const char16_t* progId, const void* addressInLibrary);
SYSRT_API HRESULT CoUnregisterInprocServer(const GUID& clsid, const char16_t* progId);

// --- Libraries. SysLoadLibrary resolves every symbol at once (a library with a missing symbol
// fails to load) and keeps the library's symbols to itself. A failed load, lookup or unload
// returns null (E_FAIL) and leaves the loader's own explanation for SysLastLoadError, which
// belongs to the calling thread and stays valid until its next failure.
SYSRT_API void* SysLoadLibrary(const char* path);
SYSRT_API void* SysGetProcAddress(void* library, const char* name);
SYSRT_API HRESULT SysFreeLibrary(void* library);
SYSRT_API const char* SysLastLoadError();
// The full path (UTF-8) of the executable or shared library that contains `address`: copied into
// `buffer` (zero-terminated, cut to fit) and its full length returned; 0 when no module holds it.
SYSRT_API int32_t SysGetModuleFileName(const void* address, char* buffer, int32_t size);

// --- The process. SysExitProcess flushes the standard streams and ends the process at once with
// `code`, running no destructors and no exit handlers.
SYSRT_API void SysExitProcess [[noreturn]] (int32_t code);
// The host's command line, argv[0] first. A host sets it once at start-up; until then (or after
// a reset with argc < 0) it is the process's own, from /proc/self/cmdline. The argument comes back
// as a new BSTR owned by the caller, null when the index is out of range.
SYSRT_API void SysSetCommandLine(int32_t argc, const char* const* argv);
SYSRT_API int32_t SysGetCommandLineArgCount();
SYSRT_API BSTR SysGetCommandLineArg(int32_t index);

// --- Shell services. The clipboard is this process's own text store (null when empty).
// SysShellOpen hands a document path or an address ("scheme:...") to the desktop: here it is
// recorded (SysGetLastShellOpen) and reported on standard error; a path that does not exist gives
// E_FILE_NOT_FOUND. SysLockWindowUpdate locks drawing of one window at a time: a non-zero handle
// locks it (0 when another is already locked), 0 unlocks (0 when nothing was locked).
inline constexpr HRESULT E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
SYSRT_API HRESULT SysSetClipboardText(const char16_t* text);
SYSRT_API BSTR SysGetClipboardText();
SYSRT_API HRESULT SysShellOpen(const char16_t* target);
SYSRT_API BSTR SysGetLastShellOpen();
SYSRT_API int32_t SysLockWindowUpdate(int64_t window);
SYSRT_API int64_t SysGetLockedWindow();

// --- Resources. A module's resources (the substitute host's icons) are a table linked into its
// file as the ELF section ".ostrel_rsrc": group icons (type 14) by name and their icon images
// (type 3) by ID, as the platform keeps them. SysGetModuleHandle finds a loaded module by its file
// name (without regard to ASCII case; null names the process's executable) and answers 0 when
// none is loaded. SysLoadResourceModule opens any file for its resources only (a negative handle).
// SysLoadGroupIcon reads the group icon `name` of a module (0: the process's executable) with all
// its images as an ICO-format stream, copied into `buffer` (cut to fit; nothing when null) and its
// full length returned; -1 when the module, the group or one of its images is missing or damaged.
// A module's table is read once per process; a table that cannot be read is reported once on
// standard error and then has no resources.
SYSRT_API int64_t SysGetModuleHandle(const char16_t* fileName);
SYSRT_API int64_t SysLoadResourceModule(const char* path);
SYSRT_API int32_t SysLoadGroupIcon(int64_t module, const char16_t* name, uint8_t* buffer, int32_t size);

// --- Code pages. SysWideCharToMultiByte converts UTF-16 text into a code page: 1250, 1252,
// CP_UTF8, or CP_ACP for the system's default code page (SysGetACP: 1250, the host's users'
// Central European code page, unless $OSTREL_CODEPAGE names another valid one). A character the
// code page lacks becomes "?" and sets *usedDefaultChar (may be null). The bytes are copied into
// `buffer` (cut to fit; nothing when null) and their full count returned; -1 for an unknown code
// page or a negative length.
inline constexpr uint32_t CP_ACP = 0;
inline constexpr uint32_t CP_UTF8 = 65001;
SYSRT_API uint32_t SysGetACP();
SYSRT_API int32_t SysIsValidCodePage(uint32_t codePage);
SYSRT_API int32_t SysWideCharToMultiByte(uint32_t codePage, const char16_t* text, int32_t length, char* buffer,
                                         int32_t size, int32_t* usedDefaultChar);

// SysMultiByteToWideChar reads text of a code page (any the system knows: single-byte pages,
// UTF-8, ...; CP_ACP for the default one) into UTF-16: the characters are copied into `buffer`
// (cut to fit; nothing when null) and their full count returned; -1 for an unknown code page, a
// negative length, or bytes that are no text of that code page. Which bytes those are is the
// system's matter: on Windows a single-byte page maps each of its bytes to some character.
SYSRT_API int32_t SysMultiByteToWideChar(uint32_t codePage, const char* text, int32_t length, char16_t* buffer,
                                         int32_t size);

// --- The keyboard layout the user types with: a layout identifier (0x0409 US, 0x0405 Czech).
// It decides which virtual-key code and character each physical key gives. US until set.
SYSRT_API void SysSetKeyboardLayout(uint32_t layout);
SYSRT_API uint32_t SysGetKeyboardLayout();
