// TStringGrid: a grid of texts with fixed title rows and columns.
//
// Rules:
// - Moving to a cell (code, a person's click, arrows, Tab with goTabs) asks
//   OnSelectCell first, which may refuse; fixed cells cannot be selected.
// - Tab and Shift+Tab move between cells, wrapping to the next or previous
//   row, only with goTabs; otherwise Tab moves the focus on.
// - With goEditing a person's typing replaces the current cell's text and
//   fires OnSetEditText.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

inline constexpr unsigned goFixedVertLine = 1u << 0;
inline constexpr unsigned goFixedHorzLine = 1u << 1;
inline constexpr unsigned goVertLine = 1u << 2;
inline constexpr unsigned goHorzLine = 1u << 3;
inline constexpr unsigned goRangeSelect = 1u << 4;
inline constexpr unsigned goDrawFocusSelected = 1u << 5;
inline constexpr unsigned goRowSizing = 1u << 6;
inline constexpr unsigned goColSizing = 1u << 7;
inline constexpr unsigned goRowMoving = 1u << 8;
inline constexpr unsigned goColMoving = 1u << 9;
inline constexpr unsigned goEditing = 1u << 10;
inline constexpr unsigned goTabs = 1u << 11;
inline constexpr unsigned goRowSelect = 1u << 12;
inline constexpr unsigned goAlwaysShowEditor = 1u << 13;
inline constexpr unsigned goThumbTracking = 1u << 14;

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

class TStringGrid : public TWinControl {
 public:
  explicit TStringGrid(TComponent* Owner);

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  void SetColCount(int v);
  void SetRowCount(int v);
  int FixedCols() const { return FFixedCols; }
  int FixedRows() const { return FFixedRows; }
  void SetFixedCols(int v) { FFixedCols = v; ClampCurrent(); }
  void SetFixedRows(int v) { FFixedRows = v; ClampCurrent(); }
  unsigned Options() const { return FOptions; }
  void SetOptions(unsigned v) { FOptions = v; }
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int v) { FDefaultColWidth = v; }
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);

  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);

  int Col() const { return FCol; }
  int Row() const { return FRow; }
  void SetCol(int col) { MoveTo(col, FRow); }
  void SetRow(int row) { MoveTo(FCol, row); }
  // Moves the current cell, asking OnSelectCell; false when refused or out of range.
  bool MoveTo(int col, int row);

  TSelectCellEvent OnSelectCell;
  TSetEditEvent OnSetEditText;

  void UserClickCell(int col, int row);
  void UserType(const std::string& text);
  unsigned WantedKeys() const override;
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  void ClampCurrent();
  int FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
  unsigned FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  int FDefaultColWidth = 64;
  std::vector<int> FColWidths;
  std::vector<std::vector<std::string>> FCells;  // [row][col]
  int FCol = 1, FRow = 1;
};
