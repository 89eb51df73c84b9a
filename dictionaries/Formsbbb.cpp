/*
 * Moves reports between an available and an included side and writes each move to the database
 * before any row changes place. The two full lists hold the rows with their filter columns; the
 * two visible lists are cut from them by RefreshLists and supply the selection for Move. The
 * caller sets AppClient, OwnerCond, YearSuffix, Mode and the mode's own values, and fills the
 * lists, before the form is shown. Mode decides three things that must stay in step: the column
 * layout of the rows, the captions and the SQL of Statement.
 */
#include "dictionaries/Formsbbb.h"

#include <algorithm>

#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "dictionaries/DictCommon.h"
#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace {

// BeginUpdate of the four report lists for a scope.
class TListsUpdating {
 public:
  // The parameter has been moved from by the time the body runs, so the loop goes over the member.
  // The lists must outlive this object.
  explicit TListsUpdating(std::vector<TListView*> lists) : FLists(std::move(lists)) {
    for (TListView* l : FLists) l->BeginUpdate();
  }
  // Being a destructor, this also runs when a statement throws inside the scope, so no list stays
  // frozen.
  ~TListsUpdating() {
    for (TListView* l : FLists) l->EndUpdate();
  }
  // A copy would call EndUpdate a second time for a single BeginUpdate.
  TListsUpdating(const TListsUpdating&) = delete;
  TListsUpdating& operator=(const TListsUpdating&) = delete;

 private:
  std::vector<TListView*> FLists;
};

// A row with fewer sub-items reads as empty text instead of failing. FilterList relies on this: a
// row without an amount unit then matches the empty filter.
std::string SubItem(TListItem* item, int index) {
  return index < item->SubItems().Count() ? item->SubItems()[index] : std::string();
}

// Copies however many sub-items the source has, so the same function serves the short visible rows
// and the longer full rows. The source stays in its list; Move deletes it afterwards.
TListItem* CopyRow(TListView* target, TListItem* source) {
  TListItem* row = target->Items().Add();
  row->SetCaption(source->Caption());
  for (int i = 0; i < source->SubItems().Count(); ++i) row->SubItems().Add(source->SubItems()[i]);
  return row;
}

// The full row of a code: exact code, letter case ignored.
TListItem* FindCode(TListView* list, const std::string& code) {
  // Gives the first match only. Move calls it again after each deletion to reach further rows of
  // the same code.
  for (int i = 0; i < list->Items().Count(); ++i)
    if (SameText(list->Items()[i]->Caption(), code)) return list->Items()[i];
  return nullptr;
}

}  // namespace

// The handlers are registered by name before the layout is loaded, and the controls are fetched
// after it, when they exist. Until then the member pointers are null.
TFmSBBB::TFmSBBB(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TFmSBBB::FormShow);
  Publish("RptTzChange", &TFmSBBB::RptTzChange);
  Publish("sbAddClick", &TFmSBBB::sbAddClick);
  Publish("sbDelClick", &TFmSBBB::sbDelClick);
  Publish("sbAddAllClick", &TFmSBBB::sbAddAllClick);
  Publish("sbDelAllClick", &TFmSBBB::sbDelAllClick);
  Publish("PnlOpenClick", &TFmSBBB::PnlOpenClick);
  Publish("FormKeyDown", &TFmSBBB::FormKeyDown);
  LoadLayout(LibraryFormLayout("Formsbbb"));
  RptTz = Get<TComboBox>("RptTz");
  RptType = Get<TComboBox>("RptType");
  PnlSBBB = Get<TPanel>("PnlSBBB");
  PanelSelectRpt = Get<TPanel>("PanelSelectRpt");
  lvDest = Get<TListView>("lvDest");
  PnlAllBB = Get<TPanel>("PnlAllBB");
  PanelOtherRpt = Get<TPanel>("PanelOtherRpt");
  lvSrc = Get<TListView>("lvSrc");
  PnlDW = Get<TPanel>("PnlDW");
  PanelMain = Get<TPanel>("PanelMain");
  lvDW = Get<TListView>("lvDW");
  PnlOpen = Get<TPanel>("PnlOpen");
  lvSrcAll = Get<TListView>("lvSrcAll");
  lvDestAll = Get<TListView>("lvDestAll");
  btnOK = Get<TButton>("btnOK");
  btnCancel = Get<TButton>("btnCancel");
  BbxzQuery = Get<TClientDataSet>("BbxzQuery");
  TzzdQuery = Get<TClientDataSet>("TzzdQuery");
}

TFmSBBB::~TFmSBBB() = default;

std::string TFmSBBB::Text(const std::string& key, const std::string& project) const {
  return dictionaries::Text(*AppClient, key, "", "", project);
}

// Order matters here: the datasets need their server before the two loaders open them, and the
// texts by mode come after TranslateForm so that they replace its general captions.
void TFmSBBB::FormShow(TObject*) {
  TranslateForm(*AppClient, *this);
  BbxzQuery->SetRemoteServer(AppClient);
  TzzdQuery->SetRemoteServer(AppClient);
  LoadNatures();
  LoadAmountUnits();
  // Entry 0 of both: the lists keep what the caller filled until a combo changes.
  RptType->SetItemIndex(0);
  RptTz->SetItemIndex(0);
  SetTextsByMode();
}

// Keeps combo and vector aligned: entry 0 stands for no filter, so dictionary row k sits at combo
// index k + 1. RptTzChange subtracts that 1 again.
void TFmSBBB::LoadNatures() {
  RptType->Items().Clear();
  RptType->Items().Add(Text("TDT_FA2", "Grelm"));
  try {
    if (!BbxzQuery->Active()) BbxzQuery->Open();
    FNatures.clear();
    FNatures.reserve(static_cast<size_t>(BbxzQuery->RecordCount()));
    // Both containers grow in the same pass; skipping a row in just one of them would shift the
    // filter for all later entries.
    for (BbxzQuery->First(); !BbxzQuery->Eof(); BbxzQuery->Next()) {
      const std::string id = BbxzQuery->FieldByName("SBXZ_ID")->AsString();
      const std::string name = BbxzQuery->FieldByName("SBXZ_NAME")->AsString();
      FNatures.push_back({id, name, id});
      RptType->Items().Add(name);
    }
    BbxzQuery->Close();
  } catch (const std::exception&) {
    // Closed on failure too, so the next showing opens the dataset afresh.
    BbxzQuery->Close();
    dictionaries::Box(*AppClient, Text("Public_16", "Grelm"), MB_OK | MB_ICONINFORMATION);
  }
}

// Two fixed entries come first here, no filter and no amount unit, so dictionary row k sits at
// combo index k + 2.
void TFmSBBB::LoadAmountUnits() {
  RptTz->Items().Clear();
  RptTz->Items().Add(Text("TDT_FA2", "Grelm"));
  RptTz->Items().Add(Text("Public_9", "Grelm"));
  try {
    if (!TzzdQuery->Active()) TzzdQuery->Open();
    FAmountUnits.clear();
    FAmountUnits.reserve(static_cast<size_t>(TzzdQuery->RecordCount()));
    for (TzzdQuery->First(); !TzzdQuery->Eof(); TzzdQuery->Next()) {
      const std::string code = TzzdQuery->FieldByName("TZZD_BH")->AsString();
      const std::string name = TzzdQuery->FieldByName("TZZD_MC")->AsString();
      FAmountUnits.push_back({code, name, code});
      RptTz->Items().Add(name);
    }
    TzzdQuery->Close();
  } catch (const std::exception&) {
    TzzdQuery->Close();  // the two fixed entries stay; no message
  }
}

// Mode 0 keeps the form and panel captions it already has and sets column titles only; modes 1 and
// 2 replace captions as well. The report list titles at the end are the same for all modes.
void TFmSBBB::SetTextsByMode() {
  // Checks the column count first, so a layout with fewer columns is titled as far as it goes.
  auto titles = [](TListView* list, const std::string& first, const std::string& second) {
    if (list->Columns().Count() > 0) list->Columns()[0]->SetCaption(first);
    if (list->Columns().Count() > 1) list->Columns()[1]->SetCaption(second);
  };
  if (Mode == 0) {
    titles(lvDW, Text("TFSB_FS_1"), Text("TFSB_FS_2"));
  } else if (Mode == 1) {
    SetCaption(Text("Public_11"));
    titles(lvDW, Text("Public_12"), Text("Public_13"));
    PanelMain->SetCaption(Text("Public_14"));
    PanelOtherRpt->SetCaption(Text("Public_15"));
    PanelSelectRpt->SetCaption(Text("Public_16"));
  } else if (Mode == 2) {
    SetCaption("部门包含报表");
    titles(lvDW, "部门编号", "部门名称");
    PanelMain->SetCaption("选中的部门编号");
  }
  titles(lvSrc, Text("TFSB_FS_3"), Text("TFSB_FS_4"));
  titles(lvDest, Text("TFSB_FS_5"), Text("TFSB_FS_6"));
}

void TFmSBBB::RptTzChange(TObject*) {
  const int n = RptType->ItemIndex();
  const int a = RptTz->ItemIndex();
  std::string nature = "$", amount = "$";
  // An index of -1 or one beyond the vector leaves "$", so no filter applies.
  if (n >= 1 && static_cast<size_t>(n - 1) < FNatures.size()) nature = FNatures[static_cast<size_t>(n - 1)].Value;
  if (a >= 2 && static_cast<size_t>(a - 2) < FAmountUnits.size())
    amount = FAmountUnits[static_cast<size_t>(a - 2)].Value;
  else if (a == 1)
    amount.clear();
  RefreshLists(nature, amount);
}

// Rebuilds the visible lists from the full ones, so any selection in them is lost. The clearing
// belongs here because FilterList only appends.
void TFmSBBB::RefreshLists(const std::string& nature, const std::string& amount) {
  TListsUpdating updating({lvSrc, lvDest, lvSrcAll, lvDestAll});
  lvSrc->Clear();
  lvDest->Clear();
  FilterList(lvSrcAll, lvSrc, nature, amount);
  FilterList(lvDestAll, lvDest, nature, amount);
}

void TFmSBBB::FilterList(TListView* full, TListView* visible, const std::string& nature, const std::string& amount) {
  // Full rows of mode 0 are name, id, nature, amount, which puts nature at 2; the other modes have
  // no id, which puts it at 1. The amount is always the next one.
  const int natureColumn = Mode == 0 ? 2 : 1;  // sub-item index of the full row
  for (int i = 0; i < full->Items().Count(); ++i) {
    TListItem* row = full->Items()[i];
    const bool natureOk = nature == "$" || nature == SubItem(row, natureColumn);
    const bool amountOk = amount == "$" || amount == SubItem(row, natureColumn + 1);
    if (natureOk && amountOk) AddFilteredItem(visible, row);
  }
}

// Leaves out nature and amount, which are needed for filtering only. The id must be carried over
// in mode 0, because Statement reads it from the visible row.
void TFmSBBB::AddFilteredItem(TListView* visible, TListItem* full) {
  TListItem* row = visible->Items().Add();
  row->SetCaption(full->Caption());
  row->SubItems().Add(SubItem(full, 0));
  if (Mode == 0) row->SubItems().Add(SubItem(full, 1));
}

// Builds one statement covering all owners of OwnerCond. Removing id 7 in mode 0 with owners a and
// b gives: delete from HZDWSB, plus the year suffix, where DWZD_BH in ('a','b') and BBZD_ORDE =
// '7'. Adding selects from the owner table, so one row arises for each owner found there.
std::string TFmSBBB::Statement(TListItem* row, bool adding) const {
  const std::string code = QuoteLiteral(row->Caption());
  switch (Mode) {
    case 0: {
      const std::string id = QuoteLiteral(SubItem(row, 1));
      if (adding)
        return "insert into HZDWSB" + YearSuffix + " (DWZD_BH, BBZD_ORDE) select DWZD_BH, " + id + " from HZDWZD" +
               YearSuffix + " where DWZD_BH" + OwnerCond;
      return "delete from HZDWSB" + YearSuffix + " where DWZD_BH" + OwnerCond + " and BBZD_ORDE = " + id;
    }
    case 1:
      // The value is stored on the report itself, so no owner condition applies; taking a report
      // out writes empty text.
      return "update HZBBZD" + YearSuffix + " set BBZD_ZSHL = " + QuoteLiteral(adding ? AttrValue : "") +
             " where BBZD_BH = " + code;
    // Covers mode 2. The same report can be assigned in several periods, so RptDate is part of
    // both the insert and the delete.
    default: {
      const std::string date = QuoteLiteral(RptDate);
      if (adding)
        return "insert into RPTBMBB" + YearSuffix + " (BMZD_BH, BBZD_BH, BBZD_DATE) select BMZD_BH, " + code + ", " +
               date + " from RPTBMZD" + YearSuffix + " where BMZD_BH" + OwnerCond;
      return "delete from RPTBMBB" + YearSuffix + " where BMZD_BH" + OwnerCond + " and BBZD_BH = " + code +
             " and BBZD_DATE = " + date;
    }
  }
}

void TFmSBBB::Move(TListView* fromVisible, TListView* fromFull, TListView* toVisible, TListView* toFull,
                   bool adding) {
  // Declared outside the inner block so that the report box opens only after the lists are
  // repainted and the hourglass is gone.
  dictionaries::TRefusedMoves refused;
  {
    TListsUpdating updating({lvSrc, lvDest, lvSrcAll, lvDestAll});
    THourglass hourglass;
    std::vector<std::string> codes;
    // The codes are copied out first, because the loop below deletes rows and would leave the
    // selection pointing at them. Selected rows A1, a1 and B2 give the codes A1 and B2, so each
    // statement runs once.
    for (TListItem* row : fromVisible->SelectedItems())
      if (std::none_of(codes.begin(), codes.end(), [&](const std::string& c) { return SameText(c, row->Caption()); }))
        codes.push_back(row->Caption());
    for (const std::string& code : codes) {
      // Always found: rows disappear only in the turn of their own code, and the codes are
      // distinct.
      TListItem* row = FindCode(fromVisible, code);
      // The database goes first; on a refusal the rows are not touched and the remaining codes are
      // still tried.
      if (!AppClient->ExecSqlNoTrn(Statement(row, adding))) {
        refused.Add(code, AppClient->StatementError());
        continue;
      }
      // A report included by several owners stands once for each; the
      // statement moved it for all of them, so every row of its code moves,
      // as one.
      if (!FindCode(toVisible, code)) CopyRow(toVisible, row);
      // The full row has to be copied before the deletion below. If none exists, only the visible
      // row moves.
      TListItem* full = FindCode(fromFull, code);
      if (full && !FindCode(toFull, code)) CopyRow(toFull, full);
      // Deletes until no row of the code is left, duplicates included. After this, row and full
      // point at deleted items and must not be used; code is a separate copy and stays valid.
      for (TListView* list : {fromFull, fromVisible})
        while (TListItem* same = FindCode(list, code)) same->Delete();
    }
  }
  refused.Report(*AppClient);
}

void TFmSBBB::sbAddClick(TObject*) { Move(lvSrc, lvSrcAll, lvDest, lvDestAll, true); }

void TFmSBBB::sbDelClick(TObject*) { Move(lvDest, lvDestAll, lvSrc, lvSrcAll, false); }

// Selects in the visible list only, so with a filter set, the reports it hides stay where they
// are.
void TFmSBBB::sbAddAllClick(TObject* Sender) {
  lvSrc->SelectAll();
  sbAddClick(Sender);
}

void TFmSBBB::sbDelAllClick(TObject* Sender) {
  lvDest->SelectAll();
  sbDelClick(Sender);
}

// The state is read from the widths instead of a flag. With panels of 300, 300 and 200 and a
// client width of 600, 800 > 600 means closed and the form grows to 800; at the next click 800 >
// 800 is false and it shrinks by 200.
void TFmSBBB::PnlOpenClick(TObject*) {
  const int width = PnlDW->Width();
  const bool closed = PnlSBBB->Width() + PnlAllBB->Width() + width > ClientWidth();
  const int step = closed ? width : -width;
  SetClientWidth(ClientWidth() + step);
  // Both buttons shift by the same step as the right edge and so keep their distance from it.
  btnOK->SetLeft(btnOK->Left() + step);
  btnCancel->SetLeft(btnCancel->Left() + step);
  PnlOpen->SetCaption(closed ? ">" : "<");
}

void TFmSBBB::FormKeyDown(TObject*, Word& Key, TShiftState) { dictionaries::CancelOnEscape(*this, Key); }
