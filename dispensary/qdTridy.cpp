// Class references of the dispensary's classes: each descriptor constructs the dispensary's own
// class of that name, the browse actions and the four record editors (documents, lines, series,
// configuration) alike.
#include "dispensary/qdTridy.h"

#include "dispensary/dmQDCiselniky.h"
#include "dispensary/dmQDDoklady.h"
#include "dispensary/dmQDPohyby.h"
#include "dispensary/dmQDRady.h"
#include "dispensary/fedQDDoklady.h"
#include "dispensary/fedQDKonfigurace.h"
#include "dispensary/fedQDPohyby.h"
#include "dispensary/fedQDRady.h"
#include "framework/plgEdit.h"

// Browse-action descriptors of the dispensary's own browses. constinit makes each one
// constant-initialized, so code in other units that reads them during its own static
// initialization never finds them unset. Each is built from the class given as template argument
// and a name string spelled like that class.
constinit const TplgTridaAkci TridaTdmQDDokladyVydej = plgTridaAkci<TdmQDDokladyVydej>(u"TdmQDDokladyVydej");
constinit const TplgTridaAkci TridaTdmQDDokladyPrijem = plgTridaAkci<TdmQDDokladyPrijem>(u"TdmQDDokladyPrijem");
constinit const TplgTridaAkci TridaTdmQDRady = plgTridaAkci<TdmQDRady>(u"TdmQDRady");
constinit const TplgTridaAkci TridaTdmQDPohyby = plgTridaAkci<TdmQDPohyby>(u"TdmQDPohyby");
constinit const TplgTridaAkci TridaTdmQDPohybyVydejRO = plgTridaAkci<TdmQDPohybyVydejRO>(u"TdmQDPohybyVydejRO");

// Descriptors of the commands placed on host browses. As above, each name string equals its class
// name, so a descriptor and the class it constructs can be checked against each other on a single
// line.
constinit const TplgTridaAkci TridaTdmCisZam = plgTridaAkci<TdmCisZam>(u"TdmCisZam");
constinit const TplgTridaAkci TridaTdmCisOrg = plgTridaAkci<TdmCisOrg>(u"TdmCisOrg");
constinit const TplgTridaAkci TridaTdmCPraco = plgTridaAkci<TdmCPraco>(u"TdmCPraco");
constinit const TplgTridaAkci TridaTdmVyrOper = plgTridaAkci<TdmVyrOper>(u"TdmVyrOper");
constinit const TplgTridaAkci TridaTdmStavSkladu = plgTridaAkci<TdmStavSkladu>(u"TdmStavSkladu");
constinit const TplgTridaAkci TridaTdmZakazka = plgTridaAkci<TdmZakazka>(u"TdmZakazka");
constinit const TplgTridaAkci TridaTdmStrom = plgTridaAkci<TdmStrom>(u"TdmStrom");
constinit const TplgTridaAkci TridaTdmPrikaz = plgTridaAkci<TdmPrikaz>(u"TdmPrikaz");

// Record-editor descriptors are built by plgTridaEditoru rather than plgTridaAkci, so they get the
// editor descriptor type the header declares.
constinit const TplgTridaEditoru TridaTfedQDDoklady = plgTridaEditoru<TfedQDDoklady>(u"TfedQDDoklady");
constinit const TplgTridaEditoru TridaTfedQDRady = plgTridaEditoru<TfedQDRady>(u"TfedQDRady");
constinit const TplgTridaEditoru TridaTfedQDPohyby = plgTridaEditoru<TfedQDPohyby>(u"TfedQDPohyby");
constinit const TplgTridaEditoru TridaTfedQDKonfigurace =
    plgTridaEditoru<TfedQDKonfigurace>(u"TfedQDKonfigurace");
