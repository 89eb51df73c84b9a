// The statement sweep of a deletion command: owners and reports chosen in
// its selection dialog, the question answered Yes. Each owner's report is
// deleted whole or kept whole, whatever statement is refused, and the
// refusals told at the end count exactly the reports kept. Every chosen
// owner and report must have rows, so a kept one can be told apart.
// Header-only, as the English texts are found through MVTL_SOURCE_DIR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/HostParam.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/TestDesktop.h"
#include "tests/support/GridSelection.h"
#include "tests/support/StatementSweep.h"
#include "tests/support/TestLang.h"

struct TDeletionCase {
  const char* Name;
  TCommand Command;
  int Kind;
  const char* Dialog;
  const char* Table;
  const char* OwnerColumn;
  std::vector<std::string> Owners, Reports;
};

inline void SweepDeletion(TTestDb& db, TTestDesktop& desktop, TTestLang& lang, THostParam& param,
                          const TDeletionCase& c) {
  SCOPED_TRACE(c.Name);
  auto run = [&] {
    const std::size_t shown = desktop.Boxes().size();
    param.Kind = c.Kind;
    c.Command(&param);
    TStoredUnits deleted;
    int kept = 0;
    for (const std::string& owner : c.Owners)
      for (const std::string& report : c.Reports) {
        if (db.Count(c.Table, std::string(c.OwnerColumn) + " = '" + owner + "' and BBZD_BH = '" + report +
                                  "' and BBZD_DATE = '202603'") == 0)
          deleted.insert(owner + "\t" + report);
        else
          ++kept;
      }
    // After the question, one box at most: the refusals, or the failure of
    // a refused query, which says the command failed instead.
    const auto boxes = desktop.Boxes();
    const std::string told = boxes.size() > shown + 1 ? boxes.back().Text : "";
    if (told.empty() || boxes.back().Flags != (MB_OK | MB_ICONSTOP)) {
      EXPECT_EQ(told, kept ? lang.Text("MVTLMS_MTVLD_5", std::to_string(kept)) : "");
    }
    return deleted;
  };
  SweepStatements(db, {.Run = run,
                       .UnitOf = OwnerReportUnits({c.Table}),
                       .Prepare =
                           [&] {
                             desktop.OnForm(c.Dialog, Choose(c.Owners, c.Reports));
                             desktop.Box(IDYES);
                             desktop.Box(IDOK);
                           },
                       .Desktop = &desktop});
}
