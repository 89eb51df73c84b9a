// Message boxes and the three-way question at the real desktop: the answer
// is the button a person clicks; Esc answers as the box's close box does.
#include "tests/gui/Person.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPushButton>

#include "platform/vcl/Forms.h"

namespace {

// Each case builds its own desktop and person, so no gesture or answer carries over. The gesture
// is registered before MessageBox is called, because that call returns only once the box has its
// answer.
TEST(DesktopBoxes, AnswerTheButtonClickedAndEscAsTheCloseBox) {
  struct TCase {
    unsigned flags;
    QMessageBox::StandardButton click;  // NoButton: Esc
    int answer;
    QMessageBox::Icon icon;
  };
  // Esc follows the button set: with Yes and No it gives IDNO, with OK and Cancel it gives
  // IDCANCEL, and with a lone OK it still gives IDOK. The last two rows click a button, so Yes and
  // No are also told apart from the Esc answer.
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
    // The icon and text are copied out while the box is open and compared after the call. If this
    // step never ran, shown would stay NoIcon and the icon check would fail.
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
  // The number is both the button's name suffix and the expected answer: 2 clicks Choice2 and
  // expects 2, while 0 presses Esc and expects 0.
  for (int button : {2, 0}) {
    QtDesktop desktop;
    TPerson person(desktop);
    person.At("Choice", [button](QWidget& w) {
      // The temporary byte array lives until the end of the whole expression, so the pointer stays
      // valid throughout Click.
      if (button) Click(w, QStringLiteral("Choice%1").arg(button).toLatin1().constData());
      else QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(desktop.Choice({0, nullptr, "Files", "Overwrite?", {"Yes", "Yes to all", "No"}}), button);
  }
}

TEST(DesktopBoxes, QtsOwnButtonsAndDialogsSpeakTheHostsLanguage) {
  struct TCase {
    const char* language;
    QString ok, lookIn;
  };
  for (const TCase& c : {TCase{"1", QStringLiteral("确定"), QStringLiteral("查找范围：")},
                         TCase{"2", QStringLiteral("OK"), QStringLiteral("Look in:")}}) {
    SCOPED_TRACE(c.language);
    QtDesktop desktop;
    ASSERT_TRUE(desktop.SetLanguage(c.language));
    TPerson person(desktop);
    person.At("MessageBox", [&](QWidget& w) {
      // The mnemonic suffix is dropped before comparing: "确定(&O)" becomes "确定", and a text without
      // it stays as it is.
      EXPECT_EQ(static_cast<QMessageBox&>(w).button(QMessageBox::Ok)->text().remove(QStringLiteral("(&O)")), c.ok);
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    // Registered now but used only when FileDialog opens below, after the message box is gone.
    // Rejecting the dialog is what makes FileDialog return false.
    person.At("OpenDialog", [&](QWidget& w) {
      EXPECT_EQ(Widget<QLabel>(w, "lookInLabel").text(), c.lookIn);
      // The filter's text names its masks already: they show once.
      EXPECT_EQ(static_cast<QFileDialog&>(w).nameFilters(),
                (QStringList{QStringLiteral("Submissions (*.inf)"), QStringLiteral("Texts (*.txt *.csv)")}));
      static_cast<QDialog&>(w).reject();
    });
    desktop.MessageBox({0, nullptr, "Saved.", "Mosvantrel", MB_OK});
    TFileDialogRequest files;
    // Text and masks alternate between the bars. "Texts|*.txt;*.csv" must come out as "Texts
    // (*.txt *.csv)", but the first text already holds its mask and gets no second one.
    files.Filter = "Submissions (*.inf)|*.inf|Texts|*.txt;*.csv";
    EXPECT_FALSE(desktop.FileDialog(files));
  }
}

TEST(DesktopBoxes, TheArrowShowsWhileABoxWaitsInABusySpell) {
  QtDesktop desktop;
  TPerson person(desktop);
  // The hourglass is set before the box opens, so the box has a busy cursor to replace and to put
  // back.
  desktop.CursorChanged(crHourGlass);
  person.At("MessageBox", [](QWidget& box) {
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  desktop.MessageBox({0, nullptr, "Save the findings?", "Mosvantrel", MB_OK});
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);  // busy again
  // Ending the busy spell must leave no override cursor at all, not merely one shaped like an
  // arrow.
  desktop.CursorChanged(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(DesktopFonts, ALayoutsFontReachesItsWidgetsAndTheirChildren) {
  TApplication app("Library");
  TForm form(nullptr, app);
  // The check box sets only its style, so it must keep the form's 14 pixels and add bold to them;
  // the label sets nothing and must match the window's font exactly.
  form.LoadLayout(R"(object wFont: TForm
  Font.Height = -14
  Font.Name = '宋体'
  object lbl: TLabel
    Caption = '单位 0101'
  end
  object cb: TCheckBox
    Caption = 'All'
    Font.Style = [fsBold]
  end
end
)");
  TFormWindow window(form, nullptr, [](TFormWindow::TAction) {}, nullptr);
  EXPECT_EQ(window.font().pixelSize(), 14);
  // A fixed-pitch family stands for it: columns of a log line up.
  const QFontMetrics fm(window.font());
  // The narrowest and the widest letters advance equally only in a fixed-pitch font.
  EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('i')), fm.horizontalAdvance(QLatin1Char('W')));
  EXPECT_EQ(window.WidgetOf("lbl")->font(), window.font());
  EXPECT_TRUE(window.WidgetOf("cb")->font().bold());
  EXPECT_EQ(window.WidgetOf("cb")->font().pixelSize(), 14);
}

}  // namespace
