/*
 * Gives buttons, edits, memos, combo boxes and radio groups their behaviour, both for code that
 * sets a value and for a person's keys and clicks. Key handlers call the inherited handler first
 * and then look at Key again, so whatever it leaves in Key decides what the control does. Edits
 * and memos hold an anchor and a caret counted in characters; Utf8Offset turns these into bytes
 * just before a string is cut. Text, caret and selection are updated before the change or click
 * event runs, so a handler sees the new state and may set the control again.
 */
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <limits>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

// Counts the bytes that start a character: UTF-8 continuation bytes have the form 10xxxxxx and are
// skipped, so "aé" (3 bytes) gives 2.
int Utf8Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The countdown in n moves on lead bytes only, because && stops at a continuation byte. For "aéb"
// and n = 2, n drops to 0 over "a" and "é", the second byte of "é" is passed over, and "b" at byte
// 3 ends the loop. An n equal to the length gives the size, which suits substr as an end.
size_t Utf8Offset(const std::string& s, int n) {
  size_t i = 0;
  for (; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n-- == 0) break;
  return i;
}

// --- TButton ---

void TButton::Click() {
  if (TForm* form = ParentForm()) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::KeyUp(Word& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  // Key is passed by reference, so an inherited handler that sets it to 0 prevents the click.
  if (Key == VK_SPACE) Click();
}

// --- TCheckBox / TRadioButton ---

void TCheckBox::SetChecked(bool checked) {
  // Without this test, setting the value it already has would fire a click.
  if (checked == FChecked) return;
  FChecked = checked;
  Click();
}

void TCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE) UserClick();
}

// The other buttons are cleared through their field, which raises no event, and before Click, so a
// handler finds a single ticked button among this parent's direct children. Without a parent only
// this button changes.
void TRadioButton::SetChecked(bool checked) {
  if (checked == FChecked) return;
  FChecked = checked;
  if (!checked) return;
  if (Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
        other->FChecked = false;
  Click();
}

// --- TEdit ---

void TEdit::SetText(const std::string& text) {
  // Cleared even when the text is the same, so setting an equal text still resets Modified
  // although OnChange stays silent.
  FModified = false;
  if (text == FText) return;
  FText = text;
  // The old positions could lie beyond the new text, so they are reset before Change lets a
  // handler read the selection.
  FAnchor = FCaret = 0;
  Change();
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

void TEdit::SetSelStart(int v) { FAnchor = FCaret = std::clamp(v, 0, Utf8Length(FText)); }

// Keeps the left end of the current selection as anchor and puts the caret at the right end. In
// "hello" with SelStart 3, a length of 10 is cut to 2; a negative length selects nothing.
void TEdit::SetSelLength(int v) {
  FAnchor = SelStart();
  FCaret = std::clamp(FAnchor + v, FAnchor, Utf8Length(FText));
}

std::string TEdit::SelText() const {
  const size_t from = Utf8Offset(FText, SelStart());
  return FText.substr(from, Utf8Offset(FText, SelStart() + SelLength()) - from);
}

// A change from code: it passes by ReadOnly, MaxLength and CharCase and leaves Modified alone,
// unlike UserReplace.
void TEdit::SetSelText(const std::string& text) {
  const int from = SelStart();
  const size_t a = Utf8Offset(FText, from), z = Utf8Offset(FText, from + SelLength());
  const std::string next = FText.substr(0, a) + text + FText.substr(z);
  FAnchor = FCaret = from + Utf8Length(text);
  if (next == FText) return;
  FText = next;
  Change();
}

void TEdit::SelectAll() {
  FAnchor = 0;
  FCaret = Utf8Length(FText);
}

void TEdit::DoEnter() {
  // Selecting comes before the inherited call, so a selection made by a handler there is kept.
  SelectAll();
  TWinControl::DoEnter();
}

void TEdit::MoveCaret(int pos, bool extend) {
  FCaret = std::clamp(pos, 0, Utf8Length(FText));
  if (!extend) FAnchor = FCaret;
}

void TEdit::UserPlaceCaret(int pos, bool extend) { MoveCaret(pos, extend); }

// Widens from the caret both ways until a blank or an end of the text. In "ab cd" with the caret
// at 4 it selects 3 to 5, and with the caret at 2, just after "ab", it selects 0 to 2.
void TEdit::UserDblClick() {
  auto blank = [this](int i) {
    const char c = FText[Utf8Offset(FText, i)];
    return c == ' ' || c == '\t';
  };
  const int length = Utf8Length(FText);
  int from = FCaret, to = FCaret;
  while (from > 0 && !blank(from - 1)) --from;
  while (to < length && !blank(to)) ++to;
  FAnchor = from;
  FCaret = to;
  TWinControl::UserDblClick();
}

bool TEdit::UserReplace(int from, int to, const std::string& text) {
  const size_t a = Utf8Offset(FText, from), z = Utf8Offset(FText, to);
  // The limit applies to the resulting length: with MaxLength 5 and "abcde", typing one character
  // over two selected gives 5 - 2 + 1 = 4 and passes. An empty text skips the test, so deleting
  // works even when code has set a text longer than the limit.
  if (FMaxLength > 0 && text.size() && Utf8Length(FText) - (to - from) + Utf8Length(text) > FMaxLength) return false;
  std::string next = FText.substr(0, a) + text + FText.substr(z);
  // The caret moves even when the text stays equal, as when "a" is typed over a selected "a";
  // Modified and OnChange are then left out.
  FAnchor = FCaret = from + Utf8Length(text);
  if (next == FText) return false;
  FText = std::move(next);
  FModified = true;
  Change();
  return true;
}

// Case is changed before UserReplace, so its comparison with the old text sees what would really
// be stored. The lambdas take unsigned char because toupper and tolower are undefined for negative
// values.
void TEdit::UserInsert(const std::string& typed) {
  if (FReadOnly) return;
  std::string text = typed;
  if (FCharCase == ecUpperCase)
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (FCharCase == ecLowerCase)
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  UserReplace(SelStart(), SelStart() + SelLength(), text);
}

void TEdit::UserBackspace() {
  if (FReadOnly) return;
  if (SelLength() > 0) UserReplace(SelStart(), SelStart() + SelLength(), "");
  else if (FCaret > 0) UserReplace(FCaret - 1, FCaret, "");
}

void TEdit::UserDelete() {
  if (FReadOnly) return;
  if (SelLength() > 0) UserReplace(SelStart(), SelStart() + SelLength(), "");
  else if (FCaret < Utf8Length(FText)) UserReplace(FCaret, FCaret + 1, "");
}

void TEdit::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  const bool extend = (Shift & ssShift) != 0;
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
      // Without Shift an arrow first drops the selection at its own side.
      if (!extend && SelLength() > 0) MoveCaret(Key == VK_LEFT ? SelStart() : SelStart() + SelLength(), false);
      else MoveCaret(FCaret + (Key == VK_LEFT ? -1 : 1), extend);
      break;
    case VK_HOME: MoveCaret(0, extend); break;
    case VK_END: MoveCaret(Utf8Length(FText), extend); break;
    case VK_DELETE:
      // Delete together with Shift or Ctrl leaves the text alone.
      if (!(Shift & (ssShift | ssCtrl))) UserDelete();
      break;
    default: break;
  }
}

// Control characters below 32, and a Key set to 0, insert nothing. The cast keeps bytes from 128
// up, which are negative where char is signed, from being dropped with them.
void TEdit::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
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

TMemo::TPlace TMemo::Clamped(TPlace p) const {
  if (FLines.Count() == 0) return {};
  p.Line = std::clamp(p.Line, 0, FLines.Count() - 1);
  p.Col = std::clamp(p.Col, 0, Utf8Length(FLines[p.Line]));
  return p;
}

int TMemo::OffsetOf(const TPlace& place) const {
  const TPlace p = Clamped(place);
  int offset = p.Col;
  for (int i = 0; i < p.Line; ++i) offset += Utf8Length(FLines[i]) + 2;
  return offset;
}

TMemo::TPlace TMemo::PlaceOf(int offset) const {
  TPlace p;
  for (; p.Line + 1 < FLines.Count(); ++p.Line) {
    const int length = Utf8Length(FLines[p.Line]);
    if (offset <= length + 1) break;  // between CR and LF: the line's end
    offset -= length + 2;
  }
  p.Col = std::max(offset, 0);
  return Clamped(p);
}

void TMemo::MoveCaret(TPlace to, bool extend) {
  FCaret = Clamped(to);
  if (!extend) FAnchor = FCaret;
}

void TMemo::UserPlaceCaret(int offset, bool extend) {
  // Pins an out-of-date anchor to the present text before the selection is extended from it.
  FAnchor = Clamped(FAnchor);
  MoveCaret(PlaceOf(offset), extend);
}

bool TMemo::UserReplace(const std::string& text) {
  if (FReadOnly) return false;
  // An empty memo has no line to cut, so one is added before the head and tail are taken.
  if (FLines.Count() == 0) FLines.Add("");
  const TPlace from = std::min(Caret(), Anchor()), to = std::max(Caret(), Anchor());
  if (from == to && text.empty()) return false;
  const std::string& first = FLines[from.Line];
  const std::string head = first.substr(0, Utf8Offset(first, from.Col));
  const std::string& last = FLines[to.Line];
  const std::string tail = last.substr(Utf8Offset(last, to.Col));
  for (int i = to.Line; i > from.Line; --i) FLines.Delete(i);
  if (text == "\r") {
    FLines[from.Line] = head;
    FLines.Insert(from.Line + 1, tail);
    FAnchor = FCaret = {from.Line + 1, 0};
  } else {
    FLines[from.Line] = head + text + tail;
    FAnchor = FCaret = {from.Line, from.Col + Utf8Length(text)};
  }
  UserChanged();
  return true;
}

void TMemo::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  const bool extend = (Shift & ssShift) != 0;
  const TPlace at = Caret();
  const int lastLine = std::max(FLines.Count() - 1, 0);
  // The test for a count of 0 avoids reading a line from an empty list.
  const int length = FLines.Count() ? Utf8Length(FLines[at.Line]) : 0;
  switch (Key) {
    case VK_LEFT:
      if (!extend && SelLength() > 0) MoveCaret(std::min(Caret(), Anchor()), false);
      else if (at.Col > 0) MoveCaret({at.Line, at.Col - 1}, extend);
      else if (at.Line > 0) MoveCaret({at.Line - 1, Utf8Length(FLines[at.Line - 1])}, extend);
      break;
    case VK_RIGHT:
      if (!extend && SelLength() > 0) MoveCaret(std::max(Caret(), Anchor()), false);
      else if (at.Col < length) MoveCaret({at.Line, at.Col + 1}, extend);
      else if (at.Line < lastLine) MoveCaret({at.Line + 1, 0}, extend);
      break;
    case VK_UP: MoveCaret({at.Line - 1, at.Col}, extend); break;
    case VK_DOWN: MoveCaret({at.Line + 1, at.Col}, extend); break;
    case VK_HOME: MoveCaret((Shift & ssCtrl) ? TPlace{} : TPlace{at.Line, 0}, extend); break;
    // The huge column is cut to the last line's length by Clamped.
    case VK_END: MoveCaret((Shift & ssCtrl) ? TPlace{lastLine, std::numeric_limits<int>::max()} : TPlace{at.Line, length}, extend); break;
    case VK_DELETE:
      if (FReadOnly || (Shift & (ssShift | ssCtrl))) break;
      if (SelLength() == 0) MoveCaret(at.Col < length ? TPlace{at.Line, at.Col + 1} : TPlace{at.Line + 1, 0}, true);
      UserReplace("");
      break;
    default: break;
  }
}

void TMemo::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
  if (FReadOnly || Key == 0) return;
  if (Key == '\r') {
    if (FWantReturns) UserReplace("\r");
  } else if (Key == 8) {
    const TPlace at = Caret();
    // With nothing selected, Backspace first selects the character before the caret, or the line
    // break at a line's start, and then removes it as a selection. At the very start of the text
    // nothing gets selected and UserReplace returns false.
    if (SelLength() == 0 && at.Col > 0) MoveCaret({at.Line, at.Col - 1}, true);
    else if (SelLength() == 0 && at.Line > 0) MoveCaret({at.Line - 1, Utf8Length(FLines[at.Line - 1])}, true);
    UserReplace("");
  } else if (static_cast<unsigned char>(Key) >= 32 || (Key == '\t' && FWantTabs)) {
    UserReplace(std::string(1, Key));
  }
}

void TMemo::UserTypeText(const std::string& text) { UserReplace(text); }

// --- TComboBox ---

TComboBox::TComboBox(TComponent* Owner) : TWinControl(Owner) {
  SetBounds(0, 0, 145, 21);
  // When the items shrink past the selected index, the selection is dropped. An editable box keeps
  // its text, since that need not come from the list.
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
  FItemIndex = i;
}

void TComboBox::Clear() {
  FItems.Clear();
  FItemIndex = -1;
  FText.clear();
}

void TComboBox::UserSelect(int index) {
  if (index < 0 || index >= FItems.Count()) return;
  // Picking the item already shown fires nothing; if the text differs from the item, the pick
  // counts as a change.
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
        // The match is case-sensitive and the first one wins: among "Red", "Green" and "Grey",
        // typing "Gr" picks "Green".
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
  if (Key == VK_DOWN && FItemIndex + 1 < FItems.Count())
    UserSelect(FItemIndex + 1);
  else if (Key == VK_UP && FItemIndex > 0)
    UserSelect(FItemIndex - 1);
}

void TComboBox::Loaded() {
  // -2 marks that no index is waiting, as -1 is itself a valid index meaning no selection.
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
  // A pressed button in a group that must keep one down cannot be raised by itself; it goes up
  // when another of its group is pressed, which writes FDown directly and so passes by this test.
  if (!down && FGroupIndex != 0 && !FAllowAllUp) return;
  FDown = down;
  if (down && FGroupIndex != 0 && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
          other && other != this && other->FGroupIndex == FGroupIndex)
        other->FDown = false;
}

void TSpeedButton::Click() {
  // An up button goes down. A down button goes up only with AllowAllUp; otherwise the call asks
  // for down again and changes nothing.
  if (FGroupIndex != 0) SetDown(!FDown || !FAllowAllUp);
  TGraphicControl::Click();
}

// --- TRadioGroup ---

TRadioGroup::TRadioGroup(TComponent* Owner) : TWinControl(Owner) {
  FItems.OnChange = [this] {
    // If the chosen item's index no longer exists, the last item takes over without a click: index
    // 2 becomes 1 when two items remain, and -1 when none do.
    if (FItemIndex >= FItems.Count()) FItemIndex = FItems.Count() - 1;
  };
}

void TRadioGroup::SetItemIndex(int index) {
  // An index out of range is moved to the nearest valid one, not ignored as in TComboBox. With no
  // items both limits are -1.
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
  // Writes the field instead of calling SetItemIndex, so loading a layout fires no click.
  if (FLoadedIndex != -2) FItemIndex = std::clamp(FLoadedIndex, -1, FItems.Count() - 1);
  FLoadedIndex = -2;
}
