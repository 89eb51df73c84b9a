/*
 * Joins message and question with a blank line, falls back to the application's title for an empty
 * caption, and turns any answer but the two continue results into Stop.
 */
#include "platform/lintavo/MsgDlg.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Desktop.h"

int TMsgDlg::Execute() {
  TChoiceRequest request;
  request.Owner = PlatformApplication().Handle();
  request.Caption = Caption.empty() ? PlatformApplication().Title() : Caption;
  request.Text = MessageText;
  if (!QuestionText.empty()) request.Text += (request.Text.empty() ? "" : "\n\n") + QuestionText;
  request.Buttons.assign(ButtonTexts.begin(), ButtonTexts.end());
  const int chosen = Desktop().Choice(request);
  return chosen == Continue || chosen == ContinueWithoutAsking ? chosen : Stop;
}
