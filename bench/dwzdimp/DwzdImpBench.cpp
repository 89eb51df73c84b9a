// Unit dictionary import benchmark: a file of new units imported through the
// real Dict_DWZDImp command into an empty dictionary, at two sizes (a
// quarter and the whole), and in the same run the same rows loaded with the
// sqlite3 shell's ".import" into a table with the unit dictionary's key.
// Prints the best of --runs times, the ratio of the two sizes (linear: 4)
// and the ratio to ".import".
//
//   bench_dwzdimp [--size month|small] [--runs N] [--pg CONNSTR] [--keep DIR]
#include <memory>

#include "bench/support/BenchSupport.h"
#include "entry/Exports.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ScriptedDesktop.h"

MVTL_COMMAND(Dict_DWZDImp);

namespace {

using namespace bench;

// The exchange file of `units` new units, and the same rows as the
// dictionary table holds them (with made-up ids) for ".import".
void WriteFiles(int units, const fs::path& file, const fs::path& tsv) {
  std::ofstream out(file, std::ios::binary), rows(tsv, std::ios::binary);
  for (int u = 1; u <= units; ++u) {
    const std::string code = Code("U", u, 5), name = "unit " + code, shortName = "u" + code;
    out << "\t" << code << "\t" << name << "\t1\t1\t" << shortName << "\tSAP" << u % 100 << "\r\n";
    rows << Code("", u, 9) << "\t" << code << "\t" << name << "\t1\t1\t" << shortName << "\tSAP" << u % 100 << "\n";
  }
}

struct TImportRun {
  double Seconds = 1e300;
  long Stored = 0;
  int Result = -1;
};

TImportRun Import(const fs::path& file, TWorkDir& dir, TMultLang& lang, const std::string& pgAdmin, int runs) {
  TImportRun best;
  for (int i = 0; i < runs; ++i) {
    std::unique_ptr<TPgDatabase> pg;
    if (!pgAdmin.empty()) pg = std::make_unique<TPgDatabase>(pgAdmin);
    const fs::path folder = dir.Fresh();
    const fs::path db = folder / "head.db";
    TAppClient client;
    OpenClient(client, lang, db.string(), pg ? pg->ConnInfo() : "");
    ScriptedDesktop desktop;
    desktop.OnFailure = [](const std::string& message) { std::cerr << "desktop: " << message << "\n"; };
    TDesktopScope scope(desktop);
    desktop.Open({file.string()});
    desktop.Box(IDOK);
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &client;
    TImportRun run;
    run.Seconds = Time([&] { run.Result = Dict_DWZDImp(&param); });
    run.Stored = CountRows(client.Backend(), "HZDWZD");
    if (run.Seconds < best.Seconds) best = run;
    client.Disconnect();
    fs::remove_all(folder);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  const int units = options.Small ? 200 : 10000;
  const int runs = options.Runs;
  const std::string& pgAdmin = options.Pg;
  TWorkDir work(options.Keep);
  const fs::path& dir = work.Path();
  TMultLang lang(nullptr);
  lang.SetPath(LanguageFolder());
  const int quarter = units / 4;
  WriteFiles(quarter, dir / "quarter.txt", dir / "quarter.tsv");
  WriteFiles(units, dir / "whole.txt", dir / "whole.tsv");
  std::printf("unit dictionary import of %d and %d new units, best of %d\n", quarter, units, runs);

  bool sound = true;
  auto report = [&](const char* backend, const std::string& admin) {
    TImportRun small = Import(dir / "quarter.txt", work, lang, admin, runs);
    TImportRun whole = Import(dir / "whole.txt", work, lang, admin, runs);
    sound = sound && small.Result == 0 && whole.Result == 0 && small.Stored == quarter && whole.Stored == units;
    std::printf("%s: results %d and %d, %ld and %ld units stored\n", backend, small.Result, whole.Result,
                small.Stored, whole.Stored);
    Figure(std::string("Dict_DWZDImp ") + std::to_string(quarter) + ", " + backend, small.Seconds, quarter, "rows");
    Figure(std::string("Dict_DWZDImp ") + std::to_string(units) + ", " + backend, whole.Seconds, units, "rows");
    Ratio(std::string("ratio whole / quarter, ") + backend, whole.Seconds / small.Seconds, 5.0);
    return whole.Seconds;
  };
  double whole = report("SQLite", "");
  bool imported = true;
  double import = Best(runs, [&] {
    imported = SqliteImport(work.Fresh() / "bare.db", CreateLike("HZDWZD", "UNITS", 2),
                            dir / "whole.tsv", "UNITS") &&
               imported;
  });
  if (imported) {
    Figure("sqlite3 .import, keyed table", import, units, "rows");
    Ratio("ratio Dict_DWZDImp / .import", whole / import, 10.0);
  } else {
    std::printf("sqlite3 .import: could not run the sqlite3 shell\n");
  }
  if (!pgAdmin.empty()) report("PostgreSQL", pgAdmin);
  return sound ? 0 : 1;
}
