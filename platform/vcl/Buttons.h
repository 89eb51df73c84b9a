// Buttons with glyphs.
//
// Rules:
// - TBitBtn is a TButton; its Kind sets ModalResult and Default/Cancel as the
//   class library does (bkOK: mrOk and Default; bkCancel: mrCancel and Cancel;
//   bkYes: mrYes and Default; bkNo: mrNo and Cancel; bkAbort/bkRetry/bkIgnore/
//   bkAll their results; bkClose: clicking closes the form).
// - TSpeedButton takes no focus and has no modal result; with a GroupIndex it
//   stays down when clicked (unticking the others of its group), and a second
//   click releases it only when AllowAllUp.
#pragma once

#include "platform/vcl/StdCtrls.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* Owner) : TButton(Owner) {}
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind kind);
  void Click() override;

 private:
  TBitBtnKind FKind = bkCustom;
};

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* Owner) : TGraphicControl(Owner) {}
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int v) { FGroupIndex = v; }
  bool Down() const { return FDown; }
  void SetDown(bool down);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v) { FAllowAllUp = v; }
  void Click() override;

 private:
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
};
