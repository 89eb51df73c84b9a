// Every window of every command at the real desktop: each control stands in
// its window at its layout's place, and no text is cut off or lacks glyphs.
#include <filesystem>
#include <fstream>
#include <memory>

#include "entry/Exports.h"
#include "host/PackageWriter.h"
#include "platform/CommandNames.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/havix/AutoOpenBO.h"
#include "platform/havix/CaObject.h"
#include "tests/gui/Compare.h"
#include "tests/support/TempFolder.h"

#define MVTL_EACH_COMMAND(X)                                                                                        \
  X(MVTL_Count) X(MVTL_GetTCParam) X(MVTL_DeleteDWSJ) X(MVTL_DeleteDeptSJ) X(MVTL_RedirectCount) X(MVTL_SBJC)      \
  X(MVTL_SBJS) X(MVTL_JS50) X(MVTL_SBCX) X(MVTL_UNITDATASTATU) X(MVTL_SINK) X(Dict_DWZD) X(Dict_DeptZD)          \
  X(Dict_LBZD) X(Dict_DWZDExp) X(Dict_LBZDExp) X(Dict_DeptZDExp) X(Dict_DWSBExp) X(Dict_DWLBExp)                 \
  X(Dict_DeptConRptExp) X(Dict_DGExp) X(Dict_FXExp) X(Dict_DWZDImp) X(Dict_LBZDImp) X(Dict_DeptZDImp)            \
  X(Dict_DWSBImp) X(Dict_DWLBImp) X(Dict_DeptConRptImp) X(Dict_DGImp) X(Dict_FXImp) X(MVTL_DIYEXPIMP)            \
  X(MVTL_MASTERADDGSIMP) X(MVTL_DeleteDWEXP) X(MVTL_DeleteHZEXP) X(MVTL_DeleteDeptEXP)

#define MVTL_DECLARE(name) MVTL_COMMAND(name);
MVTL_EACH_COMMAND(MVTL_DECLARE)

namespace {

// The files a person picks on the way to a command's later windows.
struct TFiles {
  explicit TFiles(const std::filesystem::path& dir) {
    TPackage p;
    p.UnitCode = "0101";
    p.UnitName = "单位0101";
    p.ReportDate = "20260315";
    p.DataFileName = "0101.dat";
    p.Reports = {{"LR", "income", false, {{3, 2, "", "4", "", ""}}, {}}};
    Package = QString::fromStdString(WritePackage(dir.string(), "0101.inf", p));
    const std::filesystem::path gs = dir / "gs";
    std::filesystem::create_directory(gs);
    Formulas = QString::fromStdString((gs / "0101.inf").string());
    std::ofstream(gs / "0101.inf", std::ios::binary)
        << "[SYSTEMINFO]\r\nExpVer=3\r\nDWBH=0101\r\nDWMC=Unit 0101\r\nBBDATE=20260315\r\n"
           "DATFILENAME=0101.dat\r\nTYPE=3\r\n[REPORTS]\r\nSBBH=(\"LR\")\r\nBBMC=(\"LR name\")\r\n";
    std::ofstream(gs / "0101.dat", std::ios::binary) << "[[LR]]\r\n3\t2\t0\t0\tb4\r\n";
  }
  QString Package;   // a unit's submission
  QString Formulas;  // a unit's formula submission
};

struct TWalk {
  const char* Name;
  TCommand Command;
  int Kind;  // what the host passes for the command's variant
  // The steps that lead to the later windows; every window without a step
  // (the first one too, when there are none) is given up.
  std::function<void(TPerson&, const TFiles&, TTestDb&)> Steps;
};

#define MVTL_ENTRY(name) {#name, name, 0, nullptr},
const TWalk kWalks[] = {
    MVTL_EACH_COMMAND(MVTL_ENTRY)
    // The receive dialog with a package chosen, then its log.
    {"MVTL_SBJS", MVTL_SBJS, 0,
     [](TPerson& person, const TFiles& files, TTestDb&) {
       person.At("wSBJS", [](QWidget& w) { Click(w, "btnSelFile"); });
       person.At("OpenDialog", [&files](QWidget& d) { ChooseFiles(d, {files.Package}); });
       person.At("wSBJS", [](QWidget& w) { ClickRow(w, "lvDW", 0); });
       person.At("wSBJS", [](QWidget& w) { ClickRow(w, "lvBB", 0); });
       person.At("wSBJS", [](QWidget& w) { Click(w, "btnOK"); });
     }},
    // Each page of the earlier-version wizard; by category, its picker.
    {"MVTL_JS50", MVTL_JS50, 0,
     [](TPerson& person, const TFiles&, TTestDb&) {
       for (int page = 0; page < 3; ++page) person.At("wFormSBJSFor50", [](QWidget& w) { Click(w, "bnNext"); });
     }},
    {"MVTL_JS50", MVTL_JS50, 1,
     [](TPerson& person, const TFiles&, TTestDb&) {
       person.At("wFormSBJSFor50", [](QWidget& w) { Click(w, "bnNext"); });
       person.At("wFormSBJSFor50", [](QWidget& w) { Click(w, "BtnQuerySC"); });
     }},
    // Every sheet of the status query's details.
    {"MVTL_SBCX", MVTL_SBCX, 0,
     [](TPerson& person, const TFiles&, TTestDb&) {
       person.At("wSbcx", [](QWidget& w) { Click(w, "CheckBoxShow"); });
       for (int sheet = 1; sheet < 4; ++sheet)
         person.At("wSbcx", [sheet](QWidget& w) { PickTab(w, "PageControl", sheet); });
     }},
    // The report assignment of a unit and of a department.
    {"Dict_DWZD", Dict_DWZD, 0,
     [](TPerson& person, const TFiles&, TTestDb&) {
       person.At("FmDWZD", [](QWidget& w) { PickNode(w, "Dbtv", "0101"); });
       person.At("FmDWZD", [](QWidget& w) { PickTab(w, "PageCtrl", 1); });
       person.At("FmDWZD", [](QWidget& w) { Click(w, "BtnQuery"); });
     }},
    {"Dict_DeptZD", Dict_DeptZD, 0,
     [](TPerson& person, const TFiles&, TTestDb&) {
       person.At("wBMZD", [](QWidget& w) { PickNodeAt(w, "Dbtv", 0); });
       person.At("wBMZD", [](QWidget& w) { PickTab(w, "PageCtrl", 1); });
       person.At("wBMZD", [](QWidget& w) { Click(w, "BtnSeleSBBB"); });
     }},
    // The containment picker of a category.
    {"Dict_LBZD", Dict_LBZD, 0,
     [](TPerson& person, const TFiles&, TTestDb& db) {
       const int node = static_cast<int>(db.Count("HZLBZD", "LBZD_BH < '0501'"));
       person.At("wLBZDMaintain", [node](QWidget& w) { PickNodeAt(w, "Dbtv", node); });
       person.At("wLBZDMaintain", [](QWidget& w) { Click(w, "BtnLbCon"); });
     }},
    // The formula picker with a submission chosen, then the import's log.
    {"MVTL_DIYEXPIMP", MVTL_DIYEXPIMP, 3,
     [](TPerson& person, const TFiles& files, TTestDb&) {
       person.At("wGSJS", [](QWidget& w) { Click(w, "btnSelFile"); });
       person.At("OpenDialog", [&files](QWidget& d) { ChooseFiles(d, {files.Formulas}); });
       person.At("wGSJS", [](QWidget& w) { Click(w, "cbAllDW"); });
       person.At("wGSJS", [](QWidget& w) { Click(w, "cbAllBB"); });
       person.At("wGSJS", [](QWidget& w) { Click(w, "btnOK"); });
     }},
    {"MVTL_MASTERADDGSIMP", MVTL_MASTERADDGSIMP, 9, nullptr},
    // The formula deletions show their picker only for a kind of theirs.
    {"MVTL_DeleteDWEXP", MVTL_DeleteDWEXP, 3, nullptr},
    {"MVTL_DeleteHZEXP", MVTL_DeleteHZEXP, 5, nullptr},
    {"MVTL_DeleteDeptEXP", MVTL_DeleteDeptEXP, 7, nullptr},
};

class EveryWindow : public GuiTest {};

TEST_P(EveryWindow, OfEveryCommandShowsItsControlsWhereTheLayoutPutsThem) {
  std::set<std::string> commands;
  for (const TWalk& c : kWalks) commands.insert(c.Name);
  ASSERT_EQ(commands.size(), kCommandNames.size());
  TTempFolder folder{"mvtl-every"};
  const TFiles files(folder.Path());
  std::set<std::string> seen;
  for (const int language : {TTestLang::kChinese, TTestLang::kEnglish})
  for (const TWalk& c : kWalks) {
    SCOPED_TRACE(std::string(c.Name) + " kind " + std::to_string(c.Kind) + " language " + std::to_string(language));
    TTestLang lang(language);
    TTestDb db(GetParam());
    // What the host gives the commands that need more than the client.
    std::unique_ptr<TOpenLbTabDailog> tabDialog;
    std::unique_ptr<THostObject> reportObject;
    if (std::string(c.Name) == "MVTL_Count") {
      tabDialog = std::make_unique<TOpenLbTabDailog>(nullptr);
      tabDialog->AppClient = &db.Client();
      reportObject = std::make_unique<TAutoOpenBO>(&db.Client());
    } else if (std::string(c.Name) == "MVTL_DIYEXPIMP" || std::string(c.Name) == "MVTL_MASTERADDGSIMP") {
      reportObject = std::make_unique<TCaObject>();
    }
    ReportObject = reportObject.get();
    QtDesktop desktop;
    TPerson person(desktop);
    person.GiveUpUnexpected = true;
    if (c.Steps) c.Steps(person, files, db);
    {
      TDesktopScope scope(desktop);
      THostParam param{};
      db.Client().MultLang = &lang.Lang();
      db.Client().MsgCaption = "Mosvantrel";
      param.HostApp = &PlatformApplication();
      param.AppClient = &db.Client();
      param.OpenTabDlg = tabDialog.get();
      param.ReportObject = ReportObject;
      param.Kind = c.Kind;
      c.Command(&param);
    }
    seen.insert(person.Seen().begin(), person.Seen().end());
  }
  // Every form layout of the library and of the platform's dialogs.
  for (const char* form : {"wSBJS", "wSBJSResult", "wFormSBJSFor50", "wSbcx", "FmDWZD", "wBMZD", "FmSBBB",
                           "wLBZDMaintain", "wLbContain", "wGSJS", "wBBZR50Result", "FmRedirectHZ", "DicHelpForm",
                           "DwbbDlg", "OpenLbTabDailog", "OpenDeptRptDlg"})
    EXPECT_TRUE(seen.count(form)) << form;
}

MVTL_DB_TEST(EveryWindow);

}  // namespace
