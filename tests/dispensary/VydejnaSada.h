// What the dispensary's window tests share: the dispensary's own prepared definitions, a host
// session standing in one of the dispensary's browses with the host's settings every editor reads,
// and the pictures a reviewer looks at (BRENOL_PICTURES=DIR keeps them, with PNGs where Chromium is
// installed).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/plgSpravce.h"
#include "definitions/plgDefinice.h"
#include "dispensary/qdDefinice.h"
#include "framework/PomFunkPlg.h"
#include "host/PictureDriver.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"
#include "sysrt/sysrt.h"

namespace vydejna_test {

// The dispensary's definitions with their texts, prepared once per process.
inline const TplgDefinice& Vydejna() {
  PripravDefinice();
  DoplnTexty();
  return plgDefinice();
}

// The number under which the host knows a plug-in browse: its position here + 100.
inline int32_t CisloVTabObecnyPrehled(TplgBrowse browse) { return 100 + browse; }
inline int32_t HostitelskeCislo(TplgBrowse browse) { return 100000 + CisloVTabObecnyPrehled(browse); }

// The host's global settings (TabHGlob) and the browses of the dispensary as the host's overview
// table knows them, by number and by view.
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

// A strict host in the dispensary's world: a query or statement nobody scripted, or a question
// without an answer, fails the test; the session is registered as a run's is; every batch it
// received must be valid T-SQL.
class PrisnyHostitel : public ::testing::Test {
 protected:
  void SetUp() override {
    HGlob().Zapomen();
    Prostredi(host);
    host.StrictQueries();
    host.StrictStatements();
    host.RequireQueuedAnswers();
    SpravceOstrelu().PridejOstrel(ostrel);
  }
  void TearDown() override {
    SpravceOstrelu().OdeberOstrel(ostrel);
    HGlob().Zapomen();
    EXPECT_THAT(host.Violations(), ::testing::IsEmpty());
    ExpectAllValidTsql(host.OpenedQueries());
    ExpectAllValidTsql(host.ExecutedBatches());
  }

  ScriptedSession host;
  Ostrel ostrel{&host};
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

}  // namespace vydejna_test
