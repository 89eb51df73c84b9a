// TProgressDlg: the progress window of long work (one step per item).
//
// Created with no owner; set the maximum, the step and (per item) the prompt,
// Show it, StepIt once per item. Everything it shows goes through the
// desktop, so a person sees a progress window and a test sees the maximum,
// the prompts and the steps. Destroying it closes the window, so a caller
// holding it in a unique_ptr closes it on every path.
#pragma once

#include <string>

#include "platform/vcl/Classes.h"

class TProgressDlg : public TComponent {
 public:
  explicit TProgressDlg(TComponent* Owner = nullptr);
  ~TProgressDlg() override;

  int Max() const { return FMax; }
  void FSetMax(int max);
  int Step() const { return FStep; }
  void FSetStep(int step) { FStep = step; }
  // The prompt of the current item; callers read it back into error texts.
  const std::string& Prompt() const { return FPrompt; }
  void FSetPrompt(const std::string& prompt);
  const std::string& Caption() const { return FCaption; }
  void FSetCaption(const std::string& caption);
  // Expected seconds per step for a remaining-time estimate; a negative value
  // (callers use -1.01) means no estimate is shown. Kept, not yet displayed.
  float TimeEstimate() const { return FTimeEstimate; }
  void FSetTimeEstimate(float seconds) { FTimeEstimate = seconds; }

  // Opens the window (owned by the runtime application's window); showing
  // it again only refreshes it.
  void Show();
  // Closes the window; the settings stay, so it can be shown again.
  void Hide();
  bool Showing() const { return FShowing; }

  // Advances the position by the step, never past the maximum.
  void StepIt();
  int Position() const { return FPosition; }
  void SetPosition(int position);

 private:
  void Refresh();

  int FMax = 100;
  int FStep = 1;
  int FPosition = 0;
  std::string FPrompt;
  std::string FCaption;
  float FTimeEstimate = 0.0f;
  bool FShowing = false;
  int FWindow = 0;
};
