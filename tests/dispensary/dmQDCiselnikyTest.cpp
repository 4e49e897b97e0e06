// The tool views on host code lists: each of the eight classes opens the movements of its row
// ("Pohyby nářadí") and its outstanding loans ("Zapůjčené nářadí") with its own conditions, for the
// current row or the marked rows, and does nothing without a current row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dispensary/dmQDCiselniky.h"
#include "rtl/Format.h"
#include "tests/dispensary/VydejnaSada.h"

namespace vydejna_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The conditions composed as the rules of the views say: a document test on the movements, and
// the outstanding-loan prefix with a test on realized documents for the loans.
String Pohyby(StringView test) {
  // Wraps a test on the document D in an exists that is correlated to the movement's IDDoklad. For
  // example, Pohyby(u"D.IDZam=:ID") gives "exists(select * from KTabQDDoklady D where
  // D.ID=hvw_QDPohyby.IDDoklad and D.IDZam=:ID)".
  return u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and " + String(test) + u")";
}
// Keeps lines whose quantity exceeds the returned quantity and whose spotreba is 0. The trailing
// space lets "and ..." be appended directly.
const String kNevracene =
    u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and hvw_QDPohybyVydejRO.spotreba=0 ";
// Loans additionally require the document to be realized (D.realizovano=1) inside the exists.
String Zapujcene(StringView test) {
  return kNevracene +
         u"and exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and " +
         String(test) + u")";
}
// Joins the production-order step that matches the document's order, step and alternative,
// restricted to rows where IDOdchylkyDo IS NULL. TdmVyrOper uses it for its marked-row conditions.
const String kOperace =
    u"inner join TabPrPostup PrP ON (PrP.IDPrikaz=D.Operace_IDPrikaz AND PrP.Doklad=D.Operace_Doklad AND "
    u"PrP.Alt=D.Operace_Alt AND PrP.IDOdchylkyDo IS NULL)";

// The current-row conditions bind :ID (or other named parameters). The marked-row conditions carry
// %s, which the test fills with the marked IDs.
struct Podminky {
  String pohyby;
  String pohybyOznacene;
  String zapujcene;
  String zapujceneOznacene;
};

// Class name -> its four conditions.
std::map<std::string, Podminky> Ocekavane() {
  // The spacing differs on purpose: movements use "in(%s)" and loans use "in (%s)". The conditions
  // are compared as exact strings, so a single space matters.
  const auto podle = [](StringView sloupec) {
    const String s(sloupec);
    return Podminky{Pohyby(s + u"=:ID"), Pohyby(s + u" in(%s)"), Zapujcene(s + u"=:ID"), Zapujcene(s + u" in (%s)")};
  };
  std::map<std::string, Podminky> m;
  m["TdmCisZam"] = podle(u"D.IDZam");
  m["TdmCisOrg"] = podle(u"D.IDOrg");
  m["TdmCPraco"] = podle(u"D.IDPrac");
  m["TdmZakazka"] = podle(u"D.IDZakazka");
  const String operace = u"D.Operace_IDPrikaz=:IDPrikaz and D.Operace_Doklad=:Doklad and D.Operace_Alt=:Alt";
  // TdmVyrOper matches the current row on three parameters (:IDPrikaz, :Doklad, :Alt). For marked
  // rows it goes through the kOperace join and tests PrP.ID against the list.
  m["TdmVyrOper"] = {Pohyby(operace),
                     u"exists(select * from KTabQDDoklady D " + kOperace +
                         u" where D.ID=hvw_QDPohyby.IDDoklad and PrP.ID in (%s))",
                     Zapujcene(operace),
                     kNevracene + u"and exists(select * from KTabQDDoklady D " + kOperace +
                         u" where D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and PrP.ID in (%s))"};
  // TdmStavSkladu filters the movement line itself with no exists on the document. Its
  // marked-loans condition has two spaces before "and".
  m["TdmStavSkladu"] = {u"hvw_QDPohyby.IDStavSkladu=:ID", u"hvw_QDPohyby.IDStavSkladu in(%s)",
                        kNevracene + u"and hvw_QDPohybyVydejRO.IDStavSkladu=:ID",
                        kNevracene + u"  and hvw_QDPohybyVydejRO.IDStavSkladu in (%s)"};
  // TdmStrom compares the document's CisloStrediska with the Cislo that a TabStrom subquery
  // returns for the row or rows.
  m["TdmStrom"] = {Pohyby(u"D.CisloStrediska=(SELECT X.Cislo FROM TabStrom X WHERE X.ID=:ID)"),
                   Pohyby(u"D.CisloStrediska in (SELECT X.Cislo FROM TabStrom X WHERE X.ID in (%s))"),
                   Zapujcene(u"D.CisloStrediska=(SELECT X.Cislo FROM TabStrom X WHERE X.ID=:ID)"),
                   Zapujcene(u"D.CisloStrediska in (SELECT X.Cislo FROM TabStrom X WHERE X.ID in (%s))")};
  const Podminky prikaz = podle(u"D.Operace_IDPrikaz");
  // Equal to podle(u"D.Operace_IDPrikaz") except for the marked movements, which use "in (%s)"
  // with a space.
  m["TdmPrikaz"] = {prikaz.pohyby, Pohyby(u"D.Operace_IDPrikaz in (%s)"), prikaz.zapujcene, prikaz.zapujceneOznacene};
  return m;
}

// Spells one class's loan conditions out in full, so a mistake in Zapujcene or kNevracene cannot
// hide behind the same helper on both sides.
TEST(PodminkyNaradi, TheEmployeesLoansReadAsWrittenOut) {
  const auto vse = Ocekavane();
  const Podminky& zam = vse.at("TdmCisZam");
  EXPECT_EQ(zam.zapujcene,
            u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and hvw_QDPohybyVydejRO.spotreba=0 and "
            u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and "
            u"D.IDZam=:ID)");
  EXPECT_EQ(zam.zapujceneOznacene,
            u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and hvw_QDPohybyVydejRO.spotreba=0 and "
            u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and "
            u"D.IDZam in (%s))");
}

class NaradiCiselniku : public SezeniVydejny {
 protected:
  // Runs an action of the class that the definitions place on the host browse.
  void Spust(const TplgExtAkceDef& def, StringView nazevSys) {
    // Builds the class through the definition's own class reference. The dynamic_cast on a
    // reference throws std::bad_cast if the object is not a TplgAkcePrehledu.
    auto objekt = def.DMAkceClass->CreateTab(ostrel.Raw(), def);
    auto& akce = dynamic_cast<TplgAkcePrehledu&>(*objekt);
    trida_ = ToUtf8(akce.ClassName());
    // Runs the first action whose NazevSys matches and returns at once.
    for (int i = 0; i < akce.SeznamAkci().Count(); ++i)
      if (akce.SeznamAkci().Objects(i)->NazevSys == nazevSys) return akce.SeznamAkci().Objects(i)->Akce();
    // FAIL records the failure and leaves Spust; the calling test carries on.
    FAIL() << trida_ << " has no " << ToUtf8(nazevSys);
  }
  std::string trida_;
};

TEST_F(NaradiCiselniku, EachClassOpensItsViewsWithItsConditionsForTheCurrentOrTheMarkedRows) {
  const auto ocekavane = Ocekavane();
  std::set<std::string> tridy;
  // Covers every host definition that ExtAkce yields, each in four combinations: current row or
  // marked rows, movements or loans.
  for (int i = 1; const TplgExtAkceDef* def = Vydejna().ExtAkce(i); ++i) {
    for (const bool oznacene : {false, true}) {
      for (const bool zapujcene : {false, true}) {
        // Clearing the log makes CallsOf see only the calls of this combination.
        host.ClearLog();
        host.browse.currentId = Variant(5);
        // With no marked IDs the class must use the current row 5. With 5, 6 and 7 marked it must
        // use the marked list.
        host.browse.markedIds = oznacene ? std::vector<int32_t>{5, 6, 7} : std::vector<int32_t>{};
        Spust(*def, zapujcene ? u"zapujceneNaradi" : u"PohybyNaradi");
        SCOPED_TRACE(trida_ + (zapujcene ? " loans" : " movements") + (oznacene ? " marked" : " current"));
        tridy.insert(trida_);
        ASSERT_EQ(ocekavane.count(trida_), 1u);
        const Podminky& p = ocekavane.at(trida_);
        const String& podminka =
            zapujcene ? (oznacene ? p.zapujceneOznacene : p.zapujcene) : (oznacene ? p.pohybyOznacene : p.pohyby);
        // For marked rows, %s is replaced by "5,6,7". For example, TdmCisZam's marked movements
        // become "exists(... and D.IDZam in(5,6,7))".
        const String cela = oznacene ? Format(podminka, {String(u"5,6,7")}) : podminka;
        const auto otevreni = host.CallsOf(u"OpenBrowse");
        ASSERT_EQ(otevreni.size(), 1u);
        EXPECT_THAT(otevreni[0].arguments,
                    ElementsAre(IntToStr(HostitelskeCislo(zapujcene ? bQDPohybyVydejRO : bQDPohyby)), cela));
        // The condition, passed through SVazbami, is placed in a SELECT over hvw_QDPohyby and must
        // parse as T-SQL.
        ExpectAllValidTsql({u"SELECT * FROM hvw_QDPohyby WHERE " + SVazbami(cela)});
      }
    }
  }
  // Eight distinct class names must have been seen across all host definitions.
  EXPECT_EQ(tridy.size(), 8u) << "every class is placed on its host browse";
}

TEST_F(NaradiCiselniku, WithoutACurrentRowNeitherCommandDoesAnything) {
  // An empty Variant as the current row, while one row is still marked.
  host.browse.currentId = Variant();
  host.browse.markedIds = {5};
  for (int i = 1; const TplgExtAkceDef* def = Vydejna().ExtAkce(i); ++i) {
    Spust(*def, u"PohybyNaradi");
    Spust(*def, u"zapujceneNaradi");
  }
  EXPECT_THAT(host.CallsOf(u"OpenBrowse"), IsEmpty());
  // Any SQL that does run must be exactly SELECT * FROM TabHGlob, so neither command issued a
  // statement of its own.
  EXPECT_THAT(Sql(), ::testing::Each(::testing::Eq(String(u"SELECT * FROM TabHGlob"))));
}

}  // namespace
}  // namespace vydejna_test
