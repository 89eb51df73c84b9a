// Text encodings and character-safe measuring of UTF-8 text.
//
// Rules:
// - Text is UTF-8 in memory. A file is taken as UTF-8 when its bytes are valid
//   UTF-8 (a leading byte-order mark is dropped); anything else is decoded from
//   the Chinese code page GB18030 (a superset of GBK).
// - The display width of a character is its byte count in the Chinese
//   double-byte code page: 1 for ASCII, 2 for every other character, so
//   fixed-width columns line up as they do in the legacy files.
// - Cutting never splits a character. A byte that is not part of a valid UTF-8
//   sequence counts as one character of width 1.
#pragma once

#include <cstddef>
#include <string>

enum class TCodePage { Utf8, Gb18030 };

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// Valid UTF-8 (BOM dropped) as is, else GB18030 -> UTF-8. A byte sequence
// that is not GB18030 either becomes U+FFFD, so decoding never fails.
std::string DecodeText(const std::string& bytes);
// Decodes from the code page itself, without guessing: for the lines of a
// file already judged as a whole, since a short legacy line on its own may
// happen to be valid UTF-8.
std::string DecodeFrom(const std::string& bytes, TCodePage cp);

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

// Whole file as raw bytes / decoded to UTF-8; both raise EFOpenError naming the file.
std::string ReadFileBytes(const std::string& path);
std::string ReadFileText(const std::string& path);

// Writes the UTF-8 text in the code page, replacing the file; raises EFCreateError naming the file.
void WriteFileText(const std::string& path, const std::string& utf8, TCodePage cp);
// Writes bytes as they are, replacing the file; raises EFCreateError naming the file.
void WriteFileBytes(const std::string& path, const std::string& bytes);
