// TwGSJS: the formula-file picker. The formula import commands show it to let
// the user choose units' formula submissions (".inf" descriptions), the units
// and reports to import and, for kind 9, whether calculation formulas,
// verification formulas or both are taken. Each unit row carries a TDW record
// the dialog owns; the importer walks the dialog's list views, so the dialog
// goes only after the importer.
#pragma once

#include <string>
#include <vector>

#include "common/UnitReportLists.h"
#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TCheckBox;
class TListView;
class TOpenDialog;

class TwGSJS : public TForm {
 public:
  explicit TwGSJS(TComponent* Owner);
  ~TwGSJS() override;

  // ---- components ----
  TButton* btnSelFile = nullptr;
  TOpenDialog* SelInf = nullptr;
  TListView* lvDW = nullptr;
  TListView* lvBB = nullptr;
  TCheckBox* cbAllDW = nullptr;
  TCheckBox* cbAllBB = nullptr;
  TCheckBox* cbExp = nullptr;
  TCheckBox* cbVer = nullptr;
  TButton* btnOK = nullptr;
  TButton* Button2 = nullptr;

  // ---- set by the command before showing ----
  int Kind = 0;  // formula kind 3 to 9
  TAppClient* Client = nullptr;
  // The working report date, set when shown.
  const std::string& ReportDate() const { return FReportDate; }

  // ---- published handlers ----
  void FormShow(TObject* Sender);
  void btnSelFileClick(TObject* Sender);
  void lvDWMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void lvDWKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void cbAllDWClick(TObject* Sender);
  void cbAllBBClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormDestroy(TObject* Sender);

  void RebuildReportList();
  void ClearUnitList();

 private:
  std::string Text(const std::string& key, const std::string& p1 = "", const std::string& p2 = "",
                   const std::string& p3 = "") const;
  int Box(const std::string& text, unsigned flags) const;
  // The test pass over the chosen descriptions: false ends the click with
  // the lists as they are.
  bool TestDescriptions(const std::vector<std::string>& files);
  void ReadDescriptions(const std::vector<std::string>& files);

  std::string FReportDate;
  TUnitReportLists FLists;  // lvDW with its records, lvBB and the select-all boxes
};
