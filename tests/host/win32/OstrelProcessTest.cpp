// ostrel.exe as the system starts it: its arguments are what the process's own command line holds
// in UTF-16, so a path beyond the ANSI code page names exactly the file it names (read through the
// code page, "skript-ž.sql" would become "skript-?.sql" or fail). The other tests call the
// program's entry inside the test process and never go through a command line.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestEnvironment.h"

namespace {

// The build's programs: BRENOL_BIN, else the folder of this test program.
std::filesystem::path BinFolder() {
  if (const char* bin = std::getenv("BRENOL_BIN")) return bin;
  std::wstring path(4096, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).parent_path();
}

// Runs the program with the command line as written, waits for it and gives its exit code.
DWORD RunProcess(std::wstring commandLine) {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &start,
                      &process)) {
    ADD_FAILURE() << "the program does not start: error " << GetLastError();
    return ~DWORD{0};
  }
  WaitForSingleObject(process.hProcess, 120000);
  DWORD code = ~DWORD{0};
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(OstrelProcess, AScriptPathBeyondTheCodePageNamesExactlyThatFile) {
  const test_env::TemporaryFolder folder{"brenol-prikazova-radka"};
  const std::filesystem::path script = folder.path() / L"skript-ž.sql";
  const std::filesystem::path program = BinFolder() / "ostrel.exe";
  const DWORD code = RunProcess(L"\"" + program.wstring() + L"\" install --out \"" + script.wstring() + L"\"");
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(std::filesystem::is_regular_file(script));
  EXPECT_GT(std::filesystem::file_size(script), 0u);
  // Nothing else was made beside it (a name the code page mangled).
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

}  // namespace
