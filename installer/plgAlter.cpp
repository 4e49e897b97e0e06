// The schema alteration window: the tree of changes, check boxes, showing SQL, the backup, and
// executing the script.
#include "installer/plgAlter.h"

#include <any>
#include <initializer_list>
#include <utility>

#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/plgObjekt.h"
#include "framework/plgDmGlob.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// Framework texts of the window.
constexpr TplgTxt kTxtStorno = 2;
constexpr TplgTxt kTxtZmenaDetekovana = 36;
constexpr TplgTxt kTxtTitulekOkna = 39;
constexpr TplgTxt kTxtOpravduProvest = 40;
constexpr TplgTxt kTxtDoporucujemeZalohu = 41;
constexpr TplgTxt kTxtZalohovani = 42;
constexpr TplgTxt kTxtProvest = 43;
constexpr TplgTxt kTxtUkazSQL = 44;

// The host's browse of database backups.
constexpr int32_t kPrehledZaloh = 138;

// State images of the check boxes: positions in the window's own state list.
constexpr int32_t kNezaskrtnuto = 0;
// These indices follow the order in which the constructor adds images to `stavy_`: unchecked first
// at 0, checked at 1.
constexpr int32_t kZaskrtnuto = 1;

// An object-list entry whose text ends in this marker opens a section, and the entries after it
// are placed under that section.
constexpr StringView kZnackaInfo = u"$INFO$";

// Object-list markers and the icon each picks; no marker: a stored procedure.
struct TplgZnacka {
  StringView znacka;
  // A pointer to a member of `TImageIndexes`, so the icon index is read from `plgIkony()` when the
  // tree is built.
  int32_t TImageIndexes::*ikona;
};
// Markers are tried in this order and the first one that ends the text wins.
constexpr TplgZnacka kZnacky[] = {
    {u"$VIEW$", &TImageIndexes::iiSestavy},     {u"$AKCE$", &TImageIndexes::iiSystem},
    {u"$VZTAH$", &TImageIndexes::iiSystem},     {u"$EXATR$", &TImageIndexes::iiSystem},
    {u"$VLASTNI$", &TImageIndexes::iiSystem},   {u"$SOUDEK$", &TImageIndexes::iiDatabaseExt},
    {u"$HLASKY$", &TImageIndexes::iiChar},
};

// Expects `text` to end with `konec` and drops that many characters: "Prehled$VIEW$" with "$VIEW$"
// gives "Prehled".
String BezKonce(StringView text, StringView konec) { return String(text.substr(0, text.size() - konec.size())); }

// A description of the engine's plan with the texts of its statements.
std::vector<TplgPopisAlterace> Popisy(const Tx& tx, const std::vector<TplgPopisZmeny>& popisy) {
  std::vector<TplgPopisAlterace> vysledek;
  for (const TplgPopisZmeny& popis : popisy) {
    TplgPopisAlterace p{popis.Popis, {}};
    // Statement ids are resolved to their SQL text through `tx.Prikaz`, keeping the order of
    // `popis.Prikazy`.
    for (const int id : popis.Prikazy) p.Prikazy.emplace_back(tx.Prikaz(id).Sql);
    vysledek.push_back(std::move(p));
  }
  return vysledek;
}

// Labels are fixed-size and word-wrapped at left 8 with width 434, which fills the 450-wide client
// area less an 8-pixel margin on each side.
TLabel& NovyLabel(TForm& form, TWinControl& rodic, StringView jmeno, int32_t top, int32_t vyska, bool tucne) {
  TLabel& label = New<TLabel>(form);
  label.SetName(String(jmeno));
  label.SetParent(&rodic);
  label.SetAutoSize(false);
  label.SetWordWrap(true);
  label.SetBounds(8, top, 434, vyska);
  if (tucne) label.Font().SetStyle({TFontStyle::fsBold});
  return label;
}

TButton& NovyButton(TForm& form, StringView jmeno, int32_t left, int32_t top, StringView titulek) {
  TButton& button = New<TButton>(form);
  button.SetName(String(jmeno));
  button.SetParent(&form);
  button.SetBounds(left, top, 100, 25);
  button.SetCaption(String(titulek));
  return button;
}

}  // namespace

// What a node of the tree carries: its statements and whether it has a check box.
struct TsqAlterForm::Uzel {
  // The statements that `UkazSQL` shows and that `VynechOdznacene` removes from the script when
  // the node is unchecked.
  std::vector<String> prikazy;
  // Set only for descriptions added by `PridejPopisy`; only these nodes get a box when
  // `ZobrazCheckBoxy` runs.
  bool checkBox = false;
};

// `skript` is held by reference in `FXSL`, so it must outlive the window. The tree copies the
// texts of `tabulky` and `objekty` into its nodes, so those only need to live through
// construction.
TsqAlterForm::TsqAlterForm(TComponent* owner, const Ostrel& ostrel, const std::vector<TplgTabulkaAlterace>* tabulky,
                           const std::vector<TplgObjektAlterace>* objekty, std::vector<String>& skript,
                           StringView titulek)
    : TForm(owner), FOstrel(ostrel), FXSL(skript) {
  SetName(u"sqAlterForm");
  SetCaption(plgHlaska(kTxtTitulekOkna));
  SetBorderStyle(TFormBorderStyle::bsSizeable);
  SetBorderIcons({.systemMenu = true, .minimize = false, .maximize = true});
  SetClientWidth(450);
  SetClientHeight(530);
  Constraints().SetMinWidth(433);
  Constraints().SetMinHeight(462);
  SetPosition(TPosition::poScreenCenter);

  Label1 = &NovyLabel(*this, *this, u"Label1", 40, 40, false);
  Label1->SetCaption(titulek.empty() ? plgHlaska(kTxtZmenaDetekovana) : String(titulek));

  // `stavy_` is not handed to the tree here. Whether the tree has state images is the flag
  // `CheckBoxyZobrazeny` reads, so this list is attached only by Alt+C.
  stavy_ = &New<TImageList>(*this);
  stavy_->SetName(u"ImageListStavy");
  stavy_->SetSize(16, 16);
  // The check-box pictures of the icon set (iiNotChecked, iiChecked) in this order; described
  // ones where the set has none.
  const TImageListOx* ikony16 = plgSeznamIkon(16);
  for (const int32_t slot : {plgIkony().iiNotChecked, plgIkony().iiChecked}) {
    // An index missing from the icon set, or a missing set, falls back to a named blank 16x16
    // bitmap so that both state slots always exist.
    if (ikony16 && slot >= 0 && slot < ikony16->Count()) {
      stavy_->Add(ikony16->Image(slot));
    } else {
      stavy_->Add(TBitmap(slot == plgIkony().iiChecked ? u"iiChecked" : u"iiNotChecked", 16, 16));
    }
  }

  PopupMenu1 = &New<TPopupMenu>(*this);
  PopupMenu1->SetName(u"PopupMenu1");
  miUkazSQL = &New<TMenuItem>(*this);
  miUkazSQL->SetName(u"miUkazSQL");
  miUkazSQL->SetCaption(plgHlaska(kTxtUkazSQL));
  // Starts disabled; `OnChange` enables it only while the selected node carries statements.
  miUkazSQL->SetEnabled(false);
  miUkazSQL->OnClick = [this](TObject*) { UkazSQL(); };
  PopupMenu1->Items().Add(*miUkazSQL);
  miOdznacVse = &New<TMenuItem>(*this);
  miOdznacVse->SetName(u"miOdznacVse");
  miOdznacVse->SetCaption(u"Odznač vše");
  miOdznacVse->SetShortCut(static_cast<TShortCut>(scCtrl | 'D'));
  // Hidden and disabled until `ZobrazCheckBoxy` reveals it.
  miOdznacVse->SetVisible(false);
  miOdznacVse->SetEnabled(false);
  miOdznacVse->OnClick = [this](TObject*) { OdznacVse(); };
  PopupMenu1->Items().Add(*miOdznacVse);

  TreeView1 = &New<TTreeView>(*this);
  TreeView1->SetName(u"TreeView1");
  TreeView1->SetParent(this);
  TreeView1->SetBounds(8, 84, 434, 250);
  TreeView1->SetImages(plgSeznamIkon(16));
  TreeView1->SetReadOnly(true);
  TreeView1->SetShowRoot(false);
  TreeView1->SetPopupMenu(PopupMenu1);
  TreeView1->OnChange = [this](TObject*, TTreeNode* uzel) {
    // The pointer form of `any_cast` yields null when a node's data is not an `Uzel`, instead of
    // throwing.
    const auto* data = uzel ? std::any_cast<Uzel>(&uzel->Data()) : nullptr;
    miUkazSQL->SetEnabled(data && !data->prikazy.empty());
  };

  ProgressBar = &New<TProgressBar>(*this);
  ProgressBar->SetName(u"ProgressBar");
  ProgressBar->SetParent(this);
  ProgressBar->SetBounds(8, 342, 434, 16);
  ProgressBar->SetSmooth(true);
  ProgressBar->SetStep(1);

  // Covers the progress bar until the run.
  PanelZaloha = &New<TPanel>(*this);
  PanelZaloha->SetName(u"PanelZaloha");
  PanelZaloha->SetParent(this);
  // The panel spans 338 to 398 and so covers the progress bar at 342 to 358. `Provest` hides it,
  // which uncovers the bar.
  PanelZaloha->SetBounds(8, 338, 434, 60);
  TLabel& zaloha = NovyLabel(*this, *PanelZaloha, u"LabelZaloha", 4, 30, true);
  zaloha.SetCaption(plgHlaska(kTxtDoporucujemeZalohu));
  B_Zal = &New<TButton>(*this);
  B_Zal->SetName(u"B_Zal");
  B_Zal->SetParent(PanelZaloha);
  B_Zal->SetBounds(300, 32, 120, 25);
  B_Zal->SetCaption(plgHlaska(kTxtZalohovani));
  B_Zal->OnClick = [this](TObject*) { Zalohovani(); };

  MemoSkript = &New<TMemo>(*this);
  MemoSkript->SetName(u"MemoSkript");
  MemoSkript->SetParent(this);
  MemoSkript->SetBounds(8, 404, 434, 60);
  MemoSkript->SetReadOnly(true);

  Label3 = &NovyLabel(*this, *this, u"Label3", 470, 18, true);
  Label3->SetCaption(plgHlaska(kTxtOpravduProvest));
  lbVerze = &NovyLabel(*this, *this, u"lbVerze", 505, 14, false);
  lbVerze->SetCaption(plgVerzePluginuText(5));

  ButtonProvest = &NovyButton(*this, u"ButtonProvest", 236, 498, plgHlaska(kTxtProvest));
  // Enter clicks "Provést", and Esc closes the window with `mrCancel` unless `OnCloseQuery`
  // refuses.
  ButtonProvest->SetDefault(true);
  ButtonProvest->OnClick = [this](TObject*) { Provest(); };
  ButtonStorno = &NovyButton(*this, u"ButtonStorno", 342, 498, plgHlaska(kTxtStorno));
  ButtonStorno->SetCancel(true);
  ButtonStorno->SetModalResult(mrCancel);

  // Sized by a person, the tree takes the room; what stands below it keeps to the bottom, the
  // buttons to the bottom right corner.
  Label1->SetAnchors(akLeft | akTop | akRight);
  TreeView1->SetAnchors(akLeft | akTop | akRight | akBottom);
  for (TControl* dole : std::initializer_list<TControl*>{ProgressBar, PanelZaloha, MemoSkript})
    dole->SetAnchors(akLeft | akRight | akBottom);
  B_Zal->SetAnchors(akTop | akRight);
  Label3->SetAnchors(akLeft | akBottom);
  lbVerze->SetAnchors(akLeft | akBottom);
  ButtonProvest->SetAnchors(akRight | akBottom);
  ButtonStorno->SetAnchors(akRight | akBottom);

  // The database-change picture of the icon set in the top left corner.
  OnPaint = [this](TObject*) { plgNakresliIkonu(Canvas(), 16, 1, plgIkony().iiDBChange); };

  // Alt+C is a shortcut no control shows.
  OnShortCut = [this](TShortCut shortCut, bool& handled) {
    if (shortCut == static_cast<TShortCut>(scAlt | 'C')) {
      ZobrazCheckBoxy();
      handled = true;
    }
  };
  // `Provest` pumps messages while it runs, so a close request can arrive mid-run; this handler
  // refuses it.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = !FBezim; };
  OnActivate = [this](TObject*) {
    // Only the first activation counts, so regaining focus later does not start the run again.
    if (FByloOnActivate) return;
    FByloOnActivate = true;
    // The click is posted rather than made here, so it runs from the message loop after activation
    // has finished.
    if (plgAutomatickyRezim()) PostMessage(plgZpravaAutomaticky);
  };
  SetMessageHandler(plgZpravaAutomaticky, [this](TMessage&) { ButtonProvest->Click(); });

  // The tree is built last, after the handlers are attached.
  PostavStrom(tabulky, objekty);
  SetActiveControl(ButtonProvest);
}

TTreeNode& TsqAlterForm::PridejUzel(TTreeNode* rodic, const String& text, int32_t ikona, std::vector<String> prikazy,
                                    bool checkBox) {
  TTreeNode& uzel = TreeView1->Items().AddChild(rodic, text);
  // The selected icon matches the normal one, so a node keeps its picture when it is selected.
  uzel.SetImageIndex(ikona);
  uzel.SetSelectedIndex(ikona);
  uzel.SetData(Uzel{std::move(prikazy), checkBox});
  return uzel;
}

void TsqAlterForm::PridejPopisy(TTreeNode& rodic, const std::vector<TplgPopisAlterace>& popisy, bool prava) {
  const TImageIndexes& ikony = plgIkony();
  for (const TplgPopisAlterace& popis : popisy) {
    // `prava` is true only for the object list. There, a description starting with `plgPopisPrav`
    // loses that prefix and gets the lock icon. Every description gets a check box.
    const bool jePrava = prava && StartsStr(plgPopisPrav, popis.Popis);
    const String text = jePrava ? popis.Popis.substr(plgPopisPrav.size()) : popis.Popis;
    PridejUzel(&rodic, text, jePrava ? ikony.iiLock : ikony.iiChange, popis.Prikazy, true);
  }
}

void TsqAlterForm::PostavStrom(const std::vector<TplgTabulkaAlterace>* tabulky,
                               const std::vector<TplgObjektAlterace>* objekty) {
  const TImageIndexes& ikony = plgIkony();
  // The root carries no statements and no check box.
  TTreeNode& koren = PridejUzel(nullptr, PluginKonfig().PluginSystemoveJmeno(), ikony.iiDatabase, {}, false);
  koren.SetBold(true);
  koren.Expand(false);

  if (tabulky) {
    for (const TplgTabulkaAlterace& tabulka : *tabulky) {
      TTreeNode& t = PridejUzel(&koren, tabulka.Tabulka, ikony.iiTabulka, {}, false);
      for (const TplgKlicAlterace& klic : tabulka.Klice) {
        // A key starting with the trigger prefix is shown without the prefix and with the trigger
        // icon; table and key nodes carry no statements.
        const bool trigger = StartsStr(plgKlicTriggeru, klic.Klic);
        TTreeNode& k = PridejUzel(&t, trigger ? klic.Klic.substr(plgKlicTriggeru.size()) : klic.Klic,
                                  trigger ? ikony.iiTrigger : ikony.iiAtribut, {}, false);
        PridejPopisy(k, klic.Popisy, false);
      }
    }
  }
  if (!objekty) return;
  // Entries that come before the first "$INFO$" entry hang directly under the root.
  TTreeNode* sekce = &koren;
  for (const TplgObjektAlterace& objekt : *objekty) {
    if (EndsStr(kZnackaInfo, objekt.Text)) {
      // The section node carries its own statements but has no check box.
      sekce = &PridejUzel(&koren, BezKonce(objekt.Text, kZnackaInfo), ikony.iiInfo, objekt.Prikazy, false);
      sekce->Expand(false);
      continue;
    }
    String text = objekt.Text;
    int32_t ikona = ikony.iiStoredProc;
    // When no marker matches, the full text stays as it is and the stored-procedure icon is used.
    for (const TplgZnacka& z : kZnacky) {
      if (EndsStr(z.znacka, objekt.Text)) {
        text = BezKonce(objekt.Text, z.znacka);
        ikona = ikony.*z.ikona;
        break;
      }
    }
    TTreeNode& uzel = PridejUzel(sekce, text, ikona, objekt.Prikazy, false);
    PridejPopisy(uzel, objekt.Popisy, true);
  }
}

bool TsqAlterForm::CheckBoxyZobrazeny() const { return TreeView1->StateImages() != nullptr; }

void TsqAlterForm::ZobrazCheckBoxy() {
  if (CheckBoxyZobrazeny()) return;
  TreeView1->SetStateImages(stavy_);
  TreeView1->SetCheckStates(kNezaskrtnuto, kZaskrtnuto);
  // Every box starts checked, so showing the boxes does not change what runs. `MakeVisible` brings
  // each boxed node into view.
  for (TTreeNode* uzel : TreeView1->Items().All()) {
    if (!std::any_cast<Uzel>(uzel->Data()).checkBox) continue;
    uzel->SetStateIndex(kZaskrtnuto);
    uzel->MakeVisible();
  }
  miOdznacVse->SetEnabled(true);
  miOdznacVse->SetVisible(true);
}

void TsqAlterForm::OdznacVse() {
  // Only nodes showing the checked state are changed; `Invalidate` then repaints the new state
  // images.
  for (TTreeNode* uzel : TreeView1->Items().All())
    if (uzel->StateIndex() == kZaskrtnuto) uzel->SetStateIndex(kNezaskrtnuto);
  TreeView1->Invalidate();
}

void TsqAlterForm::UkazSQL() {
  const TTreeNode* uzel = TreeView1->Selected();
  if (!uzel) return;
  const Uzel& data = std::any_cast<const Uzel&>(uzel->Data());
  String text;
  // Statements are joined with CRLF: "A" and "B" give "A\r\nB".
  for (const String& prikaz : data.prikazy) text += (text.empty() ? u"" : u"\r\n") + prikaz;
  if (!data.prikazy.empty()) FOstrel.ShowInfo(text);
}

void TsqAlterForm::Zalohovani() {
  // Opens the host's backup browse filtered to the current database's name.
  FOstrel.OpenBrowse(kPrehledZaloh,
                     Format(u"#TabZalohy.database_name=%s", {plgNStr(plgAktualniDatabaze(FOstrel))}));
}

void TsqAlterForm::VynechOdznacene() {
  for (const TTreeNode* uzel : TreeView1->Items().All()) {
    if (uzel->StateIndex() != kNezaskrtnuto) continue;
    for (const String& prikaz : std::any_cast<const Uzel&>(uzel->Data()).prikazy) {
      // Each statement of an unchecked node removes only the first script entry equal to it,
      // ignoring case. Script ["A","a","B"] with an unchecked "A" becomes ["a","B"].
      for (auto it = FXSL.begin(); it != FXSL.end(); ++it) {
        if (AnsiSameText(*it, prikaz)) {
          FXSL.erase(it);
          break;
        }
      }
    }
  }
}

void TsqAlterForm::Provest() {
  TreeView1->SetEnabled(false);
  ButtonProvest->SetEnabled(false);
  ButtonStorno->SetEnabled(false);
  B_Zal->SetEnabled(false);
  PanelZaloha->Hide();
  FBezim = true;
  // The tree and Storno come back whatever happens; Provest only stays disabled after a failure.
  struct Obnova {
    TsqAlterForm& okno;
    ~Obnova() {
      okno.FBezim = false;
      okno.TreeView1->SetEnabled(true);
      okno.ButtonStorno->SetEnabled(true);
    }
  } obnova{*this};
  try {
    // Unchecked statements are removed before the bar's maximum is taken, so the bar counts only
    // what will run.
    if (CheckBoxyZobrazeny()) VynechOdznacene();
    ProgressBar->SetMin(0);
    // The bar's maximum is the number of script entries left.
    ProgressBar->SetMax(static_cast<int32_t>(FXSL.size()));
    ProgressBar->SetPosition(0);
    for (const String& prikaz : FXSL) {
      MemoSkript->SetText(prikaz);
      // Lets the memo show the statement before it executes; this is also why `FBezim` has to
      // guard closing.
      Application().ProcessMessages();
      // A blank statement is skipped but still advances the bar.
      if (!Trim(prikaz).empty()) FOstrel.ExecSql(prikaz);
      MemoSkript->Clear();
      ProgressBar->StepIt();
    }
    // Reached only when the loop finishes. Any exception other than `EAbort` leaves the modal
    // result unset and propagates.
    SetModalResult(mrOk);
  } catch (const EAbort&) {
    SetModalResult(mrCancel);
    throw;
  }
}

bool plgProvedAlteraci(const Ostrel& ostrel, const std::vector<TplgTabulkaAlterace>* tabulky,
                       const std::vector<TplgObjektAlterace>* objekty, std::vector<String>& skript,
                       StringView titulek) {
  // The window has no owner; `Owned` destroys it when this function returns.
  const Owned<TsqAlterForm> okno = Make<TsqAlterForm>(nullptr, ostrel, tabulky, objekty, skript, titulek);
  return okno->ShowModal() == mrOk;
}

bool plgProvedAlteraciTx(const Ostrel& ostrel, const Tx& tx) {
  std::vector<TplgTabulkaAlterace> tabulky;
  for (const TplgTabulkaZmen& tabulka : tx.SL_Tab()) {
    TplgTabulkaAlterace t{tabulka.Tabulka, {}};
    for (const TplgKlicZmen& klic : tabulka.Klice) t.Klice.push_back({klic.Klic, Popisy(tx, klic.Popisy)});
    tabulky.push_back(std::move(t));
  }
  std::vector<TplgObjektAlterace> objekty;
  // Objects here carry no statements of their own, only those of their descriptions.
  for (const TplgObjektZmen& objekt : tx.SL_UProc()) objekty.push_back({objekt.Objekt, {}, Popisy(tx, objekt.Popisy)});
  // The window edits this local copy, not anything held by `tx`.
  std::vector<String> skript = tx.XSLTexty();
  return plgProvedAlteraci(ostrel, &tabulky, &objekty, skript, {});
}

bool TplgOknoAlterace::Proved(StringView titulek, const std::vector<String>& tabulky,
                              const std::vector<String>& objekty, std::vector<String>& skript) {
  std::vector<TplgTabulkaAlterace> strom;
  for (const String& tabulka : tabulky) strom.push_back({tabulka, {}});
  std::vector<TplgObjektAlterace> seznam;
  for (size_t i = 0; i < objekty.size(); ++i) {
    std::vector<String> prikazy;
    // The i-th object takes `skript[i]` when there is one: with 3 objects and 2 statements, the
    // third carries none. Tables get no keys.
    if (i < skript.size()) prikazy.push_back(skript[i]);
    seznam.push_back({objekty[i], std::move(prikazy), {}});
  }
  // `skript` is passed on by reference, so unchecked statements are removed from the caller's
  // vector.
  return plgProvedAlteraci(ostrel_, &strom, &seznam, skript, titulek);
}
