#include "platform/vcl/DBGrids.h"

#include <algorithm>

#include "platform/vcl/StdCtrls.h"

TwwDBGrid::TwwDBGrid(TComponent* Owner) : TWinControl(Owner) {}

TwwDBGrid::~TwwDBGrid() {
  if (FDataSource) FDataSource->RemoveLink(this);
}

void TwwDBGrid::SetDataSource(TDataSource* source) {
  if (source == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = source;
  if (FDataSource) FDataSource->AddLink(this);
  // The bookmarks belong to the previous source's dataset and mean nothing in the new one.
  FSelected.clear();
  FEditorMode = false;
}

// Every condition must hold; row selection excludes cell editing even when dgEditing is set.
bool TwwDBGrid::CanEditCells() const {
  const TDataSet* ds = DataSet();
  return (FOptions & dgEditing) && !(FOptions & dgRowSelect) && !FReadOnly && ds && ds->Active() &&
         !ds->ReadOnly();
}

// Built anew at each call, and hidden fields are left out. With fields A, hidden B and C, column 1
// is C, so a column index is not a field index.
std::vector<TwwGridColumn> TwwDBGrid::Columns() const {
  std::vector<TwwGridColumn> columns;
  const TDataSet* ds = DataSet();
  if (!ds) return columns;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    if (f->Visible()) columns.push_back({f, f->DisplayLabel(), f->DisplayWidth(), f->Alignment()});
  }
  return columns;
}

void TwwDBGrid::SetSelectedIndex(int column) {
  const int count = ColumnCount();
  // With 4 columns, 9 becomes 3 and -2 becomes 0. No columns is handled apart, because std::clamp
  // needs a lower bound that does not exceed the upper one.
  FSelectedIndex = count == 0 ? 0 : std::clamp(column, 0, count - 1);
  // Ends typing in the old cell, so the next character starts a new text.
  FEditorMode = false;
}

TField* TwwDBGrid::SelectedField() const {
  const auto columns = Columns();
  if (columns.empty()) return nullptr;
  // Clamped again because fields may have been hidden or removed since the index was set.
  return columns[static_cast<std::size_t>(std::clamp(FSelectedIndex, 0, int(columns.size()) - 1))].Field;
}

int TwwDBGrid::VisibleRowCount() const {
  // Without a height yet, a page counts as 10 rows.
  if (Height() <= 0) return 10;
  // A height of 200 gives (200 - 18) / 18 = 10 rows with titles and 200 / 18 = 11 without. The
  // minimum of 1 below keeps the page keys from moving by zero.
  const int rows = (Height() - ((FOptions & dgTitles) ? 18 : 0)) / 18;
  return std::max(1, rows);
}

void TwwDBGrid::SelectRecord() {
  const TDataSet* ds = DataSet();
  const TBookmark b = ds ? ds->GetBookmark() : 0;
  // A bookmark of 0 means there is no record to select; a row already in the list is not added
  // twice.
  if (b != 0 && std::find(FSelected.begin(), FSelected.end(), b) == FSelected.end()) FSelected.push_back(b);
}

void TwwDBGrid::UnselectRecord() {
  const TDataSet* ds = DataSet();
  const TBookmark b = ds ? ds->GetBookmark() : 0;
  FSelected.erase(std::remove(FSelected.begin(), FSelected.end(), b), FSelected.end());
}

bool TwwDBGrid::IsSelectedRecord() const {
  const TDataSet* ds = DataSet();
  const TBookmark b = ds ? ds->GetBookmark() : 0;
  return b != 0 && std::find(FSelected.begin(), FSelected.end(), b) != FSelected.end();
}

unsigned TwwDBGrid::WantedKeys() const {
  unsigned keys = kWantArrows;
  if (FOptions & dgTabs) keys |= kWantTab;
  if (FEditorMode) keys |= kWantReturn | kWantEscape;  // the cell editor takes them first
  return keys;
}

// Columns wrap to another row only with wrapRows, as Tab asks; the arrow keys stop at the edge.
// With 3 columns, a step of 1 from column 2 goes to column 0 of the next row, and a step of -1
// from column 0 to column 2 of the previous one.
void TwwDBGrid::MoveColumn(int step, bool wrapRows) {
  const int count = ColumnCount();
  TDataSet* ds = DataSet();
  if (count == 0 || !ds) return;
  int column = FSelectedIndex + step;
  if (column >= count) {
    if (!wrapRows) return;
    // In browse state the last record is the end, so the cell cursor stays where it is.
    if (ds->RecNo() >= ds->RecordCount() && ds->State() == TDataSetState::dsBrowse) return;
    ds->Next();
    column = 0;
  } else if (column < 0) {
    if (!wrapRows || ds->RecNo() <= 1) return;
    ds->Prior();
    column = count - 1;
  }
  // Reached only after the record move, so an exception from Next or Prior leaves the selected
  // column unchanged.
  SetSelectedIndex(column);
}

void TwwDBGrid::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  TDataSet* ds = DataSet();
  if (Key == 0 || !ds || !ds->Active()) return;
  switch (Key) {
    case VK_UP: ds->Prior(); break;
    case VK_DOWN: ds->Next(); break;
    case VK_PRIOR: ds->MoveBy(-VisibleRowCount()); break;
    case VK_NEXT: ds->MoveBy(VisibleRowCount()); break;
    case VK_HOME:
      if (FEditorMode) FEditCaret = 0;
      else ds->First();
      break;
    case VK_END:
      if (FEditorMode) FEditCaret = Utf8Length(FEditText);
      else ds->Last();
      break;
    case VK_LEFT:
      if (FEditorMode) FEditCaret = std::max(FEditCaret - 1, 0);
      else if (!(FOptions & dgRowSelect)) MoveColumn(-1, false);
      break;
    case VK_RIGHT:
      if (FEditorMode) FEditCaret = std::min(FEditCaret + 1, Utf8Length(FEditText));
      else if (!(FOptions & dgRowSelect)) MoveColumn(1, false);
      break;
    case VK_DELETE:
      if (FEditorMode && FEditCaret < Utf8Length(FEditText)) EditCell(FEditCaret, FEditCaret + 1, "");
      break;
    case VK_TAB:
      if (FOptions & dgTabs) MoveColumn((Shift & ssShift) ? -1 : 1, true);
      break;
    case VK_RETURN:
      FEditorMode = false;
      break;
    case VK_ESCAPE:
      FEditorMode = false;
      ds->Cancel();
      break;
    default:
      break;
  }
}

void TwwDBGrid::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  if (Key == char(VK_BACK)) {
    if (FEditorMode && FEditCaret > 0) EditCell(FEditCaret - 1, FEditCaret, "");
    return;
  }
  if (static_cast<unsigned char>(Key) >= 0x20 && Key != 0x7F) TypeIntoCell(std::string(1, Key));
}

void TwwDBGrid::UserTypeText(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length in UTF-8: C3 starts 2 bytes, E2 starts 3, F0 starts 4. At the
    // end of the text, substr returns just what is left.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    const std::string ch = text.substr(i, len);
    i += len;
    if (ch.size() == 1) {
      char key = ch[0];
      KeyPress(key);
    } else {
      // Several bytes do not fit KeyPress's single char, so these characters go straight to the
      // cell.
      TypeIntoCell(ch);
    }
  }
}

void TwwDBGrid::TypeIntoCell(const std::string& text) {
  TField* field = SelectedField();
  TDataSet* ds = DataSet();
  if (!field || !CanEditCells()) return;
  if (!FEditorMode) {
    FStartingEdit = true;
    try {
      ds->Edit();
    } catch (...) {
      FStartingEdit = false;
      throw;
    }
    FStartingEdit = false;
    FEditorMode = true;
    FEditText.clear();  // typing replaces the cell's value
    FEditCaret = 0;
  }
  if (field->DataType() == TFieldType::ftString && field->Size() > 0 &&
      Utf8Length(FEditText) + Utf8Length(text) > field->Size())
    return;
  EditCell(FEditCaret, FEditCaret, text);
}

void TwwDBGrid::UserPlaceCaret(int pos) {
  if (FEditorMode) FEditCaret = std::clamp(pos, 0, Utf8Length(FEditText));
}

void TwwDBGrid::EditCell(int from, int to, const std::string& text) {
  TField* field = SelectedField();
  if (!field) return;
  const std::size_t a = Utf8Offset(FEditText, from), z = Utf8Offset(FEditText, to);
  FEditText = FEditText.substr(0, a) + text + FEditText.substr(z);
  field->SetAsString(FEditText);
  FEditText = field->AsString();  // as the field keeps it (mask case)
  FEditCaret = std::min(from + Utf8Length(text), Utf8Length(FEditText));
}

void TwwDBGrid::UserClickCell(int row, int column, TShiftState shift) {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active() || row < 1 || row > ds->RecordCount()) return;
  // Rows are numbered from 1 like RecNo, so from record 3 a click on row 7 moves by 4.
  ds->MoveBy(row - ds->RecNo());
  if (!(FOptions & dgRowSelect)) SetSelectedIndex(column);
  if (!(FOptions & dgMultiSelect)) return;
  const TBookmark clicked = ds->GetBookmark();
  // Without a valid anchor a Shift click falls through to the handling below.
  if ((shift & ssShift) && (FMultiSelectOptions & msoShiftSelect) && ds->BookmarkValid(FAnchor)) {
    // Select the rows between the anchor and the clicked one, in dataset order.
    struct Quiet {
      TDataSet* ds;
      // The destructor enables the controls again even when a move throws.
      ~Quiet() { ds->EnableControls(); }
    } quiet{ds};
    ds->DisableControls();
    ds->GotoBookmark(FAnchor);
    const int from = ds->RecNo();
    const int step = row >= from ? 1 : -1;
    // Selecting before the exit test includes both ends: from anchor 5 to row 2 the step is -1 and
    // rows 5, 4, 3, 2 are added. Rows selected earlier stay.
    for (int r = from;; r += step) {
      SelectRecord();
      if (r == row) break;
      ds->MoveBy(step);
    }
    ds->GotoBookmark(clicked);
    // Returns without moving the anchor, so another Shift click extends from the same row.
    return;
  }
  if (shift & ssCtrl) {
    IsSelectedRecord() ? UnselectRecord() : SelectRecord();
  } else {
    UnselectAll();
    SelectRecord();
  }
  FAnchor = clicked;
}

void TwwDBGrid::DataSourceEvent(TDataSource*, TDataEvent Event, TField*) {
  switch (Event) {
    // Typing writes the field at each character, so ending the edit on a field change would stop
    // it after the first one.
    case TDataEvent::deFieldChange:
    case TDataEvent::deLayoutChange:
    case TDataEvent::deUpdateRecord:
      break;
    case TDataEvent::deUpdateState:
      if (FStartingEdit) break;
      FEditorMode = false;
      break;
    // Any other event ends cell editing, but the selection is dropped only when the dataset is
    // gone or closed.
    default: {
      FEditorMode = false;
      const TDataSet* ds = DataSet();
      if (!ds || !ds->Active()) {
        FSelected.clear();
        FAnchor = 0;
      }
      break;
    }
  }
}

void TwwDBGrid::DataSourceDestroyed(TDataSource*) {
  FDataSource = nullptr;
  FSelected.clear();
  FEditorMode = false;
}

// ---------------------------------------------------------------- form layouts

#include "platform/vcl/FormLayout.h"

// Option names mapped to 0 are known to the layout but set no bit in Options.
void registerGridClass() {
  const std::vector<std::pair<std::string, unsigned>> options = {
      {"dgEditing", dgEditing},
      {"dgAlwaysShowEditor", dgAlwaysShowEditor},
      {"dgTitles", dgTitles},
      {"dgIndicator", dgIndicator},
      {"dgColumnResize", dgColumnResize},
      {"dgColLines", dgColLines},
      {"dgRowLines", dgRowLines},
      {"dgTabs", dgTabs},
      {"dgRowSelect", dgRowSelect},
      {"dgAlwaysShowSelection", dgAlwaysShowSelection},
      {"dgConfirmDelete", dgConfirmDelete},
      {"dgCancelOnExit", dgCancelOnExit},
      {"dgWordWrap", dgWordWrap},
      {"dgMultiSelect", dgMultiSelect},
      // Looks only.
      {"dgPerfectRowFit", 0},
      {"dgShowCellHint", 0},
      {"dgTrailingEllipsis", 0},
      {"dgDblClickColSizing", 0},
      {"dgFixedResizable", 0},
      {"dgShowFooter", 0},
      {"dgFooter3DCells", 0},
      {"dgNoLimitColSize", 0},
      {"dgProportionalColResize", 0},
      {"dgRowResize", 0},
      {"dgHideBottomDataLine", 0}};
  auto grid = RegisterComponentClass<TwwDBGrid>("TwwDBGrid");
  grid.Reference("DataSource", &TwwDBGrid::SetDataSource)
      .Set("Options", &TwwDBGrid::SetOptions, options)
      .Set("MultiSelectOptions", &TwwDBGrid::SetMultiSelectOptions,
           {{"msoAutoUnselect", msoAutoUnselect}, {"msoShiftSelect", msoShiftSelect}})
      .Set("KeyOptions", &TwwDBGrid::SetKeyOptions,
           {{"dgEnterToTab", dgEnterToTab}, {"dgAllowDelete", dgAllowDelete}, {"dgAllowInsert", dgAllowInsert}})
      .Bool("ReadOnly", &TwwDBGrid::SetReadOnly);
  for (const char* inert : {"Selected.*", "IniAttributes.*", "TitleColor", "FixedCols", "ShowHorzScrollBar",
                            "ShowVertScrollBar", "TitleAlignment", "TitleFont.*", "TitleLines", "TitleButtons",
                            "UseTFields", "LineColors.*", "IndicatorColor", "FooterColor", "FooterCellColor",
                            "PaintOptions.*", "ImeName", "DefaultRowHeight", "RowHeightPercent",
                            "ExportOptions.*", "PadColumnStyle"})
    grid.Inert(inert);
}

std::vector<TwwGridRow> TwwDBGrid::ShownRows() {
  std::vector<TwwGridRow> rows;
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return rows;
  const std::vector<TwwGridColumn> columns = Columns();
  const int current = ds->RecNo();
  // Reads whichever record the dataset stands on; recNo only labels the row, so the caller must
  // position the dataset first.
  auto row = [&](int recNo) {
    TwwGridRow r;
    r.RecNo = recNo;
    r.Current = recNo == current;
    r.Selected = std::find(FSelected.begin(), FSelected.end(), ds->GetBookmark()) != FSelected.end();
    for (const TwwGridColumn& col : columns) r.Cells.push_back(col.Field ? col.Field->AsString() : std::string());
    return r;
  };
  // Walking the rows would leave the record being edited, so only that record is returned.
  if (ds->State() != TDataSetState::dsBrowse) {
    rows.push_back(row(current));
    return rows;
  }
  // Puts everything back on any exit, in this order: position first, while controls are still
  // disabled and AfterScroll is empty, then the controls, then the handler.
  struct THoldBack {
    TDataSet* DataSet;
    std::function<void(TDataSet*)> AfterScroll;
    TBookmark Here;
    ~THoldBack() {
      if (DataSet->BookmarkValid(Here)) DataSet->GotoBookmark(Here);
      DataSet->EnableControls();
      DataSet->AfterScroll = std::move(AfterScroll);
    }
  } hold{ds, std::move(ds->AfterScroll), ds->GetBookmark()};
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  ds->AfterScroll = nullptr;
  ds->DisableControls();
  int recNo = 1;
  for (ds->First(); !ds->Eof(); ds->Next(), ++recNo) rows.push_back(row(recNo));
  return rows;
}
