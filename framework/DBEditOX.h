// DBEditOX: the plug-in's own edit controls: thin descendants of the platform's edits with one
// colouring rule, read-only handling through IplgPouzeProCteni and a few keyboard conveniences.
// The plug-in's forms are built from them.
//
// Colouring rule (TEditOx, TMemoOx, TComboEditOX, TRxCalcEditOx, TRxDBCalcEditOx,
// TDBComboBoxOx, TDBEditOX, TDBMemoOX, TDBDateEditOX): whenever the control is entered, left,
// enabled or disabled, or switched read-only, a disabled or read-only control takes its parent's
// colour (the button face without a parent); an editable one is painted in the window colour,
// the focused one in the tooltip background colour clInfoBk.
//
// Calculator edits round on exit: when an enabled control is left with a text other than the
// one it had when entered, a blank text becomes "0"; otherwise the blanks are removed, the
// number is read with the user's decimal separator, rounded to the decimals of the display
// format (DesetinnaMistaFormatu) by its first dropped digit (5 to 9 away from zero, 0 to 4 cut
// off) and written back as text; a text that is not a number stays as typed.
#pragma once

#include <optional>

#include "core/PomFunk.h"
#include "vcl/CurrEdit.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/ToolEdit.h"
#include "vcl/TypInfo.h"

// The tooltip background, the colour of the focused edit.
inline constexpr TColor clInfoBk = clSystemColor | 24;
// The default click key of the combo edit: Ctrl+Enter.
inline constexpr TShortCut kKlikaciKlavesaOX = scCtrl | VK_RETURN;
// The keypad's decimal key.
inline constexpr uint16_t VK_DECIMAL = 0x6E;

// The colour the rule gives a control in the given state.
TColor BarvaOx(const TControl& control, bool focused, bool readOnly);

// The number of decimals of a display format: none without a format; otherwise the characters
// after the first "." of the part before the first ";" (further "." not counted), 0 without ".".
std::optional<int> DesetinnaMistaFormatu(StringView displayFormat);
// The exit rounding of the calculator edits applied to a text (see the file comment); nullopt
// when the text is not a number and stays as typed.
std::optional<String> ZaokrouhlenyText(StringView text, StringView displayFormat);

// The colouring rule and read-only handling on top of a platform edit.
template <class Base>
class TOxBarva : public Base, public IplgPouzeProCteni {
 public:
  explicit TOxBarva(TComponent* owner) : Base(owner) { Obarvi(); }

  // Switches read-only and repaints by the rule.
  void SetReadOnly(bool readOnly) {
    Base::SetReadOnly(readOnly);
    Obarvi();
  }
  void NastavPouzeProCteni(bool readOnly) override { SetReadOnly(readOnly); }
  void SetEnabled(bool enabled) override {
    Base::SetEnabled(enabled);
    Obarvi();
  }
  void DoEnter() override {
    focused_ = true;
    Obarvi();
    Base::DoEnter();
  }
  void DoExit() override {
    Base::DoExit();
    focused_ = false;
    Obarvi();
  }
  // Applies the colouring rule now.
  void Obarvi() { this->SetColor(BarvaOx(*this, focused_, this->ReadOnly())); }

  const TPropertyTable& Published() const override {
    static const TPropertyTable table(Base::Published(), {
        BoolProperty<TOxBarva>(u"ReadOnly", &TOxBarva::ReadOnly, &TOxBarva::SetReadOnly),
    });
    return table;
  }

 private:
  bool focused_ = false;
};

class TEditOx : public TOxBarva<TEdit> {
 public:
  explicit TEditOx(TComponent* owner) : TOxBarva<TEdit>(owner) {}
};

class TMemoOx : public TOxBarva<TMemo> {
 public:
  explicit TMemoOx(TComponent* owner) : TOxBarva<TMemo>(owner) {}
};

// The combo edit with an ellipsis button. The click key (Ctrl+Enter by default) clicks the
// button only while the button is shown and the edit is not read-only; the line feed that
// Ctrl+Enter types on some keyboards right after it is swallowed. With AutoHint (on by default)
// the hint is the default hint while the text fits beside the button, and
// Format("%s\r[%s]", [text, default hint]) when it does not; the default hint is whatever the
// program last set as the hint.
class TComboEditOX : public TOxBarva<TComboEdit> {
 public:
  explicit TComboEditOX(TComponent* owner);
  bool AutoHint() const { return autoHint_; }
  void SetAutoHint(bool autoHint);
  const String& DefaultHint() const { return defaultHint_; }
  // Recomputes the automatic hint (after the text or the size changed).
  void AktualizujHint();
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  const TPropertyTable& Published() const override;

 protected:
  bool ClickKeyActive() const override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void DoKeyPress(char16_t key) override;
  void TextChanged() override;

 private:
  bool autoHint_ = true;
  String defaultHint_;
  String lastAutoHint_;
  bool swallowLineFeed_ = false;
};

class TRxCalcEditOx : public TOxBarva<TRxCalcEdit> {
 public:
  explicit TRxCalcEditOx(TComponent* owner);
  void DoEnter() override;
  void DoExit() override;

 private:
  String textOnEntry_;
};

class TDBCheckBoxOx : public TDBCheckBox {
 public:
  explicit TDBCheckBoxOx(TComponent* owner);
};

// With EmptyIfNull (off by default) a Null field shows an empty text. A numeric field that is not
// read-only is rounded on exit like TRxCalcEditOx; the rounded text is written into the field when
// the field can be modified.
class TRxDBCalcEditOx : public TOxBarva<TRxDBCalcEdit> {
 public:
  explicit TRxDBCalcEditOx(TComponent* owner);
  bool EmptyIfNull() const { return emptyIfNull_; }
  void SetEmptyIfNull(bool empty);
  void DoEnter() override;
  void DoExit() override;
  const TPropertyTable& Published() const override;

 protected:
  String NullText() const override;

 private:
  bool emptyIfNull_ = false;
  String textOnEntry_;
};

// Automatic fill on, automatic completion off. With EnableNull (on by default) Delete and the
// keypad's decimal key clear the field to Null when it can be modified, and the hint names the
// Delete key.
class TDBComboBoxOx : public TOxBarva<TDBComboBox> {
 public:
  explicit TDBComboBoxOx(TComponent* owner);
  bool EnableNull() const { return enableNull_; }
  void SetEnableNull(bool enable);
  bool AutoFill() const { return autoFill_; }
  void SetAutoFill(bool fill) { autoFill_ = fill; }
  bool AutoComplete() const { return autoComplete_; }
  void SetAutoComplete(bool complete) { autoComplete_ = complete; }
  void DoEnter() override;
  const TPropertyTable& Published() const override;

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  void DoplnHint();
  bool enableNull_ = true;
  bool autoFill_ = true;
  bool autoComplete_ = false;
};

enum class TTypeChar : uint8_t { tcNumerals, tcAll };

// With CharType tcNumerals the characters from the blank up to code 255 other than digits are
// refused.
class TDBEditOX : public TOxBarva<TDBEdit> {
 public:
  explicit TDBEditOX(TComponent* owner) : TOxBarva<TDBEdit>(owner) {}
  TTypeChar CharType() const { return charType_; }
  void SetCharType(TTypeChar type) { charType_ = type; }
  const TPropertyTable& Published() const override;

 protected:
  void DoKeyPress(char16_t key) override;

 private:
  TTypeChar charType_ = TTypeChar::tcAll;
};

// Ctrl+A selects the whole text.
class TDBMemoOX : public TOxBarva<TDBMemo> {
 public:
  explicit TDBMemoOX(TComponent* owner) : TOxBarva<TDBMemo>(owner) {}

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
};

// The calendar as a dialog and the date checked on exit. The today shortcut (Ctrl+D by default)
// writes today's date into the field when the field can be modified and the control is not
// read-only; the key goes no further in any case.
class TDBDateEditOX : public TOxBarva<TDBDateEdit> {
 public:
  explicit TDBDateEditOX(TComponent* owner);
  TShortCut TodayShortcut() const { return todayShortcut_; }
  void SetTodayShortcut(TShortCut shortcut) { todayShortcut_ = shortcut; }
  const TPropertyTable& Published() const override;

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TShortCut todayShortcut_ = scCtrl | 'D';
};
