#include "platform/client/SqlText.h"

#include <cctype>

namespace mvtl::client {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// The server's identifiers also take every non-ASCII byte.
bool IsIdentChar(char c) { return IsWordChar(c) || static_cast<unsigned char>(c) >= 0x80; }

// Moves i past a comment starting at i, if there is one; false when an
// unterminated block comment runs to the end. With `nested` (the server's
// rule) each "/*" inside a block comment needs its own "*/".
bool SkipComment(const std::string& s, size_t& i, bool& skipped, bool nested) {
  skipped = false;
  if (s.compare(i, 2, "--") == 0) {
    while (i < s.size() && s[i] != '\n') ++i;
    skipped = true;
  } else if (s.compare(i, 2, "/*") == 0) {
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

std::optional<std::string> SingleStatement(const std::string& sql, bool postgres) {
  size_t i = 0;
  size_t end = std::string::npos;  // position of the terminating ';'
  bool any = false;
  while (i < sql.size()) {
    char c = sql[i];
    bool skipped = false;
    if (!SkipComment(sql, i, skipped, postgres)) return std::nullopt;
    if (skipped) continue;
    if (end != std::string::npos) {
      // After the ';' only blanks, comments and further ';' may follow.
      if (IsBlank(c) || c == ';') {
        ++i;
        continue;
      }
      return std::nullopt;
    }
    if (c == ';') {
      end = i++;
      continue;
    }
    if (!IsBlank(c)) any = true;
    if (c == '\'') {
      bool escapes = postgres && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') &&
                     (i < 2 || !IsIdentChar(sql[i - 2]));
      ++i;
      for (;;) {
        if (i >= sql.size()) return std::nullopt;
        if (escapes && sql[i] == '\\') {
          i += 2;
          continue;
        }
        if (sql[i] == '\'') {
          if (i + 1 < sql.size() && sql[i + 1] == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      continue;
    }
    // SQLite also quotes names in backquotes and square brackets.
    if (c == '"' || (!postgres && (c == '`' || c == '['))) {
      size_t close = sql.find(c == '[' ? ']' : c, i + 1);
      if (close == std::string::npos) return std::nullopt;
      i = close + 1;
      continue;
    }
    if (postgres && c == '$') return std::nullopt;
    ++i;
  }
  if (!any) return std::nullopt;
  std::string text = sql.substr(0, end == std::string::npos ? sql.size() : end);
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first);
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
  std::string word = UpperAscii(statement.substr(i, j - i));
  return word == "BEGIN" || word == "COMMIT" || word == "ROLLBACK" || word == "SAVEPOINT" ||
         word == "RELEASE" || word == "END" || word == "START" || word == "ABORT" || word == "VACUUM" ||
         word == "ATTACH" || word == "DETACH" || word == "PRAGMA";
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
