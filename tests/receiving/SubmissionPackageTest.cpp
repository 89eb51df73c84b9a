// The submission package as the receiving side reads it: descriptions of the
// three versions, the data file's sections and both cell-line forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/LogLines.h"
#include "common/SubmissionPackage.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StringList.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Checks the reading of a submission package in isolation, with no database or form. The fixture
// writes small description files into a temporary folder, reads them back and compares the fields;
// the folder matters because the data file is looked up beside the description. The plain tests
// after it pass texts straight to the functions that name sections, split cell lines and lay out
// log lines.
class PackageFolder : public ::testing::Test {
 protected:

  // The unnamed stream is destroyed at the end of its statement, which closes the file before the
  // path is returned to a reader. Binary mode keeps the line ends as the test gives them.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return Utf8FromPath(dir / name);
  }
  // The name is the same on each call, so a new description replaces the former one. "(none)" is
  // the text expected for a report without a name.
  bool Read(const std::string& inf, TSubmissionDescription& d) {
    return ReadSubmissionDescription(Write("u.inf", inf), TCodePage::Gb18030, "(none)", d);
  }

  TTempFolder folder{"mvtl-pkg"};
  // Bound to the folder member, so it has to be declared after it: members are initialised in
  // order of declaration.
  const fs::path& dir = folder.Path();
};

TEST_F(PackageFolder, VersionOneReportListEndsAtFirstGapAndNamesDefault) {
  TSubmissionDescription d;
  // TAB3 is absent, so reading stops after TAB2 and R04 is never reached. TAB2 has no TABNAME and
  // takes the default name.
  ASSERT_TRUE(Read("[SYSTEMINFO]\r\nDWBH=0101\r\nDWMC=North\r\nBBDATE=202603xx\r\nDATFILENAME=u.dat\r\n"
                   "[TAB1]\r\nSBBH=R01\r\nTABNAME=Balance\r\n[TAB2]\r\nSBBH=R02\r\n[TAB4]\r\nSBBH=R04\r\n",
                   d));
  EXPECT_EQ(d.Version, 1);  // no ExpVer
  EXPECT_EQ(d.UnitCode, "0101");
  EXPECT_EQ(d.UnitName, "North");
  EXPECT_EQ(d.ReportDate, "202603xx");
  // No u.dat was written, so a description is accepted and its path built even when the data file
  // does not exist.
  EXPECT_EQ(d.DataFile, Utf8FromPath(dir / "u.dat"));
  ASSERT_EQ(d.Reports.size(), 2u);
  EXPECT_EQ(d.Reports[0].ReportName, "Balance");
  EXPECT_EQ(d.Reports[1].ReportCode, "R02");
  EXPECT_EQ(d.Reports[1].ReportName, "(none)");
  // Reads the u.inf left by the call above; the period is 202603 although ReportDate keeps the raw
  // 202603xx.
  EXPECT_EQ(DescriptionPeriod(Utf8FromPath(dir / "u.inf"), TCodePage::Gb18030), "202603");
}

TEST_F(PackageFolder, VersionThreeListsPairCodesWithNames) {
  TSubmissionDescription d;
  // A comma inside quotes does not split, so "R,2" is one code. Either quote or none is accepted,
  // blanks around the key are ignored, and SBBHX must not be taken for SBBH. With three codes and
  // two names, the third report gets the default.
  ASSERT_TRUE(Read("[SYSTEMINFO]\nExpVer=3\nDWBH=0101\nDATFILENAME=u.dat\n"
                   "  SBBH = (\"R01\",\"R,2\",R03)\nBBMC=('Balance','Income')\nSBBHX=(\"no\")\n",
                   d));
  EXPECT_EQ(d.Version, 3);
  ASSERT_EQ(d.Reports.size(), 3u);
  EXPECT_EQ(d.Reports[1].ReportCode, "R,2");
  EXPECT_EQ(d.Reports[1].ReportName, "Income");
  EXPECT_EQ(d.Reports[2].ReportCode, "R03");
  EXPECT_EQ(d.Reports[2].ReportName, "(none)");
}

TEST_F(PackageFolder, UnusableDescriptionsArePassedOver) {
  const char* cases[] = {
      "[SYSTEMINFO]\nExpVer=x\nDWBH=01\nDATFILENAME=u.dat\n",  // version not an integer
      "[SYSTEMINFO]\nDWBH=\nDATFILENAME=u.dat\n",              // no unit code
      "[SYSTEMINFO]\nDWBH=01\n",                               // no data file
      "[SYSTEMINFO]\nDWBH=01\nDATFILENAME=../u.dat\n",         // data file outside the folder
      "[SYSTEMINFO]\nDWBH=01\nDATFILENAME=sub/u.dat\n",
      "[SYSTEMINFO]\nDWBH=01\nDATFILENAME=sub\\u.dat\n",
      "[SYSTEMINFO]\nDWBH=01\nDATFILENAME=/etc/passwd\n",
  };
  for (const char* inf : cases) {
    TSubmissionDescription d;
    EXPECT_FALSE(Read(inf, d)) << inf;
  }
  TSubmissionDescription d;
  ASSERT_TRUE(Read("[SYSTEMINFO]\nExpVer=7\nDWBH=01\nDATFILENAME=u.dat\n[TAB1]\nSBBH=R01\n", d));
  EXPECT_EQ(d.Version, 7);
  EXPECT_TRUE(d.Reports.empty());  // an unknown version has no report list
}

TEST_F(PackageFolder, DataFileFoundWithoutRegardToCaseAndGbkNamesDecoded) {
  // Has to exist before the read, since the name in other letter case is matched against the files
  // in the folder.
  Write("data.dat", "");
  TSubmissionDescription d;
  ASSERT_TRUE(Read(EncodeText("[SYSTEMINFO]\r\nDWBH=01\r\nDWMC=华北公司\r\nDATFILENAME=DATA.DAT\r\n", TCodePage::Gb18030),
                   d));
#ifdef _WIN32
  EXPECT_EQ(d.DataFile, Utf8FromPath(dir / "DATA.DAT"));  // the system finds it in any letter case
#else
  EXPECT_EQ(d.DataFile, Utf8FromPath(dir / "data.dat"));
#endif
  EXPECT_EQ(d.UnitName, "华北公司");
}

TEST(DataFileSections, AnonymousSectionsFollowTheFullListAndFirstHeaderWins) {
  TStringList lines;
  lines.SetText("[[ca_tabinfo]]\nx\n[[R09]]\n[[CA_TABINFO]]\ny\n[[CA_TABINFO]]\nz\n[[r02]]\nsecond\n");
  // The headers at 0 and 3 take R01 and R02 in turn; [[R09]] between them already has a name and
  // uses none up. The later [[r02]] at 7 then loses to the one at 3.
  NameAnonymousSections(lines, {"R01", "R02"});
  EXPECT_EQ(lines[0], "[[R01]]");
  EXPECT_EQ(lines[3], "[[R02]]");
  EXPECT_EQ(lines[5], "[[CA_TABINFO]]");  // no report left for it
  EXPECT_EQ(FindReportSection(lines, "r02"), 3);
  EXPECT_EQ(FindReportSection(lines, "R09"), 2);
  EXPECT_EQ(FindReportSection(lines, "R03"), -1);
  lines.SetText(" [[R01]]\n[[R01]] \n");
  EXPECT_EQ(FindReportSection(lines, "R01"), -1);  // whole lines only
}

TEST(CellLines, KeyedAndTabbedFormsGiveTheSixFields) {
  struct Case {
    bool tabbed;
    const char* line;
    TCellFields want;
  };
  // The wanted fields stand in the order row, column, text, number, row code, column code. A keyed
  // text runs up to the next key, so "a;b" keeps its semicolon, and the closing ; or | or 。 is
  // dropped. In the tabbed form the sixth field takes the rest of the line, further tabs included.
  const Case cases[] = {
      {false, "HZD_ZB=5;LZD_ZB=3;DYZD_SJ=;DYZD_DATA=12.5;H_BZBM=;L_BZBM=;", {"5", "3", "", "12.5", "", ""}},
      {false, "junk HZD_ZB=1;LZD_ZB=2;DYZD_SJ=a;b;DYZD_DATA=;H_BZBM=H1;L_BZBM=L1|", {"1", "2", "a;b", "", "H1", "L1"}},
      {false, "HZD_ZB=4;LZD_ZB=2;DYZD_DATA=7;", {"4", "2", "", "7", "", ""}},  // missing keys: empty fields
      {false, "HZD_ZB=4;LZD_ZB=2;DYZD_SJ=文本;DYZD_DATA=1;H_BZBM=;L_BZBM=C9。", {"4", "2", "文本", "1", "", "C9"}},
      {false, "", {"", "", "", "", "", ""}},
      {true, "5\t3\tx\t1.5\tR\tC\tD", {"5", "3", "x", "1.5", "R", "C\tD"}},
      {true, "5\t3", {"5", "3", "", "", "", ""}},
      {true, "", {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    TCellFields got = c.tabbed ? ParseTabbedCellLine(c.line) : ParseKeyedCellLine(c.line);
    EXPECT_EQ(got.Row, c.want.Row) << c.line;
    EXPECT_EQ(got.Col, c.want.Col) << c.line;
    EXPECT_EQ(got.Text, c.want.Text) << c.line;
    EXPECT_EQ(got.Number, c.want.Number) << c.line;
    EXPECT_EQ(got.RowCode, c.want.RowCode) << c.line;
    EXPECT_EQ(got.ColCode, c.want.ColCode) << c.line;
  }
  EXPECT_TRUE(IsEmptyCell("0", ""));
  EXPECT_TRUE(IsEmptyCell("", "0"));
  EXPECT_FALSE(IsEmptyCell("", "0.0"));  // compared as texts
  EXPECT_FALSE(IsEmptyCell("x", ""));
}

TEST(LogLayout, StatusColumnDependsOnOutcomeAndReportCodeAlone) {
  EXPECT_EQ(LogRuleLine(), std::string(61, '-'));
  // The report code is padded to 12 on success and 18 on failure: R01 gets 9 or 15 blanks. The
  // mark W is not counted, so it pushes the status one place right. A code of 13 characters gets
  // no blank at all.
  EXPECT_EQ(LogLine("0101", "R01", "", "ok", true), "0101     R01" + std::string(9, ' ') + "ok");
  EXPECT_EQ(LogLine("0101", "R01", "", "bad", false), "0101     R01" + std::string(15, ' ') + "bad");
  EXPECT_EQ(LogLine("0101", "R01", "W", "ok", true), "0101     R01W" + std::string(9, ' ') + "ok");
  EXPECT_EQ(LogLine("0101", "R0123456789AB", "", "ok", true), "0101     R0123456789ABok");
}

}  // namespace
