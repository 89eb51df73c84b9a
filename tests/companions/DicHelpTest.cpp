/*
 * Runs a code picker form against the unit table of a test database, with a scripted user in place
 * of a person. A test opens the ordered dataset, hands it to a picker, queues a handler on the
 * desktop and then calls Execute, during which the handler acts on the form. The handler has to be
 * queued before Execute. The result is read afterwards from the picker and from the current row of
 * the dataset, which the two share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "platform/yelbrix/DicHelp.h"
#include "tests/support/TestDb.h"

namespace {

class DicHelpTest : public DbTest {
 protected:
  void SetUp() override {
    Desk.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    Data.SetRemoteServer(&Client());
    Data.SetProviderName("Query");
  }
  void OpenUnits() {
    Client().SetSql("select DWZD_BH, DWZD_MC, DWZD_JS from HZDWZD order by DWZD_BH");
    Data.Open();
  }
  ScriptedDesktop Desk;
  // Declared after Desk on purpose: members are destroyed in reverse order, so the scope that
  // refers to Desk ends before Desk does.
  TDesktopScope Scope{Desk};
  TClientDataSet Data{nullptr};
};

TEST_P(DicHelpTest, GradedPickerReturnsThePickedCodeAndName) {
  OpenUnits();
  Tww_DicHelp picker(nullptr);
  // Structure 22 splits a code into two digits and two more, so 0202 hangs under 02. That gives
  // the levels 0 and 1 in the expected texts.
  picker.SetFormat("22");
  picker.SetGraded(true);
  picker.Title = "Units";
  picker.CodeField = "DWZD_BH";
  picker.NameField = "DWZD_MC";
  picker.SetDataSet(&Data);
  std::vector<std::string> texts;
  Desk.OnForm("Units", [&](TUser& user) {
    auto& tree = user.Get<TTreeView>("tvDic");
    for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
      texts.push_back(std::to_string(n->Level()) + " " + n->Text());
    user.SelectNode("tvDic", "02 North Group/0202 Tianjin Co.");
    user.Click("btnOK");
  });
  ASSERT_NE(picker.Execute(), 0);
  EXPECT_EQ(picker.PickedCode(), "0202");
  EXPECT_EQ(picker.PickedName(), "Tianjin Co.");
  EXPECT_EQ(Data.FieldByName("DWZD_BH")->AsString(), "0202");  // the dataset is on the picked row
  EXPECT_EQ(texts, (std::vector<std::string>{"0 01 East Group", "1 0101 Shanghai Co.", "1 0102 Hangzhou Co.",
                                             "0 02 North Group", "1 0201 Beijing Co.", "1 0202 Tianjin Co."}));
}

TEST_P(DicHelpTest, LevelFieldGradesWithoutAStructureAndCancelPicksNothing) {
  OpenUnits();
  Tww_DicHelp picker(nullptr);
  picker.SetFormat("000000000");  // no usable structure
  picker.SetGraded(true);
  picker.CodeField = "DWZD_BH";
  picker.NameField = "DWZD_MC";
  picker.LevelField = "DWZD_JS";
  picker.SetDataSet(&Data);
  Desk.OnForm("DicHelpForm", [](TUser& user) {
    user.Click("btnOK");  // nothing selected: stays open
    user.DoubleClick("tvDic");  // nor does a double click on no node pick anything
    // The first node, 01, holds 0101 and 0102. With no usable structure, this grouping can only
    // come from LevelField.
    EXPECT_EQ(user.Get<TTreeView>("tvDic").Items().GetFirstNode()->Count(), 2);
    user.Press(VK_ESCAPE);
  });
  EXPECT_EQ(picker.Execute(), 0);
  EXPECT_EQ(picker.PickedCode(), "");

  // Ungraded: a flat list; a double click picks.
  picker.SetGraded(false);
  Desk.OnForm("DicHelpForm", [](TUser& user) {
    EXPECT_EQ(user.Get<TTreeView>("tvDic").Items().GetFirstNode()->Count(), 0);
    // Nodes count from 0 in code order (01, 0101, 0102, 02, 0201, 0202), so 4 is 0201.
    user.Select("tvDic", 4);
    user.DoubleClick("tvDic");
  });
  EXPECT_NE(picker.Execute(), 0);
  EXPECT_EQ(picker.PickedCode(), "0201");
}

MVTL_DB_TEST(DicHelpTest);

}  // namespace
