// The editor of the dispensary's configuration.
#include "dispensary/fedQDKonfigurace.h"

#include "core/plgHlasky.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/qdOvladace.h"
#include "framework/DBEditOX.h"
#include "vcl/ComCtrls.h"

namespace {

constexpr int32_t kSirkaKlienta = 420;
constexpr int32_t kVyskaKlienta = 150;

}  // namespace

TfedQDKonfigurace::TfedQDKonfigurace(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                                     TDataSource* aDataSource)
    : TfrmPlgEditor_Korvex(aOwner, aOstrel, aAkcePrehledu, aDataSource) {
  SetClientWidth(kSirkaKlienta);
  SetClientHeight(kVyskaKlienta);
  chVyberPolBC = qdPridejOvladac<TDBCheckBoxOx>(*this, TabSheetEdit1, u"chVyberPolBC", 16, 16, 380, 17);
  chAutoZahPorPrvPol = qdPridejOvladac<TDBCheckBoxOx>(*this, TabSheetEdit1, u"chAutoZahPorPrvPol", 16, 42, 380, 17);
}

void TfedQDKonfigurace::FormCreate() {
  TfrmPlgEditor_Korvex::FormCreate();
  // Captions and the hint come from the columns: "Výběr položky čárovým kódem", "Automatické
  // zahájení pořízení první položky" with the hint that explains it.
  SetLabelAndDBEdit(nullptr, chVyberPolBC, u"VyberPolBC");
  SetLabelAndDBEdit(nullptr, chAutoZahPorPrvPol, u"AutoZahPorPrvPol");
  SetCaption(plgHlaska(qdHlaska(5050105)));                 // "Konfigurace Brenolu"
  TabSheetEdit1->SetCaption(plgHlaska(qdHlaska(5050109)));  // "Nastavení"
}
