/*
 * Drives a data grid and a navigator the way a user would, with clicks, keys and typed text, and
 * then checks the dataset behind them. Every test gets a new fixture with five rows fetched from
 * an in-memory server, open at the first row. Input passes from the control through the data
 * source to the client dataset, and reaches the server's packet when updates are applied. Within a
 * test the steps build on each other, so the current row, the edit state and the change count
 * carry over from one check to the next.
 */
#include <gtest/gtest.h>

#include "platform/vcl/DBGrids.h"
#include "tests/vcl_data/FakeAppServer.h"

namespace {

TValue S(const char* s) { return std::string(s); }

// Five report redirects; the grid shows them through a data source.
struct GridFixture : ::testing::Test {
  // Declared before the owner and so destroyed after it: the dataset, which the owner frees, keeps
  // a valid server pointer to its end.
  FakeAppServer server;
  TComponent owner{nullptr};
  TwwClientDataSet* cds = new TwwClientDataSet(&owner);
  TStringField* small = new TStringField(&owner, cds, "BBBH_SMALL", 8);
  TStringField* big = new TStringField(&owner, cds, "BBBH_BIG", 8);
  TwwDataSource* ds = new TwwDataSource(&owner);
  TwwDBGrid* grid = new TwwDBGrid(&owner);

  void SetUp() override {
    TDataPacket p;
    p.Fields = {{"BBBH_SMALL", TFieldType::ftString, 8}, {"BBBH_BIG", TFieldType::ftString, 8}};
    // The rows share one BBBH_BIG value, so a row is told by its BBBH_SMALL code.
    for (const char* code : {"A0000001", "A0000002", "A0000003", "A0000004", "A0000005"})
      p.Rows.push_back({S(code), S("B0000001")});
    server.Providers["Table"] = p;
    // The second field gets no label or width, so its column must fall back to the field name and
    // the size 8.
    small->SetDisplayLabel("Source");
    small->SetDisplayWidth(12);
    // The mask turns letters into capitals and requires eight letters or digits, so a shorter
    // value is refused when the row is posted.
    small->SetEditMask(">AAAAAAAA;1;_");
    big->SetEditMask(">AAAAAAAA;1;_");
    cds->SetRemoteServer(&server);
    cds->SetProviderName("Table");
    ds->SetDataSet(cds);
    grid->SetDataSource(ds);
    cds->Open();
  }

  std::string code() const { return small->AsString(); }
  // Turns a record number counted from 1 into a relative move: from row 5, goTo(3) is MoveBy(-2).
  void goTo(int recNo) { cds->MoveBy(recNo - cds->RecNo()); }
};

using DataGrid = GridFixture;

TEST_F(DataGrid, ColumnsAreTheVisibleFieldsWithTheirDisplaySettings) {
  auto columns = grid->Columns();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].Field, small);
  EXPECT_EQ(columns[0].Title, "Source");
  EXPECT_EQ(columns[0].Width, 12);
  EXPECT_EQ(columns[1].Title, "BBBH_BIG");
  EXPECT_EQ(columns[1].Width, 8);
  small->SetVisible(false);
  big->SetDisplayLabel("Result");
  // Columns() returned a copy, so it is asked again after the fields changed. With the first field
  // hidden, the selected column becomes the second field without any move.
  columns = grid->Columns();
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].Title, "Result");
  EXPECT_EQ(grid->SelectedField(), big);
}

TEST_F(DataGrid, SelectedListKeepsSelectionOrderOncePerRecord) {
  std::vector<TBookmark> expected;
  for (int row : {3, 1, 5, 3}) {
    goTo(row);
    grid->SelectRecord();
    // Row 3 comes up twice but is expected once, at its first place, giving the order 3, 1, 5.
    if (row != 3 || expected.empty()) expected.push_back(cds->GetBookmark());
  }
  EXPECT_EQ(grid->SelectedList(), expected);
  goTo(1);
  EXPECT_TRUE(grid->IsSelectedRecord());
  grid->UnselectRecord();
  EXPECT_FALSE(grid->IsSelectedRecord());
  goTo(2);
  EXPECT_FALSE(grid->IsSelectedRecord());
  std::vector<std::string> walked;  // the way a form walks the list
  for (TBookmark b : grid->SelectedList()) {
    cds->GotoBookmark(b);
    walked.push_back(code());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"A0000003", "A0000005"}));
  grid->UnselectAll();
  EXPECT_TRUE(grid->SelectedList().empty());

  // Selects a record again, so that the list found empty below was emptied by Close and not by
  // UnselectAll.
  grid->SelectRecord();
  cds->Close();
  EXPECT_TRUE(grid->SelectedList().empty());
}

TEST_F(DataGrid, ClicksSelectRowsWithCtrlAndShift) {
  grid->SetOptions(grid->Options() | dgMultiSelect | dgRowSelect);
  grid->SetMultiSelectOptions(msoShiftSelect);
  // Reading the codes moves the dataset through the selected rows, so the current row is put back;
  // otherwise the check would disturb the clicks and the final RecNo.
  auto selectedCodes = [&] {
    std::vector<std::string> out;
    const TBookmark at = cds->GetBookmark();
    for (TBookmark b : grid->SelectedList()) cds->GotoBookmark(b), out.push_back(code());
    cds->GotoBookmark(at);
    return out;
  };
  grid->UserClickCell(2, 0, 0);
  grid->UserClickCell(4, 0, ssCtrl);
  EXPECT_EQ(selectedCodes(), (std::vector<std::string>{"A0000002", "A0000004"}));
  grid->UserClickCell(2, 0, ssCtrl);
  EXPECT_EQ(selectedCodes(), (std::vector<std::string>{"A0000004"}));
  // A plain click drops the earlier selection and starts a new one at row 3, from which the Shift
  // click on row 5 takes in row 4 as well.
  grid->UserClickCell(3, 0, 0);
  grid->UserClickCell(5, 0, ssShift);
  EXPECT_EQ(selectedCodes(), (std::vector<std::string>{"A0000003", "A0000004", "A0000005"}));
  EXPECT_EQ(cds->RecNo(), 5);
}

TEST_F(DataGrid, UnconsumedNavigationKeysMoveTheRowAfterTheHandler) {
  grid->SetHeight(18 + 2 * 18);  // titles and two rows a page
  struct Case {
    Word key;
    bool consume;
    int expectedRow;
  };
  const Case cases[] = {
      {VK_DOWN, false, 4}, {VK_UP, false, 2},   {VK_HOME, false, 1}, {VK_END, false, 5},
      {VK_NEXT, false, 5}, {VK_PRIOR, false, 1}, {VK_DOWN, true, 3},  {VK_END, true, 3},
      {Word('A'), false, 3},
  };
  for (const Case& c : cases) {
    // Starts from the middle row, so a move either way can be seen. rowSeen starts at 0, which is
    // no row, so a handler that was not called fails the check too.
    goTo(3);
    int rowSeen = 0;
    grid->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
      rowSeen = cds->RecNo();
      if (c.consume) key = 0;
    };
    Word key = c.key;
    grid->KeyDown(key, 0);
    EXPECT_EQ(rowSeen, 3) << c.key;
    EXPECT_EQ(cds->RecNo(), c.expectedRow) << c.key << (c.consume ? " consumed" : "");
  }
  // From row 3, a page down and End both reach row 5. From row 2 a page of two rows ends at 4,
  // which tells them apart.
  goTo(2);
  Word next = VK_NEXT;
  // The handler holds references to the loop's variables, which are gone by now, so it must be
  // cleared before the next key.
  grid->OnKeyDown = nullptr;
  grid->KeyDown(next, 0);
  EXPECT_EQ(cds->RecNo(), 4);
}

TEST_F(DataGrid, TypingEditsTheCurrentCellAndLeavingTheRowPosts) {
  // With dgTabs, Tab moves to the next column, which the check on SelectedField relies on.
  grid->SetOptions(grid->Options() | dgTabs);
  goTo(2);
  grid->UserTypeText("ab12cd34x");  // the ninth character does not fit
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(small->AsString(), "AB12CD34");
  char back = char(VK_BACK);
  grid->KeyPress(back);
  EXPECT_EQ(small->AsString(), "AB12CD3");
  grid->UserTypeText("9");
  Word tab = VK_TAB;
  grid->KeyDown(tab, 0);
  EXPECT_EQ(grid->SelectedField(), big);
  grid->UserTypeText("c0000009");
  Word down = VK_DOWN;
  grid->KeyDown(down, 0);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  // Two fields were edited, but in one row and one post, so they count as one change.
  EXPECT_EQ(cds->ChangeCount(), 1);
  goTo(2);
  EXPECT_EQ(small->AsString(), "AB12CD39");
  EXPECT_EQ(big->AsString(), "C0000009");

  grid->SetSelectedIndex(0);
  grid->UserTypeText("short");
  // Set again because KeyDown takes the key by reference and may have changed it.
  down = VK_DOWN;
  EXPECT_THROW(grid->KeyDown(down, 0), EDatabaseError);  // the mask refuses; the row stays
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  EXPECT_EQ(cds->RecNo(), 2);
  Word esc = VK_ESCAPE;
  // Escape goes back to the values last posted, "AB12CD39", not to the code the server delivered.
  grid->KeyDown(esc, 0);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(small->AsString(), "AB12CD39");
}

TEST_F(DataGrid, TheCellBeingEditedHasACaretTheKeysMove) {
  goTo(3);
  auto key = [this](Word k) { grid->KeyDown(k, 0); };
  grid->UserTypeText("abcdefg");
  // Typing left the caret after the seventh character. Two steps left put it at 5, so the x lands
  // between E and F and the caret moves on to 6.
  key(VK_LEFT);
  key(VK_LEFT);
  grid->UserTypeText("x");
  EXPECT_EQ(small->AsString(), "ABCDEXFG");
  EXPECT_EQ(grid->EditCaret(), 6);
  key(VK_HOME);
  grid->UserTypeText("z");  // full
  key(VK_END);
  char back = char(VK_BACK);
  grid->KeyPress(back);
  EXPECT_EQ(small->AsString(), "ABCDEXF");
  key(VK_HOME);
  // Deleting the A leaves "BCDEXF"; the q makes it seven characters, so of "12" only the 1 still
  // fits.
  key(VK_DELETE);
  grid->UserTypeText("q");
  key(VK_END);
  grid->UserTypeText("12");
  EXPECT_EQ(small->AsString(), "QBCDEXF1");
  EXPECT_EQ(cds->RecNo(), 3);  // Home and End stayed in the cell
  key(VK_RETURN);
  key(VK_HOME);
  EXPECT_EQ(cds->RecNo(), 1);  // editing over, Home is the first row again
  goTo(3);
  EXPECT_EQ(small->AsString(), "QBCDEXF1");
  grid->UserPlaceCaret(2);  // not editing: nothing to place
  EXPECT_FALSE(grid->EditorMode());
  // The first character typed replaces the old content, and the next ones are added to it.
  grid->UserTypeText("abc");
  grid->UserPlaceCaret(1);  // a click after the cell's first character
  grid->UserTypeText("z");
  EXPECT_EQ(small->AsString(), "AZBC");
  // Drops the edit, since the mask would refuse four characters on posting.
  key(VK_ESCAPE);
}

TEST_F(DataGrid, TypingIsIgnoredWhereCellsCannotBeEdited) {
  const std::function<void()> setups[] = {
      [&] { grid->SetReadOnly(true); },
      [&] { grid->SetOptions(grid->Options() & ~dgEditing); },
      [&] { grid->SetOptions(grid->Options() | dgRowSelect); },
      [&] { cds->SetReadOnly(true); },
  };
  for (const auto& setup : setups) {
    // Undoes the previous setup, so each round has a single reason for refusing the text. The
    // state must stay dsBrowse: an edit that was begun but left the value alone would fail too.
    grid->SetReadOnly(false);
    grid->SetOptions(dgEditing | dgTitles);
    cds->SetReadOnly(false);
    setup();
    grid->UserTypeText("zz");
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(code(), "A0000001");
  }
}

TEST_F(DataGrid, ForgetsADestroyedDataSourceAndTheSourceADestroyedDataSet) {
  int changes = 0;
  ds->OnDataChange = [&](TObject*, TField*) { ++changes; };
  cds->Next();
  EXPECT_EQ(changes, 1);
  // Deleted from the far end of the chain inwards, so each remaining component must clear its own
  // pointer. A destroyed component also leaves its owner's list, so the owner does not free it
  // twice.
  delete cds;
  EXPECT_EQ(ds->DataSet(), nullptr);
  EXPECT_EQ(ds->State(), TDataSetState::dsInactive);
  delete ds;
  EXPECT_EQ(grid->DataSource(), nullptr);
  EXPECT_TRUE(grid->Columns().empty());
}

struct NavigatorFixture : GridFixture {
  TwwDBNavigator* nav = new TwwDBNavigator(&owner);
  void SetUp() override {
    // The base fixture runs first, so the navigator is connected to a data source whose dataset is
    // already open.
    GridFixture::SetUp();
    nav->SetName("DBNav");
    nav->SetDataSource(ds);
  }
};

using Navigator = NavigatorFixture;

TEST_F(Navigator, ButtonsRunTheirDataSetOperation) {
  nav->SetVisibleButtons(nbAllButtons);
  ASSERT_NE(nav->Button(nbRefresh), nullptr);
  EXPECT_EQ(nav->Button(nbPrior)->Name(), "DBNavPrior");
  struct Case {
    TNavigateBtn button;
    int row;  // after the click
    TDataSetState state;
  };
  // Each click starts where the one before ended. The last one deletes the first record, so the
  // row number stays 1 while the record there is now A0000002.
  const Case cases[] = {
      {nbNext, 2, TDataSetState::dsBrowse},  {nbLast, 5, TDataSetState::dsBrowse},
      {nbPrior, 4, TDataSetState::dsBrowse}, {nbFirst, 1, TDataSetState::dsBrowse},
      {nbEdit, 1, TDataSetState::dsEdit},    {nbCancel, 1, TDataSetState::dsBrowse},
      {nbInsert, 1, TDataSetState::dsInsert}, {nbCancel, 1, TDataSetState::dsBrowse},
      {nbDelete, 1, TDataSetState::dsBrowse},
  };
  for (const Case& c : cases) {
    nav->Button(c.button)->Click();
    EXPECT_EQ(cds->RecNo(), c.row) << c.button;
    EXPECT_EQ(cds->State(), c.state) << c.button;
  }
  EXPECT_EQ(cds->RecordCount(), 4);
  EXPECT_EQ(code(), "A0000002");

  nav->Button(nbInsert)->Click();
  small->SetAsString("new00001");
  big->SetAsString("b");
  EXPECT_THROW(nav->Button(nbPost)->Click(), EDatabaseError);  // reaches the modal loop's box
  big->SetAsString("b0000009");
  nav->Button(nbPost)->Click();
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  // The two changes are the deletion above and this insert; the refused post added none.
  EXPECT_EQ(cds->ChangeCount(), 2);
  EXPECT_THROW(nav->Button(nbRefresh)->Click(), EDatabaseError);  // changes wait
  // -1 sets no limit on errors. With the changes applied the refresh goes through, and the count
  // of 2 is the fetch on opening plus this one, so the refused refresh fetched nothing.
  cds->ApplyUpdates(-1);
  nav->Button(nbRefresh)->Click();
  EXPECT_EQ(server.FetchCount, 2);
}

TEST_F(Navigator, LayoutButtonsAreFoundByStyleAndEnabledByState) {
  // Buttons given as children, in the order a layout lists them.
  TwwNavButton* buttons[5];
  const TNavigateBtn styles[] = {nbPrior, nbNext, nbInsert, nbDelete, nbPost};
  for (int i = 0; i < 5; ++i) {
    buttons[i] = new TwwNavButton(&owner);
    buttons[i]->SetStyle(styles[i]);
    buttons[i]->SetParent(nav);
  }
  nav->SetVisibleButtons(0);  // keeps them
  // Called by hand, as after reading a layout. Buttons are then looked up by style, and nbFirst
  // has no child here, so it gives null.
  nav->Loaded();
  EXPECT_EQ(nav->Button(nbDelete), buttons[3]);
  EXPECT_EQ(nav->Button(nbFirst), nullptr);
  auto enabled = [&] {
    std::string s;
    for (TwwNavButton* b : buttons) s += b->Enabled() ? '1' : '0';
    return s;
  };
  // The digits follow the order of styles: prior, next, insert, delete, post. Prior is off at the
  // first record, and post is off as nothing is being edited.
  EXPECT_EQ(enabled(), "01110");  // at the first record
  cds->Last();
  cds->Next();
  EXPECT_EQ(enabled(), "10110");  // at the end
  int clicks = 0;
  // A handler on the button does not replace its operation: the click is counted and the dataset
  // still goes into insert state.
  buttons[2]->OnClick = [&](TObject*) { ++clicks; };
  buttons[2]->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(enabled(), "11111");  // inserting
  cds->Cancel();
  cds->Close();
  EXPECT_EQ(enabled(), "00000");
}

}  // namespace
