/*
 * Holds a fixed table of command descriptions and prints one of them as help text. CommandGuides
 * hands out the whole table and FindCommandGuide picks one entry by name; PrintCommandGuide writes
 * whichever entry it is given, leaving out the sections whose text is empty. The table is constant
 * and lives as long as the program, so the references and pointers handed out stay valid and no
 * caller frees them.
 */
#include "host/CommandGuide.h"

namespace {

// The values of a row follow the order in which TCommandGuide declares its fields, so a field
// inserted in the middle of the struct shifts the meaning of every row. The table is built during
// static initialization, so code in another source file's static initializers must not rely on it
// being filled yet.
const std::vector<TCommandGuide> kGuides = {
    {"MVTL_Count", "consolidate the chosen units' reports into their categories, then recalculate and save them", "", "", ""},
    {"MVTL_GetTCParam", "make a temporary category of chosen units and reports and give its consolidation parameters", "", "", ""},
    {"MVTL_DeleteDWSJ", "delete the stored report data of chosen units and reports", "", "", ""},
    {"MVTL_DeleteDeptSJ", "delete the stored report data of chosen departments and reports", "", "", ""},
    {"MVTL_RedirectCount", "edit where consolidation takes each category's figures from (redirect settings)", "", "", ""},
    {"MVTL_SBJC", "check the stored data of chosen units and reports against the verification formulas", "", "", ""},
    {"MVTL_SBJS", "receive the units' submitted report data: from submission files, pushed, or fetched", "", "", ""},
    {"MVTL_JS50", "receive unit data submitted by the earlier versions of the unit program", "", "", ""},
    {"MVTL_SBCX", "show which units have submitted which reports for the month", "", "", ""},
    {"MVTL_UNITDATASTATU", "the same submission-status query as MVTL_SBCX", "", "", ""},
    {"MVTL_SINK", "does nothing (a check that the library loads)", "", "", ""},
    {"Dict_DWZD", "keep the unit dictionary: units, their codes and names, the reports each submits", "", "", ""},
    {"Dict_DeptZD", "keep the department dictionary and the reports each department submits", "", "", ""},
    {"Dict_LBZD", "keep the consolidation categories and the units each contains", "", "", ""},
    {"Dict_DWZDExp", "export the unit dictionary to an exchange file", "", "", ""},
    {"Dict_LBZDExp", "export the category dictionary to an exchange file", "", "", ""},
    {"Dict_DeptZDExp", "export the department dictionary to an exchange file", "", "", ""},
    {"Dict_DWSBExp", "export which reports each unit submits to an exchange file", "", "", ""},
    {"Dict_DWLBExp", "export which units each category contains to an exchange file", "", "", ""},
    {"Dict_DeptConRptExp", "export which reports each department submits to an exchange file", "", "", ""},
    {"Dict_DGExp", "export the category-to-unit assignment to an exchange file", "", "", ""},
    {"Dict_FXExp", "export the analysis assignment to an exchange file", "", "", ""},
    {"Dict_DWZDImp", "import units from an exchange file into the unit dictionary", "", "", ""},
    {"Dict_LBZDImp", "import categories from an exchange file", "", "", ""},
    {"Dict_DeptZDImp", "import departments from an exchange file", "", "", ""},
    {"Dict_DWSBImp", "import which reports each unit submits from an exchange file", "", "", ""},
    {"Dict_DWLBImp", "import which units each category contains from an exchange file", "", "", ""},
    {"Dict_DeptConRptImp", "import which reports each department submits from an exchange file", "", "", ""},
    {"Dict_DGImp", "import the category-to-unit assignment from an exchange file", "", "", ""},
    {"Dict_FXImp", "import the analysis assignment from an exchange file", "", "", ""},
    {"MVTL_DIYEXPIMP", "import calculation and verification formulas from the units' formula files (--kind 3 to 8)", "", "", ""},
    {"MVTL_MASTERADDGSIMP", "import formulas, master and additional formulas too (--kind 3 to 9)", "", "", ""},
    {"MVTL_DeleteDWEXP", "delete formulas of chosen units and reports", "", "", ""},
    {"MVTL_DeleteHZEXP", "delete formulas of chosen categories and reports", "", "", ""},
    {"MVTL_DeleteDeptEXP", "delete formulas of chosen departments and reports", "", "", ""},
};

}  // namespace

// Returns a reference to the table itself, not a copy, so addresses of its entries agree with
// those from FindCommandGuide.
const std::vector<TCommandGuide>& CommandGuides() { return kGuides; }

// Searches from the top for an exact, case-sensitive match: MVTL_SBCX is found, mvtl_sbcx is not.
// Were a name listed twice, the first row would win.
const TCommandGuide* FindCommandGuide(const std::string& name) {
  for (const TCommandGuide& g : kGuides)
    if (g.Name == name) return &g;
  // Callers must test for this before passing the result on, since PrintCommandGuide takes a
  // reference.
  return nullptr;
}

// The first line is always written, for example "MVTL_SINK: does nothing (a check that the library
// loads)". The stream is not flushed here.
void PrintCommandGuide(const TCommandGuide& guide, std::ostream& out) {
  out << guide.Name << ": " << guide.About << "\n";
  // No newline is added after the text, so Windows has to end with its own.
  if (!guide.Windows.empty()) out << "\nwindows:\n" << guide.Windows;
  if (!guide.Example.empty()) {
    // Options is appended directly after DEMO, so a text that is not empty must begin with a
    // space. With " --x" the line reads "--user DEMO --x --answers FILE".
    out << "\nan answer file for the demo database (mvtl init --db demo.db --year 2026 --demo):\n\n"
        << guide.Example << "\nrun it with:\n  mvtl run " << guide.Name
        << " --db demo.db --year 2026 --period 03 --user DEMO" << guide.Options << " --answers FILE\n";
  }
}
