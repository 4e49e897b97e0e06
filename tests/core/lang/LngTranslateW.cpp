// A language library with the TranslateW export: UTF-16 texts (English), one beyond the Basic
// Multilingual Plane.
#include "LangExport.h"

LANG_EXPORT const char16_t* REGCALL1 TranslateW(uint32_t cislo) {
  switch (cislo) {
    case lang::kUlozitZmeny: return u"Save changes ?";
    case lang::kZavrit: return u"Close \U0001F6AA";
    default: return u"";
  }
}
