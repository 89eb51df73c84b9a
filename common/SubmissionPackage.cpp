/*
 * Turns a submission's description file into a record of unit and reports, and cuts the lines of
 * its data file into sections and cell fields. The version found in the description decides
 * whether the reports come from numbered sections or from two parallel lists. For the data file
 * the order matters: anonymous headers are named first, since FindReportSection matches on the
 * code inside a header. The functions keep no state between calls.
 */
#include "common/SubmissionPackage.h"

#include <cstddef>
#include <string_view>

#include "platform/lintavo/TextFuncs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr const char* kSystemSection = "SYSTEMINFO";

// Reads the file a second time, as plain lines instead of INI keys. A list that is not found
// leaves its vector as passed in.
void ReadVersion3Lists(const std::string& descriptionPath, TCodePage cp, std::vector<std::string>& codes,
                       std::vector<std::string>& names) {
  TStringList file;
  file.LoadFromFile(descriptionPath, cp);
  std::vector<std::string> lines(file.begin(), file.end());
  std::string list;
  if (SeekTokenID(lines, "SBBH", list) >= 0) codes = SplitDescriptionList(list);
  if (SeekTokenID(lines, "BBMC", list) >= 0) names = SplitDescriptionList(list);
}

// Drops the last character of a line, a whole UTF-8 sequence when it is one.
std::string_view WithoutClosingCharacter(const std::string& line) {
  if (line.empty()) return line;
  // The cut moves back over continuation bytes to the lead byte: a closing character of three
  // bytes is removed whole, so no half sequence stays in the last value.
  std::size_t end = line.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  return std::string_view(line).substr(0, end);
}

}  // namespace

std::vector<std::string> SplitDescriptionList(const std::string& rest) {
  std::vector<std::string> items;
  for (const std::string& item : SplitParams("(" + rest + ")")) items.push_back(GetFuncParamList(item));
  return items;
}

bool ReadSubmissionDescription(const std::string& descriptionPath, TCodePage cp, const std::string& defaultReportName,
                               TSubmissionDescription& description) {
  TIniFile ini(descriptionPath, cp);
  int version = 0;
  if (!TryStrToInt(ini.ReadString(kSystemSection, "ExpVer", "1"), version)) return false;
  std::string unitCode = ini.ReadString(kSystemSection, "DWBH", "");
  std::string dataFileName = ini.ReadString(kSystemSection, "DATFILENAME", "");
  if (unitCode.empty() || !IsBareFileName(dataFileName)) return false;

  // The caller's record is reset only after the checks above, so a false return leaves it
  // untouched.
  description = TSubmissionDescription{};
  description.Version = version;
  description.UnitCode = unitCode;
  description.UnitName = ini.ReadString(kSystemSection, "DWMC", "");
  description.ReportDate = ini.ReadString(kSystemSection, "BBDATE", "");
  std::string folder = ExtractFilePath(descriptionPath);
  std::string found = FindFileCaseInsensitive(folder, dataFileName);
  // When no file of that name is found the path is still built, from the name as written; a
  // missing data file therefore shows up only when it is opened.
  description.DataFile = folder + (found.empty() ? dataFileName : found);

  // A version other than 1, 2 or 3 still returns true, with an empty report list.
  if (version == 1 || version == 2) {
    for (int n = 1; n <= kMaxDescriptionReports; ++n) {
      std::string section = "TAB" + std::to_string(n);
      std::string code = ini.ReadString(section, "SBBH", "");
      // The numbering must have no gap: with TAB1, TAB2 and TAB4 present, reading ends at TAB3 and
      // two reports are listed.
      if (code.empty()) break;
      description.Reports.push_back({code, ini.ReadString(section, "TABNAME", defaultReportName)});
    }
  } else if (version == 3) {
    std::vector<std::string> codes;
    std::vector<std::string> names;
    ReadVersion3Lists(descriptionPath, cp, codes, names);
    // Codes and names pair up by position. Three codes with two names give the third report the
    // default name; names beyond the last code are ignored.
    for (std::size_t i = 0; i < codes.size() && i < static_cast<std::size_t>(kMaxDescriptionReports); ++i)
      description.Reports.push_back({codes[i], i < names.size() ? names[i] : defaultReportName});
  }
  return true;
}

void CheckDescriptionBytes(const std::vector<std::string>& descriptionPaths, TCodePage cp) {
  for (const std::string& path : descriptionPaths) {
    std::string bytes;
    try {
      bytes = ReadFileBytes(path);
    } catch (const EFOpenError&) {
      continue;
    }
    // The decoded text is dropped; the call is made for the exception it raises on invalid bytes.
    DecodeText(bytes, cp, path);
  }
}

std::string DescriptionPeriod(const std::string& descriptionPath, TCodePage cp) {
  TIniFile ini(descriptionPath, cp);
  // "20240315" gives "202403"; a shorter or missing date comes back as it is, without an error.
  return ini.ReadString(kSystemSection, "BBDATE", "").substr(0, 6);
}

// Cell data markers begin with "[[" too and so count as section lines. An empty line or a lone "["
// does not.
bool IsSectionLine(const std::string& line) { return line.compare(0, 2, "[[") == 0; }

void NameAnonymousSections(TStringList& lines, const std::vector<std::string>& reportCodes) {
  int from = 0;
  for (const std::string& code : reportCodes) {
    int i = from;
    while (i < lines.Count() && !SameText(lines[i], kAnonymousSectionHeader)) ++i;
    if (i >= lines.Count()) return;
    lines[i] = "[[" + code + "]]";
    // The search goes on below the line just named, so a header is never given two codes. Headers
    // left over after the last code stay anonymous.
    from = i + 1;
  }
}

int FindReportSection(const TStringList& lines, const std::string& reportCode) {
  const std::string header = "[[" + reportCode + "]]";
  for (int i = 0; i < lines.Count(); ++i)
    if (SameText(lines[i], header)) return i;
  return -1;
}

TCellFields ParseKeyedCellLine(const std::string& line) {
  static const char* const kKeys[6] = {"HZD_ZB=", ";LZD_ZB=", ";DYZD_SJ=", ";DYZD_DATA=", ";H_BZBM=", ";L_BZBM="};
  // Every cell of a file passes here: the fields are cut from the line in
  // place, without a copy of it.
  const std::string_view body = WithoutClosingCharacter(line);
  std::size_t keyAt[6];
  std::size_t valueAt[6];
  std::size_t searchFrom = 0;
  for (int k = 0; k < 6; ++k) {
    keyAt[k] = body.find(kKeys[k], searchFrom);
    if (keyAt[k] == std::string::npos) continue;
    valueAt[k] = keyAt[k] + std::char_traits<char>::length(kKeys[k]);
    // Each key is looked for behind the one found before it, so the keys must come in the order of
    // kKeys. A missing key leaves the starting point where it was.
    searchFrom = valueAt[k];
  }
  TCellFields cell;
  std::string* values[6] = {&cell.Row, &cell.Col, &cell.Text, &cell.Number, &cell.RowCode, &cell.ColCode};
  for (int k = 0; k < 6; ++k) {
    if (keyAt[k] == std::string::npos) continue;
    // The last key found runs to the end of the body. In "HZD_ZB=1;LZD_ZB=2;DYZD_DATA=5]" the
    // third key is missing, so Col ends at the fourth and is "2", Text stays empty and Number is
    // "5".
    std::size_t end = body.size();
    for (int next = k + 1; next < 6; ++next)
      if (keyAt[next] != std::string::npos) {
        end = keyAt[next];
        break;
      }
    values[k]->assign(body.substr(valueAt[k], end - valueAt[k]));
  }
  return cell;
}

TCellFields ParseTabbedCellLine(const std::string& line) {
  TCellFields cell;
  std::string* fields[5] = {&cell.Row, &cell.Col, &cell.Text, &cell.Number, &cell.RowCode};
  std::size_t from = 0;
  for (std::string* field : fields) {
    // A line without further tabs leaves the fields after it empty.
    if (from == std::string::npos) return cell;
    const std::size_t tab = line.find('\t', from);
    field->assign(line, from, tab == std::string::npos ? std::string::npos : tab - from);
    from = tab == std::string::npos ? std::string::npos : tab + 1;
  }
  // Further tabs stay in the sixth field: after five fields, "C<tab>D" is kept whole. A line
  // ending right after the fifth tab makes `from` equal the line's length, which assign accepts
  // and turns into "".
  if (from != std::string::npos) cell.ColCode.assign(line, from, std::string::npos);
  return cell;
}

bool IsEmptyCell(const std::string& text, const std::string& number) {
  return (text.empty() || text == "0") && (number.empty() || number == "0");
}
