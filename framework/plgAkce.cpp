// Browse actions: the action list, running an action, the standard delete, the first free number,
// the controller table.
#include "framework/plgAkce.h"

#include <vector>

#include "core/plgMain.h"
#include "core/plgSpravce.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "framework/PomFunkPlg.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace {

// Messages of the standard actions and of the delete question.
constexpr TplgTxt kTxtEditace = 10;
constexpr TplgTxt kTxtNovy = 11;
constexpr TplgTxt kTxtOprava = 12;
constexpr TplgTxt kTxtZrusit = 13;
constexpr TplgTxt kTxtSmazatAktualni = 5;
constexpr TplgTxt kTxtSmazatOznacene = 6;

// Virtual-key codes of the standard actions' shortcuts.
constexpr int32_t kVkF2 = 0x71;
constexpr int32_t kVkEnter = 0x0D;
constexpr int32_t kVkDelete = 0x2E;

const TplgDefinice* g_definiceAkci = nullptr;

}  // namespace

// ---- Definitions in force ---------------------------------------------------------------------

const TplgDefinice& plgDefiniceAkci() { return g_definiceAkci ? *g_definiceAkci : plgDefinice(); }

TplgDefiniceAkci::TplgDefiniceAkci(const TplgDefinice& definice) : predchozi_(g_definiceAkci) {
  g_definiceAkci = &definice;
}

TplgDefiniceAkci::~TplgDefiniceAkci() { g_definiceAkci = predchozi_; }

// ---- Construction and the action list ----------------------------------------------------------

TplgAkcePrehledu::TplgAkcePrehledu() : FDefinice(&plgDefiniceAkci()) {}

TplgAkcePrehledu::TplgAkcePrehledu(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : FDefinice(&plgDefiniceAkci()), FBrowse(browse), FOstrel_(ostrel), FPlgEditorClass(editor) {
  if (const TplgVychoziNastaveniBrowse* prehled = FDefinice->Prehled(FBrowse)) FTabulka = prehled->HlavniTabulka;
  FSetrideneAtributy = plgSeznamAtributu(*FDefinice, FTabulka);
  PridejStandardniAkce();
  // Bound last, so that a constructor that fails leaves no dangling entry behind.
  SpravceOstrelu().NastavAkce(FOstrel_, this);
}

TplgAkcePrehledu::TplgAkcePrehledu(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TplgAkcePrehledu(ostrel, bZadny, definice.EditorClass) {}

TplgAkcePrehledu::~TplgAkcePrehledu() { SpravceOstrelu().NastavAkce(FOstrel_, nullptr); }

void TplgAkcePrehledu::PridejStandardniAkce() {
  const TplgVychoziNastaveniBrowse* prehled = FDefinice->Prehled(FBrowse);
  if (!prehled) return;
  struct Standardni {
    StringView nazevSys;
    TplgTxt nazev;
    int32_t hotKey;
    const String& guid;
    void (TplgAkcePrehledu::*akce)();
  };
  const Standardni standardni[] = {
      {u"ActionNew", kTxtNovy, kVkF2, prehled->GUID_ActionNew, &TplgAkcePrehledu::ActionNew},
      {u"ActionEdit", kTxtOprava, kVkEnter, prehled->GUID_ActionEdit, &TplgAkcePrehledu::ActionEdit},
      {u"ActionDelete", kTxtZrusit, kVkDelete, prehled->GUID_ActionDelete, &TplgAkcePrehledu::ActionDelete},
  };
  for (const Standardni& s : standardni) {
    if (s.guid.empty()) continue;
    // Called through the member pointer, so a descendant's override is what runs.
    PridejAkciTxt(s.nazevSys, s.nazev, true, 0, false, u"", kzpNikdy, s.hotKey, kTxtEditace, s.guid,
                  [this, akce = s.akce] { (this->*akce)(); });
  }
}

void TplgAkcePrehledu::PridejKontejner(std::unique_ptr<TplgAkctionContainer> akce) {
  plgKontrolaGUIDAkce(akce->GUID);
  String guid = akce->GUID;
  FSeznamAkci.AddObject(std::move(guid), std::move(akce));
}

void TplgAkcePrehledu::PridejAkci(StringView nazevSys, StringView nazev, bool verejna, StringView parametry,
                                  TKdyZapsatParametry kdyZapsatParametry, int32_t hotKey, StringView nazevPodmenu,
                                  StringView guid, TplgJednaAkce akce) {
  PridejKontejner(std::make_unique<TplgAkctionContainer>(TplgAkctionContainer{
      .NazevSys = String(nazevSys),
      .Nazev = String(nazev),
      .Akce = std::move(akce),
      .GUID = String(guid),
      .HotKey = hotKey,
      .Verejna = verejna,
      .NazevPodmenu = String(nazevPodmenu),
      .KdyZapsatParametry = kdyZapsatParametry,
      .Parametry = String(parametry),
  }));
}

void TplgAkcePrehledu::PridejAkciTxt(StringView nazevSys, TplgTxt nazevTxt, bool verejna, TplgTxt napovedaTxt,
                                     bool pridatOddelovacMenu, StringView parametry,
                                     TKdyZapsatParametry kdyZapsatParametry, int32_t hotKey, TplgTxt nazevPodmenuTxt,
                                     StringView guid, TplgJednaAkce akce) {
  PridejKontejner(std::make_unique<TplgAkctionContainer>(TplgAkctionContainer{
      .NazevSys = String(nazevSys),
      .Nazev = plgHlaska(nazevTxt),
      .NazevTxt = nazevTxt,
      .Akce = std::move(akce),
      .GUID = String(guid),
      .HotKey = hotKey,
      .Verejna = verejna,
      .NazevPodmenu = plgHlaska(nazevPodmenuTxt),
      .NazevPodmenuTxt = nazevPodmenuTxt,
      .KdyZapsatParametry = kdyZapsatParametry,
      .Parametry = String(parametry),
      .PridatOddelovacMenu = pridatOddelovacMenu,
      .NapovedaTxt = napovedaTxt,
  }));
}

// ---- Running an action -------------------------------------------------------------------------

String TplgAkcePrehledu::SpustAkci(StringView guid) {
  if (SameText(guid, RegistracniGUID)) return SkriptAkciPrehledu(*this);
  const int index = FSeznamAkci.IndexOf(guid);
  if (index < 0) return {};
  if (const auto& akce = FSeznamAkci.Objects(index); akce && akce->Akce) akce->Akce();
  return {};
}

bool TplgAkcePrehledu::JePrehledPluginu() { return FOstrel_ && StartsText(u"hvw_", FOstrel_.GetBrowseSystemName()); }

bool TplgAkcePrehledu::LzeSpustitAkci(bool sAktualnimZaznamem) {
  if (!JePrehledPluginu()) return false;
  const TplgTabulkaDef* tabulka = FDefinice->Tabulka(FTabulka);
  if (!tabulka || tabulka->DalsiVlastnosti.Obsahuje(dtNeinstalovat)) return false;
  return !sAktualnimZaznamem || !Trim(FOstrel_.GetCurrentId().ToString()).empty();
}

// ---- Standard actions --------------------------------------------------------------------------

void TplgAkcePrehledu::ActionNew() {}

void TplgAkcePrehledu::ActionEdit() {}

void TplgAkcePrehledu::ActionDelete() {
  if (!LzeSpustitAkci(true)) return;
  std::vector<String> id = IDZeSeznamu(FOstrel_.GetMarkedIds());
  if (id.empty()) id = IDZeSeznamu(FOstrel_.GetCurrentId().ToString());
  const String otazka = id.size() == 1 ? plgHlaska(kTxtSmazatAktualni)
                                       : Format(u"%s (%d) ?", {plgHlaska(kTxtSmazatOznacene), id.size()});
  try {
    if (FOstrel_.AskYesNo(otazka)) {
      const String sablona = plgSkriptSmazani(*FDefinice, FTabulka, true);
      for (const String& jedno : id) FOstrel_.ExecSql(Format(sablona, {jedno}));
    }
  } catch (...) {
    FOstrel_.RefreshBrowse(true);
    throw;
  }
  FOstrel_.RefreshBrowse(true);
}

// ---- First free number -------------------------------------------------------------------------

int32_t TplgAkcePrehledu::NajdiPrvniVolny(TplgTabulka tabulka, StringView atribut, StringView where, int32_t amin,
                                          int32_t amax, bool plnitMezery) const {
  const String jmeno = plgJmenoTabulky(*FDefinice, tabulka);
  if (amin > amax || jmeno.empty()) return -1;
  const Variant volny = FOstrel_
                            .OpenSql(Format(u"EXEC dbo.hp_NajdiPrvniVolny %s,%s,%d,%d,%s,0,%d",
                                            {plgNStr(jmeno), plgNStr(atribut), amin, amax, plgNStr(where),
                                             plnitMezery ? 1 : 0}))
                            .GetField(0);
  if (volny.IsNullOrEmpty()) return -1;
  const int64_t cislo = volny.ToInt64();
  return cislo >= amin && cislo <= amax ? static_cast<int32_t>(cislo) : -1;
}

// ---- Descriptors and registration --------------------------------------------------------------

namespace {

std::unique_ptr<TplgAkcePrehledu> JakoAkcePrehledu(std::unique_ptr<TplgAkcePrehleduBase> objekt,
                                                   const TplgTridaAkci& trida) {
  if (!objekt) return nullptr;
  if (!dynamic_cast<TplgAkcePrehledu*>(objekt.get()))
    throw Exception(plgText(u"{Ladit} - ") + String(trida.Jmeno) + plgText(u" není TplgAkcePrehledu"));
  return std::unique_ptr<TplgAkcePrehledu>(static_cast<TplgAkcePrehledu*>(objekt.release()));
}

}  // namespace

std::unique_ptr<TplgAkcePrehledu> plgAkceTridy(TplgAkcePrehleduBaseClass trida, TplgBrowse browse,
                                               TplgEditorClass editor) {
  if (!trida || !trida->Create) return nullptr;
  return JakoAkcePrehledu(trida->Create(nullptr, browse, editor), *trida);
}

std::unique_ptr<TplgAkcePrehledu> plgAkceTridy(TplgAkcePrehleduBaseClass trida, const TplgExtAkceDef& definice) {
  if (!trida || !trida->CreateTab) return nullptr;
  return JakoAkcePrehledu(trida->CreateTab(nullptr, definice), *trida);
}

// ---- Editor controllers ------------------------------------------------------------------------

HRESULT TplgEditorControllerBase::QueryInterface(const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown) return E_NOINTERFACE;
  AddRef();
  *out = static_cast<IUnknown*>(this);
  return S_OK;
}

uint32_t TplgEditorControllerBase::AddRef() { return ++references_; }

uint32_t TplgEditorControllerBase::Release() {
  const uint32_t zbyva = --references_;
  if (zbyva == 0) delete this;
  return zbyva;
}

namespace {

// This plug-in offers the host no editor controllers.
const TplgEditorControllerDef GplgEditorControllery[] = {{}};

}  // namespace

std::span<const TplgEditorControllerDef> plgEditorControllery() { return GplgEditorControllery; }
