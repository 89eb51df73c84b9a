// The host program as its users run it: which databases `mvtl run` opens,
// and where network fetch finds the units' own databases.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/client/DbBackend.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"

namespace fs = std::filesystem;

namespace {

struct THostRun {
  int Status = -1;
  std::string Output;  // standard output and error together
};

std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

THostRun RunHost(const std::vector<std::string>& args) {
  std::string command = Quoted(std::string(MVTL_BINARY_DIR) + "/bin/mvtl");
  for (const std::string& a : args) command += " " + Quoted(a);
  THostRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(HostRun, OpensOnlyADatabaseMadeByInit) {
  TTempFolder folder("mvtl-host");
  const std::string made = (folder.Path() / "made.db").string();
  ASSERT_EQ(RunHost({"init", "--db", made, "--year", "2026"}).Status, 0);
  const std::string empty = (folder.Path() / "empty.db").string();
  mvtl::client::OpenSQLiteBackend(empty)->Script("CREATE TABLE OTHER (X INTEGER)");
  const std::string text = (folder.Path() / "notes.txt").string();
  std::ofstream(text) << "not a database\n";
  const std::string missing = (folder.Path() / "mistyped.db").string();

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
}

}  // namespace
