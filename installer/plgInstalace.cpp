// Installation and upgrade of the plug-in: the window is not built yet, so opening it does
// nothing.
#include "installer/plgInstalace.h"

void plgOtevriInstalaci(const Ostrel&) {}
