// TComboEdit: an edit with a button beside it.
//
// Rules: clicking the button runs OnButtonClick (the edit does not take the
// focus from that click); the text behaves as a TEdit's.
#pragma once

#include "platform/vcl/StdCtrls.h"

class TComboEdit : public TEdit {
 public:
  explicit TComboEdit(TComponent* Owner) : TEdit(Owner) {}
  TNotifyEvent OnButtonClick;
  bool DirectInput() const { return FDirectInput; }
  void SetDirectInput(bool v) { FDirectInput = v; }
  void ButtonClick() {
    if (OnButtonClick) OnButtonClick(this);
  }
  void KeyPress(char& Key) override {
    if (!FDirectInput) {
      TWinControl::KeyPress(Key);
      return;
    }
    TEdit::KeyPress(Key);
  }

 private:
  bool FDirectInput = true;
};
