// What the consolidation commands' tests share: a demo database on each
// backend, the English texts, a scripted desktop, the host's application
// object with a window of its own, and the record the host passes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/LibApp.h"
#include "platform/HostParam.h"
#include "platform/grelm/SelectDlg.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

extern "C" {
std::int32_t MVTL_Count(THostParam* param);
std::int32_t MVTL_GetTCParam(THostParam* param);
std::int32_t MVTL_DeleteDWSJ(THostParam* param);
std::int32_t MVTL_DeleteDeptSJ(THostParam* param);
std::int32_t MVTL_RedirectCount(THostParam* param);
}

inline constexpr THandle kHostWindow = 4242;
inline constexpr THandle kLibraryWindow = 77;

class ConsolidationTest : public DbTest {
 protected:
  void SetUp() override {
    desktop.OnFailure = [](const std::string& message) { ADD_FAILURE() << message; };
    host.SetHandle(kHostWindow);
    // The runtime's application object (the packages' windows) is the host's own.
    PlatformApplication().SetHandle(kHostWindow);
    LibraryApplication().SetHandle(kLibraryWindow);
    TAppClient& client = Client();
    client.MultLang = &lang.Lang();
    client.MsgCaption = "Mosvantrel";
    param.HostApp = &host;
    param.AppClient = &client;
  }
  void TearDown() override {
    LibraryApplication().SetHandle(0);
    PlatformApplication().SetHandle(0);
    DbTest::TearDown();
  }

  // The message boxes shown, in order.
  std::vector<TDesktopRecord> Boxes() const { return desktop.Boxes(); }
  std::vector<TDesktopRecord> Progress() const { return desktop.Records(TDesktopRecord::Progress); }

  TTestLang lang{TTestLang::kEnglish};
  TApplication host{"host"};
  THostParam param{};
  ScriptedDesktop desktop;
  TDesktopScope scope{desktop};
};

// A person clicks the rows whose first field holds `codes`, the first plainly
// and the others with Ctrl, so the grid's selection list has them in this order.
inline void SelectCodes(TUser& user, TwwDBGrid& grid, const std::vector<std::string>& codes) {
  TDataSet& data = *grid.DataSet();
  bool first = true;
  for (const std::string& code : codes) {
    ASSERT_TRUE(data.Locate(data.Fields(0)->FieldName(), {TValue(code)})) << code;
    const int row = data.RecNo();
    user.Act(grid, [&] { grid.UserClickCell(row, 0, first ? 0 : ssCtrl); });
    first = false;
  }
}

// A selection step: owners and reports chosen by code, then OK.
inline ScriptedDesktop::TStep Choose(std::vector<std::string> owners, std::vector<std::string> reports,
                                     std::function<void(TUser&)> before = nullptr) {
  return [owners, reports, before](TUser& user) {
    auto& dialog = static_cast<TGrelmSelectDlg&>(user.Form());
    if (before) before(user);
    SelectCodes(user, *dialog.OwnerGrid, owners);
    SelectCodes(user, *dialog.ReportGrid, reports);
    user.Click("btnOK");
  };
}
