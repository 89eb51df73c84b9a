/*
 * Supplies the shared selection dialog with two concrete owner lists: each class passes its window
 * name and default caption to the base and builds the select for its own dictionary table.
 */
#include "platform/grelm/Dwbbdlg.h"

TDwbbDlg::TDwbbDlg(TComponent* Owner) : TGrelmSelectDlg(Owner, "DwbbDlg", "Select units and reports") {}

std::string TDwbbDlg::OwnerSql(const std::string& yearSuffix) const {
  return "select DWZD_BH, DWZD_MC from HZDWZD" + yearSuffix + " order by DWZD_BH";
}

TOpenDeptRptDlg::TOpenDeptRptDlg(TComponent* Owner) : TGrelmSelectDlg(Owner, "OpenDeptRptDlg", "Select departments and reports") {}

std::string TOpenDeptRptDlg::OwnerSql(const std::string& yearSuffix) const {
  return "select BMZD_BH, BMZD_MC from RPTBMZD" + yearSuffix + " order by BMZD_BH";
}
