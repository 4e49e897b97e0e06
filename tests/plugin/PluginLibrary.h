// Test support for the built plug-in library: where it lies, a registry file of the test's own,
// and the library loaded the way a host loads it (dlopen only, nothing linked).
#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace plugin_test {

// The folder of the built binaries: $BRENOL_BIN, else the folder of the running test program.
inline std::filesystem::path BinFolder() {
  if (const char* bin = std::getenv("BRENOL_BIN")) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline std::filesystem::path PluginPath() { return BinFolder() / "PlugKorvex2Brenol.so"; }

// Points OSTREL_REGISTRY at a file in a fresh folder for the life of the object, so that no test
// touches the user's registry.
class TemporaryRegistry {
 public:
  TemporaryRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brenol-registry-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    if (const char* old = std::getenv("OSTREL_REGISTRY")) previous_ = old;
    ::setenv("OSTREL_REGISTRY", file().c_str(), 1);
  }
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
  ~TemporaryRegistry() {
    if (previous_)
      ::setenv("OSTREL_REGISTRY", previous_->c_str(), 1);
    else
      ::unsetenv("OSTREL_REGISTRY");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path file() const { return folder_ / "registry"; }

 private:
  std::filesystem::path folder_;
  std::optional<std::string> previous_;
};

// The plug-in library as a host sees it. The library stays loaded for the rest of the process,
// as a COM server does once a class of it was created.
class PluginLibrary {
 public:
  PluginLibrary() : handle_(dlopen(PluginPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) ADD_FAILURE() << "cannot load " << PluginPath() << ": " << dlerror();
  }
  explicit operator bool() const { return handle_ != nullptr; }

  template <class Function>
  Function Export(const char* name) const {
    void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
    return reinterpret_cast<Function>(symbol);
  }

 private:
  void* handle_;
};

}  // namespace plugin_test
