// The receiving engine in file mode on the demo group: what it stores, the
// receipts it writes, the status of each report in the log, and that a
// report either arrives whole or leaves the database as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "common/SubmissionPackage.h"
#include "host/PackageWriter.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "receiving/Dosbjs.h"
#include "receiving/Formsbjsresult.h"
#include "checking/Chkimpdata.h"
#include "tests/support/StatementSweep.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

namespace fs = std::filesystem;
using mvtl::client::DemoColumnId;
using mvtl::client::DemoRowId;

namespace {

// Settings for one engine run. The defaults are a file receive of unit data without checking;
// modes 1 and 2 below are the network fetch and push. Each setter returns the same object, so a
// chain on a temporary can be handed straight to Receive. Keeping that result as a reference past
// the statement would leave it dangling; a copy, as in the case table of the sweep, is fine.
struct TRunOptions {
  int Mode = 0;
  int Kind = 0;
  std::string CategoryCode;
  std::string AmountUnit;
  bool CheckData = false;
  std::function<void(const TSBJS&)> Inspect;

  TRunOptions& WithMode(int mode) { Mode = mode; return *this; }
  // Sets two fields together because the category code matters only with Kind 1. The category then
  // takes the unit's place as owner of the stored cells and in the log lines.
  TRunOptions& ForCategory(const std::string& code) { Kind = 1; CategoryCode = code; return *this; }
  TRunOptions& WithAmountUnit(const std::string& code) { AmountUnit = code; return *this; }
  TRunOptions& Checked() { CheckData = true; return *this; }
  // The callback runs after DoSBJS has returned and before the engine is destroyed, so it may look
  // at the engine's checker but must copy whatever it wants to keep. It does not run when DoSBJS
  // raises.
  TRunOptions& Then(std::function<void(const TSBJS&)> inspect) { Inspect = std::move(inspect); return *this; }
};

// The number is passed as text so that a test can write malformed ones such as "12,5" or leave it
// empty. The last two fields, stored as H_BZBM and L_BZBM, stay empty; tests that need them
// brace-initialise the cell instead.
TPackageCell Cell(int row, int col, const std::string& text, const std::string& number) {
  return {row, col, text, number, "", ""};
}

// A test builds a TPackage, Package() turns it into the unit record the engine works on, Receive()
// runs the engine and returns its log, and Cells() and Receipts() read back what the database then
// holds. Ok(), NetOk() and Failed() build the expected log lines, column padding included, so the
// tests compare whole lines.
class ReceiveEngine : public DbTest {
 protected:
  // The client must speak through the fixture's own Lang, because the expected lines are looked up
  // there as well.
  void SetUp() override { Client().MultLang = &Lang.Lang(); }

  // Writes a package into a sub-folder and reads it back as the dialog would
  // (every report kept, as if the user held every right).
  TDW Package(const TPackage& p, const std::string& sub = "a") {
    // The description is named after the unit code, so two packages of one unit in the same folder
    // overwrite each other. Tests that need both at once pass different sub-folders.
    fs::create_directories(Dir / sub);
    std::string inf = WritePackage(Utf8FromPath(Dir / sub), p.UnitCode + ".inf", p);
    TSubmissionDescription d;
    // An ASSERT cannot be used here, since it returns without a value and this method returns the
    // unit.
    EXPECT_TRUE(ReadSubmissionDescription(inf, Client().FileCodePage, "-", d));
    TDW unit;
    unit.Version = d.Version;
    unit.UnitCode = d.UnitCode;
    unit.UnitName = d.UnitName;
    unit.ReportDate = d.ReportDate;
    unit.DataFile = d.DataFile;
    unit.Reports = d.Reports;
    // Holds every report code in the order of the description. It is filled apart from Reports
    // because a test may later drop entries there, while sections without a name are still
    // identified by their position in this full list.
    for (const TSBBB& r : d.Reports) unit.AllReportCodes.push_back(r.ReportCode);
    return unit;
  }

  static TPackage OneReport(const std::string& unit, int version, const std::string& report,
                            std::vector<TPackageCell> cells) {
    TPackage p;
    p.Version = version;
    p.UnitCode = unit;
    p.UnitName = "unit " + unit;
    // Month 03 with day 00; the cells of such a package are stored under the period 202603, which
    // is what Cells() and Receipts() ask for.
    p.ReportDate = "20260300";
    p.DataFileName = unit + ".dat";
    p.Reports.push_back({report, report + " name", false, std::move(cells), {}});
    return p;
  }

  // Runs the engine with every unit and report selected; returns the log lines.
  std::vector<std::string> Receive(std::vector<TDW>& units, const std::vector<std::string>& reports,
                                   const TRunOptions& options = {}) {
    // The engine takes its work from list views, as in the dialog, so the lists are built here
    // without a form. Multi-select is switched on before rows are added, so that each row can stay
    // selected beside the others.
    TListView unitList(nullptr);
    TListView reportList(nullptr);
    unitList.SetMultiSelect(true);
    reportList.SetMultiSelect(true);
    for (TDW& unit : units) {
      TListItem* row = unitList.Items().Add();
      row->SetCaption(unit.UnitCode);
      // The row holds the address of the caller's element, not a copy. The vector must therefore
      // not grow or move until the run is over.
      row->SetData(&unit);
      row->SetSelected(true);
    }
    for (const std::string& report : reports) {
      TListItem* row = reportList.Items().Add();
      row->SetCaption(report);
      row->SubItems().Add(report + " name");
      row->SetSelected(true);
    }
    // The log and both lists are declared outside the engine's block, so they outlive the engine,
    // which holds plain pointers to them. The returned lines are read once the engine is gone.
    TwSBJSResult log(nullptr);
    log.Client = &Client();
    {
      TSBJS engine;
      engine.Client = &Client();
      engine.LogWindow = &log;
      engine.UnitList = &unitList;
      engine.ReportList = &reportList;
      engine.Mode = options.Mode;
      engine.Kind = options.Kind;
      engine.CategoryCode = options.CategoryCode;
      engine.AmountUnit = options.AmountUnit;
      engine.CheckData = options.CheckData;
      const TStringList& lines = log.MemoJSQK->Lines();
      try {
        engine.DoSBJS();
      } catch (const std::exception&) {
        // The log window is a local and disappears while the exception passes through, so its
        // lines are saved in the fixture first. The statement sweep reads them to learn which
        // reports had been received by then.
        LogBeforeRaise.assign(lines.begin(), lines.end());
        throw;
      }
      if (options.Inspect) options.Inspect(engine);
    }
    const TStringList& lines = log.MemoJSQK->Lines();
    return std::vector<std::string>(lines.begin(), lines.end());
  }

  // The stored cells of one owner and report, "row|column|text|number".
  std::vector<std::string> Cells(const std::string& owner, const std::string& report,
                                 const std::string& table = "HZDWSJ", const std::string& ownerColumn = "DWZD_BH") {
    // Owner and report are bound as parameters, which lets a code such as X'1 be looked up
    // unchanged; just the table and column names are joined into the text. The ordering by row and
    // column id gives a fixed sequence, so tests can compare whole vectors.
    TDataPacket rows = Db().Query("select HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA, H_BZBM, L_BZBM from " + table +
                                      " where " + ownerColumn + " = ? and BBZD_BH = ? and BBZD_DATE = '202603'"
                                      " order by HZD_ORDE, LZD_ORDE",
                                  {owner, report});
    std::vector<std::string> out;
    for (const auto& r : rows.Rows) {
      // A value may come back as null, double, integer or text depending on the column and the
      // backend. All are brought to one written form, so the same expectation holds on both
      // databases; a null shows as "null", distinct from an empty text.
      auto text = [](const TValue& v) {
        if (IsNull(v)) return std::string("null");
        if (auto* d = std::get_if<double>(&v)) return FormatNumber(*d);
        if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        return std::get<std::string>(v);
      };
      std::string line = text(r[0]) + "|" + text(r[1]) + "|" + text(r[2]) + "|" + text(r[3]);
      // The two code columns are added if at least one is set, which keeps ordinary expectations
      // short. With F1 in the first alone, a line ends in "|note|0|F1|null".
      if (!IsNull(r[4]) || !IsNull(r[5])) line += "|" + text(r[4]) + "|" + text(r[5]);
      out.push_back(line);
    }
    return out;
  }
  long long Receipts(const std::string& unit, const std::string& report) {
    // Counts the demo's own receipts too: unit 0101 starts with one for ZCFZ, so a successful
    // receive at another second makes it two.
    return std::stoll(Db().Value("select count(*) from HZDWBB where DWZD_BH = ? and BBZD_BH = ? and BBZD_DATE = '202603'",
                                 {unit, report}));
  }
  // Packages address cells by row and column number, while the stored tables use ids. This
  // translates the numbers into the "row|column" start of a line from Cells().
  static std::string Id(const std::string& report, int row, int col) {
    return DemoRowId(report, "202603", row) + "|" + DemoColumnId(report, "202603", col);
  }
  // The code length is a separate argument because the padding follows the submitted code while
  // the stored code is shown. LR stored as LR2 gets 12 - 2 = 10 spaces after "LR2", not 9. The
  // length must not exceed 12.
  std::string Ok(const std::string& owner, const std::string& shown, int codeLength) {
    return owner + "     " + shown + std::string(12 - codeLength, ' ') + Lang.Text("TSBJS_DSBJSF_3");
  }
  // A unit as the network listings give it.
  static TDW Listed(const std::string& unit) {
    // Carries no data file and no report list: in the network modes the cells come from SBDWSJ by
    // unit code, not from a package.
    TDW record;
    record.Version = 102;
    record.UnitCode = unit;
    return record;
  }
  // One row of SBDWSJ (head office's, or of a unit's own database).
  static void Submit(mvtl::client::TDbBackend& db, const std::string& unit, const std::string& report, int row,
                     int col, const TValue& text, const TValue& number, const TValue& rowCode = TValue{}) {
    // Submitted rows use row and column numbers, unlike the stored cells, which use ids; the
    // engine has to translate between them. The backend is a parameter so that the same insert can
    // fill a unit's own database for the fetch tests.
    db.Exec("insert into SBDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ZB, LZD_ZB, H_BZBM, L_BZBM, DYZD_SJ, DYZD_DATA) "
            "values (?, ?, '202603', ?, ?, ?, null, ?, ?)",
            {unit, report, std::int64_t{row}, std::int64_t{col}, rowCode, text, number});
  }
  void Submit(const std::string& unit, const std::string& report, int row, int col, const TValue& text,
              const TValue& number) {
    // The head-office variant, for the push tests. It leaves both code columns out of the insert.
    Db().Exec("insert into SBDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ZB, LZD_ZB, DYZD_SJ, DYZD_DATA) "
              "values (?, ?, '202603', ?, ?, ?, ?)",
              {unit, report, std::int64_t{row}, std::int64_t{col}, text, number});
  }
  std::string NetOk(const std::string& owner, const std::string& code, bool fetch) {
    // Unlike a file receive, a network line shows and pads the submitted code even when an amount
    // unit stores the report under another one: LR pushed into LR2 is still logged as "LR" with 10
    // spaces.
    return owner + "     " + code + std::string(12 - code.size(), ' ') +
           Lang.Text(fetch ? "TSBJS_DSND_3" : "TSBJS_DSNU_2");
  }

  // A failure status starts further right than a success text: the code is filled up to 18
  // characters instead of 12, so "LR" is followed by 16 spaces.
  std::string Failed(const std::string& owner, const std::string& code, const std::string& status) {
    return owner + "     " + code + std::string(18 - code.size(), ' ') + status;
  }

  // The log's lines when the last Receive raised: what was received before.
  std::vector<std::string> LogBeforeRaise;
  // English is required, because some tests spell out messages such as "Bad cell at row 4, column
  // 2" literally instead of looking them up.
  TTestLang Lang{TTestLang::kEnglish};
  TTempFolder Folder{"mvtl-recv"};
  // Refers to the path inside Folder, so it has to stay declared after it.
  const fs::path& Dir = Folder.Path();
};

TEST_P(ReceiveEngine, VersionOneReportReplacesCellsWritesReceiptAndLogsSuccess) {
  // Three of the six cells are stored. Number 0 without text and text "0" without number both
  // count as empty, and row 99 is not in the dictionary. Of the stored ones, "Cash" gets number 0
  // because it has none, and -3e2 is read as -300.
  TPackage p = OneReport("0101", 1, "ZCFZ",
                         {Cell(4, 1, "Cash", ""), Cell(4, 2, "", "12.5"), Cell(5, 2, "", "0"), Cell(6, 3, "0", ""),
                          Cell(99, 2, "", "7"), Cell(5, 3, "", "-3e2")});
  p.Reports[0].ExtraLines.push_back("");  // a blank line is an empty cell
  std::vector<TDW> units{Package(p)};
  std::vector<std::string> log = Receive(units, {"ZCFZ"});

  // The log starts with a heading and a rule of dashes, then has one line per unit and report, all
  // reports of the first unit before those of the second. With R reports, the line of unit u and
  // report r, both from 0, is at 2 + u * R + r; the later tests index it that way.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], Lang.Text("TSBJS_DSBJS_1"));
  EXPECT_EQ(log[1], std::string(61, '-'));
  EXPECT_EQ(log[2], Ok("0101", "ZCFZ", 4));
  // Empty cells and the cell without a row in the dictionary are not stored;
  // the demo's earlier cells of the report are gone.
  EXPECT_EQ(Cells("0101", "ZCFZ"), (std::vector<std::string>{Id("ZCFZ", 4, 1) + "|Cash|0",
                                                             Id("ZCFZ", 4, 2) + "|null|12.5",
                                                             Id("ZCFZ", 5, 3) + "|null|-300"}));
  // The condition names the exact moment of this receive, so the demo's earlier receipt for the
  // same report is not counted.
  EXPECT_EQ(Db().Count("HZDWBB", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and DWBB_JSRQ = '20260401' and "
                                 "DWBB_JSSJ = '093000' and DWBB_JYBZ = '0'"),
            1);
}

TEST_P(ReceiveEngine, AnonymousSectionsAreNamedInTheDescriptionsFullOrder) {
  TPackage p;
  p.Version = 3;
  p.UnitCode = "0101";
  p.ReportDate = "20260300";
  p.DataFileName = "u.dat";
  // The third field leaves the report code out of the section, so the engine can tell the sections
  // apart just by position. The values 1, 2 and 3 show which section was taken for which report.
  p.Reports = {{"FYMX", "expenses", true, {Cell(3, 2, "", "1")}, {}},
               {"ZCFZ", "balance", true, {Cell(4, 2, "", "2")}, {}},
               {"LR", "income", true, {Cell(3, 2, "", "3")}, {}}};
  TDW unit = Package(p);
  // This shortens Reports but not AllReportCodes. If sections were numbered by the shortened list,
  // ZCFZ would receive the first section and its value 1 instead of 2.
  unit.Reports.erase(unit.Reports.begin());  // the user may not receive FYMX
  std::vector<TDW> units{unit};
  // The selection is in another order than the package on purpose: the log follows the report
  // list, so LR comes first.
  std::vector<std::string> log = Receive(units, {"LR", "ZCFZ"});
  EXPECT_EQ(log[2], Ok("0101", "LR", 2));
  EXPECT_EQ(Cells("0101", "ZCFZ"), std::vector<std::string>{Id("ZCFZ", 4, 2) + "|null|2"});
  EXPECT_EQ(Cells("0101", "LR"), std::vector<std::string>{Id("LR", 3, 2) + "|null|3"});
}

TEST_P(ReceiveEngine, AmountUnitStoresUnderTheStoredCodeFromTheSubmittedSection) {
  // The file has a section LR and none called LR2. The engine must look the section up under the
  // submitted code and store it, with its receipt, under that code plus the amount unit.
  std::vector<TDW> units{Package(OneReport("0201", 1, "LR", {Cell(3, 2, "", "5")}))};
  std::vector<std::string> log = Receive(units, {"LR"}, TRunOptions().WithAmountUnit("2").Checked());
  EXPECT_EQ(log[2], Ok("0201", "LR2", 2));  // only the report code counts for the width
  EXPECT_EQ(Cells("0201", "LR2"), std::vector<std::string>{Id("LR2", 3, 2) + "|null|5"});
  EXPECT_EQ(Receipts("0201", "LR2"), 1);
  EXPECT_TRUE(Cells("0201", "LR").empty());
}

TEST_P(ReceiveEngine, EachFailingReportGetsItsStatusAndTheRunGoesOn) {
  TDW good = Package(OneReport("0101", 1, "ZCFZ", {Cell(4, 2, "", "1")}));
  // Version 7 is one the engine does not know. The unit has its own folder and keeps its earlier
  // cells, which are compared at the end.
  TDW strange = Package(OneReport("0102", 7, "ZCFZ", {Cell(4, 2, "", "1")}), "b");
  std::vector<TDW> units{good, strange};
  const std::vector<std::string> before0102 = Cells("0102", "ZCFZ");
  std::vector<std::string> log = Receive(units, {"LR", "NOPE", "XJLL", "ZCFZ"});
  // Two lines, then four for each unit. The statuses also show the order of the tests: 0102 has an
  // unknown version, yet XJLL gets the status for a report it does not submit, so that question is
  // settled before the version is looked at. NOPE fails earlier still, as a report that does not
  // exist.
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(log[2], Failed("0101", "LR", Lang.Text("TSBJS_DSFOT_4", good.DataFile)));
  EXPECT_EQ(log[3], Failed("0101", "NOPE", Lang.Text("TSBJS_DSFOT_1")));
  EXPECT_EQ(log[4], Failed("0101", "XJLL", Lang.Text("TSBJS_DSFOT_4", good.DataFile)));
  EXPECT_EQ(log[5], Ok("0101", "ZCFZ", 4));
  EXPECT_EQ(log[8], Failed("0102", "XJLL", Lang.Text("TSBJS_DSFOT_2")));  // 0102 does not submit XJLL
  EXPECT_EQ(log[9], Failed("0102", "ZCFZ", Lang.Text("TSBJS_DSFOT_3")));  // unknown version
  EXPECT_EQ(Cells("0102", "ZCFZ"), before0102);
}

TEST_P(ReceiveEngine, EmptySectionStoresTheReportEmptyWithAReceipt) {
  TPackage noMarker = OneReport("0101", 1, "ZCFZ", {});
  TPackage v3 = OneReport("0102", 3, "ZCFZ", {});
  // A filled section follows the empty one, so reading past the end of ZCFZ would show up as LR's
  // cell stored under ZCFZ.
  v3.Reports.push_back({"LR", "income", false, {Cell(3, 2, "", "9")}, {}});
  std::vector<TDW> units{Package(noMarker), Package(v3, "b")};
  {
    // Without the marker line two below its header the section has no cells.
    TStringList lines;
    lines.LoadFromFile(units[0].DataFile, Client().FileCodePage);
    // Index 2 is the third line, as the header is at 0. The cell line added next is valid in
    // itself, so ZCFZ can come out empty for no other reason than the absent marker.
    lines.Delete(2);
    lines.Add("HZD_ZB=4;LZD_ZB=2;DYZD_SJ=;DYZD_DATA=1;H_BZBM=;L_BZBM=;");
    lines.SaveToFile(units[0].DataFile, Client().FileCodePage);
  }
  // The demo must have cells here first; otherwise finding none after the receive would prove
  // nothing.
  ASSERT_FALSE(Cells("0101", "ZCFZ").empty());
  std::vector<std::string> log = Receive(units, {"ZCFZ"});
  EXPECT_EQ(log[2], Ok("0101", "ZCFZ", 4));
  EXPECT_EQ(log[3], Ok("0102", "ZCFZ", 4));
  EXPECT_TRUE(Cells("0101", "ZCFZ").empty());
  EXPECT_TRUE(Cells("0102", "ZCFZ").empty());
  EXPECT_EQ(Receipts("0101", "ZCFZ"), 2);  // the demo's and this one
  EXPECT_EQ(Receipts("0102", "ZCFZ"), 2);
}

TEST_P(ReceiveEngine, BadCellRollsTheReportBackWithTheCellsErrorText) {
  struct Case {
    TPackageCell bad;
  };
  // Row or column 0, a decimal comma, a number beyond the range of a double, a leading space and a
  // hexadecimal number. The last two are accepted by the C library's strtod, so the engine's
  // reading of numbers has to be stricter than that.
  const Case cases[] = {{Cell(0, 2, "zero", "1")},  {{0, 2, "x", "1", "", ""}}, {Cell(4, 0, "", "1")},
                        {Cell(4, 2, "t", "12,5")}, {Cell(4, 2, "", "1e999")},  {Cell(4, 2, "", " 5")},
                        {Cell(4, 2, "", "0x10")}};
  const std::vector<std::string> before = Cells("0101", "ZCFZ");
  for (const Case& c : cases) {
    // The bad cell stands between two good ones, so the first has already been handled when the
    // error comes. Finding the old cells unchanged afterwards shows that it was undone as well.
    TPackage p = OneReport("0101", 1, "ZCFZ", {Cell(4, 1, "good", ""), c.bad, Cell(5, 2, "", "3")});
    std::vector<TDW> units{Package(p)};
    std::vector<std::string> log = Receive(units, {"ZCFZ"});
    std::string row = std::to_string(c.bad.Row);
    std::string col = std::to_string(c.bad.Col);
    EXPECT_EQ(log[2], Failed("0101", "ZCFZ", "Bad cell at row " + row + ", column " + col + ": " + c.bad.Text))
        << c.bad.Number;
    EXPECT_EQ(Cells("0101", "ZCFZ"), before) << c.bad.Number;
    // The one receipt is the demo's own; the refused report has added none.
    EXPECT_EQ(Receipts("0101", "ZCFZ"), 1) << c.bad.Number;
  }
  // A row text that is not an integer is shown as it stood in the file.
  TPackage p = OneReport("0101", 1, "ZCFZ", {});
  // A TPackageCell holds its row as an integer and cannot express "4a", so the line is written
  // raw.
  p.Reports[0].ExtraLines.push_back("HZD_ZB=4a;LZD_ZB=2;DYZD_SJ=t;DYZD_DATA=1;H_BZBM=;L_BZBM=;");
  std::vector<TDW> units{Package(p)};
  EXPECT_EQ(Receive(units, {"ZCFZ"})[2],
            Failed("0101", "ZCFZ", "Bad cell at row 4a, column 2: t"));
  // A text longer than its column is refused by both databases alike, and
  // the error names it.
  const std::string wideText(256, 'w');
  std::vector<TDW> wide{Package(OneReport("0101", 1, "ZCFZ", {Cell(4, 1, "good", ""), Cell(4, 2, wideText, "")}))};
  // The whole message is cut at 255 characters, not just the text. "Bad cell at row 4, column 2: "
  // takes 29 of them, which leaves 226 of the 256 letters.
  EXPECT_EQ(Receive(wide, {"ZCFZ"})[2],
            Failed("0101", "ZCFZ", ("Bad cell at row 4, column 2: " + wideText).substr(0, 255)));
  EXPECT_EQ(Cells("0101", "ZCFZ"), before);
  // A filled text longer than 255 characters is cut there.
  const std::string longText(300, 'x');
  TPackage cut = OneReport("0101", 3, "ZCFZ", {{0, 2, longText, "", "", ""}});
  std::vector<TDW> cutUnits{Package(cut)};
  const std::string line = Receive(cutUnits, {"ZCFZ"})[2];
  // 13 characters for owner and code, 14 spaces because 18 - 4 = 14, and 255 of message: 282 in
  // all.
  EXPECT_EQ(line.size(), std::string("0101     ZCFZ").size() + 14 + 255);
}

TEST_P(ReceiveEngine, ReceiptsOfDifferentSecondsStayAndOfOneSecondAreReplaced) {
  std::vector<TDW> units{Package(OneReport("0102", 3, "LR", {Cell(3, 2, "", "1")}))};
  int second = 0;
  // The clock reads the variable by reference, so changing it between runs moves the time. The
  // first two runs share 09:30:00 and leave one receipt; the third, a second later, adds another.
  Client().SetClock([&second] { return TAppClient::TClockTime{2026, 4, 1, 9, 30, second}; });
  Receive(units, {"LR"});
  Receive(units, {"LR"});
  EXPECT_EQ(Receipts("0102", "LR"), 1);
  second = 1;
  Receive(units, {"LR"});
  EXPECT_EQ(Receipts("0102", "LR"), 2);
}

TEST_P(ReceiveEngine, AReceiptAcrossMidnightCarriesTheDateAndTimeOfOneMoment) {
  std::vector<TDW> units{Package(OneReport("0102", 3, "LR", {Cell(3, 2, "", "1")}))};
  // Each reading of the clock is one second later: the client takes one
  // before midnight when it is set, the receipt the next one.
  std::vector<TAppClient::TClockTime> moments = {{2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0},
                                                 {2027, 1, 1, 0, 0, 1}, {2027, 1, 1, 0, 0, 2}};
  // Each call moves to the next moment and then stays on the last, so further readings cannot run
  // off the end. Taking date and time from two separate readings would give "20270101 000001", or
  // "20261231 000000" across midnight, instead of the expected pair.
  size_t reading = 0;
  Client().SetClock([&] { return moments[std::min(reading++, moments.size() - 1)]; });
  Receive(units, {"LR"});
  EXPECT_EQ(Db().Value("select DWBB_JSRQ || ' ' || DWBB_JSSJ from HZDWBB where DWZD_BH = '0102' and BBZD_BH = 'LR' "
                       "and BBZD_DATE = '202603'"),
            "20270101 000000");
}

TEST_P(ReceiveEngine, CategoryDataGoesToTheCategoryWithoutReceipt) {
  std::vector<TDW> units{Package(OneReport("0101", 1, "ZCFZ", {Cell(4, 2, "", "8")}))};
  // The whole table is counted, not one unit's rows, so a receipt written under the category code
  // would be noticed too.
  const long long receipts = Db().Count("HZDWBB");
  std::vector<std::string> log = Receive(units, {"ZCFZ"}, TRunOptions().ForCategory("02").Checked());
  EXPECT_EQ(log[0], Lang.Text("TSBJS_DSBJS_2"));
  EXPECT_EQ(log[2], Ok("02", "ZCFZ", 4));
  EXPECT_EQ(Cells("02", "ZCFZ", "HZHZSJ", "LBZD_BH"), std::vector<std::string>{Id("ZCFZ", 4, 2) + "|null|8"});
  EXPECT_EQ(Db().Count("HZDWBB"), receipts);
}

TEST_P(ReceiveEngine, CheckerIsMadeOnceWithTheFirstUnitsFolder) {
  std::vector<TDW> units{Package(OneReport("0101", 3, "ZCFZ", {Cell(4, 2, "", "1")}), "first"),
                         Package(OneReport("0102", 3, "ZCFZ", {Cell(4, 2, "", "2")}), "second")};
  const std::string file = Lang.Text("TCID_TCID_1");
  // Both folders get a file of the same name, but with different report codes. The code the
  // checker holds at the end tells which folder it was made from: ZCFZ for the first, LR for the
  // second.
  std::ofstream(Dir / "first" / file) << "[BB-1]\nBBBH=ZCFZ\nDWBH=0109\nH=1\nCH=1\n";
  std::ofstream(Dir / "second" / file) << "[BB-1]\nBBBH=LR\nDWBH=0109\nH=1\nCH=1\n";
  std::string used;
  // The code is copied out because the checker is gone once Receive returns. A failing ASSERT
  // leaves just the callback; the string then stays empty and the comparison after the run fails
  // too.
  Receive(units, {"ZCFZ"}, TRunOptions().Checked().Then([&](const TSBJS& e) {
                              ASSERT_NE(e.CheckerInUse(), nullptr);
                              ASSERT_EQ(e.CheckerInUse()->FormatChanges().size(), 1u);
                              used = e.CheckerInUse()->FormatChanges()[0].BBBH;
                            }));
  EXPECT_EQ(used, "ZCFZ");
}

TEST_P(ReceiveEngine, QuotesInCodesAndValuesReachTheDatabaseIntact) {
  // The unit has to exist and, through the next insert, be assigned the report. Without that the
  // receive would stop at those checks and the quoted values would never reach the storing
  // statements.
  Db().Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC) values "
            "('D00000099', ?, 'quote', '2', '1', 'q')",
            {std::string("X'1")});
  Db().Exec("insert into HZDWSB (DWZD_BH, BBZD_ORDE) values (?, ?)",
            {std::string("X'1"), mvtl::client::DemoReportId("ZCFZ", "202603")});
  // Each value has a quote that would end an SQL literal if it were joined into the statement, and
  // the last goes on with a statement end and a comment sign.
  TPackage p = OneReport("X'1", 3, "ZCFZ", {{4, 1, "O'Neil", "", "a'b", "c';--"}});
  p.DataFileName = "x.dat";
  std::vector<TDW> units{Package(p)};
  std::vector<std::string> log = Receive(units, {"ZCFZ"});
  EXPECT_EQ(log[2], Ok("X'1", "ZCFZ", 4));
  EXPECT_EQ(Cells("X'1", "ZCFZ"), std::vector<std::string>{Id("ZCFZ", 4, 1) + "|O'Neil|0|a'b|c';--"});
  EXPECT_EQ(Receipts("X'1", "ZCFZ"), 1);
}

TEST_P(ReceiveEngine, UnreadableDataFileFailsEverySelectedReportOfTheUnit) {
  TDW unit = Package(OneReport("0101", 1, "ZCFZ", {Cell(4, 2, "", "1")}));
  // The file is removed after the description was read, so the failure comes inside the engine. LR
  // has no section in this package, yet it gets the same file status as ZCFZ, not the one for an
  // absent section.
  fs::remove(PathFromUtf8(unit.DataFile));
  std::vector<TDW> units{unit};
  std::vector<std::string> log = Receive(units, {"LR", "ZCFZ"});
  const std::string status = Lang.Text("TSBJS_DSBJSF_1") + unit.DataFile;
  EXPECT_EQ(log[2], Failed("0101", "LR", status));
  EXPECT_EQ(log[3], Failed("0101", "ZCFZ", status));
}

// Each report is a unit of work: whatever statement, commit or begin is
// refused, a report the log calls received is stored whole with its receipt
// (and a pushed report's submitted rows are gone), and every other report is
// as it was.
TEST_P(ReceiveEngine, AFailureAtAnyStatementLeavesEachReportWholeOrAsItWas) {
  TPackage two = OneReport("0101", 1, "ZCFZ", {Cell(4, 2, "", "1"), Cell(5, 2, "", "2")});
  two.Reports.push_back({"LR", "LR name", false, {Cell(3, 2, "", "3")}, {}});
  std::vector<TDW> files{Package(two, "two"), Package(OneReport("0102", 3, "ZCFZ", {Cell(4, 2, "", "4")}), "v3")};
  std::vector<TDW> category{Package(OneReport("0101", 1, "ZCFZ", {Cell(4, 2, "", "8")}), "category")};
  auto unitDb = Db().CreateUnitDb("0201");
  Submit(*unitDb, "0201", "LR", 3, 2, TValue{}, 41.5);
  std::vector<TDW> fetched{Listed("0201")};
  std::vector<TDW> pushed{Listed("0102"), Listed("0201")};
  // One text for each way of receiving: from files, by fetch and by push. A line that ends in one
  // of them is taken as the log's claim that the report was stored.
  const std::string successes[] = {Lang.Text("TSBJS_DSBJSF_3"), Lang.Text("TSBJS_DSND_3"), Lang.Text("TSBJS_DSNU_2")};
  // The owner and report of every line the log calls a success.
  auto received = [&](const std::vector<std::string>& log) {
    TStoredUnits units;
    // Starts behind the heading and the rule. The length is compared first because the subtraction
    // would wrap round for a line shorter than the text. A line such as "0101     ZCFZ ..." gives
    // the entry "0101", a tab and "ZCFZ".
    for (std::size_t i = 2; i < log.size(); ++i)
      for (const std::string& ok : successes)
        if (log[i].size() > ok.size() && log[i].compare(log[i].size() - ok.size(), ok.size(), ok) == 0) {
          std::istringstream words(log[i]);
          std::string owner, report;
          words >> owner >> report;
          units.insert(owner + "\t" + report);
        }
    return units;
  };
  // Units is a pointer to one of the vectors above, which therefore have to outlive the table;
  // Receive puts the addresses of their elements into its list rows.
  struct TCase {
    const char* Name;
    std::vector<TDW>* Units;
    std::vector<std::string> Reports;
    TRunOptions Options;
    std::function<void()> Before;
  };
  // The four cases cover both kinds of owner and all three modes. The push fills head office's
  // SBDWSJ first, and 0201 has nothing there for ZCFZ, so a report that fails even without a fault
  // is part of the sweep.
  const std::vector<TCase> cases = {
      {"unit data of several reports", &files, {"LR", "ZCFZ"}, {}, nullptr},
      {"category data", &category, {"ZCFZ"}, TRunOptions().ForCategory("02"), nullptr},
      {"fetch", &fetched, {"LR"}, TRunOptions().WithMode(1), nullptr},
      {"push", &pushed, {"LR", "ZCFZ"}, TRunOptions().WithMode(2), [&] {
         Submit("0102", "LR", 3, 2, TValue{}, 1.0);
         Submit("0102", "ZCFZ", 4, 2, TValue{}, 2.0);
         Submit("0201", "LR", 3, 2, TValue{}, 5.0);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Before) c.Before();
    // The sweep gets two views to compare: Run returns what the log claims was received, and
    // UnitOf sorts the rows of the stored, category, receipt and submitted tables by owner and
    // report.
    TSweepPath path;
    path.Run = [&] {
      try {
        return received(Receive(*c.Units, c.Reports, c.Options));
      } catch (const std::exception&) {
        // A refused query ends the run at the frame; what was logged by then stands.
        return received(LogBeforeRaise);
      }
    };
    path.UnitOf = OwnerReportUnits({"HZDWSJ", "HZHZSJ", "HZDWBB", "SBDWSJ"});
    SweepStatements(Db(), path);
  }
}

// A connection lost half-way: the log keeps what was stored before and says
// that the report under way and the rest were not received.
TEST_P(ReceiveEngine, ALostConnectionIsLoggedAfterTheReportsStoredBeforeIt) {
  if (GetParam() != TBackend::PostgreSQL) GTEST_SKIP() << "an embedded database cannot lose its connection";
  // The second receipt takes the receiving connection down with it.
  Db().Exec("delete from HZDWBB");
  // The trigger fires after the insert and counts the new row as well. The first receipt makes one
  // and passes; the second makes two and ends the session that is inserting it. The table had to
  // be emptied before, or the demo's receipts would set it off at the first report.
  Db().Exec("create function LOSE_CONNECTION() returns trigger language plpgsql as $$ begin "
            "if (select count(*) from HZDWBB) > 1 then perform pg_terminate_backend(pg_backend_pid()); end if; "
            "return null; end $$");
  Db().Exec("create trigger LOSE_CONNECTION after insert on HZDWBB for each row execute function LOSE_CONNECTION()");
  TPackage p = OneReport("0101", 3, "ZCFZ", {Cell(4, 2, "", "1")});
  for (const char* report : {"LR", "XJLL"}) p.Reports.push_back({report, "", false, {Cell(3, 2, "", "2")}, {}});
  std::vector<TDW> units{Package(p)};
  const std::vector<std::string> log = Receive(units, {"ZCFZ", "LR", "XJLL"});
  // Heading, rule, the stored ZCFZ and one line for the loss. That line names LR, the report under
  // way; XJLL gets no line of its own.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], Ok("0101", "ZCFZ", 4));
  EXPECT_EQ(log[3], Lang.Text("TSBJS_LOST_1", "0101 LR"));
  // Read through the test's own connection, since the client's is gone. LR's receipt had been
  // inserted but went with the session before any commit.
  EXPECT_EQ(Db().Value("select string_agg(BBZD_BH, ',') from HZDWBB"), "ZCFZ");
  EXPECT_TRUE(Client().ConnectionLost());
}

// A report the database refuses for a cause outside the report (another
// program holding the database, a full disk) says so in its log line, and
// nothing of it is stored.
TEST_P(ReceiveEngine, ARefusalForACauseOutsideTheReportNamesTheCause) {
  const bool sqlite = GetParam() == TBackend::SQLite;
  // Make sets the obstacle up just before the receive and Mend removes it right after. Cause is
  // the text with which the log line must end.
  struct TCase {
    std::string Name, Cause;
    std::function<void()> Make, Mend;
  };
  const std::vector<TCase> cases = {
      {"disk full", Lang.Text("Public_DbFull"),
       [&] {
         if (sqlite) {
           // No free page is left to take, and none may be added.
           Db().Exec("VACUUM");
           // SQLite keeps this limit per connection, so it has to be set on the client's, the one
           // that will store the report. With the limit equal to the present page count the file
           // cannot grow.
           Client().Backend().Script("PRAGMA max_page_count = " + Db().Value("PRAGMA page_count"));
         } else {
           Db().Exec("create function REFUSE() returns trigger language plpgsql as $$ begin "
                     "raise exception 'no space left' using errcode = 'disk_full'; end $$");
           Db().Exec("create trigger REFUSE before insert on HZDWSJ for each row execute function REFUSE()");
         }
       },
       [&] {
         if (sqlite) Client().Backend().Script("PRAGMA max_page_count = 1073741823");
         else Db().Exec("drop function REFUSE() cascade");
       }},
      {"held by another program",
       Lang.Text(sqlite ? "Public_DbBusyFor" : "Public_DbBusy", std::to_string(kDbBusySeconds)),
       [&] {
         if (sqlite) {
           // The timeout also belongs to the client's connection. The message still names the
           // usual number of seconds, kDbBusySeconds, not these 50 milliseconds.
           Client().Backend().Script("PRAGMA busy_timeout = 50");  // the test need not wait the whole time
           // Takes the write lock on the test's connection and keeps it until Mend commits. The
           // client can still read meanwhile, but its writes are refused.
           Db().Exec("BEGIN IMMEDIATE");
         } else {
           Db().Exec("create function REFUSE() returns trigger language plpgsql as $$ begin "
                     "raise exception 'lock held' using errcode = 'lock_not_available'; end $$");
           Db().Exec("create trigger REFUSE before insert on HZDWSJ for each row execute function REFUSE()");
         }
       },
       [&] {
         // Ending the transaction releases the lock. On PostgreSQL, cascade removes the trigger
         // together with its function.
         if (sqlite) Db().Exec("COMMIT");
         else Db().Exec("drop function REFUSE() cascade");
       }},
  };
  // Rows enough that the report's cells need pages the database does not have.
  Db().Exec("with recursive n(x) as (select 9 union all select x + 1 from n where x < 300) "
            "insert into HZHZD (BBZD_BH, BBZD_DATE, HZD_ORDE, HZD_ZB, HZD_MC) "
            "select 'ZCFZ', '202603', 'HX' || x, x, 'row' from n");
  // Rows 4 to 300 make 297 cells of 200 characters, over 59,000 characters of text, more than the
  // pages at hand can take.
  std::vector<TPackageCell> cells;
  for (int row = 4; row <= 300; ++row) cells.push_back(Cell(row, 2, std::string(200, 'x'), "1"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::string> before = Cells("0101", "ZCFZ");
    std::vector<TDW> units{Package(OneReport("0101", 1, "ZCFZ", cells))};
    c.Make();
    const std::vector<std::string> log = Receive(units, {"ZCFZ"});
    // Mended before the first assertion, because a failing ASSERT leaves the test at once and
    // would otherwise leave the lock or trigger in place.
    c.Mend();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].rfind("0101", 0), 0u) << log[2];
    // Compares the end of the line with the cause. The minimum keeps the start position at 0 or
    // above when the line is shorter than the expected text; the comparison then simply fails.
    EXPECT_EQ(log[2].substr(log[2].size() - std::min(log[2].size(), c.Cause.size())), c.Cause) << log[2];
    EXPECT_EQ(Cells("0101", "ZCFZ"), before);
  }
}

TEST_P(ReceiveEngine, ARefusedCommitIsLoggedWithItsStep) {
  std::vector<TDW> units{Package(OneReport("0101", 1, "ZCFZ", {Cell(4, 2, "", "1")}))};
  // The staging commit fails...
  Client().FailNextCommit();
  EXPECT_EQ(Receive(units, {"ZCFZ"})[2], Failed("0101", "ZCFZ", Lang.Text("TSBJS_DSFOT_6")));
  // ...or, for a report without cells (no staging), the storing commit.
  std::vector<TDW> empty{Package(OneReport("0101", 3, "ZCFZ", {}), "empty")};
  Client().FailNextCommit();
  // A report with cells is committed twice, first the staging and then the storing, so the first
  // commit to fail is a different one in the two halves of this test and the status tells them
  // apart.
  EXPECT_EQ(Receive(empty, {"ZCFZ"})[2], Failed("0101", "ZCFZ", Lang.Text("TSBJS_DST_1")));
}

TEST_P(ReceiveEngine, ACellTheDatabaseRefusesOnlyWhenTheStagedRowsAreSentStoresNothingOfTheReport) {
  // A rule of the database the client cannot know of: its refusal comes at
  // the staging commit, after every insert had succeeded.
  Db().RefuseStagedDataFrom(1000);
  // The value 1 is acceptable to the rule and 5000 is not, so one of the two cells alone could
  // have been stored. The old cells and the receipt count must both be unchanged.
  std::vector<TDW> units{Package(OneReport("0101", 3, "ZCFZ", {Cell(4, 2, "", "1"), Cell(5, 2, "", "5000")}))};
  const std::vector<std::string> cells = Cells("0101", "ZCFZ");
  ASSERT_FALSE(cells.empty());
  const long long receipts = Db().Count("HZDWBB");
  EXPECT_EQ(Receive(units, {"ZCFZ"})[2], Failed("0101", "ZCFZ", Lang.Text("TSBJS_DSFOT_6")));
  EXPECT_EQ(Cells("0101", "ZCFZ"), cells);
  EXPECT_EQ(Db().Count("HZDWBB"), receipts);
  // A transaction left open by the refused commit would get in the way of the next report, which
  // the rest of the test then receives normally with 7, a value below the limit.
  EXPECT_FALSE(Client().InTransaction());
  // The next report of the run arrives as usual.
  std::vector<TDW> good{Package(OneReport("0101", 3, "ZCFZ", {Cell(4, 2, "", "7")}), "good")};
  EXPECT_EQ(Receive(good, {"ZCFZ"})[2], Ok("0101", "ZCFZ", 4));
  EXPECT_EQ(Cells("0101", "ZCFZ"), std::vector<std::string>{Id("ZCFZ", 4, 2) + "|null|7"});
}

TEST_P(ReceiveEngine, AReportCostsFixedStatementsPlusOnePerNonEmptyCell) {
  auto statementsFor = [&](int cells) {
    std::vector<TPackageCell> list;
    // Fills rows 4 to 8 of one column before moving to the next, so the cells do not collide: the
    // 13th is at row 6, column 3.
    for (int i = 0; i < cells; ++i) list.push_back(Cell(4 + i % 5, 1 + i / 5, "", std::to_string(i + 1)));
    list.push_back(Cell(6, 3, "", ""));  // empty lines cost nothing
    list.push_back(Cell(7, 3, "0", "0"));
    // Odd counts use version 1 and even ones version 3. Comparing 3 with 8 cells therefore also
    // shows that the fixed part is the same for both formats.
    std::vector<TDW> units{Package(OneReport("0101", cells % 2 ? 1 : 3, "ZCFZ", list))};
    // Reset after the package is written, so the count covers the receive alone.
    Client().ResetCounts();
    Receive(units, {"ZCFZ"});
    return Client().Counts().Statements();
  };
  statementsFor(1);  // the connection makes its staging table on first use
  const long three = statementsFor(3);
  // Five more cells must cost exactly five more statements, and ten more cells ten; an extra
  // statement per empty line or per column would break these sums.
  EXPECT_EQ(statementsFor(8), three + 5);
  EXPECT_EQ(statementsFor(13), three + 10);
}

// ---- network fetch and push ----

TEST_P(ReceiveEngine, FetchReadsEachUnitsOwnDatabaseAndLogsAUnitThatCannotBeAttached) {
  auto unitDb = Db().CreateUnitDb("0201");
  // These rows exist only in the unit's own database, so finding them at head office afterwards
  // proves that the fetch read from there. The second has a text but no number, and is stored with
  // number 0.
  Submit(*unitDb, "0201", "LR", 3, 2, TValue{}, 41.5);
  Submit(*unitDb, "0201", "LR", 4, 2, std::string("note"), TValue{}, std::string("F1"));
  std::vector<TDW> units{Listed("0102"), Listed("0201")};  // 0102 has no database of its own
  // The unit without a database comes first, so the success of 0201 also shows that a failed
  // attach does not stop the run. The checker is made in this mode too, but with no format
  // changes.
  std::vector<std::string> log = Receive(units, {"LR"}, TRunOptions().WithMode(1).Checked().Then([](const TSBJS& e) {
                                                        ASSERT_NE(e.CheckerInUse(), nullptr);
                                                        EXPECT_TRUE(e.CheckerInUse()->FormatChanges().empty());
                                                      }));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], Failed("0102", "LR", Lang.Text("TSBJS_DSND_1")));
  EXPECT_EQ(log[3], NetOk("0201", "LR", true));
  EXPECT_EQ(Cells("0201", "LR"), (std::vector<std::string>{Id("LR", 3, 2) + "|null|41.5",
                                                            Id("LR", 4, 2) + "|note|0|F1|null"}));
  EXPECT_EQ(Receipts("0201", "LR"), 1);
}

TEST_P(ReceiveEngine, PushSkipsEmptyCellsInTheDatabaseAndStoresTheRest) {
  const TValue null{};
  struct Row {
    int row;
    TValue text, number;
  };
  // The first four rows count as empty: no text, a blank or "0", together with no number or one no
  // larger than 0.000001 in size. The last three are kept for one reason each: 0.00001 is large
  // enough, "x" is a real text, and 2 is a real number beside the text "0".
  const Row rows[] = {
      {3, null, null},          {4, std::string(" "), 0.0000004}, {5, std::string("0"), -0.000001},
      {6, std::string(""), null}, // skipped, all of these
      {3, null, 0.00001},       {4, std::string("x"), null},      {5, std::string("0"), 2.0},
  };
  int col = 1;
  // The counter sends the first four rows to column 2 and the other three to column 3. Rows 3, 4
  // and 5 occur in both groups, so the column in the result shows which of the two was stored.
  for (const Row& r : rows) Submit("0102", "LR", r.row, col++ > 4 ? 3 : 2, r.text, r.number);
  std::vector<TDW> units{Listed("0102")};
  std::vector<std::string> log = Receive(units, {"LR"}, TRunOptions().WithMode(2));
  EXPECT_EQ(log[2], NetOk("0102", "LR", false));
  EXPECT_EQ(Cells("0102", "LR"), (std::vector<std::string>{Id("LR", 3, 3) + "|null|0.00001", Id("LR", 4, 3) + "|x|0",
                                                            Id("LR", 5, 3) + "|0|2"}));
}

TEST_P(ReceiveEngine, PushStatusTextsOfEveryStep) {
  Submit("0102", "LR", 3, 2, TValue{}, 1.0);
  // An infinite number can be held in the column but not written as a decimal, which makes this
  // report fail after it has passed the earlier checks.
  Submit("0102", "ZCFZ", 4, 2, TValue{}, std::numeric_limits<double>::infinity());
  Submit("0201", "LR", 3, 2, TValue{}, 5.0);
  auto key = [&](int n) { return Lang.Text("TSBJS_DSNUOT_" + std::to_string(n)); };
  std::vector<TDW> units{Listed("0102")};
  std::vector<std::string> log = Receive(units, {"LR", "LR2", "NOPE", "XJLL", "ZCFZ"}, TRunOptions().WithMode(2));
  EXPECT_EQ(log[2], NetOk("0102", "LR", false));
  EXPECT_EQ(log[3], Failed("0102", "LR2", key(2)));   // 0102 does not submit LR2
  EXPECT_EQ(log[4], Failed("0102", "NOPE", key(1)));  // no such report
  EXPECT_EQ(log[6], Failed("0102", "ZCFZ", key(6)));  // a number without a written form
  // With an amount unit the stored report must exist too.
  std::vector<TDW> beijing{Listed("0201")};
  // LR3 does not exist, so the push is refused before the submitted row is touched; the next call
  // pushes that same row into LR2.
  EXPECT_EQ(Receive(beijing, {"LR"}, TRunOptions().WithMode(2).WithAmountUnit("3"))[2], Failed("0201", "LR", key(1)));
  EXPECT_EQ(Receive(beijing, {"LR"}, TRunOptions().WithMode(2).WithAmountUnit("2"))[2], NetOk("0201", "LR", false));
  EXPECT_EQ(Cells("0201", "LR2"), std::vector<std::string>{Id("LR2", 3, 2) + "|null|5"});
  // Nothing submitted for the period; then a failed commit; then no table to read.
  std::vector<TDW> units0201{Listed("0201")};
  EXPECT_EQ(Receive(units0201, {"ZCFZ"}, TRunOptions().WithMode(2))[2], Failed("0201", "ZCFZ", key(4)));
  Client().FailNextCommit();
  EXPECT_EQ(Receive(units0201, {"LR"}, TRunOptions().WithMode(2))[2], Failed("0201", "LR", key(7)));
  // The faults are cleared so that the last status can come from the dropped table alone. Dropping
  // it stands at the end because no push can read its rows afterwards.
  Client().ClearFaults();
  Db().Exec("drop table SBDWSJ");
  EXPECT_EQ(Receive(units0201, {"LR"}, TRunOptions().WithMode(2))[2], Failed("0201", "LR", key(3)));
}

MVTL_DB_TEST(ReceiveEngine);

}  // namespace
