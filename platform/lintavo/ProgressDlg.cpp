/*
 * Holds the progress settings and mirrors them to a desktop window while one is open. Changes to
 * maximum, position, prompt and caption are stored first and then sent through Refresh, which does
 * nothing while hidden, so they can be made before Show.
 */
#include "platform/lintavo/ProgressDlg.h"

#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/Desktop.h"

TProgressDlg::TProgressDlg(TComponent* Owner) : TComponent(Owner) {}

TProgressDlg::~TProgressDlg() { Hide(); }

void TProgressDlg::FSetMax(int max) {
  FMax = std::max(max, 0);
  // Lowering the maximum pulls the position along: at 60, a new maximum of 40 leaves 40.
  FPosition = std::min(FPosition, FMax);
  Refresh();
}

void TProgressDlg::FSetPrompt(const std::string& prompt) {
  FPrompt = prompt;
  Refresh();
}

void TProgressDlg::FSetCaption(const std::string& caption) {
  FCaption = caption;
  Refresh();
}

void TProgressDlg::SetPosition(int position) {
  FPosition = std::clamp(position, 0, FMax);
  Refresh();
}

void TProgressDlg::StepIt() { SetPosition(FPosition + FStep); }

namespace {

TProgressState stateOf(const TProgressDlg& dialog) {
  TProgressState state;
  state.Owner = PlatformApplication().Handle();
  state.Caption = dialog.Caption();
  state.Max = dialog.Max();
  state.Position = dialog.Position();
  state.Prompt = dialog.Prompt();
  return state;
}

}  // namespace

void TProgressDlg::Show() {
  if (FShowing) {
    Refresh();
    return;
  }
  FWindow = Desktop().ProgressOpen(stateOf(*this));
  FShowing = true;
}

void TProgressDlg::Hide() {
  // Lets the destructor call Hide after an explicit Hide without closing the window twice.
  if (!FShowing) return;
  FShowing = false;
  Desktop().ProgressClose(FWindow);
}

void TProgressDlg::Refresh() {
  if (FShowing) Desktop().ProgressUpdate(FWindow, stateOf(*this));
}
