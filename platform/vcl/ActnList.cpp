// ActnList: action state, client links and shortcut dispatch.
#include "vcl/ActnList.h"

#include <algorithm>

#include "vcl/ImgList.h"

TBasicAction::~TBasicAction() = default;

// Without an OnExecute handler nothing runs and the result is false, which lets IsShortCut go on
// to the next candidate action.
bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

// Registering one client twice lists it twice, so it is told twice per change; UnregisterClient
// drops every copy.
void TBasicAction::RegisterClient(TComponent& client) { clients_.emplace_back(&client); }

void TBasicAction::UnregisterClient(TComponent& client) {
  // Also drops entries whose component is being freed, since their Ref reads null, so stale links
  // are pruned on each unregister.
  std::erase_if(clients_, [&](const Ref<TComponent>& ref) { return !ref || ref.get() == &client; });
}

void TBasicAction::Changed() {
  // A client may unlink itself while told, so the list is copied first.
  const std::vector<Ref<TComponent>> clients = clients_;
  for (const Ref<TComponent>& ref : clients) {
    // Links whose component is gone read null and fail the cast, as do components that are not
    // IActionClient, so both are skipped.
    if (auto* client = dynamic_cast<IActionClient*>(ref.get())) client->ActionChanged();
  }
}

TCustomAction::~TCustomAction() {
  // Leaves the list so its raw pointer vector does not keep a freed action; list_ reads null when
  // the list itself is already being freed.
  if (TActionList* list = list_.get()) list->Remove(*this);
}

// The action always leaves the old list first, so setting the same list again moves it to the end:
// [A, B, C] with B set again gives [A, C, B].
void TCustomAction::SetActionList(TActionList* list) {
  if (TActionList* old = list_.get()) old->Remove(*this);
  list_ = list;
  if (list) list->Insert(*this);
}

// A linear search of the list's vector; -1 both without a list and when the action is not found in
// it.
int TCustomAction::Index() const {
  const TActionList* list = list_.get();
  if (!list) return -1;
  const auto found = std::find(list->actions_.begin(), list->actions_.end(), this);
  return found == list->actions_.end() ? -1 : static_cast<int>(found - list->actions_.begin());
}

// Each setter stores the value and then calls Changed so linked clients copy the new state;
// SetCategory and SetAutoCheck in the header do not notify.
void TCustomAction::SetCaption(const String& caption) {
  caption_ = caption;
  Changed();
}
void TCustomAction::SetShortCut(TShortCut shortCut) {
  shortCut_ = shortCut;
  Changed();
}
bool TCustomAction::HandlesShortCut(TShortCut shortCut) const {
  // scNone never matches, even when it was put in the secondary list.
  if (shortCut == scNone) return false;
  return shortCut_ == shortCut || std::find(secondary_.begin(), secondary_.end(), shortCut) != secondary_.end();
}
void TCustomAction::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}
void TCustomAction::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}
void TCustomAction::SetChecked(bool checked) {
  checked_ = checked;
  Changed();
}
void TCustomAction::SetHint(const String& hint) {
  hint_ = hint;
  Changed();
}
void TCustomAction::SetImageIndex(int32_t index) {
  imageIndex_ = index;
  Changed();
}

bool TCustomAction::Execute() {
  // OnUpdate runs first and may disable the action, so enabled_ is read only afterwards; with
  // AutoCheck the check flips before OnExecute, so the handler sees the new Checked value. A
  // disabled action returns false without a toggle; an enabled one without OnExecute still toggles
  // but returns false.
  Update();
  if (!enabled_) return false;
  if (autoCheck_) SetChecked(!checked_);
  return TBasicAction::Execute();
}

const TPropertyTable& TCustomAction::StaticProperties() {
  static const TPropertyTable table(TComponent::StaticProperties(), {
      StringProperty<TCustomAction>(u"Caption", &TCustomAction::Caption, &TCustomAction::SetCaption),
      StringProperty<TCustomAction>(u"Category", &TCustomAction::Category, &TCustomAction::SetCategory),
      IntProperty<TCustomAction>(u"ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut),
      BoolProperty<TCustomAction>(u"Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled),
      BoolProperty<TCustomAction>(u"Visible", &TCustomAction::Visible, &TCustomAction::SetVisible),
      BoolProperty<TCustomAction>(u"Checked", &TCustomAction::Checked, &TCustomAction::SetChecked),
      StringProperty<TCustomAction>(u"Hint", &TCustomAction::Hint, &TCustomAction::SetHint),
      IntProperty<TCustomAction>(u"ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex),
  });
  return table;
}

const TPropertyTable& TCustomAction::Published() const { return StaticProperties(); }

int TActionList::ActionCount() const { return static_cast<int>(actions_.size()); }

// at() throws std::out_of_range for a bad index; a negative int converts to a huge size_t and
// throws too.
TCustomAction* TActionList::Actions(int index) const { return actions_.at(static_cast<size_t>(index)); }

void TActionList::SetImages(TImageList* images) { images_ = images; }

void TActionList::Insert(TCustomAction& action) { actions_.push_back(&action); }

void TActionList::Remove(TCustomAction& action) { std::erase(actions_, &action); }

// Matches are gathered in list order, then executed until one returns true; a disabled match
// returns false and the next one is tried. Because candidates are held as Refs, one freed by an
// earlier candidate's handler reads null and is skipped.
bool TActionList::IsShortCut(TShortCut shortCut) {
  // Copied: an action may free or add actions while it runs.
  std::vector<Ref<TCustomAction>> candidates;
  for (TCustomAction* action : actions_) {
    if (action->HandlesShortCut(shortCut)) candidates.emplace_back(action);
  }
  for (const Ref<TCustomAction>& ref : candidates) {
    if (TCustomAction* action = ref.get(); action && action->Execute()) return true;
  }
  return false;
}
