// The editor of a document series: layout, bindings, the trimmed code and its validation.
#include "dispensary/fedQDRady.h"

#include "core/plgHlasky.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/qdOvladace.h"
#include "framework/DBEditOX.h"
#include "framework/NapojPlgCiselniky.h"
#include "rtl/String.h"
#include "vcl/ComCtrls.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace {

// Design: the client area and the columns of the labels and fields.
constexpr int32_t kSirkaKlienta = 674;
// The fixed client area; with the single border set below, the user can't resize it.
constexpr int32_t kVyskaKlienta = 629;
constexpr int32_t kPopisekX = 16;
constexpr int32_t kPoleX = 250;
// The vertical step between the rows of the inputs box.
constexpr int32_t kRadek = 28;

// The host's browse of stock-document kinds and the kinds the issue-note series may be: issues.
constexpr int32_t kBrowseDruhyDokladuZbozi = 34;
// The filter given to the binding of RadaOZ, so only document kinds of this movement kind can be
// chosen as the issue-note series.
constexpr StringView kJenVydejky = u"TabDruhDokZbo.DruhPohybuZbo in (4)";

// A drop-down list of a column's conversion values; a stored value is never cleared to NULL.
TDBComboBoxOx* Seznam(TComponent& vlastnik, TWinControl* rodic, StringView jmeno, int32_t y) {
  auto* seznam = qdPridejOvladac<TDBComboBoxOx>(vlastnik, rodic, jmeno, kPoleX, y, 220, 21);
  // The user can only pick one of the list's values, not type text.
  seznam->SetStyle(TComboBoxStyle::csDropDownList);
  // Once a value is stored, the list gives no way back to NULL.
  seznam->SetEnableNull(false);
  return seznam;
}

// The caption of the plug-in's message with a colon for a label.
String Popisek(uint32_t hlaska) { return plgHlaska(qdHlaska(hlaska)) + u":"; }

}  // namespace

TfedQDRady::TfedQDRady(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                       TDataSource* aDataSource)
    : TfrmPlgEditor_Korvex(aOwner, aOstrel, aAkcePrehledu, aDataSource) {
  SetBorderStyle(TFormBorderStyle::bsSingle);
  // The client area is fixed; the page's fields are placed by absolute positions.
  qdVelikostEditoru(*this, kSirkaKlienta, kVyskaKlienta);
  TWinControl* strana = TabSheetEdit1;

  lbRada = qdPridejOvladac<TLabel>(*this, strana, u"lbRada", kPopisekX, 19, 220, 13);
  edRada = qdPridejOvladac<TDBEditOX>(*this, strana, u"edRada", kPoleX, 16, 100, 21);
  // Trimming on exit shows the stored code at once, before saving.
  edRada->OnExit = [this](TObject*) { OrezRadu(); };
  lbNazev = qdPridejOvladac<TLabel>(*this, strana, u"lbNazev", kPopisekX, 47, 220, 13);
  edNazev = qdPridejOvladac<TDBEditOX>(*this, strana, u"edNazev", kPoleX, 44, 390, 21);
  lbPohyb = qdPridejOvladac<TLabel>(*this, strana, u"lbPohyb", kPopisekX, 75, 220, 13);
  lbPohyb->SetCaption(u"Určeno pro:");
  cbPohyb = Seznam(*this, strana, u"cbPohyb", 72);
  lbPohyb->SetFocusControl(cbPohyb);

  gbVstupy = qdPridejOvladac<TGroupBox>(*this, strana, u"gbVstupy", 8, 104, 650, 284, false);
  // The running top of the next row in the inputs box: 24 for the first and 28 more for each.
  // After the eight lists it is 248, so the consumption box at 256 still fits inside the box's
  // 284.
  int32_t y = 24;
  const auto vstup = [&](TLabel*& popisek, TDBComboBoxOx*& seznam, StringView sloupec) {
    // The 8 less keeps the box's labels and lists under those on the page, since the box starts at
    // x 8.
    popisek = qdPridejOvladac<TLabel>(*this, gbVstupy, u"lb" + String(sloupec), kPopisekX - 8, y + 3, 225, 13);
    seznam = Seznam(*this, gbVstupy, u"cb" + String(sloupec), y);
    // Seznam places the list at the page's field column, which inside the box is 8 too far right.
    seznam->SetLeft(kPoleX - 8);
    y += kRadek;
  };
  vstup(lbVstupOrg, cbVstupOrg, u"VstupOrg");
  vstup(lbVstupZakazka, cbVstupZakazka, u"VstupZakazka");
  vstup(lbVstupStredisko, cbVstupStredisko, u"VstupStredisko");
  vstup(lbVstupPrac, cbVstupPrac, u"VstupPrac");
  vstup(lbVstupPrikaz, cbVstupPrikaz, u"VstupPrikaz");
  vstup(lbVstupOperace, cbVstupOperace, u"VstupOperace");
  vstup(lbVstupZam, cbVstupZam, u"VstupZam");
  vstup(lbVstupDatumPozadVraceni, cbVstupDatumPozadVraceni, u"VstupDatumPozadVraceni");
  // The consumption box sits 8 below where a ninth list would go.
  chVstupSpotreba = qdPridejOvladac<TDBCheckBoxOx>(*this, gbVstupy, u"chVstupSpotreba", kPopisekX - 8, y + 8, 400, 17);

  chRealizaceQD = qdPridejOvladac<TDBCheckBoxOx>(*this, strana, u"chRealizaceQD", kPopisekX, 400, 400, 17);

  gbVydejDoSpotreby = qdPridejOvladac<TGroupBox>(*this, strana, u"gbVydejDoSpotreby", 8, 428, 650, 104, false);
  lbRadaOZ = qdPridejOvladac<TLabel>(*this, gbVydejDoSpotreby, u"lbRadaOZ", kPopisekX - 8, 27, 225, 13);
  // The label names the code list's column until the binding asks the host for its caption.
  lbRadaOZ->SetCaption(u"RadaDokladu");
  cbRadaOZ = qdPridejOvladac<TComboEditOX>(*this, gbVydejDoSpotreby, u"cbRadaOZ", kPoleX - 8, 24, 80, 21);
  lbRadaOZ->SetFocusControl(cbRadaOZ);
  chAutoGenerVydejkyDoSpotreby = qdPridejOvladac<TDBCheckBoxOx>(
      *this, gbVydejDoSpotreby, u"chAutoGenerVydejkyDoSpotreby", kPopisekX - 8, 56, 400, 17);
  // The last two boxes of the consumption-issue group sit 22 apart under the series list.
  chRealizaceOZ =
      qdPridejOvladac<TDBCheckBoxOx>(*this, gbVydejDoSpotreby, u"chRealizaceOZ", kPopisekX - 8, 78, 400, 17);
}

void TfedQDRady::FormCreate() {
  TfrmPlgEditor_Korvex::FormCreate();
  SetLabelAndDBEdit(lbRada, edRada, u"Rada");
  SetLabelAndDBEdit(lbNazev, edNazev, u"Nazev");
  // The list keeps its own label, which says what the series is for more plainly than the column.
  SetLabelAndDBEdit(nullptr, cbPohyb, u"Pohyb");
  SetLabelAndDBEdit(lbVstupOrg, cbVstupOrg, u"VstupOrg");
  SetLabelAndDBEdit(lbVstupZakazka, cbVstupZakazka, u"VstupZakazka");
  SetLabelAndDBEdit(lbVstupStredisko, cbVstupStredisko, u"VstupStredisko");
  SetLabelAndDBEdit(lbVstupPrac, cbVstupPrac, u"VstupPrac");
  SetLabelAndDBEdit(lbVstupPrikaz, cbVstupPrikaz, u"VstupPrikaz");
  SetLabelAndDBEdit(lbVstupOperace, cbVstupOperace, u"VstupOperace");
  SetLabelAndDBEdit(lbVstupZam, cbVstupZam, u"VstupZam");
  SetLabelAndDBEdit(lbVstupDatumPozadVraceni, cbVstupDatumPozadVraceni, u"VstupDatumPozadVraceni");
  SetLabelAndDBEdit(nullptr, chVstupSpotreba, u"VstupSpotreba");
  SetLabelAndDBEdit(nullptr, chRealizaceQD, u"RealizaceQD");
  SetLabelAndDBEdit(nullptr, chAutoGenerVydejkyDoSpotreby, u"AutoGenerVydejkyDoSpotreby");
  SetLabelAndDBEdit(nullptr, chRealizaceOZ, u"RealizaceOZ");
  // Binds RadaOZ to the host's document kinds through the host's browse, limited to issue kinds by
  // the filter above.
  napoj_DruhDZDB(*napojovatko,
                 {.form = this,
                  .browse = kBrowseDruhyDokladuZbozi,
                  .whereSys = String(kJenVydejky),
                  .titulekPrenos = plgHlaska(qdHlaska(5050096))},  // "Řada výdejky"
                 cbRadaOZ, TplgKlicDB{.field_Name = u"RadaOZ", .DataSource = DataSourceEdit});

  SetCaption(plgHlaska(qdHlaska(5050075)));                                          // "Řada Brenolu"
  TabSheetEdit1->SetCaption(plgHlaska(qdHlaska(5050001)));                           // "Řada"
  gbVstupy->SetCaption(plgHlaska(qdHlaska(5050111)));                                // "Definice vstupů"
  gbVydejDoSpotreby->SetCaption(plgHlaska(qdHlaska(5050112)));                       // "Výdej do spotřeby"
  lbVstupOrg->SetCaption(Popisek(5050005));                                          // "Organizace"
  lbVstupZakazka->SetCaption(Popisek(5050122));                                      // "Zakázka"
  lbVstupStredisko->SetCaption(Popisek(5050015));                                    // "Středisko"
  lbVstupPrac->SetCaption(Popisek(5050014));                                         // "Pracoviště"
  lbVstupPrikaz->SetCaption(Popisek(5050155));                                       // "Výrobní příkaz"
  lbVstupOperace->SetCaption(Popisek(5050156));                                      // "Výrobní operace"
  // The one input covers both the employee and the contact person, so its label joins both
  // captions.
  lbVstupZam->SetCaption(plgHlaska(qdHlaska(5050008)) + u" / " + Popisek(5050123));  // employee / contact person
  lbVstupDatumPozadVraceni->SetCaption(Popisek(5050117));                            // "Datum požadovaného vrácení"
  // Replaces the column name set in the constructor.
  lbRadaOZ->SetCaption(Popisek(5050072));                                            // "Řada výdejky oběhu zboží"
}

void TfedQDRady::OrezRadu() {
  TDataSet* data = Data();
  // A record that can't be changed is left as it is.
  if (!data || !data->CanModify()) return;
  TField& rada = data->FieldByName(u"Rada");
  const String kod = rada.AsString();
  const String orezany = Trim(kod);
  // An unchanged code isn't written, so leaving the field doesn't put an untouched record into
  // edit. For example, " AB " becomes "AB", and "AB" is left alone.
  if (orezany == kod) return;
  if (!data->Editing()) data->Edit();
  rada.SetAsString(orezany);
}

bool TfedQDRady::Validace() {
  if (!TfrmPlgEditor_Korvex::Validace()) return false;
  // Trimming first makes a code of only spaces count as empty: "   " becomes "" and is refused.
  OrezRadu();
  const TDataSet* data = Data();
  // Without a dataset there is nothing to check and the save passes.
  if (!data || !data->FieldByName(u"Rada").AsString().empty()) return true;
  FOstrel().ShowError(plgHlaska(qdHlaska(5050095)));  // "Řada nevyplněna"
  // The focus goes to the code so the user can fill it in.
  SetComponentFocus(edRada);
  return false;
}
