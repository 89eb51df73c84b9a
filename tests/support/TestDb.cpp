/*
 * Gives each test object a database of its own and removes it again when the object ends. On
 * SQLite that is a file in a temporary folder; on PostgreSQL it is a copy of a shared template,
 * found or built by PgTemplate. BuildDatabase fills both kinds the same way. Two connections then
 * work side by side: FDirect for building and checking, and the client's own, which Configure
 * opens once the database is complete. The destructor closes both before it removes the files or
 * databases.
 */
#include "tests/support/TestDb.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/client/Schema.h"
#include "platform/client/Years.h"
#include "platform/vcl/Paths.h"

using namespace mvtl::client;

namespace {

// An empty variable counts as unset. The text belongs to the environment and is not freed.
const char* PgAdmin() {
  const char* s = std::getenv("MVTL_PG_TEST");
  return s && *s ? s : nullptr;
}

// The process id keeps parallel processes apart and the counter keeps calls within one process
// apart; the random part makes a clash with a left-over database of an earlier process unlikely.
// Digits and underscores need no quoting in SQL.
std::string RandomTag() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  return std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd() % 100000);
}

// Writes the low 48 bits with the lowest digit first, so 0x1a3 becomes "3a1000000000".
std::string Hex(size_t h) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 12; ++i, h >>= 4) out += digits[h & 15];
  return out;
}

void FillYear(TDbBackend& db, const std::string& year, bool demo) {
  CreateSchema(db, year, "2026");
  if (demo) FillDemoData(db, year, YearSuffix(year, "2026"));
}

// The tables of 2026 are made whatever the working year is. With workYear "2025" a second set
// follows, and the demo rows go to the 2025 tables while those of 2026 get none.
void BuildDatabase(TDbBackend& db, const std::string& workYear, bool demo) {
  CreateSchema(db, "2026", "2026");
  db.Begin();
  FillDefaultConfig(db);
  RecordNewestYear(db, "2026");
  db.CommitTransaction();
  if (workYear != "2026") CreateSchema(db, workYear, "2026");
  if (demo) FillDemoData(db, workYear, YearSuffix(workYear, "2026"));
}

// The template database for this schema, year and demo choice; built by
// the first process that needs it, under a private name renamed at the end,
// so a half-built template is never copied.
std::string PgTemplate(const std::string& admin, const std::string& workYear, bool demo) {
  // The name follows the schema and the rows, so a server that outlives a
  // change of either never hands out a stale template.
  std::string ddl = workYear + (demo ? "demo" : "bare");
  for (const auto& t : SchemaTables())
    for (const auto& s : CreateTableStatements(t, "", 3)) ddl += s;
  {
    // Builds the same content in memory to read the rows without touching the server. Nulls add
    // nothing to the text.
    auto probe = OpenSQLiteBackend(":memory:");
    BuildDatabase(*probe, workYear, demo);
    for (const auto& t : SchemaTables()) {
      std::string table = t.Name + (t.Yearly ? YearSuffix(workYear, "2026") : "");
      for (const auto& row : probe->Query("SELECT * FROM " + table).Rows)
        for (const auto& v : row)
          if (auto text = std::get_if<std::string>(&v)) ddl += *text + "|";
          else if (auto i = std::get_if<std::int64_t>(&v)) ddl += std::to_string(*i) + "|";
          else if (auto d = std::get_if<double>(&v)) ddl += std::to_string(*d) + "|";
    }
  }
  // The name is all lower case because PostgreSQL folds unquoted names to lower case, while the
  // datname comparison is exact.
  std::string name = "mvtl_tpl_" + Hex(std::hash<std::string>{}(ddl));
  auto adminDb = OpenPostgresBackend(admin);
  if (!adminDb->Query("SELECT 1 FROM pg_database WHERE datname = ?", {name}).Rows.empty()) return name;
  std::string building = "mvtl_bld_" + RandomTag();
  // Copying template0 allows an encoding and locale other than the server's default. The C
  // collation sorts by bytes, as SQLite does by default.
  adminDb->Script("CREATE DATABASE " + building +
                  " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
  try {
    {
      // The inner block closes this connection before the rename, which PostgreSQL refuses while a
      // session is open. The appended dbname overrides an earlier one, so the admin string must be
      // in keyword=value form, not a URI.
      auto db = OpenPostgresBackend(admin + " dbname=" + building);
      BuildDatabase(*db, workYear, demo);
    }
    adminDb->Script("ALTER DATABASE " + building + " RENAME TO " + name);
  } catch (const EDbError&) {
    // Another process finished the same template first.
    adminDb->Script("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
    // Any EDbError from the build or the rename arrives here. If the finished template exists, the
    // race was merely lost and its name can be used; if not, the original error goes on to the
    // caller.
    if (adminDb->Query("SELECT 1 FROM pg_database WHERE datname = ?", {name}).Rows.empty()) throw;
  }
  return name;
}

}  // namespace

std::vector<TBackend> TestBackends() {
  std::vector<TBackend> b = {TBackend::SQLite};
  if (PgAdmin()) b.push_back(TBackend::PostgreSQL);
  return b;
}

std::string BackendName(TBackend backend) { return backend == TBackend::SQLite ? "SQLite" : "PostgreSQL"; }

TTestDb::TTestDb(TBackend backend, bool demo, std::string workYear)
    : FBackend(backend), FDemo(demo), FWorkYear(std::move(workYear)) {
  FFolder = CreateTempFolder("mvtl-db");
  // Made for both backends, since Configure sets UnitDbFolder to it either way.
  std::filesystem::create_directory(FFolder + "/units");
  if (backend == TBackend::SQLite) {
    FDirect = OpenSQLiteBackend(FFolder + "/main.db");
    BuildDatabase(*FDirect, FWorkYear, FDemo);
  } else {
    const char* admin = PgAdmin();
    if (!admin) throw std::runtime_error("MVTL_PG_TEST is not set");
    std::string tpl = PgTemplate(admin, FWorkYear, FDemo);
    FDbName = "mvtl_t_" + RandomTag();
    // PostgreSQL copies a database only while nobody is connected to it, so no connection to the
    // template may be kept open.
    OpenPostgresBackend(admin)->Script("CREATE DATABASE " + FDbName + " TEMPLATE " + tpl);
    FConnInfo = std::string(admin) + " dbname=" + FDbName;
    FDirect = OpenPostgresBackend(FConnInfo);
  }
  FClient = std::make_unique<TAppClient>();
  Configure(*FClient);
}

TTestDb::~TTestDb() {
  // Both connections must go first, so that neither holds the database while it is removed. FORCE
  // ends sessions that a client from NewClient may still have.
  FClient.reset();
  FDirect.reset();
  if (FBackend == TBackend::PostgreSQL) {
    try {
      auto admin = OpenPostgresBackend(PgAdmin());
      admin->Script("DROP DATABASE IF EXISTS " + FDbName + " WITH (FORCE)");
      // These names were stored with their quotes.
      for (const auto& unit : FUnitDbs) admin->Script("DROP DATABASE IF EXISTS " + unit + " WITH (FORCE)");
    } catch (const std::exception&) {
      // A database left behind on a throw-away server does no harm.
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(FFolder, ec);
}

void TTestDb::Connect(TAppClient& client) {
  if (FBackend == TBackend::SQLite) client.OpenSQLite(FFolder + "/main.db");
  else client.OpenPostgreSQL(FConnInfo);
}

void TTestDb::Configure(TAppClient& client) {
  Connect(client);
  client.CurrentYear = "2026";
  client.WorkYear = FWorkYear;
  client.WorkPeriod = kDemoPeriod;
  // For working year "2025" this gives "20250331", while CurrentYear and the clock stay in 2026.
  client.WorkDate = FWorkYear + "0331";
  client.SystemKind = "HZ";
  client.UserId = FDemo ? kDemoUser : "";
  client.SetClock([] { return TAppClient::TClockTime{2026, 4, 1, 9, 30, 0}; });
  client.UnitDbFolder = FFolder + "/units";
  // Must keep the form of the names CreateUnitDb builds: unit 0101 is FDbName followed by
  // "_u_0101".
  if (FBackend == TBackend::PostgreSQL) client.UnitDbConnTemplate = std::string(PgAdmin()) + " dbname=" + FDbName + "_u_{UNIT}";
  client.RefreshTableNames();
}

std::unique_ptr<TAppClient> TTestDb::NewClient() {
  auto client = std::make_unique<TAppClient>();
  Configure(*client);
  return client;
}

std::vector<std::string> TTestDb::HostOptions() const {
  // The unit folder is read from the client, so a test that changed it there passes the changed
  // one on.
  if (FBackend == TBackend::SQLite) return {"--db", FFolder + "/main.db", "--unit-db-folder", FClient->UnitDbFolder};
  return {"--pg", FConnInfo, "--unit-db-template", FClient->UnitDbConnTemplate};
}

void TTestDb::AddYear(const std::string& year, bool demo) { FillYear(*FDirect, year, demo); }

std::unique_ptr<TDbBackend> TTestDb::CreateUnitDb(const std::string& unitCode) {
  std::unique_ptr<TDbBackend> db;
  if (FBackend == TBackend::SQLite) {
    db = OpenSQLiteBackend(FFolder + "/units/" + unitCode + ".db");
  } else {
    std::string name = FDbName + "_u_" + unitCode;
    // Quoted, because a unit code may hold capitals that PostgreSQL would otherwise fold. The
    // connection string below takes the name without quotes.
    OpenPostgresBackend(PgAdmin())->Script("CREATE DATABASE \"" + name + "\" TEMPLATE template0 ENCODING 'UTF8' "
                                           "LC_COLLATE 'C' LC_CTYPE 'C'");
    FUnitDbs.push_back("\"" + name + "\"");
    db = OpenPostgresBackend(std::string(PgAdmin()) + " dbname=" + name);
  }
  for (const auto& s : CreateTableStatements(*FindTable("SBDWSJ"), "", db->Kind())) db->Script(s);
  return db;
}

void TTestDb::Exec(const std::string& sql, const std::vector<TValue>& params) {
  if (params.empty()) FDirect->Script(sql);
  else FDirect->Exec(sql, params);
}

TDataPacket TTestDb::Query(const std::string& sql, const std::vector<TValue>& params) {
  return FDirect->Query(sql, params);
}

void TTestDb::RefuseStagedDataFrom(int limit) {
  // Works through the client's connection, because a temporary trigger exists just in the
  // connection that made it. With limit 100, 99 is stored and 100 refused; a null passes on both
  // backends. SQLite cannot add a CHECK to an existing table, hence the trigger, which watches
  // inserts but not updates.
  const std::string staging = Client().GetTmpTblName("DWSJ");
  const std::string n = std::to_string(limit);
  if (FBackend == TBackend::PostgreSQL)
    Client().Backend().Script("ALTER TABLE " + staging + " ADD CHECK (DYZD_DATA < " + n + ")");
  else
    Client().Backend().Script("CREATE TEMP TRIGGER " + staging + "_RULE BEFORE INSERT ON " + staging +
                              " WHEN NEW.DYZD_DATA >= " + n + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

long long TTestDb::Count(const std::string& table, const std::string& where) {
  TDataPacket p = Query("SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
  return std::get<std::int64_t>(p.Rows.at(0).at(0));
}

std::string TTestDb::Value(const std::string& sql, const std::vector<TValue>& params) {
  TDataPacket p = Query(sql, params);
  if (p.Rows.empty() || p.Rows[0].empty()) return {};
  const TValue& v = p.Rows[0][0];
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) {
    // to_string writes six decimals, so 12.5 comes as "12.500000" and is cut to "12.5", and 3.0 is
    // cut to "3". Smaller fractions are lost: 0.0000001 gives "0".
    std::string s = std::to_string(*d);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  return {};
}
