// CommandTest: the base of tests that run a library command as the host does.
// On top of DbTest's demo database: the English texts on the client, the
// client's caption "Mosvantrel", a scripted desktop whose failures fail the
// test, the host's application object with a window of its own (the
// runtime's application object shares it, as the packages' windows are the
// host's), the library's application object with another window, and the
// record the host passes (HostApp and AppClient filled).
//
//   class ExportTest : public CommandTest {};
//   TEST_P(ExportTest, ShowsOneBox) {
//     desktop.Box(IDOK);
//     EXPECT_EQ(MVTL_Count(&param), 1);
//     EXPECT_EQ(Boxes().at(0).Owner, kHostWindow);
//   }
//   MVTL_DB_TEST(ExportTest);
//
// The window handles are put back to 0 when the test ends. Header-only, as
// the English texts are found through the test programs' MVTL_SOURCE_DIR.
#pragma once

#include <string>
#include <vector>

#include "common/LibApp.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestDesktop.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

inline constexpr THandle kHostWindow = 4242;
inline constexpr THandle kLibraryWindow = 77;

class CommandTest : public DbTest {
 protected:
  void SetUp() override {
    host.SetHandle(kHostWindow);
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
  TTestDesktop desktop;
};
