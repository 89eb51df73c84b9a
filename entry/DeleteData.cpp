/*
 * Deletes the stored rows of chosen owners and reports for two commands that differ only in their
 * dialog class and in the TStoredDeletion they hand over. RunWithDialog creates the dialog and
 * passes it to RunStoredDeletion, which shows it, asks for confirmation and then handles each pair
 * of owner and report in turn. TReportWalk hides whether the reports come from grid bookmarks or
 * from table entries. Bookmarks move the dialog's own datasets, so the dialog has to live until
 * the last pair is done.
 */
#include "entry/DeleteData.h"

#include <memory>
#include <vector>

#include "common/SqlText.h"
#include "entry/CommandFrame.h"
#include "entry/SelectionDialog.h"
#include "platform/client/AppClient.h"
#include "platform/grelm/Dwbbdlg.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/Application.h"

namespace {

// The dialog's selections are released however the batch ends.
class TSelectionRelease {
 public:
  explicit TSelectionRelease(TGrelmSelectDlg& dialog) : FDialog(dialog) {}
  ~TSelectionRelease() {
    // Destructors are noexcept by default, so an exception leaving this one would end the process.
    try {
      FDialog.Delete();
    } catch (...) {
    }
  }
  TSelectionRelease(const TSelectionRelease&) = delete;
  TSelectionRelease& operator=(const TSelectionRelease&) = delete;

 private:
  TGrelmSelectDlg& FDialog;
};

struct TReportRef {
  std::string Code, Date, Name;
};

// The reports of one owner, positioned one by one: the report grid's
// selection, or the table entries of the category dialog.
class TReportWalk {
 public:
  // Must be built after Execute, because the marks are read once, here. The cast gives null for a
  // dialog that is not a TOpenLbTabDailog, and that null selects the bookmark path below.
  explicit TReportWalk(TGrelmSelectDlg& dialog)
      : FDialog(dialog), FEntries(dynamic_cast<TOpenLbTabDailog*>(&dialog)), FMarks(dialog.SelectedReports()) {}

  std::size_t Count() const { return FEntries ? FEntries->Tabs.size() : FMarks.size(); }

  // `i` must be below Count(). On the bookmark path the call moves ReportData; the texts are
  // returned as copies and outlast the next move.
  TReportRef At(std::size_t i) const {
    if (FEntries) {
      const TLbTabEntry& entry = FEntries->Tabs[i];
      return {entry.ReportCode, entry.ReportDate, entry.ReportName};
    }
    TDataSet& data = *FDialog.ReportData;
    data.GotoBookmark(FMarks[i]);
    return {data.FieldByName("BBZD_BH")->AsString(), data.FieldByName("BBZD_DATE")->AsString(),
            data.FieldByName("BBZD_MC")->AsString()};
  }

 private:
  TGrelmSelectDlg& FDialog;
  TOpenLbTabDailog* FEntries;
  std::vector<TBookmark> FMarks;
};

template <class Dialog>
std::int32_t RunWithDialog(TCommandFrame& frame, const TStoredDeletion& deletion) {
  TSelectionDialogHold<Dialog> dialog;
  return RunStoredDeletion(frame, *dialog, deletion);
}

}  // namespace

// The values follow the field order of TStoredDeletion. All seven are strings, so a swapped pair
// would still compile.
TStoredDeletion UnitDataDeletion() {
  return {"MVTLMS_MTVLD_1", "MVTLMS_MTVLD_2", "MVTLMS_MTVLD_3", "MVTLMS_MTVLD_4", "HZDWQX", "HZDWSJ", "DWZD_BH"};
}

TStoredDeletion DepartmentDataDeletion() {
  return {"Public_38", "Public_39", "Public_40", "MVTLMS_MTVLD_4", "HZBMQX", "RPTBMSJ", "BMZD_BH"};
}

std::int32_t RunStoredDeletion(TCommandFrame& frame, TGrelmSelectDlg& dialog, const TStoredDeletion& deletion) {
  TAppClient& client = frame.Client();
  TSelectionRelease release(dialog);
  dialog.AppClient = &client;
  dialog.SetCaption(frame.Text(deletion.CaptionKey));
  const std::string question = frame.Text(deletion.QuestionKey);
  if (!dialog.Execute()) return 0;
  if (frame.HostBox(question, MB_YESNO | MB_ICONWARNING) != IDYES) return 0;

  const std::vector<TBookmark> owners = dialog.SelectedOwners();
  const TReportWalk reports(dialog);
  const std::string table = deletion.Table + YearSuffix(client);

  auto progress = std::make_unique<TProgressDlg>(nullptr);  // no owner
  THourglass hourglass;
  // 3 owners and 4 reports give 12 steps; with either list empty the loops below do nothing.
  progress->FSetMax(static_cast<int>(owners.size() * reports.Count()));
  progress->FSetStep(1);
  progress->Show();

  int refused = 0;
  TDataSet& ownerData = *dialog.OwnerData;
  for (TBookmark owner : owners) {
    for (std::size_t i = 0; i < reports.Count(); ++i) {
      ownerData.GotoBookmark(owner);
      const std::string ownerCode = ownerData.Fields(0)->AsString();
      const TReportRef report = reports.At(i);
      const std::string prompt = frame.Text(deletion.PromptKey, report.Code, ownerCode, report.Name);
      progress->FSetPrompt(prompt);
      // Stepped before the rights check, so a refused pair counts too and the bar still reaches
      // its maximum.
      progress->StepIt();
      if (!client.GetUserGran(deletion.RightsTable, ownerCode, "3")) {
        frame.HostBox(frame.Text(deletion.RefusalKey, prompt), MB_OK | MB_ICONWARNING);
        continue;
      }
      // For units, owner 0101, report R1 and date 202401 select the HZDWSJ rows where all three
      // columns match. A false result is counted and the loop goes on with the next pair.
      if (!client.ExecSql("delete from " + table + " where " + deletion.OwnerColumn + " = " + QuoteLiteral(ownerCode) +
                          " and BBZD_BH = " + QuoteLiteral(report.Code) +
                          " and BBZD_DATE = " + QuoteLiteral(report.Date)))
        ++refused;
    }
  }
  progress.reset();
  // Data the user believes gone but still stored must not pass in silence.
  if (refused > 0) frame.Box(frame.Text("MVTLMS_MTVLD_5", std::to_string(refused)), MB_OK | MB_ICONWARNING);
  return 0;
}

std::int32_t RunDeleteDWSJ(TCommandFrame& frame) { return RunWithDialog<TDwbbDlg>(frame, UnitDataDeletion()); }

std::int32_t RunDeleteDeptSJ(TCommandFrame& frame) {
  return RunWithDialog<TOpenDeptRptDlg>(frame, DepartmentDataDeletion());
}
