// Records shared by the receive dialog, the receiving engine and the formula
// import: one submitting unit with its reports, and one amount unit.
#pragma once

#include <string>
#include <vector>

// One report of a unit's list.
struct TSBBB {
  std::string ReportCode;
  std::string ReportName;
};

// One submitting unit, hung on a row of a unit list. Version 102 marks a unit
// listed from the database (no description, no data file).
struct TDW {
  int Version = 1;
  std::string UnitCode;
  std::string UnitName;
  std::string ReportDate;
  std::string DataFile;
  std::vector<TSBBB> Reports;  // only the reports the user may receive
  // Every report code of the description's list, in its order, including the
  // ones the user may not receive: anonymous data sections are named after
  // this list, so a left-out report does not shift the names of the others.
  std::vector<std::string> AllReportCodes;
};

// One row of the amount-unit dictionary.
struct sctbbtz {
  std::string Code;
  std::string Name;
  std::string Value;
};
