// TestEnvironment: the temporary folders (the environment values are the platform's, in posix/
// and win32/ beside this file).
#include "support/TestEnvironment.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace test_env {

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 32; ++attempt) {
    const std::filesystem::path folder = base / (prefix + "-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) return folder;  // false when it existed
  }
  throw std::runtime_error("no temporary folder can be made under " + base.string());
}

std::optional<std::string> Get(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace test_env
