// TwSBJS: the receive dialog. The user picks the mode (files, network fetch,
// network push), the submitting units with their reports, optionally an
// amount unit, the data check and (for category data) the category. Each unit
// row carries a TDW record the dialog owns; the receiving engine walks the
// dialog's list views, so the dialog goes only after the engine.
#pragma once

#include <string>
#include <vector>

#include "common/UnitReportLists.h"
#include "platform/vcl/Forms.h"

class TAppClient;
class TBitBtn;
class TButton;
class TCheckBox;
class TClientDataSet;
class TComboBox;
class TLabel;
class TListView;
class TOpenDialog;
class TRadioGroup;
class Tww_DicHelp;

class TwSBJS : public TForm {
 public:
  explicit TwSBJS(TComponent* Owner);
  ~TwSBJS() override;

  // ---- components ----
  TRadioGroup* rgrpJSFS = nullptr;
  TBitBtn* btnSelFile = nullptr;
  TListView* lvDW = nullptr;
  TListView* lvSC = nullptr;
  TListView* lvBB = nullptr;
  TOpenDialog* SelInf = nullptr;
  TButton* btnOK = nullptr;
  TButton* Button2 = nullptr;
  TCheckBox* cbAllDW = nullptr;
  TCheckBox* cbAllBB = nullptr;
  TCheckBox* cbCheck = nullptr;
  TComboBox* RptTz = nullptr;
  TBitBtn* BtnQuerySC = nullptr;
  TLabel* LabelJedw = nullptr;
  Tww_DicHelp* DicHelp = nullptr;
  TClientDataSet* CDS = nullptr;
  TClientDataSet* TzzdQuery = nullptr;

  // ---- fields ----
  std::string WorkReportDate;
  std::string YearSuffix;
  TAppClient* Client = nullptr;
  std::vector<sctbbtz> AmountUnits;  // filled by the command
  std::string AmountUnit;
  std::string CategoryCode;
  std::string CategoryName;
  int Kind = 0;

  // ---- published handlers ----
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormDestroy(TObject* Sender);
  void rgrpJSFSClick(TObject* Sender);
  void btnSelFileClick(TObject* Sender);
  void lvDWMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void lvDWKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void cbAllDWClick(TObject* Sender);
  void cbAllBBClick(TObject* Sender);
  void RptTzChange(TObject* Sender);
  void BtnQuerySCClick(TObject* Sender);
  void btnOKClick(TObject* Sender);

 private:
  std::string Text(const std::string& key, const std::string& p1 = "", const std::string& p2 = "",
                   const std::string& p3 = "") const;
  int Ask(const std::string& text, unsigned buttons) const;
  void ClearUnitList();
  std::string MapUnitCode(const std::string& code);
  void RebuildReportList();
  bool MayReceive(const std::string& reportCode);
  void CreateNetItems(const std::string& promptKey);
  void CreateNetDownItems();
  void CreateNetUpItems();
  void SelectCategory();

  TUnitReportLists FLists;  // lvDW with its records, lvBB and the select-all boxes
};
