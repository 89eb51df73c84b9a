// TAppClient: the host's database client. The library reads its data members,
// calls its operations and uses it as the remote server of every client
// dataset; it never creates or destroys one.
#pragma once

#include <memory>
#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/DataPacket.h"

class TMultLang;
class TClientDataSet;

// A failure of the connection or of a query: the database's message and code.
class EDbError : public Exception {
 public:
  EDbError(const std::string& message, int code = 0) : Exception(message), FCode(code) {}
  int Code() const { return FCode; }

 private:
  int FCode;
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
  int ExecSql(const std::string& sql);
  int StartTRN();
  int ExecSqlNoTrn(const std::string& sql);
  int Commit();
  int Rollback();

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

  // ---- remote server of client datasets ----
  TDataPacket AS_GetRecords(const std::string& providerName) override;
  TApplyResult AS_ApplyUpdates(const std::string& providerName, const TDelta& delta, int maxErrors) override;

  // Construction, connection and test hooks are declared below by the client's
  // implementation.
  TAppClient();
  ~TAppClient() override;
};
