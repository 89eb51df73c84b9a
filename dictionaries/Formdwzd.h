// TwFmDWZD: the unit dictionary HZDWZD as a code tree, with the details of
// the selected unit and the reports it includes (HZDWSB) for the working
// period. The tree (TwwDbTreeView) adds, deletes and saves nodes; the form
// fills the record fields when the tree saves, and deletes a deleted unit's
// data from six further tables. The form keeps the texts of its layout.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionaries/DictCommon.h"
#include "dictionaries/OwnerDict.h"
#include "platform/vcl/Forms.h"

class TAppClient;
class TClientDataSet;
class TComboEdit;
class TCommandFrame;
class TEdit;
class TPageControl;
class TTabSheet;
class TToolButton;
class TTreeNode;
class TwwClientDataSet;
class TwwDBGrid;
class TwwDataSource;
class TwwDbTreeView;
class Tww_DicHelp;

class TwFmDWZD : public TForm {
 public:
  explicit TwFmDWZD(TComponent* Owner);
  ~TwFmDWZD() override;

  std::string YearSuffix;
  std::string CodeSnapshot;
  std::string RptDate;
  std::unique_ptr<TReportCatalogue> Catalogue;  // at the first report assignment
  dictionaries::TTypeAhead TypeAhead;
  TAppClient* AppClient = nullptr;
  bool Loaded = false;
  // The time source of the type-ahead; CurrentTimeTicks unless replaced.
  std::function<double()> Ticks;

  TwwDbTreeView* Dbtv = nullptr;
  TClientDataSet* CDSDwzd = nullptr;
  TPageControl* PageCtrl = nullptr;
  TTabSheet* TabSheetDWXX = nullptr;
  TTabSheet* TabSheetSBBB = nullptr;
  TEdit* EditBh = nullptr;
  TEdit* EditMc = nullptr;
  TEdit* EditJc = nullptr;
  TComboEdit* BUCODE = nullptr;
  Tww_DicHelp* DicHelp = nullptr;
  TClientDataSet* CDS = nullptr;
  TToolButton* BtnAdd = nullptr;
  TToolButton* BtnAddChild = nullptr;
  TToolButton* BtnDel = nullptr;
  TToolButton* BtnSave = nullptr;
  TToolButton* BtnExit = nullptr;
  TToolButton* BtnQuery = nullptr;
  TToolButton* BtnNC = nullptr;
  TwwDBGrid* BBList = nullptr;
  TwwClientDataSet* SBBB = nullptr;
  TwwDataSource* DataSourceSBBB = nullptr;

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDestroy(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void PageCtrlChange(TObject* Sender);
  void BtnAddClick(TObject* Sender);
  void BtnAddChildClick(TObject* Sender);
  void BtnDelClick(TObject* Sender);
  void BtnSaveClick(TObject* Sender);
  void BtnExitClick(TObject* Sender);
  void BtnQueryClick(TObject* Sender);
  void BtnNCClick(TObject* Sender);
  void EditKeyPress(TObject* Sender, char& Key);
  void EditMcChange(TObject* Sender);
  void EditJcChange(TObject* Sender);
  void EditMcExit(TObject* Sender);
  void BUCODEButtonClick(TObject* Sender);
  void BUCODEChange(TObject* Sender);
  void DbtvChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange);
  void DbtvChange(TObject* Sender, TTreeNode* Node);
  void DbtvwwSaveFielding(TObject* Sender);
  void DbtvwwShowExBhAndMcField(TObject* Sender);
  void DbtvwwShowExBhAndMcNULL(TObject* Sender);
  void DbtvwwBeforeAddDbTableSibling(TObject* Sender);
  void DbtvwwBeforeAddDbTableChildren(TObject* Sender);
  void CDSDwzdBeforePost(TDataSet* DataSet);
  void CDSDwzdAfterPost(TDataSet* DataSet);
  void CDSDwzdAfterDelete(TDataSet* DataSet);
  void BBListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void BBListKeyUp(TObject* Sender, Word& Key, TShiftState Shift);

  std::string GetAllUnitCodes();
  void ReloadIncludedReports(bool hasNodes);
  void OpenIncludedReports();

 private:
  void SetIncludedParam(const std::string& unitCode);

  dictionaries::TDeleteCascade FCascade;
};

// Dict_DWZD's body. Returns 0.
std::int32_t RunDictDWZD(TCommandFrame& frame);
