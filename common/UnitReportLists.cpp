/*
 * Fills a dialog's unit list from description files and derives the report list from whichever
 * units are selected. The unit rows hold plain pointers to records owned here, so rows and records
 * have to be added and removed together. Attach must run before anything else, because the other
 * methods use the lists and boxes without a null check. Selection changes arrive through the
 * handlers, which rebuild the report list from scratch.
 */
#include "common/UnitReportLists.h"

#include "common/SubmissionPackage.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

void SelectAllItems(TListView* list, bool selected) {
  for (int i = 0; i < list->Items().Count(); ++i) list->Items().Item(i)->SetSelected(selected);
}

std::unique_ptr<TDW> UnitFromDescription(const TSubmissionDescription& description) {
  auto unit = std::make_unique<TDW>();
  unit->Version = description.Version;
  unit->UnitCode = description.UnitCode;
  unit->UnitName = description.UnitName;
  unit->ReportDate = description.ReportDate;
  unit->DataFile = description.DataFile;
  unit->Reports = description.Reports;
  for (const TSBBB& report : description.Reports) unit->AllReportCodes.push_back(report.ReportCode);
  return unit;
}

void TUnitReportLists::Attach(TListView* units, TListView* reports, TCheckBox* allUnits, TCheckBox* allReports,
                              TCodeMatch match) {
  FUnitList = units;
  FReportList = reports;
  FAllUnits = allUnits;
  FAllReports = allReports;
  FMatch = match;
}

TDW& TUnitReportLists::AddUnit(std::unique_ptr<TDW> unit) {
  // The reference is taken before the pointer is moved away. The record itself stays at its heap
  // address while FUnits grows, so the pointer stored in the row remains valid.
  TDW& record = *unit;
  FUnits.push_back(std::move(unit));
  TListItem* row = FUnitList->Items().Add();
  row->SetCaption(record.UnitCode);
  row->SubItems().Add(record.UnitName);
  row->SetData(&record);
  return record;
}

void TUnitReportLists::ClearUnits() {
  // Rows go first: they point into the records that the next line frees.
  FUnitList->Items().Clear();
  FUnits.clear();
}

void TUnitReportLists::RebuildReportList() {
  FReportList->Items().Clear();
  for (TListItem* row : FUnitList->SelectedItems()) {
    if (!row->Data()) continue;
    for (const TSBBB& report : static_cast<TDW*>(row->Data())->Reports) {
      bool listed = false;
      // A code already listed is skipped, so when two units name the same report differently, the
      // name from the upper unit row is shown.
      for (int j = 0; j < FReportList->Items().Count() && !listed; ++j) {
        const std::string& code = FReportList->Items().Item(j)->Caption();
        listed = FMatch == TCodeMatch::IgnoreCase ? SameText(code, report.ReportCode) : code == report.ReportCode;
      }
      if (listed) continue;
      TListItem* item = FReportList->Items().Add();
      item->SetCaption(report.ReportCode);
      item->SubItems().Add(report.ReportName);
    }
  }
  FAllReports->SetChecked(false);
}

void TUnitReportLists::ListDescriptions(const std::vector<std::string>& files, TCodePage cp,
                                        const std::string& defaultReportName,
                                        const std::function<std::string(const std::string&)>& prompt,
                                        const std::function<void(TDW&)>& adjust) {
  FReportList->Items().Clear();
  ClearUnits();
  TProgressDlg progress(nullptr);
  progress.FSetMax(static_cast<int>(files.size()));
  progress.FSetStep(1);
  progress.Show();
  for (const std::string& file : files) {
    progress.FSetPrompt(prompt(file));
    TSubmissionDescription description;
    if (!ReadSubmissionDescription(file, cp, defaultReportName, description)) continue;
    std::unique_ptr<TDW> unit = UnitFromDescription(description);
    // `adjust` may be empty, `prompt` may not. The change has to come before AddUnit, which copies
    // the code and name into the row; a later change to them would not show in the list.
    if (adjust) adjust(*unit);
    AddUnit(std::move(unit));
    progress.StepIt();
  }
}

void TUnitReportLists::UnitsMouseUp(TMouseButton button, TShiftState shift) {
  // A click with Shift or Ctrl held leaves the report list as it is; UnitsKeyUp, which does not
  // look at the key, rebuilds it on a key release.
  if (button != mbLeft || (shift & (ssShift | ssCtrl)) != 0) return;
  RebuildReportList();
  FAllUnits->SetChecked(false);
}

void TUnitReportLists::UnitsKeyUp() {
  RebuildReportList();
  FAllUnits->SetChecked(false);
}

void TUnitReportLists::AllUnitsClicked() {
  // The box is the source of the selection here, so unlike the mouse and key handlers this one
  // leaves it as the user set it.
  SelectAllItems(FUnitList, FAllUnits->Checked());
  RebuildReportList();
}

void TUnitReportLists::AllReportsClicked() { SelectAllItems(FReportList, FAllReports->Checked()); }
