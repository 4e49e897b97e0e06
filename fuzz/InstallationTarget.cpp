// FuzzInstallation: the main job, "ostrel install", on the input as the database's fixture. The
// program may refuse the fixture or report a failed installation, but it says "finished" exactly
// when the journal says the installation went well.
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "host/OstrelProgram.h"

namespace {

// The plug-in beside the running program, registered once in a registry of the process's own.
struct Installation {
  Installation() {
    ::setenv("OSTREL_REGISTRY", (folder.path() / "registry").c_str(), 1);
    std::error_code error;
    programFolder = std::filesystem::canonical("/proc/self/exe", error).parent_path();
  }
  ScratchFolder folder;
  std::filesystem::path programFolder;
};

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

int FuzzInstallation(const uint8_t* data, size_t size) {
  static Installation installation;
  const std::filesystem::path fixture = installation.folder.path() / "fuzz.fix";
  std::ofstream(fixture, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
  std::istringstream in;
  std::ostringstream out, err;
  const int code = RunOstrelProgram(
      {"install", "--fixture", fixture.string(), "--out", (installation.folder.path() / "install.sql").string()},
      installation.programFolder, in, out, err);
  const std::string said = out.str();
  const bool finished = Contains(said, "\nInstallation finished: ");
  const bool wentWell = Contains(said, "journal: PlugKorvex2Brenol - Instalace OK") &&
                        !Contains(said, "journal: PlugKorvex2Brenol - Instalace ERROR");
  if (code == kOstrelOk && !(finished && wentWell))
    FuzzViolation("install exited 0 though the installation did not go well:\n" + said + err.str());
  if (code != kOstrelOk && finished) FuzzViolation("install said finished but exited " + std::to_string(code));
  if (code == kOstrelUsage && !Contains(err.str(), "fuzz.fix")) FuzzViolation("a usage error not of the fixture");
  return 0;
}
