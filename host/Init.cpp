/*
 * Parses the init arguments, opens the chosen database and creates its tables, then fills the
 * default configuration and, on request, the demo data. Bad arguments return 2; an exception while
 * working on the database returns 1.
 */
#include "host/Init.h"

#include <ctime>
#include <iostream>

#include "host/Database.h"
#include "platform/client/DbBackend.h"
#include "platform/client/DemoData.h"
#include "platform/client/Schema.h"

int RunInit(const std::vector<std::string>& args) {
  TDatabaseOptions options;
  std::string error;
  bool demo = false;
  std::string current;
  // Also receives a --current that has no value after it, which ParseDatabaseOptions then gets to
  // judge.
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--demo") demo = true;
    else if (args[i] == "--current" && i + 1 < args.size()) current = args[++i];
    else rest.push_back(args[i]);
  }
  if (!ParseDatabaseOptions(rest, options, error)) {
    std::cerr << "mvtl init: " << error << "\n";
    return 2;
  }
  if (options.SQLitePath.empty() && options.PgConnInfo.empty()) {
    std::cerr << "usage: mvtl init (--db PATH | --pg CONNSTR) --year YYYY [--current YYYY] [--demo]\n";
    return 2;
  }
  if (current.empty()) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    current = std::to_string(tm.tm_year + 1900);
  }
  std::string year = options.Year.empty() ? current : options.Year;
  // Comparing as text orders four-digit years correctly. With --year 2027 and a current year of
  // 2026, current becomes 2027.
  if (current < year) current = year;
  try {
    std::unique_ptr<mvtl::client::TDbBackend> db =
        options.PgConnInfo.empty() ? mvtl::client::OpenSQLiteBackend(options.SQLitePath)
                                   : mvtl::client::OpenPostgresBackend(options.PgConnInfo);
    mvtl::client::CreateSchema(*db, current, current);
    // For year 2024 and current 2026, the 2026 tables are made first, then those of 2024; equal
    // years need only the first call.
    if (year != current) mvtl::client::CreateSchema(*db, year, current);
    db->Begin();
    mvtl::client::FillDefaultConfig(*db);
    // Demo data is filled only after this commit has succeeded.
    if (!db->CommitTransaction()) throw EDbError("the configuration was not committed");
    if (demo) mvtl::client::FillDemoData(*db, year, mvtl::client::YearSuffix(year, current));
  } catch (const std::exception& e) {
    std::cerr << "mvtl init: " << e.what() << "\n";
    return 1;
  }
  std::cout << "database ready for " << year << (demo ? " with the demo group" : "") << "\n";
  return 0;
}
