#include "formulas/Formbbzr50result.h"

#include "common/FileErrors.h"
#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/StdCtrls.h"

namespace {
constexpr const char* kProject = "Mosvantrel";
}

TwBBZR50Result::TwBBZR50Result(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwBBZR50Result::FormShow);
  Publish("FormKeyUp", &TwBBZR50Result::FormKeyUp);
  Publish("BtnSaveClick", &TwBBZR50Result::BtnSaveClick);
  LoadLayout(LibraryFormLayout("Formbbzr50result"));
  // Components are looked up by name, so this must follow LoadLayout.
  Memo = Get<TMemo>("Memo");
  BtnSave = Get<TButton>("BtnSave");
  btnClose = Get<TButton>("btnClose");
}

TwBBZR50Result::~TwBBZR50Result() = default;

std::string TwBBZR50Result::Text(const std::string& key) const {
  if (!Client || !Client->MultLang) return {};
  return Client->MultLang->GetLang(kProject, key);
}

void TwBBZR50Result::FormShow(TObject*) {
  if (Client && Client->MultLang) {
    Client->MultLang->SetProjectName(kProject);
    Client->MultLang->SetLang(this, 0, 0, 0);
  }
  // Comes after SetLang so that CaptionText has the last word.
  if (!CaptionText.empty()) SetCaption(CaptionText);
}

void TwBBZR50Result::FormKeyUp(TObject*, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  SetModalResult(mrOk);  // ends the modal loop as the Close button does
}

void TwBBZR50Result::BtnSaveClick(TObject*) {
  std::string fileName;
  {
    TSaveDialog dialog(&LibraryApplication());
    dialog.SetTitle(Text("TBR_BSC_1"));
    dialog.SetDefaultExt("txt");
    dialog.SetFileName(Text("TBR_BSC_2"));
    dialog.SetFilter(Text("TBR_BSC_3"));
    dialog.SetOptions(dialog.Options() | ofOverwritePrompt | ofNoReadOnlyReturn);
    if (dialog.Execute()) fileName = dialog.FileName();
  }
  // A file that cannot be written raises, with its cause; the modal loop
  // shows the error and the window stays open. Written in the code page of
  // the library's files.
  if (fileName.empty()) return;
  try {
    Memo->Lines().SaveToFile(fileName, Client ? Client->FileCodePage : TCodePage::Utf8);
  } catch (const EFCreateError& e) {
    if (!Client || !Client->MultLang) throw;
    throw EFCreateError(Client->MultLang->GetLang(kProject, "TCID_SCM_10", fileName) + "\n" +
                            FileWriteCause(*Client, e.ErrorCode()) + "\n" +
                            Client->MultLang->GetLang(kProject, "Public_FileKept"),
                        e.ErrorCode());
  }
}
