// Text encodings and character-safe measuring of UTF-8 text.
//
// Rules:
// - Text is UTF-8 in memory. A file is read in the code page its reader names,
//   never one guessed from its bytes: many short GBK texts are valid UTF-8 too.
//   A leading UTF-8 byte-order mark always means UTF-8 and is dropped. Bytes
//   that are not valid in the code page raise EDecodeError naming the line;
//   nothing is replaced.
// - GB18030 is converted by tables compiled in, taken from glibc's iconv when
//   the platform is built, on every system alike: a system's own tables (GBK
//   only, on some) never decide.
// - The display width of a character is its byte count in the Chinese
//   double-byte code page: 1 for ASCII, 2 for every other character, so
//   fixed-width columns line up as they do in the legacy files.
// - Cutting never splits a character. A byte that is not part of a valid UTF-8
//   sequence counts as one character of width 1.
#pragma once

#include <cstddef>
#include <string>

#include "platform/vcl/System.h"

// GB18030 is a superset of GBK, the code page of the units' systems.
enum class TCodePage { Utf8, Gb18030 };

// "UTF-8" or "GB18030".
const char* CodePageName(TCodePage cp);

// A text file whose bytes are not valid in the code page it is read in. It is
// also an EFOpenError, so a reader that refuses an unreadable file refuses
// this one too.
class EDecodeError : public EFOpenError {
 public:
  // An empty file name stands for bytes not read from a file.
  EDecodeError(const std::string& fileName, int line, TCodePage cp);
  const std::string& FileName() const { return FFileName; }
  // The line holding the first invalid byte, from 1; CR LF, LF or CR end a line.
  int Line() const { return FLine; }
  TCodePage CodePage() const { return FCodePage; }

 private:
  std::string FFileName;
  int FLine;
  TCodePage FCodePage;
};

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The bytes in that code page (a leading UTF-8 BOM: UTF-8, the mark dropped)
// as UTF-8; raises EDecodeError, naming the file the bytes came from if given,
// when they are invalid.
std::string DecodeText(const std::string& bytes, TCodePage cp, const std::string& fileName = "");

// UTF-8 to the code page. A character the target cannot hold, or an invalid
// UTF-8 byte, becomes '?'.
std::string EncodeText(const std::string& utf8, TCodePage cp);

// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, unsigned codePoint);

size_t CharCount(const std::string& utf8);
int DisplayWidth(const std::string& utf8);

// Pads with blanks to that display width; text already as wide or wider is returned whole.
std::string PadRight(const std::string& utf8, int width);
// Blanks first, then the text.
std::string PadLeft(const std::string& utf8, int width);

// At most maxChars characters / maxBytes bytes, never splitting a character.
std::string CutChars(const std::string& utf8, size_t maxChars);
std::string CutBytes(const std::string& utf8, size_t maxBytes);
// At most that display width, never splitting a character.
std::string CutWidth(const std::string& utf8, int width);

// Whole file as raw bytes; raises EFOpenError naming the file.
std::string ReadFileBytes(const std::string& path);
// Whole file decoded as DecodeText does; raises EFOpenError, or EDecodeError
// naming the file and the line.
std::string ReadFileText(const std::string& path, TCodePage cp);

// Writes the UTF-8 text in the code page, replacing the file only when the
// whole text is written (TReplacingFile); raises EFCreateError naming the file.
void WriteFileText(const std::string& path, const std::string& utf8, TCodePage cp);
// Writes bytes as they are, replacing the file the same way; raises EFCreateError naming the file.
void WriteFileBytes(const std::string& path, const std::string& bytes);

#ifdef _WIN32
// UTF-8 to and from the UTF-16 of the system's wide calls (file names, shell
// requests); an invalid UTF-8 byte becomes U+FFFD.
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
#endif
