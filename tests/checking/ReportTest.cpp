// The check report the checker writes when it is destroyed with findings.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

#include "checking/Chkimpdata.h"
#include "common/LibApp.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/TestDesktop.h"
#include "tests/checking/CheckFixture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

// Makes the checker's destructor run against a simulated desktop. CheckerWithOneFinding stores a
// bad cell, checks it and hands back the checker. A test then queues answers on FDesktop and calls
// reset(), since the report is offered only at destruction. Answers must therefore be queued
// before reset(). What was asked, shown and opened is read back afterwards from the desktop's
// records, and the report itself from its bytes on disk.
class CheckReportTest : public CheckTest {
 protected:
  // A checker with one finding (text in a numeric cell) for the period.
  std::unique_ptr<TChkImpData> CheckerWithOneFinding(const std::string& period = kPeriod) {
    // SetUp already provides R1 for kPeriod, so only another period needs the report added first.
    if (period != kPeriod) AddReport("R1", period);
    // Row 3, column 2, which the check report calls B3.
    Put({3, 2, "abc", {}}, "0101", "R1", period);
    auto checker = std::make_unique<TChkImpData>(&Client(), "");
    checker->DoCheck("R1", "0101", period);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(checker->Findings().size(), 1u);
    return checker;
  }
  // A checker local to a test is destroyed before this member, so its destructor still finds the
  // desktop, even after a failed ASSERT.
  TTestDesktop FDesktop;
  TTempFolder FDir{"mvtl-chkrep"};
};

TEST_P(CheckReportTest, FileHoldsHeadingAndFindingsWithCrLfAndIsOpened) {
  auto checker = CheckerWithOneFinding("202512");
  // Copied, because the list of findings goes away with the checker.
  const std::string finding = checker->Findings()[0];
  const std::string path = FDir.Folder() + "report.txt";
  FDesktop.Save(path);
  checker.reset();

  // An empty line, the title, the starred rule, then the period 202512 split into 2025 and 12, and
  // the finding under 88 dashes.
  const std::string expected = "\r\n" + T("TCID_SCM_1") + "\r\n" + "*" + std::string(25, ' ') + std::string(30, '=') +
                               std::string(30, ' ') + "*\r\n" + "*" + std::string(34, ' ') + "2025" +
                               T("Public_1") + "12" + T("Public_2") + "\r\n\r\n" + T("Public_3") + "\r\n" +
                               std::string(88, '-') + "\r\n" + finding + "\r\n";
  // Raw bytes are compared, so a changed line end or a wrong code page shows up.
  EXPECT_EQ(ReadFileBytes(path), EncodeText(expected, TCodePage::Gb18030));  // the client's default

  const auto dialogs = FDesktop.Records(TDesktopRecord::SaveDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].Caption, T("TCID_SCM_5"));
  EXPECT_EQ(dialogs[0].Name, T("TCID_SCM_7"));
  EXPECT_EQ(dialogs[0].Text, T("TCID_SCM_6", "202512"));
  const auto opened = FDesktop.Records(TDesktopRecord::ShellOpen);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].Text, path);
  // A new file raises neither the overwrite question nor an error.
  EXPECT_TRUE(FDesktop.Boxes().empty());
}

TEST_P(CheckReportTest, CancelDropsTheFindingsSilently) {
  auto checker = CheckerWithOneFinding();
  FDesktop.Cancel();
  checker.reset();
  EXPECT_EQ(FDesktop.Records().size(), 1u);  // the save dialog only
}

TEST_P(CheckReportTest, NoFindingsShowsNothing) {
  { TChkImpData checker(&Client(), ""); checker.DoCheck("R1", "0101", ""); }
  // The inner scope has ended the checker by now, so the empty list covers its destructor as well.
  EXPECT_TRUE(FDesktop.Records().empty());
}

TEST_P(CheckReportTest, ExistingFileAsksReadOnlyFileIsRefused) {
  const std::string readOnly = FDir.Folder() + "locked.txt";
  const std::string existing = FDir.Folder() + "old.txt";
  WriteFileBytes(readOnly, "keep");
  // Set after the content is written, since a read-only file could refuse that write.
  fs::permissions(PathFromUtf8(readOnly), fs::perms(0444));
  WriteFileBytes(existing, "old");
  auto checker = CheckerWithOneFinding();
  FDesktop.Save(readOnly);  // refused with a warning, the dialog asks again
  FDesktop.Box(IDOK);
  FDesktop.Save(existing);  // asks before overwriting
  FDesktop.Box(IDYES);
  checker.reset();
  EXPECT_EQ(ReadFileBytes(readOnly), "keep");
  // The report starts with an empty line, so these two bytes show that "old" was replaced.
  EXPECT_EQ(ReadFileBytes(existing).substr(0, 2), "\r\n");
  // Only the accepted path is opened, not the refused one.
  EXPECT_EQ(FDesktop.Records(TDesktopRecord::ShellOpen).size(), 1u);
}

TEST_P(CheckReportTest, FileThatCannotBeWrittenShowsTheErrorBoxWithItsCause) {
  struct TCase {
    // Key is the message that takes the path, Cause the line that follows it in the box.
    std::string Path, Key, Cause, Period;  // one checker per period
  };
  std::vector<TCase> cases = {
      {FDir.Folder() + "missing-folder/report.txt", "TCID_SCM_8", "Public_FileCauseNoFolder", kPeriod}};
#ifndef _WIN32
  // The device opens normally and fails at the write, whereas the missing folder already fails at
  // the opening.
  std::filesystem::create_symlink("/dev/full", FDir.Folder() + "full.txt");  // only Linux has a full device
  cases.push_back({FDir.Folder() + "full.txt", "TCID_SCM_10", "Public_FileCauseNoSpace", "202512"});
#endif
  for (const TCase& c : cases) {
    // The desktop keeps its boxes from one case to the next: the first case ends at 0 + 1 = 1, the
    // full device at 1 + 2 = 3.
    const std::size_t shown = FDesktop.Boxes().size();
    auto checker = CheckerWithOneFinding(c.Period);
    FDesktop.Save(c.Path);
    const bool asks = fs::exists(PathFromUtf8(c.Path));  // the overwrite question is a box too
    // Queued ahead of IDOK, because the overwrite question comes before the error box.
    if (asks) FDesktop.Box(IDYES);
    FDesktop.Box(IDOK);
    checker.reset();
    const auto boxes = FDesktop.Boxes();
    ASSERT_EQ(boxes.size(), shown + (asks ? 2 : 1)) << c.Key;
    EXPECT_EQ(boxes.back().Text, T(c.Key, c.Path) + "\n" + T(c.Cause) + "\n" + T("Public_FileKept"));
    EXPECT_EQ(boxes.back().Caption, T("TCID_SCM_9"));
    EXPECT_EQ(boxes.back().Flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(boxes.back().App, &LibraryApplication());
    EXPECT_TRUE(FDesktop.Records(TDesktopRecord::ShellOpen).empty());
  }
}

// A desktop whose save dialog breaks: the destructor must not let it escape.
class TBrokenSaveDesktop : public TTestDesktop {
 public:
  bool FileDialog(TFileDialogRequest&) override { throw std::runtime_error("dialog broke"); }
};

TEST_P(CheckReportTest, AFailureInTheDestructorIsShownNotThrown) {
  auto checker = CheckerWithOneFinding();
  // The desktop made last is the one in use, although FDesktop still exists. It is declared after
  // the checker and would be destroyed first, so the checker has to be reset explicitly.
  TBrokenSaveDesktop broken;
  broken.Box(IDOK);
  // Destructors are noexcept unless declared otherwise, so an escaping exception would end the
  // whole test program instead of failing this line.
  EXPECT_NO_THROW(checker.reset());
  const auto boxes = broken.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, "dialog broke");
  // Only the icon bits are compared; the buttons are left open.
  EXPECT_EQ(boxes[0].Flags & MB_ICON_MASK, MB_ICONSTOP);
}

MVTL_DB_TEST(CheckReportTest);
