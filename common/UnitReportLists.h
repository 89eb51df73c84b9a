// TUnitReportLists: the unit list and report list of the dialogs that choose
// submitted units and their reports (the receive dialog, the formula-file
// picker). Each unit row carries a TDW record this object owns; the report
// list shows the reports of the selected units, each code once, and two
// boxes select all units or all reports. The dialog keeps its components and
// handlers and hands them to this object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Records.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Controls.h"

class TCheckBox;
class TListView;
struct TSubmissionDescription;

// Selects or deselects every item of `list`.
void SelectAllItems(TListView* list, bool selected);

class TUnitReportLists {
 public:
  // How a report code is found among the codes already listed.
  enum class TCodeMatch { Exact, IgnoreCase };

  // Called once the dialog has its components.
  void Attach(TListView* units, TListView* reports, TCheckBox* allUnits, TCheckBox* allReports, TCodeMatch match);

  // A row of the unit list for `unit`, which this object keeps.
  TDW& AddUnit(std::unique_ptr<TDW> unit);
  // Empties the unit list and frees its records.
  void ClearUnits();
  // Fills the report list from the selected units and unchecks its box.
  void RebuildReportList();

  // Empties both lists, then lists a unit for every description of `files`
  // that reads in the code page `cp`, under a progress window whose text for a file is
  // `prompt(file)`. `adjust` may change the record before it is listed; its
  // Reports and AllReportCodes hold the description's whole list.
  void ListDescriptions(const std::vector<std::string>& files, TCodePage cp, const std::string& defaultReportName,
                        const std::function<std::string(const std::string&)>& prompt,
                        const std::function<void(TDW&)>& adjust);

  // ---- the dialog's handlers forward here ----
  void UnitsMouseUp(TMouseButton button, TShiftState shift);
  void UnitsKeyUp();
  void AllUnitsClicked();
  void AllReportsClicked();

 private:
  TListView* FUnitList = nullptr;
  TListView* FReportList = nullptr;
  TCheckBox* FAllUnits = nullptr;
  TCheckBox* FAllReports = nullptr;
  TCodeMatch FMatch = TCodeMatch::Exact;
  std::vector<std::unique_ptr<TDW>> FUnits;  // the records on the unit rows
};

// The record of a description: everything it says, its whole report list
// in Reports and in AllReportCodes.
std::unique_ptr<TDW> UnitFromDescription(const TSubmissionDescription& description);
