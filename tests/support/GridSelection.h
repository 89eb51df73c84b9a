// Gestures on data grids and the owner-and-report selection dialog, for the
// tests of commands that ask which owners and reports to work on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/grelm/SelectDlg.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ScriptedDesktop.h"

// A person clicks the rows whose `field` (by default the first) holds
// `codes`, the first plainly and the others with Ctrl, so the grid's
// selection list has them in this order.
inline void SelectCodes(TUser& user, TwwDBGrid& grid, const std::vector<std::string>& codes,
                        const std::string& field = "") {
  TDataSet& data = *grid.DataSet();
  const std::string key = field.empty() ? data.Fields(0)->FieldName() : field;
  bool first = true;
  for (const std::string& code : codes) {
    ASSERT_TRUE(data.Locate(key, {TValue(code)})) << code;
    const int row = data.RecNo();
    user.Act(grid, [&] { grid.UserClickCell(row, 0, first ? 0 : ssCtrl); });
    first = false;
  }
}

// A selection step: owners and reports chosen by code, then OK.
inline ScriptedDesktop::TStep Choose(std::vector<std::string> owners, std::vector<std::string> reports,
                                     std::function<void(TUser&)> before = nullptr) {
  return [owners, reports, before](TUser& user) {
    auto& dialog = static_cast<TGrelmSelectDlg&>(user.Form());
    if (before) before(user);
    SelectCodes(user, *dialog.OwnerGrid, owners);
    SelectCodes(user, *dialog.ReportGrid, reports);
    user.Click("btnOK");
  };
}
