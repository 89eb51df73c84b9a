#include "dictionaries/Dlgmtlbzd.h"

#include <memory>

#include "dictionaries/Wdlglbzd_mt.h"
#include "entry/CommandFrame.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/FormLayout.h"
#include "platform/yelbrix/DbTreeView.h"

TDlgMtLBZD::TDlgMtLBZD(TComponent* Owner) : TComponent(Owner) {}

bool TDlgMtLBZD::Execute() {
  if (!FAppClient) return false;
  try {
    // The form has no owner; the unique_ptr frees it on every return and when an exception passes.
    auto form = std::make_unique<TwLBZDMaintain>(nullptr);
    THourglass hourglass;
    form->AppClient = FAppClient;
    form->CDSLbzd->SetRemoteServer(FAppClient);
    form->CDSLbCon->SetRemoteServer(FAppClient);
    form->Dbtv->SetFormat(FGradeStruct);
    form->Dbtv->CodeField = FShowBh;
    form->Dbtv->NameField = FShowMc;
    form->Dbtv->LeafField = FShowMx;
    form->Dbtv->LevelField = FShowJs;
    if (!form->CDSLbzd->Active()) form->CDSLbzd->Open();
    // Without grading the form is never shown, although the dataset has been opened by then.
    if (!FIfGrade) return false;
    form->Dbtv->InitDataSet();
    // The hourglass object lives until Execute returns, so the cursor is reset by hand; otherwise
    // the user would work in the form under a wait cursor.
    Screen().SetCursor(crDefault);
    return form->ShowModal() == mrOk;
  } catch (...) {
    // Any exception, from building the form to its modal run, ends here and reaches the caller
    // only as false.
    Screen().SetCursor(crDefault);
    return false;
  }
}

void TDlgMtLBZD::Register() {
  RegisterComponentClass<TDlgMtLBZD>("TDlgMtLBZD")
      .Bool("wwIfGrade", &TDlgMtLBZD::SetwwIfGrade)
      .String("wwGradeStruct", &TDlgMtLBZD::SetwwGradeStruct)
      .String("wwShowBh", &TDlgMtLBZD::SetwwShowBh)
      .String("wwShowMc", &TDlgMtLBZD::SetwwShowMc)
      .String("wwShowMx", &TDlgMtLBZD::SetwwShowMx)
      .String("wwShowJs", &TDlgMtLBZD::SetwwShowJs);
}

std::int32_t RunDictLBZD(TCommandFrame& frame) {
  auto& component = frame.Create<TDlgMtLBZD>(nullptr);  // no owner
  component.SetwwAppClient(&frame.Client());
  component.SetwwGradeStruct("222222");
  component.SetwwIfGrade(true);
  component.SetwwShowBh("LBZD_BH");
  component.SetwwShowMc("LBZD_MC");
  component.SetwwShowMx("LBZD_MX");
  component.SetwwShowJs("LBZD_JS");
  component.Execute();
  return 0;
}
