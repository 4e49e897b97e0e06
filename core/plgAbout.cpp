// The About window: not built yet, so opening it does nothing.
#include "core/plgAbout.h"

void plgOtevriOProgramu(const Ostrel&) {}
