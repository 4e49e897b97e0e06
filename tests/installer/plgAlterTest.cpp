// The schema alteration window driven as a user (or an unattended host) drives it: the tree it
// shows, leaving out changes, showing SQL, the backup browse, a failing statement and silent mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "core/plgObjekt.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "installer/plgAlter.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each key code is a modifier flag ORed with the letter. Alt+C puts check boxes on the change
// nodes, as the de-select test shows. The ShowSql test also relies on it to expand the paths down
// to the changes.
constexpr uint16_t kAltC = static_cast<uint16_t>(scAlt | 'C');
// Pressed while the tree has focus, Ctrl+D unchecks every checked change. That is the same action
// as the miOdznacVse menu item.
constexpr uint16_t kCtrlD = static_cast<uint16_t>(scCtrl | 'D');

// Builds one change description that carries exactly one statement, which is the shape every
// fixture entry uses.
TplgPopisAlterace Popis(StringView text, StringView sql) { return {String(text), {String(sql)}}; }

std::vector<TreeNodeView> Strom(IFormView& form) { return form.Control(u"TreeView1").value().nodes; }

// Nodes of the tree as "level text" lines, in display order.
std::vector<String> Uzly(IFormView& form) {
  std::vector<String> uzly;
  // Each tree level adds one leading space. The root at level 0 gets none, and a change under a
  // table and a column gets three.
  for (const TreeNodeView& n : Strom(form))
    uzly.push_back(String(static_cast<size_t>(n.level), u' ') + n.text);
  return uzly;
}

// A schema block's plan: a column change recorded twice with the same statement (in another
// case), a trigger, and a procedure with its rights.
class AlteracniOkno : public ::testing::Test {
 protected:
  AlteracniOkno() {
    // The silent flag is global. It is cleared here and again in the destructor because the
    // silent-mode test sets it to true, and the next test must not inherit that.
    AutomatickaInstalace = false;
    tabulky = {
        {u"KTabQDDoklady",
         {{u"Cislo", {Popis(u"INT -> BIGINT", u"ALTER TABLE KTabQDDoklady ALTER COLUMN Cislo BIGINT")}},
          {u"$TRIGGER$et_KTabQDDoklady", {Popis(u"Trigger v databázi chybí", u"CREATE TRIGGER et_KTabQDDoklady")}}}},
        {u"KTabQDPohyby",
         {{u"Cislo", {Popis(u"INT -> BIGINT", u"alter table KTabQDDoklady alter column Cislo BIGINT")}}}},
    };
    objekty = {{u"dbo.epx_Realizuj",
                {},
                {Popis(u"Uložená procedura tohoto názvu v databázi chybí", u"CREATE PROCEDURE dbo.epx_Realizuj"),
                 Popis(u"$PRAVA$Nastavení práv k nové uložené proceduře", u"GRANT ALL ON dbo.epx_Realizuj TO PUBLIC")}}};
    // The script runs in this order. The empty second entry stands for a change that has no
    // statement. The two column statements differ only in letter case.
    skript = {u"ALTER TABLE KTabQDDoklady ALTER COLUMN Cislo BIGINT", u"", u"alter table KTabQDDoklady alter column Cislo BIGINT",
              u"CREATE TRIGGER et_KTabQDDoklady", u"CREATE PROCEDURE dbo.epx_Realizuj",
              u"GRANT ALL ON dbo.epx_Realizuj TO PUBLIC"};
  }
  ~AlteracniOkno() override { AutomatickaInstalace = false; }

  // The lists are passed by pointer and the script by reference. A change the user leaves out is
  // therefore removed from the fixture's own skript, which the duplicate test inspects. The title
  // passed is empty.
  bool Proved() { return plgProvedAlteraci(Ostrel(&session), &tabulky, &objekty, skript, {}); }

  std::vector<TplgTabulkaAlterace> tabulky;
  std::vector<TplgObjektAlterace> objekty;
  std::vector<String> skript;
  ScriptedSession session;
  // Steps registered with When run once the named form opens. Every test expects the driver's
  // Failures list to stay empty.
  ScriptedDriver driver;
};

TEST_F(AlteracniOkno, ShowsTheTreeWithoutCheckBoxesAndRunsEveryStatement) {
  std::vector<String> uzly;
  driver.When(u"TsqAlterForm")
      .Expect(u"", u"Caption", u"Změna struktury databáze")
      .Expect(u"Label1", u"Caption", u"Byla detekována změna struktury.")
      .Check([&](IFormView& form) {
        uzly = Uzly(form);
        const std::vector<TreeNodeView> strom = Strom(form);
        // A stateIndex of -1 means the node has no check box. Without Alt+C, no node in the tree
        // has one.
        for (const TreeNodeView& n : strom) EXPECT_EQ(n.stateIndex, -1) << ToUtf8(n.text);
        EXPECT_TRUE(strom[0].bold);
      })
      .Click(u"ButtonProvest");
  EXPECT_TRUE(Proved());
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(uzly, ElementsAre(u"PlugKorvex2Brenol", u" KTabQDDoklady", u"  Cislo", u"   INT -> BIGINT",
                                u"  et_KTabQDDoklady", u"   Trigger v databázi chybí", u" KTabQDPohyby", u"  Cislo",
                                u"   INT -> BIGINT", u" dbo.epx_Realizuj",
                                u"  Uložená procedura tohoto názvu v databázi chybí",
                                u"  Nastavení práv k nové uložené proceduře"));
  // The empty entry of a change without a statement does nothing.
  EXPECT_THAT(session.ExecutedBatches(),
              ElementsAre(skript[0], skript[2], skript[3], skript[4], skript[5]));
}

TEST_F(AlteracniOkno, UncheckingADuplicateStatementRemovesOnlyTheFirstOfTheTwo) {
  driver.When(u"TsqAlterForm")
      .Press(kAltC)
      .Check([](IFormView& form) {
        int checkBoxy = 0;
        for (const TreeNodeView& n : Strom(form))
          if (n.stateIndex >= 0) {
            ++checkBoxy;
            EXPECT_TRUE(n.shown) << ToUtf8(n.text);
          }
        EXPECT_EQ(checkBoxy, 5);
      })
      .Expect(u"miOdznacVse", u"Visible", u"True")
      .ClickStateImage(u"TreeView1", {u"PlugKorvex2Brenol", u"KTabQDPohyby", u"Cislo", u"INT -> BIGINT"})
      .Click(u"ButtonProvest");
  // The unchecked node belongs to KTabQDPohyby, whose statement is the lowercase one. Yet the
  // uppercase entry, which comes first in the script, is the one removed. So the match ignores
  // letter case and stops at the first hit.
  EXPECT_TRUE(Proved());
  EXPECT_THAT(driver.Failures(), IsEmpty());
  const std::vector<String> zbytek = {u"", u"alter table KTabQDDoklady alter column Cislo BIGINT",
                                      u"CREATE TRIGGER et_KTabQDDoklady", u"CREATE PROCEDURE dbo.epx_Realizuj",
                                      u"GRANT ALL ON dbo.epx_Realizuj TO PUBLIC"};
  EXPECT_EQ(skript, zbytek);  // the caller's script, edited in place
  // Five entries remain. The empty one sends nothing to the session, which leaves four executed
  // batches.
  EXPECT_EQ(session.ExecutedBatches().size(), 4u);
}

TEST_F(AlteracniOkno, OdznacVseLeavesOutEveryCheckedChangeButKeepsStatementsWithoutCheckBoxes) {
  // The view has a statement but no descriptions, so its node never gets a check box. Unchecking
  // everything therefore cannot leave it out.
  objekty.push_back({u"Přehled dokladů$VIEW$", {u"/* registrace */"}, {}});
  skript.push_back(u"/* registrace */");
  // Before Alt+C there is nothing to uncheck, so the menu item starts disabled. Alt+C adds the
  // check boxes, and Ctrl+D on the focused tree clears them all.
  driver.When(u"TsqAlterForm")
      .Expect(u"miOdznacVse", u"Enabled", u"False")
      .Press(kAltC)
      .Focus(u"TreeView1")
      .Press(kCtrlD)
      .Click(u"ButtonProvest");
  EXPECT_TRUE(Proved());
  // Every change was unchecked, so only the statement without a check box reaches the session.
  EXPECT_THAT(session.ExecutedBatches(), ElementsAre(u"/* registrace */"));
}

TEST_F(AlteracniOkno, AFailingStatementLeavesOnlyStornoWhichAnswersCancel) {
  // The trigger statement is made to fail. Execution stops there, and the procedure and grant
  // statements never run.
  session.OnQuery(u"CREATE TRIGGER et_KTabQDDoklady").Fails(u"Invalid object name 'KTabQDDoklady'.");
  driver.When(u"TsqAlterForm")
      .Click(u"ButtonProvest")
      .Expect(u"ButtonProvest", u"Enabled", u"False")
      .Expect(u"ButtonStorno", u"Enabled", u"True")
      .Expect(u"TreeView1", u"Enabled", u"True")
      .Click(u"ButtonStorno");
  EXPECT_FALSE(Proved());
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // The failing batch still appears among the executed ones. The empty entry before it is skipped
  // as usual.
  EXPECT_THAT(session.ExecutedBatches(), ElementsAre(skript[0], skript[2], skript[3]));
  // The server's error text reaches the user in exactly one message box.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_THAT(ToUtf8(driver.MessageBoxes()[0].text), HasSubstr("Invalid object name"));
}

TEST_F(AlteracniOkno, ShowSqlShowsTheSelectedChangesStatementThroughTheHost) {
  // While the root node is selected, Show SQL stays disabled. It only enables once a change node
  // is selected.
  driver.When(u"TsqAlterForm")
      .ClickNode(u"TreeView1", {u"PlugKorvex2Brenol"})
      .Expect(u"miUkazSQL", u"Enabled", u"False")
      .Press(kAltC)  // expands the paths to the changes
      .ClickNode(u"TreeView1", {u"PlugKorvex2Brenol", u"KTabQDDoklady", u"et_KTabQDDoklady", u"Trigger v databázi chybí"})
      .Click(u"miUkazSQL")
      .Click(u"ButtonStorno");
  EXPECT_FALSE(Proved());
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // Show SQL passes the selected change's statement to the host as an info. Storno then runs
  // nothing.
  EXPECT_THAT(session.ShownInfos(), ElementsAre(u"CREATE TRIGGER et_KTabQDDoklady"));
  EXPECT_THAT(session.ExecutedBatches(), IsEmpty());
}

TEST_F(AlteracniOkno, BackupOpensTheHostsBackupBrowseForTheCurrentDatabase) {
  // The database name contains an apostrophe, so the expected browse filter shows it doubled
  // inside the N'' literal.
  session.OnQuery(u"SELECT DB_NAME()").Returns({u""}, {{u"Ostrel'Demo"}});
  driver.When(u"TsqAlterForm").Click(u"B_Zal").Click(u"ButtonStorno");
  EXPECT_FALSE(Proved());
  EXPECT_THAT(session.CallsOf(u"OpenBrowse"),
              ElementsAre(HostCall{u"OpenBrowse", {u"138", u"#TabZalohy.database_name=N'Ostrel''Demo'"}}));
}

TEST_F(AlteracniOkno, SilentModeRunsEverythingWithoutAnyUserStep) {
  AutomatickaInstalace = true;
  // With the silent flag set, the form answers by itself and no user steps are registered. All
  // five non-empty statements still run.
  driver.When(u"TsqAlterForm");
  EXPECT_TRUE(Proved());
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_EQ(session.ExecutedBatches().size(), 5u);
}

TEST(AlteracniOknoBezOvladace, AnUnattendedHostCancelsUnlessSilent) {
  // No driver steps exist here and both lists are null. A non-silent run returns false and
  // executes nothing. A silent run executes the single statement and returns true.
  for (const bool tichy : {false, true}) {
    AutomatickaInstalace = tichy;
    ScriptedSession session;
    std::vector<String> skript = {u"UPDATE x SET y=1"};
    EXPECT_EQ(plgProvedAlteraci(Ostrel(&session), nullptr, nullptr, skript, u"Titulek"), tichy);
    EXPECT_EQ(session.ExecutedBatches().size(), tichy ? 1u : 0u);
  }
  // Clears the flag that the last pass of the loop left set to true.
  AutomatickaInstalace = false;
}

TEST(AlteracniOknoRegistrace, SectionsAndMarkersShapeTheTreeAndEachDescriptionCarriesItsBatch) {
  AutomatickaInstalace = false;
  ScriptedSession session;
  ScriptedDriver driver;
  std::vector<String> uzly;
  driver.When(u"TsqAlterForm")
      .Expect(u"Label1", u"Caption", u"Registrace")
      .Check([&](IFormView& form) { uzly = Uzly(form); })
      .ClickNode(u"TreeView1", {u"PlugKorvex2Brenol", u"*** Externí akce ***", u"Akce pro přehled č.5"})
      .Click(u"miUkazSQL")
      .Click(u"ButtonProvest");
  std::vector<String> skript = {u"/* Externí atributy */", u"/* a */", u"/* Externí akce */", u"/* b */"};
  TplgOknoAlterace okno{Ostrel(&session)};
  // The markers decide the nesting. $INFO$ entries become level-one section nodes. $EXATR$ and
  // $AKCE$ entries nest under the section just before them. Each marker is cut from the shown
  // text, and the single table-list entry becomes a plain level-one node.
  EXPECT_TRUE(okno.Proved(u"Registrace", {u"Update z verze 1 na verzi 2."},
                          {u"*** Externí atributy ***$INFO$", u"TabKmenZbozi.QDVolne$EXATR$", u"*** Externí akce ***$INFO$",
                           u"Akce pro přehled č.5$AKCE$"},
                          skript));
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(uzly, ElementsAre(u"PlugKorvex2Brenol", u" Update z verze 1 na verzi 2.", u" *** Externí atributy ***",
                                u"  TabKmenZbozi.QDVolne", u" *** Externí akce ***", u"  Akce pro přehled č.5"));
  // Show SQL on the action shows only that action's own batch, not its section's.
  EXPECT_THAT(session.ShownInfos(), ElementsAre(u"/* b */"));
  // All four batches, section batches included, execute in script order.
  EXPECT_EQ(session.ExecutedBatches(), skript);
}

}  // namespace

namespace {

TEST(AlteracniOknoTx, ShowsTheEnginesPlanAndRunsItsScriptInExecutionOrder) {
  AutomatickaInstalace = false;
  ScriptedSession session;
  ScriptedDriver driver;
  std::vector<String> uzly;
  driver.When(u"TsqAlterForm").Check([&](IFormView& form) { uzly = Uzly(form); }).Click(u"ButtonProvest");
  // Tx collects the changes. Konec hands the finished plan to the callback and returns the
  // callback's answer.
  Tx tx(Ostrel(&session), TplgDefiniceSchematu{});
  tx.PridejDoSL_Tab(u"KTabA", u"Cislo", u"INT -> BIGINT", u"ALTER TABLE KTabA ALTER COLUMN Cislo BIGINT", pridatDoprostred);
  // This change is added after the column change, but with pridatNaZacatek, so its statement is
  // placed at the start of the plan.
  tx.PridejDoSL_Tab(u"KTabA", u"CK__KTabA__Stav", u"Omezení tohoto názvu v databázi přebývá",
                    u"ALTER TABLE KTabA DROP CONSTRAINT CK__KTabA__Stav", pridatNaZacatek);
  tx.PridejDoSL_UProc(u"dbo.KEP_A", u"Uložená procedura se změnila", u"ALTER PROCEDURE dbo.KEP_A AS RETURN");
  EXPECT_TRUE(tx.Konec([&](const Tx& plan) { return plgProvedAlteraciTx(Ostrel(&session), plan); }));
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // The tree lists the changes in the order they were added.
  EXPECT_THAT(uzly, ElementsAre(u"PlugKorvex2Brenol", u" KTabA", u"  Cislo", u"   INT -> BIGINT", u"  CK__KTabA__Stav",
                                u"   Omezení tohoto názvu v databázi přebývá", u" dbo.KEP_A",
                                u"  Uložená procedura se změnila"));
  // The executed batches follow the plan's execution order instead, which is why the DROP
  // CONSTRAINT runs before the ALTER COLUMN.
  EXPECT_THAT(session.ExecutedBatches(),
              ElementsAre(u"ALTER TABLE KTabA DROP CONSTRAINT CK__KTabA__Stav", u"ALTER TABLE KTabA ALTER COLUMN Cislo BIGINT",
                          u"ALTER PROCEDURE dbo.KEP_A AS RETURN"));
}

}  // namespace
