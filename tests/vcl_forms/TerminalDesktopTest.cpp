// A form from a layout worked by hand through the terminal desktop, with
// string streams standing for the person's keyboard and screen.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/FormLayout.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TerminalDesktop.h"
#include "platform/vcl/UserActions.h"
#include "tests/vcl_data/FakeAppServer.h"

namespace {

// btnOK starts disabled here, so a test that wants to click it has to enable it first. btnSecret
// carries no Visible setting of its own; it is off the screen because its panel is. ModalResult 1
// and 2 are the numbers the tests meet again as mrOk and mrCancel.
const char* kLayout = R"(object wUnits: TwUnits
  Caption = 'Units'
  object EditName: TEdit
    Text = 'draft'
  end
  object cbAll: TCheckBox
    Caption = 'All units'
    Checked = True
  end
  object cmbKind: TComboBox
    Style = csDropDownList
    Items.Strings = (
      'none'
      'yuan')
    ItemIndex = 1
  end
  object lvUnits: TListView
    ViewStyle = vsReport
    MultiSelect = True
    Columns = <
      item
        Caption = 'Code'
      end
      item
        Caption = 'Name'
      end>
  end
  object pnlHidden: TPanel
    Visible = False
    object btnSecret: TButton
      Caption = 'Secret'
    end
  end
  object btnOK: TButton
    Caption = 'OK'
    Default = True
    Enabled = False
    ModalResult = 1
    OnClick = btnOKClick
  end
  object Button2: TButton
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
end
)";

class TwUnits : public TForm {
 public:
  explicit TwUnits(TApplication& app) : TForm(nullptr, app) {
    // The layout names its handler by text, OnClick = btnOKClick, so the method is published under
    // that name before LoadLayout reads it.
    Publish("btnOKClick", &TwUnits::btnOKClick);
    LoadLayout(kLayout);
    // The layout gives the list its columns but no rows. The second row is selected so that the
    // printed list has one row with a star and one without.
    for (const char* code : {"0100", "0200"}) {
      TListItem* item = Get<TListView>("lvUnits")->Items().Add();
      item->SetCaption(code);
      item->SubItems().Add(std::string("unit ") + code);
    }
    Get<TListView>("lvUnits")->Items()[1]->SetSelected(true);
  }
  void btnOKClick(TObject*) {
    answer = App().MessageBox("Save the units?", "Question", MB_YESNOCANCEL | MB_ICONQUESTION);
    // The button's ModalResult of 1 would close the form. Setting mrNone for anything but Yes,
    // which includes Cancel and a closed box, keeps the form open for the next typed line.
    if (answer != IDYES) SetModalResult(mrNone);
  }
  int answer = 0;
};

struct TerminalForm : ::testing::Test {
  int Run(const std::string& typed, bool okEnabled = false) {
    // A run may read its input to the end, which leaves the stream's end-of-file state set. str()
    // replaces the text but not that state, so without clear() a second Run in the same test would
    // read nothing.
    in.clear();
    in.str(typed);
    // The scope is declared before the form and so outlives it: the form is shown and destroyed
    // while this desktop is in place.
    TDesktopScope scope(desktop);
    TwUnits form(app);
    form.Get<TButton>("btnOK")->SetEnabled(okEnabled);
    const int result = form.ShowModal();
    // The form dies when Run returns, so what the tests want to look at is copied into the fixture
    // first.
    edit = form.Get<TEdit>("EditName")->Text();
    boxAnswer = form.answer;
    return result;
  }
  bool Shows(const std::string& text) const { return out.str().find(text) != std::string::npos; }

  TApplication app{"Library"};
  std::istringstream in;
  std::ostringstream out;
  // The desktop is built on the two streams, so it must be declared after them; members are built
  // in order of declaration and destroyed in reverse.
  TerminalDesktop desktop{in, out};
  std::string edit;
  int boxAnswer = 0;
};

TEST_F(TerminalForm, PrintsTheShowingControlsWithTheirState) {
  // With nothing typed, the form is printed once and the end of input then closes it as Cancel, so
  // the checks below see the state the layout and the constructor left.
  EXPECT_EQ(Run(""), mrCancel);
  for (const char* line : {
           "form wUnits TwUnits \"Units\"\n",
           "  EditName TEdit \"draft\" focused\n",
           "  cbAll TCheckBox [x] \"All units\"\n",
           "  cmbKind TComboBox \"yuan\" index 1 [0 \"none\", 1* \"yuan\"]\n",
           "  lvUnits TListView 2 rows multi (Code | Name)\n"
           "    0   0100 | unit 0100\n"
           "    1 * 0200 | unit 0200\n"
           "  btnOK TButton \"OK\" default disabled\n",
           "  Button2 TButton \"Cancel\" cancel\n",
       })
    EXPECT_TRUE(Shows(line)) << line << "in:\n" << out.str();
  EXPECT_FALSE(Shows("btnSecret")) << "a control inside a hidden panel is not on the screen";
}

TEST_F(TerminalForm, ATypedLineActsAndABadLineIsAskedAgain) {
  // A syntax fault, an impossible action (btnOK is disabled), bytes that are
  // not UTF-8, then a line of two actions; Esc goes to the Cancel button.
  // Typed at a GBK console, a line arrives as bytes that are not UTF-8.
  EXPECT_EQ(
      Run("jump btnOK\nclick btnOK\ntype EditName \"\xD6\xD0\"\ntype EditName \"new name\"; untick cbAll\nkey esc\n"),
      mrCancel);
  EXPECT_EQ(edit, "new name");
  EXPECT_TRUE(Shows("error: input line 3 is not valid UTF-8 text\n> "));
  EXPECT_TRUE(Shows("error: unknown action jump\n> "));
  EXPECT_TRUE(Shows("error: btnOK on form wUnits is hidden or disabled\n> "));
  EXPECT_TRUE(Shows("  EditName TEdit \"new name\""));  // printed again after the step
  EXPECT_TRUE(Shows("  cbAll TCheckBox [ ] \"All units\""));
  // The 2 is the ModalResult of Button2, which Esc reaches through Cancel = True.
  EXPECT_TRUE(Shows("closed wUnits result 2\n"));
}

TEST_F(TerminalForm, ABoxTakesOnlyOneOfItsButtons) {
  // The answers follow "click btnOK". In the first case "ok" is asked again and "yes" lets the
  // button's result 1 stand. In the second, "no" answers the box and "close" is read by the form.
  // In the third, the box gives IDCANCEL, the handler keeps the form open, and the form then meets
  // the end of input itself.
  struct TCase {
    std::string answers;
    int result;
    int answer;
  };
  const std::vector<TCase> cases = {
      {"ok\nyes\n", mrOk, IDYES},       // ok is not a button of a Yes/No/Cancel box
      {"no\nclose\n", mrCancel, IDNO},  // No keeps the form open
      {"", mrCancel, IDCANCEL},         // end of input closes the box, then the form
  };
  for (const TCase& c : cases) {
    // The runs share one output stream. It is emptied so that a question printed for an earlier
    // case cannot satisfy this one.
    out.str("");
    EXPECT_EQ(Run("click btnOK\n" + c.answers, true), c.result) << c.answers;
    EXPECT_EQ(boxAnswer, c.answer) << c.answers;
    EXPECT_TRUE(Shows("question \"Question\"\n  Save the units?\nanswer (yes/no/cancel): ")) << out.str();
  }
}

TEST(TerminalGrid, PrintsEveryRecordAndLeavesTheDataSetWhereItWas) {
  FakeAppServer server;
  TDataPacket p;
  p.Fields = {{"DWDM", TFieldType::ftString, 8}, {"DWMC", TFieldType::ftString, 20}};
  for (const char* code : {"0100", "0200", "0300"}) p.Rows.push_back({TValue(std::string(code)), TValue(std::string("unit"))});
  server.Providers["Units"] = p;
  TApplication app("Library");
  TForm form(nullptr, app);
  auto* cds = new TwwClientDataSet(&form);
  auto* source = new TwwDataSource(&form);
  auto* grid = new TwwDBGrid(&form);
  grid->SetName("grdUnits");
  grid->SetParent(&form);
  cds->SetRemoteServer(&server);
  cds->SetProviderName("Units");
  source->SetDataSet(cds);
  grid->SetDataSource(source);
  cds->Open();
  // The last record is selected and the data set then steps back, so the selected row (*) and the
  // current row (>) differ and each mark can be checked by itself.
  cds->Last();
  grid->SelectRecord();
  cds->Prior();
  // The counters are hooked up after the positioning above, so they count what showing and
  // printing cause. A printer that walked the data set visibly would raise scrolls.
  int scrolls = 0, changes = 0;
  cds->AfterScroll = [&](TDataSet*) { ++scrolls; };
  source->OnDataChange = [&](TObject*, TField*) { ++changes; };
  form.Show();

  std::istringstream in;
  std::ostringstream out;
  TerminalDesktop(in, out).PrintForm(form);
  EXPECT_NE(out.str().find("  grdUnits TwwDBGrid 3 rows, current 1, column 0 (DWDM | DWMC)\n"
                           "    0     0100 | unit\n"
                           "    1   > 0200 | unit\n"
                           "    2 *   0300 | unit\n"),
            std::string::npos)
      << out.str();
  // RecNo counts from 1 and the printed rows from 0, so record 2 is the row printed as 1.
  EXPECT_EQ(cds->RecNo(), 2);
  EXPECT_EQ(scrolls, 0);
  EXPECT_LE(changes, 1);

  // The numbers printed are the ones the row action takes; a row past the
  // last is refused instead of doing nothing.
  TUser user(form);
  user.ClickRow("grdUnits", 0);
  EXPECT_EQ(cds->RecNo(), 1);
  // Rows 0 to 2 and columns 0 and 1 exist, so row 3 and column 2 are the first numbers out of
  // range. Neither refusal moves the current record.
  EXPECT_THROW(user.ClickRow("grdUnits", 3), EUserAction);
  EXPECT_THROW(user.ClickCell("grdUnits", 2, 0), EUserAction);  // no third column
  EXPECT_EQ(cds->RecNo(), 1);
  form.Hide();
}

TEST(TerminalTree, ShowsTheMarksOfMarkedAndUnmarkedNodes) {
  TApplication app("Library");
  TForm form(nullptr, app);
  auto* tree = new TTreeView(&form);
  tree->SetName("tvUnits");
  tree->SetParent(&form);
  // The numbers run on through parents and children alike, and a child's text is set two blanks
  // deeper. The group has no state index set and is printed without a box.
  TTreeNode* group = tree->Items().Add(nullptr, "01 East");
  tree->Items().AddChild(group, "0101 Shanghai")->SetStateIndex(kNodeMarked);
  tree->Items().AddChild(group, "0102 Hangzhou")->SetStateIndex(kNodeUnmarked);
  form.Show();
  std::istringstream in;
  std::ostringstream out;
  TerminalDesktop(in, out).PrintForm(form);
  EXPECT_NE(out.str().find("  tvUnits TTreeView 3 nodes\n"
                           "    0   01 East\n"
                           "    1     [x] 0101 Shanghai\n"
                           "    2     [ ] 0102 Hangzhou\n"),
            std::string::npos)
      << out.str();
  form.Hide();
}

TEST(TerminalDialogs, ReadTheirAnswersAndCancelOnAnEmptyLine) {
  // All dialogs read from this one stream in turn: "4" and "2" go to Choice, the line of two names
  // to the open dialog, the empty line to the save dialog, and the last two to SelectDirectory.
  // Adding or dropping a line shifts every later answer.
  std::istringstream in("4\n2\n\"/data/in/a b.inf\" c.inf\n\n/no/such/dir\n/tmp\n");
  std::ostringstream out;
  TerminalDesktop desktop(in, out);

  // Buttons are numbered from 1, so 2 is "Yes to all" and 0 is closing the window. With three
  // buttons, 4 is out of range and is asked again.
  EXPECT_EQ(desktop.Choice({0, nullptr, "Files", "Overwrite?", {"Yes", "Yes to all", "No"}}), 2);
  EXPECT_NE(out.str().find("error: a number from 0 to 3"), std::string::npos);

  TFileDialogRequest open;
  open.MultiSelect = true;
  open.InitialDir = "/data/in";
  ASSERT_TRUE(desktop.FileDialog(open));
  // The quotes keep the blank inside the first name. The second name has no folder and is taken
  // from InitialDir. FileName is the first of the chosen files.
  EXPECT_EQ(open.Files, (std::vector<std::string>{"/data/in/a b.inf", IncludeTrailingPathDelimiter("/data/in") + "c.inf"}));
  EXPECT_EQ(open.FileName, "/data/in/a b.inf");

  TFileDialogRequest save;
  save.Save = true;
  EXPECT_FALSE(desktop.FileDialog(save));

  TDirectoryRequest dir;
  ASSERT_TRUE(desktop.SelectDirectory(dir));
  EXPECT_EQ(dir.Directory, "/tmp");
  EXPECT_NE(out.str().find("error: no directory /no/such/dir"), std::string::npos);

  // Input is over: everything answers as closing its window.
  EXPECT_EQ(desktop.MessageBox({0, nullptr, "Sure?", "Question", MB_YESNO}), IDNO);
  EXPECT_EQ(desktop.Choice({0, nullptr, "Files", "Overwrite?", {"Yes"}}), 0);
  EXPECT_FALSE(desktop.SelectDirectory(dir));

  out.str("");
  const int id = desktop.ProgressOpen({0, nullptr, "Receiving", 2, 0, ""});
  desktop.ProgressUpdate(id, {0, nullptr, "Receiving", 2, 1, "unit 0100"});
  desktop.ProgressUpdate(id, {0, nullptr, "Receiving", 2, 1, "unit 0100"});
  desktop.ProgressUpdate(id, {0, nullptr, "Receiving", 2, 2, "unit 0200"});
  desktop.ProgressClose(id);
  desktop.CursorChanged(crHourGlass);
  // The whole output is compared, so this also holds that the repeated update, the closing and the
  // hourglass cursor print nothing.
  EXPECT_EQ(out.str(), "progress \"Receiving\"\nprogress 1/2 unit 0100\nprogress 2/2 unit 0200\n");
}

}  // namespace
