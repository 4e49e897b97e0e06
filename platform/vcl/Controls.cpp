// Controls: parent links, bounds, focus and tab order, messages.
#include "vcl/Controls.h"

#include <algorithm>

#include "sysrt/WindowDriver.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {

// Each call returns a number four above the previous one, so the first handle is 0x10004 and every
// later one is distinct from those before it in the process.
int64_t NextHandle() {
  static int64_t next = 0x10000;
  next += 4;
  return next;
}

}  // namespace

// A lone "&" is dropped and "&&" yields one "&". For example, "&Save && E&xit" becomes "Save &
// Exit", and a trailing lone "&" disappears.
String StripHotkey(StringView caption) {
  String result;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') {
        result += u'&';
        ++i;
      }
      continue;
    }
    result += caption[i];
  }
  return result;
}

// --- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // Any change the font reports makes the control ask for a repaint.
  font_.OnChange = [this] { Invalidate(); };
}

// Leaving the parent first keeps the parent's child and tab lists from holding a pointer to a
// freed control. Unregistering keeps the action from notifying this control after it is gone.
TControl::~TControl() {
  if (parent_) parent_->RemoveControl(*this);
  if (TBasicAction* action = action_.get()) action->UnregisterClient(*this);
}

// Only a control made its own parent is refused here.
void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  // The old parent has to drop the control before parent_ is overwritten, because RemoveControl is
  // reached through the old pointer.
  if (parent_) parent_->RemoveControl(*this);
  parent_ = parent;
  // A control made after its form was scaled comes to the form's scale with its parent.
  if (parent_ && parent_->CurrentPPI() != ppi_) ChangeScale(parent_->CurrentPPI(), ppi_);
  // The control is scaled before it is inserted, so the parent never lists it at a foreign scale.
  if (parent_) parent_->InsertControl(*this);
  // An aligned control is placed at once. Bounds it was given before are overwritten by the
  // layout.
  if (parent_ && align_ != TAlign::alNone) parent_->Realign(0, 0);
}

// The design length is scaled by the current pixels per inch over 96. At 144 ppi, 10 becomes 15.
int32_t TControl::ScaleValue(int32_t value) const { return ScaledLength(value, ppi_, 96); }

// The edges are scaled and the size is taken from their difference, instead of scaling the width
// itself. At 3/2, a control at left 0 with width 15 ends at 23 (22.5 rounded), and a neighbour
// starting at 15 also starts at 23, so they still touch.
TRect TControl::ScaledBounds(int32_t m, int32_t d) const {
  const int32_t left = ScaledLength(left_, m, d);
  const int32_t top = ScaledLength(top_, m, d);
  return TRect{left, top, ScaledLength(left_ + width_, m, d), ScaledLength(top_ + height_, m, d)};
}

void TControl::ChangeScale(int32_t m, int32_t d) {
  // Equal factors are a no-op, and zero or negative factors are ignored; this also keeps
  // ScaledLength from dividing by zero.
  if (m == d || m <= 0 || d <= 0) return;
  // Straight to the bounds: a parent's anchors and alignment must not move what scales itself.
  const TRect bounds = ScaledBounds(m, d);
  left_ = bounds.Left;
  top_ = bounds.Top;
  width_ = bounds.Width();
  height_ = bounds.Height();
  ScaleFont(font_, m, d);
  // The ppi tracks the same ratio, so 96 scaled by 3/2 becomes 144. This is what SetParent
  // compares against the parent's ppi.
  ppi_ = ScaledLength(ppi_, m, d);
}

void TGraphicControl::ChangeScale(int32_t m, int32_t d) {
  TControl::ChangeScale(m, d);
  // The canvas keeps a font separate from the control's, so it needs its own scaling.
  ScaleFont(canvas_.Font(), m, d);
}

// The walk goes up to the topmost parent. The result is null when that control is not a form, and
// the control itself when it is a form with no parent.
TCustomForm* TControl::ParentForm() const {
  const TControl* control = this;
  while (control->parent_) control = control->parent_;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The client size is captured before the change, because its difference is what moves the
  // anchored children.
  const int32_t oldClientWidth = ClientWidth();
  const int32_t oldClientHeight = ClientHeight();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    const int32_t dw = ClientWidth() - oldClientWidth;
    const int32_t dh = ClientHeight() - oldClientHeight;
    // Only a windowed control has children to realign, and only when its client size actually
    // changed.
    if (dw != 0 || dh != 0) self->Realign(dw, dh);
  }
  // An aligned control stands where its alignment puts it, whatever bounds it is given.
  if (parent_ && align_ != TAlign::alNone && !parent_->aligning_) parent_->Realign(0, 0);
}

void TControl::SetAlign(TAlign align) {
  if (align_ == align) return;
  align_ = align;
  // Setting alNone leaves the control where its last alignment put it.
  if (parent_ && align != TAlign::alNone) parent_->Realign(0, 0);
}

// The offsets of each control are added going up until a form is reached. If no form is in the
// chain, the root's own position is added too and nothing more.
TPoint TControl::ClientToScreen(TPoint point) const {
  // A control's point lies in its parent's client area at its own position plus the point.
  for (const TControl* c = this; c; c = c->parent_) {
    if (const auto* form = dynamic_cast<const TCustomForm*>(c)) {
      // Half the difference between outer and client width is taken as each side frame. With Left
      // 100, Width 816 and ClientWidth 800, X gains 108.
      point.X += form->Left() + (form->Width() - form->ClientWidth()) / 2;
      // The top inset is the height difference minus one side frame, which treats the bottom frame
      // as equal to the side frame. With Height 639 and ClientHeight 600, Y gains Top plus 31.
      point.Y += form->Top() + (form->Height() - form->ClientHeight()) - (form->Width() - form->ClientWidth()) / 2;
      break;
    }
    point.X += c->left_;
    point.Y += c->top_;
  }
  return point;
}

TPoint TMouse::CursorPos() const {
  int32_t x = 0;
  int32_t y = 0;
  // The driver's answer is used when a driver exists and reports a position; otherwise the
  // position last stored with SetCursorPos is returned.
  if (IWindowDriver* const driver = SysGetWindowDriver(); driver && driver->CursorPos(x, y)) return TPoint{x, y};
  return cursorPos_;
}

TMouse& Mouse() {
  // A single instance is built on first use.
  static TMouse mouse;
  return mouse;
}

int32_t ScaledLength(int32_t value, int32_t m, int32_t d) {
  // The product is formed in 64 bits so that large lengths times large factors do not overflow
  // before the division.
  const int64_t product = static_cast<int64_t>(value) * m;
  const int64_t half = d / 2;
  // Half the divisor is added away from zero before the truncating division: 5*3/2 = 7.5 gives 8,
  // and -5*3/2 gives -8.
  return static_cast<int32_t>((product >= 0 ? product + half : product - half) / d);
}

void ScaleFont(TFont& font, int32_t m, int32_t d) { font.SetHeight(ScaledLength(font.Height(), m, d)); }

// The caller must pass count greater than zero; with count 0, End and Down would return -1.
std::optional<int32_t> ListKeyTarget(uint16_t key, int32_t current, int32_t count, int32_t page) {
  switch (key) {
    case VK_DOWN:
      // With no selection, Down picks the first item. Otherwise it stops at the last item: 9 stays
      // 9 when count is 10.
      return current < 0 ? 0 : std::min(current + 1, count - 1);
    case VK_UP:
      return current < 0 ? 0 : std::max(current - 1, 0);
    case VK_HOME:
      return 0;
    case VK_END:
      return count - 1;
    case VK_NEXT:
      // Page Down from no selection counts from item 0. From 8 with page 5 and count 10 it gives
      // min(13, 9) = 9.
      if (page > 0) return std::min(std::max(current, 0) + page, count - 1);
      return std::nullopt;
    case VK_PRIOR:
      // Page Up from 3 with page 5 gives max(-2, 0) = 0.
      if (page > 0) return std::max(current - page, 0);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

FontView DescribeFont(const TFont& font) {
  FontView view;
  view.name = font.Name();
  view.height = font.Height();
  view.color = font.Color();
  // Each style is tested separately, so a font can report any combination.
  view.bold = font.Style().Contains(TFontStyle::fsBold);
  view.italic = font.Style().Contains(TFontStyle::fsItalic);
  view.underline = font.Style().Contains(TFontStyle::fsUnderline);
  view.strikeOut = font.Style().Contains(TFontStyle::fsStrikeOut);
  return view;
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // Only hiding notifies the form, and a form hiding itself does not notify itself. Showing again
  // does not notify.
  if (!visible) {
    if (TCustomForm* form = ParentForm(); form && form != this) form->ControlHidden(*this);
  }
  Invalidate();
}

// A control with no parent counts as showing when it is visible itself.
bool TControl::Showing() const { return visible_ && (!parent_ || parent_->Showing()); }

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Disabling notifies the form through the same call as hiding.
  if (!enabled) {
    if (TCustomForm* form = ParentForm(); form && form != this) form->ControlHidden(*this);
  }
  Invalidate();
}

bool TControl::EffectivelyEnabled() const { return enabled_ && (!parent_ || parent_->EffectivelyEnabled()); }

void TControl::SetText(const String& text) {
  // An unchanged text returns early, so TextChanged and the repaint only follow real changes.
  if (text_ == text) return;
  text_ = text;
  TextChanged();
  Invalidate();
}

void TControl::ReplaceStoredText(size_t start, size_t length, StringView piece) {
  // The early return only covers a same-length replacement with identical content. A start beyond
  // the text makes substr throw std::out_of_range.
  if (length == piece.size() && StringView(text_).substr(start, length) == piece) return;  // as SetText: no change
  text_.replace(start, length, piece);
  TextChanged();
  Invalidate();
}

void TControl::SetColor(TColor color) {
  // The repaint is asked for even when the colour is unchanged.
  color_ = color;
  Invalidate();
}

TPopupMenu* TControl::PopupMenu() const { return popupMenu_.get(); }
void TControl::SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
TBasicAction* TControl::Action() const { return action_.get(); }

void TControl::SetAction(TBasicAction* action) {
  // The old action is unregistered first, even when the same action is set again; it is then
  // registered once more.
  if (TBasicAction* old = action_.get()) old->UnregisterClient(*this);
  action_ = action;
  // Clearing the action leaves caption, enabled, visible and hint as the action last set them.
  if (action) {
    action->RegisterClient(*this);
    ActionChanged();
  }
}

void TControl::ActionChanged() {
  // Only a TCustomAction carries caption and state. A plain TBasicAction leaves the control
  // untouched.
  const auto* action = dynamic_cast<const TCustomAction*>(action_.get());
  if (!action) return;
  SetCaption(action->Caption());
  SetEnabled(action->Enabled());
  SetVisible(action->Visible());
  SetHint(action->Hint());
}

void TControl::ClickAction() {
  if (TBasicAction* action = action_.get()) action->Execute();
}

void TControl::Click() {
  // A set OnClick replaces the action entirely; the action does not run as well.
  if (OnClick) {
    OnClick(this);
  } else {
    ClickAction();
  }
}

void TControl::DblClick() { Fire(OnDblClick, this); }

char16_t TControl::Accelerator() const {
  const String caption = Text();
  // The loop stops one short of the end, so a trailing "&" never counts.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    // Only the first single "&" decides. "Save && E&xit" gives 'X', while "&1 &Go" gives 0 and
    // never reaches 'G'.
    const char16_t c = caption[i + 1];
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    if (c >= u'A' && c <= u'Z') return c;
    return 0;
  }
  return 0;
}

bool TControl::DialogChar(char16_t) { return false; }

void TControl::Describe(ControlView& view) const {
  view.name = Name();
  view.className = ClassName();
  // A control without a parent reports an empty parent name.
  view.parent = parent_ ? parent_->Name() : String();
  // "other" is the default kind, which descendants with a more specific kind can change in their
  // overrides.
  view.kind = u"other";
  view.text = Caption();
  // The view reports the effective states, Showing and EffectivelyEnabled, not the control's own
  // flags.
  view.visible = Showing();
  view.enabled = EffectivelyEnabled();
  view.left = left_;
  view.top = top_;
  view.width = width_;
  view.height = height_;
  view.clientWidth = ClientWidth();
  view.clientHeight = ClientHeight();
  view.color = color_;
  view.font = DescribeFont(font_);
  // The hint is left as the caller set it unless ShowHint is on.
  if (showHint_) view.hint = hint_;
}

String TControl::UserClick() {
  Click();
  // An empty answer means the input was taken.
  return String();
}

String TControl::UserChoose(const String&) { return Name() + u" has no items to choose from"; }

String TControl::UserClickNode(const std::vector<String>&, bool) { return Name() + u" has no nodes"; }

const TPropertyTable& TControl::StaticProperties() {
  // The table is built once and chains TComponent's properties first. Font is published with a
  // getter only, so it is edited in place rather than replaced.
  static const TPropertyTable table(TComponent::StaticProperties(), {
      IntProperty<TControl>(u"Left", &TControl::Left, &TControl::SetLeft),
      IntProperty<TControl>(u"Top", &TControl::Top, &TControl::SetTop),
      IntProperty<TControl>(u"Width", &TControl::Width, &TControl::SetWidth),
      IntProperty<TControl>(u"Height", &TControl::Height, &TControl::SetHeight),
      BoolProperty<TControl>(u"Visible", &TControl::Visible, &TControl::SetVisible),
      BoolProperty<TControl>(u"Enabled", &TControl::Enabled, &TControl::SetEnabled),
      StringProperty<TControl>(u"Hint", &TControl::Hint, &TControl::SetHint),
      BoolProperty<TControl>(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint),
      EnumProperty<TControl>(u"Align", {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient"},
                             &TControl::Align, &TControl::SetAlign),
      IntProperty<TControl>(u"Color", &TControl::Color, &TControl::SetColor),
      PersistentProperty<TControl>(u"Font", static_cast<const TFont& (TControl::*)() const>(&TControl::Font)),
      ObjectProperty<TControl, TPopupMenu>(u"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu),
      ObjectProperty<TControl, TBasicAction>(u"Action", &TControl::Action, &TControl::SetAction),
  });
  return table;
}

const TPropertyTable& TControl::Published() const { return StaticProperties(); }

// --- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner), handle_(NextHandle()) {}

void TWinControl::Realign(int32_t widthChange, int32_t heightChange) {
  const bool was = aligning_;
  aligning_ = true;
  // Done restores the previous flag on every exit, including an exception from a child's
  // SetBounds, so a nested Realign hands its caller's state back.
  struct Done {
    bool& flag;
    bool was;
    ~Done() { flag = was; }
  } done{aligning_, was};
  // Anchored controls first: both edges anchored stretch, only the far one moves.
  for (TControl* c : controls_) {
    // Anchored children are skipped entirely when the client size did not change, for example on
    // Realign(0, 0).
    if (c->Align() != TAlign::alNone || (widthChange == 0 && heightChange == 0)) continue;
    const TAnchors a = c->Anchors();
    int32_t left = c->Left();
    int32_t top = c->Top();
    int32_t width = c->Width();
    int32_t height = c->Height();
    // Anchored left and right, a 20-pixel wider parent makes the child 20 wider; anchored right
    // only, it moves 20 right. The default left and top anchors change nothing.
    if (a & akRight) (a & akLeft) ? width += widthChange : left += widthChange;
    if (a & akBottom) (a & akTop) ? height += heightChange : top += heightChange;
    // SetBounds is only called on a real change, which avoids repaint requests for children that
    // did not move.
    if (left != c->Left() || top != c->Top() || width != c->Width() || height != c->Height())
      c->SetBounds(left, top, width, height);
  }
  // Then the aligned ones, edges before the rest, each in the order of its position.
  TRect rest = AlignArea();
  const auto aligned = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->Align() == align && c->Visible()) list.push_back(c);
    // stable_sort keeps insertion order for equal positions. Bottom and right lists sort by far
    // edge descending, so the child lowest or farthest right goes first against the edge.
    std::stable_sort(list.begin(), list.end(), [align](const TControl* a, const TControl* b) {
      switch (align) {
        case TAlign::alTop: return a->Top() < b->Top();
        case TAlign::alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case TAlign::alLeft: return a->Left() < b->Left();
        case TAlign::alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    return list;
  };
  // With a 400x300 area, a 30-high top child takes (0,0)-(400,30) and a 20-high bottom child takes
  // y 280. A 100-wide left child then gets (0,30) sized 100x250, and a client child gets the
  // remaining 300x250.
  for (TControl* c : aligned(TAlign::alTop)) {
    c->SetBounds(rest.Left, rest.Top, rest.Width(), c->Height());
    rest.Top += c->Height();
  }
  for (TControl* c : aligned(TAlign::alBottom)) {
    c->SetBounds(rest.Left, rest.Bottom - c->Height(), rest.Width(), c->Height());
    rest.Bottom -= c->Height();
  }
  for (TControl* c : aligned(TAlign::alLeft)) {
    c->SetBounds(rest.Left, rest.Top, c->Width(), rest.Height());
    rest.Left += c->Width();
  }
  for (TControl* c : aligned(TAlign::alRight)) {
    c->SetBounds(rest.Right - c->Width(), rest.Top, c->Width(), rest.Height());
    rest.Right -= c->Width();
  }
  // Every client-aligned child receives the same remaining rectangle.
  for (TControl* c : aligned(TAlign::alClient)) c->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height());
}

TWinControl::~TWinControl() {
  // Children are not freed here; their owner frees them. Clearing their parent keeps their
  // destructors from calling RemoveControl on this freed control.
  for (TControl* child : controls_) child->parent_ = nullptr;
  controls_.clear();
  tabList_.clear();
}

void TWinControl::ChangeScale(int32_t m, int32_t d) {
  // The guard is repeated here so that a no-op scale does not trigger a Realign.
  if (m == d || m <= 0 || d <= 0) return;
  TControl::ChangeScale(m, d);
  // Each child gets the same m/d, and windowed children pass it on to their own children.
  for (TControl* c : controls_) c->ChangeScale(m, d);
  // Rounded edges may leave an aligned child a pixel off its parent's edge: they fill it again.
  Realign(0, 0);
}

void TWinControl::InsertControl(TControl& control) {
  controls_.push_back(&control);
  // A windowed child joins the end of the tab order.
  if (auto* win = dynamic_cast<TWinControl*>(&control)) tabList_.push_back(win);
}

void TWinControl::RemoveControl(TControl& control) {
  std::erase(controls_, &control);
  // A non-windowed control casts to null, and erasing null removes nothing from the tab list.
  std::erase(tabList_, static_cast<TWinControl*>(dynamic_cast<TWinControl*>(&control)));
}

bool TWinControl::ContainsControl(const TControl* control) const {
  // The walk goes up from the given control, so this control itself also counts as contained.
  for (; control; control = control->Parent()) {
    if (control == this) return true;
  }
  return false;
}

int32_t TWinControl::TabOrder() const {
  // A control without a parent has no tab position and reports -1.
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  return static_cast<int32_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int32_t order) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  std::erase(list, this);
  // The control is removed before clamping, so the upper bound is the number of other siblings.
  // With three others, 99 becomes 3 (last) and -2 becomes 0.
  const auto at = std::clamp<int32_t>(order, 0, static_cast<int32_t>(list.size()));
  list.insert(list.begin() + at, this);
}

namespace {

// The order is depth-first: each container comes right before its own contents.
void CollectTabOrder(const TWinControl& container, std::vector<TWinControl*>& out) {
  for (TWinControl* child : container.TabList()) {
    out.push_back(child);
    CollectTabOrder(*child, out);
  }
}

}  // namespace

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
  std::vector<TWinControl*> order;
  CollectTabOrder(*this, order);
  if (order.empty()) return nullptr;
  const auto count = static_cast<int>(order.size());
  int start = static_cast<int>(std::find(order.begin(), order.end(), current) - order.begin());
  // An unknown or null current starts at the last entry when moving forward, so the first step
  // wraps to index 0. Moving backward it starts at 0, so the first step goes to the last entry.
  if (start == count) start = forward ? count - 1 : 0;
  int i = start;
  // There are at most count steps, so each position is tried once and the loop ends even when
  // nothing qualifies.
  for (int step = 0; step < count; ++step) {
    i = forward ? (i + 1) % count : (i - 1 + count) % count;
    TWinControl* candidate = order[static_cast<size_t>(i)];
    if (candidate == current) continue;
    // Containers are in the order but are skipped unless they take focus. Without checkTabStop,
    // any focusable control qualifies.
    if (candidate->CanFocus() && (candidate->TabStop() || !checkTabStop)) return candidate;
  }
  return nullptr;
}

bool TWinControl::Focused() const {
  const TCustomForm* form = ParentForm();
  // Being the form's active control is not enough; the form itself must also be active.
  return form && form->Active() && form->ActiveControl() == this;
}

bool TWinControl::CanFocus() const { return TakesFocus() && Showing() && EffectivelyEnabled(); }

void TWinControl::SetFocus() {
  TCustomForm* form = ParentForm();
  // The exception is also raised when the control stands on no form.
  if (!form || !CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

bool TWinControl::WantsKey(uint16_t) const { return false; }

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
  // A handler that sets key to 0 suppresses the control's own reaction.
  if (key != 0) DoKeyDown(key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) { Fire(OnKeyUp, this, key, shift); }

void TWinControl::KeyPress(char16_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
  if (key != 0) DoKeyPress(key);
}

void TWinControl::DoEnter() { Fire(OnEnter, this); }
void TWinControl::DoExit() { Fire(OnExit, this); }

intptr_t TWinControl::Perform(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Result starts at 0, so a message nobody answers returns 0.
  TMessage m{message, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TWinControl::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The message is handed to the application's queue and delivered later by the message loop, not
  // during this call.
  Application().PostMessageTo(*this, TMessage{message, wParam, lParam, 0});
}

void TWinControl::SetMessageHandler(uint32_t message, std::function<void(TMessage&)> handler) {
  handlers_[message] = std::move(handler);
}

void TWinControl::WndProc(TMessage& message) {
  const auto found = handlers_.find(message.Msg);
  // An empty function stored for a message falls through to DefaultHandler, just as if no handler
  // were registered.
  if (found != handlers_.end() && found->second) {
    found->second(message);
  } else {
    DefaultHandler(message);
  }
}

// The base reaction is to do nothing, which leaves Result as it came.
void TWinControl::DefaultHandler(TMessage&) {}

const TPropertyTable& TWinControl::StaticProperties() {
  // The table chains TControl's properties. TabOrder is read and set through the parent's tab
  // list.
  static const TPropertyTable table(TControl::StaticProperties(), {
      IntProperty<TWinControl>(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder),
      BoolProperty<TWinControl>(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop),
  });
  return table;
}

const TPropertyTable& TWinControl::Published() const { return StaticProperties(); }
