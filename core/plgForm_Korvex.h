// The maker's base form of the dispensary's windows: a TfrmPlgPredek with the host session, the
// window's code-list bindings, accelerator letters, a remembered placement per form class and an
// action menu opened from a small button in the corner.
//
// Creation (after the descendant's layout, as OnCreate): the bindings registry is made for the
// session and the form; a placement remembered for the form's class is applied (maximised, or
// left, top, width and height); the edit controls re-measure themselves; the action menu is built
// from ActionListEdit (below), and SpeedButtonAkce shows only when the menu has items.
//
// The action menu walks the actions in order. Actions of the category "NO_PopupMenu" are left
// out. The first action of a new non-empty category does not become an item: its caption names a
// submenu that collects the following actions of that category; actions without a category are
// plain items. A submenu is added when its category ends (and at the end), even without items.
//
// Showing: the base's centring (skipped when a remembered placement was applied, which keeps its
// position), NastaveniCtiOznamu, a refresh of every binding, and the accelerator letters:
// labels with a focus control, tab sheets, buttons and check boxes in component order. Letters
// already marked with "&" (in any line of a caption) are taken first; then each caption without
// "&" gets it before its first character that is a Latin letter (a..z counting as A..Z) neither
// taken nor in zakazaneZnaky; a caption with no such letter stays as it is.
//
// Destruction: with SaveHistory the placement is remembered for the form's class (for the life of
// the process, never on disk); then the bindings go.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

#include "core/plgForm.h"
#include "framework/NapojPlg.h"
#include "ostrel/Ostrel.h"

class TAction;
class TActionList;
class TButton;
class TPopupMenu;
class TSpeedButton;
class TfrmPlgPredek_Korvex;

// One remembered placement.
class TPrvekHistorie {
 public:
  explicit TPrvekHistorie(const TCustomForm& form);
  // Applies the placement to a form.
  void NactiSe(TCustomForm& form) const;

  bool IsMax = false;
  int32_t hLeft = 0;
  int32_t hTop = 0;
  int32_t hHeight = 0;
  int32_t hWidth = 0;
};

// The remembered placements by form class name (kept for the life of the process).
std::map<String, std::unique_ptr<TPrvekHistorie>>& plgHistorieFormularu();

// The category of actions that stay out of the action menu.
inline constexpr StringView kKategorieMimoMenu = u"NO_PopupMenu";

class TfrmPlgPredek_Korvex : public TfrmPlgPredek {
 public:
  TfrmPlgPredek_Korvex(TComponent* owner, const Ostrel& session);

  void AfterConstruction() override;
  void BeforeDestruction() override;

  // Whether the form may be confirmed: focuses the given button first when it can take the focus
  // (so the focused control finishes its edit), then asks every binding; on a refusal the modal
  // result goes back to none and the window stays open.
  bool Validace(TButton* ok);

  // Letters that are already accelerators, as upper-case Latin letters (rebuilt on every show).
  std::bitset<256> Pole;
  Ostrel FOstrel;
  std::unique_ptr<TNapoj> napojovatko;
  // Letters that must not become accelerators.
  std::bitset<256> zakazaneZnaky;
  bool SaveHistory = true;

  TSpeedButton* SpeedButtonAkce;
  TPopupMenu* PopupMenuEdit;
  TActionList* ActionListEdit;

 protected:
  void FormShow() override;
  // Sets the form's texts when it is shown; the base clears SpeedButtonAkce's caption.
  virtual void NastaveniCtiOznamu();
  void doplnLabely();
  void upravKomponenty();
  void SpeedButtonAkceClick();

 private:
  void FormCreate();
  void FormDestroy();
  void PostavMenuAkci();
  bool FObnovenaPoloha = false;
};
