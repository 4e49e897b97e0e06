// DBEditOX: the colouring rule, the exit rounding of calculator edits and the key handling of
// the plug-in's edit controls.
#include "framework/DBEditOX.h"

#include <cstdlib>

#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "vcl/Menus.h"

// Being disabled or read-only takes precedence over focus: a focused read-only edit still gets the
// parent's colour, and a control with no parent gets the button face.
TColor BarvaOx(const TControl& control, bool focused, bool readOnly) {
  if (!control.Enabled() || readOnly) return control.Parent() ? control.Parent()->Color() : clBtnFace;
  return focused ? clInfoBk : clWindow;
}

// Worked example: "#,##0.00;-#,##0.00" keeps "#,##0.00", finds the point at index 5 and counts
// "00", giving 2. For "0.0.0" the text after the first point is "0.0", so the count is also 2. An
// empty format gives nullopt, and then nothing is rounded.
std::optional<int> DesetinnaMistaFormatu(StringView displayFormat) {
  if (displayFormat.empty()) return std::nullopt;
  // With no ';' the find returns npos, and substr(0, npos) keeps the whole format.
  const StringView part = displayFormat.substr(0, displayFormat.find(u';'));
  const size_t point = part.find(u'.');
  if (point == StringView::npos) return 0;
  int count = 0;
  for (const char16_t c : part.substr(point + 1)) {
    if (c != u'.') ++count;
  }
  return count;
}

namespace {

// Adds one unit in the last place to a string of decimal digits.
String PlusJedna(String digits) {
  // The `i-- > 0` form visits size-1 down to 0 without the unsigned index wrapping. Trailing '9's
  // become '0' and carry left, for example "199" becomes "200".
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != u'9') {
      ++digits[i];
      return digits;
    }
    digits[i] = u'0';
  }
  // This is reached only when every digit was '9' and the carry runs past the front, for example
  // "99" becomes "100".
  return u"1" + digits;
}

// Rounds by the first dropped decimal digit of the value's shortest text: 5 to 9 away from zero,
// 0 to 4 cut off. Working on the digits keeps 1.005 at two decimals 1.01, as a person reads it.
double ZaokrouhliPodleCislice(double value, int decimals) {
  // The text uses the invariant '.' separator, so the split below does not depend on the user's
  // settings. The sign is dropped here and restored at the end, which makes rounding symmetric
  // about zero.
  const String text = FloatToStr(std::abs(value), InvariantFormatSettings());
  // An exponent form such as "1E-7" cannot be cut by digit positions, so it falls back to
  // Zaokrouhli.
  if (text.find_first_of(u"Ee") != String::npos) return Zaokrouhli(value, decimals);
  const size_t point = text.find(u'.');
  const String integer = text.substr(0, point);
  const String fraction = point == String::npos ? String() : text.substr(point + 1);
  // A value that already has no more decimals than wanted comes back unchanged.
  if (fraction.size() <= static_cast<size_t>(decimals)) return value;
  // Worked example: 1.005 with decimals 2 gives integer "1" and fraction "005", so kept is "100".
  // The dropped digit '5' makes it "101", the point goes in at 3-2=1, and the result is "1.01".
  // With 9.996: "999" becomes "1000", which reads as "10.00".
  String kept = integer + fraction.substr(0, static_cast<size_t>(decimals));
  if (fraction[static_cast<size_t>(decimals)] >= u'5') kept = PlusJedna(kept);
  kept.insert(kept.size() - static_cast<size_t>(decimals), u".");
  const double rounded = StrToFloat(kept, InvariantFormatSettings());
  return value < 0 ? -rounded : rounded;
}

// Only these field types are rounded on exit by TRxDBCalcEditOx; any other type keeps its text as
// typed.
bool JeCiselne(const TField& field) {
  switch (field.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftByte:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
      return true;
    default:
      return false;
  }
}

// An estimate of the text's width in pixels: this platform does not measure glyphs, so every
// character counts a little over half the font's height.
int32_t SirkaTextu(const TFont& font, StringView text) {
  // Worked example: a height of -13 gives (13*11+10)/20 = 7 pixels per character. The sign of the
  // height is ignored, and the max keeps at least 1 pixel for tiny fonts.
  const int32_t znak = std::max(1, (std::abs(font.Height()) * 11 + 10) / 20);
  return static_cast<int32_t>(text.size()) * znak;
}

}  // namespace

std::optional<String> ZaokrouhlenyText(StringView text, StringView displayFormat) {
  // A blank text means zero, so clearing the edit leaves "0" rather than an empty value.
  if (Trim(text).empty()) return String(u"0");
  String bezMezer;
  // Plain and no-break spaces are removed so that a number shown with thousands separators, for
  // example "1 234,56", can be read back.
  for (const char16_t c : text) {
    if (c != u' ' && c != u'\u00A0') bezMezer += c;
  }
  double value = 0;
  // TryStrToFloat and FloatToStr below use the user's format settings, so the decimal separator
  // read is the same one written back.
  if (!TryStrToFloat(bezMezer, value)) return std::nullopt;
  // Worked example: for a user whose decimal separator is a comma, format "0.00" and text "1
  // 234,565": the text becomes 1234.565, then "123456" becomes "123457", which is 1234.57. Without
  // a display format the number is only rewritten, not rounded.
  if (const auto decimals = DesetinnaMistaFormatu(displayFormat)) value = ZaokrouhliPodleCislice(value, *decimals);
  return FloatToStr(value);
}

// --- TComboEditOX

TComboEditOX::TComboEditOX(TComponent* owner) : TOxBarva<TComboEdit>(owner) {
  SetGlyphKind(TGlyphKind::gkEllipsis);
  SetAutoSize(true);
  SetClickKey(kKlikaciKlavesaOX);
}

void TComboEditOX::SetAutoHint(bool autoHint) {
  autoHint_ = autoHint;
  AktualizujHint();
}

void TComboEditOX::AktualizujHint() {
  if (!autoHint_) return;
  // A hint different from the one this method last set must have been set by the program since
  // then, so it becomes the new default hint.
  if (Hint() != lastAutoHint_) defaultHint_ = Hint();
  // A width of 0 or less counts as fitting. Otherwise the estimated text plus a 4-pixel margin
  // must fit beside the button. Example: 10 characters at 7 pixels need 74 pixels of width beyond
  // the button's.
  const bool vejdeSe = Width() <= 0 || SirkaTextu(Font(), Text()) + 4 <= Width() - ButtonWidth();
  lastAutoHint_ = vejdeSe ? defaultHint_ : Format(u"%s\r[%s]", {Text(), defaultHint_});
  SetHint(lastAutoHint_);
}

void TComboEditOX::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TOxBarva<TComboEdit>::SetBounds(left, top, width, height);
  // A resize can change whether the text fits, so the hint is recomputed after the base has set
  // the new bounds.
  AktualizujHint();
}

// Being read-only turns the click key off even while the button is shown.
bool TComboEditOX::ClickKeyActive() const { return TOxBarva<TComboEdit>::ClickKeyActive() && !ReadOnly(); }

void TComboEditOX::DoKeyDown(uint16_t& key, TShiftState shift) {
  // The key is passed by reference and the base may change it, so the match with the click key is
  // taken before the base call.
  const bool klik = ClickKey() != scNone && ShortCut(key, shift) == ClickKey() && ClickKeyActive();
  TOxBarva<TComboEdit>::DoKeyDown(key, shift);
  if (klik) swallowLineFeed_ = true;
}

void TComboEditOX::DoKeyPress(char16_t key) {
  // The flag is cleared by any key press, so only a line feed that comes right after the click key
  // is dropped.
  const bool swallow = swallowLineFeed_ && key == u'\n';
  swallowLineFeed_ = false;
  if (swallow) return;
  TOxBarva<TComboEdit>::DoKeyPress(key);
}

void TComboEditOX::TextChanged() {
  TOxBarva<TComboEdit>::TextChanged();
  // The base's handling runs first; the hint then follows the new text.
  AktualizujHint();
}

const TPropertyTable& TComboEditOX::Published() const {
  // The table is built on the first call and shared by every instance. It adds AutoHint to the
  // inherited properties.
  static const TPropertyTable table(TOxBarva<TComboEdit>::Published(), {
      BoolProperty<TComboEditOX>(u"AutoHint", &TComboEditOX::AutoHint, &TComboEditOX::SetAutoHint),
  });
  return table;
}

// --- TRxCalcEditOx

TRxCalcEditOx::TRxCalcEditOx(TComponent* owner) : TOxBarva<TRxCalcEdit>(owner) { SetAutoSize(true); }

void TRxCalcEditOx::DoEnter() {
  TOxBarva<TRxCalcEdit>::DoEnter();
  // Recorded after the base's entry handling; DoExit compares against this text, so an edit left
  // unchanged is not rewritten.
  textOnEntry_ = Text();
}

void TRxCalcEditOx::DoExit() {
  // Rounding comes before the base's exit, so the repaint and the exit handling already see the
  // rounded text. A text that is not a number leaves ZaokrouhlenyText returning nullopt and stays
  // as typed.
  if (EffectivelyEnabled() && Text() != textOnEntry_) {
    if (const auto rounded = ZaokrouhlenyText(Text(), DisplayFormat())) SetText(*rounded);
  }
  TOxBarva<TRxCalcEdit>::DoExit();
}

// --- TDBCheckBoxOx

TDBCheckBoxOx::TDBCheckBoxOx(TComponent* owner) : TDBCheckBox(owner) { SetColor(clBtnFace); }

// --- TRxDBCalcEditOx

TRxDBCalcEditOx::TRxDBCalcEditOx(TComponent* owner) : TOxBarva<TRxDBCalcEdit>(owner) { SetAutoSize(true); }

void TRxDBCalcEditOx::SetEmptyIfNull(bool empty) {
  emptyIfNull_ = empty;
  // The display is refreshed from the field only when there is no unsaved typing, so switching the
  // flag does not discard an edit in progress.
  if (!link_.IsModified()) DataChange();
}

String TRxDBCalcEditOx::NullText() const { return emptyIfNull_ ? String() : TRxDBCalcEdit::NullText(); }

void TRxDBCalcEditOx::DoEnter() {
  TOxBarva<TRxDBCalcEdit>::DoEnter();
  textOnEntry_ = Text();
}

void TRxDBCalcEditOx::DoExit() {
  const TField* field = Field();
  // The rounding runs only for a numeric, writable field in an enabled control whose text changed
  // since entry.
  if (field && JeCiselne(*field) && !field->ReadOnly() && EffectivelyEnabled() && Text() != textOnEntry_) {
    if (const auto rounded = ZaokrouhlenyText(Text(), DisplayFormat())) {
      // BeginChange is tried only on a field that can be modified; in every other case the rounded
      // text goes through link_.Show.
      if (field->CanModify() && link_.BeginChange()) {
        SetText(*rounded);
      } else {
        link_.Show([&] { SetText(*rounded); });
      }
    }
  }
  TOxBarva<TRxDBCalcEdit>::DoExit();
}

const TPropertyTable& TRxDBCalcEditOx::Published() const {
  static const TPropertyTable table(TOxBarva<TRxDBCalcEdit>::Published(), {
      BoolProperty<TRxDBCalcEditOx>(u"EmptyIfNull", &TRxDBCalcEditOx::EmptyIfNull, &TRxDBCalcEditOx::SetEmptyIfNull),
  });
  return table;
}

// --- TDBComboBoxOx

TDBComboBoxOx::TDBComboBoxOx(TComponent* owner) : TOxBarva<TDBComboBox>(owner) { DoplnHint(); }

void TDBComboBoxOx::SetEnableNull(bool enable) {
  enableNull_ = enable;
  DoplnHint();
}

void TDBComboBoxOx::DoplnHint() {
  // With EnableNull off the method returns at once. Switching EnableNull off later therefore
  // leaves a line already added in the hint.
  if (!enableNull_) return;
  const String mazani = Format(u"%s = %s", {u"Vymazat", ShortCutToText(VK_DELETE)});
  // DoplnHint runs in the constructor, in the setter and on each entry, so this check keeps the
  // line from being added twice.
  if (Hint().find(mazani) != String::npos) return;
  SetHint(Hint().empty() ? mazani : Hint() + u"\r" + mazani);
  SetShowHint(true);
}

void TDBComboBoxOx::DoEnter() {
  // Run on each entry so the line returns when the program has replaced the hint since
  // construction.
  DoplnHint();
  TOxBarva<TDBComboBox>::DoEnter();
}

void TDBComboBoxOx::DoKeyDown(uint16_t& key, TShiftState shift) {
  // Only an unmodified Delete or keypad decimal key counts; with any of Ctrl, Alt or Shift held
  // the key goes to the base.
  const bool mazani = (key == VK_DELETE || key == VK_DECIMAL) && !shift.ctrl && !shift.alt && !shift.shift;
  if (enableNull_ && mazani) {
    TField* field = Field();
    // When the field cannot be cleared the key is not consumed and falls through to the base's
    // handling.
    if (field && field->CanModify() && link_.BeginChange()) {
      field->Clear();
      key = 0;
      return;
    }
  }
  TOxBarva<TDBComboBox>::DoKeyDown(key, shift);
}

const TPropertyTable& TDBComboBoxOx::Published() const {
  static const TPropertyTable table(TOxBarva<TDBComboBox>::Published(), {
      BoolProperty<TDBComboBoxOx>(u"EnableNull", &TDBComboBoxOx::EnableNull, &TDBComboBoxOx::SetEnableNull),
      BoolProperty<TDBComboBoxOx>(u"AutoFill", &TDBComboBoxOx::AutoFill, &TDBComboBoxOx::SetAutoFill),
      BoolProperty<TDBComboBoxOx>(u"AutoComplete", &TDBComboBoxOx::AutoComplete, &TDBComboBoxOx::SetAutoComplete),
  });
  return table;
}

// --- TDBEditOX

void TDBEditOX::DoKeyPress(char16_t key) {
  // Control characters below the blank, such as backspace, and characters above code 255 still
  // pass, so editing keys keep working.
  if (charType_ == TTypeChar::tcNumerals && key >= u' ' && key <= 0xFF && !(key >= u'0' && key <= u'9')) return;
  TOxBarva<TDBEdit>::DoKeyPress(key);
}

const TPropertyTable& TDBEditOX::Published() const {
  static const TPropertyTable table(TOxBarva<TDBEdit>::Published(), {
      EnumProperty<TDBEditOX>(u"CharType", {u"tcNumerals", u"tcAll"}, &TDBEditOX::CharType, &TDBEditOX::SetCharType),
  });
  return table;
}

// --- TDBMemoOX

void TDBMemoOX::DoKeyDown(uint16_t& key, TShiftState shift) {
  // Only Ctrl+A with no other modifier counts. The key is zeroed so the base does not handle it as
  // well.
  if (key == u'A' && shift.ctrl && !shift.alt && !shift.shift) {
    SelectAll();
    key = 0;
    return;
  }
  TOxBarva<TDBMemo>::DoKeyDown(key, shift);
}

// --- TDBDateEditOX

TDBDateEditOX::TDBDateEditOX(TComponent* owner) : TOxBarva<TDBDateEdit>(owner) {
  SetAutoSize(true);
  SetCalendarStyle(TCalendarStyle::csDialog);
  SetCheckOnExit(true);
}

void TDBDateEditOX::DoKeyDown(uint16_t& key, TShiftState shift) {
  // scNone switches the shortcut off, and every other key goes to the base.
  if (todayShortcut_ == scNone || ShortCut(key, shift) != todayShortcut_) {
    TOxBarva<TDBDateEdit>::DoKeyDown(key, shift);
    return;
  }
  // The key is consumed before the checks, so the shortcut does nothing further even when no date
  // can be written.
  key = 0;
  TField* field = Field();
  // The date is written into the field through the data link rather than into the text, so the
  // record changes at once.
  if (!ReadOnly() && field && field->CanModify() && link_.BeginChange()) field->SetAsDateTime(::Date());
}

const TPropertyTable& TDBDateEditOX::Published() const {
  static const TPropertyTable table(TOxBarva<TDBDateEdit>::Published(), {
      IntProperty<TDBDateEditOX>(u"TodayShortcut", &TDBDateEditOX::TodayShortcut, &TDBDateEditOX::SetTodayShortcut),
  });
  return table;
}
