// TwwDBGrid: the component pack's data-aware grid.
//
// Rules:
// - The columns are the visible fields of the dataset behind DataSource, in
//   field order, titled by DisplayLabel and DisplayWidth characters wide; they
//   follow changes of those settings at once.
// - The current row is the dataset's current record (RecNo); the current
//   column is SelectedIndex.
// - Keys: KeyDown first runs OnKeyDown; a key it set to 0 is consumed. An
//   unconsumed Up/Down moves one record, Page Up/Down one page
//   (VisibleRowCount records), Home/End to the first/last record; moving
//   posts a changed record. Left/Right move the current column, and so does
//   Tab with dgTabs (wrapping to the next/previous record). Esc cancels the
//   dataset's edit. Arrows (and Tab with dgTabs) are the grid's, not dialog keys.
// - Typing into the current cell of an editable grid (dgEditing, not
//   ReadOnly, not dgRowSelect, dataset not read-only) puts the dataset in edit
//   state and replaces the cell's value by what is typed; each character is
//   written into the field at once (so the field's edit mask sets its case),
//   up to the field's Size in characters. While the cell is edited it has a
//   caret (EditCaret, in characters): typing goes in there, a click in the
//   cell, Left, Right, Home and End move it, Backspace and Delete take the
//   character before and after it. Enter ends the cell's editing; the record posts when the
//   row is left.
// - Selection of rows: SelectedList holds the bookmarks of the selected
//   records in the order they were selected, each once; SelectRecord,
//   UnselectRecord and IsSelectedRecord act on the current record. The grid
//   never changes the list by itself on keys; a click (UserClickCell) with
//   dgMultiSelect selects only the clicked row, with Ctrl toggles it, with
//   Shift (msoShiftSelect) adds the rows from the last clicked one. The list
//   is emptied when the dataset closes.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/DBCtrls.h"

// Options (a bit set).
inline constexpr unsigned dgEditing = 1u << 0;
inline constexpr unsigned dgAlwaysShowEditor = 1u << 1;
inline constexpr unsigned dgTitles = 1u << 2;
inline constexpr unsigned dgIndicator = 1u << 3;
inline constexpr unsigned dgColumnResize = 1u << 4;
inline constexpr unsigned dgColLines = 1u << 5;
inline constexpr unsigned dgRowLines = 1u << 6;
inline constexpr unsigned dgTabs = 1u << 7;
inline constexpr unsigned dgRowSelect = 1u << 8;
inline constexpr unsigned dgAlwaysShowSelection = 1u << 9;
inline constexpr unsigned dgConfirmDelete = 1u << 10;
inline constexpr unsigned dgCancelOnExit = 1u << 11;
inline constexpr unsigned dgWordWrap = 1u << 12;
inline constexpr unsigned dgMultiSelect = 1u << 13;

// Key options (kept for layouts; the grid's keys do not depend on them).
inline constexpr unsigned dgEnterToTab = 1u << 0;
inline constexpr unsigned dgAllowDelete = 1u << 1;
inline constexpr unsigned dgAllowInsert = 1u << 2;

// Multiple-selection options.
inline constexpr unsigned msoAutoUnselect = 1u << 0;
inline constexpr unsigned msoShiftSelect = 1u << 1;

struct TwwGridColumn {
  TField* Field = nullptr;
  std::string Title;
  int Width = 0;  // characters
  TAlignment Alignment = TAlignment::taLeftJustify;
};

// One record as the grid shows it.
struct TwwGridRow {
  int RecNo = 0;
  bool Selected = false;  // in SelectedList
  bool Current = false;
  std::vector<std::string> Cells;  // the columns' texts
};

class TwwDBGrid : public TWinControl, private TDataSourceLink {
 public:
  explicit TwwDBGrid(TComponent* Owner);
  ~TwwDBGrid() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

  unsigned Options() const { return FOptions; }
  void SetOptions(unsigned options) { FOptions = options; }
  unsigned MultiSelectOptions() const { return FMultiSelectOptions; }
  void SetMultiSelectOptions(unsigned options) { FMultiSelectOptions = options; }
  unsigned KeyOptions() const { return FKeyOptions; }
  void SetKeyOptions(unsigned options) { FKeyOptions = options; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  bool CanEditCells() const;

  std::vector<TwwGridColumn> Columns() const;
  int ColumnCount() const { return static_cast<int>(Columns().size()); }
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int column);
  TField* SelectedField() const;  // the current column's field, or nullptr
  // Records one page holds: from Height (18 pixels a row), 10 while unsized.
  int VisibleRowCount() const;

  std::vector<TBookmark>& SelectedList() { return FSelected; }
  const std::vector<TBookmark>& SelectedList() const { return FSelected; }
  void SelectRecord();
  void UnselectRecord();
  bool IsSelectedRecord() const;
  void UnselectAll() { FSelected.clear(); }

  // The records as a person sees them, for a desktop to draw. The records
  // are walked without disturbing the program: its scroll handler is held
  // back, the controls hear one refresh at most and the current record is
  // restored; while a record is edited only that one is given (leaving it
  // would post it). Empty when the dataset is closed.
  std::vector<TwwGridRow> ShownRows();

  // Whether a cell is being edited, and the text typed into it.
  bool EditorMode() const { return FEditorMode; }
  const std::string& EditText() const { return FEditText; }
  int EditCaret() const { return FEditCaret; }
  // A click in the cell being edited, before its character `pos`.
  void UserPlaceCaret(int pos);

  unsigned WantedKeys() const override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  // Text a person types that no key produces (characters beyond ASCII).
  void UserTypeText(const std::string& text);
  // A person clicks a cell: row is the record number (RecNo), column an index
  // into Columns().
  void UserClickCell(int row, int column, TShiftState shift);

 private:
  void DataSourceEvent(TDataSource* Source, TDataEvent Event, TField* Field) override;
  void DataSourceDestroyed(TDataSource* Source) override;
  void TypeIntoCell(const std::string& text);
  // Puts `text` over characters from..to of the cell being edited, the caret after it.
  void EditCell(int from, int to, const std::string& text);
  void MoveColumn(int step, bool wrapRows);

  TDataSource* FDataSource = nullptr;
  unsigned FOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                      dgConfirmDelete | dgCancelOnExit;
  unsigned FMultiSelectOptions = 0;
  unsigned FKeyOptions = 0;
  bool FReadOnly = false;
  int FSelectedIndex = 0;
  std::vector<TBookmark> FSelected;
  TBookmark FAnchor = 0;  // the last clicked row, for Shift clicks
  bool FEditorMode = false;
  bool FStartingEdit = false;
  std::string FEditText;
  int FEditCaret = 0;
};
