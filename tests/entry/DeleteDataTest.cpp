// Deletion of stored unit and department data: the rights test per owner and
// report, boxes through the host, only the chosen rows gone, refusals counted.
#include "entry/DeleteData.h"
#include "tests/entry/ConsolidationFixture.h"
#include "tests/support/DeletionSweep.h"

namespace {

// The fixture for the deletion commands. A test scripts the choice dialog and the answers to the
// boxes on desktop, calls the command with param, then counts the rows left and reads the recorded
// boxes and progress. The script must be in place before the call, because the command runs to its
// end within it.
class DeleteData : public ConsolidationTest {
 protected:
  // A copy of a unit's cells of a report in another period, which no deletion of the working period may touch.
  void CopyToPeriod(const std::string& table, const std::string& ownerColumn, const std::string& from,
                    const std::string& report, const std::string& period, const std::string& suffix = "") {
    // Old rows go first, so a repeated copy replaces cells instead of doubling them. Unit 0101's
    // own 202603 cells in HZDWSJ must not be the target: they are the source of the insert below
    // and would be gone before it reads them.
    Db().Exec("delete from " + table + suffix + " where " + ownerColumn + " = ? and BBZD_BH = ? and BBZD_DATE = ?",
              {TValue(from), TValue(report), TValue(period)});
    // The source is fixed to unit 0101, period 202603 and HZDWSJ, whatever the target table. The
    // parameter from is the owner code written into the copy, so with ownerColumn BMZD_BH the same
    // cells become department data.
    Db().Exec("insert into " + table + suffix + " (" + ownerColumn +
                  ", BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, H_BZBM, L_BZBM, DYZD_SJ, DYZD_DATA) select ?, BBZD_BH, ?, "
                  "HZD_ORDE, LZD_ORDE, H_BZBM, L_BZBM, DYZD_SJ, DYZD_DATA from HZDWSJ" + suffix +
                  " where DWZD_BH = '0101' and BBZD_BH = ? and BBZD_DATE = '202603'",
              {TValue(from), TValue(period), TValue(report)});
  }
  long long Cells(const std::string& table, const std::string& where) { return Db().Count(table, where); }
};

TEST_P(DeleteData, UnitsOwnersOuterReportsInnerRefusedOwnerKept) {
  CopyToPeriod("HZDWSJ", "DWZD_BH", "0101", "ZCFZ", "202602");
  CopyToPeriod("HZDWSJ", "DWZD_BH", "0202", "ZCFZ", "202603");  // 0202: no delete right
  const long long others = Cells("HZDWSJ", "DWZD_BH in ('0102', '0201')");
  // Without rows to begin with, the count of 0 after the deletion would prove nothing.
  ASSERT_GT(Cells("HZDWSJ", "DWZD_BH = '0101' and BBZD_DATE = '202603' and BBZD_BH in ('ZCFZ', 'LR')"), 0);

  // Unit 0202 is chosen before 0101, against code order, so the boxes and the last progress item
  // show that the order of choice is followed.
  desktop.OnForm("TDwbbDlg", Choose({"0202", "0101"}, {"LR", "ZCFZ"}));
  desktop.Box(IDYES);
  desktop.Box(IDOK);  // 0202 LR refused
  desktop.Box(IDOK);  // 0202 ZCFZ refused
  EXPECT_EQ(MVTL_DeleteDWSJ(&param), 0);

  EXPECT_EQ(Cells("HZDWSJ", "DWZD_BH = '0101' and BBZD_DATE = '202603' and BBZD_BH in ('ZCFZ', 'LR')"), 0);
  EXPECT_GT(Cells("HZDWSJ", "DWZD_BH = '0101' and BBZD_DATE = '202602'"), 0);
  EXPECT_GT(Cells("HZDWSJ", "DWZD_BH = '0202'"), 0);
  EXPECT_EQ(Cells("HZDWSJ", "DWZD_BH in ('0102', '0201')"), others);

  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].Text, lang.Text("MVTLMS_MTVLD_2"));
  EXPECT_EQ(boxes[0].Flags, MB_YESNO | MB_ICONWARNING);
  const std::string refusedLr = lang.Text("MVTLMS_MTVLD_3", "LR", "0202", "利润表");
  const std::string refusedZcfz = lang.Text("MVTLMS_MTVLD_3", "ZCFZ", "0202", "资产负债表");
  EXPECT_EQ(boxes[1].Text, lang.Text("MVTLMS_MTVLD_4", refusedLr));
  EXPECT_EQ(boxes[2].Text, lang.Text("MVTLMS_MTVLD_4", refusedZcfz));
  for (const auto& box : boxes) {
    EXPECT_EQ(box.App, &host);  // question and refusals are the host's
    EXPECT_EQ(box.Owner, kHostWindow);
    EXPECT_EQ(box.Caption, "Mosvantrel");
  }
  const auto progress = Progress();
  ASSERT_EQ(progress.size(), 1u);
  // Two units times two reports make 4 items; the two refused ones count as well.
  EXPECT_EQ(progress[0].Max, 4);
  EXPECT_TRUE(progress[0].Closed);
  EXPECT_EQ(progress[0].Items.back(), lang.Text("MVTLMS_MTVLD_3", "ZCFZ", "0101", "资产负债表"));
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
}

TEST_P(DeleteData, CancelOrNoDeletesNothing) {
  const long long before = Cells("HZDWSJ", "");
  desktop.OnForm("TDwbbDlg", [](TUser& user) { user.Click("btnCancel"); });
  EXPECT_EQ(MVTL_DeleteDWSJ(&param), 0);
  EXPECT_TRUE(Boxes().empty());  // no question after a cancel

  desktop.OnForm("TDwbbDlg", Choose({"0101"}, {"ZCFZ"}));
  desktop.Box(IDNO);
  EXPECT_EQ(MVTL_DeleteDWSJ(&param), 0);
  // Boxes accumulate over both calls, so 1 is the question of the second call alone.
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Progress().empty());
  EXPECT_EQ(Cells("HZDWSJ", ""), before);
}

TEST_P(DeleteData, RefusedStatementsAreCountedAndTold) {
  // The failure is armed inside the dialog's script, so statements run while the dialog opens are
  // not counted. Statement 1 is the look-up for 0101 and 2 its deletion; both statements for 0102
  // then succeed.
  desktop.OnForm("TDwbbDlg", Choose({"0101", "0102"}, {"ZCFZ"}, [this](TUser&) {
    // Per item: the rights look-up, then the deletion; the first deletion fails.
    Client().FailStatement(2);
  }));
  desktop.Box(IDYES);
  desktop.Box(IDOK);
  EXPECT_EQ(MVTL_DeleteDWSJ(&param), 0);
  EXPECT_GT(Cells("HZDWSJ", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ'"), 0);
  EXPECT_EQ(Cells("HZDWSJ", "DWZD_BH = '0102' and BBZD_BH = 'ZCFZ'"), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].Text, lang.Text("MVTLMS_MTVLD_5", "1"));
  // The closing message belongs to the library's application, unlike the question and the
  // refusals, which are the host's.
  EXPECT_EQ(boxes[1].App, &LibraryApplication());
}

TEST_P(DeleteData, DepartmentsUseTheirOwnTableAndTexts) {
  CopyToPeriod("RPTBMSJ", "BMZD_BH", "0101", "ZCFZ", "202603");
  CopyToPeriod("RPTBMSJ", "BMZD_BH", "0102", "ZCFZ", "202603");
  const std::string caption = lang.Text("Public_38");
  desktop.OnForm("TOpenDeptRptDlg", [caption](TUser& user) {
    EXPECT_EQ(user.Form().Caption(), caption);
    Choose({"0101"}, {"ZCFZ"})(user);
  });
  desktop.Box(IDYES);
  EXPECT_EQ(MVTL_DeleteDeptSJ(&param), 0);
  EXPECT_EQ(Cells("RPTBMSJ", "BMZD_BH = '0101'"), 0);
  EXPECT_GT(Cells("RPTBMSJ", "BMZD_BH = '0102'"), 0);
  // Unit 0101 shares its code with the department, so its cells show that the department command
  // leaves HZDWSJ alone.
  EXPECT_GT(Cells("HZDWSJ", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ'"), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, lang.Text("Public_39"));
  EXPECT_EQ(Progress().at(0).Items.back(), lang.Text("Public_40", "ZCFZ", "0101", "资产负债表"));
}

TEST_P(DeleteData, AFailureAtAnyStatementDeletesEachReportWholeOrKeepsIt) {
  // Every owner and report chosen has rows.
  CopyToPeriod("HZDWSJ", "DWZD_BH", "0102", "LR", "202603");
  CopyToPeriod("RPTBMSJ", "BMZD_BH", "0101", "ZCFZ", "202603");
  CopyToPeriod("RPTBMSJ", "BMZD_BH", "0102", "ZCFZ", "202603");
  // The units case covers four pairs of owner and report, the departments case two, which is why
  // only ZCFZ is copied into RPTBMSJ.
  const TDeletionCase cases[] = {
      {"units", MVTL_DeleteDWSJ, 0, "TDwbbDlg", "HZDWSJ", "DWZD_BH", {"0101", "0102"}, {"LR", "ZCFZ"}},
      {"departments", MVTL_DeleteDeptSJ, 0, "TOpenDeptRptDlg", "RPTBMSJ", "BMZD_BH", {"0101", "0102"}, {"ZCFZ"}},
  };
  for (const TDeletionCase& c : cases) SweepDeletion(Db(), desktop, lang, param, c);
}

MVTL_DB_TEST(DeleteData);

// Work year 2025 sends the same command to HZDWSJ2025, where the periods are those of 2025, such
// as 202503.
class DeleteDataPastYear : public DeleteData {
  std::string WorkYear() const override { return "2025"; }
};

TEST_P(DeleteDataPastYear, DeletesFromTheYearTable) {
  desktop.OnForm("TDwbbDlg", Choose({"0101"}, {"ZCFZ"}));
  desktop.Box(IDYES);
  ASSERT_GT(Cells("HZDWSJ2025", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and BBZD_DATE = '202503'"), 0);
  EXPECT_EQ(MVTL_DeleteDWSJ(&param), 0);
  EXPECT_EQ(Cells("HZDWSJ2025", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ'"), 0);
}

MVTL_DB_TEST(DeleteDataPastYear);

}  // namespace
