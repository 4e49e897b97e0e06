// ComCtrls: page controls with tab sheets, report-style list views, tree views, progress bars,
// tool bars and status bars.
//
// List items and tree nodes are not components: the list view and the tree view own them. Their
// Data carries whatever the window attaches (std::any: a marker number, a statement text, ...).
// Items and nodes know their position (Index) without searching: the view keeps it as they are
// added and deleted, so filling a list row by row, bringing each new row into view, and dropping
// the last rows again cost the same per row however long the list is.
//
// A list view's custom drawing runs OnCustomDrawItem with the view's canvas font reset to the
// view's own font, and the colour and weight the handler leaves on it are the item's (DrawItem).
// A tree view may toggle check-box state images by itself: with SetCheckStates(unchecked,
// checked), a click on the state image of a node whose state index is one of the two swaps it,
// before OnNodeClick and OnClick run.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "rtl/StringList.h"
#include "vcl/Controls.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"

class TPageControl;

// --- Page control

// A sheet fills its page control's display area below the tabs (it is aligned to it), so that
// what stands on it is laid out again when a person sizes the window.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner) : TWinControl(owner) { SetAlign(TAlign::alClient); }
  TPageControl* PageControl() const;
  // Makes the sheet a page of `control` (its parent).
  void SetPageControl(TPageControl* control);
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool visible);
  int32_t PageIndex() const;
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t index) { imageIndex_ = index; }

  // Only the active page of a showing page control shows.
  bool Showing() const override;
  bool DialogChar(char16_t letter) override;
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 private:
  bool tabVisible_ = true;
  int32_t imageIndex_ = -1;
};

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
  int32_t PageCount() const;
  TTabSheet* Pages(int32_t index) const;
  TTabSheet* ActivePage() const;
  // Activates a page from code (no events).
  void SetActivePage(TTabSheet* page);
  int32_t ActivePageIndex() const;
  void SetActivePageIndex(int32_t index);
  // What a user's click on a tab does: OnChanging may refuse, then the page changes and OnChange.
  bool SelectPage(TTabSheet& page);

  TNotifyEvent OnChange;
  std::function<void(TObject* sender, bool& allowChange)> OnChanging;

  bool TakesFocus() const override { return true; }
  String UserChoose(const String& item) override;
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;
  // Below the tabs, inside the frame the pages stand in.
  TRect AlignArea() const override;

 private:
  Ref<TTabSheet> active_;
};

// --- List view

enum class TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };

class TListColumn {
 public:
  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption) { caption_ = caption; }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t width) { width_ = width; }
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t tag) { tag_ = tag; }

 private:
  String caption_;
  int32_t width_ = 50;
  intptr_t tag_ = 0;
};

class TListView;

class TListItem {
 public:
  explicit TListItem(TListView& owner) : owner_(owner) {}
  TListView& ListView() const { return owner_; }
  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption) { caption_ = caption; }
  TStringList& SubItems() { return subItems_; }
  const TStringList& SubItems() const { return subItems_; }
  std::any& Data() { return data_; }
  const std::any& Data() const { return data_; }
  void SetData(std::any data) { data_ = std::move(data); }
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t index) { imageIndex_ = index; }
  bool Selected() const;
  void SetSelected(bool selected);
  int32_t Index() const { return index_; }
  // Scrolls the list so that the item is in view.
  void MakeVisible(bool partialOK = false);

 private:
  friend class TListView;
  TListView& owner_;
  int32_t index_ = -1;  // kept by the list view
  String caption_;
  TStringList subItems_;
  std::any data_;
  int32_t imageIndex_ = -1;
};

struct TCustomDrawState {
  bool selected = false;
  bool focused = false;
};
// How custom drawing left an item: text colour and weight.
struct TItemLook {
  TColor color = clWindowText;
  bool bold = false;
};

class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;

  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle style) { viewStyle_ = style; }
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool rowSelect) { rowSelect_ = rowSelect; }
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool gridLines) { gridLines_ = gridLines; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool hide) { hideSelection_ = hide; }
  TImageList* SmallImages() const { return smallImages_.get(); }
  void SetSmallImages(TImageList* images) { smallImages_ = images; }

  // --- Columns and items.
  TListColumn& AddColumn();
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TListColumn& Column(int index) const;
  TListItem& AddItem();
  int ItemCount() const { return static_cast<int>(items_.size()); }
  TListItem& Item(int index) const;
  // The items after it move up by one (only they are renumbered).
  void DeleteItem(int index);
  void ClearItems();
  void BeginUpdate() {}
  void EndUpdate() { Invalidate(); }

  TListItem* Selected() const { return selected_; }
  // Selects from code; OnSelectItem tells the change.
  void SetSelected(TListItem* item);
  int32_t ItemIndex() const { return selected_ ? selected_->Index() : -1; }
  void SetItemIndex(int32_t index);

  // The first row in view, and how many rows the list shows at its height (17 pixels a row under
  // a 20-pixel header in the report style, at 96 pixels per inch).
  TListItem* TopItem() const;
  int32_t TopIndex() const { return topIndex_; }
  void SetTopIndex(int32_t index);
  int32_t VisibleRowCount() const;
  // Brings the row into view, scrolling as little as possible.
  void ScrollIntoView(int32_t index);

  TCanvas& Canvas() { return canvas_; }
  std::function<void(TObject* sender, TListItem* item, bool selected)> OnSelectItem;
  std::function<void(TObject* sender, TListItem* item, TCustomDrawState state, bool& defaultDraw)>
      OnCustomDrawItem;
  // Runs the custom drawing of one item and returns how it looks.
  TItemLook DrawItem(TListItem& item);

  bool TakesFocus() const override { return true; }
  bool WantsKey(uint16_t key) const override;
  String UserChoose(const String& item) override;
  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  // The columns' widths scale with the list.
  void ChangeScale(int32_t m, int32_t d) override;

 private:
  std::vector<std::unique_ptr<TListColumn>> columns_;
  std::vector<std::unique_ptr<TListItem>> items_;
  TListItem* selected_ = nullptr;
  TViewStyle viewStyle_ = TViewStyle::vsIcon;
  bool rowSelect_ = false;
  bool gridLines_ = false;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  Ref<TImageList> smallImages_;
  TCanvas canvas_;
  int32_t topIndex_ = 0;
};

// --- Tree view

class TTreeView;

class TTreeNode {
 public:
  TTreeNode(TTreeView& owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}
  TTreeView& TreeView() const { return owner_; }
  TTreeNode* Parent() const { return parent_; }
  const String& Text() const { return text_; }
  void SetText(const String& text) { text_ = text; }
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t index) { imageIndex_ = index; }
  int32_t SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int32_t index) { selectedIndex_ = index; }
  int32_t StateIndex() const { return stateIndex_; }
  void SetStateIndex(int32_t index) { stateIndex_ = index; }
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded) { expanded_ = expanded; }
  void Expand(bool recursive);
  void Collapse(bool recursive);
  // Expands every parent, so the node is shown.
  void MakeVisible();
  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  std::any& Data() { return data_; }
  const std::any& Data() const { return data_; }
  void SetData(std::any data) { data_ = std::move(data); }
  bool Selected() const;
  void SetSelected(bool selected);

  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int index) const;
  bool HasChildren() const { return !children_.empty(); }
  int Level() const { return parent_ ? parent_->Level() + 1 : 0; }
  // Position among its siblings.
  int Index() const { return index_; }
  // Shown: every parent is expanded.
  bool IsVisible() const;

 private:
  friend class TTreeNodes;
  TTreeView& owner_;
  TTreeNode* parent_;
  String text_;
  int32_t imageIndex_ = -1;
  int32_t selectedIndex_ = -1;
  int32_t stateIndex_ = -1;
  bool expanded_ = false;
  bool bold_ = false;
  std::any data_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  int index_ = -1;  // kept by the nodes
};

// The nodes of a tree view; Count and Item walk all nodes in display order.
class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView& owner) : owner_(owner) {}
  // Adds a root node (after the last root).
  TTreeNode& Add(const String& text);
  TTreeNode& AddObject(const String& text, std::any data);
  // Adds a child at the end of `parent`'s children (a root node when parent is null).
  TTreeNode& AddChild(TTreeNode* parent, const String& text);
  TTreeNode& AddChildObject(TTreeNode* parent, const String& text, std::any data);
  // Deletes the node with its children; its later siblings move up by one.
  void Delete(TTreeNode& node);
  void Clear();
  // All nodes (kept as they are added and deleted).
  int Count() const { return count_; }
  // The node at `index` in display order.
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TTreeNode* Root(int index) const { return roots_.at(static_cast<size_t>(index)).get(); }
  // Every node in display order.
  std::vector<TTreeNode*> All() const;
  void BeginUpdate() {}
  void EndUpdate() {}

 private:
  TTreeView& owner_;
  std::vector<std::unique_ptr<TTreeNode>> roots_;
  int count_ = 0;
};

enum class THitTest : uint8_t { htOnLabel, htOnIcon, htOnStateIcon, htOnButton, htNowhere };

class TTreeView : public TWinControl {
 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;

  TTreeNodes& Items() { return items_; }
  const TTreeNodes& Items() const { return items_; }
  TTreeNode* Selected() const { return selected_; }
  // Selects from code; OnChange tells the change.
  void SetSelected(TTreeNode* node);
  TImageList* Images() const { return images_.get(); }
  void SetImages(TImageList* images) { images_ = images; }
  TImageList* StateImages() const { return stateImages_.get(); }
  void SetStateImages(TImageList* images) { stateImages_ = images; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool ShowRoot() const { return showRoot_; }
  void SetShowRoot(bool show) { showRoot_ = show; }
  bool ShowLines() const { return showLines_; }
  void SetShowLines(bool show) { showLines_ = show; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool hide) { hideSelection_ = hide; }
  // The pair of state indexes that a click on the state image swaps; (-1, -1) turns it off.
  void SetCheckStates(int32_t unchecked, int32_t checked);

  std::function<void(TObject* sender, TTreeNode* node)> OnChange;
  std::function<void(TObject* sender, TTreeNode& node, THitTest part)> OnNodeClick;
  // What a user's click on a node does (see the file comment).
  void ClickNode(TTreeNode& node, THitTest part);
  // The node with these texts from the root down, or null.
  TTreeNode* FindPath(const std::vector<String>& path) const;

  bool TakesFocus() const override { return true; }
  String UserClickNode(const std::vector<String>& path, bool onStateImage) override;
  void Describe(ControlView& view) const override;

 protected:
  // The keys of a tree: Up and Down move the selection among the shown nodes, Home and End to the
  // first and last; Right expands a node or goes to its first child, Left collapses it or goes to
  // its parent; + and - of the number pad expand and collapse.
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  const TPropertyTable& Published() const override;

 private:
  friend class TTreeNodes;
  void NodeRemoved(const TTreeNode& node);
  TTreeNodes items_;
  TTreeNode* selected_ = nullptr;
  Ref<TImageList> images_;
  Ref<TImageList> stateImages_;
  bool readOnly_ = false;
  bool showRoot_ = true;
  bool showLines_ = true;
  bool hideSelection_ = true;
  int32_t uncheckedState_ = -1;
  int32_t checkedState_ = -1;
};

// --- Progress bar

enum class TProgressBarStyle : uint8_t { pbstNormal, pbstMarquee };
enum class TProgressBarState : uint8_t { pbsNormal, pbsError, pbsPaused };

// A progress bar. In the marquee style the bar runs by itself (no position) until paused.
class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* owner) : TWinControl(owner) {}
  TProgressBarStyle Style() const { return style_; }
  void SetStyle(TProgressBarStyle style) { style_ = style; }
  TProgressBarState State() const { return state_; }
  void SetState(TProgressBarState state) { state_ = state; }
  int32_t MarqueeInterval() const { return marqueeInterval_; }
  void SetMarqueeInterval(int32_t interval) { marqueeInterval_ = interval; }
  int32_t Min() const { return min_; }
  void SetMin(int32_t min);
  int32_t Max() const { return max_; }
  void SetMax(int32_t max);
  // Kept within Min..Max.
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position);
  int32_t Step() const { return step_; }
  void SetStep(int32_t step) { step_ = step; }
  void StepIt() { SetPosition(position_ + step_); }
  void StepBy(int32_t delta) { SetPosition(position_ + delta); }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  TColor BarColor() const { return barColor_; }
  void SetBarColor(TColor color) { barColor_ = color; }
  // Every position the bar was set to, in order (what a user saw drawn).
  const std::vector<int32_t>& PositionHistory() const { return history_; }

  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 private:
  int32_t min_ = 0;
  int32_t max_ = 100;
  int32_t position_ = 0;
  int32_t step_ = 10;
  bool smooth_ = false;
  TColor barColor_ = clDefault;
  std::vector<int32_t> history_;
  TProgressBarStyle style_ = TProgressBarStyle::pbstNormal;
  TProgressBarState state_ = TProgressBarState::pbsNormal;
  int32_t marqueeInterval_ = 10;
};

// --- Tool bar

enum class TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* owner) : TGraphicControl(owner) {}
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle style) { style_ = style; }
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t index) { imageIndex_ = index; }
  bool Down() const { return down_; }
  void SetDown(bool down) { down_ = down; }
  TPopupMenu* DropdownMenu() const { return dropdownMenu_.get(); }
  void SetDropdownMenu(TPopupMenu* menu) { dropdownMenu_ = menu; }
  // A check button toggles before its handler runs.
  void Click() override;
  // Opens the drop-down menu (the arrow part of a drop-down button).
  void DropDown();
  // A button bound to an action shows its caption, state and image.
  void ActionChanged() override;

  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 private:
  TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
  int32_t imageIndex_ = -1;
  bool down_ = false;
  Ref<TPopupMenu> dropdownMenu_;
};

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner) : TWinControl(owner) {}
  int ButtonCount() const;
  TToolButton* Buttons(int index) const;
  TImageList* Images() const { return images_.get(); }
  void SetImages(TImageList* images) { images_ = images; }
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool show) { showCaptions_ = show; }
  bool Flat() const { return flat_; }
  void SetFlat(bool flat) { flat_ = flat; }
  // List style: a button's caption stands beside its image rather than below it.
  bool List() const { return list_; }
  void SetList(bool list) { list_ = list; }
  // Places the visible buttons side by side from the bar's left edge, each as high as the bar and
  // as wide as the bar's images and (with captions shown) its caption need, a drop-down button with
  // room for its arrow and a separator 8 pixels wide. Buttons keep the bounds code gave them until it
  // asks for this.
  void ArrangeButtons();

  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 private:
  int32_t ButtonWidth(const TToolButton& button) const;

  Ref<TImageList> images_;
  bool showCaptions_ = false;
  bool flat_ = true;
  bool list_ = false;
};

// --- Status bar

enum class TStatusPanelStyle : uint8_t { psText, psOwnerDraw };

class TStatusPanel {
 public:
  const String& Text() const { return text_; }
  void SetText(const String& text) { text_ = text; }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t width) { width_ = width; }
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle style) { style_ = style; }
  int Index() const { return index_; }

 private:
  friend class TStatusBar;
  String text_;
  int32_t width_ = 50;
  TStatusPanelStyle style_ = TStatusPanelStyle::psText;
  int index_ = 0;
};

class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* owner) : TWinControl(owner) {}
  TStatusPanel& AddPanel();
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  TStatusPanel& Panel(int index) const;
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool simple) { simplePanel_ = simple; }
  const String& SimpleText() const { return simpleText_; }
  void SetSimpleText(const String& text) { simpleText_ = text; }
  TCanvas& Canvas() { return canvas_; }
  std::function<void(TStatusBar* sender, TStatusPanel& panel, const TRect& rect)> OnDrawPanel;
  // Runs the drawing of the owner-drawn panels on the canvas.
  void Paint();

  void Describe(ControlView& view) const override;
  const TPropertyTable& Published() const override;

 protected:
  // The panels' widths and the canvas's font scale with the bar.
  void ChangeScale(int32_t m, int32_t d) override;

 private:
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
  bool simplePanel_ = false;
  String simpleText_;
  TCanvas canvas_;
};
