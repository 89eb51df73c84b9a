/*
 * Runs the host's tab dialog and, once the user confirms, works through each pairing of a chosen
 * owner with a chosen report tab. RunCount hands the dialog and report object to a TCountRun,
 * whose Run copies the user's choices before any work starts. A first pass has the client
 * consolidate the data, and a second, made only if asked for and only after the first succeeded,
 * opens, calculates and saves the reports through the host's report object. Both passes move the
 * dialog's owner dataset by bookmark, so the dialog's selection is released only when Run ends.
 */
#include "entry/Count.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/LibApp.h"
#include "entry/CommandFrame.h"
#include "platform/client/AppClient.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/havix/AutoOpenBO.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/Application.h"

namespace {

// The dialog stays the host's; whatever way the run ends, it is left with its
// run flag and mode cleared and its selection released, once.
class TDialogRelease {
 public:
  explicit TDialogRelease(TOpenLbTabDailog& dialog) : FDialog(dialog) {}
  // A destructor is noexcept by default, so an exception escaping from Delete would end the
  // process; hence the catch.
  ~TDialogRelease() {
    FDialog.RunFlag = 0;
    FDialog.CountMode = 0;
    try {
      FDialog.Delete();
    } catch (...) {
      // The host's dialog failing its own clean-up leaves nothing for us to undo.
    }
  }
  TDialogRelease(const TDialogRelease&) = delete;
  TDialogRelease& operator=(const TDialogRelease&) = delete;

 private:
  TOpenLbTabDailog& FDialog;
};

std::unique_ptr<TProgressDlg> NewProgress(int max) {
  auto progress = std::make_unique<TProgressDlg>(nullptr);  // no owner
  progress->FSetMax(max);
  progress->FSetStep(1);
  return progress;
}

class TCountRun {
 public:
  TCountRun(TCommandFrame& frame, TOpenLbTabDailog& dialog, THostObject* reportObject)
      : FFrame(frame), FDialog(dialog), FReportObject(reportObject) {}

  // The release object is declared first, so it also covers a cancelled dialog and an exception
  // from Execute.
  void Run() {
    TDialogRelease release(FDialog);
    FDialog.RunFlag = 1;
    FDialog.SetCaption(FFrame.Text("MVTLMS_MVTLC_1"));
    const bool confirmed = FDialog.Execute();
    FDialog.RunFlag = 0;
    if (!confirmed) return;

    const bool recalculate = FDialog.Recalculate != 0;
    FMode = FDialog.CountMode;
    FOwners = FDialog.SelectedOwners();
    // TabCount is bounded at both ends before it is used as a length: with three Tabs, -1 gives 0
    // and 5 gives 3.
    const auto count = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(FDialog.TabCount, 0)), 0,
                                               FDialog.Tabs.size());
    FEntries.assign(FDialog.Tabs.begin(), FDialog.Tabs.begin() + static_cast<std::ptrdiff_t>(count));

    if (!Consolidate()) return;
    if (recalculate) Recalculate();
  }

 private:
  // One progress step per owner and tab pair: 3 owners with 4 tabs give 12.
  int Max() const { return static_cast<int>(FOwners.size() * FEntries.size()); }

  // First pass; false when it failed (the user has been told).
  bool Consolidate() {
    TAppClient& client = FFrame.Client();
    // Both strings live outside the block so that the warning can still name the pair in hand and
    // the reason after the progress window is gone.
    std::string prompt;
    std::string failure;
    {
      THourglass hourglass;
      auto progress = NewProgress(Max());
      try {
        progress->Show();
        TDataSet& owners = *FDialog.OwnerData;
        for (TBookmark owner : FOwners) {
          owners.GotoBookmark(owner);
          const std::string code = owners.Fields(0)->AsString();
          for (const TLbTabEntry& entry : FEntries) {
            prompt = FFrame.Text("MVTLMS_MVTLC_2", code, entry.ReportCode, entry.ReportName);
            progress->FSetPrompt(prompt);
            // A skipped entry still takes its step, which keeps the bar in line with Max.
            if (entry.Skip == 0) client.CountData(code, "", entry.ReportDate, entry.ReportCode, FMode);
            progress->StepIt();
          }
        }
        return true;
      } catch (const std::exception& e) {
        failure = e.what();
      } catch (...) {
        failure = FFrame.Text("TCF_SUF_1");
      }
    }  // progress window closed and cursor back before the warning
    // Ending in silence would leave the user believing every owner was consolidated.
    FFrame.Box(FFrame.Text("MVTLMS_MVTLC_7", prompt, failure), MB_OK | MB_ICONWARNING);
    return false;
  }

  // The warnings of the second pass carry the caption of the report object's client.
  void Warn(const TAutoOpenBO* report, const std::string& key, const std::string& prompt) {
    const TAppClient* client = report && report->AppClient ? report->AppClient : &FFrame.Client();
    LibraryApplication().MessageBox(FFrame.Text(key, prompt), client->MsgCaption, MB_OK | MB_ICONWARNING);
  }

  // Skip is not looked at here, so tabs left out of the consolidation are recalculated too. A
  // report that cannot be opened or changed costs only its own pair, while an exception ends the
  // whole pass.
  void Recalculate() {
    auto* report = dynamic_cast<TAutoOpenBO*>(FReportObject);
    auto progress = NewProgress(Max());
    progress->FSetTimeEstimate(-1.01f);
    std::string prompt;
    try {
      if (!report) throw Exception("no report object");  // ends the pass with its warning
      progress->Show();
      TDataSet& owners = *FDialog.OwnerData;
      for (TBookmark owner : FOwners) {
        owners.GotoBookmark(owner);
        const std::string code = owners.Fields(0)->AsString();
        const std::string name = owners.Fields(1)->AsString();
        for (const TLbTabEntry& entry : FEntries) {
          // Closes the previous pair's report before the fields are set for the next one.
          report->Close();
          report->OwnerCode = code;
          report->OwnerName = name;
          report->EntryKey = entry.Key;
          report->ReportCode = entry.ReportCode;
          report->ReportDate = entry.ReportDate;
          report->ReportName = entry.ReportName;
          report->OpenReadOnly = 0;
          report->Hidden = 1;
          report->DataKind = 0;
          prompt = FFrame.Text("MVTLMS_MVTLC_3", entry.ReportCode, code, entry.ReportName);
          progress->FSetPrompt(prompt);
          progress->StepIt();
          if (!report->Open(1)) {
            Warn(report, "MVTLMS_MVTLC_5", prompt);
            continue;
          }
          TDataObjectFrame* opened = report->DataObjectFrame();
          // The null test must stay first, as the other tests go through the pointer.
          if (!opened || opened->GetReadOnly() || !opened->SheetReady || !opened->FormulasReady) {
            Warn(report, "MVTLMS_MVTLC_4", prompt);
            continue;
          }
          opened->Calculate(0);
          opened->SaveHavix(0);
        }
      }
      report->Close();
    } catch (...) {
      // A second failure while closing is swallowed so that the warning below still appears.
      if (report) {
        try {
          report->Close();
        } catch (...) {
        }
      }
      // The prompt is read before the reset because it comes from the progress window, which must
      // be gone before the box opens.
      prompt = progress->Prompt();
      progress.reset();
      Warn(report, "MVTLMS_MVTLC_6", prompt);
    }
  }

  TCommandFrame& FFrame;
  TOpenLbTabDailog& FDialog;
  THostObject* FReportObject;
  long FMode = 0;
  // Positions in the dialog's OwnerData, of use only with that dataset.
  std::vector<TBookmark> FOwners;
  std::vector<TLbTabEntry> FEntries;
};

}  // namespace

std::int32_t RunCount(TCommandFrame& frame) {
  TOpenLbTabDailog* dialog = frame.Param().OpenTabDlg;
  if (!dialog) throw Exception(frame.Text("TCF_SUF_1"));  // a host without its dialog
  TCountRun(frame, *dialog, frame.Param().ReportObject).Run();
  return 0;
}
