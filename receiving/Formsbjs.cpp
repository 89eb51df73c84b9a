/*
 * Collects what is to be received and leaves the choice in fields and list selections for the
 * caller to read. Client and Kind must be set before the form is shown, because FormShow derives
 * the working period and the year suffix from them, and the later checks and queries rely on both.
 * Units and reports come from picked description files or from a database query; either way
 * MayReceive filters the reports, and FLists holds the unit records. The list and check-box
 * handlers pass their events on to FLists. OK is refused while no report is selected or a needed
 * category is missing.
 */
#include "receiving/Formsbjs.h"

#include "common/CategoryPicker.h"
#include "common/FileErrors.h"
#include "common/FormLayouts.h"
#include "common/LangText.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "common/SubmissionPackage.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/yelbrix/DicHelp.h"
#include "platform/yelbrix/YelbrixLayouts.h"

// The handlers are published by name before the layout is loaded. The component pointers can be
// fetched only once the layout exists, and FLists is attached last because it takes four of them.
TwSBJS::TwSBJS(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwSBJS::FormShow);
  Publish("FormKeyDown", &TwSBJS::FormKeyDown);
  Publish("FormDestroy", &TwSBJS::FormDestroy);
  Publish("rgrpJSFSClick", &TwSBJS::rgrpJSFSClick);
  Publish("btnSelFileClick", &TwSBJS::btnSelFileClick);
  Publish("lvDWMouseUp", &TwSBJS::lvDWMouseUp);
  Publish("lvDWKeyUp", &TwSBJS::lvDWKeyUp);
  Publish("cbAllDWClick", &TwSBJS::cbAllDWClick);
  Publish("cbAllBBClick", &TwSBJS::cbAllBBClick);
  Publish("RptTzChange", &TwSBJS::RptTzChange);
  Publish("BtnQuerySCClick", &TwSBJS::BtnQuerySCClick);
  Publish("btnOKClick", &TwSBJS::btnOKClick);
  RegisterYelbrixComponentClasses();  // the layout holds the category picker
  LoadLayout(LibraryFormLayout("Formsbjs"));
  rgrpJSFS = Get<TRadioGroup>("rgrpJSFS");
  btnSelFile = Get<TBitBtn>("btnSelFile");
  lvDW = Get<TListView>("lvDW");
  lvSC = Get<TListView>("lvSC");
  lvBB = Get<TListView>("lvBB");
  SelInf = Get<TOpenDialog>("SelInf");
  btnOK = Get<TButton>("btnOK");
  Button2 = Get<TButton>("Button2");
  cbAllDW = Get<TCheckBox>("cbAllDW");
  cbAllBB = Get<TCheckBox>("cbAllBB");
  cbCheck = Get<TCheckBox>("cbCheck");
  RptTz = Get<TComboBox>("RptTz");
  BtnQuerySC = Get<TBitBtn>("BtnQuerySC");
  LabelJedw = Get<TLabel>("LabelJedw");
  DicHelp = Get<Tww_DicHelp>("DicHelp");
  CDS = Get<TClientDataSet>("CDS");
  TzzdQuery = Get<TClientDataSet>("TzzdQuery");
  FLists.Attach(lvDW, lvBB, cbAllDW, cbAllBB, TUnitReportLists::TCodeMatch::IgnoreCase);
}

// The destroy handler has to run here: it clears FLists, a member that no longer exists once the
// base class destructor runs.
TwSBJS::~TwSBJS() { DoDestroy(); }

std::string TwSBJS::Text(const std::string& key, const std::string& p1, const std::string& p2,
                         const std::string& p3) const {
  return LangText(*Client, key, p1, p2, p3);
}

// Adds the question icon to the caller's buttons, so callers pass button flags alone and compare
// the result with an ID such as IDYES.
int TwSBJS::Ask(const std::string& text, unsigned buttons) const {
  return App().MessageBox(text, Text("Public_Infomation"), buttons | MB_ICONQUESTION);
}

// Category data (Kind other than 0) gets the file mode alone, with no data check; unit data gets
// all three modes and no category button.
void TwSBJS::FormShow(TObject*) {
  TranslateForm(*Client, *this);
  const bool unitData = Kind == 0;
  SetCaption(unitData ? Text("TSBJS_FA_9", Caption(), Client->WorkYear, Client->WorkPeriod) : Text("TSBJS_FA_12"));
  rgrpJSFS->SetCaption(Text("TSBJS_FA_1"));
  rgrpJSFS->Items().Clear();
  rgrpJSFS->Items().Add(Text("TSBJS_FA_2"));
  if (unitData) {
    rgrpJSFS->Items().Add(Text("TSBJS_FA_3"));
    rgrpJSFS->Items().Add(Text("TSBJS_FA_4"));
    BtnQuerySC->Hide();
  }
  // Year and period are joined without a separator, "2026" and "03" giving "202603", the form that
  // description periods and BBZD_DATE are compared with.
  WorkReportDate = Client->WorkYear + Client->WorkPeriod;
  // The qualifier is needed because the member of the same name hides the global function.
  YearSuffix = ::YearSuffix(*Client);
  rgrpJSFS->SetItemIndex(0);
  lvDW->Columns().Items(0)->SetCaption(Text("TSBJS_FA_5"));
  lvDW->Columns().Items(1)->SetCaption(Text("TSBJS_FA_6"));
  lvBB->Columns().Items(0)->SetCaption(Text("TSBJS_FA_7"));
  lvBB->Columns().Items(1)->SetCaption(Text("TSBJS_FA_8"));
  cbCheck->SetVisible(unitData);
  lvDW->BringToFront();
  // The list index and the stored code are reset together: entry 0 stands for no amount unit, as
  // in RptTzChange.
  RptTz->SetItemIndex(0);
  AmountUnit.clear();
}

void TwSBJS::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  SetModalResult(mrCancel);
}

void TwSBJS::FormDestroy(TObject*) { ClearUnitList(); }

void TwSBJS::ClearUnitList() { FLists.ClearUnits(); }

// Changing the mode discards the units and reports listed so far. File mode leaves the lists empty
// until files are picked, while the network modes refill them from the database at once.
void TwSBJS::rgrpJSFSClick(TObject*) {
  switch (rgrpJSFS->ItemIndex()) {
    case 0:
      btnSelFile->Show();
      lvBB->Items().Clear();
      ClearUnitList();
      break;
    case 1:
      btnSelFile->Hide();
      CreateNetDownItems();
      break;
    case 2:
      btnSelFile->Hide();
      CreateNetUpItems();
      break;
    default:
      break;
  }
}

// The third character of the rights string decides: "001" permits receiving, while "110" or a
// string shorter than three characters refuses it. The kind of right asked for depends on the
// system, "BB" or any other.
bool TwSBJS::MayReceive(const std::string& reportCode) {
  std::string grans = Client->GetUserGrans(Client->SystemKind == "BB" ? "BBQX" : "HZBBQX", reportCode);
  return grans.size() >= 3 && grans[2] == '1';
}

// Translates a submitter's unit code into the local one; an empty result means no mapping exists,
// and the caller then keeps the submitted code. If several rows match, the first one counts. The
// query object has no statement of its own, so the SQL is set on the connection before Open.
std::string TwSBJS::MapUnitCode(const std::string& code) {
  Client->SetSql(" select DWZD_BH  from   HZDWCONDW" + YearSuffix + " where  CON_OTHER=" + QuoteLiteral(code));
  TClientDataSet query(nullptr);
  query.SetRemoteServer(Client);
  query.SetProviderName("Query");
  query.Open();
  std::string own = query.IsEmpty() ? std::string() : Trim(query.Fields(0)->AsString());
  query.Close();
  return own;
}

// All questions and refusals come before ListDescriptions, so a cancelled or rejected choice
// leaves the lists as they were.
void TwSBJS::btnSelFileClick(TObject*) {
  SelInf->SetFileName("");
  if (!SelInf->Execute()) return;
  const std::vector<std::string> files(SelInf->Files().begin(), SelInf->Files().end());
  if (files.empty()) return;
  SetCurrentDir(ExtractFilePath(files[0]));
  // The whole selection is checked for undecodable bytes first, so one bad file stops the choice
  // before any period is read.
  try {
    CheckDescriptionBytes(files, Client->FileCodePage);
  } catch (const EDecodeError& e) {
    App().MessageBox(Text("MVTLMS_RFTB_5", BadBytesPlace(*Client, e)), Text("MVTLMS_RFTB_2"), MB_OK | MB_ICONSTOP);
    return;
  }
  // Category data is received from one file at a time.
  if (Kind != 0 && files.size() > 1) {
    Ask(Text("TSBJS_SFC_5"), MB_OK);
    return;
  }
  // The user is asked at the first file of another period. With a working period of 202603 and
  // files of 202603, 202602 and 202601, the first passes, the second asks, and after Yes the third
  // is not asked about. Any other answer gives up the whole choice.
  for (const std::string& file : files) {
    std::string period = DescriptionPeriod(file, Client->FileCodePage);
    if (period == WorkReportDate) continue;
    if (Ask(Text("TSBJS_SFC_1", WorkReportDate, file, period), MB_YESNO) != IDYES) return;
    break;  // Yes covers the files after it too
  }

  FLists.ListDescriptions(
      files, Client->FileCodePage, Text("TSBJS_SFC_3"), [this](const std::string& file) { return Text("TSBJS_SFC_2", file); },
      [this](TDW& unit) {
        // The unit code is replaced before the record is listed, so the rest of the run sees the
        // local code. Reports are filtered by the code in the file, without an amount unit.
        std::string own = MapUnitCode(unit.UnitCode);
        if (!own.empty()) unit.UnitCode = own;
        std::erase_if(unit.Reports, [this](const TSBBB& report) { return !MayReceive(report.ReportCode); });
      });
}

void TwSBJS::RebuildReportList() { FLists.RebuildReportList(); }

void TwSBJS::lvDWMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int, int) { FLists.UnitsMouseUp(Button, Shift); }

void TwSBJS::lvDWKeyUp(TObject*, Word&, TShiftState) { FLists.UnitsKeyUp(); }

void TwSBJS::cbAllDWClick(TObject*) { FLists.AllUnitsClicked(); }

void TwSBJS::cbAllBBClick(TObject*) { FLists.AllReportsClicked(); }

// List entry n belongs to AmountUnits[n - 1], since entry 0 means none: entry 2 takes element 1.
// Index -1 or one past the vector also gives an empty code.
void TwSBJS::RptTzChange(TObject*) {
  int n = RptTz->ItemIndex();
  AmountUnit = n >= 1 && n <= static_cast<int>(AmountUnits.size()) ? AmountUnits[n - 1].Code : std::string();
}

void TwSBJS::CreateNetDownItems() { CreateNetItems("TSBJS_CNDI_1"); }
void TwSBJS::CreateNetUpItems() { CreateNetItems("TSBJS_CNUI_1"); }

// Lists the units and reports assigned for the working period. Both lists are emptied first, so
// switching between the network modes does not add the same units twice.
void TwSBJS::CreateNetItems(const std::string& promptKey) {
  lvBB->Items().Clear();
  ClearUnitList();
  Client->SetSql(" select DWSB.DWZD_BH as DWBH, DWZD.DWZD_JC as DWJC, BBZD.BBZD_BH as SBBH, BBZD.BBZD_MC as BBMC"
                 " from HZDWSB" + YearSuffix + " DWSB, HZDWZD" + YearSuffix + " DWZD, HZBBZD" + YearSuffix +
                 " BBZD where DWSB.DWZD_BH=DWZD.DWZD_BH and DWSB.BBZD_ORDE=BBZD.BBZD_ORDE and BBZD.BBZD_DATE=" +
                 QuoteLiteral(WorkReportDate) + " order by DWSB.DWZD_BH, BBZD.BBZD_BH");
  TClientDataSet query(nullptr);
  query.SetRemoteServer(Client);
  query.SetProviderName("Query");
  query.Open();
  TProgressDlg progress(nullptr);
  progress.FSetMax(query.RecordCount());
  progress.FSetStep(1);
  progress.Show();
  TDW* unit = nullptr;
  for (query.First(); !query.Eof(); query.Next()) {
    std::string code = query.FieldByName("DWBH")->AsString();
    // A new record starts whenever the unit code changes, which works because the query is ordered
    // by unit: rows A/1, A/2, B/1 give two records, A with two reports and B with one. Unordered
    // rows would split a unit over several records.
    if (!unit || unit->UnitCode != code) {
      progress.FSetPrompt(Text(promptKey, code));
      auto record = std::make_unique<TDW>();
      record->Version = 102;
      record->UnitCode = code;
      record->UnitName = query.FieldByName("DWJC")->AsString();
      // FLists takes over the record; the pointer kept here is just for adding the reports of the
      // following rows.
      unit = &FLists.AddUnit(std::move(record));
    }
    std::string report = query.FieldByName("SBBH")->AsString();
    // The same right as for submission files: a report the user may not
    // receive is not offered over the network either.
    if (MayReceive(report)) unit->Reports.push_back({report, query.FieldByName("BBMC")->AsString()});
    progress.StepIt();
  }
  query.Close();
}

// A cancelled pick returns early and keeps the category chosen before. A successful one hides the
// unit list and shows the category as the single row of lvSC.
void TwSBJS::SelectCategory() {
  if (!PickCategory(Client, CDS, DicHelp, Text("TSBJS_FA_13"))) return;
  lvSC->Columns().Items(0)->SetCaption(Text("TSBJS_FA_10"));
  lvSC->Columns().Items(1)->SetCaption(Text("TSBJS_FA_11"));
  lvDW->Hide();
  lvSC->Show();
  lvSC->Items().Clear();
  TListItem* row = lvSC->Items().Add();
  row->SetCaption(DicHelp->PickedCode());
  row->SubItems().Add(DicHelp->PickedName());
  CategoryCode = DicHelp->PickedCode();
  CategoryName = DicHelp->PickedName();
}

// Units must be selected first, because SelectCategory hides the list they are selected in.
void TwSBJS::BtnQuerySCClick(TObject*) {
  bool anySelected = false;
  for (int i = 0; i < lvDW->Items().Count() && !anySelected; ++i) anySelected = lvDW->Items().Item(i)->Selected();
  if (!anySelected) {
    Ask(Text("TSBJS_FA_14"), MB_OK);
    return;
  }
  SelectCategory();
  lvSC->BringToFront();
  cbAllDW->Hide();
}

// A modal result of 0 keeps the dialog open. The missing category is explained in a message; a
// missing report selection just leaves the dialog standing.
void TwSBJS::btnOKClick(TObject*) {
  if (Kind != 0 && CategoryCode.empty()) {
    Ask(Text("TSBJS_FA_15"), MB_OK);
    SetModalResult(0);
    return;
  }
  bool anyReport = false;
  for (int i = 0; i < lvBB->Items().Count() && !anyReport; ++i) anyReport = lvBB->Items().Item(i)->Selected();
  if (!anyReport) SetModalResult(0);
}
