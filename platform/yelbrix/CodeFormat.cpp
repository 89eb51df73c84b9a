/*
 * Splits a graded code into levels by summing segment lengths: with "23", "01" is level 1, "01001"
 * is level 2 and its parent is "01".
 */
#include "platform/yelbrix/CodeFormat.h"

TCodeFormat::TCodeFormat(const std::string& format) {
  for (char c : format) {
    // Reading stops at the first other character, so "22x3" has two levels.
    if (c < '1' || c > '9') break;
    FLengths.push_back(c - '0');
  }
}

int TCodeFormat::SegmentLength(int level) const {
  return level >= 1 && level <= Levels() ? FLengths[static_cast<size_t>(level - 1)] : 0;
}

int TCodeFormat::CodeLength(int level) const {
  int length = 0;
  for (int i = 1; i <= level && i <= Levels(); ++i) length += SegmentLength(i);
  return length;
}

int TCodeFormat::LevelOf(const std::string& code) const {
  if (code.empty()) return 0;
  if (!Graded()) return 1;
  for (int level = 1; level <= Levels(); ++level)
    if (static_cast<int>(code.size()) == CodeLength(level)) return level;
  return 0;
}

std::string TCodeFormat::ParentCode(const std::string& code) const {
  const int level = LevelOf(code);
  if (level <= 1) return {};
  return code.substr(0, static_cast<size_t>(CodeLength(level - 1)));
}
