// Class references of the dispensary's classes. Until a dispensary class of its own is built, its
// descriptor constructs the maker's generic class, which serves the standard actions of the
// browse (and nothing on a host browse); an editor not built yet has no constructor, and the
// browse then runs its actions without an editor.
#include "dispensary/qdTridy.h"

#include "framework/plgAkce_Korvex.h"

namespace {

constexpr TplgTridaAkci ObecnaTrida(const char16_t* jmeno) { return plgTridaAkci<TplgAkcePrehledu_Korvex>(jmeno); }

}  // namespace

constinit const TplgTridaAkci TridaTdmQDDokladyVydej = ObecnaTrida(u"TdmQDDokladyVydej");
constinit const TplgTridaAkci TridaTdmQDDokladyPrijem = ObecnaTrida(u"TdmQDDokladyPrijem");
constinit const TplgTridaAkci TridaTdmQDRady = ObecnaTrida(u"TdmQDRady");
constinit const TplgTridaAkci TridaTdmQDPohyby = ObecnaTrida(u"TdmQDPohyby");
constinit const TplgTridaAkci TridaTdmQDPohybyVydejRO = ObecnaTrida(u"TdmQDPohybyVydejRO");

constinit const TplgTridaAkci TridaTdmCisZam = ObecnaTrida(u"TdmCisZam");
constinit const TplgTridaAkci TridaTdmCisOrg = ObecnaTrida(u"TdmCisOrg");
constinit const TplgTridaAkci TridaTdmCPraco = ObecnaTrida(u"TdmCPraco");
constinit const TplgTridaAkci TridaTdmVyrOper = ObecnaTrida(u"TdmVyrOper");
constinit const TplgTridaAkci TridaTdmStavSkladu = ObecnaTrida(u"TdmStavSkladu");
constinit const TplgTridaAkci TridaTdmZakazka = ObecnaTrida(u"TdmZakazka");
constinit const TplgTridaAkci TridaTdmStrom = ObecnaTrida(u"TdmStrom");
constinit const TplgTridaAkci TridaTdmPrikaz = ObecnaTrida(u"TdmPrikaz");

constinit const TplgTridaEditoru TridaTfedQDDoklady{.Jmeno = u"TfedQDDoklady"};
constinit const TplgTridaEditoru TridaTfedQDRady{.Jmeno = u"TfedQDRady"};
constinit const TplgTridaEditoru TridaTfedQDPohyby{.Jmeno = u"TfedQDPohyby"};
constinit const TplgTridaEditoru TridaTfedQDKonfigurace{.Jmeno = u"TfedQDKonfigurace"};
