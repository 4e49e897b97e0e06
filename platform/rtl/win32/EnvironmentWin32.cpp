// Environment on Windows: the C runtime's environment (which getenv reads, in every module of the
// process, as they share the system's C runtime) and the process's own (which the system's
// functions and child processes read), kept alike. Both are read and written as UTF-16: the ANSI
// copies hold only what the code page holds, and the system puts a look-alike ("best fit") for the
// rest, so a fullwidth "１２７．０．０．１" would read as "127.0.0.1".
#include <stdlib.h>
#include <windows.h>

#include "rtl/Environment.h"
#include "rtl/win32/WideText.h"

std::optional<std::string> EnvironmentValue(const char* name) {
  const wchar_t* value = _wgetenv(WideText(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8Text(value);
}

void SetEnvironmentValue(const char* name, const std::optional<std::string>& value) {
  const std::wstring wideName = WideText(name);
  const std::wstring wideValue = value ? WideText(*value) : std::wstring();
  // The C runtime takes an empty value as "remove".
  _wputenv_s(wideName.c_str(), wideValue.c_str());
  SetEnvironmentVariableW(wideName.c_str(), value ? wideValue.c_str() : nullptr);
}
