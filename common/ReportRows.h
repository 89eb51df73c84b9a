// The rows the receiving engine and the formula importer walk: the selected
// rows of the confirmed dialog's unit and report lists (a report row: caption
// the report code, first sub-item its name).
#pragma once

#include <string>
#include <vector>

class TListItem;
class TListView;
class TProgressDlg;
class TStringList;

// The selected rows of `list` top to bottom; none without a list.
std::vector<TListItem*> SelectedRows(TListView* list);

// A report row's name ("" without a sub-item).
std::string ReportName(const TListItem* row);

// The start of a run over the selected units and reports: the log (when
// there is one) emptied down to `title` and the rule, the progress window
// sized for every unit-report pair and shown. Returns the selected units.
std::vector<TListItem*> StartReportRun(TListView* units, TListView* reports, const std::string& title,
                                       TProgressDlg& progress, TStringList* log);

// A unit whose data cannot be read: every selected report of `reports` gets
// the progress text `promptPrefix` + "unit][report]name", a failed log line
// with `message` (when there is a log) and a progress step.
void LogUnitSkipped(TListView* reports, const std::string& unitCode, const std::string& promptPrefix,
                    const std::string& message, TProgressDlg& progress, TStringList* log);
