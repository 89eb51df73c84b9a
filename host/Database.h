// Building the host's database client from its command-line options:
//   --db PATH (SQLite) or --pg CONNSTR (PostgreSQL), --year YYYY,
//   --period MM, --system HZ|BB, --user NAME, --codepage utf8|gb18030 (of
//   the files the library reads and writes), --unit-db-folder DIR and
//   --unit-db-template CONNSTR (where network fetch finds each unit's own
//   database).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Options.h"
#include "platform/client/AppClient.h"

struct TDatabaseOptions {
  std::string SQLitePath;
  std::string PgConnInfo;
  std::string Year;    // empty: the database's newest year
  std::string Period;  // empty: the current month
  std::string System = "HZ";
  std::string User;
  std::string CodePage = "gb18030";
  std::string UnitDbFolder;
  std::string UnitDbTemplate;
};

// --db and --pg.
void AddDatabaseOptions(TOptions& parser, TDatabaseOptions& options);
// The others above.
void AddWorkOptions(TOptions& parser, TDatabaseOptions& options);
// False with a message when a value is malformed or both databases are named.
bool CheckDatabaseOptions(const TDatabaseOptions& options, std::string& error);

// A connected client; raises EDbError when the database cannot be opened or
// was not made by `mvtl init` (a missing SQLite file is never created).
// CurrentYear is the newest year the database records; the working year
// (default: that one) may not be later, and its tables must exist.
std::unique_ptr<TAppClient> MakeClient(const TDatabaseOptions& options);

// The `mvtl init` command line that opens or adds `year` in the database
// the options name (a connection string is not repeated: it may hold a
// password).
std::string InitCommand(const TDatabaseOptions& options, const std::string& year);
