// A language library with the CtiOznamID export: 8-bit texts in code page 1250 (Polish).
#include "LangExport.h"

LANG_EXPORT const char* REGCALL1 CtiOznamID(uint32_t cislo) {
  switch (cislo) {
    case lang::kUlozitZmeny: return "Zapisa\xE6 zmiany ?";  // "Zapisać zmiany ?"
    case lang::kNeni: return "(\x98)";                      // 0x98 is no character of code page 1250
    case lang::kZavrit: return nullptr;
    case lang::kDokladBrenolu: return "Dokument Brenolu";
    default: return "";
  }
}
