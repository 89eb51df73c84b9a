// A form built from a layout text, driven end to end through the scripted desktop.
#include <gtest/gtest.h>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/FormLayout.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestDesktop.h"

namespace {

// A form in the text format of Delphi form files. The handler names after the On properties are
// looked up among the published methods, and #25253 style numbers are character codes joined to
// the quoted text. Button2 is the Cancel button and btnOK the Default one, which decides where Esc
// and Enter go.
const char* kLayout = R"(object wPick: TwPick
  Caption = 'Pick '#25253#34920
  BorderStyle = bsDialog
  Position = poScreenCenter
  KeyPreview = True
  Font.Charset = GB2312_CHARSET
  Font.Height = -12
  Font.Name = '宋体'
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  OnCloseQuery = FormCloseQuery
  object EditName: TEdit
    MaxLength = 4
    OnChange = EditNameChange
  end
  object cbAll: TCheckBox
    Caption = 'All'
    Font.Size = 9
    Font.Style = [fsBold]
    OnClick = cbAllClick
  end
  object lvUnits: TListView
    ViewStyle = vsReport
    MultiSelect = True
    RowSelect = True
    ReadOnly = True
    SortType = stText
    Columns = <
      item
        Caption = 'Code'
        Width = 60
      end
      item
        Caption = 'Name'
      end>
    OnMouseUp = lvUnitsMouseUp
  end
  object btnOK: TButton
    Caption = 'OK'
    Default = True
    ModalResult = 1
    OnClick = btnOKClick
  end
  object Button2: TButton
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
end
)";

// The form under test: handlers bound by name from the layout, plus counters and flags that the
// tests read or set.
class TwPick : public TForm {
 public:
  // The order is fixed. Handlers are published first, because loading fails on a name that isn't
  // published; the components can be fetched only after loading has made them.
  explicit TwPick(TApplication& app) : TForm(nullptr, app) {
    Publish("FormShow", &TwPick::FormShow);
    Publish("FormKeyDown", &TwPick::FormKeyDown);
    Publish("FormCloseQuery", &TwPick::FormCloseQuery);
    Publish("EditNameChange", &TwPick::EditNameChange);
    Publish("cbAllClick", &TwPick::cbAllClick);
    Publish("lvUnitsMouseUp", &TwPick::lvUnitsMouseUp);
    Publish("btnOKClick", &TwPick::btnOKClick);
    LoadLayout(kLayout);
    EditName = Get<TEdit>("EditName");
    cbAll = Get<TCheckBox>("cbAll");
    lvUnits = Get<TListView>("lvUnits");
  }

  // Adds the codes out of order on purpose, so the list's own sorting decides the rows. Each
  // showing would add three more.
  void FormShow(TObject*) {
    for (const char* code : {"0300", "0100", "0200"}) {
      TListItem* item = lvUnits->Items().Add();
      item->SetCaption(code);
      item->SubItems().Add(std::string("unit ") + code);
    }
  }
  void FormKeyDown(TObject*, Word& Key, TShiftState) {
    // Zeroing the key marks it as used, so nothing after this handler acts on Esc.
    if (Key == VK_ESCAPE) {
      Key = 0;
      SetModalResult(mrCancel);
    }
  }
  void FormCloseQuery(TObject*, bool& CanClose) { CanClose = !refuseClose; }
  void EditNameChange(TObject*) { ++changes; }
  // Gives every row the state of the box, so ticking selects all and unticking clears all.
  void cbAllClick(TObject*) {
    for (int i = 0; i < lvUnits->Items().Count(); ++i) lvUnits->Items()[i]->SetSelected(cbAll->Checked());
  }
  void lvUnitsMouseUp(TObject*, TMouseButton, TShiftState shift, int, int) { lastShift = shift; }
  // The button carries ModalResult 1, which would close the form after this handler. Setting
  // mrNone cancels that, both when no row is selected and when the answer isn't Yes.
  void btnOKClick(TObject*) {
    if (lvUnits->SelCount() == 0) {
      SetModalResult(mrNone);
      return;
    }
    if (App().MessageBox("Receive " + std::to_string(lvUnits->SelCount()) + " units?", "Question",
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
      SetModalResult(mrNone);
  }

  // These point to components owned by the form, so they are never deleted here, and they are null
  // until the layout is loaded.
  TEdit* EditName = nullptr;
  TCheckBox* cbAll = nullptr;
  TListView* lvUnits = nullptr;
  int changes = 0;
  // Read at each close attempt, so a test can change it while the form is open.
  bool refuseClose = false;
  TShiftState lastShift = 0;
};

struct FormFlow : ::testing::Test {
  // Gives the application a recognizable handle, which the tests then expect as the owner of forms
  // and boxes.
  FormFlow() { app.SetHandle(0x4242); }
  TApplication app{"Library"};
  TTestDesktop desktop;
};

// Checks the loaded form without showing it, so FormShow hasn't run and only the layout's values
// count.
TEST_F(FormFlow, LayoutBuildsTheComponentsWithTheirProperties) {
  TwPick form(app);
  EXPECT_EQ(form.Name(), "wPick");
  EXPECT_EQ(form.Caption(), "Pick \xE6\x8A\xA5\xE8\xA1\xA8");  // #25253#34920 as UTF-8
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  EXPECT_TRUE(form.KeyPreview());
  EXPECT_EQ(form.EditName->Parent(), &form);
  EXPECT_EQ(form.EditName->Owner(), &form);
  EXPECT_EQ(form.EditName->MaxLength(), 4);
  ASSERT_EQ(form.lvUnits->Columns().Count(), 2);
  EXPECT_EQ(form.lvUnits->Columns()[0]->Caption(), "Code");
  EXPECT_EQ(form.lvUnits->Columns()[0]->Width(), 60);
  auto* ok = form.Get<TButton>("btnOK");
  EXPECT_TRUE(ok->Default());
  EXPECT_EQ(ok->ModalResult(), mrOk);
  // A bound handler converts to true, which proves that the name btnOKClick was resolved.
  EXPECT_TRUE(static_cast<bool>(ok->OnClick));
  EXPECT_FALSE(form.Visible());
  // Fonts: what the layout sets; the rest comes from the parent.
  EXPECT_EQ(form.Font().Name, "宋体");
  EXPECT_EQ(form.Font().Height, -12);
  // An empty name means the edit sets no font of its own and takes the form's.
  EXPECT_EQ(form.EditName->Font().Name, "");
  // Points become a negative pixel height: 9 * 96 / 72 = 12 at 96 dots per inch.
  EXPECT_EQ(form.cbAll->Font().Height, -12);  // 9 points
  EXPECT_TRUE(form.cbAll->Font().Bold);
  EXPECT_FALSE(form.cbAll->Font().Italic);
}

TEST_F(FormFlow, UserActionsThroughTheModalLoopEndWithTheModalResult) {
  TwPick form(app);
  // The step is only queued here; it runs inside ShowModal when a form named wPick is up. The box
  // answer below must be queued before that too, since the click on OK asks its question inside
  // the loop.
  desktop.OnForm("wPick", [](TUser& user) {
    user.Type("EditName", "ab12x");  // MaxLength 4 stops the last character
    user.ClickRow("lvUnits", 0);
    // Shift extends from row 0 to row 2, so three rows are selected, and this last click is the
    // one lastShift remembers.
    user.ClickRow("lvUnits", 2, ssShift);
    user.Click("btnOK");
  });
  desktop.Box(IDYES);
  EXPECT_EQ(form.ShowModal(), mrOk);

  EXPECT_EQ(form.EditName->Text(), "ab12");
  EXPECT_TRUE(form.EditName->Modified());
  // One event per stored character: a, b, 1 and 2. The refused x fires none.
  EXPECT_EQ(form.changes, 4);
  EXPECT_EQ(form.lvUnits->SelCount(), 3);
  EXPECT_EQ(form.lastShift, ssShift);
  // Sorted by caption: the rows the user saw were 0100, 0200, 0300.
  EXPECT_EQ(form.lvUnits->Items()[0]->Caption(), "0100");

  ASSERT_EQ(desktop.Forms().size(), 1u);
  EXPECT_EQ(desktop.Forms()[0].Owner, 0x4242u);
  EXPECT_EQ(desktop.Forms()[0].App, &app);
  EXPECT_EQ(desktop.Forms()[0].Result, mrOk);
  ASSERT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(desktop.Boxes()[0].Text, "Receive 3 units?");
  EXPECT_EQ(desktop.Boxes()[0].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(desktop.Boxes()[0].Owner, 0x4242u);
  EXPECT_EQ(desktop.Boxes()[0].App, &app);
}

// Two steps for one showing. The first ends with No, the handler sets mrNone, and the loop goes on
// to the second step instead of returning.
TEST_F(FormFlow, NoAnswerKeepsTheFormOpenUntilTheNextStep) {
  TwPick form(app);
  desktop.OnForm("wPick", [](TUser& user) {
    user.Select("lvUnits", 1);
    user.Click("btnOK");
  });
  desktop.Box(IDNO);
  desktop.OnForm("wPick", [&](TUser& user) {
    EXPECT_TRUE(form.Visible());
    // Enter reaches btnOK through its Default property, runs the same handler and uses up the
    // second answer.
    user.Press(VK_RETURN);  // the Default button, asks again
  });
  desktop.Box(IDYES);
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(desktop.Boxes().size(), 2u);
}

TEST_F(FormFlow, EscGoesToTheCancelButtonBeforeTheFormsKeyHandler) {
  TwPick form(app);
  bool formSawEsc = false;
  // Replaces the layout's handler. The flag is needed because that handler and Button2 both end
  // with mrCancel, so the result alone wouldn't tell which of them took the key.
  form.OnKeyDown = [&](TObject*, Word& key, TShiftState) { formSawEsc |= key == VK_ESCAPE; };
  desktop.OnForm("wPick", [](TUser& user) { user.Press(VK_ESCAPE); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(formSawEsc);
}

TEST_F(FormFlow, TickingTheBoxRunsItsHandlerAndOnCloseQueryCanRefuse) {
  TwPick form(app);
  form.refuseClose = true;
  desktop.OnForm("wPick", [](TUser& user) {
    // Ticking selects all three rows through cbAllClick, so the click on OK passes the check for
    // an empty selection and gets to its question.
    user.Tick("cbAll");
    user.Click("btnOK");
  });
  desktop.Box(IDYES);
  desktop.OnForm("wPick", [&](TUser& user) {
    EXPECT_EQ(form.ModalResult(), mrNone);  // the refused close left no result
    EXPECT_EQ(form.lvUnits->SelCount(), 3);
    // Must come before the click, or this close would be refused as well.
    form.refuseClose = false;
    user.Click("Button2");
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(FormFlow, AnExceptionInAHandlerIsShownAndTheFormStaysOpen) {
  TwPick form(app);
  // Replaces the handlers from the layout, so the exceptions come from ordinary user actions
  // inside the modal loop.
  form.cbAll->OnClick = [](TObject*) { throw Exception("cannot select"); };
  form.EditName->OnChange = [](TObject*) { Abort(); };
  desktop.OnForm("wPick", [](TUser& user) {
    user.Type("EditName", "a");  // silent abort: no box
    user.Click("cbAll");
  });
  desktop.Box(IDOK);
  desktop.OnForm("wPick", [&](TUser& user) {
    EXPECT_TRUE(form.Visible());
    user.Click("Button2");
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  // Only the real exception shows a box; Abort ends the action without one. The box carries the
  // application's title and a stop icon.
  ASSERT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(desktop.Boxes()[0].Text, "cannot select");
  EXPECT_EQ(desktop.Boxes()[0].Caption, "Library");
  EXPECT_EQ(desktop.Boxes()[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST(FormFlowScript, UnexpectedWindowsAndLeftoverAnswersAreFailures) {
  TApplication app("Library");
  // Declared outside the block, since the desktop's failure handler writes to it until the desktop
  // is gone.
  std::vector<std::string> failures;
  {
    ScriptedDesktop desktop;
    desktop.OnFailure = [&](const std::string& m) { failures.push_back(m); };
    TDesktopScope scope(desktop);
    TwPick form(app);
    // No save dialog ever opens, so this answer has to turn up as the second failure. Both are
    // read only after the block has ended.
    desktop.Save("/tmp/never.txt");
    EXPECT_EQ(form.ShowModal(), mrCancel);  // no step: closed with Cancel
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("unexpected window"), std::string::npos);
  EXPECT_NE(failures[1].find("left unused: answer save /tmp/never.txt"), std::string::npos);
}

TEST(FormLayoutErrors, NameTheLine) {
  // Publishes no handlers and has no components of its own, so even a valid method name such as
  // FormShow is unknown to it.
  struct TBare : TForm {
    TBare() : TForm(nullptr) {}
  };
  // Each layout has one fault, and the message must name its line, counted from 1; the missing end
  // names the object instead.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"object F: TForm\n  object X: TNoSuch\n  end\nend\n", "line 2: unknown class TNoSuch"},
      {"object F: TForm\n  Caption = 'a'\n  Colour = 3\nend\n", "line 3: unknown property Colour"},
      {"object F: TForm\n  OnShow = FormShow\nend\n", "line 2: handler FormShow is not published"},
      {"object F: TForm\n  Caption = 'open\nend\n", "line 2: unterminated string"},
      {"object F: TForm\n  object B: TButton\n  end\n  object B: TEdit\n  end\nend\n", "line 4: duplicate name B"},
      {"object F: TForm\n  Width = 'wide'\nend\n", "line 2: an integer expected"},
      {"object F: TForm\n  object B: TButton\n", "object B has no 'end'"},
      // Nesting that would exhaust the stack: a long run of parentheses, objects in objects.
      {"object F: TForm\n  Tag = " + std::string(100000, '(') + "\nend\n", "line 2: nested deeper than 64 levels"},
      {[] {
         std::string text = "object F: TForm\n";
         for (int i = 0; i < 100; ++i) text += "object P" + std::to_string(i) + ": TPanel\n";
         return text;
       }(),
       "line 65: nested deeper than 64 levels"},
  };
  for (const auto& [text, message] : cases) {
    // A new form for each case, so components made before an earlier fault can't cause a duplicate
    // name.
    TBare form;
    try {
      form.LoadLayout(text.c_str());
      ADD_FAILURE() << "no error for: " << message;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
