// TSpinEdit: an edit for an integer with up and down buttons.
//
// Rules: Value is clamped to MinValue..MaxValue when MaxValue > MinValue;
// setting it from code fires OnChange when the text changes; Up/Down keys
// and the buttons are a person's change by Increment.
#pragma once

#include "platform/vcl/StdCtrls.h"

class TSpinEdit : public TEdit {
 public:
  explicit TSpinEdit(TComponent* Owner) : TEdit(Owner) { SetText("0"); }
  int Value() const;
  void SetValue(int v);
  int MinValue() const { return FMinValue; }
  int MaxValue() const { return FMaxValue; }
  void SetMinValue(int v) { FMinValue = v; }
  void SetMaxValue(int v) { FMaxValue = v; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v; }

  void UserStep(int steps);  // the up (+) or down (-) button
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;  // only digits and a leading minus

 private:
  int Clamp(int v) const;
  int FMinValue = 0, FMaxValue = 0, FIncrement = 1;
};
