/*
 * Checks formula evaluation, the listing of the cells a formula reads, and the converter that
 * normalises formula text. Evaluation gets its cell values through a callback, here a fixed sheet,
 * so no database or form is involved. Most checks run over a table of inputs and print the input
 * that failed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/havix/CaObject.h"
#include "platform/havix/Formula.h"

namespace {

// A1 = 1, B1 = 2, C1 = 3, A2 = 10, B2 = 20, C2 = 30; every other cell is empty.
double sheet(int row, int col) {
  static const std::map<std::pair<int, int>, double> cells = {
      {{1, 1}, 1}, {{1, 2}, 2}, {{1, 3}, 3}, {{2, 1}, 10}, {{2, 2}, 20}, {{2, 3}, 30}};
  // Keys are row first, then column, both from 1: A2 is {2, 1} and C1 is {1, 3}. A cell not in the
  // map yields 0, which the D9 cases rely on.
  const auto it = cells.find({row, col});
  return it == cells.end() ? 0.0 : it->second;
}

TEST(HavixFormula, EvaluatesArithmeticOverCells) {
  struct Case {
    std::string formula;
    double value;
  };
  // A SUM argument may be a range, a number or an expression: SUM(A1:A2, 5, B1*2) is 1 + 10 + 5 +
  // 4 = 20. ROUND(-2.5, 0) giving -3 pins halves as rounding away from zero.
  const std::vector<Case> cases = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"10-4-3", 3},          // left-associative
      {"12/4/3", 1},
      {"-A1+ +B1", 1},
      {"2*-3", -6},
      {"=A1+B2", 21},
      {" a1 * c2 ", 30},
      {"$A$2+B$1", 12},
      {"SUM(A1:C2)", 66},
      {"sum(C2:A1)", 66},      // reversed range
      {"SUM(A1:A2, 5, B1*2)", 20},
      {"SUM(A1)", 1},
      {"D9+1", 1},             // an empty cell reads 0
      {"A1/D9", 0},            // division by an empty cell
      {"ABS(A1-B2)", 19},
      {"ROUND(2/3, 2)", 0.67},
      {"ROUND(-2.5, 0)", -3},
      {"1.5e2+.5", 150.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(EvaluateFormula(c.formula, sheet), c.value) << c.formula;
}

TEST(HavixFormula, RejectsWhatIsNotAFormula) {
  for (const char* bad : {"", "1+", "(1+2", "1+2)", "A", "A0", "1A", "AB1C", "FOO(1)", "SUM()", "SUM(A1:)",
                          "1 2", "A1:B2", "ROUND(1)", "SUM(A1:ZZZ999999)", "\"x\"", "1e999"}) {
    EXPECT_THROW(EvaluateFormula(bad, sheet), EFormulaError) << bad;
  }
}

TEST(HavixFormula, ListsTheCellsItReads) {
  // The range is expanded into single cells, and the lower-case c3 counts as C3. The comparison is
  // between vectors, so the order matters too.
  EXPECT_EQ(FormulaCells("A1+SUM(B1:B2)*c3"),
            (std::vector<TCellRef>{{1, 1}, {1, 2}, {2, 2}, {3, 3}}));
}

TEST(HavixFormula, ConverterNormalisesAndNeverThrows) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"  a1+b12 ", "A1+B12"},
      {"sum(a1:$b$3)", "SUM(A1:$B$3)"},
      {"if(a1>0,\"a1 ok\",x)", "if(A1>0,\"a1 ok\",x)"},  // quoted text and other names stay
      {"abcd1+aa1", "abcd1+AA1"},
      {"(((", "((("},
      {"", ""},
  };
  TCaObject converter;
  converter.ConvReportDate = "202401";
  converter.ConvReportCode = "R01";
  for (const Case& c : cases) {
    // Stale text is planted before each conversion, so a converter that left its old result in
    // place, for the empty input say, would fail.
    converter.ConvertedText = "left over";
    converter.SetWGS(c.in);
    EXPECT_EQ(converter.ConvertedText, c.out) << c.in;
  }
}

}  // namespace
