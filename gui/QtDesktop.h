// QtDesktop: the desktop for a person at a screen, in Qt Widgets.
//
// Rules:
// - Each form whose modal loop runs is a window (TFormWindow) over the
//   window of its owner, blocking the others. Each time the loop asks for
//   input the window is refreshed from the components and the desktop waits
//   for the person's next gesture; the user action it gives runs once the
//   gesture's event is over (never inside Qt's own event handling), and the
//   loop asks again. The window goes when the form closes.
// - A player (an answer file's scripted desktop) may act instead of the
//   person: the windows then show each of its steps for StepMs, and it
//   answers the boxes and dialogs.
// - Message boxes show their icon and buttons; closing one answers as its
//   close box does (BoxCloseAnswer). A choice shows its own buttons; closing
//   it answers 0. Open and save dialogs take the filter ("text|mask|...",
//   a text that already ends in its masks shown as it is),
//   the start folder and name, the default extension, multiple selection and
//   the overwrite question; the directory dialog shows folders only.
// - Every window stands over its owner's window, or over the window the
//   person works in when its owner is the host's (unseen) window. Progress
//   windows repaint at each update while the work runs (a person's input
//   waits meanwhile). A cursor other than crDefault is the hourglass, but
//   the arrow shows while a window or box waits for the person. The shell's open hands the file to the
//   desktop's viewer unless OpenFiles is off.
// - With a ShotFolder, each window is written as a PNG ("NNN-NAME.png",
//   numbered in order) every time it waits for input, boxes and popup menus
//   ("PopupMenu") too.
// - Texts show in a font with Chinese glyphs when one is installed.
// A QApplication must exist before the desktop is made, or the desktop
// makes one for its lifetime.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gui/FormWindow.h"
#include "platform/vcl/Desktop.h"

class QApplication;
class QTranslator;
class QEventLoop;
class QProgressBar;
class QLabel;

class QtDesktop : public TDesktop {
 public:
  QtDesktop();
  ~QtDesktop() override;
  QtDesktop(const QtDesktop&) = delete;
  QtDesktop& operator=(const QtDesktop&) = delete;

  // A desktop that acts instead of the person (not owned; nullptr: none).
  void SetPlayer(TDesktop* player) { FPlayer = player; }
  int StepMs = 600;
  std::string ShotFolder;
  bool OpenFiles = true;
  // Called from the event loop each time a window or box waits for a person.
  std::function<void(QWidget* window)> OnWaiting;

  // The window of a form that is shown, or nullptr.
  TFormWindow* WindowOf(const TForm& form) const;
  // Ends the wait of the window waiting now without an action: its form is
  // closed as when no input is left.
  void GiveUp();
  // The family that shows Chinese texts, or the default one.
  static QString CjkFontFamily();
  // Qt's own dialogs and buttons (file dialogs, box buttons) in the host's
  // language: "1" Chinese, anything else Qt's English. False when the
  // translation is not installed.
  bool SetLanguage(const std::string& languageId);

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
  struct TProgressWindow;
  // The arrow over the hourglass while a window waits for the person.
  class TArrowWhileWaiting {
   public:
    explicit TArrowWhileWaiting(bool busy);
    ~TArrowWhileWaiting();
    TArrowWhileWaiting(const TArrowWhileWaiting&) = delete;
    TArrowWhileWaiting& operator=(const TArrowWhileWaiting&) = delete;

   private:
    bool FBusy;
  };
  QWidget* OwnerWindow(THandle owner) const;
  void Shot(QWidget& window);
  // Runs a dialog modally, with a shot and OnWaiting once it shows.
  int Exec(QDialog& dialog);
  void Queue(const TForm* form, TFormWindow::TAction action);

  int FArgc = 1;
  std::string FProgramName = "mvtl";
  char* FArgv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> FOwnApp;
  std::unique_ptr<QTranslator> FTranslator;
  TDesktop* FPlayer = nullptr;
  std::map<const TForm*, std::unique_ptr<TFormWindow>> FWindows;
  std::map<const TForm*, std::deque<TFormWindow::TAction>> FQueued;
  std::map<const TForm*, THandle> FOwners;
  std::vector<QEventLoop*> FLoops;  // the waits running, innermost last
  std::map<int, std::unique_ptr<TProgressWindow>> FProgress;
  int FNextProgress = 0;
  int FShots = 0;
  bool FWaitCursor = false;
};
