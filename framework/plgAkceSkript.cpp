// The registration script of an action object's actions, until the host registration builds it:
// an object registers no actions. The host registration defines SkriptAkciPrehledu in its own
// unit and removes this file in the same change.
#include "framework/plgAkce.h"

String SkriptAkciPrehledu(const TplgAkcePrehledu&) { return {}; }
