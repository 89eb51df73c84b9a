// Consolidation benchmark: a category of units, each with every report of a
// month filled, consolidated through the real MVTL_Count command (the host's
// selection dialog answered with the category and every report), and in the
// same run the same sums by one bare "insert ... select ... sum ... group by"
// into a table with the category cell table's key. The benchmark checks that
// both give the same sums. Prints the best of --runs times and the ratio.
//
//   bench_count [--size month|small] [--runs N] [--pg CONNSTR] [--keep DIR]
#include <cmath>
#include <memory>

#include "bench/support/BenchSupport.h"
#include "entry/Exports.h"
#include "platform/HostParam.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ScriptedDesktop.h"

// Times one command against a hand-written SQL statement on the same generated data and turns the
// agreement of their results into the exit code. main picks a size and calls Run for SQLite and,
// when a connection string is given, again for PostgreSQL. Run opens a client, has Fill load
// dictionaries and cells, then repeats the two timed parts, emptying each target table before its
// part. The rows left by the last repetition are the ones compared.
MVTL_COMMAND(MVTL_Count);

namespace {

using namespace bench;

struct TSize {
  int Units, Reports, Rows, Cols, Others;  // Others: units outside the category
};

// Fill writes 60 * 20 * 500 = 600000 cells for this size; the 500000 of the category's 50 units
// are summed into 10000.
constexpr TSize kMonth{50, 20, 50, 10, 10};
constexpr TSize kSmall{3, 2, 6, 4, 1};
// kBareSums repeats this period as a literal, and OpenClient sets the same year and month, so the
// three must change together.
constexpr const char* kPeriod = "202603";

// The report number is part of the id, which keeps equal row numbers of two reports apart: report
// 2, row 5 gives H002005.
std::string RowId(int report, int row) { return Code("H", report) + Code("", row); }
std::string ColId(int report, int col) { return Code("L", report) + Code("", col); }

void Fill(mvtl::client::TDbBackend& db, const TSize& size) {
  // One transaction around all the inserts spares a commit per row.
  db.Begin();
  db.Exec("insert into HZLBZD (LBZD_ORDE, LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX, LBZD_CON_TYPE) "
          "values ('C01', '01', 'category', '1', '1', '0')");
  for (int r = 1; r <= size.Reports; ++r) {
    std::string report = Code("B", r), id = Code("R", r);
    db.Exec("insert into HZBBZD (BBZD_ORDE, BBZD_BH, BBZD_MC, BBZD_DATE, BBZD_TITLE, BBZD_HEAD, BBZD_BT) "
            "values (?, ?, ?, ?, 1, 1, ?)",
            {id, report, "report " + report, kPeriod, std::int64_t{size.Rows}});
    for (int row = 1; row <= size.Rows; ++row)
      db.Exec("insert into HZHZD (BBZD_BH, BBZD_DATE, HZD_ORDE, HZD_ZB, HZD_MC) values (?, ?, ?, ?, 'row')",
              {report, kPeriod, RowId(r, row), std::int64_t{row}});
    for (int col = 1; col <= size.Cols; ++col)
      db.Exec("insert into HZLZD (BBZD_BH, BBZD_DATE, LZD_ORDE, LZD_ZB, LZD_MC, LZD_SZ) values (?, ?, ?, ?, 'col', '1')",
              {report, kPeriod, ColId(r, col), std::int64_t{col}});
  }
  for (int u = 1; u <= size.Units + size.Others; ++u) {
    std::string unit = Code("U", u);
    db.Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC) values (?, ?, 'unit', '1', '1', ?)",
            {Code("D", u), unit, unit});
    // Units past size.Units get cells but no membership row, so a consolidation that ignored
    // membership would give different sums.
    if (u <= size.Units) db.Exec("insert into HZDWLB (DWZD_BH, LBZD_BH) values (?, '01')", {unit});
    // Values are whole quarters, which binary doubles hold exactly. In the small size, the first
    // cell of report 1 gets 12/4, 19/4 and 26/4 from the three members, a sum of 14.25; the
    // outside unit's 33/4 must not be added.
    for (int r = 1; r <= size.Reports; ++r)
      for (int row = 1; row <= size.Rows; ++row)
        for (int col = 1; col <= size.Cols; ++col)
          db.Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) "
                  "values (?, ?, ?, ?, ?, ?)",
                  {unit, Code("B", r), kPeriod, RowId(r, row), ColId(r, col), double(u * 7 + r * 3 + row + col) / 4});
  }
  db.CommitTransaction();
  if (db.Kind() == 3) db.Script("ANALYZE");  // as the server's autovacuum would
}

// The same sums as one statement: members' numeric cells grouped by cell.
const char* kBareSums =
    "insert into SUMS (LBZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, H_BZBM, L_BZBM, DYZD_SJ, DYZD_DATA) "
    "select '01', C.BBZD_BH, C.BBZD_DATE, C.HZD_ORDE, C.LZD_ORDE, max(C.H_BZBM), max(C.L_BZBM), null, "
    "sum(C.DYZD_DATA) from HZDWLB M join HZDWSJ C on C.DWZD_BH = M.DWZD_BH "
    "where M.LBZD_BH = '01' and C.BBZD_DATE = '202603' and C.DYZD_DATA is not null "
    "group by C.BBZD_BH, C.BBZD_DATE, C.HZD_ORDE, C.LZD_ORDE";

void SelectCodes(TUser& user, TwwDBGrid& grid, const std::vector<std::string>& codes) {
  TDataSet& data = *grid.DataSet();
  const std::string key = data.Fields(0)->FieldName();
  bool first = true;
  for (const std::string& code : codes) {
    if (!data.Locate(key, {TValue(code)})) throw std::runtime_error("no row " + code);
    const int row = data.RecNo();
    // The first click is plain and starts the selection; the later ones hold Ctrl to add to it.
    // The row number is read after Locate has moved the data set to the code.
    user.Act(grid, [&] { grid.UserClickCell(row, 0, first ? 0 : ssCtrl); });
    first = false;
  }
}

struct TCountRun {
  // Larger than any real timing, so the first run always replaces it.
  double Count = 1e300, Bare = 1e300;
  long Cells = 0, Mismatches = -1;
};

TCountRun Run(const TSize& size, TWorkDir& dir, TMultLang& lang, const std::string& pgAdmin, int runs) {
  // Declared before the client so that it is destroyed after it: the database is dropped once the
  // client is gone.
  std::unique_ptr<TPgDatabase> pg;
  if (!pgAdmin.empty()) pg = std::make_unique<TPgDatabase>(pgAdmin);
  TAppClient client;
  OpenClient(client, lang, (dir.Fresh() / "count.db").string(), pg ? pg->ConnInfo() : "");
  mvtl::client::TDbBackend& db = client.Backend();
  Fill(db, size);
  db.Script(CreateLike("HZHZSJ", "SUMS", db.Kind()));
  std::vector<std::string> reports;
  for (int r = 1; r <= size.Reports; ++r) reports.push_back(Code("B", r));

  TCountRun result;
  for (int i = 0; i < runs; ++i) {
    // Emptied outside the timed call, so each run starts from no result rows and the deletion
    // costs neither side anything.
    db.Exec("delete from HZHZSJ");
    ScriptedDesktop desktop;
    desktop.OnFailure = [](const std::string& message) { std::cerr << "desktop: " << message << "\n"; };
    TDesktopScope scope(desktop);
    TOpenLbTabDailog dialog(nullptr);
    dialog.AppClient = &client;
    // The handler uses the dialog by reference and runs while the command is being timed, so the
    // selection clicks count towards its time.
    desktop.OnForm("TOpenLbTabDailog", [&](TUser& user) {
      SelectCodes(user, *dialog.OwnerGrid, {"01"});
      SelectCodes(user, *dialog.ReportGrid, reports);
      user.Click("btnOK");
    });
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &client;
    param.OpenTabDlg = &dialog;
    result.Count = std::min(result.Count, Time([&] { MVTL_Count(&param); }));
    db.Exec("delete from SUMS");
    result.Bare = std::min(result.Bare, Time([&] { db.Exec(kBareSums); }));
  }
  result.Cells = CountRows(db, "HZHZSJ");
  long bareCells = CountRows(db, "SUMS");
  // Holds the number of agreeing cells for now; a null sum on either side fails the comparison and
  // is not counted.
  result.Mismatches = static_cast<long>(std::get<std::int64_t>(
      db.Query("select count(*) from HZHZSJ H join SUMS S on S.BBZD_BH = H.BBZD_BH and S.BBZD_DATE = H.BBZD_DATE "
               "and S.HZD_ORDE = H.HZD_ORDE and S.LZD_ORDE = H.LZD_ORDE where H.LBZD_BH = '01' and "
               "abs(H.DYZD_DATA - S.DYZD_DATA) <= 1e-6")
          .Rows.at(0)
          .at(0)));
  // With 48 cells on both sides and 47 agreeing this gives 1; with 48 against 40 it gives the
  // difference in count, 8.
  result.Mismatches = result.Cells == bareCells ? result.Cells - result.Mismatches : std::labs(result.Cells - bareCells);
  return result;
}

void Print(const char* backend, const TCountRun& run, long expected) {
  std::printf("%s: %ld category cells, %ld differing from the bare sums\n", backend, run.Cells, run.Mismatches);
  Figure(std::string("MVTL_Count, ") + backend, run.Count, expected);
  Figure(std::string("bare insert-select, ") + backend, run.Bare, expected);
  Ratio(std::string("ratio MVTL_Count / bare, ") + backend, run.Count / run.Bare, 3.0);
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  const TSize size = options.Small ? kSmall : kMonth;
  const int runs = options.Runs;
  const std::string& pgAdmin = options.Pg;
  TWorkDir work(options.Keep);
  TMultLang lang(nullptr);
  lang.SetPath(LanguageFolder());
  // Units do not enter the product, since their cells collapse into one sum per report cell: 2 * 6
  // * 4 = 48 for the small size.
  const long expected = static_cast<long>(size.Reports) * size.Rows * size.Cols;
  std::printf("category of %d units (%d more outside it), %d reports of %d cells, best of %d\n", size.Units,
              size.Others, size.Reports, size.Rows * size.Cols, runs);
  TCountRun sqlite = Run(size, work, lang, "", runs);
  Print("SQLite", sqlite, expected);
  // The cell count is checked as well because two empty tables would also show no mismatches.
  // Times and the ratio goal do not affect the exit code.
  bool sound = sqlite.Cells == expected && sqlite.Mismatches == 0;
  if (!pgAdmin.empty()) {
    TCountRun pg = Run(size, work, lang, pgAdmin, runs);
    Print("PostgreSQL", pg, expected);
    sound = sound && pg.Cells == expected && pg.Mismatches == 0;
  }
  return sound ? 0 : 1;
}
