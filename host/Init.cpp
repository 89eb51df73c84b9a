#include "host/Init.h"

#include <ctime>
#include <iostream>

#include "host/Database.h"
#include "host/Options.h"
#include "platform/client/DbBackend.h"
#include "platform/client/DemoData.h"
#include "platform/client/Schema.h"

namespace {

// A database that holds tables, none of them ours, belongs to another
// program: init adds nothing to it.
bool IsForeignDatabase(mvtl::client::TDbBackend& db) {
  const std::string sql = db.Kind() == 2 ? "SELECT name FROM sqlite_master WHERE type = 'table'"
                                         : "SELECT table_name FROM information_schema.tables "
                                           "WHERE table_schema = current_schema()";
  const TDataPacket tables = db.Query(sql);
  for (const std::vector<TValue>& row : tables.Rows)
    if (mvtl::client::FindTable(std::get<std::string>(row.at(0)))) return false;
  return !tables.Rows.empty();
}

}  // namespace

int RunInit(const std::vector<std::string>& args) {
  TDatabaseOptions options;
  bool demo = false;
  std::string current;
  TOptions parser("mvtl init (--db PATH | --pg CONNSTR) [--year YYYY] [--current YYYY] [--demo]",
                  "Creates a consolidation database for a working year, or adds a year's tables to one.");
  AddDatabaseOptions(parser, options);
  parser.Value("year", "YYYY", "the working year (default: the current year)", options.Year)
      .Value("current", "YYYY", "the current year (default: the machine's year, or the working year when later)",
             current)
      .Flag("demo", "fill in the demo group: units, reports, categories, rights of the user DEMO", demo);
  std::vector<std::string> words;
  int status = kExitOk;
  if (!parser.Parse(args, words, status)) return status;
  std::string error;
  if (!words.empty()) return UsageError(parser, "unexpected word " + words[0]);
  if (!CheckDatabaseOptions(options, error)) return UsageError(parser, error);
  if (options.SQLitePath.empty() && options.PgConnInfo.empty()) return UsageError(parser, "give --db or --pg");
  if (current.empty()) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    current = std::to_string(tm.tm_year + 1900);
  }
  std::string year = options.Year.empty() ? current : options.Year;
  if (current < year) current = year;
  try {
    bool created = false;
    std::unique_ptr<mvtl::client::TDbBackend> db =
        options.PgConnInfo.empty() ? mvtl::client::OpenSQLiteBackend(options.SQLitePath)
                                   : mvtl::client::OpenOrCreatePostgresBackend(options.PgConnInfo, created);
    if (created) std::cout << "created the PostgreSQL database\n";
    if (IsForeignDatabase(*db))
      throw EDbError((options.PgConnInfo.empty() ? options.SQLitePath : std::string("the PostgreSQL database")) +
                     " holds another program's tables; init adds nothing to it");
    mvtl::client::CreateSchema(*db, current, current);
    if (year != current) mvtl::client::CreateSchema(*db, year, current);
    db->Begin();
    mvtl::client::FillDefaultConfig(*db);
    if (!db->CommitTransaction()) throw EDbError("the configuration was not committed");
    if (demo) mvtl::client::FillDemoData(*db, year, mvtl::client::YearSuffix(year, current));
  } catch (const std::exception& e) {
    std::cerr << "mvtl init: " << e.what() << "\n";
    return 1;
  }
  std::cout << "database ready for " << year << (demo ? " with the demo group" : "") << "\n";
  return 0;
}
