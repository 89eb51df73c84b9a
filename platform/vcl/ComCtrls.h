// Common controls: page controls, list views, tree views, progress bars,
// tool bars and image lists.
//
// Rules:
// - TPageControl::SetActivePage from code fires nothing; a person picking a
//   tab runs OnChanging (which may refuse) and then OnChange. Only the active
//   sheet shows.
// - TListView keeps its items in display order. With SortType stText (or
//   stBoth) the order is by caption, ordinal byte order; items with equal
//   captions keep the order in which they got them. SelectedItems() and
//   GetNextItem walk the selected items top to bottom in display order.
//   Without MultiSelect, selecting an item deselects the others. OnSelectItem
//   fires for every item whose selection changes, from code or a person.
// - A person's click on a row: plain: only that row is selected; Ctrl (with
//   MultiSelect): the row toggles; Shift (with MultiSelect): the rows from the
//   last plainly clicked row to this one are selected (with Ctrl too: added to
//   the selection). A right click on an unselected row selects only it. Then
//   OnMouseUp(button, shift) and OnClick run. Up/Down/Home/End/PageUp/PageDown
//   move the focused row the same way (Shift extends, Ctrl moves only focus).
// - FindCaption compares captions without regard to ASCII case by default
//   (as the list view does), from StartIndex (Inclusive: that item too),
//   whole or as a prefix (Partial), wrapping to the top when Wrap.
// - A tree node's StateIndex is its state image: -1 none, kNodeUnmarked an
//   empty box, kNodeMarked a ticked box (the marks a person sets on nodes).
// - TTreeView: Items is a forest; Item(i) and GetNext walk it in pre-order.
//   Selecting a node, from code or a person, runs OnChanging (which may refuse)
//   and then OnChange. Deleting the selected node leaves no selection.
//   A node knows its place among its siblings: adding, inserting, deleting
//   and the step to a sibling cost the same however many siblings it has;
//   Index and Item(i) count along the siblings.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TTabSheet;
class TListView;
class TListItem;
class TTreeView;
class TTreeNode;

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* Owner) : TWinControl(Owner) {}
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const { return FPages.at(static_cast<size_t>(index)); }
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  // A person clicks the tab of `page`.
  void UserSelectPage(TTabSheet* page);
  void Loaded() override;

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* Owner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* pageControl) { SetParent(pageControl); }
  void SetParent(TWinControl* parent) override;
  int PageIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool v) { FTabVisible = v; }

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

// --- list views ---

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
// Item states, as a bit set.
inline constexpr unsigned isNone = 0;
inline constexpr unsigned isSelected = 1;
inline constexpr unsigned isFocused = 2;

class TListColumn {
 public:
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& v) { FCaption = v; }
  int Width() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; }
  int Index() const { return FIndex; }

 private:
  friend class TListColumns;
  std::string FCaption;
  int FWidth = 50;
  int FIndex = 0;
};

class TListColumns {
 public:
  TListColumn* Add();
  int Count() const { return static_cast<int>(FColumns.size()); }
  TListColumn* Items(int index) const { return FColumns.at(static_cast<size_t>(index)).get(); }
  TListColumn* operator[](int index) const { return Items(index); }
  void Delete(int index);
  void Clear() { FColumns.clear(); }

 private:
  std::vector<std::unique_ptr<TListColumn>> FColumns;
};

class TListItem {
 public:
  explicit TListItem(TListView* owner) : FOwner(owner) {}
  TListView* ListView() const { return FOwner; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  TStringList& SubItems() { return FSubItems; }
  const TStringList& SubItems() const { return FSubItems; }
  void* Data() const { return FData; }
  void SetData(void* data) { FData = data; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool selected);
  bool Focused() const;
  void SetFocused(bool focused);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v) { FChecked = v; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v) { FImageIndex = v; }
  int Index() const;
  // Removes the item from its list view (and destroys it).
  void Delete();

 private:
  friend class TListView;
  TListView* FOwner;
  std::string FCaption;
  TStringList FSubItems;
  void* FData = nullptr;
  bool FSelected = false;
  bool FChecked = false;
  int FImageIndex = -1;
};

class TListItems {
 public:
  explicit TListItems(TListView* owner) : FOwner(owner) {}
  TListItem* Add();
  TListItem* Insert(int index);
  int Count() const { return static_cast<int>(FItems.size()); }
  TListItem* Item(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  TListItem* operator[](int index) const { return Item(index); }
  int IndexOf(const TListItem* item) const;
  void Delete(int index);
  void Clear();
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate() {
    if (FUpdating > 0) --FUpdating;
  }
  bool Updating() const { return FUpdating > 0; }

 private:
  friend class TListView;
  friend class TListItem;
  TListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FUpdating = 0;
};

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;

class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* Owner) : TWinControl(Owner), FItems(this) {}
  ~TListView() override;

  TListColumns& Columns() { return FColumns; }
  TListItems& Items() { return FItems; }
  const TListItems& Items() const { return FItems; }

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle v) { FViewStyle = v; }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v) { FMultiSelect = v; }
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool v) { FRowSelect = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v) { FHideSelection = v; }
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool v) { FCheckboxes = v; }
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType v);

  int SelCount() const;
  // The first selected item in display order, or nullptr.
  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* item) { FFocused = item; }
  std::vector<TListItem*> SelectedItems() const;
  // The next item after `start` (nullptr: from the top) having all `states`.
  TListItem* GetNextItem(TListItem* start, TSearchDirection direction, unsigned states) const;
  TListItem* FindCaption(int StartIndex, const std::string& Value, bool Partial, bool Inclusive, bool Wrap,
                         bool IgnoreCase = true) const;
  TListItem* FindData(int StartIndex, const void* Value, bool Inclusive, bool Wrap) const;
  void ClearSelection();
  void SelectAll();
  void AlphaSort();
  void BeginUpdate() { FItems.BeginUpdate(); }
  void EndUpdate() { FItems.EndUpdate(); }
  void Clear() { FItems.Clear(); }

  TLVSelectItemEvent OnSelectItem;
  TLVDeletedEvent OnDeletion;
  TLVColumnClickEvent OnColumnClick;

  // A person's click on row `index` (-1: below the last row).
  void UserClickItem(int index, TShiftState shift, TMouseButton button = mbLeft);
  void UserDblClickItem(int index);
  unsigned WantedKeys() const override { return kWantArrows; }
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  friend class TListItem;
  friend class TListItems;
  void Resort(TListItem* item);
  void SetItemSelected(TListItem* item, bool selected);
  void Forget(TListItem* item);
  void MoveFocusTo(int index, TShiftState shift);
  bool Sorted() const { return FSortType == stText || FSortType == stBoth; }

  TListColumns FColumns;
  TListItems FItems;
  TViewStyle FViewStyle = vsIcon;
  bool FMultiSelect = false;
  bool FRowSelect = false;
  bool FReadOnly = false;
  bool FHideSelection = true;
  bool FCheckboxes = false;
  TSortType FSortType = stNone;
  TListItem* FFocused = nullptr;
  TListItem* FAnchor = nullptr;
};

// --- tree views ---

class TTreeNodes;

inline constexpr int kNodeUnmarked = 1;
inline constexpr int kNodeMarked = 2;

class TTreeNode {
 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}
  const std::string& Text() const { return FText; }
  void SetText(const std::string& text) { FText = text; }
  void* Data() const { return FData; }
  void SetData(void* data) { FData = data; }
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int index) const;
  bool HasChildren() const { return !FChildren.empty(); }
  TTreeNode* getFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // The next node in pre-order, or nullptr.
  TTreeNode* GetNext() const;
  int Level() const;
  int Index() const;
  int AbsoluteIndex() const;
  bool Selected() const;
  bool Expanded() const { return FExpanded; }
  void Expand(bool recurse);
  void Collapse(bool recurse);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v) { FImageIndex = v; }
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int v) { FSelectedIndex = v; }
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int v) { FStateIndex = v; }
  TTreeNodes* Owner() const { return FOwner; }
  TTreeView* TreeView() const;
  void Delete();
  void DeleteChildren();

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  using TNodeList = std::list<std::unique_ptr<TTreeNode>>;
  TNodeList& Siblings() const;
  TTreeNodes* FOwner;
  TTreeNode* FParent;
  TNodeList::iterator FPlace;  // this node's own entry in Siblings()
  std::string FText;
  void* FData = nullptr;
  bool FExpanded = false;
  int FImageIndex = -1, FSelectedIndex = -1, FStateIndex = -1;
  TNodeList FChildren;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* owner) : FOwner(owner) {}
  TTreeView* Owner() const { return FOwner; }
  // A node after the last sibling of `sibling` (nullptr: at the top level).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text) { return AddObject(sibling, text, nullptr); }
  TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
  TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text) { return AddChildObject(parent, text, nullptr); }
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
  TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
  // A node before `before` among its siblings.
  TTreeNode* Insert(TTreeNode* before, const std::string& text);
  int Count() const { return FCount; }
  TTreeNode* Item(int index) const;
  TTreeNode* operator[](int index) const { return Item(index); }
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate() {
    if (FUpdating > 0) --FUpdating;
  }

 private:
  friend class TTreeNode;
  TTreeNode* InsertAt(TTreeNode::TNodeList& list, TTreeNode::TNodeList::iterator pos, TTreeNode* parent,
                      const std::string& text, void* data);
  TTreeView* FOwner;
  TTreeNode::TNodeList FRoots;
  int FCount = 0;
  int FUpdating = 0;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;

class TTreeView : public TWinControl {
 public:
  explicit TTreeView(TComponent* Owner) : TWinControl(Owner), FItems(this) {}
  ~TTreeView() override;
  TTreeNodes& Items() { return FItems; }
  const TTreeNodes& Items() const { return FItems; }
  TTreeNode* Selected() const { return FSelected; }
  // Runs OnChanging (may refuse) and OnChange.
  void SetSelected(TTreeNode* node);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v) { FHideSelection = v; }
  void FullExpand();
  void FullCollapse();

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnDeletion;
  TTVChangedEvent OnExpanded;

  void UserSelectNode(TTreeNode* node);
  unsigned WantedKeys() const override { return kWantArrows; }
  void KeyDown(Word& Key, TShiftState Shift) override;  // Up/Down walk the nodes in pre-order

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void NodeDeleting(TTreeNode* node);
  TTreeNodes FItems;
  TTreeNode* FSelected = nullptr;
  bool FReadOnly = false;
  bool FHideSelection = true;
  bool FClearing = false;
};

// --- the rest ---

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* Owner) : TWinControl(Owner) { SetTabStop(false); }
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  int Step() const { return FStep; }
  void SetMin(int v) { FMin = v; SetPosition(FPosition); }
  void SetMax(int v) { FMax = v; SetPosition(FPosition); }
  void SetPosition(int v) { FPosition = v < FMin ? FMin : v > FMax ? FMax : v; }
  void SetStep(int v) { FStep = v; }
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int delta) { SetPosition(FPosition + delta); }

 private:
  int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
};

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* Owner) : TWinControl(Owner) { SetTabStop(false); }
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* Owner) : TGraphicControl(Owner) {}
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle v) { FStyle = v; }
  bool Down() const { return FDown; }
  void SetDown(bool v) { FDown = v; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v) { FImageIndex = v; }
  void Click() override;

 private:
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  int FImageIndex = -1;
};

// Images are not drawn here; the list only keeps its size.
class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* Owner) : TComponent(Owner) {}
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int v) { FWidth = v; }
  void SetHeight(int v) { FHeight = v; }

 private:
  int FWidth = 16, FHeight = 16;
};

class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* Owner) : TWinControl(Owner) { SetTabStop(false); }
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& v) { FSimpleText = v; }

 private:
  std::string FSimpleText;
};
