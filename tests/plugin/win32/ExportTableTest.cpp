// The export table of PlugKorvex2Brenol.dll read from the loaded image itself, not through the
// loader's look-up: exactly the seven entry points, under their plain names (the stdcall
// decoration "@N" removed), so a host that asks for them by name finds them and nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::wstring BinFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::set<std::string> ExportedNames(HMODULE module) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::set<std::string> names;
  if (directory.VirtualAddress == 0) return names;
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
  EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames) << "every export has a name";
  return names;
}

TEST(PluginDll, ExportsExactlyTheSevenEntryPointsByTheirPlainNames) {
  const std::wstring path = BinFolder() + L"PlugKorvex2Brenol.dll";
  HMODULE const module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr) << "the plug-in DLL cannot be loaded (Windows error " << GetLastError() << ")";
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
      reinterpret_cast<const unsigned char*>(module) + reinterpret_cast<const IMAGE_DOS_HEADER*>(module)->e_lfanew);
  EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
  EXPECT_EQ(ExportedNames(module),
            (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer",
                                   "PluginGetSysAndClassName", "PluginReadyForSilentInstall",
                                   "PluginReadyForSuperSilentInstall"}));
  FreeLibrary(module);
}

}  // namespace
