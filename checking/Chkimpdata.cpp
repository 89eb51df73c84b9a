#include "checking/Chkimpdata.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "common/FileErrors.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/TextFuncs.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Desktop.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kMaxFormatChanges = 1000;
constexpr int kUnitWidth = 21;
constexpr int kNameWidth = 31;
constexpr int kReportWidth = 9;

std::string Q(const std::string& text) { return QuoteLiteral(text); }
// Coordinates and counts, in SQL and in finding lines alike.
std::string N(long long value) { return SqlNumber(value); }
// The last coordinate a region covers; a span from the region table may reach
// past the largest int.
long long RegionEnd(int start, int span) { return static_cast<long long>(start) + span; }

// "H" works on HZHZD, HZD_ORDE, HZD_ZB and H_BZBM; "L" on the column names.
struct TDirNames {
  std::string Dict;  // without the table suffix
  std::string Id;
  std::string Zb;
  std::string Code;
  std::string Region;  // without the table suffix
  std::string RegionFirst;
  std::string RegionNum;
};

TDirNames NamesOf(const std::string& d) {
  if (d != "H" && d != "L") throw Exception("Unknown direction: " + d);
  return {"HZ" + d + "ZD", d + "ZD_ORDE", d + "ZD_ZB", d + "_BZBM",
          "HZBD" + d, "BD" + d + "_KSORDE", "BD" + d + "_NUM"};
}

// A code, as the checks see it: null or at most a blank is missing.
std::string CodePresent(const std::string& column) { return column + " is not null and " + column + " > ' '"; }
std::string CodeMissing(const std::string& column) { return "(" + column + " is null or " + column + " <= ' ')"; }

// Closes the query dataset on every path.
class TQueryScope {
 public:
  explicit TQueryScope(TClientDataSet& query) : FQuery(query) {}
  ~TQueryScope() { FQuery.Close(); }
  TQueryScope(const TQueryScope&) = delete;
  TQueryScope& operator=(const TQueryScope&) = delete;

 private:
  TClientDataSet& FQuery;
};

std::string NullOrText(const std::string& text) { return text.empty() ? std::string("null") : Q(text); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TChkImpData::TChkImpData(TAppClient* client, const std::string& folder) : FClient(client), FFolder(folder) {
  if (!FClient) throw Exception("The checker needs a database client");
  FQuery = std::make_unique<TClientDataSet>(&LibraryApplication());
  FQuery->SetRemoteServer(FClient);
  FQuery->SetProviderName("Query");
  FSuffix = YearSuffix(*FClient);
  ReadFormatChanges();
}

TChkImpData::~TChkImpData() {
  FQuery.reset();
  FFmtChgs.clear();
  if (FFindings.empty()) return;
  // Nothing may leave a destructor: a failure is told to the user instead.
  try {
    ShowCheckMsg();
  } catch (const std::exception& e) {
    try {
      LibraryApplication().MessageBox(e.what(), FClient->MsgCaption, MB_OK | MB_ICONSTOP);
    } catch (...) {
    }
  } catch (...) {
  }
}

std::string TChkImpData::Lang(const std::string& key, const std::string& p1, const std::string& p2,
                              const std::string& p3) const {
  // Without a language object the key itself stands in the report.
  if (!FClient->MultLang) return key;
  return LangText(*FClient, key, p1, p2, p3);
}

void TChkImpData::ReadFormatChanges() {
  if (FFolder.empty()) return;
  const std::string name = Lang("TCID_TCID_1");
  if (name.empty()) return;
  // Packages made on Windows may spell the name in another letter case.
  const std::string path = ResolveFileInFolder(FFolder, name);
  if (path.empty() || !FileExists(path)) return;
  // Cells shifted by part of a file, or by none of it, would be stored in
  // the wrong place: a file the code page cannot read ends the caller's run.
  try {
    const TIniFile ini(path, FClient->FileCodePage);
    for (int n = 1; n <= kMaxFormatChanges; ++n) {
      const std::string section = "BB-" + N(n);
      if (!ini.SectionExists(section)) break;
      TFmtChg change;
      change.BBBH = ini.ReadString(section, "BBBH", "");
      change.DWBH = ini.ReadString(section, "DWBH", "") + " ";
      change.H = ini.ReadInteger(section, "H", 0);
      change.L = ini.ReadInteger(section, "L", 0);
      change.CH = ini.ReadInteger(section, "CH", 0);
      change.CL = ini.ReadInteger(section, "CL", 0);
      FFmtChgs.push_back(change);
    }
  } catch (const EDecodeError& e) {
    throw Exception(Lang("MVTLMS_RFTB_5", BadBytesPlace(*FClient, e)));
  }
}

// ---------------------------------------------------------------------------
// The check sequence

void TChkImpData::DoCheck(const std::string& reportCode, const std::string& unitCode, const std::string& period,
                          const std::string& submittedCode) {
  FReportCode = reportCode;
  FUnitCode = unitCode;
  FUnitName = FClient->GetDwjc(unitCode);
  FPeriod = period.empty() ? FClient->WorkYear + FClient->WorkPeriod : period;

  const std::string& matchCode = submittedCode.empty() ? reportCode : submittedCode;
  for (const TFmtChg& change : FFmtChgs) {
    if (!FormatChangeApplies(change, matchCode)) continue;
    if (change.H > 0 && change.CH > 0) DoZBTZ(change.H, change.CH, "H");
    if (change.L > 0 && change.CL > 0) DoZBTZ(change.L, change.CL, "L");
  }

  DoCheckCell();

  std::vector<TBDEntry> regions;
  std::string direction = "H";
  if (!GetBDList(regions, direction)) {
    direction = "L";
    GetBDList(regions, direction);
  }
  if (regions.empty()) return;
  DeleteEmptyCells();
  for (const TBDEntry& region : regions) {
    if (region.Keyed)
      DoCheckBZBM(region.Start, region.Span, direction);
    else
      CompactBD(region.Start, region.Span, direction);
  }
}

bool TChkImpData::FormatChangeApplies(const TFmtChg& change, const std::string& submittedCode) const {
  if (change.BBBH != submittedCode || FUnitCode.empty()) return false;
  // Whole codes only: a blank on each side of the code in the blank-padded list.
  return (" " + change.DWBH).find(" " + FUnitCode + " ") != std::string::npos;
}

std::string TChkImpData::PadStr(const std::string& text, int width) { return PadRight(text, width); }

std::string TChkImpData::LineStart() const {
  return PadStr(FUnitCode, kUnitWidth) + PadStr(FUnitName, kNameWidth) + PadStr(FReportCode, kReportWidth);
}

void TChkImpData::AddFinding(const std::string& rest) { FFindings.push_back(LineStart() + rest); }

TClientDataSet& TChkImpData::OpenQuery(const std::string& sql) {
  FSql = sql;
  FQuery->Close();
  FClient->SetSql(FSql);
  FQuery->Open();
  return *FQuery;
}

std::string TChkImpData::CellsOf(const std::string& alias) const {
  return alias + "DWZD_BH = " + Q(FUnitCode) + " and " + alias + "BBZD_BH = " + Q(FReportCode) + " and " + alias +
         "BBZD_DATE = " + Q(FPeriod);
}

std::string TChkImpData::DictOf(const std::string& alias) const {
  return alias + "BBZD_BH = " + Q(FReportCode) + " and " + alias + "BBZD_DATE = " + Q(FPeriod);
}

void TChkImpData::DeleteEmptyCells() {
  FSql = "delete from HZDWSJ" + FSuffix + " where " + CellsOf("") +
         " and (DYZD_SJ is null or DYZD_SJ <= ' ' or DYZD_SJ = '0')"
         " and (DYZD_DATA is null or abs(round(DYZD_DATA, 6)) <= 0.000001)";
  FClient->ExecSql(FSql);
}

// ---------------------------------------------------------------------------
// Format-change shift

void TChkImpData::DoZBTZ(int start, int count, const std::string& direction) {
  const bool shifted = ShiftCells(start, count, direction);
  if (shifted)
    AddFinding(Lang("TCID_DZBTZ_1") + N(start) + direction + Lang("TCID_DZBTZ_2") + N(count) + Lang("TCID_DZBTZ_3") +
               direction);
  else
    AddFinding(Lang("TCID_DZBTZ_4", N(start) + direction, N(count), direction));
}

// Moves every cell at coordinate >= start by `count` lines, all or nothing;
// a cell whose new line is missing from the dictionary keeps its id. The key
// of the cell table is checked row by row, so moving lines 5 and 8 by 3 in one
// statement could meet line 8 before it moved away. The lines therefore move
// one by one from the highest down inside one transaction: a line's target
// has always been vacated by then, unless a cell stays there for good.
bool TChkImpData::ShiftCells(int start, int count, const std::string& d) {
  if (start <= 0 || count <= 0) return true;
  const TDirNames n = NamesOf(d);
  const std::string dict = n.Dict + FSuffix;
  const std::string cells = "HZDWSJ" + FSuffix;

  std::vector<int> lines;
  {
    TClientDataSet& q = OpenQuery("select distinct ZD." + n.Zb + " as ZB from " + cells + " DWSJ, " + dict +
                                  " ZD where " + CellsOf("DWSJ.") + " and " + DictOf("ZD.") + " and ZD." + n.Id +
                                  " = DWSJ." + n.Id + " and ZD." + n.Zb + " >= " + N(start) + " order by ZB desc");
    TQueryScope closing(q);
    for (q.First(); !q.Eof(); q.Next()) lines.push_back(q.FieldByName("ZB")->AsInteger());
  }
  if (lines.empty()) return true;

  const bool rowValue = RowValueDialect(*FClient);
  TClientTransaction trn(*FClient);
  for (int line : lines) {
    if (rowValue) {
      // The exists guard keeps the id of a cell without target (no NULL).
      const std::string target = "(select ZD." + n.Id + " from " + dict + " ZD where " + DictOf("ZD.") + " and ZD." +
                                 n.Zb + " = (select CZD." + n.Zb + " + " + N(count) + " from " + dict +
                                 " CZD where " + DictOf("CZD.") + " and CZD." + n.Id + " = DWSJ." + n.Id + "))";
      FSql = "update " + cells + " as DWSJ set (" + n.Id + ") = " + target + " where " + CellsOf("DWSJ.") +
             " and DWSJ." + n.Id + " in (select DZD." + n.Id + " from " + dict + " DZD where " + DictOf("DZD.") +
             " and DZD." + n.Zb + " = " + N(line) + ") and exists " + target;
    } else {
      // The target table is named once, in the update clause only.
      FSql = "update " + cells + " as DWSJ set " + n.Id + " = ZD." + n.Id + " from " + dict + " CZD, " + dict +
             " ZD where " + CellsOf("DWSJ.") + " and DWSJ." + n.Id + " = CZD." + n.Id + " and " + DictOf("CZD.") +
             " and CZD." + n.Zb + " = " + N(line) + " and " + DictOf("ZD.") + " and ZD." + n.Zb + " = CZD." + n.Zb +
             " + " + N(count);
    }
    if (FClient->ExecSqlNoTrn(FSql) == 0) return false;
  }
  // Two cells on one row and column mean a moved cell met one that stays;
  // the cell table need not have a key that would refuse it by itself.
  {
    TClientDataSet& q = OpenQuery("select count(*) as N from (select DWSJ.HZD_ORDE, DWSJ.LZD_ORDE from " + cells +
                                  " DWSJ where " + CellsOf("DWSJ.") + " and DWSJ." + n.Id + " in (select DZD." +
                                  n.Id + " from " + dict + " DZD where " + DictOf("DZD.") + " and DZD." + n.Zb +
                                  " >= " + N(start) + ") group by DWSJ.HZD_ORDE, DWSJ.LZD_ORDE having count(*) > 1) D");
    TQueryScope closing(q);
    if (q.FieldByName("N")->AsInteger() != 0) return false;
  }
  return trn.Commit() != 0;
}

// ---------------------------------------------------------------------------
// Numeric-cell check

void TChkImpData::DoCheckCell() {
  const std::string s = FSuffix;
  TClientDataSet& q = OpenQuery(
      "select HZD.HZD_ZB as HZB, LZD.LZD_ZB as LZB, DWSJ.DYZD_SJ as CDATA from HZDWSJ" + s + " DWSJ, HZHZD" + s +
      " HZD, HZLZD" + s + " LZD, HZBBZD" + s + " BBZD where " + CellsOf("DWSJ.") + " and " +
      CodePresent("DWSJ.DYZD_SJ") + " and " + DictOf("HZD.") + " and HZD.HZD_ORDE = DWSJ.HZD_ORDE and " +
      DictOf("LZD.") + " and LZD.LZD_ORDE = DWSJ.LZD_ORDE and (LZD.LZD_SZ in ('1', 'Y') or LZD.LZD_HZ in ('1', 'Y'))" +
      " and " + DictOf("BBZD.") + " and HZD.HZD_ZB > BBZD.BBZD_TITLE + BBZD.BBZD_HEAD" +
      " and HZD.HZD_ZB <= BBZD.BBZD_TITLE + BBZD.BBZD_HEAD + BBZD.BBZD_BT order by HZB, LZB");
  TQueryScope closing(q);
  // Looked up once: a report may hold thousands of such cells.
  const std::string notNumber = Lang("TCID_DCC_1");
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string text = Trim(q.FieldByName("CDATA")->AsString());
    double value = 0;
    // Several blanks sort above one blank, yet the cell is as blank.
    if (text.empty() || TryParseNumber(text, value)) continue;
    AddFinding(CellID(q.FieldByName("HZB")->AsInteger(), q.FieldByName("LZB")->AsInteger()) + notNumber + text);
  }
}

// ---------------------------------------------------------------------------
// Floating regions and standard codes

bool TChkImpData::GetBDList(std::vector<TBDEntry>& list, const std::string& direction) {
  const TDirNames n = NamesOf(direction);
  TClientDataSet& q = OpenQuery("select ZD." + n.Zb + " as KSZB, BD." + n.RegionNum + " as NUM, BD.BZBM_BM as BM from " +
                                n.Region + FSuffix + " BD, " + n.Dict + FSuffix + " ZD where " + DictOf("BD.") +
                                " and " + DictOf("ZD.") + " and ZD." + n.Id + " = BD." + n.RegionFirst +
                                " order by KSZB");
  TQueryScope closing(q);
  for (q.First(); !q.Eof(); q.Next()) {
    TBDEntry entry;
    entry.Start = q.FieldByName("KSZB")->AsInteger();
    entry.Span = q.FieldByName("NUM")->AsInteger();
    entry.Keyed = !Trim(q.FieldByName("BM")->AsString()).empty();
    list.push_back(entry);
  }
  return !list.empty();
}

void TChkImpData::DoCheckBZBM(int start, int span, const std::string& direction) {
  const TDirNames n = NamesOf(direction);
  const std::string cells = "HZDWSJ" + FSuffix;
  const std::string dict = n.Dict + FSuffix;
  const std::string lines = DictOf("ZD.") + " and ZD." + n.Id + " = DWSJ." + n.Id + " and ZD." + n.Zb +
                            " >= " + N(start) + " and ZD." + n.Zb + " <= " + N(RegionEnd(start, span));

  // Codes on more than one line: every line after a code's first is reported.
  {
    TClientDataSet& q = OpenQuery("select DWSJ." + n.Code + " as BZBM, ZD." + n.Zb + " as ZB from " + cells +
                                  " DWSJ, " + dict + " ZD where " + CellsOf("DWSJ.") + " and " +
                                  CodePresent("DWSJ." + n.Code) + " and " + lines + " group by DWSJ." + n.Code +
                                  ", ZD." + n.Zb + " order by BZBM, ZB");
    TQueryScope closing(q);
    std::string previous;
    for (q.First(); !q.Eof(); q.Next()) {
      const std::string code = q.FieldByName("BZBM")->AsString();
      if (code == previous)
        AddFinding(Lang("TCID_DCBZBM_1") + N(q.FieldByName("ZB")->AsInteger()) + direction + Lang("TCID_DCBZBM_2") +
                   code);
      previous = code;
    }
  }

  // Lines holding numbers in cells without a code.
  struct TLine {
    int Zb;
    std::string Id;
  };
  std::vector<TLine> candidates;
  {
    TClientDataSet& q = OpenQuery("select distinct ZD." + n.Zb + " as ZB, ZD." + n.Id + " as ORDE from " + cells +
                                  " DWSJ, " + dict + " ZD where " + CellsOf("DWSJ.") + " and " + lines + " and " +
                                  CodeMissing("DWSJ." + n.Code) +
                                  " and abs(round(DWSJ.DYZD_DATA, 6)) > 0.000001 order by ZB, ORDE");
    TQueryScope closing(q);
    for (q.First(); !q.Eof(); q.Next())
      candidates.push_back({q.FieldByName("ZB")->AsInteger(), q.FieldByName("ORDE")->AsString()});
  }
  for (const TLine& line : candidates) {
    std::string code;
    {
      TClientDataSet& q = OpenQuery("select distinct " + n.Code + " as BZBM from " + cells + " where " + CellsOf("") +
                                    " and " + n.Id + " = " + Q(line.Id) + " and " + CodePresent(n.Code) +
                                    " order by BZBM");
      TQueryScope closing(q);
      q.First();
      if (!q.Eof()) code = q.FieldByName("BZBM")->AsString();
    }
    if (code.empty()) {
      AddFinding(Lang("TCID_DCBZBM_1") + N(line.Zb) + direction + Lang("TCID_DCBZBM_3"));
      continue;
    }
    FSql = "update " + cells + " set " + n.Code + " = " + Q(code) + " where " + CellsOf("") + " and " + n.Id + " = " +
           Q(line.Id) + " and " + CodeMissing(n.Code);
    FClient->ExecSql(FSql);
  }
}

// ---------------------------------------------------------------------------
// Floating-region compaction

void TChkImpData::CompactBD(int start, int span, const std::string& direction) {
  const TDirNames n = NamesOf(direction);
  std::vector<TDWSJ> cells;
  {
    TClientDataSet& q = OpenQuery(
        "select ZD." + n.Zb + " as ZB, DWSJ.HZD_ORDE, DWSJ.LZD_ORDE, DWSJ.H_BZBM, DWSJ.L_BZBM, DWSJ.DYZD_SJ, "
        "DWSJ.DYZD_DATA from HZDWSJ" + FSuffix + " DWSJ, " + n.Dict + FSuffix + " ZD where " + CellsOf("DWSJ.") +
        " and " + DictOf("ZD.") + " and ZD." + n.Id + " = DWSJ." + n.Id + " and ZD." + n.Zb + " >= " + N(start) +
        " and ZD." + n.Zb + " <= " + N(RegionEnd(start, span)) + " order by ZB, DWSJ.HZD_ORDE, DWSJ.LZD_ORDE");
    TQueryScope closing(q);
    for (q.First(); !q.Eof(); q.Next()) {
      TDWSJ cell;
      cell.ZB = q.FieldByName("ZB")->AsInteger();
      cell.HZD_ORDE = q.FieldByName("HZD_ORDE")->AsString();
      cell.LZD_ORDE = q.FieldByName("LZD_ORDE")->AsString();
      cell.H_BZBM = q.FieldByName("H_BZBM")->AsString();
      cell.L_BZBM = q.FieldByName("L_BZBM")->AsString();
      cell.DYZD_SJ = q.FieldByName("DYZD_SJ")->AsString();
      // A value without a written form cannot be put back: leave the region.
      const double value = q.FieldByName("DYZD_DATA")->AsFloat();
      if (!std::isfinite(value)) return;
      cell.DYZD_DATA = FormatNumber(value);
      cells.push_back(cell);
    }
  }

  long long expected = start;
  bool hole = false;
  for (size_t i = 0; i < cells.size();) {
    if (cells[i].ZB != expected) {
      hole = true;
      break;
    }
    while (i < cells.size() && cells[i].ZB == expected) ++i;
    ++expected;
  }
  if (!hole) return;

  // A failure here ends this region only; its cells stay as they were.
  try {
    CompactLines(cells, start, span, direction);
  } catch (const std::exception&) {
  }
}

bool TChkImpData::CompactLines(const std::vector<TDWSJ>& cells, int start, int span, const std::string& d) {
  const TDirNames n = NamesOf(d);
  const std::string table = "HZDWSJ" + FSuffix;
  TClientTransaction trn(*FClient);
  FSql = "delete from " + table + " where " + CellsOf("") + " and " + n.Id + " in (select " + n.Id + " from " +
         n.Dict + FSuffix + " where " + DictOf("") + " and " + n.Zb + " >= " + N(start) + " and " + n.Zb +
         " <= " + N(RegionEnd(start, span)) + ")";
  if (FClient->ExecSqlNoTrn(FSql) == 0) return false;

  // Past the last line it may leave int; every line it names is at most
  // the old coordinate of its group, so an int.
  long long line = start;
  for (size_t i = 0; i < cells.size();) {
    const int old = cells[i].ZB;
    std::string id;
    if (old != line) {
      id = d == "H" ? FClient->pGetHzdOrde(FReportCode, FPeriod, static_cast<int>(line), 0)
                    : FClient->pGetLzdOrde(FReportCode, FPeriod, static_cast<int>(line), 0);
      if (id.empty()) return false;
    }
    for (; i < cells.size() && cells[i].ZB == old; ++i) {
      const TDWSJ& c = cells[i];
      const std::string h = d == "H" && old != line ? id : c.HZD_ORDE;
      const std::string l = d == "L" && old != line ? id : c.LZD_ORDE;
      FSql = "insert into " + table +
             " (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, H_BZBM, L_BZBM, DYZD_SJ, DYZD_DATA) values (" +
             Q(FUnitCode) + ", " + Q(FReportCode) + ", " + Q(FPeriod) + ", " + Q(h) + ", " + Q(l) + ", " +
             NullOrText(c.H_BZBM) + ", " + NullOrText(c.L_BZBM) + ", " + NullOrText(c.DYZD_SJ) + ", " +
             c.DYZD_DATA + ")";
      if (FClient->ExecSqlNoTrn(FSql) == 0) return false;
    }
    ++line;
  }
  return trn.Commit() != 0;
}

// ---------------------------------------------------------------------------
// Check report

namespace {

// The report as the file holds it: every line, the last included, ends with CR LF.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

void TChkImpData::ShowCheckMsg() {
  const std::string year = FPeriod.substr(0, 4);
  const std::string month = FPeriod.size() >= 2 ? FPeriod.substr(FPeriod.size() - 2) : FPeriod;
  const std::vector<std::string> heading = {
      "",
      Lang("TCID_SCM_1"),
      "*" + std::string(25, ' ') + std::string(30, '=') + std::string(30, ' ') + "*",
      "*" + std::string(34, ' ') + year + Lang("Public_1") + month + Lang("Public_2"),
      "",
      Lang("Public_3"),
      std::string(88, '-'),
  };
  FFindings.insert(FFindings.begin(), heading.begin(), heading.end());

  std::string fileName;
  {
    TSaveDialog dialog(&LibraryApplication());
    dialog.SetTitle(Lang("TCID_SCM_5"));
    dialog.SetDefaultExt("txt");
    dialog.SetFileName(Lang("TCID_SCM_6", FPeriod));
    dialog.SetFilter(Lang("TCID_SCM_7"));
    dialog.SetOptions(dialog.Options() | ofOverwritePrompt | ofNoReadOnlyReturn);
    if (!dialog.Execute()) return;
    fileName = dialog.FileName();
  }
  if (fileName.empty()) return;

  const std::string bytes = EncodeText(JoinLines(FFindings), FClient->FileCodePage);
  // Written beside the chosen file and moved over it when complete, so a
  // failure leaves the user's file as it was.
  auto failed = [&](const std::string& key, int error) {
    const std::string cause = FileWriteCause(*FClient, error);
    LibraryApplication().MessageBox(Lang(key, fileName) + (cause.empty() ? "" : "\n" + cause) + "\n" +
                                        Lang("Public_FileKept"),
                                    Lang("TCID_SCM_9"), MB_OK | MB_ICONSTOP);
  };
  std::unique_ptr<TReplacingFile> file;
  try {
    file = std::make_unique<TReplacingFile>(fileName);
  } catch (const EFCreateError& e) {
    failed("TCID_SCM_8", e.ErrorCode());
    return;
  }
  if (!file->Write(bytes) || !file->Commit()) {
    failed("TCID_SCM_10", file->Error());
    return;
  }
  // The path goes to the desktop as one argument; no command line is built.
  Desktop().ShellOpen(0, fileName);
}
