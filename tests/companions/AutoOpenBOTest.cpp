/*
 * Runs reports through TAutoOpenBO against a test database: formulas are inserted with plain SQL,
 * the report is identified and opened, and its frame calculates and saves. Results are then read
 * back with SQL, so the checks do not rely on the frame's own view of what was stored. Expected
 * numbers come from the demo data, and row and column ids are derived from report, period and
 * position.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/client/DemoData.h"
#include "platform/havix/AutoOpenBO.h"
#include "tests/support/TestDb.h"

namespace {

using mvtl::client::DemoColumnId;
using mvtl::client::DemoRowId;
using mvtl::client::DemoUnitCells;

// The period goes into the row and column ids as well as the date columns, so inserts, queries and
// ReportDate have to use the same one.
constexpr const char* kPeriod = "202603";

// Looks up the expected number in the demo data, so the tests hold no copies of it. A missing cell
// is recorded as a failure and yields 0; the test runs on, and later comparisons may fail as a
// consequence.
double demoCell(const std::string& unit, const std::string& report, int row, int col) {
  for (const auto& c : DemoUnitCells())
    if (c.Owner == unit && c.Report == report && c.Row == row && c.Column == col) return c.Number;
  ADD_FAILURE() << "no demo cell " << unit << " " << report << " " << row << "," << col;
  return 0;
}

class AutoOpenBOTest : public DbTest {
 protected:
  // Units and categories keep formulas in different tables under different owner columns, so both
  // names are parameters. They are joined into the statement because SQL cannot bind identifiers;
  // the values are bound. Columns count from 1, so row 8, column 3 is C8.
  void AddFormula(const std::string& table, const std::string& ownerColumn, const std::string& owner, int row,
                  int col, const std::string& formula) {
    Db().Exec("insert into " + table + " (" + ownerColumn +
                  ", BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_GSX) values (?, 'ZCFZ', ?, ?, ?, ?)",
              {owner, std::string(kPeriod), DemoRowId("ZCFZ", kPeriod, row), DemoColumnId("ZCFZ", kPeriod, col),
               formula});
  }
  // Reads the number from the database and not from the frame. std::stod throws if the text is not
  // a number, which fails the test.
  double Stored(const std::string& table, const std::string& ownerColumn, const std::string& owner, int row,
                int col) {
    return std::stod(Db().Value("select DYZD_DATA from " + table + " where " + ownerColumn +
                                    " = ? and BBZD_BH = 'ZCFZ' and BBZD_DATE = ? and HZD_ORDE = ? and LZD_ORDE = ?",
                                {owner, std::string(kPeriod), DemoRowId("ZCFZ", kPeriod, row),
                                 DemoColumnId("ZCFZ", kPeriod, col)}));
  }
  // Closes the previous report first, so one object can serve several reports in a test. It sets
  // the identity but does not open. OpenReadOnly is 0, so a frame that turns out read-only was not
  // asked to be.
  void Identify(TAutoOpenBO& bo, const std::string& owner, const std::string& report) {
    bo.Close();
    bo.OwnerCode = owner;
    bo.OwnerName = "x";
    bo.EntryKey = "key";
    bo.ReportCode = report;
    bo.ReportDate = kPeriod;
    bo.ReportName = "x";
    bo.OpenReadOnly = 0;
    bo.Hidden = 1;
    bo.DataKind = 0;
  }
};

TEST_P(AutoOpenBOTest, OpensRecalculatesAndSavesAUnitReport) {
  // B8 is the sum of B4..B7; C8 reads B8, so it must be evaluated after it
  // although it comes first in the table. A master formula fills B7 only
  // where the unit has none of its own.
  AddFormula("HZDWGS", "DWZD_BH", "0101", 8, 3, "b8*2");
  AddFormula("HZDWGS", "DWZD_BH", "0101", 8, 2, "SUM(B4:B7)");
  // The master formula is split over two columns that are read as one: 'B4' and '+B5' give B4+B5,
  // the value expected in B7 below.
  Db().Exec("insert into " + Client().CellDefTable +
                " (BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_GSX, DYZD_GSX1) values ('ZCFZ', ?, ?, ?, 'B4', '+B5')",
            {std::string(kPeriod), DemoRowId("ZCFZ", kPeriod, 7), DemoColumnId("ZCFZ", kPeriod, 2)});
  // This one competes with the unit's own SUM in B8. If the master formula won, B8 would be 999
  // and C8 1998.
  Db().Exec("insert into " + Client().CellDefTable +
                " (BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_GSX) values ('ZCFZ', ?, ?, ?, '999')",
            {std::string(kPeriod), DemoRowId("ZCFZ", kPeriod, 8), DemoColumnId("ZCFZ", kPeriod, 2)});

  TAutoOpenBO bo(&Client());
  Identify(bo, "0101", "ZCFZ");
  ASSERT_TRUE(bo.Open(1));
  TDataObjectFrame* frame = bo.DataObjectFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->GetReadOnly());
  EXPECT_TRUE(frame->SheetReady);
  EXPECT_TRUE(frame->FormulasReady);
  const double b4 = demoCell("0101", "ZCFZ", 4, 2), b5 = demoCell("0101", "ZCFZ", 5, 2),
               b6 = demoCell("0101", "ZCFZ", 6, 2);
  EXPECT_DOUBLE_EQ(frame->Cell(4, 2), b4);

  // The three changed cells are B7 from the master formula and B8 and C8 from the unit's own.
  EXPECT_EQ(frame->Calculate(0), 3);
  // B7 is itself inside the summed range, so B4 and B5 count twice. With 10, 20 and 5 in B4..B6,
  // B7 is 30, B8 is 65 and C8 is 130.
  const double b7 = b4 + b5, b8 = b4 + b5 + b6 + b7;
  EXPECT_DOUBLE_EQ(frame->Cell(7, 2), b7);
  EXPECT_DOUBLE_EQ(frame->Cell(8, 2), b8);
  EXPECT_DOUBLE_EQ(frame->Cell(8, 3), 2 * b8);
  EXPECT_EQ(frame->SaveHavix(0), 1);
  EXPECT_EQ(frame->ChangedCount(), 0);
  EXPECT_DOUBLE_EQ(Stored("HZDWSJ", "DWZD_BH", "0101", 8, 3), 2 * b8);
  EXPECT_DOUBLE_EQ(Stored("HZDWSJ", "DWZD_BH", "0101", 4, 2), b4);  // untouched cells stay

  // Reopened, the stored values are there and a second pass changes nothing.
  Identify(bo, "0101", "ZCFZ");
  ASSERT_TRUE(bo.Open(1));
  EXPECT_DOUBLE_EQ(bo.DataObjectFrame()->Cell(8, 2), b8);
  // Zero although the formulas are still there: the result counts cells whose value changed, not
  // formulas evaluated.
  EXPECT_EQ(bo.DataObjectFrame()->Calculate(0), 0);
  bo.Close();
  EXPECT_EQ(bo.DataObjectFrame(), nullptr);
}

TEST_P(AutoOpenBOTest, CategoryReportGetsNewCellsInserted) {
  // Category 02 has no stored cells before consolidation; formula cells are inserted.
  AddFormula("HZLBGS", "LBZD_BH", "02", 4, 2, "12.5*2");
  TAutoOpenBO bo(&Client());
  Identify(bo, "02", "ZCFZ");
  ASSERT_TRUE(bo.Open(1));
  EXPECT_EQ(bo.DataObjectFrame()->Calculate(0), 1);
  EXPECT_EQ(bo.DataObjectFrame()->SaveHavix(0), 1);
  EXPECT_DOUBLE_EQ(Stored("HZHZSJ", "LBZD_BH", "02", 4, 2), 25);
}

TEST_P(AutoOpenBOTest, RefusesWhatItMayNotOpenOrWrite) {
  TAutoOpenBO bo(&Client());
  Identify(bo, "0101", "NOPE");
  EXPECT_FALSE(bo.Open(1));  // no such report in the period
  Identify(bo, "9999", "ZCFZ");
  EXPECT_FALSE(bo.Open(1));  // no such owner

  // 0201 holds only right level 1: read-only, nothing is calculated or stored.
  AddFormula("HZDWGS", "DWZD_BH", "0201", 4, 2, "1");
  Identify(bo, "0201", "ZCFZ");
  ASSERT_TRUE(bo.Open(1));
  TDataObjectFrame* frame = bo.DataObjectFrame();
  EXPECT_TRUE(frame->GetReadOnly());
  EXPECT_EQ(frame->Calculate(0), 0);
  EXPECT_EQ(frame->SaveHavix(0), 0);
  EXPECT_DOUBLE_EQ(Stored("HZDWSJ", "DWZD_BH", "0201", 4, 2), demoCell("0201", "ZCFZ", 4, 2));

  // A formula that does not parse makes the report not ready for recalculation.
  AddFormula("HZDWGS", "DWZD_BH", "0102", 4, 2, "B5+");
  Identify(bo, "0102", "ZCFZ");
  // Opening still succeeds, so the report can be looked at; the bad formula shows in FormulasReady
  // alone.
  ASSERT_TRUE(bo.Open(1));
  EXPECT_FALSE(bo.DataObjectFrame()->FormulasReady);
}

TEST_P(AutoOpenBOTest, FailedSaveLeavesTheCellsAsStored) {
  AddFormula("HZDWGS", "DWZD_BH", "0101", 4, 2, "1");
  AddFormula("HZDWGS", "DWZD_BH", "0101", 5, 2, "2");
  const double b4 = demoCell("0101", "ZCFZ", 4, 2);
  TAutoOpenBO bo(&Client());
  Identify(bo, "0101", "ZCFZ");
  ASSERT_TRUE(bo.Open(1));
  ASSERT_EQ(bo.DataObjectFrame()->Calculate(0), 2);
  // Set after Calculate and right before the save, so that the count starts with the save's own
  // statements. One update has gone through by the time the second is refused, which is what makes
  // a rollback necessary.
  Client().FailStatement(2);  // the second update is refused
  EXPECT_EQ(bo.DataObjectFrame()->SaveHavix(0), 0);
  Client().ClearFaults();
  EXPECT_DOUBLE_EQ(Stored("HZDWSJ", "DWZD_BH", "0101", 4, 2), b4);  // rolled back
  EXPECT_FALSE(Client().InTransaction());
  EXPECT_EQ(bo.DataObjectFrame()->ChangedCount(), 2);  // still to be saved
}

MVTL_DB_TEST(AutoOpenBOTest);

}  // namespace
