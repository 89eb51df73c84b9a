/*
 * Shows which units have submitted data for a year and month, with the reports of the selected
 * unit on tabbed pages. FormShow connects the datasets to the client; YearChange runs LoadGrid,
 * which fills the grid from the receipts and lets ShowBBStatus add names and completeness.
 * ShowUnitDetail then queries the active page for one unit, using the ReportDate and YearSuffix
 * that LoadGrid set. GridLoaded keeps it quiet while the grid is being filled. wwCDSWork serves
 * several queries in turn, so one must be finished before the next opens.
 */
#include "receiving/Wwsbcx.h"

#include <cctype>

#include "common/FormLayouts.h"
#include "common/LangText.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/TextFuncs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace {

// One width per grid column; the constructor reads six entries.
constexpr int kColumnWidths[] = {64, 126, 74, 82, 96, 101};
constexpr int kDetailHeight = 226;

// The hourglass for a scope, and the arrow back on every path.
class TBusyCursor {
 public:
  TBusyCursor() { Screen().SetCursor(crHourGlass); }
  ~TBusyCursor() { Screen().SetCursor(crDefault); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Detaches a dataset's controls for a scope.
class TControlsDetached {
 public:
  explicit TControlsDetached(TDataSet& dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
  ~TControlsDetached() { FDataSet.EnableControls(); }
  TControlsDetached(const TControlsDetached&) = delete;
  TControlsDetached& operator=(const TControlsDetached&) = delete;

 private:
  TDataSet& FDataSet;
};

}  // namespace

TwSbcx::TwSbcx(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwSbcx::FormShow);
  Publish("YearChange", &TwSbcx::YearChange);
  Publish("GridSelectCell", &TwSbcx::GridSelectCell);
  Publish("PageControlChange", &TwSbcx::PageControlChange);
  Publish("CheckBoxShowClick", &TwSbcx::CheckBoxShowClick);
  Publish("bttnExitClick", &TwSbcx::bttnExitClick);
  Publish("FormKeyDown", &TwSbcx::FormKeyDown);
  Publish("FormClose", &TwSbcx::FormClose);
  LoadLayout(LibraryFormLayout("Wwsbcx"));
  Year = Get<TSpinEdit>("Year");
  Month = Get<TSpinEdit>("Month");
  CheckBoxShow = Get<TCheckBox>("CheckBoxShow");
  bttnExit = Get<TButton>("bttnExit");
  Grid = Get<TStringGrid>("Grid");
  PageControl = Get<TPageControl>("PageControl");
  TabSheetNoSb = Get<TTabSheet>("TabSheetNoSb");
  TabSheetNoVer = Get<TTabSheet>("TabSheetNoVer");
  TabSheetSb = Get<TTabSheet>("TabSheetSb");
  TabSheetZero = Get<TTabSheet>("TabSheetZero");
  GridNoSb = Get<TwwDBGrid>("GridNoSb");
  GridNoVer = Get<TwwDBGrid>("GridNoVer");
  GridSb = Get<TwwDBGrid>("GridSb");
  GridZero = Get<TwwDBGrid>("GridZero");
  wwCDSWork = Get<TClientDataSet>("wwCDSWork");
  CDSNoSb = Get<TClientDataSet>("CDSNoSb");
  CDSNoVer = Get<TClientDataSet>("CDSNoVer");
  CDSSb = Get<TClientDataSet>("CDSSb");
  CDSZero = Get<TClientDataSet>("CDSZero");
  for (int c = 0; c < 6; ++c) Grid->SetColWidths(c, kColumnWidths[c]);
}

TwSbcx::~TwSbcx() = default;

std::string TwSbcx::Text(const std::string& key) const {
  return LangText(*Client, key);
}

// The client carries the SQL that the dataset fetches on Open, so no other SetSql may come between
// the two calls. Closing first makes an already open dataset run the new statement.
void TwSbcx::OpenQuery(TClientDataSet& dataSet, const std::string& sql) {
  dataSet.Close();
  Client->SetSql(sql);
  dataSet.Open();
}

std::string TwSbcx::ZeroTableName() const {
  // The tag is spliced into SQL as part of a name, so it may hold only name characters.
  const std::string& tag = Client->TempTableTag;
  // A tag "A_7" gives "ZeroTempA_7", while one with a blank or a point raises. The cast is needed
  // because isalnum is undefined for negative char values.
  for (char c : tag)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      throw Exception(LangText(*Client, "TS_SUD_1", tag));
  return "ZeroTemp" + tag;
}

void TwSbcx::FormShow(TObject*) {
  TranslateForm(*Client, *this);
  // ShowUnitDetail appends the year suffix to this name to reach the report dictionary of the
  // chosen year.
  ReportDictTable = Client->SystemKind == "BB" ? "LCBBZD" : "HZBBZD";
  for (TClientDataSet* dataSet : {wwCDSWork, CDSNoSb, CDSNoVer, CDSSb, CDSZero}) dataSet->SetRemoteServer(Client);
  // Columns 0 to 5 take the texts TS_FS_1 to TS_FS_6.
  for (int c = 0; c < 6; ++c) Grid->SetCells(c, 0, Text("TS_FS_" + std::to_string(c + 1)));
  Year->SetMaxValue(StrToIntDef(Client->CurrentYear, 2001));
  CheckBoxShowClick(CheckBoxShow);
  Year->SetValue(StrToIntDef(CutChars(Client->WorkYear, 4), 1999));
  Month->SetValue(StrToIntDef(CutChars(Client->WorkPeriod, 2), 1));
}

void TwSbcx::YearChange(TObject*) {
  TBusyCursor cursor;
  TControlsDetached detached(*wwCDSWork);
  // The table names depend on the year, so a year without its tables makes the load fail. The user
  // gets a message and the year goes back to the current one.
  try {
    LoadGrid();
  } catch (const std::exception&) {
    App().MessageBox(Text("TS_YC_3"), Client->MsgCaption, MB_OK);
    Year->SetValue(StrToIntDef(Client->CurrentYear, 1000));
  }
}

void TwSbcx::LoadGrid() {
  const std::string year = AnsiCode(Year->Value(), 4);
  // Year 2026 and month 12 give "202612", the form in which BBZD_DATE is compared.
  ReportDate = year + AnsiCode(Month->Value(), 2);
  // The scope operator is required: inside the class the member YearSuffix hides the function of
  // that name.
  YearSuffix = ::YearSuffix(year, Client->CurrentYear);
  // Grouping gives one row per unit. The minimum of DWBB_JYBZ is '0' as soon as one receipt has
  // '0': the flags 1, 0, 1 yield 0 and thus the text TS_YC_1.
  OpenQuery(*wwCDSWork, "select DWZD_BH, max(DWBB_JSRQ) as JSRQ, max(DWBB_JSSJ) as JSSJ, min(DWBB_JYBZ) as JYQK from HZDWBB" +
                            YearSuffix + " where BBZD_DATE = " + QuoteLiteral(ReportDate) +
                            " group by DWZD_BH order by DWZD_BH");
  // Resizing and moving the selection can raise GridSelectCell; while this is false,
  // ShowUnitDetail returns without querying.
  GridLoaded = false;
  Grid->SetRowCount(2);
  // Row 1 remains even when no unit is found, so the previous period's texts must be wiped from
  // it.
  for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, 1, "");
  int row = 0;
  for (wwCDSWork->First(); !wwCDSWork->Eof(); wwCDSWork->Next()) {
    ++row;
    if (row > 1) Grid->SetRowCount(row + 1);
    const std::string date = Trim(wwCDSWork->FieldByName("JSRQ")->AsString());
    const std::string time = Trim(wwCDSWork->FieldByName("JSSJ")->AsString());
    Grid->SetCells(0, row, wwCDSWork->FieldByName("DWZD_BH")->AsString());
    // Columns 1 and 4 wait for ShowBBStatus, whose queries reuse the dataset this loop is still
    // reading.
    Grid->SetCells(1, row, "");
    // "20261215" becomes "2026-12-15"; a value of another length shows as empty. The time below
    // works the same way with six digits.
    Grid->SetCells(2, row, date.size() == 8 ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) : "");
    Grid->SetCells(3, row, time.size() == 6 ? time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2) : "");
    Grid->SetCells(4, row, "");
    Grid->SetCells(5, row, Text(Trim(wwCDSWork->FieldByName("JYQK")->AsString()) == "0" ? "TS_YC_1" : "TS_YC_2"));
  }
  wwCDSWork->Close();
  // Without units, row 1 is just a blank line and there is nothing to look up.
  if (row > 0) ShowBBStatus();
  // The selection moves while GridLoaded is still false, so the details of the first unit are
  // loaded once, by the call below.
  Grid->MoveTo(Grid->Col(), 1);
  GridLoaded = true;
  if (CheckBoxShow->Checked()) ShowUnitDetail(1);
}

void TwSbcx::ShowBBStatus() {
  TBusyCursor cursor;
  for (int row = 1; row < Grid->RowCount(); ++row) {
    const std::string unit = Grid->Cells(0, row);
    // Unit and period travel as one text such as "0101,202612"; a nonzero answer selects
    // TS_SBBS_1.
    const int complete = Client->SetsmartLCBBZDParam(unit + "," + ReportDate, 36);
    Grid->SetCells(4, row, Text(complete ? "TS_SBBS_1" : "TS_SBBS_2"));
    OpenQuery(*wwCDSWork, "select DWZD_JC from HZDWZD" + YearSuffix + " where DWZD_BH = " + QuoteLiteral(unit));
    // A unit missing from the year's dictionary keeps an empty name.
    Grid->SetCells(1, row, wwCDSWork->IsEmpty() ? "" : wwCDSWork->Fields(0)->AsString());
    wwCDSWork->Close();
  }
}

void TwSbcx::ShowUnitDetail(int row) {
  // Row 0 holds the headings and names no unit.
  if (!CheckBoxShow->Checked() || row == 0 || !GridLoaded) return;
  TBusyCursor cursor;
  TControlsDetached noSb(*CDSNoSb), noVer(*CDSNoVer), sb(*CDSSb), zero(*CDSZero);
  // The other pages' datasets stay closed too, so no page can show rows of the previously selected
  // unit.
  for (TClientDataSet* dataSet : {CDSNoSb, CDSNoVer, CDSSb, CDSZero})
    if (dataSet->Active()) dataSet->Close();

  const std::string unit = QuoteLiteral(Grid->Cells(0, row));
  const std::string date = QuoteLiteral(ReportDate);
  const std::string dict = ReportDictTable + YearSuffix;
  // The reports assigned to the unit in the period. TabSheetSb lists them whether received or not;
  // TabSheetNoSb adds the condition that no receipt exists.
  const std::string toSubmit = "select B.BBZD_BH, B.BBZD_MC from HZDWSB" + YearSuffix + " S, " + dict +
                               " B where S.BBZD_ORDE = B.BBZD_ORDE and S.DWZD_BH = " + unit +
                               " and B.BBZD_DATE = " + date;
  TTabSheet* page = PageControl->ActivePage();
  TClientDataSet* opened = nullptr;
  if (page == TabSheetSb) {
    OpenQuery(*CDSSb, toSubmit + " order by B.BBZD_BH");
    opened = CDSSb;
  } else if (page == TabSheetNoSb) {
    OpenQuery(*CDSNoSb, toSubmit + " and not exists (select 1 from HZDWBB" + YearSuffix +
                            " R where R.DWZD_BH = " + unit + " and R.BBZD_DATE = " + date +
                            " and R.BBZD_BH = B.BBZD_BH) order by B.BBZD_BH");
    opened = CDSNoSb;
  } else if (page == TabSheetNoVer) {
    // The period is tested on both tables because the dictionary holds a report once per period;
    // without the second test a report would appear repeatedly.
    OpenQuery(*CDSNoVer, "select B.BBZD_BH, B.BBZD_MC from HZDWBB" + YearSuffix + " R, " + dict +
                             " B where R.BBZD_BH = B.BBZD_BH and R.BBZD_DATE = " + date + " and B.BBZD_DATE = " + date +
                             " and R.DWZD_BH = " + unit + " and R.DWBB_JYBZ = '0' order by B.BBZD_BH");
    opened = CDSNoVer;
  } else if (page == TabSheetZero) {
    // Built before the first statement, so an unusable tag raises before anything is executed.
    const std::string zeroTable = ZeroTableName();
    const std::string number = NumberColumnType(*Client);
    // One of these two does not apply (no table yet, or the table exists) and fails harmlessly.
    // BBBH holds any report code: a code longer than the column would fail the whole insert.
    Client->ExecSql("delete from " + zeroTable);
    Client->ExecSql("create table " + zeroTable + " (BBBH varchar(20) not null, DATA " + number + " null)");
    // One sum per report. A report without stored cells gets no row and so does not appear on the
    // page.
    Client->ExecSql("insert into " + zeroTable + " (BBBH, DATA) select BBZD_BH, sum(DYZD_DATA) from HZDWSJ" + YearSuffix +
                    " where DWZD_BH = " + unit + " and BBZD_DATE = " + date + " group by BBZD_BH");
    // Lists reports whose sum is null or zero within rounding: 0.0000004 rounds to 0 and is
    // listed, 0.01 is not. Values that cancel out, such as 5 and -5, count as zero too.
    OpenQuery(*CDSZero, "select B.BBZD_BH, B.BBZD_MC from " + dict + " B, " + zeroTable +
                            " DWBB where B.BBZD_DATE = " + date +
                            " and DWBB.BBBH = B.BBZD_BH and (DWBB.DATA is null or abs(round(DWBB.DATA,6))<=0.000001)"
                            " order by B.BBZD_BH");
    opened = CDSZero;
  }
  // On an unknown page nothing was opened and there are no columns to label.
  if (opened && opened->FieldCount() >= 2) {
    opened->Fields(0)->SetDisplayLabel(Text("TS_SO_1"));
    opened->Fields(1)->SetDisplayLabel(Text("TS_SO_2"));
  }
}

void TwSbcx::GridSelectCell(TObject*, int, int ARow, bool& CanSelect) {
  CanSelect = true;
  // The grid's own Row still names the old row during this event, so the new one is taken from the
  // argument.
  ShowUnitDetail(ARow);
}

void TwSbcx::PageControlChange(TObject*) { ShowUnitDetail(Grid->Row()); }

void TwSbcx::CheckBoxShowClick(TObject*) {
  if (CheckBoxShow->Checked()) {
    PageControl->SetHeight(kDetailHeight);
    // Row changes made while the pages were hidden loaded nothing, so the current unit is queried
    // now.
    ShowUnitDetail(Grid->Row());
  } else {
    PageControl->SetHeight(0);
  }
}

void TwSbcx::bttnExitClick(TObject*) {
  if (wwCDSWork->Active()) wwCDSWork->Close();
  SetModalResult(mrOk);
}

void TwSbcx::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  SetModalResult(mrCancel);
}

void TwSbcx::FormClose(TObject*, TCloseAction&) {
  try {
    // The table exists just when the TabSheetZero page was used; otherwise the drop fails without
    // effect, like the statements in ShowUnitDetail that do not apply.
    Client->ExecSql("drop table " + ZeroTableName());
  } catch (const std::exception&) {
    // An unusable tag never made a table.
  }
}
