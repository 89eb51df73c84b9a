/*
 * Provides text and number helpers: trimming, ASCII case handling, comparison, conversion of
 * integers and floating point numbers, replacement and date formatting. Case folding and number
 * conversion do not depend on the locale, and bytes beyond ASCII pass through case changes
 * unaltered. Number parsing is layered: the Try functions report failure by their result, and
 * StrToInt, StrToIntDef and StrToFloat turn that into an exception or a default. TryParseNumber
 * first checks the grammar, because the later steps index into the text relying on its shape.
 * FormatNumber is its counterpart and writes the shortest digits that read back as the same value.
 */
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/vcl/System.h"

namespace {

// Control characters count as blank too. Without the unsigned cast, UTF-8 bytes above 127 would be
// negative where char is signed and would be trimmed away.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Checks the number grammar and notes where the mantissa digits are.
bool MatchesNumberGrammar(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
  if (intDigits == 0 && fracDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    // An exponent mark needs at least one digit after it, so "1e" and "1e+" fail; LeadingExponent
    // relies on this.
    if (expDigits == 0) return false;
  }
  // The whole text must be used up, so blanks or trailing letters fail. Words such as "inf" and
  // "nan", which from_chars would accept, have already failed for lack of digits.
  return i == s.size();
}

// Decimal exponent of the first significant digit of a grammar-checked text
// (1 for "5", 0 for "0.5", -1 for "0.05"), used to tell overflow from
// underflow when the value is out of a double's range.
long long LeadingExponent(const std::string& s) {
  size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  long long exp10 = 0;
  bool seen = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (s[i] != '0') seen = true;
    // Leading zeros do not count: "0012" gives 2, the same as "12".
    if (seen) ++exp10;
  }
  if (i < s.size() && s[i] == '.') {
    // Each zero after the point lowers the exponent until the first significant digit, as long as
    // the integer part was all zeros.
    for (++i; i < s.size() && IsDigit(s[i]) && !seen; ++i) {
      if (s[i] != '0') seen = true;
      else --exp10;
    }
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i < s.size()) {  // exponent part
    long long e = 0;
    bool negative = false;
    ++i;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    // The cap keeps an exponent of any length from overflowing the integer; at that size only its
    // sign still matters to the caller.
    for (; i < s.size(); ++i) e = std::min<long long>(e * 10 + (s[i] - '0'), 1000000000LL);
    exp10 += negative ? -e : e;
  }
  return exp10;
}

}  // namespace

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

std::string TrimRight(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = AsciiUpper(c);
  return r;
}

std::string LowerCase(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = AsciiLower(c);
  return r;
}

// Compares bytes as unsigned values after folding ASCII letters. When one text is a prefix of the
// other, the shorter comes first: "ab" against "ABC" gives -1.
int CompareText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareStr(const std::string& a, const std::string& b) {
  // compare promises only the sign of its result, so it is reduced to -1, 0 or 1.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ASCII folding never changes the length, so texts of different sizes are ruled out without
// comparing bytes.
bool SameText(const std::string& a, const std::string& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool StartsText(const std::string& prefix, const std::string& s) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

std::string IntToStr(long long value) { return std::to_string(value); }

bool TryStrToInt(const std::string& s, int& value) {
  size_t start = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    start = 1;
  }
  // Rejects empty text and a lone sign.
  if (start == s.size()) return false;
  long long v = 0;
  for (size_t i = start; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    // Tested after each digit, so long input cannot overflow v. The limit is one above the largest
    // int, because the smallest one, -2147483648, needs that magnitude.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  // Rejects "2147483648" without a minus sign, which the loop lets through. The caller's value is
  // written only after this last test.
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToIntDef(const std::string& s, int def) {
  int v;
  // v is uninitialised until the parse succeeds and is read only in that case.
  return TryStrToInt(s, v) ? v : def;
}

int StrToInt(const std::string& s) {
  int v;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}

bool TryParseNumber(const std::string& s, double& value) {
  if (!MatchesNumberGrammar(s)) return false;
  // Reading s[0] is valid because the grammar check has already refused empty text.
  const size_t start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  const bool negative = s[0] == '-';
  double v = 0;
  // from_chars never looks at the locale; it takes neither a sign nor "5." so
  // the mantissa is handed over without a dangling point (a copy only then:
  // every received cell passes here).
  const char* first = s.data() + start;
  const char* last = s.data() + s.size();
  std::string body;
  size_t mantissaEnd = start;
  while (mantissaEnd < s.size() && s[mantissaEnd] != 'e' && s[mantissaEnd] != 'E') ++mantissaEnd;
  if (mantissaEnd > start && s[mantissaEnd - 1] == '.') {
    body = s.substr(start);
    // Removes just the point: "5.e3" becomes "5e3" and "-5." becomes "5", the sign having been
    // skipped by start.
    body.erase(mantissaEnd - 1 - start, 1);
    first = body.data();
    last = first + body.size();
  }
  const auto result = std::from_chars(first, last, v, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range covers both ends. "1e400" has leading exponent 1 + 400 = 401 and fails, while
    // "1e-400" has 1 - 400 = -399 and reads as zero.
    if (LeadingExponent(s) > 0) return false;  // overflow
    v = 0;                                      // underflow reads as zero
  } else if (result.ec != std::errc() || result.ptr != last) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  // The sign was kept apart from the digits and is put back here; on failure the caller's value
  // stays as it was.
  value = negative ? -v : v;
  return true;
}

double StrToFloat(const std::string& s) {
  double v;
  if (!TryParseNumber(s, v)) throw EConvertError("'" + s + "' is not a valid floating point value");
  return v;
}

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) throw EConvertError("A number that is not finite has no written form");
  // Also catches negative zero, which compares equal to 0 and so is written without a sign.
  if (value == 0) return "0";
  // The shortest round-tripping digits come from to_chars in exponent form;
  // they are then laid out in plain decimals where that reads naturally.
  // Every stored cell passes here, so the pieces stay in local buffers.
  char sci[64];
  // One byte is held back for the terminator, which atoi needs below to find the end of the
  // exponent.
  const auto result = std::to_chars(sci, sci + sizeof sci - 1, value, std::chars_format::scientific);
  *result.ptr = '\0';
  const bool negative = sci[0] == '-';
  const char* e = std::find(sci, result.ptr, 'e');
  char digits[64];
  size_t count = 0;
  for (const char* p = sci + (negative ? 1 : 0); p < e; ++p)
    if (*p != '.') digits[count++] = *p;
  const int exp10 = std::atoi(e + 1);
  std::string out;
  out.reserve(32);
  if (negative) out += '-';
  if (exp10 >= -6 && exp10 < 16) {
    // Number of digits before the point. It is meaningful only when exp10 is not negative; the
    // first branch does not use it.
    const size_t whole = static_cast<size_t>(exp10) + 1;
    if (exp10 < 0) {
      out += "0.";
      // For 0.05 the digits are "5" and exp10 is -2, so one zero goes between "0." and the digit.
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out.append(digits, count);
    } else if (whole >= count) {
      out.append(digits, count);
      // Pads whole numbers: 1500 has digits "15" and whole = 4, so two zeros follow.
      out.append(whole - count, '0');
    } else {
      // Here the point falls inside the digits: "12345" with whole = 4 becomes "1234.5".
      out.append(digits, whole);
      out += '.';
      out.append(digits + whole, count - whole);
    }
  } else {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits + 1, count - 1);
    }
    const int a = exp10 < 0 ? -exp10 : exp10;
    out += exp10 < 0 ? "e-" : "e+";
    // The exponent has at least two digits, so 1e-7 is written "1e-07".
    if (a < 10) out += '0';
    out += std::to_string(a);
  }
  return out;
}

std::string StringReplaceAll(const std::string& s, const std::string& from, const std::string& to) {
  // An empty search text would be found at every position without moving pos forward, and the loop
  // would never end.
  if (from.empty()) return s;
  std::string out;
  size_t pos = 0;
  // The search resumes after the match in the source, so inserted text is never searched again:
  // replacing "aa" by "b" in "aaa" gives "ba".
  for (size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size())
    out.append(s, pos, hit - pos).append(to);
  return out.append(s, pos, std::string::npos);
}

TDateTimeParts NowParts() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  TDateTimeParts t;
  // The C library counts years from 1900 and months from 0, hence the two corrections.
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  return t;
}

std::string FormatDateTime(const std::string& format, const TDateTimeParts& t) {
  const auto two = [](int v) {
    std::string digits = v < 10 ? "0" : "";
    digits += std::to_string(v);
    return digits;
  };
  std::string out;
  for (size_t i = 0; i < format.size();) {
    const char c = AsciiLower(format[i]);
    // Length of the run of equal letters, ignoring case; it selects between the short and the
    // padded form of a field.
    size_t run = 1;
    while (i + run < format.size() && AsciiLower(format[i + run]) == c) ++run;
    if (format[i] == '"' || format[i] == '\'') {
      const size_t close = format.find(format[i], i + 1);
      // Quoted text is copied as it stands, without the quotes; if the closing quote is absent,
      // the rest of the format is taken as literal.
      const size_t end = close == std::string::npos ? format.size() : close;
      out.append(format, i + 1, end - i - 1);
      i = end == format.size() ? end : end + 1;
      continue;
    }
    int value = -1;
    switch (c) {
      case 'y':
        if (run >= 4) {
          out += std::to_string(t.Year);
          run = 4;
        } else {
          out += two(t.Year % 100);
          // One to three letters give a two-digit year and use up at most two letters: "yy" for
          // 2007 writes "07".
          run = std::min<size_t>(run, 2);
        }
        i += run;
        continue;
      // 'm' is always the month; minutes are written with 'n'.
      case 'm': value = t.Month; break;
      case 'd': value = t.Day; break;
      case 'h': value = t.Hour; break;
      case 'n': value = t.Minute; break;
      case 's': value = t.Second; break;
      default: break;
    }
    // A value still at -1 means the letter is no field, so one character is copied with its
    // original case.
    if (value < 0) {
      out += format[i++];
      continue;
    }
    // At most two letters form one field, and the rest start a new one: for day 5, "d" gives "5",
    // "dd" gives "05" and "ddd" gives "055".
    run = std::min<size_t>(run, 2);
    out += run == 2 ? two(value) : std::to_string(value);
    i += run;
  }
  return out;
}
