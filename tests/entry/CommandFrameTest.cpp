// The command frame: the host's window owns every window of a command, the
// library's handle comes back on every path, the command's objects are
// destroyed, and a failure ends in one box and the normal result.
#include "entry/CommandFrame.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LibApp.h"
#include "platform/CommandNames.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Desktop.h"
#include "platform/vcl/Forms.h"
#include "tests/support/TestLang.h"

namespace {

constexpr THandle kHostWindow = 4242;
constexpr THandle kLibraryWindow = 77;

// Records what a person would see, with the window that owns it; answers
// every box with its first button and cancels every form and dialog.
class TRecordingDesktop final : public TDesktop {
 public:
  struct Shown {
    std::string What;  // "form", "box", "dialog", "progress", "shell"
    THandle Owner;
    std::string Text;
    std::string Caption;
    unsigned Flags;
  };
  std::vector<Shown> shown;
  std::vector<std::string>* events = nullptr;  // shared with the objects of a test

  void FormShown(TForm& form, THandle owner) override { Add({"form", owner, form.Name(), form.Caption(), 0}); }
  bool NextAction(TForm&) override { return false; }
  void FormClosed(TForm&, int) override {}
  int MessageBox(const TBoxRequest& r) override {
    Add({"box", r.Owner, r.Text, r.Caption, r.Flags});
    return (r.Flags & MB_BUTTONS_MASK) == MB_YESNO ? IDYES : IDOK;
  }
  int Choice(const TChoiceRequest& r) override {
    Add({"box", r.Owner, r.Text, r.Caption, 0});
    return 0;
  }
  bool FileDialog(TFileDialogRequest& r) override {
    Add({"dialog", r.Owner, r.Title, "", 0});
    return false;
  }
  bool SelectDirectory(TDirectoryRequest& r) override {
    Add({"dialog", r.Owner, r.Caption, "", 0});
    return false;
  }
  bool ShellOpen(THandle owner, const std::string& path) override {
    Add({"shell", owner, path, "", 0});
    return false;
  }
  int ProgressOpen(const TProgressState& s) override {
    Add({"progress", s.Owner, s.Prompt, s.Caption, 0});
    return 1;
  }
  void ProgressUpdate(int, const TProgressState&) override {}
  void ProgressClose(int) override {}
  void CursorChanged(int) override {}

 private:
  void Add(Shown s) {
    if (events) events->push_back(s.What);
    shown.push_back(std::move(s));
  }
};

// An object of a command that notes its destruction.
struct TTracked {
  TTracked(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
  ~TTracked() { Log.push_back("destroyed " + Name); }
  std::vector<std::string>& Log;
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
    desktop.events = &events;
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
  TRecordingDesktop desktop;
  TDesktopScope scope{desktop};
  std::vector<std::string> events;
};

// Inside a body: a box, a modal form of the library and the hourglass, as commands use them.
void ShowWindows(TCommandFrame& frame, std::vector<THandle>& seenHandles) {
  seenHandles.push_back(LibraryApplication().Handle());
  frame.Box("question", MB_YESNO | MB_ICONQUESTION);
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
    std::vector<std::string> boxesAfter;  // boxes of the frame itself
  };
  const std::vector<Case> cases = {
      {"normal", 0, 0, 0, {}},
      {"cancelled", 4096, 1, 4096, {}},
      {"failed", 4096, 2, 4096, {"the disk is full"}},
      {"aborted", 0, 3, 0, {}},
      {"failed oddly", 0, 4, 0, {lang.Text("TCF_SUF_1")}},
  };
  for (const Case& c : cases) {
    desktop.shown.clear();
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
    ASSERT_EQ(desktop.shown.size(), 2 + c.boxesAfter.size()) << c.name;
    for (const auto& s : desktop.shown) EXPECT_EQ(s.Owner, kHostWindow) << c.name << " " << s.What;
    EXPECT_EQ(desktop.shown[1].What, "form");
    for (size_t i = 0; i < c.boxesAfter.size(); ++i) {
      const auto& box = desktop.shown[2 + i];
      EXPECT_EQ(box.Text, c.boxesAfter[i]) << c.name;
      EXPECT_EQ(box.Caption, "Consolidation") << c.name;
      EXPECT_EQ(box.Flags, MB_OK | MB_ICONSTOP) << c.name;
    }
  }
}

TEST_F(CommandFrame, ObjectsAreDestroyedLastFirstBeforeTheFailureIsShown) {
  RunCommand(&param, 0, [&](TCommandFrame& frame) {
    frame.Create<TTracked>(events, "dialog");
    auto& engine = frame.Create<TTracked>(events, "engine");
    frame.Create<TTracked>(events, "progress");
    frame.Destroy(&engine);  // a command's own order first
    events.push_back("body ends");
    throw Exception("broken");
  });
  EXPECT_EQ(events, (std::vector<std::string>{"destroyed engine", "body ends", "destroyed progress",
                                              "destroyed dialog", "box"}));

  events.clear();
  RunCommand(&param, 0, [&](TCommandFrame& frame) {
    frame.Create<TTracked>(events, "form");
    return 0;
  });
  EXPECT_EQ(events, (std::vector<std::string>{"destroyed form"}));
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
  EXPECT_TRUE(desktop.shown.empty());
}

TEST_F(CommandFrame, DictionaryVariantWarnsWithItsOwnText) {
  const std::int32_t result = RunCommandWithWarning(&param, 0, "Public_10", [&](TCommandFrame& frame) {
    frame.Create<TTracked>(events, "form");
    throw EDbError("no such table: HZDWZD", 1);
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(desktop.shown.size(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"destroyed form", "box"}));
  EXPECT_EQ(desktop.shown[0].Text, lang.Text("Public_10"));
  EXPECT_FALSE(desktop.shown[0].Text.empty());
  EXPECT_EQ(desktop.shown[0].Caption, "Consolidation");
  EXPECT_EQ(desktop.shown[0].Flags, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(desktop.shown[0].Owner, kHostWindow);
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);

  desktop.shown.clear();
  EXPECT_EQ(RunCommandWithWarning(&param, 0, "Public_10", [](TCommandFrame&) { Abort(); }), 0);
  EXPECT_TRUE(desktop.shown.empty());
  EXPECT_EQ(RunCommandWithWarning(&param, 0, "Public_10", [](TCommandFrame&) { return 7; }), 7);
}

TEST_F(CommandFrame, FrameTextsComeFromTheClientsLanguage) {
  RunCommand(&param, 0, [&](TCommandFrame& frame) {
    EXPECT_EQ(frame.Text("MVTLMS_MVTLC_5", "P1"), lang.Text("MVTLMS_MVTLC_5", "P1"));
    EXPECT_NE(frame.Text("MVTLMS_MVTLC_5", "P1").find("P1"), std::string::npos);
    frame.HostBox("sure?", MB_YESNO | MB_ICONWARNING);
  });
  ASSERT_EQ(desktop.shown.size(), 1u);
  EXPECT_EQ(desktop.shown[0].Owner, kHostWindow);

  // A client without a language object gives empty texts, and no crash.
  client.MultLang = nullptr;
  RunCommand(&param, 0, [&](TCommandFrame& frame) { EXPECT_EQ(frame.Text("Public_10"), ""); });
}

// ---- through the built module ----

struct Library {
  void* handle = dlopen((std::string(MVTL_BINARY_DIR) + "/bin/libMosvantrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ~Library() {
    if (handle) dlclose(handle);
  }
  using TCommand = std::int32_t (*)(THostParam*);
  TCommand Command(const std::string& name) const { return reinterpret_cast<TCommand>(dlsym(handle, name.c_str())); }
};

TEST_F(CommandFrame, EveryExportedWindowIsOwnedByTheHost) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  char result[kResultBufChars + 1] = {};
  param.ResultBuf = result;
  for (auto name : kCommandNames) {
    if (name == "MVTL_SINK") continue;
    desktop.shown.clear();
    const std::int32_t r = lib.Command(std::string(name))(&param);
    EXPECT_TRUE(r == 0 || r == 4096) << name;
    for (const auto& s : desktop.shown) EXPECT_EQ(s.Owner, kHostWindow) << name << ": " << s.What << " " << s.Text;
    EXPECT_EQ(Screen().Cursor(), crDefault) << name;
  }
}

TEST_F(CommandFrame, TwoNamesOfTheStatusQueryBehaveAlikeAndTheSinkDoesNothing) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  auto run = [&](const char* name) {
    desktop.shown.clear();
    const std::int32_t r = lib.Command(name)(&param);
    std::vector<std::string> seen;
    for (const auto& s : desktop.shown) seen.push_back(s.What + "|" + s.Text + "|" + s.Caption);
    return std::make_pair(r, seen);
  };
  EXPECT_EQ(run("MVTL_SBCX"), run("MVTL_UNITDATASTATU"));

  desktop.shown.clear();
  lib.Command("MVTL_SINK")(reinterpret_cast<THostParam*>(0x1));
  lib.Command("MVTL_SINK")(nullptr);
  EXPECT_TRUE(desktop.shown.empty());
}

}  // namespace
