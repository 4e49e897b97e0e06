// A language library with the TranslateCP export: each text names its own code page.
#include "LangExport.h"

LANG_EXPORT const char* COMCALL TranslateCP(uint32_t cislo, uint16_t* codePage) {
  switch (cislo) {
    case lang::kUlozitZmeny:  // "Сохранить изменения ?" in code page 1251
      *codePage = 1251;
      return "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xE8\xE7\xEC\xE5\xED\xE5\xED\xE8\xFF ?";
    case lang::kNeni:  // a code page nobody knows
      *codePage = 0xFFFF;
      return "(nic)";
    case lang::kZavrit:  // "Zavrieť" in code page 1250
      *codePage = 1250;
      return "Zavrie\x9D";
    default:
      *codePage = 1250;
      return nullptr;
  }
}
