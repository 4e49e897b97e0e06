// Browse actions of the dispensary's document series.
#include "dispensary/dmQDRady.h"

#include "vcl/DB.h"

namespace {

// The switches of a new series that start at 0 (hidden input, loan and return) or False.
constexpr StringView kNuloveVstupy[] = {u"Pohyb",          u"VstupOrg",  u"VstupZakazka",
                                        u"VstupStredisko", u"VstupPrac", u"VstupPrikaz",
                                        u"VstupOperace",   u"VstupZam",  u"VstupDatumPozadVraceni"};
constexpr StringView kVypnutePrepinace[] = {u"VstupSpotreba", u"AutoGenerVydejkyDoSpotreby", u"RealizaceOZ",
                                            u"RealizaceQD"};

}  // namespace

TdmQDRady::TdmQDRady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {}

TdmQDRady::TdmQDRady(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDRady(ostrel, bZadny, definice.EditorClass) {}

void TdmQDRady::OnNovaVeta(TDataSet& pole, bool& prerusit, bool prvniPruchod) {
  TplgAkcePrehledu_Korvex::OnNovaVeta(pole, prerusit, prvniPruchod);
  if (prerusit) return;
  for (const StringView jmeno : kNuloveVstupy) pole.FieldByName(jmeno).SetAsInteger(0);
  for (const StringView jmeno : kVypnutePrepinace) pole.FieldByName(jmeno).SetAsBoolean(false);
}
