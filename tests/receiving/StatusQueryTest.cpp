// MVTL_SBCX and MVTL_UNITDATASTATU through the scripted desktop: the unit grid
// of a month (latest receipt, completeness, verification), the four detail
// lists of the selected unit, the temporary table of the fourth tab, past
// years and a failing grid load.
#include <gtest/gtest.h>

#include "entry/Exports.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "receiving/Wwsbcx.h"
#include "tests/receiving/LegacyFixture.h"

// Drives the two status commands against the demo database through a scripted desktop. A test
// first changes the data and queues its form step and box answers, then calls Run, which opens the
// form; the queued step acts on it and checks it while the command is still running. What must
// hold afterwards, such as the dialog result, the boxes shown and the dropped temporary table, is
// checked once Run has returned. A second fixture changes the working year, so the same form reads
// tables whose names end in that year.
MVTL_COMMAND(MVTL_SBCX);
MVTL_COMMAND(MVTL_UNITDATASTATU);

namespace {

// Reads the first field of each record from First to Eof, so it leaves the data set's cursor at
// the end; that movement is why the const is cast away. A closed data set also gives an empty
// list, so an empty result alone does not tell a closed list from one without rows.
std::vector<std::string> Codes(const TClientDataSet& data) {
  std::vector<std::string> out;
  if (!data.Active()) return out;
  auto& d = const_cast<TClientDataSet&>(data);
  for (d.First(); !d.Eof(); d.Next()) out.push_back(d.Fields(0)->AsString());
  return out;
}

std::vector<std::string> Row(const TStringGrid& grid, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < grid.ColCount(); ++c) out.push_back(grid.Cells(c, row));
  return out;
}

using Strings = std::vector<std::string>;

class StatusQuery : public LegacyTest {
 protected:
  // Both exports take the same parameter record, so the flag changes the entry point and nothing
  // else. The record is a local that lives until the command returns.
  int Run(bool secondName = false) {
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &Client();
    return secondName ? MVTL_UNITDATASTATU(&param) : MVTL_SBCX(&param);
  }
  // The cast to a reference throws std::bad_cast if the step was handed another form, so a wrong
  // dialog cannot pass unnoticed.
  static TwSbcx& Form(TUser& user) { return dynamic_cast<TwSbcx&>(user.Form()); }
  // Existence is inferred from whether a count on the table succeeds; any std::exception counts as
  // absent. The name is ZeroTemp plus the client's tag, without a year.
  bool ZeroTableExists() {
    try {
      Db().Query("select count(*) from ZeroTemp" + Client().TempTableTag);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // Years are compared as text: "2025" sorts before "2026" and gives HZDWZD2025, while "2026"
  // gives plain HZDWZD. The choice follows the fixture's working year, not the year the form
  // shows.
  std::string ShortName(const std::string& unit) {
    return Db().Value("select DWZD_JC from HZDWZD" + std::string(WorkYear() < "2026" ? WorkYear() : "") +
                      " where DWZD_BH = ?", {unit});
  }
};

TEST_P(StatusQuery, ListsUnitsWithTheirLatestReceiptAndFollowsTheSelectedUnit) {
  // 0101: a second receipt of ZCFZ, verified, earlier in the day but later in the clock.
  Db().Exec("insert into HZDWBB (DWZD_BH, BBZD_BH, BBZD_DATE, DWBB_JSRQ, DWBB_JSSJ, DWBB_JYBZ) "
            "values ('0101', 'ZCFZ', '202603', '20260330', '235959', '1')");
  // No date or report is named, so all receipts of 0102 become verified; one left unverified would
  // put its report on the TabSheetNoVer list.
  Db().Exec("update HZDWBB set DWBB_JYBZ = '1' where DWZD_BH = '0102'");
  // 0102 sent LR with nothing in it.
  Db().Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) "
            "values ('0102', 'LR', '202603', 'x1', 'y1', 0.0000001)");
  // An amount of 0.0000001 and a row written without an amount must both count as nothing, or LR
  // would be missing from the zero list below.
  Db().Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE) values ('0102', 'LR', '202603', 'x2', 'y2')");
  Desktop.OnForm("wSbcx", [&](TUser& user) {
    TwSbcx& form = Form(user);
    EXPECT_EQ(form.Caption(), "Submission status");
    EXPECT_EQ(Row(*form.Grid, 0), (Strings{Lang.Text("TS_FS_1"), Lang.Text("TS_FS_2"), Lang.Text("TS_FS_3"),
                                           Lang.Text("TS_FS_4"), Lang.Text("TS_FS_5"), Lang.Text("TS_FS_6")}));
    // Header plus two units. The ASSERT leaves this lambda alone, before rows that do not exist
    // are read; the checks after Run still take place.
    ASSERT_EQ(form.Grid->RowCount(), 3);
    // Date and time are separate maxima: the new receipt is dated 20260330 at 235959, yet the row
    // shows 2026-03-31 with 23:59:59, a pair that no single receipt needs to hold.
    EXPECT_EQ(Row(*form.Grid, 1), (Strings{"0101", ShortName("0101"), "2026-03-31", "23:59:59",
                                           Lang.Text("TS_SBBS_1"), Lang.Text("TS_YC_1")}));
    EXPECT_EQ(Row(*form.Grid, 2), (Strings{"0102", ShortName("0102"), "2026-03-31", "10:00:00",
                                           Lang.Text("TS_SBBS_2"), Lang.Text("TS_YC_2")}));
    EXPECT_FALSE(form.Year->Enabled());
    EXPECT_EQ(form.PageControl->Height(), 0);

    // Showing the details loads the list of the open tab for the unit already selected, row 1,
    // without a click in the grid.
    user.Tick("CheckBoxShow");
    EXPECT_EQ(form.PageControl->Height(), 226);
    EXPECT_EQ(Codes(*form.CDSNoSb), Strings{});  // 0101 sent everything
    user.ClickCell("Grid", 0, 2);
    EXPECT_EQ(Codes(*form.CDSNoSb), Strings{"LR"});
    EXPECT_EQ(form.CDSNoSb->Fields(0)->DisplayLabel(), Lang.Text("TS_SO_1"));
    EXPECT_EQ(form.CDSNoSb->Fields(1)->DisplayLabel(), Lang.Text("TS_SO_2"));
    user.PickTab("PageControl", "TabSheetSb");
    EXPECT_EQ(Codes(*form.CDSSb), (Strings{"LR", "ZCFZ"}));
    // Asked directly because Codes gives an empty list for a closed data set too: changing the tab
    // closes the list left behind.
    EXPECT_FALSE(form.CDSNoSb->Active());
    user.PickTab("PageControl", "TabSheetNoVer");
    EXPECT_EQ(Codes(*form.CDSNoVer), Strings{});
    user.PickTab("PageControl", "TabSheetZero");
    EXPECT_EQ(Codes(*form.CDSZero), Strings{"LR"});
    EXPECT_TRUE(ZeroTableExists());
    user.ClickCell("Grid", 0, 1);
    EXPECT_EQ(Codes(*form.CDSZero), Strings{});  // the table is emptied for each unit
    user.PickTab("PageControl", "TabSheetNoVer");
    // ZCFZ stays on the list although the receipt added above is verified, so one verified receipt
    // does not clear a report that has an unverified one.
    EXPECT_EQ(Codes(*form.CDSNoVer), (Strings{"LR", "XJLL", "ZCFZ"}));
    EXPECT_EQ(Screen().Cursor(), crDefault);
    user.Click("bttnExit");
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Desktop.Forms()[0].Result, mrOk);
  EXPECT_FALSE(ZeroTableExists());
}

TEST_P(StatusQuery, AMonthWithoutReceiptsShowsOneEmptyRowAndHiddenDetailsRunNoQuery) {
  Desktop.OnForm("wSbcx", [&](TUser& user) {
    TwSbcx& form = Form(user);
    // The counters restart after the form has opened, so its own first loads are left out of the
    // checks below.
    Client().ResetCounts();
    user.ClickCell("Grid", 0, 2);  // details hidden
    EXPECT_EQ(Client().Counts().Statements(), 0);
    user.Type("Month", "1");
    EXPECT_EQ(form.ReportDate, "202601");
    // The blank row keeps the grid at header plus one when no unit is found, so a selected row
    // still exists with an empty unit code for the detail lists to cope with.
    ASSERT_EQ(form.Grid->RowCount(), 2);
    EXPECT_EQ(Row(*form.Grid, 1), Strings(6, ""));
    // Counted since the reset: the click with hidden details added none and the month change added
    // one for the grid.
    EXPECT_EQ(Client().Counts().Queries, 1);  // no status asked for the empty row
    user.Tick("CheckBoxShow");
    EXPECT_EQ(Codes(*form.CDSNoSb), Strings{});
    user.PickTab("PageControl", "TabSheetSb");
    EXPECT_EQ(Codes(*form.CDSSb), Strings{});
    user.Press(VK_ESCAPE);
  });
  EXPECT_EQ(Run(true), 0);
  EXPECT_EQ(Desktop.Forms()[0].Result, mrCancel);
}

TEST_P(StatusQuery, AFailingGridLoadShowsItsTextAndTheNextLoadRecovers) {
  Client().MsgCaption = "Consolidation";
  // Must be armed before Run, as the load fails while the form is still opening. A further load
  // during opening fills the grid, which is why the step finds three rows.
  Client().FailStatement(1);  // the first load, while the year is set
  Desktop.Box(IDOK);
  Desktop.OnForm("wSbcx", [&](TUser& user) {
    TwSbcx& form = Form(user);
    EXPECT_EQ(form.Year->Value(), 2026);
    EXPECT_EQ(form.Grid->RowCount(), 3);
    EXPECT_EQ(form.Grid->Cells(0, 1), "0101");
    user.Click("bttnExit");
  });
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(Desktop.Boxes().size(), 1u);
  EXPECT_EQ(Desktop.Boxes()[0].Text, Lang.Text("TS_YC_3"));
  EXPECT_EQ(Desktop.Boxes()[0].Caption, "Consolidation");
  EXPECT_EQ(Desktop.Boxes()[0].Flags, MB_OK);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_P(StatusQuery, SubmittedEmptyListsReportsOfLongCodes) {
  // The code has 11 characters against four in ZCFZ, so a temporary column sized for short codes
  // would cut or refuse it.
  Db().Exec("insert into HZBBZD (BBZD_ORDE, BBZD_BH, BBZD_MC, BBZD_DATE, BBZD_TITLE, BBZD_HEAD, BBZD_BT) "
            "values ('L9001', 'BALANCE2026', 'Balance detail', '202603', 1, 1, 0)");
  Db().Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) "
            "values ('0102', 'BALANCE2026', '202603', 'x1', 'y1', 0)");
  Desktop.OnForm("wSbcx", [&](TUser& user) {
    TwSbcx& form = Form(user);
    user.Tick("CheckBoxShow");
    user.PickTab("PageControl", "TabSheetZero");
    user.ClickCell("Grid", 0, 2);
    EXPECT_EQ(Codes(*form.CDSZero), Strings{"BALANCE2026"});
    user.Click("bttnExit");
  });
  EXPECT_EQ(Run(), 0);
}

// TEST_P ties a body to the fixture it names, so the tests of StatusQuery are not repeated here.
// ShortName calls the override and reads HZDWZD2025.
class StatusQueryPastYear : public StatusQuery {
 protected:
  std::string WorkYear() const override { return "2025"; }
};

TEST_P(StatusQueryPastYear, ReadsTheYearTablesAndKeepsTheTemporaryNameUnsuffixed) {
  Db().Exec("insert into HZDWSJ2025 (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_DATA) "
            "values ('0102', 'LR', '202503', 'x1', 'y1', 0)");
  Desktop.OnForm("wSbcx", [&](TUser& user) {
    TwSbcx& form = Form(user);
    EXPECT_EQ(form.YearSuffix, "2025");
    EXPECT_EQ(form.ReportDate, "202503");
    ASSERT_EQ(form.Grid->RowCount(), 3);
    EXPECT_EQ(Row(*form.Grid, 2)[0], "0102");
    EXPECT_EQ(Row(*form.Grid, 2)[1], ShortName("0102"));
    user.Tick("CheckBoxShow");
    user.PickTab("PageControl", "TabSheetZero");
    user.ClickCell("Grid", 0, 2);
    EXPECT_EQ(Codes(*form.CDSZero), Strings{"LR"});
    // The helper looks for the name without 2025, so finding the table shows that the year suffix
    // was not applied to it.
    EXPECT_TRUE(ZeroTableExists());
    user.Click("bttnExit");
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(ZeroTableExists());
}

TEST_P(StatusQueryPastYear, AfterTheSwitchToTheCurrentYearTheStatusReadsThatYearsTables) {
  Db().AddYear("2026", true);
  Client().FailStatement(1);  // the first load, of the working year
  Desktop.Box(IDOK);
  Desktop.OnForm("wSbcx", [&](TUser& user) {
    TwSbcx& form = Form(user);
    EXPECT_EQ(form.Year->Value(), 2026);
    EXPECT_EQ(form.YearSuffix, "");
    ASSERT_EQ(form.Grid->RowCount(), 3);
    // ShortName still reads HZDWZD2025 here, as WorkYear stays 2025 while the form shows 2026; the
    // check relies on both years holding the same short name.
    EXPECT_EQ(Row(*form.Grid, 1), (Strings{"0101", ShortName("0101"), "2026-03-31", "10:00:00",
                                           Lang.Text("TS_SBBS_1"), Lang.Text("TS_YC_1")}));
    EXPECT_EQ(Row(*form.Grid, 2)[4], Lang.Text("TS_SBBS_2"));
    user.Click("bttnExit");
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Desktop.Boxes().size(), 1u);
}

// Parameterised tests run only when their fixture is instantiated, so the derived fixture needs a
// line of its own.
MVTL_DB_TEST(StatusQuery);
MVTL_DB_TEST(StatusQueryPastYear);

}  // namespace
