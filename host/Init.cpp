/*
 * Prepares a database for one working year, in one of three ways: it creates the schema in a
 * database without one, opens a year later than the newest, or adds the tables of the newest or an
 * earlier year. The newest year's tables carry no suffix and other years' do, so the newest year
 * has to be settled before any table is made. Wrong options end in a usage error; a failure in the
 * database work is printed and gives 1.
 */
#include "host/Init.h"

#include <iostream>

#include "host/Database.h"
#include "host/Options.h"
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
  // The configuration and the newest year are committed together, after the tables they go into
  // exist. A failed commit comes back as false, so it is raised here; otherwise RunInit would
  // report the database as ready.
  db.Begin();
  FillDefaultConfig(db);
  RecordNewestYear(db, newest);
  if (!db.CommitTransaction()) throw EDbError("the configuration was not committed");
}

// The newest year of a database made by init; one made before the year was
// recorded gets `current` recorded, when given.
std::string ExistingNewestYear(TDbBackend& db, const TDatabaseOptions& options, const std::string& current) {
  // A recorded year counts first, then one inferred from the tables, and only then `current`.
  const std::string recorded = RecordedNewestYear(db);
  const std::string newest = recorded.empty() ? InferredNewestYear(db) : recorded;
  if (!newest.empty()) {
    // `current` can confirm a known newest year but not change it: with 2025 known, 2026 is
    // refused here and has to be opened as a new year.
    if (!current.empty() && current != newest)
      throw EDbError("the newest year of this database is " + newest + ", not " + current +
                     "; a later year is opened with: " + InitCommand(options, current));
    if (recorded.empty()) RecordNewestYear(db, newest);
    return newest;
  }
  if (current.empty())
    throw EDbError("the database does not record its newest year (the year of its tables without a suffix); "
                   "record it with: " + InitCommand(options, "YYYY") + " --current YYYY");
  // A suffixed year is a past one, so the newest must be later than all of them: with 2023 and
  // 2024 present, 2024 is refused and 2025 accepted. Taking back() as the latest relies on the
  // list being in ascending order.
  const std::vector<std::string> past = SuffixedYears(db);
  if (!past.empty() && past.back() >= current)
    throw EDbError("the database holds tables of " + past.back() + ", so its newest year is not " + current);
  RecordNewestYear(db, current);
  return current;
}

// A database that holds tables, none of them ours, belongs to another
// program: init adds nothing to it.
bool IsForeignDatabase(TDbBackend& db) {
  // One known table is enough to accept the database, and an empty one is not foreign, so a new
  // database passes.
  const std::vector<std::string> tables = DatabaseTables(db);
  for (const std::string& table : tables)
    if (FindTable(table)) return false;
  return !tables.empty();
}

}  // namespace

int RunInit(const std::vector<std::string>& args) {
  TDatabaseOptions options;
  bool demo = false;
  std::string current;
  TOptions parser("mvtl init (--db PATH | --pg CONNSTR) --year YYYY [--current YYYY] [--demo]",
                  "Creates a consolidation database for a working year, adds a past year's tables to one, "
                  "or opens a new year in one.");
  AddDatabaseOptions(parser, options);
  parser.Value("year", "YYYY", "the working year: a new database's, a past year to add, or a new year to open",
               options.Year)
      .Value("current", "YYYY",
             "a new database's newest year when later than --year; on a database made before the newest year was "
             "recorded, records it",
             current)
      .Flag("demo", "fill in the demo group: units, reports, categories, rights of the user DEMO", demo);
  std::vector<std::string> words;
  int status = kExitOk;
  if (!parser.Parse(args, words, status)) return status;
  std::string error;
  if (!words.empty()) return UsageError(parser, "unexpected word " + words[0]);
  if (!CheckDatabaseOptions(options, error)) return UsageError(parser, error);
  // Naming both databases was refused above, so from here exactly one is set and an empty
  // PgConnInfo means SQLite.
  if (options.SQLitePath.empty() && options.PgConnInfo.empty()) return UsageError(parser, "give --db or --pg");
  if (options.Year.empty()) return UsageError(parser, "give --year");
  // Years are compared as text below, which matches their numeric order only while they have four
  // digits each.
  if (!current.empty() && (current.size() != 4 || current.find_first_not_of("0123456789") != std::string::npos))
    return UsageError(parser, "--current takes four digits");
  const std::string& year = options.Year;
  std::string said;
  try {
    TAppClient client;
    if (options.PgConnInfo.empty()) {
      client.OpenSQLite(options.SQLitePath);
    } else {
      bool created = false;
      // Called so that the database exists, and to learn whether it was just made; the client then
      // opens its own connection.
      OpenOrCreatePostgresBackend(options.PgConnInfo, created);
      if (created) std::cout << "created the PostgreSQL database\n";
      client.OpenPostgreSQL(options.PgConnInfo);
    }
    TDbBackend& db = client.Backend();
    // This has to come before HasSchema: another program's database has no schema of ours either
    // and would be given one.
    if (IsForeignDatabase(db))
      throw EDbError((options.PgConnInfo.empty() ? options.SQLitePath : std::string("the PostgreSQL database")) +
                     " holds another program's tables; init adds nothing to it");
    if (!HasSchema(db)) {
      // An empty `current` sorts before any year, so `year` is then the newest. Year 2024 with
      // current 2026 gives 2026; with current 2023 it stays 2024.
      const std::string newest = current > year ? current : year;
      CreateDatabase(db, year, newest);
      if (demo) FillDemoData(db, year, YearSuffix(year, newest));
      said = "database ready for " + year + (demo ? " with the demo group" : "");
    } else {
      client.CurrentYear = ExistingNewestYear(db, options, current);
      // With 2025 as the newest year, 2026 is opened as a new year, while 2025 and 2024 go to the
      // other branch.
      if (year > client.CurrentYear) {
        if (demo) throw EDbError("--demo fills a new database or a year's empty tables, not a year being opened");
        // Copied before the call, so that the message names the old year even if CurrentYear moves
        // on.
        const std::string previous = client.CurrentYear;
        client.OpenNewYear(year);
        said = "year " + year + " opened; " + previous + " is kept under its suffix";
      } else {
        // A repeated init for the same year also comes here, so this step and the default
        // configuration have to cope with what is already there.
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
  // Reached only when nothing was raised, so success is not announced for work that failed midway.
  std::cout << said << "\n";
  return 0;
}
