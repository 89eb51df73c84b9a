// TMsgDlg: a question with three outcomes, asked through the desktop.
//
// Execute shows MessageText, then QuestionText, with three buttons and
// returns 1 (continue), 2 (continue without asking again) or 3 (stop); a
// window closed without a choice counts as stop.
#pragma once

#include <array>
#include <string>

#include "platform/vcl/Classes.h"

class TMsgDlg : public TComponent {
 public:
  static constexpr int Continue = 1;
  static constexpr int ContinueWithoutAsking = 2;
  static constexpr int Stop = 3;

  explicit TMsgDlg(TComponent* Owner = nullptr) : TComponent(Owner) {}

  // Callers set 1 (an error the user may go past); every style shows the
  // same three buttons.
  int DlgStyle = 0;
  std::string Caption;  // empty: the runtime application's title
  std::string MessageText;
  std::string QuestionText;
  // The three buttons' texts, in the order of the results 1, 2, 3.
  std::array<std::string, 3> ButtonTexts{"Continue", "Continue, do not ask again", "Stop"};

  int Execute();
};
