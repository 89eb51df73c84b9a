#include "dictionaries/Dlglbcontaindw.h"

#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "dictionaries/DictCommon.h"
#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

TwLbContain::TwLbContain(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwLbContain::FormShow);
  Publish("FormKeyDown", &TwLbContain::FormKeyDown);
  Publish("sbAddClick", &TwLbContain::sbAddClick);
  Publish("sbDelClick", &TwLbContain::sbDelClick);
  Publish("sbAddAllClick", &TwLbContain::sbAddAllClick);
  Publish("sbDelAllClick", &TwLbContain::sbDelAllClick);
  LoadLayout(LibraryFormLayout("Dlglbcontaindw"));
  // The members are looked up by name among the controls of the layout, so this has to follow
  // LoadLayout.
  lvEx = Get<TListView>("lvEx");
  PanelExDwTitle = Get<TPanel>("PanelExDwTitle");
  lvContain = Get<TListView>("lvContain");
  Panel = Get<TPanel>("Panel");
  btnOK = Get<TButton>("btnOK");
  btnCancel = Get<TButton>("btnCancel");
}

TwLbContain::~TwLbContain() = default;

void TwLbContain::FormShow(TObject*) {
  TranslateForm(*AppClient, *this);
  auto text = [this](const std::string& key) { return dictionaries::Text(*AppClient, key); };
  const char* const keys[3][4] = {{"TLC_FS_1", "TLC_FS_2", "TLC_FS_3", "TLC_FS_4"},
                                  {"TLC_FS_5", "TLC_FS_6", "TLC_FS_7", "TLC_FS_8"},
                                  {"Public_70", "Public_71", "Public_72", "Public_73"}};
  int row = -1;
  if (ContainKind == 0) row = 0;
  else if (ContainKind == 2) row = 1;
  else if (ContainKind == 3) row = 2;
  if (row < 0) return;
  PanelExDwTitle->SetCaption(text(keys[row][0]));
  Panel->SetCaption(text(keys[row][1]));
  for (TListView* list : {lvEx, lvContain}) {
    if (list->Columns().Count() > 0) list->Columns()[0]->SetCaption(text(keys[row][2]));
    if (list->Columns().Count() > 1) list->Columns()[1]->SetCaption(text(keys[row][3]));
  }
}

// Example: kind 2, suffix "2024", member "0101" and category "03" give an insert into
// HZLBCONLB2024 of CON_LBBH '0101' and LBZD_BH '03'. The delete names the same pair in its where
// clause, so other categories keep the member.
std::string TwLbContain::Statement(const std::string& member, bool adding) const {
  const char* table = ContainKind == 2 ? "HZLBCONLB" : ContainKind == 3 ? "HZLBCONBM" : "HZDWLB";
  const char* column = ContainKind == 2 ? "CON_LBBH" : ContainKind == 3 ? "CON_BMBH" : "DWZD_BH";
  const std::string name = table + YearSuffix;
  if (adding)
    return "insert into " + name + " (" + column + ", LBZD_BH) values (" + QuoteLiteral(member) + ", " +
           QuoteLiteral(CategoryCode) + ")";
  return "delete from " + name + " where " + column + " = " + QuoteLiteral(member) +
         " and LBZD_BH = " + QuoteLiteral(CategoryCode);
}

void TwLbContain::Move(TListView* from, TListView* to, bool adding) {
  dictionaries::TRefusedMoves refused;
  {
    // The destructor ends the update of both lists even when a statement throws. The inner block
    // closes before Report, so the lists are repainted and the hourglass is gone by the time its
    // box appears.
    struct TUpdating {
      TListView* A;
      TListView* B;
      TUpdating(TListView* a, TListView* b) : A(a), B(b) { A->BeginUpdate(), B->BeginUpdate(); }
      ~TUpdating() { A->EndUpdate(), B->EndUpdate(); }
    } updating(lvEx, lvContain);
    THourglass hourglass;
    // Rows are deleted during the walk, so the loop relies on SelectedItems giving a list that
    // those deletions leave intact.
    for (TListItem* row : from->SelectedItems()) {
      FStatement = Statement(row->Caption(), adding);
      // A refusal skips only this row: moves already made stand and the remaining rows are still
      // tried. The error text is read at once, before the next statement can replace it.
      if (!AppClient->ExecSqlNoTrn(FStatement)) {
        refused.Add(row->Caption(), AppClient->StatementError());
        continue;
      }
      TListItem* moved = to->Items().Add();
      moved->SetCaption(row->Caption());
      // A row without a second column gets an empty one, so a moved row has that column in either
      // list.
      moved->SubItems().Add(row->SubItems().Count() > 0 ? row->SubItems()[0] : std::string());
      FAdded = row->Caption();
      // Deleted last, since the caption and second column are copied from this row.
      row->Delete();
    }
  }
  refused.Report(*AppClient);
}

void TwLbContain::sbAddClick(TObject*) { Move(lvEx, lvContain, true); }

void TwLbContain::sbDelClick(TObject*) { Move(lvContain, lvEx, false); }

// Goes the same way as a single move, one statement per row, so some rows may move while others
// are refused.
void TwLbContain::sbAddAllClick(TObject* Sender) {
  lvEx->SelectAll();
  sbAddClick(Sender);
}

void TwLbContain::sbDelAllClick(TObject* Sender) {
  lvContain->SelectAll();
  sbDelClick(Sender);
}

void TwLbContain::FormKeyDown(TObject*, Word& Key, TShiftState) { dictionaries::CancelOnEscape(*this, Key); }
