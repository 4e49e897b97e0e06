// ostrel: the substitute host program. For now it prints its usage and the identity of the
// plug-in library found beside it.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
std::string PluginPath(const char* argv0) {
  std::string self = argv0;
  const auto slash = self.rfind('/');
  return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/PlugKorvex2Brenol.so";
}
}  // namespace

int main(int, char** argv) {
  std::puts("usage: ostrel [command] ...");
  const std::string path = PluginPath(argv[0]);
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "ostrel: cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  using NameFn = int32_t (*)(char*);
  auto name = reinterpret_cast<NameFn>(dlsym(library, "PluginGetSysAndClassName"));
  if (!name) {
    std::fprintf(stderr, "ostrel: %s has no PluginGetSysAndClassName\n", path.c_str());
    dlclose(library);
    return 1;
  }
  std::vector<char> buffer(static_cast<size_t>(name(nullptr)) + 1);
  name(buffer.data());
  std::printf("plug-in: %s\n", buffer.data());
  dlclose(library);
  return 0;
}
