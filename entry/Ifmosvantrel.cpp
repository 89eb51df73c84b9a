// The exported-command table: one function per command, each running its body
// inside the command frame.
#include "checking/Sbjc.h"
#include "dictionaries/Dlgmtlbzd.h"
#include "dictionaries/Formdwzd.h"
#include "dictionaries/Wdlgbmzd.h"
#include "entry/CommandFrame.h"
#include "entry/Count.h"
#include "entry/DeleteData.h"
#include "entry/Exports.h"
#include "entry/Formredirecthz.h"
#include "entry/TCParam.h"
#include "exchange/Dictexpandimp.h"
#include "formulas/FormulaCommands.h"
#include "receiving/Js50.h"
#include "receiving/Sbcx.h"
#include "receiving/Sbjs.h"

namespace {

constexpr std::int32_t kDone = 0;
// The same value RunGetTCParam returns itself when it has no result text to hand over.
constexpr std::int32_t kFailed = 4096;

}  // namespace

// ---- subsystem 1: entry, consolidation ----
MVTL_COMMAND(MVTL_Count) { return RunCommand(param, kDone, RunCount); }
// A run that gets as far as consolidating leaves its temporary category in the database.
MVTL_COMMAND(MVTL_GetTCParam) { return RunCommand(param, kFailed, RunGetTCParam); }
// The body returns 0 after a cancelled dialog, a "No" or a refused delete as well, so 0 does not
// tell the host that rows are gone.
MVTL_COMMAND(MVTL_DeleteDWSJ) { return RunCommand(param, kDone, RunDeleteDWSJ); }
MVTL_COMMAND(MVTL_DeleteDeptSJ) { return RunCommand(param, kDone, RunDeleteDeptSJ); }
MVTL_COMMAND(MVTL_RedirectCount) { return RunCommand(param, kDone, RunRedirectCount); }

// Reads nothing, does nothing.
MVTL_COMMAND(MVTL_SINK) {
  (void)param;
  // No command frame is entered and `param` is not read, so a null pointer is accepted here.
  return 0;
}

// ---- subsystem 2: checking ----
MVTL_COMMAND(MVTL_SBJC) { return RunCommand(param, kDone, RunSBJC); }

// ---- subsystem 3: receiving ----
MVTL_COMMAND(MVTL_SBJS) { return RunCommand(param, kDone, RunSBJS); }
MVTL_COMMAND(MVTL_JS50) { return RunCommand(param, kDone, RunJS50); }
// MVTL_UNITDATASTATU calls this exported function, not RunSBCX, so a change here reaches both
// names.
MVTL_COMMAND(MVTL_SBCX) { return RunCommand(param, kDone, RunSBCX); }
// A second name of the submission-status query.
MVTL_COMMAND(MVTL_UNITDATASTATU) { return MVTL_SBCX(param); }

// ---- subsystem 4: dictionaries ----
MVTL_COMMAND(Dict_DWZD) { return RunCommandWithWarning(param, kDone, "Public_10", RunDictDWZD); }
// The text key goes between the result value and the body; the category dictionary below takes the
// plain frame without one.
MVTL_COMMAND(Dict_DeptZD) { return RunCommandWithWarning(param, kDone, "Public_10", RunDictDeptZD); }
MVTL_COMMAND(Dict_LBZD) { return RunCommand(param, kDone, RunDictLBZD); }

// ---- subsystem 5: exchange ----
MVTL_COMMAND(Dict_DWZDExp) { return RunCommand(param, kFailed, RunDictDWZDExp); }
MVTL_COMMAND(Dict_LBZDExp) { return RunCommand(param, kFailed, RunDictLBZDExp); }
MVTL_COMMAND(Dict_DeptZDExp) { return RunCommand(param, kFailed, RunDictDeptZDExp); }
MVTL_COMMAND(Dict_DWSBExp) { return RunCommand(param, kFailed, RunDictDWSBExp); }
MVTL_COMMAND(Dict_DWLBExp) { return RunCommand(param, kFailed, RunDictDWLBExp); }
// The one export that first sets the report date on the client, because its dataset holds the
// links of a single date.
MVTL_COMMAND(Dict_DeptConRptExp) { return RunCommand(param, kFailed, RunDictDeptConRptExp); }
MVTL_COMMAND(Dict_DGExp) { return RunCommand(param, kFailed, RunDictDGExp); }
MVTL_COMMAND(Dict_FXExp) { return RunCommand(param, kFailed, RunDictFXExp); }
// Merges by unit code: a known unit keeps its stored id, a new one gets its id from GetOrde, and
// the id in the file is ignored.
MVTL_COMMAND(Dict_DWZDImp) { return RunCommand(param, kFailed, RunDictDWZDImp); }
MVTL_COMMAND(Dict_LBZDImp) { return RunCommand(param, kFailed, RunDictLBZDImp); }
MVTL_COMMAND(Dict_DeptZDImp) { return RunCommand(param, kFailed, RunDictDeptZDImp); }
// Refused when the working report date already has links. Dates in the file are checked for
// format, but the links are stored for the working date.
MVTL_COMMAND(Dict_DWSBImp) { return RunCommand(param, kFailed, RunDictDWSBImp); }
MVTL_COMMAND(Dict_DWLBImp) { return RunCommand(param, kFailed, RunDictDWLBImp); }
MVTL_COMMAND(Dict_DeptConRptImp) { return RunCommand(param, kFailed, RunDictDeptConRptImp); }
// Each line has 18 fields: the first 10 fill the master row, the other 8 follow report and code in
// the detail row.
MVTL_COMMAND(Dict_DGImp) { return RunCommand(param, kFailed, RunDictDGImp); }
// Each line has 16 fields. The tenth and eleventh must be numbers; one that is not ends the import
// before anything is sent to the server.
MVTL_COMMAND(Dict_FXImp) { return RunCommand(param, kFailed, RunDictFXImp); }

// ---- subsystem 6: formulas ----
MVTL_COMMAND(MVTL_DIYEXPIMP) { return RunCommand(param, kDone, RunDIYEXPIMP); }
MVTL_COMMAND(MVTL_MASTERADDGSIMP) { return RunCommand(param, kDone, RunMASTERADDGSIMP); }
MVTL_COMMAND(MVTL_DeleteDWEXP) { return RunCommand(param, kDone, RunDeleteDWEXP); }
MVTL_COMMAND(MVTL_DeleteHZEXP) { return RunCommand(param, kDone, RunDeleteHZEXP); }
MVTL_COMMAND(MVTL_DeleteDeptEXP) { return RunCommand(param, kDone, RunDeleteDeptEXP); }
