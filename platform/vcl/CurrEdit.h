// CurrEdit: the calculator edit: a combo edit that holds a number.
//
// Value is the number. While the control is not focused it shows the value by DisplayFormat (a
// FormatFloat pattern; empty shows the plain number); when it gets the focus it shows the plain
// number to edit. Typing takes digits, a minus sign, blanks and the decimal separator ("." and ","
// both type the separator of FormatSettings); other characters are refused. Leaving the control
// reads the text (blanks and thousands separators are ignored): a number becomes the value and is
// shown formatted; a text that is not a number stays as typed and the value keeps its last
// number. An empty text is the value 0. With MaxValue different from MinValue the value is kept
// within MinValue..MaxValue: a number beyond either bound is taken as that bound. The button
// shows no calculator on this platform: it runs OnButtonClick only.
#pragma once

#include <optional>

#include "vcl/ToolEdit.h"

class TCustomNumEdit : public TCustomComboEdit {
 public:
  explicit TCustomNumEdit(TComponent* owner);

  // The number of the text when it is one, else the last number.
  double Value() const;
  void SetValue(double value);
  int32_t AsInteger() const;
  const String& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& format);
  double MinValue() const { return minValue_; }
  void SetMinValue(double value) { minValue_ = value; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double value) { maxValue_ = value; }

  void DoEnter() override;
  void DoExit() override;
  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 protected:
  void DoKeyPress(char16_t key) override;
  // The text the value shows when the control is not focused.
  String FormattedText(double value) const;
  // The number a text stands for, if any (an empty text is 0).
  static std::optional<double> ParseNumber(StringView text);
  // Shows the value: formatted, or plain while focused.
  void ShowValue();
  bool HasFocus() const { return hasFocus_; }
  // What entering does before OnEnter: a number becomes the value and is shown plain.
  void EnterFocus();
  // What leaving does before OnExit: a number becomes the value and is shown formatted.
  void LeaveFocus();

 private:
  // The number kept within the range, when one is set.
  double VRozsahu(double value) const;

  double value_ = 0;
  double minValue_ = 0;
  double maxValue_ = 0;
  String displayFormat_;
  bool hasFocus_ = false;
};

class TRxCalcEdit : public TCustomNumEdit {
 public:
  explicit TRxCalcEdit(TComponent* owner) : TCustomNumEdit(owner) {}
};
