// TestEnvironment: what tests need of the process around them, the same on Linux and Windows:
// environment values set for a scope, and temporary folders removed afterwards.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace test_env {

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> Get(const char* name);
// Sets (or, with nothing, removes) an environment variable of this process, so that getenv and
// the runtime's other readers see it.
void Set(const char* name, const std::optional<std::string>& value);

// An environment value for the life of the object; the earlier value comes back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name), previous_(Get(name)) {
    Set(name_, value);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() { Set(name_, previous_); }
  void Change(const std::optional<std::string>& value) { Set(name_, value); }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// A new, empty folder under the system's temporary folder, named from `prefix` and a random part.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);

// A temporary folder for the life of the object, removed with its contents afterwards (made
// writable first, so that a test that took permissions away does not leave it behind).
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "brenol-test") : path_(MakeTemporaryFolder(prefix)) {}
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points OSTREL_REGISTRY at a file in a fresh folder for the life of the object, so that no test
// touches the user's registry where the registry is that file (Linux). On Windows the registry is
// the system's, that of the build folder's own Wine prefix; the variable is merely unused there.
class TemporaryRegistry {
 public:
  TemporaryRegistry() : variable_("OSTREL_REGISTRY", (folder_.path() / "registry").string()) {}
  std::filesystem::path file() const { return folder_.path() / "registry"; }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  TemporaryFolder folder_{"brenol-registry"};
  ScopedVariable variable_;
};

}  // namespace test_env
