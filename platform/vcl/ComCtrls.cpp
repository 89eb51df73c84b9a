/*
 * Keeps the state of page controls, list views, tree views and tool buttons, and replays user
 * input on them. Page controls and their sheets point at each other, and TTabSheet::SetParent
 * keeps the two sides in step. List items and tree nodes are owned by their collections, while the
 * view holds raw pointers to the focused, anchor or selected one, so deletion goes through the
 * collection, which has the view drop those pointers before the object is destroyed. User methods
 * and KeyDown end in the same selection routines as program calls, and these raise the events.
 */
#include "platform/vcl/ComCtrls.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

// --- page controls ---

TPageControl::~TPageControl() {
  // A page that outlives the control would otherwise reach into the destroyed page list from its
  // own SetParent.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

// Switches pages without raising OnChanging or OnChange; those belong to UserSelectPage. A null
// page leaves no page active and hides them all, and a page of another control is ignored.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->FPageControl != this) return;
  if (page == FActivePage) return;
  FActivePage = page;
  for (TTabSheet* p : FPages) p->SetVisible(p == page);
}

int TPageControl::ActivePageIndex() const {
  auto it = std::find(FPages.begin(), FPages.end(), FActivePage);
  return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

void TPageControl::SetActivePageIndex(int index) {
  // An index out of range becomes null, which means no active page, the state ActivePageIndex
  // reports as -1.
  SetActivePage(index >= 0 && index < PageCount() ? FPages[static_cast<size_t>(index)] : nullptr);
}

// The user's route to a page: hidden tabs can't be picked, and OnChanging may refuse by clearing
// allow, in which case nothing changes and OnChange stays silent.
void TPageControl::UserSelectPage(TTabSheet* page) {
  if (!page || page == FActivePage || page->FPageControl != this || !page->TabVisible()) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  SetActivePage(page);
  if (OnChange) OnChange(this);
}

void TPageControl::Loaded() {
  // Makes the active page the only visible one again, whatever visibility the pages were given one
  // by one.
  for (TTabSheet* p : FPages) p->SetVisible(p == FActivePage);
}

TTabSheet::TTabSheet(TComponent* Owner) : TWinControl(Owner) {
  SetTabStop(false);
  // A sheet stays hidden until SetParent puts it in a page control as the active page.
  SetVisible(false);
}

// Takes the sheet out of its control's page list, which would otherwise keep a dangling pointer.
TTabSheet::~TTabSheet() { SetParent(nullptr); }

void TTabSheet::SetParent(TWinControl* parent) {
  // Leaves the old control before joining the new one, so a sheet is never listed twice. If it was
  // the active page, the old control is left with none; no neighbour takes over.
  if (FPageControl) {
    auto& pages = FPageControl->FPages;
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    if (FPageControl->FActivePage == this) FPageControl->FActivePage = nullptr;
    FPageControl = nullptr;
  }
  TWinControl::SetParent(parent);
  if (auto* pc = dynamic_cast<TPageControl*>(parent)) {
    FPageControl = pc;
    pc->FPages.push_back(this);
    // The first sheet to arrive where no page is active becomes the active one.
    if (!pc->FActivePage) pc->SetActivePage(this);
    SetVisible(pc->FActivePage == this);
  }
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// --- list views ---

TListColumn* TListColumns::Add() {
  FColumns.push_back(std::make_unique<TListColumn>());
  FColumns.back()->FIndex = Count() - 1;
  return FColumns.back().get();
}

void TListColumns::Delete(int index) {
  FColumns.erase(FColumns.begin() + index);
  // Columns store their index, so those after the gap must be renumbered: after deleting 1 of 0,
  // 1, 2, the last becomes 1.
  for (int i = 0; i < Count(); ++i) FColumns[static_cast<size_t>(i)]->FIndex = i;
}

// In a sorted view a new caption moves the item, so an Index() read earlier may no longer hold.
void TListItem::SetCaption(const std::string& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  FOwner->Resort(this);
}

// Goes through the view, which enforces single selection and raises OnSelectItem.
void TListItem::SetSelected(bool selected) { FOwner->SetItemSelected(this, selected); }

bool TListItem::Focused() const { return FOwner->FFocused == this; }

void TListItem::SetFocused(bool focused) {
  if (focused)
    FOwner->FFocused = this;
  else if (FOwner->FFocused == this)
    FOwner->FFocused = nullptr;
}

int TListItem::Index() const { return FOwner->FItems.IndexOf(this); }

// Destroys this item; the pointer must not be used afterwards.
void TListItem::Delete() { FOwner->FItems.Delete(Index()); }

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  index = std::clamp(index, 0, Count());
  auto item = std::make_unique<TListItem>(FOwner);
  TListItem* raw = item.get();
  FItems.insert(FItems.begin() + index, std::move(item));
  // In a sorted view the requested index doesn't last: the caption is still empty, so the item
  // goes before those with text and moves again when SetCaption is called. The returned pointer
  // stays good, as only its owning pointer moves.
  FOwner->Resort(raw);
  return raw;
}

int TListItems::IndexOf(const TListItem* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

void TListItems::Delete(int index) {
  TListItem* item = Item(index);
  // The order matters: the handler still sees the item in the list, then the view forgets it, and
  // only then is it destroyed. No OnSelectItem is raised, even if the item was selected.
  if (FOwner->OnDeletion) FOwner->OnDeletion(FOwner, item);
  FOwner->Forget(item);
  FItems.erase(FItems.begin() + index);
}

// Deletes from the end one at a time, so OnDeletion is raised for each item.
void TListItems::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

TListView::~TListView() {
  // Deletion events must not reach a form that is going away.
  OnDeletion = nullptr;
  OnSelectItem = nullptr;
}

// Selection needs no care here because the flag lives in the item itself.
void TListView::Forget(TListItem* item) {
  if (FFocused == item) FFocused = nullptr;
  if (FAnchor == item) FAnchor = nullptr;
}

void TListView::SetSortType(TSortType v) {
  FSortType = v;
  if (Sorted()) AlphaSort();
}

void TListView::AlphaSort() {
  // Compares bytes, so Z comes before a. Items with equal captions keep their order.
  std::stable_sort(FItems.FItems.begin(), FItems.FItems.end(),
                   [](const auto& a, const auto& b) { return a->FCaption < b->FCaption; });
}

// Moves one item to its place, relying on the others being in order already. With a, c, e and a
// renamed to d, the item is taken out and put back between c and e; among equal captions it goes
// last.
void TListView::Resort(TListItem* item) {
  if (!Sorted()) return;
  auto& items = FItems.FItems;
  const int at = FItems.IndexOf(item);
  std::unique_ptr<TListItem> moving = std::move(items[static_cast<size_t>(at)]);
  // The emptied slot must go before the search, which would otherwise read a caption through a
  // null pointer.
  items.erase(items.begin() + at);
  auto pos = std::upper_bound(items.begin(), items.end(), moving->FCaption,
                              [](const std::string& caption, const auto& other) { return caption < other->FCaption; });
  items.insert(pos, std::move(moving));
}

void TListView::SetItemSelected(TListItem* item, bool selected) {
  // In a single-select view the old item is deselected first, so handlers see it go before the new
  // one arrives. The nested call passes false and so recurses no further.
  if (selected && !FMultiSelect)
    for (auto& other : FItems.FItems)
      if (other.get() != item && other->FSelected) SetItemSelected(other.get(), false);
  // No change, no event.
  if (item->FSelected == selected) return;
  item->FSelected = selected;
  // Selecting also takes the focus; deselecting leaves it where it is.
  if (selected) FFocused = item;
  if (OnSelectItem) OnSelectItem(this, item, selected);
}

int TListView::SelCount() const {
  int n = 0;
  for (const auto& item : FItems.FItems)
    if (item->FSelected) ++n;
  return n;
}

// With several items selected, this is the first in list order.
TListItem* TListView::Selected() const {
  for (const auto& item : FItems.FItems)
    if (item->FSelected) return item.get();
  return nullptr;
}

void TListView::SetSelected(TListItem* item) {
  if (item) {
    // In a multi-select view this adds to the selection and does not replace it.
    SetItemSelected(item, true);
    return;
  }
  ClearSelection();
}

std::vector<TListItem*> TListView::SelectedItems() const {
  std::vector<TListItem*> out;
  for (const auto& item : FItems.FItems)
    if (item->FSelected) out.push_back(item.get());
  return out;
}

// Looks from the item after start, or from the top when start is null. Passing each result back in
// walks the matches: with items 1 and 3 selected, isSelected gives 1, then 3, then null.
TListItem* TListView::GetNextItem(TListItem* start, TSearchDirection, unsigned states) const {
  int i = start ? FItems.IndexOf(start) + 1 : 0;
  for (; i < FItems.Count(); ++i) {
    TListItem* item = FItems.Item(i);
    if ((states & isSelected) && !item->FSelected) continue;
    if ((states & isFocused) && FFocused != item) continue;
    return item;
  }
  return nullptr;
}

namespace {
bool SameCaption(const std::string& caption, const std::string& value, bool partial, bool ignoreCase) {
  // Partial means that the caption begins with value. This length test also keeps caption[i] below
  // within bounds.
  if (partial ? caption.size() < value.size() : caption.size() != value.size()) return false;
  for (size_t i = 0; i < value.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(caption[i]), b = static_cast<unsigned char>(value[i]);
    if (ignoreCase ? std::tolower(a) != std::tolower(b) : a != b) return false;
  }
  return true;
}
}  // namespace

TListItem* TListView::FindCaption(int StartIndex, const std::string& Value, bool Partial, bool Inclusive, bool Wrap,
                                  bool IgnoreCase) const {
  const int n = FItems.Count();
  if (n == 0) return nullptr;
  // With 5 items, StartIndex 3 and Inclusive false, first is 4: item 4 is tried, then with Wrap
  // items 0 to 3, so none is tried twice. A StartIndex of -1 starts at the top, and min(first, n)
  // covers one past the end.
  int first = std::max(0, Inclusive ? StartIndex : StartIndex + 1);
  for (int i = first; i < n; ++i)
    if (SameCaption(FItems.Item(i)->FCaption, Value, Partial, IgnoreCase)) return FItems.Item(i);
  if (Wrap)
    for (int i = 0; i < std::min(first, n); ++i)
      if (SameCaption(FItems.Item(i)->FCaption, Value, Partial, IgnoreCase)) return FItems.Item(i);
  return nullptr;
}

// Scans in the same order as FindCaption but compares the data pointers themselves, not what they
// point to.
TListItem* TListView::FindData(int StartIndex, const void* Value, bool Inclusive, bool Wrap) const {
  const int n = FItems.Count();
  int first = std::max(0, Inclusive ? StartIndex : StartIndex + 1);
  for (int i = first; i < n; ++i)
    if (FItems.Item(i)->FData == Value) return FItems.Item(i);
  if (Wrap)
    for (int i = 0; i < std::min(first, n); ++i)
      if (FItems.Item(i)->FData == Value) return FItems.Item(i);
  return nullptr;
}

void TListView::ClearSelection() {
  for (auto& item : FItems.FItems)
    if (item->FSelected) SetItemSelected(item.get(), false);
}

void TListView::SelectAll() {
  if (!FMultiSelect) return;
  // Each newly selected item takes the focus in turn, so it ends on the last of them.
  for (auto& item : FItems.FItems) SetItemSelected(item.get(), true);
}

// The shared selection rule for clicks and keys. Shift selects the range from the anchor, Ctrl
// toggles one item, and anything else, or a single-select view, leaves just the target selected.
void TListView::MoveFocusTo(int index, TShiftState shift) {
  if (FItems.Count() == 0) return;
  index = std::clamp(index, 0, FItems.Count() - 1);
  TListItem* item = FItems.Item(index);
  const bool multi = FMultiSelect;
  if (multi && (shift & ssShift)) {
    // The anchor stays put during range selection, so the range pivots on it: with anchor 2, going
    // to 5 selects 2 to 5, and going on to 0 selects 0 to 2 and drops 3 to 5. Holding Ctrl as well
    // keeps what is selected outside the range.
    const int anchor = FAnchor ? FAnchor->Index() : index;
    const int lo = std::min(anchor, index), hi = std::max(anchor, index);
    for (int i = 0; i < FItems.Count(); ++i) {
      const bool inRange = i >= lo && i <= hi;
      if (inRange)
        SetItemSelected(FItems.Item(i), true);
      else if (!(shift & ssCtrl))
        SetItemSelected(FItems.Item(i), false);
    }
  } else if (multi && (shift & ssCtrl)) {
    SetItemSelected(item, !item->FSelected);
    FAnchor = item;
  } else {
    for (auto& other : FItems.FItems)
      if (other.get() != item) SetItemSelected(other.get(), false);
    SetItemSelected(item, true);
    FAnchor = item;
  }
  // Set last because SetItemSelected moves the focus to whatever it selects, which in a range need
  // not be the target.
  FFocused = item;
}

void TListView::UserClickItem(int index, TShiftState shift, TMouseButton button) {
  UserMouseDown(button, shift, 0, 0);
  // An index outside the list stands for a click on empty space, which clears the selection only
  // for a plain left click.
  if (index < 0 || index >= FItems.Count()) {
    if (button == mbLeft && !(shift & (ssShift | ssCtrl))) ClearSelection();
  } else if (button == mbLeft) {
    MoveFocusTo(index, shift);
  } else if (!FItems.Item(index)->FSelected) {
    // Another button on an unselected item selects it alone; on a selected item it leaves the
    // whole selection as it was.
    MoveFocusTo(index, 0);
  }
  UserMouseUp(button, shift, 0, 0);
  if (button == mbLeft) Click();
}

void TListView::UserDblClickItem(int index) {
  UserClickItem(index, 0);
  DblClick();
}

void TListView::KeyDown(Word& Key, TShiftState Shift) {
  // Runs first and takes Key by reference, so the switch acts on whatever value it leaves there.
  TWinControl::KeyDown(Key, Shift);
  const int current = FFocused ? FFocused->Index() : -1;
  int target = current;
  switch (Key) {
    case VK_DOWN: target = current + 1; break;
    case VK_UP: target = current < 0 ? 0 : current - 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = FItems.Count() - 1; break;
    case VK_NEXT: target = current + 10; break;
    case VK_PRIOR: target = current - 10; break;
    case 'A':
      if ((Shift & ssCtrl) && FMultiSelect) SelectAll();
      return;
    default: return;
  }
  // An empty list would give clamp an upper bound of -1, below its lower one.
  if (FItems.Count() == 0) return;
  target = std::clamp(target, 0, FItems.Count() - 1);
  // Ctrl alone moves the focus and leaves the selection as it is, so that a distant item can be
  // reached.
  if ((Shift & ssCtrl) && !(Shift & ssShift)) {
    FFocused = FItems.Item(target);
    return;
  }
  // Only the Shift bit is passed on, so with Ctrl+Shift the range still replaces the old
  // selection.
  MoveFocusTo(target, Shift & ssShift);
}

// --- tree views ---

TTreeNode::TNodeList& TTreeNode::Siblings() const { return FParent ? FParent->FChildren : FOwner->FRoots; }

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Tree node child index out of bounds");
  return std::next(FChildren.begin(), index)->get();
}

// Counts from the first sibling, so the cost grows with the position.
int TTreeNode::Index() const {
  return static_cast<int>(std::distance(Siblings().begin(), FPlace));
}

TTreeNode* TTreeNode::getNextSibling() const {
  const auto next = std::next(FPlace);
  return next == Siblings().end() ? nullptr : next->get();
}

TTreeNode* TTreeNode::getPrevSibling() const {
  return FPlace == Siblings().begin() ? nullptr : std::prev(FPlace)->get();
}

// Steps through the tree parent first, expanded or not. With A holding B and C, followed by D, the
// order is A, B, C, D: C has no next sibling, so the loop climbs to A and finds D.
TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front().get();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->getNextSibling()) return s;
  return nullptr;
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* n = FParent; n; n = n->FParent) ++level;
  return level;
}

// The position in GetNext order, the same numbering TTreeNodes::Item uses. Each call walks from
// the first node.
int TTreeNode::AbsoluteIndex() const {
  int i = 0;
  for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++i)
    if (n == this) return i;
  return -1;
}

bool TTreeNode::Selected() const { return FOwner->FOwner->FSelected == this; }

TTreeView* TTreeNode::TreeView() const { return FOwner->FOwner; }

void TTreeNode::Expand(bool recurse) {
  FExpanded = true;
  if (recurse)
    for (auto& c : FChildren) c->Expand(true);
  // Raised after the children have been expanded, so with recurse the deepest nodes report first.
  if (TreeView()->OnExpanded) TreeView()->OnExpanded(TreeView(), this);
}

void TTreeNode::Collapse(bool recurse) {
  FExpanded = false;
  if (recurse)
    for (auto& c : FChildren) c->Collapse(true);
}

void TTreeNode::Delete() { FOwner->Delete(this); }

// Each child goes through TTreeNodes::Delete, which raises its event and keeps the count right.
void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Delete(FChildren.back().get());
}

// List must be the child list of parent, or the roots when parent is null, because Siblings()
// finds it again from the parent.
TTreeNode* TTreeNodes::InsertAt(TTreeNode::TNodeList& list, TTreeNode::TNodeList::iterator pos, TTreeNode* parent,
                                const std::string& text, void* data) {
  auto node = std::make_unique<TTreeNode>(this, parent);
  node->FText = text;
  node->FData = data;
  TTreeNode* raw = node.get();
  // The node keeps its own iterator for sibling steps and removal, so the container must be one
  // whose iterators survive other inserts and erases.
  raw->FPlace = list.insert(pos, std::move(node));
  ++FCount;
  return raw;
}

// Adds at the end of the sibling's level, not right after it; a null sibling means the root level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
  TTreeNode* parent = sibling ? sibling->FParent : nullptr;
  auto& list = parent ? parent->FChildren : FRoots;
  return InsertAt(list, list.end(), parent, text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
  TTreeNode* parent = sibling ? sibling->FParent : nullptr;
  auto& list = parent ? parent->FChildren : FRoots;
  return InsertAt(list, list.begin(), parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
  auto& list = parent ? parent->FChildren : FRoots;
  return InsertAt(list, list.end(), parent, text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
  auto& list = parent ? parent->FChildren : FRoots;
  return InsertAt(list, list.begin(), parent, text, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* before, const std::string& text) {
  if (!before) return Add(nullptr, text);
  return InsertAt(before->Siblings(), before->FPlace, before->FParent, text, nullptr);
}

TTreeNode* TTreeNodes::Item(int index) const {
  int i = 0;
  for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext(), ++i)
    if (i == index) return node;
  // A negative index ends here too, after a walk through the whole tree.
  throw Exception("Tree node index out of bounds");
}

void TTreeNodes::Delete(TTreeNode* node) {
  // Children go first, so the node's own deletion event comes after theirs, when it has none left.
  node->DeleteChildren();
  FOwner->NodeDeleting(node);
  --FCount;
  // Destroys the node, so it must be the last use of it.
  node->Siblings().erase(node->FPlace);
}

void TTreeNodes::Clear() {
  while (!FRoots.empty()) Delete(FRoots.back().get());
}

TTreeView::~TTreeView() {
  OnDeletion = nullptr;
  FClearing = true;
}

void TTreeView::NodeDeleting(TTreeNode* node) {
  if (OnDeletion && !FClearing) OnDeletion(this, node);
  // The selection is dropped without OnChange, and only after the deletion handler has run.
  if (FSelected == node) FSelected = nullptr;
}

// Program and user changes both raise the events here, unlike in a page control. OnChanging can
// refuse; a null node clears the selection.
void TTreeView::SetSelected(TTreeNode* node) {
  if (node == FSelected) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  if (!allow) return;
  FSelected = node;
  if (OnChange) OnChange(this, node);
}

void TTreeView::FullExpand() {
  // Sets the flags directly, so OnExpanded is not raised as it is by Expand.
  for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->GetNext()) n->FExpanded = true;
}

void TTreeView::FullCollapse() {
  for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->GetNext()) n->FExpanded = false;
}

void TTreeView::UserSelectNode(TTreeNode* node) {
  UserMouseDown(mbLeft, 0, 0, 0);
  // If OnChanging refuses, the mouse-up and the click still follow.
  SetSelected(node);
  UserMouseUp(mbLeft, 0, 0, 0);
  Click();
}

void TTreeView::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_DOWN) {
    TTreeNode* next = FSelected ? FSelected->GetNext() : FItems.GetFirstNode();
    if (next) SetSelected(next);
  } else if (Key == VK_UP && FSelected) {
    TTreeNode* prev = nullptr;
    // Walks from the top to find the node just before the selected one. On the first node prev
    // stays null and the key does nothing.
    for (TTreeNode* n = FItems.GetFirstNode(); n && n != FSelected; n = n->GetNext()) prev = n;
    if (prev) SetSelected(prev);
  }
}

void TToolButton::Click() {
  // Flipped before the inherited click, so whatever that runs sees the new state.
  if (FStyle == tbsCheck) FDown = !FDown;
  TGraphicControl::Click();
}
