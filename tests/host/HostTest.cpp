// The host program as its users run it: which databases `mvtl run` opens,
// where network fetch finds the units' own databases, and what the demo's
// network passes show.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/client/DbBackend.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

namespace fs = std::filesystem;

namespace {

struct THostRun {
  int Status = -1;
  std::string Output;  // standard output and error together
};

#ifdef _WIN32
// cmd.exe: each word in double quotes (the tests' words hold none), the whole
// line in one more pair, which cmd takes off.
std::string Quoted(const std::string& word) { return "\"" + word + "\""; }
const std::string kHost = fs::path(MVTL_BINARY_DIR "/bin/mvtl.exe").make_preferred().string();
#else
std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
const std::string kHost = MVTL_BINARY_DIR "/bin/mvtl";
#endif

THostRun RunHost(const std::vector<std::string>& args) {
  std::string command = Quoted(kHost);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " 2>&1";
  THostRun run;
#ifdef _WIN32
  FILE* pipe = _popen(("\"" + command + "\"").c_str(), "rb");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
#ifdef _WIN32
  run.Status = _pclose(pipe);
  // The program's text output ends its lines in CR LF here.
  for (size_t at = 0; (at = run.Output.find("\r\n", at)) != std::string::npos;) run.Output.erase(at, 1);
#else
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return run;
}

TEST(HostRun, OpensOnlyADatabaseMadeByInit) {
  TTempFolder folder("mvtl-host");
  const std::string made = (folder.Path() / "made.db").string();
  ASSERT_EQ(RunHost({"init", "--db", made, "--year", "2026"}).Status, 0);
  const std::string empty = (folder.Path() / "empty.db").string();
  mvtl::client::OpenSQLiteBackend(empty)->Script("CREATE TABLE OTHER (X INTEGER)");
  const std::string text = (folder.Path() / "notes.txt").string();
  std::ofstream(text, std::ios::binary) << "not a database\n";
  const std::string missing = (folder.Path() / "mistyped.db").string();
  const std::string zero = (folder.Path() / "zero.db").string();
  std::ofstream(zero, std::ios::binary).flush();

  struct Case {
    std::vector<std::string> Database;
    int Status;
    std::string Says;
  };
  std::vector<Case> cases = {
      {{"--db", made}, 0, "result 0"},
      {{"--db", missing}, 1, "no database " + missing + " (make one with mvtl init)"},
      {{"--db", empty}, 1, empty + " was not made by mvtl init"},
      {{"--db", text}, 1, "cannot open " + text + ": file is not a database"},
      {{"--db", zero}, 1, zero + " was not made by mvtl init"},
      {{"--db", folder.Path().string()}, 1, "make one with mvtl init"},
  };
  // The server's own database holds none of our tables.
  if (const char* admin = std::getenv("MVTL_PG_TEST"))
    cases.push_back({{"--pg", admin}, 1, "the PostgreSQL database was not made by mvtl init"});
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", "MVTL_SINK"};
    args.insert(args.end(), c.Database.begin(), c.Database.end());
    const THostRun run = RunHost(args);
    EXPECT_EQ(run.Status, c.Status) << c.Database[1] << ": " << run.Output;
    EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(fs::file_size(text), 15u);
  EXPECT_EQ(fs::file_size(zero), 0u);  // refused without a byte written
  EXPECT_FALSE(fs::exists(zero + "-wal"));
}

// Fetch run from the host: with the units' database options the unit's own
// database is read; without them the same run cannot reach it.
class HostFetch : public DbTest {};

TEST_P(HostFetch, FindsTheUnitsOwnDatabaseThroughTheOptions) {
  auto unitDb = Db().CreateUnitDb("0201");
  unitDb->Exec("insert into SBDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ZB, LZD_ZB, DYZD_DATA) "
               "values ('0201', 'ZCFZ', '202603', 4, 2, 3410000)");
  TTempFolder folder("mvtl-host-fetch");
  const std::string answers = (folder.Path() / "fetch.answers").string();
  std::ofstream(answers) << "form wSBJS: select rgrpJSFS 1; tick cbAllDW; tick cbAllBB; click btnOK\n"
                            "form wSBJSResult: click btnClose\n";
  const std::vector<std::string> options = Db().HostOptions();
  auto fetch = [&](bool withUnitDatabases) {
    std::vector<std::string> args = {"run", "MVTL_SBJS", options[0], options[1], "--year", "2026", "--period", "03",
                                     "--user", "DEMO", "--answers", answers};
    if (withUnitDatabases) args.insert(args.end(), options.begin() + 2, options.end());
    return RunHost(args);
  };
  auto stored = [&] {
    return Db().Count("HZDWSJ", "DWZD_BH = '0201' and BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603' and DYZD_DATA = 3410000");
  };

  const THostRun without = fetch(false);
  EXPECT_EQ(without.Status, 0) << without.Output;
  EXPECT_EQ(stored(), 0);
  const THostRun with = fetch(true);
  EXPECT_EQ(with.Status, 0) << with.Output;
  EXPECT_EQ(stored(), 1) << with.Output;
}

MVTL_DB_TEST(HostFetch);

// The log lines of one section of the demo's output, after its title and rule.
std::vector<std::string> DemoSection(const std::string& output, const std::string& title) {
  std::vector<std::string> lines;
  size_t at = output.find("== MVTL_SBJS, " + title + ":");
  if (at == std::string::npos) return lines;
  at = output.find(std::string(61, '-'), at);
  if (at == std::string::npos) return lines;
  at = output.find('\n', at) + 1;
  for (size_t end; (end = output.find('\n', at)) != std::string::npos && end > at && output[at] != '('; at = end + 1)
    lines.push_back(output.substr(at, end - at));
  return lines;
}

TEST(HostDemo, NetworkSectionsShowTheNormalCaseAndEachFailureOnce) {
  TTempFolder folder("mvtl-host-demo");
  const THostRun run = RunHost({"demo", "--dir", folder.Path().string(), "--language", "2"});
  ASSERT_EQ(run.Status, 0) << run.Output;
  TTestLang lang(TTestLang::kEnglish);
  // A log line: the status after 12 columns for a success, 18 for a failure.
  auto line = [&](const std::string& unit, const std::string& report, const std::string& key, size_t width) {
    return unit + "     " + report + std::string(width - report.size(), ' ') + lang.Text(key);
  };
  auto ok = [&](const std::string& unit, const std::string& report, const std::string& key) {
    return line(unit, report, key, 12);
  };
  auto failed = [&](const std::string& unit, const std::string& report, const std::string& key) {
    return line(unit, report, key, 18);
  };
  // The units that pushed or hold every report succeed; the Beijing company's
  // balance sheet has no non-empty cells; the Tianjin company stands for the
  // last failure of each pass.
  auto section = [&](const std::string& done, const std::string& noData, const std::string& tianjinLR,
                     const std::string& tianjinZCFZ) {
    return std::vector<std::string>{ok("0101", "LR", done),  ok("0101", "ZCFZ", done),       ok("0102", "LR", done),
                                    ok("0102", "ZCFZ", done), ok("0201", "LR", done),         failed("0201", "ZCFZ", noData),
                                    tianjinLR,                tianjinZCFZ};
  };
  EXPECT_EQ(DemoSection(run.Output, "network push"),
            section("TSBJS_DSNU_2", "TSBJS_DSNUOT_4", failed("0202", "LR", "TSBJS_DSNUOT_2"),
                    ok("0202", "ZCFZ", "TSBJS_DSNU_2")))
      << run.Output;
  EXPECT_EQ(DemoSection(run.Output, "network fetch"),
            section("TSBJS_DSND_3", "TSBJS_DSNDOT_4", failed("0202", "LR", "TSBJS_DSND_1"),
                    failed("0202", "ZCFZ", "TSBJS_DSND_1")))
      << run.Output;
  // The fetch is offered as a host run too, with the units' database folder.
  EXPECT_NE(run.Output.find("--unit-db-folder " + (folder.Path() / "units").string() + " --answers"), std::string::npos);
}

}  // namespace
