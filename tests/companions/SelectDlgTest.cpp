/*
 * Drives the owner and report selection dialogs through a scripted desktop against a demo
 * database. A test queues its gestures with Desk.OnForm before it calls Execute, which plays them
 * on the open dialog and returns true after an accepted OK and false after Cancel or Esc. The
 * choice comes back as grid bookmarks, and Walk turns them into field values by moving the
 * dialog's own dataset, so the results are read before Delete empties the selection. Expected
 * values follow the demo rows, in the order in which the rows were clicked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/grelm/Dwbbdlg.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

namespace {

// Owners of the demo, by dataset row (ordered by code): 01 0101 0102 02 0201 0202.
// Reports of 202603 by row: FYMX LR LR2 XJLL ZCFZ.

// A person clicks grid rows: the first plainly, the others with Ctrl.
void PickRows(TUser& user, const std::string& grid, const std::vector<int>& rows) {
  auto& g = user.Get<TwwDBGrid>(grid);
  // Rows count from 1 in dataset order: with the owners above, {5, 2} selects 0201 and then 0101.
  // A plain click starts a new selection, so Ctrl on the later clicks is what keeps the earlier
  // rows selected.
  for (size_t i = 0; i < rows.size(); ++i)
    user.Act(g, [&] { g.UserClickCell(rows[i], 0, i == 0 ? 0 : ssCtrl); });
}

// Leaves the dataset on the last bookmark visited. An empty field name reads the first field,
// which holds the code; an empty list of marks gives an empty result.
std::vector<std::string> Walk(TDataSet* data, const std::vector<TBookmark>& marks, const std::string& field) {
  std::vector<std::string> values;
  for (const TBookmark m : marks) {
    data->GotoBookmark(m);
    values.push_back(field.empty() ? data->Fields(0)->AsString() : data->FieldByName(field)->AsString());
  }
  return values;
}

class SelectDlgTest : public DbTest {
 protected:
  void SetUp() override {
    Desk.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  }
  // Must stay declared before Scope, which refers to it: members are destroyed in reverse order,
  // so the scope ends while the desktop still exists.
  ScriptedDesktop Desk;
  TDesktopScope Scope{Desk};
};

TEST_P(SelectDlgTest, UnitsAndReportsComeBackInSelectionOrder) {
  auto dlg = std::make_unique<TDwbbDlg>(nullptr);
  dlg->AppClient = &Client();
  dlg->SetCaption("Pick");
  Desk.OnForm("DwbbDlg", [](TUser& user) {
    PickRows(user, "GridOwner", {5, 2});
    PickRows(user, "GridReport", {5, 2});
    user.Click("btnOK");
  });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(dlg->ReportDate, "202603");
  EXPECT_EQ(Walk(dlg->OwnerData, dlg->SelectedOwners(), ""), (std::vector<std::string>{"0201", "0101"}));
  EXPECT_EQ(Walk(dlg->OwnerData, dlg->SelectedOwners(), "DWZD_MC"),
            (std::vector<std::string>{"Beijing Co.", "Shanghai Co."}));
  EXPECT_EQ(Walk(dlg->ReportData, dlg->SelectedReports(), "BBZD_BH"), (std::vector<std::string>{"ZCFZ", "LR"}));
  EXPECT_EQ(Walk(dlg->ReportData, dlg->SelectedReports(), "BBZD_DATE"),
            (std::vector<std::string>{"202603", "202603"}));
  // The same bookmarks, taken straight from the grid and read through the id field, keep the click
  // order: ZCFZ, then LR.
  EXPECT_EQ(Walk(dlg->ReportData, dlg->ReportGrid->SelectedList(), "BBZD_ORDE"),
            (std::vector<std::string>{"R20260301", "R20260302"}));
  ASSERT_EQ(Desk.Forms().size(), 1u);
  EXPECT_EQ(Desk.Forms()[0].Caption, "Pick");
  dlg->Delete();
  EXPECT_TRUE(dlg->SelectedOwners().empty());
  EXPECT_TRUE(dlg->SelectedReports().empty());
}

// Two steps serve one Execute: the first OK only lists 202602 and leaves the form open, so the
// second step picks from the new rows. The single queued box answers the refusal of 2026x2;
// listing 202602 shows none.
TEST_P(SelectDlgTest, PeriodCanBeChangedWhenAllowed) {
  auto dlg = std::make_unique<TDwbbDlg>(nullptr);
  dlg->AppClient = &Client();
  dlg->SetType(true);
  Desk.OnForm("DwbbDlg", [](TUser& user) {
    user.Type("EditPeriod", "2026x2");
    user.Click("btnPeriod");  // refused: not a period
    user.Type("EditPeriod", "202602");
    user.Click("btnOK");  // lists the typed period first and stays open
  });
  Desk.Box(IDOK);
  Desk.OnForm("DwbbDlg", [](TUser& user) {
    PickRows(user, "GridOwner", {1});
    PickRows(user, "GridReport", {2});
    user.Click("btnOK");
  });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(dlg->ReportDate, "202602");
  EXPECT_EQ(Walk(dlg->ReportData, dlg->SelectedReports(), "BBZD_DATE"), (std::vector<std::string>{"202602"}));
  ASSERT_EQ(Desk.Boxes().size(), 1u);

  // Without SetType(true) the period is fixed.
  auto fixed = std::make_unique<TDwbbDlg>(nullptr);
  fixed->AppClient = &Client();
  Desk.OnForm("DwbbDlg", [](TUser& user) {
    EXPECT_FALSE(user.Get<TEdit>("EditPeriod").Enabled());
    EXPECT_EQ(user.Get<TEdit>("EditPeriod").Text(), "202603");
    user.Click("btnCancel");
  });
  EXPECT_FALSE(fixed->Execute());
  EXPECT_EQ(fixed->ReportDate, "202603");
}

TEST_P(SelectDlgTest, DepartmentsDialogCancelsWithEsc) {
  auto dlg = std::make_unique<TOpenDeptRptDlg>(nullptr);
  dlg->AppClient = &Client();
  Desk.OnForm("OpenDeptRptDlg", [](TUser& user) {
    // One tick selects the whole owner list without row clicks; leaving with Esc still makes
    // Execute return false.
    user.Tick("cbAllOwner");
    EXPECT_EQ(Walk(static_cast<TOpenDeptRptDlg&>(user.Form()).OwnerData,
                   user.Get<TwwDBGrid>("GridOwner").SelectedList(), ""),
              (std::vector<std::string>{"01", "0101", "0102", "02"}));
    user.Press(VK_ESCAPE);
  });
  EXPECT_FALSE(dlg->Execute());
  dlg->Delete();
}

TEST_P(SelectDlgTest, ConsolidationDialogFillsItsTableEntries) {
  auto dlg = std::make_unique<TOpenLbTabDailog>(nullptr);
  dlg->AppClient = &Client();
  dlg->RunFlag = 1;
  Desk.OnForm("OpenLbTabDailog", [](TUser& user) {
    PickRows(user, "GridOwner", {3, 2});  // categories 03, 02
    PickRows(user, "GridReport", {2, 5});  // LR, ZCFZ
    user.Select("rgMode", 1);
    user.Tick("cbRecalc");
    user.Click("btnOK");
  });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(dlg->RunFlag, 1);  // the caller's to clear
  EXPECT_EQ(dlg->CountMode, 1);
  EXPECT_EQ(dlg->Recalculate, 1);
  EXPECT_EQ(Walk(dlg->OwnerData, dlg->SelectedOwners(), ""), (std::vector<std::string>{"03", "02"}));
  EXPECT_EQ(Walk(dlg->OwnerData, dlg->SelectedOwners(), "LBZD_MC"),
            (std::vector<std::string>{"北部合并", "东部合并"}));
  // Entries follow the selected reports, not the pairs of owner and report: two owners and two
  // reports give two entries, LR first because it was clicked first.
  ASSERT_EQ(dlg->TabCount, 2);
  ASSERT_EQ(dlg->Tabs.size(), 2u);
  EXPECT_EQ(dlg->Tabs[0].ReportCode, "LR");
  EXPECT_EQ(dlg->Tabs[0].Key, "R20260302");
  EXPECT_EQ(dlg->Tabs[0].ReportDate, "202603");
  EXPECT_EQ(dlg->Tabs[1].ReportCode, "ZCFZ");
  EXPECT_EQ(dlg->Tabs[1].Skip, 0);
  dlg->Delete();
  EXPECT_EQ(dlg->TabCount, 0);

  // The same dialog again (the host keeps it): recalculation only marks every entry skipped.
  Desk.OnForm("OpenLbTabDailog", [](TUser& user) {
    PickRows(user, "GridOwner", {2});
    PickRows(user, "GridReport", {1});
    user.Tick("cbSkip");
    user.Click("btnOK");
  });
  ASSERT_TRUE(dlg->Execute());
  ASSERT_EQ(dlg->TabCount, 1);
  EXPECT_EQ(dlg->Tabs[0].ReportCode, "FYMX");
  EXPECT_EQ(dlg->Tabs[0].Skip, 1);
  EXPECT_EQ(dlg->CountMode, 1);  // kept from the last run
}

TEST_P(SelectDlgTest, TextsComeFromTheGrelmLanguageFile) {
  TTestLang lang(TTestLang::kChinese);
  Client().MultLang = &lang.Lang();
  auto dlg = std::make_unique<TOpenLbTabDailog>(nullptr);
  dlg->AppClient = &Client();
  Desk.OnForm("OpenLbTabDailog", [&](TUser& user) {
    EXPECT_EQ(user.Get<TLabel>("LabelOwner").Caption(), lang->GetLang("Grelm", "GRELM_CATEGORIES"));
    EXPECT_EQ(user.Get<TCheckBox>("cbRecalc").Caption(), "汇总后重新计算并保存报表");
    EXPECT_EQ(user.Get<TButton>("btnCancel").Caption(), "取消");
    user.Click("btnCancel");
  });
  EXPECT_FALSE(dlg->Execute());
  // The client holds only the address of lang, which ends with this test, so the pointer is
  // cleared before the next user of the client.
  Client().MultLang = nullptr;
}

TEST_P(SelectDlgTest, GridsShowTitledColumnsWithoutTheReportId) {
  auto titles = [](TUser& user, const std::string& grid) {
    std::string out;
    for (const TwwGridColumn& c : user.Get<TwwDBGrid>(grid).Columns()) out += c.Title + "|";
    return out;
  };
  struct Case {
    int language;
    std::string owners, reports;
  };
  for (const Case& c : {Case{TTestLang::kChinese, "编号|名称|", "编号|名称|报表期间|"},
                        Case{TTestLang::kEnglish, "Code|Name|", "Code|Name|Period|"}}) {
    TTestLang lang(c.language);
    Client().MultLang = &lang.Lang();
    // Declared after lang so that the dialogs are destroyed first, while the texts they were given
    // still exist.
    std::vector<std::unique_ptr<TGrelmSelectDlg>> dialogs;
    dialogs.push_back(std::make_unique<TDwbbDlg>(nullptr));
    dialogs.push_back(std::make_unique<TOpenDeptRptDlg>(nullptr));
    dialogs.push_back(std::make_unique<TOpenLbTabDailog>(nullptr));
    for (auto& dlg : dialogs) {
      SCOPED_TRACE(dlg->Name() + " in language " + std::to_string(c.language));
      dlg->AppClient = &Client();
      Desk.OnForm(dlg->Name(), [&](TUser& user) {
        EXPECT_EQ(titles(user, "GridOwner"), c.owners);
        EXPECT_EQ(titles(user, "GridReport"), c.reports);
        user.Click("btnCancel");
      });
      EXPECT_FALSE(dlg->Execute());
    }
  }
  // The last round's language object ended with the loop body, so its address must not stay in the
  // client.
  Client().MultLang = nullptr;
}

// TEST_P only defines the bodies; they run once the suite is instantiated with its parameters.
MVTL_DB_TEST(SelectDlgTest);

}  // namespace
