// The calculation-formula language of report objects.
//
// A formula computes one cell of a report from other cells of the same
// report. Grammar (blanks anywhere between tokens; letters in either case):
//
//   formula  := ['='] expr
//   expr     := term { ('+' | '-') term }
//   term     := unary { ('*' | '/') unary }
//   unary    := ('+' | '-') unary | primary
//   primary  := number | cell | call | '(' expr ')'
//   number   := digits ['.' digits] [('e'|'E') ['+'|'-'] digits]   (or '.' digits)
//   cell     := ['$'] letters ['$'] digits          A1 notation: column A = 1, row 1 = 1
//   call     := SUM '(' arg { ',' arg } ')'         arg := cell ':' cell | expr
//             | ABS '(' expr ')'
//             | ROUND '(' expr ',' expr ')'          half away from zero, n decimals
//
// A cell that holds no number reads as 0. Division by zero gives 0, as an
// empty divisor cell is common in a report (a ratio of a unit that has no
// data yet). Anything else that does not follow the grammar raises
// EFormulaError; no partial result is ever returned.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/System.h"

class EFormulaError : public Exception {
 public:
  using Exception::Exception;
};

// Reads the number of the cell at (row, column), both 1-based.
using TCellReader = std::function<double(int row, int col)>;

double EvaluateFormula(const std::string& formula, const TCellReader& cell);

// The cells a formula reads (ranges expanded), in order of appearance;
// raises EFormulaError as EvaluateFormula does.
struct TCellRef {
  int Row = 0;
  int Col = 0;
  bool operator==(const TCellRef&) const = default;
};
std::vector<TCellRef> FormulaCells(const std::string& formula);

// The surface form of a formula: trimmed, cell references and the names of
// the functions above upper-cased, everything else (quoted texts included)
// left as written. Never throws, also for text that is not a formula.
std::string NormalizeFormula(const std::string& formula);
