// ScriptedDesktop: a desktop driven by a script, for tests and for the host's
// answer files.
//
// Rules:
// - Each window that opens takes, each time its modal loop asks for input,
//   the next queued step for it (OnForm: matched by the form's Name, class
//   name or current Caption). A window with no step queued when it opens is
//   unexpected: a failure, and it is closed with Cancel. A window whose steps
//   run out while it is still open is a failure too, and is closed with
//   Cancel. A step whose user action is impossible (EUserAction) is a failure
//   and closes its window with Cancel.
// - Message boxes, choices, file and directory dialogs take the queued
//   answers in order (one queue for all of them). A request that does not fit
//   the next answer (a box when a file dialog was scripted, Yes for an OK box,
//   several files for a single-file dialog) or finds none is a failure and is
//   cancelled: a box answers Cancel when it has that button, No for Yes/No,
//   else OK; a dialog is cancelled; a choice answers 0.
// - Shell opens, progress windows and cursor changes need no answers.
// - Everything is recorded in order with its owner handle and application
//   object. Failures go to OnFailure (a test sets it to ADD_FAILURE, see
//   TestDesktop.h) and into Failures(); answers or steps left unused when the
//   desktop is destroyed are failures too.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vcl/Desktop.h"
#include "platform/vcl/UserActions.h"

struct TDesktopRecord {
  enum TKind { Form, Box, Choice, OpenDialog, SaveDialog, Directory, ShellOpen, Progress, Cursor };
  TKind Kind = Form;
  THandle Owner = 0;
  const TApplication* App = nullptr;
  std::string Name;     // form: its Name; dialog: its filter
  std::string Caption;  // form: caption when it closed; box/choice/dialog: caption or title
  std::string Text;     // box/choice text; shell: the path; directory: the start
  unsigned Flags = 0;   // box: MB_ buttons | icon
  std::vector<std::string> Items;  // choice: buttons; dialogs: chosen files; progress: prompts
  int Result = 0;       // form: modal result; box: the answer; choice: the button; cursor: the cursor
  int Max = 0;          // progress: maximum
  int Position = 0;     // progress: last position
  bool Closed = false;  // progress
  bool Answered = true; // false: no fitting answer was scripted
  std::string Describe() const;
};

class ScriptedDesktop : public TDesktop {
 public:
  using TStep = std::function<void(TUser& user)>;

  ScriptedDesktop() = default;
  ~ScriptedDesktop() override;

  // --- the script ---
  void OnForm(const std::string& window, TStep step);
  void Box(int answer);                        // IDOK, IDCANCEL, IDYES, IDNO
  void Choice(int button);                     // 1-based; 0 closes the window
  void Open(std::vector<std::string> files);   // an open dialog's choice, in order
  // A save dialog's file; with `replace` the box asking to replace the file,
  // when it exists, is answered Yes.
  void Save(const std::string& path, bool replace = false);
  void Directory(const std::string& path);     // a directory dialog's choice
  void Cancel();                               // the next file or directory dialog is cancelled

  // --- what was shown ---
  const std::vector<TDesktopRecord>& Records() const { return FRecords; }
  std::vector<TDesktopRecord> Records(TDesktopRecord::TKind kind) const;
  std::vector<TDesktopRecord> Boxes() const { return Records(TDesktopRecord::Box); }
  std::vector<TDesktopRecord> Forms() const { return Records(TDesktopRecord::Form); }
  const std::vector<std::string>& Failures() const { return FFailures; }
  // Steps and answers not used yet.
  std::vector<std::string> Unused() const;
  // Forgets them, as for a fresh script.
  void DropUnused();
  void Print(std::ostream& out) const;

  std::function<void(const std::string& message)> OnFailure;
  // Called each time a window waits for its next step, before the step runs,
  // so a transcript can show what the window holds then.
  std::function<void(TForm& form)> OnWait;
  void Fail(const std::string& message);

  // --- TDesktop ---
  void FormShown(TForm& form, THandle owner) override;
  bool NextAction(TForm& form) override;
  void FormClosed(TForm& form, int modalResult) override;
  int MessageBox(const TBoxRequest& request) override;
  int Choice(const TChoiceRequest& request) override;
  bool FileDialog(TFileDialogRequest& request) override;
  bool SelectDirectory(TDirectoryRequest& request) override;
  bool ShellOpen(THandle owner, const std::string& path) override;
  int ProgressOpen(const TProgressState& state) override;
  void ProgressUpdate(int id, const TProgressState& state) override;
  void ProgressClose(int id) override;
  void CursorChanged(int cursor) override;

 private:
  struct TFormStep {
    std::string Window;
    TStep Step;
  };
  struct TAnswer {
    enum TKind { Box, Choice, Open, Save, Directory, Cancel };
    TKind Kind;
    int Value = 0;
    std::vector<std::string> Files;
    std::string Describe() const;
  };
  static bool Matches(const TForm& form, const std::string& window);
  bool HasStepFor(const TForm& form) const;
  std::string FormLabel(const TForm& form) const;

  std::deque<TFormStep> FSteps;
  std::deque<TAnswer> FAnswers;
  std::vector<TDesktopRecord> FRecords;
  std::map<const TForm*, size_t> FOpenForms;  // record index of each open form
  std::map<const TForm*, bool> FUnexpected;
  std::map<int, size_t> FProgress;            // record index of each progress window
  int FNextProgress = 0;
  std::vector<std::string> FFailures;
};
