// Browse actions through a scripted host: the action list, running an action, editing with the
// editor lock, new records with and without a pre-insert, the save batches, delete, the header ID
// of a nested command, the first free number and the SQL literals of field values.
#include "framework/plgAkce.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "core/plgObjekt.h"
#include "core/plgSpravce.h"
#include "definitions/plgTridy.h"
#include "definitions/plgVyhledani.h"
#include "framework/PomFunkPlg.h"
#include "framework/plgAkce_Korvex.h"
#include "framework/plgAkceSada.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"

namespace {

using namespace akce_test;
using ::testing::HasSubstr;
using ::testing::Not;

// Column names of the scripted header row, in the order of kSelectHlav's select list; RadekHlav
// must supply its values in this same order, so adding a column means changing all three together.
const std::vector<String> kSloupceHlav{u"ID",    u"Nazev",  u"Poznamka", u"Kod",         u"Cislo",
                                       u"Stav",  u"Cena",   u"Datum",    u"Autor",       u"DatPorizeni",
                                       u"Zmenil", u"DatZmeny", u"BlokovaniEditoru"};
// The action loads a header with exactly this text plus the ID, and OnQuery matches whole texts,
// so a test scripts record 5 as kSelectHlav + u"5".
const String kSelectHlav =
    u"SELECT ID,Nazev,Poznamka,Kod,Cislo,Stav,Cena,Datum,Autor,DatPorizeni,Zmenil,DatZmeny,BlokovaniEditoru "
    u"FROM KTabHlav WHERE ID=";

// Builds one row for kSloupceHlav: index 0 is the ID and the last value goes to the lock column.
// Variant(55) equals the spid that SetUp gives the session, which is the lock a pre-insert leaves.
// Variant(61) is some other session's lock.
std::vector<Variant> RadekHlav(int32_t id, const Variant& zamek) {
  return {id, u"Kladivo", Variant::Null(), u"K1", 3, 0, 12.5, Variant::Null(), u"sa",
          Variant::FromDate(EncodeDate(2025, 3, 1)), Variant::Null(), Variant::Null(), zamek};
}

// Reads one GUID member of the browse's default settings through a pointer to member, so the three
// helpers below share one lookup and return a reference rather than a copy.
const String& Guid(TplgBrowse browse, String TplgVychoziNastaveniBrowse::*pole) { return DefPrehledu(browse).*pole; }
const String& GuidNovy(TplgBrowse b) { return Guid(b, &TplgVychoziNastaveniBrowse::GUID_ActionNew); }
const String& GuidOprava(TplgBrowse b) { return Guid(b, &TplgVychoziNastaveniBrowse::GUID_ActionEdit); }
const String& GuidZrusit(TplgBrowse b) { return Guid(b, &TplgVychoziNastaveniBrowse::GUID_ActionDelete); }

// Turns recorded host calls into their text forms, such as "RefreshBrowse(False)", so a whole call
// sequence compares as one vector.
std::vector<String> Texty(const std::vector<HostCall>& volani) {
  std::vector<String> texty;
  for (const HostCall& c : volani) texty.push_back(c.Text());
  return texty;
}

// Each test gets a scripted session on the view hvw_Hlav, standing on record 5 with spid 55 and
// registered with the session manager for the test's duration.
class AkcePrehledu : public ::testing::Test {
 protected:
  void SetUp() override {
    // An editor callback left by an earlier test must not run here. The live-editor count starts
    // at zero so that TearDown can tell whether this test leaked an editor.
    g_uzivatel = nullptr;
    g_zivychEditoru = 0;
    host.browse.systemName = u"hvw_Hlav";
    host.browse.currentId = Variant(5);
    host.environment.spid = 55;
    // Registration lets SpravceOstrelu find the session. TheObjectIsTheSessionsActionWhileItLives
    // and the nested-command tests look the action up through it.
    SpravceOstrelu().PridejOstrel(ostrel);
  }
  void TearDown() override {
    // Unregisters before the members are destroyed, so the manager never keeps an Ostrel whose
    // session is gone.
    SpravceOstrelu().OdeberOstrel(ostrel);
    g_uzivatel = nullptr;
    EXPECT_EQ(g_zivychEditoru, 0) << "an editor outlived its command";
  }

  // The header record 5 as the database holds it, with the lock column's value.
  void Hlavicka(int32_t id = 5, const Variant& zamek = Variant::Null()) {
    // With Format, id 101 yields "...FROM KTabHlav WHERE ID=101"; any other spacing in the
    // action's query would miss this rule.
    host.OnQuery(kSelectHlav + Format(u"%d", {id})).Returns(kSloupceHlav, {RadekHlav(id, zamek)});
  }
  // Every save batch answers with the record's ID.
  void Ulozeni(int32_t id) {
    // Each save shape answers one row with one column holding the ID, which matches the "SELECT 5"
    // or "SELECT @ID" that ends every save batch. Matching on a substring lets one rule answer the
    // lock-taking UPDATE, the final UPDATE and the INSERT alike.
    host.OnQueryContaining(u"UPDATE KTabHlav SET").Returns({u""}, {{Variant(id)}});
    host.OnQueryContaining(u"INSERT KTabHlav(").Returns({u""}, {{Variant(id)}});
  }
  // Builds a fresh action object on the fixture's session with the test editor class, runs one
  // GUID and returns the action's answer string. The object is destroyed on return, so its
  // destructor's work is already visible to the assertions that follow.
  String Spust(TplgBrowse browse, const String& guid) {
    TplgAkcePrehledu akce(ostrel, browse, &TridaZkusebnihoEditoru);
    return akce.SpustAkci(guid);
  }
  // Collects the first argument of every OpenSql and ExecSql call in call order, so it holds every
  // batch sent to the server, whether or not that batch returned rows.
  std::vector<String> Sql() const {
    std::vector<String> davky;
    for (const HostCall& c : host.Calls())
      if (c.method == u"OpenSql" || c.method == u"ExecSql") davky.push_back(c.arguments.at(0));
    return davky;
  }

  // As the first member, it is constructed before and destroyed after host and ostrel.
  TplgDefiniceAkci definice_{Definice()};
  ScriptedSession host;
  // Holds a pointer to host, so host must be declared above it; with the order reversed, ostrel
  // would be given a session that is not yet constructed.
  Ostrel ostrel{&host};
};

// ---- The action list ----------------------------------------------------------------------------

TEST_F(AkcePrehledu, TheBrowsesGuidsGiveTheThreeStandardActionsInOrder) {
  // Only builds the list; the last assertion checks that building it makes no host call.
  const TplgAkcePrehledu akce(ostrel, bHlav, &TridaZkusebnihoEditoru);
  struct Ocekavana {
    const char16_t* nazevSys;
    TplgTxt nazev;
    int32_t hotKey;
    String guid;
  };
  // Expected order New, Edit, Delete. Each entry gives the system name, the message number of its
  // caption, its hot key and the browse's GUID for that action.
  const Ocekavana ocekavane[] = {{u"ActionNew", 11, 0x71, GuidNovy(bHlav)},
                                 {u"ActionEdit", 12, 0x0D, GuidOprava(bHlav)},
                                 {u"ActionDelete", 13, 0x2E, GuidZrusit(bHlav)}};
  const TplgSeznamAkci& seznam = akce.SeznamAkci();
  // ASSERT rather than EXPECT, so that a wrong count stops the test before the loop indexes past
  // the list.
  ASSERT_EQ(seznam.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const Ocekavana& o = ocekavane[i];
    // Objects(i) yields the action container and seznam[i] its key. The key and the container's
    // GUID must both equal the browse's GUID.
    const TplgAkctionContainer& a = *seznam.Objects(i);
    EXPECT_EQ(seznam[i], o.guid);
    EXPECT_EQ(a.NazevSys, o.nazevSys);
    EXPECT_EQ(a.NazevTxt, o.nazev);
    EXPECT_EQ(a.Nazev, plgHlaska(o.nazev));
    EXPECT_EQ(a.HotKey, o.hotKey);
    EXPECT_EQ(a.GUID, o.guid);
    // All three standard actions share submenu text 10, are public, never write parameters, and
    // add no separator and no help.
    EXPECT_EQ(a.NazevPodmenuTxt, 10);
    EXPECT_EQ(a.NazevPodmenu, plgHlaska(10));
    EXPECT_TRUE(a.Verejna);
    EXPECT_EQ(a.KdyZapsatParametry, kzpNikdy);
    EXPECT_TRUE(a.Parametry.empty());
    EXPECT_FALSE(a.PridatOddelovacMenu);
    EXPECT_TRUE(a.Napoveda.empty());
    EXPECT_EQ(a.NapovedaTxt, 0);
    EXPECT_TRUE(a.Akce);
  }
  EXPECT_EQ(akce.HlavniTabulka(), tHlav);
  EXPECT_EQ(akce.Browse(), bHlav);
  // IndexOf returns -1 for a missing name, so this checks that the lock column is among the
  // table's sorted attributes.
  EXPECT_TRUE(akce.SetrideneAtributy().IndexOf(u"BlokovaniEditoru") >= 0);
  EXPECT_TRUE(host.Calls().empty()) << "building the list asks the host nothing";
}

// bBezAkci's default settings hold no action GUIDs, so the list is empty. Neither another browse's
// standard GUID nor any other GUID runs anything or reaches the host.
TEST_F(AkcePrehledu, ABrowseWithoutGuidsHasAnEmptyListAndRunsNothing) {
  TplgAkcePrehledu akce(ostrel, bBezAkci, &TridaZkusebnihoEditoru);
  EXPECT_EQ(akce.SeznamAkci().Count(), 0);
  EXPECT_EQ(akce.SpustAkci(GuidNovy(bHlav)), u"");
  EXPECT_EQ(akce.SpustAkci(u"{00000000-0000-0000-0000-000000000000}"), u"");
  EXPECT_TRUE(host.Calls().empty());
}

// The lower-case form is still recognised, so the match ignores case. The call answers the
// registration script, makes no host call and creates no memory dataset.
TEST_F(AkcePrehledu, TheRegistrationGuidInLowerCaseAnswersTheRegistrationScriptAndRunsNoAction) {
  TplgAkcePrehledu akce(ostrel, bHlav, &TridaZkusebnihoEditoru);
  EXPECT_EQ(akce.SpustAkci(u"{224bfce4-62a1-4990-b723-fcf5bd14f45d}"), SkriptAkciPrehledu(akce));
  EXPECT_TRUE(host.Calls().empty());
  EXPECT_EQ(akce.MemDataSet(), nullptr);
}

// A class that adds its own actions and overrides a standard one.
std::vector<String> g_probehlo;

// The descendant registers one action by message numbers (PridejAkciTxt) and one by literal texts
// (PridejAkci). Each action's lambda appends to g_probehlo, so the test can see which actions ran
// and in what order.
class TAkceNavic final : public TplgAkcePrehledu {
 public:
  TAkceNavic(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
      : TplgAkcePrehledu(ostrel, browse, editor) {
    // The test below reads back 14 as the caption's number, 15 as the help number, true as the
    // menu separator, "P=1" and kzpInsertUpdate as the parameters and when to write them, and 0x77
    // as the hot key.
    PridejAkciTxt(u"ActionTisk", 14, false, 15, true, u"P=1", kzpInsertUpdate, 0x77, 10,
                  u"{0D5E08A2-1111-4C3B-8D56-00000000AAAA}", [] { g_probehlo.push_back(u"tisk"); });
    // Literal texts: the caption "Export" leaves NazevTxt at 0, and "Nástroje" becomes the submenu
    // as given.
    PridejAkci(u"ActionExport", u"Export", true, u"", kzpInsert, 0, u"Nástroje",
               u"{0D5E08A2-1111-4C3B-8D56-00000000BBBB}", [] { g_probehlo.push_back(u"export"); });
  }
  // Delegates with the browse bZadny and takes the editor class from the external action
  // definition.
  TAkceNavic(const Ostrel& ostrel, const TplgExtAkceDef& definice)
      : TAkceNavic(ostrel, bZadny, definice.EditorClass) {}

 protected:
  // Replaces the standard new-record command; the run below shows that the New GUID reaches this
  // override, not the base behaviour.
  void ActionNew() override { g_probehlo.push_back(u"novy potomka"); }
};

TEST_F(AkcePrehledu, ADescendantsActionsFollowTheStandardOnesAndItsOverrideIsWhatRuns) {
  g_probehlo.clear();
  TAkceNavic akce(ostrel, bHlav, &TridaZkusebnihoEditoru);
  const TplgSeznamAkci& seznam = akce.SeznamAkci();
  // Three standard actions plus two added ones; the added actions follow at indexes 3 and 4 in the
  // order they were registered.
  ASSERT_EQ(seznam.Count(), 5);
  const TplgAkctionContainer& tisk = *seznam.Objects(3);
  EXPECT_EQ(tisk.NazevSys, u"ActionTisk");
  EXPECT_EQ(tisk.Nazev, plgHlaska(14));
  EXPECT_EQ(tisk.NapovedaTxt, 15);
  EXPECT_TRUE(tisk.Napoveda.empty()) << "the help text is kept as its number only";
  EXPECT_TRUE(tisk.PridatOddelovacMenu);
  EXPECT_EQ(tisk.KdyZapsatParametry, kzpInsertUpdate);
  EXPECT_EQ(tisk.Parametry, u"P=1");
  EXPECT_EQ(tisk.HotKey, 0x77);
  const TplgAkctionContainer& exportAkce = *seznam.Objects(4);
  EXPECT_EQ(exportAkce.Nazev, u"Export");
  EXPECT_EQ(exportAkce.NazevTxt, 0);
  EXPECT_EQ(exportAkce.NazevPodmenu, u"Nástroje");

  // The lower-case New GUID and the lower-case AAAA GUID both run, the upper-case BBBB GUID runs,
  // and the unregistered CCCC GUID runs nothing, so exactly three entries follow.
  akce.SpustAkci(LowerCase(GuidNovy(bHlav)));
  akce.SpustAkci(u"{0d5e08a2-1111-4c3b-8d56-00000000aaaa}");
  akce.SpustAkci(u"{0D5E08A2-1111-4C3B-8D56-00000000BBBB}");
  akce.SpustAkci(u"{0D5E08A2-1111-4C3B-8D56-00000000CCCC}");
  EXPECT_EQ(g_probehlo, (std::vector<String>{u"novy potomka", u"tisk", u"export"}));
}

// Registers an action under the reserved registration GUID, written in lower case.
class TAkceSRezervovanymGUID final : public TplgAkcePrehledu {
 public:
  explicit TAkceSRezervovanymGUID(const Ostrel& ostrel) : TplgAkcePrehledu(ostrel, bZadny, nullptr) {
    PridejAkci(u"ActionX", u"X", true, u"", kzpNikdy, 0, u"", u"{224bfce4-62a1-4990-b723-fcf5bd14f45d}", [] {});
  }
};

// The "threadsafe" style re-executes the test binary for the child process. Building the class
// must end that process with exit code 1, and the message quotes the GUID in upper case, so the
// reserved-GUID check also ignores case.
TEST(AkcePrehleduSmrt, AnActionWithTheRegistrationGuidEndsThePluginAsABrokenDefinitionDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TAkceSRezervovanymGUID{Ostrel()}, ::testing::ExitedWithCode(1),
              HasSubstr(ToUtf8(u"GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!")));
}

// A class descriptor yields an action object with no session: FOstrel tests false, the three
// standard actions are present, and ClassName reports the base class.
TEST_F(AkcePrehledu, AClassIsReadWithoutASessionForItsActions) {
  const auto akce = plgAkceTridy(&TridaAkci, bHlav, &TridaZkusebnihoEditoru);
  ASSERT_TRUE(akce);
  EXPECT_EQ(akce->SeznamAkci().Count(), 3);
  EXPECT_FALSE(akce->FOstrel());
  EXPECT_EQ(akce->ClassName(), u"TplgAkcePrehledu");

  // Built from external definition 1, the object has no actions and its main table is tZadna.
  const auto naHostitelskemPrehledu = plgAkceTridy(&TridaAkci, kExtAkce[1]);
  ASSERT_TRUE(naHostitelskemPrehledu);
  EXPECT_EQ(naHostitelskemPrehledu->SeznamAkci().Count(), 0);
  EXPECT_EQ(naHostitelskemPrehledu->HlavniTabulka(), tZadna);

  // A descriptor with only its name set yields no object, and neither does a null descriptor. None
  // of the three builds asks the host anything.
  const TplgTridaAkci nepostavena{.Jmeno = u"TNepostavena"};
  EXPECT_EQ(plgAkceTridy(&nepostavena, bHlav, nullptr), nullptr);
  EXPECT_EQ(plgAkceTridy(nullptr, kExtAkce[1]), nullptr);
  EXPECT_TRUE(host.Calls().empty());
}

// While alive, the object is what the manager returns for its session; once it goes out of scope
// the lookup gives nullptr, so its destruction clears the registration.
TEST_F(AkcePrehledu, TheObjectIsTheSessionsActionWhileItLives) {
  {
    const TplgAkcePrehledu akce(ostrel, bHlav, nullptr);
    EXPECT_EQ(SpravceOstrelu().VratAkcePrehledu(ostrel), &akce);
  }
  EXPECT_EQ(SpravceOstrelu().VratAkcePrehledu(ostrel), nullptr);
}

TEST_F(AkcePrehledu, TheFrameworksDescriptorsMakeRealActionObjects) {
  // Each listed framework descriptor must build an object that carries the three standard actions.
  for (const TplgTridaAkci* trida : {&TridaTplgAkcePrehledu}) {
    const auto akce = plgAkceTridy(trida, bHlav, nullptr);
    ASSERT_TRUE(akce) << ToUtf8(trida->Jmeno);
    EXPECT_EQ(akce->SeznamAkci().Count(), 3);
  }
}

// ---- When a standard action may run --------------------------------------------------------------

struct Podminka {
  // popis names the case, systemoveJmeno is the host browse's system name, sAktualnim tells
  // whether the browse has a current record, and spusti whether Edit sends SQL and Delete asks the
  // question.
  const char* popis;
  const char16_t* systemoveJmeno;
  TplgBrowse browse;
  bool sAktualnim;
  bool spusti;
};

class LzeSpustitAkci : public AkcePrehledu, public ::testing::WithParamInterface<Podminka> {};

// Runs Edit and then Delete. Edit's load shows up in Sql() and Delete's question in AskYesNo, so
// one flag covers both runs: they run together or not at all.
TEST_P(LzeSpustitAkci, NeedsAPluginViewAnInstalledTableAndForEditAndDeleteACurrentRecord) {
  const Podminka& p = GetParam();
  host.browse.systemName = p.systemoveJmeno;
  if (!p.sAktualnim) host.browse.currentId = Variant::Null();
  Hlavicka();
  Ulozeni(5);
  for (const auto& guid : {GuidOprava(p.browse), GuidZrusit(p.browse)}) Spust(p.browse, guid);
  EXPECT_EQ(!Sql().empty(), p.spusti);
  EXPECT_EQ(!host.CallsOf(u"AskYesNo").empty(), p.spusti);
}

// HVW_HLAV still runs, so the view name is compared without regard to case. A host view such as
// TabKmenZbozi, a browse over a table that is not installed, and a browse with no current record
// all run nothing.
INSTANTIATE_TEST_SUITE_P(
    Pripady, LzeSpustitAkci,
    ::testing::Values(Podminka{"pohled_pluginu", u"hvw_Hlav", bHlav, true, true},
                      Podminka{"pohled_velkymi", u"HVW_HLAV", bHlav, true, true},
                      Podminka{"pohled_hostitele", u"TabKmenZbozi", bHlav, true, false},
                      Podminka{"neinstalovana_tabulka", u"hvw_Neinst", bNeinst, true, false},
                      Podminka{"bez_aktualniho_zaznamu", u"hvw_Hlav", bHlav, false, false}),
    [](const auto& info) { return std::string(info.param.popis); });

// ---- Editing --------------------------------------------------------------------------------------

TEST_F(AkcePrehledu, OkWithoutChangesWritesOnlyTheReleaseOfTheLockAndSelectsTheID) {
  // An edit with no change still makes three statements: the load, taking the lock with spid 55,
  // and releasing it, each lock UPDATE ending with SELECT of the ID.
  Hlavicka();
  Ulozeni(5);
  bool ukazan = false;
  g_uzivatel = [&](TZkusebniEditor& editor) {
    ukazan = true;
    // The editor opens on an edit-mode, unlocked, unmodified copy, although the server already
    // holds lock 55.
    EXPECT_EQ(editor.Zaznam().Rezim(), RezimOprava);
    EXPECT_FALSE(editor.Zaznam().Blokovano());
    EXPECT_EQ(editor.Pole(u"Nazev").AsString(), u"Kladivo");
    EXPECT_TRUE(editor.Pole(u"BlokovaniEditoru").IsNull()) << "the memory record holds NULL";
    EXPECT_FALSE(editor.Zaznam().Modified());
    // While the editor is shown, the action reports it through PlgEditor.
    EXPECT_EQ(editor.Akce().PlgEditor(), &editor);
    editor.Ok();
  };
  EXPECT_EQ(Spust(bHlav, GuidOprava(bHlav)), u"");
  EXPECT_TRUE(ukazan);
  // The statements inside a batch are joined with \r. The release writes only the lock column,
  // because nothing else changed.
  EXPECT_EQ(Sql(), (std::vector<String>{kSelectHlav + u"5", u"UPDATE KTabHlav SET \rBlokovaniEditoru=55\rWHERE ID=5\rSELECT 5",
                                        u"UPDATE KTabHlav SET \rBlokovaniEditoru=NULL\rWHERE ID=5\rSELECT 5"}));
  // Every statement here returned a row through OpenSql, so nothing was sent as a plain executed
  // batch.
  EXPECT_TRUE(host.ExecutedBatches().empty());
  // An edit refreshes with False and does not reposition the browse, unlike a new record.
  EXPECT_EQ(Texty(host.CallsOf(u"RefreshBrowse")), (std::vector<String>{u"RefreshBrowse(False)"}));
  EXPECT_TRUE(host.CallsOf(u"LocateRecord").empty());
  ExpectAllValidTsql(Sql());
}

// The nvarchar Nazev becomes N'...' with the apostrophe doubled, and the CR LF, quotes, accented
// letters and emoji stay inside the literal. The varchar Kod gets '' without N, and Cena gets six
// decimals. Zmenil and DatZmeny come from server functions only because something changed.
TEST_F(AkcePrehledu, ChangedTextsWithApostrophesLineBreaksAndUnicodeReachTheUpdateAsLiterals) {
  Hlavicka();
  Ulozeni(5);
  g_uzivatel = [&](TZkusebniEditor& editor) {
    editor.Zmen(u"Nazev", u"O'Neil\r\n\"Žluťoučký kůň\" 😀");
    editor.Zmen(u"Kod", u"a'b");
    editor.Zmen(u"Cena", 1234.5);
    editor.Ok();
  };
  Spust(bHlav, GuidOprava(bHlav));
  const std::vector<String> sql = Sql();
  ASSERT_EQ(sql.size(), 3u);
  EXPECT_EQ(sql[2],
            u"UPDATE KTabHlav SET \rNazev=N'O''Neil\r\n\"Žluťoučký kůň\" 😀',\rKod='a''b',\rCena=1234.500000,"
            u"\rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\rWHERE ID=5\rSELECT 5");
  ExpectAllValidTsql(sql);
}

// Lock 61 is not this session's spid 55, so the editor opens blocked and shows the foreign value.
// No lock is taken, and cancelling sends nothing beyond the load, though the browse is still
// refreshed.
TEST_F(AkcePrehledu, ARecordLockedByAnotherUserOpensReadOnlyAndCancellingSendsNoStatement) {
  Hlavicka(5, Variant(61));
  g_uzivatel = [&](TZkusebniEditor& editor) {
    EXPECT_TRUE(editor.Zaznam().Blokovano());
    EXPECT_EQ(editor.Pole(u"BlokovaniEditoru").AsInteger(), 61);
    editor.Storno();
  };
  Spust(bHlav, GuidOprava(bHlav));
  EXPECT_EQ(Sql(), (std::vector<String>{kSelectHlav + u"5"}));
  EXPECT_EQ(Texty(host.CallsOf(u"RefreshBrowse")), (std::vector<String>{u"RefreshBrowse(False)"}));
}

// A cancel after a change discards it and releases the lock as a single-line executed batch;
// DrzeneZamky shows the scripted host holds no lock afterwards.
TEST_F(AkcePrehledu, CancellingAnEditReleasesTheLock) {
  Hlavicka();
  Ulozeni(5);
  g_uzivatel = [&](TZkusebniEditor& editor) {
    editor.Zmen(u"Nazev", u"Zahozeno");
    editor.Storno();
  };
  Spust(bHlav, GuidOprava(bHlav));
  EXPECT_EQ(host.ExecutedBatches(), (std::vector<String>{u"UPDATE KTabHlav SET BlokovaniEditoru=NULL WHERE ID=5"}));
  EXPECT_EQ(DrzeneZamky(host), 0);
  ExpectAllValidTsql(host.ExecutedBatches());
}

// The lock-taking UPDATE is matched by "BlokovaniEditoru=55", and the save that carries the new
// name fails. Ok throws, but the record stays in dsEdit with the user's value and change mark, so
// the user can retry or cancel. Cancel then sends only the release.
TEST_F(AkcePrehledu, AFailedSaveLeavesTheRecordEditingWithTheUsersValuesThenCancelReleases) {
  Hlavicka();
  host.OnQueryContaining(u"BlokovaniEditoru=55").Returns({u""}, {{Variant(5)}});
  host.OnQueryContaining(u"Nazev=N'Nové'").Fails(u"The UPDATE statement conflicted with the CHECK constraint.");
  g_uzivatel = [&](TZkusebniEditor& editor) {
    editor.Zmen(u"Nazev", u"Nové");
    EXPECT_THROW(editor.Ok(), Exception);
    EXPECT_EQ(editor.Zaznam().State(), TDataSetState::dsEdit);
    EXPECT_EQ(editor.Pole(u"Nazev").AsString(), u"Nové");
    EXPECT_TRUE(editor.Pole(u"Nazev").ChangeMark());
    editor.Storno();
  };
  Spust(bHlav, GuidOprava(bHlav));
  EXPECT_EQ(host.ExecutedBatches(), (std::vector<String>{u"UPDATE KTabHlav SET BlokovaniEditoru=NULL WHERE ID=5"}));
}

// The editor's exception reaches SpustAkci's caller unchanged, yet the lock is released, the
// browse is refreshed once and, as TearDown checks, the editor is freed. ADD_FAILURE flags the
// case where no exception arrives.
TEST_F(AkcePrehledu, AnEditorThatRaisesStillReleasesTheLockAndIsFreed) {
  Hlavicka();
  Ulozeni(5);
  g_uzivatel = [&](TZkusebniEditor& editor) {
    editor.Zmen(u"Nazev", u"Rozepsáno");
    throw Exception(u"Editor spadl");
  };
  try {
    Spust(bHlav, GuidOprava(bHlav));
    ADD_FAILURE() << "the editor's error was lost";
  } catch (const Exception& chyba) {
    EXPECT_EQ(chyba.Message(), u"Editor spadl");
  }
  EXPECT_EQ(host.ExecutedBatches(), (std::vector<String>{u"UPDATE KTabHlav SET BlokovaniEditoru=NULL WHERE ID=5"}));
  EXPECT_EQ(DrzeneZamky(host), 0);
  EXPECT_EQ(host.CallsOf(u"RefreshBrowse").size(), 1u);
}

// An empty result for the load means the row is gone. No lock is taken and no editor is shown;
// only the refresh follows.
TEST_F(AkcePrehledu, ARecordDeletedSinceTheBrowseWasReadIsNeitherLockedNorShownNorWritten) {
  host.OnQuery(kSelectHlav + u"5").Returns(kSloupceHlav, {});
  bool ukazan = false;
  g_uzivatel = [&](TZkusebniEditor&) { ukazan = true; };
  Spust(bHlav, GuidOprava(bHlav));
  EXPECT_FALSE(ukazan);
  EXPECT_EQ(Sql(), (std::vector<String>{kSelectHlav + u"5"}));
  EXPECT_EQ(Texty(host.CallsOf(u"RefreshBrowse")), (std::vector<String>{u"RefreshBrowse(False)"}));
}

TEST_F(AkcePrehledu, ACurrentIdThatIsNotAnIntegerNeverReachesSql) {
  // Text that does not convert to an integer must throw EConvertError before any statement is
  // built, so it is never spliced into SQL.
  host.browse.currentId = Variant(u"5 OR 1=1");
  EXPECT_THROW(Spust(bHlav, GuidOprava(bHlav)), EConvertError);
  EXPECT_TRUE(Sql().empty());
}

// RadekHlav puts 0 into Stav, which the conversion list shows as "Rozpracovaný".
TEST_F(AkcePrehledu, AConversionListShowsAndTakesTexts) {
  Hlavicka();
  Ulozeni(5);
  g_uzivatel = [&](TZkusebniEditor& editor) {
    TField& stav = editor.Pole(u"Stav");
    EXPECT_EQ(stav.DisplayText(), u"Rozpracovaný");
    EXPECT_EQ(stav.Alignment(), TAlignment::taLeftJustify);
    // "Hotový" maps to 1 and "Žádný" to NULL, which still displays as "Žádný". "7", which is not
    // in the list, is taken as the number 7 and shown as such.
    stav.SetText(u"Hotový");
    EXPECT_EQ(stav.AsInteger(), 1);
    stav.SetText(u"Žádný");
    EXPECT_TRUE(stav.IsNull());
    EXPECT_EQ(stav.DisplayText(), u"Žádný");
    stav.SetText(u"7");
    EXPECT_EQ(stav.AsInteger(), 7);
    EXPECT_EQ(stav.DisplayText(), u"7");
    // Only the field the user set counts as changed; Nazev was left alone.
    EXPECT_TRUE(TplgAkcePrehledu::FieldWasChanged(stav));
    EXPECT_FALSE(TplgAkcePrehledu::FieldWasChanged(editor.Pole(u"Nazev")));
    EXPECT_EQ(stav.Origin(), u"KTabHlav.Stav");
    // Only columns of KTabHlav itself get fields in the memory record; computed and foreign
    // columns are left out.
    EXPECT_EQ(editor.Zaznam().FindField(u"Soucet"), nullptr) << "computed columns have no field";
    EXPECT_EQ(editor.Zaznam().FindField(u"Mimo"), nullptr) << "columns outside the table have no field";
    editor.Storno();
  };
  Spust(bHlav, GuidOprava(bHlav));
}

// A class that adds SQL to the save's transaction and fills new records.
class TAkceSeSkripty final : public TplgAkcePrehledu {
 public:
  TAkceSeSkripty(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
      : TplgAkcePrehledu(ostrel, browse, editor) {}

  bool prerusit = false;

 protected:
  // The table name goes through plgJmenoTabulky, so the script names whatever table the
  // definitions give for the main table.
  String AfterInsertSkript() override { return u"UPDATE " + plgJmenoTabulky(Definice(), HlavniTabulka()) + u" SET Nazev=Nazev WHERE ID=@ID"; }
  // Both scripts refer to @ID, which the save batch declares and sets before appending them.
  String AfterUpdateSkript() override { return u"UPDATE KTabRadky SET IDHlavicky=@ID WHERE IDHlavicky=@ID"; }
  // These tests expect only first-pass calls. The hook fills Nazev before the editor or the
  // pre-insert sees the record, and setting prerusit makes it abandon the command.
  void OnNovaVeta(TDataSet& pole, bool& preruseni, bool prvniPruchod) override {
    EXPECT_TRUE(prvniPruchod);
    pole.FieldByName(u"Nazev").SetAsString(u"Předvyplněno");
    preruseni = prerusit;
  }
};

// With a change, the save becomes a transaction: it declares @ID INT, runs the UPDATE, jumps to
// ROLLBACK on @@ERROR, sets @ID to 5, runs the after-update script under the same check, commits
// and selects @ID. Without a change, the plain release runs and the script is left out. LastID is
// 5 either way.
TEST_F(AkcePrehledu, TheAfterUpdateScriptJoinsTheSavesTransactionOnlyWhenTheUserChangedSomething) {
  Hlavicka();
  Ulozeni(5);
  for (const bool zmena : {true, false}) {
    // Clears only the call log, so Sql() sees this pass alone; the scripted answers from Hlavicka
    // and Ulozeni still serve the second pass.
    host.ClearLog();
    g_uzivatel = [&](TZkusebniEditor& editor) {
      if (zmena) editor.Zmen(u"Cislo", 9);
      editor.Ok();
    };
    TAkceSeSkripty akce(ostrel, bHlav, &TridaZkusebnihoEditoru);
    akce.SpustAkci(GuidOprava(bHlav));
    const std::vector<String> sql = Sql();
    ASSERT_EQ(sql.size(), 3u);
    if (zmena) {
      EXPECT_EQ(sql[2],
                u"BEGIN TRANSACTION\rDECLARE @ID INT\rUPDATE KTabHlav SET \rCislo=9,\rZmenil=SUSER_SNAME(),"
                u"\rDatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\rWHERE ID=5\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                u"SET @ID=5\rUPDATE KTabRadky SET IDHlavicky=@ID WHERE IDHlavicky=@ID\rIF @@ERROR<>0 GOTO "
                u"CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:");
    } else {
      EXPECT_EQ(sql[2], u"UPDATE KTabHlav SET \rBlokovaniEditoru=NULL\rWHERE ID=5\rSELECT 5");
    }
    EXPECT_EQ(akce.LastID().ToInt(), 5);
    ExpectAllValidTsql(sql);
  }
}

// ---- New records ----------------------------------------------------------------------------------

TEST_F(AkcePrehledu, ANewRecordWithALockColumnIsInsertedBeforeTheEditorAndDeletedOnCancel) {
  // A null current ID shows that New does not depend on the browse's position.
  host.browse.currentId = Variant::Null();
  Hlavicka(101, Variant(55));
  Ulozeni(101);
  g_uzivatel = [&](TZkusebniEditor& editor) {
    // Exactly two queries have run when the editor opens: the pre-insert and the reload of row
    // 101.
    EXPECT_EQ(host.OpenedQueries().size(), 2u) << "inserted and reloaded before the editor opens";
    EXPECT_TRUE(editor.Zaznam().NovaVeta());
    // The row already exists, so the editor is in dsEdit and a confirm would save with an UPDATE.
    EXPECT_EQ(editor.Zaznam().State(), TDataSetState::dsEdit) << "the final save is an UPDATE";
    EXPECT_EQ(editor.Pole(u"ID").AsInteger(), 101);
    EXPECT_TRUE(editor.Pole(u"BlokovaniEditoru").IsNull());
    editor.Storno();
  };
  Spust(bHlav, GuidNovy(bHlav));
  // NOT NULL columns without a server default start empty (N'', '' and 0); nullable ones and
  // those with a server default stay out of the column list.
  EXPECT_EQ(host.OpenedQueries(),
            (std::vector<String>{u"INSERT KTabHlav(Nazev,Kod,Cislo,BlokovaniEditoru)VALUES(N'','',0,55)\rSELECT SCOPE_IDENTITY()",
                                 kSelectHlav + u"101"}));
  // Cancel deletes the pre-inserted row with the deletion template for ID 101, built with false.
  EXPECT_EQ(host.ExecutedBatches(), (std::vector<String>{Format(plgSkriptSmazani(Definice(), tHlav, false), {u"101"})}));
  EXPECT_THAT(ToUtf8(host.ExecutedBatches()[0]), Not(HasSubstr("RAISERROR"))) << "cancel deletes without the lock check";
  // True here, while edits refresh with False, because a row was added and then removed.
  EXPECT_EQ(Texty(host.CallsOf(u"RefreshBrowse")), (std::vector<String>{u"RefreshBrowse(True)"}));
  EXPECT_EQ(DrzeneZamky(host), 0);
  ExpectAllValidTsql(Sql());
}

// Confirming a pre-inserted record sends an UPDATE of the changes that also releases the lock. The
// browse is then refreshed with True and positioned on ID 101.
TEST_F(AkcePrehledu, ANewRecordConfirmedWithOkIsUpdatedAndTheBrowseLandsOnIt) {
  Hlavicka(101, Variant(55));
  Ulozeni(101);
  g_uzivatel = [&](TZkusebniEditor& editor) {
    editor.Zmen(u"Nazev", u"Pila");
    editor.Ok();
  };
  Spust(bHlav, GuidNovy(bHlav));
  const std::vector<String> sql = Sql();
  ASSERT_EQ(sql.size(), 3u);
  EXPECT_EQ(sql[2], u"UPDATE KTabHlav SET \rNazev=N'Pila',\rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),"
                    u"\rBlokovaniEditoru=NULL\rWHERE ID=101\rSELECT 101");
  EXPECT_EQ(Texty(host.CallsOf(u"RefreshBrowse")), (std::vector<String>{u"RefreshBrowse(True)"}));
  EXPECT_EQ(Texty(host.CallsOf(u"LocateRecord")), (std::vector<String>{u"LocateRecord(ID, 101)"}));
  EXPECT_EQ(DrzeneZamky(host), 0);
}

// hvw_Bez has no lock column, so nothing is pre-inserted and no SQL runs while the editor is open.
// On Ok, the INSERT lists only fields that are not NULL, here just Nazev, and selects
// SCOPE_IDENTITY. The returned 77 is then located.
TEST_F(AkcePrehledu, ANewRecordWithoutALockColumnIsInsertedOnlyOnOkWithoutItsNullFields) {
  host.browse.systemName = u"hvw_Bez";
  host.OnQueryContaining(u"INSERT KTabBez(").Returns({u""}, {{Variant(77)}});
  g_uzivatel = [&](TZkusebniEditor& editor) {
    EXPECT_TRUE(Sql().empty()) << "nothing is written before OK";
    editor.Zmen(u"Nazev", u"Šroub 'M8'\r\n😀");
    editor.Ok();
  };
  Spust(bBez, GuidNovy(bBez));
  EXPECT_EQ(Sql(), (std::vector<String>{u"INSERT KTabBez(Nazev)VALUES(N'Šroub ''M8''\r\n😀')\rSELECT SCOPE_IDENTITY()"}));
  ExpectAllValidTsql(Sql());
  EXPECT_EQ(Texty(host.CallsOf(u"LocateRecord")), (std::vector<String>{u"LocateRecord(ID, 77)"}));

  // The second run cancels; with nothing written before Ok, a cancelled new record leaves no SQL
  // at all.
  host.ClearLog();
  g_uzivatel = [&](TZkusebniEditor& editor) { editor.Storno(); };
  Spust(bBez, GuidNovy(bBez));
  EXPECT_TRUE(Sql().empty()) << "a cancelled new record leaves nothing behind";
}

// TAkceSeSkripty adds an after-insert script, which makes the INSERT a transaction whose @ID is
// set from SCOPE_IDENTITY. The declared type follows the table's identity width: BIGINT for
// KTabVelka, INT for KTabBez.
TEST_F(AkcePrehledu, TheInsertBatchDeclaresABigintIDForA64BitIdentity) {
  struct Pripad {
    TplgBrowse browse;
    const char16_t* view;
    const char16_t* zacatek;
  };
  for (const Pripad& p : {Pripad{bVelka, u"hvw_Velka", u"BEGIN TRANSACTION\rDECLARE @ID BIGINT\rINSERT KTabVelka(Nazev)"},
                          Pripad{bBez, u"hvw_Bez", u"BEGIN TRANSACTION\rDECLARE @ID INT\rINSERT KTabBez(Nazev)"}}) {
    host.ClearLog();
    host.browse.systemName = p.view;
    // "INSERT KTab" matches both tables' INSERTs. The answer 5000000000 only fits in 64 bits, so
    // reading it back through ToInt64 shows LastID keeps the full value.
    host.OnQueryContaining(u"INSERT KTab").Returns({u""}, {{Variant(int64_t{5000000000})}});
    g_uzivatel = [&](TZkusebniEditor& editor) {
      // OnNovaVeta has already filled Nazev before the editor opens.
      EXPECT_EQ(editor.Pole(u"Nazev").AsString(), u"Předvyplněno");
      editor.Ok();
    };
    TAkceSeSkripty akce(ostrel, p.browse, &TridaZkusebnihoEditoru);
    akce.SpustAkci(GuidNovy(p.browse));
    const std::vector<String> sql = Sql();
    ASSERT_EQ(sql.size(), 1u);
    EXPECT_TRUE(sql[0].starts_with(p.zacatek)) << ToUtf8(sql[0]);
    EXPECT_THAT(ToUtf8(sql[0]), HasSubstr("\rSET @ID=SCOPE_IDENTITY()\r"));
    EXPECT_EQ(akce.LastID().ToInt64(), 5000000000);
    ExpectAllValidTsql(sql);
  }
}

// With prerusit set, OnNovaVeta abandons the command before any SQL is sent, before any editor is
// shown and before the memory dataset exists.
TEST_F(AkcePrehledu, OnNovaVetaMayAbandonTheCommandBeforeAnythingIsWritten) {
  bool ukazan = false;
  g_uzivatel = [&](TZkusebniEditor&) { ukazan = true; };
  TAkceSeSkripty akce(ostrel, bHlav, &TridaZkusebnihoEditoru);
  akce.prerusit = true;
  akce.SpustAkci(GuidNovy(bHlav));
  EXPECT_FALSE(ukazan);
  EXPECT_TRUE(Sql().empty());
  EXPECT_EQ(akce.MemDataSet(), nullptr);
}

// The pre-insert fails, so the server's error throws out of SpustAkci, no editor is shown, and the
// failed INSERT is the only statement sent.
TEST_F(AkcePrehledu, AFailedPreInsertEndsTheCommandWithItsErrorAndNoEditor) {
  host.OnQueryContaining(u"INSERT KTabHlav(").Fails(u"Cannot insert the value NULL into column 'Nazev'.");
  bool ukazan = false;
  g_uzivatel = [&](TZkusebniEditor&) { ukazan = true; };
  EXPECT_THROW(Spust(bHlav, GuidNovy(bHlav)), Exception);
  EXPECT_FALSE(ukazan);
  EXPECT_EQ(Sql().size(), 1u);
}

// ---- No lock left behind ------------------------------------------------------------------------

struct Scenar {
  // novy picks a new record over an edit of record 5; ok picks confirming over cancelling.
  const char* popis;
  bool novy;
  bool ok;
};

class BezZamkuPoChybe : public AkcePrehledu, public ::testing::WithParamInterface<Scenar> {};

// Fails each host call of the command in turn (and one beyond the last): whatever the outcome, no
// lock and no pre-inserted row is left, and the editor is gone.
TEST_P(BezZamkuPoChybe, AFailureOfAnyHostCallLeavesNoLockAndNoEditor) {
  const Scenar& s = GetParam();
  // Sets up each session identically. A new record uses ID 101, which already carries lock 55 from
  // its pre-insert, and an edit uses ID 5 with no lock.
  const auto pripravHost = [&](ScriptedSession& h) {
    h.browse.systemName = u"hvw_Hlav";
    h.browse.currentId = s.novy ? Variant::Null() : Variant(5);
    h.environment.spid = 55;
    const int32_t id = s.novy ? 101 : 5;
    h.OnQuery(kSelectHlav + Format(u"%d", {id})).Returns(kSloupceHlav, {RadekHlav(id, s.novy ? Variant(55) : Variant::Null())});
    h.OnQueryContaining(u"UPDATE KTabHlav SET").Returns({u""}, {{Variant(id)}});
    h.OnQueryContaining(u"INSERT KTabHlav(").Returns({u""}, {{Variant(id)}});
  };
  g_uzivatel = [&](TZkusebniEditor& editor) {
    editor.Zmen(u"Nazev", u"Upraveno");
    s.ok ? editor.Ok() : editor.Storno();
  };
  // A clean run first counts the host calls the command makes. Each later run then fails one of
  // them.
  int pocetVolani = 0;
  {
    ScriptedSession h;
    pripravHost(h);
    const Ostrel o(&h);
    TplgAkcePrehledu akce(o, bHlav, &TridaZkusebnihoEditoru);
    akce.SpustAkci(s.novy ? GuidNovy(bHlav) : GuidOprava(bHlav));
    pocetVolani = static_cast<int>(h.Calls().size());
    EXPECT_EQ(DrzeneZamky(h), 0);
  }
  // Guards against a clean run that did almost nothing, which would leave the loop nothing to
  // test.
  ASSERT_GT(pocetVolani, 4);
  // k runs one past the last call, so one run never reaches its failure and the success path meets
  // the same checks.
  for (int k = 1; k <= pocetVolani + 1; ++k) {
    ScriptedSession h;
    pripravHost(h);
    // The k-th host call of this session fails with E_FAIL and the given message.
    h.FailNthCall(k, E_FAIL, u"Spojení se serverem bylo přerušeno.");
    const Ostrel o(&h);
    // Building the object is inside the try too. Any Exception is swallowed because only the
    // aftermath is checked, not the outcome.
    try {
      TplgAkcePrehledu akce(o, bHlav, &TridaZkusebnihoEditoru);
      akce.SpustAkci(s.novy ? GuidNovy(bHlav) : GuidOprava(bHlav));
    } catch (const Exception&) {
    }
    EXPECT_EQ(DrzeneZamky(h, k), 0) << "failed call " << k;
    // Checked after each run, so an editor left behind by one failure point is caught at that k.
    EXPECT_EQ(g_zivychEditoru, 0) << "call " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Pripady, BezZamkuPoChybe,
                         ::testing::Values(Scenar{"oprava_ok", false, true}, Scenar{"oprava_storno", false, false},
                                           Scenar{"novy_ok", true, true}, Scenar{"novy_storno", true, false}),
                         [](const auto& info) { return std::string(info.param.popis); });

// ---- Delete ---------------------------------------------------------------------------------------

TEST_F(AkcePrehledu, ThreeMarkedRowsAreDeletedByThreeBatchesAfterOneQuestion) {
  // The marked IDs take precedence over the current record 5.
  host.browse.markedIds = {3, 5, 7};
  host.QueueYesNo(true);
  Spust(bHlav, GuidZrusit(bHlav));
  // A single question, made from message 6 and the count as "%s (%d) ?", becomes for example
  // "<text> (3) ?" with the second argument "0".
  EXPECT_EQ(Texty(host.CallsOf(u"AskYesNo")),
            (std::vector<String>{HostCall{u"AskYesNo", {Format(u"%s (%d) ?", {plgHlaska(6), 3}), u"0"}}.Text()}));
  // true gives the template with the lock check; each marked ID is formatted into it and executed
  // as its own batch, in marked order.
  const String sablona = plgSkriptSmazani(Definice(), tHlav, true);
  EXPECT_THAT(ToUtf8(sablona), HasSubstr("RAISERROR("));
  EXPECT_EQ(host.ExecutedBatches(),
            (std::vector<String>{Format(sablona, {u"3"}), Format(sablona, {u"5"}), Format(sablona, {u"7"})}));
  EXPECT_EQ(Texty(host.CallsOf(u"RefreshBrowse")), (std::vector<String>{u"RefreshBrowse(True)"}));
  ExpectAllValidTsql(host.ExecutedBatches());
}

// Without marked rows, message 5 asks about the current record. Answering No deletes nothing, but
// the browse is still refreshed.
TEST_F(AkcePrehledu, WithoutMarkedRowsTheCurrentOneIsAskedAboutAndANoDeletesNothing) {
  host.QueueYesNo(false);
  Spust(bHlav, GuidZrusit(bHlav));
  ASSERT_EQ(host.CallsOf(u"AskYesNo").size(), 1u);
  EXPECT_EQ(host.CallsOf(u"AskYesNo")[0].arguments.at(0), plgHlaska(5));
  EXPECT_TRUE(host.ExecutedBatches().empty());
  EXPECT_EQ(host.CallsOf(u"RefreshBrowse").size(), 1u);
}

// The second delete batch fails with message 121, as a lock held in another editor would make it.
// The error reaches the caller with that message, ID 7 is never tried, and the refresh still
// happens once.
TEST_F(AkcePrehledu, ARowLockedInAnotherEditorStopsTheDeleteButTheBrowseIsRefreshed) {
  host.browse.markedIds = {3, 5, 7};
  host.QueueYesNo(true);
  host.FailNthCallOf(u"ExecSql", 2, E_FAIL, plgHlaska(121));
  try {
    Spust(bHlav, GuidZrusit(bHlav));
    ADD_FAILURE() << "the server's error was lost";
  } catch (const Exception& chyba) {
    EXPECT_EQ(chyba.Message(), plgHlaska(121));
  }
  EXPECT_EQ(host.ExecutedBatches().size(), 2u);
  EXPECT_EQ(host.CallsOf(u"RefreshBrowse").size(), 1u);
}

// ---- First free number ----------------------------------------------------------------------------

struct PrvniVolny {
  const char* popis;
  // Bounds of the range, the host procedure's answer, and the number NajdiPrvniVolny must return.
  int32_t min, max;
  Variant odpoved;
  int32_t vysledek;
};

class NajdiPrvniVolny : public AkcePrehledu, public ::testing::WithParamInterface<PrvniVolny> {};

// The procedure's answer counts only if it lies within [min, max]: with 1..999, 7 is kept while
// NULL and 1000 give -1, and with 10..999, 0 gives -1. When min exceeds max, -1 comes back without
// calling the host. The condition Kod='A' travels as N'Kod=''A''' with its apostrophes doubled.
TEST_P(NajdiPrvniVolny, AnswersTheHostsNumberOnlyWithinTheRange) {
  const PrvniVolny& p = GetParam();
  host.OnQueryContaining(u"EXEC dbo.hp_NajdiPrvniVolny").Returns({u""}, {{p.odpoved}});
  const TplgAkcePrehledu akce(ostrel, bHlav, nullptr);
  EXPECT_EQ(akce.NajdiPrvniVolny(tHlav, u"Cislo", u"Kod='A'", p.min, p.max, true), p.vysledek);
  if (p.min > p.max) {
    EXPECT_TRUE(host.Calls().empty());
  } else {
    EXPECT_EQ(host.OpenedQueries(),
              (std::vector<String>{Format(u"EXEC dbo.hp_NajdiPrvniVolny N'KTabHlav',N'Cislo',%d,%d,N'Kod=''A''',0,1",
                                          {p.min, p.max})}));
    ExpectAllValidTsql(host.OpenedQueries());
  }
}

INSTANTIATE_TEST_SUITE_P(Pripady, NajdiPrvniVolny,
                         ::testing::Values(PrvniVolny{"min_nad_max", 10, 5, Variant(7), -1},
                                           PrvniVolny{"v_rozsahu", 1, 999, Variant(7), 7},
                                           PrvniVolny{"null", 1, 999, Variant::Null(), -1},
                                           PrvniVolny{"pod_rozsahem", 10, 999, Variant(0), -1},
                                           PrvniVolny{"nad_rozsahem", 1, 999, Variant(1000), -1}),
                         [](const auto& info) { return std::string(info.param.popis); });

// tZadna gives no table name, so the answer is -1 without any host call.
TEST_F(AkcePrehledu, ATableWithoutANameHasNoFreeNumber) {
  const TplgAkcePrehledu akce(ostrel, bHlav, nullptr);
  EXPECT_EQ(akce.NajdiPrvniVolny(tZadna, u"Cislo", u"", 1, 10, false), -1);
  EXPECT_TRUE(host.Calls().empty());
}

// ---- The header ID of a nested command -------------------------------------------------------------

TEST_F(AkcePrehledu, ALineBrowseOpenedFromTheHeadersEditorGetsTheHeaderIDFromTheEditorsRecord) {
  // The header session is 7 and stands on 99, but its editor loaded a row whose ID is 5, so an
  // answer of 5 rather than 99 shows that the editor's record decides.
  host.browse.sessionId = 7;
  host.browse.currentId = Variant(99);  // the header browse stands elsewhere: the editor decides
  host.OnQuery(kSelectHlav + u"99").Returns(kSloupceHlav, {RadekHlav(5, Variant::Null())});
  Ulozeni(5);
  int32_t idHlavicky = -1;
  ScriptedSession radky;
  radky.browse.sessionId = 8;
  radky.browse.systemName = u"hvw_Radky";
  radky.SetOwner(&host);
  // Called when the editor opens a browse. It plays the host running the line browse's command as
  // a nested run: it registers the inner session, reads the header ID through a line action, and
  // unregisters again.
  host.onOpenBrowse = [&](int32_t, const String&) {
    // The host runs the line browse's command as a nested run owned by the header's session.
    const Ostrel vnitrni(&radky);
    SpravceOstrelu().PridejOstrel(vnitrni);
    {
      TplgAkcePrehledu akceRadku(vnitrni, bRadky, nullptr);
      EXPECT_TRUE(akceRadku.GetIDHlavicky(idHlavicky));
    }
    SpravceOstrelu().OdeberOstrel(vnitrni);
  };
  g_uzivatel = [&](TZkusebniEditor& editor) {
    // Opening a browse through the editor's own session is what triggers onOpenBrowse while the
    // header editor is still open.
    editor.Akce().FOstrel().OpenBrowse(plgPosunCislaPrehledu + 4, u"");
    editor.Storno();
  };
  Spust(bHlav, GuidOprava(bHlav));
  EXPECT_EQ(idHlavicky, 5);
  // The ID came from the header's editor, not from asking the line session for its current record.
  EXPECT_TRUE(radky.CallsOf(u"GetCurrentId").empty());
}

// With no editor open on the header, the header ID is the owner session's current record: 42 is
// written into the line row's IDHlavicky.
TEST_F(AkcePrehledu, WithoutAnOpenEditorTheHeaderIDIsTheOwnerBrowsesCurrentRecord) {
  host.browse.sessionId = 7;
  host.browse.currentId = Variant(42);
  const TplgAkcePrehledu akceHlavicky(ostrel, bHlav, nullptr);
  ScriptedSession radky;
  radky.browse.sessionId = 8;
  radky.SetOwner(&host);
  const Ostrel vnitrni(&radky);
  SpravceOstrelu().PridejOstrel(vnitrni);
  {
    TplgAkcePrehledu akceRadku(vnitrni, bRadky, nullptr);
    // A one-field dataset, opened with a row appended, so that IDHlavicky can take a value.
    TplgQuery radek(nullptr);
    TField& pole = NewField<TIntegerField>(radek, u"IDHlavicky");
    radek.Open();
    radek.Append();
    EXPECT_TRUE(akceRadku.NastavIDHlavickyDoRadku(pole));
    EXPECT_EQ(pole.AsInteger(), 42);
  }
  SpravceOstrelu().OdeberOstrel(vnitrni);
}

// With no owner session, the call returns false and shows the error text to the user instead of
// throwing.
TEST_F(AkcePrehledu, WithoutAnOwnerSessionTheHeaderIDIsAnErrorShownToTheUser) {
  TplgAkcePrehledu akce(ostrel, bRadky, nullptr);
  int32_t id = -1;
  EXPECT_FALSE(akce.GetIDHlavicky(id));
  EXPECT_EQ(host.ShownErrors(), (std::vector<String>{u"NastavIDHlavickyDoRadku: Není přiřazen OstrelVlastnik!"}));
}

// ---- Through the run's dispatch ---------------------------------------------------------------------

// Without a scope of the test's own: the dispatch puts the definitions it was given in force.
TEST(DispecerAkci, TheRunsDispatchCreatesTheBrowsesActionObjectOnItsDefinitionsAndRunsTheCommand) {
  // There is no fixture here, so the test builds and registers its session itself and clears
  // g_uzivatel at the end.
  ScriptedSession host;
  host.browse.systemName = u"hvw_Hlav";
  host.browse.currentId = Variant(5);
  host.environment.spid = 55;
  host.OnQuery(kSelectHlav + u"5").Returns(kSloupceHlav, {RadekHlav(5, Variant::Null())});
  host.OnQueryContaining(u"UPDATE KTabHlav SET").Returns({u""}, {{Variant(5)}});
  const Ostrel ostrel(&host);
  SpravceOstrelu().PridejOstrel(ostrel);
  bool ukazan = false;
  g_uzivatel = [&](TZkusebniEditor& editor) {
    ukazan = true;
    editor.Ok();
  };
  // The dispatch builds the action object for bHlav, runs the lower-case Edit GUID and frees the
  // object. The three queries are the load, taking the lock and releasing it.
  plgSpustAkciPrehledu(Definice(), ostrel, bHlav, LowerCase(GuidOprava(bHlav)));
  g_uzivatel = nullptr;
  EXPECT_TRUE(ukazan);
  EXPECT_EQ(host.OpenedQueries().size(), 3u);
  EXPECT_EQ(SpravceOstrelu().VratAkcePrehledu(ostrel), nullptr) << "the object is freed after its command";
  SpravceOstrelu().OdeberOstrel(ostrel);
  EXPECT_EQ(g_zivychEditoru, 0);
}

TEST_F(AkcePrehledu, TheMakersClassLoadsTheHostsSettingsOncePerLoad) {
  // Zapomen resets the settings to unloaded, so the count of queries below starts from zero.
  HGlob().Zapomen();
  host.OnQuery(u"SELECT * FROM TabHGlob")
      .Returns({u"DelkaPoziceKV", u"ZarovnaniPoziceKV", u"DelkaRegCislaZbozi", u"ZarovnaniRegCislaZbozi"},
               {{Variant(4), Variant(2), Variant(6), Variant(2)}});
  { const TplgAkcePrehledu_Korvex bezOstrelu(Ostrel(), bHlav, nullptr); }
  // An object built without a session does not load the settings.
  EXPECT_FALSE(HGlob().JeNacten());
  { const TplgAkcePrehledu_Korvex prvni(ostrel, bHlav, nullptr); }
  { const TplgAkcePrehledu_Korvex druhy(ostrel, kExtAkce[1]); }
  EXPECT_TRUE(HGlob().JeNacten());
  EXPECT_EQ(HGlob().DelkaRegCislaZbozi, 6);
  // Both objects with a session share one load. The first runs SELECT * FROM TabHGlob, and the
  // second, built from external definition 1, reuses that load; the third column gives
  // DelkaRegCislaZbozi 6.
  EXPECT_EQ(host.OpenedQueries().size(), 1u);
  // Forgets again so that later tests start with the settings unloaded.
  HGlob().Zapomen();
}

// ---- SQL literals of field values --------------------------------------------------------------------

class HodnotaProSQLTest : public ::testing::Test {
 protected:
  // A comma as decimal separator and dots as thousand and time separators: any literal that
  // followed the locale would come out differently. TearDown restores the saved settings.
  void SetUp() override {
    ulozene_ = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
    FormatSettings.TimeSeparator = u'.';
  }
  void TearDown() override { FormatSettings = ulozene_; }

  // Builds a one-field dataset of type F, appends a row, sets the value and returns what
  // HodnotaProSQL makes of that field.
  template <class F>
  String Literal(const Variant& hodnota) {
    TplgQuery data(nullptr);
    F& pole = NewField<F>(data, u"Pole");
    data.Open();
    data.Append();
    pole.SetValue(hodnota);
    return HodnotaProSQL(pole);
  }

  TFormatSettings ulozene_;
};

// Floats always use a dot and six decimals, whatever the locale. Date 0 gives NULL. Date-times
// become 'yyyymmdd hh:mm:ss.zzz' and times 'hh:mm:ss.zzz'. Wide text gets N'' and narrow text
// plain quotes, with apostrophes doubled. Integers are written as plain digits and booleans as 1
// or 0. A blob is hex per byte, so 00, 7F, FF gives 0x007FFF.
TEST_F(HodnotaProSQLTest, EveryFieldKindHasItsLiteralWhateverTheLocale) {
  EXPECT_EQ(Literal<TFloatField>(1234.5), u"1234.500000");
  EXPECT_EQ(Literal<TFloatField>(-1234567.125), u"-1234567.125000");
  EXPECT_EQ(Literal<TDateTimeField>(Variant::FromDate(0)), u"NULL");
  EXPECT_EQ(Literal<TDateTimeField>(Variant::FromDate(EncodeDate(2025, 3, 1) + EncodeTime(13, 45, 6, 789))),
            u"'20250301 13:45:06.789'");
  EXPECT_EQ(Literal<TTimeField>(Variant::FromDate(EncodeTime(0, 0, 0, 0))), u"'00:00:00.000'");
  EXPECT_EQ(Literal<TWideStringField>(u"O'Neil"), u"N'O''Neil'");
  EXPECT_EQ(Literal<TWideMemoField>(u"a\r\nb'"), u"N'a\r\nb'''");
  EXPECT_EQ(Literal<TStringField>(u"O'Neil"), u"'O''Neil'");
  EXPECT_EQ(Literal<TMemoField>(u"x"), u"'x'");
  EXPECT_EQ(Literal<TIntegerField>(-7), u"-7");
  EXPECT_EQ(Literal<TSmallintField>(300), u"300");
  EXPECT_EQ(Literal<TByteField>(255), u"255");
  EXPECT_EQ(Literal<TLargeintField>(int64_t{5000000000}), u"5000000000");
  EXPECT_EQ(Literal<TBooleanField>(true), u"1");
  EXPECT_EQ(Literal<TBooleanField>(false), u"0");
  EXPECT_EQ(Literal<TWideStringField>(Variant::Null()), u"NULL");
  EXPECT_EQ(Literal<TIntegerField>(Variant::Null()), u"NULL");
  EXPECT_EQ(Literal<TBlobField>(String(u"\x00\x7F\xFF", 3)), u"0x007FFF");
}

}  // namespace

// ---- Editor controllers ----------------------------------------------------------------------------

namespace {

// Set by the controller's destructor, so the test can see when reference counting destroys the
// object.
bool g_controllerZrusen = false;

class TZkusebniController final : public TplgEditorControllerBase {
 public:
  ~TZkusebniController() override { g_controllerZrusen = true; }
};

TEST(EditorController, IsAnIUnknownThatLivesWhileTheHostHoldsIt) {
  g_controllerZrusen = false;
  // Share wraps the new controller, and the test then holds the only reference to it.
  ComPtr<IUnknown> controller = ComPtr<IUnknown>::Share(new TZkusebniController());
  void* jiny = nullptr;
  // A request for an interface the controller does not implement fails with E_NOINTERFACE and
  // leaves the out-pointer null.
  EXPECT_EQ(controller->QueryInterface(IID_IOstrel, &jiny), E_NOINTERFACE);
  EXPECT_EQ(jiny, nullptr);
  void* unknown = nullptr;
  // IUnknown returns the same object and adds a reference, which is released by hand two lines
  // below; the object survives that release because the ComPtr still holds its own reference.
  ASSERT_EQ(controller->QueryInterface(IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(unknown, controller.Get());
  static_cast<IUnknown*>(unknown)->Release();
  EXPECT_FALSE(g_controllerZrusen);
  // Resetting the ComPtr drops the last reference, which runs the destructor.
  controller = ComPtr<IUnknown>();
  EXPECT_TRUE(g_controllerZrusen);
  EXPECT_EQ(plgEditorControllery().size(), 1u) << "the plug-in offers the host no controllers";
}

}  // namespace
