// Text and number helpers of the class-library stand-in.
//
// Rules:
// - Trimming removes blanks and control characters (bytes <= ' '); bytes of
//   multi-byte UTF-8 characters are never removed.
// - Case mapping and case-insensitive comparison touch ASCII letters only.
// - Number parsing is strict and locale-independent: the whole text must match
//   the grammar, with no surrounding blanks (callers trim where a format allows
//   blanks). Integers are "[+-]?d+" within 32 bits; numbers are
//   "[+-]?(d+(.d*)?|.d+)([eE][+-]?d+)?" and must be finite (a value too small
//   for a double reads as 0).
// - FormatNumber writes the shortest text that reads back as the same double,
//   in plain decimals for magnitudes from 1e-6 up to below 1e16 and in
//   exponent form ("1e+20", "1.5e-07") otherwise; "-0" is written "0".
#pragma once

#include <string>

std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b);
// Ordinal comparison after ASCII upper-casing: < 0, 0 or > 0.
int CompareText(const std::string& a, const std::string& b);
// Ordinal comparison of the bytes: < 0, 0 or > 0.
int CompareStr(const std::string& a, const std::string& b);
bool StartsText(const std::string& prefix, const std::string& s);  // ASCII case-insensitive

std::string IntToStr(long long value);
bool TryStrToInt(const std::string& s, int& value);
int StrToIntDef(const std::string& s, int def);
int StrToInt(const std::string& s);  // raises EConvertError naming the text

bool TryParseNumber(const std::string& s, double& value);
double StrToFloat(const std::string& s);  // raises EConvertError naming the text
// Raises EConvertError for infinity and NaN, which have no written form.
std::string FormatNumber(double value);

// Replaces every occurrence of `from` (non-empty) by `to`.
std::string StringReplaceAll(const std::string& s, const std::string& from, const std::string& to);

// Date and time: a broken-down local time, as the receipt stamps need it.
struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0;
};
TDateTimeParts NowParts();  // the local time of day now
// Format letters: "yyyy", "yy", "mm"/"m" month, "dd"/"d", "hh"/"h", "nn"/"n"
// minute, "ss"/"s"; text in double or single quotes is copied without its
// quotes; every other character is copied.
std::string FormatDateTime(const std::string& format, const TDateTimeParts& t);
