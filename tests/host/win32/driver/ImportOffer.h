// ImportOffer: the automatic import's offer after an installation, for a plug-in that ships print
// forms and filters beside its library: a folder of its own with both export files, the plug-in's
// configuration naming them, and a host that has never imported them. The folder lives as long as
// the object.
#pragma once

#include <filesystem>
#include <memory>

#include "core/plgKonfigBase.h"
#include "host/ScriptedSession.h"

class ImportOffer {
 public:
  explicit ImportOffer(const std::string& folderName);
  ~ImportOffer();
  ImportOffer(const ImportOffer&) = delete;
  ImportOffer& operator=(const ImportOffer&) = delete;

  // Shows the offer (the window the installation shows at its end) to the host.
  void Offer();

  ScriptedSession host;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<TPluginKonfigBase> configuration_;
};
