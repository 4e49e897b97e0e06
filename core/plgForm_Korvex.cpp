// The maker's base form: bindings, placements, the action menu and accelerator letters.
#include "core/plgForm_Korvex.h"

#include <vector>

#include "framework/PomFunkPlg.h"
#include "framework/plgDmGlob.h"
#include "vcl/ActnList.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace {

// The accelerator letter of a character: A..Z for a Latin letter, else 0.
char16_t Pismeno(char16_t c) {
  // Only a..z and A..Z give a letter; any other character gives 0, which callers treat as no
  // letter at all.
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
  return c >= u'A' && c <= u'Z' ? c : 0;
}

// A CR, an LF or a CRLF pair each end one line, and the last piece is always added, so the result
// is never empty: "a\r\nb\n" gives "a", "b" and "".
std::vector<String> Radky(StringView text) {
  std::vector<String> radky;
  String radek;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      radky.push_back(std::move(radek));
      radek.clear();
    } else {
      radek += text[i];
    }
  }
  radky.push_back(std::move(radek));
  return radky;
}

// The components whose captions take accelerator letters.
bool MaAkcelerator(const TComponent& c) {
  // A label counts only when it has a focus control to pass its accelerator to; the other types
  // count whatever their state.
  if (const auto* label = dynamic_cast<const TLabel*>(&c)) return label->FocusControl() != nullptr;
  return dynamic_cast<const TTabSheet*>(&c) || dynamic_cast<const TButton*>(&c) ||
         dynamic_cast<const TCheckBox*>(&c);
}

}  // namespace

// --- Placements

TPrvekHistorie::TPrvekHistorie(const TCustomForm& form)
    : IsMax(form.WindowState() == TWindowState::wsMaximized),
      hLeft(form.Left()),
      hTop(form.Top()),
      hHeight(form.Height()),
      hWidth(form.Width()) {}

// A maximised placement ignores the stored bounds and leaves the form's own bounds as they are.
void TPrvekHistorie::NactiSe(TCustomForm& form) const {
  if (IsMax) {
    form.SetWindowState(TWindowState::wsMaximized);
    return;
  }
  form.SetBounds(hLeft, hTop, hWidth, hHeight);
}

// A function-local static, so the map exists from its first use and is shared by every form class.
std::map<String, std::unique_ptr<TPrvekHistorie>>& plgHistorieFormularu() {
  static std::map<String, std::unique_ptr<TPrvekHistorie>> historie;
  return historie;
}

// --- The form

TfrmPlgPredek_Korvex::TfrmPlgPredek_Korvex(TComponent* owner, const Ostrel& session)
    : TfrmPlgPredek(owner), FOstrel(session) {
  HGlob().NactiHGlob(FOstrel);
  SetCaption(u"frmPlgPredek_Korvex");
  SpeedButtonAkce = &New<TSpeedButton>(*this);
  SpeedButtonAkce->SetName(u"SpeedButtonAkce");
  SpeedButtonAkce->SetParent(this);
  SpeedButtonAkce->SetFlat(true);
  SpeedButtonAkce->SetBounds(0, 191, 23, 22);
  SpeedButtonAkce->SetAnchors(akLeft | akBottom);
  SpeedButtonAkce->OnClick = [this](TObject*) { SpeedButtonAkceClick(); };
  // The glyph is set only when the global data module exists and names an image for popup menus;
  // otherwise the button stays without one.
  if (const TDataModuleGlobPLG* dm = DataModuleGlobPLG(); dm && dm->Idx().iiPopupMenu >= 0)
    SpeedButtonAkce->Glyph().Assign(dm->ImageList16_16->Image(dm->Idx().iiPopupMenu));
  PopupMenuEdit = &New<TPopupMenu>(*this);
  PopupMenuEdit->SetName(u"PopupMenuEdit");
  ActionListEdit = &New<TActionList>(*this);
  ActionListEdit->SetName(u"ActionListEdit");
}

void TfrmPlgPredek_Korvex::AfterConstruction() {
  // The descendant's OnCreate is captured by value and fired after FormCreate, so its own handler
  // sees the bindings and the built menu. This must be set before the base's AfterConstruction,
  // which runs OnCreate.
  OnCreate = [this, own = OnCreate](TObject* sender) {
    FormCreate();
    Fire(own, sender);
  };
  TfrmPlgPredek::AfterConstruction();
}

void TfrmPlgPredek_Korvex::BeforeDestruction() {
  TfrmPlgPredek::BeforeDestruction();
  FormDestroy();
}

void TfrmPlgPredek_Korvex::FormCreate() {
  // These are reset on every creation; a descendant's own OnCreate fires afterwards and can still
  // change them before the first show uses zakazaneZnaky.
  SaveHistory = true;
  zakazaneZnaky.reset();
  napojovatko = std::make_unique<TNapoj>(FOstrel, this);
  auto& historie = plgHistorieFormularu();
  // Placements are keyed by class name, so every window of one form class opens where the last one
  // closed.
  if (const auto it = historie.find(ClassName()); it != historie.end()) {
    it->second->NactiSe(*this);
    FObnovenaPoloha = true;
  }
  upravKomponenty();
  PostavMenuAkci();
}

void TfrmPlgPredek_Korvex::PostavMenuAkci() {
  String kategorie;
  TMenuItem* podmenu = nullptr;
  // A pending submenu is added only when it belongs to a non-empty category; plain items need no
  // flush.
  const auto pridejPodmenu = [&] {
    if (!kategorie.empty() && podmenu) PopupMenuEdit->Items().Add(*podmenu);
  };
  for (int i = 0; i < ActionListEdit->ActionCount(); ++i) {
    TCustomAction* akce = ActionListEdit->Actions(i);
    // Skipping here leaves the current category unchanged, so a NO_PopupMenu action between two
    // actions of one category does not split its submenu.
    if (akce->Category() == kKategorieMimoMenu) continue;
    // Categories "", "X", "X", "X" and "" give a plain item, then a submenu captioned by the first
    // X action that holds the next two, then a plain item again.
    if (akce->Category() != kategorie) {
      pridejPodmenu();
      kategorie = akce->Category();
      podmenu = nullptr;
      if (!kategorie.empty()) {
        // The first action of a category names its submenu and is no item itself.
        podmenu = &New<TMenuItem>(*this);
        podmenu->SetCaption(akce->Caption());
        continue;
      }
    }
    TMenuItem& polozka = New<TMenuItem>(*this);
    polozka.SetAction(akce);
    (kategorie.empty() ? PopupMenuEdit->Items() : *podmenu).Add(polozka);
  }
  pridejPodmenu();
  // A submenu counts as an item here even when it has nothing in it.
  SpeedButtonAkce->SetVisible(PopupMenuEdit->Items().Count() > 0);
}

void TfrmPlgPredek_Korvex::FormShow() {
  // A remembered placement keeps its position; only a fresh window is centred.
  if (!FObnovenaPoloha) TfrmPlgPredek::FormShow();
  // Captions are set before the accelerators are chosen, so texts a descendant sets in
  // NastaveniCtiOznamu get letters too.
  NastaveniCtiOznamu();
  napojovatko->UpdateAndNaplnAll(true, false, false);
  doplnLabely();
}

void TfrmPlgPredek_Korvex::NastaveniCtiOznamu() { SpeedButtonAkce->SetCaption(String()); }

void TfrmPlgPredek_Korvex::FormDestroy() {
  // Any earlier placement of the class is overwritten with the bounds the form has at destruction.
  if (SaveHistory) plgHistorieFormularu()[ClassName()] = std::make_unique<TPrvekHistorie>(*this);
  napojovatko.reset();
}

bool TfrmPlgPredek_Korvex::Validace(TButton* ok) {
  if (ok && ok->CanFocus()) ok->SetFocus();
  const bool vysledek = napojovatko->AllDataOK();
  // Resetting the modal result keeps a modal window open after the button that set it.
  if (!vysledek) SetModalResult(mrNone);
  return vysledek;
}

void TfrmPlgPredek_Korvex::SpeedButtonAkceClick() {
  const TPoint kde = Mouse().CursorPos();
  // The menu opens at the mouse cursor, not at the button's position.
  PopupMenuEdit->Popup(kde.X, kde.Y);
}

void TfrmPlgPredek_Korvex::upravKomponenty() {
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    // Only edit controls that publish AutoSize are touched. Setting it to False first makes the
    // following True a change.
    if (!dynamic_cast<TCustomEdit*>(c) || !IsPublishedProp(*c, u"AutoSize")) continue;
    SetEnumProp(*c, u"AutoSize", u"False");
    SetEnumProp(*c, u"AutoSize", u"True");
  }
}

void TfrmPlgPredek_Korvex::doplnLabely() {
  std::vector<TControl*> prvky;
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* c = dynamic_cast<TControl*>(Components(i)); c && MaAkcelerator(*c)) prvky.push_back(c);
  }
  // Pole is cleared on each show, so letters from captions changed since the last show do not
  // linger.
  Pole.reset();
  for (const TControl* c : prvky) {
    // Only the first "&" in each line counts, and one at the end of a line marks nothing. Only
    // a..z is upper-cased, so "&1" marks '1' as it stands.
    for (const String& radek : Radky(c->Caption())) {
      const size_t amp = radek.find(u'&');
      if (amp == String::npos || amp + 1 >= radek.size()) continue;
      const char16_t znak = radek[amp + 1] >= u'a' && radek[amp + 1] <= u'z'
                                ? static_cast<char16_t>(radek[amp + 1] - u'a' + u'A')
                                : radek[amp + 1];
      // A character at 256 or above does not fit the bitset and is not recorded.
      if (znak < 256) Pole.set(znak);
    }
  }
  for (TControl* c : prvky) {
    const String titulek = c->Caption();
    // Any "&" in the caption means it already has its letter, so it is left unchanged.
    if (titulek.find(u'&') != String::npos) continue;
    for (size_t i = 0; i < titulek.size(); ++i) {
      const char16_t pismeno = Pismeno(titulek[i]);
      // With S taken, "Save" becomes "S&ave", and 'A' is marked so that later captions cannot take
      // it.
      if (pismeno == 0 || Pole.test(pismeno) || zakazaneZnaky.test(pismeno)) continue;
      Pole.set(pismeno);
      String novy = titulek.substr(0, i) + u"&" + titulek.substr(i);
      // The lines are joined again with CRLF, so a caption that used bare CR or LF breaks comes
      // back with CRLF.
      const std::vector<String> radky = Radky(novy);
      String zapsany;
      for (size_t r = 0; r < radky.size(); ++r) zapsany += (r ? u"\r\n" : u"") + radky[r];
      c->SetCaption(zapsany);
      // Each caption gets at most one new letter.
      break;
    }
  }
}
