// What the dispensary's tests share: the dispensary's own prepared definitions and one world of
// strict scripted host sessions, which knows the host's settings every editor reads and the
// dispensary's browses under their host numbers. Window tests (editors, bar-code entry) drive the
// real windows and keep pictures a reviewer looks at (BRENOL_PICTURES=DIR keeps them, with PNGs
// where Chromium is installed); document tests may run the browse actions with a test editor
// that does what the test's user does when it is shown, and read the result windows.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/plgMain.h"
#include "core/plgSpravce.h"
#include "definitions/plgDefinice.h"
#include "dispensary/dmQDPohyby.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/uPomFunkQD.h"
#include "framework/PomFunkPlg.h"
#include "framework/plgAkce.h"
#include "framework/plgQuery.h"
#include "host/PictureDriver.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"
#include "sysrt/sysrt.h"
#include "vcl/DB.h"
#include "vcl/Forms.h"

namespace vydejna_test {

// The dispensary's definitions with their texts, prepared once per process.
inline const TplgDefinice& Vydejna() {
  PripravDefinice();
  DoplnTexty();
  return plgDefinice();
}

// ==== The dispensary's world =======================================================================

// The number under which the host's overview table knows a plug-in browse (its position + 100),
// and the host number that makes of it.
inline int32_t CisloVTabObecnyPrehled(TplgBrowse browse) { return 100 + browse; }
inline int32_t HostitelskeCislo(TplgBrowse browse) { return 100000 + CisloVTabObecnyPrehled(browse); }

// The host's global settings (TabHGlob) and the browses of the dispensary as the host's overview
// table knows them, by number and by view; no editor window has saved bounds.
inline void Prostredi(ScriptedSession& host) {
  host.OnQuery(u"SELECT * FROM TabHGlob")
      .Returns({u"DelkaPoziceKV", u"ZarovnaniPoziceKV", u"DelkaRegCislaZbozi", u"ZarovnaniRegCislaZbozi"},
               {{Variant(4), Variant(2), Variant(6), Variant(2)}});
  const TplgDefinice& definice = Vydejna();
  for (int i = 1; i <= definice.PosledniPrehled(); ++i) {
    const auto browse = static_cast<TplgBrowse>(i);
    const String& view = definice.Prehled(browse)->JmenoView;
    host.OnQuery(Format(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=%d", {CisloVTabObecnyPrehled(browse)}))
        .Returns({u"NazevSys"}, {{Variant(view)}});
    host.OnQuery(u"SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'" + view + u"'")
        .Returns({u"Cislo"}, {{Variant(CisloVTabObecnyPrehled(browse))}});
  }
  host.OnQueryContaining(u"FROM TabVelikostEditOkna")
      .Returns({u"FormLeft", u"FormTop", u"FormWidth", u"FormHeight", u"Maximized"});
}

// The session stands in a dispensary browse on the row `currentId`.
inline void VPrehledu(ScriptedSession& host, TplgBrowse browse, const Variant& currentId = Variant::Null()) {
  host.browse.id = HostitelskeCislo(browse);
  host.browse.systemName = Vydejna().Prehled(browse)->JmenoView;
  host.browse.currentId = currentId;
}

// The columns of a table that an edit session loads (every physical column of its definition).
inline std::vector<String> SloupceZaznamu(TplgTabulka tabulka) {
  std::vector<String> sloupce;
  for (const TplgAtributTabulky& a : Vydejna().Tabulka(tabulka)->Atributy)
    if (a.Pocitany.empty() && !a.DalsiVlastnosti.Obsahuje(daMimoTabulku)) sloupce.push_back(a.JmenoSys);
  return sloupce;
}
// The query that loads the record `id` into an edit session.
inline String NacteniZaznamu(TplgTabulka tabulka, int32_t id) {
  String seznam;
  for (const String& s : SloupceZaznamu(tabulka)) seznam += (seznam.empty() ? u"" : u",") + s;
  return Format(u"SELECT %s FROM %s WHERE ID=%d", {seznam, Vydejna().Tabulka(tabulka)->JmenoSys, id});
}
// Its answer: the values given by column name, NULL elsewhere.
inline QueryResult NactenyZaznam(TplgTabulka tabulka, const std::map<String, Variant>& hodnoty) {
  QueryResult r{SloupceZaznamu(tabulka), {{}}};
  for (const String& s : r.columns) {
    const auto h = hodnoty.find(s);
    r.rows[0].push_back(h == hodnoty.end() ? Variant::Null() : h->second);
  }
  return r;
}

// The queries and batches of a session that change something (everything but SELECTs), in order.
inline std::vector<String> Zapisy(const ScriptedSession& host) {
  std::vector<String> zapisy;
  for (const HostCall& c : host.Calls()) {
    if ((c.method != u"OpenSql" && c.method != u"ExecSql") || c.arguments.empty()) continue;
    const String& sql = c.arguments[0];
    if (sql.starts_with(u"SELECT") || sql.starts_with(u"select") || sql.starts_with(u"IF EXISTS(SELECT")) continue;
    zapisy.push_back(sql);
  }
  return zapisy;
}

// A strict session in the dispensary's world (every query scripted, every question answered) that
// knows the host's settings and the dispensary's browse numbers, started from a current row with
// ID 1.
inline void PripravHostitele(ScriptedSession& host) {
  Prostredi(host);
  host.StrictQueries();
  host.RequireQueuedAnswers();
  host.browse.currentId = Variant(1);
}

// A test with the dispensary's definitions in force and a strict session; the process-wide values
// of the dispensary start empty. At the end nothing may have been refused, every batch the session
// received must be valid T-SQL and every window must be gone.
class SezeniVydejny : public ::testing::Test {
 protected:
  SezeniVydejny() : definice_(Vydejna()) {
    PripravHostitele(host);
    DokladKRealizaci = 0;
    HlavickaUlozena = false;
    KontextHlavicky = {};
  }
  ~SezeniVydejny() override {
    EXPECT_THAT(host.Violations(), ::testing::IsEmpty());
    std::vector<String> davky = host.ExecutedBatches();
    for (const String& dotaz : host.OpenedQueries()) davky.push_back(dotaz);
    ExpectAllValidTsql(davky);
    EXPECT_EQ(Screen().FormCount(), 0) << "every window of the run is gone";
  }

  // The SQL the session saw (queries and statements), in order.
  std::vector<String> Sql() const {
    std::vector<String> sql;
    for (const HostCall& c : host.Calls())
      if (c.method == u"ExecSql" || c.method == u"OpenSql") sql.push_back(c.arguments.at(0));
    return sql;
  }
  // The SQL without the look-ups every action makes (host settings, browse numbers, window bounds).
  std::vector<String> SqlBehu() const {
    std::vector<String> sql;
    for (const String& s : Sql())
      if (s != u"SELECT * FROM TabHGlob" && s.find(u"FROM TabObecnyPrehled") == String::npos &&
          s.find(u"TabVelikostEditOkna") == String::npos)
        sql.push_back(s);
    return sql;
  }

  const TplgDefinice& definice_;
  const TplgDefiniceAkci vynuceni_{definice_};
  ScriptedSession host;
  const Ostrel ostrel{&host};
};

// The same world for the tests of windows run as a host runs a command: statements must be
// scripted too, the session is registered as a run's is, and the host's global settings are read
// afresh by each test.
class PrisnyHostitel : public SezeniVydejny {
 protected:
  void SetUp() override {
    HGlob().Zapomen();
    host.StrictStatements();
    host.browse.currentId = Variant();
    SpravceOstrelu().PridejOstrel(ostrel);
  }
  void TearDown() override {
    SpravceOstrelu().OdeberOstrel(ostrel);
    HGlob().Zapomen();
  }
};

// Plays `beh` with the windows it shows pictured as pages (and PNGs, with BRENOL_PICTURES) in a
// folder of the test's name; answers the pages written.
inline std::vector<PictureDriver::Page> Vyfot(ScriptedDriver& driver, const std::string& nazev,
                                              const std::function<void()>& beh) {
  const char* cil = std::getenv("BRENOL_PICTURES");
  const std::filesystem::path slozka =
      (cil ? std::filesystem::path(cil) : std::filesystem::path(::testing::TempDir()) / "dispensary-pictures") / nazev;
  std::filesystem::remove_all(slozka);
  std::filesystem::create_directories(slozka);
  std::vector<PictureDriver::Page> stranky;
  {
    PictureDriver obrazky(driver, slozka);
    SysSetWindowDriver(&obrazky);
    struct Zpet {
      ScriptedDriver& driver;
      ~Zpet() { SysSetWindowDriver(&driver); }
    } zpet{driver};
    beh();
    stranky = obrazky.Pages();
  }
  const std::filesystem::path chromium = cil ? FindChromium() : std::filesystem::path();
  for (const PictureDriver::Page& stranka : stranky) {
    if (chromium.empty()) break;
    std::string chyba;
    EXPECT_TRUE(RenderPng(chromium, stranka.file, stranka.size,
                          std::filesystem::path(stranka.file).replace_extension(".png"), chyba))
        << chyba;
  }
  return stranky;
}

// The text of a written page.
inline std::string Obsah(const std::filesystem::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline String Hlaska(uint32_t cislo) { return plgHlaska(qdHlaska(cislo)); }

// ---- The test editor ------------------------------------------------------------------------------

class TZkusebniEditor;
// What the test's user does while the editor is shown; nothing leaves it with Cancel.
inline std::function<void(TZkusebniEditor&)> g_uzivatel;

class TZkusebniEditor final : public TForm, public IplgEditorZaznamu {
 public:
  TZkusebniEditor(TComponent* owner, TDataSource* data) : TForm(owner), data_(data) {
    OnShow = [this](TObject*) {
      if (g_uzivatel) g_uzivatel(*this);
    };
  }
  bool BylaZmena() const override { return true; }
  TDataSet& Zaznam() const { return *data_->DataSet(); }
  TField& Pole(StringView jmeno) const { return Zaznam().FieldByName(jmeno); }
  void Ok() {
    Zaznam().Post();
    SetModalResult(mrOk);
  }

 private:
  TDataSource* data_;
};

inline Owned<TCustomForm> VytvorZkusebniEditor(TComponent* owner, IOstrel*, TplgAkcePrehleduBase*, TDataSource* data) {
  return Make<TZkusebniEditor>(owner, data);
}
inline constinit const TplgTridaEditoru TridaZkusebnihoEditoru{.Jmeno = u"TZkusebniEditor",
                                                               .Create = &VytvorZkusebniEditor};

// A browse condition as the host runs it, its parameters bound to the current row's values.
inline String SVazbami(StringView podminka) {
  String text(podminka);
  for (const auto& [parametr, hodnota] : {std::pair<StringView, StringView>{u":IDPrikaz", u"11"}, {u":IDDZ", u"12"},
                                          {u":Doklad", u"13"}, {u":Alt", u"N'A'"}, {u":ID", u"14"}}) {
    for (size_t i; (i = text.find(parametr)) != String::npos;) text.replace(i, parametr.size(), hodnota);
  }
  return text;
}

// ---- Result windows -------------------------------------------------------------------------------

// A result window's rows as "state|series|number|text".
inline std::vector<std::string> RadkyVysledku(const IFormView& okno) {
  std::vector<std::string> radky;
  const std::optional<ControlView> seznam = okno.Control(u"ListView");
  for (const ListRowView& r : seznam->rows) {
    std::string radek = std::to_string(r.imageIndex);
    for (const auto& bunka : r.cells) radek += "|" + ToUtf8(bunka);
    radky.push_back(radek);
  }
  return radky;
}

// The answer to the realization run's query: ID, series, number, the issue-note switch and the
// realized flag of each document (the columns nobody reads hold plausible values).
struct TDokladRadek {
  int32_t id;
  const char16_t* rada;
  int32_t cislo;
  bool generovat;
  bool realizovano;
};
inline QueryResult DokladyKRealizaci(std::initializer_list<TDokladRadek> doklady) {
  QueryResult r{{u"ID", u"rada", u"cislo", u"IDZam", u"Gen", u"RadaOZ", u"RealizaceOZ", u"Polozky", u"Zam", u"Real"}, {}};
  for (const TDokladRadek& d : doklady)
    r.rows.push_back({Variant(d.id), Variant(String(d.rada)), Variant(d.cislo), Variant(0), Variant(d.generovat ? 1 : 0),
                      Variant(String(u"VY1")), Variant(1), Variant(1), Variant(0), Variant(d.realizovano ? 1 : 0)});
  return r;
}

// The texts the realization run sends, exactly.
inline constexpr const char16_t* kDotazRealizace =
    u"select D.ID,D.rada,D.cislo,isnull(D.IDZam,0)\r"
    u"      ,case when R.AutoGenerVydejkyDoSpotreby=1 AND exists(select * from KTabQDPohyby P where P.IDDoklad=D.ID "
    u"and P.spotreba=1) then 1 else 0 end \r"
    u"      ,isnull(R.RadaOZ,N''), case R.RealizaceOZ when 1 then 1 else 0 end\r"
    u"      ,case when exists(select * from KTabQDPohyby P where P.IDDoklad=D.ID) then 1 else 0 end\r"
    u"      ,isnull(Z.Cislo,0)\r"
    u"      ,case D.realizovano when 1 then 1 else 0 end\r"
    u"  from KtabQDDoklady D \r"
    u"    inner join KTabQDRady R on R.rada=D.rada\r"
    u"    left outer join tabCisZam Z on Z.ID=D.IDZam\r"
    u"  where D.ID in (SELECT X.ID FROM #TabKvrOznacIDProRealQD X) ";

inline String Vytvoreni(StringView tabulka) {
  const String t(tabulka);
  return u"IF OBJECT_ID('tempdb.." + t + u"')IS NULL CREATE TABLE " + t + u"(ID INT NOT NULL) ELSE TRUNCATE TABLE " + t;
}
inline String Zruseni(StringView tabulka) {
  const String t(tabulka);
  return u"IF OBJECT_ID('tempdb.." + t + u"') IS NOT NULL DROP TABLE " + t;
}

}  // namespace vydejna_test
