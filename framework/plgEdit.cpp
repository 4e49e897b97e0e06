// plgEdit: the record editor's design, creation, hooks, close logic, navigation, accelerators,
// field messages and window bounds.
#include "framework/plgEdit.h"

#include <algorithm>

#include "core/PomFunk.h"
#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "framework/plgDmGlob.h"
#include "framework/plgQuery.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "sysrt/sysrt.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/DB.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace {

// Messages of the editor.
constexpr TplgTxt kTxtOK = 1;
constexpr TplgTxt kTxtStorno = 2;
constexpr TplgTxt kTxtUlozitZmeny = 3;
constexpr TplgTxt kTxtChybnaPolozka = 4;
constexpr TplgTxt kTxtPouzeKeCteni = 14;
constexpr TplgTxt kTxtZavrit = 15;

// The host's texts of the captions of the original-size item and the actions button.
constexpr int32_t kHostTextOriginalniVelikost = 11820;
constexpr int32_t kHostTextAkce = 8921;

// Design: client size and the maximum size that FormCreate lifts again.
constexpr int32_t kSirkaKlienta = 398;
constexpr int32_t kVyskaKlienta = 346;
constexpr int32_t kNavrhMaxVyska = 768;
constexpr int32_t kNavrhMaxSirka = 1280;
constexpr int32_t kJinaNavrhMaxSirka = 1024;
constexpr int32_t kVyskaPanelu = 35;
constexpr int32_t kVyskaListy = 26;

// Pages that get a number and an Alt+digit item.
constexpr int32_t kCislovanychZalozek = 9;
// The window-size key is at most this long (class name + browse).
constexpr size_t kDelkaKlice = 100;

constexpr StringView kPodminkaRozmeru = u"WHERE LoginName = SUSER_SNAME() AND FormIdent = ";

// Creates a component owned by vlastnik and gives it its name; only controls get a parent, so
// non-visual parts such as actions and menu items are passed a null rodic.
template <class C>
C& Pridej(TComponent& vlastnik, TWinControl* rodic, StringView jmeno) {
  C& c = New<C>(vlastnik);
  c.SetName(String(jmeno));
  if constexpr (std::is_base_of_v<TControl, C>) c.SetParent(rodic);
  return c;
}

// The first control in tab order that is a tab stop and will take the focus once the form shows
// (only the active page of a page control counts).
TWinControl* PrvniZastavka(const TWinControl& rodic) {
  // Walks the tab order depth first: a container that does not take the focus itself is searched
  // for its first stop, so a field on the visible page of a page control is found through the page
  // control and its active sheet.
  for (TWinControl* c : rodic.TabList()) {
    if (!c->Visible() || !c->Enabled()) continue;
    if (const auto* stranka = dynamic_cast<const TTabSheet*>(c);
        stranka && stranka->PageControl() && stranka->PageControl()->ActivePage() != stranka)
      continue;
    if (c->TakesFocus() && c->TabStop()) return c;
    if (TWinControl* uvnitr = PrvniZastavka(*c)) return uvnitr;
  }
  return nullptr;
}

// The field types whose value counts as empty when it holds only blanks; other types are empty
// only when null.
bool JeText(const TField& pole) {
  switch (pole.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftWideString:
    case TFieldType::ftWideMemo: return true;
    default: return false;
  }
}

// Unlocks window drawing when it goes out of scope.
struct OdemceniKresleni {
  OdemceniKresleni() = default;
  OdemceniKresleni(const OdemceniKresleni&) = delete;
  OdemceniKresleni& operator=(const OdemceniKresleni&) = delete;
  // Pairs with CloseAllQueries, which locks drawing of the form; FormShow and ProvedPosun hold one
  // so the lock ends however they leave.
  ~OdemceniKresleni() { SysLockWindowUpdate(0); }
};

}  // namespace

TplgIkonyEditoru plgIkonyEditoru() {
  const TImageIndexes& idx = plgIkony();
  // Before the global module exists the list is null and each slot -1, so the toolbar then shows
  // no pictures.
  return {plgSeznamIkon(24), idx.iiPopupMenu, idx.iiDBPrior, idx.iiDBNext};
}

// ---- Design and creation ------------------------------------------------------------------------

TfrmPlgEditor::TfrmPlgEditor(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                             TDataSource* aDataSource)
    : TForm(aOwner), DataSourceEdit(aDataSource), FAkcePrehledu(aAkcePrehledu), FOstrel_(aOstrel) {
  SetScaled(false);
  SetBorderStyle(TFormBorderStyle::bsSizeable);
  SetClientWidth(kSirkaKlienta);
  SetClientHeight(kVyskaKlienta);
  // Design maxima that FormCreate clears again when they still equal the design values scaled to
  // the screen.
  Constraints().SetMaxHeight(kNavrhMaxVyska);
  Constraints().SetMaxWidth(kNavrhMaxSirka);

  AL_Nav = &Pridej<TActionList>(*this, nullptr, u"AL_Nav");
  A_Prior = &Pridej<TAction>(*this, nullptr, u"A_Prior");
  A_Prior->SetActionList(AL_Nav);
  A_Prior->SetCaption(u"<--");
  A_Prior->SetShortCut(scCtrl | VK_PRIOR);
  A_Prior->OnExecute = [this](TObject*) { ProvedPosun(A_Prior); };
  A_Next = &Pridej<TAction>(*this, nullptr, u"A_Next");
  A_Next->SetActionList(AL_Nav);
  A_Next->SetCaption(u"-->");
  A_Next->SetShortCut(scCtrl | VK_NEXT);
  A_Next->OnExecute = [this](TObject*) { ProvedPosun(A_Next); };

  PopupMenuEdit = &Pridej<TPopupMenu>(*this, nullptr, u"PopupMenuEdit");
  miOriginalniVelikost = &Pridej<TMenuItem>(*this, nullptr, u"miOriginalniVelikost");
  miOriginalniVelikost->SetCaption(u"Original");
  miOriginalniVelikost->OnClick = [this](TObject*) { miOriginalniVelikostClick(); };
  PopupMenuEdit->Items().Add(*miOriginalniVelikost);

  ToolBarEdit = &Pridej<TToolBar>(*this, this, u"ToolBarEdit");
  ToolBarEdit->SetAlign(TAlign::alTop);
  ToolBarEdit->SetBounds(0, 0, ClientWidth(), kVyskaListy);
  ToolBarEdit->SetShowCaptions(true);
  ToolBarEdit->SetList(true);
  TBPrior = &Pridej<TToolButton>(*this, ToolBarEdit, u"TBPrior");
  TBPrior->SetAction(A_Prior);
  TBNext = &Pridej<TToolButton>(*this, ToolBarEdit, u"TBNext");
  TBNext->SetAction(A_Next);
  tbAkce = &Pridej<TToolButton>(*this, ToolBarEdit, u"tbAkce");
  tbAkce->OnClick = [this](TObject*) { tbAkceClick(); };

  PageControlEdit = &Pridej<TPageControl>(*this, this, u"PageControlEdit");
  PageControlEdit->SetAlign(TAlign::alClient);
  // The pages get what is left between toolbar and panel: 346 - 26 - 35 = 285 pixels.
  PageControlEdit->SetBounds(0, kVyskaListy, ClientWidth(), kVyskaKlienta - kVyskaListy - kVyskaPanelu);
  // The first field, not the page tabs, takes the focus when the editor opens.
  PageControlEdit->SetTabStop(false);
  TabSheetEdit1 = &Pridej<TTabSheet>(*this, PageControlEdit, u"TabSheetEdit1");
  TabSheetEdit1->SetPageControl(PageControlEdit);

  PanelEdit = &Pridej<TPanel>(*this, this, u"PanelEdit");
  PanelEdit->SetAlign(TAlign::alBottom);
  PanelEdit->SetBounds(0, kVyskaKlienta - kVyskaPanelu, ClientWidth(), kVyskaPanelu);
  PanelEdit->SetBevelOuter(TBevelCut::bvNone);
  EditProFocusPredButtonOK = &Pridej<TEdit>(*this, PanelEdit, kEditProFocusPredButtonOK);
  // A zero-width edit just left of OK; it is first in the panel's tab order, so forward tabbing
  // from the last field reaches it before OK.
  EditProFocusPredButtonOK->SetBounds(230, 6, 0, 21);
  EditProFocusPredButtonOK->SetTabStop(true);
  EditProFocusPredButtonOK->OnEnter = [this](TObject*) { EditProFocusPredButtonOKEnter(); };
  // The buttons stand at the right and stay there when the window is sized.
  EditProFocusPredButtonOK->SetAnchors(akTop | akRight);
  const auto tlacitko = [this](StringView jmeno, int32_t vlevo, TModalResult vysledek) {
    TButton& b = Pridej<TButton>(*this, PanelEdit, jmeno);
    b.SetBounds(vlevo, 5, 75, 25);
    b.SetAnchors(akTop | akRight);
    b.SetModalResult(vysledek);
    b.SetTabStop(true);
    // Both buttons record on leaving whether the focus went back to the zero-width edit, which
    // then knows the user tabbed backwards.
    b.OnExit = [this](TObject*) { ButtonOKExit(); };
    return &b;
  };
  ButtonOK = tlacitko(u"ButtonOK", 232, mrOk);
  ButtonOK->SetDefault(true);
  ButtonStorno = tlacitko(u"ButtonStorno", 316, mrCancel);
  ButtonStorno->SetCancel(true);
  EditProFocusPredButtonOK->SetTabOrder(0);

  OnCreate = [this](TObject*) { FormCreate(); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction& action) { FormClose(action); };
  OnDestroy = [this](TObject*) { FormDestroy(); };
  // Minimising the editor minimises the host's application instead.
  SetMessageHandler(WM_SYSCOMMAND, [this](TMessage& zprava) {
    // When plgMinimalizujAplikaci does not handle the command, the form's default handling runs.
    if (!plgMinimalizujAplikaci(*this, zprava)) DefaultHandler(zprava);
  });
}

TfrmPlgEditor::~TfrmPlgEditor() = default;

void TfrmPlgEditor::AfterConstruction() {
  // The page menu must follow FormCreate so that pages a descendant added there are numbered;
  // accelerators then switch every page control to its first page, which PrvniZastavka relies on
  // when it picks the first field.
  TForm::AfterConstruction();  // FormCreate
  VytvorMenuZalozek();
  DoplnAkceleratory();
  SetActiveControl(PrvniZastavka(*this));
  FReadOnlyStr = plgHlaska(kTxtPouzeKeCteni);
  if (const String text = FOstrel_.GetHostText(kHostTextOriginalniVelikost); !Trim(text).empty())
    miOriginalniVelikost->SetCaption(text);
  const String akce = FOstrel_.GetHostText(kHostTextAkce);
  // Without a host text the button reads "Akce".
  tbAkce->SetCaption(Trim(akce).empty() ? String(u"Akce") : akce);
  tbAkce->SetImageIndex(plgIkonyEditoru().iiPopupMenu);
  // The button shows only when the menu has items; each numbered page adds one, hidden or not.
  tbAkce->SetVisible(PopupMenuEdit->Items().Count() > 0);
  ToolBarEdit->ArrangeButtons();
  if (ButtonOK->Caption().empty()) ButtonOK->SetCaption(plgHlaska(kTxtOK));
  if (ButtonStorno->Caption().empty()) ButtonStorno->SetCaption(plgHlaska(kTxtStorno));
  // The editor may not shrink below its design size, which its controls are placed for. A minimum
  // its design declares itself stays instead: an editor whose fields stretch with it may be made
  // smaller than it opens (so that it also fits a low screen).
  if (Constraints().MinWidth() == 0) Constraints().SetMinWidth(Width());
  if (Constraints().MinHeight() == 0) Constraints().SetMinHeight(Height());
  // The original bounds are taken after centring and before the saved ones are applied, so the
  // original-size item and the save both compare against the centred design bounds.
  plgVycentrujFormular(*this);
  FOriginalLeft = Left();
  FOriginalTop = Top();
  FOriginalWidth = Width();
  FOriginalHeight = Height();
  FOriginalMaximized = WindowState() == TWindowState::wsMaximized;
  KlicProRozmeryOkna();
  NactiRozmeryOkna();
}

void TfrmPlgEditor::FormCreate() {
  // The design's limits, as the form was scaled to the screen.
  if (Constraints().MaxHeight() == ScaleValue(kNavrhMaxVyska)) Constraints().SetMaxHeight(0);
  // Either of the two known design widths counts as the default and is lifted.
  if (Constraints().MaxWidth() == ScaleValue(kNavrhMaxSirka) || Constraints().MaxWidth() == ScaleValue(kJinaNavrhMaxSirka))
    Constraints().SetMaxWidth(0);
  const TplgIkonyEditoru ikony = plgIkonyEditoru();
  ToolBarEdit->SetImages(ikony.ImageList20_20);
  // The navigation buttons show their pictures only: what their captions said, with the keys that
  // do the same, becomes their hints, which name them to a person's pointer and to screen readers.
  for (TAction* posun : {A_Prior, A_Next}) {
    // The hint is the old caption with the shortcut's text in parentheses, read before the caption
    // is cleared.
    posun->SetHint(posun->Caption() + u" (" + ShortCutToText(posun->ShortCut()) + u")");
    posun->SetCaption(String());
  }
  for (TToolButton* tlacitko : {TBPrior, TBNext}) tlacitko->SetShowHint(true);
  A_Prior->SetImageIndex(ikony.iiDBPrior);
  A_Next->SetImageIndex(ikony.iiDBNext);
  // A new record has no neighbours to move to, so it passes 0 rows and both moves stay off.
  NastavNavigaci(NovaVeta() ? 0 : FOstrel_.GetBrowseData().RecordCount());
}

void TfrmPlgEditor::NastavNavigaci(int32_t pocetRadku) {
  // Moving needs a stored record and at least two rows: with 1 row both actions are disabled.
  const bool povolit = !NovaVeta() && pocetRadku > 1;
  A_Prior->SetEnabled(povolit);
  A_Next->SetEnabled(povolit);
}

void TfrmPlgEditor::VytvorMenuZalozek() {
  SetPopupMenu(PopupMenuEdit);
  // Only the first nine pages are numbered, as Alt+1 to Alt+9; a tenth page gets neither a number
  // nor a key.
  const int32_t pocet = std::min(PageControlEdit->PageCount(), kCislovanychZalozek);
  for (int32_t n = 1; n <= pocet; ++n) {
    TTabSheet* stranka = PageControlEdit->Pages(n - 1);
    // A page captioned "Adresa" at position 2 becomes "2 - Adresa" and gets a hidden item Alt2
    // with the shortcut Alt+2.
    stranka->SetCaption(Format(u"%d - %s", {n, stranka->Caption()}));
    TMenuItem& polozka = New<TMenuItem>(*this);
    polozka.SetCaption(Format(u"Zalozka %d", {n}));
    polozka.SetName(Format(u"Alt%d", {n}));
    polozka.SetShortCut(static_cast<TShortCut>(scAlt | (u'0' + n)));
    polozka.SetVisible(false);
    polozka.OnClick = [this, n](TObject*) { PrepniZalozku(n); };
    PopupMenuEdit->Items().Add(polozka);
  }
}

void TfrmPlgEditor::PrepniZalozku(int32_t n) {
  // Numbers out of range and pages with a hidden tab are ignored.
  if (n < 1 || n > PageControlEdit->PageCount()) return;
  TTabSheet* stranka = PageControlEdit->Pages(n - 1);
  if (!stranka->TabVisible()) return;
  PageControlEdit->SetActivePage(stranka);
  // Setting the active page from code does not raise OnChange, so it is fired here and descendants
  // react as to a click on the tab.
  Fire(PageControlEdit->OnChange, PageControlEdit);
}

bool TfrmPlgEditor::IsShortCut(TShortCut shortCut) {
  // The page items are hidden, yet their Alt+digit keys switch the pages.
  for (int i = 0; i < PopupMenuEdit->Items().Count(); ++i) {
    TMenuItem* polozka = PopupMenuEdit->Items().Items(i);
    if (polozka && !polozka->Visible() && polozka->Enabled() && polozka->ShortCut() == shortCut) {
      polozka->Click();
      return true;
    }
  }
  return TForm::IsShortCut(shortCut);
}

// ---- Accelerators -------------------------------------------------------------------------------

void TfrmPlgEditor::DoplnAkceleratory() {
  // Pole, which records the letters already taken, is shared by the whole pass, so the order of
  // the form's components decides which control gets a contested letter.
  for (int i = 0; i < ComponentCount(); ++i) DoplnAkcelerator(*Components(i));
}

void TfrmPlgEditor::DoplnAkcelerator(TComponent& komponenta) {
  if (auto* stranky = dynamic_cast<TPageControl*>(&komponenta)) {
    // A page control only gets its first page activated; its sheets are reached as components of
    // their own.
    if (stranky->PageCount() > 0) stranky->SetActivePageIndex(0);
    return;
  }
  if (komponenta.Is<TPanel>()) return;
  const auto* popisek = dynamic_cast<const TLabel*>(&komponenta);
  if (!popisek && IsPublishedProp(komponenta, u"AutoSize")) {
    // The control measures itself again.
    plgSetPropertiesOfObjectRTTI(&komponenta, {u"AutoSize"}, {false});
    // Turning AutoSize off and on makes a control that publishes it size itself to its current
    // content; labels are left out of this.
    plgSetPropertiesOfObjectRTTI(&komponenta, {u"AutoSize"}, {true});
  }
  const bool zaskrtavatko = komponenta.Is<TDBCheckBox>();
  // Only labels bound to a control and data check boxes get an accelerator.
  if (!(popisek && popisek->FocusControl()) && !zaskrtavatko) return;
  const TplgTextovaVlastnost vlastnost = plgCtiTextovouVlastnost(komponenta, u"Caption");
  if (!vlastnost.Nalezena || vlastnost.Text.empty()) return;
  String titulek = vlastnost.Text;
  // A caption that already has an ampersand keeps it; otherwise the first letter whose upper case
  // lies in A to Z and is still free gets one.
  if (titulek.find(u'&') == String::npos) {
    for (size_t i = 0; i < titulek.size(); ++i) {
      const char16_t velke = AnsiUpperChar(titulek[i]);
      // For "Název" and then "Nákup", the first takes N as "&Název"; the second skips the taken N
      // and the Á outside A to Z and becomes "Ná&kup".
      if (velke < u'A' || velke > u'Z' || Pole[static_cast<size_t>(velke - u'A')]) continue;
      Pole[static_cast<size_t>(velke - u'A')] = true;
      titulek.insert(i, 1, u'&');
      break;
    }
  }
  // A colon is added unless the caption already ends with one, the component's Tag is 1, or it is
  // a check box.
  if (titulek.back() != u':' && komponenta.Tag() != 1 && !zaskrtavatko) titulek += u':';
  plgSetPropertiesOfObjectRTTI(&komponenta, {u"Caption"}, {titulek});
}

// ---- Showing, caption and buttons ----------------------------------------------------------------

void TfrmPlgEditor::FormShow() {
  const OdemceniKresleni odemceni;
  struct Kurzor {
    ~Kurzor() { Screen().SetCursor(crDefault); }
  } kurzor;
  // The design caption is kept here as the fallback NastavTitulek uses when DejTitulek returns
  // nothing.
  FStaticCaption = Caption();
  FByloInherited = false;
  OpenAllQueries();
  // An override of OpenAllQueries that does not call the base leaves the flag false and the user
  // is told.
  if (!FByloInherited) FOstrel_.ShowError(plgText(u"plgEdit - Není voláno inherited v OpenAllQueries!"));
  NastavTitulek();
}

void TfrmPlgEditor::NastavTitulek() {
  const TDataSet* data = Data();
  const bool upravitelny = data && data->CanModify();
  // A record that cannot be modified gets the read-only text in parentheses after the caption,
  // unless that text is empty.
  const String pripona = upravitelny || FReadOnlyStr.empty() ? String() : Format(u" (%s)", {FReadOnlyStr});
  const String titulek = DejTitulek();
  SetCaption((titulek.empty() ? FStaticCaption : titulek) + pripona);
  NastavTlacitka();
}

void TfrmPlgEditor::NastavTlacitka() {
  const TDataSet* data = Data();
  // Read-only records hide OK and make the renamed Storno the default button, so Enter closes the
  // editor as a cancel.
  if (data && data->CanModify()) {
    ButtonOK->SetVisible(true);
    ButtonOK->SetDefault(true);
    ButtonStorno->SetDefault(false);
    ButtonStorno->SetCaption(plgHlaska(kTxtStorno));
  } else {
    ButtonOK->SetVisible(false);
    ButtonOK->SetDefault(false);
    ButtonStorno->SetDefault(true);
    ButtonStorno->SetCaption(plgHlaska(kTxtZavrit));
  }
}

// The base has no caption of its own, so the design caption stays.
String TfrmPlgEditor::DejTitulek() { return {}; }

// ---- The base hooks -----------------------------------------------------------------------------

void TfrmPlgEditor::OpenAllQueries() {
  FByloInherited = true;
  FTestovatOnChange = true;
  const TDataSet* data = Data();
  // An editable record that is blocked is made read-only for the time it is shown.
  if (data && data->CanModify() && Blokovano()) NastavDataSetReadOnly();
}

void TfrmPlgEditor::CloseAllQueries() {
  FByloInherited = true;
  // Drawing stays locked and the cursor busy until FormShow or ProvedPosun finishes, the
  // failed-save path or FormDestroy releases them.
  SysLockWindowUpdate(Handle());
  Screen().SetCursor(crHourGlass);
  // While queries are closed, field exit tests are off; OpenAllQueries turns them on again.
  FTestovatOnChange = false;
}

bool TfrmPlgEditor::Validace() {
  FByloInherited = true;
  return true;
}

bool TfrmPlgEditor::ValidaceCancel() {
  FByloInherited = true;
  return true;
}

void TfrmPlgEditor::NastavDataSetReadOnly() {
  // Only a record the editor itself switched to read-only is marked, so ProvedPosun clears just
  // that state and never one the record had already.
  if (TplgQuery* zaznam = Zaznam(); zaznam && !zaznam->ReadOnly()) {
    zaznam->SetReadOnly(true);
    FNastavilReadOnly = true;
  }
}

// ---- The record ---------------------------------------------------------------------------------

TDataSet* TfrmPlgEditor::Data() const { return DataSourceEdit ? DataSourceEdit->DataSet() : nullptr; }

// Null when the data source has no dataset or it is not a TplgQuery; NovaVeta and Blokovano then
// read false.
TplgQuery* TfrmPlgEditor::Zaznam() const { return dynamic_cast<TplgQuery*>(Data()); }

bool TfrmPlgEditor::NovaVeta() const {
  const TplgQuery* zaznam = Zaznam();
  return zaznam && zaznam->NovaVeta();
}

bool TfrmPlgEditor::Blokovano() const {
  const TplgQuery* zaznam = Zaznam();
  return zaznam && zaznam->Blokovano();
}

// A change counts only in an editable record being edited or inserted. In edit state a field
// counts when the user changed it (its change mark, set while the dataset is modified). A new
// record counts as changed as soon as any of its columns holds a value, defaults included: those
// were set before the editor opened, when the modified flag was cleared.
bool TfrmPlgEditor::BylaZmena() const {
  const TDataSet* data = Data();
  if (!data || !data->CanModify() || !data->Editing()) return false;
  const bool vkladani = data->State() == TDataSetState::dsInsert;
  if (vkladani || data->Modified()) {
    for (const TField* pole : data->FieldList()) {
      // Fields without a column definition are not compared.
      if (!pole->ColumnDef()) continue;
      if (vkladani ? !pole->IsNull() : TplgAkcePrehledu::FieldWasChanged(*pole)) return true;
    }
  }
  // Changes a descendant tracks outside the dataset's fields; cleared after a successful post or
  // cancel and when moving to another record.
  return FBylaZmenaNeDB;
}

// During a focus change the control about to get the focus, otherwise the active one.
TWinControl* TfrmPlgEditor::CilFokusu() const { return FocusingControl() ? FocusingControl() : ActiveControl(); }

bool TfrmPlgEditor::TestovatOnExit() const {
  const TWinControl* cil = CilFokusu();
  // No field test runs while closing is being decided, once a modal result is set, or when focus
  // goes to OK or Storno, so leaving a field for Storno raises no field error.
  return FTestovatOnChange && !FTestujiDataSetState && ModalResult() == mrNone && cil != ButtonOK &&
         cil != ButtonStorno;
}

// ---- Closing ------------------------------------------------------------------------------------

void TfrmPlgEditor::FormClose(TCloseAction& action) {
  // Set when the next record could not be prepared: the form closes as a cancel without questions,
  // validation or posting.
  if (FUkoncitBezDotazu) {
    SetModalResult(mrCancel);
    return;
  }
  const TModalResult r = ZpracujZavreni(ModalResult());
  if (r == mrNone) {
    // mrNone from the close logic keeps the form open.
    action = TCloseAction::caNone;
  } else {
    SetModalResult(r);
  }
}

TModalResult TfrmPlgEditor::ZpracujZavreni(TModalResult r) {
  FTestujiDataSetState = true;
  struct Konec {
    bool& priznak;
    ~Konec() { priznak = false; }
  } konec{FTestujiDataSetState};
  // Runs before the change test so the active control writes its pending text into its field.
  VynutZmenuFocusu();
  TDataSet* data = Data();
  if (!data || !data->CanModify()) {
    // A record that cannot be modified always closes as a cancel and neither validation hook is
    // called.
    r = mrCancel;
  } else {
    if (r == mrCancel && FDotazStorno && BylaZmena()) {
      switch (FOstrel_.AskYesNoCancel(plgHlaska(kTxtUlozitZmeny))) {
        case IDYES: r = mrOk; break;
        case IDNO: r = mrCancel; break;
        // Yes saves, No discards, and any other answer keeps the editor open.
        default: r = mrNone; break;
      }
    }
    if (r == mrOk) {
      FByloInherited = false;
      if (!Validace()) r = mrNone;
      if (!FByloInherited) FOstrel_.ShowError(plgText(u"plgEdit - Není voláno inherited ve Validace!"));
    } else if (r == mrCancel) {
      FByloInherited = false;
      if (!ValidaceCancel()) r = mrNone;
      if (!FByloInherited) FOstrel_.ShowError(plgText(u"plgEdit - Není voláno inherited ve ValidaceCancel!"));
    }
  }
  if (r == mrNone) return mrNone;
  FByloInherited = false;
  // Reached only once the close is decided; any mrNone has returned above.
  CloseAllQueries();
  if (!FByloInherited) FOstrel_.ShowError(plgText(u"plgEdit - Není voláno inherited v CloseAllQueries!"));
  try {
    if (data) {
      data->DisableControls();
      struct Povoleni {
        TDataSet& data;
        ~Povoleni() { data.EnableControls(); }
      } povoleni{*data};
      if (data->Editing()) {
        if (r == mrOk) {
          data->Post();
        } else {
          data->Cancel();
        }
      }
    }
    FBylaZmenaNeDB = false;
  } catch (...) {
    // The user's values stay; the platform's loop shows the error and keeps the form open.
    OpenAllQueries();
    NastavTitulek();
    SysLockWindowUpdate(0);
    throw;
  }
  return r;
}

void TfrmPlgEditor::VynutZmenuFocusu() {
  TWinControl* aktivni = ActiveControl();
  // Skipped without an active control, when it is Storno itself, or when Storno cannot take the
  // focus.
  if (!aktivni || aktivni == ButtonStorno || !ButtonStorno->CanFocus()) return;
  ButtonStorno->SetFocus();
  // The round trip through Storno raises the control's exit handling; TestovatOnExit suppresses
  // field tests for it because closing is in progress.
  if (aktivni->CanFocus()) aktivni->SetFocus();
}

// ---- Moving to the previous or next row ----------------------------------------------------------

void TfrmPlgEditor::ProvedPosun(TAction* akce) {
  const OdemceniKresleni odemceni;
  const OxQuery kurzor = FOstrel_.GetBrowseData();
  // Row count is read again because the browse may have changed since the buttons were last set.
  NastavNavigaci(kurzor.RecordCount());
  if (!akce->Enabled()) return;
  // Leaving the record goes through the normal close: changes may be asked about, validated and
  // posted, and mrNone stays on the current row.
  const TModalResult r = ZpracujZavreni(mrCancel);
  if (r == mrNone) return;
  // After a save the browse is refreshed, told whether the record was new.
  if (r == mrOk) FAkcePrehledu->ObnovPrehled(NovaVeta());
  if (akce == A_Prior) {
    kurzor.Prior();
    // Reaching the first or last row turns off that direction; the other keeps its state.
    A_Prior->SetEnabled(!kurzor.Bof());
  } else {
    kurzor.Next();
    A_Next->SetEnabled(!kurzor.Eof());
  }
  const bool predchozi = A_Prior->Enabled();
  const bool dalsi = A_Next->Enabled();
  // Both moves stay disabled while the next record is prepared and are restored only when it
  // loaded.
  A_Prior->SetEnabled(false);
  A_Next->SetEnabled(false);
  bool nacteno = false;
  try {
    // A read-only state the editor gave the last record is not the next record's.
    if (FNastavilReadOnly) {
      if (TplgQuery* zaznam = Zaznam()) zaznam->SetReadOnly(false);
      FNastavilReadOnly = false;
    }
    nacteno = FAkcePrehledu->PripravOpravu();
  } catch (...) {
    // An error while preparing is shown and counts as not loaded.
    Application().HandleException(this);
  }
  if (!nacteno) {
    // Without a record to show, the editor closes as a cancel with no questions.
    FUkoncitBezDotazu = true;
    Close();
    return;
  }
  // The flags of the previous record are reset before the queries reopen for the new one.
  FTestujiDataSetState = false;
  FBylaZmenaNeDB = false;
  OpenAllQueries();
  NastavTitulek();
  Screen().SetCursor(crDefault);
  A_Prior->SetEnabled(predchozi);
  A_Next->SetEnabled(dalsi);
}

// ---- The zero-width edit before OK --------------------------------------------------------------

void TfrmPlgEditor::ButtonOKExit() { FBylButtonOK = FocusingControl() == EditProFocusPredButtonOK; }

void TfrmPlgEditor::EditProFocusPredButtonOKEnter() {
  const bool zpet = FBylButtonOK;
  FBylButtonOK = false;
  if (zpet) {
    // Reached by Shift+Tab from OK or Storno: the focus goes back to the control before the edit.
    SelectNext(EditProFocusPredButtonOK, false, true);
  } else if (ButtonOK->CanFocus()) {
    // Reached by Tab from the last field: the focus goes on to OK, or past the hidden OK to
    // Storno.
    ButtonOK->SetFocus();
  } else {
    SelectNext(EditProFocusPredButtonOK, true, true);
  }
}

// ---- Field messages -----------------------------------------------------------------------------

bool TfrmPlgEditor::TestujVyplnenost(TWinControl* aControl, const TField* F) {
  bool vyplneno = F && !F->IsNull();
  // For text fields a value of blanks only, such as "   ", counts as unfilled.
  if (vyplneno && JeText(*F)) vyplneno = !Trim(F->AsString()).empty();
  if (!vyplneno) ChybneZadano(aControl, true);
  return vyplneno;
}

String TfrmPlgEditor::GetEditCaption(const TControl* aControl) {
  if (!aControl) return {};
  // The caption comes from the label on the control's own form whose focus control it is; without
  // a form or such a label it is empty.
  const TCustomForm* formular = aControl->ParentForm();
  if (!formular) return {};
  for (int i = 0; i < formular->ComponentCount(); ++i) {
    const auto* popisek = dynamic_cast<const TLabel*>(formular->Components(i));
    if (popisek && popisek->FocusControl() == aControl)
      return StringReplace(StringReplace(popisek->Caption(), u"&", u"", ReplaceFlags::All), u":", u"",
                           ReplaceFlags::All);
  }
  return {};
}

void TfrmPlgEditor::ChybneZadano(TWinControl* aControl, bool Fokusovat) {
  ChybneZadanoStr(aControl, GetEditCaption(aControl), Fokusovat);
}

void TfrmPlgEditor::ChybneZadanoStr(TWinControl* aControl, const String& Textik, bool Fokusovat) {
  // The message joins the invalid-item text and the field caption; focus moves only when asked.
  FOstrel_.ShowError(plgHlaska(kTxtChybnaPolozka) + u" \001" + Textik + u"\001 !");
  if (Fokusovat && aControl) SetComponentFocus(aControl);
}

void TfrmPlgEditor::SetComponentFocus(TWinControl* aControl) {
  if (!aControl) return;
  // Every enclosing tab sheet, outwards, is made active so that a control on a nested page can
  // take the focus.
  for (TWinControl* rodic = aControl->Parent(); rodic; rodic = rodic->Parent()) {
    if (auto* stranka = dynamic_cast<TTabSheet*>(rodic); stranka && stranka->PageControl())
      stranka->PageControl()->SetActivePage(stranka);
  }
  if (aControl->CanFocus()) aControl->SetFocus();
}

void TfrmPlgEditor::NastavConstraints() {
  // Fixes the current size as the minimum, replacing any minimum set at creation.
  Constraints().SetMinWidth(Width());
  Constraints().SetMinHeight(Height());
}

// ---- Binding a data control to a column ---------------------------------------------------------

void TfrmPlgEditor::SetLabelAndDBEdit(TLabel* aLabel, TControl* aDBEdit, const String& aFName,
                                      std::initializer_list<std::vector<TControl*>*> aObjectList,
                                      int32_t aLabelTag) {
  const TplgAtributTabulky* sloupec = nullptr;
  if (FAkcePrehledu) {
    const TplgSeznamAtributu& seznam = FAkcePrehledu->SetrideneAtributy();
    if (const int i = seznam.IndexOf(aFName); i >= 0) sloupec = seznam.Objects(i);
  }
  String text = u"???";
  String napoveda;
  if (sloupec) {
    napoveda = sloupec->Hint;
    // Label tag 2 selects the short public name when the column has one.
    text = aLabelTag == 2 && !sloupec->JmenoVerejneZkr.empty() ? sloupec->JmenoVerejneZkr : sloupec->JmenoVerejne;
  }
  if (aLabel) {
    aLabel->SetCaption(text);
    // The focus control is set only when the data control is a windowed control; otherwise it is
    // null and the label gets no accelerator and names no field in messages.
    aLabel->SetFocusControl(dynamic_cast<TWinControl*>(aDBEdit));
  }
  if (!aDBEdit) return;
  if (!napoveda.empty()) {
    aDBEdit->SetHint(napoveda);
    aDBEdit->SetShowHint(true);
  }
  plgSetPropertiesOfObjectRTTI(aDBEdit, {u"Caption", u"DataField", u"DataSource"},
                               {text, aFName, static_cast<TObject*>(DataSourceEdit)});
  // A combo box with a conversion is filled from it, passing the field's current display text when
  // the combo is already bound to a field.
  if (auto* combo = dynamic_cast<TDBComboBox*>(aDBEdit); combo && sloupec && !sloupec->Konverze.empty()) {
    const TField* pole = combo->Field();
    plgNaplnDBComboBox(*combo, sloupec->Konverze,
                       pole ? std::optional<String>(pole->DisplayText()) : std::optional<String>());
  }
  // The control is appended to each non-null list given.
  for (std::vector<TControl*>* seznam : aObjectList)
    if (seznam) seznam->push_back(aDBEdit);
}

// ---- Window bounds ------------------------------------------------------------------------------

void TfrmPlgEditor::KlicProRozmeryOkna() {
  const int32_t prehled = FOstrel_.GetBrowseId();
  // A plug-in browse the host does not know stops the creation: the installation is missing.
  String klic = plgJeCisloPrehleduPluginu(prehled) ? plgNazevPrehledu(FOstrel_, prehled) : String();
  if (klic.empty()) klic = IntToStr(prehled);
  // The class name and browse form the key, cut to 100 characters; class TfrmXEdit with browse
  // 1234 gives "TfrmXEdit1234".
  FKlicProRozmeryOkna = plgNStr(LeftStr(ClassName() + klic, kDelkaKlice));
}

// The saved bounds are taken whole or not at all: every value is read before any is kept, so a
// row that cannot be read leaves the editor at its initial bounds and counting as not loaded, and
// the save then compares against what the window really showed.
void TfrmPlgEditor::NactiRozmeryOkna() {
  FMemLeft = FOriginalLeft;
  FMemTop = FOriginalTop;
  FMemWidth = FOriginalWidth;
  FMemHeight = FOriginalHeight;
  FMemMaximized = FOriginalMaximized;
  FByloNactenoDB = false;
  try {
    // The key is appended as it stands to the condition that limits the query to the current
    // login's row.
    const OxQuery dotaz = FOstrel_.OpenSql(
        Format(u"SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM TabVelikostEditOkna\r%s%s",
               {kPodminkaRozmeru, FKlicProRozmeryOkna}));
    if (!dotaz.Eof()) {
      const Variant maximalizovano = dotaz.GetField(4);
      const bool max = !maximalizovano.IsNullOrEmpty() &&
                       (maximalizovano.Type() == VT_BOOL ? maximalizovano.ToBool() : maximalizovano.ToInt() != 0);
      const auto hodnota = [&](int32_t sloupec, int32_t vychozi) {
        const Variant v = dotaz.GetField(sloupec);
        // A null column keeps the design value for that bound.
        return v.IsNullOrEmpty() ? vychozi : v.ToInt();
      };
      int32_t vlevo = FOriginalLeft, nahore = FOriginalTop, sirka = FOriginalWidth, vyska = FOriginalHeight;
      if (!max) {  // a maximised window's bounds are stored as NULL
        vlevo = hodnota(0, vlevo);
        nahore = hodnota(1, nahore);
        sirka = hodnota(2, sirka);
        vyska = hodnota(3, vyska);
      }
      FMemMaximized = max;
      FMemLeft = vlevo;
      FMemTop = nahore;
      FMemWidth = sirka;
      FMemHeight = vyska;
      FByloNactenoDB = true;
    }
    // Applied even when no row was found, and then it shows the original bounds.
    PouzijRozmeryOkna();
  } catch (...) {
    // An error reading the row is shown and creation continues.
    Application().HandleException(this);
  }
}

// Shows the window as loaded: maximised, or at the saved bounds with a left and top outside the
// work area brought back.
void TfrmPlgEditor::PouzijRozmeryOkna() {
  if (FMemMaximized) {
    SetWindowState(TWindowState::wsMaximized);
    return;
  }
  SetWindowState(TWindowState::wsNormal);
  const TRect ulozeny{FMemLeft, FMemTop, FMemLeft + FMemWidth, FMemTop + FMemHeight};
  TRect oblast = Screen().WorkAreaRect();
  // With several monitors the work area is the one of the monitor holding the saved rectangle, or
  // the whole desktop if none does.
  if (Screen().MonitorCount() > 1) {
    const TMonitor* monitor = Screen().MonitorFromRect(ulozeny);
    oblast = monitor ? monitor->WorkareaRect() : Screen().DesktopRect();
  }
  int32_t vlevo = FMemLeft;
  int32_t nahore = FMemTop;
  // A left or top before the area's edge is moved onto it; one at or past the far edge keeps the
  // current, centred position. In an area 0 to 1920, left -50 becomes 0 and left 2500 keeps
  // Left().
  if (vlevo < oblast.Left) {
    vlevo = oblast.Left;
  } else if (vlevo >= oblast.Right) {
    vlevo = Left();
  }
  if (nahore < oblast.Top) {
    nahore = oblast.Top;
  } else if (nahore >= oblast.Bottom) {
    nahore = Top();
  }
  // Width and height are applied as saved, without fitting them to the area.
  SetBounds(vlevo, nahore, FMemWidth, FMemHeight);
}

void TfrmPlgEditor::UlozRozmeryOkna() {
  if (FKlicProRozmeryOkna.empty()) return;  // the creation stopped before the key was known
  try {
    const bool maximalizovano = WindowState() == TWindowState::wsMaximized;
    const auto stejne = [&](int32_t vlevo, int32_t nahore, int32_t sirka, int32_t vyska, bool max) {
      return Left() == vlevo && Top() == nahore && Width() == sirka && Height() == vyska && maximalizovano == max;
    };
    // Back at the original bounds, any saved row that was loaded is deleted so the editor opens at
    // its design size next time.
    if (stejne(FOriginalLeft, FOriginalTop, FOriginalWidth, FOriginalHeight, FOriginalMaximized)) {
      if (FByloNactenoDB)
        FOstrel_.ExecSql(Format(u"DELETE FROM TabVelikostEditOkna\r%s%s", {kPodminkaRozmeru, FKlicProRozmeryOkna}));
      return;
    }
    // Bounds unchanged since loading need no write.
    if (stejne(FMemLeft, FMemTop, FMemWidth, FMemHeight, FMemMaximized)) return;
    // A maximised window stores NULL for all four bounds and 1 in Maximized.
    const auto cislo = [&](int32_t hodnota) { return maximalizovano ? String(u"NULL") : IntToStr(hodnota); };
    // %0:s reuses the key for the later conditions and values; the following plain %s specifiers
    // continue with the second argument.
    FOstrel_.ExecSql(Format(
        u"IF EXISTS(SELECT*FROM TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND FormIdent = %s)\r"
        u"UPDATE TabVelikostEditOkna SET\rFormLeft=%s,\rFormTop=%s,\rFormWidth=%s,\rFormHeight=%s,\rMaximized=%d\r"
        u"WHERE LoginName = SUSER_SNAME() AND FormIdent = %0:s\rELSE\rINSERT TabVelikostEditOkna(\r"
        u"FormIdent, FormLeft, FormTop, FormWidth, FormHeight, Maximized)\rVALUES(%0:s,%s,%s,%s,%s,%d)",
        {FKlicProRozmeryOkna, cislo(Left()), cislo(Top()), cislo(Width()), cislo(Height()), maximalizovano ? 1 : 0}));
  } catch (...) {
    // Errors are shown and not passed on, so destroying the form goes on.
    Application().HandleException(this);
  }
}

void TfrmPlgEditor::miOriginalniVelikostClick() {
  // The normal state comes first so the bounds apply to a restored window; the original maximised
  // state is then restored on top.
  SetWindowState(TWindowState::wsNormal);
  SetBounds(FOriginalLeft, FOriginalTop, FOriginalWidth, FOriginalHeight);
  if (FOriginalMaximized) SetWindowState(TWindowState::wsMaximized);
}

// The menu opens where the user clicked, as the maker's windows open theirs.
void TfrmPlgEditor::tbAkceClick() {
  const TPoint kde = Mouse().CursorPos();
  PopupMenuEdit->Popup(kde.X, kde.Y);
}

void TfrmPlgEditor::FormDestroy() {
  Screen().SetCursor(crDefault);
  SysLockWindowUpdate(0);
  // The cursor and drawing lock are reset first, in case closing left them set, and only then are
  // the bounds saved.
  UlozRozmeryOkna();
}
