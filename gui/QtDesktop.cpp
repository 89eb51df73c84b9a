/*
 * Shows the program's forms, message boxes, file dialogs and progress windows with Qt and hands
 * back what the person did. A form is driven by FormShown, then NextAction over and over, then
 * FormClosed: NextAction refreshes the window, waits in a local event loop until the window queues
 * an action, and runs it on a TUser once that loop has ended. Modal dialogs go through Exec
 * instead. With a player set, it supplies the actions and answers, while forms and progress
 * windows still appear. The windows, queues and owners are keyed by the form's address, so
 * FormClosed must come before the form is destroyed.
 */
#include "gui/QtDesktop.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Shell.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// "text|mask;mask|text|mask" as the dialog's name filters.
QStringList NameFilters(const std::string& filter) {
  // Texts and masks alternate, so the loop steps by pairs and drops a last text without a mask. An
  // empty filter splits into one empty part and gives an empty list, which FileDialog tests for.
  QStringList parts = Q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(';', ' ');
    // "Submissions (*.inf)|*.inf": the text names its masks already.
    const QString named = " (" + masks + ")";
    // Qt reads the masks from the parentheses, so "All files|*.*" becomes "All files (*.*)".
    out << (parts[i].trimmed().endsWith(named.trimmed()) ? parts[i].trimmed() : parts[i] + named);
  }
  return out;
}

QMessageBox::Icon IconOf(unsigned flags) {
  // The icon is one value inside the mask, not a set of flags, so the masked value is compared
  // whole.
  switch (flags & MB_ICON_MASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// MessageBox uses this both to add buttons and to find the escape button again, so the two agree.
// IDOK takes the default branch.
QMessageBox::StandardButton ButtonOf(int answer) {
  switch (answer) {
    case IDCANCEL: return QMessageBox::Cancel;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

// Room for the size, type and date beside the names: the name column takes
// what the others leave.
void WidenColumns(QFileDialog& dialog) {
  dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 480));
  // The view is found by the object name it has in Qt's own dialog, so callers set
  // DontUseNativeDialog first. Without the view only the size changes.
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return;
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int i = 1; i < header->count(); ++i) header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
}

}  // namespace

// Prompt and Bar are children of Window through its layout and are deleted with it.
struct QtDesktop::TProgressWindow {
  std::unique_ptr<QDialog> Window;
  QLabel* Prompt = nullptr;
  QProgressBar* Bar = nullptr;
};

QString QtDesktop::CjkFontFamily() {
  const QStringList families = QFontDatabase::families();
  // The order is the preference: the first family installed wins. Fonts can be listed only once
  // the application object exists.
  for (const char* wanted : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Zen Hei",
                             "Source Han Sans SC", "Droid Sans Fallback"})
    if (families.contains(QString::fromLatin1(wanted))) return QString::fromLatin1(wanted);
  return QApplication::font().family();
}

QtDesktop::QtDesktop() {
  // An application that already runs is used and not owned. QApplication keeps referring to the
  // argument count and array it is given, so they are members and not locals.
  if (!QApplication::instance()) {
    FArgv[0] = FProgramName.data();
    FOwnApp = std::make_unique<QApplication>(FArgc, FArgv);
  }
  // One look on every machine, so pictures and tests agree with the layouts.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QFont font(CjkFontFamily());
  // A size in pixels keeps the text the same height whatever the screen's DPI, which the layouts
  // rely on.
  font.setPixelSize(12);
  QApplication::setFont(font);
}

QtDesktop::~QtDesktop() {
  FWindows.clear();
  FProgress.clear();
  // The cursor and translator belong to the application, which may outlive this object, so both
  // are taken back here.
  if (FWaitCursor) QApplication::restoreOverrideCursor();
  if (FTranslator) QApplication::removeTranslator(FTranslator.get());
}

bool QtDesktop::SetLanguage(const std::string& languageId) {
  // The old translator goes first, so any id other than "1" returns to Qt's built-in texts. If
  // loading fails, none stays installed.
  if (FTranslator) QApplication::removeTranslator(FTranslator.get());
  FTranslator.reset();
  if (languageId != "1") return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QApplication::installTranslator(translator.get());
  FTranslator = std::move(translator);
  return true;
}

TFormWindow* QtDesktop::WindowOf(const TForm& form) const {
  auto it = FWindows.find(&form);
  return it == FWindows.end() ? nullptr : it->second.get();
}

QWidget* QtDesktop::OwnerWindow(THandle owner) const {
  // The handle of an open form gives that form's window. Otherwise the active modal widget is used
  // only if it is a form's window, so a message box is not taken as owner.
  for (const auto& [form, window] : FWindows)
    if (form->Handle() == owner) return window.get();
  // The host's window is never shown: a window over it stands over the
  // window the person works in, so it cannot hide behind it or be left
  // alone minimised.
  if (QWidget* modal = QApplication::activeModalWidget())
    for (const auto& [form, window] : FWindows)
      if (window.get() == modal) return modal;
  return nullptr;
}

QtDesktop::TArrowWhileWaiting::TArrowWhileWaiting(bool busy) : FBusy(busy) {
  // Override cursors form a stack: the arrow lies over the wait cursor while a person has to
  // answer. FBusy remembers whether one was pushed, so the destructor pops only then.
  if (FBusy) QApplication::setOverrideCursor(Qt::ArrowCursor);
}

QtDesktop::TArrowWhileWaiting::~TArrowWhileWaiting() {
  if (FBusy) QApplication::restoreOverrideCursor();
}

void QtDesktop::Shot(QWidget& window) {
  if (ShotFolder.empty()) return;
  QDir().mkpath(Q(ShotFolder));
  char number[16];
  // The count runs across all windows, so files sort in the order shown, such as
  // "007-MessageBox.png".
  std::snprintf(number, sizeof number, "%03d-", ++FShots);
  const QString name = window.objectName().isEmpty() ? QStringLiteral("window") : window.objectName();
  const QString path = QDir(Q(ShotFolder)).filePath(QString::fromLatin1(number) + name + ".png");
  if (!window.grab().save(path)) std::cerr << "mvtl: cannot write " << path.toStdString() << "\n";
}

int QtDesktop::Exec(QDialog& dialog) {
  // The timer can fire only when exec() runs its loop, so the dialog is already up when it is
  // pictured and OnWaiting may answer it.
  QTimer::singleShot(0, &dialog, [this, &dialog] {
    Shot(dialog);
    if (OnWaiting) OnWaiting(&dialog);
  });
  const TArrowWhileWaiting arrow(FWaitCursor);
  return dialog.exec();
}

void QtDesktop::Queue(const TForm* form, TFormWindow::TAction action) {
  FQueued[form].push_back(std::move(action));
  // Exit code 0 sends the waiting NextAction to its queue. With no loop waiting, the action stays
  // queued and the next call takes it without waiting.
  if (!FLoops.empty()) FLoops.back()->exit(0);
}

void QtDesktop::GiveUp() {
  // Exit code 1 makes NextAction return false even if actions are queued.
  if (!FLoops.empty()) FLoops.back()->exit(1);
}

// --- forms ---

void QtDesktop::FormShown(TForm& form, THandle owner) {
  if (FPlayer) FPlayer->FormShown(form, owner);
  FOwners[&form] = owner;
  auto queue = [this, f = &form](TFormWindow::TAction action) { Queue(f, std::move(action)); };
  auto runMenu = [this](QMenu& menu, const QPoint& at) {
    menu.setObjectName(QStringLiteral("PopupMenu"));
    QTimer::singleShot(0, &menu, [this, &menu] {
      Shot(menu);
      if (OnWaiting) OnWaiting(&menu);
    });
    const TArrowWhileWaiting arrow(FWaitCursor);
    return menu.exec(at);
  };
  auto window = std::make_unique<TFormWindow>(form, OwnerWindow(owner), queue, runMenu);
  FWindows[&form] = std::move(window);
}

bool QtDesktop::NextAction(TForm& form) {
  TFormWindow* window = WindowOf(form);
  if (!window) return false;
  // The refresh comes before the first show, so the window never appears empty, and on later calls
  // it shows what the last action changed.
  window->Refresh();
  if (!window->isVisible()) {
    window->show();
    window->raise();
    window->activateWindow();
  }
  std::deque<TFormWindow::TAction>& queued = FQueued[&form];
  if (FPlayer) {
    QApplication::processEvents();
    Shot(*window);
    // The pause keeps each played step visible for StepMs, with the person's input held back
    // meanwhile.
    QEventLoop pause;
    QTimer::singleShot(StepMs, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    return FPlayer->NextAction(form);
  }
  if (queued.empty()) {
    Shot(*window);
    QEventLoop wait;
    // Queue and GiveUp end the loop pushed last. This one is a local, so its pointer must be
    // popped as soon as exec() returns.
    FLoops.push_back(&wait);
    if (OnWaiting)
      QTimer::singleShot(0, window, [this, window] {
        if (OnWaiting) OnWaiting(window);
      });
    int rc = 0;
    {
      // The inner scope takes the arrow away before the action runs, so the wait cursor is back
      // during the work.
      const TArrowWhileWaiting arrow(FWaitCursor);
      rc = wait.exec();
    }
    FLoops.pop_back();
    if (rc != 0 || queued.empty()) return false;
  }
  // The action leaves the queue before it runs, because it may queue more or close the form, and
  // FormClosed erases this queue. Nothing below touches the queue again.
  TFormWindow::TAction action = std::move(queued.front());
  queued.pop_front();
  TUser user(form);
  try {
    action(user);
  } catch (const EUserAction&) {
    // The control cannot take that now (hidden, disabled, no such row).
    QApplication::beep();
  } catch (const std::exception& e) {
    // A failed action does not end the form: true is returned and the caller can ask for the next
    // one.
    std::cerr << "mvtl: " << e.what() << "\n";
  }
  return true;
}

void QtDesktop::FormClosed(TForm& form, int modalResult) {
  if (FPlayer) FPlayer->FormClosed(form, modalResult);
  FQueued.erase(&form);
  FOwners.erase(&form);
  auto it = FWindows.find(&form);
  if (it == FWindows.end()) return;
  // A window over this one that outlives it (a progress window) stays, on
  // its own now: it is not the closing window's to delete.
  for (QObject* child : it->second->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow()) {
      // setParent() hides a widget, so one that was visible has to be shown again.
      const bool shown = w->isVisible();
      w->setParent(nullptr, w->windowFlags());
      if (shown) w->show();
    }
  FWindows.erase(it);
}

// --- boxes and dialogs ---

int QtDesktop::MessageBox(const TBoxRequest& request) {
  if (FPlayer) return FPlayer->MessageBox(request);
  QMessageBox box(IconOf(request.Flags), Q(request.Caption), Q(request.Text), QMessageBox::NoButton,
                  OwnerWindow(request.Owner));
  box.setObjectName(QStringLiteral("MessageBox"));
  // The order here decides the default button: the first one the box has, so Yes in a box with
  // Yes, No and Cancel.
  const int answers[] = {IDOK, IDYES, IDNO, IDCANCEL};
  bool first = true;
  for (int answer : answers) {
    if (!BoxHasButton(request.Flags, answer)) continue;
    QPushButton* button = box.addButton(ButtonOf(answer));
    if (first) box.setDefaultButton(button);
    first = false;
  }
  // Esc and the close box then give the same answer as the default branch below.
  box.setEscapeButton(box.button(ButtonOf(BoxCloseAnswer(request.Flags))));
  const int shown = Exec(box);
  switch (shown) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return BoxCloseAnswer(request.Flags);
  }
}

int QtDesktop::Choice(const TChoiceRequest& request) {
  if (FPlayer) return FPlayer->Choice(request);
  QDialog dialog(OwnerWindow(request.Owner));
  dialog.setObjectName(QStringLiteral("Choice"));
  dialog.setWindowTitle(Q(request.Caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(Q(request.Text));
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  row->addStretch();
  for (size_t i = 0; i < request.Buttons.size(); ++i) {
    auto* button = new QPushButton(Q(request.Buttons[i]));
    button->setObjectName(QStringLiteral("Choice%1").arg(i + 1));
    button->setAutoDefault(i == 0);
    button->setDefault(i == 0);
    // The result is the button's place counted from 1, so the second button gives 2. Closing the
    // dialog gives 0, Qt's value for a rejected dialog.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, i] { dialog.done(static_cast<int>(i) + 1); });
    row->addWidget(button);
  }
  return Exec(dialog);
}

bool QtDesktop::FileDialog(TFileDialogRequest& request) {
  if (FPlayer) return FPlayer->FileDialog(request);
  QFileDialog dialog(OwnerWindow(request.Owner), Q(request.Title), Q(request.InitialDir));
  dialog.setObjectName(request.Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filters = NameFilters(request.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1, so 2 selects filters[1]. A value out of range leaves the dialog's
    // own choice.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
      dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  }
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // MustExist counts only when opening a single file; without it a name that does not exist yet
  // may be typed.
  if (request.Save) dialog.setFileMode(QFileDialog::AnyFile);
  else if (request.MultiSelect) dialog.setFileMode(QFileDialog::ExistingFiles);
  else dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(Q(request.DefaultExt));
  if (request.Save && !request.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.FileName.empty()) dialog.selectFile(Q(request.FileName));
  WidenColumns(dialog);
  // The request is changed only after a choice, so a cancelled dialog leaves the caller's values
  // alone.
  if (Exec(dialog) != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  request.Files.clear();
  for (const QString& f : chosen) request.Files.push_back(f.toStdString());
  request.FileName = request.Files.front();
  // Back to counting from 1; a filter not in the list keeps the old index.
  const int filter = filters.indexOf(dialog.selectedNameFilter());
  if (filter >= 0) request.FilterIndex = filter + 1;
  return true;
}

bool QtDesktop::SelectDirectory(TDirectoryRequest& request) {
  if (FPlayer) return FPlayer->SelectDirectory(request);
  QFileDialog dialog(OwnerWindow(request.Owner), Q(request.Caption), Q(request.Directory));
  dialog.setObjectName(QStringLiteral("DirectoryDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  WidenColumns(dialog);
  if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  request.Directory = dialog.selectedFiles().front().toStdString();
  return true;
}

bool QtDesktop::ShellOpen(THandle owner, const std::string& path) {
  if (FPlayer) FPlayer->ShellOpen(owner, path);
  // With OpenFiles off nothing is started and the call counts as a success.
  return OpenFiles ? SystemShellOpen(path) : true;
}

// --- progress and cursor ---

int QtDesktop::ProgressOpen(const TProgressState& state) {
  if (FPlayer) FPlayer->ProgressOpen(state);
  auto progress = std::make_unique<TProgressWindow>();
  progress->Window = std::make_unique<QDialog>(OwnerWindow(state.Owner));
  QDialog& window = *progress->Window;
  window.setObjectName(QStringLiteral("Progress"));
  window.setWindowTitle(Q(state.Caption));
  auto* layout = new QVBoxLayout(&window);
  progress->Prompt = new QLabel;
  progress->Bar = new QProgressBar;
  progress->Bar->setMinimumWidth(320);
  layout->addWidget(progress->Prompt);
  layout->addWidget(progress->Bar);
  // show() returns at once, unlike exec(), so the caller goes on working and reports through
  // ProgressUpdate.
  window.show();
  const int id = ++FNextProgress;
  FProgress[id] = std::move(progress);
  ProgressUpdate(id, state);
  return id;
}

void QtDesktop::ProgressUpdate(int id, const TProgressState& state) {
  // The player numbers its own windows the same way, one per open.
  if (FPlayer) FPlayer->ProgressUpdate(id, state);
  auto it = FProgress.find(id);
  if (it == FProgress.end()) return;
  TProgressWindow& p = *it->second;
  p.Prompt->setText(Q(state.Prompt));
  p.Bar->setRange(0, std::max(state.Max, 0));
  // Qt ignores a value above the range, so the position is capped: 12 of 10 shows as 10. A Max of
  // 0 or less gives the range 0 to 0, Qt's busy bar.
  p.Bar->setValue(std::min(state.Position, std::max(state.Max, 0)));
  // The caller's work keeps the event loop from running, so painting is done here. Input is left
  // out so that no click starts an action in the middle of that work.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDesktop::ProgressClose(int id) {
  if (FPlayer) FPlayer->ProgressClose(id);
  FProgress.erase(id);
}

void QtDesktop::CursorChanged(int cursor) {
  if (FPlayer) FPlayer->CursorChanged(cursor);
  const bool wait = cursor != crDefault;
  // Only a change between default and non-default acts, so at most one wait cursor is on the stack
  // and one restore removes it.
  if (wait == FWaitCursor) return;
  FWaitCursor = wait;
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
