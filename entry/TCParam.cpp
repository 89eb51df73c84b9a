#include "entry/TCParam.h"

#include <cstring>

#include "entry/CommandFrame.h"
#include "entry/Funcunit.h"
#include "entry/SelectionDialog.h"
#include "platform/client/AppClient.h"
#include "platform/grelm/Dwbbdlg.h"
#include "platform/vcl/Application.h"

namespace {

constexpr std::int32_t kDone = 0;
constexpr std::int32_t kFailed = 4096;
const char* const kSeparator = "{*}";

}  // namespace

std::string TCParamResult(const std::string& category, const std::vector<TTCReport>& reports,
                          const std::string& reportDate, const std::string& unitList) {
  std::string text;
  for (const TTCReport& report : reports) {
    for (const std::string* field : {&category, &report.Code, &report.Id, &report.Name, &reportDate, &unitList}) {
      if (!text.empty()) text += kSeparator;
      text += *field;
    }
  }
  return text;
}

bool WriteResultBuf(char* buffer, const std::string& text) {
  if (text.size() > kResultBufChars) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

std::int32_t RunGetTCParam(TCommandFrame& frame) {
  THostParam& param = frame.Param();
  TAppClient& client = frame.Client();
  // Without the host's buffer the result could not be handed over at all.
  if (!param.ResultBuf) return kFailed;

  std::string reportDate;
  std::string unitList;
  std::vector<TTCReport> reports;
  {
    TSelectionDialogHold<TDwbbDlg> dialog;
    dialog->AppClient = &client;
    dialog->SetCaption(frame.Text("MVTLMS_MVGTP_1"));
    dialog->ReportDate = client.WorkYear.substr(0, 4) + client.WorkPeriod;
    dialog->SetType(true);
    bool confirmed = false;
    try {
      confirmed = dialog->Execute();
    } catch (...) {
      confirmed = false;  // a dialog that failed chose nothing
    }
    if (!confirmed) return kFailed;
    const std::vector<TBookmark> units = dialog->SelectedOwners();
    const std::vector<TBookmark> chosenReports = dialog->SelectedReports();
    if (units.empty() && chosenReports.empty()) return kFailed;

    reportDate = dialog->ReportDate;
    TDataSet& unitData = *dialog->OwnerData;
    for (TBookmark unit : units) {
      unitData.GotoBookmark(unit);
      const std::string code = unitData.Fields(0)->AsString();
      if (client.GetUserGran("HZDWQX", code, "1")) {
        if (!unitList.empty()) unitList += ",";
        unitList += code;
      } else {
        frame.Box(frame.Text("MVTLMS_MVGTP_2", unitData.FieldByName("DWZD_MC")->AsString()),
                  MB_OK | MB_ICONWARNING);
      }
    }
    TDataSet& reportData = *dialog->ReportData;
    for (TBookmark report : chosenReports) {
      reportData.GotoBookmark(report);
      reports.push_back({reportData.FieldByName("BBZD_BH")->AsString(), reportData.FieldByName("BBZD_ORDE")->AsString(),
                         reportData.FieldByName("BBZD_MC")->AsString()});
    }
  }  // the dialog is released before the category is made
  if (reports.empty() || unitList.empty()) return kFailed;
  // Every category code is as long as the first, so the text's length is
  // known now: a result too long for the buffer is refused before anything
  // is written, and no category is left behind.
  if (TCParamResult("A0", reports, reportDate, unitList).size() > kResultBufChars) {
    WriteResultBuf(param.ResultBuf, "");
    frame.Box(frame.Text("MVTLMS_MVGTP_4"), MB_OK | MB_ICONWARNING);
    return kFailed;
  }

  const std::string category = CreateTempLb(client, unitList);
  if (category.empty()) {
    frame.Box(frame.Text("MVTLMS_MVGTP_3"), MB_OK | MB_ICONWARNING);
    return kFailed;
  }
  for (const TTCReport& report : reports) {
    THourglass hourglass;
    // The category was made a moment ago, so a refusal is a failure of the
    // server: parameters of a consolidation that did not happen must not reach the host.
    if (!client.CountData(category, "", reportDate, report.Code, 2))
      throw Exception(frame.Text("MVTLMS_MVGTP_5", category, report.Code));
  }
  if (!WriteResultBuf(param.ResultBuf, TCParamResult(category, reports, reportDate, unitList))) {
    frame.Box(frame.Text("MVTLMS_MVGTP_4"), MB_OK | MB_ICONWARNING);
    return kFailed;
  }
  return kDone;
}
