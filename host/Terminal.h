// Terminal: whether a person types the program's standard input at a terminal (a console), as
// opposed to a script in a file or a pipe, or an empty device (/dev/null, NUL), which are input
// that ends.
#pragma once

bool StandardInputIsTerminal();
