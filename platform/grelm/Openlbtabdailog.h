// TOpenLbTabDailog: consolidation categories x report-table entries, for the
// consolidation run. Besides the contract of SelectDlg.h it carries what the
// run reads and sets: a run flag, the consolidation mode (chosen in the
// dialog), the recalculation switch (ticked in the dialog) and, after a
// confirmed Execute, one table entry per selected report in selection order.
#pragma once

#include <string>
#include <vector>

#include "platform/grelm/SelectDlg.h"

class TCheckBox;
class TRadioGroup;

// One report-table entry; the members in the order the host's record has them.
struct TLbTabEntry {
  std::string Key;         // handed on to the report object: the report's id (BBZD_ORDE)
  std::string ReportCode;  // BBZD_BH
  std::string ReportDate;  // BBZD_DATE
  std::string ReportName;  // BBZD_MC
  int Unused1 = 0;
  std::string Unused2;
  int Unused3 = 0;
  int Skip = 0;  // non-zero: not consolidated (the "recalculate only" choice)
};

class TOpenLbTabDailog : public TGrelmSelectDlg {
 public:
  explicit TOpenLbTabDailog(TComponent* Owner);

  int RunFlag = 0;
  int CountMode = 0;    // the radio group's item index when confirmed
  int Recalculate = 0;  // 1 when "recalculate and save the reports" was ticked
  int TabCount = 0;
  std::vector<TLbTabEntry> Tabs;  // TabCount entries

  // Releases the selections and the entries too.
  void Delete() override;
  // The consolidation run's choices (mode, recalculation, recalculate only)
  // show unless a caller that is no run turns them off.
  void SetRunOptions(bool shown);

 protected:
  std::string OwnerSql(const std::string& yearSuffix) const override;
  std::string OwnerTitleKey() const override { return "GRELM_CATEGORIES"; }
  void Confirmed() override;

 private:
  void LocalShow(TObject* Sender);
  TRadioGroup* rgMode = nullptr;
  TCheckBox* cbRecalc = nullptr;
  TCheckBox* cbSkip = nullptr;
};
