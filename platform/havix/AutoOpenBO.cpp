/*
 * Loads one report of one owner into a frame of cells and formulas, recalculates it and writes the
 * changed cells back. Open finds out which kind of owner the code names, maps row and column ids
 * to sheet coordinates, then reads the stored values and the formulas through those maps.
 * Calculate and SetCell change the frame in memory and mark cells as Changed; SaveHavix sends just
 * those cells in one transaction. The Stored flag of a cell decides between update and insert, so
 * it must match what the database holds.
 */
#include "platform/havix/AutoOpenBO.h"

#include <cmath>
#include <functional>
#include <set>

#include "platform/client/AppClient.h"
#include "platform/client/SqlText.h"
#include "platform/havix/Formula.h"
#include "platform/vcl/SysUtils.h"

namespace {

using mvtl::client::QuoteLiteral;

TDataPacket query(TAppClient& client, const std::string& sql) {
  client.SetSql(sql);
  return client.AS_GetRecords("Query");
}

// A value that is neither text nor a number, such as NULL, becomes empty text.
std::string text(const TValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FormatNumber(*d);
  return {};
}

// Numbers may arrive as text and are then trimmed and parsed; a NULL counts as 0.
double number(const TValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  double value = 0;
  if (const auto* s = std::get_if<std::string>(&v)) TryParseNumber(Trim(*s), value);
  return value;
}

int integer(const TValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<int>(*i);
  // Rounds to the nearest integer, not towards zero, so 2.9 gives 3.
  return static_cast<int>(std::lround(number(v)));
}

// Rolls the client's transaction back unless it was committed.
class TTransaction {
 public:
  explicit TTransaction(TAppClient& client) : FClient(client) { FClient.StartTRN(); }
  // Covers each early return and exception between StartTRN and Commit.
  ~TTransaction() {
    if (!FDone) FClient.Rollback();
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  bool Commit() {
    FDone = true;
    return FClient.Commit() != 0;
  }

 private:
  TAppClient& FClient;
  bool FDone = false;
};

// A table name set on the client is used as it stands, without the year suffix; the suffix goes on
// the default name alone.
std::string tableOr(const std::string& clientName, const std::string& base, const std::string& suffix) {
  return clientName.empty() ? base + suffix : clientName;
}

}  // namespace

bool TDataObjectFrame::SheetHas(int row, int col) const { return FRowIds.count(row) && FColIds.count(col); }

bool TDataObjectFrame::HasCell(int row, int col) const { return FCells.count({row, col}) != 0; }

// A missing cell reads as 0 and is not created by reading; HasCell tells it apart from a stored 0.
double TDataObjectFrame::Cell(int row, int col) const {
  const auto it = FCells.find({row, col});
  return it == FCells.end() ? 0.0 : it->second.Value;
}

void TDataObjectFrame::SetCell(int row, int col, double value) {
  TCell& cell = FCells[{row, col}];
  // An equal value is ignored just for a cell that is already stored or marked. A 0 set in a new
  // cell is therefore still marked, and gets inserted on save.
  if (cell.Value == value && (cell.Stored || cell.Changed)) return;
  cell.Value = value;
  cell.Changed = true;
}

int TDataObjectFrame::ChangedCount() const {
  int count = 0;
  for (const auto& [at, cell] : FCells) count += cell.Changed ? 1 : 0;
  return count;
}

int TDataObjectFrame::Calculate(long) {
  FFormulaErrors.clear();
  if (FReadOnly) return 0;
  // Order: a formula after the formulas of the cells it reads.
  std::map<std::pair<int, int>, size_t> byCell;
  for (size_t i = 0; i < FFormulas.size(); ++i) byCell[{FFormulas[i].Row, FFormulas[i].Col}] = i;
  std::vector<int> state(FFormulas.size(), 0);  // 0 new, 1 visiting, 2 done
  std::vector<size_t> order;
  // Depth-first: a formula joins `order` after those it reads. If formula 0 fills (1,1) from (2,1)
  // and formula 1 fills (2,1), visit(0) first runs visit(1), and the order becomes 1, 0.
  std::function<void(size_t)> visit = [&](size_t i) {
    if (state[i] != 0) return;  // done, or a cycle: keep table order
    state[i] = 1;
    try {
      for (const TCellRef& ref : FormulaCells(FFormulas[i].Text)) {
        const auto it = byCell.find({ref.Row, ref.Col});
        // A cell without a formula is plain input and puts no constraint on the order.
        if (it != byCell.end()) visit(it->second);
      }
    } catch (const EFormulaError&) {
      // reported when it is evaluated
    }
    state[i] = 2;
    order.push_back(i);
  };
  for (size_t i = 0; i < FFormulas.size(); ++i) visit(i);

  int changed = 0;
  const TCellReader reader = [this](int row, int col) { return Cell(row, col); };
  for (const size_t i : order) {
    const TFormula& f = FFormulas[i];
    try {
      const double value = EvaluateFormula(f.Text, reader);
      // The HasCell test matters for a result of 0: Cell also gives 0 for a missing cell, which
      // would otherwise never be created. The value is set at once, so later formulas read the new
      // one.
      if (!HasCell(f.Row, f.Col) || Cell(f.Row, f.Col) != value) {
        SetCell(f.Row, f.Col, value);
        ++changed;
      }
    } catch (const EFormulaError& e) {
      // A failing formula leaves its cell as it was, and the rest are still evaluated.
      FFormulaErrors.push_back(e.Message());
    }
  }
  return changed;
}

int TDataObjectFrame::SaveHavix(int) {
  // Returns 0 when nothing may be saved or a step fails, and 1 after a commit, even if no cell had
  // changed.
  if (FReadOnly || !FClient) return 0;
  const std::string key = FOwnerColumn + " = " + QuoteLiteral(FOwnerCode) + " and BBZD_BH = " +
                          QuoteLiteral(FReportCode) + " and BBZD_DATE = " + QuoteLiteral(FReportDate);
  TTransaction transaction(*FClient);
  for (const auto& [at, cell] : FCells) {
    if (!cell.Changed) continue;
    if (!SheetHas(at.first, at.second)) continue;  // no row or column for it: nowhere to store
    const std::string rowId = QuoteLiteral(FRowIds.at(at.first));
    const std::string colId = QuoteLiteral(FColIds.at(at.second));
    const std::string value = FormatNumber(cell.Value);
    std::string sql;
    // A row already in the table is updated by its full key of owner, report, date, row id and
    // column id; any other cell is inserted with that same key.
    if (cell.Stored) {
      sql = "update " + FCellTable + " set DYZD_DATA = " + value + " where " + key + " and HZD_ORDE = " + rowId +
            " and LZD_ORDE = " + colId;
    } else {
      sql = "insert into " + FCellTable + " (" + FOwnerColumn +
            ", BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) values (" + QuoteLiteral(FOwnerCode) + ", " +
            QuoteLiteral(FReportCode) + ", " + QuoteLiteral(FReportDate) + ", " + rowId + ", " + colId + ", " +
            value + ")";
    }
    // Leaving here makes the transaction's destructor roll back the statements already run. The
    // cells keep their Changed flags, so a later save sends them again.
    if (FClient->ExecSqlNoTrn(sql) == 0) return 0;
  }
  if (!transaction.Commit()) return 0;
  // The flags are changed after the commit and not in the loop above, so that they never claim a
  // row which was rolled back. Cells outside the sheet were not written and stay marked.
  for (auto& [at, cell] : FCells) {
    if (cell.Changed && SheetHas(at.first, at.second)) {
      cell.Changed = false;
      cell.Stored = true;
    }
  }
  return 1;
}

void TAutoOpenBO::Close() { FFrame.reset(); }

bool TAutoOpenBO::Open(long) {
  // The old frame goes first, and the new one is built in a local and moved in at the end, so a
  // failed Open leaves no frame at all.
  FFrame.reset();
  if (!AppClient) return false;
  TAppClient& client = *AppClient;
  const std::string year = ReportDate.substr(0, 4);
  // Earlier years live in tables with the year in their name. With CurrentYear "2024", the date
  // 202312 gives the suffix 2023 and 202405 gives none. The years are compared as text, which
  // works for four digits.
  const std::string suffix = year.size() == 4 && year < client.CurrentYear ? year : std::string();
  if (!client.ExistsBb(ReportCode, ReportDate, 0)) return false;

  auto frame = std::make_unique<TDataObjectFrame>();
  frame->FClient = AppClient;
  frame->FOwnerCode = OwnerCode;
  frame->FReportCode = ReportCode;
  frame->FReportDate = ReportDate;
  const std::string owner = QuoteLiteral(OwnerCode);
  std::string rightsTable, calcTable;
  // Categories are looked up before units, so a code found in both dictionaries opens as a
  // category.
  if (!query(client, "select LBZD_BH from HZLBZD" + suffix + " where LBZD_BH = " + owner).Rows.empty()) {
    frame->FCellTable = "HZHZSJ" + suffix;
    frame->FOwnerColumn = "LBZD_BH";
    rightsTable = "HZLBQX";
    calcTable = tableOr(client.CatCalcTable, "HZLBGS", suffix);
  } else if (!query(client, "select DWZD_BH from HZDWZD" + suffix + " where DWZD_BH = " + owner).Rows.empty()) {
    frame->FCellTable = "HZDWSJ" + suffix;
    frame->FOwnerColumn = "DWZD_BH";
    rightsTable = "HZDWQX";
    calcTable = tableOr(client.UnitCalcTable, "HZDWGS", suffix);
  } else {
    return false;
  }
  frame->FReadOnly = OpenReadOnly != 0 || client.GetUserGran(rightsTable, OwnerCode, "2") == 0;

  const std::string report = " BBZD_BH = " + QuoteLiteral(ReportCode) + " and BBZD_DATE = " + QuoteLiteral(ReportDate);
  // These maps lead from id to coordinate for loading; FRowIds and FColIds hold the reverse, which
  // SaveHavix needs to build its keys.
  std::map<std::string, int> rowOf, colOf;  // id -> coordinate
  for (const auto& r :
       query(client, "select HZD_ORDE, HZD_ZB from " + tableOr(client.RowDictTable, "HZHZD", suffix) + " where" + report)
           .Rows) {
    rowOf[text(r[0])] = integer(r[1]);
    frame->FRowIds[integer(r[1])] = text(r[0]);
  }
  for (const auto& r :
       query(client, "select LZD_ORDE, LZD_ZB from " + tableOr(client.ColDictTable, "HZLZD", suffix) + " where" + report)
           .Rows) {
    colOf[text(r[0])] = integer(r[1]);
    frame->FColIds[integer(r[1])] = text(r[0]);
  }
  frame->SheetReady = !rowOf.empty() && !colOf.empty();

  const std::string ownerKey = frame->FOwnerColumn + " = " + owner + " and";
  for (const auto& r : query(client, "select HZD_ORDE, LZD_ORDE, DYZD_DATA from " + frame->FCellTable + " where " +
                                         ownerKey + report)
                           .Rows) {
    const auto row = rowOf.find(text(r[0]));
    const auto col = colOf.find(text(r[1]));
    // A stored value whose row or column is not in the dictionaries has no place on the sheet and
    // is skipped.
    if (row == rowOf.end() || col == colOf.end()) continue;
    TDataObjectFrame::TCell& cell = frame->FCells[{row->second, col->second}];
    cell.Value = number(r[2]);
    cell.Stored = true;
  }

  // The owner's formulas first; a master formula only for a cell without one.
  frame->FormulasReady = true;
  std::set<std::pair<int, int>> covered;
  auto addFormulas = [&](const TDataPacket& rows) {
    for (const auto& r : rows.Rows) {
      const auto row = rowOf.find(text(r[0]));
      const auto col = colOf.find(text(r[1]));
      std::string formula;
      // One formula is spread over several columns, from index 2 on. The pieces are joined before
      // trimming, so blanks at the seams survive, and a NULL piece adds nothing.
      for (size_t i = 2; i < r.size(); ++i) formula += text(r[i]);
      formula = Trim(formula);
      if (formula.empty()) continue;
      if (row == rowOf.end() || col == colOf.end()) {
        frame->FormulasReady = false;  // a formula for a cell the sheet does not have
        continue;
      }
      // The first formula for a cell wins. The insert fails for a later one, so the order of the
      // two addFormulas calls decides which source has priority.
      if (!covered.insert({row->second, col->second}).second) continue;
      try {
        // Parsed here just to find errors early. A formula that fails clears FormulasReady but is
        // kept, so Calculate can report it.
        FormulaCells(formula);
      } catch (const EFormulaError&) {
        frame->FormulasReady = false;
      }
      frame->FFormulas.push_back({row->second, col->second, formula});
    }
  };
  const std::string pieces = ", DYZD_GSX, DYZD_GSX1, DYZD_GSX2, DYZD_GSX3, DYZD_GSX4, DYZD_GSX5 from ";
  addFormulas(query(client, "select HZD_ORDE, LZD_ORDE" + pieces + calcTable + " where " + ownerKey + report +
                                " order by HZD_ORDE, LZD_ORDE"));
  // Master formulas carry no owner key, so they are selected by report and date alone.
  if (!client.CellDefTable.empty()) {
    addFormulas(query(client, "select HZD_ORDE, LZD_ORDE" + pieces + client.CellDefTable + " where" + report +
                                  " order by HZD_ORDE, LZD_ORDE"));
  }
  FFrame = std::move(frame);
  // Open succeeds even when SheetReady or FormulasReady is false; the caller has to look at those
  // flags itself.
  return true;
}
