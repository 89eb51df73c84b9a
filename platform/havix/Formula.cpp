/*
 * Computes a formula by recursive descent while parsing it, so no tree is kept and the text is
 * parsed anew for each evaluation. One parser serves two uses: given a cell reader it yields the
 * value, given a cell list it records the references in the order they are read. The position in
 * the text is the state its methods share, and each leaves it just past what it consumed.
 * NormalizeFormula works on single words without the parser, which is why it also takes text that
 * is not a formula.
 */
#include "platform/havix/Formula.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// A SUM over more cells than any report sheet has is a typo, not a formula.
constexpr long kMaxRangeCells = 1'000'000;

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

class TParser {
 public:
  TParser(const std::string& text, const TCellReader* reader, std::vector<TCellRef>* cells)
      : FText(text), FReader(reader), FCells(cells) {}

  double Formula() {
    skipBlanks();
    if (peek() == '=') ++FPos;
    const double value = expr();
    skipBlanks();
    if (FPos != FText.size()) fail("unexpected text");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw EFormulaError("Formula error at character " + std::to_string(FPos + 1) + ": " + what + " in \"" +
                        FText + "\"");
  }
  // The end of the text reads as '\0', so callers can test the next character without a bounds
  // check.
  char peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
  void skipBlanks() {
    while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') ++FPos;
  }
  // Skips blanks even when it returns false, so a failed attempt may still move the position past
  // them.
  bool accept(char c) {
    skipBlanks();
    if (peek() != c) return false;
    ++FPos;
    return true;
  }
  void expect(char c) {
    if (!accept(c)) fail(std::string("'") + c + "' expected");
  }

  // Loops instead of recursing on the right, which makes the operators left-associative: 8-3-2
  // gives 3, not 7.
  double expr() {
    double value = term();
    for (;;) {
      if (accept('+')) value += term();
      else if (accept('-')) value -= term();
      else return value;
    }
  }
  double term() {
    double value = unary();
    for (;;) {
      if (accept('*')) {
        value *= unary();
      } else if (accept('/')) {
        const double divisor = unary();
        // Only the quotient becomes 0 and the term goes on, so 5/0*3 is 0 while 1+5/0 is 1.
        value = divisor == 0.0 ? 0.0 : value / divisor;
      } else {
        return value;
      }
    }
  }
  // Signs bind tighter than * and / and may be stacked, so 2*-3 is -6 and --3 is 3.
  double unary() {
    if (accept('+')) return unary();
    if (accept('-')) return -unary();
    return primary();
  }
  double primary() {
    skipBlanks();
    const char c = peek();
    if (c == '(') {
      ++FPos;
      const double value = expr();
      expect(')');
      return value;
    }
    if (isDigit(c) || c == '.') return number();
    if (isLetter(c) || c == '$') {
      // A name is a call only if '(' follows, possibly after blanks; otherwise the position goes
      // back to the start and the same letters are read as a column. For A1 the word is "A", the
      // next character is '1', and cell() starts again at the A.
      const size_t start = FPos;
      std::string word;
      while (isLetter(peek())) word += upper(FText[FPos++]);
      skipBlanks();
      if (!word.empty() && peek() == '(') return call(word);
      FPos = start;
      const TCellRef ref = cell();
      return read(ref);
    }
    fail(c ? "unexpected character" : "unexpected end");
  }
  double number() {
    const size_t start = FPos;
    while (isDigit(peek())) ++FPos;
    if (peek() == '.') {
      ++FPos;
      while (isDigit(peek())) ++FPos;
    }
    if (FPos == start + 1 && FText[start] == '.') fail("number expected");
    if (peek() == 'e' || peek() == 'E') {
      // Looks ahead before consuming the 'e': without a digit after it, the exponent is not taken
      // and the letter is left for the caller, which rejects it as stray text.
      size_t at = FPos + 1;
      if (at < FText.size() && (FText[at] == '+' || FText[at] == '-')) ++at;
      if (at < FText.size() && isDigit(FText[at])) {
        FPos = at;
        while (isDigit(peek())) ++FPos;
      }
    }
    const double value = std::strtod(FText.substr(start, FPos - start).c_str(), nullptr);
    if (!std::isfinite(value)) fail("number out of range");
    return value;
  }
  TCellRef cell() {
    skipBlanks();
    if (peek() == '$') ++FPos;
    long col = 0;
    int letters = 0;
    while (isLetter(peek())) {
      // Letters are base-26 digits running from 1 to 26: AB is 1*26+2 = 28. The limits of three
      // letters here and nine digits below keep both coordinates within int.
      col = col * 26 + (upper(FText[FPos++]) - 'A' + 1);
      if (++letters > 3) fail("column too long");
    }
    if (letters == 0) fail("cell expected");
    if (peek() == '$') ++FPos;
    long row = 0;
    int digits = 0;
    while (isDigit(peek())) {
      row = row * 10 + (FText[FPos++] - '0');
      if (++digits > 9) fail("row too long");
    }
    if (digits == 0 || row < 1) fail("row expected");
    // Rejects a longer word that merely begins like a cell, such as A1B or A1_X.
    if (isLetter(peek()) || peek() == '_') fail("not a cell");
    return {static_cast<int>(row), static_cast<int>(col)};
  }
  double read(const TCellRef& ref) {
    // References are recorded here and not in cell(), so sumArgument can try out a cell and back
    // off without leaving an entry in the list.
    if (FCells) FCells->push_back(ref);
    return FReader ? (*FReader)(ref.Row, ref.Col) : 0.0;
  }
  double call(const std::string& name) {
    expect('(');
    double value = 0;
    if (name == "SUM") {
      do value += sumArgument();
      while (accept(','));
    } else if (name == "ABS") {
      value = std::fabs(expr());
    } else if (name == "ROUND") {
      const double x = expr();
      expect(',');
      const double places = expr();
      if (places < -15 || places > 15) fail("ROUND places out of range");
      // Fractional places are cut towards zero, and negative ones round left of the point: for
      // 12.5 with -1 the scale is 0.1, 1.25 rounds to 1 and the result is 10.
      const double scale = std::pow(10.0, std::trunc(places));
      value = std::round(x * scale) / scale;
    } else {
      fail("unknown function " + name);
    }
    expect(')');
    return value;
  }
  // A range A1:B3 or any expression.
  double sumArgument() {
    skipBlanks();
    const size_t start = FPos;
    if (isLetter(peek()) || peek() == '$') {
      // Tries a range first, because its first corner looks just like the start of an expression.
      // In SUM(A1+B1) no ':' follows A1, so the position is reset and expr() reads the whole
      // argument. An oversized range also ends in the catch; expr() then stops at the ':' and the
      // caller's check for ')' raises the error.
      try {
        const TCellRef first = cell();
        if (accept(':')) {
          const TCellRef last = cell();
          return range(first, last);
        }
      } catch (const EFormulaError&) {
        // not a range; parse it again as an expression below
      }
      FPos = start;
    }
    return expr();
  }
  double range(TCellRef a, TCellRef b) {
    // The corners may come in either order: B3:A1 covers the same six cells as A1:B3.
    const int r1 = std::min(a.Row, b.Row), r2 = std::max(a.Row, b.Row);
    const int c1 = std::min(a.Col, b.Col), c2 = std::max(a.Col, b.Col);
    // Checked before the first read, so a rejected range neither calls the reader nor adds to the
    // cell list.
    if (static_cast<long>(r2 - r1 + 1) * (c2 - c1 + 1) > kMaxRangeCells) fail("range too large");
    double sum = 0;
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) sum += read({r, c});
    return sum;
  }

  // Held by reference, so the text must outlive the parser; both entry points pass their own
  // parameter.
  const std::string& FText;
  const TCellReader* FReader;
  std::vector<TCellRef>* FCells;
  size_t FPos = 0;
};

// Tests the shape of the whole word and not the limits on the row, since it decides about letter
// case alone.
bool isCellWord(const std::string& word) {
  size_t i = 0;
  if (i < word.size() && word[i] == '$') ++i;
  const size_t lettersBegin = i;
  while (i < word.size() && isLetter(word[i])) ++i;
  if (i == lettersBegin || i - lettersBegin > 3) return false;
  if (i < word.size() && word[i] == '$') ++i;
  const size_t digitsBegin = i;
  while (i < word.size() && isDigit(word[i])) ++i;
  return i > digitsBegin && i == word.size();
}

bool isFunctionName(const std::string& upperWord) {
  return upperWord == "SUM" || upperWord == "ABS" || upperWord == "ROUND";
}

}  // namespace

double EvaluateFormula(const std::string& formula, const TCellReader& cell) {
  TParser parser(formula, &cell, nullptr);
  return parser.Formula();
}

std::vector<TCellRef> FormulaCells(const std::string& formula) {
  std::vector<TCellRef> cells;
  // Without a reader each cell counts as 0, yet the whole text is still parsed, so no reference is
  // skipped. Checks on computed values, such as the places of ROUND, see those zeros too.
  TParser parser(formula, nullptr, &cells);
  parser.Formula();
  return cells;
}

std::string NormalizeFormula(const std::string& formula) {
  size_t begin = 0, end = formula.size();
  while (begin < end && static_cast<unsigned char>(formula[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(formula[end - 1]) <= ' ') --end;
  std::string out;
  out.reserve(end - begin);
  size_t i = begin;
  while (i < end) {
    const char c = formula[i];
    if (c == '"' || c == '\'') {  // quoted text stays as written
      const size_t close = formula.find(c, i + 1);
      const size_t stop = close == std::string::npos || close >= end ? end : close + 1;
      out.append(formula, i, stop - i);
      i = stop;
    } else if (isLetter(c) || c == '$' || c == '_') {
      size_t j = i;
      while (j < end && (isLetter(formula[j]) || isDigit(formula[j]) || formula[j] == '$' || formula[j] == '_' ))
        ++j;
      std::string word = formula.substr(i, j - i);
      std::string upperWord;
      for (char w : word) upperWord += upper(w);
      // Other words keep their case. In 1e5 the digit is copied first and e5 then passes as a cell
      // word, giving 1E5, which number() reads as the same value.
      if (isCellWord(word) || isFunctionName(upperWord)) word = upperWord;
      out += word;
      i = j;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}
