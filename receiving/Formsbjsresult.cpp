/*
 * Loads the log window's layout, ties its controls and handlers to the form, translates it on show
 * and closes it on Escape.
 */
#include "receiving/Formsbjsresult.h"

#include "common/FormLayouts.h"
#include "common/LibApp.h"
#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/StdCtrls.h"

namespace {


}  // namespace

TwSBJSResult::TwSBJSResult(TComponent* Owner) : TForm(Owner, LibraryApplication()) {
  Publish("FormShow", &TwSBJSResult::FormShow);
  Publish("FormKeyUp", &TwSBJSResult::FormKeyUp);
  LoadLayout(LibraryFormLayout("Formsbjsresult"));
  MemoJSQK = Get<TMemo>("MemoJSQK");
  btnClose = Get<TButton>("btnClose");
}

TwSBJSResult::~TwSBJSResult() = default;

void TwSBJSResult::FormShow(TObject*) {
  // Client is assigned after construction, so translation waits until the window is shown.
  if (Client) TranslateForm(*Client, *this);
}

void TwSBJSResult::FormKeyUp(TObject*, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  SetModalResult(mrOk);
}
