// Message boxes and the three-way question at the real desktop: the answer
// is the button a person clicks; Esc answers as the box's close box does.
#include "tests/gui/Person.h"

#include <QPushButton>

namespace {

TEST(DesktopBoxes, AnswerTheButtonClickedAndEscAsTheCloseBox) {
  struct TCase {
    unsigned flags;
    QMessageBox::StandardButton click;  // NoButton: Esc
    int answer;
    QMessageBox::Icon icon;
  };
  const TCase cases[] = {
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::NoButton, IDNO, QMessageBox::Question},
      {MB_OKCANCEL | MB_ICONWARNING, QMessageBox::NoButton, IDCANCEL, QMessageBox::Warning},
      {MB_OK | MB_ICONINFORMATION, QMessageBox::NoButton, IDOK, QMessageBox::Information},
      {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question},
      {MB_YESNO | MB_ICONSTOP, QMessageBox::Yes, IDYES, QMessageBox::Critical},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.flags);
    QtDesktop desktop;
    TPerson person(desktop);
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QString text;
    person.At("MessageBox", [&](QWidget& w) {
      auto& box = static_cast<QMessageBox&>(w);
      shown = box.icon();
      text = box.text();
      if (c.click == QMessageBox::NoButton) QTest::keyClick(&box, Qt::Key_Escape);
      else ClickBoxButton(box, c.click);
    });
    EXPECT_EQ(desktop.MessageBox({0, nullptr, "保存单位？", "问题", c.flags}), c.answer);
    EXPECT_EQ(shown, c.icon);
    EXPECT_EQ(text, QStringLiteral("保存单位？"));
  }
}

TEST(DesktopBoxes, TheThreeWayQuestionAnswersItsButtonOrZeroWhenClosed) {
  for (int button : {2, 0}) {
    QtDesktop desktop;
    TPerson person(desktop);
    person.At("Choice", [button](QWidget& w) {
      if (button) Click(w, QStringLiteral("Choice%1").arg(button).toLatin1().constData());
      else QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(desktop.Choice({0, nullptr, "Files", "Overwrite?", {"Yes", "Yes to all", "No"}}), button);
  }
}

}  // namespace
