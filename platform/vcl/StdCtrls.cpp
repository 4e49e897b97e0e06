// StdCtrls: text editing, button clicks, check states and combo selection.
#include "vcl/StdCtrls.h"

#include <algorithm>

#include "vcl/Forms.h"

namespace {

// UTF-16 high surrogates run from 0xD800 to 0xDBFF; a code point above 0xFFFF is stored as one of
// these followed by a low surrogate.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
// UTF-16 low surrogates run from 0xDC00 to 0xDFFF, the second unit of a pair.
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Built anew on each call. It is called only while a static property table is first built, so it
// runs once per table that lists it.
TPropInfo CaptionProperty() {
  return StringProperty<TControl>(u"Caption", &TControl::Caption, &TControl::SetCaption);
}
TPropInfo TextProperty() { return StringProperty<TControl>(u"Text", &TControl::Text, &TControl::SetText); }

}  // namespace

// --- TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {}

// Moves the focus to the linked control instead of the label. It works only when a focus control
// is set, the letter matches the caption's accelerator, the label is showing and the target can
// take the focus.
bool TLabel::DialogChar(char16_t letter) {
  TWinControl* target = focusControl_.get();
  if (!target || Accelerator() != letter || !Showing() || !target->CanFocus()) return false;
  target->SetFocus();
  return true;
}

// Scales as the base does first. Then an autosized one-line label is made at least as high as its
// caption in its current font, and it never ends up lower than the base scaling left it.
void TLabel::ChangeScale(int32_t m, int32_t d) {
  TGraphicControl::ChangeScale(m, d);
  if (!autoSize_ || wordWrap_) return;
  // A line of text grows a little faster than the font's height: the label takes its line's.
  TCanvas measure;
  // A separate canvas takes a copy of the label's font, so the caption is measured in that font
  // without drawing anything.
  measure.Font().Assign(Font());
  SetBounds(Left(), Top(), Width(), std::max(Height(), measure.TextHeight(Caption())));
}

void TLabel::Describe(ControlView& view) const {
  TControl::Describe(view);
  view.kind = u"label";
  // Without the hotkey marker, so the view carries the caption as it is read.
  view.text = StripHotkey(Caption());
  if (wordWrap_) view.traits.push_back(u"wordwrap");
  if (transparent_) view.traits.push_back(u"transparent");
}

const TPropertyTable& TLabel::Published() const {
  // Built on first call from TControl's static properties plus the label's own, and shared by
  // every label afterwards.
  static const TPropertyTable table(TControl::StaticProperties(), {
      CaptionProperty(),
      ObjectProperty<TLabel, TWinControl>(u"FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl),
      BoolProperty<TLabel>(u"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap),
      BoolProperty<TLabel>(u"AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize),
      BoolProperty<TLabel>(u"Transparent", &TLabel::Transparent, &TLabel::SetTransparent),
  });
  return table;
}

// --- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomEdit::SetPasswordChar(char16_t c) {
  passwordChar_ = c;
  Invalidate();
}

// Clamps the start into the text and collapses the selection to a caret. To select a range, set
// the start before the length, since this call resets the length. Example: with 5 units, a start
// of 9 becomes 5.
void TCustomEdit::SetSelStart(int32_t start) {
  selStart_ = std::clamp<int32_t>(start, 0, static_cast<int32_t>(TextLength()));
  selLength_ = 0;
}

void TCustomEdit::SetSelLength(int32_t length) {
  // Clamps the length to what remains after the start. Example: with 5 units and start 3, a length
  // of 10 becomes 2.
  selLength_ = std::clamp<int32_t>(length, 0, static_cast<int32_t>(TextLength()) - selStart_);
}

void TCustomEdit::SelectAll() {
  selStart_ = 0;
  selLength_ = static_cast<int32_t>(TextLength());
}

// Takes the selection's UTF-16 units as they stand, with no clamping of its own.
String TCustomEdit::SelText() const { return Text().substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_)); }

void TCustomEdit::DoEnter() {
  // The whole text is selected before the base DoEnter runs, so anything that runs there already
  // sees the selection.
  if (autoSelect_) SelectAll();
  TWinControl::DoEnter();
}

// ReplaceSelection sets its own caret after ReplaceText, so a change that reaches this method
// during typing (as a memo's SetText does) still ends with the caret after the inserted piece.
void TCustomEdit::TextChanged() {
  // Text set from code puts the caret at the end.
  selStart_ = static_cast<int32_t>(TextLength());
  selLength_ = 0;
  Fire(OnChange, this);
}

void TCustomEdit::ReplaceSelection(StringView insert) {
  const size_t size = TextLength();
  // The stored selection may lie beyond a text that changed since it was set, so start and length
  // are clamped into the current text first.
  const auto start = static_cast<size_t>(std::clamp<int32_t>(selStart_, 0, static_cast<int32_t>(size)));
  const auto length = std::min(static_cast<size_t>(std::max(selLength_, 0)), size - start);
  StringView piece = insert;
  if (maxLength_ > 0) {
    // Room is MaxLength minus the text that stays outside the selection, and never below zero.
    // Example: MaxLength 5, 4 units, a 1-unit selection and "abc" typed leaves 5 - 3 = 2, so "ab"
    // goes in. A text already longer than MaxLength gets room 0.
    const size_t room = static_cast<size_t>(maxLength_) - std::min(static_cast<size_t>(maxLength_), size - length);
    piece = piece.substr(0, room);
  }
  ReplaceText(start, length, piece);
  // The caret goes after what was actually inserted, which may be less than was asked for.
  selStart_ = static_cast<int32_t>(start + piece.size());
  selLength_ = 0;
}

size_t TCustomEdit::CharacterUnits(size_t at, bool before) const {
  const size_t size = TextLength();
  // With fewer than two units on the asked side there can be no pair, so the answer is 1.
  if (before ? at < 2 : at + 2 > size) return 1;
  const size_t high = before ? at - 2 : at;
  // Example: in "a" followed by a pair (3 units), the character before position 3 starts at unit
  // 1; units 1 and 2 form the pair, so the answer is 2.
  return IsHighSurrogate(TextUnit(high)) && IsLowSurrogate(TextUnit(high + 1)) ? 2 : 1;
}

void TCustomEdit::DoKeyDown(uint16_t& key, TShiftState) {
  // Only Delete is handled here; typed characters and Backspace come through DoKeyPress.
  if (key != VK_DELETE || readOnly_) return;
  // With no selection, the character after the caret becomes the selection (both units of a pair),
  // and the caret at the end deletes nothing.
  if (selLength_ == 0) {
    const auto caret = static_cast<size_t>(std::max(selStart_, 0));
    if (caret >= TextLength()) return;
    selLength_ = static_cast<int32_t>(CharacterUnits(caret, false));
  }
  ReplaceSelection(StringView());
}

namespace {

// One position of an edit mask: a literal, or a class of characters it takes.
struct TMaskPosition {
  // A nonzero value is shown as is and the caret skips it.
  char16_t literal = 0;  // 0 for a position the user fills
  // One of the mask's class letters, or 0 for a literal.
  char16_t kind = 0;     // 0 9 # L l A a C c
};

// One entry per unit of the shaped text; blank fills unfilled positions, and upper is set by ">"
// anywhere in the body.
struct TParsedMask {
  std::vector<TMaskPosition> positions;
  char16_t blank = u'_';
  bool upper = false;
};

TParsedMask ParseMask(StringView mask) {
  TParsedMask parsed;
  // The body ends at the first ";" that is not escaped; then the flag and the blank.
  size_t end = mask.size();
  // A backslash skips the next character, so an escaped ";" does not end the body.
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == u'\\') {
      ++i;
    } else if (mask[i] == u';') {
      end = i;
      break;
    }
  }
  // The part between the first and second ";" is the literals-kept flag, which is not read here;
  // the character after the second ";" is the blank. Example: "00/00;1;*" gives fill, fill,
  // literal "/", fill, fill and the blank "*".
  if (end < mask.size()) {
    const size_t second = mask.find(u';', end + 1);
    if (second != StringView::npos && second + 1 < mask.size()) parsed.blank = mask[second + 1];
  }
  for (size_t i = 0; i < end; ++i) {
    const char16_t c = mask[i];
    // An escaped character becomes a literal. A backslash at the very end of the body falls
    // through and becomes a literal backslash itself.
    if (c == u'\\' && i + 1 < end) {
      parsed.positions.push_back({mask[++i], 0});
    } else if (c == u'>' ) {
      parsed.upper = true;
    } else if (c == u'<' || c == u'!') {
      continue;
    } else if (String(u"09#LlAaCc").find(c) != String::npos) {
      parsed.positions.push_back({0, c});
    } else {
      parsed.positions.push_back({c, 0});
    }
  }
  return parsed;
}

// A letter here is any character whose upper and lower case differ, so a character without case is
// refused where a letter is required. Each lower-case kind takes the same characters as its
// upper-case one.
bool Takes(char16_t kind, char16_t c) {
  const bool digit = c >= u'0' && c <= u'9';
  const bool letter = AnsiUpperChar(c) != AnsiLowerChar(c);
  switch (kind) {
    case u'0':
    case u'9':
      return digit;
    case u'#':
      return digit || c == u'+' || c == u'-';
    case u'L':
    case u'l':
      return letter;
    case u'A':
    case u'a':
      return letter || digit;
    default:
      // One position holds one unit: never half of a surrogate pair.
      return c >= 0x20 && !IsHighSurrogate(c) && !IsLowSurrogate(c);
  }
}

}  // namespace

void TCustomEdit::MaskKeyPress(char16_t key) {
  // The mask is parsed again on every keystroke, so a changed EditMask applies from the next key
  // on.
  const TParsedMask mask = ParseMask(editMask_);
  String text = Text();
  // The text always has the mask's shape: literals in place, blanks where nothing was typed.
  if (text.size() != mask.positions.size()) {
    String shaped;
    for (size_t i = 0; i < mask.positions.size(); ++i) {
      const TMaskPosition& p = mask.positions[i];
      shaped += p.literal ? p.literal : (i < text.size() && Takes(p.kind, text[i]) ? text[i] : mask.blank);
    }
    text = shaped;
  }
  auto caret = static_cast<size_t>(std::min<int32_t>(selStart_, static_cast<int32_t>(text.size())));
  // Backspace steps back over literals, then blanks the fill position before the caret. Example:
  // "12/34" with the caret at 3 skips "/" and gives "1_/34" with the caret at 1.
  if (key == u'\b') {
    while (caret > 0 && mask.positions[caret - 1].literal) --caret;
    if (caret == 0) return;
    text[--caret] = mask.blank;
  } else {
    // Other control characters are ignored; the selection length plays no part in masked typing.
    if (key < 0x20) return;
    while (caret < text.size() && mask.positions[caret].literal) ++caret;
    if (caret >= text.size() || !Takes(mask.positions[caret].kind, key)) return;
    text[caret++] = mask.upper ? AnsiUpperChar(key) : key;
    while (caret < text.size() && mask.positions[caret].literal) ++caret;
  }
  // The caret is set after SetText, so it replaces the end position TextChanged gives whenever the
  // change reaches it.
  SetText(text);
  selStart_ = static_cast<int32_t>(caret);
  selLength_ = 0;
}

void TCustomEdit::DoKeyPress(char16_t key) {
  // Read-only is checked first, so a masked edit refuses typing as well.
  if (readOnly_) return;
  if (!editMask_.empty()) return MaskKeyPress(key);
  if (key == u'\b') {
    // With no selection, Backspace selects the character before the caret (2 units for a pair) and
    // then deletes the selection like any other.
    if (selLength_ == 0) {
      const auto caret = static_cast<size_t>(std::clamp<int32_t>(selStart_, 0, static_cast<int32_t>(TextLength())));
      if (caret == 0) return;
      const size_t units = CharacterUnits(caret, true);
      selStart_ = static_cast<int32_t>(caret - units);
      selLength_ = static_cast<int32_t>(units);
    }
    ReplaceSelection(StringView());
    return;
  }
  if (key < 0x20) return;
  // Each keystroke inserts one unit; the two halves of a pair arrive as separate keys.
  ReplaceSelection(StringView(&key, 1));
}

void TCustomEdit::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"edit";
  // One password character per UTF-16 unit, so a surrogate pair shows as two.
  view.text = passwordChar_ ? String(Text().size(), passwordChar_) : Text();
  view.readOnly = readOnly_;
  if (passwordChar_) view.traits.push_back(u"password");
}

// --- TGroupBox

void TGroupBox::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"group";
  view.text = StripHotkey(Caption());
}

const TPropertyTable& TGroupBox::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {CaptionProperty()});
  return table;
}

const TPropertyTable& TEdit::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      TextProperty(),
      BoolProperty<TCustomEdit>(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly),
      IntProperty<TCustomEdit>(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength),
      CharProperty<TCustomEdit>(u"PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar),
      BoolProperty<TCustomEdit>(u"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect),
      StringProperty<TCustomEdit>(u"EditMask", &TCustomEdit::EditMask, &TCustomEdit::SetEditMask),
  });
  return table;
}

// --- TCustomMemo

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner) {
  // The last line gets no line break after it, and focusing a memo does not select its whole text.
  lines_.SetTrailingLineBreak(false);
  SetAutoSelect(false);
}

// The lines are joined again on every call, so TextLength and TextUnit rebuild the whole text each
// time.
String TCustomMemo::Text() const { return lines_.Text(); }

void TCustomMemo::SetText(const String& text) {
  // An unchanged text returns early, so it fires no OnChange and keeps the caret.
  if (text == Text()) return;
  lines_.SetText(text);
  // A text ending in a line break keeps its empty last line.
  if (text.ends_with(u"\n") || text.ends_with(u"\r")) lines_.Add(String());
  TextChanged();
  Invalidate();
}

bool TCustomMemo::WantsKey(uint16_t key) const {
  // Return is claimed only when the memo wants returns; the arrow keys always are.
  return (key == VK_RETURN && wantReturns_) || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TCustomMemo::ReplaceText(size_t start, size_t length, StringView piece) {
  String text = Text();
  // The whole text is rebuilt, spliced and set again, so SetText's TextChanged fires OnChange for
  // each keystroke.
  text.replace(start, length, piece);
  SetText(text);
}

void TCustomMemo::DoKeyPress(char16_t key) {
  if (key == u'\r') {
    // Return inserts CR LF through ReplaceSelection, so MaxLength and the selection apply. When
    // read-only or not wanting returns, it is swallowed here.
    if (!ReadOnly() && wantReturns_) ReplaceSelection(u"\r\n");
    return;
  }
  TCustomEdit::DoKeyPress(key);
}

void TCustomMemo::Describe(ControlView& view) const {
  TCustomEdit::Describe(view);
  view.kind = u"memo";
  // The memo's lines replace whatever items the base view holds.
  view.items.clear();
  for (int i = 0; i < lines_.Count(); ++i) view.items.push_back(lines_[i]);
}

const TPropertyTable& TMemo::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      BoolProperty<TCustomEdit>(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly),
      IntProperty<TCustomEdit>(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength),
      EnumProperty<TCustomMemo>(u"ScrollBars", {u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth"},
                                &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars),
      BoolProperty<TCustomMemo>(u"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap),
      BoolProperty<TCustomMemo>(u"WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns),
  });
  return table;
}

// --- TButton

TButton::TButton(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TButton::Click() {
  // The form gets the button's modal result before OnClick runs, even when it is mrNone. A handler
  // can therefore set the form's result again.
  if (TCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

bool TButton::DialogChar(char16_t letter) {
  // The accelerator clicks the button without moving the focus.
  if (Accelerator() != letter || !Showing() || !EffectivelyEnabled()) return false;
  Click();
  return true;
}

void TButton::DoKeyDown(uint16_t& key, TShiftState) {
  // Space clicks the button but leaves the key as it is.
  if (key == VK_SPACE) Click();
}

void TButton::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"button";
  view.text = StripHotkey(Caption());
  if (default_) view.traits.push_back(u"default");
  if (cancel_) view.traits.push_back(u"cancel");
}

const TPropertyTable& TButton::StaticProperties() {
  // Kept apart from Published so that other tables can be built on top of the button's properties.
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      CaptionProperty(),
      BoolProperty<TButton>(u"Default", &TButton::Default, &TButton::SetDefault),
      BoolProperty<TButton>(u"Cancel", &TButton::Cancel, &TButton::SetCancel),
      IntProperty<TButton>(u"ModalResult", &TButton::ModalResult, &TButton::SetModalResult),
  });
  return table;
}

const TPropertyTable& TButton::Published() const { return StaticProperties(); }

// --- TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TCheckBox::SetState(TCheckBoxState state) {
  // Setting the state it already has does nothing and fires no OnClick.
  if (state == state_) return;
  state_ = state;
  Invalidate();
  // Click runs after the state is stored and the box invalidated, so OnClick sees the new state.
  Click();
}

void TCheckBox::Toggle() {
  // Cycles unchecked, checked, then grayed when AllowGrayed is set, otherwise back to unchecked;
  // grayed goes to unchecked.
  switch (state_) {
    case TCheckBoxState::cbUnchecked:
      SetState(TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked:
      SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
      break;
    case TCheckBoxState::cbGrayed:
      SetState(TCheckBoxState::cbUnchecked);
      break;
  }
}

String TCheckBox::UserClick() {
  Toggle();
  // An empty string reports success; UserChoose returns a message when it cannot act.
  return String();
}

bool TCheckBox::DialogChar(char16_t letter) {
  // Unlike the button's, the accelerator needs a box that can take the focus; it focuses the box,
  // then toggles it.
  if (Accelerator() != letter || !CanFocus()) return false;
  SetFocus();
  Toggle();
  return true;
}

void TCheckBox::DoKeyDown(uint16_t& key, TShiftState) {
  if (key == VK_SPACE) Toggle();
}

void TCheckBox::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"check";
  view.text = StripHotkey(Caption());
  // True only for cbChecked; a grayed box reports false and the "grayed" trait.
  view.checked = Checked();
  if (state_ == TCheckBoxState::cbGrayed) view.traits.push_back(u"grayed");
}

const TPropertyTable& TCheckBox::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      CaptionProperty(),
      BoolProperty<TCheckBox>(u"Checked", &TCheckBox::Checked, &TCheckBox::SetChecked),
      EnumProperty<TCheckBox>(u"State", {u"cbUnchecked", u"cbChecked", u"cbGrayed"}, &TCheckBox::State,
                              &TCheckBox::SetState),
      BoolProperty<TCheckBox>(u"AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed),
  });
  return table;
}

// --- TComboBox

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
}

// The stored index is not cleared when items are removed, so it is checked here. Example: index 3
// with 2 items left gives -1.
int32_t TComboBox::ItemIndex() const { return itemIndex_ < items_.Count() ? itemIndex_ : -1; }

void TComboBox::SetItemIndex(int32_t index) {
  // Any index outside the items clears the selection and empties the text. Since it uses
  // TControl's SetText directly, no OnChange fires.
  itemIndex_ = index >= 0 && index < items_.Count() ? index : -1;
  TControl::SetText(itemIndex_ >= 0 ? items_[itemIndex_] : String());
}

void TComboBox::Choose(int32_t index) {
  // The selection is made before the events, so both handlers see the new item and text.
  SetItemIndex(index);
  Fire(OnChange, this);
  Fire(OnSelect, this);
}

String TComboBox::UserChoose(const String& item) {
  // Exact match on the item text; the first match wins.
  for (int i = 0; i < items_.Count(); ++i) {
    if (items_[i] == item) {
      Choose(i);
      return String();
    }
  }
  return Name() + u" has no item " + item;
}

void TComboBox::DoKeyDown(uint16_t& key, TShiftState shift) {
  const int32_t count = items_.Count();
  if (shift.ctrl || shift.alt || count == 0) return;
  const int32_t current = ItemIndex();
  // The page step is one less than the drop-down count, but at least 1. Example: a count of 8
  // pages 7 items.
  const std::optional<int32_t> next = ListKeyTarget(key, current, count, std::max(1, dropDownCount_ - 1));
  if (!next) return;
  // Once a target comes back, the key is consumed, but events fire only when the item changes.
  key = 0;
  if (*next != current) Choose(*next);
}

void TComboBox::DoKeyPress(char16_t key) {
  if (style_ == TComboBoxStyle::csDropDownList) {
    // Typing picks the next item that starts with the character.
    const int count = items_.Count();
    for (int step = 1; step <= count; ++step) {
      // The search starts after the current item and wraps around. With nothing selected (-1), it
      // starts at the first item. Example: 3 items, current 2, step 1 checks item 0.
      const int i = (ItemIndex() + step + count) % count;
      // The comparison ignores case and uses only the first unit of each item.
      if (!items_[i].empty() && AnsiUpperChar(items_[i][0]) == AnsiUpperChar(key)) {
        Choose(i);
        return;
      }
    }
    return;
  }
  // Typed text goes to the end, in place; Backspace takes the last character, both halves of a
  // surrogate pair.
  const String& text = StoredText();
  const size_t size = text.size();
  // Other control characters return before anything changes.
  if (key != u'\b' && key < 0x20) return;
  // Typed text no longer matches a chosen item, so the selection is dropped.
  itemIndex_ = -1;
  if (key != u'\b') {
    // The character always goes at the end, wherever a caret might be.
    ReplaceStoredText(size, 0, StringView(&key, 1));
  } else if (size > 0) {
    // Example: a text ending in a pair takes 2 units off; a text ending in a lone low surrogate
    // takes 1.
    const size_t units = size >= 2 && IsLowSurrogate(text[size - 1]) && IsHighSurrogate(text[size - 2]) ? 2 : 1;
    ReplaceStoredText(size - units, units, StringView());
  }
  // Fires even when Backspace met an empty text and nothing was removed.
  Fire(OnChange, this);
}

void TComboBox::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"combo";
  view.itemIndex = ItemIndex();
  // The drop-down count goes out through the view's maximum field.
  view.maximum = dropDownCount_;
  for (int i = 0; i < items_.Count(); ++i) view.items.push_back(items_[i]);
}

const TPropertyTable& TComboBox::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      TextProperty(),
      IntProperty<TComboBox>(u"ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex),
      EnumProperty<TComboBox>(u"Style",
                              {u"csDropDown", u"csSimple", u"csDropDownList", u"csOwnerDrawFixed",
                               u"csOwnerDrawVariable"},
                              &TComboBox::Style, &TComboBox::SetStyle),
      BoolProperty<TComboBox>(u"Sorted", &TComboBox::Sorted, &TComboBox::SetSorted),
      IntProperty<TComboBox>(u"DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount),
  });
  return table;
}
