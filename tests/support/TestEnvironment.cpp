// TestEnvironment: temporary folders, and environment values through the runtime's own.
#include "support/TestEnvironment.h"

#include "rtl/Environment.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace test_env {

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // Up to 32 random names are tried; a name that exists, or any other creation error, moves on to
  // the next, and only after all 32 fail does it throw.
  for (int attempt = 0; attempt < 32; ++attempt) {
    const std::filesystem::path folder = base / (prefix + "-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) return folder;  // false when it existed
  }
  throw std::runtime_error("no temporary folder can be made under " + base.string());
}

// Thin forwards to the runtime's own environment functions.
std::optional<std::string> Get(const char* name) { return EnvironmentValue(name); }

void Set(const char* name, const std::optional<std::string>& value) { SetEnvironmentValue(name, value); }

}  // namespace test_env
