/*
 * Holds the steps that code-tree dictionary forms share: opening the tree, cleaning up after
 * deleted codes, reading the included-reports grid and running the report assignment dialog.
 * Deleted codes are found by comparing code snapshots and are either cleaned up at once or held
 * until the server has confirmed them. The assignment reads the catalogue, turns the marked nodes
 * into an owner condition, fills the dialog's lists and shows it inside a transaction. The lists
 * depend on each other: owners first, then what they include, then the rest of the catalogue.
 */
#include "dictionaries/OwnerDict.h"

#include <algorithm>

#include "dictionaries/DictCommon.h"
#include "dictionaries/Formsbbb.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Forms.h"
#include "platform/yelbrix/DbTreeView.h"

namespace dictionaries {

// Closing is never refused. UpdateRecord only brings the text of the edit controls into the record
// buffer; it does not post it.
void KeepEditOnOk(TForm& form, TClientDataSet& data, bool& CanClose) {
  CanClose = true;
  if (form.ModalResult() == mrOk && data.Active() &&
      (data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert))
    data.UpdateRecord();
}

// The field names come from the prefix: BMZD gives BMZD_BH, BMZD_MC, BMZD_MX and BMZD_JS. They
// must be set, and the dataset open, before InitDataSet builds the nodes.
void OpenCodeTree(TwwDbTreeView& tree, TClientDataSet& data, const std::string& format, const std::string& prefix) {
  tree.SetFormat(format);
  tree.ShowCode = true;
  tree.CodeField = prefix + "_BH";
  tree.NameField = prefix + "_MC";
  tree.LeafField = prefix + "_MX";
  tree.LevelField = prefix + "_JS";
  if (!data.Active()) data.Open();
  tree.InitDataSet();
}

// ---- deletion cascade ----

TDeleteCascade::TDeleteCascade(std::vector<std::string> tables, std::string column)
    : FTables(std::move(tables)), FColumn(std::move(column)) {}

void TDeleteCascade::AfterDelete(TAppClient& client, const std::string& suffix, std::string& snapshot,
                                 const std::string& current) {
  const std::vector<std::string> deleted = DeletedCodes(snapshot, current);
  // Updated before the early return and the clean-up, so the same deletion is not found again next
  // time. With 01, 02, 03 in the snapshot and 01, 03 now, only 02 is handled.
  snapshot = current;
  if (deleted.empty()) return;
  // While the tree deletes, the server has not accepted the deletion yet.
  if (FDeleting) FPending.insert(FPending.end(), deleted.begin(), deleted.end());
  else RunDeleteCascade(client, FTables, FColumn, suffix, deleted);
}

bool TDeleteCascade::DeleteSelected(TwwDbTreeView& tree, TDataSet& data, TAppClient& client,
                                    const std::string& suffix) {
  FPending.clear();
  // Resets the flag and the held codes on every way out, an exception included. A flag left set
  // would make later deletions wait for a confirmation that never comes.
  struct TDeleting {
    TDeleteCascade& Cascade;
    ~TDeleting() {
      Cascade.FDeleting = false;
      Cascade.FPending.clear();
    }
  } deleting{*this};
  FDeleting = true;
  // While this call deletes records, the dataset's after-delete event reaches AfterDelete, which
  // fills FPending; the callback then reads it.
  return DeleteBranch(client, tree, tree.Selected(), data, [&](const std::vector<std::string>& confirmed) {
           // Only what the server deleted: a refused record is back, with its data.
           std::vector<std::string> codes;
           // With 0101, 0102 and 01 held but only the first two confirmed, 01 keeps its rows in
           // the further tables.
           for (const std::string& code : FPending)
             if (std::find(confirmed.begin(), confirmed.end(), code) != confirmed.end()) codes.push_back(code);
           return RunDeleteCascade(client, FTables, FColumn, suffix, codes);
         }) != 0;
}

// ---- included reports ----

void OpenIncludedGrid(TAppClient& client, TDataSet& data, const std::vector<std::string>& hidden) {
  try {
    if (!data.Active()) data.Open();
    // Reached only once the dataset is open, and repeated on each call, even when it was open
    // already.
    SetColumn(data, "BBZD_BH", Text(client, "TGSJS_FS_1"), 8);
    SetColumn(data, "BBZD_MC", Text(client, "TGSJS_FS_2"), 35);
    for (const std::string& field : hidden) HideColumn(data, field);
  } catch (const std::exception&) {
    // The grid shows what it has.
  }
}

std::vector<std::string> SelectedValues(TwwDBGrid& grid, TDataSet& data, const std::string& field) {
  std::vector<std::string> values;
  if (data.Active()) {
    for (TBookmark mark : grid.SelectedList()) {
      // A row may have gone since it was selected; its bookmark is then passed over.
      if (!data.BookmarkValid(mark)) continue;
      data.GotoBookmark(mark);
      values.push_back(data.FieldByName(field)->AsString());
      data.FreeBookmark(mark);
    }
  }
  // Runs for a closed dataset too, so the selection is always empty afterwards. The dataset is
  // left on the last row visited, not where it stood before.
  grid.UnselectAll();
  return values;
}

// ---- report assignment ----

namespace {

// False with its box when the catalogue cannot be read or is empty.
bool ReadCatalogue(TAppClient& client, int kind, const std::string& rptDate,
                   std::unique_ptr<TReportCatalogue>& catalogue) {
  TClientDataSet* work = client.WorkDataSet;
  // Read only while the caller's pointer is empty; later calls reuse the same catalogue without a
  // query.
  if (!catalogue) {
    catalogue = std::make_unique<TReportCatalogue>();
    // The parameters belong to the shared work dataset and must be set before it opens.
    client.SetsmartLCBBZDParam(rptDate, kind);
    try {
      THourglass hourglass;
      work->Open();
      for (work->First(); !work->Eof(); work->Next()) {
        catalogue->Code.push_back(work->Fields(0)->AsString());
        catalogue->Id.push_back(work->Fields(1)->AsString());
        catalogue->Name.push_back(work->Fields(2)->AsString());
        catalogue->Nature.push_back(work->Fields(3)->AsString());
        catalogue->Amount.push_back(work->Fields(4)->AsString());
      }
      work->Close();
    } catch (const std::exception&) {
      work->Close();
      // A failure between two fields would leave the five vectors with different lengths, and they
      // are read by a common index.
      catalogue->Clear();
      Box(client, Text(client, "TFDWZD_BSSC_2"), MB_OK | MB_ICONSTOP);
      return false;
    }
  }
  if (catalogue->Count() == 0) {
    Box(client, Text(client, "TFDWZD_BSSC_3"), MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// The marked owners in lvDW; their codes.
std::vector<std::string> FillOwners(TFmSBBB& dialog, TwwDbTreeView& tree, TDataSet& data, TDataSet& included) {
  std::vector<std::string> owners;
  // Both datasets are held for the walk through the tree, until the function returns.
  TControlsOff off(&data), offGrid(&included);
  // GetNext goes down into child nodes as well, so marks at all levels are found, in tree order.
  for (TTreeNode* node = tree.Items().GetFirstNode(); node; node = node->GetNext()) {
    if (!tree.IsMarked(node)) continue;
    TListItem* row = dialog.lvDW->Items().Add();
    row->SetCaption(tree.GetTreeNodeBhFromTree(node));
    row->SubItems().Add(tree.GetTreeNodeMcFromTree(node));
    owners.push_back(tree.GetTreeNodeBhFromTree(node));
  }
  return owners;
}

// What the marked owners include, in lvDest and lvDestAll.
void FillIncluded(TFmSBBB& dialog, TAppClient& client, const TAssignKind& kind, const std::string& rptDate) {
  TClientDataSet* work = client.WorkDataSet;
  try {
    // Uses OwnerCond, so the caller must have set it from the marked owners first.
    client.SetsmartLCBBZDParam(rptDate + "," + dialog.OwnerCond, kind.IncludedKind);
    TControlsOff off(work);
    work->Open();
    for (work->First(); !work->Eof(); work->Next()) {
      TListItem* row = dialog.lvDest->Items().Add();
      row->SetCaption(work->Fields(0)->AsString());
      // Field 0 is the code and the rest follow in order. For units, fields 1 to 2 are shown and 1
      // to 4 kept in full; for departments, 1 to 1 and 1 to 3.
      for (int c = 1; c <= kind.IncludedShown; ++c) row->SubItems().Add(work->Fields(c)->AsString());
      TListItem* full = dialog.lvDestAll->Items().Add();
      full->SetCaption(work->Fields(0)->AsString());
      for (int c = 1; c <= kind.IncludedAll; ++c) full->SubItems().Add(work->Fields(c)->AsString());
    }
    work->Close();
  } catch (const std::exception&) {
    work->Close();
  }
}

// The catalogue's reports not included yet, in lvSrc and lvSrcAll.
void FillOthers(TFmSBBB& dialog, const TAssignKind& kind, const TReportCatalogue& catalogue) {
  try {
    for (size_t i = 0; i < catalogue.Count(); ++i) {
      // Looks for the whole caption from the first row on, so lvDest has to be filled before this
      // runs.
      if (dialog.lvDest->FindCaption(0, catalogue.Code[i], false, true, false)) continue;
      TListItem* row = dialog.lvSrc->Items().Add();
      row->SetCaption(catalogue.Code[i]);
      row->SubItems().Add(catalogue.Name[i]);
      if (kind.ShowsId) row->SubItems().Add(catalogue.Id[i]);
      TListItem* full = dialog.lvSrcAll->Items().Add();
      full->SetCaption(catalogue.Code[i]);
      full->SubItems().Add(catalogue.Name[i]);
      // The id moves nature and unit one column on. ShowsId must therefore agree with the dialog
      // mode, as FilterList expects nature in column 2 in mode 0 and in column 1 otherwise.
      if (kind.ShowsId) full->SubItems().Add(catalogue.Id[i]);
      full->SubItems().Add(catalogue.Nature[i]);
      full->SubItems().Add(catalogue.Amount[i]);
    }
  } catch (const std::exception&) {
    // The dialog shows what was filled.
  }
}

}  // namespace

bool AssignReports(TAppClient& client, const TAssignKind& kind, TwwDbTreeView& tree, TClientDataSet& data,
                   TDataSet& included, std::unique_ptr<TReportCatalogue>& catalogue, const std::string& yearSuffix,
                   const std::string& rptDate) {
  // The one refusal without a box: there is no owner to assign to.
  if (!data.Active() || data.IsEmpty()) return false;
  if (HasUnsavedWork(data)) {
    Box(client, Text(client, "TFDWZD_BSSC_1"), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!ReadCatalogue(client, kind.CatalogueKind, rptDate, catalogue)) return false;

  auto dialog = std::make_unique<TFmSBBB>(nullptr);
  dialog->AppClient = &client;
  dialog->YearSuffix = yearSuffix;
  dialog->Mode = kind.Mode;
  dialog->RptDate = rptDate;
  const std::vector<std::string> owners = FillOwners(*dialog, tree, data, included);
  dialog->OwnerCond = OwnerCondition(owners);
  if (!owners.empty()) FillIncluded(*dialog, client, kind, rptDate);  // no marked owner includes anything
  FillOthers(*dialog, kind, *catalogue);

  bool good = false;
  try {
    // Must surround ShowModal, because the dialog writes each move while it is open.
    TClientTransaction transaction(client);
    // Cancelling counts as good: nothing is committed, the guard rolls the moves back and no error
    // box appears. After OK the result depends on the commit.
    good = dialog->ShowModal() != mrOk || transaction.Commit() != 0;
  } catch (const std::exception&) {
    good = false;  // the guard rolled back
  }
  // The dialog is gone before the box below opens.
  dialog.reset();
  if (!good) Box(client, Text(client, "TFDWZD_BSSC_4"), MB_OK | MB_ICONSTOP);
  return good;
}

}  // namespace dictionaries
