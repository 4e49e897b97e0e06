// ProgramStart on Windows.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <stdexcept>
#include <string>

#include "host/ProgramStart.h"
#include "rtl/win32/WideText.h"

void PrepareProgramProcess() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The program's thread is the host's user-interface thread: a single-threaded apartment, as
  // long as the process lives.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  for (int i = 0; arguments != nullptr && i < count; ++i) result.push_back(Utf8Text(arguments[i]));
  if (arguments != nullptr) LocalFree(arguments);
  return result;
}

std::filesystem::path ProgramFolder() {
  // A path may be far longer than MAX_PATH: the buffer grows until the whole path fits. A path
  // the system still cuts would name an ancestor folder, where the plug-in could be planted.
  constexpr size_t kLongestPath = 32768;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw std::runtime_error("the program's own path cannot be read");
    if (length < path.size()) return std::filesystem::path(path.substr(0, length)).parent_path();
    if (path.size() > kLongestPath) throw std::runtime_error("the program's own path is longer than Windows takes");
    path.resize(path.size() * 2);
  }
}
