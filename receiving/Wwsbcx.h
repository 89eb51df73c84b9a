// TwSbcx: the submission-status query. For one month it lists every unit
// with receipts, its latest receipt date and time, whether its submission is
// complete and whether all its receipts are verified; for the selected unit
// four tabs list the reports it must submit, those not submitted, those not
// verified and those submitted empty. It only reads, apart from a temporary
// table of the client's connection that the fourth tab fills and the form
// drops when it closes.
#pragma once

#include <string>

#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TCheckBox;
class TClientDataSet;
class TPageControl;
class TSpinEdit;
class TStringGrid;
class TTabSheet;
class TwwDBGrid;

class TwSbcx : public TForm {
 public:
  explicit TwSbcx(TComponent* Owner);
  ~TwSbcx() override;

  // ---- components ----
  TSpinEdit* Year = nullptr;
  TSpinEdit* Month = nullptr;
  TCheckBox* CheckBoxShow = nullptr;
  TButton* bttnExit = nullptr;
  TStringGrid* Grid = nullptr;
  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheetNoSb = nullptr;
  TTabSheet* TabSheetNoVer = nullptr;
  TTabSheet* TabSheetSb = nullptr;
  TTabSheet* TabSheetZero = nullptr;
  TwwDBGrid* GridNoSb = nullptr;
  TwwDBGrid* GridNoVer = nullptr;
  TwwDBGrid* GridSb = nullptr;
  TwwDBGrid* GridZero = nullptr;
  TClientDataSet* wwCDSWork = nullptr;
  TClientDataSet* CDSNoSb = nullptr;
  TClientDataSet* CDSNoVer = nullptr;
  TClientDataSet* CDSSb = nullptr;
  TClientDataSet* CDSZero = nullptr;

  // ---- fields ----
  std::string ReportDate;
  std::string YearSuffix;
  std::string ReportDictTable;
  bool GridLoaded = false;
  TAppClient* Client = nullptr;

  // ---- published handlers ----
  void FormShow(TObject* Sender);
  void YearChange(TObject* Sender);
  void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void PageControlChange(TObject* Sender);
  void CheckBoxShowClick(TObject* Sender);
  void bttnExitClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormClose(TObject* Sender, TCloseAction& Action);

  void ShowBBStatus();
  void ShowUnitDetail(int row);

 private:
  std::string Text(const std::string& key) const;
  void LoadGrid();
  void OpenQuery(TClientDataSet& dataSet, const std::string& sql);
  std::string ZeroTableName() const;
};
