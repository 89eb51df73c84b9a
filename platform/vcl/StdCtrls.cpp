/*
 * Implements how the standard input controls react to keys, clicks and property changes. Entry
 * points for a person's input (KeyPress, KeyUp, KeyDown and the User... methods) first apply
 * limits such as read-only or maximum length, then update the state and fire the events. Setters
 * called from code share that state but fire fewer events. State is stored before a handler runs,
 * so the handler reads the new value. Key handlers call the base class first and then test Key,
 * which is passed by reference, so they act on whatever value the base call left in it.
 */
#include "platform/vcl/StdCtrls.h"

#include <algorithm>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

int Utf8Length(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
  // characters: "é" is C3 A9 and adds 1, not 2.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {
// Removes the last UTF-8 character.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Continuation bytes are dropped until the lead byte has gone too. With "aé" the loop removes
    // A9, then C3, and stops with "a" left.
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

// --- TButton ---

void TButton::Click() {
  if (TForm* form = ParentForm()) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::KeyUp(Word& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE) Click();
}

// --- TCheckBox / TRadioButton ---

void TCheckBox::SetChecked(bool checked) {
  if (checked == FChecked) return;
  // Stored before Click, so a handler that reads Checked sees the new state, and one that sets the
  // same value again returns at once.
  FChecked = checked;
  Click();
}

void TCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE) UserClick();
}

void TRadioButton::SetChecked(bool checked) {
  if (checked == FChecked) return;
  FChecked = checked;
  if (!checked) return;
  // The siblings' fields are written directly rather than through SetChecked, and all of them are
  // cleared before Click, so the handler finds just this button ticked.
  if (Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
        other->FChecked = false;
  Click();
}

// --- TEdit ---

void TEdit::SetText(const std::string& text) {
  // Cleared before the comparison, so setting the same text again still resets Modified although
  // OnChange stays silent.
  FModified = false;
  if (text == FText) return;
  FText = text;
  Change();
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

void TEdit::DoEnter() {
  FAllSelected = true;
  TWinControl::DoEnter();
}

void TEdit::UserInsert(const std::string& typed) {
  if (FReadOnly) return;
  std::string text = typed;
  if (FCharCase == ecUpperCase)
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (FCharCase == ecLowerCase)
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A full selection counts as already removed, so the length check below measures the new text
  // alone.
  std::string next = FAllSelected ? std::string() : FText;
  // Input that does not fit is refused whole, not cut: with a maximum of 5 and "abcd" present,
  // inserting "ef" gives 4 + 2 = 6 and changes nothing. The selection survives a refusal.
  if (FMaxLength > 0 && Utf8Length(next) + Utf8Length(text) > FMaxLength) return;
  next += text;
  FAllSelected = false;
  // Typing "a" over a selected "a" drops the selection but is no change, so neither Modified nor
  // OnChange is touched.
  if (next == FText) return;
  FText = next;
  FModified = true;
  Change();
}

void TEdit::UserBackspace() {
  if (FReadOnly) return;
  std::string next = FText;
  if (FAllSelected)
    next.clear();
  else
    PopCharacter(next);
  FAllSelected = false;
  // Backspace in an empty edit ends here without an event.
  if (next == FText) return;
  FText = next;
  FModified = true;
  Change();
}

void TEdit::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
  // A Key of 0 matches neither branch and is swallowed. The unsigned cast below keeps bytes above
  // 127 from looking negative where char is signed.
  if (Key == 8)
    UserBackspace();
  else if (static_cast<unsigned char>(Key) >= 32)
    UserInsert(std::string(1, Key));
}

void TEdit::UserTypeText(const std::string& text) { UserInsert(text); }

// --- TMemo ---

unsigned TMemo::WantedKeys() const {
  return kWantArrows | (FWantReturns ? kWantReturn : 0) | (FWantTabs ? kWantTab : 0);
}

void TMemo::UserChanged() {
  FModified = true;
  if (OnChange) OnChange(this);
}

// Editing takes place at the end of the last line only; there is no caret position. Branches that
// change nothing return early, so UserChanged runs just for real edits.
void TMemo::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
  if (FReadOnly || Key == 0) return;
  // Guarantees a last line for the reference below, as indexing an empty list raises an exception.
  if (FLines.Count() == 0) FLines.Add("");
  std::string& last = FLines[FLines.Count() - 1];
  if (Key == '\r') {
    if (!FWantReturns) return;
    // Add may reallocate the list's storage and leave `last` dangling, so it must not be used
    // after this call.
    FLines.Add("");
  } else if (Key == 8) {
    if (last.empty()) {
      // One line is kept at least, so Backspace in a memo with a single empty line is no change.
      if (FLines.Count() <= 1) return;
      FLines.Delete(FLines.Count() - 1);
    } else {
      PopCharacter(last);
    }
  } else if (static_cast<unsigned char>(Key) >= 32 || (Key == '\t' && FWantTabs)) {
    last += Key;
  } else {
    return;
  }
  UserChanged();
}

// --- TComboBox ---

TComboBox::TComboBox(TComponent* Owner) : TWinControl(Owner) {
  SetBounds(0, 0, 145, 21);
  // Keeps the index valid when the items shrink: with index 3 and 2 items left, the selection is
  // dropped. An editable box keeps its text, as that need not come from the list.
  FItems.OnChange = [this] {
    if (FItemIndex >= FItems.Count()) {
      FItemIndex = -1;
      if (FStyle == csDropDownList) FText.clear();
    }
  };
}

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= FItems.Count()) return;
  FItemIndex = index;
  // Setting -1 empties the text just in a drop-down list; an editable box keeps what it shows.
  if (index >= 0)
    FText = FItems[index];
  else if (FStyle == csDropDownList)
    FText.clear();
}

void TComboBox::SetText(const std::string& text) {
  const int i = FItems.IndexOf(text);
  if (FStyle == csDropDownList) {
    if (i >= 0) SetItemIndex(i);
    return;
  }
  FText = text;
  // Index and text stay in step: IndexOf gives -1 when the text matches no item exactly.
  FItemIndex = i;
}

void TComboBox::Clear() {
  FItems.Clear();
  FItemIndex = -1;
  FText.clear();
}

void TComboBox::UserSelect(int index) {
  if (index < 0 || index >= FItems.Count()) return;
  // Picking the current item again is silent, unless the text no longer equals that item.
  if (index == FItemIndex && FText == FItems[index]) return;
  SetItemIndex(index);
  Click();
  if (OnSelect)
    OnSelect(this);
  else if (OnChange)
    OnChange(this);
}

void TComboBox::UserType(const std::string& text) {
  if (FStyle == csDropDownList) {
    // Typing into a list picks the first item that starts with the text.
    for (int i = 0; i < FItems.Count(); ++i)
      if (FItems[i].compare(0, text.size(), text) == 0) {
        UserSelect(i);
        return;
      }
    return;
  }
  if (text == FText) return;
  FText = text;
  FItemIndex = FItems.IndexOf(text);
  if (OnChange) OnChange(this);
}

void TComboBox::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // With nothing selected the index is -1, so Down picks item 0. Neither key wraps around at the
  // ends.
  if (Key == VK_DOWN && FItemIndex + 1 < FItems.Count())
    UserSelect(FItemIndex + 1);
  else if (Key == VK_UP && FItemIndex > 0)
    UserSelect(FItemIndex - 1);
}

void TComboBox::Loaded() {
  // The marker for "nothing loaded" is -2 because -1 is a valid index meaning no selection.
  // Resetting it makes a second Loaded call do nothing.
  if (FLoadedIndex != -2) SetItemIndex(FLoadedIndex);
  FLoadedIndex = -2;
}

// --- TBitBtn / TSpeedButton ---

void TBitBtn::SetKind(TBitBtnKind kind) {
  FKind = kind;
  switch (kind) {
    case bkOK: SetModalResult(mrOk); SetDefault(true); break;
    case bkCancel: SetModalResult(mrCancel); SetCancel(true); break;
    case bkYes: SetModalResult(mrYes); SetDefault(true); break;
    case bkNo: SetModalResult(mrNo); SetCancel(true); break;
    case bkAbort: SetModalResult(mrAbort); break;
    case bkRetry: SetModalResult(mrRetry); break;
    case bkIgnore: SetModalResult(mrIgnore); break;
    case bkAll: SetModalResult(8); break;
    // Other kinds, bkClose among them, leave the modal result and the Default and Cancel flags as
    // they were.
    default: break;
  }
}

void TBitBtn::Click() {
  if (FKind == bkClose) {
    if (TForm* form = ParentForm()) form->Close();
  }
  TButton::Click();
}

void TSpeedButton::SetDown(bool down) {
  if (down == FDown) return;
  // In a group that must keep one button down, a button cannot be released directly; it comes up
  // when a neighbour goes down and clears its FDown below.
  if (!down && FGroupIndex != 0 && !FAllowAllUp) return;
  FDown = down;
  if (down && FGroupIndex != 0 && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
          other && other != this && other->FGroupIndex == FGroupIndex)
        other->FDown = false;
}

void TSpeedButton::Click() {
  // Without FAllowAllUp the argument is true, so clicking a pressed button leaves it down; with
  // it, each click toggles. Group 0 buttons never change FDown here.
  if (FGroupIndex != 0) SetDown(!FDown || !FAllowAllUp);
  TGraphicControl::Click();
}

// --- TRadioGroup ---

TRadioGroup::TRadioGroup(TComponent* Owner) : TWinControl(Owner) {
  FItems.OnChange = [this] {
    // Shrinking the items moves the selection to the last one left, and to -1 once the list is
    // empty; no Click is fired.
    if (FItemIndex >= FItems.Count()) FItemIndex = FItems.Count() - 1;
  };
}

void TRadioGroup::SetItemIndex(int index) {
  // An empty list makes both bounds -1, so clamp's rule that the lower bound not exceed the upper
  // one still holds.
  index = std::clamp(index, -1, FItems.Count() - 1);
  if (index == FItemIndex) return;
  FItemIndex = index;
  if (index >= 0) Click();
}

void TRadioGroup::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if ((Key == VK_DOWN || Key == VK_RIGHT) && FItemIndex + 1 < FItems.Count())
    SetItemIndex(FItemIndex + 1);
  else if ((Key == VK_UP || Key == VK_LEFT) && FItemIndex > 0)
    SetItemIndex(FItemIndex - 1);
}

void TRadioGroup::Loaded() {
  // Writes the field directly instead of calling SetItemIndex, so restoring a layout fires no
  // Click.
  if (FLoadedIndex != -2) FItemIndex = std::clamp(FLoadedIndex, -1, FItems.Count() - 1);
  FLoadedIndex = -2;
}
