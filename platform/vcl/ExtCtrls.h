// Panels, radio groups, bevels and images.
//
// Rules:
// - TRadioGroup::SetItemIndex fires OnClick when the selected item changes;
//   an index below -1 counts as -1 and one past the items as the last item.
//   Changing the items keeps the index when it is still in range and else
//   moves it to the last item, without OnClick (clearing the items leaves -1,
//   so selecting item 0 after refilling them fires OnClick). A person's click
//   on an item is the same as setting the index.
#pragma once

#include "platform/vcl/Controls.h"

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* Owner) : TWinControl(Owner) { SetTabStop(false); }
};

class TRadioGroup : public TWinControl {
 public:
  explicit TRadioGroup(TComponent* Owner);
  TNotifyStrings& Items() { return FItems; }
  const TNotifyStrings& Items() const { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  int Columns() const { return FColumns; }
  void SetColumns(int v) { FColumns = v; }

  void UserSelect(int index) { SetItemIndex(index); }
  unsigned WantedKeys() const override { return kWantArrows; }
  void KeyDown(Word& Key, TShiftState Shift) override;  // arrows pick the next item
  void Loaded() override;

 private:
  friend void RegisterStandardComponentClasses();
  TNotifyStrings FItems;
  int FItemIndex = -1;
  int FLoadedIndex = -2;
  int FColumns = 1;
};

class TBevel : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
};

class TImage : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
};
