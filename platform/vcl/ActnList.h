// ActnList: actions and action lists.
//
// An action is a command with a caption, category, shortcut, enabled, visible and checked state;
// controls and menu items linked to it show its state (copied whenever the action changes) and
// run it when clicked. Execute first lets the action update itself (OnUpdate) and then runs
// OnExecute only when the action is enabled. An action list collects actions in order; the form
// asks the action lists it owns for the shortcut of a key that nothing took before (see Forms.h).
#pragma once

#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

class TActionList;
#include "vcl/ImgList.h"

class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* owner) : TComponent(owner) {}
  ~TBasicAction() override;

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  // Runs the action; true when it ran.
  virtual bool Execute();
  // Lets OnUpdate refresh the state; true when a handler ran.
  virtual bool Update();

  // Linked controls and menu items; told after every change of the action's state.
  void RegisterClient(TComponent& client);
  void UnregisterClient(TComponent& client);

 protected:
  void Changed();

 private:
  std::vector<Ref<TComponent>> clients_;
};

class TCustomAction : public TBasicAction {
 public:
  explicit TCustomAction(TComponent* owner) : TBasicAction(owner) {}
  ~TCustomAction() override;

  TActionList* ActionList() const { return list_.get(); }
  void SetActionList(TActionList* list);
  // Position in its action list, -1 without one.
  int Index() const;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  const String& Category() const { return category_; }
  void SetCategory(const String& category) { category_ = category; }
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  std::vector<TShortCut>& SecondaryShortCuts() { return secondary_; }
  bool HandlesShortCut(TShortCut shortCut) const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool autoCheck) { autoCheck_ = autoCheck; }
  const String& Hint() const { return hint_; }
  void SetHint(const String& hint);
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t index);

  bool Execute() override;

  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 private:
  Ref<TActionList> list_;
  String caption_;
  String category_;
  TShortCut shortCut_ = scNone;
  std::vector<TShortCut> secondary_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  bool autoCheck_ = false;
  String hint_;
  int32_t imageIndex_ = -1;
};

class TAction : public TCustomAction {
 public:
  explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};

class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* owner) : TComponent(owner) {}

  int ActionCount() const;
  TCustomAction* Actions(int index) const;
  TImageList* Images() const { return images_.get(); }
  void SetImages(TImageList* images);
  // Runs the first enabled action that has this shortcut; true when one ran.
  bool IsShortCut(TShortCut shortCut);

 private:
  friend class TCustomAction;
  void Insert(TCustomAction& action);
  void Remove(TCustomAction& action);
  std::vector<TCustomAction*> actions_;
  Ref<TImageList> images_;
};
