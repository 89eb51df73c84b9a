// TwwDbTreeView: the tree of a graded code dictionary bound to a client
// dataset (one record per node).
//
// Set up: the dataset (wwDataSet), the code and name edits the user types
// into (wwEditBh, wwEditMc), the field names (CodeField, NameField,
// LevelField, LeafField), the code structure (SetFormat: one digit per level,
// the level's segment length; "" ungraded: every node on level 1, no
// children), then InitDataSet with the dataset open.
//
// Events, in the order they come:
// - a selection change (by the user or by the tree): OnChanging (the form
//   hands over EditedCode/EditedName; it may refuse), then a pending new or
//   edited node is saved (a refused save keeps the old selection), then the
//   dataset moves to the node's record, the edits show its code and name,
//   wwShowExBhAndMcField (or wwShowExBhAndMcNULL when nothing is selected),
//   then OnChange;
// - AddSibling/AddChildren: wwBeforeAddDbTableSibling / ...Children, then
//   the code edit shows the parent's code for the user to complete and the
//   name edit is emptied; nothing is written until SaveField;
// - SaveField: the code and name are taken from the edits, a new code is
//   checked (its last segment has exactly its level's length, it begins with
//   the parent's code and is unique; else the tree's own box, caption
//   Title), wwSaveFielding (the form fills the record; SaveMode 1 new
//   beside, 2 new below, 3 edited; NodeLevel the node's level), then the
//   tree posts (DataSetBeforePost is true only then), keeps the parent's
//   leaf flag right and applies; the node appears and is selected;
// - DeleteNode: the node's records and its descendants' (deepest first) are
//   deleted and applied; the records the server refused come back with their
//   nodes (a kept descendant of a deleted node under its nearest ancestor),
//   then the parent becomes a leaf when it has no child left; then
//   wwRefreshTreeView and the selection moves on.
// A saved change the server rejects stays in the dataset's change log; every
// refusal is shown in the tree's box; Failed is set only when the dataset or
// the server raised (the forms then close).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/yelbrix/CodeFormat.h"

class TClientDataSet;
class TEdit;
class TMenuItem;

class TwwDbTreeView : public TTreeView {
 public:
  explicit TwwDbTreeView(TComponent* Owner);
  ~TwwDbTreeView() override;

  // ---- settings ----
  TClientDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TClientDataSet* dataSet) { FDataSet = dataSet; }
  TEdit* CodeEdit() const { return FCodeEdit; }
  void SetCodeEdit(TEdit* edit) { FCodeEdit = edit; }
  TEdit* NameEdit() const { return FNameEdit; }
  void SetNameEdit(TEdit* edit) { FNameEdit = edit; }
  int GradeTotal() const { return FGradeTotal; }
  void SetGradeTotal(int total) { FGradeTotal = total; }
  bool IfGrade() const { return FIfGrade; }
  void SetIfGrade(bool on) { FIfGrade = on; }
  // Enabled only while the selected node may get children.
  void SetAddChildButton(TControl* button) { FAddChildButton = button; UpdateAddChild(); }
  void SetAddChildMenuItem(TMenuItem* item) { FAddChildMenuItem = item; UpdateAddChild(); }
  // Node texts show the code before the name (the unit and department trees
  // switch it on); off: the name alone.
  bool ShowCode = false;
  std::string Title;  // caption of the tree's own boxes

  void SetFormat(const std::string& format);
  const TCodeFormat& Format() const { return FFormat; }
  std::string CodeField, NameField, LevelField, LeafField;

  // ---- state the forms read and set ----
  std::string EditedCode;
  std::string EditedName;
  int NodeLevel = 0;   // level (1-based) of the node being saved
  int SaveMode = 0;    // 1 new beside, 2 new below, 3 edited, 0 nothing pending
  bool Failed = false;
  bool Adding = false;  // a new node is being entered
  std::string CurrentCode() const;

  // ---- operations ----
  // Loads the nodes from the open dataset and selects the first.
  void InitDataSet();
  void AddSibling(TTreeNode* node);
  void AddChildren(TTreeNode* node);
  // Non-zero when the server deleted the node's own record.
  int DeleteNode(TTreeNode* node);
  // The codes whose records the last DeleteNode deleted on the server.
  const std::vector<std::string>& DeletedCodes() const { return FDeletedCodes; }
  // Saves the pending new or edited node; true when nothing is left pending.
  bool SaveField();
  // The user changed the selected node's fields: the next save writes them.
  void EditDbExBh();
  // True while the tree itself posts; other posts are refused.
  bool DataSetBeforePost() const { return FPosting; }

  // ---- nodes ----
  std::string GetTreeNodeBhFromTree(TTreeNode* node) const;
  std::string GetTreeNodeMcFromTree(TTreeNode* node) const;
  bool IsMarked(TTreeNode* node) const;
  void SetMarked(TTreeNode* node, bool marked);
  int HasChildrenFromTree(TTreeNode* node) const { return node && node->HasChildren() ? 1 : 0; }
  // The node of a code, or nullptr.
  TTreeNode* FindNode(const std::string& code) const;

  // ---- events ----
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TNotifyEvent wwSaveFielding;
  // Runs a record's save (the form's fielding, the post and the server's
  // apply) inside a scope of the form's own, e.g. one transaction with rows
  // the form writes for the record. False when the scope was taken back.
  std::function<bool(const std::function<bool()>& save)> wwSaveScope;
  TNotifyEvent wwBeforeAddDbTableSibling;
  TNotifyEvent wwBeforeAddDbTableChildren;
  TNotifyEvent wwShowExBhAndMcField;
  TNotifyEvent wwShowExBhAndMcNULL;
  TNotifyEvent wwRefreshTreeView;

  // Space toggles the selected node's mark.
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  struct TNodeInfo {
    std::string Code;
    std::string Name;
    bool Marked = false;
  };
  void Changing(TTreeNode* node, bool& allow);
  void Changed(TTreeNode* node);
  void ShowSelected();
  TTreeNode* AddNode(const std::string& code, const std::string& name);
  // Drops a node from the indexes below (before the node itself goes).
  void Forget(TTreeNode* node);
  void ForgetAll();
  std::string NodeText(const std::string& code, const std::string& name) const;
  bool LocateCode(const std::string& code);
  bool ValidateNewCode(const std::string& code);
  void SetLeaf(const std::string& code, bool leaf);
  // Posts the record the form filled, as the one post the tree allows.
  void PostPending();
  void Box(const std::string& key, const std::string& fallback, const std::string& p1 = "",
           const std::string& p2 = "");
  void Fail(const std::exception& e);
  void UpdateAddChild();
  bool CanHaveChildren(TTreeNode* node) const;
  void CancelPending();

  TClientDataSet* FDataSet = nullptr;
  TEdit* FCodeEdit = nullptr;
  TEdit* FNameEdit = nullptr;
  TControl* FAddChildButton = nullptr;
  TMenuItem* FAddChildMenuItem = nullptr;
  int FGradeTotal = 0;
  bool FIfGrade = true;
  TCodeFormat FFormat;
  std::unordered_map<const TTreeNode*, TNodeInfo> FInfo;
  // The nodes by code, and each node's children by code (siblings stay in
  // code order), so that loading, finding and placing a node cost no walk.
  std::unordered_map<std::string, TTreeNode*> FByCode;
  std::multimap<std::pair<const TTreeNode*, std::string>, TTreeNode*> FChildren;
  std::string FParentCode;  // of the node being added ("" at the top level)
  std::vector<std::string> FDeletedCodes;
  bool FEdited = false;
  bool FPosting = false;
  bool FQuiet = false;  // selection changes made by the tree's own work
};
