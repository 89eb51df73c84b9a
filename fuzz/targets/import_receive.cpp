// A whole receive: a fuzzed package (description, then data file) received
// by the engine with every report it lists selected, into a fresh demo
// database, which must stay sound.
#include <filesystem>

#include "common/SubmissionPackage.h"
#include "common/UnitReportLists.h"
#include "fuzz/FuzzDb.h"
#include "platform/vcl/ComCtrls.h"
#include "receiving/Dosbjs.h"
#include "receiving/Formsbjsresult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TFuzzDb db;
  TAppClient& client = db.Fresh();
  const std::vector<std::string> parts = fuzz::SplitInput(data, size, 2);
  client.FileCodePage = size % 3 ? TCodePage::Gb18030 : TCodePage::Utf8;
  TSubmissionDescription d;
  try {
    if (!ReadSubmissionDescription(db.Files().Write("u.inf", parts[0]), client.FileCodePage, "-", d)) return 0;
  } catch (const EDecodeError&) {
    return 0;  // the receive dialog refuses the description
  }
  const std::string dataName = std::filesystem::path(d.DataFile).filename().string();
  if (dataName != "u.inf") db.Files().Write(dataName, parts[1]);
  std::unique_ptr<TDW> unit = UnitFromDescription(d);

  TListView unitList(nullptr);
  TListView reportList(nullptr);
  unitList.SetMultiSelect(true);
  reportList.SetMultiSelect(true);
  TListItem* row = unitList.Items().Add();
  row->SetCaption(unit->UnitCode);
  row->SetData(unit.get());
  row->SetSelected(true);
  for (const TSBBB& r : d.Reports) {
    TListItem* report = reportList.Items().Add();
    report->SetCaption(r.ReportCode);
    report->SubItems().Add(r.ReportName);
    report->SetSelected(true);
  }
  TwSBJSResult log(nullptr);
  log.Client = &client;
  try {
    TSBJS engine;
    engine.Client = &client;
    engine.LogWindow = &log;
    engine.UnitList = &unitList;
    engine.ReportList = &reportList;
    engine.CheckData = size % 2 == 1;  // half the inputs through the checker too
    engine.DoSBJS();
  } catch (const Exception&) {
    // A refused query ends the run, as it would at the command's frame.
  }
  db.CheckInvariants();
  return 0;
}
