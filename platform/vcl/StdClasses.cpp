// The component classes of the class library that form layouts may name.
#include <strings.h>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLayout.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"

// Declared here by hand, so these two signatures must be kept equal to the definitions; a mismatch
// would show up only when linking.
void RegisterComponentCommonClasses();  // ComCtrls.cpp and the rest
void RegisterDataComponentClasses();    // DBCtrls.cpp

namespace {

// A function-local table, so registering from another file's static
// initializer never sees it unbuilt.
const std::vector<std::pair<std::string, TAlign>>& Aligns() {
  static const std::vector<std::pair<std::string, TAlign>> aligns = {
      {"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
      {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};
  return aligns;
}

// Takes the builder by reference and adds a ModalResult property that accepts either a number or
// one of the mr names.
void ModalResultProperty(TClassBuilder<TButton>& b) {
  b.Custom("ModalResult", [](TButton& c, const TLayoutValue& v, TLayoutContext& x) {
    // A number is taken as it stands, with no check against the table, so results beyond the named
    // ones can be set.
    if (v.Kind == TLayoutValue::Integer) return c.SetModalResult(static_cast<int>(v.Int));
    // Being static, the table is built once, when the first value that is not an integer arrives,
    // and is then shared by later calls.
    static const std::vector<std::pair<std::string, int>> names = {
        {"mrNone", mrNone}, {"mrOk", mrOk},         {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
        {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes},       {"mrNo", mrNo}};
    // Names are compared without regard to case, so MROK and mrOk give the same result.
    for (const auto& [name, value] : names)
      if (strcasecmp(name.c_str(), x.AsIdent(v).c_str()) == 0) return c.SetModalResult(value);
    // Reached only when no name matched; the message quotes the text as the layout had it.
    x.Fail("unknown modal result " + v.Text);
  });
}

}  // namespace

// Binds property and event names found in form layouts to setters and members of the component
// classes. Within this function a parent is registered before the classes that name it, and a new
// class should keep to that order. Names given to Inert have no setter attached, so their values
// do not reach the component from here.
void RegisterStandardComponentClasses() {
  // The root of the chain: the empty second argument stands where the calls below name a parent
  // class.
  RegisterComponentClass<TComponent>("TComponent", "")
      .Int("Tag", &TComponent::SetTag)
      .Inert("Left")  // where the designer put a non-visual component
      .Inert("Top");

  // Properties shared by visible controls are bound here once, so the derived classes below list
  // only what they add or treat differently. Four font properties have handlers of their own, and
  // the Font.* entry after them covers the remaining ones.
  RegisterComponentClass<TControl>("TControl", "TComponent")
      .String("Caption", &TControl::SetCaption)
      .String("Hint", &TControl::SetHint)
      .Bool("Visible", &TControl::SetVisible)
      .Bool("Enabled", &TControl::SetEnabled)
      .Int("Left", &TControl::SetLeft)
      .Int("Top", &TControl::SetTop)
      .Int("Width", &TControl::SetWidth)
      .Int("Height", &TControl::SetHeight)
      .Enum("Align", &TControl::SetAlign, Aligns())
      .Reference("PopupMenu", &TControl::SetPopupMenu)
      .Event("OnClick", &TControl::OnClick)
      .Event("OnDblClick", &TControl::OnDblClick)
      .Event("OnMouseDown", &TControl::OnMouseDown)
      .Event("OnMouseUp", &TControl::OnMouseUp)
      .Custom("Font.Name", [](TControl& c, const TLayoutValue& v, TLayoutContext& x) { c.Font().Name = x.AsString(v); })
      .Custom("Font.Height",
              [](TControl& c, const TLayoutValue& v, TLayoutContext& x) {
                // The sign is kept, since in the VCL a negative height measures the characters and
                // a positive one the whole line cell.
                c.Font().Height = static_cast<int>(x.AsInteger(v));
              })
      // Points at the screen's 96 pixels an inch, as the layout editor stores them.
      .Custom("Font.Size",
              [](TControl& c, const TLayoutValue& v, TLayoutContext& x) {
                // Adding 36, half of 72, makes the integer division round to the nearest pixel: 8
                // points give (768 + 36) / 72 = 11 and are stored as -11, 10 points give 996 / 72
                // = 13. The minus sign marks a character height. Size and Height write the same
                // field, so whichever is applied last counts.
                c.Font().Height = -static_cast<int>((x.AsInteger(v) * 96 + 36) / 72);
              })
      .Custom("Font.Style",
              [](TControl& c, const TLayoutValue& v, TLayoutContext& x) {
                if (v.Kind != TLayoutValue::Set) x.Fail("a set [..] expected");
                // Both flags are cleared first, so the set replaces the earlier style instead of
                // adding to it, and an empty set gives plain text.
                c.Font().Bold = c.Font().Italic = false;
                for (const TLayoutValue& item : v.Items) {
                  // These names are compared exactly, case included. Other members of the set,
                  // such as fsUnderline, are passed over without an error.
                  if (item.Text == "fsBold") c.Font().Bold = true;
                  else if (item.Text == "fsItalic") c.Font().Italic = true;
                }
              })
      .Inert("Font.*")
      .Inert("Color")
      .Inert("ParentFont")
      .Inert("ParentColor")
      .Inert("ParentShowHint")
      .Inert("ShowHint")
      .Inert("Ctl3D")
      .Inert("ParentCtl3D")
      .Inert("Anchors")
      .Inert("AutoSize")
      .Inert("Cursor")
      .Inert("Constraints.*")
      .Inert("DragMode")
      .Inert("Transparent")
      .Inert("Layout")
      .Inert("Alignment")
      .Inert("WordWrap")
      .Inert("ParentBiDiMode")
      .Inert("BiDiMode")
      .Inert("ImeName")
      .Inert("ImeMode");

  // Adds what a control needs to take the keyboard: tab order, focus events and key events.
  // BorderStyle is inert at this level, while TForm binds the same name to a real setter.
  RegisterComponentClass<TWinControl>("TWinControl", "TControl")
      .Bool("TabStop", &TWinControl::SetTabStop)
      .Int("TabOrder", &TWinControl::SetTabOrder)
      .Event("OnEnter", &TWinControl::OnEnter)
      .Event("OnExit", &TWinControl::OnExit)
      .Event("OnKeyDown", &TWinControl::OnKeyDown)
      .Event("OnKeyUp", &TWinControl::OnKeyUp)
      .Event("OnKeyPress", &TWinControl::OnKeyPress)
      .Inert("BevelInner")
      .Inert("BevelOuter")
      .Inert("BevelKind")
      .Inert("BevelWidth")
      .Inert("BorderWidth")
      .Inert("BorderStyle");

  // Position, BorderStyle and BorderIcons accept the names in their tables. BorderIcons is a set,
  // so several of its names can apply at once, whereas the other two take a single name.
  // ActiveControl and Menu refer to other components by name and therefore use Reference.
  RegisterComponentClass<TForm>("TForm", "TWinControl")
      .Int("ClientWidth", &TForm::SetClientWidth)
      .Int("ClientHeight", &TForm::SetClientHeight)
      .Bool("KeyPreview", &TForm::SetKeyPreview)
      .Enum("BorderStyle", &TForm::SetBorderStyle,
            std::vector<std::pair<std::string, TBorderStyle>>{{"bsNone", bsNone},
                                                              {"bsSingle", bsSingle},
                                                              {"bsSizeable", bsSizeable},
                                                              {"bsDialog", bsDialog},
                                                              {"bsToolWindow", bsToolWindow},
                                                              {"bsSizeToolWin", bsSizeToolWin}})
      .Set("BorderIcons", &TForm::SetBorderIcons,
           {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}})
      .Enum("Position", &TForm::SetPosition,
            std::vector<std::pair<std::string, TPosition>>{{"poDesigned", poDesigned},
                                                           {"poDefault", poDefault},
                                                           {"poDefaultPosOnly", poDefaultPosOnly},
                                                           {"poDefaultSizeOnly", poDefaultSizeOnly},
                                                           {"poScreenCenter", poScreenCenter},
                                                           {"poDesktopCenter", poDesktopCenter},
                                                           {"poMainFormCenter", poMainFormCenter},
                                                           {"poOwnerFormCenter", poOwnerFormCenter}})
      .Reference("ActiveControl", &TForm::SetActiveControl)
      .Reference("Menu", &TForm::SetMenu)
      .Event("OnCreate", &TForm::OnCreate)
      .Event("OnShow", &TForm::OnShow)
      .Event("OnActivate", &TForm::OnActivate)
      .Event("OnClose", &TForm::OnClose)
      .Event("OnCloseQuery", &TForm::OnCloseQuery)
      .Event("OnDestroy", &TForm::OnDestroy)
      .Inert("OldCreateOrder")
      .Inert("PixelsPerInch")
      .Inert("TextHeight")
      .Inert("Scaled")
      .Inert("FormStyle")
      .Inert("AutoScroll")
      .Inert("WindowState")
      .Inert("Icon.Data");

  // The builder is kept in a variable because ModalResultProperty needs an lvalue to bind its
  // reference to and cannot be part of the call chain.
  auto button = RegisterComponentClass<TButton>("TButton");
  button.Bool("Default", &TButton::SetDefault).Bool("Cancel", &TButton::SetCancel);
  ModalResultProperty(button);

  // Names TButton as its parent and so does not repeat Default, Cancel or ModalResult. Only the
  // kind is bound; the glyph and its placement are inert.
  RegisterComponentClass<TBitBtn>("TBitBtn", "TButton")
      .Enum("Kind", &TBitBtn::SetKind,
            std::vector<std::pair<std::string, TBitBtnKind>>{{"bkCustom", bkCustom}, {"bkOK", bkOK},
                                                             {"bkCancel", bkCancel}, {"bkHelp", bkHelp},
                                                             {"bkYes", bkYes},       {"bkNo", bkNo},
                                                             {"bkClose", bkClose},   {"bkAbort", bkAbort},
                                                             {"bkRetry", bkRetry},   {"bkIgnore", bkIgnore},
                                                             {"bkAll", bkAll}})
      .Inert("Glyph.Data")
      .Inert("NumGlyphs")
      .Inert("Spacing")
      .Inert("Margin");

  // GroupIndex, Down and AllowAllUp work together in the VCL: buttons sharing a nonzero group
  // release each other, and AllowAllUp lets the pressed one be released too.
  RegisterComponentClass<TSpeedButton>("TSpeedButton")
      .Int("GroupIndex", &TSpeedButton::SetGroupIndex)
      .Bool("Down", &TSpeedButton::SetDown)
      .Bool("AllowAllUp", &TSpeedButton::SetAllowAllUp)
      .Inert("Flat")
      .Inert("Glyph.Data")
      .Inert("NumGlyphs")
      .Inert("Spacing")
      .Inert("Margin");

  // State is inert, so the box takes its mark from Checked alone and a grayed state in a layout is
  // not carried over.
  RegisterComponentClass<TCheckBox>("TCheckBox").Bool("Checked", &TCheckBox::SetChecked).Inert("State");
  RegisterComponentClass<TRadioButton>("TRadioButton").Bool("Checked", &TRadioButton::SetChecked);

  RegisterComponentClass<TEdit>("TEdit")
      .String("Text", &TEdit::SetText)
      .Int("MaxLength", &TEdit::SetMaxLength)
      .Bool("ReadOnly", &TEdit::SetReadOnly)
      .Custom("PasswordChar",
              [](TEdit& e, const TLayoutValue& v, TLayoutContext& x) {
                const std::string s = x.AsString(v);
                // Only the first byte of the string is used, so "*#" gives '*'. The empty string
                // is tested first and gives '\0', which in the VCL means that the text is shown
                // unmasked.
                e.SetPasswordChar(s.empty() ? '\0' : s[0]);
              })
      .Enum("CharCase", &TEdit::SetCharCase,
            std::vector<std::pair<std::string, TEditCharCase>>{
                {"ecNormal", ecNormal}, {"ecUpperCase", ecUpperCase}, {"ecLowerCase", ecLowerCase}})
      .Event("OnChange", &TEdit::OnChange)
      .Inert("AutoSelect")
      .Inert("HideSelection");

  // Extends TEdit, so Text, MaxLength and the other edit properties are not listed again; the
  // additions are the button's event and whether typing is allowed.
  RegisterComponentClass<TComboEdit>("TComboEdit", "TEdit")
      .Bool("DirectInput", &TComboEdit::SetDirectInput)
      .Event("OnButtonClick", &TComboEdit::OnButtonClick)
      .Inert("GlyphKind")
      .Inert("Glyph.Data")
      .Inert("NumGlyphs")
      .Inert("ButtonWidth");

  // The cast selects the form of Lines that returns a modifiable list, which is what loading has
  // to fill. MaxLength is inert here, although TEdit binds it.
  RegisterComponentClass<TMemo>("TMemo")
      .Strings("Lines", static_cast<TStringList& (TMemo::*)()>(&TMemo::Lines))
      .Bool("ReadOnly", &TMemo::SetReadOnly)
      .Bool("WantReturns", &TMemo::SetWantReturns)
      .Bool("WantTabs", &TMemo::SetWantTabs)
      .Event("OnChange", &TMemo::OnChange)
      .Inert("ScrollBars")
      .Inert("MaxLength");

  // FocusControl names another control, so it is bound as a reference and not as text.
  RegisterComponentClass<TLabel>("TLabel").Reference("FocusControl", &TLabel::SetFocusControl).Inert("ShowAccelChar");

  RegisterComponentClass<TComboBox>("TComboBox")
      .Strings("Items", static_cast<TNotifyStrings& (TComboBox::*)()>(&TComboBox::Items))
      .Custom("ItemIndex",
              [](TComboBox& c, const TLayoutValue& v, TLayoutContext& x) {
                // The index is only put aside in FLoadedIndex, so reading it does not depend on
                // Items having been filled already. A value such as -1 is stored unchanged, with
                // no range check at this point.
                c.FLoadedIndex = static_cast<int>(x.AsInteger(v));
              })
      .String("Text", &TComboBox::SetText)
      .Int("MaxLength", &TComboBox::SetMaxLength)
      .Enum("Style", &TComboBox::SetStyle,
            std::vector<std::pair<std::string, TComboBoxStyle>>{{"csDropDown", csDropDown},
                                                                {"csSimple", csSimple},
                                                                {"csDropDownList", csDropDownList},
                                                                {"csOwnerDrawFixed", csOwnerDrawFixed},
                                                                {"csOwnerDrawVariable", csOwnerDrawVariable}})
      .Event("OnChange", &TComboBox::OnChange)
      .Event("OnSelect", &TComboBox::OnSelect)
      .Inert("ItemHeight")
      .Inert("DropDownCount")
      .Inert("Sorted");

  // Has no properties of its own, but still needs registering so that a layout can name the class.
  RegisterComponentClass<TGroupBox>("TGroupBox");
  RegisterComponentClass<TPanel>("TPanel").Inert("FullRepaint");
  RegisterComponentClass<TBevel>("TBevel").Inert("Shape").Inert("Style");
  // The picture data is inert, so an image embedded in a layout is not loaded into the control by
  // this binding.
  RegisterComponentClass<TImage>("TImage").Inert("Picture.Data").Inert("Stretch").Inert("Center");

  RegisterComponentClass<TRadioGroup>("TRadioGroup")
      .Strings("Items", static_cast<TNotifyStrings& (TRadioGroup::*)()>(&TRadioGroup::Items))
      .Custom("ItemIndex",
              [](TRadioGroup& c, const TLayoutValue& v, TLayoutContext& x) {
                // Handled as for the combo box: the number is noted in FLoadedIndex and no button
                // is selected here.
                c.FLoadedIndex = static_cast<int>(x.AsInteger(v));
              })
      .Int("Columns", &TRadioGroup::SetColumns);

  // Caption, Hint, Enabled and Visible are bound to the menu item's own setters, separately from
  // the TControl properties of the same names.
  RegisterComponentClass<TMenuItem>("TMenuItem")
      .String("Caption", &TMenuItem::SetCaption)
      .String("Hint", &TMenuItem::SetHint)
      .Bool("Enabled", &TMenuItem::SetEnabled)
      .Bool("Visible", &TMenuItem::SetVisible)
      .Bool("Checked", &TMenuItem::SetChecked)
      .Bool("RadioItem", &TMenuItem::SetRadioItem)
      .Bool("AutoCheck", &TMenuItem::SetAutoCheck)
      .Int("GroupIndex", &TMenuItem::SetGroupIndex)
      .Custom("ShortCut",
              [](TMenuItem& m, const TLayoutValue& v, TLayoutContext& x) {
                // The shortcut is read as a number, not as key text. In the VCL's encoding Ctrl+S
                // is 16384 for Ctrl plus 83 for S, which makes 16467.
                m.SetShortCut(static_cast<TShortCut>(x.AsInteger(v)));
              })
      .Event("OnClick", &TMenuItem::OnClick)
      .Inert("ImageIndex")
      .Inert("Bitmap.Data");
  RegisterComponentClass<TMainMenu>("TMainMenu").Inert("Images").Inert("AutoHotkeys");
  // Unlike the main menu it has behaviour to bind: AutoPopup and the OnPopup event.
  RegisterComponentClass<TPopupMenu>("TPopupMenu")
      .Bool("AutoPopup", &TPopupMenu::SetAutoPopup)
      .Event("OnPopup", &TPopupMenu::OnPopup)
      .Inert("Images")
      .Inert("AutoHotkeys");

  // These two run last, so the base classes registered above are already in place when further
  // components are added.
  RegisterComponentCommonClasses();
  RegisterDataComponentClasses();
}
