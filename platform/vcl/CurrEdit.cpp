// CurrEdit: the number behind the calculator edit's text.
#include "vcl/CurrEdit.h"

#include <algorithm>
#include <cmath>

#include "rtl/Convert.h"
#include "vcl/DisplayFormat.h"
#include "vcl/TypInfo.h"

// The new control has value 0 and no focus, so ShowValue puts the formatted form of 0 into the
// text.
TCustomNumEdit::TCustomNumEdit(TComponent* owner) : TCustomComboEdit(owner) { ShowValue(); }

// Drops plain blanks, no-break spaces and the thousands separator, then reads the rest as a float;
// with thousands separator '.' and decimal ',', "1 234,5" becomes "1234,5" and then 1234.5.
std::optional<double> TCustomNumEdit::ParseNumber(StringView text) {
  String digits;
  for (const char16_t c : text) {
    // A thousands separator equal to the decimal separator is kept, so the decimal part is not
    // lost.
    if (c == u' ' || c == u'\u00A0' || (FormatSettings.ThousandSeparator && c == FormatSettings.ThousandSeparator &&
                                        c != FormatSettings.DecimalSeparator)) {
      continue;
    }
    digits += c;
  }
  // A text of only blanks or separators counts as 0, not as a failure.
  if (digits.empty()) return 0.0;
  double value = 0;
  // Infinity and NaN are refused, so value_ only ever takes finite numbers from the text.
  if (!TryStrToFloat(digits, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

double TCustomNumEdit::VRozsahu(double value) const {
  // Equal bounds, including the default 0 and 0, mean no range is set.
  if (minValue_ == maxValue_) return value;
  // Taking min and max of the bounds lets swapped bounds work: with MinValue 10 and MaxValue 5,
  // the value 12 becomes 10.
  return std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

// Reads the live text, so a number typed but not yet committed by leaving already counts.
double TCustomNumEdit::Value() const { return VRozsahu(ParseNumber(Text()).value_or(value_)); }

void TCustomNumEdit::SetValue(double value) {
  value_ = VRozsahu(value);
  ShowValue();
}

// Truncates toward zero, so -2.7 gives -2.
int32_t TCustomNumEdit::AsInteger() const { return static_cast<int32_t>(std::trunc(Value())); }

void TCustomNumEdit::SetDisplayFormat(const String& format) {
  displayFormat_ = format;
  // While focused the text shows the plain number, so a new format only shows after leaving.
  if (!hasFocus_) ShowValue();
}

String TCustomNumEdit::FormattedText(double value) const { return FormatFloat(displayFormat_, value); }

void TCustomNumEdit::ShowValue() { SetText(hasFocus_ ? FloatToStr(value_) : FormattedText(value_)); }

// On entry the parsed number is not clamped; clamping waits for LeaveFocus, so the user can edit a
// value that is out of range.
void TCustomNumEdit::EnterFocus() {
  hasFocus_ = true;
  if (const auto number = ParseNumber(Text())) {
    value_ = *number;
    ShowValue();
  }
}

void TCustomNumEdit::DoEnter() {
  EnterFocus();
  // EnterFocus runs first, so an OnEnter handler already sees the plain text.
  TCustomComboEdit::DoEnter();
}

void TCustomNumEdit::LeaveFocus() {
  hasFocus_ = false;
  if (const auto number = ParseNumber(Text())) {
    value_ = VRozsahu(*number);
    ShowValue();
  }
}

void TCustomNumEdit::DoExit() {
  LeaveFocus();
  TCustomComboEdit::DoExit();
}

void TCustomNumEdit::DoKeyPress(char16_t key) {
  // Both keys type the locale's decimal separator.
  if (key == u'.' || key == u',') key = FormatSettings.DecimalSeparator;
  // Codes below 0x20, such as backspace, pass so the user can still edit the text.
  const bool allowed = key < 0x20 || (key >= u'0' && key <= u'9') || key == u'-' || key == u' ' ||
                       key == FormatSettings.DecimalSeparator;
  if (!allowed) return;
  TCustomComboEdit::DoKeyPress(key);
}

const TPropertyTable& TCustomNumEdit::StaticProperties() {
  // Built once and chained to the base table, so the base properties are listed as well.
  static const TPropertyTable table(TCustomComboEdit::StaticProperties(), {
      StringProperty<TCustomNumEdit>(u"DisplayFormat", &TCustomNumEdit::DisplayFormat,
                                     &TCustomNumEdit::SetDisplayFormat),
  });
  return table;
}

const TPropertyTable& TCustomNumEdit::Published() const { return StaticProperties(); }
