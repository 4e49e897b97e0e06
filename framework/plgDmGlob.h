// The global data module: the host's icons in three image lists, loaded once per process for the
// user's icon set, and the named indexes through which windows find them.
//
// Loading reads, for each icon of the set in its order, the group-icon resource of the host's
// executable (the module "Ostrel.exe" when one is loaded, else the process's own executable) with
// all its sizes, and adds it to the 16-, 24- and 32-pixel lists in this order (ImageList20_20
// holds 24-pixel pictures, whatever its name says). With icon set 1 every icon but MAINICON is
// read as "XC_" + its name, the host's second style. An icon that is missing, cannot be read or
// fails to go into any list costs no picture in any list and leaves its slot -1; loading goes on.
// The aliases then copy their slots. Nothing is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/sqIcons.h"
#include "vcl/Classes.h"

// Reads a group-icon resource by name as an ICO stream; nullopt when it is missing.
using TplgCteniIkony = std::function<std::optional<std::string>(const String& nazev)>;

class TDataModuleGlobPLG : public TComponent {
 public:
  // Loads the icons of the set from the host's executable.
  TDataModuleGlobPLG(TComponent* owner, int32_t sadaIkonek);
  // Loads them through another reader (the resources of another module, a test's own).
  TDataModuleGlobPLG(TComponent* owner, int32_t sadaIkonek, const TplgCteniIkony& cteni);

  // The icon set in force when the module was created.
  int32_t SadaIkonek() const { return FSadaIkonek; }
  const TImageIndexes& Idx() const { return FIdx; }

  TImageListOx* ImageList16_16;
  TImageListOx* ImageList20_20;
  TImageListOx* ImageList32_32;

 private:
  void NactiIkony(const TplgCteniIkony& cteni);
  TImageListOx& NovySeznam(StringView jmeno, int32_t rozmer);

  int32_t FSadaIkonek;
  TImageIndexes FIdx;
};

// The resource name of an icon in a set: "XC_" + name in set 1, except MAINICON.
String plgJmenoIkony(StringView nazev, int32_t sadaIkonek);
// Reads group icons from the host's executable module.
std::optional<std::string> plgCtiIkonuHostitele(const String& nazev);

// The module, or null before the first run created it.
TDataModuleGlobPLG* DataModuleGlobPLG();
// Creates the module for an icon set; does nothing when it exists.
void plgVytvorDataModuleGlobPLG(int32_t sadaIkonek);
// Frees the module (the state at load).
void plgUvolniDataModuleGlobPLG();
// The active icon set: the one the module was created for, -1 before it exists.
int32_t plgAktivniSadaIkonek();
// The named indexes of the loaded set; every slot -1 before the module exists.
const TImageIndexes& plgIkony();
// The list of 16, 24 or 32 pixels of the loaded set; null before the module exists.
TImageListOx* plgSeznamIkon(int32_t rozmer);
// Draws the 32-pixel picture of a slot on a canvas; nothing for -1 or without the module.
void plgNakresliIkonu(TCanvas& canvas, int32_t x, int32_t y, int32_t slot);
