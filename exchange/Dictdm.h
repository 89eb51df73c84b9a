// TDictDM: the data module of the dictionary exchange. Every exchange command
// creates its own with no owner, uses one export or one import of it and
// destroys it before returning, so no dataset outlives a command.
//
// The datasets carry their providers and sort orders; the code hands them the
// client as remote server just before it opens them.
#pragma once

#include "platform/vcl/Classes.h"

class TSaveDialog;
class TOpenDialog;
class TwwClientDataSet;

class TDictDM : public TComponent {
 public:
  explicit TDictDM(TComponent* Owner);
  ~TDictDM() override;
  TDictDM(const TDictDM&) = delete;
  TDictDM& operator=(const TDictDM&) = delete;

  TSaveDialog* ExpDlg;
  TOpenDialog* ImpDlg;
  TwwClientDataSet* LCDWZD;      // units, "RPTDWZD"
  TwwClientDataSet* LCLBZD;      // categories, "LCLBZD"
  TwwClientDataSet* ExpDWSB;     // unit-report links of one date, "ExpDWSB"
  TwwClientDataSet* ImpDWSB;     // unit-report import target, "ImpDWSB"
  TwwClientDataSet* SelBBORDE;   // report catalogue look-up, "SelBBORDE"
  TwwClientDataSet* LCDWLB;      // unit-category links, "LCDWLB"
  TwwClientDataSet* HZDGSZ;      // DG details, "dsHZDGSZ"
  TwwClientDataSet* HZDGSM;      // DG masters, "dsHZDGSM"
  TwwClientDataSet* ExpDG;       // DG export, "Query"
  TwwClientDataSet* HZFXB;       // FX masters, "dsHZFXB"
  TwwClientDataSet* HZFXDY;      // FX details, "dsHZFXDY"
  TwwClientDataSet* ExpFX;       // FX export, "Query"
  TwwClientDataSet* DeptZD;      // departments, "dsRPTBMZD"
  TwwClientDataSet* ImpDeptRpt;  // department-report import target, "ImpDeptRpt"
  TwwClientDataSet* ExpDeptRpt;  // department-report links of one date, "ExpDeptRpt"

 private:
  // The module's OnDestroy: closes the dictionary and link datasets in a fixed
  // order; the DG and FX datasets go with their components.
  void DictDMDestroy();
};
