// TPluginKonfigBase: how a plug-in built on this framework describes itself. Its identity towards
// the host (class ID, system name, class name), its naming rules in the database (table prefix),
// the minimum host and SQL Server versions, the About window's texts, the language-file naming and
// the hooks through which the plug-in adds behaviour to the framework's run and installation.
//
// A descendant fills in its values in NastavKonfiguraci and overrides the hooks it needs. Objects
// are made only through Create<T>(), which runs the platform's construction order: base defaults,
// NastavKonfiguraci, validation, derived auto-import names. A configuration that breaks a rule is
// a build error of the plug-in: Create shows every broken rule in one system message box captioned
// "Chyba" and ends the process; it never returns such an object. Values never change afterwards.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "rtl/String.h"
#include "sysrt/Com.h"
#include "vcl/Graphics.h"

class Ostrel;

class TPluginKonfigBase {
 public:
  // Limits of the identity texts, in characters.
  static constexpr size_t kMaxDelkaJmena = 30;          // system name, class name
  static constexpr size_t kMaxDelkaVerejnehoJmena = 100;  // public name
  // Base defaults.
  static constexpr int32_t kVychoziMinimalniSQLServer = 0x0A0009E3;  // SQL Server 2008 SP1
  static constexpr int32_t kNejnizsiSQLServer = 0x09000000;          // 2005 and older are refused

  virtual ~TPluginKonfigBase() = default;
  TPluginKonfigBase(const TPluginKonfigBase&) = delete;
  TPluginKonfigBase& operator=(const TPluginKonfigBase&) = delete;

  // The one way to make a configuration: constructs T, fills it in, validates it (ending the
  // process when it is invalid) and derives the auto-import file names.
  // T's default constructor may be protected.
  template <class T>
  static std::unique_ptr<T> Create() {
    struct Vytvoritelna final : T {};
    std::unique_ptr<T> konfigurace = std::make_unique<Vytvoritelna>();
    konfigurace->Dokonci();
    return konfigurace;
  }

  // ---- Properties ----------------------------------------------------------------------------
  const GUID& PluginClass_ID() const { return FPluginClass_ID; }
  const String& PluginSystemoveJmeno() const { return FPluginSystemoveJmeno; }
  const String& PluginClassName() const { return FPluginClassName; }
  const String& PluginPrefixTabulek() const { return FPluginPrefixTabulek; }
  const String& PluginIdentifikator() const { return FPluginIdentifikator; }
  uint64_t PluginMinimalniPozadovanaVerzeOstrelu() const { return FPluginMinimalniPozadovanaVerzeOstrelu; }
  uint64_t PluginMinimalniPozadovanaVerzeOstrelu_ver3() const { return FPluginMinimalniPozadovanaVerzeOstrelu_ver3; }
  int32_t PluginMinimalniPozadovanaVerzeSQLServeru() const { return FPluginMinimalniPozadovanaVerzeSQLServeru; }
  const String& PluginCopyrightVyrobce() const { return FPluginCopyrightVyrobce; }
  uint16_t PluginRokZacatkuVyvoje() const { return FPluginRokZacatkuVyvoje; }
  bool PluginJeVyzadovanRestartOstrelu() const { return FPluginJeVyzadovanRestartOstrelu; }
  const String& PluginAutoImp_FileName_Formulare() const { return FPluginAutoImp_FileName_Formulare; }
  const String& PluginAutoImp_FileName_Filtry() const { return FPluginAutoImp_FileName_Filtry; }
  const String& PluginAutoImp_FileName_Opisy() const { return FPluginAutoImp_FileName_Opisy; }

  // Auto-import file names; the "_Jazyk" ones keep the placeholder %.2d for the language number.
  const String& AutoImp_Formulare_Cesky() const { return FAutoImp_Formulare_Cesky; }
  const String& AutoImp_Formulare_Jazyk() const { return FAutoImp_Formulare_Jazyk; }
  const String& AutoImp_Filtry_Cesky() const { return FAutoImp_Filtry_Cesky; }
  const String& AutoImp_FiltryN_Cesky() const { return FAutoImp_FiltryN_Cesky; }
  const String& AutoImp_Filtry_Jazyk() const { return FAutoImp_Filtry_Jazyk; }
  const String& AutoImp_FiltryN_Jazyk() const { return FAutoImp_FiltryN_Jazyk; }
  const String& AutoImp_Opisy_Cesky() const { return FAutoImp_Opisy_Cesky; }
  const String& AutoImp_OpisyN_Cesky() const { return FAutoImp_OpisyN_Cesky; }
  const String& AutoImp_Opisy_Jazyk() const { return FAutoImp_Opisy_Jazyk; }
  const String& AutoImp_OpisyN_Jazyk() const { return FAutoImp_OpisyN_Jazyk; }

  String PluginVerejneJmeno() const { return GetPluginVerejneJmeno(); }
  String PluginTechnickyPopis() const { return GetPluginTechnickyPopis(); }
  String PluginHistorieVerzi() const { return GetPluginHistorieVerzi(); }
  const TPicture* PluginLogo() const { return GetPluginLogo(); }
  TColor PluginProgressBarColor() const { return GetPluginProgressBarColor(); }

  // ---- Getters of the served properties --------------------------------------------------------
  virtual String GetPluginVerejneJmeno() const { return {}; }
  virtual String GetPluginTechnickyPopis() const { return {}; }
  virtual String GetPluginHistorieVerzi() const { return {}; }
  // The logo the installation and About windows show instead of their own; null: none.
  virtual const TPicture* GetPluginLogo() const { return nullptr; }
  // Colour of the installation window's progress bar; white keeps the window's own.
  virtual TColor GetPluginProgressBarColor() const { return clWhite; }

  // ---- Hooks ----------------------------------------------------------------------------------
  // Called on every run before any command.
  virtual void VlastniInicializacePluginu(const Ostrel& ostrel) const;
  // Called for command 0.
  virtual void ExtKomIDJeRovnoNule(const Ostrel& ostrel) const;
  // Called for command -4.
  virtual void PluginConfiguration(const Ostrel& ostrel) const;
  // An extra SQL script, run as the last batch of the registration in the host.
  virtual String VlastniInstalacniSkript() const { return {}; }
  // An extra installation step; false stops the installation.
  virtual bool VlastniInstalacniProcedura(const Ostrel& ostrel) const;
  // Called for command -7: the base tells the user that the plug-in cannot be uninstalled.
  virtual void PluginUninstall(const Ostrel& ostrel) const;
  // The language-file name for a language; empty: the default name (PluginJazykoveDLL_Ext).
  virtual String PluginJazykoveDLL(int32_t jazyk) const;
  // The maker's identification handed to the host.
  virtual String PartnerIdentification() const = 0;

  // The language file's name: PluginJazykoveDLL, or "<system name>Lng<jazyk>.DLL".
  String PluginJazykoveDLL_Ext(int32_t jazyk) const;

  // ---- The translation portal: run-time settings read from the environment on every call ------
  // The portal's scheme, host and port (the service's path is fixed): $BRENOL_PORTAL when it is
  // set and not empty, else the maker's portal. Raises an Exception naming the variable when the
  // value is not of the form http[s]://host[:port] in plain ASCII (a trailing "/" is dropped), the
  // host a name of letters, digits, "." and "-" or an IPv6 address in brackets, the port one to
  // five digits, the whole at most kNejdelsiAdresaPortalu characters.
  static constexpr StringView kPromennaPortalu = u"BRENOL_PORTAL";
  static constexpr StringView kVychoziAdresaPortalu = u"https://preklady.ostrel.example";
  static constexpr size_t kNejdelsiAdresaPortalu = 300;
  String PluginAdresaPortalu() const;
  // How long one call of the portal may take: $BRENOL_PORTAL_TIMEOUT seconds (a decimal with a
  // full stop) when set and not empty, else 60 s. Raises an Exception naming the variable when the
  // value is not a number from 0.001 (a millisecond) to 86400 (a day).
  static constexpr StringView kPromennaLimituPortalu = u"BRENOL_PORTAL_TIMEOUT";
  static constexpr std::chrono::milliseconds kVychoziLimitPortalu{60000};
  std::chrono::milliseconds PluginCasovyLimitPortalu() const;

  // The lines that the validation collects, "" when the configuration is valid: each broken rule
  // adds a line that begins with "\r- ". Create shows them after "Chyby konfigurace\r".
  String ChybyKonfigurace() const;

 protected:
  // Base defaults: zero class ID, table prefix "Tab", SQL Server 2008 SP1, restart required.
  TPluginKonfigBase();

  // The descendant's values.
  virtual void NastavKonfiguraci() = 0;

  String FAutoImp_Formulare_Cesky;
  String FAutoImp_Formulare_Jazyk;
  String FAutoImp_Filtry_Cesky;
  String FAutoImp_FiltryN_Cesky;
  String FAutoImp_Filtry_Jazyk;
  String FAutoImp_FiltryN_Jazyk;
  String FAutoImp_Opisy_Cesky;
  String FAutoImp_OpisyN_Cesky;
  String FAutoImp_Opisy_Jazyk;
  String FAutoImp_OpisyN_Jazyk;
  GUID FPluginClass_ID{};
  String FPluginSystemoveJmeno;
  String FPluginClassName;
  String FPluginPrefixTabulek;
  String FPluginIdentifikator;
  uint64_t FPluginMinimalniPozadovanaVerzeOstrelu = 0;
  uint64_t FPluginMinimalniPozadovanaVerzeOstrelu_ver3 = 0;
  int32_t FPluginMinimalniPozadovanaVerzeSQLServeru = 0;
  String FPluginCopyrightVyrobce;
  uint16_t FPluginRokZacatkuVyvoje = 0;
  bool FPluginJeVyzadovanRestartOstrelu = false;
  String FPluginAutoImp_FileName_Formulare;
  String FPluginAutoImp_FileName_Filtry;
  String FPluginAutoImp_FileName_Opisy;

 private:
  // NastavKonfiguraci, validation (ends the process on errors), auto-import names.
  void Dokonci();
  void OdvodAutoImport();
};
