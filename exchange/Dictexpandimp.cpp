#include "exchange/Dictexpandimp.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entry/CommandFrame.h"
#include "exchange/Dictdm.h"
#include "exchange/Exchangefile.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/lintavo/TextFuncs.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace {

using TDataSetMember = TwwClientDataSet* TDictDM::*;

// ---------------------------------------------------------------- exports

std::int32_t RunExport(TCommandFrame& frame, const std::string& kindKey, TDataSetMember dataset,
                       bool departmentReports = false) {
  TAppClient& client = frame.Client();
  auto& dm = frame.Create<TDictDM>(nullptr);  // no owner
  const std::string kind = frame.Text(kindKey);
  // Must come before the export, because the exporter opens the dataset itself and sets this
  // parameter only for the kind named by MVTLMS_ZDE_3.
  if (departmentReports) client.SetsmartLCBBZDParam(ExchangeReportDate(client), 801);
  const int result = ExportDatasetToTextFile(kind, *dm.ExpDlg, client, *(dm.*dataset));
  // The dialog and the dataset belong to dm, so it goes only after the exporter has finished with
  // both.
  frame.Destroy(&dm);
  return result;
}

// ---------------------------------------------------------------- imports

// The fields of one line, taken from the front one after the other, trimmed.
class TLineFields {
 public:
  explicit TLineFields(std::string line) : FRest(std::move(line)) {}
  // Each call shortens FRest, so the order of calls is the order of the columns. Declarators in
  // one declaration run left to right; two calls inside one function argument list would have no
  // fixed order.
  std::string Next() { return Trim(asGetToken(FRest, '\t')); }

 private:
  std::string FRest;
};

// The field at a position the import sets; a dataset with fewer fields is a
// failure of the import, not a crash.
TField& FieldAt(TDataSet& data, int index) {
  // Only the upper end is tested, so callers must pass an index of zero or more. The exception
  // ends up in RunImport, which shows the import's error text.
  if (index >= data.FieldCount())
    throw Exception(data.Name() + " has no field " + std::to_string(index + 1));
  return *data.Fields(index);
}

// Writes by position: value 0 goes to field 0 and so on. Fields past the last value keep what they
// hold, which matters when an existing row is being edited.
void SetFields(TDataSet& data, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) FieldAt(data, static_cast<int>(i)).SetAsString(values[i]);
}

// Positions on the row of `key` for a change, or appends a new one.
bool EditOrAppend(TDataSet& data, const std::string& fields, const std::vector<TValue>& key) {
  // Either way the dataset is left in an edit state. An appended row does not have its key yet, so
  // the caller must set the key fields along with the others and then call Post.
  if (data.Locate(fields, key)) {
    data.Edit();
    return true;
  }
  data.Append();
  return false;
}

// What became of one line of a file.
enum class TLine { Taken, Short, FieldEmpty, NoReport };

// The trimmed field at `index` (from 0) of a line; empty past its last field.
std::string FieldOf(const std::string& line, int index) {
  TLineFields f(line);
  std::string field;
  for (int i = 0; i <= index; ++i) field = f.Next();
  return field;
}

int FieldCount(const std::string& line) {
  return 1 + static_cast<int>(std::count(line.begin(), line.end(), '\t'));
}

// Category codes are one to six levels of two characters each.
bool IsCategoryCode(const std::string& code) {
  const std::size_t n = CharCount(code);
  return n >= 2 && n <= 12 && n % 2 == 0;
}

// A report date is a year and a month: six digits.
bool IsReportDate(const std::string& date) {
  return date.size() == 6 && std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Holds language keys, not texts; RunImport resolves them when it needs them. The subclasses fill
// it by position, so the order of the fields matters.
struct TImportTexts {
  std::string FileNameKey;
  bool AddTxt = false;  // the file name is the key's text followed by ".txt"
  std::string TitleKey;
  std::string ErrorKey;
  std::string SuccessKey;
};

// One import: its texts, its preparation and the handling of one line. The
// frame around it is RunImport.
class TDictImport {
 public:
  // Keeps references to the frame and its client, so both must outlive the import.
  TDictImport(TCommandFrame& frame, TImportTexts texts, bool openRptPrepare = false)
      : Frame(frame), Client(frame.Client()), Texts(std::move(texts)), CallsOpenRptPrepare(openRptPrepare) {}
  virtual ~TDictImport() = default;
  TDictImport(const TDictImport&) = delete;
  TDictImport& operator=(const TDictImport&) = delete;

  // Opens the target; false when the import is refused (its box was shown).
  virtual bool Prepare(TDictDM& dm) = 0;
  // Lines with fewer characters are dropped.
  virtual int MinLength(TDictDM& dm) = 0;
  // Taken when the line changed or appended rows, else why it was dropped.
  virtual TLine Line(TDictDM& dm, const std::string& line) = 0;
  // The fields of every line of this kind's file: as many as its export writes.
  virtual int LineFields(TDictDM& dm) = 0;
  // The box text when a value whose format is fixed shows that the line
  // (number `line`) belongs to another kind of file; empty when none does.
  virtual std::string WrongFormat(const std::string&, const std::string&) { return {}; }
  // The datasets whose changes go to the server, in this order.
  virtual std::vector<TClientDataSet*> Targets(TDictDM& dm) = 0;

  // Lets the controls of the datasets quieted in Prepare hear again.
  void ReleaseControls() { FQuiet.clear(); }

  TCommandFrame& Frame;
  TAppClient& Client;
  const TImportTexts Texts;
  const bool CallsOpenRptPrepare;

 protected:
  void Quiet(TDataSet& data) { FQuiet.push_back(std::make_unique<TControlsQuiet>(data)); }
  void OpenWithClient(TClientDataSet& data) {
    data.SetRemoteServer(&Client);
    if (!data.Active()) data.Open();
  }
  void Refuse(const std::string& key) { Frame.Box(Frame.Text(key), MB_OK | MB_ICONINFORMATION); }
  std::string CheckCategoryCode(const std::string& text, int index, const std::string& line) {
    const std::string code = FieldOf(text, index);
    return IsCategoryCode(code) ? std::string() : Frame.Text("MVTLMS_DEXI_4", line, code);
  }
  std::string CheckReportDate(const std::string& text, int index, const std::string& line) {
    const std::string date = FieldOf(text, index);
    return date.empty() || IsReportDate(date) ? std::string() : Frame.Text("MVTLMS_DEXI_5", line, date);
  }

 private:
  std::vector<std::unique_ptr<TControlsQuiet>> FQuiet;
};

// Sends every target's changes inside one transaction and commits only when
// the server took every change, so a refused row stores nothing of the file.
// Returns the number of refused changes and the server's reason for the
// first; raises when the commit fails.
int ApplyAsOneUnit(TAppClient& client, const std::vector<TClientDataSet*>& targets, std::string& reason) {
  TClientTransaction transaction(client);
  for (TClientDataSet* target : targets) {
    const int refused = target->ApplyUpdates(-1);
    if (refused > 0) {
      if (!target->LastErrors().empty()) reason = target->LastErrors().front();
      return refused;  // the guard rolls back
    }
  }
  if (!transaction.Commit()) throw Exception("the import could not be committed");
  return 0;
}

// The box text for the first line that belongs to another kind of file
// (another field count, or a fixed format broken); empty when every line
// fits. Lines too short to be read are left to the line loop.
std::string ForeignLine(TDictImport& import, TDictDM& dm, const TStringList& lines, std::size_t minLength) {
  const int fields = import.LineFields(dm);
  int number = 0;
  for (const std::string& line : lines) {
    const std::string at = std::to_string(++number);
    if (CharCount(line) < minLength) continue;
    if (FieldCount(line) != fields)
      return import.Frame.Text("MVTLMS_DEXI_2", at, std::to_string(FieldCount(line))) + "\n" +
             import.Frame.Text("MVTLMS_DEXI_3", std::to_string(fields));
    std::string wrong = import.WrongFormat(line, at);
    if (!wrong.empty()) return wrong;
  }
  return {};
}

// How many lines were left out and why, for the end of the success box;
// empty when every line with any character in it was taken.
std::string LeftOutText(TCommandFrame& frame, const std::map<TLine, int>& dropped) {
  int total = 0;
  std::string reasons;
  const std::pair<TLine, const char*> keys[] = {
      {TLine::Short, "MVTLMS_DEXI_7"}, {TLine::FieldEmpty, "MVTLMS_DEXI_8"}, {TLine::NoReport, "MVTLMS_DEXI_9"}};
  for (const auto& [why, key] : keys) {
    const auto it = dropped.find(why);
    if (it == dropped.end()) continue;
    total += it->second;
    reasons += "\n" + frame.Text(key, std::to_string(it->second));
  }
  return total ? "\n" + frame.Text("MVTLMS_DEXI_6", std::to_string(total)) + reasons : std::string();
}

std::int32_t RunImport(TDictImport& import) {
  TCommandFrame& frame = import.Frame;
  TAppClient& client = import.Client;
  std::int32_t result = kExchangeFailed;
  auto dm = std::make_unique<TDictDM>(nullptr);  // no owner
  auto progress = std::make_unique<TProgressDlg>(nullptr);
  auto lines = std::make_unique<TStringList>();
  std::map<TLine, int> dropped;
  try {
    TOpenDialog& dialog = *dm->ImpDlg;
    dialog.SetFileName(frame.Text(import.Texts.FileNameKey) + (import.Texts.AddTxt ? ".txt" : ""));
    dialog.SetTitle(frame.Text(import.Texts.TitleKey));
    if (dialog.Execute() && !dialog.FileName().empty() &&
        ReadTextFileToStrings(client, dialog.FileName(), *lines) && import.Prepare(*dm)) {
      progress->FSetMax(lines->Count());
      progress->FSetStep(1);
      progress->FSetTimeEstimate(-1.01f);
      progress->Show();
      const std::size_t minLength = static_cast<std::size_t>(import.MinLength(*dm));
      const std::string foreign = ForeignLine(import, *dm, *lines, minLength);
      if (!foreign.empty()) {
        import.ReleaseControls();
        progress.reset();
        frame.Box(foreign, MB_OK | MB_ICONSTOP);
      } else {
        for (const std::string& line : *lines) {
          // A line without a character is no record: not worth a word.
          const TLine done = CharCount(line) < minLength ? (line.empty() ? TLine::Taken : TLine::Short)
                                                          : import.Line(*dm, line);
          if (done != TLine::Taken) ++dropped[done];
          else if (!line.empty()) progress->StepIt();
        }
        std::string reason;
        const int refused = ApplyAsOneUnit(client, import.Targets(*dm), reason);
        import.ReleaseControls();
        if (refused > 0) {
          progress.reset();
          frame.Box(frame.Text("MVTLMS_DEXI_1", std::to_string(refused)) +
                        (reason.empty() ? "" : "\n" + frame.Text("Public_Cause", reason)),
                    MB_OK | MB_ICONWARNING);
        } else {
          result = kExchangeDone;
        }
      }
    }
  } catch (...) {
    import.ReleaseControls();
    dm.reset();
    lines.reset();
    progress.reset();
    frame.Box(frame.Text(import.Texts.ErrorKey), MB_OK | MB_ICONSTOP);
    result = kExchangeFailed;
  }
  if (import.CallsOpenRptPrepare) client.SetOpenRptPrepare(8, 1);
  import.ReleaseControls();
  dm.reset();
  lines.reset();
  progress.reset();
  if (result == kExchangeDone)
    frame.Box(frame.Text(import.Texts.SuccessKey) + LeftOutText(frame, dropped), MB_OK | MB_ICONINFORMATION);
  return result;
}

// ---- dictionaries: merged by code ----

class TUnitImport : public TDictImport {
 public:
  explicit TUnitImport(TCommandFrame& frame)
      : TDictImport(frame, {"Public_43", true, "Public_44", "Public_45", "MVTLMS_DLBGI_5"}) {}
  bool Prepare(TDictDM& dm) override {
    OpenWithClient(*dm.LCDWZD);
    return true;
  }
  int MinLength(TDictDM& dm) override { return dm.LCDWZD->FieldCount(); }
  int LineFields(TDictDM& dm) override { return dm.LCDWZD->FieldCount(); }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    f.Next();  // the file's id is never taken
    const std::string code = f.Next(), third = f.Next(), fourth = f.Next();
    if (code.empty() || third.empty() || fourth.empty()) return TLine::FieldEmpty;
    TDataSet& data = *dm.LCDWZD;
    std::string id;
    if (data.Locate("DWZD_BH", {TValue(code)})) {
      id = FieldAt(data, 0).AsString();
      data.Edit();
    } else {
      id = Client.GetOrde("DWZD");
      data.Append();
    }
    const std::string fifth = f.Next(), sixth = f.Next();
    SetFields(data, {id, code, third, fourth, fifth, sixth});
    for (int i = 6; i < data.FieldCount(); ++i) data.Fields(i)->SetAsString(f.Next());
    data.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.LCDWZD}; }
};

class TCategoryImport : public TDictImport {
 public:
  explicit TCategoryImport(TCommandFrame& frame)
      : TDictImport(frame, {"MVTLMS_DLBZI_1", false, "MVTLMS_DLBZI_2", "MVTLMS_DLBZI_3", "MVTLMS_DLBZI_4"}) {}
  bool Prepare(TDictDM& dm) override {
    OpenWithClient(*dm.LCLBZD);
    return true;
  }
  int MinLength(TDictDM& dm) override { return dm.LCLBZD->FieldCount(); }
  int LineFields(TDictDM& dm) override { return dm.LCLBZD->FieldCount(); }
  std::string WrongFormat(const std::string& text, const std::string& line) override {
    return CheckCategoryCode(text, 1, line);
  }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    f.Next();
    const std::string code = f.Next(), third = f.Next(), fourth = f.Next(), fifth = f.Next();
    if (code.empty() || third.empty() || fourth.empty() || fifth.empty()) return TLine::FieldEmpty;
    TDataSet& data = *dm.LCLBZD;
    std::string id;
    if (data.Locate("LBZD_BH", {TValue(code)})) {
      id = FieldAt(data, 0).AsString();
      data.Edit();
    } else {
      id = Client.GetOrde("LBZD");
      data.Append();
    }
    SetFields(data, {id, code, third, fourth, fifth});
    data.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.LCLBZD}; }
};

class TDepartmentImport : public TDictImport {
 public:
  explicit TDepartmentImport(TCommandFrame& frame)
      : TDictImport(frame, {"Public_46", true, "Public_47", "Public_48", "MVTLMS_DLBGI_5"}) {}
  bool Prepare(TDictDM& dm) override {
    OpenWithClient(*dm.DeptZD);
    return true;
  }
  int MinLength(TDictDM& dm) override { return dm.DeptZD->FieldCount(); }
  int LineFields(TDictDM& dm) override { return dm.DeptZD->FieldCount(); }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    const std::string code = f.Next(), second = f.Next();
    if (code.empty() || second.empty()) return TLine::FieldEmpty;
    TDataSet& data = *dm.DeptZD;
    EditOrAppend(data, "BMZD_BH", {TValue(code)});
    const std::string third = f.Next(), fourth = f.Next();
    SetFields(data, {code, second, third, fourth});
    data.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.DeptZD}; }
};

// ---- links: appended into an empty target only ----

class TUnitReportImport : public TDictImport {
 public:
  explicit TUnitReportImport(TCommandFrame& frame)
      : TDictImport(frame, {"MVTLMS_DDWSI_1", false, "MVTLMS_DDWSI_2", "MVTLMS_DDWSI_4", "MVTLMS_DDWSI_5"}, true),
        FDate(ExchangeReportDate(Client)) {}
  bool Prepare(TDictDM& dm) override {
    for (TClientDataSet* data : {dm.ImpDWSB, dm.ExpDWSB, dm.SelBBORDE}) data->SetRemoteServer(&Client);
    Quiet(*dm.SelBBORDE);
    Quiet(*dm.ImpDWSB);
    OpenWithClient(*dm.ImpDWSB);
    Client.SetBbOrde(704, "", FDate, "");
    OpenWithClient(*dm.SelBBORDE);
    TClientDataSet& existing = *dm.ExpDWSB;
    if (existing.Active()) existing.Close();
    Client.SetsmartLCBBZDParam(FDate, 8);
    existing.Open();
    FExportFields = existing.FieldCount();
    const bool refused = !existing.IsEmpty();
    existing.Close();
    if (refused) Refuse("MVTLMS_DDWSI_3");
    return !refused;
  }
  int MinLength(TDictDM& dm) override { return dm.ImpDWSB->FieldCount(); }
  int LineFields(TDictDM&) override { return FExportFields; }
  std::string WrongFormat(const std::string& text, const std::string& line) override {
    return CheckReportDate(text, 2, line);
  }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    const std::string unit = f.Next(), report = f.Next(), third = f.Next();
    if (unit.empty() || report.empty() || third.empty()) return TLine::FieldEmpty;
    // Every link is stored for the working report date, whatever the file's date.
    TDataSet& reports = *dm.SelBBORDE;
    if (!reports.Locate("BBZD_BH;BBZD_DATE", {TValue(report), TValue(FDate)})) return TLine::NoReport;
    TDataSet& target = *dm.ImpDWSB;
    target.Append();
    FieldAt(target, 0).SetAsString(unit);
    FieldAt(target, 1).SetAsString(reports.FieldByName("BBZD_ORDE")->AsString());
    target.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.ImpDWSB}; }

 private:
  const std::string FDate;
  int FExportFields = 0;  // the fields of the export's lines
};

class TUnitCategoryImport : public TDictImport {
 public:
  explicit TUnitCategoryImport(TCommandFrame& frame)
      : TDictImport(frame, {"MVTLMS_DDWLBI_1", false, "MVTLMS_DDWLBI_2", "MVTLMS_DDWLBI_4", "MVTLMS_DDWLBI_5"}) {}
  bool Prepare(TDictDM& dm) override {
    dm.LCDWLB->SetRemoteServer(&Client);
    Quiet(*dm.LCDWLB);
    OpenWithClient(*dm.LCDWLB);
    if (dm.LCDWLB->IsEmpty()) return true;
    Refuse("MVTLMS_DDWLBI_3");
    return false;
  }
  int MinLength(TDictDM& dm) override { return dm.LCDWLB->FieldCount(); }
  int LineFields(TDictDM& dm) override { return dm.LCDWLB->FieldCount(); }
  std::string WrongFormat(const std::string& text, const std::string& line) override {
    return CheckCategoryCode(text, 1, line);
  }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    const std::string unit = f.Next(), category = f.Next();
    if (unit.empty() || category.empty()) return TLine::FieldEmpty;
    TDataSet& target = *dm.LCDWLB;
    target.Append();
    SetFields(target, {unit, category});
    target.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.LCDWLB}; }
};

class TDepartmentReportImport : public TDictImport {
 public:
  explicit TDepartmentReportImport(TCommandFrame& frame)
      : TDictImport(frame, {"Public_54", false, "Public_55", "Public_57", "Public_58"}, true) {}
  bool Prepare(TDictDM& dm) override {
    for (TClientDataSet* data : {dm.ImpDeptRpt, dm.ExpDeptRpt, dm.SelBBORDE}) data->SetRemoteServer(&Client);
    Quiet(*dm.SelBBORDE);
    Quiet(*dm.ImpDeptRpt);
    OpenWithClient(*dm.ImpDeptRpt);
    OpenWithClient(*dm.SelBBORDE);
    TClientDataSet& existing = *dm.ExpDeptRpt;
    if (existing.Active()) existing.Close();
    Client.SetsmartLCBBZDParam(ExchangeReportDate(Client), 801);
    existing.Open();
    FExportFields = existing.FieldCount();
    const bool refused = !existing.IsEmpty();
    existing.Close();
    if (refused) Refuse("Public_56");
    return !refused;
  }
  int MinLength(TDictDM& dm) override { return dm.ImpDeptRpt->FieldCount(); }
  int LineFields(TDictDM&) override { return FExportFields; }
  std::string WrongFormat(const std::string& text, const std::string& line) override {
    return CheckReportDate(text, 2, line);
  }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    const std::string department = f.Next(), report = f.Next(), date = f.Next();
    if (department.empty() || report.empty() || date.empty()) return TLine::FieldEmpty;
    // A link keeps its own date, so the catalogue is asked for that date.
    if (!dm.SelBBORDE->Locate("BBZD_BH;BBZD_DATE", {TValue(report), TValue(date)})) return TLine::NoReport;
    TDataSet& target = *dm.ImpDeptRpt;
    target.Append();
    SetFields(target, {department, report, date});
    target.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.ImpDeptRpt}; }

 private:
  int FExportFields = 0;  // the fields of the export's lines
};

// ---- DG and FX definitions: one master and one detail row per line ----

class TDGImport : public TDictImport {
 public:
  explicit TDGImport(TCommandFrame& frame)
      : TDictImport(frame, {"Public_18", true, "Public_19", "Public_20", "Public_21"}) {}
  bool Prepare(TDictDM& dm) override {
    OpenWithClient(*dm.HZDGSM);
    OpenWithClient(*dm.HZDGSZ);
    return true;
  }
  int MinLength(TDictDM&) override { return 18; }
  int LineFields(TDictDM&) override { return 18; }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    std::vector<std::string> v(18);
    for (int i = 0; i < 4; ++i) v[std::size_t(i)] = f.Next();
    if (v[0].empty() || v[1].empty()) return TLine::FieldEmpty;
    for (std::size_t i = 4; i < v.size(); ++i) v[i] = f.Next();
    const std::string &code = v[0], &report = v[2], &sequence = v[10];

    TDataSet& master = *dm.HZDGSM;
    EditOrAppend(master, "DGSM_DGBH;BBZD_BH", {TValue(code), TValue(report)});
    SetFields(master, std::vector<std::string>(v.begin(), v.begin() + 10));
    master.Post();

    TDataSet& detail = *dm.HZDGSZ;
    EditOrAppend(detail, "BBZD_BH;DGSZ_DGBH;DGSZ_XSXH", {TValue(report), TValue(code), TValue(sequence)});
    std::vector<std::string> row = {report, code};
    row.insert(row.end(), v.begin() + 10, v.end());
    SetFields(detail, row);
    detail.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.HZDGSM, dm.HZDGSZ}; }
};

class TFXImport : public TDictImport {
 public:
  explicit TFXImport(TCommandFrame& frame)
      : TDictImport(frame, {"Public_22", true, "Public_23", "Public_24", "Public_25"}) {}
  bool Prepare(TDictDM& dm) override {
    OpenWithClient(*dm.HZFXB);
    OpenWithClient(*dm.HZFXDY);
    return true;
  }
  int MinLength(TDictDM&) override { return 16; }
  int LineFields(TDictDM&) override { return 16; }
  TLine Line(TDictDM& dm, const std::string& text) override {
    TLineFields f(text);
    std::vector<std::string> v(16);
    for (int i = 0; i < 3; ++i) v[std::size_t(i)] = f.Next();
    if (v[0].empty() || v[2].empty()) return TLine::FieldEmpty;
    for (std::size_t i = 3; i < v.size(); ++i) v[i] = f.Next();
    // Coordinates are numbers in the strict grammar; anything else (the empty
    // text too) ends the import.
    const double row = StrToFloat(v[9]);
    const double column = StrToFloat(v[10]);

    TDataSet& master = *dm.HZFXB;
    EditOrAppend(master, "FXB_BH;LBZD_BH", {TValue(v[0]), TValue(v[2])});
    SetFields(master, std::vector<std::string>(v.begin(), v.begin() + 7));
    master.Post();

    TDataSet& detail = *dm.HZFXDY;
    EditOrAppend(detail, "FXB_BH;BBZD_BH;FXDY_LZB;HZD_ZB;LZD_ZB",
                 {TValue(v[0]), TValue(v[13]), TValue(v[7]), TValue(row), TValue(column)});
    SetFields(detail, {v[0], v[7], v[8]});
    FieldAt(detail, 3).SetAsFloat(row);
    FieldAt(detail, 4).SetAsFloat(column);
    for (int i = 5; i < 10; ++i) FieldAt(detail, i).SetAsString(v[std::size_t(i) + 6]);
    detail.Post();
    return TLine::Taken;
  }
  std::vector<TClientDataSet*> Targets(TDictDM& dm) override { return {dm.HZFXB, dm.HZFXDY}; }
};

// The import is created before RunImport builds its data module and outlives it, which is why
// RunImport has to release the guards itself.
template <class Import>
std::int32_t Run(TCommandFrame& frame) {
  Import import(frame);
  return RunImport(import);
}

}  // namespace

std::int32_t RunDictDWZDExp(TCommandFrame& frame) { return RunExport(frame, "Public_43", &TDictDM::LCDWZD); }
std::int32_t RunDictLBZDExp(TCommandFrame& frame) { return RunExport(frame, "MVTLMS_DLBZE_1", &TDictDM::LCLBZD); }
std::int32_t RunDictDeptZDExp(TCommandFrame& frame) { return RunExport(frame, "Public_46", &TDictDM::DeptZD); }
std::int32_t RunDictDWSBExp(TCommandFrame& frame) { return RunExport(frame, "MVTLMS_DDWSE_1", &TDictDM::ExpDWSB); }
std::int32_t RunDictDWLBExp(TCommandFrame& frame) { return RunExport(frame, "MVTLMS_DDWLE_1", &TDictDM::LCDWLB); }
std::int32_t RunDictDeptConRptExp(TCommandFrame& frame) {
  return RunExport(frame, "Public_58", &TDictDM::ExpDeptRpt, true);
}
std::int32_t RunDictDGExp(TCommandFrame& frame) { return RunExport(frame, "Public_18", &TDictDM::ExpDG); }
std::int32_t RunDictFXExp(TCommandFrame& frame) { return RunExport(frame, "Public_22", &TDictDM::ExpFX); }

std::int32_t RunDictDWZDImp(TCommandFrame& frame) { return Run<TUnitImport>(frame); }
std::int32_t RunDictLBZDImp(TCommandFrame& frame) { return Run<TCategoryImport>(frame); }
std::int32_t RunDictDeptZDImp(TCommandFrame& frame) { return Run<TDepartmentImport>(frame); }
std::int32_t RunDictDWSBImp(TCommandFrame& frame) { return Run<TUnitReportImport>(frame); }
std::int32_t RunDictDWLBImp(TCommandFrame& frame) { return Run<TUnitCategoryImport>(frame); }
std::int32_t RunDictDeptConRptImp(TCommandFrame& frame) { return Run<TDepartmentReportImport>(frame); }
std::int32_t RunDictDGImp(TCommandFrame& frame) { return Run<TDGImport>(frame); }
std::int32_t RunDictFXImp(TCommandFrame& frame) { return Run<TFXImport>(frame); }
