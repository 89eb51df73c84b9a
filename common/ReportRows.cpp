/*
 * Prepares a run over the selected units and reports and accounts for a unit that has to be passed
 * over, keeping the progress window and the optional log in step.
 */
#include "common/ReportRows.h"

#include "common/LogLines.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StringList.h"

std::vector<TListItem*> SelectedRows(TListView* list) {
  return list ? list->SelectedItems() : std::vector<TListItem*>();
}

std::string ReportName(const TListItem* row) {
  return row->SubItems().Count() > 0 ? row->SubItems()[0] : std::string();
}

std::vector<TListItem*> StartReportRun(TListView* units, TListView* reports, const std::string& title,
                                       TProgressDlg& progress, TStringList* log) {
  if (log) {
    log->Clear();
    log->Add(title);
    log->Add(LogRuleLine());
  }
  std::vector<TListItem*> rows = SelectedRows(units);
  // The maximum is the number of unit-report pairs: 3 units and 4 reports give 12 steps.
  // LogUnitSkipped steps once per selected report, so a skipped unit still uses up its share of 4.
  progress.FSetMax(static_cast<int>(rows.size() * SelectedRows(reports).size()));
  progress.FSetStep(1);
  progress.Show();
  return rows;
}

void LogUnitSkipped(TListView* reports, const std::string& unitCode, const std::string& promptPrefix,
                    const std::string& message, TProgressDlg& progress, TStringList* log) {
  for (TListItem* row : SelectedRows(reports)) {
    progress.FSetPrompt(promptPrefix + unitCode + "][" + row->Caption() + "]" + ReportName(row));
    if (log) log->Add(LogLine(unitCode, row->Caption(), "", message, false));
    progress.StepIt();
  }
}
