// The self-check: every rule, broken alone in a small definition set, stops the process with its
// own message in a box captioned "Chyba"; the rules that must let an unusual but valid
// definition through do so.
#include <functional>

#include "definitions/plgKontrolaDefinic.h"
#include "tests/definitions/MalaSada.h"

namespace {

using ::testing::ExitedWithCode;

// One death-test case: a label, a change that breaks exactly one rule in a small valid definition
// set, and the exact text the check must report for it.
struct PorusenePravidlo {
  const char* nazev;
  // The change is applied to a freshly built MalaSada in each test, so every case starts from the
  // same valid baseline and no case's change leaks into another.
  std::function<void(MalaSada&)> porus;
  // The expected message is compared whole, so punctuation, spacing, the "\r" separators and the
  // trailing " !" all have to match the checker's text.
  String zprava;
};

// googletest finds this overload by argument-dependent lookup when it prints a parameter, for
// example in a failure report. Printing only the label keeps the std::function out of the output.
// Test names still get numeric suffixes, because no name generator is passed to
// INSTANTIATE_TEST_SUITE_P.
void PrintTo(const PorusenePravidlo& p, std::ostream* os) { *os << p.nazev; }

// Builds limit-crossing strings. For example, Opakuj(u'a', 128) is one character past the 127
// limit for attribute names, and Opakuj(u'x', 40) is exactly at the 40 limit for folder names.
String Opakuj(char16_t c, int n) { return String(static_cast<size_t>(n), c); }

// A second browse under the first, and a third: the folder and parent rules need them.
void PridejPrehled(MalaSada& s, const char16_t* view, int predek, int soudek = 0) {
  // SelfIdent is taken from the current size, so the new browse's self-ident equals its index and
  // the self-check rule stays satisfied. DefiniceView and SELECT are non-blank, so only the folder
  // or parent relation can break a rule. For example, with two browses present, hvw_C gets
  // self-ident 2.
  s.prehledy.push_back({.SelfIdent = static_cast<TplgBrowse>(s.prehledy.size()),
                        .JmenoView = view,
                        .DefiniceView = u"SELECT 1",
                        .SELECT = u"ID",
                        .Soudek = static_cast<TplgSoudek>(soudek),
                        .Predek = static_cast<TplgBrowse>(predek)});
}

// Index 1 is the second attribute of table 1, which the messages call "Atribut č. 2". Index 0 is
// the ID attribute: erasing the first attribute in bez_id yields "nemá atribut ID". at() throws
// rather than reading past the end.
TplgAtributTabulky& Sloupec(MalaSada& s) { return s.Tabulka(1).Atributy.at(1); }
// Index 1, because slot 0 of the external attributes must stay undefined (see nulty_definovany).
TplgExterniAtribut& ExtAtribut(MalaSada& s) { return s.extAtributy.at(1); }
// Index 1, because slot 0 of the links must stay undefined. The link at index 1 is the one whose
// GUID kV quotes.
TplgVztahDef& Vazba(MalaSada& s) { return s.vazby.at(1); }

// The link rules quote the link's GUID inside their messages. Holding it as a String lets the
// expected texts be built with + on char16_t literals.
const String kV = kGUIDVazby;

// Each parameter runs in its own death-test child process, so a case that exits cannot stop the
// rest of the suite.
class KontrolaDefinicSmrt : public ::testing::TestWithParam<PorusenePravidlo> {};

TEST_P(KontrolaDefinicSmrt, PorusenePravidloUkonciProcesSeSvouZpravou) {
  MalaSada sada;
  // Exactly one rule is broken. Every other part of the set stays as MalaSada builds it, so the
  // first rule the checker hits should be this one.
  GetParam().porus(sada);
  // EXPECT_EXIT runs SpustVse in a child process. The case passes only if the child exits with
  // status 1 and its stderr matches what HlaskaChyby makes of the expected text. A normal return
  // from SpustVse fails the case.
  EXPECT_EXIT(SpustVse(sada), ExitedWithCode(1), HlaskaChyby(GetParam().zprava));
}

// Message-table cases. Setting W to 5000001 makes entry 2 clash with another number, and 4999999
// is one below the 5000000 floor. The GUID written to entry 4 also appears in
// guid_akce_jako_guid_hlasky, where an action GUID equal to it is rejected too.
const PorusenePravidlo kHlasky[] = {
    {"hlaska_selfident", [](MalaSada& s) { s.hlasky[2].SelfIdent = 5; },
     u"Hláška \"Sloupec\" (pozice 2) v plgHlasky.GplgHlasky - nesedí self-check !"},
    {"hlaska_male_cislo", [](MalaSada& s) { s.hlasky[2].W = 4999999; },
     u"Hláška nesmí mít číslo menší jak 5000000 !\r\"Sloupec\" v plgHlasky.GplgHlasky !"},
    {"hlaska_duplicitni_cislo", [](MalaSada& s) { s.hlasky[2].W = 5000001; },
     u"Duplicitní W - hláška \"Sloupec\" (W=5000001) v plgHlasky.GplgHlasky !"},
    {"hlaska_duplicitni_guid", [](MalaSada& s) { s.hlasky[4].GUID = u"{11111111-2222-3333-4444-555555555555}"; },
     u"Duplicitní GUID - hláška \"Vazba\" (W=5000004) v plgHlasky.GplgHlasky !"},
};
INSTANTIATE_TEST_SUITE_P(Hlasky, KontrolaDefinicSmrt, ::testing::ValuesIn(kHlasky));

// Table cases. "ktaba" clashing with KTabA shows that name comparison ignores case. Pointing table
// 1 at table 2 breaks the rule that a parent is defined first. Clearing VyjmuteAttrPredka on table
// 2 makes it take over its parent's ID, which is forbidden.
const PorusenePravidlo kTabulky[] = {
    {"chybi_definice", [](MalaSada& s) { s.tabulky[2].reset(); }, u"Není definována tabulka - unita plgTable (2) !"},
    {"selfident", [](MalaSada& s) { s.Tabulka(2).SelfIdent = TplgTabulka{1}; },
     u"Nesedí self-check - unita plgTable (2,KTabB) !"},
    {"bez_jmena", [](MalaSada& s) { s.Tabulka(2).JmenoSys.clear(); },
     u"Není zadáno systémové jméno tabulky - unita plgTable (2) !"},
    {"bez_prefixu", [](MalaSada& s) { s.Tabulka(2).JmenoSys = u"TabB"; },
     u"Systémové jméno tabulky musí začínat 'KTab' - unita plgTable (TabB) !"},
    {"duplicitni", [](MalaSada& s) { s.Tabulka(2).JmenoSys = u"ktaba"; },
     u"Duplicitni definice tabulky - unita plgTable (ktaba) !"},
    {"predek_sam_sebou", [](MalaSada& s) { s.Tabulka(2).Predek = TplgTabulka{2}; },
     u"Tabulka KTabB ma predchudce sama sebe. !"},
    {"predek_pozdeji", [](MalaSada& s) { s.Tabulka(1).Predek = TplgTabulka{2}; },
     u"Tabulka KTabA je definovana drive nez jeji predchudce. !"},
    {"zdedene_id", [](MalaSada& s) { s.Tabulka(2).VyjmuteAttrPredka.clear(); },
     u"Nelze převzít atribut ID (dědící tabulka KTabB)!"},
    {"bez_id", [](MalaSada& s) { s.Tabulka(1).Atributy.erase(s.Tabulka(1).Atributy.begin()); },
     u"Tabulka KTabA nemá atribut ID - unita plgTable (1)!"},
};
INSTANTIATE_TEST_SUITE_P(Tabulky, KontrolaDefinicSmrt, ::testing::ValuesIn(kTabulky));

// Attribute cases on the second column of table 1, which is a text column with a length. Length
// 256 is one over 255, while the accepted delka_max case shows that -1 is allowed. A space in the
// name gets the same message as a Czech letter.
const PorusenePravidlo kAtributy[] = {
    {"bez_jmena", [](MalaSada& s) { Sloupec(s).JmenoSys.clear(); }, u"Atribut č. 2 musí mít jméno (tabulka:KTabA) !"},
    {"podtrzitko", [](MalaSada& s) { Sloupec(s).JmenoSys = u"_Nazev"; }, u"Atribut KTabA._Nazev nesmí začínat na znak '_' !"},
    {"dve_podtrzitka", [](MalaSada& s) { Sloupec(s).JmenoSys = u"Na__zev"; },
     u"Atribut KTabA.Na__zev nesmí obsahovat kombinaci znaků __ !"},
    {"dlouhe_jmeno", [](MalaSada& s) { Sloupec(s).JmenoSys = Opakuj(u'a', 128); },
     u"KTabA." + Opakuj(u'a', 128) + u" - delka systemoveho nazvu atributu nesmi presahovat 127 !"},
    {"cesky_znak", [](MalaSada& s) { Sloupec(s).JmenoSys = u"Název"; },
     u"KTabA.Název - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru !"},
    {"bez_typu", [](MalaSada& s) { Sloupec(s).Typ = taBlbe; }, u"Atribut KTabA.Nazev nema definovan typ !"},
    {"sumovat_text", [](MalaSada& s) { Sloupec(s).Sumovat = true; },
     u"SUMOVAT nemůže být u tohoto typu nastaveno !\r\rKTabA.Nazev"},
    {"sumovat_bit",
     [](MalaSada& s) {
       // Assigning a designated-initializer aggregate resets every member it doesn't name to its
       // default. The column therefore becomes a plain boolean named Priznak with only Sumovat
       // changed, which is why the message quotes KTabA.Priznak.
       Sloupec(s) = {.JmenoSys = u"Priznak", .Typ = taBoolean, .Sumovat = true};
     },
     u"SUMOVAT nemůže být u tohoto typu nastaveno !\r\rKTabA.Priznak"},
    {"bit_null", [](MalaSada& s) { Sloupec(s) = {.JmenoSys = u"Priznak", .Typ = taBoolean, .NULL_ = nNULL}; },
     u"Atribut KTabA.Priznak s typem taBoolean musi byt nNOTNULL"},
    {"bez_delky", [](MalaSada& s) { Sloupec(s).Delka = 0; }, u"Atribut KTabA.Nazev nema definovanou delku !"},
    {"delka_256", [](MalaSada& s) { Sloupec(s).Delka = 256; },
     u"Atribut Nazev typu [N][VAR]CHAR/[VAR]BINARY nemůže být delší než 255 znaků!"},
    {"zbytecna_delka", [](MalaSada& s) { Sloupec(s) = {.JmenoSys = u"Pocet", .Typ = taInt, .Delka = 4}; },
     u"Atribut KTabA.Pocet ma definovanou delku, ale ta se nevyuzije - neni v definici typu vyuzivana. !"},
    {"mezera_ve_jmene", [](MalaSada& s) { Sloupec(s).JmenoSys = u"Na zev"; },
     u"KTabA.Na zev - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru !"},
};
INSTANTIATE_TEST_SUITE_P(Atributy, KontrolaDefinicSmrt, ::testing::ValuesIn(kAtributy));

// Folder cases. Folder 1's name is shown as Složka. The pushed entry keeps self-ident 2 equal to
// its index, so only its name can clash. "SLOŽKA" clashing with it shows that case is ignored for
// the Czech letter as well.
const PorusenePravidlo kSoudky[] = {
    {"selfident", [](MalaSada& s) { s.soudky[1].SelfIdent = TplgSoudek{0}; }, u"Nesedí self-check - unita plgSoudky (Složka) !"},
    {"bez_jmena", [](MalaSada& s) { s.soudky[1].Jmeno.clear(); }, u"Neni zadano Jmeno - unita plgSoudky (index: 1) !"},
    {"jmeno_41", [](MalaSada& s) { s.soudky[1].Jmeno = Opakuj(u'x', 41); }, u"Delka jmena soudku nesmi presahovat 40 !"},
    {"duplicitni", [](MalaSada& s) { s.soudky.push_back({.SelfIdent = TplgSoudek{2}, .Jmeno = u"SLOŽKA"}); },
     u"Jmeno soudku musi byt jedinecne - unita plgSoudky (SLOŽKA) !"},
};
INSTANTIATE_TEST_SUITE_P(Soudky, KontrolaDefinicSmrt, ::testing::ValuesIn(kSoudky));

// Browse cases. Browse 2 (hvw_B) is a child of browse 1 (hvw_A), which sits in a folder. Several
// cases rely on that parent link, and the messages name whichever browse the rule is checked on.
const PorusenePravidlo kPrehledy[] = {
    {"selfident", [](MalaSada& s) { s.prehledy[1].SelfIdent = TplgBrowse{2}; }, u"Nesedí self-check - unita plgBrowse (hvw_A) !"},
    {"prefix_view", [](MalaSada& s) { s.prehledy[1].JmenoView = u"vw_A"; },
     u"Systemove jmeno view musi zacinat na 'hvw_' - unita plgBrowse (vw_A) !"},
    {"view_s_guid_malym_pismenem",
     [](MalaSada& s) {
       // The identifier and both table names change together, so the only rule left broken is the
       // view-name one. The accepted twin in kPovolene differs in that every hex letter is
       // uppercase; here the final lowercase f loses the exemption.
       s.identita.Identifikator = u"QD";
       s.Tabulka(1).JmenoSys = u"KTabQDA";
       s.Tabulka(2).JmenoSys = u"KTabQDB";
       s.prehledy[1].JmenoView = u"hvw_0123456789ABCDEF0123456789ABCDEf";
     },
     u"Systemove jmeno view musi zacinat na 'hvw_QD' - unita plgBrowse (hvw_0123456789ABCDEF0123456789ABCDEf) !"},
    {"view_37", [](MalaSada& s) { s.prehledy[1].JmenoView = u"hvw_" + Opakuj(u'A', 33); },
     u"Systemove jmeno view nesmi byt delsi jak 36 znaku - unita plgBrowse (hvw_" + Opakuj(u'A', 33) + u") !"},
    {"duplicitni_view", [](MalaSada& s) { s.prehledy[2].JmenoView = u"HVW_A"; },
     u"Systemove jmeno view musi byt jedinecne - unita plgBrowse (HVW_A) !"},
    {"bez_definice_view", [](MalaSada& s) { s.prehledy[1].DefiniceView = u" \r\n "; },
     u"Neni zadana definice view  - unita plgBrowse (hvw_A) !"},
    {"bez_select", [](MalaSada& s) { s.prehledy[1].SELECT = u"  "; }, u"Neni zadan SELECT pro view  - unita plgBrowse (hvw_A) !"},
    {"soudek_i_predek", [](MalaSada& s) { s.prehledy[2].Soudek = TplgSoudek{1}; },
     u"Nelze zadat zaroven soudek a predka - unita plgBrowse (hvw_B) !"},
    {"predek_sam_sebou", [](MalaSada& s) { s.prehledy[2].Predek = TplgBrowse{2}; },
     u"Nelze zadat jako predka sama sebe - unita plgBrowse (hvw_B) !"},
    {"predek_pozdeji",
     [](MalaSada& s) {
       // Browse 2 loses its parent and gets a folder, so it is a valid top-level browse. Browse 1
       // loses its folder and points to browse 2, which is defined later. That leaves only the
       // order rule broken.
       s.prehledy[2].Predek = bZadny;
       s.prehledy[2].Soudek = TplgSoudek{1};
       s.prehledy[1].Soudek = sdNeniVidet;
       s.prehledy[1].Predek = TplgBrowse{2};
     },
     u"Prehled hvw_A je definovan drive nez jeho predchudce - unita plgBrowse!"},
    {"dve_zanoreni", [](MalaSada& s) { PridejPrehled(s, u"hvw_C", 2); },
     u"Je povoleno pouze jedno zanoreni - unita plgBrowse (hvw_C) !"},
    {"predek_bez_soudku", [](MalaSada& s) { s.prehledy[1].Soudek = sdNeniVidet; },
     u"Predek nema zadan soudek - unita plgBrowse (hvw_B) !"},
    {"akce_bez_tridy", [](MalaSada& s) { s.prehledy[1].DMAkceClass = nullptr; },
     u"Je definovana akce GUID_ActionNew, ale neni definovan DMAkceClass - unita plgBrowse (hvw_A)!"},
    {"duplicitni_guid_akce", [](MalaSada& s) { s.prehledy[1].GUID_ActionEdit = kGUIDNovy; },
     u"Duplicitni GUID_ActionEdit - unita plgBrowse (hvw_A)!"},
    {"guid_akce_jako_guid_hlasky",
     [](MalaSada& s) { s.prehledy[1].GUID_ActionDelete = u"{11111111-2222-3333-4444-555555555555}"; },
     u"Duplicitni GUID_ActionDelete - unita plgBrowse (hvw_A)!"},
    {"chybne_guid_akce", [](MalaSada& s) { s.prehledy[1].GUID_ActionEdit = u"{XYZ}"; },
     u"Chybne GUID GUID_ActionEdit - unita plgBrowse (hvw_A) !\r'{XYZ}' is not a valid GUID value"},
    {"dlouhe_verejne_jmeno",
     [](MalaSada& s) {
       // With the text id zeroed, the literal Jmeno is what gets measured: 51 characters against a
       // 50 limit.
       s.prehledy[1].JmenoTxt = 0;
       s.prehledy[1].Jmeno = Opakuj(u'p', 51);
     },
     u"Verejne jmeno prehledu nesmi byt delsi jak 50 znaku - unita plgBrowse (hvw_A)!"},
};
INSTANTIATE_TEST_SUITE_P(Prehledy, KontrolaDefinicSmrt, ::testing::ValuesIn(kPrehledy));

// External-action cases. Slot 0 must stay empty, and removing it altogether gives the same message
// as filling it. BrowseID 0 and 100000 are both rejected. Index 1 holds BrowseID 86 with class
// kTridaB, so a new entry repeating either one fails at index 2.
const PorusenePravidlo kExtAkce[] = {
    {"nulta_definovana", [](MalaSada& s) { s.extAkce[0].BrowseID = 5; },
     u"První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !"},
    {"nulta_chybi", [](MalaSada& s) { s.extAkce.clear(); },
     u"První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !"},
    {"browse_0", [](MalaSada& s) { s.extAkce[1].BrowseID = 0; }, u"Chybne zadano BrowseID - unita plgExtAkce (index: 1) !"},
    {"browse_100000", [](MalaSada& s) { s.extAkce[1].BrowseID = 100000; },
     u"Chybne zadano BrowseID - unita plgExtAkce (index: 1) !"},
    {"duplicitni_browse", [](MalaSada& s) { s.extAkce.push_back({.BrowseID = 86, .DMAkceClass = &kTridaC}); },
     u"BrowseID musi byt jedinecne - unita plgExtAkce (BID: 86, index: 2) !"},
    {"bez_tridy", [](MalaSada& s) { s.extAkce[1].DMAkceClass = nullptr; },
     u"Neni zadano DMAkceClass - unita plgExtAkce (BID: 86, index: 1) !"},
    {"duplicitni_guid", [](MalaSada& s) { s.extAkce[1].GUID_ActionEdit = kGUIDExtNovy; },
     u"Duplicitni GUID_ActionEdit - unita plgExtAkce (BrowseID: 86)!"},
    {"chybne_guid", [](MalaSada& s) { s.extAkce[1].GUID_ActionNew = u"B0C044EB-6B0A-42EA-8433-3C03C7A535DA"; },
     u"Chybne GUID GUID_ActionNew - unita plgExtAkce (BrowseID: 86) !\r'B0C044EB-6B0A-42EA-8433-3C03C7A535DA' is not a valid GUID value"},
    {"duplicitni_trida", [](MalaSada& s) { s.extAkce.push_back({.BrowseID = 87, .DMAkceClass = &kTridaB}); },
     u"DMAkceClass musi byt jedinecne - unita plgExtAkce (BID: 87, index: 2) !"},
};
INSTANTIATE_TEST_SUITE_P(ExtAkce, KontrolaDefinicSmrt, ::testing::ValuesIn(kExtAkce));

// External-attribute cases. Slot 1 is an integer attribute on TabX with the plain editor and an
// empty ExtEd_Atr. The name must begin with exactly one underscore: "__Atr" and "Atr" fail, while
// "_A_b" passes in kPovolene. An underscore plus 127 letters is 128 characters.
const PorusenePravidlo kExtAtributy[] = {
    {"nulty_definovany", [](MalaSada& s) { s.extAtributy[0].JmenoTabulky = u"TabX"; },
     u"První ext.atribut (s indexem 0) musí zůstat nedefinován - unita plgExtAttr !"},
    {"bez_tabulky", [](MalaSada& s) { ExtAtribut(s).JmenoTabulky.clear(); },
     u"Neni zadano JmenoTabulky - unita plgExtAttr (index: 1) !"},
    {"bez_jmena", [](MalaSada& s) { ExtAtribut(s).JmenoSys.clear(); }, u"Neni zadano JmenoSys - unita plgExtAttr (index: 1) !"},
    {"dve_podtrzitka", [](MalaSada& s) { ExtAtribut(s).JmenoSys = u"__Atr"; },
     u"Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: 1) !"},
    {"bez_podtrzitka", [](MalaSada& s) { ExtAtribut(s).JmenoSys = u"Atr"; },
     u"Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: 1) !"},
    {"dlouhe_jmeno", [](MalaSada& s) { ExtAtribut(s).JmenoSys = u"_" + Opakuj(u'a', 127); },
     u"TabX._" + Opakuj(u'a', 127) + u" - delka systemoveho nazvu atributu nesmi presahovat 127 !"},
    {"cesky_znak", [](MalaSada& s) { ExtAtribut(s).JmenoSys = u"_Atř"; },
     u"TabX._Atř - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru!"},
    {"duplicitni", [](MalaSada& s) { s.extAtributy.push_back(ExtAtribut(s)); },
     u"Kombinace tabulka/atribut musi byt jedinecna - unita plgExtAttr (index: 2) !"},
    {"bez_popisu", [](MalaSada& s) { ExtAtribut(s).JmenoVerejne.clear(); },
     u"Neni zadano JmenoVerejne - unita plgExtAttr (index: 1) !"},
    {"nepovoleny_typ", [](MalaSada& s) { ExtAtribut(s).Typ = taByte; }, u"Chybne typ atributu - unita plgExtAttr (index: 1) !"},
    {"bez_delky", [](MalaSada& s) { ExtAtribut(s).Typ = taNVarChar; },
     u"Neni zadana Delka atributu - unita plgExtAttr (index: 1) !"},
    {"bez_typu_editoru", [](MalaSada& s) { ExtAtribut(s).TypExtAtr = eaChyba; },
     u"Neni zadan TypExtAtr - unita plgExtAttr (index: 1) !"},
    {"userdef_bez_skriptu", [](MalaSada& s) { ExtAtribut(s).TypExtAtr = eaUserDef; },
     u"Chybne zadano ExtEd_Atr (chybi skript pro definici uzivatelskeho atributu) - unita plgExtAttr (index: 1) !"},
    {"combo_bez_skriptu", [](MalaSada& s) { ExtAtribut(s).TypExtAtr = eaComboBox; },
     u"Chybne zadano ExtEd_Atr (chybi skript pro naplneni ComboBoxu) - unita plgExtAttr (index: 1) !"},
    {"browse_bez_tecky",
     [](MalaSada& s) {
       // A browse editor needs "Tabulka.Atribut" in ExtEd_Atr. "TabY" has no dot, so it fails even
       // though the editor type itself is valid.
       ExtAtribut(s).TypExtAtr = eaBrowse;
       ExtAtribut(s).ExtEd_Atr = u"TabY";
     },
     u"Chybne zadano ExtEd_Atr (chybi \"Tabulka.Atribut\") - unita plgExtAttr (index: 1) !"},
    {"cas_na_cisle", [](MalaSada& s) { ExtAtribut(s).TypExtAtr = eaTime; },
     u"TypExtAtr eaDateTime ci eaTime mohou byt nastaveny pouze pro taDateTime - unita plgExtAttr (index: 1) !"},
    {"soubor_na_cisle", [](MalaSada& s) { ExtAtribut(s).TypExtAtr = eaFile; },
     u"TypExtAtr eaFile ci eaDirectory mohou byt nastaveny pouze pro taNVarchar - unita plgExtAttr (index: 1) !"},
    {"kalkulacka_na_celem_cisle", [](MalaSada& s) { ExtAtribut(s).TypExtAtr = eaCalcEdit; },
     u"TypExtAtr eaCalcEdit muze byt nastaven pouze pro desetinna cisla - unita plgExtAttr (index: 1) !"},
    {"normal_se_skriptem", [](MalaSada& s) { ExtAtribut(s).ExtEd_Atr = u"x"; },
     u"Chybne zadano ExtEd_Atr (melo by byt prazdne) - unita plgExtAttr (index: 1) !"},
};
INSTANTIATE_TEST_SUITE_P(ExtAtributy, KontrolaDefinicSmrt, ::testing::ValuesIn(kExtAtributy));

// External-trigger cases on TabX. The script must begin with "CREATE TRIGGER et_TabX" in that
// exact case, so the lowercase form fails. It must then contain ON, name TabX after ON, and use
// FOR; AFTER in its place is rejected.
const PorusenePravidlo kExtTriggery[] = {
    {"nulty_definovany", [](MalaSada& s) { s.extTriggery[0].JmenoTabulky = u"TabX"; },
     u"První ext.trigger (s indexem 0) musí zůstat nedefinován - unita plgExtTrigger !"},
    {"bez_tabulky", [](MalaSada& s) { s.extTriggery[1].JmenoTabulky.clear(); },
     u"Neni zadano JmenoTabulky - unita plgExtTrigger (index: 1) !"},
    {"bez_skriptu", [](MalaSada& s) { s.extTriggery[1].TriggerSkript.clear(); },
     u"Neni zadan TriggerSkript - unita plgExtTrigger (index: 1) !"},
    {"spatny_zacatek", [](MalaSada& s) { s.extTriggery[1].TriggerSkript = u"create trigger et_TabX ON TabX FOR INSERT AS RETURN"; },
     u"Trigger musi zacinat CREATE TRIGGER et_TabX - unita plgExtTrigger (index: 1) !"},
    {"bez_on", [](MalaSada& s) { s.extTriggery[1].TriggerSkript = u"CREATE TRIGGER et_TabX FOR INSERT AS RETURN"; },
     u"Chybna definice triggeru (chybi ON) - unita plgExtTrigger (index: 1) !"},
    {"bez_for", [](MalaSada& s) { s.extTriggery[1].TriggerSkript = u"CREATE TRIGGER et_TabX ON TabX AFTER INSERT AS RETURN"; },
     u"Chybna definice triggeru (chybi FOR) - unita plgExtTrigger (index: 1) !"},
    {"jina_tabulka", [](MalaSada& s) { s.extTriggery[1].TriggerSkript = u"CREATE TRIGGER et_TabX ON TabY FOR INSERT AS RETURN"; },
     u"Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: 1) !"},
};
INSTANTIATE_TEST_SUITE_P(ExtTriggery, KontrolaDefinicSmrt, ::testing::ValuesIn(kExtTriggery));

// Link cases on link 1. Its left table is hvw_A, it defines only the left-to-right direction
// (TypPL is tvZadny), and a text id supplies its public left-to-right name. A single space counts
// as a missing GUID.
const PorusenePravidlo kVazby[] = {
    {"nulta_definovana", [](MalaSada& s) { s.vazby[0].GUIDVazby = kGUIDVazby; },
     u"První vazba (s indexem 0) musí zůstat nedefinována - unita plgVazby !"},
    {"bez_guid", [](MalaSada& s) { Vazba(s).GUIDVazby = u" "; }, u"Vazba (pořadí 1) - není zadáno GUIDVazby - unita plgVazby !"},
    {"duplicitni_guid",
     [](MalaSada& s) {
       // The copy differs from link 1 only in its GUID, and the expected message quotes that new
       // GUID as the duplicated link name.
       s.vazby.push_back(Vazba(s));
       s.vazby[2].GUIDVazby = u"80236A7B77E649FC9A5DFE874CF5E84C";
     },
     u"Duplicitní název vazby '80236A7B77E649FC9A5DFE874CF5E84C' - unita plgVazby !"},
    {"bez_leve", [](MalaSada& s) { Vazba(s).TabLStr.clear(); }, u"Vazba '" + kV + u"' - není zadána TabLStr - unita plgVazby !"},
    {"bez_prave", [](MalaSada& s) { Vazba(s).TabPStr.clear(); }, u"Vazba '" + kV + u"' - není zadána TabPStr - unita plgVazby !"},
    {"ht_mezi_ruznymi", [](MalaSada& s) { Vazba(s).Join = u"(TabX.ID=<HT>.ID)"; },
     kV + u" - definice vazby NESMÍ obsahovat specifikátor hlavní tabulky!"},
    {"sama_se_sebou_oba_smery",
     [](MalaSada& s) {
       // Writing HVW_A on the right makes the link join hvw_A to itself, since the comparison
       // ignores case. Switching on the reverse direction with a valid name then leaves only the
       // rule that one direction must be tvZadny broken.
       Vazba(s).TabPStr = u"HVW_A";
       Vazba(s).Join = u"(hvw_A.ID=<HT>.ID)";
       Vazba(s).TypPL = tv1N;
       Vazba(s).NazevPLSys = u"Zpet";
     },
     kV + u" - jeden z typů (TypLP, TypPL) musí být tvZadny!"},
    {"sama_se_sebou_bez_ht", [](MalaSada& s) { Vazba(s).TabPStr = u"hvw_A"; },
     kV + u" - definice vazby MUSÍ obsahovat specifikátor hlavní tabulky!"},
    {"bez_nazvu_lp", [](MalaSada& s) { Vazba(s).NazevLPSys.clear(); },
     u"Vazba '" + kV + u"' - není zadán NazevLPSys - unita plgVazby !"},
    {"dlouhy_nazev_lp", [](MalaSada& s) { Vazba(s).NazevLPSys = Opakuj(u'a', 31); },
     u"Vazba '" + kV + u"' - příliš dlouhý název NazevLPSys (možno max. 30 znaků) - unita plgVazby !"},
    {"neplatny_nazev_lp", [](MalaSada& s) { Vazba(s).NazevLPSys = u"1Vazba"; },
     u"Vazba '" + kV + u"' - NazevLPSys není platný identifikátor - unita plgVazby !"},
    {"bez_nazvu_pl", [](MalaSada& s) { Vazba(s).TypPL = tv11; },
     u"Vazba '" + kV + u"' - není zadán NazevPLSys - unita plgVazby !"},
    {"dlouhy_nazev_pl",
     [](MalaSada& s) {
       Vazba(s).TypPL = tv11;
       Vazba(s).NazevPLSys = Opakuj(u'a', 31);
     },
     u"Vazba '" + kV + u"' - příliš dlouhý název NazevPLSys (možno max. 30 znaků) - unita plgVazby !"},
    {"neplatny_nazev_pl",
     [](MalaSada& s) {
       Vazba(s).TypPL = tv11;
       Vazba(s).NazevPLSys = u"Zpět";
     },
     u"Vazba '" + kV + u"' - NazevPLSys není platný identifikátor - unita plgVazby !"},
    {"bez_podminky", [](MalaSada& s) { Vazba(s).Join.clear(); },
     u"Vazba '" + kV + u"' - není zadána podmínka  - unita plgVazby !"},
    {"bez_popisu_lp",
     [](MalaSada& s) {
       // With the text id zeroed, the literal NazevLP is what is checked, and it is empty. The
       // right table is also replaced by TabX.
       Vazba(s).NazevLPTxt = 0;
       Vazba(s).TabPStr = u"TabX";
     },
     u"Neni zadan nazev NazevLP - vazba " + kV},
    {"dlouhy_popis_lp",
     [](MalaSada& s) {
       Vazba(s).NazevLPTxt = 0;
       Vazba(s).NazevLP = Opakuj(u'n', 101);
     },
     u"NazevLP nesmi byt delsi jak 100 znaku - vazba " + kV},
    {"bez_popisu_pl",
     [](MalaSada& s) {
       // The reverse direction gets a valid system name but no public name. hvw_Neni is put on the
       // left.
       Vazba(s).TypPL = tv1N;
       Vazba(s).NazevPLSys = u"Zpet";
       Vazba(s).TabLStr = u"hvw_Neni";
     },
     u"Neni zadan nazev NazevPL - vazba " + kV},
    {"dlouhy_popis_pl", [](MalaSada& s) { Vazba(s).NazevPL = Opakuj(u'n', 101); },
     u"NazevPL nesmi byt delsi jak 100 znaku - vazba " + kV},
};
INSTANTIATE_TEST_SUITE_P(Vazby, KontrolaDefinicSmrt, ::testing::ValuesIn(kVazby));

// Change-script and stored-object cases. The messages print a script's PlatiOd as shown, for
// example 20020250301, and adding 1 makes it 20020250302. A procedure must begin with CREATE PROC.
// A function must begin with "CREATE FUNCTION" followed by a space, so a CR after the keyword
// fails.
const PorusenePravidlo kSkriptyAObjekty[] = {
    {"nulty_skript_definovan", [](MalaSada& s) { s.skripty[0].Skript = u"SELECT 1"; },
     u"První změnový skript (s indexem 0) musí zůstat nedefinován - unita plgZmeny !"},
    {"duplicitni_verze", [](MalaSada& s) { s.skripty.push_back(s.skripty[1]); },
     u"Změnové skripty nejsou unikátní 20020250301 - unita plgZmeny !"},
    {"novejsi_datum", [](MalaSada& s) { s.skripty[1].PlatiOd += 1; },
     u"Změnový skript 20020250302 má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !"},
    {"novejsi_verze", [](MalaSada& s) { s.skripty[1].PlatiOd = (int64_t{0x201} << 32) | 0x20000101; },
     u"Změnový skript 20120000101 má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !"},
    {"prazdny_skript", [](MalaSada& s) { s.skripty[1].Skript.clear(); },
     u"Změnový skript 20020250301 není definován  - unita plgZmeny !"},
    {"nulta_procedura_definovana", [](MalaSada& s) { s.procedury[0].Text = u"CREATE PROCEDURE dbo.X AS RETURN"; },
     u"První uložená procedura (s indexem 0) musí zůstat nedefinována - unita plgUProc !"},
    {"prazdna_procedura", [](MalaSada& s) { s.procedury[1].Text.clear(); },
     u"Uložená procedura 1 není definována - unita plgUProc!"},
    {"procedura_bez_create", [](MalaSada& s) { s.procedury[1].Text = u"ALTER PROCEDURE dbo.KEP_A AS RETURN"; },
     u"Uložená procedura 1 nezačíná CREATE PROC - unita plgUProc!"},
    {"nulta_funkce_definovana", [](MalaSada& s) { s.funkce[0].Text = u"CREATE FUNCTION dbo.X() RETURNS INT AS BEGIN RETURN 1 END"; },
     u"První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!"},
    {"prazdna_funkce", [](MalaSada& s) { s.funkce[1].Text.clear(); }, u"Uživatelská funkce 1 není definována - unita plgFunkce!"},
    {"funkce_bez_mezery", [](MalaSada& s) { s.funkce[1].Text = u"CREATE FUNCTION\rdbo.KEF_A() RETURNS INT AS BEGIN RETURN 1 END"; },
     u"Uživatelská funkce 1 nezačíná CREATE FUNCTION  - unita plgFunkce!"},
};
INSTANTIATE_TEST_SUITE_P(SkriptyAObjekty, KontrolaDefinicSmrt, ::testing::ValuesIn(kSkriptyAObjekty));

// --- Unusual definitions that keep the rules ---------------------------------------------

struct PovolenaVyjimka {
  const char* nazev;
  // Unlike PorusenePravidlo, the change must leave every rule satisfied, so there is no message to
  // match.
  std::function<void(MalaSada&)> zmen;
};
void PrintTo(const PovolenaVyjimka& p, std::ostream* os) { *os << p.nazev; }

class KontrolaDefinicPropusti : public ::testing::TestWithParam<PovolenaVyjimka> {};

// Accepted-definition cases. These show that the checks in kTabulky and the other tables reject
// only what they name.
TEST_P(KontrolaDefinicPropusti, PlatnouDefiniciPropustiBezZastaveni) {
  MalaSada sada;
  GetParam().zmen(sada);
  // The death-test child has to exit for EXPECT_EXIT to pass, so std::exit(0) turns a normal
  // return from SpustVse into status 0. Any exit(1) from a rule fails the case instead. The empty
  // pattern matches any stderr.
  EXPECT_EXIT(
      {
        SpustVse(sada);
        std::exit(0);
      },
      ExitedWithCode(0), "");
}

// The unchanged set must pass, which shows that every death case fails only because of its own
// change. The other entries pair with rules above. A computed boolean may be nullable, a column
// outside the table may start with "_", length -1 is accepted, and an external action may reuse a
// browse's GUID.
const PovolenaVyjimka kPovolene[] = {
    {"mala_sada_bez_zmeny", [](MalaSada&) {}},
    {"view_s_guid_bez_identifikatoru",
     [](MalaSada& s) {
       // Same as the failing lowercase case, but every hex letter is uppercase. The second view is
       // renamed to hvw_QDB so that it carries the identifier too.
       s.identita.Identifikator = u"QD";
       s.Tabulka(1).JmenoSys = u"KTabQDA";
       s.Tabulka(2).JmenoSys = u"KTabQDB";
       s.prehledy[1].JmenoView = u"hvw_0123456789ABCDEF0123456789ABCDEF";
       s.prehledy[2].JmenoView = u"hvw_QDB";
     }},
    {"docasna_tabulka_bez_prefixu", [](MalaSada& s) { s.Tabulka(2).JmenoSys = u"#Pomocna"; }},
    {"tabulka_v_slotu_0",
     [](MalaSada& s) {
       // Slot 0 of the tables may hold a definition when its self-ident is 0. Elsewhere,
       // chybi_definice shows that an empty slot 2 is rejected.
       s.tabulky[0] = TplgTabulkaDef{.SelfIdent = TplgTabulka{0}, .JmenoSys = u"KTabNula", .Atributy = {{.UTyp = plg_utaSystemoveCislo}}};
     }},
    {"soudek_40_znaku", [](MalaSada& s) { s.soudky[1].Jmeno = Opakuj(u'x', 40); }},
    {"ext_atribut_jedno_podtrzitko", [](MalaSada& s) { ExtAtribut(s).JmenoSys = u"_A_b"; }},
    {"vazba_sama_se_sebou",
     [](MalaSada& s) {
       // The self-link passes with <HT> in its join, while TypPL stays tvZadny from the base link.
       Vazba(s).TabPStr = u"HVW_A";
       Vazba(s).Join = u"(hvw_A.IDNadrazeny=<HT>.ID)";
     }},
    {"zmenovy_skript_starsi_verze", [](MalaSada& s) { s.skripty[1].PlatiOd = (int64_t{0x1FF} << 32) | 0x99999999; }},
    {"pocitany_bit_null",
     [](MalaSada& s) { Sloupec(s) = {.JmenoSys = u"Priznak", .Typ = taBoolean, .Pocitany = u"(CONVERT(bit,1))", .NULL_ = nNULL}; }},
    {"sloupec_mimo_tabulku_s_podtrzitkem",
     [](MalaSada& s) {
       Sloupec(s) = {.JmenoSys = u"_Pohled", .Typ = taInt, .DalsiVlastnosti = {daMimoTabulku}};
     }},
    {"delka_max", [](MalaSada& s) { Sloupec(s).Delka = -1; }},
    {"tabulka_bez_id_s_priznakem",
     [](MalaSada& s) {
       // Dropping the ID column, which bez_id rejects, is accepted once the table carries dtBezID.
       s.Tabulka(1).Atributy.erase(s.Tabulka(1).Atributy.begin());
       s.Tabulka(1).DalsiVlastnosti = {dtBezID};
     }},
    {"guid_ext_akce_shodne_s_guid_prehledu", [](MalaSada& s) { s.extAkce[1].GUID_ActionNew = kGUIDNovy; }},
};
INSTANTIATE_TEST_SUITE_P(Povolene, KontrolaDefinicPropusti, ::testing::ValuesIn(kPovolene));

// --- Rules at the point of use -----------------------------------------------------------------

struct PravidloPouziti {
  const char* nazev;
  // Each case calls one point-of-use check directly, with no definition set.
  std::function<void()> over;
  String zprava;
};
void PrintTo(const PravidloPouziti& p, std::ostream* os) { *os << p.nazev; }

class KontrolaPriPouziti : public ::testing::TestWithParam<PravidloPouziti> {};

TEST_P(KontrolaPriPouziti, PorusenePravidloUkonciProcesSeSvouZpravou) {
  // The same exit-status and message contract as the set-based death tests, applied to a single
  // call.
  EXPECT_EXIT(GetParam().over(), ExitedWithCode(1), HlaskaChyby(GetParam().zprava));
}

// Fixes the table name to KTabA, so every constraint message starts with "Tabulka: KTabA".
void Omezeni(std::vector<TplgConstraintTabulky> c) { plgKontrolaConstraints(u"KTabA", c); }

// Constraint and naming cases. A DEFAULT constraint in the list is rejected, CHECK needs a name,
// and a primary key counts as the one clustered index. The prefixes CK__, IC__ and IX__ are
// accepted while XX__ is not, and a named UNIQUE is refused. The trigger check rejects "Et_", so
// case is ignored. Procedure and function names need a prefix, the dbo owner and, when one is
// passed, the identifier.
const PravidloPouziti kPriPouziti[] = {
    {"default_v_seznamu", [] { Omezeni({{.Typ = coDefault, .Atributy = u"X", .Vyraz = u"0"}}); },
     u"Tabulka: KTabA\rIntegritní omezení typu DEFAULT musí byt definovano primo u atributu (ne v poli constraints)!"},
    {"check_bez_nazvu", [] { Omezeni({{.Typ = coCheck, .Vyraz = u"X>0"}}); },
     u"Tabulka: KTabA\rIntegritní omezení typu CHECK musí mít název!"},
    {"dva_clustered",
     [] { Omezeni({{.Typ = coPrimaryKey, .Atributy = u"ID"}, {.JmenoSys = u"IC__KTabA__X", .Typ = coIndexClustered, .Atributy = u"X"}}); },
     u"Tabulka: KTabA\rTabulka nemůže mít více než jeden clustered index (nezapomeň: PRIMARY KEY=clustered index)!"},
    {"check_bez_vyrazu", [] { Omezeni({{.JmenoSys = u"CK__KTabA__X", .Typ = coCheck}}); },
     u"Chybne definovano integritni omezeni - neni vyplnena polozka Vyraz!\rTabulka: KTabA (coDefault, coCheck)"},
    {"cizi_klic_neuplny", [] { Omezeni({{.Typ = coForeignKey, .VlastniAtributy = u"X", .CiziTabulka = u"KTabB"}}); },
     u"Chybne definovano integritni omezeni - neni vyplneno VlastniAtributy nebo CiziTabulka nebo CiziAtributy!\rTabulka: KTabA (coForeignKey)"},
    {"index_bez_sloupcu", [] { Omezeni({{.Typ = coIndex}}); },
     u"Chybne definovano integritni omezeni - neni vyplnena polozka Atributy!\rTabulka: KTabA (coPrimaryKey, coUnique, coIndex, coIndexClustered)"},
    {"neznamy_prefix", [] { Omezeni({{.JmenoSys = u"XX__KTabA__X", .Typ = coIndex, .Atributy = u"X"}}); },
     u"Tabulka: KTabA, Constraint: XX__KTabA__X\rNesoulad integritních omezení!"},
    {"pojmenovany_unique", [] { Omezeni({{.JmenoSys = u"UQ__KTabA__X", .Typ = coUnique, .Atributy = u"X"}}); },
     u"Tabulka: KTabA, Constraint: UQ__KTabA__X\rIntegritni omezení nesmí mit nadefinováno název - generuje se automaticky!"},
    {"trigger_et", [] { plgKontrolaJmenaTriggeru(u"Et_KTabA"); }, u"Et_KTabA - název triggeru nesmí začínat na \001et_\001 !"},
    {"procedura_bez_prefixu", [] { plgKontrolaJmenaProcedury(u"DBO.PROCEDURA", u""); },
     u"DBO.PROCEDURA - chybí prefix v názvu uložené procedury!"},
    {"procedura_bez_vlastnika", [] { plgKontrolaJmenaProcedury(u"KEP_QD_X", u""); },
     u"KEP_QD_X - uložená procedura musí mít vlastníka 'dbo.'!"},
    {"procedura_bez_identifikatoru", [] { plgKontrolaJmenaProcedury(u"DBO.KEP_X", u"QD"); },
     u"DBO.KEP_X - chybí identifikátor 'QD' v názvu uložené procedury!"},
    {"funkce_bez_prefixu", [] { plgKontrolaJmenaFunkce(u"DBO.FUNKCE", u""); },
     u"DBO.FUNKCE - chybí prefix v názvu uživatelské funkce!"},
    {"funkce_bez_vlastnika", [] { plgKontrolaJmenaFunkce(u"SYS.KEF_X", u""); },
     u"SYS.KEF_X - uživatelská funkce musí mít vlastníka 'dbo.'!"},
    {"funkce_hf", [] { plgKontrolaJmenaFunkce(u"DBO.HF_QDX", u"QD"); },
     u"DBO.HF_QDX - uživatelská funkce nesmí začínat prefixem 'hf_'!"},
    {"funkce_bez_identifikatoru", [] { plgKontrolaJmenaFunkce(u"DBO.KEF_X", u"QD"); },
     u"DBO.KEF_X - chybí identifikátor 'QD' v názvu uživatelské funkce!"},
    {"guid_registrace", [] { plgKontrolaGUIDAkce(u"{224bfce4-62a1-4990-b723-fcf5bd14f45d}"); },
     u"GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!"},
    {"duplicitni_guid_registrace",
     [] {
       // One TplgKontrolaGUIDAkci keeps the GUIDs it has seen across calls to Over. The second
       // call is reported as a duplicate, named by its own action and class.
       // chybne_guid_registrace uses a temporary, so that case starts with no GUIDs seen.
       TplgKontrolaGUIDAkci kontrola;
       kontrola.Over(kGUIDNovy, u"Nový", u"TdmA");
       kontrola.Over(u"{8a91d7bf-7b12-4cdc-9922-d73f784691f7}", u"Oprava", u"TdmB");
     },
     u"Duplicitni GUID externi akce Oprava - trida TdmB !"},
    {"chybne_guid_registrace", [] { TplgKontrolaGUIDAkci().Over(u"{8A91D7BF}", u"Nový", u"TdmA"); },
     u"Chybne GUID externi akce Nový - trida TdmA !"},
};
INSTANTIATE_TEST_SUITE_P(PriPouziti, KontrolaPriPouziti, ::testing::ValuesIn(kPriPouziti));

TEST(KontrolaPriPouziti, PlatnaJmenaAOmezeniProjdou) {
  // All valid calls run in one child process, and reaching std::exit(0) shows that none of them
  // exited. KEP_QDX with "qd" and HP_NECO with "QD" pass, so the identifier match ignores case and
  // is not demanded of HP_ names. Two different GUIDs on one object pass as well.
  EXPECT_EXIT(
      {
        Omezeni({{.Typ = coPrimaryKey, .Atributy = u"ID"},
                 {.JmenoSys = u"CK__KTabA__X", .Typ = coCheck, .Vyraz = u"X>0"},
                 {.Typ = coForeignKey, .VlastniAtributy = u"X", .CiziTabulka = u"KTabB", .CiziAtributy = u"ID"},
                 {.JmenoSys = u"IX__KTabA__X", .Typ = coIndex, .Atributy = u"X"}});
        plgKontrolaJmenaTriggeru(u"ht_KTabQDPohyby");
        plgKontrolaJmenaProcedury(u"DBO.KEP_QD_REALIZACEDOKLADU", u"");
        plgKontrolaJmenaProcedury(u"DBO.HP_NECO", u"QD");
        plgKontrolaJmenaProcedury(u"DBO.KEP_QDX", u"qd");
        plgKontrolaJmenaFunkce(u"DBO.KEF_QD", u"QD");
        TplgKontrolaGUIDAkci kontrola;
        kontrola.Over(kGUIDNovy, u"Nový", u"TdmA");
        kontrola.Over(kGUIDExtNovy, u"Nový", u"TdmB");
        std::exit(0);
      },
      ExitedWithCode(0), "");
}

}  // namespace
