// The dispensary's runs: realizing documents (with their consumption issue notes) and generating
// issue notes, their result lines, their SQL, stopping, and the temporary tables dropped on every
// way out, a fault of any host call included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dispensary/dmQDDoklady.h"
#include "tests/dispensary/VydejnaSada.h"

namespace vydejna_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every run's temporary tables are among these three names. OcekavejZrusene checks each one that a
// run created for a final drop.
constexpr const char16_t* kRealizaceQD = u"#TabKvrOznacIDProRealQD";
constexpr const char16_t* kVydejDoSpot = u"#TabKvrOznacIDProVydejDoSpot";
constexpr const char16_t* kGenerovane = u"#TabGenDZVydejeDoSpot";
// Each generated note gets its ID and an AutoReal flag in this table. kDotazVydejek reads back
// only the rows with AutoReal=1, and only those notes are realized after generation.
constexpr const char16_t* kVytvorGenerovane = u"CREATE TABLE #TabGenDZVydejeDoSpot(ID int NOT NULL, AutoReal bit NOT NULL)";
constexpr const char16_t* kGeneruj = u"EXEC KEP_QD_GenerVydejDoSpotreby";
constexpr const char16_t* kDotazVydejek =
    u"SELECT T.ID, DZ.RadaDokladu, DZ.PoradoveCislo FROM #TabGenDZVydejeDoSpot T INNER JOIN TabDokladyZbozi DZ ON "
    u"(DZ.ID=T.ID) WHERE T.AutoReal=1";
// The check returns six columns per marked document, in the order Kontrola fills them: series,
// number, realized, already generated, issue series ('' when none) and whether any movement is
// consumption. The scripted query must match the sent text exactly, "\r" separators included.
constexpr const char16_t* kDotazKontroly =
    u"select D.rada, D.cislo, convert(int, D.realizovano), convert(int, D.GenerovanaVydejkaDoSpotreby), "
    u"isnull(R.RadaOZ,''), \r"
    u"       CASE WHEN EXISTS(SELECT * FROM KTabQDPohyby P WHERE P.IDDoklad=D.ID AND P.spotreba=1) THEN 1 ELSE 0 "
    u"END \r"
    u"  from KtabQDDoklady D \r"
    u"    inner join KTabQDRady R on R.rada=D.rada \r"
    u"  where D.ID in (SELECT ID FROM #TabKvrOznacIDProVydejDoSpot)";

// For example, 501 gives "EXEC dbo.hp_realizuj_vydej @ID=501, @DatumRealizace=null, ...": one
// batch per note realized.
String RealizaceOZ(int32_t id) {
  return u"EXEC dbo.hp_realizuj_vydej @ID=" + IntToStr(id) +
         u", @DatumRealizace=null, @Uzivatel=0, @Hlidat=1, @BylaChyba=NULL";
}

// The SQL of one generation without windows for one document, as the realization run sends it.
std::vector<String> GenerovaniBezOken(int32_t id, bool vydejky, int32_t vydejka = 0) {
  // The order is: create the ID table, insert the one ID (its line ends in "\r"), create the
  // generated table, then generate. The generated table is dropped before the ID table, and both
  // are dropped before the realization run goes on to its next document.
  std::vector<String> sql{Vytvoreni(kVydejDoSpot), u"INSERT #TabKvrOznacIDProVydejDoSpot(ID) VALUES(" + IntToStr(id) +
                                                       u")\r",
                          kVytvorGenerovane, kGeneruj};
  // Pass false when the generation call itself fails: the note query is then never sent.
  if (vydejky) {
    sql.push_back(kDotazVydejek);
    // A zero vydejka means no note realization is expected after the note query.
    if (vydejka) sql.push_back(RealizaceOZ(vydejka));
  }
  sql.push_back(Zruseni(kGenerovane));
  sql.push_back(Zruseni(kVydejDoSpot));
  return sql;
}

// The parts are joined in order, so ElementsAreArray compares the whole SQL sequence of a run,
// batch by batch.
std::vector<String> Spoj(std::initializer_list<std::vector<String>> casti) {
  std::vector<String> vse;
  for (const auto& c : casti) vse.insert(vse.end(), c.begin(), c.end());
  return vse;
}

// Three documents: the first gets an issue note the host refuses to realize, the second cannot be
// realized, the third's note cannot be generated.
void SkriptujRealizaciSVydejkami(ScriptedSession& host) {
  // Documents 1 and 3 carry true in the fourth field, and only they are followed by a generation
  // in the expected SQL. Document 2, with false, gets none.
  host.OnQuery(kDotazRealizace)
      .Returns(DokladyKRealizaci({{1, u"A", 1, true, false}, {2, u"A", 2, false, false}, {3, u"A", 3, true, false}}));
  // This failure becomes document 2's error line "2|A|2|Realizace: ..." and the run goes on to
  // document 3.
  host.OnQuery(u"EXEC KEP_QD_RealizaceDokladu @ID=2").Fails(u"Na dokladu Brenolu neexistuje žádná položka.");
  // kGeneruj is scripted for two calls. The first returns an empty result, so document 1's
  // generation goes on to the note query. The second fails, so document 3's generation sends no
  // note query.
  host.OnQuery(kGeneruj).Returns(QueryResult{}).Fails(u"Není definovaná dokladová řada pro výdej.");
  // One auto-realized note, 501 (VY1/12). Its realization fails next, yet document 1's line reads
  // "Doklad nelze realizovat." at level 1, not the host's own text.
  host.OnQuery(kDotazVydejek).Returns({u"ID", u"RadaDokladu", u"PoradoveCislo"},
                                      {{Variant(501), Variant(String(u"VY1")), Variant(12)}});
  host.OnQuery(RealizaceOZ(501)).Fails(u"Doklad je blokován.");
}

// Every temporary table a run created was dropped after its last use.
void OcekavejZrusene(const ScriptedSession& host) {
  // For each table, only the batches that name it count. If any of them created it, the last one
  // must be exactly its drop. A table that a faulty run never created is not checked.
  for (const char16_t* tabulka : {kRealizaceQD, kVydejDoSpot, kGenerovane}) {
    const std::vector<String> davky = host.ExecutedBatches();
    String posledni;
    bool vytvorena = false;
    for (const String& d : davky) {
      if (d.find(tabulka) == String::npos) continue;
      // Once any batch naming the table holds CREATE TABLE, the flag stays set for the remaining
      // batches.
      vytvorena = vytvorena || d.find(u"CREATE TABLE") != String::npos;
      posledni = d;
    }
    if (vytvorena) {
      EXPECT_EQ(posledni, Zruseni(tabulka)) << ToUtf8(tabulka);
    }
  }
}

// Runs a command once to count its host calls, then once more for each call, that call failing:
// whatever fails, no temporary table and no window is left.
void PoruchaKazdehoVolani(const std::function<void(ScriptedSession&)>& spust, size_t nejmene) {
  // The object lives for the whole function, so the clean run and every faulty run share it.
  const TplgDefiniceAkci vynuceni(Vydejna());
  ScriptedDriver driver;
  // Which windows open depends on where the fault falls, so no form is scripted here.
  driver.AllowUnscriptedForms(true);
  size_t volani = 0;
  {
    // The clean run counts the host calls. That count is how many faulty reruns follow, one per
    // call, k from 1.
    ScriptedSession cista;
    spust(cista);
    volani = cista.Calls().size();
  }
  // Requiring at least nejmene calls (20 for realization, 12 for generation) keeps a script that
  // stopped early from passing with few faults tried.
  ASSERT_GT(volani, nejmene);
  for (size_t k = 1; k <= volani; ++k) {
    ScriptedSession host;
    host.FailNthCall(static_cast<int>(k), E_FAIL, u"porucha");
    // A fault may be caught and shown inside the run, or it may escape. Both are accepted, but an
    // escaping exception must carry the injected message unchanged.
    try {
      spust(host);
    } catch (const Exception& chyba) {
      EXPECT_EQ(chyba.Message(), u"porucha") << k;
    }
    // Names the call that failed, so any expectation below that fails reports which fault caused
    // it.
    SCOPED_TRACE(ToUtf8(host.Calls().at(k - 1).Text()));
    OcekavejZrusene(host);
    // Every window the run opened is closed, whatever call failed.
    EXPECT_EQ(Screen().FormCount(), 0);
  }
}

class Realizace : public SezeniVydejny {
 protected:
  // The GUID picks the realization action from the issue browse. The generation tests pass other
  // GUIDs.
  void SpustRealizaci() {
    host.browse.systemName = u"hvw_QDDokladyVydej";
    TdmQDDokladyVydej akce(ostrel, bQDDokladyVydej, nullptr);
    akce.SpustAkci(u"{1433F315-8D7B-4D39-8C5B-7A31E6B78134}");
  }
};

// Document 2 is already realized (last field true), so it gets no EXEC, only a level-1 line. That
// warning makes the window wait. The status bar counts match the lines: 2 OK, 1 warning, 0 errors.
// The progress bar shows 3 of 3.
TEST_F(Realizace, ThreeMarkedDocumentsWithTheSecondRealizedAlreadyAndTheWindowWaits) {
  ScriptedDriver driver;
  driver.When(u"Realizace dokladů Brenolu")
      .Wait()
      .Check([](IFormView& okno) {
        EXPECT_THAT(RadkyVysledku(okno), ElementsAre("0|A|1|Realizace: OK",
                                                     "1|A|2|Doklad Brenolu je již realizován.",
                                                     "0|A|3|Realizace: OK"));
        EXPECT_THAT(okno.Control(u"ListView")->columns, ElementsAre(u"Řada", u"Pořadové číslo", u"Stav"));
        EXPECT_THAT(okno.Control(u"ListView")->columnWidths, ElementsAre(50, 100, 500));
        EXPECT_EQ(okno.Control(u"ProgressBar")->itemIndex, 3);
        EXPECT_EQ(okno.Control(u"ProgressBar")->maximum, 3);
        EXPECT_THAT(okno.Control(u"StatusBar")->items, ElementsAre(u"2", u"1", u"0"));
      })
      .Expect(u"bTlacitko", u"Caption", u"OK")
      .Click(u"bTlacitko");
  host.browse.markedIds = {1, 2, 3};
  host.OnQuery(kDotazRealizace)
      .Returns(DokladyKRealizaci({{1, u"A", 1, false, false}, {2, u"A", 2, false, true}, {3, u"A", 3, false, false}}));
  SpustRealizaci();
  // All marked IDs go into the one INSERT batch, one "\r"-ended line each. kRealizaceQD is dropped
  // only after the last document.
  EXPECT_THAT(SqlBehu(), ElementsAre(Vytvoreni(kRealizaceQD),
                                     u"INSERT #TabKvrOznacIDProRealQD(ID) VALUES(1)\r"
                                     u"INSERT #TabKvrOznacIDProRealQD(ID) VALUES(2)\r"
                                     u"INSERT #TabKvrOznacIDProRealQD(ID) VALUES(3)\r",
                                     kDotazRealizace, u"EXEC KEP_QD_RealizaceDokladu @ID=1",
                                     u"EXEC KEP_QD_RealizaceDokladu @ID=3", Zruseni(kRealizaceQD)));
  const auto& volani = host.Calls();
  ASSERT_GE(volani.size(), 2u);
  // RefreshBrowse is the second-to-last call, so the browse is refreshed before the table is
  // dropped.
  EXPECT_EQ(volani[volani.size() - 2].Text(), u"RefreshBrowse(True)") << "the browse shows the result, then the drop";
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST_F(Realizace, FailuresOfOneDocumentOrOfItsIssueNoteAreShownOnItsLinesAndTheRunGoesOn) {
  ScriptedDriver driver;
  driver.When(u"Realizace dokladů Brenolu")
      .Wait()
      .Check([](IFormView& okno) {
        EXPECT_THAT(RadkyVysledku(okno),
                    ElementsAre("0|A|1|Realizace: OK", "1|A|1|Výdej do spotřeby: Doklad nelze realizovat.",
                                "2|A|2|Realizace: Na dokladu Brenolu neexistuje žádná položka.",
                                "0|A|3|Realizace: OK",
                                "2|A|3|Výdej do spotřeby: Není definovaná dokladová řada pro výdej."));
      })
      .Click(u"bTlacitko");
  SkriptujRealizaciSVydejkami(host);
  // The third argument is true here, but the window still waits, because the run ended with
  // warnings and errors.
  RealizujDoklady(ostrel, u"1,2,3", true);  // waits all the same: there were warnings and errors
  // Document 1 is realized, then its generation runs, with note 501 realized and failing. Next
  // come document 2's failed realization and document 3's realization. Document 3's generation
  // fails at kGeneruj. The realization table is dropped last.
  EXPECT_THAT(SqlBehu(),
              ElementsAreArray(Spoj({{Vytvoreni(kRealizaceQD),
                                      u"INSERT #TabKvrOznacIDProRealQD(ID) VALUES(1)\r"
                                      u"INSERT #TabKvrOznacIDProRealQD(ID) VALUES(2)\r"
                                      u"INSERT #TabKvrOznacIDProRealQD(ID) VALUES(3)\r",
                                      kDotazRealizace, u"EXEC KEP_QD_RealizaceDokladu @ID=1"},
                                     GenerovaniBezOken(1, true, 501),
                                     {u"EXEC KEP_QD_RealizaceDokladu @ID=2", u"EXEC KEP_QD_RealizaceDokladu @ID=3"},
                                     GenerovaniBezOken(3, false),
                                     {Zruseni(kRealizaceQD)}})));
  EXPECT_THAT(host.ShownInfos(), IsEmpty()) << "the generation inside shows nothing of its own";
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST_F(Realizace, TheUserStopsBetweenTwoDocuments) {
  ScriptedDriver driver;
  // The first click stops the run and "Yes" confirms it in the message box. The window then waits
  // and the second click closes it.
  driver.When(u"Realizace dokladů Brenolu").Click(u"bTlacitko").Wait().Click(u"bTlacitko");
  driver.When(u"TMessageForm").Click(u"Yes");
  host.browse.markedIds = {1, 2, 3};
  host.OnQuery(kDotazRealizace)
      .Returns(DokladyKRealizaci({{1, u"A", 1, false, false}, {2, u"A", 2, false, false}, {3, u"A", 3, false, false}}));
  SpustRealizaci();
  const auto sql = SqlBehu();
  // Exactly one batch starting with EXEC means the stop came after the first document's
  // realization. The drop is still sent last.
  EXPECT_EQ(std::count_if(sql.begin(), sql.end(), [](const String& s) { return s.starts_with(u"EXEC"); }), 1);
  EXPECT_EQ(sql.back(), Zruseni(kRealizaceQD));
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST_F(Realizace, AListThatIsNotOneOfIntegersIsRefusedBeforeAnythingIsSentAndNoListDoesNothing) {
  // A list that is not comma-separated integers throws EConvertError. An empty, blank or "0" list
  // does nothing, and generation returns false. The empty Calls() shows that nothing reached the
  // host in any of these cases.
  EXPECT_THROW(RealizujDoklady(ostrel, u"1,2) OR (1=1", false), EConvertError);
  EXPECT_THROW(GenerujVydejkyDoSpotreby(ostrel, u"1;DROP TABLE KTabQDDoklady", true), EConvertError);
  for (const char16_t* zadny : {u"", u" ", u"0"}) {
    RealizujDoklady(ostrel, zadny, false);
    EXPECT_FALSE(GenerujVydejkyDoSpotreby(ostrel, zadny, true));
  }
  EXPECT_THAT(host.Calls(), IsEmpty());
}

// The whole realization with notes is run once per host call, each time with that call failing.
TEST(RealizacePoruchy, AFaultOfAnyHostCallLeavesNoTemporaryTableAndNoWindow) {
  PoruchaKazdehoVolani(
      [](ScriptedSession& host) {
        PripravHostitele(host);
        SkriptujRealizaciSVydejkami(host);
        host.browse.markedIds = {1, 2, 3};
        host.browse.systemName = u"hvw_QDDokladyVydej";
        TdmQDDokladyVydej akce(Ostrel(&host), bQDDokladyVydej, nullptr);
        akce.SpustAkci(u"{1433F315-8D7B-4D39-8C5B-7A31E6B78134}");
      },
      20);
}

// ---- Generation of consumption issue notes ---------------------------------------------------

struct TKontrola {
  // The fields follow the check query's six columns. radaOZ u"" stands for a document series with
  // no issue series.
  const char16_t* rada;
  int32_t cislo;
  bool realizovano;
  bool generovana;
  const char16_t* radaOZ;
  bool spotreba;
};
QueryResult Kontrola(std::initializer_list<TKontrola> doklady) {
  // The column names are the test's own. Values are placed by position, and flags become the
  // integers 0 or 1.
  QueryResult r{{u"rada", u"cislo", u"real", u"gen", u"RadaOZ", u"spotreba"}, {}};
  for (const TKontrola& d : doklady)
    r.rows.push_back({Variant(String(d.rada)), Variant(d.cislo), Variant(d.realizovano ? 1 : 0),
                      Variant(d.generovana ? 1 : 0), Variant(String(d.radaOZ)), Variant(d.spotreba ? 1 : 0)});
  return r;
}

class Generovani : public SezeniVydejny {
 protected:
  // Generation runs from the receipt browse, under another action GUID than realization.
  void SpustGenerovani() {
    host.browse.systemName = u"hvw_QDDokladyPrijem";
    TdmQDDokladyPrijem akce(ostrel, bQDDokladyPrijem, nullptr);
    akce.SpustAkci(u"{FBB72821-D999-4515-BA38-452BD0F0DF6F}");
  }
  // Every generation run starts with these four batches: create the ID table, insert all three
  // marked IDs, create the generated table, and run the check query.
  std::vector<String> Zacatek() const {
    return {Vytvoreni(kVydejDoSpot),
            u"INSERT #TabKvrOznacIDProVydejDoSpot(ID) VALUES(1)\rINSERT #TabKvrOznacIDProVydejDoSpot(ID) VALUES(2)\r"
            u"INSERT #TabKvrOznacIDProVydejDoSpot(ID) VALUES(3)\r",
            kVytvorGenerovane, kDotazKontroly};
  }
};

// Document 2 is not realized and document 3 has no issue series, so both get error lines. Document
// 1 is ready. Any error stops the run before kGeneruj, and both tables are dropped right after the
// check.
TEST_F(Generovani, AnErrorOfTheCheckOnAnyDocumentGeneratesNothingForAnyOfThem) {
  ScriptedDriver driver;
  driver.When(u"Generování výdejky do spotřeby - příprava")
      .Wait()
      .Check([](IFormView& okno) {
        EXPECT_THAT(RadkyVysledku(okno),
                    ElementsAre("0|A|1|Připraven", "2|A|2|Doklad Brenolu není realizovaný.",
                                "2|A|3|Na řadě dokladu Brenolu není nastavena řada pro výdej do spotřeby."));
      })
      .Click(u"bTlacitko");
  host.browse.markedIds = {1, 2, 3};
  host.OnQuery(kDotazKontroly)
      .Returns(Kontrola({{u"A", 1, true, false, u"VY1", true},
                         {u"A", 2, false, false, u"VY1", true},
                         {u"A", 3, true, true, u"", true}}));
  SpustGenerovani();
  EXPECT_THAT(SqlBehu(), ElementsAreArray(Spoj({Zacatek(), {Zruseni(kGenerovane), Zruseni(kVydejDoSpot)}})));
  EXPECT_THAT(host.ShownInfos(), IsEmpty());
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

// Level-1 warnings (already generated, no consumption movement) make the window wait but do not
// stop the run. kGeneruj is sent once for all documents, then notes 501 and 502 are realized in
// order, and 502's failure becomes its own error line.
TEST_F(Generovani, WarningsWaitAndGenerationGoesOnOverAllDocumentsThenTheNotesAreRealized) {
  ScriptedDriver driver;
  driver.When(u"Generování výdejky do spotřeby - příprava")
      .Wait()
      .Check([](IFormView& okno) {
        EXPECT_THAT(RadkyVysledku(okno), ElementsAre("0|A|1|Připraven",
                                                     "1|A|2|Výdejka do spotřeby již byla generována.",
                                                     "1|A|3|Doklad neobsahuje výdej do spotřeby."));
      })
      .Click(u"bTlacitko");
  // The progress window has no Wait: it is closed by the run itself once generation ends.
  driver.When(u"Probíhá generování...").Check([](IFormView& okno) {
    EXPECT_EQ(okno.Control(u"Label1")->text, u"Probíhá generování...");
  });
  driver.When(u"Realizace dokladů OZ")
      .Wait()
      .Check([](IFormView& okno) {
        EXPECT_THAT(RadkyVysledku(okno), ElementsAre("0|VY1|12|OK", "2|VY1|13|Doklad je blokován."));
      })
      .Click(u"bTlacitko");
  host.browse.markedIds = {1, 2, 3};
  host.OnQuery(kDotazKontroly)
      .Returns(Kontrola({{u"A", 1, true, false, u"VY1", true},
                         {u"A", 2, true, true, u"VY1", true},
                         {u"A", 3, true, false, u"VY1", false}}));
  host.OnQuery(kDotazVydejek).Returns({u"ID", u"RadaDokladu", u"PoradoveCislo"},
                                      {{Variant(501), Variant(String(u"VY1")), Variant(12)},
                                       {Variant(502), Variant(String(u"VY1")), Variant(13)}});
  host.OnQuery(RealizaceOZ(502)).Fails(u"Doklad je blokován.");
  SpustGenerovani();
  EXPECT_THAT(SqlBehu(),
              ElementsAreArray(Spoj({Zacatek(),
                                     {kGeneruj, kDotazVydejek, RealizaceOZ(501), RealizaceOZ(502), Zruseni(kGenerovane),
                                      Zruseni(kVydejDoSpot)}})));
  EXPECT_THAT(host.ShownInfos(), ElementsAre(u"Generování výdejky do spotřeby bylo dokončeno."));
  // Here RefreshBrowse is the very last call, after both drops. Realization refreshes before its
  // drop.
  EXPECT_EQ(host.Calls().back().Text(), u"RefreshBrowse(True)");
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

// None of the three windows is given Wait or Click. A run with no warning or error closes each of
// them itself, and the driver logs three hides.
TEST_F(Generovani, WhenAllGoesWellTheWindowsCloseByThemselves) {
  ScriptedDriver driver;
  driver.When(u"Generování výdejky do spotřeby - příprava");
  driver.When(u"Probíhá generování...");
  driver.When(u"Realizace dokladů OZ");
  host.OnQuery(kDotazKontroly).Returns(Kontrola({{u"A", 1, true, false, u"VY1", true}}));
  host.OnQuery(kDotazVydejek).Returns({u"ID", u"RadaDokladu", u"PoradoveCislo"},
                                      {{Variant(501), Variant(String(u"VY1")), Variant(12)}});
  SpustGenerovani();
  EXPECT_THAT(host.ShownInfos(), ElementsAre(u"Generování výdejky do spotřeby bylo dokončeno."));
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_EQ(std::count_if(driver.Log().begin(), driver.Log().end(),
                          [](const std::u16string& z) { return z.starts_with(u"hide"); }),
            3);
}

// A failing kGeneruj escapes to the caller as an exception. The last three batches are the
// generation and the two drops, in that order, and no completion info is shown.
TEST_F(Generovani, AnErrorOfTheGenerationClosesTheProgressDropsTheTablesAndGoesToTheCaller) {
  ScriptedDriver driver;
  driver.AllowUnscriptedForms(true);
  host.OnQuery(kDotazKontroly).Returns(Kontrola({{u"A", 1, true, false, u"VY1", true}}));
  host.OnQuery(kGeneruj).Fails(u"Není definovaná dokladová řada pro výdej.");
  EXPECT_THROW(SpustGenerovani(), Exception);
  const auto sql = SqlBehu();
  EXPECT_THAT(std::vector<String>(sql.end() - 3, sql.end()),
              ElementsAre(kGeneruj, Zruseni(kGenerovane), Zruseni(kVydejDoSpot)));
  EXPECT_THAT(host.ShownInfos(), IsEmpty());
}

// Generation is started here from the issue browse, under a third GUID, with two marked documents.
// More than 12 host calls are required.
TEST(GenerovaniPoruchy, AFaultOfAnyHostCallLeavesNoTemporaryTableAndNoWindow) {
  PoruchaKazdehoVolani(
      [](ScriptedSession& host) {
        PripravHostitele(host);
        host.OnQuery(kDotazKontroly).Returns(Kontrola({{u"A", 1, true, false, u"VY1", true}}));
        host.OnQuery(kDotazVydejek).Returns({u"ID", u"RadaDokladu", u"PoradoveCislo"},
                                            {{Variant(501), Variant(String(u"VY1")), Variant(12)},
                                             {Variant(502), Variant(String(u"VY1")), Variant(13)}});
        host.browse.markedIds = {1, 2};
        host.browse.systemName = u"hvw_QDDokladyVydej";
        TdmQDDokladyVydej akce(Ostrel(&host), bQDDokladyVydej, nullptr);
        akce.SpustAkci(u"{EAF0841E-605E-4CEC-93B2-30D080A1ED54}");
      },
      12);
}

}  // namespace
}  // namespace vydejna_test
