// KonfiguraceZkousky: a plug-in other than the product for the tests that install or import one:
// "Zkouška" (PlugZkouska, tables prefixed KTab) and, as KonfiguraceSImportem, the same plug-in
// shipping print forms ("Formulare") and filters ("Filtry") beside its library for the automatic
// import. Made through TPluginKonfigBase::Create.
#pragma once

#include "core/plgKonfigBase.h"

class KonfiguraceZkousky : public TPluginKonfigBase {
 public:
  String GetPluginVerejneJmeno() const override { return u"Zkouška"; }
  String PartnerIdentification() const override { return u"Zkouška"; }

 protected:
  void NastavKonfiguraci() override {
    FPluginClass_ID = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    FPluginSystemoveJmeno = u"PlugZkouska";
    FPluginClassName = u"PlugZkouskaRun";
    FPluginPrefixTabulek = u"KTab";
    FPluginMinimalniPozadovanaVerzeOstrelu = (uint64_t{0x200} << 32) | 0x20130501;
    FPluginMinimalniPozadovanaVerzeSQLServeru = kVychoziMinimalniSQLServer;
  }
};

class KonfiguraceSImportem : public KonfiguraceZkousky {
 protected:
  void NastavKonfiguraci() override {
    KonfiguraceZkousky::NastavKonfiguraci();
    FPluginAutoImp_FileName_Formulare = u"Formulare";
    FPluginAutoImp_FileName_Filtry = u"Filtry";
  }
};
