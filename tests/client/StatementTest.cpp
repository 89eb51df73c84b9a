// Statements and transactions of the client on both backends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "platform/client/Schema.h"
#include "platform/client/SqlText.h"
#include "tests/support/TestDb.h"

using namespace mvtl::client;

namespace {

class StatementTest : public DbTest {
 protected:
  bool Demo() const override { return false; }
  long long Rows() { return Db().Count("HZSTOB"); }
  std::string Insert(const std::string& code) {
    return "insert into HZSTOB (BBBH_SMALL, BBBH_BIG) values ('" + code + "', 'BIG')";
  }
};

TEST_P(StatementTest, OneStatementPerText) {
  struct TCase {
    std::string Sql;
    int Result;
    long long RowsAfter;
  };
  const TCase cases[] = {
      {Insert("A"), 1, 1},
      {Insert("B") + ";", 1, 2},
      {Insert("C") + "; " + Insert("D"), 0, 2},
      {Insert("E") + "; -- trailing comment", 1, 3},
      {"insert into HZSTOB values ('F;G', 'x')", 1, 4},     // ';' inside a literal
      {"insert into HZSTOB values ('H', 'x') /* ; */", 1, 5},
      {"delete from HZSTOB where BBBH_SMALL = 'nothing'", 1, 5},  // no row changed is still success
      {"insert into NO_SUCH_TABLE values (1)", 0, 5},
      {"", 0, 5},
      {"commit", 0, 5},
      {Insert("A"), 0, 5},  // duplicate key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Client().ExecSql(c.Sql), c.Result) << c.Sql;
    EXPECT_EQ(Client().StatementError().empty(), c.Result == 1) << c.Sql;  // a refusal says why
    EXPECT_EQ(Rows(), c.RowsAfter) << c.Sql;
  }
  EXPECT_FALSE(Client().InTransaction());
}

TEST_P(StatementTest, QuotedLiteralRoundTrips) {
  std::string name = "O'B''x中";  // fits BBBH_BIG (8)
  ASSERT_EQ(Client().ExecSql("insert into HZSTOB values ('Q', " + QuoteLiteral(name) + ")"), 1);
  EXPECT_EQ(Db().Value("select BBBH_BIG from HZSTOB where BBBH_SMALL = 'Q'"), name);
}

TEST_P(StatementTest, TransactionCases) {
  TAppClient& c = Client();
  // A failed statement inside a transaction does not doom the others.
  EXPECT_EQ(c.StartTRN(), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("A")), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("A")), 0);
  EXPECT_EQ(c.ExecSqlNoTrn("select * from NO_SUCH_TABLE"), 0);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("B")), 1);
  EXPECT_EQ(c.Commit(), 1);
  EXPECT_EQ(Rows(), 2);

  // Flat: a second StartTRN continues the first; one rollback undoes both.
  c.StartTRN();
  c.ExecSqlNoTrn(Insert("C"));
  EXPECT_EQ(c.StartTRN(), 1);
  c.ExecSqlNoTrn(Insert("D"));
  EXPECT_EQ(c.Rollback(), 1);
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(c.InTransaction());

  // With none open: rollback does nothing, commit answers 0.
  EXPECT_EQ(c.Rollback(), 0);
  EXPECT_EQ(c.Commit(), 0);

  // ExecSqlNoTrn without a transaction takes effect on its own.
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("E")), 1);
  EXPECT_EQ(Rows(), 3);

  // A failed commit returns 0, leaves nothing open and keeps nothing.
  c.StartTRN();
  c.ExecSqlNoTrn(Insert("F"));
  c.FailNextCommit();
  EXPECT_EQ(c.Commit(), 0);
  EXPECT_FALSE(c.InTransaction());
  EXPECT_EQ(Rows(), 3);
}

TEST_P(StatementTest, TrailingCommentsInsideTransaction) {
  // A comment the text ends with must not swallow what the client runs
  // after the statement, nor turn a statement that ran into a failure.
  TAppClient& c = Client();
  c.StartTRN();
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("A") + " -- note"), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("B") + " /* note */"), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("A") + " -- duplicate"), 0);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("C") + " -- note"), 1);
  EXPECT_EQ(c.Commit(), 1);
  EXPECT_EQ(Rows(), 3);
}

TEST_P(StatementTest, HiddenSecondStatementIsRefused) {
  // Texts whose second statement hides from a scanner that does not know the
  // engine's quoting: nested block comments on the server, names in brackets
  // or backquotes on SQLite. The whole text is refused, in a transaction too.
  TAppClient& c = Client();
  const std::string select = "insert into HZSTOB (BBBH_SMALL, BBBH_BIG) select 'A', 'BIG' as ";
  const std::string texts[] = {
      Insert("A") + " /* /* */ ' */ ; " + Insert("B") + "; -- '",
      select + "[']; " + Insert("B") + "; " + Insert("C") + "; --']",
      select + "`'`; " + Insert("B") + "; " + Insert("C") + "; --'",
  };
  for (bool inTransaction : {false, true}) {
    for (const auto& text : texts) {
      if (inTransaction) c.StartTRN();
      EXPECT_EQ(c.ExecSqlNoTrn(text), 0) << text;
      if (inTransaction) c.Commit();
      EXPECT_EQ(Rows(), 0) << text;
      Db().Exec("delete from HZSTOB");
    }
  }
}

TEST_P(StatementTest, CellKeyRefusesDuplicatesAndDefersOnServer) {
  Db().Exec(
      "insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) values "
      "('U', 'R', '202603', 'H1', 'L1', 1), ('U', 'R', '202603', 'H2', 'L1', 2)");
  // Swapping two rows' ids in one statement: PostgreSQL checks the key at
  // the statement's end; SQLite checks row by row and refuses, changing nothing.
  const bool server = GetParam() == TBackend::PostgreSQL;
  EXPECT_EQ(Client().ExecSql("update HZDWSJ set HZD_ORDE = case HZD_ORDE when 'H1' then 'H2' else 'H1' end"),
            server ? 1 : 0);
  EXPECT_EQ(Db().Value("select DYZD_DATA from HZDWSJ where HZD_ORDE = 'H1'"), server ? "2" : "1");
  // Two cells on one row and column are refused on both.
  EXPECT_EQ(Client().ExecSql("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) "
                             "values ('U', 'R', '202603', 'H1', 'L1', 3)"),
            0);
}

TEST_P(StatementTest, LibraryDialectRunsOnBoth) {
  TAppClient& c = Client();
  const char* type = c.DbKind == 2 || c.DbKind == 3 ? "float" : "u001";
  ASSERT_EQ(c.ExecSql(std::string("create temporary table ZeroTemp") + c.TempTableTag + " (BBBH varchar(20), DATA " +
                      type + ")"),
            1);
  EXPECT_EQ(c.ExecSql("create temporary table T_U (DATA u001)"), 1);
  EXPECT_EQ(c.ExecSql(std::string("insert into ZeroTemp") + c.TempTableTag + " values ('A', round(1.23456789, 6))"), 1);
  c.SetSql(std::string("select round(DATA, 6), round(sum(DATA), 2) from ZeroTemp") + c.TempTableTag +
           " group by DATA");
  TDataPacket p = c.AS_GetRecords("Query");
  ASSERT_EQ(p.Rows.size(), 1u);
  EXPECT_DOUBLE_EQ(std::get<double>(p.Rows[0][0]), 1.234568);
  // The row-value form of a correlated update with a table alias.
  Db().Exec(
      "insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE) values ('U', 'R', '202603', 'x', 'y')");
  EXPECT_EQ(c.ExecSql("update HZDWSJ as DWSJ set (HZD_ORDE, LZD_ORDE) = (select 'H9', 'L9' from HZSTOB where 1 = 1 "
                      "union select 'H9', 'L9') where DWSJ.DWZD_BH = 'U'"),
            1);
  EXPECT_EQ(Db().Value("select HZD_ORDE from HZDWSJ where DWZD_BH = 'U'"), "H9");
}

// Every text column of every table, the receive staging table too, takes a
// value of its length in characters and refuses one character more, on
// both databases alike.
TEST_P(StatementTest, EveryTextColumnRefusesAValueLongerThanItself) {
  std::vector<std::pair<const TTableDef*, std::string>> tables;
  for (const TTableDef& t : SchemaTables()) tables.emplace_back(&t, t.Name);
  tables.emplace_back(&ReceiveStagingTable(), Client().GetTmpTblName("DWSJ"));
  auto insert = [&](const TTableDef& table, const std::string& name, const std::string& column, size_t chars) {
    std::string names, values;
    for (const TColumnDef& c : table.Columns) {
      names += (names.empty() ? "" : ", ") + c.Name;
      std::string value = c.Type != TColType::Text ? "1" : "'1'";
      if (c.Name == column) {
        value = "'";
        for (size_t i = 0; i < chars; ++i) value += "元";  // one character, three bytes
        value += "'";
      }
      values += (values.empty() ? "" : ", ") + value;
    }
    return Client().ExecSql("insert into " + name + " (" + names + ") values (" + values + ")");
  };
  int columns = 0;
  for (const auto& [table, name] : tables)
    for (const TColumnDef& c : table->Columns) {
      if (c.Type != TColType::Text) continue;
      ++columns;
      EXPECT_EQ(insert(*table, name, c.Name, size_t(c.Size) + 1), 0) << name << "." << c.Name;
      EXPECT_NE(insert(*table, name, c.Name, size_t(c.Size)), 0) << name << "." << c.Name;
      Client().ExecSql("delete from " + name);
    }
  EXPECT_GT(columns, 200);
}

TEST_P(StatementTest, QueriesRaiseAndRefuseSecondStatement) {
  TAppClient& c = Client();
  c.SetSql("select 1; select 2");
  EXPECT_THROW(c.AS_GetRecords("Query"), EDbError);
  c.SetSql("select * from NO_SUCH_TABLE");
  EXPECT_THROW(c.AS_GetRecords("Query"), EDbError);
  // A failing query inside a transaction leaves it usable.
  c.StartTRN();
  c.ExecSqlNoTrn(Insert("A"));
  EXPECT_THROW(c.AS_GetRecords("Query"), EDbError);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("B")), 1);
  EXPECT_EQ(c.Commit(), 1);
  EXPECT_EQ(Rows(), 2);
}

TEST_P(StatementTest, FaultInjectorAndCounters) {
  TAppClient& c = Client();
  c.ResetCounts();
  c.FailStatement(2);
  EXPECT_EQ(c.ExecSql(Insert("A")), 1);
  EXPECT_EQ(c.ExecSql(Insert("B")), 0);  // the second statement fails
  EXPECT_EQ(c.ExecSql(Insert("C")), 1);
  c.StartTRN();
  c.ExecSqlNoTrn(Insert("D"));
  c.Commit();
  c.SetSql("select * from HZSTOB");
  c.AS_GetRecords("Query");
  EXPECT_EQ(c.Counts().ExecSql, 3);
  EXPECT_EQ(c.Counts().ExecSqlNoTrn, 1);
  EXPECT_EQ(c.Counts().Queries, 1);
  EXPECT_EQ(c.Counts().Commits, 1);
  EXPECT_EQ(c.Counts().Begins, 1);
  EXPECT_EQ(Rows(), 3);
}

TEST_P(StatementTest, GuardRollsBackOnException) {
  TAppClient& c = Client();
  try {
    TClientTransaction trn(c);
    c.ExecSqlNoTrn(Insert("A"));
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(c.InTransaction());
  EXPECT_EQ(Rows(), 0);
  {
    TClientTransaction trn(c);
    c.ExecSqlNoTrn(Insert("B"));
    EXPECT_EQ(trn.Commit(), 1);
  }
  EXPECT_EQ(Rows(), 1);
}

// Statements meant to stand or fall together never run on their own: a guard
// whose transaction could not begin raises before any of them runs.
TEST_P(StatementTest, GuardRaisesWhenNoTransactionBegins) {
  TAppClient& c = Client();
  c.FailNextBegin();
  bool raised = false;
  try {
    TClientTransaction trn(c);
    c.ExecSqlNoTrn(Insert("A"));
  } catch (const EDbError&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_FALSE(c.InTransaction());
  EXPECT_EQ(Rows(), 0);
}

// The non-throwing start: a refused begin is told by Started(), and the
// guard then neither commits nor rolls back anything; a guard inside an open
// transaction joins it, so its commit and rollback are the owner's.
TEST_P(StatementTest, GuardStartedWithoutRaisingTellsARefusedBeginAndJoinsAnOpenTransaction) {
  TAppClient& c = Client();
  c.FailNextBegin();
  {
    auto refused = TClientTransaction::TryStart(c);
    EXPECT_FALSE(refused.Started());
    EXPECT_EQ(refused.Commit(), 0);
  }
  EXPECT_EQ(c.Counts().Rollbacks, 0);
  ASSERT_EQ(c.StartTRN(), 1);
  {
    auto joined = TClientTransaction::TryStart(c);
    ASSERT_TRUE(joined.Started());
    c.ExecSqlNoTrn(Insert("A"));
    joined.Rollback();
    EXPECT_TRUE(c.InTransaction());
  }
  EXPECT_EQ(c.Commit(), 1);
  EXPECT_EQ(Rows(), 1);
  {
    auto own = TClientTransaction::TryStart(c);
    ASSERT_TRUE(own.Started());
    c.ExecSqlNoTrn(Insert("B"));
    own.Rollback();
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(own.Commit(), 0);
  }
  EXPECT_EQ(Rows(), 1);
}

TEST_P(StatementTest, CommitRefusedByServerReturnsZero) {
  if (GetParam() != TBackend::PostgreSQL) GTEST_SKIP() << "deferred keys exist on PostgreSQL only";
  TAppClient& c = Client();
  const std::string cell =
      "insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE) values ('U', 'R', '202603', 'H', 'L')";
  c.StartTRN();
  EXPECT_EQ(c.ExecSqlNoTrn("set constraints all deferred"), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(cell), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(cell), 1);  // checked only at the commit
  EXPECT_EQ(c.Commit(), 0);
  EXPECT_FALSE(c.InTransaction());
  EXPECT_EQ(Db().Count("HZDWSJ"), 0);
}

TEST(ClientConnection, FailuresRaise) {
  TAppClient c;
  EXPECT_THROW(c.ExecSql("select 1"), EDbError);
  EXPECT_THROW(c.OpenSQLite("/nonexistent-folder/x.db"), EDbError);
  EXPECT_THROW(c.OpenPostgreSQL("host=127.0.0.1 port=1 connect_timeout=2"), EDbError);
  EXPECT_FALSE(c.Connected());
}

TEST_P(StatementTest, StatementsSharingAShapeKeepTheirOwnValues) {
  TAppClient& c = Client();
  // Each value keeps its type, whatever the column's, as its literal would.
  const std::string cells[] = {
      "insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA) values "
      "('01', 'B', '202603', 'H1', 'L1', 'it''s', 1.5)",
      "insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA) values "
      "('01', 'B', '202603', 'H2', 'L1', null, -2)",
      "insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA) values "
      "('01', 'B', '202603', 'H3', 'L1', '7', 1e3)",
      "insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA) values "
      "('01', 'B', '202603', 'H1', 'L1', 'again', 0)",  // the key taken: refused, the others stay
  };
  EXPECT_EQ(c.ExecSql(cells[0]), 1);
  EXPECT_EQ(c.ExecSql(cells[1]), 1);
  EXPECT_EQ(c.ExecSql(cells[2]), 1);
  EXPECT_EQ(c.ExecSql(cells[3]), 0);
  EXPECT_EQ(Db().Value("select DYZD_SJ || '|' || DYZD_DATA from HZDWSJ where HZD_ORDE = 'H1'"), "it's|1.5");
  EXPECT_EQ(Db().Value("select count(*) from HZDWSJ where HZD_ORDE = 'H2' and DYZD_SJ is null and DYZD_DATA = -2"),
            "1");
  EXPECT_EQ(Db().Value("select DYZD_SJ from HZDWSJ where HZD_ORDE = 'H3' and DYZD_DATA = 1000"), "7");
  // A number after BY names a column, so it is never a value.
  EXPECT_EQ(c.ExecSql("insert into HZSTOB select HZD_ORDE, LZD_ORDE from HZDWSJ order by 1 desc limit 1"), 1);
  EXPECT_EQ(Db().Value("select BBBH_SMALL from HZSTOB"), "H3");
  // A shape that does not prepare runs as its text stands.
  EXPECT_EQ(c.ExecSql("update HZSTOB set BBBH_BIG = cast(12 as varchar(8))"), 1);
  EXPECT_EQ(Db().Value("select BBBH_BIG from HZSTOB"), "12");
}

TEST_P(StatementTest, StagedRowsHeldBackStandOrFallWithTheirTransaction) {
  TAppClient& c = Client();
  const std::string staging = c.GetTmpTblName("DWSJ");
  auto row = [&](const std::string& values) {
    return c.ExecSqlNoTrn("insert into " + staging + "(DWZD_BH,HZD_ZB,LZD_ZB,DYZD_SJ,DYZD_DATA) values (" + values + ")");
  };
  // Read on the client's own connection, the only one that sees its staging table.
  auto value = [&](const std::string& sql) { return c.Backend().Query(sql).Rows.at(0).at(0); };
  auto staged = [&] { return std::get<std::int64_t>(value("select count(*) from " + staging)); };
  // Held rows reach the table before anything else runs, a query included.
  ASSERT_EQ(c.StartTRN(), 1);
  EXPECT_EQ(row("'9', 1, 2, 'it''s\ta\\b', -1.5"), 1);
  EXPECT_EQ(row("'9', 1, 3, null, 2"), 1);
  EXPECT_EQ(row("'9', 1, 4, '" + std::string(256, 'x') + "', 0"), 0);  // too long: refused at once
  EXPECT_EQ(staged(), 2);
  EXPECT_EQ(value("select DYZD_SJ || '|' || DYZD_DATA from " + staging + " where LZD_ZB = 2"),
            TValue(std::string("it's\ta\\b|-1.5")));
  EXPECT_EQ(c.Commit(), 1);
  EXPECT_EQ(staged(), 2);

  // A refusal that only sending reveals dooms the transaction: the statement
  // that sends them fails, and so does the commit.
  Db().RefuseStagedDataFrom(100);
  ASSERT_EQ(c.StartTRN(), 1);
  EXPECT_EQ(row("'9', 2, 1, null, 1"), 1);
  EXPECT_EQ(row("'9', 2, 2, null, 500"), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("A")), 0);
  EXPECT_EQ(c.Commit(), 0);
  EXPECT_EQ(staged(), 2);
  EXPECT_EQ(Rows(), 0);
  // Rolled back, held rows are never sent.
  ASSERT_EQ(c.StartTRN(), 1);
  EXPECT_EQ(row("'9', 3, 1, null, 500"), 1);
  EXPECT_EQ(c.Rollback(), 1);
  EXPECT_EQ(staged(), 2);

  // A report of many rows: every row arrives once, and a refused one takes
  // the whole transaction with it.
  auto report = [&](int z, int refusedAt) {
    for (int i = 0; i < 600; ++i)
      if (row("'9', " + std::to_string(z) + ", " + std::to_string(i) + ", 'cell " + std::to_string(i) + "', " +
              (i == refusedAt ? "700" : std::to_string(i % 90)) + ".25") != 1)
        return false;
    return true;
  };
  ASSERT_EQ(c.StartTRN(), 1);
  EXPECT_TRUE(report(4, -1));
  EXPECT_EQ(c.Commit(), 1);
  EXPECT_EQ(staged(), 602);
  EXPECT_EQ(value("select count(distinct LZD_ZB) from " + staging + " where HZD_ZB = 4"), TValue(std::int64_t{600}));
  EXPECT_EQ(value("select DYZD_SJ from " + staging + " where HZD_ZB = 4 and LZD_ZB = 599"),
            TValue(std::string("cell 599")));
  ASSERT_EQ(c.StartTRN(), 1);
  report(5, 3);  // the refusal may surface while later rows are still being held
  EXPECT_EQ(c.Commit(), 0);
  EXPECT_EQ(staged(), 602);
  ASSERT_EQ(c.StartTRN(), 1);
  EXPECT_TRUE(report(6, -1));
  EXPECT_EQ(c.Rollback(), 1);
  EXPECT_EQ(staged(), 602);
  EXPECT_EQ(value("select count(*) from " + staging + " where HZD_ZB > 4"), TValue(std::int64_t{0}));
}

// Rows whose minus signs and nulls differ come in many shapes, mixed row by
// row, more than the client keeps: each row keeps its own signs.
TEST_P(StatementTest, StagedRowsOfMixedShapesKeepTheirOwnSigns) {
  TAppClient& c = Client();
  const std::string staging = c.GetTmpTblName("DWSJ");
  std::vector<std::string> expected;
  ASSERT_EQ(c.StartTRN(), 1);
  for (int i = 0; i < 64; ++i) {
    const int row = (i & 1 ? -1 : 1) * (i + 1), col = (i & 2 ? -1 : 1) * (i + 100);
    const std::string amount = std::string(i & 4 ? "-" : "") + std::to_string(i) + ".5";
    const std::string text = i & 8 ? "null" : "'t" + std::to_string(i) + "'";
    const std::string unit = i & 16 ? "null" : "'9'";
    ASSERT_EQ(c.ExecSqlNoTrn("insert into " + staging + "(DWZD_BH,HZD_ZB,LZD_ZB,DYZD_SJ,DYZD_DATA) values (" + unit +
                             ", " + (row < 0 ? "- " : "") + std::to_string(std::abs(row)) + ", " +
                             std::to_string(col) + ", " + text + ", " + amount + ")"),
              1)
        << i;
    expected.push_back(std::to_string(row) + "|" + std::to_string(col) + "|" + amount + "|" +
                       (i & 8 ? "-" : "t" + std::to_string(i)) + (i & 16 ? "|-" : "|9"));
  }
  ASSERT_EQ(c.Commit(), 1);
  std::vector<std::string> stored;
  for (const auto& r : c.Backend()
                           .Query("select HZD_ZB || '|' || LZD_ZB || '|' || DYZD_DATA || '|' || coalesce(DYZD_SJ, '-') "
                                  "|| '|' || coalesce(DWZD_BH, '-') from " + staging + " order by abs(HZD_ZB)")
                           .Rows)
    stored.push_back(std::get<std::string>(r.at(0)));
  EXPECT_EQ(stored, expected);
}

// Texts reach the staging table as written, whatever marks they hold for
// the way the rows travel, in either kind of transaction.
TEST_P(StatementTest, StagedTextsArriveAsWritten) {
  TAppClient& c = Client();
  const std::string staging = c.GetTmpTblName("DWSJ");
  const std::vector<std::string> texts = {"", "NULL", "a,b", "{x}", "say \"hi\"", "back\\slash", "it's",
                                          "tab\there", "two\nlines", "上海 公司", "€ 1,5", " lead"};
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "ordinary");
    ASSERT_EQ(c.ExecSql("delete from " + staging), 1);
    ASSERT_EQ(whole ? c.StartWholeTRN() : c.StartTRN(), 1);
    for (size_t i = 0; i < texts.size(); ++i)
      ASSERT_EQ(c.ExecSqlNoTrn("insert into " + staging + "(DWZD_BH,HZD_ZB,LZD_ZB,DYZD_SJ,DYZD_DATA) values ('9', " +
                               std::to_string(i) + ", 1, " + QuoteLiteral(texts[i]) + ", -0.0)"),
                1)
          << i;
    ASSERT_EQ(c.Commit(), 1);
    const TDataPacket p = c.Backend().Query("select DYZD_SJ, DYZD_DATA from " + staging + " order by HZD_ZB");
    ASSERT_EQ(p.Rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(p.Rows[i][0], TValue(texts[i])) << i;
      EXPECT_EQ(p.Rows[i][1], TValue(0.0)) << i;
    }
  }
}

// A whole transaction stands or falls at its commit; on the server its
// statements go with the COMMIT, one round trip in all.
TEST_P(StatementTest, WholeTransactionStandsOrFallsAtItsCommit) {
  TAppClient& c = Client();
  const bool server = GetParam() == TBackend::PostgreSQL;
  const long long trips = c.Backend().RoundTrips();
  ASSERT_EQ(c.StartWholeTRN(), 1);
  EXPECT_EQ(c.ExecSql(Insert("A")), 1);
  EXPECT_EQ(c.ExecSqlNoTrn(Insert("B")), 1);
  EXPECT_EQ(c.Commit(), 1);
  EXPECT_EQ(Rows(), 2);
  if (server) {
    EXPECT_EQ(c.Backend().RoundTrips() - trips, 1);
  }

  // A refusal undoes the statements before it and after it. On the server
  // it is known only at the commit, which reports it.
  ASSERT_EQ(c.StartWholeTRN(), 1);
  EXPECT_EQ(c.ExecSql(Insert("C")), 1);
  EXPECT_EQ(c.ExecSql(Insert("A")), server ? 1 : 0);  // the key is taken
  if (!server) {
    EXPECT_NE(c.StatementError(), "");
  }
  EXPECT_EQ(c.ExecSql(Insert("D")), 1);
  if (server) {
    EXPECT_EQ(c.Commit(), 0);
    EXPECT_NE(c.StatementError().find("(bbbh_small)=(A)"), std::string::npos) << c.StatementError();
  } else {
    EXPECT_EQ(c.Rollback(), 1);  // as the library does on a 0
  }
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(c.InTransaction());

  // A query in it sees what went before.
  ASSERT_EQ(c.StartWholeTRN(), 1);
  EXPECT_EQ(c.ExecSql("delete from HZSTOB where BBBH_SMALL = 'B'"), 1);
  c.SetSql("select count(*) from HZSTOB where BBBH_SMALL = 'B'");
  EXPECT_EQ(c.AS_GetRecords("Query").Rows.at(0).at(0), TValue(std::int64_t{0}));
  EXPECT_EQ(c.Rollback(), 1);
  EXPECT_EQ(Db().Count("HZSTOB", "BBBH_SMALL = 'B'"), 1);
}

// Emptied outside a transaction, the staging table stays empty, whether the
// emptying goes with the next transaction (rolled back or not) or runs
// before the next look at the table; and so again and again.
TEST_P(StatementTest, StagingTableEmptiedOutsideATransactionStaysEmptied) {
  TAppClient& c = Client();
  const std::string staging = c.GetTmpTblName("DWSJ");
  auto staged = [&] { return std::get<std::int64_t>(c.Backend().Query("select count(*) from " + staging).Rows[0][0]); };
  auto fill = [&](int rows) {
    EXPECT_EQ(c.StartTRN(), 1);
    for (int i = 0; i < rows; ++i)
      EXPECT_EQ(c.ExecSqlNoTrn("insert into " + staging + "(HZD_ZB,LZD_ZB,DYZD_DATA) values (" + std::to_string(i) +
                               ", 1, 2)"),
                1);
  };
  fill(3);
  ASSERT_EQ(c.Commit(), 1);
  ASSERT_EQ(c.ExecSql("delete from " + staging), 1);
  fill(2);
  EXPECT_EQ(c.Rollback(), 1);
  EXPECT_EQ(staged(), 0);
  for (int round = 1; round <= 40; ++round) {
    fill(round % 5);
    ASSERT_EQ(c.Commit(), 1);
    ASSERT_EQ(staged(), round % 5) << round;
    const long long trips = c.Backend().RoundTrips();
    ASSERT_EQ(c.ExecSql("delete from " + staging), 1);
    fill(2);
    ASSERT_EQ(c.Commit(), 1);
    if (GetParam() == TBackend::PostgreSQL) {
      EXPECT_EQ(c.Backend().RoundTrips() - trips, 1) << round;
    }
    ASSERT_EQ(staged(), 2) << round;
    ASSERT_EQ(c.ExecSql("delete from " + staging), 1);
    ASSERT_EQ(staged(), 0) << round;
  }
}

MVTL_DB_TEST(StatementTest);

TEST(SqlText, SingleStatement) {
  struct TCase {
    std::string Sql;
    bool Postgres;
    bool Single;
  };
  const TCase cases[] = {
      {"select 1", false, true},
      {"select 1;;  ", false, true},
      {"select 'a;b'", false, true},
      {"select 'it''s'; select 2", false, false},
      {"select \"a;b\" from t", false, true},
      {"select 1 -- ; select 2", false, true},
      {"select 1; -- c\n select 2", false, false},
      {"select E'\\'; drop table t; --'", true, true},
      {"select E'\\'';  drop table t", true, false},
      {"select 1 /* /* */ ' */ ; drop table t; -- '", true, false},  // the server nests block comments
      {"select 1 /* /* */ */", true, true},
      {"select 1 /* /* */", true, false},
      {"select 1 as \u00e9E'\\'; drop table t; --'", true, false},  // an identifier, then a plain literal
      {"select 1 as [']; drop table t; --']", false, false},
      {"select `'`; drop table t; --'", false, false},
      {"select $$;$$", true, false},
      {"select 'unterminated", false, false},
      {"  ; ", false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SingleStatement(c.Sql, c.Postgres).has_value(), c.Single) << c.Sql;
}

TEST(SqlText, ShapesAndLiterals) {
  struct TCase {
    std::string Sql;
    bool Postgres;
    std::string Shape;  // empty: not shaped
    std::vector<TValue> Literals;
  };
  const TCase cases[] = {
      {"insert into T values ('a''b', 12, -1.5, null, .5e1);", false, "insert into T values (?, ?, -?, ?, ?)",
       {std::string("a'b"), std::int64_t{12}, 1.5, TValue{}, 5.0}},
      {"update T2023 set A = 'x' -- note\n where B is null", false, "update T2023 set A = ?  \n where B is null",
       {std::string("x")}},
      {"delete from T where A in (1, 2) order by 1", false, "delete from T where A in (?, ?) order by 1",
       {std::int64_t{1}, std::int64_t{2}}},
      {"insert into T values (X'00', 0x1F, 99999999999999999999)", false,
       "insert into T values (X'00', 0x1F, 99999999999999999999)", {}},
      {"insert into T values (E'a\\'b', 'c')", true, "insert into T values (E'a\\'b', ?)", {std::string("c")}},
      {"insert into T values (?, 'a')", false, "", {}},
      {"select 'a' from T", false, "", {}},
  };
  for (const auto& c : cases) {
    auto st = ParseStatement(c.Sql, c.Postgres);
    ASSERT_TRUE(st) << c.Sql;
    EXPECT_EQ(st->Shaped, !c.Shape.empty()) << c.Sql;
    if (!st->Shaped) continue;
    EXPECT_EQ(st->Shape, c.Shape) << c.Sql;
    EXPECT_EQ(st->Literals, c.Literals) << c.Sql;
  }
}

// A statement read after another of its shape gives what it gives read
// alone: every pair of texts made from one pattern, whose gaps take texts,
// numbers, NULLs and look-alikes that the one pass reads otherwise; and so
// does every text read by one reader after all the others, in two orders.
TEST(SqlText, ReaderGivesWhatTheOnePassGives) {
  const std::vector<std::string> patterns = {
      "insert into T (A, B) values (@, @)",
      " insert into T(A,B) values (@,@);  -- last\n",
      "update T set A=@ where B=@ and C is null",
      "delete from T where A in (@@) order by 1",
      "insert into T values (@ /* c */, X@)",
      "insert into T values (E@, @)",
  };
  const std::vector<std::string> fills = {"'a'", "'it''s'", "12",     "-1.5", ".5e1", "null",   "nul",  "null.5",
                                          "5.",  "1.2.3",   "0x1F",   "x",    "9e999", "'a' 'b'", "'0'7", "'",
                                          "?"};
  // One reader that has read many shapes before, mixed, as a client's reader has.
  struct TRead {
    std::string Text;
    bool Postgres;
    std::optional<TStatement> Alone;
  };
  std::vector<TRead> mixed;
  for (bool postgres : {false, true})
    for (const std::string& pattern : patterns) {
      std::vector<std::string> texts;
      for (const std::string& a : fills)
        for (const std::string& b : fills) {
          std::string text = pattern;
          const size_t first = text.find('@');
          text.replace(first, 1, a);
          const size_t second = text.find('@', first + a.size());
          if (second != std::string::npos) text.replace(second, 1, b);
          texts.push_back(text);
        }
      std::vector<std::optional<TStatement>> alone;
      for (const std::string& text : texts) alone.push_back(ParseStatement(text, postgres));
      for (size_t i = 0; i < texts.size(); ++i) mixed.push_back({texts[i], postgres, alone[i]});
      for (const std::string& before : texts)
        for (size_t i = 0; i < texts.size(); ++i) {
          TStatementReader reader;
          reader.Read(before, postgres);
          ASSERT_EQ(reader.Read(texts[i], postgres), alone[i].has_value()) << before << " | " << texts[i];
          if (!alone[i]) continue;
          const TStatement& st = reader.Statement();
          ASSERT_EQ(st.Text, alone[i]->Text) << before << " | " << texts[i];
          ASSERT_EQ(st.Shaped, alone[i]->Shaped) << before << " | " << texts[i];
          if (!st.Shaped) continue;
          ASSERT_EQ(st.Shape, alone[i]->Shape) << before << " | " << texts[i];
          ASSERT_EQ(st.Literals, alone[i]->Literals) << before << " | " << texts[i];
        }
    }
  std::mt19937 random(7);
  TStatementReader reader;
  for (int pass = 0; pass < 2; ++pass, std::shuffle(mixed.begin(), mixed.end(), random))
    for (const TRead& r : mixed) {
      ASSERT_EQ(reader.Read(r.Text, r.Postgres), r.Alone.has_value()) << r.Text;
      if (!r.Alone) continue;
      const TStatement& st = reader.Statement();
      ASSERT_EQ(st.Text, r.Alone->Text) << r.Text;
      ASSERT_EQ(st.Shaped, r.Alone->Shaped) << r.Text;
      if (!st.Shaped) continue;
      ASSERT_EQ(st.Shape, r.Alone->Shape) << r.Text;
      ASSERT_EQ(st.Literals, r.Alone->Literals) << r.Text;
    }
}

TEST(SqlText, InList) {
  EXPECT_EQ(ParseInList(" in ('a','b''c')"), (std::vector<std::string>{"a", "b'c"}));
  EXPECT_EQ(ParseInList("in ()"), std::vector<std::string>{});
  EXPECT_FALSE(ParseInList(" in ('a') or 1=1"));
  EXPECT_FALSE(ParseInList(" in (select DWZD_BH from HZDWZD)"));
}

}  // namespace
