// FormView: component look-up, snapshots and user input for the window-system driver.
#include "vcl/FormView.h"

#include <algorithm>

#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Keyboard.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// Runs one piece of user input; an exception from a handler goes to the application's hook, as
// the message loop would send it.
template <class F>
std::u16string Guarded(TObject* sender, const F& input) {
  // Any exception goes to the application's handler with sender as its source, and the call then
  // returns empty text, as on success.
  try {
    return input();
  } catch (...) {
    Application().HandleException(sender);
    return std::u16string();
  }
}

// Depth-first: each component is followed by everything it owns, at any depth.
void CollectOwned(const TComponent& owner, std::vector<TComponent*>& out) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* c = owner.Components(i);
    out.push_back(c);
    CollectOwned(*c, out);
  }
}

// Adds controls that are on the form only through parenting, skipping those already collected; it
// descends through windowed controls only.
void CollectParented(const TWinControl& parent, std::vector<TComponent*>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    if (auto* win = dynamic_cast<TWinControl*>(c)) CollectParented(*win, out);
  }
}

// Gives texts such as "Edit1 is disabled".
std::u16string Refusal(const TComponent& c, const char16_t* why) { return c.Name() + u" " + why; }

// Why a user cannot reach this control now, or empty.
std::u16string Unreachable(const TControl& control) {
  // Visibility is tested first, so a hidden, disabled control reports "is not visible".
  if (!control.Showing()) return Refusal(control, u"is not visible");
  if (!control.EffectivelyEnabled()) return Refusal(control, u"is disabled");
  return std::u16string();
}

}  // namespace

// Owned components come first, then controls reached only through parents; Find returns the first
// match in this order.
std::vector<TComponent*> FormView::Components() const {
  std::vector<TComponent*> all;
  CollectOwned(form_, all);
  CollectParented(form_, all);
  return all;
}

// All names are tried before any caption, so a name wins over another component's caption;
// captions, with "&" removed, are compared only when byCaption is set, for controls and menu
// items.
TComponent* FormView::Find(const std::u16string& name, bool byCaption) const {
  const std::vector<TComponent*> all = Components();
  for (TComponent* c : all) {
    if (SameText(c->Name(), name)) return c;
  }
  if (!byCaption) return nullptr;
  for (TComponent* c : all) {
    if (auto* control = dynamic_cast<TControl*>(c); control && AnsiSameText(StripHotkey(control->Caption()), name)) {
      return c;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(c); item && AnsiSameText(StripHotkey(item->Caption()), name)) return c;
  }
  return nullptr;
}

// Controls describe themselves and windowed ones add focus, tab order and a label; other
// components get name, class and a kind from their type, "other" when none matches.
ControlView FormView::Describe(TComponent& component, const std::vector<TComponent*>& all) const {
  ControlView view;
  if (auto* control = dynamic_cast<TControl*>(&component)) {
    control->Describe(view);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
      // Focused only while the form itself is active and this is its active control.
      view.focused = form_.Active() && form_.ActiveControl() == win;
      view.tabOrder = win->TabOrder();
      // The label is the caption of the first TLabel in all whose FocusControl is this control.
      for (TComponent* c : all) {
        auto* label = dynamic_cast<TLabel*>(c);
        if (label && label->FocusControl() == win) {
          view.label = StripHotkey(label->Caption());
          break;
        }
      }
    }
    return view;
  }
  view.name = component.Name();
  view.className = component.ClassName();
  view.kind = u"other";
  if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
    view.kind = u"menuitem";
    view.text = StripHotkey(item->Caption());
    view.visible = item->Visible();
    view.enabled = item->Enabled();
    view.checked = item->Checked();
    if (item->Parent()) view.parent = item->Parent()->Name();
    // items lists the captions of the direct sub-items.
    for (int i = 0; i < item->Count(); ++i) view.items.push_back(StripHotkey(item->Items(i)->Caption()));
  } else if (auto* action = dynamic_cast<TCustomAction*>(&component)) {
    view.kind = u"action";
    view.text = StripHotkey(action->Caption());
    view.visible = action->Visible();
    view.enabled = action->Enabled();
    view.checked = action->Checked();
  } else if (dynamic_cast<TPopupMenu*>(&component)) {
    view.kind = u"menu";
  }
  return view;
}

std::u16string FormView::ClassName() const { return form_.ClassName(); }
std::u16string FormView::Name() const { return form_.Name(); }
std::u16string FormView::Caption() const { return form_.Caption(); }

std::u16string FormView::Refused() const {
  return form_.Enabled() ? std::u16string() : form_.Name() + u" is disabled while another window is up";
}

// All painting shares one Guarded call, so an exception in one handler skips the paints after it.
void FormView::PaintAll(const std::vector<TComponent*>& all) const {
  Guarded(&form_, [&] {
    form_.Paint();
    for (TComponent* c : all) {
      if (auto* box = dynamic_cast<TPaintBox*>(c)) box->Paint();
      if (auto* bar = dynamic_cast<TStatusBar*>(c)) bar->Paint();
    }
    return std::u16string();
  });
}

ControlView FormView::Self() const {
  ControlView view;
  // Painting comes first so the description follows this paint.
  PaintAll(Components());
  form_.Describe(view);
  view.focused = form_.Active();
  return view;
}

bool FormView::IsModal() const { return form_.Modal(); }
bool FormView::IsEnabled() const { return form_.Enabled(); }

std::vector<ControlView> FormView::Controls() const {
  const std::vector<TComponent*> all = Components();
  // One paint and one list serve every view, so label look-ups see the same components as the
  // views.
  PaintAll(all);
  std::vector<ControlView> views;
  views.reserve(all.size());
  for (TComponent* c : all) views.push_back(Describe(*c, all));
  return views;
}

std::optional<ControlView> FormView::Control(const std::u16string& name) const {
  // Matched by name only, and described without painting first.
  TComponent* c = Find(name, false);
  if (!c) return std::nullopt;
  return Describe(*c, Components());
}

std::optional<std::u16string> FormView::Property(const std::u16string& component,
                                                 const std::u16string& property) const {
  // An empty component name means the form itself; an unknown component or an unpublished property
  // gives no value.
  const TComponent* c = component.empty() ? &form_ : Find(component, false);
  if (!c || !IsPublishedProp(*c, property)) return std::nullopt;
  return GetPropText(*c, property);
}

std::u16string FormView::FocusedControl() const {
  const TWinControl* focused = form_.ActiveControl();
  return focused ? focused->Name() : std::u16string();
}

std::u16string FormView::Focus(const std::u16string& name) {
  if (auto why = Refused(); !why.empty()) return why;
  auto* control = dynamic_cast<TWinControl*>(Find(name, false));
  if (!control) return u"no control " + name + u" to focus";
  // A windowed control found by name that cannot take the focus is refused with a message; any
  // other name gives "no control".
  if (!control->CanFocus()) return Refusal(*control, u"cannot take the focus");
  return Guarded(&form_, [&] {
    form_.FocusControl(control);
    return std::u16string();
  });
}

std::u16string FormView::TypeText(const std::u16string& text) {
  if (auto why = Refused(); !why.empty()) return why;
  // The layout is read once for the whole text.
  const uint32_t layout = ActiveKeyboardLayout();
  for (const char16_t c : text) {
    // Each character is guarded alone, so an exception on one does not stop the rest; past the
    // refusal check the result is always empty.
    Guarded(&form_, [&] {
      // Return is pressed for a carriage return, a key of the layout with its shift for a
      // character it has, and anything else is typed as a character.
      if (c == u'\r') {
        form_.KeyInput(VK_RETURN, TShiftState{});
      } else if (const std::optional<TKeyStroke> stroke = KeyForChar(c, layout)) {
        form_.KeyInput(stroke->key, TShiftState{stroke->shift, false, false});
      } else {
        form_.TypeChar(c);
      }
      return std::u16string();
    });
  }
  return std::u16string();
}

std::u16string FormView::TypeKeystrokes(const std::u16string& text) {
  if (auto why = Refused(); !why.empty()) return why;
  const uint32_t layout = ActiveKeyboardLayout();
  for (const char16_t c : text) {
    // Unlike TypeText, a character with no US key stops with a message, after the characters
    // before it were already sent.
    const std::optional<TKeyStroke> stroke = c == u'\r' ? TKeyStroke{VK_RETURN, false} : UsKeyOnLayout(c, layout);
    if (!stroke) return u"no key of a US keyboard types " + std::u16string(1, c);
    Guarded(&form_, [&] {
      form_.KeyInput(stroke->key, TShiftState{stroke->shift, false, false});
      return std::u16string();
    });
  }
  return std::u16string();
}

std::u16string FormView::PressKey(uint16_t shortcut) {
  if (auto why = Refused(); !why.empty()) return why;
  return Guarded(&form_, [&] {
    form_.KeyInput(ShortCutKey(shortcut), ShortCutShift(shortcut));
    return std::u16string();
  });
}

std::u16string FormView::KeyDown(uint16_t shortcut, bool& taken) {
  taken = false;
  if (auto why = Refused(); !why.empty()) return why;
  return Guarded(&form_, [&] {
    // taken is true only when KeyDownInput returns 0; clearing it first keeps it false on refusal
    // or exception.
    taken = form_.KeyDownInput(ShortCutKey(shortcut), ShortCutShift(shortcut)) == 0;
    return std::u16string();
  });
}

std::u16string FormView::KeyUp(uint16_t shortcut) {
  if (auto why = Refused(); !why.empty()) return why;
  return Guarded(&form_, [&] {
    form_.KeyUpInput(ShortCutKey(shortcut), ShortCutShift(shortcut));
    return std::u16string();
  });
}

// Characters go straight to TypeChar, with no key presses.
std::u16string FormView::TypeCharacters(const std::u16string& text) {
  if (auto why = Refused(); !why.empty()) return why;
  for (const char16_t c : text) {
    Guarded(&form_, [&] {
      form_.TypeChar(c);
      return std::u16string();
    });
  }
  return std::u16string();
}

std::u16string FormView::Click(const std::u16string& name) {
  if (auto why = Refused(); !why.empty()) return why;
  // Captions count too, so a control can be named by its visible text.
  TComponent* c = Find(name, true);
  if (!c) return u"no control " + name + u" to click";
  // Menu items are clicked directly, with no mouse move or focus change.
  if (auto* item = dynamic_cast<TMenuItem*>(c)) {
    if (!item->Visible() || !item->Enabled()) return Refusal(*item, u"is hidden or disabled");
    return Guarded(item, [&] {
      item->Click();
      return std::u16string();
    });
  }
  auto* control = dynamic_cast<TControl*>(c);
  if (!control) return name + u" cannot be clicked";
  if (auto why = Unreachable(*control); !why.empty()) return why;
  // The mouse is where the user clicks: the middle of the control.
  Mouse().SetCursorPos(control->ClientToScreen(TPoint{control->Width() / 2, control->Height() / 2}));
  // alive is kept across the focus change, whose handlers can act on the control, and tested
  // before UserClick; when it tests false nothing more happens and the result is empty.
  const Ref<TControl> alive = control;
  return Guarded(control, [&]() -> std::u16string {
    if (auto* win = dynamic_cast<TWinControl*>(control); win && win->CanFocus()) {
      form_.FocusControl(win);
      // If the focus ends up elsewhere, the click is dropped with an empty result.
      if (form_.ActiveControl() != win) return std::u16string();
    }
    if (!alive) return std::u16string();
    return control->UserClick();
  });
}

// Found by name only; DblClick runs with no focus change or mouse move.
std::u16string FormView::DoubleClick(const std::u16string& name) {
  if (auto why = Refused(); !why.empty()) return why;
  auto* control = dynamic_cast<TControl*>(Find(name, false));
  if (!control) return u"no control " + name + u" to double-click";
  if (auto why = Unreachable(*control); !why.empty()) return why;
  return Guarded(control, [&] {
    control->DblClick();
    return std::u16string();
  });
}

// A box already in the requested state gives empty text; otherwise one Click toggles it and makes
// the refusal and reachability checks.
std::u16string FormView::Tick(const std::u16string& name, bool checked) {
  auto* box = dynamic_cast<TCheckBox*>(Find(name, false));
  if (!box) return u"no check box " + name;
  if (box->Checked() == checked) return std::u16string();
  return Click(name);
}

std::u16string FormView::Choose(const std::u16string& name, const std::u16string& item) {
  if (auto why = Refused(); !why.empty()) return why;
  auto* control = dynamic_cast<TControl*>(Find(name, false));
  if (!control) return u"no control " + name + u" to choose from";
  if (auto why = Unreachable(*control); !why.empty()) return why;
  return Guarded(control, [&]() -> std::u16string {
    // Unlike Click, the choice goes ahead even when the focus lands elsewhere.
    if (auto* win = dynamic_cast<TWinControl*>(control); win && win->CanFocus()) form_.FocusControl(win);
    return control->UserChoose(item);
  });
}

// As in Choose: the control is focused if it can be, then given the click on the node at path.
std::u16string FormView::ClickNode(const std::u16string& name, const std::vector<std::u16string>& path,
                                   bool onStateImage) {
  if (auto why = Refused(); !why.empty()) return why;
  auto* control = dynamic_cast<TControl*>(Find(name, false));
  if (!control) return u"no control " + name + u" with nodes";
  if (auto why = Unreachable(*control); !why.empty()) return why;
  return Guarded(control, [&]() -> std::u16string {
    if (auto* win = dynamic_cast<TWinControl*>(control); win && win->CanFocus()) form_.FocusControl(win);
    return control->UserClickNode(path, onStateImage);
  });
}

// The command reaches the form through Perform inside Guarded, so exceptions from its handlers go
// to the application's hook.
std::u16string FormView::SystemCommand(uint32_t command) {
  if (auto why = Refused(); !why.empty()) return why;
  return Guarded(&form_, [&] {
    form_.Perform(WM_SYSCOMMAND, command);
    return std::u16string();
  });
}

std::u16string FormView::Close() {
  if (auto why = Refused(); !why.empty()) return why;
  return Guarded(&form_, [&] {
    form_.Perform(WM_CLOSE);
    return std::u16string();
  });
}

std::u16string FormView::PopUp(const std::u16string& name, int32_t x, int32_t y) {
  if (auto why = Refused(); !why.empty()) return why;
  // An empty name addresses the form itself.
  auto* control = name.empty() ? &form_ : dynamic_cast<TControl*>(Find(name, false));
  if (!control) return u"no control " + name + u" with a menu";
  if (auto why = Unreachable(*control); !why.empty()) return why;
  // A drop-down tool button opens its drop-down menu instead, and is refused when it has none.
  if (auto* button = dynamic_cast<TToolButton*>(control); button && button->Style() == TToolButtonStyle::tbsDropDown) {
    if (!button->DropdownMenu()) return Refusal(*button, u"has no drop-down menu");
    return Guarded(button, [&] {
      button->DropDown();
      return std::u16string();
    });
  }
  TPopupMenu* menu = nullptr;
  // The first popup menu found from the control up through its parents is used.
  for (TControl* c = control; c && !menu; c = c->Parent()) menu = c->PopupMenu();
  if (!menu) return Refusal(*control, u"has no popup menu");
  return Guarded(control, [&] {
    // x and y are used unchanged for both the cursor and the menu.
    Mouse().SetCursorPos(TPoint{x, y});
    menu->Popup(x, y);
    return std::u16string();
  });
}

// Place makes no Refused check, so a disabled form is still moved and sized.
std::u16string FormView::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  return Guarded(&form_, [&] {
    form_.SetBounds(left, top, width, height);
    return std::u16string();
  });
}

void FormView::AttachWindow(int64_t window) { form_.AttachSystemWindow(window); }

bool FormView::ProcessMessages() { return Application().ProcessMessages(); }
bool FormView::ModalDone() { return form_.TryEndModal(); }
int32_t FormView::ModalResult() const { return form_.ModalResult(); }
void FormView::RunUnattended() { form_.RunUnattended(); }
void FormView::Abandon() { form_.Abandon(); }
