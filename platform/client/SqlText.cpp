#include "platform/client/SqlText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

namespace mvtl::client {

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
// ASCII only, whatever the locale: every statement's every character passes here.
constexpr bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// The server's identifiers also take every non-ASCII byte.
constexpr bool IsIdentChar(char c) { return IsWordChar(c) || static_cast<unsigned char>(c) >= 0x80; }

// Moves i past a comment starting at i, if there is one; false when an
// unterminated block comment runs to the end. With `nested` (the server's
// rule) each "/*" inside a block comment needs its own "*/".
bool SkipComment(const std::string& s, size_t& i, bool& skipped, bool nested) {
  skipped = false;
  const bool two = i + 1 < s.size();
  if (two && s[i] == '-' && s[i + 1] == '-') {
    while (i < s.size() && s[i] != '\n') ++i;
    skipped = true;
  } else if (two && s[i] == '/' && s[i + 1] == '*') {
    int depth = 1;
    i += 2;
    while (depth > 0) {
      if (i + 1 >= s.size()) return false;
      if (s.compare(i, 2, "*/") == 0) {
        --depth;
        i += 2;
      } else if (nested && s.compare(i, 2, "/*") == 0) {
        ++depth;
        i += 2;
      } else {
        ++i;
      }
    }
    skipped = true;
  }
  return true;
}

}  // namespace

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive equality of a word with an upper-case keyword.
bool IsKeyword(const std::string& sql, size_t at, size_t length, const char* keyword) {
  for (size_t k = 0; k < length; ++k) {
    char c = sql[at + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (keyword[k] != c) return false;
  }
  return keyword[length] == '\0';
}

// The end of the number starting at i, or npos when what starts there is
// no plain number (1abc, 0x1F).
size_t NumberEnd(const std::string& s, size_t i, bool& real) {
  size_t j = i;
  real = false;
  while (j < s.size() && IsDigit(s[j])) ++j;
  if (j < s.size() && s[j] == '.') {
    real = true;
    ++j;
    while (j < s.size() && IsDigit(s[j])) ++j;
  }
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < s.size() && IsDigit(s[k])) {
      real = true;
      j = k;
      while (j < s.size() && IsDigit(s[j])) ++j;
    }
  }
  if (j < s.size() && (IsIdentChar(s[j]) || s[j] == '.')) return std::string::npos;
  return j;
}

// The value of a plain number, or nothing when it does not fit its type.
std::optional<TValue> NumberValue(const char* first, const char* last, bool real) {
  if (!real) {
    std::int64_t i = 0;
    auto res = std::from_chars(first, last, i);
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return TValue(i);
  }
  double d = 0;
  auto res = std::from_chars(first, last, d);
  if (res.ec != std::errc() || res.ptr != last || !std::isfinite(d)) return std::nullopt;
  return TValue(d);
}

}  // namespace

namespace {

// What the one pass does with a byte: most of a statement is copied into
// the shape as it stands, a run at a time.
enum TCharClass : unsigned char {
  kOther = 0,  // a mark that needs a look of its own
  kBlank = 1,
  kIdent = 2,  // letters, '_' and every non-ASCII byte
  kDigit = 4,
  kPlain = 8,  // punctuation copied as it stands: ( ) , = < > + * and the like
};

constexpr std::array<TCharClass, 256> MakeCharClasses() {
  std::array<TCharClass, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    if (IsBlank(ch)) t[c] = kBlank;
    else if (IsDigit(ch)) t[c] = kDigit;
    else if (IsIdentChar(ch)) t[c] = kIdent;
    else if (c > ' ' && c < 0x7f) t[c] = kPlain;
    else t[c] = kOther;
  }
  for (char c : {'\'', '"', '`', '[', '-', '/', ';', '$', '.', '?', ':', '@'}) t[static_cast<unsigned char>(c)] = kOther;
  return t;
}

constexpr std::array<TCharClass, 256> kCharClass = MakeCharClasses();

TCharClass ClassOf(char c) { return kCharClass[static_cast<unsigned char>(c)]; }

}  // namespace

namespace {

// A text literal from the quote at i; i ends past it. False when it is not
// closed. With `escapes` (E'..') a backslash escapes the next character.
bool ScanText(const std::string& sql, size_t& i, bool escapes, std::string& value) {
  const size_t n = sql.size();
  ++i;
  for (;;) {
    if (i >= n) return false;
    if (escapes && sql[i] == '\\') {
      i += 2;
      continue;
    }
    // The plain run up to the next quote (or backslash) in one piece.
    size_t stop = escapes ? sql.find_first_of("'\\", i) : sql.find('\'', i);
    if (stop == std::string::npos) return false;
    value.append(sql, i, stop - i);
    i = stop;
    if (sql[i] != '\'') continue;
    if (i + 1 < n && sql[i + 1] == '\'') {
      value += '\'';
      i += 2;
      continue;
    }
    ++i;
    return true;
  }
}

// Whether a quote at i opens an E'..' text (server) or an X'..' blob (SQLite).
bool PrefixedQuote(const std::string& sql, size_t i, bool postgres, bool& escapes, bool& blob) {
  const bool prefixed = i > 0 && (i < 2 || !IsIdentChar(sql[i - 2]));
  escapes = postgres && prefixed && (sql[i - 1] == 'E' || sql[i - 1] == 'e');
  blob = !postgres && prefixed && (sql[i - 1] == 'X' || sql[i - 1] == 'x');
  return escapes || blob;
}

bool StartsNumber(const std::string& sql, size_t i) {
  const char c = sql[i];
  return (IsDigit(c) || (c == '.' && i + 1 < sql.size() && IsDigit(sql[i + 1]))) &&
         (i == 0 || (!IsIdentChar(sql[i - 1]) && sql[i - 1] != '.'));
}

// The one pass; with `layout`, also where the literals of the shape, the
// first word and the statement's text stand in `sql`.
bool Parse(const std::string& sql, bool postgres, TStatement& st, TStatementReader::TLayout* layout) {
  std::vector<TStatementReader::TSlot>* slots = nullptr;
  if (layout) {
    layout->Slots.clear();  // keeps its room for the next text
    layout->VerbEnd = layout->TextBegin = layout->TextTail = 0;
    slots = &layout->Slots;
  }
  std::string& shape = st.Shape;
  shape.clear();
  shape.reserve(sql.size());
  st.Literals.clear();
  st.Shaped = false;
  const size_t n = sql.size();
  size_t i = 0;
  size_t end = std::string::npos;  // position of the terminating ';'
  bool any = false;
  bool ownMarkers = false;  // '?', ':name', '@name' of the text itself
  bool namesOnly = false;   // after a BY: numbers name result columns
  bool verbSeen = false;
  bool write = false;
  char last = 0;            // the last character of the shape that is not a blank
  while (i < n) {
    const char c = sql[i];
    const TCharClass cls = ClassOf(c);
    if (cls == kPlain && end == std::string::npos) {
      size_t j = i + 1;
      while (j < n && ClassOf(sql[j]) == kPlain) ++j;
      shape.append(sql, i, j - i);
      last = sql[j - 1];
      any = true;
      i = j;
      continue;
    }
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
      shape += ' ';
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      // The server nests block comments: each "/*" inside needs its own "*/".
      int depth = 1;
      i += 2;
      while (depth > 0) {
        if (i + 1 >= n) return false;
        if (sql[i] == '*' && sql[i + 1] == '/') {
          --depth;
          i += 2;
        } else if (postgres && sql[i] == '/' && sql[i + 1] == '*') {
          ++depth;
          i += 2;
        } else {
          ++i;
        }
      }
      shape += ' ';
      continue;
    }
    if (end != std::string::npos) {
      // After the ';' only blanks, comments and further ';' may follow.
      if (cls == kBlank || c == ';') {
        ++i;
        continue;
      }
      return false;
    }
    if (c == ';') {
      end = i++;
      continue;
    }
    if (cls == kBlank) {
      size_t j = i + 1;
      while (j < n && ClassOf(sql[j]) == kBlank) ++j;
      shape.append(sql, i, j - i);
      i = j;
      continue;
    }
    any = true;
    if (c == '\'') {
      bool escapes = false, blob = false;
      const bool kept = PrefixedQuote(sql, i, postgres, escapes, blob) || namesOnly;
      const size_t start = i;
      std::string value;
      if (!ScanText(sql, i, escapes, value)) return false;
      if (kept) {
        shape.append(sql, start, i - start);
      } else {
        shape += '?';
        st.Literals.emplace_back(std::move(value));
        if (slots) slots->push_back({start, i, true, last == ',' || last == '('});
      }
      last = '\'';
      continue;
    }
    // SQLite also quotes names in backquotes and square brackets.
    if (c == '"' || (!postgres && (c == '`' || c == '['))) {
      size_t close = sql.find(c == '[' ? ']' : c, i + 1);
      if (close == std::string::npos) return false;
      shape.append(sql, i, close + 1 - i);
      i = close + 1;
      last = c;
      continue;
    }
    if (postgres && c == '$') return false;
    if ((cls == kDigit || c == '.') && StartsNumber(sql, i)) {
      bool real = false;
      const size_t j = NumberEnd(sql, i, real);
      if (j != std::string::npos && !namesOnly) {
        if (auto v = NumberValue(sql.data() + i, sql.data() + j, real)) {
          shape += '?';
          st.Literals.push_back(std::move(*v));
          if (slots) slots->push_back({i, j, false, last == ',' || last == '('});
          i = j;
          last = '0';
          continue;
        }
      }
    }
    if (cls & (kIdent | kDigit)) {
      size_t j = i + 1;
      while (j < n && (ClassOf(sql[j]) & (kIdent | kDigit))) ++j;
      const size_t length = j - i;
      if (!verbSeen) {
        verbSeen = true;
        if (layout) layout->VerbEnd = j;
        write = (length == 6 && (IsKeyword(sql, i, 6, "INSERT") || IsKeyword(sql, i, 6, "UPDATE") ||
                                 IsKeyword(sql, i, 6, "DELETE"))) ||
                (length == 7 && IsKeyword(sql, i, 7, "REPLACE"));
      }
      if (length == 2 && IsKeyword(sql, i, 2, "BY")) namesOnly = true;
      if (length == 4 && (last == ',' || last == '(') && !namesOnly && IsKeyword(sql, i, 4, "NULL")) {
        shape += '?';
        st.Literals.emplace_back(std::monostate{});
        if (slots) slots->push_back({i, j, false, true});
      } else {
        shape.append(sql, i, length);
      }
      i = j;
      last = 'a';
      continue;
    }
    if (c == '?' || c == ':' || c == '@' || c == '$') ownMarkers = true;
    shape += c;
    last = c;
    ++i;
  }
  if (!any) return false;
  size_t first = 0;
  size_t stop = end == std::string::npos ? n : end;
  while (first < stop && IsBlank(sql[first])) ++first;
  while (stop > first && IsBlank(sql[stop - 1])) --stop;
  st.Text.assign(sql, first, stop - first);
  if (layout) {
    layout->TextBegin = first;
    layout->TextTail = n - stop;
  }
  st.Shaped = !ownMarkers && write;
  return true;
}

}  // namespace

std::optional<TStatement> ParseStatement(const std::string& sql, bool postgres) {
  TStatement st;
  if (!Parse(sql, postgres, st, nullptr)) return std::nullopt;
  return st;
}

bool TStatementReader::Read(const std::string& sql, bool postgres) {
  for (auto t = FTemplates.begin(); t != FTemplates.end(); ++t) {
    if (t->Postgres != postgres || !ReadRepeat(sql, *t)) continue;
    if (t != FTemplates.begin()) {
      std::rotate(FTemplates.begin(), t, std::next(t));
      FFrontShape = false;
    }
    if (!FFrontShape) FStatement.Shape = FTemplates.front().Shape;
    FFrontShape = true;
    FStatement.Shaped = true;  // a text read in full since may have had no shape
    return true;
  }
  FFrontShape = false;
  TLayout layout;
  if (!Parse(sql, postgres, FStatement, &layout)) return false;
  // Only a shaped statement whose literals all follow its first word serves:
  // a NULL in their place before it would be that word.
  if (FStatement.Shaped && (layout.Slots.empty() || layout.Slots.front().Begin >= layout.VerbEnd)) {
    if (FTemplates.size() < kTemplates) FTemplates.emplace_back();
    std::rotate(FTemplates.begin(), std::prev(FTemplates.end()), FTemplates.end());  // the least recently used goes
    TTemplate& t = FTemplates.front();
    t.Text = sql;
    t.Postgres = postgres;
    t.Layout = std::move(layout);
    t.Shape = FStatement.Shape;
    FFrontShape = true;
  }
  return true;
}

// The text between the literals equals the template's, byte for byte, and
// each literal is read where the one pass would read one, with the same
// checks of the characters around it; so the one pass would give the
// template's shape and these literals. One place reads differently after a
// quote than after a number or NULL: a '.' that starts a number.
bool TStatementReader::ReadRepeat(const std::string& sql, const TTemplate& templ) {
  const std::string& t = templ.Text;
  const std::vector<TSlot>& slots = templ.Layout.Slots;
  std::vector<TValue>& literals = FStatement.Literals;
  literals.clear();
  size_t from = 0;  // in the template
  size_t at = 0;    // in sql
  auto same = [&](size_t to) {
    const size_t length = to - from;
    if (sql.size() - at < length || std::memcmp(sql.data() + at, t.data() + from, length) != 0) return false;
    at += length;
    return true;
  };
  for (const TSlot& slot : slots) {
    if (!same(slot.Begin)) return false;
    if (at >= sql.size()) return false;
    const char c = sql[at];
    if (c == '\'') {
      bool escapes = false, blob = false;
      if (PrefixedQuote(sql, at, templ.Postgres, escapes, blob)) return false;
      if (!slot.Text && slot.End < t.size() && t[slot.End] == '.') return false;
      std::string value;
      if (!ScanText(sql, at, false, value)) return false;
      literals.emplace_back(std::move(value));
    } else if (StartsNumber(sql, at)) {
      bool real = false;
      const size_t end = NumberEnd(sql, at, real);
      if (end == std::string::npos) return false;
      std::optional<TValue> v = NumberValue(sql.data() + at, sql.data() + end, real);
      if (!v) return false;
      literals.push_back(std::move(*v));
      at = end;
    } else {
      // NULL, a word of its own.
      if (!slot.NullAllowed || sql.size() - at < 4 || !IsKeyword(sql, at, 4, "NULL") ||
          (at > 0 && IsIdentChar(sql[at - 1])) || (at + 4 < sql.size() && IsIdentChar(sql[at + 4])))
        return false;
      literals.emplace_back(std::monostate{});
      at += 4;
    }
    from = slot.End;
  }
  if (!same(t.size()) || at != sql.size()) return false;
  FStatement.Text.assign(sql, templ.Layout.TextBegin, sql.size() - templ.Layout.TextBegin - templ.Layout.TextTail);
  return true;
}

std::optional<std::string> SingleStatement(const std::string& sql, bool postgres) {
  auto st = ParseStatement(sql, postgres);
  if (!st) return std::nullopt;
  return std::move(st->Text);
}

bool IsTransactionControl(const std::string& statement) {
  size_t i = 0;
  for (;;) {
    while (i < statement.size() && (IsBlank(statement[i]) || statement[i] == '(')) ++i;
    bool skipped = false;
    if (!SkipComment(statement, i, skipped, true)) return false;
    if (!skipped) break;
  }
  size_t j = i;
  while (j < statement.size() && IsWordChar(statement[j])) ++j;
  static constexpr std::string_view kWords[] = {"BEGIN",  "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "END",
                                                "START",  "ABORT",  "VACUUM",   "ATTACH",    "DETACH",  "PRAGMA"};
  for (std::string_view word : kWords)
    if (word.size() == j - i && IsKeyword(statement, i, word.size(), word.data())) return true;
  return false;
}

std::string QuoteLiteral(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::optional<std::vector<std::string>> ParseInList(const std::string& fragment) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < fragment.size() && IsBlank(fragment[i])) ++i;
  };
  skipBlanks();
  if (i + 1 < fragment.size() && (fragment[i] == 'i' || fragment[i] == 'I') &&
      (fragment[i + 1] == 'n' || fragment[i + 1] == 'N')) {
    i += 2;
    skipBlanks();
  }
  if (i >= fragment.size() || fragment[i] != '(') return std::nullopt;
  ++i;
  std::vector<std::string> values;
  skipBlanks();
  if (i < fragment.size() && fragment[i] == ')') {
    ++i;
  } else {
    for (;;) {
      skipBlanks();
      if (i >= fragment.size() || fragment[i] != '\'') return std::nullopt;
      ++i;
      std::string value;
      for (;;) {
        if (i >= fragment.size()) return std::nullopt;
        if (fragment[i] == '\'') {
          if (i + 1 < fragment.size() && fragment[i + 1] == '\'') {
            value += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += fragment[i++];
      }
      values.push_back(value);
      skipBlanks();
      if (i < fragment.size() && fragment[i] == ',') {
        ++i;
        continue;
      }
      if (i < fragment.size() && fragment[i] == ')') {
        ++i;
        break;
      }
      return std::nullopt;
    }
  }
  skipBlanks();
  if (i != fragment.size()) return std::nullopt;
  return values;
}

bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 63) return false;
  for (char c : name)
    if (!IsWordChar(c)) return false;
  return true;
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace mvtl::client
