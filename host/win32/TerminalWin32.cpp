// Terminal on Windows: a console. The runtime's isatty answers yes for every character device,
// NUL among them, which is empty input; only a console has a console mode.
#include "host/Terminal.h"

#include <windows.h>

bool StandardInputIsTerminal() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return input != nullptr && input != INVALID_HANDLE_VALUE && GetFileType(input) == FILE_TYPE_CHAR &&
         GetConsoleMode(input, &mode) != 0;
}
