/*
 * Maintains the departments as a code tree and shows the reports that the current department
 * includes in one period. The tree drives the dataset through events: the edit boxes go into the
 * tree's edited values, DbtvwwSaveFielding copies those into the record, and the post and delete
 * events keep CodeSnapshot current for the cascade. The report dataset CONBB is read again when
 * the node or the page changes, with period and department code as its parameter. RunDictDeptZD
 * connects the datasets and builds the tree before the form is shown; FormShow then sets the
 * suffix, period and snapshot that the other methods use.
 */
#include "dictionaries/Wdlgbmzd.h"

#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "entry/CommandFrame.h"
#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/yelbrix/DbTreeView.h"

using dictionaries::TControlsOff;

namespace {

// Tables whose rows go together with a deleted department, matched on the BMZD_BH column handed to
// the cascade below. A new table keyed by department has to be added here to be cleaned as well.
const std::vector<std::string> kDeptCascade = {"HZBMBB", "HZBMSJ", "HZBMGS", "HZBMJY", "RPTCFOD"};

}  // namespace

TwBMZD::TwBMZD(TComponent* Owner) : TForm(Owner, LibraryApplication()), FCascade(kDeptCascade, "BMZD_BH") {
  Publish("FormShow", &TwBMZD::FormShow);
  Publish("FormCloseQuery", &TwBMZD::FormCloseQuery);
  Publish("FormDestroy", &TwBMZD::FormDestroy);
  Publish("FormKeyDown", &TwBMZD::FormKeyDown);
  Publish("PageCtrlChange", &TwBMZD::PageCtrlChange);
  Publish("BtnAddClick", &TwBMZD::BtnAddClick);
  Publish("BtnAddChildClick", &TwBMZD::BtnAddChildClick);
  Publish("BtnDelClick", &TwBMZD::BtnDelClick);
  Publish("BtnSaveClick", &TwBMZD::BtnSaveClick);
  Publish("BtnExitClick", &TwBMZD::BtnExitClick);
  Publish("BtnSeleSBBBClick", &TwBMZD::BtnSeleSBBBClick);
  Publish("BtnDeleSBBBClick", &TwBMZD::BtnDeleSBBBClick);
  Publish("EditKeyPress", &TwBMZD::EditKeyPress);
  Publish("EditMcChange", &TwBMZD::EditMcChange);
  Publish("DbtvChanging", &TwBMZD::DbtvChanging);
  Publish("DbtvChange", &TwBMZD::DbtvChange);
  Publish("DbtvwwSaveFielding", &TwBMZD::DbtvwwSaveFielding);
  Publish("DbtvwwBeforeAddDbTableSibling", &TwBMZD::DbtvwwBeforeAddDbTableSibling);
  Publish("DbtvwwBeforeAddDbTableChildren", &TwBMZD::DbtvwwBeforeAddDbTableChildren);
  Publish("CDSBmzdBeforePost", &TwBMZD::CDSBmzdBeforePost);
  Publish("CDSBmzdAfterPost", &TwBMZD::CDSBmzdAfterPost);
  Publish("CDSBmzdAfterDelete", &TwBMZD::CDSBmzdAfterDelete);
  Publish("BBListKeyDown", &TwBMZD::BBListKeyDown);
  Publish("BBListKeyUp", &TwBMZD::BBListKeyUp);
  LoadLayout(LibraryFormLayout("Wdlgbmzd"));
  Dbtv = Get<TwwDbTreeView>("Dbtv");
  CDSBmzd = Get<TClientDataSet>("CDSBmzd");
  PageCtrl = Get<TPageControl>("PageCtrl");
  TabSheetXX = Get<TTabSheet>("TabSheetXX");
  TabSheetCONBB = Get<TTabSheet>("TabSheetCONBB");
  EditBh = Get<TEdit>("EditBh");
  EditMc = Get<TEdit>("EditMc");
  CONBB = Get<TwwClientDataSet>("CONBB");
  BBList = Get<TwwDBGrid>("BBList");
  DataSourceSBBB = Get<TwwDataSource>("DataSourceSBBB");
  BtnSeleSBBB = Get<TButton>("BtnSeleSBBB");
  BtnDeleSBBB = Get<TButton>("BtnDeleSBBB");
  BtnAdd = Get<TToolButton>("BtnAdd");
  BtnAddChild = Get<TToolButton>("BtnAddChild");
  BtnDel = Get<TToolButton>("BtnDel");
  BtnSave = Get<TToolButton>("BtnSave");
  BtnExit = Get<TToolButton>("BtnExit");
  pmAddChild = Get<TMenuItem>("pmAddChild");
}

// The tree's change events are cut so that it can't call into the form while the rest is being
// torn down.
TwBMZD::~TwBMZD() {
  DoDestroy();
  Dbtv->OnChanging = nullptr;
  Dbtv->OnChange = nullptr;
}

std::string TwBMZD::GetAllDeptCodes() { return dictionaries::AllCodes(*CDSBmzd, "BMZD_BH", CONBB); }

// The parameter is period and code joined by a comma: period 202403 and code 0101 give
// "202403,0101". RptDate must therefore be set before the first call.
void TwBMZD::SetIncludedParam(const std::string& deptCode) {
  AppClient->SetsmartLCBBZDParam(RptDate + "," + deptCode, 510);
}

void TwBMZD::ReadIncluded(const std::string& deptCode) {
  // Closed first, then the parameter, then opened: this order makes the rows those of deptCode.
  CONBB->Close();
  SetIncludedParam(deptCode);
  OpenIncludedReports();
}

void TwBMZD::FormShow(TObject*) {
  TranslateForm(*AppClient, *this);
  Dbtv->Title = AppClient->MsgCaption;
  if (CONBB->Active()) CONBB->Close();
  // The scope operator is needed because the member of the same name hides the function. Suffix
  // and period are set before ReadIncluded, which builds its parameter from the period.
  YearSuffix = ::YearSuffix(*AppClient);
  RptDate = AppClient->WorkYear + AppClient->WorkPeriod;
  // Taken before the user can delete anything; the cascade finds deleted codes by comparing with
  // this list.
  CodeSnapshot = GetAllDeptCodes();
  PageCtrl->SetActivePage(TabSheetXX);
  ReadIncluded(Dbtv->CurrentCode());
  BBList->UnselectAll();
  EditBh->SetEnabled(false);
  // A first attempt that left the dataset closed gets one more try.
  if (!CONBB->Active()) OpenIncludedReports();
}

void TwBMZD::FormCloseQuery(TObject*, bool& CanClose) { dictionaries::KeepEditOnOk(*this, *CDSBmzd, CanClose); }

// AssignReports fills the catalogue at first use and finds it again at later ones, so it lives as
// long as the form.
void TwBMZD::FormDestroy(TObject*) { Catalogue.reset(); }

void TwBMZD::FormKeyDown(TObject*, Word& Key, TShiftState) { dictionaries::CancelOnEscape(*this, Key); }

// The included reports are held open only while their page is in front. Leaving the page closes
// them, and coming back reads them for whichever department is then current.
void TwBMZD::PageCtrlChange(TObject*) {
  THourglass hourglass;
  if (PageCtrl->ActivePage() == TabSheetCONBB) {
    ReadIncluded(Dbtv->CurrentCode());
    BBList->UnselectAll();
    EditBh->SetEnabled(false);
    BtnSeleSBBB->SetVisible(true);
    if (!CONBB->Active()) OpenIncludedReports();
  } else {
    BtnSeleSBBB->SetVisible(false);
    if (CONBB->Active()) CONBB->Close();
  }
  // Sets both buttons from the page that is active, as assigning and removing work on the list
  // shown there.
  const bool onPage = PageCtrl->ActivePage() == TabSheetCONBB;
  BtnSeleSBBB->SetVisible(onPage);
  BtnDeleSBBB->SetVisible(onPage);
}

// Called on each change of node. It queries only when the report page is in front; otherwise
// PageCtrlChange reads the rows later.
void TwBMZD::ReloadIncludedReports(bool hasNodes) {
  TControlsOff off(CONBB);
  THourglass hourglass;
  if (PageCtrl->ActivePage() == TabSheetCONBB) {
    CONBB->Close();
    // Without nodes there is no current code, so the parameter is a bare comma with period and
    // department both empty.
    if (hasNodes) SetIncludedParam(Dbtv->CurrentCode());
    else AppClient->SetsmartLCBBZDParam(",", 510);
    OpenIncludedReports();
  }
  BBList->UnselectAll();
  EditBh->SetEnabled(false);
}

// The two hidden columns are the period and the department, the very values SetIncludedParam asks
// for.
void TwBMZD::OpenIncludedReports() { dictionaries::OpenIncludedGrid(*AppClient, *CONBB, {"BBZD_DATE", "BMZD_BH"}); }

// ---- tree ----

void TwBMZD::DbtvChanging(TObject*, TTreeNode*, bool&) {
  Dbtv->EditedCode = EditBh->Text();
  Dbtv->EditedName = EditMc->Text();
}

void TwBMZD::DbtvChange(TObject*, TTreeNode*) {
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
  // Loaded is false while RunDictDeptZD builds the tree. Selection changes during that time would
  // otherwise query the reports before FormShow has set the period.
  if (Loaded) ReloadIncludedReports(Dbtv->Items().GetFirstNode() != nullptr);
}

void TwBMZD::DbtvwwBeforeAddDbTableSibling(TObject*) {
  // Focusing a control that is hidden or disabled raises an exception in VCL, hence the test.
  if (EditMc->CanFocus()) EditMc->SetFocus();
}

void TwBMZD::DbtvwwBeforeAddDbTableChildren(TObject*) {
  if (EditMc->CanFocus()) EditMc->SetFocus();
}

// Fills the record from the tree's edited values and leaves the posting to others. Modes 1 and 2
// write a complete new record.
void TwBMZD::DbtvwwSaveFielding(TObject*) {
  if (!CDSBmzd->Active()) CDSBmzd->Open();
  switch (Dbtv->SaveMode) {
    case 1:
    case 2:
      // An insert already under way is continued; calling Insert again would post the unfinished
      // record first.
      if (CDSBmzd->State() != TDataSetState::dsInsert) CDSBmzd->Insert();
      CDSBmzd->FieldByName("BMZD_BH")->SetAsString(Dbtv->EditedCode);
      CDSBmzd->FieldByName("BMZD_MC")->SetAsString(Dbtv->EditedName);
      CDSBmzd->FieldByName("BMZD_JS")->SetAsString(std::to_string(Dbtv->NodeLevel));
      CDSBmzd->FieldByName("BMZD_MX")->SetAsString("1");
      break;
    // Changes the name only; code and level of an existing department stay as stored.
    case 3:
      if (CDSBmzd->State() != TDataSetState::dsEdit) CDSBmzd->Edit();
      CDSBmzd->FieldByName("BMZD_MC")->SetAsString(Dbtv->EditedName);
      break;
    default:
      break;
  }
}

void TwBMZD::CDSBmzdBeforePost(TDataSet*) {
  // Abort raises the silent exception that stops the post, so a record the tree rejects isn't
  // stored.
  if (!Dbtv->DataSetBeforePost()) Abort();
}

// A code posted now is in the snapshot, so deleting it later cleans its data.
void TwBMZD::CDSBmzdAfterPost(TDataSet*) { CodeSnapshot = GetAllDeptCodes(); }

void TwBMZD::CDSBmzdAfterDelete(TDataSet*) {
  // The codes are collected after the record has gone, so the difference from the snapshot is what
  // was deleted. With 01, 0101 and 02 before and 01 and 02 now, the rows of 0101 are cleaned. The
  // snapshot is passed by reference and brought up to date there.
  FCascade.AfterDelete(*AppClient, YearSuffix, CodeSnapshot, GetAllDeptCodes());
}

// ---- buttons and edits ----

void TwBMZD::BtnSaveClick(TObject*) { dictionaries::SaveTree(*AppClient, *Dbtv, *CDSBmzd); }

// The first page comes to the front so that the name box can take the focus, and pending work is
// saved before the new node. In an empty tree the sibling is null.
void TwBMZD::BtnAddClick(TObject* Sender) {
  PageCtrl->SetActivePage(TabSheetXX);
  BtnSaveClick(Sender);
  Dbtv->AddSibling(Dbtv->Items().GetFirstNode() ? Dbtv->Selected() : nullptr);
}

void TwBMZD::BtnAddChildClick(TObject* Sender) {
  PageCtrl->SetActivePage(TabSheetXX);
  BtnSaveClick(Sender);
  // A child needs a parent, so an empty tree ends here, after the save.
  if (!Dbtv->Items().GetFirstNode()) return;
  Dbtv->AddChildren(Dbtv->Selected());
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
}

// Pending work is saved before the deletion. The cascade then removes node, records and dependent
// rows in one transaction.
void TwBMZD::BtnDelClick(TObject* Sender) {
  PageCtrl->SetActivePage(TabSheetXX);
  BtnSaveClick(Sender);
  if (!Dbtv->Items().GetFirstNode() || !Dbtv->Selected()) return;
  FCascade.DeleteSelected(*Dbtv, *CDSBmzd, *AppClient, YearSuffix);
  CodeSnapshot = GetAllDeptCodes();  // the records the server refused are back
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
}

void TwBMZD::BtnExitClick(TObject*) {
  SetModalResult(mrOk);  // Close() would turn it into Cancel
}

// Enter walks through the boxes by their Tag: 0 goes on to the name, 1 saves and starts the next
// sibling, so departments can be typed in a row. A sender that is no component gets -1 and does
// nothing.
void TwBMZD::EditKeyPress(TObject* Sender, char& Key) {
  if (Key != '\r') return;
  const auto* edit = dynamic_cast<TComponent*>(Sender);
  const int tag = edit ? edit->Tag() : -1;
  if (tag == 0) EditMc->SetFocus();
  else if (tag == 1) BtnAddClick(Sender);
}

void TwBMZD::EditMcChange(TObject*) {
  // Modified is set by typing and reset when code assigns the text, so filling the box for another
  // node doesn't start an edit.
  if (EditMc->Modified()) Dbtv->EditDbExBh();
}

// ---- included reports ----

void TwBMZD::BtnSeleSBBBClick(TObject*) {
  if (!dictionaries::AssignReports(*AppClient, dictionaries::kDeptAssign, *Dbtv, *CDSBmzd, *CONBB, Catalogue,
                                   YearSuffix, RptDate))
    return;
  TControlsOff off(CONBB);
  THourglass hourglass;
  if (PageCtrl->ActivePage() == TabSheetCONBB) ReadIncluded(Dbtv->CurrentCode());
}

// Removes every selected report from every marked department, for the current period only: 3
// reports and 2 departments cover up to 6 rows. The grid is read again even when nothing was
// deleted.
void TwBMZD::BtnDeleSBBBClick(TObject*) {
  THourglass hourglass;
  TControlsOff off(CONBB);
  // Read before the dataset is closed by ReadIncluded; the call also clears the selection.
  const std::vector<std::string> reports = dictionaries::SelectedValues(*BBList, *CONBB, "BBZD_BH");
  std::vector<std::string> marked;
  for (TTreeNode* node = Dbtv->Items().GetFirstNode(); node; node = node->GetNext())
    if (Dbtv->IsMarked(node)) marked.push_back(Dbtv->GetTreeNodeBhFromTree(node));
  // Both lists must have entries, because an empty "in ()" is not valid SQL.
  if (!reports.empty() && !marked.empty())
    AppClient->ExecSql("delete from RPTBMBB" + YearSuffix + " where BMZD_BH in (" +
                       dictionaries::QuotedList(marked) + ") and BBZD_DATE = " + QuoteLiteral(RptDate) +
                       " and BBZD_BH in (" + dictionaries::QuotedList(reports) + ")");
  if (PageCtrl->ActivePage() == TabSheetCONBB) {
    // The code comes from the dataset's current record, with empty text when the dataset is closed
    // or has no rows.
    const std::string dept =
        CDSBmzd->Active() && !CDSBmzd->IsEmpty() ? CDSBmzd->FieldByName("BMZD_BH")->AsString() : std::string();
    ReadIncluded(dept);
  }
}

void TwBMZD::BBListKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // The key-up handler gets the same TypeAhead and time source, so the typed text carries over
  // from one key event to the next.
  dictionaries::ReportGridKeyDown(*BBList, TypeAhead, dictionaries::TicksNow(Ticks), Key, Shift);
}

void TwBMZD::BBListKeyUp(TObject*, Word& Key, TShiftState Shift) {
  dictionaries::ReportGridKeyUp(*BBList, TypeAhead, dictionaries::TicksNow(Ticks), Key, Shift);
}

// ---- command ----

std::int32_t RunDictDeptZD(TCommandFrame& frame) {
  TAppClient& client = frame.Client();
  auto& form = frame.Create<TwBMZD>(nullptr);  // no owner
  form.AppClient = &client;
  form.CDSBmzd->SetRemoteServer(&client);
  form.CONBB->SetRemoteServer(&client);
  form.Loaded = false;
  dictionaries::OpenCodeTree(*form.Dbtv, *form.CDSBmzd, client.GetLsCfg("ZW_BMSTRU", ""), "BMZD");
  form.Loaded = true;
  form.ShowModal();
  return 0;
}
