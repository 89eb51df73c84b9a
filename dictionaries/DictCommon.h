// What the dictionary forms share: texts, boxes, the Escape key and the
// code tree's failure and save, code lists for SQL, the code snapshot of a
// dictionary dataset, and the keys and type-ahead search of the
// included-reports grid of the unit and department forms.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/System.h"

class TAppClient;
class TApplication;
class TClientDataSet;
class TDataSet;
class TForm;
class TwwDBGrid;
class TTreeNode;
class TwwDbTreeView;

namespace dictionaries {

// The text of a key of `project` with six empty parameters but those given;
// empty when the client carries no language object.
std::string Text(TAppClient& client, const std::string& key, const std::string& p1 = "",
                 const std::string& p2 = "", const std::string& project = "Mosvantrel");
// A filled format cut to its first 255 characters.
std::string Cut255(const std::string& text);
// A box through the library's application object, caption MsgCaption.
int Box(TAppClient& client, const std::string& text, unsigned flags);

// The moves of a list dialog that the database refused: their rows stay
// where they were, and one box names them with the first reason.
class TRefusedMoves {
 public:
  void Add(const std::string& code, const std::string& why);
  void Report(TAppClient& client) const;

 private:
  std::string FCodes;
  std::string FWhy;
};

// Escape leaves the form with Cancel.
void CancelOnEscape(TForm& form, Word& Key);
// A tree that lost its data closes the form with Cancel.
void CloseOnTreeFailure(TForm& form, TwwDbTreeView& tree);
// The tree saves its edit; a box says so when `data` still holds unsaved work.
void SaveTree(TAppClient& client, TwwDbTreeView& tree, TClientDataSet& data);

// 'a','b' (each a quoted literal); "" for none.
std::string QuotedList(const std::vector<std::string>& codes);
// " in ('a','b')", or " in (NULL)" for no codes: true for no row in SQL.
std::string OwnerCondition(const std::vector<std::string>& codes);

// The codes of `field` of every record in dataset order, each followed by
// ",". Controls of `data` (and `other`) are disabled while it walks, and the
// current record is restored, also when the walk fails.
std::string AllCodes(TDataSet& data, const std::string& field, TDataSet* other);
// The codes of `before` (comma-terminated) that are not in `after`, whole
// codes compared, in the order of `before`.
std::vector<std::string> DeletedCodes(const std::string& before, const std::string& after);

// Deletes the rows of `codes` (column `column`) from each table + suffix,
// one ExecSql each; false at the first delete the database refused (the
// tables after it are not tried).
bool RunDeleteCascade(TAppClient& client, const std::vector<std::string>& tables, const std::string& column,
                      const std::string& suffix, const std::vector<std::string>& codes);

// The tree deletes `node` with its branch and, in the same transaction,
// `cleanUp` removes the rows the codes the server deleted leave in further
// tables (it is given those codes). A refused clean-up or commit takes it
// all back, loads the tree again from `data` and says so in a stop box. The
// tree's own result: 1 when the node itself went and was kept deleted.
int DeleteBranch(TAppClient& client, TwwDbTreeView& tree, TTreeNode* node, TDataSet& data,
                 const std::function<bool(const std::vector<std::string>& deleted)>& cleanUp);

// The dataset still holds work not sent to the server.
bool HasUnsavedWork(TClientDataSet& data);

// DisableControls for a scope.
class TControlsOff {
 public:
  explicit TControlsOff(TDataSet* data);
  ~TControlsOff();
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;

 private:
  TDataSet* FData;
};

// The time of day as a fraction of a day times 10,000,000 (8.64 ms a tick).
double CurrentTimeTicks();
// The time of `ticks`, or CurrentTimeTicks when there is none.
double TicksNow(const std::function<double()>& ticks);

// The type-ahead search of an included-reports grid over a dataset with the
// report code in BBZD_BH.
struct TTypeAhead {
  std::string Text;
  double LastKeyDown = 0;
  double LastKeyUp = 0;
  std::string Searched;  // the last search, until a navigation key ends it
};
void ReportGridKeyDown(TwwDBGrid& grid, TTypeAhead& typeAhead, double now, Word& Key, TShiftState Shift);
void ReportGridKeyUp(TwwDBGrid& grid, TTypeAhead& typeAhead, double now, Word& Key, TShiftState Shift);

// Sets the display label and width of a field when the dataset has it.
void SetColumn(TDataSet& data, const std::string& field, const std::string& label, int width);
void HideColumn(TDataSet& data, const std::string& field);

}  // namespace dictionaries
