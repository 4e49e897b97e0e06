// Environment on Windows: the C runtime's environment (which getenv reads, in every module of the
// process, as they share the system's C runtime) and the process's own (which the system's
// functions and child processes read), kept alike.
#include <stdlib.h>
#include <windows.h>

#include "rtl/Environment.h"

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironmentValue(const char* name, const std::optional<std::string>& value) {
  // The C runtime takes an empty value as "remove".
  _putenv_s(name, value ? value->c_str() : "");
  SetEnvironmentVariableA(name, value ? value->c_str() : nullptr);
}
