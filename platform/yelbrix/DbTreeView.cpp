/*
 * Shows the records of a data set as a tree ordered by code and writes additions, changes and
 * deletions back through it. InitDataSet builds the nodes; FInfo, FByCode and FChildren index them
 * and must change together with them. A move of the selection passes Changing, which saves pending
 * input and may refuse the move, then Changed, which puts the data set and the edits on the new
 * node. AddSibling, AddChildren and EditDbExBh only record what is pending; SaveField stores it,
 * while CancelPending and DeleteNode drop it. FQuiet marks selection changes that must not start a
 * save.
 */
#include "platform/yelbrix/DbTreeView.h"

#include <algorithm>
#include <utility>

#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/yelbrix/YelbrixText.h"

namespace {

constexpr int kUnmarkedState = kNodeUnmarked;
constexpr int kMarkedState = kNodeMarked;

// Sets a flag for a scope.
class TFlagScope {
 public:
  // The old value is kept rather than assumed false, so scopes can nest: InitDataSet run from a
  // save inside Changing leaves FQuiet set when it ends.
  explicit TFlagScope(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
  ~TFlagScope() { FFlag = FOld; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

TwwDbTreeView::TwwDbTreeView(TComponent* Owner) : TTreeView(Owner) {
  SetReadOnly(true);
  SetHideSelection(false);
  TTreeView::OnChanging = [this](TObject*, TTreeNode* node, bool& allow) { Changing(node, allow); };
  TTreeView::OnChange = [this](TObject*, TTreeNode* node) { Changed(node); };
}

TwwDbTreeView::~TwwDbTreeView() {
  // The base clears its nodes later; nothing of ours may run then.
  TTreeView::OnChanging = nullptr;
  TTreeView::OnChange = nullptr;
}

void TwwDbTreeView::SetFormat(const std::string& format) { FFormat = TCodeFormat(format); }

std::string TwwDbTreeView::CurrentCode() const { return GetTreeNodeBhFromTree(Selected()); }

// A null or unknown node gives an empty code. AddSibling relies on this for a root node, whose
// parent is null.
std::string TwwDbTreeView::GetTreeNodeBhFromTree(TTreeNode* node) const {
  const auto it = FInfo.find(node);
  return it == FInfo.end() ? std::string() : it->second.Code;
}

std::string TwwDbTreeView::GetTreeNodeMcFromTree(TTreeNode* node) const {
  const auto it = FInfo.find(node);
  return it == FInfo.end() ? std::string() : it->second.Name;
}

bool TwwDbTreeView::IsMarked(TTreeNode* node) const {
  const auto it = FInfo.find(node);
  return it != FInfo.end() && it->second.Marked;
}

void TwwDbTreeView::SetMarked(TTreeNode* node, bool marked) {
  const auto it = FInfo.find(node);
  if (it == FInfo.end()) return;
  it->second.Marked = marked;
  node->SetStateIndex(marked ? kMarkedState : kUnmarkedState);
}

TTreeNode* TwwDbTreeView::FindNode(const std::string& code) const {
  if (code.empty()) return nullptr;
  const auto it = FByCode.find(code);
  return it == FByCode.end() ? nullptr : it->second;
}

std::string TwwDbTreeView::NodeText(const std::string& code, const std::string& name) const {
  return ShowCode ? code + " " + name : name;
}

// With format "222" and FGradeTotal 2 the deepest level is 2: "01" may have children, "0101" may
// not. FGradeTotal 0 sets no limit of its own, and a code that fits no level has level 0 and is
// refused.
bool TwwDbTreeView::CanHaveChildren(TTreeNode* node) const {
  if (!node || !FIfGrade || !FFormat.Graded()) return false;
  const int level = FFormat.LevelOf(GetTreeNodeBhFromTree(node));
  const int deepest = FGradeTotal > 0 ? std::min(FGradeTotal, FFormat.Levels()) : FFormat.Levels();
  return level >= 1 && level < deepest;
}

void TwwDbTreeView::UpdateAddChild() {
  const bool enabled = CanHaveChildren(Selected());
  if (FAddChildButton) FAddChildButton->SetEnabled(enabled);
  if (FAddChildMenuItem) FAddChildMenuItem->SetEnabled(enabled);
}

TTreeNode* TwwDbTreeView::AddNode(const std::string& code, const std::string& name) {
  TTreeNode* parent = nullptr;
  // With format "222" and no node "0101", the code "010101" is hung under "01". Ancestors must be
  // in the tree already, so callers add parents before children.
  if (FIfGrade && FFormat.Graded()) {
    // The nearest existing ancestor: a dictionary may lack an intermediate level.
    for (std::string up = FFormat.ParentCode(code); !up.empty() && !parent; up = FFormat.ParentCode(up))
      parent = FindNode(up);
  }
  // Before the first sibling with a greater code.
  const auto after = FChildren.upper_bound({parent, code});
  // The entry found may belong to another parent; then no sibling is greater and the node goes
  // last.
  TTreeNode* before = after != FChildren.end() && after->first.first == parent ? after->second : nullptr;
  TTreeNode* node = nullptr;
  const std::string text = NodeText(code, name);
  if (before) node = Items().Insert(before, text);
  else if (parent) node = Items().AddChild(parent, text);
  else node = Items().Add(nullptr, text);
  FInfo[node] = {code, name, false};
  FByCode.emplace(code, node);
  FChildren.emplace_hint(after, std::make_pair(parent, code), node);
  node->SetStateIndex(kUnmarkedState);
  return node;
}

// Must run while the node still exists, because its parent is part of the FChildren key.
void TwwDbTreeView::Forget(TTreeNode* node) {
  const auto info = FInfo.find(node);
  if (info == FInfo.end()) return;
  // A reference into the FInfo entry, which is why that entry is erased last.
  const std::string& code = info->second.Code;
  const auto byCode = FByCode.find(code);
  if (byCode != FByCode.end() && byCode->second == node) FByCode.erase(byCode);
  const auto [first, last] = FChildren.equal_range({node->Parent(), code});
  for (auto it = first; it != last; ++it)
    if (it->second == node) {
      FChildren.erase(it);
      break;
    }
  FInfo.erase(info);
}

void TwwDbTreeView::ForgetAll() {
  FInfo.clear();
  FByCode.clear();
  FChildren.clear();
}

// Also moves the data set to the record found; callers edit or delete there straight away. A
// missing or closed data set counts as not found.
bool TwwDbTreeView::LocateCode(const std::string& code) {
  return FDataSet && FDataSet->Active() && FDataSet->Locate(CodeField, {TValue(code)});
}

void TwwDbTreeView::InitDataSet() {
  try {
    TFlagScope quiet(FQuiet);
    Items().Clear();
    ForgetAll();
    CancelPending();
    Failed = false;
    if (!FDataSet) return;
    if (!FDataSet->Active()) FDataSet->Open();
    std::vector<std::pair<std::string, std::string>> rows;
    FDataSet->DisableControls();
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
      rows.emplace_back(FDataSet->FieldByName(CodeField)->AsString(), FDataSet->FieldByName(NameField)->AsString());
    FDataSet->EnableControls();
    // Sorted order puts a parent before its children ("01", "0101", "02"), which AddNode needs to
    // find the parent.
    std::sort(rows.begin(), rows.end());
    for (const auto& [code, name] : rows) AddNode(code, name);
    if (Items().GetFirstNode()) SetSelected(Items().GetFirstNode());
    else ShowSelected();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Fail(e);
  }
  UpdateAddChild();
  if (wwRefreshTreeView) wwRefreshTreeView(this);
}

void TwwDbTreeView::Changing(TTreeNode* node, bool& allow) {
  if (OnChanging) OnChanging(this, node, allow);
  // The outside handler is asked first, and its refusal skips the save. With FQuiet set the tree's
  // own code moves the selection, so nothing is saved.
  if (!allow || FQuiet) return;
  if (SaveMode != 0 || FEdited) {
    TFlagScope quiet(FQuiet);  // the save must not move the selection itself
    // A failed save refuses the move, so the selection stays on the old node.
    allow = SaveField();
  }
}

void TwwDbTreeView::Changed(TTreeNode* node) {
  ShowSelected();
  UpdateAddChild();
  if (OnChange) OnChange(this, node);
}

void TwwDbTreeView::ShowSelected() {
  TTreeNode* node = Selected();
  if (node) {
    const std::string code = GetTreeNodeBhFromTree(node);
    LocateCode(code);
    if (FCodeEdit) {
      FCodeEdit->SetText(code);
      FCodeEdit->SetModified(false);
      FCodeEdit->SetEnabled(false);  // an existing code is never changed
    }
    if (FNameEdit) {
      FNameEdit->SetText(GetTreeNodeMcFromTree(node));
      FNameEdit->SetModified(false);
    }
    if (wwShowExBhAndMcField) wwShowExBhAndMcField(this);
  } else {
    if (FCodeEdit) FCodeEdit->SetText("");
    if (FNameEdit) FNameEdit->SetText("");
    if (wwShowExBhAndMcNULL) wwShowExBhAndMcNULL(this);
  }
}

void TwwDbTreeView::CancelPending() {
  Adding = false;
  SaveMode = 0;
  FEdited = false;
  FParentCode.clear();
  if (FDataSet && FDataSet->Active() && FDataSet->State() != TDataSetState::dsBrowse) FDataSet->Cancel();
}

void TwwDbTreeView::AddSibling(TTreeNode* node) {
  // Earlier input is saved first; if that fails, no new entry starts.
  if ((SaveMode != 0 || FEdited) && !SaveField()) return;
  TTreeNode* parent = node ? node->Parent() : nullptr;
  FParentCode = GetTreeNodeBhFromTree(parent);
  Adding = true;
  // SaveMode is 1 for a new sibling, 2 for a new child, 3 for a changed record and 0 when nothing
  // is pending.
  SaveMode = 1;
  NodeLevel = parent ? FFormat.LevelOf(FParentCode) + 1 : 1;
  if (wwBeforeAddDbTableSibling) wwBeforeAddDbTableSibling(this);
  if (FCodeEdit) {
    FCodeEdit->SetEnabled(true);
    FCodeEdit->SetText(FParentCode);
    FCodeEdit->SetModified(false);
  }
  if (FNameEdit) FNameEdit->SetText("");
}

void TwwDbTreeView::AddChildren(TTreeNode* node) {
  if (!node) return;
  if ((SaveMode != 0 || FEdited) && !SaveField()) return;
  if (!CanHaveChildren(node)) {
    Box("YELBRIX_NOCHILD", "%s has no level below it.", GetTreeNodeMcFromTree(node));
    return;
  }
  FParentCode = GetTreeNodeBhFromTree(node);
  Adding = true;
  SaveMode = 2;
  NodeLevel = FFormat.LevelOf(FParentCode) + 1;
  if (wwBeforeAddDbTableChildren) wwBeforeAddDbTableChildren(this);
  if (FCodeEdit) {
    FCodeEdit->SetEnabled(true);
    FCodeEdit->SetText(FParentCode);
    FCodeEdit->SetModified(false);
  }
  if (FNameEdit) FNameEdit->SetText("");
}

void TwwDbTreeView::EditDbExBh() {
  // While a new record is being entered, SaveMode must stay 1 or 2, so the call is ignored.
  if (Adding || !Selected()) return;
  FEdited = true;
  SaveMode = 3;
}

bool TwwDbTreeView::ValidateNewCode(const std::string& code) {
  const int level = FIfGrade ? FFormat.LevelOf(code) : (code.empty() ? 0 : 1);
  // With format "22", parent "01" and NodeLevel 2, "0102" passes, "02" has the wrong level and
  // "0202" the wrong prefix. Without grading the expected level is 1, which a non-empty code has.
  const int expected = FIfGrade && FFormat.Graded() ? NodeLevel : 1;
  if (code.empty() || level != expected || code.compare(0, FParentCode.size(), FParentCode) != 0 ||
      (!FParentCode.empty() && code.size() == FParentCode.size())) {
    const int length = FIfGrade && FFormat.Graded() ? FFormat.SegmentLength(expected) : 0;
    if (length > 0)
      Box("YELBRIX_CODELEN", "The code must be %s followed by %s characters.",
          FParentCode.empty() ? "\"\"" : FParentCode, std::to_string(length));
    else
      Box("YELBRIX_CODEEMPTY", "Enter a code.");
    return false;
  }
  // The data set is asked too, as it may hold a record the tree does not show.
  if (FindNode(code) || LocateCode(code)) {
    Box("YELBRIX_CODEDUP", "The code %s exists already.", code);
    return false;
  }
  return true;
}

void TwwDbTreeView::SetLeaf(const std::string& code, bool leaf) {
  if (LeafField.empty() || !LocateCode(code)) return;
  const std::string flag = leaf ? "1" : "0";
  if (FDataSet->FieldByName(LeafField)->AsString() == flag) return;
  TFlagScope posting(FPosting);
  FDataSet->Edit();
  FDataSet->FieldByName(LeafField)->SetAsString(flag);
  FDataSet->Post();
}

void TwwDbTreeView::PostPending() {
  if (FDataSet->State() == TDataSetState::dsEdit || FDataSet->State() == TDataSetState::dsInsert) {
    TFlagScope posting(FPosting);
    FDataSet->Post();
  }
}

// True tells the caller that nothing is left pending and it may go on; false tells it to stay
// where it is.
bool TwwDbTreeView::SaveField() {
  if (SaveMode == 0 && !FEdited) return true;
  if (!FDataSet) return false;
  try {
    if (FCodeEdit) EditedCode = Trim(FCodeEdit->Text());
    if (FNameEdit) EditedName = Trim(FNameEdit->Text());
    TTreeNode* edited = Adding ? nullptr : Selected();
    if (Adding) {
      if (!ValidateNewCode(EditedCode)) return false;
    } else {
      if (!edited) {
        CancelPending();
        return true;
      }
      EditedCode = GetTreeNodeBhFromTree(edited);
      NodeLevel = edited->Level() + 1;
    }
    if (EditedName.empty()) {
      Box("YELBRIX_NAMEEMPTY", "Enter a name.");
      return false;
    }
    if (!FDataSet->Active()) FDataSet->Open();
    if (!Adding) LocateCode(EditedCode);
    bool applied = false;
    // Number of changes waiting just before the server is asked; -1 means the save did not get
    // that far. A different count afterwards shows that the server took some of them.
    int pending = -1;
    const std::function<bool()> save = [&] {
      // This method opens no edit or insert for the record itself; PostPending posts what the
      // handler left open.
      if (wwSaveFielding) wwSaveFielding(this);
      PostPending();
      // Done after the post, because SetLeaf moves the data set to the parent's record.
      if (Adding && !FParentCode.empty()) SetLeaf(FParentCode, false);
      pending = FDataSet->ChangeCount();
      if (FDataSet->ApplyUpdates(-1) > 0) {
        const auto& errors = FDataSet->LastErrors();
        Box("YELBRIX_APPLY", "The server did not store the change: %s", errors.empty() ? "" : errors.front());
        return false;
      }
      applied = true;
      return true;
    };
    if (!(wwSaveScope ? wwSaveScope(save) : save())) {
      // A scope taken back also takes back what the server took inside it,
      // so the records are read again rather than shown as stored.
      if (wwSaveScope && pending >= 0 && FDataSet->ChangeCount() != pending) {
        // Example: two changes waited and none is left, yet the scope failed. The local records
        // then claim more than was kept, so they are dropped and read anew.
        FDataSet->CancelUpdates();
        FDataSet->Close();
        InitDataSet();
        if (applied) Box("YELBRIX_UNDONE", "The change could not be stored; nothing of it was kept.");
      }
      return false;
    }
    const std::string code = EditedCode, name = EditedName;
    const bool added = Adding;
    // Cleared before SetSelected, whose Changing would otherwise find input pending and start a
    // second save.
    Adding = false;
    SaveMode = 0;
    FEdited = false;
    FParentCode.clear();
    if (added) {
      TTreeNode* node = AddNode(code, name);
      if (node->Parent()) node->Parent()->Expand(false);
      // In a save started by Changing the selection is already on its way to another node.
      if (!FQuiet) SetSelected(node);
    } else {
      FInfo[edited].Name = name;
      edited->SetText(NodeText(code, name));
    }
    UpdateAddChild();
    return true;
  } catch (const EAbort&) {
    return false;  // the form refused the post silently
  } catch (const std::exception& e) {
    Fail(e);
    return false;
  }
}

// Returns 1 when the node's own record is gone, 0 when it was kept or an exception stopped the
// work. FDeletedCodes also lists the descendants that went.
int TwwDbTreeView::DeleteNode(TTreeNode* node) {
  FDeletedCodes.clear();
  if (!node || !FDataSet) return 0;
  if (Adding) CancelPending();
  FEdited = false;
  SaveMode = 0;
  try {
    std::vector<TTreeNode*> doomed;
    // Nodes come in pre-order, so the subtree ends at the first node no deeper than the start:
    // levels 1, 2, 2, 1 give the first three.
    for (TTreeNode* n = node; n; n = n->GetNext()) {
      if (n != node && n->Level() <= node->Level()) break;
      doomed.push_back(n);
    }
    if (!FDataSet->Active()) FDataSet->Open();
    // Backwards, so that children are deleted before their parents.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
      if (LocateCode(GetTreeNodeBhFromTree(*it))) FDataSet->Delete();
    }
    // The server takes each record alone: the ones it refused come back,
    // the others are gone, and the nodes follow the records.
    std::vector<std::string> refusals;
    if (FDataSet->ApplyUpdates(-1) > 0) {
      refusals = FDataSet->LastErrors();
      FDataSet->CancelUpdates();
    }
    std::vector<TNodeInfo> kept;
    for (TTreeNode* n : doomed) {
      const TNodeInfo& info = FInfo[n];
      // A copy is kept because Forget erases the entry that info refers to.
      if (LocateCode(info.Code)) kept.push_back(info);
      else FDeletedCodes.push_back(info.Code);
    }
    const std::string code = GetTreeNodeBhFromTree(node);
    const bool nodeDeleted = std::find(FDeletedCodes.begin(), FDeletedCodes.end(), code) != FDeletedCodes.end();
    TTreeNode* parent = node->Parent();
    // Neighbours are read before the node is deleted; the order of choice is next sibling,
    // previous sibling, parent.
    TTreeNode* next = node->getNextSibling();
    if (!next) next = node->getPrevSibling();
    if (!next) next = parent;
    const bool wasSelected = Selected() == node;
    for (TTreeNode* n : doomed) Forget(n);
    {
      TFlagScope quiet(FQuiet);
      node->Delete();
      // Kept nodes are in pre-order, so a kept parent is back before its children, and a child
      // whose parent went hangs under the nearest ancestor left. Marks are set again because
      // AddNode starts a node unmarked.
      for (const TNodeInfo& info : kept) SetMarked(AddNode(info.Code, info.Name), info.Marked);
    }
    // The parent is a leaf once the server holds no child of it.
    if (parent && parent->Count() == 0) {
      // Needs a second round to the server, since only the outcome of the first shows whether
      // children are left.
      SetLeaf(GetTreeNodeBhFromTree(parent), true);
      if (FDataSet->ApplyUpdates(-1) > 0) {
        refusals.insert(refusals.end(), FDataSet->LastErrors().begin(), FDataSet->LastErrors().end());
        FDataSet->CancelUpdates();
      }
    }
    if (wasSelected || !Selected()) {
      TFlagScope quiet(FQuiet);
      // A refused node was rebuilt above, so its old pointer is dead and it is found again by
      // code.
      if (!nodeDeleted) next = FindNode(code);
      if (next) SetSelected(next);
      else Changed(nullptr);
    }
    UpdateAddChild();
    if (!refusals.empty())
      Box("YELBRIX_APPLY", "The server did not store the change: %s", refusals.front());
    if (wwRefreshTreeView) wwRefreshTreeView(this);
    return nodeDeleted ? 1 : 0;
  } catch (const EAbort&) {
    return 0;
  } catch (const std::exception& e) {
    Fail(e);
    return 0;
  }
}

void TwwDbTreeView::KeyDown(Word& Key, TShiftState Shift) {
  TTreeView::KeyDown(Key, Shift);
  // The base runs first, and if Key is set to 0 there, the mark stays as it is.
  if (Key == VK_SPACE && Selected()) {
    SetMarked(Selected(), !IsMarked(Selected()));
    Key = 0;
  }
}

void TwwDbTreeView::Box(const std::string& key, const std::string& fallback, const std::string& p1,
                        const std::string& p2) {
  TAppClient* client = FDataSet ? dynamic_cast<TAppClient*>(FDataSet->RemoteServer()) : nullptr;
  const std::string text = YelbrixText(client, key, fallback, p1, p2);
  const TApplication& app = ParentForm() ? ParentForm()->App() : PlatformApplication();
  app.MessageBox(text, Title, MB_OK | MB_ICONWARNING);
}

void TwwDbTreeView::Fail(const std::exception& e) {
  // Stays set until the next InitDataSet.
  Failed = true;
  Box("YELBRIX_FAILED", "The dictionary could not be read or written: %s", e.what());
}
