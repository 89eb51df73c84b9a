// The unit dictionary form: the tree's records, the deletion cascade, the
// included reports with the report-assignment bracket, and the command's frame.
#include "dictionaries/Formdwzd.h"
#include "dictionaries/Formsbbb.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "tests/dictionaries/Fixture.h"

namespace {

// The tables a unit's deletion has to clear besides HZDWZD. The deletion sweep takes the first
// column of their rows as the unit code, so a table added here must begin with DWZD_BH.
const std::vector<std::string> kCascade = {"HZDWLB", "HZDWBB", "HZDWSB", "HZDWSJ", "HZDWGS", "HZDWJY"};

// Holds the data helpers for the unit form's tests. AssignForMarked only queues gestures and has
// to come before the command; CascadeRows and Included read the database directly, so they show
// what was stored and not what the form displays.
class UnitForm : public DictionaryTest {
 protected:
  // One row of every cascade table for each unit.
  void FillCascadeTables(const std::vector<std::string>& units) {
    for (const std::string& u : units) {
      // An existing HZDWLB row is replaced, while the other five tables only gain a row. A unit
      // without earlier rows in those five therefore counts exactly 6 in CascadeRows, and one that
      // already had some counts more.
      Db().Exec("delete from HZDWLB where DWZD_BH = ?", {u});
      Db().Exec("insert into HZDWLB (DWZD_BH, LBZD_BH) values (?, '05')", {u});
      Db().Exec("insert into HZDWBB (DWZD_BH, BBZD_BH, BBZD_DATE, DWBB_JSRQ, DWBB_JSSJ, DWBB_JYBZ) "
                "values (?, 'XX', '202603', '20260401', '120000', '0')", {u});
      Db().Exec("insert into HZDWSB (DWZD_BH, BBZD_ORDE) values (?, 'RXX')", {u});
      Db().Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE) "
                "values (?, 'XX', '202603', 'H', 'L')", {u});
      Db().Exec("insert into HZDWGS (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE) "
                "values (?, 'XX', '202603', 'H', 'L')", {u});
      Db().Exec("insert into HZDWJY (DWZD_BH, BBZD_BH, BBZD_DATE, JYGS_ORDE, HZD_ORDE, LZD_ORDE) "
                "values (?, 'XX', '202603', 'J', 'H', 'L')", {u});
    }
  }
  // Adds up the unit's rows over the six tables, by exact code. The condition is passed as SQL
  // text and not as a parameter, so quotes in the code have to be doubled first.
  long long CascadeRows(const std::string& unit) {
    long long n = 0;
    for (const std::string& t : kCascade) n += Db().Count(t, "DWZD_BH = '" + StringReplace(unit) + "'");
    return n;
  }
  // Doubles each single quote for use inside an SQL literal: 0' becomes 0'', and the condition
  // then reads DWZD_BH = '0'''.
  static std::string StringReplace(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out;
  }
  // A person marks `units`, opens the report assignment on the included-reports page, then leaves.
  void AssignForMarked(const std::vector<std::string>& units) {
    // The step runs later, inside the command, when this function has returned, so units is
    // captured by value. BtnQuery opens the TFmSBBB dialog, for which the caller queues its own
    // step.
    desktop.OnForm("TwFmDWZD", [units](TUser& user) {
      MarkCodes(user, "Dbtv", units);
      user.PickTab("PageCtrl", "TabSheetSBBB");
      user.Click("BtnQuery");
      user.Click("BtnExit");
    });
  }
  // Codes of the reports assigned to the unit in one period, sorted so that comparisons don't
  // depend on the order of insertion. The inner join leaves out an assignment whose report id is
  // not in HZBBZD.
  std::vector<std::string> Included(const std::string& unit, const std::string& period = "202603") {
    std::vector<std::string> out;
    for (const auto& row : Db().Query("select B.BBZD_BH from HZDWSB S join HZBBZD B on B.BBZD_ORDE = S.BBZD_ORDE "
                                      "where S.DWZD_BH = ? and B.BBZD_DATE = ? order by B.BBZD_BH",
                                      {unit, period})
                               .Rows)
      out.push_back(std::get<std::string>(row[0]));
    return out;
  }
};

TEST_P(UnitForm, NewUnitGetsItsFieldsAndTheFormClosesOnEsc) {
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    auto& form = static_cast<TwFmDWZD&>(user.Form());
    EXPECT_EQ(form.Caption(), "公司维护");  // the layout's texts in every language
    EXPECT_EQ(form.Dbtv->Format().Levels(), 2);
    // The assignment button is hidden when the form opens, which is why the assignment tests pick
    // the included-reports page before they click it.
    EXPECT_FALSE(form.BtnQuery->Visible());
    SelectCode(user, "Dbtv", "02");
    user.Click("BtnAdd");
    TypeInto(user, "EditBh", "03");
    TypeInto(user, "EditMc", "West Group");
    user.Press("EditMc", VK_RETURN);  // on to the short name, which takes the name
    EXPECT_TRUE(form.EditJc->Focused());
    EXPECT_EQ(form.EditJc->Text(), "West Group");
    user.Click("BtnSave");
    EXPECT_NE(form.Dbtv->FindNode("03"), nullptr);
    user.Press(VK_ESCAPE);
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  // Only the code and the name were typed. The short name came from leaving the name with Enter,
  // and the form supplied the two trailing 1 values and the id checked next.
  EXPECT_EQ(Db().Value("select DWZD_MC || '|' || DWZD_JC || '|' || DWZD_JS || '|' || DWZD_MX from HZDWZD "
                       "where DWZD_BH = '03'"),
            "West Group|West Group|1|1");
  EXPECT_NE(Db().Value("select DWZD_ORDE from HZDWZD where DWZD_BH = '03'"), "");
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(desktop.Forms().size(), 1u);
  EXPECT_EQ(desktop.Forms()[0].Owner, kHostWindow);
  // Esc closes the form with mrCancel, yet the unit stays stored: BtnSave had already written it,
  // and closing does not take it back.
  EXPECT_EQ(desktop.Forms()[0].Result, mrCancel);
  // Equal to the handle given in SetUp, so the command leaves the library's application object as
  // it found it.
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
}

// A new unit is stored whole or not at all, whatever statement, commit or
// begin is refused, and the form says so when not.
TEST_P(UnitForm, AFailureAtAnyStatementStoresTheNewUnitWholeOrNotAtAll) {
  // The new node's presence tells the sweep whether the save succeeded. The map marks column 0 of
  // HZDWZD as an id column, since a new unit gets an id that the test does not choose.
  SweepTreeSave(
      "TwFmDWZD", Dict_DWZD,
      [](TUser& user) {
        SelectCode(user, "Dbtv", "02");
        user.Click("BtnAdd");
        TypeInto(user, "EditBh", "03");
        TypeInto(user, "EditMc", "West Group");
      },
      [](TwwDbTreeView& tree) { return tree.FindNode("03") != nullptr; }, {{"HZDWZD", 0}});
}

// An edited unit keeps its old fields or takes all the new ones, whatever
// statement, commit or begin is refused, and the tree shows the name stored.
TEST_P(UnitForm, AFailureAtAnyStatementSavesTheEditedUnitWholeOrNotAtAll) {
  // The node of 0102 exists whether or not the save succeeds, so its presence proves nothing; the
  // name shown in the tree has to be compared instead.
  SweepTreeSave(
      "TwFmDWZD", Dict_DWZD,
      [](TUser& user) {
        SelectCode(user, "Dbtv", "0102");
        TypeInto(user, "EditMc", "Hangzhou Works");
        TypeInto(user, "EditJc", "Hangzhou");
      },
      [](TwwDbTreeView& tree) { return tree.GetTreeNodeMcFromTree(tree.FindNode("0102")) == "Hangzhou Works"; });
}

TEST_P(UnitForm, EditedUnitKeepsItsCodeAndTakesNameShortNameAndCompanyCode) {
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    SelectCode(user, "Dbtv", "0102");
    TypeInto(user, "EditJc", "杭州");
    user.ClickEditButton("BUCODE");  // the company-code picker
    user.Click("BtnSave");
    user.Click("BtnExit");
  });
  // The picker opens while the unit form's step is still inside ClickEditButton. Steps are matched
  // by form name, so this one runs nested and its OK fills BUCODE before the save.
  desktop.OnForm("TDicHelpForm", [](TUser& user) {
    user.Select("tvDic", 2);  // 2000 北京公司
    user.Click("btnOK");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  EXPECT_EQ(Db().Value("select DWZD_MC || '|' || DWZD_JC || '|' || DWZD_SAPCODE from HZDWZD where DWZD_BH = '0102'"),
            "Hangzhou Co.|杭州|2000");
}

TEST_P(UnitForm, DeletingAUnitRemovesItsRowsFromTheSixTablesAndNoOtherUnits) {
  // A unit whose code ends with another's, and one with a quote in its code.
  Db().Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JC, DWZD_JS, DWZD_MX) "
            "values ('D9', '0''', 'Quote', 'Q', '1', '1')");
  // 01 is both the parent of 0101 and the end of its code, so a clean-up that matched part of a
  // code, and not all of it, would show up in the rows of 01.
  FillCascadeTables({"0101", "01", "0'", "0102"});
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    SelectCode(user, "Dbtv", "0101");
    user.Click("BtnDel");
    SelectCode(user, "Dbtv", "0'");
    user.Click("BtnDel");
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  EXPECT_EQ(Rows("HZDWZD", "DWZD_BH in ('0101', '0''')"), 0);
  EXPECT_EQ(CascadeRows("0101"), 0);
  EXPECT_EQ(CascadeRows("0'"), 0);
  EXPECT_EQ(CascadeRows("01"), 6);
  // At least 6 and not exactly 6, because 0102 has report assignments of its own in the demo data
  // besides the rows added above.
  EXPECT_GE(CascadeRows("0102"), 6);
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(UnitForm, DeletingAParentCascadesEveryDescendantAndTheLastUnitEmptiesTheFields) {
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    auto& form = static_cast<TwFmDWZD&>(user.Form());
    // Only the two top units are selected; 0101, 0102, 0201 and 0202 have to go with their
    // parents. When the last node is gone no record is left to show, so the edits must turn empty.
    for (const char* code : {"01", "02"}) {
      SelectCode(user, "Dbtv", code);
      user.Click("BtnDel");
    }
    EXPECT_EQ(form.Dbtv->Items().GetFirstNode(), nullptr);
    EXPECT_EQ(form.EditJc->Text(), "");
    EXPECT_EQ(form.BUCODE->Text(), "");
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  EXPECT_EQ(Rows("HZDWZD", ""), 0);
  // An empty condition counts the whole table, so this would also catch rows left behind under a
  // descendant's code.
  for (const std::string& t : kCascade) EXPECT_EQ(Rows(t, ""), 0) << t;
}

TEST_P(UnitForm, DeletionTheServerRefusesLeavesTheUnitsData) {
  const long long before = CascadeRows("0101");
  // Without rows to begin with, the comparison at the end would hold even if the refused deletion
  // had cleared the tables.
  ASSERT_GT(before, 0);
  desktop.OnForm("TwFmDWZD", [this](TUser& user) {
    SelectCode(user, "Dbtv", "0101");
    // The fault is set just before the click, so the count starts with the deletion and not with
    // the statements that open the form. Clearing it afterwards keeps it from striking later
    // statements.
    Client().FailStatement(1);  // the server rejects the deletion
    user.Click("BtnDel");
    Client().ClearFaults();
    user.Click("BtnExit");
  });
  desktop.Box(IDOK);  // the tree's own report
  EXPECT_EQ(Dict_DWZD(&param), 0);
  EXPECT_EQ(Rows("HZDWZD", "DWZD_BH = '0101'"), 1);
  EXPECT_EQ(CascadeRows("0101"), before);
}

TEST_P(UnitForm, RefusedCleanUpTakesTheDeletionBackAndSaysSo) {
  FillCascadeTables({"0101"});
  const long long before = CascadeRows("0101");
  std::vector<std::string> nodes;
  desktop.OnForm("TwFmDWZD", [&](TUser& user) {
    auto& form = static_cast<TwFmDWZD&>(user.Form());
    SelectCode(user, "Dbtv", "0101");
    // A unit without descendants has one record deletion, so statement 2 is already in the
    // clean-up. The record is gone at that moment and has to come back with its rows and its tree
    // node.
    Client().FailStatement(2);  // the record's deletion goes through, the first clean-up is refused
    user.Click("BtnDel");
    Client().ClearFaults();
    for (TTreeNode* n = form.Dbtv->Items().GetFirstNode(); n; n = n->GetNext())
      nodes.push_back(form.Dbtv->GetTreeNodeBhFromTree(n));
    user.Click("BtnExit");
  });
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZD(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, lang.Text("TFDWZD_DSC_1"));
  EXPECT_EQ(Boxes()[0].Flags, MB_OK | MB_ICONSTOP);
  EXPECT_EQ(Rows("HZDWZD", "DWZD_BH = '0101'"), 1);
  EXPECT_EQ(CascadeRows("0101"), before);
  EXPECT_NE(std::find(nodes.begin(), nodes.end(), "0101"), nodes.end());
}

TEST_P(UnitForm, DeletionTheServerRefusesInPartCascadesExactlyTheDeletedUnits) {
  FillCascadeTables({"01", "0101", "0102"});
  const long long kept = CascadeRows("0101");
  desktop.OnForm("TwFmDWZD", [this](TUser& user) {
    auto& form = static_cast<TwFmDWZD&>(user.Form());
    SelectCode(user, "Dbtv", "01");
    // The record deletions of the branch all come before the clean-ups, so with three units
    // statement 2 is still a record deletion. Only 0101 is refused; 01 and 0102 go through and are
    // cleaned up.
    Client().FailStatement(2);  // of the three deletions, 0101's
    user.Click("BtnDel");
    Client().ClearFaults();
    std::vector<std::string> nodes;
    for (TTreeNode* n = form.Dbtv->Items().GetFirstNode(); n; n = n->GetNext())
      nodes.push_back(form.Dbtv->GetTreeNodeBhFromTree(n));
    // GetNext visits children as well as siblings, so the list covers the whole tree. 0101 stays
    // in it although its parent 01 is gone.
    EXPECT_EQ(nodes, (std::vector<std::string>{"0101", "02", "0201", "0202"}));
    user.Click("BtnExit");
  });
  desktop.Box(IDOK);  // the refusal
  EXPECT_EQ(Dict_DWZD(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  // One of the three records is left, and the next check pins it to 0101. The row counts then show
  // that the clean-up followed the records really deleted and not the branch selected.
  EXPECT_EQ(Rows("HZDWZD", "DWZD_BH in ('01', '0101', '0102')"), 1);
  EXPECT_EQ(Rows("HZDWZD", "DWZD_BH = '0101'"), 1);
  EXPECT_EQ(CascadeRows("01"), 0);
  EXPECT_EQ(CascadeRows("0102"), 0);
  EXPECT_EQ(CascadeRows("0101"), kept);
}

// Deleting a parent deletes each unit of its branch with its rows in the six
// tables, or keeps the unit with all of them, whatever statement, commit or
// begin is refused; the tree keeps exactly the units still stored.
TEST_P(UnitForm, AFailureAtAnyStatementDeletesEachUnitWholeOrKeepsIt) {
  FillCascadeTables({"01", "0101", "0102"});
  // The 1 is the position of the code in a HZDWZD row, counted from 0, because the id comes first:
  // a row of D9, 0', Quote belongs to unit 0'. Rows of the cascade tables are read from their
  // first column.
  SweepTreeDeletion("TwFmDWZD", Dict_DWZD, "01", {"01", "0101", "0102"}, "HZDWZD", 1, kCascade);
}

TEST_P(UnitForm, UnitAddedAssignedAndDeletedInOneSessionLeavesNoAssignment) {
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    user.Click("BtnAdd");
    TypeInto(user, "EditBh", "03");
    TypeInto(user, "EditMc", "West Group");
    user.Click("BtnSave");
    MarkCodes(user, "Dbtv", {"03"});
    user.PickTab("PageCtrl", "TabSheetSBBB");
    user.Click("BtnQuery");
    // The assignment of LR was stored after the form had loaded the unit, so the clean-up must
    // work on the rows present at deletion and not on what was known when 03 was added.
    SelectCode(user, "Dbtv", "03");
    user.Click("BtnDel");
    user.Click("BtnExit");
  });
  desktop.OnForm("TFmSBBB", [](TUser& user) {
    SelectRows(user, "lvSrc", {"LR"});
    user.Click("sbAdd");
    user.Click("btnOK");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  EXPECT_EQ(Rows("HZDWZD", "DWZD_BH = '03'"), 0);
  EXPECT_EQ(CascadeRows("03"), 0);
  EXPECT_TRUE(Boxes().empty());
}

// Both rounds use the same database and start from the same assignments: 0101 has LR, XJLL and
// ZCFZ, and 0102 has LR and ZCFZ.
TEST_P(UnitForm, AssignmentWritesForEveryMarkedUnitOnOkAndNothingOnCancel) {
  for (int ok : {1, 0}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    AssignForMarked({"0101", "0102"});
    desktop.OnForm("TFmSBBB", [ok](TUser& user) {
      auto& dialog = static_cast<TFmSBBB&>(user.Form());
      EXPECT_EQ(Captions(*dialog.lvDW), (std::vector<std::string>{"0101", "0102"}));
      // Reports included by either unit are not offered; LR is included by both.
      EXPECT_EQ(Captions(*dialog.lvSrc), (std::vector<std::string>{"FYMX", "LR2"}));
      // One row for each pair of unit and report: three from 0101 and two from 0102 make five, so
      // LR and ZCFZ appear twice.
      EXPECT_EQ(Captions(*dialog.lvDest), (std::vector<std::string>{"LR", "LR", "XJLL", "ZCFZ", "ZCFZ"}));
      // The dialog reads its rows by column: the unit rows carry the report id after the name.
      const std::string lr = mvtl::client::DemoReportId("LR", "202603");
      const std::string lr2 = mvtl::client::DemoReportId("LR2", "202603");
      EXPECT_EQ(SubItems(*dialog.lvDest, "LR"), (std::vector<std::string>{"利润表", lr}));
      EXPECT_EQ(SubItems(*dialog.lvDestAll, "LR"), (std::vector<std::string>{"利润表", lr, "1", ""}));
      EXPECT_EQ(SubItems(*dialog.lvSrc, "LR2"), (std::vector<std::string>{"利润表(千元)", lr2}));
      EXPECT_EQ(SubItems(*dialog.lvSrcAll, "LR2"), (std::vector<std::string>{"利润表(千元)", lr2, "1", "2"}));
      SelectRows(user, "lvSrc", {"LR2"});
      user.Click("sbAdd");
      user.Click(ok ? "btnOK" : "btnCancel");
    });
    EXPECT_EQ(Dict_DWZD(&param), 0);
    const std::vector<std::string> with = {"LR", "LR2", "XJLL", "ZCFZ"}, without = {"LR", "XJLL", "ZCFZ"};
    EXPECT_EQ(Included("0101"), ok ? with : without);
    EXPECT_EQ(Included("0102"), ok ? (std::vector<std::string>{"LR", "LR2", "ZCFZ"})
                                    : (std::vector<std::string>{"LR", "ZCFZ"}));
    // Report ids differ by period, so adding LR2 of 202603 must leave the assignments of 202602
    // alone.
    EXPECT_EQ(Included("0101", "202602"), without);
    EXPECT_TRUE(Boxes().empty());
    // Moves reach the server as they are made, inside a transaction that OK commits and Cancel
    // rolls back. Neither way out may leave it open.
    EXPECT_FALSE(Client().InTransaction());
    // Takes LR2 away again after the OK round; otherwise the Cancel round would begin with it
    // already included and its expected lists would not hold.
    Db().Exec("delete from HZDWSB where BBZD_ORDE = ?", {mvtl::client::DemoReportId("LR2", "202603")});
  }
}

TEST_P(UnitForm, AReportOfTwoUnitsMovesAsOneRow) {
  AssignForMarked({"0101", "0102"});
  desktop.OnForm("TFmSBBB", [](TUser& user) {
    auto& dialog = static_cast<TFmSBBB&>(user.Form());
    using Codes = std::vector<std::string>;
    SelectRows(user, "lvDest", {"LR"});  // one of the two LR rows
    user.Click("sbDel");
    // Both LR rows leave although one was clicked, and LR arrives on the other side once. The
    // lists behind the visible ones have to change in step, as the next checks show.
    EXPECT_EQ(Captions(*dialog.lvDest), (Codes{"XJLL", "ZCFZ", "ZCFZ"}));
    EXPECT_EQ(Captions(*dialog.lvSrc), (Codes{"FYMX", "LR", "LR2"}));
    EXPECT_EQ(dialog.lvDestAll->FindCaption(0, "LR", false, true, false), nullptr);
    EXPECT_EQ(Captions(*dialog.lvSrcAll).size(), 3u);
    user.Click("sbDelAll");
    EXPECT_EQ(Captions(*dialog.lvSrc), (Codes{"FYMX", "LR", "LR2", "XJLL", "ZCFZ"}));
    EXPECT_EQ(Captions(*dialog.lvSrcAll).size(), 5u);
    user.Click("sbAddAll");
    // Five rows again, but now one for each report and no longer one for each unit and report:
    // reports added in the dialog count for all its units together.
    EXPECT_EQ(Captions(*dialog.lvDest), (Codes{"FYMX", "LR", "LR2", "XJLL", "ZCFZ"}));
    EXPECT_EQ(Captions(*dialog.lvDestAll).size(), 5u);
    SelectRows(user, "lvDest", {"XJLL"});
    user.Click("sbDel");
    user.Click("btnOK");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  // Both units end with the same list, including FYMX, which neither had before, because each
  // report left on the right is stored for every marked unit.
  const std::vector<std::string> each = {"FYMX", "LR", "LR2", "ZCFZ"};
  EXPECT_EQ(Included("0101"), each);
  EXPECT_EQ(Included("0102"), each);
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(UnitForm, RefusedMoveLeavesTheReportWhereItWasAndSaysWhy) {
  AssignForMarked({"0101", "0102"});
  desktop.OnForm("TFmSBBB", [this](TUser& user) {
    auto& dialog = static_cast<TFmSBBB&>(user.Form());
    SelectRows(user, "lvDest", {"LR", "XJLL"});
    // The fault hits one statement only. LR is moved first and refused, so both its rows stay,
    // while XJLL after it still moves and is stored by OK.
    Client().FailStatement(1);  // LR's removal
    user.Click("sbDel");
    Client().ClearFaults();
    EXPECT_EQ(Captions(*dialog.lvDest), (std::vector<std::string>{"LR", "LR", "ZCFZ", "ZCFZ"}));
    EXPECT_EQ(Captions(*dialog.lvSrc), (std::vector<std::string>{"FYMX", "LR2", "XJLL"}));
    EXPECT_EQ(Captions(*dialog.lvDestAll).size(), 4u);
    user.Click("btnOK");
  });
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZD(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  // The message names the report that stayed and carries the server's own error text.
  EXPECT_EQ(Boxes()[0].Text, lang.Text("DICT_MOVE_REFUSED", "LR", "injected fault"));
  EXPECT_EQ(Included("0101"), (std::vector<std::string>{"LR", "ZCFZ"}));
  EXPECT_EQ(Included("0102"), (std::vector<std::string>{"LR", "ZCFZ"}));
}

TEST_P(UnitForm, FailedCommitOfTheAssignmentIsReported) {
  AssignForMarked({"0102"});
  desktop.OnForm("TFmSBBB", [this](TUser& user) {
    SelectRows(user, "lvSrc", {"XJLL"});
    user.Click("sbAdd");
    // Set after sbAdd, so the insert itself succeeds and only the commit made by OK fails. The
    // added XJLL must then be missing from the database.
    Client().FailNextCommit();
    user.Click("btnOK");
  });
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZD(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, lang.Text("TFDWZD_BSSC_4"));
  EXPECT_EQ(Included("0102"), (std::vector<std::string>{"LR", "ZCFZ"}));
}

TEST_P(UnitForm, RemovingIncludedReportsTouchesTheCurrentUnitOnly) {
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    auto& form = static_cast<TwFmDWZD&>(user.Form());
    MarkCodes(user, "Dbtv", {"0102"});
    // The mark stays on 0102 while 0101 becomes the selected node. Removal goes by the selected
    // node, unlike the assignment, which goes by the marks.
    SelectCode(user, "Dbtv", "0101");
    user.PickTab("PageCtrl", "TabSheetSBBB");
    EXPECT_TRUE(form.BtnNC->Visible());
    EXPECT_EQ(form.SBBB->FieldByName("BBZD_BH")->DisplayLabel(), "报表编号");  // until the first assignment
    SelectGridCodes(user, *form.BBList, {"LR", "XJLL"});
    user.Click("BtnNC");
    // 0101 starts with three reports in this period; removing LR and XJLL leaves ZCFZ.
    EXPECT_EQ(form.SBBB->RecordCount(), 1);
    user.Click("BtnNC");  // nothing selected: only a refresh
    EXPECT_EQ(form.SBBB->RecordCount(), 1);
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  EXPECT_EQ(Included("0101"), (std::vector<std::string>{"ZCFZ"}));
  EXPECT_EQ(Included("0102"), (std::vector<std::string>{"LR", "ZCFZ"}));
  EXPECT_EQ(Included("0101", "202602"), (std::vector<std::string>{"LR", "XJLL", "ZCFZ"}));
}

TEST_P(UnitForm, TypeAheadSearchesWhatIsTypedQuicklyAndStepsOnASlowRepeat) {
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    auto& form = static_cast<TwFmDWZD&>(user.Form());
    double now = 1000;
    // Replaces the form's clock so that the test decides what is quick: keys at the same value
    // belong together, and a step of 100 starts a new search. The lambda refers to a local
    // variable, so keys are pressed only within this step.
    form.Ticks = [&now] { return now; };
    SelectCode(user, "Dbtv", "0201");  // LR, LR2, ZCFZ
    user.PickTab("PageCtrl", "TabSheetSBBB");
    auto code = [&] { return form.SBBB->FieldByName("BBZD_BH")->AsString(); };
    user.Press("BBList", 'Z');
    EXPECT_EQ(code(), "ZCFZ");
    now += 100;  // slow: a new search
    user.Press("BBList", 'L');
    EXPECT_EQ(code(), "LR");
    now += 100;  // slow, and the row begins with it: the next row
    user.Press("BBList", 'L');
    EXPECT_EQ(code(), "LR2");
    // Moving to the next match replaces the selected row and does not add to the selection, so a
    // following removal takes one report only.
    EXPECT_EQ(form.BBList->SelectedList().size(), 1u);
    now += 100;
    // The clock moved once before the loop and stands still during it, so the three keys build one
    // text. L alone would match LR as well; the whole text settles on LR2.
    for (char ch : {'L', 'R', '2'}) user.Press("BBList", ch);  // quick: "LR2"
    EXPECT_EQ(code(), "LR2");
    EXPECT_EQ(form.TypeAhead.Text, "LR2");
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
}

TEST_P(UnitForm, TypedPrefixStaysOnItsFirstRowAndARepeatedInitialCycles) {
  desktop.OnForm("TwFmDWZD", [](TUser& user) {
    auto& form = static_cast<TwFmDWZD&>(user.Form());
    double now = 1000;
    form.Ticks = [&now] { return now; };
    auto code = [&] { return form.SBBB->FieldByName("BBZD_BH")->AsString(); };
    auto type = [&](const std::string& keys) {
      // The clock moves once for each string, so its keys form one search and separate strings
      // never join.
      now += 100;  // slow: a new search
      for (char ch : keys) user.Press("BBList", static_cast<Word>(ch));
    };
    SelectCode(user, "Dbtv", "0201");  // LR, LR2, ZCFZ
    user.PickTab("PageCtrl", "TabSheetSBBB");
    struct TStep {
      const char* Keys;
      const char* Row;
    };
    // The first initial takes the row the grid rests on when it matches.
    for (const TStep& step : {TStep{"L", "LR"}, TStep{"L", "LR2"}, TStep{"L", "LR"}, TStep{"LR", "LR"},
                              TStep{"Z", "ZCFZ"}, TStep{"Z", "ZCFZ"}, TStep{"LR", "LR"}, TStep{"L", "LR"}}) {
      type(step.Keys);
      EXPECT_EQ(code(), step.Row) << step.Keys;
    }
    // "XJ" stays on XJLL, so the removal takes XJLL.
    SelectCode(user, "Dbtv", "0101");  // LR, XJLL, ZCFZ
    type("XJ");
    EXPECT_EQ(code(), "XJLL");
    // Type-ahead also selects the row it lands on, and BtnNC removes the selected rows. Had J
    // started a new search or moved on, another report would be removed.
    user.Click("BtnNC");
    user.Click("BtnExit");
  });
  EXPECT_EQ(Dict_DWZD(&param), 0);
  EXPECT_EQ(Included("0101"), (std::vector<std::string>{"LR", "ZCFZ"}));
}

TEST_P(UnitForm, UnreadableDictionaryEndsInTheDictionaryWarning) {
  // With the table gone the form cannot load its tree. The command still returns 0, shows one
  // warning and opens no form.
  Db().Exec("drop table HZDWZD");
  desktop.Box(IDOK);
  EXPECT_EQ(Dict_DWZD(&param), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, lang.Text("Public_10"));
  // The flags hold the button set as well as the icon, so the mask leaves just the icon to
  // compare.
  EXPECT_EQ(Boxes()[0].Flags & MB_ICON_MASK, MB_ICONWARNING);
  EXPECT_TRUE(desktop.Forms().empty());
  EXPECT_EQ(LibraryApplication().Handle(), kLibraryWindow);
}

}  // namespace

MVTL_DB_TEST(UnitForm);
