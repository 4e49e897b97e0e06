// The removal batches: one for every object the installation creates, kind by kind in the order
// their dependencies allow, each dropping its object only where it exists, in the database that
// holds it, with names that cannot change what the batch does; all of it T-SQL that SQL Server
// 2008 parses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/plgKonfig.h"
#include "core/plgObjekt.h"
#include "definitions/MalaSada.h"
#include "definitions/plgDefinice.h"
#include "host/ScriptedSession.h"
#include "installer/plgDDL.h"
#include "installer/plgInstalace.h"
#include "installer/plgInstalaceKatalog.h"
#include "installer/plgOdstraneni.h"
#include "support/TsqlAssert.h"

namespace {

using ::testing::ElementsAre;

using katalog_instalace::Pripravene;

std::vector<std::string> U8(const std::vector<String>& texty) {
  std::vector<std::string> v;
  for (const String& t : texty) v.push_back(ToUtf8(t));
  return v;
}

std::vector<std::string> Davky(const std::vector<TplgDavkaOdstraneni>& davky) {
  std::vector<std::string> texty;
  for (const TplgDavkaOdstraneni& d : davky) texty.push_back(ToUtf8(d.Davka));
  return texty;
}

// "dbo.Name" of every object the installation creates on the empty database: tables, foreign
// keys, triggers, procedures, functions and the browse views (which registration creates).
std::set<std::string> VytvoreneObjekty() {
  AutomatickaInstalace = true;
  ScriptedSession session;
  katalog_instalace::Pouzij(session, katalog_instalace::Katalog(Pripravene()).Odpovedi(false));
  plgOtevriInstalaci(Ostrel(&session), plgDefinice(), PluginKonfig());
  AutomatickaInstalace = false;
  static const std::regex kVytvoreni(
      R"((?:CREATE TABLE dbo\.|ADD CONSTRAINT |create trigger |CREATE PROCEDURE dbo\.|CREATE FUNCTION dbo\.|CREATE VIEW dbo\.)(\w+))",
      std::regex::icase);
  std::set<std::string> objekty;
  for (const String& davka : session.ExecutedBatches()) {
    const std::string text = ToUtf8(davka);
    for (std::sregex_iterator i(text.begin(), text.end(), kVytvoreni), konec; i != konec; ++i) {
      const std::string jmeno = (*i)[1];
      // Of the constraints only foreign keys: keys, checks and defaults go with their table.
      if (StartsText(u"ADD CONSTRAINT", FromUtf8((*i)[0].str())) && !jmeno.starts_with("FK__")) continue;
      objekty.insert("dbo." + jmeno);
    }
  }
  return objekty;
}

TEST(Odstraneni, DropsEveryObjectTheInstallationCreates) {
  const std::set<std::string> vytvorene = VytvoreneObjekty();
  std::set<std::string> odstranene;
  for (const TplgDavkaOdstraneni& d : plgDavkyOdstraneni(Pripravene())) odstranene.insert(ToUtf8(d.Objekt));
  EXPECT_EQ(vytvorene.size(), 11u + 3u + 1u + 2u + 5u);  // views, procedures, trigger, foreign keys, tables
  EXPECT_EQ(odstranene, vytvorene);
}

TEST(Odstraneni, TheDispensaryGoesKindByKindInValidTsql) {
  const std::vector<TplgDavkaOdstraneni> davky = plgDavkyOdstraneni(Pripravene());
  EXPECT_TRUE(std::is_sorted(davky.begin(), davky.end(),
                             [](const TplgDavkaOdstraneni& a, const TplgDavkaOdstraneni& b) { return a.Druh < b.Druh; }));
  std::vector<String> texty;
  for (const TplgDavkaOdstraneni& d : davky) texty.push_back(d.Davka);
  ExpectAllValidTsql(texty);
  EXPECT_EQ(ToUtf8(davky.front().Davka),
            "IF OBJECT_ID(N'dbo.hvw_QDDoklady', N'V') IS NOT NULL DROP VIEW dbo.hvw_QDDoklady");
  EXPECT_EQ(ToUtf8(davky.back().Davka),
            "IF OBJECT_ID(N'dbo.KTabQDDokumenty', N'U') IS NOT NULL DROP TABLE dbo.KTabQDDokumenty");
}

// The small set of the definition tests, with what the dispensary lacks: a trigger of a table, a
// foreign key, a procedure and a function in a database of another name than the host's (one
// that needs brackets and holds an apostrophe), a procedure defined again for another legislation,
// a temporary table and one the installer never creates, an attribute on the plug-in's own browse.
struct SadaOdstraneni : MalaSada {
  SadaOdstraneni() {
    Tabulka(1).DefiniceTriggeru = u"CREATE TRIGGER ht_KTabA ON KTabA FOR INSERT AS RETURN";
    Tabulka(2).Atributy.push_back({.JmenoSys = u"IDA", .Typ = taInt, .ForeignKey = u"KTabA(ID)"});
    tabulky.push_back(TplgTabulkaDef{.SelfIdent = TplgTabulka{3},
                                     .JmenoSys = u"#TabDocasna",
                                     .Atributy = {{.UTyp = plg_utaSystemoveCislo}}});
    tabulky.push_back(TplgTabulkaDef{.SelfIdent = TplgTabulka{4},
                                     .JmenoSys = u"KTabCizi",
                                     .Atributy = {{.UTyp = plg_utaSystemoveCislo}},
                                     .DalsiVlastnosti = {dtNeinstalovat}});
    procedury[1].Databaze = u"Sklad-2'B";
    procedury.push_back(
        {.Legislativa = {2}, .Databaze = u"Sklad-2'B", .Text = u"CREATE PROCEDURE dbo.KEP_A AS RETURN 2"});
    funkce[1].Databaze = u"Sklad-2'B";
    extAtributy.push_back({.JmenoTabulky = u"hvw_A", .JmenoSys = u"_Barva", .JmenoVerejne = u"Barva", .Typ = taInt,
                           .TypExtAtr = eaUserDef, .ExtEd_Atr = u"1"});
  }
};

TEST(Odstraneni, DropsEachObjectOnceWhereItLivesWithSafeNames) {
  SadaOdstraneni sada;
  TplgDefinice definice(sada.Sada());
  definice.Priprav();
  const std::vector<TplgDavkaOdstraneni> davky = plgDavkyOdstraneni(definice);
  EXPECT_THAT(
      Davky(davky),
      ElementsAre("IF OBJECT_ID(N'dbo.hvw_A', N'V') IS NOT NULL DROP VIEW dbo.hvw_A",
                  "IF OBJECT_ID(N'dbo.hvw_B', N'V') IS NOT NULL DROP VIEW dbo.hvw_B",
                  "EXEC [Sklad-2'B].sys.sp_executesql N'IF OBJECT_ID(N''dbo.KEP_A'', N''P'') IS NOT NULL DROP "
                  "PROCEDURE dbo.KEP_A'",
                  "IF OBJECT_ID(N'dbo.ht_KTabA', N'TR') IS NOT NULL DROP TRIGGER dbo.ht_KTabA",
                  "IF OBJECT_ID(N'dbo.et_TabX', N'TR') IS NOT NULL DROP TRIGGER dbo.et_TabX",
                  "IF OBJECT_ID(N'dbo.FK__KTabB__IDA', N'F') IS NOT NULL ALTER TABLE dbo.KTabB DROP CONSTRAINT "
                  "FK__KTabB__IDA",
                  "IF OBJECT_ID(N'dbo.KTabA', N'U') IS NOT NULL DROP TABLE dbo.KTabA",
                  "IF OBJECT_ID(N'dbo.KTabB', N'U') IS NOT NULL DROP TABLE dbo.KTabB",
                  "EXEC [Sklad-2'B].sys.sp_executesql N'IF OBJECT_ID(N''dbo.KEF_A'', N''FN'') IS NOT NULL OR "
                  "OBJECT_ID(N''dbo.KEF_A'', N''IF'') IS NOT NULL OR OBJECT_ID(N''dbo.KEF_A'', N''TF'') IS NOT NULL "
                  "DROP FUNCTION dbo.KEF_A'"));
  std::vector<String> texty;
  for (const TplgDavkaOdstraneni& d : davky) texty.push_back(d.Davka);
  ExpectAllValidTsql(texty);
  EXPECT_EQ(ToUtf8(davky[2].Objekt), "[Sklad-2'B].dbo.KEP_A");
  EXPECT_THAT(U8(plgAtributyHostitele(definice)), ElementsAre("TabX._Atr"));
}

}  // namespace
