// The formula-file picker and the import log window, driven like a person.
#include <gtest/gtest.h>

#include "formulas/Formbbzr50result.h"
#include "formulas/Formgsjs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringList.h"
#include "tests/formulas/FormulaFixture.h"

namespace {

// Rows come back in list order, so comparing the result checks order and duplicates as well as
// content.
std::vector<std::string> Captions(const TListView& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items().Item(i)->Caption());
  return out;
}

// Each case goes through Show, which builds a fresh picker for one kind, lets the step drive it
// while it is modal, and always ends on Button2. Nothing carries over from one picker to the next
// except the fixture's desktop and its records.
class FormulaPicker : public FormulaTest {
 protected:
  // Shows a picker of `kind` with `step` as the person's work; Cancel after it.
  void Show(int kind, std::function<void(TUser&, TwGSJS&)> step, std::function<void()> answers) {
    // The dialog answers must be queued before ShowModal, because that call does not return until
    // the window has closed.
    answers();
    TwGSJS picker(nullptr);
    picker.Client = &Client();
    picker.Kind = kind;
    // The handler keeps its own copy of step. What the test's lambda captured by reference stays
    // alive, since the modal run ends inside Show.
    desktop.OnForm("wGSJS", [step](TUser& user) {
      step(user, static_cast<TwGSJS&>(user.Form()));
      user.Click("Button2");
    });
    EXPECT_EQ(picker.ShowModal(), mrCancel);
  }
};

// EXP drives cbExp and VER drives cbVer. With EXP=1 and VER=0, the first box ends ticked and open
// to change, the second unticked and locked.
TEST_P(FormulaPicker, KindNineTakesTheFormulaFlagsOfItsDescriptions) {
  const std::string a = Write({"0101", 9, kPeriod, {"ZCFZ"}, {}, "EXP=1\r\nVER=0\r\n"});
  Show(9, [&](TUser& user, TwGSJS& picker) {
    EXPECT_EQ(picker.Caption(), lang.Text("TGSJS_FS_9", lang.Text("Public_75"), "2026", "03"));
    EXPECT_TRUE(picker.cbExp->Visible());
    user.Click("btnSelFile");
    EXPECT_TRUE(picker.cbExp->Checked());
    EXPECT_TRUE(picker.cbExp->Enabled());
    EXPECT_FALSE(picker.cbVer->Checked());
    EXPECT_FALSE(picker.cbVer->Enabled());
    EXPECT_EQ(Captions(*picker.lvDW), std::vector<std::string>{"0101"});
  }, [&] { desktop.Open({a}); });
}

// The three picks run in one window, so each must undo the previous one. cbVer goes on, off and on
// again, which shows that a locked box is unlocked when a later description holds that part.
TEST_P(FormulaPicker, APartTheDescriptionDoesNotHoldIsUntickedAndDisabled) {
  const std::string both = Write({"0101", 9, kPeriod, {"ZCFZ"}, {}, "EXP=1\r\nVER=1\r\n"});
  const std::string calcOnly = Write({"0102", 9, kPeriod, {"ZCFZ"}, {}, "EXP=1\r\nVER=0\r\n"});
  const std::string verifyOnly = Write({"0201", 9, kPeriod, {"ZCFZ"}, {}, "EXP=0\r\nVER=1\r\n"});
  Show(9, [&](TUser& user, TwGSJS& picker) {
    user.Click("btnSelFile");
    EXPECT_TRUE(picker.cbVer->Checked() && picker.cbVer->Enabled());
    user.Click("btnSelFile");
    EXPECT_FALSE(picker.cbVer->Checked());
    EXPECT_FALSE(picker.cbVer->Enabled());
    EXPECT_TRUE(picker.cbExp->Checked() && picker.cbExp->Enabled());
    user.Click("btnSelFile");
    EXPECT_FALSE(picker.cbExp->Checked());
    EXPECT_FALSE(picker.cbExp->Enabled());
    EXPECT_TRUE(picker.cbVer->Checked() && picker.cbVer->Enabled());
  }, [&] {
    desktop.Open({both});
    desktop.Open({calcOnly});
    desktop.Open({verifyOnly});
  });
}

// One refused file drops the whole pick: a fits in kind and period, yet the list stays empty until
// the last pick. Files are checked in the order picked, so with {a, b, c} the period question
// about b comes before the refusal of c.
TEST_P(FormulaPicker, AnotherKindIsRefusedAndAnotherPeriodAsked) {
  const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ"}, {}});
  const std::string b = Write({"0102", 3, "202602", {"LR"}, {}});
  const std::string c = Write({"0201", 5, kPeriod, {"LR"}, {}});
  const std::string d = Write({"0202", 3, "202601", {"LR"}, {}});
  Show(3, [&](TUser& user, TwGSJS& picker) {
    EXPECT_FALSE(picker.cbExp->Visible());
    EXPECT_FALSE(picker.cbVer->Visible());
    user.Click("btnSelFile");  // c: verification formulas
    EXPECT_EQ(picker.lvDW->Items().Count(), 0);
    user.Click("btnSelFile");  // b's period: No
    EXPECT_EQ(picker.lvDW->Items().Count(), 0);
    user.Click("btnSelFile");  // Yes waives the period only: c is still refused
    EXPECT_EQ(picker.lvDW->Items().Count(), 0);
    user.Click("btnSelFile");  // Yes covers d's period too
    EXPECT_EQ(Captions(*picker.lvDW), (std::vector<std::string>{"0101", "0102", "0202"}));
  }, [&] {
    // Box order by pick: {a, c} gives box 0, the refusal. {a, b, c} answered No gives box 1. The
    // same pick answered Yes gives box 2, the question, then box 3, the refusal. {a, b, d} gives
    // box 4 alone.
    desktop.Open({a, c});
    desktop.Box(IDOK);
    desktop.Open({a, b, c});
    desktop.Box(IDNO);
    desktop.Open({a, b, c});
    desktop.Box(IDYES);
    desktop.Box(IDOK);
    desktop.Open({a, b, d});
    desktop.Box(IDYES);
  });
  const auto boxes = desktop.Boxes();
  // ASSERT rather than EXPECT, because the lines below index up to 4 and must not run on a shorter
  // list.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[3].Text, lang.Text("TGSJS_SFC_3"));
  EXPECT_EQ(boxes[4].Text, lang.Text("TGSJS_SFC_6", kPeriod, b, "202602"));  // none for d
  EXPECT_EQ(boxes[0].Text, lang.Text("TGSJS_SFC_3"));  // the description's own kind
  EXPECT_EQ(boxes[0].Caption, lang.Text("Public_Infomation"));
  EXPECT_EQ(boxes[0].Flags, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(boxes[1].Text, lang.Text("TGSJS_SFC_6", kPeriod, b, "202602"));
  // The low four bits of the flags hold the button set. Masking them leaves the icon and default
  // button out of the comparison.
  EXPECT_EQ(boxes[1].Flags & 0xF, MB_YESNO);
}

TEST_P(FormulaPicker, ReportsOfSelectedUnitsAreListedOnceAndTheAllBoxFollowsClicks) {
  const std::string a = Write({"0101", 3, kPeriod, {"ZCFZ", "LR"}, {}});
  const std::string b = Write({"0102", 3, kPeriod, {"LR", "lr", "XJLL"}, {}});
  Show(3, [&](TUser& user, TwGSJS& picker) {
    user.Click("btnSelFile");
    // Ticking the box selects both units and so fills lvBB. ZCFZ, LR from the first and LR, lr,
    // XJLL from the second merge to four rows, with capitals sorted before small letters.
    user.Tick("cbAllDW");
    // Codes are compared exactly: "lr" is a report of its own.
    EXPECT_EQ(Captions(*picker.lvBB), (std::vector<std::string>{"LR", "XJLL", "ZCFZ", "lr"}));
    EXPECT_EQ(picker.lvBB->Items().Item(0)->SubItems()[0], "LR name");
    user.Tick("cbAllBB");
    EXPECT_EQ(picker.lvBB->SelCount(), 4);
    user.ClickRow("lvDW", 0);  // unticks the box, which clears every selection
    EXPECT_FALSE(picker.cbAllDW->Checked());
    EXPECT_EQ(picker.lvDW->SelCount(), 0);
    EXPECT_EQ(picker.lvBB->Items().Count(), 0);
    // The box is already clear, so this click now selects the row alone and only the first unit's
    // reports are listed, sorted rather than in the order written.
    user.ClickRow("lvDW", 0);
    EXPECT_EQ(Captions(*picker.lvBB), (std::vector<std::string>{"LR", "ZCFZ"}));
    auto* unit = static_cast<TDW*>(picker.lvDW->Items().Item(0)->Data());
    // The dialog returned only the description's path; the unit still ends up with the data file
    // of the same base name in that folder.
    EXPECT_EQ(unit->DataFile, Utf8FromPath(dir / "0101.dat"));
  }, [&] { desktop.Open({a, b}); });
}

MVTL_DB_TEST(FormulaPicker);

class ImportLog : public FormulaTest {};

// The first BtnSave meets the queued Cancel and must leave no file; the second meets the path.
// Escape then closes the window with mrOk, not mrCancel.
TEST_P(ImportLog, SavesItsLinesOrNothingAndClosesOnEsc) {
  TwBBZR50Result log(nullptr);
  log.Client = &Client();
  log.CaptionText = "Caption of the kind";
  log.Memo->Lines().Add("0101     ZCFZ        done");
  log.Memo->Lines().Add("0102     LR          done");
  const std::string file = Utf8FromPath(dir / "log.txt");
  desktop.OnForm("wBBZR50Result", [&](TUser& user) {
    EXPECT_EQ(user.Form().Caption(), "Caption of the kind");
    user.Click("BtnSave");  // cancelled
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(file)));
    user.Click("BtnSave");
    user.Press(VK_ESCAPE);
  });
  desktop.Cancel();
  desktop.Save(file);
  EXPECT_EQ(log.ShowModal(), mrOk);
  TStringList saved;
  // Reads with the client's code page, the one the window is expected to write in.
  saved.LoadFromFile(file, Client().FileCodePage);
  EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.end()),
            (std::vector<std::string>{"0101     ZCFZ        done", "0102     LR          done"}));
  const auto dialogs = desktop.Records(TDesktopRecord::SaveDialog);
  // The cancelled dialog is recorded too, hence two.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].Caption, lang.Text("TBR_BSC_1"));
  EXPECT_EQ(dialogs[0].Name, lang.Text("TBR_BSC_3"));
}

// Compares raw bytes, so a byte order mark, a missing final line break or another encoding would
// each fail.
TEST_P(ImportLog, SavesInTheCodePageOfTheLibrarysFiles) {
  Client().FileCodePage = TCodePage::Gb18030;
  TwBBZR50Result log(nullptr);
  log.Client = &Client();
  log.Memo->Lines().Add("0101     ZCFZ        资产负债表");
  const std::string file = Utf8FromPath(dir / "log.txt");
  desktop.OnForm("wBBZR50Result", [&](TUser& user) {
    user.Click("BtnSave");
    user.Click("btnClose");
  });
  desktop.Save(file);
  log.ShowModal();
  // Binary mode keeps the carriage returns, which text mode on Windows would strip.
  std::ifstream in(PathFromUtf8(file), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, EncodeText("0101     ZCFZ        资产负债表\r\n", TCodePage::Gb18030));
}

TEST_P(ImportLog, ALogThatCannotBeSavedSaysWhy) {
  TwBBZR50Result log(nullptr);
  log.Client = &Client();
  log.Memo->Lines().Add("0101     ZCFZ        done");
  // The test never creates this folder, so the save has to fail.
  const std::string file = Utf8FromPath(dir / "no-such-folder" / "log.txt");
  desktop.OnForm("wBBZR50Result", [&](TUser& user) {
    user.Click("BtnSave");  // the error is shown and the window stays open
    user.Click("btnClose");
  });
  desktop.Save(file);
  desktop.Box(IDOK);
  log.ShowModal();
  // Stops here if no box was shown, since back() on an empty list is undefined.
  ASSERT_FALSE(desktop.Boxes().empty());
  EXPECT_EQ(desktop.Boxes().back().Text, lang.Text("TCID_SCM_10", file) + "\n" +
                                             lang.Text("Public_FileCauseNoFolder") + "\n" +
                                             lang.Text("Public_FileKept"));
}

MVTL_DB_TEST(ImportLog);

}  // namespace
