#include "checking/Sbjc.h"

#include <string>
#include <vector>

#include "checking/Chkimpdata.h"
#include "entry/CommandFrame.h"
#include "platform/client/AppClient.h"
#include "platform/grelm/Dwbbdlg.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBClient.h"

namespace {

struct TPickedReport {
  std::string Code;
  std::string Name;
};

// The user's choice in the selection dialog, which the frame holds; false
// when it was cancelled, empty or failed, which ends the command without a word.
bool PickUnitsAndReports(TCommandFrame& frame, TDwbbDlg*& dialog, std::vector<std::string>& units,
                         std::vector<TPickedReport>& reports) {
  try {
    dialog = &frame.Create<TDwbbDlg>(nullptr);
    dialog->AppClient = &frame.Client();
    dialog->SetCaption(frame.Text("MVTLMS_MTVLS_1"));
    if (!dialog->Execute()) return false;
    TDataSet& unitSet = *dialog->OwnerData;
    for (TBookmark mark : dialog->SelectedOwners()) {
      unitSet.GotoBookmark(mark);
      units.push_back(unitSet.Fields(0)->AsString());
    }
    TDataSet& reportSet = *dialog->ReportData;
    for (TBookmark mark : dialog->SelectedReports()) {
      reportSet.GotoBookmark(mark);
      reports.push_back({reportSet.FieldByName("BBZD_BH")->AsString(), reportSet.FieldByName("BBZD_MC")->AsString()});
    }
  } catch (...) {
    return false;
  }
  return !units.empty() && !reports.empty();
}

}  // namespace

std::int32_t RunSBJC(TCommandFrame& frame) {
  TAppClient& client = frame.Client();
  TDwbbDlg* dialog = nullptr;
  std::vector<std::string> units;
  std::vector<TPickedReport> reports;
  if (PickUnitsAndReports(frame, dialog, units, reports)) {
    Screen().SetCursor(crHourGlass);
    TProgressDlg& progress = frame.Create<TProgressDlg>(nullptr);
    // No format-change file is read by the batch: the folder stays empty.
    TChkImpData& checker = frame.Create<TChkImpData>(&client, std::string());
    progress.FSetMax(static_cast<int>(units.size() * reports.size()));
    progress.FSetStep(1);
    progress.Show();
    try {
      for (const std::string& unit : units) {
        for (const TPickedReport& report : reports) {
          progress.FSetPrompt(frame.Text("MVTLMS_MTVLS_2", report.Code, unit, report.Name));
          checker.DoCheck(report.Code, unit, std::string());
          progress.StepIt();
        }
      }
    } catch (const std::exception& e) {
      frame.Box(frame.Text("MVTLMS_MTVLS_3", progress.Prompt(), e.what()), MB_OK | MB_ICONSTOP);
    }
    // The findings so far are still offered when the batch stopped early.
    frame.Destroy(&progress);
    frame.Destroy(&checker);
    Screen().SetCursor(crDefault);
  }
  if (dialog) {
    try {
      dialog->Delete();
    } catch (...) {
    }
    frame.Destroy(dialog);
  }
  return 0;
}
