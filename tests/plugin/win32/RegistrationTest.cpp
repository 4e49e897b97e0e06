// The plug-in's registration in the system's registry is all or nothing, whatever write the
// system refuses part-way: a key below a volatile ProgID key (which takes no lasting subkey), or a
// ProgID or class key that an access control list keeps read-only or closed (Wine enforces these
// as Windows does). DllRegisterServer then fails with the system's reason and leaves none of the
// keys it wrote, and the locked keys as they were. DllUnregisterServer removes what it can and
// names what it could not.
#include <windows.h>
#include <oleauto.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kClassKey[] = L"CLSID\\{560B6E8F-4190-469E-8D8A-74394FD70DD8}";
constexpr wchar_t kProgId[] = L"PlugKorvex2Brenol.PlugKorvex2BrenolRun";
constexpr wchar_t kClassId[] = L"{560B6E8F-4190-469E-8D8A-74394FD70DD8}";

using EntryFn = HRESULT(__stdcall*)();

std::wstring BinFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

bool KeyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// The default value of a key below HKEY_CLASSES_ROOT, "<none>" when there is none to read.
std::wstring DefaultValue(const std::wstring& key) {
  wchar_t text[512] = {};
  DWORD bytes = sizeof text - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS)
    return L"<none>";
  return text;
}

// The system's text for a Win32 error, as the plug-in's messages quote it.
std::wstring SystemText(DWORD code) {
  wchar_t text[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 512, nullptr);
  std::wstring result = text;
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' ')) result.pop_back();
  return result;
}

std::string Narrow(const std::wstring& text) {
  std::string result;
  for (const wchar_t c : text) result += c < 0x80 ? static_cast<char>(c) : '?';
  return result;
}

// The text of the error information the failed call left.
std::wstring ErrorText() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return {};
  BSTR text = nullptr;
  info->GetDescription(&text);
  std::wstring description = text != nullptr ? text : L"";
  SysFreeString(text);
  info->Release();
  return description;
}

// A volatile key (one the system forgets when it stops) as long as the object lives: it takes no
// lasting subkey, so a registration that needs one below it fails there.
class VolatileKey {
 public:
  explicit VolatileKey(const wchar_t* path) : path_(path) {
    HKEY key = nullptr;
    made_ = RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) == ERROR_SUCCESS;
    if (made_) RegCloseKey(key);
  }
  VolatileKey(const VolatileKey&) = delete;
  VolatileKey& operator=(const VolatileKey&) = delete;
  ~VolatileKey() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, path_);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path_);
  }
  bool made() const { return made_; }

 private:
  const wchar_t* path_;
  bool made_ = false;
};

// A key below HKEY_CLASSES_ROOT with the given subkeys and default values, made for the test and
// then locked by an access control list (SDDL) on it and on each subkey, as an administrator locks
// down a machine; unlocked and removed when the object goes. Its owner (this process's user) may
// always change the list again, so it never stays locked.
class LockedTree {
 public:
  struct Key {
    std::wstring path;   // below HKEY_CLASSES_ROOT
    std::wstring value;  // default value
  };
  LockedTree(std::vector<Key> keys, const wchar_t* sddl) : keys_(std::move(keys)) {
    for (const Key& key : keys_) {
      HKEY made = nullptr;
      if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr) !=
          ERROR_SUCCESS)
        return;
      const DWORD bytes = static_cast<DWORD>((key.value.size() + 1) * sizeof(wchar_t));
      RegSetValueExW(made, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(key.value.c_str()), bytes);
      RegCloseKey(made);
    }
    locked_ = true;
    for (const Key& key : keys_) locked_ = SetAccess(key.path, sddl) && locked_;
  }
  LockedTree(const LockedTree&) = delete;
  LockedTree& operator=(const LockedTree&) = delete;
  ~LockedTree() {
    Unlock();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, keys_.front().path.c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, keys_.front().path.c_str());
  }
  bool locked() const { return locked_; }
  // Everyone may do everything with the keys again.
  void Unlock() const {
    for (const Key& key : keys_) SetAccess(key.path, L"D:(A;;KA;;;WD)");
  }

 private:
  static bool SetAccess(const std::wstring& path, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) return false;
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, WRITE_DAC, &key);
    if (status == ERROR_SUCCESS) {
      status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
      RegCloseKey(key);
    }
    LocalFree(descriptor);
    return status == ERROR_SUCCESS;
  }

  std::vector<Key> keys_;
  bool locked_ = false;
};

// Access control lists: everyone may read the key, not change it; nobody may even open it;
// everyone may delete it, nothing else (a key we cannot read is still someone's).
constexpr wchar_t kReadOnly[] = L"D:P(A;;KR;;;WD)";
constexpr wchar_t kClosed[] = L"D:P";
constexpr wchar_t kDeletableOnly[] = L"D:P(A;;SD;;;WD)";

class Registration : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    ASSERT_TRUE(SUCCEEDED(unregisterServer()));
    ASSERT_FALSE(KeyExists(kClassKey));
    ASSERT_FALSE(KeyExists(kProgId));
  }
  // Registered again for the tests that follow.
  void TearDown() override {
    EXPECT_EQ(registerServer(), S_OK);
    EXPECT_TRUE(KeyExists(kClassKey));
  }

  HMODULE const plugin = LoadLibraryW((BinFolder() + L"PlugKorvex2Brenol.dll").c_str());
  const EntryFn registerServer = reinterpret_cast<EntryFn>(GetProcAddress(plugin, "DllRegisterServer"));
  const EntryFn unregisterServer = reinterpret_cast<EntryFn>(GetProcAddress(plugin, "DllUnregisterServer"));
};

TEST_F(Registration, AKeyThatCannotBeWrittenLeavesNoneOfTheClassBehind) {
  const VolatileKey progId(kProgId);
  ASSERT_TRUE(progId.made());
  const HRESULT result = registerServer();
  EXPECT_TRUE(FAILED(result)) << std::hex << result;
  const std::wstring why = ErrorText();
  EXPECT_NE(why.find(L"Clsid"), std::wstring::npos) << Narrow(why);
  EXPECT_FALSE(KeyExists(kClassKey)) << "CLSID\\{id} stayed from a refused registration";
}

// Someone's ProgID or class keys, locked read-only or closed: the registration is refused at the
// locked key, every key it wrote before is gone, and the locked keys are as they were.
TEST_F(Registration, AKeyLockedByAnAccessListLeavesNoKeyTheRegistrationWrote) {
  const std::wstring progIdKey = kProgId;
  const std::wstring classKey = kClassKey;
  const struct {
    const char* locked;
    std::vector<LockedTree::Key> keys;
    const wchar_t* access;
    std::wstring refusedAt;   // the key the error names
    std::wstring notWritten;  // a key of the class the registration must not leave
  } cases[] = {
      {"the ProgID, read-only", {{progIdKey, L""}, {progIdKey + L"\\Clsid", L"{00000000-0000-0000-0000-000000000001}"}},
       kReadOnly, progIdKey + L"\\Clsid", classKey},
      {"the ProgID, closed", {{progIdKey, L""}, {progIdKey + L"\\Clsid", L"{00000000-0000-0000-0000-000000000001}"}},
       kClosed, progIdKey + L"\\Clsid", classKey},
      {"the ProgID, closed but to deletion",
       {{progIdKey, L""}, {progIdKey + L"\\Clsid", L"{00000000-0000-0000-0000-000000000001}"}}, kDeletableOnly,
       progIdKey + L"\\Clsid", classKey},
      {"the class, read-only", {{classKey, L""}, {classKey + L"\\InprocServer32", L"C:\\Jiny\\jiny.dll"}}, kReadOnly,
       classKey, progIdKey},
      {"the class, closed", {{classKey, L""}, {classKey + L"\\InprocServer32", L"C:\\Jiny\\jiny.dll"}}, kClosed,
       classKey, progIdKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locked);
    {
      const LockedTree locked(c.keys, c.access);
      ASSERT_TRUE(locked.locked());
      const HRESULT result = registerServer();
      EXPECT_TRUE(FAILED(result)) << std::hex << result;
      const std::wstring why = ErrorText();
      EXPECT_NE(why.find(L"HKEY_CLASSES_ROOT\\" + c.refusedAt + L": " + SystemText(ERROR_ACCESS_DENIED)), std::wstring::npos)
          << Narrow(why);
      EXPECT_EQ(why.find(L"Not put back"), std::wstring::npos) << Narrow(why);
      EXPECT_FALSE(KeyExists(c.notWritten)) << "a key the refused registration wrote stayed";
      EXPECT_FALSE(KeyExists(classKey + L"\\ProgID"));
      locked.Unlock();
      for (const LockedTree::Key& key : c.keys) EXPECT_EQ(DefaultValue(key.path), key.value) << Narrow(key.path);
    }
    EXPECT_FALSE(KeyExists(c.keys.front().path));
  }
}

// A ProgID key closed after the class was registered: unregistration removes the class's own keys
// and fails naming the ProgID key, which it could not remove.
TEST_F(Registration, UnregistrationRemovesWhatItCanAndNamesTheRest) {
  ASSERT_EQ(registerServer(), S_OK);
  const std::wstring progIdKey = kProgId;
  const LockedTree locked({{progIdKey, L""}, {progIdKey + L"\\Clsid", kClassId}}, kClosed);
  ASSERT_TRUE(locked.locked());
  const HRESULT result = unregisterServer();
  EXPECT_TRUE(FAILED(result)) << std::hex << result;
  const std::wstring why = ErrorText();
  EXPECT_NE(why.find(L"HKEY_CLASSES_ROOT\\" + progIdKey), std::wstring::npos) << Narrow(why);
  EXPECT_NE(why.find(SystemText(ERROR_ACCESS_DENIED)), std::wstring::npos) << Narrow(why);
  EXPECT_FALSE(KeyExists(kClassKey)) << "the class's own keys stayed";
  locked.Unlock();
  EXPECT_TRUE(KeyExists(progIdKey));
}

}  // namespace
