// Process: the end of the process and its command line (declared in sysrt.h).
//
// SysExitProcess flushes the standard streams and leaves with _exit: it is called from deep inside
// running code (a modal loop, a failed configuration check), where running the static destructors
// under live stack frames could touch objects already destroyed. Nothing else is run on the way out.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

std::mutex commandLineMutex;
std::optional<std::vector<std::string>> hostCommandLine;  // guarded by commandLineMutex

std::vector<std::string> KernelCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < content.size()) {
    const size_t end = content.find('\0', start);
    args.push_back(content.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

std::vector<std::string> CommandLine() {
  {
    const std::lock_guard lock(commandLineMutex);
    if (hostCommandLine) return *hostCommandLine;
  }
  return KernelCommandLine();
}

}  // namespace

SYSRT_API void SysExitProcess(int32_t code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(code);
}

SYSRT_API void SysSetCommandLine(int32_t argc, const char* const* argv) {
  const std::lock_guard lock(commandLineMutex);
  if (argc < 0 || argv == nullptr) {
    hostCommandLine.reset();
    return;
  }
  hostCommandLine.emplace();
  for (int32_t i = 0; i < argc; ++i) hostCommandLine->emplace_back(argv[i] != nullptr ? argv[i] : "");
}

SYSRT_API int32_t SysGetCommandLineArgCount() { return static_cast<int32_t>(CommandLine().size()); }

SYSRT_API BSTR SysGetCommandLineArg(int32_t index) {
  const std::vector<std::string> args = CommandLine();
  if (index < 0 || static_cast<size_t>(index) >= args.size()) return nullptr;
  const std::u16string text = sysrt::FromUtf8(args[static_cast<size_t>(index)]);
  return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}
