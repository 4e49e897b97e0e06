// ostrel: the substitute host program. Without a command it prints its usage and the identity of
// the plug-in library found beside it; the commands that register, run and install the plug-in
// are listed in the usage as they become available.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/ConsoleDriver.h"
#include "host/HostText.h"
#include "host/OstrelProgram.h"
#include "host/PortalProgram.h"
#include "rtl/Exceptions.h"

namespace {

constexpr const char* kUsage =
    "usage: ostrel [command] ...\n"
    "Without a command: prints this text and the identity of the plug-in beside the program.\n"
    "  ostrel --help | -h            print this text\n"
    "  ostrel demo [--yes|--no] [TEXT...]\n"
    "                              show a message dialog through the console driver\n";

std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  return error ? std::filesystem::absolute(argv0).parent_path() : self.parent_path();
}

std::string PluginPath(const char* argv0) {
  std::string self = argv0;
  const auto slash = self.rfind('/');
  return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/PlugKorvex2Brenol.so";
}

// Prints "plug-in: <system and class name>" as the plug-in reports it; false when the library or
// its export is missing.
bool PrintPluginIdentity(const std::string& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "ostrel: cannot load %s: %s\n", path.c_str(), dlerror());
    return false;
  }
  using NameFn = int32_t (*)(char*);
  auto name = reinterpret_cast<NameFn>(dlsym(library, "PluginGetSysAndClassName"));
  if (!name) {
    std::fprintf(stderr, "ostrel: %s has no PluginGetSysAndClassName\n", path.c_str());
    dlclose(library);
    return false;
  }
  std::string identity(static_cast<size_t>(name(nullptr)) + 1, '\0');
  name(identity.data());
  identity.resize(identity.size() - 1);
  std::printf("plug-in: %s\n", identity.c_str());
  dlclose(library);
  return true;
}

}  // namespace

namespace {

int Main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(kOstrelProgramUsage, stdout);
    std::fputs(kPortalProgramUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "demo") == 0) return RunConsoleDemo(argc - 1, argv + 1);
  if (argc > 1 && IsOstrelProgramCommand(argv[1]))
    return RunOstrelProgram(std::vector<std::string>(argv + 1, argv + argc), ProgramFolder(argv[0]), std::cin,
                            std::cout, std::cerr);
  if (argc > 1 && IsPortalProgramCommand(argv[1]))
    return RunPortalProgram(std::vector<std::string>(argv + 1, argv + argc), ProgramFolder(argv[0]), std::cout,
                            std::cerr);
  if (argc > 1) {
    std::fprintf(stderr, "ostrel: unknown command '%s'\n%s%s%s", argv[1], kUsage, kOstrelProgramUsage,
                 kPortalProgramUsage);
    return 2;
  }
  std::fputs(kUsage, stdout);
  std::fputs(kOstrelProgramUsage, stdout);
  std::fputs(kPortalProgramUsage, stdout);
  return PrintPluginIdentity(PluginPath(argv[0])) ? 0 : 1;
}

}  // namespace

// The last resort: whatever escapes the commands is reported as an error of the program, never an
// abort.
int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const Exception& error) {
    std::cout.flush();
    std::cerr << "ostrel: " << Printable(error.Message()) << "\n";
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "ostrel: " << Printable(std::string_view(error.what())) << "\n";
  } catch (...) {
    std::cout.flush();
    std::cerr << "ostrel: an unknown error\n";
  }
  return 1;
}
