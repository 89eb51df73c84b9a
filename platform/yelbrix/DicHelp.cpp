/*
 * Lets the user pick one row of a dataset in a modal tree window. Execute builds the form, walks
 * the dataset once from first to last to make a node of each row, shows the window and copies the
 * chosen row's code and name into the result fields. The form's Rows map ties each node to its
 * code and name, so a pick is never parsed back out of the node's text.
 */
#include "platform/yelbrix/DicHelp.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/client/AppClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/FormLayout.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/yelbrix/YelbrixLayouts.h"
#include "platform/yelbrix/YelbrixText.h"

// The picker's window.
class TDicHelpForm : public TForm {
 public:
  // Handlers and component classes are looked up by name, so both are made known before the layout
  // loads; tvDic can be fetched only afterwards.
  explicit TDicHelpForm(TComponent* Owner) : TForm(Owner) {
    Publish("FormKeyDown", &TDicHelpForm::FormKeyDown);
    Publish("tvDicDblClick", &TDicHelpForm::tvDicDblClick);
    Publish("btnOKClick", &TDicHelpForm::btnOKClick);
    RegisterYelbrixComponentClasses();
    LoadLayout(yelbrixFormLayout("Dichelp"));
    tvDic = Get<TTreeView>("tvDic");
  }
  void FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_ESCAPE) {
      Key = 0;
      SetModalResult(mrCancel);
    }
  }
  void tvDicDblClick(TObject*) {
    if (tvDic->Selected()) SetModalResult(mrOk);
  }
  // OK without a row picks nothing: the window stays open.
  void btnOKClick(TObject*) {
    if (!tvDic->Selected()) SetModalResult(mrNone);
  }
  TTreeView* tvDic = nullptr;
  std::map<const TTreeNode*, std::pair<std::string, std::string>> Rows;
};

Tww_DicHelp::Tww_DicHelp(TComponent* Owner) : TComponent(Owner) {}

int Tww_DicHelp::Execute() {
  // Cleared first, so a cancelled run leaves no earlier pick behind.
  FPickedCode.clear();
  FPickedName.clear();
  auto form = std::make_unique<TDicHelpForm>(nullptr);
  if (!Title.empty()) form->SetCaption(Title);
  TAppClient* client = nullptr;
  // client stays null unless the dataset is a TClientDataSet served by a TAppClient; the captions
  // then use their English fallbacks.
  if (auto* cds = dynamic_cast<TClientDataSet*>(FDataSet)) client = dynamic_cast<TAppClient*>(cds->RemoteServer());
  form->Get<TButton>("btnOK")->SetCaption(YelbrixText(client, "YELBRIX_OK", "OK"));
  form->Get<TButton>("btnCancel")->SetCaption(YelbrixText(client, "YELBRIX_CANCEL", "Cancel"));

  TTreeNodes& items = form->tvDic->Items();
  if (FDataSet && FDataSet->Active()) {
    std::map<std::string, TTreeNode*> byCode;
    std::vector<TTreeNode*> lastOfLevel;
    const TBookmark here = FDataSet->IsEmpty() ? 0 : FDataSet->GetBookmark();
    FDataSet->DisableControls();
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
      const std::string code = Trim(FDataSet->FieldByName(CodeField)->AsString());
      const std::string name = FDataSet->FieldByName(NameField)->AsString();
      TTreeNode* parent = nullptr;
      int level = 1;
      if (FGraded && FFormat.Graded()) {
        // Climbs until an ancestor already in the tree is found: if "010203" has ancestors "0102"
        // and "01" and only "01" was read before it, the row goes under "01". With none found it
        // becomes a root.
        for (std::string up = FFormat.ParentCode(code); !up.empty() && !parent; up = FFormat.ParentCode(up)) {
          const auto it = byCode.find(up);
          if (it != byCode.end()) parent = it->second;
        }
      } else if (FGraded && !LevelField.empty()) {
        level = std::max(1, StrToIntDef(Trim(FDataSet->FieldByName(LevelField)->AsString()), 1));
        // A level may go only one deeper than the row before: level 4 right after level 1 becomes
        // 2, which keeps the index below in range.
        if (level > static_cast<int>(lastOfLevel.size()) + 1) level = static_cast<int>(lastOfLevel.size()) + 1;
        if (level > 1) parent = lastOfLevel[static_cast<size_t>(level - 2)];
      }
      TTreeNode* node = parent ? items.AddChild(parent, code + " " + name) : items.Add(nullptr, code + " " + name);
      form->Rows[node] = {code, name};
      // For a repeated code emplace keeps the first node, so children gather there.
      byCode.emplace(code, node);
      // Drops deeper levels: after rows of levels 1, 2, 3, a new level 2 row leaves two entries,
      // and the next level 3 row goes under it.
      lastOfLevel.resize(static_cast<size_t>(level));
      lastOfLevel[static_cast<size_t>(level - 1)] = node;
    }
    if (!FDataSet->IsEmpty()) FDataSet->GotoBookmark(here);
    FDataSet->EnableControls();
    form->tvDic->FullExpand();
  }
  if (form->ShowModal() != mrOk || !form->tvDic->Selected()) return 0;
  const auto& row = form->Rows.at(form->tvDic->Selected());
  FPickedCode = row.first;
  FPickedName = row.second;
  if (FDataSet) FDataSet->Locate(CodeField, {TValue(FPickedCode)});
  return 1;
}
