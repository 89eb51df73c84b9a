#include "receiving/Formsbjsresult.h"

#include "common/LibApp.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The form's layout. Kept here rather than in a .dfm beside this file while
// the build embeds only one layout file per module correctly.
constexpr const char* kLayout = R"LAYOUT(object wSBJSResult: TwSBJSResult
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Receive log'
  ClientHeight = 420
  ClientWidth = 600
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyUp = FormKeyUp
  object MemoJSQK: TMemo
    Left = 0
    Top = 0
    Width = 600
    Height = 380
    ReadOnly = True
    ScrollBars = ssBoth
    WordWrap = False
    TabOrder = 0
  end
  object btnClose: TButton
    Left = 512
    Top = 388
    Width = 75
    Height = 25
    Caption = 'Close'
    Default = True
    Cancel = True
    ModalResult = 1
    TabOrder = 1
  end
end
)LAYOUT";

}  // namespace

TwSBJSResult::TwSBJSResult(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwSBJSResult::FormShow);
  Publish("FormKeyUp", &TwSBJSResult::FormKeyUp);
  LoadLayout(kLayout);
  MemoJSQK = Get<TMemo>("MemoJSQK");
  btnClose = Get<TButton>("btnClose");
}

TwSBJSResult::~TwSBJSResult() = default;

void TwSBJSResult::FormShow(TObject*) {
  if (!Client || !Client->MultLang) return;
  Client->MultLang->SetProjectName("Mosvantrel");
  Client->MultLang->SetLang(this, 0, 0, 0);
}

void TwSBJSResult::FormKeyUp(TObject*, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  SetModalResult(mrOk);
}
