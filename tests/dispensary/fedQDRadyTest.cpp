// The series and configuration editors driven from the host's commands: a new series starts with
// every input hidden, its code is stored trimmed and refused when blank, the issue-note series is
// picked from issue kinds only; the configuration edits its one row whenever it is opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgObjekt.h"
#include "core/plgSpravce.h"
#include "dispensary/VydejnaSada.h"
#include "framework/PomFunkPlg.h"
#include "framework/plgAkce.h"
#include "support/TsqlAssert.h"
#include "vcl/Forms.h"

namespace {

using namespace vydejna_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Action identifiers of the host's commands passed to plgSpustAkciPrehledu: a new series, editing
// the current series and editing the configuration.
constexpr StringView kGuidNovaRada = u"{50C30A2E-5364-452F-80DF-68E7E40DA3DF}";
constexpr StringView kGuidOpravaRady = u"{D1167C0F-1513-4E53-B93E-631EC3E994DA}";
constexpr StringView kGuidOpravaKonfigurace = u"{25AE4A11-1245-4D56-AC59-F0ED13F206B2}";

// The exact load query the series editor issues for record 7; the host answers only this text, so
// its columns and their order must match kSloupceRady.
const String kNacteniRady =
    u"SELECT ID,Rada,Nazev,Pohyb,VstupOrg,VstupZakazka,VstupStredisko,VstupPrac,VstupPrikaz,VstupOperace,VstupZam,"
    u"VstupDatumPozadVraceni,VstupSpotreba,AutoGenerVydejkyDoSpotreby,RadaOZ,RealizaceOZ,RealizaceQD,Autor,"
    u"DatPorizeni,Zmenil,DatZmeny FROM KTabQDRady WHERE ID=7";
// Column names of the loaded row, in the order of the SELECT above; Rada() supplies its values
// position by position in this same order.
const std::vector<String> kSloupceRady{u"ID",
                                       u"Rada",
                                       u"Nazev",
                                       u"Pohyb",
                                       u"VstupOrg",
                                       u"VstupZakazka",
                                       u"VstupStredisko",
                                       u"VstupPrac",
                                       u"VstupPrikaz",
                                       u"VstupOperace",
                                       u"VstupZam",
                                       u"VstupDatumPozadVraceni",
                                       u"VstupSpotreba",
                                       u"AutoGenerVydejkyDoSpotreby",
                                       u"RadaOZ",
                                       u"RealizaceOZ",
                                       u"RealizaceQD",
                                       u"Autor",
                                       u"DatPorizeni",
                                       u"Zmenil",
                                       u"DatZmeny"};

// Fixture for the series and configuration editors: each test registers the host's answers and the
// user's steps before the browse command runs.
class Editory : public PrisnyHostitel {
 protected:
  // The host's command on the series browse; the user plays `kroky` in the series editor.
  std::vector<std::u16string> PrikazRady(StringView guid,
                                         const std::function<void(ScriptedDriver::FormScript&)>& kroky) {
    // A fresh driver for each command, so the steps for TfedQDRady apply only to the editor this
    // command opens.
    ScriptedDriver driver;
    // The steps are registered before the command because the editor opens and is answered inside
    // plgSpustAkciPrehledu.
    kroky(driver.When(u"TfedQDRady"));
    plgSpustAkciPrehledu(Vydejna(), ostrel, bQDRady, guid);
    // The failed expectations of the steps; empty when every step met the form as scripted.
    return driver.Failures();
  }
  // An existing series with the code as stored.
  void Rada(const String& kod) {
    // Record 7 is the browse's current row, so the edit command loads the series with ID=7.
    VPrehledu(host, bQDRady, Variant(7));
    // Values in kSloupceRady order: VstupOrg 1 and VstupZam 1 show as Zobrazovat, VstupPrac 2 as
    // the mandatory choice, RadaOZ is null and the audit dates are empty.
    host.OnQuery(kNacteniRady)
        .Returns(kSloupceRady,
                 {{Variant(7),      Variant(kod),    Variant(u"Dílna"), Variant(0),     Variant(1),     Variant(0),
                   Variant(0),      Variant(2),      Variant(0),        Variant(0),     Variant(1),     Variant(0),
                   Variant(false),  Variant(false),  Variant::Null(),   Variant(false), Variant(false), Variant(u"sa"),
                   Variant::Null(), Variant::Null(), Variant::Null()}});
  }
};

TEST_F(Editory, ANewSeriesStartsWithEveryInputHiddenAndStoresItsCodeTrimmed) {
  // No current record: the new-series command starts from an empty series.
  VPrehledu(host, bQDRady);
  // The INSERT's SCOPE_IDENTITY answer; 12 becomes the ID the browse locates afterwards.
  host.OnQueryContaining(u"INSERT KTabQDRady(").Returns({u""}, {{Variant(12)}});
  const auto selhani = PrikazRady(kGuidNovaRada, [](auto& s) {
    s.Expect(u"", u"Caption", u"Řada Brenolu")
        .Expect(u"lbPohyb", u"Caption", u"&Určeno pro:")
        .Expect(u"lbVstupZam", u"Caption", u"Za&městnanec / Kontaktní osoba:")
        .Expect(u"lbRadaOZ", u"Caption", u"Řada výde&jky oběhu zboží:")
        .ExpectFocus(u"edRada")
        .Check([](IFormView& f) {
          // The default Pohyb shows as both loan and return and is stored as 0 in the INSERT
          // below.
          EXPECT_EQ(f.Control(u"cbPohyb")->text, u"Zápůjčka i vratka");
          // Each input combo starts at its first item, which is stored as 0.
          for (const char16_t* vstup :
               {u"cbVstupOrg", u"cbVstupZakazka", u"cbVstupStredisko", u"cbVstupPrac", u"cbVstupPrikaz",
                u"cbVstupOperace", u"cbVstupZam", u"cbVstupDatumPozadVraceni"})
            EXPECT_EQ(f.Control(vstup)->text, u"Nezobrazovat") << ToUtf8(vstup);
          // Each switch starts unchecked, which is stored as 0.
          for (const char16_t* prepinac :
               {u"chVstupSpotreba", u"chRealizaceQD", u"chAutoGenerVydejkyDoSpotreby", u"chRealizaceOZ"})
            EXPECT_FALSE(f.Control(prepinac)->checked) << ToUtf8(prepinac);
          // The items' positions are the stored values, so choosing the third one below stores
          // VstupZam=2.
          EXPECT_THAT(f.Control(u"cbVstupZam")->items,
                      ElementsAre(u"Nezobrazovat", u"Zobrazovat", u"Zobrazovat (povinný údaj)"));
        })
        .Type(u"edRada", u"  A1 ")
        .Type(u"edNazev", u"Výdej dílna")
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"edRada")->text, u"A1"); })
        .Choose(u"cbVstupZam", u"Zobrazovat (povinný údaj)")
        .Click(u"ButtonOK");
  });
  EXPECT_THAT(selhani, IsEmpty());
  // The only write: the code typed as '  A1 ' is stored as N'A1', VstupZam is 2, every other input
  // 0, and RadaOZ, left empty, is not among the columns.
  EXPECT_THAT(Zapisy(host),
              ElementsAre(u"INSERT KTabQDRady(Rada,Nazev,Pohyb,VstupOrg,VstupZakazka,VstupStredisko,VstupPrac,"
                          u"VstupPrikaz,VstupOperace,VstupZam,VstupDatumPozadVraceni,VstupSpotreba,"
                          u"AutoGenerVydejkyDoSpotreby,RealizaceOZ,RealizaceQD)VALUES(N'A1',N'Výdej dílna',0,0,0,0,"
                          u"0,0,0,2,0,0,0,0,0)\rSELECT SCOPE_IDENTITY()"));
  // After saving, the browse moves to the new record, found by its ID 12.
  EXPECT_THAT(host.CallsOf(u"LocateRecord"), ElementsAre(HostCall{u"LocateRecord", {u"ID", u"12"}}));
}

// A code of blanks is refused when the editor is confirmed: nothing is written and the focus goes
// to the code; the user then gives up without saving.
TEST_F(Editory, ACodeOfBlanksIsRefusedAndNothingIsSaved) {
  VPrehledu(host, bQDRady);
  // The No answer for the three-way question asked when the changed editor is closed with Storno,
  // so it closes without saving.
  host.QueueYesNoCancel(IDNO);
  const auto selhani = PrikazRady(kGuidNovaRada, [](auto& s) {
    // Three blanks are trimmed to an empty code on leaving the field, as the check below confirms.
    s.Type(u"edRada", u"   ")
        .Type(u"edNazev", u"Bez kódu")
        .Click(u"ButtonOK")
        .ExpectFocus(u"edRada")
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"edRada")->text, u""); })
        .Click(u"ButtonStorno");
  });
  EXPECT_THAT(selhani, IsEmpty());
  // Exactly one refusal is shown, the one from the OK click.
  EXPECT_EQ(host.ShownErrors(), std::vector<String>{u"Řada nevyplněna"});
  // Neither an INSERT nor an UPDATE is sent.
  EXPECT_THAT(Zapisy(host), IsEmpty());
}

// The code is trimmed on leaving its field and again when the editor is confirmed, so a code
// stored with blanks before this editor existed is saved trimmed even when the user never
// touched it.
TEST_F(Editory, AStoredCodeWithBlanksIsSavedTrimmed) {
  // The stored code carries blanks on both sides.
  Rada(u" B2  ");
  // The UPDATE's final SELECT answers with the record's own ID 7.
  host.OnQueryContaining(u"UPDATE KTabQDRady SET").Returns({u""}, {{Variant(7)}});
  const auto selhani = PrikazRady(kGuidOpravaRady, [](auto& s) {
    // VstupOrg stored as 1 shows as Zobrazovat; the user changes nothing and confirms.
    s.Check([](IFormView& f) { EXPECT_EQ(f.Control(u"cbVstupOrg")->text, u"Zobrazovat"); }).Click(u"ButtonOK");
  });
  EXPECT_THAT(selhani, IsEmpty());
  // The UPDATE lists only changed columns plus the audit columns: here just Rada, trimmed from '
  // B2  ' to 'B2'.
  EXPECT_THAT(Zapisy(host), ElementsAre(u"UPDATE KTabQDRady SET \rRada=N'B2',\rZmenil=SUSER_SNAME(),\r"
                                        u"DatZmeny=GETDATE()\rWHERE ID=7\rSELECT 7"));
}

// The issue-note series is chosen from the host's stock-document kinds of issues only, in the pick
// and when a typed series is looked up.
TEST_F(Editory, TheIssueNoteSeriesIsPickedFromIssueKindsOnly) {
  Rada(u"B2");
  // The lookup of the typed prefix V answers two series; the pick below then chooses V02.
  host.OnQueryMatching(R"(^IF EXISTS\(SELECT RadaDokladu FROM TabDruhDokZbo WHERE RadaDokladu=N'V')")
      .Returns({u"RadaDokladu"}, {{Variant(u"V01")}, {Variant(u"V02")}});
  // The pick's answer: the series V02 in both returned values.
  host.QueuePick(Variant(u"V02"), Variant(u"V02"));
  // The lookup of the chosen series' description, answered with one row.
  host.OnQueryContaining(u"FROM TabDruhDokZbo X INNER JOIN TabDruhDokZboDef D")
      .Returns({u"", u"", u"", u""}, {{Variant(u"V02 Výdej do spotřeby"), Variant(0), Variant(0), Variant::Null()}});
  // The check that V02 exists among issue kinds only, with the same filter as the pick.
  host.OnQuery(
          u"SELECT RadaDokladu FROM TabDruhDokZbo WHERE RadaDokladu=N'V02'  AND ((TabDruhDokZbo.DruhPohybuZbo "
          u"in (4)))")
      .Returns({u"RadaDokladu"}, {{Variant(u"V02")}});
  host.OnQueryContaining(u"UPDATE KTabQDRady SET").Returns({u""}, {{Variant(7)}});
  const auto selhani = PrikazRady(kGuidOpravaRady, [](auto& s) {
    s.Type(u"cbRadaOZ", u"V").Focus(u"chAutoGenerVydejkyDoSpotreby").Click(u"ButtonOK");
  });
  EXPECT_THAT(selhani, IsEmpty());
  bool hledano = false;
  // Every existence lookup must carry the issue-kind filter; hledano proves at least one was made.
  for (const String& sql : host.OpenedQueries()) {
    if (!sql.starts_with(u"IF EXISTS(SELECT RadaDokladu FROM TabDruhDokZbo")) continue;
    hledano = true;
    EXPECT_NE(sql.find(u"AND ((TabDruhDokZbo.DruhPohybuZbo in (4)))"), String::npos) << ToUtf8(sql);
  }
  EXPECT_TRUE(hledano);
  // Exactly one pick; its fourth argument is the filter and its fifth the pick's title.
  const auto vybery = host.CallsOf(u"SelectFromBrowseEx");
  ASSERT_EQ(vybery.size(), 1u);
  EXPECT_EQ(vybery[0].arguments[0], u"34");
  EXPECT_EQ(vybery[0].arguments[3], u"((TabDruhDokZbo.DruhPohybuZbo in (4)))");
  EXPECT_EQ(vybery[0].arguments[4], u"Řada výdejky");
  // Only RadaOZ changed, so it is the only data column in the UPDATE.
  EXPECT_THAT(Zapisy(host), ElementsAre(u"UPDATE KTabQDRady SET \rRadaOZ=N'V02',\rZmenil=SUSER_SNAME(),\r"
                                        u"DatZmeny=GETDATE()\rWHERE ID=7\rSELECT 7"));
}

// The two editors as a reviewer sees them (BRENOL_PICTURES=DIR keeps the pages and PNGs):
//   BRENOL_PICTURES=/tmp/editory build/dev/bin/test_dispensary --gtest_filter='Editory.Pictures*'
TEST_F(Editory, PicturesShowTheSeriesAndTheConfigurationEditors) {
  Rada(u"VYD");
  host.OnQueryContaining(u"UPDATE KTabQDRady SET").Returns({u""}, {{Variant(7)}});
  // The configuration's one row, ID 0, which its editor loads when the configuration command runs.
  host.OnQuery(
          u"SELECT ID,VyberPolBC,AutoZahPorPrvPol,Autor,DatPorizeni,Zmenil,DatZmeny FROM KTabQDKonfigurace "
          u"WHERE ID=0")
      .Returns({u"ID", u"VyberPolBC", u"AutoZahPorPrvPol", u"Autor", u"DatPorizeni", u"Zmenil", u"DatZmeny"},
               {{Variant(0), Variant(true), Variant(false), Variant(u"sa"), Variant::Null(), Variant::Null(),
                 Variant::Null()}});
  ScriptedDriver driver;
  // Series editor: two switches ticked, then saved through the UPDATE registered above.
  driver.When(u"TfedQDRady").Tick(u"chVstupSpotreba", true).Tick(u"chRealizaceQD", true).Click(u"ButtonOK");
  // Configuration editor: closed with Storno once pictured.
  driver.When(u"TfedQDKonfigurace").Click(u"ButtonStorno");
  // Vyfot runs both commands under the driver and returns the pages kept for the forms shown, in
  // order.
  const auto stranky = Vyfot(driver, "editory", [&] {
    plgSpustAkciPrehledu(Vydejna(), ostrel, bQDRady, kGuidOpravaRady);
    // Row 0 is made the configuration browse's current record before its edit command.
    VPrehledu(host, bQDKonfigurace, Variant(0));
    plgSpustAkciPrehledu(Vydejna(), ostrel, bQDKonfigurace, kGuidOpravaKonfigurace);
  });
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // The first page is the series editor, the last the configuration editor, each told by a caption
  // it shows.
  ASSERT_GE(stranky.size(), 2u);
  EXPECT_THAT(Obsah(stranky.front().file), ::testing::HasSubstr("Definice vstupů"));
  EXPECT_THAT(Obsah(stranky.back().file), ::testing::HasSubstr("Výběr položky čárovým kódem"));
}

}  // namespace
