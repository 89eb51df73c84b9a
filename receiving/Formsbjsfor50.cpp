/*
 * Walks the user through choosing files and settings, then runs one import per selected file. Step
 * holds the position: Next and Back move it together with the panel in front, and the import
 * starts when Next is pressed in step 3. BatchImport derives unit and period from the file name or
 * the working date, depending on the system, and passes them with the amount unit and category to
 * a single importer that it reuses. Client, IsCategory and AmountUnits have to be set by the
 * caller before the form is shown.
 */
#include "receiving/Formsbjsfor50.h"

#include <memory>

#include "common/CategoryPicker.h"
#include "common/FormLayouts.h"
#include "common/LangText.h"
#include "common/LibApp.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/TextFuncs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/yelbrix/DicHelp.h"
#include "receiving/Importunitdata50.h"

TwFormSBJSFor50::TwFormSBJSFor50(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwFormSBJSFor50::FormShow);
  Publish("bnNextClick", &TwFormSBJSFor50::bnNextClick);
  Publish("bnPrioClick", &TwFormSBJSFor50::bnPrioClick);
  Publish("bnFinishClick", &TwFormSBJSFor50::bnFinishClick);
  Publish("cbAllDwClick", &TwFormSBJSFor50::cbAllDwClick);
  Publish("RptTzChange", &TwFormSBJSFor50::RptTzChange);
  Publish("BtnQuerySCClick", &TwFormSBJSFor50::BtnQuerySCClick);
  LoadLayout(LibraryFormLayout("Formsbjsfor50"));
  pnStep1 = Get<TPanel>("pnStep1");
  pnStep2 = Get<TPanel>("pnStep2");
  pnStep3 = Get<TPanel>("pnStep3");
  CLDrvLst = Get<TDriveComboBox>("CLDrvLst");
  CLDirLst = Get<TDirectoryListBox>("CLDirLst");
  Dir = Get<TLabel>("Dir");
  flbINF = Get<TFileListBox>("flbINF");
  cbAllDw = Get<TCheckBox>("cbAllDw");
  RptTz = Get<TComboBox>("RptTz");
  BtnQuerySC = Get<TButton>("BtnQuerySC");
  Label6 = Get<TLabel>("Label6");
  pbExportProcess = Get<TProgressBar>("pbExportProcess");
  bnNext = Get<TButton>("bnNext");
  bnPrio = Get<TButton>("bnPrio");
  bnFinish = Get<TButton>("bnFinish");
  UTable = Get<TClientDataSet>("UTable");
  TzzdQuery = Get<TClientDataSet>("TzzdQuery");
  CDS = Get<TClientDataSet>("CDS");
  DicHelp = Get<Tww_DicHelp>("DicHelp");
  // The directory list shows its directory in the label, as its DirLabel would.
  CLDirLst->OnChange = [this](TObject*) { Dir->SetCaption(CLDirLst->Directory()); };
}

TwFormSBJSFor50::~TwFormSBJSFor50() = default;

std::string TwFormSBJSFor50::Text(const std::string& key) const {
  return LangText(*Client, key);
}

// Works by cutting off the first piece and calling itself with n - 1. For "20260101.03a" split at
// ".", n = 1 gives "20260101", n = 2 gives "03a" and n = 3 gives "". With an empty delimiter the
// whole text is piece 1.
std::string TwFormSBJSFor50::GetField(const std::string& text, const std::string& delimiter, int n) {
  if (n < 1) return "";
  const size_t at = delimiter.empty() ? std::string::npos : text.find(delimiter);
  if (n == 1) return at == std::string::npos ? text : text.substr(0, at);
  if (at == std::string::npos) return "";
  return GetField(text.substr(at + delimiter.size()), delimiter, n - 1);
}

// Puts the wizard back to step 1 and clears the amount unit. Category data hides the select-all
// box and limits the file list to a single selection, since one category is chosen for the run.
void TwFormSBJSFor50::FormShow(TObject*) {
  TranslateForm(*Client, *this);
  if (Client->SystemKind == "HZ")
    SetCaption(Text(IsCategory ? "MVTLMS_MVTLJ_4" : "MVTLMS_MVTLJ_2"));
  else
    SetCaption(Text("MVTLMS_MVTLJ_3"));
  const bool unitData = IsCategory == 0;
  Label6->SetVisible(unitData);
  cbAllDw->SetVisible(unitData);
  BtnQuerySC->SetVisible(!unitData);
  flbINF->SetMultiSelect(unitData);
  Dir->SetCaption(CLDirLst->Directory());
  Step = 1;
  RptTz->SetItemIndex(0);
  AmountUnit.clear();
  pnStep1->BringToFront();
}

// Each press acts on the current step and then sets the next one, so a return or an exception on
// the way leaves the wizard where it was.
void TwFormSBJSFor50::bnNextClick(TObject*) {
  // Only "*" and "?" are wildcards: the report system lists its one file by name.
  const std::string mask = Client->SystemKind == "HZ" ? "*.??a" : "LS####.TXT";
  // Setting the same mask again would reread the list and lose the selection.
  if (flbINF->Mask() != mask) flbINF->SetMask(mask);
  switch (Step) {
    case 1:
      pnStep2->BringToFront();
      bnPrio->SetEnabled(true);
      Step = 2;
      break;
    case 2:
      // Category data cannot go on without a category, as the importer looks it up and stores the
      // cells under its code.
      if (IsCategory && CategoryCode.empty()) {
        App().MessageBox(Text("TSBJS_FA_15"), Text("Public_Warning"), MB_OK | MB_ICONWARNING);
        return;
      }
      pnStep3->BringToFront();
      bnNext->SetCaption(Text("TFSF_NC_1"));
      Step = 3;
      break;
    case 3:
      // The result is not looked at: a run stopped at the year question ends in step 4 as well.
      // From then on Back is disabled and the modal result given to Next lets it close the form.
      BatchImport();
      bnPrio->SetEnabled(false);
      bnNext->SetCaption(Text("TFSF_NC_2"));
      bnNext->SetModalResult(mrOk);
      Step = 4;
      break;
    default:
      break;
  }
}

// Going back is possible from steps 2 and 3. Leaving step 3 also restores the caption that Next
// had before it announced the import.
void TwFormSBJSFor50::bnPrioClick(TObject*) {
  if (Step == 2) {
    pnStep1->BringToFront();
    Step = 1;
    bnPrio->SetEnabled(false);
  } else if (Step == 3) {
    pnStep2->BringToFront();
    Step = 2;
    bnNext->SetCaption(Text("TFSF_PC_1"));
  }
}

void TwFormSBJSFor50::bnFinishClick(TObject*) { Close(); }

void TwFormSBJSFor50::cbAllDwClick(TObject*) {
  for (int i = 0; i < flbINF->Count(); ++i) flbINF->SetSelected(i, cbAllDw->Checked());
}

// Entry 0 means no amount unit, so entry n maps to element n - 1; an index outside the vector
// clears the code.
void TwFormSBJSFor50::RptTzChange(TObject*) {
  const int n = RptTz->ItemIndex();
  if (n >= 1 && n <= static_cast<int>(AmountUnits.size()))
    AmountUnit = AmountUnits[static_cast<size_t>(n - 1)].Code;
  else
    AmountUnit.clear();
}

void TwFormSBJSFor50::BtnQuerySCClick(TObject*) { SelectCategory(); }

void TwFormSBJSFor50::OpenCategoryDict() { OpenCategoryDictionary(Client, CDS, DicHelp); }

// A cancelled pick leaves the earlier category in place.
void TwFormSBJSFor50::SelectCategory() {
  if (PickCategory(Client, CDS, DicHelp, Text("TSBJS_FA_13"))) CategoryCode = DicHelp->PickedCode();
}

int TwFormSBJSFor50::BatchImport() {
  const int n = flbINF->Count();
  pbExportProcess->SetMax(n);
  // One importer serves all files, so whatever depends on the file is set again in the loop before
  // Import.
  auto importer = std::make_unique<TImportUnitData>();
  importer->IsCategory = IsCategory;
  importer->SetDataSet(UTable);
  importer->SetAppClient(Client);
  THourglass hourglass;
  for (int i = 0; i < n; ++i) {
    // The importer works on UTable, so it is closed before and after each file.
    UTable->Close();
    if (!flbINF->Selected(i)) {
      pbExportProcess->StepBy(1);
      continue;
    }
    std::string name = flbINF->Items()[static_cast<size_t>(i)];
    std::string year, month;
    if (Client->SystemKind == "HZ") {
      // For "20260101.03a" the base "20260101" gives year "2026" and unit "0101" (from the fifth
      // character on), the extension gives month "03", and the report date becomes "202603".
      const std::string base = GetField(name, ".", 1);
      const std::string extension = GetField(name, ".", 2);
      year = CutChars(base, 4);
      importer->UnitCode = asRightThis(base, 5);
      month = CutChars(extension, 2);
      if (IsCategory) importer->CategoryCode = CategoryCode;
      importer->ReportDate = year + month;
    } else {
      // The working date takes the place of the file name here: "20260331" gives year "2026",
      // month "03" and report date "202603". The importer uses just the folder of the resulting
      // path in this system.
      name = Client->WorkDate;
      year = CutChars(name, 4);
      // The month keeps the period whole when the working year replaces the year.
      month = CutChars(asRightThis(name, 5), 2);
      importer->ReportDate = CutChars(name, 6);
    }
    importer->Progress = pbExportProcess;
    // For a file of another year the user may import into the working year with the file's month
    // kept: "202503" becomes "202603" when working in 2026. Any answer but OK ends the loop; files
    // imported before it stay imported.
    if (year != Client->WorkYear) {
      if (App().MessageBox(Text("TFSF_BI_1"), Text("Public_Warning"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
      importer->ReportDate = Client->WorkYear + month;
    }
    importer->AmountUnit = AmountUnit;
    importer->SetFileName(IncludeTrailingPathDelimiter(flbINF->Directory()) + name);
    importer->Import();
    UTable->Close();
    pbExportProcess->StepBy(1);
  }
  return 1;
}
