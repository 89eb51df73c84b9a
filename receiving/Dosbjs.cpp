#include "receiving/Dosbjs.h"

#include <utility>
#include <vector>

#include "checking/Chkimpdata.h"
#include "common/FileErrors.h"
#include "common/LangText.h"
#include "common/LogLines.h"
#include "common/ReportRows.h"
#include "common/SqlText.h"
#include "common/SubmissionPackage.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "receiving/Formsbjsresult.h"

TSBJS::TSBJS() : Progress(std::make_unique<TProgressDlg>(nullptr)) {}

TSBJS::~TSBJS() {
  // The checker writes and offers its report when it goes, after the
  // progress window has closed.
  Progress.reset();
  FileLines.reset();
  Checker.reset();
  RemoteQuery.reset();
}

std::string TSBJS::Text(const std::string& key, const std::string& p1) const {
  return LangText(*Client, key, p1);
}

// With Kind 0 this reads CurUnit, which must be set by then; for other kinds the category owns the
// data.
std::string TSBJS::OwnerCode() const { return Kind != 0 ? CategoryCode : CurUnit->UnitCode; }

void TSBJS::AddLogLine(const std::string& owner, const std::string& reportCode, const std::string& suffix,
                       const std::string& status, bool succeeded) {
  if (!LogWindow) return;
  LogWindow->MemoJSQK->Lines().Add(
      LogLine(owner, reportCode, suffix, StatusWithDbCause(*Client, status, succeeded), succeeded));
}

// Only the first call that creates the checker decides its folder; later units share that checker
// and their folders are ignored. Data of a category (Kind not 0) gets none.
void TSBJS::CreateCheckerOnce(const std::string& folder) {
  if (CheckData && Kind == 0 && !Checker) Checker = std::make_unique<TChkImpData>(Client, folder);
}

void TSBJS::DoSBJS() {
  StagingTable = Client->GetTmpTblName("DWSJ");
  WorkReportDate = Client->WorkYear + Client->WorkPeriod;
  YearSuffix = ::YearSuffix(*Client);
  // The cell error is a format the engine fills itself, so its placeholders
  // are kept (a parameter is never expanded again).
  Texts.CellFormat = LangText(*Client, "TSBJS_IOC_1", "%s", "%s", "%s", "%s", "%s", "%s");
  Texts.CellDone = Text("TSBJS_IOC_2");
  Texts.CellDoneFile = Text("TSBJS_DSFOT_5");
  Texts.CellDoneFetch = Text("TSBJS_DSNDOT_5");
  Texts.CellDonePush = Text("TSBJS_DSNUOT_5");
  Texts.StoreFailed = Text("TSBJS_DST_1");
  Texts.Stored = Text("TSBJS_DST_2");
  Texts.StoredFile = Text("TSBJS_DSBJSF_3");
  Texts.StoredFetch = Text("TSBJS_DSND_3");
  Texts.StoredPush = Text("TSBJS_DSNU_2");

  const std::vector<TListItem*> units =
      StartReportRun(UnitList, ReportList, Text(Kind == 0 ? "TSBJS_DSBJS_1" : "TSBJS_DSBJS_2"), *Progress,
                     LogWindow ? &LogWindow->MemoJSQK->Lines() : nullptr);
  try {
    for (TListItem* row : units) {
      CurUnit = static_cast<TDW*>(row->Data());
      if (!CurUnit) continue;
      if (Mode == 0 && !CurUnit->DataFile.empty())
        DoSBJSFile();
      else if (Mode == 1)
        DoSBJSNetDown();
      else if (Mode == 2)
        DoSBJSNetUp();
    }
  } catch (const EDbError&) {
    if (!Client->ConnectionLost()) throw;
    // Each report logged above as received was committed before the loss;
    // the one under way and the rest were not received, and the log says so
    // in place of a box with the server's raw words.
    if (LogWindow)
      LogWindow->MemoJSQK->Lines().Add(Text("TSBJS_LOST_1", CurUnit ? CurUnit->UnitCode + " " + CurReportCode : ""));
  }
}

void TSBJS::DoSBJSFile() {
  // One list is reused for all units; it is cleared before loading so that no lines of the
  // previous unit's file remain.
  if (!FileLines) FileLines = std::make_unique<TStringList>();
  CreateCheckerOnce(ExtractFilePath(CurUnit->DataFile));
  FileLines->Clear();
  try {
    // A file that cannot be read ends this unit only: the error is logged, none of its reports is
    // tried, and DoSBJS goes on with the next unit. A decoding error reports the place of the bad
    // bytes, other errors the file's name.
    FileLines->LoadFromFile(CurUnit->DataFile, Client->FileCodePage);
  } catch (const EDecodeError& e) {
    ShowDWError(Text("TSBJS_DSBJSF_1") + BadBytesPlace(*Client, e));
    return;
  } catch (const Exception&) {
    ShowDWError(Text("TSBJS_DSBJSF_1") + CurUnit->DataFile);
    return;
  }
  // Sections are looked up by report code in the loop below, so those without a name must get
  // theirs first. The unit's full code list is preferred; the codes in Reports serve only when
  // that list is empty.
  if (!CurUnit->AllReportCodes.empty()) {
    NameAnonymousSections(*FileLines, CurUnit->AllReportCodes);
  } else {
    std::vector<std::string> codes;
    for (const TSBBB& report : CurUnit->Reports) codes.push_back(report.ReportCode);
    NameAnonymousSections(*FileLines, codes);
  }

  for (TListItem* row : SelectedRows(ReportList)) {
    CurReportCode = row->Caption();
    Progress->FSetPrompt(Text("TSBJS_DSBJSF_2") + OwnerCode() + "][" + CurReportCode + AmountUnit + "]" +
                         ReportName(row));
    std::string status = DoSBJSFileOneTable();
    AddLogLine(OwnerCode(), CurReportCode, AmountUnit, status, status == Texts.StoredFile);
    Progress->StepIt();
  }
}

std::string TSBJS::DoSBJSFileOneTable() {
  const std::string stored = StoredReportCode();
  if (!Client->ExistsBb(stored, WorkReportDate, 0)) return Text("TSBJS_DSFOT_1");
  if (Kind == 0 &&
      Client->ExistsAddRpt(Client->GetBbOrde(stored, WorkReportDate), CurUnit->UnitCode, WorkReportDate, 0) == 0)
    return Text("TSBJS_DSFOT_2");
  const int version = CurUnit->Version;
  // No cell-line form is known for other versions: nothing may be stored
  // from fields that were never parsed.
  if (version < 1 || version > 3) return Text("TSBJS_DSFOT_3");
  const TStringList& lines = *FileLines;
  const int header = FindReportSection(lines, CurReportCode);
  if (header < 0) return Text("TSBJS_DSFOT_4", CurUnit->DataFile);

  // Rows left from an earlier report would be stored as this one's.
  if (Client->ExecSql("delete from " + StagingTable) == 0) return Texts.StoreFailed;

  int first = 0;
  if (version == 3) {
    if (header + 1 >= lines.Count() || IsSectionLine(lines[header + 1])) return DoSaveTable();
    first = header + 1;
  } else {
    // The marker must stand in this section: a header right below ours would
    // otherwise lend us the next report's cells.
    if (header + 2 >= lines.Count() || IsSectionLine(lines[header + 1]) || lines[header + 2] != kCellDataMarker)
      return DoSaveTable();
    first = header + 3;
  }

  auto staging = TClientTransaction::TryStart(*Client);
  if (!staging.Started()) return Text("TSBJS_DSFOT_6");
  for (int i = first; i < lines.Count() && !IsSectionLine(lines[i]); ++i) {
    TCellFields cell = version == 3 ? ParseTabbedCellLine(lines[i]) : ParseKeyedCellLine(lines[i]);
    CellRow = std::move(cell.Row);
    CellCol = std::move(cell.Col);
    CellText = std::move(cell.Text);
    CellNumber = std::move(cell.Number);
    CellRowCode = std::move(cell.RowCode);
    CellColCode = std::move(cell.ColCode);
    std::string status = InsertOneCell();
    if (status != Texts.CellDoneFile) {
      staging.Rollback();
      return status;
    }
  }
  if (!staging.Commit()) return Text("TSBJS_DSFOT_6");
  return DoSaveTable();
}

std::string TSBJS::FormatCellError(const std::string& format, const std::string& p1, const std::string& p2,
                                   const std::string& p3, const std::string& p4, const std::string& p5,
                                   const std::string& p6) {
  const std::string params[6] = {p1, p2, p3, p4, p5, p6};
  return FormatLangText(format, params, 6);
}

// Writes the cell held in the Cell fields to the staging table. It must run inside the caller's
// transaction, because ExecSqlNoTrn opens none. An empty cell counts as done without a statement,
// even if its row or column is malformed, as this test comes first.
std::string TSBJS::InsertOneCell() {
  if (IsEmptyCell(CellText, CellNumber)) return Texts.CellDone;
  // Built only for a wrong cell: most cells are right.
  auto cellError = [this] { return FormatCellError(Texts.CellFormat, CellRow, CellCol, CellText, "", "", ""); };
  int row = 0;
  int col = 0;
  // Row and column must be whole numbers other than 0; "0", "" and "x" all give the cell error.
  if (!TryStrToInt(CellRow, row) || row == 0) return cellError();
  if (!TryStrToInt(CellCol, col) || col == 0) return cellError();
  // A missing number is stored as 0, while a missing text or code becomes null: row 3, column 5,
  // no text and 12.5 give 3, 5, null, 12.5.
  double number = 0;
  if (!CellNumber.empty() && !TryParseNumber(CellNumber, number)) return cellError();
  // Appended into the reused buffer: one statement per cell.
  auto textOrNull = [this](const std::string& s) {
    if (s.empty()) SqlText += "null";
    else SqlText += QuoteLiteral(s);
  };
  try {
    SqlText.assign(" insert into ");
    SqlText += StagingTable;
    // The three '9' values only fill the key columns. DoSaveTable does not read them: it supplies
    // owner, report and date itself.
    SqlText += "(DWZD_BH,BBZD_BH,BBZD_DATE,HZD_ZB,LZD_ZB,DYZD_SJ,DYZD_DATA,H_BZBM,L_BZBM) values ('9','9','9',";
    SqlText += SqlNumber(row);
    SqlText += ',';
    SqlText += SqlNumber(col);
    SqlText += ',';
    textOrNull(CellText);
    SqlText += ',';
    SqlText += SqlNumber(number);
    SqlText += ',';
    textOrNull(CellRowCode);
    SqlText += ',';
    textOrNull(CellColCode);
    SqlText += ')';
  } catch (const Exception&) {
    return cellError();  // a text no literal can hold (a NUL byte)
  }
  return Client->ExecSqlNoTrn(SqlText) != 0 ? Texts.CellDone : cellError();
}

std::string TSBJS::DoSaveTable() {
  const std::string stored = QuoteLiteral(StoredReportCode());
  const std::string date = QuoteLiteral(WorkReportDate);
  const bool unitData = Kind == 0;
  const std::string owner = QuoteLiteral(unitData ? CurUnit->UnitCode : CategoryCode);
  const std::string ownerColumn = unitData ? "DWZD_BH" : "LBZD_BH";
  const std::string target = (unitData ? "HZDWSJ" : "HZHZSJ") + YearSuffix;

  // Receipt, removal of the earlier cells and the insert are one unit of
  // work: a report either arrives whole with its receipt or keeps what it had.
  auto store = TClientTransaction::TryStartWhole(*Client);
  if (!store.Started()) return Texts.StoreFailed;
  // Two receives of one report at once take turns on PostgreSQL: each of
  // their statements sees only what was committed when it began, so the
  // later one's delete would miss the cells (and the receipt of the same
  // second) the earlier one commits meanwhile, and its insert be refused.
  // SQLite lets one writer in at a time anyway.
  if (Client->DbKind == 3) {
    SqlText = "select pg_advisory_xact_lock(hashtext(" + QuoteLiteral(target + " " + owner + " " + stored + " " + date) +
              "))";
    if (Client->ExecSqlNoTrn(SqlText) == 0) return Texts.StoreFailed;
  }
  if (unitData) {
    // The time first: reading it sets the date of the same moment.
    const std::string receiptTime = QuoteLiteral(Client->GetDBDate("Time"));
    const std::string receiptDate = QuoteLiteral(Client->CurrentDate);
    SqlText = "delete from HZDWBB" + YearSuffix + " where DWZD_BH=" + owner + " and BBZD_BH=" + stored +
              " and BBZD_DATE=" + date + " and DWBB_JSRQ=" + receiptDate + " and DWBB_JSSJ=" + receiptTime;
    if (Client->ExecSqlNoTrn(SqlText) == 0) return Texts.StoreFailed;
    SqlText = "insert into HZDWBB" + YearSuffix +
              " (DWZD_BH,BBZD_BH,BBZD_DATE,DWBB_JSRQ,DWBB_JSSJ,DWBB_JYBZ) values (" + owner + "," + stored + "," +
              date + "," + receiptDate + "," + receiptTime + ",'0')";
    if (Client->ExecSqlNoTrn(SqlText) == 0) return Texts.StoreFailed;
  }
  SqlText = "delete from " + target + " where " + ownerColumn + "=" + owner + " and BBZD_BH=" + stored +
            " and BBZD_DATE=" + date;
  if (Client->ExecSqlNoTrn(SqlText) == 0) return Texts.StoreFailed;
  SqlText = "insert into " + target + " (" + ownerColumn +
            ",BBZD_BH,BBZD_DATE,HZD_ORDE,LZD_ORDE,H_BZBM,L_BZBM,DYZD_SJ,DYZD_DATA) select " + owner + "," + stored +
            "," + date + ",H.HZD_ORDE,L.LZD_ORDE,DY.H_BZBM,DY.L_BZBM,DY.DYZD_SJ,DY.DYZD_DATA from " + StagingTable +
            " DY, HZHZD" + YearSuffix + " H, HZLZD" + YearSuffix + " L where H.BBZD_BH=" + stored +
            " and L.BBZD_BH=" + stored + " and H.BBZD_DATE=" + date + " and L.BBZD_DATE=" + date +
            " and H.HZD_ZB=DY.HZD_ZB and L.LZD_ZB=DY.LZD_ZB";
  if (Client->ExecSqlNoTrn(SqlText) == 0) return Texts.StoreFailed;
  if (!store.Commit()) return Texts.StoreFailed;

  if (CheckData && unitData && Checker) Checker->DoCheck(StoredReportCode(), CurUnit->UnitCode, "", CurReportCode);
  return Texts.Stored;
}

// Called before the unit's report loop has stepped the progress, and the caller then leaves the
// unit; hence the report list and the progress window are passed along.
void TSBJS::ShowDWError(const std::string& message) {
  LogUnitSkipped(ReportList, CurUnit->UnitCode, Text("TSBJS_SDWE_1"), message, *Progress,
                 LogWindow ? &LogWindow->MemoJSQK->Lines() : nullptr);
}

// ---- network modes ----

void TSBJS::DoSBJSNetDown() { DoSBJSNet(true); }
void TSBJS::DoSBJSNetUp() { DoSBJSNet(false); }
std::string TSBJS::DoSBJSNetDownOneTable() { return DoSBJSNetOneTable(true); }
std::string TSBJS::DoSBJSNetUpOneTable() { return DoSBJSNetOneTable(false); }

void TSBJS::DoSBJSNet(bool fetch) {
  CreateCheckerOnce("");
  if (fetch) {
    std::string unitCode = CurUnit->UnitCode;
    // Fetching needs the connection switched to the unit's database first; if that fails the whole
    // unit is skipped. The call gets a local copy of the code, so CurUnit keeps its own.
    if (Client->SetMulTyDB(12, unitCode, 1) == 0) {
      ShowDWError(Text("TSBJS_DSND_1"));
      return;
    }
  }
  // Created on first use and kept for later units, with the provider chosen here from the
  // direction.
  if (!RemoteQuery) {
    RemoteQuery = std::make_unique<TClientDataSet>(nullptr);
    RemoteQuery->SetProviderName(fetch ? "RmtQuery" : "Query");
    RemoteQuery->SetRemoteServer(Client);
  }
  const std::string& success = fetch ? Texts.StoredFetch : Texts.StoredPush;
  for (TListItem* row : SelectedRows(ReportList)) {
    CurReportCode = row->Caption();
    Progress->FSetPrompt(Text(fetch ? "TSBJS_DSND_2" : "TSBJS_DSNU_1") + CurUnit->UnitCode + "][" + CurReportCode +
                         "]" + ReportName(row));
    std::string status = fetch ? DoSBJSNetDownOneTable() : DoSBJSNetUpOneTable();
    AddLogLine(CurUnit->UnitCode, CurReportCode, "", status, status == success);
    Progress->StepIt();
  }
}

std::string TSBJS::DoSBJSNetOneTable(bool fetch) {
  const std::string prefix = fetch ? "TSBJS_DSNDOT_" : "TSBJS_DSNUOT_";
  auto key = [&](int n) { return Text(prefix + std::to_string(n)); };
  if (!Client->ExistsBb(CurReportCode, WorkReportDate, 0)) return key(1);
  if (Client->ExistsAddRpt(Client->GetBbOrde(CurReportCode, WorkReportDate), CurUnit->UnitCode, WorkReportDate, 0) ==
      0)
    return key(2);
  // Without the stored report the dictionary join would drop every cell
  // while the log said the report arrived.
  if (!AmountUnit.empty() && !Client->ExistsBb(StoredReportCode(), WorkReportDate, 0)) return key(1);

  const std::string query =
      " select HZD_ZB,LZD_ZB,DYZD_SJ,DYZD_DATA,H_BZBM,L_BZBM from SBDWSJ where DWZD_BH=" +
      QuoteLiteral(CurUnit->UnitCode) + " and BBZD_BH=" + QuoteLiteral(CurReportCode) +
      " and BBZD_DATE=" + QuoteLiteral(WorkReportDate) +
      " and not ((DYZD_SJ is null or DYZD_SJ<=' ' or DYZD_SJ='0')"
      // numeric, so the text runs in a unit's own database as well, which
      // lacks the head office's round(double precision, integer)
      " and (DYZD_DATA is null or abs(round(cast(DYZD_DATA as numeric),6))<=0.000001))";
  try {
    RemoteQuery->Close();
    if (fetch)
      Client->SetRmtSql(query);
    else
      Client->SetSql(query);
    RemoteQuery->Open();
  } catch (const std::exception&) {
    return key(3);
  }
  if (RemoteQuery->IsEmpty()) {
    RemoteQuery->Close();
    return key(4);
  }

  if (Client->ExecSql("delete from " + StagingTable) == 0) {
    RemoteQuery->Close();
    return key(6);  // rows left from an earlier report would be stored as this one's
  }
  const std::string& cellDone = fetch ? Texts.CellDoneFetch : Texts.CellDonePush;
  auto staging = TClientTransaction::TryStart(*Client);
  if (!staging.Started()) {
    RemoteQuery->Close();
    return key(7);
  }
  try {
    for (RemoteQuery->First(); !RemoteQuery->Eof(); RemoteQuery->Next()) {
      CellRow = IntToStr(RemoteQuery->Fields(0)->AsInteger());
      CellCol = IntToStr(RemoteQuery->Fields(1)->AsInteger());
      CellText = RemoteQuery->Fields(2)->AsString();
      CellNumber = RemoteQuery->Fields(3)->IsNull() ? std::string("0") : FormatNumber(RemoteQuery->Fields(3)->AsFloat());
      CellRowCode = RemoteQuery->Fields(4)->AsString();
      CellColCode = RemoteQuery->Fields(5)->AsString();
      std::string status = InsertOneCell();
      if (status != cellDone) {
        RemoteQuery->Close();
        staging.Rollback();
        return status;
      }
    }
  } catch (const std::exception&) {
    RemoteQuery->Close();
    staging.Rollback();
    return key(6);
  }
  RemoteQuery->Close();
  if (!staging.Commit()) return key(7);
  return DoSaveTable();
}
