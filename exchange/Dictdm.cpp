/*
 * Builds the file dialogs and client datasets that one exchange command works with. The
 * constructor names and wires them but opens nothing; a dataset gets its remote server and is
 * opened by the code that uses it. The module owns them all, so the component base frees them
 * after the destructor body has closed the dictionary and link datasets.
 */
#include "exchange/Dictdm.h"

#include <string>

#include "platform/vcl/DBClient.h"
#include "platform/vcl/Dialogs.h"

namespace {

// The filters are fixed texts of the module, not language texts.
const char* const kExportFilter = "带制表符的文本格式(*.txt)|*.txt";
const char* const kImportFilter = "带制表符的文本格式(*.txt)|*.txt|所有文件(*.*)|*.*";

TwwClientDataSet* DataSet(TComponent* owner, const std::string& name, const std::string& provider,
                          const std::string& indexFields) {
  auto* data = new TwwClientDataSet(owner);
  data->SetName(name);
  data->SetProviderName(provider);
  data->SetValidateWithMask(true);
  // An empty list leaves the dataset without a sort order of its own.
  if (!indexFields.empty()) data->SetIndexFieldNames(indexFields);
  return data;
}

}  // namespace

TDictDM::TDictDM(TComponent* Owner) : TComponent(Owner) {
  SetName("DictDM");
  ExpDlg = new TSaveDialog(this);
  ExpDlg->SetName("ExpDlg");
  ExpDlg->SetDefaultExt("txt");
  ExpDlg->SetFilter(kExportFilter);
  ExpDlg->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofShareAware);
  ImpDlg = new TOpenDialog(this);
  ImpDlg->SetName("ImpDlg");
  ImpDlg->SetDefaultExt("txt");
  ImpDlg->SetFilter(kImportFilter);
  // No options: a missing file is accepted here and refused by the reader.
  ImpDlg->SetOptions(0);

  LCDWZD = DataSet(this, "LCDWZD", "RPTDWZD", "DWZD_BH");
  LCLBZD = DataSet(this, "LCLBZD", "LCLBZD", "LBZD_BH");
  ExpDWSB = DataSet(this, "ExpDWSB", "ExpDWSB", "BBZD_DATE;DWZD_BH");
  ImpDWSB = DataSet(this, "ImpDWSB", "ImpDWSB", "");
  SelBBORDE = DataSet(this, "SelBBORDE", "SelBBORDE", "BBZD_BH;BBZD_DATE");
  LCDWLB = DataSet(this, "LCDWLB", "LCDWLB", "DWZD_BH;LBZD_BH");
  HZDGSZ = DataSet(this, "HZDGSZ", "dsHZDGSZ", "");
  HZDGSM = DataSet(this, "HZDGSM", "dsHZDGSM", "");
  // ExpDG and ExpFX share the provider "Query". The exporter picks their SQL by component name, so
  // the names given here must match the ones it compares with.
  ExpDG = DataSet(this, "ExpDG", "Query", "");
  HZFXB = DataSet(this, "HZFXB", "dsHZFXB", "");
  HZFXDY = DataSet(this, "HZFXDY", "dsHZFXDY", "");
  ExpFX = DataSet(this, "ExpFX", "Query", "");
  DeptZD = DataSet(this, "DeptZD", "dsRPTBMZD", "BMZD_BH");
  ImpDeptRpt = DataSet(this, "ImpDeptRpt", "ImpDeptRpt", "");
  ExpDeptRpt = DataSet(this, "ExpDeptRpt", "ExpDeptRpt", "BBZD_DATE;BMZD_BH");
}

TDictDM::~TDictDM() { DictDMDestroy(); }

void TDictDM::DictDMDestroy() {
  // Each dataset has its own try, so one that fails to close does not keep the rest open.
  for (TwwClientDataSet* data : {LCDWZD, LCLBZD, DeptZD, ExpDWSB, ImpDWSB, ExpDeptRpt, ImpDeptRpt, SelBBORDE, LCDWLB}) {
    try {
      data->Close();
    } catch (...) {
      // Closing drops rows only; nothing of it may leave a destructor.
    }
  }
}
