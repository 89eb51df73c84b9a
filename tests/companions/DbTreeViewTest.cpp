/*
 * Drives a database-bound tree view through a small form, as a person at a dictionary form would,
 * and checks the nodes, the stored rows and the order of events together. The form is loaded from
 * layout text; its handlers copy the edits into the tree, fill the dataset when the tree asks for
 * a save, and log what they saw. A scripted desktop answers the message boxes, so each answer is
 * queued before the call that opens the box. Faults armed on the client make chosen statements
 * fail. The steps of a test build on the nodes and selection left by the steps before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/DBClient.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/yelbrix/DbTreeView.h"
#include "platform/yelbrix/YelbrixLayouts.h"
#include "tests/support/TestDb.h"

namespace {

// A unit dictionary form in miniature: the tree, its edits, the dataset, and
// the handlers a dictionary form has, each writing what it saw into Log.
const char* kLayout = R"(
object TreeHost: TForm
  object Dbtv: TwwDbTreeView
    wwDataSet = CDS
    wwEditBh = EditBh
    wwEditMc = EditMc
    wwGradeTotal = 3
    wwIfGrade = True
    wwAddChildButton = BtnAddChild
    Title = 'Units'
    OnChanging = DbtvChanging
    OnChange = DbtvChange
    wwSaveFielding = DbtvwwSaveFielding
    wwBeforeAddDbTableSibling = DbtvwwBeforeAddDbTableSibling
    wwBeforeAddDbTableChildren = DbtvwwBeforeAddDbTableChildren
    wwShowExBhAndMcField = DbtvwwShowExBhAndMcField
    wwShowExBhAndMcNULL = DbtvwwShowExBhAndMcNULL
    wwRefreshTreeView = DbtvwwRefreshTreeView
  end
  object EditBh: TEdit
  end
  object EditMc: TEdit
    OnChange = EditMcChange
  end
  object BtnAddChild: TButton
  end
  object CDS: TClientDataSet
    ProviderName = 'LCDWZD'
    IndexFieldNames = 'DWZD_BH'
  end
end
)";

// Holds the client by reference and hands its address to the dataset, so the client must outlive
// the form.
class TTreeHost : public TForm {
 public:
  // The layout refers to handlers and component classes by name, so both are registered before
  // LoadLayout, and the components are looked up only after it.
  explicit TTreeHost(TAppClient& client) : TForm(nullptr), Client(client) {
    Publish("DbtvChanging", &TTreeHost::DbtvChanging);
    Publish("DbtvChange", &TTreeHost::DbtvChange);
    Publish("DbtvwwSaveFielding", &TTreeHost::DbtvwwSaveFielding);
    Publish("DbtvwwBeforeAddDbTableSibling", &TTreeHost::Sibling);
    Publish("DbtvwwBeforeAddDbTableChildren", &TTreeHost::Children);
    Publish("DbtvwwShowExBhAndMcField", &TTreeHost::ShowField);
    Publish("DbtvwwShowExBhAndMcNULL", &TTreeHost::ShowNull);
    Publish("DbtvwwRefreshTreeView", &TTreeHost::Refresh);
    Publish("EditMcChange", &TTreeHost::EditMcChange);
    RegisterYelbrixComponentClasses();
    LoadLayout(kLayout);
    Tree = Get<TwwDbTreeView>("Dbtv");
    CDS = Get<TClientDataSet>("CDS");
    EditBh = Get<TEdit>("EditBh");
    EditMc = Get<TEdit>("EditMc");
    CDS->SetRemoteServer(&Client);
    // A false from the tree's check stops the post through Abort, so a record the tree rejects
    // never leaves the edit state.
    CDS->BeforePost = [this](TDataSet*) {
      if (!Tree->DataSetBeforePost()) Abort();
    };
    // Three levels of two characters each, agreeing with wwGradeTotal in the layout: 01 is level
    // 1, 0101 level 2 and 010101 level 3.
    Tree->SetFormat("222");
    Tree->CodeField = "DWZD_BH";
    Tree->NameField = "DWZD_MC";
    Tree->LeafField = "DWZD_MX";
    Tree->LevelField = "DWZD_JS";
    Tree->ShowCode = true;
  }
  // When the selection moves, this runs before the save, so the save handler finds the name typed
  // for the node being left.
  void DbtvChanging(TObject*, TTreeNode*, bool&) {
    Log.push_back("changing");
    Tree->EditedCode = EditBh->Text();
    Tree->EditedName = EditMc->Text();
  }
  void DbtvChange(TObject*, TTreeNode*) { Log.push_back("change " + Tree->CurrentCode()); }
  void DbtvwwSaveFielding(TObject*) {
    Log.push_back("save " + std::to_string(Tree->SaveMode) + " level " + std::to_string(Tree->NodeLevel));
    // Mode 1 comes from AddSibling, 2 from AddChildren and 3 from an edited name. Both adding
    // modes write a whole new record, while mode 3 touches the name alone.
    if (Tree->SaveMode == 1 || Tree->SaveMode == 2) {
      // A dataset already inserting is left so, and the values go into the pending record instead
      // of a second one.
      if (CDS->State() != TDataSetState::dsInsert) CDS->Append();
      CDS->FieldByName("DWZD_ORDE")->SetAsString(Client.GetOrde("DWZD"));
      CDS->FieldByName("DWZD_BH")->SetAsString(Tree->EditedCode);
      CDS->FieldByName("DWZD_MC")->SetAsString(Tree->EditedName);
      CDS->FieldByName("DWZD_JS")->SetAsString(std::to_string(Tree->NodeLevel));
      // A new node starts as a leaf. Clearing the leaf flag of its parent is left to the tree.
      CDS->FieldByName("DWZD_MX")->SetAsString("1");
    } else if (Tree->SaveMode == 3) {
      if (CDS->State() != TDataSetState::dsEdit) CDS->Edit();
      CDS->FieldByName("DWZD_MC")->SetAsString(Tree->EditedName);
    }
    // Armed last, so that the statement it hits is the one applying this record, not one that
    // GetOrde might send.
    if (FailApply) Client.FailStatement(1);
  }
  void Sibling(TObject*) { Log.push_back("before sibling"); }
  void Children(TObject*) { Log.push_back("before children"); }
  void ShowField(TObject*) { Log.push_back("show " + CDS->FieldByName("DWZD_BH")->AsString()); }
  void ShowNull(TObject*) { Log.push_back("show null"); }
  void Refresh(TObject*) { Log.push_back("refresh"); }
  // The tree also fills this edit when it shows a node. Only text typed by the user sets Modified,
  // so merely selecting a node does not start an edit.
  void EditMcChange(TObject*) {
    if (EditMc->Modified()) Tree->EditDbExBh();
  }
  // What a person typing into an edit causes.
  void UserTypes(TEdit* edit, const std::string& text) {
    edit->SetText("");
    if (!text.empty()) edit->UserTypeText(text);
  }
  // Follows the tree's own node order, parent before children, so the result shows where a new
  // node was placed as well as that it exists.
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (TTreeNode* n = Tree->Items().GetFirstNode(); n; n = n->GetNext())
      codes.push_back(Tree->GetTreeNodeBhFromTree(n));
    return codes;
  }
  // Empties the log as it returns it, so each check sees only the events since the last one.
  std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

  TAppClient& Client;
  TwwDbTreeView* Tree = nullptr;
  TClientDataSet* CDS = nullptr;
  TEdit* EditBh = nullptr;
  TEdit* EditMc = nullptr;
  std::vector<std::string> Log;
  bool FailApply = false;  // the server refuses what this save sends
};

using Log = std::vector<std::string>;

class DbTreeViewTest : public DbTest {
 protected:
  void SetUp() override {
    // Trouble the scripted desktop reports is recorded as a test failure without ending the test.
    Desk.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  }
  // Reads the stored row, not the dataset's copy. The code is bound as a parameter, but a column
  // name cannot be, so it is joined into the text.
  std::string Unit(const std::string& code, const std::string& column) {
    return Db().Value("select " + column + " from HZDWZD where DWZD_BH = ?", {code});
  }
  // Scope refers to Desk, so Desk is declared first: it is built before Scope and destroyed after
  // it.
  ScriptedDesktop Desk;
  TDesktopScope Scope{Desk};
};

TEST_P(DbTreeViewTest, LoadsAddsEditsAndDeletesNodesOfAGradedDictionary) {
  TTreeHost host(Client());
  TwwDbTreeView& tree = *host.Tree;
  host.CDS->Open();
  tree.InitDataSet();
  EXPECT_EQ(host.Codes(), (Log{"01", "0101", "0102", "02", "0201", "0202"}));
  // Loading selects the first node and so raises the same events as a user's selection; the
  // refresh comes once, at the end.
  EXPECT_EQ(host.TakeLog(), (Log{"changing", "show 01", "change 01", "refresh"}));
  EXPECT_EQ(tree.CurrentCode(), "01");
  EXPECT_EQ(host.EditBh->Text(), "01");
  EXPECT_EQ(host.EditMc->Text(), "East Group");
  EXPECT_EQ(tree.Selected()->Text(), "01 East Group");
  EXPECT_EQ(tree.FindNode("0102")->Parent(), tree.FindNode("01"));

  // A child below the leaf 0101: the code edit starts with the parent's code.
  tree.AddChildren(tree.FindNode("0101"));
  EXPECT_TRUE(tree.Adding);
  EXPECT_EQ(tree.SaveMode, 2);
  EXPECT_EQ(host.EditBh->Text(), "0101");
  EXPECT_EQ(host.TakeLog(), (Log{"before children"}));
  // Segments of the wrong length, a foreign prefix and an empty name are refused with the tree's box.
  for (const char* code : {"01011", "0101011", "010201"}) {
    host.UserTypes(host.EditBh, code);
    host.UserTypes(host.EditMc, "Pudong");
    Desk.Box(IDOK);
    EXPECT_FALSE(tree.SaveField()) << code;
  }
  host.UserTypes(host.EditBh, "010101");
  host.UserTypes(host.EditMc, "");
  Desk.Box(IDOK);
  EXPECT_FALSE(tree.SaveField());
  // Three refused codes and one empty name make four boxes; their caption is the Title set in the
  // layout.
  ASSERT_EQ(Desk.Boxes().size(), 4u);
  EXPECT_EQ(Desk.Boxes()[0].Caption, "Units");
  EXPECT_TRUE(host.TakeLog().empty());  // nothing was saved

  host.UserTypes(host.EditMc, "Pudong");
  ASSERT_TRUE(tree.SaveField());
  // The saved node becomes the selected one, which is why the selection events follow the save.
  EXPECT_EQ(host.TakeLog(), (Log{"save 2 level 3", "changing", "show 010101", "change 010101"}));
  EXPECT_FALSE(tree.Adding);
  EXPECT_EQ(tree.FindNode("010101")->Parent(), tree.FindNode("0101"));
  EXPECT_EQ(Unit("010101", "DWZD_JS"), "3");
  EXPECT_EQ(Unit("010101", "DWZD_MX"), "1");
  EXPECT_EQ(Unit("0101", "DWZD_MX"), "0");  // the parent is no longer a leaf
  EXPECT_EQ(host.CDS->ChangeCount(), 0);

  // Below the deepest level there is no child; a duplicate sibling is refused.
  Desk.Box(IDOK);
  tree.AddChildren(tree.FindNode("010101"));
  EXPECT_FALSE(tree.Adding);
  tree.AddSibling(tree.FindNode("0101"));
  EXPECT_EQ(host.EditBh->Text(), "01");
  // The refused duplicate leaves the addition open, so 0103 can be typed and saved below without
  // another AddSibling.
  host.UserTypes(host.EditBh, "0102");
  host.UserTypes(host.EditMc, "Copy");
  Desk.Box(IDOK);
  EXPECT_FALSE(tree.SaveField());
  host.UserTypes(host.EditBh, "0103");
  host.UserTypes(host.EditMc, "Suzhou Co.");
  ASSERT_TRUE(tree.SaveField());
  // A new top-level node beside 02.
  tree.AddSibling(tree.FindNode("02"));
  EXPECT_EQ(host.EditBh->Text(), "");
  host.UserTypes(host.EditBh, "03");
  host.UserTypes(host.EditMc, "West Group");
  host.TakeLog();
  ASSERT_TRUE(tree.SaveField());
  EXPECT_EQ(host.TakeLog(), (Log{"save 1 level 1", "changing", "show 03", "change 03"}));
  EXPECT_EQ(host.Codes(), (Log{"01", "0101", "010101", "0102", "0103", "02", "0201", "0202", "03"}));
  EXPECT_EQ(Unit("03", "DWZD_JS"), "1");

  // Editing a name and moving on saves it before the selection changes.
  tree.UserSelectNode(tree.FindNode("0102"));
  host.UserTypes(host.EditMc, "Hangzhou Ltd.");
  EXPECT_EQ(tree.SaveMode, 3);
  host.TakeLog();
  tree.UserSelectNode(tree.FindNode("02"));
  // Level 2 belongs to 0102, the node being left, although the target 02 is on level 1.
  EXPECT_EQ(host.TakeLog(), (Log{"changing", "save 3 level 2", "show 02", "change 02"}));
  EXPECT_EQ(Unit("0102", "DWZD_MC"), "Hangzhou Ltd.");
  EXPECT_EQ(tree.FindNode("0102")->Text(), "0102 Hangzhou Ltd.");

  // Deleting 0101 takes its child along and makes 01 ... still a parent (0102 is left).
  tree.UserSelectNode(tree.FindNode("0101"));
  host.TakeLog();
  EXPECT_EQ(tree.DeleteNode(tree.FindNode("0101")), 1);
  EXPECT_EQ(host.Codes(), (Log{"01", "0102", "0103", "02", "0201", "0202", "03"}));
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH in ('0101', '010101')"), 0);
  EXPECT_EQ(Unit("01", "DWZD_MX"), "0");
  // The selection moves to the next sibling. Two nodes went, yet the log below shows just one
  // round of selection events.
  EXPECT_EQ(tree.CurrentCode(), "0102");
  EXPECT_EQ(host.TakeLog(), (Log{"changing", "show 0102", "change 0102", "refresh"}));
  // Deleting the last child makes the parent a leaf.
  EXPECT_EQ(tree.DeleteNode(tree.FindNode("0102")), 1);
  EXPECT_EQ(Unit("01", "DWZD_MX"), "0");
  EXPECT_EQ(tree.CurrentCode(), "0103");
  // With no sibling left, the selection goes up to the parent, and only now does the leaf flag of
  // 01 turn to 1.
  EXPECT_EQ(tree.DeleteNode(tree.FindNode("0103")), 1);
  EXPECT_EQ(Unit("01", "DWZD_MX"), "1");
  EXPECT_EQ(tree.CurrentCode(), "01");
  for (const char* gone : {"0101", "010101", "0102", "0103"}) EXPECT_EQ(tree.FindNode(gone), nullptr) << gone;

  // New children, whatever order they come in, take their places by code.
  for (const char* code : {"0103", "0101", "0102"}) {
    tree.AddChildren(tree.FindNode("01"));
    host.UserTypes(host.EditBh, code);
    host.UserTypes(host.EditMc, "Works");
    ASSERT_TRUE(tree.SaveField()) << code;
    EXPECT_EQ(tree.FindNode(code)->Parent(), tree.FindNode("01"));
  }
  EXPECT_EQ(host.Codes(), (Log{"01", "0101", "0102", "0103", "02", "0201", "0202", "03"}));
  EXPECT_FALSE(tree.Failed);
}

TEST_P(DbTreeViewTest, MarksNodesAndKeepsARejectedChangeInTheLog) {
  TTreeHost host(Client());
  TwwDbTreeView& tree = *host.Tree;
  host.CDS->Open();
  tree.InitDataSet();
  tree.SetMarked(tree.FindNode("0201"), true);
  tree.UserSelectNode(tree.FindNode("0102"));
  Word space = VK_SPACE;
  tree.KeyDown(space, 0);
  std::vector<std::string> marked;
  for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
    if (tree.IsMarked(n)) marked.push_back(tree.GetTreeNodeBhFromTree(n));
  EXPECT_EQ(marked, (Log{"0102", "0201"}));  // tree order, not marking order
  EXPECT_EQ(tree.HasChildrenFromTree(tree.FindNode("02")), 1);
  EXPECT_EQ(tree.HasChildrenFromTree(tree.FindNode("0201")), 0);

  // The server refuses the insert: the tree's box, no node, the change stays to be applied.
  tree.AddSibling(tree.FindNode("0201"));
  host.UserTypes(host.EditBh, "0203");
  host.UserTypes(host.EditMc, "Xian");
  host.FailApply = true;
  Desk.Box(IDOK);
  EXPECT_FALSE(tree.SaveField());
  host.FailApply = false;
  // Drops any fault still armed, so that the checks below are not hit by it.
  Client().ClearFaults();
  EXPECT_EQ(tree.FindNode("0203"), nullptr);
  EXPECT_GT(host.CDS->ChangeCount(), 0);
  EXPECT_FALSE(tree.Failed);
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH = '0203'"), 0);

  // A refused deletion keeps the node and its record.
  host.CDS->CancelUpdates();
  tree.InitDataSet();
  Client().FailStatement(1);
  Desk.Box(IDOK);
  EXPECT_EQ(tree.DeleteNode(tree.FindNode("0202")), 0);
  Client().ClearFaults();
  EXPECT_NE(tree.FindNode("0202"), nullptr);
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH = '0202'"), 1);
  EXPECT_FALSE(tree.Failed);

  // A dataset that cannot be read is a failure the forms close on.
  host.CDS->Close();
  Client().FailStatement(1);
  Desk.Box(IDOK);
  tree.InitDataSet();
  Client().ClearFaults();
  EXPECT_TRUE(tree.Failed);
  EXPECT_EQ(tree.Items().Count(), 0);
}

TEST_P(DbTreeViewTest, DeletionRefusedInPartLeavesTheTreeAsTheServerHoldsIt) {
  TTreeHost host(Client());
  TwwDbTreeView& tree = *host.Tree;
  host.CDS->Open();
  tree.InitDataSet();
  tree.SetMarked(tree.FindNode("0201"), true);

  // 02 and 0202 go, 0201 is refused and stays, still marked, under its nearest ancestor.
  tree.UserSelectNode(tree.FindNode("02"));
  Client().FailStatement(2);  // deepest first: 0202, 0201, 02
  Desk.Box(IDOK);
  // The result tells of the node asked for: 02 itself went, so it is 1 although 0201 stayed.
  EXPECT_EQ(tree.DeleteNode(tree.FindNode("02")), 1);
  Client().ClearFaults();
  // Listed in code order, not in the order the rows were deleted.
  EXPECT_EQ(tree.DeletedCodes(), (Log{"02", "0202"}));
  EXPECT_EQ(host.Codes(), (Log{"01", "0101", "0102", "0201"}));
  EXPECT_TRUE(tree.IsMarked(tree.FindNode("0201")));
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH in ('02', '0201', '0202')"), 1);
  ASSERT_EQ(Desk.Boxes().size(), 1u);
  // The refused deletion is not kept as a pending change, unlike the refused insert in the test
  // before.
  EXPECT_EQ(host.CDS->ChangeCount(), 0);

  // A refused last child keeps its parent a parent, on the server too.
  EXPECT_EQ(tree.DeleteNode(tree.FindNode("0102")), 1);
  tree.UserSelectNode(tree.FindNode("0101"));
  Client().FailStatement(1);
  Desk.Box(IDOK);
  EXPECT_EQ(tree.DeleteNode(tree.FindNode("0101")), 0);
  Client().ClearFaults();
  // The list covers the latest call only; 0102, deleted just before, is no longer in it.
  EXPECT_TRUE(tree.DeletedCodes().empty());
  EXPECT_EQ(tree.FindNode("0101")->Parent(), tree.FindNode("01"));
  EXPECT_EQ(Unit("01", "DWZD_MX"), "0");
  EXPECT_EQ(tree.CurrentCode(), "0101");
  EXPECT_FALSE(tree.Failed);
}

TEST_P(DbTreeViewTest, UngradedTreeHasOneLevel) {
  TTreeHost host(Client());
  TwwDbTreeView& tree = *host.Tree;
  // Replaces the format set in the constructor, and does so before InitDataSet builds the nodes.
  // Codes such as 0101 then sit beside 01, not below it.
  tree.SetFormat("");
  host.CDS->Open();
  tree.InitDataSet();
  for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext()) EXPECT_EQ(n->Level(), 0);
  EXPECT_EQ(tree.Items().Count(), 6);
  Desk.Box(IDOK);
  tree.AddChildren(tree.FindNode("01"));  // no children in an ungraded tree
  EXPECT_FALSE(tree.Adding);
  // The button is tied to the tree by wwAddChildButton in the layout, and the tree disables it
  // where no child can be added.
  EXPECT_FALSE(host.Get<TButton>("BtnAddChild")->Enabled());
}

MVTL_DB_TEST(DbTreeViewTest);

}  // namespace
