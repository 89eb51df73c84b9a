/*
 * Runs the formula commands, each entry point being one call into a shared routine with its own
 * kinds, texts and tables. An import checks the kind and the report object, lets the user pick
 * units and reports, runs the importer on the picker's lists and shows the log window last. A
 * deletion looks its kind up in a table of two rows and hands the texts and table names found
 * there to RunStoredDeletion, together with a dialog of the type the command names. The kind comes
 * from the command frame's parameters.
 */
#include "formulas/FormulaCommands.h"

#include <memory>
#include <optional>
#include <string>

#include "entry/CommandFrame.h"
#include "entry/DeleteData.h"
#include "entry/SelectionDialog.h"
#include "formulas/Doimpexp.h"
#include "formulas/Formbbzr50result.h"
#include "formulas/Formgsjs.h"
#include "platform/client/AppClient.h"
#include "platform/grelm/Dwbbdlg.h"
#include "platform/grelm/Openlbtabdailog.h"
#include "platform/havix/CaObject.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The log window's caption key of each kind ("" for none).
std::string LogCaptionKey(int kind) {
  switch (kind) {
    case 3: return "MVTLMS_MVTLDI_1";
    case 4: return "MVTLMS_MVTLDI_2";
    case 5: return "MVTLMS_MVTLDI_3";
    case 6: return "MVTLMS_MVTLDI_4";
    case 7: return "Public_31";
    case 8: return "Public_32";
    case 9: return "Public_76";
    default: return {};
  }
}

// maxKind is both the highest kind allowed and the mark of the calling command: only
// RunMASTERADDGSIMP passes 9, and only then are the picker's two check boxes read. With 8 the
// importer keeps its own defaults for them.
std::int32_t RunFormulaImport(TCommandFrame& frame, int maxKind) {
  const int kind = static_cast<int>(frame.Param().Kind);
  // The host passes only the command's kinds; another one imports nothing.
  if (kind < 3 || kind > maxKind) return 0;
  // The cast gives null for a missing object as well as for one of another type, so both raise
  // here, before a window opens.
  auto* converter = dynamic_cast<TCaObject*>(frame.Param().ReportObject);
  if (!converter) throw Exception(frame.Text("TIE_EX_2"));
  TAppClient& client = frame.Client();

  // Declared in this order so that a failure unwinds importer, log window
  // and picker, in that order: the importer reads the picker's lists.
  auto picker = std::make_unique<TwGSJS>(nullptr);
  std::unique_ptr<TwBBZR50Result> log;
  picker->Client = &client;
  picker->Kind = kind;
  if (picker->ShowModal() == mrOk) {
    THourglass hourglass;
    auto importer = std::make_unique<TImpExp>();
    importer->Client = &client;
    importer->Converter = converter;
    importer->Kind = kind;
    importer->UnitList = picker->lvDW;
    importer->ReportList = picker->lvBB;
    if (maxKind == 9) {
      importer->ImportCalc = picker->cbExp->Checked();
      importer->ImportVerify = picker->cbVer->Checked();
    }
    // Made only after the picker's OK, so a null log further down means that nothing was imported
    // and no log is shown. It outlives the importer, which holds a bare pointer to it.
    log = std::make_unique<TwBBZR50Result>(nullptr);
    log->Client = &client;
    importer->LogWindow = log.get();
    importer->Execute();
    importer.reset();  // drops the staging table
  }
  picker.reset();
  if (log) {
    const std::string key = LogCaptionKey(kind);
    if (!key.empty()) log->CaptionText = frame.Text(key);
    log->ShowModal();
  }
  return 0;
}

struct TKindDeletion {
  int Kind;
  const char* CaptionKey;
  const char* Table;
};

// A deletion has no consolidation mode or recalculation to choose.
void OnlyDeletionOptions(TGrelmSelectDlg&) {}
void OnlyDeletionOptions(TOpenLbTabDailog& dialog) { dialog.SetRunOptions(false); }

// The kind picks one of the two rows: for RunDeleteHZEXP, 6 gives HZLBJY with its caption, while 3
// matches neither and returns before a dialog is made. The other keys, the rights table and the
// owner column are shared by both rows.
template <class Dialog>
std::int32_t RunFormulaDeletion(TCommandFrame& frame, const TKindDeletion (&kinds)[2], const char* questionKey,
                                const char* promptKey, const char* refusalKey, const char* rightsTable,
                                const char* ownerColumn) {
  const int kind = static_cast<int>(frame.Param().Kind);
  std::optional<TStoredDeletion> deletion;
  for (const TKindDeletion& k : kinds)
    if (k.Kind == kind) deletion = TStoredDeletion{k.CaptionKey, questionKey, promptKey, refusalKey, rightsTable, k.Table, ownerColumn};
  // Without a kind of its own the command has no caption and no table.
  if (!deletion) return 0;
  TSelectionDialogHold<Dialog> dialog;
  OnlyDeletionOptions(*dialog);
  return RunStoredDeletion(frame, *dialog, *deletion);
}

}  // namespace

std::int32_t RunDIYEXPIMP(TCommandFrame& frame) { return RunFormulaImport(frame, 8); }
std::int32_t RunMASTERADDGSIMP(TCommandFrame& frame) { return RunFormulaImport(frame, 9); }

std::int32_t RunDeleteDWEXP(TCommandFrame& frame) {
  static const TKindDeletion kinds[2] = {{3, "MVTLMS_MVTLDLD_1", "HZDWGS"}, {4, "MVTLMS_MVTLDLD_3", "HZDWJY"}};
  return RunFormulaDeletion<TDwbbDlg>(frame, kinds, "MVTLMS_MVTLDLD_5", "MVTLMS_MVTLDLD_6", "MVTLMS_MVTLDLD_7",
                                      "HZDWQX", "DWZD_BH");
}

std::int32_t RunDeleteHZEXP(TCommandFrame& frame) {
  static const TKindDeletion kinds[2] = {{5, "MVTLMS_MVTLDH_2", "HZLBGS"}, {6, "MVTLMS_MVTLDH_4", "HZLBJY"}};
  return RunFormulaDeletion<TOpenLbTabDailog>(frame, kinds, "Public_41", "MVTLMS_MVTLDH_6", "MVTLMS_MVTLDH_7",
                                              "HZLBQX", "LBZD_BH");
}

std::int32_t RunDeleteDeptEXP(TCommandFrame& frame) {
  static const TKindDeletion kinds[2] = {{7, "Public_28", "HZBMGS"}, {8, "Public_29", "HZBMJY"}};
  return RunFormulaDeletion<TOpenDeptRptDlg>(frame, kinds, "Public_42", "Public_30", "MVTLMS_MVTLDLD_7", "HZBMQX",
                                             "BMZD_BH");
}
