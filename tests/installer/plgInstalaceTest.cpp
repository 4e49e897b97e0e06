// The installation window and its run: the step table, a first installation of the dispensary on
// an empty database, silent and interactive runs, a refused alteration window, several databases,
// the plug-in's own procedure, and a failure injected into every host call in turn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/plgObjekt.h"
#include "definitions/MalaSada.h"
#include "definitions/plgDefinice.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "installer/plgDDL.h"
#include "installer/plgInstalace.h"
#include "installer/plgInstalaceKatalog.h"
#include "installer/plgVerze.h"
#include "support/KonfiguraceZkousky.h"
#include "support/TsqlAssert.h"
#include "vcl/ComCtrls.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The test compares whole batches, so this journal line must match the installer's text character
// for character; the ERROR line differs from it only in the status word.
const String kZurnalOK = u"EXEC dbo.hp_ZapisDoZurnalu 0,77,N'PlugKorvex2Brenol - Instalace OK - 2.0.2025.0301 - UNICODE'";
const String kZurnalERROR =
    u"EXEC dbo.hp_ZapisDoZurnalu 0,77,N'PlugKorvex2Brenol - Instalace ERROR - 2.0.2025.0301 - UNICODE'";
// A silent success ends with this batch as its very last one, while an interactive success must
// never send it: it shows a message and terminates the application instead.
constexpr StringView kRestart =
    u"IF OBJECT_ID(N'tempdb..#RestartPlease', N'U')IS NULL CREATE TABLE #RestartPlease(ID INT NOT NULL)";

// Counts the batches that contain `cast`, not the occurrences, so a batch that mentions it twice
// still counts once: {"A B A", "C"} with "A" gives 1.
size_t Pocet(const std::vector<String>& davky, StringView cast) {
  return static_cast<size_t>(
      std::count_if(davky.begin(), davky.end(), [&](const String& d) { return d.find(cast) != String::npos; }));
}

// The process-wide definitions as the run prepares them, their constraint lists completed.
using katalog_instalace::Pripravene;

// The small set of the definition tests, prepared; `jinaDatabaze` puts its second table into
// another database.
class SadaInstalace {
 public:
  // The second table's database is set before the definitions are made from the set. An empty
  // `jinaDatabaze` leaves every table in the current database.
  explicit SadaInstalace(StringView jinaDatabaze = {}) {
    sada_.Tabulka(2).Databaze = String(jinaDatabaze);
    definice_ = std::make_unique<TplgDefinice>(sada_.Sada());
    definice_->DoplnTexty(ZdrojTextuSady(sada_));
  }
  TplgDefinice& Definice() { return *definice_; }

 private:
  // `sada_` is declared before `definice_`, so it is fully built by the time the constructor body
  // reads it.
  MalaSada sada_;
  std::unique_ptr<TplgDefinice> definice_;
};

// A configuration whose own installation procedure refuses.
class KonfiguraceOdmita : public KonfiguraceZkousky {
 public:
  // Returning false stops the run after its last step, before the plug-in's version and the
  // journal are written.
  bool VlastniInstalacniProcedura(const Ostrel&) const override { return false; }
};

class Instalace : public ::testing::Test {
 protected:
  // AutomatickaInstalace is process-wide, so it is cleared both here and in the destructor;
  // otherwise a silent test would leave silent mode on for the next one. Every session names
  // Ostrel as its current database.
  Instalace() {
    AutomatickaInstalace = false;
    session.OnQuery(u"SELECT DB_NAME()").Returns({u""}, {{u"Ostrel"}});
  }
  ~Instalace() override {
    AutomatickaInstalace = false;
    // Clears the handler a run may have installed on the application, so that no later test
    // reaches it.
    Application().OnException = nullptr;
  }

  ScriptedSession session;
};

TEST_F(Instalace, TheStepTableHasTwelveStepsInTwoBlocksAndRefusesAThirteenth) {
  SadaInstalace sada;
  const Owned<TfrmInstalace> okno = Make<TfrmInstalace>(nullptr, sada.Definice(), PluginKonfig());
  okno->PostavKroky();
  std::vector<String> nazvy;
  for (const TplgKrokKontroly& k : okno->Kroky()) nazvy.push_back(k.nazev);
  EXPECT_THAT(nazvy, ElementsAre(u"Změnové skripty", u"Kontrola externích atributů", u"Kontrola tabulek",
                                 u"Kontrola jednotlivých atributů", u"Kontrola unikátních klíčů",
                                 u"Kontrola integritních omezení", u"Kontrola cizích klíčů", u"Kontrola triggerů",
                                 u"Kontrola indexů", u"Kontrola def.přehledů a externích akcí",
                                 u"Kontrola uložených procedur", u"Kontrola uživatelských funkcí"));
  // These are the window's own step numbers: the first block runs steps 3 to 9 and the second runs
  // 11 to 12.
  EXPECT_EQ((std::vector<int>{okno->FKrokStartTx1, okno->FKrokKonecTx1, okno->FKrokStartTx2, okno->FKrokKonecTx2}),
            (std::vector<int>{3, 9, 11, 12}));
  try {
    // The table already holds twelve steps, so one more must throw before it is added.
    okno->PridejKrok(20, [] { return true; });
    ADD_FAILURE() << "a thirteenth step was taken";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Chybny pocet kroku !!");
  }
}

// Runs with the full plug-in definitions against the catalog of a freshly created, empty database,
// which is the same state the ostrel fixtures describe.
TEST_F(Instalace, AFirstSilentInstallationOfTheDispensaryCreatesRegistersAndRecordsEverything) {
  AutomatickaInstalace = true;
  ScriptedDriver driver;
  driver.AllowUnscriptedForms(true);
  // No action is scripted, so the test passes only if the window starts and closes by itself.
  driver.When(u"TfrmInstalace");  // no step: the window must start and finish by itself
  TplgDefinice& definice = Pripravene();
  katalog_instalace::Pouzij(session, katalog_instalace::Katalog(definice).Odpovedi(false));
  plgOtevriInstalaci(Ostrel(&session), definice, PluginKonfig());
  EXPECT_THAT(driver.Failures(), IsEmpty());

  const std::vector<String> davky = session.ExecutedBatches();
  ASSERT_FALSE(davky.empty());
  // The zero version, with ZmenyOK off, is written before any step runs. A run that breaks off
  // partway therefore leaves the database marked as not up to date.
  EXPECT_EQ(davky.front(), SkriptVerze(u"000000000000", false));  // before any step
  EXPECT_EQ(Pocet(davky, u"CREATE TABLE dbo.KTab"), 5u);
  // The tables come whole: no column, key, default or check is added to them afterwards.
  EXPECT_EQ(Pocet(davky, u" ADD CONSTRAINT PK__"), 0u);
  EXPECT_EQ(Pocet(davky, u" ADD CONSTRAINT DF__"), 0u);
  EXPECT_EQ(Pocet(davky, u" DROP "), 0u);
  // If a CREATE TABLE carried a foreign key inline, more batches would mention FOREIGN KEY than
  // add FK__ constraints, and the counts would differ.
  EXPECT_EQ(Pocet(davky, u"FOREIGN KEY"), Pocet(davky, u"ADD CONSTRAINT FK__"));
  EXPECT_GT(Pocet(davky, u"ADD CONSTRAINT FK__"), 0u);
  EXPECT_GT(Pocet(davky, u"CREATE NONCLUSTERED INDEX"), 0u);
  EXPECT_EQ(Pocet(davky, u"create trigger ht_KTabQDPohyby"), 1u);
  EXPECT_EQ(Pocet(davky, u"CREATE PROCEDURE"), 3u);
  EXPECT_EQ(Pocet(davky, u"INSERT TabObecnyPrehled("), 11u);
  EXPECT_EQ(Pocet(davky, u"N'CREATE VIEW dbo.hvw_"), 11u);
  EXPECT_GT(Pocet(davky, u"INSERT TabSoudky("), 0u);
  EXPECT_EQ(Pocet(davky, u"INSERT TabSoudkyPoradi("), 1u);
  EXPECT_EQ(Pocet(davky, u"/* Akce pro přehled č."), 8u);
  EXPECT_EQ(Pocet(davky, u"INSERT TabObecnaVazba("), 95u);
  EXPECT_EQ(Pocet(davky, u"INSERT TabUzivAtr"), 6u);
  EXPECT_GT(Pocet(davky, u"MERGE INTO TabExtHlasky"), 0u);
  EXPECT_THAT(davky, Not(Contains(kZurnalERROR)));
  // The end: the plug-in's version with ZmenyOK 1, the journal, then the restart request.
  const auto verze = std::find(davky.begin(), davky.end(), SkriptVerze(u"020020250301", true));
  ASSERT_NE(verze, davky.end());
  EXPECT_EQ(*(verze + 1), kZurnalOK);
  EXPECT_EQ(davky.back(), kRestart);
  EXPECT_THAT(session.ShownInfos(), IsEmpty());
  ExpectAllValidTsql(davky);
}

// Without any driver, silent mode still has to reach the version write and the OK journal entry.
TEST_F(Instalace, AnUnattendedHostWithoutADriverRunsTheSilentInstallationToTheEnd) {
  AutomatickaInstalace = true;
  SadaInstalace sada;
  plgOtevriInstalaci(Ostrel(&session), sada.Definice(), PluginKonfig());
  EXPECT_THAT(session.ExecutedBatches(), Contains(SkriptVerze(u"020020250301", true)));
  EXPECT_THAT(session.ExecutedBatches(), Contains(kZurnalOK));
}

// An unattended host that is not in silent mode cancels the window, so not one batch may be
// executed.
TEST_F(Instalace, WithoutSilentModeAnUnattendedHostCancelsAndNothingRuns) {
  SadaInstalace sada;
  plgOtevriInstalaci(Ostrel(&session), sada.Definice(), PluginKonfig());
  EXPECT_THAT(session.ExecutedBatches(), IsEmpty());
}

TEST_F(Instalace, CancellingTheFirstBlocksAlterationWindowEndsWithErrorAndLeavesZmenyOKZero) {
  SadaInstalace sada;
  // The tables exist but the catalog knows none of their columns: step 4 finds them all missing.
  session.OnQueryContaining(u"SELECT name FROM sysobjects WHERE name IN(")
      .Returns({u"name"}, {{u"KTabA"}, {u"KTabB"}});
  ScriptedDriver driver;
  std::vector<String> popisy;
  driver.When(u"TfrmInstalace").Click(u"bOK");
  // The first alteration window must be the registration of host attributes and is accepted. The
  // next one belongs to the first block and is cancelled.
  driver.When(u"TsqAlterForm").Expect(u"Label1", u"Caption", u"Registrace").Click(u"ButtonProvest");  // host attributes
  driver.When(u"TsqAlterForm").Click(u"ButtonStorno");                                               // the block
  plgOtevriInstalaci(Ostrel(&session), sada.Definice(), PluginKonfig());

  const std::vector<String> davky = session.ExecutedBatches();
  // The cancelled block ends the run with the ERROR journal entry as its last batch, and the
  // missing columns are never added.
  EXPECT_EQ(davky.back(), kZurnalERROR);
  EXPECT_EQ(Pocet(davky, u"ZmenyOK=1"), 0u);
  EXPECT_EQ(Pocet(davky, u"ALTER TABLE KTabA ADD"), 0u);
  EXPECT_THAT(session.ShownInfos(), IsEmpty());
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(Instalace, AnInteractiveSuccessTellsTheUserThatTheHostEnds) {
  SadaInstalace sada;
  ScriptedDriver driver;
  // Any form that is not scripted here counts as a driver failure, so the run must show exactly
  // these six windows.
  driver.AllowUnscriptedForms(false);
  driver.When(u"TfrmInstalace").Expect(u"bOK", u"Caption", u"Spustit").Click(u"bOK");
  // Host attributes, missing tables, the first block, registration, the second block.
  for (int i = 0; i < 5; ++i) driver.When(u"TsqAlterForm").Click(u"ButtonProvest");
  plgOtevriInstalaci(Ostrel(&session), sada.Definice(), PluginKonfig());
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(session.ShownInfos(), ElementsAre(u"Aplikace Ostrel bude ukončena."));
  EXPECT_THAT(session.ExecutedBatches(), Not(Contains(String(kRestart))));
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(Instalace, OneTableInAnotherDatabaseRunsEveryBlockStepTwiceAndAddsNineToTheGauge) {
  AutomatickaInstalace = true;
  SadaInstalace sada(u"Archiv");
  const Owned<TfrmInstalace> okno = Make<TfrmInstalace>(nullptr, sada.Definice(), PluginKonfig());
  okno->ShowModalEx(Ostrel(&session));
  EXPECT_THAT(okno->Databaze(), ElementsAre(u"Ostrel", u"Archiv"));
  // Archiv repeats the nine block steps (3 to 9, then 11 and 12). Position equal to Max means the
  // gauge was filled to the end.
  EXPECT_EQ(okno->ProcPruh->Max(), 22);
  EXPECT_EQ(okno->ProcPruh->Position(), 22);

  const std::vector<String> davky = session.ExecutedBatches();
  // Steps outside the blocks run once; steps inside a block run once for each database.
  EXPECT_EQ(Pocet(davky, u"/* Změnové skripty */"), 1u);
  EXPECT_EQ(Pocet(davky, u"/* Kontrola jednotlivých atributů */"), 2u);
  EXPECT_EQ(Pocet(davky, u"/* Kontrola def.přehledů a externích akcí */"), 1u);
  EXPECT_EQ(Pocet(davky, u"/* Kontrola uživatelských funkcí */"), 2u);
  // Each table is created in its own database, and the session ends in the current one.
  String databaze;
  // `databaze` keeps the most recent USE batch, so each CREATE TABLE is checked against the
  // database that was active when it ran.
  for (const String& d : davky) {
    if (StartsStr(u"USE [", d)) databaze = d;
    if (StartsStr(u"CREATE TABLE dbo.KTabA(", d)) {
      EXPECT_EQ(databaze, u"USE [Ostrel]");
    }
    if (StartsStr(u"CREATE TABLE dbo.KTabB(", d)) {
      EXPECT_EQ(databaze, u"USE [Archiv]");
    }
  }
  // After the last block the session must be switched back to the current database.
  EXPECT_EQ(databaze, u"USE [Ostrel]");
  EXPECT_THAT(davky, Contains(kZurnalOK));
}

TEST_F(Instalace, AllTablesInTheCurrentDatabaseSwitchNothing) {
  AutomatickaInstalace = true;
  SadaInstalace sada;
  plgOtevriInstalaci(Ostrel(&session), sada.Definice(), PluginKonfig());
  // When every table is in the current database, no USE is issued and each block step runs only
  // once.
  EXPECT_EQ(Pocet(session.ExecutedBatches(), u"USE ["), 0u);
  EXPECT_EQ(Pocet(session.ExecutedBatches(), u"/* Kontrola jednotlivých atributů */"), 1u);
}

TEST_F(Instalace, TheOwnProcedureCanStopTheRunBeforeTheVersionIsWritten) {
  AutomatickaInstalace = true;
  SadaInstalace sada;
  const std::unique_ptr<KonfiguraceOdmita> konfigurace = TPluginKonfigBase::Create<KonfiguraceOdmita>();
  plgOtevriInstalaci(Ostrel(&session), sada.Definice(), *konfigurace);
  const std::vector<String> davky = session.ExecutedBatches();
  EXPECT_EQ(Pocet(davky, u"ZmenyOK=1"), 0u);
  EXPECT_EQ(Pocet(davky, u"hp_ZapisDoZurnalu 0,77"), 0u);
  // The last step still runs exactly once; only what comes after the refusal is skipped, and that
  // includes both journal entries.
  EXPECT_EQ(Pocet(davky, u"/* Kontrola uživatelských funkcí */"), 1u);
}

TEST_F(Instalace, AnSqlErrorReadingTheCatalogLeavesTheWindowAndReachesTheCaller) {
  AutomatickaInstalace = true;
  SadaInstalace sada;
  // Fails the foreign-key catalog query. The error must leave the window as an exception and no
  // journal entry is written.
  session.OnQueryContaining(u"FROM sysreferences").Fails(u"Deadlock victim");
  EXPECT_THROW(plgOtevriInstalaci(Ostrel(&session), sada.Definice(), PluginKonfig()), Exception);
  EXPECT_EQ(Pocet(session.ExecutedBatches(), u"hp_ZapisDoZurnalu 0,77"), 0u);
}

// ZmenyOK = 1 is written only when every step before it succeeded: a failure injected into any
// one host call either ends the run earlier (with ERROR or an exception) or comes after the write.
TEST_F(Instalace, NoInjectedFailureEverEndsWithZmenyOKOneUnlessEveryStepSucceeded) {
  AutomatickaInstalace = true;
  const String zapis = SkriptVerze(u"020020250301", true);
  size_t volani = 0;
  {
    SadaInstalace sada;
    ScriptedSession vzor;
    vzor.OnQuery(u"SELECT DB_NAME()").Returns({u""}, {{u"Ostrel"}});
    plgOtevriInstalaci(Ostrel(&vzor), sada.Definice(), PluginKonfig());
    volani = vzor.Calls().size();
  }
  // Keeps the loop meaningful: a run that stopped early would leave too few calls to inject into.
  ASSERT_GT(volani, 20u);
  ScriptedDriver driver;  // failed statements are reported through message boxes; keep them quiet
  driver.AllowUnscriptedForms(true);
  for (size_t k = 1; k <= volani; ++k) {
    SadaInstalace sada;
    ScriptedSession s;
    s.OnQuery(u"SELECT DB_NAME()").Returns({u""}, {{u"Ostrel"}});
    // `k` counts from 1, so call k is `calls[k - 1]`.
    s.FailNthCall(static_cast<int>(k), E_FAIL, u"injected");
    // Some injected failures end as exceptions and others as an ERROR journal entry; both are
    // accepted here, and only the order is checked below.
    try {
      plgOtevriInstalaci(Ostrel(&s), sada.Definice(), PluginKonfig());
    } catch (const Exception&) {
    }
    const std::vector<HostCall>& calls = s.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      // Skips every batch other than the final version write, and skips the failed call itself.
      // For example, if the write is `calls[9]` (call 10) and call 5 failed, k=5 is not greater
      // than 10, and the expectation reports a write after a failure.
      if (calls[i].method != u"ExecSql" || calls[i].arguments.at(0) != zapis || k == i + 1) continue;
      EXPECT_GT(k, i + 1) << "failure in call " << k << " (" << ToUtf8(calls[k - 1].Text()) << ") before ZmenyOK 1";
    }
  }
}

}  // namespace
