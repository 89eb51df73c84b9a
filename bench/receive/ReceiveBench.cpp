// Receive benchmark: generates a month of submissions (units x reports x
// non-empty cells plus empty lines, versions 1 and 3 mixed, one cell in seven
// with a text in its numeric column, --negative percent of the amounts
// negative, scattered as on a balance sheet), receives them through the real
// MVTL_SBJS command and, in the same run, loads the same cells with the
// sqlite3 shell's ".import" into a table with the cell table's key (and into
// a bare table). Also times the receive with the data check on, the month
// received again over the stored one, and with --pg both receives on
// PostgreSQL (and its round trips per report) beside a COPY of the same
// cells. Prints the
// best of --runs rounds, each running every part once, and the ratios;
// nothing is asserted. "--only receive" times the SQLite receive with the
// check off and nothing else, "--only check" the same with the check on,
// "--only pg" (with --pg) the receive on PostgreSQL.
//
//   bench_receive [--size month|small] [--runs N] [--pg CONNSTR] [--keep DIR] [--only receive|check|pg]
//                 [--negative PERCENT]
#include <memory>

#include "bench/support/BenchSupport.h"
#include "entry/Exports.h"
#include "host/PackageWriter.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Desktop.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserActions.h"

MVTL_COMMAND(MVTL_SBJS);

namespace {

using namespace bench;

struct TSize {
  int Units, Reports, Rows, Cols, Cells, EmptyLines;
};

constexpr TSize kMonth{50, 20, 60, 10, 500, 100};
constexpr TSize kSmall{3, 2, 12, 5, 40, 5};

// Answers the receive dialog as a person choosing every description, unit
// and report would (ticking the data check when asked), and closes the log
// window; the checker's report is not saved.
class TBenchDesktop : public TDesktop {
 public:
  std::vector<std::string> Files;
  std::vector<std::string> Log;
  bool CheckData = false;

  void FormShown(TForm&, THandle) override {}
  bool NextAction(TForm& form) override {
    TUser user(form);
    if (form.ClassName() == "TwSBJS") {
      user.Click("btnSelFile");
      user.Tick("cbAllDW");
      user.Tick("cbAllBB");
      user.Tick("cbCheck", CheckData);
      user.Click("btnOK");
      return true;
    }
    if (form.ClassName() == "TwSBJSResult") {
      Log.clear();
      for (const std::string& line : form.Get<TMemo>("MemoJSQK")->Lines()) Log.push_back(line);
      user.Click("btnClose");
      return true;
    }
    return false;
  }
  void FormClosed(TForm&, int) override {}
  int MessageBox(const TBoxRequest&) override { return IDYES; }
  int Choice(const TChoiceRequest&) override { return 0; }
  bool FileDialog(TFileDialogRequest& request) override {
    if (request.Save) return false;
    request.Files = Files;
    request.FileName = Files.empty() ? "" : Files[0];
    return !Files.empty();
  }
  bool SelectDirectory(TDirectoryRequest&) override { return false; }
  bool ShellOpen(THandle, const std::string&) override { return true; }
  int ProgressOpen(const TProgressState&) override { return 1; }
  void ProgressUpdate(int, const TProgressState&) override {}
  void ProgressClose(int) override {}
  void CursorChanged(int) override {}
};

void CreateDictionaries(mvtl::client::TDbBackend& db, const TSize& size, const std::string& period) {
  db.Begin();
  for (int r = 1; r <= size.Reports; ++r) {
    std::string report = Code("B", r);
    std::string id = Code("R", r);
    db.Exec("insert into HZBBZD (BBZD_ORDE, BBZD_BH, BBZD_MC, BBZD_DATE, BBZD_TITLE, BBZD_HEAD, BBZD_BT) "
            "values (?, ?, ?, ?, 1, 1, ?)",
            {id, report, "report " + report, period, std::int64_t{size.Rows}});
    for (int row = 1; row <= size.Rows; ++row)
      db.Exec("insert into HZHZD (BBZD_BH, BBZD_DATE, HZD_ORDE, HZD_ZB, HZD_MC) values (?, ?, ?, ?, ?)",
              {report, period, "H" + id + Code("", row), std::int64_t{row}, "row"});
    for (int col = 1; col <= size.Cols; ++col)
      db.Exec("insert into HZLZD (BBZD_BH, BBZD_DATE, LZD_ORDE, LZD_ZB, LZD_MC, LZD_SZ) values (?, ?, ?, ?, ?, '1')",
              {report, period, "L" + id + Code("", col), std::int64_t{col}, "col"});
  }
  for (int u = 1; u <= size.Units; ++u) {
    std::string unit = Code("U", u);
    db.Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC) values (?, ?, ?, '1', '1', ?)",
            {Code("D", u), unit, "unit " + unit, unit});
    for (int r = 1; r <= size.Reports; ++r)
      db.Exec("insert into HZDWSB (DWZD_BH, BBZD_ORDE) values (?, ?)", {unit, Code("R", r)});
  }
  db.CommitTransaction();
}

// Writes the packages and the same non-empty cells as a tab-separated file
// in the cell table's column order.
long WritePackages(const TSize& size, const fs::path& dir, const std::string& period, int negative,
                   std::vector<std::string>& infs, const fs::path& tsv) {
  std::ofstream out(tsv, std::ios::binary);
  std::minstd_rand random(26);  // the same month in every run
  long cells = 0;
  for (int u = 1; u <= size.Units; ++u) {
    TPackage p;
    p.Version = u % 2 ? 1 : 3;
    p.UnitCode = Code("U", u);
    p.UnitName = "unit " + p.UnitCode;
    p.ReportDate = period + "00";
    p.DataFileName = p.UnitCode + ".dat";
    for (int r = 1; r <= size.Reports; ++r) {
      TPackageReport report{Code("B", r), "report", false, {}, {}};
      for (int i = 0; i < size.Cells + size.EmptyLines; ++i) {
        int row = 1 + i / size.Cols;
        int col = 1 + i % size.Cols;
        if (i % ((size.Cells + size.EmptyLines) / size.EmptyLines) == 0) {
          report.Cells.push_back({row, col, "", "0", "", ""});  // an empty line
          continue;
        }
        const bool minus = static_cast<int>(random() % 100) < negative;
        std::string number = minus ? "-" : "";
        number += std::to_string(u * 1000 + r) + "." + std::to_string(i % 100);
        std::string text = i % 7 == 0 ? "note" : "";
        report.Cells.push_back({row, col, text, number, "", ""});
        out << p.UnitCode << '\t' << report.Code << '\t' << period << '\t' << "H" << Code("R", r) << Code("", row)
            << '\t' << "L" << Code("R", r) << Code("", col) << "\t\t\t" << text << '\t' << number << '\n';
        ++cells;
      }
      p.Reports.push_back(std::move(report));
    }
    infs.push_back(WritePackage(dir.string(), p.UnitCode + ".inf", p));
  }
  return cells;
}

struct TReceiveRun {
  double Seconds = 1e300;
  double Again = 1e300;  // the same month received again, replacing it
  double RoundTrips = 0;  // per report, on a server
  long Stored = 0;
  long Failures = 0;
  long LogLines = 0;
  std::string FirstFailure;
};

// One receive into a fresh database, and with `again` the same month once
// more into it.
TReceiveRun Receive(const std::vector<std::string>& infs, const TSize& size, TWorkDir& dir, TMultLang& lang,
                    const std::string& pgAdmin, bool check, bool again = false) {
  const std::string success = lang.GetLang("Mosvantrel", "TSBJS_DSBJSF_3");
  std::unique_ptr<TPgDatabase> pg;
  if (!pgAdmin.empty()) pg = std::make_unique<TPgDatabase>(pgAdmin);
  const fs::path folder = dir.Fresh();
  TAppClient client;
  OpenClient(client, lang, (folder / "head.db").string(), pg ? pg->ConnInfo() : "");
  CreateDictionaries(client.Backend(), size, "202603");

  TBenchDesktop desktop;
  desktop.Files = infs;
  desktop.CheckData = check;
  TDesktopScope scope(desktop);
  THostParam param{};
  param.HostApp = &PlatformApplication();
  param.AppClient = &client;
  TReceiveRun run;
  const long long trips = client.Backend().RoundTrips();
  run.Seconds = Time([&] { MVTL_SBJS(&param); });
  run.RoundTrips = static_cast<double>(client.Backend().RoundTrips() - trips) / (size.Units * size.Reports);
  // What the receive left: its cells, and the reports its log says failed.
  auto tally = [&] {
    run.Stored = CountRows(client.Backend(), "HZDWSJ");
    run.LogLines = static_cast<long>(desktop.Log.size()) - 2;
    for (std::size_t l = 2; l < desktop.Log.size(); ++l)
      if (desktop.Log[l].find(success) == std::string::npos && run.Failures++ == 0) run.FirstFailure = desktop.Log[l];
  };
  tally();
  if (again) {
    run.Again = Time([&] { MVTL_SBJS(&param); });
    tally();
  }
  client.Disconnect();
  fs::remove_all(folder);
  return run;
}

void KeepFaster(TReceiveRun& best, const TReceiveRun& run) {
  const double again = std::min(best.Again, run.Again);
  if (run.Seconds < best.Seconds) best = run;
  best.Again = again;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  const TSize size = options.Small ? kSmall : kMonth;
  const int runs = options.Runs;
  const std::string& pgAdmin = options.Pg;
  TWorkDir work(options.Keep);
  const fs::path& dir = work.Path();
  fs::create_directories(dir / "packages");
  TMultLang lang(nullptr);
  lang.SetPath(LanguageFolder());

  std::vector<std::string> infs;
  const fs::path tsv = dir / "cells.tsv";
  long cells = WritePackages(size, dir / "packages", "202603", options.Negative, infs, tsv);
  std::printf("units %d, reports %d, non-empty cells %ld (%d %% of the amounts negative), best of %d\n", size.Units,
              size.Reports, cells, options.Negative, runs);

  if (options.Only == "receive" || options.Only == "check" || options.Only == "pg") {
    const bool check = options.Only == "check";
    const std::string server = options.Only == "pg" ? pgAdmin : "";
    TReceiveRun alone;
    for (int i = 0; i < runs; ++i) KeepFaster(alone, Receive(infs, size, work, lang, server, check));
    Figure(check ? "receive, data check on" : server.empty() ? "receive (MVTL_SBJS)" : "receive on PostgreSQL",
           alone.Seconds, cells);
    return alone.Stored == cells && alone.Failures == 0 ? 0 : 1;
  }

  // Every part runs once per round, so that a slow spell of a shared machine
  // weighs on each part alike rather than on whichever ran during it.
  std::unique_ptr<TPgDatabase> copyDb;
  if (!pgAdmin.empty()) {
    copyDb = std::make_unique<TPgDatabase>(pgAdmin);
    mvtl::client::OpenPostgresBackend(copyDb->ConnInfo())->Script(CreateLike("HZDWSJ", "CELLS", 3));
  }
  TReceiveRun plain, checked, pg;
  double keyed = 1e300, bare = 1e300, copy = 1e300;
  bool imported = true, copied = true;
  auto fresh = [&] { return work.Fresh() / "bare.db"; };
  for (int i = 0; i < runs; ++i) {
    KeepFaster(plain, Receive(infs, size, work, lang, "", false, true));
    KeepFaster(checked, Receive(infs, size, work, lang, "", true));
    const fs::path keyedDb = fresh();
    keyed = std::min(keyed, Time([&] {
      imported = SqliteImport(keyedDb, CreateLike("HZDWSJ", "CELLS", 2), tsv, "CELLS") && imported;
    }));
    const fs::path bareDb = fresh();
    bare = std::min(bare, Time([&] {
      imported = SqliteImport(bareDb,
                              "create table CELLS (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, "
                                           "H_BZBM, L_BZBM, DYZD_SJ, DYZD_DATA)",
                              tsv, "CELLS") &&
                 imported;
    }));
    if (copyDb) {
      KeepFaster(pg, Receive(infs, size, work, lang, pgAdmin, false, true));
      mvtl::client::OpenPostgresBackend(copyDb->ConnInfo())->Script("TRUNCATE CELLS");
      copy = std::min(copy, Time([&] { copied = PgCopy(copyDb->ConnInfo(), "CELLS", tsv) && copied; }));
    }
  }

  bool sound = plain.Stored == cells && plain.Failures == 0 && checked.Stored == cells && checked.Failures == 0;
  std::printf("SQLite: %ld cells stored, %ld log lines, %ld failed reports (check on: %ld stored, %ld failed)\n",
              plain.Stored, plain.LogLines, plain.Failures, checked.Stored, checked.Failures);
  for (const TReceiveRun* run : {&plain, &checked})
    if (run->Failures > 0) std::printf("first failed report: %s\n", run->FirstFailure.c_str());
  Figure("receive (MVTL_SBJS)", plain.Seconds, cells);
  Figure("receive again, replacing", plain.Again, cells);
  Figure("receive, data check on", checked.Seconds, cells);
  if (imported) {
    Figure("sqlite3 .import, keyed table", keyed, cells);
    Figure("sqlite3 .import, bare table", bare, cells);
    Ratio("ratio receive / keyed .import", plain.Seconds / keyed, 1.5);
    std::printf("%-34s %9.2f\n", "ratio receive / bare .import", plain.Seconds / bare);
  } else {
    std::printf("sqlite3 .import: could not run the sqlite3 shell\n");
  }
  Ratio("ratio check on / check off", checked.Seconds / plain.Seconds, 1.5);
  Ratio("ratio replacing / first", plain.Again / plain.Seconds, 1.2);

  if (copyDb) {
    sound = sound && pg.Stored == cells && pg.Failures == 0;
    std::printf("PostgreSQL: %ld cells stored, %ld failed reports\n", pg.Stored, pg.Failures);
    Figure("receive on PostgreSQL", pg.Seconds, cells);
    Figure("receive again on PostgreSQL", pg.Again, cells);
    if (copied) Figure("COPY, keyed table", copy, cells);
    std::printf("%-34s %9.1f   (goal <= 4)\n", "round trips per report", pg.RoundTrips);
    Ratio("ratio PostgreSQL / SQLite receive", pg.Seconds / plain.Seconds, 2.0);
    Ratio("ratio replacing / first, PostgreSQL", pg.Again / pg.Seconds, 1.2);
    if (copied) std::printf("%-34s %9.2f\n", "ratio PostgreSQL receive / COPY", pg.Seconds / copy);
  }
  return sound ? 0 : 1;
}
