// TwLBZDMaintain: the consolidation-category dictionary HZLBZD as a code
// tree of six two-character levels: categories beside or below the selected
// one, renaming, deleting (with the server's clean-up), the containment type
// of a leaf, its member list, and the containment picker to change members.
// Made, wired and shown by TDlgMtLBZD.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

class TAppClient;
class TClientDataSet;
class TDataSet;
class TComboBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPageControl;
class TTabSheet;
class TToolButton;
class TTreeNode;
class TwwClientDataSet;
class TwwDBGrid;
class TwwDataSource;
class TwwDbTreeView;

class TwLBZDMaintain : public TForm {
 public:
  explicit TwLBZDMaintain(TComponent* Owner);
  ~TwLBZDMaintain() override;

  TAppClient* AppClient = nullptr;

  TwwDbTreeView* Dbtv = nullptr;
  TClientDataSet* CDSLbzd = nullptr;
  TEdit* EditLbbh = nullptr;
  TEdit* EditLbmc = nullptr;
  TComboBox* CBConType = nullptr;
  TLabel* LabelConType = nullptr;
  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheetLBDW = nullptr;
  TwwDBGrid* GridLbCon = nullptr;
  TwwDataSource* DSLbCon = nullptr;
  TwwClientDataSet* CDSLbCon = nullptr;
  TToolButton* BtnAdd = nullptr;
  TToolButton* BtnAddChild = nullptr;
  TToolButton* BtnDel = nullptr;
  TToolButton* BtnSave = nullptr;
  TToolButton* BtnLbCon = nullptr;
  TToolButton* BtnExit = nullptr;
  TMenuItem* pmAddChild = nullptr;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void DbtvChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange);
  void DbtvChange(TObject* Sender, TTreeNode* Node);
  void DbtvwwShowExBhAndMcField(TObject* Sender);
  void DbtvwwShowExBhAndMcNULL(TObject* Sender);
  void DbtvwwSaveFielding(TObject* Sender);
  void DbtvwwRefreshTreeView(TObject* Sender);
  void DbtvwwBeforeAddDbTableSibling(TObject* Sender);
  void DbtvwwBeforeAddDbTableChildren(TObject* Sender);
  void CDSLbzdBeforePost(TDataSet* DataSet);
  void EditLbmcChange(TObject* Sender);
  void EditLbmcKeyPress(TObject* Sender, char& Key);
  void BtnAddClick(TObject* Sender);
  void BtnAddChildClick(TObject* Sender);
  void BtnDelClick(TObject* Sender);
  void BtnSaveClick(TObject* Sender);
  void BtnLbConClick(TObject* Sender);
  void BtnExitClick(TObject* Sender);
  void CBConTypeChange(TObject* Sender);

  void ShowLbCon(const std::string& code);
  bool HasContents() const;
  // "0" units, "1" categories, "2" departments; "" with no entry chosen.
  std::string GetConTypeCode() const;
  // Consolidated data exist for any of the codes.
  bool HasHzData(const std::vector<std::string>& codes);
  void DoLbCon(const std::string& code, int kind);
  bool DeleteLbOnServer(const std::string& code);  // false when the server refused

 private:
  std::string Text(const std::string& key, const std::string& p1 = "", const std::string& p2 = "") const;
  // The text naming a containment type in the messages.
  std::string TypeText(const std::string& type, const char* units, const char* categories) const;
  // The combo entry of a stored type: -1 for a type without one.
  void ShowStoredType();
  std::string FYearSuffix;
};
