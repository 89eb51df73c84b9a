/*
 * Keeps menu items in a tree of plain pointers and handles ticking, clicking and shortcut search
 * in it. FItems and FParent mirror each other, so Insert, Remove and the destructor change both
 * sides together.
 */
#include "platform/vcl/Menus.h"

#include <algorithm>

TShortCut ShortCut(Word key, TShiftState shift) {
  // Ctrl+Shift with key 0x53 gives 0x53 | 0x2000 | 0x4000 = 0x6053.
  TShortCut s = key & 0xFF;
  if (shift & ssShift) s |= scShift;
  if (shift & ssCtrl) s |= scCtrl;
  if (shift & ssAlt) s |= scAlt;
  return s;
}

TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  // Children are detached, not deleted.
  for (TMenuItem* item : FItems) item->FParent = nullptr;
}

void TMenuItem::SetChecked(bool v) {
  FChecked = v;
  if (v && FRadioItem && FParent)
    for (TMenuItem* other : FParent->FItems)
      if (other != this && other->FRadioItem && other->FGroupIndex == FGroupIndex) other->FChecked = false;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item->FParent) item->FParent->Remove(item);
  item->FParent = this;
  // Clamping follows the removal, which may have shortened this same list: adding A again to A, B,
  // C asks for index 3, gets 2 and yields B, C, A.
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, item);
}

void TMenuItem::Remove(TMenuItem* item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
  // A hidden or disabled item also shuts off everything below it.
  if (!FVisible || !FEnabled) return nullptr;
  if (shortCut != 0 && FShortCut == shortCut && !IsLine()) return this;
  for (TMenuItem* item : FItems)
    if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
  return nullptr;
}

void TMenuItem::Click() {
  if (IsLine() || !FEnabled) return;
  if (FRadioItem && FGroupIndex != 0)
    SetChecked(true);
  else if (FAutoCheck)
    SetChecked(!FChecked);
  // Runs after the tick changes, so the handler sees the new state.
  if (OnClick) OnClick(this);
}

void TPopupMenu::Popup(int, int) {
  if (OnPopup) OnPopup(this);
}
