// Two head-office clerks receiving at once: two `mvtl run MVTL_SBJS`
// processes into one database, each with its own packages. Every report
// either of them sent is stored whole with its receipt: nothing is lost, no
// report holds a mix of the two, and no receipt stands for cells that are
// not there.
#include <gtest/gtest.h>

// The clerks are host processes started with posix_spawn: Linux only.
#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/PackageWriter.h"
#include "platform/client/DemoData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"

extern char** environ;

namespace fs = std::filesystem;
using mvtl::client::DemoColumnId;
using mvtl::client::DemoRowId;

namespace {

// ZCFZ gets rows down to this one, so a receive writes long enough for the
// two clerks' writes to meet.
constexpr int kLastRow = 3000;

std::string RowId(const std::string& report, int row) {
  return row <= 8 ? DemoRowId(report, "202603", row) : "HX" + std::to_string(row);
}

// Numeric body cells of the reports the two units submit.
const std::map<std::string, std::vector<std::pair<int, int>>>& ReportCells() {
  static const std::map<std::string, std::vector<std::pair<int, int>>> cells = [] {
    std::map<std::string, std::vector<std::pair<int, int>>> m;
    for (int row = 4; row <= kLastRow; ++row)
      for (int col = 2; col <= 3; ++col) m["ZCFZ"].push_back({row, col});
    for (int row = 3; row <= 6; ++row)
      for (int col = 2; col <= 3; ++col) m["LR"].push_back({row, col});
    return m;
  }();
  return cells;
}

// The value clerk `clerk` sends for a cell: unique per clerk, unit and cell.
std::string Sent(int clerk, const std::string& unit, int row, int col) {
  return std::to_string(clerk * 100000 + std::stoi(unit) * 100 + row * 10 + col);
}

class ConcurrentReceive : public DbTest {
 protected:
  // Writes the clerk's packages and answer file; returns the answer file.
  std::string Prepare(int clerk, const std::vector<std::string>& units) {
    const fs::path dir = Folder.Path() / ("clerk" + std::to_string(clerk));
    fs::create_directories(dir);
    std::string files = "files";
    for (const std::string& unit : units) {
      TPackage p;
      p.Version = 3;
      p.UnitCode = unit;
      p.UnitName = "unit " + unit;
      p.ReportDate = "20260300";
      p.DataFileName = unit + ".dat";
      for (const auto& [report, cells] : ReportCells()) {
        TPackageReport r{report, report + " name", false, {}, {}};
        for (const auto& [row, col] : cells) r.Cells.push_back({row, col, "", Sent(clerk, unit, row, col), "", ""});
        p.Reports.push_back(r);
      }
      files += " \"" + WritePackage(Utf8FromPath(dir), unit + ".inf", p) + "\"";
    }
    const std::string answers = Utf8FromPath(dir / "receive.answers");
    std::ofstream(PathFromUtf8(answers)) << "form wSBJS: click btnSelFile\n"
                                         << files << "\nform wSBJS: tick cbAllDW; tick cbAllBB; click btnOK\n"
                                         << "form wSBJSResult: click btnClose\n";
    return answers;
  }

  // Starts `mvtl run MVTL_SBJS` on the test database; its output goes to a file.
  pid_t Start(const std::string& answers) {
    std::vector<std::string> args = {std::string(MVTL_BINARY_DIR) + "/bin/mvtl", "run", "MVTL_SBJS"};
    for (const std::string& o : Db().HostOptions()) args.push_back(o);
    for (const char* o : {"--year", "2026", "--period", "03", "--user", "DEMO", "--answers"}) args.push_back(o);
    args.push_back(answers);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = answers + ".out";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  static std::string Output(const std::string& answers) {
    std::ifstream in(PathFromUtf8(answers + ".out"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static constexpr int kRounds = 2;
  // Runs the clerks at once, a few rounds, so their writes interleave; each
  // run must end with exit status 0.
  void RunAtOnce(const std::vector<std::vector<std::string>>& clerks) {
    std::vector<std::string> answers;
    for (std::size_t i = 0; i < clerks.size(); ++i) answers.push_back(Prepare(static_cast<int>(i) + 1, clerks[i]));
    for (int round = 0; round < kRounds; ++round) {
      // In the first round an outside writer holds the cells back until both
      // clerks wait for it, so their writes surely meet.
      if (round == 0) HoldWrites();
      std::vector<pid_t> pids;
      for (const std::string& a : answers) pids.push_back(Start(a));
      if (round == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Db().Exec("COMMIT");
      }
      for (std::size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output(answers[i]);
      }
    }
  }

  void HoldWrites() {
    if (GetParam() == TBackend::SQLite) {
      Db().Exec("BEGIN IMMEDIATE");
    } else {
      Db().Exec("BEGIN");
      Db().Exec("LOCK TABLE HZDWSJ, HZDWBB IN EXCLUSIVE MODE");
    }
  }

  // The stored cells of a unit's report as sent values, by row and column id.
  std::map<std::string, std::string> Stored(const std::string& unit, const std::string& report) {
    std::map<std::string, std::string> cells;
    for (const auto& row : Db().Query("select HZD_ORDE, LZD_ORDE, DYZD_DATA from HZDWSJ where DWZD_BH = ? and "
                                      "BBZD_BH = ? and BBZD_DATE = '202603'",
                                      {unit, report})
                               .Rows) {
      const double v = std::get<double>(row[2]);
      cells[std::get<std::string>(row[0]) + "/" + std::get<std::string>(row[1])] =
          std::to_string(static_cast<long long>(v));
    }
    return cells;
  }
  std::map<std::string, std::string> Expected(int clerk, const std::string& unit, const std::string& report) {
    std::map<std::string, std::string> cells;
    for (const auto& [row, col] : ReportCells().at(report))
      cells[RowId(report, row) + "/" + DemoColumnId(report, "202603", col)] = Sent(clerk, unit, row, col);
    return cells;
  }
  long long Receipts(const std::string& unit, const std::string& report) {
    return Db().Count("HZDWBB", "DWZD_BH = '" + unit + "' and BBZD_BH = '" + report + "' and BBZD_DATE = '202603'");
  }

  void SetUp() override {
    // The demo's receipts go, so each one found was written by a clerk.
    Db().Exec("delete from HZDWBB");
    Db().Exec("with recursive n(x) as (select 9 union all select x + 1 from n where x < " + std::to_string(kLastRow) +
              ") insert into HZHZD (BBZD_BH, BBZD_DATE, HZD_ORDE, HZD_ZB, HZD_MC) "
              "select 'ZCFZ', '202603', 'HX' || x, x, 'row' from n");
  }

  TTempFolder Folder{"mvtl-concurrent"};
};

TEST_P(ConcurrentReceive, DifferentUnitsAreAllStored) {
  RunAtOnce({{"0101"}, {"0102"}});
  int clerk = 1;
  for (const std::string unit : {"0101", "0102"}) {
    for (const auto& [report, cells] : ReportCells()) {
      EXPECT_EQ(Stored(unit, report), Expected(clerk, unit, report)) << unit << " " << report;
      EXPECT_GE(Receipts(unit, report), 1) << unit << " " << report;
    }
    ++clerk;
  }
}

TEST_P(ConcurrentReceive, TheSameUnitsEndWithOneClerksReportWhole) {
  RunAtOnce({{"0101", "0102"}, {"0102", "0101"}});
  for (const std::string unit : {"0101", "0102"})
    for (const auto& [report, cells] : ReportCells()) {
      const auto stored = Stored(unit, report);
      EXPECT_TRUE(stored == Expected(1, unit, report) || stored == Expected(2, unit, report))
          << unit << " " << report << " holds a mix or lost cells";
      EXPECT_GE(Receipts(unit, report), 1) << unit << " " << report;
    }
}

// Eight clerks receiving the same units at once stamp many receipts with the
// same second: the later receive takes such a receipt over, and none is
// refused.
TEST_P(ConcurrentReceive, EightClerksOfTheSameUnitsStoreEveryReceive) {
  // Each receive that commits leaves one line here, whether its receipt was
  // new or taken over.
  Db().Exec("create table RECEIVED (DWZD_BH varchar(20), BBZD_BH varchar(20))");
  if (GetParam() == TBackend::SQLite) {
    for (const char* event : {"insert", "update"})
      Db().Exec(std::string("create trigger RECEIVED_") + event + " after " + event +
                " on HZDWBB begin insert into RECEIVED values (new.DWZD_BH, new.BBZD_BH); end");
  } else {
    Db().Exec("create function RECEIVED_ROW() returns trigger language plpgsql as "
              "$$ begin insert into RECEIVED values (new.DWZD_BH, new.BBZD_BH); return null; end $$");
    Db().Exec("create trigger RECEIVED_ROW after insert or update on HZDWBB for each row execute function RECEIVED_ROW()");
  }
  const int clerks = 8;
  RunAtOnce(std::vector<std::vector<std::string>>(clerks, {"0101", "0102"}));
  for (const std::string unit : {"0101", "0102"})
    for (const auto& [report, cells] : ReportCells()) {
      const auto stored = Stored(unit, report);
      bool whole = false;
      for (int clerk = 1; clerk <= clerks; ++clerk) whole = whole || stored == Expected(clerk, unit, report);
      EXPECT_TRUE(whole) << unit << " " << report << " holds a mix or lost cells";
      EXPECT_GE(Receipts(unit, report), 1) << unit << " " << report;
      EXPECT_EQ(Db().Count("RECEIVED", "DWZD_BH = '" + unit + "' and BBZD_BH = '" + report + "'"), clerks * kRounds)
          << unit << " " << report << ": receives refused";
    }
}

MVTL_DB_TEST(ConcurrentReceive);

}  // namespace
#endif
