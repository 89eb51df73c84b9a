/*
 * Lets the user choose description files, checks them and hands them to FLists, which fills and
 * synchronises the unit and report lists. A click on btnSelFile runs three stages in order: the
 * byte check, the test of every file's kind and period, and only then the listing. The mouse, key
 * and select-all handlers just forward to FLists. Client and Kind must be set before the dialog is
 * shown, because FormShow derives the caption and the working date from them and the tests compare
 * against both.
 */
#include "formulas/Formgsjs.h"

#include "common/FileErrors.h"
#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "common/SubmissionPackage.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr const char* kProject = "Mosvantrel";
constexpr const char* kSystemSection = "SYSTEMINFO";

// The key whose text names a description's formula kind.
const char* KindNameKey(int type) {
  switch (type) {
    case 3: return "TGSJS_SFC_1";
    case 4: return "TGSJS_SFC_2";
    case 5: return "TGSJS_SFC_3";
    case 6: return "TGSJS_SFC_4";
    case 7: return "Public_33";
    case 8: return "Public_34";
    case 9: return "Public_77";
    // Also reached for 0, which TestDescriptions uses when TYPE is missing or not a number.
    default: return "TGSJS_SFC_5";
  }
}

const char* CaptionKey(int kind) {
  switch (kind) {
    case 3: return "TGSJS_FS_5";
    case 4: return "TGSJS_FS_6";
    case 5: return "TGSJS_FS_7";
    case 6: return "TGSJS_FS_8";
    case 7: return "Public_35";
    case 8: return "Public_36";
    case 9: return "Public_75";
    // Null tells FormShow to keep the caption it has.
    default: return nullptr;
  }
}

}  // namespace

TwGSJS::TwGSJS(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwGSJS::FormShow);
  Publish("btnSelFileClick", &TwGSJS::btnSelFileClick);
  Publish("lvDWMouseUp", &TwGSJS::lvDWMouseUp);
  Publish("lvDWKeyUp", &TwGSJS::lvDWKeyUp);
  Publish("cbAllDWClick", &TwGSJS::cbAllDWClick);
  Publish("cbAllBBClick", &TwGSJS::cbAllBBClick);
  Publish("FormKeyDown", &TwGSJS::FormKeyDown);
  Publish("FormDestroy", &TwGSJS::FormDestroy);
  LoadLayout(LibraryFormLayout("Formgsjs"));
  btnSelFile = Get<TButton>("btnSelFile");
  SelInf = Get<TOpenDialog>("SelInf");
  lvDW = Get<TListView>("lvDW");
  lvBB = Get<TListView>("lvBB");
  cbAllDW = Get<TCheckBox>("cbAllDW");
  cbAllBB = Get<TCheckBox>("cbAllBB");
  cbExp = Get<TCheckBox>("cbExp");
  cbVer = Get<TCheckBox>("cbVer");
  btnOK = Get<TButton>("btnOK");
  Button2 = Get<TButton>("Button2");
  // Needs the component pointers fetched above.
  FLists.Attach(lvDW, lvBB, cbAllDW, cbAllBB, TUnitReportLists::TCodeMatch::Exact);
}

// Called here, while FLists and the other members still exist; by the time the base destructor
// runs they are gone.
TwGSJS::~TwGSJS() { DoDestroy(); }

std::string TwGSJS::Text(const std::string& key, const std::string& p1, const std::string& p2,
                         const std::string& p3) const {
  if (!Client || !Client->MultLang) return {};
  return Client->MultLang->GetLang(kProject, key, p1, p2, p3);
}

int TwGSJS::Box(const std::string& text, unsigned flags) const {
  return App().MessageBox(text, Text("Public_Infomation"), flags);
}

void TwGSJS::FormShow(TObject*) {
  if (Client->MultLang) {
    Client->MultLang->SetProjectName(kProject);
    Client->MultLang->SetLang(this, 0, 0, 0);
  }
  lvDW->Columns().Items(0)->SetCaption(Text("TGSJS_FS_1"));
  lvDW->Columns().Items(1)->SetCaption(Text("TGSJS_FS_2"));
  lvBB->Columns().Items(0)->SetCaption(Text("TGSJS_FS_3"));
  lvBB->Columns().Items(1)->SetCaption(Text("TGSJS_FS_4"));
  if (const char* key = CaptionKey(Kind)) SetCaption(Text(key));
  // Wraps the caption set so far together with year and period, so it must stay after the kind's
  // caption.
  SetCaption(Text("TGSJS_FS_9", Caption(), Client->WorkYear, Client->WorkPeriod));
  // Year and period joined give the six characters that TestDescriptions compares: "2026" and "03"
  // make "202603".
  FReportDate = Client->WorkYear + Client->WorkPeriod;
  // Only kind 9 offers the choice between calculation and verification formulas.
  if (Kind != 9) {
    cbExp->Hide();
    cbVer->Hide();
  }
}

bool TwGSJS::TestDescriptions(const std::vector<std::string>& files) {
  bool otherPeriodAccepted = false;  // one Yes covers the later files' dates
  for (const std::string& file : files) {
    TIniFile ini(file, Client->FileCodePage);
    // Cuts the date down to year and month, so "20260331" becomes "202603". A missing date stays
    // empty and counts as another period.
    const std::string date = ini.ReadString(kSystemSection, "BBDATE", "").substr(0, 6);
    const int type = StrToIntDef(ini.ReadString(kSystemSection, "TYPE", "0"), 0);
    if (Kind == 9) {
      const int exp = StrToIntDef(ini.ReadString(kSystemSection, "EXP", "0"), 0);
      const int ver = StrToIntDef(ini.ReadString(kSystemSection, "VER", "0"), 0);
      // A part the description does not hold cannot be imported: a tick
      // left on it would fail every report.
      if (type == 9) {
        cbExp->SetChecked(exp != 0);
        cbExp->SetEnabled(exp != 0);
        cbVer->SetChecked(ver != 0);
        cbVer->SetEnabled(ver != 0);
      }
    }
    // One file of another kind refuses the whole selection, and the box names the kind that was
    // found.
    if (type != Kind) {
      Box(Text(KindNameKey(type)), MB_OK | MB_ICONWARNING);
      return false;
    }
    // With a working date of 202603 and files of 202602 and 202601, the question appears for the
    // first file only; Yes covers both, No refuses the selection.
    if (date != FReportDate && !otherPeriodAccepted) {
      if (Box(Text("TGSJS_SFC_6", FReportDate, file, date), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
      otherPeriodAccepted = true;
    }
  }
  return true;
}

void TwGSJS::ReadDescriptions(const std::vector<std::string>& files) {
  // Formula submissions name the own unit code and offer every report.
  FLists.ListDescriptions(
      files, Client->FileCodePage, Text("TGSJS_SFC_9"), [this](const std::string& file) { return Text("TGSJS_SFC_7", file); }, nullptr);
}

void TwGSJS::btnSelFileClick(TObject*) {
  SelInf->SetFileName("");
  if (!SelInf->Execute()) return;
  // Copied so that the passes below work on a list of their own, separate from the dialog's.
  const std::vector<std::string> files(SelInf->Files().begin(), SelInf->Files().end());
  if (files.empty()) return;
  SetCurrentDir(ExtractFilePath(files[0]));
  // Runs before the ini files are parsed, so a file with bytes that do not fit the code page ends
  // in one box and leaves the lists untouched. Other exceptions pass through.
  try {
    CheckDescriptionBytes(files, Client->FileCodePage);
  } catch (const EDecodeError& e) {
    Box(Text("MVTLMS_RFTB_5", BadBytesPlace(*Client, e)), MB_OK | MB_ICONSTOP);
    return;
  }
  // Every file is tested before any is listed, so a refusal at the last file still leaves the
  // earlier lists in place.
  if (!TestDescriptions(files)) return;
  ReadDescriptions(files);
}

void TwGSJS::RebuildReportList() { FLists.RebuildReportList(); }

void TwGSJS::lvDWMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int, int) { FLists.UnitsMouseUp(Button, Shift); }

void TwGSJS::lvDWKeyUp(TObject*, Word&, TShiftState) { FLists.UnitsKeyUp(); }

void TwGSJS::cbAllDWClick(TObject*) { FLists.AllUnitsClicked(); }

void TwGSJS::cbAllBBClick(TObject*) { FLists.AllReportsClicked(); }

void TwGSJS::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  // Clearing the key marks it as handled.
  Key = 0;
  SetModalResult(mrCancel);
}

void TwGSJS::FormDestroy(TObject*) { ClearUnitList(); }

void TwGSJS::ClearUnitList() { FLists.ClearUnits(); }
