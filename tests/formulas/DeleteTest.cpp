// The formula deletion commands: the kind picks the table, the user's delete
// right is asked per owner, boxes go through the host.
#include <gtest/gtest.h>

#include "tests/formulas/FormulaFixture.h"
#include "tests/support/DeletionSweep.h"

namespace {

// Seeds formula tables for a set of owners and runs the deletion commands against them, so each
// test can predict the remaining row counts from the number of owners it filled.
class FormulaDeletion : public FormulaTest {
 protected:
  // One calculation and one verification formula per owner and report.
  void Fill(const std::string& calc, const std::string& verify, const std::string& ownerColumn,
            const std::vector<std::string>& owners) {
    // Each owner gets two reports in two periods, so four rows per table: three owners make 12
    // rows in the calculation table and 12 in the verification table. The 202602 rows are there to
    // show that another period is left alone.
    for (const std::string& owner : owners)
      for (const char* report : {"ZCFZ", "LR"})
        for (const char* period : {"202603", "202602"}) {
          // Table and column names are concatenated because SQL cannot bind identifiers; the
          // values are bound. Only the key columns are filled, which is enough for deletions that
          // select by owner, report and period.
          Db().Exec("insert into " + calc + " (" + ownerColumn + ", BBZD_BH, BBZD_DATE) values (?, ?, ?)",
                    {TValue(owner), TValue(std::string(report)), TValue(std::string(period))});
          Db().Exec("insert into " + verify + " (" + ownerColumn + ", BBZD_BH, BBZD_DATE) values (?, ?, ?)",
                    {TValue(owner), TValue(std::string(report)), TValue(std::string(period))});
        }
  }
  // The dialogs and box answers must be scripted before this call, since the command runs to its
  // end inside it.
  int Run(TCommand command, int kind) {
    param.Kind = kind;
    return command(&param);
  }
};

// The three formula deletions, calculation and verification kinds: each
// owner's report is deleted whole or kept, whatever statement is refused.
TEST_P(FormulaDeletion, AFailureAtAnyStatementDeletesEachReportWholeOrKeepsIt) {
  Fill("HZDWGS", "HZDWJY", "DWZD_BH", {"0101", "0102"});
  Fill("HZLBGS", "HZLBJY", "LBZD_BH", {"02", "03"});
  Fill("HZBMGS", "HZBMJY", "BMZD_BH", {"0101", "0102"});
  // Odd kinds clear the calculation table and even ones the verification table. The numbers differ
  // from the import's: 5 is category calculation here, but unit verification in the import tests.
  const TDeletionCase cases[] = {
      {"unit calculation", MVTL_DeleteDWEXP, 3, "TDwbbDlg", "HZDWGS", "DWZD_BH", {"0101", "0102"}, {"LR", "ZCFZ"}},
      {"unit verification", MVTL_DeleteDWEXP, 4, "TDwbbDlg", "HZDWJY", "DWZD_BH", {"0101"}, {"ZCFZ"}},
      {"category calculation", MVTL_DeleteHZEXP, 5, "TOpenLbTabDailog", "HZLBGS", "LBZD_BH", {"02"}, {"LR", "ZCFZ"}},
      {"category verification", MVTL_DeleteHZEXP, 6, "TOpenLbTabDailog", "HZLBJY", "LBZD_BH", {"03"}, {"ZCFZ"}},
      {"department calculation", MVTL_DeleteDeptEXP, 7, "TOpenDeptRptDlg", "HZBMGS", "BMZD_BH", {"0101", "0102"},
       {"ZCFZ"}},
      {"department verification", MVTL_DeleteDeptEXP, 8, "TOpenDeptRptDlg", "HZBMJY", "BMZD_BH", {"0102"}, {"LR"}},
  };
  for (const TDeletionCase& c : cases) SweepDeletion(Db(), desktop, lang, param, c);
}

TEST_P(FormulaDeletion, UnitKindFourDeletesVerificationFormulasOfTheChosenOwnersAndReportsOnly) {
  Fill("HZDWGS", "HZDWJY", "DWZD_BH", {"0101", "0102", "0202"});
  const std::string caption = lang.Text("MVTLMS_MVTLDLD_3");
  // The caption is checked inside the script because the form exists only while the command runs.
  desktop.OnForm("TDwbbDlg", [&](TUser& user) {
    EXPECT_EQ(user.Form().Caption(), caption);
    Choose({"0202", "0101"}, {"ZCFZ"})(user);
  });
  desktop.Box(IDYES);
  desktop.Box(IDOK);  // 0202: no delete right
  EXPECT_EQ(Run(MVTL_DeleteDWEXP, 4), 0);

  EXPECT_EQ(Db().Count("HZDWJY", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603'"), 0);
  // Of 12 verification rows only 0101's ZCFZ row for 202603 goes, leaving 11. The refusal for 0202
  // must not stop 0101, and the calculation table keeps its 12.
  EXPECT_EQ(Db().Count("HZDWJY"), 11);
  EXPECT_EQ(Db().Count("HZDWGS"), 12);
  const auto boxes = desktop.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Text, lang.Text("MVTLMS_MVTLDLD_5"));
  EXPECT_EQ(boxes[1].Text, lang.Text("MVTLMS_MVTLDLD_7", lang.Text("MVTLMS_MVTLDLD_6", "ZCFZ", "0202", "资产负债表")));
  for (const auto& box : boxes) EXPECT_EQ(box.App, &host);
}

TEST_P(FormulaDeletion, CategoriesDeleteForEveryTableEntryWithoutTheRunsOptions) {
  Fill("HZLBGS", "HZLBJY", "LBZD_BH", {"02", "03"});
  desktop.OnForm("TOpenLbTabDailog", Choose({"02"}, {"ZCFZ", "LR"}, [](TUser& user) {
    // No consolidation mode, recalculation or skipping to choose in a deletion.
    for (const char* option : {"rgMode", "cbRecalc", "cbSkip"}) {
      EXPECT_FALSE(user.Get<TControl>(option).Showing()) << option;
      EXPECT_THROW(user.Click(option), EUserAction) << option;
    }
  }));
  desktop.Box(IDYES);
  EXPECT_EQ(Run(MVTL_DeleteHZEXP, 5), 0);
  EXPECT_EQ(Db().Count("HZLBGS", "LBZD_BH = '02' and BBZD_DATE = '202603'"), 0);
  // Two categories give 8 rows; category 02 loses both reports of 202603, leaving 6.
  EXPECT_EQ(Db().Count("HZLBGS"), 6);
  EXPECT_EQ(Db().Count("HZLBJY"), 8);
  ASSERT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(desktop.Boxes()[0].Text, lang.Text("Public_41"));
  const auto progress = desktop.Records(TDesktopRecord::Progress);
  ASSERT_EQ(progress.size(), 1u);
  // One step per category and report: one category times two reports.
  EXPECT_EQ(progress[0].Max, 2);
  EXPECT_EQ(progress[0].Items.back(), lang.Text("MVTLMS_MVTLDH_6", "LR", "02", "利润表"));
}

TEST_P(FormulaDeletion, NoDeletesNothingAndAForeignKindShowsNothing) {
  Fill("HZBMGS", "HZBMJY", "BMZD_BH", {"0101"});
  desktop.OnForm("TOpenDeptRptDlg", [&](TUser& user) {
    EXPECT_EQ(user.Form().Caption(), lang.Text("Public_28"));
    Choose({"0101"}, {"ZCFZ"})(user);
  });
  desktop.Box(IDNO);
  EXPECT_EQ(Run(MVTL_DeleteDeptEXP, 7), 0);
  // Kinds 3 and 5 belong to other deletion commands, so these two calls must return 0 without a
  // dialog or a question. The single form and single box counted below both come from the kind 7
  // run.
  EXPECT_EQ(Run(MVTL_DeleteDeptEXP, 3), 0);
  EXPECT_EQ(Run(MVTL_DeleteDWEXP, 5), 0);
  EXPECT_EQ(Db().Count("HZBMGS"), 4);
  EXPECT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(desktop.Forms().size(), 1u);
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
}

MVTL_DB_TEST(FormulaDeletion);

// Moves the working year back, so the commands must use the tables with the year as suffix.
class FormulaDeletionPastYear : public FormulaDeletion {
  std::string WorkYear() const override { return "2025"; }
};

TEST_P(FormulaDeletionPastYear, DeletesFromTheYearTable) {
  Fill("HZDWGS2025", "HZDWJY2025", "DWZD_BH", {"0101"});
  // Fill writes only 2026 periods, so the March rows are moved to 202503, the period this run
  // deletes.
  Db().Exec("update HZDWGS2025 set BBZD_DATE = '202503' where BBZD_DATE = '202603'");
  desktop.OnForm("TDwbbDlg", Choose({"0101"}, {"ZCFZ"}));
  desktop.Box(IDYES);
  EXPECT_EQ(Run(MVTL_DeleteDWEXP, 3), 0);
  EXPECT_EQ(Db().Count("HZDWGS2025", "BBZD_BH = 'ZCFZ' and BBZD_DATE = '202503'"), 0);
  // One of four rows goes; LR of 202503 and both 202602 rows stay.
  EXPECT_EQ(Db().Count("HZDWGS2025"), 3);
}

MVTL_DB_TEST(FormulaDeletionPastYear);

}  // namespace
