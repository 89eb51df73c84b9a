// Standard controls: buttons, check boxes, radio buttons, edits, memos,
// labels, combo boxes and group boxes.
//
// Rules:
// - TButton::Click (a person's click, Enter/Esc as Default/Cancel button, or
//   code calling Click) first sets the form's ModalResult to the button's
//   ModalResult (0 too), then runs OnClick, which may set it again.
// - TCheckBox::SetChecked fires OnClick only when the state changes; a
//   person's click toggles the box and so always fires it.
// - TRadioButton::SetChecked(true) unticks the radio buttons of the same
//   parent and fires OnClick when it was not ticked; unticking fires nothing.
// - TEdit: SetText from code fires OnChange when the text differs and clears
//   Modified; typing sets Modified and fires OnChange for every change. A
//   typed character first goes through OnKeyPress (which may change it or set
//   it to 0); typing stops at MaxLength characters (0: no limit) and does
//   nothing on a read-only edit.
// - TEdit's caret and selection count characters, not bytes. Typing replaces
//   the selection, or goes in at the caret; Backspace and Delete take the
//   selection, or the character before or after the caret. Left, Right,
//   Home and End move the caret (with Shift they move the selection's free
//   end). Entering an edit by the keyboard selects its whole text; a click
//   places the caret (UserPlaceCaret), a double click selects the word
//   there. SetText from code puts the caret at 0.
// - TComboBox: ItemIndex from code selects without events; an index outside
//   -1..Count-1 is ignored. Clearing the items clears the selection. A
//   person's choice of an item runs OnClick, then OnSelect when assigned, or
//   else OnChange; typing into an editable box fires OnChange. Code never
//   fires OnChange. In a drop-down list Text is the selected item; SetText
//   there selects the item with that exact text, or leaves the selection.
// - TMemo: Lines is a plain string list; changing it from code fires nothing.
//   Its caret and selection work as an edit's, over lines: Up and Down move
//   between lines, Enter splits the line at the caret (with WantReturns),
//   Backspace at a line's start joins it to the one before. SelStart counts
//   each line break as two characters, as the text stores it (CR LF).
// - Buttons, check and radio boxes, edits and combo boxes start with the
//   class library's sizes, which a layout leaves out when it keeps them.
#pragma once

#include <algorithm>
#include <string>

#include "platform/vcl/Controls.h"

// Counts UTF-8 characters (not bytes).
int Utf8Length(const std::string& s);
// The byte where character `n` of `s` starts (the size when it has fewer).
size_t Utf8Offset(const std::string& s, int n);

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* Owner) : TWinControl(Owner) { SetBounds(0, 0, 75, 25); }

  bool Default() const { return FDefault; }
  void SetDefault(bool v) { FDefault = v; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int v) { FModalResult = v; }

  void Click() override;
  void KeyUp(Word& Key, TShiftState Shift) override;  // Space clicks

 private:
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* Owner) : TWinControl(Owner) { SetBounds(0, 0, 97, 17); }
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);
  void UserClick() override { SetChecked(!FChecked); }
  void KeyUp(Word& Key, TShiftState Shift) override;  // Space toggles

 private:
  bool FChecked = false;
};

class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* Owner) : TWinControl(Owner) { SetBounds(0, 0, 113, 17); }
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);
  void UserClick() override { SetChecked(true); }

 private:
  bool FChecked = false;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* Owner) : TWinControl(Owner) { SetBounds(0, 0, 121, 21); }

  const std::string& Text() const { return FText; }
  void SetText(const std::string& text);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int v) { FMaxLength = v; }
  bool Modified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char c) { FPasswordChar = c; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase v) { FCharCase = v; }
  void Clear() { SetText(""); }

  // The selection runs from SelStart for SelLength characters; the caret
  // stands at one of its ends (Caret()), the other end stays where Shift
  // began extending it.
  int SelStart() const { return std::min(FAnchor, FCaret); }
  void SetSelStart(int v);  // the caret there, nothing selected
  int SelLength() const { return FAnchor < FCaret ? FCaret - FAnchor : FAnchor - FCaret; }
  void SetSelLength(int v);  // from SelStart
  std::string SelText() const;
  // Replaces the selection from code (OnChange fires when the text changed).
  void SetSelText(const std::string& text);
  void SelectAll();
  int Caret() const { return FCaret; }

  TNotifyEvent OnChange;

  unsigned WantedKeys() const override { return kWantArrows; }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  // Text a person types that no key produces (characters beyond ASCII).
  virtual void UserTypeText(const std::string& text);
  // A click at character `pos`; with `extend` (Shift held) the selection
  // runs from where it began to there.
  void UserPlaceCaret(int pos, bool extend);
  // A double click selects the word at the caret (the run of characters
  // between blanks).
  void UserDblClick() override;

 protected:
  virtual void Change();
  // A person's edit of the text: replaces a selection, respects MaxLength
  // and ReadOnly; fires OnChange and sets Modified when the text changed.
  void UserInsert(const std::string& text);
  void UserBackspace();
  void UserDelete();
  // Lets derived editors (combo boxes, spin edits) set the text without events.
  void SetTextSilently(const std::string& text) {
    FText = text;
    FAnchor = FCaret = Utf8Length(text);
  }

 private:
  std::string FText;
  int FMaxLength = 0;
  bool FModified = false;
  bool FReadOnly = false;
  char FPasswordChar = 0;
  TEditCharCase FCharCase = ecNormal;
  int FAnchor = 0;  // the end of the selection the caret left
  int FCaret = 0;
  // Puts `text` over characters from..to, the caret after it; false when
  // MaxLength refuses it or nothing changed.
  bool UserReplace(int from, int to, const std::string& text);
  void MoveCaret(int pos, bool extend);
};

class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* Owner) : TWinControl(Owner) {}

  TStringList& Lines() { return FLines; }
  const TStringList& Lines() const { return FLines; }
  std::string Text() const { return FLines.Text(); }
  void SetText(const std::string& text) { FLines.SetText(text); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool v) { FWantReturns = v; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v) { FWantTabs = v; }
  bool Modified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }
  void Clear() { FLines.Clear(); }

  TNotifyEvent OnChange;

  // A place in the text: a line and a character of it.
  struct TPlace {
    int Line = 0, Col = 0;
    bool operator==(const TPlace& o) const { return Line == o.Line && Col == o.Col; }
    bool operator<(const TPlace& o) const { return Line < o.Line || (Line == o.Line && Col < o.Col); }
  };
  TPlace Caret() const { return Clamped(FCaret); }
  TPlace Anchor() const { return Clamped(FAnchor); }
  int SelStart() const { return OffsetOf(std::min(Caret(), Anchor())); }
  int SelLength() const { return OffsetOf(std::max(Caret(), Anchor())) - SelStart(); }
  // SelStart's count for a place, and the place of a count.
  int OffsetOf(const TPlace& place) const;
  TPlace PlaceOf(int offset) const;

  unsigned WantedKeys() const override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  // Text a person types that no key produces (characters beyond ASCII).
  void UserTypeText(const std::string& text);
  // A click before character `offset` (as SelStart counts); with `extend`
  // the selection runs from where it began to there.
  void UserPlaceCaret(int offset, bool extend);

 private:
  void UserChanged();
  TPlace Clamped(TPlace p) const;
  void MoveCaret(TPlace to, bool extend);
  // Replaces the selection by `text` (a line break: "\r"); false when
  // nothing changed.
  bool UserReplace(const std::string& text);
  TStringList FLines;
  TPlace FAnchor, FCaret;
  bool FReadOnly = false;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FModified = false;
};

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* Owner) : TGraphicControl(Owner) {}
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* c) { FFocusControl = c; }

 private:
  TWinControl* FFocusControl = nullptr;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* Owner);

  TNotifyStrings& Items() { return FItems; }
  const TNotifyStrings& Items() const { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& text);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle style) { FStyle = style; }
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int v) { FMaxLength = v; }
  void Clear();

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;

  // A person picks item `index` from the list.
  void UserSelect(int index);
  // A person types into an editable box (replacing its text).
  void UserType(const std::string& text);

  unsigned WantedKeys() const override { return kWantArrows; }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Loaded() override;

 private:
  friend void RegisterStandardComponentClasses();
  TNotifyStrings FItems;
  int FItemIndex = -1;
  int FLoadedIndex = -2;  // ItemIndex from a layout, applied once the items are there
  std::string FText;
  TComboBoxStyle FStyle = csDropDown;
  int FMaxLength = 0;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* Owner) : TWinControl(Owner) { SetTabStop(false); }
};

