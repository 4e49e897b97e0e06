// The document editor driven from the host's commands on the loan and return browses: the inputs
// the series shows and requires, the employee or the contact person, the production operation by
// its bar code, the lines opened with the header context, the marks a save leaves, a realized
// document, and a save the server refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgObjekt.h"
#include "dispensary/VydejnaSada.h"
#include "dispensary/dmQDPohyby.h"
#include "dispensary/fedQDDoklady.h"
#include "rtl/Convert.h"

#include <tuple>

namespace vydejna_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The switches of a series: VstupOrg, VstupZakazka, VstupStredisko, VstupPrac, VstupPrikaz,
// VstupOperace, VstupZam and RealizaceQD.
struct TVstupy {
  int org = 0, zakazka = 0, stredisko = 0, prac = 0, prikaz = 0, operace = 0, zam = 0;
  bool realizace = false;
};

const String kRadaA =
    u"select VstupOrg, VstupZakazka, VstupStredisko, VstupPrac, VstupPrikaz, VstupOperace, VstupZam, case when "
    u"RealizaceQD=1 then 1 else 0 end \r  from KTabQDRady\r  where rada=N'A'";
const String kOperace =
    u"SELECT PrP.BarCode, PrP.IDPrikaz, PrP.Doklad, PrP.Alt, P.RadaPrikaz, RTRIM(PrP.Operace)+PrP.Alt+N' '+"
    u"ISNULL(PrP.Nazev,''), P.IDZakazka, CP.IDTabStrom, PrP.pracoviste \r  FROM TabPrPostup PrP \r    INNER JOIN "
    u"TabPrikaz P ON (P.ID=PrP.IDPrikaz) \r    LEFT OUTER JOIN TabCPraco CP ON (CP.ID=PrP.pracoviste) \r  WHERE ";
const std::vector<String> kSloupceOperace{u"BarCode",    u"IDPrikaz",  u"Doklad",     u"Alt",       u"RadaPrikaz",
                                          u"Operace",    u"IDZakazka", u"IDTabStrom", u"pracoviste"};

std::vector<std::string> Utf8(const std::vector<String>& texty) {
  std::vector<std::string> u;
  for (const String& t : texty) u.push_back(ToUtf8(t));
  return u;
}

class EditorDokladu : public PrisnyHostitel {
 protected:
  // Document 7 of series A in warehouse 001, a loan unless `druh` is 1, with the values given.
  void Doklad(const TVstupy& v, std::map<String, Variant> hodnoty = {}, int32_t druh = 0, int32_t polozek = 0,
              bool autoZahajeni = false) {
    hodnoty.insert({{u"ID", Variant(7)},
                    {u"Rada", Variant(u"A")},
                    {u"Cislo", Variant(3)},
                    {u"CisloSkladu", Variant(u"001")},
                    {u"DruhPohybu", Variant(druh)},
                    {u"Realizovano", Variant(false)}});
    VPrehledu(host, druh == 1 ? bQDDokladyPrijem : bQDDokladyVydej, Variant(7));
    host.OnQuery(NacteniZaznamu(tQDDoklady, 7)).Returns(NactenyZaznam(tQDDoklady, hodnoty));
    // The lock, and the save that releases it.
    host.OnQueryMatching("^UPDATE KTabQDDoklady SET").Returns({u""}, {{Variant(7)}});
    host.OnQuery(u"UPDATE KTabQDDoklady SET BlokovaniEditoru=NULL WHERE ID=7");
    host.OnQuery(kRadaA).Returns({u"VstupOrg", u"VstupZakazka", u"VstupStredisko", u"VstupPrac", u"VstupPrikaz",
                                  u"VstupOperace", u"VstupZam", u"RealizaceQD"},
                                 {{Variant(v.org), Variant(v.zakazka), Variant(v.stredisko), Variant(v.prac),
                                   Variant(v.prikaz), Variant(v.operace), Variant(v.zam), Variant(v.realizace ? 1 : 0)}});
    host.OnQuery(u"select AutoZahPorPrvPol from KTabQDKonfigurace where ID=0")
        .Returns({u"AutoZahPorPrvPol"}, {{Variant(autoZahajeni)}});
    host.OnQuery(u"select count(*) from KTabQDPohyby where IDDoklad=7").Returns({u""}, {{Variant(polozek)}});
  }
  // The host's code lists: organisation 5 (number 100) with its contact person 8, employee 12
  // (number 44).
  void Ciselniky() {
    host.OnQueryContaining(u"FROM TabCisOrg WHERE ID=5")
        .Returns({u"CisloOrg", u"Firma"}, {{Variant(100), Variant(u"Strojírny Louka")}});
    host.OnQueryContaining(u"FROM TabCisZam WHERE ID=12")
        .Returns({u"Cislo", u"Prijmeni", u"Jmeno"}, {{Variant(44), Variant(u"Dvořák"), Variant(u"Jan")}});
    host.OnQueryContaining(u"FROM TabStrom WHERE Cislo=N'200'")
        .Returns({u"Cislo", u"Nazev"}, {{Variant(u"200"), Variant(u"Lisovna")}});
    host.OnQueryContaining(u"FROM TabCisKOs WHERE ID=8")
        .Returns({u"Cislo", u"Prijmeni", u"Jmeno"}, {{Variant(3), Variant(u"Malá"), Variant(u"Eva")}});
    // The blocking checks find nothing to say.
    host.OnQueryContaining(u"FROM TabCisOrg X WHERE").Returns({u"", u"", u"", u""});
    host.OnQueryContaining(u"FROM TabCisZam X WHERE").Returns({u"", u"", u"", u""});
  }
  // Edit (or New) on the browse the document stands in, the user playing `kroky`.
  std::vector<std::u16string> Prikaz(const std::function<void(ScriptedDriver::FormScript&)>& kroky,
                                     bool vratka = false) {
    ScriptedDriver driver;
    kroky(driver.When(u"TfedQDDoklady"));
    const TplgBrowse browse = vratka ? bQDDokladyPrijem : bQDDokladyVydej;
    plgSpustAkciPrehledu(Vydejna(), ostrel, browse, Vydejna().Prehled(browse)->GUID_ActionEdit);
    return driver.Failures();
  }
};

// The groups of the inputs the series shows, top to bottom, and where the button and the note are.
std::string Rozvrzeni(IFormView& f) {
  std::string s;
  for (const char16_t* g : {u"gbOrganizace", u"gbZakazka", u"gbStredisko", u"gbPracoviste", u"gbPrikaz", u"gbOperace",
                            u"gbZamestnanec", u"gbKontOs"}) {
    const auto c = f.Control(g);
    if (c && c->visible) s += ToUtf8(String(g).substr(2)) + "@" + std::to_string(c->top) + " ";
  }
  return s + "Polozky@" + std::to_string(f.Control(u"btPolozky")->top) + " Poznamka@" +
         std::to_string(f.Control(u"mePoznamka")->top);
}

TEST_F(EditorDokladu, TheSeriesDecidesWhichInputsShowAndTheyStackWithoutGaps) {
  struct Pripad {
    TVstupy vstupy;
    std::string rozvrzeni;
  };
  const Pripad pripady[] = {
      {{}, "Polozky@60 Poznamka@115"},
      {{.org = 1, .zam = 2}, "Organizace@55 Zamestnanec@125 Polozky@200 Poznamka@255"},
      {{.zakazka = 1, .prac = 2, .operace = 1},
       "Zakazka@55 Pracoviste@125 Operace@195 Polozky@270 Poznamka@325"},
      {{1, 1, 1, 1, 1, 1, 1},
       "Organizace@55 Zakazka@125 Stredisko@195 Pracoviste@265 Prikaz@335 Operace@405 Zamestnanec@475 Polozky@550 "
       "Poznamka@605"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.rozvrzeni);
    Doklad(p.vstupy);
    std::string rozvrzeni;
    int32_t spodek = 0;
    EXPECT_THAT(Prikaz([&](auto& s) {
                  s.Check([&](IFormView& f) {
                     rozvrzeni = Rozvrzeni(f);
                     spodek = f.Control(u"mePoznamka")->top + f.Control(u"mePoznamka")->height;
                   })
                      .Expect(u"btPolozky", u"Caption", u"Položky [Počet: 0]   (F12)")
                      .Click(u"ButtonStorno");
                }),
                IsEmpty());
    EXPECT_EQ(rozvrzeni, p.rozvrzeni);
    EXPECT_GT(spodek, 600) << "the note keeps its bottom edge";
  }
}

// Each input the series requires refuses an empty value with its message and the focus on it;
// nothing is saved and the user gives up.
TEST_F(EditorDokladu, ARequiredInputLeftEmptyIsRefusedWithItsMessage) {
  struct Pripad {
    TVstupy vstupy;
    const char16_t* hlaska;
    const char16_t* pole;
  };
  const Pripad pripady[] = {
      {{.org = 2}, u"Organizace musí být zadána.", u"cbCisloOrg"},
      {{.zakazka = 2}, u"Zakázka musí být zadána.", u"cbCisloZakazky"},
      {{.stredisko = 2}, u"Středisko musí být zadané.", u"cbCisloStrediska"},
      {{.prac = 2}, u"Pracoviště musí být zadáno.", u"cbPracoviste"},
      {{.prikaz = 2}, u"Výrobní příkaz musí být zadán.", u"cbRadaPrikazu"},
      {{.operace = 2}, u"Výrobní operace musí být zadána.", u"cbBarCode"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(ToUtf8(p.hlaska));
    host.ClearLog();
    Doklad(p.vstupy);
    EXPECT_THAT(Prikaz([&](auto& s) { s.Click(u"ButtonOK").ExpectFocus(p.pole).Click(u"ButtonStorno"); }), IsEmpty());
    EXPECT_THAT(host.ShownErrors(), ElementsAre(p.hlaska));
    EXPECT_EQ(Zapisy(host).back(), u"UPDATE KTabQDDoklady SET BlokovaniEditoru=NULL WHERE ID=7");
    EXPECT_FALSE(HlavickaUlozena);
  }
}

// A series that requires the employee: without an organization the employee is required; once an
// organization is chosen the employee group goes, the employee is cleared and the contact person
// is required instead. The user then gives up without saving.
TEST_F(EditorDokladu, TheEmployeeGivesWayToTheContactPersonOnceAnOrganizationIsChosen) {
  Ciselniky();
  Doklad({.org = 1, .zam = 2});
  host.OnQueryContaining(u"IF EXISTS(SELECT ID FROM TabCisOrg WHERE CisloOrg=N'100'").Returns({u"ID"}, {{Variant(5)}});
  host.QueueYesNoCancel(IDNO);
  std::string predtim;
  std::string potom;
  EXPECT_THAT(Prikaz([&](auto& s) {
                s.ExpectFocus(u"cbCisloOrg")
                    .Check([&](IFormView& f) { predtim = Rozvrzeni(f); })
                    .Click(u"ButtonOK")
                    .ExpectFocus(u"cbCisloZam")
                    .Type(u"cbCisloOrg", u"100")
                    .Press(VK_TAB)
                    .Check([&](IFormView& f) {
                      potom = Rozvrzeni(f);
                      EXPECT_EQ(f.Control(u"cbFirma")->text, u"Strojírny Louka");
                    })
                    .Click(u"ButtonOK")
                    .ExpectFocus(u"cbCisloKOs")
                    .Click(u"ButtonStorno");
              }),
              IsEmpty());
  EXPECT_EQ(predtim, "Organizace@55 Zamestnanec@125 Polozky@200 Poznamka@255");
  EXPECT_EQ(potom, "Organizace@55 KontOs@125 Polozky@200 Poznamka@255");
  EXPECT_THAT(host.ShownErrors(), ElementsAre(u"Zaměstnanec musí být zadán.", u"Kontaktní osoba musí být zadaná."));
  EXPECT_THAT(Utf8(Zapisy(host)), ElementsAre(HasSubstr("BlokovaniEditoru=55"),
                                        "UPDATE KTabQDDoklady SET BlokovaniEditoru=NULL WHERE ID=7"));
  EXPECT_FALSE(HlavickaUlozena);
}

// Choosing an organization clears an employee the document had; the contact persons offered are
// those of the organization.
TEST_F(EditorDokladu, AnOrganizationClearsTheEmployeeAndRestrictsTheContactPersons) {
  Ciselniky();
  Doklad({.org = 1, .zam = 1}, {{u"IDZam", Variant(12)}});
  host.OnQueryContaining(u"IF EXISTS(SELECT ID FROM TabCisOrg WHERE CisloOrg=N'100'").Returns({u"ID"}, {{Variant(5)}});
  host.QueuePickCancelled();
  EXPECT_THAT(Prikaz([&](auto& s) {
                s.Expect(u"cbPrijmeniZam", u"Text", u"Dvořák")
                    .Type(u"cbCisloOrg", u"100")
                    .Press(VK_TAB)
                    .Click(u"cbCisloKOs")
                    .Click(u"ButtonOK");
              }),
              IsEmpty());
  const auto vyber = host.CallsOf(u"SelectFromBrowseEx");
  ASSERT_EQ(vyber.size(), 1u);
  EXPECT_EQ(vyber[0].arguments[0], u"115");
  EXPECT_EQ(vyber[0].arguments[3],
            u"(EXISTS(SELECT * FROM TabVztahOrgKOs k WHERE k.IDCisKOs=TabCisKOs.ID AND k.IDOrg=5))");
  EXPECT_THAT(Utf8(Zapisy(host)), ElementsAre(HasSubstr("BlokovaniEditoru=55"), HasSubstr("IDOrg=5,\rIDZam=NULL,")));
}

// The operation's bar code carries the start and stop characters: a code typed without them is
// looked up wrapped; whatever is typed reaches SQL only as a literal.
TEST_F(EditorDokladu, AnOperationBarCodeIsLookedUpWithItsStartAndStopCharacters) {
  struct Pripad {
    const char16_t* napsano;
    const char16_t* hledano;
  };
  for (const Pripad& p : {Pripad{u"1234", u"PrP.BarCode=N'A1234B'"}, Pripad{u"a1234b", u"PrP.BarCode=N'a1234b'"},
                          Pripad{u"12'3;--", u"PrP.BarCode=N'A12''3;--B'"},
                          Pripad{u"Ж/*1*/", u"PrP.BarCode=N'AЖ/*1*/B'"}}) {
    SCOPED_TRACE(ToUtf8(p.napsano));
    host.ClearLog();
    Doklad({.operace = 1});
    host.OnQueryContaining(kOperace + u"PrP.BarCode=").Returns(kSloupceOperace);
    EXPECT_THAT(Prikaz([&](auto& s) {
                  s.Type(u"cbBarCode", p.napsano).Focus(u"mePoznamka").Click(u"ButtonStorno");
                }),
                IsEmpty());
    std::vector<String> hledani;
    for (const String& sql : host.OpenedQueries())
      if (sql.starts_with(kOperace)) hledani.push_back(sql.substr(kOperace.size()));
    EXPECT_THAT(hledani, ElementsAre(String(p.hledano) + u" AND PrP.IDOdchylkyDo IS NULL "));
    EXPECT_THAT(host.ShownInfos(), ElementsAre(u"Čárový kód nenalezen"));
  }
}

// An operation found by its bar code fills the order, cost centre and work centre the document
// does not have yet; one of another production order than the document's is refused.
TEST_F(EditorDokladu, AnOperationFillsTheEmptyInputsAndOneOfAnotherOrderIsRefused) {
  const std::vector<Variant> operace{Variant(u"A1234B"), Variant(20),  Variant(10),     Variant(u"A"), Variant(u"VP-14"),
                                     Variant(u"0010A Vrtání"), Variant(30), Variant(u"200"), Variant(40)};
  host.OnQuery(kOperace + u"PrP.BarCode=N'A1234B' AND PrP.IDOdchylkyDo IS NULL ").Returns(kSloupceOperace, {operace});
  host.OnQueryContaining(u"FROM TabZakazka WHERE ID=30").Returns({u"CisloZakazky", u"Nazev"},
                                                                  {{Variant(u"Z-30"), Variant(u"Lis")}});
  host.OnQueryContaining(u"FROM TabStrom WHERE Cislo=N'200'").Returns({u"Cislo", u"Nazev"},
                                                                       {{Variant(u"200"), Variant(u"Lisovna")}});
  host.OnQueryContaining(u"FROM TabCPraco WHERE ID=40")
      .Returns({u"IDTabStrom", u"Pracoviste", u"Nazev"}, {{Variant(u"200"), Variant(u"L1"), Variant(u"Lis 1")}});
  host.OnQueryContaining(u"FROM TabPrikaz WHERE ID=20").Returns({u"Rada", u"Prikaz"}, {{Variant(u"VP"), Variant(14)}});
  host.OnQueryContaining(u"FROM TabPrikaz WHERE ID=21").Returns({u"Rada", u"Prikaz"}, {{Variant(u"VP"), Variant(15)}});
  const TVstupy vsechno{.zakazka = 1, .stredisko = 1, .prac = 1, .prikaz = 1, .operace = 1};

  Doklad(vsechno);
  EXPECT_THAT(Prikaz([&](auto& s) {
                s.Type(u"cbBarCode", u"1234")
                    .Focus(u"mePoznamka")
                    .Expect(u"cbBarCode", u"Text", u"A1234B")
                    .Expect(u"edRadaPrikaz", u"Text", u"VP-14")
                    .Expect(u"edOperace", u"Text", u"0010A Vrtání")
                    .Expect(u"cbCisloZakazky", u"Text", u"Z-30")
                    .Expect(u"cbCisloStrediska", u"Text", u"200")
                    .Expect(u"cbPracoviste", u"Text", u"L1")
                    .Expect(u"cbPrikaz", u"Text", u"14")
                    .Click(u"ButtonOK");
              }),
              IsEmpty());
  EXPECT_THAT(ToUtf8(Zapisy(host).back()),
              HasSubstr("IDZakazka=30,\rCisloStrediska=N'200',\rIDPrac=40,\rOperace_IDPrikaz=20,\rOperace_Doklad=10,"
                        "\rOperace_Alt=N'A',"));
  EXPECT_TRUE(HlavickaUlozena);

  // The document's own order is 21: the operation of order 20 does not belong to it.
  host.ClearLog();
  Doklad(vsechno, {{u"Operace_IDPrikaz", Variant(21)}});
  host.QueueYesNoCancel(IDNO);
  EXPECT_THAT(Prikaz([&](auto& s) {
                s.Type(u"cbBarCode", u"1234")
                    .Focus(u"mePoznamka")
                    .Expect(u"cbBarCode", u"Text", u"")
                    .Expect(u"cbPrikaz", u"Text", u"15")
                    .Click(u"ButtonStorno");
              }),
              IsEmpty());
  EXPECT_THAT(host.ShownInfos(), ElementsAre(u"Čárový kód nenalezen"));
  EXPECT_EQ(Zapisy(host).back(), u"UPDATE KTabQDDoklady SET BlokovaniEditoru=NULL WHERE ID=7");
}

// The work centres follow the document's cost centre through two filters, each on the table its
// lookup reads: the cost-centre combo of the work-centre group picks from the cost centres
// (browse 11006) under "TabStrom.Cislo=", the work centres (browse 11022) are picked under
// "TabCPraco.IDTabStrom=". Without a cost centre neither restricts anything.
TEST_F(EditorDokladu, TheWorkCentresFollowTheCostCentreThroughAFilterOnEachTable) {
  struct Pripad {
    const char* nazev;
    std::map<String, Variant> hodnoty;
    String strediska, pracoviste;
  };
  const Pripad pripady[] = {
      {"with a cost centre", {{u"CisloStrediska", Variant(u"200")}}, u"TabStrom.Cislo=N'200'",
       u"(TabCPraco.IDTabStrom=N'200')"},
      {"without one", {}, u"", u""},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    host.ClearLog();
    Ciselniky();
    Doklad({.stredisko = 1, .prac = 1}, p.hodnoty);
    host.QueuePickCancelled();
    host.QueuePickCancelled();
    EXPECT_THAT(Prikaz([&](auto& s) {
                  s.Focus(u"cbPracoviste")
                      .Press(scCtrl | VK_RETURN)
                      .Focus(u"cbStrediskoPracoviste")
                      .Press(scCtrl | VK_RETURN)
                      .Click(u"ButtonStorno");
                }),
                IsEmpty());
    const std::vector<HostCall> vybery = host.CallsOf(u"SelectFromBrowseEx");
    ASSERT_EQ(vybery.size(), 2u);
    EXPECT_EQ(vybery[0].arguments[0], u"11022");
    EXPECT_EQ(vybery[0].arguments[3], p.pracoviste);
    EXPECT_EQ(vybery[1].arguments[0], u"11006");
    EXPECT_EQ(vybery[1].arguments[3], p.strediska);
  }
}

// The editor opens at its design size; its own minimum, lower than that, stays in place of the
// design size the framework otherwise makes the minimum, so the document fits a low screen.
TEST_F(EditorDokladu, ItOpensAtItsDesignSizeAndKeepsItsOwnSmallerMinimum) {
  Doklad({});
  std::pair<int32_t, int32_t> klient, minimum;
  EXPECT_THAT(Prikaz([&](auto& s) {
                s.Check([&](IFormView&) {
                   for (int i = 0; i < Screen().FormCount(); ++i) {
                     if (const auto* editor = dynamic_cast<const TfedQDDoklady*>(Screen().Forms(i))) {
                       klient = {editor->ClientWidth(), editor->ClientHeight()};
                       minimum = {editor->Constraints().MinWidth(), editor->Constraints().MinHeight()};
                     }
                   }
                 }).Click(u"ButtonStorno");
              }),
              IsEmpty());
  EXPECT_EQ(klient, std::make_pair(612, 783));
  EXPECT_EQ(minimum, std::make_pair(436, 720));
}

// Made narrower by a person, the editor keeps OK and Storno at its right edge and its name fields
// and note stretch with the groups; made wider, they follow again.
TEST_F(EditorDokladu, SizedByAPersonItKeepsItsButtonsAtTheRightAndStretchesItsFields) {
  Doklad({});
  struct Misto {
    int32_t okVpravo, stornoVpravo, jmenoVpravo, poznamkaVpravo;
  };
  const auto vpravo = [](IFormView& f, const char16_t* ovladac, int32_t sirka) {
    const ControlView c = *f.Control(ovladac);
    return sirka - (c.left + c.width);
  };
  std::vector<Misto> mista;
  const auto zmer = [&](IFormView& f) {
    // The right margins within each control's parent.
    const int32_t panel = f.Control(u"PanelEdit")->width;
    const int32_t skupina = f.Control(u"gbZamestnanec")->width;
    const int32_t strana = f.Control(u"TabSheetEdit1")->width;
    mista.push_back({vpravo(f, u"ButtonOK", panel), vpravo(f, u"ButtonStorno", panel),
                     vpravo(f, u"edJmenoZam", skupina), vpravo(f, u"mePoznamka", strana)});
  };
  int32_t uzsi = 0;
  EXPECT_THAT(Prikaz([&](auto& s) {
                s.Check(zmer)
                    .Check([&](IFormView& f) {
                      const ControlView okno = f.Self();
                      EXPECT_EQ(f.Place(okno.left, okno.top, okno.width - 150, okno.height), u"");
                      uzsi = f.Control(u"edJmenoZam")->width;
                    })
                    .Check(zmer)
                    .Check([&](IFormView& f) {
                      const ControlView okno = f.Self();
                      EXPECT_EQ(f.Place(okno.left, okno.top, okno.width + 250, okno.height + 40), u"");
                    })
                    .Check(zmer)
                    .Click(u"ButtonStorno");
              }),
              IsEmpty());
  ASSERT_EQ(mista.size(), 3u);
  for (const Misto& m : mista) {
    EXPECT_EQ(m.okVpravo, mista[0].okVpravo);
    EXPECT_EQ(m.stornoVpravo, mista[0].stornoVpravo);
    EXPECT_EQ(m.jmenoVpravo, mista[0].jmenoVpravo);
    EXPECT_EQ(m.poznamkaVpravo, mista[0].poznamkaVpravo);
  }
  EXPECT_EQ(uzsi, 214 - 150);
}

// "Položky" (F12) writes the header context and opens the document's lines; with the automatic
// start and no line yet the line editor for a new line comes first. The editor then counts as
// changed.
TEST_F(EditorDokladu, TheLinesOpenWithTheHeaderContextAndTheFirstLineStartsAtOnce) {
  struct Pripad {
    bool vratka;
    bool automaticky;
    int32_t polozek;
    std::vector<std::string> volani;
  };
  const std::string vydej = std::to_string(HostitelskeCislo(bQDPohybyVydej));
  const std::string prijem = std::to_string(HostitelskeCislo(bQDPohybyPrijem));
  const Pripad pripady[] = {
      {false, true, 0,
       {"EditRecord(" + vydej + ", hvw_QDPohybyVydej.ID=0)", "OpenBrowse(" + vydej + ", hvw_QDPohybyVydej.IDDoklad=7)"}},
      {false, true, 1, {"OpenBrowse(" + vydej + ", hvw_QDPohybyVydej.IDDoklad=7)"}},
      {false, false, 0, {"OpenBrowse(" + vydej + ", hvw_QDPohybyVydej.IDDoklad=7)"}},
      {true, true, 0,
       {"EditRecord(" + prijem + ", hvw_QDPohybyPrijem.ID=0)",
        "OpenBrowse(" + prijem + ", hvw_QDPohybyPrijem.IDDoklad=7)"}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.volani.front());
    host.ClearLog();
    Ciselniky();
    Doklad({.org = 1, .prikaz = 1, .operace = 1, .zam = 1},
           {{u"IDOrg", Variant(5)}, {u"Operace_IDPrikaz", Variant(20)}, {u"Operace_Doklad", Variant(10)},
            {u"Operace_Alt", Variant(u"A")}, {u"CisloStrediska", Variant(u"200")}, {u"IDKontOs", Variant(8)}},
           p.vratka ? 1 : 0, p.polozek, p.automaticky);
    host.OnQueryContaining(u"FROM TabPrikaz WHERE ID=20").Returns({u"Rada", u"Prikaz"}, {{Variant(u"VP"), Variant(14)}});
    host.OnQuery(kOperace + u"PrP.IDPrikaz=20 AND PrP.Doklad=10 AND PrP.Alt=N'A' AND PrP.IDOdchylkyDo IS NULL ")
        .Returns(kSloupceOperace, {{Variant(u"A1234B"), Variant(20), Variant(10), Variant(u"A"), Variant(u"VP-14"),
                                    Variant(u"0010A Vrtání"), Variant::Null(), Variant::Null(), Variant::Null()}});
    bool otevreno = false;
    host.onOpenBrowse = [&](int32_t, const String&) {
      otevreno = true;
      // The lines browse is open now; a line added there counts on the button afterwards.
      host.OnQuery(u"select count(*) from KTabQDPohyby where IDDoklad=7").Returns({u""}, {{Variant(p.polozek + 1)}});
    };
    host.QueueYesNoCancel(IDYES);
    EXPECT_THAT(Prikaz(
                    [&](auto& s) {
                      s.Press(VK_F12)
                          .Expect(u"btPolozky", u"Caption",
                                  u"Položky [Počet: " + IntToStr(p.polozek + 1) + u"]   (F12)")
                          .Click(u"ButtonStorno");
                    },
                    p.vratka),
                IsEmpty());
    EXPECT_TRUE(otevreno);
    std::vector<std::string> volani;
    for (const HostCall& c : host.Calls())
      if (c.method == u"EditRecord" || c.method == u"OpenBrowse") volani.push_back(ToUtf8(c.Text()));
    EXPECT_EQ(volani, p.volani);
    const TKontextHlavicky& k = KontextHlavicky;
    EXPECT_EQ(std::make_tuple(k.IDDoklad, k.IDOrg, k.IDZakazka, ToUtf8(k.CisloStrediska), k.IDPrac, k.Operace_IDPrikaz,
                              k.Operace_Doklad, ToUtf8(k.Operace_Alt), k.IDZam, k.IDKontOs),
              std::make_tuple(7, 5, 0, std::string("200"), 0, 20, 10, std::string("A"), 0, 8));
    // Storno asked whether to save (the lines changed the document), and the answer saved it.
    EXPECT_THAT(ToUtf8(Zapisy(host).back()), HasSubstr("Zmenil=SUSER_SNAME()"));
  }
}

// A save leaves the marks the return generation and the new-document action read: the saved mark
// always, the document to realize when its series realizes at once and it is not realized yet.
TEST_F(EditorDokladu, ASaveLeavesItsMarksForTheReturnGenerationAndTheAutomaticRealization) {
  struct Pripad {
    bool realizace;
    bool realizovano;
    int32_t kRealizaci;
  };
  for (const Pripad& p : {Pripad{true, false, 7}, Pripad{false, false, 0}, Pripad{true, true, 0}}) {
    SCOPED_TRACE(p.kRealizaci);
    DokladKRealizaci = 99;
    HlavickaUlozena = false;
    Doklad({.realizace = p.realizace}, {{u"Realizovano", Variant(p.realizovano)}});
    EXPECT_THAT(Prikaz([](auto& s) {
                  s.Check([](IFormView&) {
                     EXPECT_EQ(DokladKRealizaci, 0) << "opening the record clears what was left";
                   }).Click(u"ButtonOK");
                }),
                IsEmpty());
    EXPECT_EQ(DokladKRealizaci, p.kRealizaci);
    EXPECT_TRUE(HlavickaUlozena);
  }
}

// A realized document: its inputs are read-only, its note stays editable and takes the focus.
TEST_F(EditorDokladu, ARealizedDocumentKeepsItsInputsReadOnlyAndOnlyItsNoteEditable) {
  Ciselniky();
  Doklad({.org = 1, .operace = 1, .zam = 1}, {{u"Realizovano", Variant(true)}, {u"IDZam", Variant(12)}});
  host.OnQueryContaining(u"UPDATE KTabQDDoklady SET").Returns({u""}, {{Variant(7)}});
  EXPECT_THAT(Prikaz([](auto& s) {
                s.ExpectFocus(u"mePoznamka")
                    .Check([](IFormView& f) {
                      for (const char16_t* c : {u"cbCisloOrg", u"cbFirma", u"cbCisloZam", u"cbPrijmeniZam",
                                                u"cbBarCode", u"edRada", u"edCislo"})
                        EXPECT_TRUE(f.Control(c)->readOnly) << ToUtf8(c);
                      EXPECT_FALSE(f.Control(u"mePoznamka")->readOnly);
                    })
                    .Type(u"mePoznamka", u"Vráceno poškozené")
                    .Click(u"ButtonOK");
              }),
              IsEmpty());
  EXPECT_THAT(ToUtf8(Zapisy(host).back()), HasSubstr("Poznamka=N'Vráceno poškozené'"));
}

// Two storekeepers and one number. The number is taken when the editor opens: when another
// storekeeper's document took it meanwhile, the unique key refuses and no editor opens. A save the
// server refuses later keeps the editor open with the user's input; giving up then removes the
// row the editor held, and nothing is left to realize.
TEST_F(EditorDokladu, TheUniqueKeysRefusalReachesTheUserAndTheInputStays) {
  const String unikatni =
      u"Violation of UNIQUE KEY constraint 'KTabQDDoklady__UQ__Rada_Cislo_CisloSkladu_DruhPohybu'. Cannot insert "
      u"duplicate key in object 'dbo.KTabQDDoklady'. The duplicate key value is (A, 3, 001, 0).";
  VPrehledu(host, bQDDokladyVydej, Variant(6));
  host.OnQuery(u"select Rada from KTabQDRady where pohyb in (0,1)").Returns({u"Rada"}, {{Variant(u"A")}});
  host.OnQueryContaining(u"select isnull((select max(cislo)").Returns({u""}, {{Variant(3)}});
  host.OnQueryMatching("^INSERT KTabQDDoklady\\(").Fails(unikatni);
  const String nova = Vydejna().Prehled(bQDDokladyVydej)->GUID_ActionNew;
  {
    ScriptedDriver driver;
    try {
      plgSpustAkciPrehledu(Vydejna(), ostrel, bQDDokladyVydej, nova);
      ADD_FAILURE() << "the refused number goes to the user";
    } catch (const Exception& chyba) {
      EXPECT_EQ(chyba.Message(), unikatni);
    }
    EXPECT_THAT(driver.Failures(), IsEmpty()) << "no editor";
  }

  // The number was free when the editor opened; the save is refused.
  host.ClearLog();
  Doklad({.realizace = true}, {{u"BlokovaniEditoru", Variant(55)}});
  host.OnQueryMatching("^INSERT KTabQDDoklady\\(").Returns({u""}, {{Variant(7)}});
  host.OnQueryMatching("^UPDATE KTabQDDoklady SET").Fails(unikatni);
  host.OnQueryContaining(u"DELETE KTabQDDoklady WHERE ID=@ID");
  host.QueueYesNoCancel(IDNO);
  ScriptedDriver driver;
  driver.When(u"TfedQDDoklady")
      .Type(u"mePoznamka", u"Dvě vrtačky")
      .Click(u"ButtonOK")
      .Check([](IFormView& f) {
        EXPECT_EQ(f.Control(u"mePoznamka")->text, u"Dvě vrtačky");
        EXPECT_EQ(DokladKRealizaci, 0);
        EXPECT_FALSE(HlavickaUlozena);
      })
      .Click(u"ButtonStorno");
  plgSpustAkciPrehledu(Vydejna(), ostrel, bQDDokladyVydej, nova);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, unikatni);
  EXPECT_THAT(ToUtf8(Zapisy(host).back()), HasSubstr("DELETE KTabQDDoklady WHERE ID=@ID"));
  EXPECT_THAT(ToUtf8(Zapisy(host).back()), HasSubstr("SET @ID = 7"));
  EXPECT_EQ(DokladKRealizaci, 0) << "nothing saved, nothing realized";
}

// The document editor as a reviewer sees it (BRENOL_PICTURES=DIR keeps the pages and PNGs):
//   BRENOL_PICTURES=/tmp/doklad build/dev/bin/test_dispensary --gtest_filter='EditorDokladu.Pictures*'
TEST_F(EditorDokladu, PicturesShowALoanWithEveryInputAndAReturnWithoutInputs) {
  Ciselniky();
  Doklad({1, 1, 1, 1, 1, 1, 1}, {{u"IDZam", Variant(12)}, {u"Poznamka", Variant(u"Kufr s nářadím pro montáž")}});
  ScriptedDriver driver;
  driver.When(u"TfedQDDoklady").Click(u"ButtonStorno");
  const auto stranky = Vyfot(driver, "doklad", [&] {
    plgSpustAkciPrehledu(Vydejna(), ostrel, bQDDokladyVydej, Vydejna().Prehled(bQDDokladyVydej)->GUID_ActionEdit);
  });
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_GE(stranky.size(), 1u);
  EXPECT_THAT(Obsah(stranky.front().file), HasSubstr("Dvořák"));
}

}  // namespace
}  // namespace vydejna_test
