// Menus: item trees, clicks, shortcut look-up and shortcut texts.
#include "vcl/Menus.h"

#include <algorithm>

#include "rtl/Convert.h"
#include "sysrt/WindowDriver.h"
#include "vcl/ActnList.h"

// Detaches the item in three directions. It leaves its parent's list, clears each child's parent
// link so no child points at the freed item, and unregisters from its action.
TMenuItem::~TMenuItem() {
  if (TMenuItem* parent = parent_.get()) parent->Remove(*this);
  for (const Ref<TMenuItem>& ref : items_) {
    if (TMenuItem* item = ref.get()) item->parent_ = Ref<TMenuItem>();
  }
  if (TBasicAction* action = action_.get()) action->UnregisterClient(*this);
}

void TMenuItem::SetAction(TBasicAction* action) {
  // The old action is unregistered first so it stops notifying this item. Passing null only
  // unlinks.
  if (TBasicAction* old = action_.get()) old->UnregisterClient(*this);
  action_ = action;
  if (action) {
    action->RegisterClient(*this);
    ActionChanged();
  }
}

void TMenuItem::ActionChanged() {
  // Only a TCustomAction carries these values; any other action leaves the item's own settings as
  // they are.
  const auto* action = dynamic_cast<const TCustomAction*>(action_.get());
  if (!action) return;
  caption_ = action->Caption();
  shortCut_ = action->ShortCut();
  enabled_ = action->Enabled();
  visible_ = action->Visible();
  checked_ = action->Checked();
  hint_ = action->Hint();
  imageIndex_ = action->ImageIndex();
}

void TMenuItem::Prune() const {
  // Empty entries are dropped here. Count, Items, IndexOf and FindShortCut prune first, so their
  // indexes never count an empty entry.
  std::erase_if(items_, [](const Ref<TMenuItem>& ref) { return !ref; });
}

int TMenuItem::Count() const {
  Prune();
  return static_cast<int>(items_.size());
}

TMenuItem* TMenuItem::Items(int index) const {
  Prune();
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    throw Exception(u"Menu index out of range: " + IntToStr(index));
  }
  return items_[static_cast<size_t>(index)].get();
}

void TMenuItem::Add(TMenuItem& item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem& item) {
  if (&item == this) throw EInvalidOperation(u"A menu item cannot contain itself");
  // An item has one parent at a time. It leaves its old parent first, even when that is this item,
  // so inserting it again moves it.
  if (TMenuItem* old = item.parent_.get()) old->Remove(item);
  Prune();
  // Out-of-range indexes are clamped: with 3 items, Insert(10, x) puts x at 3 and Insert(-1, x)
  // puts it at 0.
  const auto at = std::clamp<int>(index, 0, static_cast<int>(items_.size()));
  items_.insert(items_.begin() + at, Ref<TMenuItem>(&item));
  item.parent_ = this;
}

void TMenuItem::Remove(TMenuItem& item) {
  std::erase_if(items_, [&](const Ref<TMenuItem>& ref) { return !ref || ref.get() == &item; });
  // The parent link is cleared only when it points here.
  if (item.parent_.get() == this) item.parent_ = Ref<TMenuItem>();
}

int TMenuItem::IndexOf(const TMenuItem& item) const {
  Prune();
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == &item) return static_cast<int>(i);
  }
  return -1;
}

void TMenuItem::Clear() {
  // The loop runs over a local list, so the recursive Clear and FreeComponent calls cannot change
  // the vector being walked.
  const std::vector<Ref<TMenuItem>> items = std::move(items_);
  items_.clear();
  for (const Ref<TMenuItem>& ref : items) {
    TMenuItem* item = ref.get();
    if (!item) continue;
    item->parent_ = Ref<TMenuItem>();
    // Clears the sub-items before freeing the item, so deeper items are taken out and freed as
    // well.
    item->Clear();
    if (TComponent* owner = item->Owner()) {
      try {
        owner->FreeComponent(*item);
      } catch (const EComponentError&) {
        // Held by its creator rather than its owner: only taken out of the menu.
      }
    }
  }
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) const {
  // scNone never matches, so an item without a shortcut is never returned.
  if (shortCut == scNone) return nullptr;
  Prune();
  for (const Ref<TMenuItem>& ref : items_) {
    TMenuItem* item = ref.get();
    // A hidden or disabled item is skipped together with its whole sub-menu. The search is
    // depth-first, and the first match in item order wins.
    if (!item || !item->Visible() || !item->Enabled()) continue;
    if (item->ShortCut() == shortCut) return item;
    if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
  }
  return nullptr;
}

void TMenuItem::Click() {
  // The OnClick handler takes precedence; the action runs only when there is no handler.
  if (!enabled_) return;
  if (OnClick) {
    OnClick(this);
  } else if (TBasicAction* action = action_.get()) {
    action->Execute();
  }
}

const TPropertyTable& TMenuItem::StaticProperties() {
  static const TPropertyTable table(TComponent::StaticProperties(), {
      StringProperty<TMenuItem>(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
      IntProperty<TMenuItem>(u"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut),
      BoolProperty<TMenuItem>(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled),
      BoolProperty<TMenuItem>(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible),
      BoolProperty<TMenuItem>(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked),
      BoolProperty<TMenuItem>(u"Default", &TMenuItem::Default, &TMenuItem::SetDefault),
      IntProperty<TMenuItem>(u"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex),
      StringProperty<TMenuItem>(u"Hint", &TMenuItem::Hint, &TMenuItem::SetHint),
      ObjectProperty<TMenuItem, TBasicAction>(u"Action", &TMenuItem::Action, &TMenuItem::SetAction),
  });
  return table;
}

const TPropertyTable& TMenuItem::Published() const { return StaticProperties(); }

// The root item belongs to the popup menu. Its sub-items are the menu's top level.
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), items_(&New<TMenuItem>(*this)) {}

namespace {

// Builds the driver's view recursively. An item with scNone gets an empty shortcut text.
std::vector<MenuItemView> MenuViews(const TMenuItem& parent) {
  std::vector<MenuItemView> views;
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem& item = *parent.Items(i);
    views.push_back({item.Caption(), item.ShortCut() == scNone ? String() : ShortCutToText(item.ShortCut()),
                     item.Visible(), item.Enabled(), item.Checked(), MenuViews(item)});
  }
  return views;
}

// The item at that index in each level, or null when the path leads nowhere.
TMenuItem* ItemAt(TMenuItem& root, const std::vector<int32_t>& path) {
  TMenuItem* item = &root;
  for (const int32_t index : path) {
    if (index < 0 || index >= item->Count()) return nullptr;
    item = item->Items(index);
  }
  // Each path entry indexes one level: {1, 0} is the first sub-item of the second top-level item.
  // An empty path gives null, not the root.
  return path.empty() ? nullptr : item;
}

}  // namespace

void TPopupMenu::Popup(int32_t x, int32_t y) {
  // The count, the point and OnPopup take effect even when there is no window driver.
  ++popupCount_;
  lastPoint_ = TPoint{x, y};
  Fire(OnPopup, this);
  IWindowDriver* const driver = SysGetWindowDriver();
  if (!driver) return;
  // The item the person chose runs once the menu has closed, as its click would.
  if (TMenuItem* chosen = ItemAt(*items_, driver->PopupMenu(MenuViews(*items_), x, y))) chosen->Click();
}

bool TPopupMenu::IsShortCut(TShortCut shortCut) {
  TMenuItem* item = items_->FindShortCut(shortCut);
  if (!item) return false;
  item->Click();
  return true;
}

// --- Shortcut texts.

namespace {

struct KeyName {
  uint16_t key;
  const char16_t* name;
};

constexpr KeyName kKeyNames[] = {
    {VK_BACK, u"BkSp"},  {VK_TAB, u"Tab"},     {VK_RETURN, u"Enter"}, {VK_ESCAPE, u"Esc"},  {VK_SPACE, u"Space"},
    {VK_PRIOR, u"PgUp"}, {VK_NEXT, u"PgDn"},   {VK_END, u"End"},      {VK_HOME, u"Home"},   {VK_LEFT, u"Left"},
    {VK_UP, u"Up"},      {VK_RIGHT, u"Right"}, {VK_DOWN, u"Down"},    {VK_INSERT, u"Ins"},  {VK_DELETE, u"Del"},
};

// Letters and digits show as themselves and F1 to F24 as "F" plus the number. Other keys come from
// kKeyNames; an unknown key gives an empty text, which makes ShortCutToText empty.
String KeyText(uint16_t key) {
  if ((key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9')) return String(1, static_cast<char16_t>(key));
  if (key >= VK_F1 && key <= VK_F1 + 23) return u"F" + IntToStr(key - VK_F1 + 1);
  for (const KeyName& k : kKeyNames) {
    if (k.key == key) return k.name;
  }
  return String();
}

// A single character is upper-cased first, so "d" gives 'D'. "Escape", "Return", "Insert" and
// "Delete" are accepted as well as the short names. "F" or "f" followed by 1 to 24 gives a
// function key: "f5" is VK_F1 + 4.
std::optional<uint16_t> KeyFromText(StringView text) {
  if (text.size() == 1) {
    const char16_t c = AnsiUpperChar(text[0]);
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return c;
  }
  for (const KeyName& k : kKeyNames) {
    if (SameText(k.name, text)) return k.key;
  }
  if (SameText(text, u"Escape")) return VK_ESCAPE;
  if (SameText(text, u"Return")) return VK_RETURN;
  if (SameText(text, u"Insert")) return VK_INSERT;
  if (SameText(text, u"Delete")) return VK_DELETE;
  if (text.size() >= 2 && (text[0] == u'F' || text[0] == u'f')) {
    int32_t n = 0;
    if (TryStrToInt(text.substr(1), n) && n >= 1 && n <= 24) return static_cast<uint16_t>(VK_F1 + n - 1);
  }
  return std::nullopt;
}

}  // namespace

String ShortCutToText(TShortCut shortCut) {
  const String key = KeyText(ShortCutKey(shortCut));
  // A key with no text gives no shortcut text at all, whatever modifiers are set.
  if (key.empty()) return String();
  String text;
  // Modifiers always come out in the order Shift, Ctrl, Alt, for example "Shift+Ctrl+F5".
  if (shortCut & scShift) text += u"Shift+";
  if (shortCut & scCtrl) text += u"Ctrl+";
  if (shortCut & scAlt) text += u"Alt+";
  return text + key;
}

std::optional<TShortCut> TextToShortCut(StringView text) {
  TShortCut bits = 0;
  for (;;) {
    // Splits at each '+' and stops when no '+' is left or it is the last character. For example,
    // "Ctrl+Shift+A" sets Ctrl and Shift and leaves "A". "Ctrl++" leaves "+", which names no key
    // and gives nullopt.
    const size_t plus = text.find(u'+');
    if (plus == StringView::npos || plus + 1 >= text.size()) break;
    const StringView modifier = text.substr(0, plus);
    if (SameText(modifier, u"Shift")) {
      bits |= scShift;
    } else if (SameText(modifier, u"Ctrl")) {
      bits |= scCtrl;
    } else if (SameText(modifier, u"Alt")) {
      bits |= scAlt;
    } else {
      // Any prefix other than Shift, Ctrl or Alt rejects the whole text. Modifiers may come in any
      // order, and a repeat sets the same bit again.
      return std::nullopt;
    }
    text = text.substr(plus + 1);
  }
  const auto key = KeyFromText(text);
  if (!key) return std::nullopt;
  // The modifier bits are ORed onto the key code.
  return static_cast<TShortCut>(bits | *key);
}
