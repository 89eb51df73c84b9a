// TFmSBBB: the report-assignment dialog. Two report lists (available left,
// included right) with four move buttons, a submission-nature and an
// amount-unit filter, and a panel with the owners the dialog works for.
// Every move is written at once with ExecSqlNoTrn; the caller brackets the
// whole dialog in one transaction: OK commits, any other close rolls back.
// A move the database refuses leaves its rows where they were and a box says
// why.
//
// Modes: 0 units (HZDWSB by report id), 1 reports only (BBZD_ZSHL of
// HZBBZD), 2 departments (RPTBMBB by report code and RptDate).
//
// Rows: visible rows in lvSrc/lvDest, full rows with the same code in
// lvSrcAll/lvDestAll. Columns after the code caption:
//   mode 0: visible name, id;     full name, id, nature, amount unit
//   modes 1, 2: visible name;     full name, nature, amount unit
// A report several owners include stands once per owner; a move takes every
// row of its code and leaves one on the other side.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TClientDataSet;
class TComboBox;
class TListItem;
class TListView;
class TPanel;

// One row of a filter dictionary.
struct sctbbxz {
  std::string Code;
  std::string Name;
  std::string Value;
};

class TFmSBBB : public TForm {
 public:
  explicit TFmSBBB(TComponent* Owner);
  ~TFmSBBB() override;

  TAppClient* AppClient = nullptr;
  std::string OwnerCond;  // " in ('a','b')", appended unchanged
  std::string YearSuffix;
  int Mode = 0;
  std::string AttrValue;  // mode 1
  std::string RptDate;    // mode 2

  TComboBox* RptTz = nullptr;
  TComboBox* RptType = nullptr;
  TPanel* PnlSBBB = nullptr;
  TPanel* PanelSelectRpt = nullptr;
  TListView* lvDest = nullptr;
  TPanel* PnlAllBB = nullptr;
  TPanel* PanelOtherRpt = nullptr;
  TListView* lvSrc = nullptr;
  TPanel* PnlDW = nullptr;
  TPanel* PanelMain = nullptr;
  TListView* lvDW = nullptr;
  TPanel* PnlOpen = nullptr;
  TListView* lvSrcAll = nullptr;
  TListView* lvDestAll = nullptr;
  TButton* btnOK = nullptr;
  TButton* btnCancel = nullptr;
  TClientDataSet* BbxzQuery = nullptr;
  TClientDataSet* TzzdQuery = nullptr;

  void FormShow(TObject* Sender);
  void RptTzChange(TObject* Sender);
  void sbAddClick(TObject* Sender);
  void sbDelClick(TObject* Sender);
  void sbAddAllClick(TObject* Sender);
  void sbDelAllClick(TObject* Sender);
  void PnlOpenClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

  void RefreshLists(const std::string& nature, const std::string& amount);
  void FilterList(TListView* full, TListView* visible, const std::string& nature, const std::string& amount);
  void AddFilteredItem(TListView* visible, TListItem* full);

  const std::vector<sctbbxz>& Natures() const { return FNatures; }
  const std::vector<sctbbxz>& AmountUnits() const { return FAmountUnits; }

 private:
  std::string Text(const std::string& key, const std::string& project = "Mosvantrel") const;
  void LoadNatures();
  void LoadAmountUnits();
  void SetTextsByMode();
  // One move: the statement, then the rows from one side to the other.
  void Move(TListView* fromVisible, TListView* fromFull, TListView* toVisible, TListView* toFull, bool adding);
  std::string Statement(TListItem* row, bool adding) const;

  std::vector<sctbbxz> FNatures;
  std::vector<sctbbxz> FAmountUnits;
};
