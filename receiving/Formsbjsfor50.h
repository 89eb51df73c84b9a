// TwFormSBJSFor50: the three-step wizard that receives data files of the
// application's earlier versions. Step 1 chooses a directory, step 2 the files
// in it, the amount unit and (for category data) the category, step 3 imports
// the chosen files one by one with TImportUnitData; Next then closes it.
//
// In the consolidation system a file's name carries its period and unit:
// four digits of the year, the unit code, a point and an extension whose first
// two characters are the month ("20260101.03a"). In the report system every
// chosen entry imports the directory's "LSJSJG.TXT" for the working period.
#pragma once

#include <string>
#include <vector>

#include "common/Records.h"
#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TCheckBox;
class TClientDataSet;
class TComboBox;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TLabel;
class TPanel;
class TProgressBar;
class Tww_DicHelp;

class TwFormSBJSFor50 : public TForm {
 public:
  explicit TwFormSBJSFor50(TComponent* Owner);
  ~TwFormSBJSFor50() override;

  // ---- components ----
  TPanel* pnStep1 = nullptr;
  TPanel* pnStep2 = nullptr;
  TPanel* pnStep3 = nullptr;
  TDriveComboBox* CLDrvLst = nullptr;
  TDirectoryListBox* CLDirLst = nullptr;
  TLabel* Dir = nullptr;
  TFileListBox* flbINF = nullptr;
  TCheckBox* cbAllDw = nullptr;
  TComboBox* RptTz = nullptr;
  TButton* BtnQuerySC = nullptr;
  TLabel* Label6 = nullptr;
  TProgressBar* pbExportProcess = nullptr;
  TButton* bnNext = nullptr;
  TButton* bnPrio = nullptr;
  TButton* bnFinish = nullptr;
  TClientDataSet* UTable = nullptr;
  TClientDataSet* TzzdQuery = nullptr;
  TClientDataSet* CDS = nullptr;
  Tww_DicHelp* DicHelp = nullptr;

  // ---- fields ----
  int Step = 0;
  TAppClient* Client = nullptr;
  int IsCategory = 0;
  std::vector<sctbbtz> AmountUnits;  // filled by the command
  std::string AmountUnit;
  std::string CategoryCode;

  // 1 when the loop over the file list ran to its end, 0 when the user
  // stopped it at the year question. An error of an import passes on.
  int BatchImport();
  // The n-th piece of `text` split at `delimiter` (1-based; "" when missing).
  static std::string GetField(const std::string& text, const std::string& delimiter, int n);

  // ---- published handlers ----
  void FormShow(TObject* Sender);
  void bnNextClick(TObject* Sender);
  void bnPrioClick(TObject* Sender);
  void bnFinishClick(TObject* Sender);
  void cbAllDwClick(TObject* Sender);
  void RptTzChange(TObject* Sender);
  void BtnQuerySCClick(TObject* Sender);

  void SelectCategory();
  void OpenCategoryDict();

 private:
  std::string Text(const std::string& key) const;
};
