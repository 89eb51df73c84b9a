// Receive benchmark: generates a month of submissions (units x reports x
// non-empty cells plus empty lines, versions 1 and 3 mixed), receives them
// through the real MVTL_SBJS command on SQLite, and in the same run loads the
// same cells into a bare table with the sqlite3 shell's ".import". Prints both
// times, cells per second and the ratio. Figures only; nothing is asserted.
//
//   bench_receive [--size month|small] [--keep DIR]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "entry/Exports.h"
#include "host/PackageWriter.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/client/DbBackend.h"
#include "platform/client/DemoData.h"
#include "platform/client/Schema.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Desktop.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserActions.h"
#include "platform/HostParam.h"

extern char** environ;
MVTL_COMMAND(MVTL_SBJS);
namespace fs = std::filesystem;

namespace {

struct TSize {
  int Units, Reports, Rows, Cols, Cells, EmptyLines;
};

constexpr TSize kMonth{50, 20, 60, 10, 500, 100};
constexpr TSize kSmall{3, 2, 12, 5, 40, 5};

std::string Code(const char* prefix, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%03d", prefix, n);
  return buf;
}

// Answers the receive dialog as a person choosing every description, unit
// and report would, and closes the log window.
class TBenchDesktop : public TDesktop {
 public:
  std::vector<std::string> Files;
  std::vector<std::string> Log;

  void FormShown(TForm&, THandle) override {}
  bool NextAction(TForm& form) override {
    TUser user(form);
    if (form.ClassName() == "TwSBJS") {
      user.Click("btnSelFile");
      user.Tick("cbAllDW");
      user.Tick("cbAllBB");
      user.Click("btnOK");
      return true;
    }
    if (form.ClassName() == "TwSBJSResult") {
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
    if (request.Save) return false;  // no check report is asked for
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

std::string LanguageFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path p = self.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (fs::exists(p / "data" / "lang" / "Mosvantrel.Eng")) return (p / "data" / "lang").string();
  return "data/lang";
}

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

// Writes the packages and the same non-empty cells as a tab-separated file.
long WritePackages(const TSize& size, const fs::path& dir, const std::string& period, std::vector<std::string>& infs,
                   const fs::path& tsv) {
  std::ofstream out(tsv, std::ios::binary);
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
        std::string number = std::to_string(u * 1000 + r) + "." + std::to_string(i % 100);
        report.Cells.push_back({row, col, i % 7 == 0 ? "note" : "", number, "", ""});
        out << p.UnitCode << '\t' << report.Code << '\t' << period << '\t' << "H" << Code("R", r) << Code("", row)
            << '\t' << "L" << Code("R", r) << Code("", col) << '\t' << (i % 7 == 0 ? "note" : "") << '\t' << number
            << '\n';
        ++cells;
      }
      p.Reports.push_back(std::move(report));
    }
    infs.push_back(WritePackage(dir.string(), p.UnitCode + ".inf", p));
  }
  return cells;
}

int RunSqliteImport(const fs::path& db, const fs::path& tsv) {
  std::vector<std::string> args = {
      "sqlite3", db.string(),
      "create table CELLS (DWZD_BH text, BBZD_BH text, BBZD_DATE text, HZD_ORDE text, LZD_ORDE text, "
      "DYZD_SJ text, DYZD_DATA double)",
      ".mode tabs", ".import " + tsv.string() + " CELLS"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sqlite3", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  TSize size = kMonth;
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) size = std::string(argv[++i]) == "small" ? kSmall : kMonth;
    if (a == "--keep" && i + 1 < argc) keep = argv[++i];
  }
  fs::path dir = keep.empty() ? fs::temp_directory_path() / ("mvtl-bench-" + std::to_string(::getpid())) : fs::path(keep);
  fs::remove_all(dir);
  fs::create_directories(dir / "packages");
  const std::string year = "2026";
  const std::string period = year + "03";

  TMultLang lang(nullptr);
  lang.SetPath(LanguageFolder());
  TAppClient client;
  client.OpenSQLite((dir / "head.db").string());
  mvtl::client::CreateSchema(client.Backend(), year, year);
  mvtl::client::FillDefaultConfig(client.Backend());
  client.CurrentYear = year;
  client.WorkYear = year;
  client.WorkPeriod = "03";
  client.WorkDate = period + "31";
  client.MultLang = &lang;
  client.RefreshTableNames();
  CreateDictionaries(client.Backend(), size, period);

  std::vector<std::string> infs;
  long cells = WritePackages(size, dir / "packages", period, infs, dir / "cells.tsv");

  TBenchDesktop desktop;
  desktop.Files = infs;
  TDesktopScope scope(desktop);
  THostParam param{};
  param.HostApp = &PlatformApplication();
  param.AppClient = &client;
  auto start = std::chrono::steady_clock::now();
  int result = MVTL_SBJS(&param);
  double receive = Seconds(std::chrono::steady_clock::now() - start);
  long stored = static_cast<long>(
      std::get<std::int64_t>(client.Backend().Query("select count(*) from HZDWSJ").Rows.at(0).at(0)));

  start = std::chrono::steady_clock::now();
  int imported = RunSqliteImport(dir / "bare.db", dir / "cells.tsv");
  double import = Seconds(std::chrono::steady_clock::now() - start);

  long failures = 0;
  for (std::size_t i = 2; i < desktop.Log.size(); ++i)
    if (desktop.Log[i].find(lang.GetLang("Mosvantrel", "TSBJS_DSBJSF_3")) == std::string::npos) ++failures;
  std::cout << "units " << size.Units << ", reports " << size.Reports << ", non-empty cells " << cells << "\n"
            << "MVTL_SBJS result " << result << ": " << stored << " cells stored, " << desktop.Log.size() - 2
            << " log lines, " << failures << " failed reports\n"
            << "receive (MVTL_SBJS):  " << receive << " s, " << static_cast<long>(cells / receive) << " cells/s\n";
  if (imported == 0)
    std::cout << "sqlite3 .import:      " << import << " s, " << static_cast<long>(cells / import) << " cells/s\n"
              << "ratio receive/import: " << receive / import << "\n";
  else
    std::cout << "sqlite3 .import: could not run the sqlite3 shell\n";
  if (keep.empty()) fs::remove_all(dir);
  return stored == cells && failures == 0 ? 0 : 1;
}
