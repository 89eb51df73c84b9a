#include "formulas/Doimpexp.h"

#include <algorithm>
#include <vector>

#include "common/FileErrors.h"
#include "common/LangText.h"
#include "common/LogLines.h"
#include "common/ReportRows.h"
#include "common/SqlText.h"
#include "common/SubmissionPackage.h"
#include "formulas/Formbbzr50result.h"
#include "platform/client/AppClient.h"
#include "platform/havix/CaObject.h"
#include "platform/lintavo/MsgDlg.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/lintavo/TextFuncs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Serves twice: it marks staged rows whose cell has no definition, and it is then stored as
// DYZD_ORDE of the definition created for that cell. It must fit the nine characters of the
// staging column ORDE.
constexpr const char* kNoCellDef = "KORBAL!";
constexpr std::size_t kPieceChars = 250;
constexpr std::size_t kColumnChars = 255;  // the staging and target formula columns
// This limit and the next mirror ORDE varchar(9) and GSBJ varchar(2) in CreateTmpCellTable; change
// them together.
constexpr std::size_t kVerifyIdChars = 9;
constexpr std::size_t kCompareMarkChars = 2;

// Kind 9 yields false here although it has a calculation part; its code picks the line kind by
// mode through MasterAddLineKind instead.
bool IsCalcKind(int kind) { return kind == 3 || kind == 4 || kind == 7; }

// Byte offsets of the first `count` characters' starts, and of the end.
std::vector<std::size_t> CharStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  // A UTF-8 continuation byte has the bit form 10xxxxxx, so every other byte starts a character.
  // For the bytes 61 C3 A9 the result is 0, 1 and the end 3: two characters.
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// Pieces of kPieceChars characters, the last piece taking the rest.
void CutPieces(const std::string& text, std::string* pieces, int count) {
  // Cutting by characters rather than bytes keeps a multi-byte character from being split between
  // two columns.
  const std::vector<std::size_t> starts = CharStarts(text);
  const std::size_t chars = starts.size() - 1;
  for (int i = 0; i < count; ++i) {
    const std::size_t from = static_cast<std::size_t>(i) * kPieceChars;
    // With 600 characters and two pieces, piece 0 takes characters 0 to 249 and piece 1 takes 250
    // to 599, that is 350. The overlong last piece is kept on purpose: StageLine measures it and
    // refuses the line.
    const std::size_t to = i == count - 1 ? chars : from + kPieceChars;
    // A text shorter than the piece's start gives an empty piece, and min keeps the index within
    // the end entry of `starts`.
    pieces[i] = from >= chars ? std::string() : text.substr(starts[from], starts[std::min(to, chars)] - starts[from]);
  }
}

// Rolls back a transaction a report left open when its work ended by an
// exception, so no command ends inside a transaction.
class TOpenTransactionGuard {
 public:
  explicit TOpenTransactionGuard(TAppClient& client) : FClient(client) {}
  // The destructor may run while another exception is unwinding, where a second one escaping would
  // terminate the program; hence the catch-all.
  ~TOpenTransactionGuard() {
    try {
      if (FClient.InTransaction()) FClient.Rollback();
    } catch (...) {
      // A lost connection has rolled back already.
    }
  }
  TOpenTransactionGuard(const TOpenTransactionGuard&) = delete;
  TOpenTransactionGuard& operator=(const TOpenTransactionGuard&) = delete;

 private:
  TAppClient& FClient;
};

}  // namespace

TImpExp::TImpExp() : Progress(std::make_unique<TProgressDlg>(nullptr)), Question(std::make_unique<TMsgDlg>(nullptr)) {}

// CellTable is empty until CreateTmpCellTable has run, so a run that ended before that point drops
// nothing.
TImpExp::~TImpExp() {
  Progress.reset();
  Question.reset();
  if (!CellTable.empty() && Client) {
    try {
      // A transaction still open would take the drop back with it.
      if (Client->InTransaction()) Client->Rollback();
      // The table must not outlive the run: a refused drop is tried once more.
      const std::string drop = "drop table " + CellTable;
      if (Client->ExecSql(drop) == 0) Client->ExecSql(drop);
    } catch (...) {
      // Nothing to tell: the table of a lost connection is gone with it.
    }
  }
  FileLines.reset();
}

std::string TImpExp::Text(const std::string& key, const std::string& p1) const {
  return LangText(*Client, key, p1);
}

int TImpExp::Execute() {
  if (Kind < 3 || Kind > 9) return 0;
  // Checked before any table is created or unit read, because ConvertFormula uses the converter
  // without testing it.
  if (!Converter) throw Exception("The formula import has no formula converter");
  WorkReportDate = Client->WorkYear + Client->WorkPeriod;
  CellTableSuffix = asRightThis(Client->GetTmpTblName("BbfxSQLTmpTbl"), 7);
  // StageLine returns LineStaged but StageSection compares with SectionStaged, so both keys must
  // give the same text in every language, or the first good line would end its section as refused.
  // Applied and Imported are tied in the same way: ApplyStaging returns the one, the log tests for
  // the other.
  Texts.LineStaged = Text("TIE_IOC_4");
  Texts.SectionStaged = Text("TIE_DIEFOT_4");
  Texts.Applied = Text("TIE_DIET_10");
  Texts.Imported = Text("TIE_DIEF_3");
  Texts.LinePrefix = Text("TIE_IOC_1");
  Texts.BadRow = Text("TIE_IOC_2");
  Texts.BadCol = Text("TIE_IOC_3");
  Texts.InsertFailed = Text("TIE_IOC_5");

  const std::vector<TListItem*> units = StartReportRun(UnitList, ReportList, Text("TIE_EX_1"), *Progress,
                                                      LogWindow ? &LogWindow->Memo->Lines() : nullptr);
  CreateTmpCellTable();
  for (TListItem* row : units) {
    CurUnit = static_cast<TDW*>(row->Data());
    // A unit without a data file is passed over without a log line from here.
    if (CurUnit && !CurUnit->DataFile.empty()) DoImpExpFile();
  }
  return 0;
}

void TImpExp::CreateTmpCellTable() {
  if (!CellTable.empty()) return;
  CellTable = (Client->DbKind == 5 ? "dbo." : "") + std::string("TMP_CELL") + CellTableSuffix;
  const std::string number = NumberColumnType(*Client);
  SqlText = "create table " + CellTable +
            " (ORDE varchar(9) null, HZD_ORDE varchar(9) null, LZD_ORDE varchar(9) null,"
            " H_BZBM varchar(11) null, L_BZBM varchar(11) null, HZD_ZB int not null, LZD_ZB int not null,"
            " ZF_0 varchar(255) null, ZF_1 varchar(255) null, ZF_2 varchar(255) null, ZF_3 varchar(255) null,"
            " ZF_4 varchar(255) null, ZF_5 varchar(255) null, DATA " + number + " null,"
            " HOFFSET int default 0 not null, LOFFSET int default 0 not null, GSJB int default 0 not null,"
            " GSBJ varchar(2) null)";
  // Not read: without the table every staging insert fails and says so.
  Client->ExecSql(SqlText);
}

void TImpExp::DoImpExpFile() {
  if (!FileLines) FileLines = std::make_unique<TStringList>();
  FileLines->Clear();
  try {
    FileLines->LoadFromFile(CurUnit->DataFile, Client->FileCodePage);
  } catch (const EDecodeError& e) {
    SkipTables(Text("TIE_DIEF_1") + BadBytesPlace(*Client, e));
    return;
  } catch (const std::exception&) {
    SkipTables(Text("TIE_DIEF_1") + CurUnit->DataFile);
    return;
  }
  std::vector<std::string> codes;
  for (const TSBBB& report : CurUnit->Reports) codes.push_back(report.ReportCode);
  NameAnonymousSections(*FileLines, codes);

  for (TListItem* row : SelectedRows(ReportList)) {
    CurReportCode = row->Caption();
    Progress->FSetPrompt(LangText(*Client, "TIE_DIEF_2", CurUnit->UnitCode, CurReportCode, ReportName(row)));
    std::string status;
    {
      TOpenTransactionGuard guard(*Client);
      status = Kind == 9 ? ImportMasterAddFormulas() : DoImpExpFileOneTable();
    }
    if (LogWindow)
      LogWindow->Memo->Lines().Add(LogLine(CurUnit->UnitCode, CurReportCode, "",
                                           StatusWithDbCause(*Client, status, status == Texts.Imported),
                                           status == Texts.Imported));
    Progress->StepIt();
  }
}

void TImpExp::SkipTables(const std::string& message) {
  LogUnitSkipped(ReportList, CurUnit->UnitCode, Text("TIE_ST_1"), message, *Progress,
                 LogWindow ? &LogWindow->Memo->Lines() : nullptr);
}

bool TImpExp::PromptError(const std::string& message) {
  // Once the user has chosen to continue without asking, AskMode stays 2 for the rest of the run:
  // later reports and units get no question either, and each failure counts as "continue".
  if (AskMode == 2) return true;
  Question->DlgStyle = 1;
  Question->Caption = Client->MsgCaption;
  Question->MessageText = message;
  Question->QuestionText = Text("TIE_PE_1");
  // True means go on, false means stop. Any result other than the two continue answers counts as
  // stop.
  switch (Question->Execute()) {
    case TMsgDlg::Continue:
      return true;
    case TMsgDlg::ContinueWithoutAsking:
      AskMode = 2;
      return true;
    default:
      return false;
  }
}

// ---- shared steps ----

std::string TImpExp::ReportCheck() {
  // An empty result means the report may be imported; otherwise the text is the report's status.
  // Kinds 4 and 6 have categories as owners and need only the report to exist for the period,
  // while unit and department kinds must also have the report assigned to the owner.
  if (!Client->ExistsBb(CurReportCode, WorkReportDate, 0)) return Text("TIE_DIEFOT_1");
  const std::string& owner = CurUnit->UnitCode;
  if (Kind == 3 || Kind == 5 || Kind == 9) {
    if (Client->ExistsAddRpt(Client->GetBbOrde(CurReportCode, ""), owner, WorkReportDate, 0) == 0)
      return Text("TIE_DIEFOT_2");
  } else if (Kind == 7 || Kind == 8) {
    if (Client->ExistsAddRpt(CurReportCode, owner, WorkReportDate, 1) == 0) return Text("Public_37");
  }
  return {};
}

// Must succeed before a report is staged: rows left from the previous report carry no report code
// and would be stored under the new one.
bool TImpExp::EmptyStagingTable() { return Client->ExecSql("delete from " + CellTable) != 0; }

bool TImpExp::SectionIsEmpty(int header) const {
  // True when the header is the last line or the next line is already another header. The first
  // test also protects the index in the second.
  return header + 1 >= FileLines->Count() || IsSectionLine((*FileLines)[header + 1]);
}

int TImpExp::FindHeader(const std::string& suffix) const { return FindReportSection(*FileLines, CurReportCode + suffix); }

void TImpExp::SplitLine(const std::string& line, TLineKind kind) {
  std::string rest = line;
  if (kind == TLineKind::Calc) {
    // Each asGetToken call takes the next field off `rest`, so the order of the calls is the
    // file's field order. The line "3<TAB>5<TAB>0<TAB>1<TAB>A+B" gives row 3, column 5, offsets 0
    // and 1, and formula A+B.
    RowText = asGetToken(rest, "\t");
    ColText = asGetToken(rest, "\t");
    RowOffsetText = asGetToken(rest, "\t");
    ColOffsetText = asGetToken(rest, "\t");
    FormulaText = rest;  // later tabs belong to the formula
    VerifyId.clear();
    CompareMark.clear();
  } else {
    // The first two fields of a verification line are read past and not used. The offsets come
    // before the cell here, unlike in a calculation line, and whatever follows the formula field
    // is dropped.
    asGetToken(rest, "\t");
    asGetToken(rest, "\t");
    RowOffsetText = asGetToken(rest, "\t");
    ColOffsetText = asGetToken(rest, "\t");
    VerifyId = asGetToken(rest, "\t");
    RowText = asGetToken(rest, "\t");
    ColText = asGetToken(rest, "\t");
    CompareMark = asGetToken(rest, "\t");
    FormulaText = asGetToken(rest, "\t");
  }
}

void TImpExp::SetConverterReport() {
  // Set anew for each section, so formulas are converted for the current report and period and
  // nothing of ConvState carries over from the section before.
  Converter->ConvReportDate = WorkReportDate;
  Converter->ConvReportCode = CurReportCode;
  Converter->ConvState = 0;
}

void TImpExp::ConvertFormula(TLineKind kind) {
  Converter->SetWGS(FormulaText);
  // All six pieces are cleared although a verification line fills only two, so no piece of an
  // earlier formula can remain.
  for (std::string& piece : FormulaPieces) piece.clear();
  CutPieces(Converter->ConvertedText, FormulaPieces, kind == TLineKind::Calc ? 6 : 2);
}

std::string TImpExp::StageLine(TLineKind kind) {
  int row = 0, col = 0, rowOffset = 0, colOffset = 0;
  // Zero is refused as well as text that is no number.
  if (!TryStrToInt(RowText, row) || row == 0) return Texts.LinePrefix + Texts.BadRow;
  if (!TryStrToInt(ColText, col) || col == 0) return Texts.LinePrefix + Texts.BadCol;
  const std::string refused = Texts.LinePrefix + Texts.InsertFailed;
  // Offsets may be zero but must be numbers; a failure here gives the general insert text, not the
  // row or column one.
  if (!TryStrToInt(RowOffsetText, rowOffset) || !TryStrToInt(ColOffsetText, colOffset)) return refused;
  // Only the last piece can exceed 250 characters, so checking that one is enough. A calculation
  // formula may thus have up to 5 x 250 + 255 = 1505 characters after conversion, a verification
  // formula 250 + 255 = 505.
  const bool calc = kind == TLineKind::Calc;
  // What the columns cannot hold is refused on every database alike, never
  // stored cut on one and refused on another.
  if (CharCount(FormulaPieces[calc ? 5 : 1]) > kColumnChars) return refused;
  if (!calc && (CharCount(VerifyId) > kVerifyIdChars || CharCount(CompareMark) > kCompareMarkChars)) return refused;
  const std::string numbers =
      SqlNumber(row) + "," + SqlNumber(col) + "," + SqlNumber(rowOffset) + "," + SqlNumber(colOffset);
  try {
    if (calc) {
      SqlText = "insert into " + CellTable + " (HZD_ZB,LZD_ZB,HOFFSET,LOFFSET,ZF_0,ZF_1,ZF_2,ZF_3,ZF_4,ZF_5) values (" +
                numbers;
      for (const std::string& piece : FormulaPieces) SqlText += "," + QuoteLiteral(piece);
      SqlText += ")";
    } else {
      // An empty comparison mark is stored as "=". The verification id goes into ORDE, the column
      // that calculation lines use for the missing-definition mark.
      SqlText = "insert into " + CellTable + " (ORDE,HZD_ZB,LZD_ZB,HOFFSET,LOFFSET,ZF_0,ZF_1,GSBJ) values (" +
                QuoteLiteral(VerifyId) + "," + numbers + "," + QuoteLiteral(FormulaPieces[0]) + "," +
                QuoteLiteral(FormulaPieces[1]) + "," + QuoteLiteral(CompareMark.empty() ? "=" : CompareMark) + ")";
    }
  } catch (const Exception&) {
    return refused;  // a text no literal can hold (a NUL byte)
  }
  // Runs inside the transaction the caller opened, so a later refused line can take all staged
  // lines of the section back.
  return Client->ExecSqlNoTrn(SqlText) != 0 ? Texts.LineStaged : refused;
}

std::string TImpExp::StageSection(int header, TLineKind kind, bool viaMasterAdd, int mode) {
  const TStringList& lines = *FileLines;
  for (int i = header + 1; i < lines.Count() && !IsSectionLine(lines[i]); ++i) {
    SplitLine(lines[i], kind);
    ConvertFormula(kind);
    const std::string status = viaMasterAdd ? InsertOneCellMasterAdd(mode) : InsertOneCell();
    // The first refused line ends the section. The rollback is left to the caller, who knows what
    // else the transaction holds.
    if (status != Texts.SectionStaged) return status;
  }
  return Texts.SectionStaged;
}

std::string TImpExp::MappingJoin() const {
  const std::string code = QuoteLiteral(CurReportCode);
  const std::string date = QuoteLiteral(WorkReportDate);
  // The statement using this text must name the staging table CELL and the row and column
  // dictionaries HZD and LZD. A staged cell matches only when both its numbers exist in the
  // dictionaries for this report and period.
  return "HZD.BBZD_BH = " + code + " and HZD.BBZD_DATE = " + date + " and HZD.HZD_ZB = CELL.HZD_ZB and LZD.BBZD_BH = " +
         code + " and LZD.BBZD_DATE = " + date + " and LZD.LZD_ZB = CELL.LZD_ZB";
}

std::string TImpExp::ApplyStaging(TLineKind kind, const std::string& target, const std::string& ownerColumn,
                                  bool addCellDefs, bool nameVerifyColumns) {
  const std::string question = Text("TIE_DIET_1", CurReportCode);
  const std::string owner = QuoteLiteral(CurUnit->UnitCode);
  const std::string code = QuoteLiteral(CurReportCode);
  const std::string date = QuoteLiteral(WorkReportDate);
  const std::string dicts = Client->RowDictTable + " HZD, " + Client->ColDictTable + " LZD";
  JoinText = MappingJoin();
  // A failed statement: ask; stop rolls back and ends the report with the
  // step's text, continue goes on in the same transaction. That is why these
  // transactions are paired by hand and not held by a TClientTransaction:
  // the user may carry one on past a refused statement (on PostgreSQL its
  // savepoint keeps the rest), and each step ends the report with its own
  // text, also when the final commit is refused.
  auto run = [&](const std::string& sql) { return Client->ExecSqlNoTrn(sql) != 0; };
  auto stopAfter = [&]() {
    if (PromptError(question)) return false;
    Client->Rollback();
    return true;
  };
  // A refused final commit stored nothing: its text is the status whatever
  // the answer, never the success text.
  auto finalCommit = [&](const char* key) -> std::string {
    if (Client->Commit()) return Texts.Applied;
    Client->Rollback();
    PromptError(question);
    return Text(key);
  };
  const std::string deleteSql = "delete from " + target + " where " + ownerColumn + " = " + owner +
                                " and BBZD_BH = " + code + " and BBZD_DATE = " + date;

  if (kind == TLineKind::Calc) {
    // Unmapped staged rows would store formulas without cell ids and cells
    // without definitions, so a failed mapping ends the report whatever the
    // answer.
    bool mapped = Client->StartTRN() != 0;
    if (mapped) {
      if (RowValueDialect(*Client))
        SqlText = "update " + CellTable + " as CELL set (HZD_ORDE, LZD_ORDE) = (select HZD.HZD_ORDE, LZD.LZD_ORDE from " +
                  dicts + " where " + JoinText + ")";
      else
        SqlText = "update " + CellTable + " as CELL set HZD_ORDE = HZD.HZD_ORDE, LZD_ORDE = LZD.LZD_ORDE from " + dicts +
                  " where " + JoinText;
      mapped = run(SqlText);
      if (mapped && addCellDefs) {
        SqlText = "update " + CellTable + " as CELL set ORDE = '" + kNoCellDef + "' where not exists (select 1 from " +
                  Client->CellDefTable + " DYZD where DYZD.BBZD_BH = " + code + " and DYZD.BBZD_DATE = " + date +
                  " and DYZD.HZD_ORDE = CELL.HZD_ORDE and DYZD.LZD_ORDE = CELL.LZD_ORDE)";
        mapped = run(SqlText);
      }
      mapped = mapped && Client->Commit() != 0;
    }
    if (!mapped) {
      Client->Rollback();
      PromptError(question);
      return Text("TIE_DIET_2");
    }

    if (!Client->StartTRN()) {
      PromptError(question);
      return Text("TIE_DIET_6");
    }
    if (!run(deleteSql) && stopAfter()) return Text("TIE_DIET_3");
    SqlText = "insert into " + target + " (" + ownerColumn +
              ", BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET, DYZD_GSX, DYZD_GSX1, DYZD_GSX2,"
              " DYZD_GSX3, DYZD_GSX4, DYZD_GSX5) select " + owner + ", " + code + ", " + date +
              ", HZD_ORDE, LZD_ORDE, HOFFSET, LOFFSET, ZF_0, ZF_1, ZF_2, ZF_3, ZF_4, ZF_5 from " + CellTable;
    if (!run(SqlText) && stopAfter()) return Text("TIE_DIET_4");
    if (addCellDefs) {
      SqlText = "insert into " + Client->CellDefTable +
                " (BBZD_BH, BBZD_DATE, DYZD_ORDE, HZD_ORDE, LZD_ORDE, H_BZBM, L_BZBM, DYZD_HOFFSET, DYZD_LOFFSET,"
                " DYZD_GSX, DYZD_GSX1, DYZD_GSX2, DYZD_GSX3, DYZD_GSX4, DYZD_GSX5, DYZD_GSBZ, DYZD_GSJB) select " +
                code + ", " + date + ", ORDE, HZD_ORDE, LZD_ORDE, '', '', 0, 0, '', '', '', '', '', '', GSBJ, GSJB from " +
                CellTable + " where ORDE = '" + kNoCellDef + "' and HZD_ORDE is not null and LZD_ORDE is not null";
      if (!run(SqlText) && stopAfter()) return Text("TIE_DIET_5");
    }
    return finalCommit("TIE_DIET_6");
  }

  if (!Client->StartTRN()) {
    PromptError(question);
    return Text("TIE_DIET_9");
  }
  if (!run(deleteSql) && stopAfter()) return Text("TIE_DIET_7");
  SqlText = "insert into " + target +
            (nameVerifyColumns ? " (" + ownerColumn +
                                     ", BBZD_BH, BBZD_DATE, JYGS_ORDE, HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET,"
                                     " JYGS_BJ, JYGS_EXP, JYGS_EXP1, JYGS_MESS, JYGS_SHJG)"
                               : std::string()) +
            " select " + owner + ", " + code + ", " + date +
            ", CELL.ORDE, HZD.HZD_ORDE, LZD.LZD_ORDE, CELL.HOFFSET, CELL.LOFFSET, CELL.GSBJ, CELL.ZF_0, CELL.ZF_1, '', ''"
            " from " + CellTable + " CELL, " + dicts + " where " + JoinText;
  if (!run(SqlText) && stopAfter()) return Text("TIE_DIET_8");
  return finalCommit("TIE_DIET_9");
}

// ---- kinds 3 to 8 ----

std::string TImpExp::DoImpExpFileOneTable() {
  const std::string refused = ReportCheck();
  if (!refused.empty()) return refused;
  const int header = FindReportSection(*FileLines, CurReportCode);
  if (header < 0) return Text("TIE_DIEFOT_3", CurUnit->DataFile);
  if (!EmptyStagingTable()) return Text("TIE_DIEFOT_6");
  if (SectionIsEmpty(header)) return DoImpExpTable();

  SetConverterReport();
  auto staging = TClientTransaction::TryStart(*Client);
  if (!staging.Started()) return Text("TIE_DIEFOT_5");
  const std::string status =
      StageSection(header, IsCalcKind(Kind) ? TLineKind::Calc : TLineKind::Verify, false, 0);
  if (status != Texts.SectionStaged) return status;
  if (!staging.Commit()) return Text("TIE_DIEFOT_5");
  return DoImpExpTable();
}

std::string TImpExp::InsertOneCell() { return StageLine(IsCalcKind(Kind) ? TLineKind::Calc : TLineKind::Verify); }

std::string TImpExp::DoImpExpTable() {
  const bool calc = IsCalcKind(Kind);
  std::string target, ownerColumn;
  // Each target table goes with the name of its own owner column. The default branch is kind 8:
  // Execute admits only 3 to 9, and kind 9 does not come here.
  switch (Kind) {
    case 3: target = Client->UnitCalcTable; ownerColumn = "DWZD_BH"; break;
    case 4: target = Client->CatCalcTable; ownerColumn = "LBZD_BH"; break;
    case 5: target = Client->UnitVerifyTable; ownerColumn = "DWZD_BH"; break;
    case 6: target = Client->CatVerifyTable; ownerColumn = "LBZD_BH"; break;
    case 7: target = Client->DeptCalcTable; ownerColumn = "BMZD_BH"; break;
    default: target = Client->DeptVerifyTable; ownerColumn = "BMZD_BH"; break;
  }
  // Calculation kinds also create missing cell definitions, hence `calc` deciding two arguments.
  return ApplyStaging(calc ? TLineKind::Calc : TLineKind::Verify, target, ownerColumn, calc, false);
}

// ---- kind 9 ----

std::string TImpExp::ImportMasterAddFormulas() {
  const std::string refused = ReportCheck();
  if (!refused.empty()) return refused;
  // Each chosen part's status; a part a failure of the other kept from
  // running stays empty.
  const bool parts[2] = {ImportCalc, ImportVerify};
  std::string statuses[2];
  for (int mode = 0; mode < 2; ++mode) {
    if (!parts[mode]) continue;
    bool endsReport = false;
    statuses[mode] = ImportMasterAddPart(mode, endsReport);
    if (endsReport) break;
  }
  if (!parts[0] || !parts[1]) return statuses[parts[0] ? 0 : 1];
  if (statuses[0] == Texts.Applied && statuses[1] == Texts.Applied) return Texts.Applied;
  // One line for both parts: which failed, and which was stored or not run.
  auto shown = [&](const std::string& status) { return status.empty() ? Text("TIE_MAF_2") : status; };
  return LangText(*Client, "TIE_MAF_1", shown(statuses[0]), shown(statuses[1]));
}

std::string TImpExp::ImportMasterAddPart(int mode, bool& endsReport) {
  // Lines left in the table would be applied as this part's formulas.
  endsReport = true;
  if (!EmptyStagingTable()) return Text("TIE_DIEFOT_6");
  const int master = FindHeader(mode == 0 ? "_MASTEREXP" : "_MASTERVER");
  const int add = master < 0 ? -1 : FindHeader(mode == 0 ? "_ADDEXP" : "_ADDVER");
  // Nothing of the part was written; the report ends here.
  if (master < 0 || add < 0) return Text("TIE_DIEFOT_3", CurUnit->DataFile);
  endsReport = false;
  std::string part = ImportMasterSection(master, mode);
  if (part == Texts.SectionStaged) part = ImportAddSection(add, mode);
  if (mode == 0)
    FillUnitCalcPlaceholders();
  else
    FillUnitVerifyPlaceholders();
  return part;
}

// A master section is staged into a transaction left open for the
// additional section, so both are committed and applied together. A refused
// line ends the part: applying the additional lines alone would replace the
// unit's master formulas with nothing.
std::string TImpExp::ImportMasterSection(int header, int mode) {
  // No transaction is opened for an empty master section; ImportAddSection then starts the first
  // one itself.
  if (SectionIsEmpty(header)) return Texts.SectionStaged;
  SetConverterReport();
  if (!Client->StartTRN()) return Text("TIE_DIEFOT_5");
  const std::string status = StageSection(header, MasterAddLineKind(mode), true, mode);
  if (status != Texts.SectionStaged) Client->Rollback();
  return status;
}

// The staging of both sections is committed before it is applied, also when
// the additional section is empty, so a refused mapping commit cannot take
// the staged master lines with it.
std::string TImpExp::ImportAddSection(int header, int mode) {
  // Repeated here because an empty master section returns before setting the converter.
  SetConverterReport();
  if (!Client->StartTRN()) return Text("TIE_DIEFOT_5");  // continues the master section's
  if (!SectionIsEmpty(header)) {
    const std::string status = StageSection(header, MasterAddLineKind(mode), true, mode);
    if (status != Texts.SectionStaged) {
      Client->Rollback();
      return status;
    }
  }
  if (!Client->Commit()) {
    Client->Rollback();
    return Text("TIE_DIEFOT_5");
  }
  return DoImpExpTableMasterAdd(mode);
}

std::string TImpExp::InsertOneCellMasterAdd(int mode) { return StageLine(MasterAddLineKind(mode)); }

std::string TImpExp::DoImpExpTableMasterAdd(int mode) {
  // Cell definitions are not created for kind 9, and the verification insert names its columns
  // instead of relying on the table's order.
  if (mode == 0) return ApplyStaging(TLineKind::Calc, Client->UnitCalcTable, "DWZD_BH", false, true);
  return ApplyStaging(TLineKind::Verify, Client->UnitVerifyTable, "DWZD_BH", false, true);
}

std::string TImpExp::UnitHasNoRowClause(const std::string& target, const std::string& source) const {
  // The text continues an existing where clause, and the outer query must use `source` under its
  // own name, without an alias. It compares cells only, so one row of the unit at a cell is enough
  // to exclude that cell.
  return " and not exists (select 1 from " + target + " where " + target + ".DWZD_BH = " +
         QuoteLiteral(CurUnit->UnitCode) + " and " + target + ".BBZD_BH = " + source + ".BBZD_BH and " + target +
         ".BBZD_DATE = " + source + ".BBZD_DATE and " + target + ".HZD_ORDE = " + source + ".HZD_ORDE and " + target +
         ".LZD_ORDE = " + source + ".LZD_ORDE)";
}

void TImpExp::FillUnitCalcPlaceholders() {
  const std::string& calc = Client->UnitCalcTable;
  const std::string& defs = Client->CellDefTable;
  // Gives the unit an empty formula at each cell whose definition has a formula but for which the
  // unit has no row. With defined formulas at cells A, B and C and an import that stored A, rows
  // for B and C are added.
  SqlText = "insert into " + calc +
            " (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET, DYZD_GSX, DYZD_GSX1,"
            " DYZD_GSX2, DYZD_GSX3, DYZD_GSX4, DYZD_GSX5) select " + QuoteLiteral(CurUnit->UnitCode) +
            ", BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, 0, 0, '', '', '', '', '', '' from " + defs +
            " where BBZD_BH = " + QuoteLiteral(CurReportCode) + " and BBZD_DATE = " + QuoteLiteral(WorkReportDate) +
            " and DYZD_GSX <> '' and DYZD_GSX is not null" + UnitHasNoRowClause(calc, defs);
  // The result is not read, so a refusal here does not change the report's status.
  Client->ExecSql(SqlText);
}

void TImpExp::FillUnitVerifyPlaceholders() {
  const std::string& verify = Client->UnitVerifyTable;
  const std::string& master = Client->MasterVerifyTable;
  // The same for verification, taken from the master verification table. JYGS_ORDE is copied, the
  // expression is left empty, and master rows are taken whether or not their own expression is
  // empty.
  SqlText = "insert into " + verify +
            " (DWZD_BH, BBZD_BH, BBZD_DATE, JYGS_ORDE, HZD_ORDE, LZD_ORDE, DYZD_HOFFSET, DYZD_LOFFSET, JYGS_BJ,"
            " JYGS_EXP, JYGS_EXP1, JYGS_MESS, JYGS_SHJG) select " + QuoteLiteral(CurUnit->UnitCode) +
            ", BBZD_BH, BBZD_DATE, JYGS_ORDE, HZD_ORDE, LZD_ORDE, 0, 0, '', '', '', '', '' from " + master +
            " where BBZD_BH = " + QuoteLiteral(CurReportCode) + " and BBZD_DATE = " + QuoteLiteral(WorkReportDate) +
            UnitHasNoRowClause(verify, master);
  Client->ExecSql(SqlText);
}
