// Unit dictionary opening benchmark: Dict_DWZD opened on a dictionary of a
// quarter and of the whole number of units, and closed by its Exit button,
// once with every unit on the top level (flat) and once as a two-level tree
// (20 groups sharing the other units). Prints the best of --runs times and
// the ratio of the two sizes (linear: 4). The department and category
// dictionaries open through the same tree.
//
//   bench_dictopen [--size month|small] [--runs N] [--pg CONNSTR] [--keep DIR]
#include <memory>

#include "bench/support/BenchSupport.h"
#include "entry/Exports.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ScriptedDesktop.h"

MVTL_COMMAND(Dict_DWZD);

namespace {

using namespace bench;
using mvtl::client::TDbBackend;

constexpr int kGroups = 20;

// Fills the empty unit dictionary with `units` units and sets its code
// structure: flat, five-character codes on one level; as a tree, kGroups
// two-character groups, each with its share of four-character children.
void FillUnits(TDbBackend& db, int units, bool tree) {
  db.Exec("DELETE FROM HZLSCFG WHERE CFG_KEY = 'ZW_ZRSTRU'");
  db.Exec("INSERT INTO HZLSCFG (CFG_KEY, CFG_VALUE) VALUES ('ZW_ZRSTRU', ?)",
          {TValue(std::string(tree ? "24" : "5"))});
  db.Begin();
  auto add = [&](int id, const std::string& code, int level, bool leaf) {
    db.Exec("INSERT INTO HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC, DWZD_SAPCODE) "
            "VALUES (?, ?, ?, ?, ?, ?, '')",
            {TValue(std::int64_t(id)), TValue(code), TValue("unit " + code), TValue(std::to_string(level)),
             TValue(std::string(leaf ? "1" : "0")), TValue("u" + code)});
  };
  if (!tree) {
    for (int u = 1; u <= units; ++u) add(u, Code("", u, 5), 1, true);
  } else {
    int id = 0;
    for (int g = 1; g <= kGroups; ++g) add(++id, Code("", g, 2), 1, false);
    for (int u = 0; id < units; ++u) add(++id, Code("", u % kGroups + 1, 2) + Code("", u / kGroups + 1, 4), 2, true);
  }
  db.CommitTransaction();
}

struct TOpenRun {
  double Seconds = 1e300;
  int Nodes = -1;
  int Result = -1;
};

TOpenRun Open(int units, bool tree, TWorkDir& dir, TMultLang& lang, const std::string& pgAdmin, int runs) {
  std::unique_ptr<TPgDatabase> pg;
  if (!pgAdmin.empty()) pg = std::make_unique<TPgDatabase>(pgAdmin);
  const fs::path folder = dir.Fresh();
  TAppClient client;
  OpenClient(client, lang, (folder / "head.db").string(), pg ? pg->ConnInfo() : "");
  FillUnits(client.Backend(), units, tree);
  TOpenRun best;
  for (int i = 0; i < runs; ++i) {
    ScriptedDesktop desktop;
    desktop.OnFailure = [](const std::string& message) { std::cerr << "desktop: " << message << "\n"; };
    TDesktopScope scope(desktop);
    TOpenRun run;
    desktop.OnForm("TwFmDWZD", [&](TUser& user) {
      run.Nodes = user.Get<TTreeView>("Dbtv").Items().Count();
      user.Click("BtnExit");
    });
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &client;
    run.Seconds = Time([&] { run.Result = Dict_DWZD(&param); });
    if (run.Seconds < best.Seconds) best = run;
  }
  client.Disconnect();
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  const int units = options.Small ? 200 : 10000;
  const int quarter = units / 4;
  TWorkDir work(options.Keep);
  TMultLang lang(nullptr);
  lang.SetPath(LanguageFolder());
  std::printf("unit dictionary opened with %d and %d units, best of %d\n", quarter, units, options.Runs);

  bool sound = true;
  auto report = [&](const char* backend, const std::string& admin) {
    for (bool tree : {false, true}) {
      const std::string shape = std::string(tree ? "tree" : "flat") + ", " + backend;
      const TOpenRun small = Open(quarter, tree, work, lang, admin, options.Runs);
      const TOpenRun whole = Open(units, tree, work, lang, admin, options.Runs);
      sound = sound && small.Result == 0 && whole.Result == 0 && small.Nodes == quarter && whole.Nodes == units;
      std::printf("%s: results %d and %d, %d and %d nodes\n", shape.c_str(), small.Result, whole.Result,
                  small.Nodes, whole.Nodes);
      Figure("Dict_DWZD " + std::to_string(quarter) + ", " + shape, small.Seconds, quarter, "units");
      Figure("Dict_DWZD " + std::to_string(units) + ", " + shape, whole.Seconds, units, "units");
      Ratio("ratio whole / quarter, " + shape, whole.Seconds / small.Seconds, 5.0);
    }
  };
  report("SQLite", "");
  if (!options.Pg.empty()) report("PostgreSQL", options.Pg);
  return sound ? 0 : 1;
}
