// TestEnvironment on Linux: the C library's environment.
#include <stdlib.h>

#include "support/TestEnvironment.h"

namespace test_env {

void Set(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

}  // namespace test_env
