#include "host/Init.h"

#include <iostream>

#include "host/Database.h"
#include "platform/client/DbBackend.h"
#include "platform/client/DemoData.h"
#include "platform/client/Schema.h"
#include "platform/client/Years.h"

namespace {

using namespace mvtl::client;

// A database of its own: the newest year's tables, those of an earlier
// working year beside them, the configuration with the newest year.
void CreateDatabase(TDbBackend& db, const std::string& year, const std::string& newest) {
  CreateSchema(db, newest, newest);
  if (year != newest) CreateSchema(db, year, newest);
  db.Begin();
  FillDefaultConfig(db);
  RecordNewestYear(db, newest);
  if (!db.CommitTransaction()) throw EDbError("the configuration was not committed");
}

// The newest year of a database made by init; one made before the year was
// recorded gets `current` recorded, when given.
std::string ExistingNewestYear(TDbBackend& db, const TDatabaseOptions& options, const std::string& current) {
  std::string newest = NewestYear(db);
  if (!newest.empty()) {
    if (!current.empty() && current != newest)
      throw EDbError("the newest year of this database is " + newest + ", not " + current +
                     "; a later year is opened with: " + InitCommand(options, current));
    if (RecordedNewestYear(db).empty()) RecordNewestYear(db, newest);
    return newest;
  }
  if (current.empty())
    throw EDbError("the database does not record its newest year (the year of its tables without a suffix); "
                   "record it with: " + InitCommand(options, "YYYY") + " --current YYYY");
  const std::vector<std::string> past = SuffixedYears(db);
  if (!past.empty() && past.back() >= current)
    throw EDbError("the database holds tables of " + past.back() + ", so its newest year is not " + current);
  RecordNewestYear(db, current);
  return current;
}

}  // namespace

int RunInit(const std::vector<std::string>& args) {
  TDatabaseOptions options;
  std::string error;
  bool demo = false;
  std::string current;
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
  if ((options.SQLitePath.empty() && options.PgConnInfo.empty()) || options.Year.empty()) {
    std::cerr << "usage: mvtl init (--db PATH | --pg CONNSTR) --year YYYY [--current YYYY] [--demo]\n";
    return 2;
  }
  if (!current.empty() && (current.size() != 4 || current.find_first_not_of("0123456789") != std::string::npos)) {
    std::cerr << "mvtl init: --current takes four digits\n";
    return 2;
  }
  const std::string& year = options.Year;
  std::string said;
  try {
    TAppClient client;
    if (options.PgConnInfo.empty()) client.OpenSQLite(options.SQLitePath);
    else client.OpenPostgreSQL(options.PgConnInfo);
    TDbBackend& db = client.Backend();
    if (!HasSchema(db)) {
      const std::string newest = current > year ? current : year;
      CreateDatabase(db, year, newest);
      if (demo) FillDemoData(db, year, YearSuffix(year, newest));
      said = "database ready for " + year + (demo ? " with the demo group" : "");
    } else {
      client.CurrentYear = ExistingNewestYear(db, options, current);
      if (year > client.CurrentYear) {
        if (demo) throw EDbError("--demo fills a new database or a year's empty tables, not a year being opened");
        const std::string previous = client.CurrentYear;
        client.OpenNewYear(year);
        said = "year " + year + " opened; " + previous + " is kept under its suffix";
      } else {
        CreateSchema(db, year, client.CurrentYear);
        db.Begin();
        FillDefaultConfig(db);
        if (!db.CommitTransaction()) throw EDbError("the configuration was not committed");
        if (demo) FillDemoData(db, year, YearSuffix(year, client.CurrentYear));
        said = "database ready for " + year + (demo ? " with the demo group" : "");
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "mvtl init: " << e.what() << "\n";
    return 1;
  }
  std::cout << said << "\n";
  return 0;
}
