// Deletion of stored rows per owner, report and report date, after the user
// chose owners and reports in a Grelm selection dialog and confirmed once:
// MVTL_DeleteDWSJ (unit cells), MVTL_DeleteDeptSJ (department cells), and
// the same pattern for the owners' formula tables.
#pragma once

#include <cstdint>
#include <string>

class TCommandFrame;
class TGrelmSelectDlg;

// What one deletion command deletes and which texts it shows.
struct TStoredDeletion {
  std::string CaptionKey;   // the dialog's caption
  std::string QuestionKey;  // Yes/No confirmation
  std::string PromptKey;    // progress prompt: report code, owner code, report name
  std::string RefusalKey;   // no delete right: the current prompt
  std::string RightsTable;  // handed to GetUserGran with level "3"
  std::string Table;        // base name; the year table suffix is appended
  std::string OwnerColumn;
};

TStoredDeletion UnitDataDeletion();        // HZDWSJ by DWZD_BH
TStoredDeletion DepartmentDataDeletion();  // RPTBMSJ by BMZD_BH

// Shows `dialog` (created with no owner by the caller), asks the question
// through HostApp and deletes, for each selected owner and, within it, each
// selected report (a TOpenLbTabDailog: each table entry), the owner's rows of
// that report and date, when the user holds the delete right on the owner.
// Refusals are shown through HostApp, one per owner and report; deletions the
// database refused are counted and told once at the end. Ends with the
// dialog's Delete; the caller destroys it. Returns 0.
std::int32_t RunStoredDeletion(TCommandFrame& frame, TGrelmSelectDlg& dialog, const TStoredDeletion& deletion);

// The two commands' bodies.
std::int32_t RunDeleteDWSJ(TCommandFrame& frame);
std::int32_t RunDeleteDeptSJ(TCommandFrame& frame);
