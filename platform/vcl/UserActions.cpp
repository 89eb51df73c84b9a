/*
 * Plays a person's mouse and keyboard on a form, looking controls up by name. A public method
 * finds its control, raises EUserAction when the name, kind or index does not fit, and hands the
 * gesture to Act as a lambda. Act checks that the control can be reached, runs the gesture guarded
 * by the form and then delivers posted messages. Clicks move the focus first, since that may run
 * handlers which change what the rest of the gesture meets. ClickMenu and Close have no control to
 * pass and repeat Act's two guarded steps themselves.
 */
#include "platform/vcl/UserActions.h"

#include <algorithm>
#include <limits>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"

namespace {
bool Reachable(const TControl& c) {
  const TForm* form = c.ParentForm();
  return form && form->Visible() && c.Showing() && c.EnabledAll();
}
}  // namespace

void TUser::Act(TControl& control, const std::function<void()>& fn) {
  if (!Reachable(control))
    throw EUserAction(control.Name() + " on form " + FForm.Name() + " is hidden or disabled");
  // Two guarded calls rather than one: an exception the form shows for the gesture does not keep
  // the posted messages from being delivered.
  FForm.Guarded(fn);
  FForm.Guarded([] { ProcessMessages(); });
}

// The cast gives null for a control without a window, which leaves the focus alone, as does a
// window that is no tab stop. A control that already has the focus gets no second SetFocus.
void TUser::FocusByClick(TControl& control) {
  auto* w = dynamic_cast<TWinControl*>(&control);
  if (w && w->TabStop() && w->CanFocus() && !w->Focused()) w->SetFocus();
}

// A negative caret means after the text. The order is focus, caret, button down, button up, click,
// so mouse and click handlers already meet the new focus and caret.
void TUser::ClickControl(TControl& c, int caret, TShiftState shift) {
  Act(c, [&] {
    FocusByClick(c);
    // The exit handler of the old control may have hidden or disabled it.
    if (!Reachable(c)) return;
    if (auto* edit = dynamic_cast<TEdit*>(&c))
      edit->UserPlaceCaret(caret < 0 ? Utf8Length(edit->Text()) : caret, (shift & ssShift) != 0);
    if (auto* memo = dynamic_cast<TMemo*>(&c))
      memo->UserPlaceCaret(caret < 0 ? std::numeric_limits<int>::max() : caret, (shift & ssShift) != 0);
    c.UserMouseDown(mbLeft, shift, 0, 0);
    c.UserMouseUp(mbLeft, shift, 0, 0);
    c.UserClick();
  });
}

void TUser::Click(const std::string& name) { ClickControl(Get<TControl>(name), -1, 0); }

void TUser::ClickAt(const std::string& edit, int pos, TShiftState shift) {
  TControl& c = Get<TControl>(edit);
  // Without an open cell editor the grid falls through to the type test below and is refused.
  if (auto* grid = dynamic_cast<TwwDBGrid*>(&c); grid && grid->EditorMode()) {
    Act(*grid, [&] { grid->UserPlaceCaret(pos); });
    return;
  }
  if (!dynamic_cast<TEdit*>(&c) && !dynamic_cast<TMemo*>(&c)) throw EUserAction(edit + " has no caret");
  // Clamped because ClickControl reads a negative caret as the end: a pos of -3 becomes 0, the
  // front of the text.
  ClickControl(c, std::max(pos, 0), shift);
}

void TUser::DoubleClick(const std::string& name) {
  TControl& c = Get<TControl>(name);
  Act(c, [&] {
    FocusByClick(c);
    c.UserClick();
    c.UserDblClick();
  });
}

// Goes through Click, so the box's own click handling changes the state. When the state already
// fits, nothing runs, and a hidden or disabled box then raises no error.
void TUser::Tick(const std::string& name, bool checked) {
  TCheckBox& box = Get<TCheckBox>(name);
  if (box.Checked() != checked) Click(name);
}

void TUser::ClickMenu(const std::string& menuItem) {
  TMenuItem& item = Get<TMenuItem>(menuItem);
  if (!item.Visible() || !item.Enabled() || item.IsLine())
    throw EUserAction("menu item " + menuItem + " cannot be clicked");
  FForm.Guarded([&] { item.Click(); });
  FForm.Guarded([] { ProcessMessages(); });
}

void TUser::ClickEditButton(const std::string& name) {
  TComboEdit& edit = Get<TComboEdit>(name);
  Act(edit, [&] { edit.ButtonClick(); });
}

// Differs from FocusByClick: TabStop is not asked, and a control that cannot take the focus raises
// an error instead of being passed over.
void TUser::Focus(const std::string& name) {
  TWinControl& c = Get<TWinControl>(name);
  Act(c, [&] {
    if (!c.CanFocus()) throw EUserAction(name + " cannot take the focus");
    c.SetFocus();
  });
}

void TUser::Type(const std::string& name, const std::string& text) {
  TWinControl& c = Get<TWinControl>(name);
  Act(c, [&] {
    if (!c.Focused()) c.SetFocus();
    if (auto* combo = dynamic_cast<TComboBox*>(&c)) {
      combo->UserType(text);
      return;
    }
    if (auto* grid = dynamic_cast<TStringGrid*>(&c)) {
      grid->UserType(text);
      return;
    }
    if (auto* edit = dynamic_cast<TEdit*>(&c)) edit->SelectAll();
    TypeChars(c, text);
  });
}

void TUser::TypeText(const std::string& text) {
  TWinControl* target = FForm.ActiveControl();
  if (!target) throw EUserAction("nothing on form " + FForm.Name() + " has the focus");
  Act(*target, [&] {
    if (auto* combo = dynamic_cast<TComboBox*>(target)) {
      // UserType is given the complete new text, so the present text is put in front: "ab" with
      // "c" typed sends "abc".
      combo->UserType(combo->Text() + text);
      return;
    }
    if (auto* grid = dynamic_cast<TStringGrid*>(target)) {
      grid->UserType(grid->Cells(grid->Col(), grid->Row()) + text);
      return;
    }
    TypeChars(*target, text);
  });
}

void TUser::TypeChars(TWinControl& c, const std::string& text) {
  auto* edit = dynamic_cast<TEdit*>(&c);
  auto* memo = dynamic_cast<TMemo*>(&c);
  auto* dataGrid = dynamic_cast<TwwDBGrid*>(&c);
  // Handlers run between characters and may destroy the control, so the loop asks FindControl(h)
  // before it touches c for the next character.
  const THandle h = c.Handle();
  for (size_t i = 0; i < text.size();) {
    if (!FindControl(h) || !c.Focused()) return;  // a handler moved the focus away
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x80) {
      // Letters and digits use their upper-case ASCII code as key code: 'a' gives 65 without
      // shift, 'A' gives 65 with ssShift. Other characters except the blank have key 0 and get
      // only the key press, without key down and key up.
      const Word key = std::isalnum(ch) ? static_cast<Word>(std::toupper(ch)) : ch == ' ' ? VK_SPACE : 0;
      const TShiftState shift = std::isupper(ch) ? ssShift : 0;
      bool produce = true;
      if (key) produce = FForm.UserKeyDown(&c, key, shift);
      if (produce) FForm.UserKeyPress(&c, static_cast<char>(ch));
      if (key && FindControl(h)) FForm.UserKeyUp(&c, key, shift);
      ++i;
    } else {
      // The lead byte gives the length of the UTF-8 sequence: 0xC3 means 2 bytes, 0xE4 means 3,
      // 0xF0 means 4. The sequence is handed over whole and without key events, since a part of it
      // is no character.
      size_t len = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : 2;
      if (edit) edit->UserTypeText(text.substr(i, len));
      else if (memo) memo->UserTypeText(text.substr(i, len));
      else if (dataGrid) dataGrid->UserTypeText(text.substr(i, len));
      i += len;
    }
  }
}

void TUser::Press(Word key, TShiftState shift) {
  TWinControl* target = FForm.ActiveControl();
  TControl& c = target ? static_cast<TControl&>(*target) : FForm;
  Act(c, [&] { FForm.UserKey(nullptr, key, shift); });
}

// Two separate actions, with posted messages delivered in between. If a handler moves the focus
// on, the key goes to the control that has it by then.
void TUser::Press(const std::string& name, Word key, TShiftState shift) {
  Focus(name);
  Press(key, shift);
}

void TUser::Select(const std::string& name, int index) {
  TControl& c = Get<TControl>(name);
  // The range checks stand inside the action, after the focus change, so they count the items as
  // the exit and enter handlers left them.
  Act(c, [&] {
    FocusByClick(c);
    if (auto* combo = dynamic_cast<TComboBox*>(&c)) {
      if (index < 0 || index >= combo->Items().Count()) throw EUserAction(name + " has no item " + std::to_string(index));
      combo->UserSelect(index);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(&c)) {
      if (index < 0 || index >= group->Items().Count()) throw EUserAction(name + " has no item " + std::to_string(index));
      group->UserSelect(index);
    } else if (auto* list = dynamic_cast<TListView*>(&c)) {
      if (index < 0 || index >= list->Items().Count()) throw EUserAction(name + " has no row " + std::to_string(index));
      list->UserClickItem(index, 0);
    } else if (auto* tree = dynamic_cast<TTreeView*>(&c)) {
      if (index < 0 || index >= tree->Items().Count()) throw EUserAction(name + " has no node " + std::to_string(index));
      tree->UserSelectNode(tree->Items().Item(index));
    } else if (auto* files = dynamic_cast<TFileListBox*>(&c)) {
      if (index < 0 || index >= files->Count()) throw EUserAction(name + " has no file " + std::to_string(index));
      files->UserSelect(index);
    } else {
      throw EUserAction(name + " has no items to select");
    }
  });
}

void TUser::Select(const std::string& name, const std::string& itemText) {
  TComponent* c = FForm.FindComponent(name);
  int index = -1;
  if (auto* combo = dynamic_cast<TComboBox*>(c)) index = combo->Items().IndexOf(itemText);
  else if (auto* group = dynamic_cast<TRadioGroup*>(c)) index = group->Items().IndexOf(itemText);
  else if (auto* list = dynamic_cast<TListView*>(c)) {
    if (TListItem* item = list->FindCaption(0, itemText, false, true, false, false)) index = item->Index();
  } else if (auto* files = dynamic_cast<TFileListBox*>(c)) {
    // The loop does not stop at a match, so with equal names the last one is taken: "a" in the
    // list a, b, a gives 2.
    for (int i = 0; i < files->Count(); ++i)
      if (files->Items()[static_cast<size_t>(i)] == itemText) index = i;
  } else if (dynamic_cast<TTreeView*>(c)) {
    SelectNode(name, itemText);
    return;
  } else {
    Get<TControl>(name);  // raises for a missing name
    throw EUserAction(name + " has no items to select");
  }
  if (index < 0) throw EUserAction(name + " has no item '" + itemText + "'");
  Select(name, index);
}

void TUser::ClickRow(const std::string& listView, int row, TShiftState shift, TMouseButton button) {
  // A data grid's rows are picked the same way, with Ctrl and Shift as in a list.
  if (dynamic_cast<TwwDBGrid*>(FForm.FindComponent(listView))) return ClickCell(listView, 0, row, shift);
  TListView& list = Get<TListView>(listView);
  // Only the upper bound is checked here; a negative row is passed on to UserClickItem, while
  // DoubleClickRow refuses it.
  if (row >= list.Items().Count()) throw EUserAction(listView + " has no row " + std::to_string(row));
  Act(list, [&] {
    FocusByClick(list);
    list.UserClickItem(row, shift, button);
  });
}

// Rows 2 and 5 become a plain click on 2 and a Ctrl-click on 5. An empty list clicks nothing and
// leaves the selection as it is.
void TUser::SelectRows(const std::string& listView, const std::vector<int>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) ClickRow(listView, rows[i], i == 0 ? 0 : ssCtrl);
}

void TUser::DoubleClickRow(const std::string& listView, int row) {
  TListView& list = Get<TListView>(listView);
  if (row < 0 || row >= list.Items().Count()) throw EUserAction(listView + " has no row " + std::to_string(row));
  Act(list, [&] {
    FocusByClick(list);
    list.UserDblClickItem(row);
  });
}

void TUser::PickTab(const std::string& pageControl, int index) {
  TPageControl& pc = Get<TPageControl>(pageControl);
  // The index counts hidden pages too, so hiding one does not renumber the others; picking it is
  // refused below.
  if (index < 0 || index >= pc.PageCount()) throw EUserAction(pageControl + " has no page " + std::to_string(index));
  TTabSheet* page = pc.Pages(index);
  if (!page->TabVisible()) throw EUserAction("the tab of " + page->Name() + " is hidden");
  Act(pc, [&] { pc.UserSelectPage(page); });
}

void TUser::PickTab(const std::string& pageControl, const std::string& sheetName) {
  TPageControl& pc = Get<TPageControl>(pageControl);
  for (int i = 0; i < pc.PageCount(); ++i)
    if (pc.Pages(i)->Name() == sheetName || pc.Pages(i)->Caption() == sheetName) return PickTab(pageControl, i);
  throw EUserAction(pageControl + " has no page " + sheetName);
}

void TUser::SelectNode(const std::string& treeView, const std::string& path) {
  TTreeView& tree = Get<TTreeView>(treeView);
  TTreeNode* node = nullptr;
  size_t start = 0;
  // One turn per path part: "a/b" looks for "a" among the root nodes, then for "b" among the
  // children of that node. The first sibling with the text wins, and a node whose text holds a
  // slash cannot be named.
  for (;;) {
    const size_t end = path.find('/', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    TTreeNode* child = node ? node->getFirstChild() : tree.Items().GetFirstNode();
    while (child && child->Text() != part) child = child->getNextSibling();
    if (!child) throw EUserAction(treeView + " has no node " + path);
    node = child;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  Act(tree, [&] {
    FocusByClick(tree);
    tree.UserSelectNode(node);
  });
}

void TUser::ClickCell(const std::string& grid, int col, int row, TShiftState shift) {
  if (auto* dataGrid = dynamic_cast<TwwDBGrid*>(FForm.FindComponent(grid))) {
    TDataSet* data = dataGrid->DataSet();
    if (!data || !data->Active() || row < 0 || row >= data->RecordCount())
      throw EUserAction(grid + " has no row " + std::to_string(row));
    if (col < 0 || col >= dataGrid->ColumnCount()) throw EUserAction(grid + " has no column " + std::to_string(col));
    Act(*dataGrid, [&] {
      FocusByClick(*dataGrid);
      // Rows count from 0 in a script and from 1 in UserClickCell: the first record is grid row 1.
      dataGrid->UserClickCell(row + 1, col, shift);
    });
    return;
  }
  TStringGrid& g = Get<TStringGrid>(grid);
  if (col < 0 || col >= g.ColCount() || row < 0 || row >= g.RowCount())
    throw EUserAction(grid + " has no cell " + std::to_string(col) + " " + std::to_string(row));
  Act(g, [&] {
    FocusByClick(g);
    g.UserClickCell(col, row);
  });
}

void TUser::ChooseDirectory(const std::string& directoryListBox, const std::string& path) {
  TDirectoryListBox& box = Get<TDirectoryListBox>(directoryListBox);
  Act(box, [&] {
    FocusByClick(box);
    box.SetDirectory(path);
  });
}

void TUser::Close() {
  if (!FForm.Visible()) throw EUserAction("form " + FForm.Name() + " is not shown");
  FForm.Guarded([&] { FForm.Close(); });
  FForm.Guarded([] { ProcessMessages(); });
}
