// A memo a person writes in at the real desktop: a click places the form's
// caret, the keys move it, and the text typed lands where the widget shows it.
#include "tests/gui/Person.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TEST(DesktopMemo, TypedTextLandsAtTheClickedCaretAndTheWidgetShowsIt) {
  TApplication app("Library");
  TForm form(nullptr, app);
  form.LoadLayout(R"(object wNotes: TForm
  ClientWidth = 300
  ClientHeight = 200
  object Memo: TMemo
    Left = 8
    Top = 8
    Width = 284
    Height = 150
    Lines.Strings = (
      'East Group'
      'North Group')
  end
  object btnOK: TButton
    Left = 216
    Top = 166
    Caption = 'OK'
    ModalResult = 1
  end
end
)");
  QtDesktop desktop;
  TPerson person(desktop);
  // A click after "North", then " Ltd" typed; Shift+Home selects back to the
  // line's start, Left drops the selection there, Backspace joins the lines.
  person.At("wNotes", [](QWidget& w) {
    auto& memo = Widget<QPlainTextEdit>(w, "Memo");
    const QTextBlock north = memo.document()->findBlockByNumber(1);
    QTextCursor at(north);
    at.setPosition(north.position() + 5);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, memo.cursorRect(at).center());
  });
  person.At("wNotes", [](QWidget& w) {
    const QTextCursor shown = Widget<QPlainTextEdit>(w, "Memo").textCursor();
    EXPECT_EQ(shown.blockNumber(), 1);
    EXPECT_EQ(shown.positionInBlock(), 5);
    Type(w, " Ltd");
  });
  person.At("wNotes", [](QWidget& w) { Key(w, Qt::Key_Home, Qt::ShiftModifier); });
  person.At("wNotes", [](QWidget& w) {
    EXPECT_EQ(Widget<QPlainTextEdit>(w, "Memo").textCursor().selectedText(), "North Ltd");
    Key(w, Qt::Key_Left);
  });
  person.At("wNotes", [](QWidget& w) { Key(w, Qt::Key_Backspace); });
  person.At("wNotes", [](QWidget& w) {
    EXPECT_EQ(Widget<QPlainTextEdit>(w, "Memo").toPlainText(), "East GroupNorth Ltd Group");
    Click(w, "btnOK");
  });
  int result = 0;
  {
    TDesktopScope scope(desktop);
    result = form.ShowModal();
  }
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(form.Get<TMemo>("Memo")->Text(), "East GroupNorth Ltd Group\r\n");
}

}  // namespace
