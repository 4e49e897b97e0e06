// System: the Windows calls behind sysrt on Windows, in plain C++ types.
//
// The system's headers and sysrt's own (Com.h) both define HRESULT, GUID, BSTR, IUnknown and
// functions such as CoCreateInstance, with other spellings of the same binary contract, so no unit
// can include both. sysrt's functions on Windows are therefore written in two layers: the units
// beside this header implement sysrt.h in sysrt's types and call the functions below, which
// System.cpp implements with <windows.h> alone. Only standard types and untyped pointers cross.
// Win32 error codes are returned as they are (0 for success); ErrorText explains one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sysrt::win32 {

// The system's text for a Win32 error code, without the trailing line break.
std::u16string ErrorText(uint32_t code);
// The calling thread's last Win32 error code.
uint32_t LastError();

// --- The registry below HKEY_CLASSES_ROOT, where in-process servers are registered.
uint32_t RegistryWrite(const std::u16string& key, const char16_t* valueName, const std::u16string& value);
// ERROR_FILE_NOT_FOUND (2) when the key or the value is missing.
uint32_t RegistryRead(const std::u16string& key, const char16_t* valueName, std::u16string& value);
uint32_t RegistryDeleteValue(const std::u16string& key, const char16_t* valueName);
uint32_t RegistryDeleteTree(const std::u16string& key);
// 0 when the key is there, also when its access control refuses to open it to us (the system
// found it); ERROR_FILE_NOT_FOUND (2) when it is not; any other code when that cannot be told.
uint32_t RegistryKeyPresence(const std::u16string& key);
constexpr uint32_t kErrorFileNotFound = 2;

// A value as the registry holds it, of any type, and a key's whole tree: what a change replaces,
// so that it can be put back.
struct RegistryValue {
  std::u16string name;
  uint32_t type = 0;
  std::string bytes;
  bool operator==(const RegistryValue&) const = default;
};
struct RegistryTree {
  std::u16string name;  // of the key within its parent
  std::vector<RegistryValue> values;
  std::vector<RegistryTree> keys;
  bool operator==(const RegistryTree&) const = default;
};
// ERROR_FILE_NOT_FOUND when the key or the value is missing.
uint32_t RegistryReadValue(const std::u16string& key, const char16_t* valueName, RegistryValue& value);
// Creates the key (with its missing ancestors) when it is missing.
uint32_t RegistryWriteValue(const std::u16string& key, const RegistryValue& value);
// ERROR_FILE_NOT_FOUND when the key is missing.
uint32_t RegistryReadTree(const std::u16string& key, RegistryTree& tree);
// Creates the key (with its missing ancestors) and writes the tree's values and keys into it.
uint32_t RegistryWriteTree(const std::u16string& key, const RegistryTree& tree);

// --- COM (ole32): objects of in-process servers, and error objects.
int32_t CreateInstance(const void* clsid, void* outer, const void* iid, void** out);
int32_t GetClassObject(const void* clsid, const void* iid, void** out);
// An IErrorInfo (as void*) with these texts and GUID, any of them null.
int32_t NewErrorInfo(const char16_t* source, const char16_t* description, const void* guid, void** info);

// --- Modules.
void* OpenModule(const std::u16string& path, std::u16string& error);
void* ModuleSymbol(void* module, const char* name, std::u16string& error);
bool ReleaseModule(void* module, std::u16string& error);
// The full path of the executable or DLL that holds `address`; empty when none does.
std::u16string ModulePathOf(const void* address);
// A loaded module by its file name (null: the process's executable); 0 when none is loaded.
int64_t ModuleHandle(const char16_t* fileName);
// A file opened for its resources only; 0 when it cannot be.
int64_t LoadResourceFile(const std::u16string& path);
// The bytes of a resource of `module` (0: the executable) by type and name or ID (`name` null).
bool Resource(int64_t module, uint16_t type, const char16_t* name, uint16_t id, std::string& bytes);

// --- The process.
[[noreturn]] void EndProcess(int32_t code);
std::vector<std::u16string> CommandLineArguments();

// --- Desktop services.
bool SetClipboard(const char16_t* text);  // null empties it
bool GetClipboard(std::u16string& text);  // false when it holds no text
// ShellExecute's "open" of a document, folder or address; 0 on success, else a Win32 error code.
uint32_t ShellOpen(const std::u16string& target);
bool PathExists(const std::u16string& path);
// LockWindowUpdate of a window handle (0 unlocks); false when the system refused.
bool LockDrawing(int64_t window);

// --- Text in code pages and the keyboard layout.
uint32_t AnsiCodePage();
bool KnownCodePage(uint32_t codePage);
// WideCharToMultiByte with "?" for what the code page lacks; -1 when it fails.
int32_t WideToCodePage(uint32_t codePage, const char16_t* text, int32_t length, char* buffer, int32_t size,
                       bool* usedDefaultChar);
// MultiByteToWideChar refusing what is no text of the code page; -1 when it fails.
int32_t CodePageToWide(uint32_t codePage, const char* text, int32_t length, char16_t* buffer, int32_t size);
void UseKeyboardLayout(uint32_t layout);
uint32_t KeyboardLayout();

}  // namespace sysrt::win32
