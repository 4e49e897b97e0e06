// Automatic import of forms, filters and descriptions: the window and the offer.
#include "installer/plgAutoImp.h"

#include "framework/plgDmGlob.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>

#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "definitions/plgType.h"
#include "rtl/DateTime.h"
#include "rtl/FileSystem.h"
#include "rtl/Format.h"
#include "vcl/StdCtrls.h"

namespace {

// Turns the host's string into a std::filesystem path, so the existence check and the file-time
// read resolve names the same way.
std::filesystem::path Cesta(StringView soubor) { return ToPath(soubor); }

// Uses the error_code overload, so a missing or unreachable path gives false instead of throwing.
// A directory also gives false.
bool Existuje(StringView soubor) {
  std::error_code chyba;
  return std::filesystem::is_regular_file(Cesta(soubor), chyba);
}

// The configured names of a kind: the Czech file, the language pattern and the name whose
// presence makes the kind available (the second file of a group depends on the first one's).
struct TplgNazvyDruhu {
  const String& Cesky;
  const String& Jazyk;
  const String& Dostupnost;
};

// Each kind maps to its own Czech and language names. The fallback after the switch covers values
// outside the enumeration.
TplgNazvyDruhu NazvyDruhu(const TPluginKonfigBase& k, TplgDruhImportu druh) {
  switch (druh) {
    case diFormulare: return {k.AutoImp_Formulare_Cesky(), k.AutoImp_Formulare_Jazyk(), k.AutoImp_Formulare_Cesky()};
    case diFiltry: return {k.AutoImp_Filtry_Cesky(), k.AutoImp_Filtry_Jazyk(), k.AutoImp_Filtry_Cesky()};
    case diFiltryN: return {k.AutoImp_FiltryN_Cesky(), k.AutoImp_FiltryN_Jazyk(), k.AutoImp_Filtry_Cesky()};
    case diOpisy: return {k.AutoImp_Opisy_Cesky(), k.AutoImp_Opisy_Jazyk(), k.AutoImp_Opisy_Cesky()};
    case diOpisyN: return {k.AutoImp_OpisyN_Cesky(), k.AutoImp_OpisyN_Jazyk(), k.AutoImp_Opisy_Cesky()};
  }
  return {k.AutoImp_Formulare_Cesky(), k.AutoImp_Formulare_Jazyk(), k.AutoImp_Formulare_Cesky()};
}

// One group of the offer: its check box, its kinds, its date column and the host's import kind.
struct TplgSkupinaImportu {
  TCheckBox* box;
  TplgDruhImportu prvni;
  // For forms this equals prvni, so the same file is looked up twice. The loop in
  // NajdiNovejsiSoubor still offers it at most once.
  TplgDruhImportu druhy;
  StringView sloupec;
  // Passed unchanged to session.ImportFile: 1 for forms, 2 for filters and descriptions.
  int32_t druhHostitele;
  String soubor;  // the newer file, empty when there is none
  TDateTime datum = 0;
};

// The group's stored date cut to whole days; nullopt when there is none yet.
std::optional<TDateTime> UlozeneDatum(const Ostrel& session, StringView sloupec, StringView systemoveJmeno) {
  const OxQuery q = session.OpenSql(Format(u"SELECT %s FROM TabPluginInfo WHERE NazevSys=%s",
                                           {sloupec, plgNStr(systemoveJmeno)}));
  if (q.Eof()) return std::nullopt;
  const Variant hodnota = q.GetField(0);
  if (hodnota.IsNullOrEmpty()) return std::nullopt;
  // floor drops the time of day, so a stored 45000.75 compares as day 45000, like the file dates.
  return std::floor(hodnota.ToDate());
}

void NajdiNovejsiSoubor(const Ostrel& session, const TPluginKonfigBase& konfigurace, StringView slozka,
                        TplgSkupinaImportu& skupina) {
  const int legislativa = plgAktualniLegislativa();
  const String a = plgSouborImportu(konfigurace, skupina.prvni, slozka, legislativa);
  const String b = plgSouborImportu(konfigurace, skupina.druhy, slozka, legislativa);
  // With no file for either kind, the database is not queried at all.
  if (a.empty() && b.empty()) return;
  const std::optional<TDateTime> ulozene = UlozeneDatum(session, skupina.sloupec, konfigurace.PluginSystemoveJmeno());
  // The first kind is tried first. If the stored day is 100, file a is dated 100 and file b is
  // dated 101, a is not newer, so b is offered.
  for (const String& soubor : {a, b}) {
    if (soubor.empty()) continue;
    const TDateTime datum = plgDatumSouboru(soubor);
    // Strictly greater: a file from the stored day itself counts as already handled.
    if (!ulozene || datum > *ulozene) {
      skupina.soubor = soubor;
      skupina.datum = datum;
      return;
    }
  }
}

// Stores the file's own day, not today's, so only a file with a later date is offered again.
void ZapisDatum(const Ostrel& session, const TplgSkupinaImportu& skupina, StringView systemoveJmeno) {
  session.ExecSql(Format(u"UPDATE TabPluginInfo SET %s=%s WHERE NazevSys=%s",
                         {skupina.sloupec, plgSQLDatumCas(true, skupina.datum), plgNStr(systemoveJmeno)}));
}

TCheckBox& NovyCheckBox(TfrmPlgAutoImport& form, StringView name, int32_t top) {
  TCheckBox& box = New<TCheckBox>(form);
  box.SetName(String(name));
  box.SetParent(&form);
  // The check-box rows are 26 pixels apart, starting below the 130-pixel info label.
  box.SetBounds(64, top, 330, 17);
  box.SetShowHint(true);
  return box;
}

TButton& NovyButton(TfrmPlgAutoImport& form, StringView name, int32_t left, TModalResult vysledek) {
  TButton& button = New<TButton>(form);
  button.SetName(String(name));
  button.SetParent(&form);
  button.SetBounds(left, 258, 90, 25);
  button.SetModalResult(vysledek);
  return button;
}

}  // namespace

String plgSouborImportu(const TPluginKonfigBase& konfigurace, TplgDruhImportu druh, StringView slozka,
                        int legislativa) {
  const TplgNazvyDruhu nazvy = NazvyDruhu(konfigurace, druh);
  if (nazvy.Dostupnost.empty()) return {};
  if (legislativa == 1 || legislativa == 2) {
    // The language pattern becomes part of the format string. The folder fills the leading %s, and
    // 4 (legislation 1) or 7 (legislation 2) fills the pattern's own placeholder.
    const String jazykovy = Format(u"%s" + nazvy.Jazyk, {slozka, legislativa == 1 ? 4 : 7});
    if (Existuje(jazykovy)) return jazykovy;
  }
  // Any other legislation, or a missing language file, falls back to the Czech file. Both names
  // are plain concatenations, so the folder needs its trailing separator.
  String cesky = String(slozka) + nazvy.Cesky;
  return Existuje(cesky) ? cesky : String();
}

TDateTime plgDatumSouboru(StringView soubor) {
  // The throwing overload is used; callers pass only names that plgSouborImportu has just found to
  // exist.
  const auto zmena = std::filesystem::last_write_time(Cesta(soubor));
  const auto systemovy = std::chrono::file_clock::to_sys(zmena);
  const std::time_t sekundy = std::chrono::system_clock::to_time_t(systemovy);
  const std::tm mistni = LocalTime(sekundy);
  // std::tm counts years from 1900 and months from 0, hence the offsets.
  return EncodeDate(mistni.tm_year + 1900, mistni.tm_mon + 1, mistni.tm_mday);
}

TfrmPlgAutoImport::TfrmPlgAutoImport(TComponent* owner, const Ostrel& ostrel)
    : TfrmPlgPredek(owner), FOstrel(ostrel) {
  SetName(u"frmPlgAutoImport");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetClientWidth(410);
  SetClientHeight(295);
  // The database-change picture of the icon set in the top left corner.
  OnPaint = [this](TObject*) { plgNakresliIkonu(Canvas(), 16, 1, plgIkony().iiDBChange); };

  lbInfo = &New<TLabel>(*this);
  lbInfo->SetName(u"lbInfo");
  lbInfo->SetParent(this);
  lbInfo->SetWordWrap(true);
  lbInfo->SetAutoSize(false);
  lbInfo->SetBounds(64, 8, 330, 130);
  chbTiskForm = &NovyCheckBox(*this, u"chbTiskForm", 150);
  chbFiltry = &NovyCheckBox(*this, u"chbFiltry", 176);
  chbOpisy = &NovyCheckBox(*this, u"chbOpisy", 202);
  bOK = &NovyButton(*this, u"bOK", 210, mrOk);
  bOK->SetDefault(true);
  bStorno = &NovyButton(*this, u"bStorno", 310, mrCancel);
  bStorno->SetCancel(true);
}

void NabidniImport(TComponent* owner, const Ostrel& session) {
  const std::filesystem::path modul = ToPath(plgCestaModulu());
  // The empty last component adds a trailing separator, which plgSouborImportu's concatenation
  // relies on.
  const String slozka = FromPath(modul.parent_path() / "SYSTEM" / "");
  NabidniImport(owner, session, PluginKonfig(), slozka);
}

void NabidniImport(TComponent* owner, const Ostrel& session, const TPluginKonfigBase& konfigurace, StringView slozka) {
  // The form is owned here and released on every return below, including the early ones.
  const Owned<TfrmPlgAutoImport> form = Make<TfrmPlgAutoImport>(owner, session);
  std::array<TplgSkupinaImportu, 3> skupiny{{
      {form->chbTiskForm, diFormulare, diFormulare, u"DatumDistribTiskForm", 1, {}, 0},
      {form->chbFiltry, diFiltry, diFiltryN, u"DatumDistribFiltru", 2, {}, 0},
      {form->chbOpisy, diOpisy, diOpisyN, u"DatumDistribOpisu", 2, {}, 0},
  }};
  bool nejaky = false;
  for (TplgSkupinaImportu& skupina : skupiny) {
    NajdiNovejsiSoubor(session, konfigurace, slozka, skupina);
    const bool nabidnout = !skupina.soubor.empty();
    // A group without a newer file is disabled. After OK it is skipped, so its stored date stays
    // untouched.
    skupina.box->SetEnabled(nabidnout);
    skupina.box->SetChecked(nabidnout);
    skupina.box->SetHint(skupina.soubor);
    nejaky = nejaky || nabidnout;
  }
  // When no group has anything to offer, the window is never shown.
  if (!nejaky) return;

  const String verejneJmeno = konfigurace.PluginVerejneJmeno();
  form->SetCaption(Format(u"Import - plugin %s", {verejneJmeno}));
  form->bOK->SetCaption(plgHlaska(1));
  form->bStorno->SetCaption(plgHlaska(2));
  form->lbInfo->SetCaption(Format(plgHlaska(48), {verejneJmeno}));
  form->chbTiskForm->SetCaption(plgHlaska(45));
  form->chbFiltry->SetCaption(plgHlaska(46));
  form->chbOpisy->SetCaption(plgHlaska(47));
  form->BringToFront();
  // Cancel or closing the window records nothing, so the same files are offered next time.
  if (form->ShowModal() != mrOk) return;

  for (const TplgSkupinaImportu& skupina : skupiny) {
    if (!skupina.box->Enabled()) continue;
    if (skupina.box->Checked()) {
      // A failed host import skips the date update, so that group is offered again.
      if (!session.ImportFile(skupina.druhHostitele, skupina.soubor)) continue;
    } else {
      // A declined group is written to the journal with its caption, and then its date is recorded
      // like an imported one.
      plgZapisDoZurnalu(session, 1, 55, skupina.box->Caption());
    }
    ZapisDatum(session, skupina, konfigurace.PluginSystemoveJmeno());
  }
}
