// pfrZadejBarCode: the bar-code window's layout, keys, lookup and manual pick.
#include "dispensary/pfrZadejBarCode.h"

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/qdOvladace.h"
#include "dispensary/uPomFunkQD.h"
#include "framework/DBEditOX.h"
#include "rtl/Format.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// Design: the client area; with the frame the window's minimum size is 350 x 190.
constexpr int32_t kSirkaKlienta = 334;
constexpr int32_t kVyskaKlienta = 151;
constexpr int32_t kMinSirka = 350;
constexpr int32_t kMinVyska = 190;

// The host's browse of stock items.
constexpr int32_t kBrowseStavSkladu = 8;

// The host number of the read-only browse of loan lines.
int32_t PrehledVydejuKVraceni(const Ostrel& ostrel) {
  // The view name and the caption of the read-only loan browse come from the dispensary's default
  // browse settings; the host turns them into the number of its browse.
  const TplgVychoziNastaveniBrowse& prehled = GqdPrehledy[bQDPohybyVydejRO];
  return plgCisloPrehledu(ostrel, prehled.JmenoView, plgHlaska(prehled.JmenoTxt));
}

}  // namespace

// ---- Conditions -------------------------------------------------------------------------------

String PodminkaNaradiPrikazu(StringView sloupec, int32_t idPrikaz, int32_t doklad, StringView alt) {
  // The operation part is added only when doklad > 0; then a link with no alternative always
  // matches and one with an alternative must equal alt. For example, doklad 10 and alt "A" keep
  // the operation-10 links whose AltOperace is empty or "A".
  const String operace = doklad > 0
                             ? Format(
                                   u"AND dbo.hf_GetPrPDokladForPrNV(PrNV.ID)=%d AND (ISNULL(PrNV.AltOperace,'')='' OR "
                                   u"PrNV.AltOperace=%s)",
                                   {doklad, plgNStr(alt)})
                             : String();
  // Only links that are still open (Uzavreno=0) and have no deviation end (IDOdchylkyDo IS NULL)
  // count. The operation text, empty or starting with AND, sits between the order test and these
  // terms.
  return Format(
      u"%s IN (SELECT PrNV.Naradi FROM TabPrNVazby PrNV WHERE PrNV.IDPrikaz=%d %s AND PrNV.Uzavreno=0 "
      u"AND PrNV.IDOdchylkyDo IS NULL)",
      {sloupec, idPrikaz, operace});
}

String FiltrDokladu(const TFiltrHlavicky& filtr) {
  // Each header value that is set adds one term beginning with " and", so the result can be
  // appended to any existing condition. For example, IDOrg 5 and IDZam 7 give " and D.IDOrg=5 and
  // D.IDZam=7".
  String podminka;
  if (filtr.IDOrg > 0) podminka += Format(u" and D.IDOrg=%d", {filtr.IDOrg});
  if (filtr.IDZakazka > 0) podminka += Format(u" and D.IDZakazka=%d", {filtr.IDZakazka});
  if (!filtr.CisloStrediska.empty()) podminka += u" and D.CisloStrediska=" + plgNStr(filtr.CisloStrediska);
  if (filtr.IDPrac > 0) podminka += Format(u" and D.IDPrac=%d", {filtr.IDPrac});
  if (filtr.Operace_IDPrikaz > 0) podminka += Format(u" and D.Operace_IDPrikaz=%d", {filtr.Operace_IDPrikaz});
  // The operation alternative is tested only together with the operation number, never alone.
  if (filtr.Operace_Doklad > 0)
    podminka +=
        Format(u" and D.Operace_Doklad=%d and D.Operace_Alt=%s", {filtr.Operace_Doklad, plgNStr(filtr.Operace_Alt)});
  if (filtr.IDZam > 0) podminka += Format(u" and D.IDZam=%d", {filtr.IDZam});
  return podminka;
}

String PodminkaVydejuKVraceni(StringView sklad, const TFiltrHlavicky& filtr) {
  // A line is outstanding when more was lent than returned and it is not a consumption. The header
  // filter goes inside the exists, so its D terms apply to the line's own document.
  return u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and hvw_QDPohybyVydejRO.spotreba=0 "
         u"and exists(select * from KTabQDDoklady D "
         u"where D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.CisloSkladu=" +
         plgNStr(sklad) + FiltrDokladu(filtr) + u" )";
}

// ---- The window -------------------------------------------------------------------------------

TfrmZadejBarCode::TfrmZadejBarCode(TComponent* owner, const Ostrel& session) : TfrmPlgPredek_Korvex(owner, session) {
  // The design sizes below place every control. The anchors then move and stretch them when the
  // user resizes the window.
  SetClientWidth(kSirkaKlienta);
  SetClientHeight(kVyskaKlienta);
  Constraints().SetMinWidth(kMinSirka);
  Constraints().SetMinHeight(kMinVyska);
  SetKeyPreview(true);

  // The page control leaves a 6-pixel margin at both sides (334 - 12 = 322 wide). It is anchored
  // on all four sides, so it grows with the window.
  PageControlVstup =
      qdPridejOvladac<TPageControl>(*this, this, u"PageControlVstup", 6, 6, kSirkaKlienta - 12, 104, false);
  PageControlVstup->SetAnchors(akLeft | akTop | akRight | akBottom);
  TabSheetVstup = qdPridejOvladac<TTabSheet>(*this, PageControlVstup, u"TabSheetVstup", 0, 0, 0, 0, false);
  TabSheetVstup->SetPageControl(PageControlVstup);
  LabelBarCode = qdPridejOvladac<TLabel>(*this, TabSheetVstup, u"LabelBarCode", 10, 12, 200, 13);
  EditBarCode = qdPridejOvladac<TEditOx>(*this, TabSheetVstup, u"EditBarCode", 10, 30, 264, 21);
  EditBarCode->SetAnchors(akLeft | akTop | akRight);
  LabelBarCode->SetFocusControl(EditBarCode);
  // The button starts 4 pixels right of the field (10 + 264 = 274). It is right-anchored like the
  // field's right edge, so the gap stays as the field stretches.
  ButtonVyber = qdPridejOvladac<TButton>(*this, TabSheetVstup, u"ButtonVyber", 278, 30, 25, 21);
  ButtonVyber->SetCaption(u"...");
  ButtonVyber->SetAnchors(akTop | akRight);
  ButtonVyber->OnClick = [this](TObject*) { ButtonVyberClick(); };

  // OK starts at 334 - 168 = 166 and Storno at 334 - 87 = 247. Both are 75 wide, which leaves a
  // 6-pixel gap between them and a 12-pixel right margin. Their top is 151 - 33 = 118, so they end
  // 8 pixels above the bottom.
  ButtonOK = qdPridejOvladac<TButton>(*this, this, u"ButtonOK", kSirkaKlienta - 168, kVyskaKlienta - 33, 75, 25);
  ButtonOK->SetModalResult(mrOk);
  // TBarCodeEd takes the default away from OK while a code is being typed and gives it back on
  // commit.
  ButtonOK->SetDefault(true);
  ButtonStorno = qdPridejOvladac<TButton>(*this, this, u"ButtonStorno", kSirkaKlienta - 87, kVyskaKlienta - 33, 75, 25);
  ButtonStorno->SetModalResult(mrCancel);
  ButtonStorno->SetCancel(true);
  for (TButton* tlacitko : {ButtonOK, ButtonStorno}) tlacitko->SetAnchors(akRight | akBottom);
  SetActiveControl(EditBarCode);

  OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
  OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
  // The reader chains the close query above, so it comes after it.
  BarCodeEd = std::make_unique<TBarCodeEd>(EditBarCode, [this](const String& kod) { BarCodeSet(kod); });
}

TfrmZadejBarCode::~TfrmZadejBarCode() = default;

bool TfrmZadejBarCode::go(const Ostrel& aOstrel, bool avydej, int32_t& aIDStavSkladu, int32_t& aIDKolegy,
                          int32_t aIDOrg, int32_t aIDZakazka, const String& aCisloStrediska, int32_t aIDPrac,
                          int32_t aOperace_IDPrikaz, int32_t aOperace_Doklad, const String& aOperace_Alt,
                          int32_t aIDZam, int32_t aIDKontOs) {
  // The Owned variable frees the window when go returns, on either path.
  const Owned<TfrmZadejBarCode> okno = Make<TfrmZadejBarCode>(nullptr, aOstrel);
  okno->vydej = avydej;
  okno->IDOrg = aIDOrg;
  okno->IDZakazka = aIDZakazka;
  okno->CisloStrediska = aCisloStrediska;
  okno->IDPrac = aIDPrac;
  okno->Operace_IDPrikaz = aOperace_IDPrikaz;
  okno->Operace_Doklad = aOperace_Doklad;
  okno->Operace_Alt = aOperace_Alt;
  okno->IDZam = aIDZam;
  okno->IDKontOs = aIDKontOs;
  // The modal result is not consulted; only a positive IDStavSkladu makes go write the outputs and
  // answer true.
  okno->ShowModal();
  if (okno->IDStavSkladu <= 0) return false;
  aIDStavSkladu = okno->IDStavSkladu;
  aIDKolegy = okno->IDKolegy;
  return true;
}

void TfrmZadejBarCode::NastaveniCtiOznamu() {
  SetCaption(plgHlaska(qdHlaska(5050103)));                       // "Výběr položky čárovým kódem"
  TabSheetVstup->SetCaption(plgHlaska(qdHlaska(5050151)));        // "Vstup"
  LabelBarCode->SetCaption(plgHlaska(qdHlaska(5050108)) + u":");  // "Čárový kód"
  ButtonOK->SetCaption(plgHlaska(qdHlaska(5050133)));             // "OK"
  ButtonStorno->SetCaption(plgHlaska(qdHlaska(5050152)));         // "Storno"
  TfrmPlgPredek_Korvex::NastaveniCtiOznamu();
}

void TfrmZadejBarCode::FormShow() {
  // At show time the button takes the field's top and height, so the two stay level.
  ButtonVyber->SetBounds(ButtonVyber->Left(), EditBarCode->Top(), ButtonVyber->Width(), EditBarCode->Height());
  TfrmPlgPredek_Korvex::FormShow();
}

TFiltrHlavicky TfrmZadejBarCode::Filtr() const {
  // Copies the header inputs for FiltrDokladu and PodminkaVydejuKVraceni; IDKontOs is not among
  // them.
  return {.IDOrg = IDOrg,
          .IDZakazka = IDZakazka,
          .CisloStrediska = CisloStrediska,
          .IDPrac = IDPrac,
          .Operace_IDPrikaz = Operace_IDPrikaz,
          .Operace_Doklad = Operace_Doklad,
          .Operace_Alt = Operace_Alt,
          .IDZam = IDZam};
}

// Previewed before the controls. Enter presses OK (which closes only with an item) and goes on
// to the field, whose reader finishes the code; Escape reaches Storno as the cancel button.
void TfrmZadejBarCode::FormKeyDown(uint16_t& key, TShiftState shift) {
  // Alt+Enter, Shift+Enter and all other keys pass untouched. Ctrl+Enter is swallowed (key = 0)
  // before it opens the pick, while a plain Enter keeps its key.
  if (key != VK_RETURN || shift.alt || shift.shift) return;
  if (shift.ctrl) {
    key = 0;
    ButtonVyberClick();
    return;
  }
  ButtonOK->Click();
}

// Only an OK close needs an item; Storno and any other result always close. TBarCodeEd installs
// its own close query first and calls this one as the chained handler.
void TfrmZadejBarCode::FormCloseQuery(bool& canClose) { canClose = ModalResult() != mrOk || IDStavSkladu > 0; }

String TfrmZadejBarCode::SQLHledani(const String& kod, const String& sklad) const {
  // The join keeps only the stock item of the code's article in the given warehouse. The "\r"
  // breaks just lay the query out on lines.
  const String zasoba =
      Format(u"  inner join tabStavSkladu SS on SS.IDKmenZbozi=BC.IDKmenZbo and SS.IDSklad=%s \r", {plgNStr(sklad)});
  // In loan mode the second column is a constant 0, so BarCodeSet sets no loan line. With an
  // order, the article must also be one of the order's open tools.
  if (vydej) {
    String sql =
        u"select SS.ID, 0 \r  from tabBarCodeZbo BC \r" + zasoba + u"  where BC.BarCode=" + plgNStr(kod) + u" ";
    if (Operace_IDPrikaz > 0)
      sql += u" AND " + PodminkaNaradiPrikazu(u"SS.IDKmenZbozi", Operace_IDPrikaz, Operace_Doklad, Operace_Alt);
    return sql;
  }
  // FiltrDokladu's terms follow the D join's ON clause, before "where", so they restrict the
  // joined documents. An empty filter leaves the join as it is.
  return u"select SS.ID, P.ID \r  from tabBarCodeZbo BC \r" + zasoba +
         u"  inner join KTabQDPohyby P on P.IDStavSkladu=SS.ID and P.IDKolegy is null and "
         u"P.Mnozstvi>P.MnozstviVracene and P.spotreba=0\r"
         u"  inner join KTabQDDoklady D on D.ID=P.IDDoklad and D.realizovano=1 and D.CisloSkladu=" +
         plgNStr(sklad) + u"\r" + FiltrDokladu(Filtr()) + u"  where BC.BarCode=" + plgNStr(kod);
}

String TfrmZadejBarCode::PodminkaVyberu(const String& sklad) const {
  // Return mode reuses the condition of the host's loan pick, so a scan and a pick offer the same
  // loans.
  if (!vydej) return PodminkaVydejuKVraceni(sklad, Filtr());
  String podminka = u"TabStavSkladu.IDSklad=" + plgNStr(sklad);
  if (Operace_IDPrikaz > 0)
    podminka +=
        u" AND " + PodminkaNaradiPrikazu(u"TabStavSkladu.IDKmenZbozi", Operace_IDPrikaz, Operace_Doklad, Operace_Alt);
  return podminka;
}

void TfrmZadejBarCode::BarCodeSet(const String& kod) {
  // Only the first row and whether a second row exists are used; the query has no ordering.
  const OxQuery radky = FOstrel.OpenSql(SQLHledani(kod, FOstrel.GetCurrentWarehouse()));
  if (radky.Eof()) {
    FOstrel.ShowError(plgHlaska(qdHlaska(5050107)) + u" (" + kod + u")");  // "Čárový kód nenalezen"
    ZadatZnovu();
    return;
  }
  // The first row supplies both results; in loan mode its second column is the constant 0.
  IDStavSkladu = CeleCislo(radky.GetField(0));
  IDKolegy = CeleCislo(radky.GetField(1));
  radky.Next();
  // Several loans of the item: the user chooses the one to settle afterwards.
  if (!radky.Eof()) IDKolegy = 0;
  SetModalResult(mrOk);
}

void TfrmZadejBarCode::ButtonVyberClick() {
  const String podminka = PodminkaVyberu(FOstrel.GetCurrentWarehouse());
  Variant stavSkladu;
  Variant kolega;
  const bool vybrano =
      vydej ? FOstrel.SelectFromBrowse(kBrowseStavSkladu, u"ID", stavSkladu, podminka, plgHlaska(qdHlaska(5050036)))
            : FOstrel.SelectFromBrowseEx(PrehledVydejuKVraceni(FOstrel), u"IDStavSkladu", u"ID", stavSkladu, kolega,
                                         podminka, plgHlaska(qdHlaska(5050037)), 0, 0, false, 1);
  // A cancelled pick or a non-positive ID counts as nothing chosen. The window stays open with an
  // empty field.
  if (!vybrano || CeleCislo(stavSkladu) <= 0) {
    ZadatZnovu();
    return;
  }
  IDStavSkladu = CeleCislo(stavSkladu);
  // A pick in loan mode has no loan line; in return mode the browse's second column gives it.
  IDKolegy = vydej ? 0 : CeleCislo(kolega);
  SetModalResult(mrOk);
}

void TfrmZadejBarCode::ZadatZnovu() {
  // With IDStavSkladu back at 0, FormCloseQuery keeps an OK press from closing the window.
  IDStavSkladu = 0;
  IDKolegy = 0;
  EditBarCode->Clear();
  // The focus is moved only when the field can take it.
  if (EditBarCode->CanFocus()) EditBarCode->SetFocus();
}
