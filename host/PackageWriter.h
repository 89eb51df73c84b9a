// Writes submission packages (a ".inf" description and its data file) the
// way units' programs hand them in. Used by `mvtl demo` and the receive
// benchmark; the library itself only reads packages.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"

struct TPackageCell {
  int Row = 0;
  int Col = 0;
  std::string Text;
  std::string Number;
  std::string RowCode;
  std::string ColCode;
};

struct TPackageReport {
  std::string Code;
  std::string Name;
  bool Anonymous = false;          // header "[[CA_TABINFO]]" instead of the code
  std::vector<TPackageCell> Cells;
  std::vector<std::string> ExtraLines;  // written after the cells, as they stand
};

struct TPackage {
  int Version = 1;
  std::string UnitCode;
  std::string UnitName;
  std::string ReportDate;     // e.g. "20260300"
  std::string DataFileName;   // bare name, in the description's folder
  std::vector<TPackageReport> Reports;
  TCodePage CodePage = TCodePage::Gb18030;  // units' programs write the Chinese code page
};

inline std::string PackageCellLine(int version, const TPackageCell& c) {
  if (version == 3)
    return std::to_string(c.Row) + "\t" + std::to_string(c.Col) + "\t" + c.Text + "\t" + c.Number + "\t" + c.RowCode +
           "\t" + c.ColCode;
  return "HZD_ZB=" + std::to_string(c.Row) + ";LZD_ZB=" + std::to_string(c.Col) + ";DYZD_SJ=" + c.Text +
         ";DYZD_DATA=" + c.Number + ";H_BZBM=" + c.RowCode + ";L_BZBM=" + c.ColCode + ";";
}

inline std::string PackageDescriptionText(const TPackage& p) {
  std::string s = "[SYSTEMINFO]\r\nExpVer=" + std::to_string(p.Version) + "\r\nDWBH=" + p.UnitCode + "\r\nDWMC=" +
                  p.UnitName + "\r\nBBDATE=" + p.ReportDate + "\r\nDATFILENAME=" + p.DataFileName + "\r\n";
  if (p.Version == 3) {
    std::string codes, names;
    for (const TPackageReport& r : p.Reports) {
      codes += (codes.empty() ? "\"" : ",\"") + r.Code + "\"";
      names += (names.empty() ? "\"" : ",\"") + r.Name + "\"";
    }
    s += "[REPORTS]\r\nSBBH=(" + codes + ")\r\nBBMC=(" + names + ")\r\n";
  } else {
    for (std::size_t i = 0; i < p.Reports.size(); ++i)
      s += "[TAB" + std::to_string(i + 1) + "]\r\nSBBH=" + p.Reports[i].Code + "\r\nTABNAME=" + p.Reports[i].Name +
           "\r\n";
  }
  return s;
}

inline std::string PackageDataText(const TPackage& p) {
  std::string s;
  for (const TPackageReport& r : p.Reports) {
    s += (r.Anonymous ? std::string("[[CA_TABINFO]]") : "[[" + r.Code + "]]") + "\r\n";
    if (p.Version != 3) s += "CA_TABNAME=" + r.Name + "\r\n[[CA_DWDATAINFO]]\r\n";
    for (const TPackageCell& c : r.Cells) s += PackageCellLine(p.Version, c) + "\r\n";
    for (const std::string& line : r.ExtraLines) s += line + "\r\n";
  }
  return s;
}

// Writes "<folder>/<infName>" and the data file beside it; returns the
// description's path.
inline std::string WritePackage(const std::string& folder, const std::string& infName, const TPackage& p) {
  const std::string dir = IncludeTrailingPathDelimiter(folder);
  std::string infPath = dir + infName;
  WriteFileBytes(infPath, EncodeText(PackageDescriptionText(p), p.CodePage));
  WriteFileBytes(dir + p.DataFileName, EncodeText(PackageDataText(p), p.CodePage));
  return infPath;
}
