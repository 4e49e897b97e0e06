// The line editor driven from the host's commands on the loan-line and return-line browses: what a
// line may take (free stock, serial number, outstanding loan), the remainder, the series' inputs,
// and every refusal before a line is saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "core/plgObjekt.h"
#include "dispensary/VydejnaSada.h"
#include "dispensary/dmQDPohyby.h"
#include "dispensary/fedQDPohyby.h"
#include "rtl/Convert.h"

namespace vydejna_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What the host knows of the line's document, series and stock item 50.
struct TPolozka {
  bool evidenceSpotreby = false;  // the series' VstupSpotreba
  int32_t vstupDatum = 0;         // the series' VstupDatumPozadVraceni
  int32_t typNaradi = 0;          // TabParNar.TypNaradi of the article
  const char16_t* kontrolaVC = u"N";
  double volne = 5;                       // free for loan
  std::optional<double> volneVyrobniCislo{};  // free of serial number 60
};

class EditorPolozky : public PrisnyHostitel {
 protected:
  // A line of loan document 7 (realized or not) for stock item 50.
  void Svet(const TPolozka& p, bool realizovano = false) {
    KontextHlavicky.IDDoklad = 7;
    host.OnQuery(u"select case when realizovano=1 then 1 else 0 end from KTabQDDoklady where ID=7")
        .Returns({u""}, {{Variant(realizovano ? 1 : 0)}});
    host.OnQuery(u"select VyberPolBC from KTabQDKonfigurace where ID=0").Returns({u"VyberPolBC"}, {{Variant(false)}});
    host.OnQuery(u"select case when D.realizovano=1 then 1 else 0 end \r  from KTabQDDoklady D\r  inner join KTabQDRady "
                 u"R on R.Rada=D.Rada\r  where D.ID=7")
        .Returns({u""}, {{Variant(realizovano ? 1 : 0)}});
    host.OnQuery(u"select case when R.VstupSpotreba=1 then 1 else 0 end, R.VstupDatumPozadVraceni \r  from "
                 u"KTabQDDoklady D\r  inner join KTabQDRady R on R.Rada=D.Rada\r  where D.ID=7")
        .Returns({u"", u""}, {{Variant(p.evidenceSpotreby ? 1 : 0), Variant(p.vstupDatum)}});
    host.OnQueryContaining(u"inner join tabKmenZbozi KZ on KZ.ID=SS.IDKmenZbozi")
        .Returns({u"SkupZbo", u"RegCis", u"Nazev1", u"cislo", u"nazev", u"", u"KontrolaVC"},
                 {{Variant(u"NAR"), Variant(u"000123"), Variant(u"Vrtačka příklepová"), Variant(u"001"),
                   Variant(u"Hlavní sklad"), Variant(p.typNaradi), Variant(String(p.kontrolaVC))}});
    host.OnQueryContaining(u"from tabStavSkladu\r  where TabStavSkladu.ID=50").Returns({u""}, {{Variant(p.volne)}});
    if (p.volneVyrobniCislo)
      host.OnQueryContaining(u"from TabVyrCS\r  where TabVyrCS.ID=60").Returns({u""}, {{Variant(*p.volneVyrobniCislo)}});
    host.OnQueryContaining(u"FROM TabVyrCS WHERE ID=60").Returns({u"Nazev1"}, {{Variant(u"SN-60")}});
    host.OnQueryMatching("^INSERT KTabQDPohyby\\(").Returns({u""}, {{Variant(101)}});
    host.OnQueryMatching("^UPDATE KTabQDPohyby SET").Returns({u""}, {{Variant(31)}});
  }
  // New on the loan-line browse: the user picks stock item 50 and plays `kroky` in the editor.
  std::vector<std::u16string> NovyVydej(const std::function<void(ScriptedDriver::FormScript&)>& kroky) {
    VPrehledu(host, bQDPohybyVydej);
    host.QueuePick(Variant(50));
    return Spust(bQDPohybyVydej, kroky, true);
  }
  std::vector<std::u16string> Spust(TplgBrowse browse, const std::function<void(ScriptedDriver::FormScript&)>& kroky,
                                    bool nova) {
    ScriptedDriver driver;
    kroky(driver.When(u"TfedQDPohyby"));
    const TplgVychoziNastaveniBrowse& p = *Vydejna().Prehled(browse);
    plgSpustAkciPrehledu(Vydejna(), ostrel, browse, nova ? p.GUID_ActionNew : p.GUID_ActionEdit);
    return driver.Failures();
  }
  // The INSERT of the saved line, or empty.
  String Vlozeni() const {
    for (const String& z : Zapisy(host))
      if (z.starts_with(u"INSERT KTabQDPohyby(")) return z;
    return {};
  }
};

TEST_F(EditorPolozky, ANewLoanOfAToolOfTypeOneStartsAsConsumptionWithoutAReturnDate) {
  Svet({.evidenceSpotreby = true, .vstupDatum = 1, .typNaradi = 1});
  EXPECT_THAT(NovyVydej([](auto& s) {
                s.ExpectFocus(u"cbVyrCis")
                    .Check([](IFormView& f) {
                      EXPECT_TRUE(f.Control(u"chSpotreba")->visible);
                      EXPECT_TRUE(f.Control(u"chSpotreba")->checked);
                      EXPECT_TRUE(f.Control(u"edDatumPozadVraceni")->visible);
                      EXPECT_TRUE(f.Control(u"edDatumPozadVraceni")->readOnly);
                      EXPECT_EQ(f.Control(u"edNazev1")->text, u"Vrtačka příklepová");
                      EXPECT_EQ(f.Control(u"lbMaximum")->text, u"Volné množství na skladě:");
                      EXPECT_EQ(f.Control(u"TabSheetEdit1")->text, u"1 - Nářadí k zapůjčení");
                    })
                    .Click(u"ButtonOK");
              }),
              IsEmpty());
  EXPECT_EQ(Vlozeni(),
            u"INSERT KTabQDPohyby(IDDoklad,IDStavSkladu,Mnozstvi,Spotreba)VALUES(7,50,1.000000,1)\r"
            u"SELECT SCOPE_IDENTITY()");
}

// A loan above the free quantity is asked about: yes saves it, no keeps the editor open.
TEST_F(EditorPolozky, ALoanAboveTheFreeQuantityIsAskedAbout) {
  for (const bool ano : {true, false}) {
    SCOPED_TRACE(ano);
    host.ClearLog();
    Svet({.volne = 2});
    host.QueueYesNo(ano);
    if (!ano) host.QueueYesNoCancel(IDNO);
    EXPECT_THAT(NovyVydej([&](auto& s) {
                  s.Type(u"edMnozstvi", u"3").Focus(u"mePoznamka").Click(u"ButtonOK");
                  if (!ano) s.ExpectFocus(u"edMnozstvi").Click(u"ButtonStorno");
                }),
                IsEmpty());
    const auto otazky = host.CallsOf(u"AskYesNo");
    ASSERT_EQ(otazky.size(), 1u);
    EXPECT_EQ(otazky[0].arguments[0], u"Množství překračuje volné množství na skladě:. Přesto uložit?");
    EXPECT_EQ(Vlozeni().empty(), !ano);
    if (ano) {
      EXPECT_THAT(ToUtf8(Vlozeni()), HasSubstr("VALUES(7,50,3.000000,0.000000,0)"));
    }
  }
}

// The maximum of a loan: the free quantity of the stock item, the smaller one of the serial number
// when one is chosen, plus the line's own quantity when it is an existing line; the remainder
// turns light red below zero.
TEST_F(EditorPolozky, TheMaximumComesFromTheFreeQuantitiesAndTheLinesOwn) {
  Svet({.volne = 4, .volneVyrobniCislo = 1});
  host.OnQueryContaining(u"IF EXISTS(SELECT ID FROM TabVyrCS WHERE Nazev1=N'SN-60'").Returns({u"ID"}, {{Variant(60)}});
  host.QueueYesNoCancel(IDNO);
  EXPECT_THAT(NovyVydej([](auto& s) {
                s.Check([](IFormView& f) { EXPECT_EQ(f.Control(u"edMaximum")->text, u"4"); })
                    .Type(u"cbVyrCis", u"SN-60")
                    .Focus(u"edMnozstvi")
                    .Expect(u"edMaximum", u"Text", u"1")
                    .Type(u"edMnozstvi", u"3")
                    .Focus(u"mePoznamka")
                    .Check([](IFormView& f) {
                      EXPECT_EQ(f.Control(u"edZbyva")->text, u"-2");
                      EXPECT_EQ(f.Control(u"edZbyva")->color, 9869055);
                    })
                    .Type(u"edMnozstvi", u"1")
                    .Focus(u"mePoznamka")
                    .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"edZbyva")->color, static_cast<int32_t>(clBtnFace)); })
                    .Click(u"ButtonStorno");
              }),
              IsEmpty());

  // An existing loan line of 5 on a document not yet realized, nothing free: its own 5 count.
  host.ClearLog();
  Svet({.volne = 0});
  VPrehledu(host, bQDPohybyVydej, Variant(31));
  host.OnQuery(NacteniZaznamu(tQDPohyby, 31))
      .Returns(NactenyZaznam(tQDPohyby, {{u"ID", Variant(31)}, {u"IDDoklad", Variant(7)}, {u"IDStavSkladu", Variant(50)},
                                         {u"Mnozstvi", Variant(5.0)}, {u"MnozstviVracene", Variant(0.0)},
                                         {u"Spotreba", Variant(false)}}));
  EXPECT_THAT(Spust(bQDPohybyVydej,
                    [](auto& s) {
                      s.Expect(u"edMaximum", u"Text", u"5").Expect(u"edZbyva", u"Text", u"0").Click(u"ButtonOK");
                    },
                    false),
              IsEmpty());
  EXPECT_THAT(host.CallsOf(u"AskYesNo"), IsEmpty());
}

// Refusals before a loan line is saved, each with its message and nothing written.
TEST_F(EditorPolozky, RefusedLoansSaveNothing) {
  struct Pripad {
    TPolozka polozka;
    const char16_t* mnozstvi;
    const char16_t* datum;
    const char16_t* hlaska;
    const char16_t* pole;
  };
  const Pripad pripady[] = {
      {{}, u"0", nullptr, u"Množství musí být větší než 0.", u"edMnozstvi"},
      {{}, u"-2", nullptr, u"Množství musí být větší než 0.", u"edMnozstvi"},
      {{.kontrolaVC = u""}, u"1", nullptr, u"Výrobní číslo musí být zadáno.", u"cbVyrCis"},
      {{.kontrolaVC = u"a"}, u"1", nullptr, u"Výrobní číslo musí být zadáno.", u"cbVyrCis"},
      {{.vstupDatum = 2}, u"1", nullptr, u"Není zadáno: Datum požadovaného vrácení", u"edDatumPozadVraceni"},
      {{.vstupDatum = 1}, u"1", u"2001-03-01",
       u"Prázdná nebo chybně zadaná položka \x01" u"Datum požadovaného vrácení\x01 !", u"edDatumPozadVraceni"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(ToUtf8(p.hlaska));
    host.ClearLog();
    Svet(p.polozka);
    host.QueueYesNoCancel(IDNO);
    EXPECT_THAT(NovyVydej([&](auto& s) {
                  s.Type(u"edMnozstvi", p.mnozstvi);
                  if (p.datum) s.Type(u"edDatumPozadVraceni", p.datum);
                  s.Focus(u"mePoznamka").Click(u"ButtonOK").ExpectFocus(p.pole).Click(u"ButtonStorno");
                }),
                IsEmpty());
    EXPECT_THAT(host.ShownErrors(), ElementsAre(p.hlaska));
    EXPECT_EQ(Vlozeni(), u"");
  }
}

// What is saved: a loan of an article without serial-number control, and one with a requested
// return date from today on.
TEST_F(EditorPolozky, ALoanWithoutSerialNumberControlAndWithAReturnDateIsSaved) {
  Svet({.vstupDatum = 2, .kontrolaVC = u"n"});
  EXPECT_THAT(NovyVydej([](auto& s) {
                s.Type(u"edMnozstvi", u"2")
                    .Type(u"edDatumPozadVraceni", u"2099-12-31")
                    .Focus(u"mePoznamka")
                    .Click(u"ButtonOK");
              }),
              IsEmpty());
  EXPECT_THAT(ToUtf8(Vlozeni()),
              HasSubstr("(IDDoklad,IDStavSkladu,Mnozstvi,MnozstviVracene,Spotreba,DatumPozadVraceni)VALUES(7,50,"
                        "2.000000,0.000000,0,'20991231 00:00:00.000')"));
}

// A return line takes the loan line's serial number and, by default, all that is out; more than
// that is refused.
TEST_F(EditorPolozky, AReturnAboveTheOutstandingQuantityIsRefused) {
  Svet({});
  KontextHlavicky.IDDoklad = 7;
  KontextHlavicky.IDZam = 12;
  VPrehledu(host, bQDPohybyPrijem);
  host.OnQueryContaining(u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene");  // the pick's condition
  host.QueuePick(Variant(31), Variant(50));
  host.OnQuery(u"select P.mnozstvi-isnull(P.mnozstviVracene,0.0), P.IDVyrCis\r  from KTabQDPohyby P\r  where P.ID=31 ")
      .Returns({u"", u"IDVyrCis"}, {{Variant(3.0), Variant(60)}});
  EXPECT_THAT(Spust(bQDPohybyPrijem,
                    [](auto& s) {
                      s.Expect(u"edMnozstvi", u"Text", u"3")
                          .Expect(u"cbVyrCis", u"Text", u"SN-60")
                          .Check([](IFormView& f) {
                            EXPECT_TRUE(f.Control(u"cbVyrCis")->readOnly);
                            EXPECT_EQ(f.Control(u"lbMaximum")->text, u"Zapůjčené množství:");
                            EXPECT_FALSE(f.Control(u"edDatumPozadVraceni")->visible);
                          })
                          .Type(u"edMnozstvi", u"4")
                          .Focus(u"mePoznamka")
                          .Click(u"ButtonOK")
                          .ExpectFocus(u"edMnozstvi")
                          .Type(u"edMnozstvi", u"3")
                          .Focus(u"mePoznamka")
                          .Click(u"ButtonOK");
                    },
                    true),
              IsEmpty());
  EXPECT_THAT(host.ShownErrors(), ElementsAre(u"Nelze vrátit větší množství než bylo zapůjčeno."));
  EXPECT_EQ(Vlozeni(),
            u"INSERT KTabQDPohyby(IDDoklad,IDStavSkladu,IDVyrCis,IDKolegy,Mnozstvi,Spotreba)VALUES(7,50,60,31,3.000000,0)"
            u"\rSELECT SCOPE_IDENTITY()");
}

// Lines of a realized document can only be viewed.
TEST_F(EditorPolozky, ALineOfARealizedDocumentIsOnlyViewed) {
  Svet({}, true);
  VPrehledu(host, bQDPohybyVydej, Variant(31));
  host.OnQuery(NacteniZaznamu(tQDPohyby, 31))
      .Returns(NactenyZaznam(tQDPohyby, {{u"ID", Variant(31)}, {u"IDDoklad", Variant(7)}, {u"IDStavSkladu", Variant(50)},
                                         {u"Mnozstvi", Variant(2.0)}, {u"MnozstviVracene", Variant(0.0)},
                                         {u"Spotreba", Variant(false)}}));
  EXPECT_THAT(Spust(bQDPohybyVydej,
                    [](auto& s) {
                      s.Expect(u"", u"Caption", u"Položka Brenolu (pouze ke čtení)")
                          .Check([](IFormView& f) {
                            EXPECT_TRUE(f.Control(u"edMnozstvi")->readOnly);
                            EXPECT_FALSE(f.Control(u"ButtonOK")->visible);
                          })
                          .Click(u"ButtonStorno");
                    },
                    false),
              IsEmpty());
  for (const String& z : Zapisy(host)) EXPECT_FALSE(z.starts_with(u"INSERT") || z.starts_with(u"UPDATE")) << ToUtf8(z);
}

// The line editor as a reviewer sees it, for a loan and for a return (BRENOL_PICTURES=DIR):
//   BRENOL_PICTURES=/tmp/polozka build/dev/bin/test_dispensary --gtest_filter='EditorPolozky.Pictures*'
TEST_F(EditorPolozky, PicturesShowALoanLineAndAReturnLine) {
  Svet({.evidenceSpotreby = true, .vstupDatum = 1, .volne = 4, .volneVyrobniCislo = 1});
  ScriptedDriver driver;
  driver.When(u"TfedQDPohyby").Type(u"edMnozstvi", u"2").Focus(u"mePoznamka").Click(u"ButtonOK");
  driver.When(u"TfedQDPohyby").Click(u"ButtonOK");
  host.QueueYesNo(true);
  host.OnQuery(u"select P.mnozstvi-isnull(P.mnozstviVracene,0.0), P.IDVyrCis\r  from KTabQDPohyby P\r  where P.ID=31 ")
      .Returns({u"", u"IDVyrCis"}, {{Variant(3.0), Variant(60)}});
  const auto stranky = Vyfot(driver, "polozka", [&] {
    VPrehledu(host, bQDPohybyVydej);
    host.QueuePick(Variant(50));
    plgSpustAkciPrehledu(Vydejna(), ostrel, bQDPohybyVydej, Vydejna().Prehled(bQDPohybyVydej)->GUID_ActionNew);
    VPrehledu(host, bQDPohybyPrijem);
    host.OnQueryContaining(u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene");
    host.QueuePick(Variant(31), Variant(50));
    plgSpustAkciPrehledu(Vydejna(), ostrel, bQDPohybyPrijem, Vydejna().Prehled(bQDPohybyPrijem)->GUID_ActionNew);
  });
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_GE(stranky.size(), 2u);
  EXPECT_THAT(Obsah(stranky.front().file), HasSubstr("Vrtačka příklepová"));
  EXPECT_THAT(Obsah(stranky.back().file), HasSubstr("Nářadí k vrácení"));
}

}  // namespace
}  // namespace vydejna_test
