// The real desktop worked with the mouse and keys gives what the answer
// file of the same steps gives.
#include <filesystem>
#include <fstream>
#include <memory>

#include "entry/Exports.h"
#include "host/PackageWriter.h"
#include "tests/gui/Compare.h"
#include "tests/support/TempFolder.h"

MVTL_COMMAND(MVTL_SBJS);
MVTL_COMMAND(Dict_DWZD);
MVTL_COMMAND(Dict_LBZD);
MVTL_COMMAND(Dict_DWZDImp);
MVTL_COMMAND(MVTL_JS50);

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so the folder is not shared between tests. Within
// one test the scripted and the shown run read the same files from it, while each run gets a
// database of its own.
class Desktop : public GuiTest {
 protected:
  // The unit code names everything: "0101" gives 0101.inf, data file 0101.dat and the name 单位0101.
  // The returned string is what the tests choose in the file dialog.
  std::string Package(const std::string& unit, std::vector<TPackageReport> reports) {
    TPackage p;
    p.Version = 1;
    p.UnitCode = unit;
    p.UnitName = "单位" + unit;
    p.ReportDate = "20260315";
    p.DataFileName = unit + ".dat";
    p.Reports = std::move(reports);
    return WritePackage(Folder.Path().string(), unit + ".inf", p);
  }
  static QString Q(const std::string& s) { return QString::fromStdString(s); }
  TTempFolder Folder{"mvtl-gui"};
};

// The widget is what a person sees at its middle: nothing of another
// control covers it there.
// From the unit dictionary's reports page: the second available report
// assigned to the marked units, and the dictionary closed.
void AssignTheSecondReport(TPerson& person) {
        // The caller must already have marked the units and picked the reports page, since these
        // steps start at the query button. Rows count from zero, so row 1 is the second report.
        // The last step closes the dictionary, which lets the command return.
        person.At("FmDWZD", [](QWidget& w) { Click(w, "BtnQuery"); });
        person.At("FmSBBB", [](QWidget& w) { ClickRow(w, "lvSrc", 1); });
        person.At("FmSBBB", [](QWidget& w) { Click(w, "sbAdd"); });
        person.At("FmSBBB", [](QWidget& w) { Click(w, "btnOK"); });
        person.At("FmDWZD", [](QWidget& w) { Click(w, "BtnExit"); });
}

::testing::AssertionResult Seen(QWidget& window, const char* name) {
  QWidget& w = Widget(window, name);
  if (!w.isVisible()) return ::testing::AssertionFailure() << name << " is hidden";
  // childAt finds the innermost visible child at that point, or null when there is none, which the
  // failure message reports as "nothing".
  QWidget* top = window.childAt(w.mapTo(&window, w.rect().center()));
  // A panel's middle is often taken by one of its own children. That still counts as seen; only a
  // widget outside its subtree covers it.
  if (top == &w || w.isAncestorOf(top)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " is covered by " << (top ? top->objectName().toStdString() : "nothing");
}

TEST_P(Desktop, ReceiveWithShiftAndCtrlClickedRowsStoresWhatTheAnswerFileStores) {
  // The five figures 7, 4, 9, 5 and 6 all differ, so a stored figure tells which unit and report
  // it came from.
  const std::string a = Package("0101", {{"ZCFZ", "balance", false, {{4, 2, "", "7", "", ""}}, {}},
                                         {"LR", "income", false, {{3, 2, "", "4", "", ""}}, {}}});
  const std::string b = Package("0102", {{"ZCFZ", "balance", false, {{4, 2, "", "9", "", ""}}, {}},
                                         {"LR", "income", false, {{3, 2, "", "5", "", ""}}, {}}});
  const std::string c = Package("0201", {{"LR", "income", false, {{3, 2, "", "6", "", ""}}, {}}});
  const std::vector<std::string> tables = {"HZDWSJ", "HZDWBB"};
  // Units 0101 to 0201 by a Shift-click, then 0102 off again by a Ctrl-click;
  // reports LR and ZCFZ by a click and a Ctrl-click.
  const std::string answers = "form wSBJS: click btnSelFile\nfiles \"" + a + "\" \"" + b + "\" \"" + c +
                              "\"\nform wSBJS: row lvDW 0; row lvDW 2 shift; row lvDW 1 ctrl; row lvBB 0; "
                              "row lvBB 1 ctrl; tick cbCheck; click btnOK\n"
                              "form wSBJSResult: key esc\n";
  // The script's run comes first on its own database, and Scripted also fails the test if a line
  // of the script went unused or failed.
  const std::vector<std::string> scripted = Scripted(MVTL_SBJS, answers, tables);
  const std::vector<std::string> shown = AtTheDesktop(
      MVTL_SBJS,
      [&](TPerson& person) {
        person.At("wSBJS", [](QWidget& w) { Click(w, "btnSelFile"); });
        person.At("OpenDialog", [&](QWidget& d) { ChooseFiles(d, {Q(a), Q(b), Q(c)}); });
        person.At("wSBJS", [](QWidget& w) { ClickRow(w, "lvDW", 0); });
        // Shift extends from the row clicked before, so rows 0 to 2 are selected. The Ctrl-click
        // on row 1 then takes out the middle one, leaving 0101 and 0201.
        person.At("wSBJS", [](QWidget& w) { ClickRow(w, "lvDW", 2, Qt::ShiftModifier); });
        person.At("wSBJS", [](QWidget& w) { ClickRow(w, "lvDW", 1, Qt::ControlModifier); });
        person.At("wSBJS", [](QWidget& w) { ClickRow(w, "lvBB", 0); });
        person.At("wSBJS", [](QWidget& w) { ClickRow(w, "lvBB", 1, Qt::ControlModifier); });
        person.At("wSBJS", [](QWidget& w) { Click(w, "cbCheck"); });
        // The script clicks btnOK at this point, so equal rows also show that Return reaches that
        // button.
        person.At("wSBJS", [](QWidget& w) { Key(w, Qt::Key_Return); });  // the default button
        person.At("wSBJSResult", [](QWidget& w) { Key(w, Qt::Key_Escape); });
      },
      tables);
  // Without this, two runs that both stored nothing would compare equal and pass.
  EXPECT_FALSE(scripted.empty());
  EXPECT_EQ(shown, scripted);
}

TEST_P(Desktop, EveryTabThroughTheReceiveDialogShowsWhereTheFocusWent) {
  // A Tab into a list another one covers (the category list behind the
  // unit list) shows nothing, as on the class library's screen; every other
  // Tab changes the picture.
  auto last = std::make_shared<QImage>();
  // Counts the Tabs whose picture was really compared. The counter and the last picture are held
  // by shared pointers because the steps are separate lambdas that must all see the same state.
  auto marked = std::make_shared<int>(0);
  // Each step judges the key pressed by the step before it, then presses the next. Step 0 only
  // takes the first picture and presses Tab, steps 1 to 8 compare and press Tab, and step 9
  // compares the ninth Tab's picture and closes the dialog with Esc.
  auto step = [last, marked](int tab) {
    return [last, marked, tab](QWidget& w) {
      const QImage now = w.grab().toImage();
      QWidget* focused = QApplication::focusWidget();
      if (tab > 0 && focused && focused != &w) {
        // The same test of the middle point as in Seen: when another control covers the focused
        // one, the picture may stay the same and the Tab is not judged.
        QWidget* top = w.childAt(focused->mapTo(&w, focused->rect().center()));
        if (top == focused || focused->isAncestorOf(top)) {
          EXPECT_NE(now, *last) << "no pixel changed by Tab " << tab << " to " << focused->objectName().toStdString();
          ++*marked;
        }
      }
      *last = now;
      Key(w, tab < 9 ? Qt::Key_Tab : Qt::Key_Escape);
    };
  };
  AtTheDesktop(
      MVTL_SBJS,
      [&](TPerson& person) {
        for (int tab = 0; tab <= 9; ++tab) person.At("wSBJS", step(tab));
      },
      {});
  // Nine Tabs are pressed and covered ones are skipped, so at least seven must have been compared.
  // Otherwise the test could pass with nothing checked.
  EXPECT_GE(*marked, 7);
}

TEST_P(Desktop, TheProgressWindowMovesOnScreenDuringAReceive) {
  std::vector<QString> files;
  for (const char* unit : {"0101", "0102", "0201", "0202"})
    files.push_back(Q(Package(unit, {{"ZCFZ", "balance", false, {{4, 2, "", "7", "", ""}}, {}},
                                     {"LR", "income", false, {{3, 2, "", "4", "", ""}}, {}}})));
  // What a person sees of the progress window each time the screen is
  // drawn while the receive runs.
  std::vector<QImage> seen;
  // Declared after the pictures it fills, so the timer is destroyed first and cannot fire into a
  // vector that is gone.
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&seen] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "Progress" && w->isVisible()) {
        const QImage now = w->grab().toImage();
        // Only a picture that differs from the one before is kept, so the size counts changes and
        // not timer ticks. Three looks at the same bar add one entry.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
      }
  });
  // A zero interval fires each time the event loop is free. Pictures during the receive therefore
  // exist only if the receive lets events through while it works.
  look.start(0);
  AtTheDesktop(
      MVTL_SBJS,
      [&](TPerson& person) {
        person.At("wSBJS", [](QWidget& w) { Click(w, "btnSelFile"); });
        person.At("OpenDialog", [&](QWidget& d) { ChooseFiles(d, QStringList(files.begin(), files.end())); });
        person.At("wSBJS", [](QWidget& w) { Click(w, "cbAllDW"); });
        person.At("wSBJS", [](QWidget& w) { Click(w, "cbAllBB"); });
        person.At("wSBJS", [](QWidget& w) { Click(w, "btnOK"); });
        person.At("wSBJSResult", [](QWidget& w) { Key(w, Qt::Key_Escape); });
      },
      {});
  look.stop();
  // One picture means the window was shown but stood still; a second one proves that it moved.
  EXPECT_GE(seen.size(), 2u) << "the progress window never changed on screen";
}

TEST_P(Desktop, UnitDictionaryMarksUnitsAndAssignsAReportAsTheAnswerFileDoes) {
  // Pre-order of the demo tree: 01, 0101, 0102, 02, 0201, 0202.
  const std::string answers =
      "form TwFmDWZD: select Dbtv 1; key space; select Dbtv 2; key space; tab PageCtrl 1; click BtnQuery\n"
      "form TFmSBBB: row lvSrc 1; click sbAdd; click btnOK\n"
      "form TwFmDWZD: click BtnExit\n";
  const std::vector<std::string> tables = {"HZDWSB", "HZDWZD"};
  const std::vector<std::string> scripted = Scripted(Dict_DWZD, answers, tables);
  const std::vector<std::string> shown = AtTheDesktop(
      Dict_DWZD,
      [](TPerson& person) {
        // The person finds the nodes by code where the script counts them: 0101 is node 1 and 0102
        // is node 2 in the order above.
        for (const char* unit : {"0101", "0102"}) {
          person.At("FmDWZD", [unit](QWidget& w) { PickNode(w, "Dbtv", unit); });
          person.At("FmDWZD", [](QWidget& w) { Key(w, Qt::Key_Space); });
        }
        person.At("FmDWZD", [](QWidget& w) {
          auto& tree = Widget<QTreeWidget>(w, "Dbtv");
          // The prefix "01" also matches the parent 01, so three nodes are looked at and two of
          // them must be ticked.
          const auto marked = tree.findItems("01", Qt::MatchStartsWith | Qt::MatchRecursive);
          int ticked = 0;
          for (QTreeWidgetItem* item : marked) ticked += item->checkState(0) == Qt::Checked;
          EXPECT_EQ(ticked, 2);  // the marks show
          PickTab(w, "PageCtrl", 1);
        });
        AssignTheSecondReport(person);
      },
      tables);
  EXPECT_EQ(shown, scripted);
}

TEST_P(Desktop, AClickOnANodesBoxMarksItAsSpaceDoes) {
  // 0101 and 0102 marked by their boxes, 0101 unmarked again; a click on a
  // node's text only picks it. Then the reports of the marked unit.
  const std::string answers =
      "form TwFmDWZD: select Dbtv 1; key space; select Dbtv 2; key space; select Dbtv 1; key space; select Dbtv 4; "
      "tab PageCtrl 1; click BtnQuery\n"
      "form TFmSBBB: row lvSrc 1; click sbAdd; click btnOK\n"
      "form TwFmDWZD: click BtnExit\n";
  const std::vector<std::string> tables = {"HZDWSB"};
  const std::vector<std::string> scripted = Scripted(Dict_DWZD, answers, tables);
  auto clickBox = [](const QString& unit) {
    return [unit](QWidget& w) {
      auto& tree = Widget<QTreeWidget>(w, "Dbtv");
      // With no match, value(0) gives a null pointer instead of reading past the end, and the
      // assertion below stops the step there.
      QTreeWidgetItem* item = tree.findItems(unit, Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
      ASSERT_NE(item, nullptr);
      const QRect rect = tree.visualItemRect(item);
      // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not
      // to the tree itself. Ten pixels from the item's left edge lands on its check box, clear of
      // the text.
      QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    };
  };
  // The iterator walks parents before children, so the codes come out in tree order and can be
  // compared with a fixed list. The first four characters of a node's text are its code for the
  // units used here.
  auto marked = [](QWidget& w) {
    QStringList out;
    for (QTreeWidgetItemIterator it(&Widget<QTreeWidget>(w, "Dbtv")); *it; ++it)
      if ((*it)->checkState(0) == Qt::Checked) out << (*it)->text(0).left(4);
    return out;
  };
  const std::vector<std::string> shown = AtTheDesktop(
      Dict_DWZD,
      [&](TPerson& person) {
        person.At("FmDWZD", clickBox("0101"));
        person.At("FmDWZD", clickBox("0102"));
        person.At("FmDWZD", [&](QWidget& w) {
          EXPECT_EQ(marked(w), (QStringList{"0101", "0102"}));
          // The marks are read before this click, since it takes the mark off 0101 again. The next
          // step then finds only 0102.
          clickBox("0101")(w);
        });
        person.At("FmDWZD", [&](QWidget& w) {
          EXPECT_EQ(marked(w), QStringList{"0102"});
          // This is the script's "select Dbtv 4". The following step checks that picking the node
          // by its text left the marks alone.
          PickNode(w, "Dbtv", "0201");
        });
        person.At("FmDWZD", [&](QWidget& w) {
          EXPECT_EQ(marked(w), QStringList{"0102"});
          PickTab(w, "PageCtrl", 1);
        });
        AssignTheSecondReport(person);
      },
      tables);
  EXPECT_EQ(shown, scripted);
}

TEST_P(Desktop, UnitTypedInChineseAtTheKeyboardIsStoredAsTheAnswerFileStoresIt) {
  const std::string answers =
      "form TwFmDWZD: click BtnAdd; type EditBh 03; type EditMc 西部集团; click BtnSave; click BtnExit\n";
  const std::vector<std::string> tables = {"HZDWZD"};
  const std::vector<std::string> scripted = Scripted(Dict_DWZD, answers, tables);
  const std::vector<std::string> shown = AtTheDesktop(
      Dict_DWZD,
      [](TPerson& person) {
        person.At("FmDWZD", [](QWidget& w) { Click(w, "BtnAdd"); });
        // Type sends its keys without naming a field, so the field has to be clicked first to take
        // the focus.
        person.At("FmDWZD", [](QWidget& w) { Click(w, "EditBh"); });
        person.At("FmDWZD", [](QWidget& w) { Type(w, "03"); });
        person.At("FmDWZD", [](QWidget& w) { Click(w, "EditMc"); });
        person.At("FmDWZD", [](QWidget& w) { Type(w, QStringLiteral("西部集团")); });
        person.At("FmDWZD", [](QWidget& w) {
          EXPECT_EQ(Widget<QLineEdit>(w, "EditMc").text(), QStringLiteral("西部集团"));  // shown as typed
          Click(w, "BtnSave");
        });
        person.At("FmDWZD", [](QWidget& w) {
          // Looked up in a step after the save, so the new unit must be in the tree before the
          // dictionary is closed.
          EXPECT_FALSE(Widget<QTreeWidget>(w, "Dbtv").findItems("03", Qt::MatchStartsWith).isEmpty());
          Click(w, "BtnExit");
        });
      },
      tables);
  // Rows puts a bar after each column, so this text matches only when code and name stand in
  // neighbouring columns. It guards against both runs failing alike and still comparing equal.
  EXPECT_TRUE(std::any_of(scripted.begin(), scripted.end(),
                          [](const std::string& row) { return row.find("|03|西部集团|") != std::string::npos; }));
  EXPECT_EQ(shown, scripted);
}

TEST_P(Desktop, NameTypedInTheMiddleAtTheClickedCaretIsStoredAsShown) {
  // "East Group": a click after "East", " Ltd" typed, then Shift+End over
  // " Group" and Delete: "East Ltd".
  const std::string answers =
      "form TwFmDWZD: select Dbtv 0; caret EditMc 4; keys \" Ltd\"; key end shift; key del; click BtnSave; "
      "click BtnExit\n";
  const std::vector<std::string> tables = {"HZDWZD"};
  const std::vector<std::string> scripted = Scripted(Dict_DWZD, answers, tables);
  auto afterEast = [](QWidget& w) {
    auto& edit = Widget<QLineEdit>(w, "EditMc");
    // The pixel search below counts characters of this very name: "East" has four letters, so
    // position 4 lies just before the space.
    ASSERT_EQ(edit.text(), "East Group");
    const int y = edit.height() / 2;
    // Walks right pixel by pixel until the edit itself reports caret position 4, which spares the
    // test any knowledge of font widths. The width bound ends the walk if that position is never
    // reached.
    int x = 0;
    while (x < edit.width() && edit.cursorPositionAt(QPoint(x, y)) < 4) ++x;
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(x + 1, y));
  };
  const std::vector<std::string> shown = AtTheDesktop(
      Dict_DWZD,
      [&](TPerson& person) {
        person.At("FmDWZD", [](QWidget& w) { PickNodeAt(w, "Dbtv", 0); });
        person.At("FmDWZD", afterEast);
        person.At("FmDWZD", [](QWidget& w) {
          auto& edit = Widget<QLineEdit>(w, "EditMc");
          EXPECT_TRUE(edit.hasFocus());
          EXPECT_EQ(edit.cursorPosition(), 4);  // the caret shown is the one typing uses
          EXPECT_FALSE(edit.hasSelectedText());
          Type(w, " Ltd");
        });
        person.At("FmDWZD", [](QWidget& w) { Key(w, Qt::Key_End, Qt::ShiftModifier); });
        person.At("FmDWZD", [](QWidget& w) {
          // After " Ltd" the caret stands at 8 in "East Ltd Group", so Shift+End takes exactly "
          // Group" and Delete leaves "East Ltd".
          EXPECT_EQ(Widget<QLineEdit>(w, "EditMc").selectedText(), " Group");
          Key(w, Qt::Key_Delete);
        });
        person.At("FmDWZD", [](QWidget& w) {
          EXPECT_EQ(Widget<QLineEdit>(w, "EditMc").text(), "East Ltd");
          Click(w, "BtnSave");
        });
        person.At("FmDWZD", [](QWidget& w) { Click(w, "BtnExit"); });
      },
      tables);
  EXPECT_TRUE(std::any_of(scripted.begin(), scripted.end(),
                          [](const std::string& row) { return row.find("|East Ltd|") != std::string::npos; }));
  EXPECT_EQ(shown, scripted);
}

TEST_P(Desktop, EarlierVersionWizardShowsEachStepInFront) {
  // No tables are named and no script is run: the checks are those made inside the steps. Each
  // step looks at the page before its click moves the wizard on, so the next step meets the next
  // page.
  AtTheDesktop(
      MVTL_JS50,
      [](TPerson& person) {
        person.At("wFormSBJSFor50", [](QWidget& w) {
          for (const char* c : {"pnStep1", "CLDirLst"}) EXPECT_TRUE(Seen(w, c));
          Click(w, "bnNext");
        });
        person.At("wFormSBJSFor50", [](QWidget& w) {
          for (const char* c : {"pnStep2", "flbINF", "cbAllDw", "RptTz"}) EXPECT_TRUE(Seen(w, c));
          Click(w, "bnNext");
        });
        person.At("wFormSBJSFor50", [](QWidget& w) {
          for (const char* c : {"pnStep3", "pbExportProcess", "bnNext"}) EXPECT_TRUE(Seen(w, c));
          // Goes back from the third page to the second, so the next step can check that an
          // earlier page comes to the front again.
          Click(w, "bnPrio");
        });
        person.At("wFormSBJSFor50", [](QWidget& w) {
          EXPECT_TRUE(Seen(w, "pnStep2"));  // back again
          Click(w, "bnFinish");
        });
      },
      {});
}

TEST_P(Desktop, AssignmentDialogShowsItsFiltersAndButtonsAndOpensTheOwnerPanelByAClick) {
  // Seen looks only at a control's middle. This asks for the whole rectangle to lie in the window,
  // so a button cut off at the edge fails here even when its middle shows.
  auto inside = [](QWidget& w, const char* name) {
    QWidget& c = Widget(w, name);
    return w.rect().contains(QRect(c.mapTo(&w, QPoint(0, 0)), c.size()));
  };
  AtTheDesktop(
      Dict_DWZD,
      [&](TPerson& person) {
        person.At("FmDWZD", [](QWidget& w) { PickNode(w, "Dbtv", "0101"); });
        person.At("FmDWZD", [](QWidget& w) { PickTab(w, "PageCtrl", 1); });
        person.At("FmDWZD", [](QWidget& w) { Click(w, "BtnQuery"); });
        // Written in one step and read in the next. The steps run after this lambda has returned,
        // so they hold the pointer by value; a reference to a local here would dangle by then.
        auto width = std::make_shared<int>();
        person.At("FmSBBB", [&, width](QWidget& w) {
          for (const char* c : {"RptTz", "RptType", "lvSrc", "lvDest", "sbAdd", "btnOK", "btnCancel", "PnlOpen"}) {
            EXPECT_TRUE(Seen(w, c));
            EXPECT_TRUE(inside(w, c)) << c;
          }
          EXPECT_FALSE(Seen(w, "lvDW"));  // the owner panel is closed
          // Shown for the host's window, it stands over the dictionary's.
          ASSERT_NE(w.parentWidget(), nullptr);
          EXPECT_EQ(w.parentWidget()->objectName(), "FmDWZD");
          *width = w.width();
          Click(w, "PnlOpen");
        });
        person.At("FmSBBB", [&, width](QWidget& w) {
          // The dialog must grow by the panel's width instead of squeezing its lists: 600 wide
          // with a panel of 180 has to become 780.
          EXPECT_EQ(w.width(), *width + Widget(w, "PnlDW").width());
          for (const char* c : {"lvDW", "lvSrc", "btnOK", "btnCancel"}) {
            EXPECT_TRUE(Seen(w, c));
            EXPECT_TRUE(inside(w, c)) << c;
          }
          EXPECT_EQ(Widget<QLabel>(w, "PnlOpen").text(), ">");
          Click(w, "btnCancel");
        });
        person.At("FmDWZD", [](QWidget& w) { Click(w, "BtnExit"); });
      },
      {});
}

TEST_P(Desktop, CategoryContainmentPickerTakesCtrlClickedUnitsAsTheAnswerFileDoes) {
  // The members picker of the demo's category 0501, reached by its node.
  const std::vector<std::string> tables = {"HZDWLB"};
  // Graded codes in code order are the tree's pre-order.
  int node = 0;
  {
    TTestDb probe(GetParam());
    // Nodes count from zero, so the number of codes that sort before 0501 is its own index: with
    // 12 smaller codes it is node 12. The probe database is closed again before either run starts.
    node = static_cast<int>(probe.Count("HZLBZD", "LBZD_BH < '0501'"));
  }
  const std::string script =
      "form TwLBZDMaintain: select Dbtv " + std::to_string(node) + "; click BtnLbCon\n"
      "form TwLbContain: row lvEx 1; row lvEx 4 ctrl; click sbAdd; row lvEx 2; row lvEx 3 shift; click sbAdd; "
      "key enter\n"
      "form TwLBZDMaintain: click BtnExit\n";
  const std::vector<std::string> scripted = Scripted(Dict_LBZD, script, tables);
  const std::vector<std::string> shown = AtTheDesktop(
      Dict_LBZD,
      [&](TPerson& person) {
        person.At("wLBZDMaintain", [node](QWidget& w) { PickNodeAt(w, "Dbtv", node); });
        person.At("wLBZDMaintain", [](QWidget& w) { Click(w, "BtnLbCon"); });
        person.At("wLbContain", [](QWidget& w) { ClickRow(w, "lvEx", 1); });
        person.At("wLbContain", [](QWidget& w) { ClickRow(w, "lvEx", 4, Qt::ControlModifier); });
        person.At("wLbContain", [](QWidget& w) { Click(w, "sbAdd"); });
        // These row numbers refer to the list as it stands after the first sbAdd, in the script as
        // well as here, so the order of the two rounds matters.
        person.At("wLbContain", [](QWidget& w) { ClickRow(w, "lvEx", 2); });
        person.At("wLbContain", [](QWidget& w) { ClickRow(w, "lvEx", 3, Qt::ShiftModifier); });
        person.At("wLbContain", [](QWidget& w) { Click(w, "sbAdd"); });
        person.At("wLbContain", [](QWidget& w) { Key(w, Qt::Key_Return); });
        person.At("wLBZDMaintain", [](QWidget& w) { Click(w, "BtnExit"); });
      },
      tables);
  EXPECT_EQ(shown, scripted);
}

TEST_P(Desktop, CategoryDeletedFromTheTreesPopupMenuIsTheNodeRightClicked) {
  int node = 0;
  {
    TTestDb probe(GetParam());
    // Counted as in the picker's test above, here for category 03.
    node = static_cast<int>(probe.Count("HZLBZD", "LBZD_BH < '03'"));
  }
  const std::string answers =
      "form TwLBZDMaintain: select Dbtv " + std::to_string(node) + "; menu pmdel; click BtnExit\n";
  const std::vector<std::string> tables = {"HZLBZD", "HZDWLB"};
  const std::vector<std::string> scripted = Scripted(Dict_LBZD, answers, tables);
  const std::vector<std::string> shown = AtTheDesktop(
      Dict_LBZD,
      [node](TPerson& person) {
        // No left click picks the node first. The right category is deleted only if the right
        // click itself makes its node the current one, which the script does with "select".
        person.At("wLBZDMaintain", [node](QWidget& w) { RightClickNodeAt(w, "Dbtv", node); });
        // The item is found by its Chinese caption, which fits because the fixture runs its
        // commands in Chinese.
        person.At("PopupMenu", [](QWidget& menu) { ClickMenuItem(menu, QStringLiteral("删除")); });
        person.At("wLBZDMaintain", [](QWidget& w) { Click(w, "BtnExit"); });
      },
      tables);
  // Proves that the category is gone from both tables; two runs that deleted nothing would
  // otherwise agree.
  EXPECT_TRUE(std::none_of(scripted.begin(), scripted.end(),
                           [](const std::string& row) { return row.find("|03|") != std::string::npos; }));
  EXPECT_EQ(shown, scripted);
}

TEST_P(Desktop, UnitImportTakesTheTypedFileNameAndTheBoxAsTheAnswerFileDoes) {
  const fs::path file = Folder.Path() / "units.txt";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before either run reads it. Binary mode keeps the line ends exactly as written.
  std::ofstream(file, std::ios::binary) << "X\t0101\tNew name\t3\t1\tNew short\tSAP1\r\n"
                                           "\t0301\tNew unit\t1\t1\t\t\r\n";
  const std::string answers = "files \"" + file.string() + "\"\nbox ok\n";
  const std::vector<std::string> tables = {"HZDWZD"};
  // The new unit's id comes from the client: compare what the person sees.
  const std::vector<std::string> scripted = Scripted(Dict_DWZDImp, answers, tables);
  const std::vector<std::string> shown = AtTheDesktop(
      Dict_DWZDImp,
      [&](TPerson& person) {
        person.At("OpenDialog", [&](QWidget& d) { ChooseFiles(d, {Q(file.string())}); });
        // Matches the script's "box ok". The command waits for this answer, so without the step
        // the person's run could not finish.
        person.At("MessageBox", [](QWidget& box) { ClickBoxButton(box, QMessageBox::Ok); });
      },
      tables);
  EXPECT_EQ(shown, scripted);
}

MVTL_DB_TEST(Desktop);

}  // namespace
