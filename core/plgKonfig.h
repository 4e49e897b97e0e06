// TPluginKonfig: the configuration of this plug-in, Brenol, and its process-wide accessor.
//
// Identity: class ID {560B6E8F-4190-469E-8D8A-74394FD70DD8}, system name PlugKorvex2Brenol,
// class name PlugKorvex2BrenolRun (ProgID PlugKorvex2Brenol.PlugKorvex2BrenolRun), tables
// prefixed "KTab", minimum host 2.0.2013.0501 on host 2.x (no own minimum for 3.x), SQL Server 2008
// SP1 or newer. Command -4 opens the configuration record of the dispensary.
#pragma once

#include "core/plgKonfigBase.h"

class TPluginKonfig : public TPluginKonfigBase {
 public:
  // {560B6E8F-4190-469E-8D8A-74394FD70DD8}
  static constexpr GUID kClassID = {0x560B6E8F, 0x4190, 0x469E, {0x8D, 0x8A, 0x74, 0x39, 0x4F, 0xD7, 0x0D, 0xD8}};

  String GetPluginVerejneJmeno() const override;
  String GetPluginTechnickyPopis() const override;
  void VlastniInicializacePluginu(const Ostrel& ostrel) const override;
  // The base behaviour, then the host's record editor on the configuration row (ID 0).
  void PluginConfiguration(const Ostrel& ostrel) const override;
  String PartnerIdentification() const override;

 protected:
  // Only through Create (see TPluginKonfigBase).
  TPluginKonfig() = default;
  void NastavKonfiguraci() override;
};

// The process's configuration, created (and validated) on the first call; never freed while the
// library is loaded.
const TPluginKonfig& PluginKonfig();
