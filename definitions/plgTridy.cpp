// Class references of the framework's own classes.
#include "definitions/plgTridy.h"

constinit const TplgTridaAkci TridaTplgAkcePrehledu{.Jmeno = u"TplgAkcePrehledu"};
