// The record editor driven by a user through the scripted driver, from the host's command on a
// plug-in browse to the save batch and back: OK and Storno, the save question, validation, the
// inherited-hook warning, a record locked by another user, moving to the previous or next row,
// the zero-width edit before OK, Alt+digit pages and field messages, and the editor lock released
// whichever host call fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/plgObjekt.h"
#include "core/plgSpravce.h"
#include "framework/PomFunkPlg.h"
#include "framework/plgEdit.h"
#include "framework/plgEditSada.h"
#include "host/PictureDriver.h"
#include "host/ScriptedDriver.h"
#include "support/TsqlAssert.h"

namespace {

using namespace edit_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The lock batch the command runs first on record 5. It writes 55 into BlokovaniEditoru and
// selects the ID back. Every test that edits record 5 expects it as the first write.
const String kZamek5 = u"UPDATE KTabZkouska SET \rBlokovaniEditoru=55\rWHERE ID=5\rSELECT 5";
// The release batch clears only the lock column. It is the whole second write whenever record 5 is
// closed without saving.
const String kUvolneni5 = u"UPDATE KTabZkouska SET BlokovaniEditoru=NULL WHERE ID=5";

// Each test starts from reset switches, an emptied HGlob, the database prepared on the scripted
// host and that host's Ostrel registered. TearDown undoes these, then checks that no editor is
// still alive and that every query and batch the host saw parses as T-SQL.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switches are reset before anything else, so a test that changes one after SetUp
    // (validaceOk, volatZdedenouValidaci) starts from the defaults.
    g_prepinace = {};
    HGlob().Zapomen();
    Databaze(host);
    SpravceOstrelu().PridejOstrel(ostrel);
  }
  void TearDown() override {
    SpravceOstrelu().OdeberOstrel(ostrel);
    // A test may set an application exception handler; clearing it here keeps it from reaching the
    // next test.
    Application().OnException = nullptr;
    HGlob().Zapomen();
    EXPECT_EQ(g_prepinace.zivych, 0) << "an editor outlived its command";
    ExpectAllValidTsql(host.OpenedQueries());
    ExpectAllValidTsql(host.ExecutedBatches());
  }
  // The host's command on the browse: the action object opens the editor, the user plays `kroky`.
  std::vector<std::u16string> Prikaz(const String& guid, const std::function<void(ScriptedDriver::FormScript&)>& kroky,
                                     TplgBrowse browse = bZkouska) {
    // The editor opens and closes inside plgSpustAkciPrehledu, so the script for TfedZkouska forms
    // must be registered before that call. Failures are read only after it returns.
    ScriptedDriver driver;
    kroky(driver.When(u"TfedZkouska"));
    plgSpustAkciPrehledu(Definice(), ostrel, browse, guid);
    // Each element is a script step that did not match; an empty result means every expectation
    // held.
    return driver.Failures();
  }
  std::vector<std::u16string> Oprava(const std::function<void(ScriptedDriver::FormScript&)>& kroky) {
    // The edit command of the test browse, which works on record 5 as the expected batches show.
    return Prikaz(GuidOprava(bZkouska), kroky);
  }
  // Reaches the editor object itself, for calls no script step can make. dynamic_cast on a
  // reference throws std::bad_cast if the active form is of another class.
  static TfedZkouska& Otevreny() { return dynamic_cast<TfedZkouska&>(*Screen().ActiveForm()); }

  ScriptedSession host;
  // ostrel is built on host, so host must stay declared first, since members are constructed in
  // declaration order.
  Ostrel ostrel{&host};
};

TEST_F(Editor, TheEditGoesFromTheCommandToTheEditorAndTheTypedValuesReachTheUpdate) {
  // The apostrophe typed into the name must come out doubled inside the N'' literal of the save.
  const auto selhani = Oprava([](auto& s) {
    s.ExpectFocus(u"edNazev")
        .Expect(u"", u"Caption", u"Zkouška")
        .Expect(u"lbNazev", u"Caption", u"&Název:")
        .Type(u"edNazev", u"Kladivo O'Neil")
        .Type(u"edCislo", u"42")
        .Click(u"ButtonOK");
  });
  EXPECT_THAT(selhani, IsEmpty());
  // The save clears BlokovaniEditoru in the same UPDATE that writes the changed columns, Zmenil
  // and DatZmeny. So the command writes exactly twice and no separate release follows.
  EXPECT_THAT(ZapisyZkousky(host),
              ElementsAre(kZamek5,
                          u"UPDATE KTabZkouska SET \rNazev=N'Kladivo O''Neil',\rCislo=42,\rZmenil=SUSER_SNAME(),"
                          u"\rDatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\rWHERE ID=5\rSELECT 5"));
  // On OK the hooks run in this order, with Validace between opening and closing the queries.
  EXPECT_THAT(g_prepinace.hacky, ElementsAre(u"OpenAllQueries", u"Validace", u"CloseAllQueries"));
  EXPECT_EQ(DrzeneZamky(host), 0);
  // After the save the host browse is refreshed once, with the argument False.
  EXPECT_THAT(host.CallsOf(u"RefreshBrowse"), ElementsAre(HostCall{u"RefreshBrowse", {u"False"}}));
}

// The tool bar's buttons stand side by side in it at the sizes their images (the icon set's, not
// loaded here) and the actions button's caption beside its image need: none is left without a size.
TEST_F(Editor, TheToolBarsButtonsStandSideBySideAtTheSizeOfTheirImages) {
  const auto selhani = Oprava([](auto& s) {
    s.Check([](IFormView& form) {
       const ControlView prior = *form.Control(u"TBPrior");
       const ControlView next = *form.Control(u"TBNext");
       const ControlView akce = *form.Control(u"tbAkce");
       const ControlView bar = *form.Control(u"ToolBarEdit");
       // Each button must have at least a minimal width, take the bar's full height and sit at its
       // top.
       for (const ControlView* b : {&prior, &next, &akce}) {
         SCOPED_TRACE(ToUtf8(b->name));
         EXPECT_GE(b->width, 23);
         EXPECT_EQ(b->height, bar.height);
         EXPECT_EQ(b->top, 0);
       }
       // Each button starts where the previous one ends. For example, TBPrior at 0 with width 23
       // puts TBNext at 23.
       EXPECT_EQ(prior.left, 0);
       EXPECT_EQ(next.left, prior.left + prior.width);
       EXPECT_EQ(akce.left, next.left + next.width);
       EXPECT_GT(akce.width, next.width) << "its caption stands beside its image";
     }).Click(u"ButtonStorno");
  });
  EXPECT_THAT(selhani, IsEmpty());
}

TEST_F(Editor, StornoOnAnUnchangedRecordClosesWithoutAQuestionAndOnlyReleasesTheLock) {
  // Minimising the editor minimises the host's application instead.
  EXPECT_THAT(Oprava([](auto& s) {
                s.SystemCommand(0xF020).Check([](IFormView&) { EXPECT_TRUE(Application().Minimized()); });
                s.Click(u"ButtonStorno");
              }),
              IsEmpty());
  // Restoring the application keeps later tests from starting with a minimised one.
  Application().Restore();
  // The descendant's control-setting hook runs once here; for a read-only record the count stays
  // 0.
  EXPECT_EQ(g_prepinace.setForm, 1);
  EXPECT_THAT(host.CallsOf(u"AskYesNoCancel"), IsEmpty());
  // Nothing is saved, so the only writes are taking and releasing the lock.
  EXPECT_THAT(ZapisyZkousky(host), ElementsAre(kZamek5, kUvolneni5));
  // Storno runs ValidaceCancel where OK runs Validace.
  EXPECT_THAT(g_prepinace.hacky, ElementsAre(u"OpenAllQueries", u"ValidaceCancel", u"CloseAllQueries"));
}

// Storno on a changed record asks "Uložit změny ?": yes saves, no throws the changes away, cancel
// keeps the editor open (the user then leaves with a no).
TEST_F(Editor, StornoOnAChangedRecordAsksAndEachAnswerDecides) {
  const String ulozeni =
      u"UPDATE KTabZkouska SET \rNazev=N'Nový',\rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\r"
      u"WHERE ID=5\rSELECT 5";
  // One case holds a trace name, the answers queued for the question, the writes expected and the
  // number of questions asked.
  struct Pripad {
    const char* nazev;
    std::vector<int32_t> odpovedi;
    std::vector<String> zapisy;
    size_t otazek;
  };
  const Pripad pripady[] = {{"yes", {IDYES}, {kZamek5, ulozeni}, 1},
                            {"no", {IDNO}, {kZamek5, kUvolneni5}, 1},
                            {"cancel, then no", {IDCANCEL, IDNO}, {kZamek5, kUvolneni5}, 2}};
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // The host is shared across the cases, so its log is cleared to count each case's writes and
    // questions alone.
    host.ClearLog();
    // Answers are queued before the command runs and are taken in order, one per AskYesNoCancel.
    for (int32_t odpoved : p.odpovedi) host.QueueYesNoCancel(odpoved);
    const auto selhani = Oprava([&](auto& s) {
      s.Type(u"edNazev", u"Nový").Click(u"ButtonStorno");
      // Only after a cancel is the editor still open, with focus back on ButtonStorno. The second
      // Storno asks again and takes the queued no, giving two questions.
      if (p.odpovedi.size() > 1) s.ExpectFocus(u"ButtonStorno").Click(u"ButtonStorno");
    });
    EXPECT_THAT(selhani, IsEmpty());
    EXPECT_EQ(ZapisyZkousky(host), p.zapisy);
    const auto otazky = host.CallsOf(u"AskYesNoCancel");
    ASSERT_EQ(otazky.size(), p.otazek);
    EXPECT_EQ(otazky[0].arguments[0], u"Uložit změny ?");
    EXPECT_EQ(DrzeneZamky(host), 0);
  }
}

TEST_F(Editor, OkWithAFailingValidationStaysOpenAndPostsNothing) {
  // With validation refusing, OK leaves the editor open. The queued no answers the question the
  // later Storno asks.
  g_prepinace.validaceOk = false;
  host.QueueYesNoCancel(IDNO);
  const auto selhani = Oprava([&](auto& s) {
    s.Type(u"edNazev", u"Nový")
        .Click(u"ButtonOK")
        .Check([&](IFormView&) { EXPECT_THAT(ZapisyZkousky(host), ElementsAre(kZamek5)); })
        .Click(u"ButtonStorno");
  });
  EXPECT_THAT(selhani, IsEmpty());
  EXPECT_THAT(ZapisyZkousky(host), ElementsAre(kZamek5, kUvolneni5));
  // Validace runs for the refused OK, then ValidaceCancel for the Storno that follows.
  EXPECT_THAT(g_prepinace.hacky, ElementsAre(u"OpenAllQueries", u"Validace", u"ValidaceCancel", u"CloseAllQueries"));
}

TEST_F(Editor, AHookThatSkipsTheInheritedOneIsReportedAndTheCloseGoesOn) {
  // The test's Validace hook then skips the inherited call. The framework shows the error text
  // below and still saves.
  g_prepinace.volatZdedenouValidaci = false;
  EXPECT_THAT(Oprava([](auto& s) { s.Type(u"edNazev", u"Nový").Click(u"ButtonOK"); }), IsEmpty());
  EXPECT_EQ(host.ShownErrors(), (std::vector<String>{u"plgEdit - Není voláno inherited ve Validace!"}));
  EXPECT_EQ(ZapisyZkousky(host).size(), 2u) << "saved all the same";
}

TEST_F(Editor, ARecordLockedByAnotherUserOpensReadOnlyAndNothingIsSavedFromIt) {
  // The record carries a lock value other than the 55 the command writes, so it counts as locked
  // by another user.
  Databaze(host, Variant(77));
  const auto selhani = Oprava([](auto& s) {
    s.Expect(u"", u"Caption", u"Zkouška (pouze ke čtení)")
        .Expect(u"ButtonOK", u"Visible", u"False")
        .Expect(u"ButtonStorno", u"Caption", u"Zavřít")
        .Expect(u"ButtonStorno", u"Default", u"True")
        .Expect(u"edNazev", u"ReadOnly", u"True")
        .Expect(u"cbOrg", u"ReadOnly", u"True")
        .Press(VK_RETURN);
  });
  EXPECT_THAT(selhani, IsEmpty());
  // No lock is taken on the record and none is released, so nothing is written at all.
  EXPECT_THAT(ZapisyZkousky(host), IsEmpty());
  EXPECT_THAT(host.CallsOf(u"AskYesNoCancel"), IsEmpty());
  EXPECT_EQ(g_prepinace.setForm, 0) << "a read-only record's controls are not the descendant's to set";
}

// Moving to the next row closes the record as Storno does: a changed one is asked about and, with
// yes, saved before the next row is loaded and locked; with cancel the editor stays on the record.
TEST_F(Editor, MovingToTheNextRowSavesOrAsksFirst) {
  // Rows 5, 6 and 7; the edit starts on 5, which has a next row, so A_Next is enabled.
  host.browse.rows = {{u"ID"}, {{5}, {6}, {7}}};
  host.QueueYesNoCancel(IDYES);
  const auto selhani = Oprava([](auto& s) {
    s.Expect(u"A_Next", u"Enabled", u"True")
        .Type(u"edNazev", u"Změněno")
        .Press(scCtrl | VK_NEXT)
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"edNazev")->text, u"Kladivo 6"); })
        .Click(u"ButtonStorno");
  });
  EXPECT_THAT(selhani, IsEmpty());
  // The order matters: record 5 is saved with its lock cleared before row 6 is locked. The final
  // Storno then releases row 6 unchanged.
  EXPECT_THAT(ZapisyZkousky(host),
              ElementsAre(kZamek5,
                          u"UPDATE KTabZkouska SET \rNazev=N'Změněno',\rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),\r"
                          u"BlokovaniEditoru=NULL\rWHERE ID=5\rSELECT 5",
                          u"UPDATE KTabZkouska SET \rBlokovaniEditoru=55\rWHERE ID=6\rSELECT 6",
                          u"UPDATE KTabZkouska SET BlokovaniEditoru=NULL WHERE ID=6"));
  EXPECT_EQ(DrzeneZamky(host), 0);
  // The browse's current row follows the editor to 6.
  EXPECT_EQ(host.browse.currentId.ToInt(), 6);
}

TEST_F(Editor, MovingAwayFromAChangedRecordThatTheUserKeepsStaysOnIt) {
  // Record 5 has row 4 before it, so Ctrl+PageUp has somewhere to go.
  host.browse.rows = {{u"ID"}, {{4}, {5}}};
  // Cancel keeps the editor on record 5 with the typed text; the no then throws the change away on
  // Storno.
  host.QueueYesNoCancel(IDCANCEL);
  host.QueueYesNoCancel(IDNO);
  const auto selhani = Oprava([](auto& s) {
    s.Type(u"edNazev", u"Změněno")
        .Press(scCtrl | VK_PRIOR)
        .Check([](IFormView& f) { EXPECT_EQ(f.Control(u"edNazev")->text, u"Změněno"); })
        .Click(u"ButtonStorno");
  });
  EXPECT_THAT(selhani, IsEmpty());
  EXPECT_THAT(ZapisyZkousky(host), ElementsAre(kZamek5, kUvolneni5));
  EXPECT_EQ(host.browse.currentId.ToInt(), 5);
}

TEST_F(Editor, ANewRecordWhoseDefaultsFilledFieldsCountsAsChanged) {
  // A browse whose records take no editor lock. The query below answers the lookup of its system
  // name.
  host.browse.id = kCisloBezZamku;
  host.browse.systemName = u"hvw_BezZamku";
  host.OnQuery(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=8").Returns({u"NazevSys"}, {{u"hvw_BezZamku"}});
  host.QueueYesNoCancel(IDNO);
  const auto selhani = Prikaz(
      GuidNovy(bBezZamku), [](auto& s) { s.Click(u"ButtonStorno"); }, bBezZamku);
  EXPECT_THAT(selhani, IsEmpty());
  EXPECT_EQ(host.CallsOf(u"AskYesNoCancel").size(), 1u);
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty());
  for (const String& sql : host.OpenedQueries()) EXPECT_FALSE(sql.starts_with(u"INSERT"));
}

TEST_F(Editor, TabbingFromTheLastFieldPassesTheZeroWidthEditOnToOk) {
  const auto selhani = Oprava([](auto& s) {
    // From edCislo, Tab lands on ButtonOK and Shift+Tab comes back to edCislo, so the zero-width
    // edit between them never holds the focus.
    s.Focus(u"edCislo")
        .Press(VK_TAB)
        .ExpectFocus(u"ButtonOK")
        .Press(scShift | VK_TAB)
        .ExpectFocus(u"edCislo")
        .Click(u"ButtonStorno");
  });
  EXPECT_THAT(selhani, IsEmpty());
}

TEST_F(Editor, AltDigitSwitchesPagesAndAFieldErrorNamesTheFieldAndShowsItsPage) {
  const auto selhani = Oprava([](auto& s) {
    s.Expect(u"TabSheetEdit1", u"Caption", u"1 - Hlavní")
        .Press(scAlt | '2')
        .Expect(u"PageControlEdit", u"ActivePageIndex", u"1")
        .Press(scAlt | '1')
        .Expect(u"PageControlEdit", u"ActivePageIndex", u"0")
        .Check([](IFormView&) {
          TfedZkouska& editor = Otevreny();
          // The field error shows the field's label between the \001 marks, switches to the page
          // holding the field (index 1) and focuses it.
          editor.ChybneZadano(editor.edPoznamka, true);
        })
        .Expect(u"PageControlEdit", u"ActivePageIndex", u"1")
        .ExpectFocus(u"edPoznamka")
        .Click(u"ButtonStorno");
  });
  EXPECT_THAT(selhani, IsEmpty());
  EXPECT_EQ(host.ShownErrors(), (std::vector<String>{u"Prázdná nebo chybně zadaná položka \001Poznámka\001 !"}));
}

// Whichever host call of an edit fails, the editor lock the command took is released and the editor
// is freed: for a user who saves, and for one who throws the changes away.
TEST(EditorPoruchy, TheLockIsReleasedWhicheverHostCallFails) {
  using Uzivatel = std::function<void(ScriptedDriver::FormScript&)>;
  // One user saves with OK; the other leaves with Storno and answers no to every question.
  const std::pair<const char*, Uzivatel> uzivatele[] = {
      {"OK", [](auto& s) { s.Type(u"edNazev", u"Nový").Click(u"ButtonOK"); }},
      {"Storno, no", [](auto& s) { s.Type(u"edNazev", u"Nový").Click(u"ButtonStorno"); }},
  };
  for (const auto& [nazev, uzivatel] : uzivatele) {
    SCOPED_TRACE(nazev);
    // Repeats the fixture's setup for a fresh host and fails its call number porucha, where 0
    // fails none. Exceptions are swallowed both by the application handler and by the catch, so
    // only the locks and the live editors are judged.
    const auto spust = [&](ScriptedSession& host, int porucha) {
      g_prepinace = {};
      HGlob().Zapomen();
      Databaze(host);
      // A default answer covers however many questions a failure causes.
      host.SetDefaultYesNoCancel(IDNO);
      if (porucha > 0) host.FailNthCall(porucha, static_cast<HRESULT>(0x80004005), u"Porucha spojení");
      const Ostrel ostrel(&host);
      SpravceOstrelu().PridejOstrel(ostrel);
      Application().OnException = [](TObject*, Exception&) {};
      {
        // The driver has its own scope, so it is destroyed before the Ostrel is unregistered.
        ScriptedDriver driver;
        // After a failure, forms with no script may open without counting as failures.
        driver.AllowUnscriptedForms(true);
        uzivatel(driver.When(u"TfedZkouska"));
        try {
          plgSpustAkciPrehledu(Definice(), ostrel, bZkouska, GuidOprava(bZkouska));
        } catch (const Exception&) {
        }
      }
      Application().OnException = nullptr;
      SpravceOstrelu().OdeberOstrel(ostrel);
      HGlob().Zapomen();
    };
    // The clean run counts the host calls of a whole edit. Each later run fails one of them: with
    // 40 calls there are 40 runs, and run 7 fails the 7th call.
    ScriptedSession cisty;
    spust(cisty, 0);
    const int volani = static_cast<int>(cisty.Calls().size());
    // A clean run with so few calls would not have reached the editor.
    ASSERT_GT(volani, 10);
    for (int porucha = 1; porucha <= volani; ++porucha) {
      ScriptedSession host;
      spust(host, porucha);
      // The clean run's call at the same index names the failed call in the message.
      const String selhane = cisty.Calls()[static_cast<size_t>(porucha - 1)].Text();
      EXPECT_EQ(DrzeneZamky(host, porucha), 0) << "failed call " << porucha << ": " << ToUtf8(selhane);
      EXPECT_EQ(g_prepinace.zivych, 0) << "failed call " << porucha;
    }
  }
}

}  // namespace

// ---- Pictures -------------------------------------------------------------------------------------

// The editor and a pick from its organisation binding as a reviewer sees them. The pages go to a
// scratch folder; BRENOL_PICTURES=DIR keeps them in DIR, with PNGs where Chromium is installed:
//   BRENOL_PICTURES=/tmp/editor build/dev/bin/test_framework --gtest_filter='Editor.Pictures*'
TEST_F(Editor, PicturesShowTheEditorBeforeAndAfterAPickFromItsBinding) {
  const char* cil = std::getenv("BRENOL_PICTURES");
  const std::filesystem::path slozka =
      cil ? std::filesystem::path(cil) : std::filesystem::path(::testing::TempDir()) / "editor-pictures";
  // Pictures of a previous run are removed, so only this run's pages are left.
  std::filesystem::remove_all(slozka);
  std::filesystem::create_directories(slozka);
  // Organisation number 12 matches two IDs; the pick queued below chooses 77, whose row supplies
  // the firm's name.
  host.OnQueryMatching(R"(^IF EXISTS\(SELECT ID FROM TabCisOrg WHERE CisloOrg=N'12')")
      .Returns({u"ID"}, {{Variant(77)}, {Variant(78)}});
  host.OnQueryMatching(R"(^SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=77)")
      .Returns({u"CisloOrg", u"Firma"}, {{Variant(12), u"Železárny Brno"}});
  host.QueuePick(Variant(u"12"), Variant(u"77"));

  ScriptedDriver driver;
  driver.When(u"TfedZkouska").Type(u"edNazev", u"Kladivo 500 g").Type(u"cbOrg", u"12").Focus(u"edCislo").Click(
      u"ButtonOK");
  std::vector<PictureDriver::Page> stranky;
  {
    // PictureDriver records a page as the editor changes, passing each step on to driver. It is
    // the window driver only for the command, and its pages are copied out before it is destroyed
    // at the end of the block.
    PictureDriver obrazky(driver, slozka);
    SysSetWindowDriver(&obrazky);
    plgSpustAkciPrehledu(Definice(), ostrel, bZkouska, GuidOprava(bZkouska));
    SysSetWindowDriver(&driver);
    stranky = obrazky.Pages();
  }
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_GE(stranky.size(), 3u);
  auto obsah = [](const std::filesystem::path& soubor) {
    std::ifstream in(soubor, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string prvni = obsah(stranky.front().file);
  EXPECT_THAT(prvni, ::testing::HasSubstr("Zkouška"));
  // "Kladivo 5" matches the typed "Kladivo 500 g" as a substring.
  EXPECT_THAT(prvni, ::testing::HasSubstr("Kladivo 5"));
  // The last page must show the firm read back after the pick.
  EXPECT_THAT(obsah(stranky.back().file), ::testing::HasSubstr("Železárny Brno"));
  if (cil) {
    const std::filesystem::path chromium = FindChromium();
    for (const PictureDriver::Page& stranka : stranky) {
      std::string chyba;
      // An empty path means no Chromium was found, so no PNG is rendered; the HTML pages stay.
      if (chromium.empty()) break;
      EXPECT_TRUE(RenderPng(chromium, stranka.file, stranka.size,
                            std::filesystem::path(stranka.file).replace_extension(".png"), chyba))
          << chyba;
    }
  }
}
