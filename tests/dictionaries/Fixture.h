// What the dictionary forms' tests share: the command-test base (a demo
// database on each backend, the English texts, a scripted desktop, the
// host's application object, the record the host passes), and a few gestures
// on the trees, lists and grids.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entry/Exports.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/yelbrix/DbTreeView.h"
#include "tests/support/CommandTest.h"
#include "tests/support/GridSelection.h"
#include "tests/support/StatementSweep.h"

MVTL_COMMAND(Dict_DWZD);
MVTL_COMMAND(Dict_DeptZD);
MVTL_COMMAND(Dict_LBZD);

class DictionaryTest : public CommandTest {
 protected:
  long long Rows(const std::string& table, const std::string& where) { return Db().Count(table, where); }

  // The statement sweep of deleting the node of `code` in the form's tree
  // ("Dbtv"): each code of `branch` goes with its dictionary row (`dictionary`,
  // the code in column `codeColumn`) and its rows in `cascade` (the code
  // first), or stays with all of them, whatever is refused; the tree keeps
  // exactly the codes still stored.
  void SweepTreeDeletion(const std::string& form, TCommand command, const std::string& code,
                         const std::vector<std::string>& branch, const std::string& dictionary, int codeColumn,
                         const std::vector<std::string>& cascade);
  // The statement sweep of a save in the form: `edit` does the gestures up
  // to the save, which is clicked after it; `stored` tells from the tree
  // whether the form shows the change as stored. It must be stored whole
  // exactly then, else not at all and said in a box (a window that cannot
  // open closes silently).
  void SweepTreeSave(const std::string& form, TCommand command, const std::function<void(TUser&)>& edit,
                     const std::function<bool(TwwDbTreeView&)>& stored,
                     const std::map<std::string, std::size_t>& idColumns = {});
};

// A person selects the node of a code in the tree.
inline void SelectCode(TUser& user, const std::string& tree, const std::string& code) {
  auto& view = user.Get<TwwDbTreeView>(tree);
  TTreeNode* node = view.FindNode(code);
  ASSERT_NE(node, nullptr) << code;
  user.Select(tree, node->AbsoluteIndex());
}

// A person marks the nodes of codes (Space on each selected node).
inline void MarkCodes(TUser& user, const std::string& tree, const std::vector<std::string>& codes) {
  for (const std::string& code : codes) {
    SelectCode(user, tree, code);
    user.Press(tree, VK_SPACE);
  }
}

// A person types into an edit (replacing its text).
inline void TypeInto(TUser& user, const std::string& edit, const std::string& text) { user.Type(edit, text); }

// A person Ctrl-clicks the rows of a list view whose captions are `codes`.
inline void SelectRows(TUser& user, const std::string& list, const std::vector<std::string>& codes) {
  auto& view = user.Get<TListView>(list);
  bool first = true;
  for (const std::string& code : codes) {
    TListItem* item = view.FindCaption(0, code, false, true, false);
    ASSERT_NE(item, nullptr) << code;
    user.ClickRow(list, item->Index(), first ? 0 : ssCtrl);
    first = false;
  }
}

inline std::vector<std::string> Captions(TListView& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items()[i]->Caption());
  return out;
}

// The sub-items of the first row of `list` captioned `code`.
inline std::vector<std::string> SubItems(TListView& list, const std::string& code) {
  std::vector<std::string> out;
  if (TListItem* item = list.FindCaption(0, code, false, true, false))
    for (int i = 0; i < item->SubItems().Count(); ++i) out.push_back(item->SubItems()[i]);
  return out;
}

// A person clicks the grid rows whose BBZD_BH are `codes` (first plainly, then Ctrl).
inline void SelectGridCodes(TUser& user, TwwDBGrid& grid, const std::vector<std::string>& codes) {
  SelectCodes(user, grid, codes, "BBZD_BH");
}

inline void DictionaryTest::SweepTreeDeletion(const std::string& form, TCommand command,
                                              const std::string& code, const std::vector<std::string>& branch,
                                              const std::string& dictionary, int codeColumn,
                                              const std::vector<std::string>& cascade) {
  std::set<std::string> left;  // the codes the tree shows after the deletion
  bool opened = false;
  TSweepPath path;
  path.Prepare = [&] {
    left.clear();
    opened = false;
    desktop.OnForm(form, [&](TUser& user) {
      auto& tree = user.Get<TwwDbTreeView>("Dbtv");
      opened = true;
      SelectCode(user, "Dbtv", code);
      user.Click("BtnDel");
      for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext()) left.insert(tree.GetTreeNodeBhFromTree(n));
      user.Click("BtnExit");
    });
    desktop.Box(IDOK);
    desktop.Box(IDOK);
  };
  path.Run = [&] {
    command(&param);
    TStoredUnits deleted;
    for (const std::string& c : branch)
      if (opened && !left.count(c)) deleted.insert(c);
    return deleted;
  };
  path.UnitOf = [&](const std::string& table, const std::string& row) -> std::string {
    const bool rows = std::find(cascade.begin(), cascade.end(), table) != cascade.end();
    if (!rows && table != dictionary) return "";
    std::size_t start = 0;
    for (int i = 0; rows ? false : i < codeColumn; ++i) start = row.find('\t', start) + 1;
    return row.substr(start, row.find('\t', start) - start);
  };
  path.Desktop = &desktop;
  SweepStatements(Db(), path);
}

inline void DictionaryTest::SweepTreeSave(const std::string& form, TCommand command,
                                          const std::function<void(TUser&)>& edit,
                                          const std::function<bool(TwwDbTreeView&)>& stored,
                                          const std::map<std::string, std::size_t>& idColumns) {
  bool opened = false, shown = false;
  TSweepPath path;
  path.Prepare = [&] {
    opened = shown = false;
    desktop.OnForm(form, [&](TUser& user) {
      opened = true;
      edit(user);
      user.Click("BtnSave");
      shown = stored(user.Get<TwwDbTreeView>("Dbtv"));
      user.Click("BtnExit");
    });
    for (int i = 0; i < 3; ++i) desktop.Box(IDOK);
  };
  path.Run = [&] {
    const std::size_t boxes = Boxes().size();
    command(&param);
    if (opened && !shown) {
      EXPECT_GT(Boxes().size(), boxes) << "a failed save says nothing";
    }
    return shown ? Stored() : Nothing();
  };
  path.IdColumns = idColumns;
  path.Desktop = &desktop;
  SweepStatements(Db(), path);
}
