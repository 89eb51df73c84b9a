// TTestDb: a fresh consolidation database per test, with the schema and (by
// default) the demo group of platform/client/DemoData.h, and a TAppClient
// connected to it. Runs on SQLite always and on PostgreSQL when MVTL_PG_TEST
// holds a libpq connection string of a user who may create databases.
//
//   class ReceiveTest : public DbTest {};
//   TEST_P(ReceiveTest, StoresCells) {
//     TAppClient& client = Client();          // working year 2026, period 03, user "DEMO"
//     client.ExecSql("delete from HZDWSJ where DWZD_BH = '0101'");
//     EXPECT_EQ(Db().Count("HZDWSJ", "DWZD_BH = '0101'"), 0);
//   }
//   MVTL_DB_TEST(ReceiveTest);                // one instance per backend
//
// The client: CurrentYear "2026", WorkYear as given, WorkPeriod "03",
// WorkDate WorkYear + "0331", SystemKind "HZ", UserId "DEMO" (with demo data;
// empty = administrator without), a fixed clock 2026-04-01 09:30:00
// (CurrentDate "20260401", GetDBDate("Time") "093000"), MultLang null (set it
// from a TTestLang), UnitDbFolder / UnitDbConnTemplate ready for CreateUnitDb.
// The year tables of CurrentYear (no suffix) always exist; a past working
// year gets its suffixed tables too, filled with the demo when asked.
//
// PostgreSQL: each test database is copied from a template database built
// once per schema, year and demo choice, and dropped when the TTestDb ends.
// Helpers (Exec, Query, Count, Value) bypass the client's counters and fault
// injector, so they can set up and check a test without disturbing it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/client/AppClient.h"
#include "platform/client/DbBackend.h"
#include "platform/client/DemoData.h"

enum class TBackend { SQLite, PostgreSQL };

// SQLite, and PostgreSQL when MVTL_PG_TEST is set.
std::vector<TBackend> TestBackends();
std::string BackendName(TBackend backend);
// How GoogleTest prints a backend parameter in a test's name and messages.
inline void PrintTo(TBackend backend, std::ostream* out) { *out << BackendName(backend); }

class TTestDb {
 public:
  explicit TTestDb(TBackend backend, bool demo = true, std::string workYear = "2026");
  ~TTestDb();
  TTestDb(const TTestDb&) = delete;
  TTestDb& operator=(const TTestDb&) = delete;

  TBackend Backend() const { return FBackend; }
  TAppClient& Client() { return *FClient; }

  // Creates the year tables of `year` next to the others (suffixed when it
  // is before CurrentYear), optionally with the demo group for that year.
  void AddYear(const std::string& year, bool demo);
  // A second client on the same database, set up like the first.
  std::unique_ptr<TAppClient> NewClient();
  // A unit's own database for SetMulTyDB(12, unitCode, 1), with the table
  // SBDWSJ; returned connection for filling it.
  std::unique_ptr<mvtl::client::TDbBackend> CreateUnitDb(const std::string& unitCode);

  // The host's options that name this database and the units' own
  // databases: "--db FILE --unit-db-folder DIR" or "--pg CONNSTR
  // --unit-db-template CONNSTR".
  std::vector<std::string> HostOptions() const;

  // A rule of the database the client cannot know of, on the client's own
  // staging table: a row with DYZD_DATA of `limit` or more is refused when
  // it reaches the table.
  void RefuseStagedDataFrom(int limit);

  // Direct access, outside the client's counters and faults.
  void Exec(const std::string& sql, const std::vector<TValue>& params = {});
  TDataPacket Query(const std::string& sql, const std::vector<TValue>& params = {});
  long long Count(const std::string& table, const std::string& where = "");
  // The first column of the first row, as text ("" when none or null).
  std::string Value(const std::string& sql, const std::vector<TValue>& params = {});

 private:
  void Configure(TAppClient& client);
  void Connect(TAppClient& client);

  TBackend FBackend;
  bool FDemo;
  std::string FWorkYear;
  std::string FFolder;    // SQLite: the temporary folder
  std::string FConnInfo;  // PostgreSQL: of the test database
  std::string FDbName;
  std::vector<std::string> FUnitDbs;  // PostgreSQL unit databases to drop
  std::unique_ptr<TAppClient> FClient;
  std::unique_ptr<mvtl::client::TDbBackend> FDirect;
};

// Base of database tests: GetParam() is the backend; the database is made
// when the test first asks for it.
class DbTest : public ::testing::TestWithParam<TBackend> {
 protected:
  TTestDb& Db() {
    if (!FDb) FDb = std::make_unique<TTestDb>(GetParam(), Demo(), WorkYear());
    return *FDb;
  }
  TAppClient& Client() { return Db().Client(); }
  // Override to change what the database starts with.
  virtual bool Demo() const { return true; }
  virtual std::string WorkYear() const { return "2026"; }
  void TearDown() override { FDb.reset(); }

 private:
  std::unique_ptr<TTestDb> FDb;
};

#define MVTL_DB_TEST(Suite)                                                            \
  GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Suite);                                \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(TestBackends()),       \
                           [](const ::testing::TestParamInfo<TBackend>& info) {        \
                             return BackendName(info.param);                           \
                           })
