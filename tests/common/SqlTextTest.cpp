/*
 * Checks the helpers that turn values into SQL text by comparing their exact output, with no
 * database involved. Strings become quoted literals, numbers a canonical form, and two years a
 * table suffix. A value with no faithful text form must raise instead of being altered.
 */
#include "common/SqlText.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/vcl/System.h"

TEST(SqlText, QuoteLiteralDoublesSingleQuotesAndNothingElse) {
  const struct {
    std::string value;
    const char* quoted;
  } cases[] = {
      {"", "''"},
      {"A01", "'A01'"},
      {"O'Brien", "'O''Brien'"},
      {"''", "''''''"},
      {"x'; DROP TABLE HZDWZD; --", "'x''; DROP TABLE HZDWZD; --'"},
      {"C:\\dir\\", "'C:\\dir\\'"},            // backslashes are plain characters
      {"\xE4\xB8\xAD\"", "'\xE4\xB8\xAD\"'"},  // UTF-8 and double quotes as they are
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteLiteral(c.value), c.quoted) << c.value;
  // The length 10 is passed because a std::string built from the bare literal would stop at the
  // NUL and hold just "a", which quotes without error.
  EXPECT_THROW(QuoteLiteral(std::string("a\0' OR 1=1", 10)), Exception);
}

TEST(SqlText, SqlNumberIsCanonicalAndRefusesNonFinite) {
  EXPECT_EQ(SqlNumber(12.5), "12.5");
  EXPECT_EQ(SqlNumber(-0.001), "-0.001");
  EXPECT_EQ(SqlNumber(1e20), "1e+20");
  EXPECT_EQ(SqlNumber(3), "3");
  EXPECT_EQ(SqlNumber(-42LL), "-42");
  EXPECT_THROW(SqlNumber(std::nan("")), EConvertError);
  EXPECT_THROW(SqlNumber(HUGE_VAL), EConvertError);
}

TEST(SqlText, YearSuffixOnlyForAnEarlierWorkYear) {
  const struct {
    const char* work;
    const char* current;
    const char* suffix;
  } cases[] = {
      {"2023", "2024", "2023"},
      {"2024", "2024", ""},
      {"2025", "2024", ""},
      {"", "2024", ""},  // an empty year sorts first, and adds nothing anyway
      {"999", "2024", ""},   // ordinal: "999" sorts after "2024"
      {"2024", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(YearSuffix(c.work, c.current), c.suffix) << c.work << " / " << c.current;
}
