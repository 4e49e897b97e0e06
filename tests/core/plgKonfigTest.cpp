// The plug-in's configuration: the rules a configuration must keep, the box that ends a process
// whose configuration breaks them, the derived file names and this plug-in's own values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

#include "core/plgKonfig.h"
#include "core/plgKonfigBase.h"
#include "rtl/String.h"
#include "support/TestEnvironment.h"
#include "sysrt/WindowDriver.h"

namespace {

using ::testing::HasSubstr;

// Any non-zero GUID will do here; a zero GUID is what the class-ID rule reports.
constexpr GUID kNejakyGUID = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// Values of a test configuration; the defaults keep every rule.
struct Hodnoty {
  GUID classID = kNejakyGUID;
  String systemoveJmeno = u"PlugZkouska";
  String className = u"PlugZkouskaRun";
  String verejneJmeno = u"Zkouška";
  String prefix = u"KTab";
  // The 64-bit minimum is built from a high and a low 32-bit part; only a value of zero for both
  // minimums breaks a rule.
  uint64_t minOstrel = (uint64_t{0x200} << 32) | 0x20130501;
  uint64_t minOstrel3 = 0;
  int32_t minSQLServer = TPluginKonfigBase::kVychoziMinimalniSQLServer;
  // An empty base name means no auto-import file names of that kind.
  String formulare, filtry, opisy;
  String jazykoveDLL;
};

// Values that Create<ZkusebniKonfigurace>() takes.
Hodnoty g_dalsi;

// A configuration whose values a test writes.
class ZkusebniKonfigurace : public TPluginKonfigBase {
 public:
  // These values come from g_dalsi, so a test sets g_dalsi before Create<ZkusebniKonfigurace>().
  // Unlike the other constructor, this one does not call NastavKonfiguraci itself.
  ZkusebniKonfigurace() : hodnoty_(g_dalsi) {}
  // Calling NastavKonfiguraci here fills the base's fields, so the rule and portal tests can use
  // the object directly.
  explicit ZkusebniKonfigurace(Hodnoty hodnoty) : hodnoty_(std::move(hodnoty)) { NastavKonfiguraci(); }

  String GetPluginVerejneJmeno() const override { return hodnoty_.verejneJmeno; }
  // The same file name is returned for every language number.
  String PluginJazykoveDLL(int32_t) const override { return hodnoty_.jazykoveDLL; }
  String PartnerIdentification() const override { return u"Zkouška"; }

 protected:
  // Copies the values into the base's fields; the public name and the language file come from the
  // overrides instead.
  void NastavKonfiguraci() override {
    FPluginClass_ID = hodnoty_.classID;
    FPluginSystemoveJmeno = hodnoty_.systemoveJmeno;
    FPluginClassName = hodnoty_.className;
    FPluginPrefixTabulek = hodnoty_.prefix;
    FPluginMinimalniPozadovanaVerzeOstrelu = hodnoty_.minOstrel;
    FPluginMinimalniPozadovanaVerzeOstrelu_ver3 = hodnoty_.minOstrel3;
    FPluginMinimalniPozadovanaVerzeSQLServeru = hodnoty_.minSQLServer;
    FPluginAutoImp_FileName_Formulare = hodnoty_.formulare;
    FPluginAutoImp_FileName_Filtry = hodnoty_.filtry;
    FPluginAutoImp_FileName_Opisy = hodnoty_.opisy;
  }

 private:
  Hodnoty hodnoty_;
};

struct Pripad {
  const char* nazev;
  std::function<void(Hodnoty&)> zmena;
  StringView chyby;  // the collected lines; empty: valid
};

class PravidlaKonfigurace : public ::testing::TestWithParam<Pripad> {};

// Each case starts from the valid defaults and changes only what its lambda sets. The collected
// lines are compared through UTF-8 so that a failure prints them readably.
TEST_P(PravidlaKonfigurace, CollectsTheLinesOfTheBrokenRules) {
  Hodnoty hodnoty;
  GetParam().zmena(hodnoty);
  EXPECT_EQ(ToUtf8(ZkusebniKonfigurace(hodnoty).ChybyKonfigurace()), ToUtf8(GetParam().chyby));
}

// Thirty characters sit on the name limit; thirty-one are one past it.
const String k30(30, u'J');
const String k31(31, u'J');

// Each broken rule adds one line that begins with "\r- ". Only an uppercase 'V' and a lowercase
// "hvw_" prefix are refused, so "vTab" and "HVW_X" pass. Names may have up to 30 characters and
// the public name up to 100. Either host minimum on its own satisfies that rule. For the SQL
// Server minimum, 0x08FFFFFF is refused and 0x09000000 accepted, and the last case fixes the order
// of all the lines.
INSTANTIATE_TEST_SUITE_P(
    Konfigurace, PravidlaKonfigurace,
    ::testing::Values(
        Pripad{"valid", [](Hodnoty&) {}, u""},
        Pripad{"zero_class_id_and_empty_prefix",
               [](Hodnoty& h) {
                 h.classID = {};
                 h.prefix.clear();
               },
               u"\r- nevyplneno FPluginClass_ID (GUID pluginu)\r- nevyplneno FPluginPrefixTabulek"},
        Pripad{"prefix_VTab", [](Hodnoty& h) { h.prefix = u"VTab"; }, u"\r- FPluginPrefixTabulek nesmi zacinat na 'V'"},
        Pripad{"prefix_vTab", [](Hodnoty& h) { h.prefix = u"vTab"; }, u""},
        Pripad{"prefix_hvw", [](Hodnoty& h) { h.prefix = u"hvw_X"; },
               u"\r- FPluginPrefixTabulek nesmi zacinat na 'hvw_'"},
        Pripad{"prefix_HVW", [](Hodnoty& h) { h.prefix = u"HVW_X"; }, u""},
        Pripad{"system_name_30", [](Hodnoty& h) { h.systemoveJmeno = k30; }, u""},
        Pripad{"system_name_31", [](Hodnoty& h) { h.systemoveJmeno = k31; },
               u"\r- delka FPluginSystemoveJmeno muze byt max. 30 znaku"},
        Pripad{"system_name_empty", [](Hodnoty& h) { h.systemoveJmeno.clear(); },
               u"\r- nevyplneno FPluginSystemoveJmeno"},
        Pripad{"class_name_31", [](Hodnoty& h) { h.className = k31; },
               u"\r- delka FPluginClassName muze byt max. 30 znaku"},
        Pripad{"class_name_empty", [](Hodnoty& h) { h.className.clear(); }, u"\r- nevyplneno FPluginClassName"},
        Pripad{"public_name_empty", [](Hodnoty& h) { h.verejneJmeno.clear(); },
               u"\r- nevyplneno GetPluginVerejneJmeno"},
        Pripad{"public_name_100", [](Hodnoty& h) { h.verejneJmeno = String(100, u'Ž'); }, u""},
        Pripad{"public_name_101", [](Hodnoty& h) { h.verejneJmeno = String(101, u'Ž'); },
               u"\r- delka PluginVerejneJmeno muze byt max. 100 znaku"},
        Pripad{"no_host_minimum",
               [](Hodnoty& h) {
                 // With both host minimums at zero, the rule gives one line that names both
                 // fields.
                 h.minOstrel = 0;
                 h.minOstrel3 = 0;
               },
               u"\r- nevyplneno FPluginMinimalniPozadovanaVerzeOstrelu[_ver3]"},
        Pripad{"only_host_3_minimum",
               [](Hodnoty& h) {
                 h.minOstrel = 0;
                 h.minOstrel3 = uint64_t{0x300} << 32;
               },
               u""},
        Pripad{"sql_server_0", [](Hodnoty& h) { h.minSQLServer = 0; },
               u"\r- nevyplneno FPluginMinimalniPozadovanaVerzeSQLServeru"},
        Pripad{"sql_server_2005", [](Hodnoty& h) { h.minSQLServer = 0x08FFFFFF; },
               u"\r- FPluginMinimalniPozadovanaVerzeSQLServeru - MS SQL 2005 ci nizsi uz nelze"},
        Pripad{"sql_server_2005_boundary", [](Hodnoty& h) { h.minSQLServer = 0x09000000; }, u""},
        Pripad{"every_rule_in_order",
               [](Hodnoty& h) {
                 h.classID = {};
                 h.systemoveJmeno = k31;
                 h.className.clear();
                 h.verejneJmeno.clear();
                 h.prefix = u"V";
                 h.minOstrel = 0;
                 h.minOstrel3 = 0;
                 // A value of 1 is filled in but below the limit, so it gives the "too old" line,
                 // not the "nevyplneno" one.
                 h.minSQLServer = 1;
               },
               u"\r- nevyplneno FPluginClass_ID (GUID pluginu)"
               u"\r- delka FPluginSystemoveJmeno muze byt max. 30 znaku"
               u"\r- nevyplneno FPluginClassName"
               u"\r- nevyplneno GetPluginVerejneJmeno"
               u"\r- FPluginPrefixTabulek nesmi zacinat na 'V'"
               u"\r- nevyplneno FPluginMinimalniPozadovanaVerzeOstrelu[_ver3]"
               u"\r- FPluginMinimalniPozadovanaVerzeSQLServeru - MS SQL 2005 ci nizsi uz nelze"}),
    [](const ::testing::TestParamInfo<Pripad>& info) { return std::string(info.param.nazev); });

// Prints every message box on standard error as "BOX[caption]text", carriage returns as "|".
class VypisOkna final : public IWindowDriver {
 public:
  // Returning IDOK lets the caller go on as if the user had confirmed the box.
  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t) override {
    // Each "\r" becomes "|" so that a whole box fits on one line of the stream the death test
    // matches.
    const std::string radek = "BOX[" + ToUtf8(caption) + "]" + ToUtf8(StringReplace(text, u"\r", u"|", ReplaceFlags::All));
    std::fprintf(stderr, "%s\n", radek.c_str());
    return IDOK;
  }
};

// The threadsafe style runs the statement in a freshly started child process. The expected text is
// "Chyby konfigurace", a "\r", and then the collected lines, each beginning with its own "\r",
// which gives "||". If Create returned, the statement would finish and the exit-code check would
// fail.
TEST(KonfiguraceDeathTest, AnInvalidConfigurationShowsOneBoxAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static VypisOkna okna;
        SysSetWindowDriver(&okna);
        g_dalsi = Hodnoty();
        g_dalsi.classID = {};
        g_dalsi.prefix.clear();
        TPluginKonfigBase::Create<ZkusebniKonfigurace>();
        std::fprintf(stderr, "still running\n");
      },
      ::testing::ExitedWithCode(1),
      "BOX\\[Chyba\\]Chyby konfigurace\\|\\|- nevyplneno FPluginClass_ID \\(GUID pluginu\\)\\|- nevyplneno "
      "FPluginPrefixTabulek\n");
}

// A language file name is the base name plus "%.2d" before the extension, ready to take a
// two-digit language number. The N variants add "N" to the base name.
TEST(Konfigurace, DerivesTheAutoImportNamesFromTheBaseNamesGiven) {
  g_dalsi = Hodnoty();
  g_dalsi.formulare = u"Formy";
  g_dalsi.filtry = u"Vzor";
  const auto konfigurace = TPluginKonfigBase::Create<ZkusebniKonfigurace>();
  EXPECT_EQ(konfigurace->AutoImp_Formulare_Cesky(), u"Formy.HFMX");
  EXPECT_EQ(konfigurace->AutoImp_Formulare_Jazyk(), u"Formy%.2d.HFMX");
  EXPECT_EQ(konfigurace->AutoImp_Filtry_Cesky(), u"Vzor.HFLX");
  EXPECT_EQ(konfigurace->AutoImp_FiltryN_Cesky(), u"VzorN.HFLX");
  EXPECT_EQ(konfigurace->AutoImp_Filtry_Jazyk(), u"Vzor%.2d.HFLX");
  EXPECT_EQ(konfigurace->AutoImp_FiltryN_Jazyk(), u"VzorN%.2d.HFLX");
  // No base name for print templates: no file names either.
  EXPECT_EQ(konfigurace->AutoImp_Opisy_Cesky(), u"");
  EXPECT_EQ(konfigurace->AutoImp_OpisyN_Jazyk(), u"");
}

// Print templates use .HDOX; without a base name for forms, no form names are derived.
TEST(Konfigurace, PrintTemplatesUseTheirOwnExtension) {
  g_dalsi = Hodnoty();
  g_dalsi.opisy = u"Tisk";
  const auto konfigurace = TPluginKonfigBase::Create<ZkusebniKonfigurace>();
  EXPECT_EQ(konfigurace->AutoImp_Opisy_Cesky(), u"Tisk.HDOX");
  EXPECT_EQ(konfigurace->AutoImp_OpisyN_Cesky(), u"TiskN.HDOX");
  EXPECT_EQ(konfigurace->AutoImp_Opisy_Jazyk(), u"Tisk%.2d.HDOX");
  EXPECT_EQ(konfigurace->AutoImp_OpisyN_Jazyk(), u"TiskN%.2d.HDOX");
  EXPECT_EQ(konfigurace->AutoImp_Formulare_Cesky(), u"");
}

// By default the file is the system name plus "Lng", the language number and ".DLL". A name the
// plug-in gives applies to every language.
TEST(Konfigurace, LanguageFileIsNamedAfterTheSystemNameUnlessThePluginNamesIt) {
  EXPECT_EQ(PluginKonfig().PluginJazykoveDLL_Ext(4), u"PlugKorvex2BrenolLng4.DLL");
  EXPECT_EQ(PluginKonfig().PluginJazykoveDLL_Ext(1033), u"PlugKorvex2BrenolLng1033.DLL");
  g_dalsi = Hodnoty();
  g_dalsi.jazykoveDLL = u"Vlastni.DLL";
  EXPECT_EQ(TPluginKonfigBase::Create<ZkusebniKonfigurace>()->PluginJazykoveDLL_Ext(4), u"Vlastni.DLL");
}

// These are the values the base keeps when this plug-in's configuration sets nothing for them.
TEST(Konfigurace, BaseDefaultsApplyWhereTheDescendantSetsNothing) {
  const TPluginKonfig& k = PluginKonfig();
  EXPECT_EQ(k.PluginMinimalniPozadovanaVerzeOstrelu_ver3(), 0u);
  EXPECT_EQ(k.PluginMinimalniPozadovanaVerzeSQLServeru(), 0x0A0009E3);
  EXPECT_TRUE(k.PluginJeVyzadovanRestartOstrelu());
  EXPECT_EQ(k.PluginIdentifikator(), u"");
  EXPECT_EQ(k.PluginRokZacatkuVyvoje(), 0);
  EXPECT_EQ(k.PluginProgressBarColor(), 0xFFFFFF);
  EXPECT_EQ(k.PluginLogo(), nullptr);
  EXPECT_EQ(k.VlastniInstalacniSkript(), u"");
  EXPECT_EQ(k.AutoImp_Filtry_Cesky(), u"");
}

TEST(Konfigurace, ThisPluginsIdentity) {
  const TPluginKonfig& k = PluginKonfig();
  EXPECT_EQ(k.ChybyKonfigurace(), u"");
  EXPECT_TRUE(k.PluginClass_ID() ==
              (GUID{0x560B6E8F, 0x4190, 0x469E, {0x8D, 0x8A, 0x74, 0x39, 0x4F, 0xD7, 0x0D, 0xD8}}));
  EXPECT_EQ(k.PluginSystemoveJmeno(), u"PlugKorvex2Brenol");
  EXPECT_EQ(k.PluginClassName(), u"PlugKorvex2BrenolRun");
  EXPECT_EQ(k.PluginPrefixTabulek(), u"KTab");
  EXPECT_EQ(k.PluginMinimalniPozadovanaVerzeOstrelu(), 0x0000020020130501u);
  EXPECT_EQ(k.PluginVerejneJmeno(), u"Brenol");
  EXPECT_EQ(k.PluginTechnickyPopis(), u"");
  EXPECT_FALSE(k.PluginCopyrightVyrobce().empty());
  EXPECT_EQ(k.PartnerIdentification(), k.PluginCopyrightVyrobce());
}


// ---- The translation portal's settings ---------------------------------------------------------

// Sets (or, with nullptr, removes) an environment value for the life of the object.
class Prostredi {
 public:
  // A null value means the variable is removed for the object's life, not set to an empty text.
  Prostredi(const char* jmeno, const char* hodnota)
      : promenna_(jmeno, hodnota ? std::optional<std::string>(hodnota) : std::nullopt) {}

 private:
  test_env::ScopedVariable promenna_;
};

// When the variable is missing or empty, the default portal is used. Surrounding spaces and one
// trailing slash are trimmed, the scheme's case does not matter, and a bracketed IPv6 host may
// carry a port. A path, another scheme, no scheme, user info, a query or an oversized port is
// refused with an Exception whose message begins "BRENOL_PORTAL=".
TEST(PortalPrekladu, TheAddressIsTheEnvironmentsOrTheMakersPortal) {
  const ZkusebniKonfigurace k{Hodnoty{}};
  {
    const Prostredi nic("BRENOL_PORTAL", nullptr);
    EXPECT_EQ(k.PluginAdresaPortalu(), u"https://preklady.ostrel.example");
  }
  const std::pair<const char*, const char16_t*> platne[] = {
      {"", u"https://preklady.ostrel.example"},
      {"http://127.0.0.1:8765", u"http://127.0.0.1:8765"},
      {" https://portal.example.cz/ ", u"https://portal.example.cz"},
      {"HTTP://[::1]:80", u"HTTP://[::1]:80"},
  };
  for (const auto& [hodnota, adresa] : platne) {
    const Prostredi portal("BRENOL_PORTAL", hodnota);
    EXPECT_EQ(k.PluginAdresaPortalu(), adresa) << hodnota;
  }
  for (const char* hodnota : {"http://127.0.0.1:8765/preklady", "ftp://portal.example.cz", "127.0.0.1:8765",
                              "http://uzivatel@portal.example.cz", "http://portal.example.cz?x=1",
                              "http://portal.example.cz:123456"}) {
    const Prostredi portal("BRENOL_PORTAL", hodnota);
    try {
      k.PluginAdresaPortalu();
      ADD_FAILURE() << hodnota << " was taken";
    } catch (const Exception& chyba) {
      EXPECT_TRUE(StartsStr(u"BRENOL_PORTAL=", chyba.Message())) << ToUtf8(chyba.Message());
    }
  }
}

// The address is read as the text it is and checked character by character: a fullwidth look-alike
// is no ASCII (read through a code page it would pass as the real thing), and an address of any
// length is refused without the check running out of stack.
TEST(PortalPrekladu, TheAddressIsPlainAsciiOfABoundedLength) {
  const ZkusebniKonfigurace k{Hodnoty{}};
  const std::string nejdelsi = "http://" + std::string(TPluginKonfigBase::kNejdelsiAdresaPortalu - 13, 'a') + ".cz:80";
  {
    const Prostredi portal("BRENOL_PORTAL", nejdelsi.c_str());
    EXPECT_EQ(k.PluginAdresaPortalu(), FromUtf8(nejdelsi));
  }
  struct Pripad {
    std::string hodnota;
    const char* duvod;
  };
  // Fullwidth and accented look-alikes are refused as malformed. An unclosed IPv6 bracket and an
  // empty host are refused too. Over-long inputs, even 100000 characters, are refused by length.
  const Pripad odmitnute[] = {
      {"http://１２７．０．０．１:8765", "must be http://host[:port]"},
      {"http://127.0.0.1：8765", "must be http://host[:port]"},
      {"ｈttp://127.0.0.1", "must be http://host[:port]"},
      {"http://portál.example.cz", "must be http://host[:port]"},
      // Letters beyond ASCII whose low byte is an ASCII letter or digit: narrowed to bytes they
      // would read as another address ("š" U+0161 as "a", "Ű" U+0170 as "p", "ō" U+014D as "M",
      // "ı" U+0131 as "1").
      {"http://šeda.example.cz", "must be http://host[:port]"},
      {"httŰ://portal.example.cz", "must be http://host[:port]"},
      {"http://portal.exaōple.cz", "must be http://host[:port]"},
      {"http://portal.example.cz:8ı", "must be http://host[:port]"},
      {"http://[::1", "must be http://host[:port]"},
      {"http://:80", "must be http://host[:port]"},
      {nejdelsi + "0", "may have at most 300 characters"},
      {"http://" + std::string(10000, 'a'), "may have at most 300 characters"},
      {"http://" + std::string(100000, 'a') + "/", "may have at most 300 characters"},
  };
  for (const Pripad& pripad : odmitnute) {
    const Prostredi portal("BRENOL_PORTAL", pripad.hodnota.c_str());
    try {
      k.PluginAdresaPortalu();
      ADD_FAILURE() << pripad.hodnota.substr(0, 60) << " was taken";
    } catch (const Exception& chyba) {
      const std::string zprava = ToUtf8(chyba.Message());
      EXPECT_TRUE(zprava.starts_with("BRENOL_PORTAL=")) << zprava.substr(0, 100);
      EXPECT_THAT(zprava, HasSubstr(pripad.duvod)) << pripad.hodnota.substr(0, 60);
      // Even for a 100000-character value, the message stays under 500 bytes, so the value is
      // never echoed whole.
      EXPECT_LT(zprava.size(), 500u);
    }
  }
}

// Without the variable, the limit is 60 seconds. Decimal seconds with a point are turned into
// milliseconds, so 0.25 gives 250 ms and 0.001 gives 1 ms. Zero, negatives, a decimal comma,
// words, 100000, anything under a millisecond such as 0.0009, and nan or inf are refused.
TEST(PortalPrekladu, TheTimeoutIsSecondsFromTheEnvironmentOrAMinute) {
  const ZkusebniKonfigurace k{Hodnoty{}};
  {
    const Prostredi nic("BRENOL_PORTAL_TIMEOUT", nullptr);
    EXPECT_EQ(k.PluginCasovyLimitPortalu(), std::chrono::seconds(60));
  }
  {
    const Prostredi limit("BRENOL_PORTAL_TIMEOUT", "0.25");
    EXPECT_EQ(k.PluginCasovyLimitPortalu(), std::chrono::milliseconds(250));
  }
  {
    const Prostredi limit("BRENOL_PORTAL_TIMEOUT", "0.001");
    EXPECT_EQ(k.PluginCasovyLimitPortalu(), std::chrono::milliseconds(1));
  }
  // Less than a millisecond would round to 0 ms, which HTTP transports take as "no timeout".
  for (const char* hodnota : {"0", "-5", "0,25", "minuta", "100000", "0.0004", "0.0009", "1e-9", "nan", "inf"}) {
    const Prostredi limit("BRENOL_PORTAL_TIMEOUT", hodnota);
    try {
      // The call sits inside the failure message, so the failure is added only when the call
      // returns instead of throwing.
      ADD_FAILURE() << hodnota << " gave " << k.PluginCasovyLimitPortalu().count() << " ms";
    } catch (const Exception& chyba) {
      EXPECT_TRUE(StartsStr(u"BRENOL_PORTAL_TIMEOUT=", chyba.Message())) << ToUtf8(chyba.Message());
    }
  }
}

}  // namespace
