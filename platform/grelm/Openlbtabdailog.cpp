/*
 * Adds the consolidation run's choices to the shared selection dialog and turns a confirmed
 * selection into table entries. On show, the shared handler fills the lists first, then the run
 * controls are translated and mode and recalculation are preset from the public fields. On
 * confirmation the controls are read back and one entry is built per selected report.
 */
#include "platform/grelm/Openlbtabdailog.h"

#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

TOpenLbTabDailog::TOpenLbTabDailog(TComponent* Owner) : TGrelmSelectDlg(Owner, "OpenLbTabDailog", "Select categories and reports") {
  rgMode = Get<TRadioGroup>("rgMode");
  cbRecalc = Get<TCheckBox>("cbRecalc");
  cbSkip = Get<TCheckBox>("cbSkip");
  SetRunOptions(true);
  // Runs after the shared show handler, to translate this dialog's own parts.
  TNotifyEvent shared = OnShow;
  // The shared handler is held by value, so replacing OnShow does not lose it. It calls the
  // virtual Delete, which clears the entries of an earlier run.
  OnShow = [this, shared](TObject* Sender) {
    if (shared) shared(Sender);
    LocalShow(Sender);
  };
}

void TOpenLbTabDailog::SetRunOptions(bool shown) {
  for (TControl* c : {static_cast<TControl*>(rgMode), static_cast<TControl*>(cbRecalc), static_cast<TControl*>(cbSkip)})
    c->SetVisible(shown);
}

void TOpenLbTabDailog::LocalShow(TObject*) {
  rgMode->SetCaption(Text("GRELM_MODE", rgMode->Caption()));
  for (int i = 0; i < rgMode->Items().Count(); ++i)
    rgMode->Items().SetStrings(i, Text("GRELM_MODE_" + std::to_string(i), rgMode->Items()[i]));
  // A mode outside the group's items selects the first: with three items, both -1 and 3 give 0.
  rgMode->SetItemIndex(CountMode >= 0 && CountMode < rgMode->Items().Count() ? CountMode : 0);
  cbRecalc->SetCaption(Text("GRELM_RECALC", cbRecalc->Caption()));
  cbRecalc->SetChecked(Recalculate != 0);
  cbSkip->SetCaption(Text("GRELM_SKIP", cbSkip->Caption()));
}

std::string TOpenLbTabDailog::OwnerSql(const std::string& yearSuffix) const {
  return "select LBZD_BH, LBZD_MC from HZLBZD" + yearSuffix + " order by LBZD_BH";
}

void TOpenLbTabDailog::Confirmed() {
  CountMode = rgMode->ItemIndex() < 0 ? 0 : rgMode->ItemIndex();
  Recalculate = cbRecalc->Checked() ? 1 : 0;
  Tabs.clear();
  const int skip = cbSkip->Checked() ? 1 : 0;
  for (const TBookmark mark : ReportGrid->SelectedList()) {
    // Fields are read from the current record, so the dataset is moved to each selected row first.
    ReportData->GotoBookmark(mark);
    TLbTabEntry entry;
    entry.Key = ReportData->FieldByName("BBZD_ORDE")->AsString();
    entry.ReportCode = ReportData->FieldByName("BBZD_BH")->AsString();
    entry.ReportDate = ReportData->FieldByName("BBZD_DATE")->AsString();
    entry.ReportName = ReportData->FieldByName("BBZD_MC")->AsString();
    entry.Skip = skip;
    Tabs.push_back(entry);
  }
  TabCount = static_cast<int>(Tabs.size());
}

void TOpenLbTabDailog::Delete() {
  TGrelmSelectDlg::Delete();
  Tabs.clear();
  TabCount = 0;
}
