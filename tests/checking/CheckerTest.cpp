// The checker's steps on both backends: format-change file and shift, the
// numeric-cell check, standard codes, compaction and the order of one check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <tuple>

#include <unistd.h>

#include "checking/Chkimpdata.h"
#include "platform/vcl/Encoding.h"
#include "tests/checking/CheckFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/StatementSweep.h"

namespace fs = std::filesystem;

namespace {

// The [BB-n] number must run on from 1 without a break, because reading ends at the first number
// that is absent.
std::string Section(int n, const std::string& body) { return "[BB-" + std::to_string(n) + "]\n" + body + "\n"; }

}  // namespace

// ---------------------------------------------------------------------------
// The format-change file: no database needed.

class FormatChangeFile : public ::testing::Test {
 protected:
  // The client has no database behind it; the language and the two years are what these tests give
  // it. Equal years mean no table suffix, so a test that needs one changes WorkYear itself. An
  // empty name would make every later write aim at the folder instead of a file, hence the fatal
  // assertion.
  void SetUp() override {
    FClient.MultLang = &FLang.Lang();
    FClient.CurrentYear = "2026";
    FClient.WorkYear = "2026";
    FName = FLang.Text("TCID_TCID_1");
    ASSERT_FALSE(FName.empty());
  }
  TTestLang FLang{TTestLang::kEnglish};
  TAppClient FClient;
  TTempFolder FDir{"mvtl-chk"};  // holds the format-change file, named by a language text
  std::string FName;
};

// Section 4 is absent, so section 5 is never reached and three changes remain. The unit list comes
// back with a blank appended, "0101 0102 " and " " for no list at all, which keeps the last code
// delimited like the others. A key that is left out, such as L in section 1, reads as 0.
TEST_F(FormatChangeFile, ReadsNumberedSectionsUpToTheFirstGap) {
  FDir.Write(FName, Section(1, "BBBH=R1\nDWBH=0101 0102\nH=5\nCH=3") + Section(2, "BBBH=R2\nL=2\nCL=1") +
                        Section(3, "BBBH=R3") + Section(5, "BBBH=R5"));
  TChkImpData checker(&FClient, FDir.Folder());
  ASSERT_EQ(checker.FormatChanges().size(), 3u);
  const TFmtChg& first = checker.FormatChanges()[0];
  EXPECT_EQ(first.BBBH, "R1");
  EXPECT_EQ(first.DWBH, "0101 0102 ");
  EXPECT_EQ(first.H, 5);
  EXPECT_EQ(first.CH, 3);
  EXPECT_EQ(first.L, 0);
  EXPECT_EQ(checker.FormatChanges()[1].CL, 1);
  EXPECT_EQ(checker.FormatChanges()[2].DWBH, " ");
}

// The sections run from 1 to 1001 without a gap, so it is the limit of 1000 that ends the reading,
// and the last change kept is R1000.
TEST_F(FormatChangeFile, ReadsAtMostAThousandChanges) {
  std::string text;
  for (int n = 1; n <= 1001; ++n) text += Section(n, "BBBH=R" + std::to_string(n));
  FDir.Write(FName, text);
  TChkImpData checker(&FClient, FDir.Folder());
  ASSERT_EQ(checker.FormatChanges().size(), 1000u);
  EXPECT_EQ(checker.FormatChanges().back().BBBH, "R1000");
}

// With an empty folder the bare file name would resolve against the current directory, so the test
// makes that directory the one holding a valid file. The current directory belongs to the whole
// process and is put back before the expectation, so that later tests are not affected.
TEST_F(FormatChangeFile, EmptyFolderReadsNoFileEvenInTheCurrentDirectory) {
  FDir.Write(FName, Section(1, "BBBH=R1"));
  const std::string saved = fs::current_path().string();
  fs::current_path(FDir.Path());
  TChkImpData checker(&FClient, "");
  fs::current_path(saved);
  EXPECT_TRUE(checker.FormatChanges().empty());
}

// The suffix is the working year when it differs from the current year 2026, and empty when the
// two are equal.
TEST_F(FormatChangeFile, YearSuffixOfAPastWorkingYear) {
  FClient.WorkYear = "2023";
  EXPECT_EQ(TChkImpData(&FClient, "").TableSuffix(), "2023");
  FClient.WorkYear = "2026";
  EXPECT_EQ(TChkImpData(&FClient, "").TableSuffix(), "");
}

// ---------------------------------------------------------------------------
// Format-change shift

class ShiftTest : public CheckTest {
 protected:
  static std::string PadStr(const std::string& s, int w) { return TChkImpData::PadStr(s, w); }
  // Runs the same row shift with the client's own form and with the
  // from-list form (DbKind 1) on two units holding the same cells, and
  // returns the two shift lines after their line starts; both units must end alike.
  std::vector<std::string> ShiftBothForms(const std::vector<TCell>& cells, int start, int count,
                                          const std::string& d = "H") {
    // Both units get identical cells, so any difference at the end comes from the two SQL forms
    // and not from the data.
    for (const auto& c : cells) {
      Put(c, "0101");
      Put(c, "0102");
    }
    // DbKind belongs to the client that the fixture shares, so it must be put back once the second
    // form has run.
    const int native = Client().DbKind;
    std::vector<std::string> findings;
    {
      TChkImpData checker(&Client(), "");
      // DoZBTZ takes no report, unit or period; it works on those of the preceding DoCheck. That
      // call shifts nothing itself, since the empty folder gives no format changes.
      checker.DoCheck("R1", "0101", "");
      // Counted after DoCheck, because texts such as "a" in numeric column 2 already give findings
      // there. The shift must then add exactly one line.
      const size_t before = checker.Findings().size();
      checker.DoZBTZ(start, count, d);
      // The cut is in bytes, not display columns: the short name of 0101 takes 12 bytes in UTF-8
      // but 8 columns, so its line start is 65 bytes long for 61 columns.
      findings.push_back(checker.Findings().back().substr(Start0101().size()));
      EXPECT_EQ(checker.Findings().size(), before + 1);
      Client().DbKind = 1;
      checker.DoCheck("R1", "0102", "");
      checker.DoZBTZ(start, count, d);
      Client().DbKind = native;
      // Unit 0102 has a plain ASCII short name, so here bytes and columns agree: 21 + 31 + 9 = 61.
      findings.push_back(checker.Findings().back().substr(PadStr("0102", 21).size() + PadStr("HZ", 31).size() + 9));
    }
    // This proves only that the two forms agree; the calling test compares unit 0101 with the
    // cells it expects.
    EXPECT_EQ(Cells("0101"), Cells("0102"));
    return findings;
  }
};

// The start row itself moves: 5 goes to 8 and 9 to 12, while row 4 stays. Text, number and both
// codes travel with the cell.
TEST_P(ShiftTest, RowShiftMovesCellsFromStartOnAndWritesItsLine) {
  const auto lines = ShiftBothForms({{4, 2, "a", 1.0}, {5, 2, "b", 2.0}, {9, 3, "c", 3.0, "HB", "LB"}}, 5, 3);
  EXPECT_EQ(Cells("0101"), (std::vector<std::string>{"4,2|~|~|a|1", "8,2|~|~|b|2", "12,3|HB|LB|c|3"}));
  EXPECT_EQ(lines[0], T("TCID_DZBTZ_1") + "5H" + T("TCID_DZBTZ_2") + "3" + T("TCID_DZBTZ_3") + "H");
}

// With direction "L" the start and count are columns, so column 2 goes to 3 and the row stays 6.
// The null text must still be null afterwards.
TEST_P(ShiftTest, ColumnShiftChangesOnlyTheColumn) {
  ShiftBothForms({{4, 1, "a", 1.5, "H1", "L1"}, {6, 2, {}, 2.0}}, 2, 1, "L");
  EXPECT_EQ(Cells("0101"), (std::vector<std::string>{"4,1|H1|L1|a|1.5", "6,3|~|~|~|2"}));
}

// Row 5 goes to 8 while the cell on row 8 goes to 11. Moving cell by cell from the top would meet
// a target that is still occupied, so occupied targets that move themselves must not count as
// collisions.
TEST_P(ShiftTest, CellsLandingOnMovingCellsShiftTogether) {
  const auto lines = ShiftBothForms({{5, 2, "x", 5.0}, {8, 2, "y", 8.0}, {8, 3, "z", 9.0}}, 5, 3);
  EXPECT_EQ(Cells("0101"), (std::vector<std::string>{"8,2|~|~|x|5", "11,2|~|~|y|8", "11,3|~|~|z|9"}));
  EXPECT_EQ(lines[1], lines[0]);
}

TEST_P(ShiftTest, CellWithoutTargetKeepsItsId) {
  // Rows end at 20: row 19 has no row 22 to go to.
  ShiftBothForms({{10, 2, "m", 1.0}, {19, 2, "k", 2.0}}, 10, 3);
  // The stranded cell does not hold back the others: 10 still goes to 13, as no moving cell lands
  // on row 19.
  EXPECT_EQ(Cells("0101"), (std::vector<std::string>{"13,2|~|~|m|1", "19,2|~|~|k|2"}));
}

TEST_P(ShiftTest, ShiftOntoAStrandedCellChangesNothingAndSaysSo) {
  // Row 19 cannot move (no row 22), so row 16 would land on it.
  const auto lines = ShiftBothForms({{16, 2, "p", 1.0}, {19, 2, "q", 2.0}, {17, 2, "r", 3.0}}, 16, 3);
  // The shift is all or nothing on a collision: row 17 could have gone to the free row 20, but
  // stays as well.
  EXPECT_EQ(Cells("0101"), (std::vector<std::string>{"16,2|~|~|p|1", "17,2|~|~|r|3", "19,2|~|~|q|2"}));
  // The refusal still gives one line, with a text of its own that takes start, count and direction
  // as parameters.
  EXPECT_EQ(lines[0], T("TCID_DZBTZ_4", "16H", "3", "H"));
  EXPECT_EQ(lines[1], lines[0]);
}

// Row ids such as "r6" are the same in each report and period here, so an update that left out the
// unit, report or period would move these cells too. Unit 0101 has no cell of its own in R1 for
// the working period.
TEST_P(ShiftTest, OtherUnitsReportsAndPeriodsNeverMove) {
  AddReport("R2", kPeriod);
  AddReport("R1", "202602");
  for (auto [unit, report, period] : {std::tuple{"0102", "R1", kPeriod}, {"0101", "R2", kPeriod},
                                      {"0101", "R1", "202602"}})
    Put({6, 2, "s", 1.0}, unit, report, period);
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  checker.DoZBTZ(5, 3, "H");
  EXPECT_EQ(Cells("0102"), std::vector<std::string>{"6,2|~|~|s|1"});
  EXPECT_EQ(Cells("0101", "R2"), std::vector<std::string>{"6,2|~|~|s|1"});
  EXPECT_EQ(Cells("0101", "R1", "202602"), std::vector<std::string>{"6,2|~|~|s|1"});
}

MVTL_DB_TEST(ShiftTest);

// Which format changes apply to which unit and report.
class FormatChangeMatchTest : public CheckTest {};

// A unit must match a whole code in the list. "01" occurs inside "0101 0102", even followed by a
// blank, so a match needs a delimiter on both sides. Section 2 names "r1" and must not apply to
// R1; if it did, 0101 would end on row 9 instead of 8.
TEST_P(FormatChangeMatchTest, WholeUnitCodesAndExactReportCode) {
  TTempFolder dir{"mvtl-chk"};
  dir.Write(T("TCID_TCID_1"), Section(1, "BBBH=R1\nDWBH=0101 0102\nH=5\nCH=3") +
                                  Section(2, "BBBH=r1\nDWBH=0101 01 010\nH=5\nCH=1") +
                                  Section(3, "BBBH=R1\nDWBH=010 01\nH=5\nCH=0\nL=3\nCL=1"));
  struct {
    const char* Unit;
    // Each cell starts at 5,3. Section 1 adds 3 rows, giving 8,3; section 3 has CH=0, which leaves
    // the row, and CL=1, which gives 5,4.
    const char* Expected;
  } cases[] = {{"0101", "8,3"}, {"0102", "8,3"}, {"01", "5,4"}, {"010", "5,4"}};
  TChkImpData checker(&Client(), dir.Folder());
  for (const auto& c : cases) {
    Put({5, 3, {}, 1.0}, c.Unit);
    checker.DoCheck("R1", c.Unit, "");
    EXPECT_EQ(Cells(c.Unit), std::vector<std::string>{std::string(c.Expected) + "|~|~|~|1"}) << c.Unit;
  }
}

// The fourth argument is the code looked up among the format changes, while the cells that move
// are those of the first argument, R12. Nothing remembers that a change was applied, so each check
// shifts again: row 3 goes to 5, then to 7.
TEST_P(FormatChangeMatchTest, AmountUnitReportMatchesBySubmittedCodeAndRepeats) {
  TTempFolder dir{"mvtl-chk"};
  dir.Write(T("TCID_TCID_1"), Section(1, "BBBH=R1\nDWBH=0101\nH=3\nCH=2"));
  AddReport("R12", kPeriod);
  Put({3, 2, {}, 1.0}, "0101", "R12");
  TChkImpData checker(&Client(), dir.Folder());
  checker.DoCheck("R12", "0101", "", "R1");
  EXPECT_EQ(Cells("0101", "R12"), std::vector<std::string>{"5,2|~|~|~|1"});
  checker.DoCheck("R12", "0101", "", "R1");
  EXPECT_EQ(Cells("0101", "R12"), std::vector<std::string>{"7,2|~|~|~|1"});
  checker.DoCheck("R12", "0101", "");  // the stored code names no format change
  EXPECT_EQ(Cells("0101", "R12"), std::vector<std::string>{"7,2|~|~|~|1"});
  // Findings accumulate over the checks of one checker: one line for each of the two shifts and
  // none for the third check.
  EXPECT_EQ(checker.Findings().size(), 2u);
}

MVTL_DB_TEST(FormatChangeMatchTest);

// ---------------------------------------------------------------------------
// Numeric-cell check

class NumericCheckTest : public CheckTest {};

// Surrounding blanks and tabs are tolerated, exponents and a bare leading point too. A comma is
// refused in either role, as are an unfinished exponent and hexadecimal.
TEST_P(NumericCheckTest, ReportsTextsThatAreNotNumbers) {
  // Row 3 is the first body row; columns 2 and 3 are numeric.
  struct {
    const char* Text;
    bool Finding;
  } cases[] = {{"  12.5 \t", false}, {"-1.5e3", false}, {".5", false}, {"12,5", true},
               {"1,234", true},      {"abc", true},     {"1e", true},   {"0x10", true}};
  int row = 3;
  for (const auto& c : cases) Put({row++, 2, c.Text, {}});
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  std::vector<std::string> expected;
  // The row must advance for accepted texts as well, to stay in step with the cells written above:
  // "12,5" is the fourth case and is reported as B6.
  row = 3;
  for (const auto& c : cases) {
    if (c.Finding) expected.push_back("B" + std::to_string(row) + T("TCID_DCC_1") + c.Text);
    ++row;
  }
  EXPECT_EQ(Rest(checker.Findings()), expected);
}

// Row 12 is written before row 4, and as text the id "r12" also sorts before "r4", so the expected
// order can only come from the coordinates. The cells around the body, on rows 1, 2 and 13, hold
// non-numbers that would be reported if the range were wrong.
TEST_P(NumericCheckTest, OnlyBodyRowsOfNumericColumnsInRowColumnOrder) {
  Put({12, 3, "last", {}});     // last body row (1 + 1 + 10), column with LZD_HZ "Y"
  Put({12, 2, "  ", 5.0});      // blank text: not read
  Put({4, 2, "first", {}});
  Put({13, 2, "after", {}});    // after the body
  Put({1, 2, "title", {}});
  Put({2, 3, "head", {}});
  Put({5, 4, "lower y", {}});   // LZD_SZ "y" does not count
  Put({6, 1, "text col", {}});
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  EXPECT_EQ(Rest(checker.Findings()), (std::vector<std::string>{"B4" + T("TCID_DCC_1") + "first",
                                                                "C12" + T("TCID_DCC_1") + "last"}));
}

MVTL_DB_TEST(NumericCheckTest);

// ---------------------------------------------------------------------------
// Floating regions: standard codes

class CodePassTest : public CheckTest {
 protected:
  // The base set-up comes first, since it creates the report that the region belongs to. The span
  // counts the rows after the start, so 3 gives four rows.
  void SetUp() override {
    CheckTest::SetUp();
    AddRegion("H", 14, 3, "BD");  // covers rows 14..17
  }
  // A new checker for each call keeps the findings to this one check.
  std::vector<std::string> Check() {
    TChkImpData checker(&Client(), "");
    checker.DoCheck("R1", "0101", "");
    return Rest(checker.Findings());
  }
};

// Lines are counted over all columns: X stands in column 2 on three rows and in column 3 on row
// 16, so it is on four lines. The first is not reported, the other three are. Y on row 18 does not
// count, which leaves it on a single line and without a finding.
TEST_P(CodePassTest, CodeOnKLinesGivesKMinusOneFindings) {
  for (int row : {14, 15, 17}) Put({row, 2, {}, 1.0, "X"});
  Put({16, 3, {}, 1.0, "X"});
  Put({14, 3, {}, 2.0, "Y"});
  Put({18, 3, {}, 2.0, "Y"});  // outside the coverage
  const std::string dup = T("TCID_DCBZBM_1");
  EXPECT_EQ(Check(), (std::vector<std::string>{dup + "15H" + T("TCID_DCBZBM_2") + "X",
                                               dup + "16H" + T("TCID_DCBZBM_2") + "X",
                                               dup + "17H" + T("TCID_DCBZBM_2") + "X"}));
}

// The texts stand in column 1, which is not numeric, so the numeric-cell check adds no findings
// here. Row 15 has three numbers without a code but gives one finding, since the check is per line
// and not per cell. All four rows hold cells, so compaction moves nothing.
TEST_P(CodePassTest, LineWithNumbersGetsItsCodeOrOneFinding) {
  Put({14, 1, "label", {}});             // text only, no code: filled too
  Put({14, 2, {}, 3.0});                 // number, no code
  Put({14, 3, {}, 4.0, "C"});
  for (int col : {1, 2, 3}) Put({15, col, {}, 1.0 * col});  // numbers, no code on the line
  Put({16, 1, "note", 0.0000004});       // rounds to nothing: not a candidate
  Put({17, 1, "only text", {}});         // text only: neither filled nor reported
  EXPECT_EQ(Check(), (std::vector<std::string>{T("TCID_DCBZBM_1") + "15H" + T("TCID_DCBZBM_3")}));
  EXPECT_EQ(Cells(), (std::vector<std::string>{"14,1|C|~|label|~", "14,2|C|~|~|3", "14,3|C|~|~|4", "15,1|~|~|~|1",
                                               "15,2|~|~|~|2", "15,3|~|~|~|3", "16,1|~|~|note|4e-07",
                                               "17,1|~|~|only text|~"}));
}

// The blank code counts as missing and is filled with "A", although "B" stands in the earlier
// column; codes already present are not overwritten. Each code is on one line, so there is no
// duplicate either.
TEST_P(CodePassTest, TwoCodesOnOneLineTakeTheFirstAndAreNotReported) {
  Put({14, 1, {}, 1.0, "B"});
  Put({14, 2, {}, 2.0, "A"});
  Put({14, 3, {}, 3.0, " "});
  EXPECT_TRUE(Check().empty());
  EXPECT_EQ(Cells(), (std::vector<std::string>{"14,1|B|~|~|1", "14,2|A|~|~|2", "14,3|A|~|~|3"}));
}

MVTL_DB_TEST(CodePassTest);

// ---------------------------------------------------------------------------
// Floating regions: compaction

class CompactTest : public CheckTest {};

TEST_P(CompactTest, ClosesHolesKeepingEachLineTogether) {
  struct {
    std::vector<int> Lines;
    std::vector<int> After;
  } cases[] = {{{10, 11, 13}, {10, 11, 12}}, {{11, 12}, {10, 11}}, {{12, 14}, {10, 11}}};
  for (const auto& c : cases) {
    // The cases share one database, so the cells of the previous case must go first.
    Db().Exec("delete from HZDWSJ");
    for (int line : c.Lines)
      for (int col = 1; col <= 4; ++col) Put({line, col, col == 1 ? TValue{"t" + std::to_string(line)} : TValue{}, 1.0 * line + col});
    TChkImpData checker(&Client(), "");
    checker.DoCheck("R1", "0101", "");
    checker.CompactBD(10, 4, "H");
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.Lines.size(); ++i)
      for (int col = 1; col <= 4; ++col)
        expected.push_back(std::to_string(c.After[i]) + "," + std::to_string(col) + "|~|~|" +
                           (col == 1 ? "t" + std::to_string(c.Lines[i]) : std::string("~")) + "|" +
                           std::to_string(c.Lines[i] + col));
    EXPECT_EQ(Cells(), expected) << "first line " << c.Lines[0];
  }
}

// Empty texts and codes come out as null, and a null number as 0. The text "0" is a value and is
// kept.
TEST_P(CompactTest, KeepsCodesTextsAndNumbersNullNumberBecomesZero) {
  Put({12, 2, "", {}, "", "LC"});
  Put({12, 3, "x", 1.0 / 3.0, "HC", ""});
  Put({12, 4, "0", -12345678.125});
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  checker.CompactBD(10, 4, "H");
  EXPECT_EQ(Cells(), (std::vector<std::string>{"10,2|~|LC|~|0", "10,3|HC|~|x|0.333333333333333",
                                               "10,4|~|~|0|-12345678.125"}));
  // The listing prints 15 digits, which could hide a loss in the last bits, so the stored number
  // is also compared with a third computed by the database.
  EXPECT_EQ(Db().Value("select DYZD_DATA from HZDWSJ where LZD_ORDE = 'c3'"),
            Db().Value("select cast(1 as double precision) / 3"));
}

// Rows 10 to 12 have no hole and the second region has no cells, so neither needs a write.
TEST_P(CompactTest, CompactRegionOpensNoTransaction) {
  for (int line : {10, 11, 12}) Put({line, 2, {}, 1.0});
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  // Reset after DoCheck, whose own statements would otherwise be counted.
  Client().ResetCounts();
  checker.CompactBD(10, 4, "H");
  checker.CompactBD(15, 2, "H");  // no cells at all
  EXPECT_EQ(Client().Counts().Begins, 0);
  EXPECT_EQ(Client().Counts().ExecSqlNoTrn + Client().Counts().ExecSql, 0);
}

// A region is compacted whole or not at all; compaction reports nothing, so
// the region's cells tell which.
TEST_P(CompactTest, AFailureAtAnyStatementLeavesTheRegionAsItWas) {
  for (const TCell& c : std::vector<TCell>{{10, 1, "a", 1.0}, {10, 3, {}, 2.0}, {12, 2, {}, 3.0}, {13, 1, "b", 4.0}})
    Put(c);
  // Row 10 stays, 12 closes up to 11 and 13 to 12.
  const std::vector<std::string> compacted = {"10,1|~|~|a|1", "10,3|~|~|~|2", "11,2|~|~|~|3", "12,1|~|~|b|4"};
  std::unique_ptr<TChkImpData> checker;
  SweepStatements(Db(), {.Run =
                             [&] {
                               // Compaction gives no result to test, so the cells decide: only the
                               // complete target state counts as stored.
                               checker->CompactBD(10, 4, "H");
                               return Cells() == compacted ? Stored() : Nothing();
                             },
                         .Prepare =
                             [&] {
                               // DoCheck belongs to the preparation, so that the statements run
                               // above are those of the compaction and of reading the cells.
                               checker = std::make_unique<TChkImpData>(&Client(), "");
                               checker->DoCheck("R1", "0101", "");
                             }});
}

TEST_P(CompactTest, MissingTargetRowFailsOnlyThatRegion) {
  // Region A covers 3..6 with row 4 missing from the dictionary; region B 14..17.
  Db().Exec("delete from HZHZD where HZD_ORDE = 'r4'");
  AddRegion("H", 3, 3, "");
  AddRegion("H", 14, 3, "");
  Put({5, 2, {}, 1.0});
  Put({6, 2, {}, 2.0});
  Put({15, 2, {}, 3.0});
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  // Row 5 could have gone to row 3, but row 6 needs the absent row 4, so region A keeps both.
  // Region B still closes up from 15 to 14.
  EXPECT_EQ(Cells(), (std::vector<std::string>{"5,2|~|~|~|1", "6,2|~|~|~|2", "14,2|~|~|~|3"}));
  // The regions have an empty code, so their numbers without a code are not reported, and neither
  // is the region that could not be compacted.
  EXPECT_TRUE(checker.Findings().empty());
}

// 14 plus the largest int does not fit an int; the end must be computed without overflow, or the
// region would seem to end before it starts.
TEST_P(CompactTest, RegionSpanningToTheLargestCoordinateIsStillProcessed) {
  // A definition may give a span reaching past the largest int coordinate.
  const int span = std::numeric_limits<int>::max();
  AddRegion("H", 14, span, "");
  AddRegion("L", 2, span, "K");
  Put({15, 2, {}, 1.0});
  Put({17, 3, {}, 2.0, {}, "K1"});
  Put({17, 4, {}, 3.0, {}, "K1"});
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  // Rows 15 and 17 close up to 14 and 15. Columns do not move, because a report with row regions
  // has its column regions left alone.
  EXPECT_EQ(Cells(), (std::vector<std::string>{"14,2|~|~|~|1", "15,3|~|K1|~|2", "15,4|~|K1|~|3"}));
  // Called directly for that reason. Repeated codes are reported before lines without a code, so
  // 4L precedes 2L.
  checker.DoCheckBZBM(2, span, "L");  // K1 on columns 3 and 4; column 2 holds a number without code
  EXPECT_EQ(Rest(checker.Findings()), (std::vector<std::string>{T("TCID_DCBZBM_1") + "4L" + T("TCID_DCBZBM_2") + "K1",
                                                                T("TCID_DCBZBM_1") + "2L" + T("TCID_DCBZBM_3")}));
}

MVTL_DB_TEST(CompactTest);

// ---------------------------------------------------------------------------
// One check: sequence, periods, directions and the finding lines' layout

class DoCheckTest : public CheckTest {};

// The format change starts at column 4, where there are no cells, yet its line is still written.
// It comes first, then the numeric finding, then the repeated code.
TEST_P(DoCheckTest, StepsRunInOrderAndLinesStartWithFixedColumns) {
  TTempFolder dir{"mvtl-chk"};
  dir.Write(T("TCID_TCID_1"), Section(1, "BBBH=R1\nDWBH=0101\nL=4\nCL=1"));
  AddRegion("H", 14, 3, "K");
  Put({14, 2, {}, 1.0, "K1"});
  Put({15, 2, {}, 1.0, "K1"});
  Put({3, 2, "bad", {}});
  Put({8, 1, "0", {}});  // an empty cell: deleted since the report has regions
  TChkImpData checker(&Client(), dir.Folder());
  checker.DoCheck("R1", "0101", "");
  ASSERT_EQ(checker.Findings().size(), 3u);
  for (const auto& line : checker.Findings()) EXPECT_EQ(line.rfind(Start0101(), 0), 0u) << line;
  EXPECT_EQ(DisplayWidth(Start0101()), 21 + 31 + 9);
  const auto rest = Rest(checker.Findings());
  // Only the beginning is compared, since the shift tests cover the rest of the line.
  EXPECT_EQ(rest[0].rfind(T("TCID_DZBTZ_1") + "4L", 0), 0u);
  EXPECT_EQ(rest[1], "B3" + T("TCID_DCC_1") + "bad");
  EXPECT_EQ(rest[2], T("TCID_DCBZBM_1") + "15H" + T("TCID_DCBZBM_2") + "K1");
  EXPECT_EQ(Cells(), (std::vector<std::string>{"3,2|~|~|bad|~", "14,2|K1|~|~|1", "15,2|K1|~|~|1"}));
}

// The short name is wider than its 31 display columns, so it gets no padding at all and the report
// code follows without a blank between them.
TEST_P(DoCheckTest, LongValuesAreWrittenWholeAndPushLaterColumns) {
  Db().Exec("update HZDWZD set DWZD_JC = ? where DWZD_BH = '0102'", {std::string("某某某某某某某某某某某某某某某某")});
  Put({3, 2, "bad", {}}, "0102");
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0102", "");
  ASSERT_EQ(checker.Findings().size(), 1u);
  EXPECT_EQ(checker.Findings()[0], "0102" + std::string(17, ' ') + "某某某某某某某某某某某某某某某某" +
                                       "R1" + std::string(7, ' ') + "B3" + T("TCID_DCC_1") + "bad");
}

// A cell is empty when its text is null, blank or "0" and its number is null or rounds to nothing:
// -0.000001 still does, 0.000002 does not.
TEST_P(DoCheckTest, EmptyCellsGoOnlyWhenTheReportHasRegions) {
  const std::vector<TCell> empties = {{4, 1, {}, {}}, {4, 2, " ", 0.0000004}, {4, 3, "0", -0.000001}};
  for (const auto& c : empties) Put(c);
  Put({5, 2, {}, 0.000002});
  Put({5, 1, "text", {}});
  {
    TChkImpData checker(&Client(), "");
    checker.DoCheck("R1", "0101", "");
  }
  EXPECT_EQ(Cells().size(), 5u);
  AddRegion("L", 2, 1, "");  // a column region only: its cells are processed
  {
    TChkImpData checker(&Client(), "");
    checker.DoCheck("R1", "0101", "");
  }
  // The region covers columns 2 and 3, but the empty cell in column 1 is gone too, so deletion
  // covers the whole report and not just the region.
  EXPECT_EQ(Cells(), (std::vector<std::string>{"5,1|~|~|text|~", "5,2|~|~|~|2e-06"}));
}

TEST_P(DoCheckTest, RowRegionsWinOverColumnRegions) {
  AddRegion("H", 14, 3, "");
  AddRegion("L", 1, 3, "");
  Put({15, 3, {}, 1.0});  // column 3 would move to 1 if columns were processed
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "");
  EXPECT_EQ(Cells(), std::vector<std::string>{"14,3|~|~|~|1"});
}

// The explicit period is checked first, so the second call also shows that an empty period does
// not fall back on the one used before. Each text appears once, so neither check read the other
// period's cells.
TEST_P(DoCheckTest, EmptyPeriodIsTheWorkingDateOtherwiseExactlyThePeriod) {
  AddReport("R1", "202512");
  Put({3, 2, "now", {}});
  Put({3, 2, "then", {}}, "0101", "R1", "202512");
  TChkImpData checker(&Client(), "");
  checker.DoCheck("R1", "0101", "202512");
  EXPECT_EQ(checker.Period(), "202512");
  checker.DoCheck("R1", "0101", "");
  EXPECT_EQ(checker.Period(), "202603");
  EXPECT_EQ(Rest(checker.Findings()),
            (std::vector<std::string>{"B3" + T("TCID_DCC_1") + "then", "B3" + T("TCID_DCC_1") + "now"}));
}

MVTL_DB_TEST(DoCheckTest);
