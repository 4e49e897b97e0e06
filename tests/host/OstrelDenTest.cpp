// A day at the dispensary through ostrel, one fixture per step (host/fixtures/den): each step's
// command line as docs/walkthrough.md shows it, its windows driven by the step's script on
// standard input (or --yes), must succeed with the host calls the step is about, nothing
// unexpected, and only valid T-SQL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/OstrelProgram.h"
#include "plugin/PluginLibrary.h"
#include "rtl/Convert.h"
#include "support/TestEnvironment.h"
#include "support/TsqlAssert.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kDen = std::filesystem::path(BRENOL_SOURCE_DIR) / "host" / "fixtures" / "den";

std::string Obsah(const std::filesystem::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Krok {
  const char* nazev;  // the fixture's name without ".fix"; a script "<nazev>.vstup" beside it is the input
  std::vector<std::string> argumenty;
  std::vector<std::string> ocekavano;  // lines (or parts of them) the step prints
};

// The SQL of the printed host calls ("OpenSql(...)" and "ExecSql(...)" lines, nested ones too),
// with the escapes the printing used for line breaks and tabs taken back (the day's SQL holds no
// backslash, which the printing leaves as it is).
std::vector<String> SqlVystupu(const std::string& vystup) {
  std::vector<String> sql;
  std::istringstream radky(vystup);
  for (std::string radek; std::getline(radky, radek);) {
    const size_t zacatek = radek.find_first_not_of(' ');
    if (zacatek == std::string::npos) continue;
    std::string volani = radek.substr(zacatek);
    if (!volani.starts_with("OpenSql(") && !volani.starts_with("ExecSql(")) continue;
    volani = volani.substr(8, volani.size() - 9);
    std::string text;
    for (size_t i = 0; i < volani.size(); ++i) {
      const char dalsi = i + 1 < volani.size() ? volani[i + 1] : '\0';
      if (volani[i] == '\\' && (dalsi == 'r' || dalsi == 'n' || dalsi == 't')) {
        text += dalsi == 'r' ? '\r' : dalsi == 'n' ? '\n' : '\t';
        ++i;
      } else {
        text += volani[i];
      }
    }
    sql.push_back(FromUtf8(text));
  }
  return sql;
}

class OstrelDen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Spust({"register"}, "").code, kOstrelOk); }

  struct Vystup {
    int code;
    std::string out;
    std::string err;
  };
  Vystup Spust(const std::vector<std::string>& argumenty, const std::string& vstup) {
    std::istringstream in(vstup);
    std::ostringstream out, err;
    const int code = RunOstrelProgram(argumenty, plugin_test::BinFolder(), in, out, err);
    return {code, out.str(), err.str()};
  }
  Vystup Krokem(const Krok& k) {
    std::vector<std::string> argumenty{"run"};
    argumenty.insert(argumenty.end(), k.argumenty.begin(), k.argumenty.end());
    argumenty.insert(argumenty.end(), {"--fixture", (kDen / (std::string(k.nazev) + ".fix")).string()});
    const std::filesystem::path vstup = kDen / (std::string(k.nazev) + ".vstup");
    return Spust(argumenty, std::filesystem::exists(vstup) ? Obsah(vstup) : std::string());
  }

  plugin_test::TemporaryRegistry registry_;
};

TEST_F(OstrelDen, EachStepOfTheDayRunsAsTheWalkthroughShowsIt) {
  const Krok kroky[] = {
      {"01-rada",
       {"--browse", "100004", "--command", "61"},
       {"(Řada Brenolu closed with 1)",
        "  OpenSql(INSERT KTabQDRady(Rada,Nazev,Pohyb,VstupOrg,VstupZakazka,VstupStredisko,VstupPrac,VstupPrikaz,"
        "VstupOperace,VstupZam,VstupDatumPozadVraceni,VstupSpotreba,AutoGenerVydejkyDoSpotreby,RealizaceOZ,"
        "RealizaceQD)VALUES(N'D',N'Dílna',0,0,0,0,0,0,0,2,0,0,0,0,0)\\rSELECT SCOPE_IDENTITY())\n"}},
      {"02-zapujcka",
       {"--browse", "100002", "--command", "71"},
       {"  Číslo: []  <\n  Příjmení: []\n  Jméno: []\n",
        "  OpenSql(INSERT KTabQDDoklady(Rada,Cislo,CisloSkladu,DruhPohybu,BlokovaniEditoru)VALUES(N'D',1,N'001',0,55)"
        "\\rSELECT SCOPE_IDENTITY())\n",
        "  OpenSql(UPDATE KTabQDDoklady SET \\rIDZam=12,\\rPoznamka=N'Montáž linky 3',\\rZmenil=SUSER_SNAME(),\\r"
        "DatZmeny=GETDATE(),\\rBlokovaniEditoru=NULL\\rWHERE ID=1\\rSELECT 1)\n"}},
      {"03-naradi",
       {"--browse", "100002", "--command", "72", "--current-id", "1"},
       {"  OpenBrowse(100005, hvw_QDPohybyVydej.IDDoklad=1)\n    > command 81 on browse 100005:\n",
        "      SelectFromBrowse(8, ID, , Výběr nářadí k zapůjčení, 0)\n      SetCurrentWarehouse(001)\n",
        "      OpenSql(INSERT KTabQDPohyby(IDDoklad,IDStavSkladu,Mnozstvi,MnozstviVracene,Spotreba)VALUES(1,50,1.000000,"
        "0.000000,0)\\rSELECT SCOPE_IDENTITY())\n",
        "where BC.BarCode=N'8595001234567' )\n",
        "      OpenSql(INSERT KTabQDPohyby(IDDoklad,IDStavSkladu,Mnozstvi,MnozstviVracene,Spotreba)VALUES(1,51,1.000000,"
        "0.000000,0)\\rSELECT SCOPE_IDENTITY())\n",
        "    > succeeded.\n  OpenSql(select count(*) from KTabQDPohyby where IDDoklad=1)\n"}},
      {"04-realizace",
       {"--browse", "100002", "--command", "41", "--current-id", "1", "--yes"},
       {"    D | 1 | Realizace: OK\n", "  ExecSql(EXEC KEP_QD_RealizaceDokladu @ID=1)\n"}},
      {"05-vratka",
       {"--browse", "100008", "--command", "91", "--current-id", "101", "--marked-ids", "101"},
       {"         12, \\r", "    where ID in (101) \\r",
        "  EditRecord(100003, hvw_QDDokladyPrijem.ID=2)\n    > command 75 on browse 100003:\n",
        "Poznamka=N'Vrtačka vrácena v pořádku'", "    > succeeded.\nRun succeeded.\n"}},
      {"06-zapujcene",
       {"--browse", "86", "--command", "111", "--current-id", "12"},
       {"  OpenBrowse(100008, hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        "hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        "D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDZam=:ID))\n"}},
  };
  for (const Krok& k : kroky) {
    SCOPED_TRACE(k.nazev);
    const Vystup v = Krokem(k);
    EXPECT_EQ(v.code, kOstrelOk) << v.out << v.err;
    EXPECT_TRUE(v.out.ends_with("Run succeeded.\n")) << v.out;
    EXPECT_THAT(v.out, Not(HasSubstr("unexpected:")));
    EXPECT_THAT(v.out, Not(HasSubstr("failed:")));
    EXPECT_THAT(v.out, Not(HasSubstr("\n! ")));  // every scripted command found its control
    EXPECT_THAT(v.out, Not(HasSubstr("delete from KTabQDDoklady")));
    for (const std::string& cast : k.ocekavano) EXPECT_THAT(v.out, HasSubstr(cast));
    ExpectAllValidTsql(SqlVystupu(v.out));
  }
}

// With --pictures the windows a step shows are kept as pages: the document editor, both lines'
// editors and the bar-code window of step 3.
TEST_F(OstrelDen, TheWindowsOfAStepArePictured) {
  const std::filesystem::path obrazky = registry_.file().parent_path() / "okna";
  test_env::ScopedVariable jenStranky("OSTREL_PICTURES", "html");
  const Vystup v = Krokem({"03-naradi",
                           {"--browse", "100002", "--command", "72", "--current-id", "1", "--pictures", obrazky.string()},
                           {}});
  EXPECT_EQ(v.code, kOstrelOk) << v.out << v.err;
  std::vector<std::string> stranky;
  for (const auto& e : std::filesystem::directory_iterator(obrazky)) stranky.push_back(e.path().filename().string());
  std::sort(stranky.begin(), stranky.end());
  EXPECT_THAT(stranky, ::testing::ElementsAre("001-TfedQDDoklady.html", "002-TfedQDPohyby.html",
                                              "003-TfrmZadejBarCode.html", "004-TfrmZadejBarCode.html",
                                              "005-TfedQDPohyby.html", "006-TfedQDDoklady.html"));
  EXPECT_THAT(Obsah(obrazky / "005-TfedQDPohyby.html"), HasSubstr("Úhlová bruska"));
}

}  // namespace
