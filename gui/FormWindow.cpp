/*
 * Shows a form of the control model as a Qt dialog and turns what a person does there into actions
 * on the model. Each control has a binding to the widget built for its class, usually with a
 * function that copies the control's state into the widget. Refresh brings everything up to date
 * in a fixed order: bindings, menu, places, contents, stacking and focus. Input goes the other
 * way: an event filter on the application and the widgets' signals make TUser actions that name
 * the control. The model holds text, caret, selection and ticks, and the widgets are set from it.
 */
#include "gui/FormWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"

namespace {

// The first installed family of the list wins, so the order is the order of preference. Without
// one of them the system's fixed-pitch font is taken.
QString MonoFontFamily() {
  const QStringList families = QFontDatabase::families();
  for (const char* wanted : {"WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono"})
    if (families.contains(QString::fromLatin1(wanted))) return QString::fromLatin1(wanted);
  return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A layout's font over the one the widget takes from its parent. The
// Chinese system fonts layouts name are fixed-pitch: the mono family stands
// in for them.
void ApplyFont(QWidget& w, const TFont& f) {
  // A font with nothing set leaves the widget's font alone, so the widget goes on following its
  // parent's. Once a single property is given, bold and italic are set both ways, and a control
  // with only a height of its own is not bold under a bold parent.
  if (f.Name.empty() && !f.Height && !f.Bold && !f.Italic) return;
  QFont font = w.font();
  if (!f.Name.empty()) {
    const QString name = Q(f.Name);
    const QStringList fixedPitch = {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("SimSun"),
                                    QStringLiteral("NSimSun")};
    if (fixedPitch.contains(name, Qt::CaseInsensitive)) font.setFamily(MonoFontFamily());
    else if (QFontDatabase::families().contains(name)) font.setFamily(name);
  }
  // A negative height is the size of the characters and is taken as it is, so -12 gives 12 pixels.
  // A positive one is scaled down, 12 to 10; the floor of 1 is for a height of 1, which would give
  // 0, and setPixelSize needs a size above 0.
  if (f.Height < 0) font.setPixelSize(-f.Height);
  else if (f.Height > 0) font.setPixelSize(std::max(1, f.Height * 5 / 6));  // the cell holds the leading too
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  w.setFont(font);
}

TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

// The platform's key for a key a person pressed; 0 for none.
Word VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
  // Qt's codes for letters and digits are the ASCII capitals and digits, which are also the
  // platform's key codes. Plain typing doesn't get here, since Key sends it as text; these serve
  // combinations such as Ctrl+C.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<Word>(key);
  return 0;
}

// The caption as a button or check box shows it: '&' marks the access key
// in both worlds.
QString Caption(const TControl& c) { return Q(c.Caption()); }

// A label shows '&&' as '&' and underlines the access key; plain text here.
QString LabelText(const std::string& caption) {
  // "Sa&ve" becomes "Save" and "R&&D" becomes "R&D": the second '&' of a pair is stepped over, and
  // a single one, even at the very end, is dropped.
  QString out;
  const QString in = Q(caption);
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}

// Writes only a text that differs. On a line edit setText moves the caret to the end and drops the
// selection, which an unchanged text should not cause at each refresh.
template <class W>
void SetText(W* w, const QString& text) {
  if (w->text() != text) w->setText(text);
}

// The edits count characters; QString counts UTF-16 units.
int QtIndex(const QString& text, int chars) {
  // A character outside the basic plane takes two units: in a text of one such character and "b",
  // character index 1 is unit index 2. The loop ends at the text's end, so an index past it gives
  // the length.
  int i = 0;
  for (; i < text.size() && chars > 0; --chars) i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
  return i;
}

int CharIndex(const QString& text, int qtIndex) { return static_cast<int>(text.left(qtIndex).toUcs4().size()); }

// The x in a table's viewport of the gap before character `chars` of the
// text a cell shows.
int CellTextX(const QTableWidget& view, const QModelIndex& cell, const QString& text, int chars) {
  // The text is taken to begin after the style's focus margin and one pixel more. ShowRows places
  // the caret with this and Mouse looks for the clicked gap with it, so the two agree on where a
  // character ends.
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return view.visualRect(cell).left() + margin + view.fontMetrics().horizontalAdvance(text.left(QtIndex(text, chars)));
}

// An edit's text, and while it has the focus its caret and selection: the
// widget never keeps a caret of its own, so what is typed goes where it shows.
void ShowEdit(QLineEdit* w, const TEdit& edit) {
  // The text goes in before the caret, since setText moves the caret itself.
  SetText(w, Q(edit.Text()));
  if (!edit.Focused()) {
    if (w->hasSelectedText()) w->deselect();
    return;
  }
  const QString text = w->text();
  const int caret = QtIndex(text, edit.Caret());
  // The anchor is the end of the selection away from the caret. With a start of 2 and a length of
  // 3, a caret at 2 gives an anchor at 5, and a caret at 5 gives an anchor at 2. The length passed
  // to setSelection is then -3 or 3, and its sign puts the widget's caret on the right side.
  const int anchor =
      QtIndex(text, edit.Caret() == edit.SelStart() ? edit.SelStart() + edit.SelLength() : edit.SelStart());
  if (anchor == caret) w->setCursorPosition(caret);
  else w->setSelection(anchor, caret - anchor);
}

void SetText(QGroupBox* w, const QString& text) {
  if (w->title() != text) w->setTitle(text);
}

// The glyph of a navigator button.
QString NavGlyph(TNavigateBtn b) {
  switch (b) {
    case nbFirst: return QStringLiteral("|◀");
    case nbPrior: return QStringLiteral("◀");
    case nbNext: return QStringLiteral("▶");
    case nbLast: return QStringLiteral("▶|");
    case nbInsert: return QStringLiteral("+");
    case nbDelete: return QStringLiteral("−");
    case nbEdit: return QStringLiteral("▲");
    case nbPost: return QStringLiteral("✓");
    case nbCancel: return QStringLiteral("✗");
    case nbRefresh: return QStringLiteral("↻");
  }
  return QString();
}

// A label, group box or panel: the control's caption as a label shows it.
template <class W>
std::function<void()> ShowsCaption(W* w, const TControl* control) {
  // The function holds bare pointers to both control and widget. It may run only while the control
  // exists, which is why Refresh calls Prune before any Sync.
  return [control, w] { SetText(w, LabelText(control->Caption())); };
}

// A check box or radio button: the control's caption and tick.
template <class C>
std::function<void()> CaptionAndTick(QAbstractButton* w, C* control) {
  // setChecked runs every time because a click toggles the Qt button by itself; this puts the
  // control's own state back.
  return [control, w] {
    SetText(w, Caption(*control));
    w->setChecked(control->Checked());
  };
}

// Bevels and pictures are only drawn: a click goes through to what is below.
QFrame* DrawnFrame(QWidget* parent) {
  auto* w = new QFrame(parent);
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  return w;
}

// One line for each node with its level, state and text, such as "0:2:A" for a top node in state
// 2. Selection isn't in it, so picking another node doesn't make ShowNodes build the tree again.
std::string TreeShape(const TTreeView& tree) {
  std::string shape;
  for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
    shape += std::to_string(n->Level()) + ":" + std::to_string(n->StateIndex()) + ":" + n->Text() + "\n";
  return shape;
}

// Names, captions and the visible, enabled and checked states in one text, which SyncMenu compares
// to see whether the menu bar must be rebuilt. Sub-items stand in braces after their item, so
// moving an item to another level shows up as well.
std::string MenuShape(const TMenuItem& item) {
  std::string shape;
  for (int i = 0; i < item.Count(); ++i) {
    const TMenuItem* m = item.Items(i);
    shape += m->Name() + "|" + m->Caption() + "|" + (m->Visible() ? "v" : "") + (m->Enabled() ? "e" : "") +
             (m->Checked() ? "c" : "") + "{" + MenuShape(*m) + "}";
  }
  return shape;
}

// Fills the menu in the model's order and calls itself for items with sub-items. An invisible item
// is left out with everything below it. pick gets the name of the item chosen: the menu bar clicks
// it at once, a popup only notes it.
void FillMenu(QMenu& qmenu, const TMenuItem& item, const std::function<void(const std::string&)>& pick) {
  for (int i = 0; i < item.Count(); ++i) {
    const TMenuItem* m = item.Items(i);
    if (!m->Visible()) continue;
    if (m->IsLine()) {
      qmenu.addSeparator();
      continue;
    }
    if (m->Count() > 0) {
      FillMenu(*qmenu.addMenu(Q(m->Caption())), *m, pick);
      continue;
    }
    QAction* a = qmenu.addAction(Q(m->Caption()));
    a->setEnabled(m->Enabled());
    if (m->Checked()) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    // The action keeps the name and not the item, so it holds no pointer into a menu that may have
    // changed by the time it is chosen.
    const std::string name = m->Name();
    QObject::connect(a, &QAction::triggered, [pick, name] { pick(name); });
  }
}

// A dotted rectangle over the focused control, as the class library's
// controls draw their focus, so a Tab is seen on every control; it takes no
// mouse events.
class TFocusMark : public QWidget {
 public:
  explicit TFocusMark(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // A pen one pixel wide draws a rectangle one pixel larger than its size, so without the -1 the
    // right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

TFormWindow::TFormWindow(TForm& form, QWidget* owner, std::function<void(TAction)> act, TMenuRunner runMenu)
    : QDialog(owner), FForm(form), FAct(std::move(act)), FRunMenu(std::move(runMenu)) {
  setObjectName(Q(form.Name().empty() ? form.ClassName() : form.Name()));
  setModal(true);
  setWindowModality(Qt::ApplicationModal);
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin) {
    if (form.BorderIcons() & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (form.BorderIcons() & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  }
  setWindowFlags(flags);
  ApplyFont(*this, form.Font());
  // Taking the form's place as already shown keeps the first SyncSize from moving the window; only
  // later changes of Left or Top do.
  FFormPlace = QPoint(form.Left(), form.Top());
  FFocusMark = new TFocusMark(this);
  // The filter sits on the application and not on single widgets, so it also sees events of
  // widgets built later. eventFilter then lets pass what belongs to other windows.
  qApp->installEventFilter(this);
  // Last, because Refresh uses the focus mark and FFormPlace.
  Refresh();
}

// The body of the destructor runs before the members go, so the filter is off before the bindings
// it reads are destroyed.
TFormWindow::~TFormWindow() { qApp->removeEventFilter(this); }

// A search by address alone. The form itself has no binding, so null comes back for it as it does
// for a null pointer or a control not bound yet, and callers have to allow for that.
TFormWindow::TBinding* TFormWindow::Find(const TControl* control) const {
  for (const auto& b : FBindings)
    if (b->Control == control) return b.get();
  return nullptr;
}

QWidget* TFormWindow::WidgetOf(const std::string& name) const {
  for (const auto& b : FBindings)
    if (b->Name == name) return b->Widget;
  return nullptr;
}

QRect TFormWindow::PlaceOf(const std::string& name) const {
  for (const auto& b : FBindings)
    if (b->Name == name) return b->Place;
  return QRect();
}

std::vector<std::pair<std::string, QWidget*>> TFormWindow::ShownWidgets() const {
  std::vector<std::pair<std::string, QWidget*>> out;
  // Pages are placed by their page control; a control the layout gives no
  // size is not meant to be seen.
  for (const auto& b : FBindings)
    if (b->Widget && b->Control->Showing() && !dynamic_cast<const TTabSheet*>(b->Control) &&
        (b->Control->Align() != alNone || (b->Control->Width() > 0 && b->Control->Height() > 0)))
      out.emplace_back(b->Name, b->Widget.data());
  return out;
}

void TFormWindow::closeEvent(QCloseEvent* event) {
  // Qt must not close the window by itself: the request goes to the model as a person's close, and
  // the window stays until it is acted on.
  event->ignore();
  Act([](TUser& user) { user.Close(); });
}

void TFormWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // SyncSize resizes the window inside Refresh, which lands here again; without the flag that
  // would start a second refresh within the first.
  if (!FRefreshing) Refresh();
}

// --- building ---

void TFormWindow::Hook(QObject* object, TBinding& b) { FHooked[object] = &b; }

void TFormWindow::Bind(TControl& control, QWidget* parentWidget) {
  auto b = std::make_unique<TBinding>();
  b->Control = &control;
  // Parent, class and name are copied so that Prune can later tell this control from another one
  // created at the same address.
  b->Parent = control.Parent();
  b->ClassName = control.ClassName();
  b->Name = control.Name();
  // The binding itself stays where it is on the heap when the list grows, so this reference and
  // the pointers in FHooked stay valid; the unique_ptr is empty after the move.
  TBinding& ref = *b;
  FBindings.push_back(std::move(b));
  Build(ref, parentWidget);
  if (ref.Widget) {
    ref.Widget->setObjectName(Q(ref.Name));
    // A widget created under a window already shown starts hidden.
    if (!dynamic_cast<TTabSheet*>(&control)) ref.Widget->show();  // the page control shows its pages
    ApplyFont(*ref.Widget, control.Font());
    if (!ref.FocusTarget) ref.FocusTarget = ref.Widget;
  }
}

// The button is also the connection's context, so the connection ends with it. The action carries
// only the name, no pointer to the control.
void TFormWindow::ActOnClick(QAbstractButton* button, const std::string& name) {
  QObject::connect(button, &QAbstractButton::clicked, button,
                   [this, name] { Act([name](TUser& u) { u.Click(name); }); });
}

// The class library's graphic buttons never take the focus.
QToolButton* TFormWindow::GraphicButton(TBinding& b, QWidget* parent) {
  auto* w = new QToolButton(parent);
  w->setFocusPolicy(Qt::NoFocus);
  ActOnClick(w, b.Name);
  b.Widget = w;
  return w;
}

// An edit with buttons beside it, in one widget; the edit has the focus.
QLineEdit* TFormWindow::EditWithButtons(TBinding& b, QWidget* parent) {
  // The outer widget is what gets placed, named and enabled; the inner edit is hooked, so that
  // clicks on it reach Mouse. The caller adds its buttons and lays the parts out in its Sync.
  auto* w = new QWidget(parent);
  auto* edit = new QLineEdit(w);
  Hook(edit, b);
  b.FocusTarget = edit;
  b.Widget = w;
  return edit;
}

// A scroll area gets its mouse events on the viewport, not on itself, so the viewport is the
// object to be hooked.
void TFormWindow::HookView(QAbstractScrollArea* view, TBinding& b) {
  Hook(view->viewport(), b);
  b.Widget = view;
}

namespace {

// Items fill the columns top to bottom, as the radio group places them.
void PlaceItems(TRadioGroup* group, QGroupBox* w, const QList<QRadioButton*>& buttons) {
  // Five items in two columns make (5 + 2 - 1) / 2 = 3 rows: items 0 to 2 stand in the first
  // column, 3 and 4 in the second. The list must already hold one button per item, which the
  // caller sees to by rebuilding first.
  const int n = group->Items().Count();
  const int cols = std::max(1, group->Columns());
  const int rows = (n + cols - 1) / std::max(1, cols);
  const int top = 16, height = std::max(1, w->height() - top - 4);
  const int colWidth = std::max(1, (w->width() - 12) / cols);
  const int rowHeight = rows ? std::max(18, height / rows) : 18;
  for (int i = 0; i < n; ++i) {
    const int col = rows ? i / rows : 0, row = rows ? i % rows : 0;
    buttons[i]->setGeometry(8 + col * colWidth, top + row * rowHeight, colWidth - 4, std::min(rowHeight, 20));
    buttons[i]->setChecked(i == group->ItemIndex());
    // An item wider than its column: cut, and whole as the tooltip.
    const QString item = Q(group->Items()[i]);
    const QFontMetrics fm = buttons[i]->fontMetrics();
    // In a column 120 wide a text may take 120 - 4 - 22 = 94 pixels before it is cut. The shown
    // text can thus differ from the item, which is why the button also keeps the full item in a
    // property.
    const bool cut = fm.horizontalAdvance(item) > colWidth - 4 - 22;
    SetText(buttons[i], cut ? fm.elidedText(item, Qt::ElideRight, colWidth - 4 - 22) : item);
    buttons[i]->setToolTip(cut ? item : QString());
  }
}

void ShowLines(TMemo* memo, QPlainTextEdit* w) {
  QStringList lines;
  for (const std::string& l : memo->Lines()) lines << Q(l);
  const QString text = lines.join('\n');
  // An unchanged text is left alone, because setPlainText would reset the scroll position and the
  // caret.
  if (w->toPlainText() != text) {
    w->setPlainText(text);
    w->moveCursor(QTextCursor::End);  // a log shows its last lines
  }
  w->setReadOnly(memo->ReadOnly());
  // Where typing goes in a memo a person writes in.
  if (!memo->ReadOnly() && memo->Focused()) {
    auto at = [w](const TMemo::TPlace& p) {
      const QTextBlock block = w->document()->findBlockByNumber(p.Line);
      return block.isValid() ? block.position() + QtIndex(block.text(), p.Col) : 0;
    };
    QTextCursor cursor(w->document());
    // First the anchor, then the caret with KeepAnchor: the order gives the selection its
    // direction, with the caret on the model's side.
    cursor.setPosition(at(memo->Anchor()));
    cursor.setPosition(at(memo->Caret()), QTextCursor::KeepAnchor);
    if (w->textCursor() != cursor) w->setTextCursor(cursor);
  }
}

void ShowItems(TListView* list, QTreeWidget* w) {
  TListColumns& columns = list->Columns();
  const int ncols = std::max(1, columns.Count());
  if (w->columnCount() != ncols) w->setColumnCount(ncols);
  QStringList titles;
  for (int i = 0; i < columns.Count(); ++i) titles << Q(columns[i]->Caption());
  if (w->headerItem()->text(0) != (titles.isEmpty() ? QString() : titles[0]) || w->columnCount() != ncols ||
      (titles.size() > 1 && w->headerItem()->text(1) != titles[1])) {
    // Widths are set along with the titles only, so a column a person has dragged keeps its width
    // at later refreshes.
    w->setHeaderLabels(titles);
    for (int i = 0; i < columns.Count(); ++i) w->setColumnWidth(i, columns[i]->Width());
  }
  // Surplus rows go from the end and the others are overwritten in place, which keeps the scroll
  // position that a full rebuild would lose.
  TListItems& items = list->Items();
  while (w->topLevelItemCount() > items.Count()) delete w->takeTopLevelItem(w->topLevelItemCount() - 1);
  for (int i = 0; i < items.Count(); ++i) {
    QTreeWidgetItem* row = w->topLevelItem(i);
    if (!row) {
      row = new QTreeWidgetItem(w);
    }
    const TListItem* item = items[i];
    if (row->text(0) != Q(item->Caption())) row->setText(0, Q(item->Caption()));
    // The caption is column 0, so sub-item s goes to column s + 1. The loop after this one clears
    // what an earlier item left in a reused row: with one sub-item and four columns, columns 2 and
    // 3.
    for (int s = 0; s < item->SubItems().Count() && s + 1 < ncols; ++s)
      if (row->text(s + 1) != Q(item->SubItems()[s])) row->setText(s + 1, Q(item->SubItems()[s]));
    for (int s = item->SubItems().Count() + 1; s < ncols; ++s)
      if (!row->text(s).isEmpty()) row->setText(s, QString());
    if (list->Checkboxes()) row->setCheckState(0, item->Checked() ? Qt::Checked : Qt::Unchecked);
    if (row->isSelected() != item->Selected()) row->setSelected(item->Selected());
  }
  if (TListItem* focused = list->ItemFocused()) {
    QTreeWidgetItem* row = w->topLevelItem(focused->Index());
    if (row && w->currentItem() != row) {
      // NoUpdate moves the current row without touching the selection, which was just set row by
      // row from the model.
      w->selectionModel()->setCurrentIndex(w->indexFromItem(row), QItemSelectionModel::NoUpdate);
    }
  }
}

// The tree is built again only when its nodes changed (`shape` is the last
// TreeShape shown); selection follows every time.
void ShowNodes(TTreeView* tree, QTreeWidget* w, std::string* shape) {
  const std::string now = TreeShape(*tree);
  std::vector<QTreeWidgetItem*> rows;
  if (now != *shape) {
    *shape = now;
    w->clear();
    std::vector<QTreeWidgetItem*> parents;
    int index = 0;
    for (TTreeNode* n = tree->Items().GetFirstNode(); n; n = n->GetNext(), ++index) {
      const int depth = n->Level();
      // Cuts the chain back to the node's ancestors: for a node of level 2 the entries of levels 0
      // and 1 remain, and the last is its parent. This relies on a node coming after its parent in
      // the walk.
      parents.resize(static_cast<size_t>(depth));
      auto* item = parents.empty() ? new QTreeWidgetItem(w) : new QTreeWidgetItem(parents.back());
      item->setText(0, Q(n->Text()));
      // The node's number in the walk, which Mouse reads to tell the model which node was clicked.
      item->setData(0, Qt::UserRole, index);
      if (n->StateIndex() == kNodeMarked || n->StateIndex() == kNodeUnmarked)
        item->setCheckState(0, n->StateIndex() == kNodeMarked ? Qt::Checked : Qt::Unchecked);
      parents.push_back(item);
    }
    w->expandAll();
  }
  // The iterator walks parents before children, the order the rows were built in, so it stays in
  // step with the model's nodes.
  QTreeWidgetItemIterator it(w);
  for (TTreeNode* n = tree->Items().GetFirstNode(); n && *it; n = n->GetNext(), ++it) {
    if ((*it)->isSelected() != n->Selected()) (*it)->setSelected(n->Selected());
    // Scrolling only when the current node changes lets a person scroll away from it between
    // refreshes.
    if (n->Selected() && w->currentItem() != *it) {
      w->selectionModel()->setCurrentIndex(w->indexFromItem(*it), QItemSelectionModel::NoUpdate);
      w->scrollToItem(*it);
    }
  }
}

void ShowRows(TwwDBGrid* grid, QTableWidget* w, QWidget* caret) {
  const std::vector<TwwGridColumn> columns = grid->Columns();
  const std::vector<TwwGridRow> rows = grid->ShownRows();
  // Column widths of the model count digits: a width of 10 with digits 7 pixels wide gives 10 * 7
  // + 6 = 76 pixels.
  const int digit = w->fontMetrics().horizontalAdvance('0');
  if (w->columnCount() != static_cast<int>(columns.size())) w->setColumnCount(static_cast<int>(columns.size()));
  for (size_t i = 0; i < columns.size(); ++i) {
    const int col = static_cast<int>(i);
    QTableWidgetItem* title = w->horizontalHeaderItem(col);
    if (!title || title->text() != Q(columns[i].Title)) {
      w->setHorizontalHeaderItem(col, new QTableWidgetItem(Q(columns[i].Title)));
      w->setColumnWidth(col, columns[i].Width * digit + 6);
    }
  }
  w->horizontalHeader()->setVisible(grid->Options() & dgTitles);
  w->verticalHeader()->setVisible(grid->Options() & dgIndicator);
  if (w->rowCount() != static_cast<int>(rows.size())) w->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    for (size_t i = 0; i < rows[r].Cells.size() && i < columns.size(); ++i) {
      QString text = Q(rows[r].Cells[i]);
      // The cell being edited shows the text as typed so far, not the stored value.
      if (rows[r].Current && grid->EditorMode() && static_cast<int>(i) == grid->SelectedIndex())
        text = Q(grid->EditText());
      QTableWidgetItem* cell = w->item(row, static_cast<int>(i));
      if (!cell) w->setItem(row, static_cast<int>(i), cell = new QTableWidgetItem);
      if (cell->text() != text) cell->setText(text);
      if (cell->isSelected() != rows[r].Selected) cell->setSelected(rows[r].Selected);
    }
    QTableWidgetItem* mark = w->verticalHeaderItem(row);
    const QString indicator = rows[r].Current ? QStringLiteral("▶") : QString();
    if (!mark) w->setVerticalHeaderItem(row, mark = new QTableWidgetItem);
    if (mark->text() != indicator) mark->setText(indicator);
    if (rows[r].Current && w->currentRow() != row) {
      w->selectionModel()->setCurrentIndex(w->model()->index(row, std::max(0, grid->SelectedIndex())),
                                           QItemSelectionModel::NoUpdate);
      w->scrollTo(w->model()->index(row, 0));
    }
  }
  // Stays empty unless the grid is being edited and the current row is among those shown; an empty
  // rectangle hides the caret. Otherwise it is one pixel wide, at the gap the model's caret stands
  // in, and 2 pixels short of the cell at top and bottom.
  QRect mark;
  for (size_t r = 0; r < rows.size() && grid->EditorMode(); ++r) {
    if (!rows[r].Current) continue;
    const QModelIndex index = w->model()->index(static_cast<int>(r), grid->SelectedIndex());
    const QRect cell = w->visualRect(index);
    const int x = CellTextX(*w, index, Q(grid->EditText()), grid->EditCaret());
    mark = QRect(x, cell.top() + 2, 1, std::max(1, cell.height() - 4));
  }
  caret->setVisible(!mark.isEmpty());
  if (!mark.isEmpty()) {
    caret->setGeometry(mark);
    caret->raise();
  }
}

void ShowCells(TStringGrid* sg, QTableWidget* w) {
  if (w->rowCount() != sg->RowCount()) w->setRowCount(sg->RowCount());
  if (w->columnCount() != sg->ColCount()) w->setColumnCount(sg->ColCount());
  for (int col = 0; col < sg->ColCount(); ++col) {
    if (w->columnWidth(col) != sg->ColWidths(col)) w->setColumnWidth(col, sg->ColWidths(col));
    // The model's cells are addressed by column and row, the widget's by row and column.
    for (int row = 0; row < sg->RowCount(); ++row) {
      QTableWidgetItem* cell = w->item(row, col);
      if (!cell) {
        w->setItem(row, col, cell = new QTableWidgetItem);
        if (col < sg->FixedCols() || row < sg->FixedRows()) cell->setBackground(w->palette().button());
      }
      if (cell->text() != Q(sg->Cells(col, row))) cell->setText(Q(sg->Cells(col, row)));
    }
  }
  if (w->currentRow() != sg->Row() || w->currentColumn() != sg->Col()) w->setCurrentCell(sg->Row(), sg->Col());
}

}  // namespace

// A sheet is added to its page control's tabs, which are there already because a parent is bound
// before its children. The index is held to the number of tabs present, as a sheet may be bound
// before others with a lower index. Without a tab widget the sheet is an ordinary child, and its
// Sync does nothing.
template <>
void TFormWindow::Build(TTabSheet* page, TBinding& b, QWidget* parent) {
  TBinding* pc = Find(page->PageControl());
  auto* tabs = pc ? qobject_cast<QTabWidget*>(pc->Widget.data()) : nullptr;
  auto* w = new QWidget;
  if (tabs)
    tabs->insertTab(std::min(page->PageIndex(), tabs->count()), w, Caption(*page));
  else
    w->setParent(parent);
  b.Widget = w;
  b.Container = w;
  b.Sync = [page, tabs, w] {
    if (!tabs) return;
    const int i = tabs->indexOf(w);
    if (i < 0) return;
    if (tabs->tabText(i) != Caption(*page)) tabs->setTabText(i, Caption(*page));
    tabs->setTabVisible(i, page->TabVisible());
  };
}

template <>
void TFormWindow::Build(TPageControl* pages, TBinding& b, QWidget* parent) {
  auto* w = new QTabWidget(parent);
  w->setFocusPolicy(Qt::StrongFocus);
  b.Widget = w;
  b.Container = nullptr;  // the sheets go in as pages
  // tabBarClicked comes from a click only, not from the setCurrentIndex in Sync, so showing the
  // active page is not taken for a person's choice. A click beside the tabs gives -1.
  QObject::connect(w, &QTabWidget::tabBarClicked, w, [this, name = b.Name](int index) {
    if (index >= 0) Act([name, index](TUser& u) { u.PickTab(name, index); });
  });
  b.Sync = [pages, w] {
    // Pages are matched by object name, which Bind sets to the sheet's name. If no page is active
    // the widget is left as it is.
    TTabSheet* active = pages->ActivePage();
    for (int i = 0; i < w->count(); ++i)
      if (active && w->widget(i)->objectName() == Q(active->Name()) && w->currentIndex() != i) w->setCurrentIndex(i);
  };
}

template <>
void TFormWindow::Build(TwwNavButton* nav, TBinding& b, QWidget* parent) {
  QToolButton* w = GraphicButton(b, parent);
  w->setText(NavGlyph(nav->Style()));
  b.Sync = [nav, w] {
    if (!nav->Caption().empty()) SetText(w, Caption(*nav));
    w->setToolTip(Q(nav->Hint()));
  };
}

template <>
void TFormWindow::Build(TButton* button, TBinding& b, QWidget* parent) {
  auto* w = new QPushButton(parent);
  // Qt lets buttons in a dialog become the default one when they get the focus; here only the
  // control's Default decides.
  w->setAutoDefault(false);
  ActOnClick(w, b.Name);
  b.Sync = [button, w] {
    SetText(w, Caption(*button));
    w->setDefault(button->Default());
  };
  b.Widget = w;
}

template <>
void TFormWindow::Build(TCheckBox* box, TBinding& b, QWidget* parent) {
  auto* w = new QCheckBox(parent);
  ActOnClick(w, b.Name);
  b.Sync = CaptionAndTick(w, box);
  b.Widget = w;
}

template <>
void TFormWindow::Build(TRadioButton* radio, TBinding& b, QWidget* parent) {
  auto* w = new QRadioButton(parent);
  // With Qt's own exclusion a click would clear the neighbours, and Sync could not clear a ticked
  // button. Which buttons are ticked is the model's decision.
  w->setAutoExclusive(false);
  ActOnClick(w, b.Name);
  b.Sync = CaptionAndTick(w, radio);
  b.Widget = w;
}

template <>
void TFormWindow::Build(TRadioGroup* group, TBinding& b, QWidget* parent) {
  auto* w = new QGroupBox(parent);
  b.Widget = w;
  b.Sync = [this, group, w, name = b.Name] {
    SetText(w, LabelText(group->Caption()));
    // The buttons are rebuilt only when their number or texts differ from the items. The
    // comparison uses the property and not the shown text, since PlaceItems may have cut that.
    QList<QRadioButton*> buttons = w->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    const int n = group->Items().Count();
    bool same = buttons.size() == n;
    for (int i = 0; same && i < n; ++i) same = buttons[i]->property("item").toString() == Q(group->Items()[i]);
    if (!same) {
      qDeleteAll(buttons);
      buttons.clear();
      for (int i = 0; i < n; ++i) {
        auto* r = new QRadioButton(Q(group->Items()[i]), w);
        r->setProperty("item", Q(group->Items()[i]));
        r->setAutoExclusive(false);
        r->setObjectName(Q(name + "." + std::to_string(i)));
        QObject::connect(r, &QRadioButton::clicked, r,
                         [this, name, i] { Act([name, i](TUser& u) { u.Select(name, i); }); });
        r->show();
        buttons.push_back(r);
      }
    }
    PlaceItems(group, w, buttons);
  };
  b.Container = w;
}

template <>
void TFormWindow::Build(TSpinEdit* spin, TBinding& b, QWidget* parent) {
  QLineEdit* edit = EditWithButtons(b, parent);
  QWidget* w = b.Widget;
  auto* up = new QToolButton(w);
  auto* down = new QToolButton(w);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  up->setFocusPolicy(Qt::NoFocus);
  down->setFocusPolicy(Qt::NoFocus);
  // The two arrows share one action with a step of 1 or -1. It looks the edit up by name when it
  // runs and holds no pointer to it.
  auto step = [this, name = b.Name](int n) {
    Act([name, n](TUser& u) {
      auto& edit = u.Get<TSpinEdit>(name);
      u.Act(edit, [&] { edit.UserStep(n); });
    });
  };
  QObject::connect(up, &QToolButton::clicked, up, [step] { step(1); });
  QObject::connect(down, &QToolButton::clicked, down, [step] { step(-1); });
  b.Sync = [spin, w, edit, up, down] {
    // The arrows share a strip 16 wide on the right. With an odd height the lower one gets the
    // extra pixel: 21 splits into 10 and 11.
    const int bw = 16, h = w->height();
    edit->setGeometry(0, 0, std::max(1, w->width() - bw), h);
    up->setGeometry(w->width() - bw, 0, bw, h / 2);
    down->setGeometry(w->width() - bw, h / 2, bw, h - h / 2);
    ShowEdit(edit, *spin);
    edit->setReadOnly(spin->ReadOnly());
  };
}

template <>
void TFormWindow::Build(TComboEdit* comboEdit, TBinding& b, QWidget* parent) {
  QLineEdit* edit = EditWithButtons(b, parent);
  QWidget* w = b.Widget;
  auto* button = new QToolButton(w);
  button->setText(QStringLiteral("…"));
  button->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button, &QToolButton::clicked, button,
                   [this, name = b.Name] { Act([name](TUser& u) { u.ClickEditButton(name); }); });
  b.Sync = [comboEdit, w, edit, button] {
    const int bw = std::min(w->height(), 22);
    edit->setGeometry(0, 0, std::max(1, w->width() - bw), w->height());
    button->setGeometry(w->width() - bw, 0, bw, w->height());
    ShowEdit(edit, *comboEdit);
    // A combo edit without direct input shows as read-only too, even if its ReadOnly is off.
    edit->setReadOnly(comboEdit->ReadOnly() || !comboEdit->DirectInput());
  };
}

template <>
void TFormWindow::Build(TEdit* edit, TBinding& b, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  Hook(w, b);
  b.Widget = w;
  b.Sync = [edit, w] {
    ShowEdit(w, *edit);
    w->setReadOnly(edit->ReadOnly());
    w->setEchoMode(edit->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
  };
}

template <>
void TFormWindow::Build(TMemo* memo, TBinding& b, QWidget* parent) {
  auto* w = new QPlainTextEdit(parent);
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Logs and reports line up by display width: a fixed-pitch font whose
  // Chinese characters are two columns wide.
  QFont mono(MonoFontFamily());
  // Only the starting font: Bind applies the control's own afterwards, when the layout gives one.
  mono.setPixelSize(12);
  w->setFont(mono);
  HookView(w, b);
  b.Sync = [memo, w] { ShowLines(memo, w); };
}

template <>
void TFormWindow::Build(TLabel* label, TBinding& b, QWidget* parent) {
  auto* w = new QLabel(parent);
  b.Widget = w;
  b.Sync = ShowsCaption(w, label);
}

template <>
void TFormWindow::Build(TComboBox* combo, TBinding& b, QWidget* parent) {
  auto* w = new QComboBox(parent);
  w->setEditable(combo->Style() == csDropDown || combo->Style() == csSimple);
  if (w->lineEdit()) Hook(w->lineEdit(), b);
  // activated is sent for a person's choice only, so the setCurrentIndex in Sync starts no action.
  QObject::connect(w, QOverload<int>::of(&QComboBox::activated), w,
                   [this, name = b.Name](int index) { Act([name, index](TUser& u) { u.Select(name, index); }); });
  b.Widget = w;
  b.Sync = [combo, w] {
    bool same = w->count() == combo->Items().Count();
    for (int i = 0; same && i < w->count(); ++i) same = w->itemText(i) == Q(combo->Items()[i]);
    if (!same) {
      w->clear();
      for (const std::string& item : combo->Items()) w->addItem(Q(item));
    }
    // An index of -1 shows no item. This goes before the text, because changing the index also
    // rewrites the text of an editable combo.
    w->setCurrentIndex(combo->ItemIndex());
    if (w->isEditable()) {
      SetText(w->lineEdit(), Q(combo->Text()));
      w->lineEdit()->setCursorPosition(static_cast<int>(w->lineEdit()->text().size()));  // typing goes on at the end
    }
  };
}

template <>
void TFormWindow::Build(TListView* list, TBinding& b, QWidget* parent) {
  auto* w = new QTreeWidget(parent);
  w->setRootIsDecorated(false);
  w->setUniformRowHeights(true);
  w->setSelectionMode(QAbstractItemView::ExtendedSelection);
  w->setSelectionBehavior(QAbstractItemView::SelectRows);
  w->setHeaderHidden(list->ViewStyle() != vsReport);
  HookView(w, b);
  b.Sync = [list, w] { ShowItems(list, w); };
}

template <>
void TFormWindow::Build(TTreeView* tree, TBinding& b, QWidget* parent) {
  auto* w = new QTreeWidget(parent);
  w->setHeaderHidden(true);
  w->setColumnCount(1);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  HookView(w, b);
  // The last shape shown must live as long as Sync and be shared by its copies, hence a shared_ptr
  // held by the function.
  auto shape = std::make_shared<std::string>();
  b.Sync = [tree, w, shape] { ShowNodes(tree, w, shape.get()); };
}

template <>
void TFormWindow::Build(TwwDBGrid* grid, TBinding& b, QWidget* parent) {
  auto* w = new QTableWidget(parent);
  w->setSelectionMode(QAbstractItemView::MultiSelection);
  w->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Editing happens in the model; Qt's own cell editor would hold a text the model does not know.
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->verticalHeader()->setDefaultSectionSize(18);
  w->verticalHeader()->setFixedWidth(14);
  HookView(w, b);
  // The caret of the cell being edited.
  auto* caret = new QWidget(w->viewport());
  // A child of the viewport, so the rectangles visualRect gives can be used as they are; it lets
  // clicks through to the cell.
  caret->setAttribute(Qt::WA_TransparentForMouseEvents);
  caret->setAutoFillBackground(true);
  caret->setBackgroundRole(QPalette::WindowText);
  caret->hide();
  b.Sync = [grid, w, caret] { ShowRows(grid, w, caret); };
}

template <>
void TFormWindow::Build(TStringGrid* sg, TBinding& b, QWidget* parent) {
  auto* w = new QTableWidget(parent);
  w->horizontalHeader()->hide();
  w->verticalHeader()->hide();
  w->verticalHeader()->setDefaultSectionSize(20);
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  HookView(w, b);
  b.Sync = [sg, w] { ShowCells(sg, w); };
}

template <>
void TFormWindow::Build(TFileListBox* files, TBinding& b, QWidget* parent) {
  auto* w = new QListWidget(parent);
  w->setSelectionMode(QAbstractItemView::ExtendedSelection);
  HookView(w, b);
  b.Sync = [files, w] {
    bool same = w->count() == files->Count();
    for (int i = 0; same && i < w->count(); ++i) same = w->item(i)->text() == Q(files->Items()[static_cast<size_t>(i)]);
    if (!same) {
      w->clear();
      for (const std::string& f : files->Items()) w->addItem(Q(f));
    }
    for (int i = 0; i < w->count(); ++i)
      if (w->item(i)->isSelected() != files->Selected(i)) w->item(i)->setSelected(files->Selected(i));
  };
}

template <>
void TFormWindow::Build(TDirectoryListBox* dirs, TBinding& b, QWidget* parent) {
  auto* w = new QListWidget(parent);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  HookView(w, b);
  b.Sync = [dirs, w] {
    // Row 0 is the current directory, row 1 the way up, and the subdirectories follow from row 2.
    // Mouse relies on these positions.
    QStringList rows;
    rows << Q(dirs->Directory()) << QStringLiteral("..");
    for (const std::string& d : dirs->Items()) rows << Q(d);
    bool same = w->count() == rows.size();
    for (int i = 0; same && i < w->count(); ++i) same = w->item(i)->text() == rows[i];
    if (!same) {
      w->clear();
      w->addItems(rows);
      w->item(0)->setFlags(Qt::ItemIsEnabled);
    }
  };
}

template <>
void TFormWindow::Build(TDriveComboBox*, TBinding& b, QWidget* parent) {
  auto* w = new QComboBox(parent);
  w->addItem(QStringLiteral("/"));
  b.Widget = w;
}

template <>
void TFormWindow::Build(TProgressBar* bar, TBinding& b, QWidget* parent) {
  auto* w = new QProgressBar(parent);
  w->setTextVisible(false);
  b.Widget = w;
  b.Sync = [bar, w] {
    // The range first: QProgressBar ignores a value outside its range.
    w->setRange(bar->Min(), bar->Max());
    w->setValue(bar->Position());
  };
}

template <>
void TFormWindow::Build(TStatusBar* status, TBinding& b, QWidget* parent) {
  auto* w = new QLabel(parent);
  w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  b.Widget = w;
  b.Sync = [status, w] { SetText(w, Q(status->SimpleText())); };
}

template <>
void TFormWindow::Build(TSpeedButton* speed, TBinding& b, QWidget* parent) {
  QToolButton* w = GraphicButton(b, parent);
  w->setCheckable(true);
  b.Sync = [speed, w] {
    SetText(w, Caption(*speed));
    w->setChecked(speed->Down());
    w->setToolTip(Q(speed->Hint()));
  };
}

template <>
void TFormWindow::Build(TToolButton* tool, TBinding& b, QWidget* parent) {
  QToolButton* w = GraphicButton(b, parent);
  w->setAutoRaise(true);
  w->setCheckable(tool->Style() == tbsCheck);
  b.Sync = [tool, w] {
    const bool separator = tool->Style() == tbsSeparator || tool->Style() == tbsDivider;
    // Refresh does not set the enabled state of tool buttons, because a separator must stay
    // disabled even when its control is enabled.
    w->setEnabled(!separator && tool->Enabled());
    SetText(w, separator ? QString() : Caption(*tool));
    w->setChecked(tool->Down());
    w->setToolTip(Q(tool->Hint()));
  };
}

template <>
void TFormWindow::Build(TBevel*, TBinding& b, QWidget* parent) {
  QFrame* w = DrawnFrame(parent);
  w->setFrameStyle(QFrame::Box | QFrame::Sunken);
  b.Widget = w;
}

template <>
void TFormWindow::Build(TImage*, TBinding& b, QWidget* parent) {
  b.Widget = DrawnFrame(parent);
}

template <>
void TFormWindow::Build(TGroupBox* groupBox, TBinding& b, QWidget* parent) {
  auto* w = new QGroupBox(parent);
  w->setAutoFillBackground(true);
  b.Widget = w;
  b.Container = w;
  b.Sync = ShowsCaption(w, groupBox);
}

// Tool bars, navigators and any other container: a frame with the caption in
// its middle, as a panel shows it.
template <>
void TFormWindow::Build(TWinControl* win, TBinding& b, QWidget* parent) {
  auto* w = new QLabel(parent);
  w->setAlignment(Qt::AlignCenter);
  // Opaque, as panels are: a form may stack them and bring one to the front.
  w->setAutoFillBackground(true);
  b.Widget = w;
  b.Container = w;
  b.Sync = ShowsCaption(w, win);
}

template <>
void TFormWindow::Build(TPanel* panel, TBinding& b, QWidget* parent) {
  // The general builder makes a QLabel, sets it as the container and gives it its Sync; the cast
  // below is valid only because of that.
  Build<TWinControl>(panel, b, parent);
  static_cast<QLabel*>(b.Widget.data())->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Hook(b.Widget, b);  // a form may handle a click on a panel (a strip that opens a side panel)
}

// A control of a class no widget knows: its caption in a frame, so it is
// seen and can be clicked.
template <>
void TFormWindow::Build(TControl* control, TBinding& b, QWidget* parent) {
  auto* w = new QPushButton(parent);
  w->setFlat(true);
  ActOnClick(w, b.Name);
  b.Widget = w;
  b.Sync = [control, w] { SetText(w, Caption(*control)); };
}

// The widget builders by control class. A control takes the first class it
// is an instance of, so a class comes before those it derives from: the spin
// and combo edits before the edit, the panel before any other container, and
// any control last.
class TFormWindow::TBuilders {
 public:
  // Adds a builder that tries one class: for a control of another class the cast gives null and
  // the builder returns false, so the next is tried. Otherwise the static type C chooses the Build
  // that runs. The lambda captures nothing, which lets it be stored as a plain function pointer.
  template <class C>
  TBuilders& Add() {
    FBuilders.push_back([](TFormWindow& window, TBinding& b, QWidget* parent) {
      auto* control = dynamic_cast<C*>(b.Control);
      if (control) window.Build(control, b, parent);
      return control != nullptr;
    });
    return *this;
  }

  void Build(TFormWindow& window, TBinding& b, QWidget* parent) const {
    for (const TBuilder& build : FBuilders)
      if (build(window, b, parent)) return;
  }

 private:
  using TBuilder = bool (*)(TFormWindow& window, TBinding& b, QWidget* parent);
  std::vector<TBuilder> FBuilders;
};

void TFormWindow::Build(TBinding& b, QWidget* parent) {
  // Built at the first call and shared by all windows. A builder placed after one for a base of
  // its class would never run: a spin edit, for example, would come out as a plain edit. TControl,
  // at the end, accepts whatever is left.
  static const TBuilders builders = TBuilders()
                                        .Add<TTabSheet>()
                                        .Add<TPageControl>()
                                        .Add<TwwNavButton>()
                                        .Add<TButton>()
                                        .Add<TCheckBox>()
                                        .Add<TRadioButton>()
                                        .Add<TRadioGroup>()
                                        .Add<TSpinEdit>()
                                        .Add<TComboEdit>()
                                        .Add<TEdit>()
                                        .Add<TMemo>()
                                        .Add<TLabel>()
                                        .Add<TComboBox>()
                                        .Add<TListView>()
                                        .Add<TTreeView>()
                                        .Add<TwwDBGrid>()
                                        .Add<TStringGrid>()
                                        .Add<TFileListBox>()
                                        .Add<TDirectoryListBox>()
                                        .Add<TDriveComboBox>()
                                        .Add<TProgressBar>()
                                        .Add<TStatusBar>()
                                        .Add<TSpeedButton>()
                                        .Add<TToolButton>()
                                        .Add<TBevel>()
                                        .Add<TImage>()
                                        .Add<TGroupBox>()
                                        .Add<TPanel>()
                                        .Add<TWinControl>()
                                        .Add<TControl>();
  builders.Build(*this, b, parent);
}

// Walks the whole form at each refresh, also below controls already bound, so a control created
// later gets its widget then. Parents are bound before their children, which Prune counts on when
// it goes through FBindings backwards.
void TFormWindow::BindChildren(TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* child = parent.Controls(i);
    TBinding* b = Find(child);
    if (!b) {
      // The form's direct children go into the window. A bound parent without a container, such as
      // a page control, passes its widget, and the window is the last resort.
      TBinding* p = &parent == &FForm ? nullptr : Find(&parent);
      QWidget* parentWidget = p ? p->Container.data() : this;
      if (p && !parentWidget) parentWidget = p->Widget;  // sheets find their page control themselves
      Bind(*child, parentWidget ? parentWidget : this);
      b = Find(child);
    }
    if (auto* w = dynamic_cast<TWinControl*>(child)) BindChildren(*w);
  }
}

// Drops the widgets of controls that are gone, moved to another parent or
// replaced by another control at the same address. Only pointers met while
// walking the live form are used.
void TFormWindow::Prune() {
  std::set<const TBinding*> live;
  std::function<void(TWinControl&)> walk = [&](TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl* child = parent.Controls(i);
      // b->Control may point to a control already gone, so it is only compared and never followed;
      // class, name and parent are read from the live child.
      for (const auto& b : FBindings)
        if (b->Control == child && b->ClassName == child->ClassName() && b->Name == child->Name() &&
            b->Parent == child->Parent())
          live.insert(b.get());
      if (auto* w = dynamic_cast<TWinControl*>(child)) walk(*w);
    }
  };
  walk(FForm);
  // From the end to the front, so a child's widget, bound later, goes before its parent's. The
  // hooks are dropped first, since an event on a widget being deleted must not find a binding that
  // is going.
  for (auto it = FBindings.end(); it != FBindings.begin();) {
    --it;
    if (live.count(it->get())) continue;
    for (auto h = FHooked.begin(); h != FHooked.end();)
      h = h->second == it->get() ? FHooked.erase(h) : std::next(h);
    delete (*it)->Widget.data();
    it = FBindings.erase(it);
  }
}

QRect TFormWindow::ClientRect(const TBinding& b) const {
  QWidget* w = b.Widget;
  if (!w) return QRect();
  // A group box leaves room for its frame and title: one of 200 by 100 gives its children 196 by
  // 83, starting at 2, 15.
  if (dynamic_cast<const TGroupBox*>(b.Control) || dynamic_cast<const TRadioGroup*>(b.Control))
    return QRect(2, 15, std::max(0, w->width() - 4), std::max(0, w->height() - 17));
  return QRect(0, 0, w->width(), w->height());
}

// Places the children of `parent` inside `client`: aligned controls take
// their edge in the class library's order (top, bottom, left, right, then
// the rest for alClient), tool bar buttons flow from the left, others keep
// their designed bounds.
void TFormWindow::Arrange(TWinControl& parent, const QRect& client) {
  std::vector<TBinding*> children;
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (TBinding* b = Find(parent.Controls(i))) children.push_back(b);
  if (dynamic_cast<TPageControl*>(&parent)) {
    auto* tabs = qobject_cast<QTabWidget*>(Find(&parent)->Widget.data());
    for (TBinding* b : children) {
      if (!b->Widget || !tabs) continue;
      const int barHeight = tabs->tabBar()->sizeHint().height();
      // All sheets get the same page, the hidden ones too. With tabs of 300 by 200 and a bar 24
      // high it is 296 by 172, and the sheet's Place starts at 2, 26 inside the tab widget.
      const QRect page(0, 0, std::max(0, tabs->width() - 4), std::max(0, tabs->height() - barHeight - 4));
      b->Widget->resize(page.size());
      b->Place = QRect(QPoint(2, barHeight + 2), page.size());
      if (auto* w = dynamic_cast<TWinControl*>(b->Control)) Arrange(*w, page);
    }
    return;
  }
  QRect free = client;
  auto place = [&](TBinding* b, const QRect& r) { b->Place = r; };
  const bool toolBar = dynamic_cast<TToolBar*>(&parent) || dynamic_cast<TwwDBNavigator*>(&parent);
  if (toolBar) {
    int x = 0;
    // The width for buttons that give none. A navigator shares its width among all its children,
    // so 240 pixels and 8 buttons give 30 each.
    const int fallback = dynamic_cast<TwwDBNavigator*>(&parent) && !children.empty()
                             ? client.width() / static_cast<int>(children.size())
                             : 23;
    for (TBinding* b : children) {
      if (!b->Control->Visible()) continue;
      int width = b->Control->Width() > 0 ? b->Control->Width() : fallback;
      auto* tool = dynamic_cast<TToolButton*>(b->Control);
      if (tool && (tool->Style() == tbsSeparator || tool->Style() == tbsDivider)) width = std::min(width, 8);
      place(b, QRect(x, 2, width, std::max(0, client.height() - 4)));
      x += width;
    }
  } else {
    // Collects the visible controls of one alignment in the order they take their edge. The sort
    // is stable, so controls with equal positions keep the parent's order.
    auto byOrder = [&](TAlign align, auto key) {
      std::vector<TBinding*> list;
      for (TBinding* b : children)
        if (b->Control->Align() == align && b->Control->Visible()) list.push_back(b);
      std::stable_sort(list.begin(), list.end(), [&](TBinding* a, TBinding* z) { return key(a) < key(z); });
      return list;
    };
    // Each control takes its strip off the free area, and what follows gets the remainder. This is
    // why the order of the blocks counts: a control at the left stands between the top and bottom
    // ones.
    for (TBinding* b : byOrder(alTop, [](TBinding* x) { return x->Control->Top(); })) {
      place(b, QRect(free.left(), free.top(), free.width(), b->Control->Height()));
      free.setTop(free.top() + b->Control->Height());
    }
    // Negated edges sort the control nearest the bottom first; alRight does the same with right
    // edges.
    for (TBinding* b : byOrder(alBottom, [](TBinding* x) { return -(x->Control->Top() + x->Control->Height()); })) {
      // QRect's bottom is top + height - 1, hence the + 1: in a free area from 0 to 99 a control
      // 20 high starts at 99 + 1 - 20 = 80, and the area then ends at 79.
      place(b, QRect(free.left(), free.bottom() + 1 - b->Control->Height(), free.width(), b->Control->Height()));
      free.setBottom(free.bottom() - b->Control->Height());
    }
    for (TBinding* b : byOrder(alLeft, [](TBinding* x) { return x->Control->Left(); })) {
      place(b, QRect(free.left(), free.top(), b->Control->Width(), free.height()));
      free.setLeft(free.left() + b->Control->Width());
    }
    for (TBinding* b : byOrder(alRight, [](TBinding* x) { return -(x->Control->Left() + x->Control->Width()); })) {
      place(b, QRect(free.right() + 1 - b->Control->Width(), free.top(), b->Control->Width(), free.height()));
      free.setRight(free.right() - b->Control->Width());
    }
    for (TBinding* b : byOrder(alClient, [](TBinding*) { return 0; })) place(b, free);
    for (TBinding* b : children) {
      if (b->Control->Align() != alNone) continue;
      const TControl& c = *b->Control;
      QRect r(c.Left(), c.Top(), c.Width(), c.Height());
      if (dynamic_cast<const TLabel*>(&c) && b->Widget) {
        // Labels size themselves to their text, as they do by default.
        const QFontMetrics fm = b->Widget->fontMetrics();
        const QString text = LabelText(c.Caption());
        int width = 0;
        for (const QString& line : text.split('\n')) width = std::max(width, fm.horizontalAdvance(line));
        // The width follows the longest line and may be less or more than designed, while the
        // height only grows: two lines of 15 pixels need 30, even if the design says 13.
        r.setWidth(std::max(width + 2, 1));
        r.setHeight(std::max(c.Height(), fm.height() * static_cast<int>(text.count('\n') + 1)));
      }
      if (r.width() <= 0) r.setWidth(1);
      if (r.height() <= 0) r.setHeight(1);
      place(b, r);
    }
  }
  // The widget is moved before its own children are arranged, because ClientRect reads the
  // widget's size. In the other order the children would be laid out for the former size.
  for (TBinding* b : children) {
    if (!b->Widget) continue;
    if (b->Widget->geometry() != b->Place) b->Widget->setGeometry(b->Place);
    if (auto* w = dynamic_cast<TWinControl*>(b->Control)) Arrange(*w, ClientRect(*b));
  }
}

// --- refreshing ---

void TFormWindow::SyncMenu() {
  TMainMenu* menu = FForm.Menu();
  // The text is empty without a menu, so a form that never had one returns at the comparison.
  const std::string shape = menu ? MenuShape(menu->Items()) : std::string();
  if (shape == FMenuShape) return;
  FMenuShape = shape;
  // The old bar goes as a whole with its menus and connections; single items are never changed in
  // place.
  delete FMenuBar;
  FMenuBar = nullptr;
  if (!menu) return;
  FMenuBar = new QMenuBar(this);
  auto pick = [this](const std::string& item) { Act([item](TUser& u) { u.ClickMenu(item); }); };
  for (int i = 0; i < menu->Items().Count(); ++i) {
    const TMenuItem* top = menu->Items().Items(i);
    if (!top->Visible()) continue;
    if (top->Count() == 0) {
      QAction* a = FMenuBar->addAction(Q(top->Caption()));
      a->setEnabled(top->Enabled());
      const std::string name = top->Name();
      QObject::connect(a, &QAction::triggered, [pick, name] { pick(name); });
      continue;
    }
    QMenu* sub = FMenuBar->addMenu(Q(top->Caption()));
    sub->setEnabled(top->Enabled());
    FillMenu(*sub, *top, pick);
  }
  FMenuBar->show();
}

// The window's size from the form's, each time the form's changes (a form
// widening itself), so a person's resizing of a sizeable window stays.
void TFormWindow::SyncSize() {
  // A form that gives no client size has the outer one less 8 and 27: 408 by 327 becomes 400 by
  // 300. The limits of 100 and 60 keep the window from shrinking to nothing when the outer size is
  // missing or small.
  const int w = FForm.ClientWidth() > 0 ? FForm.ClientWidth() : std::max(FForm.Width() - 8, 100);
  const int h = FForm.ClientHeight() > 0 ? FForm.ClientHeight() : std::max(FForm.Height() - 27, 60);
  const QSize size(w, h);
  if (size != FFormSize) {
    FFormSize = size;
    if (FForm.BorderStyle() != bsSizeable && FForm.BorderStyle() != bsSizeToolWin) setFixedSize(size);
    else resize(size);
  }
  const QPoint place(FForm.Left(), FForm.Top());
  if (place != FFormPlace) {
    // By the difference, not to the place itself: a form whose Left goes from 10 to 30 moves the
    // window 20 to the right of wherever the person has put it.
    move(pos() + place - FFormPlace);  // a form moving itself
    FFormPlace = place;
  }
}

// Z-order as the parents keep it: Controls(0) at the back, and controls
// without a window under those with one, as the class library draws them.
void TFormWindow::SyncZOrder(TWinControl& parent) {
  // Raising each in turn leaves the last one raised on top. With a button, a label and an edit in
  // this order, the label is raised first, then the button and the edit.
  for (const bool windowed : {false, true})
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl* child = parent.Controls(i);
      if ((dynamic_cast<TWinControl*>(child) != nullptr) != windowed) continue;
      TBinding* b = Find(child);
      if (b && b->Widget && !dynamic_cast<TTabSheet*>(child)) b->Widget->raise();
    }
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent.Controls(i))) SyncZOrder(*w);
}

// The order of the steps matters. Prune comes before BindChildren and any Sync, as those would
// otherwise find or read controls that are gone. The menu precedes Arrange, which needs its
// height. FitTexts follows the syncs, which write back the full captions it may cut.
void TFormWindow::Refresh() {
  FRefreshing = true;
  const QString title = Q(FForm.Caption());
  if (windowTitle() != title) setWindowTitle(title);
  SyncSize();
  Prune();
  BindChildren(FForm);
  SyncMenu();
  const int menuHeight = FMenuBar ? FMenuBar->sizeHint().height() : 0;
  if (FMenuBar) FMenuBar->setGeometry(0, 0, width(), menuHeight);
  // Places first: a radio group lays out its items by its size.
  Arrange(FForm, QRect(0, menuHeight, width(), height() - menuHeight));
  for (const auto& b : FBindings) {
    if (!b->Widget) continue;
    // Setting a value would otherwise send the widget's signals, which can be wired to actions.
    // Only this widget is blocked, not its children.
    const QSignalBlocker block(b->Widget.data());
    if (b->Sync) b->Sync();
    const bool sheet = dynamic_cast<TTabSheet*>(b->Control) != nullptr;
    // isVisibleTo asks for the widget's own state, so a control in a hidden parent is not shown
    // again each time. Sheets are left to their tab widget.
    if (!sheet && b->Widget->isVisibleTo(b->Widget->parentWidget()) != b->Control->Visible())
      b->Widget->setVisible(b->Control->Visible());
    if (b->Widget->isEnabled() != b->Control->Enabled() &&
        !(dynamic_cast<TToolButton*>(b->Control)))  // a tool button's state is set by its sync
      b->Widget->setEnabled(b->Control->Enabled());
    // Before FitTexts, which puts the whole caption here for a cut one without a hint.
    b->Widget->setToolTip(Q(b->Control->Hint()));
  }
  FitTexts();
  SyncZOrder(FForm);
  if (FMenuBar) FMenuBar->raise();
  TBinding* focused = Find(FForm.ActiveControl());
  // Asking first avoids focus events at every refresh when the right widget already has it.
  if (focused && focused->FocusTarget && QApplication::focusWidget() != focused->FocusTarget)
    focused->FocusTarget->setFocus(Qt::OtherFocusReason);
  ShowFocus(focused);
  FRefreshing = false;
}

// A caption wider than its button or box (a language with longer texts):
// the control widens where its parent leaves room to the right, else the
// caption is cut with an ellipsis and shown whole as the tooltip.
void TFormWindow::FitTexts() {
  for (const auto& b : FBindings) {
    auto* button = qobject_cast<QAbstractButton*>(b->Widget.data());
    if (!button || qobject_cast<QToolButton*>(button) || !b->Control->Visible()) continue;
    const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QString text = LabelText(b->Control->Caption());
    // A text of 90 pixels needs 100 in a button and 112 in a box.
    const int need = button->fontMetrics().horizontalAdvance(text) + (box ? 22 : 10);
    if (need <= b->Place.width()) continue;
    const TBinding* parent = Find(b->Control->Parent());
    const QRect client = parent ? ClientRect(*parent) : QRect(0, 0, width(), height());
    QRect wide = b->Place;
    wide.setWidth(need);
    bool room = client.contains(wide);
    // A visible neighbour under the same parent blocks the widening, unless it overlapped the
    // control before: a bevel drawn around a button does not count.
    for (const auto& other : FBindings)
      if (room && other.get() != b.get() && other->Control->Parent() == b->Control->Parent() &&
          other->Control->Visible() && other->Place.intersects(wide) && !other->Place.intersects(b->Place))
        room = false;
    if (room) {
      // Kept in Place as well, so the controls looked at next see the room taken.
      b->Place = wide;
      button->setGeometry(wide);
      continue;
    }
    // This changes the widget alone; the next Sync writes the full caption again and it is fitted
    // anew.
    button->setText(button->fontMetrics().elidedText(text, Qt::ElideRight, b->Place.width() - (box ? 22 : 10)));
    if (b->Control->Hint().empty()) button->setToolTip(text);
  }
}

// Edits show the focus by their caret and frame; every other control by
// the mark drawn over it.
void TFormWindow::ShowFocus(const TBinding* focused) {
  QWidget* target = focused ? focused->Widget.data() : nullptr;
  const auto* combo = focused ? dynamic_cast<const TComboBox*>(focused->Control) : nullptr;
  if (!target || !target->isVisibleTo(this) || dynamic_cast<const TEdit*>(focused->Control) ||
      dynamic_cast<const TMemo*>(focused->Control) || (combo && combo->Style() != csDropDownList)) {
    FFocusMark->hide();
    return;
  }
  const QRect place = QRect(target->mapTo(this, QPoint(0, 0)), target->size()).adjusted(2, 2, -2, -2);
  // A control another one covers shows its focus no more than itself.
  QWidget* seen = childAt(place.center());
  // The mark itself is transparent for the mouse and childAt skips such widgets, so a mark left
  // from the last refresh is not taken for a cover. An inner part of the target, such as a view's
  // viewport, counts as the target.
  if (seen != target && !target->isAncestorOf(seen)) {
    FFocusMark->hide();
    return;
  }
  if (FFocusMark->geometry() != place) FFocusMark->setGeometry(place);
  FFocusMark->show();
  FFocusMark->raise();
}

// --- what a person does ---

void TFormWindow::Popup(const std::string& control) {
  // The whole popup is one action. The model's Popup runs before the Qt menu is filled, so changes
  // it makes to the items show. The item is clicked only after the menu has closed, and picked is
  // still empty if none was chosen.
  Act([this, control](TUser& u) {
    TControl& c = u.Get<TControl>(control);
    TPopupMenu* menu = c.PopupMenu();
    if (!menu) return;
    std::string picked;
    u.Act(c, [&] {
      menu->SetPopupComponent(&c);
      menu->Popup(0, 0);
    });
    QMenu qmenu;
    FillMenu(qmenu, menu->Items(), [&picked](const std::string& item) { picked = item; });
    if (FRunMenu) FRunMenu(qmenu, QCursor::pos());
    else qmenu.exec(QCursor::pos());
    if (!picked.empty()) u.ClickMenu(picked);
  });
}

// Turns a mouse event on a hooked widget into an action. True means the event is used up and the
// widget never sees it; false lets Qt handle it too.
bool TFormWindow::Mouse(TBinding& b, QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  const bool dbl = event->type() == QEvent::MouseButtonDblClick;
  // The item views have their presses handled here, so the release is kept from them; other
  // widgets get theirs.
  if (event->type() == QEvent::MouseButtonRelease) return qobject_cast<QAbstractItemView*>(watched->parent()) != nullptr;
  if (!press && !dbl) return false;
  auto* me = static_cast<QMouseEvent*>(event);
  const TShiftState shift = ShiftOf(me->modifiers());
  const TMouseButton button = me->button() == Qt::RightButton ? mbRight : me->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
  // The actions take copies of the name and not b, so they hold nothing that a refresh could drop.
  const std::string name = b.Name;
  const QPoint pos = me->position().toPoint();
  if (dynamic_cast<TListView*>(b.Control)) {
    auto* view = qobject_cast<QTreeWidget*>(b.Widget.data());
    QTreeWidgetItem* item = view->itemAt(pos);
    // A click below the last row is row -1, which a press still reports and a double click does
    // not.
    const int row = item ? view->indexOfTopLevelItem(item) : -1;
    if (dbl && row >= 0) Act([name, row](TUser& u) { u.DoubleClickRow(name, row); });
    else if (press) Act([name, row, shift, button](TUser& u) { u.ClickRow(name, row, shift, button); });
    return true;
  }
  if (dynamic_cast<TTreeView*>(b.Control)) {
    auto* view = qobject_cast<QTreeWidget*>(b.Widget.data());
    QTreeWidgetItem* item = view->itemAt(pos);
    if (!item) return true;
    // The branch mark opens and closes the node: the view's own business.
    if (pos.x() < view->visualItemRect(item).left()) return false;
    const int index = item->data(0, Qt::UserRole).toInt();
    // The mark's box: a click there is the node picked and Space on it.
    QStyleOptionViewItem box;
    // Filled as the view fills it for drawing, so the style gives back the rectangle of the box as
    // it is on screen.
    box.initFrom(view);
    box.rect = view->visualItemRect(item);
    box.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    box.text = item->text(0);
    const bool onBox = item->data(0, Qt::CheckStateRole).isValid() && button == mbLeft &&
                       view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, view).contains(pos);
    // Both steps are in one action, so the node is picked before the key reaches the tree.
    if (press && onBox)
      Act([name, index](TUser& u) {
        u.Select(name, index);
        u.Press(VK_SPACE);
      });
    else if (press) Act([name, index](TUser& u) { u.Select(name, index); });
    if (dbl) Act([name](TUser& u) { u.DoubleClick(name); });
    return true;
  }
  if (auto* grid = dynamic_cast<TwwDBGrid*>(b.Control)) {
    auto* view = qobject_cast<QTableWidget*>(b.Widget.data());
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid()) return true;
    const int row = index.row(), col = index.column();
    if (press && grid->EditorMode() && index == view->currentIndex() && col == grid->SelectedIndex()) {
      // In the cell being edited: the caret goes to the nearest gap between characters.
      const QString text = Q(grid->EditText());
      // With gaps at x 3, 10 and 17 and a click at 12 the distances are 9, 2 and 5, so the caret
      // goes to 1. A text of n characters has n + 1 gaps, and on a tie the left one wins.
      int at = 0;
      for (int i = 0, best = INT_MAX; i <= static_cast<int>(text.toUcs4().size()); ++i) {
        const int gap = std::abs(CellTextX(*view, index, text, i) - pos.x());
        if (gap < best) best = gap, at = i;
      }
      Act([name, at](TUser& u) { u.ClickAt(name, at); });
      return true;
    }
    if (press) Act([name, row, col, shift](TUser& u) { u.ClickCell(name, col, row, shift); });
    if (dbl) Act([name](TUser& u) { u.DoubleClick(name); });
    return true;
  }
  if (dynamic_cast<TStringGrid*>(b.Control)) {
    auto* view = qobject_cast<QTableWidget*>(b.Widget.data());
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid()) return true;
    const int row = index.row(), col = index.column();
    if (press) Act([name, row, col](TUser& u) { u.ClickCell(name, col, row); });
    if (dbl) Act([name](TUser& u) { u.DoubleClick(name); });
    return true;
  }
  if (dynamic_cast<TFileListBox*>(b.Control)) {
    auto* view = qobject_cast<QListWidget*>(b.Widget.data());
    const int row = view->row(view->itemAt(pos));
    if (row < 0) return true;
    if (press)
      Act([name, row, shift](TUser& u) {
        auto& files = u.Get<TFileListBox>(name);
        u.Act(files, [&] {
          if (files.CanFocus() && !files.Focused()) files.SetFocus();
          files.UserSelect(row, shift);
        });
      });
    if (dbl) Act([name](TUser& u) { u.DoubleClick(name); });
    return true;
  }
  if (auto* dirs = dynamic_cast<TDirectoryListBox*>(b.Control)) {
    auto* view = qobject_cast<QListWidget*>(b.Widget.data());
    const int row = view->row(view->itemAt(pos));
    // Only a double click changes the directory; a single one is used up without effect. In /a/b
    // row 1 leads to /a and a row holding c to /a/b/c, while row 0, the directory itself, does
    // nothing.
    if (dbl && row > 0) {
      namespace fs = std::filesystem;
      const fs::path here(dirs->Directory());
      const std::string target =
          row == 1 ? here.parent_path().string() : (here / view->item(row)->text().toStdString()).string();
      Act([name, target](TUser& u) { u.ChooseDirectory(name, target); });
    }
    return true;
  }
  if (auto* line = qobject_cast<QLineEdit*>(watched)) {
    // The click places the model's caret; the widget shows it once acted.
    if (press && button == mbLeft && dynamic_cast<TEdit*>(b.Control)) {
      // Qt gives a position in UTF-16 units, the model counts characters.
      const int at = CharIndex(line->text(), line->cursorPositionAt(pos));
      const TShiftState s = shift & ssShift;
      Act([name, at, s](TUser& u) { u.ClickAt(name, at, s); });
    } else if (press && button == mbLeft) {
      Act([name](TUser& u) { u.Click(name); });
    }
    if (dbl) Act([name](TUser& u) { u.DoubleClick(name); });
    // Used up, so the line edit doesn't set a caret or selection of its own.
    return press || dbl;
  }
  if (auto* memo = dynamic_cast<TMemo*>(b.Control); memo && !memo->ReadOnly()) {
    auto* view = qobject_cast<QPlainTextEdit*>(b.Widget.data());
    if (press && button == mbLeft) {
      const QTextCursor at = view->cursorForPosition(pos);
      // The position in the block is in UTF-16 units as well. Line and character column then
      // become one offset, the form ClickAt takes.
      const TMemo::TPlace place{at.blockNumber(), CharIndex(at.block().text(), at.positionInBlock())};
      const int offset = memo->OffsetOf(place);
      const TShiftState s = shift & ssShift;
      Act([name, offset, s](TUser& u) { u.ClickAt(name, offset, s); });
    }
    if (dbl) Act([name](TUser& u) { u.DoubleClick(name); });
    return press || dbl;
  }
  // Read-only memos: the click that gives them the focus; panels: a click.
  if (press && button == mbLeft) Act([name](TUser& u) { u.Click(name); });
  if (dbl) Act([name](TUser& u) { u.DoubleClick(name); });
  return false;
}

bool TFormWindow::Key(QKeyEvent* event) {
  const TShiftState shift = ShiftOf(event->modifiers());
  const QString text = event->text();
  // Enter and Escape carry control characters, which aren't printable, and go on as keys, while a
  // plain space is text. With Ctrl or Alt a letter is a key too, so Ctrl+C isn't typed as c; Shift
  // is already in the text.
  const bool printable = !text.isEmpty() && text[0].isPrint() && !(shift & (ssCtrl | ssAlt));
  if (printable) {
    const std::string typed = text.toStdString();
    Act([typed](TUser& u) { u.TypeText(typed); });
    return true;
  }
  const Word key = VirtualKey(event->key());
  // An unknown key, such as Shift alone, is used up as well. No key press gets past this method,
  // so the widgets never edit on their own.
  if (!key) return true;
  // Qt reports Shift+Tab as a key of its own; with Shift added the model sees Tab going backwards.
  const TShiftState s = event->key() == Qt::Key_Backtab ? (shift | ssShift) : shift;
  Act([key, s](TUser& u) { u.Press(key, s); });
  return true;
}

bool TFormWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // Menus, dropped-down lists and other dialogs are windows of their own, so their events pass
  // through unchanged.
  if (!widget || widget->window() != this) return false;
  switch (event->type()) {
    // Accepting makes Qt deliver the key as a normal press instead of matching it against
    // shortcuts, so that Key gets it.
    case QEvent::ShortcutOverride:
      event->accept();
      return true;
    case QEvent::KeyPress:
      return Key(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      return true;
    case QEvent::MouseMove: {
      // A drag would select in the widget alone: the model's selection is
      // made by Shift and a click or the keys.
      auto it = FHooked.find(watched);
      if (it == FHooked.end() || !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) return false;
      const auto* memo = dynamic_cast<const TMemo*>(it->second->Control);
      // Read-only memos are left out, so a person can still select in them by dragging.
      return qobject_cast<QLineEdit*>(watched) || (memo && !memo->ReadOnly());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto it = FHooked.find(watched);
      // Buttons and other widgets not hooked handle their clicks themselves and act through their
      // signals.
      if (it == FHooked.end()) return false;
      TBinding& b = *it->second;
      // A click on a control that isn't showing or isn't enabled is used up without an action.
      if (!b.Control->Showing() || !b.Control->EnabledAll()) return true;
      return Mouse(b, watched, event);
    }
    case QEvent::ContextMenu: {
      for (const auto& b : FBindings) {
        if (!b->Widget || !b->Control->PopupMenu()) continue;
        // The event may come to an inner part, such as a viewport or the edit of a combo, so
        // ancestors count too.
        if (b->Widget == widget || b->Widget->isAncestorOf(widget)) {
          // The loop ends right after, since the action may change the list it walks.
          Popup(b->Name);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}
