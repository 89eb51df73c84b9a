// What the dictionary forms' tests share: a demo database on each backend,
// the English texts, a scripted desktop, the host's application object, the
// record the host passes, and a few gestures on the trees and lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/LibApp.h"
#include "platform/HostParam.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ScriptedDesktop.h"
#include "platform/yelbrix/DbTreeView.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

extern "C" {
std::int32_t Dict_DWZD(THostParam* param);
std::int32_t Dict_DeptZD(THostParam* param);
std::int32_t Dict_LBZD(THostParam* param);
}

inline constexpr THandle kHostWindow = 4343;
inline constexpr THandle kLibraryWindow = 78;

class DictionaryTest : public DbTest {
 protected:
  void SetUp() override {
    desktop.OnFailure = [](const std::string& message) { ADD_FAILURE() << message; };
    host.SetHandle(kHostWindow);
    PlatformApplication().SetHandle(kHostWindow);
    LibraryApplication().SetHandle(kLibraryWindow);
    TAppClient& client = Client();
    client.MultLang = &lang.Lang();
    client.MsgCaption = "Mosvantrel";
    param.HostApp = &host;
    param.AppClient = &client;
  }
  void TearDown() override {
    LibraryApplication().SetHandle(0);
    PlatformApplication().SetHandle(0);
    DbTest::TearDown();
  }
  long long Rows(const std::string& table, const std::string& where) { return Db().Count(table, where); }
  std::vector<TDesktopRecord> Boxes() const { return desktop.Boxes(); }

  TTestLang lang{TTestLang::kEnglish};
  TApplication host{"host"};
  THostParam param{};
  ScriptedDesktop desktop;
  TDesktopScope scope{desktop};
};

// A person selects the node of a code in the tree.
inline void SelectCode(TUser& user, const std::string& tree, const std::string& code) {
  auto& view = user.Get<TwwDbTreeView>(tree);
  TTreeNode* node = view.FindNode(code);
  ASSERT_NE(node, nullptr) << code;
  user.Select(tree, node->AbsoluteIndex());
}

// A person marks the nodes of codes (Space on each selected node).
inline void MarkCodes(TUser& user, const std::string& tree, const std::vector<std::string>& codes) {
  for (const std::string& code : codes) {
    SelectCode(user, tree, code);
    user.Press(tree, VK_SPACE);
  }
}

// A person types into an edit (replacing its text).
inline void TypeInto(TUser& user, const std::string& edit, const std::string& text) { user.Type(edit, text); }

// A person Ctrl-clicks the rows of a list view whose captions are `codes`.
inline void SelectRows(TUser& user, const std::string& list, const std::vector<std::string>& codes) {
  auto& view = user.Get<TListView>(list);
  bool first = true;
  for (const std::string& code : codes) {
    TListItem* item = view.FindCaption(0, code, false, true, false);
    ASSERT_NE(item, nullptr) << code;
    user.ClickRow(list, item->Index(), first ? 0 : ssCtrl);
    first = false;
  }
}

inline std::vector<std::string> Captions(TListView& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items()[i]->Caption());
  return out;
}

// A person clicks the grid rows whose BBZD_BH are `codes` (first plainly, then Ctrl).
inline void SelectGridCodes(TUser& user, TwwDBGrid& grid, const std::vector<std::string>& codes) {
  TDataSet& data = *grid.DataSet();
  bool first = true;
  for (const std::string& code : codes) {
    ASSERT_TRUE(data.Locate("BBZD_BH", {TValue(code)})) << code;
    const int row = data.RecNo();
    user.Act(grid, [&] { grid.UserClickCell(row, 0, first ? 0 : ssCtrl); });
    first = false;
  }
}
