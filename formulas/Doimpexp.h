// TImpExp: the formula importer. The formula import commands fill its public
// fields from the confirmed formula-file picker and the host record, run
// Execute once and destroy it. For every selected unit with a data file and
// every selected report it stages the report's formula lines in a staging
// table of its own, then replaces the owner's stored formulas of the report
// and working period with them; each report adds one line to the log window.
//
// Kinds (the import's own numbering): 3 unit, 4 category, 7 department
// calculation formulas; 5 unit, 6 category, 8 department verification
// formulas; 9 master and additional formulas of units, calculation and
// verification parts as ImportCalc and ImportVerify ask.
#pragma once

#include <memory>
#include <string>

#include "common/Records.h"

class TAppClient;
class TCaObject;
class TListView;
class TMsgDlg;
class TProgressDlg;
class TStringList;
class TwBBZR50Result;

class TImpExp {
 public:
  TImpExp();
  ~TImpExp();
  TImpExp(const TImpExp&) = delete;
  TImpExp& operator=(const TImpExp&) = delete;

  // The whole run; returns 0.
  int Execute();

  // ---- set by the command ----
  TwBBZR50Result* LogWindow = nullptr;  // not owned
  TAppClient* Client = nullptr;
  TCaObject* Converter = nullptr;       // the host's; not owned
  TListView* UnitList = nullptr;        // selected rows carry TDW records
  TListView* ReportList = nullptr;      // caption report code, first sub-item name
  int Kind = 0;
  bool ImportCalc = false;    // kind 9 only
  bool ImportVerify = false;  // kind 9 only

  // The staging table's name once created ("" before).
  const std::string& StagingTableName() const { return CellTable; }

 private:
  // Texts compared or returned per line, looked up once per run: the
  // language file is opened for every look-up.
  struct TTexts {
    std::string LineStaged;     // what a staged line returns
    std::string SectionStaged;  // what the section loop compares with
    std::string Applied;        // the apply steps' success
    std::string Imported;       // the log's success
    std::string LinePrefix, BadRow, BadCol, InsertFailed;
  };
  enum class TLineKind { Calc, Verify };

  void CreateTmpCellTable();
  void DoImpExpFile();
  void SkipTables(const std::string& message);
  bool PromptError(const std::string& message);

  // Kinds 3 to 8.
  std::string DoImpExpFileOneTable();
  std::string InsertOneCell();
  std::string DoImpExpTable();

  // Kind 9.
  std::string ImportMasterAddFormulas();
  // One part (0 calculation, 1 verification) of a report; endsReport is set
  // when its failure keeps the other part from running.
  std::string ImportMasterAddPart(int mode, bool& endsReport);
  // mode 0: the calculation part ("_MASTEREXP", "_ADDEXP"), 1: the
  // verification part ("_MASTERVER", "_ADDVER").
  static TLineKind MasterAddLineKind(int mode) { return mode == 0 ? TLineKind::Calc : TLineKind::Verify; }
  std::string ImportMasterSection(int header, int mode);
  std::string ImportAddSection(int header, int mode);
  std::string InsertOneCellMasterAdd(int mode);
  std::string DoImpExpTableMasterAdd(int mode);
  void FillUnitCalcPlaceholders();
  void FillUnitVerifyPlaceholders();
  // " and not exists" a row of `target` for the current unit at the cell of
  // the row of `source`.
  std::string UnitHasNoRowClause(const std::string& target, const std::string& source) const;

  // Shared steps.
  std::string Text(const std::string& key, const std::string& p1 = "") const;
  std::string ReportCheck();
  bool EmptyStagingTable();  // false when the database refused
  bool SectionIsEmpty(int header) const;
  void SplitLine(const std::string& line, TLineKind kind);
  void ConvertFormula(TLineKind kind);
  std::string StageLine(TLineKind kind);
  // Stages every line of the section below `header` inside the open
  // transaction; the staged-line text, or the first refused line's text.
  std::string StageSection(int header, TLineKind kind, bool viaMasterAdd, int mode);
  void SetConverterReport();
  std::string ApplyStaging(TLineKind kind, const std::string& target, const std::string& ownerColumn,
                           bool addCellDefs, bool nameVerifyColumns);
  std::string MappingJoin() const;
  int FindHeader(const std::string& suffix) const;

  TDW* CurUnit = nullptr;
  std::string SqlText;
  std::string RowText, ColText, RowOffsetText, ColOffsetText;
  std::string FormulaPieces[6];
  std::string FormulaText;
  std::string JoinText;
  std::string CellTableSuffix;
  std::string VerifyId, CompareMark;
  int AskMode = 1;
  std::string CellTable;
  std::unique_ptr<TProgressDlg> Progress;
  std::unique_ptr<TStringList> FileLines;
  std::unique_ptr<TMsgDlg> Question;
  std::string CurReportCode;
  std::string WorkReportDate;
  TTexts Texts;
};
