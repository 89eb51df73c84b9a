// TFmRedirectHZ: the editor of the consolidation redirect table HZSTOB
// (source report BBBH_SMALL -> report receiving its result BBBH_BIG) over
// the client's provider "Table". Edits stay in the dataset's change log until
// the form closes; closing sends them, and a refused send keeps the form open
// until the user corrects the rows or chooses to discard them.
#pragma once

#include <cstdint>

#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TCommandFrame;
class TwwClientDataSet;
class TwwDataSource;
class TwwDBGrid;
class TwwDBNavigator;

class TFmRedirectHZ : public TForm {
 public:
  explicit TFmRedirectHZ(TComponent* Owner);
  ~TFmRedirectHZ() override;

  TAppClient* AppClient = nullptr;  // set before the form is shown

  TwwDBNavigator* DBNav = nullptr;
  TButton* BtnClose = nullptr;
  TwwDBGrid* DBGrid = nullptr;
  TwwDataSource* DS = nullptr;
  TwwClientDataSet* CDS = nullptr;

  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

 private:
  std::string Text(const std::string& key, const std::string& p1 = "", const std::string& p2 = "") const;
  // Shown after a refused send; true when the user chose to drop the changes.
  bool DiscardChanges();
};

// MVTL_RedirectCount's body: the form, shown modally. Returns 0.
std::int32_t RunRedirectCount(TCommandFrame& frame);
