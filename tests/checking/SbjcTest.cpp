// MVTL_SBJC: the batch check over the units and reports a user picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/LibApp.h"
#include "entry/Exports.h"
#include "platform/HostParam.h"
#include "platform/grelm/Dwbbdlg.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/TestDesktop.h"
#include "tests/checking/CheckFixture.h"

// Runs the whole command against a simulated desktop and a test database. Pick registers a script
// that selects rows in the DwbbDlg form, and MVTL_SBJC plays it when it shows that form, so Pick
// and the queued answers must come before the call. The tests then read the desktop's records for
// progress, boxes and dialogs, and ExpectCleanEnd checks window ownership and the restored state.
MVTL_COMMAND(MVTL_SBJC);

namespace {

// The two handles differ, so a window owned by the library instead of the host is noticed.
constexpr THandle kHostWindow = 4711;
constexpr THandle kLibraryWindow = 99;

// Clicks the rows whose first field is one of `codes`, in that order (the
// first plainly, the others with Ctrl), as a person picks them.
void PickRows(TUser& user, const std::string& gridName, const std::vector<std::string>& codes) {
  auto& grid = user.Get<TwwDBGrid>(gridName);
  TDataSet& data = *grid.DataSource()->DataSet();
  for (size_t i = 0; i < codes.size(); ++i) {
    // Stays 0 when no row matches, which the ASSERT below reports.
    int row = 0;
    // Searched from the start for each code, because the codes need not follow the row order:
    // "0102" may be picked before "0101".
    for (data.First(); !data.Eof(); data.Next())
      if (data.Fields(0)->AsString() == codes[i]) row = data.RecNo();
    // A failure leaves only PickRows; the script in Pick still goes on to click OK, so the form
    // does not stay open.
    ASSERT_GT(row, 0) << codes[i];
    user.Act(grid, [&] { grid.UserClickCell(row, 0, i == 0 ? 0 : ssCtrl); });
  }
}

}  // namespace

class SbjcTest : public CheckTest {
 protected:
  void SetUp() override {
    // The base comes first: AddReport needs the database it sets up.
    CheckTest::SetUp();
    AddReport("R2", kPeriod);
    AddReport("R3", kPeriod);
    // The platform application outlives the test, so its handle is kept for TearDown to put back.
    FSavedHostHandle = PlatformApplication().Handle();
    PlatformApplication().SetHandle(kHostWindow);
    LibraryApplication().SetHandle(kLibraryWindow);
    FParam.HostApp = &PlatformApplication();
    FParam.AppClient = &Client();
  }
  void TearDown() override {
    PlatformApplication().SetHandle(FSavedHostHandle);
    CheckTest::TearDown();
  }

  void Pick(std::vector<std::string> units, std::vector<std::string> reports) {
    // The lists are captured by value, because the script runs after Pick has returned.
    FDesktop.OnForm("DwbbDlg", [units, reports](TUser& user) {
      PickRows(user, "GridOwner", units);
      PickRows(user, "GridReport", reports);
      user.Click("btnOK");
    });
  }

  // Every window and box the command showed was owned by the host's window, and the
  // cursor and the library's handle are back.
  void ExpectCleanEnd() {
    for (const auto& r : FDesktop.Records()) {
      // The shell opens the report with no owner window.
      if (r.Kind == TDesktopRecord::Cursor || r.Kind == TDesktopRecord::ShellOpen) continue;
      EXPECT_EQ(r.Owner, kHostWindow) << r.Describe();
    }
    EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
    EXPECT_EQ(Screen().Cursor(), crDefault);
  }

  std::vector<std::string> Prompts(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> out;
    // The pairs hold the unit first, but the message takes the report first.
    for (const auto& [unit, report] : pairs) out.push_back(T("MVTLMS_MTVLS_2", report, unit, "Report"));
    return out;
  }

  TTestDesktop FDesktop;
  THostParam FParam{};
  THandle FSavedHostHandle = 0;
};

TEST_P(SbjcTest, ChecksEveryUnitWithEveryReportInSelectionOrder) {
  // Each text is no number and names its own pair, such as 0102R3, so every check gives one
  // finding that can be recognised in the report.
  for (const char* unit : {"0101", "0102"})
    for (const char* report : {"R1", "R2", "R3"}) Put({3, 2, std::string(unit) + report, {}}, unit, report);
  // A format-change file next to the host's data has no effect.
  const std::string here = std::filesystem::current_path().string() + "/";
  WriteFileText(here + T("TCID_TCID_1"), "[BB-1]\nBBBH=R1\nDWBH=0101 0102\nH=3\nCH=1\n", TCodePage::Utf8);
  // The backend's name keeps the runs on different databases from sharing one file.
  const std::string path = ::testing::TempDir() + "sbjc-report-" + BackendName(GetParam()) + ".txt";
  // Neither list is in code order, so a batch that sorted its units or reports would fail.
  Pick({"0102", "0101"}, {"R3", "R1", "R2"});
  FDesktop.Save(path);

  EXPECT_EQ(MVTL_SBJC(&FParam), 0);
  // Removed before the first ASSERT, which could otherwise return and leave the file to later
  // tests.
  std::filesystem::remove(here + T("TCID_TCID_1"));

  const auto progress = FDesktop.Records(TDesktopRecord::Progress);
  ASSERT_EQ(progress.size(), 1u);
  // Two units times three reports.
  EXPECT_EQ(progress[0].Max, 6);
  EXPECT_EQ(progress[0].Position, 6);
  EXPECT_TRUE(progress[0].Closed);
  EXPECT_EQ(progress[0].Items, Prompts({{"0102", "R3"}, {"0102", "R1"}, {"0102", "R2"},
                                        {"0101", "R3"}, {"0101", "R1"}, {"0101", "R2"}}));
  const std::string text = ReadFileText(path, Client().FileCodePage);
  size_t at = 0;
  for (const char* cell : {"0102R3", "0102R1", "0102R2", "0101R3", "0101R1", "0101R2"}) {
    // The search continues from the previous hit, so a finding that stands too early in the file
    // is not found.
    const size_t found = text.find("B3" + T("TCID_DCC_1") + cell, at);
    ASSERT_NE(found, std::string::npos) << cell;
    at = found;
  }
  EXPECT_EQ(Cells("0101"), std::vector<std::string>{"3,2|~|~|0101R1|~"});  // nothing shifted
  const auto cursors = FDesktop.Records(TDesktopRecord::Cursor);
  ASSERT_FALSE(cursors.empty());
  EXPECT_EQ(cursors.front().Result, crHourGlass);
  ExpectCleanEnd();
  std::filesystem::remove(path);
}

TEST_P(SbjcTest, NothingIsCheckedWithoutAReportOrAfterCancel) {
  // Text in a numeric cell would give a finding if a check ran, so silence proves that none did.
  Put({3, 2, "bad", {}});
  Pick({"0101"}, {});
  EXPECT_EQ(MVTL_SBJC(&FParam), 0);
  FDesktop.OnForm("DwbbDlg", [](TUser& user) { user.Click("btnCancel"); });
  EXPECT_EQ(MVTL_SBJC(&FParam), 0);
  // The selection forms are the only records: no progress, box or save dialog was added.
  EXPECT_EQ(FDesktop.Records().size(), FDesktop.Forms().size());
  ExpectCleanEnd();
}

TEST_P(SbjcTest, NoFindingsNoWindowAfterTheProgress) {
  // A proper number, so the check runs to its end without a finding.
  Put({3, 2, "12.5", {}});
  Pick({"0101"}, {"R1"});
  EXPECT_EQ(MVTL_SBJC(&FParam), 0);
  const auto& records = FDesktop.Records();
  // Progress and cursor changes are still recorded; an empty list would mean that the batch never
  // ran.
  ASSERT_FALSE(records.empty());
  for (const auto& r : records) EXPECT_NE(r.Kind, TDesktopRecord::SaveDialog);
  EXPECT_TRUE(FDesktop.Boxes().empty());
  ExpectCleanEnd();
}

TEST_P(SbjcTest, AFailureEndsTheBatchWithOneBoxAndOffersTheFindings) {
  // This finding is made before the region list is read, so it exists when the check fails.
  Put({3, 2, "first", {}});
  Db().Exec("drop table HZBDH");  // the region list of the first check fails
  Pick({"0101", "0102"}, {"R1"});
  FDesktop.Box(IDOK);
  FDesktop.Cancel();  // the check report of the finding made before the failure

  EXPECT_EQ(MVTL_SBJC(&FParam), 0);

  const auto boxes = FDesktop.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string prompt = Prompts({{"0101", "R1"}})[0];
  // The message filled with an empty cause must be the beginning of the text. The next line then
  // requires something after it, without fixing the database's own wording.
  EXPECT_EQ(boxes[0].Text.rfind(T("MVTLMS_MTVLS_3", prompt, ""), 0), 0u) << boxes[0].Text;
  EXPECT_GT(boxes[0].Text.size(), T("MVTLMS_MTVLS_3", prompt, "").size());
  EXPECT_EQ(boxes[0].Flags, MB_OK | MB_ICONSTOP);
  EXPECT_EQ(boxes[0].Caption, Client().MsgCaption);
  const auto progress = FDesktop.Records(TDesktopRecord::Progress);
  ASSERT_EQ(progress.size(), 1u);
  // Two units were picked, but the batch stops at the first and never announces 0102.
  EXPECT_EQ(progress[0].Items.size(), 1u);
  EXPECT_TRUE(progress[0].Closed);
  ASSERT_EQ(FDesktop.Records(TDesktopRecord::SaveDialog).size(), 1u);
  ExpectCleanEnd();
}

MVTL_DB_TEST(SbjcTest);
