// TAppClient: the host's database client. The library reads its data members,
// calls its operations and uses it as the remote server of every client
// dataset; it never creates or destroys one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/DataPacket.h"
#include "platform/vcl/Encoding.h"

class TMultLang;
class TClientDataSet;
namespace mvtl::client {
class TDbBackend;
class TAppServerImpl;
}

// A failure of the connection or of a query: the database's message and code.
// What kind of refusal a database failure was, so a message can name its
// cause in the user's words: the database held by another program (for
// longer than kDbBusySeconds on SQLite), its disk full, or anything else.
enum class TDbCause { Other, Busy, DiskFull };
inline constexpr int kDbBusySeconds = 10;

class EDbError : public Exception {
 public:
  EDbError(const std::string& message, int code = 0, TDbCause cause = TDbCause::Other)
      : Exception(message), FCode(code), FCause(cause) {}
  int Code() const { return FCode; }
  TDbCause Cause() const { return FCause; }

 private:
  int FCode;
  TDbCause FCause;
};

// The application server's automation interface; the library calls DeleteLb
// after a category was deleted from the category dictionary.
class ITAppServer {
 public:
  virtual ~ITAppServer() = default;
  virtual int DeleteLb(const std::wstring& categoryCode) = 0;
};

class TAppClient : public TComponent, public IAppServer {
 public:
  // ---- data members, in the client's order ----
  TMultLang* MultLang = nullptr;
  TClientDataSet* WorkDataSet = nullptr;
  int DbKind = 2;  // 2 SQLite, 3 PostgreSQL
  std::string CurrentYear;
  std::string WorkYear;
  std::string WorkDate;
  std::string WorkPeriod;
  std::string CurrentDate;
  std::string SystemKind = "HZ";
  std::string MsgCaption;
  std::string TempTableTag;
  std::string RowDictTable;
  std::string ColDictTable;
  std::string CellDefTable;
  std::string MasterVerifyTable;
  std::string UnitCalcTable;
  std::string DeptCalcTable;
  std::string CatCalcTable;
  std::string UnitVerifyTable;
  std::string CatVerifyTable;
  std::string DeptVerifyTable;

  // ---- statements and transactions ----
  // Rules:
  // - ExecSql/ExecSqlNoTrn/SetSql text holds exactly one statement (a trailing
  //   ';' and comments are fine); a second one, or a statement that controls
  //   transactions, is refused: 0, or EDbError for a query. Non-zero means
  //   the statement ran, whatever the row count.
  // - With no transaction open, a statement takes effect on its own. Inside
  //   one, ExecSql and ExecSqlNoTrn both run in it (one connection).
  // - Flat transactions: StartTRN while open continues; Rollback with none
  //   open does nothing (0); Commit returns 0 when nothing was committed and
  //   always leaves no transaction open.
  // - PostgreSQL: each statement inside a transaction runs under a savepoint,
  //   so a failed one returns 0 and the others stay. SQLite: a transaction the
  //   engine rolled back by itself is doomed: later statements return 0 and
  //   Commit returns 0.
  // - Only a lost connection or a failed query raises EDbError.
  int ExecSql(const std::string& sql);
  int StartTRN();
  // A transaction stored whole or not at all (StartTRN's rules otherwise).
  // On PostgreSQL its statements travel together with the COMMIT: ExecSql
  // returns non-zero once a statement is taken, and one the server refuses
  // rolls the whole transaction back, which Commit reports (0, with
  // StatementError and StatementCause). On SQLite it is StartTRN.
  int StartWholeTRN();
  int ExecSqlNoTrn(const std::string& sql);
  int Commit();
  int Rollback();
  // Why the last ExecSql/ExecSqlNoTrn returned 0 (the database's message);
  // empty after one that ran.
  const std::string& StatementError() const;
  // The kind of that refusal; a refused Commit sets both as well.
  TDbCause StatementCause() const;
  // True once the connection to the database is lost (a server gone, a
  // network cut): nothing more can be stored over it.
  bool ConnectionLost() const;

  // ---- queries and providers ----
  void SetSql(const std::string& sql);
  void SetTableName(const std::string& table);
  int SetMulTyDB(unsigned kind, std::string& unitCode, unsigned flag);
  void SetRmtSql(const std::string& sql);
  int SetsmartLCBBZDParam(const std::string& param, long selector);
  int SetBbOrde(long kind, const std::string& reportCode, const std::string& reportDate,
                const std::string& extra);
  int SetOpenRptPrepare(long kind, long flag);

  // ---- rights ----
  int GetUserGran(const std::string& table, const std::string& code, const std::string& level);
  std::string GetUserGrans(const std::string& table, const std::string& code);
  int SetUserGrans(const std::string& table, const std::string& code);

  // ---- look-ups ----
  std::string GetLsCfg(const std::string& key, const std::string& defaultValue);
  std::string GetOrde(const std::string& kind);
  std::string GetBbOrde(const std::string& reportCode, const std::string& reportDate);
  std::string pGetHzdOrde(const std::string& reportCode, const std::string& reportDate, int row, int unused);
  std::string pGetLzdOrde(const std::string& reportCode, const std::string& reportDate, int column, int unused);
  std::string GetDwjc(const std::string& unitCode);
  std::string GetDBDate(const std::string& what);
  std::string GetTmpTblName(const std::string& base);

  // ---- existence tests and consolidation ----
  bool ExistsBb(const std::string& reportCode, const std::string& reportDate, int unused);
  int ExistsAddRpt(const std::string& reportKey, const std::string& ownerCode, const std::string& reportDate,
                   long ownerKind);
  int CountData(const std::string& ownerCode, const std::string& unused, const std::string& reportDate,
                const std::string& reportCode, long mode);

  ITAppServer* AppServer();

  // ---- years ----
  // Opens `year`, later than CurrentYear (the database's newest year), in
  // one transaction of the client's own (platform/client/Years.h): the
  // newest year's tables take its suffix and the new year starts with what
  // carries over. Then CurrentYear is `year`. Raises EDbError and leaves the
  // database as it was when any statement or the commit fails.
  void OpenNewYear(const std::string& year);

  // ---- remote server of client datasets ----
  TDataPacket AS_GetRecords(const std::string& providerName) override;
  TApplyResult AS_ApplyUpdates(const std::string& providerName, const TDelta& delta, int maxErrors) override;

  // Construction, connection and test hooks are declared below by the client's
  // implementation.
  TAppClient();
  ~TAppClient() override;

  // ---- connection ----
  // Open a database (raising EDbError when it cannot be reached); DbKind
  // follows the backend. Opening again closes the former connection.
  void OpenSQLite(const std::string& path);
  void OpenPostgreSQL(const std::string& conninfo);
  void Disconnect();
  bool Connected() const;
  // Fills the ten table-name members from SystemKind and the year suffix;
  // call after changing WorkYear, CurrentYear or SystemKind.
  void RefreshTableNames();
  // The suffix of year tables for the client's own SQL and providers.
  std::string YearSuffix() const;
  // The working report date, WorkYear followed by WorkPeriod.
  std::string WorkReportDate() const;
  bool InTransaction() const;

  // The user whose rights GetUserGran/GetUserGrans/SetUserGrans read and
  // write. An empty user stands for the administrator and holds every right.
  std::string UserId;
  // Where SetMulTyDB finds a unit's own database: SQLite, the file
  // "<UnitCode>.db" in UnitDbFolder; PostgreSQL, UnitDbConnTemplate with
  // "{UNIT}" replaced by the unit code.
  std::string UnitDbFolder;
  std::string UnitDbConnTemplate;
  // The code page of every text file the library reads or writes
  // (submissions, earlier-version, format-change, exchange and formula files,
  // reports, logs, exports): GB18030 by default, the units' system code page.
  TCodePage FileCodePage = TCodePage::Gb18030;

  // ---- test hooks ----
  // Statements by kind, counted since construction or ResetCounts. Library
  // text: ExecSql, ExecSqlNoTrn, Queries (opening "Query", "RmtQuery" or
  // WorkDataSet on SetSql text). The client's own: Internal (look-ups and
  // writes of the operations and providers' selects), Applies (one per
  // insert, update or delete of an ApplyUpdates). Commits counts Commit calls
  // and the commits of the client's own write transactions.
  struct TStatementCounts {
    long ExecSql = 0;
    long ExecSqlNoTrn = 0;
    long Queries = 0;
    long Internal = 0;
    long Applies = 0;
    long Begins = 0;
    long Commits = 0;
    long Rollbacks = 0;
    long Statements() const { return ExecSql + ExecSqlNoTrn + Queries + Internal + Applies; }
  };
  const TStatementCounts& Counts() const;
  void ResetCounts();
  // Fault injector. FailStatement(n): the n-th counted statement from now
  // (1 = the next one, any kind above) fails as if the database refused it:
  // ExecSql/ExecSqlNoTrn return 0, a query raises EDbError, an apply rejects
  // the change. FailNextCommit: the next commit (Commit or the client's own)
  // fails; the transaction is rolled back and Commit returns 0.
  // FailNextBegin: the next StartTRN opens nothing and returns 0 (a database
  // too busy to begin). ClearFaults cancels all three.
  void FailStatement(long n);
  void FailNextCommit();
  void FailNextBegin();
  void ClearFaults();
  // Statement log: while on, the text of every library statement and query
  // (ExecSql, ExecSqlNoTrn, SetSql and SetRmtSql text as run), in order.
  void LogStatements(bool on);
  const std::vector<std::string>& StatementLog() const;
  // Injectable clock: CurrentDate and GetDBDate follow it. SetClock sets
  // CurrentDate at once; a null clock returns to the machine's clock.
  // GetDBDate reads the clock once and sets CurrentDate from the same
  // reading, so the date read after it belongs to the time it returned.
  struct TClockTime {
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  };
  void SetClock(std::function<TClockTime()> clock);
  // Records of the calls whose effect lies outside the database.
  struct TOpenRptCall {
    long Kind;
    long Flag;
  };
  const std::vector<TOpenRptCall>& OpenRptPrepareCalls() const;
  const std::vector<std::string>& DeletedCategories() const;  // DeleteLb arguments, UTF-8

  // The connection itself, for schema work and test fixtures.
  mvtl::client::TDbBackend& Backend();

  struct Impl;  // the client's inside, platform/client only

 private:
  std::unique_ptr<Impl> FImpl;
  friend struct Impl;
  friend class mvtl::client::TAppServerImpl;
};

// Scope guard over StartTRN/Commit/Rollback: rolls back unless Commit was
// called, so an exception never leaves a transaction open. Transactions are
// flat: a guard opened while one is already open joins it and leaves the
// commit or rollback to whoever opened it. The constructor raises EDbError
// when no transaction could be started; TryStart does not, for a path that
// reports a refused start in its own words (check Started()).
class TClientTransaction {
 public:
  explicit TClientTransaction(TAppClient& client);
  static TClientTransaction TryStart(TAppClient& client);
  // The same over StartWholeTRN.
  static TClientTransaction TryStartWhole(TAppClient& client);
  ~TClientTransaction();
  TClientTransaction(const TClientTransaction&) = delete;
  TClientTransaction& operator=(const TClientTransaction&) = delete;
  // True when the transaction is open (its own or the one it joined).
  bool Started() const { return FStarted; }
  // Non-zero when committed (always non-zero for a joined guard); 0 when it
  // never started or was rolled back already.
  int Commit();
  // Rolls back now (a joined guard leaves that to the transaction's owner).
  void Rollback();

 private:
  TClientTransaction(TAppClient& client, bool raise, bool whole);
  TAppClient& FClient;
  bool FOwner;
  bool FStarted = true;
  bool FDone = false;
};
