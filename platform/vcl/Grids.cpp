/*
 * Implements a grid of text cells and a numeric edit with up and down steps. The grid keeps its
 * cells row by row, sized to the column and row counts, and clicks and keys change the current
 * cell through MoveTo, where OnSelectCell can refuse. The spin edit stores no number of its own:
 * its value is parsed from the text and clamped on each read.
 */
#include "platform/vcl/Grids.h"

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/Spin.h"

TStringGrid::TStringGrid(TComponent* Owner) : TWinControl(Owner) {
  FCells.assign(static_cast<size_t>(FRowCount), std::vector<std::string>(static_cast<size_t>(FColCount)));
}

void TStringGrid::SetColCount(int v) {
  FColCount = std::max(v, 1);
  for (auto& row : FCells) row.resize(static_cast<size_t>(FColCount));
  ClampCurrent();
}

void TStringGrid::SetRowCount(int v) {
  FRowCount = std::max(v, 1);
  FCells.resize(static_cast<size_t>(FRowCount), std::vector<std::string>(static_cast<size_t>(FColCount)));
  ClampCurrent();
}

void TStringGrid::ClampCurrent() {
  // The inner min keeps the lower bound from passing the upper one, which std::clamp requires: one
  // column with one fixed column gives the range 0 to 0. OnSelectCell is not asked here.
  FCol = std::clamp(FCol, std::min(FFixedCols, FColCount - 1), FColCount - 1);
  FRow = std::clamp(FRow, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
}

int TStringGrid::ColWidths(int col) const {
  return col >= 0 && col < static_cast<int>(FColWidths.size()) && FColWidths[static_cast<size_t>(col)] >= 0
             ? FColWidths[static_cast<size_t>(col)]
             : FDefaultColWidth;
}

void TStringGrid::SetColWidths(int col, int width) {
  if (col < 0) return;
  // Skipped columns are filled with -1, which ColWidths reads as the default width. Setting column
  // 3 first stores -1, -1, -1, width.
  if (col >= static_cast<int>(FColWidths.size())) FColWidths.resize(static_cast<size_t>(col) + 1, -1);
  FColWidths[static_cast<size_t>(col)] = width;
}

const std::string& TStringGrid::Cells(int col, int row) const {
  static const std::string empty;
  if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount) return empty;
  return FCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  if (col < 0 || row < 0) return;
  if (col >= FColCount || row >= FRowCount) return;
  FCells[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

bool TStringGrid::MoveTo(int col, int row) {
  if (col < FFixedCols || row < FFixedRows || col >= FColCount || row >= FRowCount) return false;
  if (col == FCol && row == FRow) return true;
  bool can = true;
  // The handler runs before FCol and FRow change, so it still sees the old cell as current.
  if (OnSelectCell) OnSelectCell(this, col, row, can);
  if (!can) return false;
  FCol = col;
  FRow = row;
  return true;
}

void TStringGrid::UserClickCell(int col, int row) {
  UserMouseDown(mbLeft, 0, 0, 0);
  MoveTo(col, row);
  UserMouseUp(mbLeft, 0, 0, 0);
  // Click runs even when MoveTo refused the cell.
  Click();
}

void TStringGrid::UserType(const std::string& text) {
  if (!(FOptions & goEditing)) return;
  SetCells(FCol, FRow, text);
  if (OnSetEditText) OnSetEditText(this, FCol, FRow, text);
}

// Claims the arrows, and Tab with goTabs, so TForm::UserKeyDown sends them to KeyDown instead of
// moving the focus.
unsigned TStringGrid::WantedKeys() const { return kWantArrows | ((FOptions & goTabs) ? kWantTab : 0); }

void TStringGrid::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_LEFT: MoveTo(FCol - 1, FRow); break;
    case VK_RIGHT: MoveTo(FCol + 1, FRow); break;
    case VK_UP: MoveTo(FCol, FRow - 1); break;
    case VK_DOWN: MoveTo(FCol, FRow + 1); break;
    case VK_HOME: MoveTo(FFixedCols, FRow); break;
    case VK_END: MoveTo(FColCount - 1, FRow); break;
    case VK_TAB:
      if (!(FOptions & goTabs)) break;
      if (Shift & ssShift) {
        if (FCol > FFixedCols)
          MoveTo(FCol - 1, FRow);
        else
          MoveTo(FColCount - 1, FRow - 1);
      } else if (FCol + 1 < FColCount) {
        MoveTo(FCol + 1, FRow);
      } else {
        // Tab wraps to the next row's first unfixed cell; past the last row MoveTo refuses and the
        // cell stays.
        MoveTo(FFixedCols, FRow + 1);
      }
      break;
    default: break;
  }
}

// --- TSpinEdit ---

int TSpinEdit::Clamp(int v) const { return FMaxValue > FMinValue ? std::clamp(v, FMinValue, FMaxValue) : v; }

// Text without a leading number parses as 0 and is then clamped, so empty text with limits 1 to 10
// reads as 1.
int TSpinEdit::Value() const { return Clamp(static_cast<int>(std::strtol(Text().c_str(), nullptr, 10))); }

void TSpinEdit::SetValue(int v) { SetText(std::to_string(Clamp(v))); }

void TSpinEdit::UserStep(int steps) {
  const std::string next = std::to_string(Clamp(Value() + steps * FIncrement));
  // Compares text, not numbers: at the maximum a step up does nothing, but typed "50" with limits
  // 1 to 10 becomes "10" and reports a change.
  if (next == Text()) return;
  SetTextSilently(next);
  SetModified(true);
  Change();
}

void TSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  TEdit::KeyDown(Key, Shift);
  if (Key == VK_UP) UserStep(1);
  if (Key == VK_DOWN) UserStep(-1);
}

void TSpinEdit::KeyPress(char& Key) {
  // Codes below 32, such as Backspace, pass. The cast makes bytes above 127 count as large values,
  // so they are rejected too.
  if (static_cast<unsigned char>(Key) >= 32 && !(Key >= '0' && Key <= '9') && Key != '-') Key = 0;
  TEdit::KeyPress(Key);
}
