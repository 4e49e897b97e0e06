// A library that loads but offers none of the four translation exports.
#include "LangExport.h"

LANG_EXPORT const char* Preloz(uint32_t) { return "nic"; }
