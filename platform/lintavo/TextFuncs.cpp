/*
 * Helpers for taking apart short texts: tokens, parameter lists, "name = value" lines and cell
 * ranges, plus the way back from coordinates to cell names. Cutting by character count works on
 * UTF-8 character starts, while the rest compares single bytes. Parsers that return bool write
 * their results only on success, so a caller's variables keep their values after a failure.
 */
#include "platform/lintavo/TextFuncs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// UTF-8 continuation bytes have the bit pattern 10xxxxxx; any other byte starts a character.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets of the starts of the characters of `text`.
std::vector<size_t> characterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isContinuationByte(text[i])) starts.push_back(i);
  }
  return starts;
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// One cell of a range: [$]letters[$]digits, letters at most 3, digits at most 9.
bool parseCell(const std::string& text, int& row, int& col) {
  const std::string cell = trimmed(text);
  size_t i = 0;
  if (i < cell.size() && cell[i] == '$') ++i;
  const size_t lettersBegin = i;
  // Counted before they are summed, so a long run cannot overflow the sum.
  while (i < cell.size() && isLetter(cell[i])) ++i;
  const size_t letters = i - lettersBegin;
  // Three letters and, below, nine digits at most keep both numbers within int.
  if (letters == 0 || letters > 3) return false;
  long column = 0;
  for (size_t at = lettersBegin; at < i; ++at)
    column = column * 26 + (std::toupper(static_cast<unsigned char>(cell[at])) - 'A' + 1);
  if (i < cell.size() && cell[i] == '$') ++i;
  const size_t digitsBegin = i;
  while (i < cell.size() && isDigit(cell[i])) ++i;
  const size_t digits = i - digitsBegin;
  if (digits == 0 || digits > 9 || i != cell.size()) return false;
  long rowNumber = 0;
  for (size_t at = digitsBegin; at < i; ++at) rowNumber = rowNumber * 10 + (cell[at] - '0');
  if (rowNumber < 1) return false;
  row = static_cast<int>(rowNumber);
  col = static_cast<int>(column);
  return true;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// True when text[0] is '(' and its matching ')' is the last character.
bool enclosedInParentheses(const std::string& text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (isQuote(c)) {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
      // The first return to depth 0 decides: in (a)+(b) that happens at the third character, so
      // the outer parentheses are not a pair and must stay.
      if (depth == 0) return i == text.size() - 1;
    }
  }
  return false;
}

// Any byte of a non-ASCII character counts as part of a word, so a name followed by such a
// character is not taken as complete.
bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || isContinuationByte(c) ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool equalNoCase(const std::string& a, size_t offset, const std::string& b) {
  // The offset must not exceed a.size(), or the unsigned subtraction would wrap around.
  if (a.size() - offset < b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[offset + i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// Consumes the text from the front: "a,b" returns "a" and leaves "b". Without a separator the
// whole rest is returned and the text becomes empty, so "a" and "a," look the same afterwards.
std::string asGetToken(std::string& text, const std::string& separator) {
  const size_t at = separator.empty() ? std::string::npos : text.find(separator);
  std::string token;
  if (at == std::string::npos) {
    token.swap(text);
  } else {
    token = text.substr(0, at);
    text.erase(0, at + separator.size());
  }
  return token;
}

std::string asGetToken(std::string& text, char separator) { return asGetToken(text, std::string(1, separator)); }

std::string asRight(const std::string& text, int count) {
  if (count <= 0) return {};
  const std::vector<size_t> starts = characterStarts(text);
  if (static_cast<size_t>(count) >= starts.size()) return text;
  // For "abcde" and 2 there are five starts, so the cut is at starts[3] and "de" remains.
  return text.substr(starts[starts.size() - static_cast<size_t>(count)]);
}

std::string asRightThis(const std::string& text, int n) {
  if (n <= 1) return text;
  const std::vector<size_t> starts = characterStarts(text);
  if (static_cast<size_t>(n) > starts.size()) return {};
  // n is the 1-based number of the first character kept: "abcde" with 3 gives "cde".
  return text.substr(starts[static_cast<size_t>(n) - 1]);
}

std::string AnsiCode(long long number, int width) {
  const bool negative = number < 0;
  // Built from the unsigned magnitude so the smallest value does not overflow.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(number)
                                          : static_cast<unsigned long long>(number);
  std::string digits = std::to_string(magnitude);
  // The sign takes up part of the width: -7 with width 4 leaves room for two zeros and gives -007.
  // A number wider than the width is not cut.
  const int room = width - static_cast<int>(digits.size()) - (negative ? 1 : 0);
  if (room > 0) digits.insert(0, static_cast<size_t>(room), '0');
  return negative ? "-" + digits : digits;
}

bool CellRange(const std::string& range, int& firstRow, int& firstCol, int& lastRow, int& lastCol) {
  const size_t colon = range.find(':');
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  if (colon == std::string::npos) {
    if (!parseCell(range, r1, c1)) return false;
    r2 = r1;
    c2 = c1;
  } else {
    if (range.find(':', colon + 1) != std::string::npos) return false;
    if (!parseCell(range.substr(0, colon), r1, c1) || !parseCell(range.substr(colon + 1), r2, c2)) return false;
  }
  // Orders the corners, so B3:A1 gives rows 1 to 3 and columns 1 to 2; a single cell is its own
  // first and last corner.
  firstRow = std::min(r1, r2);
  lastRow = std::max(r1, r2);
  firstCol = std::min(c1, c2);
  lastCol = std::max(c1, c2);
  return true;
}

std::string ColumnLetters(int col) {
  std::string letters;
  while (col > 0) {
    // There is no zero digit, hence the col - 1 in both steps: 28 gives rest 1, 'B', then col 1
    // gives 'A', making "AB". Zero or a negative column yields an empty text.
    const int rest = (col - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + rest));
    col = (col - 1) / 26;
  }
  return letters;
}

std::string CellID(int row, int col) {
  std::string id;
  // Coordinates outside the sheet have no A1 name, so they are shown in the form R0C3.
  if (row < 1 || col < 1) {
    id = 'R';
    id += std::to_string(row);
    id += 'C';
    id += std::to_string(col);
  } else {
    id = ColumnLetters(col);
    id += std::to_string(row);
  }
  return id;
}

// Splits at commas outside quotes and nested parentheses: (a, f(b,c), 'x,y') gives a, f(b,c) and
// 'x,y', quotes kept. An empty list has no items, but a trailing comma adds an empty one.
std::vector<std::string> SplitParams(const std::string& text) {
  std::string list = trimmed(text);
  while (enclosedInParentheses(list)) list = trimmed(list.substr(1, list.size() - 2));
  std::vector<std::string> items;
  if (list.empty()) return items;
  int depth = 0;
  char quote = 0;
  std::string item;
  for (const char c : list) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (isQuote(c)) {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // Stays at 0 on an unmatched ')', so later commas still separate items.
      if (depth > 0) --depth;
    } else if (c == ',' && depth == 0) {
      items.push_back(trimmed(item));
      item.clear();
      continue;
    }
    item += c;
  }
  items.push_back(trimmed(item));
  return items;
}

std::string GetFuncParamList(const std::string& item) {
  std::string value = trimmed(item);
  if (enclosedInParentheses(value)) value = trimmed(value.substr(1, value.size() - 2));
  // Runs after the parentheses are gone, so ("x") gives x; blanks inside the quotes are kept.
  if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

bool SeekTokenID(const std::string& line, const std::string& id, std::string& value) {
  if (id.empty()) return false;
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (!equalNoCase(line, i, id)) return false;
  i += id.size();
  // The name must end here: looking for Name does not match a line that starts with Names.
  if (i < line.size() && isWordChar(line[i])) return false;
  while (i < line.size() && isBlank(line[i])) ++i;
  // The '=' is optional, so "Name x" and "Name = x" both give x.
  if (i < line.size() && line[i] == '=') ++i;
  while (i < line.size() && isBlank(line[i])) ++i;
  value = trimmed(line.substr(i));
  return true;
}

// Stops at the first matching line and returns its 0-based index; on -1 the value is left
// untouched.
int SeekTokenID(const std::vector<std::string>& lines, const std::string& id, std::string& value) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (SeekTokenID(lines[i], id, value)) return static_cast<int>(i);
  }
  return -1;
}
