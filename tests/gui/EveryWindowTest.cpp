// Every command's first windows at the real desktop: each control stands in
// its window at its layout's place, and no text is cut off or lacks glyphs.
#include <memory>

#include "entry/Exports.h"
#include "platform/CommandNames.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/havix/AutoOpenBO.h"
#include "platform/havix/CaObject.h"
#include "tests/gui/Compare.h"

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

struct TNamedCommand {
  const char* Name;
  TCommand Command;
};

#define MVTL_ENTRY(name) {#name, name},
const TNamedCommand kCommands[] = {MVTL_EACH_COMMAND(MVTL_ENTRY)};

class EveryWindow : public GuiTest {};

TEST_P(EveryWindow, OfEveryCommandShowsItsControlsWhereTheLayoutPutsThem) {
  ASSERT_EQ(std::size(kCommands), kCommandNames.size());
  std::set<std::string> seen;
  for (const TNamedCommand& c : kCommands) {
    SCOPED_TRACE(c.Name);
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
    {
      TDesktopScope scope(desktop);
      THostParam param{};
      db.Client().MultLang = &Lang.Lang();
      db.Client().MsgCaption = "Mosvantrel";
      param.HostApp = &PlatformApplication();
      param.AppClient = &db.Client();
      param.OpenTabDlg = tabDialog.get();
      param.ReportObject = ReportObject;
      c.Command(&param);
    }
    seen.insert(person.Seen().begin(), person.Seen().end());
  }
  // The forms a command opens first; the deeper ones are met by the other tests.
  for (const char* form : {"wSBJS", "FmDWZD", "wBMZD", "wLBZDMaintain", "OpenDialog"})
    EXPECT_TRUE(seen.count(form)) << form;
}

MVTL_DB_TEST(EveryWindow);

}  // namespace
