#include "platform/vcl/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>

#include "platform/vcl/Paths.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/System.h"

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  size_t len;
  unsigned minSecond = 0x80, maxSecond = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) minSecond = 0xA0;  // overlong
    if (b0 == 0xED) maxSecond = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) minSecond = 0x90;  // overlong
    if (b0 == 0xF4) maxSecond = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < minSecond || byte(i + 1) > maxSecond) return 0;
  for (size_t k = 2; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return len;
}

// One character's byte length; an invalid byte counts as a character of its own.
size_t CharLength(const std::string& s, size_t i) {
  const size_t len = Utf8SequenceLength(s, i);
  return len == 0 ? 1 : len;
}

int CharWidth(const std::string& s, size_t i) {
  return static_cast<unsigned char>(s[i]) < 0x80 || Utf8SequenceLength(s, i) == 0 ? 1 : 2;
}

// The UTF-8 sequence of `len` bytes at s[i], which is valid, as its code point.
uint32_t CodePointAt(const std::string& s, size_t i, size_t len) {
  const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k])); };
  if (len == 1) return byte(0);
  uint32_t cp = byte(0) & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) cp = cp << 6 | (byte(k) & 0x3F);
  return cp;
}

// GB18030 by the build machine's iconv tables, compiled in: no system's own
// tables decide, so Linux and Windows (where the system may have only GBK)
// read and write the same bytes.
struct TTwoByteCode {
  uint32_t CodePoint;
  uint16_t Code;
};
struct TFourByteRun {
  uint32_t Index, CodePoint, Count;
};
#include "Gb18030Tables.inc"

// Four-byte codes are numbered from 81308130; the BMP's come first, the
// characters beyond it run linearly from 90308130.
constexpr uint32_t kBmpFourByteCodes = 39420;
constexpr uint32_t kSupplementaryIndex = 189000;

// The code point of four-byte code number `index`, 0 when it has none.
uint32_t FourByteCodePoint(uint32_t index) {
  if (index >= kSupplementaryIndex)
    return index - kSupplementaryIndex < 0x100000 ? index - kSupplementaryIndex + 0x10000 : 0;
  if (index >= kBmpFourByteCodes) return 0;
  const auto run = std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), index,
                                    [](uint32_t i, const TFourByteRun& r) { return i < r.Index; });
  if (run == std::begin(kFourByteRuns)) return 0;
  const TFourByteRun& r = *(run - 1);
  return index - r.Index < r.Count ? r.CodePoint + (index - r.Index) : 0;
}

// Appends the UTF-8 of the GB18030 bytes; the offset of the first sequence
// that is not valid GB18030, or npos when all was converted.
size_t DecodeGb18030(const std::string& in, std::string& out) {
  out.reserve(out.size() + in.size() * 3 / 2);
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
  for (size_t i = 0; i < in.size();) {
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
      out += static_cast<char>(b0);
      ++i;
      continue;
    }
    if (b0 == 0x80 || b0 == 0xFF || i + 1 >= in.size()) return i;
    const unsigned char b1 = byte(i + 1);
    uint32_t cp;
    size_t len = 2;
    if (b1 >= 0x40 && b1 <= 0xFE) {
      cp = kTwoByte[(b0 - 0x81) * 191 + (b1 - 0x40)];
    } else {
      if (b1 < 0x30 || b1 > 0x39 || i + 3 >= in.size()) return i;
      const unsigned char b2 = byte(i + 2), b3 = byte(i + 3);
      if (b2 < 0x81 || b2 > 0xFE || b3 < 0x30 || b3 > 0x39) return i;
      cp = FourByteCodePoint((b0 - 0x81) * 12600u + (b1 - 0x30) * 1260u + (b2 - 0x81) * 10u + (b3 - 0x30));
      len = 4;
    }
    if (cp == 0) return i;
    AppendUtf8(out, cp);
    i += len;
  }
  return std::string::npos;
}

void AppendFourByte(std::string& out, uint32_t index) {
  out += static_cast<char>(0x81 + index / 12600);
  out += static_cast<char>(0x30 + index / 1260 % 10);
  out += static_cast<char>(0x81 + index / 10 % 126);
  out += static_cast<char>(0x30 + index % 10);
}

// False when GB18030 has no code for the character.
bool AppendGb18030(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return true;
  }
  const auto two = std::lower_bound(std::begin(kTwoByteByCode), std::end(kTwoByteByCode), cp,
                                    [](const TTwoByteCode& c, uint32_t v) { return c.CodePoint < v; });
  if (two != std::end(kTwoByteByCode) && two->CodePoint == cp) {
    out += static_cast<char>(two->Code >> 8);
    out += static_cast<char>(two->Code & 0xFF);
    return true;
  }
  if (cp >= 0x10000) {
    AppendFourByte(out, cp - 0x10000 + kSupplementaryIndex);
    return true;
  }
  // A character beyond the two-byte codes is rare in these files: the few
  // hundred runs are walked rather than kept a second time by code point.
  for (const TFourByteRun& r : kFourByteRuns)
    if (cp - r.CodePoint < r.Count) {
      AppendFourByte(out, r.Index + (cp - r.CodePoint));
      return true;
    }
  return false;
}

// An invalid UTF-8 byte, or a character GB18030 does not hold, becomes '?'.
void EncodeGb18030(const std::string& utf8, std::string& out) {
  out.reserve(out.size() + utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const size_t len = Utf8SequenceLength(utf8, i);
    if (len == 0 || !AppendGb18030(out, CodePointAt(utf8, i, len))) out += '?';
    i += CharLength(utf8, i);
  }
}

bool IsAscii(const std::string& bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Offset of the first byte that is not part of valid UTF-8, or npos.
size_t FirstInvalidUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = Utf8SequenceLength(bytes, i);
    if (len == 0) return i;
    i += len;
  }
  return std::string::npos;
}

// The line, from 1, that holds the byte at `offset`. Line-end bytes never
// occur inside a character in either code page, so raw bytes can be counted.
int LineAt(const std::string& bytes, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset; ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
  return line;
}

}  // namespace

const char* CodePageName(TCodePage cp) { return cp == TCodePage::Utf8 ? "UTF-8" : "GB18030"; }

EDecodeError::EDecodeError(const std::string& fileName, int line, TCodePage cp)
    : EFOpenError((fileName.empty() ? std::string("Line ") : "File \"" + fileName + "\", line ") +
                  std::to_string(line) + ": the bytes are not valid " + CodePageName(cp) + " text"),
      FFileName(fileName),
      FLine(line),
      FCodePage(cp) {}

bool IsValidUtf8(const std::string& bytes) { return FirstInvalidUtf8(bytes) == std::string::npos; }

std::string DecodeText(const std::string& bytes, TCodePage cp, const std::string& fileName) {
  const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (bom) cp = TCodePage::Utf8;
  std::string text = bom ? bytes.substr(3) : bytes;
  if (IsAscii(text)) return text;
  size_t badAt;
  if (cp == TCodePage::Utf8) {
    badAt = FirstInvalidUtf8(text);
  } else {
    std::string decoded;
    badAt = DecodeGb18030(text, decoded);
    if (badAt == std::string::npos) text = std::move(decoded);
  }
  if (badAt != std::string::npos) throw EDecodeError(fileName, LineAt(text, badAt), cp);
  return text;
}

std::string EncodeText(const std::string& utf8, TCodePage cp) {
  if (cp == TCodePage::Utf8 || IsAscii(utf8)) return utf8;
  std::string out;
  EncodeGb18030(utf8, out);
  return out;
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t CharCount(const std::string& utf8) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); i += CharLength(utf8, i)) ++count;
  return count;
}

int DisplayWidth(const std::string& utf8) {
  int width = 0;
  for (size_t i = 0; i < utf8.size(); i += CharLength(utf8, i)) width += CharWidth(utf8, i);
  return width;
}

std::string PadRight(const std::string& utf8, int width) {
  const int have = DisplayWidth(utf8);
  return have >= width ? utf8 : utf8 + std::string(static_cast<size_t>(width - have), ' ');
}

std::string PadLeft(const std::string& utf8, int width) {
  const int have = DisplayWidth(utf8);
  return have >= width ? utf8 : std::string(static_cast<size_t>(width - have), ' ') + utf8;
}

std::string CutChars(const std::string& utf8, size_t maxChars) {
  size_t i = 0;
  for (size_t n = 0; i < utf8.size() && n < maxChars; ++n) i += CharLength(utf8, i);
  return utf8.substr(0, i);
}

std::string CutBytes(const std::string& utf8, size_t maxBytes) {
  size_t i = 0;
  while (i < utf8.size() && i + CharLength(utf8, i) <= maxBytes) i += CharLength(utf8, i);
  return utf8.substr(0, i);
}

std::string CutWidth(const std::string& utf8, int width) {
  size_t i = 0;
  int used = 0;
  while (i < utf8.size() && used + CharWidth(utf8, i) <= width) {
    used += CharWidth(utf8, i);
    i += CharLength(utf8, i);
  }
  return utf8.substr(0, i);
}

std::string ReadFileBytes(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFile(path, "rb"), &std::fclose);
  if (!file) throw EFOpenError("Cannot open file \"" + path + "\"");
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  // A directory opens but cannot be read.
  if (std::ferror(file.get())) throw EFOpenError("Cannot read file \"" + path + "\"");
  return bytes;
}

std::string ReadFileText(const std::string& path, TCodePage cp) { return DecodeText(ReadFileBytes(path), cp, path); }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  TReplacingFile file(path);
  if (!file.Write(bytes) || !file.Commit())
    throw EFCreateError("Cannot write file \"" + path + "\"", file.Error());
}

void WriteFileText(const std::string& path, const std::string& utf8, TCodePage cp) {
  WriteFileBytes(path, EncodeText(utf8, cp));
}

#ifdef _WIN32
std::wstring WideFromUtf8(const std::string& utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const size_t len = Utf8SequenceLength(utf8, i);
    uint32_t cp = len == 0 ? 0xFFFD : CodePointAt(utf8, i, len);
    i += CharLength(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      wide += static_cast<wchar_t>(0xD800 + (cp >> 10));
      cp = 0xDC00 + (cp & 0x3FF);
    }
    wide += static_cast<wchar_t>(cp);
  }
  return wide;
}

std::string Utf8FromWide(const std::wstring& wide) {
  std::string utf8;
  utf8.reserve(wide.size() * 3);
  for (size_t i = 0; i < wide.size(); ++i) {
    uint32_t cp = static_cast<uint16_t>(wide[i]);
    const uint32_t next = i + 1 < wide.size() ? static_cast<uint16_t>(wide[i + 1]) : 0;
    if (cp >= 0xD800 && cp <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // half a pair
    }
    AppendUtf8(utf8, cp);
  }
  return utf8;
}
#endif
