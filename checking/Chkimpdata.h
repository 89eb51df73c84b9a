// TChkImpData: the checker of stored report data. For each unit, report and
// period handed to DoCheck it shifts cells for report-format changes, reports
// text in numeric cells, deletes empty cells and tidies the floating regions.
// Its findings become a check report file when the checker is destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TAppClient;
class TClientDataSet;

// One report-format change of the format-change file.
struct TFmtChg {
  std::string BBBH;  // report code
  std::string DWBH;  // unit codes separated by blanks, with one blank appended
  int H = 0;         // first row coordinate to move
  int L = 0;         // first column coordinate to move
  int CH = 0;        // rows to move by
  int CL = 0;        // columns to move by
};

// One stored cell of a floating region, as the compaction reads it.
struct TDWSJ {
  int ZB = 0;  // coordinate of the cell's line in the region's direction
  std::string HZD_ORDE;
  std::string LZD_ORDE;
  std::string H_BZBM;
  std::string L_BZBM;
  std::string DYZD_SJ;
  std::string DYZD_DATA;  // the number part, written back exactly as read
};

// One floating region of a report: coordinates Start to Start + Span, both included.
struct TBDEntry {
  int Start = 0;
  int Span = 0;
  bool Keyed = false;  // the region carries a code
};

class TChkImpData {
 public:
  // `folder` is where the format-change file is looked for; empty reads none.
  // A folder that is not empty ends with the path separator.
  TChkImpData(TAppClient* client, const std::string& folder);
  // Writes the check report when there are findings; nothing escapes it.
  ~TChkImpData();
  TChkImpData(const TChkImpData&) = delete;
  TChkImpData& operator=(const TChkImpData&) = delete;

  // Checks one unit's cells of one report and period (empty: the working
  // report date). `reportCode` is the code the cells are stored under;
  // `submittedCode` (empty: the same) is matched against the format changes,
  // since a report stored with an amount unit carries that unit's code too.
  void DoCheck(const std::string& reportCode, const std::string& unitCode, const std::string& period,
               const std::string& submittedCode = std::string());

  // The steps of DoCheck, on the current unit, report and period.
  void DoZBTZ(int start, int count, const std::string& direction);
  void DoCheckCell();
  bool GetBDList(std::vector<TBDEntry>& list, const std::string& direction);
  void DoCheckBZBM(int start, int span, const std::string& direction);
  void CompactBD(int start, int span, const std::string& direction);

  // Heading + findings into a file the user chooses, then opened by the shell.
  void ShowCheckMsg();
  // The text followed by blanks up to that display width; a wider text is whole.
  static std::string PadStr(const std::string& text, int width);

  const std::vector<std::string>& Findings() const { return FFindings; }
  const std::vector<TFmtChg>& FormatChanges() const { return FFmtChgs; }
  const std::string& TableSuffix() const { return FSuffix; }
  const std::string& Period() const { return FPeriod; }

 private:
  std::string Lang(const std::string& key, const std::string& p1 = std::string(),
                   const std::string& p2 = std::string(), const std::string& p3 = std::string()) const;
  void ReadFormatChanges();
  bool FormatChangeApplies(const TFmtChg& change, const std::string& submittedCode) const;
  std::string LineStart() const;
  void AddFinding(const std::string& rest);
  // Opens the query dataset on `sql`; the caller walks and closes it.
  TClientDataSet& OpenQuery(const std::string& sql);
  // Conditions naming the current cells / dictionary rows, with the given alias prefix.
  std::string CellsOf(const std::string& alias) const;
  std::string DictOf(const std::string& alias) const;
  bool ShiftCells(int start, int count, const std::string& d);
  void DeleteEmptyCells();
  bool CompactLines(const std::vector<TDWSJ>& cells, int start, int span, const std::string& d);

  TAppClient* FClient;
  std::vector<std::string> FFindings;
  std::vector<TFmtChg> FFmtChgs;
  std::string FFolder;
  std::string FReportCode;
  std::string FUnitCode;
  std::string FUnitName;
  std::string FPeriod;
  std::string FSql;
  std::string FSuffix;
  std::unique_ptr<TClientDataSet> FQuery;
};
