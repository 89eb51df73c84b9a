// The category-maintenance component, the category form and the
// containment picker it opens.
#include "dictionaries/Dlglbcontaindw.h"
#include "dictionaries/Dlgmtlbzd.h"
#include "dictionaries/Wdlglbzd_mt.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/dictionaries/Fixture.h"

namespace {

// Drives the category form and its containment picker through scripted users and then compares
// tree, tables, message boxes and server calls. Scripts and box answers are queued first, because
// a call that opens the form returns only after the form has closed. The picker's script is queued
// separately and runs while the form's script is inside its BtnLbCon click. Some tests refuse one
// chosen statement and others sweep over the statements in turn, to check that the tree shows what
// the tables hold.
class Category : public DictionaryTest {
 protected:
  // Each code is followed by a blank, the last one too, so an expected value reads "0101 0202 "
  // and an empty string means no members. The table and column names are joined in because a
  // placeholder can stand only for a value.
  std::string Members(const std::string& table, const std::string& column, const std::string& category) {
    std::string out;
    for (const auto& row :
         Db().Query("select " + column + " from " + table + " where LBZD_BH = ? order by " + column, {category}).Rows)
      out += std::get<std::string>(row[0]) + " ";
    return out;
  }
};

TEST_P(Category, ExecuteAnswersTrueOnlyForTheExitButton) {
  struct TCase {
    const char* Name;
    bool Client, Graded;
    int Close;  // 0 none shown, 1 exit button, 2 Esc
    bool Answer;
  };
  // Without a client or without grading no form may open, so those cases queue no script. The two
  // ways of closing are told apart by the answer alone.
  for (const TCase& c : {TCase{"no client", false, true, 0, false}, TCase{"not graded", true, false, 0, false},
                         TCase{"Esc", true, true, 2, false}, TCase{"exit", true, true, 1, true}}) {
    SCOPED_TRACE(c.Name);
    TDlgMtLBZD component(nullptr);
    if (c.Client) component.SetwwAppClient(&Client());
    component.SetwwIfGrade(c.Graded);
    component.SetwwGradeStruct("222222");
    component.SetwwShowBh("LBZD_BH");
    component.SetwwShowMc("LBZD_MC");
    component.SetwwShowMx("LBZD_MX");
    component.SetwwShowJs("LBZD_JS");
    const size_t forms = desktop.Forms().size();
    const size_t prepares = Client().OpenRptPrepareCalls().size();
    if (c.Close)
      desktop.OnForm("TwLBZDMaintain", [&c](TUser& user) {
        if (c.Close == 1) {
          user.Click("BtnExit");
        } else {
          user.Press(VK_ESCAPE);
        }
      });
    EXPECT_EQ(component.Execute(), c.Answer);
    EXPECT_EQ(desktop.Forms().size(), forms + (c.Close ? 1 : 0));
    EXPECT_EQ(Screen().Cursor(), crDefault);
    ASSERT_EQ(Client().OpenRptPrepareCalls().size(), prepares + (c.Close ? 1 : 0));
    if (c.Close) {
      EXPECT_EQ(Client().OpenRptPrepareCalls().back().Kind, 0);
    }
  }
}

TEST_P(Category, PopupMenuSpeaksTheFormsLanguage) {
  desktop.OnForm("TwLBZDMaintain", [](TUser& user) {
    struct TItem {
      const char* Name;
      const char* Text;
    };
    for (const TItem& item : {TItem{"pmadd", "&Add"}, TItem{"pmAddChild", "Add &below"}, TItem{"pmdel", "&Delete"},
                              TItem{"pmsave", "&Save"}, TItem{"pmLbdw", "C&ontents"}})
      EXPECT_EQ(user.Get<TMenuItem>(item.Name).Caption(), item.Text) << item.Name;
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_LBZD(&param), 0);
}

TEST_P(Category, LeafWithMembersRefusesAChildAndATypeChange) {
  desktop.OnForm("TwLBZDMaintain", [this](TUser& user) {
    auto& form = static_cast<TwLBZDMaintain&>(user.Form());
    SelectCode(user, "Dbtv", "02");  // units 0101, 0102
    EXPECT_EQ(form.GetConTypeCode(), "0");
    EXPECT_EQ(form.CDSLbCon->RecordCount(), 2);
    EXPECT_EQ(form.CDSLbCon->Fields(0)->DisplayLabel(), lang.Text("TLBZDM_SLBC_1"));
    // 02 has units as members, so it may not become a parent; the first queued box answers this
    // refusal, the second the change of type.
    user.Click("BtnAddChild");
    user.Select("CBConType", 1);
    EXPECT_EQ(form.GetConTypeCode(), "0");  // back to the stored type
    SelectCode(user, "Dbtv", "04");         // departments
    EXPECT_EQ(form.GetConTypeCode(), "2");
    EXPECT_EQ(form.CDSLbCon->RecordCount(), 2);
    user.Click("BtnExit");
  });
  desktop.Box(IDOK);
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_LBZD(&param), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  const std::string name = Db().Value("select LBZD_MC from HZLBZD where LBZD_BH = '02'");
  EXPECT_EQ(boxes[0].Text, lang.Text("Public_4", name, lang.Text("TLBZDM_ACC_1")));
  EXPECT_EQ(boxes[1].Text, lang.Text("Public_8", name, lang.Text("TLBZDM_CTC_3")));
  EXPECT_EQ(Db().Value("select LBZD_CON_TYPE from HZLBZD where LBZD_BH = '02'"), "0");
}

TEST_P(Category, NewCategoryIsGrantedAndRenamingKeepsItsType) {
  desktop.OnForm("TwLBZDMaintain", [](TUser& user) {
    SelectCode(user, "Dbtv", "05");
    user.Click("BtnAddChild");
    TypeInto(user, "EditLbbh", "0502");
    TypeInto(user, "EditLbmc", "Second");
    user.Click("BtnSave");
    SelectCode(user, "Dbtv", "04");
    // Only the name is typed. Type 2 of category 04 must survive the save and not turn into 0, the
    // type stored for the new category above.
    TypeInto(user, "EditLbmc", "Functions 2");
    user.Click("BtnSave");
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_LBZD(&param), 0);
  EXPECT_EQ(Db().Value("select LBZD_MC || '|' || LBZD_JS || '|' || LBZD_MX || '|' || LBZD_CON_TYPE from HZLBZD "
                       "where LBZD_BH = '0502'"),
            "Second|2|1|0");
  EXPECT_EQ(Db().Value("select LBZD_MC || '|' || LBZD_CON_TYPE from HZLBZD where LBZD_BH = '04'"), "Functions 2|2");
  EXPECT_EQ(Client().GetUserGran("HZLBQX", "0502", "3"), 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(Category, DeletionAsksWhenConsolidatedDataExistAndCleansEveryDeletedCodeOnTheServer) {
  // The data belong to the child 0501, so the question for 05 shows that the whole branch is
  // searched.
  Db().Exec("insert into HZHZSJ (LBZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE) values ('0501', 'LR', '202603', "
            "'H', 'L')");
  desktop.OnForm("TwLBZDMaintain", [](TUser& user) {
    SelectCode(user, "Dbtv", "05");
    user.Click("BtnDel");  // Cancel: kept
    user.Click("BtnDel");  // OK: gone with 0501
    SelectCode(user, "Dbtv", "03");
    user.Click("BtnDel");  // no data: no question
    user.Click("BtnExit");
  });
  desktop.Box(IDCANCEL);
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_LBZD(&param), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Text, lang.Text("Public_5", "分组"));
  EXPECT_EQ(boxes[0].Flags & MB_BUTTONS_MASK, MB_OKCANCEL);
  EXPECT_EQ(Rows("HZLBZD", "LBZD_BH in ('05', '0501', '03')"), 0);
  // The clean-up is called for the parent first and then the child, one call per code. The
  // cancelled attempt left no call.
  EXPECT_EQ(Client().DeletedCategories(), (std::vector<std::string>{"05", "0501", "03"}));
  EXPECT_EQ(Rows("HZHZSJ", "LBZD_BH = '0501'"), 0);
  EXPECT_EQ(Rows("HZDWLB", "LBZD_BH = '03'"), 0);
}

TEST_P(Category, DeletionRefusedInPartCleansOnlyTheDeletedCategoriesOnTheServer) {
  desktop.OnForm("TwLBZDMaintain", [this](TUser& user) {
    auto& form = static_cast<TwLBZDMaintain&>(user.Form());
    SelectCode(user, "Dbtv", "05");
    // Statement 1 looks for consolidated data and statement 2 deletes 0501, so the child is tried
    // first. Its refusal does not stop the deletion of 05.
    Client().FailStatement(2);  // after the consolidated-data test: 0501's deletion
    user.Click("BtnDel");
    Client().ClearFaults();
    EXPECT_EQ(form.Dbtv->FindNode("05"), nullptr);
    EXPECT_NE(form.Dbtv->FindNode("0501"), nullptr);
    user.Click("BtnExit");
  });
  desktop.Box(IDOK);  // the refusal
  EXPECT_EQ(Dict_LBZD(&param), 0);
  EXPECT_EQ(Rows("HZLBZD", "LBZD_BH = '0501'"), 1);
  // 0501 is still stored, so a clean-up for it would strip a living category of its members and
  // data.
  EXPECT_EQ(Client().DeletedCategories(), (std::vector<std::string>{"05"}));
}

// A new category is stored with its grant and its parent's leaf flag, or
// nothing of it is, whatever statement, commit or begin is refused; the
// tree shows it only when stored, and a failure is said.
TEST_P(Category, AFailureAtAnyStatementStoresTheNewCategoryWholeOrNotAtAll) {
  // Only the second case changes the parent's leaf flag: 0501 is a leaf until 050101 is stored
  // below it, while 05 already has a child.
  const struct {
    const char* Parent;
    const char* Code;
  } cases[] = {{"05", "0502"}, {"0501", "050101"}};  // beside a sibling, below a leaf
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    SweepTreeSave(
        "TwLBZDMaintain", Dict_LBZD,
        [&](TUser& user) {
          SelectCode(user, "Dbtv", c.Parent);
          user.Click("BtnAddChild");
          TypeInto(user, "EditLbbh", c.Code);
          TypeInto(user, "EditLbmc", "Second");
        },
        [&](TwwDbTreeView& tree) { return tree.FindNode(c.Code) != nullptr; }, {{"HZLBZD", 0}});
  }
}

// A renamed category keeps its old name or takes the new one, and the tree
// shows the name stored.
TEST_P(Category, AFailureAtAnyStatementRenamesTheCategoryWholeOrNotAtAll) {
  // The name is read back from the tree node, so a refused save that left the typed name in the
  // tree would be noticed.
  SweepTreeSave(
      "TwLBZDMaintain", Dict_LBZD,
      [](TUser& user) {
        SelectCode(user, "Dbtv", "04");
        TypeInto(user, "EditLbmc", "Functions 2");
      },
      [](TwwDbTreeView& tree) { return tree.GetTreeNodeMcFromTree(tree.FindNode("04")) == "Functions 2"; });
}

// Deleting a branch: each category's dictionary row goes or stays, whatever
// is refused, and the tree keeps exactly the categories still stored; a
// kept category keeps its memberships and consolidated data.
TEST_P(Category, AFailureAtAnyStatementDeletesEachCategoryWholeOrKeepsIt) {
  const std::vector<std::string> branch = {"05", "0501"};
  for (const std::string& code : branch) {
    // Each code first loses its old unit links and then gets one row in each of the four dependent
    // tables, so the clean-up has something to delete in all of them.
    Db().Exec("delete from HZDWLB where LBZD_BH = ?", {code});
    Db().Exec("insert into HZDWLB (DWZD_BH, LBZD_BH) values ('0101', ?)", {code});
    Db().Exec("insert into HZLBCONLB (CON_LBBH, LBZD_BH) values ('03', ?)", {code});
    Db().Exec("insert into HZLBCONBM (CON_BMBH, LBZD_BH) values ('0101', ?)", {code});
    Db().Exec("insert into HZHZSJ (LBZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE) values (?, 'LR', '202603', "
              "'H', 'L')",
              {code});
  }
  std::set<std::string> left;
  // A refused statement can keep the form from opening. Then left stays empty, and without this
  // flag both codes would be taken for deleted.
  bool opened = false;
  TSweepPath path;
  path.Prepare = [&] {
    left.clear();
    opened = false;
    desktop.OnForm("TwLBZDMaintain", [&](TUser& user) {
      auto& tree = user.Get<TwwDbTreeView>("Dbtv");
      opened = true;
      SelectCode(user, "Dbtv", "05");
      user.Click("BtnDel");
      // The tree is read after the deletion and before the form closes, while its nodes still
      // exist.
      for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext()) left.insert(tree.GetTreeNodeBhFromTree(n));
      user.Click("BtnExit");
    });
    for (int i = 0; i < 3; ++i) desktop.Box(IDOK);  // the data question, a refusal
  };
  path.Run = [&] {
    Dict_LBZD(&param);
    TStoredUnits deleted;
    // The tree is what the form claims. A code missing from it stands for two units, its
    // dictionary row and its dependent rows.
    for (const std::string& code : branch)
      if (opened && !left.count(code)) {
        deleted.insert(code);
        deleted.insert("data\t" + code);
      }
    return deleted;
  };
  // The dictionary row is one unit, the category's rows the server's
  // clean-up deletes another.
  path.UnitOf = [](const std::string& table, const std::string& row) -> std::string {
    const std::size_t tab = row.find('\t');
    // Here the category code is the first column, in the tables below the second.
    if (table == "HZHZSJ") return "data\t" + row.substr(0, tab);
    // Takes the second of the tab-separated columns. With T for a tab, "D5T05Tname" has tabs at 2
    // and 5, so substr(3, 2) gives "05". With no second tab, as in "0101T0501", find gives npos,
    // the length becomes huge and substr stops at the end of the row, giving "0501".
    const std::string second = row.substr(tab + 1, row.find('\t', tab + 1) - tab - 1);
    if (table == "HZLBZD") return second;
    if (table == "HZDWLB" || table == "HZLBCONLB" || table == "HZLBCONBM") return "data\t" + second;
    return "";
  };
  path.Desktop = &desktop;
  SweepStatements(Db(), path);
}

TEST_P(Category, PickerMovesAreKeptOnOkAndUndoneOnCancel) {
  // Cancel comes first: it must leave 0501 empty, which is the start the OK pass counts on when it
  // expects two members.
  for (int ok : {0, 1}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    desktop.OnForm("TwLBZDMaintain", [ok](TUser& user) {
      auto& form = static_cast<TwLBZDMaintain&>(user.Form());
      SelectCode(user, "Dbtv", "0501");
      user.Click("BtnLbCon");
      EXPECT_EQ(form.CDSLbCon->RecordCount(), ok ? 2 : 0);
      user.Click("BtnExit");
    });
    desktop.OnForm("TwLbContain", [this, ok](TUser& user) {
      auto& picker = static_cast<TwLbContain&>(user.Form());
      EXPECT_EQ(picker.Caption(), lang.Text("TLBZDM_DLC_5"));
      EXPECT_EQ(picker.PanelExDwTitle->Caption(), lang.Text("TLC_FS_1"));
      EXPECT_EQ(Captions(*picker.lvEx), (std::vector<std::string>{"01", "0101", "0102", "02", "0201", "0202"}));
      user.Click("sbAdd");  // nothing selected: nothing moves
      SelectRows(user, "lvEx", {"0101", "0201"});
      user.Click("sbAdd");
      SelectRows(user, "lvContain", {"0201"});
      // A double click on a contained row takes it out again, so 0201 is moved in and back before
      // 0202 follows.
      user.DoubleClickRow("lvContain", picker.lvContain->FindCaption(0, "0201", false, true, false)->Index());
      SelectRows(user, "lvEx", {"0202"});
      user.Click("sbAdd");
      EXPECT_EQ(Captions(*picker.lvContain), (std::vector<std::string>{"0101", "0202"}));
      // Moves are written as they are made, inside a transaction that stays open with the picker:
      // OK keeps them and Esc rolls them back.
      EXPECT_TRUE(Client().InTransaction());
      if (ok) user.Click("btnOK");
      else user.Press(VK_ESCAPE);
    });
    EXPECT_EQ(Dict_LBZD(&param), 0);
    EXPECT_EQ(Members("HZDWLB", "DWZD_BH", "0501"), ok ? "0101 0202 " : "");
    EXPECT_FALSE(Client().InTransaction());
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(Category, RefusedPickerMoveLeavesTheRowWhereItWasAndSaysWhy) {
  desktop.OnForm("TwLBZDMaintain", [](TUser& user) {
    SelectCode(user, "Dbtv", "0501");
    user.Click("BtnLbCon");
    user.Click("BtnExit");
  });
  desktop.OnForm("TwLbContain", [this](TUser& user) {
    auto& picker = static_cast<TwLbContain&>(user.Form());
    SelectRows(user, "lvEx", {"0101", "0201"});
    // One refused row does not end the move: 0201 is still inserted, and OK later keeps it.
    Client().FailStatement(1);  // 0101's insert
    user.Click("sbAdd");
    Client().ClearFaults();
    EXPECT_EQ(Captions(*picker.lvContain), (std::vector<std::string>{"0201"}));
    EXPECT_NE(picker.lvEx->FindCaption(0, "0101", false, true, false), nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, lang.Text("DICT_MOVE_REFUSED", "0101", "injected fault"));
    user.Click("btnOK");
  });
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_LBZD(&param), 0);
  EXPECT_EQ(Members("HZDWLB", "DWZD_BH", "0501"), "0201 ");
}

TEST_P(Category, CategoryCandidatesLeaveOutTheWholeTopLevelGroup) {
  // An underscore matches any one character in a LIKE pattern. If this code were used as one, it
  // could also match 02 to 05, so it must be treated as plain text.
  Db().Exec("insert into HZLBZD (LBZD_ORDE, LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX, LBZD_CON_TYPE) "
            "values ('C9', '0_', 'Wildcard', '1', '1', '0')");
  desktop.OnForm("TwLBZDMaintain", [](TUser& user) {
    SelectCode(user, "Dbtv", "01");  // categories 02, 03
    user.Click("BtnLbCon");
    user.Click("BtnExit");
  });
  desktop.OnForm("TwLbContain", [](TUser& user) {
    auto& picker = static_cast<TwLbContain&>(user.Form());
    EXPECT_EQ(Captions(*picker.lvContain), (std::vector<std::string>{"02", "03"}));
    // 01 is left out as the category being edited, 02 and 03 because they are already contained.
    EXPECT_EQ(Captions(*picker.lvEx), (std::vector<std::string>{"04", "05", "0501", "0_"}));
    SelectRows(user, "lvContain", {"03"});
    user.Click("sbDel");
    SelectRows(user, "lvEx", {"0_"});
    user.Click("sbAdd");
    user.Click("btnOK");
  });
  EXPECT_EQ(Dict_LBZD(&param), 0);
  EXPECT_EQ(Members("HZLBCONLB", "CON_LBBH", "01"), "02 0_ ");
}

TEST_P(Category, DepartmentMembersAreWrittenToTheirOwnTable) {
  desktop.OnForm("TwLBZDMaintain", [](TUser& user) {
    SelectCode(user, "Dbtv", "04");  // departments 0101, 0102
    user.Click("BtnLbCon");
    user.Click("BtnExit");
  });
  desktop.OnForm("TwLbContain", [](TUser& user) {
    // The old departments go first, so the final "02 " shows both the deletes and the insert in
    // HZLBCONBM.
    user.Click("sbDelAll");
    SelectRows(user, "lvEx", {"02"});
    user.Click("sbAdd");
    user.Click("btnOK");
  });
  EXPECT_EQ(Dict_LBZD(&param), 0);
  EXPECT_EQ(Members("HZLBCONBM", "CON_BMBH", "04"), "02 ");
}

TEST_P(Category, NoUnitToChooseFromOpensNoPicker) {
  Db().Exec("delete from HZDWZD");
  desktop.OnForm("TwLBZDMaintain", [](TUser& user) {
    SelectCode(user, "Dbtv", "0501");
    user.Click("BtnLbCon");
    user.Click("BtnExit");
  });
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_LBZD(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, lang.Text("TLBZDM_DLC_3"));
  // The picker works inside a transaction, so none may stay open when there is no picker to end
  // it.
  EXPECT_FALSE(Client().InTransaction());
}

}  // namespace

MVTL_DB_TEST(Category);
