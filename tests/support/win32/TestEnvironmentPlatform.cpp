// TestEnvironment on Windows: the C runtime's environment (which getenv reads) and the process's
// own (which the system's functions read), kept alike.
#include <stdlib.h>
#include <windows.h>

#include "support/TestEnvironment.h"

namespace test_env {

void Set(const char* name, const std::optional<std::string>& value) {
  // An empty value removes a variable from the C runtime's environment.
  _putenv_s(name, value ? value->c_str() : "");
  SetEnvironmentVariableA(name, value ? value->c_str() : nullptr);
}

}  // namespace test_env
