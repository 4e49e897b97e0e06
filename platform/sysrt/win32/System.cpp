// System: the Windows calls behind sysrt (see System.h), written against <windows.h> only.
#include "sysrt/win32/System.h"

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>

namespace sysrt::win32 {
namespace {

// On Windows wchar_t and char16_t are both 16-bit UTF-16 units, so a pointer is reinterpreted in
// place and nothing is copied or converted.
const wchar_t* W(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
const wchar_t* W(const std::u16string& text) { return W(text.c_str()); }
std::u16string U(const wchar_t* text, size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
// A null pointer gives an empty string instead of reaching wcslen, so a system text that may be
// absent can be passed straight in.
std::u16string U(const wchar_t* text) { return text != nullptr ? U(text, wcslen(text)) : std::u16string(); }

// An open registry key, closed when it goes out of scope.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  // Put hands RegOpenKeyExW or RegCreateKeyExW the address to fill. Since Key cannot be copied,
  // the handle is closed exactly once, by the destructor, on every return path of the registry
  // functions below.
  HKEY* Put() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Module 0 stands for the process's executable, as Resource in System.h documents. Any other value
// is taken as an HMODULE given out earlier, for instance by ModuleHandle or LoadResourceFile.
HMODULE ModuleOf(int64_t module) {
  return module == 0 ? GetModuleHandleW(nullptr) : reinterpret_cast<HMODULE>(static_cast<intptr_t>(module));
}

}  // namespace

// FormatMessageW allocates the text itself, which is why LocalFree follows. Inserts are ignored
// because no arguments are supplied for them.
std::u16string ErrorText(uint32_t code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string result = length != 0 ? U(text, length) : std::u16string();
  if (text != nullptr) LocalFree(text);
  // System messages end in a line break, so trailing CR, LF and spaces are stripped before the
  // text is used in a sentence.
  while (!result.empty() && (result.back() == u'\n' || result.back() == u'\r' || result.back() == u' '))
    result.pop_back();
  // With no system text, the code is spelled in decimal. Digits are inserted at the front, so 1234
  // builds "4", "34", "234", "1234". The do-while makes code 0 give "0" rather than an empty
  // number.
  if (result.empty()) result = u"Windows error " + [code] {
    std::u16string digits;
    uint32_t n = code;
    do digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10)); while ((n /= 10) != 0);
    return digits;
  }();
  return result;
}

uint32_t LastError() { return GetLastError(); }

// --- Registry.

uint32_t RegistryWrite(const std::u16string& key, const char16_t* valueName, const std::u16string& value) {
  Key handle;
  // An existing key is opened and a missing one is created with its missing ancestors. Only
  // set-value access is requested.
  LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, W(key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                   nullptr, handle.Put(), nullptr);
  if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
  // A REG_SZ size is in bytes and counts the terminating null: "abc" takes (3 + 1) * 2 = 8.
  const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  status = RegSetValueExW(handle.get(), W(valueName), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
  return static_cast<uint32_t>(status);
}

uint32_t RegistryRead(const std::u16string& key, const char16_t* valueName, std::u16string& value) {
  Key handle;
  // A missing key returns ERROR_FILE_NOT_FOUND here unchanged, as System.h promises.
  LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, W(key), 0, KEY_QUERY_VALUE, handle.Put());
  if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
  for (;;) {
    DWORD type = 0;
    DWORD bytes = 0;
    // The first query asks only for the type and the size in bytes. The second reads into a buffer
    // sized from that answer.
    status = RegQueryValueExW(handle.get(), W(valueName), nullptr, &type, nullptr, &bytes);
    if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
    // A value of any non-string type is reported with the same code as a missing value.
    // REG_EXPAND_SZ is returned as stored, without expanding its variables.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_FILE_NOT_FOUND;
    // One unit more than the stored size leaves room for a terminator when the value was stored
    // without one. A value of 8 bytes gets 5 units.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    status = RegQueryValueExW(handle.get(), W(valueName), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got);
    if (status == ERROR_MORE_DATA) continue;  // it grew in between
    if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
    // got is the byte count actually written. For "abc" stored with its null, 8 bytes become 4
    // units, and stripping the trailing null leaves 3.
    text.resize(got / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    value = U(text.c_str(), text.size());
    return ERROR_SUCCESS;
  }
}

uint32_t RegistryDeleteValue(const std::u16string& key, const char16_t* valueName) {
  Key handle;
  const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, W(key), 0, KEY_SET_VALUE, handle.Put());
  if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
  return static_cast<uint32_t>(RegDeleteValueW(handle.get(), W(valueName)));
}

uint32_t RegistryDeleteTree(const std::u16string& key) {
  // When the key is missing, RegDeleteTreeW fails and its status is returned unchanged. Only the
  // second step forgives a missing key.
  LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, W(key));
  if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
  // RegDeleteTree empties the key; the key itself goes separately.
  status = RegDeleteKeyW(HKEY_CLASSES_ROOT, W(key));
  // A key that is already gone after its tree was emptied counts as deleted.
  return static_cast<uint32_t>(status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status);
}

uint32_t RegistryKeyPresence(const std::u16string& key) {
  Key handle;
  const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, W(key), 0, KEY_QUERY_VALUE, handle.Put());
  // A refusal to open proves that the key exists, so access denied is reported as present.
  return static_cast<uint32_t>(status == ERROR_ACCESS_DENIED ? ERROR_SUCCESS : status);
}

namespace {

// The value `name` (null: the default) of an open key.
LSTATUS ReadValue(HKEY key, const wchar_t* name, RegistryValue& value) {
  // The same two-call pattern as RegistryRead, but the raw bytes and type of any kind are kept
  // without terminator handling, so WriteValue can put them back byte for byte.
  for (;;) {
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    std::string bytes(size, '\0');
    status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    if (status == ERROR_MORE_DATA) continue;  // it grew in between
    if (status != ERROR_SUCCESS) return status;
    bytes.resize(size);
    // The name of the default value arrives as null and is recorded as empty, which WriteValue
    // maps back to null.
    value = RegistryValue{U(name), type, std::move(bytes)};
    return ERROR_SUCCESS;
  }
}

LSTATUS WriteValue(HKEY key, const RegistryValue& value) {
  return RegSetValueExW(key, value.name.empty() ? nullptr : W(value.name), 0, value.type,
                        reinterpret_cast<const BYTE*>(value.bytes.data()), static_cast<DWORD>(value.bytes.size()));
}

// The name of the index-th subkey (or value) of an open key, whose names have at most `longest`
// characters.
LSTATUS NameAt(HKEY key, DWORD index, DWORD longest, bool subkey, std::wstring& name) {
  // The length goes in and comes out in characters. It goes in with room for the terminator and
  // comes out without it, so longest + 1 fits the longest name. On failure, such as
  // ERROR_NO_MORE_ITEMS, the name is left empty.
  name.assign(longest + 1, L'\0');
  DWORD length = static_cast<DWORD>(name.size());
  const LSTATUS status = subkey ? RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr)
                                : RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
  name.resize(status == ERROR_SUCCESS ? length : 0);
  return status;
}

LSTATUS ReadTree(HKEY key, RegistryTree& tree) {
  DWORD keys = 0, longestKey = 0, values = 0, longestValue = 0;
  // The counts and the longest name lengths come from one query and size the buffers in NameAt. If
  // the key changes afterwards, a later call can fail, and that status ends the read.
  LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, &longestKey, nullptr, &values,
                                    &longestValue, nullptr, nullptr, nullptr);
  std::wstring name;
  // Values are read before subkeys. Each loop stops at its first failing status, which ReadTree
  // then returns.
  for (DWORD i = 0; status == ERROR_SUCCESS && i < values; ++i) {
    RegistryValue value;
    status = NameAt(key, i, longestValue, false, name);
    if (status == ERROR_SUCCESS) status = ReadValue(key, name.empty() ? nullptr : name.c_str(), value);
    tree.values.push_back(std::move(value));
  }
  // Each subkey is opened with read access and read recursively into its own RegistryTree, named
  // after the subkey. The name of the tree passed in is left to the caller.
  for (DWORD i = 0; status == ERROR_SUCCESS && i < keys; ++i) {
    if ((status = NameAt(key, i, longestKey, true, name)) != ERROR_SUCCESS) return status;
    Key sub;
    status = RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, sub.Put());
    if (status != ERROR_SUCCESS) return status;
    RegistryTree subtree;
    subtree.name = U(name.c_str(), name.size());
    if ((status = ReadTree(sub.get(), subtree)) != ERROR_SUCCESS) return status;
    tree.keys.push_back(std::move(subtree));
  }
  return status;
}

LSTATUS WriteTree(HKEY parent, const wchar_t* name, const RegistryTree& tree) {
  Key key;
  // Full access lets the same handle set values and create subkeys. An existing key is opened, and
  // any values and subkeys not in the tree remain.
  LSTATUS status = RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                   key.Put(), nullptr);
  // Values are written first, then each subkey recursively under its own name. The first failure
  // stops everything and leaves whatever was already written in place.
  for (size_t i = 0; status == ERROR_SUCCESS && i < tree.values.size(); ++i)
    status = WriteValue(key.get(), tree.values[i]);
  for (size_t i = 0; status == ERROR_SUCCESS && i < tree.keys.size(); ++i)
    status = WriteTree(key.get(), W(tree.keys[i].name), tree.keys[i]);
  return status;
}

}  // namespace

uint32_t RegistryReadValue(const std::u16string& key, const char16_t* valueName, RegistryValue& value) {
  Key handle;
  const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, W(key), 0, KEY_QUERY_VALUE, handle.Put());
  if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
  // A null valueName selects the key's default value.
  return static_cast<uint32_t>(ReadValue(handle.get(), valueName != nullptr ? W(valueName) : nullptr, value));
}

uint32_t RegistryWriteValue(const std::u16string& key, const RegistryValue& value) {
  Key handle;
  const LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, W(key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                         nullptr, handle.Put(), nullptr);
  if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
  return static_cast<uint32_t>(WriteValue(handle.get(), value));
}

uint32_t RegistryReadTree(const std::u16string& key, RegistryTree& tree) {
  Key handle;
  const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, W(key), 0, KEY_READ, handle.Put());
  if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
  return static_cast<uint32_t>(ReadTree(handle.get(), tree));
}

uint32_t RegistryWriteTree(const std::u16string& key, const RegistryTree& tree) {
  return static_cast<uint32_t>(WriteTree(HKEY_CLASSES_ROOT, W(key), tree));
}

// --- COM.

int32_t CreateInstance(const void* clsid, void* outer, const void* iid, void** out) {
  // Only in-process servers are asked for. The untyped pointers are read as a CLSID and an IID,
  // for the reason System.h gives.
  return CoCreateInstance(*static_cast<const CLSID*>(clsid), static_cast<IUnknown*>(outer), CLSCTX_INPROC_SERVER,
                          *static_cast<const IID*>(iid), out);
}

int32_t GetClassObject(const void* clsid, const void* iid, void** out) {
  return CoGetClassObject(*static_cast<const CLSID*>(clsid), CLSCTX_INPROC_SERVER, nullptr,
                          *static_cast<const IID*>(iid), out);
}

int32_t NewErrorInfo(const char16_t* source, const char16_t* description, const void* guid, void** info) {
  *info = nullptr;
  ICreateErrorInfo* create = nullptr;
  HRESULT hr = CreateErrorInfo(&create);
  // A failure HRESULT from CreateErrorInfo is returned as it is, with *info already null.
  if (FAILED(hr)) return hr;
  // The texts are copied by the error object; a null text stays empty.
  if (source != nullptr) create->SetSource(const_cast<LPOLESTR>(W(source)));
  if (description != nullptr) create->SetDescription(const_cast<LPOLESTR>(W(description)));
  // Without a GUID the error object carries GUID_NULL.
  create->SetGUID(guid != nullptr ? *static_cast<const GUID*>(guid) : GUID_NULL);
  // QueryInterface gives the caller its own reference to IErrorInfo. Release then drops the
  // creating reference, so the object lives exactly as long as the caller's reference.
  hr = create->QueryInterface(IID_IErrorInfo, info);
  create->Release();
  return hr;
}

// --- Modules.

void* OpenModule(const std::u16string& path, std::u16string& error) {
  // The module's own folder is searched for the modules it needs, as COM loads servers.
  HMODULE const module = LoadLibraryExW(W(path), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // error is written only on failure. On success the caller's string is left as it was, and
  // likewise in ModuleSymbol and ReleaseModule.
  if (module == nullptr) error = ErrorText(GetLastError());
  return reinterpret_cast<void*>(module);
}

void* ModuleSymbol(void* module, const char* name, std::u16string& error) {
  const FARPROC symbol = GetProcAddress(static_cast<HMODULE>(module), name);
  if (symbol == nullptr) error = ErrorText(GetLastError());
  return reinterpret_cast<void*>(symbol);
}

bool ReleaseModule(void* module, std::u16string& error) {
  if (FreeLibrary(static_cast<HMODULE>(module))) return true;
  error = ErrorText(GetLastError());
  return false;
}

std::u16string ModulePathOf(const void* address) {
  HMODULE module = nullptr;
  // FROM_ADDRESS reads the pointer as an address inside a module rather than as a name.
  // UNCHANGED_REFCOUNT takes no reference, so there is nothing to free afterwards.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<const wchar_t*>(address), &module))
    return {};
  // The buffer grows until the whole path fits; one the system still cuts is none.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A path that does not fit comes back cut to the buffer size, so a length below the size means
    // the whole path. The buffer goes 260, 520 and onward up to 33280, and gives up if even that
    // is filled.
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return U(path.c_str(), length);
    if (path.size() > 32768) return {};
    path.resize(path.size() * 2);
  }
}

int64_t ModuleHandle(const char16_t* fileName) {
  // A null name asks for the executable. The returned handle is not counted as a reference.
  return reinterpret_cast<intptr_t>(GetModuleHandleW(fileName != nullptr ? W(fileName) : nullptr));
}

int64_t LoadResourceFile(const std::u16string& path) {
  // These flags map the file for its resources alone: none of its code runs.
  return reinterpret_cast<intptr_t>(
      LoadLibraryExW(W(path), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

bool Resource(int64_t module, uint16_t type, const char16_t* name, uint16_t id, std::string& bytes) {
  HMODULE const handle = ModuleOf(module);
  // MAKEINTRESOURCEW carries a numeric ID in the pointer itself, and FindResourceW accepts either
  // a name or such an ID.
  const wchar_t* const resourceName = name != nullptr ? W(name) : MAKEINTRESOURCEW(id);
  HRSRC const found = FindResourceW(handle, resourceName, MAKEINTRESOURCEW(type));
  if (found == nullptr) return false;
  HGLOBAL const loaded = LoadResource(handle, found);
  const void* const data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  // The bytes are copied out, so the result does not depend on the module staying loaded. The
  // length comes from SizeofResource.
  bytes.assign(static_cast<const char*>(data), SizeofResource(handle, found));
  return true;
}

// --- The process.

void EndProcess(int32_t code) { ::ExitProcess(static_cast<UINT>(code)); }

std::vector<std::u16string> CommandLineArguments() {
  int count = 0;
  // The first element is the program as written on the command line. If splitting fails, the
  // result is an empty vector.
  wchar_t** const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::u16string> result;
  if (arguments == nullptr) return result;
  for (int i = 0; i < count; ++i) result.push_back(U(arguments[i]));
  LocalFree(arguments);
  return result;
}

// --- Desktop services.

namespace {

// The clipboard, open for the calling thread until it goes out of scope. Another program may hold
// it for a moment, so opening is tried a few times.
class OpenClipboardScope {
 public:
  OpenClipboardScope() {
    // At most ten attempts with 10 ms of sleep after each failure, so about 100 ms pass before the
    // clipboard counts as unavailable.
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
      open_ = OpenClipboard(nullptr) != FALSE;
      if (!open_) Sleep(10);
    }
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  explicit operator bool() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace

bool SetClipboard(const char16_t* text) {
  const OpenClipboardScope clipboard;
  // EmptyClipboard also makes the calling window-less task the clipboard's owner. A null text
  // stops here with the clipboard emptied, which counts as success.
  if (!clipboard || !EmptyClipboard()) return false;
  if (text == nullptr) return true;
  // The length includes the terminator: "ab" needs (2 + 1) * 2 = 6 bytes.
  const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
  HGLOBAL const memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* const target = GlobalLock(memory);
  std::copy_n(reinterpret_cast<const char*>(text), bytes, static_cast<char*>(target));
  GlobalUnlock(memory);
  // Once SetClipboardData succeeds, the system owns the memory, and it must not be freed here.
  if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    GlobalFree(memory);  // still ours when the clipboard did not take it
    return false;
  }
  return true;
}

bool GetClipboard(std::u16string& text) {
  const OpenClipboardScope clipboard;
  if (!clipboard) return false;
  HANDLE const memory = GetClipboardData(CF_UNICODETEXT);
  if (memory == nullptr) return false;
  const auto* const data = static_cast<const wchar_t*>(GlobalLock(memory));
  if (data == nullptr) return false;
  // GlobalSize bounds the search, so text without a terminator ends at the block's end instead of
  // running past it. Otherwise the text ends at the first null.
  const size_t limit = GlobalSize(memory) / sizeof(wchar_t);
  text = U(data, std::find(data, data + limit, L'\0') - data);
  GlobalUnlock(memory);
  return true;
}

uint32_t ShellOpen(const std::u16string& target) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", W(target), nullptr, nullptr, SW_SHOWNORMAL);
  // Values up to 32 are errors, most of them Win32 error codes.
  const auto code = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(result));
  // Above 32 is success. A result of 0 is reported as out of memory, and every other value is
  // passed on as an error code.
  return code > 32 ? 0 : (code == 0 ? ERROR_OUTOFMEMORY : code);
}

// Any attributes at all, of a file or a folder, mean the path exists. A missing or unreadable path
// gives false.
bool PathExists(const std::u16string& path) { return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; }

bool LockDrawing(int64_t window) {
  // Window 0 becomes a null HWND, which releases the lock.
  return ::LockWindowUpdate(reinterpret_cast<HWND>(static_cast<intptr_t>(window))) != FALSE;
}

// --- Code pages and the keyboard.

uint32_t AnsiCodePage() { return GetACP(); }

bool KnownCodePage(uint32_t codePage) { return ::IsValidCodePage(codePage) != FALSE; }

namespace {

// The code pages for which WideCharToMultiByte takes no flags: the ISO-2022 and ISCII ones,
// UTF-7 and Symbol.
bool TakesNoFlags(uint32_t codePage) {
  return codePage == 42 || codePage == 65000 || (codePage >= 50220 && codePage <= 50229) ||
         (codePage >= 57002 && codePage <= 57011);
}

}  // namespace

int32_t WideToCodePage(uint32_t codePage, const char16_t* text, int32_t length, char* buffer, int32_t size,
                       bool* usedDefaultChar) {
  *usedDefaultChar = false;
  // An empty input yields zero bytes without asking the system.
  if (length == 0) return 0;
  // UTF-8 knows every character: the system refuses a default character for it. Any other page
  // gets "?" for what it lacks, never the system's "best fit" look-alike (a fullwidth slash as
  // "/", "Ř" as "R"), except the few pages that take no flags at all.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 || TakesNoFlags(codePage) ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  // The first call only measures. The "?" default character and the defaulted flag are passed only
  // for pages other than UTF-8, because the system refuses them for UTF-8.
  const int needed = WideCharToMultiByte(codePage, flags, W(text), length, nullptr, 0, utf8 ? nullptr : "?",
                                         utf8 ? nullptr : &defaulted);
  if (needed <= 0) return -1;
  std::string converted(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(codePage, flags, W(text), length, converted.data(), needed, utf8 ? nullptr : "?",
                      utf8 ? nullptr : &defaulted);
  *usedDefaultChar = defaulted != FALSE;
  // At most size bytes are copied, with no terminator added. The full length is still returned, so
  // a caller can tell when its buffer was too short.
  if (buffer != nullptr && size > 0)
    std::copy_n(converted.data(), std::min(converted.size(), static_cast<size_t>(size)), buffer);
  return needed;
}

int32_t CodePageToWide(uint32_t codePage, const char* text, int32_t length, char16_t* buffer, int32_t size) {
  if (length == 0) return 0;
  // MB_ERR_INVALID_CHARS makes a sequence that is invalid in the page fail the call, which returns
  // -1.
  const int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
  if (needed <= 0) return -1;
  std::wstring converted(static_cast<size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, converted.data(), needed);
  // The system gives the bytes a Windows code page leaves undefined (0x81 in 1250, 0x98 in 1250)
  // as the C1 control of the same number instead of refusing them; no defined character of these
  // pages is a C1 control, so such a result is no text, as it is on other systems.
  const bool windowsPage = (codePage >= 1250 && codePage <= 1258) || codePage == 874;
  // Any C1 control in the result marks an undefined byte of these pages, so the whole conversion
  // counts as failed.
  if (windowsPage && std::any_of(converted.begin(), converted.end(), [](wchar_t c) { return c >= 0x80 && c <= 0x9F; }))
    return -1;
  if (buffer != nullptr && size > 0)
    std::copy_n(reinterpret_cast<const char16_t*>(converted.data()), std::min(needed, size), buffer);
  return needed;
}

void UseKeyboardLayout(uint32_t layout) {
  wchar_t name[KL_NAMELENGTH];
  // Only the low 16 bits are used, written as the eight hex digits LoadKeyboardLayoutW takes as a
  // name: 0x0409 becomes "00000409". KL_NAMELENGTH holds the eight digits plus the null.
  wsprintfW(name, L"%08X", static_cast<unsigned>(layout & 0xFFFF));
  LoadKeyboardLayoutW(name, KLF_ACTIVATE);
}

uint32_t KeyboardLayout() {
  // The layout of the calling thread, reduced to the same low 16 bits that UseKeyboardLayout
  // accepts.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0)) & 0xFFFF);
}

}  // namespace sysrt::win32
