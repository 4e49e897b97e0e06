// Menus: popup menus, menu items and shortcut texts.
//
// A menu item lists its sub-items (it does not own them: they belong to their owner component,
// usually the form; Clear frees those whose owner lets it). Clicking an enabled item runs its
// handler or its linked action. A popup menu answers the shortcut of an enabled, visible item
// (looked up through sub-menus) when the focused control or one of its parents carries the menu.
#pragma once

#include <optional>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/ActnList.h"
#include "vcl/Controls.h"

#include "vcl/ImgList.h"

class TMenuItem : public TComponent, public IActionClient {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  ~TMenuItem() override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption) { caption_ = caption; }
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut) { shortCut_ = shortCut; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }
  bool Default() const { return default_; }
  void SetDefault(bool isDefault) { default_ = isDefault; }
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t index) { imageIndex_ = index; }
  const String& Hint() const { return hint_; }
  void SetHint(const String& hint) { hint_ = hint; }
  TBasicAction* Action() const { return action_.get(); }
  void SetAction(TBasicAction* action);
  void ActionChanged() override;

  // --- Sub-items.
  int Count() const;
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return parent_.get(); }
  void Add(TMenuItem& item);
  void Insert(int index, TMenuItem& item);
  // Takes the item out of this menu (it is not freed).
  void Remove(TMenuItem& item);
  int IndexOf(const TMenuItem& item) const;
  // Takes every sub-item out and frees those whose owner owns them.
  void Clear();
  // The enabled, visible item at any depth with that shortcut, or null.
  TMenuItem* FindShortCut(TShortCut shortCut) const;

  TNotifyEvent OnClick;
  // Runs the handler, else the linked action; nothing when disabled.
  virtual void Click();

  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 private:
  void Prune() const;
  String caption_;
  TShortCut shortCut_ = scNone;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  bool default_ = false;
  int32_t imageIndex_ = -1;
  String hint_;
  Ref<TBasicAction> action_;
  Ref<TMenuItem> parent_;
  mutable std::vector<Ref<TMenuItem>> items_;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);

  TMenuItem& Items() { return *items_; }
  const TMenuItem& Items() const { return *items_; }
  TImageList* Images() const { return images_.get(); }
  void SetImages(TImageList* images) { images_ = images; }
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }

  TNotifyEvent OnPopup;
  // Opens the menu at a screen position: fires OnPopup and records the opening.
  void Popup(int32_t x, int32_t y);
  int PopupCount() const { return popupCount_; }
  TPoint LastPopupPoint() const { return lastPoint_; }
  // Clicks the item with this shortcut; true when there was one.
  bool IsShortCut(TShortCut shortCut);

 private:
  TMenuItem* items_;
  Ref<TImageList> images_;
  bool autoPopup_ = true;
  int popupCount_ = 0;
  TPoint lastPoint_;
};

// "Ctrl+D", "Shift+Ctrl+F5", "Alt+1", "Enter"; empty for none.
String ShortCutToText(TShortCut shortCut);
// The reverse, without regard to case; nullopt for a text that names no key.
std::optional<TShortCut> TextToShortCut(StringView text);
