// The editor of a dispensary document: layout by the series, bindings, the production operation by
// bar code, the lines, validation.
#include "dispensary/fedQDDoklady.h"

#include <algorithm>
#include <initializer_list>

#include "core/PomFunk.h"
#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "dispensary/dmQDPohyby.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/qdOvladace.h"
#include "dispensary/uPomFunkQD.h"
#include "framework/DBEditOX.h"
#include "framework/NapojPlgCiselniky.h"
#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace {

// Design: the client area, the stacking of the input groups and the note below them.
constexpr int32_t kSirkaKlienta = 612;
constexpr int32_t kVyskaKlienta = 783;
constexpr int32_t kMinSirka = 436;
constexpr int32_t kMinVyska = 720;
constexpr int32_t kPrvniSkupina = 55;
constexpr int32_t kKrokSkupin = 70;
constexpr int32_t kVyskaSkupiny = 65;
constexpr int32_t kSirkaSkupiny = 588;
constexpr int32_t kTlacitkoZaSkupinami = 5;
constexpr int32_t kPopisekPoznamkyZaTlacitkem = 35;
constexpr int32_t kPoznamkaZaTlacitkem = 55;
constexpr int32_t kPoleVeSkupine = 32;
constexpr int32_t kVyskaZalozek = 24;

// The host's browses of the code lists.
constexpr int32_t kBrowseOrganizace = 1;
constexpr int32_t kBrowseZakazky = 59;
constexpr int32_t kBrowseStrediska = 4;
constexpr int32_t kBrowsePracoviste = 11022;
constexpr int32_t kBrowsePrikazy = 11011;
constexpr int32_t kBrowseOperace = 11051;
constexpr int32_t kBrowseZamestnanci = 86;
constexpr int32_t kBrowseKontaktniOsoby = 115;

String Hlaska(uint32_t cislo) { return plgHlaska(qdHlaska(cislo)); }

// The label of a host column: it names the column until the host gives its caption.
void PopisekSloupce(const Ostrel& ostrel, TLabel& popisek, StringView tabulka, StringView sloupec) {
  popisek.SetCaption(String(sloupec));
  const String titulek = ostrel.GetAttributeCaption(String(tabulka) + u"." + String(sloupec));
  if (!Trim(titulek).empty()) popisek.SetCaption(titulek);
}

}  // namespace

TfedQDDoklady::TfedQDDoklady(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                             TDataSource* aDataSource)
    : TfrmPlgEditor_Korvex(aOwner, aOstrel, aAkcePrehledu, aDataSource) {
  // The design is taller than the framework's designed maximum height.
  Constraints().SetMaxHeight(0);
  qdVelikostEditoru(*this, kSirkaKlienta, kVyskaKlienta);
  // The editor opens at its design size but may be made smaller, down to this minimum, which the
  // framework keeps instead of the design size: the groups stretch with the width and the note
  // takes whatever height is left, so the document also fits a screen lower than the design.
  Constraints().SetMinWidth(kMinSirka);
  Constraints().SetMinHeight(kMinVyska);
  TWinControl* strana = TabSheetEdit1;

  // The header: series, number, warehouse, direction.
  const auto hlavicka = [&](TLabel*& popisek, TDBEditOX*& pole, StringView jmeno, int32_t x, int32_t sirka) {
    popisek = qdPridejOvladac<TLabel>(*this, strana, u"lb" + String(jmeno), x, 6, sirka, 13);
    // Never editable: not in the tab order.
    pole = qdPridejOvladac<TDBEditOX>(*this, strana, u"ed" + String(jmeno), x, 22, sirka, 21, false);
  };
  hlavicka(lbRada, edRada, u"Rada", 8, 90);
  hlavicka(lbCislo, edCislo, u"Cislo", 106, 90);
  hlavicka(lbCisloSkladu, edCisloSkladu, u"CisloSkladu", 204, 110);
  hlavicka(lbDruhPohybu, edDruhPohybu, u"DruhPohybu", 322, 130);

  // One group per input; the layout places the visible ones.
  const auto skupina = [&](StringView jmeno) {
    auto* g = qdPridejOvladac<TGroupBox>(*this, strana, jmeno, 8, kPrvniSkupina, kSirkaSkupiny, kVyskaSkupiny, false);
    g->SetAnchors(akLeft | akTop | akRight);
    return g;
  };
  // A field of a group with its label above it. The label names the code list's column until the
  // binding (or, for the operation, FormCreate) asks the host for the column's caption.
  const auto popisek = [&](TGroupBox* g, TControl* pole, StringView sloupec) {
    auto* l = qdPridejOvladac<TLabel>(*this, g, u"lb" + String(pole->Name().substr(2)), pole->Left(), 16,
                                      pole->Width(), 13);
    l->SetCaption(String(sloupec));
    l->SetFocusControl(dynamic_cast<TWinControl*>(pole));
    return l;
  };
  const auto combo = [&](TGroupBox* g, StringView jmeno, StringView sloupec, int32_t x, int32_t sirka) {
    auto* c = qdPridejOvladac<TComboEditOX>(*this, g, jmeno, x, kPoleVeSkupine, sirka, 21);
    popisek(g, c, sloupec);
    return c;
  };
  const auto jenCteni = [&](TGroupBox* g, StringView jmeno, StringView sloupec, int32_t x, int32_t sirka) {
    auto* e = qdPridejOvladac<TEditOx>(*this, g, jmeno, x, kPoleVeSkupine, sirka, 21, false);
    e->SetReadOnly(true);
    popisek(g, e, sloupec);
    return e;
  };
  gbOrganizace = skupina(u"gbOrganizace");
  cbCisloOrg = combo(gbOrganizace, u"cbCisloOrg", u"CisloOrg", 10, 100);
  cbFirma = combo(gbOrganizace, u"cbFirma", u"Firma", 116, 460);
  gbZakazka = skupina(u"gbZakazka");
  cbCisloZakazky = combo(gbZakazka, u"cbCisloZakazky", u"CisloZakazky", 10, 140);
  cbNazevZakazky = combo(gbZakazka, u"cbNazevZakazky", u"Nazev", 156, 420);
  gbStredisko = skupina(u"gbStredisko");
  cbCisloStrediska = combo(gbStredisko, u"cbCisloStrediska", u"Cislo", 10, 120);
  cbNazevStrediska = combo(gbStredisko, u"cbNazevStrediska", u"Nazev", 136, 440);
  gbPracoviste = skupina(u"gbPracoviste");
  cbStrediskoPracoviste = combo(gbPracoviste, u"cbStrediskoPracoviste", u"IDTabStrom", 10, 100);
  cbPracoviste = combo(gbPracoviste, u"cbPracoviste", u"Pracoviste", 116, 110);
  cbNazevPracoviste = combo(gbPracoviste, u"cbNazevPracoviste", u"Nazev", 232, 344);
  gbPrikaz = skupina(u"gbPrikaz");
  cbRadaPrikazu = combo(gbPrikaz, u"cbRadaPrikazu", u"Rada", 10, 100);
  cbPrikaz = combo(gbPrikaz, u"cbPrikaz", u"Prikaz", 116, 140);
  gbOperace = skupina(u"gbOperace");
  cbBarCode = combo(gbOperace, u"cbBarCode", u"barcode", 10, 150);
  lbBarCode = dynamic_cast<TLabel*>(FindComponent(u"lbBarCode"));
  edRadaPrikaz = jenCteni(gbOperace, u"edRadaPrikaz", u"RadaPrikaz", 168, 130);
  lbRadaPrikaz = dynamic_cast<TLabel*>(FindComponent(u"lbRadaPrikaz"));
  edOperace = jenCteni(gbOperace, u"edOperace", u"operace", 306, 270);
  lbOperace = dynamic_cast<TLabel*>(FindComponent(u"lbOperace"));
  gbZamestnanec = skupina(u"gbZamestnanec");
  cbCisloZam = combo(gbZamestnanec, u"cbCisloZam", u"Cislo", 10, 90);
  cbPrijmeniZam = combo(gbZamestnanec, u"cbPrijmeniZam", u"Prijmeni", 106, 250);
  edJmenoZam = jenCteni(gbZamestnanec, u"edJmenoZam", u"Jmeno", 362, 214);
  gbKontOs = skupina(u"gbKontOs");
  cbCisloKOs = combo(gbKontOs, u"cbCisloKOs", u"Cislo", 10, 90);
  cbPrijmeniKOs = combo(gbKontOs, u"cbPrijmeniKOs", u"Prijmeni", 106, 250);
  edJmenoKOs = jenCteni(gbKontOs, u"edJmenoKOs", u"Jmeno", 362, 214);

  // The name fields reach to their group's right edge and stretch with it when the window is sized.
  for (TControl* jmeno : std::initializer_list<TControl*>{cbFirma, cbNazevZakazky, cbNazevStrediska, cbNazevPracoviste,
                                                          edOperace, edJmenoZam, edJmenoKOs})
    jmeno->SetAnchors(akLeft | akTop | akRight);

  btPolozky = qdPridejOvladac<TButton>(*this, strana, u"btPolozky", 8, kPrvniSkupina + kTlacitkoZaSkupinami, 280, 25);
  btPolozky->OnClick = [this](TObject*) { Polozky(); };
  lbPoznamka = qdPridejOvladac<TLabel>(*this, strana, u"lbPoznamka", 8, 0, 200, 13);
  // The note takes the rest of the page (below the tabs).
  mePoznamka = qdPridejOvladac<TDBMemoOX>(*this, strana, u"mePoznamka", 8, 0, kSirkaSkupiny, 100);
  mePoznamka->SetAnchors(akLeft | akTop | akRight | akBottom);

  ALDoklad = &New<TActionList>(*this);
  ALDoklad->SetName(u"ALDoklad");
  ActionPolozky = &New<TAction>(*this);
  ActionPolozky->SetName(u"ActionPolozky");
  ActionPolozky->SetActionList(ALDoklad);
  ActionPolozky->SetShortCut(VK_F12);
  ActionPolozky->OnExecute = [this](TObject*) { btPolozky->Click(); };

  cbBarCode->OnChange = [this](TObject*) { BarCodeZmena(); };
  cbBarCode->OnExit = [this](TObject*) { BarCodeOpusteni(); };
  cbBarCode->OnButtonClick = [this](TObject*) { BarCodeVyber(); };
  RozlozSkupiny();
}

// ---- Creation ------------------------------------------------------------------------------------

void TfedQDDoklady::FormCreate() {
  TfrmPlgEditor_Korvex::FormCreate();
  const OxQuery konfigurace = FOstrel().OpenSql(u"select AutoZahPorPrvPol from KTabQDKonfigurace where ID=0");
  AutoZahPorPrvPol = !konfigurace.Eof() && JeZapnuto(konfigurace.GetField(0));

  SetLabelAndDBEdit(lbRada, edRada, u"Rada");
  SetLabelAndDBEdit(lbCislo, edCislo, u"Cislo");
  SetLabelAndDBEdit(lbCisloSkladu, edCisloSkladu, u"CisloSkladu");
  SetLabelAndDBEdit(lbDruhPohybu, edDruhPohybu, u"DruhPohybu");
  SetLabelAndDBEdit(lbPoznamka, mePoznamka, u"Poznamka");

  TNapoj& n = *napojovatko;
  const auto klic = [this](StringView sloupec, std::function<void()> zmena = {}) {
    return TplgKlicDB{.field_Name = String(sloupec), .DataSource = DataSourceEdit, .procZmena = std::move(zmena)};
  };
  // The cost centre that restricts the work centres: none while the document has none.
  const auto podleStrediska = [this](StringView podminka) {
    return TextSloupce(u"CisloStrediska").empty() ? String() : String(podminka) + plgNStr(TextSloupce(u"CisloStrediska"));
  };
  // The work-centre binding's two filters, in the order of its combos. The first restricts its
  // first combo, the cost centre, which is looked up and picked in the cost centres (TabStrom); the
  // second restricts the work centres themselves (TabCPraco). Each is the condition of the lookup
  // that reads its table: the binding's own condition serves the work centres, the series
  // condition the cost centre, and swapped neither lookup would name a table it reads.
  const auto filtrStrediska = [podleStrediska] { return podleStrediska(u"TabStrom.Cislo="); };
  const auto filtrPracovist = [podleStrediska] { return podleStrediska(u"TabCPraco.IDTabStrom="); };
  napoj_CisOrgDB(n, {.form = this, .browse = kBrowseOrganizace, .titulekPrenos = Hlaska(5050024)}, cbCisloOrg, cbFirma,
                 klic(u"IDOrg", [this] { ZamestnanecNeboKontakt(); }));
  napoj_ZakazkaDB(n, {.form = this, .browse = kBrowseZakazky}, cbCisloZakazky, cbNazevZakazky, klic(u"IDZakazka"));
  napoj_StromDB(n, {.form = this, .browse = kBrowseStrediska}, cbCisloStrediska, cbNazevStrediska,
                klic(u"CisloStrediska", [this] { StrediskoZmena(); }));
  FNapojPracoviste = napoj_CPracoDB(
      n, {.form = this, .browse = kBrowsePracoviste, .titulekPrenos = Hlaska(5050026), .GetWhereSys = filtrPracovist},
      cbStrediskoPracoviste, cbPracoviste, cbNazevPracoviste, klic(u"IDPrac", [this] { PracovisteZmena(); }),
      filtrStrediska);
  napoj_PrikazDB(n, {.form = this, .browse = kBrowsePrikazy}, cbRadaPrikazu, cbPrikaz, nullptr,
                 klic(u"Operace_IDPrikaz", [this] { VymazOperaci(); }));
  napoj_CisZamDB(n, {.form = this, .browse = kBrowseZamestnanci, .titulekPrenos = Hlaska(5050025)}, cbCisloZam,
                 cbPrijmeniZam, edJmenoZam, klic(u"IDZam"));
  napoj_CisKOsDB(n,
                 {.form = this,
                  .browse = kBrowseKontaktniOsoby,
                  .GetWhereSys =
                      [this] {
                        return Format(
                            u"EXISTS(SELECT * FROM TabVztahOrgKOs k WHERE k.IDCisKOs=TabCisKOs.ID AND k.IDOrg=%d)",
                            {Cislo(u"IDOrg")});
                      }},
                 cbCisloKOs, cbPrijmeniKOs, edJmenoKOs, klic(u"IDKontOs"));

  PopisekSloupce(FOstrel(), *lbBarCode, u"TabPrPostup", u"barcode");
  PopisekSloupce(FOstrel(), *lbRadaPrikaz, u"TabPrikaz", u"RadaPrikaz");
  PopisekSloupce(FOstrel(), *lbOperace, u"TabPrPostup", u"operace");

  SetCaption(Hlaska(5050000));                                     // "Doklad Brenolu"
  TabSheetEdit1->SetCaption(Hlaska(Vratka() ? 5050013 : 5050012));  // "Vratka nářadí" / "Zápůjčka nářadí"
  gbOrganizace->SetCaption(Hlaska(5050005));                       // "Organizace"
  gbZakazka->SetCaption(Hlaska(5050122));                          // "Zakázka"
  gbStredisko->SetCaption(Hlaska(5050121));                        // "Středisko"
  gbPracoviste->SetCaption(Hlaska(5050014));                       // "Pracoviště"
  gbPrikaz->SetCaption(Hlaska(5050155));                           // "Výrobní příkaz"
  gbOperace->SetCaption(Hlaska(5050156));                          // "Výrobní operace"
  gbZamestnanec->SetCaption(Hlaska(5050008));                      // "Zaměstnanec"
  gbKontOs->SetCaption(Hlaska(5050123));                           // "Kontaktní osoba"
  btPolozky->SetCaption(Hlaska(5050018));                          // "Položky"
}

// ---- The record --------------------------------------------------------------------------------

bool TfedQDDoklady::Realizovano() const {
  const TDataSet* data = Data();
  const TField* pole = data ? data->FindField(u"Realizovano") : nullptr;
  return pole && !pole->IsNull() && pole->AsBoolean();
}

bool TfedQDDoklady::Vratka() const { return Cislo(u"DruhPohybu") == 1; }

int32_t TfedQDDoklady::Cislo(StringView sloupec) const {
  const TDataSet* data = Data();
  const TField* pole = data ? data->FindField(sloupec) : nullptr;
  return pole && !pole->IsNull() ? pole->AsInteger() : 0;
}

String TfedQDDoklady::TextSloupce(StringView sloupec) const {
  const TDataSet* data = Data();
  const TField* pole = data ? data->FindField(sloupec) : nullptr;
  return pole && !pole->IsNull() ? pole->AsString() : String();
}

void TfedQDDoklady::Nastav(StringView sloupec, const Variant& hodnota) {
  TDataSet* data = Data();
  if (!data || !data->CanModify()) return;
  TField& pole = data->FieldByName(sloupec);
  const Variant nova = hodnota.IsEmpty() ? Variant::Null() : hodnota;
  const Variant stara = pole.Value();
  if (stara.IsNull() && nova.IsNull()) return;
  if (!stara.IsNull() && !nova.IsNull() && stara.ToString() == nova.ToString()) return;
  if (!data->Editing()) data->Edit();
  pole.SetValue(nova);
}

void TfedQDDoklady::Obnov(StringView sloupec) { napojovatko->UpdateAndNaplnAtr(String(sloupec), true, false, false); }

// ---- Opening a record ----------------------------------------------------------------------------

void TfedQDDoklady::OpenAllQueries() {
  TfrmPlgEditor_Korvex::OpenAllQueries();
  // Whatever an earlier confirmation of this record marked is void once it is open again (a save
  // the server refused reopens it).
  DokladKRealizaci = 0;
  HlavickaUlozena = false;
  const OxQuery rada = FOstrel().OpenSql(
      u"select VstupOrg, VstupZakazka, VstupStredisko, VstupPrac, VstupPrikaz, VstupOperace, VstupZam, case when "
      u"RealizaceQD=1 then 1 else 0 end \r  from KTabQDRady\r" +
      Format(u"  where rada=%s", {plgNStr(TextSloupce(u"Rada"))}));
  const auto sloupec = [&](int32_t i) { return rada.Eof() ? 0 : CeleCislo(rada.GetField(i)); };
  VstupOrg = sloupec(0);
  VstupZakazka = sloupec(1);
  VstupStredisko = sloupec(2);
  VstupPrac = sloupec(3);
  VstupPrikaz = sloupec(4);
  VstupOperace = sloupec(5);
  VstupZam = sloupec(6);
  automatRealQD = sloupec(7) == 1;
  NajdiOperaci(nullptr);
  ZamestnanecNeboKontakt();
  PocetPolozek();
  // The note of a realized document, else the first input the series shows.
  TWinControl* prvni = mePoznamka;
  if (!Realizovano()) {
    for (TWinControl* c : std::initializer_list<TWinControl*>{cbCisloOrg, cbCisloZakazky, cbCisloStrediska,
                                                             cbStrediskoPracoviste, cbRadaPrikazu, cbBarCode,
                                                             cbCisloZam, cbCisloKOs}) {
      if (!c->CanFocus()) continue;
      prvni = c;
      break;
    }
  }
  if (prvni->CanFocus()) SetActiveControl(prvni);
}

void TfedQDDoklady::RozlozSkupiny() {
  // The contact person once an organization is chosen, else the employee.
  const bool kontakt = VstupZam >= 1 && StrToIntDef(Trim(cbCisloOrg->Text()), 0) > 0;
  gbOrganizace->SetVisible(VstupOrg > 0);
  gbZakazka->SetVisible(VstupZakazka > 0);
  gbStredisko->SetVisible(VstupStredisko > 0);
  gbPracoviste->SetVisible(VstupPrac > 0);
  gbPrikaz->SetVisible(VstupPrikaz > 0);
  gbOperace->SetVisible(VstupOperace > 0);
  gbZamestnanec->SetVisible(VstupZam >= 1 && !kontakt);
  gbKontOs->SetVisible(kontakt);
  // The design's distances in the form's pixels; the note ends above the page's bottom edge as
  // high as the window is now (it may open lower than designed, to fit the screen).
  const auto px = [this](int32_t delka) { return ScaleValue(delka); };
  int32_t y = px(kPrvniSkupina);
  for (TGroupBox* g :
       {gbOrganizace, gbZakazka, gbStredisko, gbPracoviste, gbPrikaz, gbOperace, gbZamestnanec, gbKontOs}) {
    if (!g->Visible()) continue;
    g->SetTop(y);
    y += px(kKrokSkupin);
  }
  const int32_t tlacitko = y + px(kTlacitkoZaSkupinami);
  btPolozky->SetTop(tlacitko);
  lbPoznamka->SetTop(tlacitko + px(kPopisekPoznamkyZaTlacitkem));
  const int32_t poznamka = tlacitko + px(kPoznamkaZaTlacitkem);
  const int32_t spodek = PageControlEdit->Height() - px(kVyskaZalozek) - px(8);
  mePoznamka->SetBounds(mePoznamka->Left(), poznamka, mePoznamka->Width(), std::max(spodek - poznamka, px(21)));
}

void TfedQDDoklady::ZamestnanecNeboKontakt() {
  RozlozSkupiny();
  // A realized document's header stays as it was saved.
  if (Realizovano()) return;
  if (!gbZamestnanec->Visible() && Cislo(u"IDZam") != 0) {
    Nastav(u"IDZam", Variant::Null());
    Obnov(u"IDZam");
  }
  if (!gbKontOs->Visible() && Cislo(u"IDKontOs") != 0) {
    Nastav(u"IDKontOs", Variant::Null());
    Obnov(u"IDKontOs");
  }
}

void TfedQDDoklady::PocetPolozek() {
  const OxQuery pocet =
      FOstrel().OpenSql(Format(u"select count(*) from KTabQDPohyby where IDDoklad=%d", {Cislo(u"ID")}));
  pocetPolozek = pocet.Eof() ? 0 : CeleCislo(pocet.GetField(0));
  btPolozky->SetCaption(Format(u"%s [%s: %d]   (F12)", {Hlaska(5050018), Hlaska(5050020), pocetPolozek}));
}

// ---- Read-only state -------------------------------------------------------------------------------

void TfedQDDoklady::setForm() {
  TfrmPlgEditor_Korvex::setForm();
  const bool realizovano = Realizovano();
  for (TControl* c : std::initializer_list<TControl*>{
           cbCisloOrg, cbFirma, cbCisloZakazky, cbNazevZakazky, cbCisloStrediska, cbNazevStrediska,
           cbStrediskoPracoviste, cbPracoviste, cbNazevPracoviste, cbRadaPrikazu, cbPrikaz, cbBarCode, cbCisloZam,
           cbPrijmeniZam, cbCisloKOs, cbPrijmeniKOs})
    NastavPouzeProCteni(c, realizovano);
  for (TControl* c : std::initializer_list<TControl*>{edRada, edCislo, edCisloSkladu, edDruhPohybu, edJmenoZam,
                                                      edJmenoKOs, edRadaPrikaz, edOperace})
    NastavPouzeProCteni(c, true);
}

// ---- Work centre and cost centre ----------------------------------------------------------------

void TfedQDDoklady::StrediskoZmena() {
  // A work centre of another cost centre does not stay.
  if (Cislo(u"IDPrac") == 0 || !FNapojPracoviste || !FNapojPracoviste->Combo(0)) return;
  if (Trim(FNapojPracoviste->Combo(0)->Text()) == Trim(TextSloupce(u"CisloStrediska"))) return;
  Nastav(u"IDPrac", Variant::Null());
  Obnov(u"IDPrac");
}

void TfedQDDoklady::PracovisteZmena() {
  if (Cislo(u"IDPrac") == 0 || !TextSloupce(u"CisloStrediska").empty() || !FNapojPracoviste || !FNapojPracoviste->Combo(0))
    return;
  const String stredisko = Trim(FNapojPracoviste->Combo(0)->Text());
  if (stredisko.empty()) return;
  Nastav(u"CisloStrediska", Variant(stredisko));
  Obnov(u"CisloStrediska");
}

// ---- The production operation ---------------------------------------------------------------------

void TfedQDDoklady::ZobrazOperaci(const String& kod, const String& prikaz, const String& operace) {
  FPisuOperaci = true;
  struct Konec {
    bool& priznak;
    ~Konec() { priznak = false; }
  } konec{FPisuOperaci};
  cbBarCode->SetText(kod);
  edRadaPrikaz->SetText(prikaz);
  edOperace->SetText(operace);
}

void TfedQDDoklady::VymazOperaci() {
  ZobrazOperaci(u"", u"", u"");
  Nastav(u"Operace_Doklad", Variant::Null());
  Nastav(u"Operace_Alt", Variant::Null());
}

void TfedQDDoklady::NajdiOperaci(const String* carovyKod) {
  String podminka;
  if (carovyKod) {
    String kod = Trim(*carovyKod);
    if (kod.empty()) return VymazOperaci();
    // Operation bar codes carry the start and stop characters A and B.
    if (AnsiUpperCase(kod.substr(0, 1)) != u"A") kod = u"A" + kod + u"B";
    podminka = u"PrP.BarCode=" + plgNStr(kod);
  } else {
    if (Cislo(u"Operace_Doklad") == 0) return VymazOperaci();
    podminka = Format(u"PrP.IDPrikaz=%d AND PrP.Doklad=%d AND PrP.Alt=%s",
                      {Cislo(u"Operace_IDPrikaz"), Cislo(u"Operace_Doklad"), plgNStr(TextSloupce(u"Operace_Alt"))});
  }
  const OxQuery q = FOstrel().OpenSql(
      u"SELECT PrP.BarCode, PrP.IDPrikaz, PrP.Doklad, PrP.Alt, P.RadaPrikaz, "
      u"RTRIM(PrP.Operace)+PrP.Alt+N' '+ISNULL(PrP.Nazev,''), P.IDZakazka, CP.IDTabStrom, PrP.pracoviste \r"
      u"  FROM TabPrPostup PrP \r"
      u"    INNER JOIN TabPrikaz P ON (P.ID=PrP.IDPrikaz) \r"
      u"    LEFT OUTER JOIN TabCPraco CP ON (CP.ID=PrP.pracoviste) \r" +
      Format(u"  WHERE %s AND PrP.IDOdchylkyDo IS NULL ", {podminka}));
  if (q.Eof()) return VymazOperaci();
  const auto text = [&](int32_t i) { return q.GetField(i).IsNullOrEmpty() ? String() : q.GetField(i).ToString(); };
  const int32_t prikaz = CeleCislo(q.GetField(1));
  // An operation belongs to the document's production order, when the document names one.
  if (VstupPrikaz >= 1 && Cislo(u"Operace_IDPrikaz") != 0 && Cislo(u"Operace_IDPrikaz") != prikaz)
    return VymazOperaci();
  ZobrazOperaci(text(0), text(4), text(5));
  if (Cislo(u"Operace_IDPrikaz") != prikaz) {
    Nastav(u"Operace_IDPrikaz", Variant(prikaz));
    if (VstupPrikaz > 0) Obnov(u"Operace_IDPrikaz");
  }
  Nastav(u"Operace_Doklad", Variant(CeleCislo(q.GetField(2))));
  Nastav(u"Operace_Alt", Variant(text(3)));
  if (!carovyKod) return;
  // Found by its bar code: the operation fills the inputs still empty.
  if (const int32_t zakazka = CeleCislo(q.GetField(6)); VstupZakazka > 0 && Cislo(u"IDZakazka") == 0 && zakazka > 0) {
    Nastav(u"IDZakazka", Variant(zakazka));
    Obnov(u"IDZakazka");
  }
  if (const String stredisko = Trim(text(7));
      VstupStredisko > 0 && TextSloupce(u"CisloStrediska").empty() && !stredisko.empty()) {
    Nastav(u"CisloStrediska", Variant(stredisko));
    Obnov(u"CisloStrediska");
  }
  if (const int32_t pracoviste = CeleCislo(q.GetField(8)); VstupPrac > 0 && Cislo(u"IDPrac") == 0 && pracoviste > 0) {
    Nastav(u"IDPrac", Variant(pracoviste));
    Obnov(u"IDPrac");
  }
}

void TfedQDDoklady::BarCodeZmena() {
  if (FPisuOperaci) return;
  // Typing invalidates the operation until the code is looked up.
  edRadaPrikaz->SetText(u"");
  edOperace->SetText(u"");
  Nastav(u"Operace_Doklad", Variant::Null());
  Nastav(u"Operace_Alt", Variant::Null());
  if (VstupPrikaz == 0) Nastav(u"Operace_IDPrikaz", Variant::Null());
}

void TfedQDDoklady::BarCodeOpusteni() {
  if (Trim(cbBarCode->Text()).empty() || Cislo(u"Operace_Doklad") != 0) return;
  const String kod = cbBarCode->Text();
  NajdiOperaci(&kod);
  if (Cislo(u"Operace_Doklad") == 0) FOstrel().ShowInfo(Hlaska(5050107));  // "Čárový kód nenalezen"
}

void TfedQDDoklady::BarCodeVyber() {
  Variant kod(cbBarCode->Text());
  Variant zadny = Variant::Null();
  const String podminka =
      VstupPrikaz >= 1 && Cislo(u"Operace_IDPrikaz") != 0
          ? Format(u"TabPrPostup.IDPrikaz=%d", {Cislo(u"Operace_IDPrikaz")})
          : String();
  if (!FOstrel().SelectFromBrowseEx(kBrowseOperace, u"BarCode", u"", kod, zadny, podminka, u"", 0, 0,
                                    cbBarCode->ReadOnly(), 1))
    return;
  const String vybrany = kod.IsNullOrEmpty() ? String() : kod.ToString();
  NajdiOperaci(&vybrany);
}

// ---- The lines -------------------------------------------------------------------------------------

void TfedQDDoklady::Polozky() {
  TKontextHlavicky& k = KontextHlavicky;
  k.IDDoklad = Cislo(u"ID");
  k.IDOrg = Cislo(u"IDOrg");
  k.IDZakazka = Cislo(u"IDZakazka");
  k.CisloStrediska = TextSloupce(u"CisloStrediska");
  k.IDPrac = Cislo(u"IDPrac");
  k.Operace_IDPrikaz = Cislo(u"Operace_IDPrikaz");
  k.Operace_Doklad = Cislo(u"Operace_Doklad");
  k.Operace_Alt = TextSloupce(u"Operace_Alt");
  k.IDZam = Cislo(u"IDZam");
  k.IDKontOs = Cislo(u"IDKontOs");
  const bool vratka = Vratka();
  const StringView view = vratka ? u"hvw_QDPohybyPrijem" : u"hvw_QDPohybyVydej";
  const TplgDefinice& definice = AkcePrehledu() ? AkcePrehledu()->Definice() : plgDefiniceAkci();
  const int32_t prehled = CisloPrehleduVydejny(FOstrel(), definice, vratka ? bQDPohybyPrijem : bQDPohybyVydej);
  if (AutoZahPorPrvPol && pocetPolozek == 0) FOstrel().EditRecord(prehled, String(view) + u".ID=0");
  FOstrel().OpenBrowse(prehled, Format(u"%s.IDDoklad=%d", {view, Cislo(u"ID")}));
  PocetPolozek();
  FBylaZmenaNeDB = true;
}

// ---- Validation ------------------------------------------------------------------------------------

bool TfedQDDoklady::Validace() {
  if (!TfrmPlgEditor_Korvex::Validace()) return false;
  struct Kontrola {
    bool chybi;
    uint32_t hlaska;
    TWinControl* pole;
  };
  const Kontrola kontroly[] = {
      {VstupOrg == 2 && Cislo(u"IDOrg") == 0, 5050021, cbCisloOrg},                  // "Organizace musí být zadána."
      {VstupZakazka == 2 && Cislo(u"IDZakazka") == 0, 5050124, cbCisloZakazky},      // "Zakázka musí být zadána."
      {VstupStredisko == 2 && TextSloupce(u"CisloStrediska").empty(), 5050125, cbCisloStrediska},  // "Středisko musí ..."
      {VstupPrac == 2 && Cislo(u"IDPrac") == 0, 5050023, cbPracoviste},              // "Pracoviště musí být zadáno."
      {VstupPrikaz == 2 && Cislo(u"Operace_IDPrikaz") == 0, 5050169, cbRadaPrikazu},  // "Výrobní příkaz musí ..."
      {VstupOperace == 2 && Cislo(u"Operace_Doklad") == 0, 5050157, cbBarCode},      // "Výrobní operace musí ..."
      {VstupZam == 2 && gbZamestnanec->Visible() && Cislo(u"IDZam") == 0, 5050022, cbCisloZam},
      {VstupZam == 2 && gbKontOs->Visible() && Cislo(u"IDKontOs") == 0, 5050126, cbCisloKOs},
  };
  for (const Kontrola& k : kontroly) {
    if (!k.chybi) continue;
    FOstrel().ShowError(Hlaska(k.hlaska));
    SetComponentFocus(k.pole);
    return false;
  }
  if (automatRealQD && !Realizovano()) DokladKRealizaci = Cislo(u"ID");
  HlavickaUlozena = true;
  return true;
}
