/*
 * Turns the lines of a data file into deletes and inserts of single cells. Import checks the unit
 * or category, opens the file and feeds its records to ImportRecord inside one transaction.
 * ImportRecord filters a record by report, right and submission, then maps its old coordinates
 * onto the report's present layout and writes the cell. TState keeps rights, submissions and the
 * blocks of the last report between records. Queries share one dataset and pass their SQL through
 * the client, so SetSql and Open must follow each other directly.
 */
#include "receiving/Importunitdata50.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "common/FileErrors.h"
#include "common/LangText.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/TextFuncs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The file the report system's earlier version always wrote its data to.
constexpr const char* kReportSystemFile = "LSJSJG.TXT";

// The names stand in the order of the fields in the file, and the enum below indexes the same
// order; change both together.
const char* const kFieldNames[] = {"F_BBBH", "F_HLZB", "F_LINE", "F_COLU", "F_JSJG", "F_JGLX"};
enum { kReport, kCell, kLine, kColumn, kValue, kType };

// Characters `first` (1-based) to `first + count - 1`, never splitting one.
std::string Chars(const std::string& text, int first, int count) {
  return CutChars(asRightThis(text, first), static_cast<size_t>(count));
}

// A one-letter column is padded to two places in the cell coordinate: " B" must become "B" before
// ColumnNumber sees it.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// A decimal integer field; blanks around it are padding of the fixed layout.
int IntegerField(const std::string& text) { return StrToInt(Trim(text)); }

// Ends the import's use of its file and dataset on every path.
class TImportScope {
 public:
  TImportScope(TImportUnitData& import, TClientDataSet& query) : FImport(import), FQuery(query) {}
  ~TImportScope() {
    FImport.CloseFile();
    FQuery.Close();
  }
  TImportScope(const TImportScope&) = delete;
  TImportScope& operator=(const TImportScope&) = delete;

 private:
  TImportUnitData& FImport;
  TClientDataSet& FQuery;
};

}  // namespace

TImportUnitData::~TImportUnitData() {
  FileName.clear();
  OpenedName.clear();
}

std::string TImportUnitData::Text(const std::string& key, const std::string& p1, const std::string& p2) const {
  return LangText(*Client, key, p1, p2);
}

// Takes at most one quote from each end and leaves inner quotes alone. A lone quote becomes an
// empty text, which is why emptiness is tested again before the back is read.
std::string TImportUnitData::StripQuotes(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  return s;
}

int TImportUnitData::ColumnNumber(const std::string& letters) {
  if (letters.empty()) return 0;
  int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
  // CellRange parses whole ranges, so the letters are wrapped into a range of one cell: "AA" is
  // passed as "AA1:AA1" and the first column, 27, comes back.
  if (!CellRange(letters + "1:" + letters + "1", firstRow, firstCol, lastRow, lastCol)) return 0;
  return firstCol;
}

// Walks the blocks in ascending order while shift sums the lengths of those already passed. With
// one block (5, 9), base 4 and offset 0 stay 4, base 4 and offset 2 land on 5 + 2 - 1 = 6, and
// base 5 with offset 0 moves behind the block to 9. Without blocks the base is returned as it is.
int TImportUnitData::MappedCoordinate(int base, int offset, const std::vector<TBlock>& blocks) {
  int shift = 0;
  int result = base;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const int start = blocks[i].first;
    const int end = blocks[i].second;
    result = base + shift;
    // The coordinate lies before this block, and with ascending order before the later ones too,
    // so the shift so far is final.
    if (start - 1 >= result && offset == 0) break;
    if (start - 1 == result && offset != 0) {
      // A line number from the file beyond any block must not wrap round.
      const long long landed = static_cast<long long>(start) + offset - 1;
      result = static_cast<int>(std::clamp<long long>(landed, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
      break;
    }
    shift += end - start;
    // No further turn would add the last block's length, so it is added here. An offset that
    // matched no block has no effect on the result.
    if (i + 1 == blocks.size()) result = base + shift;
  }
  return result;
}

int TImportUnitData::OpenFile() {
  OpenedName = FileName;
  std::string name = OpenedName;
  // In this system just the folder of FileName matters; OpenedName still keeps the name that was
  // asked for.
  if (Client->SystemKind == "BB") {
    const std::string folder = ExtractFilePath(FileName);
    const std::string found = ResolveFileInFolder(folder, kReportSystemFile);
    name = found.empty() ? folder + kReportSystemFile : found;
  }
  std::string text;
  try {
    text = ReadFileText(name, Client->FileCodePage);
  } catch (const EDecodeError& e) {
    // Unlike a missing file, which is passed over in silence, a file the code
    // page cannot read is one the user meant to import.
    LibraryApplication().MessageBox(Text("MVTLMS_RFTB_5", BadBytesPlace(*Client, e)), Text("MVTLMS_RFTB_2"),
                                    MB_OK | MB_ICONSTOP);
    return 0;
  } catch (const EFOpenError&) {
    return 0;
  }

  // Lines after the header, counting only those with a line end.
  LineCount = 0;
  // The count sets the length of the progress bar. In "h\na\nb" it is 1, yet ReadRecord still
  // delivers both a and b.
  const size_t headerEnd = text.find('\n');
  if (headerEnd != std::string::npos)
    for (size_t i = headerEnd + 1; i < text.size(); ++i)
      if (text[i] == '\n') ++LineCount;

  // The text is moved into the stream and must not be used afterwards, so the lines are counted
  // first.
  DataStream = std::make_unique<std::istringstream>(std::move(text));
  std::string header;
  std::getline(*DataStream, header);
  return 1;
}

// May be called when nothing is open: TImportScope does so after a failed OpenFile, and the result
// is then 0.
int TImportUnitData::CloseFile() {
  if (!DataStream) return 0;
  DataStream.reset();
  return 1;
}

int TImportUnitData::ReadRecord(std::vector<DFormat>& fields) {
  if (!DataStream || DataStream->peek() == std::char_traits<char>::eof()) return 0;
  std::string line;
  if (!std::getline(*DataStream, line)) return 0;
  // Each call takes the next piece off the front of line, so the order of fields decides which
  // value goes where.
  for (DFormat& field : fields) field.FieldValue = StripQuotes(asGetToken(line, ","));
  return 1;
}

// No row gives 0, the same as a stored 0. Exists compares with 1, so its statements must select
// the constant 1.
int TImportUnitData::QueryInteger(const std::string& sql) {
  QueryDataSet->Close();
  Client->SetSql(sql);
  QueryDataSet->Open();
  const int value = QueryDataSet->IsEmpty() || QueryDataSet->FieldCount() == 0 ? 0 : QueryDataSet->Fields(0)->AsInteger();
  QueryDataSet->Close();
  return value;
}

void TImportUnitData::LoadBlocks(const std::string& sql, std::vector<TBlock>& blocks) {
  QueryDataSet->Close();
  Client->SetSql(sql);
  QueryDataSet->Open();
  for (QueryDataSet->First(); !QueryDataSet->Eof(); QueryDataSet->Next()) {
    const int start = QueryDataSet->Fields(0)->AsInteger();
    // The second number is one past the block's last coordinate: start 5 with count 3 gives (5,
    // 9), and the difference of 4 is the shift for whatever follows. Blocks are appended, so the
    // caller clears the vector first.
    blocks.emplace_back(start, start + QueryDataSet->Fields(1)->AsInteger() + 1);
  }
  QueryDataSet->Close();
}

// Fetches what the coordinate mapping needs for one stored report and period. Both block queries
// sort by coordinate because MappedCoordinate relies on ascending order.
void TImportUnitData::LoadLayout(TState& state, const std::string& report, const std::string& suffix) {
  const bool hz = Client->SystemKind == "HZ";
  const std::string prefix = hz ? "HZ" : "LC";
  const std::string where = " and B.BBZD_BH = " + QuoteLiteral(report) + " and B.BBZD_DATE = " + QuoteLiteral(ReportDate);
  TitleHeadRows = QueryInteger("select BBZD_TITLE+BBZD_HEAD from " + prefix + "BBZD" + suffix +
                               " where BBZD_BH = " + QuoteLiteral(report) + " and BBZD_DATE = " + QuoteLiteral(ReportDate));
  state.Rows.clear();
  state.Columns.clear();
  LoadBlocks("select H.HZD_ZB, B.BDH_NUM from " + prefix + "BDH" + suffix + " B, " + prefix + "HZD" + suffix +
                 " H where B.BBZD_BH = H.BBZD_BH and B.BBZD_DATE = H.BBZD_DATE and H.HZD_ORDE = B.BDH_KSORDE" + where +
                 " order by H.HZD_ZB",
             state.Rows);
  LoadBlocks("select L.LZD_ZB, B.BDL_NUM from " + prefix + "BDL" + suffix + " B, " + prefix + "LZD" + suffix +
                 " L where B.BBZD_BH = L.BBZD_BH and B.BBZD_DATE = L.BBZD_DATE and L.LZD_ORDE = B.BDL_KSORDE" + where +
                 " order by L.LZD_ZB",
             state.Columns);
  state.LoadedReport = report;
}

// The right is asked for by the submitted code, without the amount unit, and once per code in an
// import. The third character of the rights text decides; a shorter text counts as no right.
bool TImportUnitData::UserMayReceive(TState& state, const std::string& submittedCode) {
  auto known = state.MayReceive.find(submittedCode);
  if (known != state.MayReceive.end()) return known->second;
  const std::string grans = Client->GetUserGrans(Client->SystemKind == "BB" ? "BBQX" : "HZBBQX", submittedCode);
  const bool may = grans.size() >= 3 && grans[2] == '1';
  state.MayReceive[submittedCode] = may;
  return may;
}

void TImportUnitData::Exec(const std::string& sql) {
  // The exception leaves Import's transaction block before Commit, so one refused statement gives
  // up the whole file.
  if (!Client->ExecSqlNoTrn(sql)) throw Exception(Text("TIUD_I_1", FileName));
}

void TImportUnitData::ImportRecord(TState& state, const std::string& suffix) {
  // Stepping comes before the filters, so skipped records move the bar as well.
  if (Progress) Progress->StepBy(1);
  const std::vector<DFormat>& f = state.Fields;
  const std::string& submitted = f[kReport].FieldValue;
  // Reports are stored under the submitted code with the amount unit appended: "0101" and "02"
  // give "010102". An empty amount unit leaves the code unchanged.
  const std::string report = submitted + AmountUnit;
  const std::string reportId = Client->GetBbOrde(report, ReportDate);
  // The report is not known for this period, so the record is passed over without being counted as
  // refused.
  if (reportId.empty()) return;
  if (!UserMayReceive(state, submitted)) {
    ++state.Refused;
    return;
  }

  const bool hz = Client->SystemKind == "HZ";
  const std::string date = QuoteLiteral(ReportDate);
  // Receipts belong to units in the consolidation system; category data and the report system go
  // straight to the cells.
  if (hz && IsCategory == 0) {
    auto known = state.Submits.find(report);
    if (known == state.Submits.end())
      known = state.Submits
                  .emplace(report, Exists("select 1 from HZDWSB" + suffix + " where BBZD_ORDE = " +
                                          QuoteLiteral(reportId) + " and DWZD_BH = " + QuoteLiteral(UnitCode)))
                  .first;
    if (!known->second) return;
    // The line breaks keep the parts apart, so that "1" with "12" cannot equal "11" with "2".
    const std::string key = UnitCode + '\n' + report + '\n' + ReportDate;
    if (key != LastReceiptKey) {
      LastReceiptKey = key;
      // Deleting first leaves one receipt per unit, report and period. The new one starts with
      // DWBB_JYBZ '0', the value by which the status window picks reports for its TabSheetNoVer
      // page.
      Exec("delete from HZDWBB" + suffix + " where DWZD_BH = " + QuoteLiteral(UnitCode) +
           " and BBZD_BH = " + QuoteLiteral(report) + " and BBZD_DATE = " + date);
      // The time first: reading it sets the date of the same moment.
      const std::string time = QuoteLiteral(Client->GetDBDate("Time"));
      Exec("insert into HZDWBB" + suffix + " (DWZD_BH, BBZD_BH, BBZD_DATE, DWBB_JSRQ, DWBB_JSSJ, DWBB_JYBZ) values (" +
           QuoteLiteral(UnitCode) + ", " + QuoteLiteral(report) + ", " + date + ", " +
           QuoteLiteral(Client->CurrentDate) + ", " + time + ", '0')");
    }
  }

  // Records of one report normally stand together and share one load; if reports alternate, the
  // layout is read again at each change.
  if (report != state.LoadedReport) LoadLayout(state, report, suffix);

  const int line = IntegerField(f[kLine].FieldValue);
  const int column = IntegerField(f[kColumn].FieldValue);
  const std::string& cell = f[kCell].FieldValue;
  // The coordinate holds four digits of body row and two places of column: "0003 B" gives row 3
  // and column 2. With four title and head rows the row's base is 7, which a block (5, 9) then
  // shifts to 11.
  const int bodyRow = IntegerField(Chars(cell, 1, 4));
  const int letters = ColumnNumber(WithoutBlanks(Chars(cell, 5, 2)));
  const int row = MappedCoordinate(bodyRow + TitleHeadRows, line, state.Rows);
  const int col = MappedCoordinate(letters, column, state.Columns);

  const std::string rowId = Client->pGetHzdOrde(report, ReportDate, row, 0);
  const std::string colId = Client->pGetLzdOrde(report, ReportDate, col, 0);
  // As in every other import, a cell outside the report's rows and columns is dropped.
  if (rowId.empty() || colId.empty()) return;

  std::string table, ownerColumn, owner;
  if (hz) {
    table = (IsCategory ? "HZHZSJ" : "HZDWSJ") + suffix;
    ownerColumn = IsCategory ? "LBZD_BH" : "DWZD_BH";
    owner = IsCategory ? CategoryCode : UnitCode;
  } else {
    table = "LCDYZD" + suffix;
  }
  const std::string cellKey = "BBZD_BH = " + QuoteLiteral(report) + " and BBZD_DATE = " + date +
                              " and HZD_ORDE = " + QuoteLiteral(rowId) + " and LZD_ORDE = " + QuoteLiteral(colId);
  // The old cell goes first, so importing a file again replaces its values, and of two records for
  // the same cell the later one wins.
  Exec("delete from " + table + " where " + (hz ? ownerColumn + " = " + QuoteLiteral(owner) + " and " : "") + cellKey);

  double value = 0;
  // A value that is no number leaves the cell empty: its delete has run.
  if (!TryParseNumber(Trim(f[kValue].FieldValue), value)) return;
  const std::string ids = QuoteLiteral(report) + ", " + date + ", " + QuoteLiteral(rowId) + ", " + QuoteLiteral(colId) +
                          ", " + SqlNumber(value);
  if (hz)
    Exec("insert into " + table + " (" + ownerColumn + ", BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) values (" +
         QuoteLiteral(owner) + ", " + ids + ")");
  else
    Exec("insert into " + table + " (BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA, DYZD_ORDE) values (" + ids +
         ", 'KORBAL')");
}

int TImportUnitData::Import() {
  // Without this, importing the same unit, report and period again would keep the old receipt.
  LastReceiptKey.clear();
  const std::string suffix = YearSuffix(*Client);
  std::unique_ptr<TClientDataSet> ownQuery;
  if (!QueryDataSet) {
    ownQuery = std::make_unique<TClientDataSet>(nullptr);
    QueryDataSet = ownQuery.get();
  }
  // A dataset made here dies when Import returns. The member must then be null again, or the next
  // call would use a dead pointer; a dataset set by the caller stays in place.
  struct TForgetOwnQuery {
    TImportUnitData& Import;
    bool Own;
    ~TForgetOwnQuery() {
      if (Own) Import.QueryDataSet = nullptr;
    }
  } forget{*this, ownQuery != nullptr};
  QueryDataSet->Close();
  QueryDataSet->SetRemoteServer(Client);
  QueryDataSet->SetProviderName("Query");
  // Declared last, so it is destroyed before the two above: the dataset is closed while it still
  // exists.
  TImportScope scope(*this, *QueryDataSet);

  if (Client->SystemKind == "HZ") {
    const bool exists =
        IsCategory ? Exists("select 1 from HZLBZD" + suffix + " where LBZD_BH = " + QuoteLiteral(CategoryCode))
                   : Exists("select 1 from HZDWZD" + suffix + " where DWZD_BH = " + QuoteLiteral(UnitCode));
    if (!exists) {
      LibraryApplication().MessageBox(Text("TIUD_IFA_1"), Client->MsgCaption, MB_OK);
      return 0;
    }
  }

  TState state;
  for (const char* name : kFieldNames) state.Fields.push_back({name, ""});
  if (!OpenFile()) return 1;
  if (Progress) Progress->SetMax(LineCount);
  {
    // The inner block ends the transaction before the warning below, so none stays open while the
    // user reads it.
    TClientTransaction transaction(*Client);
    while (ReadRecord(state.Fields)) ImportRecord(state, suffix);
    if (!transaction.Commit()) throw Exception(Text("TIUD_I_1", FileName));
  }
  // By now the records of permitted reports are committed; the warning gives the number of records
  // left out, not of reports.
  if (state.Refused > 0)
    LibraryApplication().MessageBox(Text("TIUD_I_2", FileName, IntToStr(state.Refused)), Text("Public_Warning"),
                                    MB_OK | MB_ICONWARNING);
  return 1;
}
