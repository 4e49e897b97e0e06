// ToolEdit: the combo edit (an edit with a button at its right) and the date edit built on it.
//
// The button is part of the edit: a user's click on the control (IFormView::Click) clicks the
// button when it is shown and the control is enabled, which runs ButtonClick (OnButtonClick, or
// the kind's own action). The click key (a shortcut, Alt+Down by default) does the same from the
// keyboard while the button is shown; the key goes no further. With DirectInput off the text can
// only be set by code.
//
// EditMask is the edit's (StdCtrls.h): typing follows it.
//
// The date edit shows its date in the short-date format of FormatSettings; Date is 0 for an empty
// text. With CheckOnExit a text that is not a date raises EConvertError when the control is left,
// which keeps the focus in it. The button shows no calendar on this platform: it runs
// OnButtonClick only. With DefaultToday an empty edit that gets the focus shows today's date.
#pragma once

#include "rtl/DateTime.h"
#include "vcl/StdCtrls.h"

enum class TGlyphKind : uint8_t { gkCustom, gkDefault, gkDropDown, gkEllipsis };

class TCustomComboEdit : public TCustomEdit {
 public:
  explicit TCustomComboEdit(TComponent* owner);

  bool ShowButton() const { return showButton_; }
  void SetShowButton(bool show) { showButton_ = show; }
  int32_t ButtonWidth() const { return showButton_ ? buttonWidth_ : 0; }
  void SetButtonWidth(int32_t width) { buttonWidth_ = width; }
  TGlyphKind GlyphKind() const { return glyphKind_; }
  void SetGlyphKind(TGlyphKind kind) { glyphKind_ = kind; }
  TShortCut ClickKey() const { return clickKey_; }
  void SetClickKey(TShortCut key) { clickKey_ = key; }
  bool DirectInput() const { return directInput_; }
  void SetDirectInput(bool direct) { directInput_ = direct; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

  TNotifyEvent OnButtonClick;
  // What the button does: OnButtonClick.
  virtual void ButtonClick();
  // A user's click clicks the button.
  String UserClick() override;

  // A shown button adds the look "editbutton", and "ellipsis" for its ellipsis glyph.
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void DoKeyPress(char16_t key) override;
  // Whether the click key clicks the button now (shown and enabled).
  virtual bool ClickKeyActive() const;
  // The button's width scales with the edit.
  void ChangeScale(int32_t m, int32_t d) override;

 private:
  bool showButton_ = true;
  int32_t buttonWidth_ = 21;
  TGlyphKind glyphKind_ = TGlyphKind::gkDefault;
  TShortCut clickKey_ = scAlt | VK_DOWN;
  bool directInput_ = true;
  bool autoSize_ = true;
};

class TComboEdit : public TCustomComboEdit {
 public:
  explicit TComboEdit(TComponent* owner) : TCustomComboEdit(owner) {}
};

enum class TCalendarStyle : uint8_t { csPopup, csDialog };

class TCustomDateEdit : public TCustomComboEdit {
 public:
  explicit TCustomDateEdit(TComponent* owner);

  // The date of the text, 0 when the text is empty or not a date.
  TDateTime Date() const;
  // Shows the date; 0 empties the text.
  void SetDate(TDateTime date);
  bool CheckOnExit() const { return checkOnExit_; }
  void SetCheckOnExit(bool check) { checkOnExit_ = check; }
  bool DefaultToday() const { return defaultToday_; }
  void SetDefaultToday(bool today) { defaultToday_ = today; }
  TCalendarStyle CalendarStyle() const { return calendarStyle_; }
  void SetCalendarStyle(TCalendarStyle style) { calendarStyle_ = style; }
  const String& DialogTitle() const { return dialogTitle_; }
  void SetDialogTitle(const String& title) { dialogTitle_ = title; }
  // Raises EConvertError when the text is neither empty nor a date.
  void CheckValidDate() const;

  void DoEnter() override;
  void DoExit() override;
  const TPropertyTable& Published() const override;

 private:
  bool checkOnExit_ = false;
  bool defaultToday_ = false;
  TCalendarStyle calendarStyle_ = TCalendarStyle::csPopup;
  String dialogTitle_;
};

class TDateEdit : public TCustomDateEdit {
 public:
  explicit TDateEdit(TComponent* owner) : TCustomDateEdit(owner) {}
};

// The date's text in the short-date format; empty for 0.
String DateEditText(TDateTime date);
