/*
 * Checks the progress window and the three-way question against a recording desktop instead of
 * real windows. The dialogs call the desktop, which stores the states and requests it receives and
 * answers choices from a queue that the test fills beforehand. The fixture puts this desktop in
 * place and gives the application a known handle, so the owner passed by a dialog can be
 * recognised. Closing is checked after the dialogs are destroyed or hidden, because that is when
 * the desktop hears of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lintavo/MsgDlg.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Desktop.h"

namespace {

// Records progress windows and answers choices from a queue.
class TRecordingDesktop final : public TDesktop {
 public:
  struct Window {
    std::vector<TProgressState> States;  // the opening state, then every update
    bool Closed = false;
  };
  std::vector<Window> Windows;
  std::vector<TChoiceRequest> Choices;
  std::vector<int> Answers;

  void FormShown(TForm&, THandle) override {}
  bool NextAction(TForm&) override { return false; }
  void FormClosed(TForm&, int) override {}
  int MessageBox(const TBoxRequest&) override { return IDOK; }
  int Choice(const TChoiceRequest& request) override {
    Choices.push_back(request);
    // An empty queue answers 0, the same as a window closed without a choice.
    if (Answers.empty()) return 0;
    const int answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
  }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  bool SelectDirectory(TDirectoryRequest&) override { return false; }
  bool ShellOpen(THandle, const std::string&) override { return false; }
  int ProgressOpen(const TProgressState& state) override {
    Windows.push_back({{state}, false});
    // Ids are the number of windows opened so far, so they start at 1 and the other calls subtract
    // 1 to find the entry. This works because windows are not removed from the list.
    return static_cast<int>(Windows.size());
  }
  void ProgressUpdate(int id, const TProgressState& state) override {
    Window& w = Windows.at(static_cast<size_t>(id - 1));
    // An update that arrives after the close fails the test.
    EXPECT_FALSE(w.Closed);
    w.States.push_back(state);
  }
  void ProgressClose(int id) override { Windows.at(static_cast<size_t>(id - 1)).Closed = true; }
  void CursorChanged(int) override {}
};

class LintavoWindows : public ::testing::Test {
 protected:
  // Desk is declared before FScope, so it exists when the scope takes it and outlives the scope on
  // the way out. Keep that order.
  LintavoWindows() : FScope(Desk) {
    FOldHandle = PlatformApplication().Handle();
    // A recognisable number: the dialogs get no owner, and the tests expect this handle as owner
    // instead.
    PlatformApplication().SetHandle(4711);
  }
  ~LintavoWindows() override { PlatformApplication().SetHandle(FOldHandle); }
  TRecordingDesktop Desk;

 private:
  TDesktopScope FScope;
  THandle FOldHandle = 0;
};

TEST_F(LintavoWindows, ProgressShowsMaximumPromptsAndSteps) {
  {
    // The inner block destroys the dialog, which has to close its window before the checks that
    // follow.
    auto progress = std::make_unique<TProgressDlg>(nullptr);
    progress->FSetMax(3);
    progress->FSetStep(1);
    progress->FSetTimeEstimate(-1.01f);
    EXPECT_FLOAT_EQ(progress->TimeEstimate(), -1.01f);
    progress->FSetPrompt("before show");  // not shown yet: nothing reaches the desktop
    EXPECT_TRUE(Desk.Windows.empty());
    progress->Show();
    for (const char* item : {"one", "two", "three", "four"}) {
      // Setting the prompt and stepping each send one update, so the four items give eight states
      // after the opening one.
      progress->FSetPrompt(item);
      EXPECT_EQ(progress->Prompt(), item);
      progress->StepIt();
    }
    EXPECT_EQ(progress->Position(), 3);  // a fourth step stays at the maximum
  }
  ASSERT_EQ(Desk.Windows.size(), 1u);
  const auto& states = Desk.Windows[0].States;
  EXPECT_TRUE(Desk.Windows[0].Closed);
  EXPECT_EQ(states.front().Owner, 4711u);
  EXPECT_EQ(states.front().Max, 3);
  EXPECT_EQ(states.front().Prompt, "before show");
  std::vector<std::string> prompts;
  std::vector<int> positions;
  for (const auto& s : states) {
    prompts.push_back(s.Prompt);
    positions.push_back(s.Position);
  }
  EXPECT_EQ(prompts, (std::vector<std::string>{"before show", "one", "one", "two", "two", "three", "three",
                                               "four", "four"}));
  // The fourth step still sends a state, but its position stays at 3.
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3}));
}

TEST_F(LintavoWindows, ProgressClosesOnEveryPath) {
  try {
    TProgressDlg progress(nullptr);
    // With a maximum of 0 a step must leave the position at 0.
    progress.FSetMax(0);
    progress.Show();
    progress.StepIt();
    EXPECT_EQ(progress.Position(), 0);
    // Leaving the block by an exception destroys the dialog, and that alone must close the window.
    throw std::runtime_error("item failed");
  } catch (const std::runtime_error&) {
  }
  {
    TProgressDlg never(nullptr);  // never shown: nothing to close
  }
  TProgressDlg twice(nullptr);
  twice.Show();
  twice.Hide();
  twice.Hide();
  // Two windows for three dialogs, since the one that was not shown opened none. The second Hide
  // of the last dialog must do no harm.
  ASSERT_EQ(Desk.Windows.size(), 2u);
  EXPECT_TRUE(Desk.Windows[0].Closed);
  EXPECT_TRUE(Desk.Windows[1].Closed);
}

TEST_F(LintavoWindows, QuestionHasThreeOutcomes) {
  struct Case {
    int answer;
    int result;
  };
  // 0: the window was closed without a choice, which must stop, never continue.
  const std::vector<Case> cases = {{1, 1}, {2, 2}, {3, 3}, {0, 3}};
  for (const Case& c : cases) {
    TMsgDlg question(nullptr);
    question.DlgStyle = 1;
    question.Caption = "Import";
    question.MessageText = "Row 5 failed";
    question.QuestionText = "Go on?";
    // One answer is queued per question, so no answer is left over for the next case.
    Desk.Answers = {c.answer};
    EXPECT_EQ(question.Execute(), c.result) << c.answer;
  }
  ASSERT_EQ(Desk.Choices.size(), cases.size());
  const TChoiceRequest& shown = Desk.Choices.front();
  EXPECT_EQ(shown.Owner, 4711u);
  EXPECT_EQ(shown.Caption, "Import");
  // The message and the question are joined with an empty line between them.
  EXPECT_EQ(shown.Text, "Row 5 failed\n\nGo on?");
  EXPECT_EQ(shown.Buttons.size(), 3u);
}

}  // namespace
