// The plug-in's registration in the system's registry is all or nothing: when one of its keys
// cannot be written (here the ProgID's Clsid key, the last one written, below a ProgID key someone
// made volatile), DllRegisterServer fails with the system's reason and leaves none of the class's
// keys behind.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t kClassKey[] = L"CLSID\\{560B6E8F-4190-469E-8D8A-74394FD70DD8}";
constexpr wchar_t kProgId[] = L"PlugKorvex2Brenol.PlugKorvex2BrenolRun";

using EntryFn = HRESULT(__stdcall*)();

std::wstring BinFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

bool KeyExists(const wchar_t* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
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

TEST(Registration, AKeyThatCannotBeWrittenLeavesNoneOfTheClassBehind) {
  HMODULE const plugin = LoadLibraryW((BinFolder() + L"PlugKorvex2Brenol.dll").c_str());
  ASSERT_NE(plugin, nullptr);
  const auto registerServer = reinterpret_cast<EntryFn>(GetProcAddress(plugin, "DllRegisterServer"));
  const auto unregisterServer = reinterpret_cast<EntryFn>(GetProcAddress(plugin, "DllUnregisterServer"));
  ASSERT_NE(registerServer, nullptr);
  ASSERT_NE(unregisterServer, nullptr);
  ASSERT_EQ(unregisterServer(), S_OK);
  ASSERT_FALSE(KeyExists(kClassKey));
  {
    const VolatileKey progId(kProgId);
    ASSERT_TRUE(progId.made());
    const HRESULT result = registerServer();
    EXPECT_TRUE(FAILED(result)) << std::hex << result;
    const std::wstring why = ErrorText();
    EXPECT_NE(why.find(L"Clsid"), std::wstring::npos) << std::string(why.begin(), why.end());
    EXPECT_FALSE(KeyExists(kClassKey)) << "CLSID\\{id} stayed from a refused registration";
  }
  // Registered again for the tests that follow.
  EXPECT_EQ(registerServer(), S_OK);
  EXPECT_TRUE(KeyExists(kClassKey));
}

}  // namespace
