// TwBBZR50Result: the formula-import log window. The import command creates
// it before the run, the importer writes one line per report into Memo, and
// the command shows it modally after the run; the log can be saved as text.
#pragma once

#include <string>

#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TMemo;

class TwBBZR50Result : public TForm {
 public:
  explicit TwBBZR50Result(TComponent* Owner);
  ~TwBBZR50Result() override;

  std::string CaptionText;  // shown as the caption when not empty
  TAppClient* Client = nullptr;

  TMemo* Memo = nullptr;
  TButton* BtnSave = nullptr;
  TButton* btnClose = nullptr;

  void FormShow(TObject* Sender);
  void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void BtnSaveClick(TObject* Sender);

 private:
  std::string Text(const std::string& key) const;
};
