// TerminalDesktop: a desktop for a person at a text terminal.
//
// Rules:
// - Each time a form's modal loop asks for input, the form is printed (its
//   caption and every showing control: name, class, caption or text, state,
//   list contents) and one line is read: the actions of an answer file's form
//   step ("tick cbAll; click btnOK"). A line that does not parse, or whose
//   action is impossible, prints "error: ..." and is asked again; an empty
//   line prints the form again; "?" lists the actions. End of input closes
//   the form with Cancel.
// - A message box reads ok, cancel, yes or no (one of its buttons); a choice
//   reads a button number (0 closes it); an open dialog reads one or more
//   paths (quoted where they hold blanks), a save dialog one, a directory
//   dialog one; an empty line cancels a dialog. Relative names are taken in
//   the dialog's initial directory. End of input answers as closing the
//   window does (Cancel, No for Yes/No, else OK; 0; cancelled).
// - Progress windows print a line for each step that changes the prompt or
//   position. A shell open prints the path and hands it to the desktop's
//   viewer only when the environment has MVTL_OPEN_FILES=1. Cursor changes
//   print nothing.
#pragma once

#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "platform/vcl/Desktop.h"

// Writes what a person sees of `form` now: its caption and every showing
// control, memo lines, list, grid and tree rows numbered from 0.
void PrintForm(TForm& form, std::ostream& out);

class TerminalDesktop : public TDesktop {
 public:
  TerminalDesktop(std::istream& in, std::ostream& out) : FIn(in), FOut(out) {}

  // Writes what a person sees of `form` now (also what NextAction prints).
  void PrintForm(TForm& form);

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
  // Prints `prompt`, reads a line; false at the end of input. A line that is
  // not UTF-8 is refused, naming its number, and asked again.
  bool ReadLine(const std::string& prompt, std::string& line);
  void PrintProgress(const TProgressState& state);

  std::istream& FIn;
  std::ostream& FOut;
  int FLinesRead = 0;  // named when a line is refused
  std::map<int, TProgressState> FProgress;  // what each open progress window printed last
  int FNextProgress = 0;
};
