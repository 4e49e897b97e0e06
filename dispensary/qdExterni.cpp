// What the dispensary adds to the host's own browses and tables: its commands on eight host
// browses and six computed attributes that show loaned and free quantities and the overdue mark.
#include "dispensary/qdDefinice.h"
#include "dispensary/qdTridy.h"

namespace {

// A computed attribute shown, printed and not editable.
TplgExterniAtribut Pocitany(const char16_t* tabulka, const char16_t* jmeno, uint32_t hlaska, TplgTypAtributu typ,
                            const char16_t* vyraz, uint32_t zalozka) {
  // Converts both message numbers with qdHlaska. A `zalozka` of 0 leaves the tab caption as
  // TplgTxt{0}, meaning none; the two overdue marks below pass 0. A nonzero `zalozka` becomes a
  // caption, as kZalozkaBrenol does for the four stock attributes.
  return {.JmenoTabulky = tabulka,
          .JmenoSys = jmeno,
          .JmenoVerejneTxt = qdHlaska(hlaska),
          .Typ = typ,
          .Verejny = true,
          .Editovatelny = vFalse,
          .Tisknout = true,
          .TypExtAtr = eaUserDef,
          .ExtEd_Atr = vyraz,
          .ExtEd_ZalozkaTxt = zalozka != 0 ? qdHlaska(zalozka) : TplgTxt{0}};
}

// The tab caption shared by the loaned and free quantities on both host stock tables.
constexpr uint32_t kZalozkaBrenol = 5050029;

}  // namespace

// Slot 0 is the reserved empty record. Each following entry ties a host browse, given by its
// number, to the class whose commands the dispensary adds there.
const TplgExtAkceDef GqdExtAkce[9] = {
    {},
    {.BrowseID = 86, .DMAkceClass = &TridaTdmCisZam},
    {.BrowseID = 1, .DMAkceClass = &TridaTdmCisOrg},
    {.BrowseID = 11022, .DMAkceClass = &TridaTdmCPraco},
    {.BrowseID = 11051, .DMAkceClass = &TridaTdmVyrOper},
    {.BrowseID = 8, .DMAkceClass = &TridaTdmStavSkladu},
    {.BrowseID = 59, .DMAkceClass = &TridaTdmZakazka},
    {.BrowseID = 4, .DMAkceClass = &TridaTdmStrom},
    {.BrowseID = 11011, .DMAkceClass = &TridaTdmPrikaz},
};

// Loaned sums Mnozstvi minus MnozstviVracene over loan lines (IDKolegy null) that are not
// consumption and not fully returned. Free subtracts that, and the consumption lines not yet
// issued to the host (IDPZ null), from MnozDispoBezVyd. For example, 10 disposable, a loan of 3
// with 1 returned, and 4 consumed unissued gives 10 − 2 − 4 = 4. The overdue mark is 1 once an
// unreturned line is more than a day past DatumPozadVraceni, otherwise NULL.
const TplgExterniAtribut GqdExtAtributy[7] = {
    {},
    Pocitany(u"TabStavSkladu", u"_MnozstviZapujcene", 5050057, taNumeric_19_6, u"isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDStavSkladu=TabStavSkladu.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)", kZalozkaBrenol),
    Pocitany(u"TabStavSkladu", u"_MnozstviVolne", 5050150, taNumeric_19_6, u"(isnull(TabStavSkladu.MnozDispoBezVyd,0.0)-isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDStavSkladu=TabStavSkladu.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)-isnull((select sum (P.mnozstvi) from KTabQDPohyby P where P.IDStavSkladu=TabStavSkladu.ID and P.IDPZ IS NULL and P.spotreba=1),0.0))", kZalozkaBrenol),
    Pocitany(u"TabVyrCS", u"_MnozstviZapujcene", 5050057, taNumeric_19_6, u"isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDVyrCis=TabVyrCS.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)", kZalozkaBrenol),
    Pocitany(u"TabVyrCS", u"_MnozstviVolne", 5050150, taNumeric_19_6, u"(isnull(TabVyrCS.MnozDispoBezVyd,0.0)-isnull((select sum (P.mnozstvi-P.mnozstviVracene) from KTabQDPohyby P where P.IDVyrCis=TabVyrCS.ID and P.mnozstviVracene<>P.mnozstvi AND P.spotreba=0 AND P.IDKolegy IS NULL),0.0)-isnull((select sum (P.mnozstvi) from KTabQDPohyby P where P.IDVyrCis=TabVyrCS.ID and P.IDPZ IS NULL and P.spotreba=1),0.0))", kZalozkaBrenol),
    Pocitany(u"hvw_QDPohybyVydej", u"_OxIQ_RC_PoTerminu", 5050118, taInt, u"(CASE WHEN hvw_QDPohybyVydej.Nevraceno=1 AND hvw_QDPohybyVydej.DatumPozadVraceni + 1 < GETDATE() THEN 1 END)", 0),
    Pocitany(u"hvw_QDPohybyVydejRO", u"_OxIQ_RC_PoTerminu", 5050118, taInt, u"(CASE WHEN hvw_QDPohybyVydejRO.Nevraceno=1 AND hvw_QDPohybyVydejRO.DatumPozadVraceni + 1 < GETDATE() THEN 1 END)", 0),
};
