#include "dictionaries/Formdwzd.h"

#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "entry/CommandFrame.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/yelbrix/DbTreeView.h"
#include "platform/yelbrix/DicHelp.h"

using dictionaries::TControlsOff;

namespace {

// Tables that hold rows per unit under DWZD_BH; a deleted unit's rows are removed from them. A new
// table keyed by unit belongs in this list, or its rows would outlive the unit.
const std::vector<std::string> kUnitCascade = {"HZDWLB", "HZDWBB", "HZDWSB", "HZDWSJ", "HZDWGS", "HZDWJY"};

}  // namespace

TwFmDWZD::TwFmDWZD(TComponent* Owner) : TForm(Owner, LibraryApplication()), FCascade(kUnitCascade, "DWZD_BH") {
  Publish("FormShow", &TwFmDWZD::FormShow);
  Publish("FormCloseQuery", &TwFmDWZD::FormCloseQuery);
  Publish("FormDestroy", &TwFmDWZD::FormDestroy);
  Publish("FormKeyDown", &TwFmDWZD::FormKeyDown);
  Publish("PageCtrlChange", &TwFmDWZD::PageCtrlChange);
  Publish("BtnAddClick", &TwFmDWZD::BtnAddClick);
  Publish("BtnAddChildClick", &TwFmDWZD::BtnAddChildClick);
  Publish("BtnDelClick", &TwFmDWZD::BtnDelClick);
  Publish("BtnSaveClick", &TwFmDWZD::BtnSaveClick);
  Publish("BtnExitClick", &TwFmDWZD::BtnExitClick);
  Publish("BtnQueryClick", &TwFmDWZD::BtnQueryClick);
  Publish("BtnNCClick", &TwFmDWZD::BtnNCClick);
  Publish("EditKeyPress", &TwFmDWZD::EditKeyPress);
  Publish("EditMcChange", &TwFmDWZD::EditMcChange);
  Publish("EditJcChange", &TwFmDWZD::EditJcChange);
  Publish("EditMcExit", &TwFmDWZD::EditMcExit);
  Publish("BUCODEButtonClick", &TwFmDWZD::BUCODEButtonClick);
  Publish("BUCODEChange", &TwFmDWZD::BUCODEChange);
  Publish("DbtvChanging", &TwFmDWZD::DbtvChanging);
  Publish("DbtvChange", &TwFmDWZD::DbtvChange);
  Publish("DbtvwwSaveFielding", &TwFmDWZD::DbtvwwSaveFielding);
  Publish("DbtvwwShowExBhAndMcField", &TwFmDWZD::DbtvwwShowExBhAndMcField);
  Publish("DbtvwwShowExBhAndMcNULL", &TwFmDWZD::DbtvwwShowExBhAndMcNULL);
  Publish("DbtvwwBeforeAddDbTableSibling", &TwFmDWZD::DbtvwwBeforeAddDbTableSibling);
  Publish("DbtvwwBeforeAddDbTableChildren", &TwFmDWZD::DbtvwwBeforeAddDbTableChildren);
  Publish("CDSDwzdBeforePost", &TwFmDWZD::CDSDwzdBeforePost);
  Publish("CDSDwzdAfterPost", &TwFmDWZD::CDSDwzdAfterPost);
  Publish("CDSDwzdAfterDelete", &TwFmDWZD::CDSDwzdAfterDelete);
  Publish("BBListKeyDown", &TwFmDWZD::BBListKeyDown);
  Publish("BBListKeyUp", &TwFmDWZD::BBListKeyUp);
  LoadLayout(LibraryFormLayout("Formdwzd"));
  Dbtv = Get<TwwDbTreeView>("Dbtv");
  CDSDwzd = Get<TClientDataSet>("CDSDwzd");
  PageCtrl = Get<TPageControl>("PageCtrl");
  TabSheetDWXX = Get<TTabSheet>("TabSheetDWXX");
  TabSheetSBBB = Get<TTabSheet>("TabSheetSBBB");
  EditBh = Get<TEdit>("EditBh");
  EditMc = Get<TEdit>("EditMc");
  EditJc = Get<TEdit>("EditJc");
  BUCODE = Get<TComboEdit>("BUCODE");
  DicHelp = Get<Tww_DicHelp>("DicHelp");
  CDS = Get<TClientDataSet>("CDS");
  BtnAdd = Get<TToolButton>("BtnAdd");
  BtnAddChild = Get<TToolButton>("BtnAddChild");
  BtnDel = Get<TToolButton>("BtnDel");
  BtnSave = Get<TToolButton>("BtnSave");
  BtnExit = Get<TToolButton>("BtnExit");
  BtnQuery = Get<TToolButton>("BtnQuery");
  BtnNC = Get<TToolButton>("BtnNC");
  BBList = Get<TwwDBGrid>("BBList");
  SBBB = Get<TwwClientDataSet>("SBBB");
  DataSourceSBBB = Get<TwwDataSource>("DataSourceSBBB");
}

TwFmDWZD::~TwFmDWZD() {
  DoDestroy();
  // The tree must not call back into a half-destroyed form.
  Dbtv->OnChanging = nullptr;
  Dbtv->OnChange = nullptr;
}

// Expects CDSDwzd to be open already, as DictDWZD arranges, because the first snapshot is read
// from it. RptDate is plain concatenation: year "2024" and period "03" give "202403".
void TwFmDWZD::FormShow(TObject*) {
  Dbtv->Title = AppClient->MsgCaption;
  if (SBBB->Active()) SBBB->Close();
  YearSuffix = ::YearSuffix(*AppClient);
  RptDate = AppClient->WorkYear + AppClient->WorkPeriod;
  CodeSnapshot = GetAllUnitCodes();
  PageCtrl->SetActivePage(TabSheetDWXX);
  EditBh->SetEnabled(false);
  BtnQuery->SetVisible(false);
  BtnNC->SetVisible(false);
}

void TwFmDWZD::FormCloseQuery(TObject*, bool& CanClose) { dictionaries::KeepEditOnOk(*this, *CDSDwzd, CanClose); }

void TwFmDWZD::FormDestroy(TObject*) { Catalogue.reset(); }

void TwFmDWZD::FormKeyDown(TObject*, Word& Key, TShiftState) { dictionaries::CancelOnEscape(*this, Key); }

// The result looks like "01,0101,02,", with a comma after the last code too. SBBB is passed along
// so that its controls stay quiet while the unit records are walked.
std::string TwFmDWZD::GetAllUnitCodes() { return dictionaries::AllCodes(*CDSDwzd, "DWZD_BH", SBBB); }

// Builds the period and unit pair, for example "202403,0101". Callers close SBBB first and open it
// afterwards, so that the grid reads the reports of the new unit.
void TwFmDWZD::SetIncludedParam(const std::string& unitCode) {
  AppClient->SetsmartLCBBZDParam(RptDate + "," + unitCode, 5);
}

void TwFmDWZD::PageCtrlChange(TObject*) {
  THourglass hourglass;
  if (PageCtrl->ActivePage() == TabSheetSBBB) {
    SBBB->Close();
    SetIncludedParam(Dbtv->CurrentCode());
    SBBB->Open();
    BBList->UnselectAll();
    EditBh->SetEnabled(false);
    BtnQuery->SetVisible(true);
    BtnNC->SetVisible(true);
    if (!SBBB->Active()) SBBB->Open();
  } else {
    BtnQuery->SetVisible(false);
    BtnNC->SetVisible(false);
    // With the dataset closed, moving through the tree on the details page costs no report query;
    // coming back to the page opens it for the unit then current.
    if (SBBB->Active()) SBBB->Close();
  }
  const bool onPage = PageCtrl->ActivePage() == TabSheetSBBB;
  BtnQuery->SetVisible(onPage);
  BtnNC->SetVisible(onPage);
}

// Does the reload only while the report page is in front, since PageCtrlChange loads the grid
// afresh whenever that page is entered. The selection is dropped in either case, so marks made for
// one unit don't carry over to the next.
void TwFmDWZD::ReloadIncludedReports(bool hasNodes) {
  TControlsOff off(SBBB);
  THourglass hourglass;
  if (PageCtrl->ActivePage() == TabSheetSBBB) {
    SBBB->Close();
    if (hasNodes) SetIncludedParam(Dbtv->CurrentCode());
    else AppClient->SetsmartLCBBZDParam(",", 5);
    SBBB->Open();
  }
  BBList->UnselectAll();
  EditBh->SetEnabled(false);
}

// Used in place of a plain Open after reports were assigned. The caller must have closed SBBB and
// set its parameter.
void TwFmDWZD::OpenIncludedReports() {
  dictionaries::OpenIncludedGrid(*AppClient, *SBBB, {"BBZD_DATE", "BBZD_ORDE", "DWZD_BH"});
}

// ---- tree ----

void TwFmDWZD::DbtvChanging(TObject*, TTreeNode*, bool&) {
  // Runs before the selection moves, while the edits still show the node being left.
  // DbtvwwSaveFielding later writes these two texts to the record.
  Dbtv->EditedCode = EditBh->Text();
  Dbtv->EditedName = EditMc->Text();
}

// Loaded is false while DictDWZD builds the tree, so the change events of the build don't each
// reload the report grid.
void TwFmDWZD::DbtvChange(TObject*, TTreeNode*) {
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
  if (Loaded) ReloadIncludedReports(Dbtv->Items().GetFirstNode() != nullptr);
}

// Setting the focus on a control that can't take it raises an exception in the VCL, hence the
// test. The add buttons bring the details page to the front first.
void TwFmDWZD::DbtvwwBeforeAddDbTableSibling(TObject*) {
  if (BUCODE->CanFocus()) BUCODE->SetFocus();
}

void TwFmDWZD::DbtvwwBeforeAddDbTableChildren(TObject*) {
  if (BUCODE->CanFocus()) BUCODE->SetFocus();
}

// Fills the two edits for short name and SAP code from the current record. SetText doesn't count
// as typing, so the change handlers don't take it for an edit.
void TwFmDWZD::DbtvwwShowExBhAndMcField(TObject*) {
  if (!CDSDwzd->Active() || CDSDwzd->IsEmpty()) return;
  EditJc->SetText(CDSDwzd->FieldByName("DWZD_JC")->AsString());
  BUCODE->SetText(CDSDwzd->FieldByName("DWZD_SAPCODE")->AsString());
}

void TwFmDWZD::DbtvwwShowExBhAndMcNULL(TObject*) {
  EditJc->SetText("");
  BUCODE->SetText("");
}

// Writes the edits into the record for the tree's save and posts nothing itself. Modes 1 and 2
// fill a new record, including its code, level and a fresh order number; mode 3 changes only name,
// short name and SAP code, so an existing unit keeps its code and its place. Other modes write
// nothing.
void TwFmDWZD::DbtvwwSaveFielding(TObject*) {
  if (!CDSDwzd->Active()) CDSDwzd->Open();
  switch (Dbtv->SaveMode) {
    case 1:
    case 2:
      // Insert on a dataset already inserting would first post or cancel the pending record, so it
      // is called only when needed.
      if (CDSDwzd->State() != TDataSetState::dsInsert) CDSDwzd->Insert();
      CDSDwzd->FieldByName("DWZD_ORDE")->SetAsString(AppClient->GetOrde("DWZD"));
      CDSDwzd->FieldByName("DWZD_BH")->SetAsString(Dbtv->EditedCode);
      CDSDwzd->FieldByName("DWZD_MC")->SetAsString(Dbtv->EditedName);
      CDSDwzd->FieldByName("DWZD_JC")->SetAsString(EditJc->Text());
      CDSDwzd->FieldByName("DWZD_SAPCODE")->SetAsString(BUCODE->Text());
      CDSDwzd->FieldByName("DWZD_JS")->SetAsString(std::to_string(Dbtv->NodeLevel));
      CDSDwzd->FieldByName("DWZD_MX")->SetAsString("1");
      break;
    case 3:
      if (CDSDwzd->State() != TDataSetState::dsEdit) CDSDwzd->Edit();
      CDSDwzd->FieldByName("DWZD_MC")->SetAsString(Dbtv->EditedName);
      CDSDwzd->FieldByName("DWZD_JC")->SetAsString(EditJc->Text());
      CDSDwzd->FieldByName("DWZD_SAPCODE")->SetAsString(BUCODE->Text());
      break;
    default:
      break;
  }
}

// Abort raises the VCL's silent exception, which stops the post without an error box and leaves
// the record unposted.
void TwFmDWZD::CDSDwzdBeforePost(TDataSet*) {
  if (!Dbtv->DataSetBeforePost()) Abort();
}

// A code posted now is in the snapshot, so deleting it later cleans its data.
void TwFmDWZD::CDSDwzdAfterPost(TDataSet*) { CodeSnapshot = GetAllUnitCodes(); }

// At this point CodeSnapshot still holds the codes from before the delete. With "01,0101,02,"
// there and "01,02," now, 0101 is the code that went. Refreshing the snapshot before this call
// would hide the deletion.
void TwFmDWZD::CDSDwzdAfterDelete(TDataSet*) {
  FCascade.AfterDelete(*AppClient, YearSuffix, CodeSnapshot, GetAllUnitCodes());
}

// ---- buttons and edits ----

void TwFmDWZD::BtnAddClick(TObject*) {
  PageCtrl->SetActivePage(TabSheetDWXX);
  // An empty tree has no node to stand beside, so nullptr is passed instead of a selection.
  Dbtv->AddSibling(Dbtv->Items().GetFirstNode() ? Dbtv->Selected() : nullptr);
  EditJc->SetText("");
  BUCODE->SetText("");
}

void TwFmDWZD::BtnAddChildClick(TObject*) {
  PageCtrl->SetActivePage(TabSheetDWXX);
  // A child needs a parent, so on an empty tree the click only switches the page.
  if (!Dbtv->Items().GetFirstNode()) return;
  Dbtv->AddChildren(Dbtv->Selected());
  EditJc->SetText("");
  BUCODE->SetText("");
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
}

void TwFmDWZD::BtnDelClick(TObject*) {
  PageCtrl->SetActivePage(TabSheetDWXX);
  if (!Dbtv->Items().GetFirstNode() || !Dbtv->Selected()) return;
  FCascade.DeleteSelected(*Dbtv, *CDSDwzd, *AppClient, YearSuffix);
  CodeSnapshot = GetAllUnitCodes();  // the records the server refused are back
  // When the last unit is gone, no record is left to refill these edits, so they are cleared here.
  if (!Dbtv->Items().GetFirstNode()) {
    EditJc->SetText("");
    BUCODE->SetText("");
  }
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
}

// The record fields are filled on the way, when the tree calls DbtvwwSaveFielding.
void TwFmDWZD::BtnSaveClick(TObject*) { Dbtv->SaveField(); }

void TwFmDWZD::BtnExitClick(TObject*) {
  SetModalResult(mrOk);  // Close() would turn it into Cancel
}

// Enter walks through the edits by their Tag: 0 goes to the name, 1 to the short name, and 2
// starts a new sibling, so units can be typed one after another without the mouse. A sender that
// is no component counts as -1 and does nothing.
void TwFmDWZD::EditKeyPress(TObject* Sender, char& Key) {
  if (Key != '\r') return;
  const auto* edit = dynamic_cast<TComponent*>(Sender);
  switch (edit ? edit->Tag() : -1) {
    case 0:
      EditMc->SetFocus();
      break;
    case 1:
      EditJc->SetFocus();
      break;
    case 2:
      BtnAddClick(Sender);
      break;
    default:
      break;
  }
}

// Modified is set by typing and not by SetText, so showing another record doesn't put the tree
// into editing. The handlers for the short name and the SAP code follow the same rule.
void TwFmDWZD::EditMcChange(TObject*) {
  if (EditMc->Modified()) Dbtv->EditDbExBh();
}

void TwFmDWZD::EditJcChange(TObject*) {
  if (EditJc->Modified()) Dbtv->EditDbExBh();
}

void TwFmDWZD::BUCODEChange(TObject*) {
  if (BUCODE->Modified()) Dbtv->EditDbExBh();
}

// A short name left blank, or holding only spaces, takes over the full name; one already entered
// is kept.
void TwFmDWZD::EditMcExit(TObject*) {
  if (Trim(EditJc->Text()).empty()) EditJc->SetText(EditMc->Text());
}

// Offers the SAP business units of the configured MACODE, "000" when none is configured. The SQL
// has to be set before CDS opens, because its provider runs the client's current query.
void TwFmDWZD::BUCODEButtonClick(TObject*) {
  const std::string maCode = AppClient->GetLsCfg("HZ_MACODE", "000");
  AppClient->SetSql("select BUCODE, BUNAME from SAPBU where MACODE = " + QuoteLiteral(maCode) +
                     " order by BUCODE");
  CDS->SetProviderName("Query");
  CDS->SetRemoteServer(AppClient);
  try {
    if (!CDS->Active()) CDS->Open();
  } catch (const std::exception&) {
    CDS->Close();  // the picker shows an empty list
  }
  // Closes CDS after the pick, on a cancel and when the dialog throws, so the next click queries
  // again with the configuration of that moment.
  struct TCloseCDS {
    TClientDataSet* Data;
    ~TCloseCDS() { Data->Close(); }
  } closeAfter{CDS};
  if (DicHelp->Execute() != 0) {
    BUCODE->SetText(DicHelp->PickedCode());
    // Called directly because BUCODEChange ignores text that was set by code.
    Dbtv->EditDbExBh();
  }
}

// ---- included reports ----

void TwFmDWZD::BtnQueryClick(TObject*) {
  if (!dictionaries::AssignReports(*AppClient, dictionaries::kUnitAssign, *Dbtv, *CDSDwzd, *SBBB, Catalogue,
                                   YearSuffix, RptDate))
    return;
  TControlsOff off(SBBB);
  THourglass hourglass;
  if (PageCtrl->ActivePage() == TabSheetSBBB) {
    SBBB->Close();
    SetIncludedParam(Dbtv->CurrentCode());
    OpenIncludedReports();
  }
}

void TwFmDWZD::BtnNCClick(TObject*) {
  THourglass hourglass;
  TControlsOff off(SBBB);
  // The selection has to be read before SBBB is closed below, since the order numbers come from
  // its rows.
  const std::vector<std::string> ids = dictionaries::SelectedValues(*BBList, *SBBB, "BBZD_ORDE");
  const std::string unit =
      CDSDwzd->Active() && !CDSDwzd->IsEmpty() ? CDSDwzd->FieldByName("DWZD_BH")->AsString() : std::string();
  // An empty list would give "in ()", which is not valid SQL. For unit 0101 and the reports 12 and
  // 15 the condition reads DWZD_BH = '0101' and BBZD_ORDE in ('12','15'), so other units keep
  // these reports. The grid is reloaded even when nothing was selected.
  if (!ids.empty())
    AppClient->ExecSql("delete from HZDWSB" + YearSuffix + " where DWZD_BH = " + QuoteLiteral(unit) +
                       " and BBZD_ORDE in (" + dictionaries::QuotedList(ids) + ")");
  if (PageCtrl->ActivePage() == TabSheetSBBB) {
    SBBB->Close();
    SetIncludedParam(unit);
    SBBB->Open();
  }
}

// Key down and key up share TypeAhead and take their time from the same source, so the times
// stored there can be compared. A replaced Ticks must serve both.
void TwFmDWZD::BBListKeyDown(TObject*, Word& Key, TShiftState Shift) {
  dictionaries::ReportGridKeyDown(*BBList, TypeAhead, dictionaries::TicksNow(Ticks), Key, Shift);
}

void TwFmDWZD::BBListKeyUp(TObject*, Word& Key, TShiftState Shift) {
  dictionaries::ReportGridKeyUp(*BBList, TypeAhead, dictionaries::TicksNow(Ticks), Key, Shift);
}

// ---- command ----

std::int32_t RunDictDWZD(TCommandFrame& frame) {
  TAppClient& client = frame.Client();
  auto& form = frame.Create<TwFmDWZD>(nullptr);  // no owner
  form.AppClient = &client;
  form.CDSDwzd->SetRemoteServer(&client);
  form.SBBB->SetRemoteServer(&client);
  form.Loaded = false;
  dictionaries::OpenCodeTree(*form.Dbtv, *form.CDSDwzd, client.GetLsCfg("ZW_ZRSTRU", "4"), "DWZD");
  form.Loaded = true;
  form.ShowModal();
  return 0;
}
