#include "host/Database.h"

#include <cctype>
#include <filesystem>
#include <map>

#include "platform/client/Schema.h"

namespace {

bool Digits(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool ParseDatabaseOptions(const std::vector<std::string>& args, TDatabaseOptions& options, std::string& error) {
  const std::map<std::string, std::string*> unitDbOptions = {{"--unit-db-folder", &options.UnitDbFolder},
                                                             {"--unit-db-template", &options.UnitDbTemplate}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (auto it = unitDbOptions.find(a); it != unitDbOptions.end()) {
      if (i + 1 >= args.size()) {
        error = "missing value after " + a;
        return false;
      }
      *it->second = args[++i];
      continue;
    }
    if (a != "--db" && a != "--pg" && a != "--year" && a != "--period" && a != "--system" && a != "--user" &&
        a != "--codepage")
      continue;
    if (i + 1 >= args.size()) {
      error = "missing value after " + a;
      return false;
    }
    const std::string& v = args[++i];
    if (a == "--db") options.SQLitePath = v;
    else if (a == "--pg") options.PgConnInfo = v;
    else if (a == "--year") options.Year = v;
    else if (a == "--period") options.Period = v;
    else if (a == "--system") options.System = v;
    else if (a == "--codepage") options.CodePage = v;
    else options.User = v;
  }
  if (!options.Year.empty() && !Digits(options.Year, 4)) {
    error = "--year takes four digits";
    return false;
  }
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

std::unique_ptr<TAppClient> MakeClient(const TDatabaseOptions& options) {
  auto client = std::make_unique<TAppClient>();
  // Only `mvtl init` makes a database; opening a mistyped path would create an empty one.
  const std::string path = options.SQLitePath.empty() ? "mosvantrel.db" : options.SQLitePath;
  if (options.PgConnInfo.empty() && !std::filesystem::is_regular_file(path))
    throw EDbError("no database " + path + " (make one with mvtl init)");
  // SQLite would take an empty file for a new database and write into it.
  if (options.PgConnInfo.empty() && std::filesystem::file_size(path) == 0)
    throw EDbError(path + " was not made by mvtl init");
  if (!options.PgConnInfo.empty()) {
    client->OpenPostgreSQL(options.PgConnInfo);
  } else {
    try {
      client->OpenSQLite(path);
    } catch (const EDbError& e) {
      throw EDbError("cannot open " + path + ": " + e.what(), e.Code());
    }
  }
  if (!mvtl::client::HasSchema(client->Backend()))
    // The connection string may hold a password, so only a file is named.
    throw EDbError((options.PgConnInfo.empty() ? path : std::string("the PostgreSQL database")) +
                   " was not made by mvtl init");
  if (!options.Year.empty()) {
    client->WorkYear = options.Year;
    if (client->CurrentYear < options.Year) client->CurrentYear = options.Year;
  }
  if (!options.Period.empty()) client->WorkPeriod = options.Period;
  client->WorkDate = client->WorkYear + client->WorkPeriod + "01";
  client->UnitDbFolder = options.UnitDbFolder;
  client->UnitDbConnTemplate = options.UnitDbTemplate;
  client->SystemKind = options.System;
  client->UserId = options.User;
  client->FileCodePage = options.CodePage == "gb18030" ? TCodePage::Gb18030 : TCodePage::Utf8;
  client->RefreshTableNames();
  return client;
}
