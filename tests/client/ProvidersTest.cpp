// Providers, smart selectors and applying changes, on the demo group.
#include <gtest/gtest.h>

#include "platform/vcl/DBClient.h"
#include "tests/support/TestDb.h"

using namespace mvtl::client;

namespace {

// Opens providers by name through AS_GetRecords and sends changes back through AS_ApplyUpdates,
// directly or from a TClientDataSet. Narrowing and smart parameters are set on the client
// beforehand and used up by the opening that reads them, so the order of setting and opening
// matters. Changes travel as a TDelta whose rows match its field names by position, and refusals
// come back as row indexes with messages. LCDWZD and LCDWLB store what they can, while ImpDWSB
// stores the whole delta or nothing; Db() then shows what reached the tables.
class ProvidersTest : public DbTest {};

// Keeps the order of the fields, so comparing the result also fixes the order of a provider's
// columns.
std::vector<std::string> Names(const TDataPacket& p) {
  std::vector<std::string> out;
  for (const auto& f : p.Fields) out.push_back(f.Name);
  return out;
}

// A row or column out of range throws. A cell that holds no text, a number or null for instance,
// comes back as an empty string.
std::string Cell(const TDataPacket& p, size_t row, size_t column) {
  const TValue& v = p.Rows.at(row).at(column);
  return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

TEST_P(ProvidersTest, ColumnsAndRowsOfEachProvider) {
  struct TCase {
    std::string Provider;
    std::vector<std::string> Columns;
    size_t Rows;
  };
  // Providers with 0 rows are listed with their columns too, because a packet without rows must
  // still describe its fields.
  const std::vector<TCase> cases = {
      {"LCDWZD", {"DWZD_ORDE", "DWZD_BH", "DWZD_MC", "DWZD_JS", "DWZD_MX", "DWZD_JC", "DWZD_SAPCODE"}, 6},
      {"RPTDWZD", {"DWZD_ORDE", "DWZD_BH", "DWZD_MC", "DWZD_JS", "DWZD_MX", "DWZD_JC", "DWZD_SAPCODE"}, 6},
      {"LCLBZD", {"LBZD_ORDE", "LBZD_BH", "LBZD_MC", "LBZD_JS", "LBZD_MX", "LBZD_CON_TYPE"}, 6},
      {"dsRPTBMZD", {"BMZD_BH", "BMZD_MC", "BMZD_JS", "BMZD_MX"}, 4},
      {"LCDWLB", {"DWZD_BH", "LBZD_BH"}, 4},
      {"ExpDWSB", {"DWZD_BH", "BBZD_BH", "BBZD_DATE"}, 9},
      {"ImpDWSB", {"DWZD_BH", "BBZD_ORDE"}, 0},
      {"SelBBORDE", {"BBZD_BH", "BBZD_DATE", "BBZD_ORDE"}, 10},
      {"ExpDeptRpt", {"BMZD_BH", "BBZD_BH", "BBZD_DATE"}, 4},
      {"ImpDeptRpt", {"BMZD_BH", "BBZD_BH", "BBZD_DATE"}, 0},
      {"uLCTZZD", {"TZZD_BH", "TZZD_MC"}, 3},
      {"qLCSBXZ", {"SBXZ_ID", "SBXZ_NAME"}, 2},
      {"dsHZDGSM",
       {"DGSM_DGBH", "DGSM_DGSM", "BBZD_BH", "DGSM_BKDW", "DGSM_DGLX", "DGSM_HJLY", "LBZD_BH", "DGSM_HJWZ", "DGSM_XSDW",
        "DGSM_DYDW"},
       0},
      {"dsHZDGSZ",
       {"BBZD_BH", "DGSZ_DGBH", "DGSZ_XSXH", "LZD_ZB", "DGSZ_LZLX", "DGSZ_FLHJ", "DGSZ_HJ", "DGSZ_BTNR", "DGSZ_BZBM",
        "DGSZ_BTKD"},
       0},
      {"dsHZFXB", {"FXB_BH", "FXB_MC", "LBZD_BH", "FXB_DWBH", "FXB_HHJ", "FXB_LHJ", "FXB_FLHJ"}, 0},
      {"dsHZFXDY",
       {"FXB_BH", "FXDY_LZB", "FXDY_LMC", "HZD_ZB", "LZD_ZB", "HZD_BM", "LZD_BM", "BBZD_BH", "DYZD_ZB", "BZBM_BM"},
       0},
  };
  for (const auto& c : cases) {
    TDataPacket p = Client().AS_GetRecords(c.Provider);
    // These checks don't stop the test, so one wrong provider still leaves the others examined.
    EXPECT_EQ(Names(p), c.Columns) << c.Provider;
    EXPECT_EQ(p.Rows.size(), c.Rows) << c.Provider;
  }
  Client().SetTableName("HZSTOB");
  EXPECT_EQ(Names(Client().AS_GetRecords("Table")), (std::vector<std::string>{"BBBH_SMALL", "BBBH_BIG"}));
  // The setter takes the text without complaint; the opening raises, because the text is more than
  // a table name.
  Client().SetTableName("HZSTOB; drop table HZDWZD");
  EXPECT_THROW(Client().AS_GetRecords("Table"), EDbError);
  EXPECT_THROW(Client().AS_GetRecords("NoSuchProvider"), EDbError);
  // SetBbOrde narrows SelBBORDE to one period.
  Client().SetBbOrde(704, "", "202602", "");
  TDataPacket narrowed = Client().AS_GetRecords("SelBBORDE");
  ASSERT_EQ(narrowed.Rows.size(), 5u);
  // Column 2 is BBZD_ORDE. The first row must be FYMX, so the order of the rows matters here as
  // well as their number.
  EXPECT_EQ(Cell(narrowed, 0, 2), DemoReportId("FYMX", "202602"));
  EXPECT_EQ(Client().AS_GetRecords("SelBBORDE").Rows.size(), 10u);
}

TEST_P(ProvidersTest, SmartSelectors) {
  struct TCase {
    long Selector;
    std::string Param;
    size_t Rows;
    std::string FirstCode;
    size_t Columns;
  };
  // The selector decides how the parameter is read: a period, a code, a period and a code, or a
  // period and an in-list. The same parameter can therefore give different columns, as 8 and 502
  // do with 202603.
  const TCase cases[] = {
      {5, "202603,0101", 3, "LR", 3},
      {5, ",", 0, "", 3},
      {6, "02", 2, "0101", 4},
      {81, "01", 2, "02", 4},
      {811, "04", 2, "0101", 4},
      {8, "202603", 9, "0101", 3},
      {801, "202602", 4, "0101", 3},
      {502, "202603", 5, "FYMX", 5},
      {512, "202603", 5, "FYMX", 5},
      {503, "202603, in ('0101','0201')", 6, "LR", 6},
      {503, "202603, in ('')", 0, "", 6},
      {510, "202603,0102", 2, "FYMX", 4},
      {513, "202603, in ('0102')", 2, "FYMX", 5},
  };
  for (const auto& c : cases) {
    // A refused parameter ends the test here, because the opening below would have nothing of this
    // case to read.
    ASSERT_EQ(Client().SetsmartLCBBZDParam(c.Param, c.Selector), 1) << c.Selector;
    TDataPacket p = Client().AS_GetRecords("smartLCBBZD");
    EXPECT_EQ(p.Rows.size(), c.Rows) << c.Selector << " " << c.Param;
    EXPECT_EQ(p.Fields.size(), c.Columns) << c.Selector;
    // Cell throws on a missing row, so cases that expect no rows skip the first code.
    if (c.Rows) {
      EXPECT_EQ(Cell(p, 0, 0), c.FirstCode) << c.Selector;
    }
    // The opening took the parameter.
    EXPECT_THROW(Client().AS_GetRecords("smartLCBBZD"), EDbError) << c.Selector;
  }
  // An in-list is parsed into bound values, never spliced.
  Client().SetsmartLCBBZDParam("202603, in ('0101') or 1=1", 503);
  EXPECT_THROW(Client().AS_GetRecords("smartLCBBZD"), EDbError);
  EXPECT_EQ(Client().SetsmartLCBBZDParam("202603", 999), 0);
}

TEST_P(ProvidersTest, CompletenessSelector36) {
  TAppClient& c = Client();
  // Selector 36 gives its answer from the setter itself, with no opening. Nonzero means complete,
  // and a code with nothing due counts as not complete.
  EXPECT_NE(c.SetsmartLCBBZDParam("0101,202603", 36), 0);  // three due, three received
  EXPECT_EQ(c.SetsmartLCBBZDParam("0102,202603", 36), 0);  // LR missing
  EXPECT_EQ(c.SetsmartLCBBZDParam("01,202603", 36), 0);    // nothing due
  EXPECT_EQ(c.SetsmartLCBBZDParam("0101,202602", 36), 0);
}

TEST_P(ProvidersTest, WorkDataSetOpensWhatWasSetLast) {
  TAppClient& c = Client();
  c.SetSql("select DWZD_BH from HZDWZD where DWZD_BH like '01%'");
  c.WorkDataSet->Open();
  EXPECT_EQ(c.WorkDataSet->RecordCount(), 3);
  c.WorkDataSet->Close();
  // The smart parameter now comes after the query text, so the next Open follows it and returns
  // the five reports, not the three units.
  c.SetsmartLCBBZDParam("202603", 502);
  c.WorkDataSet->Open();
  EXPECT_EQ(c.WorkDataSet->RecordCount(), 5);
  EXPECT_EQ(c.WorkDataSet->Fields(1)->FieldName(), "BBZD_ORDE");
  c.WorkDataSet->Close();
  // The smart state stays apart from the query text.
  c.SetsmartLCBBZDParam("202603", 502);
  // Now the query comes last. The provider opened by name still finds the smart parameter, while
  // WorkDataSet runs the query and gets its single row.
  c.SetSql("select 1 as ONE");
  EXPECT_EQ(c.AS_GetRecords("smartLCBBZD").Rows.size(), 5u);
  c.WorkDataSet->Open();
  EXPECT_EQ(c.WorkDataSet->RecordCount(), 1);
  c.WorkDataSet->Close();
}

// A narrowing or smart parameter serves the next opening that reads it, also
// a failed one, and never a later one.
TEST_P(ProvidersTest, PendingParametersServeOneOpening) {
  TAppClient& c = Client();
  c.SetBbOrde(704, "", "202602", "");
  // The fault hits the opening that reads the narrowing. The next one must return all 10 rows; 5
  // would mean that the failed opening had left the narrowing in place.
  c.FailStatement(1);
  EXPECT_THROW(c.AS_GetRecords("SelBBORDE"), EDbError);
  EXPECT_EQ(c.AS_GetRecords("SelBBORDE").Rows.size(), 10u);
  c.SetsmartLCBBZDParam("02", 6);
  c.FailStatement(1);
  EXPECT_THROW(c.AS_GetRecords("smartLCBBZD"), EDbError);
  // No fault is waiting any more, so this one raises for want of a parameter.
  EXPECT_THROW(c.AS_GetRecords("smartLCBBZD"), EDbError);
  // The link exports fall back to the working date.
  const struct {
    std::string Provider;
    long Selector;
    size_t Rows;
  } cases[] = {{"ExpDWSB", 8, 9}, {"ExpDeptRpt", 801, 4}};
  for (const auto& k : cases) {
    // Period 202601 has no rows, so an empty packet shows that the parameter was used. The second
    // opening returns the 9 or 4 rows of the fallback, which shows that it is gone.
    c.SetsmartLCBBZDParam("202601", k.Selector);
    EXPECT_TRUE(c.AS_GetRecords(k.Provider).Rows.empty()) << k.Provider;
    EXPECT_EQ(c.AS_GetRecords(k.Provider).Rows.size(), k.Rows) << k.Provider;
  }
  c.SetsmartLCBBZDParam("202603", 502);
  c.WorkDataSet->Open();
  c.WorkDataSet->Close();
  // Closing does not bring the parameter back, and the dataset does not return to an earlier text,
  // so opening it again raises.
  EXPECT_THROW(c.WorkDataSet->Open(), EDbError);
}

// Sets the field order that the values of UnitRow follow by position; a change here needs the same
// change there.
TDelta UnitDelta() {
  TDelta d;
  d.FieldNames = {"DWZD_ORDE", "DWZD_BH", "DWZD_MC", "DWZD_JS", "DWZD_MX", "DWZD_JC", "DWZD_SAPCODE"};
  return d;
}

// Puts the name in both DWZD_MC and DWZD_JC and leaves DWZD_SAPCODE null. DWZD_ORDE is the same in
// each row made here, so rows differ by code and name.
std::vector<TValue> UnitRow(const std::string& code, const std::string& name) {
  return {std::string("X00000001"), code, name, std::string("2"), std::string("1"), name, TValue()};
}

TEST_P(ProvidersTest, ApplyKeepsRejectedChanges) {
  TDelta d = UnitDelta();
  // A change holds its kind, the old values and the new ones. An insert leaves the old side empty,
  // a delete the new side, and a modify fills both.
  d.Rows.push_back({TUpdateKind::ukInsert, {}, UnitRow("0103", "Ningbo")});
  d.Rows.push_back({TUpdateKind::ukInsert, {}, UnitRow("0101", "Duplicate")});  // key exists
  d.Rows.push_back({TUpdateKind::ukModify, UnitRow("0102", "Hangzhou Co."), UnitRow("0102", "Hangzhou")});
  d.Rows.push_back({TUpdateKind::ukDelete, UnitRow("0202", ""), {}});
  d.Rows.push_back({TUpdateKind::ukDelete, UnitRow("0999", ""), {}});  // gone already
  // With -1 a refusal does not end the run: row 1 is refused, yet rows 2 and 3 are still applied.
  // Row 4 is refused because its delete finds nothing to remove.
  TApplyResult r = Client().AS_ApplyUpdates("LCDWZD", d, -1);
  EXPECT_EQ(r.Rejected, (std::vector<size_t>{1, 4}));
  EXPECT_EQ(r.Errors.size(), 2u);
  // Six units plus 0103 minus 0202 make six again, so the value and the count below are what tell
  // the changes apart.
  EXPECT_EQ(Db().Count("HZDWZD"), 6);
  EXPECT_EQ(Db().Value("select DWZD_MC from HZDWZD where DWZD_BH = '0102'"), "Hangzhou");
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH = '0202'"), 0);
  // A null key compares equal to null.
  Db().Exec("update HZDWZD set DWZD_SAPCODE = null");
  TDelta lb;
  lb.FieldNames = {"DWZD_BH", "LBZD_BH"};
  lb.Rows.push_back({TUpdateKind::ukDelete, {std::string("0101"), std::string("02")}, {}});
  EXPECT_TRUE(Client().AS_ApplyUpdates("LCDWLB", lb, -1).Rejected.empty());
  EXPECT_EQ(Db().Count("HZDWLB", "LBZD_BH = '02'"), 1);
}

TEST_P(ProvidersTest, ATextLongerThanItsColumnIsRefusedInTheSameWordsOnBothDatabases) {
  auto unit = [](const std::string& code, const std::string& name) {
    std::vector<TValue> row = UnitRow(code, name);
    // UnitRow copies the name into DWZD_JC as well. A short text there leaves DWZD_MC as the
    // column that is too long.
    row[5] = std::string("short");
    return row;
  };
  TDelta d = UnitDelta();
  d.Rows.push_back({TUpdateKind::ukInsert, {}, unit("0103", std::string(41, 'N'))});
  d.Rows.push_back({TUpdateKind::ukModify, UnitRow("0102", "Hangzhou Co."), unit("0102", std::string(70, 'H'))});
  // Exactly 40 characters still fit, so 0104 is stored while 0103 with 41 is refused.
  d.Rows.push_back({TUpdateKind::ukInsert, {}, unit("0104", std::string(40, 'N'))});
  const TApplyResult r = Client().AS_ApplyUpdates("LCDWZD", d, -1);
  EXPECT_EQ(r.Rejected, (std::vector<size_t>{0, 1}));
  ASSERT_EQ(r.Errors.size(), 2u);
  EXPECT_EQ(r.Errors[0], "DWZD_MC holds at most 40 characters, not the 41 of \"" + std::string(41, 'N') + "\"");
  // The 41 characters above are quoted in full, but 70 are cut to 60 and followed by dots, while
  // the message still gives the true length.
  EXPECT_EQ(r.Errors[1], "DWZD_MC holds at most 40 characters, not the 70 of \"" + std::string(60, 'H') + "...\"");
  EXPECT_EQ(Db().Count("HZDWZD", "DWZD_BH in ('0103', '0104')"), 1);
}

TEST_P(ProvidersTest, DatasetApplyKeepsRejectedInLog) {
  TClientDataSet ds(nullptr);
  ds.SetRemoteServer(&Client());
  ds.SetProviderName("LCDWLB");
  ds.Open();
  ds.Append();
  ds.FieldByName("DWZD_BH")->SetAsString("0201");
  ds.FieldByName("LBZD_BH")->SetAsString("02");
  ds.Post();
  ds.Append();
  ds.FieldByName("DWZD_BH")->SetAsString("0101");
  ds.FieldByName("LBZD_BH")->SetAsString("02");  // exists
  ds.Post();
  // The answer is the number of refused changes. The accepted row leaves the log and the refused
  // one stays, so ChangeCount is 1 as well.
  EXPECT_EQ(ds.ApplyUpdates(-1), 1);
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(Db().Count("HZDWLB", "LBZD_BH = '02'"), 3);
}

TEST_P(ProvidersTest, ImportApplyIsAllOrNothingUnderEveryFault) {
  TDelta d;
  d.FieldNames = {"DWZD_BH", "BBZD_ORDE"};
  for (auto unit : {"0102", "0202", "0201"})
    d.Rows.push_back({TUpdateKind::ukInsert, {}, {std::string(unit), DemoReportId("XJLL", "202603")}});
  const long long before = Db().Count("HZDWSB");
  // The fault falls on the insert of row k - 1. With k = 2 the first insert has already run, the
  // second is refused, and rows 0 and 2 are withheld, so the table must still hold its former
  // count.
  for (long k = 1; k <= 3; ++k) {
    Client().FailStatement(k);
    TApplyResult r = Client().AS_ApplyUpdates("ImpDWSB", d, -1);
    // Only the refused change counts; the others are withheld with it.
    EXPECT_EQ(r.Rejected, std::vector<size_t>{size_t(k - 1)}) << k;
    EXPECT_EQ(r.Withheld.size(), 2u) << k;
    EXPECT_EQ(Db().Count("HZDWSB"), before) << k;
  }
  Client().ClearFaults();
  Client().FailNextCommit();
  // When the commit fails no single row is to blame, so all three count as rejected.
  EXPECT_EQ(Client().AS_ApplyUpdates("ImpDWSB", d, -1).Rejected.size(), 3u);
  EXPECT_EQ(Db().Count("HZDWSB"), before);
  // The same delta goes through once the faults are gone, so the failed tries left no rows behind
  // to clash with it.
  EXPECT_TRUE(Client().AS_ApplyUpdates("ImpDWSB", d, -1).Rejected.empty());
  EXPECT_EQ(Db().Count("HZDWSB"), before + 3);
  // Inside the library's transaction the apply joins it.
  TDelta one;
  one.FieldNames = d.FieldNames;
  one.Rows.push_back({TUpdateKind::ukInsert, {}, {std::string("0101"), DemoReportId("LR2", "202603")}});
  Client().StartTRN();
  EXPECT_TRUE(Client().AS_ApplyUpdates("ImpDWSB", one, -1).Rejected.empty());
  // Had the apply committed on its own, the rollback would come too late and the count would be
  // before + 4.
  Client().Rollback();
  EXPECT_EQ(Db().Count("HZDWSB"), before + 3);
}

TEST_P(ProvidersTest, DatasetCountsOnlyTheRefusedChangesOfAnAllOrNothingProvider) {
  TClientDataSet ds(nullptr);
  ds.SetRemoteServer(&Client());
  ds.SetProviderName("ImpDWSB");
  ds.Open();
  for (auto unit : {"0102", "0101", "0202"}) {  // 0101 has XJLL already
    ds.Append();
    ds.FieldByName("DWZD_BH")->SetAsString(unit);
    ds.FieldByName("BBZD_ORDE")->SetAsString(DemoReportId("XJLL", "202603"));
    ds.Post();
  }
  const long long before = Db().Count("HZDWSB");
  // The middle row alone is refused, so the answer is 1, but the two good rows are held back with
  // it. The log therefore keeps 3 changes, where the LCDWLB dataset kept just its refused one.
  EXPECT_EQ(ds.ApplyUpdates(-1), 1);
  EXPECT_EQ(ds.LastErrors().size(), 1u);
  EXPECT_EQ(ds.ChangeCount(), 3);  // nothing was stored, so nothing left the log
  EXPECT_EQ(Db().Count("HZDWSB"), before);
}

TEST_P(ProvidersTest, ReadOnlyProviderRejects) {
  TDelta d;
  d.FieldNames = {"TZZD_BH", "TZZD_MC"};
  d.Rows.push_back({TUpdateKind::ukInsert, {}, {std::string("9"), std::string("x")}});
  // The refusal arrives as a rejected row, not as an exception, and the three rows of the table
  // stay as they were.
  EXPECT_EQ(Client().AS_ApplyUpdates("uLCTZZD", d, -1).Rejected.size(), 1u);
  EXPECT_EQ(Db().Count("LCTZZD"), 3);
}

MVTL_DB_TEST(ProvidersTest);

}  // namespace
