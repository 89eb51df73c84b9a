// Event rules of the controls: what code changes fire, what a person's
// actions fire, and where keys go.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/vcl/AnswerFile.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestDesktop.h"

namespace {

// A shown form without a modal loop, so tests can act on it directly.
struct ShownForm : ::testing::Test {
  // The members are already built when this body runs, so the form exists and only has to be named
  // and shown. No modal loop starts here, and each test drives the controls directly or through
  // the user member.
  ShownForm() {
    form.SetName("F");
    form.SetVisible(true);
  }
  // Makes a control owned by the form, so tests don't delete what they add. The name is what the
  // TUser calls look up, and the parent puts the control on the form. The order of the Add calls
  // also sets the starting tab order, on which the Tab tests rely.
  template <class T>
  T* Add(const std::string& name) {
    T* c = new T(&form);
    c->SetName(name);
    c->SetParent(&form);
    return c;
  }
  // Declaration order matters here: the desktop is built before the form and outlives it, and the
  // user holds on to a form that must already exist.
  TTestDesktop desktop;
  TForm form{nullptr};
  TUser user{form};
  std::vector<std::string> log;
  // The handler keeps its own copy of the label but reaches the log through the fixture, so it
  // must not be called after the test ends. Handlers of several controls append to one log, which
  // therefore shows the order across controls too.
  TNotifyEvent Logger(const std::string& what) {
    return [this, what](TObject*) { log.push_back(what); };
  }
};

// Runs a table of property changes made by code and compares the whole log after each, so an extra
// event fails a row just as a lost one does.
TEST_F(ShownForm, CodeChangesFireOnlyWhatTheClassLibraryFires) {
  auto* box = Add<TCheckBox>("cb");
  auto* group = Add<TRadioGroup>("rg");
  auto* combo = Add<TComboBox>("combo");
  auto* edit = Add<TEdit>("ed");
  box->OnClick = Logger("box");
  group->OnClick = Logger("group");
  combo->OnChange = Logger("combo");
  edit->OnChange = Logger("edit");
  // The comma joins two calls into one loop body, so the group and the combo each get the three
  // items.
  for (const char* s : {"a", "b", "c"}) group->Items().Add(s), combo->Items().Add(s);

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> fired;
  };
  // The rows share the same controls and must stay in this order: "tick again" fires nothing only
  // because "tick" ran before it. The refilled group expects one event for its three calls
  // together, although the group stood at index 1 before.
  const std::vector<Case> cases = {
      {"tick", [&] { box->SetChecked(true); }, {"box"}},
      {"tick again", [&] { box->SetChecked(true); }, {}},
      {"untick", [&] { box->SetChecked(false); }, {"box"}},
      {"group index", [&] { group->SetItemIndex(1); }, {"group"}},
      {"same group index", [&] { group->SetItemIndex(1); }, {}},
      {"refilled group, index 0", [&] {
         group->Items().Clear();
         group->Items().Add("x");
         group->SetItemIndex(0);
       }, {"group"}},
      {"combo index", [&] { combo->SetItemIndex(2); }, {}},
      {"combo out of range", [&] { combo->SetItemIndex(7); }, {}},
      {"edit text", [&] { edit->SetText("x"); }, {"edit"}},
      {"same edit text", [&] { edit->SetText("x"); }, {}},
  };
  for (const Case& c : cases) {
    // Drops what the previous row or the setup logged, so each row answers only for its own call.
    log.clear();
    c.act();
    EXPECT_EQ(log, c.fired) << c.what;
  }
  EXPECT_EQ(combo->ItemIndex(), 2);  // the out-of-range index was ignored
  // The text follows the index that code sets, even though OnChange stayed silent.
  EXPECT_EQ(combo->Text(), "c");
  // Text set by code doesn't count as an edit; only the typing in a later test sets Modified.
  EXPECT_FALSE(edit->Modified());
}

// Each row sets a text, plays a small action script and checks text, caret and selection.
// Positions count characters, not bytes: in the four-character Chinese text, caret 2 lies between
// the second and third characters.
TEST_F(ShownForm, TypingGoesWhereTheCaretOrSelectionIs) {
  auto* other = Add<TEdit>("other");
  auto* edit = Add<TEdit>("ed");
  struct Case {
    const char* text;
    const char* actions;  // as an answer file's step gives them
    const char* stored;
    int selStart, selLength;
    // Zero sets no limit; the rows that give 6 use a text that is already six characters long.
    int maxLength = 0;
  };
  // Two rows worked through. With "abcdef", caret 2 and two Shift+Right select positions 2 to 4,
  // "cd", so X gives "abXef" with the caret at 3. With caret 4, Shift+Left selects "d", and a
  // plain Right then collapses to the selection's right end, 4, so Z lands there and the caret
  // ends at 5. A caret past the end, such as 9, is brought back to 6.
  const Case cases[] = {
      {"East Group", "caret ed 10; keys \" Ltd\"", "East Group Ltd", 14, 0},
      {"East Group", "caret ed 4; keys \" Ltd\"", "East Ltd Group", 8, 0},
      {"East Group", "click ed; keys s", "East Groups", 11, 0},
      {"East Group", "focus other; key tab; keys West", "West", 4, 0},  // entered by Tab: all selected
      {"East Group", "focus other; key tab; key left; keys X", "XEast Group", 1, 0},
      {"abcdef", "caret ed 2; key right shift; key right shift; keys X", "abXef", 3, 0},
      {"abcdef", "caret ed 3; key back; key del", "abef", 2, 0},
      {"abcdef", "caret ed 3; key home shift", "abcdef", 0, 3},
      {"abcdef", "caret ed 3; key home shift; key del", "def", 0, 0},
      {"abcdef", "caret ed 1; caret ed 4 shift; keys Z", "aZef", 2, 0},
      {"abcdef", "caret ed 4; key left shift; key right; keys Z", "abcdZef", 5, 0},
      {"abcdef", "caret ed 2; key end; keys !; key home; key back", "abcdef!", 0, 0},
      {"abcdef", "caret ed 9; keys x", "abcdefx", 7, 0},
      {"abcdef", "caret ed 3; type ed xyz", "xyz", 3, 0},
      {"东部集团", "caret ed 2; keys 西", "东部西集团", 3, 0},
      {"东部集团", "caret ed 2; key left shift; key back", "东集团", 1, 0},
      {"东部集团", "caret ed 4; key home shift; keys 北方", "北方", 2, 0},
      {"abcdef", "caret ed 0; keys Z", "abcdef", 0, 0, 6},  // full
      {"abcdef", "caret ed 0; key right shift; keys Z", "Zbcdef", 1, 0, 6},  // the selection makes room
      {"East Group Ltd", "caret ed 7; dblclick ed; keys Co", "East Co Ltd", 7, 0},  // the word clicked
      {"East Group Ltd", "caret ed 10; dblclick ed", "East Group Ltd", 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + ": " + c.actions);
    // Set for each row, zero included, so that a limit of 6 doesn't carry over into the next row.
    edit->SetMaxLength(c.maxLength);
    edit->SetText(c.text);
    // Takes the focus away from the edit, so each script enters it afresh. A row that starts with
    // "focus other; key tab" reaches the edit because it was added right after the other control.
    other->SetFocus();
    // The parser turns the script into a callable, which is then run against the user at once.
    ParseFormActions(c.actions)(user);
    EXPECT_EQ(edit->Text(), c.stored);
    EXPECT_EQ(edit->SelStart(), c.selStart);
    EXPECT_EQ(edit->SelLength(), c.selLength);
  }
}

// The same idea over several lines. A line break counts as two positions, CR and LF, so in "ab",
// "cd" the c starts at 4 and the second line ends at 6.
TEST_F(ShownForm, MemoTypingGoesWhereTheCaretOrSelectionIs) {
  auto* other = Add<TEdit>("other");
  auto* memo = Add<TMemo>("m");
  struct Case {
    const char* actions;  // over the lines "ab", "cd"
    std::vector<std::string> lines;
    int selStart, selLength;
  };
  // Caret 5 with Backspace twice first removes c, leaving the caret at 4, then takes CR and LF
  // together and joins the lines to "abd" with the caret at 2. Caret 1 with Shift+Right and
  // Shift+Down keeps its anchor at 1 and moves the caret to 2, then to 6, which selects five
  // positions, line break included.
  const Case cases[] = {
      {"caret m 4; keys X", {"ab", "Xcd"}, 5, 0},  // "ab" and its line break before
      {"caret m 1; key enter; keys Z", {"a", "Zb", "cd"}, 4, 0},
      {"caret m 5; key back; key back", {"abd"}, 2, 0},
      {"caret m 2; key del", {"abcd"}, 2, 0},
      {"caret m 3; keys Y", {"abY", "cd"}, 3, 0},  // between CR and LF: the line's end
      {"caret m 0; key down; key end; keys !", {"ab", "cd!"}, 7, 0},
      {"caret m 6; key up; key home shift; keys 东部", {"东部", "cd"}, 2, 0},
      {"caret m 1; key right shift; key down shift", {"ab", "cd"}, 1, 5},
      {"caret m 1; key right shift; key down shift; key del", {"a"}, 1, 0},
      {"caret m 1; caret m 5 shift; keys -", {"a-d"}, 2, 0},
      {"click m; keys .", {"ab", "cd."}, 7, 0},
      {"caret m 2; key end ctrl shift; key back", {"ab"}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actions);
    // Each row starts from the same two lines, since the scripts change them.
    memo->Lines().SetText("ab\r\ncd\r\n");
    other->SetFocus();
    ParseFormActions(c.actions)(user);
    // The lines are copied into a vector so that they compare with, and print like, the expected
    // ones.
    EXPECT_EQ(std::vector<std::string>(memo->Lines().begin(), memo->Lines().end()), c.lines);
    EXPECT_EQ(memo->SelStart(), c.selStart);
    EXPECT_EQ(memo->SelLength(), c.selLength);
  }
  // Read-only stops the person's Del, Backspace and typing, but not code: the next line still
  // replaces the text.
  memo->SetReadOnly(true);
  memo->Lines().SetText("ab\r\n");
  ParseFormActions("caret m 1; key del; key back; keys x")(user);
  EXPECT_EQ(memo->Lines()[0], "ab");
}

// Code moves the selection here, with no user action. Start and length count characters, as in the
// typing tests.
TEST_F(ShownForm, EditSelectionFromCode) {
  auto* edit = Add<TEdit>("ed");
  edit->OnChange = Logger("change");
  edit->SetText("东部集团 Ltd");
  EXPECT_EQ(edit->SelStart(), 0);  // new text: the caret at its start
  edit->SetSelStart(2);
  edit->SetSelLength(2);
  EXPECT_EQ(edit->SelText(), "集团");
  // The length is cut to what is left: from position 2 of eight characters only six can be
  // selected.
  edit->SetSelLength(99);
  EXPECT_EQ(edit->SelText(), "集团 Ltd");
  // Setting the text above already fired OnChange; clearing leaves only the event of the
  // replacement below.
  log.clear();
  // Replaces the selection and leaves the caret behind the new text: two characters kept plus one
  // inserted gives 3. It fires OnChange once, yet Modified stays false because code made the
  // change.
  edit->SetSelText("X");
  EXPECT_EQ(edit->Text(), "东部X");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(log, std::vector<std::string>{"change"});
  EXPECT_FALSE(edit->Modified());
  edit->SelectAll();
  EXPECT_EQ(edit->SelText(), "东部X");
}

// Follows a person across three controls and checks every event in one log, so the order of exit,
// enter and change is tested as well as their presence.
TEST_F(ShownForm, PersonsActionsFireEventsAndMoveTheFocus) {
  auto* edit = Add<TEdit>("ed");
  auto* combo = Add<TComboBox>("combo");
  auto* ok = Add<TButton>("ok");
  combo->Items().Add("one");
  combo->Items().Add("two");
  edit->OnExit = Logger("edit exit");
  edit->OnEnter = Logger("edit enter");
  combo->OnEnter = Logger("combo enter");
  combo->OnChange = Logger("combo change");
  ok->OnClick = Logger("ok click");
  // Setting the key to zero swallows the character before the edit stores it, which is why "axb"
  // arrives as "ab".
  edit->OnKeyPress = [](TObject*, char& key) {
    if (key == 'x') key = 0;
  };

  // Typing first moves the focus to the named control, hence "edit enter" in the log without a
  // separate focus call.
  user.Type("ed", "axb");
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_TRUE(edit->Modified());
  user.Select("combo", 1);
  user.Select("combo", 1);  // picking the same item again changes nothing
  user.Click("ok");
  // The edit is left before the combo is entered. Leaving the combo logs nothing, as it has no
  // OnExit handler here, and its second, equal pick adds no change event.
  EXPECT_EQ(log, (std::vector<std::string>{"edit enter", "edit exit", "combo enter", "combo change", "ok click"}));
  EXPECT_EQ(form.ActiveControl(), ok);

  // The user can't act on a disabled or unknown control. That throws, so a wrong script fails
  // loudly instead of doing nothing.
  ok->SetEnabled(false);
  EXPECT_THROW(user.Click("ok"), EUserAction);
  EXPECT_THROW(user.Click("nothing"), EUserAction);
}

TEST_F(ShownForm, KeyPreviewSeesKeysFirstAndTabWalksTheTabOrder) {
  auto* first = Add<TEdit>("first");
  auto* second = Add<TEdit>("second");
  auto* third = Add<TEdit>("third");
  // Moves the third edit to the front, which makes the tab order third, first, second, unlike the
  // order of creation.
  third->SetTabOrder(0);
  form.SetKeyPreview(true);
  // With KeyPreview on, the form's handler runs before the focused control's, and a key it sets to
  // zero doesn't reach that control's OnKeyDown.
  form.OnKeyDown = [](TObject*, Word& key, TShiftState) {
    if (key == VK_F1) key = 0;
  };
  std::vector<Word> reached;
  second->OnKeyDown = [&](TObject*, Word& key, TShiftState) { reached.push_back(key); };
  // Adding 1000 marks releases, so presses and releases can share one list and their order stays
  // visible.
  second->OnKeyUp = [&](TObject*, Word& key, TShiftState) { reached.push_back(static_cast<Word>(key + 1000)); };

  user.Focus("second");
  user.Press(VK_F1);
  user.Press(VK_DOWN);
  // The preview swallowed F1 going down, not coming up.
  EXPECT_EQ(reached, (std::vector<Word>{VK_F1 + 1000, VK_DOWN, VK_DOWN + 1000}));
  user.Press(VK_TAB);  // tab order third, first, second: wraps to third
  EXPECT_EQ(form.ActiveControl(), third);
  user.Press(VK_TAB);
  EXPECT_EQ(form.ActiveControl(), first);
  user.Focus("third");
  user.Press(VK_TAB, ssShift);
  EXPECT_EQ(form.ActiveControl(), second);  // third is first in tab order, so Shift+Tab wraps to the last
}

// The grid swaps Enter for Tab by posting a message. The Tab must then act like a real key press
// and move the cell.
TEST_F(ShownForm, PostedKeysArriveLaterThroughTheNormalKeyPath) {
  auto* grid = Add<TStringGrid>("grid");
  // Without goTabs the grid wouldn't use Tab to go from cell to cell.
  grid->SetOptions(grid->Options() | goTabs);
  grid->OnKeyDown = [grid](TObject*, Word& key, TShiftState) {
    if (key == VK_RETURN) {
      // Enter is used up first, then Tab is queued; posting returns before the new key is handled.
      key = 0;
      PostMessage(grid->Handle(), WM_KEYDOWN, VK_TAB, 0);
    }
  };
  user.Focus("grid");
  // Column 0 is the fixed one by default, so the current cell starts in column 1.
  EXPECT_EQ(grid->Col(), 1);
  // By the time the cell changes, the message must already be off the queue, or the count seen
  // here would not be zero.
  grid->OnSelectCell = [](TObject*, int, int, bool&) { EXPECT_EQ(PendingMessageCount(), 0); };
  user.Press(VK_RETURN);  // the action delivers what it posted
  EXPECT_EQ(grid->Col(), 2);

  // A message for a window that is gone is dropped.
  auto* gone = Add<TEdit>("gone");
  // The handle is read while the control lives, because the pointer can't be used after the
  // delete.
  const THandle h = gone->Handle();
  PostMessage(h, WM_CHAR, 'z', 0);
  delete gone;
  ProcessMessages();
  // Posting to a handle whose window is gone is reported as false at once, whereas the earlier
  // message was accepted and dropped on delivery.
  EXPECT_FALSE(PostMessage(h, WM_CHAR, 'z', 0));
}

// Covers sorting, click selection and searching on one list, so later steps rely on the row order
// set up first.
TEST_F(ShownForm, ListViewOrderSelectionAndFind) {
  auto* lv = Add<TListView>("lv");
  lv->SetMultiSelect(true);
  // Sorting is on before the items exist, so each item has to find its place once its caption is
  // set.
  lv->SetSortType(stText);
  for (const char* caption : {"b", "B", "a", "b", "A1"}) lv->Items().Add()->SetCaption(caption);
  std::string order;
  for (int i = 0; i < lv->Items().Count(); ++i) order += lv->Items()[i]->Caption() + ",";
  EXPECT_EQ(order, "A1,B,a,b,b,");  // ordinal: capitals first; ties keep their order
  // The address serves only as a unique value to search for. Row 3 is the first of the two "b"
  // items after sorting.
  lv->Items()[3]->SetData(&order);

  struct Case {
    int row;
    TShiftState shift;
    std::vector<int> selected;
  };
  // The clicks build on each other. Row 1 alone becomes the anchor, Shift on 3 selects 1 to 3,
  // Ctrl on 0 adds it, Ctrl on 2 removes it, and a plain click on 4 drops all the others.
  const std::vector<Case> clicks = {
      {1, 0, {1}}, {3, ssShift, {1, 2, 3}}, {0, ssCtrl, {0, 1, 2, 3}}, {2, ssCtrl, {0, 1, 3}}, {4, 0, {4}},
  };
  for (const Case& c : clicks) {
    user.ClickRow("lv", c.row, c.shift);
    std::vector<int> selected;
    for (TListItem* item : lv->SelectedItems()) selected.push_back(item->Index());
    EXPECT_EQ(selected, c.selected) << "row " << c.row;
  }
  // Case is ignored unless the last argument is false, as the next call shows by finding nothing.
  EXPECT_EQ(lv->FindCaption(0, "a1", false, true, false)->Caption(), "A1");
  EXPECT_EQ(lv->FindCaption(0, "a1", false, true, false, false), nullptr);
  // The search starts after row 4, the last one, so it goes on from the top and meets "B" at row 1
  // before either "b".
  EXPECT_EQ(lv->FindCaption(4, "B", false, false, true)->Index(), 1);  // wraps to the top
  EXPECT_EQ(lv->FindData(0, &order, true, false)->Index(), 3);
}

// Switching pages from code is silent, while a person's switch is asked about first and then
// reported.
TEST_F(ShownForm, PageControlFiresOnlyForAPersonsTabChange) {
  auto* pc = Add<TPageControl>("pc");
  // The form owns the sheets, and SetPageControl makes them pages, in the order of the calls.
  auto* one = new TTabSheet(&form);
  auto* two = new TTabSheet(&form);
  one->SetPageControl(pc);
  two->SetPageControl(pc);
  pc->OnChange = Logger("change");
  pc->SetActivePage(two);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(one->Visible());
  // The handler captures this flag by reference, so flipping it later changes the answer without a
  // new handler.
  bool allow = false;
  pc->OnChanging = [&](TObject*, bool& a) { a = allow; };
  // Refused: page two stays active and OnChange stays quiet, which the single entry in the log
  // confirms at the end.
  user.PickTab("pc", 0);
  EXPECT_EQ(pc->ActivePage(), two);
  allow = true;
  user.PickTab("pc", 0);
  EXPECT_EQ(pc->ActivePage(), one);
  EXPECT_EQ(log, std::vector<std::string>{"change"});
}

TEST_F(ShownForm, TreeViewWalksInPreOrderAndAsksBeforeSelecting) {
  auto* tv = Add<TTreeView>("tv");
  TTreeNode* a = tv->Items().Add(nullptr, "a");
  tv->Items().AddChild(a, "a1");
  tv->Items().AddChild(tv->Items().AddChild(a, "a2"), "a21");
  // Adds a sibling of a, not a child, so b comes after the whole branch of a in the walk.
  tv->Items().Add(a, "b");
  std::string walk;
  for (TTreeNode* n = tv->Items().GetFirstNode(); n; n = n->GetNext()) walk += n->Text() + ",";
  EXPECT_EQ(walk, "a,a1,a2,a21,b,");
  // Item counts over the whole tree in walking order, so 3 is a21; levels start at 0 for the
  // roots.
  EXPECT_EQ(tv->Items().Item(3)->Level(), 2);
  std::vector<std::string> changed;
  tv->OnChange = [&](TObject*, TTreeNode* n) { changed.push_back(n->Text()); };
  // The path names the node by its captions from the root down, separated by slashes.
  user.SelectNode("tv", "a/a2/a21");
  EXPECT_EQ(tv->Selected()->Text(), "a21");
  // Deleting a2 takes a21 along. The selection becomes null, and OnChange doesn't fire for that.
  tv->Selected()->Parent()->Delete();
  EXPECT_EQ(tv->Selected(), nullptr);
  EXPECT_EQ(changed, std::vector<std::string>{"a21"});
}

// Every way of placing a node, then a branch deleted: the siblings' order,
// indexes, steps both ways and the counts stay as the nodes stand.
TEST_F(ShownForm, TreeNodesKeepTheirPlacesAmongTheirSiblings) {
  auto* tv = Add<TTreeView>("tv");
  TTreeNodes& items = tv->Items();
  // Insert places a node before the given one, Add puts it last among the siblings and AddFirst
  // puts it first. The top level grows as c; a c; a b c; a b c e; a b c d e.
  TTreeNode* c = items.Add(nullptr, "c");
  items.AddFirst(c, "a");
  items.Insert(c, "b");
  TTreeNode* e = items.Add(c, "e");
  items.Insert(e, "d");
  items.AddChild(c, "c2");
  items.AddChildFirst(c, "c1");
  items.AddChild(items.AddChild(c, "c3"), "c31");
  // Writes caption, index and previous sibling for each node, so "b1a" means b at index 1 with a
  // before it, and "-" marks the first. It also checks that the parent's Item gives back the same
  // node; roots have no parent and are compared with themselves.
  auto siblings = [](TTreeNode* first) {
    std::string out;
    for (TTreeNode* n = first; n; n = n->getNextSibling()) {
      out += n->Text() + std::to_string(n->Index()) + (n->getPrevSibling() ? n->getPrevSibling()->Text() : "-") + ",";
      EXPECT_EQ(n->Parent() ? n->Parent()->Item(n->Index()) : n, n) << n->Text();
    }
    return out;
  };
  EXPECT_EQ(siblings(items.GetFirstNode()), "a0-,b1a,c2b,d3c,e4d,");
  EXPECT_EQ(siblings(c->getFirstChild()), "c10-,c21c1,c32c2,");
  EXPECT_EQ(items.Count(), 9);
  // The absolute index follows the walk a, b, c, c1, c2, c3, c31, d, e, which puts e at 8 of nine
  // nodes.
  EXPECT_EQ(items.Item(8)->Text(), "e");
  EXPECT_EQ(e->AbsoluteIndex(), 8);

  // Removes c and its four descendants, so four of nine nodes remain, d moves up from index 3 to
  // 2, and its previous sibling is now b.
  c->Delete();
  EXPECT_EQ(siblings(items.GetFirstNode()), "a0-,b1a,d2b,e3d,");
  EXPECT_EQ(items.Count(), 4);
  // With four nodes the last index is 3, so 4 is out of range and throws.
  EXPECT_THROW(items.Item(4), Exception);
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(items.GetFirstNode(), nullptr);
}

struct Dialogs : ::testing::Test {
  // Prepares one ordinary and one read-only file. The directory name is ready by now, as members
  // are initialized before this body.
  Dialogs() {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/a.inf") << "x";
    std::ofstream(dir + "/ro.txt") << "x";
    chmod((dir + "/ro.txt").c_str(), 0444);
    // The tests expect this handle as the owner of the dialogs and boxes.
    app.SetHandle(0x77);
  }
  ~Dialogs() override {
    chmod((dir + "/ro.txt").c_str(), 0644);  // Windows removes no read-only file
    std::filesystem::remove_all(dir);
  }
  // The process id keeps test processes that run at the same time out of each other's files.
  std::string dir = std::filesystem::temp_directory_path().string() + "/vcl_forms_dialogs_" + std::to_string(getpid());
  TApplication app{"Library"};
  TTestDesktop desktop;
  TForm form{nullptr, app};
};

// Answers are queued before Execute and used in order: a missing file, OK for the message about
// it, then two files for the second try.
TEST_F(Dialogs, OpenChecksTheFilesAndKeepsTheirOrder) {
  TOpenDialog open(&form);
  open.SetOptions(ofAllowMultiSelect | ofFileMustExist);
  desktop.Open({dir + "/missing.inf"});
  desktop.Box(IDOK);  // "file not found", and the dialog asks again
  desktop.Open({dir + "/ro.txt", dir + "/a.inf"});
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.Files().Lines(), (std::vector<std::string>{dir + "/ro.txt", dir + "/a.inf"}));
  // The single name is the first file in the order chosen, not in alphabetical order.
  EXPECT_EQ(open.FileName(), dir + "/ro.txt");
  desktop.Cancel();
  EXPECT_FALSE(open.Execute());
  for (const auto& r : desktop.Records()) EXPECT_EQ(r.Owner, 0x77u);
}

// One Execute goes through three attempts, each with its own message box, and returns only once
// the last is accepted. The name "ro" gets the default extension, while "a.inf" already has one
// and keeps it.
TEST_F(Dialogs, SaveAddsTheExtensionPromptsAndRefusesReadOnlyFiles) {
  TSaveDialog save(&form);
  save.SetDefaultExt("txt");
  save.SetOptions(ofOverwritePrompt | ofNoReadOnlyReturn);
  desktop.Save(dir + "/ro");  // becomes ro.txt: read-only, refused
  desktop.Box(IDOK);
  desktop.Save(dir + "/a.inf");  // exists: asked, No
  desktop.Box(IDNO);
  desktop.Save(dir + "/a.inf");
  desktop.Box(IDYES);
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), dir + "/a.inf");
  // Asserted rather than expected, because the next line reads the first box.
  ASSERT_EQ(desktop.Boxes().size(), 3u);
  EXPECT_NE(desktop.Boxes()[0].Text.find("read-only"), std::string::npos);
}

// A script that replaces its file runs the same whether the file is there yet or not.
TEST_F(Dialogs, ASaveThatReplacesSaysYesOnlyWhenAsked) {
  // Paths are quoted so that blanks or backslashes in the temporary directory can't split or
  // change them. The word "replace" answers the overwrite prompt if it comes and leaves no answer
  // over if it doesn't.
  LoadAnswerFile(desktop, "save " + QuoteAnswerWord(dir + "/a.inf") + " replace\nsave " +
                              QuoteAnswerWord(dir + "/new") + " replace\n");
  TSaveDialog save(&form);
  save.SetDefaultExt("txt");
  save.SetOptions(ofOverwritePrompt);
  // As a dialog returns them, with the system's separators.
  const auto chosen = [&](const char* name) { return std::filesystem::path(dir + name).lexically_normal().string(); };
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), chosen("/a.inf"));
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), chosen("/new.txt"));
  // Only a.inf exists, so only it brings up the prompt; "new" becomes new.txt, which isn't there
  // yet.
  ASSERT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(desktop.Boxes()[0].Result, IDYES);
  EXPECT_TRUE(desktop.Unused().empty());
}

TEST_F(Dialogs, AnswerFilePathsStayInTheFolderTheyWereLoadedIn) {
  // The working directory belongs to the whole process, so it is saved here and put back before
  // any assertion can leave the test.
  const std::filesystem::path saved = std::filesystem::current_path();
  // Resolves symbolic links in the temporary path, so that it matches paths built from the working
  // directory.
  const std::string here = std::filesystem::canonical(dir).string();
  std::filesystem::current_path(here);
  // Relative names are tied to the current folder at loading. The folder "sub" isn't created here,
  // so "./sub/../ro.txt" has to be shortened as text.
  LoadAnswerFile(desktop, "files a.inf ./sub/../ro.txt\nsave out.txt\ndir .\n");
  std::filesystem::current_path("/");  // as a directory list moves the process
  TOpenDialog open(&form);
  open.SetOptions(ofAllowMultiSelect | ofFileMustExist);
  // Results are only stored for now: a failed ASSERT returns from the test and would leave the
  // process in the root directory.
  const bool opened = open.Execute();
  TSaveDialog save(&form);
  const bool savedOk = save.Execute();
  std::string chosen;
  const bool directory = SelectDirectory("", "", chosen, app);
  std::filesystem::current_path(saved);
  ASSERT_TRUE(opened && savedOk && directory);
  const auto inHere = [&](const char* name) { return (std::filesystem::path(here) / name).string(); };
  EXPECT_EQ(open.Files().Lines(), (std::vector<std::string>{inHere("a.inf"), inHere("ro.txt")}));
  EXPECT_EQ(save.FileName(), inHere("out.txt"));
  EXPECT_EQ(chosen, here);
}

// One answer file plays both parts: it acts on the form and answers the box that the click brings
// up.
TEST(AnswerFiles, DriveAFormAndAnswerItsBoxes) {
  TApplication app("Library");
  TForm form(nullptr, app);
  form.LoadLayout(R"(object wAsk: TForm
  object Edit1: TEdit
  end
  object btnOK: TButton
    ModalResult = 1
  end
end
)");
  // The button's result of 1 would close the form; resetting it to mrNone after anything but Yes
  // keeps it open.
  form.Get<TButton>("btnOK")->OnClick = [&](TObject*) {
    if (app.MessageBox("Sure?", "Q", MB_YESNO) != IDYES) form.SetModalResult(mrNone);
  };
  TTestDesktop desktop;
  // The comment line is skipped, semicolons separate the actions, and quotes keep "two words" as
  // one argument.
  LoadAnswerFile(desktop, "# comment\nform wAsk: type Edit1 \"two words\"; click btnOK\nbox yes\n");
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.Get<TEdit>("Edit1")->Text(), "two words");

  // Lines of nothing but blanks of any kind are passed over, as empty lines are.
  for (const std::string text : {"\f\n", "\v\n", " \f\t\v \r\n", "\f# comment\n", "\v"}) {
    ScriptedDesktop scratch;
    LoadAnswerFile(scratch, text);
    EXPECT_TRUE(scratch.Unused().empty()) << text.size();
  }

  const std::vector<std::pair<std::string, std::string>> faults = {
      {"box maybe\n", "line 1: unknown box answer maybe"},
      {"\nform X click b\n", "line 2: form WINDOW: ACTIONS expected"},
      {"form X: wave b\n", "line 1: unknown action wave"},
      {"choice two\n", "line 1: a number expected"},
      {"save out.txt now\n", "line 1: save PATH [replace] expected"},
      {"box ok\n# \xD6\xD0\xCE\xC4\nbox yes\n", "line 2: the bytes are not valid UTF-8 text"},  // saved as GBK
  };
  for (const auto& [text, message] : faults) {
    ScriptedDesktop scratch;
    try {
      LoadAnswerFile(scratch, text);
      // Reached only if loading didn't throw, which is itself a failure.
      ADD_FAILURE() << "no error for " << text;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
    if (message.find("UTF-8") != std::string::npos) {
      EXPECT_TRUE(scratch.Unused().empty()) << "nothing queued";
    }
  }
}

// Quoting and splitting must undo each other. The words cover blanks, quotes and a trailing
// backslash, which must not swallow the closing quote, and the plain words on both sides show that
// the boundaries hold.
TEST(AnswerFiles, AQuotedWordReadsBackAsItself) {
  for (const std::string word : {"C:\\in\\a b.inf", "say \"hi\"", "\\\\server\\x\\", "", "plain"})
    EXPECT_EQ(SplitAnswerWords("files " + QuoteAnswerWord(word) + " next"),
              (std::vector<std::string>{"files", word, "next"}))
        << word;
}

}  // namespace
