// The plug-in object: the run operation's steps in order, the command dispatch, the exception
// policy at the COM boundary, the class factory and the registration.
#include "core/plgObjekt.h"

#include <algorithm>
#include <exception>

#include "core/plgAbout.h"
#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/plgPreklady.h"
#include "core/plgSpravce.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "definitions/plgVyhledani.h"
#include "framework/plgAkce.h"
#include "framework/plgDmGlob.h"
#include "installer/plgInstalace.h"
#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "sysrt/sysrt.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

bool AutomatickaInstalace = false;

namespace {

// ---- Process-wide state -----------------------------------------------------------------------

bool g_legislativaZnama = false;
// The object whose exception hook is installed; cleared when it goes.
TPluginObject* g_obsluhaVyjimek = nullptr;
std::atomic<int32_t> g_pocetObjektu = 0;
std::atomic<int32_t> g_zamkyTovarny = 0;

// ---- Small helpers ----------------------------------------------------------------------------

constexpr uint64_t Verze(uint32_t high, uint32_t low) { return (uint64_t{high} << 32) | low; }

// Hosts from this version on keep the user's icon set in their configuration database.
constexpr uint64_t kOstrelSeSadouIkonek = Verze(0x300, 0x20200152);

// "Brenol (PlugKorvex2Brenol)\r\r": how every failure of the environment and version checks begins.
String Hlavicka() {
  const TPluginKonfig& konfigurace = PluginKonfig();
  return Format(u"%s (%s)\r\r", {konfigurace.PluginVerejneJmeno(), konfigurace.PluginSystemoveJmeno()});
}

// An action class whose constructors are not built cannot serve a command; saying so beats
// pretending the command ran.
[[noreturn]] void TridaBezKonstruktoru(const TplgTridaAkci& trida) {
  throw Exception(plgText(u"{Ladit} - ") + String(trida.Jmeno) + plgText(u" nelze vytvořit"));
}

void SpustAkci(std::unique_ptr<TplgAkcePrehleduBase> objekt, const TplgTridaAkci& trida, StringView guid) {
  auto* akce = dynamic_cast<TplgAkcePrehledu*>(objekt.get());
  if (!akce) TridaBezKonstruktoru(trida);
  akce->SpustAkci(guid);
}

// ---- Steps of the run -------------------------------------------------------------------------

// Step 3: the plug-in's windows belong to the host's window and use its icon and fonts.
void PrevezmiOknaAPisma(const Ostrel& ostrel) {
  TApplication& aplikace = Application();
  if (const int64_t okno = ostrel.GetApplicationHandle(); okno != aplikace.Handle()) aplikace.SetHandle(okno);
  if (const int64_t ikona = ostrel.GetApplicationIcon(); ikona != aplikace.Icon().Handle())
    aplikace.AdoptIcon(ikona);
  TDefaultFont& pismo = DefaultFont();
  pismo.charset = ostrel.GetFontCharset() & 0xFF;
  pismo.name = ostrel.GetFontName();
  pismo.height = ostrel.GetFontHeight();
  TFont& menu = Screen().MenuFont();
  menu.SetCharset(pismo.charset);
  menu.SetName(pismo.name);
  menu.SetHeight(pismo.height);
}

// The user's icon set, 0 when the host keeps none or it cannot be read.
int32_t SadaIkonek(const Ostrel& ostrel) {
  if (static_cast<uint64_t>(ostrel.GetHostVersion()) < kOstrelSeSadouIkonek) return 0;
  String databaze = ostrel.GetUserConfigDatabase();
  if (databaze.empty()) return 0;
  if (!plgPlatnyIdentifikator(databaze))
    databaze = u"[" + StringReplace(databaze, u"]", u"]]", ReplaceFlags::All) + u"]";
  try {
    const Variant sada = ostrel
                             .OpenSql(u"SELECT SadaIkonek FROM " + databaze + u"..TabUserCfg WHERE LoginName = " +
                                      u"SUSER_SNAME()")
                             .GetField(0);
    return sada.IsNullOrEmpty() ? 0 : sada.ToInt();
  } catch (const Exception&) {
    return 0;
  }
}

// Step 6: the commands of the administration browse that need no version check. True when
// the command was one of them and is done.
bool SpravaPluginu(const Ostrel& ostrel) {
  if (ostrel.GetBrowseId() != plgPrehledSpravyPluginu) return false;
  switch (ostrel.GetCommand()) {
    case plgPrikazOdinstalace: PluginKonfig().PluginUninstall(ostrel); return true;
    case plgPrikazPrekladyDoDLL: plgOtevriPreklady(ostrel, sphDoDLL); return true;
    case plgPrikazPrekladyNaWeb: plgOtevriPreklady(ostrel, sphNaWeb); return true;
    case plgPrikazOProgramu: plgOtevriOProgramu(ostrel); return true;
    default: return false;
  }
}

// Step 7: SQL Server and host versions.
void KontrolaProstredi(const Ostrel& ostrel) {
  const TPluginKonfig& konfigurace = PluginKonfig();
  const int32_t minimalniSQLServer = konfigurace.PluginMinimalniPozadovanaVerzeSQLServeru();
  if (ostrel.GetSqlServerVersion() < minimalniSQLServer)
    throw Exception(Format(Hlavicka() + plgHlaska(105), {plgVerzeSQLServeruText(minimalniSQLServer)}));

  // The major number is compared as text, as the host's own check does: a major of 0x10 is
  // written "10" and sorts before "3".
  const auto hlavni = static_cast<uint32_t>(ostrel.GetHostVersion() >> 40) & 0xFF;
  const uint64_t pozadovana =
      CompareStr(Format(u"%x", {hlavni}), u"3") < 0
          ? std::max(konfigurace.PluginMinimalniPozadovanaVerzeOstrelu(), plgNejnizsiOstrel2)
          : std::max(konfigurace.PluginMinimalniPozadovanaVerzeOstrelu_ver3(), plgNejnizsiOstrel3);
  if (static_cast<uint64_t>(ostrel.GetHostVersion()) < pozadovana)
    throw Exception(Format(Hlavicka() + plgHlaska(8), {plgVerzeText(4, pozadovana)}));
}

// Step 8: the version record. True when the installation window ran.
bool KontrolaVerzePluginu(const Ostrel& ostrel) {
  const TplgPluginInfo info = plgCtiPluginInfo(ostrel);
  const int stav = plgPorovnejVerzi(info.Verze);
  const String vlastni = plgVerzePluginuText(6);
  const TPluginKonfig& konfigurace = PluginKonfig();
  const String verejne = konfigurace.PluginVerejneJmeno();
  const String& systemove = konfigurace.PluginSystemoveJmeno();
  if (stav == 1)
    throw Exception(Format(u"%s (%s)\r\r%s\r\r%s: %s\r%s: %s",
                           {verejne, systemove, plgHlaska(59), plgHlaska(57), info.Verze, plgHlaska(58), vlastni}));
  if (ostrel.GetBrowseId() == plgPrehledSpravyPluginu) {
    const int32_t prikaz = ostrel.GetCommand();
    if (prikaz == plgPrikazInstalace || prikaz == plgPrikazAutomatickaInstalace) {
      AutomatickaInstalace = prikaz == plgPrikazAutomatickaInstalace;
      plgOtevriInstalaci(ostrel);
      return true;
    }
  }
  if (stav == 2)
    throw Exception(Format(u"%s (%s)\r\r%s\r\001%s\001\r\r%s: %s\r%s: %s", {verejne, systemove, plgHlaska(62),
                                                                            plgHlaska(61), plgHlaska(57), info.Verze,
                                                                            plgHlaska(58), vlastni}));
  if (!info.ZmenyOK)
    throw Exception(Format(u"%s (%s)\r\r%s\r\001%s\001", {verejne, systemove, plgHlaska(63), plgHlaska(61)}));
  return false;
}

// Command -8: the host asks for the controller of one of its forms.
void PredejController(const Ostrel& ostrel) {
  const String jmeno = ostrel.GetControllerName();
  const auto controllery = plgEditorControllery();
  for (size_t i = 1; i < controllery.size(); ++i) {
    if (controllery[i].FormIdent == jmeno && controllery[i].ControllerClass) {
      const ComPtr<IUnknown> controller = controllery[i].ControllerClass(ostrel);
      ostrel.SetController(controller.Get());
      return;
    }
  }
  ostrel.ShowError(plgText(u"{Ladit} - Controller nenalezen!"));
}

// A command of the host's command table: through the plug-in's redirect procedure when it has
// one, else by the browse the command was started from.
void SpustExterniPrikaz(const Ostrel& ostrel, int32_t prikaz) {
  const String guid = Format(
      u"{%s}",
      {ostrel.OpenSql(Format(u"SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=%d",
                             {prikaz}))
           .GetField(0)
           .ToString()});
  const String procedura = u"dbo.epx_" + PluginKonfig().PluginSystemoveJmeno() + u"_" + plgGUIDBezZnaku(guid);
  const bool existuje =
      ostrel.OpenSql(u"IF OBJECT_ID(" + plgNStr(procedura) + u", N'P') IS NULL SELECT 0 ELSE SELECT 1")
          .GetField(0)
          .ToInt() == 1;
  const TplgDefinice& definice = plgDefinice();
  if (existuje) {
    const OxQuery presmerovani = ostrel.OpenSql(u"EXEC " + procedura);
    const String akce = presmerovani.GetField(0).ToString();
    const String cil = presmerovani.GetField(1).ToString();
    if (plgJeView(cil)) {
      if (const TplgBrowse prehled = plgPrehledPodleView(definice, cil); prehled != bZadny)
        return plgSpustAkciPrehledu(definice, ostrel, prehled, akce);
    }
    return plgSpustExterniAkci(definice, ostrel, StrToInt(cil), akce);
  }
  const int32_t cislo = ostrel.GetBrowseId();
  if (plgJeCisloPrehleduPluginu(cislo)) {
    if (const TplgBrowse prehled = plgPrehledPodleView(definice, ostrel.GetBrowseSystemName()); prehled != bZadny)
      return plgSpustAkciPrehledu(definice, ostrel, prehled, guid);
  }
  plgSpustExterniAkci(definice, ostrel, cislo, guid);
}

// Step 9.
void RozesliPrikaz(const Ostrel& ostrel) {
  switch (const int32_t prikaz = ostrel.GetCommand()) {
    case plgPrikazController: PredejController(ostrel); break;
    case 0: PluginKonfig().ExtKomIDJeRovnoNule(ostrel); break;
    case plgPrikazKonfigurace: PluginKonfig().PluginConfiguration(ostrel); break;
    default: SpustExterniPrikaz(ostrel, prikaz); break;
  }
}

// Deregisters the session on every way out of the run.
class OdhlaseniOstrelu {
 public:
  explicit OdhlaseniOstrelu(Ostrel ostrel) : ostrel_(std::move(ostrel)) { SpravceOstrelu().PridejOstrel(ostrel_); }
  ~OdhlaseniOstrelu() { SpravceOstrelu().OdeberOstrel(ostrel_); }
  OdhlaseniOstrelu(const OdhlaseniOstrelu&) = delete;
  OdhlaseniOstrelu& operator=(const OdhlaseniOstrelu&) = delete;

 private:
  const Ostrel ostrel_;
};

}  // namespace

// ---- Helpers for other units ------------------------------------------------------------------

bool plgAutomatickyRezim() {
  if (AutomatickaInstalace) return true;
  const int32_t pocet = SysGetCommandLineArgCount();
  for (int32_t i = 1; i < pocet; ++i) {
    const String parametr = Bstr::Adopt(SysGetCommandLineArg(i)).Text();
    if (parametr.size() >= 3 && (parametr[0] == u'-' || parametr[0] == u'/') && SameText(parametr.substr(1, 2), u"XX"))
      return true;
  }
  return false;
}

void plgSpustAkciPrehledu(const Ostrel& ostrel, TplgBrowse browse, StringView guid) {
  plgSpustAkciPrehledu(plgDefinice(), ostrel, browse, guid);
}

void plgSpustAkciPrehledu(const TplgDefinice& definice, const Ostrel& ostrel, TplgBrowse browse, StringView guid) {
  const TplgVychoziNastaveniBrowse* prehled = definice.Prehled(browse);
  if (!prehled || !prehled->DMAkceClass) return;
  const TplgTridaAkci& trida = *prehled->DMAkceClass;
  if (!trida.Create) TridaBezKonstruktoru(trida);
  // The action object reads the definitions the command was dispatched by.
  const TplgDefiniceAkci platneDefinice(definice);
  SpustAkci(trida.Create(ostrel.Raw(), browse, prehled->EditorClass), trida, guid);
}

void plgSpustExterniAkci(const Ostrel& ostrel, int32_t browse, StringView guid) {
  plgSpustExterniAkci(plgDefinice(), ostrel, browse, guid);
}

void plgSpustExterniAkci(const TplgDefinice& definice, const Ostrel& ostrel, int32_t browse, StringView guid) {
  for (int i = 1; const TplgExtAkceDef* akce = definice.ExtAkce(i); ++i) {
    if (akce->BrowseID != browse) continue;
    if (!akce->DMAkceClass) return;
    const TplgTridaAkci& trida = *akce->DMAkceClass;
    if (!trida.CreateTab) TridaBezKonstruktoru(trida);
    const TplgDefiniceAkci platneDefinice(definice);
    return SpustAkci(trida.CreateTab(ostrel.Raw(), *akce), trida, guid);
  }
}

void plgPouzijNastaveniOstrelu(const Ostrel& ostrel) {
  KontrolaDefinic();
  PripravDefinice();
  if (plgVyberJazykUzivatele(ostrel)) DoplnTexty(ostrel);
  if (!DataModuleGlobPLG()) plgVytvorDataModuleGlobPLG(SadaIkonek(ostrel));
  if (!g_legislativaZnama) {
    // A host without its settings row (or with an empty value) has no legislation: every
    // definition applies.
    const OxQuery dotaz = ostrel.OpenSql(u"SELECT Legislativa FROM TabHGlob");
    const Variant legislativa = dotaz.Eof() ? Variant() : dotaz.GetField(0);
    plgNastavLegislativu(legislativa.IsNullOrEmpty() ? 0 : legislativa.ToInt());
    g_legislativaZnama = true;
  }
}

void plgZapomenNastaveniOstrelu() {
  g_legislativaZnama = false;
  plgNastavLegislativu(0);
  plgUvolniDataModuleGlobPLG();
}

void plgPolitikaVyjimekBehu(const std::function<void()>& beh) {
  try {
    beh();
  } catch (const EOSError& chyba) {
    SysLockWindowUpdate(0);
    throw EOSError(chyba.Message());
  } catch (Exception& chyba) {
    SysLockWindowUpdate(0);
    chyba.SetMessage(plgPrelozChybu(chyba.Message()));
    throw;
  } catch (const std::exception& chyba) {
    // A fault of the library's own code: the C++ counterpart of an access violation.
    SysLockWindowUpdate(0);
    throw EOSError(FromUtf8(chyba.what()));
  }
}

// ---- TPluginObject ------------------------------------------------------------------------------

TPluginObject::TPluginObject() { ++g_pocetObjektu; }

TPluginObject::~TPluginObject() {
  if (g_obsluhaVyjimek == this) {
    g_obsluhaVyjimek = nullptr;
    Application().OnException = nullptr;
  }
  --g_pocetObjektu;
}

int32_t TPluginObject::PocetObjektu() { return g_pocetObjektu; }

ComPtr<IOxPlugin3> TPluginObject::Create() { return ComPtr<IOxPlugin3>::Share(new TPluginObject()); }

HRESULT TPluginObject::QueryInterface(const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOxPlugin2 || iid == IID_IOxPlugin3) {
    *out = static_cast<IOxPlugin3*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

uint32_t TPluginObject::AddRef() { return ++references_; }

uint32_t TPluginObject::Release() {
  const uint32_t zbyva = --references_;
  if (zbyva == 0) delete this;
  return zbyva;
}

HRESULT TPluginObject::Run(IOstrel* session) {
  if (!session) return SetComError(E_POINTER, u"Run: no session.");
  return ComCall([&] { SpustOperaci(Ostrel(session)); });
}

HRESULT TPluginObject::PartnerIdentification(BSTR* partner) {
  if (!partner) return E_POINTER;
  *partner = nullptr;
  return ComCall([&] { *partner = Bstr(PluginKonfig().PartnerIdentification()).Detach(); });
}

HRESULT TPluginObject::GetInterfaceVersion(float* version) {
  if (!version) return E_POINTER;
  *version = plgVerzeRozhrani;
  return S_OK;
}

void TPluginObject::SpustOperaci(const Ostrel& ostrel) {
  FOstrel_ = ostrel;
  const OdhlaseniOstrelu odhlaseni(ostrel);
  plgPolitikaVyjimekBehu([&] {
    g_obsluhaVyjimek = this;
    Application().OnException = [](TObject*, Exception& chyba) {
      if (g_obsluhaVyjimek) g_obsluhaVyjimek->ObsluhaVyjimky(chyba);
    };
    PrevezmiOknaAPisma(ostrel);
    plgPouzijNastaveniOstrelu(ostrel);
    PluginKonfig().VlastniInicializacePluginu(ostrel);
    if (SpravaPluginu(ostrel)) return;
    KontrolaProstredi(ostrel);
    if (KontrolaVerzePluginu(ostrel)) return;
    RozesliPrikaz(ostrel);
  });
}

void TPluginObject::ObsluhaVyjimky(Exception& chyba) {
  SysLockWindowUpdate(0);
  chyba.SetMessage(plgPrelozChybu(chyba.Message()));
  try {
    FOstrel_.ShowError(chyba.Message());
  } catch (const Exception&) {
    Application().ShowException(chyba);
  }
}

// ---- Class factory and registration -------------------------------------------------------------

namespace {

// The one class factory of the library; lives as long as the library.
class TPluginObjectFactory final : public IClassFactory {
 public:
  HRESULT COMCALL QueryInterface(const GUID& iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t COMCALL AddRef() override { return 2; }
  uint32_t COMCALL Release() override { return 1; }

  HRESULT COMCALL CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return ComCall([&] { OleCheck(TPluginObject::Create()->QueryInterface(iid, out)); });
  }
  HRESULT COMCALL LockServer(int32_t lock) override {
    g_zamkyTovarny += lock ? 1 : -1;
    return S_OK;
  }
};

TPluginObjectFactory& Tovarna() {
  static TPluginObjectFactory tovarna;
  return tovarna;
}

// Registering the class factory when the library loads creates the configuration, which checks
// itself: a library with a broken configuration ends its host at once.
[[maybe_unused]] const bool g_tridaZaregistrovana = [] {
  PluginKonfig();
  Tovarna();
  return true;
}();

// The file's name without folder and extension.
String ZakladJmena(StringView cesta) {
  const size_t lomitko = cesta.find_last_of(u"/\\");
  StringView jmeno = lomitko == StringView::npos ? cesta : cesta.substr(lomitko + 1);
  if (const size_t tecka = jmeno.rfind(u'.'); tecka != StringView::npos && tecka > 0) jmeno = jmeno.substr(0, tecka);
  return String(jmeno);
}

String ProgID(StringView cestaKnihovny) {
  return ZakladJmena(cestaKnihovny) + u"." + PluginKonfig().PluginClassName();
}

}  // namespace

HRESULT plgDllGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(clsid == PluginKonfig().PluginClass_ID())) return CLASS_E_CLASSNOTAVAILABLE;
  return Tovarna().QueryInterface(iid, out);
}

HRESULT plgDllCanUnloadNow() { return TPluginObject::PocetObjektu() == 0 && g_zamkyTovarny == 0 ? S_OK : S_FALSE; }

// Both are one change of the registry each, so a host reading it meanwhile finds the class wholly
// registered or not at all.
HRESULT plgDllRegisterServer() {
  return ComCall([] {
    const String progID = ProgID(plgCestaModulu());
    OleCheck(CoRegisterInprocServer(PluginKonfig().PluginClass_ID(), progID.c_str(),
                                    reinterpret_cast<const void*>(&plgDllRegisterServer)));
  });
}

HRESULT plgDllUnregisterServer() {
  return ComCall([] {
    OleCheck(CoUnregisterInprocServer(PluginKonfig().PluginClass_ID(), ProgID(plgCestaModulu()).c_str()));
  });
}

int32_t plgPluginGetSysAndClassName(char* buffer) {
  const TPluginKonfig& konfigurace = PluginKonfig();
  const String text = konfigurace.PluginSystemoveJmeno() + u"." + konfigurace.PluginClassName();
  if (buffer) {
    // The identity is plain ASCII; anything else has no safe single-byte form and becomes "?".
    std::transform(text.begin(), text.end(), buffer,
                   [](char16_t znak) { return znak < 0x80 ? static_cast<char>(znak) : '?'; });
    buffer[text.size()] = '\0';
  }
  return static_cast<int32_t>(text.size());
}
