// The global data module: one per process. The icon lists are not built yet; the module keeps
// the icon set it was created for.
#include "framework/plgDmGlob.h"

#include <memory>

namespace {

std::unique_ptr<TDataModuleGlobPLG>& Modul() {
  static std::unique_ptr<TDataModuleGlobPLG> modul;
  return modul;
}

}  // namespace

TDataModuleGlobPLG* DataModuleGlobPLG() { return Modul().get(); }

void plgVytvorDataModuleGlobPLG(int32_t sadaIkonek) {
  if (!Modul()) Modul() = std::make_unique<TDataModuleGlobPLG>(sadaIkonek);
}

void plgUvolniDataModuleGlobPLG() { Modul().reset(); }
