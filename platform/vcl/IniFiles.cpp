#include "platform/vcl/IniFiles.h"

#include <filesystem>
#include <system_error>

#include <unordered_set>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/SysUtils.h"

namespace {

bool IsComment(const std::string& text) {
  const std::string t = TrimLeft(text);
  return !t.empty() && t[0] == ';';
}

// The name of a section line, or false when the line is none.
bool SectionName(const std::string& text, std::string& name) {
  const std::string t = Trim(text);
  if (t.size() < 2 || t[0] != '[') return false;
  // The first ']' closes the name and whatever follows it is ignored: "[A] x" names section A, and
  // "[]" is a section with an empty name.
  const size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// The key and value of a key line, or false when the line is none.
bool KeyValue(const std::string& text, std::string& key, std::string& value) {
  // This test must come first, because ";a=1" also holds a '=' and would otherwise pass as a key.
  if (IsComment(text)) return false;
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(text.substr(0, eq));
  value = Trim(text.substr(eq + 1));
  // Trimming is already done here, so blanks inside the quotes survive. The length check keeps a
  // lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return true;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

TIniFile::TIniFile(const std::string& fileName, TCodePage cp) : FFileName(fileName), FCodePage(cp) { Load(false); }

void TIniFile::Load(bool forWrite) {
  FLines.clear();
  FNewLineCodePage = FCodePage;
  std::string bytes;
  try {
    bytes = ReadFileBytes(FFileName);
  } catch (const EFOpenError&) {
    // Rewriting a file that exists but cannot be read would lose its lines.
    std::error_code ec;
    if (forWrite && std::filesystem::exists(PathFromUtf8(FFileName), ec))
      throw EFCreateError("Cannot update file \"" + FFileName + "\": it cannot be read");
    return;
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) FNewLineCodePage = TCodePage::Utf8;
  // Line ends are the same bytes in the text as in the file, so both split alike.
  const std::string text = DecodeText(bytes, FCodePage, FFileName);
  size_t start = 0, textStart = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    const size_t textEnd = text.find_first_of("\r\n", textStart);
    Line line;
    if (end == std::string::npos) {
      line.raw = bytes.substr(start);
      line.text = text.substr(textStart);
      start = bytes.size();
    } else {
      line.raw = bytes.substr(start, end - start);
      line.text = text.substr(textStart, textEnd - textStart);
      const size_t eolLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
      line.eol = bytes.substr(end, eolLength);
      start = end + eolLength;
      textStart = textEnd + eolLength;
    }
    FLines.push_back(std::move(line));
  }
}

int TIniFile::FindSection(const std::string& section) const {
  std::string name;
  for (size_t i = 0; i < FLines.size(); ++i)
    if (SectionName(FLines[i].text, name) && SameText(name, section)) return static_cast<int>(i);
  return -1;
}

// Stops at the next section line, or at FLines.size() for the last section, so the body runs from
// header + 1 up to but not including the result.
int TIniFile::SectionEnd(int header) const {
  std::string name;
  size_t i = static_cast<size_t>(header) + 1;
  while (i < FLines.size() && !SectionName(FLines[i].text, name)) ++i;
  return static_cast<int>(i);
}

int TIniFile::FindKey(int header, const std::string& key) const {
  std::string k, v;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (KeyValue(FLines[static_cast<size_t>(i)].text, k, v) && SameText(k, key)) return i;
  return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const int header = FindSection(section);
  if (header < 0) return defaultValue;
  const int line = FindKey(header, key);
  if (line < 0) return defaultValue;
  std::string k, v;
  // FindKey has already accepted this line, so KeyValue succeeds again and its result needs no
  // check.
  KeyValue(FLines[static_cast<size_t>(line)].text, k, v);
  return v;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
  // A missing key and an empty value both arrive as "", which is no integer, so both give the
  // default.
  return StrToIntDef(ReadString(section, key, ""), defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const int header = FindSection(section);
  return header >= 0 && FindKey(header, key) >= 0;
}

void TIniFile::ReadSection(const std::string& section, TStringList& keys) const {
  const int header = FindSection(section);
  if (header < 0) return;
  std::string k, v;
  const int end = SectionEnd(header);
  // Only the first line of a key is ever read, so a repeated key is listed once.
  std::unordered_set<std::string> seen;
  // A line such as "=x" parses with an empty key and is skipped. UpperCase gives "Name" and "NAME"
  // one entry in seen, matching how FindKey compares keys.
  for (int i = header + 1; i < end; ++i)
    if (KeyValue(FLines[static_cast<size_t>(i)].text, k, v) && !k.empty() && seen.insert(UpperCase(k)).second) keys.Add(k);
}

void TIniFile::ReadSections(TStringList& sections) const {
  std::string name;
  // A header is listed only if FindSection leads back to it, so a repeated section appears once,
  // spelled as in its first header.
  for (size_t i = 0; i < FLines.size(); ++i)
    if (SectionName(FLines[i].text, name) && FindSection(name) == static_cast<int>(i)) sections.Add(name);
}

void TIniFile::ReadSectionValues(const std::string& section, TStringList& lines) const {
  TStringList keys;
  ReadSection(section, keys);
  for (const std::string& key : keys) lines.Add(key + "=" + ReadString(section, key, ""));
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
    throw Exception("An INI entry cannot hold a line break (file \"" + FFileName + "\")");
  if (Trim(key).empty() || key.find('=') != std::string::npos || section.find(']') != std::string::npos)
    throw Exception("Invalid INI section or key name \"" + section + "\", \"" + key + "\" (file \"" + FFileName + "\")");

  // Comes after the checks, so a refused write leaves FLines as it was, and before the edit, so
  // lines changed on disk since the last load are not overwritten with old ones.
  Load(true);
  // Stays CR LF only when no line in the file has an end, as in a new file.
  std::string eol = "\r\n";
  for (const Line& line : FLines)
    if (!line.eol.empty()) {
      eol = line.eol;
      break;
    }
  const auto makeLine = [&](const std::string& text) {
    Line line;
    line.text = text;
    line.raw = EncodeText(text, FNewLineCodePage);
    line.eol = eol;
    return line;
  };
  // The file's last line may lack an end; without this a new line would be glued to it, as in
  // "a=1b=2".
  const auto ensureEnded = [&](size_t index) {
    if (FLines[index].eol.empty()) FLines[index].eol = eol;
  };

  const std::string entry = key + "=" + value;
  const int header = FindSection(section);
  if (header < 0) {
    if (!FLines.empty()) ensureEnded(FLines.size() - 1);
    FLines.push_back(makeLine("[" + section + "]"));
    FLines.push_back(makeLine(entry));
  } else if (const int existing = FindKey(header, key); existing >= 0) {
    Line& line = FLines[static_cast<size_t>(existing)];
    // The replaced line keeps its own end, so files with mixed line ends stay mixed and a last
    // line without an end still has none.
    const std::string keepEol = line.eol;
    const bool bom = line.raw.compare(0, 3, "\xEF\xBB\xBF") == 0;
    line = makeLine(entry);
    line.eol = keepEol;
    if (bom) line.raw.insert(0, "\xEF\xBB\xBF");
  } else {
    // After the section's last non-blank line, so blank lines that separate
    // it from the next section stay where they are.
    int after = header;
    // For the lines "[A]", "x=1", "" and "[B]", SectionEnd(0) is 3 and after becomes 1, so a new
    // key of A goes in at index 2, before the blank line.
    for (int i = header + 1; i < SectionEnd(header); ++i)
      if (!Trim(FLines[static_cast<size_t>(i)].text).empty()) after = i;
    ensureEnded(static_cast<size_t>(after));
    FLines.insert(FLines.begin() + after + 1, makeLine(entry));
  }

  std::string bytes;
  for (const Line& line : FLines) bytes.append(line.raw).append(line.eol);
  WriteFileBytes(FFileName, bytes);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}
