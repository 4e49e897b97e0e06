// plgEdit: the record editor, the modal form in which one record of a plug-in table is edited.
//
// A browse action (plgAkce) creates the editor on its one-record memory dataset (through a data
// source), shows it modally and frees it; the editor never runs SQL for the record itself: OK posts
// the dataset (the action object's save batch), Storno cancels it (which releases the editor lock
// or deletes a pre-inserted row). The editor gives every record form of the plug-in:
// - OK and Storno, and the question "Uložit změny ?" when a changed record is cancelled (yes saves,
//   no cancels, anything else keeps the form open);
// - the hooks of descendants and their order: OpenAllQueries when shown and after every move,
//   Validace on OK, ValidaceCancel on Storno (false keeps the form open), CloseAllQueries before
//   the post or cancel. Each override must call the inherited hook; one that does not is reported
//   through the host ("plgEdit - Není voláno inherited ...") and the operation goes on;
// - read-only display of a record locked by another user (the caption ends with "(pouze ke
//   čtení)", OK is hidden, Storno reads "Zavřít"), from which nothing is ever saved;
// - moving to the previous or next row of the host browse (Ctrl+Page Up / Ctrl+Page Down): the
//   record is closed as by Storno (asking when changed), then the browse's cursor moves and the
//   action object loads and locks the new row; a failed load closes the editor;
// - numbered tab pages with hidden Alt+1..Alt+9 items, accelerator letters and colons on labels,
//   labels and hints from the column definitions (SetLabelAndDBEdit), error messages that name
//   the field, and a zero-width edit before OK so that tabbing from the last field runs its exit
//   handlers before OK is reached;
// - the window's bounds per database login and form in the host table TabVelikostEditOkna: read
//   when created (a saved left or top outside the work area is brought back), written when freed
//   (deleted when the window is back at its initial bounds). A failure there is shown and never
//   blocks the editor.
//
// Creation: the constructor builds the design; descendants add their controls in their own
// constructors and their bindings in FormCreate (which must call the inherited one). Everything
// that needs the complete form (page numbering, accelerators, the initial bounds, the saved
// bounds) runs in AfterConstruction, once the most derived constructor is done.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "definitions/plgType.h"
#include "framework/NapojPlg.h"
#include "framework/plgAkce.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "vcl/Forms.h"

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TEdit;
class TField;
class TImageList;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
class TToolBar;
class TToolButton;
class TplgQuery;

// The slots of the icon set the editor shows: the 24-pixel image list of the tool bar and the
// indexes of the menu and navigation images in it. Before the global data module exists the list
// is null and every index -1 (no image).
struct TplgIkonyEditoru {
  TImageList* ImageList20_20 = nullptr;
  int32_t iiPopupMenu = -1;
  int32_t iiDBPrior = -1;
  int32_t iiDBNext = -1;
};
TplgIkonyEditoru plgIkonyEditoru();

class TfrmPlgEditor : public TForm, public IplgEditorZaznamu {
 public:
  TfrmPlgEditor(TComponent* aOwner, const Ostrel& aOstrel, TplgAkcePrehledu* aAkcePrehledu,
                TDataSource* aDataSource);
  ~TfrmPlgEditor() override;

  // FormCreate, then the rest of the creation (pages, accelerators, captions, bounds).
  void AfterConstruction() override;

  // --- Design.
  TToolBar* ToolBarEdit;
  TToolButton* TBPrior;
  TToolButton* TBNext;
  TToolButton* tbAkce;
  TPageControl* PageControlEdit;
  TTabSheet* TabSheetEdit1;
  TPanel* PanelEdit;
  TButton* ButtonOK;
  TButton* ButtonStorno;
  TEdit* EditProFocusPredButtonOK;
  TPopupMenu* PopupMenuEdit;
  TMenuItem* miOriginalniVelikost;
  TActionList* AL_Nav;
  TAction* A_Prior;
  TAction* A_Next;
  TDataSource* DataSourceEdit;

  // --- Properties.
  TplgAkcePrehledu* AkcePrehledu() const { return FAkcePrehledu; }
  const Ostrel& FOstrel() const { return FOstrel_; }
  bool TestovatOnChange() const { return FTestovatOnChange; }
  // The record is a new one (the action object's mode).
  bool NovaVeta() const;
  // A field's exit handler should check its value: the queries are open, the close logic is not
  // running, no modal result is set and the focus is not going to OK or Storno.
  bool TestovatOnExit() const;

  // --- Services for descendants.
  // Whether the user changed the record (see BylaZmena in the .cpp); what the save reads.
  bool BylaZmena() const override;
  // The record is locked by another user.
  bool Blokovano() const;
  // Filled: F not null and, for texts, not blank. Otherwise ChybneZadano with the focus.
  bool TestujVyplnenost(TWinControl* aControl, const TField* F);
  // "Prázdná nebo chybně zadaná položka <label> !" through the host, optionally focusing the field.
  void ChybneZadano(TWinControl* aControl, bool Fokusovat);
  void ChybneZadanoStr(TWinControl* aControl, const String& Textik, bool Fokusovat);
  // The caption of the label whose focus control is aControl, without "&" and ":"; empty when none.
  static String GetEditCaption(const TControl* aControl);
  // Activates the tab sheets the control stands on (innermost first), then focuses it when it can.
  static void SetComponentFocus(TWinControl* aControl);
  // Moves the focus to Storno and back, so that the focused control's exit handlers run.
  void VynutZmenuFocusu();
  // The minimum size becomes the current size. Creation gives the editor its design size as the
  // minimum in each dimension its design leaves without one.
  void NastavConstraints();
  // Binds a data control and its label to a column of the main table: caption and hint from the
  // column's definition ("???" for an unknown column), the label's focus control, DataField and
  // DataSource by property name, the texts of a conversion list in a data-aware combo box; the
  // control is added to every list given. aLabelTag 2 prefers the column's short name.
  void SetLabelAndDBEdit(TLabel* aLabel, TControl* aDBEdit, const String& aFName,
                         std::initializer_list<std::vector<TControl*>*> aObjectList = {}, int32_t aLabelTag = 0);

  // Closes the record with the closing result r (mrOk or mrCancel): asks, validates, closes the
  // queries, posts or cancels. Answers the result the form closes with, mrNone to stay open. An
  // error of the post or cancel reopens the queries and propagates.
  TModalResult ZpracujZavreni(TModalResult r);
  // Moves to the previous (A_Prior) or next (A_Next) row of the host browse.
  void ProvedPosun(TAction* akce);
  void miOriginalniVelikostClick();
  void tbAkceClick();

  bool IsShortCut(TShortCut shortCut) override;

 protected:
  // --- Hooks (see the file comment).
  virtual String DejTitulek();
  virtual void OpenAllQueries();
  virtual void CloseAllQueries();
  virtual bool Validace();
  virtual bool ValidaceCancel();
  virtual void NastavTlacitka();

  // --- Event handlers; an override calls the inherited one.
  virtual void FormCreate();
  virtual void FormShow();
  virtual void FormClose(TCloseAction& action);
  virtual void FormDestroy();

  // The record's dataset (null without a source).
  TDataSet* Data() const;
  TplgQuery* Zaznam() const;
  // Makes the record read-only (remembering that the editor did, so that a move undoes it).
  void NastavDataSetReadOnly();
  void NastavTitulek();

  bool FBylButtonOK = false;
  TplgAkcePrehledu* FAkcePrehledu;
  bool FTestovatOnChange = false;
  bool FUkoncitBezDotazu = false;
  String FReadOnlyStr;
  bool FByloInherited = false;
  bool FByloNactenoDB = false;
  int32_t FOriginalLeft = 0;
  int32_t FOriginalTop = 0;
  int32_t FOriginalHeight = 0;
  int32_t FOriginalWidth = 0;
  bool FOriginalMaximized = false;
  int32_t FMemLeft = 0;
  int32_t FMemTop = 0;
  int32_t FMemHeight = 0;
  int32_t FMemWidth = 0;
  bool FMemMaximized = false;
  String FKlicProRozmeryOkna;
  std::array<bool, 26> Pole{};
  bool FDotazStorno = true;
  bool FBylaZmenaNeDB = false;
  bool FTestujiDataSetState = false;
  String FStaticCaption;

 private:
  void VytvorMenuZalozek();
  void PrepniZalozku(int32_t n);
  void DoplnAkceleratory();
  void DoplnAkcelerator(TComponent& komponenta);
  void KlicProRozmeryOkna();
  void NactiRozmeryOkna();
  void PouzijRozmeryOkna();
  void UlozRozmeryOkna();
  void ButtonOKExit();
  void EditProFocusPredButtonOKEnter();
  // Enables A_Prior and A_Next: an existing record in a browse of more than one row.
  void NastavNavigaci(int32_t pocetRadku);
  TWinControl* CilFokusu() const;

  Ostrel FOstrel_;
  bool FNastavilReadOnly = false;
};

// The descriptor constructors of an editor class T (definitions/plgType.h).
template <class T>
Owned<TCustomForm> plgVytvorEditor(TComponent* owner, IOstrel* ostrel, TplgAkcePrehleduBase* akce,
                                   TDataSource* data) {
  return Make<T>(owner, Ostrel(ostrel), dynamic_cast<TplgAkcePrehledu*>(akce), data);
}
template <class T>
constexpr TplgTridaEditoru plgTridaEditoru(const char16_t* jmeno) {
  return TplgTridaEditoru{.Jmeno = jmeno, .Create = &plgVytvorEditor<T>};
}
