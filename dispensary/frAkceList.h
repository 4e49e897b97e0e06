// TAkceList: the result window of a long run over several records. One result row per record,
// with a state icon (OK, warning, error, running), free text columns, a progress bar, counters of
// the OK, warning and error rows, a stop button and saving of the list to a text file.
//
// The window is modeless while its caller's loop runs: CreateAkce shows it and disables every
// other window of the application; the update operations process pending window messages, so
// the user can press "Přerušit" (which sets the caller's stop flag after a confirmation) while the
// caller works. The window refuses to close until its owner allows it: Kill closes it at once,
// setModalAndKill ends the run (the button turns into "OK", saving is enabled) and, unless every
// row ended well and the caller asked for that, waits until the user closes it. Whichever way it
// goes (an error travelling through the caller's loop included), freeing the window enables the
// disabled windows again and remembers its size for the next result window.
//
// A row is one or more list items: a text of several lines in a normal column spreads over as many
// items, one line each; a "joined" column (given without a width) shows the whole text on one line
// with " | " for its line breaks. Only the first item of a row has the state's icon.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

#include "rtl/String.h"
#include "vcl/Forms.h"

class TButton;
class TImageList;
class TLabel;
class TListItem;
class TListView;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TStatusBar;
class TToolBar;
class TToolButton;

class TAkceList : public TForm {
 public:
  // The states of a row, which are also the indexes of their icons in the list's images.
  using TStav = int32_t;
  static constexpr TStav FStNic = -1;
  static constexpr TStav FStOk = 0;
  static constexpr TStav FStWarning = 1;
  static constexpr TStav FStError = 2;
  static constexpr TStav FStRuning = 3;

  // The columns: a text starts a new column with that caption (joined, width 0); an integer right
  // after it gives the column its width and makes it a normal one.
  using TSloupec = std::variant<String, int32_t>;

  explicit TAkceList(TComponent* owner);
  ~TAkceList() override;

  // Creates the window (owned by the caller, listed by the application), disables the other
  // windows and shows it with the caption, the columns and the progress range min..max. With a
  // stop flag (set to false here) the button reads "Přerušit" and stops the run; without one it
  // reads "OK" and is disabled until the run ends.
  static Owned<TAkceList> CreateAkce(const String& caption, std::initializer_list<TSloupec> sloupce, int32_t min,
                                     int32_t max, bool* stop);
  // Closes and frees the window at once; an empty variable is left alone.
  static void Kill(Owned<TAkceList>& okno);
  // Ends the run: closing allowed, the button turned into "OK", saving enabled. Unless goWhenAllOK
  // is set and no warning or error row was counted, shows the listing and waits, serving messages,
  // until the user closes the window. Then closes and frees it; an empty variable is left alone.
  static void setModalAndKill(Owned<TAkceList>& okno, bool goWhenAllOK);

  // Appends a result row with the state and one text per column (missing texts are empty).
  void AddRadek(TStav stav, const std::vector<String>& dataS);
  // Replaces the last row while it is running, else appends a row: the listed columns take the
  // texts in the same order (a listed column without a text keeps the last row's text); the other
  // columns keep the last row's texts while it runs and are empty otherwise. Nothing without rows.
  void EditLastRadek(TStav stav, const std::vector<int32_t>& sloupce, const std::vector<String>& dataS);
  void Progres(int32_t pozice);
  void ProgresPlus();
  // Records a stop: "_" stands for "Přerušeno uživatelem"; the caller's flag is set, the bar shows
  // the paused state, a non-empty message is added to the caption and, for a column index >= 0,
  // written into that column of the last row (which keeps its state).
  void Prerusit(int32_t aSloupecForMessageStop, const String& aMsg);

  TStav GetStavLastRadek() const;
  // The column's texts over all items of the last row, joined by CR.
  String GetDataLastRadek(int32_t sloupec) const;
  bool IsRuning() const;
  bool IsRuningOrWarning() const;
  bool IsOKOrWarning() const;
  // The number of OK, warning or error rows; 0 for another state.
  int32_t GetStatistiku(TStav stav) const;

  // Writes the list to a text file the user chooses: a column of state labels (each pair of
  // `aWhereImageIndex` names a state's label) and every column wider than 0; only the items whose
  // state is among `aPopisImage` (-1: all). An error writing the file is shown; the list stays.
  struct TPopisStavu {
    TStav stav;
    String popis;
  };
  void SaveListView(TListView& aListView, const std::vector<TPopisStavu>& aWhereImageIndex,
                    const std::vector<TStav>& aPopisImage);

  // The controls, for the drivers and the tests.
  TToolBar* ToolBar;
  TToolButton* tbUlozit;
  TToolButton* tbVypisovani;
  TPopupMenu* pmUlozit;
  TMenuItem* miUlozit;
  TMenuItem* miUlozitBezchybne;
  TMenuItem* miUlozitChyby;
  TMenuItem* miUlozitJenChyby;
  TLabel* LabelVypisovani;
  TListView* ListView;
  TPanel* PanelDole;
  TProgressBar* ProgressBar;
  TButton* bTlacitko;
  TStatusBar* StatusBar;
  TImageList* Obrazky;

 private:
  // Builds the columns and applies caption, range and stop flag (CreateAkce's work).
  void Priprav(const String& caption, std::initializer_list<TSloupec> sloupce, int32_t min, int32_t max, bool* stop);
  void NactiObrazky();
  bool JeSpojeny(int32_t sloupec) const;
  // The texts of the last row, one per column (see EditLastRadek).
  String TextPosledniho(int32_t sloupec) const;
  // Shows pending changes: processes the window messages while the listing is visible.
  void Zobraz();
  void Pocitej(TStav stav);
  void UkonciBeh();
  void bTlacitkoClick();
  void NastavVypisovani(bool zobrazit);
  void Uloz(const std::vector<TStav>& stavy);
  void NakresliPanel(TStatusBar& bar, int32_t index, const TRect& rect);

  // The caller's stop flag, or none.
  bool* stop = nullptr;
  // Closing is allowed.
  bool WantClose = false;
  // The form that was active when the window was created.
  Ref<TCustomForm> form;
  // The list items of the last result row.
  std::vector<TListItem*> ListViewLast;
  // The windows disabled while this one is open.
  TTaskWindowList WindowList;
  bool FZakazano = false;
  int32_t FPocty[3] = {0, 0, 0};
};
