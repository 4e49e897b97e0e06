// Class references of the dispensary's browse-action classes and record editors, named by the
// browse definitions and the commands on host browses (qdDefinice.h). Each descriptor names its
// class; the unit that implements the class fills in its constructors here (plgType.h).
#pragma once

#include "definitions/plgType.h"

// Browse actions of the dispensary's own browses.
extern const TplgTridaAkci TridaTdmQDDokladyVydej;
extern const TplgTridaAkci TridaTdmQDDokladyPrijem;
extern const TplgTridaAkci TridaTdmQDRady;
extern const TplgTridaAkci TridaTdmQDPohyby;
extern const TplgTridaAkci TridaTdmQDPohybyVydejRO;

// Commands the dispensary places on host browses.
extern const TplgTridaAkci TridaTdmCisZam;
extern const TplgTridaAkci TridaTdmCisOrg;
extern const TplgTridaAkci TridaTdmCPraco;
extern const TplgTridaAkci TridaTdmVyrOper;
extern const TplgTridaAkci TridaTdmStavSkladu;
extern const TplgTridaAkci TridaTdmZakazka;
extern const TplgTridaAkci TridaTdmStrom;
extern const TplgTridaAkci TridaTdmPrikaz;

// Record editors.
extern const TplgTridaEditoru TridaTfedQDDoklady;
extern const TplgTridaEditoru TridaTfedQDRady;
extern const TplgTridaEditoru TridaTfedQDPohyby;
extern const TplgTridaEditoru TridaTfedQDKonfigurace;
