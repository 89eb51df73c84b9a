/*
 * Reloads the category dictionary unfiltered on every call, then runs the picker over that same
 * dataset as a tree.
 */
#include "common/CategoryPicker.h"

#include "platform/client/AppClient.h"
#include "platform/vcl/DBClient.h"
#include "platform/yelbrix/DicHelp.h"

void OpenCategoryDictionary(TAppClient* client, TClientDataSet* data, Tww_DicHelp* picker) {
  data->Close();
  data->SetRemoteServer(client);
  data->SetProviderName("LCLBZD");
  data->SetIndexFieldNames("LBZD_BH");
  // A filter left from earlier use of the dataset would hide categories.
  data->SetFilter("");
  data->SetFiltered(false);
  picker->SetFormat("222222222");
  data->Open();
}

bool PickCategory(TAppClient* client, TClientDataSet* data, Tww_DicHelp* picker, const std::string& title) {
  OpenCategoryDictionary(client, data, picker);
  picker->SetGraded(true);
  picker->SetDataSet(data);
  picker->CodeField = "LBZD_BH";
  picker->Title = title;
  picker->LevelField = "LBZD_JS";
  picker->NameField = "LBZD_MC";
  // The dataset stays open whatever the result; closing it is the caller's job.
  return picker->Execute() != 0;
}
