// General helpers without any knowledge of the host or the definitions: choosing between two
// values, repeating and joining texts, line breaks, rounding, and the window helpers that work on
// any control or form.
#pragma once

#include <cstdint>

#include "rtl/String.h"
#include "rtl/Variant.h"
#include "vcl/Dialogs.h"

class TControl;
class TProgressBar;

// a when flag, else b.
Variant IfThenVar(bool flag, const Variant& a, const Variant& b);
String IfThenStr(bool flag, StringView a, StringView b);

// The character repeated count times; empty for count <= 0.
String OpakujZnak(int count, char16_t character);

// Every CR LF, then every remaining CR, replaced by the replacement.
String NahradKonceRadku(StringView text, StringView replacement);

// The default when the value is Null or Empty, else the value.
Variant VariantNeboVychozi(const Variant& value, const Variant& vychozi);

// Rounds half away from zero to `digits` decimal places (negative digits round to tens,
// hundreds, ...); with `truncate` the digits beyond are cut off instead.
double Zaokrouhli(double value, int digits, bool truncate = false);

// a + separator + b; the separator only when both a and b have more than blanks.
String SpojSOddelovacem(StringView a, StringView b, StringView separator);

// ---- Controls and forms --------------------------------------------------------------------

// A control that sets its own read-only state (the plug-in's edit controls implement it).
class IplgPouzeProCteni {
 public:
  virtual void NastavPouzeProCteni(bool readOnly) = 0;

 protected:
  ~IplgPouzeProCteni() = default;
};

// Makes a control read-only or editable in the way its class shows it: edits (and the controls
// that set it themselves) take the read-only state, plain edits also the button-face colour
// while read-only; memos only the state; bit buttons and check boxes are disabled. Any other
// control, and a null one, stays as it is.
void NastavPouzeProCteni(TControl* control, bool readOnly);

// Moves the bar to the value (clamped to its range) at once, without the platform's animation:
// forwards it passes value + 1 first.
void NastavPoziciPrubehu(TProgressBar& bar, int32_t value);

// Repaints every form of the application.
void PrekresliFormulare();

// The plug-in's own message and confirmation dialog: the platform's message dialog captioned
// "<application title> - <kind's Czech word>", with Czech captions on Yes, No and Cancel. Shows it
// modally and returns the modal result.
TModalResult plgZpravaDlg(StringView text, TMsgDlgType kind, TMsgDlgButtons buttons);
