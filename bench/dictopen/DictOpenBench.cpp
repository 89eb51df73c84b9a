// Dictionary opening benchmark: the unit, department and category
// dictionaries opened on a quarter and on the whole number of codes and
// closed by their Exit buttons, with every code on the top level (flat) and
// as a two-level tree (20 groups sharing the other codes; the category
// dictionary's two-character levels hold no flat dictionary that large).
// Prints the best of --runs times and the ratio of the two sizes (linear: 4).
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
MVTL_COMMAND(Dict_DeptZD);
MVTL_COMMAND(Dict_LBZD);

namespace {

using namespace bench;
using mvtl::client::TDbBackend;

constexpr int kGroups = 20;

struct TDictionary {
  const char* Name;
  std::int32_t (*Command)(THostParam*);
  const char* Form;
  const char* Table;
  const char* Prefix;     // of the code, name, level and leaf columns
  const char* Structure;  // the configuration key of its code structure; none: fixed
  const char* Extra;      // further columns, filled by ExtraValues
  int ChildWidth;         // of a child's code segment in the tree
  std::vector<TValue> (*ExtraValues)(int id, const std::string& code);
};

const TDictionary kDictionaries[] = {
    {"units", Dict_DWZD, "TwFmDWZD", "HZDWZD", "DWZD", "ZW_ZRSTRU", ", DWZD_ORDE, DWZD_JC, DWZD_SAPCODE", 4,
     [](int id, const std::string& code) { return std::vector<TValue>{std::int64_t(id), "u" + code, ""}; }},
    {"departments", Dict_DeptZD, "TwBMZD", "RPTBMZD", "BMZD", "ZW_BMSTRU", "", 4,
     [](int, const std::string&) { return std::vector<TValue>{}; }},
    {"categories", Dict_LBZD, "TwLBZDMaintain", "HZLBZD", "LBZD", nullptr, ", LBZD_ORDE, LBZD_CON_TYPE", 2,
     [](int id, const std::string&) { return std::vector<TValue>{std::int64_t(id), "0"}; }},
};

// The code segment of number n, `width` digits and upper-case letters.
std::string Segment(int n, int width) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i, n /= 36) out[static_cast<size_t>(i)] = kDigits[n % 36];
  return out;
}

// Fills the empty dictionary with `codes` codes and sets its code
// structure: flat, five-character codes on one level; as a tree, kGroups
// two-character groups, each with its share of the children.
void Fill(TDbBackend& db, const TDictionary& dict, int codes, bool tree) {
  if (dict.Structure) {
    db.Exec(std::string("DELETE FROM HZLSCFG WHERE CFG_KEY = '") + dict.Structure + "'");
    db.Exec(std::string("INSERT INTO HZLSCFG (CFG_KEY, CFG_VALUE) VALUES ('") + dict.Structure + "', ?)",
            {TValue(std::string(tree ? "2" + std::to_string(dict.ChildWidth) : "5"))});
  }
  const std::string p = dict.Prefix;
  std::string sql = "INSERT INTO " + std::string(dict.Table) + " (" + p + "_BH, " + p + "_MC, " + p + "_JS, " + p +
                    "_MX" + dict.Extra + ") VALUES (?, ?, ?, ?";
  for (size_t extra = dict.ExtraValues(0, "").size(); extra > 0; --extra) sql += ", ?";
  sql += ")";
  db.Begin();
  int id = 0;
  auto add = [&](const std::string& code, int level, bool leaf) {
    std::vector<TValue> values{code, "name " + code, std::to_string(level), std::string(leaf ? "1" : "0")};
    for (TValue& v : dict.ExtraValues(++id, code)) values.push_back(std::move(v));
    db.Exec(sql, values);
  };
  if (!tree) {
    for (int u = 1; u <= codes; ++u) add(Code("", u, 5), 1, true);
  } else {
    for (int g = 1; g <= kGroups; ++g) add(Code("", g, 2), 1, false);
    for (int u = 0; id < codes; ++u)
      add(Code("", u % kGroups + 1, 2) + Segment(u / kGroups + 1, dict.ChildWidth), 2, true);
  }
  db.CommitTransaction();
}

struct TOpenRun {
  double Seconds = 1e300;
  int Nodes = -1;
  int Result = -1;
};

TOpenRun Open(const TDictionary& dict, int codes, bool tree, TWorkDir& dir, TMultLang& lang, const std::string& pgAdmin,
              int runs) {
  std::unique_ptr<TPgDatabase> pg;
  if (!pgAdmin.empty()) pg = std::make_unique<TPgDatabase>(pgAdmin);
  const fs::path folder = dir.Fresh();
  TAppClient client;
  OpenClient(client, lang, (folder / "head.db").string(), pg ? pg->ConnInfo() : "");
  Fill(client.Backend(), dict, codes, tree);
  TOpenRun best;
  for (int i = 0; i < runs; ++i) {
    ScriptedDesktop desktop;
    desktop.OnFailure = [](const std::string& message) { std::cerr << "desktop: " << message << "\n"; };
    TDesktopScope scope(desktop);
    TOpenRun run;
    desktop.OnForm(dict.Form, [&](TUser& user) {
      run.Nodes = user.Get<TTreeView>("Dbtv").Items().Count();
      user.Click("BtnExit");
    });
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &client;
    run.Seconds = Time([&] { run.Result = dict.Command(&param); });
    if (run.Seconds < best.Seconds) best = run;
  }
  client.Disconnect();
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  const int codes = options.Small ? 200 : 10000;
  const int quarter = codes / 4;
  TWorkDir work(options.Keep);
  TMultLang lang(nullptr);
  lang.SetPath(LanguageFolder());
  std::printf("dictionaries opened with %d and %d codes, best of %d\n", quarter, codes, options.Runs);

  bool sound = true;
  auto report = [&](const char* backend, const std::string& admin) {
    for (const TDictionary& dict : kDictionaries) {
      for (bool tree : {false, true}) {
        if (!tree && !dict.Structure) continue;
        const std::string shape = std::string(dict.Name) + (tree ? " tree" : " flat");
        const TOpenRun small = Open(dict, quarter, tree, work, lang, admin, options.Runs);
        const TOpenRun whole = Open(dict, codes, tree, work, lang, admin, options.Runs);
        sound = sound && small.Result == 0 && whole.Result == 0 && small.Nodes == quarter && whole.Nodes == codes;
        std::printf("%s, %s: results %d and %d, %d and %d nodes\n", shape.c_str(), backend, small.Result,
                    whole.Result, small.Nodes, whole.Nodes);
        Figure(shape + " " + std::to_string(quarter), small.Seconds, quarter, "codes");
        Figure(shape + " " + std::to_string(codes), whole.Seconds, codes, "codes");
        Ratio("ratio " + shape + ", 4x the codes", whole.Seconds / small.Seconds, 5.0);
      }
    }
  };
  report("SQLite", "");
  if (!options.Pg.empty()) report("PostgreSQL", options.Pg);
  return sound ? 0 : 1;
}
