// The command frame: the host's window owns every window of a command, the
// library's handle comes back on every path, the command's objects are
// destroyed, and a failure ends in one box and the normal result.
#include "entry/CommandFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/LibApp.h"
#include "platform/CommandNames.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Module.h"
#include "platform/vcl/TestDesktop.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

namespace {

constexpr THandle kHostWindow = 4242;
constexpr THandle kLibraryWindow = 77;

// An object of a command that notes its destruction and how many boxes had
// been shown by then.
struct TTracked {
  TTracked(std::vector<std::string>& log, const ScriptedDesktop& desktop, std::string name)
      : Log(log), Desktop(desktop), Name(std::move(name)) {}
  ~TTracked() { Log.push_back(Name + " after " + std::to_string(Desktop.Boxes().size()) + " boxes"); }
  std::vector<std::string>& Log;
  const ScriptedDesktop& Desktop;
  std::string Name;
};

class CommandFrame : public ::testing::Test {
 protected:
  // The host's application object is the runtime's, shared with the
  // companion packages, whose dialogs a command shows too.
  void SetUp() override {
    savedHostHandle = host.Handle();
    host.SetHandle(kHostWindow);
    client.MsgCaption = "Consolidation";
    client.MultLang = &lang.Lang();
    param.HostApp = &host;
    param.AppClient = &client;
    LibraryApplication().SetHandle(kLibraryWindow);
  }
  void TearDown() override {
    LibraryApplication().SetHandle(0);
    host.SetHandle(savedHostHandle);
  }

  TTestLang lang{TTestLang::kEnglish};
  TApplication& host = PlatformApplication();
  THandle savedHostHandle = 0;
  TAppClient client;
  THostParam param{};
  char resultBuf[kResultBufChars + 1] = {};
  TTestDesktop desktop;
  std::vector<std::string> events;
};

// Inside a body: a question, a modal form of the library and the hourglass, as commands use them.
void ShowWindows(TCommandFrame& frame, std::vector<THandle>& seenHandles) {
  seenHandles.push_back(LibraryApplication().Handle());
  frame.Box("Go on?", MB_YESNO | MB_ICONQUESTION);
  auto& form = frame.Create<TForm>(nullptr, LibraryApplication());
  form.SetName("FmProbe");
  form.ShowModal();
  Screen().SetCursor(crHourGlass);
}

TEST_F(CommandFrame, HostOwnsEveryWindowAndTheHandleComesBackOnEveryPath) {
  struct Case {
    std::string name;
    std::int32_t normal;
    int ending;  // 0 returns 0, 1 returns the cancel result, 2 throws, 3 aborts, 4 throws a non-exception
    std::int32_t result;
    std::string failureBox;  // the frame's own box, if any
  };
  const std::vector<Case> cases = {
      {"normal", 0, 0, 0, ""},
      {"cancelled", 4096, 1, 4096, ""},
      {"failed", 4096, 2, 4096, "the disk is full"},
      {"aborted", 0, 3, 0, ""},
      {"failed oddly", 0, 4, 0, lang.Text("TCF_SUF_1")},
  };
  for (const Case& c : cases) {
    TTestDesktop script;
    script.Box(IDYES);
    script.OnForm("FmProbe", [](TUser& user) { user.Form().SetModalResult(mrOk); });
    if (!c.failureBox.empty()) script.Box(IDOK);
    std::vector<THandle> seen;
    const std::int32_t result = RunCommand(&param, c.normal, [&](TCommandFrame& frame) -> std::int32_t {
      ShowWindows(frame, seen);
      if (c.ending == 1) return 4096;
      if (c.ending == 2) throw Exception("the disk is full");
      if (c.ending == 3) Abort();
      if (c.ending == 4) throw 42;
      return 0;
    });
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(seen, std::vector<THandle>{kHostWindow}) << c.name;
    EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow) << c.name;
    EXPECT_EQ(Screen().Cursor(), crDefault) << c.name;
    for (const auto& r : script.Records()) {
      if (r.Kind != TDesktopRecord::Cursor) {
        EXPECT_EQ(r.Owner, kHostWindow) << c.name << ": " << r.Describe();
      }
    }
    ASSERT_EQ(script.Forms().size(), 1u) << c.name;
    const auto boxes = script.Boxes();
    ASSERT_EQ(boxes.size(), c.failureBox.empty() ? 1u : 2u) << c.name;
    if (!c.failureBox.empty()) {
      EXPECT_EQ(boxes[1].Text, c.failureBox) << c.name;
      EXPECT_EQ(boxes[1].Caption, "Consolidation") << c.name;
      EXPECT_EQ(boxes[1].Flags, MB_OK | MB_ICONSTOP) << c.name;
      EXPECT_EQ(boxes[1].App, &LibraryApplication()) << c.name;
    }
  }
}

TEST_F(CommandFrame, ObjectsAreDestroyedLastFirstBeforeTheFailureIsShown) {
  desktop.Box(IDOK);
  RunCommand(&param, 0, [&](TCommandFrame& frame) {
    frame.Create<TTracked>(events, desktop, "dialog");
    auto& engine = frame.Create<TTracked>(events, desktop, "engine");
    frame.Create<TTracked>(events, desktop, "progress");
    frame.Destroy(&engine);  // a command's own order first
    events.push_back("body ends");
    throw Exception("broken");
  });
  EXPECT_EQ(events, (std::vector<std::string>{"engine after 0 boxes", "body ends", "progress after 0 boxes",
                                              "dialog after 0 boxes"}));
  EXPECT_EQ(desktop.Boxes().size(), 1u);

  events.clear();
  RunCommand(&param, 0, [&](TCommandFrame& frame) {
    frame.Create<TTracked>(events, desktop, "form");
    return 0;
  });
  EXPECT_EQ(events, (std::vector<std::string>{"form after 1 boxes"}));
}

TEST_F(CommandFrame, WithoutHostOrClientNothingIsTouched) {
  bool ran = false;
  auto body = [&](TCommandFrame&) {
    ran = true;
    return 0;
  };
  THostParam noHost = param, noClient = param;
  noHost.HostApp = nullptr;
  noClient.AppClient = nullptr;
  EXPECT_EQ(RunCommand(&noHost, 4096, body), 4096);
  EXPECT_EQ(RunCommand(&noClient, 0, body), 0);
  EXPECT_EQ(RunCommand(nullptr, 0, body), 0);
  EXPECT_EQ(RunCommandWithWarning(&noHost, 0, "Public_10", body), 0);
  EXPECT_FALSE(ran);
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
  EXPECT_TRUE(desktop.Records().empty());
}

TEST_F(CommandFrame, DictionaryVariantWarnsWithItsOwnText) {
  desktop.Box(IDOK);
  const std::int32_t result = RunCommandWithWarning(&param, 0, "Public_10", [&](TCommandFrame& frame) {
    frame.Create<TTracked>(events, desktop, "form");
    throw EDbError("no such table: HZDWZD", 1);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"form after 0 boxes"}));
  const auto boxes = desktop.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, lang.Text("Public_10"));
  EXPECT_FALSE(boxes[0].Text.empty());
  EXPECT_EQ(boxes[0].Caption, "Consolidation");
  EXPECT_EQ(boxes[0].Flags, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(boxes[0].Owner, kHostWindow);
  EXPECT_EQ(boxes[0].App, &LibraryApplication());
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);

  EXPECT_EQ(RunCommandWithWarning(&param, 0, "Public_10", [](TCommandFrame&) { Abort(); }), 0);
  EXPECT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(RunCommandWithWarning(&param, 0, "Public_10", [](TCommandFrame&) { return 7; }), 7);
}

TEST_F(CommandFrame, FrameTextsComeFromTheClientsLanguage) {
  desktop.Box(IDNO);
  RunCommand(&param, 0, [&](TCommandFrame& frame) {
    EXPECT_EQ(frame.Text("MVTLMS_MVTLC_5", "P1"), lang.Text("MVTLMS_MVTLC_5", "P1"));
    EXPECT_NE(frame.Text("MVTLMS_MVTLC_5", "P1").find("P1"), std::string::npos);
    EXPECT_EQ(frame.HostBox("sure?", MB_YESNO | MB_ICONWARNING), IDNO);
  });
  const auto boxes = desktop.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Owner, kHostWindow);
  EXPECT_EQ(boxes[0].App, &host);

  // A client without a language object gives empty texts, and no crash.
  client.MultLang = nullptr;
  RunCommand(&param, 0, [&](TCommandFrame& frame) { EXPECT_EQ(frame.Text("Public_10"), ""); });
}

// ---- through the built module ----

struct Library {
  TModule module{std::string(MVTL_BINARY_DIR) + "/bin/" + kLibraryFileName};
  TCommand Command(const std::string& name) const { return reinterpret_cast<TCommand>(module.Symbol(name)); }
};

// Calls every command but the sink with nobody answering (every window
// cancelled, every box failing to its cancel button); each must return a
// result of its own with the cursor back, and `check` looks at what it showed.
void RunEveryCommand(const Library& lib, THostParam& param,
                     const std::function<void(std::string_view, const ScriptedDesktop&)>& check) {
  for (auto name : kCommandNames) {
    if (name == "MVTL_SINK") continue;
    ScriptedDesktop nobody;
    TDesktopScope scope(nobody);
    const std::int32_t r = lib.Command(std::string(name))(&param);
    EXPECT_TRUE(r == 0 || r == 4096) << name;
    EXPECT_EQ(Screen().Cursor(), crDefault) << name;
    check(name, nobody);
  }
}

// With no database behind the client, each command still shows everything
// owned by the host.
TEST_F(CommandFrame, EveryExportedWindowIsOwnedByTheHost) {
  Library lib;
  ASSERT_TRUE(lib.module.Loaded()) << lib.module.Error();
  param.ResultBuf = resultBuf;
  RunEveryCommand(lib, param, [](std::string_view name, const ScriptedDesktop& nobody) {
    for (const auto& rec : nobody.Records()) {
      if (rec.Kind != TDesktopRecord::Cursor) {
        EXPECT_EQ(rec.Owner, kHostWindow) << name << ": " << rec.Describe();
      }
    }
  });
}

// A client without a language object: every command shows its windows with
// empty texts and returns a result of its own, over a real database so the
// forms get as far as their first window.
class CommandsWithoutLanguage : public DbTest {};

TEST_P(CommandsWithoutLanguage, EveryCommandRunsWithEmptyTexts) {
  Library lib;
  ASSERT_TRUE(lib.module.Loaded()) << lib.module.Error();
  ASSERT_EQ(Client().MultLang, nullptr);
  char resultBuf[kResultBufChars + 1] = {};
  THostParam param{};
  param.HostApp = &PlatformApplication();
  param.AppClient = &Client();
  param.ResultBuf = resultBuf;
  RunEveryCommand(lib, param, [this](std::string_view name, const ScriptedDesktop&) {
    EXPECT_FALSE(Client().InTransaction()) << name;
  });
}

MVTL_DB_TEST(CommandsWithoutLanguage);

TEST_F(CommandFrame, TwoNamesOfTheStatusQueryBehaveAlikeAndTheSinkDoesNothing) {
  Library lib;
  ASSERT_TRUE(lib.module.Loaded()) << lib.module.Error();
  auto run = [&](const char* name) {
    ScriptedDesktop nobody;
    TDesktopScope scope(nobody);
    const std::int32_t r = lib.Command(name)(&param);
    std::vector<std::string> seen;
    for (const auto& rec : nobody.Records()) seen.push_back(rec.Describe());
    return std::make_pair(r, seen);
  };
  EXPECT_EQ(run("MVTL_SBCX"), run("MVTL_UNITDATASTATU"));

  lib.Command("MVTL_SINK")(reinterpret_cast<THostParam*>(0x1));
  lib.Command("MVTL_SINK")(nullptr);
  EXPECT_TRUE(desktop.Records().empty());
}

}  // namespace
