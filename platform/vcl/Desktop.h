// The desktop: the one place where windows meet a user.
//
// Every modal loop, message box, file or directory dialog, shell "open",
// progress window and cursor change goes through the current desktop, and
// every request names the window that owns it. Tests install a scripted
// desktop; the host installs one fed from an answer file.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/System.h"

class TForm;
class TApplication;

struct TBoxRequest {
  THandle Owner = 0;
  const TApplication* App = nullptr;  // which application object shows the box
  std::string Text;
  std::string Caption;
  unsigned Flags = MB_OK;  // buttons | icon, as the MB_ constants
};

// A question with buttons of its own (the three-outcome question dialog).
struct TChoiceRequest {
  THandle Owner = 0;
  const TApplication* App = nullptr;
  std::string Caption;
  std::string Text;
  std::vector<std::string> Buttons;
};

struct TFileDialogRequest {
  THandle Owner = 0;
  const TApplication* App = nullptr;
  bool Save = false;
  std::string Title;
  std::string Filter;        // "description|mask|description|mask"
  int FilterIndex = 1;
  std::string InitialDir;
  std::string DefaultExt;
  std::string FileName;      // in: proposed name; out: the chosen file (save, or first opened)
  bool MultiSelect = false;
  bool MustExist = false;
  bool OverwritePrompt = false;
  std::vector<std::string> Files;  // out: the chosen files, in the order chosen
};

struct TDirectoryRequest {
  THandle Owner = 0;
  const TApplication* App = nullptr;
  std::string Caption;
  std::string Directory;  // in: start; out: chosen
};

struct TProgressState {
  THandle Owner = 0;
  const TApplication* App = nullptr;
  std::string Caption;
  int Max = 0;
  int Position = 0;
  std::string Prompt;
};

class TDesktop {
 public:
  virtual ~TDesktop() = default;

  // Modal loop of a form: FormShown once, then NextAction until the form has a
  // modal result; NextAction returns false when no input is left for the form
  // (the loop then closes the form with mrCancel). FormClosed ends the loop.
  virtual void FormShown(TForm& form, THandle owner) = 0;
  virtual bool NextAction(TForm& form) = 0;
  virtual void FormClosed(TForm& form, int modalResult) = 0;

  // Returns IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(const TBoxRequest& request) = 0;
  // Returns the 1-based index of the chosen button, 0 when the window was closed.
  virtual int Choice(const TChoiceRequest& request) = 0;
  virtual bool FileDialog(TFileDialogRequest& request) = 0;
  virtual bool SelectDirectory(TDirectoryRequest& request) = 0;
  // The shell's "open" of a file with the program associated with its type.
  virtual bool ShellOpen(THandle owner, const std::string& path) = 0;

  // Progress windows: Open returns an id for Update and Close.
  virtual int ProgressOpen(const TProgressState& state) = 0;
  virtual void ProgressUpdate(int id, const TProgressState& state) = 0;
  virtual void ProgressClose(int id) = 0;

  virtual void CursorChanged(int cursor) = 0;
};

// Whether a box with these flags has the button that gives `answer`.
bool BoxHasButton(unsigned flags, int answer);
// What closing a box with these flags by its close button answers.
int BoxCloseAnswer(unsigned flags);

// The current desktop of the process (the window system has one). Before any
// is installed, a desktop without a user is current: it cancels every window
// and answers every box with its default button.
TDesktop& Desktop();
// Installs `desktop` (not owned) and returns the previous one; nullptr restores
// the desktop without a user.
TDesktop* SetDesktop(TDesktop* desktop);

// Installs a desktop for the lifetime of a scope.
class TDesktopScope {
 public:
  explicit TDesktopScope(TDesktop& desktop) : FPrevious(SetDesktop(&desktop)) {}
  ~TDesktopScope() { SetDesktop(FPrevious); }
  TDesktopScope(const TDesktopScope&) = delete;
  TDesktopScope& operator=(const TDesktopScope&) = delete;

 private:
  TDesktop* FPrevious;
};
