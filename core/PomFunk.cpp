// General helpers: values, texts and rounding.
#include "core/PomFunk.h"

#include <algorithm>
#include <cmath>

#include "core/plgHlasky.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

Variant IfThenVar(bool flag, const Variant& a, const Variant& b) { return flag ? a : b; }

String IfThenStr(bool flag, StringView a, StringView b) { return String(flag ? a : b); }

String OpakujZnak(int count, char16_t character) { return StringOfChar(character, count); }

String NahradKonceRadku(StringView text, StringView replacement) {
  // CR LF pairs are replaced first, so each pair becomes one replacement rather than two; a lone
  // LF is left as it is.
  const String bezCrLf = StringReplace(text, u"\r\n", replacement, ReplaceFlags::All);
  return StringReplace(bezCrLf, u"\r", replacement, ReplaceFlags::All);
}

Variant VariantNeboVychozi(const Variant& value, const Variant& vychozi) {
  return value.IsNullOrEmpty() ? vychozi : value;
}

double Zaokrouhli(double value, int digits, bool truncate) {
  // In extended precision, like the platform's own arithmetic, to keep the scaling error small.
  const long double rad = std::pow(10.0L, static_cast<long double>(digits));
  const long double posun = truncate ? 0.0L : 0.5L;
  // The magnitude is scaled, shifted by 0.5 unless truncating, cut to an integer and scaled back;
  // for 2.345 with 2 digits that is trunc(234.5 + 0.5) / 100 = 2.35, and for 123 with -1 digits
  // trunc(12.3 + 0.5) / 0.1 = 120.
  const long double velikost = std::trunc(std::fabs(static_cast<long double>(value)) * rad + posun) / rad;
  // The sign is put back only after rounding the magnitude, which makes halves round away from
  // zero: -2.345 gives -2.35.
  return static_cast<double>(value < 0 ? -velikost : velikost);
}

String SpojSOddelovacem(StringView a, StringView b, StringView separator) {
  // Trim is used only for the test; a and b are joined untrimmed, so "x" and "  " give "x  " with
  // no separator.
  const bool obe = !Trim(a).empty() && !Trim(b).empty();
  return String(a) + (obe ? String(separator) : String()) + String(b);
}

// ---- Controls and forms --------------------------------------------------------------------

void NastavPouzeProCteni(TControl* control, bool readOnly) {
  if (control == nullptr) return;
  // The interface is tested first so that controls handling their own state take precedence; a
  // memo matches before the edit branch, so it never gets the colour change.
  if (auto* vlastni = dynamic_cast<IplgPouzeProCteni*>(control)) {
    vlastni->NastavPouzeProCteni(readOnly);
  } else if (auto* memo = dynamic_cast<TCustomMemo*>(control)) {
    memo->SetReadOnly(readOnly);
  } else if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
    edit->SetReadOnly(readOnly);
    edit->SetColor(readOnly ? clBtnFace : clWindow);
  } else if (control->Is<TBitBtn>() || control->Is<TCheckBox>()) {
    control->SetEnabled(!readOnly);
  }
}

void NastavPoziciPrubehu(TProgressBar& bar, int32_t value) {
  // std::clamp requires Min not to exceed Max.
  value = std::clamp(value, bar.Min(), bar.Max());
  if (value == bar.Position()) return;
  if (value < bar.Position()) {
    bar.SetPosition(value);
    return;
  }
  // The bar draws a step backwards at once, so it goes one past the value and comes back.
  const bool naMaximu = value == bar.Max();
  // At the maximum, value + 1 lies outside the range, so the maximum is raised by one for the
  // overshoot and restored afterwards: Max 100, value 100 gives Max 101, Position 101, then 100,
  // then Max 100.
  if (naMaximu) bar.SetMax(value + 1);
  bar.SetPosition(value + 1);
  bar.SetPosition(value);
  if (naMaximu) bar.SetMax(value);
}

void PrekresliFormulare() {
  for (int i = 0; i < Screen().FormCount(); ++i) Screen().Forms(i)->Repaint();
}

namespace {

StringView SlovoDruhu(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::mtWarning: return u"Upozornění";
    case TMsgDlgType::mtError: return u"Chyba";
    case TMsgDlgType::mtInformation: return u"Informace";
    case TMsgDlgType::mtConfirmation: return u"Potvrzení";
    default: return u"";
  }
}

}  // namespace

TModalResult plgZpravaDlg(StringView text, TMsgDlgType kind, TMsgDlgButtons buttons) {
  // Owned frees the dialog when the function returns, after ShowModal has given its result.
  const Owned<TForm> dialog = CreateMessageDialog(String(text), kind, buttons);
  String caption = Trim(Application().Title());
  if (!caption.empty()) caption += u" - ";
  dialog->SetCaption(caption + plgText(SlovoDruhu(kind)));
  const struct {
    StringView jmeno, popis;
  } tlacitka[] = {{u"Yes", u"&Ano"}, {u"No", u"&Ne"}, {u"Cancel", u"&Storno"}};
  // Buttons are looked up by component name; a button absent from `buttons` is not found and is
  // skipped.
  for (const auto& t : tlacitka)
    if (auto* tlacitko = dynamic_cast<TButton*>(dialog->FindComponent(t.jmeno))) tlacitko->SetCaption(plgText(t.popis));
  return dialog->ShowModal();
}
