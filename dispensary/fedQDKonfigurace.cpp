// The editor of the dispensary's configuration.
#include "dispensary/fedQDKonfigurace.h"

#include "core/plgHlasky.h"
#include "dispensary/qdDefinice.h"
#include "framework/DBEditOX.h"
#include "vcl/ComCtrls.h"

namespace {

constexpr int32_t kSirkaKlienta = 420;
constexpr int32_t kVyskaKlienta = 150;

TDBCheckBoxOx* Zaskrtavatko(TComponent& vlastnik, TWinControl* rodic, StringView jmeno, int32_t y) {
  TDBCheckBoxOx& c = New<TDBCheckBoxOx>(vlastnik);
  c.SetName(String(jmeno));
  c.SetParent(rodic);
  c.SetBounds(16, y, 380, 17);
  c.SetTabStop(true);
  return &c;
}

}  // namespace

TfedQDKonfigurace::TfedQDKonfigurace(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                                     TDataSource* aDataSource)
    : TfrmPlgEditor_Korvex(aOwner, aOstrel, aAkcePrehledu, aDataSource) {
  SetClientWidth(kSirkaKlienta);
  SetClientHeight(kVyskaKlienta);
  chVyberPolBC = Zaskrtavatko(*this, TabSheetEdit1, u"chVyberPolBC", 16);
  chAutoZahPorPrvPol = Zaskrtavatko(*this, TabSheetEdit1, u"chAutoZahPorPrvPol", 42);
}

void TfedQDKonfigurace::FormCreate() {
  TfrmPlgEditor_Korvex::FormCreate();
  // Captions and the hint come from the columns: "Výběr položky čárovým kódem", "Automatické
  // zahájení pořízení první položky" with the hint that explains it.
  SetLabelAndDBEdit(nullptr, chVyberPolBC, u"VyberPolBC");
  SetLabelAndDBEdit(nullptr, chAutoZahPorPrvPol, u"AutoZahPorPrvPol");
  SetCaption(plgHlaska(qdHlaska(5050105)));                  // "Konfigurace Brenolu"
  TabSheetEdit1->SetCaption(plgHlaska(qdHlaska(5050109)));  // "Nastavení"
}
