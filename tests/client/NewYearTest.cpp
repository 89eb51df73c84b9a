// The database's newest year: where it is read from, and the opening of a
// new year as one transaction.
#include <gtest/gtest.h>

#include "platform/client/Years.h"
#include "tests/support/StatementSweep.h"
#include "tests/support/TestDb.h"

using namespace mvtl::client;

namespace {

// Checks how the newest year is determined and how a new one is opened. NewestYear prefers the
// recorded year, falls back to the tables when there is none, and gives an empty string when they
// are not conclusive. OpenNewYear is run through a statement sweep first and then for real, with
// CurrentYear set back by hand where a test needs the old year.
class NewYear : public DbTest {};

TEST_P(NewYear, TheNewestYearIsRecordedOrReadFromTheTablesWhereTheyNameOne) {
  // Without this row NewestYear has to work the year out from the tables.
  const std::string forget = "DELETE FROM HZLSCFG WHERE CFG_KEY = 'MVTL_NEWEST_YEAR'";
  struct Case {
    const char* What;
    std::vector<std::string> Change;  // run on the demo database, which records 2026
    std::string Newest;
  };
  const std::vector<Case> cases = {
      {"recorded", {}, "2026"},
      {"recorded against the tables", {"UPDATE HZDWBB SET BBZD_DATE = '203003'"}, "2026"},
      {"every period of one year", {forget}, "2026"},
      {"a past year's tables beside", {forget, "CREATE TABLE HZDWZD2025 (DWZD_BH VARCHAR(20))"}, "2026"},
      {"periods of two years", {forget, "UPDATE HZDWBB SET BBZD_DATE = '202703'"}, ""},
      {"no periods",
       {forget, "DELETE FROM HZBBZD", "DELETE FROM LCBBZD", "DELETE FROM HZDWSJ", "DELETE FROM HZHZSJ",
        "DELETE FROM HZDWBB", "DELETE FROM RPTBMBB"},
       ""},
      {"a past year not before", {forget, "CREATE TABLE HZDWZD2026 (DWZD_BH VARCHAR(20))"}, ""},
  };
  for (const Case& c : cases) {
    // A new database for each case, because the changes are not undone.
    TTestDb db(GetParam());
    for (const std::string& sql : c.Change) db.Exec(sql);
    EXPECT_EQ(NewestYear(db.Client().Backend()), c.Newest) << c.What;
  }
}

TEST_P(NewYear, AFailureAtAnyStatementLeavesTheDatabaseAsItWas) {
  TAppClient& client = Client();
  SweepStatements(Db(), {.Run =
                             [&] {
                               // Only a database error counts as a failed run; any other exception
                               // leaves the sweep and fails the test.
                               try {
                                 client.OpenNewYear("2027");
                                 return Stored();
                               } catch (const EDbError&) {
                                 return Nothing();
                               }
                             },
                         .Prepare = [&] { client.CurrentYear = "2026"; }});
  // Once opened, the same year is not opened again.
  client.CurrentYear = "2026";
  client.OpenNewYear("2027");
  EXPECT_EQ(client.CurrentYear, "2027");
  EXPECT_EQ(RecordedNewestYear(client.Backend()), "2027");
  // The client now works in 2027 itself, so this asks for the year it is already in.
  EXPECT_THROW(client.OpenNewYear("2027"), EDbError);
  client.CurrentYear = "2026";
  EXPECT_THROW(client.OpenNewYear("2027"), EDbError);  // 2026's suffixed tables exist
}

MVTL_DB_TEST(NewYear);

}  // namespace
