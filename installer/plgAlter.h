// The schema alteration window: every installation step that changes the database shows its
// changes here as a tree and lets this window execute the script.
//
// The tree has the plug-in's system name as its root, the table tree under it (table -> key ->
// description, each description carrying its statements) and the object list (sections ending in
// "$INFO$", objects with the marker that picks their icon, and for procedures and functions their
// descriptions with statements). Check boxes on the descriptions are hidden until Alt+C: until then
// every statement runs. With them shown, each unchecked description removes, for each of its
// statements, the first entry of the script that equals it ignoring case, so of two equal
// statements only the first goes.
//
// "Provést" executes the script in order, one statement at a time (a blank one does nothing).
// ShowModal answers mrOk when every statement ran. A failing statement is passed on to the
// application's exception hook; the window stays open with "Provést" disabled, so the user can
// only cancel (mrCancel). An abort cancels at once. Statements that ran stay committed. The window
// refuses to close while it executes. Unattended (plgAutomatickyRezim) it clicks "Provést" itself on
// its first activation.
//
// The script belongs to the caller and is edited in place.
#pragma once

#include <cstdint>
#include <vector>

#include "installer/plgTx.h"
#include "installer/plgVerze.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "vcl/Forms.h"

class TButton;
class TImageList;
class TLabel;
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TTreeNode;
class TTreeView;


// What the window shows. A description with its statements (each one of the script's entries).
struct TplgPopisAlterace {
  String Popis;
  std::vector<String> Prikazy;
};
// The table tree: table -> key (column, constraint, index, or "$TRIGGER$" + trigger) -> description.
struct TplgKlicAlterace {
  String Klic;
  std::vector<TplgPopisAlterace> Popisy;
};
struct TplgTabulkaAlterace {
  String Tabulka;
  std::vector<TplgKlicAlterace> Klice;
};
// One entry of the object list: its text with the marker, the statement it carries (a
// registration batch) and, for procedures and functions, its descriptions with their statements.
struct TplgObjektAlterace {
  String Text;
  std::vector<String> Prikazy;
  std::vector<TplgPopisAlterace> Popisy;
};

// Posted to itself on the first activation in silent mode; its handler clicks the run button.
inline constexpr uint32_t plgZpravaAutomaticky = WM_USER + 100;

class TsqAlterForm : public TForm {
 public:
  // `tabulky` and `objekty` may be null; `titulek` empty shows the default explanation.
  TsqAlterForm(TComponent* owner, const Ostrel& ostrel, const std::vector<TplgTabulkaAlterace>* tabulky,
               const std::vector<TplgObjektAlterace>* objekty, std::vector<String>& skript, StringView titulek);

  TLabel* Label1;
  TTreeView* TreeView1;
  TPanel* PanelZaloha;
  TButton* B_Zal;
  TProgressBar* ProgressBar;
  TMemo* MemoSkript;
  TLabel* Label3;
  TLabel* lbVerze;
  TButton* ButtonProvest;
  TButton* ButtonStorno;
  TPopupMenu* PopupMenu1;
  TMenuItem* miUkazSQL;
  TMenuItem* miOdznacVse;

 private:
  struct Uzel;
  void PostavStrom(const std::vector<TplgTabulkaAlterace>* tabulky, const std::vector<TplgObjektAlterace>* objekty);
  TTreeNode& PridejUzel(TTreeNode* rodic, const String& text, int32_t ikona, std::vector<String> prikazy,
                        bool checkBox);
  void PridejPopisy(TTreeNode& rodic, const std::vector<TplgPopisAlterace>& popisy, bool prava);
  void ZobrazCheckBoxy();
  void OdznacVse();
  void UkazSQL();
  void Zalohovani();
  void Provest();
  void VynechOdznacene();
  bool CheckBoxyZobrazeny() const;

  Ostrel FOstrel;
  std::vector<String>& FXSL;
  bool FBezim = false;
  bool FByloOnActivate = false;
  TImageList* stavy_;
};

// Shows the window modally and answers whether every statement ran.
bool plgProvedAlteraci(const Ostrel& ostrel, const std::vector<TplgTabulkaAlterace>* tabulky,
                       const std::vector<TplgObjektAlterace>* objekty, std::vector<String>& skript,
                       StringView titulek);
// The plan of a schema block, for Tx::Konec: its trees and its script in execution order.
bool plgProvedAlteraciTx(const Ostrel& ostrel, const Tx& tx);

// The window as the change-script and registration steps use it: the table entries become tables
// without children, the i-th description carries the i-th statement.
class TplgOknoAlterace final : public TplgAlterace {
 public:
  explicit TplgOknoAlterace(const Ostrel& ostrel) : ostrel_(ostrel) {}
  bool Proved(StringView titulek, const std::vector<String>& tabulky, const std::vector<String>& objekty,
              std::vector<String>& skript) override;

 private:
  Ostrel ostrel_;
};
