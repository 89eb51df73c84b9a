// The years of a database as a head office lives them: made for one year, it
// keeps working for that year whatever the calendar says; a later working
// year is refused until `mvtl init` opens it, and opening it loses nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/PackageWriter.h"
#include "platform/client/DbBackend.h"
#include "platform/client/Schema.h"
#include "platform/vcl/Paths.h"
#include "tests/host/HostRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"

namespace {

using mvtl::client::TDbBackend;

// An empty database for `mvtl init` to make: a file, or a new database on
// the test server.
class TInitTarget {
 public:
  // For SQLite only a path inside the temporary folder is chosen and FName stays empty; the other
  // methods read an empty FName as "this is SQLite". For PostgreSQL the database is created here,
  // still without tables, so either way a test has to run `init` first.
  explicit TInitTarget(TBackend backend) : FFolder("mvtl-years") {
    if (backend == TBackend::SQLite) {
      FOptions = {"--db", Utf8FromPath(FFolder.Path() / "hq.db")};
      return;
    }
    // The process id keeps parallel test processes apart and the counter keeps targets within one
    // process apart: process 4711 makes mvtl_y_4711_0, then mvtl_y_4711_1.
    static std::atomic<int> counter{0};
    // Must be set for the PostgreSQL backend, in key=value form, because " dbname=..." is appended
    // to it below.
    FAdmin = std::getenv("MVTL_PG_TEST");
    FName = "mvtl_y_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    // PostgreSQL accepts an encoding or locale that differs from the template's only when it
    // copies template0.
    mvtl::client::OpenPostgresBackend(FAdmin)->Script(
        "CREATE DATABASE " + FName + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    FOptions = {"--pg", FAdmin + " dbname=" + FName};
  }
  // The target's own connection is closed before the drop, and FORCE ends sessions that others
  // still hold. A destructor must not let an exception out, so a failed drop is swallowed.
  ~TInitTarget() {
    FDirect.reset();
    if (FName.empty()) return;
    try {
      mvtl::client::OpenPostgresBackend(FAdmin)->Script("DROP DATABASE IF EXISTS " + FName + " WITH (FORCE)");
    } catch (const std::exception&) {
      // Left behind on a throw-away server.
    }
  }

  const std::vector<std::string>& Options() const { return FOptions; }
  std::filesystem::path Folder() const { return FFolder.Path(); }
  // Opens the connection on first use and keeps it until the next Run, which closes it; a
  // reference obtained earlier must not be used after that.
  TDbBackend& Direct() {
    if (!FDirect)
      FDirect =
          FName.empty() ? mvtl::client::OpenSQLiteBackend(FOptions[1]) : mvtl::client::OpenPostgresBackend(FOptions[1]);
    return *FDirect;
  }
  // Both arguments are pasted into the SQL as they stand, so pass only constant text.
  long long Count(const std::string& table, const std::string& where = "") {
    TDataPacket p = Direct().Query("SELECT count(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
    return std::get<std::int64_t>(p.Rows.at(0).at(0));
  }
  // Every table with its number of rows.
  std::map<std::string, long long> Snapshot() {
    // Equal snapshots mean the same tables with the same row counts; a value changed inside a row
    // does not show.
    std::map<std::string, long long> tables;
    for (const std::string& name : mvtl::client::DatabaseTables(Direct())) tables[name] = Count(name);
    return tables;
  }

  THostRun Run(std::vector<std::string> args) {
    // The options go behind the command: after "init", but after the command name that follows
    // "run". {"run", "MVTL_SINK"} becomes run MVTL_SINK --db <path>.
    args.insert(args.begin() + (args[0] == "run" ? 2 : 1), FOptions.begin(), FOptions.end());
    FDirect.reset();  // SQLite: the host is the only one at the file meanwhile
    return RunHost(args);
  }

 private:
  // Declared first and so destroyed last, after the SQLite connection in FDirect has let go of its
  // file.
  TTempFolder FFolder;
  std::string FAdmin;
  std::string FName;
  // Exactly two entries, the switch and its value; Direct() and the expected refusal text rely on
  // the value being at index 1.
  std::vector<std::string> FOptions;
  std::unique_ptr<TDbBackend> FDirect;
};

class HostYears : public ::testing::TestWithParam<TBackend> {
 protected:
  // The temporary stream is closed at the end of its statement, so the text is on disk before the
  // host reads it. A second call with the same name overwrites the file.
  std::string Answers(const std::string& name, const std::string& text) {
    const std::string path = Utf8FromPath(Target.Folder() / name);
    std::ofstream(PathFromUtf8(path)) << text;
    return path;
  }
  // A package of unit 0101's profit statement for March of `year`.
  std::string ReceiveAnswers(const std::string& year) {
    TPackage p;
    p.Version = 3;
    p.UnitCode = "0101";
    p.UnitName = "Shanghai";
    // Gives "20260300" for 2026; its month has to agree with the `--period 03` the tests pass.
    p.ReportDate = year + "0300";
    p.DataFileName = "0101.dat";
    TPackageReport r{"LR", "profit", false, {}, {}};
    // Four cells in column 2 with the values 300, 400, 500 and 600. The tests count on this: one
    // cell equals 300, and a received year adds four rows.
    for (int row = 3; row <= 6; ++row) r.Cells.push_back({row, 2, "", std::to_string(row * 100), "", ""});
    p.Reports.push_back(r);
    // Forward slashes: a backslash inside quotes escapes the next character.
    std::string package = WritePackage(Utf8FromPath(Target.Folder()), "0101-" + year + ".inf", p);
    std::replace(package.begin(), package.end(), '\\', '/');
    return Answers("receive-" + year + ".answers",
                   "form wSBJS: click btnSelFile\nfiles \"" + package +
                       "\"\nform wSBJS: tick cbAllDW; tick cbAllBB; click btnOK\nform wSBJSResult: click btnClose\n");
  }
  // Consolidates March of `year`. The same answers serve before and after 2027 is opened, so the
  // two runs differ only in where the year's tables are.
  THostRun Count(const std::string& year) {
    return Target.Run({"run", "MVTL_Count", "--year", year, "--period", "03", "--user", "DEMO", "--answers",
                       Answers("count.answers",
                               "form OpenLbTabDailog: row GridOwner 0; row GridOwner 1 ctrl; "
                               "tick cbAllReport; tick cbRecalc; click btnOK\n")});
  }

  // GoogleTest sets the parameter before it builds the fixture, so GetParam() works here, and each
  // test gets a database of its own.
  TInitTarget Target{GetParam()};
};

TEST_P(HostYears, AYearKeepsWorkingAndANewYearStartsWithItsSetUp) {
  ASSERT_EQ(Target.Run({"init", "--year", "2026", "--current", "2026", "--demo"}).Status, 0);

  // The calendar has no say: 2026 is received, consolidated and queried.
  THostRun run = Target.Run(
      {"run", "MVTL_SBJS", "--year", "2026", "--period", "03", "--user", "DEMO", "--answers", ReceiveAnswers("2026")});
  ASSERT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Target.Count("HZDWSJ", "DWZD_BH = '0101' AND BBZD_BH = 'LR' AND DYZD_DATA = 300"), 1);
  run = Count("2026");
  ASSERT_EQ(run.Status, 0) << run.Output;
  EXPECT_GT(Target.Count("HZHZSJ", "LBZD_BH = '02' AND BBZD_DATE = '202603'"), 0);
  run = Target.Run({"run", "MVTL_SBCX", "--year", "2026", "--period", "03", "--user", "DEMO", "--answers",
                    Answers("status.answers", "form wSbcx: close\n")});
  EXPECT_EQ(run.Status, 0) << run.Output;

  // A later year is refused until it is opened, and nothing is written.
  const std::map<std::string, long long> year2026 = Target.Snapshot();
  run = Target.Run(
      {"run", "MVTL_SBJS", "--year", "2027", "--period", "03", "--user", "DEMO", "--answers", ReceiveAnswers("2027")});
  EXPECT_EQ(run.Status, 1) << run.Output;
  // For SQLite the message has to name the real path; for PostgreSQL it holds the literal word
  // CONNSTR instead of the connection string.
  const std::string opens =
      "mvtl init " + (GetParam() == TBackend::SQLite ? "--db " + Target.Options()[1] : std::string("--pg CONNSTR")) +
      " --year 2027";
  for (const std::string& says :
       {std::string("working year 2027 is after the newest year"), std::string("2026"), opens})
    EXPECT_NE(run.Output.find(says), std::string::npos) << says << "\n" << run.Output;
  EXPECT_EQ(Target.Snapshot(), year2026);

  // Opening 2027: 2026 moves under its suffix whole; 2027 starts with the set-up.
  run = Target.Run({"init", "--year", "2027"});
  ASSERT_EQ(run.Status, 0) << run.Output;
  const std::map<std::string, long long> opened = Target.Snapshot();
  for (const auto& [table, rows] : year2026) {
    // FindTable gives null for a table the schema does not know; such a table is expected to keep
    // its name. A yearly one is looked up with the suffix, HZDWSJ as HZDWSJ2026, and at() throws
    // if it is missing.
    const bool yearly = mvtl::client::FindTable(table) && mvtl::client::FindTable(table)->Yearly;
    EXPECT_EQ(opened.at(yearly ? table + "2026" : table), rows) << table;
  }
  for (const char* table : {"HZDWSJ", "HZHZSJ", "HZBMSJ", "HZDWBB", "HZDWGS"}) EXPECT_EQ(opened.at(table), 0) << table;
  for (const char* table : {"HZDWZD", "RPTBMZD", "HZLBZD", "HZDWLB", "HZLBCONLB", "HZLBCONBM", "HZDWCONDW", "HZBBZD",
                            "HZHZD", "HZLZD", "HZDWSB", "RPTBMBB"})
    EXPECT_EQ(opened.at(table), year2026.at(table)) << table;
  // Equal row counts would not reveal periods left in the old year, so the periods are checked
  // too: what stood under 202603 must now stand under 202703.
  EXPECT_EQ(Target.Count("HZBBZD", "BBZD_DATE LIKE '2026%'"), 0);
  EXPECT_EQ(Target.Count("HZBBZD", "BBZD_DATE = '202703'"), Target.Count("HZBBZD2026", "BBZD_DATE = '202603'"));

  // Opening it again changes nothing.
  run = Target.Run({"init", "--year", "2027"});
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Target.Snapshot(), opened);

  // 2027 lands in the tables without a suffix, 2026 stays in its own.
  run = Target.Run(
      {"run", "MVTL_SBJS", "--year", "2027", "--period", "03", "--user", "DEMO", "--answers", ReceiveAnswers("2027")});
  ASSERT_EQ(run.Status, 0) << run.Output;
  // One row for each of the four cells in the package, and below one HZDWBB row for its single
  // report.
  EXPECT_EQ(Target.Count("HZDWSJ", "DWZD_BH = '0101' AND BBZD_DATE = '202703'"), 4);
  EXPECT_EQ(Target.Count("HZDWBB", "DWZD_BH = '0101' AND BBZD_DATE = '202703'"), 1);
  EXPECT_EQ(Target.Count("HZDWSJ2026"), year2026.at("HZDWSJ"));
  run = Count("2026");
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_GT(Target.Count("HZHZSJ2026", "LBZD_BH = '02' AND BBZD_DATE = '202603'"), 0);
  // 2027 has been received but not consolidated, so a row here would mean that the run for 2026
  // wrote into the newest year's table.
  EXPECT_EQ(Target.Count("HZHZSJ"), 0);
}

TEST_P(HostYears, ADatabaseWithoutItsYearRecordedIsReadFromItsTablesOrRefused) {
  ASSERT_EQ(Target.Run({"init", "--year", "2026", "--demo"}).Status, 0);
  // Without this entry the newest year can only be worked out from the periods stored in the
  // tables.
  Target.Direct().Exec("DELETE FROM HZLSCFG WHERE CFG_KEY = 'MVTL_NEWEST_YEAR'");
  // Every period in it is of 2026.
  THostRun run = Target.Run({"run", "MVTL_SINK"});
  EXPECT_EQ(run.Status, 0) << run.Output;

  // Puts one table's periods in 2027 while the rest stay in 2026, so the tables no longer point to
  // a single year.
  Target.Direct().Exec("UPDATE HZDWBB SET BBZD_DATE = '202703'");
  run = Target.Run({"run", "MVTL_SINK"});
  EXPECT_EQ(run.Status, 1) << run.Output;
  EXPECT_NE(run.Output.find("does not record its newest year"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("--current YYYY"), std::string::npos) << run.Output;

  // `--current` states the year that the tables cannot settle. The test does not set the altered
  // periods back, so the run after this depends on the year given here.
  run = Target.Run({"init", "--year", "2026", "--current", "2026"});
  ASSERT_EQ(run.Status, 0) << run.Output;
  run = Target.Run({"run", "MVTL_SINK"});
  EXPECT_EQ(run.Status, 0) << run.Output;
}

// Keeps GoogleTest from reporting a failure when TestBackends() returns an empty list and no test
// is generated.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HostYears);
// The backend's name becomes the test's suffix, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, HostYears, ::testing::ValuesIn(TestBackends()),
                         [](const ::testing::TestParamInfo<TBackend>& info) { return BackendName(info.param); });

}  // namespace
