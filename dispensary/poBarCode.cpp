// poBarCode: the reader object's handlers, commit and close query.
#include "dispensary/poBarCode.h"

#include <utility>

namespace {

// The key the Czech layout has where a US keyboard has "-", and the code the reader means by it.
constexpr uint16_t kKlavesaMinusCz = 187;
constexpr uint16_t kKodMinus = 45;

// Whether a key stands for a character of a bar code: "-", a digit or a letter.
bool JeZnakKodu(uint16_t kod) {
  return kod == kKodMinus || (kod >= u'0' && kod <= u'9') || (kod >= u'A' && kod <= u'Z');
}

}  // namespace

TBarCodeEd::TBarCodeEd(TCustomEdit* edit, TProcBarCodeSet procBarCodeSet)
    : FEdit(edit), FProcBarCodeSet(std::move(procBarCodeSet)) {
  auto* form = edit ? dynamic_cast<TCustomForm*>(edit->Owner()) : nullptr;
  if (!form) return;
  FForm = form;
  FOldKeyDown =
      std::exchange(edit->OnKeyDown, [this](TObject* s, uint16_t& k, TShiftState sh) { EditKeyDown(s, k, sh); });
  FOldKeyPress = std::exchange(edit->OnKeyPress, [this](TObject* s, char16_t& k) { EditKeyPress(s, k); });
  FOldChange = std::exchange(edit->OnChange, [this](TObject* s) { EditChange(s); });
  FOldEnter = std::exchange(edit->OnEnter, [this](TObject* s) { EditEnter(s); });
  FOldExit = std::exchange(edit->OnExit, [this](TObject* s) { EditExit(s); });
  FOldCloseQuery = std::exchange(form->OnCloseQuery, [this](TObject* s, bool& c) { FormCloseQuery(s, c); });
}

TBarCodeEd::~TBarCodeEd() {
  if (TCustomEdit* edit = FEdit.get(); edit && FForm) {
    edit->OnKeyDown = std::move(FOldKeyDown);
    edit->OnKeyPress = std::move(FOldKeyPress);
    edit->OnChange = std::move(FOldChange);
    edit->OnEnter = std::move(FOldEnter);
    edit->OnExit = std::move(FOldExit);
  }
  if (TCustomForm* form = FForm.get()) form->OnCloseQuery = std::move(FOldCloseQuery);
}

TWinControl* TBarCodeEd::CilFokusu() const {
  const TCustomForm* form = FForm.get();
  if (!form) return nullptr;
  return form->FocusingControl() ? form->FocusingControl() : form->ActiveControl();
}

void TBarCodeEd::EditKeyDown(TObject* sender, uint16_t& key, TShiftState shift) {
  Fire(FOldKeyDown, sender, key, shift);
  // The key itself goes on unchanged: the layout still types a character, which the key press
  // then replaces.
  const uint16_t kod = key == kKlavesaMinusCz ? kKodMinus : key;
  BarCodeKey = JeZnakKodu(kod) ? kod : 0;
  if (key == VK_RETURN) Commit();
}

void TBarCodeEd::EditKeyPress(TObject* sender, char16_t& key) {
  Fire(FOldKeyPress, sender, key);
  if (BarCodeKey == 0 || key == 0) return;
  key = static_cast<char16_t>(BarCodeKey);
  BarCodeKey = 0;
}

void TBarCodeEd::EditChange(TObject* sender) {
  const TCustomEdit* edit = FEdit.get();
  const TCustomForm* form = FForm.get();
  if (edit && form && !FZmenaObsahu && !Trim(edit->Text()).empty()) {
    // Enter must finish the code, so no button may take it meanwhile.
    for (int i = 0; i < form->ComponentCount(); ++i) {
      if (auto* tlacitko = dynamic_cast<TButton*>(form->Components(i)); tlacitko && tlacitko->Default()) {
        tlacitko->SetDefault(false);
        Buttons.emplace_back(tlacitko);
      }
    }
    FZmenaObsahu = true;
  }
  Fire(FOldChange, sender);
}

void TBarCodeEd::EditEnter(TObject* sender) { Fire(FOldEnter, sender); }

void TBarCodeEd::EditExit(TObject* sender) {
  Fire(FOldExit, sender);
  Commit();
}

void TBarCodeEd::Commit() {
  TCustomEdit* edit = FEdit.get();
  TCustomForm* form = FForm.get();
  if (!edit || !form) return;
  // A move already under way (the field is being left) keeps its target.
  if (edit->Focused() && !form->FocusingControl()) {
    // Leaving the field commits the code from its exit handler.
    if (TWinControl* dalsi = form->FindNextControl(edit, true, true)) form->FocusControl(dalsi);
  }
  if (!FZmenaObsahu) return;
  const auto* cil = dynamic_cast<const TButton*>(CilFokusu());
  if (form->ModalResult() == mrCancel || form->ModalResult() == mrAbort || (cil && cil->Cancel())) edit->Clear();
  FZmenaObsahu = false;
  for (const Ref<TButton>& tlacitko : Buttons)
    if (tlacitko) tlacitko->SetDefault(true);
  Buttons.clear();
  const String kod = edit->Text();
  if (!Trim(kod).empty() && FProcBarCodeSet) FProcBarCodeSet(kod);
}

void TBarCodeEd::FormCloseQuery(TObject* sender, bool& canClose) {
  TCustomEdit* edit = FEdit.get();
  TCustomForm* form = FForm.get();
  if (edit && form && edit->Focused() && form->ModalResult() == mrOk) {
    // OK with the focus in the field: a pending code is finished first, and when it closed the form
    // itself (a found item) the close goes on. Without one the focus stays in the field.
    form->SetModalResult(mrNone);
    if (FZmenaObsahu) Commit();
    if (form->ModalResult() == mrNone) {
      canClose = false;
      return;
    }
  }
  Fire(FOldCloseQuery, sender, canClose);
}
