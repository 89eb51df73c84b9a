// The eight imports through their commands: round trips with the exports,
// what each kind does with a line, dropped lines, refusals, and that a failure
// anywhere stores nothing of the file.
#include <algorithm>

#include "tests/exchange/Fixture.h"
#include "tests/support/StatementSweep.h"

namespace {

// Drives the import commands through a scripted desktop and compares the database before and
// after. A test puts rows in place, hands the command a file, either bytes written by Import or an
// earlier export reopened with desktop.Open, and then checks the return code, the last message box
// and the tables. The file name and the answer to the box are queued before the command is called,
// because the command runs to its end without returning to the test. Tables are read back with
// plain SQL, so an import is not judged by the matching export alone.
class ImportCommand : public ExchangeTest {
 protected:
  // One DG code with two details, numbered 1 and 2, and one FX code with two rows that differ in
  // their first coordinate, 4 and 5. The second FX row ends in an empty value, so the round trip
  // also covers a line that ends with a TAB.
  void SeedDefinitions() {
    Db().Exec("insert into HZDGSM values ('D1', 'Text', 'ZCFZ', 'bk', 'lx', 'ly', '02', 'wz', 'xs', 'dy')");
    for (const char* seq : {"1", "2"})
      Db().Exec("insert into HZDGSZ values ('ZCFZ', 'D1', ?, '3', 'lz', 'fl', 'hj', 'bt', 'bz', 'kd')",
                {TValue(std::string(seq))});
    Db().Exec("insert into HZFXB values ('F1', 'Name', '02', '0101', 'h', 'l', 'f')");
    Db().Exec("insert into HZFXDY values ('F1', 'C', 'Col', 4, 2, 'H4', 'L2', 'ZCFZ', 'dz', 'XJ')");
    Db().Exec("insert into HZFXDY values ('F1', 'C', 'Col', 5, 2, 'H5', 'L2', 'ZCFZ', 'dz', '')");
  }
  // HZDWSB holds the report's internal number, so the join is needed to get its code and to select
  // by date. The fixed order lets a test compare the result with a literal list.
  std::vector<std::string> UnitReports(const std::string& date = "202603") {
    return Rows("select S.DWZD_BH, B.BBZD_BH from HZDWSB S join HZBBZD B on B.BBZD_ORDE = S.BBZD_ORDE "
                "where B.BBZD_DATE = '" + date + "' order by S.DWZD_BH, B.BBZD_BH");
  }
  // The unit-report import refuses its file while links exist for the working date, so a test that
  // expects lines to be stored clears 202603 first. Links of other dates stay.
  void ClearUnitReports() {
    Db().Exec("delete from HZDWSB where BBZD_ORDE in (select BBZD_ORDE from HZBBZD where BBZD_DATE = '202603')");
  }
  // The position at which the last progress window stopped. -1 means that no progress was shown,
  // which keeps it apart from an import that stored 0 lines.
  int Steps() const { return Progress().empty() ? -1 : Progress().back().Position; }
};

// Queries run once before the export and again after the import, and both results must be equal.
// Changes run in between, so that the import has something to restore.
struct TRoundTrip {
  std::string Name;
  TCommand Export, Import;
  std::vector<std::string> Queries;  // what must come back
  std::vector<std::string> Changes;  // what happens to the tables in between
};

TEST_P(ImportCommand, ReadsBackWhatTheExportWrote) {
  SeedDefinitions();
  // A deleted unit or category comes back under a new internal id. The first query of those two
  // trips therefore compares the id but leaves out the deleted code, and the second covers all
  // codes without the id. The trips for links delete what would make the import refuse the file.
  const std::vector<TRoundTrip> trips = {
      {"units", Dict_DWZDExp, Dict_DWZDImp,
       {"select DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC, coalesce(DWZD_SAPCODE, '') from HZDWZD "
        "where DWZD_BH <> '0202' order by DWZD_BH",
        "select DWZD_BH, DWZD_MC, DWZD_JC from HZDWZD order by DWZD_BH"},
       {"delete from HZDWZD where DWZD_BH = '0202'", "update HZDWZD set DWZD_MC = 'changed', DWZD_JC = 'x'"}},
      {"categories", Dict_LBZDExp, Dict_LBZDImp,
       {"select LBZD_ORDE, LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX, LBZD_CON_TYPE from HZLBZD where LBZD_BH <> '0501' "
        "order by LBZD_BH",
        "select LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX from HZLBZD order by LBZD_BH"},
       {"delete from HZLBZD where LBZD_BH = '0501'", "update HZLBZD set LBZD_MC = 'changed'"}},
      {"departments", Dict_DeptZDExp, Dict_DeptZDImp, {"select * from RPTBMZD order by BMZD_BH"},
       {"delete from RPTBMZD where BMZD_BH = '02'", "update RPTBMZD set BMZD_MC = 'changed', BMZD_MX = '9'"}},
      {"unit-report", Dict_DWSBExp, Dict_DWSBImp,
       {"select S.DWZD_BH, B.BBZD_BH, B.BBZD_DATE from HZDWSB S join HZBBZD B on B.BBZD_ORDE = S.BBZD_ORDE "
        "order by 3, 1, 2"},
       {"delete from HZDWSB where BBZD_ORDE in (select BBZD_ORDE from HZBBZD where BBZD_DATE = '202603')"}},
      {"unit-category", Dict_DWLBExp, Dict_DWLBImp, {"select * from HZDWLB order by DWZD_BH, LBZD_BH"},
       {"delete from HZDWLB"}},
      {"department-report", Dict_DeptConRptExp, Dict_DeptConRptImp,
       {"select * from RPTBMBB order by BBZD_DATE, BMZD_BH, BBZD_BH"},
       {"delete from RPTBMBB where BBZD_DATE = '202603'"}},
      {"DG", Dict_DGExp, Dict_DGImp,
       {"select * from HZDGSM order by DGSM_DGBH", "select * from HZDGSZ order by DGSZ_XSXH"},
       {"delete from HZDGSM", "delete from HZDGSZ"}},
      {"FX", Dict_FXExp, Dict_FXImp,
       {"select * from HZFXB order by FXB_BH", "select * from HZFXDY order by HZD_ZB"},
       {"delete from HZFXB", "delete from HZFXDY"}},
  };
  for (const TRoundTrip& trip : trips) {
    std::vector<std::vector<std::string>> before;
    for (const std::string& q : trip.Queries) before.push_back(Rows(q));
    ASSERT_EQ(Export(trip.Export, trip.Name + ".txt"), 0) << trip.Name;
    // The tables have to differ from the file at this point, or an import that stored nothing
    // would pass.
    for (const std::string& change : trip.Changes) Db().Exec(change);
    desktop.Open({Path(trip.Name + ".txt")});
    desktop.Box(IDOK);
    EXPECT_EQ(trip.Import(&param), 0) << trip.Name;
    for (std::size_t i = 0; i < trip.Queries.size(); ++i) EXPECT_EQ(Rows(trip.Queries[i]), before[i]) << trip.Name;
    EXPECT_EQ(LastBox().Flags, MB_OK | MB_ICONINFORMATION) << trip.Name;
    // A transaction left open here would carry this trip's uncommitted work into the next one.
    EXPECT_FALSE(Client().InTransaction());
  }
}

TEST_P(ImportCommand, ValuesHoldingSeparatorsReadBackAsTheSameRecords) {
  Db().Exec("update HZDWZD set DWZD_MC = ?, DWZD_JC = ? where DWZD_BH = '0102'",
            {TValue(std::string("Hang\tzhou\r\n2")), TValue(std::string("HZ\n"))});
  // A line end written as it is would break one record in two, which would show as a wrong set of
  // codes.
  const auto codes = Rows("select DWZD_BH from HZDWZD order by DWZD_BH");
  ASSERT_EQ(Export(Dict_DWZDExp, "units.txt"), 0);
  Db().Exec("update HZDWZD set DWZD_MC = 'changed'");
  desktop.Open({Path("units.txt")});
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZDImp(&param), 0);
  EXPECT_EQ(Rows("select DWZD_BH from HZDWZD order by DWZD_BH"), codes);
  // TAB, CR and LF each became one blank, hence the two blanks before the 2. "HZ\n" was written as
  // "HZ " and comes back without the blank at its end. DWZD_JC was not changed after the export,
  // so losing its line feed proves that the import wrote the column.
  EXPECT_EQ(Rows("select DWZD_MC, DWZD_JC from HZDWZD where DWZD_BH = '0102'"),
            std::vector<std::string>{"Hang zhou  2|HZ"});
}

// GB18030 as the standard has it on every system: € is A2E3, what GBK lacks
// takes four bytes or the codes GBK gave private-use characters.
TEST_P(ImportCommand, TextsBeyondGbkAreWrittenInGb18030AndReadBack) {
  Db().Exec("update HZDWZD set DWZD_MC = ?, DWZD_JC = ? where DWZD_BH = '0102'",
            {TValue(std::string("上海€\xF0\xA0\x80\x80ǹ公司")), TValue(std::string("\xF0\xA0\x82\x87︐ḿ"))});
  const auto before = Rows("select DWZD_MC, DWZD_JC from HZDWZD order by DWZD_BH");
  ASSERT_EQ(Export(Dict_DWZDExp, "units.txt"), 0);
  // The bytes are checked as well as the round trip, because an export and import that shared a
  // wrong encoding would still agree with each other.
  const std::string bytes = ReadFile(Path("units.txt"));
  // The TAB on both sides pins the whole field, so a replaced or missing character in it is
  // noticed.
  EXPECT_NE(bytes.find("\t\xC9\xCF\xBA\xA3\xA2\xE3\x95\x32\x82\x36\xA8\xBF\xB9\xAB\xCB\xBE\t"), std::string::npos);
  EXPECT_NE(bytes.find("\t\xFE\x51\xA6\xD9\xA8\xBC"), std::string::npos);
  Db().Exec("update HZDWZD set DWZD_MC = 'changed', DWZD_JC = 'x'");
  desktop.Open({Path("units.txt")});
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZDImp(&param), 0);
  EXPECT_EQ(Rows("select DWZD_MC, DWZD_JC from HZDWZD order by DWZD_BH"), before);
}

// The first field is the place of the internal id, and the import does not take it over: 0101
// keeps D00000002 although the line says X.
TEST_P(ImportCommand, UnitLinesMergeByCodeAndKeepTheInternalId) {
  // What counts for a dropped short line is its length in characters, not its number of fields:
  // "a\tb\tc" has 5 characters, fewer than the 7 fields of a unit. A longer line with a wrong
  // number of fields refuses the whole file instead.
  const std::string file =
      "X\t0101\tNew name\t3\t1\tNew short\tSAP1\r\n"  // existing: all but the id change
      "\t0301\tNew unit\t1\t1\t\t\r\n"                // new: an id from the client
      "\t0302\t\t1\t1\tx\t\r\n"                       // empty third column: dropped
      "a\tb\tc\r\n"                                   // shorter than the field count: dropped
      "\t0303\tExtra\t1\t1\tjc\tsap\r\n";
  EXPECT_EQ(Import(Dict_DWZDImp, file), 0);
  EXPECT_EQ(Rows("select * from HZDWZD where DWZD_BH = '0101'"),
            std::vector<std::string>{"D00000002|0101|New name|3|1|New short|SAP1"});
  const std::string id = Db().Value("select DWZD_ORDE from HZDWZD where DWZD_BH = '0301'");
  EXPECT_FALSE(id.empty());
  // Two units added by one file must not get the same id.
  EXPECT_NE(id, Db().Value("select DWZD_ORDE from HZDWZD where DWZD_BH = '0303'"));
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH = '0302'"), 0);
  EXPECT_EQ(Rows("select DWZD_JC, DWZD_SAPCODE from HZDWZD where DWZD_BH = '0303'"),
            std::vector<std::string>{"jc|sap"});
  EXPECT_EQ(Steps(), 3);
  // The box splits up the dropped lines: 2 in all, 1 of them too short and 1 with an empty
  // required field. The 3 steps above are the other lines, so dropped lines do not move the
  // progress.
  EXPECT_EQ(LastBox().Text, lang.Text("MVTLMS_DLBGI_5") + "\n" + lang.Text("MVTLMS_DEXI_6", "2") + "\n" +
                                lang.Text("MVTLMS_DEXI_7", "1") + "\n" + lang.Text("MVTLMS_DEXI_8", "1"));
}

TEST_P(ImportCommand, CategoryAndDepartmentLines) {
  // The second line of one new code changes the row the first appended.
  EXPECT_EQ(Import(Dict_LBZDImp,
                   "\t06\tFirst\t1\t1\t\r\n"
                   "\t06\tSecond\t1\t0\t\r\n"
                   "\t07\tFour fields\t1\t\t\r\n"),  // an empty fifth field: dropped
            0);
  // Asking for 07 as well proves that its line was dropped, since one row comes back.
  // LBZD_CON_TYPE of a category added this way is null.
  EXPECT_EQ(Rows("select LBZD_MC, LBZD_MX, LBZD_CON_TYPE from HZLBZD where LBZD_BH in ('06', '07')"),
            std::vector<std::string>{"Second|0|<null>"});
  // Both lines of 06 count as steps although they end up in one row.
  EXPECT_EQ(Steps(), 2);
  // An existing department: its columns are overwritten, no row added.
  EXPECT_EQ(Import(Dict_DeptZDImp, "02\tMarketing\t1\t0\r\n"), 0);
  EXPECT_EQ(Rows("select * from RPTBMZD where BMZD_BH = '02'"), std::vector<std::string>{"02|Marketing|1|0"});
  EXPECT_EQ(Db().Count("RPTBMZD"), 4);
}

// The third field must be filled and must be a date, but it does not choose the period: the report
// code is looked up for 202603 even where the line says 202602.
TEST_P(ImportCommand, UnitReportLinksAreStoredForTheWorkingDate) {
  ClearUnitReports();
  EXPECT_EQ(Import(Dict_DWSBImp,
                   "0202\tLR\t202602\r\n"     // another period's file: stored for 202603
                   "0202\tNOPE\t202603\r\n"   // no such report for the working date: dropped
                   "0202\tXJLL\t\r\n"),       // empty third column: dropped
            0);
  EXPECT_EQ(UnitReports(), std::vector<std::string>{"0202|LR"});
  EXPECT_EQ(Steps(), 1);
  // Of the 2 dropped lines, 1 has an empty field and 1 names an unknown report. Each reason has
  // its own text, and the text for short lines is left out because there were none.
  EXPECT_EQ(LastBox().Text, lang.Text("MVTLMS_DDWSI_5") + "\n" + lang.Text("MVTLMS_DEXI_6", "2") + "\n" +
                                lang.Text("MVTLMS_DEXI_8", "1") + "\n" + lang.Text("MVTLMS_DEXI_9", "1"));
  EXPECT_EQ(Client().OpenRptPrepareCalls().size(), 1u);
}

// In contrast to unit reports, the date in the line is stored as it is, so LR goes to 202602 while
// the working date is 202603. The links of the working date are deleted first, since they would
// refuse the file.
TEST_P(ImportCommand, DepartmentReportLinksKeepTheirOwnDate) {
  Db().Exec("delete from RPTBMBB where BBZD_DATE = '202603'");
  EXPECT_EQ(Import(Dict_DeptConRptImp,
                   "02\tLR\t202602\r\n"
                   "02\tNOPE\t202603\r\n"),
            0);
  EXPECT_EQ(Db().Count("RPTBMBB", "BMZD_BH = '02' and BBZD_BH = 'LR' and BBZD_DATE = '202602'"), 1);
  // Covers two mistakes at once: the LR link moved to the working date, and the NOPE line stored
  // without a report.
  EXPECT_EQ(Db().Count("RPTBMBB", "BBZD_DATE = '202603'"), 0);
}

// The first import looks reports up for the working date alone. If that restriction outlived it,
// the second import would not find LR of 202602, would drop the line and would leave a count of 0.
TEST_P(ImportCommand, AUnitReportImportBeforeLeavesTheReportLookUpWhole) {
  ClearUnitReports();
  EXPECT_EQ(Import(Dict_DWSBImp, "0202\tLR\t202603\r\n"), 0);
  Db().Exec("delete from RPTBMBB where BBZD_DATE = '202603'");
  EXPECT_EQ(Import(Dict_DeptConRptImp, "02\tLR\t202602\r\n"), 0);
  EXPECT_EQ(Db().Count("RPTBMBB", "BMZD_BH = '02' and BBZD_BH = 'LR' and BBZD_DATE = '202602'"), 1);
}

TEST_P(ImportCommand, ExistingLinksRefuseTheWholeFile) {
  struct TCase {
    TCommand command;
    std::string key;
    std::string table;
    bool prepares;  // ends with SetOpenRptPrepare(8, 1)
  };
  const std::vector<TCase> cases = {{Dict_DWSBImp, "MVTLMS_DDWSI_3", "HZDWSB", true},
                                    {Dict_DWLBImp, "MVTLMS_DDWLBI_3", "HZDWLB", false},
                                    {Dict_DeptConRptImp, "Public_56", "RPTBMBB", true}};
  for (const TCase& c : cases) {
    const long long rows = Db().Count(c.table);
    // The calls add up over the cases, so each case compares with the number before it.
    const std::size_t prepared = Client().OpenRptPrepareCalls().size();
    // The same bytes serve all three commands. They have 3 fields where a unit-category line has
    // 2, yet that command also reports the existing links, so this check takes precedence over the
    // one on the fields.
    EXPECT_EQ(Import(c.command, "0101\tZZ\t202603\r\n"), 4096) << c.key;
    EXPECT_EQ(LastBox().Text, lang.Text(c.key));
    EXPECT_EQ(LastBox().Flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(Db().Count(c.table), rows);
    EXPECT_EQ(Client().OpenRptPrepareCalls().size(), prepared + (c.prepares ? 1 : 0)) << c.key;
  }
  // A single link is enough to refuse.
  Db().Exec("delete from HZDWLB where DWZD_BH <> '0101'");
  EXPECT_EQ(Import(Dict_DWLBImp, "0201\t03\r\n"), 4096);
  EXPECT_EQ(Db().Count("HZDWLB"), 1);
}

// Each line carries a master and one of its details, so a master is repeated for every detail. A
// master is found by its code, a detail also by its sequence number.
TEST_P(ImportCommand, DefinitionLinesEditExistingKeysAndAppendNewOnes) {
  SeedDefinitions();
  const std::string tail = "\tbk\tlx\tly\t02\twz\txs\tdy\t";
  // D4 has 3 texts and 15 TABs, which makes 18 fields, and is stored with empty values. D5 has 2 +
  // 1 + 9 + 1 + 4 = 17 characters, fewer than the 18 fields, and so is dropped and not refused.
  EXPECT_EQ(Import(Dict_DGImp,
                   "D1\tChanged\tZCFZ" + tail + "2\t9\tlz\tfl\thj\tbt\tbz\tkd\r\n" +  // both rows edited
                       "D1\tChanged\tZCFZ" + tail + "3\t9\tlz\tfl\thj\tbt\tbz\tkd\r\n" +  // a new detail
                       "D3\t\tZCFZ" + tail + "1\t1\tlz\tfl\thj\tbt\tbz\tkd\r\n" +  // empty DG text: dropped
                       "D4\tShort text\tZCFZ" + std::string(15, '\t') + "\r\n" +  // the further fields empty
                       "D5\tShort tex\tZCFZ\r\n"),  // 17 characters: dropped
            0);
  EXPECT_EQ(Rows("select DGSM_DGBH, DGSM_DGSM, BBZD_BH from HZDGSM order by DGSM_DGBH"),
            (std::vector<std::string>{"D1|Changed|ZCFZ", "D4|Short text|ZCFZ"}));
  // Detail 1 of D1 is not in the file and keeps its 3: an import edits and appends but does not
  // remove details that the file leaves out.
  EXPECT_EQ(Rows("select DGSZ_DGBH, DGSZ_XSXH, coalesce(LZD_ZB, '') from HZDGSZ order by DGSZ_DGBH, DGSZ_XSXH"),
            (std::vector<std::string>{"D1|1|3", "D1|2|9", "D1|3|9", "D4||"}));
  // The two D1 lines and D4.
  EXPECT_EQ(Steps(), 3);

  // FX: an empty name is stored empty; coordinates are matched as numbers.
  EXPECT_EQ(Import(Dict_FXImp, "F1\t\t02\t0101\th\tl\tf\tC\tNew\t4.0\t2\tH4\tL2\tZCFZ\tdz\tXJ\r\n"), 0);
  EXPECT_EQ(Rows("select FXB_MC from HZFXB"), std::vector<std::string>{""});
  // "4.0" finds the stored coordinate 4 and edits that row. Compared as text it would match
  // nothing, and a third row would appear.
  EXPECT_EQ(Rows("select FXDY_LMC, HZD_ZB from HZFXDY order by HZD_ZB"),
            (std::vector<std::string>{"New|4", "Col|5"}));
}

// A file of another kind (or a line of another shape in a file of the right
// kind) is refused whole with a box naming the line, and nothing is stored.
TEST_P(ImportCommand, AnotherKindsFileIsRefusedNamingTheLine) {
  SeedDefinitions();
  const std::vector<std::pair<TCommand, std::string>> exports = {{Dict_DWZDExp, "units"},
                                                                  {Dict_LBZDExp, "categories"},
                                                                  {Dict_DWLBExp, "unit-categories"},
                                                                  {Dict_DGExp, "DG"},
                                                                  {Dict_FXExp, "FX"}};
  for (const auto& [command, name] : exports) ASSERT_EQ(Export(command, name + ".txt"), 0) << name;
  // Builds the expected box: the line and the number of fields found in it, then the number this
  // kind needs.
  auto fields = [this](int line, int found, int expected) {
    return lang.Text("MVTLMS_DEXI_2", std::to_string(line), std::to_string(found)) + "\n" +
           lang.Text("MVTLMS_DEXI_3", std::to_string(expected));
  };
  struct TCase {
    std::string Name;
    TCommand Import;
    std::string File;  // an exported file, or the bytes of one
    std::string Box;
  };
  const std::vector<TCase> cases = {
      {"categories as units", Dict_DWZDImp, "categories.txt", fields(1, 6, 7)},
      {"units as categories", Dict_LBZDImp, "units.txt", fields(1, 7, 6)},
      {"unit-categories as departments", Dict_DeptZDImp, "unit-categories.txt", fields(1, 2, 4)},
      {"FX as DG", Dict_DGImp, "FX.txt", fields(1, 16, 18)},
      {"DG as FX", Dict_FXImp, "DG.txt", fields(1, 18, 16)},
      {"a line with a field too many", Dict_DeptZDImp, "03\tNew\t1\t1\r\n\r\n04\tNew\t1\t1\textra\r\n",
       fields(3, 5, 4)},
      {"a category code of odd length", Dict_LBZDImp, "\t06\tNew\t1\t1\t0\r\n\t071\tNew\t1\t1\t0\r\n",
       lang.Text("MVTLMS_DEXI_4", "2", "071")},
      {"a report date that is not one", Dict_DWSBImp, "0202\tLR\tLR2\r\n", lang.Text("MVTLMS_DEXI_5", "1", "LR2")},
  };
  // With links left for the working date, the case of the wrong report date would be refused for
  // those links and would never reach its date.
  ClearUnitReports();
  const std::vector<std::string> tables = {"HZDWZD", "HZLBZD", "RPTBMZD", "HZDWSB", "HZDGSM", "HZDGSZ", "HZFXB", "HZFXDY"};
  auto snapshot = [&] {
    std::vector<std::vector<std::string>> all;
    for (const std::string& table : tables) {
      all.push_back(Rows("select * from " + table));
      // Without an order by, a database may return rows in any order, so they are sorted here to
      // compare content alone.
      std::sort(all.back().begin(), all.back().end());
    }
    return all;
  };
  const auto before = snapshot();
  for (const TCase& c : cases) {
    // The names of exported files hold no TAB while all the literal contents do, which tells the
    // two uses of File apart.
    const bool exported = c.File.find('\t') == std::string::npos;
    desktop.Open({exported ? Path(c.File) : WriteFile("in.txt", c.File)});
    desktop.Box(IDOK);
    EXPECT_EQ(c.Import(&param), 4096) << c.Name;
    EXPECT_EQ(LastBox().Text, c.Box) << c.Name;
    EXPECT_EQ(LastBox().Flags, MB_OK | MB_ICONSTOP) << c.Name;
    EXPECT_EQ(snapshot(), before) << c.Name;
    EXPECT_FALSE(Client().InTransaction());
  }
}

TEST_P(ImportCommand, BadCoordinateEndsTheFXImportWithNothingStored) {
  // An empty text, a word, a fraction and a number beyond the range of a double. The bad value
  // stands in the second line, after a good one, so the zero counts below show that the first line
  // was not kept.
  for (const std::string coordinate : {"", "x", "2.5", "1e999"}) {
    EXPECT_EQ(Import(Dict_FXImp, "F9\tName\t02\t0101\th\tl\tf\tC\tCol\t1\t2\tH\tL\tZCFZ\tdz\t\r\n"
                                 "F9\tName\t02\t0101\th\tl\tf\tC\tCol\t" + coordinate + "\t3\tH\tL\tZCFZ\tdz\t\r\n"),
              4096)
        << coordinate;
    EXPECT_EQ(LastBox().Text, lang.Text("Public_24"));
    EXPECT_EQ(LastBox().Flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(Db().Count("HZFXB"), 0);
    EXPECT_EQ(Db().Count("HZFXDY"), 0);
  }
}

TEST_P(ImportCommand, RefusedRowStoresNothingOfTheFile) {
  // The same link twice: the server refuses the second, and the first goes with it.
  Db().Exec("delete from HZDWLB");
  // The third line repeats the first. The link of 0102 is valid, but it is given up with the rest.
  EXPECT_EQ(Import(Dict_DWLBImp, "0101\t02\r\n0102\t02\r\n0101\t02\r\n"), 4096);
  EXPECT_EQ(Db().Count("HZDWLB"), 0);
  // A refusal by the database shows the warning icon, unlike the stop icon for a file that is
  // malformed.
  EXPECT_EQ(LastBox().Flags, MB_OK | MB_ICONWARNING);
  // The count of refused changes, and the server's own reason without the
  // decoration of its client library.
  auto refusedWithItsReason = [this] {
    const std::string text = LastBox().Text;
    // With an empty argument the text ends where the cause would begin, so it serves as the start
    // of the real box. The size check below then makes sure that a cause follows it.
    const std::string head = lang.Text("MVTLMS_DEXI_1", "1") + "\n" + lang.Text("Public_Cause", "");
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_GT(text.size(), head.size() + 10) << text;
    for (const char* decoration : {"ERROR:", "CONTEXT:", "\n\n"}) EXPECT_EQ(text.find(decoration), std::string::npos) << text;
  };
  refusedWithItsReason();
  EXPECT_FALSE(Client().InTransaction());
  // A name longer than its column is refused by both databases alike, naming
  // the column, its limit and the value.
  EXPECT_EQ(Import(Dict_DWZDImp, "\t0103\t" + std::string(5000, 'n') + "\t2\t1\tNB\t\r\n"), 4096);
  // The box gives the limit of 40 and the full length of 5000, but only the first 60 characters of
  // the value, so that it stays readable.
  EXPECT_EQ(LastBox().Text, lang.Text("MVTLMS_DEXI_1", "1") + "\n" +
                                lang.Text("Public_Cause", lang.Text("Public_DbTooLong", "DWZD_MC", "40", "5000",
                                                                    std::string(60, 'n') + "...")));
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH = '0103'"), 0);
  // A provider that stores all or nothing counts the refused link alone.
  ClearUnitReports();
  // All three links are lost, but the count in the box must be 1, for the repeated link, and not
  // 3.
  EXPECT_EQ(Import(Dict_DWSBImp, "0101\tLR\t202603\r\n0102\tZCFZ\t202603\r\n0101\tLR\t202603\r\n"), 4096);
  refusedWithItsReason();
  EXPECT_TRUE(UnitReports().empty());
}

// Each of the eight imports stores its file whole or, whatever statement,
// commit or begin is refused, leaves every table as it was and says so.
TEST_P(ImportCommand, FailureAtAnyStatementLeavesTheTablesAsTheyWere) {
  struct TCase {
    const char* Name;
    TCommand Command;
    std::string File;
    std::function<void()> Before;
  };
  // The files for units, categories and departments mix new and existing codes, so that both
  // adding and changing rows are covered. The order of the cases matters: the FX case seeds
  // nothing itself, and its F1 line finds rows to edit because the DG case before it ran
  // SeedDefinitions.
  const std::vector<TCase> cases = {
      {"units", Dict_DWZDImp, "X\t0101\tNew name\t3\t1\tNew short\tSAP1\r\n\t0301\tNew unit\t1\t1\t\t\r\n", nullptr},
      {"categories", Dict_LBZDImp, "\t06\tNew\t1\t1\t0\r\n\t01\tChanged\t1\t1\t1\r\n\t07\tNew\t1\t1\t0\r\n", nullptr},
      {"departments", Dict_DeptZDImp, "03\tNew\t1\t1\r\n01\tChanged\t1\t0\r\n", nullptr},
      {"unit reports", Dict_DWSBImp, "0202\tLR\t202603\r\n0201\tXJLL\t202603\r\n", [this] { ClearUnitReports(); }},
      {"unit categories", Dict_DWLBImp, "0101\t02\r\n0201\t03\r\n", [this] { Db().Exec("delete from HZDWLB"); }},
      {"department reports", Dict_DeptConRptImp, "02\tLR\t202603\r\n01\tFYMX\t202603\r\n",
       [this] { Db().Exec("delete from RPTBMBB where BBZD_DATE = '202603'"); }},
      {"DG definitions", Dict_DGImp,
       "N1\tNew\tLR\t\t\t\t\t\t\t\t1\t\t\t\t\t\t\t\r\nN1\tNew\tLR\t\t\t\t\t\t\t\t2\t\t\t\t\t\t\t\r\n"
       "N2\tOther\tLR\t\t\t\t\t\t\t\t1\t\t\t\t\t\t\t\r\n",
       [this] { SeedDefinitions(); }},
      {"FX definitions", Dict_FXImp,
       "F1\t\t02\t0101\th\tl\tf\tC\tNew\t4.0\t2\tH4\tL2\tZCFZ\tdz\tXJ\r\nF2\tN\t02\t0101\th\tl\tf\tC\tC\t5\t3\tH\tL\tLR\tdz\t\r\n",
       nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Calling an empty std::function throws, so cases without preparation are skipped here.
    if (c.Before) c.Before();
    // Import writes the file and queues both answers on each call, so Run can be repeated without
    // further setup. A result other than 0 is reported as nothing stored.
    SweepStatements(Db(), {.Run = [&] { return Import(c.Command, c.File) == 0 ? Stored() : Nothing(); },
                           .Desktop = &desktop});
  }
}

TEST_P(ImportCommand, ARefusedCommitSaysNothingWasStored) {
  const auto departments = Rows("select * from RPTBMZD order by BMZD_BH");
  // The statements themselves are not made to fail, so the result and the box have to follow from
  // the commit.
  Client().FailNextCommit();
  EXPECT_EQ(Import(Dict_DeptZDImp, "04\tNew\t1\t1\r\n"), 4096);
  EXPECT_EQ(LastBox().Text, lang.Text("Public_48"));
  EXPECT_EQ(Rows("select * from RPTBMZD order by BMZD_BH"), departments);
}

// Three ways to have nothing to import. Cancelling and a missing file return 4096, while a
// readable file without records counts as a success.
TEST_P(ImportCommand, CancelUnreadableAndEmptyFiles) {
  // Cancelled: 4096 and no box; the unit-report import still ends the prepared report.
  desktop.Cancel();
  EXPECT_EQ(Dict_DWSBImp(&param), 4096);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Client().OpenRptPrepareCalls().size(), 1u);
  const auto dialogs = desktop.Records(TDesktopRecord::OpenDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].Caption, lang.Text("MVTLMS_DDWSI_2"));

  // A file that does not exist: the reader's box.
  desktop.Open({Path("missing.txt")});
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZDImp(&param), 4096);
  EXPECT_EQ(LastBox().Text, lang.Text("MVTLMS_RFTB_1", Path("missing.txt")));

  // A file of one empty line: nothing to do, success.
  const auto units = Rows("select * from HZDWZD order by DWZD_BH");
  EXPECT_EQ(Import(Dict_DWZDImp, "\r\n"), 0);
  // The box holds the success text alone: an empty line is not reported among the dropped ones, as
  // a short line with text would be.
  EXPECT_EQ(LastBox().Text, lang.Text("MVTLMS_DLBGI_5"));
  EXPECT_EQ(Rows("select * from HZDWZD order by DWZD_BH"), units);
  // 0 and not -1: the progress was shown even though it had no step to make.
  EXPECT_EQ(Steps(), 0);
}

}  // namespace

MVTL_DB_TEST(ImportCommand);
