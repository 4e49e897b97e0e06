// A language library with two exports: the plug-in must take TranslateCP, which comes before
// TranslateW in its order of lookup.
#include "LangExport.h"

LANG_EXPORT const char16_t* REGCALL1 TranslateW(uint32_t) { return u"podle TranslateW"; }

LANG_EXPORT const char* COMCALL TranslateCP(uint32_t, uint16_t* codePage) {
  *codePage = 1250;
  return "podle TranslateCP";
}
