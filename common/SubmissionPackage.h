// The submission package a unit hands in: a description file (".inf", INI
// form, section "SYSTEMINFO" plus the report list) and the data file it names,
// which holds one section of cells per report. The receive dialog and the
// formula import read descriptions with ReadSubmissionDescription; the
// receiving engine works on the data file's lines with the helpers below.
// Nothing here writes a package.
#pragma once

#include <string>
#include <vector>

#include "common/Records.h"
#include "platform/vcl/Encoding.h"

class TStringList;

inline constexpr const char* kAnonymousSectionHeader = "[[CA_TABINFO]]";
inline constexpr const char* kCellDataMarker = "[[CA_DWDATAINFO]]";
inline constexpr int kMaxDescriptionReports = 9999;

// What a description says.
struct TSubmissionDescription {
  int Version = 1;
  std::string UnitCode;      // as the unit writes it (not yet mapped to the own code)
  std::string UnitName;
  std::string ReportDate;    // the whole "BBDATE"
  std::string DataFile;      // full path of the data file
  std::vector<TSBBB> Reports;  // the whole report list, in the description's order
};

// Reads one description in the code page given. Returns false when the description is to be passed
// over: "ExpVer" not an integer, the unit code empty, or "DATFILENAME" empty or
// not a bare file name (a data file lies in the description's own folder; a
// name with a separator or ".." could reach any file). A report without a
// name gets `defaultReportName`.
// Bytes invalid in the code page raise EDecodeError.
bool ReadSubmissionDescription(const std::string& descriptionPath, TCodePage cp, const std::string& defaultReportName,
                               TSubmissionDescription& description);

// Raises EDecodeError for the first of the descriptions whose bytes are not
// valid in the code page, so that a dialog can refuse the choice before any
// of its lists change. A file that cannot be opened is left to the readers.
void CheckDescriptionBytes(const std::vector<std::string>& descriptionPaths, TCodePage cp);

// The period a description names: the first six characters of "BBDATE".
std::string DescriptionPeriod(const std::string& descriptionPath, TCodePage cp);

// The items of a version-3 list line ("SBBH = (...)" or "BBMC=a,b"): the text
// after the word, blanks and one "=". Exposed for the formula import.
std::vector<std::string> SplitDescriptionList(const std::string& rest);

// ---- the data file ----

// A line that starts a section (and so ends the one before it).
bool IsSectionLine(const std::string& line);

// Renames the n-th "[[CA_TABINFO]]" line (case-insensitive) to "[[code n]]"
// for each code of `reportCodes` in order; only the in-memory lines change.
void NameAnonymousSections(TStringList& lines, const std::vector<std::string>& reportCodes);

// Index of the first line equal to "[[" + code + "]]" (case-insensitive), or -1.
int FindReportSection(const TStringList& lines, const std::string& reportCode);

// The six fields of one cell line, as texts.
struct TCellFields {
  std::string Row;
  std::string Col;
  std::string Text;
  std::string Number;
  std::string RowCode;
  std::string ColCode;
};

// Versions 1 and 2: "HZD_ZB=..;LZD_ZB=..;DYZD_SJ=..;DYZD_DATA=..;H_BZBM=..;L_BZBM=.."
// plus one closing character. Each value runs to the next key found; a
// missing key leaves its field empty.
TCellFields ParseKeyedCellLine(const std::string& line);

// Version 3: six tab-separated fields; the sixth is the rest of the line.
TCellFields ParseTabbedCellLine(const std::string& line);

// Text empty or "0" and number empty or "0", compared as texts.
bool IsEmptyCell(const std::string& text, const std::string& number);
