/*
 * Supplies the dictionary dialogs with message boxes, code lists for SQL, deletion of a tree
 * branch with its dependent rows, and keyboard search in a report grid. For a deletion,
 * DeleteBranch runs the tree's delete and the caller's clean-up in one transaction, and
 * RunDeleteCascade can do the clean-up table by table. In the grid, key-down collects the typed
 * text and key-up searches for it, with a TTypeAhead carrying the state between the two.
 */
#include "dictionaries/DictCommon.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "common/LibApp.h"
#include "common/SqlText.h"
#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Forms.h"
#include "platform/yelbrix/DbTreeView.h"

namespace dictionaries {

std::string Text(TAppClient& client, const std::string& key, const std::string& p1, const std::string& p2,
                 const std::string& project) {
  return ProjectText(client, project, key, p1, p2);
}

// Counts UTF-8 characters, not bytes, and cuts just before the 256th, so no character is split. A
// text of 300 three-byte characters keeps 765 bytes.
std::string Cut255(const std::string& text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars++ == 255) return text.substr(0, i);
  }
  return text;
}

int Box(TAppClient& client, const std::string& text, unsigned flags) {
  return LibraryApplication().MessageBox(text, client.MsgCaption, flags);
}

void TRefusedMoves::Add(const std::string& code, const std::string& why) {
  // Only the first refusal's reason is kept; later codes join the list under it.
  if (FCodes.empty()) FWhy = why;
  FCodes += (FCodes.empty() ? "" : ", ") + code;
}

void TRefusedMoves::Report(TAppClient& client) const {
  if (!FCodes.empty()) Box(client, Cut255(Text(client, "DICT_MOVE_REFUSED", FCodes, FWhy)), MB_OK | MB_ICONWARNING);
}

void CancelOnEscape(TForm& form, Word& Key) {
  if (Key != VK_ESCAPE) return;
  // Zeroing Key marks the keystroke as handled, so the focused control does not act on it too.
  Key = 0;
  form.SetModalResult(mrCancel);
}

void CloseOnTreeFailure(TForm& form, TwwDbTreeView& tree) {
  if (!tree.Failed) return;
  form.SetModalResult(mrCancel);
  form.Close();
}

void SaveTree(TAppClient& client, TwwDbTreeView& tree, TClientDataSet& data) {
  tree.SaveField();
  // Failure is judged by what is left over: edits still pending after SaveField mean the save did
  // not go through.
  if (HasUnsavedWork(data)) Box(client, "数据库操作出错，保存失败！", MB_OK | MB_ICONSTOP);
}

std::string QuotedList(const std::vector<std::string>& codes) {
  std::string out;
  for (const std::string& code : codes) {
    if (!out.empty()) out += ',';
    out += QuoteLiteral(code);
  }
  return out;
}

std::string OwnerCondition(const std::vector<std::string>& codes) {
  // An empty list still has to give valid SQL. Nothing compares equal to NULL, so " in (NULL)"
  // selects no rows, whereas an empty pair of brackets is a syntax error in many databases.
  return codes.empty() ? " in (NULL)" : " in (" + QuotedList(codes) + ")";
}

TControlsOff::TControlsOff(TDataSet* data) : FData(data) {
  if (FData) FData->DisableControls();
}

TControlsOff::~TControlsOff() {
  if (FData) FData->EnableControls();
}

// Puts a comma after every code, the last included, as in "01,02,"; SplitCodes depends on that
// closing comma. The cursor goes back to its starting row even when the walk throws, and does so
// before the controls come back on, because back is destroyed ahead of the TControlsOff objects.
std::string AllCodes(TDataSet& data, const std::string& field, TDataSet* other) {
  TControlsOff off(&data), offOther(other);
  std::string codes;
  if (!data.Active() || data.IsEmpty()) return codes;
  const TBookmark here = data.GetBookmark();
  struct TBack {
    TDataSet& Data;
    TBookmark Here;
    ~TBack() {
      try {
        if (Data.BookmarkValid(Here)) Data.GotoBookmark(Here);
      } catch (...) {
        // The walk's own failure is the one to report.
      }
    }
  } back{data, here};
  for (data.First(); !data.Eof(); data.Next()) codes += data.FieldByName(field)->AsString() + ",";
  return codes;
}

namespace {

// Text after the last comma is dropped, so "01,02," gives two codes and no empty third one.
std::vector<std::string> SplitCodes(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t comma = list.find(','); comma != std::string::npos; comma = list.find(',', start)) {
    out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace

// Compares two AllCodes lists: "01,02,03," before and "01,03," after give "02". Codes found only
// in the later list are ignored, and the result keeps the order of the earlier one.
std::vector<std::string> DeletedCodes(const std::string& before, const std::string& after) {
  const std::vector<std::string> now = SplitCodes(after);
  std::vector<std::string> gone;
  for (const std::string& code : SplitCodes(before)) {
    bool found = false;
    for (const std::string& c : now) found = found || c == code;
    if (!found) gone.push_back(code);
  }
  return gone;
}

// Stops at the first table whose delete returns 0, leaving earlier deletes in place, so the
// caller's transaction has to cover the whole run. With no codes it succeeds without touching the
// database.
bool RunDeleteCascade(TAppClient& client, const std::vector<std::string>& tables, const std::string& column,
                      const std::string& suffix, const std::vector<std::string>& codes) {
  if (codes.empty()) return true;
  const std::string list = QuotedList(codes);
  for (const std::string& table : tables)
    if (client.ExecSql("delete from " + table + suffix + " where " + column + " in (" + list + ")") == 0) return false;
  return true;
}

int DeleteBranch(TAppClient& client, TwwDbTreeView& tree, TTreeNode* node, TDataSet& data,
                 const std::function<bool(const std::vector<std::string>& deleted)>& cleanUp) {
  int deleted = 0;
  bool undone = false;
  {
    // A code gone with its rows left elsewhere would hand them to the next
    // record given that code.
    TClientTransaction work(client);
    deleted = tree.DeleteNode(node);
    // The clean-up needs the codes that DeleteNode has just collected, so it comes second. Commit
    // is tried only if the clean-up succeeded.
    undone = !cleanUp(tree.DeletedCodes()) || !work.Commit();
  }
  if (!undone) return deleted;
  // The data set and tree may still show the branch as gone, so both are set up again before the
  // user is told. The caller then gets 0, whatever DeleteNode counted.
  data.Close();
  tree.InitDataSet();
  Box(client, Text(client, "TFDWZD_DSC_1"), MB_OK | MB_ICONSTOP);
  return 0;
}

// Covers a record still being edited as well as posted changes that wait in the change log. A
// closed data set has nothing to lose.
bool HasUnsavedWork(TClientDataSet& data) {
  if (!data.Active()) return false;
  const TDataSetState state = data.State();
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert || data.ChangeCount() > 0 ||
         data.Modified();
}

// Local time of day as a fraction of a day times 10,000,000: noon is 5,000,000 and one second is
// about 115.7.
double CurrentTimeTicks() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
  return seconds / 86400.0 * 10000000.0;
}

double TicksNow(const std::function<double()>& ticks) { return ticks ? ticks() : CurrentTimeTicks(); }

namespace {

bool IsNavigationKey(Word key) { return key >= 33 && key <= 40; }

bool IsTypeAheadKey(Word key) {
  const int c = key % 128;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Enter in the grid moves on as Tab does.
void PostTab(TwwDBGrid& grid) { PostMessage(grid.Handle(), WM_KEYDOWN, VK_TAB, 0); }

}  // namespace

// Runs before the grid moves. Without Shift the selection shrinks to the current row; with Shift
// the current row is toggled, and the key-up handler then selects the row arrived at. Clearing
// Searched makes the next initial start a new search instead of stepping on.
void ReportGridKeyDown(TwwDBGrid& grid, TTypeAhead& typeAhead, double now, Word& Key, TShiftState Shift) {
  if (IsNavigationKey(Key)) {
    typeAhead.Searched.clear();
    if (!(Shift & ssShift)) {
      grid.UnselectAll();
      grid.SelectRecord();
    } else if (grid.IsSelectedRecord()) {
      grid.UnselectRecord();
    } else {
      grid.SelectRecord();
    }
    return;
  }
  if (IsTypeAheadKey(Key)) {
    typeAhead.LastKeyDown = now;
    const char ch = static_cast<char>(Key & 0xFF);
    // A key pressed less than 20 ticks, about 0.17 seconds, after the last search extends the
    // text, so "0" then "1" becomes "01". After a longer pause the text starts afresh.
    if (std::trunc(typeAhead.LastKeyDown - typeAhead.LastKeyUp) < 20) typeAhead.Text += ch;
    else typeAhead.Text = std::string(1, ch);
    return;
  }
  const int c = Key % 128;
  if (c == 13) PostTab(grid);
  else if (c != 38 && c != 40) Key = 0;
}

void ReportGridKeyUp(TwwDBGrid& grid, TTypeAhead& typeAhead, double now, Word& Key, TShiftState Shift) {
  if (IsNavigationKey(Key)) {
    if (!(Shift & ssShift)) grid.UnselectAll();
    grid.SelectRecord();
    return;
  }
  if (IsTypeAheadKey(Key)) {
    TDataSet* data = grid.DataSet();
    // Cleared before the early return, so the key is consumed even when there is no open data set.
    Key = 0;
    if (!data || !data->Active()) return;
    TControlsOff off(data);
    typeAhead.LastKeyUp = now;
    grid.UnselectAll();
    const std::string& typed = typeAhead.Text;
    auto rowBeginsWithTyped = [&] {
      // A prefix test: "0103" matches "01", while a code shorter than the typed text does not.
      // IsEmpty comes first because an empty data set has no row to read.
      return !data->IsEmpty() && data->FieldByName("BBZD_BH")->AsString().compare(0, typed.size(), typed) == 0;
    };
    // Rows of one initial lie together only in code order.
    if (data->IndexFieldNames() != "BBZD_BH") data->SetIndexFieldNames("BBZD_BH");
    // The same initial again steps through its rows. Any other search finds
    // the first row beginning with what was typed, the current row included,
    // so the first initial never skips the row the grid rests on.
    const bool stepOn = typed.size() == 1 && typed == typeAhead.Searched && rowBeginsWithTyped();
    if (stepOn) data->Next();
    // Stepping past the last match wraps round. With rows A1, A2 and B1, pressing A repeatedly
    // goes to A1, A2, then B1, which fails the test, so the search returns to A1.
    if (!stepOn || data->Eof() || !rowBeginsWithTyped()) {
      data->First();
      data->FindNearest({TValue(typed)});
    }
    // Stored only after the search, because stepOn has to compare with the previous text.
    typeAhead.Searched = typed;
    grid.SelectRecord();
    return;
  }
  const int c = Key % 128;
  if (c == 13) PostTab(grid);
  else if (c != 38 && c != 40) Key = 0;
}

void SetColumn(TDataSet& data, const std::string& field, const std::string& label, int width) {
  // FindField returns null for a field the data set lacks, so that column is skipped, where
  // FieldByName would raise an exception.
  if (TField* f = data.FindField(field)) {
    f->SetDisplayLabel(label);
    f->SetDisplayWidth(width);
  }
}

void HideColumn(TDataSet& data, const std::string& field) {
  if (TField* f = data.FindField(field)) f->SetVisible(false);
}

}  // namespace dictionaries
