// What the unit and the department dictionary forms share: the code tree's
// set-up, the edit kept on OK, the deletion cascade of a deleted code, the
// included-reports grid and the report assignment of the marked owners.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/System.h"

class TAppClient;
class TClientDataSet;
class TDataSet;
class TForm;
class TwwDBGrid;
class TwwDbTreeView;

// The report catalogue of a period, one entry per report, columns of smart
// provider kinds 502 / 512: code, id, name, submission nature, amount unit.
struct TReportCatalogue {
  std::vector<std::string> Code, Id, Name, Nature, Amount;
  size_t Count() const { return Code.size(); }
  void Clear() { Code.clear(), Id.clear(), Name.clear(), Nature.clear(), Amount.clear(); }
};

namespace dictionaries {

// Closing with OK keeps the edit in progress in the record.
void KeepEditOnOk(TForm& form, TClientDataSet& data, bool& CanClose);

// Sets the tree to the fields prefix_BH, _MC, _MX, _JS of `data`, opens it
// and builds the nodes.
void OpenCodeTree(TwwDbTreeView& tree, TClientDataSet& data, const std::string& format, const std::string& prefix);

// The deletion cascade of a code-tree dictionary: the further tables'
// rows of a deleted code go once the server has accepted the deletion.
class TDeleteCascade {
 public:
  TDeleteCascade(std::vector<std::string> tables, std::string column);

  // The dataset's after-delete: the codes of `snapshot` missing from
  // `current` go now, or, while the tree deletes, once it has; `snapshot`
  // becomes `current`.
  void AfterDelete(TAppClient& client, const std::string& suffix, std::string& snapshot, const std::string& current);
  // The tree deletes its selected node; the codes the server deleted go,
  // those it refused keep their rows. The records and their rows in the
  // further tables go in one transaction: when a clean-up or the commit is
  // refused, nothing is deleted, the tree is loaded again from `data` and a
  // stop box says so. True when the node itself went.
  bool DeleteSelected(TwwDbTreeView& tree, TDataSet& data, TAppClient& client, const std::string& suffix);

 private:
  std::vector<std::string> FTables;
  std::string FColumn;
  std::vector<std::string> FPending;
  bool FDeleting = false;
};

// Opens the included-reports dataset, titles its code and name columns and
// hides `hidden`; the grid shows what it has when that fails.
void OpenIncludedGrid(TAppClient& client, TDataSet& data, const std::vector<std::string>& hidden);
// The `field` values of the rows selected in `grid`, which is unselected.
std::vector<std::string> SelectedValues(TwwDBGrid& grid, TDataSet& data, const std::string& field);

// What differs between the unit and the department report assignment.
struct TAssignKind {
  int Mode;           // of the assignment dialog
  int CatalogueKind;  // smart provider kind of the catalogue
  int IncludedKind;   // smart provider kind of what the marked owners include
  int IncludedShown;  // fields after the code in the dialog's included list
  int IncludedAll;    // fields after the code in its full included list
  bool ShowsId;       // the catalogue's id stands in the report lists
};
inline constexpr TAssignKind kUnitAssign{0, 502, 503, 2, 4, true};
inline constexpr TAssignKind kDeptAssign{2, 512, 513, 1, 3, false};

// The report assignment of the owners marked in `tree`: checks that `data`
// has nothing unsaved, reads the catalogue at first use, fills the dialog
// and runs it in a transaction committed on OK. True when it went through
// (the included reports are to be read again); every refusal has its box.
bool AssignReports(TAppClient& client, const TAssignKind& kind, TwwDbTreeView& tree, TClientDataSet& data,
                   TDataSet& included, std::unique_ptr<TReportCatalogue>& catalogue, const std::string& yearSuffix,
                   const std::string& rptDate);

}  // namespace dictionaries
