#include "platform/vcl/Encoding.h"

#include <gtest/gtest.h>

#include "platform/vcl/System.h"
#include "tests/vcl_text/TempDir.h"

namespace {
const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87";    // two CJK characters, UTF-8
const std::string kChineseGb = "\xD6\xD0\xCE\xC4";          // the same in GB18030
const std::string kEmoji = "\xF0\x9F\x98\x80";              // four bytes in both code pages
const std::string kEmojiGb = "\x94\x39\xFC\x36";
}  // namespace

TEST(Encoding, DecodeTakesUtf8AsIsAndEverythingElseAsGb18030) {
  struct Case {
    std::string bytes;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"plain ascii", "plain ascii", "ASCII"},
      {kChinese + "1", kChinese + "1", "valid UTF-8"},
      {"\xEF\xBB\xBF" + kChinese, kChinese, "BOM dropped"},
      {kChineseGb + "ab", kChinese + "ab", "GB18030 double-byte"},
      {kEmojiGb, kEmoji, "GB18030 four-byte"},
      {"a\x80" + kChineseGb + "\xD6", "a\xEF\xBF\xBD" + kChinese + "\xEF\xBF\xBD", "bad and cut-short bytes become U+FFFD"},
      {"\xC0\xAF", "\xE8\x9C\xA1", "overlong UTF-8 is not UTF-8, so GB18030"},
      {"", "", "empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << c.why;
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));          // cut short
}

TEST(Encoding, EncodeWritesTheCodePage) {
  EXPECT_EQ(EncodeText(kChinese + "x" + kEmoji, TCodePage::Gb18030), kChineseGb + "x" + kEmojiGb);
  EXPECT_EQ(EncodeText(kChinese, TCodePage::Utf8), kChinese);
  EXPECT_EQ(EncodeText("a\xFF" "b", TCodePage::Gb18030), "a?b");  // invalid input byte
  EXPECT_EQ(DecodeText(EncodeText(kChinese + kEmoji, TCodePage::Gb18030)), kChinese + kEmoji);
}

// Three measures are kept apart here: characters, bytes and display columns, where a CJK character
// or an emoji takes two columns.
TEST(Encoding, WidthPaddingAndCuttingNeverSplitACharacter) {
  const std::string mixed = "A" + kChinese + "b";  // widths 1 + 2 + 2 + 1, 8 bytes, 4 characters
  EXPECT_EQ(CharCount(mixed), 4u);
  EXPECT_EQ(DisplayWidth(mixed), 6);
  EXPECT_EQ(DisplayWidth(kEmoji), 2);
  EXPECT_EQ(DisplayWidth("a\xFF"), 2);  // a stray byte counts as one narrow character
  EXPECT_EQ(CharCount("a\xFF"), 2u);

  // Padding goes by columns: mixed is already 8 bytes long but 6 columns wide, so two blanks are
  // still added.
  EXPECT_EQ(PadRight(mixed, 8), mixed + "  ");
  EXPECT_EQ(PadRight(mixed, 6), mixed);
  EXPECT_EQ(PadRight(mixed, 3), mixed);  // wider text is returned whole
  EXPECT_EQ(PadLeft(kChinese, 5), " " + kChinese);

  struct Cut {
    size_t limit;
    std::string byChars, byBytes;
  };
  // The characters of mixed end at bytes 1, 4, 7 and 8. A byte limit of 6 falls inside the second
  // CJK character, so the cut goes back to byte 4, while a limit of 4 characters already takes the
  // whole text.
  const Cut cuts[] = {
      {0, "", ""},
      {1, "A", "A"},
      {2, "A" + kChinese.substr(0, 3), "A"},
      {3, "A" + kChinese, "A"},
      {4, mixed, "A" + kChinese.substr(0, 3)},
      {6, mixed, "A" + kChinese.substr(0, 3)},
      {7, mixed, "A" + kChinese},
      {100, mixed, mixed},
  };
  for (const Cut& c : cuts) {
    EXPECT_EQ(CutChars(mixed, c.limit), c.byChars) << c.limit;
    EXPECT_EQ(CutBytes(mixed, c.limit), c.byBytes) << c.limit;
  }
  // "A" and the first CJK character need 1 + 2 = 3 columns, so a limit of 2 leaves the wide one
  // out.
  EXPECT_EQ(CutWidth(mixed, 2), "A");
  EXPECT_EQ(CutWidth(mixed, 3), "A" + kChinese.substr(0, 3));
}

TEST(Encoding, FilesAreReadDecodedAndFailuresNameTheFile) {
  TempDir dir;
  EXPECT_EQ(ReadFileText(dir.Write("gb.txt", kChineseGb + "\r\n")), kChinese + "\r\n");
  EXPECT_EQ(ReadFileText(dir.Write("bom.txt", "\xEF\xBB\xBF" + kChinese)), kChinese);

  try {
    ReadFileText(dir.Path() + "missing.txt");
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
  }
  EXPECT_THROW(ReadFileText(dir.Path()), EFOpenError);  // a directory
  EXPECT_THROW(WriteFileText(dir.Path() + "no/such/dir.txt", "x", TCodePage::Utf8), EFCreateError);

  WriteFileText(dir.Path() + "out.txt", kChinese, TCodePage::Gb18030);
  EXPECT_EQ(dir.Read("out.txt"), kChineseGb);
}
