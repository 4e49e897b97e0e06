// The global data module: the host's icons in three image lists, loaded once per process for the
// user's icon set, and the named indexes through which windows find them.
#pragma once

#include <cstdint>

class TDataModuleGlobPLG {
 public:
  explicit TDataModuleGlobPLG(int32_t sadaIkonek) : FSadaIkonek(sadaIkonek) {}
  // The icon set in force when the module was created.
  int32_t SadaIkonek() const { return FSadaIkonek; }

 private:
  int32_t FSadaIkonek;
};

// The module, or null before the first run created it.
TDataModuleGlobPLG* DataModuleGlobPLG();
// Creates the module for an icon set; does nothing when it exists.
void plgVytvorDataModuleGlobPLG(int32_t sadaIkonek);
// Frees the module (the state at load).
void plgUvolniDataModuleGlobPLG();
