// A person at the offscreen screen, for the tests of the real desktop.
//
// Each time a window or box waits, the next queued step runs; it sends real
// mouse and key events to the window's widgets (QTest), which the desktop
// turns into user actions. A window with no step for it fails the test and is
// given up (its form closes with Cancel, a box or dialog is closed). Every
// window met is checked once against its layout (see CheckWindow), and its
// name remembered; controls it shows later are checked when they show.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QRadioButton>
#include <QTreeWidget>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "gui/QtDesktop.h"

// Every shown control of a form window stands inside the window at the place
// its layout gives, and its texts fit and have glyphs in the font shown.
// Controls in `checked` (by name and text) are passed over, and those
// checked now are added, so a later sheet or step of the window, or a
// caption it changes, is checked when it shows.
inline void CheckWindow(TFormWindow& window, std::set<std::string>& checked) {
  SCOPED_TRACE("window " + window.objectName().toStdString());
  const QRect inside = window.rect();
  auto glyphs = [](const QWidget& w, const QString& text) {
    const QFontMetrics fm(w.font());
    for (uint ch : text.toUcs4())
      if (ch > ' ' && !fm.inFontUcs4(ch)) return false;
    return true;
  };
  for (const auto& [name, widget] : window.ShownWidgets()) {
    SCOPED_TRACE(name);
    if (!widget->isVisibleTo(&window)) continue;  // on a sheet not showing
    const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    // A panel the layout parks left of or above the window (or squeezes to
    // nothing) is not meant to be seen there.
    if (place.isEmpty() || place.x() < 0 || place.y() < 0) continue;
    QString text;
    int room = widget->width();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      text = box->text();
      room -= 20;  // the box itself
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text().remove('&');
      room -= 6;
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      text = group->title();
      room -= 16;
      // A radio group's items, each in its own room.
      for (QRadioButton* item : group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (checked.insert(name + '\n' + item->objectName().toStdString() + '\n' + item->text().toStdString()).second) {
          EXPECT_LE(item->fontMetrics().horizontalAdvance(item->text()), item->width() - 20)
              << "cut off: " << item->text().toStdString();
        }
    }
    // Again when its text changed since.
    if (!checked.insert(name + '\n' + text.toStdString()).second) continue;
    EXPECT_TRUE(inside.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                        << place.height();
    EXPECT_EQ(widget->geometry(), window.PlaceOf(name));
    if (text.isEmpty()) continue;
    EXPECT_TRUE(glyphs(*widget, text)) << text.toStdString();
    int width = 0;
    for (const QString& line : text.split('\n')) width = std::max(width, widget->fontMetrics().horizontalAdvance(line));
    EXPECT_LE(width, room) << "cut off: " << text.toStdString();
  }
}

class TPerson {
 public:
  using TStep = std::function<void(QWidget& window)>;

  explicit TPerson(QtDesktop& desktop) : FDesktop(desktop) {
    desktop.OpenFiles = false;
    desktop.OnWaiting = [this](QWidget* window) { Waiting(*window); };
  }
  ~TPerson() {
    FDesktop.OnWaiting = nullptr;
    for (const auto& step : FSteps) ADD_FAILURE() << "step for " << step.Window << " not used";
  }
  TPerson(const TPerson&) = delete;
  TPerson& operator=(const TPerson&) = delete;

  // A step for the window of that name (a form's Name; "MessageBox",
  // "Choice", "OpenDialog", "SaveDialog", "DirectoryDialog").
  void At(const std::string& window, TStep step) { FSteps.push_back({window, std::move(step)}); }
  // Windows that waited and had no step are given up without a failure.
  bool GiveUpUnexpected = false;
  const std::set<std::string>& Seen() const { return FSeen; }

 private:
  struct TQueued {
    std::string Window;
    TStep Step;
  };

  void Waiting(QWidget& window) {
    ++FWaits;
    const std::string name = window.objectName().toStdString();
    if (auto* form = dynamic_cast<TFormWindow*>(&window)) CheckWindow(*form, FChecked[name]);
    FSeen.insert(name);
    if (FSteps.empty() || FSteps.front().Window != name) {
      auto* box = qobject_cast<QMessageBox*>(&window);
      if (!GiveUpUnexpected)
        ADD_FAILURE() << "window " << name << (box ? " \"" + box->text().toStdString() + "\"" : std::string())
                      << " waits, next step is for "
                      << (FSteps.empty() ? std::string("nobody") : FSteps.front().Window);
      GiveUp(window);
      return;
    }
    TStep step = std::move(FSteps.front().Step);
    FSteps.pop_front();
    const int wait = ++FWaits;
    step(window);
    // A gesture that gave no action leaves the window waiting: give it up.
    QPointer<QWidget> still(&window);
    QTimer::singleShot(3000, &FTimers, [this, wait, still, name] {
      if (wait != FWaits || !still) return;
      ADD_FAILURE() << "the step for " << name << " did nothing";
      GiveUp(*still);
    });
  }

  void GiveUp(QWidget& window) {
    if (dynamic_cast<TFormWindow*>(&window)) FDesktop.GiveUp();
    else if (auto* dialog = qobject_cast<QDialog*>(&window)) dialog->reject();
    else window.close();  // a popup menu
  }

  QtDesktop& FDesktop;
  std::deque<TQueued> FSteps;
  std::set<std::string> FSeen;
  std::map<std::string, std::set<std::string>> FChecked;  // each window's controls checked
  int FWaits = 0;  // the waits met, to tell a new wait from the same
  QObject FTimers;  // ends the pending checks with the person
};

// --- gestures ---

template <class W = QWidget>
W& Widget(QWidget& window, const char* name) {
  W* w = window.findChild<W*>(QString::fromLatin1(name));
  if (!w) throw std::runtime_error(std::string("no widget ") + name + " in " + window.objectName().toStdString());
  return *w;
}

inline void Click(QWidget& window, const char* name) {
  QWidget& w = Widget(window, name);
  // Check boxes and radio buttons take the click on their box.
  const bool box = qobject_cast<QCheckBox*>(&w) != nullptr;
  QTest::mouseClick(&w, Qt::LeftButton, {}, box ? QPoint(6, w.height() / 2) : w.rect().center());
}

inline void ClickRow(QWidget& window, const char* view, int row, Qt::KeyboardModifiers modifiers = {}) {
  QWidget& w = Widget(window, view);
  QRect rect;
  QWidget* viewport = nullptr;
  if (auto* tree = qobject_cast<QTreeWidget*>(&w)) {
    rect = tree->visualItemRect(tree->topLevelItem(row));
    viewport = tree->viewport();
  } else if (auto* table = qobject_cast<QTableWidget*>(&w)) {
    rect = table->visualRect(table->model()->index(row, 0));
    viewport = table->viewport();
  }
  ASSERT_NE(viewport, nullptr) << view;
  QTest::mouseClick(viewport, Qt::LeftButton, modifiers, rect.center());
}

inline void ClickItem(QTreeWidget& view, QTreeWidgetItem* item) {
  view.scrollToItem(item);
  const QRect rect = view.visualItemRect(item);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 30, rect.center().y()));
}

// A click on the tab of a page control.
inline void PickTab(QWidget& window, const char* pages, int index) {
  QTabBar* bar = Widget<QTabWidget>(window, pages).tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// A click on the tree's first node (pre-order) whose text starts with `text`.
inline void PickNode(QWidget& window, const char* tree, const QString& text) {
  auto& view = Widget<QTreeWidget>(window, tree);
  const QList<QTreeWidgetItem*> found = view.findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
  ASSERT_FALSE(found.isEmpty()) << text.toStdString();
  ClickItem(view, found.front());
}

// A click on the tree's node `index` in pre-order.
inline void PickNodeAt(QWidget& window, const char* tree, int index) {
  auto& view = Widget<QTreeWidget>(window, tree);
  for (QTreeWidgetItemIterator it(&view); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == index) return ClickItem(view, *it);
  ADD_FAILURE() << "no node " << index;
}

// A right click on the tree's node `index` (pre-order), with the context
// menu request the window system sends after it.
inline void RightClickNodeAt(QWidget& window, const char* tree, int index) {
  auto& view = Widget<QTreeWidget>(window, tree);
  for (QTreeWidgetItemIterator it(&view); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() != index) continue;
    const QRect rect = view.visualItemRect(*it);
    const QPoint at(rect.left() + 30, rect.center().y());
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &menu);
    return;
  }
  ADD_FAILURE() << "no node " << index;
}

// A click on the item of a popup menu with that text.
inline void ClickMenuItem(QWidget& menu, const QString& text) {
  auto& m = static_cast<QMenu&>(menu);
  for (QAction* a : m.actions())
    if (a->text() == text) return QTest::mouseClick(&m, Qt::LeftButton, {}, m.actionGeometry(a).center());
  ADD_FAILURE() << "no menu item " << text.toStdString();
}

// Keys go to whatever has the focus in the window, as at a keyboard.
inline void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
  QTest::keyClick(target, key, modifiers);
}

// Each character as a key; one no key stands for (Chinese, say) comes as
// its text, as an input method delivers it.
inline void Type(QWidget& window, const QString& text) {
  QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) QTest::keyClick(target, ch.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Chooses the files in Qt's own dialog and accepts it. Its name box is not
// typed into: on the offscreen screen its completion list takes the keys.
inline void ChooseFiles(QWidget& dialog, const QStringList& paths) {
  auto* files = qobject_cast<QFileDialog*>(&dialog);
  ASSERT_NE(files, nullptr);
  ASSERT_FALSE(paths.isEmpty());
  files->setDirectory(QFileInfo(paths.front()).absolutePath());
  QString names;
  for (const QString& p : paths)
    names += paths.size() == 1 ? QFileInfo(p).fileName() : "\"" + QFileInfo(p).fileName() + "\" ";
  files->selectFile(names.trimmed());
  static_cast<QDialog*>(files)->done(QDialog::Accepted);
}

inline void ClickBoxButton(QWidget& box, QMessageBox::StandardButton button) {
  auto* b = qobject_cast<QMessageBox*>(&box)->button(button);
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
}
