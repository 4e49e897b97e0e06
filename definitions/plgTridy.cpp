// Class references of the framework's own classes.
#include "definitions/plgTridy.h"

#include "framework/plgAkce.h"

constinit const TplgTridaAkci TridaTplgAkcePrehledu = plgTridaAkci<TplgAkcePrehledu>(u"TplgAkcePrehledu");
