// TPluginKonfigBase: construction order, validation, derived file names and the base hooks.
#include "core/plgKonfigBase.h"

#include <cctype>
#include <optional>
#include <string>

#include "core/plgHlasky.h"
#include "ostrel/Ostrel.h"
#include "rtl/Convert.h"
#include "rtl/Environment.h"
#include "rtl/Format.h"
#include "sysrt/WindowDriver.h"
#include "sysrt/sysrt.h"

namespace {

// The exit code of the process when Dokonci finds broken rules.
constexpr int32_t kKodChybneKonfigurace = 1;

// Appends one line to the collected errors; every pattern begins "%s\r- ".
void Pridej(String& chyby, StringView vzor) { chyby = Format(vzor, {chyby}); }

// The value of an environment variable; empty when it is not set.
String Promenna(StringView jmeno) {
  // An unset variable gives nullopt and so an empty text; the value is trimmed, so a variable
  // holding only spaces counts as unset.
  const std::optional<std::string> hodnota = EnvironmentValue(ToUtf8(jmeno).c_str());
  return hodnota ? Trim(FromUtf8(*hodnota)) : String();
}

// Whether the address is http[s]://host[:port] in plain ASCII, read character by character (an
// address of any length is read without recursion, and never as anything but what it says).
bool JeAdresaPortalu(StringView adresa) {
  const auto zacina = [&](StringView predpona) {
    return adresa.size() >= predpona.size() && SameText(adresa.substr(0, predpona.size()), predpona);
  };
  // i becomes the length of the scheme; 0 means neither scheme matched.
  size_t i = zacina(u"https://") ? 8 : zacina(u"http://") ? 7 : 0;
  if (i == 0) return false;
  // dokud moves i over characters the predicate accepts and returns how many it took; any unit at
  // or above 0x80 stops it, so a non-ASCII host fails the final end check.
  const auto dokud = [&](auto patri) {
    const size_t zacatek = i;
    while (i < adresa.size() && adresa[i] < 0x80 && patri(static_cast<char>(adresa[i]))) ++i;
    return i - zacatek;
  };
  const auto hexa = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  // A bracketed IPv6 host needs at least one hex digit, colon or dot and then "]"; "[]" or a
  // missing "]" rejects.
  if (i < adresa.size() && adresa[i] == u'[') {
    ++i;
    if (dokud([&](char c) { return hexa(c) || c == ':' || c == '.'; }) == 0 || i == adresa.size() ||
        adresa[i] != u']')
      return false;
    ++i;
  } else if (dokud([](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-'; }) ==
             0) {
    return false;
  }
  // The port is optional, but a colon needs one to five digits: ":" alone or ":123456" rejects.
  if (i < adresa.size() && adresa[i] == u':') {
    ++i;
    const size_t cislic = dokud([](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if (cislic == 0 || cislic > 5) return false;
  }
  return i == adresa.size();
}

}  // namespace

// The defaults are set before NastavKonfiguraci, so a descendant only assigns what it changes.
TPluginKonfigBase::TPluginKonfigBase()
    : FPluginPrefixTabulek(u"Tab"),
      FPluginMinimalniPozadovanaVerzeSQLServeru(kVychoziMinimalniSQLServer),
      FPluginJeVyzadovanRestartOstrelu(true) {}

// Dokonci runs after the object is fully built, so virtual calls reach the descendant's
// NastavKonfiguraci and getters, which a constructor could not. Validation must follow
// NastavKonfiguraci because it reads the values that call sets.
void TPluginKonfigBase::Dokonci() {
  NastavKonfiguraci();
  const String chyby = ChybyKonfigurace();
  if (!chyby.empty()) {
    const String text = u"Chyby konfigurace\r" + chyby;
    // All broken rules appear in one box before the process ends; OdvodAutoImport is never reached
    // with an invalid configuration.
    SysMessageBox(text.c_str(), u"Chyba", MB_OK);
    SysExitProcess(kKodChybneKonfigurace);
  }
  OdvodAutoImport();
}

String TPluginKonfigBase::ChybyKonfigurace() const {
  String chyby;
  // Each check appends on its own, so every broken rule is listed, not just the first.
  if (FPluginClass_ID == GUID{}) Pridej(chyby, u"%s\r- nevyplneno FPluginClass_ID (GUID pluginu)");
  if (FPluginSystemoveJmeno.empty()) Pridej(chyby, u"%s\r- nevyplneno FPluginSystemoveJmeno");
  if (FPluginSystemoveJmeno.size() > kMaxDelkaJmena)
    Pridej(chyby, u"%s\r- delka FPluginSystemoveJmeno muze byt max. 30 znaku");
  if (FPluginClassName.empty()) Pridej(chyby, u"%s\r- nevyplneno FPluginClassName");
  if (FPluginClassName.size() > kMaxDelkaJmena) Pridej(chyby, u"%s\r- delka FPluginClassName muze byt max. 30 znaku");
  // The public name comes from the virtual getter, not a field, so it is checked as the descendant
  // returns it.
  const String verejneJmeno = GetPluginVerejneJmeno();
  if (verejneJmeno.empty()) Pridej(chyby, u"%s\r- nevyplneno GetPluginVerejneJmeno");
  if (verejneJmeno.size() > kMaxDelkaVerejnehoJmena)
    Pridej(chyby, u"%s\r- delka PluginVerejneJmeno muze byt max. 100 znaku");
  // Else-if: only the first problem with the prefix is reported.
  if (FPluginPrefixTabulek.empty())
    Pridej(chyby, u"%s\r- nevyplneno FPluginPrefixTabulek");
  else if (FPluginPrefixTabulek.front() == u'V')
    Pridej(chyby, u"%s\r- FPluginPrefixTabulek nesmi zacinat na 'V'");
  else if (StartsStr(u"hvw_", FPluginPrefixTabulek))
    Pridej(chyby, u"%s\r- FPluginPrefixTabulek nesmi zacinat na 'hvw_'");
  // Either minimum suffices; only both at zero is an error.
  if (FPluginMinimalniPozadovanaVerzeOstrelu == 0 && FPluginMinimalniPozadovanaVerzeOstrelu_ver3 == 0)
    Pridej(chyby, u"%s\r- nevyplneno FPluginMinimalniPozadovanaVerzeOstrelu[_ver3]");
  // Versions are compared as integers; 0x09000000 is also the threshold that NazevSQLServeru names
  // "2005".
  if (FPluginMinimalniPozadovanaVerzeSQLServeru == 0)
    Pridej(chyby, u"%s\r- nevyplneno FPluginMinimalniPozadovanaVerzeSQLServeru");
  else if (FPluginMinimalniPozadovanaVerzeSQLServeru < kNejnizsiSQLServer)
    Pridej(chyby, u"%s\r- FPluginMinimalniPozadovanaVerzeSQLServeru - MS SQL 2005 ci nizsi uz nelze");
  return chyby;
}

// With base "F" the names become "F.HFMX" and "F%.2d.HFMX"; the placeholder later turns language 5
// into "F05.HFMX".
void TPluginKonfigBase::OdvodAutoImport() {
  if (const String& b = FPluginAutoImp_FileName_Formulare; !b.empty()) {
    FAutoImp_Formulare_Cesky = b + u"." + u"HFMX";
    FAutoImp_Formulare_Jazyk = b + u"%.2d." + u"HFMX";
  }
  // Filters and print templates come in four files each: default language and other language,
  // plain and "N".
  const auto ctyri = [](const String& b, StringView pripona, String& cesky, String& ceskyN, String& jazyk,
                        String& jazykN) {
    // An empty base name leaves all four names empty.
    if (b.empty()) return;
    cesky = b + u"." + String(pripona);
    ceskyN = b + u"N." + String(pripona);
    jazyk = b + u"%.2d." + String(pripona);
    jazykN = b + u"N%.2d." + String(pripona);
  };
  ctyri(FPluginAutoImp_FileName_Filtry, u"HFLX", FAutoImp_Filtry_Cesky, FAutoImp_FiltryN_Cesky, FAutoImp_Filtry_Jazyk,
        FAutoImp_FiltryN_Jazyk);
  ctyri(FPluginAutoImp_FileName_Opisy, u"HDOX", FAutoImp_Opisy_Cesky, FAutoImp_OpisyN_Cesky, FAutoImp_Opisy_Jazyk,
        FAutoImp_OpisyN_Jazyk);
}

void TPluginKonfigBase::VlastniInicializacePluginu(const Ostrel&) const {}

void TPluginKonfigBase::ExtKomIDJeRovnoNule(const Ostrel&) const {}

void TPluginKonfigBase::PluginConfiguration(const Ostrel&) const {}

bool TPluginKonfigBase::VlastniInstalacniProcedura(const Ostrel&) const { return true; }

void TPluginKonfigBase::PluginUninstall(const Ostrel& ostrel) const {
  // The base only informs; it removes nothing.
  ostrel.ShowInfo(plgHlaska(172));  // "Tento plugin nepodporuje automatickou odinstalaci."
}

String TPluginKonfigBase::PluginJazykoveDLL(int32_t) const { return {}; }

String TPluginKonfigBase::PluginJazykoveDLL_Ext(int32_t jazyk) const {
  String nazev = PluginJazykoveDLL(jazyk);
  // A system name "X" and language 1033 give "XLng1033.DLL".
  if (nazev.empty()) nazev = Format(u"%sLng%d.DLL", {FPluginSystemoveJmeno, jazyk});
  return nazev;
}

String TPluginKonfigBase::PluginAdresaPortalu() const {
  String adresa = Promenna(kPromennaPortalu);
  if (adresa.empty()) return String(kVychoziAdresaPortalu);
  if (adresa.back() == u'/') adresa.pop_back();
  // Scheme, host (a name, an IPv4 address or a bracketed IPv6 address) and port, nothing else: no
  // user, no path, no query.
  if (adresa.size() > kNejdelsiAdresaPortalu)
    throw Exception(Format(u"%s=%s...: the translation portal's address may have at most %d characters.",
                           {kPromennaPortalu, adresa.substr(0, 40), static_cast<int64_t>(kNejdelsiAdresaPortalu)}));
  // The length check comes first, so the parser never sees an over-long value and the message
  // shows only its first 40 characters.
  if (!JeAdresaPortalu(adresa))
    throw Exception(Format(u"%s=%s: the translation portal's address must be http://host[:port] or "
                           u"https://host[:port].",
                           {kPromennaPortalu, adresa}));
  return adresa;
}

std::chrono::milliseconds TPluginKonfigBase::PluginCasovyLimitPortalu() const {
  const String text = Promenna(kPromennaLimituPortalu);
  if (text.empty()) return kVychoziLimitPortalu;
  // A value below a millisecond is refused: rounded to 0 ms it would mean "no timeout" to HTTP
  // transports, a portal that trickles its answer could then hold the window for ever.
  double sekundy = 0;
  // Invariant settings make the full stop the decimal separator; !(sekundy >= 0.001) also rejects
  // NaN, which fails every comparison.
  if (!TryStrToFloat(text, sekundy, InvariantFormatSettings()) || !(sekundy >= 0.001) || sekundy > 86400)
    throw Exception(Format(u"%s=%s: the translation portal's timeout must be a number of seconds from 0.001 (a "
                           u"millisecond) to 86400 (a day).",
                           {kPromennaLimituPortalu, text}));
  // Rounded to the nearest millisecond: 0.0015 s gives 1.5 + 0.5 = 2 ms, 86400 s gives 86400000
  // ms.
  return std::chrono::milliseconds(static_cast<int64_t>(sekundy * 1000 + 0.5));
}
