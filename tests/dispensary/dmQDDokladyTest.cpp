// The document browses' commands: a new document's series, direction, warehouse and number, the
// automatic realization after the editor, the delete guard's messages and the related browses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dispensary/dmQDDoklady.h"
#include "tests/dispensary/VydejnaSada.h"

namespace vydejna_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The record of KTabQDDoklady as the edit session loads it; the pre-inserted row holds the lock.
QueryResult NactenyDoklad(int32_t id, const char16_t* rada, int32_t cislo, int32_t druh) {
  // BlokovaniEditoru 55 is the lock value the pre-inserted row carries. The INSERT check in
  // TheOnlySeriesIsTakenWithoutAQuestion expects 55 in its VALUES.
  return NactenyZaznam(tQDDoklady, {{u"ID", Variant(id)},
                                    {u"Rada", Variant(String(rada))},
                                    {u"Cislo", Variant(cislo)},
                                    {u"CisloSkladu", Variant(String(u"001"))},
                                    {u"DruhPohybu", Variant(druh)},
                                    {u"Realizovano", Variant(false)},
                                    {u"BlokovaniEditoru", Variant(55)}});
}

// One New scenario: the direction, the series the table returns, whether a pick is confirmed, and
// the series expected on the record.
struct TRada {
  bool vydej;
  std::vector<const char16_t*> rady;  // the series the table offers
  bool vybrat;                        // the user picks (else cancels the pick)
  const char16_t* ocekavana;          // the series of the new document, null when abandoned
};

class NovyDoklad : public SezeniVydejny {
 protected:
  // Runs New on the loan or return browse; answers whether the editor was shown, with the record
  // it showed in `zaznam` (series|number|direction|warehouse).
  bool Novy(const TRada& p, std::string& zaznam) {
    // Loans use document direction 0 and series filter pohyb 1. Returns use direction 1 and filter
    // 2. A series with pohyb 0 serves both.
    const int32_t druh = p.vydej ? 0 : 1;
    const String pohyb = p.vydej ? u"1" : u"2";
    QueryResult rady{{u"Rada"}, {}};
    for (const char16_t* r : p.rady) rady.rows.push_back({Variant(String(r))});
    host.OnQuery(u"select Rada from KTabQDRady where pohyb in (0," + pohyb + u")").Returns(rady);
    // A pick is queued only when the table holds other than exactly one series. A confirmed pick
    // always answers "B", whatever was offered.
    if (p.rady.size() != 1) p.vybrat ? host.QueuePick(Variant(String(u"B"))) : host.QueuePickCancelled();
    const String rada = p.ocekavana ? String(p.ocekavana) : String();
    // Must match the number query exactly, including its \r and indentation. It returns 1, so the
    // new document gets number 1. When the command is abandoned the series is empty and this query
    // is never reached.
    host.OnQuery(u"select isnull((select max(cislo)\r                 from KTabQDDoklady\r"
                 u"                 where Rada=N'" + rada + u"' and druhPohybu=" + IntToStr(druh) +
                 u" and CisloSkladu=N'001'),0)+1")
        .Returns({u""}, {{Variant(1)}});
    // The INSERT yields ID 7, and the record is then reloaded by ID=7 for the editor.
    host.OnQueryMatching("^INSERT KTabQDDoklady\\(").Returns({u""}, {{Variant(7)}});
    host.OnQueryMatching("^SELECT ID,Rada,.* FROM KTabQDDoklady WHERE ID=7$")
        .Returns(NactenyDoklad(7, p.ocekavana ? p.ocekavana : u"", 1, druh));
    host.OnQueryMatching("^UPDATE KTabQDDoklady SET").Returns({u""}, {{Variant(7)}});
    // The browse's system name tells the command which view it runs on.
    host.browse.systemName = p.vydej ? u"hvw_QDDokladyVydej" : u"hvw_QDDokladyPrijem";
    bool ukazan = false;
    // Stands in for the user in the editor: it captures series, number, direction and warehouse,
    // then confirms with Ok.
    g_uzivatel = [&](TZkusebniEditor& editor) {
      ukazan = true;
      zaznam = ToUtf8(editor.Pole(u"Rada").AsString() + u"|" + editor.Pole(u"Cislo").AsString() + u"|" +
                      editor.Pole(u"DruhPohybu").AsString() + u"|" + editor.Pole(u"CisloSkladu").AsString());
      editor.Ok();
    };
    if (p.vydej) {
      TdmQDDokladyVydej akce(ostrel, bQDDokladyVydej, &TridaZkusebnihoEditoru);
      // New is run through its GUID from the browse's definition, with TridaZkusebnihoEditoru as
      // the editor class.
      akce.SpustAkci(Vydejna().Prehled(bQDDokladyVydej)->GUID_ActionNew);
    } else {
      TdmQDDokladyPrijem akce(ostrel, bQDDokladyPrijem, &TridaZkusebnihoEditoru);
      akce.SpustAkci(Vydejna().Prehled(bQDDokladyPrijem)->GUID_ActionNew);
    }
    // The callback captures this function's locals by reference. Clearing it keeps later editors
    // from writing into dead variables.
    g_uzivatel = nullptr;
    return ukazan;
  }
};

TEST_F(NovyDoklad, TheOnlySeriesIsTakenWithoutAQuestion) {
  for (const bool vydej : {true, false}) {
    std::string zaznam;
    EXPECT_TRUE(Novy({vydej, {u"A"}, false, u"A"}, zaznam));
    // The number is 1 in both directions because the number query is filtered by druhPohybu and
    // the mocked query returns 1.
    EXPECT_EQ(zaznam, vydej ? "A|1|0|001" : "A|1|1|001") << "direction and warehouse, number 1 in both directions";
  }
  // With exactly one series, no pick dialog is shown.
  EXPECT_THAT(host.CallsOf(u"SelectFromBrowse"), IsEmpty());
  const auto sql = SqlBehu();
  // The third statement run is the INSERT, carrying series A, number 1, warehouse 001, direction 0
  // and lock 55.
  EXPECT_THAT(ToUtf8(sql.at(2)), HasSubstr("(Rada,Cislo,CisloSkladu,DruhPohybu,BlokovaniEditoru)VALUES(N'A',1,N'001',0,55)"));
  // The current warehouse is requested once per New, here twice across the two directions.
  EXPECT_EQ(host.CallsOf(u"GetCurrentWarehouse").size(), 2u);
}

TEST_F(NovyDoklad, NoneOrSeveralSeriesLetTheUserPickAndACancelledPickAbandonsTheCommand) {
  const TRada pripady[] = {
      {true, {}, true, u"B"},              // none: the pick shows an empty browse
      {true, {u"A", u"B"}, true, u"B"},    // several
      {false, {u"A", u"B"}, true, u"B"},   // several series for returns
      {true, {u"A", u"B"}, false, nullptr},  // the pick cancelled
  };
  for (const TRada& p : pripady) {
    SCOPED_TRACE(p.rady.size());
    host.ClearLog();
    std::string zaznam;
    const bool ukazan = Novy(p, zaznam);
    // The editor appears exactly when a series ends up chosen.
    EXPECT_EQ(ukazan, p.ocekavana != nullptr);
    const auto vyber = host.CallsOf(u"SelectFromBrowse");
    // The pick is shown once in every case, even when the table holds no series at all.
    ASSERT_EQ(vyber.size(), 1u);
    // The pick arguments are the host number of the series browse, the Rada column, a filter for
    // the direction, the dialog title and "0".
    EXPECT_THAT(vyber[0].arguments,
                ElementsAre(IntToStr(HostitelskeCislo(bQDRady)), u"Rada",
                            p.vydej ? u"hvw_QDRady.pohyb in (0,1)" : u"hvw_QDRady.pohyb in (0,2)",
                            u"Výběr řady dokladu výdejny", u"0"));
    if (!p.ocekavana) {
      // An abandoned command writes no record: no statement contains INSERT.
      for (const String& s : SqlBehu()) EXPECT_THAT(ToUtf8(s), ::testing::Not(HasSubstr("INSERT"))) << "no record";
    } else {
      EXPECT_EQ(zaznam, p.vydej ? "B|1|0|001" : "B|1|1|001");
    }
  }
}

TEST_F(NovyDoklad, ASeriesThatRealizesAtOnceRealizesTheSavedDocumentAndTheWindowClosesItself) {
  // The driver expects the editor window first, then the realization window.
  ScriptedDriver driver;
  driver.When(u"TZkusebniEditor");
  driver.When(u"Realizace dokladů Brenolu");  // nothing to do: it closes by itself
  // The realization query lists document 7 as waiting to be realized.
  host.OnQuery(kDotazRealizace).Returns(DokladyKRealizaci({{7, u"A", 1, false, false}}));
  host.OnQuery(u"select Rada from KTabQDRady where pohyb in (0,1)").Returns({u"Rada"}, {{Variant(String(u"A"))}});
  host.OnQueryContaining(u"select isnull((select max(cislo)").Returns({u""}, {{Variant(1)}});
  host.OnQueryMatching("^INSERT KTabQDDoklady\\(").Returns({u""}, {{Variant(7)}});
  host.OnQueryMatching("^SELECT ID,Rada,.* FROM KTabQDDoklady WHERE ID=7$").Returns(NactenyDoklad(7, u"A", 1, 0));
  host.OnQueryMatching("^UPDATE KTabQDDoklady SET").Returns({u""}, {{Variant(7)}});
  host.browse.systemName = u"hvw_QDDokladyVydej";
  // Starting at 99 shows that the command resets DokladKRealizaci to 0 before the editor opens.
  DokladKRealizaci = 99;  // left over: the action starts from 0
  g_uzivatel = [](TZkusebniEditor& editor) {
    EXPECT_EQ(DokladKRealizaci, 0);
    editor.Ok();
    // Set only after Ok, as the validation would do, so the realization that follows targets 7.
    DokladKRealizaci = editor.Pole(u"ID").AsInteger();  // what the document editor's validation does
  };
  TdmQDDokladyVydej akce(ostrel, bQDDokladyVydej, &TridaZkusebnihoEditoru);
  akce.SpustAkci(Vydejna().Prehled(bQDDokladyVydej)->GUID_ActionNew);
  g_uzivatel = nullptr;
  // The command puts the value back to 0 after realizing.
  EXPECT_EQ(DokladKRealizaci, 0);
  const auto sql = SqlBehu();
  ASSERT_GE(sql.size(), 6u);
  // The editor's UPDATE comes sixth from the end. After it, five realization statements run:
  // create the marking table, mark ID 7, run the realization query, execute the procedure for 7,
  // and drop the table.
  EXPECT_THAT(ToUtf8(sql[sql.size() - 6]), HasSubstr("UPDATE KTabQDDoklady SET"));
  EXPECT_THAT(std::vector<String>(sql.end() - 5, sql.end()),
              ElementsAre(Vytvoreni(u"#TabKvrOznacIDProRealQD"), u"INSERT #TabKvrOznacIDProRealQD(ID) VALUES(7)\r",
                          String(kDotazRealizace), u"EXEC KEP_QD_RealizaceDokladu @ID=7",
                          Zruseni(u"#TabKvrOznacIDProRealQD")));
  // The editor closes with result 1. The realization window is shown and hidden without any
  // scripted input.
  EXPECT_THAT(driver.Log(), ElementsAre(u"open TZkusebniEditor \"\"", u"close 1",
                                        u"show TAkceList \"Realizace dokladů Brenolu\"",
                                        u"hide TAkceList \"Realizace dokladů Brenolu\""));
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST_F(NovyDoklad, WithoutASavedDocumentToRealizeNothingIsRealized) {
  host.OnQuery(u"select Rada from KTabQDRady where pohyb in (0,1)").Returns({u"Rada"}, {{Variant(String(u"A"))}});
  host.OnQueryContaining(u"select isnull((select max(cislo)").Returns({u""}, {{Variant(1)}});
  host.OnQueryMatching("^INSERT KTabQDDoklady\\(").Returns({u""}, {{Variant(7)}});
  host.OnQueryMatching("^SELECT ID,Rada,.* FROM KTabQDDoklady WHERE ID=7$").Returns(NactenyDoklad(7, u"A", 1, 0));
  host.browse.systemName = u"hvw_QDDokladyVydej";
  // Cancelling the editor means no document is saved, so no statement may mention Realizace.
  g_uzivatel = [](TZkusebniEditor& editor) { editor.SetModalResult(mrCancel); };
  TdmQDDokladyVydej akce(ostrel, bQDDokladyVydej, &TridaZkusebnihoEditoru);
  akce.SpustAkci(Vydejna().Prehled(bQDDokladyVydej)->GUID_ActionNew);
  g_uzivatel = nullptr;
  for (const String& s : SqlBehu()) EXPECT_EQ(s.find(u"Realizace"), String::npos) << ToUtf8(s);
}

// ---- Delete --------------------------------------------------------------------------------

class SmazaniDokladu : public SezeniVydejny {};

// The first two numbers (one with a leading space) are shown as the texts paired with them. A
// plain text, and a number without a paired text, are shown unchanged.
TEST_F(SmazaniDokladu, TheGuardsMessageNumbersAreShownAsTheirTextsAndOtherErrorsAsTheyAre) {
  struct Pripad {
    const char16_t* chyba;
    const char16_t* zobrazena;
  };
  for (const Pripad p : {Pripad{u"5050049", u"Doklad je již realizován."},
                         Pripad{u" 5050050", u"Některé položky dokladu již byly vráceny - nelze smazat."},
                         Pripad{u"Doklad Brenolu je zamčen.", u"Doklad Brenolu je zamčen."},
                         Pripad{u"5050062", u"5050062"}}) {
    SCOPED_TRACE(ToUtf8(p.chyba));
    host.ClearLog();
    host.browse.systemName = u"hvw_QDDokladyPrijem";
    host.browse.currentId = Variant(5);
    // The confirmation question is answered yes, so the DELETE is attempted.
    host.QueueYesNo(true);
    host.OnQueryContaining(u"DELETE KTabQDDoklady WHERE ID=@ID").Fails(p.chyba);
    TdmQDDokladyPrijem akce(ostrel, bQDDokladyPrijem, nullptr);
    // The failure must not escape SpustAkci. Exactly one error is shown, and the browse is still
    // refreshed once.
    EXPECT_NO_THROW(akce.SpustAkci(Vydejna().Prehled(bQDDokladyPrijem)->GUID_ActionDelete));
    EXPECT_THAT(host.ShownErrors(), ElementsAre(p.zobrazena));
    EXPECT_EQ(host.CallsOf(u"RefreshBrowse").size(), 1u);
  }
}

// ---- Related browses -------------------------------------------------------------------------

struct PripadPrehledu {
  bool vydej;
  const char* akce;
  std::vector<int32_t> oznacene;
  int32_t prehled;
  const char16_t* podminka;
};

class SouvisejiciPrehledy : public SezeniVydejny {
 protected:
  void Spust(bool vydej, const char* akce) {
    const TplgBrowse browse = vydej ? bQDDokladyVydej : bQDDokladyPrijem;
    // Casts to the common base so both branches of the conditional have one type.
    const TplgAkcePrehledu& objekt = vydej ? static_cast<const TplgAkcePrehledu&>(vydej_) : prijem_;
    for (int i = 0; i < objekt.SeznamAkci().Count(); ++i) {
      if (ToUtf8(objekt.SeznamAkci().Objects(i)->NazevSys) != akce) continue;
      // The browse's system name is set to the view of the document browse before the action runs.
      host.browse.systemName = Vydejna().Prehled(browse)->JmenoView;
      objekt.SeznamAkci().Objects(i)->Akce();
      return;
    }
    FAIL() << "no action " << akce;
  }
  TdmQDDokladyVydej vydej_{ostrel, bQDDokladyVydej, nullptr};
  TdmQDDokladyPrijem prijem_{ostrel, bQDDokladyPrijem, nullptr};
};

TEST_F(SouvisejiciPrehledy, OpenTheirBrowseForTheCurrentDocumentOrForTheMarkedOnes) {
  // PrehledPolozek and Dokumenty filter by IDDoklad. VydejkaOZ opens browse 18: it uses :IDDZ for
  // the current row, or a subquery mapping marked documents to their IDDZ.
  const PripadPrehledu pripady[] = {
      {true, "PrehledPolozek", {}, HostitelskeCislo(bQDPohybyVydejRO), u"hvw_QDPohybyVydejRO.IDDoklad=:ID"},
      {true, "PrehledPolozek", {3, 4}, HostitelskeCislo(bQDPohybyVydejRO), u"hvw_QDPohybyVydejRO.IDDoklad in (3,4)"},
      {false, "PrehledPolozek", {}, HostitelskeCislo(bQDPohybyPrijemRO), u"hvw_QDPohybyPrijemRO.IDDoklad=:ID"},
      {false, "PrehledPolozek", {3, 4}, HostitelskeCislo(bQDPohybyPrijemRO), u"hvw_QDPohybyPrijemRO.IDDoklad in (3,4)"},
      {true, "Dokumenty", {}, HostitelskeCislo(bQDDokumenty), u"hvw_QDDokumenty.IDDoklad=:ID"},
      {false, "Dokumenty", {3, 4, 5}, HostitelskeCislo(bQDDokumenty), u"hvw_QDDokumenty.IDDoklad in (3,4,5)"},
      {true, "VydejkaOZ", {}, 18, u"TabDokladyZbozi.ID=:IDDZ"},
      {false, "VydejkaOZ", {3}, 18,
       u"TabDokladyZbozi.ID in(select D.IDDZ from KTabQDDoklady D where D.ID in(3))"},
  };
  for (const PripadPrehledu& p : pripady) {
    SCOPED_TRACE(std::string(p.akce) + (p.vydej ? " loans " : " returns ") + std::to_string(p.oznacene.size()));
    host.ClearLog();
    // An empty marked list makes the command use the current-row condition with its bound
    // parameter.
    host.browse.markedIds = p.oznacene;
    Spust(p.vydej, p.akce);
    const auto otevreni = host.CallsOf(u"OpenBrowse");
    ASSERT_EQ(otevreni.size(), 1u);
    EXPECT_THAT(otevreni[0].arguments, ElementsAre(IntToStr(p.prehled), p.podminka));
    // Each condition, passed through SVazbami, must parse inside a SELECT.
    ExpectAllValidTsql({u"SELECT * FROM T WHERE " + SVazbami(p.podminka)});
  }
}

TEST_F(SouvisejiciPrehledy, WithoutACurrentRowNothingHappens) {
  // Three forms of "no current row" are tried: an unassigned Variant, Null and 0. A marked row is
  // set each time, and it does not stand in for the missing current row.
  for (const Variant& zadny : {Variant(), Variant::Null(), Variant(0)}) {
    host.browse.currentId = zadny;
    host.browse.markedIds = {3};
    for (const char* akce : {"PrehledPolozek", "Dokumenty", "VydejkaOZ", "GenerVydDoSpotery"}) Spust(true, akce);
  }
  EXPECT_THAT(host.CallsOf(u"OpenBrowse"), IsEmpty());
  // Unlike the host-browse commands, these run no SQL at all.
  EXPECT_THAT(Sql(), IsEmpty());
}

TEST_F(SouvisejiciPrehledy, IDsThatAreNotIntegersAreRefusedBeforeAnythingIsSent) {
  // The marked IDs arrive as text that is not a list of integers, and the command must throw
  // before opening or sending anything.
  host.browse.markedIdsText = u"3,4) OR (1=1";
  EXPECT_THROW(Spust(true, "PrehledPolozek"), Exception);
  host.browse.markedIdsText.clear();
  host.browse.currentId = Variant(String(u"3 OR 1=1"));
  EXPECT_THROW(Spust(true, "Dokumenty"), Exception);
  // Realizace also refuses a current ID that is not an integer.
  EXPECT_THROW(Spust(true, "Realizace"), Exception);
  EXPECT_THAT(host.CallsOf(u"OpenBrowse"), IsEmpty());
  // None of the refused commands sent any SQL or opened a browse.
  EXPECT_THAT(Sql(), IsEmpty());
}

}  // namespace
}  // namespace vydejna_test
