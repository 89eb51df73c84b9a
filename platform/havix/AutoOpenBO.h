// TAutoOpenBO: the report object the host hands to the consolidation run. It
// opens one report of one owner (a consolidation category or a unit) for one
// period, exposes it as a TDataObjectFrame that recalculates the report's
// calculation formulas over its cells and stores the cells back.
//
// Where the report lives (tables year-suffixed by the report date's year,
// the suffix being that year when it sorts before the client's CurrentYear):
//   cells     HZHZSJ (category, LBZD_BH) or HZDWSJ (unit, DWZD_BH), numbers
//             in DYZD_DATA, keyed by the row and column ids HZD_ORDE, LZD_ORDE
//   sheet     the row and column dictionaries (client's RowDictTable and
//             ColDictTable, else HZHZD and HZLZD) give each id its
//             coordinate HZD_ZB / LZD_ZB, so formulas name cells in A1
//             notation (row = HZD_ZB, column A = LZD_ZB 1)
//   formulas  the owner's calculation formulas (client's CatCalcTable or
//             UnitCalcTable, else HZLBGS / HZDWGS) and, for cells the owner
//             has none for, the report's master formulas (CellDefTable);
//             the text is DYZD_GSX followed by DYZD_GSX1 .. DYZD_GSX5.
// The formula language is that of platform/havix/Formula.h.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/HostParam.h"

class TAppClient;

class TDataObjectFrame {
 public:
  // True when the user may not write the owner's data (no right "2" on the
  // owner in HZLBQX or HZDWQX): Calculate and SaveHavix then change nothing.
  bool GetReadOnly() const { return FReadOnly; }
  // Both must hold before a recalculation: the report has a sheet (rows and
  // columns) for the period, and every formula of it could be read.
  bool SheetReady = false;
  bool FormulasReady = false;

  // Evaluates every formula, a formula after the formulas of the cells it
  // reads (cycles are evaluated in table order); returns how many cells got
  // a new value. Formulas that fail are listed in FormulaErrors.
  int Calculate(long mode);
  // Stores every changed cell in one transaction; returns 1 when stored (or
  // nothing had to be), 0 when read-only or the database refused.
  int SaveHavix(int mode);

  bool HasCell(int row, int col) const;
  double Cell(int row, int col) const;  // 0 for an empty cell
  void SetCell(int row, int col, double value);
  int ChangedCount() const;
  const std::vector<std::string>& FormulaErrors() const { return FFormulaErrors; }

 private:
  friend class TAutoOpenBO;
  struct TCell {
    double Value = 0;
    bool Stored = false;   // a row exists in the cell table
    bool Changed = false;  // differs from what is stored
  };
  struct TFormula {
    int Row = 0;
    int Col = 0;
    std::string Text;
  };
  bool SheetHas(int row, int col) const;

  TAppClient* FClient = nullptr;
  bool FReadOnly = true;
  std::string FCellTable, FOwnerColumn, FOwnerCode, FReportCode, FReportDate;
  std::map<int, std::string> FRowIds, FColIds;  // coordinate -> id
  std::map<std::pair<int, int>, TCell> FCells;  // (row, column) coordinates
  std::vector<TFormula> FFormulas;
  std::vector<std::string> FFormulaErrors;
};

class TAutoOpenBO : public THostObject {
 public:
  explicit TAutoOpenBO(TAppClient* client = nullptr) : AppClient(client) {}

  TAppClient* AppClient;  // the host's client; its MsgCaption captions warnings

  // Identity of the report to open, set one by one before Open.
  std::string OwnerCode;
  std::string OwnerName;
  std::string EntryKey;
  std::string ReportCode;
  std::string ReportDate;
  std::string ReportName;
  int OpenReadOnly = 0;  // non-zero opens the report read-only whatever the rights
  int Hidden = 1;        // the report is worked on without showing a window
  int DataKind = 0;      // 0: the owner's own cells (the only kind there is)

  // Drops the open report (nothing is saved).
  void Close();
  // Opens the report of OwnerCode, ReportCode and ReportDate; true when the
  // report exists for that date and the owner is a category or unit. A
  // database failure raises EDbError.
  bool Open(long mode);
  bool IsOpen() const { return FFrame != nullptr; }
  // The open report; nullptr when none is open.
  TDataObjectFrame* DataObjectFrame() const { return FFrame.get(); }

 private:
  std::unique_ptr<TDataObjectFrame> FFrame;
};
