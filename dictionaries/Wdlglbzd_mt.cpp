/*
 * Maintains categories as a code tree in which a category holds either child categories or members
 * of one type: units, categories or departments. The selected entry of CBConType is the working
 * copy of that type: ShowStoredType sets it from the record, and saving, the member list and the
 * member dialog read it back. Changing the node reloads CDSLbCon, and its row count decides
 * whether a child may be added or the type changed. Saving a new category, and picking members,
 * each run in a transaction that is rolled back unless it is committed.
 */
#include "dictionaries/Wdlglbzd_mt.h"

#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "dictionaries/DictCommon.h"
#include "dictionaries/Dlglbcontaindw.h"
#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/yelbrix/DbTreeView.h"

using dictionaries::TControlsOff;

namespace {

// Decodes UTF-8 by hand, one output element for each character. The bytes E4 B8 AD give 4 from the
// lead byte, then 0x138 and finally 0x4E2D.
std::wstring Wide(const std::string& utf8) {
  std::wstring out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow: 0xC0 and up one, 0xE0 and up two, 0xF0 and up
    // three; anything lower stands for itself.
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    unsigned cp = extra == 0 ? b : b & (0x3F >> extra);
    // The size test ends the loop at the end of the text, so a character cut short there isn't
    // read past the buffer.
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(static_cast<wchar_t>(cp));
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& text, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and aren't counted, so a cut can't fall
    // inside one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // The cut comes at the first byte of character n + 1. For two three-byte characters followed
    // by "a" and n = 2, that is byte 6. A text of n characters or fewer comes back whole.
    if (chars++ == n) return text.substr(0, i);
  }
  return text;
}

}  // namespace

TwLBZDMaintain::TwLBZDMaintain(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwLBZDMaintain::FormShow);
  Publish("FormClose", &TwLBZDMaintain::FormClose);
  Publish("FormKeyDown", &TwLBZDMaintain::FormKeyDown);
  Publish("DbtvChanging", &TwLBZDMaintain::DbtvChanging);
  Publish("DbtvChange", &TwLBZDMaintain::DbtvChange);
  Publish("DbtvwwShowExBhAndMcField", &TwLBZDMaintain::DbtvwwShowExBhAndMcField);
  Publish("DbtvwwShowExBhAndMcNULL", &TwLBZDMaintain::DbtvwwShowExBhAndMcNULL);
  Publish("DbtvwwSaveFielding", &TwLBZDMaintain::DbtvwwSaveFielding);
  Publish("DbtvwwRefreshTreeView", &TwLBZDMaintain::DbtvwwRefreshTreeView);
  Publish("DbtvwwBeforeAddDbTableSibling", &TwLBZDMaintain::DbtvwwBeforeAddDbTableSibling);
  Publish("DbtvwwBeforeAddDbTableChildren", &TwLBZDMaintain::DbtvwwBeforeAddDbTableChildren);
  Publish("CDSLbzdBeforePost", &TwLBZDMaintain::CDSLbzdBeforePost);
  Publish("EditLbmcChange", &TwLBZDMaintain::EditLbmcChange);
  Publish("EditLbmcKeyPress", &TwLBZDMaintain::EditLbmcKeyPress);
  Publish("BtnAddClick", &TwLBZDMaintain::BtnAddClick);
  Publish("BtnAddChildClick", &TwLBZDMaintain::BtnAddChildClick);
  Publish("BtnDelClick", &TwLBZDMaintain::BtnDelClick);
  Publish("BtnSaveClick", &TwLBZDMaintain::BtnSaveClick);
  Publish("BtnLbConClick", &TwLBZDMaintain::BtnLbConClick);
  Publish("BtnExitClick", &TwLBZDMaintain::BtnExitClick);
  Publish("CBConTypeChange", &TwLBZDMaintain::CBConTypeChange);
  LoadLayout(LibraryFormLayout("Wdlglbzd_mt"));
  Dbtv = Get<TwwDbTreeView>("Dbtv");
  CDSLbzd = Get<TClientDataSet>("CDSLbzd");
  EditLbbh = Get<TEdit>("EditLbbh");
  EditLbmc = Get<TEdit>("EditLbmc");
  CBConType = Get<TComboBox>("CBConType");
  LabelConType = Get<TLabel>("LabelConType");
  PageControl = Get<TPageControl>("PageControl");
  TabSheetLBDW = Get<TTabSheet>("TabSheetLBDW");
  GridLbCon = Get<TwwDBGrid>("GridLbCon");
  DSLbCon = Get<TwwDataSource>("DSLbCon");
  CDSLbCon = Get<TwwClientDataSet>("CDSLbCon");
  BtnAdd = Get<TToolButton>("BtnAdd");
  BtnAddChild = Get<TToolButton>("BtnAddChild");
  BtnDel = Get<TToolButton>("BtnDel");
  BtnSave = Get<TToolButton>("BtnSave");
  BtnLbCon = Get<TToolButton>("BtnLbCon");
  BtnExit = Get<TToolButton>("BtnExit");
  pmAddChild = Get<TMenuItem>("pmAddChild");
  // A new category and its grant are stored together or not at all.
  Dbtv->wwSaveScope = [this](const std::function<bool()>& save) {
    // Read before save() runs, so the decision doesn't depend on the mode the save leaves behind.
    const bool adding = Dbtv->SaveMode == 1 || Dbtv->SaveMode == 2;
    TClientTransaction work(*AppClient);
    if (!save()) return false;
    // Only a new category needs a grant; a changed one keeps its own. Each return of false leaves
    // without Commit, which undoes the saved record too.
    if (adding && AppClient->SetUserGrans("HZLBQX", Dbtv->EditedCode) == 0) return false;
    return work.Commit() != 0;
  };
}

// The callbacks reach into this form, and the save scope captures its pointer, so they are taken
// off the tree before the form goes.
TwLBZDMaintain::~TwLBZDMaintain() {
  Dbtv->OnChanging = nullptr;
  Dbtv->OnChange = nullptr;
  Dbtv->wwRefreshTreeView = nullptr;
  Dbtv->wwSaveScope = nullptr;
}

std::string TwLBZDMaintain::Text(const std::string& key, const std::string& p1, const std::string& p2) const {
  return dictionaries::Cut255(dictionaries::Text(*AppClient, key, p1, p2));
}

// Callers choose the wording for units and categories; departments have a single text. A type
// outside 0 to 2 gives empty text.
std::string TwLBZDMaintain::TypeText(const std::string& type, const char* units, const char* categories) const {
  if (type == "0") return Text(units);
  if (type == "1") return Text(categories);
  if (type == "2") return Text("Public_62");
  return {};
}

// The steps depend on each other: the combo needs its entries before ShowStoredType can select
// one, and ShowLbCon reads the type from that selection.
void TwLBZDMaintain::FormShow(TObject*) {
  TranslateForm(*AppClient, *this);
  FYearSuffix = YearSuffix(*AppClient);
  // The order of these three entries is the stored type code: index 0 units, 1 categories, 2
  // departments. GetConTypeCode turns the index straight into that code.
  CBConType->Items().Clear();
  CBConType->Items().Add(Text("Public_59"));
  CBConType->Items().Add(Text("Public_60"));
  CBConType->Items().Add(Text("Public_61"));
  Dbtv->Title = AppClient->MsgCaption;
  // The tree loaded before the form showed: its first node's type and members.
  ShowStoredType();
  ShowLbCon(Dbtv->CurrentCode());
}

void TwLBZDMaintain::FormClose(TObject*, TCloseAction&) {
  if (CDSLbzd->Active()) CDSLbzd->Close();
  AppClient->SetOpenRptPrepare(0, 1);
}

void TwLBZDMaintain::FormKeyDown(TObject*, Word& Key, TShiftState) { dictionaries::CancelOnEscape(*this, Key); }

// No selection gives empty text, which the callers treat as no type chosen.
std::string TwLBZDMaintain::GetConTypeCode() const {
  const int index = CBConType->ItemIndex();
  return index >= 0 && index <= 2 ? std::to_string(index) : std::string();
}

// A closed list counts as empty. The two add buttons close it, so a category just being added has
// no contents and its type can still be changed.
bool TwLBZDMaintain::HasContents() const { return CDSLbCon->Active() && CDSLbCon->RecordCount() > 0; }

// ---- tree ----

void TwLBZDMaintain::DbtvChanging(TObject*, TTreeNode*, bool&) {
  // The boxes still show the node being left, and the save reads its values from the tree.
  Dbtv->EditedCode = EditLbbh->Text();
  Dbtv->EditedName = EditLbmc->Text();
}

void TwLBZDMaintain::DbtvChange(TObject*, TTreeNode*) {
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
  // The kind of list follows the combo, not the record, so the combo must already show the type of
  // the new node.
  ShowLbCon(Dbtv->CurrentCode());
}

void TwLBZDMaintain::ShowStoredType() {
  // Without a current record or a selected node the combo stays as it is.
  if (!CDSLbzd->Active() || CDSLbzd->IsEmpty() || !Dbtv->Selected()) return;
  // Trimmed because a stored value may be padded, and "1 " would match none of the codes.
  const std::string type = Trim(CDSLbzd->FieldByName("LBZD_CON_TYPE")->AsString());
  // A type without an entry shows none, so no other node's type is written for it.
  CBConType->SetItemIndex(type == "0" ? 0 : type == "1" ? 1 : type == "2" ? 2 : -1);
}

// The type is offered only for a category without children, as only such a category can hold
// members.
void TwLBZDMaintain::DbtvwwShowExBhAndMcField(TObject*) {
  TTreeNode* node = Dbtv->Selected();
  if (!Dbtv->Items().GetFirstNode() || !node) return;
  const bool parent = Dbtv->HasChildrenFromTree(node) != 0;
  CBConType->SetVisible(!parent);
  LabelConType->SetVisible(!parent);
  ShowStoredType();
}

void TwLBZDMaintain::DbtvwwShowExBhAndMcNULL(TObject*) { CBConType->SetItemIndex(0); }

// Copies the edited values and the chosen type into the record. Modes 1 and 2 fill a new record,
// mode 3 changes name and type of an existing one.
void TwLBZDMaintain::DbtvwwSaveFielding(TObject*) {
  if (!CDSLbzd->Active()) CDSLbzd->Open();
  const std::string type = GetConTypeCode();
  switch (Dbtv->SaveMode) {
    case 1:
    case 2:
      // Insert on a record already being inserted would post it half filled, so the state is
      // tested first.
      if (CDSLbzd->State() != TDataSetState::dsInsert) CDSLbzd->Insert();
      // The number is fetched for new categories only; changing one leaves its LBZD_ORDE alone, as
      // well as its code and level.
      CDSLbzd->FieldByName("LBZD_ORDE")->SetAsString(AppClient->GetOrde("LBZD"));
      CDSLbzd->FieldByName("LBZD_BH")->SetAsString(Dbtv->EditedCode);
      CDSLbzd->FieldByName("LBZD_MC")->SetAsString(Dbtv->EditedName);
      CDSLbzd->FieldByName("LBZD_JS")->SetAsString(std::to_string(Dbtv->NodeLevel));
      CDSLbzd->FieldByName("LBZD_MX")->SetAsString("1");
      CDSLbzd->FieldByName("LBZD_CON_TYPE")->SetAsString(type);
      break;
    case 3:
      if (CDSLbzd->State() != TDataSetState::dsEdit) CDSLbzd->Edit();
      CDSLbzd->FieldByName("LBZD_MC")->SetAsString(Dbtv->EditedName);
      // No chosen entry keeps the stored type rather than erasing it.
      if (!type.empty()) CDSLbzd->FieldByName("LBZD_CON_TYPE")->SetAsString(type);
      break;
    default:
      break;
  }
}

void TwLBZDMaintain::DbtvwwRefreshTreeView(TObject*) {
  // With the last node gone no category is current, so the member list of the former one is
  // closed.
  if (!Dbtv->Items().GetFirstNode()) ShowLbCon("");
}

void TwLBZDMaintain::DbtvwwBeforeAddDbTableSibling(TObject*) {
  if (EditLbmc->CanFocus()) EditLbmc->SetFocus();
}

void TwLBZDMaintain::DbtvwwBeforeAddDbTableChildren(TObject*) {
  if (EditLbmc->CanFocus()) EditLbmc->SetFocus();
}

void TwLBZDMaintain::CDSLbzdBeforePost(TDataSet*) {
  // A record the tree rejects stops here; Abort ends the post without a message of its own.
  if (!Dbtv->DataSetBeforePost()) Abort();
}

void TwLBZDMaintain::EditLbmcChange(TObject*) {
  // Reacts to typing only: assigning the text in code resets Modified, so showing another node
  // starts no edit.
  if (EditLbmc->Modified()) Dbtv->EditDbExBh();
}

// Enter moves from the box with Tag 0 to the name, and from the one with Tag 1 on to the next new
// sibling.
void TwLBZDMaintain::EditLbmcKeyPress(TObject* Sender, char& Key) {
  if (Key != '\r') return;
  const auto* control = dynamic_cast<TComponent*>(Sender);
  const int tag = control ? control->Tag() : -1;
  if (tag == 0) EditLbmc->SetFocus();
  else if (tag == 1) BtnAddClick(Sender);
}

// ---- member list ----

void TwLBZDMaintain::ShowLbCon(const std::string& code) {
  TControlsOff off(CDSLbCon);
  THourglass hourglass;
  try {
    // The close comes before the early return, so a call without a code or type leaves an empty
    // list and not the members of the category before.
    if (CDSLbCon->Active()) CDSLbCon->Close();
    const std::string type = Trim(GetConTypeCode());
    if (code.empty() || type.empty()) return;
    // Units use selector 6, categories 81, departments 811. DoLbCon opens the same dataset with
    // the same three numbers, so a change has to be made in both places.
    const long selector = type == "0" ? 6 : type == "1" ? 81 : 811;
    AppClient->SetsmartLCBBZDParam(code, selector);
    CDSLbCon->Open();
    const char* const titles[3][4] = {{"TLBZDM_SLBC_1", "TLBZDM_SLBC_2", "TLBZDM_SLBC_3", "TLBZDM_SLBC_4"},
                                      {"TLBZDM_SLBC_5", "TLBZDM_SLBC_6", "TLBZDM_SLBC_3", "TLBZDM_SLBC_4"},
                                      {"Public_63", "Public_64", "TLBZDM_SLBC_3", "TLBZDM_SLBC_4"}};
    // The conversion can't fail, since type is "0", "1" or "2" at this point; it picks the row of
    // titles.
    const int row = std::stoi(type);
    // Limited by the field count, so a result with fewer than four columns is titled as far as it
    // goes.
    for (int i = 0; i < 4 && i < CDSLbCon->FieldCount(); ++i)
      CDSLbCon->Fields(i)->SetDisplayLabel(Text(titles[row][i]));
  } catch (const std::exception&) {
    if (CDSLbCon->Active()) CDSLbCon->Close();
    dictionaries::Box(*AppClient, Text("Public_10"), MB_OK | MB_ICONSTOP);
  }
}

// ---- buttons ----

void TwLBZDMaintain::BtnSaveClick(TObject*) { dictionaries::SaveTree(*AppClient, *Dbtv, *CDSLbzd); }

// Pending work is saved before the new sibling is started; in an empty tree the new category is
// added without a neighbour.
void TwLBZDMaintain::BtnAddClick(TObject* Sender) {
  BtnSaveClick(Sender);
  TTreeNode* node = Dbtv->Items().GetFirstNode() ? Dbtv->Selected() : nullptr;
  // While an add is still in progress the combo holds the user's choice for it, which must not be
  // reset.
  if (!Dbtv->Adding) CBConType->SetItemIndex(0);
  // A new category has no members yet, and the list on display belongs to the old node.
  CDSLbCon->Close();
  Dbtv->AddSibling(node);
}

void TwLBZDMaintain::BtnAddChildClick(TObject* Sender) {
  BtnSaveClick(Sender);
  if (!Dbtv->Items().GetFirstNode()) return;
  TTreeNode* node = Dbtv->Selected();
  // A category with members can't become a parent, so the user is told and nothing is added.
  if (HasContents()) {
    const std::string type = GetConTypeCode();
    // With no type chosen the message uses the wording for categories; nothing is stored from
    // this.
    const std::string what = TypeText(type.empty() ? "1" : type, "TLBZDM_ACC_1", "TLBZDM_ACC_2");
    dictionaries::Box(*AppClient, Text("Public_4", Dbtv->GetTreeNodeMcFromTree(node), what), MB_OK | MB_ICONQUESTION);
    return;
  }
  // As beside: a new category starts holding units (the parent's own type is none).
  if (!Dbtv->Adding) CBConType->SetItemIndex(0);
  CDSLbCon->Close();
  Dbtv->AddChildren(node);
  dictionaries::CloseOnTreeFailure(*this, *Dbtv);
}

// Tells whether any of the codes has rows in HZHZSJ. The caller must pass at least one code, as
// the list goes into an "in" condition.
bool TwLBZDMaintain::HasHzData(const std::vector<std::string>& codes) {
  TClientDataSet* work = AppClient->WorkDataSet;
  try {
    // The constant with "distinct" folds all matches into a single row, so the answer is one row
    // or none however much data there is.
    AppClient->SetSql("select distinct 8 from HZHZSJ" + FYearSuffix + " where LBZD_BH in (" +
                      dictionaries::QuotedList(codes) + ")");
    TControlsOff off(work);
    work->Open();
    const bool found = work->RecordCount() > 0;
    // WorkDataSet belongs to the client and is used by DoLbCon as well, so it is closed on both
    // ways out.
    work->Close();
    return found;
  } catch (const std::exception&) {
    work->Close();
    Screen().SetCursor(crDefault);
    return true;  // ask rather than lose data silently
  }
}

// Without an application server there is nothing to call and the deletion counts as done;
// otherwise a result of 0 means it was refused.
bool TwLBZDMaintain::DeleteLbOnServer(const std::string& code) {
  ITAppServer* server = AppClient->AppServer();
  return !server || server->DeleteLb(Wide(code)) != 0;
}

void TwLBZDMaintain::BtnDelClick(TObject* Sender) {
  if (!Dbtv->Items().GetFirstNode()) return;
  BtnSaveClick(Sender);
  TTreeNode* node = Dbtv->Selected();
  if (!node) return;
  // The node goes with its descendants.
  std::vector<std::string> codes;
  // GetNext walks depth first, so the descendants follow their parent directly and end at the
  // first node of the same or a higher rank. For levels 1, 2, 3, 2, 1 starting at the first node,
  // four codes are collected.
  for (TTreeNode* n = node; n; n = n->GetNext()) {
    if (n != node && n->Level() <= node->Level()) break;
    codes.push_back(Dbtv->GetTreeNodeBhFromTree(n));
  }
  // The question appears only when data exists or the check itself failed; otherwise the deletion
  // goes ahead without it.
  if (HasHzData(codes)) {
    const std::string question = Text("Public_5", Dbtv->GetTreeNodeMcFromTree(node));
    if (dictionaries::Box(*AppClient, question, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) return;
  }
  // Exactly the categories the server deleted; a refused one keeps its data.
  dictionaries::DeleteBranch(*AppClient, *Dbtv, node, *CDSLbzd, [this](const std::vector<std::string>& deleted) {
    // Stops at the first refusal and hands false to DeleteBranch; the codes after it are not
    // tried.
    for (const std::string& code : deleted)
      if (!DeleteLbOnServer(code)) return false;
    return true;
  });
  // With no node left to show, the list and both boxes are cleared here so they don't keep the
  // deleted category.
  if (!Dbtv->Items().GetFirstNode()) {
    ShowLbCon("");
    EditLbbh->SetText("");
    EditLbmc->SetText("");
  }
}

// Opens the member dialog only for a selected category that has no children and no unsaved
// changes. The other cases end here, with a box where there is something to say.
void TwLBZDMaintain::BtnLbConClick(TObject*) {
  TTreeNode* node = Dbtv->Selected();
  if (!Dbtv->Items().GetFirstNode() || !node) return;
  const std::string type = GetConTypeCode();
  const std::string name = Dbtv->GetTreeNodeMcFromTree(node);
  if (Dbtv->HasChildrenFromTree(node)) {
    const char* key = type == "1" ? "Public_7" : type == "2" ? "Public_65" : "Public_6";
    dictionaries::Box(*AppClient, Text(key, name, Text("TLBZDM_LCC_1")), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The members are written for the stored category, so pending changes have to be saved first.
  // With no type chosen the call ends without a box.
  if (dictionaries::HasUnsavedWork(*CDSLbzd)) {
    if (!type.empty()) {
      const char* key = type == "0" ? "TLBZDM_LCC_2" : type == "1" ? "TLBZDM_LCC_3" : "Public_66";
      dictionaries::Box(*AppClient, Text(key), MB_OK | MB_ICONWARNING);
    }
    return;
  }
  // Empty text becomes 0, so a category without a type is given units.
  DoLbCon(Dbtv->CurrentCode(), StrToIntDef(type, 0));
}

// Lets the user choose the members of one category. The candidates are read first, then the
// present members; what is left over goes into the other list. The picker then runs inside a
// transaction.
void TwLBZDMaintain::DoLbCon(const std::string& code, int kind) {
  // kind: 0 units, 1 categories, 2 departments.
  const char* loadFailed = kind == 1 ? "TLBZDM_DLC_2" : kind == 2 ? "Public_67" : "TLBZDM_DLC_1";
  const char* noCandidate = kind == 1 ? "TLBZDM_DLC_4" : kind == 2 ? "Public_68" : "TLBZDM_DLC_3";
  const char* caption = kind == 1 ? "TLBZDM_DLC_4" : kind == 2 ? "Public_69" : "TLBZDM_DLC_5";
  std::string sql;
  if (kind == 1) {
    // Compared as text, not as a LIKE pattern, so '%' or '_' in a code match only themselves.
    const std::string group = FirstChars(code, 2);
    sql = "select LBZD_BH, LBZD_MC from HZLBZD" + FYearSuffix + " where substr(LBZD_BH, 1, " +
          std::to_string(Utf8Length(group)) + ") <> " + QuoteLiteral(group) + " order by LBZD_BH";
  } else if (kind == 2) {
    sql = "select BMZD_BH, BMZD_MC from RPTBMZD" + FYearSuffix + " order by BMZD_BH";
  } else {
    sql = "select DWZD_BH, DWZD_MC from HZDWZD" + FYearSuffix + " order by DWZD_BH";
  }
  // Parallel lists: names[i] belongs to codes[i]. Copying the rows lets the shared dataset be
  // closed before the picker opens.
  std::vector<std::string> codes, names;
  TClientDataSet* work = AppClient->WorkDataSet;
  try {
    THourglass hourglass;
    AppClient->SetSql(sql);
    TControlsOff off(work);
    work->Open();
    for (work->First(); !work->Eof(); work->Next()) {
      codes.push_back(work->Fields(0)->AsString());
      names.push_back(work->Fields(1)->AsString());
    }
    work->Close();
  } catch (const std::exception&) {
    work->Close();
    dictionaries::Box(*AppClient, Text(loadFailed), MB_OK | MB_ICONSTOP);
    return;
  }
  // With nothing to choose from, the picker isn't opened.
  if (codes.empty()) {
    dictionaries::Box(*AppClient, Text(noCandidate), MB_OK | MB_ICONWARNING);
    return;
  }

  auto picker = std::make_unique<TwLbContain>(nullptr);
  picker->AppClient = AppClient;
  picker->YearSuffix = FYearSuffix;
  picker->CategoryCode = code;
  // The picker numbers the kinds differently: units 0, categories 2, departments 3.
  picker->ContainKind = kind == 1 ? 2 : kind == 2 ? 3 : 0;
  picker->SetCaption(Text(caption));
  try {
    TControlsOff off(CDSLbCon);
    // An open list is reused as it stands; after an add or a failed load it is closed and has to
    // be read for this category.
    if (!CDSLbCon->Active()) {
      // The members of this category, never those of the list shown before.
      AppClient->SetsmartLCBBZDParam(code, kind == 1 ? 81 : kind == 2 ? 811 : 6);
      CDSLbCon->Open();
    }
    for (CDSLbCon->First(); !CDSLbCon->Eof(); CDSLbCon->Next()) {
      TListItem* row = picker->lvContain->Items().Add();
      row->SetCaption(CDSLbCon->Fields(0)->AsString());
      row->SubItems().Add(CDSLbCon->Fields(1)->AsString());
    }
  } catch (const std::exception&) {
    // The picker shows the members read so far.
  }
  for (size_t i = 0; i < codes.size(); ++i) {
    // Compares whole captions from the first row on, so a member isn't offered again as a
    // candidate.
    if (picker->lvContain->FindCaption(0, codes[i], false, true, false)) continue;
    TListItem* row = picker->lvEx->Items().Add();
    row->SetCaption(codes[i]);
    row->SubItems().Add(names[i]);
  }

  // Starts as true so that only a refused commit leads to the box at the end; cancelling shows
  // none.
  bool committed = true;
  try {
    // Opened before the picker is shown, so what is written while it is open stands or falls
    // together. Any result other than mrOk leaves the block without Commit and is rolled back.
    TClientTransaction transaction(*AppClient);
    if (picker->ShowModal() == mrOk) {
      committed = transaction.Commit() != 0;
      // Reloaded only after a successful commit, so the list shows what is now stored.
      if (committed) ShowLbCon(Dbtv->CurrentCode());
    }
  } catch (const std::exception&) {
    // The guard rolled back; nothing of the picker stays.
  }
  picker.reset();
  if (!committed) dictionaries::Box(*AppClient, Text("TLBZDM_DLC_6"), MB_OK | MB_ICONSTOP);
}

// Accepts a new type only for a category with neither children nor members. It then puts the tree
// into editing, and the next save writes the type from the combo.
void TwLBZDMaintain::CBConTypeChange(TObject*) {
  TTreeNode* node = Dbtv->Selected();
  if (!Dbtv->Items().GetFirstNode() || !node) return;
  const std::string name = Dbtv->GetTreeNodeMcFromTree(node);
  if (Dbtv->HasChildrenFromTree(node)) {
    dictionaries::Box(*AppClient, Text("Public_9", name, Text("TLBZDM_CTC_1")), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (HasContents()) {
    // The combo has already changed, so this is the type just picked, not the stored one.
    const std::string type = GetConTypeCode();
    dictionaries::Box(*AppClient, Text("Public_8", name, TypeText(type, "TLBZDM_CTC_2", "TLBZDM_CTC_3")),
                      MB_OK | MB_ICONINFORMATION);
    // Members of one kind stay under the type they were made for.
    ShowStoredType();
    return;
  }
  Dbtv->EditDbExBh();
}

void TwLBZDMaintain::BtnExitClick(TObject*) {
  SetModalResult(mrOk);  // Close() would turn it into Cancel
}
