// The result window of a long run: rows, counters, stopping, ending and saving.
#include "dispensary/frAkceList.h"

#include <algorithm>

#include "core/PomFunk.h"
#include "core/plgHlasky.h"
#include "framework/plgDmGlob.h"
#include "framework/sqIcons.h"
#include "rtl/Convert.h"
#include "rtl/TextFile.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// A column without a width shows a row's whole text on one line.
constexpr intptr_t kSpojenySloupec = 2;
// Ctrl together with this key makes the joined columns fit their texts again (see
// ListView->OnKeyDown).
constexpr uint16_t kVkAdd = 0x6B;  // the plus key of the numeric keypad
// Indexes into Obrazky in NactiObrazky's order: X_SAVE is fifth (4) and X_PREVIEW sixth (5).
constexpr int32_t kObrazekUlozit = 4;
constexpr int32_t kObrazekVypisovani = 5;
// The width of each of the three counter panels in the status bar.
constexpr int32_t kSirkaPocitadla = 70;

// The size of the last result window, which the next one takes.
// In the screen's pixels once a window was closed; before, the design's (at 96 pixels per inch).
struct TRozmerOkna {
  // When set, the next window opens maximized and the stored sizes are not used.
  bool maximalizovano = false;
  int32_t vyska = 353;
  int32_t sirka = 502;
  // Tells Priprav whether vyska and sirka are already in screen pixels (true) or still design
  // values to scale.
  bool zapamatovano = false;
};
TRozmerOkna& PametRozmeru() {
  // One memory shared by every result window in the process, created on first use.
  static TRozmerOkna rozmer;
  return rozmer;
}

// The lines of a text; CR LF, CR and LF each end one.
std::vector<String> Radky(StringView text) {
  // Starting with one empty line means empty text gives one empty line and a trailing line end
  // gives an extra empty line: "a\r\nb\n" yields {"a", "b", ""}.
  std::vector<String> radky(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      // Skips the LF of a CR LF pair, so the pair ends one line and not two.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      radky.emplace_back();
    } else {
      radky.back() += text[i];
    }
  }
  return radky;
}

// The text an item shows in a column: its caption, or one of its sub-items.
String TextPolozky(const TListItem& polozka, int32_t sloupec) {
  if (sloupec == 0) return polozka.Caption();
  const TStringList& dalsi = polozka.SubItems();
  // A column past the item's sub-items reads as empty instead of failing.
  return sloupec - 1 < dalsi.Count() ? dalsi[sloupec - 1] : String();
}

void NastavTextPolozky(TListItem& polozka, int32_t sloupec, const String& text) {
  if (sloupec == 0) return polozka.SetCaption(text);
  TStringList& dalsi = polozka.SubItems();
  while (dalsi.Count() < sloupec) dalsi.Add(String());
  dalsi.SetString(sloupec - 1, text);
}

TToolButton& NoveTlacitko(TAkceList& okno, TToolBar& lista, StringView jmeno, const String& popis, int32_t obrazek,
                          int32_t vlevo, int32_t sirka) {
  TToolButton& tlacitko = New<TToolButton>(okno);
  tlacitko.SetName(String(jmeno));
  tlacitko.SetParent(&lista);
  tlacitko.SetCaption(popis);
  tlacitko.SetImageIndex(obrazek);
  // Full bar height; left and width are given by the caller.
  tlacitko.SetBounds(vlevo, 0, sirka, lista.Height());
  return tlacitko;
}

TMenuItem& NovaPolozka(TAkceList& okno, TPopupMenu& menu, StringView jmeno, const String& popis) {
  TMenuItem& polozka = New<TMenuItem>(okno);
  polozka.SetName(String(jmeno));
  polozka.SetCaption(popis);
  menu.Items().Add(polozka);
  return polozka;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

TAkceList::TAkceList(TComponent* owner) : TForm(owner) {
  SetScaled(false);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(492);
  SetClientHeight(317);
  Constraints().SetMinWidth(490);
  Constraints().SetMinHeight(310);

  Obrazky = &New<TImageListOx>(*this);
  Obrazky->SetName(u"Obrazky");
  // Loaded before the menu, tool bar and list attach the list, so their indexes exist from the
  // start.
  NactiObrazky();

  pmUlozit = &New<TPopupMenu>(*this);
  pmUlozit->SetName(u"pmUlozit");
  pmUlozit->SetImages(Obrazky);
  miUlozit = &NovaPolozka(*this, *pmUlozit, u"miUlozit", plgText(u"Uložit"));
  miUlozit->SetDefault(true);
  miUlozitBezchybne = &NovaPolozka(*this, *pmUlozit, u"miUlozitBezchybne", plgText(u"Uložit bezchybné položky"));
  miUlozitChyby = &NovaPolozka(*this, *pmUlozit, u"miUlozitChyby", plgText(u"Uložit chyby a upozornění"));
  miUlozitJenChyby = &NovaPolozka(*this, *pmUlozit, u"miUlozitJenChyby", plgText(u"Uložit chyby"));
  // -1 tells SaveListView to write rows of every state.
  miUlozit->OnClick = [this](TObject*) { Uloz({-1}); };
  miUlozitBezchybne->OnClick = [this](TObject*) { Uloz({FStOk}); };
  miUlozitChyby->OnClick = [this](TObject*) { Uloz({FStWarning, FStError}); };
  miUlozitJenChyby->OnClick = [this](TObject*) { Uloz({FStError}); };

  ToolBar = &New<TToolBar>(*this);
  ToolBar->SetName(u"ToolBar");
  ToolBar->SetParent(this);
  ToolBar->SetHeight(30);
  ToolBar->SetAlign(TAlign::alTop);
  ToolBar->SetImages(Obrazky);
  ToolBar->SetShowCaptions(true);
  tbUlozit = &NoveTlacitko(*this, *ToolBar, u"tbUlozit", plgText(u"Uložit"), kObrazekUlozit, 0, 70);
  tbUlozit->SetStyle(TToolButtonStyle::tbsDropDown);
  tbUlozit->SetDropdownMenu(pmUlozit);
  // Clicking the button part, not its arrow, runs the default item, "Uložit".
  tbUlozit->OnClick = [this](TObject*) { miUlozit->Click(); };
  tbVypisovani =
      &NoveTlacitko(*this, *ToolBar, u"tbVypisovani", plgText(u"Vypisování výsledku"), kObrazekVypisovani, 70, 130);
  tbVypisovani->SetStyle(TToolButtonStyle::tbsCheck);
  tbVypisovani->SetDown(true);
  tbVypisovani->OnClick = [this](TObject*) { NastavVypisovani(tbVypisovani->Down()); };

  StatusBar = &New<TStatusBar>(*this);
  StatusBar->SetName(u"StatusBar");
  StatusBar->SetParent(this);
  StatusBar->SetHeight(20);
  StatusBar->SetAlign(TAlign::alBottom);
  // One panel per counted state. NakresliPanel draws the picture whose index equals the panel's
  // index next to the count.
  for (int i = 0; i < 3; ++i) {
    TStatusPanel& panel = StatusBar->AddPanel();
    panel.SetStyle(TStatusPanelStyle::psOwnerDraw);
    panel.SetWidth(kSirkaPocitadla);
    panel.SetText(u"0");
  }
  StatusBar->OnDrawPanel = [this](TStatusBar* bar, TStatusPanel& panel, const TRect& rect) {
    NakresliPanel(*bar, panel.Index(), rect);
  };

  PanelDole = &New<TPanel>(*this);
  PanelDole->SetName(u"PanelDole");
  PanelDole->SetParent(this);
  PanelDole->SetBevelOuter(TBevelCut::bvNone);
  PanelDole->SetHeight(36);
  PanelDole->SetAlign(TAlign::alBottom);
  ProgressBar = &New<TProgressBar>(*this);
  ProgressBar->SetName(u"ProgressBar");
  ProgressBar->SetParent(PanelDole);
  // The bar stops 100 from the right edge. The button starts 88 from the right and is 80 wide,
  // which leaves an 8-pixel margin.
  ProgressBar->SetBounds(8, 9, PanelDole->Width() - 108, 18);
  ProgressBar->SetAnchors(akLeft | akTop | akRight);
  bTlacitko = &New<TButton>(*this);
  bTlacitko->SetName(u"bTlacitko");
  bTlacitko->SetParent(PanelDole);
  bTlacitko->SetBounds(PanelDole->Width() - 88, 5, 80, 25);
  bTlacitko->SetAnchors(akTop | akRight);
  bTlacitko->OnClick = [this](TObject*) { bTlacitkoClick(); };

  // The label lies under the list and shows instead of it while the listing is switched off.
  LabelVypisovani = &New<TLabel>(*this);
  LabelVypisovani->SetName(u"LabelVypisovani");
  LabelVypisovani->SetParent(this);
  LabelVypisovani->SetCaption(plgText(u"Vypisování je dočasně zakázáno."));
  LabelVypisovani->SetAlign(TAlign::alClient);
  LabelVypisovani->SetVisible(false);
  ListView = &New<TListView>(*this);
  ListView->SetName(u"ListView");
  ListView->SetParent(this);
  ListView->SetViewStyle(TViewStyle::vsReport);
  ListView->SetReadOnly(true);
  ListView->SetRowSelect(true);
  ListView->SetSmallImages(Obrazky);
  ListView->SetAlign(TAlign::alClient);
  ListView->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
    if (key != kVkAdd || !shift.ctrl) return;
    // The joined columns take the width of their texts again.
    for (int i = 0; i < ListView->ColumnCount(); ++i) {
      if (!JeSpojeny(i)) continue;
      // Width 1 first makes the later 0 a real change, so the joined column is sized anew.
      ListView->Column(i).SetWidth(1);
      ListView->Column(i).SetWidth(0);
    }
  };

  // Closing is refused until UkonciBeh or Kill sets WantClose.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = WantClose; };
  OnClose = [this](TObject*, TCloseAction&) {
    // Emptied here, so the destructor does not enable the same windows again.
    EnableTaskWindows(std::exchange(WindowList, {}));
    // The window that was in front before the run is again.
    if (TCustomForm* predtim = form.get(); predtim && predtim != this && predtim->Visible()) predtim->ShowForm();
  };
}

TAkceList::~TAkceList() {
  TRozmerOkna& pamet = PametRozmeru();
  // The size is stored only when not maximized; a maximized window keeps the earlier size for the
  // next time it opens unmaximized.
  pamet.maximalizovano = WindowState() == TWindowState::wsMaximized;
  if (!pamet.maximalizovano) {
    pamet.vyska = Height();
    pamet.sirka = Width();
    pamet.zapamatovano = true;
  }
  // Covers a window freed without Close, for example during error unwinding.
  EnableTaskWindows(WindowList);
}

void TAkceList::NactiObrazky() {
  auto& seznam = static_cast<TImageListOx&>(*Obrazky);
  seznam.NastavRozmer(16);
  // In the order of the states, then the tool bar's pictures; a picture the host lacks keeps its
  // place with an empty one, so every state still has its own index.
  for (const StringView nazev : {u"X_OK", u"X__VYKRICNIK", u"X_KRIZ", u"X_SQLSERVERRUN", u"X_SAVE", u"X_PREVIEW"}) {
    int index = -1;
    try {
      if (const auto data = plgCtiIkonuHostitele(plgJmenoIkony(nazev, plgAktivniSadaIkonek()))) {
        TIcon ikona;
        ikona.LoadFromStream(*data);
        index = seznam.AddIcon_Ox(ikona, {});
      }
    } catch (const Exception&) {
      index = -1;
    }
    // Both a missing icon and a failed load take this path, so the indexes of later pictures never
    // shift.
    if (index == -1) {
      TBitmap prazdny;
      prazdny.SetDescription(String(nazev));
      seznam.Add(prazdny);
    }
  }
}

Owned<TAkceList> TAkceList::CreateAkce(const String& caption, std::initializer_list<TSloupec> sloupce, int32_t min,
                                       int32_t max, bool* stop) {
  Owned<TAkceList> okno = Make<TAkceList>(&Application());
  // Unlike TAkce::Vytvor, no messages are processed here; the first row or progress call does that
  // through Zobraz.
  okno->Priprav(caption, sloupce, min, max, stop);
  okno->ShowForm();
  okno->Repaint();
  return okno;
}

void TAkceList::Priprav(const String& caption, std::initializer_list<TSloupec> sloupce, int32_t min, int32_t max,
                        bool* stop_) {
  const TRozmerOkna& pamet = PametRozmeru();
  if (pamet.maximalizovano) {
    SetWindowState(TWindowState::wsMaximized);
  } else {
    // Scales design values only before any window has been closed. For example, at 144 dpi the
    // first window is 502 → 753 wide.
    const auto px = [&](int32_t delka) { return pamet.zapamatovano ? delka : ScaleValue(delka); };
    SetBounds(Left(), Top(), px(pamet.sirka), px(pamet.vyska));
  }
  ListViewLast.clear();
  stop = stop_;
  if (stop) *stop = false;
  WantClose = false;
  form = Screen().ActiveForm();
  WindowList = DisableTaskWindows(this);
  SetCaption(caption);
  ProgressBar->SetMin(min);
  ProgressBar->SetMax(max);
  ProgressBar->SetPosition(min);
  // With a stop flag the button offers to stop. Without one it reads OK but stays disabled until
  // UkonciBeh.
  bTlacitko->SetCaption(stop ? plgHlaska(103) : plgText(u"OK"));
  bTlacitko->SetEnabled(stop != nullptr);
  tbUlozit->SetEnabled(false);
  // Saving is possible only after UkonciBeh.
  for (TMenuItem* polozka : {miUlozit, miUlozitBezchybne, miUlozitChyby, miUlozitJenChyby}) polozka->SetEnabled(false);
  // A String adds a joined column. A number gives the column before it that width and makes it
  // normal; a number before any column is ignored. For example, {"Doklad", 100, "Chyba"} makes
  // Doklad 100 wide and Chyba joined.
  for (const TSloupec& sloupec : sloupce) {
    if (const auto* titulek = std::get_if<String>(&sloupec)) {
      TListColumn& novy = ListView->AddColumn();
      novy.SetCaption(*titulek);
      novy.SetWidth(0);
      novy.SetTag(kSpojenySloupec);
    } else if (ListView->ColumnCount() > 0) {
      TListColumn& posledni = ListView->Column(ListView->ColumnCount() - 1);
      posledni.SetWidth(ListView->ScaleValue(std::get<int32_t>(sloupec)));
      posledni.SetTag(0);
    }
  }
}

// ---- Rows --------------------------------------------------------------------------------------

bool TAkceList::JeSpojeny(int32_t sloupec) const { return ListView->Column(sloupec).Tag() == kSpojenySloupec; }

void TAkceList::AddRadek(TStav stav, const std::vector<String>& dataS) {
  const int32_t sloupcu = ListView->ColumnCount();
  // Each normal column is split into lines, one item per line. A joined column keeps one text,
  // with its line ends replaced by " | ".
  std::vector<std::vector<String>> texty(static_cast<size_t>(sloupcu));
  size_t polozek = 1;
  for (int32_t s = 0; s < sloupcu; ++s) {
    const String text = static_cast<size_t>(s) < dataS.size() ? dataS[static_cast<size_t>(s)] : String();
    auto& radky = texty[static_cast<size_t>(s)];
    if (JeSpojeny(s)) {
      radky.push_back(NahradKonceRadku(text, u" | "));
      continue;
    }
    radky = Radky(text);
    // Only up to the last non-empty line counts. With "a\nb" and "x", the row takes two items and
    // the second item's x-column is empty. With "a\r\n", it takes one item.
    for (size_t i = radky.size(); i > 0; --i) {
      if (radky[i - 1].empty()) continue;
      polozek = std::max(polozek, i);
      break;
    }
  }
  ListViewLast.clear();
  for (size_t i = 0; i < polozek; ++i) {
    TListItem& polozka = ListView->AddItem();
    // Only the first item carries the state icon. Items with -1 continue the row, which
    // GetStavLastRadek and SaveListView rely on.
    polozka.SetImageIndex(i == 0 ? stav : -1);
    for (int32_t s = 0; s < sloupcu; ++s) {
      const auto& radky = texty[static_cast<size_t>(s)];
      // A joined column repeats its whole text on every item of the row.
      const String text = JeSpojeny(s) ? radky.front() : (i < radky.size() ? radky[i] : String());
      NastavTextPolozky(polozka, s, text);
    }
    // Holds all items of the new row so EditLastRadek, Prerusit and the getters can reach them.
    ListViewLast.push_back(&polozka);
  }
  ListViewLast.back()->MakeVisible();
  // Counted even while listing is off; Zobraz then skips message processing.
  Pocitej(stav);
  Zobraz();
}

// Undoes AddRadek's split by joining the lines with CR LF. A joined column is taken from the first
// item only, with " | " where its line ends were.
String TAkceList::TextPosledniho(int32_t sloupec) const {
  if (ListViewLast.empty()) return {};
  if (JeSpojeny(sloupec)) return TextPolozky(*ListViewLast.front(), sloupec);
  String text;
  for (size_t i = 0; i < ListViewLast.size(); ++i) text += (i ? u"\r\n" : u"") + TextPolozky(*ListViewLast[i], sloupec);
  return text;
}

// A listed column takes the data at the same position in dataS, or keeps its old text when dataS
// is shorter. An unlisted column keeps its text while the row is running and is left empty
// otherwise.
void TAkceList::EditLastRadek(TStav stav, const std::vector<int32_t>& sloupce, const std::vector<String>& dataS) {
  if (ListViewLast.empty()) return;
  const bool bezi = IsRuning();
  std::vector<String> texty;
  for (int32_t s = 0; s < ListView->ColumnCount(); ++s) {
    const auto uvedeny = std::find(sloupce.begin(), sloupce.end(), s);
    const size_t k = static_cast<size_t>(uvedeny - sloupce.begin());
    if (uvedeny != sloupce.end()) {
      texty.push_back(k < dataS.size() ? dataS[k] : TextPosledniho(s));
    } else {
      texty.push_back(bezi ? TextPosledniho(s) : String());
    }
  }
  // A running row is replaced. Otherwise the new row is appended after it. Because a running state
  // is never counted, replacing it adds the row to the counters exactly once.
  if (bezi) {
    for (TListItem* polozka : ListViewLast) ListView->DeleteItem(polozka->Index());
    ListViewLast.clear();
  }
  AddRadek(stav, texty);
}

void TAkceList::Pocitej(TStav stav) {
  // FPocty is indexed by the state itself, so only these three states are counted; any other state
  // leaves the counters alone.
  if (stav != FStOk && stav != FStWarning && stav != FStError) return;
  ++FPocty[stav];
  StatusBar->Panel(stav).SetText(IntToStr(FPocty[stav]));
  StatusBar->Invalidate();
}

void TAkceList::Zobraz() {
  // While listing is off, messages are not processed, so rows and progress do not repaint.
  if (!FZakazano) Application().ProcessMessages();
}

void TAkceList::Progres(int32_t pozice) {
  ProgressBar->SetPosition(pozice);
  Zobraz();
}

void TAkceList::ProgresPlus() { Progres(ProgressBar->Position() + 1); }

TAkceList::TStav TAkceList::GetStavLastRadek() const {
  // With no row yet, the state is FStNic.
  return ListViewLast.empty() ? FStNic : ListViewLast.front()->ImageIndex();
}

String TAkceList::GetDataLastRadek(int32_t sloupec) const {
  String text;
  // Lines are joined with CR alone here, whereas TextPosledniho uses CR LF.
  for (size_t i = 0; i < ListViewLast.size(); ++i) text += (i ? u"\r" : u"") + TextPolozky(*ListViewLast[i], sloupec);
  return text;
}

bool TAkceList::IsRuning() const {
  const TStav stav = GetStavLastRadek();
  // Needs a row, while IsRuningOrWarning is true with no rows because the state is then FStNic.
  return !ListViewLast.empty() && (stav == FStNic || stav == FStRuning);
}

bool TAkceList::IsRuningOrWarning() const {
  const TStav stav = GetStavLastRadek();
  return stav == FStNic || stav == FStRuning || stav == FStWarning;
}

bool TAkceList::IsOKOrWarning() const {
  const TStav stav = GetStavLastRadek();
  return stav == FStOk || stav == FStWarning;
}

int32_t TAkceList::GetStatistiku(TStav stav) const {
  return stav == FStOk || stav == FStWarning || stav == FStError ? FPocty[stav] : 0;
}

// ---- Stopping and ending -----------------------------------------------------------------------

void TAkceList::Prerusit(int32_t aSloupecForMessageStop, const String& aMsg) {
  // "_" selects the default text. An empty message only sets the flag and pauses the bar.
  const String zprava = aMsg == u"_" ? plgText(u"Přerušeno uživatelem") : aMsg;
  if (stop) *stop = true;
  ProgressBar->SetState(TProgressBarState::pbsPaused);
  if (zprava.empty()) return;
  SetCaption(Caption() + u"  " + zprava);
  // A column outside the list, or no row yet, puts the message only in the caption.
  if (aSloupecForMessageStop < 0 || aSloupecForMessageStop >= ListView->ColumnCount() || ListViewLast.empty())
    return;
  // Written into the last row as it stands: its state and the counters stay.
  for (size_t i = 0; i < ListViewLast.size(); ++i)
    NastavTextPolozky(*ListViewLast[i], aSloupecForMessageStop,
                      i == 0 || JeSpojeny(aSloupecForMessageStop) ? zprava : String());
}

void TAkceList::bTlacitkoClick() {
  // After UkonciBeh the same button closes the window.
  if (WantClose) return Close();
  if (!stop || *stop) return;
  if (plgZpravaDlg(plgText(u"Přerušit akci ?"), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) Prerusit(-1, u"_");
}

void TAkceList::UkonciBeh() {
  // Allows closing, turns the button into an OK that Esc also triggers, enables saving and locks
  // the listing switch.
  WantClose = true;
  bTlacitko->SetCaption(plgText(u"OK"));
  bTlacitko->SetCancel(true);
  bTlacitko->SetModalResult(mrOk);
  bTlacitko->SetEnabled(true);
  tbUlozit->SetEnabled(true);
  for (TMenuItem* polozka : {miUlozit, miUlozitBezchybne, miUlozitChyby, miUlozitJenChyby}) polozka->SetEnabled(true);
  tbVypisovani->SetEnabled(false);
}

void TAkceList::Kill(Owned<TAkceList>& okno) {
  if (!okno) return;
  Application().ProcessMessages();
  okno->WantClose = true;
  okno->Close();
  okno.reset();
}

void TAkceList::setModalAndKill(Owned<TAkceList>& okno, bool goWhenAllOK) {
  if (!okno) return;
  okno->UkonciBeh();
  // The window stays open for the user when goWhenAllOK is false or anything was warned or failed.
  // For example, with goWhenAllOK, 5 OK and 0 warnings or errors, it closes at once.
  if (!goWhenAllOK || okno->GetStatistiku(FStWarning) + okno->GetStatistiku(FStError) > 0) {
    // Listing is turned back on so the user sees the rows that were hidden.
    if (okno->FZakazano) {
      okno->tbVypisovani->SetDown(true);
      okno->NastavVypisovani(true);
    }
    // Until the user closes it; without a user (an unattended host) nothing more will come.
    while (okno->Visible() && Application().HandleMessage()) {
    }
  }
  Kill(okno);
}

void TAkceList::NastavVypisovani(bool zobrazit) {
  FZakazano = !zobrazit;
  ListView->SetVisible(zobrazit);
  LabelVypisovani->SetVisible(!zobrazit);
  // Scrolls to the newest row when the list shows again.
  if (zobrazit && !ListViewLast.empty()) ListViewLast.back()->MakeVisible();
}

// ---- Status bar --------------------------------------------------------------------------------

void TAkceList::NakresliPanel(TStatusBar& bar, int32_t index, const TRect& rect) {
  const String pocet = bar.Panel(index).Text();
  // A zero count is drawn with the picture in its selected style; only a non-zero error count gets
  // its own font color.
  const bool nula = pocet == u"0";
  TCanvas& platno = bar.Canvas();
  // Centres the picture vertically; the picture sits 2 scaled pixels from the left and the text
  // 22.
  const int32_t nahore = rect.Top + std::max(0, (rect.Height() - Obrazky->Height()) / 2);
  Obrazky->Draw(platno, rect.Left + bar.ScaleValue(2), nahore, index,
                nula ? TDrawingStyle::dsSelected : TDrawingStyle::dsNormal);
  platno.Font().SetColor(index == FStError && !nula ? TColor{0x0000FF} : clBlack);
  platno.TextOut(rect.Left + bar.ScaleValue(22), rect.Top + bar.ScaleValue(3), pocet);
}

// ---- Saving ------------------------------------------------------------------------------------

void TAkceList::Uloz(const std::vector<TStav>& stavy) {
  // The first column of the file holds OK, Wr or Err; any other state is written as a blank.
  SaveListView(*ListView, {{FStOk, u"OK"}, {FStWarning, u"Wr"}, {FStError, u"Err"}}, stavy);
}

void TAkceList::SaveListView(TListView& aListView, const std::vector<TPopisStavu>& aWhereImageIndex,
                             const std::vector<TStav>& aPopisImage) {
  const Owned<TSaveDialog> dialog = Make<TSaveDialog>(this);
  dialog->DefaultExt = u"txt";
  dialog->Filter = u"TXT|*.txt|*|*.*";
  dialog->Include(TOpenOption::ofOverwritePrompt);
  dialog->Include(TOpenOption::ofPathMustExist);
  dialog->Include(TOpenOption::ofEnableSizing);
  // Cancelling the dialog writes nothing.
  if (!dialog->Execute()) return;

  std::vector<int32_t> sloupce;
  std::vector<String> hlavicka{u" "};
  for (int32_t s = 0; s < aListView.ColumnCount(); ++s) {
    // Columns whose width is 0 or less are left out of the file.
    if (aListView.Column(s).Width() <= 0) continue;
    sloupce.push_back(s);
    hlavicka.push_back(aListView.Column(s).Caption());
  }
  const auto popis = [&](TStav stav) {
    for (const TPopisStavu& p : aWhereImageIndex)
      if (p.stav == stav) return p.popis;
    return String(u" ");
  };
  // -1 in the list writes rows of every state.
  const bool vse = std::find(aPopisImage.begin(), aPopisImage.end(), -1) != aPopisImage.end();
  std::vector<std::vector<String>> radky{hlavicka};
  TStav stav = FStNic;
  for (int i = 0; i < aListView.ItemCount(); ++i) {
    const TListItem& polozka = aListView.Item(i);
    // An item without an icon continues the row above it.
    const bool zacatek = polozka.ImageIndex() >= 0;
    // The state carries over from the row's first item, so continuation items are kept or skipped
    // together with their row.
    if (zacatek) stav = polozka.ImageIndex();
    if (!vse && std::find(aPopisImage.begin(), aPopisImage.end(), stav) == aPopisImage.end()) continue;
    std::vector<String> radek{zacatek ? popis(stav) : String(u" ")};
    for (const int32_t s : sloupce) radek.push_back(TextPolozky(polozka, s));
    radky.push_back(std::move(radek));
  }
  // Each column is as wide as its longest cell. Every cell is padded to that width plus 2: with
  // "OK" and "Err", "OK" becomes 5 characters.
  std::vector<size_t> sirky(hlavicka.size(), 0);
  for (const auto& radek : radky)
    for (size_t s = 0; s < radek.size(); ++s) sirky[s] = std::max(sirky[s], radek[s].size());
  String text;
  for (const auto& radek : radky) {
    for (size_t s = 0; s < radek.size(); ++s) text += radek[s] + String(sirky[s] + 2 - radek[s].size(), u' ');
    text += u"\r\n";
  }
  try {
    // A failed write is shown in an error box and does not propagate to the caller.
    WriteDocumentFile(dialog->FileName, text);
  } catch (const Exception& chyba) {
    plgZpravaDlg(chyba.Message(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
  }
}
