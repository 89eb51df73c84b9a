// Look-ups, rights, consolidation, the application server, unit databases
// and past years, on the demo group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/TestDb.h"

using namespace mvtl::client;

namespace {

// Exercises the client's operations on the demo data, with Db() used beside the client to change
// tables and to read results directly. Most of the weight is on CountData, which adds up unit
// cells from HZDWSJ into HZHZSJ, where Sum reads them back. Tests change the unit cells between
// runs, so that a stale or doubled total shows. PastYearTest repeats some calls in an earlier work
// year, whose tables carry a suffix, and SQLiteDoom uses a database of its own.
class OperationsTest : public DbTest {};

TEST_P(OperationsTest, IdsAreReservedInBlocksAndNeverRepeat) {
  TAppClient& c = Client();
  // A second client on the same counter, so that blocks reserved side by side can be compared.
  auto other = Db().NewClient();
  auto counter = [&] { return std::stoll(Db().Value("select ORDE_NEXT from HZORDEID where ORDE_KIND = 'ORDE'")); };
  std::set<std::string> ids;
  for (int i = 0; i < 100; ++i) {
    ids.insert(c.GetOrde("DWZD"));
    ids.insert(other->GetOrde("LBZD"));
  }
  // Two clients times 100 ids: a single repeat, across clients or kinds, would make the set
  // smaller.
  EXPECT_EQ(ids.size(), 200u);
  // Inside a transaction one id is taken, and a rollback gives it back.
  const long long before = counter();
  ASSERT_EQ(c.StartTRN(), 1);
  EXPECT_TRUE(ids.insert(c.GetOrde("DWZD")).second);
  EXPECT_EQ(c.Rollback(), 1);
  // The id did come from the counter itself, and the rollback undid that step.
  EXPECT_EQ(counter(), before);
  // A counter set back below a block's end takes the block back: the next id
  // is reserved anew.
  const long long last = std::stoll(c.GetOrde("DWZD"));
  // If last is 500, the counter goes back to 501 and the next id must be 501, not the next one of
  // the old block.
  Db().Exec("update HZORDEID set ORDE_NEXT = ? where ORDE_KIND = 'ORDE'", {TValue(last + 1)});
  EXPECT_EQ(std::stoll(c.GetOrde("DWZD")), last + 1);
  // A single reservation would leave the counter at exactly last + 2; a higher value shows that a
  // whole block was taken.
  EXPECT_GT(counter(), last + 2);
}

TEST_P(OperationsTest, LookUps) {
  TAppClient& c = Client();
  EXPECT_EQ(c.GetLsCfg("ZW_ZRSTRU", "4"), "22");
  EXPECT_EQ(c.GetLsCfg("NO_SUCH_KEY", "dflt"), "dflt");
  std::string a = c.GetOrde("DWZD"), b = c.GetOrde("LBZD"), d = c.GetOrde("DWZD");
  EXPECT_EQ(a.size(), 9u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, d);
  EXPECT_NE(a, d);
  // An empty period stands for the client's current one, here 202603.
  EXPECT_EQ(c.GetBbOrde("ZCFZ", ""), DemoReportId("ZCFZ", "202603"));
  EXPECT_EQ(c.GetBbOrde("ZCFZ", "202602"), DemoReportId("ZCFZ", "202602"));
  EXPECT_EQ(c.GetBbOrde("NONE", ""), "");
  // The id ends in the period's 2603 and the row's 04.
  EXPECT_EQ(c.pGetHzdOrde("ZCFZ", "202603", 4, 0), "H1260304");
  EXPECT_EQ(c.pGetLzdOrde("ZCFZ", "202603", 2, 0), "L1260302");
  // An unknown row gives an empty id, not an error.
  EXPECT_EQ(c.pGetHzdOrde("ZCFZ", "202603", 99, 0), "");
  EXPECT_EQ(c.GetDwjc("0101"), "上海公司");
  EXPECT_EQ(c.GetDBDate("Time"), "093000");
  EXPECT_EQ(c.CurrentDate, "20260401");
  EXPECT_TRUE(c.ExistsBb("LR2", "202603", 0));
  EXPECT_FALSE(c.ExistsBb("LR2", "202501", 0));
  // The id of a report asked right after its existence comes from the same
  // reading; anything in between, or another report, is read again.
  ASSERT_TRUE(c.ExistsBb("ZCFZ", "202603", 0));
  const long reads = c.Counts().Internal;
  // Answered from what ExistsBb has just read, so the count of internal reads stays the same.
  EXPECT_EQ(c.GetBbOrde("ZCFZ", "202603"), DemoReportId("ZCFZ", "202603"));
  EXPECT_EQ(c.Counts().Internal, reads);
  ASSERT_TRUE(c.ExistsBb("ZCFZ", "202603", 0));
  EXPECT_EQ(c.GetBbOrde("LR", "202603"), DemoReportId("LR", "202603"));
  ASSERT_TRUE(c.ExistsBb("ZCFZ", "202603", 0));
  // The update comes between the two calls, so a remembered id would return the old value instead
  // of 000000777.
  ASSERT_EQ(c.ExecSql("update HZBBZD set BBZD_ORDE = '000000777' where BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603'"), 1);
  EXPECT_EQ(c.GetBbOrde("ZCFZ", "202603"), "000000777");
  EXPECT_FALSE(c.ExistsBb("NONE", "202603", 0));
  // A report that was just found missing has an empty id.
  EXPECT_EQ(c.GetBbOrde("NONE", "202603"), "");
  EXPECT_NE(c.ExistsAddRpt(DemoReportId("XJLL", "202603"), "0101", "202603", 0), 0);
  EXPECT_EQ(c.ExistsAddRpt(DemoReportId("XJLL", "202603"), "0102", "202603", 0), 0);
  // With 1 as the last argument the report is given by its code, with 0 above by its id.
  EXPECT_NE(c.ExistsAddRpt("LR", "0102", "202603", 1), 0);
  EXPECT_EQ(c.ExistsAddRpt("LR", "0101", "202603", 1), 0);
  c.SetOpenRptPrepare(8, 1);
  ASSERT_EQ(c.OpenRptPrepareCalls().size(), 1u);
  EXPECT_EQ(c.OpenRptPrepareCalls()[0].Kind, 8);
}

TEST_P(OperationsTest, TemporaryTables) {
  TAppClient& c = Client();
  std::string staging = c.GetTmpTblName("DWSJ");
  EXPECT_EQ(staging.size(), 11u);
  // This table has one name per client; asking again does not make another.
  EXPECT_EQ(c.GetTmpTblName("DWSJ"), staging);
  // The insert shows that the table really exists with these columns.
  EXPECT_EQ(c.ExecSql("insert into " + staging +
                      " (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ZB, LZD_ZB, DYZD_SJ, DYZD_DATA, H_BZBM, L_BZBM) "
                      "values ('9', '9', '9', 4, 2, null, 1.5, '', '')"),
            1);
  std::string x = c.GetTmpTblName("BbfxSQLTmpTbl"), y = c.GetTmpTblName("BbfxSQLTmpTbl");
  // The first six characters of the requested name and seven more, different at each request.
  EXPECT_EQ(x.size(), 13u);
  EXPECT_EQ(x.substr(0, 6), "BbfxSQ");
  EXPECT_NE(x, y);
  // Created inside a transaction that rolls back: made again at the next request.
  auto other = Db().NewClient();
  other->StartTRN();
  std::string first = other->GetTmpTblName("DWSJ");
  other->Rollback();
  std::string again = other->GetTmpTblName("DWSJ");
  // The table is new and empty, so the 1 means success and not a number of rows.
  EXPECT_EQ(other->ExecSql("delete from " + again), 1);
  (void)first;
}

TEST_P(OperationsTest, Rights) {
  TAppClient& c = Client();
  struct TCase {
    std::string Table, Code, Level;
    int Held;
  };
  // A higher level includes the lower ones: 0101 holds 3 and therefore 1, while 0201 holds 1 but
  // not 3. An unknown table or code holds nothing.
  const TCase cases[] = {
      {"HZDWQX", "0101", "3", 1}, {"HZDWQX", "0101", "1", 1}, {"HZDWQX", "0201", "1", 1},
      {"HZDWQX", "0201", "3", 0}, {"HZDWQX", "0202", "1", 0}, {"HZBMQX", "02", "3", 1},
      {"HZLBQX", "0501", "3", 1}, {"HZLBQX", "99", "1", 0},   {"NOTQX", "0101", "1", 0},
  };
  for (const auto& r : cases) EXPECT_EQ(c.GetUserGran(r.Table, r.Code, r.Level), r.Held) << r.Table << r.Code << r.Level;
  // at() throws when the string is too short, so a missing position fails the test.
  EXPECT_EQ(c.GetUserGrans("HZBBQX", "ZCFZ").at(2), '1');
  EXPECT_EQ(c.GetUserGrans("HZBBQX", "FYMX").at(2), '0');
  EXPECT_EQ(c.GetUserGrans("BBQX", "FYMX").at(2), '0');
  EXPECT_EQ(c.GetUserGrans("HZBBQX", "UNKNOWN").at(2), '0');
  EXPECT_EQ(c.SetUserGrans("HZLBQX", "A0"), 1);
  EXPECT_EQ(c.GetUserGran("HZLBQX", "A0", "3"), 1);
  // With an empty user id even unit 0202, refused at level 1 above, is held at level 3.
  c.UserId = "";  // the administrator
  EXPECT_EQ(c.GetUserGran("HZDWQX", "0202", "3"), 1);
}

double Sum(TTestDb& db, const std::string& cat, const std::string& report, int row, int column) {
  std::string v = db.Value("select DYZD_DATA from HZHZSJ where LBZD_BH = ? and BBZD_BH = ? and BBZD_DATE = '202603' "
                           "and HZD_ORDE = ? and LZD_ORDE = ?",
                           {cat, report, DemoRowId(report, "202603", row), DemoColumnId(report, "202603", column)});
  // NAN equals nothing, so a missing cell fails every comparison, where 0 could pass for a real
  // total.
  return v.empty() ? NAN : std::stod(v);
}

TEST_P(OperationsTest, CountDataSumsTwoLevels) {
  TAppClient& c = Client();
  EXPECT_EQ(c.CountData("02", "", "202603", "ZCFZ", 0), 1);
  EXPECT_EQ(c.CountData("03", "", "202603", "ZCFZ", 0), 1);
  EXPECT_EQ(c.CountData("01", "", "202603", "ZCFZ", 0), 1);
  // In row 4, column 2, category 02 gives 440 and 03 gives 4, so 01 must give 444; column 3 gives
  // 441 and 445.5.
  for (int row = 4; row <= 8; ++row) {
    EXPECT_DOUBLE_EQ(Sum(Db(), "02", "ZCFZ", row, 2), 110.0 * row);      // 0101 + 0102
    EXPECT_DOUBLE_EQ(Sum(Db(), "02", "ZCFZ", row, 3), 110.0 * row + 1);  // the LZD_HZ column
    EXPECT_DOUBLE_EQ(Sum(Db(), "03", "ZCFZ", row, 2), 1.0 * row);        // 0201 alone
    EXPECT_DOUBLE_EQ(Sum(Db(), "01", "ZCFZ", row, 2), 111.0 * row);      // categories 02 + 03
    EXPECT_DOUBLE_EQ(Sum(Db(), "01", "ZCFZ", row, 3), 111.0 * row + 1.5);
  }
  // Column 1 is not consolidated, so it has no rows at all, not even zeros.
  EXPECT_EQ(Db().Count("HZHZSJ", "LBZD_BH = '02' and LZD_ORDE = '" + DemoColumnId("ZCFZ", "202603", 1) + "'"), 0);
  // Running again replaces instead of adding.
  Db().Exec("update HZDWSJ set DYZD_DATA = 0 where DWZD_BH = '0102'");
  c.CountData("02", "", "202603", "ZCFZ", 0);
  EXPECT_DOUBLE_EQ(Sum(Db(), "02", "ZCFZ", 4, 2), 400);
  // Departments.
  EXPECT_EQ(c.CountData("04", "", "202603", "FYMX", 0), 1);
  EXPECT_DOUBLE_EQ(Sum(Db(), "04", "FYMX", 3, 2), 200);
  EXPECT_DOUBLE_EQ(Sum(Db(), "04", "FYMX", 5, 2), 250);
  // Failing at any statement leaves the former result.
  long k = 1;
  // Each turn raises the unit's cell by one and makes statement k fail. A failed run must leave
  // 400 in place. The first k beyond the last statement succeeds, and by then the cell has been
  // raised k times.
  for (;; ++k) {
    Db().Exec("update HZDWSJ set DYZD_DATA = DYZD_DATA + 1 where DWZD_BH = '0101'");
    c.FailStatement(k);
    int rc = c.CountData("02", "", "202603", "ZCFZ", 0);
    // Cleared before the total is read, so that a fault still waiting cannot hit a later
    // statement.
    c.ClearFaults();
    if (rc) break;
    ASSERT_DOUBLE_EQ(Sum(Db(), "02", "ZCFZ", 4, 2), 400) << k;
  }
  EXPECT_GT(k, 3);  // the look-ups, the delete and the insert each failed once
  EXPECT_DOUBLE_EQ(Sum(Db(), "02", "ZCFZ", 4, 2), 400 + k);
}

TEST_P(OperationsTest, CountDataRedirectsAndRefusesCycles) {
  TAppClient& c = Client();
  // Results of the small report LR2 are to be stored under the big report LR.
  Db().Exec("insert into HZSTOB (BBBH_SMALL, BBBH_BIG) values ('LR2', 'LR')");
  // A result of LR that matches no cell of LR2, to show that only the redirected cells are
  // replaced.
  Db().Exec("insert into HZHZSJ (LBZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) values "
            "('03', 'LR', '202603', 'OTHER', 'OTHER', 7)");
  Db().Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) values "
            "('0201', 'LR2', '202603', '" + DemoRowId("LR2", "202603", 3) + "', '" + DemoColumnId("LR2", "202603", 2) +
            "', 5)");
  EXPECT_EQ(c.CountData("03", "", "202603", "LR2", 0), 1);
  // The cell is looked up by LR's own row and column ids, so the 5 entered under LR2 has been
  // carried over.
  EXPECT_DOUBLE_EQ(Sum(Db(), "03", "LR", 3, 2), 5);
  EXPECT_EQ(Db().Count("HZHZSJ", "BBZD_BH = 'LR2'"), 0);
  EXPECT_EQ(Db().Count("HZHZSJ", "HZD_ORDE = 'OTHER'"), 1);  // outside the small report: kept
  // 06 contains 01, and 01 now contains 06: refused.
  Db().Exec("insert into HZLBZD (LBZD_ORDE, LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX, LBZD_CON_TYPE) values "
            "('X', '06', 'Loop', '1', '1', '1')");
  // The member stands first and the category that holds it second.
  Db().Exec("insert into HZLBCONLB (CON_LBBH, LBZD_BH) values ('01', '06'), ('06', '01')");
  // 0 means that nothing was consolidated; an unknown category gives the same answer.
  EXPECT_EQ(c.CountData("01", "", "202603", "ZCFZ", 0), 0);
  EXPECT_EQ(c.CountData("NOPE", "", "202603", "ZCFZ", 0), 0);
}

TEST_P(OperationsTest, CategoryOfCategoriesTotalsItsUnitsWhateverWasConsolidatedBefore) {
  TAppClient& c = Client();
  // 06 holds 01 (02 and 03) and 03 again: each unit counts once.
  Db().Exec("insert into HZLBZD (LBZD_ORDE, LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX, LBZD_CON_TYPE) values "
            "('X', '06', 'Top', '1', '1', '1')");
  Db().Exec("insert into HZLBCONLB (CON_LBBH, LBZD_BH) values ('01', '06'), ('03', '06')");
  // The expected total is taken straight from the units, so no consolidated result can influence
  // it.
  auto unitTotal = [&](int row, int column) {
    return std::stod(Db().Value("select sum(DYZD_DATA) from HZDWSJ where BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603' "
                                "and HZD_ORDE = ? and LZD_ORDE = ?",
                                {DemoRowId("ZCFZ", "202603", row), DemoColumnId("ZCFZ", "202603", column)}));
  };
  // Parents run before, after and without their parts, because a total must not depend on which
  // parts were consolidated earlier.
  const std::vector<std::vector<std::string>> orders = {
      {"01"}, {"01", "02"}, {"02", "03", "01"}, {"06", "01", "03"}, {"02", "06"}, {"03", "01", "02", "01", "06"}};
  for (const auto& order : orders) {
    // The units change between runs, so a result kept from before shows.
    Db().Exec("update HZDWSJ set DYZD_DATA = DYZD_DATA + 1 where DWZD_BH in ('0102', '0201')");
    for (const auto& category : order) ASSERT_EQ(c.CountData(category, "", "202603", "ZCFZ", 0), 1) << category;
    for (const std::string category : {"01", "06"}) {
      // A category left out of this order was not recalculated after the latest change to the
      // units, so its total cannot be compared.
      if (std::find(order.begin(), order.end(), category) == order.end()) continue;
      for (int row = 4; row <= 8; ++row)
        for (int column = 2; column <= 3; ++column)
          EXPECT_DOUBLE_EQ(Sum(Db(), category, "ZCFZ", row, column), unitTotal(row, column))
              << order.size() << " " << category << " " << row << "/" << column;
    }
  }
  // A redirected report reaches the units' cells of the small report too.
  Db().Exec("insert into HZSTOB (BBBH_SMALL, BBBH_BIG) values ('LR2', 'LR')");
  Db().Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) values "
            "('0201', 'LR2', '202603', '" + DemoRowId("LR2", "202603", 3) + "', '" + DemoColumnId("LR2", "202603", 2) +
            "', 5)");
  EXPECT_EQ(c.CountData("03", "", "202603", "LR2", 0), 1);
  EXPECT_EQ(c.CountData("01", "", "202603", "LR2", 0), 1);
  // Only unit 0201 has data for LR2; it reaches 01 through category 03.
  EXPECT_DOUBLE_EQ(Sum(Db(), "01", "LR", 3, 2), 5);
}

TEST_P(OperationsTest, DeleteLbRemovesMembershipAndResults) {
  TAppClient& c = Client();
  c.CountData("02", "", "202603", "ZCFZ", 0);
  // Without results to begin with, the zero count after the deletion would prove nothing.
  ASSERT_GT(Db().Count("HZHZSJ", "LBZD_BH = '02'"), 0);
  EXPECT_EQ(c.AppServer()->DeleteLb(L"02"), 1);
  EXPECT_EQ(Db().Count("HZDWLB", "LBZD_BH = '02'"), 0);
  // Category 02 was itself a member of 01, and that link has to go as well.
  EXPECT_EQ(Db().Count("HZLBCONLB", "CON_LBBH = '02'"), 0);
  EXPECT_EQ(Db().Count("HZHZSJ", "LBZD_BH = '02'"), 0);
  EXPECT_EQ(c.DeletedCategories(), std::vector<std::string>{"02"});
}

TEST_P(OperationsTest, UnitDatabaseForRemoteQuery) {
  TAppClient& c = Client();
  std::string missing = "0102";
  // No database has been created for this unit, so the switch is refused.
  EXPECT_EQ(c.SetMulTyDB(12, missing, 1), 0);
  auto unit = Db().CreateUnitDb("0101");
  unit->Exec("insert into SBDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ZB, LZD_ZB, DYZD_DATA) values (?, ?, ?, ?, ?, ?)",
             {std::string("0101"), std::string("ZCFZ"), std::string("202603"), std::int64_t{4}, std::int64_t{2},
              2.5});
  std::string code = "0101";
  // An ASSERT, because the query below needs the unit's database to be connected.
  ASSERT_EQ(c.SetMulTyDB(12, code, 1), 1);
  EXPECT_EQ(code, "0101");
  // The text has to be set first; asking for the RmtQuery records then runs it.
  c.SetRmtSql("select HZD_ZB, DYZD_DATA from SBDWSJ where DWZD_BH = '0101'");
  TDataPacket p = c.AS_GetRecords("RmtQuery");
  ASSERT_EQ(p.Rows.size(), 1u);
  // std::get throws unless the value arrived as a double, so the type is checked too.
  EXPECT_DOUBLE_EQ(std::get<double>(p.Rows[0][1]), 2.5);
  std::string evil = "../0101";
  // Refused although the code ends in 0101, whose database exists: a path is not a unit code.
  EXPECT_EQ(c.SetMulTyDB(12, evil, 1), 0);
}

MVTL_DB_TEST(OperationsTest);

// The overridden work year makes the client start in 2023, so the same calls must go to the tables
// suffixed 2023.
class PastYearTest : public DbTest {
  std::string WorkYear() const override { return "2023"; }
};

TEST_P(PastYearTest, SuffixedTablesNextToCurrentOnes) {
  TAppClient& c = Client();
  EXPECT_EQ(c.YearSuffix(), "2023");
  EXPECT_EQ(c.UnitCalcTable, "HZDWGS2023");
  // The table without a suffix exists but is empty, so a query that forgot the suffix would find
  // nothing.
  EXPECT_EQ(Db().Count("HZDWSJ"), 0);
  EXPECT_GT(Db().Count("HZDWSJ2023"), 0);
  // The empty period now means 202303, in the work year.
  EXPECT_EQ(c.GetBbOrde("ZCFZ", ""), DemoReportId("ZCFZ", "202303"));
  EXPECT_EQ(c.pGetHzdOrde("ZCFZ", "", 4, 0), "H1230304");
  EXPECT_EQ(c.AS_GetRecords("LCDWZD").Rows.size(), 6u);
  EXPECT_EQ(c.CountData("02", "", "202303", "ZCFZ", 0), 1);
  // The consolidation wrote its result to the suffixed table too.
  EXPECT_GT(Db().Count("HZHZSJ2023"), 0);
}

MVTL_DB_TEST(PastYearTest);

TEST(SQLiteDoom, TransactionRolledBackByEngine) {
  TTestDb db(TBackend::SQLite, false);
  // A trigger that makes the engine roll the whole transaction back, as an
  // I/O error or a full disk would.
  db.Exec("create trigger DOOM before insert on HZSTOB when new.BBBH_SMALL = 'X' "
          "begin select raise(rollback, 'doomed'); end");
  TAppClient& c = db.Client();
  c.StartTRN();
  EXPECT_EQ(c.ExecSqlNoTrn("insert into HZSTOB values ('A', 'B')"), 1);
  // The trigger ends the whole transaction here, and the row 'A' goes with it.
  EXPECT_EQ(c.ExecSqlNoTrn("insert into HZSTOB values ('X', 'B')"), 0);
  // The client must refuse this itself: with no transaction open, SQLite would run the insert on
  // its own and keep 'C'.
  EXPECT_EQ(c.ExecSqlNoTrn("insert into HZSTOB values ('C', 'B')"), 0);
  // There is nothing left to commit, and the caller has to learn that from the 0.
  EXPECT_EQ(c.Commit(), 0);
  EXPECT_EQ(db.Count("HZSTOB"), 0);
  // The failed commit ends the refusal, and the client can write again.
  EXPECT_EQ(c.ExecSql("insert into HZSTOB values ('D', 'B')"), 1);
}

}  // namespace
