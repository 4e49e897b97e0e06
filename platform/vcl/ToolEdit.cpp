// ToolEdit: the button of the combo edit and the date edit's text.
#include "vcl/ToolEdit.h"

#include "vcl/DisplayFormat.h"
#include "vcl/TypInfo.h"

// --- TCustomComboEdit

TCustomComboEdit::TCustomComboEdit(TComponent* owner) : TCustomEdit(owner) {}

// Only fires OnButtonClick; nothing else happens on a button click here.
void TCustomComboEdit::ButtonClick() { Fire(OnButtonClick, this); }

String TCustomComboEdit::UserClick() {
  // Without a visible button, a user's click is refused with a message naming the control.
  if (!showButton_) return Name() + u" has no button";
  ButtonClick();
  return String();
}

void TCustomComboEdit::Describe(ControlView& view) const {
  TCustomEdit::Describe(view);
  // The button traits appear only while the button is shown.
  if (!showButton_) return;
  view.traits.push_back(u"editbutton");
  if (glyphKind_ == TGlyphKind::gkEllipsis) view.traits.push_back(u"ellipsis");
}

// The click key works only while the button is shown and the control is effectively enabled.
bool TCustomComboEdit::ClickKeyActive() const { return showButton_ && EffectivelyEnabled(); }

void TCustomComboEdit::ChangeScale(int32_t m, int32_t d) {
  TCustomEdit::ChangeScale(m, d);
  // The button's width scales by the same m/d ratio as the rest of the control.
  buttonWidth_ = ScaledLength(buttonWidth_, m, d);
}

void TCustomComboEdit::DoKeyDown(uint16_t& key, TShiftState shift) {
  // The click key is tested before the edit's own keys and then consumed, so the edit never sees
  // it. With scNone, no key acts as one.
  if (clickKey_ != scNone && ShortCut(key, shift) == clickKey_ && ClickKeyActive()) {
    key = 0;
    ButtonClick();
    return;
  }
  TCustomEdit::DoKeyDown(key, shift);
}

void TCustomComboEdit::DoKeyPress(char16_t key) {
  // Typed characters, Backspace included, reach the edit only with DirectInput; Delete comes
  // through DoKeyDown and is not affected by this setting.
  if (!directInput_) return;
  TCustomEdit::DoKeyPress(key);
}

const TPropertyTable& TCustomComboEdit::StaticProperties() {
  // Kept apart from Published so the date edit's table can extend it.
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      StringProperty<TControl>(u"Text", &TControl::Text, &TControl::SetText),
      BoolProperty<TCustomEdit>(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly),
      IntProperty<TCustomEdit>(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength),
      BoolProperty<TCustomEdit>(u"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect),
      BoolProperty<TCustomComboEdit>(u"ShowButton", &TCustomComboEdit::ShowButton, &TCustomComboEdit::SetShowButton),
      IntProperty<TCustomComboEdit>(u"ButtonWidth", &TCustomComboEdit::ButtonWidth,
                                    &TCustomComboEdit::SetButtonWidth),
      EnumProperty<TCustomComboEdit>(u"GlyphKind", {u"gkCustom", u"gkDefault", u"gkDropDown", u"gkEllipsis"},
                                     &TCustomComboEdit::GlyphKind, &TCustomComboEdit::SetGlyphKind),
      IntProperty<TCustomComboEdit>(u"ClickKey", &TCustomComboEdit::ClickKey, &TCustomComboEdit::SetClickKey),
      BoolProperty<TCustomComboEdit>(u"DirectInput", &TCustomComboEdit::DirectInput,
                                     &TCustomComboEdit::SetDirectInput),
      StringProperty<TCustomEdit>(u"EditMask", &TCustomEdit::EditMask, &TCustomEdit::SetEditMask),
      BoolProperty<TCustomComboEdit>(u"AutoSize", &TCustomComboEdit::AutoSize, &TCustomComboEdit::SetAutoSize),
  });
  return table;
}

const TPropertyTable& TCustomComboEdit::Published() const { return StaticProperties(); }

// --- TCustomDateEdit

String DateEditText(TDateTime date) { return date == 0 ? String() : DateToStr(date); }

TCustomDateEdit::TCustomDateEdit(TComponent* owner) : TCustomComboEdit(owner) {}

TDateTime TCustomDateEdit::Date() const {
  TDateTime date = 0;
  // Text that does not parse gives 0, the same value that SetDate turns into empty text.
  return TryStrToDateText(Text(), date) ? date : 0;
}

// A date of 0 empties the text instead of showing a date.
void TCustomDateEdit::SetDate(TDateTime date) { SetText(DateEditText(date)); }

void TCustomDateEdit::CheckValidDate() const {
  TDateTime date = 0;
  // Blank text passes; any other text that does not parse throws EConvertError quoting it.
  if (!Trim(Text()).empty() && !TryStrToDateText(Text(), date)) {
    throw EConvertError(u"'" + Text() + u"' is not a valid date");
  }
}

void TCustomDateEdit::DoEnter() {
  // Today's date is filled in before the base DoEnter, so AutoSelect selects the new text.
  if (defaultToday_ && Trim(Text()).empty()) SetDate(::Date());
  TCustomComboEdit::DoEnter();
}

void TCustomDateEdit::DoExit() {
  if (checkOnExit_) {
    // An invalid date throws before the base DoExit runs. A valid one is written back through
    // SetDate, so the text takes DateToStr's form.
    CheckValidDate();
    if (!Trim(Text()).empty()) SetDate(Date());
  }
  TCustomComboEdit::DoExit();
}

const TPropertyTable& TCustomDateEdit::Published() const {
  // Adds the date edit's own properties on top of the combo edit's shared table.
  static const TPropertyTable table(TCustomComboEdit::StaticProperties(), {
      BoolProperty<TCustomDateEdit>(u"CheckOnExit", &TCustomDateEdit::CheckOnExit, &TCustomDateEdit::SetCheckOnExit),
      BoolProperty<TCustomDateEdit>(u"DefaultToday", &TCustomDateEdit::DefaultToday,
                                    &TCustomDateEdit::SetDefaultToday),
      EnumProperty<TCustomDateEdit>(u"CalendarStyle", {u"csPopup", u"csDialog"}, &TCustomDateEdit::CalendarStyle,
                                    &TCustomDateEdit::SetCalendarStyle),
      StringProperty<TCustomDateEdit>(u"DialogTitle", &TCustomDateEdit::DialogTitle, &TCustomDateEdit::SetDialogTitle),
  });
  return table;
}
