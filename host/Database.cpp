/*
 * Turns the command line's database and work options into a ready TAppClient. The two Add
 * functions register the options, CheckDatabaseOptions tests their form once they are parsed, and
 * MakeClient opens the database and proves it usable before filling in the work settings.
 * MakeClient does not repeat the form checks, so CheckDatabaseOptions has to pass first. Failures
 * there are a text and false; in MakeClient they are exceptions, mostly with the mvtl init command
 * that helps.
 */
#include "host/Database.h"

#include <cctype>
#include <filesystem>

#include "platform/client/Schema.h"
#include "platform/client/Years.h"
#include "platform/vcl/Paths.h"

namespace {

// The length test comes first, so an empty or short text fails even though it holds no wrong
// character.
bool Digits(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// Builds the command shown in error messages, such as "mvtl init --db demo.db --year 2026". For
// PostgreSQL it prints the word CONNSTR instead of the real connection string.
std::string InitCommand(const TDatabaseOptions& options, const std::string& year) {
  return "mvtl init " + (options.PgConnInfo.empty() ? "--db " + options.SQLitePath : std::string("--pg CONNSTR")) +
         " --year " + year;
}

void AddDatabaseOptions(TOptions& parser, TDatabaseOptions& options) {
  parser.Path("db", "PATH", "the consolidation database, an SQLite file made by mvtl init", options.SQLitePath)
      .Value("pg", "CONNSTR", "the consolidation database on PostgreSQL, a libpq connection string", options.PgConnInfo);
}

void AddWorkOptions(TOptions& parser, TDatabaseOptions& options) {
  parser.Value("year", "YYYY", "the working year", options.Year)
      .Value("period", "MM", "the working month, 01 to 12", options.Period)
      .Value("system", "HZ|BB", "the consolidation system (HZ) or the report system (BB)", options.System)
      .Value("user", "NAME", "whose rights apply (empty: an administrator)", options.User)
      .Value("codepage", "utf8|gb18030", "code page of the files the commands read and write", options.CodePage)
      .Path("unit-db-folder", "DIR", "network fetch: the units' own SQLite databases DIR/<unit code>.db",
            options.UnitDbFolder)
      .Value("unit-db-template", "CONNSTR", "network fetch: a connection string, {UNIT} the unit code",
             options.UnitDbTemplate);
}

// Stops at the first bad option and sets error only then. An empty year or period passes, as
// MakeClient has a fallback for each; system and codepage must hold one of their listed values.
bool CheckDatabaseOptions(const TDatabaseOptions& options, std::string& error) {
  if (!options.Year.empty() && !Digits(options.Year, 4)) {
    error = "--year takes four digits";
    return false;
  }
  // With exactly two digits assured, comparing as text equals comparing as numbers: "00" and "13"
  // are refused, and "3" already fails on its length.
  if (!options.Period.empty() && !(Digits(options.Period, 2) && options.Period >= "01" && options.Period <= "12")) {
    error = "--period takes a month 01 to 12";
    return false;
  }
  if (options.System != "HZ" && options.System != "BB") {
    error = "--system takes HZ or BB";
    return false;
  }
  if (options.CodePage != "utf8" && options.CodePage != "gb18030") {
    error = "--codepage takes utf8 or gb18030";
    return false;
  }
  if (!options.SQLitePath.empty() && !options.PgConnInfo.empty()) {
    error = "give either --db or --pg";
    return false;
  }
  return true;
}

// Any throw on the way destroys the half-prepared client, so the caller gets either a complete one
// or an exception.
std::unique_ptr<TAppClient> MakeClient(const TDatabaseOptions& options) {
  auto client = std::make_unique<TAppClient>();
  // Only `mvtl init` makes a database; opening a mistyped path would create an empty one.
  const std::string path = options.SQLitePath.empty() ? "mosvantrel.db" : options.SQLitePath;
  // This test must precede the size test below, because file_size itself throws on a missing file.
  if (options.PgConnInfo.empty() && !FileExists(path))
    throw EDbError("no database " + path + " (make one with mvtl init)");
  // SQLite would take an empty file for a new database and write into it.
  if (options.PgConnInfo.empty() && std::filesystem::file_size(PathFromUtf8(path)) == 0)
    throw EDbError(path + " was not made by mvtl init");
  if (!options.PgConnInfo.empty()) {
    client->OpenPostgreSQL(options.PgConnInfo);
  } else {
    // Adds the path to the message and keeps the error code for callers that look at it.
    try {
      client->OpenSQLite(path);
    } catch (const EDbError& e) {
      throw EDbError("cannot open " + path + ": " + e.what(), e.Code());
    }
  }
  // The connection string may hold a password, so only a file is named.
  const std::string name = options.PgConnInfo.empty() ? path : std::string("the PostgreSQL database");
  // Opening succeeds for any valid database, so one without the expected schema is turned away
  // here, before its years are read.
  if (!mvtl::client::HasSchema(client->Backend())) throw EDbError(name + " was not made by mvtl init");
  client->CurrentYear = mvtl::client::NewestYear(client->Backend());
  if (client->CurrentYear.empty())
    throw EDbError(name + " does not record its newest year (the year of its tables without a suffix); record it with: " +
                   InitCommand(options, "YYYY") + " --current YYYY");
  client->WorkYear = options.Year.empty() ? client->CurrentYear : options.Year;
  // Years compare as text, which orders them correctly while they have four digits: "2027" is
  // after "2026". A later year is refused, an earlier one goes on to the table check.
  if (client->WorkYear > client->CurrentYear)
    throw EDbError("the working year " + client->WorkYear + " is after the newest year of " + name + ", " +
                   client->CurrentYear + "; open it with: " + InitCommand(options, client->WorkYear));
  if (!mvtl::client::HasYearTables(client->Backend(), client->WorkYear, client->CurrentYear))
    throw EDbError(name + " holds no tables of " + client->WorkYear + "; add them with: " +
                   InitCommand(options, client->WorkYear));
  // Without a period the client keeps the WorkPeriod it was created with.
  if (!options.Period.empty()) client->WorkPeriod = options.Period;
  // The first day of the working month as YYYYMMDD: 2026 and 03 give 20260301. It needs the year
  // and period set above.
  client->WorkDate = client->WorkYear + client->WorkPeriod + "01";
  client->UnitDbFolder = options.UnitDbFolder;
  client->UnitDbConnTemplate = options.UnitDbTemplate;
  client->SystemKind = options.System;
  client->UserId = options.User;
  // Anything but gb18030 becomes UTF-8 here, so a misspelt name is caught only by
  // CheckDatabaseOptions.
  client->FileCodePage = options.CodePage == "gb18030" ? TCodePage::Gb18030 : TCodePage::Utf8;
  // Comes after the working and newest years are settled; changing either later would call for it
  // again.
  client->RefreshTableNames();
  return client;
}
