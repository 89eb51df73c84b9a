// A graded code structure: one digit per level, the digit being the length
// of that level's code segment ("22" = two levels of two characters: "01",
// "0101"). The empty text, or a text without a digit from 1 to 9 in front,
// is ungraded: every code stands on level 1.
#pragma once

#include <string>
#include <vector>

class TCodeFormat {
 public:
  TCodeFormat() = default;
  explicit TCodeFormat(const std::string& format);

  bool Graded() const { return !FLengths.empty(); }
  int Levels() const { return static_cast<int>(FLengths.size()); }
  // Segment length of a 1-based level (0 outside the structure).
  int SegmentLength(int level) const;
  // Full code length at a 1-based level (0 for level 0).
  int CodeLength(int level) const;
  // The level whose full length the code has; 0 when none (ungraded: 1 for
  // any non-empty code).
  int LevelOf(const std::string& code) const;
  // The code's prefix one level up ("" on level 1 or when not graded).
  std::string ParentCode(const std::string& code) const;

 private:
  std::vector<int> FLengths;
};
