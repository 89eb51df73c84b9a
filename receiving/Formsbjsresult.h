// TwSBJSResult: the receive log window. The receive command creates it before
// the run, the engine writes one line per report into MemoJSQK, and the
// command shows it modally after the run.
#pragma once

#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TMemo;

class TwSBJSResult : public TForm {
 public:
  explicit TwSBJSResult(TComponent* Owner);
  ~TwSBJSResult() override;

  TAppClient* Client = nullptr;

  TMemo* MemoJSQK = nullptr;
  TButton* btnClose = nullptr;

  void FormShow(TObject* Sender);
  void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
};
