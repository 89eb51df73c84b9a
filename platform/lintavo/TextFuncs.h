// Text functions of the report-utilities package.
//
// Character positions and counts are in characters (UTF-8 code points), so a
// cut never splits a character. No function throws on bad input: a malformed
// argument gives the empty or "invalid" answer documented at each function.
#pragma once

#include <string>
#include <vector>

// Returns the text before the first `separator` and removes it, with the
// separator, from the front of `text`. With no separator left it returns the
// whole rest and leaves `text` empty. An empty separator takes the whole text.
std::string asGetToken(std::string& text, const std::string& separator);
std::string asGetToken(std::string& text, char separator);

// The last `count` characters of `text` (all of it when shorter; "" for count <= 0).
std::string asRight(const std::string& text, int count);

// The text from character `n` (1-based) to its end; n <= 1 gives the whole
// text, n beyond the end the empty text.
std::string asRightThis(const std::string& text, int n);

// `number` as decimal text left-padded with zeros to `width` characters; a
// minus sign comes before the zeros ("-05"). A wider number is not cut.
std::string AnsiCode(long long number, int width);

// Parses a range in A1 notation ("A1:C12", a single cell "B3", letters in
// either case, optional '$' markers, blanks around the parts ignored). Column
// A is 1, Z 26, AA 27. A reversed range ("C12:A1") is given in order. Returns
// false, leaving the outputs untouched, when the text is not a range.
bool CellRange(const std::string& range, int& firstRow, int& firstCol, int& lastRow, int& lastCol);

// The A1 name of a cell: CellID(12, 3) == "C12". A row or column below 1 has
// no A1 name; the cell is then named "R<row>C<col>" so a message can still
// point at it.
std::string CellID(int row, int col);

// The column letters of a 1-based column number ("" below 1).
std::string ColumnLetters(int col);

// Splits a parameter list such as `("R01", "R02")` or `R01,R02` into its
// items: enclosing parentheses around the whole list are removed (as often as
// they enclose all of it), then the text is split at commas that are outside
// quotes ('...' or "...") and outside nested parentheses; each item is
// trimmed. Quotes stay on the items (GetFuncParamList takes them off). An
// empty list, "" or "()", gives no items; "a,,b" gives an empty middle item.
std::vector<std::string> SplitParams(const std::string& text);

// Reduces one item of a parameter list to its value: trimmed, one pair of
// enclosing parentheses removed, trimmed again, then one pair of surrounding
// matching quotes removed (the text inside the quotes is kept as it is).
std::string GetFuncParamList(const std::string& item);

// Finds the word `id` at the start of `line` (after leading blanks; matched
// without regard to case, and only as a whole word). On a match `value`
// receives the rest of the line after optional blanks, one optional '=' and
// optional blanks (trailing blanks dropped), and the result is true:
// `  SBBH = ("R01")` gives `("R01")`. Otherwise `value` is untouched and the
// result false.
bool SeekTokenID(const std::string& line, const std::string& id, std::string& value);

// The index of the first of `lines` that begins with the word `id` (as
// above), with its value; -1 when none does.
int SeekTokenID(const std::vector<std::string>& lines, const std::string& id, std::string& value);
