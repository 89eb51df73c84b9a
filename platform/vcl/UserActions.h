// TUser: what a person at the screen does to a form, for scripted steps and
// for tests that drive a form directly.
//
// Rules:
// - A person can only reach a control that shows and is enabled (its parents
//   too) on a visible form; anything else raises EUserAction, as does a name
//   the form does not have or a control of the wrong kind. EUserAction is a
//   fault of the script: it is never shown in a box.
// - A click on a windowed control that is a tab stop first moves the focus
//   there (OnExit of the old control, OnEnter of the new); a click on a label,
//   speed button or tool button leaves the focus where it is. A click on an
//   edit places its caret: after the text, or at the character given.
// - Typing goes key by key to the focused control: OnKeyDown, OnKeyPress (which
//   may change or swallow the character), the edit's change (Modified,
//   OnChange), OnKeyUp. Characters beyond ASCII are typed as the text they are.
// - An exception escaping a handler is shown in the form's error box (silent
//   abort: nothing), as the message loop does; after each action the posted
//   messages are delivered.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

class EUserAction : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TUser {
 public:
  explicit TUser(TForm& form) : FForm(form) {}
  TForm& Form() const { return FForm; }

  // Mouse.
  void Click(const std::string& name);
  void DoubleClick(const std::string& name);
  // Clicks the check box only when its state differs from `checked`.
  void Tick(const std::string& name, bool checked = true);
  void Untick(const std::string& name) { Tick(name, false); }
  void ClickMenu(const std::string& menuItem);
  // The button of a TComboEdit.
  void ClickEditButton(const std::string& name);
  // Moves the focus there, as a click into the control does.
  void Focus(const std::string& name);
  // A click into an edit or memo before character `pos` (SelStart's count;
  // past the end: after the text); with Shift the selection runs from its
  // start to there. In a data grid: into the cell being edited.
  void ClickAt(const std::string& edit, int pos, TShiftState shift = 0);

  // Keyboard.
  void Type(const std::string& name, const std::string& text);  // replaces the text
  // Types at the focused control, key by key, as a person at the keyboard
  // does (nothing is replaced first; an edit's selection is).
  void TypeText(const std::string& text);
  void Press(Word key, TShiftState shift = 0);                  // to the focused control
  void Press(const std::string& name, Word key, TShiftState shift = 0);

  // Lists and pages.
  // Combo box, radio group, file list box: the item; list view: a plain
  // click on the row; tree view: the node with that index in pre-order.
  void Select(const std::string& name, int index);
  void Select(const std::string& name, const std::string& itemText);
  // A row of a list view or a data grid, with the shift state of the click.
  // Rows count from 0 in both (a grid's row 0 is its first record).
  void ClickRow(const std::string& listView, int row, TShiftState shift = 0, TMouseButton button = mbLeft);
  // Clicks the first row, Ctrl-clicks the others.
  void SelectRows(const std::string& listView, const std::vector<int>& rows);
  void DoubleClickRow(const std::string& listView, int row);
  void PickTab(const std::string& pageControl, int index);
  void PickTab(const std::string& pageControl, const std::string& sheetName);
  // A node by its path of texts from the root, "parent/child".
  void SelectNode(const std::string& treeView, const std::string& path);
  // A string grid's cell (fixed cells counted), or a data grid's cell (row
  // as in ClickRow, col an index into its columns).
  void ClickCell(const std::string& grid, int col, int row, TShiftState shift = 0);
  void ChooseDirectory(const std::string& directoryListBox, const std::string& path);

  // The window's close box.
  void Close();

  // Runs `fn` as one user action on `control`: reachability checked, handler
  // exceptions shown, posted messages delivered afterwards.
  void Act(TControl& control, const std::function<void()>& fn);

  template <class T>
  T& Get(const std::string& name) const {
    TComponent* c = FForm.FindComponent(name);
    if (!c) throw EUserAction("no " + name + " on form " + FForm.Name());
    T* typed = dynamic_cast<T*>(c);
    if (!typed) throw EUserAction(name + " on form " + FForm.Name() + " is a " + c->ClassName());
    return *typed;
  }

 private:
  void FocusByClick(TControl& control);
  void ClickControl(TControl& control, int caret, TShiftState shift);
  void TypeChars(TWinControl& control, const std::string& text);
  TForm& FForm;
};
