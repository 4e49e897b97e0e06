// ComCtrls: pages, list and tree views, progress, tool and status bars.
#include "vcl/ComCtrls.h"

#include <algorithm>

#include "rtl/Convert.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"
#include "vcl/Keyboard.h"

namespace {

// A single Caption entry shared by the tab sheet and tool button tables.
TPropInfo CaptionProperty() {
  return StringProperty<TControl>(u"Caption", &TControl::Caption, &TControl::SetCaption);
}

}  // namespace

// --- TTabSheet

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

// The first sheet given to a page control that has no active page becomes the active one.
void TTabSheet::SetPageControl(TPageControl* control) {
  SetParent(control);
  if (control && !control->ActivePage()) control->SetActivePage(this);
}

void TTabSheet::SetTabVisible(bool visible) {
  // The flag is stored even without a page control; only hiding the active page's tab changes
  // which page is active.
  tabVisible_ = visible;
  TPageControl* pages = PageControl();
  if (visible || !pages || pages->ActivePage() != this) return;
  // The active page's tab went away: the next page with a tab becomes active.
  for (int i = 0; i < pages->PageCount(); ++i) {
    // The scan starts at the first page, not after this one, and skips this page because its tab
    // is now hidden; when no tab is left, the hidden page stays active.
    if (pages->Pages(i)->TabVisible()) return pages->SetActivePage(pages->Pages(i));
  }
}

// Counts sheets only, matching the numbering of Pages.
int32_t TTabSheet::PageIndex() const {
  const TPageControl* pages = PageControl();
  if (!pages) return -1;
  for (int i = 0; i < pages->PageCount(); ++i) {
    if (pages->Pages(i) == this) return i;
  }
  return -1;
}

// A sheet on a page control shows only while it is visible, is the active page and the control
// itself shows; without a page control, Visible decides alone.
bool TTabSheet::Showing() const {
  const TPageControl* pages = PageControl();
  return Visible() && (!pages || (pages->ActivePage() == this && pages->Showing()));
}

// Reports the key as consumed even when OnChanging vetoes the switch, because the result of
// SelectPage is not checked.
bool TTabSheet::DialogChar(char16_t letter) {
  TPageControl* pages = PageControl();
  if (!pages || !tabVisible_ || Accelerator() != letter || !pages->Showing()) return false;
  pages->SelectPage(*this);
  return true;
}

void TTabSheet::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"page";
  view.text = StripHotkey(Caption());
}

const TPropertyTable& TTabSheet::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      CaptionProperty(),
      BoolProperty<TTabSheet>(u"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible),
      IntProperty<TTabSheet>(u"ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex),
  });
  return table;
}

// --- TPageControl

TRect TPageControl::AlignArea() const {
  // The standard tabs' height and frame at the control's pixels per inch (the system's own tabs
  // give the real ones to the windows that show them).
  const int32_t side = ScaleValue(2);
  const int32_t tabs = ScaleValue(23);
  return TRect{side, tabs, std::max(side, ClientWidth() - side), std::max(tabs, ClientHeight() - side)};
}

int32_t TPageControl::PageCount() const {
  int32_t count = 0;
  // Only TTabSheet children count; other child controls are ignored.
  for (int i = 0; i < ControlCount(); ++i) count += dynamic_cast<TTabSheet*>(Controls(i)) ? 1 : 0;
  return count;
}

TTabSheet* TPageControl::Pages(int32_t index) const {
  for (int i = 0; i < ControlCount(); ++i) {
    // index counts down on sheets only: with children [Sheet, Button, Sheet], index 1 returns the
    // second sheet. A negative index never reaches zero and ends in the throw.
    if (auto* page = dynamic_cast<TTabSheet*>(Controls(i)); page && index-- == 0) return page;
  }
  throw Exception(u"Page index out of range");
}

TTabSheet* TPageControl::ActivePage() const {
  // Null when the sheet is being freed (the Ref reads null) or has been moved to another parent.
  TTabSheet* page = active_.get();
  return page && page->Parent() == this ? page : nullptr;
}

// Throws for a sheet of another parent, while null clears the active page. No events fire here,
// SelectPage fires them; when a different page was active, the parent form, if any, gets
// ControlHidden for the old one.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->Parent() != this) throw EInvalidOperation(u"The page does not belong to " + Name());
  TTabSheet* old = ActivePage();
  active_ = page;
  if (old && old != page) {
    if (TCustomForm* form = ParentForm()) form->ControlHidden(*old);
  }
  Invalidate();
}

int32_t TPageControl::ActivePageIndex() const {
  const TTabSheet* page = ActivePage();
  return page ? page->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int32_t index) {
  // Out-of-range indexes, -1 included, clear the active page.
  SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

// Selecting the page that is already active succeeds without events; otherwise OnChanging may
// veto, and OnChange fires only after the switch.
bool TPageControl::SelectPage(TTabSheet& page) {
  if (&page == ActivePage()) return true;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return false;
  SetActivePage(&page);
  Fire(OnChange, this);
  return true;
}

// Matches the component name or the caption without its hotkey, both ignoring case, and skips
// hidden tabs. Returns an empty string when a page matched, even if OnChanging vetoed the switch,
// and an error text otherwise.
String TPageControl::UserChoose(const String& item) {
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* page = Pages(i);
    if (!page->TabVisible()) continue;
    if (SameText(page->Name(), item) || AnsiSameText(StripHotkey(page->Caption()), item)) {
      SelectPage(*page);
      return String();
    }
  }
  return Name() + u" has no page " + item;
}

void TPageControl::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"pages";
  for (int i = 0; i < PageCount(); ++i) {
    const TTabSheet* page = Pages(i);
    if (!page->TabVisible()) continue;
    // itemIndex counts visible tabs only: with A hidden, B shown and C active, the items are [B,
    // C] and itemIndex is 1.
    if (page == ActivePage()) view.itemIndex = static_cast<int32_t>(view.items.size());
    view.items.push_back(StripHotkey(page->Caption()));
  }
}

const TPropertyTable& TPageControl::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      IntProperty<TPageControl>(u"ActivePageIndex", &TPageControl::ActivePageIndex,
                                &TPageControl::SetActivePageIndex),
      ObjectProperty<TPageControl, TTabSheet>(u"ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage),
  });
  return table;
}

// --- TListView

bool TListItem::Selected() const { return owner_.Selected() == this; }

// Deselecting clears the view's selection only when this item holds it.
void TListItem::SetSelected(bool selected) {
  if (selected) {
    owner_.SetSelected(this);
  } else if (Selected()) {
    owner_.SetSelected(nullptr);
  }
}

TListView::TListView(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
}

TListView::~TListView() = default;

TListColumn& TListView::AddColumn() {
  columns_.push_back(std::make_unique<TListColumn>());
  return *columns_.back();
}

TListColumn& TListView::Column(int index) const {
  if (index < 0 || index >= ColumnCount()) throw Exception(u"Column index out of range: " + IntToStr(index));
  return *columns_[static_cast<size_t>(index)];
}

// index_ caches the item's position; DeleteItem renumbers the items after a deleted one.
TListItem& TListView::AddItem() {
  items_.push_back(std::make_unique<TListItem>(*this));
  items_.back()->index_ = ItemCount() - 1;
  Invalidate();
  return *items_.back();
}

TListItem& TListView::Item(int index) const {
  if (index < 0 || index >= ItemCount()) throw Exception(u"List index out of bounds (" + IntToStr(index) + u")");
  return *items_[static_cast<size_t>(index)];
}

void TListView::DeleteItem(int index) {
  TListItem& item = Item(index);
  // The selection is dropped without OnSelectItem, since the item is about to be destroyed.
  if (selected_ == &item) selected_ = nullptr;
  items_.erase(items_.begin() + index);
  // Items after the deleted one move up: deleting index 1 from [a, b, c] gives c the index 1.
  for (size_t i = static_cast<size_t>(index); i < items_.size(); ++i) items_[i]->index_ = static_cast<int32_t>(i);
  Invalidate();
}

void TListView::ClearItems() {
  // Clears the selection silently before the items it points at are destroyed.
  selected_ = nullptr;
  items_.clear();
  Invalidate();
}

// The old item's deselect event fires before the new item's select event; both are skipped when
// the selection does not change.
void TListView::SetSelected(TListItem* item) {
  if (item == selected_) return;
  TListItem* old = selected_;
  selected_ = item;
  if (old && OnSelectItem) OnSelectItem(this, old, false);
  if (item && OnSelectItem) OnSelectItem(this, item, true);
  Invalidate();
}

// An out-of-range index clears the selection.
void TListView::SetItemIndex(int32_t index) { SetSelected(index >= 0 && index < ItemCount() ? &Item(index) : nullptr); }

// The canvas font and brush are reset from the control before each item, so a handler's changes
// for one item do not carry over to the next; the font colour and bold state left after the
// handler become the item's look.
TItemLook TListView::DrawItem(TListItem& item) {
  canvas_.Font().Assign(Font());
  canvas_.Brush().SetColor(Color());
  bool defaultDraw = true;
  if (OnCustomDrawItem) OnCustomDrawItem(this, &item, TCustomDrawState{item.Selected(), Focused()}, defaultDraw);
  return TItemLook{canvas_.Font().Color(), canvas_.Font().Bold()};
}

bool TListView::WantsKey(uint16_t key) const { return key == VK_UP || key == VK_DOWN; }

void TListView::DoKeyDown(uint16_t& key, TShiftState) {
  // An empty list ignores keys; otherwise ListKeyTarget maps the key and the current row to a new
  // row, if there is one.
  if (ItemCount() == 0) return;
  if (const std::optional<int32_t> row = ListKeyTarget(key, ItemIndex(), ItemCount())) SetItemIndex(*row);
}

// An exact, case-sensitive match on the first column; the first matching row wins.
String TListView::UserChoose(const String& caption) {
  for (const auto& item : items_) {
    if (item->Caption() == caption) {
      SetSelected(item.get());
      return String();
    }
  }
  return Name() + u" has no row " + caption;
}

TListItem* TListView::TopItem() const {
  // Null when topIndex_ lies past the end, as it can after items are deleted.
  return topIndex_ < ItemCount() ? items_[static_cast<size_t>(topIndex_)].get() : nullptr;
}

int32_t TListView::VisibleRowCount() const {
  // Counts the rows that fit below the header (report style only) and a 4-pixel frame, at least 1.
  // Unscaled, a height of 200 gives (200 - 20 - 4) / 17 = 10 rows in report style and (200 - 4) /
  // 17 = 11 otherwise.
  constexpr int32_t kHeader = 20;
  constexpr int32_t kRow = 17;
  return std::max<int32_t>(
      1, (Height() - (viewStyle_ == TViewStyle::vsReport ? ScaleValue(kHeader) : 0) - ScaleValue(4)) / ScaleValue(kRow));
}

void TListView::ChangeScale(int32_t m, int32_t d) {
  TWinControl::ChangeScale(m, d);
  // Column widths scale by m/d along with the control's own bounds.
  for (const auto& column : columns_) column->SetWidth(ScaledLength(column->Width(), m, d));
}

void TListView::SetTopIndex(int32_t index) {
  // Keeps the last page full: 30 items with 10 visible rows allow a top of 0 to 20, and fewer
  // items than rows pin it to 0.
  topIndex_ = std::clamp<int32_t>(index, 0, std::max<int32_t>(0, ItemCount() - VisibleRowCount()));
  Invalidate();
}

// Scrolls as little as needed: with topIndex_ at 0 and 10 rows, index 15 sets the top to 6, making
// row 15 the last one shown; a row that is already shown changes nothing.
void TListView::ScrollIntoView(int32_t index) {
  if (index < 0 || index >= ItemCount()) return;
  if (index < topIndex_) {
    SetTopIndex(index);
  } else if (index >= topIndex_ + VisibleRowCount()) {
    SetTopIndex(index - VisibleRowCount() + 1);
  }
}

void TListItem::MakeVisible(bool) { owner_.ScrollIntoView(Index()); }

void TListView::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"list";
  view.itemIndex = ItemIndex();
  view.topIndex = topIndex_;
  view.readOnly = readOnly_;
  if (gridLines_) view.traits.push_back(u"gridlines");
  if (rowSelect_) view.traits.push_back(u"rowselect");
  if (viewStyle_ != TViewStyle::vsReport) view.traits.push_back(u"list");
  for (const auto& column : columns_) {
    view.columns.push_back(column->Caption());
    view.columnWidths.push_back(column->Width());
  }
  // Custom drawing reads the view's state only; it runs here as a repaint would.
  auto& self = const_cast<TListView&>(*this);
  for (const auto& item : items_) {
    ListRowView row;
    row.cells.push_back(item->Caption());
    for (int i = 0; i < item->SubItems().Count(); ++i) row.cells.push_back(item->SubItems()[i]);
    row.imageIndex = item->ImageIndex();
    DescribeImage(smallImages_.get(), item->ImageIndex(), 0, view.images);
    const TItemLook look = self.DrawItem(*item);
    row.color = look.color;
    row.bold = look.bold;
    row.selected = item.get() == selected_;
    view.rows.push_back(std::move(row));
  }
}

const TPropertyTable& TListView::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      EnumProperty<TListView>(u"ViewStyle", {u"vsIcon", u"vsSmallIcon", u"vsList", u"vsReport"},
                              &TListView::ViewStyle, &TListView::SetViewStyle),
      BoolProperty<TListView>(u"RowSelect", &TListView::RowSelect, &TListView::SetRowSelect),
      BoolProperty<TListView>(u"GridLines", &TListView::GridLines, &TListView::SetGridLines),
      BoolProperty<TListView>(u"ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly),
      BoolProperty<TListView>(u"HideSelection", &TListView::HideSelection, &TListView::SetHideSelection),
      ObjectProperty<TListView, TImageList>(u"SmallImages", &TListView::SmallImages, &TListView::SetSmallImages),
  });
  return table;
}

// --- TTreeNode and TTreeNodes

void TTreeNode::Expand(bool recursive) {
  // Recursive expansion reaches every descendant, including those in collapsed branches.
  expanded_ = true;
  if (recursive) {
    for (const auto& child : children_) child->Expand(true);
  }
}

void TTreeNode::Collapse(bool recursive) {
  expanded_ = false;
  if (recursive) {
    for (const auto& child : children_) child->Collapse(true);
  }
}

void TTreeNode::MakeVisible() {
  // Expands every ancestor so the node is shown; the node's own expansion is left alone.
  for (TTreeNode* p = parent_; p; p = p->parent_) p->expanded_ = true;
}

bool TTreeNode::Selected() const { return owner_.Selected() == this; }

void TTreeNode::SetSelected(bool selected) {
  if (selected) {
    owner_.SetSelected(this);
  } else if (Selected()) {
    owner_.SetSelected(nullptr);
  }
}

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) throw Exception(u"Tree node index out of range: " + IntToStr(index));
  return children_[static_cast<size_t>(index)].get();
}

// Roots are always shown; any other node is shown only when every ancestor is expanded.
bool TTreeNode::IsVisible() const {
  for (const TTreeNode* p = parent_; p; p = p->parent_) {
    if (!p->expanded_) return false;
  }
  return true;
}

TTreeNode& TTreeNodes::Add(const String& text) { return AddChild(nullptr, text); }

TTreeNode& TTreeNodes::AddObject(const String& text, std::any data) {
  return AddChildObject(nullptr, text, std::move(data));
}

TTreeNode& TTreeNodes::AddChild(TTreeNode* parent, const String& text) {
  // New nodes go to the end of the parent's children, or of the roots for a null parent; count_
  // counts every node of the tree, not just the roots.
  auto node = std::make_unique<TTreeNode>(owner_, parent);
  node->text_ = text;
  auto& list = parent ? parent->children_ : roots_;
  node->index_ = static_cast<int>(list.size());
  list.push_back(std::move(node));
  ++count_;
  owner_.Invalidate();
  return *list.back();
}

TTreeNode& TTreeNodes::AddChildObject(TTreeNode* parent, const String& text, std::any data) {
  TTreeNode& node = AddChild(parent, text);
  node.data_ = std::move(data);
  return node;
}

namespace {

// Depth-first, parent before children: a root R with children A (holding A1) and B gives R, A, A1,
// B.
void Flatten(TTreeNode& node, std::vector<TTreeNode*>& out) {
  out.push_back(&node);
  for (int i = 0; i < node.Count(); ++i) Flatten(*node.Item(i), out);
}

// The node itself plus all its descendants.
int NodesIn(const TTreeNode& node) {
  int count = 1;
  for (int i = 0; i < node.Count(); ++i) count += NodesIn(*node.Item(i));
  return count;
}

}  // namespace

// Nodes of another tree are ignored. NodeRemoved runs before the erase, while the node and its
// parents can still be walked; count_ falls by the whole subtree, so a node with two children
// takes 3 off.
void TTreeNodes::Delete(TTreeNode& node) {
  if (&node.TreeView() != &owner_) return;  // a node of another tree
  auto& list = node.parent_ ? node.parent_->children_ : roots_;
  const size_t index = static_cast<size_t>(node.index_);
  owner_.NodeRemoved(node);
  count_ -= NodesIn(node);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));  // `node` is gone from here on
  // Later siblings move up one index.
  for (size_t i = index; i < list.size(); ++i) list[i]->index_ = static_cast<int>(i);
  owner_.Invalidate();
}

void TTreeNodes::Clear() {
  // The selection is cleared without OnChange before the nodes it points at are destroyed.
  owner_.selected_ = nullptr;
  roots_.clear();
  count_ = 0;
  owner_.Invalidate();
}

// Every node in Flatten's depth-first order, collapsed branches included.
std::vector<TTreeNode*> TTreeNodes::All() const {
  std::vector<TTreeNode*> out;
  for (const auto& root : roots_) Flatten(*root, out);
  return out;
}

TTreeNode* TTreeNodes::Item(int index) const {
  // Builds the whole flat list on each call, so the index is the depth-first position and each
  // lookup costs the size of the tree.
  const std::vector<TTreeNode*> all = All();
  if (index < 0 || index >= static_cast<int>(all.size())) throw Exception(u"Tree node index out of range");
  return all[static_cast<size_t>(index)];
}

// --- TTreeView

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(*this) {
  SetTabStop(true);
  SetColor(clWindow);
}

TTreeView::~TTreeView() = default;

// Walks up from the selected node: the selection is cleared, without OnChange, when the removed
// node is the selection or one of its ancestors.
void TTreeView::NodeRemoved(const TTreeNode& node) {
  for (const TTreeNode* n = selected_; n; n = n->Parent()) {
    if (n == &node) {
      selected_ = nullptr;
      return;
    }
  }
}

void TTreeView::SetSelected(TTreeNode* node) {
  // OnChange gets the new node, which may be null.
  if (node == selected_) return;
  selected_ = node;
  if (OnChange) OnChange(this, node);
  Invalidate();
}

void TTreeView::SetCheckStates(int32_t unchecked, int32_t checked) {
  uncheckedState_ = unchecked;
  checkedState_ = checked;
}

void TTreeView::ClickNode(TTreeNode& node, THitTest part) {
  // The state icon toggles only when both check states are set (>= 0) and the node holds one of
  // them; other state indexes are left as they are.
  if (part == THitTest::htOnStateIcon && uncheckedState_ >= 0 && checkedState_ >= 0) {
    if (node.StateIndex() == uncheckedState_) {
      node.SetStateIndex(checkedState_);
    } else if (node.StateIndex() == checkedState_) {
      node.SetStateIndex(uncheckedState_);
    }
    Invalidate();
  }
  // Only a click on the label or the icon selects the node; OnNodeClick and Click fire for every
  // part.
  if (part == THitTest::htOnLabel || part == THitTest::htOnIcon) SetSelected(&node);
  if (OnNodeClick) OnNodeClick(this, node, part);
  Click();
}

void TTreeView::DoKeyDown(uint16_t& key, TShiftState shift) {
  // Keys with Ctrl or Alt held are not handled here.
  if (shift.ctrl || shift.alt) return;
  // Navigation runs over the shown nodes in depth-first order, so collapsed branches are skipped;
  // the current index is -1 when there is no selection or it is hidden.
  std::vector<TTreeNode*> shown;
  for (TTreeNode* node : items_.All())
    if (node->IsVisible()) shown.push_back(node);
  if (shown.empty()) return;
  TTreeNode* const current = selected_;
  const auto at = std::find(shown.begin(), shown.end(), current);
  const bool has = at != shown.end();
  const int32_t index = has ? static_cast<int32_t>(at - shown.begin()) : -1;
  if (const std::optional<int32_t> to = ListKeyTarget(key, index, static_cast<int32_t>(shown.size()))) {
    SetSelected(shown[static_cast<size_t>(*to)]);
    // Setting key to 0 marks it handled; the default case returns with the key untouched.
    key = 0;
    return;
  }
  switch (key) {
    case VK_RIGHT:
      // Right expands a collapsed node, or moves to the first child of an expanded one.
      if (!has || !current->HasChildren()) break;
      if (!current->Expanded()) {
        current->Expand(false);
        Invalidate();
      } else {
        SetSelected(current->Item(0));
      }
      break;
    case VK_LEFT:
      if (!has) break;
      // Left collapses an expanded node with children, or else moves to the parent.
      if (current->Expanded() && current->HasChildren()) {
        current->Collapse(false);
        Invalidate();
      } else if (current->Parent()) {
        SetSelected(current->Parent());
      }
      break;
    // Keypad plus and minus expand or collapse a node with children without moving the selection.
    case VK_ADD:
    case VK_SUBTRACT:
      if (!has || !current->HasChildren()) break;
      if (key == VK_ADD) {
        current->Expand(false);
      } else {
        current->Collapse(false);
      }
      Invalidate();
      break;
    default:
      return;
  }
  key = 0;
}

TTreeNode* TTreeView::FindPath(const std::vector<String>& path) const {
  // Each path element is matched, case-sensitively, against the children of the previous match,
  // starting at the roots, and the first match wins. {"A", "A1"} finds child A1 of root A; an
  // empty path or a missing step gives null.
  if (path.empty()) return nullptr;
  TTreeNode* current = nullptr;
  for (const String& text : path) {
    TTreeNode* next = nullptr;
    const int count = current ? current->Count() : items_.RootCount();
    for (int i = 0; i < count && !next; ++i) {
      TTreeNode* candidate = current ? current->Item(i) : items_.Root(i);
      if (candidate->Text() == text) next = candidate;
    }
    if (!next) return nullptr;
    current = next;
  }
  return current;
}

// Acts like a user's click but refuses nodes hidden by a collapsed parent and state clicks on
// nodes without a state image, returning a message; an empty string means the node was clicked.
String TTreeView::UserClickNode(const std::vector<String>& path, bool onStateImage) {
  TTreeNode* node = FindPath(path);
  if (!node) return Name() + u" has no such node";
  if (!node->IsVisible()) return Name() + u": node " + node->Text() + u" is not shown (a parent is collapsed)";
  if (onStateImage && node->StateIndex() < 0) return Name() + u": node " + node->Text() + u" has no state image";
  ClickNode(*node, onStateImage ? THitTest::htOnStateIcon : THitTest::htOnLabel);
  return String();
}

void TTreeView::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"tree";
  // Every node is listed, hidden ones too, with shown telling which are visible.
  for (const TTreeNode* node : items_.All()) {
    TreeNodeView n;
    n.level = node->Level();
    n.text = node->Text();
    n.imageIndex = node->ImageIndex();
    n.stateIndex = node->StateIndex();
    n.expanded = node->Expanded();
    n.bold = node->Bold();
    n.selected = node == selected_;
    n.shown = node->IsVisible();
    DescribeImage(images_.get(), n.imageIndex, 0, view.images);
    DescribeImage(stateImages_.get(), n.stateIndex, 1, view.images);
    view.nodes.push_back(std::move(n));
  }
  view.readOnly = readOnly_;
  if (showRoot_) view.traits.push_back(u"showroot");
  if (!showLines_) view.traits.push_back(u"nolines");
}

const TPropertyTable& TTreeView::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      BoolProperty<TTreeView>(u"ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly),
      BoolProperty<TTreeView>(u"ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot),
      BoolProperty<TTreeView>(u"ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines),
      BoolProperty<TTreeView>(u"HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection),
      ObjectProperty<TTreeView, TImageList>(u"Images", &TTreeView::Images, &TTreeView::SetImages),
      ObjectProperty<TTreeView, TImageList>(u"StateImages", &TTreeView::StateImages, &TTreeView::SetStateImages),
  });
  return table;
}

// --- TProgressBar

void TProgressBar::SetMin(int32_t min) {
  // Raising Min above Max drags Max along, then the position is re-clamped: with a range of 0..100
  // and a position of 50, SetMin(60) moves the position to 60.
  min_ = min;
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
}

void TProgressBar::SetMax(int32_t max) {
  max_ = max;
  // Lowering Max below Min drags Min along.
  if (min_ > max_) min_ = max_;
  SetPosition(position_);
}

void TProgressBar::SetPosition(int32_t position) {
  // The position is clamped to Min..Max; history_ records each value the position actually changes
  // to, so a repeated value, or one that clamps to the current position, adds nothing.
  const int32_t clamped = std::clamp(position, min_, max_);
  if (clamped == position_) return;
  position_ = clamped;
  history_.push_back(clamped);
  Invalidate();
}

void TProgressBar::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"progress";
  // itemIndex carries the position for the view.
  view.itemIndex = position_;
  view.minimum = min_;
  view.maximum = max_;
  view.foreColor = barColor_;
  if (style_ == TProgressBarStyle::pbstMarquee) {
    view.traits.push_back(u"marquee");
    view.text = state_ == TProgressBarState::pbsPaused ? u"marquee (paused)" : u"marquee";
  } else {
    // Normal style reads, for example, "30 of 0..100".
    view.text = IntToStr(position_) + u" of " + IntToStr(min_) + u".." + IntToStr(max_);
  }
  if (smooth_) view.traits.push_back(u"smooth");
  if (state_ == TProgressBarState::pbsPaused) view.traits.push_back(u"paused");
  if (state_ == TProgressBarState::pbsError) view.traits.push_back(u"error");
}

const TPropertyTable& TProgressBar::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      IntProperty<TProgressBar>(u"Min", &TProgressBar::Min, &TProgressBar::SetMin),
      IntProperty<TProgressBar>(u"Max", &TProgressBar::Max, &TProgressBar::SetMax),
      IntProperty<TProgressBar>(u"Position", &TProgressBar::Position, &TProgressBar::SetPosition),
      IntProperty<TProgressBar>(u"Step", &TProgressBar::Step, &TProgressBar::SetStep),
      BoolProperty<TProgressBar>(u"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth),
      IntProperty<TProgressBar>(u"BarColor", &TProgressBar::BarColor, &TProgressBar::SetBarColor),
      EnumProperty<TProgressBar>(u"Style", {u"pbstNormal", u"pbstMarquee"}, &TProgressBar::Style,
                                 &TProgressBar::SetStyle),
      EnumProperty<TProgressBar>(u"State", {u"pbsNormal", u"pbsError", u"pbsPaused"}, &TProgressBar::State,
                                 &TProgressBar::SetState),
      IntProperty<TProgressBar>(u"MarqueeInterval", &TProgressBar::MarqueeInterval, &TProgressBar::SetMarqueeInterval),
  });
  return table;
}

// --- Tool bar

void TToolButton::Click() {
  // A check button flips its down state before the base click runs.
  if (style_ == TToolButtonStyle::tbsCheck) down_ = !down_;
  TGraphicControl::Click();
}

void TToolButton::DropDown() {
  // Below the button, on the screen.
  if (TPopupMenu* menu = dropdownMenu_.get()) {
    // The bottom-left corner of the button, in screen coordinates.
    const TPoint below = ClientToScreen(TPoint{0, Height()});
    menu->Popup(below.X, below.Y);
  }
}

void TToolButton::ActionChanged() {
  TGraphicControl::ActionChanged();
  // Only a TCustomAction carries an image index; other actions leave imageIndex_ as it is.
  if (const auto* action = dynamic_cast<const TCustomAction*>(Action())) imageIndex_ = action->ImageIndex();
}

void TToolButton::Describe(ControlView& view) const {
  TGraphicControl::Describe(view);
  view.kind = u"button";
  view.text = StripHotkey(Caption());
  view.checked = down_;
  view.itemIndex = imageIndex_;
  // The image list and the caption and list traits come from the parent bar, so a button with
  // another kind of parent describes no image.
  if (const auto* bar = dynamic_cast<const TToolBar*>(Parent())) {
    DescribeImage(bar->Images(), imageIndex_, 0, view.images);
    if (bar->ShowCaptions()) view.traits.push_back(u"showcaptions");
    if (bar->List()) view.traits.push_back(u"list");
  }
  if (style_ == TToolButtonStyle::tbsDropDown) view.traits.push_back(u"dropdown");
  if (style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider)
    view.traits.push_back(u"separator");
  if (style_ == TToolButtonStyle::tbsCheck) view.traits.push_back(u"check");
  if (down_) view.traits.push_back(u"down");
}

const TPropertyTable& TToolButton::Published() const {
  static const TPropertyTable table(TControl::StaticProperties(), {
      CaptionProperty(),
      EnumProperty<TToolButton>(u"Style", {u"tbsButton", u"tbsCheck", u"tbsDropDown", u"tbsSeparator", u"tbsDivider"},
                                &TToolButton::Style, &TToolButton::SetStyle),
      IntProperty<TToolButton>(u"ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex),
      BoolProperty<TToolButton>(u"Down", &TToolButton::Down, &TToolButton::SetDown),
      ObjectProperty<TToolButton, TPopupMenu>(u"DropdownMenu", &TToolButton::DropdownMenu,
                                              &TToolButton::SetDropdownMenu),
  });
  return table;
}

int TToolBar::ButtonCount() const {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i) count += dynamic_cast<TToolButton*>(Controls(i)) ? 1 : 0;
  return count;
}

TToolButton* TToolBar::Buttons(int index) const {
  for (int i = 0; i < ControlCount(); ++i) {
    // Counts down on tool buttons only, matching ButtonCount; a negative index never reaches zero
    // and ends in the throw.
    if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && index-- == 0) return button;
  }
  throw Exception(u"Tool button index out of range");
}

int32_t TToolBar::ButtonWidth(const TToolButton& button) const {
  constexpr int32_t kSeparator = 8;
  constexpr int32_t kArrow = 14;  // a drop-down button's arrow part
  constexpr int32_t kMargin = 8;  // the button's edges around its contents
  constexpr int32_t kGap = 4;     // between the image and the caption
  constexpr int32_t kLeastWidth = 23;  // a button of a bar without images or captions
  if (button.Style() == TToolButtonStyle::tbsSeparator || button.Style() == TToolButtonStyle::tbsDivider)
    return ScaleValue(kSeparator);
  // Every button keeps its bar's room for an image, whether or not it shows one yet.
  const TImageList* images = images_.get();
  const int32_t image = images ? images->Width() : 0;
  TCanvas canvas;
  canvas.Font().Assign(Font());
  const String caption = showCaptions_ ? StripHotkey(button.Caption()) : String();
  const int32_t text = caption.empty() ? 0 : canvas.TextWidth(caption);
  // The design's lengths at the form's scale; the images keep their size, the caption's font scaled.
  int32_t width = list_ ? image + (image > 0 && text > 0 ? ScaleValue(kGap) : 0) + text : std::max(image, text);
  width = std::max(width + ScaleValue(kMargin), ScaleValue(kLeastWidth));
  if (button.Style() == TToolButtonStyle::tbsDropDown) width += ScaleValue(kArrow);
  return width;
}

void TToolBar::ArrangeButtons() {
  // Visible buttons are placed left to right in child order at the full client height; hidden ones
  // take no room.
  int32_t left = 0;
  for (int i = 0; i < ButtonCount(); ++i) {
    TToolButton& button = *Buttons(i);
    if (!button.Visible()) continue;
    const int32_t width = ButtonWidth(button);
    button.SetBounds(left, 0, width, ClientHeight());
    left += width;
  }
}

void TToolBar::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"toolbar";
  // Lists every button's caption, hidden buttons and separators included.
  for (int i = 0; i < ButtonCount(); ++i) view.items.push_back(StripHotkey(Buttons(i)->Caption()));
}

const TPropertyTable& TToolBar::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      BoolProperty<TToolBar>(u"ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions),
      BoolProperty<TToolBar>(u"Flat", &TToolBar::Flat, &TToolBar::SetFlat),
      BoolProperty<TToolBar>(u"List", &TToolBar::List, &TToolBar::SetList),
      ObjectProperty<TToolBar, TImageList>(u"Images", &TToolBar::Images, &TToolBar::SetImages),
  });
  return table;
}

// --- Status bar

TStatusPanel& TStatusBar::AddPanel() {
  panels_.push_back(std::make_unique<TStatusPanel>());
  // index_ caches the panel's position in the bar.
  panels_.back()->index_ = PanelCount() - 1;
  return *panels_.back();
}

TStatusPanel& TStatusBar::Panel(int index) const {
  if (index < 0 || index >= PanelCount()) throw Exception(u"Status panel index out of range");
  return *panels_[static_cast<size_t>(index)];
}

void TStatusBar::ChangeScale(int32_t m, int32_t d) {
  TWinControl::ChangeScale(m, d);
  // Panel widths and the font of the owner-draw canvas scale along with the control.
  for (const auto& panel : panels_) panel->SetWidth(ScaledLength(panel->Width(), m, d));
  ScaleFont(canvas_.Font(), m, d);
}

void TStatusBar::Paint() {
  // Earlier drawing is cleared first, so the canvas holds only this paint's panel drawings; every
  // panel advances left, owner-drawn or not, so a handler gets the rectangle its panel covers.
  canvas_.ClearOperations();
  int32_t left = 0;
  for (const auto& panel : panels_) {
    const TRect rect{left, 0, left + panel->Width(), Height()};
    if (panel->Style() == TStatusPanelStyle::psOwnerDraw && OnDrawPanel) OnDrawPanel(this, *panel, rect);
    left += panel->Width();
  }
}

void TStatusBar::Describe(ControlView& view) const {
  TWinControl::Describe(view);
  view.kind = u"status";
  // A simple panel shows only simpleText_; panel texts, widths and owner drawing are then left
  // out.
  if (simplePanel_) {
    view.items.push_back(simpleText_);
    return;
  }
  for (const auto& panel : panels_) {
    view.items.push_back(panel->Text());
    view.columnWidths.push_back(panel->Width());
  }
  // What the owner-drawn panels' handler drew.
  DescribeCanvas(canvas_, view);
}

const TPropertyTable& TStatusBar::Published() const {
  static const TPropertyTable table(TWinControl::StaticProperties(), {
      BoolProperty<TStatusBar>(u"SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel),
      StringProperty<TStatusBar>(u"SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText),
  });
  return table;
}
