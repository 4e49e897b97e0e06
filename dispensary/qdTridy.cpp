// Class references of the dispensary's classes. A class not built yet has no constructors:
// whoever creates an object of it must test for them.
#include "dispensary/qdTridy.h"

constinit const TplgTridaAkci TridaTdmQDDokladyVydej{.Jmeno = u"TdmQDDokladyVydej"};
constinit const TplgTridaAkci TridaTdmQDDokladyPrijem{.Jmeno = u"TdmQDDokladyPrijem"};
constinit const TplgTridaAkci TridaTdmQDRady{.Jmeno = u"TdmQDRady"};
constinit const TplgTridaAkci TridaTdmQDPohyby{.Jmeno = u"TdmQDPohyby"};
constinit const TplgTridaAkci TridaTdmQDPohybyVydejRO{.Jmeno = u"TdmQDPohybyVydejRO"};

constinit const TplgTridaAkci TridaTdmCisZam{.Jmeno = u"TdmCisZam"};
constinit const TplgTridaAkci TridaTdmCisOrg{.Jmeno = u"TdmCisOrg"};
constinit const TplgTridaAkci TridaTdmCPraco{.Jmeno = u"TdmCPraco"};
constinit const TplgTridaAkci TridaTdmVyrOper{.Jmeno = u"TdmVyrOper"};
constinit const TplgTridaAkci TridaTdmStavSkladu{.Jmeno = u"TdmStavSkladu"};
constinit const TplgTridaAkci TridaTdmZakazka{.Jmeno = u"TdmZakazka"};
constinit const TplgTridaAkci TridaTdmStrom{.Jmeno = u"TdmStrom"};
constinit const TplgTridaAkci TridaTdmPrikaz{.Jmeno = u"TdmPrikaz"};

constinit const TplgTridaEditoru TridaTfedQDDoklady{.Jmeno = u"TfedQDDoklady"};
constinit const TplgTridaEditoru TridaTfedQDRady{.Jmeno = u"TfedQDRady"};
constinit const TplgTridaEditoru TridaTfedQDPohyby{.Jmeno = u"TfedQDPohyby"};
constinit const TplgTridaEditoru TridaTfedQDKonfigurace{.Jmeno = u"TfedQDKonfigurace"};
