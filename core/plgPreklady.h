// Translation exchange: the window that sends the plug-in's texts to the translation portal or
// downloads the language files from it.
#pragma once

#include <cstdint>

class Ostrel;

enum TplgSmerPrenosuHlasek : uint8_t {
  sphNaWeb,  // upload of the plug-in's texts to the portal
  sphDoDLL,  // download of the language files into a folder
};

// Shows the translation window modally in the given mode.
void plgOtevriPreklady(const Ostrel& ostrel, TplgSmerPrenosuHlasek smer);
