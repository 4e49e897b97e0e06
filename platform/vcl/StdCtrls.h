// StdCtrls: labels, edits, memos, buttons, check boxes and combo boxes.
//
// Typing goes through OnKeyPress (a handler may change or zero the character) and then edits the
// text at the selection: a printable character replaces the selection, #8 deletes it or the
// character before the caret, Delete the one after it. A character is a code point: Backspace and
// Delete take both halves of a surrogate pair, so they never leave half of one behind. An edit's
// text is changed in place, so typing takes time in proportion to what is typed, not to the text
// (a memo, whose text is its lines, still rewrites them per keystroke). A read-only edit takes no
// typing. Edits select their whole text
// when they get the focus, so typing into a freshly focused edit replaces its text.
// A button's click first gives its form the button's modal result and then runs OnClick (or the
// linked action), so a handler may reset the modal result to keep the form open. Setting a check
// box's Checked to a new value fires OnClick, as a user's click does.
#pragma once

#include <any>

#include "rtl/StringList.h"
#include "vcl/Controls.h"

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  // The control that Alt+accelerator of the caption focuses.
  TWinControl* FocusControl() const { return focusControl_.get(); }
  void SetFocusControl(TWinControl* control) { focusControl_ = control; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap) { wordWrap_ = wrap; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }

  bool DialogChar(char16_t letter) override;
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 protected:
  // An autosized label of one line stays as high as a line of its scaled font.
  void ChangeScale(int32_t m, int32_t d) override;

 private:
  Ref<TWinControl> focusControl_;
  bool wordWrap_ = false;
  bool autoSize_ = true;
  bool transparent_ = false;
};

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t length) { maxLength_ = length; }
  // Shown instead of every character when not 0.
  char16_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char16_t c);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
  // The selection: start and length in UTF-16 units; the caret is at its end.
  int32_t SelStart() const { return selStart_; }
  int32_t SelLength() const { return selLength_; }
  void SetSelStart(int32_t start);
  void SetSelLength(int32_t length);
  void SelectAll();
  String SelText() const;
  void Clear() { SetText(String()); }
  // An edit mask ("99 \\ 9999;1; ": digits 0/9, letters L/l, letters or digits A/a, any C/c, "\"
  // before a literal, then ";" the literals-kept flag and ";" the blank). With a mask, typing fills
  // the mask's positions in order, literals stay in place, a character the position does not take
  // is refused and Backspace blanks the position before the caret.
  const String& EditMask() const { return editMask_; }
  void SetEditMask(const String& mask) { editMask_ = mask; }

  TNotifyEvent OnChange;

  bool TakesFocus() const override { return true; }
  void DoEnter() override;
  void Describe(ControlView& view) const override;

 protected:
  void TextChanged() override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void DoKeyPress(char16_t key) override;
  // Replaces the selection with `text` (typing and deleting end here).
  void ReplaceSelection(StringView text);
  // The text's length and one unit of it, and a change of a range of it. An edit works on its
  // stored text in place, so each keystroke costs the same however long the text is; a memo,
  // whose text is its lines, overrides them.
  virtual size_t TextLength() const { return StoredText().size(); }
  virtual char16_t TextUnit(size_t index) const { return StoredText()[index]; }
  virtual void ReplaceText(size_t start, size_t length, StringView piece) { ReplaceStoredText(start, length, piece); }

 private:
  // How many units the character before (or after) position `at` takes: 2 for a surrogate pair.
  size_t CharacterUnits(size_t at, bool before) const;

  bool readOnly_ = false;
  int32_t maxLength_ = 0;
  char16_t passwordChar_ = 0;
  bool autoSelect_ = true;
  int32_t selStart_ = 0;
  int32_t selLength_ = 0;
  String editMask_;
  void MaskKeyPress(char16_t key);
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
  const TPropertyTable& Published() const override;
};

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit: its text is its lines joined by CR LF.
class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* owner);
  TStringList& Lines() { return lines_; }
  const TStringList& Lines() const { return lines_; }
  String Text() const override;
  void SetText(const String& text) override;
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle bars) { scrollBars_ = bars; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap) { wordWrap_ = wrap; }
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool want) { wantReturns_ = want; }

  bool WantsKey(uint16_t key) const override;
  void Describe(ControlView& view) const override;

 protected:
  void DoKeyPress(char16_t key) override;
  size_t TextLength() const override { return Text().size(); }
  char16_t TextUnit(size_t index) const override { return Text()[index]; }
  void ReplaceText(size_t start, size_t length, StringView piece) override;

 private:
  TStringList lines_;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
  const TPropertyTable& Published() const override;
};

// A frame with a caption around a group of controls.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner) : TWinControl(owner) {}
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  // Enter clicks the default button (unless another button has the focus).
  bool Default() const { return default_; }
  void SetDefault(bool isDefault) { default_ = isDefault; }
  // Escape clicks the cancel button.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }

  void Click() override;
  bool TakesFocus() const override { return true; }
  bool DialogChar(char16_t letter) override;
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);
  bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
  void SetChecked(bool checked) { SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  // A change fires OnClick.
  void SetState(TCheckBoxState state);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool allow) { allowGrayed_ = allow; }
  // What a user's click does: the next state (unchecked, checked, grayed when allowed).
  void Toggle();
  String UserClick() override;

  bool TakesFocus() const override { return true; }
  bool DialogChar(char16_t letter) override;
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
  bool allowGrayed_ = false;
};

enum class TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Items carry an attached value each (an integer key, a pointer), as std::any.
class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  TStringList& Items() { return items_; }
  const TStringList& Items() const { return items_; }
  // -1 when nothing is selected (or the selected item is gone).
  int32_t ItemIndex() const;
  // Selects an item (its text becomes the text); fires no event, as in code.
  void SetItemIndex(int32_t index);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style) { style_ = style; }
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool sorted) { items_.SetSorted(sorted); }
  int32_t DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int32_t count) { dropDownCount_ = count; }
  // What a user's choice of an item does: selects it, then OnChange and OnSelect.
  void Choose(int32_t index);
  String UserChoose(const String& item) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;

  bool TakesFocus() const override { return true; }
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 protected:
  void DoKeyPress(char16_t key) override;
  // Up and Down choose the previous and next item, Page Up and Page Down a list's height of items
  // away, Home and End the first and last (each choice fires OnChange and OnSelect, as a person's).
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TStringList items_;
  int32_t itemIndex_ = -1;
  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
  int32_t dropDownCount_ = 8;
};
