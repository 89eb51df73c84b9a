/*
 * Checks small text helpers: taking fields off a line, cutting by characters, padding numbers,
 * converting cell names and reading parameter lists. The tests share no state, and most walk a
 * table of inputs with their expected results. Several helpers hand results back through reference
 * arguments, so the tests check those as well as the return value, including what a failed call
 * leaves in them. Cell names are also converted both ways, so a change to one direction shows up
 * against the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lintavo/TextFuncs.h"

namespace {

// The call returns the first field and shortens the line to what follows the separator. Without a
// separator in the line, or with an empty one, the whole line is the field. "a," and "a" leave the
// same empty rest, so a trailing empty field cannot be told from the end.
TEST(LintavoText, GetTokenTakesFieldsOffTheFront) {
  struct Case {
    std::string line, separator, token, rest;
  };
  const std::vector<Case> cases = {
      {"a,b,c", ",", "a", "b,c"},
      {",b", ",", "", "b"},
      {"abc", ",", "abc", ""},
      {"", ",", "", ""},
      {"a,", ",", "a", ""},
      {"5\t3\t\tx\ty", "\t", "5", "3\t\tx\ty"},
      {"a{*}b", "{*}", "a", "b"},
      {"a,b", "", "a,b", ""},
  };
  for (const Case& c : cases) {
    // A fresh copy is needed because the call changes its argument.
    std::string line = c.line;
    EXPECT_EQ(asGetToken(line, c.separator), c.token) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
  // Walking a tab line: five fields off the front, the rest is the sixth.
  std::string line = "5\t3\t\t12.5\tH\tL\tmore";
  std::vector<std::string> fields;
  for (int i = 0; i < 5; ++i) fields.push_back(asGetToken(line, '\t'));
  EXPECT_EQ(fields, (std::vector<std::string>{"5", "3", "", "12.5", "H"}));
  EXPECT_EQ(line, "L\tmore");
}

// asRightThis starts at a position counted from 1, with 0 treated like 1 and a position past the
// end giving an empty string. asRight counts back from the end and returns the whole text when it
// is shorter than asked.
TEST(LintavoText, RightPartsCountCharacters) {
  EXPECT_EQ(asRightThis("BbfxSQLTmpTbl_42", 7), "LTmpTbl_42");
  EXPECT_EQ(asRightThis("abc", 1), "abc");
  EXPECT_EQ(asRightThis("abc", 0), "abc");
  EXPECT_EQ(asRightThis("abc", 3), "c");
  EXPECT_EQ(asRightThis("abc", 4), "");
  EXPECT_EQ(asRightThis("单位abc", 2), "位abc");  // a CJK character is one character
  EXPECT_EQ(asRight("abcdef", 2), "ef");
  EXPECT_EQ(asRight("ab", 5), "ab");
  EXPECT_EQ(asRight("ab", 0), "");
  EXPECT_EQ(asRight("报表", 1), "表");
}

// The width is a minimum: longer numbers are not cut, and a minus sign uses up one place, so -5 in
// width 3 is -05.
TEST(LintavoText, AnsiCodePadsWithZeros) {
  EXPECT_EQ(AnsiCode(7, 2), "07");
  EXPECT_EQ(AnsiCode(2024, 4), "2024");
  EXPECT_EQ(AnsiCode(12345, 2), "12345");
  EXPECT_EQ(AnsiCode(0, 3), "000");
  EXPECT_EQ(AnsiCode(-5, 3), "-05");
  EXPECT_EQ(AnsiCode(3, 0), "3");
}

// Rows come before columns in the results. Letters count in base 26 with A as 1, so AB is 26 + 2 =
// 28 and ZZ is 26 * 26 + 26 = 702. Swapped corners are put in order, and a single cell serves as
// both corners. Very long letter or digit runs must be refused, not overflow.
TEST(LintavoText, CellRangeParsesA1Ranges) {
  struct Case {
    std::string range;
    bool valid;
    int firstRow, firstCol, lastRow, lastCol;
  };
  const std::vector<Case> cases = {
      {"A1:C12", true, 1, 1, 12, 3},
      {"ab1:ab1", true, 1, 28, 1, 28},
      {"Z1:AA1", true, 1, 26, 1, 27},
      {"ZZ1:ZZ1", true, 1, 702, 1, 702},
      {"B3", true, 3, 2, 3, 2},
      {"C12:A1", true, 1, 1, 12, 3},
      {" $B$2 : D4 ", true, 2, 2, 4, 4},
      {"", false, 0, 0, 0, 0},
      {"A0:B1", false, 0, 0, 0, 0},
      {"1A:B1", false, 0, 0, 0, 0},
      {"A1:B", false, 0, 0, 0, 0},
      {"A1:B2:C3", false, 0, 0, 0, 0},
      {"ABCD1", false, 0, 0, 0, 0},
      {"A1x", false, 0, 0, 0, 0},
      {"A1234567890", false, 0, 0, 0, 0},
      {std::string(40, 'Z') + "1", false, 0, 0, 0, 0},
      {"A" + std::string(40, '9'), false, 0, 0, 0, 0},
      {std::string(40, 'Z') + "1:" + std::string(40, 'Z') + "1", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1, which no valid range yields, shows that a refused range leaves the four
    // arguments untouched.
    int r1 = -1, c1 = -1, r2 = -1, c2 = -1;
    ASSERT_EQ(CellRange(c.range, r1, c1, r2, c2), c.valid) << c.range;
    if (c.valid) {
      EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}),
                (std::vector<int>{c.firstRow, c.firstCol, c.lastRow, c.lastCol}))
          << c.range;
    } else {
      EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{-1, -1, -1, -1})) << c.range;
    }
  }
}

TEST(LintavoText, CellIdNamesCellsAndRoundTripsThroughCellRange) {
  EXPECT_EQ(CellID(12, 3), "C12");
  EXPECT_EQ(CellID(1, 26), "Z1");
  EXPECT_EQ(CellID(1, 27), "AA1");
  EXPECT_EQ(CellID(7, 702), "ZZ7");
  // Column 703 is the first with three letters: 676 + 26 + 1 is AAA.
  EXPECT_EQ(CellID(7, 703), "AAA7");
  // A row below 1 has no letter-and-number name, so the text falls back to the R and C form.
  EXPECT_EQ(CellID(0, 3), "R0C3");
  EXPECT_EQ(CellID(-2, 1), "R-2C1");
  // The columns lie around the points where the last letter wraps or a letter is added.
  for (int col : {1, 25, 26, 27, 52, 53, 701, 702, 703, 16384}) {
    int r1, c1, r2, c2;
    // The assertion ends the test on failure, before the unset numbers are read.
    ASSERT_TRUE(CellRange(CellID(9, col), r1, c1, r2, c2)) << col;
    EXPECT_EQ(c1, col);
    EXPECT_EQ(r1, 9);
  }
}

TEST(LintavoText, SplitParamsAndGetFuncParamListReduceDescriptionLists) {
  struct Case {
    std::string text;
    std::vector<std::string> values;
  };
  // Each text as the description reader hands it: the rest of the line, wrapped in parentheses.
  const std::vector<Case> cases = {
      {R"~((("R01","R02")))~", {"R01", "R02"}},
      {"(R01,R02)", {"R01", "R02"}},
      {R"~(( "R01" , 'R02' ,R03 ))~", {"R01", "R02", "R03"}},
      {R"~((("资产负债表","利润表")))~", {"资产负债表", "利润表"}},
      {R"~((("a,b","c")))~", {"a,b", "c"}},           // comma inside quotes
      {R"~((("f(1,2)",x(3,4))))~", {"f(1,2)", "x(3,4)"}},  // commas inside nested parentheses
      {"(R01,,R03)", {"R01", "", "R03"}},
      {"(R01)", {"R01"}},
      {"()", {}},
      {"", {}},
      {R"~(("it's"))~", {"it's"}},
      {R"~(("A""B"))~", {R"~(A""B)~"}},  // only the outer pair of quotes goes
  };
  for (const Case& c : cases) {
    std::vector<std::string> values;
    // Splitting comes first and trimming second, so that quotes still protect their commas during
    // the split. An empty item between commas is kept, while empty parentheses give no item at
    // all.
    for (const std::string& item : SplitParams(c.text)) values.push_back(GetFuncParamList(item));
    EXPECT_EQ(values, c.values) << c.text;
  }
  // SplitParams keeps the quotes; GetFuncParamList takes off one pair, and parentheses around an item.
  EXPECT_EQ(SplitParams(R"~("a", b)~"), (std::vector<std::string>{R"~("a")~", "b"}));
  EXPECT_EQ(GetFuncParamList(R"~( ("x") )~"), "x");
  // The quotes at the two ends differ, so they are no pair and both stay.
  EXPECT_EQ(GetFuncParamList(R"~("x')~"), R"~("x')~");
}

// The name has to be the first word of the line, in either case, and a longer word such as SBBHX
// does not match. One equals sign is dropped, so SBBH==R01 yields =R01.
TEST(LintavoText, SeekTokenIdFindsTheWordAndItsValue) {
  struct Case {
    std::string line;
    bool found;
    std::string value;
  };
  const std::vector<Case> cases = {
      {R"~(SBBH = ("R01","R02"))~", true, R"~(("R01","R02"))~"},
      {"SBBH=R01,R02", true, "R01,R02"},
      {"   sbbh R01", true, "R01"},
      {"SBBH", true, ""},
      {"SBBH==R01", true, "=R01"},
      {"SBBHX=R01", false, ""},
      {"X SBBH=R01", false, ""},
      {"BBMC=R01", false, ""},
  };
  for (const Case& c : cases) {
    // The preset text shows that a line without the name leaves the value as it was.
    std::string value = "untouched";
    EXPECT_EQ(SeekTokenID(c.line, "SBBH", value), c.found) << c.line;
    EXPECT_EQ(value, c.found ? c.value : "untouched") << c.line;
  }
  const std::vector<std::string> lines = {"[SYSTEMINFO]", "ExpVer=3", "BBMC=(\"A\",\"B\")", "SBBH=(\"1\",\"2\")"};
  std::string value;
  // The overload for several lines returns the index of the matching line counted from 0, or -1
  // when none matches.
  EXPECT_EQ(SeekTokenID(lines, "SBBH", value), 3);
  EXPECT_EQ(value, "(\"1\",\"2\")");
  EXPECT_EQ(SeekTokenID(lines, "TYPE", value), -1);
}

}  // namespace
