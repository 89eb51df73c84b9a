#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/vcl/System.h"

TEST(SysUtils, TrimRemovesBlanksAndControlsButNotMultiByteCharacters) {
  EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("\xE3\x80\x80x\xE3\x80\x80"), "\xE3\x80\x80x\xE3\x80\x80");  // ideographic space stays
  EXPECT_EQ(Trim("   "), "");
}

TEST(SysUtils, CaseHelpersTouchAsciiOnly) {
  EXPECT_EQ(UpperCase("abZ1\xC3\xA9"), "ABZ1\xC3\xA9");
  EXPECT_EQ(LowerCase("ABz\xC3\x89"), "abz\xC3\x89");
  EXPECT_TRUE(SameText("SysInfo", "SYSINFO"));
  EXPECT_FALSE(SameText("abc", "abcd"));
  EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_TRUE(StartsText("sbbh", "SBBH=(a)"));
}

TEST(SysUtils, IntegerGrammarIsStrictAnd32Bit) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"+5", true, 5},
      {"-17", true, -17},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"5a", false, 0},
      {"+-5", false, 0},
  };
  for (const Case& c : cases) {
    int v = 12345;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
    EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text;
  }
  EXPECT_THROW(StrToInt("x"), EConvertError);
}

TEST(SysUtils, NumberGrammarIsStrictFiniteAndLocaleFree) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"12.5", true, 12.5},
      {"-0.001", true, -0.001},
      {"+3", true, 3},
      {"5.", true, 5},
      {"-5.e1", true, -50},
      {".5", true, 0.5},
      {"-.5", true, -0.5},
      {"1e3", true, 1000},
      {"1E-3", true, 0.001},
      {"2.5e+2", true, 250},
      {"000.100", true, 0.1},
      {"1e-400", true, 0},  // too small for a double: zero
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"1e400", false, 0},
      {"1e309", false, 0},
      {"", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1.2.3", false, 0},
      {"1,5", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x1p3", false, 0},
      {"1d", false, 0},
      {"--1", false, 0},
  };
  for (const Case& c : cases) {
    double v = 42;
    EXPECT_EQ(TryParseNumber(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 42) << c.text;
  }
  EXPECT_THROW(StrToFloat("1,5"), EConvertError);
}

TEST(SysUtils, FormatNumberIsShortestAndCanonical) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {12.5, "12.5"},
      {-0.001, "-0.001"},
      {1e20, "1e+20"},
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {1000000, "1000000"},
      {123456789012345, "123456789012345"},
      {1e15, "1000000000000000"},
      {1.5e16, "1.5e+16"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.000001, "0.000001"},
      {1.5e-7, "1.5e-07"},
      {-2.5e-300, "-2.5e-300"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;

  // Whatever is written reads back as the same double.
  for (double v : {3.141592653589793, -123.456, 1e-5, 9007199254740993.0, 5e-324, 0.7, 2.0 / 3}) {
    double back = 0;
    ASSERT_TRUE(TryParseNumber(FormatNumber(v), back)) << FormatNumber(v);
    EXPECT_EQ(back, v) << FormatNumber(v);
  }
  EXPECT_THROW(FormatNumber(std::numeric_limits<double>::infinity()), EConvertError);
  EXPECT_THROW(FormatNumber(std::nan("")), EConvertError);
}

TEST(SysUtils, FormatDateTimeStamps) {
  TDateTimeParts t;
  t.Year = 2024;
  t.Month = 3;
  t.Day = 7;
  t.Hour = 9;
  t.Minute = 5;
  t.Second = 0;
  EXPECT_EQ(FormatDateTime("yyyymmdd", t), "20240307");
  EXPECT_EQ(FormatDateTime("hhnnss", t), "090500");
  EXPECT_EQ(FormatDateTime("yy-m-d h:n:s", t), "24-3-7 9:5:0");
  EXPECT_EQ(FormatDateTime("yyyy\"y\"mm", t), "2024y03");
}

TEST(SysUtils, StringReplaceAllReplacesEveryOccurrence) {
  EXPECT_EQ(StringReplaceAll("a\\n\\nb\\n\\n", "\\n\\n", "\n\n"), "a\n\nb\n\n");
  EXPECT_EQ(StringReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(StringReplaceAll("abc", "", "x"), "abc");
}
