// MVTL_JS50 end to end through the scripted desktop: the three steps, file
// names carrying year, unit and month, the amount unit, category data, the
// year question, an import error that keeps the wizard at step 3, and the
// report system's one file.
#include <gtest/gtest.h>

#include "common/LibApp.h"
#include "entry/Exports.h"
#include "platform/HostParam.h"
#include "platform/client/DemoData.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/StdCtrls.h"
#include "receiving/Formsbjsfor50.h"
#include "tests/receiving/LegacyFixture.h"

// Runs the receiving wizard from its entry point to the stored cells. A test writes data files,
// queues the wizard's step and the answers to later boxes, and calls Run; the step walks through
// the pages with the same Next button, which imports at step 3 and closes at step 4. The database
// is then asked for the imported amounts, mostly by the cell where each must land. The kind passed
// to Run and the client's system kind decide which files are listed and which table receives them.
MVTL_COMMAND(MVTL_JS50);

using mvtl::client::DemoColumnId;
using mvtl::client::DemoRowId;

namespace {

TEST(WizardText, GetFieldSplitsAtTheDelimiter) {
  struct Case {
    const char* Text;
    int N;
    const char* Expected;
  };
  // Fields count from 1 and empty ones keep their place: "a..b" has an empty second field and "b"
  // as its third. A number past the last field gives an empty text, as does the first field of
  // ".x".
  for (const Case& c : std::vector<Case>{{"20260101.03a", 1, "20260101"},
                                         {"20260101.03a", 2, "03a"},
                                         {"20260101.03a", 3, ""},
                                         {"a.b.c", 2, "b"},
                                         {"a.b.c", 3, "c"},
                                         {"plain", 1, "plain"},
                                         {"plain", 2, ""},
                                         {".x", 1, ""},
                                         {"a..b", 3, "b"}})
    EXPECT_EQ(TwFormSBJSFor50::GetField(c.Text, ".", c.N), c.Expected) << c.Text << " " << c.N;
}

class Wizard : public LegacyTest {
 protected:
  // Kind 0 imports files under their units and kind 1 imports category data. The library's window
  // handle is noted just before the command, so a test can check that it was put back.
  int Run(int kind = 0) {
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &Client();
    param.Kind = kind;
    LibraryHandleBefore = LibraryApplication().Handle();
    return MVTL_JS50(&param);
  }
  static TwFormSBJSFor50& Form(TUser& user) { return dynamic_cast<TwFormSBJSFor50&>(user.Form()); }
  // Row and column become the demo database's identifiers for 202603, so an amount stored under
  // another period or cell is not found. A file's cell 1B of ZCFZ is asked for as row 4, column 2,
  // and 1B of LR as row 3, column 2.
  std::string UnitCell(const std::string& unit, const std::string& report, int row, int col) {
    return Cell("HZDWSJ", "DWZD_BH", unit, report, DemoRowId(report, "202603", row), DemoColumnId(report, "202603", col));
  }
  // Picks file `index` of the list, adding it to the selection.
  static void AddFile(TUser& user, int index) {
    auto& files = user.Get<TFileListBox>("flbINF");
    user.Act(files, [&] { files.UserSelect(index, ssCtrl); });
  }

  // The whole wizard: the data folder, every file in it, import, close.
  void ImportEveryFile() {
    Desktop.OnForm("wFormSBJSFor50", [this](TUser& user) {
      user.ChooseDirectory("CLDirLst", Utf8FromPath(Dir));
      user.Click("bnNext");
      user.Tick("cbAllDw");
      user.Click("bnNext");
      user.Click("bnNext");
      user.Click("bnNext");
    });
  }

  THandle LibraryHandleBefore = 0;
};

TEST_P(Wizard, ImportsTheChosenUnitFilesWithTheirUnitsAndPeriods) {
  // The amounts differ from file to file, so a stored value shows which file and line it came
  // from.
  WriteData("20260101.03a", {"ZCFZ,   1B,0,0,11,N"});
  WriteData("20260102.03a", {"ZCFZ,   1B,0,0,12,N", "LR,   1B,0,0,13,N"});
  WriteData("20260201.03b", {"ZCFZ,   1B,0,0,99,N"});  // not an earlier-version file name
  WriteData("notes.txt", {});
  Desktop.OnForm("wFormSBJSFor50", [&](TUser& user) {
    TwFormSBJSFor50& form = Form(user);
    EXPECT_EQ(form.Caption(), Lang.Text("MVTLMS_MVTLJ_2"));
    EXPECT_FALSE(form.BtnQuerySC->Visible());
    EXPECT_EQ(form.RptTz->Items().Count(), 4);  // none, then the three amount units
    EXPECT_EQ(form.RptTz->Items()[0], Lang.Text("MVTLMS_MVTLJ_1"));
    user.ChooseDirectory("CLDirLst", Utf8FromPath(Dir));
    EXPECT_EQ(form.Dir->Caption(), Utf8FromPath(Dir));
    user.Click("bnNext");
    EXPECT_EQ(form.Step, 2);
    EXPECT_TRUE(form.bnPrio->Enabled());
    EXPECT_EQ(form.flbINF->Items(), (std::vector<std::string>{"20260101.03a", "20260102.03a"}));
    user.Tick("cbAllDw");
    // AmountUnit is the chosen index as text, except that index 0, the entry for none, gives an
    // empty text.
    user.Select("RptTz", 2);  // an amount unit, then none again
    EXPECT_EQ(form.AmountUnit, "2");
    user.Select("RptTz", 0);
    EXPECT_EQ(form.AmountUnit, "");
    user.Click("bnNext");
    EXPECT_EQ(form.Step, 3);
    EXPECT_EQ(form.bnNext->Caption(), Lang.Text("TFSF_NC_1"));
    user.Click("bnNext");  // imports
    EXPECT_EQ(form.Step, 4);
    EXPECT_FALSE(form.bnPrio->Enabled());
    EXPECT_EQ(form.bnNext->Caption(), Lang.Text("TFSF_NC_2"));
    EXPECT_EQ(Screen().Cursor(), crDefault);
    user.Click("bnNext");  // closes
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 4, 2), "11");
  EXPECT_EQ(UnitCell("0102", "ZCFZ", 4, 2), "12");
  EXPECT_EQ(UnitCell("0102", "LR", 3, 2), "13");
  // Searched by amount alone, so the file that was not listed is proved absent under whatever unit
  // it might have been stored.
  EXPECT_EQ(Db().Count("HZDWSJ", "DYZD_DATA = 99"), 0);
  ASSERT_EQ(Desktop.Forms().size(), 1u);
  EXPECT_EQ(Desktop.Forms()[0].Result, mrOk);
  EXPECT_EQ(Desktop.Forms()[0].Owner, PlatformApplication().Handle());
  EXPECT_EQ(LibraryApplication().Handle(), LibraryHandleBefore);
}

TEST_P(Wizard, WithoutALanguageObjectImportsWithEmptyTexts) {
  Client().MultLang = nullptr;
  WriteData("20260101.03a", {"ZCFZ,   1B,0,0,11,N"});
  // The name reads as unit 9999. Its failure shows one box, does not undo the file of 0101 and
  // still lets the wizard close with mrOk.
  WriteData("20269999.03a", {"ZCFZ,   1B,0,0,12,N"});  // no such unit: its box
  ImportEveryFile();
  Desktop.Box(IDOK);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 4, 2), "11");
  EXPECT_EQ(Desktop.Boxes().size(), 1u);
  EXPECT_EQ(Desktop.Forms()[0].Result, mrOk);
}

TEST_P(Wizard, BackStepsAndNothingSelectedImportsNothing) {
  WriteData("20260101.03a", {"ZCFZ,   1B,0,0,11,N"});
  Desktop.OnForm("wFormSBJSFor50", [&](TUser& user) {
    TwFormSBJSFor50& form = Form(user);
    user.ChooseDirectory("CLDirLst", Utf8FromPath(Dir));
    user.Click("bnNext");
    // Nothing is selected, yet the wizard goes on to step 3; for unit files a selection is not a
    // condition for leaving step 2.
    user.Click("bnNext");
    user.Click("bnPrio");
    EXPECT_EQ(form.Step, 2);
    EXPECT_EQ(form.bnNext->Caption(), Lang.Text("TFSF_PC_1"));
    user.Click("bnPrio");
    EXPECT_EQ(form.Step, 1);
    EXPECT_FALSE(form.bnPrio->Enabled());
    user.Click("bnNext");
    user.Click("bnNext");
    user.Click("bnNext");  // no file chosen: on to step 4 all the same
    EXPECT_EQ(form.Step, 4);
    // The bar stands at 1 even though no file was handled.
    EXPECT_EQ(form.pbExportProcess->Position(), 1);
    // Escape gives mrCancel even at step 4, where the Next button would have closed with mrOk.
    user.Press(VK_ESCAPE);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Db().Count("HZDWSJ", "DYZD_DATA = 11"), 0);
  EXPECT_EQ(Desktop.Forms()[0].Result, mrCancel);
}

TEST_P(Wizard, AFileOfAnotherYearAsksAndOkStoresItForTheWorkingYear) {
  WriteData("20250101.03a", {"ZCFZ,   1B,0,0,21,N"});
  WriteData("20250102.03a", {"ZCFZ,   1B,0,0,22,N"});
  ImportEveryFile();
  // Two answers for two files: the question comes again for the second file, so OK on the first
  // does not cover the rest of the batch.
  Desktop.Box(IDOK);      // the first file: stored for 202603
  Desktop.Box(IDCANCEL);  // the second: the batch stops
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(Desktop.Boxes().size(), 2u);
  EXPECT_EQ(Desktop.Boxes()[0].Text, Lang.Text("TFSF_BI_1"));
  EXPECT_EQ(Desktop.Boxes()[0].Caption, Lang.Text("Public_Warning"));
  // Masked to the buttons, so the check does not depend on the icon or other flags of the box.
  EXPECT_EQ(Desktop.Boxes()[0].Flags & MB_BUTTONS_MASK, MB_OKCANCEL);
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 4, 2), "21");
  EXPECT_EQ(Db().Count("HZDWSJ", "DYZD_DATA = 22"), 0);
  // The amount 21 went to 202603, so the file's own period must leave no row behind.
  EXPECT_EQ(Db().Count("HZDWSJ", "BBZD_DATE = '202503'"), 0);
}

TEST_P(Wizard, CategoryDataNeedsACategoryAndTakesOneFile) {
  WriteData("20260101.03a", {"ZCFZ,   1B,0,0,31,N"});
  WriteData("20260102.03a", {"ZCFZ,   1B,0,0,32,N"});
  Desktop.OnForm("wFormSBJSFor50", [&](TUser& user) {
    TwFormSBJSFor50& form = Form(user);
    EXPECT_EQ(form.Caption(), Lang.Text("MVTLMS_MVTLJ_4"));
    EXPECT_FALSE(form.cbAllDw->Visible());
    EXPECT_FALSE(form.Label6->Visible());
    user.ChooseDirectory("CLDirLst", Utf8FromPath(Dir));
    user.Click("bnNext");
    AddFile(user, 0);
    // The second pick replaces the first instead of being refused, which is why 32 and not 31 is
    // expected in the end.
    AddFile(user, 1);  // one file only
    EXPECT_EQ(form.flbINF->SelCount(), 1);
    user.Click("bnNext");  // no category yet
    EXPECT_EQ(form.Step, 2);
    user.Click("BtnQuerySC");
    EXPECT_EQ(form.CategoryCode, "03");
    user.Click("bnNext");
    user.Click("bnNext");
    user.Click("bnNext");
  });
  // The answers are queued in the order they come up: the wizard, the warning about the missing
  // category, then the dictionary.
  Desktop.Box(IDOK);
  Desktop.OnForm("DicHelpForm", [](TUser& user) {
    // The index counts from 0, so 2 picks 03.
    user.Select("tvDic", 2);  // 01, 02, 03
    user.Click("btnOK");
  });
  EXPECT_EQ(Run(1), 0);
  EXPECT_EQ(Desktop.Boxes()[0].Text, Lang.Text("TSBJS_FA_15"));
  EXPECT_EQ(Desktop.Boxes()[0].Flags, MB_OK | MB_ICONWARNING);
  // The category chosen in the dialog is the key here; unit 0102 from the file name plays no part,
  // and the next check finds neither amount among the unit data.
  EXPECT_EQ(Cell("HZHZSJ", "LBZD_BH", "03", "ZCFZ", DemoRowId("ZCFZ", "202603", 4), DemoColumnId("ZCFZ", "202603", 2)),
            "32");
  EXPECT_EQ(Db().Count("HZDWSJ", "DYZD_DATA in (31, 32)"), 0);
}

TEST_P(Wizard, AnImportErrorKeepsTheWizardAtStepThreeAndNextRunsTheBatchAgain) {
  // The x stands where the line above has 0. The first line is importable on its own, yet 41 must
  // not be stored either: a file goes in whole or not at all.
  WriteData("20260101.03a", {"ZCFZ,   1B,0,0,41,N", "ZCFZ,   1B,x,0,42,N"});
  Desktop.OnForm("wFormSBJSFor50", [&](TUser& user) {
    TwFormSBJSFor50& form = Form(user);
    user.ChooseDirectory("CLDirLst", Utf8FromPath(Dir));
    user.Click("bnNext");
    user.Tick("cbAllDw");
    user.Click("bnNext");
    user.Click("bnNext");  // the error box
    EXPECT_EQ(form.Step, 3);
    EXPECT_EQ(form.bnNext->Caption(), Lang.Text("TFSF_NC_1"));
    EXPECT_TRUE(form.bnPrio->Enabled());
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_EQ(Db().Count("HZDWSJ", "DYZD_DATA = 41"), 0);
    // Rewritten under the same name while the wizard is open. The selection still holds, and the
    // import reads the new content because the batch opens the file again.
    WriteData("20260101.03a", {"ZCFZ,   1B,0,0,41,N"});
    user.Click("bnNext");  // the same selection, now importable
    EXPECT_EQ(form.Step, 4);
    user.Click("bnNext");
  });
  // One answer covers the failed import; the repeated one must show no box.
  Desktop.Box(IDOK);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(Desktop.Boxes().size(), 1u);
  EXPECT_EQ(Desktop.Boxes()[0].Flags & MB_ICON_MASK, MB_ICONSTOP);
  EXPECT_EQ(UnitCell("0101", "ZCFZ", 4, 2), "41");
}

TEST_P(Wizard, ReportSystemListsItsFileByNameAndImportsTheWorkingPeriod) {
  Client().SystemKind = "BB";
  // Called after the system kind is set, so the table names are renewed for it; the amounts are
  // then looked up in LCDYZD instead of HZDWSJ.
  Client().RefreshTableNames();
  WriteData("LS####.TXT", {});
  // The listed LS####.TXT is empty; the amount 51 comes from this companion file, which the list
  // does not show.
  WriteData("LSJSJG.TXT", {"LR,   2C,0,0,51,N"});
  WriteData("20260101.03a", {});
  Desktop.OnForm("wFormSBJSFor50", [&](TUser& user) {
    TwFormSBJSFor50& form = Form(user);
    EXPECT_EQ(form.Caption(), Lang.Text("MVTLMS_MVTLJ_3"));
    user.ChooseDirectory("CLDirLst", Utf8FromPath(Dir));
    user.Click("bnNext");
    EXPECT_EQ(form.flbINF->Items(), std::vector<std::string>{"LS####.TXT"});
    user.Tick("cbAllDw");
    user.Click("bnNext");
    user.Click("bnNext");
    user.Click("bnNext");
  });
  EXPECT_EQ(Run(), 0);
  // Cell 2C of LR is asked for as row 4, column 3, two rows down as for its 1B in the unit files.
  EXPECT_EQ(Db().Value("select DYZD_DATA from LCDYZD where BBZD_BH = 'LR' and BBZD_DATE = '202603' and HZD_ORDE = ? "
                       "and LZD_ORDE = ?",
                       {DemoRowId("LR", "202603", 4), DemoColumnId("LR", "202603", 3)}),
            "51");
}

TEST_P(Wizard, ReportSystemOfAnotherYearKeepsTheMonthOfTheWorkingDate) {
  Client().SystemKind = "BB";
  Client().RefreshTableNames();
  // Month 03 of this date reappears in the stored 202603, while its year 2025 does not; the queued
  // OK answers the one box on the way.
  Client().WorkDate = "20250331";
  WriteData("LS####.TXT", {});
  WriteData("LSJSJG.TXT", {"LR,   2C,0,0,52,N"});
  ImportEveryFile();
  Desktop.Box(IDOK);
  EXPECT_EQ(Run(), 0);
  // Asks for the period by the amount, so the row is found wherever it was stored and a wrong
  // month shows up in the comparison.
  EXPECT_EQ(Db().Value("select BBZD_DATE from LCDYZD where DYZD_DATA = 52"), "202603");
}

MVTL_DB_TEST(Wizard);

}  // namespace
