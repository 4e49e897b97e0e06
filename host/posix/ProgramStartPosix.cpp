// ProgramStart on Linux: the arguments are bytes already (UTF-8 by convention) and the streams
// carry bytes as they are.
#include <filesystem>

#include "host/ProgramStart.h"

void PrepareProgramProcess() {}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}
