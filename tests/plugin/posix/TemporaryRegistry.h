// The registry of the plug-in tests on Linux: a registry file of the test's own, in a fresh folder,
// so that no test touches the user's registry.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace plugin_test {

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

}  // namespace plugin_test
