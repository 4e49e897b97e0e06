// Terminal on Linux: a terminal device.
#include "host/Terminal.h"

#include <unistd.h>

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
