// A submission package: a description (first part of the input) and the data
// file it names (second part), in either code page (the input's size chooses). The description is read or passed over; its
// data file never lies outside the description's folder; every section of
// the data file is found and every cell line splits into its six fields.
#include <filesystem>

#include "common/SubmissionPackage.h"
#include "fuzz/FuzzTarget.h"
#include "platform/vcl/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TScratch scratch;
  scratch.Clear();
  const std::vector<std::string> parts = fuzz::SplitInput(data, size, 2);
  const std::string inf = scratch.Write("u.inf", parts[0]);
  const TCodePage cp = size % 2 ? TCodePage::Utf8 : TCodePage::Gb18030;
  TSubmissionDescription d;
  try {
    DescriptionPeriod(inf, cp);
    if (!ReadSubmissionDescription(inf, cp, "-", d)) return 0;
  } catch (const EDecodeError&) {
    return 0;  // refused: bytes invalid in the code page
  }
  const std::filesystem::path file(d.DataFile);
  fuzz::Require(file.parent_path() == scratch.Path() && file.filename() != ".." && file.filename() != ".",
                "the data file lies outside the description's folder: " + d.DataFile);
  if (file.filename() == "u.inf") return 0;
  scratch.Write(file.filename().string(), parts[1]);
  TStringList lines;
  try {
    lines.LoadFromFile(d.DataFile, cp);
  } catch (const Exception&) {
    return 0;  // unreadable or invalid in the code page: the unit's reports fail
  }
  std::vector<std::string> codes;
  for (const TSBBB& r : d.Reports) codes.push_back(r.ReportCode);
  NameAnonymousSections(lines, codes);
  for (const std::string& code : codes) {
    int header = FindReportSection(lines, code);
    if (header < 0) continue;
    for (int i = header + 1; i < lines.Count() && !IsSectionLine(lines[i]); ++i) {
      const TCellFields cell = d.Version == 3 ? ParseTabbedCellLine(lines[i]) : ParseKeyedCellLine(lines[i]);
      IsEmptyCell(cell.Text, cell.Number);
    }
  }
  for (int i = 0; i < lines.Count(); ++i) SplitDescriptionList(lines[i]);
  return 0;
}
