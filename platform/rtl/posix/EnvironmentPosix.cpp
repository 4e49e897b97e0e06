// Environment on Linux: the C library's environment.
#include <stdlib.h>

#include "rtl/Environment.h"

std::optional<std::string> EnvironmentValue(const char* name) {
  // The value is copied into a std::string at once, so later changes to the environment do not
  // alter the result.
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironmentValue(const char* name, const std::optional<std::string>& value) {
  // An overwrite flag of 1 replaces an existing value; no value removes the variable.
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}
