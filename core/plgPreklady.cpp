// Translation exchange: the window is not built yet, so opening it does nothing.
#include "core/plgPreklady.h"

void plgOtevriPreklady(const Ostrel&, TplgSmerPrenosuHlasek) {}
