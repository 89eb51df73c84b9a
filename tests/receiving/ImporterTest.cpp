// TImportUnitData: records of earlier-version data files become cells,
// receipts follow the reports the unit submits, coordinates are mapped over
// floating blocks, and a file is stored whole or not at all.
#include <gtest/gtest.h>

#include <limits>

#include "platform/client/DemoData.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "receiving/Importunitdata50.h"
#include "tests/receiving/LegacyFixture.h"
#include "tests/support/StatementSweep.h"

using mvtl::client::DemoColumnId;
using mvtl::client::DemoRowId;

namespace {

TEST(ImporterText, MappedCoordinateOverFloatingBlocks) {
  // One block starting at 10 with 4 rows: (10, 15).
  const std::vector<TImportUnitData::TBlock> one = {{10, 15}};
  const std::vector<TImportUnitData::TBlock> two = {{5, 8}, {12, 15}};
  struct Case {
    int Base, Offset;
    const std::vector<TImportUnitData::TBlock>* Blocks;
    int Expected;
  };
  const std::vector<TImportUnitData::TBlock> none;
  for (const Case& c : std::vector<Case>{{8, 0, &none, 8},
                                         {8, 0, &one, 8},     // before the block
                                         {11, 0, &one, 16},   // after it: moved by count + 1
                                         {9, 2, &one, 11},    // second line of the block
                                         {9, 0, &one, 9},     // just before the block
                                         {3, 0, &two, 3},
                                         {6, 0, &two, 9},     // past the first block only
                                         {8, 1, &two, 12},    // lands in the second block
                                         {9, 1, &two, 15},    // no block starts just after it
                                         {20, 0, &two, 26},   // past both
                                         {30, 1, &two, 36}})  // an offset with no block: moved by all
    EXPECT_EQ(TImportUnitData::MappedCoordinate(c.Base, c.Offset, *c.Blocks), c.Expected)
        << "base " << c.Base << " offset " << c.Offset;
}

TEST(ImporterText, AHugeLineNumberInABlockDoesNotWrapRound) {
  const std::vector<TImportUnitData::TBlock> one = {{10, 15}};
  const int most = std::numeric_limits<int>::max();
  EXPECT_EQ(TImportUnitData::MappedCoordinate(9, most, one), most);
  EXPECT_EQ(TImportUnitData::MappedCoordinate(9, most - 9, one), most);
}

TEST(ImporterText, QuotesAndColumnLetters) {
  EXPECT_EQ(TImportUnitData::StripQuotes("\"ZCFZ\""), "ZCFZ");
  EXPECT_EQ(TImportUnitData::StripQuotes("\""), "");
  EXPECT_EQ(TImportUnitData::StripQuotes("12\""), "12");
  EXPECT_EQ(TImportUnitData::StripQuotes("a\"b"), "a\"b");
  for (auto [letters, column] : std::vector<std::pair<std::string, int>>{
           {"", 0}, {"A", 1}, {"Z", 26}, {"AA", 27}, {"ZZ", 702}, {"b", 2}, {"1", 0},
           {std::string(40, 'Z'), 0}})
    EXPECT_EQ(TImportUnitData::ColumnNumber(letters), column) << letters;
}

class Importer : public LegacyTest {
 protected:
  int Import(const std::string& file, const std::string& unit = "0101", const std::string& amountUnit = "") {
    TImportUnitData import;
    import.SetAppClient(&Client());
    import.SetDataSet(nullptr);
    import.UnitCode = unit;
    import.CategoryCode = Category;
    import.IsCategory = Category.empty() ? 0 : 1;
    import.ReportDate = "202603";
    import.AmountUnit = amountUnit;
    import.Progress = &Progress;
    import.SetFileName(file);
    return import.Import();
  }
  std::string UnitCell(const std::string& unit, const std::string& report, int row, int col) {
    return Cell("HZDWSJ", "DWZD_BH", unit, report, DemoRowId(report, "202603", row), DemoColumnId(report, "202603", col));
  }
  std::string Receipt(const std::string& unit, const std::string& report) {
    return Db().Value("select DWBB_JSRQ || DWBB_JSSJ || DWBB_JYBZ from HZDWBB where DWZD_BH = ? and BBZD_BH = ? "
                      "and BBZD_DATE = '202603'",
                      {unit, report});
  }

  TProgressBar Progress{nullptr};
  std::string Category;
};

TEST_P(Importer, StoresCellsAndReplacesTheReceiptOfSubmittedReports) {
  // ZCFZ has 2 title and 1 header rows: body row 1 is coordinate 4.
  std::string file = WriteData("20260101.03a", {"\"ZCFZ\",\"   1B\",\"0\",\"0\",\"123.5\",\"N\"",
                                                "ZCFZ,   5 C,0,0,-7,N",
                                                "ZCFZ,   2B,0,0,abc,N",  // no number: the cell is emptied
                                                "LR2,   1B,0,0,9,N",     // 0101 does not submit LR2
                                                "NONE,   1B,0,0,9,N",     // no such report
                                                "",
                                                "ZCFZ,   9B,0,0,5,N"});   // row 12 is not in the report
  ASSERT_NE(UnitCell("0101", "ZCFZ", 5, 2), "");
  EXPECT_EQ(Import(file), 1);
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 4, 2), "123.5");
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 8, 3), "-7");
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 5, 2), "");
  EXPECT_EQ(Db().Count("HZDWSJ", "DWZD_BH = '0101' and BBZD_BH = 'LR2'"), 0);
  EXPECT_EQ(Db().Count("HZDWSJ", "HZD_ORDE = '' or LZD_ORDE = ''"), 0);
  // The earlier receipt (20260331 100000) is replaced by one of this import.
  EXPECT_EQ(Db().Count("HZDWBB", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ'"), 1);
  EXPECT_EQ(Receipt("0101", "ZCFZ"), "202604010930000");
  EXPECT_EQ(Db().Count("HZDWBB", "BBZD_BH in ('LR2', 'NONE')"), 0);
  EXPECT_EQ(Progress.Max(), 7);
  EXPECT_EQ(Progress.Position(), 7);
  EXPECT_TRUE(Desktop.Boxes().empty());
}

TEST_P(Importer, InterleavedReportsWriteTheReceiptAgainAndConsecutiveOnesOnce) {
  int seconds = 0;
  Client().SetClock([&] { return TAppClient::TClockTime{2026, 4, 1, 9, 30, seconds++}; });
  std::string file = WriteData("20260101.03a", {"ZCFZ,   1B,0,0,1,N", "ZCFZ,   2B,0,0,2,N", "LR,   1B,0,0,3,N",
                                                "ZCFZ,   3B,0,0,4,N"});
  Client().ResetCounts();
  EXPECT_EQ(Import(file), 1);
  // ZCFZ's receipt was written again after LR's, so it carries the later time.
  EXPECT_GT(Receipt("0101", "ZCFZ"), Receipt("0101", "LR"));
  EXPECT_EQ(Db().Count("HZDWBB", "DWZD_BH = '0101' and BBZD_BH = 'ZCFZ'"), 1);
  // Three receipts and four cells, two statements each; HZDWSB asked once per report.
  EXPECT_EQ(Client().Counts().ExecSqlNoTrn, 14);
  EXPECT_EQ(Client().Counts().Queries, 1 + 2 + 3 * 3);  // unit, submissions, three layout loads
}

TEST_P(Importer, AmountUnitStoresAndReceiptsUnderTheLongerCode) {
  std::string file = WriteData("20260201.03a", {"LR,   1B,0,0,42,N", "ZCFZ,   1B,0,0,1,N"});
  EXPECT_EQ(Import(file, "0201", "2"), 1);
  EXPECT_EQ(UnitCell("0201", "LR2", 3, 2), "42");
  EXPECT_EQ(Receipt("0201", "LR2"), "202604010930000");
  EXPECT_EQ(Db().Count("HZDWSJ", "DWZD_BH = '0201' and BBZD_BH = 'ZCFZ2'"), 0);  // no such report
}

TEST_P(Importer, FloatingRowsOfTheEarlierLayoutMapOntoTheBlock) {
  // XJLL: rows 3..8, a floating block of 3 rows from row 5.
  std::string file = WriteData("20260101.03a", {"XJLL,   1B,0,0,1,N", "XJLL,   2B,1,0,2,N", "XJLL,   2B,3,0,3,N",
                                                "XJLL,   3B,0,0,4,N"});  // moved past the block: row 9
  EXPECT_EQ(Import(file), 1);
  EXPECT_EQ(UnitCell("0101", "XJLL", 3, 2), "1");
  EXPECT_EQ(UnitCell("0101", "XJLL", 5, 2), "2");
  EXPECT_EQ(UnitCell("0101", "XJLL", 7, 2), "3");
  EXPECT_EQ(Db().Count("HZDWSJ", "DWZD_BH = '0101' and BBZD_BH = 'XJLL'"), 3);
}

TEST_P(Importer, CategoryDataGoesToTheCategoryWithoutReceipt) {
  Category = "02";
  std::string file = WriteData("20260101.03a", {"LR2,   1B,0,0,5,N"});  // no submission test for categories
  EXPECT_EQ(Import(file, "0101"), 1);
  EXPECT_EQ(Cell("HZHZSJ", "LBZD_BH", "02", "LR2", DemoRowId("LR2", "202603", 3), DemoColumnId("LR2", "202603", 2)),
            "5");
  EXPECT_EQ(Db().Count("HZDWBB", "BBZD_BH = 'LR2'"), 0);
}

TEST_P(Importer, MissingOwnerOrFileWritesNothing) {
  std::string file = WriteData("20269901.03a", {"ZCFZ,   1B,0,0,5.25,N"});
  Desktop.Box(IDOK);
  Desktop.Box(IDOK);
  EXPECT_EQ(Import(file, "9901"), 0);
  Category = "77";
  EXPECT_EQ(Import(file, "0101"), 0);
  ASSERT_EQ(Desktop.Boxes().size(), 2u);
  EXPECT_EQ(Desktop.Boxes()[0].Text, Lang.Text("TIUD_IFA_1"));
  EXPECT_EQ(Desktop.Boxes()[0].Flags, MB_OK);
  Category = "";
  EXPECT_EQ(Import(Utf8FromPath(Dir / "missing.03a")), 1);  // no box
  EXPECT_EQ(Desktop.Boxes().size(), 2u);
  EXPECT_EQ(Db().Count("HZDWSJ", "DYZD_DATA = 5.25"), 0);
}

TEST_P(Importer, HeaderOnlyFileWritesNothing) {
  std::string file = WriteData("20260101.03a", {});
  Progress.SetMax(50);
  Client().ResetCounts();
  EXPECT_EQ(Import(file), 1);
  EXPECT_EQ(Progress.Max(), 0);
  EXPECT_EQ(Client().Counts().ExecSqlNoTrn, 0);
}

TEST_P(Importer, BadIntegerEndsTheImportAndKeepsTheFileUnwritten) {
  const long long cells = Db().Count("HZDWSJ");
  const std::string receipt = Receipt("0101", "ZCFZ");
  std::string file = WriteData("20260101.03a", {"ZCFZ,   1B,0,0,1,N", "ZCFZ,   xB,0,0,2,N"});
  EXPECT_THROW(Import(file), EConvertError);
  EXPECT_EQ(Db().Count("HZDWSJ"), cells);
  EXPECT_EQ(Receipt("0101", "ZCFZ"), receipt);
  EXPECT_FALSE(Client().InTransaction());
}

// A file is one unit of work, for a unit and for a category: stored whole,
// or, when anything is refused, the database is as it was and the import
// raises.
TEST_P(Importer, AFailureAtAnyStatementLeavesTheDatabaseAsItWas) {
  const std::string file = WriteData("20260101.03a", {"ZCFZ,   1B,0,0,1,N", "LR,   1B,0,0,2,N", "XJLL,   2B,1,0,3,N"});
  for (const std::string category : {"", "02"}) {
    SCOPED_TRACE(category);
    Category = category;
    SweepStatements(Db(), {.Run = [&] {
                             Import(file);
                             return Stored();
                           }});
  }
}

TEST_P(Importer, ReportsTheUserMayNotReceiveArePassedOverAndCounted) {
  // The demo user's right on FYMX lacks the receive flag.
  std::string file = WriteData("20260101.03a", {"FYMX,   1B,0,0,1,N", "FYMX,   2B,0,0,2,N", "ZCFZ,   1B,0,0,3,N"});
  Desktop.Box(IDOK);
  EXPECT_EQ(Import(file), 1);
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 4, 2), "3");
  EXPECT_EQ(Db().Count("HZDWSJ", "BBZD_BH = 'FYMX'"), 0);
  ASSERT_EQ(Desktop.Boxes().size(), 1u);
  EXPECT_EQ(Desktop.Boxes()[0].Text, Lang.Text("TIUD_I_2", file, "2"));
  EXPECT_EQ(Desktop.Boxes()[0].Caption, Lang.Text("Public_Warning"));
}

TEST_P(Importer, ReportSystemReadsItsOneFileIntoTheReportCells) {
  Client().SystemKind = "BB";
  Client().RefreshTableNames();
  WriteData("lsjsjg.txt", {"ZCFZ,   1B,0,0,11,N", "NONE,   1B,0,0,1,N"});
  EXPECT_EQ(Import(Utf8FromPath(Dir / "20260331"), "nobody"), 1);  // no unit test in the report system
  const std::vector<TValue> key = {DemoRowId("ZCFZ", "202603", 4), DemoColumnId("ZCFZ", "202603", 2)};
  const std::string where = " from LCDYZD where BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603' and HZD_ORDE = ? and LZD_ORDE = ?";
  EXPECT_EQ(Db().Value("select DYZD_DATA" + where, key), "11");
  EXPECT_EQ(Db().Value("select DYZD_ORDE" + where, key), "KORBAL");
  EXPECT_EQ(Db().Count("LCDYZD"), 1);
  EXPECT_EQ(Db().Count("HZDWBB", "DWBB_JSRQ = '20260401'"), 0);
}

TEST_P(Importer, QuotesInCodesStayLiteral) {
  std::string file = WriteData("20260101.03a", {"ZC'FZ,   1B,0,0,1.75,N"});
  Desktop.Box(IDOK);
  EXPECT_EQ(Import(file, "01'01"), 0);  // no such unit, and no SQL fault
  EXPECT_EQ(Import(file), 1);
  EXPECT_EQ(Db().Count("HZDWSJ", "DYZD_DATA = 1.75"), 0);
}

MVTL_DB_TEST(Importer);

}  // namespace
