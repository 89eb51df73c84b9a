// Inside of TAppClient, shared by its sources (not for other folders).
#pragma once

#include <random>
#include <set>

#include "platform/client/AppClient.h"
#include "platform/client/DbBackend.h"
#include "platform/client/Schema.h"

namespace mvtl::client {

class TAppServerImpl : public ITAppServer {
 public:
  explicit TAppServerImpl(TAppClient& client) : FClient(client) {}
  int DeleteLb(const std::wstring& categoryCode) override;

 private:
  TAppClient& FClient;
};

// A provider over one table: what it selects and which changes it accepts.
struct TProviderDef {
  std::string Table;  // base name
  bool Yearly = true;
  std::vector<std::string> Columns;
  std::vector<std::string> Keys;
  bool Editable = false;
  bool NoRows = false;        // import targets: opened empty, only inserted into
  bool AllOrNothing = false;  // imports: one refused change refuses the call
};

}  // namespace mvtl::client

struct TAppClient::Impl {
  explicit Impl(TAppClient& client) : C(client), Server(client), Random(std::random_device{}()) {}

  TAppClient& C;
  std::unique_ptr<mvtl::client::TDbBackend> Db;
  std::unique_ptr<mvtl::client::TDbBackend> UnitDb;
  mvtl::client::TAppServerImpl Server;
  bool InTrn = false;
  bool Doomed = false;
  // The open transaction is stored whole or not at all, and on PostgreSQL
  // its statements are deferred to travel with the COMMIT.
  bool Whole = false;
  int StartTransaction(bool whole);
  // Every reach for the connection counts, so a reading can tell that
  // nothing else went to the database since.
  long long ServerCalls = 0;
  struct TKnownReport {
    long long AtCall = -1;
    std::string Dict, Code, Date, Orde;
  } KnownReport;
  std::string StatementError;  // of the last library statement
  TDbCause StatementCause = TDbCause::Other;

  TStatementCounts Counts;
  bool LogOn = false;
  std::vector<std::string> Log;
  long FailAt = 0;
  bool FailCommit = false;
  bool FailBegin = false;
  std::function<TClockTime()> Clock;

  // Query and provider state.
  enum class TWork { None, Query, Smart };
  TWork Work = TWork::None;
  std::string QuerySql;
  std::string RmtSql;
  std::string TableName;
  bool SmartSet = false;
  std::string SmartParam;
  long SmartSelector = 0;
  bool BbOrdeNarrowed = false;
  std::string BbOrdeDate;

  std::vector<TOpenRptCall> OpenRptCalls;
  std::vector<std::string> DeletedCategories;

  std::string StagingTable;
  bool StagingInTrn = false;
  // PostgreSQL: the staging table emptied outside a transaction, not yet
  // done. It travels at the head of the next transaction, where a refusal
  // refuses the transaction, or runs before anything else reaches the
  // server. Rolled back with that transaction, it is still to be done.
  bool StagingEmptyPending = false;
  bool StagingEmptiedInTrn = false;
  void EmptyStagingNow();
  std::string EmptyingText();
  static constexpr long kTruncateEvery = 32;
  long StagingEmptyings = 0;
  // PostgreSQL never gathers statistics of a temporary table by itself;
  // without them it plans the store's join for a few rows of great width.
  // Taken once, from the first rows sent, they outlive each emptying.
  std::string AnalysedStaging;
  bool AnalysedInTrn = false;
  void AnalyseStagingOnce();
  long long OrdeHigh = 0;
  // Ids reserved for GetOrde outside a transaction: [OrdeBlockNext, OrdeBlockEnd).
  static constexpr long long kOrdeBlock = 64;
  long long OrdeBlockNext = 0, OrdeBlockEnd = 0;
  std::set<std::string> IssuedTags;
  std::mt19937_64 Random;

  // The connection, with the held staging rows sent first.
  mvtl::client::TDbBackend& Backend();
  bool Postgres() const { return Db && Db->Kind() == 3; }
  // True when the fault injector makes this counted statement fail.
  bool Injected();
  void NoteDoom();
  void ForgetTransactionState();

  // Library text.
  int RunLibraryStatement(const std::string& sql, long& counter);
  mvtl::client::TStatementReader Statements;  // reads each library statement

  // Rows of the staging table inserted inside a transaction are held back
  // and sent before anything else reaches the connection (Backend(), a
  // query, Commit) as their values, by inserts of many rows each: on
  // PostgreSQL one insert of unnested arrays, deferred to travel with the
  // next statement or the COMMIT. Rows the database refuses then doom the
  // transaction.
  static constexpr size_t kHeldValues = 1 << 16;
  std::vector<TValue> HeldValues;  // row after row, a value for each of HeldDefs
  std::vector<const mvtl::client::TColumnDef*> HeldDefs;  // of the held columns
  std::string HeldColumns;  // "(A,B,...)" of the held rows
  std::string HeldRowsError;
  // Shapes recognised as an insert of one row into the staging table, or
  // not. A report's rows come in a few shapes (a '-' before an amount, a
  // null for a text, each doubles them), mixed row by row, and the store's
  // statements come between reports: the last few are kept, the last used
  // first.
  struct THeldShape {
    std::string Shape;
    std::string Table;  // the staging table it was recognised for
    bool Holds = false;
    std::vector<const mvtl::client::TColumnDef*> Columns;  // filled in this order
    std::vector<bool> Negated;                             // the column's literal has a '-' before it
    std::string ColumnList;                                // "(A,B,...)"
  };
  static constexpr size_t kHeldShapes = 16;
  std::vector<THeldShape> HeldShapes;
  // The kept shape of this text, recognised now if it is not kept.
  const THeldShape& StagingShape(const std::string& shape);
  void RecogniseStagingInsert(const std::string& shape, THeldShape& h) const;
  // True when held; the statement's literals are then taken.
  bool HoldStagingRow(mvtl::client::TStatement& statement);
  void SendHeldRows();
  void DropHeldRows();
  // "delete from" the staging table with no condition (PostgreSQL: EmptyingText()).
  bool EmptiesStagingTable(const mvtl::client::TStatement& statement) const;
  TDataPacket RunLibraryQuery(const std::string& sql, mvtl::client::TDbBackend& db, bool main);

  // The client's own statements, counted as Internal (or Applies).
  TDataPacket Select(const std::string& sql, const std::vector<TValue>& params = {});
  long long Write(const std::string& sql, const std::vector<TValue>& params = {}, bool apply = false);
  std::string SelectText(const std::string& sql, const std::vector<TValue>& params);  // first column, first row

  // Table names of the working year.
  std::string Suffix() const;
  std::string Y(const std::string& base) const { return base + Suffix(); }
  std::string ReportDict() const { return Y(C.SystemKind == "BB" ? "LCBBZD" : "HZBBZD"); }
  std::string RowDict() const { return Y(C.SystemKind == "BB" ? "LCHZD" : "HZHZD"); }
  std::string ColDict() const { return Y(C.SystemKind == "BB" ? "LCLZD" : "HZLZD"); }
  std::string NullSafeEq() const { return Postgres() ? " IS NOT DISTINCT FROM ?" : " IS ?"; }

  TClockTime Now() const;
  std::string UniqueTag(size_t length);

  // Providers (Providers.cpp).
  TDataPacket GetRecords(const std::string& provider);
  TApplyResult ApplyUpdates(const std::string& provider, const TDelta& delta);
  TDataPacket SmartRecords(long selector, const std::string& param);
  int SubmissionComplete(const std::string& param);
  const mvtl::client::TProviderDef* FindProvider(const std::string& name, mvtl::client::TProviderDef& scratch);

  // Consolidation (Consolidation.cpp).
  int CountData(const std::string& owner, const std::string& date, const std::string& report);
  int DeleteCategory(const std::string& code);
};

namespace mvtl::client {

// The client's own write transaction: a savepoint inside an open transaction
// of the library, else a transaction of its own. Rolls back unless committed.
class TWriteScope {
 public:
  explicit TWriteScope(TAppClient::Impl& impl);
  ~TWriteScope();
  TWriteScope(const TWriteScope&) = delete;
  TWriteScope& operator=(const TWriteScope&) = delete;
  void Commit();  // raises EDbError when the commit failed (then rolled back)

 private:
  TAppClient::Impl& I;
  bool FNested = false;
  bool FDone = false;
};

// Fields of a packet by column name, typed from the schema.
TFieldDef FieldFor(const std::string& column);

}  // namespace mvtl::client
