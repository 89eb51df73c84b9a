/*
 * Checks the conversion between UTF-8 and GB18030, the measuring and cutting of UTF-8 text, and
 * reading and writing whole files in a given code page. Decoding is strict and reports the file
 * and line of the bad bytes, while encoding puts a question mark for what it cannot write. Tables
 * of byte strings pin down single cases, and outside Windows a wide sweep compares the codec with
 * iconv. The file tests then run the same conversions through a temporary folder.
 */
#include "platform/vcl/Encoding.h"

#include <gtest/gtest.h>

#include "platform/vcl/System.h"
#include "tests/support/TempFolder.h"

#ifndef _WIN32
#include <iconv.h>

#include <memory>
#endif

namespace {
const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87";    // two CJK characters, UTF-8
const std::string kChineseGb = "\xD6\xD0\xCE\xC4";          // the same in GB18030
const std::string kEmoji = "\xF0\x9F\x98\x80";              // four bytes in both code pages
const std::string kEmojiGb = "\x94\x39\xFC\x36";
}  // namespace

TEST(Encoding, DecodeReadsTheCodePageItIsGivenAndRefusesInvalidBytes) {
  const TCodePage utf8 = TCodePage::Utf8, gb = TCodePage::Gb18030;
  // A badLine of 0 means the bytes must decode to text. Any other value is the line, counted from
  // 1, that the exception must name, and text is then ignored.
  struct Case {
    std::string bytes;
    TCodePage cp;
    std::string text;  // when badLine is 0
    int badLine;
    const char* why;
  };
  const Case cases[] = {
      {"plain ascii", gb, "plain ascii", 0, "ASCII is the same in both"},
      {kChinese + "1", utf8, kChinese + "1", 0, "UTF-8"},
      {kChineseGb + "ab", gb, kChinese + "ab", 0, "GB18030 double-byte"},
      {"\xD4\xAA\xD0\xA1", gb, "元小", 0, "GBK that happens to be valid UTF-8 stays GBK"},
      {"\xD4\xAA\xD0\xA1", utf8, "Ԫ" "С", 0, "and the same bytes as UTF-8"},
      {"\xEF\xBB\xBF" + kChinese, gb, kChinese, 0, "a BOM means UTF-8 and is dropped"},
      {"", gb, "", 0, "empty"},
      {"a\r\nb\nca\xCC\x81\xE9", utf8, "", 3, "one Latin-1 byte in UTF-8"},
      {"x\n" + kChinese.substr(0, 5), utf8, "", 2, "UTF-8 cut off inside the last character"},
      {"\xC0\xAF", utf8, "", 1, "overlong UTF-8"},
      {"a\rb\r\n\xD6\xD0\x80", gb, "", 3, "a byte no GB18030 sequence starts with; CR alone ends a line"},
      {"\n\n\xD6", gb, "", 3, "GB18030 cut short by the end"},
      {"\xEF\xBB\xBF" "\n" + kChineseGb, gb, "", 2, "a BOM makes GB18030 bytes invalid"},
      {kEmojiGb, gb, kEmoji, 0, "GB18030 four-byte, beyond the BMP"},
      {"\xA2\xE3\xA8\xBF\xA8\xBC", gb, "€ǹḿ", 0, "two-byte codes where GBK has private-use characters"},
      {"\xFE\x51\xA6\xD9", gb, "\xF0\xA0\x82\x87︐", 0, "a two-byte code beyond the BMP, a vertical form"},
      {"\x81\x30\x81\x30\x84\x31\xA4\x39", gb, "\u0080\uFFFF", 0, "the BMP's first and last four-byte codes"},
      {"ok\n\x84\x31\x82\x36", gb, "", 2, "a four-byte code the standard moved to a two-byte one"},
      {"\xE3\x32\x9A\x36", gb, "", 1, "a four-byte code beyond U+10FFFF"},
      {"\x84\x31\xA5\x30", gb, "", 1, "a four-byte code between the BMP's and the rest"},
      {"\x81\x30\x81", gb, "", 1, "four-byte cut short"},
      {"\x81\x7F", gb, "", 1, "a trail byte no code has"},
  };
  for (const Case& c : cases) {
    if (c.badLine == 0) {
      EXPECT_EQ(DecodeText(c.bytes, c.cp), c.text) << c.why;
      continue;
    }
    try {
      DecodeText(c.bytes, c.cp, "f.txt");
      // ADD_FAILURE records the failure without leaving the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "no exception: " << c.why;
    } catch (const EDecodeError& e) {
      EXPECT_EQ(e.Line(), c.badLine) << c.why;
      EXPECT_EQ(e.FileName(), "f.txt");
      EXPECT_NE(std::string(e.what()).find("f.txt"), std::string::npos) << e.what();
    }
  }
  // These have the right shape for three and four bytes but a forbidden value: ED A0 80 would be
  // U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));          // cut short
}

// Unlike decoding, encoding does not throw here: an invalid byte or a character without a code
// becomes one question mark and the rest of the text is kept.
TEST(Encoding, EncodeWritesTheCodePage) {
  EXPECT_EQ(EncodeText(kChinese + "x", TCodePage::Gb18030), kChineseGb + "x");
  EXPECT_EQ(EncodeText(kChinese, TCodePage::Utf8), kChinese);
  // The literal is split because a hex escape takes every hex digit that follows; written as one,
  // the b would become part of the escape.
  EXPECT_EQ(EncodeText("a\xFF" "b", TCodePage::Gb18030), "a?b");  // invalid input byte
  // € is A2E3 and what GBK lacks four bytes, never 0x80 nor '?'; the private-use
  // character FE51 was before it became 𠂇 has no code left.
  EXPECT_EQ(EncodeText("上海€\xF0\xA0\x80\x80ǹ公司\uE816", TCodePage::Gb18030),
            "\xC9\xCF\xBA\xA3\xA2\xE3\x95\x32\x82\x36\xA8\xBF\xB9\xAB\xCB\xBE?");
  EXPECT_EQ(EncodeText("\xF0\xA0\x82\x87︐\u0080", TCodePage::Gb18030), "\xFE\x51\xA6\xD9\x81\x30\x81\x30");
  EXPECT_EQ(EncodeText(kChinese + "x" + kEmoji, TCodePage::Gb18030), kChineseGb + "x" + kEmojiGb);
  EXPECT_EQ(DecodeText(EncodeText(kChinese + kEmoji, TCodePage::Gb18030), TCodePage::Gb18030), kChinese + kEmoji);
}

#ifndef _WIN32
// The codec is built from glibc's tables; here it is held to glibc itself, on
// every two-byte and four-byte code of the BMP, a stride of the rest, and every
// character of the BMP the other way. The Windows build is compared with this
// one by scripts/windows.sh.
TEST(Encoding, Gb18030IsExactlyGlibcs) {
  // Converts one character with iconv and returns whether all of the input was accepted. Sixteen
  // bytes are ample for one character in either encoding. A new descriptor is opened for each
  // call, so no state is carried over from a refused sequence.
  const auto iconvConvert = [](const char* to, const char* from, const std::string& in, std::string& out) {
    std::unique_ptr<void, int (*)(iconv_t)> cd(iconv_open(to, from), &iconv_close);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    char* outPtr = buffer;
    size_t inLeft = in.size(), outLeft = sizeof buffer;
    // iconv returns a count on success and -1 on failure, so the test is against -1 and not
    // against zero. A sequence cut short also fails this way.
    const bool ok = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    out.assign(buffer, outPtr);
    return ok;
  };
  // The two agree when both refuse the bytes or when both give the same text; accepting what the
  // other refuses is a mismatch.
  const auto decodesAlike = [&](const std::string& bytes) {
    std::string expected, actual;
    const bool valid = iconvConvert("UTF-8", "GB18030", bytes, expected);
    try {
      actual = DecodeText(bytes, TCodePage::Gb18030);
    } catch (const EDecodeError&) {
      return !valid;
    }
    return valid && actual == expected;
  };
  int mismatches = 0;
  // The trail range deliberately takes in bytes such as 7F and FF that end no two-byte code, so
  // refusals are compared as well. The mismatch count runs on through all three loops, and the
  // rising limits of 5, 10 and 15 leave a later loop room to report.
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFF; ++trail)
      if (!decodesAlike({char(lead), char(trail)}) && ++mismatches <= 5) ADD_FAILURE() << std::hex << lead << trail;
  // Turns a running number into a four-byte code whose bytes have 126, 10, 126 and 10 values, the
  // last changing fastest. Number 39419 gives 3, 1, 35 and 9, which is 84 31 A4 39, the code of
  // U+FFFF.
  const auto fourBytes = [](uint32_t index) {
    return std::string{char(0x81 + index / 12600), char(0x30 + index / 1260 % 10), char(0x81 + index / 10 % 126),
                       char(0x30 + index % 10)};
  };
  // Numbers below 39420 are the BMP's and are tried one by one. After that 997 shares no factor
  // with 10 or 126, so the samples vary in every byte position. The end lies beyond the code for
  // U+10FFFF, number 1237575, so codes that must be refused are sampled too.
  for (uint32_t index = 0; index < 0x150000 + 189000; index += index < 39420 ? 1 : 997)
    if (!decodesAlike(fourBytes(index)) && ++mismatches <= 10) ADD_FAILURE() << "four-byte code number " << index;
  for (unsigned cp = 0x80; cp < 0x110000; cp += cp < 0x10000 ? 1 : 331) {
    // Surrogates are not characters and have no valid UTF-8 form to start from.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string utf8, expected;
    AppendUtf8(utf8, cp);
    // iconv fails on a character without a code where EncodeText writes a question mark, so the
    // expected text is put in its terms.
    if (!iconvConvert("GB18030", "UTF-8", utf8, expected)) expected = "?";
    if (EncodeText(utf8, TCodePage::Gb18030) != expected && ++mismatches <= 15) ADD_FAILURE() << "U+" << std::hex << cp;
  }
  EXPECT_EQ(mismatches, 0);
}
#endif

TEST(Encoding, WidthPaddingAndCuttingNeverSplitACharacter) {
  const std::string mixed = "A" + kChinese + "b";  // widths 1 + 2 + 2 + 1, 8 bytes, 4 characters
  EXPECT_EQ(CharCount(mixed), 4u);
  EXPECT_EQ(DisplayWidth(mixed), 6);
  EXPECT_EQ(DisplayWidth(kEmoji), 2);
  EXPECT_EQ(DisplayWidth("a\xFF"), 2);  // a stray byte counts as one narrow character
  EXPECT_EQ(CharCount("a\xFF"), 2u);

  EXPECT_EQ(PadRight(mixed, 8), mixed + "  ");
  EXPECT_EQ(PadRight(mixed, 6), mixed);
  EXPECT_EQ(PadRight(mixed, 3), mixed);  // wider text is returned whole
  EXPECT_EQ(PadLeft(kChinese, 5), " " + kChinese);

  // The limit is a count of characters for byChars and of bytes for byBytes. At 6 bytes the result
  // is still "A" and one Chinese character, 4 bytes, because the next one would need 7.
  struct Cut {
    size_t limit;
    std::string byChars, byBytes;
  };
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
  // The first wide character would bring the width to 3, so a limit of 2 leaves a column unused
  // instead of splitting it.
  EXPECT_EQ(CutWidth(mixed, 2), "A");
  EXPECT_EQ(CutWidth(mixed, 3), "A" + kChinese.substr(0, 3));
}

TEST(Encoding, FilesAreReadDecodedAndFailuresNameTheFile) {
  TTempFolder dir("mvtl-text");
  // The CR LF comes back unchanged: reading a file decodes it but does not convert line ends.
  EXPECT_EQ(ReadFileText(dir.Write("gb.txt", kChineseGb + "\r\n"), TCodePage::Gb18030), kChinese + "\r\n");
  EXPECT_EQ(ReadFileText(dir.Write("bom.txt", "\xEF\xBB\xBF" + kChinese), TCodePage::Gb18030), kChinese);
  const std::string bad = dir.Write("bad.txt", "ok\n\xE9t\xE9\n");
  try {
    ReadFileText(bad, TCodePage::Utf8);
    FAIL() << "no exception";
  } catch (const EDecodeError& e) {
    EXPECT_EQ(e.FileName(), bad);
    EXPECT_EQ(e.Line(), 2);
  }

  try {
    ReadFileText(dir.Folder() + "missing.txt", TCodePage::Utf8);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
  }
  EXPECT_THROW(ReadFileText(dir.Folder(), TCodePage::Utf8), EFOpenError);  // a directory
  EXPECT_THROW(WriteFileText(dir.Folder() + "no/such/dir.txt", "x", TCodePage::Utf8), EFCreateError);

  WriteFileText(dir.Folder() + "out.txt", kChinese, TCodePage::Gb18030);
  // The raw bytes are compared, so the file holds the encoded text with no mark or line end added.
  EXPECT_EQ(dir.Read("out.txt"), kChineseGb);
}
