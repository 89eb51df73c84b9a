// TwBMZD: the department dictionary RPTBMZD as a code tree, the twin of the
// unit dictionary form: the same tree contract, code snapshot and deletion
// cascade (five department tables), and the reports the department includes
// (RPTBMBB) with the report-assignment dialog in mode 2. Translated when shown.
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
class TButton;
class TClientDataSet;
class TCommandFrame;
class TEdit;
class TMenuItem;
class TPageControl;
class TTabSheet;
class TToolButton;
class TTreeNode;
class TwwClientDataSet;
class TwwDBGrid;
class TwwDataSource;
class TwwDbTreeView;

class TwBMZD : public TForm {
 public:
  explicit TwBMZD(TComponent* Owner);
  ~TwBMZD() override;

  std::string YearSuffix;
  std::string CodeSnapshot;
  std::string RptDate;
  std::unique_ptr<TReportCatalogue> Catalogue;
  dictionaries::TTypeAhead TypeAhead;
  TAppClient* AppClient = nullptr;
  bool Loaded = false;
  std::function<double()> Ticks;  // the type-ahead's time source

  TwwDbTreeView* Dbtv = nullptr;
  TClientDataSet* CDSBmzd = nullptr;
  TPageControl* PageCtrl = nullptr;
  TTabSheet* TabSheetXX = nullptr;
  TTabSheet* TabSheetCONBB = nullptr;
  TEdit* EditBh = nullptr;
  TEdit* EditMc = nullptr;
  TwwClientDataSet* CONBB = nullptr;
  TwwDBGrid* BBList = nullptr;
  TwwDataSource* DataSourceSBBB = nullptr;
  TButton* BtnSeleSBBB = nullptr;
  TButton* BtnDeleSBBB = nullptr;
  TToolButton* BtnAdd = nullptr;
  TToolButton* BtnAddChild = nullptr;
  TToolButton* BtnDel = nullptr;
  TToolButton* BtnSave = nullptr;
  TToolButton* BtnExit = nullptr;
  TMenuItem* pmAddChild = nullptr;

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
  void BtnSeleSBBBClick(TObject* Sender);
  void BtnDeleSBBBClick(TObject* Sender);
  void EditKeyPress(TObject* Sender, char& Key);
  void EditMcChange(TObject* Sender);
  void DbtvChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange);
  void DbtvChange(TObject* Sender, TTreeNode* Node);
  void DbtvwwSaveFielding(TObject* Sender);
  void DbtvwwBeforeAddDbTableSibling(TObject* Sender);
  void DbtvwwBeforeAddDbTableChildren(TObject* Sender);
  void CDSBmzdBeforePost(TDataSet* DataSet);
  void CDSBmzdAfterPost(TDataSet* DataSet);
  void CDSBmzdAfterDelete(TDataSet* DataSet);
  void BBListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void BBListKeyUp(TObject* Sender, Word& Key, TShiftState Shift);

  std::string GetAllDeptCodes();
  void ReloadIncludedReports(bool hasNodes);
  void OpenIncludedReports();

 private:
  void SetIncludedParam(const std::string& deptCode);
  // Close CONBB, read the department's reports again, set the column titles.
  void ReadIncluded(const std::string& deptCode);

  dictionaries::TDeleteCascade FCascade;
};

// Dict_DeptZD's body. Returns 0.
std::int32_t RunDictDeptZD(TCommandFrame& frame);
