// TIniFile: INI files with the semantics of the Windows profile functions.
//
// Rules:
// - The file is read when the object is made; a missing or unreadable file is
//   empty. Its bytes are decoded in the code page given (a UTF-8 BOM means
//   UTF-8); bytes invalid in it raise EDecodeError naming the file and line.
// - A section line is "[name]" (blanks around the line and the name are
//   ignored); a key line is "key=value" split at the first '='. Lines whose
//   first non-blank character is ';' are comments; blank lines and other lines
//   are ignored, and so are key lines before the first section.
// - Section and key names match without regard to ASCII case. The first
//   matching section is the one read, and in it the first matching key.
// - A value is trimmed of blanks and control characters, then one pair of
//   enclosing quotes (both " or both ') is removed. Backslashes and ';' inside
//   a value are literal. Lines may end with CR LF, LF or CR.
// - A missing section or key gives the default; a key with an empty value
//   gives "". ReadInteger takes the strict integer grammar, else the default.
// - A write refuses CR or LF in the section, key or value, an empty key, '='
//   in a key and ']' in a section (they could not be read back), raising
//   Exception. It re-reads the file, changes or adds only its own line, keeps
//   every other byte as it was (line ends included: new lines use the file's
//   code page and first line end) and writes the file at once,
//   raising EFCreateError when it cannot. A missing file or section is created.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StringList.h"

class TIniFile : public TObject {
 public:
  TIniFile(const std::string& fileName, TCodePage cp);

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // "1"/"0" as written by WriteBool; any other integer is true when non-zero.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Appended to the list: key names in file order, each once; sections in file order, each once;
  // "key=value" lines with the values as ReadString gives them.
  void ReadSection(const std::string& section, TStringList& keys) const;
  void ReadSections(TStringList& sections) const;
  void ReadSectionValues(const std::string& section, TStringList& lines) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

 private:
  struct Line {
    std::string raw;   // the bytes of the line as in the file, without its end
    std::string eol;   // "\r\n", "\n", "\r" or "" for a last line without one
    std::string text;  // the line decoded to UTF-8
  };

  void Load(bool forWrite);
  int FindSection(const std::string& section) const;  // index of its header line, or -1
  int SectionEnd(int header) const;                   // index after its last line
  // Index of the key's line inside the section starting at `header`, or -1.
  int FindKey(int header, const std::string& key) const;

  std::string FFileName;
  std::vector<Line> FLines;
  TCodePage FCodePage;
  TCodePage FNewLineCodePage;  // the file's own: UTF-8 when it begins with a BOM
};
