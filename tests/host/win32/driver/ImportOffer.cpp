// ImportOffer: a plug-in with print forms and filters to import, and its offer.
#include "win32/driver/ImportOffer.h"

#include <fstream>

#include "installer/plgAutoImp.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "support/KonfiguraceZkousky.h"

ImportOffer::ImportOffer(const std::string& folderName)
    : folder_(std::filesystem::temp_directory_path() / folderName),
      configuration_(TPluginKonfigBase::Create<KonfiguraceSImportem>()) {
  // Clearing first removes anything a previous run left under the same folder name.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  // Only the files' presence matters to the offer, so they hold placeholder text.
  std::ofstream(folder_ / "Formulare.HFMX") << "export";
  std::ofstream(folder_ / "Filtry.HFLX") << "export";
  // A null date answers the query, which stands for a host that has never imported them.
  host.OnQueryContaining(u"SELECT DatumDistrib").Returns({u"Datum"}, {{Variant::Null()}});
}

ImportOffer::~ImportOffer() {
  std::error_code ignored;
  // The `error_code` overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(folder_, ignored);
}

void ImportOffer::Offer() {
  // The folder is passed with a trailing backslash appended.
  NabidniImport(nullptr, Ostrel(&host), *configuration_, FromUtf8(folder_.string()) + u"\\");
}
