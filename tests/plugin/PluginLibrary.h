// Test support for the built plug-in library: where it lies, and the library loaded the way a
// host loads it (the system's loader only, nothing linked). A test registers it in the registry
// of test_env::TemporaryRegistry.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "rtl/FileSystem.h"
#include "support/TestEnvironment.h"
#include "sysrt/sysrt.h"

namespace plugin_test {

using test_env::TemporaryRegistry;

// The folder of the built binaries: $BRENOL_BIN, else the folder of the running test program.
inline std::filesystem::path BinFolder() {
  if (const char* bin = std::getenv("BRENOL_BIN")) return bin;
  char path[4096] = {};
  SysGetModuleFileName(reinterpret_cast<const void*>(&BinFolder), path, sizeof path);
  return ToPath(FromUtf8(path)).parent_path();
}

// The library's file name is the build's (PlugKorvex2Brenol.so or .dll).
inline std::filesystem::path PluginPath() { return BinFolder() / BRENOL_PLUGIN_FILE; }

// The plug-in library as a host sees it. The library stays loaded for the rest of the process,
// as a COM server does once a class of it was created.
class PluginLibrary {
 public:
  PluginLibrary() : handle_(SysLoadLibrary(ToUtf8(FromPath(PluginPath())).c_str())) {
    if (!handle_) ADD_FAILURE() << "cannot load " << PluginPath() << ": " << SysLastLoadError();
  }
  explicit operator bool() const { return handle_ != nullptr; }

  template <class Function>
  Function Export(const char* name) const {
    void* symbol = handle_ ? SysGetProcAddress(handle_, name) : nullptr;
    return reinterpret_cast<Function>(symbol);
  }

 private:
  void* handle_;
};

}  // namespace plugin_test
