// ImportOffer: a plug-in with print forms and filters to import, and its offer.
#include "win32/driver/ImportOffer.h"

#include <fstream>

#include "installer/plgAutoImp.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"

namespace {

// A plug-in that ships print forms and filters beside its library.
class KonfiguraceSImportem : public TPluginKonfigBase {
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
    FPluginAutoImp_FileName_Formulare = u"Formulare";
    FPluginAutoImp_FileName_Filtry = u"Filtry";
  }
};

}  // namespace

ImportOffer::ImportOffer(const std::string& folderName)
    : folder_(std::filesystem::temp_directory_path() / folderName),
      configuration_(TPluginKonfigBase::Create<KonfiguraceSImportem>()) {
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "Formulare.HFMX") << "export";
  std::ofstream(folder_ / "Filtry.HFLX") << "export";
  host.OnQueryContaining(u"SELECT DatumDistrib").Returns({u"Datum"}, {{Variant::Null()}});
}

ImportOffer::~ImportOffer() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void ImportOffer::Offer() {
  NabidniImport(nullptr, Ostrel(&host), *configuration_, FromUtf8(folder_.string()) + u"\\");
}
