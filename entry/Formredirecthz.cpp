#include "entry/Formredirecthz.h"

#include <string>

#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "entry/CommandFrame.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"

TFmRedirectHZ::TFmRedirectHZ(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TFmRedirectHZ::FormShow);
  Publish("FormKeyDown", &TFmRedirectHZ::FormKeyDown);
  Publish("FormCloseQuery", &TFmRedirectHZ::FormCloseQuery);
  LoadLayout(LibraryFormLayout("Formredirecthz"));
  DBNav = Get<TwwDBNavigator>("DBNav");
  BtnClose = Get<TButton>("BtnClose");
  DBGrid = Get<TwwDBGrid>("DBGrid");
  DS = Get<TwwDataSource>("DS");
  CDS = Get<TwwClientDataSet>("CDS");
}

TFmRedirectHZ::~TFmRedirectHZ() = default;

std::string TFmRedirectHZ::Text(const std::string& key, const std::string& p1, const std::string& p2) const {
  if (!AppClient || !AppClient->MultLang) return {};
  return AppClient->MultLang->GetLang("Mosvantrel", key, p1, p2);
}

void TFmRedirectHZ::FormShow(TObject*) {
  if (AppClient->MultLang) {
    AppClient->MultLang->SetProjectName("Mosvantrel");
    AppClient->MultLang->SetLang(this, 0, 0, 0);
  }
  THourglass hourglass;
  CDS->SetRemoteServer(AppClient);
  AppClient->SetTableName("HZSTOB");
  CDS->Open();  // a failure is shown by the modal loop; the grid stays empty
}

void TFmRedirectHZ::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  SetModalResult(mrOk);  // closing saves, as the close button does
}

bool TFmRedirectHZ::DiscardChanges() {
  if (App().MessageBox(Text("FMRHZ_FCQ_2"), AppClient->MsgCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  CDS->CancelUpdates();
  return true;
}

void TFmRedirectHZ::FormCloseQuery(TObject*, bool& CanClose) {
  CanClose = true;
  if (!CDS->Active()) return;  // nothing was loaded, so nothing can be pending
  // A value the mask refuses raises here and keeps the form open in edit.
  CDS->CheckBrowseMode();
  int rejected = 0;
  try {
    rejected = CDS->ApplyUpdates(-1);
  } catch (const std::exception& e) {
    App().MessageBox(e.what(), AppClient->MsgCaption, MB_OK | MB_ICONSTOP);
    CanClose = DiscardChanges();
    return;
  }
  if (rejected == 0) return;
  std::string reasons;
  for (const std::string& reason : CDS->LastErrors()) {
    if (!reasons.empty()) reasons += "\n";
    reasons += reason;
  }
  App().MessageBox(Text("FMRHZ_FCQ_1", std::to_string(rejected), reasons), AppClient->MsgCaption,
                   MB_OK | MB_ICONWARNING);
  // The changes stay pending so the user can correct them, or leave without them.
  CanClose = DiscardChanges();
}

std::int32_t RunRedirectCount(TCommandFrame& frame) {
  auto& form = frame.Create<TFmRedirectHZ>(nullptr);  // no owner
  form.AppClient = &frame.Client();
  form.ShowModal();
  return 0;
}
