// TFormWindow: one form as a window of widgets.
//
// Rules:
// - Every control of the form has a widget at the control's place (Align
//   honoured, tool bars flowing left to right, labels as wide as their
//   text), with its caption, enabled and visible state and contents.
//   Refresh() brings the widgets in line with the components: controls that
//   came or went, moved, changed text, state, z-order, rows or focus, and
//   the window's size and place when the form changed its own. The focused
//   control is marked by a dotted rectangle (edits by their caret).
// - Widgets never act on what a person does. A click, double click, tick,
//   row or node pick, tab pick, menu choice, key or typed text becomes the
//   user action an answer file would give (TUser), handed to `act`; the
//   desktop runs it after the event and then refreshes the window. Every key
//   pressed in the window goes to the form's focused control, so Tab, Enter,
//   Esc and arrows follow the form's rules, not the widgets'.
// - A right click selects the row or node under it (the tree too, so a menu
//   never acts on a node other than the one clicked), then the control's
//   popup menu shows; the item picked is the TUser menu click.
// - The close box is the TUser close; the window itself closes only when
//   the desktop destroys it.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/UserActions.h"

class QAbstractButton;
class QAbstractScrollArea;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolButton;

class TFormWindow : public QDialog {
 public:
  using TAction = std::function<void(TUser&)>;
  // Shows a popup menu at a point and returns the action a person chose.
  using TMenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;

  TFormWindow(TForm& form, QWidget* owner, std::function<void(TAction)> act, TMenuRunner runMenu);
  ~TFormWindow() override;
  TFormWindow(const TFormWindow&) = delete;
  TFormWindow& operator=(const TFormWindow&) = delete;

  TForm& Form() const { return FForm; }
  void Refresh();

  // The widget that shows the control of that name, or nullptr.
  QWidget* WidgetOf(const std::string& name) const;
  // The place a control has in the window, from the layout (tests).
  QRect PlaceOf(const std::string& name) const;
  // Every control shown with a place of its own, by name, with its widget (tests).
  std::vector<std::pair<std::string, QWidget*>> ShownWidgets() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TBinding {
    TControl* Control = nullptr;
    const TControl* Parent = nullptr;
    std::string ClassName;
    std::string Name;
    QPointer<QWidget> Widget;     // at the control's place
    QPointer<QWidget> Container;  // where the children go
    QPointer<QWidget> FocusTarget;
    QRect Place;                  // the last place given
    std::function<void()> Sync;   // contents and state
  };

  void Act(TAction action) { FAct(std::move(action)); }
  void Bind(TControl& control, QWidget* parentWidget);
  void BindChildren(TWinControl& parent);
  class TBuilders;  // which builder a control of each class takes
  void Build(TBinding& b, QWidget* parentWidget);
  // The widget of a control of class C: FormWindow.cpp has a builder for each
  // class the table names.
  template <class C>
  void Build(C* control, TBinding& b, QWidget* parentWidget);
  void ActOnClick(QAbstractButton* button, const std::string& name);  // the click as the control's
  QToolButton* GraphicButton(TBinding& b, QWidget* parentWidget);
  QLineEdit* EditWithButtons(TBinding& b, QWidget* parentWidget);
  void HookView(QAbstractScrollArea* view, TBinding& b);  // mouse events on the viewport are actions
  void Hook(QObject* object, TBinding& b);
  void Prune();
  void Arrange(TWinControl& parent, const QRect& client);
  QRect ClientRect(const TBinding& b) const;
  void SyncMenu();
  void SyncSize();
  void SyncZOrder(TWinControl& parent);
  void ShowFocus(const TBinding* focused);
  void FitTexts();
  void Popup(const std::string& control);
  bool Mouse(TBinding& b, QObject* watched, QEvent* event);
  bool Key(QKeyEvent* event);
  TBinding* Find(const TControl* control) const;

  TForm& FForm;
  std::function<void(TAction)> FAct;
  TMenuRunner FRunMenu;
  std::vector<std::unique_ptr<TBinding>> FBindings;  // parents before children
  std::map<const QObject*, TBinding*> FHooked;       // widgets whose mouse events are actions
  QMenuBar* FMenuBar = nullptr;
  std::string FMenuShape;
  bool FRefreshing = false;
  QWidget* FFocusMark = nullptr;  // owned as a child
  QSize FFormSize;    // the form's size last given to the window
  QPoint FFormPlace;  // the form's place when the window last followed it
};
