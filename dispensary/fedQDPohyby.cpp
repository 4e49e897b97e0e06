// The editor of a dispensary document's line: article and warehouse, maximum and remainder, the
// series' inputs and the checks before saving.
#include "dispensary/fedQDPohyby.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/PomFunk.h"
#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/qdOvladace.h"
#include "dispensary/uPomFunkQD.h"
#include "framework/DBEditOX.h"
#include "framework/NapojPlgCiselniky.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "vcl/ComCtrls.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace {

// The client area the editor is sized to, which the note's height below depends on.
constexpr int32_t kSirkaKlienta = 480;
constexpr int32_t kVyskaKlienta = 570;
// The height of the page control's tabs above the page.
constexpr int32_t kVyskaZalozek = 24;
// Labels and fields on the page start at these x positions; inside a group box the same columns
// are reached with 8 less, because the boxes sit 8 from the page's left edge.
constexpr int32_t kPopisekX = 16;
constexpr int32_t kPoleX = 190;

// The host's browse of serial numbers.
constexpr int32_t kBrowseVyrobniCisla = 11280;
// The largest quantity the edit takes.
constexpr double kMaxMnozstvi = 999999999;
// A negative remainder: light red (red 255, green 150, blue 150).
constexpr TColor kZapornyZbytek = 9869055;

// A message of the plug-in's numbering, in the host's language.
String Hlaska(uint32_t cislo) { return plgHlaska(qdHlaska(cislo)); }
// The same message as a label caption, with a colon after it.
String Popisek(uint32_t cislo) { return Hlaska(cislo) + u":"; }

// Quantities are numeric(19,6): compared at that precision.
double NaSestMist(double hodnota) { return std::round(hodnota * 1e6) / 1e6; }

// The free quantity of a stock item or serial number (its table and column): the host's available
// quantity less what is out on loan and what consumption lines not yet issued take.
String VolneMnozstvi(StringView tabulka, StringView sloupec, int32_t id) {
  // %0 is the table of the row whose free quantity is wanted and %1 the line column that points at
  // it. Lines without IDKolegy and not consumption subtract what is still out (mnozstvi less
  // mnozstviVracene), and consumption lines without IDPZ subtract their whole quantity. For
  // example, MnozDispoBezVyd 10, a loan of 5 with 2 returned and an unissued consumption line of 1
  // give 10 - 3 - 1 = 6.
  return Format(u"Select (isnull(%0:s.MnozDispoBezVyd,0.0)       -isnull((select sum (P.mnozstvi-P.mnozstviVracene) "
                u"from KTabQDPohyby P where P.%1:s=%0:s.ID and P.mnozstviVracene<>P.mnozstvi and P.spotreba=0 AND "
                u"P.IDKolegy IS NULL),0.0)       -isnull((select sum (P.mnozstvi) from KTabQDPohyby P where "
                u"P.%1:s=%0:s.ID and P.IDPZ IS NULL and P.spotreba=1),0.0))\r  from %2:s\r"
                u"  where %0:s.ID=%3:d",
                {tabulka, sloupec, tabulka == u"TabStavSkladu" ? u"tabStavSkladu" : u"TabVyrCS", id});
}

// The first column of a one-row query as a double; no row or a NULL gives 0, so a missing stock
// item counts as nothing free.
double Desetinne(const OxQuery& q, int32_t sloupec) {
  return q.Eof() || q.GetField(sloupec).IsNullOrEmpty() ? 0.0 : q.GetField(sloupec).ToDouble();
}

}  // namespace

// Builds the whole page in code: the article and warehouse boxes, then the editable fields stacked
// in rows 28 apart, then the note.
TfedQDPohyby::TfedQDPohyby(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                           TDataSource* aDataSource)
    : TfrmPlgEditor_Korvex(aOwner, aOstrel, aAkcePrehledu, aDataSource) {
  qdVelikostEditoru(*this, kSirkaKlienta, kVyskaKlienta);
  TWinControl* strana = TabSheetEdit1;

  // Adds one read-only label and text pair to a group box; the field's x of kPoleX - 8 inside the
  // box lines it up with the fields placed straight on the page.
  const auto udaj = [&](TWinControl* rodic, TLabel*& popisek, TEditOx*& pole, StringView jmeno, int32_t y,
                        int32_t sirka) {
    popisek = qdPridejOvladac<TLabel>(*this, rodic, u"lb" + String(jmeno), kPopisekX - 8, y + 3, 160, 13);
    // The false, as with the maximum and remainder below, keeps a value that is only shown out of
    // the tab order.
    pole = qdPridejOvladac<TEditOx>(*this, rodic, u"ed" + String(jmeno), kPoleX - 8, y, sirka, 21, false);
    pole->SetReadOnly(true);
    // Binding the label to its field lets the label's accelerator move the focus there.
    popisek->SetFocusControl(pole);
  };
  gbZbozi = qdPridejOvladac<TGroupBox>(*this, strana, u"gbZbozi", 8, 8, 456, 104, false);
  udaj(gbZbozi, lbSkupZbo, edSkupZbo, u"SkupZbo", 20, 60);
  udaj(gbZbozi, lbRegCis, edRegCis, u"RegCis", 46, 140);
  udaj(gbZbozi, lbNazev1, edNazev1, u"Nazev1", 72, 258);
  gbSklad = qdPridejOvladac<TGroupBox>(*this, strana, u"gbSklad", 8, 118, 456, 78, false);
  udaj(gbSklad, lbCisloSkladu, edCisloSkladu, u"CisloSkladu", 20, 100);
  udaj(gbSklad, lbNazevSkladu, edNazevSkladu, u"NazevSkladu", 46, 258);

  lbVyrCis = qdPridejOvladac<TLabel>(*this, strana, u"lbVyrCis", kPopisekX, 213, 170, 13);
  cbVyrCis = qdPridejOvladac<TComboEditOX>(*this, strana, u"cbVyrCis", kPoleX, 210, 200, 21);
  lbVyrCis->SetFocusControl(cbVyrCis);
  lbMnozstvi = qdPridejOvladac<TLabel>(*this, strana, u"lbMnozstvi", kPopisekX, 241, 170, 13);
  edMnozstvi = qdPridejOvladac<TRxDBCalcEditOx>(*this, strana, u"edMnozstvi", kPoleX, 238, 120, 21);
  edMnozstvi->SetMaxValue(kMaxMnozstvi);
  edMnozstvi->SetShowButton(false);
  // Leaving the quantity recalculates the remainder, so its colour follows what was typed before
  // the user saves.
  edMnozstvi->OnExit = [this](TObject*) { Zbytek(); };
  // The maximum and the remainder are shown, never typed: not in the tab order.
  lbMaximum = qdPridejOvladac<TLabel>(*this, strana, u"lbMaximum", kPopisekX, 269, 170, 13);
  edMaximum = qdPridejOvladac<TRxCalcEdit>(*this, strana, u"edMaximum", kPoleX, 266, 120, 21, false);
  lbZbyva = qdPridejOvladac<TLabel>(*this, strana, u"lbZbyva", kPopisekX, 297, 170, 13);
  edZbyva = qdPridejOvladac<TRxCalcEdit>(*this, strana, u"edZbyva", kPoleX, 294, 120, 21, false);
  lbMaximum->SetFocusControl(edMaximum);
  lbZbyva->SetFocusControl(edZbyva);
  // Both computed values get the same look as other shown-only fields: read-only, no calculator
  // button, the button-face colour that Zbytek later switches to light red.
  for (TRxCalcEdit* e : {edMaximum, edZbyva}) {
    e->SetReadOnly(true);
    e->SetShowButton(false);
    e->SetColor(clBtnFace);
  }
  chSpotreba = qdPridejOvladac<TDBCheckBoxOx>(*this, strana, u"chSpotreba", kPoleX, 324, 250, 17);
  // Leaving the box re-applies the rule for the requested return date, which clears that date once
  // the line is consumption.
  chSpotreba->OnExit = [this](TObject*) { SpotrebaZmena(); };
  lbDatumPozadVraceni = qdPridejOvladac<TLabel>(*this, strana, u"lbDatumPozadVraceni", kPopisekX, 353, 170, 13);
  edDatumPozadVraceni = qdPridejOvladac<TDBDateEditOX>(*this, strana, u"edDatumPozadVraceni", kPoleX, 350, 120, 21);
  // The typed date is checked when the field is left rather than only when saving.
  edDatumPozadVraceni->SetCheckOnExit(true);
  edDatumPozadVraceni->SetCalendarStyle(TCalendarStyle::csDialog);
  lbPoznamka = qdPridejOvladac<TLabel>(*this, strana, u"lbPoznamka", kPopisekX, 380, 170, 13);
  mePoznamka = qdPridejOvladac<TDBMemoOX>(*this, strana, u"mePoznamka", 8, 396, 456, 100);
  // The note takes the rest of the page.
  mePoznamka->SetBounds(8, 396, 456, std::max(PageControlEdit->Height() - kVyskaZalozek - 8 - 396, 40));
  // Anchored on all four sides, so the note grows with the editor.
  mePoznamka->SetAnchors(akLeft | akTop | akRight | akBottom);
}

void TfedQDPohyby::FormCreate() {
  TfrmPlgEditor_Korvex::FormCreate();
  // The action definitions come from the browse's actions when there are any, else from the
  // plug-in's own set.
  const TplgDefinice& definice = AkcePrehledu() ? AkcePrehledu()->Definice() : plgDefiniceAkci();
  // A loan line only on the browse whose number equals the loan-line browse of those definitions;
  // every other browse edits return lines.
  vydej = FOstrel().GetBrowseId() == CisloPrehleduVydejny(FOstrel(), definice, bQDPohybyVydej);

  SetLabelAndDBEdit(lbMnozstvi, edMnozstvi, u"Mnozstvi");
  SetLabelAndDBEdit(nullptr, chSpotreba, u"Spotreba");
  SetLabelAndDBEdit(lbDatumPozadVraceni, edDatumPozadVraceni, u"DatumPozadVraceni");
  SetLabelAndDBEdit(lbPoznamka, mePoznamka, u"Poznamka");
  // The maximum and the remainder are plain calc edits with no field of their own, so they take
  // the quantity column's display format to show the same decimals.
  if (const TDataSet* data = Data()) {
    if (const auto* pole = dynamic_cast<const TNumericField*>(data->FindField(u"Mnozstvi"))) {
      edMnozstvi->SetDisplayFormat(pole->DisplayFormat());
      edMaximum->SetDisplayFormat(pole->DisplayFormat());
      edZbyva->SetDisplayFormat(pole->DisplayFormat());
    }
  }
  // The serial numbers of the line's stock item.
  FNapojVyrCis = napoj_VyrCSDB(
      *napojovatko,
      {.form = this,
       .browse = kBrowseVyrobniCisla,
       .titulekPrenos = Hlaska(5050076),  // "Výběr výrobního čísla"
       .GetWhereSys = [this] { return Format(u"  tabVyrCS.IDStavSkladu=%d", {Cislo(u"IDStavSkladu")}); }},
      cbVyrCis,
      TplgKlicDB{.field_Name = u"IDVyrCis", .DataSource = DataSourceEdit, .procZmena = [this] {
                   // Only on a loan line does the serial number narrow the free quantity. A return
                   // line's maximum comes from its loan line, and its serial number is read-only.
                   if (vydej) MaximumVydeje();
                 }});

  SetCaption(Hlaska(5050061));  // "Položka Brenolu"
  TabSheetEdit1->SetCaption(Hlaska(vydej ? 5050086 : 5050088));  // "Nářadí k zapůjčení" / "Nářadí k vrácení"
  gbZbozi->SetCaption(Hlaska(5050077));                           // "Zboží"
  lbSkupZbo->SetCaption(Popisek(5050078));                        // "SZ"
  lbRegCis->SetCaption(Popisek(5050079));                         // "Registrační číslo"
  lbNazev1->SetCaption(Popisek(5050080));                         // "Název 1"
  gbSklad->SetCaption(Hlaska(5050081));                           // "Sklad"
  lbCisloSkladu->SetCaption(Popisek(5050003));                    // "Číslo skladu"
  lbNazevSkladu->SetCaption(Popisek(5050082));                    // "Název"
  lbVyrCis->SetCaption(Popisek(5050083));                         // "Výrobní číslo"
  lbMaximum->SetCaption(Popisek(vydej ? 5050087 : 5050089));  // "Volné množství na skladě" / "Zapůjčené množství"
  lbZbyva->SetCaption(Popisek(5050084));                      // "Zbývá"
}

// ---- The record --------------------------------------------------------------------------------

int32_t TfedQDPohyby::Cislo(StringView sloupec) const {
  // A missing dataset, a missing column or NULL all give 0.
  const TDataSet* data = Data();
  const TField* pole = data ? data->FindField(sloupec) : nullptr;
  return pole && !pole->IsNull() ? pole->AsInteger() : 0;
}

double TfedQDPohyby::Mnozstvi() const {
  const TDataSet* data = Data();
  const TField* pole = data ? data->FindField(u"Mnozstvi") : nullptr;
  return pole && !pole->IsNull() ? pole->AsFloat() : 0.0;
}

// Does nothing when there is no record or it can't be changed, so callers can use it on read-only
// records without checks; otherwise it puts the record into edit first.
void TfedQDPohyby::Nastav(StringView sloupec, const Variant& hodnota) {
  TDataSet* data = Data();
  if (!data || !data->CanModify()) return;
  if (!data->Editing()) data->Edit();
  data->FieldByName(sloupec).SetValue(hodnota);
}

bool TfedQDPohyby::isReadOnly() {
  // The base editor's read-only state wins; only an editable record asks about the document.
  if (TfrmPlgEditor_Korvex::isReadOnly()) return true;
  // Lines of a realized document can only be viewed; asked once per opened record.
  if (!FRealizovano) {
    // No row, as for a document that is missing or whose series row is missing, counts as not
    // realized, so such a line stays editable.
    const OxQuery q = FOstrel().OpenSql(Format(
        u"select case when D.realizovano=1 then 1 else 0 end \r  from KTabQDDoklady D\r"
        u"  inner join KTabQDRady R on R.Rada=D.Rada\r  where D.ID=%d",
        {Cislo(u"IDDoklad")}));
    FRealizovano = !q.Eof() && CeleCislo(q.GetField(0)) == 1;
  }
  return *FRealizovano;
}

// ---- Opening a record ----------------------------------------------------------------------------

void TfedQDPohyby::OpenAllQueries() {
  // The cached answer belongs to the previous record; it must be dropped before isReadOnly is
  // asked just below.
  FRealizovano.reset();
  TfrmPlgEditor_Korvex::OpenAllQueries();
  const bool nova = NovaVeta();
  const bool zapis = !isReadOnly();
  // One query for the series gives both inputs: whether the consumption box shows, and the
  // return-date input (0 hidden, above 0 shown, 2 required, as Validace tests).
  const OxQuery rada = FOstrel().OpenSql(Format(
      u"select case when R.VstupSpotreba=1 then 1 else 0 end, R.VstupDatumPozadVraceni \r  from KTabQDDoklady D\r"
      u"  inner join KTabQDRady R on R.Rada=D.Rada\r  where D.ID=%d",
      {Cislo(u"IDDoklad")}));
  chSpotreba->SetVisible(!rada.Eof() && CeleCislo(rada.GetField(0)) == 1);
  // No series row hides the date, since 0 is not above 0.
  FVstupDatumPozadVraceni = rada.Eof() ? 0 : CeleCislo(rada.GetField(1));
  const bool datum = vydej && FVstupDatumPozadVraceni > 0;
  lbDatumPozadVraceni->SetVisible(datum);
  edDatumPozadVraceni->SetVisible(datum);

  // Column 5 is the tool type of 1 flag and column 6 the serial-number control mode. The mode
  // comes from the stock item unless it is NULL or 'C' there, in which case the article's mode
  // applies.
  const OxQuery zbozi = FOstrel().OpenSql(
      u"select KZ.SkupZbo, KZ.RegCis, KZ.Nazev1, S.cislo, S.nazev, case when PN.TypNaradi=1 then 1 else 0 end, \r"
      u"       KontrolaVC=(CASE WHEN ISNULL(SS.KontrolaVC,N'C')=N'C' THEN KZ.KontrolaVyrC ELSE SS.KontrolaVC END) \r"
      u"  from tabStavSkladu SS\r    inner join tabKmenZbozi KZ on KZ.ID=SS.IDKmenZbozi\r"
      u"    inner join tabStrom S on S.cislo=SS.IDSklad\r"
      u"    left outer join tabParNar PN on PN.IDKmenZbozi=KZ.ID\r" +
      Format(u"  where SS.ID=%d", {Cislo(u"IDStavSkladu")}));
  const auto text = [&](int32_t i) {
    return zbozi.Eof() || zbozi.GetField(i).IsNullOrEmpty() ? String() : zbozi.GetField(i).ToString();
  };
  TEditOx* const udaje[] = {edSkupZbo, edRegCis, edNazev1, edCisloSkladu, edNazevSkladu};
  for (int32_t i = 0; i < 5; ++i) udaje[i]->SetText(text(i));
  // Only a new line that can be written gets the default; a return line always starts as not
  // consumption.
  if (nova && zapis) Nastav(u"Spotreba", Variant(vydej && !zbozi.Eof() && CeleCislo(zbozi.GetField(5)) == 1));
  // An empty mode, as when no stock row is found, is not "N", so Validace then asks for a serial
  // number.
  FKontrolaVC = text(6);

  if (vydej) {
    // An existing loan line's own saved quantity is counted in the free quantity's subtraction, so
    // MaximumVydeje adds it back; a new line has none.
    oldMnozstvi = nova ? 0.0 : Mnozstvi();
    if (nova && zapis) Nastav(u"Mnozstvi", Variant(1.0));
    // Runs after the default quantity is written, so the remainder shown starts from 1.
    MaximumVydeje();
  } else {
    // The loan line this return settles, by IDKolegy: what it still has out and its serial number.
    const OxQuery vydano = FOstrel().OpenSql(
        u"select P.mnozstvi-isnull(P.mnozstviVracene,0.0), P.IDVyrCis\r  from KTabQDPohyby P\r" +
        Format(u"  where P.ID=%d ", {Cislo(u"IDKolegy")}));
    // The outstanding quantity already leaves out this line's own.
    FMaximum = Desetinne(vydano, 0) + (nova ? 0.0 : Mnozstvi());
    edMaximum->SetValue(FMaximum);
    if (nova && zapis) Nastav(u"Mnozstvi", Variant(FMaximum));
    // The loan line's serial number is copied whenever the return line differs, also on an
    // existing record. No serial number (0) is stored as NULL, and the binding is then refreshed
    // to show it.
    const int32_t vyrobniCislo = vydano.Eof() ? 0 : CeleCislo(vydano.GetField(1));
    if (zapis && Cislo(u"IDVyrCis") != vyrobniCislo) {
      Nastav(u"IDVyrCis", vyrobniCislo > 0 ? Variant(vyrobniCislo) : Variant::Null());
      napojovatko->UpdateAndNaplnAtr(u"IDVyrCis", true, false, false);
    }
  }
  const bool vyrobniCisloEditovatelne = zapis && vydej;
  cbVyrCis->SetTabStop(vyrobniCisloEditovatelne);
  if (nova) {
    // A new editable loan line starts at the serial number; otherwise, or when that can't take the
    // focus, at the quantity.
    TWinControl* prvni = vyrobniCisloEditovatelne ? static_cast<TWinControl*>(cbVyrCis) : edMnozstvi;
    if (prvni->CanFocus()) SetActiveControl(prvni);
  }
  // SpotrebaZmena may clear the date, so it runs only when the record can be written.
  if (zapis) SpotrebaZmena();
  Zbytek();
}

void TfedQDPohyby::MaximumVydeje() {
  const OxQuery zasoba = FOstrel().OpenSql(VolneMnozstvi(u"TabStavSkladu", u"IDStavSkladu", Cislo(u"IDStavSkladu")));
  double volne = Desetinne(zasoba, 0);
  // With a serial number the smaller of the two free quantities applies. For example, 10 free on
  // the stock item but 1 on the serial number gives 1.
  if (const int32_t vyrobniCislo = Cislo(u"IDVyrCis"); vyrobniCislo > 0) {
    const OxQuery vc = FOstrel().OpenSql(VolneMnozstvi(u"TabVyrCS", u"IDVyrCis", vyrobniCislo));
    volne = std::min(volne, Desetinne(vc, 0));
  }
  // An existing line of 1 with 1 free elsewhere may therefore keep or raise to 2.
  FMaximum = volne + oldMnozstvi;
  edMaximum->SetValue(FMaximum);
  Zbytek();
}

void TfedQDPohyby::Zbytek() {
  // Rounding to six places keeps float noise from showing as a tiny negative: a maximum of 3 less
  // 2.9999999 gives 0, not light red.
  const double zbytek = NaSestMist(FMaximum - Mnozstvi());
  edZbyva->SetValue(zbytek);
  edZbyva->SetColor(zbytek < 0 ? kZapornyZbytek : clBtnFace);
}

// ---- Read-only state -------------------------------------------------------------------------------

void TfedQDPohyby::setForm() {
  TfrmPlgEditor_Korvex::setForm();
  // Whatever the base setForm decided, the shown-only values stay read-only.
  for (TControl* c : std::initializer_list<TControl*>{edSkupZbo, edRegCis, edNazev1, edCisloSkladu, edNazevSkladu,
                                                      edMaximum, edZbyva})
    NastavPouzeProCteni(c, true);
  // A return line settles its loan line's serial number.
  NastavPouzeProCteni(cbVyrCis, !vydej);
  // Runs after the base setForm, which may have changed the date field's state, so consumption
  // keeps it read-only.
  SpotrebaZmena();
}

void TfedQDPohyby::SpotrebaZmena() {
  const TDataSet* data = Data();
  const TField* spotreba = data ? data->FindField(u"Spotreba") : nullptr;
  // A NULL flag counts as not consumption.
  const bool jeSpotreba = spotreba && !spotreba->IsNull() && spotreba->AsBoolean();
  // The date is read-only also on a read-only record, even when the line is not consumption.
  NastavPouzeProCteni(edDatumPozadVraceni, jeSpotreba || isReadOnly());
  // Clears the date only when there is one to clear; Nastav itself does nothing on a record that
  // can't be changed.
  if (jeSpotreba && data && !data->FieldByName(u"DatumPozadVraceni").IsNull())
    Nastav(u"DatumPozadVraceni", Variant::Null());
}

// ---- Validation ------------------------------------------------------------------------------------

bool TfedQDPohyby::Validace() {
  if (!TfrmPlgEditor_Korvex::Validace()) return false;
  TDataSet& data = *Data();
  const bool spotreba = !data.FieldByName(u"Spotreba").IsNull() && data.FieldByName(u"Spotreba").AsBoolean();
  const TField& datum = data.FieldByName(u"DatumPozadVraceni");
  // Required only on a loan line that is not consumption; the series' value 2 makes it required.
  if (vydej && FVstupDatumPozadVraceni == 2 && !spotreba && datum.IsNull()) {
    FOstrel().ShowError(plgText(u"Není zadáno: ") + Hlaska(5050117));  // "Datum požadovaného vrácení"
    SetComponentFocus(edDatumPozadVraceni);
    return false;
  }
  // A tool is not asked back before the day it was lent.
  if (vydej && !spotreba && !datum.IsNull()) {
    const TField& porizeno = data.FieldByName(u"DatPorizeni");
    // A new line has no DatPorizeni yet, so today stands for the day of the loan.
    const TDateTime zapujceno = porizeno.IsNull() ? Date() : porizeno.AsDateTime();
    // Whole days are compared. A loan on the 10th at 14:00 with a return date of the 10th passes,
    // and the 9th is refused.
    if (std::floor(datum.AsDateTime()) < std::floor(zapujceno)) {
      ChybneZadano(edDatumPozadVraceni, true);
      return false;
    }
  }
  if (vydej && NovaVeta() && !spotreba) Nastav(u"MnozstviVracene", Variant(0.0));
  // Both sides are rounded to six places: a quantity of 0.0000004 counts as 0 and is refused, and
  // a maximum of 2.0000004 accepts 2.
  const double mnozstvi = NaSestMist(Mnozstvi());
  if (mnozstvi <= 0) {
    FOstrel().ShowError(Hlaska(5050090));  // "Množství musí být větší než 0."
    SetComponentFocus(edMnozstvi);
    return false;
  }
  if (NaSestMist(FMaximum) < mnozstvi) {
    // A return above what is out is always refused; a loan above the free quantity is only asked
    // about.
    if (!vydej) {
      FOstrel().ShowError(Hlaska(5050093));  // "Nelze vrátit větší množství než bylo zapůjčeno."
      SetComponentFocus(edMnozstvi);
      return false;
    }
    // The maximum's own label, without its accelerator sign and in lower case, names in the
    // question what was exceeded.
    const String maximum = AnsiLowerCase(StringReplace(lbMaximum->Caption(), u"&", u"", ReplaceFlags::All));
    // "Množství překračuje volné množství na skladě:. Přesto uložit?"
    if (!FOstrel().AskYesNo(Hlaska(5050091) + u" " + maximum + u". " + Hlaska(5050092), 0)) {
      SetComponentFocus(edMnozstvi);
      return false;
    }
  }
  // Only a loan line checks this. Any mode other than "N", in any case, requires a serial number.
  if (vydej && !SameText(FKontrolaVC, u"N") && Cislo(u"IDVyrCis") == 0) {
    FOstrel().ShowError(Hlaska(5050094));  // "Výrobní číslo musí být zadáno."
    SetComponentFocus(cbVyrCis);
    return false;
  }
  // Written last, after every check has passed, so a refused save leaves the earlier value.
  Nastav(u"MnozstviVracene", spotreba || !vydej ? Variant::Null() : Variant(0.0));
  return true;
}
