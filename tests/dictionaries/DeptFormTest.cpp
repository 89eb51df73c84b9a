// The department dictionary form: its cascade, the removal of included
// reports from every marked department, and the assignment bracket in mode 2.
#include "dictionaries/Formsbbb.h"
#include "dictionaries/Wdlgbmzd.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/dictionaries/Fixture.h"

namespace {

// Plays a user's work in the department dictionary form against a real database and checks what is
// stored afterwards. Each test first queues scripts with desktop.OnForm, keyed by form name, and
// then calls Dict_DeptZD, which opens the form and runs them; a script queued after the command
// would come too late. Expectations about controls sit inside the scripts, while those about rows
// and message boxes follow the command. The sweep tests hand their gestures to the shared fixture,
// which repeats them with a different refusal each time.
class DeptForm : public DictionaryTest {
 protected:
  // Joins the sorted report codes with a space after each, so one report reads "FYMX " and none
  // reads as an empty string. The period defaults to 202603; tests pass 202602 to prove that the
  // other period was left alone.
  std::string Included(const std::string& dept, const std::string& period = "202603") {
    std::string out;
    for (const auto& row : Db().Query("select BBZD_BH from RPTBMBB where BMZD_BH = ? and BBZD_DATE = ? "
                                      "order by BBZD_BH",
                                      {dept, period})
                               .Rows)
      out += std::get<std::string>(row[0]) + " ";
    return out;
  }
};

TEST_P(DeptForm, DeletingADepartmentCleansItsDataButKeepsAssignmentsAndMemberships) {
  // HZBMBB and RPTCFOD get a row first, so that finding none after the deletion proves something;
  // for HZBMSJ the assertion below checks that rows already exist.
  Db().Exec("insert into HZBMBB (BMZD_BH, BBZD_BH, BBZD_DATE) values ('0101', 'FYMX', '202603')");
  Db().Exec("insert into RPTCFOD (BMZD_BH, BBZD_BH, BBZD_DATE) values ('0101', 'FYMX', '202603')");
  ASSERT_GT(Rows("HZBMSJ", "BMZD_BH = '0101'"), 0);
  desktop.OnForm("TwBMZD", [this](TUser& user) {
    EXPECT_EQ(user.Form().Caption(), lang->GetCaption("wBMZD", "wBMZD"));
    EXPECT_EQ(user.Get<TMenuItem>("pmAddChild").Caption(), "Add &below");
    SelectCode(user, "Dbtv", "0101");
    user.Click("BtnDel");
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DeptZD(&param), 0);
  EXPECT_EQ(Rows("RPTBMZD", "BMZD_BH = '0101'"), 0);
  for (const char* t : {"HZBMBB", "HZBMSJ", "RPTCFOD"}) EXPECT_EQ(Rows(t, "BMZD_BH = '0101'"), 0) << t;
  EXPECT_GT(Rows("HZBMSJ", "BMZD_BH = '0102'"), 0);
  // The report assignments in RPTBMBB and the membership in HZLBCONBM must outlive the department;
  // a cascade extended to either table breaks these two checks.
  EXPECT_EQ(Included("0101"), "FYMX ");
  EXPECT_EQ(Rows("HZLBCONBM", "CON_BMBH = '0101'"), 1);
  EXPECT_TRUE(Boxes().empty());
}

// Deleting a branch of the department dictionary: each department goes
// with all its rows in the five tables or stays with them.
TEST_P(DeptForm, AFailureAtAnyStatementDeletesEachDepartmentWholeOrKeepsIt) {
  const std::vector<std::string> cascade = {"HZBMBB", "HZBMSJ", "HZBMGS", "HZBMJY", "RPTCFOD"};
  for (const char* dept : {"01", "0101", "0102"}) {
    Db().Exec("insert into HZBMBB (BMZD_BH, BBZD_BH, BBZD_DATE) values (?, 'FYMX', '202603')", {std::string(dept)});
    Db().Exec("insert into HZBMGS (BMZD_BH, BBZD_BH, BBZD_DATE) values (?, 'FYMX', '202603')", {std::string(dept)});
    Db().Exec("insert into RPTCFOD (BMZD_BH, BBZD_BH, BBZD_DATE) values (?, 'FYMX', '202603')", {std::string(dept)});
  }
  // The 0 is the position of the department code in an RPTBMZD row; the sweep uses it to tell
  // which department a row belongs to. In the cascade tables it takes the first column.
  SweepTreeDeletion("TwBMZD", Dict_DeptZD, "01", {"01", "0101", "0102"}, "RPTBMZD", 0, cascade);
}

// A new department, beside or below another, is stored whole or not at all
// (a parent below which it goes no longer a leaf), whatever statement,
// commit or begin is refused, and the form says so when not.
TEST_P(DeptForm, AFailureAtAnyStatementStoresTheNewDepartmentWholeOrNotAtAll) {
  // Covers both ways to add: 03 goes beside 01 on the top level, 0201 goes below 02.
  const struct {
    const char* Button;
    const char* Beside;
    const char* Code;
  } cases[] = {{"BtnAdd", "01", "03"}, {"BtnAddChild", "02", "0201"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    // The gestures stop before the save because SweepTreeSave clicks BtnSave itself and then asks
    // the last lambda whether the tree shows the code.
    SweepTreeSave(
        "TwBMZD", Dict_DeptZD,
        [&](TUser& user) {
          SelectCode(user, "Dbtv", c.Beside);
          user.Click(c.Button);
          TypeInto(user, "EditBh", c.Code);
          TypeInto(user, "EditMc", "Audit");
        },
        [&](TwwDbTreeView& tree) { return tree.FindNode(c.Code) != nullptr; });
  }
}

TEST_P(DeptForm, DepartmentAddedAndDeletedInOneSessionLeavesNoData) {
  desktop.OnForm("TwBMZD", [this](TUser& user) {
    user.Click("BtnAdd");
    TypeInto(user, "EditBh", "03");
    TypeInto(user, "EditMc", "Audit");
    user.Click("BtnSave");
    // Inserted from inside the script, since the row has to appear between the save of 03 and its
    // deletion while the form is still open.
    Db().Exec("insert into HZBMBB (BMZD_BH, BBZD_BH, BBZD_DATE) values ('03', 'FYMX', '202603')");
    SelectCode(user, "Dbtv", "03");
    user.Click("BtnDel");
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DeptZD(&param), 0);
  EXPECT_EQ(Rows("RPTBMZD", "BMZD_BH = '03'"), 0);
  EXPECT_EQ(Rows("HZBMBB", "BMZD_BH = '03'"), 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(DeptForm, RemovalTakesTheSelectedReportsFromEveryMarkedDepartment) {
  desktop.OnForm("TwBMZD", [](TUser& user) {
    auto& form = static_cast<TwBMZD&>(user.Form());
    // Both departments are marked but only 0102 is current: the grid lists its reports, while the
    // removal must reach 0101 as well.
    MarkCodes(user, "Dbtv", {"0101", "0102"});
    SelectCode(user, "Dbtv", "0102");
    user.PickTab("PageCtrl", "TabSheetCONBB");
    EXPECT_TRUE(form.BtnDeleSBBB->Visible());
    EXPECT_EQ(form.CONBB->FieldByName("BBZD_BH")->DisplayLabel(), "Report code");
    EXPECT_FALSE(form.CONBB->FieldByName("BMZD_BH")->Visible());
    SelectGridCodes(user, *form.BBList, {"FYMX"});
    user.Click("BtnDeleSBBB");
    EXPECT_EQ(form.CONBB->RecordCount(), 1);  // LR of the current department
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DeptZD(&param), 0);
  // 0101 had only FYMX and ends empty, 0102 keeps LR, the unmarked 02 keeps its FYMX, and so does
  // 0101 in period 202602.
  EXPECT_EQ(Included("0101"), "");
  EXPECT_EQ(Included("0102"), "LR ");
  EXPECT_EQ(Included("02"), "FYMX ");
  EXPECT_EQ(Included("0101", "202602"), "FYMX ");
}

TEST_P(DeptForm, AssignmentInModeTwoWritesTheReportDateAndAFailedCommitIsReported) {
  for (bool failCommit : {false, true}) {
    SCOPED_TRACE(failCommit ? "failed commit" : "commit");
    desktop.OnForm("TwBMZD", [](TUser& user) {
      MarkCodes(user, "Dbtv", {"02"});
      user.PickTab("PageCtrl", "TabSheetCONBB");
      user.Click("BtnSeleSBBB");
      user.Click("BtnExit");
    });
    // BtnSeleSBBB in the script above opens this dialog, so both scripts must be queued before the
    // command starts.
    desktop.OnForm("TFmSBBB", [this, failCommit](TUser& user) {
      auto& dialog = static_cast<TFmSBBB&>(user.Form());
      EXPECT_EQ(dialog.Mode, 2);
      EXPECT_EQ(dialog.Caption(), "部门包含报表");
      EXPECT_EQ(Captions(*dialog.lvDest), (std::vector<std::string>{"FYMX"}));
      // The department rows carry no report id: nature and amount unit follow the name.
      EXPECT_EQ(SubItems(*dialog.lvDest, "FYMX"), (std::vector<std::string>{"费用明细表"}));
      EXPECT_EQ(SubItems(*dialog.lvDestAll, "FYMX"), (std::vector<std::string>{"费用明细表", "1", ""}));
      EXPECT_EQ(SubItems(*dialog.lvSrc, "LR2"), (std::vector<std::string>{"利润表(千元)"}));
      EXPECT_EQ(SubItems(*dialog.lvSrcAll, "LR2"), (std::vector<std::string>{"利润表(千元)", "1", "2"}));
      SelectRows(user, "lvSrc", {"ZCFZ"});
      user.Click("sbAdd");
      // Armed only now, so that the move by sbAdd goes through and the commit on OK is what fails.
      if (failCommit) Client().FailNextCommit();
      user.Click("btnOK");
    });
    if (failCommit) desktop.Box(IDOK);
    EXPECT_EQ(Dict_DeptZD(&param), 0);
    EXPECT_EQ(Included("02"), failCommit ? "FYMX " : "FYMX ZCFZ ");
    EXPECT_EQ(Included("02", "202602"), "FYMX ");
    // Takes ZCFZ out again, so the second pass also starts with FYMX alone and finds ZCFZ on
    // offer.
    Db().Exec("delete from RPTBMBB where BBZD_BH = 'ZCFZ'");
  }
  // Read after both passes: exactly one box means that the successful commit raised none.
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, lang.Text("TFDWZD_BSSC_4"));
}

TEST_P(DeptForm, EmptyCodeStructureGivesAnUngradedTree) {
  Db().Exec("delete from HZLSCFG where CFG_KEY = 'ZW_BMSTRU'");
  desktop.OnForm("TwBMZD", [](TUser& user) {
    auto& form = static_cast<TwBMZD&>(user.Form());
    EXPECT_FALSE(form.Dbtv->Format().Graded());
    user.Press(VK_ESCAPE);
  });
  EXPECT_EQ(Dict_DeptZD(&param), 0);
  ASSERT_EQ(desktop.Forms().size(), 1u);
  EXPECT_EQ(desktop.Forms()[0].Result, mrCancel);
}

}  // namespace

MVTL_DB_TEST(DeptForm);
