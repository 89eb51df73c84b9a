// TSBJS: the receiving engine. The receive command fills its public fields
// from the confirmed receive dialog, runs DoSBJS once and destroys it. For
// every selected unit and report it stages the submitted cells in the
// connection's staging table, stores them (receipt and cells in one unit of
// work), has the checker look at the stored report when asked, and writes one
// line per report into the log window.
#pragma once

#include <memory>
#include <string>

#include "common/Records.h"

class TAppClient;
class TChkImpData;
class TClientDataSet;
class TListView;
class TListItem;
class TProgressDlg;
class TStringList;
class TwSBJSResult;

class TSBJS {
 public:
  TSBJS();
  ~TSBJS();
  TSBJS(const TSBJS&) = delete;
  TSBJS& operator=(const TSBJS&) = delete;

  void DoSBJS();

  // The checker of this run, once a unit needed it (for inspection).
  const TChkImpData* CheckerInUse() const { return Checker.get(); }

  // ---- set by the command ----
  TwSBJSResult* LogWindow = nullptr;  // not owned
  TAppClient* Client = nullptr;
  TListView* UnitList = nullptr;    // selected rows carry TDW records
  TListView* ReportList = nullptr;  // caption report code, first sub-item name
  bool CheckData = false;
  int Mode = 0;  // 0 file, 1 network fetch, 2 network push
  int Kind = 0;  // 0 unit data, other: data of a consolidation category
  std::string CategoryCode;
  std::string AmountUnit;

  // The format filled with the six texts in order ("%s" each, "%%" a percent
  // sign), cut to 255 characters.
  static std::string FormatCellError(const std::string& format, const std::string& p1, const std::string& p2,
                                     const std::string& p3, const std::string& p4, const std::string& p5,
                                     const std::string& p6);

 private:
  // The status texts the run compares and returns, looked up once per run:
  // the language file is opened for every look-up, far too slow per cell.
  struct TTexts {
    std::string CellFormat, CellDone, CellDoneFile, CellDoneFetch, CellDonePush;
    std::string StoreFailed, Stored, StoredFile, StoredFetch, StoredPush;
  };

  void DoSBJSFile();
  std::string DoSBJSFileOneTable();
  void DoSBJSNetDown();
  void DoSBJSNetUp();
  void DoSBJSNet(bool fetch);
  std::string DoSBJSNetDownOneTable();
  std::string DoSBJSNetUpOneTable();
  std::string DoSBJSNetOneTable(bool fetch);

  std::string InsertOneCell();
  std::string DoSaveTable();
  void ShowDWError(const std::string& message);

  std::string Text(const std::string& key, const std::string& p1 = "") const;
  std::string StoredReportCode() const { return CurReportCode + AmountUnit; }
  std::string OwnerCode() const;
  void AddLogLine(const std::string& owner, const std::string& reportCode, const std::string& suffix,
                  const std::string& status, bool succeeded);
  void CreateCheckerOnce(const std::string& folder);

  TDW* CurUnit = nullptr;
  std::string SqlText;
  std::string CellRow, CellCol, CellText, CellNumber, CellRowCode, CellColCode;
  std::unique_ptr<TProgressDlg> Progress;
  std::unique_ptr<TStringList> FileLines;
  std::unique_ptr<TChkImpData> Checker;
  std::unique_ptr<TClientDataSet> RemoteQuery;
  std::string CurReportCode;
  std::string WorkReportDate;
  std::string YearSuffix;
  std::string StagingTable;
  TTexts Texts;
};
