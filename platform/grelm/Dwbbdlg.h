// TDwbbDlg (units x reports) and TOpenDeptRptDlg (departments x reports):
// the selection dialog contract of SelectDlg.h over the unit dictionary
// HZDWZD (DWZD_BH, DWZD_MC) and the department dictionary RPTBMZD
// (BMZD_BH, BMZD_MC).
#pragma once

#include "platform/grelm/SelectDlg.h"

class TDwbbDlg : public TGrelmSelectDlg {
 public:
  explicit TDwbbDlg(TComponent* Owner);

 protected:
  std::string OwnerSql(const std::string& yearSuffix) const override;
  std::string OwnerTitleKey() const override { return "GRELM_UNITS"; }
};

class TOpenDeptRptDlg : public TGrelmSelectDlg {
 public:
  explicit TOpenDeptRptDlg(TComponent* Owner);

 protected:
  std::string OwnerSql(const std::string& yearSuffix) const override;
  std::string OwnerTitleKey() const override { return "GRELM_DEPTS"; }
};
