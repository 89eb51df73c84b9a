// The consolidation run: both passes over the host's dialog and report
// object, the warnings of the second pass, and the failures of either.
#include "platform/client/DemoData.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/havix/AutoOpenBO.h"
#include "tests/entry/ConsolidationFixture.h"

namespace {

using mvtl::client::DemoColumnId;
using mvtl::client::DemoRowId;

// AddFormula and Cell both derive their row and column ids from this period, so a formula is
// written to and read back from the same report.
constexpr const char* kPeriod = "202603";

// The command gets two clients: the dialog works on Client(), while the report object has a client
// of its own. That split lets a test fail or recognise the second pass separately from the first.
class Count : public ConsolidationTest {
 protected:
  void SetUp() override {
    ConsolidationTest::SetUp();
    reportClient = Db().NewClient();
    // A caption that differs from the main client's shows which client a box was raised through.
    reportClient->MsgCaption = "Report object";
    report = std::make_unique<TAutoOpenBO>(reportClient.get());
    dialog = std::make_unique<TOpenLbTabDailog>(nullptr);
    dialog->AppClient = &Client();
    // param receives plain pointers and the fixture keeps ownership, so both objects must outlive
    // every command run in a test.
    param.OpenTabDlg = dialog.get();
    param.ReportObject = report.get();
  }
  void TearDown() override {
    // Release runs opposite to creation: the report object was built on reportClient's pointer and
    // must go before it, and the base is torn down last.
    dialog.reset();
    report.reset();
    reportClient.reset();
    ConsolidationTest::TearDown();
  }
  // Categories and reports chosen, the switches as given, then `after` once the dialog has closed.
  void Script(std::vector<std::string> categories, std::vector<std::string> reports, bool recalc, bool skip = false,
              std::function<void()> after = nullptr) {
    // Captures are copies because the handler runs only when the command shows the dialog, after
    // Script has returned and its arguments are gone.
    desktop.OnForm("TOpenLbTabDailog", [=](TUser& user) {
      user.Tick("cbRecalc", recalc);
      user.Tick("cbSkip", skip);
      Choose(categories, reports)(user);
      if (after) after();
    });
  }
  void AddFormula(const std::string& category, int row, int col, const std::string& formula) {
    Db().Exec("insert into HZLBGS (LBZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_GSX) values (?, 'ZCFZ', ?, ?, "
              "?, ?)",
              {TValue(category), TValue(std::string(kPeriod)), TValue(DemoRowId("ZCFZ", kPeriod, row)),
               TValue(DemoColumnId("ZCFZ", kPeriod, col)), TValue(formula)});
  }
  // Table, column and owners are pasted into the SQL, so owners must arrive as a quoted list such
  // as '0101', '0102'. The sum adds the cell over all of them.
  std::string Cell(const std::string& table, const std::string& ownerColumn, const std::string& owners, int row,
                   int col) {
    return Db().Value("select sum(DYZD_DATA) from " + table + " where " + ownerColumn + " in (" + owners +
                          ") and BBZD_BH = 'ZCFZ' and BBZD_DATE = ? and HZD_ORDE = ? and LZD_ORDE = ?",
                      {TValue(std::string(kPeriod)), TValue(DemoRowId("ZCFZ", kPeriod, row)),
                       TValue(DemoColumnId("ZCFZ", kPeriod, col))});
  }
  // Called after finished, cancelled and failed runs alike, since the host's dialog and report
  // object must be left reusable each time.
  void ExpectDialogReleased() {
    EXPECT_EQ(dialog->RunFlag, 0);
    EXPECT_EQ(dialog->CountMode, 0);
    EXPECT_EQ(dialog->TabCount, 0);
    EXPECT_TRUE(dialog->OwnerGrid->SelectedList().empty());
    EXPECT_FALSE(report->IsOpen());
    EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
  }

  std::unique_ptr<TAppClient> reportClient;
  std::unique_ptr<TAutoOpenBO> report;
  std::unique_ptr<TOpenLbTabDailog> dialog;
};

TEST_P(Count, ConsolidatesThenRecalculatesEachOwnerAndEntry) {
  AddFormula("02", 4, 3, "B4*2");  // reads a cell the first pass consolidates
  Script({"02", "03"}, {"ZCFZ", "LR"}, true);
  EXPECT_EQ(MVTL_Count(&param), 0);

  EXPECT_EQ(dialog->Caption(), lang.Text("MVTLMS_MVTLC_1"));
  const std::string members = Cell("HZDWSJ", "DWZD_BH", "'0101', '0102'", 4, 2);
  // Stops here if there is no value, because std::stod throws on empty text.
  ASSERT_FALSE(members.empty());
  EXPECT_DOUBLE_EQ(std::stod(Cell("HZHZSJ", "LBZD_BH", "'02'", 4, 2)), std::stod(members));
  EXPECT_DOUBLE_EQ(std::stod(Cell("HZHZSJ", "LBZD_BH", "'02'", 4, 3)), 2 * std::stod(members));

  const auto progress = Progress();
  ASSERT_EQ(progress.size(), 2u);
  // Categories form the outer loop and reports the inner one: 2 categories times 2 reports give
  // the 4 steps expected as Max and Position.
  const std::vector<std::string> first = {
      lang.Text("MVTLMS_MVTLC_2", "02", "ZCFZ", "资产负债表"), lang.Text("MVTLMS_MVTLC_2", "02", "LR", "利润表"),
      lang.Text("MVTLMS_MVTLC_2", "03", "ZCFZ", "资产负债表"), lang.Text("MVTLMS_MVTLC_2", "03", "LR", "利润表")};
  EXPECT_EQ(progress[0].Items, first);
  EXPECT_EQ(progress[0].Max, 4);
  EXPECT_EQ(progress[0].Position, 4);
  EXPECT_EQ(progress[1].Items.back(), lang.Text("MVTLMS_MVTLC_3", "LR", "03", "利润表"));
  EXPECT_EQ(progress[1].Max, 4);
  EXPECT_TRUE(progress[0].Closed && progress[1].Closed);
  for (const auto& p : progress) EXPECT_EQ(p.Owner, kHostWindow);
  EXPECT_TRUE(Boxes().empty());
  ExpectDialogReleased();
}

// Of the four entries of the second pass only ZCFZ of 02 recalculates, to 12.5*2 = 25, a formula
// that needs no consolidated data. The other three each raise one warning. LR of 03 is both
// read-only and gone, and gets the text for a report that cannot be opened.
TEST_P(Count, SkippedEntriesAreStillRecalculatedAndWarningsDoNotStopTheRun) {
  AddFormula("02", 4, 2, "12.5*2");
  Db().Exec("update HZLBQX set QX_LEVEL = '1' where QX_USER = 'DEMO' and QX_CODE = '03'");  // read-only
  // LR disappears from the period after it was chosen: it cannot be opened.
  Script({"02", "03"}, {"ZCFZ", "LR"}, true, true, [this] { Db().Exec("delete from HZBBZD where BBZD_BH = 'LR'"); });
  for (int i = 0; i < 3; ++i) desktop.Box(IDOK);
  EXPECT_EQ(MVTL_Count(&param), 0);

  EXPECT_EQ(Db().Count("HZHZSJ", "LBZD_BH = '03'"), 0);  // skipped: nothing consolidated
  EXPECT_DOUBLE_EQ(std::stod(Cell("HZHZSJ", "LBZD_BH", "'02'", 4, 2)), 25);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].Text, lang.Text("MVTLMS_MVTLC_5", lang.Text("MVTLMS_MVTLC_3", "LR", "02", "利润表")));
  EXPECT_EQ(boxes[1].Text, lang.Text("MVTLMS_MVTLC_4", lang.Text("MVTLMS_MVTLC_3", "ZCFZ", "03", "资产负债表")));
  EXPECT_EQ(boxes[2].Text, lang.Text("MVTLMS_MVTLC_5", lang.Text("MVTLMS_MVTLC_3", "LR", "03", "利润表")));
  for (const auto& box : boxes) {
    EXPECT_EQ(box.Caption, "Report object");
    EXPECT_EQ(box.App, &LibraryApplication());
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONWARNING);
  }
  ExpectDialogReleased();
}

TEST_P(Count, WithoutTheSwitchTheReportObjectIsNotTouched) {
  Script({"02"}, {"ZCFZ"}, false);
  EXPECT_EQ(MVTL_Count(&param), 0);
  EXPECT_GT(Db().Count("HZHZSJ", "LBZD_BH = '02'"), 0);
  EXPECT_EQ(report->OwnerCode, "");
  EXPECT_EQ(Progress().size(), 1u);

  // Second run on the same desktop: the progress count staying at the 1 left by the run above
  // proves that cancelling starts no pass.
  desktop.OnForm("TOpenLbTabDailog", [](TUser& user) { user.Click("btnCancel"); });
  EXPECT_EQ(MVTL_Count(&param), 0);
  EXPECT_EQ(Progress().size(), 1u);
  EXPECT_TRUE(Boxes().empty());
  ExpectDialogReleased();
}

// The extra owner is appended after 02 and 03, so both are consolidated before the failure and
// their rows stay. The box names 03 with ZCFZ, the last entry announced, as the missing owner
// never got a prompt.
TEST_P(Count, FailingFirstPassIsToldAndEndsTheRun) {
  // A third owner whose row is gone by the time the run reaches it.
  Script({"02", "03"}, {"ZCFZ"}, true, false, [this] { dialog->OwnerGrid->SelectedList().push_back(987654); });
  desktop.Box(IDOK);
  EXPECT_EQ(MVTL_Count(&param), 0);
  EXPECT_GT(Db().Count("HZHZSJ", "LBZD_BH = '03'"), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string told = lang.Text("MVTLMS_MVTLC_7", lang.Text("MVTLMS_MVTLC_2", "03", "ZCFZ", "资产负债表"), "");
  // Only the leading part is compared, which leaves the wording of the database error open.
  EXPECT_EQ(boxes[0].Text.substr(0, told.size()), told);
  EXPECT_GT(boxes[0].Text.size(), told.size());  // and what went wrong
  ASSERT_EQ(Progress().size(), 1u);  // no second pass
  EXPECT_TRUE(Progress()[0].Closed);
  EXPECT_EQ(report->OwnerCode, "");
  ExpectDialogReleased();
}

// The failure is armed on the report object's client once the choices are made, so the first pass
// over Client() completes. Two progress windows confirm that the run got as far as the second
// pass.
TEST_P(Count, FailingSecondPassWarnsWithItsPrompt) {
  Script({"02"}, {"ZCFZ", "LR"}, true, false, [this] { reportClient->FailStatement(1); });
  desktop.Box(IDOK);
  EXPECT_EQ(MVTL_Count(&param), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, lang.Text("MVTLMS_MVTLC_6", lang.Text("MVTLMS_MVTLC_3", "ZCFZ", "02", "资产负债表")));
  EXPECT_EQ(boxes[0].Caption, "Report object");
  ASSERT_EQ(Progress().size(), 2u);
  EXPECT_TRUE(Progress()[1].Closed);
  ExpectDialogReleased();
}

// TEST_P bodies run only when their suite is instantiated, so the tests above depend on this line.
MVTL_DB_TEST(Count);

}  // namespace
