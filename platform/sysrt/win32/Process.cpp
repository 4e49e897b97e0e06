// Process on Windows: the end of the process and its command line. A host may set the command
// line its plug-ins see (as tests do); otherwise it is the process's own.
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

namespace {

std::mutex commandLineMutex;
std::optional<std::vector<std::u16string>> hostCommandLine;  // guarded by commandLineMutex

std::vector<std::u16string> CommandLine() {
  {
    const std::lock_guard lock(commandLineMutex);
    if (hostCommandLine) return *hostCommandLine;
  }
  return sysrt::win32::CommandLineArguments();
}

}  // namespace

SYSRT_API void SysExitProcess(int32_t code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  sysrt::win32::EndProcess(code);
}

SYSRT_API void SysSetCommandLine(int32_t argc, const char* const* argv) {
  const std::lock_guard lock(commandLineMutex);
  if (argc < 0 || argv == nullptr) {
    hostCommandLine.reset();
    return;
  }
  hostCommandLine.emplace();
  for (int32_t i = 0; i < argc; ++i) hostCommandLine->push_back(sysrt::FromUtf8(argv[i] != nullptr ? argv[i] : ""));
}

SYSRT_API int32_t SysGetCommandLineArgCount() { return static_cast<int32_t>(CommandLine().size()); }

SYSRT_API BSTR SysGetCommandLineArg(int32_t index) {
  const std::vector<std::u16string> args = CommandLine();
  if (index < 0 || static_cast<size_t>(index) >= args.size()) return nullptr;
  const std::u16string& text = args[static_cast<size_t>(index)];
  return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}
