// The global data module: one per process, with the icon set's three lists and named indexes.
#include "framework/plgDmGlob.h"

#include <memory>

#include "sysrt/sysrt.h"

namespace {

// The module lives in a function-local static, so it exists only between
// plgVytvorDataModuleGlobPLG and plgUvolniDataModuleGlobPLG; every accessor below checks it for
// null first.
Owned<TDataModuleGlobPLG>& Modul() {
  static Owned<TDataModuleGlobPLG> modul;
  return modul;
}

}  // namespace

// Set 1 prefixes every name but MAINICON with "XC_", e.g. "OK" becomes "XC_OK"; any other set
// keeps the name.
String plgJmenoIkony(StringView nazev, int32_t sadaIkonek) {
  if (sadaIkonek == 1 && nazev != u"MAINICON") return u"XC_" + String(nazev);
  return String(nazev);
}

std::optional<std::string> plgCtiIkonuHostitele(const String& nazev) {
  // The host's executable when it is loaded under its name; otherwise no module is given and the
  // process's own executable answers.
  const int64_t modul = SysGetModuleHandle(u"Ostrel.exe");
  // The call without a buffer gives the data's length; zero or less means no such icon. The second
  // call then fills a buffer of exactly that length.
  const int32_t delka = SysLoadGroupIcon(modul, nazev.c_str(), nullptr, 0);
  if (delka <= 0) return std::nullopt;
  std::string data(static_cast<size_t>(delka), '\0');
  SysLoadGroupIcon(modul, nazev.c_str(), reinterpret_cast<uint8_t*>(data.data()), delka);
  return data;
}

TDataModuleGlobPLG::TDataModuleGlobPLG(TComponent* owner, int32_t sadaIkonek)
    : TDataModuleGlobPLG(owner, sadaIkonek, plgCtiIkonuHostitele) {}

TDataModuleGlobPLG::TDataModuleGlobPLG(TComponent* owner, int32_t sadaIkonek, const TplgCteniIkony& cteni)
    : TComponent(owner), FSadaIkonek(sadaIkonek) {
  SetName(u"DataModuleGlobPLG");
  ImageList16_16 = &NovySeznam(u"ImageList16_16", 16);
  // This list is built at 24 pixels despite its name, and plgSeznamIkon answers it for 24.
  ImageList20_20 = &NovySeznam(u"ImageList20_20", 24);
  ImageList32_32 = &NovySeznam(u"ImageList32_32", 32);
  // Icons load only after all three lists exist, because each add passes the lists filled before
  // it.
  NactiIkony(cteni);
}

TImageListOx& TDataModuleGlobPLG::NovySeznam(StringView jmeno, int32_t rozmer) {
  TImageListOx& seznam = New<TImageListOx>(*this);
  seznam.SetName(String(jmeno));
  seznam.NastavRozmer(rozmer);
  seznam.SetAllocBy(kPocetIndexuIkon);
  return seznam;
}

void TDataModuleGlobPLG::NactiIkony(const TplgCteniIkony& cteni) {
  FIdx = TImageIndexes{};
  for (const TplgIkonaSady& ikona : plgIkonySady()) {
    int32_t index = -1;
    try {
      if (const std::optional<std::string> data = cteni(plgJmenoIkony(ikona.Nazev, FSadaIkonek))) {
        TIcon icon;
        icon.LoadFromStream(*data);
        index = ImageList16_16->AddIcon_Ox(icon, {});
        // Each icon goes into the three lists in turn and stops at the first list that answers -1;
        // the slot keeps the last index answered.
        if (index != -1) index = ImageList20_20->AddIcon_Ox(icon, {ImageList16_16});
        if (index != -1) index = ImageList32_32->AddIcon_Ox(icon, {ImageList16_16, ImageList20_20});
      }
    } catch (const Exception&) {
      // A failed read or load marks only this slot -1, and the loop goes on with the next icon.
      index = -1;
    }
    FIdx.*ikona.Slot = index;
  }
  // Aliases are copied after every slot is set, so an alias of a missing icon is -1 too.
  for (const auto& [alias, zdroj] : plgAliasyIkon()) FIdx.*alias = FIdx.*zdroj;
}

TDataModuleGlobPLG* DataModuleGlobPLG() { return Modul().get(); }

void plgVytvorDataModuleGlobPLG(int32_t sadaIkonek) {
  // A second call keeps the existing module and its icon set; another set needs
  // plgUvolniDataModuleGlobPLG first.
  if (!Modul()) Modul() = Make<TDataModuleGlobPLG>(nullptr, sadaIkonek);
}

void plgUvolniDataModuleGlobPLG() { Modul().reset(); }

int32_t plgAktivniSadaIkonek() { return Modul() ? Modul()->SadaIkonek() : -1; }

const TImageIndexes& plgIkony() {
  static const TImageIndexes zadne;
  return Modul() ? Modul()->Idx() : zadne;
}

TImageListOx* plgSeznamIkon(int32_t rozmer) {
  if (!Modul()) return nullptr;
  switch (rozmer) {
    case 16:
      return Modul()->ImageList16_16;
    case 24:
      return Modul()->ImageList20_20;
    case 32:
      return Modul()->ImageList32_32;
    default:
      return nullptr;
  }
}

void plgNakresliIkonu(TCanvas& canvas, int32_t x, int32_t y, int32_t slot) {
  const TImageListOx* seznam = plgSeznamIkon(32);
  // Only the 32-pixel list is drawn from, and a slot of -1 or past its count draws nothing.
  if (seznam && slot >= 0 && slot < seznam->Count()) seznam->Draw(canvas, x, y, slot);
}
