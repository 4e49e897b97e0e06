// A language library with the CtiOznamIDW export: UTF-16 texts (German).
#include "LangExport.h"

LANG_EXPORT const char16_t* REGCALL1 CtiOznamIDW(uint32_t cislo) {
  static constexpr char16_t kNeparovany[] = {0xD800, u'x', 0};  // an unpaired surrogate
  switch (cislo) {
    case lang::kUlozitZmeny: return u"Änderungen speichern ?";
    case lang::kNeni: return kNeparovany;
    case lang::kZavrit: return u"Schließen";
    default: return nullptr;
  }
}
