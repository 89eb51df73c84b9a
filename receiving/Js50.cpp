/*
 * Prepares the import wizard and runs it modally: the frame's kind and client go in, the amount
 * units are read through TzzdQuery, and the result is 0 however the dialog ends.
 */
#include "receiving/Js50.h"

#include <memory>

#include "entry/CommandFrame.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/StdCtrls.h"
#include "receiving/Formsbjsfor50.h"

std::int32_t RunJS50(TCommandFrame& frame) {
  TAppClient& client = frame.Client();
  auto wizard = std::make_unique<TwFormSBJSFor50>(nullptr);
  wizard->IsCategory = static_cast<int>(frame.Param().Kind);
  wizard->TzzdQuery->SetRemoteServer(&client);

  wizard->RptTz->Items().Clear();
  // Added ahead of the units, so AmountUnits[0] is the second entry added, not the first.
  wizard->RptTz->Items().Add(frame.Text("MVTLMS_MVTLJ_1"));
  TClientDataSet& units = *wizard->TzzdQuery;
  units.Open();
  wizard->AmountUnits.resize(static_cast<std::size_t>(units.RecordCount()));
  units.First();
  for (sctbbtz& unit : wizard->AmountUnits) {
    unit.Code = units.FieldByName("TZZD_BH")->AsString();
    unit.Name = units.FieldByName("TZZD_MC")->AsString();
    wizard->RptTz->Items().Add(unit.Name);
    units.Next();
  }
  units.Close();

  wizard->Client = &client;
  wizard->ShowModal();
  return 0;
}
