#include "receiving/Sbjs.h"

#include <memory>

#include "entry/CommandFrame.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "receiving/Dosbjs.h"
#include "receiving/Formsbjs.h"
#include "receiving/Formsbjsresult.h"

std::int32_t RunSBJS(TCommandFrame& frame) {
  TAppClient& client = frame.Client();
  // Declared in this order so that a failure unwinds engine, log window and
  // dialog, in that order.
  auto dialog = std::make_unique<TwSBJS>(nullptr);
  std::unique_ptr<TwSBJSResult> log;
  dialog->Client = &client;
  dialog->Kind = static_cast<int>(frame.Param().Kind);
  dialog->TzzdQuery->SetRemoteServer(&client);

  dialog->RptTz->Items().Clear();
  dialog->RptTz->Items().Add(frame.Text("MVTLMS_MVTLJ_1"));
  TClientDataSet& units = *dialog->TzzdQuery;
  units.Open();
  dialog->AmountUnits.resize(static_cast<std::size_t>(units.RecordCount()));
  units.First();
  for (sctbbtz& unit : dialog->AmountUnits) {
    unit.Code = units.FieldByName("TZZD_BH")->AsString();
    unit.Name = units.FieldByName("TZZD_MC")->AsString();
    dialog->RptTz->Items().Add(unit.Name);
    units.Next();
  }
  units.Close();

  if (dialog->ShowModal() == mrOk) {
    THourglass hourglass;
    auto engine = std::make_unique<TSBJS>();
    engine->Client = &client;
    // The check looks at units' stored data only, never at a category's.
    engine->CheckData = dialog->cbCheck->Checked() && dialog->Kind == 0;
    engine->Mode = dialog->rgrpJSFS->ItemIndex();
    engine->Kind = dialog->Kind;
    engine->CategoryCode = dialog->CategoryCode;
    engine->AmountUnit = dialog->AmountUnit;
    engine->UnitList = dialog->lvDW;
    engine->ReportList = dialog->lvBB;
    log = std::make_unique<TwSBJSResult>(nullptr);
    log->Client = &client;
    engine->LogWindow = log.get();
    engine->DoSBJS();
    engine.reset();  // the checker offers its report now, before the log shows
  }
  dialog.reset();
  if (log) log->ShowModal();
  return 0;
}
