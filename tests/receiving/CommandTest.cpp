// MVTL_SBJS end to end through the scripted desktop: the receive dialog's
// choices (descriptions, period question, code mapping, rights, amount
// units, category data, network listing), the data check and the log window.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry/Exports.h"
#include "host/PackageWriter.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestDesktop.h"
#include "receiving/Formsbjs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

MVTL_COMMAND(MVTL_SBJS);

namespace fs = std::filesystem;

namespace {

// Captions come in row order, so comparing the result checks the sorting of a list as well as its
// content.
std::vector<std::string> Captions(const TListView& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items().Item(i)->Caption());
  return out;
}

// Ties together a database, an English language object, a scripted desktop and a folder for
// packages. A test writes packages, queues the answers and form handlers on Desktop, and then
// calls Run, during which they are used up. Anything queued after Run would come too late.
class ReceiveCommand : public DbTest {
 protected:
  void SetUp() override { Client().MultLang = &Lang.Lang(); }

  // Writes the description unit.inf, naming unit.dat as its data file, and returns the path a test
  // then hands to the open dialog. A period such as 202603 becomes the report date 20260315.
  std::string Write(const std::string& unit, int version, const std::string& period,
                    std::vector<TPackageReport> reports) {
    TPackage p;
    p.Version = version;
    p.UnitCode = unit;
    p.UnitName = "单位" + unit;
    p.ReportDate = period + "15";
    p.DataFileName = unit + ".dat";
    p.Reports = std::move(reports);
    return WritePackage(Utf8FromPath(Dir), unit + ".inf", p);
  }

  // Passes the command what the host would: application, client and kind. Kind 0 is the ordinary
  // receipt and 1 is category data. The result is 0 after a cancelled dialog too, so tests look at
  // the database and the desktop's records as well.
  int Run(int kind = 0) {
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &Client();
    param.Kind = kind;
    return MVTL_SBJS(&param);
  }

  // Casting to a reference throws if another form is showing, so a handler cannot go on with the
  // wrong dialog.
  static TwSBJS& Dialog(TUser& user) { return dynamic_cast<TwSBJS&>(user.Form()); }

  TTestLang Lang{TTestLang::kEnglish};
  TTestDesktop Desktop;
  // Has to stand before Dir, which is a reference into it and is initialised in declaration order.
  TTempFolder Folder{"mvtl-sbjs"};
  const fs::path& Dir = Folder.Path();
};

TEST_P(ReceiveCommand, ReceivesChosenDescriptionsWithCheckAndShowsTheLogLast) {
  // SH001 is the Shanghai company's own code for itself: listed as 0101.
  std::string a = Write("SH001", 1, "202603",
                        {{"ZCFZ", "balance", false, {{4, 2, "abc", "", "", ""}, {5, 2, "", "7", "", ""}}, {}},
                         {"LR", "income", false, {{3, 2, "", "4", "", ""}}, {}}});
  std::string b = Write("0102", 3, "202603",
                        {{"FYMX", "expenses", true, {{3, 2, "", "1", "", ""}}, {}},
                         {"ZCFZ", "balance", true, {{4, 2, "", "9", "", ""}}, {}}});
  // Collected by the handler while the log window is open, and compared after Run has returned and
  // the form is gone.
  std::vector<std::string> log;
  Desktop.OnForm("wSBJS", [&](TUser& user) {
    user.Click("btnSelFile");
    user.Tick("cbAllDW");
    TwSBJS& dialog = Dialog(user);
    EXPECT_EQ(Captions(*dialog.lvDW), (std::vector<std::string>{"0101", "0102"}));
    EXPECT_EQ(Captions(*dialog.lvBB), (std::vector<std::string>{"LR", "ZCFZ"}));  // FYMX: no right
    user.Tick("cbAllBB");
    user.Tick("cbCheck");
    user.Click("btnOK");
  });
  Desktop.Open({a, b});
  const std::string report = Utf8FromPath(Dir / "check.txt");
  Desktop.Save(report);  // the text in a numeric cell is a finding
  Desktop.OnForm("wSBJSResult", [&](TUser& user) {
    for (const std::string& line : user.Form().Get<TMemo>("MemoJSQK")->Lines()) log.push_back(line);
    user.Click("btnClose");
  });
  EXPECT_EQ(Run(), 0);

  const std::string ok = Lang.Text("TSBJS_DSBJSF_3");
  // The ticked reports are tried for each ticked unit, in code order. The 0102 package has no LR,
  // so that pair gets a line naming its data file, and the ZCFZ after it is still received.
  EXPECT_EQ(log, (std::vector<std::string>{
                     Lang.Text("TSBJS_DSBJS_1"), std::string(61, '-'), "0101     LR          " + ok,
                     "0101     ZCFZ        " + ok,
                     "0102     LR                " + Lang.Text("TSBJS_DSFOT_4", Utf8FromPath(Dir / "0102.dat")),
                     "0102     ZCFZ        " + ok}));
  EXPECT_EQ(Db().Value("select DYZD_DATA from HZDWSJ where DWZD_BH = '0102' and BBZD_BH = 'ZCFZ'"), "9");
  // The check report is offered before the log window shows.
  std::vector<TDesktopRecord> records = Desktop.Records();
  // Zero doubles as "not found": the receive dialog comes before both, so neither can be record 0.
  // A missing save dialog fails the first check below and a missing log window the second.
  std::size_t save = 0, logForm = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].Kind == TDesktopRecord::SaveDialog) save = i;
    if (records[i].Kind == TDesktopRecord::Form && records[i].Name == "wSBJSResult") logForm = i;
  }
  EXPECT_GT(save, 0u);
  EXPECT_LT(save, logForm);
  EXPECT_TRUE(fs::exists(PathFromUtf8(report)));
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_P(ReceiveCommand, WithoutALanguageObjectReceivesWithEmptyTexts) {
  // Undoes what SetUp installed, so the command has to cope with a null language object from the
  // dialog to the log.
  Client().MultLang = nullptr;
  // The raw extra line of LR has "4a" where a row number belongs, which makes that report fail.
  // ZCFZ comes after it and must still be stored.
  std::string a = Write("0101", 1, "202603",
                        {{"ZCFZ", "balance", false, {{4, 2, "", "7", "", ""}}, {}},
                         {"LR", "income", false, {{3, 2, "", "4", "", ""}}, {"4a\t2\t\t5\t\t"}}});
  std::vector<std::string> log;
  Desktop.OnForm("wSBJS", [&](TUser& user) {
    user.Click("btnSelFile");
    user.Tick("cbAllDW");
    user.Tick("cbAllBB");
    user.Tick("cbCheck");
    user.Click("btnOK");
  });
  Desktop.Open({a});
  Desktop.OnForm("wSBJSResult", [&](TUser& user) {
    for (const std::string& line : user.Form().Get<TMemo>("MemoJSQK")->Lines()) log.push_back(line);
    user.Click("btnClose");
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(log.size(), 4u);  // title, rule, the refused LR, the stored ZCFZ
  EXPECT_EQ(Db().Value("select DYZD_DATA from HZDWSJ where DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603'"),
            "7");
}

TEST_P(ReceiveCommand, PeriodQuestionNoKeepsTheListsAndYesReadsAllFiles) {
  std::string a = Write("0101", 1, "202603", {{"ZCFZ", "balance", false, {}, {}}});
  std::string b = Write("0102", 1, "202602", {{"ZCFZ", "balance", false, {}, {}}});
  std::string c = Write("0201", 1, "202601", {{"LR", "income", false, {}, {}}});
  // The second file's period differs from the first, which raises the question. No abandons the
  // whole choice and leaves the lists empty. Yes accepts all the files, so the third, of yet
  // another period, raises no further box, and two boxes in total is the proof.
  Desktop.OnForm("wSBJS", [&](TUser& user) {
    user.Click("btnSelFile");  // answered No
    EXPECT_EQ(Dialog(user).lvDW->Items().Count(), 0);
    user.Click("btnSelFile");  // answered Yes: the third file is not compared
    EXPECT_EQ(Captions(*Dialog(user).lvDW), (std::vector<std::string>{"0101", "0102", "0201"}));
    user.Click("Button2");
  });
  Desktop.Open({a, b, c});
  Desktop.Box(IDNO);
  Desktop.Open({a, b, c});
  Desktop.Box(IDYES);
  EXPECT_EQ(Run(), 0);
  std::vector<TDesktopRecord> boxes = Desktop.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Text, Lang.Text("TSBJS_SFC_1", "202603", b, "202602"));
  EXPECT_EQ(boxes[0].Caption, Lang.Text("Public_Infomation"));
  // The low four bits of the message box flags hold the button set; the mask removes icon and
  // default-button bits before the comparison.
  EXPECT_EQ(boxes[0].Flags & 0xF, MB_YESNO);
  // Cancelled: no log window, and no hourglass was shown.
  EXPECT_TRUE(Desktop.Records(TDesktopRecord::Cursor).empty());
  EXPECT_EQ(Desktop.Forms().size(), 1u);
}

TEST_P(ReceiveCommand, UnitListSelectionAmountUnitsAndOkRules) {
  std::string a = Write("0101", 1, "202603", {{"ZCFZ", "balance", false, {}, {}}, {"LR", "income", false, {}, {}}});
  std::string b = Write("0201", 1, "202603", {{"LR", "income", false, {}, {}}, {"LR2", "income", false, {}, {}}});
  Desktop.OnForm("wSBJS", [&](TUser& user) {
    TwSBJS& dialog = Dialog(user);
    // The period 202603 appears in the title as two separate parameters, year 2026 and month 03.
    EXPECT_EQ(dialog.Caption(), Lang.Text("TSBJS_FA_9", "Receive submitted data", "2026", "03"));
    EXPECT_EQ(dialog.rgrpJSFS->Items().Count(), 3);
    EXPECT_EQ(dialog.RptTz->Items().Count(), 4);  // none, then the three amount units
    EXPECT_EQ(dialog.RptTz->Items()[0], Lang.Text("MVTLMS_MVTLJ_1"));
    // The position in the list is the value: item 2 gives "2", while item 0, meaning no
    // conversion, gives an empty string and not "0".
    user.Select("RptTz", 2);
    EXPECT_EQ(dialog.AmountUnit, "2");
    user.Select("RptTz", 0);
    EXPECT_EQ(dialog.AmountUnit, "");
    user.Click("btnSelFile");
    user.Tick("cbAllDW");
    // LR of both units is listed once.
    EXPECT_EQ(Captions(*dialog.lvBB), (std::vector<std::string>{"LR", "LR2", "ZCFZ"}));
    // Both units were selected through the box. Deselecting row 1 unticks the box, and that in
    // turn clears row 0 as well, so the count is 0 and not 1, and the report list empties with it.
    user.ClickRow("lvDW", 1);  // unticking the box from code deselects every unit
    EXPECT_EQ(dialog.lvDW->SelCount(), 0);
    EXPECT_EQ(dialog.lvBB->Items().Count(), 0);
    EXPECT_FALSE(dialog.cbAllDW->Checked());
    // Now row 1 alone is selected, so the list shows the reports of 0201 without the ZCFZ of 0101.
    user.ClickRow("lvDW", 1);
    EXPECT_EQ(Captions(*dialog.lvBB), (std::vector<std::string>{"LR", "LR2"}));
    user.Click("btnOK");  // no report selected: stays open, silently
    EXPECT_TRUE(dialog.Visible());
    user.Press(VK_ESCAPE);
  });
  Desktop.Open({a, b});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Desktop.Boxes().empty());
}

// Kind 1 leaves one way of receiving and hides the data check. Three refusals follow in order: two
// files chosen, the category query without a unit, and OK without a category. Each shows its own
// message and leaves the dialog open.
TEST_P(ReceiveCommand, CategoryDataOffersFileModeOnlyAndNeedsOneFileAndACategory) {
  std::string a = Write("0101", 1, "202603", {{"ZCFZ", "balance", false, {}, {}}});
  std::string b = Write("0102", 1, "202603", {{"ZCFZ", "balance", false, {}, {}}});
  Desktop.OnForm("wSBJS", [&](TUser& user) {
    TwSBJS& dialog = Dialog(user);
    EXPECT_EQ(dialog.Caption(), Lang.Text("TSBJS_FA_12"));
    EXPECT_EQ(dialog.rgrpJSFS->Items().Count(), 1);
    EXPECT_FALSE(dialog.cbCheck->Visible());
    user.Click("btnSelFile");  // two files: refused
    EXPECT_EQ(dialog.lvDW->Items().Count(), 0);
    user.Click("BtnQuerySC");  // no unit selected
    user.Click("btnSelFile");
    user.Tick("cbAllDW");
    // With unit and report both selected, the category is the one thing left for OK to complain
    // about.
    user.Tick("cbAllBB");
    user.Click("btnOK");  // no category yet
    EXPECT_TRUE(dialog.Visible());
    user.Click("Button2");
  });
  // Answers are queued in the order the steps above ask for them: the two-file choice and its
  // refusal, the query's message, the single file, and the message after OK.
  Desktop.Open({a, b});
  Desktop.Box(IDOK);
  Desktop.Box(IDOK);
  Desktop.Open({a});
  Desktop.Box(IDOK);
  EXPECT_EQ(Run(1), 0);
  std::vector<TDesktopRecord> boxes = Desktop.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].Text, Lang.Text("TSBJS_SFC_5"));
  EXPECT_EQ(boxes[1].Text, Lang.Text("TSBJS_FA_14"));
  EXPECT_EQ(boxes[2].Text, Lang.Text("TSBJS_FA_15"));
}

TEST_P(ReceiveCommand, NetworkListingGivesDatabaseUnitsByShortNameWithReportsInCodeOrder) {
  // The user may no longer receive LR: it is not offered.
  Db().Exec("update HZBBQX set QX_FLAGS = '110000' where QX_USER = 'DEMO' and QX_CODE = 'LR'");
  Desktop.OnForm("wSBJS", [&](TUser& user) {
    TwSBJS& dialog = Dialog(user);
    // Item 1 switches from files to the network listing: the file button disappears and the units
    // come from the database without a package being opened.
    user.Select("rgrpJSFS", 1);
    EXPECT_FALSE(dialog.btnSelFile->Visible());
    EXPECT_EQ(Captions(*dialog.lvDW), (std::vector<std::string>{"0101", "0102", "0201", "0202"}));
    // The row's data pointer leads to the unit record behind it; the test only reads it while the
    // dialog is open.
    auto* unit = static_cast<TDW*>(dialog.lvDW->Items().Item(0)->Data());
    EXPECT_EQ(unit->Version, 102);
    EXPECT_EQ(unit->UnitName, "上海公司");
    EXPECT_TRUE(unit->DataFile.empty());
    // ASSERT rather than EXPECT, because the two lines below index the vector. LR is missing from
    // it since the update above changed the user's rights.
    ASSERT_EQ(unit->Reports.size(), 2u);
    EXPECT_EQ(unit->Reports[0].ReportCode, "XJLL");
    EXPECT_EQ(unit->Reports[1].ReportCode, "ZCFZ");
    user.Click("Button2");
  });
  EXPECT_EQ(Run(), 0);
}

// The cases above are written with TEST_P, which gtest runs only through an instantiation; this
// line names the fixture for it.
MVTL_DB_TEST(ReceiveCommand);

}  // namespace
