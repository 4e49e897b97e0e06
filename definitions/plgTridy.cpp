// Class references of the framework's own classes.
#include "definitions/plgTridy.h"

#include "framework/plgAkce.h"
#include "framework/plgEdit.h"
#include "framework/plgEdit_Korvex.h"

// constinit makes this descriptor constant-initialised, so a definition table in any unit can
// point at it whatever order the units initialise in.
constinit const TplgTridaAkci TridaTplgAkcePrehledu = plgTridaAkci<TplgAkcePrehledu>(u"TplgAkcePrehledu");
// Both editor descriptors are built the same way by plgTridaEditoru, each named by its own class
// name.
constinit const TplgTridaEditoru TridaTfrmPlgEditor = plgTridaEditoru<TfrmPlgEditor>(u"TfrmPlgEditor");
constinit const TplgTridaEditoru TridaTfrmPlgEditor_Korvex =
    plgTridaEditoru<TfrmPlgEditor_Korvex>(u"TfrmPlgEditor_Korvex");
