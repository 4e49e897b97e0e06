// The translation window's tests: the window run from the host's commands against the portal's
// stand-in, a folder of the test's own for the archives, and what every test checks at its end.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/plgObjekt.h"
#include "core/plgPreklady.h"
#include "host/FormPicture.h"
#include "host/ScriptedDriver.h"
#include "host/ScriptedSession.h"
#include "host/TranslationPortal.h"
#include "host/ZipArchive.h"
#include "ostrel/ComError.h"
#include "plugin/PluginLibrary.h"
#include "rtl/Convert.h"
#include "rtl/FileSystem.h"
#include "support/TestEnvironment.h"
#include "support/TsqlAssert.h"
#include "vcl/Forms.h"

namespace preklady_test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Fault = TranslationPortal::Fault;

inline const std::u16string kHeslo = u"tajné heslo";

inline std::string Obsah(const fs::path& soubor) {
  std::ifstream in(soubor, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


// An archive as the portal builds it: the suite's language library of that number.
inline std::string Archiv(int32_t jazyk) {
  const std::string jmeno = "PlugKorvex2BrenolLng" + std::to_string(jazyk) + ".DLL";
  return ZipArchive({{jmeno, Obsah(plugin_test::BinFolder() / jmeno)}});
}

class Preklady : public ::testing::Test {
 protected:
  Preklady() : adresa("BRENOL_PORTAL", portal.Origin()), limit("BRENOL_PORTAL_TIMEOUT", "10") {}
  void TearDown() override {
    EXPECT_THAT(driver.Failures(), IsEmpty());
    EXPECT_THAT(host.Violations(), IsEmpty());
    ExpectAllValidTsql(host.OpenedQueries());
    ExpectAllValidTsql(host.ExecutedBatches());
    // The password goes to the portal and nowhere else.
    for (const HostCall& volani : host.Calls()) EXPECT_THAT(ToUtf8(volani.Text()), Not(HasSubstr(ToUtf8(kHeslo))));
    for (const auto& soubor : fs::recursive_directory_iterator(slozka)) {
      if (!soubor.is_regular_file()) continue;
      EXPECT_THAT(Obsah(soubor.path()), Not(HasSubstr(ToUtf8(kHeslo))));
    }
    Application().OnException = nullptr;
  }

  // Runs the host's command of the administration browse, as the host does.
  void Spust(int32_t prikaz) {
    host.browse.id = plgPrehledSpravyPluginu;
    host.browse.command = prikaz;
    const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
    ASSERT_EQ(plugin->Run(&host), S_OK) << ToUtf8(TakeErrorText());
  }
  String Slozka() const { return FromPath(slozka); }
  std::set<std::string> Soubory() const {
    std::set<std::string> jmena;
    for (const auto& soubor : fs::directory_iterator(slozka)) jmena.insert(soubor.path().filename().string());
    return jmena;
  }
  static std::vector<std::u16string> Memo(const IFormView& okno) { return okno.Control(u"MemoVysledek")->items; }
  static bool Viditelny(const IFormView& okno, const std::u16string& jmeno) { return okno.Control(jmeno)->visible; }

  TranslationPortal portal;
  ScriptedSession host;
  ScriptedDriver driver;
  const test_env::TemporaryFolder docasna{"brenol-jazyky"};
  const fs::path slozka = docasna.path();
  test_env::ScopedVariable adresa;
  test_env::ScopedVariable limit;
};

inline void Jazyk5(TranslationPortal& portal) { portal.AddLanguage({5, "SK", "Slovenčina", Archiv(2)}); }

}  // namespace preklady_test
