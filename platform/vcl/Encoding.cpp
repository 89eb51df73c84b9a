#include "platform/vcl/Encoding.h"

#ifndef _WIN32
#include <iconv.h>
#endif

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/System.h"

// After our own headers: the system's macros would rename names in them.
#ifdef _WIN32
#include <windows.h>
#endif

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

#ifdef _WIN32

// GB18030 where the system has it; a system without it (an old Windows, or
// Wine) still has its two-byte part, GBK. Asked once: the answer never
// changes while the program runs, and asking can mean a search of the disk.
UINT ChineseCodePage() {
  static const UINT codePage = IsValidCodePage(54936) ? 54936 : 936;
  return codePage;
}

UINT SystemCodePage(const char* name) { return std::string(name) == "UTF-8" ? CP_UTF8 : ChineseCodePage(); }

// Byte length of the GB18030 sequence at s[i] by its structure (1, 2 or 4),
// 0 when the bytes cannot start one.
size_t Gb18030SequenceLength(const std::string& s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  if (b0 == 0x80 || b0 == 0xFF || i + 1 >= s.size()) return 0;
  const unsigned char b1 = byte(i + 1);
  if ((b1 >= 0x40 && b1 <= 0x7E) || (b1 >= 0x80 && b1 <= 0xFE)) return 2;
  if (b1 < 0x30 || b1 > 0x39 || i + 3 >= s.size()) return 0;
  const unsigned char b2 = byte(i + 2), b3 = byte(i + 3);
  return b2 >= 0x81 && b2 <= 0xFE && b3 >= 0x30 && b3 <= 0x39 ? 4 : 0;
}

size_t SequenceLength(UINT codePage, const std::string& s, size_t i) {
  return codePage == CP_UTF8 ? Utf8SequenceLength(s, i) : Gb18030SequenceLength(s, i);
}

// Appends the UTF-16 of `n` bytes in the code page; false, appending
// nothing, when the system refuses any of them.
bool AppendWide(std::wstring& out, UINT codePage, const char* bytes, size_t n) {
  if (n == 0) return true;
  const int length = static_cast<int>(n);
  const int need = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
  if (need <= 0) return false;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(need));
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length, out.data() + at, need);
  return true;
}

// The bytes as UTF-16, handed to the system in runs of whole sequences. At a
// sequence it cannot take: with a replacement, writes it, skips the sequence
// (one byte, or one UTF-8 character) and goes on; without one, stops and
// returns the sequence's offset. npos when all was converted.
size_t ToWide(const std::string& input, UINT codePage, const wchar_t* replacement, std::wstring& wide) {
  wide.reserve(wide.size() + input.size());
  size_t pos = 0;
  while (pos < input.size()) {
    size_t end = pos;
    for (size_t len; end < input.size() && (len = SequenceLength(codePage, input, end)) != 0;) end += len;
    if (!AppendWide(wide, codePage, input.data() + pos, end - pos)) {
      // The sequences before the one the system refuses still stand.
      size_t i = pos;
      while (i < end) {
        const size_t len = SequenceLength(codePage, input, i);
        if (!AppendWide(wide, codePage, input.data() + i, len)) break;
        i += len;
      }
      end = i;
    }
    if (end == input.size()) break;
    if (!replacement) return end;
    wide += replacement;
    pos = end + (codePage == CP_UTF8 ? CharLength(input, end) : 1);
  }
  return std::string::npos;
}

std::string FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int need = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (need <= 0) throw Exception("Text conversion to code page " + std::to_string(codePage) + " is not available");
  std::string out(static_cast<size_t>(need), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), length, out.data(), need, nullptr, nullptr);
  return out;
}

// The same contract as the iconv converter below, with the system's own.
size_t Convert(const std::string& input, const char* to, const char* from, const char* replacement,
               std::string& out) {
  std::wstring wide;
  std::wstring wideReplacement;
  for (const char* r = replacement; r && *r; ++r) wideReplacement += static_cast<wchar_t>(*r);  // ASCII
  const size_t badAt =
      ToWide(input, SystemCodePage(from), replacement ? wideReplacement.c_str() : nullptr, wide);
  out += FromWide(SystemCodePage(to), wide);
  return badAt;
}

#else

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenIconv(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw Exception(std::string("Text conversion from ") + from + " to " + to + " is not available");
  return IconvHandle(cd);
}

// Converts with iconv into `out`. At a sequence it cannot take: with a
// replacement, writes it, skips one UTF-8 character and goes on; without one,
// stops and returns the sequence's offset. npos when all was converted.
size_t Convert(const std::string& input, const char* to, const char* from, const char* replacement,
               std::string& out) {
  IconvHandle handle = OpenIconv(to, from);
  iconv_t cd = static_cast<iconv_t>(handle.get());
  out.reserve(input.size() * 2);
  char buffer[4096];
  size_t pos = 0;
  while (pos < input.size()) {
    char* in = const_cast<char*>(input.data() + pos);
    size_t inLeft = input.size() - pos;
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int err = errno;
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    pos = static_cast<size_t>(in - input.data());
    if (rc != static_cast<size_t>(-1)) break;
    if (err == E2BIG) continue;
    // EILSEQ, or EINVAL for a sequence cut short by the end.
    if (!replacement) return pos;
    out += replacement;
    pos += CharLength(input, pos);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return std::string::npos;
}

#endif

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
    badAt = Convert(text, "UTF-8", "GB18030", nullptr, decoded);
    if (badAt == std::string::npos) text = std::move(decoded);
  }
  if (badAt != std::string::npos) throw EDecodeError(fileName, LineAt(text, badAt), cp);
  return text;
}

std::string EncodeText(const std::string& utf8, TCodePage cp) {
  if (cp == TCodePage::Utf8 || IsAscii(utf8)) return utf8;
  std::string out;
  Convert(utf8, "GB18030", "UTF-8", "?", out);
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
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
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
  ToWide(utf8, CP_UTF8, L"\xFFFD", wide);
  return wide;
}

std::string Utf8FromWide(const std::wstring& wide) { return FromWide(CP_UTF8, wide); }
#endif
