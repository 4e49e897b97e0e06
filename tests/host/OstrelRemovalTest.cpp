// ostrel removal: the script an administrator runs to take the plug-in's objects out of a
// database: behind a byte-order mark, a heading that says what goes (the tables with their data)
// and what stays, then one batch per object in the order their dependencies allow, every batch
// T-SQL that SQL Server 2008 parses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/OstrelProgram.h"
#include "host/RemovalScript.h"
#include "host/SqlSkript.h"
#include "plugin/PluginLibrary.h"
#include "support/TestEnvironment.h"
#include "support/TsqlAssert.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct Vystup {
  int code;
  std::string out;
  std::string err;
};

// The same runner as in the program tests: no input, exit code and both streams captured.
Vystup Ostrel(const std::vector<std::string>& arguments) {
  std::istringstream in;
  std::ostringstream out, err;
  const int code = RunOstrelProgram(arguments, plugin_test::BinFolder(), in, out, err);
  return {code, out.str(), err.str()};
}

std::string Precti(const fs::path& soubor) {
  // Binary mode keeps the byte-order mark and the line ends exactly as written.
  std::ifstream vstup(soubor, std::ios::binary);
  std::stringstream obsah;
  obsah << vstup.rdbuf();
  return obsah.str();
}

// The batches of a script: the text between its "GO" lines (the heading's comments belong to the
// first).
std::vector<String> Davky(const std::string& skript) {
  // Splits only on a line that is exactly "GO", so each batch's text excludes its separator and
  // ends with a newline.
  std::vector<String> davky;
  std::istringstream radky(skript);
  std::string radka, davka;
  while (std::getline(radky, radka)) {
    if (radka == "GO") {
      davky.push_back(FromUtf8(davka));
      davka.clear();
    } else {
      davka += radka + '\n';
    }
  }
  // Text after the last GO would be a batch that sqlcmd runs but the count below misses, so every
  // script must end with GO.
  EXPECT_EQ(davka, "") << "text after the last GO";
  return davky;
}

// The words of a script's comment lines ("-- ..."), joined by blanks as one line.
std::string TextKomentaru(const std::string& text) {
  // Joining the comment lines lets a phrase that the heading wraps across lines still match as one
  // substring. Lines that do not start with "-- " are skipped.
  std::string slova;
  std::istringstream radky(text);
  for (std::string radka; std::getline(radky, radka);)
    if (radka.starts_with("-- ")) slova += (slova.empty() ? "" : " ") + radka.substr(3);
  return slova;
}

class OstrelRemoval : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder for the written file.
  const test_env::TemporaryFolder slozka_{"brenol-odstraneni"};
};

TEST_F(OstrelRemoval, WritesTheHeadingAndEveryBatchBehindAByteOrderMark) {
  const fs::path soubor = slozka_.path() / "removal.sql";
  // The message prints the absolute path of the file and the count of each kind of object, and
  // warns that the tables go with their data.
  const Vystup vystup = Ostrel({"removal", "--out", PathText(soubor)});
  ASSERT_EQ(vystup.code, kOstrelOk) << vystup.err;
  EXPECT_EQ(vystup.out, "Removal script written to " + PathText(fs::absolute(soubor)) +
                            "\nIt drops 11 views, 3 procedures, 1 trigger, 2 foreign keys and 5 tables, the tables "
                            "with all their data: review it first.\n");
  const std::string skript = Precti(soubor);
  // Asserted first, so the substr calls below that skip kSqlSkriptBom work on a script that really
  // starts with it.
  ASSERT_THAT(skript, StartsWith(std::string(kSqlSkriptBom) + "-- ostrel removal: "));
  // The file after the mark equals RemovalScript's text, so the other tests check that function
  // directly without writing a file.
  EXPECT_EQ(skript.substr(kSqlSkriptBom.size()), RemovalScript(kPluginObjects));

  // The heading belongs to the first batch, so the batch count must equal the number of objects.
  const std::vector<String> davky = Davky(skript.substr(kSqlSkriptBom.size()));
  ASSERT_EQ(davky.size(), kPluginObjects.batches.size());
  ExpectAllValidTsql(davky);
  // Each batch must end with its object's own statement; any heading or group title sits before it
  // in the same batch.
  for (size_t i = 0; i < davky.size(); ++i)
    EXPECT_THAT(ToUtf8(davky[i]), ::testing::EndsWith(std::string(kPluginObjects.batches[i].batch) + "\n"));
}

TEST_F(OstrelRemoval, TheHeadingSaysWhatGoesWithItsDataAndWhatStays) {
  const std::string skript = RemovalScript(kPluginObjects);
  // The heading is everything before the first "-- ====" group title, so the titles are not part
  // of the text checked.
  const std::string jakoRadka = TextKomentaru(skript.substr(0, skript.find("\n-- ====")));
  EXPECT_THAT(jakoRadka, HasSubstr("Tento plugin nepodporuje automatickou odinstalaci."));
  EXPECT_THAT(jakoRadka, HasSubstr("sqlcmd -S SERVER -d DATABASE -i removal.sql -b"));
  EXPECT_THAT(jakoRadka, HasSubstr("THE TABLES GO WITH ALL THEIR DATA: dbo.KTabQDDoklady, dbo.KTabQDPohyby, "
                                   "dbo.KTabQDRady, dbo.KTabQDKonfigurace and dbo.KTabQDDokumenty."));
  // These host tables are named in the heading as objects that stay.
  for (const char* tabulka : {"TabPluginInfo", "TabObecnyPrehled", "TabSoudky", "TabSoudkyPoradi", "TabExtKom",
                              "TabObecnaVazba", "TabUzivAtr", "TabExtHlasky", "TabSkupinaExt", "TabVelikostEditOkna"})
    EXPECT_THAT(jakoRadka, HasSubstr(tabulka)) << tabulka;
  EXPECT_THAT(jakoRadka, HasSubstr("the attributes TabStavSkladu._MnozstviZapujcene, TabStavSkladu._MnozstviVolne, "
                                   "TabVyrCS._MnozstviZapujcene and TabVyrCS._MnozstviVolne of host tables read the "
                                   "dropped tables"));
}

// Views and procedures read the tables, triggers and foreign keys hang on them, and a table's
// computed column may use a function: each kind goes before the next, each group under its title.
TEST_F(OstrelRemoval, DropsKindByKindInTheOrderTheirDependenciesAllow) {
  // Batches must be ordered by kind, so the declaration order of RemovalKind is the drop order;
  // objects of the same kind may stand in any order.
  EXPECT_TRUE(std::is_sorted(kPluginObjects.batches.begin(), kPluginObjects.batches.end(),
                             [](const RemovalBatch& a, const RemovalBatch& b) { return a.kind < b.kind; }));
  const std::string skript = RemovalScript(kPluginObjects);
  size_t predchozi = 0;
  for (const char* titulek : {"-- ==== views ====", "-- ==== procedures ====", "-- ==== triggers ====",
                              "-- ==== foreign keys ====", "-- ==== tables ===="}) {
    // Surrounding newlines make only a whole title line match. Each title must lie after the
    // previous one, starting from position 0.
    const size_t kde = skript.find(std::string("\n") + titulek + "\n");
    ASSERT_NE(kde, std::string::npos) << titulek;
    EXPECT_GT(kde, predchozi) << titulek;
    predchozi = kde;
  }
  EXPECT_EQ(skript.find("-- ==== functions ===="), std::string::npos);  // the plug-in has none
  // Each drop is guarded by OBJECT_ID with the object's type code, so running the script again
  // skips objects already gone instead of failing.
  EXPECT_THAT(skript, HasSubstr("\n-- ==== triggers ====\n"
                                "IF OBJECT_ID(N'dbo.ht_KTabQDPohyby', N'TR') IS NOT NULL DROP TRIGGER "
                                "dbo.ht_KTabQDPohyby\nGO\n"));
  // A foreign key is dropped through ALTER TABLE on the table that owns it, which is why foreign
  // keys come before tables.
  EXPECT_THAT(skript, HasSubstr("IF OBJECT_ID(N'dbo.FK__KTabQDDoklady__Rada', N'F') IS NOT NULL ALTER TABLE "
                                "dbo.KTabQDDoklady DROP CONSTRAINT FK__KTabQDDoklady__Rada\nGO\n"));
  EXPECT_THAT(skript, HasSubstr("IF OBJECT_ID(N'dbo.KTabQDDoklady', N'U') IS NOT NULL DROP TABLE dbo.KTabQDDoklady\n"
                                "GO\n"));
}

TEST(RemovalScript, NamesWhatItDropsAndRefusesABatchAScriptCannotCarry) {
  // With a single table, the summary uses the singular form; with an empty second member, the
  // heading leaves out the attributes sentence.
  const RemovalBatch jedna[] = {{RemovalKind::Table, "dbo.KTabX", "DROP TABLE dbo.KTabX"}};
  const PluginObjects tabulka{jedna, {}};
  EXPECT_EQ(RemovalSummary(tabulka), "1 table");
  EXPECT_THAT(RemovalScript(tabulka), Not(HasSubstr("Of these, the attributes")));
  // A batch with its own GO line would be split into two by sqlcmd, so RemovalScript throws
  // instead of writing it.
  const RemovalBatch rozdelena[] = {{RemovalKind::View, "dbo.hvw_X", "DROP VIEW dbo.hvw_X\nGO\nDROP TABLE dbo.X"}};
  EXPECT_THROW(RemovalScript(PluginObjects{rozdelena, {}}), ESqlSkript);
}

TEST_F(OstrelRemoval, RefusesAWrongCommandLineAndAFileItCannotReplace) {
  // The cases are --out without a file, an option removal does not accept, and a bare file name.
  // Each gives the usage text.
  for (const std::vector<std::string>& chybne :
       {std::vector<std::string>{"removal", "--out"}, {"removal", "--fixture", "db.fix"}, {"removal", "x.sql"}}) {
    const Vystup vystup = Ostrel(chybne);
    EXPECT_EQ(vystup.code, kOstrelUsage) << chybne.back();
    EXPECT_THAT(vystup.err, HasSubstr("ostrel: removal takes --out FILE")) << chybne.back();
  }
  // A folder given as --out cannot be replaced by a file. This is reported as a usage error, and
  // nothing is printed on out, so no "written" message appears.
  const Vystup slozka = Ostrel({"removal", "--out", PathText(slozka_.path())});
  EXPECT_EQ(slozka.code, kOstrelUsage);
  EXPECT_THAT(slozka.err, HasSubstr("cannot be written"));
  EXPECT_EQ(slozka.out, "");
}

}  // namespace
