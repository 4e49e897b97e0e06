// Environment: the process's environment values, read and set alike on Linux and Windows (where
// the C runtime keeps a copy of its own beside the system's; both are set).
#pragma once

#include <optional>
#include <string>

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);
// Sets (or, with nothing, removes) an environment variable of this process.
void SetEnvironmentValue(const char* name, const std::optional<std::string>& value);
