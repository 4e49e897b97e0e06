// Several processes register and unregister the plug-in against one registry while another reads
// it: every state a reader can see is the plug-in wholly registered or wholly not, never the class
// without its ProgID or the ProgID without its library.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugin/PluginLibrary.h"
#include "sysrt/sysrt.h"

namespace {

using NoArgumentsFn = HRESULT(COMCALL*)();

constexpr char16_t kClassKey[] = u"CLSID\\{560B6E8F-4190-469E-8D8A-74394FD70DD8}";
constexpr char16_t kProgID[] = u"PlugKorvex2Brenol.PlugKorvex2BrenolRun";

enum class Stav { Registrovan, Neregistrovan, Napul };

bool Existuje(const std::u16string& key) { return RegKeyExists(key.c_str()) == S_OK; }

bool MaHodnotu(const std::u16string& key) {
  BSTR value = nullptr;
  const HRESULT hr = RegGetValue(key.c_str(), nullptr, &value);
  const bool nonEmpty = SUCCEEDED(hr) && SysStringLen(value) > 0;
  SysFreeString(value);
  return nonEmpty;
}

// The state of the registry file that OSTREL_REGISTRY names.
Stav StavRegistrace() {
  const std::u16string trida = kClassKey;
  const std::u16string progID = kProgID;
  const bool casti[] = {Existuje(trida), MaHodnotu(trida + u"\\InprocServer32"), MaHodnotu(trida + u"\\ProgID"),
                        MaHodnotu(progID + u"\\Clsid"), Existuje(progID)};
  const auto pocet = std::count(std::begin(casti), std::end(casti), true);
  if (pocet == static_cast<std::ptrdiff_t>(std::size(casti))) return Stav::Registrovan;
  return pocet == 0 ? Stav::Neregistrovan : Stav::Napul;
}

std::string Obsah(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PluginRegistration, ConcurrentWritersLeaveTheClassWhollyRegisteredOrWhollyNot) {
  const plugin_test::PluginLibrary library;
  ASSERT_TRUE(library);
  const auto registruj = library.Export<NoArgumentsFn>("DllRegisterServer");
  const auto odregistruj = library.Export<NoArgumentsFn>("DllUnregisterServer");
  const plugin_test::TemporaryRegistry registry;
  const std::filesystem::path sdileny = registry.file();

  constexpr int kPisaru = 4;
  constexpr int kKol = 20;
  std::vector<pid_t> pisari;
  for (int i = 0; i < kPisaru; ++i) {
    const pid_t pisar = fork();
    if (pisar == 0) {
      for (int kolo = 0; kolo < kKol; ++kolo) {
        if (FAILED(registruj())) _exit(1);
        if (FAILED(odregistruj())) _exit(2);
      }
      _exit(FAILED(registruj()) ? 3 : 0);
    }
    ASSERT_GT(pisar, 0);
    pisari.push_back(pisar);
  }

  // The reader takes one snapshot of the file at a time (a whole file: writers replace it by
  // rename) and reads it through a registry of its own.
  const std::filesystem::path snimek = sdileny.parent_path() / "snapshot";
  ::setenv("OSTREL_REGISTRY", snimek.c_str(), 1);
  int videno[3] = {};
  std::vector<std::string> napul;
  int bezi = kPisaru;
  std::vector<int> vysledky;
  while (bezi > 0) {
    std::ofstream(snimek, std::ios::binary | std::ios::trunc) << Obsah(sdileny);
    const Stav stav = StavRegistrace();
    ++videno[static_cast<int>(stav)];
    if (stav == Stav::Napul && napul.size() < 3) napul.push_back(Obsah(snimek));
    int status = 0;
    while (const pid_t skoncil = waitpid(-1, &status, WNOHANG)) {
      if (skoncil < 0) break;
      --bezi;
      vysledky.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
  }
  std::ofstream(snimek, std::ios::binary | std::ios::trunc) << Obsah(sdileny);
  EXPECT_EQ(StavRegistrace(), Stav::Registrovan);  // every writer registered last

  EXPECT_EQ(vysledky, std::vector<int>(kPisaru, 0));
  EXPECT_EQ(videno[static_cast<int>(Stav::Napul)], 0);
  for (const std::string& obsah : napul) ADD_FAILURE() << "half registered:\n" << obsah;
  EXPECT_GT(videno[static_cast<int>(Stav::Registrovan)] + videno[static_cast<int>(Stav::Neregistrovan)], 0);
}

}  // namespace
