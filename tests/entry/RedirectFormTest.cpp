// The redirect settings form: edits stay in the dataset until the form
// closes, closing sends them, and a refused send never traps the user.
#include "entry/Formredirecthz.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/entry/ConsolidationFixture.h"

namespace {

class RedirectForm : public ConsolidationTest {
 protected:
  void SetUp() override {
    ConsolidationTest::SetUp();
    Db().Exec("delete from HZSTOB");
  }
  void AddRow(const std::string& small, const std::string& big) {
    Db().Exec("insert into HZSTOB (BBBH_SMALL, BBBH_BIG) values (?, ?)", {TValue(small), TValue(big)});
  }
  std::string Rows() {
    std::string out;
    for (const auto& row : Db().Query("select BBBH_SMALL, BBBH_BIG from HZSTOB order by BBBH_SMALL").Rows)
      out += std::get<std::string>(row[0]) + ">" + std::get<std::string>(row[1]) + " ";
    return out;
  }
};

// A person clicks a cell of the grid (row = record number, column index).
void ClickCell(TUser& user, int row, int column) {
  auto& grid = user.Get<TwwDBGrid>("DBGrid");
  user.Act(grid, [&] { grid.UserClickCell(row, column, 0); });
}

// Enter ends a cell's editing, then Left moves to the first column.
void ToFirstColumn(TUser& user) {
  auto& grid = user.Get<TwwDBGrid>("DBGrid");
  if (grid.EditorMode()) user.Press("DBGrid", VK_RETURN);
  for (int i = 0; i < 4 && grid.SelectedIndex() > 0; ++i) user.Press("DBGrid", VK_LEFT);
  ASSERT_EQ(grid.SelectedIndex(), 0);
}

// Insert with the navigator, then type both codes, Tab between them.
void InsertRow(TUser& user, const std::string& small, const std::string& big) {
  user.Click("wwDBNavigator1Insert");
  ToFirstColumn(user);
  user.Type("DBGrid", small);
  user.Press("DBGrid", VK_TAB);
  user.Type("DBGrid", big);
}

TEST_P(RedirectForm, EditsInsertsAndDeletesReachTheTableWhenEscCloses) {
  AddRow("LR000001", "LR000002");
  AddRow("ZCFZ0001", "ZCFZ0002");
  desktop.OnForm("TFmRedirectHZ", [this](TUser& user) {
    auto& form = static_cast<TFmRedirectHZ&>(user.Form());
    EXPECT_EQ(form.Caption(), "Consolidation redirect settings");
    EXPECT_EQ(form.BtnClose->Caption(), "&Close");
    const auto columns = form.DBGrid->Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Title, "源报表");
    EXPECT_EQ(columns[1].Title, "汇总结果存放报表");
    ClickCell(user, 1, 0);
    user.Click("wwDBNavigator1Delete");  // LR000001
    ClickCell(user, 1, 1);
    user.Type("DBGrid", "big00009");     // lower case in, upper case stored
    InsertRow(user, "abcd1234", "efgh5678");
    EXPECT_EQ(form.CDS->ChangeCount(), 2);  // the inserted row is still being edited
    EXPECT_EQ(Rows(), "LR000001>LR000002 ZCFZ0001>ZCFZ0002 ");  // nothing is written while the form is open
    user.Press(VK_ESCAPE);
  });
  EXPECT_EQ(MVTL_RedirectCount(&param), 0);
  EXPECT_EQ(Rows(), "ABCD1234>EFGH5678 ZCFZ0001>BIG00009 ");
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(desktop.Forms().size(), 1u);
  EXPECT_EQ(desktop.Forms()[0].Owner, kHostWindow);
  EXPECT_EQ(desktop.Forms()[0].Result, mrOk);
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
}

TEST_P(RedirectForm, ShortCodeIsRefusedUntilCorrected) {
  desktop.OnForm("TFmRedirectHZ", [](TUser& user) {
    InsertRow(user, "abc", "zzzz0001");
    user.Click("wwDBNavigator1Post");  // the mask refuses; the row stays in edit
  });
  desktop.Box(IDOK);
  desktop.OnForm("TFmRedirectHZ", [](TUser& user) {
    auto& form = static_cast<TFmRedirectHZ&>(user.Form());
    EXPECT_EQ(form.CDS->State(), TDataSetState::dsInsert);
    ToFirstColumn(user);
    user.Type("DBGrid", "abcd0001");
    user.Click("BtnClose");
  });
  EXPECT_EQ(MVTL_RedirectCount(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Flags & MB_ICON_MASK, MB_ICONSTOP);
  EXPECT_EQ(Rows(), "ABCD0001>ZZZZ0001 ");
}

TEST_P(RedirectForm, RejectedRowKeepsTheFormOpenUntilTheUserDiscardsIt) {
  AddRow("ZCFZ0001", "ZCFZ0002");
  desktop.OnForm("TFmRedirectHZ", [](TUser& user) {
    InsertRow(user, "zcfz0001", "lr000001");  // the key is taken
    user.Click("BtnClose");
  });
  desktop.Box(IDOK);  // what the server refused
  desktop.Box(IDNO);  // keep the changes
  desktop.OnForm("TFmRedirectHZ", [](TUser& user) {
    auto& form = static_cast<TFmRedirectHZ&>(user.Form());
    EXPECT_EQ(form.CDS->ChangeCount(), 1);  // still pending
    user.Click("BtnClose");
  });
  desktop.Box(IDOK);
  desktop.Box(IDYES);  // discard and close
  EXPECT_EQ(MVTL_RedirectCount(&param), 0);

  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  const std::string told = lang.Text("FMRHZ_FCQ_1", "1", "");
  EXPECT_EQ(boxes[0].Text.substr(0, told.size()), told);
  EXPECT_EQ(boxes[1].Text, lang.Text("FMRHZ_FCQ_2"));
  EXPECT_EQ(boxes[1].Flags & MB_BUTTONS_MASK, MB_YESNO);
  for (const auto& box : boxes) EXPECT_EQ(box.App, &LibraryApplication());
  EXPECT_EQ(Rows(), "ZCFZ0001>ZCFZ0002 ");
}

TEST_P(RedirectForm, FailedOpenStillLetsTheFormClose) {
  Client().FailStatement(1);
  desktop.Box(IDOK);  // the failure, shown by the modal loop
  desktop.OnForm("TFmRedirectHZ", [](TUser& user) {
    auto& form = static_cast<TFmRedirectHZ&>(user.Form());
    EXPECT_FALSE(form.CDS->Active());
    EXPECT_EQ(Screen().Cursor(), crDefault);
    user.Click("BtnClose");
  });
  EXPECT_EQ(MVTL_RedirectCount(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Flags & MB_ICON_MASK, MB_ICONSTOP);
}

MVTL_DB_TEST(RedirectForm);

}  // namespace
