// What the benchmarks share: the language folder, the clients they time on
// SQLite or on a throw-away PostgreSQL database, the sqlite3 shell and a
// COPY of the same rows as the bare reference, and the figures they print.
// Benchmarks only print; nothing is asserted on a time.
#pragma once

#include <libpq-fe.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/client/DbBackend.h"
#include "platform/client/DemoData.h"
#include "platform/client/Schema.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

// The command line every benchmark takes:
//   [--size month|small] [--runs N] [--pg CONNSTR] [--keep DIR] [--only PART] [--negative PERCENT]
// The small size runs once unless --runs says otherwise. --only times one
// part of a benchmark alone, for a profiler. --negative is the share of
// generated amounts that are negative, as on a balance sheet.
struct TOptions {
  bool Small = false;
  int Runs = 5;
  std::string Pg;    // a server on which to make a throw-away database
  std::string Keep;  // the folder to work in and keep
  std::string Only;  // the part to time alone; empty for all
  int Negative = 25;
};

inline TOptions ParseOptions(int argc, char** argv) {
  TOptions o;
  bool runsGiven = false;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--size") o.Small = std::string(argv[++i]) == "small";
    else if (a == "--runs") o.Runs = std::max(1, std::atoi(argv[++i])), runsGiven = true;
    else if (a == "--pg") o.Pg = argv[++i];
    else if (a == "--keep") o.Keep = argv[++i];
    else if (a == "--only") o.Only = argv[++i];
    else if (a == "--negative") o.Negative = std::clamp(std::atoi(argv[++i]), 0, 100);
  }
  if (o.Small && !runsGiven) o.Runs = 1;
  return o;
}

inline long CountRows(mvtl::client::TDbBackend& db, const std::string& table) {
  return static_cast<long>(std::get<std::int64_t>(db.Query("select count(*) from " + table).Rows.at(0).at(0)));
}

inline std::string Code(const char* prefix, int n, int width = 3) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%0*d", prefix, width, n);
  return buf;
}

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Seconds of one call of `work`.
inline double Time(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return Seconds(std::chrono::steady_clock::now() - start);
}

inline std::string LanguageFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path p = self.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (fs::exists(p / "data" / "lang" / "Mosvantrel.Eng")) return (p / "data" / "lang").string();
  // Absolute: a command may change the current folder.
  return fs::absolute("data/lang").string();
}

// A folder of the run, removed at the end unless kept.
class TWorkDir {
 public:
  explicit TWorkDir(const std::string& keep)
      : FPath(keep.empty() ? fs::temp_directory_path() / ("mvtl-bench-" + std::to_string(::getpid())) : fs::path(keep)),
        FKeep(!keep.empty()) {
    fs::remove_all(FPath);
    fs::create_directories(FPath);
  }
  ~TWorkDir() {
    std::error_code ec;
    if (!FKeep) fs::remove_all(FPath, ec);
  }
  const fs::path& Path() const { return FPath; }
  // A new empty folder inside, for one database and its side files.
  fs::path Fresh() {
    fs::path p = FPath / ("run" + std::to_string(++FRuns));
    fs::create_directories(p);
    return p;
  }

 private:
  fs::path FPath;
  bool FKeep;
  int FRuns = 0;
};

// A fresh PostgreSQL database (C collation) on the server `admin` names,
// dropped at the end.
class TPgDatabase {
 public:
  explicit TPgDatabase(const std::string& admin) : FAdmin(admin) {
    FName = "mvtl_bench_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}() % 100000);
    mvtl::client::OpenPostgresBackend(admin)->Script("CREATE DATABASE " + FName +
                                                     " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
  }
  ~TPgDatabase() {
    try {
      mvtl::client::OpenPostgresBackend(FAdmin)->Script("DROP DATABASE IF EXISTS " + FName + " WITH (FORCE)");
    } catch (const std::exception&) {
    }
  }
  std::string ConnInfo() const { return FAdmin + " dbname=" + FName; }

 private:
  std::string FAdmin;
  std::string FName;
};

// A client for the working year and March, over an SQLite file or a
// PostgreSQL connection string, with the schema and default configuration.
inline void OpenClient(TAppClient& client, TMultLang& lang, const std::string& sqlitePath, const std::string& pg) {
  const std::string year = "2026";
  if (pg.empty()) client.OpenSQLite(sqlitePath);
  else client.OpenPostgreSQL(pg);
  mvtl::client::CreateSchema(client.Backend(), year, year);
  mvtl::client::FillDefaultConfig(client.Backend());
  client.CurrentYear = year;
  client.WorkYear = year;
  client.WorkPeriod = "03";
  client.WorkDate = year + "0331";
  client.MultLang = &lang;
  client.RefreshTableNames();
}

// Runs the sqlite3 shell with these arguments; its exit status, -1 when it
// could not run.
inline int RunSqlite3(std::vector<std::string> args) {
  args.insert(args.begin(), "sqlite3");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sqlite3", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ".import" of a tab-separated file into a new table of database `db`
// created by `create`; false when the shell failed.
inline bool SqliteImport(const fs::path& db, const std::string& create, const fs::path& tsv, const std::string& table) {
  return RunSqlite3({db.string(), create, ".mode tabs", ".import " + tsv.string() + " " + table}) == 0;
}

// The CREATE statements of a schema table under another name, with its key
// and indexes (the bare reference table of a benchmark).
inline std::string CreateLike(const std::string& base, const std::string& name, int dbKind) {
  std::string script;
  mvtl::client::TTableDef table = *mvtl::client::FindTable(base);
  table.Name = name;
  for (const std::string& s : mvtl::client::CreateTableStatements(table, "", dbKind)) script += s + ";";
  return script;
}

// COPY of a tab-separated file into `table` over `conninfo`; false on failure.
inline bool PgCopy(const std::string& conninfo, const std::string& table, const fs::path& tsv) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(conn, ("COPY " + table + " FROM STDIN").c_str());
    ok = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    std::ifstream in(tsv, std::ios::binary);
    std::vector<char> buf(1 << 16);
    while (ok && in) {
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      if (in.gcount() > 0) ok = PQputCopyData(conn, buf.data(), static_cast<int>(in.gcount())) == 1;
    }
    ok = PQputCopyEnd(conn, ok ? nullptr : "read failed") == 1 && ok;
    while (PGresult* res = PQgetResult(conn)) {
      ok = ok && PQresultStatus(res) == PGRES_COMMAND_OK;
      PQclear(res);
    }
  }
  if (!ok) std::cerr << PQerrorMessage(conn);
  PQfinish(conn);
  return ok;
}

// The best of `runs` timings.
inline double Best(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) best = std::min(best, Time(work));
  return best;
}

inline void Figure(const std::string& label, double seconds, long items = 0, const char* unit = "cells") {
  std::printf("%-34s %9.3f s", label.c_str(), seconds);
  if (items > 0 && seconds > 0) std::printf("  %10ld %s/s", static_cast<long>(items / seconds), unit);
  std::printf("\n");
}

inline void Ratio(const std::string& label, double ratio, double goal) {
  std::printf("%-34s %9.2f   (goal <= %.1f)\n", label.c_str(), ratio, goal);
}

}  // namespace bench
