// The action lists of the dispensary's browse-action classes: each class offers exactly the
// actions of its browse, in their order, with their captions, hot keys, GUIDs and submenu, and
// every list registers in the host as valid T-SQL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "definitions/plgDefinice.h"
#include "dispensary/dmQDCiselniky.h"
#include "dispensary/dmQDDoklady.h"
#include "dispensary/dmQDPohyby.h"
#include "dispensary/dmQDRady.h"
#include "dispensary/qdDefinice.h"
#include "framework/plgAkce.h"
#include "support/TsqlAssert.h"

namespace {

using ::testing::ElementsAreArray;

// One action as a line: system name | caption | hot key | GUID | submenu | public | parameters.
std::string Radek(const TplgAkctionContainer& a) {
  std::ostringstream out;
  // KdyZapsatParametry is printed through int{} so that it comes out as a number. Parametry
  // follows it with no separator, so an action with empty parameters ends in "| 0", which is how
  // every expected line here ends.
  out << ToUtf8(a.NazevSys) << " | " << ToUtf8(a.Nazev) << " | " << a.HotKey << " | " << ToUtf8(a.GUID) << " | "
      << ToUtf8(a.NazevPodmenu) << " | " << (a.Verejna ? "public" : "private") << " | " << int{a.KdyZapsatParametry}
      << ToUtf8(a.Parametry);
  return out.str();
}

// Walks the class's action list in list order and renders each entry with Radek. Keeping that
// order lets ElementsAreArray check the order of the actions as well as which actions are present.
std::vector<std::string> Seznam(const TplgAkcePrehledu& akce) {
  std::vector<std::string> radky;
  const TplgSeznamAkci& seznam = akce.SeznamAkci();
  for (int i = 0; i < seznam.Count(); ++i) {
    // Each list entry is keyed by a string that must equal its own object's GUID. EXPECT rather
    // than ASSERT lets the loop carry on and report every mismatched key.
    EXPECT_EQ(seznam[i], seznam.Objects(i)->GUID);  // listed under its GUID
    radky.push_back(Radek(*seznam.Objects(i)));
  }
  return radky;
}

// Runs PripravDefinice and then DoplnTexty before handing out plgDefinice(), so every test reads
// definitions that both steps have touched. The tests call it repeatedly, even inside loops.
const TplgDefinice& Vydejna() {
  PripravDefinice();
  DoplnTexty();
  return plgDefinice();
}

// The standard actions of a dispensary browse, from its definition's GUIDs.
std::vector<std::string> Standardni(TplgBrowse browse) {
  // Each standard action is expected only when the browse's definition carries a GUID for it,
  // always in the order New, Edit, Delete, with fixed captions and hot keys. For example, a browse
  // whose definition sets only GUID_ActionNew yields the single line "ActionNew | Nový | 113 |
  // <guid> | Editace | public | 0".
  const TplgVychoziNastaveniBrowse& p = *Vydejna().Prehled(browse);
  std::vector<std::string> radky;
  if (!p.GUID_ActionNew.empty()) radky.push_back("ActionNew | Nový | 113 | " + ToUtf8(p.GUID_ActionNew) + " | Editace | public | 0");
  if (!p.GUID_ActionEdit.empty())
    radky.push_back("ActionEdit | Oprava | 13 | " + ToUtf8(p.GUID_ActionEdit) + " | Editace | public | 0");
  if (!p.GUID_ActionDelete.empty())
    radky.push_back("ActionDelete | Zrušit | 46 | " + ToUtf8(p.GUID_ActionDelete) + " | Editace | public | 0");
  return radky;
}

// Takes the first list by value, so appending changes only its copy. The result puts the standard
// lines first and the class's own lines after them, the order the test requires.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One case: the class name ClassName() must report, the browse the class is built for, a factory,
// and the lines expected after the standard ones.
struct PripadBrowse {
  const char* trida;
  TplgBrowse browse;
  std::function<std::unique_ptr<TplgAkcePrehledu>(TplgBrowse)> vytvor;
  std::vector<std::string> pridane;
};

// Adapts each class's (Ostrel(), browse, nullptr) constructor to one factory type, so a single
// table can hold cases for different classes.
template <class T>
std::function<std::unique_ptr<TplgAkcePrehledu>(TplgBrowse)> Vytvor() {
  return [](TplgBrowse browse) { return std::make_unique<T>(Ostrel(), browse, nullptr); };
}

TEST(AkceVydejny, ClassesOfTheDispensarysBrowsesAddTheirActionsAfterTheStandardOnes) {
  // TdmQDPohyby appears twice. On bQDPohybyVydej it adds one action, and on bQDPohybyPrijem it
  // adds none, so the browse passed in decides the list.
  const PripadBrowse pripady[] = {
      {"TdmQDDokladyVydej",
       bQDDokladyVydej,
       Vytvor<TdmQDDokladyVydej>(),
       {"Realizace | Realizace | 8314 | {1433F315-8D7B-4D39-8C5B-7A31E6B78134} | Brenol | public | 0",
        "PrehledPolozek | Přehled položek | 123 | {CE8E773B-543A-4A71-9D98-A61DF29CFF15} | Brenol | public | 0",
        "Dokumenty | Dokumenty | 0 | {D071B53E-80C9-4CDE-BA1B-82512792DAAC} | Brenol | public | 0",
        "GenerVydDoSpotery | -Generování výdejky do spotřeby | 0 | {EAF0841E-605E-4CEC-93B2-30D080A1ED54} | Brenol | "
        "public | 0",
        "VydejkaOZ | Výdejka do spotřeby | 16507 | {765320C2-403A-4739-8B08-71BF0525AB24} | Brenol | public | 0"}},
      {"TdmQDDokladyPrijem",
       bQDDokladyPrijem,
       Vytvor<TdmQDDokladyPrijem>(),
       {"Realizace | Realizace | 8314 | {5501673A-CE7C-4DB4-A6CF-D3E9B99C04AA} | Brenol | public | 0",
        "PrehledPolozek | Přehled položek | 123 | {2F7C73B9-A335-459C-ADB9-67BFBA096B5C} | Brenol | public | 0",
        "Dokumenty | Dokumenty | 0 | {A3700CF6-AAF8-4103-8179-12ECC2BFC307} | Brenol | public | 0",
        "GenerVydDoSpotery | -Generování výdejky do spotřeby | 0 | {FBB72821-D999-4515-BA38-452BD0F0DF6F} | Brenol | "
        "public | 0",
        "VydejkaOZ | Výdejka do spotřeby | 16507 | {CDCF2020-7741-4FC3-A220-0305E2B6D507} | Brenol | public | 0"}},
      {"TdmQDPohyby",
       bQDPohybyVydej,
       Vytvor<TdmQDPohyby>(),
       {"ActionNovyPrikazOperace | Nový (z příkazu/operace) | 32881 | {1F3C4BB6-357B-4949-AC0E-CA3EAB407B4B} | Brenol | "
        "public | 0"}},
      // On return lines the new line from a production order is not offered.
      {"TdmQDPohyby", bQDPohybyPrijem, Vytvor<TdmQDPohyby>(), {}},
      {"TdmQDPohybyVydejRO",
       bQDPohybyVydejRO,
       Vytvor<TdmQDPohybyVydejRO>(),
       {"GenerovaniVratky | Generování vratky | 0 | {169C53BF-CF05-46B2-9671-372BA2C7D826} | Brenol | public | 0"}},
      {"TdmQDRady", bQDRady, Vytvor<TdmQDRady>(), {}},
  };
  for (const PripadBrowse& p : pripady) {
    // The TplgDefiniceAkci object is built from the prepared definitions before the class under
    // test. It stays alive while that class is constructed and its list is read.
    const TplgDefiniceAkci definice(Vydejna());
    const auto akce = p.vytvor(p.browse);
    // Comparing the runtime class name catches a factory that built a different class than the
    // table names.
    EXPECT_EQ(ToUtf8(akce->ClassName()), p.trida);
    // The expected list is Standardni(browse) followed by the case's own lines. Streaming p.trida
    // labels which case failed.
    EXPECT_THAT(Seznam(*akce), ElementsAreArray(Plus(Standardni(p.browse), p.pridane))) << p.trida;
    // The GUID passed here matches none of the expected lines. Whatever SpustAkci returns for it
    // must parse as valid T-SQL.
    ExpectAllValidTsql({akce->SpustAkci(u"{224bfce4-62a1-4990-b723-fcf5bd14f45d}")});
  }
}

// One host case: the class name, a factory taking a host definition, and the GUIDs expected on its
// two tool-view actions.
struct PripadHostitele {
  const char* trida;
  std::function<std::unique_ptr<TplgAkcePrehledu>(const TplgExtAkceDef&)> vytvor;
  const char* pohyby;
  const char* zapujcene;
};

// Same adapter as Vytvor, but for classes constructed from a TplgExtAkceDef instead of a browse.
template <class T>
std::function<std::unique_ptr<TplgAkcePrehledu>(const TplgExtAkceDef&)> VytvorTab() {
  return [](const TplgExtAkceDef& def) { return std::make_unique<T>(Ostrel(), def); };
}

TEST(AkceVydejny, ClassesOnHostBrowsesOfferTheirTwoToolViewsOnly) {
  const PripadHostitele pripady[] = {
      {"TdmCisZam", VytvorTab<TdmCisZam>(), "{DF82C62D-78FB-44E4-85FF-7B9210E81588}",
       "{DC3B044C-054A-4299-AFAA-751E1BDE8065}"},
      {"TdmCisOrg", VytvorTab<TdmCisOrg>(), "{C0A0D196-F9F9-4A4B-B9EA-DA6D23EE7789}",
       "{232CD10D-E053-4FE2-AA6B-50FA307BE7DC}"},
      {"TdmCPraco", VytvorTab<TdmCPraco>(), "{68D50882-0C9E-4036-A235-48E9EDEA8613}",
       "{0777245F-2720-48CA-93E1-D460290DDB2C}"},
      {"TdmVyrOper", VytvorTab<TdmVyrOper>(), "{DA2E2F5A-B863-47D8-9E9D-190BB7DF1969}",
       "{A23F15DD-9FEC-449C-86BE-64448913178E}"},
      {"TdmStavSkladu", VytvorTab<TdmStavSkladu>(), "{7BB59238-B896-45BF-B076-3D449FE8DCBF}",
       "{001E89EE-CE59-42D3-A913-B30DEAEF21E7}"},
      {"TdmZakazka", VytvorTab<TdmZakazka>(), "{CB96DC56-81C0-4A98-A47E-0B97D832C0E4}",
       "{361EA54A-C798-49A6-8211-B49D5CEAECDE}"},
      {"TdmStrom", VytvorTab<TdmStrom>(), "{11DCD856-832E-4737-B910-0B54B3E59993}",
       "{17304637-9609-4C5D-9C15-D0B664E678E1}"},
      {"TdmPrikaz", VytvorTab<TdmPrikaz>(), "{29D5CE0E-3AFB-4D1E-BDAB-1A6F310FF82D}",
       "{05C5D3F2-3CB5-4741-977F-DC13A715CCEC}"},
  };
  // Built once for all host cases here, unlike the per-case object in the browse test.
  const TplgDefiniceAkci definice(Vydejna());
  for (const PripadHostitele& p : pripady) {
    // Even a definition that names standard GUIDs gives a command on a host browse none of them.
    const TplgExtAkceDef def{.BrowseID = 86, .GUID_ActionNew = u"{B0C044EB-6B0A-42EA-8433-3C03C7A535DA}"};
    const auto akce = p.vytvor(def);
    EXPECT_EQ(ToUtf8(akce->ClassName()), p.trida);
    // Exactly two lines, movements first and loans second. No ActionNew line appears even though
    // the definition names GUID_ActionNew.
    EXPECT_THAT(Seznam(*akce),
                ElementsAreArray({std::string("PohybyNaradi | Pohyby nářadí | 0 | ") + p.pohyby + " | Brenol | public | 0",
                                  std::string("zapujceneNaradi | Zapůjčené nářadí | 0 | ") + p.zapujcene +
                                      " | Brenol | public | 0"}))
        << p.trida;
  }
}

}  // namespace

namespace {

// For every browse whose definition has a class reference, plgAkceTridy must build an object whose
// ClassName() equals the reference's Jmeno.
TEST(AkceVydejny, EveryDefinitionsClassReferenceConstructsTheDispensarysClassOfThatName) {
  const TplgDefinice& definice = Vydejna();
  const TplgDefiniceAkci vynuceni(definice);
  int prehledu = 0;
  // Browses are numbered from 1 through PosledniPrehl() inclusive.
  for (int i = 1; i <= definice.PosledniPrehled(); ++i) {
    const TplgVychoziNastaveniBrowse& p = *definice.Prehled(i);
    // Browses without a class reference are skipped and not counted.
    if (!p.DMAkceClass) continue;
    const auto akce = plgAkceTridy(p.DMAkceClass, p.SelfIdent, p.EditorClass);
    // ASSERT stops the test at the first null, because the next line dereferences the result.
    ASSERT_NE(akce, nullptr) << ToUtf8(p.JmenoView);
    EXPECT_EQ(akce->ClassName(), String(p.DMAkceClass->Jmeno)) << ToUtf8(p.JmenoView);
    ++prehledu;
  }
  // Keeps the loop from passing vacuously when no browse carries a class reference.
  EXPECT_GT(prehledu, 0);
  // ExtAkce is read from index 1 until it returns null. The condition declares def afresh on each
  // pass.
  for (int i = 1; const TplgExtAkceDef* def = definice.ExtAkce(i); ++i) {
    const auto akce = plgAkceTridy(def->DMAkceClass, *def);
    ASSERT_NE(akce, nullptr) << def->BrowseID;
    EXPECT_EQ(akce->ClassName(), String(def->DMAkceClass->Jmeno)) << def->BrowseID;
    // Every host-browse class must offer exactly two actions, matching the previous test.
    EXPECT_EQ(akce->SeznamAkci().Count(), 2) << def->BrowseID;
  }
}

}  // namespace
