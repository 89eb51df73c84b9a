// The report-assignment dialog on its own: the two filters, mode 1 and the
// owner panel.
#include <memory>

#include "dictionaries/Formsbbb.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/dictionaries/Fixture.h"

namespace {

// Builds TFmSBBB by hand: Dialog() sets its public fields and fills the four lists itself. The
// scripted user is registered before ShowModal, since that call returns only when the dialog has
// closed. The tests compare the visible lists with the full ones, the stored BBZD_ZSHL values with
// the moves made, and the layout before and after the owner panel opens.
class AssignmentDialog : public DictionaryTest {
 protected:
  // Mode 1 rows: code; name, nature, amount unit.
  std::unique_ptr<TFmSBBB> Dialog() {
    auto dialog = std::make_unique<TFmSBBB>(nullptr);
    dialog->AppClient = &Client();
    dialog->Mode = 1;
    // OK writes this value into BBZD_ZSHL for the reports moved into lvDest and empties it for
    // those taken out.
    dialog->AttrValue = "Y";
    struct TRow {
      const char* Code;
      const char* Nature;
      const char* Amount;
      bool Included;
    };
    for (const TRow& r : {TRow{"ZCFZ", "1", "", false}, TRow{"LR2", "1", "2", false}, TRow{"XJLL", "2", "", false},
                          TRow{"LR", "1", "", true}}) {
      // Each row goes into the visible list and the full one of its side. Only the full list
      // carries nature and amount unit, so the filters have to work from it.
      for (TListView* list : {r.Included ? dialog->lvDest : dialog->lvSrc, r.Included ? dialog->lvDestAll
                                                                                     : dialog->lvSrcAll}) {
        TListItem* item = list->Items().Add();
        item->SetCaption(r.Code);
        item->SubItems().Add(std::string("name ") + r.Code);
        if (list == dialog->lvSrcAll || list == dialog->lvDestAll) {
          item->SubItems().Add(r.Nature);
          item->SubItems().Add(r.Amount);
        }
      }
    }
    return dialog;
  }
};

TEST_P(AssignmentDialog, FiltersShowTheRowsOfTheChosenNatureAndAmountUnit) {
  struct TCase {
    int Nature, Amount;
    std::vector<std::string> Available;
  };
  // The numbers are positions in the combo boxes. Position 3 of the amount box is unit "2", as
  // (all) and (none) come first; {2, 3} wants nature "2" with unit "2", which no row has.
  const std::vector<TCase> cases = {
      {0, 0, {"LR2", "XJLL", "ZCFZ"}},  // any, any
      {1, 0, {"LR2", "ZCFZ"}},          // nature "1", any amount
      {0, 1, {"XJLL", "ZCFZ"}},         // no amount unit
      {0, 3, {"LR2"}},                  // amount unit "2"
      {2, 1, {"XJLL"}},
      {2, 3, {}},
  };
  desktop.OnForm("TFmSBBB", [&cases](TUser& user) {
    auto& dialog = static_cast<TFmSBBB&>(user.Form());
    EXPECT_EQ(dialog.RptType->Items().Count(), 3);  // (all), 月报, 季报
    EXPECT_EQ(dialog.RptTz->Items().Count(), 5);    // (all), (none), 元, 千元, 万元
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.Nature) + "/" + std::to_string(c.Amount));
      user.Select("RptType", c.Nature);
      user.Select("RptTz", c.Amount);
      EXPECT_EQ(Captions(*dialog.lvSrc), c.Available);
    }
    user.Select("RptType", 0);
    user.Select("RptTz", 3);
    user.Click("sbAddAll");  // only what the filters show
    // ZCFZ and XJLL were hidden by the filter when the button was clicked, so they stay behind.
    EXPECT_EQ(Captions(*dialog.lvSrcAll), (std::vector<std::string>{"ZCFZ", "XJLL"}));
    EXPECT_EQ(Captions(*dialog.lvDestAll), (std::vector<std::string>{"LR", "LR2"}));
    user.Select("RptTz", 0);
    SelectRows(user, "lvDest", {"LR"});
    user.Click("sbDel");
    user.Click("btnOK");
  });
  auto dialog = Dialog();
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(Rows("HZBBZD", "BBZD_ZSHL = 'Y'"), 2);  // LR2 of both periods
  EXPECT_EQ(Rows("HZBBZD", "BBZD_BH = 'LR2' and BBZD_ZSHL = 'Y'"), 2);
  EXPECT_EQ(Rows("HZBBZD", "BBZD_BH = 'LR' and BBZD_ZSHL = ''"), 2);
}

TEST_P(AssignmentDialog, OwnerPanelOpensAndClosesAgain) {
  desktop.OnForm("TFmSBBB", [this](TUser& user) {
    auto& dialog = static_cast<TFmSBBB&>(user.Form());
    // Measured before the first click, as the base for the growth by the panel's width and for the
    // return to the old size.
    const int width = dialog.ClientWidth(), ok = dialog.btnOK->Left();
    EXPECT_EQ(dialog.Caption(), lang.Text("Public_11"));
    user.Click("PnlOpen");
    EXPECT_EQ(dialog.ClientWidth(), width + dialog.PnlDW->Width());
    EXPECT_EQ(dialog.btnOK->Left(), ok + dialog.PnlDW->Width());
    EXPECT_EQ(dialog.PnlOpen->Caption(), ">");
    user.Click("PnlOpen");
    EXPECT_EQ(dialog.ClientWidth(), width);
    EXPECT_EQ(dialog.PnlOpen->Caption(), "<");
    user.Press(VK_ESCAPE);
  });
  auto dialog = Dialog();
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

}  // namespace

MVTL_DB_TEST(AssignmentDialog);
