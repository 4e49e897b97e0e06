// ostrel: the substitute host program. Without a command it prints its usage and the identity of
// the plug-in library found beside it; the commands that register, run and install the plug-in
// are listed in the usage as they become available.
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
#include "host/ProgramStart.h"
#include "rtl/FileSystem.h"
#include "sysrt/sysrt.h"
#include "rtl/Exceptions.h"

namespace {

constexpr const char* kUsage =
    "usage: ostrel [command] ...\n"
    "Without a command: prints this text and the identity of the plug-in beside the program.\n"
    "  ostrel --help | -h            print this text\n"
    "  ostrel demo [--yes|--no] [TEXT...]\n"
    "                              show a message dialog through the console driver\n";

// Prints "plug-in: <system and class name>" as the plug-in reports it; false when the library or
// its export is missing.
bool PrintPluginIdentity(const std::filesystem::path& path) {
  const std::string name = PathText(path);
  void* library = SysLoadLibrary(name.c_str());
  if (!library) {
    std::fprintf(stderr, "ostrel: cannot load %s: %s\n", name.c_str(), SysLastLoadError());
    return false;
  }
  using NameFn = int32_t(COMCALL*)(char*);
  auto identityOf = reinterpret_cast<NameFn>(SysGetProcAddress(library, "PluginGetSysAndClassName"));
  if (!identityOf) {
    std::fprintf(stderr, "ostrel: %s has no PluginGetSysAndClassName\n", name.c_str());
    SysFreeLibrary(library);
    return false;
  }
  std::string identity(static_cast<size_t>(identityOf(nullptr)) + 1, '\0');
  identityOf(identity.data());
  identity.resize(identity.size() - 1);
  std::printf("plug-in: %s\n", identity.c_str());
  SysFreeLibrary(library);
  return true;
}

}  // namespace

namespace {

int Main(const std::vector<std::string>& args) {
  const std::string command = args.size() > 1 ? args[1] : std::string();
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    std::fputs(kOstrelProgramUsage, stdout);
    std::fputs(kPortalProgramUsage, stdout);
    return 0;
  }
  if (command == "demo") {
    std::vector<const char*> demo;
    for (size_t i = 1; i < args.size(); ++i) demo.push_back(args[i].c_str());
    return RunConsoleDemo(static_cast<int>(demo.size()), demo.data());
  }
  if (!command.empty() && IsOstrelProgramCommand(command))
    return RunOstrelProgram(std::vector<std::string>(args.begin() + 1, args.end()), ProgramFolder(), std::cin,
                            std::cout, std::cerr);
  if (!command.empty() && IsPortalProgramCommand(command))
    return RunPortalProgram(std::vector<std::string>(args.begin() + 1, args.end()), ProgramFolder(), std::cout,
                            std::cerr);
  if (args.size() > 1) {
    std::fprintf(stderr, "ostrel: unknown command '%s'\n%s%s%s", command.c_str(), kUsage, kOstrelProgramUsage,
                 kPortalProgramUsage);
    return 2;
  }
  std::fputs(kUsage, stdout);
  std::fputs(kOstrelProgramUsage, stdout);
  std::fputs(kPortalProgramUsage, stdout);
  return PrintPluginIdentity(ProgramFolder() / kOstrelPluginFile) ? 0 : 1;
}

}  // namespace

// The last resort: whatever escapes the commands is reported as an error of the program, never an
// abort.
int main(int argc, char** argv) {
  try {
    PrepareProgramProcess();
    return Main(ProgramArguments(argc, argv));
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
