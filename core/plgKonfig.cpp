// TPluginKonfig: this plug-in's values and hooks.
#include "core/plgKonfig.h"

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "ostrel/Ostrel.h"

namespace {

constexpr StringView kCopyright = u"Copyright © Korvex. Všechna práva vyhrazena.";

}  // namespace

void TPluginKonfig::NastavKonfiguraci() {
  FPluginClass_ID = kClassID;
  FPluginSystemoveJmeno = u"PlugKorvex2Brenol";
  FPluginClassName = u"PlugKorvex2BrenolRun";
  FPluginPrefixTabulek = u"KTab";
  // The high 32 bits hold the major and minor bytes and the low 32 bits the date as hex digits, so
  // plgVerzeText(4) shows this as "2.0.2013.0501"; the 3.x field stays 0, which the validation
  // accepts because one minimum is set.
  FPluginMinimalniPozadovanaVerzeOstrelu = (uint64_t{0x200} << 32) | 0x20130501;
  FPluginCopyrightVyrobce = String(kCopyright);
}

String TPluginKonfig::GetPluginVerejneJmeno() const { return plgText(u"Brenol"); }

String TPluginKonfig::GetPluginTechnickyPopis() const { return {}; }

void TPluginKonfig::VlastniInicializacePluginu(const Ostrel&) const {}

void TPluginKonfig::PluginConfiguration(const Ostrel& ostrel) const {
  TPluginKonfigBase::PluginConfiguration(ostrel);
  const TplgVychoziNastaveniBrowse* prehled = plgDefinice().Prehled(bQDKonfigurace);
  // plgCisloPrehledu throws when the host has no such browse, so a missing installation stops here
  // before the editor opens.
  ostrel.EditRecord(plgCisloPrehledu(ostrel, prehled->JmenoView, prehled->Jmeno), u"ID=0");
}

String TPluginKonfig::PartnerIdentification() const { return String(kCopyright); }

const TPluginKonfig& PluginKonfig() {
  // A function-local static is built once, on the first call; Create ends the process instead of
  // returning when the values are invalid.
  static const std::unique_ptr<TPluginKonfig> konfigurace = TPluginKonfigBase::Create<TPluginKonfig>();
  return *konfigurace;
}
