/*
 * Runs the shared modal dialog: Execute settles the period, the show handler drops earlier
 * selections and lists owners and reports through the client, and OK either relists or confirms.
 * ReportDate is the period of the report list on display; a typed period replaces it only after
 * passing the format check. AppClient must be set before Execute. Closing the dialog leaves the
 * datasets open, so the caller can follow the selected bookmarks until Delete releases them.
 */
#include "platform/grelm/SelectDlg.h"

#include <cctype>

#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/client/SqlText.h"
#include "platform/grelm/GrelmLayouts.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"

namespace {

bool isPeriod(const std::string& text) {
  // With exactly six digits ensured, the last two are the month and stoi cannot fail. 202412
  // passes, 202413 and 202400 do not; the year is not limited.
  if (text.size() != 6) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const int month = std::stoi(text.substr(4));
  return month >= 1 && month <= 12;
}

}  // namespace

// The columns a person reads, titled in the chosen language and wide enough
// for the names; the rest (internal ids) hidden.
void TGrelmSelectDlg::TitleColumns(TDataSet& data, const std::vector<TColumnTitle>& columns) const {
  for (int i = 0; i < data.FieldCount(); ++i) {
    TField* field = data.Fields(i);
    // Titles match fields by position, so their order must follow the select list. A field past
    // the titles or with width 0 is hidden, as BBZD_ORDE is in the report list.
    const TColumnTitle* title = i < static_cast<int>(columns.size()) ? &columns[static_cast<size_t>(i)] : nullptr;
    field->SetVisible(title && title->Width > 0);
    if (!title || title->Width <= 0) continue;
    field->SetDisplayLabel(Text(title->Key, title->Fallback));
    field->SetDisplayWidth(title->Width);
  }
}

TGrelmSelectDlg::TGrelmSelectDlg(TComponent* Owner, const std::string& formName, const std::string& caption)
    : TForm(Owner) {
  // Handlers are published before the layout is loaded, since it refers to them by name; the
  // controls can be fetched only after loading.
  Publish("FormShow", &TGrelmSelectDlg::FormShow);
  Publish("FormKeyDown", &TGrelmSelectDlg::FormKeyDown);
  Publish("btnOKClick", &TGrelmSelectDlg::btnOKClick);
  Publish("btnPeriodClick", &TGrelmSelectDlg::btnPeriodClick);
  Publish("cbAllOwnerClick", &TGrelmSelectDlg::cbAllOwnerClick);
  Publish("cbAllReportClick", &TGrelmSelectDlg::cbAllReportClick);
  LoadLayout(grelmFormLayout("Selectdlg"));
  SetName(formName);
  SetCaption(caption);
  OwnerData = Get<TClientDataSet>("CDSOwner");
  ReportData = Get<TClientDataSet>("CDSReport");
  OwnerGrid = Get<TwwDBGrid>("GridOwner");
  ReportGrid = Get<TwwDBGrid>("GridReport");
  cbAllOwner = Get<TCheckBox>("cbAllOwner");
  cbAllReport = Get<TCheckBox>("cbAllReport");
  EditPeriod = Get<TEdit>("EditPeriod");
  btnPeriod = Get<TButton>("btnPeriod");
}

TGrelmSelectDlg::~TGrelmSelectDlg() = default;

std::string TGrelmSelectDlg::Text(const std::string& key, const std::string& fallback) const {
  if (!AppClient || !AppClient->MultLang) return fallback;
  const std::string text = AppClient->MultLang->GetLang("Grelm", key);
  return text.empty() ? fallback : text;
}

bool TGrelmSelectDlg::Execute() {
  if (!AppClient) return false;
  // Only an empty date takes the client's period, 2024 and 03 giving 202403; a dialog shown again
  // keeps its last date.
  if (ReportDate.empty()) ReportDate = AppClient->WorkYear + AppClient->WorkPeriod;
  return ShowModal() == mrOk;
}

void TGrelmSelectDlg::Delete() {
  // The bookmarks refer to rows of the datasets, so they are dropped before these close.
  OwnerGrid->UnselectAll();
  ReportGrid->UnselectAll();
  OwnerData->Close();
  ReportData->Close();
}

std::vector<TBookmark> TGrelmSelectDlg::SelectedOwners() const { return OwnerGrid->SelectedList(); }
std::vector<TBookmark> TGrelmSelectDlg::SelectedReports() const { return ReportGrid->SelectedList(); }

void TGrelmSelectDlg::FormShow(TObject*) {
  Get<TLabel>("LabelOwner")->SetCaption(Text(OwnerTitleKey(), Get<TLabel>("LabelOwner")->Caption()));
  Get<TLabel>("LabelReport")->SetCaption(Text("GRELM_REPORTS", Get<TLabel>("LabelReport")->Caption()));
  Get<TLabel>("LabelPeriod")->SetCaption(Text("GRELM_PERIOD", Get<TLabel>("LabelPeriod")->Caption()));
  cbAllOwner->SetCaption(Text("GRELM_ALL", cbAllOwner->Caption()));
  cbAllReport->SetCaption(Text("GRELM_ALL", cbAllReport->Caption()));
  btnPeriod->SetCaption(Text("GRELM_LIST", btnPeriod->Caption()));
  Get<TButton>("btnOK")->SetCaption(Text("GRELM_OK", Get<TButton>("btnOK")->Caption()));
  Get<TButton>("btnCancel")->SetCaption(Text("GRELM_CANCEL", Get<TButton>("btnCancel")->Caption()));

  EditPeriod->SetText(ReportDate);
  EditPeriod->SetEnabled(FPeriodEditable);
  btnPeriod->SetEnabled(FPeriodEditable);

  Delete();
  // The SQL goes to the client and both datasets name the same provider, so the owners are opened
  // before OpenReports sets the next statement.
  AppClient->SetSql(OwnerSql(AppClient->YearSuffix()));
  OwnerData->SetRemoteServer(AppClient);
  OwnerData->SetProviderName("Query");
  OwnerData->Open();
  TitleColumns(*OwnerData, {{"GRELM_CODE", "Code", 8}, {"GRELM_NAME", "Name", 30}});
  ReportData->SetRemoteServer(AppClient);
  ReportData->SetProviderName("Query");
  OpenReports(ReportDate);
}

void TGrelmSelectDlg::OpenReports(const std::string& period) {
  ReportGrid->UnselectAll();
  ReportData->Close();
  const std::string table = (AppClient->SystemKind == "BB" ? "LCBBZD" : "HZBBZD") + AppClient->YearSuffix();
  AppClient->SetSql("select BBZD_BH, BBZD_ORDE, BBZD_MC, BBZD_DATE from " + table + " where BBZD_DATE = " +
                    mvtl::client::QuoteLiteral(period) + " order by BBZD_BH");
  ReportData->Open();
  TitleColumns(*ReportData, {{"GRELM_CODE", "Code", 8}, {"", "", 0}, {"GRELM_NAME", "Name", 22}, {"GRELM_PERIOD", "Period", 7}});
  // A new list starts with nothing selected, so the box must not stay ticked.
  cbAllReport->SetChecked(false);
}

void TGrelmSelectDlg::btnPeriodClick(TObject*) {
  const std::string period = EditPeriod->Text();
  // A rejected text leaves ReportDate and the list as they were, so OK does not confirm while that
  // text stands.
  if (!isPeriod(period)) {
    App().MessageBox(Text("GRELM_BADPERIOD", "The period must be a year and a month (YYYYMM)."),
                     AppClient->MsgCaption, MB_OK | MB_ICONWARNING);
    return;
  }
  ReportDate = period;
  OpenReports(period);
}

void TGrelmSelectDlg::btnOKClick(TObject*) {
  // A period typed but not listed yet: list it first, so the choice and the
  // date the caller reads belong together.
  if (FPeriodEditable && EditPeriod->Text() != ReportDate) {
    // mrNone keeps the dialog open. With 202401 listed and 202402 typed, the first OK only lists
    // 202402 and a second one confirms it.
    SetModalResult(mrNone);
    btnPeriodClick(this);
    return;
  }
  // The datasets are still open here, so an override can read the selected rows.
  Confirmed();
}

void TGrelmSelectDlg::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    Key = 0;
    SetModalResult(mrCancel);
  }
}

void TGrelmSelectDlg::SelectAll(TwwDBGrid* grid, TDataSet* data, bool select) {
  // Clearing first keeps rows picked by hand from being selected twice and puts the selection in
  // list order.
  grid->UnselectAll();
  if (!select || !data->Active() || data->IsEmpty()) return;
  // Selecting walks the whole dataset, so the current row is remembered and restored, with the
  // attached controls not following each step.
  const TBookmark here = data->GetBookmark();
  data->DisableControls();
  for (data->First(); !data->Eof(); data->Next()) grid->SelectRecord();
  data->GotoBookmark(here);
  data->EnableControls();
}

void TGrelmSelectDlg::cbAllOwnerClick(TObject*) { SelectAll(OwnerGrid, OwnerData, cbAllOwner->Checked()); }
void TGrelmSelectDlg::cbAllReportClick(TObject*) { SelectAll(ReportGrid, ReportData, cbAllReport->Checked()); }
